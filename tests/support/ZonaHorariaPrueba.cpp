#include "ZonaHorariaPrueba.h"

#include "BaseDePrueba.h"

#include <QList>
#include <QString>
#include <QTest>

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
    const QList<std::tuple<const char *, QString, QString>> fechas = {
        {"hora saltada", u"2016-04-03 02:15:00"_s, u"2016-04-03T02:15:00"_s},
        {"inicio del salto", u"2016-04-03 02:00:00"_s, u"2016-04-03T02:00:00"_s},
        {"después del salto", u"2016-04-03 03:00:00"_s, u"2016-04-03T03:00:00"_s},
        {"hora repetida", u"2016-10-30 01:30:00"_s, u"2016-10-30T01:30:00"_s}};
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, guardada, impresa] : fechas)
            QTest::newRow(NombreFila(motor, caso)) << guardada << impresa;
}
