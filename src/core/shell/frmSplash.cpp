/*
 * Runs the login window shown at start. The constructor builds the login and password boxes, the
 * Iniciar and Salir link labels, and two out-of-sight buttons that carry Enter and Escape; it also
 * installs a check that runs on leaving the login box. Form_Load prepares the data: it moves old
 * databases, clears backup leftovers and opens the connection through the online or offline path.
 * ValidarUsuario looks up the login and keeps its stored password in PasswordUsuario, which is
 * cleared whenever the login text changes. IniciarSesionUsuario checks the typed password against
 * it before handing over to ModEstandar::IniciarSesion.
 */
#include "frmSplash.h"

#include "ModInternetConecction.h"
#include "ModValidaAltaAtebInicio.h"
#include "Sesion.h"
#include "core/base/Controles.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ValidarAlSalir.h"
#include "core/common/ClaveUsuarioBD.h"
#include "core/common/ErroresBD.h"
#include "core/db/CarpetaBaseDatos.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/RespaldoBD.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <exception>

using namespace Qt::StringLiterals;

using namespace Controles;

namespace {

// Field captions: navy text aligned to the right, against their boxes.
const Aspecto Rotulo{.color = AzulMarino, .alineacion = Qt::AlignRight | Qt::AlignVCenter};

// Look of the Iniciar and Salir labels: bold, underlined 8.25-point Tahoma in navy.
Aspecto AspectoAccion()
{
    QFont letra(u"Tahoma"_s);
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    letra.setUnderline(true);
    return {.color = AzulMarino, .letra = letra};
}

} // namespace

frmSplash::frmSplash(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmSplash"_s);
    setWindowTitle(Mensajes::TituloAplicacion);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Twips(4905), Twips(3015));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);

    lblLabels_0 = Etiqueta(this, "lblLabels_0", u"&Usuario:"_s, RectTwips(225, 1785, 900, 255), Rotulo);
    // Logins and passwords are typed in capitals.
    txtUserName = Caja(this, "txtUserName", RectTwips(1185, 1770, 2565, 285), u"Nombre de usuario"_s, 15,
                       FiltroTeclas::Mayusculas::Si);
    lblLabels_2 = Etiqueta(this, "lblLabels_2", u"Nombre:"_s, RectTwips(225, 2130, 900, 255), Rotulo);
    // Stays empty until ValidarUsuario finds the login; then it shows the NOMBRE column.
    lblLabels_3 = Etiqueta(this, "lblLabels_3", {}, RectTwips(1185, 2130, 3675, 255));
    lblLabels_3->setToolTip(u"Nombre del usuario"_s);
    QFont negrita = lblLabels_3->font();
    negrita.setBold(true);
    lblLabels_3->setFont(negrita);
    lblLabels_1 = Etiqueta(this, "lblLabels_1", u"&Password:"_s, RectTwips(225, 2490, 900, 255), Rotulo);
    txtPassword = Caja(this, "txtPassword", RectTwips(1185, 2460, 984, 285), u"Contraseña del usuario"_s, 15,
                       FiltroTeclas::Mayusculas::Si);
    txtPassword->setEchoMode(QLineEdit::Password);
    lblLabels_0->setBuddy(txtUserName);
    lblLabels_1->setBuddy(txtPassword);

    lblAceptar = Accion(this, "lblAceptar", u"Iniciar"_s, RectTwips(2520, 2490, 600, 255),
                        u"Conectarse al Sistema"_s, AspectoAccion());
    lblCancelar = Accion(this, "lblCancelar", u"Salir"_s, RectTwips(3210, 2475, 500, 255),
                         u"Salir del Sistema"_s, AspectoAccion());

    // Below the visible area, as they always were: the background picture
    // carries the title in sight.
    lblProductName =
        Etiqueta(this, "lblProductName", QString(), RectTwips(120, 4470, 4000, 300), {.color = AzulMarino});
    lblProductName->setFont(negrita);
    lblVersion =
        Etiqueta(this, "lblVersion", u"Version"_s, RectTwips(1635, 3915, 1500, 255), {.color = Qt::white});

    // Outside the window: they only carry Enter and Escape.
    cmdAccept = BotonOculto(this, "cmdAccept", u"&Aceptar"_s, RectTwips(6030, 5445, 700, 375),
                            u"Aceptar los datos"_s, Enter::PorOmision);
    cmdCancel =
        BotonOculto(this, "cmdCancel", u"Salir"_s, RectTwips(6750, 5445, 700, 375), u"Salir"_s, Enter::Nunca);

    // Tab order: login, password, then the hidden cancel and accept buttons.
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdCancel);
    setTabOrder(cmdCancel, cmdAccept);

    connect(cmdAccept, &QPushButton::clicked, this, &frmSplash::IniciarSesionUsuario);
    connect(lblAceptar, &EtiquetaBoton::clicked, this, &frmSplash::IniciarSesionUsuario);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSplash::reject);
    connect(lblCancelar, &EtiquetaBoton::clicked, this, &frmSplash::reject);
    // A password found for one login never serves another.
    connect(txtUserName, &QLineEdit::textChanged, this, [this] { PasswordUsuario.clear(); });
    // Leaving the login box runs ValidarUsuario. cmdCancel is passed in the exemption list, so
    // moving to it does not first demand a valid login.
    ValidarAlSalir::Instalar(txtUserName, [this] { return ValidarUsuario(); }, {cmdCancel});

    // Ending the run through the orderly shutdown closes this window.
    ModEstandar::AlTerminar = [] { ModEstandar::TerminarProceso(ModEstandar::CodigoSalida); };
}

frmSplash::~frmSplash()
{
    // The shutdown hook set by the constructor lasts only as long as this window.
    ModEstandar::AlTerminar = nullptr;
}

void frmSplash::Form_Load()
{
    // Any std::exception thrown by the steps below is reported, and the process then ends with
    // code 1.
    try {
        lblProductName->setText(Mensajes::TituloAplicacion);
        // Before anything opens a database: one left behind at the old place
        // and never moved would be taken for missing and created anew.
        const QStringList sinMover = ModEstandar::MudarBasesAnteriores();
        if (!sinMover.isEmpty()) {
            Mensajes::Mostrar(u"No se pudo mover la base de datos "_s + sinMover.join(u", "_s) + u" de "_s +
                                  QDir::toNativeSeparators(ModEstandar::CarpetaDatos()) + u" a "_s +
                                  QDir::toNativeSeparators(ModEstandar::CarpetaBaseDatos()) +
                                  u". Ciérrela en los demás programas y vuelva a abrir el sistema."_s,
                              Mensajes::Icono::Critico);
            // Code 1 and an early return, so none of the later load steps run and no connection is
            // opened.
            ModEstandar::TerminarProceso(1);
            return;
        }
        // What a backup or a restore cut short left: a whole database each.
        RespaldoBD::LimpiarTemporales();
        // The wait cursor covers the internet probe and the connection step. Each branch restores
        // it as soon as that step returns, so the update check runs without it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (ModInternetConecction::ProbarConexionInternet(ModInternetConecction::DireccionPrueba())) {
            ModValidaAltaAteb::ConectarAlIniciarEnLinea();
            QApplication::restoreOverrideCursor();
            // The update check never stops the start: an update service that
            // is down or answers nonsense leaves things as they were.
            if (!ModEstandar::ProcesoTerminado && VerificarActualizacion)
                VerificarActualizacion();
        } else {
            ModValidaAltaAteb::ConectarAlIniciar();
            QApplication::restoreOverrideCursor();
        }
    } catch (const std::exception &e) {
        // Override cursors stack, and the exception may leave one or more set, so they are popped
        // until none remains.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ModEstandar::MostrarErrorGeneral(this, u"Form_Load:"_s + QString::fromLocal8Bit(e.what()),
                                         {0, QString::fromLocal8Bit(e.what()), u"frmSplash"_s});
        ModEstandar::TerminarProceso(1);
    }
}

bool frmSplash::ValidarUsuario()
{
    // The trimmed text is written back, so the query and the later UsuarioSesion both use the
    // login without surrounding spaces.
    txtUserName->setText(txtUserName->text().trimmed());
    // Only active users match; the login is passed as the ? parameter.
    Consulta usuario(u"SELECT LOGIN, NOMBRE, PASSWORD FROM USUARIOS WHERE ACTIVADO = 1 AND LOGIN = ?"_s);
    usuario << txtUserName->text();
    // A query error also returns true (the login did not pass), after the error is reported.
    if (!usuario.Ejecutar()) {
        ModEstandar::MostrarErrorGeneral(this, u"Validate del Splash"_s, ErrorManejado::De(usuario.Error()));
        return true;
    }
    if (!usuario.Siguiente()) {
        Mensajes::Mostrar(u"¡No existe el Usuario! o Esta Inactivo\r\nInténtelo nuevamente"_s,
                          Mensajes::Icono::Ninguno);
        txtUserName->selectAll();
        ModEstandar::MarcarCampo(txtUserName, true);
        txtUserName->setFocus();
        return true;
    }
    // Column 2 is PASSWORD as stored, kept for the password check that follows; column 1 is
    // NOMBRE.
    PasswordUsuario = usuario.Valor(2).toString();
    ModEstandar::MarcarCampo(txtUserName, false);
    lblLabels_3->setText(usuario.Valor(1).toString());
    return false;
}

void frmSplash::IniciarSesionUsuario()
{
    // The login is always looked up here: a password found earlier never
    // signs anyone in on its own.
    if (ValidarUsuario())
        return;
    const QString clave = txtPassword->text();
    bool anticuada = false;
    // An empty password fails before Verificar is called. Verificar also sets anticuada when the
    // stored form is outdated.
    if (clave.isEmpty() || !ClaveUsuario::Verificar(clave, PasswordUsuario, &anticuada)) {
        Mensajes::Mostrar(u"¡Password inválido!\r\nInténtelo nuevamente"_s, Mensajes::Icono::Ninguno);
        txtPassword->selectAll();
        txtPassword->setFocus();
        return;
    }
    // The outdated stored form is renewed from the typed password. The result is ignored, so a
    // failed renewal still lets the user sign in.
    if (anticuada)
        (void)ClaveUsuario::ComprobarYRenovar(txtUserName->text(), clave);
    // The stored password is dropped before the session starts.
    PasswordUsuario.clear();
    ModEstandar::UsuarioSesion = txtUserName->text();
    // The main connection is closed and the window hidden before ModEstandar::IniciarSesion runs.
    ModEstandar::ConexionPrincipal().close();
    hide();
    ModEstandar::IniciarSesion();
}

void frmSplash::reject()
{
    // Escape, Salir and the hidden cancel button all end the process with exit code 0, rather than
    // just closing the dialog.
    ModEstandar::TerminarProceso(0);
}

void frmSplash::showEvent(QShowEvent *evento)
{
    // Centres the window on the primary screen's available area. For example, an area centred at
    // (960, 520) and a window whose rect centre is (160, 100) place the window at (800, 420). This
    // step is skipped when there is no primary screen.
    if (const QScreen *pantalla = QApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    QDialog::showEvent(evento);
    txtUserName->setFocus();
}

void frmSplash::paintEvent(QPaintEvent *evento)
{
    QDialog::paintEvent(evento);
    // The background picture: the product's name over a band of the
    // program's colours.
    QPainter pintor(this);
    // The band spans the full width and the top Twips(1500). The title is bottom-aligned
    // Twips(450) above the band's lower edge, and the subtitle Twips(150) above it, so the
    // subtitle sits below the title.
    const QRect banda(0, 0, width(), Twips(1500));
    QLinearGradient degradado(banda.topLeft(), banda.bottomRight());
    degradado.setColorAt(0, Controles::AzulMarino);
    degradado.setColorAt(1, QColor(240, 120, 120));
    pintor.fillRect(banda, degradado);
    pintor.setPen(Qt::white);
    QFont titulo = font();
    titulo.setPointSize(22);
    titulo.setBold(true);
    pintor.setFont(titulo);
    pintor.drawText(banda.adjusted(Twips(225), 0, 0, -Twips(450)), Qt::AlignLeft | Qt::AlignBottom,
                    Mensajes::TituloAplicacion);
    QFont subtitulo = font();
    subtitulo.setPointSize(9);
    pintor.setFont(subtitulo);
    pintor.drawText(banda.adjusted(Twips(240), 0, 0, -Twips(150)), Qt::AlignLeft | Qt::AlignBottom,
                    u"Punto de Venta y Facturación Electrónica CFDI 4.0"_s);
    pintor.setPen(QPen(Controles::AzulMarino, 1));
    // The -1 adjustment keeps the right and bottom strokes of the one-pixel border inside the
    // widget.
    pintor.drawRect(rect().adjusted(0, 0, -1, -1));
}
