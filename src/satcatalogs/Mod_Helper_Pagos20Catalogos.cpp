/*
 * Looks up a value in one of the SAT catalogs, picked by its index in Catalogos, and returns the
 * row's key. TraerClaveCatalogo builds the statement from the catalog's key and description
 * columns, binding the value once per compared column. ExisteEnCatalogo only tests that result for
 * emptiness.
 */
#include "Mod_Helper_Pagos20Catalogos.h"

#include "core/base/ModEstandarTexto.h"
#include "core/db/Consulta.h"

using namespace Qt::StringLiterals;

namespace Mod_Helper_Pagos20 {

namespace {

struct Catalogo {
    QString tabla;
    QString clave;
    QString descripcion; // empty: only the key is compared
};

const QList<Catalogo> &Catalogos()
{
    static const QList<Catalogo> catalogos = {
        {u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO"_s, u"DESCRIPCION"_s},
        {u"CAT_METODOPAGO"_s, u"C_METODOPAGO"_s, u"DESCRIPCION"_s},
        {u"CAT_MONEDA"_s, u"C_MONEDA"_s, u"DESCRIPCION"_s},
        {u"CAT_CLAVEPRODSERV"_s, u"C_CLAVEPRODSERV"_s, u"DESCRIPCION"_s},
        {u"CAT_CLAVEUNIDAD"_s, u"C_CLAVEUNIDAD"_s, u"NOMBRE"_s},
        {u"CAT_TIPODECOMPROBANTE"_s, u"C_TIPODECOMPROBANTE"_s, u"DESCRIPCION"_s},
        {u"CAT_USOCFDI"_s, u"C_USOCFDI"_s, u"DESCRIPCION"_s},
        {u"CAT_TIPORELACION"_s, u"C_TIPORELACION"_s, u"DESCRIPCION"_s},
        {u"CAT_PAIS"_s, u"C_PAIS"_s, u"DESCRIPCION"_s},
        {u"CAT_CODIGOPOSTAL"_s, u"C_CODIGOPOSTAL"_s, {}},
        {u"CAT_REGIMENFISCAL"_s, u"C_REGIMENFISCAL"_s, u"DESCRIPCION"_s},
        {u"CAT_OBJETOIMP"_s, u"C_OBJETOIMP"_s, u"DESCRIPCION"_s},
        {u"CAT_PERIODICIDAD"_s, u"C_PERIODICIDAD"_s, u"DESCRIPCION"_s},
        {u"CAT_MESES"_s, u"C_MESES"_s, u"DESCRIPCION"_s},
        {u"CAT_EXPORTACION"_s, u"C_EXPORTACION"_s, u"DESCRIPCION"_s},
    };
    return catalogos;
}

} // namespace

QString TraerClaveCatalogo(const QString &valor, int catalogo, ErrorBD *error)
{
    Anotar(error, {});
    // An index outside the list's 15 entries returns the empty text without touching the database,
    // after the error was cleared.
    if (catalogo < 0 || catalogo >= Catalogos().size())
        return {};
    const Catalogo &c = Catalogos().at(catalogo);
    // COALESCE returns a null key as the empty text, and the ORDER BY puts such rows last, so one
    // is chosen only when no keyed row matches.
    const QString clave = u"COALESCE("_s + c.clave + u", '')"_s;
    QString sql = u"SELECT "_s + clave + u" AS CLAVE FROM "_s + c.tabla + u" WHERE "_s + c.clave + u" = ?"_s;
    if (!c.descripcion.isEmpty())
        sql += u" OR  "_s + c.descripcion + u" = ?"_s;
    // Neither engine keeps an order of its own: the same row must win on both.
    sql += u" ORDER BY CASE WHEN "_s + clave + u" = '' THEN 1 ELSE 0 END, "_s + c.clave + u" LIMIT 1"_s;

    // The catalogs were always compared the way SQL Server compares text, where
    // trailing blanks do not count; here they would.
    const QString buscado = ModEstandar::SinBlancosFinales(valor);
    Consulta q(sql);
    q << buscado;
    // The placeholder count follows the same test as the OR clause, so a key-only catalog such as
    // CAT_CODIGOPOSTAL binds one value.
    if (!c.descripcion.isEmpty())
        q << buscado;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return {};
    }
    return q.Siguiente() ? q.Valor(0).toString() : QString();
}

bool ExisteEnCatalogo(const QString &valor, int catalogo, ErrorBD *error)
{
    // A matching row whose key is null yields the empty text too, so it counts as absent.
    return !TraerClaveCatalogo(valor, catalogo, error).isEmpty();
}

} // namespace Mod_Helper_Pagos20
