#pragma once

#include <QDate>

#include <optional>

class CajaFecha;

// A date box whose text the clerk made no date ("31/02/2026", typed after a
// click into it) put right with the box's own keys, each way a row of the
// test's table (columns "motor" and "abrir"): F4, the next day picked in
// the calendar and Up; or Alt+Down, the day before picked and Down. The
// calendar opens on the date the box held and the keys start from it.
namespace FechaCorregida {

void AgregarCasos();
// The date the box holds once put right, the focus still in it; nothing
// (and the test failed) when a key did not do its part.
std::optional<QDate> Corregir(CajaFecha *caja);
// Both days of a range put right so, the second left by Tab: true when each
// box holds the date it was put right to (the test failed otherwise).
bool Rango(CajaFecha *desde, CajaFecha *hasta);

} // namespace FechaCorregida
