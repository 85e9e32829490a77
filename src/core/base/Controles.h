#pragma once

#include "FiltroTeclas.h"
#include "Geometria.h"

#include <QAnyStringView>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <optional>

class CajaFecha;
class EtiquetaBoton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The labels, text boxes, clickable captions and buttons of a window built in
// code. Use these for those controls rather than creating them by hand: each
// is named after the member that holds it (tests find it by that name), set
// at its place (RectTwips) and drawn the way the windows draw it. Other kinds
// of control (frames, group boxes) go through Colocar.
namespace Controles {

// The dark blue of the captions on the sign-in and server windows.
inline constexpr QColor AzulMarino(0, 0, 128);

// How a caption is drawn where it departs from its window. What is left unset
// keeps following the window, so a window that changes its font or palette
// later changes its captions too.
struct Aspecto {
    QColor color = {}; // not valid: the window's text colour
    std::optional<QFont> letra = std::nullopt;
    Qt::Alignment alineacion = {}; // none: the control's own (left, a clickable caption's centre)
    bool ajustar = false;          // long text wraps onto more lines
};

QLabel *Etiqueta(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                 const Aspecto &aspecto = {});

// The bold 12-point caption at the top of a catalog or settings window, in
// the window's own font family.
QFont LetraTitulo(const QWidget *ventana);

// A text box starting empty. Largo 0 keeps Qt's limit. A filter, upper-casing
// or both go into a FiltroTeclas owned by the box.
QLineEdit *Caja(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &ayuda = {},
                int largo = 0, FiltroTeclas::Mayusculas mayusculas = FiltroTeclas::Mayusculas::No,
                FiltroTeclas::Filtro filtro = {});

// Lets the user type in a drop-down list, keeping what is typed as typed:
// nothing completes it, a text that matches an entry in another letter case
// is not swapped for the entry on Enter or on leaving the box, and what is
// typed is never added to the list. A text that names an entry exactly
// (letter case included) is that entry, and so is an entry picked with the
// arrows or the mouse. Every list the user types in goes through here; the
// boxes that complete on their own terms do so on top of it.
void Editable(QComboBox *combo);

// A drop-down list the user may also type in (Editable).
QComboBox *ListaEditable(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &ayuda = {});

// A date box (CajaFecha) shown as dd/MM/yyyy, with its calendar.
CajaFecha *Fecha(QWidget *padre, QAnyStringView nombre, const QRect &lugar);

// A caption the user clicks in place of a button.
EtiquetaBoton *Accion(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                      const QString &ayuda = {}, const Aspecto &aspecto = {});

// Which button of a dialog Enter clicks.
enum class Enter {
    Normal,     // Qt's rule: the button that has the focus, else the default one
    PorOmision, // the default button
    Nunca,      // not even when it has the focus: the default one is clicked
};

QPushButton *Boton(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                   const QString &ayuda = {}, Enter enter = Enter::Normal);

// The button that leaves its window without using its boxes (Salir,
// Cancelar, Cerrar): it acts at once, whatever the boxes hold
// (Foco::OrdenDeSalida).
QPushButton *BotonSalida(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                         const QString &ayuda = {});

// A control the window keeps beyond its parent's edge on purpose, where the
// user neither sees nor reaches it, carries this property set to true.
inline constexpr const char *PropiedadFueraDeVista = "fueraDeVista";
void FueraDeVista(QWidget *control);

// A default or cancel button the window keeps out of sight: Enter clicks the
// default one though no button is on show. It lies beyond the window's edge
// (lugar must not meet the window) rather than being hidden, because a dialog
// gives Enter only to a visible button.
QPushButton *BotonOculto(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                         const QString &ayuda, Enter enter);

// A multi-line box holds no more than its column takes, typed or pasted: the
// excess is cut off as it arrives, the cursor kept where it was.
void LimitarLargo(QPlainTextEdit *caja, int largo);

} // namespace Controles
