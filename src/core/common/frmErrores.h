#pragma once

#include "core/base/ErrorBD.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The window of a failed save: a short message, the explanation of a row
// others depend on, and the database's error list on request.
class frmErrores : public QDialog {
    Q_OBJECT
public:
    explicit frmErrores(QWidget *parent = nullptr);

    ErrorBD Errores; // the error list shown; starts as the main connection's
    QString strEn;   // where the failure happened

    QLabel *Picture1;
    QLabel *Label2;
    QLabel *lblMsg;
    QLabel *Label1;
    QLabel *lblErrorIF1;
    QLabel *lblErrorIF2;
    QPushButton *cmdAccept;
    QPushButton *cmdDetalles;

    // Escape does not close it: only its buttons do.
    void reject() override {}

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void cmdDetalles_Click();
};
