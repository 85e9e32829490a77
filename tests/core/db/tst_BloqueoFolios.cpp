/*
 * Tests that a folio read under the dialect's lock clause cannot be read by a second connection
 * until the first commits, and that the server clock helpers agree with the local clock.
 * OtraEstacion opens a second connection named "otra" to the same database. It gives up on a lock
 * after 50 ms: a busy timeout on SQLite and lock_timeout on PostgreSQL, so a blocked read fails at
 * once instead of waiting. LeerFolio reads the FOLIO of concept "AC" the way a save does.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/TextoUnicode.h"
#include "core/db/Transaccion.h"

#include <QSqlDatabase>
#include <QTest>
#include <QUrl>

namespace {

// A second workstation on the same database, which gives up on a lock at once.
class OtraEstacion {
public:
    explicit OtraEstacion(const BaseDePrueba &base)
    {
        const QSqlDatabase principal = ModEstandar::ConexionPrincipal();
        // The name "otra" keeps this connection apart from the main one; the destructor removes it
        // by that name.
        m_db = QSqlDatabase::addDatabase(principal.driverName(), QStringLiteral("otra"));
        m_db.setHostName(principal.hostName());
        m_db.setPort(principal.port());
        m_db.setDatabaseName(principal.databaseName());
        m_db.setUserName(base.usuario);
        m_db.setPassword(base.password);
        m_db.setConnectOptions(principal.driverName() == QLatin1String("QSQLITE")
                                   ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=50")
                                   : QString());
        // A connection that fails PrepararConexion is closed, which the test sees through
        // isOpen().
        if (m_db.open() && !Zorvat::PrepararConexion(m_db))
            m_db.close();
        if (principal.driverName() == QLatin1String("QPSQL"))
            (void)Consulta(m_db, QStringLiteral("SET lock_timeout = '50ms'")).Ejecutar();
    }
    ~OtraEstacion()
    {
        m_db.close();
        // The handle is dropped before removeDatabase, since Qt warns when a connection is removed
        // while a handle still refers to it.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("otra"));
    }
    QSqlDatabase &db() { return m_db; }

private:
    QSqlDatabase m_db;
};

// Reads the folio of a concept as a save does, under the write lock.
bool LeerFolio(const QSqlDatabase &db, qint64 &folio)
{
    // ClausulaBloqueo adds the engine's lock clause, so the read takes the write lock that a save
    // holds until commit.
    Consulta q(db, QStringLiteral("SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = ?") + Dialecto::De(db).ClausulaBloqueo());
    q << QStringLiteral("AC");
    if (!q.Ejecutar() || !q.Siguiente())
        return false;
    folio = q.Valor(0).toLongLong();
    return true;
}

} // namespace

class tst_BloqueoFolios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void otraEstacionEsperaElFolio_data() { AgregarMotores(); }
    void otraEstacionEsperaElFolio();
    void horaDelServidor_data() { AgregarMotores(); }
    void horaDelServidor();

private:
    BaseDePrueba m_base;
};

void tst_BloqueoFolios::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
}

void tst_BloqueoFolios::otraEstacionEsperaElFolio()
{
    OtraEstacion otra(m_base);
    QVERIFY(otra.db().isOpen());
    {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        qint64 folio = -1;
        QVERIFY(LeerFolio(ModEstandar::ConexionPrincipal(), folio));
        // The test base starts the "AC" folio at 0.
        QCOMPARE(folio, 0);

        // While this save holds the folio, the other workstation cannot read it to take the same number.
        {
            Transaccion suya(otra.db());
            qint64 leido = -1;
            // Depending on the engine, either opening the transaction or the locked read is
            // refused while the main save holds the folio.
            QVERIFY(!suya.Valida() || !LeerFolio(otra.db(), leido));
        }

        Consulta siguiente(QStringLiteral("UPDATE CONCEPTOS SET FOLIO = ? WHERE CONCEPTO = ?"));
        siguiente << folio + 1 << QStringLiteral("AC");
        QVERIFY(siguiente.Ejecutar());
        QVERIFY(guardado.Confirmar());
    }
    // Once the save is committed the other workstation takes the next number.
    Transaccion suya(otra.db());
    QVERIFY(suya.Valida());
    qint64 leido = -1;
    QVERIFY(LeerFolio(otra.db(), leido));
    // Reads 1, the number written by the committed save, so the two connections never get the same
    // folio.
    QCOMPARE(leido, 1);
    QVERIFY(suya.Confirmar());
}

void tst_BloqueoFolios::horaDelServidor()
{
    const Dialecto &dialecto = Dialecto::De(ModEstandar::ConexionPrincipal());
    const QDateTime ahora = QDateTime::currentDateTime();
    const QDateTime servidor = dialecto.HoraServidor(ModEstandar::ConexionPrincipal());
    // Server and local clocks may differ by less than 60 seconds.
    QVERIFY2(qAbs(servidor.secsTo(ahora)) < 60, qPrintable(servidor.toString(Qt::ISODate)));
    const QDateTime documento = dialecto.HoraServidorMenosCuatroMinutos(ModEstandar::ConexionPrincipal());
    // Four minutes is 240 seconds; two seconds of slack allow for the two separate server reads.
    QVERIFY(qAbs(documento.secsTo(servidor) - 240) <= 2);
}

KANTELO_PRUEBA(tst_BloqueoFolios)
#include "tst_BloqueoFolios.moc"
