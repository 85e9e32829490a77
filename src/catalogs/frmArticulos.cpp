/*
 * Article editor window: adds, modifies or deletes one ARTICULOS row together with its tax lines,
 * brand, section and location, and prints a barcode label of its code. The constructor copies what
 * the browser left in the statics, clears them, places every control in twips and runs Form_Load;
 * a failed load closes the window on the next event-loop turn. The first Show then runs
 * Form_Activate, which selects the stored brand, section, location and type. The tax grid is
 * edited in memory and counted by m_renglones; cmdAceptar_Click checks every box through Comprobar
 * and passes the data, the grid's lines and the removed lines to Guardar.
 */
#include "frmArticulos.h"

#include "arRepCodigoBarra.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Formato.h"
#include "core/base/MarcasCaja.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/common/ErroresBD.h"
#include "core/db/BusquedaLike.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/EsquemaInicial.h"
#include "core/db/Importes.h"
#include "core/ui/CajaCatalogo.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Controles;
using namespace ReglasArticulo;

namespace {

const QString Contexto = u"frmArticulos"_s;
// Title of every refusal the taxes frame shows.
const QString TituloImpuesto = u"ZORVATCFDI"_s;
const QString &PatronTasa = Mod_Consulta_Catalogos_33::PatronTasa;
// Pattern of the price and cost boxes; MostrarArticulo formats the accumulated cost with a shorter
// pattern.
const QString PatronPrecio = u"$#,###,##0.00##"_s;
// The code and the description boxes take their columns' widths: what the
// workbook import stored there is shown, saved and labelled whole.
int Largo(const QString &columna)
{
    // LargoDeclarado gives the declared length of an ARTICULOS column. That length becomes the
    // box's character limit, so text stored by the import is neither cut short nor refused.
    return EsquemaInicial::LargoDeclarado(u"ARTICULOS"_s, columna);
}
const QString &Rango = Mod_Consulta_Catalogos_33::TasaRango;

// Records the position in the property ModEstandar reads for tab order; nothing here changes Qt's
// focus chain directly.
void Tab(QWidget *control, int posicion)
{
    control->setProperty(ModEstandar::PropiedadTabIndex, posicion);
}

// Creates, names, places and orders a control in one call. The parent owns the new control.
template <class Control>
Control *Nuevo(QWidget *padre, QAnyStringView nombre, const QRect &lugar, int tab)
{
    auto *control = new Control(padre);
    control->setObjectName(nombre);
    control->setGeometry(lugar);
    Tab(control, tab);
    return control;
}

// Each number box starts at 0, with a minimum of 0 and the given maximum.
CajaNumero *Numero(QWidget *padre, QAnyStringView nombre, const QRect &lugar, int tab, const QString &patron,
                   const Decimal &maximo)
{
    auto *caja = Nuevo<CajaNumero>(padre, nombre, lugar, tab);
    caja->setPatron(patron);
    caja->setMinimo(Decimal());
    caja->setMaximo(maximo);
    caja->setValor(Decimal());
    return caja;
}

// Editable lists accept typed text through Controles::Editable. The items are added in the order
// given.
QComboBox *Lista(QWidget *padre, QAnyStringView nombre, const QRect &lugar, int tab, bool editable,
                 const QStringList &elementos = {})
{
    auto *lista = Nuevo<QComboBox>(padre, nombre, lugar, tab);
    if (editable)
        Controles::Editable(lista);
    lista->addItems(elementos);
    return lista;
}

// Errors are reported under frmArticulos plus the place name, for example frmArticulos.Form_Load.
void Reportar(QWidget *ventana, const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(ventana, Contexto + u'.' + donde, ErrorManejado::De(error));
}

} // namespace

// Form_Load compares this RFC with the one in VARSIS to decide whether the account box shows. The
// default empty value keeps the box hidden.
const Ajuste<QString> &frmArticulos::RfcCuentaContable()
{
    static const Ajuste<QString> ajuste(u"Articulos"_s, u"RFCCuentaContable"_s, QString());
    return ajuste;
}

// The members copy the statics in the initializer list, before the body clears the statics.
frmArticulos::frmArticulos(QWidget *parent)
    : QWidget(parent), m_accion(Action), m_clave(ClaveArt), m_codigo(ClArticulo), m_marca(VarMarca),
      m_seccion(VarSeccion), m_ubicacion(VarUbicacion), m_tipo(TipoArt)
{
    // A new article starts with no stored brand, section or location.
    if (m_accion == ReglasArticulo::Agregar) {
        m_marca = m_seccion = m_ubicacion = 0;
        m_tipo.clear();
    }
    // What the browser handed over belongs to this opening only.
    Action = 0;
    ClaveArt = 0;
    ClArticulo.clear();
    LimpiarPublicos();

    setObjectName(u"frmArticulos"_s);
    setWindowTitle(u" "_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // The size is fixed because every control is placed at absolute twip coordinates, with no
    // layout.
    setFixedSize(Twips(11700), Twips(9000));

    lbltitulos = Etiqueta(this, "lbltitulos", QString(), RectTwips(120, 120, 6000, 375), {.letra = LetraTitulo(this)});

    Etiqueta(this, "lblClave", u"Clave:"_s, RectTwips(120, 600, 1600, 285));
    // The key box is capped at 2147483647, the largest qint32.
    tdbClave = Numero(this, "tdbClave", RectTwips(1800, 600, 1200, 315), 0, u"####0"_s, Decimal(2147483647));
    Etiqueta(this, "lblArticulo", u"Artículo / Codigo :"_s, RectTwips(120, 960, 1600, 285));
    txtArticulo = Caja(this, "txtArticulo", RectTwips(1800, 960, 2800, 315), {}, Largo(u"ARTICULO"_s),
                       FiltroTeclas::Mayusculas::Si, ModEstandar::SoloCaracteresValidos);
    Tab(txtArticulo, 1);
    Etiqueta(this, "lblUnidad", u"Unidad:"_s, RectTwips(4700, 960, 800, 285));
    cmbUnidad = Lista(this, "cmbUnidad", RectTwips(5500, 960, 1500, 315), 2, true,
                      {u"PZA"_s, u"SERV"_s, u"MTS"_s, u"LTS"_s, u"KGS"_s, u"PULG"_s, u"M2"_s, u"M3"_s,
                       u"NO APLICA!"_s});
    // A new article starts with the unit PZA. MostrarArticulo replaces it with the stored unit.
    cmbUnidad->setEditText(u"PZA"_s);
    // Each key typed into the unit goes through SoloLetras, which also reads the list's current
    // text to limit its length.
    FiltroTeclas::Instalar(cmbUnidad, [this](qint16 c) { return SoloLetras(c); }, FiltroTeclas::Mayusculas::Si);

    Etiqueta(this, "lblClaveProdServ", u"ClaveProdServ:"_s, RectTwips(120, 1320, 1600, 285));
    txtClaveProdServ = Nuevo<QLineEdit>(this, "txtClaveProdServ", RectTwips(1800, 1320, 1500, 315), 3);
    // The two catalog key boxes are disabled, so the user cannot type in them.
    txtClaveProdServ->setEnabled(false);
    cmdBuscarClaveProdServ = Boton(this, "cmdBuscarClaveProdServ", u"..."_s, RectTwips(3350, 1320, 400, 315));
    Tab(cmdBuscarClaveProdServ, 4);
    Etiqueta(this, "lblClaveUnidad", u"ClaveUnidad:"_s, RectTwips(3800, 1320, 1200, 285));
    txtClaveUnidad = Nuevo<QLineEdit>(this, "txtClaveUnidad", RectTwips(5000, 1320, 1000, 315), 5);
    txtClaveUnidad->setEnabled(false);
    cmdBuscarClaveUnidad = Boton(this, "cmdBuscarClaveUnidad", u"..."_s, RectTwips(6050, 1320, 400, 315));
    Tab(cmdBuscarClaveUnidad, 6);
    Etiqueta(this, "lblObjetoImp", u"Objeto de Impuesto:"_s, RectTwips(6550, 1320, 1750, 285));
    txtObjetoImp = Lista(this, "txtObjetoImp", RectTwips(8350, 1320, 3150, 315), 7, true);

    Etiqueta(this, "lblDescripcion", u"Descripción:"_s, RectTwips(120, 1680, 1600, 285));
    txtDescripcion = Nuevo<QPlainTextEdit>(this, "txtDescripcion", RectTwips(1800, 1680, 5200, 700), 8);
    FiltroTeclas::Instalar(txtDescripcion, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);
    Controles::LimitarLargo(txtDescripcion, Largo(u"DESCRIPCION"_s));

    fraDescuento = Colocar<QGroupBox>(this, "fraDescuento", u"Descuento"_s, RectTwips(7100, 1680, 4400, 700));
    Tab(fraDescuento, 9);
    txtDescuento = Caja(fraDescuento, "txtDescuento", RectTwips(120, 300, 2000, 315), {}, 50);
    // The discount box starts holding the text "Descuento:". MostrarArticulo replaces it with the
    // stored description of the discount.
    txtDescuento->setText(u"Descuento:"_s);
    Tab(txtDescuento, 26);
    tdbPorcentajeDscto = Numero(fraDescuento, "tdbPorcentajeDscto", RectTwips(2200, 300, 1200, 315), 27,
                                u"#0.00"_s, Decimal(100));

    lblcuenta = Etiqueta(this, "lblcuenta", u"Cuenta Contable:"_s, RectTwips(120, 2460, 1600, 285));
    txtcuentacontable = Caja(this, "txtcuentacontable", RectTwips(1800, 2460, 2500, 315), {}, 20);
    Tab(txtcuentacontable, 10);
    // The account label and box stay hidden unless Form_Load finds the configured RFC in VARSIS.
    lblcuenta->hide();
    txtcuentacontable->hide();

    ConstruirImpuestos();

    // The three catalog boxes share a pointer to m_borrando, so each one reads the window's
    // current value of that flag.
    bool *borrando = &m_borrando;
    Etiqueta(this, "lblMarcas", u"Marcas"_s, RectTwips(120, 5900, 1600, 285));
    txtNombreMarca = new CajaCatalogo(this, "txtNombreMarca",
                                      {u"MARCAS"_s, u"MARCA"_s, u"DESCRIPCION"_s, u"No existe esa Marca"_s}, borrando);
    Etiqueta(this, "lblSecciones", u"Secciones"_s, RectTwips(120, 6280, 1600, 285));
    txtNombreSeccion = new CajaCatalogo(
        this, "txtNombreSeccion", {u"SECCIONES"_s, u"SECCION"_s, u"SECCION"_s, u"No existe esa Sección"_s}, borrando);
    Etiqueta(this, "lblUbicaciones", u"Ubicaciones"_s, RectTwips(120, 6660, 1600, 285));
    txtNombreUbicacion =
        new CajaCatalogo(this, "txtNombreUbicacion",
                         {u"UBICACIONES"_s, u"UBICACION"_s, u"UBICACION"_s, u"No existe esa Ubicación"_s}, borrando);
    // The brand, section and location boxes take tab positions 12, 13 and 14. Their tops are 5900,
    // 6280 and 6660 twips, beside their labels.
    int tab = 12;
    int arriba = 5900;
    for (CajaCatalogo *caja : {txtNombreMarca, txtNombreSeccion, txtNombreUbicacion}) {
        caja->setGeometry(RectTwips(1800, arriba, 3500, 315));
        Tab(caja, tab++);
        arriba += 380;
    }

    fraCostos = Colocar<QGroupBox>(this, "fraCostos", u"Costos"_s, RectTwips(120, 7100, 5200, 1000));
    Tab(fraCostos, 15);
    Etiqueta(fraCostos, "lblUltimoCosto", u"Ultimo Costo:"_s, RectTwips(120, 300, 1300, 285));
    TDBNUltimoCosto = Numero(fraCostos, "TDBNUltimoCosto", RectTwips(1600, 300, 1300, 315), 28, PatronPrecio,
                             Decimal(99999999));
    Etiqueta(fraCostos, "lblCostoPromedio", u"Costo Promedio:"_s, RectTwips(120, 650, 1450, 285));
    TDBNCostoPromedio = Numero(fraCostos, "TDBNCostoPromedio", RectTwips(1600, 650, 1300, 315), 29, PatronPrecio,
                               Decimal(99999999));
    lblcostoacumulado = Etiqueta(fraCostos, "lblcostoacumulado", u"$0.00"_s, RectTwips(3050, 300, 1800, 285));
    // The cost boxes are enabled only when PermisoPrecio is 1. For any other value they show the
    // costs but cannot be edited.
    const bool verCostos = ModEstandar::PermisoPrecio == 1;
    TDBNUltimoCosto->setEnabled(verCostos);
    TDBNCostoPromedio->setEnabled(verCostos);

    fraPrecios = Colocar<QGroupBox>(this, "fraPrecios", u"Precios"_s, RectTwips(5500, 5900, 6000, 1400));
    Tab(fraPrecios, 16);
    // Six prices in three rows of two. For i from 0 to 5 the names are tdbPrecio, then tdbPrecio2
    // to tdbPrecio6; left edges are 120 or 3070 twips, tops are 300, 650 and 1000, and tab
    // positions run from 20 to 25.
    for (int i = 0; i < 6; ++i) {
        const QString nombre = i == 0 ? u"tdbPrecio"_s : u"tdbPrecio"_s + QString::number(i + 1);
        const int izquierda = 120 + (i % 2) * 2950;
        const int alto = 300 + (i / 2) * 350;
        Etiqueta(fraPrecios, u"lbl"_s + nombre, u"Precio "_s + QString::number(i + 1) + u':',
                 RectTwips(izquierda, alto, 900, 285));
        auto *caja = Numero(fraPrecios, nombre, RectTwips(izquierda + 950, alto, 1700, 315), 20 + i, PatronPrecio,
                            Decimal(99999999));
        // Each price keeps four decimals.
        caja->setDecimales(4);
        tdbPrecios << caja;
    }
    // ChkGrabado and tdbPorcentajeIva are hidden but still in use. MostrarArticulo loads them, and
    // Comprobar saves both, so their stored values survive a modify.
    ChkGrabado = Colocar<QCheckBox>(fraPrecios, "ChkGrabado", u"Precio incluye IVA ?"_s, RectTwips(0, 0, 10, 10));
    ChkGrabado->hide();
    tdbPorcentajeIva = Numero(fraPrecios, "tdbPorcentajeIva", RectTwips(0, 0, 10, 10), 30, u"#0"_s, Decimal(99));
    tdbPorcentajeIva->hide();

    chkNumSerie = Colocar<QCheckBox>(this, "chkNumSerie", u"Num de Serie?"_s, RectTwips(5500, 7400, 1800, 285));
    Tab(chkNumSerie, 17);
    Etiqueta(this, "lblTipoArticulo", u"Tipo Articulo:"_s, RectTwips(7400, 7400, 1200, 285));
    txtTipoArticulo = Lista(this, "txtTipoArticulo", RectTwips(8600, 7400, 1800, 315), 18, false,
                            {u"MERCANCIA"_s, u"SERVICIOS"_s});
    cmdCodigoBarras = Boton(this, "cmdCodigoBarras", u"Código de Barra"_s, RectTwips(120, 8300, 1800, 495));
    Tab(cmdCodigoBarras, 19);
    cmdAceptar = Boton(this, "cmdAceptar", u"Aceptar"_s, RectTwips(8200, 8300, 1500, 495));
    Tab(cmdAceptar, 57);
    cmdCancelar = BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(9900, 8300, 1500, 495));
    Tab(cmdCancelar, 58);

    // The search buttons are enabled only when AbrirClaves is set. Their handlers check it again
    // before calling it.
    const bool hayBusqueda = static_cast<bool>(AbrirClaves);
    cmdBuscarClaveProdServ->setEnabled(hayBusqueda);
    cmdBuscarClaveUnidad->setEnabled(hayBusqueda);
    connect(cmdBuscarClaveProdServ, &QPushButton::clicked, this, [this] {
        if (AbrirClaves)
            AbrirClaves(this, u"ClaveProdServ"_s);
    });
    connect(cmdBuscarClaveUnidad, &QPushButton::clicked, this, [this] {
        if (AbrirClaves)
            AbrirClaves(this, u"ClaveUnidad"_s);
    });
    connect(cmdCodigoBarras, &QPushButton::clicked, this, &frmArticulos::cmdCodigoBarras_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmArticulos::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);

    move(0, 0);
    // Closing through a zero-delay timer lets the constructor finish before the window closes.
    // Because of WA_DeleteOnClose, the window is then deleted.
    if (!Form_Load())
        QTimer::singleShot(0, this, &QWidget::close);
}

void frmArticulos::ConstruirImpuestos()
{
    fraImpuestos = Colocar<QGroupBox>(this, "fraImpuestos", u"Impuestos"_s, RectTwips(120, 2850, 11400, 2950));
    Tab(fraImpuestos, 11);
    QWidget *f = fraImpuestos;
    Etiqueta(f, "lblTipoImpuesto", u"Tipo de Impuesto:"_s, RectTwips(120, 300, 1650, 285));
    txtTipoImpuesto = Lista(f, "txtTipoImpuesto", RectTwips(1800, 300, 1500, 315), 31, false,
                            {u"Retencion"_s, u"Traslado"_s});
    // No tax type is chosen at first.
    txtTipoImpuesto->setCurrentIndex(-1);
    Etiqueta(f, "lblImpuesto", u"Impuesto:"_s, RectTwips(120, 680, 1500, 285));
    txtImpuesto = Lista(f, "txtImpuesto", RectTwips(1800, 680, 1500, 315), 32, true);
    Etiqueta(f, "lblTipoFactor", u"Tipo Factor:"_s, RectTwips(120, 1060, 1500, 285));
    txtTipoFactor = Lista(f, "txtTipoFactor", RectTwips(1800, 1060, 1500, 315), 33, true);
    Etiqueta(f, "lblTasaOCuota", u"Tasa o Cuota:"_s, RectTwips(120, 1440, 1500, 285));
    txtTasaOCuota = Lista(f, "txtTasaOCuota", RectTwips(1800, 1440, 1500, 315), 34, true);
    tdbRangoTasaOCuota = Numero(f, "tdbRangoTasaOCuota", RectTwips(1800, 1820, 1200, 315), 35, PatronTasa, Decimal());
    // The range box steps by 0.001, the same amount each arrow adds or subtracts.
    tdbRangoTasaOCuota->setPaso(Decimal::Leer(u"0.001"_s));
    // A rate typed outside the catalog's range becomes its nearest end.
    tdbRangoTasaOCuota->setAcotar(true);
    // A small container beside the rate box holds the up and down arrow buttons.
    updRangoTasaOCuota = Nuevo<QWidget>(f, "updRangoTasaOCuota", RectTwips(3020, 1820, 280, 315), 36);
    updArriba = new QToolButton(updRangoTasaOCuota);
    updArriba->setObjectName(u"updArriba"_s);
    updArriba->setArrowType(Qt::UpArrow);
    updArriba->setGeometry(0, 0, Twips(280), Twips(157));
    updAbajo = new QToolButton(updRangoTasaOCuota);
    updAbajo->setObjectName(u"updAbajo"_s);
    updAbajo->setArrowType(Qt::DownArrow);
    updAbajo->setGeometry(0, Twips(158), Twips(280), Twips(157));
    lblRangoTasaOCuota = Etiqueta(f, "lblRangoTasaOCuota", u"- - -"_s, RectTwips(120, 1850, 1500, 285));
    // The range box, the arrows and the label start disabled. LlenarTasas disables them again on
    // every refill.
    for (QWidget *w : {static_cast<QWidget *>(tdbRangoTasaOCuota), updRangoTasaOCuota,
                       static_cast<QWidget *>(lblRangoTasaOCuota)})
        w->setEnabled(false);

    // The grid has five columns, the fifth hidden. It holds the partida of a stored line; a line
    // added in this window leaves it empty.
    MSFGImpuestosArticulo = Nuevo<QTableWidget>(f, "MSFGImpuestosArticulo", RectTwips(3500, 300, 6200, 2500), 37);
    MSFGImpuestosArticulo->setColumnCount(5);
    // The grid always keeps at least one row, which is blank while there are no taxes. m_renglones
    // counts only the rows that hold a tax.
    MSFGImpuestosArticulo->setRowCount(1);
    MSFGImpuestosArticulo->setHorizontalHeaderLabels(
        {u"TipoImpuesto"_s, u"Impuesto"_s, u"TipoFactor"_s, u"TasaOCuota"_s, u"Partida"_s});
    MSFGImpuestosArticulo->verticalHeader()->setVisible(false);
    MSFGImpuestosArticulo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGImpuestosArticulo->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFGImpuestosArticulo->setSelectionMode(QAbstractItemView::SingleSelection);
    const int anchos[] = {1100, 800, 1200, 1200};
    for (int c = 0; c < 4; ++c)
        MSFGImpuestosArticulo->setColumnWidth(c, Twips(anchos[c]));
    MSFGImpuestosArticulo->setColumnHidden(4, true);

    cmdAgregaImpuesto = Boton(f, "cmdAgregaImpuesto", u"Agregar"_s, RectTwips(9850, 300, 1400, 450));
    cmdModificaImpuesto = Boton(f, "cmdModificaImpuesto", u"Modificar"_s, RectTwips(9850, 850, 1400, 450));
    cmdEliminaImpuesto = Boton(f, "cmdEliminaImpuesto", u"Eliminar"_s, RectTwips(9850, 1400, 1400, 450));
    Tab(cmdAgregaImpuesto, 38);
    Tab(cmdModificaImpuesto, 39);
    Tab(cmdEliminaImpuesto, 40);

    // Changing the tax type refills the factors. Changing the tax or the factor refills the rates:
    // the changed box is matched exactly and the other one as a prefix, inside LlenarTasas.
    connect(txtTipoImpuesto, &QComboBox::currentTextChanged, this, &frmArticulos::txtTipoImpuesto_Change);
    connect(txtImpuesto, &QComboBox::currentTextChanged, this, [this] { LlenarTasas(false); });
    connect(txtTipoFactor, &QComboBox::currentTextChanged, this, [this] { LlenarTasas(true); });
    connect(txtTasaOCuota, &QComboBox::currentTextChanged, this, &frmArticulos::txtTasaOCuota_Change);
    connect(updArriba, &QToolButton::clicked, this,
            [this] { tdbRangoTasaOCuota->setValor(tdbRangoTasaOCuota->Valor() + Decimal::Leer(u"0.001"_s)); });
    connect(updAbajo, &QToolButton::clicked, this,
            [this] { tdbRangoTasaOCuota->setValor(tdbRangoTasaOCuota->Valor() - Decimal::Leer(u"0.001"_s)); });
    connect(cmdAgregaImpuesto, &QPushButton::clicked, this, &frmArticulos::cmdAgregaImpuesto_Click);
    connect(cmdModificaImpuesto, &QPushButton::clicked, this, &frmArticulos::cmdModificaImpuesto_Click);
    connect(cmdEliminaImpuesto, &QPushButton::clicked, this, &frmArticulos::cmdEliminaImpuesto_Click);
    // Choosing an object of tax clears any refusal colour left on that box.
    connect(txtObjetoImp, &QComboBox::activated, this, [this] { MarcasCaja::Pintar(txtObjetoImp, MarcasCaja::Blanco); });
}

// Enter and Backspace always pass. Other keys are refused once the unit's trimmed text has 10
// characters; otherwise BuscarEnLista checks the key against upper-case letters, digits, "-", "."
// and the blank.
qint16 frmArticulos::SoloLetras(qint16 codigo) const
{
    if (codigo == 8 || codigo == 13)
        return codigo;
    if (cmbUnidad->currentText().trimmed().size() >= 10)
        return 0;
    return FiltroTeclas::BuscarEnLista(codigo, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-. "_s);
}

bool frmArticulos::Form_Load()
{
    // The tax lists are filled first, in every mode, so that MostrarArticulo can select the stored
    // object of tax.
    if (!LlenarCombosImpuestos())
        return false;
    {
        Consulta q(u"SELECT RFC FROM VARSIS"_s);
        if (!q.Ejecutar()) {
            Reportar(this, u"Form_Load"_s, q.Error());
            return false;
        }
        const QString configurado = RfcCuentaContable().valor();
        // The account box shows only when VARSIS has a row, the setting is not empty, and the two
        // RFCs are equal.
        const bool ver = q.Siguiente() && !configurado.isEmpty() && q.Valor(0).toString() == configurado;
        lblcuenta->setVisible(ver);
        txtcuentacontable->setVisible(ver);
    }
    switch (m_accion) {
    case Agregar:
    case Modificar: {
        lbltitulos->setText(m_accion == Agregar ? u"Agregando un Artículo"_s : u"Modificando un Artículo"_s);
        // The catalog boxes are filled only when adding or modifying. Deleting shows the stored
        // values without filling the lists.
        for (CajaCatalogo *caja : {txtNombreMarca, txtNombreSeccion, txtNombreUbicacion}) {
            ErrorBD error;
            if (!caja->LlenarLista(&error)) {
                Reportar(this, u"Form_Load"_s, error);
                return false;
            }
        }
        ModEstandar::DeshabilitarControles(this, 0, 0);
        if (m_accion == Modificar)
            return MostrarArticulo();
        return true;
    }
    case ReglasArticulo::Eliminar:
        lbltitulos->setText(u"Eliminando un Artículo"_s);
        ModEstandar::DeshabilitarControles(this, 0, 19);
        return MostrarArticulo();
    // Any other mode fails the load, so the window closes.
    default:
        return false;
    }
}

bool frmArticulos::LlenarCombosImpuestos()
{
    // One list at a time: the statement is read to its end before the next
    // one runs.
    auto llenar = [this](QComboBox *lista, const QString &sql, const QString &donde, bool conDescripcion) {
        Consulta q(sql);
        if (!q.Ejecutar()) {
            Reportar(this, donde, q.Error());
            return false;
        }
        // Signals are blocked while a list fills, so handlers that refill other lists do not run
        // once per item.
        const QSignalBlocker bloqueo(lista);
        while (q.Siguiente())
            lista->addItem(conDescripcion ? q.Valor(0).toString() + u" - "_s + q.Valor(1).toString()
                                          : q.Valor(0).toString());
        lista->setCurrentIndex(-1);
        return true;
    };
    // The lists fill in this order, and the first failure stops the rest. The rate list is filled
    // with every catalog rate before any tax or factor is chosen.
    if (!llenar(txtImpuesto, u"SELECT DESCRIPCION FROM CAT_IMPUESTO ORDER BY C_IMPUESTO"_s,
                u"LlenarComboImpuesto"_s, false) ||
        !llenar(txtTipoFactor, u"SELECT C_TIPOFACTOR FROM CAT_TIPOFACTOR ORDER BY C_TIPOFACTOR"_s,
                u"LlenarComboTipoFactor"_s, false) ||
        !LlenarTasasAlCargar() ||
        !llenar(txtObjetoImp, u"SELECT C_OBJETOIMP, DESCRIPCION FROM CAT_OBJETOIMP ORDER BY C_OBJETOIMP"_s,
                u"LlenarComboObjetoImp"_s, true))
        return false;
    // The second object-of-tax item is preselected when there are at least two; with fewer,
    // nothing is selected.
    txtObjetoImp->setCurrentIndex(txtObjetoImp->count() >= 2 ? 1 : -1);
    return true;
}

// Before a tax and a factor are chosen the list offers every rate of the
// catalog, ranges by their top, so that a stored fixed rate is found there.
bool frmArticulos::LlenarTasasAlCargar()
{
    Consulta q(u"SELECT C_TASAOCUOTA_VALORMAXIMO FROM CAT_TASAOCUOTA ORDER BY IMPUESTO"_s);
    q.NumerosExactos();
    if (!q.Ejecutar()) {
        Reportar(this, u"LlenarComboTasaOCuota"_s, q.Error());
        return false;
    }
    const QSignalBlocker bloqueo(txtTasaOCuota);
    while (q.Siguiente())
        txtTasaOCuota->addItem(Formato(ModEstandar::LeerImporte(q.Valor(0), 6), PatronTasa));
    txtTasaOCuota->setCurrentIndex(-1);
    return true;
}

bool frmArticulos::MostrarArticulo()
{
    std::optional<DatosArticulo> articulo;
    QList<Impuesto> impuestos;
    ErrorBD error;
    // Both reads share one error, and the first read that fails stops the second.
    if (!Leer(m_clave, &articulo, &error) || !LeerImpuestos(m_clave, &impuestos, &error)) {
        Reportar(this, u"Form_Load"_s, error);
        return false;
    }
    if (!articulo) {
        Mensajes::Mostrar(u"El Artículo ya no existe"_s, Mensajes::Icono::Exclamacion);
        return false;
    }
    const DatosArticulo &d = *articulo;
    // The stored row is kept so that Comprobar can carry its accumulated cost forward when
    // modifying.
    m_guardado = d;
    tdbClave->setValor(Decimal(d.id));
    txtArticulo->setText(d.articulo);
    // m_codigo holds the code the article had when it was opened, unless the browser passed one.
    // cmdAceptar_Click compares the typed code against it to detect a change.
    if (m_codigo.isEmpty())
        m_codigo = d.articulo;
    txtDescripcion->setPlainText(d.descripcion);
    for (int i = 0; i < 6; ++i)
        tdbPrecios[i]->setValorGuardado(d.precios[i]);
    cmbUnidad->setEditText(d.unidad);
    tdbPorcentajeIva->setValorGuardado(d.pgravado);
    txtDescuento->setText(d.descripDescuento);
    tdbPorcentajeDscto->setValorGuardado(d.pdescuento);
    TDBNUltimoCosto->setValorGuardado(d.costoUltimo);
    TDBNCostoPromedio->setValorGuardado(d.costoPromedio);
    lblcostoacumulado->setText(Formato(d.costoAcumulado, u"$#,###,##0.00"_s));
    ChkGrabado->setChecked(d.precioConIva != 0);
    chkNumSerie->setChecked(d.numSerie != 0);
    txtcuentacontable->setText(d.cuentaContable);
    txtClaveProdServ->setText(d.claveProdServ);
    txtClaveUnidad->setText(d.claveUnidad);
    // The object of tax is selected by its key among the "key - description" items that
    // LlenarCombosImpuestos built.
    Mod_Helper_Pagos20::SeleccionarClaveCombo(txtObjetoImp, d.objetoImp, u"-"_s, -1);
    // Values the browser passed in win. The stored brand, section and type fill only those left at
    // 0 or empty.
    if (m_marca == 0)
        m_marca = d.marca;
    if (m_seccion == 0)
        m_seccion = d.seccion;
    if (m_tipo.isEmpty())
        m_tipo = d.tipoArticulo;

    // The first tax fills the grid's existing blank row, and each further tax appends a row. Three
    // taxes give rows 0 to 2 and m_renglones 3.
    m_renglones = 0;
    for (const Impuesto &i : impuestos) {
        if (m_renglones > 0)
            MSFGImpuestosArticulo->insertRow(MSFGImpuestosArticulo->rowCount());
        ++m_renglones;
        const int fila = m_renglones - 1;
        // The partida goes into the hidden fifth column, so deleting or saving the line can name
        // the stored row.
        const QStringList celdas = {i.tipo, i.impuesto, i.factor, Formato(i.tasa, PatronTasa),
                                    i.partida ? QString::number(*i.partida) : QString()};
        for (int c = 0; c < 5; ++c)
            MSFGImpuestosArticulo->setItem(fila, c, new QTableWidgetItem(celdas[c]));
    }
    return true;
}

void frmArticulos::cmdCodigoBarras_Click()
{
    // Each press makes a label of its own, kept by its preview until closed.
    auto etiqueta = std::make_shared<arRepCodigoBarra>();
    // The label prints the code as it is typed now, whether saved or not.
    etiqueta->Barcode1->Caption = txtArticulo->text();
    Informe::Mostrar(std::move(etiqueta));
}

bool frmArticulos::event(QEvent *e)
{
    if (e->type() == QEvent::Show && !m_activada) {
        // The stored brand, section and location are shown once: a choice
        // the user makes afterwards is not undone by a later activation.
        m_activada = true;
        // Form_Activate runs after the Show event has been handled, when the window is on screen.
        QTimer::singleShot(0, this, &frmArticulos::Form_Activate);
    }
    return QWidget::event(e);
}

bool frmArticulos::AplicarGuardada(CajaCatalogo *caja, qint32 clave, const QString &noExiste)
{
    // A key of 0 means nothing was stored or passed in, so the box is left untouched.
    if (clave == 0)
        return true;
    // The table and key column follow the box. Any box other than the brand or the section reads
    // UBICACIONES.
    const QString tabla = caja == txtNombreMarca ? u"MARCAS"_s
                          : caja == txtNombreSeccion ? u"SECCIONES"_s
                                                     : u"UBICACIONES"_s;
    const QString columna = caja == txtNombreMarca ? u"MARCA"_s
                            : caja == txtNombreSeccion ? u"SECCION"_s
                                                       : u"UBICACION"_s;
    Consulta q(u"SELECT "_s + columna + u", DESCRIPCION FROM "_s + tabla + u" WHERE "_s + columna + u" = ?"_s);
    q << clave;
    if (!q.Ejecutar()) {
        Reportar(this, u"Form_Activate"_s, q.Error());
        return false;
    }
    // A key no longer in its catalog only warns. The box stays empty and loading goes on.
    if (!q.Siguiente()) {
        Mensajes::Mostrar(noExiste, Mensajes::Icono::Ninguno);
        return true;
    }
    // The box shows the description and keeps the key.
    caja->Mostrar(q.Valor(1).toString(), q.Valor(0).toInt());
    return true;
}

void frmArticulos::Form_Activate()
{
    // A failed read stops the remaining boxes and the type; a missing row does not.
    if (!AplicarGuardada(txtNombreMarca, m_marca, u"ya no existe la Marca con la que se registro el Artículo"_s) ||
        !AplicarGuardada(txtNombreSeccion, m_seccion,
                         u"ya no existe la Sección con la que se registro el Artículo"_s) ||
        !AplicarGuardada(txtNombreUbicacion, m_ubicacion,
                         u"ya no existe la Ubicación con la que se registro el Artículo"_s))
        return;
    // M selects MERCANCIA and S selects SERVICIOS. Any other value leaves the list as it is.
    if (m_tipo == u"M")
        txtTipoArticulo->setCurrentIndex(0);
    else if (m_tipo == u"S")
        txtTipoArticulo->setCurrentIndex(1);
}

// ---- The taxes frame ----

void frmArticulos::txtTipoImpuesto_Change()
{
    // Blocking the factor list keeps its clearing and refilling from firing LlenarTasas.
    const QSignalBlocker bloqueo(txtTipoFactor);
    txtTipoFactor->clear();
    // For Retencion, Exento is left out of the factors. The stored factor is upper-cased before
    // comparing, so Exento is removed in any letter case.
    Consulta q(txtTipoImpuesto->currentText() == u"Retencion"
                   ? u"SELECT C_TIPOFACTOR FROM CAT_TIPOFACTOR WHERE UPPER(C_TIPOFACTOR) <> 'EXENTO' "
                     u"ORDER BY C_TIPOFACTOR"_s
                   : u"SELECT C_TIPOFACTOR FROM CAT_TIPOFACTOR ORDER BY C_TIPOFACTOR"_s);
    if (!q.Ejecutar()) {
        Reportar(this, u"txtTipoImpuesto_Click"_s, q.Error());
        return;
    }
    while (q.Siguiente())
        txtTipoFactor->addItem(q.Valor(0).toString());
    txtTipoFactor->setCurrentIndex(-1);
}

void frmArticulos::LlenarTasas(bool porFactor)
{
    const QSignalBlocker bloqueo(txtTasaOCuota);
    txtTasaOCuota->clear();
    // Each refill starts with no range: the maximum and the value are 0, the label reads "- - -",
    // and the range controls are disabled.
    tdbRangoTasaOCuota->setMaximo(Decimal());
    tdbRangoTasaOCuota->setValor(Decimal());
    lblRangoTasaOCuota->setText(u"- - -"_s);
    for (QWidget *w : {static_cast<QWidget *>(tdbRangoTasaOCuota), updRangoTasaOCuota,
                       static_cast<QWidget *>(lblRangoTasaOCuota)})
        w->setEnabled(false);

    const QString impuesto = txtImpuesto->currentText();
    const QString factor = txtTipoFactor->currentText();
    // The changed box matches exactly, the other one as a prefix.
    QString sql = u"SELECT RANGOOFIJO, C_TASAOCUOTA_VALORMAXIMO FROM CAT_TASAOCUOTA WHERE "_s;
    // With porFactor, the tax is matched as a prefix and the factor exactly; without it, the other
    // way round.
    sql += porFactor ? QString(BusquedaLike::Condicion(u"IMPUESTO"_s) + u" AND FACTOR = ?"_s)
                     : QString(u"IMPUESTO = ? AND "_s + BusquedaLike::Condicion(u"FACTOR"_s));
    const QString tipo = txtTipoImpuesto->currentText();
    // Traslado or Retencion adds a filter on its own column that accepts both Si and Sí. With no
    // type chosen, neither filter is added.
    if (tipo == u"Traslado")
        sql += u" AND (TRASLADO = 'Si' OR TRASLADO = 'Sí')"_s;
    else if (tipo == u"Retencion")
        sql += u" AND (RETENCION = 'Si' OR RETENCION = 'Sí')"_s;
    Consulta q(sql + u" ORDER BY C_TASAOCUOTA_VALORMAXIMO"_s);
    q.NumerosExactos();
    if (porFactor)
        q << BusquedaLike::Prefijo(impuesto) << factor;
    else
        q << impuesto << BusquedaLike::Prefijo(factor);
    if (!q.Ejecutar()) {
        Reportar(this, u"LlenarTasas"_s, q.Error());
        return;
    }
    while (q.Siguiente()) {
        const Decimal maximo = ModEstandar::LeerImporte(q.Valor(1), 6);
        // A row marked as a range adds the Rango item and sets the range box's maximum to that
        // row's top value. A fixed row adds its rate, formatted.
        if (q.Valor(0).toString().trimmed().compare(Rango, Qt::CaseInsensitive) == 0) {
            tdbRangoTasaOCuota->setMaximo(maximo);
            txtTasaOCuota->addItem(Rango);
        } else {
            txtTasaOCuota->addItem(Formato(maximo, PatronTasa));
        }
    }
    txtTasaOCuota->setCurrentIndex(-1);
    // After a factor change, the rate list is disabled for Exento, whose rate
    // cmdAgregaImpuesto_Click allows to stay empty.
    if (porFactor)
        txtTasaOCuota->setEnabled(factor != u"Exento");
}

void frmArticulos::txtTasaOCuota_Change()
{
    Mod_Consulta_Catalogos_33::MostrarRangoTasa(txtTasaOCuota, tdbRangoTasaOCuota, updRangoTasaOCuota,
                                                lblRangoTasaOCuota);
}

// Marks and reports the box, then returns false, so a check can refuse with a single return
// statement.
bool frmArticulos::Rechazar(QWidget *caja, const QString &texto, const QString &titulo)
{
    ModEstandar::RechazarCaja(caja, texto, titulo);
    return false;
}

void frmArticulos::cmdAgregaImpuesto_Click()
{
    const QString tipo = txtTipoImpuesto->currentText();
    // Only the two list entries pass; no choice is refused.
    if (tipo != u"Traslado" && tipo != u"Retencion") {
        Rechazar(txtTipoImpuesto, u"El tipo de Impuesto es requerido."_s, TituloImpuesto);
        return;
    }
    // Each box that passes loses its refusal colour before the next check runs.
    MarcasCaja::Pintar(txtTipoImpuesto, MarcasCaja::Blanco);
    if (txtImpuesto->currentText().trimmed().isEmpty()) {
        Rechazar(txtImpuesto, u"El Impuesto es requerido."_s, TituloImpuesto);
        return;
    }
    MarcasCaja::Pintar(txtImpuesto, MarcasCaja::Blanco);
    const QString factor = txtTipoFactor->currentText().trimmed();
    if (factor.isEmpty()) {
        Rechazar(txtTipoFactor, u"El Tipo Factor es requerido."_s, TituloImpuesto);
        return;
    }
    MarcasCaja::Pintar(txtTipoFactor, MarcasCaja::Blanco);
    QString tasa = txtTasaOCuota->currentText().trimmed();
    // When the range is chosen, the rate comes from the range box's value, as text.
    if (tasa == Rango)
        tasa = tdbRangoTasaOCuota->Valor().Texto();
    // A rate that is no number would be written as one: refused like an
    // empty one.
    const bool exento = factor == u"Exento";
    // Exento may leave the rate empty; every other factor needs one. Any rate that is present must
    // parse, so "abc" is refused even for Exento.
    if ((!exento && tasa.isEmpty()) || (!tasa.isEmpty() && !Decimal::Interpretar(tasa))) {
        Rechazar(txtTasaOCuota, u"La Tasa O Cuota es requerido."_s, TituloImpuesto);
        return;
    }
    MarcasCaja::Pintar(txtTasaOCuota, MarcasCaja::Blanco);
    // An empty Exento rate is stored as 0.
    if (tasa.isEmpty())
        tasa = u"0"_s;
    // Mode 0 adds a line. Mode 2, set by cmdModificaImpuesto_Click, overwrites m_renglonEditado.
    // Either way the mode goes back to 0 afterwards.
    if (m_modoImpuesto == 0) {
        // The first line fills the blank row; only later lines append a new row.
        if (m_renglones >= 1)
            MSFGImpuestosArticulo->insertRow(MSFGImpuestosArticulo->rowCount());
        ++m_renglones;
        EscribirRenglon(m_renglones - 1, tasa);
    } else {
        EscribirRenglon(m_renglonEditado, tasa);
    }
    m_modoImpuesto = 0;
    LimpiarCajasImpuesto();
}

void frmArticulos::EscribirRenglon(int fila, const QString &tasa)
{
    // The rate was already checked to parse. It is formatted with PatronTasa, the same form the
    // rate list shows.
    const QStringList celdas = {txtTipoImpuesto->currentText(), txtImpuesto->currentText().trimmed(),
                                txtTipoFactor->currentText().trimmed(),
                                Formato(*Decimal::Interpretar(tasa), PatronTasa)};
    for (int c = 0; c < 4; ++c)
        MSFGImpuestosArticulo->setItem(fila, c, new QTableWidgetItem(celdas[c]));
    // Overwriting a line keeps its partida. A new line gets an empty one, which marks it as not
    // yet stored.
    if (!MSFGImpuestosArticulo->item(fila, 4))
        MSFGImpuestosArticulo->setItem(fila, 4, new QTableWidgetItem());
}

void frmArticulos::LimpiarCajasImpuesto()
{
    // The index and the edit text are both cleared, because these lists are editable and typed
    // text would otherwise stay. Signals are not blocked, so the change handlers run as the boxes
    // empty.
    txtImpuesto->setCurrentIndex(-1);
    txtImpuesto->setEditText(QString());
    txtTipoFactor->setCurrentIndex(-1);
    txtTipoFactor->setEditText(QString());
    txtTasaOCuota->setCurrentIndex(-1);
    txtTasaOCuota->setEditText(QString());
}

void frmArticulos::cmdModificaImpuesto_Click()
{
    // There is nothing to edit while the grid holds only its blank row.
    if (m_renglones == 0)
        return;
    // With no row selected, currentRow gives -1 and the first line is taken.
    const int fila = qMax(0, MSFGImpuestosArticulo->currentRow());
    auto celda = [&](int c) {
        const QTableWidgetItem *item = MSFGImpuestosArticulo->item(fila, c);
        return item ? item->text() : QString();
    };
    // The type is set first, so its handler refills the factors before the factor is looked up.
    txtTipoImpuesto->setCurrentText(celda(0));
    // Both the index and the edit text are set, so a value missing from the list still shows as
    // text.
    txtImpuesto->setCurrentIndex(txtImpuesto->findText(celda(1)));
    txtImpuesto->setEditText(celda(1));
    txtTipoFactor->setCurrentIndex(txtTipoFactor->findText(celda(2)));
    txtTipoFactor->setEditText(celda(2));
    // A fixed rate is found by its text. Otherwise, if the list offers a range, the range item is
    // selected and the range box takes the stored number.
    const int fija = txtTasaOCuota->findText(celda(3));
    if (fija >= 0) {
        txtTasaOCuota->setCurrentIndex(fija);
    } else if (txtTasaOCuota->findText(Rango) >= 0) {
        txtTasaOCuota->setCurrentIndex(txtTasaOCuota->findText(Rango));
        tdbRangoTasaOCuota->setValor(Decimal::Leer(celda(3)));
    }
    m_renglonEditado = fila;
    m_modoImpuesto = 2;
}

void frmArticulos::cmdEliminaImpuesto_Click()
{
    // With no row selected, the first line is removed.
    const int fila = qMax(0, MSFGImpuestosArticulo->currentRow());
    const QTableWidgetItem *partida = MSFGImpuestosArticulo->item(fila, 4);
    // A stored line's partida is remembered so that Guardar can remove that row. A line added in
    // this window has no partida, so nothing is remembered.
    if (partida && !partida->text().isEmpty())
        m_eliminadas << partida->text().toInt();
    // Removing the last line first appends a blank row, so the grid keeps one empty row after the
    // removal.
    if (m_renglones < 2) {
        MSFGImpuestosArticulo->insertRow(MSFGImpuestosArticulo->rowCount());
        MSFGImpuestosArticulo->removeRow(fila);
        Mensajes::Mostrar(u"No existen Impuestos"_s, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          u"ZORVATFAC (validando partidas)"_s);
    } else {
        MSFGImpuestosArticulo->removeRow(fila);
    }
    // The count never drops below 0, even when the removed row was the blank one.
    if (m_renglones > 0)
        --m_renglones;
    m_modoImpuesto = 0;
    LimpiarCajasImpuesto();
}

QList<Impuesto> frmArticulos::Impuestos() const
{
    QList<Impuesto> impuestos;
    // Only the first m_renglones rows are read, so the blank row never becomes a tax. An empty
    // partida leaves the line without one, which marks it as new.
    for (int fila = 0; fila < m_renglones; ++fila) {
        auto celda = [&](int c) {
            const QTableWidgetItem *item = MSFGImpuestosArticulo->item(fila, c);
            return item ? item->text() : QString();
        };
        Impuesto i;
        i.tipo = celda(0);
        i.impuesto = celda(1);
        i.factor = celda(2);
        i.tasa = Decimal::Leer(celda(3));
        if (!celda(4).isEmpty())
            i.partida = celda(4).toInt();
        impuestos << i;
    }
    return impuestos;
}

// ---- Accept ----

bool frmArticulos::ComprobarCaja(CajaCatalogo *caja, const QString &etiqueta, qint32 *clave)
{
    // An empty box is refused before any look-up.
    if (caja->currentText().isEmpty())
        return Rechazar(caja, u"El campo "_s + etiqueta + u" es requerido"_s, u"Kantelo "_s);
    // Pasted or typed text may name another row than the last look-up
    // found: the key saved is the one the text names now.
    std::optional<qint32> encontrada;
    ErrorBD error;
    if (!caja->Resolver(&encontrada, &error)) {
        Reportar(this, u"cmdAceptar_Click"_s, error);
        return false;
    }
    // Text that names no row is refused with that catalog's message, and the box takes focus.
    if (!encontrada) {
        const QString texto = caja == txtNombreMarca ? u"No existe esa Marca"_s
                              : caja == txtNombreSeccion ? u"No existe esa sección"_s
                                                         : u"No existe esa ubicación"_s;
        Mensajes::Mostrar(texto, Mensajes::Icono::Informacion);
        ModEstandar::EnfocarCaja(caja);
        return false;
    }
    // The box keeps the resolved key, and the same key goes to the saved row.
    caja->setClave(*encontrada);
    *clave = *encontrada;
    return true;
}

bool frmArticulos::Comprobar(DatosArticulo *d)
{
    // A true result from ValidarCampoRequerido stops the save.
    if (ModEstandar::ValidarCampoRequerido(txtDescripcion))
        return false;
    // The three boxes are checked in order, and the first refusal stops the rest.
    if (!ComprobarCaja(txtNombreMarca, u"Marcas"_s, &d->marca) ||
        !ComprobarCaja(txtNombreSeccion, u"Secciones"_s, &d->seccion) ||
        !ComprobarCaja(txtNombreUbicacion, u"Ubicación"_s, &d->ubicacion))
        return false;
    // Any type other than MERCANCIA, including no choice, is saved as S.
    d->tipoArticulo = txtTipoArticulo->currentText() == u"MERCANCIA" ? u"M"_s : u"S"_s;
    // The keys are trimmed in the boxes themselves, so the text shown and the text saved agree.
    txtClaveProdServ->setText(txtClaveProdServ->text().trimmed());
    txtClaveUnidad->setText(txtClaveUnidad->text().trimmed());
    if (ModEstandar::ValidarCampoRequerido(txtClaveProdServ) || ModEstandar::ValidarCampoRequerido(txtClaveUnidad))
        return false;
    ErrorBD error;
    // A failed catalog read is reported through error, so error.hay() is tested before the answer
    // is used.
    const bool prodServ = Mod_Helper_Pagos20::ExisteEnCatalogo(txtClaveProdServ->text(), 3, &error);
    if (error.hay()) {
        Reportar(this, u"cmdAceptar_Click"_s, error);
        return false;
    }
    if (!prodServ) {
        MarcasCaja::Pintar(txtClaveProdServ, MarcasCaja::Rechazado);
        Mensajes::Mostrar(u"La Clave Producto/Servicio no es Válido."_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, u"ZORVATFAC"_s);
        return false;
    }
    const bool unidad = Mod_Helper_Pagos20::ExisteEnCatalogo(txtClaveUnidad->text(), 4, &error);
    if (error.hay()) {
        Reportar(this, u"cmdAceptar_Click"_s, error);
        return false;
    }
    if (!unidad) {
        MarcasCaja::Pintar(txtClaveUnidad, MarcasCaja::Rechazado);
        Mensajes::Mostrar(u"La Clave Unidad no es Válido."_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, u"ZORVATFAC"_s);
        return false;
    }
    const QString tituloObjeto = u"ZORVATCFDIM (Validando  el campo ObjetoImp)"_s;
    if (txtObjetoImp->currentText().isEmpty())
        return Rechazar(txtObjetoImp, u"El campo ObjetoImp es requerido"_s, tituloObjeto);
    // The key taken from the chosen item is the value both checked against the catalog and saved.
    const QString objeto = Mod_Helper_Pagos20::ObtenerClaveTexto(txtObjetoImp->currentText(), u"-"_s, -1);
    const bool enCatalogo = Mod_Helper_Pagos20::ExisteEnCatalogo(objeto, 11, &error);
    if (error.hay()) {
        Reportar(this, u"cmdAceptar_Click"_s, error);
        return false;
    }
    if (!enCatalogo)
        return Rechazar(txtObjetoImp, u"El campo ObjetoImp no contiene un valor del catálogo"_s, tituloObjeto);
    // Object 02 needs at least one tax line in the grid.
    if (objeto == u"02" && m_renglones < 1) {
        Mensajes::Mostrar(u"Si el valor de Objeto De Imp es \""_s + txtObjetoImp->currentText() +
                              u"\" se deben agregar Impuestos, si no agregará impuestos puede indicar el valor "
                              u"\"01 - No objeto de impuesto\" en el campo Objeto De Imp"_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, u"Validando Partida"_s);
        return false;
    }
    // A code that CodigoEnLatin1 refuses stops the save.
    if (!CodigoEnLatin1(txtArticulo->text()))
        return Rechazar(txtArticulo,
                        u"El código del Artículo tiene caracteres que no se pueden guardar ni imprimir"_s,
                        Mensajes::TituloAplicacion);

    // The fields are filled only after every check has passed.
    d->id = m_clave;
    d->objetoImp = objeto;
    d->articulo = txtArticulo->text().trimmed();
    d->descripcion = txtDescripcion->toPlainText();
    d->unidad = cmbUnidad->currentText();
    for (int i = 0; i < 6; ++i)
        d->precios[i] = tdbPrecios[i]->Valor();
    d->gravado = ChkGrabado->isChecked() ? 1 : 0;
    // precioConIva always equals gravado; both come from the hidden ChkGrabado.
    d->precioConIva = d->gravado;
    d->pgravado = tdbPorcentajeIva->Valor();
    d->descripDescuento = txtDescuento->text();
    d->pdescuento = tdbPorcentajeDscto->Valor();
    d->costoUltimo = TDBNUltimoCosto->Valor();
    d->costoPromedio = TDBNCostoPromedio->Valor();
    // No box edits the accumulated cost. Adding saves 0, and modifying writes back the value read
    // at load.
    d->costoAcumulado = m_accion == Modificar ? m_guardado.costoAcumulado : Decimal();
    d->numSerie = chkNumSerie->isChecked() ? 1 : 0;
    d->cuentaContable = txtcuentacontable->text();
    d->claveProdServ = txtClaveProdServ->text();
    d->claveUnidad = txtClaveUnidad->text();
    return true;
}

void frmArticulos::cmdAceptar_Click()
{
    if (m_accion == ReglasArticulo::Eliminar) {
        EliminarArticulo();
        return;
    }
    DatosArticulo datos;
    if (!Comprobar(&datos))
        return;
    // Changing the code on a modify is allowed only while the article has no inventory movement
    // under its old code. Otherwise the old code is restored and nothing is saved.
    if (m_accion == Modificar && txtArticulo->text() != m_codigo) {
        bool tiene = false;
        ErrorBD error;
        if (!TieneMovimientos(m_codigo, &tiene, &error)) {
            Reportar(this, u"ValidarCambioClave"_s, error);
            return;
        }
        if (tiene) {
            Mensajes::Mostrar(u"El Artículo "_s + m_codigo +
                                  u" no se puede Modificar ya que cuenta con un Movimiento al Inventario."_s,
                              Mensajes::Icono::Ninguno);
            txtArticulo->setText(m_codigo);
            return;
        }
    }
    ErrorBD error;
    // Impuestos gives the grid's lines, and m_eliminadas gives the partidas removed since loading.
    switch (Guardar(m_accion, datos, Impuestos(), m_eliminadas, &error)) {
    case Resultado::Hecho:
        tdbClave->setValor(Decimal(datos.id));
        Mensajes::Mostrar(m_accion == Agregar ? u"Articulo Insertado Exitosamente"_s
                                              : u"Articulo Actualizado Exitosamente"_s);
        close();
        return;
    // A repeated code keeps the window open, with focus on the code box.
    case Resultado::CodigoRepetido:
        Mensajes::Mostrar(u"Ya existe un producto con la misma clave de Articulo, Intente nuevamente"_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                          u"Agregando Articulos ZORVATCFDi"_s);
        ModEstandar::EnfocarCaja(txtArticulo);
        return;
    case Resultado::Fallo:
        Reportar(this, u"cmdAceptar_Click"_s, error);
        return;
    }
}

void frmArticulos::EliminarArticulo()
{
    // The window closes when the user answers No or when the delete succeeds. Only a failed delete
    // keeps it open.
    if (Mensajes::Mostrar(u"¿Desea Eliminar el Articulo con clave: "_s + QString::number(m_clave) +
                              u" ? Presione Si para Eliminar ó No para Cancelar.."_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo) == Mensajes::Respuesta::Si) {
        ErrorBD error;
        if (!Borrar(m_clave, &error)) {
            Reportar(this, u"cmdAceptar_Click"_s, error);
            return;
        }
    }
    close();
}

void frmArticulos::LimpiarPublicos()
{
    // The browser's brand, section, location and type statics are cleared, so the next opening
    // does not inherit them.
    VarMarca = 0;
    VarSeccion = 0;
    VarUbicacion = 0;
    TipoArt.clear();
}
