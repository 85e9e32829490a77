#pragma once

#include "core/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace ModFacturacion {

// Everything a sales document window (the invoice's frmFacturacion, the
// credit note's, the quote's) holds of the document being captured, read
// once from its controls by the window's Capturar: the
// checks before a document is issued, its composition, save, seal and totals
// run on this value instead of on the widgets, so they are reached and
// tested without a window.
//
// Each member is named after the control it was read from:
// - a text box or an editable combo box: its text exactly as shown, not
//   trimmed (a combo's current text, which may be typed and in no list);
// - a numeric box (CajaNumero): its value; an empty box reads 0;
// - a check box: whether it is ticked;
// - a date box: its date.
// The grids come as rows of cell texts in the grid's column order, the
// header row left out and only the rows the window's counters declare
// (a grid shows one blank data row while it is empty). The window's and the
// line routines' counters and flags are copied as they stood. The boxes that
// only help to enter data (the article search, the related CFDI's and paid
// documents' look-ups, the tax editor's combos) are no part of the document
// and are left out.
struct DocumentoCapturado {
    // Document kind and where it is issued.
    QString cmbDocumento; // "Factura", "Recibo de Pago" or "Factura Global"
    QString TipoDocumento; // what the caller opened the window for ("Factura")
    QString cmbSucursal;
    QString CmbAlmacen;
    QString TxtVendedor;
    QString txtIngresoPor; // "VENTA", "PAGO", "VENTA GLOBAL"
    QString txtRegimen;    // the issuer's fiscal regime
    QString txtLugarExpedicion; // the issuing postal code

    // Options of the header and of the printout.
    bool chkFGlobal = false;
    bool chckDetallado = false;
    bool chckComplementoPago = false;
    bool chkGarantia = false;
    bool chkServicio = false;
    bool chkPromocion = false;
    bool chkCupon = false;
    bool chkImpuestoPartida = false;
    bool chkDesgloceIva = false;
    bool chkPagare = false;
    bool ChkCalculosAutomaticos = false;
    QString txtDescuento;   // the printout's caption of the discount
    QString txtDescripRet1; // and of the two withholdings
    QString txtDescripRet2;

    // Receptor.
    QString txtNombreCliente;
    QString txtRFC;
    QString txtDireccion;
    QString txtColonia;
    QString txtCiudad;
    QString txtDelegacion;
    QString txtEstado;
    QString txtCodigoPostal;
    QString txtPais;
    QString txtCorreoElectronico;
    QString txtResidenciaFiscal;
    QString txtNumIdentificadorReceptor;
    QString txtRegimenFiscalReceptor;

    // Voucher (the SAT keys as the combos show them, "key - description").
    QString txtFormaPago;
    QString txtNumCtaPag;
    QString txtObservaciones;
    QString txtTipoDeComprobante;
    QString txtMetodoPago;
    QString txtConfirmacion;
    QString txtUsoCFDI;
    QString txtExportacion;
    QString txtMoneda;
    QString cmbTipoMoneda;

    // Global invoice: periodicity, months and year.
    QString txtPeriodicidad;
    QString txtMeses;
    QDate dtpAño;

    // A credit note's credited invoice: its series (cmbSerie) and folio
    // (TDBNFolioFac); empty and 0 when none was named.
    QString cmbSerie;
    qint64 TDBNFolioFac = 0;

    // Related CFDI: whether the document has them, their relation and their
    // UUIDs (the cells of MSFGrelacionados).
    bool chkTipoRelacion = false;
    QString txtTipoRelacion;
    QStringList relacionados;

    // Amounts.
    Decimal tdbTipoCambio;
    Decimal tdbSubtotal;
    Decimal tdbDescuento;
    Decimal tdbImpuesto;
    Decimal TDBTotalImpuestosTraslados;
    Decimal TDBTotalImpuestosRetenidos;
    Decimal tdbTotal;
    Decimal tdbRetencionISR;
    Decimal tdbRetencionIVA;
    Decimal tdbOtrasRetenciones;
    Decimal tdbIeps;
    Decimal tdbPorcentajeIeps; // the quote's IEPS rate
    Decimal tdbPorcentajeIva;
    Decimal tdbPlazo; // the credit term in days; 0 is a cash sale
    QString txtImporteLetra;

    // The lines (MSFGFactura, 20 cells each, the column map of
    // ModMSFlexGrid::ColLinea) and the taxes grid (MSFlexGridImpuestos, 9
    // cells each). The taxes the save writes are the capture's rows in
    // TEMP_IMPUESTOS under FolioTempFactura; the grid shows them.
    QList<QStringList> lineas;
    QList<QStringList> impuestos;

    // Payment complement of a "Recibo de Pago".
    QString txtVersion;
    QDate DTPFechaPago;
    QString txtFormaDePagoP;
    QString txtMonedaP;
    Decimal TDBTipoCambioP;
    Decimal TDBMontoP;
    QString txtNumOperacion;
    QString txtRFCEmisorCtaOrd;
    QString txtNomBancoOrdExt;
    QString txtCtaOrdenante;
    QString txtRFCEmisorCtaBen;
    QString txtCtaBeneficiario;
    QString txtTipoCadPago;
    QString txtCertPago;
    QString txtCadPago;
    QString txtSelloPago;
    // The documents the payment settles (MSFlexGridRecepcion, 13 cells
    // each, in the order of RenglonDocumentoPago::Celdas) and the payment's
    // totals as the window shows them.
    QList<QStringList> documentosPago;
    bool busquedaDRPorFolio = true; // optBuscaPagoFolio: documents are added by series and folio
    Decimal TDBNTotalRetencionesIVA;
    Decimal TDBNTotalRetencionesISR;
    Decimal TDBNTotalRetencionesIEPS;
    Decimal TDBNTotalTrasBaseIVA16;
    Decimal TDBNTotalTrasladosImpIVA16;
    Decimal TDBNTotalTrasBaseIVA8;
    Decimal TDBNTotalTrasImpIVA8;
    Decimal TDBNTotalTrasBaseIVA0;
    Decimal TDBNTotalTrasImpIVA0;
    Decimal TDBNTotalTrasBaseIVAEx;
    Decimal TDBNMontoTotalPagos;

    // Counters and flags of the capture (the credit note and the quote put
    // their own counters in the invoice's places).
    qint32 PartidasFactura = 0;           // ModEstandar::PartidasFactura: line rows
    qint32 RenglonesImpuestosFactura = 0; // ModEstandar::RenglonesImpuestosFactura: tax rows
    qint32 PartidaRelacionados = 0;       // related CFDI rows
    qint32 PartidaRecepPagos = 0;         // paid-document rows
    qint32 FacturaGlobal = 0;             // ModEstandar::FacturaGlobal: 1 while chkFGlobal is ticked
    bool DocumentoDeTickets = false;      // ModMSFlexGrid::DocumentoDeTickets: lines copied from tickets
    qint32 FolioTempFactura = 0;          // the lines' rows in TEMP_IMPUESTOS (a note's or quote's own folio)
    qint32 FolioTempImpPagos = 0;         // the paid documents' rows in TEMP_IMPUESTOS_PAGOS_DR
    qint32 IdClienteSeleccionado = 0;     // CLIENTES.ID of the chosen customer; 0 none

    // The printout texts the window loaded from VARSIS for the options that
    // are on ("3/30" for the promissory note: interest / term).
    QString TextoPagare;
    QString TextoServicio;
    QString TextoGarantia;
    QString TextoPromociones;
    QString TextoCupones;

    bool EsRecibo() const { return cmbDocumento == QStringLiteral("Recibo de Pago"); }
    bool EsGlobal() const { return cmbDocumento == QStringLiteral("Factura Global"); }
};

} // namespace ModFacturacion
