#pragma once

#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <utility>

class Consulta;
class QComboBox;
class QWidget;

// What every SAT catalog combo filler does: read the whole statement first,
// then append its items. Appending is not a pick: the combo's signals are
// held while items go in and its text and selection come back as they were
// (Qt makes the first item of an empty combo current). Emptying and choosing
// a default item are real changes, so the window hears of them.
namespace LlenadoCombos {

// The text of one row's item.
using Elemento = std::function<QString(const Consulta &fila)>;

// Columns 0 and 1 joined by " - ", as they stand; a null counts as empty.
QString ClaveDescripcion(const Consulta &fila);
// Column 0 alone.
QString PrimeraColumna(const Consulta &fila);

// The items of a statement, with the key (column 0) of each.
struct Lectura {
    QStringList elementos;
    QStringList claves;
};

// Runs the statement with its values bound. False, with nothing read, when
// it fails.
bool Leer(const QString &sql, const QVariantList &valores, const Elemento &elemento, Lectura *lectura,
          ErrorBD *error, bool numerosExactos = false);

// Empties the list and the text.
void Vaciar(QComboBox *combo);

// Appends the items, leaving the combo's text and selection as they were.
void Agregar(QComboBox *combo, const QStringList &elementos);

// Selects the first of the items appended at desde whose key is clave.
// False when none is.
bool SeleccionarClave(QComboBox *combo, int desde, const Lectura &lectura, const QString &clave);

struct Relleno {
    QString sql;
    QVariantList valores = {};
    Elemento elemento = ClaveDescripcion;
    bool vaciar = false;
    // Selected after the fill when one of the new items has this key.
    QString clavePorOmision = {};
    bool numerosExactos = false;
};

// Reads, then empties when asked, appends and selects the default. A failed
// read leaves the combo untouched.
bool Llenar(QComboBox *combo, const Relleno &relleno, ErrorBD *error);

// A catalog routine that fills a combo (Mod_Consulta_Catalogos_33's).
using Llenado = bool (*)(QComboBox *, ErrorBD *);
// Each combo emptied and filled by its routine, in order. False, with the
// failure in *error, at the first that failed; the later ones stay as they
// were.
bool VaciarYLlenar(const QList<std::pair<QComboBox *, Llenado>> &combos, ErrorBD *error);

// The window's combo of that object name; nullptr, with the reason in
// *error, when it has none.
QComboBox *ComboDe(QWidget *ventana, const QString &nombre, ErrorBD *error);

} // namespace LlenadoCombos
