/*
 * Stamps a sealed CFDI through Prodigia's SOAP timbrado operation and stores the stamp its answer
 * carries. TimbrarProdigia reads the file, adjusts its namespaces and fills the envelope from
 * ObtenerPlantillaSOAP with the account and the CFDI. It then hands the envelope to
 * PostPac::Enviar together with two readers: LeerRespuesta for a full answer and Rechazo for the
 * code an answer states. LeerRespuesta opens the servicioTimbrado document nested as text inside
 * the SOAP return and decodes its Base64 stamped CFDI. It cuts the TimbreFiscalDigital out with
 * TimbreDeCfdi and stores it through ModPAC::GuardarTimbre. Every failure path goes through
 * Fallar, so ModPAC::MensajePAC and the document's TIMBRADO column hold the same text.
 */
#include "ModPacProdigia.h"

#include "ModPAC.h"
#include "ModPacAteb.h"
#include "ModTimbre.h"
#include "ModValidaPruebaTimbrado.h"
#include "Mod_MultiPac.h"
#include "PostPac.h"
#include "ProdigiaXMLPatch.h"

#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/net/RutaXml.h"

#include <QDomDocument>
#include <QList>
#include <QPair>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString TituloEspera = u" Enviando petición, espere un momento... "_s;
const QString TituloError = u"Error al Timbrar"_s;

// The children of the operation element, with their placeholder texts.
QString HijosOperacion(const QString &tipo)
{
    // Any tipo other than TIMBRADO gets the cancellation children. The CFDI placeholder sits
    // inside a CDATA section, so the cfdiXml element's first child is a CDATA node;
    // TimbrarProdigia relies on this when it replaces that child's data.
    if (tipo == u"TIMBRADO"_s)
        return u"<contrato>CONTRATO</contrato><usuario>USUARIO</usuario><passwd>CONTRASEÑA</passwd>"
               "<cfdiXml><![CDATA[CFDIVALUE]]></cfdiXml><opciones>REGRESAR_CON_ERROR_307_XML</opciones>"_s;
    return u"<contrato>CONTRATO</contrato><usuario>USUARIO</usuario><passwd>CONTRASEÑA</passwd>"
           "<rfcEmisor>RFCEmisor</rfcEmisor>"
           "<arregloUUID>UUID|RFC_Receptor|RFC_Emisor|Total|Motivo|FolioFiscalSustituye</arregloUUID>"
           "<cert>CertificadoBytes</cert><key>KeyBytes</key><keyPass>KeyPassword</keyPass>"_s;
}

// Which box a failure shows: none, an exclamation box with the text, or a critical box with the
// text after "Ha ocurrido un error inesperado: ".
enum class Caja { Ninguna, Aviso, Inesperado };

// Every failure leaves its text in MensajePAC and, while the document has
// no stamp, in TIMBRADO; the answers the user has to know about show it.
bool Fallar(const QString &texto, const QString &serie, int folio, Caja caja)
{
    ModPAC::MensajePAC = texto;
    // A text that cannot be kept still is the reason of the try.
    (void)ModPacProdigia::GuardarFallo(serie, folio, texto);
    // Fallar always returns false, so callers can end with return Fallar(...).
    if (caja == Caja::Aviso)
        Mensajes::Mostrar(texto, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, TituloError);
    else if (caja == Caja::Inesperado)
        Mensajes::Mostrar(u"Ha ocurrido un error inesperado: "_s + texto, Mensajes::Icono::Critico,
                          Mensajes::Botones::Aceptar, TituloError);
    return false;
}

// A path that matches nothing gives a null node, and the text of a null element is empty, so a
// missing field reads as an empty string.
QString TextoEn(const QDomDocument &documento, const QString &ruta)
{
    return RutaXml::Seleccionar(documento, ruta).toElement().text();
}

// The file's text as it declares itself (a CFDI is UTF-8), without the
// byte-order mark.
QString TextoArchivo(const QByteArray &bytes)
{
    QString texto = QString::fromUtf8(bytes);
    // QString::fromUtf8 keeps a leading U+FEFF as a character; only that first character is
    // dropped.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    return texto;
}

// The refusal a servicioTimbrado document states: a code other than 307
// (the stamp of an earlier request) without timbradoOk "true". Empty
// otherwise.
QString TextoRechazo(const QDomDocument &servicio)
{
    // With codigo "307" the result is empty whatever timbradoOk says. With codigo "301" and
    // timbradoOk "false" the result is the refusal text naming 301 and the service's mensaje. Any
    // code with timbradoOk "true" counts as a stamp.
    const QString codigo = TextoEn(servicio, u"/servicioTimbrado/codigo"_s);
    if (codigo == u"307"_s || TextoEn(servicio, u"/servicioTimbrado/timbradoOk"_s) == u"true"_s)
        return {};
    return u"Error al timbrar\r\nCódigo de respuesta: "_s + codigo + u".\r\n Mensaje de respuesta: "_s +
           TextoEn(servicio, u"/servicioTimbrado/mensaje"_s);
}

QDomNode Retorno(const QDomDocument &documento)
{
    // The path read here is /S:Envelope/S:Body/ns2:timbradoResponse/return.
    return RutaXml::Seleccionar(documento, u"/S:Envelope/S:Body/"_s +
                                               ModPacProdigia::ObtenerMetodoRespuesta(u"TIMBRADO"_s) +
                                               u"/return"_s);
}

// The refusal text LeerRespuesta gives for the code an answer states;
// empty when it states no code, or the code of a stamp.
QString Rechazo(const QString &respuesta)
{
    // Unlike LeerRespuesta, this reader never fails loudly. An unparsable answer, a missing
    // return, a document other than servicioTimbrado or a blank codigo all give empty, so only a
    // code the service actually states can count as a refusal.
    QDomDocument documento, servicio;
    if (!RutaXml::Cargar(documento, respuesta))
        return {};
    const QDomNode retorno = Retorno(documento);
    if (retorno.isNull() || !RutaXml::Cargar(servicio, retorno.toElement().text()) ||
        servicio.documentElement().tagName() != u"servicioTimbrado"_s ||
        TextoEn(servicio, u"/servicioTimbrado/codigo"_s).trimmed().isEmpty())
        return {};
    return TextoRechazo(servicio);
}

// An HTTP 200 answer of timbrado, judged; true once the stamp is stored.
bool LeerRespuesta(const QString &respuesta, const QString &serie, int folio)
{
    QDomDocument documento;
    // CargarRespuesta leaves its reason in MensajePAC, which Fallar then shows and keeps.
    if (!PostPac::CargarRespuesta(documento, respuesta))
        return Fallar(ModPAC::MensajePAC, serie, folio, Caja::Aviso);
    const QDomNode retorno = Retorno(documento);
    if (retorno.isNull())
        return Fallar(
            u"Ocurrio un error al procesar la respuesta XML del Web Service Error: No se encontró el "
            "nodo Return en la respuesta"_s,
            serie, folio, Caja::Aviso);
    QDomDocument servicio;
    // The return element holds a second XML document as escaped text, so it is parsed again on its
    // own.
    if (!PostPac::CargarRespuesta(servicio, retorno.toElement().text()))
        return Fallar(ModPAC::MensajePAC, serie, folio, Caja::Aviso);
    if (servicio.documentElement().tagName() != u"servicioTimbrado"_s)
        return Fallar(
            u"Ocurrio un error al procesar la respuesta XML del Web Service Error: No se encontró el "
            "nodo servicioTimbrado en la respuesta"_s,
            serie, folio, Caja::Aviso);

    const QString rechazo = TextoRechazo(servicio);
    if (!rechazo.isEmpty()) {
        // RechazoLeido is set before the failure is recorded, so the dispatcher can tell a refusal
        // from a transport or parsing failure.
        Mod_MultiPac::RechazoLeido = true;
        return Fallar(rechazo, serie, folio, Caja::Aviso);
    }

    // The stamp is the one inside the stamped CFDI, taken as text: its
    // SelloSAT covers the values as the provider wrote them.
    const auto decodificado = QByteArray::fromBase64Encoding(
        TextoEn(servicio, u"/servicioTimbrado/xmlBase64"_s).trimmed().toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    // A Base64 error gives an empty cfdi. TimbreDeCfdi then returns empty and the answer fails
    // below with ModTimbre::ErrorDatos.
    const QString cfdi = decodificado ? TextoArchivo(*decodificado) : QString();
    const QString timbre = ModPacProdigia::TimbreDeCfdi(cfdi);
    ModTimbre::Timbre t;
    QString motivo;
    const QString uuid = TextoEn(servicio, u"/servicioTimbrado/UUID"_s).trimmed();
    // An answer without a UUID element skips the comparison. A UUID that is present must equal the
    // stamp's own UUID, ignoring case; otherwise nothing is stored.
    if (timbre.isEmpty() || !ModTimbre::LeerTimbre(timbre, t, motivo) ||
        (!uuid.isEmpty() && uuid.compare(t.uuid, Qt::CaseInsensitive) != 0))
        return Fallar(ModTimbre::ErrorDatos, serie, folio, Caja::Inesperado);
    // Prodigia tells its test mode in the answer, checked below.
    if (!ModPAC::GuardarTimbre(timbre, serie, folio, {}, false))
        return Fallar(ModPAC::MensajePAC, serie, folio, Caja::Inesperado);

    // The QR image shows what the provider stamped, not what the rows hold
    // now; the image the storage made from the rows stays when this fails.
    const QString antes = ModPAC::MensajePAC;
    // MensajePAC is saved before the QR step and restored after it, so whatever that step writes
    // never replaces the message GuardarTimbre left. UltimoErrorQR is cleared only when both the
    // text and the image succeed.
    QString textoQR;
    if (ModTimbre::TextoQRCfdi(cfdi, textoQR, motivo) && ModPAC::GenerarImagenQR(textoQR, serie, folio))
        ModTimbre::UltimoErrorQR.clear();
    ModPAC::MensajePAC = antes;
    // The test-mode check gets the servicioTimbrado document only after the stamp is already
    // stored.
    ModValidaPruebaTimbrado::ValidaPruebaTimbradoProdigia(servicio);
    return true;
}

} // namespace

namespace ModPacProdigia {

const Ajuste<QString> &EspacioNombres()
{
    // Read from the Servicios section; when nothing is set, tempuri.org is the namespace.
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"EspacioNombresProdigia"_s,
                                        u"http://tempuri.org/"_s);
    return ajuste;
}

const Ajuste<QString> &ContratoTimbrado()
{
    // The account values default to empty; TimbrarProdigia refuses to send while any of the three
    // is empty.
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"ContratoProdigia"_s, QString());
    return ajuste;
}

const Ajuste<QString> &UsuarioTimbrado()
{
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"UsuarioProdigia"_s, QString());
    return ajuste;
}

const Ajuste<QString> &PasswordTimbrado()
{
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"PasswordProdigia"_s, QString());
    return ajuste;
}

QString ObtenerMetodo(const QString &tipo)
{
    // Every tipo other than TIMBRADO maps to the cancelar operation; the same rule holds for the
    // answer element below.
    return tipo == u"TIMBRADO"_s ? u"tim:timbrado"_s : u"tim:cancelar"_s;
}

QString ObtenerMetodoRespuesta(const QString &tipo)
{
    return tipo == u"TIMBRADO"_s ? u"ns2:timbradoResponse"_s : u"ns2:cancelarResponse"_s;
}

QString ObtenerPlantillaSOAP(const QString &tipo)
{
    const QString metodo = ObtenerMetodo(tipo);
    // The namespace is HTML-escaped because it lands inside a quoted attribute; the tim prefix of
    // the operation element is bound to it.
    return u"<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:tim=\""_s +
           EspacioNombres().valor().toHtmlEscaped() + u"\"><soapenv:Header/><soapenv:Body><"_s + metodo +
           u'>' + HijosOperacion(tipo) + u"</"_s + metodo + u"></soapenv:Body></soapenv:Envelope>"_s;
}

void AsignarCredenciales(QDomDocument &sobre, const QString &metodo)
{
    // For example, metodo "tim:timbrado" gives
    // /soapenv:Envelope/soapenv:Body/tim:timbrado/contrato for the first field.
    const QString operacion = u"/soapenv:Envelope/soapenv:Body/"_s + metodo;
    PostPac::PonerTexto(sobre, operacion + u"/contrato"_s, ContratoTimbrado().valor());
    PostPac::PonerTexto(sobre, operacion + u"/usuario"_s, UsuarioTimbrado().valor());
    PostPac::PonerTexto(sobre, operacion + u"/passwd"_s, PasswordTimbrado().valor());
}

bool TimbrarProdigia(const QString &rutaXML, const QString &serie, int folio, const QString &,
                     const QString &url)
{
    // TimbradoExitoso is reset first, so an early return never leaves a previous success standing.
    ModPAC::TimbradoExitoso = false;
    const QByteArray bytes = PostPac::LeerArchivo(rutaXML);
    // An empty read fails with whatever reason LeerArchivo left in MensajePAC, and shows no box.
    if (bytes.isEmpty())
        return Fallar(ModPAC::MensajePAC, serie, folio, Caja::Ninguna);
    QString error;
    const QString cfdi = ProdigiaXMLPatch::AjustarNamespacesXML(TextoArchivo(bytes), &error);
    // A namespace adjustment error is reported before the account check, and it shows the critical
    // box.
    if (!error.isEmpty())
        return Fallar(error, serie, folio, Caja::Inesperado);
    if (ContratoTimbrado().valor().isEmpty() || UsuarioTimbrado().valor().isEmpty() ||
        PasswordTimbrado().valor().isEmpty())
        return Fallar(ModPAC::TextoSinCuenta, serie, folio, Caja::Ninguna);
    // The address is checked before the account is written into any envelope.
    if (!PostPac::DireccionPermitida(url))
        return Fallar(ModPAC::MensajePAC, serie, folio, Caja::Ninguna);

    QDomDocument sobre;
    // The template is built in this file, so the load result is not checked.
    RutaXml::Cargar(sobre, ObtenerPlantillaSOAP(u"TIMBRADO"_s));
    const QString metodo = ObtenerMetodo(u"TIMBRADO"_s);
    AsignarCredenciales(sobre, metodo);
    // setData writes the CFDI text into the CDATA section the template placed there, so it needs
    // no XML escaping.
    RutaXml::Seleccionar(sobre, u"/soapenv:Envelope/soapenv:Body/"_s + metodo + u"/cfdiXml"_s)
        .firstChild()
        .toCDATASection()
        .setData(cfdi);

    // The service takes an empty SOAP action; a null one would drop the header.
    const bool timbrado =
        PostPac::Enviar(sobre.toString(-1), u""_s, url, TituloEspera, serie, folio,
                        [&](const QString &respuesta) { return LeerRespuesta(respuesta, serie, folio); },
                        Rechazo, true);
    // A failure under HTTP 200 has already been recorded by the answer readers. Any other status
    // is recorded here, without a box.
    if (!timbrado && Mod_MultiPac::EstadoHTTP != u"200"_s)
        return Fallar(ModPAC::MensajePAC, serie, folio, Caja::Ninguna);
    return timbrado;
}

QString TimbreDeCfdi(const QString &cfdi)
{
    using Declaraciones = QList<QPair<QString, QString>>;
    // Walks the CFDI as a token stream, keeping for each open element its own namespace
    // declarations (ambito) and its local name (ruta), in step with each other.
    QXmlStreamReader lector(cfdi);
    QList<Declaraciones> ambito; // the declarations of each open element
    QList<QString> ruta;         // local names of the open elements
    while (!lector.atEnd()) {
        // The offset taken before readNext is where the coming token starts, so for the stamp's
        // start tag it points at its "<".
        const qint64 antes = lector.characterOffset();
        lector.readNext();
        if (lector.isEndElement()) {
            ambito.removeLast();
            ruta.removeLast();
            continue;
        }
        if (!lector.isStartElement())
            continue;
        Declaraciones propias;
        for (const QXmlStreamNamespaceDeclaration &d : lector.namespaceDeclarations())
            propias.append({d.prefix().toString(), d.namespaceUri().toString()});
        ambito.append(propias);
        ruta.append(lector.name().toString());
        // A match requires exactly the local-name path Comprobante/Complemento/TimbreFiscalDigital
        // from the root and the stamp namespace. A TimbreFiscalDigital at any other depth, or in
        // another namespace, is skipped.
        if (ruta != QList<QString>{u"Comprobante"_s, u"Complemento"_s, u"TimbreFiscalDigital"_s} ||
            lector.namespaceUri() != ModTimbre::EspacioTimbre)
            continue;

        // The prefixes the stamp uses, which it must declare itself to stand
        // alone.
        QList<QString> usados{lector.prefix().toString()};
        const QString nombre = lector.qualifiedName().toString();
        const qint64 inicio = antes;
        int profundidad = 1;
        // The first pass inspects the stamp's own start tag. The depth count rises on each nested
        // start and falls on each end, so the loop stops on the stamp's own end element.
        do {
            if (lector.isStartElement()) {
                if (!usados.contains(lector.prefix().toString()))
                    usados.append(lector.prefix().toString());
                for (const QXmlStreamAttribute &a : lector.attributes())
                    if (!a.prefix().isEmpty() && !usados.contains(a.prefix().toString()))
                        usados.append(a.prefix().toString());
            }
            lector.readNext();
            if (lector.isStartElement())
                ++profundidad;
            else if (lector.isEndElement())
                --profundidad;
        } while (profundidad > 0 && !lector.hasError());
        if (lector.hasError())
            return {};
        // After the stamp's end element, characterOffset is just past its ">", so the slice is the
        // whole element exactly as written.
        QString texto = cfdi.mid(inicio, lector.characterOffset() - inicio);
        // The check guards against a slice that does not start at the stamp's tag name or does not
        // end at a ">".
        if (!texto.startsWith(u'<' + nombre) || !texto.endsWith(u'>'))
            return {};
        QString faltantes;
        for (const QString &prefijo : usados) {
            // The xml prefix is predefined and never needs a declaration.
            if (prefijo == u"xml"_s)
                continue;
            const auto declara = [&](const Declaraciones &ds) {
                for (const auto &d : ds)
                    if (d.first == prefijo)
                        return true;
                return false;
            };
            if (declara(propias))
                continue;
            // The search starts at size()-2 because the last entry is the stamp's own, already
            // checked. It goes outward from the nearest ancestor, so the first match is the
            // declaration in scope.
            for (qsizetype i = ambito.size() - 2; i >= 0; --i) {
                const auto it = std::find_if(ambito.at(i).cbegin(), ambito.at(i).cend(),
                                             [&](const auto &d) { return d.first == prefijo; });
                if (it == ambito.at(i).cend())
                    continue;
                // A prefix "tfd" declared on Comprobante with URI U adds ' xmlns:tfd="U"'. The
                // empty prefix adds ' xmlns="U"'. A prefix no ancestor declares adds nothing.
                faltantes += (prefijo.isEmpty() ? u" xmlns=\""_s : u" xmlns:"_s + prefijo + u"=\""_s) +
                             it->second.toHtmlEscaped() + u'"';
                break;
            }
        }
        // The declarations go right after the element name, before the tag's existing attributes.
        texto.insert(1 + nombre.size(), faltantes);
        // A stamp is only as good as the document it was cut from.
        while (!lector.atEnd())
            lector.readNext();
        return lector.hasError() ? QString() : texto;
    }
    // Reached when the stream ends without a matching stamp.
    return {};
}

bool GuardarFallo(const QString &serie, int folio, const QString &texto)
{
    // Only rows with a blank or null UUID are touched, so a document that is already stamped keeps
    // its stamp values.
    Consulta u(
        u"UPDATE DATOSELECTRONICA SET TIMBRADO = ?, SELLOSAT = '', CERTIFICADOSAT = '', "
        "FECHATIMBRADO = '', UUID = '' WHERE SERIE = ? AND FOLIO = ? AND TRIM(COALESCE(UUID, '')) = ''"_s);
    u << texto << serie << folio;
    return u.Ejecutar();
}

} // namespace ModPacProdigia
