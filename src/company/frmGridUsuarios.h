#pragma once

#include "core/ui/RejillaCatalogo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The users browser: logins and names, narrowed to those whose name or
// login contains the typed text; adding, changing and deleting are the
// user editor's.
class frmGridUsuarios : public RejillaCatalogo {
    Q_OBJECT
public:
    // Its registered name, which the menu entry of the right to manage
    // users opens.
    static inline const QString Nombre = QStringLiteral("frmGridUsuarios");

    explicit frmGridUsuarios(QWidget *parent = nullptr);

    QLabel *Label2;
    QLabel *Label1;
    QLineEdit *Text1;
    QComboBox *Combo1;
    QTableView *DGRIDCLIENTE;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;

protected:
    void Form_Activate() override;

private:
    void Buscar();
    void AbrirEditor(int accion);
};
