/*
 * Stores and cancels supplier payments, and reads suppliers, open invoices and stored payments for
 * the window and the printout. Guardar works inside one transaction: it locks PAGAR, takes the
 * next folio, writes the header, then Abonar locks each named register, writes its DETPAGAR line
 * and lowers its SALDO. Cancelar reverses this: it marks the payment cancelled, reads its lines,
 * adds each amount back to its register, and then recomputes the supplier balance. LeerPago builds
 * its lines from the rows of FilasPago, so both share one join and one set of filters.
 */
#include "ModPagosProveedor.h"
#include "MovimientosCompras.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "inventory/CapturaPartidas.h"
#include "output/OrigenDatos.h"

using namespace Qt::StringLiterals;

namespace ModPagosProveedor {

namespace {

using namespace ModCompras::Comun;

// Every money column of PAGAR, DETPAGAR and REGISTROS is read at EscalaDinero places through this
// one helper.
Decimal Leer(const QVariant &valor)
{
    return ModEstandar::LeerImporte(valor, EscalaDinero);
}

// Shared by both supplier lookups. Only the first row counts, so the caller's ORDER BY picks among
// duplicates. 'hallado' is reset first, so a miss or a failed read leaves it empty.
bool UnProveedor(Consulta &q, std::optional<Proveedor> *hallado, ErrorBD *error)
{
    hallado->reset();
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (q.Siguiente())
        *hallado = Proveedor{q.Valor(0).toInt(), q.Valor(1).toString(), q.Valor(2).toString()};
    return true;
}

// The supplier's register of that invoice that is not cancelled, under its
// lock: its folio, balance and date. Nothing in 'folio' when there is none.
struct Abierta {
    qint32 folio = 0;
    Decimal saldo;
    QDateTime fechaFactura;
};

// REGISTROS.PROVEEDOR is compared as trimmed text, so callers pass the supplier number as its
// decimal string. Unlike SaldoAbierto, this lookup does not require SALDO > 0, so Cancelar can
// give an amount back to a register already paid down to 0. When several uncancelled registers
// share the invoice, the lowest folio is taken and locked.
bool LeerBloqueada(const QString &proveedor, const QString &folioFactura, std::optional<Abierta> *abierta,
                   ErrorBD *error)
{
    abierta->reset();
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Consulta q(u"SELECT FOLIO, SALDO, FECHAFACTURA FROM REGISTROS WHERE TRIM(PROVEEDOR) = ? "
               u"AND TRIM(FOLIOFACTURA) = ? AND STATUS <> 'C' ORDER BY FOLIO"_s +
               Dialecto::De(db).ClausulaBloqueo());
    q.NumerosExactos() << proveedor << folioFactura.trimmed();
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (q.Siguiente())
        *abierta = Abierta{q.Valor(0).toInt(), Leer(q.Valor(1)), q.Valor(2).toDateTime()};
    return true;
}

// The STATUS guard keeps a cancelled register's balance untouched. A failure lands in r.error and
// the call returns false, so the caller can return at once.
bool CambiarSaldo(qint32 folio, const Decimal &saldo, Resultado &r)
{
    Consulta cambio(u"UPDATE REGISTROS SET SALDO = ? WHERE FOLIO = ? AND STATUS <> 'C'"_s);
    cambio.Reutilizable() << Importe(saldo, EscalaDinero) << folio;
    return cambio.Ejecutar() || cambio.Fallo(&r.error);
}

// Each amount against its register under the lock, its line and its new
// balance.
bool Abonar(const Pago &p, qint32 folio, const QDateTime &ahora, Resultado &r)
{
    const QString proveedor = QString::number(p.proveedor);
    for (const Abono &a : p.abonos) {
        // Amounts of 0 or below get no line and no balance change, just as Guardar leaves them out
        // of the total.
        if (a.abono <= Decimal(0))
            continue;
        std::optional<Abierta> abierta;
        if (!LeerBloqueada(proveedor, a.folioFactura, &abierta, &r.error))
            return false;
        // A missing register is reported as a balance of 0. For example, a balance of 100 against
        // an amount of 150 is refused with the message showing 100. Rechazar returns false, which
        // stops the loop before any later line is written.
        const Decimal saldo = abierta ? abierta->saldo : Decimal(0);
        if (!abierta || saldo <= Decimal(0) || a.abono > saldo)
            return Rechazar(r, MensajeAbonoMayor(saldo));
        Consulta linea(Sentencias::Insertar(u"DETPAGAR"_s, {u"FOLIO"_s, u"PARTIDA"_s, u"FOLIOFACTURA"_s,
                                                           u"FECHAFACTURA"_s, u"ABONO"_s, u"QUIEN"_s, u"CUANDO"_s}));
        // The invoice date is taken from the locked register, not from the grid.
        linea.Reutilizable() << folio << a.partida << a.folioFactura.trimmed() << abierta->fechaFactura
                             << Importe(a.abono, EscalaDinero) << ModEstandar::UsuarioSesion << ahora;
        if (!linea.Ejecutar())
            return linea.Fallo(&r.error);
        // The new balance is saldo minus abono, so 100 − 40 leaves 60. A later amount against the
        // same invoice reads this lowered balance within the same transaction. With two amounts of
        // 60 against 100, the second finds 40 and is refused.
        if (!CambiarSaldo(abierta->folio, saldo - a.abono, r))
            return false;
    }
    return true;
}

} // namespace

bool LeerProveedor(qint32 numero, std::optional<Proveedor> *hallado, ErrorBD *error)
{
    Consulta q(u"SELECT PROVEEDOR, NOMBRE, DIRECCION FROM PROVEEDORES WHERE PROVEEDOR = ?"_s);
    q << numero;
    return UnProveedor(q, hallado, error);
}

bool ProveedorPorNombre(const QString &nombre, std::optional<Proveedor> *hallado, ErrorBD *error)
{
    // Names are matched with surrounding blanks trimmed on both sides. Upper and lower case still
    // count.
    Consulta q(u"SELECT PROVEEDOR, NOMBRE, DIRECCION FROM PROVEEDORES WHERE TRIM(NOMBRE) = ? ORDER BY PROVEEDOR"_s);
    q << nombre.trimmed();
    return UnProveedor(q, hallado, error);
}

bool FacturasAbiertas(qint32 proveedor, QList<Factura> *facturas, ErrorBD *error)
{
    facturas->clear();
    // Only registers with a positive balance are listed. This read takes no lock, so the balances
    // may change before a save. Guardar checks them again under lock.
    Consulta q(u"SELECT FOLIOFACTURA, FECHAFACTURA, SALDO FROM REGISTROS WHERE TRIM(PROVEEDOR) = ? "
               u"AND SALDO > 0 AND STATUS <> 'C' ORDER BY FOLIO"_s);
    q.NumerosExactos() << QString::number(proveedor);
    if (!q.Ejecutar())
        return q.Fallo(error);
    while (q.Siguiente())
        facturas->append({q.Valor(0).toString().trimmed(), q.Valor(1).toDateTime(), Leer(q.Valor(2))});
    return true;
}

bool SaldoAbierto(qint32 proveedor, const QString &folioFactura, std::optional<Decimal> *saldo, ErrorBD *error)
{
    saldo->reset();
    // The same filter as FacturasAbiertas, but for one invoice, taking the lowest register folio
    // that matches.
    Consulta q(u"SELECT SALDO FROM REGISTROS WHERE TRIM(PROVEEDOR) = ? AND TRIM(FOLIOFACTURA) = ? "
               u"AND SALDO > 0 AND STATUS <> 'C' ORDER BY FOLIO"_s);
    q.NumerosExactos() << QString::number(proveedor) << folioFactura.trimmed();
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (q.Siguiente())
        *saldo = Leer(q.Valor(0));
    return true;
}

QString MensajeAbonoMayor(const Decimal &saldo)
{
    return u"No puede ser mayor el abono al saldo "_s + Formato(saldo, CapturaPartidas::PatronLinea) +
           u" de la factura proveedor"_s;
}

Resultado Guardar(const Pago &p)
{
    Resultado r;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Transaccion guardado;
    // If any step returns early, Terminar is never reached.
    if (!Iniciar(guardado, r))
        return r;
    // Two workstations would otherwise read the same largest folio.
    if (!Transaccion::BloquearTabla(u"PAGAR"_s, &r.error))
        return r;
    if (!SiguienteFolio(u"PAGAR"_s, r))
        return r;
    // For example, amounts of 50, 0 and 30 give a total of 80.
    Decimal total;
    for (const Abono &a : p.abonos)
        if (a.abono > Decimal(0))
            total += a.abono;
    // The server's clock is used, not the workstation's. The same instant goes to FECHA, CUANDO
    // and every line.
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    Consulta encabezado(Sentencias::Insertar(
        u"PAGAR"_s, {u"STATUS"_s, u"FOLIO"_s, u"CONCEPTO"_s, u"PROVEEDOR"_s, u"FECHA"_s, u"FORMADEPAGO"_s, u"TOTAL"_s,
                     u"MONEDA"_s, u"TIPOCAMBIO"_s, u"OBSERVACIONES"_s, u"QUIEN"_s, u"CUANDO"_s}));
    // Each header is stored as status "A", concept "PAG", currency "P" and an exchange rate of 0.
    encabezado << u"A"_s << r.folio << u"PAG"_s << p.proveedor << ahora << p.formaDePago
               << Importe(total, EscalaDinero) << u"P"_s << Importe(Decimal(0), EscalaDinero) << p.observaciones
               << ModEstandar::UsuarioSesion << ahora;
    if (!encabezado.Ejecutar()) {
        encabezado.Fallo(&r.error);
        return r;
    }
    if (!Abonar(p, r.folio, ahora, r))
        return r;
    // This runs after every register balance has been lowered, so the recomputed supplier balance
    // sees them all.
    if (!Zorvat::ActualizarSaldoProveedor(QString::number(p.proveedor), &r.error))
        return r;
    Terminar(guardado, r);
    return r;
}

Resultado Cancelar(qint32 folio)
{
    Resultado r;
    // Set at the start, so a refused or failed result still names the folio.
    r.folio = folio;
    Transaccion guardado;
    if (!Iniciar(guardado, r))
        return r;
    // Marking the payment comes first. A second cancellation then waits on the row lock and is
    // refused before any balance changes.
    if (!MarcarCancelado(u"UPDATE PAGAR SET STATUS = 'C' WHERE FOLIO = ? AND STATUS = 'A'"_s, folio,
                         MensajeYaCancelado(folio), TituloCancelar, r))
        return r;
    Consulta lineas(u"SELECT P.PROVEEDOR, DP.FOLIOFACTURA, DP.ABONO FROM PAGAR P "
                    u"INNER JOIN DETPAGAR DP ON DP.FOLIO = P.FOLIO WHERE P.FOLIO = ? ORDER BY DP.PARTIDA"_s);
    lineas.NumerosExactos() << folio;
    if (!lineas.Ejecutar()) {
        lineas.Fallo(&r.error);
        return r;
    }
    // All lines are read before any update. Suppliers are kept once each, in the order the lines
    // first name them.
    QList<std::pair<QString, Abono>> devueltos;
    QStringList proveedores;
    while (lineas.Siguiente()) {
        const QString proveedor = lineas.Valor(0).toString().trimmed();
        devueltos.append({proveedor, Abono{0, lineas.Valor(1).toString().trimmed(), Leer(lineas.Valor(2))}});
        if (!proveedores.contains(proveedor))
            proveedores << proveedor;
    }
    for (const auto &[proveedor, a] : std::as_const(devueltos)) {
        std::optional<Abierta> registro;
        if (!LeerBloqueada(proveedor, a.folioFactura, &registro, &r.error))
            return r;
        // The register is found again by supplier and invoice under lock. A cancelled or missing
        // register gets nothing back. A balance of 60 with an amount of 40 becomes 100.
        if (registro && !CambiarSaldo(registro->folio, registro->saldo + a.abono, r))
            return r;
    }
    for (const QString &proveedor : std::as_const(proveedores))
        if (!Zorvat::ActualizarSaldoProveedor(proveedor, &r.error))
            return r;
    Terminar(guardado, r);
    return r;
}

QString MensajeYaCancelado(qint32 folio)
{
    return u"El Registro de Pago al Proveedor "_s + QString::number(folio) + u" ya ha sido Cancelado"_s;
}

bool LeerPago(qint32 folio, std::optional<PagoLeido> *leido, ErrorBD *error)
{
    leido->reset();
    Consulta q(u"SELECT STATUS, FOLIO, PROVEEDOR, FECHA, FORMADEPAGO, OBSERVACIONES, TOTAL FROM PAGAR "
               u"WHERE FOLIO = ? ORDER BY STATUS"_s);
    q.NumerosExactos() << folio;
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (!q.Siguiente())
        return true;
    PagoLeido p;
    p.status = q.Valor(0).toString().trimmed();
    p.folio = q.Valor(1).toInt();
    const qint32 proveedor = q.Valor(2).toInt();
    p.fecha = ModEstandar::LeerFecha(q.Valor(3));
    p.formaDePago = q.Valor(4).toString();
    p.observaciones = q.Valor(5).toString();
    p.total = Leer(q.Valor(6));
    // A supplier that is gone leaves p.proveedor empty, but the payment is still read.
    if (!LeerProveedor(proveedor, &p.proveedor, error))
        return false;
    FilasInforme filas;
    // The lines come from the printout's rows. A line whose register is cancelled is left out, and
    // a line whose invoice matches several uncancelled registers appears once for each of them.
    if (!FilasPago(folio, &filas, error))
        return false;
    for (qsizetype i = 0; i < filas.filas.size(); ++i)
        p.lineas.append({filas.Valor(i, u"FolioFactura"_s).toString(), filas.Valor(i, u"FechaFactura"_s).toDateTime(),
                         filas.Valor(i, u"Saldo"_s).value<Decimal>(), filas.Valor(i, u"Abono"_s).value<Decimal>()});
    *leido = p;
    return true;
}

bool FilasPago(qint32 folio, FilasInforme *filas, ErrorBD *error)
{
    *filas = {};
    // The printout matches these names, so their order and case must follow the SELECT list column
    // by column.
    filas->columnas = {u"Folio"_s,   u"STATUS"_s,  u"proveedor"_s, u"FECHA"_s,        u"formadepago"_s,
                       u"NOMBRE"_s,  u"Direccion"_s, u"Colonia"_s, u"Ciudad"_s,       u"Estado"_s,
                       u"Pais"_s,    u"RFC"_s,     u"partida"_s,   u"foliofactura"_s, u"fechafactura"_s,
                       u"saldo"_s,   u"Abono"_s,   u"Total"_s,     u"Observaciones"_s};
    Consulta q(u"SELECT P.FOLIO, P.STATUS, P.PROVEEDOR, P.FECHA, P.FORMADEPAGO, PR.NOMBRE, PR.DIRECCION, "
               u"PR.COLONIA, PR.CIUDAD, PR.ESTADO, PR.PAIS, PR.RFC, DP.PARTIDA, DP.FOLIOFACTURA, DP.FECHAFACTURA, "
               u"R.SALDO, DP.ABONO, P.TOTAL, P.OBSERVACIONES FROM PAGAR P "
               u"INNER JOIN PROVEEDORES PR ON PR.PROVEEDOR = P.PROVEEDOR "
               u"INNER JOIN DETPAGAR DP ON DP.FOLIO = P.FOLIO "
               u"INNER JOIN REGISTROS R ON TRIM(R.PROVEEDOR) = CAST(P.PROVEEDOR AS VARCHAR(10)) "
               u"AND TRIM(R.FOLIOFACTURA) = TRIM(DP.FOLIOFACTURA) "
               u"WHERE P.FOLIO = ? AND R.STATUS <> 'C' ORDER BY DP.PARTIDA, R.FOLIO"_s);
    q.NumerosExactos() << folio;
    if (!q.Ejecutar())
        return q.Fallo(error);
    // Amounts go into the rows as normalized Decimal values, which LeerPago reads back with
    // value<Decimal>().
    const auto numero = [](const QVariant &v) { return QVariant::fromValue(Leer(v).Normalizado()); };
    while (q.Siguiente()) {
        // Only status "A" shows as GENERADA. Any other status shows as CANCELADA.
        QVariantList fila{q.Valor(0).toInt(),
                          q.Valor(1).toString().trimmed() == u"A"_s ? u"GENERADA"_s : u"CANCELADA"_s,
                          q.Valor(2).toInt(), ModEstandar::LeerFecha(q.Valor(3))};
        // Columns 4 to 11, from the payment method through the supplier's RFC, are all carried as
        // text.
        for (int c = 4; c <= 11; ++c)
            fila << q.Valor(c).toString();
        fila << q.Valor(12).toInt() << q.Valor(13).toString().trimmed() << ModEstandar::LeerFecha(q.Valor(14))
             << numero(q.Valor(15)) << numero(q.Valor(16)) << numero(q.Valor(17)) << q.Valor(18).toString();
        filas->filas.append(fila);
    }
    return true;
}

} // namespace ModPagosProveedor
