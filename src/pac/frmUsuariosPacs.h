#pragma once

#include "core/ui/EditorSimple.h"

#include <QString>

class QComboBox;
class QLineEdit;

// One USUARIOSPACS row as the account editor receives it. The password is
// not among its fields: it never leaves the table.
struct CuentaPac {
    QString rfc;
    QString pac;
    QString usuario;
    QString contrato;
};

// The editor of one taxpayer's account at one PAC: the password and the
// contract change, the PAC and the user are shown only. The password box
// starts empty and masked; left empty, the stored password stays.
class frmUsuariosPacs : public EditorSimple {
    Q_OBJECT
public:
    // Set by the grid before it opens the editor, copied when it is made.
    static inline qint16 Accion = 0; // 2 modify
    static inline CuentaPac Cuenta;

    explicit frmUsuariosPacs(QWidget *parent = nullptr);

    QLabel *Label1;
    QComboBox *cmbPac;
    QLineEdit *txtUserPac;
    QLineEdit *txtPasswordPac;
    QLineEdit *txtContrato;
    QPushButton *CmdGuardar;

protected:
    void Aceptar() override;

private:
    const qint16 m_accion;
    const CuentaPac m_cuenta;
};
