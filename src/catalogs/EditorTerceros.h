#pragma once

#include "core/base/FiltroTeclas.h"

#include <QAnyStringView>
#include <QList>
#include <QString>

class CajaNumero;
class QLineEdit;
class QWidget;

// What the customer and supplier editors share: their boxes in two columns
// of captioned rows, each with its tab index, and the accept's second look
// at what the key filters would have let in.
namespace EditorTerceros {

// Where a row of the editor stands: the column (0 left, 1 right) and the
// row within it, counted from the top.
struct Lugar {
    int columna;
    int fila;
};

// A captioned text box at the place, with its filter and tab index.
QLineEdit *Caja(QWidget *padre, QAnyStringView nombre, const QString &etiqueta, Lugar lugar, int largo,
                FiltroTeclas::Mayusculas mayusculas, FiltroTeclas::Filtro filtro, int tabIndex,
                const QString &ayuda = {});
// A captioned numeric box: its pattern, and its range of -99,999 to 99,999.
CajaNumero *Numero(QWidget *padre, QAnyStringView nombre, const QString &etiqueta, Lugar lugar,
                   const QString &patron, int tabIndex, const QString &ayuda = {});
// The caption and box places of a row, for the controls the editor builds itself.
QRect LugarEtiqueta(Lugar lugar);
QRect LugarCaja(Lugar lugar, int ancho = 0);

// A paste or a text set by code skips a box's key filter. True when the box
// holds a character its filter refuses: the box is painted, named in a
// warning and given the focus. Letters the filter only turns to upper case
// are turned in the box, and a box without a filter always passes.
bool CaracteresRechazados(QLineEdit *caja);

// The accept's first checks: the name, the tax ID (present and of its
// shape), the required boxes in order, then the second look at the filtered
// boxes in order. True when the accept must stop (the box is marked, the
// user told, the focus on it).
bool DatosRechazados(QLineEdit *nombre, QLineEdit *rfc, const QList<QLineEdit *> &requeridas,
                     const QList<QLineEdit *> &filtradas);

// The money pattern of the credit boxes.
inline const QString PatronMoneda = QStringLiteral("$#,###,###,###,##0.00; -$#,###,###,###,##0.00");

} // namespace EditorTerceros
