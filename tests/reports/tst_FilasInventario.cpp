#include "BaseDePrueba.h"
#include "DatosInventario.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "reports/Inventario.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModReportes;

namespace {

QString Cifra(const QVariant &v)
{
    return v.isNull() ? u"-"_s : v.value<Decimal>().Normalizado().Texto();
}

// "warehouse article location/brand/section stock cost", as the rows come.
QStringList Renglones(const FilasInforme &f)
{
    QStringList r;
    for (int i = 0; i < f.filas.size(); ++i)
        r << f.Valor(i, u"CLAVEALMACEN"_s).toString() + u' ' + f.Valor(i, u"Articulo"_s).toString() + u' ' +
                 f.Valor(i, u"Ubicacion"_s).toString() + u'/' + f.Valor(i, u"Marca"_s).toString() + u'/' +
                 f.Valor(i, u"Seccion"_s).toString() + u' ' + Cifra(f.Valor(i, u"Existencia"_s)) + u' ' +
                 Cifra(f.Valor(i, u"CostoPromedio"_s));
    return r;
}

} // namespace

// The inventory report's rows over stock the movement save wrote: the
// article range of the two boxes, each filter alone and with "only with
// stock", the catalogs' texts beside the stock as stored.
class tst_FilasInventario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { RegistrarConversionesDecimal(); }
    void rango_data();
    void rango();

    void init();
    void cleanup() { m_base.Limpiar(); }

    void filtros_data();
    void filtros();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_FilasInventario)

void tst_FilasInventario::rango_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("rango"); // "desde..hasta", "todos", or the message
    QTest::newRow("ambos TODOS") << u"TODOS"_s << u"TODOS"_s << u"todos"_s;
    QTest::newRow("final TODOS") << u"A-1"_s << u"TODOS"_s << MensajeArticuloFinal;
    QTest::newRow("inicial TODOS") << u"TODOS"_s << u"A-2"_s << MensajeArticuloInicial;
    QTest::newRow("inicial Todos escrito") << u"Todos"_s << u"TODOS"_s << MensajeArticuloFinal;
    QTest::newRow("final Todos escrito") << u"A-2"_s << u"Todos"_s << u"A-2..A-2"_s;
    QTest::newRow("final todos en minúsculas") << u"A-2"_s << u"todos"_s << u"A-2..todos"_s;
    QTest::newRow("recortados") << u" a-1 "_s << u" C-1"_s << u"a-1..C-1"_s;
    QTest::newRow("TODOS con blancos") << u" TODOS "_s << u"TODOS "_s << u"todos"_s;
}

// The boxes' trimmed texts: "TODOS" in one box alone is refused with its
// message, "Todos" typed in the last holds one article.
void tst_FilasInventario::rango()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QString, rango);
    const RangoArticulos r = RangoDeArticulos(inicial, final);
    QCOMPARE(r.desde.has_value(), r.hasta.has_value());
    const QString obtenido = !r.mensaje.isEmpty() ? r.mensaje
                             : r.desde           ? *r.desde + u".."_s + *r.hasta
                                                 : u"todos"_s;
    QCOMPARE(obtenido, rango);
}

void tst_FilasInventario::init()
{
    if (QByteArray(QTest::currentTestFunction()).startsWith("rango"))
        return;
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosInventario::Preparar(m_base, motor));
}

void tst_FilasInventario::filtros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("filtro"); // "almacen=2", "ubicacion=2", "marca=3", "seccion=3", "a..b", or empty
    QTest::addColumn<bool>("solo");
    QTest::addColumn<QStringList>("renglones");
    const QString a1 = u"1 A-1 PASILLO 1/ACME/FERRETERIA 2.5 10.1234"_s;
    const QString a2 = u"1 A-2 /O'REILLY/PLOMERIA 3 0.3333"_s;
    const QString b1 = u"1 B-1 PASILLO 1// 0 0"_s;
    const QString c1 = u"1 C-1 PASILLO 1/ACME/PLOMERIA 1 2"_s;
    const QString a1d = u"2 A-1 /ACME/FERRETERIA 5 10.1234"_s;
    const QString a2d = u"2 A-2 PASILLO 2/O'REILLY/PLOMERIA 1 0.3333"_s;
    const QString c1t = u"3 C-1 /ACME/PLOMERIA -2 2"_s;
    struct Caso {
        const char *nombre;
        QString filtro;
        bool solo;
        QStringList renglones;
    };
    const QList<Caso> casos = {
        {"todo, ceros y negativos", {}, false, {a1, a2, b1, c1, a1d, a2d, c1t}},
        {"solo con existencia", {}, true, {a1, a2, c1, a1d, a2d}},
        {"almacén", u"almacen=2"_s, false, {a1d, a2d}},
        // The location's row of the other warehouse does not count.
        {"ubicación", u"ubicacion=2"_s, false, {a1, b1, c1}},
        {"ubicación con existencia", u"ubicacion=2"_s, true, {a1, c1}},
        {"marca", u"marca=3"_s, false, {a2, a2d}},
        {"sección con existencia", u"seccion=3"_s, true, {a2, c1, a2d}},
        {"rango en minúsculas", u"a-1..A-2"_s, false, {a1, a2, a1d, a2d}},
        {"un artículo", u"B-1..B-1"_s, false, {b1}},
        {"rango invertido", u"C-1..A-1"_s, false, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.filtro << c.solo << c.renglones;
}

// Zero and negative stock is listed unless "only with stock"; articles
// without brand or section rows are listed; the location filter reads the
// left-joined location, so an article without a location row in that
// warehouse drops out; the range compares the codes upper-cased.
void tst_FilasInventario::filtros()
{
    QFETCH(QString, filtro);
    QFETCH(bool, solo);
    QFETCH(QStringList, renglones);
    CriteriosInventario c;
    c.soloConExistencia = solo;
    const QString valor = filtro.section(u'=', 1);
    if (filtro.startsWith(u"almacen="_s))
        c.almacen = valor;
    else if (filtro.startsWith(u"ubicacion="_s))
        c.ubicacion = valor.toInt();
    else if (filtro.startsWith(u"marca="_s))
        c.marca = valor.toInt();
    else if (filtro.startsWith(u"seccion="_s))
        c.seccion = valor.toInt();
    else if (filtro.contains(u".."_s)) {
        c.articulos.desde = filtro.section(u".."_s, 0, 0);
        c.articulos.hasta = filtro.section(u".."_s, 1, 1);
    }
    FilasInforme filas;
    ErrorBD error;
    QVERIFY2(FilasInventario(c, filas, error), qPrintable(error.descripcion()));
    QCOMPARE(filas.columnas, ColumnasInventario);
    QCOMPARE(Renglones(filas), renglones);
    for (int i = 0; i < filas.filas.size(); ++i)
        QCOMPARE(filas.Valor(i, u"Almacen"_s).toString(),
                 filas.Valor(i, u"CLAVEALMACEN"_s).toString() == u"3"_s ? u"TIENDA"_s : u"BODEGA"_s);
}

#include "tst_FilasInventario.moc"
