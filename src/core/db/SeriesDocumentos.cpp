/*
 * Maps electronic document kinds to their tables and to the SUCURSALES columns that declare each
 * kind's series and output folder, and resolves a series to its kind or folder. Each lookup builds
 * one SELECT over every branch from a list of column pairs, then scans the rows with
 * UltimaSucursal, which reports the matching pair's position and the folder of the last matching
 * branch. TipoDeSerie relies on its pair list following the order of Clases(), so a position picks
 * the kind. Function-local statics hold each fixed pair list and its SQL text, built on first use.
 */
#include "SeriesDocumentos.h"

#include "Consulta.h"
#include "core/base/ModEstandarTexto.h"

#include <QFileInfo>
#include <QList>

using namespace Qt::StringLiterals;

namespace SeriesDocumentos {

const std::array<Clase, 5> &Clases()
{
    // Order matters: TipoDeSerie turns a matched pair's position into an index of this array.
    static constexpr std::array<Clase, 5> clases = {{
        {"FACTURAS", "DETFAC", "SERIEFACTURA", "RUTAFACT"},
        {"NOTASCRED", "DETNCRED", "SERIENOTACREDITO", "RUTANCR"},
        {"NOTASCARGO", "DETNCARGO", "SERIENOTACARGO", "RUTANCA"},
        {"NOTASDESC", "DETNDESC", "SERIENOTADESCUENTO", "RUTANDC"},
        {"PAGOS_FAC", "DETPAGOS_FAC", "SERIEPAGO", "RUTAPAG"},
    }};
    return clases;
}

const Clase *ClaseDeTabla(const QString &tabla)
{
    for (const Clase &c : Clases())
        if (tabla.compare(QLatin1String(c.tabla), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

struct Columnas {
    const char *serie;
    const char *carpeta;
};

// Reads every branch (in SUCURSAL order) and keeps, of the last one whose
// columns hold the series, the first column pair that does: its position
// in the list (-1 when none) and its folder.
QString Lectura(const QList<Columnas> &pares)
{
    // Columns come out as SUCURSAL, then each pair's series and folder, so pair i sits at columns
    // 1 + 2i and 2 + 2i.
    QString columnas = u"SUCURSAL"_s;
    for (const Columnas &c : pares)
        columnas += u", "_s + QLatin1String(c.serie) + u", "_s + QLatin1String(c.carpeta);
    return u"SELECT "_s + columnas + u" FROM SUCURSALES ORDER BY SUCURSAL"_s;
}

// sql: Lectura(pares), which the callers of every save keep written.
bool UltimaSucursal(const QList<Columnas> &pares, const QString &sql, const QString &serie, qsizetype &indice,
                    QString &carpeta, ErrorBD &error)
{
    Consulta q(sql);
    q.Reutilizable();
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    indice = -1;
    carpeta.clear();
    // A branch leaves the kinds it does not issue blank: no series is blank.
    const QString buscada = ModEstandar::SinBlancosAlrededor(serie);
    if (buscada.isEmpty())
        return true;
    // Every row is scanned, and each later match overwrites the earlier one, so the last branch in
    // SUCURSAL order wins; within a row, the first matching pair does. For pair 1, the series is
    // read from column 3 and the folder from column 4.
    while (q.Siguiente()) {
        for (qsizetype i = 0; i < pares.size(); ++i) {
            const QVariant v = q.Valor(int(1 + 2 * i));
            if (v.isNull() || ModEstandar::SinBlancosAlrededor(v.toString()) != buscada)
                continue;
            indice = i;
            carpeta = q.Valor(int(2 + 2 * i)).toString();
            break;
        }
    }
    return true;
}

QList<Columnas> DeClases()
{
    QList<Columnas> pares;
    for (const Clase &c : Clases())
        pares.append(Columnas{c.columnaSerie, c.columnaCarpeta});
    return pares;
}

} // namespace

bool TipoDeSerie(const QString &serie, TipoSerie &tipo, ErrorBD &error)
{
    static const QList<Columnas> pares = DeClases();
    static const QString sql = Lectura(pares);
    qsizetype i = -1;
    QString carpeta;
    if (!UltimaSucursal(pares, sql, serie, i, carpeta, error))
        return false;
    // Reset first, so that an unmatched series leaves encontrada false and every text empty.
    tipo = {};
    if (i >= 0) {
        const Clase &c = Clases()[size_t(i)];
        tipo = {QLatin1String(c.tabla), QLatin1String(c.tablaLineas), carpeta, true};
    }
    return true;
}

bool CarpetaDeSerie(const Clase &clase, const QString &serie, QString &carpeta, ErrorBD &error)
{
    const QList<Columnas> par{{clase.columnaSerie, clase.columnaCarpeta}};
    qsizetype i = -1;
    return UltimaSucursal(par, Lectura(par), serie, i, carpeta, error);
}

bool CarpetaDeSerie(ListaCarpetas lista, const QString &serie, QString &carpeta, ErrorBD &error)
{
    static const QList<Columnas> documentos = {
        {"SERIEFACTURA", "RUTAFACT"},      {"SERIENOTACREDITO", "RUTANCR"}, {"SERIENOTACARGO", "RUTANCA"},
        {"SERIENOTADESCUENTO", "RUTANDC"}, {"SERIETRASLADO", "RUTATRAS"},   {"SERIECOTIZACIONES", "RUTACOT"},
    };
    // The payment pair goes last, so in each row the document columns are compared before it.
    static const QList<Columnas> recibos = documentos + QList<Columnas>{{"SERIEPAGO", "RUTAPAG"}};
    static const QString sqlDocumentos = Lectura(documentos);
    static const QString sqlRecibos = Lectura(recibos);
    const bool deRecibos = lista == ListaCarpetas::Recibos;
    qsizetype i = -1;
    return UltimaSucursal(deRecibos ? recibos : documentos, deRecibos ? sqlRecibos : sqlDocumentos, serie, i,
                          carpeta, error);
}

bool CarpetaUtilizable(const QString &carpeta)
{
    // Whitespace-only counts as not given; a relative path is rejected even when such a folder
    // exists under the current one.
    return !carpeta.trimmed().isEmpty() && QFileInfo(carpeta).isAbsolute() && QFileInfo(carpeta).isDir();
}

bool NombreDentroDeCarpeta(const QString &nombre)
{
    // Any "..", even inside a name such as "a..b", is refused.
    return !nombre.contains(u'/') && !nombre.contains(u'\\') && !nombre.contains(u".."_s);
}

QString MensajeSinCarpeta(const QString &serie)
{
    return u"No existe la carpeta de salida de la serie "_s + serie;
}

} // namespace SeriesDocumentos
