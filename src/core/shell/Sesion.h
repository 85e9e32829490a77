#pragma once

#include <QPointer>

class MIDZorvat;

// The run of the program after start-up: the signed-in session, its main
// window, and the end of the run.
namespace ModEstandar {

// The main window of the session; created by IniciarSesion.
inline QPointer<MIDZorvat> VentanaPrincipal;

// The start after a successful sign-in: creates the main window, reopens
// the connection (reconciling the settings row once more), runs the main
// window's start steps and shows it. Nothing here stops the start.
void IniciarSesion();

// Ends the run: closes the connection and leaves every event loop, so
// main() returns. Code that runs before the main loop starts checks
// ProcesoTerminado and returns at once.
void TerminarProceso(int codigo = 0);
inline bool ProcesoTerminado = false;
inline int CodigoSalida = 0;

} // namespace ModEstandar
