/*
 * A SOAP client for the airtime provider in two requests, an order and then the top-up. Both pass
 * through Enviar, which checks the address, shows a progress window around the blocking post and
 * classifies the reply. The outcome is left in UltimoDesenlace and the texts in MensajePAC,
 * UltimoCodigo and UltimoRegistro: shared state that callers read right after each call and that
 * the next call overwrites.
 */
#include "ModRecargaTA.h"

#include "core/base/Ajustes.h"
#include "core/db/Consulta.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"
#include "pac/FrmTimbrarStatus.h"
#include "pac/ModPAC.h"
#include "pac/PostPac.h"

#include <QDomDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// scheme://host[:port] of the airtime provider. Empty: no provider, and the
// airtime entry of the menu stays off.
const Ajuste<QString> DireccionRecargas(u"Servicios"_s, u"DireccionRecargas"_s, QString());

// Replaces whatever path the configured address carried.
const QString kRutaServicio = u"/ws/smpv.php"_s;

const QString kSobreOrden =
    u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soap:Header/><soap:Body><idOrden><usuario/><password/></idOrden></soap:Body></soap:Envelope>"_s;

const QString kSobreRecarga =
    u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soap:Header/><soap:Body><realizarRecarga><id_orden/><numero/><idproducto/></realizarRecarga>"
    "</soap:Body></soap:Envelope>"_s;

// Paths into the answers; a prefix the reply does not use leaves the node null.
const QString kRutaOrden = u"/SOAP-ENV:Envelope/SOAP-ENV:Body/ns1:idOrdenResponse/id_orden"_s;
const QString kRutaResultado = u"/SOAP-ENV:Envelope/SOAP-ENV:Body/ns1:realizarRecargaResponse/result"_s;

// The record's fields in their order; the code is read first.
const QStringList kCampos = {u"id_orden"_s, u"monto"_s,      u"telefono"_s,    u"carrier"_s,
                             u"folio"_s,    u"fecha_hora"_s, u"id_respuesta"_s};

using ModRecargaTA::Desenlace;

// A failure the transport reports before the request left: nothing reached
// the provider.
bool AntesDeSalir(int codigo)
{
    // Only these three mean nothing left this machine (NoEnviado); any other failure without a
    // reply may have reached the provider (Incierto).
    return codigo == PeticionHttp::ErrorNoConecta || codigo == PeticionHttp::ErrorNombreNoResuelto ||
           codigo == PeticionHttp::ErrorCanalSeguro;
}

// Where the provider may be reached with the account: an address is set,
// and it is https or this machine.
bool DireccionUtilizable(const QString &servicio)
{
    if (servicio.isEmpty()) {
        ModPAC::MensajePAC = u"No está configurada la dirección del servicio de recargas"_s;
        return false;
    }
    // DireccionPermitida is called only for the reason it leaves in MensajePAC.
    if (!PeticionHttp::DireccionSegura(QUrl(servicio))) {
        // Says why in MensajePAC.
        (void)PostPac::DireccionPermitida(servicio);
        return false;
    }
    return true;
}

enum class Paso { Orden, Recarga };

// The outcome starts as NoEnviado, so a missing or refused address reports nothing sent. Once a
// reply arrives it is Incierto until a parser proves otherwise; a status other than 200 returns
// "False" with the message set.
QString Enviar(const QString &sobre, const QString &accionSoap, Paso paso)
{
    ModRecargaTA::UltimoDesenlace = Desenlace::NoEnviado;
    const QString servicio = ModRecargaTA::DireccionServicio();
    if (!DireccionUtilizable(servicio))
        return ModPAC::MensajePAC;

    ModRecargaTA::EsperaHttp = std::make_unique<ClsOnReadyStateHttp>();
    ModRecargaTA::EsperaHttp->setCaption(paso == Paso::Orden ? u" Enviando peticion ID ORDER... "_s
                                                             : u" Enviando peticion RECARGA... "_s);
    ModRecargaTA::EsperaHttp->Init(FrmTimbrarStatus::Instancia());
    ModRecargaTA::EsperaHttp->setValue(1);
    const PeticionHttp::Respuesta respuesta =
        PeticionHttp::EnviarSOAP(QUrl(servicio), sobre.toUtf8(), accionSoap);
    ModRecargaTA::EsperaHttp->setValue(0);
    ModRecargaTA::EsperaHttp->Terminar();
    // The progress object exists only for the duration of one request.
    ModRecargaTA::EsperaHttp.reset();

    if (!respuesta.contesto) {
        ModRecargaTA::UltimoDesenlace =
            AntesDeSalir(respuesta.estado) ? Desenlace::NoEnviado : Desenlace::Incierto;
        ModPAC::MensajePAC = ModPAC::TextoFalloTransporte(respuesta.estado, respuesta.textoEstado);
        return ModPAC::MensajePAC;
    }
    ModRecargaTA::UltimoDesenlace = Desenlace::Incierto;
    if (respuesta.estado != 200) {
        ModPAC::MensajePAC = u"Error Codigo de Estado Web Service Status: "_s +
                             QString::number(respuesta.estado) + u": "_s + respuesta.textoEstado +
                             u"Al Timbrar la Factura: "_s;
        return u"False"_s;
    }
    if (paso == Paso::Orden)
        return ModRecargaTA::LeerRespuestaIdOrden(respuesta.texto);
    const QString registro = ModRecargaTA::LeerRespuestaRecarga(respuesta.texto);
    // A null record means a field was missing from the answer; the transport text is reported
    // instead.
    if (!registro.isNull())
        return registro;
    ModPAC::MensajePAC = ModPAC::TextoFalloTransporte(respuesta.estado, respuesta.textoEstado);
    return ModPAC::MensajePAC;
}

} // namespace

namespace ModRecargaTA {

QString DireccionServicio()
{
    const QString base = DireccionRecargas.valor().trimmed();
    if (base.isEmpty())
        return {};
    QUrl url(base.contains(u"://"_s) ? base : u"https://"_s + base);
    url.setPath(kRutaServicio);
    url.setQuery(u"wsdl"_s);
    return url.toString();
}

// Credentials come from the first VARSIS row: a failed query sets the message, no row returns
// empty without one, and a null user or password gives its own text. The service address is passed
// as the SOAP action.
QString SolicitarIdOrden()
{
    UltimoDesenlace = Desenlace::NoEnviado;
    QDomDocument sobre;
    (void)RutaXml::Cargar(sobre, kSobreOrden);
    QVariant usuario, password;
    {
        Consulta q(u"SELECT USUARIOREC, PASSWORDREC FROM VARSIS"_s);
        if (!q.Ejecutar()) {
            ModPAC::MensajePAC = q.Error().descripcion();
            return {};
        }
        if (!q.Siguiente())
            return {};
        usuario = q.Valor(0);
        password = q.Valor(1);
    }
    if (usuario.isNull() || password.isNull()) {
        ModPAC::MensajePAC = u"Debe especificar usuario y contraseña para timbrado, Kantelo"_s;
        return {};
    }
    PostPac::PonerTexto(sobre, u"/soap:Envelope/soap:Body/idOrden/usuario"_s, usuario.toString());
    PostPac::PonerTexto(sobre, u"/soap:Envelope/soap:Body/idOrden/password"_s, password.toString());
    ModPAC::MensajePAC.clear();
    return EnviarPeticionIdOrden(sobre.toString(-1), DireccionServicio());
}

// Code, record and message are cleared before the request, so a failure leaves no values from an
// earlier top-up.
QString RealizarRecarga(const QString &idOrden, const QString &numero, const QString &producto, qint32 folio)
{
    QDomDocument sobre;
    (void)RutaXml::Cargar(sobre, kSobreRecarga);
    PostPac::PonerTexto(sobre, u"/soap:Envelope/soap:Body/realizarRecarga/id_orden"_s, idOrden);
    PostPac::PonerTexto(sobre, u"/soap:Envelope/soap:Body/realizarRecarga/numero"_s, numero);
    PostPac::PonerTexto(sobre, u"/soap:Envelope/soap:Body/realizarRecarga/idproducto"_s, producto);
    ModPAC::MensajePAC.clear();
    UltimoCodigo.clear();
    UltimoRegistro.clear();
    FolioTicketRecarga = folio;
    return EnviarPeticionRecarga(sobre.toString(-1), DireccionServicio());
}

QString EnviarPeticionIdOrden(const QString &sobre, const QString &accionSoap)
{
    return Enviar(sobre, accionSoap, Paso::Orden);
}

QString EnviarPeticionRecarga(const QString &sobre, const QString &accionSoap)
{
    return Enviar(sobre, accionSoap, Paso::Recarga);
}

QString LeerRespuestaIdOrden(const QString &respuesta)
{
    // Incierto until id_orden is found, then Generado with its text.
    UltimoDesenlace = Desenlace::Incierto;
    QDomDocument documento;
    if (!PostPac::CargarRespuesta(documento, respuesta))
        return u"Error"_s;
    const QDomNode orden = RutaXml::Seleccionar(documento, kRutaOrden);
    if (orden.isNull()) {
        ModPAC::MensajePAC = PostPac::ErrorDeLectura(u"No se encontró el elemento id_orden"_s);
        return ModPAC::MensajePAC;
    }
    UltimoDesenlace = Desenlace::Generado;
    return orden.toElement().text();
}

// All seven fields must be present; if one is missing it returns a null text and the outcome stays
// Incierto. The last field, id_respuesta, is the code: "00" means Generado and anything else
// Rechazado. The record is the seven values joined with '|'.
QString LeerRespuestaRecarga(const QString &respuesta)
{
    UltimoDesenlace = Desenlace::Incierto;
    QDomDocument documento;
    if (!PostPac::CargarRespuesta(documento, respuesta))
        return u"Error"_s;
    const QDomNode resultado = RutaXml::Seleccionar(documento, kRutaResultado);
    QStringList valores;
    for (const QString &campo : kCampos) {
        const QDomNode nodo = resultado.isNull() ? QDomNode() : RutaXml::Seleccionar(resultado, campo);
        if (nodo.isNull())
            return {};
        valores << nodo.toElement().text();
    }
    UltimoCodigo = valores.last();
    UltimoRegistro = valores.join(u'|');
    UltimoDesenlace = UltimoCodigo == u"00" ? Desenlace::Generado : Desenlace::Rechazado;
    return UltimoRegistro;
}

} // namespace ModRecargaTA
