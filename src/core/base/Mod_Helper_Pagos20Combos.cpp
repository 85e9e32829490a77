/*
 * Reads and selects catalog keys in combo boxes whose entries hold key and description in one
 * text. ObtenerClaveTexto is the core: a fixed longitud cuts the first characters, and the -1
 * sentinel cuts at the delimiter. The combo readers and DesglosaImpuestos go through it, or mirror
 * it with the blank as separator. The selectors walk the entries in order and keep the key of the
 * last entry that had a separator, so that key carries over to the entries after it that have
 * none.
 */
#include "Mod_Helper_Pagos20Combos.h"

#include <QComboBox>

namespace Mod_Helper_Pagos20 {

namespace {

constexpr qint16 PorDelimitador = -1;

QString PrimerosCaracteres(const QString &texto, qint16 longitud)
{
    // Example: "601 - General" with longitud 3 gives "601"; "60" with 3 gives "" rather than a
    // shorter key.
    return texto.size() < longitud ? QString() : texto.left(longitud);
}

// An empty delimiter splits nothing: the whole text is its first and last part.
QString PrimeraParte(const QString &texto, const QString &delimitador)
{
    const qsizetype posicion = delimitador.isEmpty() ? -1 : texto.indexOf(delimitador);
    return (posicion < 0 ? texto : texto.left(posicion)).trimmed();
}

QString UltimaParte(const QString &texto, const QString &delimitador)
{
    const qsizetype posicion = delimitador.isEmpty() ? -1 : texto.lastIndexOf(delimitador);
    // Skips the delimiter itself: "601 - General" with "-" finds it at 4, mid(5) is " General",
    // trimmed to "General".
    return (posicion < 0 ? texto : texto.mid(posicion + delimitador.size())).trimmed();
}

} // namespace

QString ObtenerClaveTexto(const QString &texto, const QString &delimitador, qint16 longitud)
{
    if (texto.isEmpty())
        return {};
    if (longitud != PorDelimitador)
        return PrimerosCaracteres(texto, longitud);
    return PrimeraParte(texto, delimitador);
}

QString ObtenerClaveCombo(const QComboBox *combo, const QString &delimitador, qint16 longitud)
{
    return ObtenerClaveTexto(combo->currentText(), delimitador, longitud);
}

QString ObtenerClaveComboEspacio(const QComboBox *combo, qint16 longitud)
{
    const QString texto = combo->currentText();
    if (texto.isEmpty())
        return {};
    if (longitud != PorDelimitador)
        return PrimerosCaracteres(texto, longitud);
    const qsizetype blanco = texto.indexOf(QLatin1Char(' '));
    return blanco < 0 ? QString() : texto.left(blanco);
}

void SeleccionarClaveCombo(QComboBox *combo, const QString &clave, const QString &delimitador,
                           qint16 longitud)
{
    // Fixed-length keys are never searched for; only the delimiter form selects.
    if (longitud != PorDelimitador)
        return;
    QString parteClave;
    for (int i = 0; i < combo->count(); ++i) {
        const QString entrada = combo->itemText(i);
        if (entrada.isEmpty())
            continue;
        // With an empty delimitador parteClave stays "", so an empty clave selects the first
        // non-empty entry, while UltimaParte compares the whole trimmed text.
        if (!delimitador.isEmpty() && entrada.contains(delimitador))
            parteClave = PrimeraParte(entrada, delimitador);
        if (clave == parteClave || clave == UltimaParte(entrada, delimitador)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void SeleccionarTextoCombo(QComboBox *combo, const QString &texto)
{
    if (combo->count() == 0)
        return;
    const int indice = combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // On an editable combo setCurrentIndex also puts the entry's text in the edit box.
    if (indice >= 0)
        combo->setCurrentIndex(indice);
    else if (combo->isEditable())
        combo->setEditText(texto);
}

void SeleccionarClaveComboEspacio(QComboBox *combo, const QString &clave, qint16 longitud)
{
    if (longitud != PorDelimitador)
        return;
    // With no entries the key can only be shown as typed text, and only an editable combo takes
    // text.
    if (combo->count() == 0) {
        if (combo->isEditable())
            combo->setEditText(clave);
        return;
    }
    QString claveEntrada;
    for (int i = 0; i < combo->count(); ++i) {
        const QString entrada = combo->itemText(i);
        // claveEntrada starts as "", so a first entry without a blank matches an empty key.
        const qsizetype blanco = entrada.indexOf(QLatin1Char(' '));
        if (blanco >= 0)
            claveEntrada = entrada.left(blanco);
        if (claveEntrada == clave) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

bool DesglosaImpuestos(const QString &objetoImpDR)
{
    // Example: "02 - Con objeto" cuts at "-" and trims to "02", true; the bare key "02" is also
    // true; "01 - Sin objeto" or "" gives false.
    return ObtenerClaveTexto(objetoImpDR, QStringLiteral("-")) == QLatin1String("02");
}

} // namespace Mod_Helper_Pagos20
