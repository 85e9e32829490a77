#pragma once

// The control builders of the sales document windows (invoice, credit note,
// quote) and of the pieces they share.
//
// Usage: a window calls ReiniciarTabs() before it builds its first control;
// every builder then names the control (tests find it by that name), places
// it in twips and gives it the next tab index of the window's order, so
// the pieces a window builds one after the other keep one order.
//
//     ControlesVenta::ReiniciarTabs();
//     cmbDocumento = ControlesVenta::Combo(this, "cmbDocumento", RectTwips(7200, 480, 1740, 315), false);
//     auto *grid = ControlesVenta::Rejilla(pagina, "MSFGrelacionados", RectTwips(5760, 120, 7500, 2300));
//
// The builders take the GUI thread's one counter: windows are built one at a
// time.

#include "core/base/Geometria.h"
#include "core/base/ModEstandarFormularios.h"

#include <QAnyStringView>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CajaNumero;
class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace ControlesVenta {

// The next tab index; the window's first control takes 0.
int &SiguienteTab();
void ReiniciarTabs();

template <class T> T *Nuevo(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *control = new T(padre);
    control->setObjectName(nombre);
    control->setGeometry(lugar);
    control->setProperty(ModEstandar::PropiedadTabIndex, SiguienteTab()++);
    return control;
}

// An editable combo inserts nothing the user types into its list.
QComboBox *Combo(QWidget *padre, QAnyStringView nombre, const QRect &lugar, bool editable = true);
QLineEdit *Texto(QWidget *padre, QAnyStringView nombre, const QRect &lugar);
CajaNumero *Numero(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &patron);
// An amount in the pesos' pattern. Only a document's five totals follow the
// decimals of its currency, when the currency changes; the pattern another
// window left behind (a receipt's, without decimals) is not this one's.
CajaNumero *Importe(QWidget *padre, QAnyStringView nombre, const QRect &lugar);
QCheckBox *Casilla(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar);
// An unnamed caption at (x, y) in twips.
QLabel *Etiqueta(QWidget *padre, const QString &texto, int x, int y, int ancho = 1500);
// A table whose rows the window numbers itself (no row headers) and whose
// cells are written in code only.
QTableWidget *Rejilla(QWidget *padre, QAnyStringView nombre, const QRect &lugar);
// A square of one colour, the pictures the grids show in their cells.
QPixmap Imagen(const QColor &color);
// A grid's headers, bold, with their widths in twips (1000 where none).
void Encabezados(QTableWidget *grid, const QStringList &textos, const QList<int> &anchos);

// A combo's reaction to a choice, its click and change in one: it runs once
// at each change of the entry (of the text, porTexto) whoever makes it, and
// once at each pick of the user, the entry already shown included, so that
// choosing a kind again applies it again after a new document undid it.
void AlElegir(QComboBox *combo, bool porTexto, const std::function<void()> &accion);

// A command that runs the window's routine (generate, preview): disabled
// while it runs, nothing started while another of the window's commands
// runs ('ocupado'), enabled again only while a routine is set.
template <class V>
void EjecutarComando(QWidget *comando, bool &ocupado, const std::function<void(V &)> &rutina, V &ventana)
{
    comando->setEnabled(false);
    if (!ocupado && rutina) {
        ocupado = true;
        rutina(ventana);
        ocupado = false;
    }
    comando->setEnabled(bool(rutina));
}

} // namespace ControlesVenta
