/*
 * Cancels a stamped document through a SOAP service. EnviarCancelacion first checks the address
 * and reads the request file and the account from VARSIS. Sobre builds one envelope with the
 * stripped file in base64 in the body and the user and password in the header.
 * EnviarCancelacionAteb then sends that envelope up to IntentosCancelacionAteb times.
 * GuardarResultadoCancelacion reads each answer: it shows the outcome, stores the code and the
 * acknowledgement through ResultadoCancelacion::GuardarCodigo, and writes the acknowledgement
 * file. ModPAC::MensajePAC is cleared before the tries and holds the reason a step failed, and the
 * request file is deleted only after a completed exchange.
 */
#include "EsperaReintento.h"
#include "ModCancelacion_Ateb.h"
#include "ResultadoCancelacion.h"

#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/db/SeriesDocumentos.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"
#include "pac/CodigosCancelacion.h"
#include "pac/ModPAC.h"
#include "pac/PostPac.h"
#include "pki/XML_MakeSig.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace ModCancelacion_Ateb {

namespace {

// Path prefix shared by every result element; Elemento appends the element name, for example
// "CodigoError".
const QString Resultado = u"/soap:Envelope/soap:Body/CancelaCFDIsResponse/CancelaCFDIsResult/"_s;

QDomElement Elemento(const QDomDocument &d, const QString &nombre)
{
    // Gives a null element when the path is absent or the document did not parse, and callers test
    // that with isNull.
    return RutaXml::Seleccionar(d, Resultado + nombre).toElement();
}

// A statement that failed after the answer was read: told once, never a
// reason to send the request again.
void ReportarFallo(const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(nullptr, u"CancelarCFDIAteb"_s, ErrorManejado::De(error));
}

// A storage failure is reported but leaves the exchange's outcome as it was.
void Guardar(const QString &serie, qint32 folio, const QString &codigo, const QString *acuse)
{
    ErrorBD error;
    if (!ResultadoCancelacion::GuardarCodigo(serie, folio, codigo, acuse, error))
        ReportarFallo(error);
}

} // namespace

// Milliseconds between tries, from section "Servicios" with a default of 2000; the static builds
// the setting object once.
const Ajuste<int> &PausaCancelacionAteb()
{
    static const Ajuste<int> ajuste(u"Servicios"_s, u"PausaCancelacionAteb"_s, 2000);
    return ajuste;
}

// Takes the bytes by value so the caller's copy stays as it was. It drops a leading UTF-8 byte
// order mark and every CR and LF, so "<a>\r\n<b/>" becomes "<a><b/>".
QByteArray BytesSolicitud(QByteArray archivo)
{
    if (archivo.startsWith("\xEF\xBB\xBF"))
        archivo.remove(0, 3);
    // Line breaks are removed everywhere, inside text values too.
    archivo.replace('\r', QByteArray()).replace('\n', QByteArray());
    return archivo;
}

QString EspacioNombres(const QString &url)
{
    return u"https://"_s + QUrl(url).host() + u"/cancelaservices"_s;
}

// Body and header each declare the same default namespace, so their child elements fall into it.
QByteArray Sobre(const QString &usuario, const QString &password, const QByteArray &xmlBytes, const QString &espacio)
{
    return ResultadoCancelacion::SobreSoap(
        u"soap"_s,
        [&](QXmlStreamWriter &w) {
            w.writeStartElement(u"CancelaCFDIs"_s);
            w.writeDefaultNamespace(espacio);
            w.writeTextElement(u"xmlBytes"_s, QString::fromLatin1(xmlBytes.toBase64()));
            w.writeEndElement();
        },
        [&](QXmlStreamWriter &w) {
            w.writeStartElement(u"AuthenticationHeader"_s);
            w.writeDefaultNamespace(espacio);
            w.writeTextElement(u"UserName"_s, usuario);
            w.writeTextElement(u"Password"_s, password);
            w.writeEndElement();
        });
}

// Turns the five predefined XML entities back into characters and leaves numeric character
// references untouched.
QString DesescaparXML(QString texto)
{
    return texto.replace(u"&amp;"_s, u"&"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&lt;"_s, u"<"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&apos;"_s, u"'"_s);
}

// The folder is the part of ruta up to and including its last '/'. If that folder is unusable or
// the write fails, it shows TextoFalloAcuse and returns false.
bool EscribirAcuseCancelacion(const QString &ruta, const QString &texto)
{
    // The folder the signer set for the document: never the current folder.
    const QString carpeta = ruta.left(ruta.lastIndexOf(u'/') + 1);
    if (SeriesDocumentos::CarpetaUtilizable(carpeta) && XML_MakeSig::EscribirArchivo(ruta, texto))
        return true;
    Mensajes::Mostrar(CodigosCancelacion::TextoFalloAcuse, Mensajes::Icono::Critico);
    return false;
}

Intercambio GuardarResultadoCancelacion(const QDomDocument &respuesta, const QString &texto, const QString &serie,
                                        qint32 folio)
{
    // An answer counts as a result only when it has both CodigoError and Mensaje; otherwise it is
    // Fallido, which lets the caller send again.
    const QDomElement codigoError = Elemento(respuesta, u"CodigoError"_s);
    const QDomElement mensaje = Elemento(respuesta, u"Mensaje"_s);
    if (codigoError.isNull() || mensaje.isNull())
        return Intercambio::Fallido;
    const QDomElement xmlAcuse = Elemento(respuesta, u"XmlAcuseSAT"_s);
    const QString codigo = codigoError.text().trimmed();
    // A non-empty error code is final. It is shown, stored with the whole unescaped answer as its
    // acknowledgement, and returned as Completo, so the request is not sent again.
    if (!codigo.isEmpty()) {
        Mensajes::Mostrar(u"Error al Procesar la Cancelacion: Detalles: "_s + codigo + u" Mensaje: "_s +
                              mensaje.text(),
                          Mensajes::Icono::Critico, Mensajes::Botones::Aceptar, TituloErrores);
        const QString decodificada = DesescaparXML(texto);
        Guardar(serie, folio, codigo, &decodificada);
        if (xmlAcuse.isNull())
            ModPAC::MensajePAC = TextoSinDatosTimbre;
        return Intercambio::Completo;
    }
    // No error code and no acknowledgement: treated as an incomplete answer, so the request is
    // tried again.
    if (xmlAcuse.isNull())
        return Intercambio::Fallido;
    // Kept as received, line feeds included: the authority's signature
    // covers them.
    const QString acuse = xmlAcuse.text();
    QDomDocument documentoAcuse;
    // A text that does not parse leaves documentoAcuse empty, so the status lookup below is null
    // and the exchange is Fallido.
    RutaXml::Cargar(documentoAcuse, acuse);
    const QDomNode estatusNodo = RutaXml::Seleccionar(documentoAcuse, u"/Acuse/Folios/EstatusUUID"_s);
    if (estatusNodo.isNull())
        return Intercambio::Fallido;
    const QString estatus = estatusNodo.toElement().text().trimmed();
    if (estatus == CodigosCancelacion::Cancelado || estatus == CodigosCancelacion::PreviamenteCancelado) {
        // The authority's "cancelled" is in process until its status query says so.
        const bool cancelado = estatus == CodigosCancelacion::Cancelado;
        // For example, status Cancelado is stored as EnProceso, while PreviamenteCancelado is
        // stored unchanged; both keep the acknowledgement text.
        Guardar(serie, folio, cancelado ? CodigosCancelacion::EnProceso : CodigosCancelacion::PreviamenteCancelado,
                &acuse);
        // The success message appears only after the acknowledgement file named from serie and
        // folio was written into CarpetaAcuseCancelacion.
        if (EscribirAcuseCancelacion(
                CodigosCancelacion::ArchivoAcuse(XML_MakeSig::CarpetaAcuseCancelacion, serie, folio), acuse))
            Mensajes::Mostrar(cancelado ? CodigosCancelacion::TextoCancelado
                                        : CodigosCancelacion::TextoPreviamenteCancelado,
                              Mensajes::Icono::Ninguno);
    } else if (estatus == CodigosCancelacion::NoAplicable || estatus == CodigosCancelacion::NoExiste) {
        const bool noAplicable = estatus == CodigosCancelacion::NoAplicable;
        Mensajes::Mostrar(noAplicable ? CodigosCancelacion::TextoNoAplicable : CodigosCancelacion::TextoNoExiste,
                          Mensajes::Icono::Ninguno);
        // NoAplicable and NoExiste are stored as the status itself, without an acknowledgement.
        Guardar(serie, folio, estatus, nullptr);
    } else {
        // Any other status is shown with the raw answer and nothing is stored, yet the exchange is
        // still Completo, so no retry follows.
        Mensajes::Mostrar(u"Error al procesar la cancelacion, consulte soporte tecnico Zorvat: Detalles: "_s + texto,
                          Mensajes::Icono::Critico, Mensajes::Botones::Aceptar, TituloErrores);
    }
    return Intercambio::Completo;
}

Intercambio LeerRespuestaCancelacion(const QString &respuesta, const QString &serie, qint32 folio)
{
    // A text that does not parse has none of the result's elements.
    QDomDocument documento;
    RutaXml::Cargar(documento, respuesta);
    return GuardarResultadoCancelacion(documento, respuesta, serie, folio);
}

Intercambio EnviarCancelacionAteb(const QByteArray &sobre, const QString &soapAction, const QString &serie,
                                  qint32 folio, const QString &url)
{
    const PeticionHttp::Respuesta r = PeticionHttp::EnviarSOAP(QUrl(url), sobre, soapAction);
    // No answer at all returns Fallido, and the loop in EnviarCancelacion tries again.
    if (!r.contesto) {
        ModPAC::MensajePAC = u"Sin conexión a internet"_s;
        return Intercambio::Fallido;
    }
    const Intercambio i = LeerRespuestaCancelacion(r.texto, serie, folio);
    if (i == Intercambio::Fallido)
        ModPAC::MensajePAC = u"La respuesta de ATEB no trae el resultado de la cancelación: "_s + r.texto.left(500);
    return i;
}

bool EnviarCancelacion(const QString &xmlPath, const QString &serie, qint32 folio, const QString &soapAction,
                       const QString &url)
{
    // The address is checked before the file or the credentials are read, and a refusal returns
    // false without setting MensajePAC here.
    if (!PostPac::DireccionPermitida(url))
        return false;
    const QByteArray archivo = PostPac::LeerArchivo(xmlPath);
    if (archivo.isEmpty())
        return false;
    // The first VARSIS row by RFC supplies the account; null user or password stops with
    // TextoSinCuenta.
    Consulta cuenta(u"SELECT USUARIOPAC, PASSWORDPAC FROM VARSIS ORDER BY RFC LIMIT 1"_s);
    if (!cuenta.Ejecutar()) {
        ModPAC::MensajePAC = cuenta.Error().descripcion();
        return false;
    }
    // An empty VARSIS returns false and leaves MensajePAC as it was.
    if (!cuenta.Siguiente())
        return false;
    if (cuenta.Valor(0).isNull() || cuenta.Valor(1).isNull()) {
        ModPAC::MensajePAC = TextoSinCuenta;
        return false;
    }
    QString password = cuenta.Valor(1).toString();
    QByteArray sobre = Sobre(cuenta.Valor(0).toString(), password, BytesSolicitud(archivo), EspacioNombres(url));
    XML_MakeSig::BorrarTextoSeguro(password);
    // Releases the result set before the network tries.
    cuenta.query().finish();

    ModPAC::MensajePAC.clear();
    bool completo = false;
    // The loop stops at the first Completo. There is no pause before the first try, so N tries
    // bring at most N-1 pauses.
    for (int intento = 1; intento <= IntentosCancelacionAteb && !completo; ++intento) {
        if (intento > 1)
            EsperarReintento(PausaCancelacionAteb().valor());
        completo = EnviarCancelacionAteb(sobre, soapAction, serie, folio, url) == Intercambio::Completo;
    }
    XML_MakeSig::BorrarTextoSeguro(sobre);
    // Only a completed exchange deletes the request file; a failed one keeps it for a later call.
    if (completo)
        QFile::remove(xmlPath);
    return completo;
}

} // namespace ModCancelacion_Ateb
