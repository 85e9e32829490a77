/*
 * Supplier editor window. The constructor takes the mode and supplier id from the statics opcion
 * and IDProveedor, clears them, lays out the boxes with the EditorTerceros helpers, and then runs
 * Form_Load; for Modificar, that reads the supplier through ReglasProveedores::Leer and fills the
 * boxes. Aceptar checks the entries with DatosRechazados, normalizes the address texts, builds a
 * ReglasProveedores::Proveedor and saves it with ReglasProveedores::Guardar, inserting when the
 * mode is Nuevo. The balance box is read-only and is not part of what is saved.
 */
#include "frmProveedores.h"

#include "EditorTerceros.h"
#include "ReglasProveedores.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ModEstandarTexto.h"
#include "core/common/ErroresBD.h"
#include "core/common/ReglaRFC.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace EditorTerceros;

namespace {

const QString Contexto = u"frmProveedores"_s;

} // namespace

// The statics are cleared right after copying, so a window later opened by name without setting
// them again gets an empty mode; Form_Load rejects that, and the window closes.
frmProveedores::frmProveedores(QWidget *parent) : QWidget(parent), m_opcion(opcion), m_id(IDProveedor)
{
    opcion.clear();
    IDProveedor = 0;

    setObjectName(u"frmProveedores"_s);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(u" "_s);
    setFixedSize(Twips(12120), Twips(5400));
    using M = FiltroTeclas::Mayusculas;
    const FiltroTeclas::Filtro libre = ModEstandar::SoloCaracteresValidos;

    lbltitulos = Controles::Etiqueta(this, "lbltitulos", QString(), RectTwips(120, 60, 11800, 375),
                                     {.letra = Controles::LetraTitulo(this)});
    tdbProveedor = Numero(this, "tdbProveedor", u"Proveedor:"_s, {0, 0}, u"####0"_s, 0);
    tdbProveedor->setMinimo(std::nullopt);
    tdbProveedor->setMaximo(std::nullopt);
    txtNombreProveedor = Caja(this, "txtNombreProveedor", u"Nombre del Proveedor:"_s, {0, 1}, 190, M::Si, libre, 1,
                              u"Ingrese nombre del proveedor"_s);
    txtRFC = Caja(this, "txtRFC", u"RFC:"_s, {0, 2}, 13, M::Si, ModEstandar::SoloCaracteresRFC, 2,
                  u"Ingrese rfc del proveedor"_s);
    txtDireccion = Caja(this, "txtDireccion", u"Dirección:"_s, {0, 3}, 190, M::Si, libre, 5,
                        u"Ingrese la dirección del proveedor"_s);
    // COLONIA and CIUDAD hold 100 characters, PAIS 50, OBSERVACIONES 500.
    txtColonia = Caja(this, "txtColonia", u"Colonia:"_s, {0, 4}, 100, M::Si, libre, 6,
                      u"Ingrese la colonia del proveedor"_s);
    txtCiudad = Caja(this, "txtCiudad", u"Ciudad:"_s, {0, 5}, 100, M::Si, libre, 7, u"Ingrese la ciudad del proveedor"_s);
    txtDelegacion = Caja(this, "txtDelegacion", u"Delegación:"_s, {0, 6}, 100, M::Si, libre, 8,
                         u"Ingrese la delegacion del proveedor"_s);
    txtEstado = Caja(this, "txtEstado", u"Estado:"_s, {0, 7}, 100, M::Si, libre, 9, u"Ingrese el estado del proveedor"_s);
    // Digits only, at most 5 of them, aligned right.
    txtCodigoPostal = Caja(this, "txtCodigoPostal", u"Código Postal:"_s, {0, 8}, 5, M::No, ModEstandar::SoloDigitos, 10);
    txtCodigoPostal->setAlignment(Qt::AlignRight);
    txtPais = Caja(this, "txtPais", u"País:"_s, {0, 9}, 50, M::Si, libre, 11, u"Ingrese el país del proveedor"_s);
    // New suppliers start with MEXICO; CargarProveedor overwrites it with the stored country.
    txtPais->setText(u"MEXICO"_s);
    txtTelefono = Caja(this, "txtTelefono", u"Telefono:"_s, {1, 0}, 10, M::No, {}, 12,
                       u"Ingrese el Telefono del proveedor"_s);
    txtTelefono->setAlignment(Qt::AlignRight);
    txtObservaciones = Caja(this, "txtObservaciones", u"Observaciones:"_s, {1, 1}, 500, M::Si, libre, 13);
    txtCorreoElectronico = Caja(this, "txtCorreoElectronico", u"Correo Electrónico:"_s, {1, 2}, 400, M::No, {}, 14);
    tdbPlazo = Numero(this, "tdbPlazo", u"Plazo:"_s, {1, 3}, u"####0"_s, 15);
    // Placed by hand beside Plazo, which sits at row 3 of the second column: 600 + 3 * 380 + 30 =
    // 1770 twips down.
    Controles::Etiqueta(this, "lblDias", u"(Dias)"_s, RectTwips(10400, 600 + 3 * 380 + 30, 800, 255));
    TDBSaldo = Numero(this, "TDBSaldo", u"Saldo:"_s, {1, 4}, PatronMoneda, 16, u"Ingrese el saldo del proveedor"_s);
    // The purchase registers and payments keep the balance.
    TDBSaldo->setReadOnly(true);
    TDBSaldo->setMinimo(std::nullopt);
    TDBSaldo->setMaximo(std::nullopt);
    TDBLimiteCred = Numero(this, "TDBLimiteCred", u"Llimite de Credito:"_s, {1, 5}, PatronMoneda, 17,
                           u"Ingrese el Limite de Credito del proveedor"_s);
    // All three numbers start at 0, which a new supplier keeps unless they are edited.
    tdbPlazo->setValor(Decimal(0));
    TDBSaldo->setValor(Decimal(0));
    TDBLimiteCred->setValor(Decimal(0));

    fraRFCGenerico = Colocar<QGroupBox>(this, "fraRFCGenerico", u"RFC Genérico"_s, RectTwips(120, 4500, 3600, 700));
    fraRFCGenerico->setToolTip(u"Seleccione un RFC para el proveedor"_s);
    optNacional = Colocar<QRadioButton>(fraRFCGenerico, "optNacional", u"Nacional"_s, RectTwips(120, 300, 1500, 285));
    optNacional->setProperty(ModEstandar::PropiedadTabIndex, 3);
    optExtranjero =
        Colocar<QRadioButton>(fraRFCGenerico, "optExtranjero", u"Extranjero"_s, RectTwips(1800, 300, 1500, 285));
    optExtranjero->setProperty(ModEstandar::PropiedadTabIndex, 4);
    cmdCancelar = Controles::BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(9240, 4700, 1275, 435));
    cmdCancelar->setProperty(ModEstandar::PropiedadTabIndex, 32);
    cmdAceptar = Controles::Boton(this, "cmdAceptar", u"Aceptar"_s, RectTwips(10680, 4700, 1275, 435));
    cmdAceptar->setProperty(ModEstandar::PropiedadTabIndex, 33);

    ReglaRFC::EnlazarGenericos(txtRFC, optNacional, optExtranjero);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmProveedores::cmdAceptar_Click);
    // Salir only closes; nothing is saved.
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);

    // If loading fails, saving is switched off and the close is queued, so it runs once control is
    // back in the event loop rather than inside the constructor.
    if (!Form_Load()) {
        cmdAceptar->setEnabled(false);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

bool frmProveedores::Form_Load()
{
    move(0, 0);
    ModEstandar::DeshabilitarControles(this, 0, 0);
    if (m_opcion == u"Nuevo") {
        lbltitulos->setText(u"Agregando un Proveedor"_s);
        return true;
    }
    if (m_opcion == u"Modificar") {
        lbltitulos->setText(u"Modificando un Proveedor"_s);
        return CargarProveedor();
    }
    // Any mode other than Nuevo or Modificar fails the load.
    return false;
}

bool frmProveedores::CargarProveedor()
{
    std::optional<ReglasProveedores::Proveedor> p;
    Decimal saldo;
    ErrorBD error;
    // A false return is a database failure; a true return with no supplier means it was removed,
    // which is handled next.
    if (!ReglasProveedores::Leer(m_id, &p, &saldo, &error)) {
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".CargarProveedor"_s, ErrorManejado::De(error));
        return false;
    }
    if (!p) {
        Mensajes::Mostrar(u"El proveedor "_s + QString::number(m_id) + u" ya no existe"_s,
                          Mensajes::Icono::Exclamacion);
        return false;
    }
    // The key box is filled from the id the window was opened with, not from the record read.
    tdbProveedor->setValor(Decimal(m_id));
    txtNombreProveedor->setText(p->nombre);
    txtRFC->setText(p->rfc);
    txtDireccion->setText(p->direccion);
    txtColonia->setText(p->colonia);
    txtCiudad->setText(p->ciudad);
    // DELEGACION is fixed-length: the padding is not the user's.
    txtDelegacion->setText(ModEstandar::SinBlancosFinales(p->delegacion));
    txtEstado->setText(p->estado);
    txtCodigoPostal->setText(p->cp);
    txtPais->setText(p->pais);
    txtTelefono->setText(p->telefono);
    TDBSaldo->setValor(saldo);
    // A limit or plazo stored as null leaves the box blank rather than showing 0.
    p->limiteCredito ? TDBLimiteCred->setValor(*p->limiteCredito) : TDBLimiteCred->Limpiar();
    p->plazo ? tdbPlazo->setValor(Decimal(*p->plazo)) : tdbPlazo->Limpiar();
    txtCorreoElectronico->setText(p->correo);
    txtObservaciones->setText(p->observaciones);
    return true;
}

bool frmProveedores::ConfiguraRFC(const QString &cadena)
{
    return ReglaRFC::ConfiguraRFC(txtRFC, cadena);
}

void frmProveedores::cmdAceptar_Click()
{
    // Nothing is normalized or saved when DatosRechazados refuses the entries.
    if (DatosRechazados(txtNombreProveedor, txtRFC,
                        {txtDireccion, txtColonia, txtCiudad, txtEstado, txtCodigoPostal, txtPais},
                        {txtNombreProveedor, txtDireccion, txtColonia, txtCiudad, txtDelegacion, txtEstado,
                         txtCodigoPostal, txtPais, txtObservaciones}))
        return;
    // The normalized text is written back into the boxes, so what is saved is what the user sees;
    // delegación, telephone, email and observations are left as typed.
    for (QLineEdit *caja :
         {txtNombreProveedor, txtDireccion, txtColonia, txtCiudad, txtEstado, txtCodigoPostal, txtPais})
        caja->setText(ModEstandar::NormalizarTexto(caja->text()));

    ReglasProveedores::Proveedor p;
    p.nombre = txtNombreProveedor->text();
    p.direccion = txtDireccion->text();
    p.colonia = txtColonia->text();
    p.ciudad = txtCiudad->text();
    p.delegacion = txtDelegacion->text();
    p.cp = txtCodigoPostal->text();
    p.estado = txtEstado->text();
    p.pais = txtPais->text();
    p.rfc = txtRFC->text();
    p.telefono = txtTelefono->text();
    // A blank numeric box is stored as 0.
    p.limiteCredito = TDBLimiteCred->Valor();
    p.plazo = qint32(tdbPlazo->Valor().Entero().value_or(0));
    p.correo = txtCorreoElectronico->text();
    p.observaciones = txtObservaciones->text();

    const bool nuevo = m_opcion == u"Nuevo";
    ErrorBD error;
    // No id means insert; Modificar passes the id the window was loaded with.
    switch (ReglasProveedores::Guardar(nuevo ? std::nullopt : std::optional<qint32>(m_id), p, nullptr, &error)) {
    // Only success closes the window; on NoExiste or Fallo it stays open and keeps the entries.
    case ReglasProveedores::Resultado::Hecho:
        // The change message names the supplier by its normalized name.
        Mensajes::Mostrar(nuevo ? u"Proveedor Insertado Exitosamente"_s
                                : u"Proveedor: "_s + p.nombre + u" Modificado Exitosamente"_s);
        close();
        break;
    case ReglasProveedores::Resultado::NoExiste:
        Mensajes::Mostrar(u"El proveedor "_s + QString::number(m_id) + u" ya no existe"_s,
                          Mensajes::Icono::Exclamacion);
        break;
    case ReglasProveedores::Resultado::Fallo:
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".cmdAceptar_Click"_s, ErrorManejado::De(error));
        break;
    }
}
