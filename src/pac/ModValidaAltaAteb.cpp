/*
 * Registers the taxpayer as a client of the reseller account at ATEB's administration service.
 * AltaClienteAteb builds the ClienteAdd2 SOAP envelope from a fixed template, fills in the
 * caller's credentials and the taxpayer's RFC, name and e-mail, and hands it to EnviarClienteAdd2.
 * EnviarClienteAdd2 posts the envelope to the address DireccionServicio derives from settings and
 * passes a 200 or 500 reply to LeerRespuestaClienteAdd2. AltaClienteAteb clears ErrorAltaAteb
 * first, so a template that fails to load, or a reply with another status, returns false with it
 * empty.
 */
#include "ModValidaAltaAteb.h"

#include "PostPac.h"

#include "core/base/ModEstandarTexto.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"

#include "core/base/Ajustes.h"
#include "core/base/ModStringConverter.h"
#include "core/db/Conexion.h"

#include <QDomDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// scheme://host[:port] of ATEB's administration service; the path is the
// service's own. Empty: the maker has published none.
const Ajuste<QString> DireccionAltaAteb(u"Servicios"_s, u"DireccionAltaAteb"_s, QString());
// Namespace given to both the header element and the body's operation element, and the prefix of
// the SOAP action. The action is this value followed directly by ClienteAdd2 with no separator
// added, so the value must end with its own.
const Ajuste<QString> EspacioNombresAltaAteb(u"Servicios"_s, u"EspacioNombresAltaAteb"_s,
                                             u"http://tempuri.org/"_s);
// Reseller credentials, read only through UsuarioRevendedor and PasswordRevendedor;
// AltaClienteAteb sends whatever its caller passes instead.
const Ajuste<QString> UsuarioRevendedorAteb(u"Seguridad"_s, u"UsuarioRevendedorAteb"_s, u"pavrokumi4"_s);
const Ajuste<QString> PasswordRevendedorAteb(u"Seguridad"_s, u"PasswordRevendedorAteb"_s, u"tambuvel8236"_s);

constexpr int kPuertoAdministracion = 8016;

// The fault text, after trimming, that means the RFC is already a client. LeerRespuestaClienteAdd2
// compares it whole and exactly, so any other wording counts as a failure.
const QString kRfcYaExiste =
    u"Server was unable to process request. ---> El RFC ya existe como cliente para BRENTAVO S.A DE C.V.."_s;

// Text reported, with code 91, when an element the reply needs is present but has no text.
QString ErrorDeLectura(const QString &elemento)
{
    return u" Error: 91\r\nDescripción"_s + u"El elemento "_s + elemento + u" no tiene texto"_s;
}

} // namespace

namespace ModValidaAltaAteb {

QString UsuarioRevendedor()
{
    return UsuarioRevendedorAteb.valor();
}

QString PasswordRevendedor()
{
    return PasswordRevendedorAteb.valor();
}

// A value without a scheme gains https. A port in the value is kept (host:9000 stays 9000);
// otherwise 8016 is set. Any path or query in the setting is replaced by the service's own path
// and WSDL.
QString DireccionServicio()
{
    const QString base = DireccionAltaAteb.valor().trimmed();
    if (base.isEmpty())
        return {};
    QUrl url(base.contains(u"://"_s) ? base : u"https://"_s + base);
    if (url.port() < 0)
        url.setPort(kPuertoAdministracion);
    url.setPath(u"/ws/AppAdmin.asmx"_s);
    url.setQuery(u"WSDL"_s);
    return url.toString();
}

bool AltaClienteAteb(const QString &usuario, const QString &password)
{
    ErrorAltaAteb.clear();
    if (DireccionServicio().isEmpty())
        return true;
    // Blank credentials are refused before any request, but the values themselves are sent
    // untrimmed.
    if (usuario.trimmed().isEmpty() || password.trimmed().isEmpty()) {
        ErrorAltaAteb = u"Debe especificar usuario y contraseña Ateb ClienteADD2, ZORVATFAC"_s;
        return false;
    }

    const QString ns = EspacioNombresAltaAteb.valor();
    const QString plantilla = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                              "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                              "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                              "  <soap:Header>"
                              "    <AuthenticationSoapHeader xmlns=\"\">"
                              "      <User>string</User>"
                              "      <Password>string</Password>"
                              "    </AuthenticationSoapHeader>"
                              "  </soap:Header>"
                              "  <soap:Body>"
                              "    <ClienteAdd2 xmlns=\"\">"
                              "      <RFC>string</RFC>"
                              "      <RazonSocial>string</RazonSocial>"
                              "      <ContactoEmail>string</ContactoEmail>"
                              "    </ClienteAdd2>"
                              "  </soap:Body>"
                              "</soap:Envelope>"_s;
    QDomDocument documento;
    // A template that does not load returns false with ErrorAltaAteb still empty.
    if (!RutaXml::Cargar(documento, plantilla))
        return false;
    // The namespace is a setting: set as an attribute, so the serialisation escapes it.
    RutaXml::Seleccionar(documento, u"/soap:Envelope/soap:Header/AuthenticationSoapHeader"_s)
        .toElement()
        .setAttribute(u"xmlns"_s, ns);
    RutaXml::Seleccionar(documento, u"/soap:Envelope/soap:Body/ClienteAdd2"_s)
        .toElement()
        .setAttribute(u"xmlns"_s, ns);

    PostPac::PonerTexto(documento, u"/soap:Envelope/soap:Header/AuthenticationSoapHeader/User"_s, usuario);
    PostPac::PonerTexto(documento, u"/soap:Envelope/soap:Header/AuthenticationSoapHeader/Password"_s, password);
    // The taxpayer's values pass through CodificarUTF8; user and password go as they are.
    PostPac::PonerTexto(documento, u"/soap:Envelope/soap:Body/ClienteAdd2/RFC"_s,
               CodificarUTF8(ModEstandar::RFCContribuyente));
    PostPac::PonerTexto(documento, u"/soap:Envelope/soap:Body/ClienteAdd2/RazonSocial"_s,
               CodificarUTF8(ModEstandar::NombreContribuyente.trimmed()));
    PostPac::PonerTexto(documento, u"/soap:Envelope/soap:Body/ClienteAdd2/ContactoEmail"_s,
               CodificarUTF8(ModEstandar::CorreoContribuyente));

    // Serialised without indentation; the SOAP action is the namespace followed by the operation
    // name.
    return EnviarClienteAdd2(documento.toString(-1), ns + u"ClienteAdd2"_s);
}

bool EnviarClienteAdd2(const QString &sobre, const QString &accionSoap)
{
    const QUrl direccion(DireccionServicio());
    // The reseller's password travels in the envelope: never in the clear
    // beyond this machine.
    if (!PeticionHttp::DireccionSegura(direccion)) {
        ErrorAltaAteb = u"La dirección del servicio de alta debe usar https: "_s + direccion.toString();
        return false;
    }
    const PeticionHttp::Respuesta respuesta = PeticionHttp::EnviarSOAP(direccion, sobre.toUtf8(), accionSoap);
    // The service reports its faults with status 500.
    if (respuesta.contesto && (respuesta.estado == 200 || respuesta.estado == 500))
        return LeerRespuestaClienteAdd2(respuesta.texto);
    // No answer, or a status other than 200 or 500, returns false without touching ErrorAltaAteb,
    // which after AltaClienteAteb means it stays empty; called directly, this method leaves any
    // earlier text.
    return false;
}

bool LeerRespuestaClienteAdd2(const QString &respuesta)
{
    QDomDocument documento;
    if (!RutaXml::Cargar(documento, respuesta)) {
        ErrorAltaAteb = u"ErrDescription: "_s + respuesta;
        return false;
    }
    const QDomNode falla =
        RutaXml::Seleccionar(documento, u"/soap:Envelope/soap:Body/soap:Fault/faultstring"_s);
    if (!falla.isNull()) {
        if (falla.firstChild().isNull()) {
            ErrorAltaAteb = ErrorDeLectura(u"faultstring"_s);
            return false;
        }
        // The service's texts carry the blanks of a fixed-width form.
        const QString texto = ModEstandar::SinBlancosAlrededor(falla.firstChild().nodeValue());
        // An RFC that is already a client counts as registered.
        if (texto == kRfcYaExiste)
            return true;
        ErrorAltaAteb = texto;
        return false;
    }
    // Without a fault, success needs TimbradoUsr with some text; its value is not read.
    const QDomNode usuario = RutaXml::Seleccionar(
        documento, u"/soap:Envelope/soap:Body/ClienteAdd2Response/ClienteAdd2Result/TimbradoUsr"_s);
    if (usuario.isNull()) {
        ErrorAltaAteb = u"ErrDescription: "_s + respuesta;
        return false;
    }
    if (usuario.firstChild().isNull()) {
        ErrorAltaAteb = ErrorDeLectura(u"TimbradoUsr"_s);
        return false;
    }
    return true;
}

QString CodificarUTF8(const QString &texto)
{
    QString resultado;
    // At most three bytes per UTF-16 unit, hence three times the length.
    resultado.reserve(texto.size() * 3);
    for (const QChar caracter : texto) {
        const uint c = caracter.unicode();
        // Each code unit becomes one to three bytes: é (233) gives 192+3=195 and 128+41=169, the
        // bytes C3 A9; € (8364) gives 224+2=226, 128+2=130 and 128+44=172, the bytes E2 82 AC.
        if (c < 128) {
            resultado += caracter;
        } else if (c < 2048) {
            resultado += ModStringConverter::CaracterAnsi(uchar(192 + c / 64));
            resultado += ModStringConverter::CaracterAnsi(uchar(128 + c % 64));
        } else {
            resultado += ModStringConverter::CaracterAnsi(uchar(224 + c / 4096));
            resultado += ModStringConverter::CaracterAnsi(uchar(128 + (c / 64) % 64));
            resultado += ModStringConverter::CaracterAnsi(uchar(128 + c % 64));
        }
    }
    return resultado;
}

} // namespace ModValidaAltaAteb
