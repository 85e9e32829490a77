/*
 * Builds the window that adds or changes one branch, with one tab for the branch's name, address
 * and fiscal regime and another for its document series and output folders. The constructor builds
 * every control, copies the static opcion and IDSUCURSAL into m_opcion and m_id, and then runs
 * Form_Load. Form_Load fills the regime combo and, when changing a branch, MostrarDatosSucursal
 * loads that branch's row. Accept runs cmdGuardarSuc_Click, which checks the required boxes and
 * the regime, normalizes the text and series, and passes a DatosSucursal::Sucursal to
 * DatosSucursal::Guardar. closeEvent asks before a new branch's typed data is thrown away.
 */
#include "frmDatosSucursales.h"

#include "DatosSucursal.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Dialogos.h"
#include "core/base/MarcasCaja.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ModEstandarTexto.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace Controles;
using namespace MarcasCaja;

namespace {

// A control that shows no text of its own, named and placed.
template <class Control> Control *Poner(QWidget *padre, const QString &nombre, const QRect &lugar)
{
    // Used for the tab widget, the regime combo and the tax spin box, which take no caption. The
    // labelled boxes go through Etiqueta, Caja and Colocar instead.
    auto *control = new Control(padre);
    control->setObjectName(nombre);
    control->setGeometry(lugar);
    return control;
}

} // namespace

// Each key filter returns what FiltroTeclas::BuscarEnLista gives for the key code against its own
// list of allowed characters. The boxes below pick one of these filters by name.
qint16 frmDatosSucursales::SoloNumerosLetras(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo,
                  u"0123456789abcdefghijklmnñopqrstuvwxyzABCDEFGHIJKLMNÑOPQRSTUVWXYZ/-+*.:_,()[]#& "_s, true);
}

// Letters and a few punctuation marks only; used for the state and country boxes.
qint16 frmDatosSucursales::SoloLetras(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"ABCDEFGHIJKLMNÑOPQRSTUVWXYZ/-+*. "_s, true);
}

// Digits only; used for the postal code, area code and telephone boxes.
qint16 frmDatosSucursales::SoloNumeros(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"0123456789"_s, false);
}

// Used for the branch number box, whose list has no space.
qint16 frmDatosSucursales::SoloNumLetrasSinEspacio(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"0123456789ABCDEFGHIJKLMNOPQRSTVUXYZ-/"_s, false);
}

// Letters only; every series box goes through the serie lambda, which uses this filter.
qint16 frmDatosSucursales::SoloLetrasParaSeries(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"ABCDEFGHIJKLMNÑOPQRSTUVWXYZ"_s, true);
}

// Digits and a decimal point.
qint16 frmDatosSucursales::SoloNumerosCalculos(qint16 codigo)
{
    return FiltroTeclas::BuscarEnLista(codigo, u"0123456789."_s, false);
}

frmDatosSucursales::frmDatosSucursales(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmDatosSucursales"_s);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(u"Sucursales"_s);
    // The size is fixed in twips, as is every RectTwips position below.
    setFixedSize(Twips(9360), Twips(7560));
    using M = FiltroTeclas::Mayusculas;

    // The caption stays empty here; Form_Load writes "Modificando..." or "Agregando..." depending
    // on m_opcion.
    lbltitulos = Etiqueta(this, "lbltitulos", QString(), RectTwips(120, 60, 9120, 375), {.letra = LetraTitulo(this)});
    SSTab1 = Poner<QTabWidget>(this, u"SSTab1"_s, RectTwips(120, 480, 9120, 6360));
    auto *pagina1 = new QWidget;
    auto *pagina2 = new QWidget;
    SSTab1->addTab(pagina1, u"Datos &Sucursales"_s);
    SSTab1->addTab(pagina2, u"Datos de Serie - &Ubicación"_s);

    // Tall enough for the thirteen boxes and the regime combo below them.
    Frame2 = Colocar<QGroupBox>(pagina1, "Frame2", QString(), RectTwips(120, 120, 8760, 5640));
    // Row counter shared by the caja lambda, which is captured by reference. It is reset to 0
    // before each frame so every frame's rows start at the top.
    int fila = 0;
    auto caja = [&](QWidget *padre, QAnyStringView nombre, const QString &etiqueta, const QString &tag,
                    int largo, M mayusculas, FiltroTeclas::Filtro filtro, int reglas, int x = 240,
                    int ancho = 5400, int anchoEtiqueta = 2000) {
        // Each call takes the next row, 380 twips down. The first box sits at y 240 and the
        // thirteenth (fila 12) at 4800. The regime combo then takes fila 13, which is y 5180 and
        // ends at 5495, inside the frame's 5640.
        const int y = 240 + fila++ * 380;
        // The label is named "lbl" plus the box's name, for example lbltxtSucursalSuc. Later code
        // finds and hides labels by that name.
        Etiqueta(padre, QString(u"lbl"_s + nombre.toString()), etiqueta, RectTwips(x, y + 30, anchoEtiqueta, 255));
        QLineEdit *c = Caja(padre, nombre, RectTwips(x + anchoEtiqueta + 40, y, ancho, 315), tag, largo,
                            mayusculas, filtro);
        // The tag is what ValidaCampoSucu shows in its "es requerido" warning, so a box without a
        // tag would give an empty name in that message.
        if (!tag.isEmpty())
            c->setProperty(ModEstandar::PropiedadTag, tag);
        // reglas selects the MarcasCaja painting triggers. The country, area, telephone and fax
        // boxes pass 0 and get none.
        MarcasCaja::Instalar(c, reglas);
        return c;
    };
    // Installs painting both while typing and on leaving the box.
    const int ambas = AlTeclear | AlSalir;
    txtSucursalSuc = caja(Frame2, "txtSucursalSuc", u"Sucursal:"_s, u"Número Sucursal"_s, 10, M::Si,
                          SoloNumLetrasSinEspacio, ambas, 240, 1500);
    txtEmpresaSuc = caja(Frame2, "txtEmpresaSuc", u" Empresa:"_s, u"Nombre de la Empresa"_s, 150, M::Si,
                         SoloNumerosLetras, ambas);
    txtDireccionSuc = caja(Frame2, "txtDireccionSuc", u"Dirección:"_s, u"Dirección"_s, 150, M::Si,
                           SoloNumerosLetras, ambas);
    txtCiudadSuc =
        caja(Frame2, "txtCiudadSuc", u"Ciudad:"_s, u"Ciudad"_s, 100, M::Si, SoloNumerosLetras, ambas);
    txtColoniaSuc =
        caja(Frame2, "txtColoniaSuc", u"Colonia:"_s, u"Colonia"_s, 100, M::Si, SoloNumerosLetras, ambas);
    txtEstadoSuc = caja(Frame2, "txtEstadoSuc", u"Estado:"_s, u"Estado"_s, 100, M::Si, SoloLetras, ambas);
    txtPaisSuc = caja(Frame2, "txtPaisSuc", u"Pais:"_s, u"Pais"_s, 20, M::Si, SoloLetras, 0);
    txtDelegacionSuc = caja(Frame2, "txtDelegacionSuc", u"Delegación:"_s, u"Delegación"_s, 100, M::Si,
                            SoloNumerosLetras, ambas);
    txtCPSuc =
        caja(Frame2, "txtCPSuc", u"CP:"_s, u"Código Postal"_s, 10, M::Si, SoloNumeros, ambas, 240, 1500);
    txtAreaSuc = caja(Frame2, "txtAreaSuc", u"Área:"_s, u"Área"_s, 10, M::No, SoloNumeros, 0, 240, 1500);
    txtTelefonoSuc =
        caja(Frame2, "txtTelefonoSuc", u"Teléfono:"_s, u"Teléfono"_s, 15, M::Si, SoloNumeros, 0, 240, 2000);
    txtTelefono2Suc = caja(Frame2, "txtTelefono2Suc", u"Teléfono 2:"_s, u"Teléfono 2"_s, 15, M::Si,
                           SoloNumeros, 0, 240, 2000);
    txtFaxSuc = caja(Frame2, "txtFaxSuc", u"Fax:"_s, u"Fax"_s, 15, M::No, SoloNumeros, 0, 240, 2000);
    // fila now counts the thirteen boxes above, so the combo lands on the next row.
    const int yRegimen = 240 + fila * 380;
    Etiqueta(Frame2, "lblCmbRegimen", u"Regimen Fiscal:"_s, RectTwips(240, yRegimen + 30, 2000, 255));
    CmbRegimen = Poner<QComboBox>(Frame2, u"CmbRegimen"_s, RectTwips(2280, yRegimen, 6300, 315));
    // The combo is editable so a regime can be typed. It also gets the same painting and
    // upper-case conversion as the text boxes.
    Controles::Editable(CmbRegimen);
    MarcasCaja::Instalar(CmbRegimen, ambas);
    FiltroTeclas::InstalarMayusculas(CmbRegimen);

    FrameFormatoImpresion = Colocar<QGroupBox>(
        pagina2, "FrameFormatoImpresion", u"  Datos para Configurar el Formato de la Factura para Sucursal"_s,
        RectTwips(120, 120, 8760, 2040));
    fila = 0;
    // Every series box except the quotes box is a 10-character, upper-case, letters-only box,
    // right-aligned and 1500 twips wide.
    const auto serie = [&](QAnyStringView nombre, const QString &etiqueta, const QString &tag) {
        QLineEdit *c =
            caja(FrameFormatoImpresion, nombre, etiqueta, tag, 10, M::Si, SoloLetrasParaSeries, 0, 240, 1500);
        c->setAlignment(Qt::AlignRight);
        return c;
    };
    txtSerieFactura = serie("txtSerieFactura", u"Serie Factura:"_s, u"Serie Factura"_s);
    txtnotadecredito = serie("txtnotadecredito", u"Serie Nota de Crédito:"_s, u"Serie Nota"_s);
    // The quotes series is built without the serie lambda: 50 characters, no upper-case
    // conversion, no key filter and no right alignment.
    txtCotizaciones = caja(FrameFormatoImpresion, "txtCotizaciones", u"Serie Cotizaciones:"_s,
                           u"Serie Cotizaciones"_s, 50, M::No, {}, 0, 240, 1500);
    txtSeriePago = serie("txtSeriePago", u"Serie Pago:"_s, QString());
    // Kept for the stored values only; the user does not reach them.
    txtSerieTraslado = serie("txtSerieTraslado", u"Serie Parcialidad:"_s, QString());
    txtSerieNDesc = serie("txtSerieNDesc", u"Serie Nota Descuento:"_s, QString());
    txtSerieNCA = serie("txtSerieNCA", u"Serie Nota Cargo:"_s, QString());
    TDBNImpuesto = Poner<QSpinBox>(FrameFormatoImpresion, u"TDBNImpuesto"_s, RectTwips(6000, 240, 900, 315));
    // Range 0 to 99. MostrarDatosSucursal loads the stored IVA into it and cmdGuardarSuc_Click
    // saves its value.
    TDBNImpuesto->setRange(0, 99);
    TDBNImpuesto->setProperty(ModEstandar::PropiedadTag, u"Tasa Impuesto"_s);
    for (QWidget *oculto : QList<QWidget *>{txtSerieTraslado, txtSerieNDesc, txtSerieNCA, TDBNImpuesto})
        oculto->setVisible(false);
    // Labels are matched by name prefix because the caja lambda names each one "lbl" plus its
    // box's name.
    for (auto *etiqueta : FrameFormatoImpresion->findChildren<QLabel *>())
        if (etiqueta->objectName().startsWith(u"lbltxtSerieTraslado"_s) ||
            etiqueta->objectName().startsWith(u"lbltxtSerieND"_s) ||
            etiqueta->objectName().startsWith(u"lbltxtSerieNCA"_s))
            etiqueta->setVisible(false);

    Frame1 = Colocar<QGroupBox>(pagina2, "Frame1", u" Ubicación Documentos Electrónicos:"_s,
                                RectTwips(120, 2280, 8760, 3000));
    fila = 0;
    // Numbers the folder buttons cmdBrowser1 to cmdBrowser6 in the order the ruta lambda is
    // called, matching the member each call fills.
    int boton = 0;
    const auto ruta = [&](QAnyStringView nombre, const QString &etiqueta, const QString &tag,
                          QPushButton *&picker, bool visible) {
        const int y = 240 + fila * 380;
        // The folders' captions are long: a wider caption and a narrower box.
        QLineEdit *c = caja(Frame1, nombre, etiqueta, tag, 0, M::No, {}, 0, 240, 3780, 3720);
        // picker is a reference, so each call stores its button in the cmdBrowser member passed
        // in.
        picker = Boton(Frame1, QString(u"cmdBrowser"_s + QString::number(++boton)), u"..."_s,
                       RectTwips(8040, y, 495, 315), u"Elegir la carpeta"_s);
        // Each button opens the folder dialog for its own box, captured as c.
        connect(picker, &QPushButton::clicked, this, [this, c] { ElegirCarpeta(c); });
        // Hidden rows still get a box, so their stored paths are loaded and saved like the visible
        // ones.
        if (!visible) {
            c->setVisible(false);
            picker->setVisible(false);
            if (auto *e = Frame1->findChild<QLabel *>(u"lbl"_s + nombre.toString()))
                e->setVisible(false);
        }
        return c;
    };
    txtRutaFact = ruta("txtRutaFact", u"Ubicación Documentos Electronicos Facturas"_s,
                       u"Ubicación de Documentos Electronicos de Facturas"_s, cmdBrowser1, true);
    txtRutaNcr = ruta("txtRutaNcr", u"Ubicación Documentos Electronicos Notas Crédito"_s,
                      u"Ubicación de Documentos Electronicos de Notas de Credito"_s, cmdBrowser2, true);
    txtRutaNca =
        ruta("txtRutaNca", u"Ubicación Documentos Elect. Notas Cargo"_s, QString(), cmdBrowser3, false);
    txtRutaNdc = ruta("txtRutaNdc", QString(), QString(), cmdBrowser4, false);
    txtRutaCot = ruta("txtRutaCot", u"Ubicación Documentos Cotizaciones"_s,
                      u"Ubicación de Documentos Electronicos de Cotizaciones"_s, cmdBrowser5, true);
    txtRutaPagos = ruta("txtRutaPagos", u"Ubicación Documentos Recepción de Pagos"_s,
                        u"Ubicación de Documentos Electronicos de Recepción de Pagos"_s, cmdBrowser6, true);

    cmdGuardarSuc =
        Boton(this, "cmdGuardarSuc", u"Aceptar"_s, RectTwips(6480, 6960, 1275, 435), u"Guardar"_s);
    cmdCancelarSuc =
        BotonSalida(this, "cmdCancelarSuc", u"Salir"_s, RectTwips(7920, 6960, 1275, 435), u"Salir"_s);
    connect(cmdGuardarSuc, &QPushButton::clicked, this, &frmDatosSucursales::cmdGuardarSuc_Click);
    // Salir goes through close(), so closeEvent's unsaved-data question also applies to it.
    connect(cmdCancelarSuc, &QPushButton::clicked, this, &QWidget::close);

    // Copies the static values once. Later changes to frmDatosSucursales::opcion or IDSUCURSAL do
    // not affect a window that is already open.
    m_opcion = opcion;
    m_id = IDSUCURSAL;
    // Form_Load needs every control built first, so it runs last.
    if (!Form_Load()) {
        // Blank boxes from a failed read must not be saved over the row.
        m_opcion = u"ACTUALIZAR"_s;
        // Setting ACTUALIZAR also keeps closeEvent from asking about unsaved data. The close is
        // queued so it runs after the constructor has returned.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

bool frmDatosSucursales::Form_Load()
{
    move(0, 0);
    ErrorBD error;
    // A failed catalog read stops the load, and the constructor then closes the window.
    if (!Mod_Consulta_Catalogos_33::LlenarComboRegimenFiscal(CmbRegimen, &error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmDatosSucursales.Form_Load"_s, ErrorManejado::De(error));
        return false;
    }
    // Leaves the combo with no selection and empty text. cmdGuardarSuc_Click rejects an empty
    // combo, so a regime must be chosen or typed.
    CmbRegimen->setCurrentIndex(-1);
    CmbRegimen->setEditText(QString());

    // Any opcion other than "ACTUALIZAR" opens with empty boxes. "NUEVO" also sets the caption;
    // any other value leaves the caption blank.
    if (m_opcion == u"ACTUALIZAR") {
        lbltitulos->setText(u"Modificando una Sucursales"_s);
        return MostrarDatosSucursal();
    }
    if (m_opcion == u"NUEVO")
        lbltitulos->setText(u"Agregando una Sucursal"_s);
    return true;
}

bool frmDatosSucursales::MostrarDatosSucursal()
{
    // m_id is bound to the placeholder.
    Consulta q(u"SELECT * FROM SUCURSALES WHERE SUCURSAL = ?"_s);
    q << m_id;
    if (!q.Ejecutar()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmDatosSucursales.MostrarDatosSucursal"_s,
                                           ErrorManejado::De(q.Error()));
        return false;
    }
    // The branch may have been deleted since the browser listed it. Returning false makes the
    // constructor close the window.
    if (!q.Siguiente()) {
        Mensajes::Mostrar(u"La Sucursal "_s + m_id + u" ya no existe"_s, Mensajes::Icono::Exclamacion);
        return false;
    }
    // marcado marks the columns whose NULL value paints the box as missing; the others are only
    // filled.
    struct Campo {
        const char16_t *columna;
        QLineEdit *caja;
        bool marcado;
    };
    const Campo campos[] = {
        {u"SUCURSAL", txtSucursalSuc, true},
        {u"DESCRIPCION", txtEmpresaSuc, true},
        {u"DIRECCION", txtDireccionSuc, true},
        {u"COLONIA", txtColoniaSuc, true},
        {u"CIUDAD", txtCiudadSuc, true},
        {u"DELEGACION", txtDelegacionSuc, true},
        {u"ESTADO", txtEstadoSuc, true},
        {u"PAIS", txtPaisSuc, true},
        {u"CP", txtCPSuc, true},
        {u"LADA", txtAreaSuc, false},
        {u"TELEFONO", txtTelefonoSuc, false},
        {u"TELEFONO2", txtTelefono2Suc, false},
        {u"FAX", txtFaxSuc, false},
        {u"SERIEFACTURA", txtSerieFactura, true},
        {u"SERIENOTACREDITO", txtnotadecredito, false},
        {u"SERIENOTACARGO", txtSerieNCA, false},
        {u"SERIENOTADESCUENTO", txtSerieNDesc, false},
        {u"SERIETRASLADO", txtSerieTraslado, false},
        {u"SERIECOTIZACIONES", txtCotizaciones, false},
        {u"SERIEPAGO", txtSeriePago, false},
        {u"RUTAFACT", txtRutaFact, false},
        {u"RUTANCR", txtRutaNcr, false},
        {u"RUTANCA", txtRutaNca, false},
        {u"RUTANDC", txtRutaNdc, false},
        {u"RUTACOT", txtRutaCot, false},
        {u"RUTAPAG", txtRutaPagos, false},
    };
    for (const Campo &campo : campos) {
        // Columns are read by name. A NULL value becomes an empty string in the box.
        const QVariant valor = q.Valor(QString::fromUtf16(campo.columna));
        campo.caja->setText(valor.toString());
        if (campo.marcado)
            valor.isNull() ? Pintar(campo.caja, Faltante) : PintarNormal(campo.caja);
    }
    const QVariant iva = q.Valor(u"IVA"_s);
    // A NULL rate shows 0 and paints the spin box as missing.
    TDBNImpuesto->setValue(iva.isNull() ? 0 : iva.toInt());
    iva.isNull() ? Pintar(TDBNImpuesto, Faltante) : PintarNormal(TDBNImpuesto);
    const QVariant regimen = q.Valor(u"REGIMEN"_s);
    // Picks the combo entry that matches the stored regime key, using "-" as the separator.
    Mod_Helper_Pagos20::SeleccionarClaveCombo(CmbRegimen, regimen.toString(), u"-"_s, -1);
    regimen.isNull() ? Pintar(CmbRegimen, Faltante) : PintarNormal(CmbRegimen);
    return true;
}

void frmDatosSucursales::LimpiarCamposSucursal()
{
    // findChildren also returns the line edits inside the editable combo and the spin box. Those
    // are skipped here and reset through their own controls below.
    for (QLineEdit *caja : findChildren<QLineEdit *>())
        if (caja->parent() != CmbRegimen && caja->parent() != TDBNImpuesto)
            caja->clear();
    TDBNImpuesto->setValue(0);
    CmbRegimen->setCurrentIndex(-1);
    CmbRegimen->setEditText(QString());
}

// Returns true when the box is blank. Callers stop at the first true, so the first blank box in
// their list is the one the user sees.
bool frmDatosSucursales::ValidaCampoSucu(QLineEdit *caja)
{
    // Only spaces count as blank, but the text itself is not trimmed here.
    if (!caja->text().trimmed().isEmpty()) {
        Pintar(caja, Blanco);
        return false;
    }
    Pintar(caja, Rechazado);
    Mensajes::Mostrar(u"El campo "_s + caja->property(ModEstandar::PropiedadTag).toString() +
                          u" es requerido"_s,
                      Mensajes::Icono::Exclamacion);
    ModEstandar::EnfocarCaja(caja);
    return true;
}

void frmDatosSucursales::ElegirCarpeta(QLineEdit *caja)
{
    QString carpeta = Dialogos::Actual().ElegirCarpeta(this, u"(Seleccione la carpeta)"_s, caja->text());
    // An empty result, as from a cancelled dialog, leaves the box as it was.
    if (carpeta.isEmpty())
        return;
    // The path gets native separators and a trailing one. For example, a chosen "C:/Docs" on
    // Windows becomes "C:\Docs\".
    carpeta = QDir::toNativeSeparators(carpeta);
    if (!carpeta.endsWith(QDir::separator()))
        carpeta += QDir::separator();
    caja->setText(carpeta);
    Pintar(caja, Blanco);
}

void frmDatosSucursales::cmdGuardarSuc_Click()
{
    // Required boxes, checked in this order before the regime and the invoice series. Only
    // txtRutaFact is required among the folders.
    for (QLineEdit *caja : {txtSucursalSuc, txtEmpresaSuc, txtDireccionSuc, txtCiudadSuc, txtColoniaSuc,
                            txtEstadoSuc, txtPaisSuc, txtDelegacionSuc, txtCPSuc, txtRutaFact})
        if (ValidaCampoSucu(caja))
            return;
    if (CmbRegimen->currentText().isEmpty()) {
        Pintar(CmbRegimen, Rechazado);
        Mensajes::Mostrar(u"El campo Regimen Fiscal es requerido"_s, Mensajes::Icono::Exclamacion);
        return;
    }
    // The key is taken from the combo's text using the "-" separator.
    const QString regimen = Mod_Helper_Pagos20::ObtenerClaveCombo(CmbRegimen, u"-"_s, -1);
    ErrorBD error;
    const bool existe = Mod_Helper_Pagos20::ExisteEnCatalogo(regimen, 10, &error);
    // The error is checked before existe, which means nothing when the lookup failed.
    if (error.hay()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmDatosSucursales.cmdGuardarSuc_Click"_s,
                                           ErrorManejado::De(error));
        return;
    }
    if (!existe) {
        Pintar(CmbRegimen, Rechazado);
        Mensajes::Mostrar(u"El campo Regimen Fiscal debe ser un valor del catálogo"_s,
                          Mensajes::Icono::Exclamacion);
        return;
    }
    Pintar(CmbRegimen, Blanco);
    if (ValidaCampoSucu(txtSerieFactura))
        return;
    // Normalized text is written back into the boxes so the window shows exactly what is saved.
    for (QLineEdit *caja : {txtEmpresaSuc, txtDireccionSuc, txtColoniaSuc, txtCiudadSuc, txtDelegacionSuc,
                            txtEstadoSuc, txtPaisSuc, txtCPSuc})
        caja->setText(ModEstandar::NormalizarTexto(caja->text()));
    // The order of these boxes decides which index of d.series each series takes.
    QLineEdit *const cajasSerie[DatosSucursal::NumSeries] = {
        txtSerieFactura,  txtnotadecredito, txtSerieNCA, txtSerieNDesc,
        txtSerieTraslado, txtCotizaciones,  txtSeriePago};
    DatosSucursal::Sucursal d;
    for (int i = 0; i < DatosSucursal::NumSeries; ++i) {
        // The normalized series is written back to its box as well as to the record.
        cajasSerie[i]->setText(DatosSucursal::NormalizarSerie(cajasSerie[i]->text()));
        d.series[i] = cajasSerie[i]->text();
    }
    // Only the branch number is trimmed; the other fields are saved as they stand.
    d.sucursal = txtSucursalSuc->text().trimmed();
    d.descripcion = txtEmpresaSuc->text();
    d.direccion = txtDireccionSuc->text();
    d.colonia = txtColoniaSuc->text();
    d.ciudad = txtCiudadSuc->text();
    d.delegacion = txtDelegacionSuc->text();
    d.estado = txtEstadoSuc->text();
    d.pais = txtPaisSuc->text();
    d.cp = txtCPSuc->text();
    d.lada = txtAreaSuc->text();
    d.telefono = txtTelefonoSuc->text();
    d.telefono2 = txtTelefono2Suc->text();
    d.fax = txtFaxSuc->text();
    d.iva = TDBNImpuesto->value();
    d.regimen = regimen;
    d.rutaFact = txtRutaFact->text();
    d.rutaNcr = txtRutaNcr->text();
    d.rutaNca = txtRutaNca->text();
    d.rutaNdc = txtRutaNdc->text();
    d.rutaCot = txtRutaCot->text();
    d.rutaPag = txtRutaPagos->text();

    const bool actualizar = m_opcion == u"ACTUALIZAR";
    // Updating passes m_id, the number the row was loaded under, so the row is found even if the
    // number box now holds a different one. Adding passes an empty string. Any result other than
    // Guardada keeps the window open with its data.
    if (DatosSucursal::Guardar(this, d, actualizar ? m_id : QString()) != DatosSucursal::Resultado::Guardada)
        return;
    if (actualizar) {
        // The boxes are cleared before close(), so closeEvent finds no text in them.
        LimpiarCamposSucursal();
        Mensajes::Mostrar(u"Datos Actualizados"_s, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          u" Actualizando Datos de Sucursal"_s);
        close();
        return;
    }
    const auto respuesta =
        Mensajes::Mostrar(u"Datos de Sucursal registrados...¿Desea Agregar otra Sucursal?"_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo);
    // Clearing after either answer means a "No" answer closes without the unsaved-data question,
    // and a "Si" answer starts the next branch from empty boxes.
    LimpiarCamposSucursal();
    if (respuesta != Mensajes::Respuesta::Si)
        close();
}

void frmDatosSucursales::closeEvent(QCloseEvent *evento)
{
    // A window changing a branch closes without asking.
    if (m_opcion != u"ACTUALIZAR") {
        bool conTexto = false;
        // Only these boxes are checked: text in any of them is enough to ask first.
        for (QLineEdit *caja : {txtSucursalSuc, txtEmpresaSuc, txtDireccionSuc, txtColoniaSuc, txtCiudadSuc,
                                txtDelegacionSuc, txtPaisSuc, txtTelefonoSuc, txtTelefono2Suc, txtFaxSuc})
            conTexto = conTexto || !caja->text().trimmed().isEmpty();
        if (conTexto &&
            Mensajes::Mostrar(u"¿Esta seguro de salir sin Guardar Cambios?"_s, Mensajes::Icono::Exclamacion,
                              Mensajes::Botones::SiNo) != Mensajes::Respuesta::Si) {
            // Ignoring the event keeps the window open.
            evento->ignore();
            return;
        }
    }
    QWidget::closeEvent(evento);
}
