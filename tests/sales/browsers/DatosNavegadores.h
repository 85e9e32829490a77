#pragma once

#include <QString>
#include <QStringList>

#include "BaseDePrueba.h"
#include "VentanaErrores.h"

#include "core/base/MensajesGrabadora.h"

#include <QTemporaryDir>

#include <memory>

class FrmGridDocumentos;
class QTableWidget;

// The browsers' world: the cancellation world (FabricaCancelacion) with
// invoice A-127 stamped, A-128 and credit note NC-1 in process ("211",
// "214"), A-129 cancelled with a NULL flag, A-130 never stamped and A-126
// answered long ago ("201"); every user may invoice.
namespace DatosNavegadores {

bool Preparar(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida);

// The browsers' hooks write what they receive into 'llamadas' ("ver A 127
// FACTURA", "estatus A 127 PASIVA", ...); the cancellation marks the
// document's row cancelled and answers 'respuesta'.
void Grabar(QStringList &llamadas, const bool &respuesta);

// Debit and discount notes of earlier years on branch S2, each kind with
// its own output folder under 'salida' ("cargo", "descuento"): ND-1 stamped,
// ND-2 cancelled, DS-1 in process ("214"), DS-2 never stamped; every one
// with an address.
bool NotasAnteriores(const QTemporaryDir &salida);
void Soltar();

// One case of a browser's class: the world on the engine, the browsers
// registered with recording hooks, messages recorded and database errors
// counted.
struct Escenario {
    BaseDePrueba base;
    std::unique_ptr<QTemporaryDir> salida;
    std::unique_ptr<MensajesGrabadora> mensajes;
    std::unique_ptr<CierreVentanaErrores> errores;
    QStringList llamadas;
    bool respuesta = true;

    bool Iniciar(const QString &motor);
    // Closes and forgets those windows; the description of the database
    // errors shown meanwhile, empty when none was.
    QString Terminar(const QStringList &ventanas);
};

// What a freshly opened browser shows otherwise than every browser loads:
// the start headers and widths over one empty row, today in both pickers,
// the date switch off, folio 0, no printout detail. Empty when all is so.
QString DiferenciasDeCarga(const FrmGridDocumentos *f);

// Series and folio of each row, and its status.
QStringList Lista(const QTableWidget *grid);
// The series typed into the series box and "Buscar" clicked.
void BuscarSerie(FrmGridDocumentos *f, const QString &serie);
// The row of that series and folio made current; false when not listed.
bool Elegir(FrmGridDocumentos *f, const QString &documento);

} // namespace DatosNavegadores
