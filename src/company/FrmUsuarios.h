#pragma once

#include "ReglasUsuario.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// Adds, changes or removes one user: login, password, name, warehouse,
// whether the user may sign in, and one right per module of the menu. The
// users browser sets Accion and USUARIO and then opens it by name; the
// window takes its own copy of both when it loads.
class FrmUsuarios : public QWidget {
    Q_OBJECT
public:
    // 1 add, 2 modify, 3 remove (ReglasUsuario::Agregar...).
    static inline qint16 Accion = 0;
    // The login to show in modes 2 and 3; emptied by a save that succeeds.
    static inline QString USUARIO;
    // Set by the browser; the editor has no use for it.
    static inline qint16 PERMISO = 0;

    explicit FrmUsuarios(QWidget *parent = nullptr);

    QLabel *lblTitulo;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLineEdit *TxtLogin;
    QLineEdit *TxtContra;
    QLineEdit *txtNombre;
    QComboBox *txtNombreAlmacen;
    QCheckBox *chkPactivado;
    QGroupBox *Frame1;
    QTabWidget *SSTab1;
    QCheckBox *chkPTodos;
    QList<QCheckBox *> Permisos; // in the order of ReglasUsuario::Permisos()
    QPushButton *Command1;
    QPushButton *Command2;

    void limpiarcampo();

private:
    // False when the window has nothing it may save (already reported).
    bool Form_Load();
    bool MostrarDatos();
    bool LlenarAlmacenes();
    // Mode 2: shows the warehouse the user has, and chooses it.
    bool AplicarAlmacenGuardado();
    void chkPTodos_Click(bool marcado);
    void Command1_Click();
    // The warehouse the box names: the entry picked from the list, or the
    // one whose description was typed. False when the read failed.
    bool AlmacenElegido(std::optional<qint32> *almacen);
    ReglasUsuario::DatosUsuario Datos() const;
    void Requerido(QWidget *caja, const QString &campo);

    qint16 m_accion = 0;
    QString m_usuario;
    std::optional<qint32> m_almacenGuardado;
};
