/*
 * Loads an image control's picture from a file, or clears it.
 */
#include "ControlesInforme.h"

bool ImagenInforme::CargarArchivo(const QString &ruta)
{
    QImage imagen;
    if (!imagen.load(ruta)) {
        // A failed load leaves no earlier picture behind.
        Picture = QImage();
        return false;
    }
    Picture = imagen;
    return true;
}
