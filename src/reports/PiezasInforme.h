#pragma once

#include "output/Informe.h"

#include <QDate>
#include <QString>

// What the cash-cut and purchases layouts build alike.
namespace PiezasInforme {

// An 8-point Arial caption.
EtiquetaInforme *Rotulo(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &texto,
                        bool negrita = false, Qt::Alignment alineacion = Qt::AlignLeft);

// titulo, " del " first "  al  " last, the days as dd/mm/yyyy.
QString TituloRango(const QString &titulo, const QDate &desde, const QDate &hasta);

// The page footer: a rule, "Página" n "de" N at the left, and the label of
// the time of printing at the right, which it returns.
EtiquetaInforme *PieConHora(SeccionInforme &pie, int ancho);

// The time of printing as lblNow shows it: "dd/MMM/yyyy hh:mm:ss".
QString Hora(const QDateTime &ahora);

} // namespace PiezasInforme
