/*
 * Builds the addenda block as raw text lines instead of tree elements. One query reads the
 * document's ADDENDA rows in a fixed order. Each value is reduced to characters XML allows and
 * then escaped. Every field name and the group name must pass EsNombreXml. Lines reach
 * raiz.lineasCrudas only after all of them pass, so a refused addenda leaves the root unchanged.
 */
#include "AddendaCfdi.h"

#include "ARCHIVOXML.h"

#include "core/db/Consulta.h"

#include <QXmlStreamReader>

namespace AddendaCfdi {

namespace {

// Characters XML cannot carry are dropped before escaping, so the escape sees only legal text. A
// NULL value reads as an empty string.
QString Escapado(const QVariant &v)
{
    return ARCHIVOXML::EscaparTextoXML(ArbolCfdi::SoloCaracteresXml(v.toString()));
}

} // namespace

bool EsNombreXml(const QString &nombre)
{
    // A colon is refused up front because the block's element names carry no prefix. An empty name
    // can never be an element.
    if (nombre.isEmpty() || nombre.contains(u':'))
        return false;
    // The parser is the judge of what XML calls a name.
    QXmlStreamReader r(u'<' + nombre + QStringLiteral("/>"));
    // Reading to the end makes the parser report any error. Example: "1abc" fails because a name
    // cannot start with a digit, while "Campo" passes.
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

bool Agregar(const QString &serie, int folio, ArbolCfdi::Elemento &raiz, ErrorBD &error)
{
    Consulta q(QStringLiteral(
        "SELECT NOMBREADDENDA, NOMCAMPO, VALORCAMPO FROM ADDENDA WHERE SERIE = ? AND FOLIO = ? "
        "ORDER BY COALESCE(PARTIDA, 0), COALESCE(NOMCAMPO, ''), COALESCE(VALORCAMPO, '')"));
    q.Reutilizable();
    q << serie << folio;
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    QString grupo;
    QStringList campos;
    bool primera = true;
    while (q.Siguiente()) {
        // Only the first row's group names the wrapper element. The groups of later rows are
        // ignored.
        if (primera)
            grupo = Escapado(q.Valor(0));
        primera = false;
        const QString campo = Escapado(q.Valor(1));
        // The check runs on the escaped name. A name holding & or < therefore fails, because its
        // entity is no name.
        if (!EsNombreXml(campo)) {
            error = ErrorBD::Rechazo(QStringLiteral("el campo de la addenda \"") + q.Valor(1).toString() +
                                     QStringLiteral("\" no puede ser nombre de un elemento XML"));
            return false;
        }
        campos << QStringLiteral("\t\t\t\t\t<") + campo + u'>' + Escapado(q.Valor(2)) + QStringLiteral("</") +
                      campo + u'>';
    }
    // No rows: true, with raiz untouched.
    if (primera)
        return true;
    // The group is checked once, after the loop, when there is at least one field. Its message
    // shows the escaped name.
    if (!EsNombreXml(grupo)) {
        error = ErrorBD::Rechazo(QStringLiteral("la addenda \"") + grupo +
                                 QStringLiteral("\" no puede ser nombre de un elemento XML"));
        return false;
    }
    raiz.lineasCrudas << QStringLiteral("\t\t<cfdi:Addenda> ") << QStringLiteral("\t\t\t<cfdi:Documento>")
                      << QStringLiteral("\t\t\t\t<") + grupo + u'>';
    raiz.lineasCrudas += campos;
    raiz.lineasCrudas << QStringLiteral("\t\t\t\t</") + grupo + u'>'
                      << QStringLiteral("\t\t\t</cfdi:Documento>") << QStringLiteral("\t\t</cfdi:Addenda> ");
    return true;
}

} // namespace AddendaCfdi
