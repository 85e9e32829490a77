#pragma once

#include <QImage>
#include <QString>

// Barcodes through libzint, as an image of bars only (the engine prints the
// human-readable text itself, as text a PDF reader can find).
namespace CodigoBarras {

// The symbol of 'datos' in the symbology 'estilo' (a libzint BARCODE_*
// number), one module a pixel wide scaled by 'escala'. A null image with the
// reason in 'error' when libzint refuses the data.
QImage Generar(int estilo, const QString &datos, int escala = 2, QString *error = nullptr);

// Code 128, the layouts' usual symbology.
int Code128();

} // namespace CodigoBarras
