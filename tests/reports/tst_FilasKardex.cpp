/*
 * Checks the kardex rows that FilasKardex reads per engine, over data DatosKardex::Preparar loads
 * before each row, and the SignoTipo rule that each concept type follows. signo needs no database,
 * so init returns early for it. filtros crosses every engine with eleven cases of warehouses,
 * article range and days, and columnas checks the descriptive fields of one line. Renglones turns
 * each row into a "group|concept|quantity|opening|date" string so whole lists compare in order.
 */
#include "BaseDePrueba.h"
#include "DatosKardex.h"
#include "Pruebas.h"

#include "reports/Kardex.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModReportes;

namespace {

// "group|concept|quantity|opening|dd/MM hh:mm:ss", as the rows come.
QStringList Renglones(const FilasInforme &f)
{
    // Quantities and opening stock go through Normalizado so both engines give the same text. The
    // date keeps its seconds so that a line at 23:59:30 shows exactly that time.
    QStringList r;
    for (int i = 0; i < f.filas.size(); ++i)
        r << QStringList{f.Valor(i, u"GRUPO"_s).toString(), f.Valor(i, u"Concepto"_s).toString(),
                         f.Valor(i, u"Cantidad"_s).value<Decimal>().Normalizado().Texto(),
                         f.Valor(i, u"ExistenciaInicial"_s).value<Decimal>().Normalizado().Texto(),
                         f.Valor(i, u"FECHA"_s).toDateTime().toString(u"dd/MM hh:mm:ss"_s)}
                 .join(u'|');
    return r;
}

} // namespace

// The kardex rows over DatosKardex: which lines each choice of warehouses,
// articles and days lists, in which group, with which opening stock; and the
// rule of the concept types.
class tst_FilasKardex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signo_data();
    void signo();

    void init();
    void cleanup();
    void filtros_data();
    void filtros();
    // init fetches motor for every function except signo, so AgregarMotores must supply that
    // column for columnas.
    void columnas_data() { AgregarMotores(); }
    void columnas();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_FilasKardex)

void tst_FilasKardex::signo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("signo");
    // The cases expect the type to be trimmed and read in either case. Only E gives 1 and only S
    // gives −1; a longer type such as AC, any other letter, or an empty text gives 0.
    QTest::newRow("entrada") << u"E"_s << 1;
    QTest::newRow("entrada en minúscula con blancos") << u" e "_s << 1;
    QTest::newRow("salida") << u"S"_s << -1;
    QTest::newRow("salida en minúscula") << u"s"_s << -1;
    QTest::newRow("otro tipo") << u"X"_s << 0;
    QTest::newRow("abono de cliente") << u"AC"_s << 0;
    QTest::newRow("vacío") << QString() << 0;
}

void tst_FilasKardex::signo()
{
    QFETCH(QString, tipo);
    QFETCH(int, signo);
    QCOMPARE(SignoTipo(tipo), signo);
}

void tst_FilasKardex::init()
{
    const QByteArray prueba(QTest::currentTestFunction());
    if (prueba.startsWith("signo"))
        return;
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosKardex::Preparar(m_base, motor));
}

void tst_FilasKardex::cleanup()
{
    m_base.Limpiar();
}

void tst_FilasKardex::filtros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("almacenes"); // "*": every warehouse
    QTest::addColumn<QStringList>("articulos"); // first and last, or none
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    QTest::addColumn<QStringList>("renglones");
    // The opening column repeats on every line of the same article and warehouse: 100 for A1 in
    // warehouse 1, 5 for B2, 0 for E5, and 30 for A1 in warehouse 2.
    const QStringList a1 = {u"1|A1|ENT|10|100|10/03 08:00:00"_s, u"1|A1|SAL|4|100|11/03 12:00:00"_s,
                            u"1|A1|AJU|3|100|11/03 13:00:00"_s, u"1|A1|ENT|2|100|12/03 23:59:30"_s};
    const QStringList b2 = {u"1|B2|VTA+|2|5|10/03 10:00:00"_s, u"1|B2|DEP+|1|5|12/03 10:00:00"_s};
    const QStringList e5 = {u"1|E5|COM+|2|0|11/03 14:00:00"_s};
    const QStringList a1en2 = {u"2|A1|ENT|7|30|11/03 09:00:00"_s};
    const QDate desde = DatosKardex::Desde;
    const QDate hasta = DatosKardex::Hasta;
    // On the day after Hasta, the expected opening of 108 is A1's 100 plus the earlier days' 10
    // in, 4 out and 2 in. By that sum, the AJU line's 3 adds nothing.
    const QDate siguiente = hasta.addDays(1);
    struct Caso {
        const char *nombre;
        QStringList almacenes;
        QStringList articulos;
        QDate desde;
        QDate hasta;
        QStringList renglones;
    };
    // An empty warehouse list is passed as it is and expects no rows, unlike "*", which leaves the
    // criterion unset. The apostrophe case expects no rows and no error, so the quote must not
    // break the query. A reversed range expects nothing.
    const QList<Caso> casos = {
        {"todos los almacenes", {u"*"_s}, {}, desde, hasta, a1 + b2 + e5 + a1en2},
        {"los dos almacenes elegidos", {u"2"_s, u"1"_s}, {}, desde, hasta, a1 + b2 + e5 + a1en2},
        {"el almacén 2 con el número del 1", {u"2"_s}, {}, desde, hasta, a1en2},
        {"almacén sin movimientos", {u"3"_s}, {}, desde, hasta, {}},
        {"lista vacía", {}, {}, desde, hasta, {}},
        {"rango de artículos", {u"1"_s}, {u"B2"_s, u"E5"_s}, desde, hasta, b2 + e5},
        {"un artículo escrito en minúsculas", {u"*"_s}, {u"a1"_s, u"a1"_s}, desde, hasta, a1 + a1en2},
        {"código con apóstrofo", {u"*"_s}, {u"O'B"_s, u"O'C"_s}, desde, hasta, {}},
        {"el día siguiente a las 00:00", {u"1"_s}, {u"A1"_s, u"A1"_s}, siguiente, siguiente,
         {u"1|A1|ENT|50|108|13/03 00:00:00"_s}},
        {"el primer día de 2014 sin 2013", {u"1"_s}, {}, QDate(2014, 1, 1), QDate(2014, 1, 1),
         {u"1|A1|ENT|120|0|01/01 00:00:00"_s}},
        {"rango al revés", {u"*"_s}, {}, hasta, desde, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.almacenes << c.articulos << c.desde << c.hasta << c.renglones;
}

// A line belongs to its own warehouse's header; the opening stock counts
// entries less exits from 2014 to the day before, once per article and
// warehouse; a key two headers hold lists its lines once, under the
// earliest; a line of an article gone from the catalog is not listed.
void tst_FilasKardex::filtros()
{
    QFETCH(QStringList, almacenes);
    QFETCH(QStringList, articulos);
    QFETCH(QDate, desde);
    QFETCH(QDate, hasta);
    QFETCH(QStringList, renglones);
    CriteriosKardex c;
    if (almacenes != QStringList{u"*"_s})
        c.almacenes = almacenes;
    // Cases give either both ends or none. The a1..a1 case expects a lower-case code to match A1
    // in both warehouses.
    if (!articulos.isEmpty()) {
        c.articuloInicial = articulos.at(0);
        c.articuloFinal = articulos.at(1);
    }
    c.desde = desde;
    c.hasta = hasta;
    FilasInforme filas;
    ErrorBD error;
    QVERIFY2(FilasKardex(c, filas, error), qPrintable(error.descripcion()));
    QCOMPARE(filas.columnas, ColumnasKardex);
    QCOMPARE(Renglones(filas), renglones);
}

// What the layout shows of a line: the warehouse's and the article's
// descriptions, who and the reference of the header, the concept's type, the
// line's cost.
void tst_FilasKardex::columnas()
{
    CriteriosKardex c;
    c.almacenes = QStringList{u"1"_s};
    // Warehouse 1 together with article E5 narrows the result to E5's single COM+ line, whose
    // fields are then read at row 0.
    c.articuloInicial = c.articuloFinal = u"E5"_s;
    c.desde = DatosKardex::Desde;
    c.hasta = DatosKardex::Hasta;
    FilasInforme filas;
    ErrorBD error;
    QVERIFY2(FilasKardex(c, filas, error), qPrintable(error.descripcion()));
    QCOMPARE(filas.filas.size(), 1);
    QCOMPARE(filas.Valor(0, u"Almacen"_s).toString(), u"BODEGA"_s);
    QCOMPARE(filas.Valor(0, u"Descripcion"_s).toString(), u"LIMPIEZA"_s);
    QCOMPARE(filas.Valor(0, u"Articulo"_s).toString(), u"E5"_s);
    QCOMPARE(filas.Valor(0, u"Tipo"_s).toString(), u"E"_s);
    QCOMPARE(filas.Valor(0, u"Costo"_s).value<Decimal>(), Decimal(5));
    QCOMPARE(filas.Valor(0, u"QUIEN"_s).toString(), u"ALMACENISTA"_s);
    // Referencia and Movimiento are only checked to be positive, not compared against a fixed
    // number.
    QVERIFY(filas.Valor(0, u"Referencia"_s).toInt() > 0);
    QVERIFY(filas.Valor(0, u"Movimiento"_s).toInt() > 0);
}

#include "tst_FilasKardex.moc"
