/*
 * Saves and cancels customer payments against invoices, and reads them back for the browser and
 * the printout. GuardarPago checks the captured amounts first. Then, in one transaction, it takes
 * the payment folio, reads each paid invoice's balance under its lock, and inserts the PAGOS row
 * and one DETPAGOS line per invoice. It also writes the lowered balances and saves the folio.
 * CancelarAbono marks the payment and its lines cancelled and adds each line's total back to its
 * invoices. Both take invoice locks in branch, series and folio order.
 */
#include "ModAbonos.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "sales/pos/EstadoMostrador.h"

#include <QMap>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace ModAbonos {

namespace {

using ModEstandar::FacturaAbono;
using ModEstandar::LeerImporte;
using ModEstandar::ValorSql;

// The decimals of a money column.
constexpr int EscalaDinero = 4;
// VAT rates and the VAT of each line are kept to two decimals.
constexpr int EscalaCentavos = 2;
const QString PatronImporte = u"#,##0.00"_s;

// Fills error with a refusal and returns false, so a check can end with return Rechazar(...).
bool Rechazar(ErrorBD &error, const QString &motivo)
{
    error = ErrorBD::Rechazo(motivo);
    return false;
}

// A text column takes '' for an empty value: the drivers bind a null
// QString as NULL.
QString Texto(const QString &texto)
{
    return texto.isNull() ? u""_s : texto;
}

QString ImporteTexto(const QVariant &v)
{
    // A NULL amount shows as an empty cell rather than as zero.
    return v.isNull() ? QString() : Formato(LeerImporte(v, EscalaDinero), PatronImporte);
}

// The key every save takes invoices in, so that two saves of the same
// invoices wait for each other instead of locking each other out.
using ClaveFactura = std::tuple<QString, QString, qint32>;
// The field order matters: the QMap in Aplicables sorts by this tuple, so branch, then series,
// then folio is the order locks are taken in. LineasVivas sorts a cancellation's lines the same
// way.
ClaveFactura Clave(const FacturaAbono &f)
{
    return {f.sucursal, f.serie, f.folio};
}

QString Moneda(const QString &moneda)
{
    // The currency is stored as its first letter: "DOLARES" becomes "D", which MonedaEnLetra turns
    // back into words; a blank currency stores an empty string.
    return moneda.trimmed().left(1);
}

std::optional<Decimal> TasaIva(const QString &sucursal, ErrorBD &error)
{
    Consulta q(u"SELECT IVA FROM SUCURSALES WHERE SUCURSAL = ?"_s);
    q.NumerosExactos() << sucursal;
    if (!q.Ejecutar()) {
        q.Fallo(&error);
        return std::nullopt;
    }
    // No branch row, or one without a rate, charges no VAT.
    return q.Siguiente() ? LeerImporte(q.Valor(0), EscalaCentavos) : Decimal();
}

// The amounts to apply, one per invoice, in key order; a refusal when one
// is negative.
bool Aplicables(const QList<FacturaAbono> &facturas, QList<FacturaAbono> &aplicables, ErrorBD &error)
{
    // The keyed map merges repeated entries for one invoice and hands them back in lock order.
    QMap<ClaveFactura, FacturaAbono> porClave;
    for (const FacturaAbono &f : facturas) {
        // The capture offers 0 up to the balance it listed.
        if (!f.abono.Valido() || f.abono.Negativo() || f.abono > f.saldo)
            return Rechazar(error, u"El abono a la factura "_s + f.serie.trimmed() + u"-"_s +
                                       QString::number(f.folio) + u" no es válido"_s);
        // Zero amounts are dropped, so an invoice left at 0 gets no line and no lock.
        if (f.abono.EsCero())
            continue;
        // A second entry for the same invoice adds to the first and keeps the first entry's listed
        // balance. For example, 300 and 200 against one invoice become 500, and RevisarSaldos then
        // checks that sum against the locked balance.
        const auto it = porClave.find(Clave(f));
        if (it == porClave.end())
            porClave.insert(Clave(f), f);
        else
            it->abono += f.abono;
    }
    aplicables = porClave.values();
    return true;
}

// Each paid invoice read under its lock: still there, its balance not
// lowered since it was listed, and enough of it for the amount. The
// balances read, in 'saldos'.
bool RevisarSaldos(const QList<FacturaAbono> &aplicables, QList<Decimal> &saldos, ErrorBD &error)
{
    // The dialect's locking clause is appended, so each balance is read under the lock the
    // existing comment describes.
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QString sql = u"SELECT SALDO FROM FACTURAS WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ?"_s +
                        Dialecto::De(db).ClausulaBloqueo();
    for (const FacturaAbono &f : aplicables) {
        Consulta q(sql);
        q.Reutilizable().NumerosExactos() << f.sucursal << f.serie << f.folio;
        if (!q.Ejecutar())
            return q.Fallo(&error);
        const QString cambio = MensajeSaldoCambio(f.serie, f.folio);
        if (!q.Siguiente())
            return Rechazar(error, cambio);
        const Decimal saldo = LeerImporte(q.Valor(0), EscalaDinero);
        // There are two refusals. The first is when the balance fell below what the capture
        // listed: listed 500 and now 450 refuses even a payment of 100. The second is when the
        // amount exceeds the current balance. Either message asks the user to search again.
        if (saldo < f.saldo || f.abono > saldo)
            return Rechazar(error, cambio);
        // saldos stays in the same order as aplicables; EscribirSaldos pairs the two lists by
        // index.
        saldos.append(saldo);
    }
    return true;
}

bool EscribirPago(const PagoCapturado &p, qint32 folio, const Decimal &importe, const QDateTime &ahora,
                  ErrorBD &error)
{
    Consulta q(Sentencias::Insertar(u"PAGOS"_s, {u"SUCURSAL"_s, u"ALMACEN"_s, u"FOLIOPAG"_s, u"CONCEPTO"_s,
                                                 u"CLIENTE"_s, u"FECHA"_s, u"IMPORTE"_s, u"MONEDA"_s, u"STATUS"_s,
                                                 u"TIPOCAMBIO"_s, u"FORMAPAGO"_s, u"QUIEN"_s, u"CUANDO"_s,
                                                 u"DONDE"_s}));
    // The bound values follow the column list above one for one. FORMAPAGO joins the payment form,
    // bank and account with single spaces. STATUS 'A' marks a live payment, which a cancellation
    // turns to 'C'. IMPORTE is the total of the applied amounts.
    q.Reutilizable() << Texto(p.sucursal) << p.almacen << folio << ConceptoAbono << p.cliente << ahora
                     << ValorSql(importe) << Moneda(p.moneda) << u"A"_s << ValorSql(p.tipoCambio.Redondear(EscalaDinero))
                     << QString(Texto(p.formaPago) + u" "_s + Texto(p.banco) + u" "_s + Texto(p.cuenta))
                     << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo;
    // Fallo records the query's error in error, and its result is what this returns on failure.
    return q.Ejecutar() || q.Fallo(&error);
}

bool EscribirLineas(const PagoCapturado &p, qint32 folio, const QList<FacturaAbono> &aplicables,
                    const Decimal &tasa, const QDateTime &ahora, ErrorBD &error)
{
    QList<QVariantList> filas;
    for (const FacturaAbono &f : aplicables) {
        // Each line's amount is split into net and VAT. For example, 116.00 at a rate of 16 gives
        // VAT 16.00 and subtotal 100.00, while TOTAL keeps 116.00. Lines carry tipoCambioLineas
        // and the header carries tipoCambio, both rounded to four decimals.
        const Decimal iva = IvaDeAbono(f.abono, tasa);
        filas.append({folio, ConceptoAbono, f.serie, f.folio, Moneda(p.moneda), ValorSql(f.abono - iva),
                      ValorSql(iva), ValorSql(f.abono), ValorSql(p.tipoCambioLineas.Redondear(EscalaDinero)),
                      u"A"_s, ModEstandar::UsuarioSesion, ahora, ModEstandar::NombreEquipo, f.sucursal});
    }
    Consulta q(Sentencias::Insertar(u"DETPAGOS"_s, {u"FOLIOPAG"_s, u"CONCEPTO"_s, u"SERIE"_s, u"FOLIODOC"_s,
                                                    u"MONEDA"_s, u"SUBTOTAL"_s, u"IVA"_s, u"TOTAL"_s,
                                                    u"TIPOCAMBIO"_s, u"STATUS"_s, u"QUIEN"_s, u"CUANDO"_s,
                                                    u"DONDE"_s, u"SUCURSALDOC"_s}));
    q.Reutilizable();
    return q.EjecutarFilas(filas) || q.Fallo(&error);
}

// Never SALDO = SALDO − ?: SQLite's REAL would keep the binary remainder
// and leave a paid invoice open at $0.00.
bool EscribirSaldos(const QList<FacturaAbono> &aplicables, const QList<Decimal> &saldos, ErrorBD &error)
{
    // The new balance is the locked reading minus the amount, worked out in Decimal; for example,
    // 1000.0000 − 1000.0000 writes exactly 0.
    QList<QVariantList> filas;
    for (qsizetype i = 0; i < aplicables.size(); ++i) {
        const FacturaAbono &f = aplicables.at(i);
        filas.append({ValorSql(saldos.at(i) - f.abono), f.sucursal, f.serie, f.folio});
    }
    Consulta q(u"UPDATE FACTURAS SET SALDO = ? WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ?"_s);
    q.Reutilizable();
    return q.EjecutarFilas(filas) || q.Fallo(&error);
}

// The payment's folio (its concept's row) before the invoices' balances, in
// the order every save takes its locks.
bool Escribir(const PagoCapturado &p, const QList<FacturaAbono> &aplicables, qint32 &folio, ErrorBD &error)
{
    ErrorBD errorFolio;
    // The folio comes from ConceptoFolio's row through Zorvat::TraerFolioConcepto. Any error there
    // ends the save before any invoice is locked.
    folio = qint32(Zorvat::TraerFolioConcepto(ConceptoFolio, &errorFolio));
    if (errorFolio.hay()) {
        error = errorFolio;
        return false;
    }
    // Checked before the save began: one removed since gives the payment up
    // rather than number it 0.
    if (folio <= 0)
        return Rechazar(error, u"El concepto "_s + ConceptoFolio + u" no se encuentra registrado"_s);
    QList<Decimal> saldos;
    if (!RevisarSaldos(aplicables, saldos, error))
        return false;
    // The rate is the payment's branch's (p.sucursal), not each invoice's; every line uses that
    // one rate.
    const std::optional<Decimal> tasa = TasaIva(p.sucursal, error);
    if (!tasa)
        return false;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The server's clock, not the workstation's, stamps FECHA and CUANDO on the header and on
    // every line.
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    // The writes run in this order, and && stops at the first failure, so GuardarFolioConcepto
    // records the folio only after the header, the lines and the balances were all written.
    return EscribirPago(p, folio, TotalAbonos(aplicables), ahora, error) &&
           EscribirLineas(p, folio, aplicables, *tasa, ahora, error) && EscribirSaldos(aplicables, saldos, error) &&
           (Zorvat::GuardarFolioConcepto(ConceptoFolio, folio, &error));
}

struct LineaPago {
    QString serie;
    qint32 folioDoc = 0;
    Decimal total;
    QString sucursal; // empty on a line older than the column
};

// Only lines not already cancelled are read, so a cancellation restores each line's total once.
std::optional<QList<LineaPago>> LineasVivas(qint32 folio, ErrorBD &error)
{
    Consulta q(u"SELECT SERIE, FOLIODOC, TOTAL, SUCURSALDOC FROM DETPAGOS WHERE FOLIOPAG = ? AND "
               u"COALESCE(STATUS, '') <> 'C'"_s);
    q.NumerosExactos() << folio;
    if (!q.Ejecutar()) {
        q.Fallo(&error);
        return std::nullopt;
    }
    QList<LineaPago> lineas;
    while (q.Siguiente())
        lineas.append({q.Valor(0).toString(), q.Valor(1).toInt(), LeerImporte(q.Valor(2), EscalaDinero),
                       q.Valor(3).isNull() ? QString() : q.Valor(3).toString()});
    // Sorted into the order a save locks invoices in, with older lines (empty branch) first. A
    // cancellation and a save over the same invoices then wait for each other instead of locking
    // each other out.
    std::sort(lineas.begin(), lineas.end(), [](const LineaPago &a, const LineaPago &b) {
        return std::tie(a.sucursal, a.serie, a.folioDoc) < std::tie(b.sucursal, b.serie, b.folioDoc);
    });
    return lineas;
}

// The invoices a line paid, each read under its lock: its own branch's, or
// for an older line every invoice of its series and folio, as it was paid.
bool Restituir(const LineaPago &l, ErrorBD &error)
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const bool conSucursal = !l.sucursal.isEmpty();
    // A line without a branch matches the trimmed series and folio in every branch, and each
    // invoice found gets the line's full total back. The ORDER BY keeps the lock order within one
    // line.
    Consulta q(u"SELECT SUCURSAL, SERIE, FOLIO, SALDO FROM FACTURAS WHERE "_s +
               (conSucursal ? u"SUCURSAL = ? AND SERIE = ? AND FOLIO = ?"_s
                            : u"RTRIM(SERIE) = RTRIM(?) AND FOLIO = ?"_s) +
               u" ORDER BY SUCURSAL, SERIE, FOLIO"_s + Dialecto::De(db).ClausulaBloqueo());
    q.NumerosExactos();
    if (conSucursal)
        q << l.sucursal;
    q << l.serie << l.folioDoc;
    if (!q.Ejecutar())
        return q.Fallo(&error);
    QList<QVariantList> filas;
    while (q.Siguiente())
        filas.append({ValorSql(LeerImporte(q.Valor(3), EscalaDinero) + l.total), q.Valor(0), q.Valor(1), q.Valor(2)});
    Consulta cambio(u"UPDATE FACTURAS SET SALDO = ? WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ?"_s);
    cambio.Reutilizable();
    return cambio.EjecutarFilas(filas) || cambio.Fallo(&error);
}

// Keeps an error that a step already set. Otherwise it takes the transaction's own error, or
// ErrorTerminada when the transaction has none.
Cancelacion Fallar(Transaccion &t, ErrorBD &error)
{
    if (!error.hay())
        error = t.Error().hay() ? t.Error() : Transaccion::ErrorTerminada();
    return Cancelacion::Fallo;
}

} // namespace

QString MensajeSaldoCambio(const QString &serie, qint32 folio)
{
    // Builds the document as trimmed series, a hyphen and the folio: series "A  " with folio 12
    // gives "A-12".
    return MensajeSaldoCambio(serie.trimmed() + u"-"_s + QString::number(folio));
}

QString MensajeSaldoCambio(const QString &documento)
{
    return u"El saldo de la factura "_s + documento + u" cambió, busque de nuevo las facturas del cliente"_s;
}

QString MensajeYaCancelado(qint32 folio)
{
    return u"El Abono "_s + QString::number(folio) + u" ya fué cancelado previamente..."_s;
}

std::optional<QList<FacturaAbono>> LeerFacturasAbono(qint32 cliente, ErrorBD &error)
{
    error = {};
    // Only invoices with a balance left and not cancelled (NULL counts as not cancelled), oldest
    // first, then by key.
    Consulta q(u"SELECT FECHA, SERIE, FOLIO, SALDO, SUCURSAL FROM FACTURAS "
               u"WHERE SALDO > 0 AND CLIENTE = ? AND COALESCE(CANCELADA, 0) <> 1 "
               u"ORDER BY FECHA, SUCURSAL, SERIE, FOLIO"_s);
    q.NumerosExactos() << QString::number(cliente);
    if (!q.Ejecutar()) {
        q.Fallo(&error);
        return std::nullopt;
    }
    QList<FacturaAbono> facturas;
    while (q.Siguiente()) {
        FacturaAbono f;
        f.fecha = q.Valor(0);
        f.serie = q.Valor(1).toString();
        f.folio = q.Valor(2).toInt();
        f.saldo = LeerImporte(q.Valor(3), EscalaDinero);
        f.sucursal = q.Valor(4).toString();
        facturas.append(f);
    }
    return facturas;
}

// Skips invalid and negative amounts; on the list Aplicables checked, this is the plain sum that
// becomes PAGOS.IMPORTE.
Decimal TotalAbonos(const QList<FacturaAbono> &facturas)
{
    Decimal total;
    for (const FacturaAbono &f : facturas)
        if (f.abono.Valido() && !f.abono.Negativo())
            total += f.abono;
    return total;
}

Decimal IvaDeAbono(const Decimal &importe, const Decimal &tasa)
{
    // Takes the VAT already contained in an amount that includes it: importe × tasa ÷ (100 +
    // tasa), rounded to two decimals. A zero rate gives 0.00 without dividing.
    if (tasa.EsCero())
        return Decimal().ConEscala(EscalaCentavos);
    return (importe * tasa).Dividir(Decimal(100) + tasa, EscalaCentavos);
}

// Returns the new folio, or 0 with error set; every check up to the concept runs before any
// transaction starts.
qint32 GuardarPago(const PagoCapturado &pago, ErrorBD &error)
{
    error = {};
    QList<FacturaAbono> aplicables;
    if (!Aplicables(pago.facturas, aplicables, error))
        return 0;
    if (aplicables.isEmpty()) {
        Rechazar(error, u"No hay importe que abonar"_s);
        return 0;
    }
    // A non-empty text from ConceptoNoRegistrado is itself the refusal shown to the user.
    const QString concepto = Zorvat::ConceptoNoRegistrado(ConceptoFolio, &error);
    if (error.hay())
        return 0;
    if (!concepto.isEmpty()) {
        Rechazar(error, concepto);
        return 0;
    }
    qint32 folio = 0;
    // Everything from the folio to the balances runs inside Transaccion::EnUna; folio is filled by
    // the lambda and returned only when EnUna succeeds.
    if (!Transaccion::EnUna([&](ErrorBD &e) { return Escribir(pago, aplicables, folio, e); }, error))
        return 0;
    // TicketCobrado is set only after a save went through.
    ModEstandar::TicketCobrado = true;
    return folio;
}

Cancelacion CancelarAbono(qint32 folio, ErrorBD &error)
{
    error = {};
    Transaccion transaccion;
    if (!transaccion.Valida()) {
        error = transaccion.Error();
        return Cancelacion::Fallo;
    }
    // Whoever changes the row cancels; a second try, here or at another
    // workstation, waits for the first and then finds it cancelled.
    Consulta marca(u"UPDATE PAGOS SET STATUS = 'C' WHERE FOLIOPAG = ? AND COALESCE(STATUS, '') <> 'C'"_s);
    marca << folio;
    if (!marca.Ejecutar()) {
        marca.Fallo(&error);
        return Fallar(transaccion, error);
    }
    // Anything other than exactly one changed row reports YaCancelado. That covers a payment
    // already cancelled and also a folio with no PAGOS row; this path returns without calling
    // Confirmar.
    if (marca.query().numRowsAffected() != 1) {
        error = ErrorBD::Rechazo(MensajeYaCancelado(folio));
        return Cancelacion::YaCancelado;
    }
    // The lines are read before DETPAGOS is marked; afterwards every line would read as cancelled
    // and no balance would be restored.
    const std::optional<QList<LineaPago>> lineas = LineasVivas(folio, error);
    if (!lineas)
        return Fallar(transaccion, error);
    // Marks every line of the payment, including any already cancelled.
    Consulta detalle(u"UPDATE DETPAGOS SET STATUS = 'C' WHERE FOLIOPAG = ?"_s);
    detalle << folio;
    if (!detalle.Ejecutar()) {
        detalle.Fallo(&error);
        return Fallar(transaccion, error);
    }
    // Restores in the sorted order; any failure ends the cancellation through Fallar without
    // confirming.
    for (const LineaPago &l : *lineas)
        if (!Restituir(l, error))
            return Fallar(transaccion, error);
    if (!transaccion.Confirmar())
        return Fallar(transaccion, error);
    return Cancelacion::Cancelado;
}

std::optional<QList<RenglonAbono>> BuscarAbonos(const CriteriosAbonos &c, ErrorBD &error)
{
    error = {};
    // A box counts as filled only when it is non-blank after trimming.
    const bool nombre = !c.nombre.trimmed().isEmpty();
    const bool rfc = !c.rfc.trimmed().isEmpty();
    QString condicion;
    QString orden = u" ORDER BY F.FOLIOPAG, FAC.SERIE, FAC.FOLIO"_s;
    QVariantList valores;
    // A range from day D to day D covers D 00:00 up to, but not including, D+1 00:00, so any time
    // on day D falls inside.
    const QDateTime desde(c.desde, QTime(0, 0));
    // The whole last day: up to the first moment of the next.
    const QDateTime hasta(c.hasta.addDays(1), QTime(0, 0));
    // With both boxes filled, the chosen customer's id filters the search and the texts are
    // ignored. A missing id gives the MensajeSeleccioneCliente refusal, and dates apply only with
    // conFecha.
    if (nombre && rfc) {
        if (c.idCliente <= 0) {
            Rechazar(error, MensajeSeleccioneCliente);
            return std::nullopt;
        }
        condicion = u" WHERE F.CLIENTE = ?"_s;
        valores << c.idCliente;
        if (c.conFecha) {
            condicion += u" AND F.FECHA >= ? AND F.FECHA < ?"_s;
            valores << desde << hasta;
        }
    } else if (!nombre && !rfc) {
        condicion = u" WHERE F.FECHA >= ? AND F.FECHA < ?"_s;
        valores << desde << hasta;
        orden = u" ORDER BY F.FECHA, F.FOLIOPAG, FAC.SERIE, FAC.FOLIO"_s;
    }
    // One filled box lists every payment, as the browser always has.
    Consulta q(u"SELECT F.FOLIOPAG, F.FECHA, F.FORMAPAGO, F.MONEDA, F.IMPORTE, "
               u"CASE WHEN F.STATUS = 'C' THEN 'Cancelado' ELSE '' END, FAC.SERIE, FAC.FOLIO, FAC.TOTAL, FAC.SALDO "
               u"FROM PAGOS F INNER JOIN DETPAGOS DP ON DP.FOLIOPAG = F.FOLIOPAG "
               u"INNER JOIN FACTURAS FAC ON DP.FOLIODOC = FAC.FOLIO AND RTRIM(DP.SERIE) = RTRIM(FAC.SERIE) "
               u"AND (DP.SUCURSALDOC IS NULL OR DP.SUCURSALDOC = FAC.SUCURSAL)"_s +
               condicion + orden);
    // In the query above, a line without SUCURSALDOC joins invoices of every branch with its
    // series and folio, so one line can yield several rows. Cancelled payments stay listed, with
    // 'Cancelado' in the status column.
    q.NumerosExactos();
    for (const QVariant &v : std::as_const(valores))
        q << v;
    if (!q.Ejecutar()) {
        q.Fallo(&error);
        return std::nullopt;
    }
    // Each row becomes a RenglonAbono in grid column order. Amounts use the thousands pattern, or
    // are empty when NULL, and the series is trimmed.
    QList<RenglonAbono> renglones;
    while (q.Siguiente())
        renglones.append({q.Valor(0).toInt(), ModEstandar::TextoFechaLista(q.Valor(1)), q.Valor(2).toString(), q.Valor(3).toString(),
                          ImporteTexto(q.Valor(4)), q.Valor(5).toString(), q.Valor(6).toString().trimmed(),
                          q.Valor(7).toString(), ImporteTexto(q.Valor(8)), ImporteTexto(q.Valor(9))});
    return renglones;
}

// The one parameter is the payment folio. Customers and invoices are left-joined, so a line still
// prints when either row is missing, and STATUS is always 'GENERADA'.
QString SentenciaReporteAbono()
{
    // The invoice of each line by its branch, series and folio; a cancelled
    // payment prints nothing.
    return u"SELECT P.FOLIOPAG AS FOLIOPAG, 'GENERADA' AS STATUS, P.CLIENTE AS CLIENTE, P.FECHA AS FECHA, "
           u"P.FORMAPAGO AS FORMAPAGO, P.IMPORTE AS IMPORTE, P.MONEDA AS MONEDA, C.CONTRIBUYENTE AS CONTRIBUYENTE, "
           u"C.DIRECCION AS DIRECCION, C.COLONIA AS COLONIA, C.CIUDAD AS CIUDAD, C.ESTADO AS ESTADO, C.PAIS AS PAIS, "
           u"C.RFC AS RFC, DP.SERIE AS SERIE, DP.FOLIODOC AS FOLIODOC, F.FECHA AS FECHAFAC, DP.TOTAL AS TOTAL, "
           u"F.SALDO AS SALDO FROM PAGOS P LEFT JOIN CLIENTES C ON C.ID = P.CLIENTE "
           u"INNER JOIN DETPAGOS DP ON DP.FOLIOPAG = P.FOLIOPAG "
           u"LEFT JOIN FACTURAS F ON F.FOLIO = DP.FOLIODOC AND RTRIM(F.SERIE) = RTRIM(DP.SERIE) "
           u"AND (DP.SUCURSALDOC IS NULL OR DP.SUCURSALDOC = F.SUCURSAL) "
           u"WHERE P.FOLIOPAG = ? AND COALESCE(P.STATUS, '') <> 'C' "
           u"ORDER BY DP.SERIE, DP.FOLIODOC, F.SUCURSAL"_s;
}

std::optional<QList<RenglonReporteAbono>> RenglonesReporteAbono(qint32 folio, ErrorBD &error)
{
    error = {};
    // Columns are read by their position in SentenciaReporteAbono's SELECT, so a change there must
    // move these indexes too.
    Consulta q(SentenciaReporteAbono());
    q.NumerosExactos() << folio;
    if (!q.Ejecutar()) {
        q.Fallo(&error);
        return std::nullopt;
    }
    QList<RenglonReporteAbono> renglones;
    while (q.Siguiente()) {
        RenglonReporteAbono r;
        r.folio = q.Valor(0).toInt();
        r.status = q.Valor(1).toString();
        r.fecha = ModEstandar::LeerFecha(q.Valor(3));
        r.formaPago = q.Valor(4).toString();
        r.importe = LeerImporte(q.Valor(5), EscalaDinero);
        r.moneda = q.Valor(6).toString();
        r.contribuyente = q.Valor(7).toString();
        r.direccion = q.Valor(8).toString();
        r.colonia = q.Valor(9).toString();
        r.ciudad = q.Valor(10).toString();
        r.estado = q.Valor(11).toString();
        r.pais = q.Valor(12).toString();
        r.rfc = q.Valor(13).toString();
        // The series is trimmed here as in the browser.
        r.serie = q.Valor(14).toString().trimmed();
        r.folioDoc = q.Valor(15).toInt();
        r.fechaFactura = ModEstandar::LeerFecha(q.Valor(16));
        r.abono = LeerImporte(q.Valor(17), EscalaDinero);
        r.saldo = LeerImporte(q.Valor(18), EscalaDinero);
        renglones.append(r);
    }
    return renglones;
}

std::optional<bool> PermisoAbonos(ErrorBD &error)
{
    error = {};
    Consulta q(u"SELECT PABONOS FROM USUARIOS WHERE LOGIN = ?"_s);
    q << ModEstandar::UsuarioSesion;
    if (!q.Ejecutar()) {
        q.Fallo(&error);
        return std::nullopt;
    }
    // Allowed only when the session user's row exists and PABONOS is 1. A missing user or a NULL
    // counts as no permission, while a query error gives nullopt.
    return q.Siguiente() && !q.Valor(0).isNull() && q.Valor(0).toInt() == 1;
}

QString MonedaEnLetra(const QString &moneda)
{
    // Any currency other than "D" in either case, including an empty one, is written as PESOS.
    return moneda.trimmed().compare(u"D"_s, Qt::CaseInsensitive) == 0 ? u"DOLARES"_s : u"PESOS"_s;
}

} // namespace ModAbonos
