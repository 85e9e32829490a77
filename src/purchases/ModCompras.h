#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "core/base/Mensajes.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct FilasInforme;

// The rules of a purchase register (REGISTROS and DETREGISTROS) that need no
// window: the lines' tax rates, the totals, the save with its "COM+"
// movement and the cancellation with its "COM-" one.
namespace ModCompras {

// IVA, IEPS and ISR of a line, in percent (16 for 16 %).
struct Tasas {
    Decimal iva;
    Decimal ieps;
    Decimal isr;
};

// An article's transferred rates: for each tax the first IMPUESTOS_ARTICULOS
// row by PARTIDA with 'Traslado', × 100; IVA without one falls back to the
// article's PGRAVADO, already a percentage. Nothing found, or NULL, is 0: a
// retained ISR gives no ISR rate. False when the read failed.
bool TasasArticulo(const QString &articulo, Tasas *tasas, ErrorBD *error = nullptr);

struct LineaCompra {
    QString articulo;
    QString descripcion;
    Decimal cantidad;
    Decimal costo;   // unit cost
    Decimal importe; // quantity × unit cost
    Tasas tasas;
};

struct Totales {
    Decimal subtotal; // rounded to cents, as the subtotal box holds it
    Decimal iva;      // the taxes and the total unrounded
    Decimal ieps;
    Decimal isr;
    Decimal total; // the unrounded subtotal plus the three taxes
};

// Each tax is rate × 0.01 × amount summed over the lines whose rate is above
// 0; without taxes the three are 0 and the total is the subtotal.
Totales CalcularTotales(const QList<LineaCompra> &lineas, bool conImpuestos);

// What the save writes besides the lines. The codes are those the window's
// boxes named when they were picked.
struct Compra {
    QString almacen;        // ALMACENES.ALMACEN
    qint32 proveedor = 0;   // PROVEEDORES.PROVEEDOR
    QString nombreProveedor; // as the window shows it, for the messages
    QString folioFactura;   // the supplier's invoice number
    QDate fechaFactura;
    qint32 plazo = 0;
    QString observaciones;
    bool conImpuestos = true;
    QList<LineaCompra> lineas;
};

// What became of a save or a cancellation: done (folio), refused (the text
// to show, with its icon and title, empty for the application's; nothing
// was kept), or failed (error, for the database error report).
struct Resultado {
    ErrorBD error;
    QString rechazo;
    QString titulo;
    Mensajes::Icono icono = Mensajes::Icono::Ninguno;
    qint32 folio = 0;
    bool Hecho() const { return !error.hay() && rechazo.isEmpty(); }
};

// The refusal of a supplier invoice number already on an active register of
// the same supplier (blanks around it aside), or the empty text: the same
// number on a cancelled register or with another supplier passes. Empty,
// with 'error' set, when the read failed.
QString FacturaDuplicada(const QString &folioFactura, qint32 proveedor, const QString &nombreProveedor,
                         ErrorBD *error = nullptr);

// Stores the register in one transaction, in the order every save takes its
// locks: the REGISTROS table (the folio, the largest plus one, and the
// duplicate invoice checked again under it), the register and its lines,
// the "COM+" movement under the concept's next number, the stock in with
// the average cost of each line (missing stock rows made), then the
// supplier's balance. Nothing inside waits for the user. The window has
// made the checks that need its boxes, and that "COM+" is registered.
Resultado Guardar(const Compra &compra);

// Cancels the active register 'folio' in one transaction: marks it cancelled
// with no balance (which locks it), refuses it when an active payment names
// its invoice or an active supplier return names it, writes the "COM-"
// movement of its stored lines, takes the goods out of its warehouse (each
// article's lines together against its stock, exactly) with the average
// cost of each line, and recomputes the supplier's balance. A refusal keeps
// nothing. The window has checked that "COM-" is registered.
Resultado Cancelar(qint32 folio);

// An article a line is made of: COSTOULTIMO, NULL read as 0.
struct ArticuloCompra {
    QString articulo;
    QString descripcion;
    Decimal costoUltimo;
};

// The article a line names: by its code (blanks around it aside) when one
// is given; else by the ID of the description list's entry when the text
// is one; else the first by ARTICULO whose description holds the text
// ("%" and "_" in it plain text). Nothing found leaves 'hallado' empty.
// False when the read failed.
bool BuscarArticulo(const QString &codigo, std::optional<qint32> id, const QString &descripcion,
                    std::optional<ArticuloCompra> *hallado, ErrorBD *error = nullptr);

// A stored register as the window shows it.
struct RegistroLeido {
    QString status;
    qint32 folio = 0;
    QString proveedor; // REGISTROS.PROVEEDOR, the number as text
    QString nombreProveedor;
    // The supplier's address as the printout shows it: DIRECCION, COLONIA,
    // CIUDAD, ESTADO, PAIS and RFC.
    QStringList domicilio;
    QString almacen;
    QString nombreAlmacen;
    QString nombreSucursal;
    QString folioFactura;
    QDateTime fecha;
    QDateTime fechaFactura;
    qint32 plazo = 0;
    QString observaciones;
    Decimal importe;
    Decimal total;
    bool conImpuestos = false;
    // The lines' taxes, rate / 100 × amount summed in the program; 0 for a
    // register kept without taxes (VIMPUESTO 0), as its stored total has none.
    Decimal iva;
    Decimal ieps;
    Decimal isr;
    QList<LineaCompra> lineas; // by PARTIDA
};

// Nothing in 'leido' when no register has the folio. False when the read
// failed.
bool LeerRegistro(qint32 folio, std::optional<RegistroLeido> *leido, ErrorBD *error = nullptr);

// The printout's rows of the register: one a line by PARTIDA, each with the
// register, its supplier and warehouse, and its three taxes summed in the
// program (none for a register kept without taxes). No row for a folio no
// register has. False when the read failed.
bool FilasRegistro(qint32 folio, FilasInforme *filas, ErrorBD *error = nullptr);

inline const QString TituloCancelar = QStringLiteral("Cancelar Registro de Compra");
// The warning of a register that is no longer active.
QString MensajeYaCancelado(qint32 folio);

} // namespace ModCompras
