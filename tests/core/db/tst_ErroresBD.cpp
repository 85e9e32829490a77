/*
 * Exercises the database error reports and the save guards on each engine that
 * BaseDePrueba::Motores lists. tst_ErroresBD checks how ModEstandar classifies, describes and
 * shows failures. tst_Transaccion checks how nested Transaccion guards commit, roll back and
 * refuse work once a save has ended. Both share process-wide state in ModEstandar: the
 * open-transaction counter, CodigoError, the connection's error list and ServidorBD. Each init
 * therefore requires the counter at zero, and tst_ErroresBD also clears the error state. Failures
 * are produced for real through Fallar and the Falla table, MensajesGrabadora records the messages
 * shown, UsuarioDeLaVentana answers the modal error window from a timer, and OtraConexion gives a
 * second session to prove what is committed.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/base/ErrorBD.h"
#include "core/base/MensajesGrabadora.h"
#include "core/common/ErroresBD.h"
#include "core/common/frmErrores.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/TextoUnicode.h"
#include "core/db/Transaccion.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Expected texts of the reports, compared character for character with what MensajesGrabadora
// records, so their spelling, spacing and punctuation must stay exactly as they are.
const QString Crlf = QStringLiteral("\r\n");
const QString LineaAsteriscos = QStringLiteral("* * * * * * * * * * * * * * *");
const QString TituloKantelo = QStringLiteral("Kantelo");
const QString TituloPartidas = QStringLiteral("Insertando Partidas");

const QString TextoReintente = QStringLiteral("Ha ocurrido un error, intentelo nuevamente");
const QString TextoRestablecida = QStringLiteral(
    "Se restableció la comunicación con el Servidor, pero la operación no se guardó. Repítala, por favor.");
const QString TextoSinComunicacion = QStringLiteral("No hay comunicacion, con el Servidor");
const QString TextoAvisoConexion = QStringLiteral(
    "hay un error con la comunicacion en el servidor,no haga Operaciones,   hasta que se reanude la Conexion, "
    "puede probar si hay correo u otro servicio de Red, Revisar su cable de Red, o Ver si esta Funcionando el "
    "Enlace");
const QString TextoPartidas = QStringLiteral("Ocurrio un error, Cambie en su sistema Operativo la Configuracion de "
                                             "Idioma Regional a Mexico, e intentelo nuevamente");
const QString TextoColumnas = QStringLiteral(
    "Hay mas columnas INSERT que columnas VALUES, ó Cambie en su Sistema Operativo la Configuracion de Idioma "
    "Regional a Mexico, e intentelo nuevamente");

// A message shown with the exclamation icon and the OK button, as Vistos
// shows it.
QString Linea(const QString &texto, const QString &titulo = TituloKantelo)
{
    // The title comes first: Linea(TextoReintente) gives "Kantelo | Ha ocurrido un error,
    // intentelo nuevamente".
    return titulo + QStringLiteral(" | ") + texto;
}

// Adds a branch through the main connection with positional parameters and reports whether the
// statement ran. It returns false while an ended save's guard still lives, which the transaction
// tests rely on.
bool InsertarSucursal(const QString &clave, const QString &descripcion = QStringLiteral("PRUEBA"))
{
    Consulta alta(QStringLiteral("INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"));
    alta << clave << descripcion;
    return alta.Ejecutar();
}

// -1 when the count cannot be read (a closed connection).
qint64 Sucursales(const QString &clave)
{
    // Binds the key rather than splicing it in, so 0 means absent and 1 stored.
    return ValorEntero(QStringLiteral("SELECT COUNT(*) FROM SUCURSALES WHERE SUCURSAL = ?"), {clave});
}

// Runs on the main connection a statement the database refuses, and
// returns its failure (no entries if it did not fail).
ErrorBD Fallar(const QString &sql, const QVariantList &valores)
{
    // Binds the values in order, so their count and order must match the statement's placeholders.
    // A success yields a default ErrorBD, which callers test with hay(). A failure also becomes
    // the connection's error list, as clasificaFallosReales checks.
    Consulta sentencia(sql);
    for (const QVariant &v : valores)
        sentencia << v;
    if (sentencia.Ejecutar())
        return {};
    return sentencia.Error();
}

// Statements every database refuses, with how the failure is classed.
struct Falla {
    // Key for FallaDe and part of each data row's name. It must be unique, since FallaDe returns
    // the first match.
    const char *caso;
    QString sql;
    QVariantList valores;
    // Class and number the failure must be given on every engine.
    ErrorBD::Clase clase;
    qint64 numero;
    QString estadoPg; // the SQL state PostgreSQL gives
};

const QList<Falla> &Fallas()
{
    // Built once, on first use. "clave repetida" relies on the test base already holding branch
    // MATRIZ. The other three break the statement itself: no key column, a missing comma between
    // column names, and an unknown table.
    static const QList<Falla> fallas = {
        {"clave repetida", QStringLiteral("INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"),
         {QStringLiteral("MATRIZ"), QStringLiteral("otra matriz")}, ErrorBD::Clase::Integridad,
         ErrorBD::NumeroIntegridad, QStringLiteral("23505")},
        {"columna obligatoria vacía", QStringLiteral("INSERT INTO SUCURSALES (DESCRIPCION) VALUES (?)"),
         {QStringLiteral("sin clave")}, ErrorBD::Clase::Integridad, ErrorBD::NumeroIntegridad,
         QStringLiteral("23502")},
        {"sentencia mal escrita", QStringLiteral("INSERT INTO SUCURSALES (SUCURSAL DESCRIPCION) VALUES (?, ?)"),
         {QStringLiteral("X"), QStringLiteral("Y")}, ErrorBD::Clase::Sentencia, ErrorBD::NumeroSentencia,
         QStringLiteral("42601")},
        {"tabla inexistente", QStringLiteral("SELECT COUNT(*) FROM NOEXISTE WHERE CLAVE = ?"),
         {QStringLiteral("X")}, ErrorBD::Clase::Sentencia, ErrorBD::NumeroSentencia, QStringLiteral("42P01")},
    };
    return fallas;
}

const Falla &FallaDe(const char *caso)
{
    // Linear search by exact text. An unknown case ends the whole test run through qFatal instead
    // of failing one row, so data rows must name a case from Fallas().
    for (const Falla &f : Fallas())
        if (qstrcmp(f.caso, caso) == 0)
            return f;
    qFatal("falla desconocida: %s", caso);
}

// A second connection of its own to the test's database, as another
// workstation would have.
class OtraConexion {
public:
    // A fresh UUID in the name keeps each instance's registration apart from the main connection
    // and from other instances. When the location cannot be resolved, nothing is opened and
    // abierta() reports false.
    explicit OtraConexion(const BaseDePrueba &base)
        : m_nombre(QStringLiteral("otra_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        UbicacionBD ubicacion;
        if (!UbicacionBD::Resolver(base.servidor, base.baseDatos, ubicacion))
            return;
        // The driver follows the engine the test base resolves to. PostgreSQL gets host, port,
        // database name and the base's credentials; SQLite gets only the file path.
        const bool pg = ubicacion.motor == Motor::PostgreSQL;
        QSqlDatabase db =
            QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_nombre);
        if (pg) {
            db.setHostName(ubicacion.host);
            db.setPort(ubicacion.puerto);
            db.setDatabaseName(ubicacion.nombreBase);
            db.setUserName(base.usuario);
            db.setPassword(base.password);
        } else {
            db.setDatabaseName(ubicacion.archivo);
        }
        // When the connection opens but Zorvat::PrepararConexion returns false, it is closed
        // again, so the callers' QVERIFY(abierta()) stops the test.
        if (db.open() && !Zorvat::PrepararConexion(db))
            db.close();
    }
    ~OtraConexion()
    {
        // Closes before removing. db() hands back temporary handles, so none is still alive when
        // removeDatabase runs.
        db().close();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    OtraConexion(const OtraConexion &) = delete;
    OtraConexion &operator=(const OtraConexion &) = delete;

    // Passing false fetches the handle without reopening it, so a closed connection stays closed
    // and abierta() reports it.
    QSqlDatabase db() const { return QSqlDatabase::database(m_nombre, false); }
    bool abierta() const { return db().isOpen(); }

    // What the other workstation sees of a branch: -1 when it cannot read.
    qint64 Sucursales(const QString &clave) const
    {
        // A plain QSqlQuery rather than Consulta, so this read leaves ModEstandar's counter and
        // error list untouched.
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM SUCURSALES WHERE SUCURSAL = ?"));
        q.addBindValue(clave);
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }

private:
    QString m_nombre;
};

// Ends, from the server's side, every session on the test's PostgreSQL
// database: the main connection then finds its link gone.
bool CortarSesionesPg(const BaseDePrueba &base)
{
    UbicacionBD ubicacion;
    if (!UbicacionBD::Resolver(base.servidor, base.baseDatos, ubicacion))
        return false;
    // Connects to the maintenance database postgres rather than the test's, so this session is not
    // among those counted or ended; the pid check spares it as well.
    const QString nombre = QStringLiteral("corte");
    bool cortadas = false;
    {
        // The inner block destroys this handle before removeDatabase is called on the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(ubicacion.host);
        db.setPort(ubicacion.puerto);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(base.usuario);
        db.setPassword(base.password);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                     "WHERE datname = ? AND pid <> pg_backend_pid()"));
            q.addBindValue(ubicacion.nombreBase);
            // cortadas records only whether the terminate request ran. The loop then polls every
            // 20 ms, for at most 5 seconds, until no session on the test database remains. It
            // still returns true if the deadline passes first.
            cortadas = q.exec();
            // The sessions end a moment after the request.
            QDeadlineTimer plazo(5000);
            while (cortadas && !plazo.hasExpired()) {
                QSqlQuery quedan(db);
                quedan.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"));
                quedan.addBindValue(ubicacion.nombreBase);
                if (quedan.exec() && quedan.next() && quedan.value(0).toInt() == 0)
                    break;
                QThread::msleep(20);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return cortadas;
}

// Stands in for the user at the error window: each time a report shows it,
// notes what it shows, asks once for the details and closes it with
// "Aceptar".
class UsuarioDeLaVentana {
public:
    // Polls every 10 ms. This works because the report shows its window modally, and that nested
    // event loop keeps firing the timer while the report blocks the test.
    UsuarioDeLaVentana()
    {
        m_reloj.setInterval(10);
        QObject::connect(&m_reloj, &QTimer::timeout, &m_reloj, [this] { Atender(); });
        m_reloj.start();
    }

    // Counts each tick that found the window visible. A tick handles the window completely, so a
    // single showing adds one.
    int veces = 0;
    // Snapshot of the last window handled: its strEn, the number of its error list, and whether
    // its two lblErrorIF labels were visible.
    QString strEn;
    qint64 numero = 0;
    bool lblErrorIF1 = false;
    bool lblErrorIF2 = false;
    // True when the click on Aceptar alone hid the window.
    bool cerradaConAceptar = false;

private:
    void Atender()
    {
        // Only a visible frmErrores that is the active modal widget is handled; any other modal
        // widget is ignored.
        auto *ventana = qobject_cast<frmErrores *>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible())
            return;
        ++veces;
        strEn = ventana->strEn;
        numero = ventana->Errores.numero();
        auto *if1 = ventana->findChild<QLabel *>(QStringLiteral("lblErrorIF1"));
        auto *if2 = ventana->findChild<QLabel *>(QStringLiteral("lblErrorIF2"));
        lblErrorIF1 = if1 && if1->isVisible();
        lblErrorIF2 = if2 && if2->isVisible();
        // Asks for the details before Aceptar, because Aceptar closes the window. In
        // errorDeBaseDatos the details become the first recorded message.
        if (auto *detalles = ventana->findChild<QPushButton *>(QStringLiteral("cmdDetalles")))
            QTest::mouseClick(detalles, Qt::LeftButton);
        if (auto *aceptar = ventana->findChild<QPushButton *>(QStringLiteral("cmdAccept")))
            QTest::mouseClick(aceptar, Qt::LeftButton);
        // Read before the forced close below, so a window that Aceptar did not close is reported
        // as such.
        cerradaConAceptar = !ventana->isVisible();
        if (ventana->isVisible())
            ventana->done(QDialog::Rejected); // never leave the test hanging on the window
    }

    QTimer m_reloj;
};

} // namespace

// ---------------------------------------------------------------------------

class tst_ErroresBD : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void errorGeneralSinBase_data();
    void errorGeneralSinBase();
    void errorGeneralTerminaLaGrabacion_data();
    void errorGeneralTerminaLaGrabacion();

    void describirErrores_data();
    void describirErrores();

    void clasificaFallosReales_data();
    void clasificaFallosReales();

    void errorDeBaseDatos_data();
    void errorDeBaseDatos();

    void servidorPerdido_data();
    void servidorPerdido();

private:
    BaseDePrueba m_base;
};

void tst_ErroresBD::init()
{
    // A row that leaks a guard makes the next row fail here. The global error code and connection
    // list are reset so rows do not see each other's failures.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    ModEstandar::CodigoError.clear();
    ModEstandar::ErroresConexion() = ErrorBD();
}

void tst_ErroresBD::cleanup()
{
    // Besides clearing the test base, resets the same global error state as init.
    m_base.Limpiar();
    ModEstandar::CodigoError.clear();
    ModEstandar::ErroresConexion() = ErrorBD();
}

void tst_ErroresBD::errorGeneralSinBase_data()
{
    // Columns: the context handed to the report and the handled error's number and description,
    // then the expected text, title and resulting CodigoError. CodigoError starts as "SIN CAMBIO"
    // in every row.
    QTest::addColumn<QString>("contexto");
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("codigoError");

    const QString sinCambio = QStringLiteral("SIN CAMBIO");
    // The partidas key is matched after trimming and ignoring case, but only as the whole context;
    // "Error en InsrPartidasArray" gets the generic text. The key leaves CodigoError unchanged.
    QTest::newRow("clave de partidas") << "InsrPartidasArray" << qint64(13) << "No coinciden los tipos"
                                       << TextoPartidas << TituloPartidas << sinCambio;
    QTest::newRow("clave de partidas en minúsculas entre blancos")
        << "   insrpartidasarray  " << qint64(13) << "No coinciden los tipos" << TextoPartidas << TituloPartidas
        << sinCambio;
    // The columns key is matched in the context text, not taken from the number. With number 0 and
    // blanks around it the text still applies, and CodigoError becomes the trimmed key.
    QTest::newRow("clave de columnas") << "-2147217900" << qint64(-2147217900) << "Sintaxis incorrecta"
                                       << TextoColumnas << TituloPartidas << "-2147217900";
    QTest::newRow("clave de columnas entre blancos") << "  -2147217900 " << qint64(0) << ""
                                                     << TextoColumnas << TituloPartidas << "-2147217900";
    // Any other context gets TextoReintente, a blank, then "number: description" from the handled
    // error, under the default title. With 0 and no description that ends in "0: ".
    QTest::newRow("número seguido de su descripción")
        << "-2147217900: Sintaxis incorrecta cerca de ','" << qint64(-2147217900)
        << "Sintaxis incorrecta cerca de ','"
        << "Ha ocurrido un error, intentelo nuevamente -2147217900: Sintaxis incorrecta cerca de ','"
        << TituloKantelo << sinCambio;
    QTest::newRow("rutina, número y descripción")
        << "Form_Load91:Variable de objeto no establecida" << qint64(91) << "Variable de objeto no establecida"
        << "Ha ocurrido un error, intentelo nuevamente 91: Variable de objeto no establecida" << TituloKantelo
        << sinCambio;
    QTest::newRow("clave de partidas dentro de otro texto")
        << "Error en InsrPartidasArray" << qint64(-2147467259) << "Error desconocido"
        << "Ha ocurrido un error, intentelo nuevamente -2147467259: Error desconocido" << TituloKantelo
        << sinCambio;
    QTest::newRow("número 0 sin descripción") << "" << qint64(0) << ""
                                              << "Ha ocurrido un error, intentelo nuevamente 0: " << TituloKantelo
                                              << sinCambio;
}

// No database is opened: the report must work without one. Exactly one exclamation message is
// expected, and no transaction may be left counted.
void tst_ErroresBD::errorGeneralSinBase()
{
    QFETCH(QString, contexto);
    QFETCH(qint64, numero);
    QFETCH(QString, descripcion);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    QFETCH(QString, codigoError);

    MensajesGrabadora grabadora;
    ModEstandar::CodigoError = QStringLiteral("SIN CAMBIO");
    ModEstandar::MostrarErrorGeneral(nullptr, contexto, {numero, descripcion, QStringLiteral("Kantelo")});

    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion), QStringList{Linea(texto, titulo)});
    QCOMPARE(ModEstandar::CodigoError, codigoError);
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

void tst_ErroresBD::errorGeneralTerminaLaGrabacion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("niveles");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each engine twice: one guard, or two nested guards, open when the report arrives.
        QTest::newRow(NombreFila(motor, "una grabación abierta")) << motor << 1;
        QTest::newRow(NombreFila(motor, "grabación anidada en otra")) << motor << 2;
    }
}

void tst_ErroresBD::errorGeneralTerminaLaGrabacion()
{
    QFETCH(QString, motor);
    QFETCH(int, niveles);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    MensajesGrabadora grabadora;

    // The guards are held on the heap so the test decides when each ends. The counter must equal
    // the nesting depth before the report.
    std::vector<std::unique_ptr<Transaccion>> guardas;
    for (int i = 0; i < niveles; ++i) {
        guardas.push_back(std::make_unique<Transaccion>());
        QVERIFY(guardas.back()->Valida());
    }
    QCOMPARE(ModEstandar::TransaccionAbierta, niveles);
    QVERIFY(InsertarSucursal(QStringLiteral("NUEVA")));

    // Kept ready so that a window, if one appeared, would be counted and closed instead of
    // blocking; the general report is expected to show none.
    UsuarioDeLaVentana usuario;
    ModEstandar::MostrarErrorGeneral(nullptr, QStringLiteral("Form_Load"),
                                     {ErrorBD::NumeroIntegridad, QStringLiteral("Clave repetida"),
                                      QStringLiteral("SQLite")});

    QCOMPARE(usuario.veces, 0);
    // The number printed is the one ErrorBD::NumeroIntegridad carries, formatted as for any
    // context that is not a special key.
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion),
             QStringList{Linea(QStringLiteral("Ha ocurrido un error, intentelo nuevamente -2147217873: "
                                              "Clave repetida"))});
    // The report ends the whole save, every nesting level at once, not just the innermost.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    // While the save's guards live, its statements are refused rather than
    // run outside any transaction.
    QCOMPARE(Sucursales(QStringLiteral("NUEVA")), -1);
    // Every guard of the save learns that it was rolled back.
    while (!guardas.empty()) {
        // Innermost first, as scopes would end them.
        QVERIFY(!guardas.back()->Confirmar());
        guardas.pop_back();
    }
    // With the guards gone, reads work again and show that the inserted row was rolled back.
    QCOMPARE(Sucursales(QStringLiteral("NUEVA")), 0);

    // The connection must accept a fresh save afterwards.
    Transaccion siguiente;
    QVERIFY(siguiente.Valida());
    QVERIFY(InsertarSucursal(QStringLiteral("SIGUIENTE")));
    QVERIFY(siguiente.Confirmar());
    QCOMPARE(Sucursales(QStringLiteral("SIGUIENTE")), 1);
}

void tst_ErroresBD::describirErrores_data()
{
    // Columns: how many of the two known entries form the list, and whether it is the connection's
    // list (nullptr passed). Then the handled error's number, description and origin, and the
    // exact expected text.
    QTest::addColumn<int>("entradas");
    QTest::addColumn<bool>("deLaConexion");
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("origen");
    QTest::addColumn<QString>("esperado");

    // Each entry prints number, origin, description, native code and SQL state, one per CRLF-ended
    // line, then the asterisk line. An empty SQL state still prints its label and the blank after
    // it.
    const QString primero = QStringLiteral("Número: -2147217873\r\n"
                                           "Origen: SQLite\r\n"
                                           "UNIQUE constraint failed: SUCURSALES.SUCURSAL\r\n"
                                           "Nativo: 2067\r\n"
                                           "Estado SQL: \r\n"
                                           "* * * * * * * * * * * * * * *\r\n");
    const QString segundo = QStringLiteral("Número: -2147217900\r\n"
                                           "Origen: PostgreSQL\r\n"
                                           "syntax error at or near \"DESCRIPCION\"\r\n"
                                           "Nativo: 42601\r\n"
                                           "Estado SQL: 42601\r\n"
                                           "* * * * * * * * * * * * * * *\r\n");

    QTest::newRow("dos errores sin error manejado") << 2 << false << qint64(0) << "" << "" << primero + segundo;
    // The handled error follows the list as "Error #n", its description and "Fuente:" with its
    // origin, with no trailing CRLF. Number 0 leaves it out entirely, whatever its text.
    QTest::newRow("dos errores y el error manejado")
        << 2 << false << qint64(-2147467259) << "Error desconocido" << "Proveedor"
        << primero + segundo + "Error #-2147467259\r\nError desconocido\r\nFuente:Proveedor";
    QTest::newRow("sólo el error manejado") << 0 << false << qint64(5) << "Llamada no válida" << "Kantelo"
                                            << "Error #5\r\nLlamada no válida\r\nFuente:Kantelo";
    QTest::newRow("error manejado con número 0") << 1 << false << qint64(0) << "no se anota" << "nadie"
                                                 << primero;
    // No entries and number 0 give an empty string.
    QTest::newRow("lista vacía sin error manejado") << 0 << false << qint64(0) << "" << "" << "";
    QTest::newRow("sin lista: la de la conexión") << 2 << true << qint64(0) << "" << "" << primero + segundo;
}

void tst_ErroresBD::describirErrores()
{
    QFETCH(int, entradas);
    QFETCH(bool, deLaConexion);
    QFETCH(qint64, numero);
    QFETCH(QString, descripcion);
    QFETCH(QString, origen);
    QFETCH(QString, esperado);

    const QList<ErrorBD::Entrada> conocidas = {
        {ErrorBD::NumeroIntegridad, QStringLiteral("SQLite"),
         QStringLiteral("UNIQUE constraint failed: SUCURSALES.SUCURSAL"), QStringLiteral("2067"), QString()},
        {ErrorBD::NumeroSentencia, QStringLiteral("PostgreSQL"),
         QStringLiteral("syntax error at or near \"DESCRIPCION\""), QStringLiteral("42601"),
         QStringLiteral("42601")},
    };
    ErrorBD lista;
    // mid(0, n) keeps the first n known entries; 0 leaves the list empty.
    lista.entradas = conocidas.mid(0, entradas);
    // A connection list that must not show up when a list is given.
    ErrorBD ajena;
    ajena.entradas = {{ErrorBD::NumeroGeneral, QStringLiteral("ajeno"), QStringLiteral("no debe verse"),
                       QStringLiteral("0"), QString()}};

    // With deLaConexion, the list under test becomes the connection's and nullptr is passed.
    // Otherwise the decoy is installed, so "no debe verse" in the output would show that a passed
    // list was ignored.
    ModEstandar::ErroresConexion() = deLaConexion ? lista : ajena;
    const ErrorManejado manejado{numero, descripcion, origen};
    QCOMPARE(ModEstandar::DescribirErroresADO(deLaConexion ? nullptr : &lista, manejado), esperado);
}

void tst_ErroresBD::clasificaFallosReales_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    // Every engine crossed with every failure in Fallas().
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Falla &falla : Fallas())
            QTest::newRow(NombreFila(motor, falla.caso)) << motor << QString::fromUtf8(falla.caso);
}

void tst_ErroresBD::clasificaFallosReales()
{
    QFETCH(QString, motor);
    QFETCH(QString, caso);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // The key travels as UTF-8 because the Falla keys are char strings that hold accented letters.
    const Falla &falla = FallaDe(caso.toUtf8().constData());

    // The real engine's failure must carry one entry, the table's class and number, and the
    // statement text. It must also have a description and a native code, an origin named after the
    // engine, and an SQL state only on PostgreSQL.
    const ErrorBD error = Fallar(falla.sql, falla.valores);
    QCOMPARE(error.entradas.size(), 1);
    QCOMPARE(error.clase, falla.clase);
    QCOMPARE(error.numero(), falla.numero);
    QCOMPARE(error.sentencia, falla.sql);
    QVERIFY2(!error.descripcion().isEmpty(), "la falla no trae la descripción de la base");
    // Any engine name other than "pg" is taken as SQLite.
    const bool pg = motor == QLatin1String("pg");
    QCOMPARE(error.origen(), pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    QCOMPARE(error.entradas.first().estadoSQL, pg ? falla.estadoPg : QString());
    QVERIFY2(!error.entradas.first().nativo.isEmpty(), "la falla no trae el código nativo");

    // The failure is also the connection's list, which the error window shows.
    QCOMPARE(ModEstandar::ErroresConexion().numero(), error.numero());
    QCOMPARE(ModEstandar::ErroresConexion().descripcion(), error.descripcion());
    QCOMPARE(ModEstandar::ErroresConexion().sentencia, falla.sql);
}

void tst_ErroresBD::errorDeBaseDatos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("conGrabacion");
    // dependientes is whether the window shows its two lblErrorIF labels. They are expected for
    // the integrity failure handed directly, with or without a save, and not for a statement error
    // or for the program's refusal.
    QTest::addColumn<bool>("dependientes");
    // The program's own refusal the report is handed, made after the
    // statement failed; empty: the report is handed that failure.
    QTest::addColumn<QString>("rechazo");
    const QString ticket =
        QStringLiteral("El Ticket 5 ya fue facturado o cancelado; cargue de nuevo los tickets");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "clave repetida en una grabación"))
            << motor << "clave repetida" << true << true << QString();
        QTest::newRow(NombreFila(motor, "sentencia mal escrita en una grabación"))
            << motor << "sentencia mal escrita" << true << false << QString();
        QTest::newRow(NombreFila(motor, "clave repetida sin grabación abierta"))
            << motor << "clave repetida" << false << true << QString();
        QTest::newRow(NombreFila(motor, "negativa del programa tras una clave repetida"))
            << motor << "clave repetida" << true << false << ticket;
    }
}

void tst_ErroresBD::errorDeBaseDatos()
{
    QFETCH(QString, motor);
    QFETCH(QString, caso);
    QFETCH(bool, conGrabacion);
    QFETCH(bool, dependientes);
    QFETCH(QString, rechazo);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    const Falla &falla = FallaDe(caso.toUtf8().constData());
    MensajesGrabadora grabadora;
    const QString contexto = QStringLiteral("GrabarCompra");

    // The save is optional so that one row checks a report with no transaction open.
    std::optional<Transaccion> grabacion;
    if (conGrabacion) {
        grabacion.emplace();
        QVERIFY(grabacion->Valida());
        QCOMPARE(ModEstandar::TransaccionAbierta, 1);
    }
    // NUEVA is inserted before the failure, inside the save when there is one, so its fate
    // afterwards shows whether the report rolled the save back.
    QVERIFY(InsertarSucursal(QStringLiteral("NUEVA")));
    const ErrorBD error = Fallar(falla.sql, falla.valores);
    QVERIFY(error.hay());
    QCOMPARE(error.numero(), falla.numero);
    // The window shows the failure it is handed, whatever the connection
    // failed last.
    const ErrorBD entregado = rechazo.isEmpty() ? error : ErrorBD::Rechazo(rechazo);

    // Must exist before the report, which blocks on the modal window until something closes it.
    UsuarioDeLaVentana usuario;
    ModEstandar::MostrarErrorBaseDatos(nullptr, contexto, ErrorManejado::De(entregado));

    // Shown exactly once and closed by Aceptar, showing the report's context and the handed
    // error's number.
    QCOMPARE(usuario.veces, 1);
    QVERIFY(usuario.cerradaConAceptar);
    QCOMPARE(usuario.strEn, contexto);
    QCOMPARE(usuario.numero, entregado.numero());
    QCOMPARE(usuario.lblErrorIF1, dependientes);
    QCOMPARE(usuario.lblErrorIF2, dependientes);

    // The details the user asked for, then the closing message.
    const QList<MensajesGrabadora::Mensaje> &mensajes = grabadora.mensajes();
    QCOMPARE(mensajes.size(), 2);
    const QString detalles = mensajes.at(0).texto;
    QCOMPARE(mensajes.at(0).titulo, QStringLiteral("Localización: ") + contexto);
    QCOMPARE(mensajes.at(0).icono, Mensajes::Icono::Exclamacion);
    // The details open with the handed error's number, origin and description, each CRLF-ended,
    // and end with the asterisk line. The text is printed if the check fails.
    QVERIFY2(detalles.startsWith(QStringLiteral("Número: ") + QString::number(entregado.numero()) + Crlf +
                                 QStringLiteral("Origen: ") + entregado.origen() + Crlf +
                                 entregado.descripcion() + Crlf),
             qPrintable(detalles));
    QVERIFY2(detalles.endsWith(LineaAsteriscos + Crlf), qPrintable(detalles));
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion).at(1), Linea(TextoReintente));

    // The report ends any save but keeps the connection open.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    QVERIFY(ModEstandar::ConexionAbierta());
    // The report leaves the failure as the connection's list.
    QCOMPARE(ModEstandar::ErroresConexion().numero(), error.numero());
    QCOMPARE(ModEstandar::ErroresConexion().descripcion(), error.descripcion());
    if (grabacion) {
        // The guard learns its save was rolled back.
        QVERIFY(!grabacion->Confirmar());
        grabacion.reset();
    }
    // With a save, NUEVA was rolled back. Without one it was already stored on its own, and the
    // report does not undo it.
    QCOMPARE(Sucursales(QStringLiteral("NUEVA")), conGrabacion ? 0 : 1);

    Transaccion siguiente;
    QVERIFY(siguiente.Valida());
    QVERIFY(InsertarSucursal(QStringLiteral("SIGUIENTE")));
    QVERIFY(siguiente.Confirmar());
    QCOMPARE(Sucursales(QStringLiteral("SIGUIENTE")), 1);
}

void tst_ErroresBD::servidorPerdido_data()
{
    QTest::addColumn<QString>("motor");
    // perdida picks how the link is lost. alcanzable is whether ServidorBD still points at a
    // server that answers when the report reconnects. The cut-session row needs PostgreSQL and is
    // added once.
    QTest::addColumn<QString>("perdida");
    QTest::addColumn<bool>("alcanzable");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "número general, el servidor responde"))
            << motor << "número general" << true;
        QTest::newRow(NombreFila(motor, "conexión cerrada, el servidor responde"))
            << motor << "conexión cerrada" << true;
        QTest::newRow(NombreFila(motor, "número general, el servidor no responde"))
            << motor << "número general" << false;
        QTest::newRow(NombreFila(motor, "conexión cerrada, el servidor no responde"))
            << motor << "conexión cerrada" << false;
    }
    QTest::newRow("pg:sesión cortada por el servidor") << "pg" << "sesión cortada" << true;
}

void tst_ErroresBD::servidorPerdido()
{
    QFETCH(QString, motor);
    QFETCH(QString, perdida);
    QFETCH(bool, alcanzable);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    MensajesGrabadora grabadora;
    const QString contexto = QStringLiteral("GrabarTicket");

    std::optional<Transaccion> grabacion;
    // A save holding NUEVA is open in every row, so each row checks that the loss also drops it.
    grabacion.emplace();
    QVERIFY(grabacion->Valida());
    QVERIFY(InsertarSucursal(QStringLiteral("NUEVA")));

    ErrorManejado manejado;
    if (perdida == QStringLiteral("número general")) {
        // The general number alone marks a lost link, with no real failure behind it.
        manejado = {ErrorBD::NumeroGeneral, QStringLiteral("Error desconocido"), QStringLiteral("Proveedor")};
    } else if (perdida == QStringLiteral("conexión cerrada")) {
        // An ordinary failure, but the link is gone by the time it is reported.
        const Falla &falla = FallaDe("clave repetida");
        manejado = ErrorManejado::De(Fallar(falla.sql, falla.valores));
        QCOMPARE(manejado.numero, ErrorBD::NumeroIntegridad);
        // Closing the main connection after the failure makes it look as if the link dropped
        // between failing and reporting.
        ModEstandar::ConexionPrincipal().close();
    } else {
        // Here the server ends the session, and the next statement must be classed ConexionPerdida
        // with the general number.
        QVERIFY(CortarSesionesPg(m_base));
        const ErrorBD error = Fallar(QStringLiteral("INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"),
                                     {QStringLiteral("OTRA"), QStringLiteral("PRUEBA")});
        QCOMPARE(error.clase, ErrorBD::Clase::ConexionPerdida);
        QCOMPARE(error.numero(), ErrorBD::NumeroGeneral);
        manejado = ErrorManejado::De(error);
    }
    if (!alcanzable)
        ModEstandar::ServidorBD = motor == QLatin1String("pg") ? QStringLiteral("127.0.0.1:1")
                                                               : m_base.carpeta + QStringLiteral("/sin_base");

    UsuarioDeLaVentana usuario;
    ModEstandar::MostrarErrorBaseDatos(nullptr, contexto, manejado);

    // In every row the lost-link report opens no error window and ends the save.
    QCOMPARE(usuario.veces, 0);
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    QVERIFY(!grabacion->Confirmar());
    grabacion.reset();

    if (!alcanzable) {
        // When unreachable, a connection warning comes first, then a no-communication notice, and
        // the connection stays closed.
        QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion),
                 (QStringList{Linea(TextoAvisoConexion), Linea(TextoSinComunicacion)}));
        QVERIFY(!ModEstandar::ConexionAbierta());
        // Until then every operation fails as a lost link.
        const ErrorBD cerrada = Fallar(QStringLiteral("SELECT COUNT(*) FROM SUCURSALES WHERE SUCURSAL = ?"),
                                       {QStringLiteral("NUEVA")});
        QCOMPARE(cerrada.clase, ErrorBD::Clase::ConexionPerdida);
        QCOMPARE(cerrada.numero(), ErrorBD::NumeroGeneral);

        // The server answers again: reporting that failure reconnects.
        ModEstandar::ServidorBD = m_base.servidor;
        // Clears the recorder so the check below sees only the second report's messages.
        grabadora.limpiar();
        ModEstandar::MostrarErrorBaseDatos(nullptr, contexto, ErrorManejado::De(cerrada));
        QCOMPARE(usuario.veces, 0);
    }
    // Both paths end alike: one notice that the link is back but the operation was not stored, the
    // connection open, no save counted, and NUEVA gone.
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion), QStringList{Linea(TextoRestablecida)});
    QVERIFY(ModEstandar::ConexionAbierta());
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    QCOMPARE(Sucursales(QStringLiteral("NUEVA")), 0);

    Transaccion siguiente;
    QVERIFY(siguiente.Valida());
    QVERIFY(InsertarSucursal(QStringLiteral("SIGUIENTE")));
    QVERIFY(siguiente.Confirmar());
    QCOMPARE(Sucursales(QStringLiteral("SIGUIENTE")), 1);
}

KANTELO_PRUEBA(tst_ErroresBD)

// ---------------------------------------------------------------------------

class tst_Transaccion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void anidadas_data();
    void anidadas();
    void confirmarTrasUnaFalla_data();
    void confirmarTrasUnaFalla();
    void valoresLiterales_data();
    void valoresLiterales();
    void nadaTrasElFinDeLaGrabacion_data();
    void nadaTrasElFinDeLaGrabacion();
    void confirmacionFallida_data();
    void confirmacionFallida();
    void esquemaDentroDeUnaGrabacion_data();
    void esquemaDentroDeUnaGrabacion();

private:
    BaseDePrueba m_base;
};

void tst_Transaccion::init()
{
    // Only the counter is checked; unlike tst_ErroresBD, the error globals are not reset here.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

void tst_Transaccion::cleanup()
{
    m_base.Limpiar();
}

void tst_Transaccion::anidadas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("desenlace");
    QTest::addColumn<bool>("guardado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // guardado is true only when both guards confirm; every other ending loses both rows.
        QTest::newRow(NombreFila(motor, "las dos confirman")) << motor << "las dos confirman" << true;
        QTest::newRow(NombreFila(motor, "la interna se deshace")) << motor << "la interna se deshace" << false;
        QTest::newRow(NombreFila(motor, "la interna termina sin confirmar"))
            << motor << "la interna termina sin confirmar" << false;
        QTest::newRow(NombreFila(motor, "la externa termina sin confirmar"))
            << motor << "la externa termina sin confirmar" << false;
    }
}

void tst_Transaccion::anidadas()
{
    QFETCH(QString, motor);
    QFETCH(QString, desenlace);
    QFETCH(bool, guardado);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // The second session checks that rows become visible only at the outermost commit.
    OtraConexion otra(m_base);
    QVERIFY(otra.abierta());

    {
        Transaccion externa;
        QVERIFY(externa.Valida());
        QCOMPARE(ModEstandar::TransaccionAbierta, 1);
        QVERIFY(InsertarSucursal(QStringLiteral("EXTERNA")));
        {
            Transaccion interna;
            QVERIFY(interna.Valida());
            QCOMPARE(ModEstandar::TransaccionAbierta, 2);
            QVERIFY(InsertarSucursal(QStringLiteral("INTERNA")));
            if (desenlace == QLatin1String("la interna se deshace")) {
                // Undoing the inner guard rolls back the whole save, so the counter falls straight
                // to 0, not to 1.
                interna.Deshacer();
                QCOMPARE(ModEstandar::TransaccionAbierta, 0);
            } else if (desenlace != QLatin1String("la interna termina sin confirmar")) {
                QVERIFY(interna.Confirmar());
                QCOMPARE(ModEstandar::TransaccionAbierta, 1);
                // Only the outermost guard commits: nobody else sees the rows yet.
                QCOMPARE(otra.Sucursales(QStringLiteral("INTERNA")), 0);
                QCOMPARE(otra.Sucursales(QStringLiteral("EXTERNA")), 0);
            }
        }
        // An inner guard destroyed without Confirmar likewise ends the whole save.
        if (desenlace == QLatin1String("la interna termina sin confirmar"))
            QCOMPARE(ModEstandar::TransaccionAbierta, 0);
        // After the inner guard undoes or ends unconfirmed, the outer Confirmar reports false.
        // When the outer guard ends unconfirmed, its destruction rolls back.
        if (desenlace != QLatin1String("la externa termina sin confirmar"))
            QCOMPARE(externa.Confirmar(), guardado);
    }
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);

    // Both rows share one fate, and both sessions see the same.
    const qint64 esperadas = guardado ? 1 : 0;
    QCOMPARE(Sucursales(QStringLiteral("EXTERNA")), esperadas);
    QCOMPARE(Sucursales(QStringLiteral("INTERNA")), esperadas);
    QCOMPARE(otra.Sucursales(QStringLiteral("EXTERNA")), esperadas);
    QCOMPARE(otra.Sucursales(QStringLiteral("INTERNA")), esperadas);

    // Whatever ended the save, the next one begins and commits.
    Transaccion siguiente;
    QVERIFY(siguiente.Valida());
    QCOMPARE(ModEstandar::TransaccionAbierta, 1);
    QVERIFY(InsertarSucursal(QStringLiteral("SIGUIENTE")));
    QVERIFY(siguiente.Confirmar());
    QCOMPARE(otra.Sucursales(QStringLiteral("SIGUIENTE")), 1);
}

void tst_Transaccion::confirmarTrasUnaFalla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *caso : {"clave repetida", "sentencia mal escrita"})
            QTest::newRow(NombreFila(motor, caso)) << motor << QString::fromUtf8(caso);
}

// A statement of the save failed and the save went on to commit: whatever
// the engine does with the rest, Confirmar() tells whether it is stored.
void tst_Transaccion::confirmarTrasUnaFalla()
{
    QFETCH(QString, motor);
    QFETCH(QString, caso);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    const Falla &falla = FallaDe(caso.toUtf8().constData());

    bool confirmada = false;
    {
        Transaccion grabacion;
        QVERIFY(grabacion.Valida());
        QVERIFY(InsertarSucursal(QStringLiteral("NUEVA")));
        // The failing statement comes after NUEVA, so the check below looks at a row inserted
        // before the failure.
        QVERIFY(Fallar(falla.sql, falla.valores).hay());
        confirmada = grabacion.Confirmar();
    }
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    QCOMPARE(Sucursales(QStringLiteral("NUEVA")), confirmada ? 1 : 0);

    Transaccion siguiente;
    QVERIFY(siguiente.Valida());
    QVERIFY(InsertarSucursal(QStringLiteral("SIGUIENTE")));
    QVERIFY(siguiente.Confirmar());
    QCOMPARE(Sucursales(QStringLiteral("SIGUIENTE")), 1);
}

void tst_Transaccion::valoresLiterales_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("valor");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Values full of quotes, statement separators, parameter markers, wildcards, non-ASCII
        // text, line breaks and surrounding blanks. Each must be stored and matched back
        // unchanged.
        QTest::newRow(NombreFila(motor, "apóstrofo y otra sentencia"))
            << motor << "O'Brien'; DROP TABLE USUARIOS; --";
        QTest::newRow(NombreFila(motor, "cierre de paréntesis y borrado"))
            << motor << "x'); DELETE FROM SUCURSALES; --";
        QTest::newRow(NombreFila(motor, "comillas dobles y diagonal inversa"))
            << motor << "\"Alfa\" \\ 'Beta' \\' fin";
        QTest::newRow(NombreFila(motor, "marcadores de parámetro"))
            << motor << "¿? :DESCRIPCION ? $1 @P1";
        QTest::newRow(NombreFila(motor, "comodines")) << motor << "100% _seguro_ [a-z]*";
        QTest::newRow(NombreFila(motor, "acentos y símbolos")) << motor << "Ñandú pingüino 10 € — ½";
        QTest::newRow(NombreFila(motor, "saltos de línea y tabulador")) << motor << "línea 1\r\nlínea 2\tfin";
        QTest::newRow(NombreFila(motor, "blancos alrededor")) << motor << "  con blancos  ";
    }
}

void tst_Transaccion::valoresLiterales()
{
    QFETCH(QString, motor);
    QFETCH(QString, valor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    const qint64 usuarios = ValorEntero(QStringLiteral("SELECT COUNT(*) FROM USUARIOS"));
    const qint64 sucursales = ValorEntero(QStringLiteral("SELECT COUNT(*) FROM SUCURSALES"));
    // Both tables must start non-empty, so a value that ran as SQL and dropped or emptied one
    // would change these counts.
    QVERIFY(usuarios > 0);
    QVERIFY(sucursales > 0);

    {
        Transaccion grabacion;
        QVERIFY(grabacion.Valida());
        // Stored through positional binding, inside a committed save.
        QVERIFY(InsertarSucursal(QStringLiteral("K1"), valor));
        QVERIFY(grabacion.Confirmar());
    }

    // Read back through a named placeholder, so both binding styles are exercised. Exactly one row
    // must match, holding the value unchanged.
    Consulta porValor(QStringLiteral("SELECT SUCURSAL, DESCRIPCION FROM SUCURSALES WHERE DESCRIPCION = :DESCRIPCION"));
    porValor.Enlazar(QStringLiteral(":DESCRIPCION"), valor);
    QVERIFY(porValor.Ejecutar());
    QVERIFY(porValor.Siguiente());
    QCOMPARE(porValor.Valor(0).toString(), QStringLiteral("K1"));
    QCOMPARE(porValor.Valor(1).toString(), valor);
    QVERIFY(!porValor.Siguiente());

    // USUARIOS keeps its count, and SUCURSALES grows by exactly the one row.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")), usuarios);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM SUCURSALES")), sucursales + 1);
}

void tst_Transaccion::nadaTrasElFinDeLaGrabacion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("fin");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *fin : {"la interna se deshace", "la interna termina sin confirmar",
                                "informe de error de base de datos", "informe de error general"})
            QTest::newRow(NombreFila(motor, fin)) << motor << QString::fromUtf8(fin);
}

// Something ends the save's transaction while the save goes on: the rest of
// it must not run outside any transaction and be kept.
void tst_Transaccion::nadaTrasElFinDeLaGrabacion()
{
    QFETCH(QString, motor);
    QFETCH(QString, fin);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    OtraConexion otra(m_base);
    QVERIFY(otra.abierta());
    MensajesGrabadora grabadora;
    UsuarioDeLaVentana usuario;

    {
        Transaccion grabacion;
        QVERIFY(grabacion.Valida());
        QVERIFY(InsertarSucursal(QStringLiteral("ANTES")));
        if (fin == QLatin1String("informe de error de base de datos")) {
            const Falla &falla = FallaDe("clave repetida");
            ModEstandar::MostrarErrorBaseDatos(nullptr, QStringLiteral("GrabarTicket"),
                                               ErrorManejado::De(Fallar(falla.sql, falla.valores)));
            QCOMPARE(usuario.veces, 1);
        } else if (fin == QLatin1String("informe de error general")) {
            // A general report ends the save too, without a window.
            ModEstandar::MostrarErrorGeneral(nullptr, QStringLiteral("GrabarTicket"),
                                             {5, QStringLiteral("Llamada no válida"), QStringLiteral("Kantelo")});
        } else {
            // Otherwise an inner guard ends the save, either by Deshacer or by going out of scope
            // unconfirmed.
            Transaccion interna;
            QVERIFY(interna.Valida());
            QVERIFY(InsertarSucursal(QStringLiteral("INTERNA")));
            if (fin == QLatin1String("la interna se deshace"))
                interna.Deshacer();
        }
        // Whatever the cause, the counter is 0 while the outer guard still lives.
        QCOMPARE(ModEstandar::TransaccionAbierta, 0);

        // The save goes on as if nothing happened: nothing of it runs.
        Consulta despues(QStringLiteral("INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"));
        despues << QStringLiteral("DESPUES") << QStringLiteral("PRUEBA");
        // Refused with Transaccion::TextoTerminada as a statement-class error, which also becomes
        // the connection's list.
        QVERIFY(!despues.Ejecutar());
        QCOMPARE(despues.Error().descripcion(), Transaccion::TextoTerminada);
        QCOMPARE(despues.Error().clase, ErrorBD::Clase::Sentencia);
        QCOMPARE(ModEstandar::ErroresConexion().descripcion(), Transaccion::TextoTerminada);
        {
            // A new guard cannot begin either while the ended save's guard lives.
            Transaccion otraInterna;
            QVERIFY(!otraInterna.Valida());
            QCOMPARE(otraInterna.Error().descripcion(), Transaccion::TextoTerminada);
            QCOMPARE(ModEstandar::TransaccionAbierta, 0);
        }
        QVERIFY(!grabacion.Confirmar());
    }

    // Nothing of the save survives in either session, not even ANTES from before it ended.
    for (const char *clave : {"ANTES", "INTERNA", "DESPUES"}) {
        QCOMPARE(Sucursales(QString::fromUtf8(clave)), 0);
        QCOMPARE(otra.Sucursales(QString::fromUtf8(clave)), 0);
    }
    // Once the save is gone, the connection works as before.
    Transaccion siguiente;
    QVERIFY(siguiente.Valida());
    QVERIFY(InsertarSucursal(QStringLiteral("SIGUIENTE")));
    QVERIFY(siguiente.Confirmar());
    QCOMPARE(otra.Sucursales(QStringLiteral("SIGUIENTE")), 1);
}

void tst_Transaccion::confirmacionFallida_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("causa");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The reader case runs only on SQLite; the deferred constraint runs on every engine.
        if (motor == QLatin1String("sqlite"))
            QTest::newRow(NombreFila(motor, "otra conexión lee")) << motor << "otra conexión lee";
        QTest::newRow(NombreFila(motor, "restricción diferida")) << motor << "restricción diferida";
    }
}

// A COMMIT the database refuses: SQLite keeps that transaction open unless
// it is rolled back, and the next save would then neither begin nor commit.
void tst_Transaccion::confirmacionFallida()
{
    QFETCH(QString, motor);
    QFETCH(QString, causa);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const bool lectura = causa == QLatin1String("otra conexión lee");
    if (lectura) {
        // A reader blocks a commit only outside WAL; waiting is not the point.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout=50")));
    } else {
        if (motor == QLatin1String("sqlite"))
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys=ON")));
        QVERIFY(Consulta(QStringLiteral("CREATE TABLE PADRE_PRUEBA (ID INTEGER PRIMARY KEY)")).Ejecutar());
        QVERIFY(Consulta(QStringLiteral("CREATE TABLE HIJO_PRUEBA (ID INTEGER, PADRE INTEGER REFERENCES "
                                        "PADRE_PRUEBA (ID) DEFERRABLE INITIALLY DEFERRED)"))
                    .Ejecutar());
    }
    OtraConexion otra(m_base);
    QVERIFY(otra.abierta());
    // Declared outside the save's block so its read transaction is still open when the save tries
    // to commit.
    QSqlQuery leyendo(otra.db());

    {
        Transaccion grabacion;
        QVERIFY(grabacion.Valida());
        QVERIFY(InsertarSucursal(QStringLiteral("FALLIDA")));
        if (lectura) {
            // The other session begins a transaction and reads, holding a lock that blocks the
            // commit under the DELETE journal.
            QVERIFY(leyendo.exec(QStringLiteral("BEGIN")));
            QVERIFY(leyendo.exec(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")) && leyendo.next());
        } else {
            Consulta huerfano(QStringLiteral("INSERT INTO HIJO_PRUEBA (ID, PADRE) VALUES (?, ?)"));
            huerfano << 1 << 99;
            QVERIFY(huerfano.Ejecutar()); // checked only at the commit
        }
        // The refused commit must report false, keep an error and leave the counter at 0.
        // Statements stay refused while the guard lives.
        QVERIFY(!grabacion.Confirmar());
        QVERIFY(grabacion.Error().hay());
        QCOMPARE(ModEstandar::TransaccionAbierta, 0);
        QVERIFY(!InsertarSucursal(QStringLiteral("DESPUES")));
    }
    if (lectura) {
        // finish() releases the read's result before COMMIT ends the reader's transaction and
        // frees its lock.
        leyendo.finish();
        QVERIFY(leyendo.exec(QStringLiteral("COMMIT")));
    }

    // The failed save stored nothing. The next one must begin and commit, and its error text is
    // printed if it does not.
    QCOMPARE(Sucursales(QStringLiteral("FALLIDA")), 0);
    QCOMPARE(otra.Sucursales(QStringLiteral("FALLIDA")), 0);
    Transaccion siguiente;
    QVERIFY2(siguiente.Valida(), qPrintable(siguiente.Error().descripcion()));
    QVERIFY(InsertarSucursal(QStringLiteral("SIGUIENTE")));
    QVERIFY2(siguiente.Confirmar(), qPrintable(siguiente.Error().descripcion()));
    QCOMPARE(otra.Sucursales(QStringLiteral("SIGUIENTE")), 1);
    QCOMPARE(otra.Sucursales(QStringLiteral("FALLIDA")), 0);
}

void tst_Transaccion::esquemaDentroDeUnaGrabacion_data()
{
    AgregarMotores();
}

// A schema step that runs while a save is open (a window that creates a
// missing table before it stores) neither commits the half save nor breaks
// it when one of its statements fails.
void tst_Transaccion::esquemaDentroDeUnaGrabacion()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    OtraConexion otra(m_base);
    QVERIFY(otra.abierta());

    {
        Transaccion grabacion;
        QVERIFY(grabacion.Valida());
        QVERIFY(InsertarSucursal(QStringLiteral("ANTES")));

        // ProbarTabla must confirm the table is missing before CrearTabla adds it with one
        // VARCHAR(10) column.
        BloqueEsquema nueva;
        nueva.ProbarTabla(QStringLiteral("TABLA_NUEVA"));
        QVERIFY(nueva.FaltaConfirmada());
        nueva.CrearTabla({QStringLiteral("TABLA_NUEVA"), {{QStringLiteral("CLAVE"), QStringLiteral("VARCHAR(10)")}}, {}});
        QVERIFY(!nueva.HayFallo());

        // This step fails inside the save and reports HayFallo, but leaves the save open and
        // usable.
        BloqueEsquema repetida;
        repetida.AgregarColumna(QStringLiteral("SUCURSALES"), QStringLiteral("DESCRIPCION"),
                                QStringLiteral("VARCHAR(50)"));
        QVERIFY(repetida.HayFallo()); // the column is there already

        BloqueEsquema tipo;
        // Widening DESCRIPCION to VARCHAR(250) succeeds inside the save.
        tipo.AmpliarColumna(QStringLiteral("SUCURSALES"), QStringLiteral("DESCRIPCION"), QStringLiteral("VARCHAR(250)"));
        QVERIFY(!tipo.HayFallo());

        // Nothing of the save is visible to others before it commits.
        QCOMPARE(otra.Sucursales(QStringLiteral("ANTES")), 0);
        // No schema step ended the save or added a level: one guard still counts, and further
        // inserts run.
        QCOMPARE(ModEstandar::TransaccionAbierta, 1);
        QVERIFY(InsertarSucursal(QStringLiteral("DESPUES")));
        QVERIFY(grabacion.Confirmar());
    }
    // After the commit both rows are visible, the new table exists and is empty, and the column
    // reads length 250 through Dialecto::ProbarColumna.
    QCOMPARE(otra.Sucursales(QStringLiteral("ANTES")), 1);
    QCOMPARE(otra.Sucursales(QStringLiteral("DESPUES")), 1);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM TABLA_NUEVA")), 0);
    const SondaColumna descripcion = Dialecto::De(ModEstandar::ConexionPrincipal())
                                         .ProbarColumna(ModEstandar::ConexionPrincipal(), QStringLiteral("SUCURSALES"),
                                                        QStringLiteral("DESCRIPCION"));
    QVERIFY(descripcion.ok && descripcion.existe);
    QCOMPARE(descripcion.longitud, 250);
}

KANTELO_PRUEBA(tst_Transaccion)
#include "tst_ErroresBD.moc"
