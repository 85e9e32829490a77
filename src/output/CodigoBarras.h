#pragma once

#include <QImage>
#include <QString>

// Barcodes through libzint, as an image of bars only (the engine prints the
// human-readable text itself, as text a PDF reader can find).
namespace CodigoBarras {

// The symbol of 'datos' in the symbology 'estilo' (a libzint BARCODE_*
// number), black bars on white with a quiet zone on both sides, each module
// 'escala' pixels wide. In Code 128 the Latin-1 letters (Ñ, the accented
// vowels) go through FNC4, so any code an article may carry can be printed.
// A null image with the reason in 'error' when the data is refused (empty,
// or characters the symbology cannot carry).
QImage Generar(int estilo, const QString &datos, int escala = 2, QString *error = nullptr);

// Code 128, the layouts' usual symbology.
int Code128();

// The symbol written as a PNG file; false with the reason when it cannot be.
bool GuardarPng(int estilo, const QString &datos, const QString &ruta, QString *error = nullptr, int escala = 2);

} // namespace CodigoBarras
