/*
 * Builds the cancellation tests' world and reads it back for assertions. Pasos runs through
 * BaseDePrueba::PrepararConPasos. It makes the invoice schema and the cancellation and
 * multi-provider tables, adds a second branch and stock for S1, creates five tickets and saves
 * four series A invoices. Preparar then signs the cashier in and points every branch's output
 * paths at a fresh temporary folder. Each save here runs with Mod_MultiPac::TimbrarMultiPac
 * swapped to null and restored afterwards, so none is stamped.
 */
#include "FabricaCancelacion.h"

#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "DatosFacturacion.h"
#include "FabricaTickets.h"
#include "FilasLeidas.h"

#include "cancel/ModCancelacion_Ateb.h"
#include "cancel/ModConsultaCancelacionSAT.h"
#include "cancel/TablasServiciosCancelacion.h"
#include "cfdi/cfdi40/TimbradoCfdi40.h"
#include "core/base/MensajesGrabadora.h"
#include "pac/Mod_MultiPac.h"
#include "core/db/Conexion.h"
#include "core/db/PasosEsquema.h"
#include "pki/LlaveEnMemoria.h"
#include "sales/invoice/GuardadoDocumento.h"

using namespace Qt::StringLiterals;

namespace FabricaCancelacion {

namespace {

// A save counts only when GuardarDocumento reports it saved and, unless folio is 0, it received
// exactly that folio. With folio 0, any folio is accepted.
bool Guardada(const ModFacturacion::DocumentoCapturado &d, qint32 folio, QString *motivo = nullptr)
{
    const ModFacturacion::ResultadoGuardado r = ModFacturacion::GuardarDocumento(d, u"A"_s, true);
    if (motivo)
        *motivo = r.mensaje + r.error.descripcion();
    return r.guardado && (folio == 0 || r.folio == folio);
}

// The two lines are A1 x2 at 100 and S1 x1 at 50, each tied to its own ticket. With global false
// the document is marked as made from tickets; with global true, HacerGlobal turns it into a
// global invoice instead.
ModFacturacion::DocumentoCapturado DeTicketsCaptura(const QString &ticket1, const QString &ticket2, bool global)
{
    using CapturasFactura::Linea;
    ModFacturacion::DocumentoCapturado d = CapturasFactura::Factura();
    d.lineas = {Linea(u"A1"_s, u"Monitor 24"_s, u"2"_s, u"100"_s, u"200.00"_s, 1, ticket1),
                Linea(u"S1"_s, u"Instalación"_s, u"1"_s, u"50"_s, u"50.00"_s, 2, ticket2)};
    d.DocumentoDeTickets = !global;
    if (global)
        CapturasFactura::HacerGlobal(d, true);
    return d;
}

// These are process globals, not stored in the database, so Preparar calls this again after
// PrepararConPasos.
void Firmar()
{
    ModEstandar::UsuarioSesion = DatosFacturacion::Login;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    LlaveEnMemoria::Olvidar();
}

bool Pasos()
{
    // The folder lives only while Pasos runs and is removed when it returns.
    QTemporaryDir carpeta;
    if (!carpeta.isValid() || !DatosFacturacion::Pasos() || !CapturasFactura::PrepararEmision(carpeta.path()))
        return false;
    Firmar();
    {
        // The cancellation's tables, as the start-up makes them.
        MensajesGrabadora callada;
        Mod_Tablas_CancelacionV20::CrearTablaCancelacion();
        ModCancelacion_Ateb::CrearTablasCancelacion();
        TablasServiciosCancelacion::CrearTablas();
        Mod_MultiPac::CrearTablaMultiPac();
        // Any message recorded while creating the tables is treated as a failure.
        if (!callada.textos().isEmpty())
            return false;
    }
    // Adds branch S2, puts 10 of S1 in warehouse 1, and marks every article other than S1 with
    // type 'M'.
    if (!Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, SERIEPAGO, REGIMEN, CP, CIUDAD, DIRECCION) "
                  u"VALUES ('S2', 'B', 'PB', '601', '64000', 'MONTERREY', 'AV. COLON 5')"_s) ||
        !Ejecutar(u"INSERT INTO EXISTENCIAS (ARTICULO, ALMACEN, EXISTENCIA) VALUES ('S1', '1', 10)"_s) ||
        !Ejecutar(u"UPDATE ARTICULOS SET TIPOARTICULO = 'M' WHERE ARTICULO <> 'S1'"_s))
        return false;
    // Tickets get folios 1 to 5; every other field takes DatosTicket's defaults.
    for (qint32 folio = 1; folio <= 5; ++folio) {
        DatosTicket t;
        t.folio = folio;
        if (!crearTicket(t))
            return false;
    }
    // Saved unstamped, as a workstation without a provider saves them.
    const auto timbrar = std::exchange(Mod_MultiPac::TimbrarMultiPac, nullptr);
    MensajesGrabadora callada;
    // The order matters: each save must receive its constant folio, from Contado (127) through
    // Global (130).
    const bool ok = Guardada(CapturasFactura::Factura(), Contado) && Guardada(CapturasFactura::Factura(30), Credito) &&
                    Guardada(DeTicketsCaptura(u"2"_s, u"4"_s, false), DeTickets) &&
                    Guardada(DeTicketsCaptura(u"1"_s, u"3"_s, true), Global);
    Mod_MultiPac::TimbrarMultiPac = timbrar;
    return ok;
}

} // namespace

// After the steps, RUTAFACT, RUTANCR and RUTAPAG of every SUCURSALES row are set to the new folder
// with a trailing slash. 'salida' owns the folder, so it outlives this call.
bool Preparar(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida)
{
    if (!base.PrepararConPasos(motor, u"cancelacion"_s, Pasos))
        return false;
    Firmar();
    salida = std::make_unique<QTemporaryDir>();
    const QString carpeta = salida->path() + u"/"_s;
    return salida->isValid() &&
           Ejecutar(u"UPDATE SUCURSALES SET RUTAFACT = ?, RUTANCR = ?, RUTAPAG = ?"_s, {carpeta, carpeta, carpeta});
}

qint32 TicketContado()
{
    // The folio is read from FOLIOANTERIOR of invoice A at folio Contado and narrowed to 32 bits.
    return qint32(ValorEntero(u"SELECT FOLIOANTERIOR FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s, {Contado}));
}

QStringList CodigoYAcuse(const QString &serie, qint32 folio)
{
    QStringList fila;
    // Only the first row is used, so no row gives an empty list. Each cell keeps only its field
    // after the first '=' (up to any second one).
    for (const QString &c : FilasLeidas::Filas(u"SELECT CODIGOCANCELACION, ACUSECANCELACION FROM DATOSELECTRONICA "
                                               u"WHERE SERIE = ? AND FOLIO = ?"_s,
                                               {serie, folio})
                                .value(0))
        fila << c.section(u'=', 1);
    return fila;
}

QByteArray RespuestaSat(const QString &estado, const QString &estatus)
{
    // The envelope carries the module's satisfactory status code and a fixed EsCancelable text.
    // estado and estatus are spliced in unescaped.
    return (u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><ConsultaResponse "
            u"xmlns=\"http://tempuri.org/\"><ConsultaResult xmlns:a=\"urn:a\"><a:CodigoEstatus>"_s +
            ModConsultaCancelacionSAT::CodigoSatisfactorio + u"</a:CodigoEstatus><a:EsCancelable>Cancelable sin "
            u"aceptación</a:EsCancelable><a:Estado>"_s + estado + u"</a:Estado><a:EstatusCancelacion>"_s + estatus +
            u"</a:EstatusCancelacion></ConsultaResult></ConsultaResponse></s:Body></s:Envelope>"_s)
        .toUtf8();
}

qint64 Devoluciones()
{
    return ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'FAC+'"_s);
}

qint32 FacturarTickets(const QString &ticket1, const QString &ticket2, bool global, QString *motivo)
{
    // Stamping is suspended as in Pasos and restored right after the save, before the result is
    // examined.
    const auto timbrar = std::exchange(Mod_MultiPac::TimbrarMultiPac, nullptr);
    const ModFacturacion::ResultadoGuardado r =
        ModFacturacion::GuardarDocumento(DeTicketsCaptura(ticket1, ticket2, global), u"A"_s, true);
    Mod_MultiPac::TimbrarMultiPac = timbrar;
    if (motivo)
        *motivo = r.mensaje + r.error.descripcion();
    return r.guardado ? r.folio : 0;
}

} // namespace FabricaCancelacion
