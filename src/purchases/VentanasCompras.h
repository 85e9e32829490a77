#pragma once

#include "ModCompras.h"

#include "core/base/ModEstandarFormularios.h"

#include <QAnyStringView>
#include <QRect>
#include <QString>

#include <functional>

class CajaNumero;
class CapturaPartidas;
class QPlainTextEdit;
class QWidget;

// What the purchase, return and payment windows do alike around a save.
namespace VentanasCompras {

// The control with its tab index, for DeshabilitarControles.
template <class Control>
Control *Tab(Control *control, int indice)
{
    control->setProperty(ModEstandar::PropiedadTabIndex, indice);
    return control;
}

// A numeric box with its display pattern and tab index.
CajaNumero *Numero(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &patron, int tab);

// An amount box: "$#,##0.00" shown, the value kept whole (the taxes and
// the total are not rounded), never typed in.
CajaNumero *ImporteCaja(QWidget *padre, QAnyStringView nombre, const QRect &lugar, int tab);

// A number as the line grids show it.
QString TextoLinea(const Decimal &valor);

// Keeps the box's text within what its column holds.
void LimitarTexto(QPlainTextEdit *caja, int largo);

// Aceptar: the open cell box written into its cell, then by mode the save
// (1), the cancellation (3) or, viewing, the window closed.
void Aceptar(QWidget *ventana, CapturaPartidas *captura, int accion, const std::function<void()> &guardar,
             const std::function<void()> &cancelar);

// The movement concept a command needs, told to the user before anything
// is written when it is missing. False when it is missing or the read
// failed (reported).
bool ConceptoRegistrado(QWidget *ventana, const QString &concepto);

// A refusal or a failure of a save or a cancellation, told after its
// rollback. True when it was done.
bool Hecho(QWidget *ventana, const ModCompras::Resultado &r);

} // namespace VentanasCompras
