#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class BaseDePrueba;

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

    // A shared server kept in UTC, as a rented one often is: on PostgreSQL
    // the test's database starts every new session in UTC, and the main
    // connection is opened again so that its session starts so. Nothing on
    // SQLite. False when the database could not be set or reopened.
    static bool ServidorEnUtc(BaseDePrueba &base);

    // The workstation's clock now, to the second, as a stored date reads
    // back (ModEstandar::LeerFecha: the wall clock in Qt::UTC).
    static QDateTime Reloj();
    // Empty when 'fecha' (a wall clock as Reloj gives) lies between
    // 'antes' (Reloj() before the save) and the clock now; otherwise what
    // was stored against the clock.
    static QString FueraDelReloj(const QDateTime &fecha, const QDateTime &antes);

private:
    QByteArray m_antes;
    bool m_habia;
};
