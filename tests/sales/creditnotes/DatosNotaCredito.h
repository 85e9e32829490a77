#pragma once

#include "sales/invoice/DocumentoCapturado.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>

class BaseDePrueba;

// The credit notes' world on top of FabricaCfdi's case (branch S1 with
// invoice series A and note series NC, the authority's test seal): the SAT
// catalogs the checks look up, articles A1, B2, C3 and X (merchandise at an
// average cost of 40) with stock in warehouse 1 (C3: 2000.1), customer
// ABARROTES EL SOL (regime 616 until a note says otherwise), the "FAC-"
// concept at 10, stock not managed (VEXISTENCIAS 'NO'), and invoice A-15
// that sold 1 A1, 2 B2, 1250.5 C3 and 5 X.
namespace DatosNotaCredito {

inline const QString Login = QStringLiteral("CAJERO");
inline constexpr qint32 FolioTemp = 700;

bool PrepararCaso(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida);

qint32 Cliente();

// A line of MSFGNotaDeCredito: its SAT keys, VAT 16, cost 40.
QStringList Linea(const QString &articulo, const QString &cantidad, const QString &precio,
                  const QString &descuento, const QString &importe, int control);

// The line's VAT in the capture (FolioTemp, the test login).
bool Impuesto(int control, const QString &articulo, const QString &base, const QString &importe,
              qint32 folioTemp = FolioTemp);

// One valid note of invoice A-15, as the window hands it over: 1 A1 at 100,
// 2 B2 at 50 less 10, and 1,250.5 C3 at 2 (2701 less 10, VAT 430.56, total
// 3121.56), paid "PUE" in cash, related by 01 to the invoice's UUID; its
// three VAT rows are in the capture (PrepararCaso writes them).
ModFacturacion::DocumentoCapturado Nota();

// A note of 'cantidad' X (at 10, no tax rows needed: "PPD" with its
// payment data) of invoice A-15, under its own capture number.
ModFacturacion::DocumentoCapturado NotaDeX(const QString &cantidad, qint32 folioTemp);
// The same with one line per (article, quantity), in that order.
ModFacturacion::DocumentoCapturado NotaDe(const QList<std::pair<QString, QString>> &lineas, qint32 folioTemp);

// The stamping stand-in: a stamp the authority's tools accept for the file
// sent, stored on the document's electronic data.
void InstalarTimbre();

// The print rows a printout reads after the stamp, standing in as the
// series and folio alone.
void FilasImpresionSimples();

} // namespace DatosNotaCredito
