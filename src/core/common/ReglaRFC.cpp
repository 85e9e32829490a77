/*
 * Checks an RFC's shape one character at a time against the set allowed at its position, paints or
 * refuses the box from that check, and ties two radio options to the generic tax IDs. Limpiar
 * unchecks an option even inside an exclusive group; EnlazarGenericos uses it when binding and
 * again whenever the box is left with text other than either generic ID.
 */
#include "ReglaRFC.h"

#include "core/base/MarcasCaja.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ValidarAlSalir.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace ReglaRFC {

namespace {

void Limpiar(QRadioButton *opcion)
{
    // An exclusive option cannot be unchecked by itself.
    const bool exclusiva = opcion->autoExclusive();
    opcion->setAutoExclusive(false);
    opcion->setChecked(false);
    // The option gets back its former exclusivity, so clicks keep behaving as a group.
    opcion->setAutoExclusive(exclusiva);
}

} // namespace

bool ConForma(const QString &rfc)
{
    if (rfc.size() != 12 && rfc.size() != 13)
        return false;
    const QString letras = u"ABCDEFGHIJKLMNOPQRSTUVWXYZÑ&"_s;
    const QString digitos = u"1234567890"_s;
    const QString homoclave = u"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZÑ&"_s;
    // The letters are the first size minus 9 characters: "XAXX010101000" (13) gives 4 letters at
    // 0..3, digits at 4..9 and the homoclave at 10..12; a 12-character RFC gives 3 letters.
    const qsizetype nombre = rfc.size() - 9;
    for (qsizetype i = 0; i < rfc.size(); ++i) {
        const QString &lista = i < nombre ? letras : i < nombre + 6 ? digitos : homoclave;
        if (!lista.contains(rfc.at(i), Qt::CaseSensitive))
            return false;
    }
    return true;
}

bool ConfiguraRFC(QLineEdit *caja, const QString &cadena)
{
    if (ConForma(cadena)) {
        MarcasCaja::Pintar(caja, MarcasCaja::Blanco);
        return false;
    }
    ModEstandar::RechazarCaja(caja, u"Configuracíon del RFC no valida"_s, u"ZORVATFAC (validando RFC)"_s);
    return true;
}

void EnlazarGenericos(QLineEdit *caja, QRadioButton *nacional, QRadioButton *extranjero)
{
    Limpiar(nacional);
    Limpiar(extranjero);
    // The connections are owned by the box as context, so they end when it is destroyed.
    QObject::connect(nacional, &QRadioButton::clicked, caja, [caja] { caja->setText(RFCNacional); });
    QObject::connect(extranjero, &QRadioButton::clicked, caja, [caja] { caja->setText(RFCExtranjero); });
    ValidarAlSalir::Instalar(caja, [caja, nacional, extranjero] {
        const QString texto = caja->text();
        if (texto != RFCNacional && texto != RFCExtranjero) {
            Limpiar(nacional);
            Limpiar(extranjero);
        }
        return false;
    });
}

} // namespace ReglaRFC
