/*
 * Checks, with Qt Test data tables, three parts of delivery tracking: how many serial records a
 * delivered quantity needs, how a CapturaSeries for one line takes, refuses and numbers serial
 * rows, and when an EstadoSurtimiento counts as complete. The captura test replays each action
 * string against one capture object and records 's' or 'n' for each action. It then compares the
 * rows, whether the capture can be accepted, its mode, and the line and article stamped on each
 * record. estado sums RegistrosNecesarios over the lines into the total before adding records, so
 * both tests depend on the same count rule.
 */
#include "Pruebas.h"

#include "inventory/EstadoSurtimiento.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_EstadoSurtimiento : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void registrosNecesarios_data();
    void registrosNecesarios();
    void captura_data();
    void captura();
    void estado();
};
KANTELO_PRUEBA(tst_EstadoSurtimiento)

void tst_EstadoSurtimiento::registrosNecesarios_data()
{
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<qint32>("registros");
    // The expected counts show the rule: only the whole part counts, so 1.5 needs 1. A positive
    // amount under one still needs 1, zero or a negative amount needs none, and 5000000000 is
    // clamped to the largest qint32.
    QTest::newRow("entera") << u"3"_s << 3;
    QTest::newRow("entera con decimales en cero") << u"2.0000"_s << 2;
    QTest::newRow("fraccion") << u"1.5"_s << 1;
    QTest::newRow("menos de una unidad") << u"0.25"_s << 1;
    QTest::newRow("cero") << u"0"_s << 0;
    QTest::newRow("negativa") << u"-2"_s << 0;
    QTest::newRow("mas de 32 bits") << u"5000000000"_s << 2147483647;
}

void tst_EstadoSurtimiento::registrosNecesarios()
{
    QFETCH(QString, cantidad);
    QFETCH(qint32, registros);
    QCOMPARE(RegistrosNecesarios(Decimal::Leer(cantidad)), registros);
}

void tst_EstadoSurtimiento::captura_data()
{
    // Each action: "+text" adds a serial, "S/N" delivers without serials,
    // "-i" deletes row i (from 0). 'hechas' says which were taken.
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QStringList>("acciones");
    QTest::addColumn<QString>("hechas");
    QTest::addColumn<QStringList>("filas");
    QTest::addColumn<bool>("aceptable");
    QTest::addColumn<bool>("conSeries");
    // Both a blank-only serial and an empty one are refused, and with no row taken the mode is not
    // ConSeries.
    QTest::newRow("serie en blanco") << u"2"_s << QStringList{u"+   "_s, u"+"_s} << u"nn"_s << QStringList{}
                                     << false << false;
    QTest::newRow("recorta los blancos") << u"1"_s << QStringList{u"+  SN 1 "_s} << u"s"_s
                                         << QStringList{u"1:SN 1"_s} << true << true;
    // A quantity of 3 holds at most three rows, so the fourth add is refused.
    QTest::newRow("la cuarta de 3") << u"3"_s << QStringList{u"+A"_s, u"+B"_s, u"+C"_s, u"+D"_s} << u"sssn"_s
                                    << QStringList{u"1:A"_s, u"2:B"_s, u"3:C"_s} << true << true;
    // A repeated serial is accepted as a separate row.
    QTest::newRow("repetida") << u"2"_s << QStringList{u"+A"_s, u"+A"_s} << u"ss"_s
                              << QStringList{u"1:A"_s, u"2:A"_s} << true << true;
    // One S/N fills every needed row at once, numbered 1 to 3. After it, adds and deletes are
    // refused and the mode is not ConSeries.
    QTest::newRow("S/N de 3, luego nada mas")
        << u"3"_s << QStringList{u"S/N"_s, u"+A"_s, u"-0"_s, u"S/N"_s} << u"snnn"_s
        << QStringList{u"1:S/N"_s, u"2:S/N"_s, u"3:S/N"_s} << true << false;
    // Once a serial has been added the capture stays in ConSeries, so S/N is refused even after
    // that row is deleted.
    QTest::newRow("S/N despues de una serie") << u"3"_s << QStringList{u"+A"_s, u"-0"_s, u"S/N"_s} << u"ssn"_s
                                              << QStringList{} << false << true;
    // Deleting does not renumber, so A and C keep 1 and 3, and two rows out of three cannot be
    // accepted.
    QTest::newRow("borrar la de en medio") << u"3"_s << QStringList{u"+A"_s, u"+B"_s, u"+C"_s, u"-1"_s} << u"ssss"_s
                                           << QStringList{u"1:A"_s, u"3:C"_s} << false << true;
    // A new row is numbered from the row count, here 2 + 1 = 3, so D repeats C's number; with
    // three rows the capture becomes acceptable.
    QTest::newRow("numero repetido tras borrar")
        << u"3"_s << QStringList{u"+A"_s, u"+B"_s, u"+C"_s, u"-1"_s, u"+D"_s} << u"sssss"_s
        << QStringList{u"1:A"_s, u"3:C"_s, u"3:D"_s} << true << true;
    // Deleting the only row empties the list but leaves the mode at ConSeries.
    QTest::newRow("borrar la unica") << u"2"_s << QStringList{u"+A"_s, u"-0"_s} << u"ss"_s << QStringList{} << false
                                     << true;
    QTest::newRow("borrar sin filas") << u"2"_s << QStringList{u"-0"_s} << u"n"_s << QStringList{} << false << false;
    // With 1.5 only one serial fits, so the second is refused.
    QTest::newRow("fraccion: una pieza") << u"1.5"_s << QStringList{u"+A"_s, u"+B"_s} << u"sn"_s
                                         << QStringList{u"1:A"_s} << true << true;
    // With the fractional 2.5, S/N yields a single row.
    QTest::newRow("fraccion sin series") << u"2.5"_s << QStringList{u"S/N"_s} << u"s"_s << QStringList{u"1:S/N"_s}
                                         << true << false;
    // A zero quantity refuses a serial, still takes S/N without producing any row, and is never
    // acceptable.
    QTest::newRow("cantidad cero") << u"0"_s << QStringList{u"+A"_s, u"S/N"_s} << u"ns"_s << QStringList{} << false
                                   << false;
    // A 201-character serial is kept cut to its first 200 characters.
    QTest::newRow("200 caracteres") << u"1"_s << QStringList{u"+"_s + QString(201, u'x')} << u"s"_s
                                    << QStringList{u"1:"_s + QString(200, u'x')} << true << true;
}

// The serial dialog's rows for one line: what it takes, refuses and
// numbers, and when it may be accepted.
void tst_EstadoSurtimiento::captura()
{
    QFETCH(QString, cantidad);
    QFETCH(QStringList, acciones);
    QFETCH(QString, hechas);
    QFETCH(QStringList, filas);
    QFETCH(bool, aceptable);
    QFETCH(bool, conSeries);
    CapturaSeries c(4, u"TV-32"_s, Decimal::Leer(cantidad));
    QString tomadas;
    for (const QString &a : acciones) {
        bool ok = false;
        // "S/N" is tested before the '+' prefix. Any other text is a delete whose index comes from
        // toInt, so a non-number reads as row 0.
        if (a == u"S/N"_s)
            ok = c.SurtirSinSerie();
        else if (a.startsWith(u'+'))
            ok = c.Agregar(a.mid(1));
        else
            ok = c.Borrar(a.mid(1).toInt());
        tomadas += ok ? u's' : u'n';
    }
    QCOMPARE(tomadas, hechas);
    QStringList vistas;
    for (const CapturaSeries::Fila &f : c.Filas())
        vistas << QString::number(f.numero) + u":"_s + f.serie;
    QCOMPARE(vistas, filas);
    QCOMPARE(c.PuedeAceptar(), aceptable);
    QCOMPARE(c.modo() == CapturaSeries::Modo::ConSeries, conSeries);
    for (const SerieSurtida &s : c.Registros())
        QVERIFY(s.partida == 4 && s.articulo == u"TV-32"_s);
}

// The document's list holds only accepted lines; it is complete when the
// records equal what the lines need.
void tst_EstadoSurtimiento::estado()
{
    EstadoSurtimiento e;
    // Each 1.5 line needs 1 record and the zero line none, so 1 + 1 + 0 = 2.
    e.CantidadTotalSurtimiento = RegistrosNecesarios(Decimal::Leer(u"1.5"_s)) +
                                 RegistrosNecesarios(Decimal::Leer(u"1.5"_s)) + RegistrosNecesarios(Decimal(0));
    QCOMPARE(e.CantidadTotalSurtimiento, 2);
    QVERIFY(!e.Completo());
    e.AgregarPartida({{u"A"_s, 1, u"X"_s}});
    // One record out of the two needed leaves the state incomplete.
    QVERIFY(!e.Completo());
    e.AgregarPartida({{u"S/N"_s, 2, u"Y"_s}});
    QVERIFY(e.Completo());
    QCOMPARE(e.NumSeriesSurtimiento, 2);
    // Inicializar must clear both the record count and the list.
    e.Inicializar();
    QCOMPARE(e.NumSeriesSurtimiento, 0);
    QVERIFY(e.SeriesSurtimiento.isEmpty());
}

#include "tst_EstadoSurtimiento.moc"
