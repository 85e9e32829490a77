/*
 * Fills Qt combo boxes from catalog statements in two stages. Leer runs the statement and collects
 * each row's item text and column-0 key into a Lectura. Only after that read succeeds do Vaciar,
 * Agregar and SeleccionarClave touch the combo. Llenar chains these steps for one combo from a
 * Relleno, VaciarYLlenar runs catalog routines over several combos in order, and ComboDe finds a
 * window's combo by object name. Leer and ComboDe write to the ErrorBD pointer on every call.
 */
#include "LlenadoCombos.h"

#include "core/db/Consulta.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace LlenadoCombos {

QString ClaveDescripcion(const Consulta &fila)
{
    return fila.Valor(0).toString() + u" - "_s + fila.Valor(1).toString();
}

QString PrimeraColumna(const Consulta &fila)
{
    return fila.Valor(0).toString();
}

bool Leer(const QString &sql, const QVariantList &valores, const Elemento &elemento, Lectura *lectura,
          ErrorBD *error, bool numerosExactos)
{
    // Both outputs are reset first, so a failed run reports only its own error and hands back an
    // empty Lectura.
    Anotar(error, {});
    *lectura = {};
    Consulta q(sql);
    for (const QVariant &valor : valores)
        q << valor;
    if (numerosExactos)
        q.NumerosExactos();
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    while (q.Siguiente()) {
        lectura->elementos << elemento(q);
        lectura->claves << q.Valor(0).toString();
    }
    return true;
}

void Vaciar(QComboBox *combo)
{
    combo->clear();
    if (combo->isEditable())
        combo->clearEditText();
}

void Agregar(QComboBox *combo, const QStringList &elementos)
{
    // indice is -1 for an empty combo, so setCurrentIndex below takes back the pick Qt makes of
    // the first appended item. An editable combo's text is restored after that call because
    // changing the index rewrites it.
    const QSignalBlocker silencio(combo);
    const int indice = combo->currentIndex();
    const QString texto = combo->currentText();
    combo->addItems(elementos);
    combo->setCurrentIndex(indice);
    if (combo->isEditable())
        combo->setEditText(texto);
}

bool SeleccionarClave(QComboBox *combo, int desde, const Lectura &lectura, const QString &clave)
{
    const qsizetype posicion = lectura.claves.indexOf(clave);
    // posicion counts within the read rows and desde shifts it into the combo: with 2 items
    // already listed and the key third in the read, the index is 4. The second test refuses any
    // position past the combo's end.
    if (posicion < 0 || desde + posicion >= combo->count())
        return false;
    combo->setCurrentIndex(desde + static_cast<int>(posicion));
    return true;
}

bool Llenar(QComboBox *combo, const Relleno &relleno, ErrorBD *error)
{
    Lectura lectura;
    if (!Leer(relleno.sql, relleno.valores, relleno.elemento, &lectura, error, relleno.numerosExactos))
        return false;
    if (relleno.vaciar)
        Vaciar(combo);
    // Taken after the optional emptying, so it is 0 then, and SeleccionarClave only ever looks
    // among the new items.
    const int desde = combo->count();
    Agregar(combo, lectura.elementos);
    if (!relleno.clavePorOmision.isEmpty())
        SeleccionarClave(combo, desde, lectura, relleno.clavePorOmision);
    return true;
}

bool VaciarYLlenar(const QList<std::pair<QComboBox *, Llenado>> &combos, ErrorBD *error)
{
    for (const auto &[combo, llenado] : combos) {
        Vaciar(combo);
        if (!llenado(combo, error))
            return false;
    }
    return true;
}

QComboBox *ComboDe(QWidget *ventana, const QString &nombre, ErrorBD *error)
{
    auto *combo = ventana ? ventana->findChild<QComboBox *>(nombre) : nullptr;
    // An ErrorBD is written on success too, clearing whatever the pointer held.
    Anotar(error, combo ? ErrorBD() : ErrorBD::Rechazo(u"La ventana no tiene el control "_s + nombre));
    return combo;
}

} // namespace LlenadoCombos
