/*
 * Posts SOAP requests for the stamping clients and sorts each answer into a success for the
 * client's reader, a refusal the provider read out, or a failure, and holds the small file and XML
 * helpers those clients share. Enviar wraps the request in a wait window, records the status in
 * Mod_MultiPac::EstadoHTTP, looks for a SOAP fault through TextoFallaSoap and, on an error status,
 * for the provider's own refusal through the client's LectorRechazo. Every failure path here
 * leaves its text in ModPAC::MensajePAC.
 */
#include "PostPac.h"

#include "ClsOnReadyStateHttp.h"
#include "FrmTimbrarStatus.h"
#include "ModPAC.h"
#include "Mod_MultiPac.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"

#include <QDomDocument>
#include <QFile>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace PostPac {

namespace {

const QString TituloFalla = u"Falla del Web Service: "_s;

} // namespace

bool Enviar(const QString &sobre, const QString &urlSoap, const QString &url, const QString &titulo,
            const QString &serie, int folio, const Lector &lector, const LectorRechazo &rechazo,
            bool conRespuesta)
{
    // The wait window exists only with a title, and it is closed and destroyed as soon as the
    // request returns, before the answer is read.
    std::unique_ptr<ClsOnReadyStateHttp> espera;
    if (!titulo.isEmpty()) {
        espera = std::make_unique<ClsOnReadyStateHttp>();
        espera->setCaption(titulo);
        espera->Init(FrmTimbrarStatus::Instancia());
        espera->setValue(1);
    }
    const PeticionHttp::Respuesta respuesta = PeticionHttp::EnviarSOAP(QUrl(url), sobre.toUtf8(), urlSoap);
    if (espera) {
        espera->setValue(0);
        espera->Terminar();
        espera.reset();
    }

    // Written before the answer is checked, so even a request that got no answer leaves its own
    // status or transport code.
    Mod_MultiPac::EstadoHTTP = QString::number(respuesta.estado);
    // With no answer RechazoLeido is left as it was, so this request adds no refusal.
    if (!respuesta.contesto) {
        ModPAC::MensajePAC = ModPAC::TextoFalloTransporte(respuesta.estado, respuesta.textoEstado);
        return false;
    }
    // A fault is the provider's own word that it refused the request,
    // whatever the status it came with: it holds no stamp to read.
    const QString falla = TextoFallaSoap(respuesta.texto);
    // So is the provider's own refusal code: an error status around it
    // does not mean it kept the document.
    const QString rehusado =
        falla.isEmpty() && respuesta.estado != 200 && rechazo ? rechazo(respuesta.texto) : QString();
    // Set here and never cleared in this file, so it keeps a refusal until something else resets
    // it.
    if (!falla.isEmpty() || !rehusado.isEmpty())
        Mod_MultiPac::RechazoLeido = true;
    // A 200 without a fault is the only case the reader sees; with no reader it is false.
    if (respuesta.estado == 200 && falla.isEmpty())
        return lector ? lector(respuesta.texto) : false;
    if (respuesta.estado == 200) {
        ModPAC::MensajePAC = TituloFalla + falla;
        return false;
    }
    // Built in this order: the status and its text, then the answer text or the document, then the
    // fault, then the refusal; a 500 carrying a fault ends in " Falla del Web Service:
    // soap:Server: …".
    ModPAC::MensajePAC = u"Error Codigo de Estado Web Service Status: "_s + QString::number(respuesta.estado) +
                         u": "_s + respuesta.textoEstado +
                         (conRespuesta ? QString(u" , Respuesta recibida: "_s + respuesta.texto)
                                       : QString(u"Al Timbrar la Factura: "_s + serie + QString::number(folio))) +
                         (falla.isEmpty() ? QString() : u' ' + TituloFalla + falla) +
                         (rehusado.isEmpty() ? QString() : u' ' + rehusado);
    return false;
}

namespace {

QString Local(const QString &nombre)
{
    // The name after the last colon: "soap:Body" gives "Body", and an unprefixed "Body" stays as
    // it is.
    return nombre.section(u':', -1);
}

// The first child element with this name, whatever its prefix.
QDomElement Hijo(const QDomElement &padre, const QString &local)
{
    // Direct children only; on a null parent the loop finds nothing and returns a null element, so
    // the chained lookups below give empty text when any level is missing.
    for (QDomElement e = padre.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (Local(e.tagName()) == local)
            return e;
    return {};
}

} // namespace

QString TextoFallaSoap(const QString &respuesta)
{
    QDomDocument documento;
    // Text that is not XML, or whose root is not an Envelope, is not a fault.
    if (!RutaXml::Cargar(documento, respuesta))
        return {};
    const QDomElement sobre = documento.documentElement();
    if (Local(sobre.tagName()) != u"Envelope"_s)
        return {};
    const QDomElement falla = Hijo(Hijo(sobre, u"Body"_s), u"Fault"_s);
    // SOAP 1.1 says it in faultcode and faultstring, SOAP 1.2 in Code/Value
    // and Reason/Text.
    QString codigo = Hijo(falla, u"faultcode"_s).text().trimmed();
    if (codigo.isEmpty())
        codigo = Hijo(Hijo(falla, u"Code"_s), u"Value"_s).text().trimmed();
    QString texto = Hijo(falla, u"faultstring"_s).text().trimmed();
    if (texto.isEmpty())
        texto = Hijo(Hijo(falla, u"Reason"_s), u"Text"_s).text().trimmed();
    // A fault with a code but no text counts as no fault, so the caller goes on as if none were
    // present.
    if (texto.isEmpty())
        return {};
    return codigo.isEmpty() ? texto : codigo + u": "_s + texto;
}

bool DireccionPermitida(const QString &url)
{
    // A blank address passes here; any other passes only when DireccionSegura accepts it.
    if (url.trimmed().isEmpty() || PeticionHttp::DireccionSegura(QUrl(url)))
        return true;
    ModPAC::MensajePAC = u"La dirección del servicio debe usar https: "_s + url;
    return false;
}

QByteArray LeerArchivo(const QString &ruta)
{
    QFile archivo(ruta);
    QByteArray bytes;
    // An empty path is never opened, and an empty file fails just like an unreadable one.
    if (!ruta.isEmpty() && archivo.open(QIODevice::ReadOnly))
        bytes = archivo.readAll();
    if (bytes.isEmpty())
        ModPAC::MensajePAC = u"No se pudo leer el archivo del CFDI: "_s + ruta;
    return bytes;
}

void PonerTexto(QDomDocument &documento, const QString &ruta, const QString &valor)
{
    QDomNode nodo = RutaXml::Seleccionar(documento, ruta);
    if (nodo.isNull())
        return;
    // Every child goes, elements included, so the node ends holding only the new text; a path that
    // selects nothing leaves the document unchanged.
    while (nodo.hasChildNodes())
        nodo.removeChild(nodo.firstChild());
    nodo.appendChild(documento.createTextNode(valor));
}

bool CargarRespuesta(QDomDocument &documento, const QString &respuesta)
{
    QString razon;
    int linea = 0;
    // No namespace processing: the paths name the elements with the
    // prefixes the answer uses.
    if (documento.setContent(respuesta, false, &razon, &linea))
        return true;
    ModPAC::MensajePAC = u"Ocurrio un error al procesar la respuesta XML del Web Service Error Code: "_s +
                         QString::number(linea) + u" Razon:  "_s + razon;
    return false;
}

QString ErrorDeLectura(const QString &descripcion)
{
    return u" Error: 91\r\nDescripción"_s + descripcion;
}

} // namespace PostPac
