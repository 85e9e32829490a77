#pragma once

#include "ComponenteMail.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace EnvioSMTP {
struct Resultado;
}

// The mail window over the mail component: on its first activation it sends
// the PDF and the XML with its variables, lists the server's replies and the
// progress, tells the outcome and closes, whatever the outcome. Nothing in
// the program opens it.
class frmMail : public QDialog, public ComponenteMail::Variables {
    Q_OBJECT
public:
    explicit frmMail(QWidget *parent = nullptr);

    QLabel *lblStatus;
    QListWidget *lstStatus;
    QLabel *lblProgress;
    QPushButton *Command1;

    // The settings the last send gave the component, in their order.
    const QVariantList &AjustesEnviados() const { return m_ajustes; }

    void Command1_Click();

    // The component's words for a failure of the sender.
    static QString ExplicacionDe(const EnvioSMTP::Resultado &resultado);

private:
    void CORREO_Progress(int lPercentCompete);
    void CORREO_Status(const QString &texto);
    void CORREO_SendSuccesful();
    void CORREO_SendFailed(const QString &Explanation);

    QVariantList m_ajustes;
    bool m_enviado = false;
};
