/*
 * Signs DFacture's service agreement. FirmarManifiestoDfacture checks the RFC and the address,
 * reads the key file and base64-encodes it, writes the SOAP envelope by hand, and Enviar posts it
 * and passes a 200 answer to GuardarManifiesto, which finds the base64 manifest in the reply,
 * decodes it and writes the PDF to the taxpayer's file. Buffers holding the key or a password are
 * overwritten with Borrar as soon as they are no longer needed. MensajeManifiesto is emptied at
 * the start of every signature and set on every road that fails.
 */
#include "ReglasManifiesto.h"

#include "ModPAC.h"
#include "ModPacDfacture.h"
#include "PostPac.h"

#include "core/base/ErrorBD.h"
#include "core/base/ModBase64.h"
#include "core/common/ReglaRFC.h"
#include "core/db/Conexion.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace Mod_ManifiestoDfacture {

namespace {

// The element GuardarManifiesto reads; the reply is parsed without namespace processing, so these
// prefixes are matched as written.
const QString Resultado = u"/s:Envelope/s:Body/FirmaManifiestoResponse/FirmaManifiestoResult/a:manifiesto"_s;
// The first bytes of any PDF file, which tell a real PDF from an error text encoded the same way.
const QByteArray InicioPdf = QByteArrayLiteral("%PDF-");

// Overwrites every character with NUL before emptying the string.
void Borrar(QString &texto)
{
    texto.fill(QChar(u'\0'));
    texto.clear();
}

void Borrar(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

// Appends <nombre>value</nombre> in UTF-8 with the value escaped, so "a<b" becomes "a&lt;b"; the
// escaped copies are wiped before returning.
void Elemento(QByteArray &sobre, const char *nombre, const QString &valor)
{
    QString escapado = valor.toHtmlEscaped();
    QByteArray bytes = escapado.toUtf8();
    sobre += '<';
    sobre += nombre;
    sobre += '>';
    sobre += bytes;
    sobre += "</";
    sobre += nombre;
    sobre += '>';
    Borrar(escapado);
    Borrar(bytes);
}

// Adds a slash only when the namespace lacks one: "ns" and "ns/" both give
// "ns/IWSTimbradoSOAP/FirmaManifiesto".
QString Accion()
{
    QString ns = ModDfacture::EspacioNombresDfacture().valor();
    if (!ns.endsWith(u'/'))
        ns += u'/';
    return ns + u"IWSTimbradoSOAP/FirmaManifiesto"_s;
}

// Only the request's own bytes hold the key and its password: the envelope
// is written out by hand, so that they can be wiped after the call.
QByteArray Sobre(const QString &llave, const QString &password, const QString &rfc, const QString &nombre)
{
    // The namespace and the six fields are escaped and written in this fixed order: user,
    // password, rfc, nombre, llave, password_llave.
    QByteArray sobre = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                       "<FirmaManifiesto xmlns=\"";
    sobre += ModDfacture::EspacioNombresDfacture().valor().toHtmlEscaped().toUtf8();
    sobre += "\">";
    Elemento(sobre, "user", ModDfacture::UsuarioDfacture().valor());
    Elemento(sobre, "password", ModDfacture::PasswordDfacture().valor());
    Elemento(sobre, "rfc", rfc);
    Elemento(sobre, "nombre", nombre);
    Elemento(sobre, "llave", llave);
    Elemento(sobre, "password_llave", password);
    sobre += "</FirmaManifiesto></s:Body></s:Envelope>";
    return sobre;
}

bool Enviar(QByteArray &sobre, const QString &direccion, const QString &rfc)
{
    // The envelope is wiped right after the call, whatever the answer.
    const PeticionHttp::Respuesta respuesta = PeticionHttp::EnviarSOAP(QUrl(direccion), sobre, Accion());
    Borrar(sobre);
    // No answer at all gives the transport failure's text; an answer other than 200 gives its
    // status; only a 200 answer is read for the PDF.
    if (!respuesta.contesto) {
        MensajeManifiesto = ModPAC::TextoFalloTransporte(respuesta.estado, respuesta.textoEstado);
        return false;
    }
    if (respuesta.estado != 200) {
        MensajeManifiesto = u"Error Codigo de Estado Web Service Status: "_s +
                            QString::number(respuesta.estado) + u": "_s + respuesta.textoEstado +
                            u"Al Firmar Manifiesto Dfacture"_s;
        return false;
    }
    return GuardarManifiesto(respuesta.texto, rfc);
}

} // namespace

QString RutaManifiesto(const QString &rfc)
{
    return QDir(ModEstandar::CarpetaDatos()).filePath(u"ManifiestoDfacture"_s + rfc + u".pdf"_s);
}

bool FirmarManifiestoDfacture(const QString &rutaLlave, QString &password, const QString &rfc,
                              const QString &nombre)
{
    MensajeManifiesto.clear();
    bool firmado = false;
    // The RFC names the file the answer is written to.
    if (!ReglaRFC::ConForma(rfc)) {
        MensajeManifiesto = u"El RFC del contribuyente no es válido: "_s + rfc;
    } else if (const QString direccion = ModDfacture::DireccionServicio();
               !direccion.isEmpty() && !PeticionHttp::DireccionSegura(QUrl(direccion))) {
        MensajeManifiesto = u"La dirección del servicio debe usar https: "_s + direccion;
    } else {
        QFile archivo(rutaLlave);
        QByteArray bytes;
        // An empty path, a file that cannot be opened and an empty file all leave bytes empty and
        // end with the same message.
        if (!rutaLlave.isEmpty() && archivo.open(QIODevice::ReadOnly))
            bytes = archivo.readAll();
        if (bytes.isEmpty()) {
            MensajeManifiesto = u"No se pudo leer el archivo de la llave: "_s + rutaLlave;
        } else {
            QString llave = ModBase64::CodificarBytesBase64(bytes);
            QByteArray sobre = Sobre(llave, password, rfc, nombre);
            Borrar(llave);
            Borrar(bytes);
            // The key text, the key bytes and the password are wiped once the envelope holds them,
            // before the request leaves.
            Borrar(password);
            firmado = Enviar(sobre, direccion, rfc);
        }
    }
    // Wiped again here so that the roads that fail before the request also end with the password
    // cleared.
    Borrar(password);
    return firmado;
}

bool GuardarManifiesto(const QString &respuesta, const QString &rfc)
{
    if (!ReglaRFC::ConForma(rfc)) {
        MensajeManifiesto = u"El RFC del contribuyente no es válido: "_s + rfc;
        return false;
    }
    QDomDocument documento;
    QString razon;
    int linea = 0;
    // The line number and reason of a malformed reply go into the message.
    if (!documento.setContent(respuesta, false, &razon, &linea)) {
        MensajeManifiesto = u"Ocurrio un error al procesar la respuesta XML del Web Service Error Code: "_s +
                            QString::number(linea) + u" Razon:  "_s + razon;
        return false;
    }
    const QDomNode nodo = RutaXml::Seleccionar(documento, Resultado);
    if (nodo.isNull()) {
        MensajeManifiesto = PostPac::ErrorDeLectura(u"No se encontró el manifiesto (a:manifiesto)"_s);
        return false;
    }
    const QString texto = nodo.toElement().text();
    // The check is case-sensitive: "Error" is not caught here and goes on to the base64 decoding.
    if (texto.contains(u"error"_s)) {
        MensajeManifiesto = texto;
        return false;
    }
    QString base64 = texto;
    // The base64 text may be wrapped over lines or indented, so every space, CR, LF and tab is
    // removed before decoding.
    base64.remove(u' ').remove(u'\r').remove(u'\n').remove(u'\t');
    ErrorManejado error;
    const std::optional<QByteArray> pdf = ModBase64::DecodificarBase64Bytes(base64, &error);
    if (!pdf) {
        MensajeManifiesto =
            u" Error: "_s + QString::number(error.numero) + u"\r\nDescripción"_s + error.descripcion;
        return false;
    }
    // A service that answers in words where the PDF should be: its words
    // are the failure, and nothing is opened.
    if (!pdf->startsWith(InicioPdf)) {
        MensajeManifiesto = QString::fromUtf8(*pdf);
        return false;
    }
    const QString ruta = RutaManifiesto(rfc);
    // QSaveFile writes to a separate file and replaces the target only on commit, so a failed or
    // short write leaves a PDF kept earlier as it was.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(*pdf) != pdf->size() || !archivo.commit()) {
        MensajeManifiesto =
            u"No se pudo guardar el manifiesto en "_s + ruta + u": "_s + archivo.errorString();
        return false;
    }
    return true;
}

} // namespace Mod_ManifiestoDfacture
