#pragma once

#include "output/Documento.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// Small hand-made documents for the preview and export tests, so that they
// need no report run.
namespace DocumentoPrueba {

ElementoDocumento Texto(const QString &texto, const QRect &lugar, double puntos = 10);
ElementoDocumento Rectangulo(const QRect &lugar, const QColor &fondo);
ElementoDocumento Imagen(const QRect &lugar, const QColor &color);

// One page per list of items, Letter, portrait.
DocumentoCompartido Paginas(const QList<QList<ElementoDocumento>> &paginas);
// n pages, each with the text "Página i de n" at the top.
DocumentoCompartido Numeradas(int n);

// The standard output of a program, nothing when it failed to run or exited
// with an error (which is printed).
std::optional<QByteArray> Salida(const QString &programa, const QStringList &argumentos);

// pdftotext -layout of a file, blanks at the ends of lines and empty lines
// removed and every run of blanks shortened to one.
QString TextoPdf(const QString &archivo);

} // namespace DocumentoPrueba
