/*
 * Builds the collections report rows in one of two shapes chosen by c.antes33. InformeDeCobranza
 * names the layout the criteria call for. FilasCobranza reads either invoices with their payment
 * details (antes33) or payment receipts with the documents they settle. Both paths share one
 * customer projection, one customer join and one set of conditions. The values are bound in marker
 * order: the join's customer key first, then the condition values. Each appended row fills
 * ColumnasAntes33 or ColumnasRecibos position by position, so a column list and its append must
 * change together.
 */
#include "ModReportes.h"

#include "CondicionesSql.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"

using namespace Qt::StringLiterals;

namespace ModReportes {

namespace {

// Decimals of the money columns, and of the receipts' amounts (DECIMAL(18,2)).
constexpr int EscalaDinero = 4;
constexpr int EscalaPagos = 2;

// Positions here must match the antes33 row appended below, value by value.
const QStringList ColumnasAntes33 = {u"ESTATUS"_s, u"FOLIOPAG"_s,   u"FECHA"_s,    u"FORMAPAGO"_s, u"MONEDA"_s,
                                     u"ABONO"_s,   u"SERIEFAC"_s,   u"FOLIOFAC"_s, u"TOTALFAC"_s,  u"SALDOFAC"_s,
                                     u"NOMBRE"_s,  u"CONTRIBUYENTE"_s, u"DIRECCION"_s};
// Positions here must match the receipt row appended below, value by value.
const QStringList ColumnasRecibos = {u"ESTATUS"_s,      u"UUID"_s,       u"SERIEPAG"_s, u"FOLIOPAG"_s,
                                     u"FECHA"_s,        u"FORMAPAGO"_s,  u"MONEDA"_s,   u"TOTALFAC"_s,
                                     u"ABONO"_s,        u"SALDOFAC"_s,   u"NPARCIALIDAD"_s, u"SERIEFAC"_s,
                                     u"FOLIOFAC"_s,     u"UUIDFACREF"_s, u"NOMBRE"_s,   u"CONTRIBUYENTE"_s,
                                     u"DIRECCION"_s};

// Stored texts may carry trailing blanks.
QVariant Texto(const QVariant &valor)
{
    // A NULL becomes a null QString, not a null QVariant, so text columns print empty.
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

// A missing value stays missing and prints empty (PostgreSQL hands a NULL
// int as a typed null, which reads as 0).
QVariant Opcional(const QVariant &valor)
{
    return valor.isNull() ? QVariant() : valor;
}

// The value is read as an exact Decimal at the given scale and kept in the QVariant as that type.
QVariant Dinero(const Consulta &q, int columna, int escala)
{
    return QVariant::fromValue(ModEstandar::LeerImporte(q.Valor(columna), escala));
}

// An ORDER BY key; NULL first on both engines (SQLite puts it first,
// PostgreSQL last unless told).
QString Orden(const QStringList &claves)
{
    // Example: {A, B} gives " ORDER BY A NULLS FIRST, B NULLS FIRST".
    QStringList partes;
    for (const QString &c : claves)
        partes << c + u" NULLS FIRST"_s;
    return u" ORDER BY "_s + partes.join(u", "_s);
}

} // namespace

InformeCobranza InformeDeCobranza(const CriteriosCobranza &c)
{
    if (!c.antes33)
        return InformeCobranza::Pagos;
    return c.cliente || c.porFecha ? InformeCobranza::Cobranza : InformeCobranza::Todos;
}

bool FilasCobranza(const CriteriosCobranza &c, FilasInforme &filas, ErrorBD &error)
{
    // Both outputs are reset first, so a failure returns no rows left from an earlier call.
    error = {};
    filas = {};
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    // What a row without a payment is dated with, once for the whole run.
    const QDateTime ahora = dialecto.HoraServidor(db);
    // F is the invoice table in the antes33 statement and PF the receipt table in the other; the
    // customer columns and the conditions are written on this alias.
    const QString alias = c.antes33 ? u"F"_s : u"PF"_s;

    // One customer: its own name and street, through a join on the bound
    // key (CLIENTE is text holding the ID).
    QVariantList valores;
    // The three values fill NOMBRE, CONTRIBUYENTE and DIRECCION. Without a customer, CONTRIBUYENTE
    // is NULL. With one, the customer's CONTRIBUYENTE fills both the name and the taxpayer column.
    QString cliente = u", "_s + alias + u".NOMBRE, CAST(NULL AS VARCHAR(200)), "_s + alias + u".DIRECCION"_s;
    QString joinCliente;
    if (c.cliente) {
        cliente = u", C.CONTRIBUYENTE, C.CONTRIBUYENTE, C.DIRECCION"_s;
        joinCliente = u" INNER JOIN CLIENTES C ON C.ID = ?"_s;
        // The join's marker comes before the WHERE, so its value must be bound before the
        // condition values appended below.
        valores << *c.cliente;
    }
    CondicionesSql w;
    // Cancelled rows are always left out; a NULL CANCELADA counts as not cancelled.
    w.Agregar(u"COALESCE("_s + alias + u".CANCELADA, 0) = 0"_s);
    if (c.cliente)
        w.Agregar(alias + u".CLIENTE = ?"_s, {QString::number(*c.cliente)});
    if (c.porFecha)
        w.Dias(c.antes33 ? u"F.FECHA"_s : u"RP.FECHAPAGO"_s, c.desde, c.hasta);
    valores << w.Valores();

    if (c.antes33) {
        // The LEFT JOINs keep invoices with no payment, whose payment columns come back NULL. The
        // series is compared trimmed on both sides. A detail without a document branch matches an
        // invoice of any branch.
        Consulta q(u"SELECT P.STATUS, P.FOLIOPAG, P.FECHA, P.FORMAPAGO, P.MONEDA, DP.TOTAL, F.SERIE, F.FOLIO, "
                   u"F.TOTAL, F.SALDO"_s +
                   cliente +
                   u" FROM FACTURAS F LEFT JOIN DETPAGOS DP ON DP.FOLIODOC = F.FOLIO "
                   u"AND RTRIM(DP.SERIE) = RTRIM(F.SERIE) AND (DP.SUCURSALDOC IS NULL OR DP.SUCURSALDOC = F.SUCURSAL) "
                   u"LEFT JOIN PAGOS P ON P.FOLIOPAG = DP.FOLIOPAG"_s +
                   joinCliente + w.Texto() +
                   Orden({u"F.FECHA"_s, dialecto.OrdenTexto(u"F.SERIE"_s), u"F.FOLIO"_s, u"F.SUCURSAL"_s,
                          u"P.FOLIOPAG"_s}));
        if (!CorrerReporte(q, valores, error))
            return false;
        filas.columnas = ColumnasAntes33;
        while (q.Siguiente()) {
            // A NULL payment folio marks an invoice with no payment. Such a row is dated with the
            // server time read once above.
            const bool hayPago = !q.Valor(1).isNull();
            // Status C gives PagoCancelado; any other status, NULL included, gives an empty
            // string.
            filas.filas.append({q.Valor(0).toString().trimmed() == u"C"_s ? PagoCancelado : QString(),
                                Opcional(q.Valor(1)), hayPago ? ModEstandar::LeerFecha(q.Valor(2)) : ahora, Texto(q.Valor(3)),
                                Texto(q.Valor(4)), Dinero(q, 5, EscalaDinero), q.Valor(6).toString().trimmed(),
                                q.Valor(7), Dinero(q, 8, EscalaDinero), Dinero(q, 9, EscalaDinero),
                                Texto(q.Valor(10)), Opcional(q.Valor(11)), Texto(q.Valor(12))});
        }
        return true;
    }

    // The INNER JOIN to DATOSELECTRONICA drops receipts without that row. The invoice total comes
    // from a subquery that takes the lowest branch when several branches share a series and folio.
    Consulta q(u"SELECT PF.CANCELADA, DE.UUID, RP.SERIE, RP.FOLIO, RP.FECHAPAGO, RP.FORMADEPAGOP, RP.MONEDAP, "
               u"(SELECT FA.TOTAL FROM FACTURAS FA WHERE FA.SERIE = PR.SERIEF AND FA.FOLIO = PR.FOLIOF "
               u"ORDER BY FA.SUCURSAL LIMIT 1), PR.IMPSALDOANT, PR.IMPPAGADO, PR.IMPSALDOINSOLUTO, PR.NUMPARCIALIDAD, "
               u"PR.SERIEF, PR.FOLIOF, PR.IDDOCUMENTO"_s +
               cliente +
               u" FROM PAGOS_FAC PF LEFT JOIN RECEPCION_PAGOS RP ON RP.FOLIO = PF.FOLIO AND RP.SERIE = PF.SERIE "
               u"INNER JOIN DATOSELECTRONICA DE ON DE.FOLIO = PF.FOLIO AND DE.SERIE = PF.SERIE "
               // Each settled document under its own payment; by the
               // receipt alone where the payment's number is missing.
               u"LEFT JOIN PAGOS_DETDR PR ON PR.FOLIO = RP.FOLIO AND PR.SERIE = RP.SERIE "
               u"AND (PR.CONTROL_RP = RP.CONTROL_RP OR PR.CONTROL_RP IS NULL OR RP.CONTROL_RP IS NULL)"_s +
               joinCliente + w.Texto() +
               Orden({u"RP.FECHAPAGO"_s, dialecto.OrdenTexto(u"PF.SERIE"_s), u"PF.FOLIO"_s, u"RP.PARTIDA"_s,
                      dialecto.OrdenTexto(u"PR.SERIEF"_s), u"PR.FOLIOF"_s, u"PR.PARTIDA"_s}));
    if (!CorrerReporte(q, valores, error))
        return false;
    filas.columnas = ColumnasRecibos;
    while (q.Siguiente()) {
        // The invoice's total, else the balance before the payment, else 0.
        const QVariant total = !q.Valor(7).isNull() ? Dinero(q, 7, EscalaDinero) : Dinero(q, 8, EscalaPagos);
        // CANCELADA 1 gives ReciboCancelado, anything else G. A missing instalment number or
        // invoice folio prints as 1.
        filas.filas.append({q.Valor(0).toInt() == 1 ? ReciboCancelado : u"G"_s, Texto(q.Valor(1)),
                            Texto(q.Valor(2)), Opcional(q.Valor(3)),
                            q.Valor(4).isNull() ? ahora : ModEstandar::LeerFecha(q.Valor(4)), Texto(q.Valor(5)),
                            Texto(q.Valor(6)), total, Dinero(q, 9, EscalaPagos), Dinero(q, 10, EscalaPagos),
                            q.Valor(11).isNull() ? QVariant(1) : q.Valor(11), Texto(q.Valor(12)),
                            q.Valor(13).isNull() ? QVariant(1) : q.Valor(13), Texto(q.Valor(14)), Texto(q.Valor(15)),
                            Opcional(q.Valor(16)), Texto(q.Valor(17))});
    }
    return true;
}

} // namespace ModReportes
