#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A money table as the schema declares one, mapped by the engine's dialect:
// numeric(p,s) on PostgreSQL, a NUMERIC-affinity decimal(p,s) on SQLite.
bool CrearTabla()
{
    const Dialecto &d = Dialecto::De(ModEstandar::ConexionPrincipal());
    return Ejecutar(u"CREATE TABLE IMPORTESPRUEBA (ID int, IMPORTE2 "_s + d.TipoColumna(u"decimal(18, 2)"_s) +
                    u", IMPORTE3 "_s + d.TipoColumna(u"decimal(18, 3)"_s) + u", IMPORTE6 "_s +
                    d.TipoColumna(u"decimal(18, 6)"_s) + u')');
}

QString Columna(int escala)
{
    return u"IMPORTE"_s + QString::number(escala);
}

} // namespace

class tst_Importes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void idaYVuelta_data();
    void idaYVuelta();
    void sumaEnCmasmas_data() { AgregarMotores(); }
    void sumaEnCmasmas();
    void nuloEsCero_data() { AgregarMotores(); }
    void nuloEsCero();
    void lecturaSinBase_data();
    void lecturaSinBase();

private:
    BaseDePrueba m_base;
};

void tst_Importes::init()
{
    QFETCH(QString, motor);
    if (motor.isEmpty())
        return; // a row that needs no database
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(CrearTabla());
}

void tst_Importes::idaYVuelta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("escala");
    QTest::addColumn<QString>("tipoSqlite"); // how SQLite keeps the bound text
    QTest::addColumn<QString>("leidoSqlite"); // empty: the value written
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "un centavo")) << m << u"0.01"_s << 2 << u"real"_s << QString();
        QTest::newRow(NombreFila(m, "0.075 a 3")) << m << u"0.075"_s << 3 << u"real"_s << QString();
        QTest::newRow(NombreFila(m, "0.075 a 6")) << m << u"0.075000"_s << 6 << u"real"_s << QString();
        QTest::newRow(NombreFila(m, "2.675")) << m << u"2.675"_s << 3 << u"real"_s << QString();
        QTest::newRow(NombreFila(m, "2.68")) << m << u"2.68"_s << 2 << u"real"_s << QString();
        QTest::newRow(NombreFila(m, "negativo")) << m << u"-2.675"_s << 3 << u"real"_s << QString();
        QTest::newRow(NombreFila(m, "el mayor importe")) << m << u"999999999.99"_s << 2 << u"real"_s << QString();
        QTest::newRow(NombreFila(m, "seis decimales")) << m << u"123.456789"_s << 6 << u"real"_s << QString();
        QTest::newRow(NombreFila(m, "entero")) << m << u"1000.00"_s << 2 << u"integer"_s << QString();
        // SQLite converts the text to a double even past the 15 digits one
        // keeps: amounts of more digits do not survive it; PostgreSQL keeps them.
        QTest::newRow(NombreFila(m, "18 cifras"))
            << m << u"999999999999.999999"_s << 6 << u"integer"_s << u"1000000000000.000000"_s;
    }
}

void tst_Importes::idaYVuelta()
{
    QFETCH(QString, motor);
    QFETCH(QString, valor);
    QFETCH(int, escala);
    QFETCH(QString, tipoSqlite);
    QFETCH(QString, leidoSqlite);
    const Decimal escrito = *Decimal::Interpretar(valor);
    Consulta alta(u"INSERT INTO IMPORTESPRUEBA (ID, "_s + Columna(escala) + u") VALUES (?, ?)"_s);
    alta << 1 << ModEstandar::ValorSql(escrito);
    QVERIFY2(alta.Ejecutar(), qPrintable(alta.Error().descripcion()));

    Consulta q(u"SELECT "_s + Columna(escala) + u" FROM IMPORTESPRUEBA"_s);
    q.NumerosExactos();
    QVERIFY(q.Ejecutar());
    QVERIFY(q.Siguiente());
    // PostgreSQL's numeric comes as its exact text, not through a double.
    if (motor == "pg"_L1)
        QCOMPARE(q.Valor(0).typeId(), QMetaType::QString);
    const Decimal leido = ModEstandar::LeerImporte(q.Valor(0), escala);
    const Decimal esperado =
        motor == "sqlite"_L1 && !leidoSqlite.isEmpty() ? *Decimal::Interpretar(leidoSqlite) : escrito;
    QCOMPARE(leido, esperado);
    QCOMPARE(leido.Texto(), esperado.ConEscala(escala).Texto());

    if (motor == "sqlite"_L1) // the bound text became a number where it could
        QCOMPARE(Valor(u"SELECT typeof("_s + Columna(escala) + u") FROM IMPORTESPRUEBA"_s).toString(), tipoSqlite);
}

void tst_Importes::sumaEnCmasmas()
{
    for (int id = 1; id <= 3; ++id)
        QVERIFY(Ejecutar(u"INSERT INTO IMPORTESPRUEBA (ID, IMPORTE3) VALUES (?, ?)"_s,
                         {id, ModEstandar::ValorSql(Decimal::Leer(u"0.075"_s))}));
    Consulta q(u"SELECT IMPORTE3 FROM IMPORTESPRUEBA ORDER BY ID"_s);
    q.NumerosExactos();
    QVERIFY(q.Ejecutar());
    Decimal total;
    int filas = 0;
    while (q.Siguiente()) {
        total += ModEstandar::LeerImporte(q.Valor(0), 3);
        ++filas;
    }
    QCOMPARE(filas, 3);
    QCOMPARE(total.Texto(), u"0.225"_s);
    QCOMPARE(total.Redondear(2).Texto(), u"0.23"_s);
    // SQL SUM over SQLite's REAL adds the doubles: on SQLite 3.40 it gives
    // 0.22499999999999998, which read as an amount and rounded to the cent
    // is 0.22 (SQLite's own ROUND(SUM(...), 2) happens to say 0.23). Not
    // asserted: newer SQLite versions add with compensation.
}

void tst_Importes::nuloEsCero()
{
    QVERIFY(Ejecutar(u"INSERT INTO IMPORTESPRUEBA (ID) VALUES (?)"_s, {1}));
    Consulta q(u"SELECT IMPORTE2 FROM IMPORTESPRUEBA"_s);
    q.NumerosExactos();
    QVERIFY(q.Ejecutar());
    QVERIFY(q.Siguiente());
    QVERIFY(q.Valor(0).isNull());
    QCOMPARE(ModEstandar::LeerImporte(q.Valor(0), 2).Texto(), u"0.00"_s);
}

// What the drivers may hand over, without a database.
void tst_Importes::lecturaSinBase_data()
{
    QTest::addColumn<QString>("motor"); // empty: init opens nothing
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("escala");
    QTest::addColumn<QString>("esperado"); // empty: invalid
    QTest::newRow("nulo") << QString() << QVariant() << 2 << u"0.00"_s;
    QTest::newRow("texto nulo") << QString() << QVariant(QMetaType(QMetaType::QString)) << 2 << u"0.00"_s;
    QTest::newRow("double por su texto corto") << QString() << QVariant(2.675) << 2 << u"2.68"_s;
    QTest::newRow("double con exponente") << QString() << QVariant(5e-7) << 6 << u"0.000001"_s;
    QTest::newRow("entero") << QString() << QVariant(qlonglong(5)) << 2 << u"5.00"_s;
    QTest::newRow("texto de numeric") << QString() << QVariant(u"0.075000"_s) << 2 << u"0.08"_s;
    QTest::newRow("texto negativo") << QString() << QVariant(u"-0.005"_s) << 2 << u"-0.01"_s;
    QTest::newRow("texto con exponente") << QString() << QVariant(u"1e-07"_s) << 7 << u"0.0000001"_s;
    QTest::newRow("texto que no es numero") << QString() << QVariant(u"abc"_s) << 2 << QString();
    QTest::newRow("texto vacio") << QString() << QVariant(u""_s) << 2 << QString();
}

void tst_Importes::lecturaSinBase()
{
    QFETCH(QVariant, valor);
    QFETCH(int, escala);
    QFETCH(QString, esperado);
    const Decimal leido = ModEstandar::LeerImporte(valor, escala);
    QCOMPARE(leido.Texto(), esperado);
    QCOMPARE(leido.Valido(), !esperado.isEmpty());
    // What is bound is the plain text, and nothing for an invalid value.
    const QVariant enlazado = ModEstandar::ValorSql(leido);
    QCOMPARE(enlazado.isNull(), esperado.isEmpty());
    QCOMPARE(enlazado.toString(), esperado);
}

KANTELO_PRUEBA(tst_Importes)
#include "tst_Importes.moc"
