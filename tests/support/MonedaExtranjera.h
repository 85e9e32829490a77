#pragma once

#include <QString>

class CajaNumero;
class MensajesGrabadora;
class QComboBox;
class QPushButton;

// A sales document (invoice, credit note, quote) in dollars without its
// exchange rate, as a clerk comes to generate it.
namespace MonedaExtranjera {

inline const QString Dolares = QStringLiteral("USD - Dolar americano");
inline const QString PideTipoCambio = QStringLiteral("Debe Ingresar un Tipo de Cambio");

// Dolares picked from the currency's open list, the box left with Tab (its
// reminder asks for the rate and is taken off the record), the rate box
// never touched, then a click on the window's generate command. The
// window, shown, is made the active one first.
void GenerarSinTipoCambio(QComboBox *txtMoneda, CajaNumero *tdbTipoCambio, QPushButton *cmdGenerar,
                          MensajesGrabadora &mensajes);

// What the command answers: its one message, the focus back in the rate
// box, which stays empty.
void RevisarRechazo(const CajaNumero *tdbTipoCambio, const MensajesGrabadora &mensajes);

} // namespace MonedaExtranjera
