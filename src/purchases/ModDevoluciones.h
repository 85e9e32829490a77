#pragma once

#include "ModCompras.h"

#include <QHash>

#include <optional>

struct FilasInforme;

// The rules of a return of goods to a supplier (DEVOLUCIONES and
// DETDEVOLUCIONES) against a registered purchase, that need no window: the
// purchase it names, what may still be returned, the totals, the save with
// its "DEP-" movement and the cancellation with its "DEP+" one. A return
// changes no balance.
namespace ModDevoluciones {

using ModCompras::Resultado;

struct LineaDevolucion {
    QString articulo;
    QString descripcion;
    Decimal cantidad;
    Decimal costo;   // unit cost
    Decimal importe; // quantity × unit cost
    Decimal tasa;    // the article's VAT rate in percent
};

struct Totales {
    Decimal subtotal;
    Decimal impuesto;
    Decimal total;
};

// The tax is rate × 0.01 × amount over the lines whose rate is above 0;
// nothing is rounded. Without taxes the tax is 0 and the total the subtotal.
Totales CalcularTotales(const QList<LineaDevolucion> &lineas, bool conImpuestos);

// The purchase a return names, with its supplier and warehouse; the names
// are empty when their rows are missing.
struct CompraReferida {
    qint32 folio = 0;
    QString status;
    qint32 proveedor = 0;
    QString nombreProveedor;
    QString folioFactura;
    QString almacen;
    QString nombreAlmacen;
    bool Cancelada() const { return status.trimmed() == u'C'; }
};

// Nothing in 'leida' when no register has the folio. False when the read
// failed.
bool LeerCompra(qint32 folio, std::optional<CompraReferida> *leida, ErrorBD *error = nullptr);

inline const QString NoExisteCompra = QStringLiteral("No existe Registro con ese Folio");
inline const QString CompraCancelada = QStringLiteral("El número de Registro esta Cancelado");

// The article of the purchase line that a typed code names (ARTICULO equal
// to it exactly: letter case and blanks count), or that a typed description
// names (the first line by PARTIDA whose DESCRIPCION equals it exactly).
// Nothing in 'articulo' when none does. False when the read failed.
bool ArticuloPorCodigo(qint32 folioRegistro, const QString &codigo, std::optional<QString> *articulo,
                       ErrorBD *error = nullptr);
bool ArticuloPorDescripcion(qint32 folioRegistro, const QString &descripcion, std::optional<QString> *articulo,
                            ErrorBD *error = nullptr);
// The refusal of an article the purchase does not hold (error icon,
// TituloValidarArticulo).
QString MensajeNoCorresponde(const QString &texto, qint32 folioRegistro);
inline const QString TituloValidarArticulo = QStringLiteral("Validando Articulo");

// An article as a new line takes it from the catalog: COSTOULTIMO and
// PGRAVADO, NULL read as 0. Nothing in 'hallado' when the code names none.
struct ArticuloDevuelto {
    QString articulo;
    QString descripcion;
    Decimal costoUltimo;
    Decimal tasa;
};
bool LeerArticulo(const QString &codigo, std::optional<ArticuloDevuelto> *hallado, ErrorBD *error = nullptr);

// What may still be returned of each article of the purchase (its trimmed
// code): all the purchase's lines of it less the lines of its active
// returns, leaving out the return 'excepto' (0 for none). False when the
// read failed.
using Cantidades = QHash<QString, Decimal>;
bool Devolvibles(qint32 folioRegistro, qint32 excepto, Cantidades *devolvibles, ErrorBD *error = nullptr);

// One refusal for each article whose lines together exceed what may be
// returned of it, in the order the lines first name them.
QStringList Excedidas(const Cantidades &devolvibles, const QList<LineaDevolucion> &lineas);
// What the line editor says of a quantity above the limit.
QString MensajeExcedeCaptura(const QString &articulo);
// One refusal for each line whose quantity is not above 0: such a line
// would bring goods in under "DEP-" and lower no stock.
QStringList NoPositivas(const QList<LineaDevolucion> &lineas);
QString MensajeCantidadNoPositiva(const QString &articulo);

// The stock check before a save: one refusal for each article without a
// stock row in the warehouse and, when 'suficiente', for each whose lines
// together exceed its stock, exactly. False when the read failed.
bool RevisarExistencias(const QString &almacen, const QList<LineaDevolucion> &lineas, bool suficiente,
                        QStringList *rechazos, ErrorBD *error = nullptr);
inline const QString SinExistencias = QStringLiteral("No se encontraron Registros en Existencias");
inline const QString ExistenciaInsuficiente = QStringLiteral("No cuenta con suficiente Existencia");

struct Devolucion {
    qint32 folioRegistro = 0;
    QString observaciones;
    bool conImpuestos = true;
    QList<LineaDevolucion> lineas;
};

// Stores the return of the active purchase 'folioRegistro' in one
// transaction, in the order every save takes its locks: the DEVOLUCIONES
// table, the purchase's row (so its cancellation and this return take
// turns), what may be returned checked again, the folio (the largest plus
// one), the return and its lines under the purchase's supplier and
// warehouse, the "DEP-" movement, the goods out with the average cost of
// each line (each article against its stock exactly). The window has made
// the checks that need its boxes, and that "DEP-" is registered.
Resultado Guardar(const Devolucion &devolucion);

// Cancels the active return 'folio' in one transaction: marks it
// cancelled (which locks it), writes the "DEP+" movement of its stored
// lines and brings the goods back with the average cost of each line. The
// window has checked that "DEP+" is registered.
Resultado Cancelar(qint32 folio);
QString MensajeYaCancelada(qint32 folio);
inline const QString TituloCancelar = QStringLiteral("Cancelar Devolución de Proveedor");

// A stored return as the window shows it.
struct DevolucionLeida {
    QString status;
    qint32 folio = 0;
    QString folioRegistro;
    QString nombreProveedor;
    QString almacen;
    QString nombreAlmacen;
    QString folioFactura;
    QDateTime fecha;
    QString observaciones;
    Decimal importe;
    Decimal impuesto;
    Decimal total;
    bool conImpuestos = false;
    QList<LineaDevolucion> lineas; // by PARTIDA
};
bool LeerDevolucion(qint32 folio, std::optional<DevolucionLeida> *leida, ErrorBD *error = nullptr);

// The printout's rows: one a line by PARTIDA, each with the return and its
// supplier. No row for a folio no return has. False when the read failed.
bool FilasDevolucion(qint32 folio, FilasInforme *filas, ErrorBD *error = nullptr);

} // namespace ModDevoluciones
