#pragma once

#include <QtGlobal>

// Printout options a window sets for the layouts it prints next.
namespace Reporte {

// 1 when an invoice or note printout shows each line's details (its taxes,
// its customs data), 0 when not. Kept until a window sets it again.
inline qint16 Detallado = 0;

} // namespace Reporte
