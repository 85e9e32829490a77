#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"

#include <QTest>

using namespace Qt::StringLiterals;

// One statement run for many rows, prepared once: what it writes, where it
// stops, and that a rolled-back save refuses it like any statement.
class tst_Consulta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void filas_data() { AgregarMotores(); }
    void filas();
    void paraEnLaPrimeraFalla_data() { AgregarMotores(); }
    void paraEnLaPrimeraFalla();
    void transaccionTerminada_data() { AgregarMotores(); }
    void transaccionTerminada();

private:
    BaseDePrueba m_base;
};

void tst_Consulta::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Ejecutar(u"CREATE TABLE FILASPRUEBA (CLAVE int NOT NULL PRIMARY KEY, TEXTO varchar(20))"_s));
}

void tst_Consulta::filas()
{
    Consulta q(u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s);
    QVERIFY(q.EjecutarFilas({{1, u"uno"_s}, {2, u"O'Brien"_s}, {3, QVariant()}}));
    QCOMPARE(Textos(u"SELECT CLAVE || '|' || COALESCE(TEXTO, '-') FROM FILASPRUEBA ORDER BY CLAVE"_s),
             (QStringList{u"1|uno"_s, u"2|O'Brien"_s, u"3|-"_s}));
    // No rows: nothing runs, and that is no failure.
    Consulta vacia(u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s);
    QVERIFY(vacia.EjecutarFilas({}));
}

void tst_Consulta::paraEnLaPrimeraFalla()
{
    Consulta q(u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s);
    // The second row repeats the key: the third never runs.
    QVERIFY(!q.EjecutarFilas({{1, u"uno"_s}, {1, u"otra vez"_s}, {3, u"tres"_s}}));
    QVERIFY(q.Error().hay());
    QCOMPARE(q.Error().sentencia, u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s);
    QVERIFY(ModEstandar::ErroresConexion().hay());
    QCOMPARE(Textos(u"SELECT TEXTO FROM FILASPRUEBA ORDER BY CLAVE"_s), QStringList{u"uno"_s});
}

void tst_Consulta::transaccionTerminada()
{
    {
        Transaccion externa;
        QVERIFY(externa.Valida());
        {
            Transaccion interna;
            QVERIFY(interna.Valida());
            interna.Deshacer();
        }
        Consulta q(u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s);
        QVERIFY(!q.EjecutarFilas({{1, u"uno"_s}}));
        QCOMPARE(q.Error().descripcion(), Transaccion::TextoTerminada);
    }
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM FILASPRUEBA"_s), 0);
}

KANTELO_PRUEBA(tst_Consulta)
#include "tst_Consulta.moc"
