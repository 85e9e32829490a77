/*
 * Edits a PAC account's contract and, when a new one is typed, its password. The constructor
 * copies the static Accion and Cuenta that the grid set and fills the form for a modify. Any other
 * action disables saving, and Aceptar then does nothing. A save finds the row by RFC and PAC.
 */
#include "frmUsuariosPacs.h"

#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/db/Consulta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

constexpr int Ancho = 6600;
constexpr int Alto = 3300;

// USUARIOPAC and PASSWORDPAC hold 50 characters: a longer value would be
// refused or cut by the database.
constexpr int LargoCuenta = 50;
constexpr int LargoContrato = 99;

QLineEdit *Renglon(QWidget *padre, QAnyStringView nombre, const QString &etiqueta, int linea, int largo,
                   const QString &ayuda = {})
{
    const int y = 600 + linea * 420;
    Etiqueta(padre, QString(u"lbl"_s + nombre.toString().mid(3)), etiqueta, RectTwips(120, y + 30, 1500, 255),
             {.alineacion = Qt::AlignRight | Qt::AlignVCenter});
    return Caja(padre, nombre, RectTwips(1700, y, Ancho - 1940, 315), ayuda, largo);
}

} // namespace

frmUsuariosPacs::frmUsuariosPacs(QWidget *parent)
    : EditorSimple(u"frmUsuariosPacs"_s, u"Label1"_s, Ancho, Alto, parent), m_accion(Accion), m_cuenta(Cuenta)
{
    Label1 = lbltitulos;
    Label1->setText(u"Configuración de Usuarios PACS"_s);
    // The accept button from EditorSimple is renamed and relabelled as Guardar, so Aceptar still
    // handles its click.
    CmdGuardar = cmdAceptar;
    CmdGuardar->setObjectName("CmdGuardar");
    CmdGuardar->setText(u"&Guardar"_s);

    Etiqueta(this, "lblPac", u"Nombre Pac:"_s, RectTwips(120, 630, 1500, 255),
             {.alineacion = Qt::AlignRight | Qt::AlignVCenter});
    cmbPac = new QComboBox(this);
    cmbPac->setObjectName("cmbPac");
    cmbPac->setGeometry(RectTwips(1700, 600, Ancho - 1940, 315));
    Controles::Editable(cmbPac);
    cmbPac->lineEdit()->setMaxLength(LargoCuenta);
    cmbPac->setEditText(u"Seleccione Pac"_s);
    const QString ayudaPassword = u"Pasword de Usuario para servicion de Timbrado"_s;
    txtUserPac = Renglon(this, "txtUserPac", u"Usuario:"_s, 1, LargoCuenta,
                         u"Nombre de usuario para servicio de Timbrado"_s);
    txtPasswordPac = Renglon(this, "txtPasswordPac", u"Contraseña:"_s, 2, LargoCuenta, ayudaPassword);
    txtPasswordPac->setEchoMode(QLineEdit::Password);
    txtContrato = Renglon(this, "txtContrato", u"Contrato:"_s, 3, LargoContrato, ayudaPassword);

    QList<QWidget *> orden;
    orden << cmbPac << txtUserPac << txtPasswordPac << txtContrato << CmdGuardar << cmdCancelar;
    for (int i = 0; i < orden.size(); ++i) {
        Tab(orden[i], i);
        if (i > 0)
            setTabOrder(orden[i - 1], orden[i]);
    }

    if (m_accion == 2) {
        setWindowTitle(u"Modificando un Pac"_s);
        cmbPac->setEditText(m_cuenta.pac);
        txtUserPac->setText(m_cuenta.usuario);
        txtContrato->setText(m_cuenta.contrato);
        ModEstandar::DeshabilitarControles(this, 0, 1);
        // The password box is left empty, so the cursor starts where a new password would be
        // typed.
        txtPasswordPac->setFocus(Qt::OtherFocusReason);
    } else {
        // With saving disabled, a window opened without action 2 can only be cancelled.
        CmdGuardar->setEnabled(false);
    }
}

void frmUsuariosPacs::Aceptar()
{
    if (m_accion != 2)
        return;
    // The row is found by its RFC too: other taxpayers' accounts at the
    // same PAC stay as they are. A NULL RFC or PAC reached the grid as
    // an empty text.
    const QString password = txtPasswordPac->text();
    // An empty password box leaves the stored password as it is and updates only the contract. The
    // binding order below follows the statement chosen here: contract, then the password if one
    // was typed, then RFC and PAC.
    Consulta q(password.isEmpty() ? u"UPDATE USUARIOSPACS SET CONTRATO = ? "
                                    "WHERE COALESCE(RFC, '') = ? AND COALESCE(PAC, '') = ?"_s
                                  : u"UPDATE USUARIOSPACS SET CONTRATO = ?, PASSWORDPAC = ? "
                                    "WHERE COALESCE(RFC, '') = ? AND COALESCE(PAC, '') = ?"_s);
    q << txtContrato->text();
    if (!password.isEmpty())
        q << password;
    q << m_cuenta.rfc << m_cuenta.pac;
    if (!q.Ejecutar()) {
        FalloBD(u"CmdGuardar_Click"_s, q.Error());
        return;
    }
    // Cleared once the statement has run, even when no row matched, so a typed password is never
    // left in the box.
    txtPasswordPac->clear();
    // No matching row means the account was removed or renamed while the editor was open. The
    // window stays open after the message.
    if (q.query().numRowsAffected() <= 0) {
        Mensajes::Mostrar(u"La cuenta de "_s + m_cuenta.rfc + u" en "_s + m_cuenta.pac + u" ya no existe"_s,
                          Mensajes::Icono::Exclamacion);
        return;
    }
    Mensajes::Mostrar(u"Datos Modificados Correctamente."_s);
    close();
}
