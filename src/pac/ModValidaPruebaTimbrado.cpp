/*
 * Shows the test-mode warning when a provider's answer says it stamped in test mode. The ATEB
 * check parses the stamp text and compares its root's Leyenda attribute; the Prodigia check reads
 * the first mensaje child of a servicioTimbrado root.
 */
#include "ModValidaPruebaTimbrado.h"

#include "core/base/Mensajes.h"

#include <QDomDocument>

namespace ModValidaPruebaTimbrado {

namespace {

void Alertar()
{
    Mensajes::Mostrar(TextoAlerta, Mensajes::Icono::Critico, Mensajes::Botones::Aceptar, TituloAlerta);
}

} // namespace

void ValidaPruebaTimbrado(const QString &timbre)
{
    QDomDocument doc;
    // Text that does not parse shows nothing.
    if (!doc.setContent(timbre, false))
        return;
    const QDomElement raiz = doc.documentElement();
    if (raiz.hasAttribute(QStringLiteral("Leyenda")) &&
        raiz.attribute(QStringLiteral("Leyenda")) == QLatin1String("Timbre de prueba"))
        Alertar();
}

void ValidaPruebaTimbradoProdigia(const QDomDocument &respuesta)
{
    const QDomElement raiz = respuesta.documentElement();
    if (raiz.tagName() != QLatin1String("servicioTimbrado"))
        return;
    const QDomElement mensaje = raiz.firstChildElement(QStringLiteral("mensaje"));
    if (!mensaje.isNull() && mensaje.text().trimmed() == QLatin1String("*** generado en modo de pruebas ***"))
        Alertar();
}

} // namespace ModValidaPruebaTimbrado
