/*
 * Builds a fixed-size, self-deleting mail window that sends once through EnvioSMTP when it is
 * first activated. Command1_Click reads the inherited variables through ComponenteMail::Ajustes
 * and keeps their values in m_ajustes. It fills an EnvioSMTP::Mensaje and hands Enviar two
 * callbacks that feed CORREO_Status and CORREO_Progress. The result picks CORREO_SendSuccesful or
 * CORREO_SendFailed, where ExplicacionDe turns a sender failure into the component's wording, and
 * the window then closes.
 */
#include "frmMail.h"

#include "EnvioSMTP.h"

#include "core/base/Activacion.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace {

QLabel *Imagen(QWidget *padre, QAnyStringView nombre, QStyle::StandardPixmap figura, int izquierda)
{
    // Each icon label is 720 twips square at top 3000, and callers set only its left edge; 960,
    // 2160 and 3360 space the three labels 1200 twips apart.
    auto *imagen = Colocar<QLabel>(padre, nombre, {}, RectTwips(izquierda, 3000, 720, 720));
    imagen->setAlignment(Qt::AlignCenter);
    imagen->setPixmap(padre->style()->standardIcon(figura).pixmap(Twips(480)));
    return imagen;
}

// The hourglass while the component works.
class PunteroEspera {
public:
    // The cursor is pushed in the constructor and popped in the destructor, so it comes back on
    // every way out of the owning scope.
    PunteroEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PunteroEspera() { QGuiApplication::restoreOverrideCursor(); }
    PunteroEspera(const PunteroEspera &) = delete;
    PunteroEspera &operator=(const PunteroEspera &) = delete;
};

} // namespace

frmMail::frmMail(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"frmMail"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u" "_s);
    setFixedSize(Twips(5040), Twips(3960));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    setAutoFillBackground(true);

    QFont negrita = font();
    negrita.setBold(true);
    lblStatus = Controles::Etiqueta(this, "lblStatus", u"Status"_s, RectTwips(120, 120, 4800, 285),
                                    {.letra = negrita});
    lstStatus = new QListWidget(this);
    lstStatus->setObjectName(u"lstStatus"_s);
    lstStatus->setGeometry(RectTwips(120, 420, 4800, 2040));
    lblProgress = Controles::Etiqueta(this, "lblProgress", u"Progreso del Envio..."_s,
                                      RectTwips(120, 2580, 4800, 285), {.letra = negrita});
    Imagen(this, "Image1", QStyle::SP_FileIcon, 960);
    Imagen(this, "Image2", QStyle::SP_ArrowRight, 2160);
    Imagen(this, "Image3", QStyle::SP_DriveNetIcon, 3360);
    // Command1 stays hidden; the activation handler calls Command1_Click directly.
    Command1 = Controles::Boton(this, "Command1", u"Command1"_s, RectTwips(120, 3000, 600, 375));
    Command1->hide();

    connect(Command1, &QPushButton::clicked, this, &frmMail::Command1_Click);
    // Only the first activation sends: the outcome box gives the focus back
    // to the window while the send is still ending.
    Activacion::AlActivarse(this, [this] {
        if (m_enviado)
            return;
        m_enviado = true;
        Command1_Click();
    });
}

void frmMail::Command1_Click()
{
    lstStatus->clear();
    {
        // The inner block bounds the wait cursor, so the cursor is restored before close() runs.
        PunteroEspera espera;
        const ComponenteMail::Ajustes ajustes(*this);
        // The settings are recorded before any check, so AjustesEnviados holds them even when the
        // send fails on an empty sender.
        m_ajustes = ajustes.Valores();

        using enum ComponenteMail::Ajuste;
        EnvioSMTP::Mensaje mensaje;
        mensaje.servidor = ajustes.Texto(Servidor);
        mensaje.puerto = ajustes.NumeroPuerto();
        mensaje.autenticar = ajustes.Valor(Autenticar).toBool();
        mensaje.usuario = ajustes.Texto(Usuario);
        mensaje.password = ajustes.Texto(Password);
        mensaje.de = ajustes.Texto(Remitente);
        mensaje.para = ajustes.Texto(Destinatario);
        mensaje.asunto = ajustes.Texto(Asunto);
        mensaje.cuerpo = ajustes.Texto(Cuerpo);
        for (const QString &ruta : ajustes.ListaAdjuntos())
            mensaje.adjuntos << EnvioSMTP::Adjunto{ruta, {}};

        // A sender of only spaces counts as empty and fails here without calling EnvioSMTP.
        if (mensaje.de.trimmed().isEmpty()) {
            CORREO_SendFailed(ComponenteMail::Fallos::Remitente);
        } else {
            const EnvioSMTP::Resultado resultado = EnvioSMTP::Enviar(
                mensaje, {.estado = [this](const QString &texto) { CORREO_Status(texto); },
                          .progreso = [this](int porcentaje) { CORREO_Progress(porcentaje); }});
            if (resultado.enviado)
                CORREO_SendSuccesful();
            else
                CORREO_SendFailed(ExplicacionDe(resultado));
        }
    }
    // The window closes whatever the outcome, and WA_DeleteOnClose makes Qt delete it afterwards.
    close();
}

QString frmMail::ExplicacionDe(const EnvioSMTP::Resultado &resultado)
{
    using EnvioSMTP::Falla;
    switch (resultado.falla) {
    case Falla::SinServidor:
        return ComponenteMail::Fallos::ServidorSMTP;
    case Falla::SinPuerto:
        return ComponenteMail::Fallos::PuertoRemoto;
    case Falla::SinDestinatario:
        return ComponenteMail::Fallos::SinDestinatario;
    case Falla::ArchivoFaltante:
        return ComponenteMail::Fallos::ArchivoInexistente;
    case Falla::Conexion:
        // Only a connection failure with curl's timeout code gets the component's timeout text.
        // Any other curl error under Conexion returns the sender's own text, as does every failure
        // not listed.
        if (resultado.codigo == CURLE_OPERATION_TIMEDOUT)
            return ComponenteMail::Fallos::TiempoAgotado;
        return resultado.texto;
    default:
        return resultado.texto;
    }
}

void frmMail::CORREO_Progress(int lPercentCompete)
{
    // A percentage of 45 shows as "45% completado".
    lblProgress->setText(QString::number(lPercentCompete) + u"% completado"_s);
}

void frmMail::CORREO_Status(const QString &texto)
{
    lstStatus->addItem(texto);
    lstStatus->setCurrentRow(lstStatus->count() - 1);
    // Scrolls to the newest reply, then clears the selection so no row stays highlighted.
    lstStatus->scrollToItem(lstStatus->currentItem());
    lstStatus->clearSelection();
}

void frmMail::CORREO_SendSuccesful()
{
    Mensajes::Mostrar(u"Correo Enviado con Exito!"_s, Mensajes::Icono::Ninguno);
    // The progress label is emptied once the outcome has been shown.
    lblProgress->clear();
}

void frmMail::CORREO_SendFailed(const QString &Explanation)
{
    Mensajes::Mostrar(ComponenteMail::MensajeFallo(Explanation), Mensajes::Icono::Ninguno);
    lblProgress->clear();
}
