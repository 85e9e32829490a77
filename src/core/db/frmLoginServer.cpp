/*
 * Shows the window for a database server's login and the taxpayer's details, and on acceptance
 * connects and reconciles the taxpayer. The constructor lays out the controls in twips, fills in
 * the administrator's login and a default database name, and runs the database creation before the
 * window is ever shown. Both accept paths, the hidden Enter button and the visible label, end in
 * Aceptar, which differs between them only in the message title. Both cancel paths, including
 * Escape, end in reject. OK holds the outcome once the dialog has closed.
 */
#include "frmLoginServer.h"

#include "Conexion.h"
#include "CrearBaseDeDatos.h"
#include "core/base/Controles.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/base/ZorvatRFC.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace Controles;

namespace {

// The one look shared by every caption label.
const Aspecto Rotulo{.color = AzulMarino};
// Capitals, accented letters and ñ included.
constexpr auto EnMayusculas = FiltroTeclas::Mayusculas::Si;

} // namespace

frmLoginServer::frmLoginServer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoginServer"));
    setWindowTitle(QStringLiteral("Configuración del Servidor"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Fixed, so the twips layout below is never stretched or squeezed.
    setFixedSize(Twips(3900), Twips(3780));
    setModal(true);

    lblLabels_2 =
        Etiqueta(this, "lblLabels_2", QStringLiteral("&Servidor:"), RectTwips(240, 1440, 660, 210), Rotulo);
    txtServerName = Caja(this, "txtServerName", RectTwips(210, 1665, 1650, 285),
                         QStringLiteral("Nombre del servidor de base de datos"), 0, EnMayusculas);
    lblDatabase = Etiqueta(this, "lblDatabase", QStringLiteral("&Base de Datos:"),
                           RectTwips(1905, 1410, 1140, 210), Rotulo);
    txtDatabase = Caja(this, "txtDatabase", RectTwips(1890, 1650, 1635, 285),
                       QStringLiteral("Nombre de la base de datos"), 0, EnMayusculas);
    lblLabels_0 =
        Etiqueta(this, "lblLabels_0", QStringLiteral("&Usuario:"), RectTwips(210, 1995, 615, 210), Rotulo);
    txtUserName = Caja(this, "txtUserName", RectTwips(210, 2220, 1635, 285),
                       QStringLiteral("Usuario del servidor de base de datos"));
    lblLabels_1 =
        Etiqueta(this, "lblLabels_1", QStringLiteral("&Pasaporte:"), RectTwips(1920, 2010, 810, 210), Rotulo);
    txtPassword = Caja(this, "txtPassword", RectTwips(1905, 2205, 1605, 285),
                       QStringLiteral("Clave de acceso del usuario de la base de datos"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // A little wider than designed: the caption was laid out for a narrower face.
    Label1 = Etiqueta(this, "Label1", QStringLiteral("Nombre del contribuyente:"),
                      RectTwips(210, 2565, 2040, 240), Rotulo);
    txtanombrede = Caja(this, "txtanombrede", RectTwips(225, 2805, 3270, 300), {}, 0, EnMayusculas);
    Label2 = Etiqueta(this, "Label2", QStringLiteral("RFC:"), RectTwips(255, 3135, 1170, 255), Rotulo);
    txtRFC = Caja(this, "txtRFC", RectTwips(240, 3405, 1455, 285), {}, 13, EnMayusculas);
    // Each & in a caption moves focus to its buddy box; Label1 and Label2 have no buddy.
    lblLabels_2->setBuddy(txtServerName);
    lblDatabase->setBuddy(txtDatabase);
    lblLabels_0->setBuddy(txtUserName);
    lblLabels_1->setBuddy(txtPassword);

    lblAceptar = Accion(this, "lblAceptar", QStringLiteral("Aceptar"), RectTwips(1890, 3420, 825, 270));
    lblCancelar = Accion(this, "lblCancelar", QStringLiteral("Cancelar"), RectTwips(2760, 3420, 825, 255));

    // Below the visible area: they only carry Enter and Escape.
    cmdOK = BotonOculto(this, "cmdOK", QStringLiteral("&Aceptar"), RectTwips(1140, 3915, 1140, 348),
                        QStringLiteral("Aceptar los datos"), Enter::PorOmision);
    cmdCancel = BotonOculto(this, "cmdCancel", QStringLiteral("&Cancelar"), RectTwips(2340, 3915, 1140, 348),
                            QStringLiteral("Salir"), Enter::Nunca);

    // Two accept paths and two cancel paths.
    connect(cmdOK, &QPushButton::clicked, this, &frmLoginServer::cmdOK_Click);
    connect(lblAceptar, &EtiquetaBoton::clicked, this, &frmLoginServer::lblAceptar_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoginServer::reject);
    connect(lblCancelar, &EtiquetaBoton::clicked, this, &frmLoginServer::reject);

    // Load: the administrator's login of a database server, then the
    // creation of the workstation's database when it is missing.
    txtUserName->setText(ModEstandar::UsuarioAdministradorBD());
    txtPassword->setText(ModEstandar::PasswordAdministradorBD());
    txtDatabase->setText(QStringLiteral("VELDRANO"));
    // Runs before the window is shown, with this dialog as its parent.
    Zorvat::CrearBaseDeDatos(this);
}

void frmLoginServer::showEvent(QShowEvent *evento)
{
    // Centred on the screen's available area, which leaves out taskbars; with no primary screen
    // the window keeps its default position.
    if (const QScreen *pantalla = QApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    QDialog::showEvent(evento);
    // Set after the base showEvent, so the first keystroke goes to the taxpayer's name box.
    txtanombrede->setFocus();
}

void frmLoginServer::Aceptar(const QString &tituloAviso)
{
    // An invalid RFC keeps the window open and leaves OK as it was.
    if (Zorvat::RFCInvalido(txtRFC->text())) {
        Mensajes::Mostrar(QStringLiteral("Su RFC no tiene una configuración valida"),
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, tituloAviso);
        return;
    }
    // With no database name it connects to MASTER, and the stored taxpayer name and RFC keep their
    // earlier values.
    if (!txtDatabase->text().isEmpty()) {
        // Converted to upper case, then trimmed: " juan pérez " becomes "JUAN PÉREZ".
        ModEstandar::NombreContribuyente = txtanombrede->text().toUpper().trimmed();
        ModEstandar::RFCContribuyente = txtRFC->text().toUpper().trimmed();
        OK = Zorvat::ConectarYSincronizarContribuyente(txtServerName->text(), txtUserName->text(),
                                                       txtPassword->text(), txtDatabase->text());
    } else {
        OK = Zorvat::ConectarYSincronizarContribuyente(txtServerName->text(), txtUserName->text(),
                                                       txtPassword->text(), QStringLiteral("MASTER"));
    }
    // The window hides either way; only a successful connection accepts it.
    done(OK ? QDialog::Accepted : QDialog::Rejected);
}

void frmLoginServer::cmdOK_Click()
{
    // An empty title: the message keeps its default caption.
    Aceptar(QString());
}

void frmLoginServer::lblAceptar_Click()
{
    Aceptar(QStringLiteral("ZORVATFAC"));
}

void frmLoginServer::reject()
{
    // Cleared before closing, so the caller reads a cancel as a failed connection.
    OK = false;
    QDialog::reject();
}
