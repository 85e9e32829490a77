#include "ImportacionPrueba.h"

#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "HojasPrueba.h"

#include "core/db/Importes.h"
#include "core/db/PasosEsquema.h"

using namespace Qt::StringLiterals;

bool EscribirLibro(const QString &ruta, const QString &hoja, const QList<QVariantMap> &filas,
                   const QStringList &encabezados)
{
    QList<QVariantList> renglones;
    for (const QVariantMap &fila : filas) {
        QVariantList celdas;
        for (const QString &encabezado : encabezados)
            celdas << fila.value(encabezado.trimmed().toUpper());
        renglones << celdas;
    }
    const QList<HojaPrueba> hojas = {Hoja(hoja, encabezados, renglones)};
    return ruta.endsWith(u".xls"_s) ? EscribirXls(ruta, hojas) : EscribirXlsx(ruta, hojas);
}

bool EscribirLibro(const QString &ruta, ModImportacion::Catalogo catalogo, const QList<QVariantMap> &filas)
{
    return EscribirLibro(ruta, ModImportacion::Hoja(catalogo), filas, ModImportacion::Encabezados(catalogo));
}

bool EsquemaImportacion()
{
    if (!PrepararArticulos())
        return false;
    ModEstandar::CrearIndicesArticulos();
    return true;
}

QString Columna(const QString &tabla, const QString &columna, qint32 id)
{
    const QVariant v = Valor(u"SELECT "_s + columna + u" FROM "_s + tabla + u" WHERE ID = ?"_s, {id});
    if (v.isNull())
        return u"<nulo>"_s;
    static const QStringList importes = {u"PRECIO"_s,  u"PGRAVADO"_s, u"PDESCUENTO"_s,      u"PRECIO2"_s,
                                         u"PRECIO3"_s, u"PRECIO4"_s,  u"PRECIO5"_s,         u"PRECIO6"_s,
                                         u"COSTOULTIMO"_s, u"COSTOPROMEDIO"_s, u"COSTOACUMULADO"_s,
                                         u"LIMITEDECREDITO"_s};
    if (importes.contains(columna))
        return ModEstandar::LeerImporte(v, 4).Normalizado().Texto();
    return v.toString();
}

QString ColumnasDistintas(const QString &tabla, qint32 id, const QVariantMap &esperadas)
{
    QStringList distintas;
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it) {
        const QString leida = Columna(tabla, it.key(), id);
        if (leida != it.value().toString())
            distintas << it.key() + u": "_s + leida + u" <> "_s + it.value().toString();
    }
    return distintas.join(u"; "_s);
}
