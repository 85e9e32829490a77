/*
 * Implements a SOAP stamping client and its stamp-recovery companion. TimbrarAteb reads the sealed
 * file and the VARSIS account, fills an envelope template, and posts it through PostPac::Enviar
 * with two callbacks: ProcesarRespuestaAteb for an HTTP 200 answer and RechazoAteb for the refusal
 * text. ProcesarRespuestaAteb records the SOAP header's fields and stores the stamp. While
 * storing, it points ModTimbre::RecuperarTimbre at ModPacRec::RecuperarTimbre, which reposts the
 * file remembered in RutaXMLTimbrado to the recovery service.
 */
#include "ModPacAteb.h"

#include "ModPAC.h"
#include "ModTimbre.h"
#include "Mod_MultiPac.h"
#include "PostPac.h"

#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"

#include <QDomDocument>
#include <QUrl>

#include <array>

using namespace Qt::StringLiterals;

namespace {

const QString TituloEspera = u" Enviando a Web Service SAT... "_s;
const QString RutaRecuperacion = u"/wsTimbradoRec.asmx"_s;

// The envelope of an ATEB operation whose body carries cfdiBytes.
QString Plantilla(const QString &operacion)
{
    // %1 appears twice, for the opening and the closing tag, and arg fills both: "GeneraTimbre"
    // gives <GeneraTimbre><cfdiBytes>…</cfdiBytes></GeneraTimbre>.
    return u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Header><AuthenticationHeader><UserName>string</UserName><Password>string</Password>"
           "</AuthenticationHeader></soap:Header>"
           "<soap:Body><%1><cfdiBytes>base64Binary</cfdiBytes></%1></soap:Body>"
           "</soap:Envelope>"_s.arg(operacion);
}

// The account of VARSIS; false when there is none to send.
enum class Cuenta { Lista, SinFila, Nula, ErrorBD };

Cuenta LeerCuenta(QString &usuario, QString &password)
{
    Consulta q(u"SELECT USUARIOPAC, PASSWORDPAC FROM VARSIS LIMIT 1"_s);
    // Only a failed query writes MensajePAC here; the caller decides the message for the other
    // results that are not Lista.
    if (!q.Ejecutar()) {
        ModPAC::MensajePAC = q.Error().descripcion();
        return Cuenta::ErrorBD;
    }
    if (!q.Siguiente())
        return Cuenta::SinFila;
    // A NULL in either column is told apart from an empty string, so an empty user or password
    // still counts as Lista.
    if (q.Valor(0).isNull() || q.Valor(1).isNull())
        return Cuenta::Nula;
    usuario = q.Valor(0).toString();
    password = q.Valor(1).toString();
    return Cuenta::Lista;
}

// The filled envelope of an operation, as text.
QString Sobre(const QString &operacion, const QString &usuario, const QString &password,
              const QByteArray &cfdi)
{
    QDomDocument documento;
    RutaXml::Cargar(documento, Plantilla(operacion));
    const QString ns = ModPAC::EspacioNombresAteb().valor();
    // Set as attributes, so that the serialisation escapes the setting.
    RutaXml::Seleccionar(documento, u"/soap:Envelope/soap:Header/AuthenticationHeader"_s)
        .toElement()
        .setAttribute(u"xmlns"_s, ns);
    RutaXml::Seleccionar(documento, u"/soap:Envelope/soap:Body/"_s + operacion)
        .toElement()
        .setAttribute(u"xmlns"_s, ns);
    PostPac::PonerTexto(documento, u"/soap:Envelope/soap:Header/AuthenticationHeader/UserName"_s, usuario);
    PostPac::PonerTexto(documento, u"/soap:Envelope/soap:Header/AuthenticationHeader/Password"_s, password);
    // The file's raw bytes travel base64-encoded, so the envelope carries them unchanged whatever
    // their encoding.
    PostPac::PonerTexto(documento, u"/soap:Envelope/soap:Body/"_s + operacion + u"/cfdiBytes"_s,
                        QString::fromLatin1(cfdi.toBase64()));
    return documento.toString(-1);
}

// The element's text, or when it is empty the raw text between the first
// <etiqueta> and </etiqueta> of the answer (a stamp sent as markup).
QString TextoResultado(const QDomNode &nodo, const QString &respuesta, const QString &etiqueta)
{
    const QString texto = nodo.toElement().text();
    if (!texto.isEmpty())
        return texto;
    const QString apertura = u'<' + etiqueta + u'>';
    const qsizetype inicio = respuesta.indexOf(apertura);
    const qsizetype fin = respuesta.indexOf(u"</"_s + etiqueta + u'>');
    // fin must lie at or past the end of the opening tag. For "<R>x</R>": inicio is 0, apertura
    // has size 3, fin is 4, and the result is "x". "<R></R>" gives fin 3 and an empty result.
    if (inicio < 0 || fin < inicio + apertura.size())
        return {};
    return respuesta.mid(inicio + apertura.size(), fin - inicio - apertura.size());
}

// The value after marca (past its opening quote) up to one character
// before fin; empty when either is missing.
QString ValorEncabezado(const QString &encabezado, const QString &marca, const QString &fin,
                        qsizetype finDesde = 0)
{
    const qsizetype p = encabezado.indexOf(marca);
    if (p < 0)
        return {};
    // The +1 skips the opening quote after marca, and f - 1 drops the closing quote before fin.
    // With marca " ID=" and fin " Detail=", the text ' ID="7" Detail=' gives p 0, inicio 5, f 7,
    // and the value 7.
    const qsizetype inicio = p + marca.size() + 1;
    const qsizetype f = encabezado.indexOf(fin, qMax(inicio, finDesde));
    // A missing end, or one that leaves no room between the quotes, gives an empty value instead
    // of a negative length.
    if (f < 0 || f - 1 < inicio)
        return {};
    return encabezado.mid(inicio, f - 1 - inicio);
}

// The text of GeneraTimbreResult: a stamp, or the provider's report.
QString ResultadoTimbre(const QDomDocument &documento, const QString &respuesta)
{
    return TextoResultado(
        RutaXml::Seleccionar(documento, u"/soap:Envelope/soap:Body/GeneraTimbreResponse/GeneraTimbreResult"_s),
        respuesta, u"GeneraTimbreResult"_s);
}

// The refusal text ProcesarRespuestaAteb gives for the error report an
// answer carries ("Problema: …"); empty when it carries a stamp, no
// report, or the report that the document was stamped already.
QString RechazoAteb(const QString &respuesta, const QString &serie, int folio)
{
    QDomDocument documento;
    // Text that does not parse gives no refusal text.
    if (!RutaXml::Cargar(documento, respuesta))
        return {};
    return ModTimbre::TextoRechazo(ResultadoTimbre(documento, respuesta), serie, folio);
}

} // namespace

namespace ModPAC {

const Ajuste<QString> &EspacioNombresAteb()
{
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"EspacioNombresAteb"_s, u"http://tempuri.org/"_s);
    return ajuste;
}

bool TimbrarAteb(const QString &rutaXML, const QString &serie, int folio, const QString &urlSoap,
                 const QString &url)
{
    // Stored before anything can fail, so the recovery used while the answer is processed posts
    // this same file.
    RutaXMLTimbrado = rutaXML;
    const QByteArray cfdi = PostPac::LeerArchivo(rutaXML);
    if (cfdi.isEmpty())
        return false;
    QString usuario, password;
    switch (LeerCuenta(usuario, password)) {
    case Cuenta::ErrorBD:
        return false;
    case Cuenta::SinFila:
    case Cuenta::Nula:
        MensajePAC = TextoSinCuenta;
        return false;
    case Cuenta::Lista:
        break;
    }
    if (!PostPac::DireccionPermitida(url))
        return false;
    // Cleared only once every local check has passed, so the reasons set above survive for the
    // caller.
    MensajePAC.clear();
    return PostPac::Enviar(
        Sobre(u"GeneraTimbre"_s, usuario, password, cfdi), urlSoap, url, TituloEspera, serie, folio,
        [&](const QString &respuesta) { return ProcesarRespuestaAteb(respuesta, serie, folio); },
        [&](const QString &respuesta) { return RechazoAteb(respuesta, serie, folio); });
}

bool ProcesarRespuestaAteb(const QString &respuesta, const QString &serie, int folio)
{
    QDomDocument documento;
    if (!PostPac::CargarRespuesta(documento, respuesta))
        return false;
    const QString timbre = ResultadoTimbre(documento, respuesta);
    if (respuesta.contains(u"ResponseHeader"_s)) {
        // The header is cut out as raw text, from "<soap:Header>" through the 14 characters of
        // "</soap:Header>". With inicio 40 and fin 300, the slice is 300 + 14 − 40 = 274
        // characters long.
        const qsizetype inicio = respuesta.indexOf(u"<soap:Header>"_s);
        const QString cierre = u"</soap:Header>"_s;
        const qsizetype fin = respuesta.indexOf(cierre);
        // The header is the provider's record of the request; losing it
        // must not lose the stamp.
        if (inicio >= 0 && fin > inicio)
            (void)GuardarEncabezadoRespuesta(respuesta.mid(inicio, fin + cierre.size() - inicio), serie,
                                             folio);
    }

    // The provider's "already stamped" report is answered with the stamp it
    // keeps, from this same provider only.
    const auto anterior = ModTimbre::RecuperarTimbre;
    // The lambda captures nothing; it reads RutaXMLTimbrado when it is called, which is the file
    // TimbrarAteb set.
    ModTimbre::RecuperarTimbre = [](const QString &s, int f) {
        return ModPacRec::RecuperarTimbre(RutaXMLTimbrado, s, f);
    };
    const bool guardado = GuardarTimbre(timbre, serie, folio);
    // Restored at once, so the override lasts for this one store only.
    ModTimbre::RecuperarTimbre = anterior;
    // A failed store whose message begins "Problema: " is taken as a refusal the provider stated,
    // not as a transport or reading failure.
    if (!guardado && MensajePAC.startsWith(u"Problema: "_s))
        Mod_MultiPac::RechazoLeido = true;
    return guardado;
}

bool GuardarEncabezadoRespuesta(const QString &encabezado, const QString &serie, int folio)
{
    // An empty header counts as success, with nothing written.
    if (encabezado.isEmpty())
        return true;
    struct Campo {
        const char *columna, *marca, *fin;
    };
    // Each value ends where the next attribute's marker begins, so the table relies on the header
    // listing its attributes in this order. The last four are read after "CFDI Id=".
    static const std::array<Campo, 13> campos = {{
        {"TRACKID", " trackId=", " RequestDateTime="},
        {"REQUESTDATETIME", " RequestDateTime=", " IPCaller="},
        {"IPCALLER", " IPCaller=", " ClienteId="},
        {"CLIENTEID", " ClienteId=", " Estatus="},
        {"ESTATUS", " Estatus=", " ID="},
        {"ID", " ID=", " Detail="},
        {"DETAIL", " Detail=", " Ambiente="},
        {"AMBIENTE", " Ambiente=", " xmlns="},
        {"XMLNS", " xmlns=", ">"},
        {"CFDIID", "CFDI Id=", " FechaHora="},
        {"FECHAHORA", " FechaHora=", " RFCEmisor="},
        {"RFCEMISOR", " RFCEmisor=", " RFCReceptor="},
        {"RFCRECEPTOR", " RFCReceptor=", " />"},
    }};
    // The whole header goes first, under ENCABEZADO, so that columnas and valores stay
    // index-aligned at 14 entries each.
    QStringList columnas{u"ENCABEZADO"_s};
    QVariantList valores{encabezado};
    for (const Campo &c : campos) {
        columnas.append(QString::fromLatin1(c.columna));
        // The namespace ends at the start tag's ">", past "<soap:Header>".
        const qsizetype desde = columnas.last() == u"XMLNS"_s ? 14 : 0;
        valores.append(
            ValorEncabezado(encabezado, QString::fromLatin1(c.marca), QString::fromLatin1(c.fin), desde));
    }
    return Mod_MultiPac::EscribirRespuesta(serie, folio, columnas, valores);
}

} // namespace ModPAC

namespace ModPacRec {

const Ajuste<QString> &DireccionRecuperacion()
{
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"DireccionRecuperacionAteb"_s, QString());
    return ajuste;
}

namespace {

QString DireccionServicio()
{
    const QString base = DireccionRecuperacion().valor().trimmed();
    if (base.isEmpty())
        return {};
    QUrl url(base.contains(u"://"_s) ? base : u"https://"_s + base);
    url.setPath(RutaRecuperacion);
    return url.toString();
}

QString AccionRecuperacion()
{
    QString ns = ModPAC::EspacioNombresAteb().valor();
    if (!ns.endsWith(u'/'))
        ns += u'/';
    return ns + u"GeneraTimbreRec"_s;
}

} // namespace

QString RecuperarTimbre(const QString &rutaXML, const QString &serie, int folio)
{
    QByteArray cfdi = PostPac::LeerArchivo(rutaXML);
    if (cfdi.isEmpty())
        return u"Error"_s;
    // The file goes as one line, byte for byte otherwise: its accented
    // letters must reach the provider as they were sealed.
    cfdi.replace('\r', QByteArray()).replace('\n', QByteArray());
    QString usuario, password;
    // Unlike TimbrarAteb, a NULL account shows a message box here. A missing row fails without a
    // message, and a query error leaves only the text LeerCuenta stored.
    switch (LeerCuenta(usuario, password)) {
    case Cuenta::ErrorBD:
    case Cuenta::SinFila:
        return u"Error"_s;
    case Cuenta::Nula:
        Mensajes::Mostrar(u"Debe especificar usuario y contraseña para timbrado"_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, u"ZORVATFAC"_s);
        return u"Error"_s;
    case Cuenta::Lista:
        break;
    }
    ModPAC::MensajePAC.clear();
    // Both are cleared so that no stamp or message from an earlier recovery outlives this one.
    TimbreRecuperado.clear();
    if (!EnviarSoapRec(Sobre(u"GeneraTimbreRec"_s, usuario, password, cfdi), AccionRecuperacion(), serie,
                       folio))
        return u"Error"_s;
    // This may be the provider's error text rather than a stamp; it is returned as it came.
    return TimbreRecuperado;
}

bool EnviarSoapRec(const QString &sobre, const QString &accionSoap, const QString &serie, int folio)
{
    const QString url = DireccionServicio();
    if (!PostPac::DireccionPermitida(url))
        return false;
    const PeticionHttp::Respuesta respuesta = PeticionHttp::EnviarSOAP(QUrl(url), sobre.toUtf8(), accionSoap);
    // A transport failure returns false without writing MensajePAC, which RecuperarTimbre has just
    // cleared.
    if (!respuesta.contesto)
        return false;
    if (respuesta.estado == 200)
        return LeerRespuestaRec(respuesta.texto, serie, folio);
    ModPAC::MensajePAC = u"Error Codigo de Estado Web Service Status: "_s +
                         QString::number(respuesta.estado) + u": "_s + respuesta.textoEstado;
    return false;
}

bool LeerRespuestaRec(const QString &respuesta, const QString &, int)
{
    QDomDocument documento;
    if (!PostPac::CargarRespuesta(documento, respuesta))
        return false;
    const QDomNode resultado = RutaXml::Seleccionar(
        documento, u"/soap:Envelope/soap:Body/GeneraTimbreRecResponse/GeneraTimbreRecResult"_s);
    // Only a missing result element fails. An empty one still returns true, with TimbreRecuperado
    // taken from TextoResultado, possibly empty.
    if (resultado.isNull()) {
        ModPAC::MensajePAC = PostPac::ErrorDeLectura(u"No se encontró el elemento GeneraTimbreRecResult"_s);
        return false;
    }
    TimbreRecuperado = TextoResultado(resultado, respuesta, u"GeneraTimbreResult"_s);
    return true;
}

} // namespace ModPacRec
