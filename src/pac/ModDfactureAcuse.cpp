/*
 * Fetches a cancellation acknowledgement from the provider's SOAP service. TraeAcuseCancelacion
 * looks up the document's UUID and builds the envelope once with Sobre. It then posts that
 * envelope through EnviarSoapAcuse, pausing between tries, until a post goes through or
 * IntentosAcuse tries are spent. An answer that arrives goes to LeerRespuestaAcuse, which decodes
 * the base64 a:acuse into the caller's string. Every failure leaves its reason in
 * ModPAC::MensajePAC.
 */
#include "ModDfactureAcuse.h"

#include "ModPAC.h"
#include "ModPacDfacture.h"
#include "PostPac.h"

#include "core/db/Consulta.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace ModCancelaDfacture {

namespace {

const QString Operacion = u"/s:Envelope/s:Body/AcuseCancelacion"_s;
const QString RutaAcuse = u"/s:Envelope/s:Body/AcuseCancelacionResponse/AcuseCancelacionResult/a:acuse"_s;
// Between two tries: long enough for a dropped link to come back, short
// enough not to hold the user.
constexpr int PausaMs = 500;

QString Sobre(const QString &uuid)
{
    QDomDocument documento;
    // The placeholder texts sit at the paths that the PonerTexto calls below name, all under
    // Operacion.
    RutaXml::Cargar(documento, u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                               "<AcuseCancelacion><user>string</user><password>string</password>"
                               "<uuid>string</uuid></AcuseCancelacion></s:Body></s:Envelope>"_s);
    // Set as an attribute, so that the serialisation escapes the setting.
    RutaXml::Seleccionar(documento, Operacion)
        .toElement()
        .setAttribute(u"xmlns"_s, ModDfacture::EspacioNombresDfacture().valor());
    PostPac::PonerTexto(documento, Operacion + u"/user"_s, ModDfacture::UsuarioDfacture().valor());
    PostPac::PonerTexto(documento, Operacion + u"/password"_s, ModDfacture::PasswordDfacture().valor());
    PostPac::PonerTexto(documento, Operacion + u"/uuid"_s, uuid);
    return documento.toString(-1);
}

QString Accion()
{
    QString ns = ModDfacture::EspacioNombresDfacture().valor();
    if (!ns.endsWith(u'/'))
        ns += u'/';
    return ns + u"IWSTimbradoSOAP/AcuseCancelacion"_s;
}

// Windows keep painting; the user's input waits, as during the request.
void Pausa()
{
    QEventLoop espera;
    QTimer::singleShot(PausaMs, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

bool TraeAcuseCancelacion(const QString &serie, int folio, QString &acuse)
{
    Consulta q(u"SELECT D.UUID FROM DATOSELECTRONICA D WHERE D.SERIE = ? AND D.FOLIO = ?"_s);
    q << serie << folio;
    if (!q.Ejecutar()) {
        ModPAC::MensajePAC = q.Error().descripcion();
        return false;
    }
    // When no row matches the series and folio, the result is false and MensajePAC keeps whatever
    // it held.
    if (!q.Siguiente())
        return false;
    const QString uuid = q.Valor(0).toString();
    const QString direccion = ModDfacture::DireccionServicio();
    // The reseller account travels with the request.
    if (!PostPac::DireccionPermitida(direccion))
        return false;
    // Cleared here so that a message from an earlier call cannot be read as this request's.
    ModPAC::MensajePAC.clear();
    const QString sobre = Sobre(uuid);
    // Only a transport failure (enviado false) earns another try; any answer that arrived, good or
    // bad, ends the loop with its leido. With IntentosAcuse at 3 there are at most two pauses, 1 s
    // in all.
    for (int intento = 1; intento <= IntentosAcuse; ++intento) {
        if (intento > 1)
            Pausa();
        const Envio envio = EnviarSoapAcuse(sobre, Accion(), acuse);
        if (envio.enviado)
            return envio.leido;
    }
    return false;
}

Envio EnviarSoapAcuse(const QString &sobre, const QString &accionSoap, QString &acuse)
{
    const PeticionHttp::Respuesta respuesta =
        PeticionHttp::EnviarSOAP(QUrl(ModDfacture::DireccionServicio()), sobre.toUtf8(), accionSoap);
    // No connection or an empty body counts as not sent, so the caller may try again; the default
    // Envio is {false, false}.
    if (!respuesta.contesto || respuesta.texto.isEmpty()) {
        ModPAC::MensajePAC = ModPAC::TextoFalloTransporte(respuesta.estado, respuesta.textoEstado);
        return {};
    }
    // A status other than 200 is still an answer: enviado true stops the retries, and leido false
    // reports that no acknowledgement came.
    if (respuesta.estado != 200) {
        ModPAC::MensajePAC = u"Error Codigo de Estado Web Service Status: "_s +
                             QString::number(respuesta.estado) + u": "_s + respuesta.textoEstado;
        return {true, false};
    }
    return {true, LeerRespuestaAcuse(respuesta.texto, acuse)};
}

bool LeerRespuestaAcuse(const QString &respuesta, QString &acuse)
{
    QDomDocument documento;
    if (!PostPac::CargarRespuesta(documento, respuesta))
        return false;
    const QDomNode nodo = RutaXml::Seleccionar(documento, RutaAcuse);
    // Base64 is ASCII, so Latin-1 loses nothing. Spaces and line breaks are stripped because the
    // strict decode below fails on any character outside the alphabet.
    QByteArray base64 = nodo.toElement().text().toLatin1();
    base64.replace(' ', QByteArray()).replace('\r', QByteArray()).replace('\n', QByteArray());
    const auto bytes = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    // A missing a:acuse element and undecodable base64 both end here, with acuse untouched.
    if (nodo.isNull() || !bytes) {
        ModPAC::MensajePAC = u"La respuesta no trae el acuse de cancelación (a:acuse)"_s;
        return false;
    }
    QString texto = QString::fromUtf8(*bytes);
    // Byte order marks are removed anywhere in the text, not only at its start.
    texto.remove(QChar(0xFEFF));
    // An empty acknowledgement is none: it must never replace a stored one.
    if (texto.trimmed().isEmpty()) {
        ModPAC::MensajePAC = u"La respuesta no trae el acuse de cancelación (a:acuse)"_s;
        return false;
    }
    // Anything before the first '<' is dropped: "xx<Acuse/>" gives "<Acuse/>". With no '<' at all
    // (inicio -1), or one at position 0, the text is kept whole.
    const qsizetype inicio = texto.indexOf(u'<');
    acuse = inicio > 0 ? texto.mid(inicio) : texto;
    return true;
}

} // namespace ModCancelaDfacture
