#include "Pruebas.h"
#include "ZonaHorariaPrueba.h"

#include "core/db/Fechas.h"

#include <QTest>

using namespace Qt::StringLiterals;

// A date column as the lists show it, from what either engine gives back:
// PostgreSQL's QDateTime or QDate, SQLite's stored text.
class tst_Fechas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textoFechaLista_data();
    void textoFechaLista();
    void horaDeCambioDeHorario();
};
KANTELO_PRUEBA(tst_Fechas)

void tst_Fechas::textoFechaLista_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("dia"); // the day alone, as the columns without time show it
    QTest::newRow("texto con blanco")
        << QVariant(u"2026-03-10 10:00:00"_s) << u"10/03/2026 10:00:00"_s << u"10/03/2026"_s;
    QTest::newRow("texto con T") << QVariant(u"2026-03-11T23:59:59"_s) << u"11/03/2026 23:59:59"_s
                                 << u"11/03/2026"_s;
    QTest::newRow("fracciones") << QVariant(u"2026-03-10 10:00:00.123"_s) << u"10/03/2026 10:00:00"_s
                                << u"10/03/2026"_s;
    QTest::newRow("sin segundos, con blancos")
        << QVariant(u" 2026-03-10 10:05 "_s) << u"10/03/2026 10:05:00"_s << u"10/03/2026"_s;
    QTest::newRow("solo fecha") << QVariant(u"2026-03-10"_s) << u"10/03/2026 00:00:00"_s << u"10/03/2026"_s;
    QTest::newRow("día que no existe")
        << QVariant(u"2026-02-30 10:00:00"_s) << u"2026-02-30 10:00:00"_s << u"2026-02-30 10:00:00"_s;
    QTest::newRow("hora que no existe")
        << QVariant(u"2026-03-10 25:00:00"_s) << u"2026-03-10 25:00:00"_s << u"2026-03-10 25:00:00"_s;
    QTest::newRow("otro separador") << QVariant(u"2026-03-10x10:00:00"_s) << u"2026-03-10x10:00:00"_s
                                    << u"2026-03-10x10:00:00"_s;
    QTest::newRow("no es fecha") << QVariant(u" ayer "_s) << u"ayer"_s << u"ayer"_s;
    QTest::newRow("nulo") << QVariant() << QString() << QString();
    QTest::newRow("QDateTime") << QVariant(QDateTime(QDate(2026, 3, 10), QTime(9, 5, 7)))
                               << u"10/03/2026 09:05:07"_s << u"10/03/2026"_s;
    QTest::newRow("QDate") << QVariant(QDate(2026, 3, 10)) << u"10/03/2026 00:00:00"_s << u"10/03/2026"_s;
}

void tst_Fechas::textoFechaLista()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, texto);
    QFETCH(QString, dia);
    QCOMPARE(ModEstandar::TextoFechaLista(valor), texto);
    QCOMPARE(ModEstandar::TextoDiaLista(valor), dia);
}

// An hour the change to summer time skipped on the workstation's zone is
// listed and read as it was stored, not moved.
void tst_Fechas::horaDeCambioDeHorario()
{
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    // Mexico City went from 02:00 to 03:00 on 5 April 2015.
    QCOMPARE(ModEstandar::TextoFechaLista(u"2015-04-05 02:30:00"_s), u"05/04/2015 02:30:00"_s);
    const QDateTime leida = ModEstandar::LeerFecha(u"2015-04-05 02:30:00"_s);
    QCOMPARE(leida.date(), QDate(2015, 4, 5));
    QCOMPARE(leida.time(), QTime(2, 30));
}

#include "tst_Fechas.moc"
