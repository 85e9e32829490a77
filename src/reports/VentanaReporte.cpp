/*
 * Runs a report's read under a wait cursor. On failure it shows the database error; otherwise it
 * hands the rows to the layout maker and opens the preview.
 */
#include "VentanaReporte.h"

#include "core/common/ErroresBD.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace VentanaReporte {

VisorReporte *Visualizar(QWidget *ventana, const QString &donde, const Lector &leer, const Creador &crear, bool vacio)
{
    FilasInforme filas;
    ErrorBD error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool leidas = leer(filas, error);
    // The cursor is restored before any message box, so the error window does not open under the
    // wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!leidas) {
        ModEstandar::MostrarErrorBaseDatos(ventana, donde, ErrorManejado::De(error));
        return nullptr;
    }
    // With no rows and vacio false, null is returned and no message is shown.
    if (filas.filas.isEmpty() && !vacio)
        return nullptr;
    return Informe::Mostrar(crear(std::move(filas)));
}

} // namespace VentanaReporte
