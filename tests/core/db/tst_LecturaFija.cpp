#include "BaseDePrueba.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Reads held as one state: on SQLite a save another workstation commits
// while they run is not seen until they end, and the connection is left
// out of any transaction, so the next save begins. Inside a save the guard
// sends nothing and the save commits as before.
class tst_LecturaFija : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void unEstado_data() { AgregarMotores(); }
    void unEstado();
    void dentroDeUnGuardado_data() { AgregarMotores(); }
    void dentroDeUnGuardado();

private:
    BaseDePrueba m_base;
};

namespace {

int Filas()
{
    Consulta c(u"SELECT COUNT(*) FROM LECTURAPRUEBA"_s);
    if (!c.Ejecutar() || !c.Siguiente())
        return -1;
    return c.Valor(0).toInt();
}

} // namespace

void tst_LecturaFija::init()
{
    QFETCH(QString, motor);
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"lecturafija"_s, [] {
        return Ejecutar(u"CREATE TABLE LECTURAPRUEBA (CLAVE int NOT NULL PRIMARY KEY)"_s);
    }));
}

void tst_LecturaFija::unEstado()
{
    QFETCH(QString, motor);
    const bool sqlite = motor == QLatin1String("sqlite");
    QString falla;
    {
        const LecturaFija fija;
        QCOMPARE(fija.Abierta(), sqlite);
        QCOMPARE(Filas(), 0);
        OtraEstacion otra(m_base, OtraEstacion::Sentencias({{u"INSERT INTO LECTURAPRUEBA (CLAVE) VALUES (?)"_s, {1}}},
                                                           &falla));
        QVERIFY2(otra.EsperarTrabajo(), qPrintable(falla));
        otra.Pedir();
        QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
        // PostgreSQL reads each statement's own state: nothing was begun.
        QCOMPARE(Filas(), sqlite ? 0 : 1);
    }
    QCOMPARE(Filas(), 1);
    Transaccion t;
    QVERIFY(t.Valida());
    QVERIFY(Ejecutar(u"INSERT INTO LECTURAPRUEBA (CLAVE) VALUES (2)"_s));
    QVERIFY(t.Confirmar());
    QCOMPARE(Filas(), 2);
}

void tst_LecturaFija::dentroDeUnGuardado()
{
    Transaccion t;
    QVERIFY(t.Valida());
    QVERIFY(Ejecutar(u"INSERT INTO LECTURAPRUEBA (CLAVE) VALUES (1)"_s));
    {
        const LecturaFija fija;
        QVERIFY(!fija.Abierta());
        QCOMPARE(Filas(), 1);
    }
    QCOMPARE(Transaccion::Profundidad(ModEstandar::ConexionPrincipal()), 1);
    QVERIFY(t.Confirmar());
    QCOMPARE(Filas(), 1);
}

KANTELO_PRUEBA(tst_LecturaFija)
#include "tst_LecturaFija.moc"
