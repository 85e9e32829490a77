/*
 * Builds the modal e-mail progress window and, on its first activation, copies the V fields into a
 * fresh clsCDOmail and starts the send. The mail object's Status signal appends lines to
 * lstStatus. Error and EnvioCompleto each show a message box, set m_terminado and end the dialog
 * as Rejected or Accepted. reject() and closeEvent() check m_terminado, so only those two outcome
 * slots can take the window away.
 */
#include "frmEMail.h"

#include "clsCDOmail.h"

#include "core/base/Activacion.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// Puts a standard style icon, centred, in a label at lugar. The pixmap is the label size capped at
// 32 by 32, so a larger place still gets at most a 32-pixel icon.
QLabel *Imagen(QWidget *padre, QAnyStringView nombre, QStyle::StandardPixmap icono, const QRect &lugar)
{
    auto *imagen = new QLabel(padre);
    imagen->setObjectName(nombre);
    imagen->setGeometry(lugar);
    imagen->setAlignment(Qt::AlignCenter);
    imagen->setPixmap(padre->style()->standardIcon(icono).pixmap(lugar.size().boundedTo(QSize(32, 32))));
    return imagen;
}

} // namespace

frmEMail::frmEMail(QWidget *padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"frmEMail"_s);
    setWindowTitle(u" "_s);
    setModal(true);
    setFixedSize(Twips(6300), Twips(4200));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    setAutoFillBackground(true);

    // A document, the way it travels, and the network it goes to.
    Image1 = Imagen(this, "Image1", QStyle::SP_FileIcon, RectTwips(1200, 120, 900, 600));
    Image2 = Imagen(this, "Image2", QStyle::SP_ArrowRight, RectTwips(2700, 120, 900, 600));
    Image3 = Imagen(this, "Image3", QStyle::SP_DriveNetIcon, RectTwips(4200, 120, 900, 600));

    QFont negrita = font();
    negrita.setBold(true);
    lblStatus = Controles::Etiqueta(this, "lblStatus", u"Status"_s, RectTwips(240, 840, 5800, 255), {.letra = negrita});
    lstStatus = new QListWidget(this);
    lstStatus->setObjectName(u"lstStatus"_s);
    lstStatus->setGeometry(RectTwips(240, 1110, 5820, 2280));
    lblProgreso = Controles::Etiqueta(this, "lblProgreso", u"Progreso del Envio..."_s, RectTwips(240, 3510, 5800, 255),
                                      {.letra = negrita});

    // The send hangs on activation rather than on construction, so the caller can fill the V
    // fields between building the window and showing it.
    Activacion::AlActivarse(this, [this] { EnviarCorreo(); });
}

void frmEMail::EnviarCorreo()
{
    // m_iniciado is set before any work, so an activation raised while the send runs also returns
    // here.
    if (m_iniciado)
        return;
    m_iniciado = true;
    // Any earlier mail object is deleted before a new one is parented to the window. The new one
    // is wired before Enviar_Backup, so signals emitted during the call reach the slots.
    delete oMail;
    oMail = new clsCDOmail(this);
    connect(oMail, &clsCDOmail::Status, this, &frmEMail::oMail_Status);
    connect(oMail, &clsCDOmail::Error, this, &frmEMail::oMail_Error);
    connect(oMail, &clsCDOmail::EnvioCompleto, this, &frmEMail::oMail_EnvioCompleto);
    lstStatus->clear();

    oMail->Servidor = VServer;
    oMail->puerto = VPort;
    oMail->UseAuntentificacion = VAuthentication != 0;
    oMail->ssl = VSSL;
    oMail->USUARIO = VUsuarioCorreo;
    oMail->Password = VPasswordCorreo;
    oMail->Asunto = VSubject;
    oMail->de = VFrom;
    oMail->para = VAddress;
    oMail->Mensaje = VMensaje;
    oMail->AdjuntoPDF = VArchivoPDF;
    // An empty VArchivoXML leaves AdjuntoXML as the mail object already holds it.
    if (!VArchivoXML.isEmpty())
        oMail->AdjuntoXML = VArchivoXML;
    m_enviado = oMail->Enviar_Backup();
}

void frmEMail::oMail_Status(const QString &texto)
{
    lstStatus->addItem(texto);
    // Selects the last row only to scroll to it, then drops the selection so no line stays
    // highlighted.
    lstStatus->setCurrentRow(lstStatus->count() - 1);
    lstStatus->scrollToItem(lstStatus->item(lstStatus->count() - 1));
    lstStatus->clearSelection();
}

void frmEMail::oMail_Error(const QString &DESCRIPCION, const QString &numero)
{
    Mensajes::Mostrar(DESCRIPCION, Mensajes::Icono::Critico, Mensajes::Botones::Aceptar, numero);
    m_terminado = true;
    done(QDialog::Rejected);
}

void frmEMail::oMail_EnvioCompleto()
{
    Mensajes::Mostrar(u"Mensaje enviado"_s, Mensajes::Icono::Informacion);
    m_terminado = true;
    done(QDialog::Accepted);
}

// Esc and the window's close request do nothing until the outcome is told.
void frmEMail::reject()
{
    if (m_terminado)
        QDialog::reject();
}

void frmEMail::closeEvent(QCloseEvent *evento)
{
    if (m_terminado)
        QDialog::closeEvent(evento);
    else
        evento->ignore();
}
