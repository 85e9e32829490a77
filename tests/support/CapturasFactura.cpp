/*
 * Builds the captured documents that invoice tests pass to ModFacturacion: a two-line invoice, its
 * global variant and a payment receipt. Alongside them come the temporary tax rows and the branch,
 * system and client settings that PrepararEmision writes. PrepararCaso must run first. It prepares
 * the billing data through DatosFacturacion, gives the case an output folder and calls
 * PrepararEmision, whose two tax rows follow the articles and amounts of Factura's lines.
 */
#include "CapturasFactura.h"

#include "BaseDePrueba.h"
#include "DatosFacturacion.h"

#include "core/base/BASE64.h"
#include "core/db/Conexion.h"
#include "doclines/GridDocumento.h"
#include "pki/LlaveEnMemoria.h"
#include "sales/invoice/ModFacturacion.h"

using namespace Qt::StringLiterals;
using ModFacturacion::DocumentoCapturado;

namespace CapturasFactura {

namespace {
namespace ColLinea = ModMSFlexGrid::ColLinea;
} // namespace

QStringList Linea(const QString &articulo, const QString &descripcion, const QString &cantidad,
                  const QString &precio, const QString &importe, int control, const QString &ticket)
{
    // Twenty empty cells indexed by the ColLinea columns; only the cells set below carry text.
    QStringList l(20);
    l[ColLinea::Articulo] = articulo;
    l[ColLinea::Descripcion] = descripcion;
    l[ColLinea::Cantidad] = cantidad;
    l[ColLinea::Unidad] = u"PZA"_s;
    l[ColLinea::Precio] = precio;
    l[ColLinea::Impuesto] = u"16"_s;
    l[ColLinea::Descuento] = u"0"_s;
    l[ColLinea::Importe] = importe;
    l[ColLinea::CostoP] = u"40"_s;
    l[ColLinea::ClaveProdServ] = u"43211500 - Computadoras"_s;
    l[ColLinea::ClaveUnidad] = u"H87 - Pieza"_s;
    l[ColLinea::Partida] = QString::number(control);
    l[ColLinea::ObjetoImp] = u"02 - Sí objeto de impuesto"_s;
    // A ticket fills warehouse 1 and the reference folio; without a ticket both stay empty.
    if (!ticket.isEmpty()) {
        l[ColLinea::Almacen] = u"1"_s;
        l[ColLinea::FolioReferencia] = ticket;
    }
    return l;
}

bool Impuesto(int control, const QString &articulo, const QString &base, const QString &importe,
              qint32 folioTemp)
{
    // Adds a transferred IVA row at rate 0.16 for the given control, article, base and amount,
    // recorded under DatosFacturacion::Login; PARTIDA is always 1.
    return Ejecutar(
        u"INSERT INTO TEMP_IMPUESTOS (CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, IMPUESTO, "
        u"DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE, FOLIO_TEMP, QUIEN) "
        u"VALUES (?, 1, ?, 'Traslado', ?, '002', 'IVA', 'Tasa', 0.16, ?, ?, ?)"_s,
        {control, articulo, base, importe, folioTemp, DatosFacturacion::Login});
}

DocumentoCapturado Factura(int plazo)
{
    DocumentoCapturado d;
    d.cmbDocumento = u"Factura"_s;
    d.cmbSucursal = u"S1"_s;
    d.CmbAlmacen = u"1"_s;
    d.TxtVendedor = u"Juan Pérez"_s;
    d.txtIngresoPor = u"VENTA"_s;
    d.txtRegimen = u"601"_s;
    d.txtLugarExpedicion = u"64000"_s;
    d.txtNombreCliente = u"ABARROTES EL SOL"_s;
    d.txtRFC = u"AES020202CD2"_s;
    d.txtDireccion = u"CALLE O'DONNELL 5"_s;
    d.txtColonia = u"Centro"_s;
    d.txtCiudad = u"MONTERREY"_s;
    d.txtEstado = u"NUEVO LEON"_s;
    d.txtCodigoPostal = u"64000"_s;
    d.txtPais = u"MEXICO"_s;
    d.txtRegimenFiscalReceptor = u"601 - General de Ley Personas Morales"_s;
    d.txtFormaPago = u"01 - Efectivo"_s;
    d.txtTipoDeComprobante = u"I - Ingreso"_s;
    d.txtMetodoPago = u"PUE - Pago en una sola exhibición"_s;
    d.txtUsoCFDI = u"G03 - Gastos en general"_s;
    d.txtExportacion = u"01 - No aplica"_s;
    d.txtMoneda = u"MXN - Peso Mexicano"_s;
    d.cmbTipoMoneda = u"MXN"_s;
    d.tdbTipoCambio = 1;
    // The totals agree with the lines: 2 × 100 + 50 gives a subtotal of 250, 16% of that is 40,
    // and the total is 290, as the amount in letters says.
    d.tdbSubtotal = 250;
    d.tdbImpuesto = 40;
    d.TDBTotalImpuestosTraslados = 40;
    d.tdbTotal = 290;
    d.tdbPlazo = plazo;
    d.tdbPorcentajeIva = 16;
    d.txtImporteLetra = u"(DOSCIENTOS NOVENTA PESOS 00/100 M.N.)"_s;
    d.lineas = {Linea(u"A1"_s, u"Monitor 24"_s, u"2"_s, u"100"_s, u"200.00"_s, 1),
                Linea(u"S1"_s, u"Instalación"_s, u"1"_s, u"50"_s, u"50.00"_s, 2)};
    d.PartidasFactura = 2;
    d.RenglonesImpuestosFactura = 2;
    d.FolioTempFactura = FolioTemp;
    // Looks the client up in the prepared data, so the billing data must already be there.
    d.IdClienteSeleccionado = DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s);
    d.TextoPagare = u"3/30"_s;
    return d;
}

void HacerGlobal(DocumentoCapturado &d, bool casilla)
{
    // Switches the receptor to the general-public RFC, with a monthly period for December 2026.
    d.cmbDocumento = u"Factura Global"_s;
    d.txtNombreCliente = u"PUBLICO EN GENERAL"_s;
    d.txtRFC = u"XAXX010101000"_s;
    d.txtRegimenFiscalReceptor = u"616 - Sin obligaciones fiscales"_s;
    d.txtUsoCFDI = u"S01 - Sin efectos fiscales"_s;
    d.txtPeriodicidad = u"04 - Mensual"_s;
    d.txtMeses = u"12 - Diciembre"_s;
    d.dtpAño = QDate(2026, 1, 1);
    d.IdClienteSeleccionado = 0;
    // casilla sets the check box and FacturaGlobal together; when it is false, only the document
    // name and the receptor mark the invoice as global.
    d.chkFGlobal = casilla;
    d.FacturaGlobal = casilla ? 1 : 0;
}

DocumentoCapturado Recibo()
{
    // Starts from Factura for the issuer and client, then empties the lines, tax rows and invoice
    // payment fields, which a receipt does not carry.
    DocumentoCapturado d = Factura();
    d.cmbDocumento = u"Recibo de Pago"_s;
    d.txtIngresoPor = u"PAGO"_s;
    d.txtTipoDeComprobante = u"P - Pago"_s;
    d.txtUsoCFDI = u"CP01 - Pagos"_s;
    d.txtMoneda = u"XXX - Los códigos asignados para las transacciones en que intervenga ninguna moneda"_s;
    d.txtFormaPago.clear();
    d.txtMetodoPago.clear();
    d.lineas.clear();
    d.PartidasFactura = 0;
    d.RenglonesImpuestosFactura = 0;
    d.txtVersion = u"2.0"_s;
    d.DTPFechaPago = QDate(2026, 11, 3);
    d.txtFormaDePagoP = u"03 - Transferencia electrónica de fondos"_s;
    d.txtMonedaP = u"MXN - Peso Mexicano"_s;
    d.TDBTipoCambioP = 1;
    // The 116 paid is a base of 100 plus 16 of IVA at 16%, and the same 116 settles the document's
    // whole previous balance.
    d.TDBMontoP = 116;
    d.TDBNTotalTrasBaseIVA16 = 100;
    d.TDBNTotalTrasladosImpIVA16 = 16;
    d.TDBNMontoTotalPagos = 116;
    ModFacturacion::RenglonDocumentoPago r;
    r.idDocumento = u"5FB2822E-396D-4725-8521-CDC4BDD20126"_s;
    r.serie = u"A"_s;
    r.folio = u"126"_s;
    r.monedaDR = u"MXN"_s;
    r.tipoCambioDR = u"1"_s;
    r.metodoPagoDR = u"PPD"_s;
    r.parcialidad.saldoAnterior = 116;
    r.pagado = 116;
    r.estaEnSistema = u"1"_s;
    // One related document, turned into grid cells by Celdas.
    d.documentosPago = {r.Celdas()};
    d.PartidaRecepPagos = 1;
    d.FolioTempImpPagos = FolioTempPagos;
    // The receipt uses the payment temporary folio, FolioTempPagos, and no invoice folio.
    d.FolioTempFactura = 0;
    return d;
}

bool PrepararEmision(const QString &carpeta)
{
    // The && chain stops at the first statement that fails; rows changed before it stay changed.
    return Ejecutar(u"UPDATE SUCURSALES SET SERIEPAGO = 'P', RUTAFACT = ?, RUTAPAG = ?"_s,
                    {carpeta, carpeta}) &&
           Ejecutar(u"UPDATE VARSIS SET CERTIFICADO = '30001000000500003416', ARCHCERTIFICADO = 'sat.cer', "
                    u"SELLO = 'sat.key', CONTRAS = ?, Denominacion = 'ESCUELA KEMPER URGATE'"_s,
                    {BASE64::CodificarBase64(u"12345678a"_s)}) &&
           Ejecutar(
               u"UPDATE CLIENTES SET LIMITEDECREDITO = 1000000 WHERE CONTRIBUYENTE = 'ABARROTES EL SOL'"_s) &&
           Impuesto(1, u"A1"_s, u"200"_s, u"32"_s) && Impuesto(2, u"S1"_s, u"50"_s, u"8"_s);
}

bool PrepararCaso(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida)
{
    if (!DatosFacturacion::Preparar(base, motor))
        return false;
    // Assigning a new folder removes any folder left in salida by an earlier case.
    salida = std::make_unique<QTemporaryDir>();
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    LlaveEnMemoria::Olvidar();
    // A folder that could not be made fails the case before any setting points at it.
    return salida->isValid() && PrepararEmision(salida->path());
}

} // namespace CapturasFactura
