#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/db/BusquedaLike.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Descriptions that differ from each other only where a wildcard would blur
// them: a "%" or "_" against any other character, a "\" against none.
const QList<QPair<int, QString>> Marcas{
    {1, u"100% ALGODON"_s}, {2, u"100 ALGODON"_s}, {3, u"A_B"_s},      {4, u"AXB"_s},
    {5, u"C:\\DATOS"_s},    {6, u"C:DATOS"_s},     {7, u"o'brien"_s}, {8, u"50%_\\"_s},
};

} // namespace

// Typed text searched with LIKE finds the rows that hold that text and no
// others, on both engines, whether the column is compared as the engine
// keeps it or upper-cased as the browse grids compare it.
class tst_BusquedaLike : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void buscar_data();
    void buscar();
    void prefijoConRango_data();
    void prefijoConRango();

private:
    BaseDePrueba m_base;
};

void tst_BusquedaLike::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Ejecutar(u"DELETE FROM MARCAS"_s));
    for (const auto &[marca, descripcion] : Marcas)
        QVERIFY(Ejecutar(u"INSERT INTO MARCAS (MARCA, DESCRIPCION) VALUES (?, ?)"_s, {marca, descripcion}));
}

void tst_BusquedaLike::cleanup()
{
    m_base.Limpiar();
}

void tst_BusquedaLike::buscar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("mayusculas"); // UPPER(CAST(column AS TEXT)) against the upper-cased text
    QTest::addColumn<bool>("contiene");   // anywhere, else at the start
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("marcas");
    struct Caso {
        const char *nombre;
        bool contiene;
        QString texto;
        QList<int> marcas;
    };
    const QList<Caso> casos = {
        {"por ciento solo", true, u"%"_s, {1, 8}},
        {"por ciento al inicio", false, u"100%"_s, {1}},
        {"guion bajo", false, u"a_"_s, {3}},
        {"guion bajo en medio", true, u"_"_s, {3, 8}},
        {"diagonal invertida", false, u"c:\\"_s, {5}},
        {"diagonal invertida al final", true, u"\\"_s, {5, 8}},
        {"los tres juntos", true, u"%_\\"_s, {8}},
        {"texto comun", true, u"algodon"_s, {1, 2}},
        {"texto comun al inicio", false, u"axb"_s, {4}},
        {"apostrofo", false, u"O'B"_s, {7}},
        {"vacio", false, QString(), {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (bool mayusculas : {false, true})
            for (const Caso &c : casos)
                QTest::newRow(NombreFila(motor, qPrintable(QString::fromLatin1(c.nombre) +
                                                           (mayusculas ? u", en mayusculas"_s : QString()))))
                    << motor << mayusculas << c.contiene << c.texto << c.marcas;
}

void tst_BusquedaLike::buscar()
{
    QFETCH(bool, mayusculas);
    QFETCH(bool, contiene);
    QFETCH(QString, texto);
    QFETCH(QList<int>, marcas);
    const QString columna = mayusculas ? u"UPPER(CAST(DESCRIPCION AS TEXT))"_s : u"DESCRIPCION"_s;
    const QString buscado = mayusculas ? texto.toUpper() : texto;
    const QString patron = contiene ? BusquedaLike::Contiene(buscado) : BusquedaLike::Prefijo(buscado);
    const QStringList filas = Textos(u"SELECT CAST(MARCA AS TEXT) FROM MARCAS WHERE "_s +
                                         BusquedaLike::Condicion(columna) + u" ORDER BY MARCA"_s,
                                     {patron});
    QStringList esperadas;
    for (int marca : marcas)
        esperadas << QString::number(marca);
    QCOMPARE(filas, esperadas);
}

void tst_BusquedaLike::prefijoConRango_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("marcas");
    const QList<std::tuple<const char *, QString, QList<int>>> casos = {
        {"por ciento", u"100%"_s, {1}},
        {"guion bajo", u"a_"_s, {3}},
        {"diagonal invertida", u"c:\\"_s, {5}},
        {"apostrofo", u"o'b"_s, {7}},
        {"el tope no entra", u"az"_s, {10}},
        {"la siguiente letra", u"b"_s, {12}},
        // The letter after "ŷ" is "Ÿ", whose small form "ÿ" comes before it.
        {"letra cuya siguiente se pliega antes", u"ŷ"_s, {9}},
        {"vacio", QString(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, texto, marcas] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << texto << marcas;
}

// The prefix search with its range, on the column as each engine's index
// keeps it (SQLite's NOCASE column, PostgreSQL's upper-cased text in byte
// order), finds the same rows as the LIKE alone.
void tst_BusquedaLike::prefijoConRango()
{
    QFETCH(QString, texto);
    QFETCH(QList<int>, marcas);
    for (const auto &[marca, descripcion] :
         QList<QPair<int, QString>>{{9, u"ŷ1"_s}, {10, u"AZ1"_s}, {11, u"A{"_s}, {12, u"B"_s}})
        QVERIFY(Ejecutar(u"INSERT INTO MARCAS (MARCA, DESCRIPCION) VALUES (?, ?)"_s, {marca, descripcion}));
    const Motor motor = Dialecto::De(ModEstandar::ConexionPrincipal()).motor();
    const QString columna =
        motor == Motor::SQLite ? u"DESCRIPCION"_s : u"UPPER(CAST(DESCRIPCION AS TEXT)) COLLATE \"C\""_s;
    const QStringList filas = Textos(u"SELECT MARCA FROM MARCAS WHERE "_s +
                                         BusquedaLike::CondicionPrefijo(columna) + u" ORDER BY MARCA"_s,
                                     BusquedaLike::ValoresPrefijo(texto.toUpper(), motor));
    QStringList esperadas;
    for (int marca : marcas)
        esperadas << QString::number(marca);
    QCOMPARE(filas, esperadas);
}

KANTELO_PRUEBA(tst_BusquedaLike)
#include "tst_BusquedaLike.moc"
