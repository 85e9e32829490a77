// The invoice window's controls, area by area. Each is named after its
// member, carries the tab index of its place in the window's order and is
// placed in twips.
#include "frmFacturacion.h"

#include "BusquedaVenta.h"
#include "ClienteVenta.h"
#include "ControlesVenta.h"
#include "EncabezadoVenta.h"
#include "ImpuestosVenta.h"
#include "LineasVenta.h"
#include "RelacionadosVenta.h"
#include "TotalesVenta.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "doclines/ContadoresDocumento.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace ControlesVenta;


// Builds the header through EncabezadoVenta and then the options frame; it has to run before
// CrearLineas, whose emptied-lines callback enables cmdCargarTicket_, a pointer that is only set
// here.
void frmFacturacion::CrearEncabezado()
{
    ReiniciarTabs();
    EncabezadoVenta::Miembro miembro;
    miembro.titulo = u"Facturación Electrónica"_s;
    miembro.nuevo = u"Nuevo Documento"_s;
    // CrearCliente's callbacks compare cmbDocumento's text with "Factura Global" and "Recibo de
    // Pago", so these entries must stay spelled exactly as those tests expect.
    miembro.documentos = {u"Factura"_s, u"Recibo de Pago"_s, u"Factura Global"_s};
    miembro.ayudaDocumento = u"Seleccione el Tipo de Documento Factura, Nota de Credito, etc."_s;
    miembro.ingresoPor = u"VENTA"_s;
    m_encabezado = new EncabezadoVenta(this, std::move(miembro),
                                       [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); });
    // Assigning through the ControlesEncabezado base copies the control pointers the header object
    // built into the window's own members of that base, so the window's code reaches them by their
    // plain names; client, related documents, search, totals and taxes repeat the same pattern
    // below.
    static_cast<ControlesEncabezado &>(*this) = *m_encabezado;
    cmdCargarTicket_ = m_encabezado->cmdCargarTicket;

    // The three boxes share one frame; ConectarEncabezado wires chckComplementoPago to switch the
    // voucher type to or from "P - Pago" and chckDetallado to set Reporte::Detallado.
    fraOpciones = Colocar<QGroupBox>(this, "fraOpciones", QString(), RectTwips(120, 420, 6960, 660));
    chkFGlobal = Casilla(fraOpciones, "chkFGlobal", u"Factura Global"_s, RectTwips(120, 240, 1800, 300));
    chckDetallado = Casilla(fraOpciones, "chckDetallado", u"Factura Detallada"_s, RectTwips(1980, 240, 1900, 300));
    chckComplementoPago = Casilla(fraOpciones, "chckComplementoPago", u"Complemento Recepción de Pagos"_s,
                                  RectTwips(3900, 240, 2980, 300));
}

// Creates SSTab1, which CrearRelacionados needs, and copies the client controls (txtNombreCliente
// among them) that CrearLineas hands to the search, so it must run before both.
void frmFacturacion::CrearCliente()
{
    SSTab1 = Nuevo<QTabWidget>(this, "SSTab1", RectTwips(120, 1560, 14160, 3000));
    ClienteVenta::Miembro miembro;
    // The client area reads and writes the chosen customer only through these two callbacks, so
    // IdClienteSeleccionado stays the window's single copy, which the search and the stock checks
    // also read.
    miembro.ponerCliente = [this](qint32 id) { IdClienteSeleccionado = id; };
    miembro.cliente = [this] { return IdClienteSeleccionado; };
    // The receptor's regime is held fixed while the document box reads "Factura Global".
    miembro.regimenFijo = [this] { return cmbDocumento->currentText() == u"Factura Global"_s; };
    // After a regime is applied, a payment receipt gets CFDI use CP01 picked by the key before the
    // "-" in the combo's text.
    miembro.despuesDeRegimen = [this] {
        if (cmbDocumento->currentText() == u"Recibo de Pago"_s)
            Mod_Helper_Pagos20::SeleccionarClaveCombo(txtUsoCFDI, u"CP01"_s, u"-"_s);
    };
    miembro.reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };
    m_cliente = new ClienteVenta(this, SSTab1, std::move(miembro));
    static_cast<ControlesCliente &>(*this) = *m_cliente;

    // The invoice-data page is added after ClienteVenta has been given SSTab1; its object name
    // ends in 1.
    auto *factura = new QWidget;
    factura->setObjectName(u"SSTab1_1"_s);
    SSTab1->addTab(factura, u"DatosFactura"_s);
    Etiqueta(factura, u"Tipo Comprobante:"_s, 120, 120, 1600);
    txtTipoDeComprobante = Combo(factura, "txtTipoDeComprobante", RectTwips(1740, 120, 2600, 315));
    Etiqueta(factura, u"Método Pago:"_s, 4500, 120, 1300);
    txtMetodoPago = Combo(factura, "txtMetodoPago", RectTwips(5820, 120, 3600, 315));
    Etiqueta(factura, u"Confirmación:"_s, 9600, 120, 1300);
    txtConfirmacion = Texto(factura, "txtConfirmacion", RectTwips(10920, 120, 1800, 315));
    Etiqueta(factura, u"Uso CFDI:"_s, 120, 540, 1600);
    txtUsoCFDI = Combo(factura, "txtUsoCFDI", RectTwips(1740, 540, 4800, 315));
    Etiqueta(factura, u"Exportación:"_s, 6720, 540, 1200);
    txtExportacion = Combo(factura, "txtExportacion", RectTwips(7920, 540, 4800, 315));
    // fraRelacionados and fraGlobal are kept only as parents; nothing else in the window reaches
    // the frames themselves, only the boxes inside them.
    auto *fraRelacionados =
        Colocar<QGroupBox>(factura, "fraRelacionados", u"Ingresará Relacionados:"_s, RectTwips(120, 960, 3000, 660));
    chkTipoRelacion =
        Casilla(fraRelacionados, "chkTipoRelacion", u"Comp. Relacionados"_s, RectTwips(120, 270, 2700, 300));
    auto *fraGlobal =
        Colocar<QGroupBox>(factura, "fraInformacionGlobal", u"Información Global"_s, RectTwips(3240, 960, 10500, 660));
    Etiqueta(fraGlobal, u"Periodicidad:"_s, 120, 270, 1200);
    txtPeriodicidad = Combo(fraGlobal, "txtPeriodicidad", RectTwips(1320, 270, 3000, 315));
    Etiqueta(fraGlobal, u"Meses:"_s, 4440, 270, 700);
    txtMeses = Combo(fraGlobal, "txtMeses", RectTwips(5160, 270, 3000, 315));
    Etiqueta(fraGlobal, u"Año:"_s, 8280, 270, 500);
    // The box shows only the year and starts at today's date, so a global invoice defaults to the
    // current year.
    dtpAño = Nuevo<CajaFecha>(fraGlobal, "dtpAño", RectTwips(8820, 270, 1200, 315));
    dtpAño->setDisplayFormat(u"yyyy"_s);
    dtpAño->setDate(QDate::currentDate());
}

void frmFacturacion::CrearRelacionados()
{
    // Needs SSTab1 from CrearCliente; the area gets a pointer to the window's PartidaRelacionados,
    // so it works on that field rather than on a copy of its own.
    m_relacionados = new RelacionadosVenta(this, SSTab1, &PartidaRelacionados,
                                           [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); });
    static_cast<ControlesRelacionados &>(*this) = *m_relacionados;
}

void frmFacturacion::CrearLineas()
{
    // SSTab2 holds the lines page, the taxes page that CrearImpuestos adds, and the payment page
    // of CrearPago, in that order.
    SSTab2 = Nuevo<QTabWidget>(this, "SSTab2", RectTwips(120, 4680, 16080, 6000));
    auto *pagina = new QWidget;
    pagina->setObjectName(u"SSTab2_0"_s);
    SSTab2->addTab(pagina, u"Detalle Articulos"_s);
    const auto reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };

    BusquedaVenta::Miembro busqueda;
    // txtNombreCliente is the pointer copied from the client area in CrearCliente; without that
    // call first it would still be unset here.
    busqueda.nombreCliente = txtNombreCliente;
    busqueda.preparar = [this](Consulta &consulta, const QString &columna, const QString &texto) {
        return PrepararBusqueda(consulta, columna, texto);
    };
    busqueda.elegir = [this](int renglon, bool porDobleClic) { return ElegirResultado(renglon, porDobleClic); };
    // Read at each call, so the search and the line edits both lock while
    // ModMSFlexGrid::DocumentoDeTickets is set, and unlock as soon as it is cleared.
    busqueda.bloqueado = [] { return ModMSFlexGrid::DocumentoDeTickets; };
    busqueda.reportar = reportar;
    m_busqueda = new BusquedaVenta(this, pagina, std::move(busqueda));
    static_cast<ControlesBusqueda &>(*this) = *m_busqueda;

    LineasVenta::Miembro lineas;
    lineas.origen = Origen::Factura;
    lineas.nombreGrid = "MSFGFactura";
    // The lambda reads m_lineas only when a quantity box is left, by which time it has been
    // assigned below; the stock is rechecked for the row's new quantity against the warehouse
    // box's full text.
    lineas.alSalirCantidad = [this](int renglon, const Decimal &nueva) {
        m_lineas->RevisarExistencias(renglon, nueva, CmbAlmacen->currentText());
    };
    lineas.bloqueado = [] { return ModMSFlexGrid::DocumentoDeTickets; };
    // Emptying the grid enables the ticket-loading button again.
    lineas.alVaciar = [this] { cmdCargarTicket_->setEnabled(true); };
    // The lines area writes the current article and price through these pointers into the window's
    // own fields.
    lineas.articulo = &Articulo;
    lineas.precio = &precio;
    lineas.reportar = reportar;
    m_lineas = new LineasVenta(this, *this, pagina, RectTwips(120, 540, 15720, 2880), std::move(lineas));
    // The lines area has no base to copy, so its grid and edit controls are taken one by one.
    MSFGFactura = m_lineas->grid;
    TxtDesart = m_lineas->TxtDesart;
    TDBNumber1 = m_lineas->TDBNumber1;
    TDBNumber2 = m_lineas->TDBNumber2;
    PicBorrar = m_lineas->PicBorrar;
    ImgArticulo = m_lineas->ImgArticulo;
    // Qt stacks later siblings above earlier ones, so the search results grid is raised over the
    // lines grid created after it on the same page; without this the results would open
    // underneath.
    MSFGPartidas->raise();

    m_totales = new TotalesVenta(this, pagina, {}, chkImpuestoPartida, reportar);
    static_cast<ControlesTotales &>(*this) = *m_totales;
    // The client area only gets the term box now, because tdbPlazo exists only after the totals
    // controls were copied on the line above.
    m_cliente->tdbPlazo = tdbPlazo;
}

void frmFacturacion::CrearImpuestos()
{
    // Needs SSTab2 and its page 0, both built in CrearLineas, so it must run after it.
    m_impuestos = new ImpuestosVenta(this, *this, SSTab2, SSTab2->widget(0), Origen::Factura,
                                     [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); });
    static_cast<ControlesImpuestos &>(*this) = *m_impuestos;
}

void frmFacturacion::CrearPago()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"SSTab2_2"_s);
    // MostrarPestanasPago shows tab index 2 alone for a payment, so this page has to be the third
    // tab added to SSTab2.
    SSTab2->addTab(pagina, u"Forma de Pago"_s);

    fraDatosGenerales =
        Colocar<QGroupBox>(pagina, "fraDatosGenerales", u"Datos Generales "_s, RectTwips(120, 60, 7800, 5160));
    QWidget *g = fraDatosGenerales;
    // Rows are 345 twips apart from 240: fila(13) = 240 + 13 × 345 = 4725, and with a 315-high box
    // it ends at 5040, inside the frame's 5160.
    const auto fila = [](int n) { return 240 + 345 * n; };
    // Labels sit 40 twips below their row to line up with the 315-high boxes; at the default x of
    // 120 a 2300-wide label ends at 2420, just left of the boxes at 2460.
    const auto etiqueta = [g](QAnyStringView nombre, const QString &texto, int y, int x = 120) {
        return Controles::Etiqueta(g, nombre, texto, RectTwips(x, y + 40, 2300, 285));
    };
    lblversion = etiqueta("lblversion", u"Version:"_s, fila(0));
    txtVersion = Texto(g, "txtVersion", RectTwips(2460, fila(0), 900, 315));
    // The payment version is fixed at 1.0 and cannot be edited.
    txtVersion->setText(u"1.0"_s);
    txtVersion->setReadOnly(true);
    lblFechaPago = etiqueta("lblFechaPago", u"Fecha Pago:"_s, fila(0), 3360);
    DTPFechaPago = Nuevo<CajaFecha>(g, "DTPFechaPago", RectTwips(5000, fila(0), 1500, 315));
    DTPFechaPago->setCalendarPopup(true);
    lblFormaDePagoP = etiqueta("lblFormaDePagoP", u"Forma De Pago P:"_s, fila(1));
    txtFormaDePagoP = Combo(g, "txtFormaDePagoP", RectTwips(2460, fila(1), 5200, 315));
    lblMonedaP = etiqueta("lblMonedaP", u"Moneda P:"_s, fila(2));
    txtMonedaP = Combo(g, "txtMonedaP", RectTwips(2460, fila(2), 5200, 315));
    lblTipoCambioP = etiqueta("lblTipoCambioP", u"Tipo Cambio P:"_s, fila(3));
    // The rate takes six decimals; txtMonedaP_Change writes a fixed rate into it or empties it
    // when the currency changes.
    TDBTipoCambioP = Numero(g, "TDBTipoCambioP", RectTwips(2460, fila(3), 1500, 315), u"###,##0.000000"_s);
    lblMontoP = etiqueta("lblMontoP", u"Monto P:"_s, fila(3), 3960);
    TDBMontoP = Importe(g, "TDBMontoP", RectTwips(5200, fila(3), 2440, 315));
    TDBMontoP->setDecimales(6);
    lblNumOperacion = etiqueta("lblNumOperacion", u"Num Operacion:"_s, fila(4));
    txtNumOperacion = Texto(g, "txtNumOperacion", RectTwips(2460, fila(4), 5200, 315));
    lblRFCEmisor = etiqueta("lblRFCEmisor", u"RFC Emisor Cta Ord:"_s, fila(5));
    txtRFCEmisorCtaOrd = Texto(g, "txtRFCEmisorCtaOrd", RectTwips(2460, fila(5), 5200, 315));
    lblNomBancoOrdExt = etiqueta("lblNomBancoOrdExt", u"Nombre Banco Ordenante Ext:"_s, fila(6));
    txtNomBancoOrdExt = Texto(g, "txtNomBancoOrdExt", RectTwips(2460, fila(6), 5200, 315));
    lblCtaOrdenante = etiqueta("lblCtaOrdenante", u"Cuenta Ordenante:"_s, fila(7));
    txtCtaOrdenante = Texto(g, "txtCtaOrdenante", RectTwips(2460, fila(7), 5200, 315));
    lblRFCEmisorBen = etiqueta("lblRFCEmisorBen", u"RFC Emisor Cta Ben:"_s, fila(8));
    txtRFCEmisorCtaBen = Texto(g, "txtRFCEmisorCtaBen", RectTwips(2460, fila(8), 5200, 315));
    lblCtaBeneficiario = etiqueta("lblCtaBeneficiario", u"Cuenta Beneficiario:"_s, fila(9));
    txtCtaBeneficiario = Texto(g, "txtCtaBeneficiario", RectTwips(2460, fila(9), 5200, 315));
    lblTipoCadPago = etiqueta("lblTipoCadPago", u"Tipo Cad Pago:"_s, fila(10));
    txtTipoCadPago = Combo(g, "txtTipoCadPago", RectTwips(2460, fila(10), 5200, 315));
    lblCertPago = etiqueta("lblCertPago", u"Cert Pago:"_s, fila(11));
    txtCertPago = Texto(g, "txtCertPago", RectTwips(2460, fila(11), 5200, 315));
    lblCadPago = etiqueta("lblCadPago", u"Cad Pago:"_s, fila(12));
    txtCadPago = Texto(g, "txtCadPago", RectTwips(2460, fila(12), 5200, 315));
    lblSelloPago = etiqueta("lblSelloPago", u"Sello Pago:"_s, fila(13));
    txtSelloPago = Texto(g, "txtSelloPago", RectTwips(2460, fila(13), 5200, 315));

    fraBusquedaDR = Colocar<QGroupBox>(pagina, "fraBusquedaDR", u"Busqueda De Documentos Relacionados"_s,
                                       RectTwips(8040, 60, 7800, 900));
    QWidget *b = fraBusquedaDR;
    // Search by folio is the default mode; the serie, folio and Buscar controls below belong to
    // it.
    optBuscaPagoFolio = Colocar<QRadioButton>(b, "optBuscaPagoFolio", u"Buscar por Folio"_s, RectTwips(120, 200, 1800, 285));
    optBuscaPagoFolio->setChecked(true);
    optAgregaPagoUUID = Colocar<QRadioButton>(b, "optAgregaPagoUUID", u"Agregar UUID"_s, RectTwips(2040, 200, 1800, 285));
    lblSerieDR = Controles::Etiqueta(b, "lblSerieDR", u"Serie Documento:"_s, RectTwips(120, 535, 1500, 285));
    txtSerieDR = Texto(b, "txtSerieDR", RectTwips(1620, 480, 900, 315));
    lblFolioDR = Controles::Etiqueta(b, "lblFolioDR", u"Folio Documento:"_s, RectTwips(2640, 535, 1500, 285));
    txtFolioDR = Texto(b, "txtFolioDR", RectTwips(4140, 480, 1200, 315));
    CmdBuscarDR = Controles::Boton(b, "CmdBuscarDR", u"Buscar"_s, RectTwips(5460, 440, 1000, 375));
    lblUUIDPagoRel = Controles::Etiqueta(b, "lblUUIDPagoRel", u"Folio Fiscal:"_s, RectTwips(120, 1435, 1200, 285));
    txtUUIDPagoRel = Texto(b, "txtUUIDPagoRel", RectTwips(1320, 1380, 4800, 315));
    cmdAgregarPagoUUID = Controles::Boton(b, "cmdAgregarPagoUUID", u"Agregar"_s, RectTwips(6240, 1200, 1000, 375));
    // The UUID controls start hidden, while search by folio is checked.
    for (QWidget *uuid : {static_cast<QWidget *>(lblUUIDPagoRel), static_cast<QWidget *>(txtUUIDPagoRel),
                          static_cast<QWidget *>(cmdAgregarPagoUUID)})
        uuid->hide();

    fraDocumentosRelacionados = Colocar<QGroupBox>(pagina, "fraDocumentosRelacionados", u"Documentos Relacionados"_s,
                                                   RectTwips(8040, 1020, 7800, 1800));
    MSFlexGridRecepcion = Rejilla(fraDocumentosRelacionados, "MSFlexGridRecepcion", RectTwips(120, 240, 6300, 1440));
    CmdModPartidaDR =
        Controles::Boton(fraDocumentosRelacionados, "CmdModPartidaDR", u"Modificar"_s, RectTwips(6540, 300, 1140, 375));
    cmdEliminarPartidaDR = Controles::Boton(fraDocumentosRelacionados, "cmdEliminarPartidaDR", u"Eliminar"_s,
                                            RectTwips(6540, 780, 1140, 375));

    fraTotalesPago =
        Colocar<QGroupBox>(pagina, "fraTotalesPago", u"Totales Pago"_s, RectTwips(8040, 2880, 7800, 2340));
    QWidget *t = fraTotalesPago;
    // Two columns 3840 twips apart, rows 330 apart from 240; column 1, row 5 puts its box at x =
    // 120 + 3840 + 2040 = 6000, y = 240 + 5 × 330 = 1890, ending at 2190 inside the frame's 2340.
    // The labels get no object name.
    const auto total = [t](QAnyStringView nombre, const QString &texto, int columna, int renglon) {
        const int x = 120 + columna * 3840;
        const int y = 240 + renglon * 330;
        Controles::Etiqueta(t, {}, texto, RectTwips(x, y + 30, 2040, 285));
        return Importe(t, nombre, RectTwips(x + 2040, y, 1680, 300));
    };
    TDBNTotalRetencionesIVA = total("TDBNTotalRetencionesIVA", u"Ret. IVA"_s, 0, 0);
    TDBNTotalRetencionesISR = total("TDBNTotalRetencionesISR", u"Ret. ISR"_s, 0, 1);
    TDBNTotalRetencionesIEPS = total("TDBNTotalRetencionesIEPS", u"Ret. IEPS"_s, 0, 2);
    TDBNTotalTrasBaseIVA16 = total("TDBNTotalTrasBaseIVA16", u"Tras. Base IVA 16"_s, 0, 3);
    TDBNTotalTrasladosImpIVA16 = total("TDBNTotalTrasladosImpIVA16", u"Tras. Imp IVA 16"_s, 0, 4);
    TDBNTotalTrasBaseIVA8 = total("TDBNTotalTrasBaseIVA8", u"Tras. Base IVA 8"_s, 0, 5);
    TDBNTotalTrasImpIVA8 = total("TDBNTotalTrasImpIVA8", u"Tras. Imp IVA 8"_s, 1, 0);
    TDBNTotalTrasBaseIVA0 = total("TDBNTotalTrasBaseIVA0", u"Tras. Base IVA 0"_s, 1, 1);
    TDBNTotalTrasImpIVA0 = total("TDBNTotalTrasImpIVA0", u"Tras. Imp IVA 0"_s, 1, 2);
    TDBNTotalTrasBaseIVAEx = total("TDBNTotalTrasBaseIVAEx", u"Tras. Base IVA Exento"_s, 1, 3);
    // Column 1 leaves row 4 empty so that the total of the payments sits on the last row.
    TDBNMontoTotalPagos = total("TDBNMontoTotalPagos", u"Monto Total Pagos:"_s, 1, 5);
}
