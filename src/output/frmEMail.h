#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class clsCDOmail;

// The window that sends one document's e-mail: the caller fills the V
// variables and shows it modally; its activation sends through oMail,
// lstStatus lists the steps, and it closes itself after the box that
// tells the outcome. The user cannot close it.
class frmEMail : public QDialog {
    Q_OBJECT
public:
    explicit frmEMail(QWidget *padre = nullptr);

    QString VServer;
    QString VPort;
    QString VFrom;
    QString VAddress;
    QString VSubject;
    QString VMensaje;
    QString VUsuarioCorreo;
    QString VPasswordCorreo;
    int VAuthentication = 0;
    QString VArchivoPDF;
    QString VArchivoXML;
    bool VSSL = false;

    clsCDOmail *oMail = nullptr;

    QLabel *lblStatus;
    QListWidget *lstStatus;
    QLabel *lblProgreso;
    QLabel *Image1;
    QLabel *Image2;
    QLabel *Image3;

    // Sends once; later activations (the window regains the focus from the
    // outcome box) do nothing.
    void EnviarCorreo();
    // Whether the server took the message.
    bool Enviado() const { return m_enviado; }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void oMail_Status(const QString &texto);
    void oMail_Error(const QString &DESCRIPCION, const QString &numero);
    void oMail_EnvioCompleto();

    bool m_iniciado = false;
    bool m_terminado = false;
    bool m_enviado = false;
};
