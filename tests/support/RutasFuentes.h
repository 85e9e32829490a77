#pragma once

#include <QString>

// Folders of the clone the tests read from, fixed when the build is
// configured. They live in one generated file, not in compile definitions,
// so that the objects of a clone in another folder are the same and ccache
// can hand them over; only that file differs.
namespace RutasFuentes {

// The tests' source folder (tests/), where their reference files live.
QString Pruebas();
// ../shared/sat beside the clone.
QString SatJunto();

} // namespace RutasFuentes
