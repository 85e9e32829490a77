#pragma once

#include <QDate>
#include <QList>
#include <QMetaObject>

#include <optional>

class CajaFecha;
class QAbstractButton;

// A date box whose text the clerk made no date ("31/02/2026", typed after a
// click into it) put right with the box's own keys, each way a row of the
// test's table (columns "motor" and "abrir"): F4, the next day picked in
// the calendar and Up; or Alt+Down, the day before picked and Down. The
// clerk first types a date of his own into the box and leaves it by Tab;
// the calendar opens on that date and the keys start from it.
namespace FechaCorregida {

// The date typed first: neither its day nor its month is today's.
inline const QDate Tenia(2026, 3, 9);

void AgregarCasos();
// The date the box holds once put right, the focus still in it; nothing
// (and the test failed) when a key did not do its part.
std::optional<QDate> Corregir(CajaFecha *caja);
// Both days of a range put right so, the second left by Tab: true when each
// box holds the date it was put right to (the test failed otherwise).
bool Rango(CajaFecha *desde, CajaFecha *hasta);

// The date the box holds at each click on the button, read as the click is
// released on it, before the window acts on the click: what a save that
// reads the box reads.
class AlPulsar {
public:
    AlPulsar(QAbstractButton *boton, const CajaFecha *caja);
    ~AlPulsar();
    AlPulsar(const AlPulsar &) = delete;
    AlPulsar &operator=(const AlPulsar &) = delete;

    QList<QDate> leidas;

private:
    QMetaObject::Connection m_conexion;
};

} // namespace FechaCorregida
