#pragma once

#include <QFont>
#include <QString>

// The windows and layouts are drawn for the type faces of the systems they
// were designed on, which a Linux machine lacks. Each such family stands
// for an installed one with the same widths (the Liberation fonts are
// metric-compatible with Arial, Times New Roman and Courier New), so every
// caption fits its control as laid out.
namespace Letras {

// The installed family that stands for 'familia' (any case); a family not
// in the table gets the sans-serif one.
QString Sustituto(const QString &familia);

// The windows' own font when they set none: MS Sans Serif, 8.25 points.
QFont LetraVentanas();

// Makes every family of the table draw as its substitute and gives the
// application the windows' font. Called once, after QApplication exists.
void Instalar();

} // namespace Letras
