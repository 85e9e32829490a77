/*
 * Builds the cash cut rows from customer payments and counter tickets within the chosen days and
 * the optional branch. Pagos adds a row per payment detail line. Tickets splits each ticket that
 * has detail lines into shares through PartesTicket. Both append through Fila into one list, which
 * FilasCorteCaja then stably sorts by cashier, form, kind, series and folio. A failure in either
 * read clears every row.
 */
#include "CorteCaja.h"

#include "CondicionesSql.h"

#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModReportes {

namespace {

constexpr int EscalaDinero = 4;

// The order matches PagosTicket::pagos, read from PAGO1 to PAGO4.
const QString FormasTicket[] = {Efectivo, Tarjeta, Vales, Otros};

QString Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

Decimal Dinero(const Consulta &q, int columna)
{
    return ModEstandar::LeerImporte(q.Valor(columna), EscalaDinero);
}

QVariant Opcional(const QVariant &valor)
{
    return valor.isNull() ? QVariant() : valor;
}

// The branch and the days, on the part's own alias.
CondicionesSql Condiciones(const CriteriosCorteCaja &c, const QString &alias)
{
    CondicionesSql w;
    // The days always apply; the branch applies only when one is chosen, so the WHERE is never
    // empty.
    w.Dias(alias + u".FECHA"_s, c.desde, c.hasta);
    if (c.sucursal)
        w.Agregar(alias + u".SUCURSAL = ?"_s, {*c.sucursal});
    return w;
}

// Expects the statement's first seven columns to be folio, branch description, date, customer,
// customer name, who and when, as both statements select them. The last value is the DOCUMENTO
// key, for example TICKET|A|15.
QVariantList Fila(const QString &concepto, const Consulta &q, const QString &formaPago, const Decimal &importe,
                  const QString &status, const QString &serie, const QVariant &folioRef, const QVariant &serieRef)
{
    // The folio is kept as read: the sort compares it as a number, and the key uses its text.
    const QVariant folio = q.Valor(0);
    // The amount fills both Importe and Monto.
    const QVariant monto = QVariant::fromValue(importe);
    return {concepto,
            Texto(q.Valor(1)),
            folio,
            QVariant(ModEstandar::LeerFecha(q.Valor(2))),
            Opcional(q.Valor(3)),
            Texto(q.Valor(4)),
            formaPago,
            monto,
            Texto(q.Valor(5)),
            QVariant(ModEstandar::LeerFecha(q.Valor(6))),
            status,
            monto,
            serie,
            folioRef,
            serieRef,
            QString(concepto + u'|' + serie + u'|' + folio.toString())};
}

bool Pagos(const CriteriosCorteCaja &c, QList<QVariantList> &filas, ErrorBD &error)
{
    const CondicionesSql w = Condiciones(c, u"P"_s);
    // The INNER JOINs drop any payment without a detail line, a customer or a branch.
    Consulta q(u"SELECT P.FOLIOPAG, S.DESCRIPCION, P.FECHA, P.CLIENTE, C.CONTRIBUYENTE, P.QUIEN, P.CUANDO, "
               u"P.FORMAPAGO, P.STATUS, P.IMPORTE, P.CONCEPTO, DP.FOLIODOC, DP.SERIE "
               u"FROM PAGOS P "
               u"INNER JOIN DETPAGOS DP ON DP.FOLIOPAG = P.FOLIOPAG "
               u"INNER JOIN CLIENTES C ON C.ID = P.CLIENTE "
               u"INNER JOIN SUCURSALES S ON S.SUCURSAL = P.SUCURSAL"_s +
               w.Texto() + u" ORDER BY P.FOLIOPAG, DP.SERIE, DP.FOLIODOC"_s);
    if (!CorrerReporte(q, w.Valores(), error))
        return false;
    while (q.Siguiente()) {
        // Only status A counts. Any other status gets amount 0 and Cancelada.
        const bool activo = Texto(q.Valor(8)) == u"A"_s;
        filas << Fila(u"ABONO"_s, q, Texto(q.Valor(7)), activo ? Dinero(q, 9) : Decimal(),
                      activo ? u"Generada"_s : u"Cancelada"_s, Texto(q.Valor(10)), Opcional(q.Valor(11)),
                      Texto(q.Valor(12)));
    }
    return true;
}

bool Tickets(const CriteriosCorteCaja &c, QList<QVariantList> &filas, ErrorBD &error)
{
    const CondicionesSql w = Condiciones(c, u"T"_s);
    // The EXISTS clause is appended straight after the WHERE text. This relies on Condiciones
    // always adding the days piece.
    Consulta q(u"SELECT T.FOLIO, S.DESCRIPCION, T.FECHA, T.IDCLIENTE, C.CONTRIBUYENTE, T.QUIEN, T.CUANDO, "
               u"T.PAGO1, T.PAGO2, T.PAGO3, T.PAGO4, T.CAMBIO, T.IMPORTE, T.CANCELADA, T.SERIE, "
               u"T.FOLIOREFERENCIA, T.SERIEREFERENCIA "
               u"FROM TICKET T "
               u"INNER JOIN CLIENTES C ON C.ID = T.IDCLIENTE "
               u"INNER JOIN SUCURSALES S ON S.SUCURSAL = T.SUCURSAL"_s +
               w.Texto() +
               u" AND EXISTS (SELECT 1 FROM DETTICKET DT WHERE DT.FOLIO = T.FOLIO AND DT.SERIE = T.SERIE)"_s
               u" ORDER BY T.FOLIO, T.SERIE"_s);
    if (!CorrerReporte(q, w.Valores(), error))
        return false;
    while (q.Siguiente()) {
        PagosTicket t;
        for (int i = 0; i < 4; ++i)
            t.pagos[i] = Dinero(q, 7 + i);
        t.cambio = Dinero(q, 11);
        t.importe = Dinero(q, 12);
        // CANCELADA 0 is valid. A cancelled ticket keeps its shares' forms, each with amount 0.
        const bool valido = q.Valor(13).toInt() == 0;
        for (const ParteTicket &p : PartesTicket(t))
            filas << Fila(u"TICKET"_s, q, p.formaPago, valido ? p.importe : Decimal(),
                          valido ? u"Generada"_s : u"Cancelada"_s, Texto(q.Valor(14)), Opcional(q.Valor(15)),
                          Texto(q.Valor(16)));
    }
    return true;
}

} // namespace

QList<ParteTicket> PartesTicket(const PagosTicket &t)
{
    // Works on a copy, so the change comes off the cash only.
    std::array<Decimal, 4> partes = t.pagos;
    partes[0] -= t.cambio;
    Decimal suma;
    bool negativa = false;
    for (const Decimal &p : partes) {
        suma += p;
        negativa = negativa || p < Decimal();
    }
    QList<ParteTicket> r;
    // Example: cash 100, card 50, change 20, amount 130 gives shares of 80 and 50 that sum to 130,
    // so EFECTIVO 80 and Tarjeta de Credito 50. With amount 140 the sum misses, and one share of
    // 140 under EFECTIVO results.
    if (!negativa && suma == t.importe) {
        for (int i = 0; i < 4; ++i)
            if (partes[i] > Decimal())
                r.append({FormasTicket[i], partes[i]});
        // When no share is above 0, for example a ticket of all zeros, the code falls through to
        // the single share.
        if (!r.isEmpty())
            return r;
    }
    QString forma;
    // Looks at the stored amounts, not the change-reduced ones. If none is above 0, the form stays
    // empty.
    for (int i = 0; i < 4 && forma.isEmpty(); ++i)
        if (t.pagos[i] > Decimal())
            forma = FormasTicket[i];
    return {{forma, t.importe}};
}

bool FilasCorteCaja(const CriteriosCorteCaja &c, FilasInforme &filas, ErrorBD &error)
{
    error = {};
    filas = {};
    filas.columnas = ColumnasCorteCaja;
    // Payments are appended before tickets. Pagos and Tickets share the error and the row list, so
    // a failed read clears what the other added.
    if (!Pagos(c, filas.filas, error) || !Tickets(c, filas.filas, error)) {
        filas.filas.clear();
        return false;
    }
    // Cashier, form, kind, series, folio: each cashier and each form of
    // theirs one group, each document one run of lines.
    const int quien = ColumnasCorteCaja.indexOf(u"Quien"_s);
    const int forma = ColumnasCorteCaja.indexOf(u"FormaPago"_s);
    const int concepto = ColumnasCorteCaja.indexOf(u"Concepto"_s);
    const int serie = ColumnasCorteCaja.indexOf(u"Serie"_s);
    const int folio = ColumnasCorteCaja.indexOf(u"Folio"_s);
    // Text keys compare by code unit and are case-sensitive. The folio compares as a number, so 9
    // sorts before 10. Stability keeps a document's lines in the order they were read.
    std::stable_sort(filas.filas.begin(), filas.filas.end(), [=](const QVariantList &a, const QVariantList &b) {
        for (int i : {quien, forma, concepto, serie})
            if (const int d = a[i].toString().compare(b[i].toString()); d != 0)
                return d < 0;
        return a[folio].toLongLong() < b[folio].toLongLong();
    });
    return true;
}

} // namespace ModReportes
