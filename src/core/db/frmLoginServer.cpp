#include "frmLoginServer.h"

#include "Conexion.h"
#include "CrearBaseDeDatos.h"
#include "core/base/Colocar.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/base/ZorvatRFC.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

QLabel *Etiqueta(QWidget *padre, const char *nombre, const QString &texto, const QRect &lugar)
{
    auto *etiqueta = Colocar<QLabel>(padre, nombre, texto, lugar);
    ColorTexto(etiqueta, QColor(0, 0, 128)); // dark blue
    return etiqueta;
}

QLineEdit *Caja(QWidget *padre, const char *nombre, const QString &ayuda, const QRect &lugar)
{
    auto *caja = Colocar<QLineEdit>(padre, nombre, {}, lugar);
    caja->setToolTip(ayuda);
    return caja;
}

} // namespace

frmLoginServer::frmLoginServer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoginServer"));
    setWindowTitle(QStringLiteral("Configuración del Servidor"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(3900), Twips(3780));
    setModal(true);

    lblLabels_2 = Etiqueta(this, "lblLabels_2", QStringLiteral("&Servidor:"), RectTwips(240, 1440, 660, 210));
    txtServerName = Caja(this, "txtServerName", QStringLiteral("Nombre del servidor de base de datos"),
                         RectTwips(210, 1665, 1650, 285));
    lblDatabase =
        Etiqueta(this, "lblDatabase", QStringLiteral("&Base de Datos:"), RectTwips(1905, 1410, 1140, 210));
    txtDatabase = Caja(this, "txtDatabase", QStringLiteral("Nombre de la base de datos"),
                       RectTwips(1890, 1650, 1635, 285));
    lblLabels_0 = Etiqueta(this, "lblLabels_0", QStringLiteral("&Usuario:"), RectTwips(210, 1995, 615, 210));
    txtUserName = Caja(this, "txtUserName", QStringLiteral("Usuario del servidor de base de datos"),
                       RectTwips(210, 2220, 1635, 285));
    lblLabels_1 =
        Etiqueta(this, "lblLabels_1", QStringLiteral("&Pasaporte:"), RectTwips(1920, 2010, 810, 210));
    txtPassword = Caja(this, "txtPassword", QStringLiteral("Clave de acceso del usuario de la base de datos"),
                       RectTwips(1905, 2205, 1605, 285));
    txtPassword->setEchoMode(QLineEdit::Password);
    Label1 = Etiqueta(this, "Label1", QStringLiteral("Nombre del contribuyente:"),
                      RectTwips(210, 2565, 1815, 240));
    txtanombrede = Caja(this, "txtanombrede", {}, RectTwips(225, 2805, 3270, 300));
    Label2 = Etiqueta(this, "Label2", QStringLiteral("RFC:"), RectTwips(255, 3135, 1170, 255));
    txtRFC = Caja(this, "txtRFC", {}, RectTwips(240, 3405, 1455, 285));
    txtRFC->setMaxLength(13);
    lblLabels_2->setBuddy(txtServerName);
    lblDatabase->setBuddy(txtDatabase);
    lblLabels_0->setBuddy(txtUserName);
    lblLabels_1->setBuddy(txtPassword);

    lblAceptar = new EtiquetaBoton(QStringLiteral("Aceptar"), this);
    lblAceptar->setObjectName(QStringLiteral("lblAceptar"));
    lblAceptar->setGeometry(RectTwips(1890, 3420, 825, 270));
    lblCancelar = new EtiquetaBoton(QStringLiteral("Cancelar"), this);
    lblCancelar->setObjectName(QStringLiteral("lblCancelar"));
    lblCancelar->setGeometry(RectTwips(2760, 3420, 825, 255));

    // Below the visible area: they only carry Enter and Escape.
    cmdOK = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(RectTwips(1140, 3915, 1140, 348));
    cmdOK->setToolTip(QStringLiteral("Aceptar los datos"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(RectTwips(2340, 3915, 1140, 348));
    cmdCancel->setToolTip(QStringLiteral("Salir"));
    cmdCancel->setAutoDefault(false);

    for (QLineEdit *caja : {txtServerName, txtDatabase, txtanombrede, txtRFC})
        FiltroTeclas::InstalarMayusculas(caja); // capitals, accented letters and ñ included

    connect(cmdOK, &QPushButton::clicked, this, &frmLoginServer::cmdOK_Click);
    connect(lblAceptar, &EtiquetaBoton::clicked, this, &frmLoginServer::lblAceptar_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoginServer::reject);
    connect(lblCancelar, &EtiquetaBoton::clicked, this, &frmLoginServer::reject);

    // Load: the administrator's login of a database server, then the
    // creation of the workstation's database when it is missing.
    txtUserName->setText(ModEstandar::UsuarioAdministradorBD());
    txtPassword->setText(ModEstandar::PasswordAdministradorBD());
    txtDatabase->setText(QStringLiteral("VELDRANO"));
    Zorvat::CrearBaseDeDatos(this);
}

void frmLoginServer::showEvent(QShowEvent *evento)
{
    if (const QScreen *pantalla = QApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    QDialog::showEvent(evento);
    txtanombrede->setFocus();
}

void frmLoginServer::Aceptar(const QString &tituloAviso)
{
    if (Zorvat::RFCInvalido(txtRFC->text())) {
        Mensajes::Mostrar(QStringLiteral("Su RFC no tiene una configuración valida"),
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, tituloAviso);
        return;
    }
    if (!txtDatabase->text().isEmpty()) {
        ModEstandar::NombreContribuyente = txtanombrede->text().toUpper().trimmed();
        ModEstandar::RFCContribuyente = txtRFC->text().toUpper().trimmed();
        OK = Zorvat::ConectarYSincronizarContribuyente(txtServerName->text(), txtUserName->text(),
                                                       txtPassword->text(), txtDatabase->text());
    } else {
        OK = Zorvat::ConectarYSincronizarContribuyente(txtServerName->text(), txtUserName->text(),
                                                       txtPassword->text(), QStringLiteral("MASTER"));
    }
    done(OK ? QDialog::Accepted : QDialog::Rejected);
}

void frmLoginServer::cmdOK_Click()
{
    Aceptar(QString());
}

void frmLoginServer::lblAceptar_Click()
{
    Aceptar(QStringLiteral("ZORVATFAC"));
}

void frmLoginServer::reject()
{
    OK = false;
    QDialog::reject();
}
