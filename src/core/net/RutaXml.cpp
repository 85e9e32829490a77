/*
 * Walks an element path over a DOM tree one exact qualified name at a time, and loads text into a
 * document with namespace processing off, so prefixes stay part of node names.
 */
#include "RutaXml.h"

#include <QDomDocument>
#include <QStringList>

namespace RutaXml {

QDomNode Seleccionar(const QDomNode &desde, const QString &ruta)
{
    QDomNode actual = desde;
    if (ruta.startsWith(QLatin1Char('/'))) {
        actual = desde.isDocument() ? desde : desde.ownerDocument();
    }
    // An empty path, or "/" alone, has no steps and returns the start node, or its document for
    // "/".
    const QStringList pasos = ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &paso : pasos) {
        QDomNode hallado;
        for (QDomNode hijo = actual.firstChild(); !hijo.isNull(); hijo = hijo.nextSibling()) {
            // Only the first child element of that name is followed; a later sibling of the same
            // name is never tried, even where the rest of the path would match.
            if (hijo.isElement() && hijo.nodeName() == paso) {
                hallado = hijo;
                break;
            }
        }
        if (hallado.isNull())
            return {};
        actual = hallado;
    }
    return actual;
}

bool Cargar(QDomDocument &documento, const QString &texto)
{
    return static_cast<bool>(documento.setContent(texto, false));
}

} // namespace RutaXml
