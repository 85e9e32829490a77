#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "core/base/Mensajes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of an inventory movement (MOVTOS and DETAMOVTOS) that need no
// window: the lists its window offers, the save that moves the stock at
// the average cost, the reading of a saved movement and the stock of an
// article in every warehouse.
namespace ModMovimientosInv {

inline const QString TipoEntrada = QStringLiteral("ENTRADA");
inline const QString TipoSalida = QStringLiteral("SALIDA");

// What the type label of the window shows for a concept's TIPO: "E" entry,
// "S" exit, anything else nothing.
QString TextoTipo(const QString &tipo);

struct LineaMovimiento {
    QString articulo; // as the line holds it
    Decimal cantidad;
    Decimal costo;
};

// A movement as the window holds it when it is saved. The warehouse and
// the concept travel by code; the type is the window's label.
struct MovimientoCapturado {
    QString almacen;
    QString concepto;
    QString tipo;
    QString observaciones;
    QList<LineaMovimiento> lineas;
};

// Which box a refusal points at: it turns light yellow and takes the focus.
enum class Campo { Ninguno, Conceptos, NombreAlmacen };

// What became of a save: done (the movement's number), refused (the text
// to show with its title, empty for the application's, and icon; nothing
// was kept) or failed (the error, for the database error report).
struct Resultado {
    ErrorBD error;
    QString rechazo;
    QString titulo;
    Mensajes::Icono icono = Mensajes::Icono::Ninguno;
    Campo campo = Campo::Ninguno;
    qint32 movimiento = 0;
    bool Hecho() const { return !error.hay() && rechazo.isEmpty(); }
};

// The required boxes and the lines, in the window's order: the concept, the
// warehouse, at least one line. The refusal, or nothing.
std::optional<Resultado> Revisar(const MovimientoCapturado &m);

// Stores the movement in one transaction, after the required checks and
// before any stock is read: the concept (registered, its row locked, its
// next number), the header (server time, no reference concept, the number
// as its own reference), the concept's number, the lines numbered from 1,
// then the goods in or out of the warehouse with each line's average cost
// (missing stock rows made; an exit's articles, their lines together,
// checked exactly against their stock under its lock). A concept that is
// neither an entry nor an exit records the movement and moves nothing.
Resultado GuardarMovimiento(const MovimientoCapturado &m);

// The refusal of an exit whose article the warehouse does not hold.
QString MensajeSinExistencia(const QString &articulo);

struct Opcion {
    QString clave;
    QString descripcion;
};

// The warehouses of every branch by branch and code.
bool Almacenes(QList<Opcion> *almacenes, ErrorBD *error = nullptr);

// The concepts by code; for a new movement without those the documents of
// other windows write (purchases, tickets, invoices, credit notes, supplier
// returns, payments), whatever their letter case.
bool Conceptos(bool soloPropios, QStringList *conceptos, ErrorBD *error = nullptr);

struct ConceptoLeido {
    QString descripcion;
    QString tipo; // TIPO as stored
};
bool LeerConcepto(const QString &concepto, std::optional<ConceptoLeido> *leido, ErrorBD *error = nullptr);

// An article a line is made of: COSTOPROMEDIO, NULL read as 0.
struct ArticuloMovimiento {
    QString articulo;
    QString descripcion;
    Decimal costoPromedio;
};

// By its exact code when one is given (the engines ignore letter case);
// else by the ID of the description list's entry; else the first by
// ARTICULO whose description holds the text ("%" and "_" plain text).
bool BuscarArticulo(const QString &codigo, std::optional<qint32> id, const QString &descripcion,
                    std::optional<ArticuloMovimiento> *hallado, ErrorBD *error = nullptr);

struct PartidaLeida {
    QString articulo;
    QString descripcion;
    Decimal cantidad;
    Decimal costo;
};

struct MovimientoLeido {
    qint32 movimiento = 0;
    QDateTime fecha;
    QString concepto;
    QString almacen;
    QString observaciones;
    QList<PartidaLeida> partidas; // by PARTIDA; articles gone from the catalog left out
};

bool LeerMovimiento(const QString &almacen, const QString &concepto, qint32 movimiento,
                    std::optional<MovimientoLeido> *leido, ErrorBD *error = nullptr);

// One warehouse's row of an article's stock.
struct ExistenciaAlmacen {
    QString sucursal;
    QString descripcion;
    QString almacen;
    Decimal existencia;
    Decimal apartado;
};

// The article's stock rows with their warehouses, by branch and warehouse.
bool ExistenciasArticulo(const QString &articulo, QList<ExistenciaAlmacen> *filas, ErrorBD *error = nullptr);

} // namespace ModMovimientosInv
