#pragma once

#include "Mensajes.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Routines the windows call from their handlers: key filters, the required
// box check, and the clearing and disabling of a window's controls.
//
// What the routines take for the old form controls:
// - a text box is a QLineEdit (not the one inside a spin box, date box or
//   combo box) or, for multi-line text, a QPlainTextEdit; a QTextEdit is a
//   rich-text box and is not one;
// - a numeric box is a QSpinBox or a QDoubleSpinBox; a QLineEdit with a
//   number validator is a text box here;
// - a control's tag is its dynamic property PropiedadTag, a text;
// - a control's tab index is its dynamic property PropiedadTabIndex, an
//   integer. Windows set it to the tab index their layout gives the control;
//   a control without it has no tab index. The focus chain is not used: Qt
//   adds the inner parts of compound controls to it and reorders it on
//   setTabOrder, so positions in it are not stable.
// Only the controls of the window itself count: other windows parented to
// it (pickers, dialogs) are left out.
namespace ModEstandar {

inline constexpr char PropiedadTag[] = "Tag";
inline constexpr char PropiedadTabIndex[] = "TabIndex";

// Key filters over ANSI (Windows-1252) key codes: the code back when its
// character is allowed, compared without regard to case, else 0, which
// swallows the key. Backspace (8) and Enter (13) always pass. Installed on a
// box through FiltroTeclas.
qint16 SoloDigitos(qint16 codigo);
// Free text: digits, letters with ñ, accented vowels, the blank, the double
// quote, the apostrophe and / - + * . : _ , ( ) [ ] $ % & #.
qint16 SoloCaracteresValidos(qint16 codigo);
// Tax IDs: digits, letters with ñ, and &.
qint16 SoloCaracteresRFC(qint16 codigo);

// Paints a box light yellow when it needs the user's attention (a blank
// required value, a value of the wrong shape), white otherwise.
void MarcarCampo(QWidget *caja, bool marcado);

// Brings forward the tab pages that hold the box, then gives it the focus
// (a box on a page not showing cannot take it).
void EnfocarCaja(QWidget *caja);

// A box whose value a check refused: painted light yellow, the warning shown
// (exclamation, OK only) and the box given the focus.
void RechazarCaja(QWidget *caja, const QString &texto, const QString &titulo = Mensajes::TituloAplicacion);
// The same for a box the clerk tried to leave: the focus goes back into it
// without the control he reached counting as left (Foco::Devolver).
void RechazarAlSalir(QWidget *caja, const QString &texto);

// True when the box is blank (only white space): it is then painted light
// yellow, named in a warning and given the focus, its tab page brought
// forward. A filled box is painted white. The warning names the box by its
// object name less its three-letter kind prefix (txtNombre: "Nombre").
bool ValidarCampoRequerido(QLineEdit *caja);
bool ValidarCampoRequerido(QPlainTextEdit *caja);

// Empties the window's text boxes and sets its numeric boxes (spin boxes and
// CajaNumero) to 0, before a new document. Text boxes tagged Ingresopor,
// Descuento, DescripRet1 or DescripRet2 and numeric boxes tagged Impuesto
// (in any letter case) keep their values; no other control is touched.
void LimpiarCajasTexto(QWidget *formulario);

// Disables every control of the window whose tab index lies from primero to
// ultimo, both included; labels stay as they are. Nothing is ever enabled.
void DeshabilitarControles(QWidget *formulario, qint16 primero, qint16 ultimo);

// The digits 0-9 and commas of the text, in order; the text unchanged when
// it has none.
QString SoloNumerosYComas(const QString &texto);

} // namespace ModEstandar
