#pragma once

#include "Documento.h"

class QPagedPaintDevice;
class QWidget;

// The printer of the report previews. The program prints through the
// system's printer dialog; tests install a recorder.
class PuertoImpresora {
public:
    virtual ~PuertoImpresora() = default;
    // Prints the pages desde to hasta (1-based; -1 and -1: all, and the
    // user may choose in the dialog). False when cancelled or not printed.
    virtual bool Imprimir(QWidget *padre, const Documento &documento, int desde, int hasta) = 0;

    static void Instalar(PuertoImpresora *puerto); // not owned; nullptr restores the system's
    static PuertoImpresora &Actual();
};

// Draws the pages desde to hasta (1-based; -1 and -1: all; out of range:
// the nearest) one to a sheet of a device whose page is already the
// document's paper, edge to edge. False when nothing could be drawn.
bool ImprimirPaginas(QPagedPaintDevice &destino, const Documento &documento, int desde, int hasta);
