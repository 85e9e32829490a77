/*
 * Builds the article prefix search for whichever engine the main connection uses. Columna picks
 * the indexed expression, Filtro and Orden wrap it, and Valores binds the typed text upper-cased.
 */
#include "IndiceArticulos.h"

#include "BusquedaLike.h"
#include "Conexion.h"
#include "Dialecto.h"

using namespace Qt::StringLiterals;

namespace IndiceArticulos {

namespace {

Motor MotorPrincipal()
{
    return Dialecto::De(ModEstandar::ConexionPrincipal()).motor();
}

} // namespace

QString Columna(const QString &columna)
{
    // Only an exact "DESCRIPCION" searches the description. Any other name, "descripcion" in lower
    // case included, falls back to the code.
    const QString campo = columna == u"DESCRIPCION" ? u"A.DESCRIPCION"_s : u"A.ARTICULO"_s;
    if (MotorPrincipal() == Motor::SQLite)
        return campo;
    return u"UPPER(CAST("_s + campo + u" AS TEXT)) COLLATE \"C\""_s;
}

QString Filtro(const QString &columna)
{
    return BusquedaLike::CondicionPrefijo(Columna(columna));
}

QVariantList Valores(const QString &texto)
{
    return BusquedaLike::ValoresPrefijo(texto.toUpper(), MotorPrincipal());
}

QString Orden(const QString &columna)
{
    return u"ORDER BY "_s + Columna(columna) + u", A.ID"_s;
}

} // namespace IndiceArticulos
