/*
 * Asks the maker's update service whether a newer version exists and keeps the offer in the
 * DATOS_ACTUALIZACION table. VerificarActualizacion drives it: it clears the last error and the
 * postponement count, and stops when no service address is configured. It then ensures the table
 * holds a row, queries the service with the RFC from VARSIS, and records the reply. The request
 * goes ConsultarActualizacion, EnviarSolicitudSOAP, LeerRespuestaConsulta, which leaves the reply
 * text in RespuestaConsulta. RegistrarOfertaActualizacion parses that text into the offer globals
 * and sets PosposicionesRestantes, and the update window is shown only when that count is not
 * negative.
 */
#include "Mod_Actualizaciones.h"

#include "core/base/Ajustes.h"
#include "core/base/Mensajes.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Consulta.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"

#include <QDomDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// scheme://host[:port] of the maker's update service. Empty: the maker has
// published none.
const Ajuste<QString> DireccionActualizacion(u"Servicios"_s, u"DireccionActualizacion"_s, QString());

// The path is fixed; only the scheme, host and port come from the setting.
const QString kRutaServicio = u"/zorvatfac/zorvat/ConsultaActualizacion.php"_s;

// Keeps only the latest failure, since each call overwrites ErrorVerificacion.
void Anotar(const QString &texto)
{
    Mod_Actualizaciones::ErrorVerificacion = texto;
    qWarning("Verificación de actualización: %s", qPrintable(texto));
}

// On failure it records "contexto: description", for example "VARSIS: ..." followed by the
// driver's text.
bool Ejecutar(Consulta &consulta, const char *contexto)
{
    if (consulta.Ejecutar())
        return true;
    Anotar(QString::fromLatin1(contexto) + u": "_s + consulta.Error().descripcion());
    return false;
}

} // namespace

namespace Mod_Actualizaciones {

QString DireccionServicio()
{
    const QString base = DireccionActualizacion.valor().trimmed();
    if (base.isEmpty())
        return {};
    // A setting without "://" is taken as a host for https. Any path or query in the setting is
    // replaced by the service path.
    QUrl url(base.contains(u"://"_s) ? base : u"https://"_s + base);
    url.setPath(kRutaServicio);
    url.setQuery(QString());
    return url.toString();
}

bool CrearTablaActualizacion()
{
    {
        BloqueEsquema b;
        b.ProbarTabla(u"DATOS_ACTUALIZACION"_s);
        if (b.Falta())
            b.CrearTabla({u"DATOS_ACTUALIZACION"_s,
                          {{u"ACTUALIZACION_DISPONIBLE"_s, u"int"_s},
                           {u"VERSION_ACTUALIZACION"_s, u"varchar(20)"_s},
                           {u"DESCRIPCION_ACTUALIZACION"_s, u"varchar(8000)"_s},
                           {u"URL_ACTUALIZACION"_s, u"varchar(8000)"_s}},
                          {}});
    }
    Consulta cuenta(u"SELECT COUNT(*) FROM DATOS_ACTUALIZACION"_s);
    if (!Ejecutar(cuenta, "DATOS_ACTUALIZACION") || !cuenta.Siguiente())
        return false;
    // A table that already has a row is left as it is. Only an empty table gets the placeholder
    // row with -1, meaning no offer, and empty texts.
    if (cuenta.Valor(0).toLongLong() > 0)
        return true;
    Consulta fila(u"INSERT INTO DATOS_ACTUALIZACION (ACTUALIZACION_DISPONIBLE, VERSION_ACTUALIZACION, "
                  "DESCRIPCION_ACTUALIZACION, URL_ACTUALIZACION) VALUES (-1, '', '', '')"_s);
    return Ejecutar(fila, "DATOS_ACTUALIZACION");
}

void VerificarActualizacion()
{
    // Both are reset on each check, so an earlier error or count never carries over to this one.
    ErrorVerificacion.clear();
    PosposicionesRestantes = -1;
    if (DireccionServicio().isEmpty())
        return;
    // An optional hook, called only when it is set.
    if (VerificarArchivosActualizador)
        VerificarArchivosActualizador();
    if (!CrearTablaActualizacion())
        return;
    // A failed or empty reply leaves the count at -1. If recording the reply fails, the count is
    // forced back to -1, so no window appears.
    if (ConsultarActualizacion() && !RespuestaConsulta.isEmpty()) {
        if (!RegistrarOfertaActualizacion(RespuestaConsulta))
            PosposicionesRestantes = -1;
    }
    if (PosposicionesRestantes >= 0 && MostrarFrmActualizacion)
        MostrarFrmActualizacion();
}

bool ConsultarActualizacion()
{
    RespuestaConsulta.clear();
    QString rfc;
    {
        // Only the first VARSIS row is read. With no row, the RFC is sent empty.
        Consulta varsis(u"SELECT RFC FROM VARSIS"_s);
        if (!Ejecutar(varsis, "VARSIS"))
            return false;
        if (varsis.Siguiente())
            rfc = varsis.Valor(0).toString();
    }

    const QString servicio = DireccionServicio();
    // The "string" placeholders are replaced by poner below.
    const QString plantilla =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
        "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
        "<SOAP-ENV:Body>"
        "  <ConsultaActualizacion>"
        "     <Aplicacion>string</Aplicacion>"
        "     <Rfc>string</Rfc>"
        "  </ConsultaActualizacion>"
        "</SOAP-ENV:Body>"
        "</SOAP-ENV:Envelope>"_s;
    QDomDocument documento;
    if (!RutaXml::Cargar(documento, plantilla))
        return false;
    // The address is a setting: set through the document, so it is escaped.
    documento.documentElement().setAttribute(u"xmlns:ns1"_s, servicio);
    // Removes every child of the node at the path and puts one text node in its place. That text
    // is escaped when the document is written out.
    const auto poner = [&](const QString &ruta, const QString &valor) {
        QDomNode nodo = RutaXml::Seleccionar(documento, ruta);
        while (nodo.hasChildNodes())
            nodo.removeChild(nodo.firstChild());
        nodo.appendChild(documento.createTextNode(valor));
    };
    poner(u"/SOAP-ENV:Envelope/SOAP-ENV:Body/ConsultaActualizacion/Aplicacion"_s, Mensajes::TituloAplicacion);
    poner(u"/SOAP-ENV:Envelope/SOAP-ENV:Body/ConsultaActualizacion/Rfc"_s, rfc);
    // toString(-1) writes the request without indentation. The SOAP action is the service address
    // followed by "#ConsultaActualizacion".
    return EnviarSolicitudSOAP(documento.toString(-1), servicio + u"#ConsultaActualizacion"_s);
}

bool EnviarSolicitudSOAP(const QString &solicitud, const QString &accionSoap)
{
    QUrl direccion(DireccionServicio());
    // The request goes to the service address with the query "wsdl".
    direccion.setQuery(u"wsdl"_s);
    const PeticionHttp::Respuesta respuesta =
        PeticionHttp::EnviarSOAP(direccion, solicitud.toUtf8(), accionSoap);
    // No reply, or any status other than 200, fails without a note in ErrorVerificacion.
    if (!respuesta.contesto || respuesta.estado != 200)
        return false;
    return LeerRespuestaConsulta(respuesta.texto);
}

bool LeerRespuestaConsulta(const QString &respuesta)
{
    QDomDocument documento;
    if (!RutaXml::Cargar(documento, respuesta))
        return false;
    // A reply carrying a fault string counts as a failure.
    if (!RutaXml::Seleccionar(documento, u"/soap:Envelope/soap:Body/soap:Fault/faultstring"_s).isNull())
        return false;
    const QDomNode resultado = RutaXml::Seleccionar(
        documento, u"/SOAP-ENV:Envelope/SOAP-ENV:Body/ns1:ConsultaActualizacionResponse/Resp"_s);
    // The response element must have a first child; that child's value, trimmed, is the offer
    // text.
    if (resultado.isNull() || resultado.firstChild().isNull())
        return false;
    RespuestaConsulta = resultado.firstChild().nodeValue().trimmed();
    return true;
}

bool RegistrarOfertaActualizacion(const QString &texto)
{
    PosposicionesRestantes = -1;
    // The literal NULL means there is no update: the row is reset, and the count stays -1, so no
    // window appears.
    if (texto == u"NULL"_s) {
        Consulta limpiar(
            u"UPDATE DATOS_ACTUALIZACION SET ACTUALIZACION_DISPONIBLE=-1, VERSION_ACTUALIZACION='', "
            "DESCRIPCION_ACTUALIZACION='', URL_ACTUALIZACION=''"_s);
        return Ejecutar(limpiar, "DATOS_ACTUALIZACION");
    }

    // Fields are separated by '|', and a missing field reads as empty. Field 3 is the version, 4
    // the description, 5 the address and 6 the updater's hash.
    const QStringList campos = texto.split(u'|');
    const auto campo = [&](int i) { return i < campos.size() ? campos.at(i) : QString(); };
    const QString version = campo(3).trimmed();
    const QString descripcion = campo(4);
    const QString direccion = campo(5);
    // An offer of the running version stores nothing and leaves the count at -1.
    if (version == VersionSistema)
        return true;

    // A new offer starts with five postponements. With no stored row the count stays at 5, and the
    // updates below change no row.
    int cuenta = 5;
    {
        Consulta leer(u"SELECT ACTUALIZACION_DISPONIBLE, VERSION_ACTUALIZACION FROM DATOS_ACTUALIZACION"_s);
        if (!Ejecutar(leer, "DATOS_ACTUALIZACION"))
            return false;
        if (leer.Siguiente()) {
            const QVariant guardada = leer.Valor(0);
            // A count never stored counts as no earlier offer.
            const bool nueva =
                guardada.isNull() || guardada.toInt() < 0 || leer.Valor(1).toString() != version;
            if (!nueva)
                cuenta = guardada.toInt();
            // Ends the SELECT, so its result set is released before the UPDATEs on the same table
            // run.
            leer.query().finish();
            if (nueva) {
                Consulta renovar(u"UPDATE DATOS_ACTUALIZACION SET ACTUALIZACION_DISPONIBLE=5"_s);
                if (!Ejecutar(renovar, "DATOS_ACTUALIZACION"))
                    return false;
            }
        }
    }

    VersionActualizacion = version;
    DescripcionActualizacion = descripcion;
    URLActualizacion = direccion;
    HashActualizador = campo(6).trimmed().toLower();
    Consulta oferta(u"UPDATE DATOS_ACTUALIZACION SET VERSION_ACTUALIZACION=?, DESCRIPCION_ACTUALIZACION=?, "
                    "URL_ACTUALIZACION=?"_s);
    oferta << version << descripcion << direccion;
    if (!Ejecutar(oferta, "DATOS_ACTUALIZACION"))
        return false;
    // The count is set only after the offer is stored. Every earlier failure returns with the
    // count still at -1.
    PosposicionesRestantes = cuenta;
    return true;
}

} // namespace Mod_Actualizaciones
