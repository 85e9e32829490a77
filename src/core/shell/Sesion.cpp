#include "Sesion.h"

#include "MIDZorvat.h"
#include "ModValidaAltaAtebInicio.h"
#include "core/db/Conexion.h"

#include <QCoreApplication>
#include <QThread>

namespace ModEstandar {

void IniciarSesion()
{
    auto *ventana = new MIDZorvat;
    VentanaPrincipal = ventana;
    // A failed reconnection still opens the main window: its start steps
    // then fail one by one without stopping it.
    (void)ModValidaAltaAteb::AbrirConexionYActualizarVarsis(ServidorBD, UsuarioBD, PasswordBD, BaseDatos);
    ventana->Form_Load();
    ventana->showMaximized();
}

void TerminarProceso(int codigo)
{
    if (!ProcesoTerminado) {
        ProcesoTerminado = true;
        CodigoSalida = codigo;
    }
    TerminarAplicacion(); // returns at once when it is what brought us here
    // Before the main loop runs there is no loop to leave: main() sees the
    // flag. (Leaving a loop that is not running would make every later one
    // return at once.)
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(CodigoSalida);
}

} // namespace ModEstandar
