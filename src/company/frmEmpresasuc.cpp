/*
 * Builds the window that edits the company's single settings row in VARSIS: taxpayer data, invoice
 * print options, images and legends, mail and stamping accounts, warning limits and the signing
 * key and certificate. The constructor builds four tabs and connects the check boxes to the
 * controls they enable. It then runs Form_Load, which loads VARSIS and the first branch's series
 * and decides through opcion whether the save is a first one. Each check box change runs the same
 * code whether the user clicks it or Form_Load sets it. CmdGuardar_Click validates in a fixed
 * order, fills DatosEmpresa::Empresa, Archivos and PrimeraSucursal, and passes them to
 * DatosEmpresa::Guardar.
 */
#include "frmEmpresasuc.h"

#include "DatosEmpresa.h"
#include "ReglasEmpresa.h"
#include "frmFormatoImagenes.h"
#include "core/base/Activacion.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/TeclaEsc.h"
#include "core/base/Decimal.h"
#include "core/base/Dialogos.h"
#include "core/base/Formato.h"
#include "core/base/MarcasCaja.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ModEstandarTexto.h"
#include "core/base/Mod_RegExp.h"
#include "core/common/ErroresBD.h"
#include "core/common/ReglaRFC.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "pki/ELECTRONICA.h"
#include "pki/PKI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace Controles;
using M = FiltroTeclas::Mayusculas;

namespace {

// Used in reglas to paint a box both while typing and on leaving it.
constexpr int Ambas = MarcasCaja::AlTeclear | MarcasCaja::AlSalir;

template <class Control> Control *Poner(QWidget *padre, const QString &nombre, const QRect &lugar)
{
    auto *control = new Control(padre);
    control->setObjectName(nombre);
    control->setGeometry(lugar);
    return control;
}

// Turns a list of widgets on or off together, labels included.
void Habilitar(const QList<QWidget *> &controles, bool habilitar)
{
    for (QWidget *control : controles)
        control->setEnabled(habilitar);
}

// A switched-on optional box is white, a switched-off one grey.
void PintarOpcional(const QList<QWidget *> &cajas, bool encendida)
{
    for (QWidget *caja : cajas)
        MarcasCaja::Pintar(caja, encendida ? MarcasCaja::Blanco : MarcasCaja::Inactivo(caja));
}

// Gives an empty string for NULL, so callers can test isEmpty for both NULL and "".
QString Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

// Folder that holds the stored images. Form_Load builds each image's full path from this folder
// and the stored name.
QString CarpetaImagenes()
{
    return QDir(ModEstandar::CarpetaDatos()).filePath(u"imagenes"_s);
}

} // namespace

// Each key filter returns what FiltroTeclas::BuscarEnLista gives for the key code against its own
// list. Only SoloURL, SoloDominio and SoloMail pass the extra argument true.
qint16 frmEmpresasuc::SoloLetrasSinEspacio(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"ABCDEFGHIJKLMNÑOPQRSTUVWXYZ"_s);
}

qint16 frmEmpresasuc::SoloNumerosLetras(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"0123456789ABCDEFGHIJKLMNÑOPQRSTUVWXYZ/-+*. "_s);
}

qint16 frmEmpresasuc::SoloLetras(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"ABCDEFGHIJKLMNÑOPQRSTUVWXYZ/-+*. "_s);
}

qint16 frmEmpresasuc::SoloNumeros(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"0123456789"_s);
}

qint16 frmEmpresasuc::SoloNumLetrasSinEspacio(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"0123456789ABCDEFGHIJKLMNOPQRSTVUXYZ-/"_s);
}

qint16 frmEmpresasuc::SoloNumerosCalculos(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"0123456789."_s);
}

// Upper-case letters, digits, slash and hyphen.
qint16 frmEmpresasuc::SoloURL(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"0123456789ABCDEFGHIJKLMNÑOPQRSTUVWXYZ/-"_s, true);
}

// Allows the characters of a host name or address, in either case; used by txtServer.
qint16 frmEmpresasuc::SoloDominio(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(
        codigo, u"0123456789abcdefghijklmñnopqrstuvwxyzABCDEFGHIJKLMNÑOPQRSTUVWXYZ-./"_s, true);
}

// Allows the characters of a mail address, in either case; used by txtEmail.
qint16 frmEmpresasuc::SoloMail(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(
        codigo, u"@abcdefghijklmnñopqrstuvwxyzABCDEFGHIJKLMNÑOPQRSTUVWXYZ0123456789!#$%&'*+-/=?^_{}~."_s, true);
}

frmEmpresasuc::frmEmpresasuc(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmEmpresasuc"_s);
    // Closed only through its own buttons.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The title is a single space. CmdGuardar_Click switches it to "Insertando " while a first
    // save runs and back on failure.
    setWindowTitle(u" "_s);
    setFixedSize(Twips(10200), Twips(9000));

    Image1 = Etiqueta(this, "Image1", QString(), RectTwips(120, 60, 480, 480));
    Label12 = Etiqueta(this, "Label12", u"Datos Contribuyente"_s, RectTwips(720, 120, 6000, 375),
                       {.letra = LetraTitulo(this)});
    TabContribuyente = Poner<QTabWidget>(this, u"TabContribuyente"_s, RectTwips(120, 600, 9960, 7680));
    QWidget *paginas[4];
    const QString titulos[] = {u"   &Datos de Contribuyente"_s, u"   Formato de &Impresión"_s,
                               u"   Variables del Sistema"_s, u"Sucursales"_s};
    // Pages are named TabContribuyente_0 to _3. Form_Load hides tab 3, the branches page.
    for (int i = 0; i < 4; ++i) {
        paginas[i] = new QWidget;
        paginas[i]->setObjectName(u"TabContribuyente_"_s + QString::number(i));
        TabContribuyente->addTab(paginas[i], titulos[i]);
    }
    // Each builder fills the members that the connections below use, so all four must run before
    // any connect call.
    CrearContribuyente(paginas[0]);
    CrearFormato(paginas[1]);
    CrearVariables(paginas[2]);
    CrearSucursales(paginas[3]);

    CmdGuardar = Boton(this, "CmdGuardar", u"Aceptar"_s, RectTwips(7320, 8400, 1275, 435), u"Guardar"_s);
    cmdCancelar = Boton(this, "cmdCancelar", u"Salir"_s, RectTwips(8760, 8400, 1275, 435), u"Salir"_s);

    connect(CmdGuardar, &QPushButton::clicked, this, &frmEmpresasuc::CmdGuardar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdCancelar);
    // activated fires only on a user choice, so Form_Load setting the combo's text does not apply
    // a preset.
    connect(CmbProveedor, &QComboBox::activated, this, &frmEmpresasuc::CmbProveedor_Click);
    connect(chckip, &QCheckBox::toggled, this, &frmEmpresasuc::chckip_Click);
    connect(chckAutenticacion, &QCheckBox::toggled, this, &frmEmpresasuc::chckAutenticacion_Click);
    connect(chckPagare, &QCheckBox::toggled, this, &frmEmpresasuc::chckPagare_Click);
    // Connects each optional check box so that toggling it enables the listed controls and paints
    // the listed boxes white or grey. Form_Load's setChecked calls go through the same handler.
    const auto opcional = [this](QCheckBox *interruptor, const QList<QWidget *> &controles,
                                 const QList<QWidget *> &cajas) {
        connect(interruptor, &QCheckBox::toggled, this, [controles, cajas](bool encendido) {
            Habilitar(controles, encendido);
            PintarOpcional(cajas, encendido);
        });
    };
    opcional(Chcklogo, {lblubilogo, txtlogo, CmdBuscarLogo}, {txtlogo});
    opcional(chckPromociones, {txtPromociones, CmdBuscarPromociones}, {txtPromociones});
    opcional(chckCupones, {txtCupones, CmdBuscarCupones}, {txtCupones});
    opcional(chckServicio, {txtServicio}, {txtServicio});
    opcional(chckGarantia, {txtGarantia}, {txtGarantia});
    // Each browse button fills its own box and image path member.
    connect(CmdBuscarLogo, &QPushButton::clicked, this, [this] { ElegirImagen(txtlogo, RutaLogo); });
    connect(CmdBuscarPromociones, &QPushButton::clicked, this,
            [this] { ElegirImagen(txtPromociones, RutaPromociones); });
    connect(CmdBuscarCupones, &QPushButton::clicked, this, [this] { ElegirImagen(txtCupones, RutaCupones); });
    connect(Command1, &QPushButton::clicked, this, &frmEmpresasuc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmEmpresasuc::Command2_Click);

    // A document kind without series: choosing it empties its box; typing
    // a series takes the choice back. Only an emptied invoice series
    // chooses it by itself.
    const std::pair<QRadioButton *, QLineEdit *> sinSerie[] = {
        {Option1, txtSerieFactura}, {Option2, txtnotadecredito}, {Option3, txtSerieNCA}, {Option4, txtSerieNDesc}};
    for (const auto &[opcion, serie] : sinSerie) {
        // serie = serie copies the structured binding into the lambda so the lambda keeps its own
        // pointer.
        connect(opcion, &QRadioButton::toggled, this, [serie = serie](bool elegida) {
            if (elegida)
                serie->clear();
        });
        // Only the invoice series selects its radio button when emptied. The other three are
        // emptied only by choosing their radio button.
        const bool factura = serie == txtSerieFactura;
        connect(serie, &QLineEdit::textChanged, this, [opcion = opcion, factura](const QString &texto) {
            const bool vacia = texto.trimmed().isEmpty();
            // For example, typing "A" into txtnotadecredito while Option2 is checked unchecks
            // Option2. Erasing the invoice series checks Option1, and Option1's toggled handler
            // then clears the box.
            if (factura && vacia)
                opcion->setChecked(true);
            else if (!vacia && opcion->isChecked()) {
                // An exclusive group never unchecks its only choice.
                opcion->setAutoExclusive(false);
                opcion->setChecked(false);
                opcion->setAutoExclusive(true);
            }
        });
    }
    // Clicking one of the three information icons opens the image format window; see eventFilter.
    for (QLabel *icono : {Image2, Image3, Image4})
        icono->installEventFilter(this);
    // The hidden branch grid is reloaded each time the window becomes active, except when a failed
    // load has disabled the window.
    Activacion::AlActivarse(this, [this] {
        if (isEnabled())
            VisualizarGridSucursales();
    });

    if (!Form_Load()) {
        // Blank boxes from a failed read must not be saved over the row.
        setEnabled(false);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

namespace {

// A labelled box in a column of boxes; its label is named after it
// (txtServer: lblServer).
struct Columna {
    // padre holds the controls; x and y are the next row's label corner in twips; the box starts
    // anchoEtiqueta + 60 twips to the right of x.
    QWidget *padre;
    int x, y, anchoEtiqueta, anchoCaja;
    // Rows are 360 twips apart. Setting paso to 0 keeps later boxes on the same row.
    int paso = 360;

    // The label is named "lbl" plus the box's name without its first three characters, so
    // TxtAsuntoCorreo gets lblAsuntoCorreo. An ancho of 0 uses the column's anchoCaja, and reglas
    // 0 installs no painting.
    QLineEdit *Caja(QAnyStringView nombre, const QString &etiqueta, const QString &ayuda, int largo,
                    M mayusculas = M::No, FiltroTeclas::Filtro filtro = {}, int reglas = 0, int ancho = 0)
    {
        const QString n = nombre.toString();
        Etiqueta(padre, QString(u"lbl"_s + n.mid(3)), etiqueta, RectTwips(x, y + 30, anchoEtiqueta, 255));
        QLineEdit *caja = Controles::Caja(padre, n, RectTwips(x + anchoEtiqueta + 60, y, ancho ? ancho : anchoCaja, 300),
                                          ayuda, largo, mayusculas, std::move(filtro));
        if (reglas)
            MarcasCaja::Instalar(caja, reglas);
        y += paso;
        return caja;
    }

    QPlainTextEdit *Multilinea(QAnyStringView nombre, const QString &etiqueta, const QString &ayuda, int largo,
                               int alto, FiltroTeclas::Filtro filtro, bool barras = false)
    {
        const QString n = nombre.toString();
        Etiqueta(padre, QString(u"lbl"_s + n.mid(3)), etiqueta, RectTwips(x, y + 30, anchoEtiqueta, 255));
        auto *caja = Colocar<QPlainTextEdit>(padre, n, QString(),
                                             RectTwips(x + anchoEtiqueta + 60, y, anchoCaja, alto));
        caja->setToolTip(ayuda);
        // Tab moves to the next control instead of typing a tab character.
        caja->setTabChangesFocus(true);
        if (barras) {
            caja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            caja->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            caja->setLineWrapMode(QPlainTextEdit::NoWrap);
        }
        if (largo)
            Controles::LimitarLargo(caja, largo);
        if (filtro)
            FiltroTeclas::Instalar(caja, std::move(filtro), M::Si);
        y += alto + 60;
        return caja;
    }
};

} // namespace

void frmEmpresasuc::CrearContribuyente(QWidget *pagina)
{
    FrameContribuyente = Colocar<QGroupBox>(pagina, "FrameContribuyente", u"Datos Físcales de Contribuyente"_s,
                                            RectTwips(120, 120, 9600, 6960));
    // Seventeen rows from y 300 at 360 twips each put the last box (CURP) at 300+16*360 = 6060,
    // ending at 6360 inside the frame's 6960.
    Columna c{FrameContribuyente, 240, 300, 1700, 7400};
    txtContribuyente = c.Caja("txtContribuyente", u"Contribuyente:"_s, u"Razon Social Fiscal"_s, 150, M::Si,
                              SoloNumerosLetras, Ambas);
    // Disabled: the taxpayer name and RFC come only from the stored row, yet CmdGuardar_Click
    // still checks both.
    txtContribuyente->setEnabled(false);
    txtEmpresa = c.Caja("txtEmpresa", u"Razón Comercial:"_s, u"Nombre de Razón Comercial"_s, 150, M::Si,
                        SoloNumerosLetras);
    txtDenominacion = c.Caja("txtDenominacion", u"Denominación*:"_s, u"Razon Social Fiscal"_s, 150, M::Si);
    txtDireccion = c.Caja("txtDireccion", u"Dirección:"_s, u"Dirección Fiscal de Contribuyente"_s, 150, M::Si,
                          SoloNumerosLetras, Ambas);
    txtColonia = c.Caja("txtColonia", u"Colonia:"_s, u"Colonia Fiscal de Contribuyente"_s, 100, M::Si,
                        SoloNumerosLetras, Ambas);
    txtCiudad = c.Caja("txtCiudad", u"Ciudad:"_s, u"Ciudad Fiscal de Contribuyente"_s, 100, M::Si,
                       SoloNumerosLetras, Ambas);
    txtDelegacion = c.Caja("txtDelegacion", u"Delegación:"_s, u"Delegación Fiscal de Contribuyente"_s, 100,
                           M::Si, SoloNumerosLetras, Ambas);
    txtEstado = c.Caja("txtEstado", u"Estado:"_s, u"Estado Fiscal de Contribuyente"_s, 100, M::Si, SoloLetras,
                       Ambas);
    txtPais = c.Caja("txtPais", u"País:"_s, u"Estado Fiscal de Contribuyente"_s, 20, M::Si, SoloLetras, Ambas,
                     3000);
    // Limited to 5 characters, and CmdGuardar_Click rejects fewer, so a saved CP has exactly 5.
    txtCP = c.Caja("txtCP", u"CP:"_s, u"Codigo Postal Contribuyente"_s, 5, M::Si, SoloNumeros, Ambas, 1200);
    txtArea = c.Caja("txtArea", u"Código de Área:"_s, u"Clave Lada"_s, 10, M::No, SoloNumeros, 0, 1200);
    txtTelefono =
        c.Caja("txtTelefono", u"Teléfono:"_s, u"Telefono (dato opcional)"_s, 15, M::No, SoloNumeros, 0, 2400);
    txtTelefono2 = c.Caja("txtTelefono2", u"Teléfono 2:"_s, u"Telefono 2 (dato opcional)"_s, 15, M::No,
                          SoloNumeros, 0, 2400);
    txtFax = c.Caja("txtFax", u"Fax:"_s, u"Telefono Fax (datos opcional)"_s, 15, M::No, SoloNumeros, 0, 2400);
    txtRFC = c.Caja("txtRFC", u"RFC:"_s, u"RFC Fiscal de Contribuyente"_s, 13, M::Si, {}, Ambas, 2400);
    txtRFC->setEnabled(false);
    txtReferencia = c.Caja("txtReferencia", u"Referencia:"_s, u"RFC Fiscal de Contribuyente"_s, 13, M::No, {},
                           0, 2400);
    txtCurp = c.Caja("txtCurp", u"*CURP:"_s, u"CURP de Contribuyente"_s, 25, M::Si, {}, 0, 3600);
}

void frmEmpresasuc::CrearFormato(QWidget *pagina)
{
    FrameFormatoImpresion =
        Colocar<QGroupBox>(pagina, "FrameFormatoImpresion", u"Datos para Configurar el Formato de la Factura"_s,
                           RectTwips(120, 60, 9600, 1140));
    chckDesgloce = Colocar<QCheckBox>(FrameFormatoImpresion, "chckDesgloce", QString(), RectTwips(240, 330, 255, 255));
    chckDesgloce->setToolTip(u"Active para RFC Generico XAXX010101000"_s);
    // Starts checked; Form_Load overwrites it from DESGLOCE when VARSIS has a row.
    chckDesgloce->setChecked(true);
    Etiqueta(FrameFormatoImpresion, "lblDesgloce", u"Desglose de I.V.A."_s, RectTwips(540, 240, 1900, 255));
    Etiqueta(FrameFormatoImpresion, "lblDesgloce2", u"para Contribuyente"_s, RectTwips(540, 480, 1900, 255));
    Etiqueta(FrameFormatoImpresion, "lblDesgloce3", u"Genérico"_s, RectTwips(540, 720, 1900, 255));
    chckPagare = Colocar<QCheckBox>(FrameFormatoImpresion, "chckPagare", QString(), RectTwips(3360, 330, 255, 255));
    chckPagare->setToolTip(u"Active Si desea Agregar Pagare en su Factura"_s);
    Etiqueta(FrameFormatoImpresion, "lblPagare", u"Pagaré:"_s, RectTwips(2640, 330, 700, 255));
    lblPinteres = Etiqueta(FrameFormatoImpresion, "lblPinteres", u"Porcentaje"_s, RectTwips(3840, 240, 1000, 255));
    lblDeInteres =
        Etiqueta(FrameFormatoImpresion, "lblDeInteres", u"de interes:"_s, RectTwips(3840, 480, 1000, 255));
    txtPinteres = Caja(FrameFormatoImpresion, "txtPinteres", RectTwips(4860, 330, 900, 300),
                       u"Agregue Si Desea Ingresar Un Porcentaje de Interes en Sus Facturas"_s, 6, M::No,
                       SoloNumerosCalculos);
    lblLetraPorciento =
        Etiqueta(FrameFormatoImpresion, "lblLetraPorciento", u"%"_s, RectTwips(5800, 360, 200, 255));
    lblPlazo = Etiqueta(FrameFormatoImpresion, "lblPlazo", u"Plazo de interes:"_s, RectTwips(6060, 360, 1540, 255));
    cboPlazo = Poner<QComboBox>(FrameFormatoImpresion, u"cboPlazo"_s, RectTwips(7620, 330, 1740, 315));
    cboPlazo->addItems(ReglasEmpresa::Plazos());
    cboPlazo->setToolTip(u"Seleccione un Plazo de Interes"_s);
    // The interest controls start disabled; chckPagare_Click enables them when the Pagaré box is
    // checked.
    Habilitar({lblPinteres, lblDeInteres, txtPinteres, lblLetraPorciento, lblPlazo, cboPlazo}, false);

    // The series, the VAT rate and the regime are written with the first
    // branch only; branches keep their own in the branch editor, so the
    // frame lies outside its parent's area.
    FrameSerieDocumentos = Colocar<QGroupBox>(FrameFormatoImpresion, "FrameSerieDocumentos", QString(),
                                              RectTwips(0, 20000, 9600, 1800));
    FueraDeVista(FrameSerieDocumentos);
    FrameSerieDocumentos->setFlat(true);
    const struct {
        // These fields are references, so the loop below writes the new box and radio button into
        // the named members.
        QLineEdit *&caja;
        QRadioButton *&opcion;
        const char *nombre;
        const char *boton;
        QString etiqueta, ayuda;
    } series[] = {
        {txtSerieFactura, Option1, "txtSerieFactura", "Option1", u"Serie Factura"_s,
         u"Agrege una Serie para  Control Interno de sus Facturas"_s},
        {txtnotadecredito, Option2, "txtnotadecredito", "Option2", u"Nota de Crédito"_s,
         u"Agrege una Serie para  Control Interno de sus Notas"_s},
        {txtSerieNCA, Option3, "txtSerieNCA", "Option3", u"Nota de Cargo"_s,
         u"Agrege una Serie para  Control Interno de sus Notas de Cargo"_s},
        {txtSerieNDesc, Option4, "txtSerieNDesc", "Option4", u"Nota Descuento"_s,
         u"Agrege una Serie para  Control Interno de sus Notas de  Descuento"_s},
    };
    int x = 240;
    // The four series sit 1500 twips apart at x 240, 1740, 3240 and 4740, each with its radio
    // button 480 twips to the right, below the box.
    for (const auto &s : series) {
        Etiqueta(FrameSerieDocumentos, QString(u"lbl"_s + QLatin1StringView(s.nombre).mid(3)), s.etiqueta,
                 RectTwips(x, 120, 1400, 255));
        s.caja = Caja(FrameSerieDocumentos, s.nombre, RectTwips(x, 400, 1200, 300), s.ayuda, 10, M::Si,
                      SoloLetrasSinEspacio);
        s.opcion = Colocar<QRadioButton>(FrameSerieDocumentos, s.boton, QString(), RectTwips(x + 480, 760, 255, 255));
        s.opcion->setToolTip(u"Seleccione Aqui si NO desea utilizar Serie en su Documento Electrónico"_s);
        x += 1500;
    }
    lblOpciones = Etiqueta(FrameSerieDocumentos, "lblOpciones",
                           u"(Seleccione una opción si desea manejar un documento sin serie)"_s,
                           RectTwips(240, 1080, 6000, 255));
    txtSerieTraslado = Caja(FrameSerieDocumentos, "txtSerieTraslado", RectTwips(6240, 400, 1000, 300), QString(),
                            10, M::Si, SoloLetrasSinEspacio);
    txtSerieTraslado->setVisible(false);
    Etiqueta(FrameSerieDocumentos, "lblImpuesto", u"Tasa Impuesto"_s, RectTwips(7440, 120, 1400, 255));
    TDBNImpuesto = Poner<QSpinBox>(FrameSerieDocumentos, u"TDBNImpuesto"_s, RectTwips(7440, 400, 900, 300));
    TDBNImpuesto->setRange(0, 99);
    TDBNImpuesto->setToolTip(u"Impuesto IVA"_s);
    Columna regimen{FrameSerieDocumentos, 240, 1380, 1400, 6000};
    txtRegimen = regimen.Caja("txtRegimen", u"Regimen Fiscal:"_s, u"Agregue Regimen Fiscal"_s, 100, M::Si, {},
                              Ambas);
    // Painted as missing from the start; this box is never loaded from the database.
    MarcasCaja::Pintar(txtRegimen, MarcasCaja::Faltante);

    FrameImagenes = Colocar<QGroupBox>(pagina, "FrameImagenes", u"Imagenes y Leyendas para Mostrar en la Factura "_s,
                                       RectTwips(120, 1260, 9600, 3540));
    struct Fila {
        // References to the members, so each row's controls are stored in the window's own
        // pointers.
        QLineEdit *&caja;
        QCheckBox *&interruptor;
        QPushButton *&boton;
        QLabel *&icono, *&error, *&aviso;
        const char *nombreCaja, *nombreInterruptor, *nombreBoton, *nombreIcono, *nombreError, *nombreAviso;
        QString etiqueta, ayudaInterruptor, textoAviso;
    };
    const Fila filas[] = {
        {txtlogo, Chcklogo, CmdBuscarLogo, Image2, imgErrorLogo, lblErrorLogotipo, "txtlogo", "Chcklogo",
         "CmdBuscarLogo", "Image2", "imgErrorLogo", "lblErrorLogotipo", u"Logotipo de su Empresa:"_s,
         u"Active para Agregar Imagen de Logotipo en su Factura"_s,
         u"No se encuentra la imagen de Logotipo especificada..."_s},
        {txtPromociones, chckPromociones, CmdBuscarPromociones, Image3, imgErrorPromo, lblErrorPromociones,
         "txtPromociones", "chckPromociones", "CmdBuscarPromociones", "Image3", "imgErrorPromo",
         "lblErrorPromociones", u"Imagen de Promociones:"_s,
         u"Active para Agregar Imagen de Promociones en su Factura"_s,
         u"No se encuentra la imagen de Promoción especificada..."_s},
        {txtCupones, chckCupones, CmdBuscarCupones, Image4, imgErrorCupones, lblErrorCupones, "txtCupones",
         "chckCupones", "CmdBuscarCupones", "Image4", "imgErrorCupones", "lblErrorCupones",
         u"Imagen de Cupones:"_s, u"Active para Agregar Imagen de Cupones en su Factura"_s,
         u"No se encuentra la imagen de Cupon especificada..."_s},
    };
    int y = 300;
    for (const Fila &f : filas) {
        f.interruptor = Colocar<QCheckBox>(FrameImagenes, f.nombreInterruptor, QString(), RectTwips(240, y + 30, 255, 255));
        f.interruptor->setToolTip(f.ayudaInterruptor);
        QLabel *etiqueta = Etiqueta(FrameImagenes, QString(u"lbl"_s + QLatin1StringView(f.nombreCaja).mid(3)),
                                    f.etiqueta, RectTwips(540, y + 30, 2300, 255));
        // The label of the logo row is compared by member address and kept so the logo check box
        // can enable it with the box.
        if (&f.caja == &txtlogo)
            lblubilogo = etiqueta;
        f.caja = Caja(FrameImagenes, f.nombreCaja, RectTwips(2900, y, 4300, 300),
                      u"Ubicación de la Carpeta que contiene la imagen"_s, 250);
        f.caja->setReadOnly(true);
        f.boton = Boton(FrameImagenes, f.nombreBoton, u"..."_s, RectTwips(7260, y, 495, 300), u"buscar imagen..."_s);
        f.icono = Etiqueta(FrameImagenes, f.nombreIcono, QString(), RectTwips(7860, y, 300, 300));
        f.icono->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(Twips(270)));
        f.icono->setScaledContents(true);
        f.icono->setToolTip(u"Ver Tipo de Formato y Dimensiones de Imagen Requeridas"_s);
        f.icono->setCursor(Qt::PointingHandCursor);
        f.error = Etiqueta(FrameImagenes, f.nombreError, QString(), RectTwips(8220, y, 300, 300));
        f.error->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(Twips(270)));
        f.error->setScaledContents(true);
        f.aviso = Etiqueta(FrameImagenes, f.nombreAviso, f.textoAviso, RectTwips(2900, y + 300, 5000, 240),
                           {.color = QColor(255, 0, 0)});
        // Error icon and text are shown only by Form_Load, when a stored image file is not found.
        f.error->setVisible(false);
        f.aviso->setVisible(false);
        Habilitar({f.caja, f.boton}, false);
        PintarOpcional({f.caja}, false);
        y += 600;
    }
    // Renamed from the generated lbllogo.
    lblubilogo->setObjectName(u"lblubilogo"_s);
    lblubilogo->setEnabled(false);
    // The legends start where the image rows end (y 2100). Each is 600 tall plus 60, so the
    // garantía box starts at 2760. The check boxes at y+30 and y+690 line up with the two boxes.
    Columna leyendas{FrameImagenes, 540, y, 2300, 5000};
    txtServicio = leyendas.Multilinea("txtServicio", u"Servicio:"_s,
                                      u"Información de Servicio (dato opcional para agregar en la factura)"_s, 2000,
                                      600, SoloNumerosLetras, true);
    txtGarantia = leyendas.Multilinea("txtGarantia", u"Garantía:"_s, QString(), 2000, 600, SoloNumerosLetras, true);
    chckServicio = Colocar<QCheckBox>(FrameImagenes, "chckServicio", QString(), RectTwips(240, y + 30, 255, 255));
    chckServicio->setToolTip(u"Active para Agregar Leyenda de Servicio en su Factura"_s);
    chckGarantia = Colocar<QCheckBox>(FrameImagenes, "chckGarantia", QString(), RectTwips(240, y + 690, 255, 255));
    chckGarantia->setToolTip(u"Active para Agregar Leyenda de Garantia en su Factura"_s);
    for (QPlainTextEdit *leyenda : {txtServicio, txtGarantia}) {
        leyenda->setEnabled(false);
        PintarOpcional({leyenda}, false);
    }

    FrameAvisos = Colocar<QGroupBox>(pagina, "FrameAvisos", u"Mensajes de Avisos y Alertas"_s,
                                     RectTwips(120, 4860, 9600, 2280));
    // txtLimiteDia sits at y 560 and txtLimiteDiaArchivo at 920. The certificate message then
    // starts at 1280 with a wider box.
    Columna avisos{FrameAvisos, 240, 560, 4600, 600};
    Etiqueta(FrameAvisos, "lblLimiteDiaTitulo", u"Límite Dias de Cancelación"_s, RectTwips(240, 330, 4600, 255));
    txtLimiteDia = avisos.Caja("txtLimiteDia", u"de Documentos:"_s, QString(), 2, M::No, SoloNumeros);
    txtLimiteDiaArchivo = avisos.Caja("txtLimiteDiaArchivo", u"Límite Dias de Caducidad de Archivo Certificado:"_s,
                                      QString(), 2, M::No, SoloNumeros);
    avisos.anchoCaja = 4400;
    txtMensajeCertificado = avisos.Multilinea("txtMensajeCertificado",
                                              u"Mensaje de Aviso Vencimiento de Certificado:"_s, QString(), 150,
                                              600, SoloNumerosLetras);
    // Kept for the stored values only: placed below the frame's area.
    Columna ocultos{FrameAvisos, 240, 20000, 4600, 600};
    // These two boxes are still loaded by Form_Load and sent to the save.
    txtLimiteDiaFolio = ocultos.Caja("txtLimiteDiaFolio", u"de Folios:"_s, QString(), 3, M::No, SoloNumeros);
    txtMensajeFolio =
        ocultos.Multilinea("txtMensajeFolio", u"Mensaje Folio:"_s, QString(), 150, 600, SoloNumerosLetras);
    for (QWidget *oculto : {static_cast<QWidget *>(txtLimiteDiaFolio), static_cast<QWidget *>(txtMensajeFolio)})
        oculto->setVisible(false);
    for (const char *etiqueta : {"lblLimiteDiaFolio", "lblMensajeFolio"})
        FueraDeVista(FrameAvisos->findChild<QLabel *>(QLatin1StringView(etiqueta)));
}

void frmEmpresasuc::CrearVariables(QWidget *pagina)
{
    FramePAC = Colocar<QGroupBox>(pagina, "FramePAC", u"Configuración de Timbrado"_s, RectTwips(120, 60, 9600, 780));
    Columna pac{FramePAC, 240, 300, 1100, 3000};
    // paso 0 and then moving x put the user and password boxes side by side on one row.
    pac.paso = 0;
    txtUserPac = pac.Caja("txtUserPac", u"Usuario:"_s, u"Nombre de usuario para servicio de Timbrado"_s, 99);
    pac.x = 4600;
    txtPasswordPac =
        pac.Caja("txtPasswordPac", u"Contraseña:"_s, u"Pasword de Usuario para servicion de Timbrado"_s, 99);
    // An account password is never shown on screen.
    txtPasswordPac->setEchoMode(QLineEdit::Password);

    FrameVariables = Colocar<QGroupBox>(pagina, "FrameVariables", u"Configuración de Correo"_s,
                                        RectTwips(120, 900, 9600, 3660));
    chckip = Colocar<QCheckBox>(
        FrameVariables, "chckip",
        u"¿Desea Ingresar el Dominio/Servidor de correo y Una Cuenta de Correo como remitente?"_s,
        RectTwips(240, 240, 9000, 255));
    Columna correo{FrameVariables, 240, 600, 1700, 3000};
    Etiqueta(FrameVariables, "lblProveedor", u"Proveedor:"_s, RectTwips(240, 630, 1700, 255));
    CmbProveedor = Poner<QComboBox>(FrameVariables, u"CmbProveedor"_s, RectTwips(2000, 600, 3000, 315));
    Controles::Editable(CmbProveedor);
    CmbProveedor->addItems(ReglasEmpresa::Proveedores());
    CmbProveedor->setToolTip(u"Si usa un Servidor SMTP Gmail,Live,Yahoo confirme los datos del Servidor, estos se "
                             u"actualizan constantemente."_s);
    // Skips the row taken by the Proveedor combo at y 600, so the server box starts at 960, then
    // email 1320, port 1680, subject 2040 and message 2400.
    correo.y += 360;
    txtServer = correo.Caja("txtServer", u"Servidor/IP SMTP:"_s, u"Direccion del Servidor SMTP de Correo Saliente"_s,
                            100, M::No, SoloDominio);
    txtEmail = correo.Caja("txtEmail", u"Correo remitente:"_s, u"Correo Electronico del Remitente"_s, 100, M::No,
                           SoloMail);
    txtPuerto = correo.Caja("txtPuerto", u"Puerto:"_s, u"Puerto de Servidor SMTP"_s, 10, M::No, {}, 0, 900);
    chckAutenticacion = Colocar<QCheckBox>(FrameVariables, "chckAutenticacion",
                                           u"¿El servidor requiere Autenticación.?"_s, RectTwips(5400, 600, 4000, 255));
    chckAutenticacion->setToolTip(u"Active aqui si el Servidor SMTP requiere Autenticacion."_s);
    // A second column to the right: user at 960 and password at 1320, with ChkSSL placed below
    // them at 1720.
    Columna cuenta{FrameVariables, 5400, 960, 900, 2900};
    txtUsuarioCorreo =
        cuenta.Caja("txtUsuarioCorreo", u"Usuario:"_s, u"Nombre de Usuario para Autenticarse"_s, 50);
    txtPasswordCorreo =
        cuenta.Caja("txtPasswordCorreo", u"Password:"_s, u"Pasword de Usuario para Autenticarse"_s, 50);
    txtPasswordCorreo->setEchoMode(QLineEdit::Password);
    ChkSSL = Colocar<QCheckBox>(FrameVariables, "ChkSSL", u"Usar SSL/TLS Conexión Segura?"_s,
                                RectTwips(5400, 1720, 4000, 255));
    ChkSSL->setToolTip(u"Algunos Servidores SMTP como: Gmail,Hotmail,Live,Yahoo, etc, requieren conexión "
                       u"encriptada (SSL)"_s);
    correo.anchoCaja = 7500;
    TxtAsuntoCorreo = correo.Caja("TxtAsuntoCorreo", u"Asunto:"_s,
                                  u"Asunto del Mensaje del Correo (El sistema agrega el Num. de Factura al final "
                                  u"de este texto en automático)"_s,
                                  0);
    txtMensajeCorreo = correo.Multilinea("txtMensajeCorreo", u"Mensaje:"_s, u"Contenido del Mensaje del Correo"_s,
                                         0, 900, {}, true);
    // The column named these labels "lbl" plus the box's name without its first three characters.
    // Finding them here lets the check boxes enable the labels with the boxes.
    const auto etiqueta = [this](const QString &nombre) { return FrameVariables->findChild<QLabel *>(nombre); };
    lblServer = etiqueta(u"lblServer"_s);
    lblEmail = etiqueta(u"lblEmail"_s);
    lblPuerto = etiqueta(u"lblPuerto"_s);
    lblUsuarioCorreo = etiqueta(u"lblUsuarioCorreo"_s);
    lblPasswordCorreo = etiqueta(u"lblPasswordCorreo"_s);
    // The mail controls start disabled until chckip is checked. chckAutenticacion stays enabled.
    Habilitar({CmbProveedor, lblServer, txtServer, lblEmail, txtEmail, lblPuerto, txtPuerto, lblUsuarioCorreo,
               txtUsuarioCorreo, lblPasswordCorreo, txtPasswordCorreo, ChkSSL, txtMensajeCorreo},
              false);
    PintarOpcional({CmbProveedor, txtServer, txtEmail, txtPuerto, txtUsuarioCorreo, txtPasswordCorreo}, false);

    FrameExistencias = Colocar<QGroupBox>(pagina, "FrameExistencias", u"Uso de Existencias de Mercancia"_s,
                                          RectTwips(120, 4620, 9600, 600));
    chkExistencias =
        Colocar<QCheckBox>(FrameExistencias, "chkExistencias", u"¿Desea Usar Control de Existencias de Mercancia?"_s,
                           RectTwips(240, 270, 9000, 255));
    chkExistencias->setChecked(true);

    FrameSellos = Colocar<QGroupBox>(pagina, "FrameSellos", u"Configuración de Sellos Digitales"_s,
                                     RectTwips(120, 5280, 9600, 1800));
    // Key, certificate file, certificate number and password rows at y 300, 660, 1020 and 1380.
    // Command1 and Command2 sit beside the first two.
    Columna sellos{FrameSellos, 240, 300, 2900, 5100};
    txtllave = sellos.Caja("txtllave", u"Archivo de LLave:"_s, QString(), 0, M::No, {}, MarcasCaja::AlSalir);
    TxtArchiCerti =
        sellos.Caja("TxtArchiCerti", u"Archivo de Certificado:"_s, QString(), 0, M::No, {}, MarcasCaja::AlSalir);
    TxtCertificado =
        sellos.Caja("TxtCertificado", u"Certificado:"_s, QString(), 0, M::No, {}, MarcasCaja::AlSalir);
    txtContraseña = sellos.Caja("txtContraseña", u"Contraseña de Clave Privada:"_s, QString(), 0, M::No, {}, Ambas);
    txtContraseña->setEchoMode(QLineEdit::Password);
    Command1 = Boton(FrameSellos, "Command1", u"..."_s, RectTwips(8340, 300, 495, 300), u"Archivo de Llave"_s);
    Command2 = Boton(FrameSellos, "Command2", u"..."_s, RectTwips(8340, 660, 495, 300), u"Archivo de Certificado"_s);
}

void frmEmpresasuc::CrearSucursales(QWidget *pagina)
{
    auto *marco = Colocar<QGroupBox>(pagina, "FrameSucursales", u"Sucursales"_s, RectTwips(120, 120, 9600, 6000));
    // Four columns, matching the four values VisualizarGridSucursales reads from each row.
    m_sucursales = new QStandardItemModel(0, 4, this);
    m_sucursales->setHorizontalHeaderLabels({u"Sucursal"_s, u"Descripcion"_s, u"Ciudad"_s, u"Estado"_s});
    DataGridSucursales = Poner<QTableView>(marco, u"DataGridSucursales"_s, RectTwips(240, 300, 9120, 4800));
    DataGridSucursales->setToolTip(u"S U C U R S A L E S"_s);
    DataGridSucursales->setModel(m_sucursales);
    // The grid is read-only; its model is refilled from the database.
    DataGridSucursales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGridSucursales->verticalHeader()->setVisible(false);
    cmdagregarsuc = Boton(marco, "cmdagregarsuc", u"Agregar Sucursal"_s, RectTwips(240, 5280, 2000, 435));
    cmdactsuc = Boton(marco, "cmdactsuc", u"Actualizar Sucursal"_s, RectTwips(2400, 5280, 2000, 435));
    cmdeliminarsuc = Boton(marco, "cmdeliminarsuc", u"Eliminar Sucursal"_s, RectTwips(4560, 5280, 2000, 435));
}

namespace {

// How Cargar fills a box and whether it repaints it.
enum class Regla { Plana, Marcada, LlenaBlanca, NoVaciaBlanca, NoVacia };

void Cargar(QLineEdit *caja, const QVariant &valor, Regla regla)
{
    const QString texto = Texto(valor);
    switch (regla) {
    case Regla::Plana:
        caja->setText(texto);
        break;
    case Regla::Marcada:
        caja->setText(texto);
        // NULL paints the box as missing; any other value, even an empty string, paints it white.
        MarcasCaja::Pintar(caja, valor.isNull() ? MarcasCaja::Faltante : MarcasCaja::Blanco);
        break;
    case Regla::LlenaBlanca:
        caja->setText(texto);
        // Only a non-NULL value repaints the box; NULL leaves the paint it already had.
        if (!valor.isNull())
            MarcasCaja::Pintar(caja, MarcasCaja::Blanco);
        break;
    case Regla::NoVaciaBlanca:
        caja->setText(texto);
        // Tests the text rather than NULL, so an empty string also keeps the current paint.
        if (!texto.isEmpty())
            MarcasCaja::Pintar(caja, MarcasCaja::Blanco);
        break;
    case Regla::NoVacia:
        caja->setText(texto);
        break;
    }
}

bool Encendido(const QVariant &valor)
{
    // NULL and 0 are off; any other integer value is on.
    return !valor.isNull() && valor.toInt() != 0;
}

} // namespace

bool frmEmpresasuc::Form_Load()
{
    move(0, 0);
    // The branches tab is built but kept hidden.
    TabContribuyente->setTabVisible(3, false);

    Consulta q(u"SELECT * FROM VARSIS"_s);
    if (!q.Ejecutar()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmEmpresasuc.Form_Load"_s, ErrorManejado::De(q.Error()));
        return false;
    }
    // Only the first row is read. With no row, every box keeps its built-in state and only the
    // branch query below runs.
    if (q.Siguiente()) {
        const auto v = [&q](const QString &columna) { return q.Valor(columna); };
        const struct {
            const char16_t *columna;
            QLineEdit *caja;
            Regla regla;
        } textos[] = {
            {u"EMPRESA", txtEmpresa, Regla::Plana},           {u"CONTRIBUYENTE", txtContribuyente, Regla::Marcada},
            {u"DENOMINACION", txtDenominacion, Regla::Marcada}, {u"DIRECCION", txtDireccion, Regla::Marcada},
            {u"COLONIA", txtColonia, Regla::Marcada},         {u"CIUDAD", txtCiudad, Regla::Marcada},
            {u"DELEGACION", txtDelegacion, Regla::Marcada},   {u"ESTADO", txtEstado, Regla::Marcada},
            {u"PAIS", txtPais, Regla::Marcada},               {u"CP", txtCP, Regla::Marcada},
            {u"LADA", txtArea, Regla::Plana},                 {u"TELEFONO", txtTelefono, Regla::Plana},
            {u"TELEFONO2", txtTelefono2, Regla::Plana},       {u"FAX", txtFax, Regla::Plana},
            {u"RFC", txtRFC, Regla::Marcada},                 {u"CURP", txtCurp, Regla::Plana},
            {u"REFERENCIA", txtReferencia, Regla::Plana},     {u"USUARIOPAC", txtUserPac, Regla::LlenaBlanca},
            {u"PASSWORDPAC", txtPasswordPac, Regla::LlenaBlanca}, {u"SELLO", txtllave, Regla::NoVaciaBlanca},
            {u"CERTIFICADO", TxtCertificado, Regla::NoVaciaBlanca},
            {u"ARCHCERTIFICADO", TxtArchiCerti, Regla::NoVaciaBlanca},
        };
        for (const auto &t : textos)
            Cargar(t.caja, v(QString::fromUtf16(t.columna)), t.regla);
        chckDesgloce->setChecked(Encendido(v(u"DESGLOCE"_s)));
        const QVariant contras = v(u"CONTRAS"_s);
        // An empty or NULL value is loaded as it is. Any other value goes through
        // DatosEmpresa::DecodificarPassword first.
        Cargar(txtContraseña, Texto(contras).isEmpty() ? contras : QVariant(DatosEmpresa::DecodificarPassword(contras.toString())),
               Regla::NoVaciaBlanca);
        ChkSSL->setChecked(Encendido(v(u"SSL"_s)));
        const QVariant proveedor = v(u"PROVEEDORCORREO"_s);
        // With no stored provider the combo shows "Otro".
        CmbProveedor->setEditText(proveedor.isNull() ? u"Otro"_s : proveedor.toString());
        TxtAsuntoCorreo->setText(Texto(v(u"ASUNTOCORREO"_s)));
        txtMensajeCorreo->setPlainText(Texto(v(u"MENSAJECORREO"_s)));

        const struct {
            const char16_t *columna;
            QLineEdit *caja;
            QCheckBox *interruptor;
            QString &ruta;
            QLabel *error, *aviso;
        } imagenes[] = {
            {u"LOGOTIPO", txtlogo, Chcklogo, RutaLogo, imgErrorLogo, lblErrorLogotipo},
            {u"TPROMOCIONES", txtPromociones, chckPromociones, RutaPromociones, imgErrorPromo, lblErrorPromociones},
            {u"TCUPONES", txtCupones, chckCupones, RutaCupones, imgErrorCupones, lblErrorCupones},
        };
        // The box shows only the stored file name, while the Ruta member gets the full path in the
        // data folder's images folder. Checking the switch enables the box through the connection
        // made in the constructor.
        for (const auto &imagen : imagenes) {
            const QString nombre = Texto(v(QString::fromUtf16(imagen.columna)));
            imagen.caja->setText(nombre);
            if (nombre.isEmpty()) {
                // Clearing the path keeps a logo, promotions or coupon path from an earlier run of
                // this code from being kept.
                imagen.ruta.clear();
                continue;
            }
            imagen.ruta = QDir(CarpetaImagenes()).filePath(nombre);
            imagen.interruptor->setChecked(true);
            // A name whose file is not in the images folder shows the warning icon and text for
            // that row.
            const bool falta = !QFileInfo(imagen.ruta).isFile();
            imagen.error->setVisible(falta);
            imagen.aviso->setVisible(falta);
        }
        const std::pair<const char16_t *, std::pair<QPlainTextEdit *, QCheckBox *>> leyendas[] = {
            {u"TSERVICIO", {txtServicio, chckServicio}}, {u"TGARANTIA", {txtGarantia, chckGarantia}}};
        for (const auto &[columna, leyenda] : leyendas) {
            const QString texto = Texto(v(QString::fromUtf16(columna)));
            leyenda.first->setPlainText(texto);
            // A legend's check box is on exactly when its stored text is not empty.
            leyenda.second->setChecked(!texto.isEmpty());
        }

        // The sender, then the login: the login leaves ChkSSL as it should stay.
        if (!Texto(v(u"DOMINIO"_s)).isEmpty()) {
            txtServer->setText(Texto(v(u"DOMINIO"_s)));
            txtEmail->setText(Texto(v(u"REMITENTE"_s)));
            txtPuerto->setText(Texto(v(u"PUERTOCORREO"_s)));
            // Checking chckip runs chckip_Click, which enables the mail controls and ChkSSL.
            chckip->setChecked(true);
        }
        if (Encendido(v(u"REQUIEREAUTENTICACION"_s))) {
            txtUsuarioCorreo->setText(Texto(v(u"USUARIOCORREO"_s)));
            txtPasswordCorreo->setText(Texto(v(u"PASSWORDCORREO"_s)));
            // Authentication is switched on only when a user name is stored. ChkSSL is still
            // enabled whenever REQUIEREAUTENTICACION is set.
            if (!txtUsuarioCorreo->text().isEmpty())
                chckAutenticacion->setChecked(true);
            ChkSSL->setEnabled(true);
        } else {
            ChkSSL->setEnabled(false);
        }

        chckPagare->setChecked(Encendido(v(u"PAGARE"_s)));
        const struct {
            const char16_t *columna;
            QWidget *caja;
        } avisos[] = {{u"LIMITEDIA", txtLimiteDia},
                      {u"LIMITEDIAFOLIO", txtLimiteDiaFolio},
                      {u"MENSAJEFOLIO", txtMensajeFolio},
                      {u"LIMITEDIAARCHIVO", txtLimiteDiaArchivo},
                      {u"MENSAJECERTIFICADO", txtMensajeCertificado}};
        for (const auto &aviso : avisos) {
            const QString texto = Texto(v(QString::fromUtf16(aviso.columna)));
            // The warning settings mix single-line and multi-line boxes, so each is filled through
            // the matching type.
            if (auto *caja = qobject_cast<QLineEdit *>(aviso.caja))
                caja->setText(texto);
            else
                static_cast<QPlainTextEdit *>(aviso.caja)->setPlainText(texto);
        }
        const QVariant interes = v(u"PINTERES"_s);
        // The rate is read with four decimals and shown without trailing zeros, so 2.5000 shows as
        // "2.5".
        txtPinteres->setText(interes.isNull() ? QString() : Formato(ModEstandar::LeerImporte(interes, 4), u"0.####"_s));
        cboPlazo->setCurrentIndex(ReglasEmpresa::IndicePlazo(Texto(v(u"PPLAZO"_s))));
        // Existences are on only for the trimmed text "SI". A row without that value turns off the
        // default set in CrearVariables.
        chkExistencias->setChecked(Texto(v(u"VEXISTENCIAS"_s)).trimmed() == u"SI");
    }
    // A statement left half-read would hold up other workstations' saves.
    q.query().finish();

    // The first branch's series; the lowest number stands for "the first row".
    Consulta sucursal(u"SELECT COALESCE(SERIEFACTURA, '') AS SERIEFACTURA, "
                      u"COALESCE(SERIENOTACREDITO, '') AS SERIENOTACREDITO, "
                      u"COALESCE(SERIENOTACARGO, '') AS SERIENOTACARGO, "
                      u"COALESCE(SERIENOTADESCUENTO, '') AS SERIENOTADESCUENTO, "
                      u"COALESCE(SERIETRASLADO, '') AS SERIETRASLADO, COALESCE(IVA, 0) AS IVA "
                      u"FROM SUCURSALES ORDER BY SUCURSAL LIMIT 1"_s);
    if (!sucursal.Ejecutar()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmEmpresasuc.Form_Load"_s, ErrorManejado::De(sucursal.Error()));
        return false;
    }
    // With no branch rows, opcion 1 makes CmdGuardar_Click save as a first save, which also writes
    // the series, rate and regime as the first branch.
    if (!sucursal.Siguiente()) {
        opcion = 1;
        return true;
    }
    // COALESCE above turns NULLs into "" and 0, so these boxes never show a NULL.
    opcion = 2;
    txtSerieFactura->setText(sucursal.Valor(u"SERIEFACTURA"_s).toString());
    txtnotadecredito->setText(sucursal.Valor(u"SERIENOTACREDITO"_s).toString());
    TDBNImpuesto->setValue(sucursal.Valor(u"IVA"_s).toInt());
    txtSerieNCA->setText(sucursal.Valor(u"SERIENOTACARGO"_s).toString());
    txtSerieNDesc->setText(sucursal.Valor(u"SERIENOTADESCUENTO"_s).toString());
    txtSerieTraslado->setText(sucursal.Valor(u"SERIETRASLADO"_s).toString());
    return true;
}

void frmEmpresasuc::VisualizarGridSucursales()
{
    // The grid is emptied first, so a failed query leaves it empty.
    m_sucursales->removeRows(0, m_sucursales->rowCount());
    Consulta q(u"SELECT SUCURSAL, DESCRIPCION, CIUDAD, ESTADO FROM SUCURSALES ORDER BY SUCURSAL"_s);
    if (!q.Ejecutar())
        return;
    // Every row is read before the grid is filled: a half-read statement
    // would hold up other workstations' saves.
    QList<QList<QStandardItem *>> filas;
    while (q.Siguiente()) {
        QList<QStandardItem *> fila;
        for (int i = 0; i < 4; ++i)
            fila << new QStandardItem(q.Valor(i).toString());
        filas << fila;
    }
    for (const auto &fila : filas)
        m_sucursales->appendRow(fila);
}

bool frmEmpresasuc::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease &&
        (objeto == Image2 || objeto == Image3 || objeto == Image4)) {
        // Any mouse release on one of the three icons opens the format window and consumes the
        // event.
        MostrarFormatoImagenes();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmEmpresasuc::MostrarFormatoImagenes()
{
    // One window is shared by every call. The QPointer turns null once the window is destroyed,
    // either on its own or with this window as its parent, and the next call makes a new one.
    static QPointer<frmFormatoImagenes> abierta;
    if (!abierta)
        abierta = new frmFormatoImagenes(this);
    abierta->show();
    abierta->raise();
    abierta->activateWindow();
}

void frmEmpresasuc::chckip_Click()
{
    // Called on every toggle, including the one Form_Load causes when a DOMINIO is stored.
    const bool encendido = chckip->isChecked();
    Habilitar({CmbProveedor, lblServer, txtServer, lblEmail, txtEmail, lblPuerto, txtPuerto, ChkSSL, txtMensajeCorreo},
              encendido);
    // The subject and message boxes are enabled but not painted. The authentication boxes are left
    // to chckAutenticacion.
    PintarOpcional({CmbProveedor, txtServer, txtEmail, txtPuerto}, encendido);
    if (!encendido)
        txtPuerto->clear();
}

void frmEmpresasuc::chckAutenticacion_Click()
{
    // Also turns ChkSSL on or off, so the last of chckip and chckAutenticacion to change decides
    // whether it is enabled.
    const bool encendido = chckAutenticacion->isChecked();
    Habilitar({lblUsuarioCorreo, txtUsuarioCorreo, lblPasswordCorreo, txtPasswordCorreo, ChkSSL}, encendido);
    PintarOpcional({txtUsuarioCorreo, txtPasswordCorreo}, encendido);
}

void frmEmpresasuc::chckPagare_Click()
{
    Habilitar({lblPinteres, lblDeInteres, txtPinteres, lblLetraPorciento, lblPlazo, cboPlazo}, chckPagare->isChecked());
}

void frmEmpresasuc::CmbProveedor_Click()
{
    // A provider with no preset changes nothing.
    const auto preajuste = ReglasEmpresa::PreajusteCorreo(CmbProveedor->currentText());
    if (!preajuste)
        return;
    txtServer->setText(preajuste->servidor);
    txtPuerto->setText(preajuste->puerto);
    // Setting the check box runs chckAutenticacion_Click, so the user and password boxes follow
    // the preset.
    chckAutenticacion->setChecked(preajuste->autenticacion);
    ChkSSL->setChecked(preajuste->ssl);
}

void frmEmpresasuc::ElegirImagen(QLineEdit *caja, QString &ruta)
{
    const QString elegida = Dialogos::Actual().AbrirArchivo(this, u"Imagen"_s, QDir::homePath(),
                                                            u"Archivos de Imagenes (*.jpg *.png *.gif *.bmp)"_s);
    if (elegida.isEmpty())
        return;
    // The box gets only the file name, and ruta gets the full chosen path that
    // DatosEmpresa::Guardar receives in Archivos.
    caja->setText(QFileInfo(elegida).fileName());
    ruta = elegida;
}

void frmEmpresasuc::Command1_Click()
{
    const QString elegida =
        Dialogos::Actual().AbrirArchivo(this, u"Archivo de Llave"_s, QDir::homePath(), u"Archivo de Llave (*.key)"_s);
    if (!elegida.isEmpty()) {
        RutaLlave = elegida;
        ArchivoLlave = QFileInfo(elegida).fileName();
        txtllave->setText(ArchivoLlave);
    }
    // Runs even when the dialog is cancelled, so an empty box is painted as missing.
    MarcasCaja::Pintar(txtllave, txtllave->text().isEmpty() ? MarcasCaja::Faltante : MarcasCaja::Blanco);
}

void frmEmpresasuc::Command2_Click()
{
    QString rfc, contribuyente;
    Consulta q(u"SELECT RFC, CONTRIBUYENTE FROM VARSIS"_s);
    // If the query fails or VARSIS has no row, the certificate is checked against empty RFC and
    // name values.
    if (q.Ejecutar() && q.Siguiente()) {
        rfc = q.Valor(0).toString();
        contribuyente = q.Valor(1).toString();
    }
    const QString elegida = Dialogos::Actual().AbrirArchivo(this, u"Archivo de Certificado"_s, QDir::homePath(),
                                                            u"Archivo de Certificado (*.cer)"_s);
    if (!elegida.isEmpty()) {
        // A refused certificate leaves the earlier choice in place.
        if (!ELECTRONICA::ValidarCertificadoSello(elegida, contribuyente, rfc))
            return;
        const auto certificado = PKI::Certificado::LeerArchivo(elegida);
        // A file that cannot be read keeps the earlier values and leaves the paint as it was.
        if (!certificado)
            return;
        RutaCertificado = elegida;
        ArchivoCertificado = QFileInfo(elegida).fileName();
        // The box shows the number ReglasEmpresa derives from the certificate's hexadecimal serial
        // number.
        TxtCertificado->setText(ReglasEmpresa::NumeroCertificado(certificado->NumeroSerieHex()));
        TxtArchiCerti->setText(ArchivoCertificado);
    }
    // Both boxes are repainted even after a cancel, so any box that is still empty shows as
    // missing.
    for (QLineEdit *caja : {TxtArchiCerti, TxtCertificado})
        MarcasCaja::Pintar(caja, caja->text().isEmpty() ? MarcasCaja::Faltante : MarcasCaja::Blanco);
}

// Returns true when the RFC is rejected, like the other checks here; a valid one turns the box
// white.
bool frmEmpresasuc::ConfiguraRFC(const QString &rfc)
{
    if (ReglaRFC::ConForma(rfc)) {
        MarcasCaja::Pintar(txtRFC, MarcasCaja::Blanco);
        return false;
    }
    ModEstandar::RechazarCaja(txtRFC, u"Configuracíon del RFC no valida"_s);
    return true;
}

bool frmEmpresasuc::ValidaCampo(QWidget *caja)
{
    // MarcasCaja::TextoDe covers both single-line and multi-line boxes. Text made only of spaces
    // counts as empty.
    if (!MarcasCaja::TextoDe(caja).trimmed().isEmpty()) {
        MarcasCaja::Pintar(caja, MarcasCaja::Blanco);
        return false;
    }
    // The message names the box by its object name without the first three characters: txtCiudad
    // gives "Ciudad".
    ModEstandar::RechazarCaja(caja, u"El campo "_s + caja->objectName().mid(3) + u" es requerido"_s);
    return true;
}

bool frmEmpresasuc::ValidaMail(QLineEdit *caja)
{
    // An empty address is reported as a required field instead of a badly written one.
    if (caja->text().trimmed().isEmpty())
        return ValidaCampo(caja);
    MarcasCaja::Pintar(caja, MarcasCaja::Blanco);
    if (Mod_RegExp::CumplePatron(Mod_RegExp::PatronCorreo, txtEmail->text()))
        return false;
    Mensajes::Mostrar(u"El campo "_s + caja->objectName().mid(3) + u" esta mal escrito o es incorrecto"_s,
                      Mensajes::Icono::Exclamacion);
    return true;
}

// Returns true when the save must stop: a blank signing box or a key and certificate that fail the
// test.
bool frmEmpresasuc::validainformacion()
{
    for (QLineEdit *caja : {txtllave, TxtCertificado, TxtArchiCerti, txtContraseña})
        if (ValidaCampo(caja))
            return true;
    // Tried from where the files are: a chosen file is copied into the data
    // folder only once the whole save has passed.
    const QDir carpeta(ModEstandar::CarpetaDatos());
    // When no file was chosen in this session, the stored file name is looked up in the data
    // folder.
    const QString certificado = RutaCertificado.isEmpty() ? carpeta.filePath(TxtArchiCerti->text()) : RutaCertificado;
    const QString llave = RutaLlave.isEmpty() ? carpeta.filePath(txtllave->text()) : RutaLlave;
    return !ELECTRONICA::ProbarCertificadoYLlave(QFileInfo(certificado).absoluteFilePath(),
                                                 QFileInfo(llave).absoluteFilePath(), txtContraseña->text());
}

void frmEmpresasuc::CmdGuardar_Click()
{
    // Checked first, in this order. The first blank box stops the save, so later checks do not
    // run.
    for (QLineEdit *caja : {txtEmpresa, txtContribuyente, txtDenominacion, txtDireccion, txtColonia, txtCiudad, txtCP,
                            txtDelegacion, txtEstado, txtPais})
        if (ValidaCampo(caja))
            return;
    if (validainformacion())
        return;
    // txtCP holds at most 5 characters, so this requires exactly 5.
    if (txtCP->text().size() < 5) {
        ModEstandar::RechazarCaja(txtCP, u"El campo CP debe ser de 5 digitos"_s);
        return;
    }
    if (ConfiguraRFC(txtRFC->text()))
        return;
    for (QLineEdit *caja : {txtDireccion, txtColonia, txtCiudad, txtCP, txtEstado, txtPais})
        caja->setText(ModEstandar::NormalizarTexto(caja->text()));

    // Defaults to zero, which is saved whenever the pagaré is off.
    std::optional<Decimal> interes = Decimal::Interpretar(u"0"_s);
    if (chckPagare->isChecked()) {
        const QString texto = txtPinteres->text();
        interes = Decimal::Interpretar(texto.trimmed());
        // Rejects an empty box, the exact text "0", or text that Decimal::Interpretar cannot read.
        if (texto.trimmed().isEmpty() || texto == u"0" || !interes) {
            ModEstandar::RechazarCaja(txtPinteres, u"Debe Ingresar el Valor de Porcentaje de Interes"_s,
                                      u"Validacion de Pagare"_s);
            return;
        }
    } else {
        // With the pagaré off, the box and plazo are reset and d.pplazo is saved empty below.
        txtPinteres->setText(u"0"_s);
        cboPlazo->setCurrentIndex(0);
    }
    if (Chcklogo->isChecked()) {
        if (ValidaCampo(txtlogo))
            return;
    } else {
        // A logo that is switched off is cleared, so no logo name is saved.
        txtlogo->clear();
    }
    if (chckip->isChecked()) {
        if (ValidaCampo(txtServer) || ValidaMail(txtEmail))
            return;
    } else {
        txtServer->clear();
        txtEmail->clear();
    }
    // Authentication needs the server data, so it cannot be on while chckip is off.
    if (chckAutenticacion->isChecked() && !chckip->isChecked()) {
        Mensajes::Mostrar(u"Si usa Autenticacion de Correo, debe Especificar el Servidor SMTP de Correo y el Correo "
                          u"Saliente"_s,
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          u"Ventana de Confirmacion de Datos"_s);
        return;
    }
    if (chckip->isChecked() && txtPuerto->text().isEmpty()) {
        Mensajes::Mostrar(u"Debe especificar el puerto del Servidor SMTP"_s, Mensajes::Icono::Informacion,
                          Mensajes::Botones::Aceptar, u"Ventana de confirmacion de datos"_s);
        return;
    }
    if (chckAutenticacion->isChecked()) {
        if (ValidaCampo(txtUsuarioCorreo) || ValidaCampo(txtPasswordCorreo))
            return;
    } else {
        txtUsuarioCorreo->clear();
        txtPasswordCorreo->clear();
    }
    const std::pair<QCheckBox *, QWidget *> opcionales[] = {{chckPromociones, txtPromociones},
                                                            {chckCupones, txtCupones},
                                                            {chckServicio, txtServicio},
                                                            {chckGarantia, txtGarantia}};
    // A switched-on image or legend must not be blank. A switched-off one is cleared so nothing is
    // saved for it.
    for (const auto &[interruptor, caja] : opcionales) {
        if (interruptor->isChecked()) {
            if (ValidaCampo(caja))
                return;
        } else if (auto *linea = qobject_cast<QLineEdit *>(caja)) {
            linea->clear();
        } else {
            static_cast<QPlainTextEdit *>(caja)->clear();
        }
    }

    DatosEmpresa::Empresa d;
    d.empresa = txtEmpresa->text();
    d.contribuyente = txtContribuyente->text();
    d.denominacion = txtDenominacion->text();
    d.direccion = txtDireccion->text();
    d.colonia = txtColonia->text();
    d.ciudad = txtCiudad->text();
    d.delegacion = txtDelegacion->text();
    d.estado = txtEstado->text();
    d.pais = txtPais->text();
    d.cp = txtCP->text();
    d.lada = txtArea->text();
    d.telefono = txtTelefono->text();
    d.telefono2 = txtTelefono2->text();
    d.fax = txtFax->text();
    d.rfc = txtRFC->text();
    d.curp = txtCurp->text();
    d.referencia = txtReferencia->text();
    d.logotipo = txtlogo->text();
    d.tPromociones = txtPromociones->text();
    d.tCupones = txtCupones->text();
    d.dominio = txtServer->text();
    d.remitente = txtEmail->text();
    d.usuarioCorreo = txtUsuarioCorreo->text();
    d.passwordCorreo = txtPasswordCorreo->text();
    d.puertoCorreo = txtPuerto->text();
    d.ssl = ChkSSL->isChecked();
    d.requiereAutenticacion = chckAutenticacion->isChecked();
    d.proveedorCorreo = CmbProveedor->currentText();
    d.asuntoCorreo = TxtAsuntoCorreo->text();
    d.mensajeCorreo = txtMensajeCorreo->toPlainText();
    d.usuarioPac = txtUserPac->text();
    d.passwordPac = txtPasswordPac->text();
    d.servicio = chckServicio->isChecked();
    d.pagare = chckPagare->isChecked();
    d.garantia = chckGarantia->isChecked();
    d.promociones = chckPromociones->isChecked();
    d.cupones = chckCupones->isChecked();
    d.tServicio = txtServicio->toPlainText();
    d.tGarantia = txtGarantia->toPlainText();
    d.limiteDia = txtLimiteDia->text().toInt();
    d.limiteDiaFolio = txtLimiteDiaFolio->text().toInt();
    d.limiteDiaArchivo = txtLimiteDiaArchivo->text().toInt();
    d.mensajeFolio = txtMensajeFolio->toPlainText();
    d.mensajeCertificado = txtMensajeCertificado->toPlainText();
    // interes always holds a value here: it is the zero default, or it passed the check above.
    d.pinteres = *interes;
    d.pplazo = chckPagare->isChecked() ? cboPlazo->currentText() : QString();
    d.desgloce = chckDesgloce->isChecked();
    d.vexistencias = chkExistencias->isChecked();
    d.sello = txtllave->text();
    d.archCertificado = TxtArchiCerti->text();
    d.certificado = TxtCertificado->text();
    d.password = txtContraseña->text();

    // Full paths chosen in this session. An empty path means no new file was chosen for that slot.
    DatosEmpresa::Archivos archivos;
    archivos.rutaLlave = RutaLlave;
    archivos.rutaCertificado = RutaCertificado;
    archivos.rutaLogo = RutaLogo;
    archivos.rutaPromociones = RutaPromociones;
    archivos.rutaCupones = RutaCupones;

    // Series, rate and regime come from the off-screen frame and are passed as PrimeraSucursal.
    DatosEmpresa::PrimeraSucursal sucursal;
    sucursal.serieFactura = txtSerieFactura->text();
    sucursal.serieNotaCredito = txtnotadecredito->text();
    sucursal.serieNotaCargo = txtSerieNCA->text();
    sucursal.serieNotaDescuento = txtSerieNDesc->text();
    sucursal.serieTraslado = txtSerieTraslado->text();
    sucursal.iva = TDBNImpuesto->value();
    sucursal.regimen = txtRegimen->text();

    // The boxes of the images tell which one cannot be used; those before it,
    // and all when none is refused, are painted white again.
    QLineEdit *const cajasImagen[] = {txtlogo, txtPromociones, txtCupones};
    const std::optional<DatosEmpresa::ImagenRechazada> rechazo = DatosEmpresa::PrimeraImagenRechazada(d, archivos);
    // rechazo->indice is the refused box, and only the boxes before it are repainted. For example,
    // index 1 whitens a filled logo box, rejects the promotions box and leaves coupons untouched.
    // With no refusal all three are checked.
    for (int i = 0; i < (rechazo ? rechazo->indice : int(std::size(cajasImagen))); ++i)
        if (!cajasImagen[i]->text().trimmed().isEmpty())
            MarcasCaja::Pintar(cajasImagen[i], MarcasCaja::Blanco);
    if (rechazo) {
        ModEstandar::RechazarCaja(cajasImagen[rechazo->indice], rechazo->texto, rechazo->titulo);
        return;
    }

    // opcion is 1 when Form_Load found no branch rows, and 2 otherwise.
    const auto modo = opcion == 1 ? DatosEmpresa::Modo::PrimeraVez : DatosEmpresa::Modo::Actualizar;
    if (modo == DatosEmpresa::Modo::PrimeraVez)
        setWindowTitle(u"Insertando "_s);
    // The window closes only after a successful save. Any other result restores the blank title
    // and keeps the data for another try.
    if (DatosEmpresa::Guardar(this, d, archivos, modo, sucursal) == DatosEmpresa::Resultado::Guardada)
        close();
    else
        setWindowTitle(u" "_s);
}
