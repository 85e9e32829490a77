#pragma once

#include <QImage>
#include <QString>

// The bars of an article code: Code 128, whose Latin-1 letters (Ñ and the
// accented vowels) go through FNC4, so every code the article editor lets
// the user type can be printed. The label's layout draws this image.
namespace CodigoBarras {

// The code drawn in black on white, each module 'escala' pixels wide, with a
// quiet zone on both sides and no text. False, with the encoder's reason,
// for a code it refuses (empty, or a character outside Latin-1).
bool Generar(const QString &codigo, QImage *imagen, QString *error = nullptr, int escala = 2);

// The same written as a PNG file.
bool GuardarPng(const QString &codigo, const QString &ruta, QString *error = nullptr, int escala = 2);

} // namespace CodigoBarras
