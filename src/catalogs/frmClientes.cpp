/*
 * Builds the customer window, fills its payment-form and regime lists, and adds, changes or
 * removes one customer through ReglasClientes. The constructor copies the browser's static Accion,
 * TPrecio and Fila into members and clears the statics. It then lays out the boxes and runs
 * Form_Load and MostrarFila; if the load fails, Aceptar is disabled and the window closes. On
 * accept, cmdAceptar_Click dispatches on the copied action. Guardar checks and normalizes the
 * boxes, turns the regime into its catalog key and saves. EliminarCliente checks for pending
 * balances, asks, then deletes. Both use m_id, taken from the row's CLIENTE field.
 */
#include "frmClientes.h"

#include "EditorTerceros.h"
#include "ReglasClientes.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/MarcasCaja.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ModEstandarTexto.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/base/ValidarAlSalir.h"
#include "core/common/ErroresBD.h"
#include "core/common/ReglaRFC.h"
#include "core/db/EsquemaInicial.h"
#include "core/db/Importes.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace EditorTerceros;
using namespace ReglasClientes;

namespace {

// Each database error report gets this as its place name, with the method name appended, for
// example "frmClientes.Form_Load".
const QString Contexto = u"frmClientes"_s;
// The regime catalog's number among the SAT catalogs.
constexpr int CatalogoRegimen = 10;

// The boxes of the columns the workbook import fills take those columns'
// widths, so what it stored is shown and saved whole.
int Largo(const QString &columna)
{
    return EsquemaInicial::LargoDeclarado(u"CLIENTES"_s, columna);
}

// Puts a label and a combo in the grid cell that lugar names. The tab position is stored as a
// property, which the disabling ranges of Form_Load count by.
QComboBox *Combo(QWidget *padre, QAnyStringView nombre, const QString &etiqueta, Lugar lugar, bool editable,
                 int tabIndex)
{
    Controles::Etiqueta(padre, QString(u"lbl"_s + nombre.toString()), etiqueta, LugarEtiqueta(lugar));
    auto *combo = new QComboBox(padre);
    combo->setObjectName(nombre);
    combo->setGeometry(LugarCaja(lugar));
    if (editable)
        Controles::Editable(combo);
    combo->setProperty(ModEstandar::PropiedadTabIndex, tabIndex);
    return combo;
}

} // namespace

frmClientes::frmClientes(QWidget *parent)
    : QWidget(parent), m_accion(Accion), m_precio(TPrecio), m_fila(Fila)
{
    // What the browser handed over belongs to this opening only.
    Accion = 0;
    TPrecio = 0;
    Fila = QSqlRecord();

    setObjectName(u"frmClientes"_s);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(u" "_s);
    setFixedSize(Twips(12120), Twips(5400));
    using M = FiltroTeclas::Mayusculas;
    const FiltroTeclas::Filtro libre = ModEstandar::SoloCaracteresValidos;

    lbltitulos = Controles::Etiqueta(this, "lbltitulos", QString(), RectTwips(120, 60, 11800, 375),
                                     {.letra = Controles::LetraTitulo(this)});
    // The customer number has tab index 0. Its minimum and maximum are lifted so that any stored
    // number can be shown.
    tdbCliente = Numero(this, "tdbCliente", u"Cliente:"_s, {0, 0}, u"####0"_s, 0);
    tdbCliente->setMinimo(std::nullopt);
    tdbCliente->setMaximo(std::nullopt);
    txtNombreCliente = Caja(this, "txtNombreCliente", u"Nombre/Razón Social:"_s, {0, 1},
                            Largo(u"CONTRIBUYENTE"_s), M::Si, libre, 1);
    // The RFC box is narrowed to 1800 twips so the format hint placed at 4400 twips sits beside
    // it. Its filter is the RFC one, not the free-text one the other boxes use.
    txtRFC = Caja(this, "txtRFC", u"RFC:"_s, {0, 2}, 13, M::Si, ModEstandar::SoloCaracteresRFC, 2);
    txtRFC->setGeometry(LugarCaja({0, 2}, 1800));
    Controles::Etiqueta(this, "lblFormatoRFC", u"(?\?\?*######?\?\?)"_s, RectTwips(4400, 600 + 2 * 380 + 30, 1600, 255));
    txtDireccion =
        Caja(this, "txtDireccion", u"Dirección:"_s, {0, 3}, Largo(u"DIRECCION"_s), M::Si, libre, 3);
    txtColonia = Caja(this, "txtColonia", u"Colonia:"_s, {0, 4}, Largo(u"COLONIA"_s), M::Si, libre, 4);
    txtCiudad = Caja(this, "txtCiudad", u"Ciudad:"_s, {0, 5}, Largo(u"CIUDAD"_s), M::Si, libre, 5);
    txtDelegacion =
        Caja(this, "txtDelegacion", u"Delegación:"_s, {0, 6}, Largo(u"DELEGACION"_s), M::Si, libre, 6);
    txtEstado = Caja(this, "txtEstado", u"Estado:"_s, {0, 7}, Largo(u"ESTADO"_s), M::Si, libre, 7);
    // The postal code takes digits only, with no upper-casing, and is right-aligned like the phone
    // number.
    txtCodigoPostal = Caja(this, "txtCodigoPostal", u"Código Postal:"_s, {0, 8}, Largo(u"CP"_s), M::No,
                           ModEstandar::SoloDigitos, 8);
    txtCodigoPostal->setAlignment(Qt::AlignRight);
    txtPais = Caja(this, "txtPais", u"País:"_s, {0, 9}, Largo(u"PAIS"_s), M::Si, libre, 9);
    txtPais->setText(u"MEXICO"_s);
    txtCorreoElectronico = Caja(this, "txtCorreoElectronico", u"Correo Electrónico:"_s, {1, 0},
                                Largo(u"CORREO"_s), M::No, {}, 10);
    // OBSERVACIONES holds 500 characters.
    txtObservaciones = Caja(this, "txtObservaciones", u"Observaciones:"_s, {1, 1}, 500, M::Si, libre, 11);
    tdbPlazo = Numero(this, "tdbPlazo", u"Plazo:"_s, {1, 2}, u"####0"_s, 12);
    Controles::Etiqueta(this, "lblDias", u"(Dias)"_s, RectTwips(10400, 600 + 2 * 380 + 30, 800, 255));
    txtTelefono = Caja(this, "txtTelefono", u"Telefono:"_s, {1, 3}, 10, M::No, {}, 13);
    txtTelefono->setAlignment(Qt::AlignRight);
    txtMetodoPago = Combo(this, "txtMetodoPago", u"Forma de Pago:"_s, {1, 4}, true, 14);
    txtMetodoPago->lineEdit()->setMaxLength(100);
    // The filter gets the combo's current text through SoloLetras, so each key can be judged
    // against what is already typed.
    FiltroTeclas::Instalar(txtMetodoPago, [this](qint16 codigo) { return SoloLetras(codigo); }, M::Si);
    txtRegimenFiscalReceptor = Combo(this, "txtRegimenFiscalReceptor", u"Régimen Fiscal Receptor:"_s, {1, 5}, true, 15);
    txtNumCtaPag =
        Caja(this, "txtNumCtaPag", u"Num. de Cuenta:"_s, {1, 6}, Largo(u"NUMCTAPAG"_s), M::No, {}, 16);
    // Only the six levels the sales windows know can be chosen.
    txtPrecios = Combo(this, "txtPrecios", u"Tipo Precios"_s, {1, 7}, false, 17);
    // Levels 1 to 6 become entries 0 to 5. MostrarFila relies on that offset, and NivelPrecio maps
    // the text back to the level.
    for (int nivel = 1; nivel <= 6; ++nivel)
        txtPrecios->addItem(TextoPrecio(nivel));
    txtPrecios->setProperty(ModEstandar::PropiedadTag, u"Tipo Precio"_s);
    TDBLimiteCred = Numero(this, "TDBLimiteCred", u"Llimite de Credito:"_s, {1, 8}, PatronMoneda, 18);

    fraRFCGenerico = Colocar<QGroupBox>(this, "fraRFCGenerico", u"RFC Genérico"_s, RectTwips(120, 4500, 3600, 700));
    optNacional = Colocar<QRadioButton>(fraRFCGenerico, "optNacional", u"Nacional"_s, RectTwips(120, 300, 1500, 285));
    optExtranjero =
        Colocar<QRadioButton>(fraRFCGenerico, "optExtranjero", u"Extranjero"_s, RectTwips(1800, 300, 1500, 285));
    cmdCancelar = Controles::BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(9240, 4700, 1275, 435));
    cmdAceptar = Controles::Boton(this, "cmdAceptar", u"Aceptar"_s, RectTwips(10680, 4700, 1275, 435));
    // After the data boxes, out of the range the delete mode disables.
    int tab = 19;
    for (QWidget *control : QList<QWidget *>{optNacional, optExtranjero, cmdCancelar, cmdAceptar})
        control->setProperty(ModEstandar::PropiedadTabIndex, tab++);

    // Ties the RFC box to the national and foreign generic options.
    ReglaRFC::EnlazarGenericos(txtRFC, optNacional, optExtranjero);
    // The accept asks itself, so going to it does not ask twice.
    ValidarAlSalir::Instalar(txtNumCtaPag, [this] { return NumCtaPagCorta(); }, {cmdCancelar, cmdAceptar});
    connect(cmdAceptar, &QPushButton::clicked, this, &frmClientes::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);

    // The close is queued so that it runs after the constructor has returned and the caller has
    // the window.
    if (!Form_Load()) {
        cmdAceptar->setEnabled(false);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    MostrarFila();
}

bool frmClientes::Form_Load()
{
    move(0, 0);
    ErrorBD error;
    // The check short-circuits, so a failed payment list skips the regime list. Only the payment
    // failure is reported here. LlenarComboRegimenFiscal reports through its own ErrorBD, so error
    // stays empty in that case and no second message appears.
    if (!Mod_Consulta_Catalogos_33::LlenarComboFormaPago(txtMetodoPago, &error) || !LlenarComboRegimenFiscal()) {
        if (error.hay())
            ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".Form_Load"_s, ErrorManejado::De(error));
        return false;
    }
    // Nothing is chosen at first; MostrarFila writes the stored text for an existing customer.
    txtMetodoPago->setCurrentIndex(-1);
    txtMetodoPago->setEditText(QString());
    switch (m_accion) {
    case Agregar:
        lbltitulos->setText(u"Agregando un cliente"_s);
        ModEstandar::DeshabilitarControles(this, 0, 0);
        return true;
    case Modificar:
        lbltitulos->setText(u"Modificando un cliente"_s);
        ModEstandar::DeshabilitarControles(this, 0, 0);
        // A change or removal without a row fails the load, so the window closes instead of
        // editing nothing.
        return !m_fila.isEmpty();
    case Eliminar:
        lbltitulos->setText(u"Eliminando un cliente"_s);
        // The range 0 to 17 covers the data boxes' tab indices, leaving the options and buttons
        // usable.
        ModEstandar::DeshabilitarControles(this, 0, 17);
        return !m_fila.isEmpty();
    // An unknown action also fails the load and closes the window.
    default:
        return false;
    }
}

bool frmClientes::LlenarComboRegimenFiscal()
{
    ErrorBD error;
    if (!Mod_Consulta_Catalogos_33::LlenarComboRegimenFiscal(txtRegimenFiscalReceptor, &error)) {
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".LlenarComboRegimenFiscal"_s, ErrorManejado::De(error));
        return false;
    }
    // The regime starts unselected; MostrarFila selects the stored one.
    txtRegimenFiscalReceptor->setCurrentIndex(-1);
    txtRegimenFiscalReceptor->setEditText(QString());
    return true;
}

void frmClientes::MostrarFila()
{
    // An added customer starts at the first price level.
    txtPrecios->setCurrentIndex(0);
    // Adding has no row, so every box keeps its blank or default value.
    if (m_fila.isEmpty())
        return;
    const auto texto = [this](const QString &campo) { return m_fila.value(campo).toString(); };
    // A null column clears the box rather than showing zero. The scale is 0 for the days of the
    // term and 2 for the money limit.
    const auto numero = [this](CajaNumero *caja, const QString &campo, int escala) {
        const QVariant valor = m_fila.value(campo);
        if (valor.isNull())
            caja->Limpiar();
        else
            caja->setValorGuardado(ModEstandar::LeerImporte(valor, escala));
    };
    // m_id is the key that Guardar and EliminarCliente pass on.
    m_id = m_fila.value(u"CLIENTE"_s).toInt();
    tdbCliente->setValor(Decimal(m_id));
    txtRFC->setText(texto(u"RFC"_s));
    txtNombreCliente->setText(texto(u"CONTRIBUYENTE"_s));
    txtDireccion->setText(texto(u"DIRECCION"_s));
    txtColonia->setText(texto(u"COLONIA"_s));
    txtCiudad->setText(texto(u"CIUDAD"_s));
    txtEstado->setText(texto(u"ESTADO"_s));
    txtDelegacion->setText(texto(u"DELEGACION"_s));
    txtCodigoPostal->setText(texto(u"CP"_s));
    txtPais->setText(texto(u"PAIS"_s));
    numero(tdbPlazo, u"PLAZO"_s, 0);
    txtCorreoElectronico->setText(texto(u"CORREO"_s));
    txtMetodoPago->setEditText(texto(u"METODOPAGO"_s));
    txtNumCtaPag->setText(texto(u"NUMCTAPAG"_s));
    numero(TDBLimiteCred, u"LIMITEDECREDITO"_s, 2);
    txtObservaciones->setText(texto(u"OBSERVACIONES"_s));
    txtTelefono->setText(texto(u"TELEFONO"_s));
    // The combo is searched by the stored key, using the "-" separator and -1 that
    // ObtenerClaveCombo later reads it back with. A value it cannot match leaves the combo as
    // Form_Load set it.
    Mod_Helper_Pagos20::SeleccionarClaveCombo(txtRegimenFiscalReceptor, texto(u"REGIMENFISCALRECEPTOR"_s), u"-"_s, -1);
    // For example, TPrecio 3 selects index 2, the third level. Values such as 0 or 7 keep the
    // index 0 set above.
    if (m_precio >= 1 && m_precio <= 6)
        txtPrecios->setCurrentIndex(m_precio - 1);
}

bool frmClientes::ConfiguraRFC(const QString &cadena)
{
    return ReglaRFC::ConfiguraRFC(txtRFC, cadena);
}

qint16 frmClientes::SoloLetras(qint16 KeyAscii) const
{
    return ReglasClientes::SoloLetras(KeyAscii, txtMetodoPago->currentText());
}

bool frmClientes::NumCtaPagCorta()
{
    // Returns true when the account is too short, that is 1 to 3 characters after trimming. For
    // example, " 12 " has length 2, so the user is warned, the box is painted as rejected and gets
    // the focus. An empty box or 4 or more characters passes, and the box is painted white again.
    const qsizetype largo = txtNumCtaPag->text().trimmed().size();
    if (largo < 1 || largo > 3) {
        MarcasCaja::Pintar(txtNumCtaPag, MarcasCaja::Blanco);
        return false;
    }
    Mensajes::Mostrar(u"La longitud minima para esta campo es de 4 digitos"_s, Mensajes::Icono::Informacion,
                      Mensajes::Botones::Aceptar, u"ZORVATFAC"_s);
    MarcasCaja::Pintar(txtNumCtaPag, MarcasCaja::Rechazado);
    txtNumCtaPag->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmClientes::cmdAceptar_Click()
{
    // Only actions 1 to 3 do anything; any other value ignores the click.
    if (m_accion == Eliminar)
        EliminarCliente();
    else if (m_accion == Agregar || m_accion == Modificar)
        Guardar();
}

void frmClientes::Guardar()
{
    // Stops when DatosRechazados rejects the name, the RFC or the address boxes passed to it.
    if (DatosRechazados(txtNombreCliente, txtRFC,
                        {txtDireccion, txtColonia, txtCiudad, txtEstado, txtCodigoPostal, txtPais},
                        {txtNombreCliente, txtDireccion, txtColonia, txtCiudad, txtDelegacion, txtEstado,
                         txtCodigoPostal, txtPais, txtObservaciones}))
        return;
    // The account is checked again because moving focus to Aceptar is exempt from the leave check.
    if (NumCtaPagCorta())
        return;

    // The name uses the ñ-keeping normalization and the other boxes use the plain one. The results
    // are written back, so the boxes show what is saved.
    txtNombreCliente->setText(ModEstandar::NormalizarTextoConEnie(txtNombreCliente->text()));
    for (QLineEdit *caja :
         {txtDireccion, txtColonia, txtCiudad, txtEstado, txtCodigoPostal, txtPais, txtObservaciones})
        caja->setText(ModEstandar::NormalizarTexto(caja->text()));
    if (txtPrecios->currentText().isEmpty()) {
        ModEstandar::MarcarCampo(txtPrecios, true);
        Mensajes::Mostrar(u"El campo "_s + txtPrecios->property(ModEstandar::PropiedadTag).toString() +
                              u" es requerido"_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, u"Kantelo "_s);
        txtPrecios->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A blank payment form is saved as "NO IDENTIFICADO" and normalized like any typed text.
    if (txtMetodoPago->currentText().trimmed().isEmpty())
        txtMetodoPago->setEditText(u"NO IDENTIFICADO"_s);
    txtMetodoPago->setEditText(ModEstandar::NormalizarTexto(txtMetodoPago->currentText()));
    txtNumCtaPag->setText(ModEstandar::NormalizarTexto(txtNumCtaPag->text()));

    // An empty regime is marked and refused. Unlike the price level, it does not take the focus.
    if (txtRegimenFiscalReceptor->currentText().isEmpty()) {
        ModEstandar::MarcarCampo(txtRegimenFiscalReceptor, true);
        Mensajes::Mostrar(u"El Regimen Fiscal Receptor es Requerido"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, u"Validando Cliente"_s);
        return;
    }
    ModEstandar::MarcarCampo(txtRegimenFiscalReceptor, false);
    // A regime typed as its description is stored as its key.
    ErrorBD error;
    const QString regimen = Mod_Helper_Pagos20::TraerClaveCatalogo(
        Mod_Helper_Pagos20::ObtenerClaveCombo(txtRegimenFiscalReceptor, u"-"_s, -1), CatalogoRegimen, &error);
    // A database failure is reported on its own. Only a lookup that succeeds but returns no key
    // counts as not being in the catalog.
    if (error.hay()) {
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".cmdAceptar_Click"_s, ErrorManejado::De(error));
        return;
    }
    if (regimen.isEmpty()) {
        ModEstandar::MarcarCampo(txtRegimenFiscalReceptor, true);
        Mensajes::Mostrar(u"El Regimen Fiscal Receptor no contiene un valor del catálogo"_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, u"Validando Cliente"_s);
        return;
    }
    ModEstandar::MarcarCampo(txtRegimenFiscalReceptor, false);

    Cliente c;
    c.contribuyente = txtNombreCliente->text();
    c.rfc = txtRFC->text();
    c.direccion = txtDireccion->text();
    c.colonia = txtColonia->text();
    c.ciudad = txtCiudad->text();
    c.delegacion = txtDelegacion->text();
    c.cp = txtCodigoPostal->text();
    c.estado = txtEstado->text();
    c.pais = txtPais->text();
    // The term is rounded to whole days. When Entero gives no value, 0 is saved.
    c.plazo = qint32(tdbPlazo->Valor().Redondear(0).Entero().value_or(0));
    c.correo = txtCorreoElectronico->text();
    c.metodoPago = txtMetodoPago->currentText();
    c.numCtaPag = txtNumCtaPag->text();
    c.tipoPrecio = NivelPrecio(txtPrecios->currentText());
    c.limiteCredito = TDBLimiteCred->Valor();
    c.observaciones = txtObservaciones->text();
    c.telefono = txtTelefono->text();
    c.regimen = regimen;

    // Only Hecho closes the window. After NoExiste or a failure the entries stay in place for
    // another try.
    switch (ReglasClientes::Guardar(m_accion, m_id, c, nullptr, &error)) {
    case Resultado::Hecho:
        Mensajes::Mostrar(m_accion == Agregar ? u"Cliente Insertado Exitosamente"_s
                                              : u"Cliente: "_s + c.contribuyente + u" Modificado Exitosamente"_s);
        close();
        break;
    case Resultado::NoExiste:
        Mensajes::Mostrar(u"El cliente "_s + QString::number(m_id) + u" ya no existe"_s, Mensajes::Icono::Exclamacion);
        break;
    case Resultado::ConSaldo:
    case Resultado::Fallo:
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".cmdAceptar_Click"_s, ErrorManejado::De(error));
        break;
    }
}

void frmClientes::EliminarCliente()
{
    // The same text is used for the check before asking and for a ConSaldo answer from Borrar.
    const QString conSaldo = u"No es posible eliminar el cliente, tiene saldos pendiente"_s;
    bool pendiente = false;
    ErrorBD error;
    // The balance is checked before the question, so the user is never asked to confirm a deletion
    // that would be refused.
    if (!SaldoPendiente(m_id, &pendiente, &error)) {
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".cmdAceptar_Click"_s, ErrorManejado::De(error));
        return;
    }
    if (pendiente) {
        Mensajes::Mostrar(conSaldo, Mensajes::Icono::Critico);
        return;
    }
    // Any answer but Yes closes the window without deleting.
    if (Mensajes::Mostrar(u"¿Desea Eliminar al Cliente: "_s + txtNombreCliente->text() +
                              u" ? Presione Si para Eliminar ó No para Cancelar.."_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo) != Mensajes::Respuesta::Si) {
        close();
        return;
    }
    // Borrar checks again and can still answer ConSaldo. NoExiste closes the window, since nothing
    // is left to delete. A failure leaves it open.
    switch (Borrar(m_id, &error)) {
    case Resultado::Hecho:
        Mensajes::Mostrar(u"Cliente Eliminado Exitosamente"_s);
        close();
        break;
    case Resultado::ConSaldo:
        Mensajes::Mostrar(conSaldo, Mensajes::Icono::Critico);
        break;
    case Resultado::NoExiste:
        Mensajes::Mostrar(u"El cliente "_s + QString::number(m_id) + u" ya no existe"_s, Mensajes::Icono::Exclamacion);
        close();
        break;
    case Resultado::Fallo:
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".cmdAceptar_Click"_s, ErrorManejado::De(error));
        break;
    }
}
