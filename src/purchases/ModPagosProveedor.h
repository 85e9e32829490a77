#pragma once

#include "ModCompras.h"

#include <optional>

struct FilasInforme;

// The rules of a payment to a supplier (PAGAR and DETPAGAR) against the
// open balances of its purchase invoices, that need no window: the open
// invoices, the save that lowers them and the cancellation that gives the
// amounts back, each recomputing the supplier's balance. Always in pesos.
namespace ModPagosProveedor {

using ModCompras::Resultado;

struct Proveedor {
    qint32 proveedor = 0;
    QString nombre;
    QString direccion;
};

// The supplier of that number, or of that name (blanks around it aside; the
// lowest number of a shared name). Nothing in 'hallado' when none. False
// when the read failed.
bool LeerProveedor(qint32 numero, std::optional<Proveedor> *hallado, ErrorBD *error = nullptr);
bool ProveedorPorNombre(const QString &nombre, std::optional<Proveedor> *hallado, ErrorBD *error = nullptr);

// An open invoice: a register of the supplier with a balance, not cancelled.
struct Factura {
    QString folioFactura; // trimmed
    QDateTime fechaFactura;
    Decimal saldo;
};

// By register folio. False when the read failed.
bool FacturasAbiertas(qint32 proveedor, QList<Factura> *facturas, ErrorBD *error = nullptr);

// The present balance of the supplier's open invoice; nothing when it is no
// longer open. False when the read failed.
bool SaldoAbierto(qint32 proveedor, const QString &folioFactura, std::optional<Decimal> *saldo,
                  ErrorBD *error = nullptr);

// The refusal of an amount above 'saldo', shown in the grid's format.
QString MensajeAbonoMayor(const Decimal &saldo);

struct Abono {
    qint32 partida = 0; // the grid row
    QString folioFactura;
    Decimal abono;
};

struct Pago {
    qint32 proveedor = 0;
    QString formaDePago;
    QString observaciones;
    QList<Abono> abonos; // those of 0 are not part of the payment
};

// Stores the payment in one transaction: the PAGAR table (the folio, the
// largest plus one), the header, then for each amount above 0 in grid
// order its register read under its lock, refused unless still open with a
// balance not below the amount, its line and its new balance; then the
// supplier's balance. The window has made the checks that need its boxes.
Resultado Guardar(const Pago &pago);

// Cancels the active payment 'folio' in one transaction: marks it
// cancelled (which locks it), gives each stored line's amount back to its
// register when that is not cancelled, and recomputes the supplier's
// balance.
Resultado Cancelar(qint32 folio);
QString MensajeYaCancelado(qint32 folio);
inline const QString TituloCancelar = QStringLiteral("Cancelar Pago al Proveedor");

struct LineaPago {
    QString folioFactura;
    QDateTime fechaFactura;
    Decimal saldo; // the register's present balance
    Decimal abono;
};

struct PagoLeido {
    QString status;
    qint32 folio = 0;
    std::optional<Proveedor> proveedor;
    QDateTime fecha;
    QString formaDePago;
    QString observaciones;
    Decimal total;
    QList<LineaPago> lineas; // by PARTIDA, those of cancelled registers left out
};
bool LeerPago(qint32 folio, std::optional<PagoLeido> *leido, ErrorBD *error = nullptr);

// The printout's rows: one a line by PARTIDA whose register is not
// cancelled, each with the payment and its supplier. False when the read
// failed.
bool FilasPago(qint32 folio, FilasInforme *filas, ErrorBD *error = nullptr);

} // namespace ModPagosProveedor
