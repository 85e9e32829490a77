// The invoice window's controls, area by area. Each is named after its
// member, carries the tab index of its place in the window's order and is
// placed in twips.
#include "frmFacturacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/ModEstandarFormularios.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/EditorCeldasImpuestos.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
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

namespace {

int &SiguienteTab()
{
    static int tab = 0;
    return tab;
}

template <class T>
T *Nuevo(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *control = new T(padre);
    control->setObjectName(nombre);
    control->setGeometry(lugar);
    control->setProperty(ModEstandar::PropiedadTabIndex, SiguienteTab()++);
    return control;
}

QComboBox *Combo(QWidget *padre, QAnyStringView nombre, const QRect &lugar, bool editable = true)
{
    auto *combo = Nuevo<QComboBox>(padre, nombre, lugar);
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    return combo;
}

QLineEdit *Texto(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *caja = Controles::Caja(padre, nombre, lugar);
    caja->setProperty(ModEstandar::PropiedadTabIndex, SiguienteTab()++);
    return caja;
}

CajaNumero *Numero(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &patron)
{
    auto *caja = Nuevo<CajaNumero>(padre, nombre, lugar);
    caja->setPatron(patron);
    return caja;
}

CajaNumero *Importe(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    return Numero(padre, nombre, lugar, Mod_Consulta_Catalogos_33::FormatoMoneda);
}

QCheckBox *Casilla(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar)
{
    auto *casilla = Colocar<QCheckBox>(padre, nombre, texto, lugar);
    casilla->setProperty(ModEstandar::PropiedadTabIndex, SiguienteTab()++);
    return casilla;
}

QLabel *Etiqueta(QWidget *padre, const QString &texto, int x, int y, int ancho = 1500)
{
    return Controles::Etiqueta(padre, {}, texto, RectTwips(x, y + 40, ancho, 285));
}

// A table whose rows the window numbers itself (no row headers) and whose
// cells are written in code only.
QTableWidget *Rejilla(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *grid = Nuevo<QTableWidget>(padre, nombre, lugar);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // An amount wider than its column is cut, never broken over two lines.
    grid->setWordWrap(false);
    return grid;
}

QPixmap Imagen(const QColor &color)
{
    QPixmap imagen(12, 12);
    imagen.fill(color);
    return imagen;
}

} // namespace

void frmFacturacion::CrearEncabezado()
{
    SiguienteTab() = 0;
    lbltitulos = Controles::Etiqueta(this, "lbltitulos", u"Facturación Electrónica"_s, RectTwips(120, 60, 6600, 360),
                                     {Controles::AzulMarino, Controles::LetraTitulo(this)});
    fraOpciones = Colocar<QGroupBox>(this, "fraOpciones", QString(), RectTwips(120, 420, 6960, 660));
    chkFGlobal = Casilla(fraOpciones, "chkFGlobal", u"Factura Global"_s, RectTwips(120, 240, 1800, 300));
    chckDetallado = Casilla(fraOpciones, "chckDetallado", u"Factura Detallada"_s, RectTwips(1980, 240, 1900, 300));
    chckComplementoPago = Casilla(fraOpciones, "chckComplementoPago", u"Complemento Recepción de Pagos"_s,
                                  RectTwips(3900, 240, 2980, 300));
    cmbDocumento = Combo(this, "cmbDocumento", RectTwips(7200, 480, 1740, 315), false);
    cmbDocumento->addItems({u"Factura"_s, u"Recibo de Pago"_s, u"Factura Global"_s});
    cmbDocumento->setCurrentIndex(-1);
    cmbDocumento->setToolTip(u"Seleccione el Tipo de Documento Factura, Nota de Credito, etc."_s);
    Etiqueta(this, u"Sucursal:"_s, 9000, 120, 1400);
    cmbSucursal = Combo(this, "cmbSucursal", RectTwips(9000, 480, 1400, 315), false);
    Etiqueta(this, u"Almacén:"_s, 10500, 120, 1200);
    CmbAlmacen = Combo(this, "CmbAlmacen", RectTwips(10500, 480, 1200, 315), false);
    Etiqueta(this, u"Vendedor:"_s, 11800, 120, 2400);
    TxtVendedor = Texto(this, "TxtVendedor", RectTwips(11800, 480, 2400, 315));
    Etiqueta(this, u"Ingreso por:"_s, 120, 1140, 1100);
    txtIngresoPor = Texto(this, "txtIngresoPor", RectTwips(1260, 1140, 1500, 315));
    txtIngresoPor->setText(u"VENTA"_s);
    txtIngresoPor->setProperty(ModEstandar::PropiedadTag, u"Ingresopor"_s);
    Etiqueta(this, u"Régimen:"_s, 2880, 1140, 900);
    txtRegimen = Texto(this, "txtRegimen", RectTwips(3780, 1140, 3000, 315));
    txtRegimen->setReadOnly(true);
    Etiqueta(this, u"Lugar Exp.:"_s, 6900, 1140, 1000);
    txtLugarExpedicion = Texto(this, "txtLugarExpedicion", RectTwips(7920, 1140, 900, 315));
    txtLugarExpedicion->setReadOnly(true);
    chkGarantia = Casilla(this, "chkGarantia", u"Garantía"_s, RectTwips(9000, 1140, 1100, 300));
    chkServicio = Casilla(this, "chkServicio", u"Servicio"_s, RectTwips(10140, 1140, 1100, 300));
    chkPromocion = Casilla(this, "chkPromocion", u"Promoción"_s, RectTwips(11280, 1140, 1200, 300));
    chkCupon = Casilla(this, "chkCupon", u"Cupón"_s, RectTwips(12520, 1140, 900, 300));
    chkImpuestoPartida = Casilla(this, "chkImpuestoPartida", u"Imp. por partida"_s, RectTwips(9000, 840, 1700, 300));
    chkImpuestoPartida->setChecked(true);
    chkDesgloceIva = Casilla(this, "chkDesgloceIva", u"Desglose IVA"_s, RectTwips(10740, 840, 1500, 300));
    chkDesgloceIva->setChecked(true);

    CmdNuevaFacturacion = Controles::Boton(this, "CmdNuevaFacturacion", u"Nuevo Documento"_s,
                                           RectTwips(14400, 60, 1800, 420));
    cmdGenerar = Controles::Boton(this, "cmdGenerar", u"Generar Documento"_s, RectTwips(14400, 540, 1800, 420));
    cmdPreview = Controles::Boton(this, "cmdPreview", u"Vista Previa"_s, RectTwips(14400, 1020, 1800, 420));
    cmdCargarTicket_ = Controles::Boton(this, "cmdCargarTicket", u"Cargar Ticket"_s, RectTwips(14400, 1500, 1800, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(14400, 1980, 1800, 420));

    // Texts of the printout the save writes; a new document keeps them.
    txtDescuento = Texto(this, "txtDescuento", RectTwips(-3000, 0, 1000, 315));
    txtDescuento->setText(u"Descuento:"_s);
    txtDescuento->setProperty(ModEstandar::PropiedadTag, u"Descuento"_s);
    txtDescripRet1 = Texto(this, "txtDescripRet1", RectTwips(-3000, 0, 1000, 315));
    txtDescripRet1->setProperty(ModEstandar::PropiedadTag, u"DescripRet1"_s);
    txtDescripRet2 = Texto(this, "txtDescripRet2", RectTwips(-3000, 0, 1000, 315));
    txtDescripRet2->setProperty(ModEstandar::PropiedadTag, u"DescripRet2"_s);
    for (QWidget *fuera : {static_cast<QWidget *>(txtDescuento), static_cast<QWidget *>(txtDescripRet1),
                           static_cast<QWidget *>(txtDescripRet2)})
        Controles::FueraDeVista(fuera);
}

void frmFacturacion::CrearCliente()
{
    SSTab1 = Nuevo<QTabWidget>(this, "SSTab1", RectTwips(120, 1560, 14160, 3000));
    auto *cliente = new QWidget;
    cliente->setObjectName(u"SSTab1_0"_s);
    SSTab1->addTab(cliente, u"Datos Cliente"_s);
    Etiqueta(cliente, u"Nombre:"_s, 120, 120, 1100);
    txtNombreCliente = Combo(cliente, "txtNombreCliente", RectTwips(1260, 120, 6000, 315));
    Etiqueta(cliente, u"RFC:"_s, 7440, 120, 600);
    txtRFC = Combo(cliente, "txtRFC", RectTwips(8040, 120, 2400, 315));
    Etiqueta(cliente, u"Dirección:"_s, 120, 540, 1100);
    txtDireccion = Texto(cliente, "txtDireccion", RectTwips(1260, 540, 6000, 315));
    Etiqueta(cliente, u"Colonia:"_s, 7440, 540, 900);
    txtColonia = Texto(cliente, "txtColonia", RectTwips(8340, 540, 3600, 315));
    Etiqueta(cliente, u"Ciudad:"_s, 120, 960, 1100);
    txtCiudad = Combo(cliente, "txtCiudad", RectTwips(1260, 960, 3000, 315));
    Etiqueta(cliente, u"Delegación:"_s, 4380, 960, 1100);
    txtDelegacion = Texto(cliente, "txtDelegacion", RectTwips(5520, 960, 2400, 315));
    Etiqueta(cliente, u"Estado:"_s, 8040, 960, 800);
    txtEstado = Texto(cliente, "txtEstado", RectTwips(8880, 960, 2400, 315));
    Etiqueta(cliente, u"C.P.:"_s, 11400, 960, 600);
    txtCodigoPostal = Texto(cliente, "txtCodigoPostal", RectTwips(12000, 960, 1200, 315));
    Etiqueta(cliente, u"País:"_s, 120, 1380, 1100);
    txtPais = Combo(cliente, "txtPais", RectTwips(1260, 1380, 3000, 315));
    Etiqueta(cliente, u"Correo:"_s, 4380, 1380, 1100);
    txtCorreoElectronico = Texto(cliente, "txtCorreoElectronico", RectTwips(5520, 1380, 3600, 315));
    Etiqueta(cliente, u"Forma Pago:"_s, 9240, 1380, 1200);
    txtFormaPago = Combo(cliente, "txtFormaPago", RectTwips(10440, 1380, 3360, 315));
    Etiqueta(cliente, u"Cuenta Pago:"_s, 120, 1800, 1100);
    txtNumCtaPag = Texto(cliente, "txtNumCtaPag", RectTwips(1260, 1800, 1800, 315));
    Etiqueta(cliente, u"Observaciones:"_s, 3180, 1800, 1300);
    txtObservaciones = Texto(cliente, "txtObservaciones", RectTwips(4500, 1800, 9300, 315));
    Etiqueta(cliente, u"Residencia Fiscal:"_s, 120, 2220, 1500);
    txtResidenciaFiscal = Combo(cliente, "txtResidenciaFiscal", RectTwips(1620, 2220, 2640, 315));
    Etiqueta(cliente, u"Num. Reg. Id Trib.:"_s, 4380, 2220, 1600);
    txtNumIdentificadorReceptor = Texto(cliente, "txtNumIdentificadorReceptor", RectTwips(5980, 2220, 1800, 315));
    Etiqueta(cliente, u"Régimen Fiscal:"_s, 7900, 2220, 1400);
    txtRegimenFiscalReceptor = Combo(cliente, "txtRegimenFiscalReceptor", RectTwips(9300, 2220, 4500, 315));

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
    dtpAño = Nuevo<QDateEdit>(fraGlobal, "dtpAño", RectTwips(8820, 270, 1200, 315));
    dtpAño->setDisplayFormat(u"yyyy"_s);
    dtpAño->setDate(QDate::currentDate());
}

void frmFacturacion::CrearRelacionados()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"SSTab1_2"_s);
    SSTab1->addTab(pagina, u"Documentos Relacionados"_s);
    Etiqueta(pagina, u"Serie:"_s, 120, 120, 600);
    txtSerieRelacionado = Texto(pagina, "txtSerieRelacionado", RectTwips(720, 120, 900, 315));
    Etiqueta(pagina, u"Folio:"_s, 1740, 120, 600);
    txtFolioRelacionado = Texto(pagina, "txtFolioRelacionado", RectTwips(2340, 120, 1200, 315));
    cmdBuscaRelacionado = Controles::Boton(pagina, "cmdBuscaRelacionado", u"Buscar"_s, RectTwips(3660, 90, 1000, 375));
    Etiqueta(pagina, u"UUID:"_s, 120, 540, 600);
    txtUUID = Texto(pagina, "txtUUID", RectTwips(720, 540, 4800, 315));
    cmdAgregaRelacionado =
        Controles::Boton(pagina, "cmdAgregaRelacionado", u"Agregar"_s, RectTwips(720, 960, 1200, 375));
    cmdModificaRelacionado =
        Controles::Boton(pagina, "cmdModificaRelacionado", u"Modificar"_s, RectTwips(2040, 960, 1200, 375));
    cmdEliminaRelacionado =
        Controles::Boton(pagina, "cmdEliminaRelacionado", u"Eliminar"_s, RectTwips(3360, 960, 1200, 375));
    Etiqueta(pagina, u"Tipo Relación:"_s, 120, 1440, 1300);
    txtTipoRelacion = Combo(pagina, "txtTipoRelacion", RectTwips(1440, 1440, 4080, 315));
    MSFGrelacionados = Rejilla(pagina, "MSFGrelacionados", RectTwips(5760, 120, 7500, 2300));
}

void frmFacturacion::CrearLineas()
{
    SSTab2 = Nuevo<QTabWidget>(this, "SSTab2", RectTwips(120, 4680, 16080, 6000));
    auto *pagina = new QWidget;
    pagina->setObjectName(u"SSTab2_0"_s);
    SSTab2->addTab(pagina, u"Detalle Articulos"_s);
    LblBuscar = Controles::Etiqueta(pagina, "LblBuscar", u"Para Cambiar el Tipo de busqueda presione  F5:"_s,
                                    RectTwips(120, 160, 4000, 285));
    cmbBuscar = Combo(pagina, "cmbBuscar", RectTwips(4200, 120, 1800, 315), false);
    cmbBuscar->addItems({u"ARTICULO"_s, u"DESCRIPCION"_s});
    cmbBuscar->setCurrentIndex(0);
    TxtBusqueda = Texto(pagina, "TxtBusqueda", RectTwips(6120, 120, 6000, 315));
    MSFGFactura = Rejilla(pagina, "MSFGFactura", RectTwips(120, 540, 15720, 2880));
    MSFGPartidas = Rejilla(pagina, "MSFGPartidas", RectTwips(1320, 1200, 8535, 1455));
    MSFGPartidas->hide();
    MSFGPartidas->raise();
    TxtDesart = Texto(MSFGFactura->viewport(), "TxtDesart", RectTwips(0, 0, 5000, 285));
    TxtDesart->hide();
    TDBNumber1 = Numero(MSFGFactura->viewport(), "TDBNumber1", RectTwips(0, 0, 1000, 285), u"#################0.000000"_s);
    TDBNumber1->hide();
    TDBNumber2 = Numero(MSFGFactura->viewport(), "TDBNumber2", RectTwips(0, 0, 1000, 285), u"#################0.000000"_s);
    TDBNumber2->hide();
    PicBorrar = Nuevo<QToolButton>(pagina, "PicBorrar", RectTwips(120, 3480, 420, 420));
    PicBorrar->setIcon(QIcon(Imagen(QColor(227, 54, 54))));
    PicBorrar->setToolTip(u"Eliminar las partidas marcadas"_s);
    ImgArticulo = Controles::Etiqueta(pagina, "ImgArticulo", QString(), RectTwips(-1000, 0, 180, 180));
    ImgArticulo->setPixmap(Imagen(Qt::darkGreen));
    Controles::FueraDeVista(ImgArticulo);
    ImgBusqArticulo = Controles::Etiqueta(pagina, "ImgBusqArticulo", QString(), RectTwips(-1000, 0, 180, 180));
    ImgBusqArticulo->setPixmap(Imagen(Qt::darkBlue));
    Controles::FueraDeVista(ImgBusqArticulo);
    cmdAgregaImpuesto =
        Controles::Boton(pagina, "cmdAgregaImpuesto", u"Agregar Imp"_s, RectTwips(660, 3480, 1400, 375));
    cmdModificaImpuesto =
        Controles::Boton(pagina, "cmdModificaImpuesto", u"Modificar Imp"_s, RectTwips(2160, 3480, 1400, 375));

    Etiqueta(pagina, u"Moneda:"_s, 120, 4000, 900);
    txtMoneda = Combo(pagina, "txtMoneda", RectTwips(1020, 4000, 3600, 315));
    cmbTipoMoneda = Combo(pagina, "cmbTipoMoneda", RectTwips(-5000, 0, 1000, 315));
    Controles::FueraDeVista(cmbTipoMoneda);
    Etiqueta(pagina, u"Tipo Cambio:"_s, 120, 4420, 1100);
    tdbTipoCambio = Numero(pagina, "tdbTipoCambio", RectTwips(1260, 4420, 1400, 315), u"###,##0.000000"_s);
    chkPagare = Casilla(pagina, "chkPagare", u"Pagaré"_s, RectTwips(2880, 4420, 1000, 300));
    Etiqueta(pagina, u"Plazo:"_s, 3900, 4420, 600);
    tdbPlazo = Numero(pagina, "tdbPlazo", RectTwips(4500, 4420, 700, 315), u"##0"_s);
    ChkCalculosAutomaticos =
        Casilla(pagina, "ChkCalculosAutomaticos", u"Cálculos automáticos"_s, RectTwips(5400, 4420, 2200, 300));
    ChkCalculosAutomaticos->setChecked(true);
    txtImporteLetra = Texto(pagina, "txtImporteLetra", RectTwips(120, 4800, 9000, 315));
    txtImporteLetra->setReadOnly(true);

    const int x = 12600;
    Etiqueta(pagina, u"Subtotal:"_s, x - 1800, 3480, 1700);
    tdbSubtotal = Importe(pagina, "tdbSubtotal", RectTwips(x, 3480, 3000, 315));
    Etiqueta(pagina, u"Descuento:"_s, x - 1800, 3840, 1700);
    tdbDescuento = Importe(pagina, "tdbDescuento", RectTwips(x, 3840, 3000, 315));
    Etiqueta(pagina, u"Imp. Trasladados:"_s, x - 1800, 4200, 1700);
    TDBTotalImpuestosTraslados = Importe(pagina, "TDBTotalImpuestosTraslados", RectTwips(x, 4200, 3000, 315));
    Etiqueta(pagina, u"Imp. Retenidos:"_s, x - 1800, 4560, 1700);
    TDBTotalImpuestosRetenidos = Importe(pagina, "TDBTotalImpuestosRetenidos", RectTwips(x, 4560, 3000, 315));
    Etiqueta(pagina, u"Total:"_s, x - 1800, 4920, 1700);
    tdbTotal = Importe(pagina, "tdbTotal", RectTwips(x, 4920, 3000, 315));
    for (CajaNumero *total : {tdbSubtotal, tdbDescuento, TDBTotalImpuestosTraslados, TDBTotalImpuestosRetenidos,
                              tdbTotal})
        total->setReadOnly(true);

    // The line routines' totals of the older layouts, which this window
    // computes but does not show; the VAT percentage survives a new document.
    tdbImpuesto = Importe(pagina, "tdbImpuesto", RectTwips(-5000, 0, 1000, 315));
    tdbImpuesto->setProperty(ModEstandar::PropiedadTag, u"Impuesto"_s);
    tdbRetencionISR = Importe(pagina, "tdbRetencionISR", RectTwips(-5000, 0, 1000, 315));
    tdbRetencionIVA = Importe(pagina, "tdbRetencionIVA", RectTwips(-5000, 0, 1000, 315));
    tdbOtrasRetenciones = Importe(pagina, "tdbOtrasRetenciones", RectTwips(-5000, 0, 1000, 315));
    tdbIeps = Importe(pagina, "tdbIeps", RectTwips(-5000, 0, 1000, 315));
    tdbPorcentajeIva = Numero(pagina, "tdbPorcentajeIva", RectTwips(-5000, 0, 1000, 315), u"##0.00"_s);
    for (QWidget *fuera : {tdbImpuesto, tdbRetencionISR, tdbRetencionIVA, tdbOtrasRetenciones, tdbIeps,
                           tdbPorcentajeIva})
        Controles::FueraDeVista(fuera);
}

void frmFacturacion::CrearImpuestos()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"SSTab2_1"_s);
    SSTab2->addTab(pagina, u"Detalle Impuestos"_s);
    MSFlexGridImpuestos = Rejilla(pagina, "MSFlexGridImpuestos", RectTwips(120, 120, 15720, 4700));
    auto *editor = new EditorCeldasImpuestos(
        this, MSFlexGridImpuestos, [this] { SalirDeGridImpuestos(); },
        [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); });
    txtTipoImpuesto = editor->tipoImpuesto();
    txtImpuesto = editor->impuesto();
    txtTipoFactor = editor->tipoFactor();
    txtTasaOCuota = editor->tasaOCuota();
}

void frmFacturacion::CrearPago()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"SSTab2_2"_s);
    SSTab2->addTab(pagina, u"Forma de Pago"_s);

    fraDatosGenerales =
        Colocar<QGroupBox>(pagina, "fraDatosGenerales", u"Datos Generales "_s, RectTwips(120, 60, 7800, 5160));
    QWidget *g = fraDatosGenerales;
    const auto fila = [](int n) { return 240 + 345 * n; };
    const auto etiqueta = [g](QAnyStringView nombre, const QString &texto, int y, int x = 120) {
        return Controles::Etiqueta(g, nombre, texto, RectTwips(x, y + 40, 2300, 285));
    };
    lblversion = etiqueta("lblversion", u"Version:"_s, fila(0));
    txtVersion = Texto(g, "txtVersion", RectTwips(2460, fila(0), 900, 315));
    txtVersion->setText(u"1.0"_s);
    txtVersion->setReadOnly(true);
    lblFechaPago = etiqueta("lblFechaPago", u"Fecha Pago:"_s, fila(0), 3360);
    DTPFechaPago = Nuevo<QDateEdit>(g, "DTPFechaPago", RectTwips(5000, fila(0), 1500, 315));
    DTPFechaPago->setCalendarPopup(true);
    lblFormaDePagoP = etiqueta("lblFormaDePagoP", u"Forma De Pago P:"_s, fila(1));
    txtFormaDePagoP = Combo(g, "txtFormaDePagoP", RectTwips(2460, fila(1), 5200, 315));
    lblMonedaP = etiqueta("lblMonedaP", u"Moneda P:"_s, fila(2));
    txtMonedaP = Combo(g, "txtMonedaP", RectTwips(2460, fila(2), 5200, 315));
    lblTipoCambioP = etiqueta("lblTipoCambioP", u"Tipo Cambio P:"_s, fila(3));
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
    TDBNMontoTotalPagos = total("TDBNMontoTotalPagos", u"Monto Total Pagos:"_s, 1, 5);
}
