/*
 * Checks a new warehouse's key and description against the rules and the ALMACENES rows, listing
 * every problem as an Aviso instead of stopping at the first. Primero runs each lookup and keeps
 * its first value. A false return only means a query failed, with the error noted; a refused
 * warehouse returns true with a non-empty list.
 */
#include "MValidaciones.h"

#include "core/db/Consulta.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace MValidaciones {

namespace {

// The first value of the statement's first row, when it has one; every row
// is read, so the statement does not stay half read.
bool Primero(Consulta &q, bool *hay, QVariant *valor, ErrorBD *error)
{
    *hay = false;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    // Later rows are read but ignored; since the description query is ordered by ALMACEN, the
    // owner reported is the lowest key.
    while (q.Siguiente()) {
        if (!*hay)
            *valor = q.Valor(0);
        *hay = true;
    }
    return true;
}

} // namespace

bool ValidarAlmacen(const QString &clave, const QString &descripcion, QList<Aviso> *avisos, ErrorBD *error)
{
    avisos->clear();
    const QString llave = clave.trimmed();
    const QString atencion = u"Atención"_s;

    Consulta porClave(u"SELECT ALMACEN FROM ALMACENES WHERE ALMACEN = ?"_s);
    porClave << llave;
    bool hay = false;
    QVariant duena;
    if (!Primero(porClave, &hay, &duena, error))
        return false;
    // The key checks form one else-if chain, so at most one key message is added, and an existing
    // key comes before the format rules. Examples: "12a" fails the digit rule, "123456" the length
    // rule, "007" the leading-zero rule.
    if (hay) {
        avisos->append({u"Ya existe el Almacen "_s + llave, Mensajes::Icono::Ninguno,
                        Mensajes::TituloAplicacion, Aviso::Clave, true});
    } else if (llave.isEmpty()) {
        avisos->append({u"La Clave del Almacén es Requerida"_s, Mensajes::Icono::Exclamacion, atencion,
                        Aviso::Clave, false});
    } else if (!std::all_of(llave.cbegin(), llave.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // A pasted key gets past the box's digit filter.
        avisos->append({u"La Clave del Almacén solo admite dígitos"_s, Mensajes::Icono::Exclamacion, atencion,
                        Aviso::Clave, true});
    } else if (llave.size() > 5) {
        avisos->append({u"La Clave del Almacén admite hasta 5 dígitos"_s, Mensajes::Icono::Exclamacion,
                        atencion, Aviso::Clave, true});
    } else if (llave.startsWith(u'0')) {
        avisos->append({u"La Clave del Almacén no debe comenzar con cero"_s, Mensajes::Icono::Exclamacion,
                        atencion, Aviso::Clave, true});
    }

    // A blank description adds its message and returns, so no lookup runs for it.
    if (descripcion.trimmed().isEmpty()) {
        avisos->append({u"La Descripcion del Almacen es Requerida"_s, Mensajes::Icono::Exclamacion, atencion,
                        Aviso::Descripcion, false});
        return true;
    }
    // Both sides are trimmed and upper-cased, so " bodega " matches a stored "BODEGA".
    Consulta porDescripcion(u"SELECT ALMACEN FROM ALMACENES WHERE UPPER(TRIM(DESCRIPCION)) = UPPER(?) ORDER BY ALMACEN"_s);
    porDescripcion << descripcion.trimmed();
    if (!Primero(porDescripcion, &hay, &duena, error))
        return false;
    if (hay)
        avisos->append({u"Ya existe la Descripción "_s + descripcion + u" Le Pertenece al Almacen "_s +
                            duena.toString() + u' ',
                        Mensajes::Icono::Ninguno, Mensajes::TituloAplicacion, Aviso::Descripcion, true});
    return true;
}

} // namespace MValidaciones
