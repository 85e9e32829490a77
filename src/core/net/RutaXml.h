#pragma once

#include <QDomNode>
#include <QString>

// The answers of the services are read by element paths written with the
// prefixes the answers themselves use ("/soap:Envelope/soap:Body/..."),
// without resolving namespaces. Qt has no XPath, so a path is walked here
// one qualified name at a time.
namespace RutaXml {

// The first node at the path, or a null node. A path that starts with "/"
// is taken from the document's root.
QDomNode Seleccionar(const QDomNode &desde, const QString &ruta);

// Loads a text the way the SOAP clients do: no namespace processing, so
// node names keep their prefixes. False when the text is not well formed.
bool Cargar(QDomDocument &documento, const QString &texto);

} // namespace RutaXml
