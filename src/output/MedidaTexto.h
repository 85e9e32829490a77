#pragma once

#include <QFont>
#include <QString>

// Text is measured as it will print, at 1440 dots an inch (one dot a twip),
// never on the screen, and with fonts every machine has: a layout drawn in
// Arial or Times New Roman measures and prints in the metric-compatible
// Liberation fonts, so wrapping, growth and page breaks come out the same
// everywhere.
namespace MedidaTexto {

// The font as the engine prints it: the family replaced by its fixed
// substitute, the point size kept.
QFont LetraFija(const QFont &letra);

// Height in twips of 'texto' in a box 'ancho' twips wide; wrapped at words
// or, with 'cualquierParte', anywhere (seals and long keys have no blanks).
int Alto(const QString &texto, const QFont &letra, int ancho, bool ajustar, bool cualquierParte);

// Width in twips of the text on one line.
int Ancho(const QString &texto, const QFont &letra);

} // namespace MedidaTexto
