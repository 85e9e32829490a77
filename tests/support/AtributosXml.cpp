/*
 * Reads an XML file back through FabricaTimbres::LeerArchivo and QDomDocument and gives, for each
 * element with a given tag name, the values of the attributes a test asks for. Valores does the
 * parsing and keeps a present attribute apart from a missing one. Atributos and Elementos format
 * its result as "name=value" pairs. Both turn a file that cannot be read or parsed into the single
 * line of SinArchivo.
 */
#include "AtributosXml.h"

#include "FabricaTimbres.h"

#include <QDomDocument>

using namespace Qt::StringLiterals;

namespace AtributosXml {

namespace {

const QStringList SinArchivo = {u"no se pudo leer el archivo"_s};

// "name=value" for each attribute, "name=<falta>" for one it lacks.
QStringList Pares(const QStringList &nombres, const QStringList &valores)
{
    QStringList pares;
    // An index past the end of the values gives a null text, and so "<falta>".
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        const QString valor = valores.value(i);
        pares << nombres.at(i) + u'=' + (valor.isNull() ? u"<falta>"_s : valor);
    }
    return pares;
}

} // namespace

std::optional<QList<QStringList>> Valores(const QString &ruta, const QString &elemento,
                                          const QStringList &nombres)
{
    QDomDocument documento;
    if (!documento.setContent(FabricaTimbres::LeerArchivo(ruta)))
        return std::nullopt;
    const QDomNodeList nodos = documento.elementsByTagName(elemento);
    QList<QStringList> elementos;
    for (int i = 0; i < nodos.size(); ++i) {
        const QDomElement e = nodos.item(i).toElement();
        QStringList valores;
        for (const QString &nombre : nombres) {
            // Stays null when the attribute is absent, which Pares prints as "<falta>".
            QString valor;
            // An empty value is there all the same.
            if (e.hasAttribute(nombre))
                valor = e.attribute(nombre).isNull() ? u""_s : e.attribute(nombre);
            valores << valor;
        }
        elementos << valores;
    }
    return elementos;
}

QStringList Atributos(const QString &ruta, const QString &elemento, const QStringList &nombres)
{
    const std::optional<QList<QStringList>> elementos = Valores(ruta, elemento, nombres);
    if (!elementos)
        return SinArchivo;
    return Pares(nombres, elementos->value(0));
}

QStringList Elementos(const QString &ruta, const QString &elemento, const QStringList &nombres)
{
    const std::optional<QList<QStringList>> elementos = Valores(ruta, elemento, nombres);
    if (!elementos)
        return SinArchivo;
    QStringList textos;
    // With no element of that name the list is empty, not a line of "<falta>".
    for (const QStringList &valores : *elementos)
        textos << Pares(nombres, valores).join(u' ');
    return textos;
}

} // namespace AtributosXml
