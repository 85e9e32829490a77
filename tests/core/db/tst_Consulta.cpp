#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "ZonaHorariaPrueba.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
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
    void cambiada_data() { AgregarMotores(); }
    void cambiada();
    void faltanValores_data() { AgregarMotores(); }
    void faltanValores();
    void muchasSentencias_data() { AgregarMotores(); }
    void muchasSentencias();
    void sinCaracterNulo_data();
    void sinCaracterNulo();
    void sinConexion_data();
    void sinConexion();
    void fechaDeHoraSaltada_data() { AgregarMotores(); }
    void fechaDeHoraSaltada();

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

// A statement replaced halfway through its rows: the new text runs with its
// own values only, and the old one reads no more, so that its table can go.
void tst_Consulta::cambiada()
{
    QVERIFY(TresFilas());
    Consulta q(Desde);
    q.Reutilizable();
    q << 1;
    QVERIFY(q.Ejecutar());
    QVERIFY(q.Siguiente());
    q.Cambiar(u"SELECT TEXTO FROM FILASPRUEBA WHERE CLAVE = ?"_s) << 3;
    QVERIFY(q.Ejecutar());
    QVERIFY(q.Siguiente());
    QCOMPARE(q.Valor(0).toString(), u"tres"_s);
    QVERIFY(!q.Siguiente());
    QCOMPARE(Leer(Desde, 2), (QStringList{u"dos"_s, u"tres"_s}));
    QVERIFY(Ejecutar(u"DROP TABLE FILASPRUEBA"_s));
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

void tst_Consulta::sinCaracterNulo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("enlace");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *enlace : {"posicional", "nombrado", "filas"})
            QTest::newRow(NombreFila(motor, enlace)) << motor << QString::fromLatin1(enlace);
}

// A NUL typed or pasted into a box is not kept, however the text is bound,
// and a search with it finds what was kept.
void tst_Consulta::sinCaracterNulo()
{
    QFETCH(QString, enlace);
    const QString texto = u"AB"_s + QChar::Null + u"CD"_s + QChar::Null;
    bool ok = false;
    ErrorBD error;
    if (enlace == u"filas") {
        Consulta q(u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s);
        ok = q.EjecutarFilas({{1, texto}});
        error = q.Error();
    } else if (enlace == u"nombrado") {
        Consulta q(u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (:CLAVE, :TEXTO)"_s);
        q.Enlazar(u":CLAVE"_s, 1).Enlazar(u":TEXTO"_s, texto);
        ok = q.Ejecutar();
        error = q.Error();
    } else {
        Consulta q(u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s);
        q << 1 << texto;
        ok = q.Ejecutar();
        error = q.Error();
    }
    QVERIFY2(ok, qPrintable(error.descripcion()));
    QCOMPARE(Textos(u"SELECT TEXTO FROM FILASPRUEBA"_s), QStringList{u"ABCD"_s});
    QCOMPARE(ValorEntero(u"SELECT CLAVE FROM FILASPRUEBA WHERE TEXTO = ?"_s, {texto}), 1);
}

void tst_Consulta::sinConexion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<bool>("reabierta"); // a reconnection was tried and failed
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *operacion : {"Ejecutar", "EjecutarFilas", "Transaccion"})
            for (const bool reabierta : {false, true}) {
                const QByteArray caso = QByteArray(operacion) + (reabierta ? " tras reconectar" : "");
                QTest::newRow(NombreFila(motor, caso.constData())) << motor << QString::fromLatin1(operacion)
                                                                   << reabierta;
            }
}

// On a closed connection the driver refuses without a word: the refusal
// says why, to the caller and in the connection's error list, also when a
// reconnection failed meanwhile (whose reason follows).
void tst_Consulta::sinConexion()
{
    QFETCH(QString, motor);
    QFETCH(QString, operacion);
    QFETCH(bool, reabierta);
    ModEstandar::ConexionPrincipal().close();
    ModEstandar::ErroresConexion() = ErrorBD();
    if (reabierta) {
        const QString inalcanzable =
            motor == u"pg" ? u"127.0.0.1:1"_s : m_base.carpeta + u"/sin_base"_s;
        QVERIFY(!Zorvat::AbrirConexionBD(inalcanzable, m_base.usuario, m_base.password, m_base.baseDatos));
    }
    const QString insertar = u"INSERT INTO FILASPRUEBA (CLAVE, TEXTO) VALUES (?, ?)"_s;
    ErrorBD error;
    if (operacion == u"Transaccion") {
        Transaccion guardado;
        QVERIFY(!guardado.Valida());
        error = guardado.Error();
    } else {
        Consulta q(insertar);
        if (operacion == u"EjecutarFilas") {
            QVERIFY(!q.EjecutarFilas({{1, u"uno"_s}}));
        } else {
            q << 1 << u"uno"_s;
            QVERIFY(!q.Ejecutar());
            QCOMPARE(q.Error().sentencia, insertar);
        }
        error = q.Error();
    }
    QCOMPARE(error.descripcion(), ModEstandar::TextoSinConexion);
    QCOMPARE(error.numero(), ErrorBD::NumeroGeneral);
    QCOMPARE(error.clase, ErrorBD::Clase::ConexionPerdida);
    QCOMPARE(ModEstandar::ErroresConexion().descripcion(), ModEstandar::TextoSinConexion);
    if (reabierta) {
        QCOMPARE(error.entradas.size(), 2);
        QVERIFY(!error.entradas.at(1).descripcion.isEmpty());
    }
}

KANTELO_PRUEBA(tst_Consulta)
// A date and time the workstation's clock skipped reads as stored, by
// position and by name, on both engines; the hour after it and NULL as ever.
void tst_Consulta::fechaDeHoraSaltada()
{
    QVERIFY(Ejecutar(u"CREATE TABLE FECHASPRUEBA (CLAVE int, FECHA timestamp)"_s));
    Consulta alta(u"INSERT INTO FECHASPRUEBA (CLAVE, FECHA) VALUES (?, ?)"_s);
    QVERIFY(alta.EjecutarFilas({{1, u"2016-04-03 02:15:00"_s}, {2, u"2016-04-03 03:15:00"_s}, {3, QVariant()}}));
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    Consulta q(u"SELECT CLAVE, FECHA FROM FECHASPRUEBA ORDER BY CLAVE"_s);
    QVERIFY(q.Ejecutar());
    QStringList leidas;
    while (q.Siguiente())
        leidas << ModEstandar::TextoFechaLista(q.Valor(1)) + u'|' + ModEstandar::TextoFechaLista(q.Valor(u"FECHA"_s));
    QCOMPARE(leidas, (QStringList{u"03/04/2016 02:15:00|03/04/2016 02:15:00"_s,
                                  u"03/04/2016 03:15:00|03/04/2016 03:15:00"_s, u"|"_s}));
}

#include "tst_Consulta.moc"
