/*
 * Test fixtures for the airtime top-up feature. Preparar builds a database with one company,
 * branch and warehouse, and a ticket of two top-up lines. The other functions build SOAP replies
 * and reply behaviours for ServidorFalso, point the settings at it with a short wait, and read
 * back the requests it received and the rows stored in VENTATIEMPO. Preparar resets the shared
 * session user, station name and ticket folio after each preparation.
 */
#include "MundoRecargas.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaTickets.h"

#include "core/base/Ajustes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/net/RutaXml.h"
#include "sales/pos/EstadoMostrador.h"

#include <QDomDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace MundoRecargas {

namespace {

bool Empresa()
{
    // Empties VARSIS, SUCURSALES and ALMACENES before inserting, so repeated runs do not stack
    // rows. The && chain stops at the first statement that fails and returns false.
    return Ejecutar(u"DELETE FROM VARSIS"_s) && Ejecutar(u"DELETE FROM SUCURSALES"_s) &&
           Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA) VALUES ('S1', 'F1')"_s) &&
           Ejecutar(
               u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES ('S1', '1', 'Matriz')"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC, VEXISTENCIAS, USUARIOREC, PASSWORDREC) "
                    "VALUES ('EMPRESA', 'EKU9003173C9', 'NO', ?, ?)"_s,
                    {Usuario, Password});
}

bool TicketConRecargas()
{
    LineaVentaPrueba recarga;
    recarga.articulo = u"SERV-TELCEL"_s;
    recarga.descripcion = u"RECARGA DE TIEMPO AIRE TELCEL"_s;
    recarga.unidad = u"SERV"_s;
    recarga.precio = u"50"_s;
    recarga.pgravado = u"0"_s;
    // Builds two identical top-up lines, each priced at 50.
    const ModVentaMostrador::TicketCapturado venta = crearVentaMostrador({recarga, recarga}, 40);
    if (venta.lineas.isEmpty()) {
        qWarning("No se capturó la venta de recargas");
        return false;
    }
    // Succeeds only when crearTicket returns exactly 1.
    return crearTicket(venta) == 1;
}

QString Texto(const QVariant &valor)
{
    // Shows NULL distinctly, so a row dump tells a null column from an empty string.
    return valor.isNull() ? u"NULL"_s : valor.toString();
}

QByteArray Sobre(const QByteArray &cuerpo)
{
    // Wraps the body in a SOAP envelope that declares the ns1 namespace used by every reply below.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"urn:smpv\">"
           "<SOAP-ENV:Body>" +
           cuerpo + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    // The session values are set inside the step as well, so the schema and ticket are built under
    // CAJERO on CAJA1.
    const bool ok = base.PrepararConPasos(motor, u"recargas"_s, [] {
        ModEstandar::UsuarioSesion = u"CAJERO"_s;
        ModEstandar::NombreEquipo = u"CAJA1"_s;
        // The tables of a database as the start steps leave it.
        FabricaCfdi::EsquemaCfdi();
        return Empresa() && TicketConRecargas();
    });
    // Set again outside the lambda so they hold whether or not PrepararConPasos ran it, and the
    // folio counter restarts at 0.
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    ModEstandar::UltimoFolioTicket = 0;
    return ok;
}

QByteArray Orden(const QByteArray &idOrden)
{
    return Sobre("<ns1:idOrdenResponse><id_orden>" + idOrden + "</id_orden></ns1:idOrdenResponse>");
}

QByteArray Recarga(const QByteArray &codigo, const QByteArray &carrier)
{
    // id_orden 77, amount, phone, folio and time are fixed; only the response code and the carrier
    // vary.
    return Sobre("<ns1:realizarRecargaResponse><result><id_respuesta>" + codigo +
                 "</id_respuesta><id_orden>77</id_orden><monto>50.00</monto><telefono>5512345678</telefono>"
                 "<carrier>" +
                 carrier +
                 "</carrier><folio>F-9</folio><fecha_hora>2026-12-16 10:31:05</fecha_hora></result>"
                 "</ns1:realizarRecargaResponse>");
}

QByteArray Falla()
{
    return Sobre("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Saldo insuficiente"
                 "</faultstring></SOAP-ENV:Fault>");
}

ServidorFalso::Respuesta Xml(const QByteArray &cuerpo, int estado)
{
    ServidorFalso::Respuesta r;
    r.estado = estado;
    // Any status other than 200 gets the reason "Internal Server Error".
    r.razon = estado == 200 ? "OK" : "Internal Server Error";
    r.encabezados = {{"Content-Type", "text/xml; charset=utf-8"}};
    r.cuerpo = cuerpo;
    return r;
}

ServidorFalso::Respuesta Silencio()
{
    ServidorFalso::Respuesta r;
    r.callar = true;
    return r;
}

ServidorFalso::Respuesta Corte()
{
    // Carries a complete successful "00" reply together with the cortar flag.
    ServidorFalso::Respuesta r = Xml(Recarga("00"));
    r.cortar = true;
    return r;
}

ServidorFalso::Respuesta Cuelgue()
{
    ServidorFalso::Respuesta r;
    r.colgar = true;
    return r;
}

ServidorFalso::Respuesta Tarde()
{
    ServidorFalso::Respuesta r;
    r.retener = true;
    return r;
}

void UsarDireccion(const QString &direccion)
{
    Ajustes::Almacen().setValue(u"Servicios/DireccionRecargas"_s, direccion);
}

void TiempoCorto()
{
    Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.3);
}

void UsarProveedor(ServidorFalso &servidor)
{
    // Resets the server first, then points the settings at its address and applies the short wait.
    servidor.Reiniciar();
    UsarDireccion(servidor.Direccion());
    TiempoCorto();
}

void QuitarAjustes()
{
    // Removing the Servicios group drops both the address and the wait set above.
    Ajustes::Almacen().remove(u"Servicios"_s);
}

QStringList Operaciones(const ServidorFalso &servidor)
{
    QStringList operaciones;
    for (const ServidorFalso::Peticion &p : servidor.Peticiones()) {
        QDomDocument sobre;
        // A body that is not XML is recorded as "no XML", so there is still one entry per request.
        if (!RutaXml::Cargar(sobre, QString::fromUtf8(p.cuerpo))) {
            operaciones << u"no XML"_s;
            continue;
        }
        const QDomNode recarga = RutaXml::Seleccionar(sobre, u"/soap:Envelope/soap:Body/realizarRecarga"_s);
        // idOrden is checked first. A realizarRecarga request is recorded with its id_orden text,
        // e.g. an id_orden of 77 gives "realizarRecarga:77".
        if (!RutaXml::Seleccionar(sobre, u"/soap:Envelope/soap:Body/idOrden"_s).isNull())
            operaciones << u"idOrden"_s;
        else if (!recarga.isNull())
            operaciones << u"realizarRecarga:"_s +
                               RutaXml::Seleccionar(recarga, u"id_orden"_s).toElement().text();
        else
            operaciones << u"otra"_s;
    }
    return operaciones;
}

QStringList Filas(qint32 folio)
{
    QStringList filas;
    Consulta q(
        u"SELECT STATUS, CODIGORESPUESTA, RESPUESTA, IDORDEN, CLAVEENVIO, COMPANIA, ARTCOMPANIA, NUMERO "
        "FROM VENTATIEMPO WHERE FOLIOTICKET = ? ORDER BY ID"_s);
    q << folio;
    // If the query fails, a single "error: …" entry is returned instead of rows.
    if (!q.Ejecutar())
        return {u"error: "_s + q.Error().descripcion()};
    while (q.Siguiente())
        filas << QStringList{Texto(q.Valor(0)),
                             Texto(q.Valor(1)),
                             Texto(q.Valor(2)),
                             Texto(q.Valor(3)),
                             q.Valor(4).isNull() ? u"libre"_s : u"reclamada"_s,
                             Texto(q.Valor(5)),
                             Texto(q.Valor(6)),
                             Texto(q.Valor(7))}
                     .join(u'|');
    return filas;
}

bool Coincide(const QString &texto, const QString &patron)
{
    QStringList partes;
    // Splits the pattern on '…', escapes each literal piece and joins the pieces with ".*". The
    // result is anchored at both ends and its dot also matches newlines. For example, "Saldo…"
    // matches "Saldo insuficiente" but not "Sin saldo".
    for (const QString &parte : patron.split(u'…'))
        partes << QRegularExpression::escape(parte);
    return QRegularExpression(u"\\A"_s + partes.join(u".*"_s) + u"\\z"_s,
                              QRegularExpression::DotMatchesEverythingOption)
        .match(texto)
        .hasMatch();
}

} // namespace MundoRecargas
