/*
 * Tests Zorvat::AbrirConexionBD and Zorvat::ConectarYSincronizarContribuyente on each engine.
 * Covered: reconciling the taxpayer globals with the single VARSIS row, keeping an already open
 * connection, not creating a missing base, failing when VARSIS is gone, and the session time zone
 * after opening and after reconnecting. There is no init; each test calls USAR_BASE itself, and
 * cleanup empties m_base. ModEstandar::NombreContribuyente and RFCContribuyente are set before a
 * call and read back after it, as both input and result.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "ZonaHorariaPrueba.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"

#include <QTest>
#include <QTimeZone>

namespace {

// One VARSIS row: hay false means no row at all. empresa is a QVariant so that NULL stays distinct
// from an empty text.
struct FilaVarsis {
    bool hay = false;
    QString contribuyente;
    QString rfc;
    QVariant empresa;
};

} // namespace
// Needed for FilaVarsis to be used in addColumn and QFETCH.
Q_DECLARE_METATYPE(FilaVarsis)

class tst_Conexion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { m_base.Limpiar(); }

    void reconciliarContribuyente_data();
    void reconciliarContribuyente();
    void conexionAbiertaNoSeReabre_data() { AgregarMotores(); }
    void conexionAbiertaNoSeReabre();
    void baseQueNoExisteNoSeCrea_data() { AgregarMotores(); }
    void baseQueNoExisteNoSeCrea();
    void sinTablaVarsisFalla_data() { AgregarMotores(); }
    void sinTablaVarsisFalla();
    void zonaDeLaSesion_data();
    void zonaDeLaSesion();

private:
    BaseDePrueba m_base;
};

// Traced rows: stored "Acme SA"/"AAA010101AAA" with given "ACME SA"/"aaa010101aaa" matches the
// name ignoring case. The row keeps its name, takes the given RFC and fills EMPRESA with the given
// name, while the globals end with the stored name. With the same name but another RFC, nothing is
// written and the global RFC becomes the stored one.
void tst_Conexion::reconciliarContribuyente_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<FilaVarsis>("antes");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<FilaVarsis>("despues");
    QTest::addColumn<QString>("nombreFinal");
    QTest::addColumn<QString>("rfcFinal");

    // A null QVariant, so the expected EMPRESA is NULL rather than an empty text.
    const QVariant nulo;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin fila: la crea con el contribuyente"))
            << m << FilaVarsis{} << "ACME SA" << "AAA010101AAA"
            << FilaVarsis{true, "ACME SA", "AAA010101AAA", nulo} << "ACME SA" << "AAA010101AAA";
        QTest::newRow(NombreFila(m, "mismo nombre en otras letras y mismo RFC"))
            << m << FilaVarsis{true, "Acme SA", "AAA010101AAA", nulo} << "ACME SA" << "aaa010101aaa"
            << FilaVarsis{true, "Acme SA", "aaa010101aaa", "ACME SA"} << "Acme SA" << "aaa010101aaa";
        QTest::newRow(NombreFila(m, "mismo nombre con empresa: la empresa queda"))
            << m << FilaVarsis{true, "ACME SA", "AAA010101AAA", "MI TIENDA"} << "ACME SA" << "AAA010101AAA"
            << FilaVarsis{true, "ACME SA", "AAA010101AAA", "MI TIENDA"} << "ACME SA" << "AAA010101AAA";
        QTest::newRow(NombreFila(m, "mismo nombre y otro RFC: no escribe, toma el guardado"))
            << m << FilaVarsis{true, "ACME SA", "BBB010101BBB", nulo} << "ACME SA" << "AAA010101AAA"
            << FilaVarsis{true, "ACME SA", "BBB010101BBB", nulo} << "ACME SA" << "BBB010101BBB";
        QTest::newRow(NombreFila(m, "otro nombre: la fila toma el contribuyente"))
            << m << FilaVarsis{true, "VIEJA SA", "BBB010101BBB", "TIENDA"} << "NUEVA SA" << "AAA010101AAA"
            << FilaVarsis{true, "NUEVA SA", "AAA010101AAA", "TIENDA"} << "NUEVA SA" << "AAA010101AAA";
        // Surrounding blanks are ignored when matching, and the global name ends as the stored,
        // unpadded one.
        QTest::newRow(NombreFila(m, "nombre con blancos: compara sin ellos"))
            << m << FilaVarsis{true, "ACME SA", "AAA010101AAA", "X"} << "  ACME SA  " << "AAA010101AAA"
            << FilaVarsis{true, "ACME SA", "AAA010101AAA", "X"} << "ACME SA" << "AAA010101AAA";
        // A name that differs is written with its blanks kept, and the globals keep them too.
        QTest::newRow(NombreFila(m, "otro nombre con blancos: se escribe como viene"))
            << m << FilaVarsis{true, "VIEJA SA", "AAA010101AAA", "X"} << " NUEVA SA " << "AAA010101AAA"
            << FilaVarsis{true, " NUEVA SA ", "AAA010101AAA", "X"} << " NUEVA SA " << "AAA010101AAA";
        // Values are bound, so quotes and SQL text are stored verbatim and the table keeps its one
        // row.
        QTest::newRow(NombreFila(m, "apostrofos y SQL se guardan tal cual"))
            << m << FilaVarsis{} << "O'REILLY'; DELETE FROM VARSIS; --" << "OAR010101AB'"
            << FilaVarsis{true, "O'REILLY'; DELETE FROM VARSIS; --", "OAR010101AB'", nulo}
            << "O'REILLY'; DELETE FROM VARSIS; --" << "OAR010101AB'";
    }
}

void tst_Conexion::reconciliarContribuyente()
{
    QFETCH(QString, motor);
    QFETCH(FilaVarsis, antes);
    QFETCH(QString, nombre);
    QFETCH(QString, rfc);
    QFETCH(FilaVarsis, despues);
    QFETCH(QString, nombreFinal);
    QFETCH(QString, rfcFinal);
    USAR_BASE(m_base, motor, true);

    // The row is inserted through bound values. The connection is then closed so that the call
    // under test must open it itself.
    if (antes.hay) {
        QVERIFY(m_base.Abrir());
        Consulta fila(QStringLiteral("INSERT INTO VARSIS (CONTRIBUYENTE, RFC, EMPRESA) VALUES (?, ?, ?)"));
        fila << antes.contribuyente << antes.rfc << antes.empresa;
        QVERIFY(fila.Ejecutar());
        ModEstandar::ConexionPrincipal().close();
    }

    ModEstandar::NombreContribuyente = nombre;
    ModEstandar::RFCContribuyente = rfc;
    QVERIFY(Zorvat::ConectarYSincronizarContribuyente(m_base.servidor, m_base.usuario, m_base.password,
                                                      m_base.baseDatos));
    QCOMPARE(ModEstandar::NombreContribuyente, nombreFinal);
    QCOMPARE(ModEstandar::RFCContribuyente, rfcFinal);

    // Reconciliation never leaves more than one row, and DIRECCION is never filled.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM VARSIS")), 1);
    Consulta fila(QStringLiteral("SELECT CONTRIBUYENTE, RFC, EMPRESA, DIRECCION FROM VARSIS"));
    QVERIFY(fila.Ejecutar());
    QVERIFY(fila.Siguiente());
    QCOMPARE(fila.Valor(0).toString(), despues.contribuyente);
    QCOMPARE(fila.Valor(1).toString(), despues.rfc);
    // Nullness is checked apart from the text, because a NULL and an empty text both give an empty
    // toString.
    QCOMPARE(fila.Valor(2).isNull(), despues.empresa.isNull());
    QCOMPARE(fila.Valor(2).toString(), despues.empresa.toString());
    QVERIFY(fila.Valor(3).isNull());
}

// With the main connection already open, both calls naming another base return false. The
// connection stays open on its original database.
void tst_Conexion::conexionAbiertaNoSeReabre()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    const QString antes = ModEstandar::ConexionPrincipal().databaseName();

    QVERIFY(!Zorvat::AbrirConexionBD(m_base.servidor, m_base.usuario, m_base.password, QStringLiteral("OTRA")));
    QVERIFY(!Zorvat::ConectarYSincronizarContribuyente(m_base.servidor, m_base.usuario, m_base.password,
                                                       QStringLiteral("OTRA")));
    QVERIFY(ModEstandar::ConexionAbierta());
    QCOMPARE(ModEstandar::ConexionPrincipal().databaseName(), antes);
}

void tst_Conexion::baseQueNoExisteNoSeCrea()
{
    QFETCH(QString, motor);
    // The false argument leaves the base unprepared. On sqlite the empty folder shows that no
    // database file was created.
    USAR_BASE(m_base, motor, false);
    QVERIFY(!Zorvat::AbrirConexionBD(m_base.servidor, m_base.usuario, m_base.password, m_base.baseDatos));
    QVERIFY(!ModEstandar::ConexionAbierta());
    if (motor == QLatin1String("sqlite"))
        QCOMPARE(QDir(m_base.carpeta).entryList(QDir::Files), QStringList());
    // Wrong credentials are refused too.
    if (motor == QLatin1String("pg")) {
        // The base is prepared here so that only the wrong password can cause the refusal.
        QVERIFY(m_base.Preparar(motor, true));
        QVERIFY(!Zorvat::AbrirConexionBD(m_base.servidor, m_base.usuario, QStringLiteral("no es"), m_base.baseDatos));
    }
}

void tst_Conexion::sinTablaVarsisFalla()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Dropped while open, then closed, so the call has to reconnect and finds VARSIS missing.
    QVERIFY(Consulta(QStringLiteral("DROP TABLE VARSIS")).Ejecutar());
    ModEstandar::ConexionPrincipal().close();

    ModEstandar::NombreContribuyente = QStringLiteral("ACME SA");
    QVERIFY(!Zorvat::ConectarYSincronizarContribuyente(m_base.servidor, m_base.usuario, m_base.password,
                                                       m_base.baseDatos));
    // The failure leaves the connection open, with the cause in its error list.
    QVERIFY(ModEstandar::ConexionAbierta());
    QVERIFY(ModEstandar::ErroresConexion().hay());
}

void tst_Conexion::zonaDeLaSesion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QByteArray>("zona");
    for (const QString &m : BaseDePrueba::Motores()) {
        // The second row passes a zoneinfo file path instead of a zone name.
        QTest::newRow(NombreFila(m, "zona por su nombre")) << m << QByteArray(ZonaHorariaPrueba::MexicoCity);
        // A name the server's zone list lacks: the offset in effect.
        QTest::newRow(NombreFila(m, "zona por su archivo"))
            << m << QByteArray(":/usr/share/zoneinfo/") + ZonaHorariaPrueba::MexicoCity;
    }
}

// A workstation in Mexico City on a server kept in UTC, when the connection
// opens and again when it is restored after a lost link: the server's clock
// is the workstation's, and a day and hour stored read back as typed.
void tst_Conexion::zonaDeLaSesion()
{
    QFETCH(QString, motor);
    QFETCH(QByteArray, zona);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    const ZonaHorariaPrueba enMexico(zona.constData());
    QVERIFY(ZonaHorariaPrueba::ServidorEnUtc(m_base));
    QVERIFY(Ejecutar(QStringLiteral("CREATE TABLE FECHASPRUEBA (PASO int, FECHA timestamp)")));
    const QDate dia(2026, 12, 16);
    const QTime hora(23, 2, 47);
    // Step 2 closes the link first; VerificarConexion returns false for the lost link, and the
    // reads below run on the restored connection.
    for (const int paso : {1, 2}) {
        if (paso == 2) {
            ModEstandar::ConexionPrincipal().close();
            QVERIFY(!ModEstandar::VerificarConexion());
        }
        // Taken before the server clock is read. FueraDelReloj returns an empty text when the
        // server time fits the workstation clock, or else a description that becomes the failure
        // message.
        const QDateTime antes = ZonaHorariaPrueba::Reloj();
        const QSqlDatabase db = ModEstandar::ConexionPrincipal();
        const QString fuera = ZonaHorariaPrueba::FueraDelReloj(
            ModEstandar::LeerFecha(Dialecto::De(db).HoraServidor(db)), antes);
        QVERIFY2(fuera.isEmpty(), qPrintable(QString::number(paso) + QStringLiteral(": ") + fuera));
        QVERIFY(Ejecutar(QStringLiteral("INSERT INTO FECHASPRUEBA (PASO, FECHA) VALUES (?, ?)"),
                         {paso, QDateTime(dia, hora)}));
        // The timestamp is read back as UTC with the same day and hour, so no zone shift was
        // applied on write or read.
        QCOMPARE(ModEstandar::LeerFecha(
                     Valor(QStringLiteral("SELECT FECHA FROM FECHASPRUEBA WHERE PASO = ?"), {paso})),
                 QDateTime(dia, hora, QTimeZone::utc()));
    }
}

KANTELO_PRUEBA(tst_Conexion)
#include "tst_Conexion.moc"
