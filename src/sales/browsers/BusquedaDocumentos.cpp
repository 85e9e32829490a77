#include "BusquedaDocumentos.h"

#include "core/base/Formato.h"
#include "core/db/ClasesDocumento.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
#include "core/db/SeriesDocumentos.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace BusquedaDocumentos {

namespace {

// A NULL CANCELADA counts as cancelled, as it always showed; a blank UUID
// is none, as the old server's comparison ignored trailing blanks, and so
// are blanks around the cancellation code: the opening pass queries such a
// document as in process, and the list says so too.
QString Cabeza(const QString &tabla)
{
    return u"SELECT F.SERIE, F.FOLIO, D.UUID, F.FECHA, F.NOMBRE, "
           u"CASE WHEN COALESCE(F.CANCELADA, 1) = 0 THEN "
           u"CASE WHEN COALESCE(TRIM(D.UUID), '') <> '' THEN "
           u"CASE WHEN COALESCE(TRIM(D.CODIGOCANCELACION), '') IN ('211', '214') THEN '"_s +
           EnProcesoDeCancelacion + u"' ELSE '"_s + Timbrada + u"' END ELSE '"_s + SinTimbrar +
           u"' END ELSE '"_s + Cancelada + u"' END AS STATUS, F.CORREO FROM "_s + tabla +
           u" F LEFT JOIN DATOSELECTRONICA D ON F.SERIE = D.SERIE AND F.FOLIO = D.FOLIO"_s;
}
// Folio first, as the list always came; series and branch make it one order
// on both engines.
const QString Orden = u" ORDER BY F.FOLIO, F.SERIE, F.SUCURSAL"_s;

QString SinBlancosAlFinal(const QString &texto)
{
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1).isSpace())
        --fin;
    return texto.left(fin);
}

struct Condiciones {
    QStringList partes;
    QVariantList valores;

    void Agregar(const QString &parte, const QVariantList &v)
    {
        partes << parte;
        valores << v;
    }
    void Fechas(const Criterios &c)
    {
        // The whole last day: up to the first moment of the next. Bare
        // dates, so that SQLite's text compares the same whether a save
        // wrote the time after a "T" or a blank.
        Agregar(u"F.FECHA >= ? AND F.FECHA < ?"_s, {c.desde, c.hasta.addDays(1)});
    }
};

// A date and time as the list shows it: PostgreSQL gives a timestamp,
// SQLite the ISO text the saves bound.
} // namespace

bool TablaConocida(const QString &tabla)
{
    for (const char *t : {"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC", "PAGOS_FAC"})
        if (tabla == QLatin1String(t))
            return true;
    return false;
}

Busqueda BuscarDocumentos(const QString &tabla, const Criterios &c)
{
    Busqueda b;
    // The table is part of the statement's text: only a known one.
    if (!TablaConocida(tabla))
        return b;
    Condiciones w;
    bool hay = false;
    if (c.hayCliente) {
        // A name that selects no entry has no customer to search by.
        if (c.idCliente) {
            if (c.porFecha)
                w.Fechas(c);
            const QString serie = c.serie.trimmed();
            if (!serie.isEmpty())
                w.Agregar(u"F.SERIE = ?"_s, {serie});
            // CLIENTE is a text column that holds the customer's ID.
            w.Agregar(u"F.CLIENTE = ?"_s, {QString::number(*c.idCliente)});
            hay = true;
        }
    } else {
        const std::optional<qint64> folio = ModCaja::FolioBuscado(c);
        if (folio) {
            if (c.porFecha)
                w.Fechas(c);
            if (*folio > 0)
                w.Agregar(u"F.FOLIO = ?"_s, {*folio});
            // Typed, not trimmed: only trailing blanks never counted.
            if (!c.serie.isEmpty())
                w.Agregar(u"F.SERIE = ?"_s, {SinBlancosAlFinal(c.serie)});
            hay = !w.partes.isEmpty();
            if (!hay)
                b.mensajes << MensajeSinCriterio;
        }
    }
    if (!hay) {
        b.mensajes << MensajeSeleccione;
        return b;
    }
    b.sql = Cabeza(tabla) + u" WHERE "_s + w.partes.join(u" AND "_s) + Orden;
    b.valores = w.valores;
    return b;
}

bool LeerDocumentos(const Busqueda &busqueda, QList<Renglon> &renglones, ErrorBD &error)
{
    error = {};
    renglones.clear();
    Consulta q(busqueda.sql);
    for (const QVariant &v : busqueda.valores)
        q << v;
    if (!q.Ejecutar())
        return q.Fallo(&error);
    const auto texto = [&q](int columna) {
        const QVariant v = q.Valor(columna);
        return v.isNull() ? QString() : v.toString();
    };
    while (q.Siguiente())
        renglones.append({texto(0), texto(1), texto(2), ModEstandar::TextoFechaLista(q.Valor(3)), texto(4),
                          texto(5), texto(6)});
    return true;
}

bool Series(const QString &columna, QStringList &series, ErrorBD &error)
{
    error = {};
    series.clear();
    QString sql;
    for (const char *c : {"SERIEFACTURA", "SERIENOTACREDITO", "SERIEPAGO"})
        if (columna == QLatin1String(c))
            sql = u"SELECT %1 FROM SUCURSALES WHERE %1 IS NOT NULL ORDER BY %1, SUCURSAL"_s.arg(columna);
    if (sql.isEmpty()) {
        error = ErrorBD::Rechazo(u"Columna de series desconocida: "_s + columna);
        return false;
    }
    Consulta q(sql);
    if (!q.Ejecutar())
        return q.Fallo(&error);
    while (q.Siguiente()) {
        const QString serie = q.Valor(0).toString().trimmed();
        if (!serie.isEmpty() && !series.contains(serie))
            series << serie;
    }
    return true;
}

bool TablaDeSerie(const QString &serie, QString &actual, ErrorBD &error, SeriesQueNombran cuales)
{
    error = {};
    const QString buscada = serie.trimmed();
    if (buscada.isEmpty())
        return true;
    // In the order compared: a later equal column replaces an earlier one.
    static const QStringList todas = {u"PAGOS_FAC"_s, u"FACTURAS"_s, u"NOTASCRED"_s, u"NOTASCARGO"_s,
                                      u"NOTASDESC"_s};
    const QStringList tablas = todas.mid(cuales == SeriesQueNombran::ConRecibos ? 0 : 1);
    QStringList columnas;
    for (const QString &tabla : tablas)
        columnas << QLatin1String(SeriesDocumentos::ClaseDeTabla(tabla)->columnaSerie);
    Consulta q(u"SELECT "_s + columnas.join(u", "_s) + u" FROM SUCURSALES ORDER BY SUCURSAL"_s);
    if (!q.Ejecutar())
        return q.Fallo(&error);
    while (q.Siguiente())
        for (int c = 0; c < tablas.size(); ++c) {
            // Compared here, not by the database, whose comparison ignores
            // letter case.
            const QVariant v = q.Valor(c);
            if (!v.isNull() && v.toString() == buscada)
                actual = tablas.at(c);
        }
    return true;
}

QString TipoDeTabla(const QString &tabla)
{
    const ClasesDocumento::Clase *c = ClasesDocumento::DeTabla(tabla);
    return c ? QLatin1String(c->tipo) : u"FACTURA"_s;
}

bool SeCancela(const QString &tabla)
{
    const ClasesDocumento::Clase *c = ClasesDocumento::DeTabla(tabla);
    return !c || !c->soloAnteriores;
}

QString MensajeSinCancelacion(const QString &tabla, const QString &serie, qint32 folio)
{
    const ClasesDocumento::Clase *c = ClasesDocumento::DeTabla(tabla);
    return u"El Documento con Serie "_s + serie + u" y Folio "_s + QString::number(folio) + u" es una "_s +
           (c ? QString::fromUtf8(c->nombre) : tabla) + u" y no puede ser Cancelado desde este módulo."_s;
}

} // namespace BusquedaDocumentos
