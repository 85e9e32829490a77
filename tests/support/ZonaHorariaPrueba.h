#pragma once

#include <QByteArray>

// The workstation's time zone as a test sets it: in effect for as long as
// the object lives, the earlier one put back after. The clock's rules are
// read again at every conversion, so no restart is needed.
class ZonaHorariaPrueba {
public:
    explicit ZonaHorariaPrueba(const char *zona);
    ~ZonaHorariaPrueba();
    ZonaHorariaPrueba(const ZonaHorariaPrueba &) = delete;
    ZonaHorariaPrueba &operator=(const ZonaHorariaPrueba &) = delete;

    // Mexico City's zone, whose clocks went from 02:00 to 03:00 on 3 April
    // 2016 and back from 02:00 to 01:00 on 30 October 2016.
    static constexpr const char *MexicoCity = "America/Mexico_City";

    // The data rows of a printout's issue date on each engine: columns
    // "guardada" (a date stored around those changes) and "impresa" (how
    // the printout shows it, "yyyy-mm-ddThh:mm:ss": as stored, every one).
    static void FilasCambioDeHorario();

private:
    QByteArray m_antes;
    bool m_habia;
};
