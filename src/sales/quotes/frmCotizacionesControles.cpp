// The quote window's controls, area by area, built from the sales windows'
// shared pieces with the quote's member values. Each is named after its
// member, carries the tab index of its place in the window's order and is
// placed in twips.
#include "frmCotizaciones.h"

#include "sales/creditnotes/ModNotasCredito.h"
#include "sales/invoice/BusquedaVenta.h"
#include "sales/invoice/ClienteVenta.h"
#include "sales/invoice/ControlesVenta.h"
#include "sales/invoice/EncabezadoVenta.h"
#include "sales/invoice/ImpuestosVenta.h"
#include "sales/invoice/LineasVenta.h"
#include "sales/invoice/RelacionadosVenta.h"
#include "sales/invoice/TotalesVenta.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/ContadoresDocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ControlesVenta;

void frmCotizaciones::CrearEncabezado()
{
    ReiniciarTabs();
    EncabezadoVenta::Miembro miembro;
    miembro.titulo = u"Módulo de Cotización"_s;
    miembro.nuevo = u"Nueva Cotizacion"_s;
    miembro.ingresoPor = u"VENTA"_s;
    m_encabezado =
        new EncabezadoVenta(this, std::move(miembro),
                            [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); });
    // Assigns only the ControlesEncabezado part of this window from the built header, so
    // chkPromocion, chkCupon and the other header members refer to its widgets; every line below
    // that touches them depends on this copy.
    static_cast<ControlesEncabezado &>(*this) = *m_encabezado;
    cmdCargarTicket = m_encabezado->cmdCargarTicket;
    // The ticket-loading button is still taken from the header but is never shown in this window.
    cmdCargarTicket->hide();
    // The quote's longer captions, laid out so that each shows whole.
    chkPromocion->setText(u"Promociones"_s);
    // The promotion box spans 11280 to 12880 twips, so the coupon box moved to 12900 sits just
    // past it on the same row.
    chkPromocion->setGeometry(RectTwips(11280, 1140, 1600, 300));
    chkCupon->move(Twips(12900), chkCupon->y());
    chkImpuestoPartida->setText(u"Impuesto por partida?"_s);
    // The two longer captions share the row at 840: 7200 to 9300, then 9360 to 13160.
    chkImpuestoPartida->setGeometry(RectTwips(7200, 840, 2100, 300));
    chkDesgloceIva->setText(u"Desglose de iva para contribuyentes genéricos"_s);
    chkDesgloceIva->setGeometry(RectTwips(9360, 840, 3800, 300));
    txtDescripRet1->setText(u"Retención IVA:"_s);
    txtDescripRet2->setText(u"Otras Retenciones:"_s);

    // The two check boxes are placed in Frame3's own coordinates, not the window's.
    Frame3 = Colocar<QGroupBox>(this, "Frame3", QString(), RectTwips(120, 420, 6960, 660));
    chckComplementoPago = Casilla(Frame3, "chckComplementoPago", u"Complemento Recepción de Pagos"_s,
                                  RectTwips(120, 240, 2980, 300));
    chckDetallado = Casilla(Frame3, "chckDetallado", u"Factura Detallada"_s, RectTwips(3240, 240, 1900, 300));
}

// No regime box and no payment account in the customer's look-ups.
void frmCotizaciones::CrearCliente()
{
    // SSTab1 must exist before ClienteVenta, which places its controls in it.
    SSTab1 = Nuevo<QTabWidget>(this, "SSTab1", RectTwips(120, 1560, 14160, 3000));
    ClienteVenta::Miembro miembro;
    // A positive id is kept as its decimal text (15 gives "15"); zero or a negative id clears
    // IdCliente.
    miembro.ponerCliente = [this](qint32 id) { IdCliente = id > 0 ? QString::number(id) : QString(); };
    miembro.cliente = [this] { return ClienteElegido(); };
    miembro.conRegimen = false;
    miembro.reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };
    m_cliente = new ClienteVenta(this, SSTab1, std::move(miembro));
    // Copies the customer helper's widgets into this window's ControlesCliente part, which also
    // sets txtNombreCliente for CrearLineas to use.
    static_cast<ControlesCliente &>(*this) = *m_cliente;

    // The invoice-data page is added to SSTab1 after whatever tabs ClienteVenta has already added
    // there.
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
    Frame2 =
        Colocar<QGroupBox>(factura, "Frame2", u"Ingresará Relacionados:"_s, RectTwips(120, 960, 3000, 660));
    chkTipoRelacion =
        Casilla(Frame2, "chkTipoRelacion", u"Comp. Relacionados"_s, RectTwips(120, 270, 2700, 300));
}

// The tab is there for the shared layout and stays hidden.
void frmCotizaciones::CrearRelacionados()
{
    // Uses SSTab1, so CrearCliente must run first.
    m_relacionados =
        new RelacionadosVenta(this, SSTab1, &m_relacionadosSinUso,
                              [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); });
    static_cast<ControlesRelacionados &>(*this) = *m_relacionados;
    // Index 2 depends on how many tabs were added to SSTab1 before this point; adding a tab
    // earlier would hide a different one.
    SSTab1->setTabVisible(2, false);
}

void frmCotizaciones::CrearLineas()
{
    // The single page of SSTab2 holds the search, the lines grid and the totals; CrearImpuestos
    // later reads it as widget 0.
    SSTab2 = Nuevo<QTabWidget>(this, "SSTab2", RectTwips(120, 4680, 16080, 6000));
    auto *pagina = new QWidget;
    pagina->setObjectName(u"SSTab2_0"_s);
    SSTab2->addTab(pagina, u"Detalle Articulos"_s);
    // One reporting callback is shared by the search, lines and totals helpers.
    const auto reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };

    BusquedaVenta::Miembro busqueda;
    busqueda.nombreCliente = txtNombreCliente;
    // Search text and picks are routed back to this window's PrepararBusqueda and ElegirResultado.
    busqueda.preparar = [this](Consulta &consulta, const QString &columna, const QString &texto) {
        return PrepararBusqueda(consulta, columna, texto);
    };
    busqueda.elegir = [this](int renglon, bool porDobleClic) {
        return ElegirResultado(renglon, porDobleClic);
    };
    busqueda.cerrarSiRechazaDobleClic = true;
    busqueda.encabezadoPrecio = u"PRECIO NETO"_s;
    busqueda.reportar = reportar;
    m_busqueda = new BusquedaVenta(this, pagina, std::move(busqueda));
    static_cast<ControlesBusqueda &>(*this) = *m_busqueda;

    // Only the quantity opens a box; removing lines leaves the counter as
    // it is, and a new line still takes a number above every one in use.
    LineasVenta::Miembro lineas;
    lineas.origen = Origen::Cotizacion;
    lineas.nombreGrid = "MSFGCotizacion";
    lineas.editaDescripcion = false;
    lineas.editaPrecio = false;
    lineas.bajarControlAlBorrar = false;
    // A committed quantity groups its thousands, as a new line's does.
    lineas.patronCantidad = ModMSFlexGrid::FormatoLinea::Seis;
    // Leaving a quantity cell hands its row and new value to RevisarCantidad.
    lineas.alSalirCantidad = [this](int renglon, const Decimal &nueva) { RevisarCantidad(renglon, nueva); };
    // The helper holds the addresses of this window's Articulo and precio, so it reads and writes
    // the window's own values.
    lineas.articulo = &Articulo;
    lineas.precio = &precio;
    lineas.reportar = reportar;
    m_lineas = new LineasVenta(this, *this, pagina, RectTwips(120, 540, 15720, 2880), std::move(lineas));
    MSFGCotizacion = m_lineas->grid;
    TDBNumber1 = m_lineas->TDBNumber1;
    PicBorrar = m_lineas->PicBorrar;
    ImgArticulo = m_lineas->ImgArticulo;
    // The lines grid is created after the search results grid on the same page, so without this
    // raise it would cover the results.
    MSFGPartidas->raise();

    TotalesVenta::Miembro totales;
    // The currency word by the first letter of cmbTipoMoneda, as the note's.
    totales.palabraMoneda = ModNotasCredito::PalabraMoneda;
    // Takes chkImpuestoPartida from the header, so CrearEncabezado must run first.
    m_totales = new TotalesVenta(this, pagina, std::move(totales), chkImpuestoPartida, reportar);
    static_cast<ControlesTotales &>(*this) = *m_totales;
    // The term box is created by the totals helper, so the customer helper, built earlier, only
    // receives it here.
    m_cliente->tdbPlazo = tdbPlazo;
    // The first letters P, D and E are what PalabraMoneda reads.
    cmbTipoMoneda->addItems({u"PESOS"_s, u"DOLARES"_s, u"EUROS"_s});
    lblDias = Controles::Etiqueta(pagina, "lblDias", u"(Dias)"_s, RectTwips(5220, 4460, 600, 285));
    // The days label spans 5220 to 5820 twips, so the automatic-calculation box moves to 5880,
    // just after it.
    ChkCalculosAutomaticos->move(Twips(5880), ChkCalculosAutomaticos->y());
}

void frmCotizaciones::CrearImpuestos()
{
    // Needs SSTab2 and its first page, so CrearLineas must run first.
    m_impuestos =
        new ImpuestosVenta(this, *this, SSTab2, SSTab2->widget(0), Origen::Cotizacion,
                           [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); });
    static_cast<ControlesImpuestos &>(*this) = *m_impuestos;
}
