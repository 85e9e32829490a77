/*
 * Finds a section's control by name, ignoring letter case. The search is depth-first through
 * frames, so a control inside a frame is found before controls listed after that frame; the first
 * match wins.
 */
#include "SeccionInforme.h"

namespace {

ControlInforme *Buscar(const std::vector<std::unique_ptr<ControlInforme>> &controles, const QString &nombre)
{
    for (const auto &control : controles) {
        if (control->Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return control.get();
        if (control->clase() == ControlInforme::Clase::Marco)
            if (ControlInforme *dentro = Buscar(static_cast<MarcoInforme *>(control.get())->Controles, nombre))
                return dentro;
    }
    return nullptr;
}

} // namespace

ControlInforme *SeccionInforme::Control(const QString &nombre) const
{
    return Buscar(Controles, nombre);
}
