#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"

#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

// One statement run for many rows, prepared once: what it writes, where it
// stops, and that a rolled-back save refuses it like any statement. A
// statement kept prepared reads its own values when run again, also while
// another run of its text is being read, and after its table changed, its
// run failed or its connection was reopened.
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
    void repetida_data() { AgregarMotores(); }
    void repetida();
    void dejadaAMedias_data() { AgregarMotores(); }
    void dejadaAMedias();
    void trasUnaFalla_data() { AgregarMotores(); }
    void trasUnaFalla();
    void conexionReabierta_data() { AgregarMotores(); }
    void conexionReabierta();
    void faltanValores_data() { AgregarMotores(); }
    void faltanValores();
    void muchasSentencias_data() { AgregarMotores(); }
    void muchasSentencias();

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

namespace {

const QString Desde = u"SELECT TEXTO FROM FILASPRUEBA WHERE CLAVE >= ? ORDER BY CLAVE"_s;

bool TresFilas()
{
    Consulta q(u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s);
    return q.EjecutarFilas({{1, u"uno"_s}, {2, u"dos"_s}, {3, u"tres"_s}});
}

QStringList Leer(const QString &sql, const QVariant &valor)
{
    Consulta q(sql);
    q.Reutilizable();
    q << valor;
    QStringList textos;
    if (!q.Ejecutar())
        return {u"falló: "_s + q.Error().descripcion()};
    while (q.Siguiente())
        textos << q.Valor(0).toString();
    return textos;
}

} // namespace

void tst_Consulta::repetida()
{
    QFETCH(QString, motor);
    QVERIFY(TresFilas());
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        Consulta a(Desde);
        a.Reutilizable();
        a << 1;
        QVERIFY(a.Ejecutar());
        QVERIFY(a.Siguiente());
        QCOMPARE(a.Valor(0).toString(), u"uno"_s);
        QCOMPARE(Leer(Desde, 3), QStringList{u"tres"_s});
        // The server's driver drops the rest of a result when its connection
        // runs another statement; the embedded one goes on reading.
        if (motor == u"sqlite"_s) {
            QVERIFY(a.Siguiente());
            QCOMPARE(a.Valor(0).toString(), u"dos"_s);
        }
    }
    QCOMPARE(Leer(Desde, 2), (QStringList{u"dos"_s, u"tres"_s}));
    // One run after another of the same statement, then nothing left reading.
    {
        Consulta dos(Desde);
        dos.Reutilizable();
        dos << 2;
        QVERIFY(dos.Ejecutar());
        QVERIFY(dos.Siguiente());
        QVERIFY(dos.Ejecutar());
        QVERIFY(dos.Siguiente());
        QCOMPARE(dos.Valor(0).toString(), u"dos"_s);
    }
    QVERIFY(Ejecutar(u"DROP TABLE FILASPRUEBA"_s));
}

void tst_Consulta::dejadaAMedias()
{
    QVERIFY(TresFilas());
    const QString todo = u"SELECT * FROM FILASPRUEBA WHERE CLAVE >= ? ORDER BY CLAVE"_s;
    for (const QString &sql : {Desde, todo}) {
        Consulta a(sql);
        a.Reutilizable();
        a << 1;
        QVERIFY(a.Ejecutar());
        QVERIFY(a.Siguiente());
    }
    // The embedded engine refuses to drop a table that a statement is still
    // reading; the new table has its columns in another order and one more.
    QVERIFY(Ejecutar(u"DROP TABLE FILASPRUEBA"_s));
    QVERIFY(Ejecutar(u"CREATE TABLE FILASPRUEBA (MAS int, TEXTO varchar(20), CLAVE int)"_s));
    QVERIFY(Ejecutar(u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO, MAS) VALUES (7, 'siete', 9)"_s));
    QCOMPARE(Leer(Desde, 1), QStringList{u"siete"_s});
    Consulta b(todo);
    b.Reutilizable();
    b << 1;
    QVERIFY(b.Ejecutar());
    QVERIFY(b.Siguiente());
    QCOMPARE(b.query().record().count(), 3);
    QCOMPARE(b.Valor(0).toInt(), 9);
    QCOMPARE(b.Valor(2).toInt(), 7);
}

void tst_Consulta::trasUnaFalla()
{
    QVERIFY(TresFilas());
    const QString inserta = u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s;
    Consulta repetida(inserta);
    repetida.Reutilizable();
    repetida << 2 << u"otra vez"_s;
    QVERIFY(!repetida.Ejecutar());
    QVERIFY(repetida.Error().hay());
    Consulta nueva(inserta);
    nueva.Reutilizable();
    nueva << 4 << u"cuatro"_s;
    QVERIFY(nueva.Ejecutar());
    QCOMPARE(Leer(Desde, 3), (QStringList{u"tres"_s, u"cuatro"_s}));
}

void tst_Consulta::conexionReabierta()
{
    QVERIFY(TresFilas());
    QCOMPARE(Leer(Desde, 3), QStringList{u"tres"_s});
    QSqlDatabase db = ModEstandar::ConexionPrincipal();
    db.close();
    QCOMPARE(Leer(Desde, 3).value(0).left(7), u"falló: "_s);
    QVERIFY(db.open());
    QCOMPARE(Leer(Desde, 2), (QStringList{u"dos"_s, u"tres"_s}));
}

// A statement given fewer values than it takes fails, also when a run of it
// with all its values is kept.
void tst_Consulta::faltanValores()
{
    QVERIFY(TresFilas());
    QCOMPARE(Leer(Desde, 1).size(), 3);
    Consulta sinValor(Desde);
    sinValor.Reutilizable();
    QVERIFY(!sinValor.Ejecutar());
    const QString dos = u"SELECT TEXTO FROM FILASPRUEBA WHERE CLAVE >= ? AND CLAVE <= ? ORDER BY CLAVE"_s;
    {
        Consulta ambos(dos);
        ambos.Reutilizable();
        ambos << 1 << 2;
        QVERIFY(ambos.Ejecutar());
    }
    Consulta uno(dos);
    uno.Reutilizable();
    uno << 3;
    QVERIFY(!uno.Ejecutar());
}

// More texts than the kept statements have room for: each still reads its
// own rows, and a statement held by a query meanwhile keeps serving it.
void tst_Consulta::muchasSentencias()
{
    QVERIFY(TresFilas());
    Consulta retenida(Desde);
    retenida.Reutilizable();
    retenida << 3;
    QVERIFY(retenida.Ejecutar());
    QVERIFY(retenida.Siguiente());
    QVERIFY(!retenida.Siguiente());
    const QStringList textos{u"uno"_s, u"dos"_s, u"tres"_s};
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int n = 0; n < 300; ++n) {
            const QStringList leidos =
                Leer(u"SELECT TEXTO FROM FILASPRUEBA WHERE CLAVE = ? AND "_s + QString::number(n) + u" >= 0"_s, 1 + n % 3);
            QCOMPARE(leidos, QStringList{textos.at(n % 3)});
        }
    QVERIFY(retenida.Ejecutar());
    QVERIFY(retenida.Siguiente());
    QCOMPARE(retenida.Valor(0).toString(), u"tres"_s);
}

KANTELO_PRUEBA(tst_Consulta)
#include "tst_Consulta.moc"
