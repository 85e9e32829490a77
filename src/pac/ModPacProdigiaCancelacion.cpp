/*
 * Cancels a stamped CFDI through Prodigia's cancelar operation. Cancelar reads the taxpayer from
 * VARSIS (the RFC, the certificate and key files as Base64, and the decoded password), builds the
 * arregloUUID line from CANCELACION, fills and posts the envelope, and Juzgar reads the answer.
 * Each run ends in one of three outcomes. Aceptada stores the acknowledgement in a file and in
 * DATOSELECTRONICA. Fallida stores only a cancellation code and shows a box. Interrumpida stores
 * nothing and leaves its reason in MensajePAC. The key, its password and the envelope bytes are
 * wiped with PKI::Borrar once they are no longer needed.
 */
#include "ModPacProdigiaCancelacion.h"

#include "ClsOnReadyStateHttp.h"
#include "CodigosCancelacion.h"
#include "FrmTimbrarStatus.h"
#include "ModPAC.h"
#include "ModPacProdigia.h"
#include "Mod_MultiPac.h"
#include "PostPac.h"
#include "ProdigiaXMLPatch.h"

#include "core/base/ArchivoEntero.h"
#include "core/base/BASE64.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

#include <QDomDocument>
#include <QFile>
#include <QUrl>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace ModPacProdigia {

namespace {

const QString TituloEspera = u" Enviando petición, espere un momento... "_s;
const QString TituloError = u"Error al Cancelar"_s;
const QString &NoCancelado = CodigosCancelacion::NoSePudoCancelar;
const QString Tipo = u"CANCELACION"_s;

// Aceptada and Fallida both reach the database; Interrumpida means nothing about the try was
// stored.
enum class Desenlace { Aceptada, Fallida, Interrumpida };

Desenlace Interrumpir(const QString &motivo)
{
    ModPAC::MensajePAC = motivo;
    return Desenlace::Interrumpida;
}

// What VARSIS gives the request. The key and its password are wiped when
// the request is done with them.
struct Emisor {
    QString rfc;
    QString certificado; // Base64 of the whole file
    QString llave;       // Base64 of the whole file
    QString password;
    // The Emisor is a local of Cancelar, so the key and password are wiped on every return path;
    // the certificate is not wiped.
    ~Emisor()
    {
        PKI::Borrar(llave);
        PKI::Borrar(password);
    }
};

// The whole file in Base64; empty, with the reason in MensajePAC, when it
// is missing or empty.
QString ArchivoBase64(const QString &nombre)
{
    const QString ruta = VARIABLESPKI::RutaArchivo(nombre);
    QByteArray bytes = PostPac::LeerArchivo(ruta);
    const QString texto = QString::fromLatin1(bytes.toBase64());
    // The raw file bytes are wiped once encoded. A missing or empty file gives empty Base64, which
    // is what sets the message.
    PKI::Borrar(bytes);
    if (texto.isEmpty())
        ModPAC::MensajePAC = u"No se pudo leer el archivo: "_s + ruta;
    return texto;
}

bool LeerEmisor(Emisor &emisor)
{
    // Only the first VARSIS row is read. The steps stop at the first file that cannot be read, so
    // MensajePAC names that file.
    Consulta q(u"SELECT RFC, ARCHCERTIFICADO, SELLO, CONTRAS FROM VARSIS"_s);
    if (!q.Ejecutar()) {
        ModPAC::MensajePAC = q.Error().descripcion();
        return false;
    }
    if (!q.Siguiente()) {
        ModPAC::MensajePAC = u"No hay datos del contribuyente (VARSIS)"_s;
        return false;
    }
    emisor.rfc = q.Valor(0).toString();
    emisor.certificado = ArchivoBase64(q.Valor(1).toString());
    if (emisor.certificado.isEmpty())
        return false;
    emisor.llave = ArchivoBase64(q.Valor(2).toString());
    if (emisor.llave.isEmpty())
        return false;
    QString guardada = q.Valor(3).toString();
    // CONTRAS holds the password in Base64; the stored copy is wiped after decoding.
    emisor.password = BASE64::DecodificarBase64(guardada);
    PKI::Borrar(guardada);
    return true;
}

QString RutaOperacion(const QString &hijo)
{
    // For example, hijo "key" gives /soapenv:Envelope/soapenv:Body/tim:cancelar/key.
    return u"/soapenv:Envelope/soapenv:Body/"_s + ObtenerMetodo(Tipo) + u'/' + hijo;
}

// The POST of the request: the answer text on HTTP 200, otherwise empty
// with the reason in error. The envelope's bytes are wiped after the send.
QString Enviar(QByteArray &sobre, const QString &url, QString &error)
{
    // A progress window is shown on FrmTimbrarStatus for the length of the POST and closed before
    // the answer is judged.
    auto espera = std::make_unique<ClsOnReadyStateHttp>();
    espera->setCaption(TituloEspera);
    espera->Init(FrmTimbrarStatus::Instancia());
    espera->setValue(1);
    // The service takes an empty SOAP action.
    const PeticionHttp::Respuesta respuesta = PeticionHttp::EnviarSOAP(QUrl(url), sobre, u""_s);
    // The envelope holds the key and password, so it is wiped right after the send, whatever the
    // outcome.
    PKI::Borrar(sobre);
    espera->setValue(0);
    espera->Terminar();
    espera.reset();

    // EstadoHTTP is set for every attempt, including one that got no answer.
    Mod_MultiPac::EstadoHTTP = QString::number(respuesta.estado);
    if (!respuesta.contesto) {
        error = ModPAC::TextoFalloTransporte(respuesta.estado, respuesta.textoEstado);
        return {};
    }
    if (respuesta.estado != 200) {
        error = u"Error Codigo de Estado Web Service Status: "_s + QString::number(respuesta.estado) +
                u": "_s + respuesta.textoEstado + u" , Respuesta recibida: "_s + respuesta.texto;
        return {};
    }
    return respuesta.texto;
}

Desenlace Fallar(const QString &serie, int folio, const QString &codigo, const QString &texto,
                 Mensajes::Icono icono)
{
    // When the code cannot be stored, the outcome becomes Interrumpida with the database error,
    // and no box is shown.
    ErrorBD error;
    if (!GuardarAcuseCancelacion(serie, folio, codigo, QString(), &error))
        return Interrumpir(error.descripcion());
    Mensajes::Mostrar(texto, icono, Mensajes::Botones::Aceptar, TituloError);
    return Desenlace::Fallida;
}

QString TextoEn(const QDomNode &desde, const QString &ruta)
{
    return RutaXml::Seleccionar(desde, ruta).toElement().text();
}

// The acknowledgement as its bytes declare them (UTF-8), without a
// byte-order mark.
std::optional<ProdigiaXMLPatch::DocumentoXml> LeerAcuse(const QString &base64)
{
    // Invalid Base64 gives nullopt instead of a partly decoded acknowledgement.
    const auto bytes =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    QString texto = QString::fromUtf8(*bytes);
    // Every U+FEFF in the text is removed, not only a leading one.
    texto.remove(QChar(0xFEFF));
    return ProdigiaXMLPatch::DocumentoXml::Cargar(texto.trimmed());
}

Desenlace Aceptar(const QDomDocument &servicio, const QString &rutaXML, const QString &serie, int folio)
{
    // The code is taken from the first cancelacion entry.
    QString codigo = TextoEn(servicio, u"/servicioCancel/cancelaciones/cancelacion/codigo"_s).trimmed();
    std::optional<ProdigiaXMLPatch::DocumentoXml> acuse =
        LeerAcuse(TextoEn(servicio, u"/servicioCancel/acuseCancelBase64"_s));
    if (!acuse || !acuse->Raiz())
        return Interrumpir(u"El acuse de cancelación no es XML"_s);
    // The database keeps the text as loaded; only the file copy is indented.
    const QString guardado = acuse->Texto();
    IndentarNodoXML(*acuse->Raiz(), 0);
    QString error;
    const QString archivo =
        CodigosCancelacion::ArchivoAcuse(CarpetaDeArchivo(rutaXML), serie, folio);
    // The file is written before the database row, so a failed write interrupts with nothing
    // stored.
    if (!ModEstandar::EscribirArchivoEntero(archivo, acuse->Texto().toUtf8(), &error))
        return Interrumpir(error);
    // The authority's "cancelled" is taken for "in process" until its own
    // status query says otherwise.
    if (codigo == CodigosCancelacion::Cancelado)
        codigo = CodigosCancelacion::EnProceso;
    ErrorBD fallo;
    if (!GuardarAcuseCancelacion(serie, folio, codigo, guardado, &fallo))
        return Interrumpir(fallo.descripcion());
    return Desenlace::Aceptada;
}

Desenlace Juzgar(const QString &respuesta, const QString &errorPost, const QString &rutaXML,
                 const QString &serie, int folio)
{
    // An empty answer with a POST error, including a refused address, becomes a stored
    // NoSePudoCancelar and an exclamation box.
    if (!errorPost.isEmpty() && respuesta.isEmpty()) {
        ModPAC::MensajePAC = errorPost;
        return Fallar(serie, folio, NoCancelado, u"No se pudo Cancelar: "_s + errorPost,
                      Mensajes::Icono::Exclamacion);
    }
    QDomDocument documento;
    if (!PostPac::CargarRespuesta(documento, respuesta))
        return Fallar(serie, folio, NoCancelado, ModPAC::MensajePAC, Mensajes::Icono::Critico);
    const QDomNode retorno = RutaXml::Seleccionar(documento, u"/S:Envelope/S:Body/"_s +
                                                                 ObtenerMetodoRespuesta(Tipo) + u"/return"_s);
    if (retorno.isNull()) {
        ModPAC::MensajePAC = u"Ocurrio un error al procesar la respuesta XML del Web Service Error: No se "
                             "encontró el nodo Return en la respuesta"_s;
        return Fallar(serie, folio, NoCancelado, ModPAC::MensajePAC, Mensajes::Icono::Critico);
    }
    QDomDocument servicio;
    // A missing or differently named inner document interrupts without storing a code.
    if (!RutaXml::Cargar(servicio, retorno.toElement().text()) ||
        servicio.documentElement().tagName() != u"servicioCancel"_s)
        return Interrumpir(u"La respuesta no trae el documento servicioCancel"_s);
    if (TextoEn(servicio, u"/servicioCancel/statusOk"_s) == u"true"_s)
        return Aceptar(servicio, rutaXML, serie, folio);
    // A failed cancellation stores the code the service stated, which may be empty, as the
    // document's cancellation code.
    const QString codigo = TextoEn(servicio, u"/servicioCancel/codigo"_s);
    ModPAC::MensajePAC = u"Error al cancelar\r\nCódigo de respuesta: "_s + codigo +
                         u".\r\n Mensaje de respuesta: "_s + TextoEn(servicio, u"/servicioCancel/mensaje"_s);
    return Fallar(serie, folio, codigo, ModPAC::MensajePAC, Mensajes::Icono::Critico);
}

Desenlace Cancelar(const QString &rutaXML, const QString &serie, int folio, const QString &urlCan)
{
    Emisor emisor;
    if (!LeerEmisor(emisor))
        return Desenlace::Interrumpida;
    ErrorBD error;
    // An empty arreglo alone is not an error; only a set ErrorBD stops the request here.
    const QString arreglo = ArmarArregloUUID(serie, folio, &error);
    if (error.hay())
        return Interrumpir(error.descripcion());
    // The key and its password go only where they are protected on the way.
    if (!PostPac::DireccionPermitida(urlCan))
        return Juzgar(QString(), ModPAC::MensajePAC, rutaXML, serie, folio);

    QByteArray bytes;
    {
        QDomDocument sobre;
        RutaXml::Cargar(sobre, ObtenerPlantillaSOAP(Tipo));
        AsignarCredenciales(sobre, ObtenerMetodo(Tipo));
        PostPac::PonerTexto(sobre, RutaOperacion(u"rfcEmisor"_s), emisor.rfc);
        PostPac::PonerTexto(sobre, RutaOperacion(u"arregloUUID"_s), arreglo);
        PostPac::PonerTexto(sobre, RutaOperacion(u"cert"_s), emisor.certificado);
        PostPac::PonerTexto(sobre, RutaOperacion(u"key"_s), emisor.llave);
        PostPac::PonerTexto(sobre, RutaOperacion(u"keyPass"_s), emisor.password);
        QString texto = sobre.toString(-1);
        bytes = texto.toUtf8();
        PKI::Borrar(texto);
    }
    QString errorPost;
    const QString respuesta = Enviar(bytes, urlCan, errorPost);
    return Juzgar(respuesta, errorPost, rutaXML, serie, folio);
}

} // namespace

bool CancelarProdigia(const QString &rutaXML, const QString &serie, int folio, const QString &,
                      const QString &, const QString &urlCan)
{
    // MensajePAC is cleared so a reason from an earlier operation cannot outlive this call.
    ModPAC::MensajePAC.clear();
    const Desenlace desenlace = Cancelar(rutaXML, serie, folio, urlCan);
    if (desenlace == Desenlace::Interrumpida)
        return false;
    // The sealed file is deleted after Aceptada and Fallida alike; only an interrupted run keeps
    // it.
    if (!rutaXML.isEmpty() && QFile::exists(rutaXML))
        QFile::remove(rutaXML);
    return desenlace == Desenlace::Aceptada;
}

bool GuardarAcuseCancelacion(const QString &serie, int folio, const QString &codigo, const QString &acuse,
                             ErrorBD *error)
{
    // The update covers the row whatever its UUID, and an acknowledgement passed as empty clears
    // any earlier one.
    Consulta u(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ?, ACUSECANCELACION = ? "
               "WHERE SERIE = ? AND FOLIO = ?"_s);
    u << codigo << acuse << serie << folio;
    if (u.Ejecutar())
        return true;
    if (error)
        *error = u.Error();
    return false;
}

QString ArmarArregloUUID(const QString &serie, int folio, ErrorBD *error)
{
    Consulta e(u"SELECT RFC FROM VARSIS"_s);
    Consulta q(u"SELECT UUID, RFCRECEPTOR, TOTAL, MOTIVO, UUIDSUSTITUYE FROM CANCELACION "
               "WHERE SERIE = ? AND FOLIO = ?"_s);
    q << serie << folio;
    q.NumerosExactos();
    // Both queries run before any row is read; if either fails, its error is passed back with an
    // empty result.
    for (Consulta *c : {&e, &q}) {
        if (!c->Ejecutar()) {
            if (error)
                *error = c->Error();
            return {};
        }
    }
    // With no VARSIS row, the emitter field is empty.
    const QString rfcEmisor = e.Siguiente() ? e.Valor(0).toString() : QString();
    QStringList campos;
    // With UUID U, receiver R, emitter E and motivo "02", the line is U|R|E|total|02, the total
    // formatted with the pattern 0.00. Motivo "01" appends UUIDSUSTITUYE as a sixth field. Without
    // a CANCELACION row the line is "||E|0.00|".
    if (q.Siguiente()) {
        const QString motivo = q.Valor(3).toString();
        campos = {q.Valor(0).toString(), q.Valor(1).toString(), rfcEmisor,
                  Formato(ModEstandar::LeerImporte(q.Valor(2), 6), u"0.00"_s), motivo};
        if (motivo == u"01"_s)
            campos.append(q.Valor(4).toString());
    } else {
        campos = {QString(), QString(), rfcEmisor, u"0.00"_s, QString()};
    }
    return campos.join(u'|');
}

QString CarpetaDeArchivo(const QString &ruta)
{
    // The cut is at the last slash or backslash, so "C:\a\b.xml" gives "C:\a\". A path with
    // neither gives -1 + 1 = 0 and thus an empty folder.
    const qsizetype corte = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return ruta.left(corte + 1);
}

} // namespace ModPacProdigia
