#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

class QWidget;

// What the user sees when a save or another routine fails, and the undo of
// the half-done save.
namespace ModEstandar {

// A database failure in a save: rolls the save back, then either shows the
// error window with the failure's error list (the main connection's last
// when it came with none) or, when the server was lost, reconnects and says
// that the save must be repeated.
void MostrarErrorBaseDatos(QWidget *ventana, const QString &contexto, const ErrorManejado &error);

// Any other failure: rolls back an open save and shows one message.
void MostrarErrorGeneral(QWidget *ventana, const QString &contexto, const ErrorManejado &error);

// The error list as text (for the error window's details). With no list of
// its own, the main connection's list is used. The error being handled, when
// its number is not 0, closes the text.
QString DescribirErroresADO(const ErrorBD *errores, const ErrorManejado &manejado = {});

} // namespace ModEstandar
