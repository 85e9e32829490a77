/*
 * Checks the counter-sale rules against prepared data on each database engine: the price level
 * read for a customer id, article B2 read at each level, lookup of an article by typed code, and
 * how a line is built from an article and grows by units. Data-driven tests run once per engine
 * row, each after init prepares that engine's data. unidades has no data table and builds its
 * article in memory.
 */
#include "BaseDePrueba.h"
#include "DatosVentanaMostrador.h"
#include "Pruebas.h"

#include "sales/pos/ModVentaMostrador.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModVentaMostrador;

// The counter sale's line rules without the window: the customer's price
// level, the article at that level, and the amounts of a line as units are
// added.
class tst_ModVentaMostrador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only data-driven rows carry a tag, and for them the engine column picks the database;
    // PostgreSQL rows are skipped when no server is available.
    void init();
    void cleanup() { m_base.Limpiar(); }

    void tipoPrecio_data();
    void tipoPrecio();
    void precioPorNivel_data();
    void precioPorNivel();
    void articuloPorCodigo_data() { AgregarMotores(); }
    void articuloPorCodigo();
    void unidades();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_ModVentaMostrador)

void tst_ModVentaMostrador::init()
{
    // The amounts of a line need no database.
    if (!QTest::currentDataTag())
        return;
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosVentanaMostrador::Preparar(m_base, motor));
}

void tst_ModVentaMostrador::tipoPrecio_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<bool>("asignado");
    QTest::addColumn<int>("nivel");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "nivel 1")) << motor << u"PUBLICO EN GENERAL"_s << true << 1;
        QTest::newRow(NombreFila(motor, "nivel 3")) << motor << u"O'HARA"_s << true << 3;
        QTest::newRow(NombreFila(motor, "nivel 7")) << motor << u"NIVEL SIETE"_s << true << 7;
        // Levels 0 and NULL both read as unassigned at level 0, while the customer-less row reads
        // as assigned at level 0.
        QTest::newRow(NombreFila(motor, "nivel 0 sin asignar")) << motor << u"NIVEL CERO"_s << false << 0;
        QTest::newRow(NombreFila(motor, "nivel NULL sin asignar")) << motor << u"NIVEL NULO"_s << false << 0;
        // No customer row: the sale goes on at level 0, whose price is 0.
        QTest::newRow(NombreFila(motor, "sin cliente")) << motor << QString() << true << 0;
    }
}

void tst_ModVentaMostrador::tipoPrecio()
{
    QFETCH(QString, cliente);
    QFETCH(bool, asignado);
    QFETCH(int, nivel);
    // An empty name stands for no customer and passes id 0; a named customer must resolve to a
    // positive id before the read.
    const qint32 id = cliente.isEmpty() ? 0 : DatosVentanaMostrador::Cliente(cliente);
    QVERIFY(cliente.isEmpty() || id > 0);
    ErrorBD error;
    const std::optional<TipoPrecio> tipo = LeerTipoPrecio(id, &error);
    // An empty optional means the read failed, and the error's description becomes the failure
    // message.
    QVERIFY2(tipo, qPrintable(error.descripcion()));
    QCOMPARE(tipo->asignado, asignado);
    QCOMPARE(tipo->nivel, nivel);
}

void tst_ModVentaMostrador::precioPorNivel_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("precio");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Levels 1 to 6 expect the level times 100, so level 3 expects "300"; levels 0 and 7 both
        // expect "0".
        for (int nivel = 1; nivel <= 6; ++nivel)
            QTest::newRow(NombreFila(motor, qPrintable(u"nivel %1"_s.arg(nivel))))
                << motor << nivel << QString::number(nivel * 100);
        QTest::newRow(NombreFila(motor, "nivel 0")) << motor << 0 << u"0"_s;
        QTest::newRow(NombreFila(motor, "nivel 7")) << motor << 7 << u"0"_s;
    }
}

void tst_ModVentaMostrador::precioPorNivel()
{
    QFETCH(int, nivel);
    QFETCH(QString, precio);
    std::optional<ArticuloMostrador> a;
    ErrorBD error;
    QVERIFY2(LeerArticuloMostrador(u"B2"_s, nivel, a, &error), qPrintable(error.descripcion()));
    QVERIFY(a);
    // Only the price follows the level; the discount percentage, code, description and cost are
    // the same at every level.
    QCOMPARE(a->precio.Normalizado().Texto(), precio);
    QCOMPARE(a->pdescuento.Normalizado().Texto(), u"10"_s);
    QCOMPARE(a->articulo, u"B2"_s);
    QCOMPARE(a->descripcion, u"TECLADO"_s);
    QCOMPARE(a->costo.Normalizado().Texto(), u"40.125"_s);
}

void tst_ModVentaMostrador::articuloPorCodigo()
{
    std::optional<ArticuloMostrador> a;
    ErrorBD error;
    // Bound, surrounding blanks trimmed, letter case ignored by the catalog.
    QVERIFY2(LeerArticuloMostrador(u"  c3 "_s, 1, a, &error), qPrintable(error.descripcion()));
    QVERIFY(a);
    QCOMPARE(a->articulo, u"C3"_s);
    QCOMPARE(a->descripcion, u"LLAVE D'ESTRIAS"_s);
    // A code with quotes and an OR clause matches no article: the call still succeeds but leaves
    // the optional empty, as an unknown code does.
    QVERIFY(LeerArticuloMostrador(u"C3' OR '1'='1"_s, 1, a, &error));
    QVERIFY(!a);
    QVERIFY(LeerArticuloMostrador(u"NOEXISTE"_s, 1, a, &error));
    QVERIFY(!a);
}

// 100.00 with 10 %: one unit, then a second; without a percentage the
// line's discount is the article's, none.
void tst_ModVentaMostrador::unidades()
{
    ArticuloMostrador a;
    a.articulo = u"B2 "_s;
    a.descripcion = u"TECLADO "_s;
    a.unidad = u" PZA"_s;
    a.precio = Decimal::Leer(u"100"_s);
    a.pgravado = Decimal::Leer(u"16"_s);
    a.pdescuento = Decimal::Leer(u"10"_s);
    a.costo = Decimal::Leer(u"40.125"_s);
    // NuevaLinea trims code and unit but keeps the description's trailing blank before the
    // discount text. The discount is 10 % of 100 = 10, the amount stays the undiscounted 100, and
    // the cost 40.125 rounds to 40.13. BaseLinea is 100 − 10 = 90.
    ModEstandar::LineaMostrador l = NuevaLinea(a, 7);
    QCOMPARE(l.articulo, u"B2"_s);
    QCOMPARE(l.descripcion, u"TECLADO \r - 10 % Desc $10.00"_s);
    QCOMPARE(l.unidad, u"PZA"_s);
    QCOMPARE(l.cantidad, Decimal(1));
    QCOMPARE(l.precio, Decimal(100));
    QCOMPARE(l.descuento, Decimal(10));
    QCOMPARE(l.importe, Decimal(100));
    QCOMPARE(l.costo, Decimal::Leer(u"40.13"_s));
    QCOMPARE(l.control, 7);
    QCOMPARE(BaseLinea(l), Decimal(90));

    a.costo = Decimal::Leer(u"41"_s);
    // SumarUnidad recomputes from the new quantity: 2 × 100 = 200, discount 20, base 180. The cost
    // becomes the article's current 41.
    SumarUnidad(l, a);
    QCOMPARE(l.cantidad, Decimal(2));
    QCOMPARE(l.descuento, Decimal(20));
    QCOMPARE(l.importe, Decimal(200));
    QCOMPARE(l.costo, Decimal(41));
    QCOMPARE(BaseLinea(l), Decimal(180));
    QCOMPARE(l.control, 7);

    // Thousands in a large discount: the grid's pattern groups them, the
    // new line's array text does not.
    a.precio = Decimal::Leer(u"12345.5"_s);
    // 10 % of 12345.5 is 1234.55, grouped by the grid pattern.
    QCOMPARE(DescripcionLinea(a, PatronDescuentoGrid), u"TECLADO \r - 10 % Desc $1,234.55"_s);
    QCOMPARE(NuevaLinea(a, 1).descripcion, u"TECLADO \r - 10 % Desc $1234.55"_s);

    a.pdescuento = Decimal();
    QCOMPARE(DescripcionLinea(a, PatronDescuentoGrid), u"TECLADO "_s);
    l.descuento = Decimal(5);
    // The hand-set discount of 5 is recomputed from the article's zero percentage while the
    // quantity still rises to 3.
    SumarUnidad(l, a);
    QCOMPARE(l.descuento, Decimal());
    QCOMPARE(l.cantidad, Decimal(3));
}

#include "tst_ModVentaMostrador.moc"
