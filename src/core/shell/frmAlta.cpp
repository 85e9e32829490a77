#include "frmAlta.h"

#include "ModValidaAltaAtebInicio.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/Mod_RegExp.h"
#include "core/base/ValidarAlSalir.h"
#include "core/base/ZorvatRFC.h"
#include "core/db/Conexion.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/db/Dialecto.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

enum class Filtro { Ninguno, Mayusculas, TextoLibre, Digitos, CorreoEnLinea };

// One box of the window, in tab order. Positions are twips inside its
// frame: the label at etiquetaX, the box from cajaX, both on the row.
struct DefCaja {
    QLineEdit *frmAlta::*miembro;
    const char *nombre;
    QString etiqueta;
    QString ayuda;
    int largo; // 0: unlimited
    Filtro filtro;
    bool enConexion; // Frame1, else Frame2
    int fila;
    int etiquetaX;
    int etiquetaAncho;
    int cajaX;
    int cajaAncho;
};

const QList<DefCaja> &Cajas()
{
    static const QList<DefCaja> cajas = {
        {&frmAlta::txtServerName, "txtServerName", u"&Servidor:"_s, u"Nombre del servidor de base de datos"_s,
         0, Filtro::Mayusculas, true, 0, 120, 900, 1050, 1800},
        {&frmAlta::txtDatabase, "txtDatabase", u"&Base de Datos:"_s, u"Nombre de la base de datos"_s, 0,
         Filtro::Mayusculas, true, 0, 2950, 1300, 4250, 1405},
        {&frmAlta::txtUserName, "txtUserName", u"&Usuario:"_s, u"Usuario del servidor de base de datos"_s, 0,
         Filtro::Ninguno, true, 1, 120, 900, 1050, 1800},
        {&frmAlta::txtPassword, "txtPassword", u"&Pasaporte:"_s,
         u"Clave de acceso del usuario de la base de datos"_s, 0, Filtro::Ninguno, true, 1, 2950, 1300, 4250,
         1405},
        {&frmAlta::txtRFC, "txtRFC", u"RFC:"_s, u"Ingrese el RFC"_s, 13, Filtro::Mayusculas, false, 0, 120,
         1200, 1350, 1800},
        {&frmAlta::txtanombrede, "txtanombrede", u"Razón Social:"_s,
         u"Ingrese la Razon Social como aparece en sus Sellos Digitales"_s, 0, Filtro::Mayusculas, false, 1,
         120, 1200, 1350, 4305},
        {&frmAlta::txtDireccion, "txtDireccion", u"Dirección:"_s,
         u"Calle / Direccion Fiscal como aparec en su Cedula"_s, 190, Filtro::TextoLibre, false, 2, 120, 1200,
         1350, 4305},
        {&frmAlta::txtNumExterior, "txtNumExterior", u"Num Ext:"_s,
         u"Num Exterior Fiscal como aparec en su Cedula"_s, 0, Filtro::TextoLibre, false, 3, 120, 1200, 1350,
         1500},
        {&frmAlta::txtNumInterior, "txtNumInterior", u"Num Int:"_s,
         u"Num Interior Fiscal como aparec en su Cedula"_s, 0, Filtro::TextoLibre, false, 3, 3000, 870, 3900,
         1755},
        {&frmAlta::txtColonia, "txtColonia", u"Colonia:"_s, u"Colonia Fiscal como aparec en su Cedula"_s, 190,
         Filtro::TextoLibre, false, 4, 120, 1200, 1350, 4305},
        {&frmAlta::txtCiudad, "txtCiudad", u"Ciudad:"_s, u"Ciudad Fiscal como aparec en su Cedula"_s, 190,
         Filtro::TextoLibre, false, 5, 120, 1200, 1350, 4305},
        {&frmAlta::txtDelegacion, "txtDelegacion", u"Delegación:"_s,
         u"Delegacion/Municipio Fiscal como aparec en su Cedula"_s, 100, Filtro::TextoLibre, false, 6, 120,
         1200, 1350, 4305},
        {&frmAlta::txtEstado, "txtEstado", u"Estado:"_s, u"Estado Fiscal como aparec en su Cedula"_s, 100,
         Filtro::TextoLibre, false, 7, 120, 1200, 1350, 4305},
        {&frmAlta::txtPais, "txtPais", u"País:"_s, u"Pais"_s, 150, Filtro::TextoLibre, false, 8, 120, 1200,
         1350, 1500},
        {&frmAlta::txtCodigoPostal, "txtCodigoPostal", u"Código Postal:"_s,
         u"Codigo Postal Fiscal como aparec en su Cedula"_s, 5, Filtro::Digitos, false, 8, 2980, 1450, 4500,
         1155},
        {&frmAlta::txtEmail, "txtEmail", u"Correo:"_s, u"Ingrese un Correo Valido Personal"_s, 100,
         Filtro::CorreoEnLinea, false, 9, 120, 1200, 1350, 4305},
    };
    return cajas;
}

int FilaTwips(bool enConexion, int fila)
{
    return enConexion ? 300 + 480 * fila : 330 + 430 * fila;
}

qint16 EnMinusculas(qint16 codigo)
{
    const qint16 minuscula = FiltroTeclas::CodigoAnsi(FiltroTeclas::CaracterAnsi(codigo).toLower());
    return minuscula > 0 ? minuscula : codigo;
}

void InstalarFiltro(QLineEdit *caja, Filtro filtro, frmAlta::Variante variante)
{
    switch (filtro) {
    case Filtro::Ninguno:
        break;
    case Filtro::Mayusculas:
        FiltroTeclas::InstalarMayusculas(caja);
        break;
    case Filtro::TextoLibre:
        FiltroTeclas::Instalar(caja, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);
        break;
    case Filtro::Digitos:
        FiltroTeclas::Instalar(caja, ModEstandar::SoloDigitos);
        break;
    case Filtro::CorreoEnLinea:
        if (variante == frmAlta::Variante::EnLinea)
            FiltroTeclas::Instalar(caja, EnMinusculas);
        break;
    }
}

} // namespace

frmAlta::frmAlta(Variante variante, QWidget *parent) : QDialog(parent), m_variante(variante)
{
    setWindowTitle(variante == Variante::EnLinea ? u" Registro Datos de Alta de Usuario"_s
                                                 : u" Registro Datos de Alta de Usuario."_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(6090), Twips(8130));
    setModal(true);
    CrearControles();
    Cargar();
}

void frmAlta::CrearControles()
{
    auto *banner = Etiqueta(this, u"imgBanner"_s, u"Kantelo"_s, RectTwips(0, 0, 6090, 1140),
                            {.alineacion = Qt::AlignCenter});
    banner->setStyleSheet(u"background-color: #1e3c78; color: white; font-size: 22pt; font-weight: bold;"_s);
    Frame1 =
        Colocar<QGroupBox>(this, u"Frame1"_s, u"Conexion a Base Datos"_s, RectTwips(120, 1200, 5775, 1335));
    Frame2 =
        Colocar<QGroupBox>(this, u"Frame2"_s, u"Datos Registro de Alta"_s, RectTwips(120, 2640, 5775, 5055));

    QWidget *anterior = nullptr;
    for (const DefCaja &def : Cajas()) {
        QWidget *marco = def.enConexion ? Frame1 : Frame2;
        const int y = FilaTwips(def.enConexion, def.fila);
        auto *caja =
            Caja(marco, def.nombre, RectTwips(def.cajaX, y - 30, def.cajaAncho, 300), def.ayuda, def.largo);
        InstalarFiltro(caja, def.filtro, m_variante);
        this->*def.miembro = caja;

        Etiqueta(marco, QString(u"lbl"_s + caja->objectName().mid(3)), def.etiqueta,
                 RectTwips(def.etiquetaX, y, def.etiquetaAncho, 240))
            ->setBuddy(caja);
        if (anterior)
            setTabOrder(anterior, caja);
        anterior = caja;
    }
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPais->setText(u"MEXICO"_s);
    // The RFC box cannot be left for another taxpayer box while its text is
    // not RFC-shaped (an empty one is not). The connection boxes stay
    // reachable: the window opens in the RFC box, and a workstation that
    // names a shared server fills those first.
    ValidarAlSalir::Instalar(txtRFC, [this] { return AvisarSiRFCInvalido(); },
                             {txtServerName, txtDatabase, txtUserName, txtPassword});

    lblAceptar = Accion(this, u"lblAceptar"_s, u"Aceptar"_s, RectTwips(1920, 7800, 1095, 270));
    lblCancelar = Accion(this, u"lblCancelar"_s, u"Cancelar"_s, RectTwips(3240, 7800, 1095, 270));

    // Below the window's edge, and out of the tab order, so Tab only walks
    // the boxes.
    cmdOK = BotonOculto(this, u"cmdOK"_s, u"&Aceptar"_s, RectTwips(1920, 8640, 1140, 348),
                        u"Aceptar los datos"_s, Enter::PorOmision);
    cmdCancel = BotonOculto(this, u"cmdCancel"_s, u"&Cancelar"_s, RectTwips(3240, 8640, 1140, 348),
                            u"Salir"_s, Enter::Nunca);
    for (QPushButton *boton : {cmdOK, cmdCancel})
        boton->setFocusPolicy(Qt::NoFocus);

    connect(cmdOK, &QPushButton::clicked, this, &frmAlta::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAlta::reject);
    connect(lblAceptar, &EtiquetaBoton::clicked, this, &frmAlta::lblAceptar_Click);
    connect(lblCancelar, &EtiquetaBoton::clicked, this, &frmAlta::reject);
}

void frmAlta::Cargar()
{
    // A workstation that already names its server creates the database
    // there, with the login it connects with; a new one gets the
    // administrator's login for a server it may name.
    const QString servidor = ModValidaAltaAteb::LeerRegistro(ModValidaAltaAteb::Clave::Server);
    if (!servidor.isEmpty()) {
        txtServerName->setText(servidor);
        txtUserName->setText(ModValidaAltaAteb::LeerRegistro(ModValidaAltaAteb::Clave::UserName));
        txtPassword->setText(ModValidaAltaAteb::LeerRegistro(ModValidaAltaAteb::Clave::Password));
    } else {
        txtUserName->setText(ModEstandar::UsuarioAdministradorBD());
        txtPassword->setText(ModEstandar::PasswordAdministradorBD());
    }
    txtDatabase->setText(m_variante == Variante::EnLinea ? u"VELDRANO"_s : u"SANDREVOF"_s);
    // Its outcome shows in the window itself: a server that does not answer
    // retitles the connection frame and empties the connection boxes.
    Zorvat::CrearBaseDeDatos(this);
}

void frmAlta::showEvent(QShowEvent *evento)
{
    if (const QScreen *pantalla = QApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    QDialog::showEvent(evento);
    // On showing only, not on every activation: a message box that closes
    // activates the window again, and the focus must stay in the box that
    // the message pointed at.
    txtRFC->setFocus(Qt::ActiveWindowFocusReason);
}

// A malformed RFC is marked and reported; true when it was.
bool frmAlta::AvisarSiRFCInvalido()
{
    if (!Zorvat::RFCInvalido(txtRFC->text()))
        return false;
    ModEstandar::MarcarCampo(txtRFC, true);
    Mensajes::Mostrar(u"Configuracíon del RFC no valida"_s, Mensajes::Icono::Exclamacion,
                      Mensajes::Botones::Aceptar, u"Kantelo (validando RFC)"_s);
    return true;
}

// Enter: the search of the taxpayer in other products' databases is not
// part of this program; what remains of it is the check of the RFC.
void frmAlta::cmdOK_Click()
{
    if (AvisarSiRFCInvalido())
        txtRFC->setFocus(Qt::OtherFocusReason);
}

bool frmAlta::ValidaDatosCliente(QLineEdit *caja)
{
    return ModEstandar::ValidarCampoRequerido(caja);
}

bool frmAlta::ValidaMailCliente(QLineEdit *caja)
{
    const QString campo = caja->objectName().mid(3);
    if (caja->text().trimmed().isEmpty()) {
        ModEstandar::MarcarCampo(caja, true);
        Mensajes::Mostrar(u"El campo "_s + campo + u" es requerido"_s, Mensajes::Icono::Exclamacion);
        caja->setFocus(Qt::OtherFocusReason);
        return true;
    }
    ModEstandar::MarcarCampo(caja, false);
    if (!Mod_RegExp::CumplePatron(Mod_RegExp::PatronCorreo, caja->text())) {
        Mensajes::Mostrar(u"El campo "_s + campo + u" esta mal escrito o es incorrecto"_s,
                          Mensajes::Icono::Exclamacion);
        return true;
    }
    return false;
}

// The checks in the order the user reads the boxes; the first that fails
// has said why and ends the acceptance. A malformed RFC says nothing here:
// its box says it when the user leaves it.
bool frmAlta::ValidarCaptura()
{
    if (ValidaDatosCliente(txtRFC) || Zorvat::RFCInvalido(txtRFC->text()))
        return false;
    for (QLineEdit *caja : {txtanombrede, txtDireccion, txtColonia, txtCiudad, txtDelegacion, txtEstado,
                            txtCodigoPostal, txtPais})
        if (ValidaDatosCliente(caja))
            return false;
    return !ValidaMailCliente(txtEmail);
}

void frmAlta::TomarContribuyente()
{
    const auto numero = [](const QLineEdit *caja) {
        return caja->text().trimmed().isEmpty() ? QString() : caja->text();
    };
    ModEstandar::RFCContribuyente = txtRFC->text();
    ModEstandar::NombreContribuyente = txtanombrede->text();
    ModEstandar::NumExteriorContribuyente = numero(txtNumExterior);
    ModEstandar::NumInteriorContribuyente = numero(txtNumInterior);
    ModEstandar::DireccionContribuyente = ModValidaAltaAteb::ComponerDireccion(
        txtDireccion->text(), txtNumExterior->text(), txtNumInterior->text());
    ModEstandar::ColoniaContribuyente = txtColonia->text();
    ModEstandar::CiudadContribuyente = txtCiudad->text();
    ModEstandar::DelegacionContribuyente = txtDelegacion->text();
    ModEstandar::EstadoContribuyente = txtEstado->text();
    ModEstandar::PaisContribuyente = txtPais->text();
    ModEstandar::CPContribuyente = txtCodigoPostal->text();
    ModEstandar::CorreoContribuyente = txtEmail->text();
}

// The PAC gets the taxpayer as typed, before the upper-casing for the
// database.
bool frmAlta::CrearCuentaDeTimbrado()
{
    QString motivo;
    if (!ModValidaAltaAteb::AltaClienteTimbrado || ModValidaAltaAteb::AltaClienteTimbrado(&motivo))
        return true;
    OKCFDi = false;
    Mensajes::Mostrar(u"No se pudo Genererar el Registro de Alta con el PAC, intente nuevamente: "_s +
                          u"\r\n"_s + u" Descripcion del Error: "_s + motivo,
                      Mensajes::Icono::Ninguno);
    return false;
}

// The server itself rather than a database of it.
QString frmAlta::BaseMaestra() const
{
    return m_variante == Variante::EnLinea ? u"master"_s : u"MASTER"_s;
}

void frmAlta::lblAceptar_Click()
{
    if (!ValidarCaptura())
        return;
    TomarContribuyente();
    if (m_variante == Variante::EnLinea && !CrearCuentaDeTimbrado()) {
        done(QDialog::Rejected);
        return;
    }

    const QString servidor = txtServerName->text();
    const QString usuario = txtUserName->text();
    const QString password = txtPassword->text();
    QString baseDatos = txtDatabase->text();
    if (!baseDatos.isEmpty()) {
        for (QString *valor : {&ModEstandar::NombreContribuyente, &ModEstandar::RFCContribuyente,
                               &ModEstandar::ColoniaContribuyente, &ModEstandar::CiudadContribuyente,
                               &ModEstandar::DelegacionContribuyente, &ModEstandar::EstadoContribuyente,
                               &ModEstandar::PaisContribuyente, &ModEstandar::CPContribuyente,
                               &ModEstandar::CorreoContribuyente})
            *valor = valor->toUpper().trimmed();
        // The first workstation that names a new shared server makes the
        // database there; the embedded one was made when the window loaded.
        UbicacionBD ubicacion;
        if (UbicacionBD::Resolver(servidor, baseDatos, ubicacion) && ubicacion.motor == Motor::PostgreSQL)
            (void)Zorvat::CrearBaseSiFalta(servidor, usuario, password, baseDatos);
    } else {
        baseDatos = BaseMaestra();
    }
    OKCFDi = ModValidaAltaAteb::AbrirConexionYActualizarVarsis(servidor, usuario, password, baseDatos);
    done(OKCFDi ? QDialog::Accepted : QDialog::Rejected);
}

void frmAlta::reject()
{
    OKCFDi = false;
    QDialog::reject();
}
