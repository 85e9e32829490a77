/*
 * Switches the process's TZ while the object lives and restores it afterwards; tzset makes the C
 * library read it again. The static members support date tests: data rows around Mexico City's
 * clock changes for each engine, a PostgreSQL database whose sessions start in UTC, and a check
 * that a stored date falls within the workstation clock.
 */
#include "ZonaHorariaPrueba.h"

#include "BaseDePrueba.h"

#include "core/db/Conexion.h"

#include <QList>
#include <QString>
#include <QTest>
#include <QTimeZone>

#include <QtGlobal>

#include <ctime>
#include <tuple>

using namespace Qt::StringLiterals;

ZonaHorariaPrueba::ZonaHorariaPrueba(const char *zona)
    : m_antes(qgetenv("TZ")), m_habia(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zona);
    tzset();
}

ZonaHorariaPrueba::~ZonaHorariaPrueba()
{
    if (m_habia)
        qputenv("TZ", m_antes);
    else
        qunsetenv("TZ");
    tzset();
}

void ZonaHorariaPrueba::FilasCambioDeHorario()
{
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<QString>("impresa");
    // Each row holds the same wall clock in the database's format and in ISO form with "T".
    const QList<std::tuple<const char *, QString, QString>> fechas = {
        {"hora saltada", u"2016-04-03 02:15:00"_s, u"2016-04-03T02:15:00"_s},
        {"inicio del salto", u"2016-04-03 02:00:00"_s, u"2016-04-03T02:00:00"_s},
        {"después del salto", u"2016-04-03 03:00:00"_s, u"2016-04-03T03:00:00"_s},
        {"hora repetida", u"2016-10-30 01:30:00"_s, u"2016-10-30T01:30:00"_s}};
    // Each case yields one row per engine.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, guardada, impresa] : fechas)
            QTest::newRow(NombreFila(motor, caso)) << guardada << impresa;
}

bool ZonaHorariaPrueba::ServidorEnUtc(BaseDePrueba &base)
{
    if (base.motor != "pg"_L1)
        return true;
    // The name is the test's own identifier; ALTER DATABASE takes no bound value.
    if (!Ejecutar(u"ALTER DATABASE "_s + base.baseDatos.toLower() + u" SET TimeZone = 'UTC'"_s))
        return false;
    // The main connection is closed and opened again so its new session starts with the database's
    // UTC setting.
    ModEstandar::TerminarAplicacion();
    return base.Abrir();
}

QDateTime ZonaHorariaPrueba::Reloj()
{
    const QDateTime ahora = QDateTime::currentDateTime();
    const QTime hora = ahora.time();
    // Milliseconds are dropped and the local wall clock is labelled UTC without conversion:
    // 14:05:07.842 local becomes 14:05:07 UTC.
    return QDateTime(ahora.date(), QTime(hora.hour(), hora.minute(), hora.second()), QTimeZone::utc());
}

QString ZonaHorariaPrueba::FueraDelReloj(const QDateTime &fecha, const QDateTime &antes)
{
    // Reloj truncates to the second, so the upper bound is one second past it. With antes 10:00:00
    // and the clock at 10:00:03.9, the bound is 10:00:04 and a date stored at 10:00:03 fits.
    const QDateTime despues = Reloj().addSecs(1);
    // An invalid date is always reported.
    if (fecha.isValid() && antes <= fecha && fecha <= despues)
        return {};
    const QString formato = u"yyyy-MM-dd hh:mm:ss"_s;
    return u"guardada "_s + fecha.toString(formato) + u", reloj entre "_s + antes.toString(formato) +
           u" y "_s + despues.toString(formato);
}
