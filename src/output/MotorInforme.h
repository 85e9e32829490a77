#pragma once

#include "Documento.h"

class Informe;
struct EstadoInforme;

// The band engine behind Informe::Ejecutar: formats the sections in order,
// measures and grows their controls, breaks pages and fills the page count.

class MotorInforme {
public:
    // Runs the layout into a document; false when an event or the source
    // cancelled the run (the error is the layout's ErrorEjecucion).
    static bool Ejecutar(Informe &informe, Documento &documento);
    static EstadoInforme &Estado(Informe &informe);
};
