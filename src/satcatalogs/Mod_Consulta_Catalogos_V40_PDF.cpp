/*
 * Turns a catalog value into "key - description" text for the printed CFDI 4.0 documents. Buscar
 * maps a table name, in any letter case, to its key and description columns. CamposCatalogo lists
 * those columns as named fields, and TraerClaveDescripcion builds a one-row statement from them,
 * filtering on the field asked for.
 */
#include "Mod_Consulta_Catalogos_V40_PDF.h"

#include "core/db/Consulta.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Mod_Consulta_Catalogos_V40_PDF {

namespace {

struct Catalogo {
    QString tabla;
    QString clave;
    QString descripcion;
};

const Catalogo *Buscar(const QString &tabla)
{
    static const QList<Catalogo> catalogos = {
        {u"CAT_CLAVEPRODSERV"_s, u"C_CLAVEPRODSERV"_s, u"DESCRIPCION"_s},
        {u"CAT_CLAVEUNIDAD"_s, u"C_CLAVEUNIDAD"_s, u"NOMBRE"_s},
        {u"CAT_OBJETOIMP"_s, u"C_OBJETOIMP"_s, u"DESCRIPCION"_s},
        {u"CAT_REGIMENFISCAL"_s, u"C_REGIMENFISCAL"_s, u"DESCRIPCION"_s},
        {u"CAT_USOCFDI"_s, u"C_USOCFDI"_s, u"DESCRIPCION"_s},
        {u"CAT_MONEDA"_s, u"C_MONEDA"_s, u"DESCRIPCION"_s},
        {u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO"_s, u"DESCRIPCION"_s},
        {u"CAT_METODOPAGO"_s, u"C_METODOPAGO"_s, u"DESCRIPCION"_s},
        {u"CAT_TIPODECOMPROBANTE"_s, u"C_TIPODECOMPROBANTE"_s, u"DESCRIPCION"_s},
        {u"CAT_PERIODICIDAD"_s, u"C_PERIODICIDAD"_s, u"DESCRIPCION"_s},
        {u"CAT_MESES"_s, u"C_MESES"_s, u"DESCRIPCION"_s},
        {u"CAT_PAIS"_s, u"C_Pais"_s, u"DESCRIPCION"_s},
    };
    // The first entry whose name equals tabla, ignoring case, wins; the pointer refers into the
    // static list, so it stays valid after the call.
    for (const Catalogo &c : catalogos)
        if (c.tabla.compare(tabla, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace

QList<CampoCatalogo> CamposCatalogo(const QString &tabla)
{
    const Catalogo *c = Buscar(tabla);
    if (!c)
        return {};
    QList<CampoCatalogo> campos = {{c->clave, u"Clave"_s}, {c->descripcion, u"Descripcion"_s}};
    if (c->tabla == u"CAT_USOCFDI")
        campos.append({u"C_RegimenFiscalReceptor"_s, u"RegimenFiscalReceptor"_s});
    return campos;
}

QString TraerClaveDescripcion(const QString &tabla, const QString &campo, const QString &valor,
                              ErrorBD *error)
{
    Anotar(error, {});
    const Catalogo *catalogo = Buscar(tabla);
    if (!catalogo)
        return {};
    // Passing the list's own table name keeps CamposCatalogo's case-sensitive CAT_USOCFDI test
    // working for any spelling of tabla.
    const QList<CampoCatalogo> campos = CamposCatalogo(catalogo->tabla);
    // Without a condition any row of the catalog would be printed.
    const auto buscado = std::find_if(campos.cbegin(), campos.cend(), [&](const CampoCatalogo &c) {
        // campo is matched against the field names, not the columns, so "clave" selects
        // C_CLAVEPRODSERV on CAT_CLAVEPRODSERV; the third field is never a filter.
        return c.campo.compare(campo, Qt::CaseInsensitive) == 0 && c.campo != u"RegimenFiscalReceptor";
    });
    if (buscado == campos.cend())
        return {};

    QStringList columnas;
    for (const CampoCatalogo &c : campos)
        columnas << c.columna + u" AS "_s + c.campo;
    const QString &clave = catalogo->clave;
    const QString &descripcion = catalogo->descripcion;
    // Neither engine keeps an order of its own: the same row must win on both.
    const QString sql = u"SELECT "_s + columnas.join(u", "_s) + u" FROM "_s + catalogo->tabla + u" WHERE "_s +
                        buscado->columna + u" = ? ORDER BY "_s + clave + u" IS NULL, "_s + clave + u", "_s +
                        descripcion + u" IS NULL, "_s + descripcion + u" LIMIT 1"_s;
    Consulta q(sql);
    q << valor.trimmed();
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return {};
    }
    if (!q.Siguiente())
        return {};
    return q.Valor(0).toString() + u" - "_s + q.Valor(1).toString();
}

} // namespace Mod_Consulta_Catalogos_V40_PDF
