/*
 * Drives the start-up window through Qt Test, pointing the data folder at a fresh temporary
 * directory for each test and resetting the shared ModEstandar flags and the stored settings in
 * init and cleanup. Sign-in tests build a database with four kinds of user through Preparar, type
 * into the login and password boxes, and check the recorded message boxes, the focus, the session
 * user and whether a main window appears. Start-up tests call Form_Load directly, replacing the
 * first-run window through MostrarVentanaAlta and the network through fake servers. They then
 * check which windows opened, whether a connection stayed open and what became of files in the
 * data folder.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "Teclado.h"

#include "core/base/Ajustes.h"
#include "core/base/ClaveUsuario.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/db/PasosEsquema.h"
#include "core/db/RespaldoBD.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/Sesion.h"
#include "core/shell/frmAlta.h"
#include "core/shell/frmSplash.h"
#include "maintenance/DescargaActualizador.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Rows compare the recorded messages against these two texts exactly, so a change to the window's
// wording must be copied here.
const QString NoExiste = u"¡No existe el Usuario! o Esta Inactivo\r\nInténtelo nuevamente"_s;
const QString PasswordInvalido = u"¡Password inválido!\r\nInténtelo nuevamente"_s;

// Inserts one user into store 1 and passes the password through untouched, so the caller chooses
// between a hashed value, plain text or an empty string; returns only whether the insert ran.
bool AgregarUsuario(const QString &login, const QString &nombre, const QVariant &password, int activado)
{
    Consulta alta(
        u"INSERT INTO USUARIOS (LOGIN, NOMBRE, PASSWORD, ACTIVADO, ALMACEN) VALUES (?, ?, ?, ?, 1)"_s);
    alta << login << nombre << password << activado;
    return alta.Ejecutar();
}

} // namespace

// The start-up window: its start-up sequence and the sign-in.
class tst_frmSplash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void ingreso_data();
    void ingreso();
    void salirDeLaCajaDelUsuario_data() { AgregarMotores(); }
    void salirDeLaCajaDelUsuario();
    void escribeEnMayusculas();
    void escapeTermina();
    void sinConexionNadieEntra();
    void terminarUnaVez();

    void caminoSinInternet();
    void caminoConInternet();
    void baseAnteriorSeMuda();
    void restosDeRespaldoSeBorran();

private:
    // A start-up window over a fresh database with its users, as the load
    // leaves it after a good connection.
    bool Preparar(const QString &motor);

    // Its path is exported as KANTELO_DATOS, so every file the start-up moves or deletes stays
    // inside it; cleanup unsets the variable before removing the folder.
    std::unique_ptr<QTemporaryDir> m_datos;
    BaseDePrueba m_base;
    // Owned here so cleanup can destroy it after the main window it may have opened.
    std::unique_ptr<frmSplash> m_splash;
};

void tst_frmSplash::init()
{
    m_datos = std::make_unique<QTemporaryDir>();
    qputenv("KANTELO_DATOS", m_datos->path().toUtf8());
    Ajustes::Almacen().remove(Ajustes::SeccionPrincipal);
    // An empty probe address is the state caminoSinInternet starts from; caminoConInternet points
    // it at a fake server instead.
    Ajustes::Almacen().setValue(u"Servicios/DireccionPruebaInternet"_s, QString());
    // Both flags are process-wide, so a test that ends the application or signs in would otherwise
    // leak into the next one.
    ModEstandar::ProcesoTerminado = false;
    ModEstandar::UsuarioSesion.clear();
}

void tst_frmSplash::cleanup()
{
    // The main window is reached through a guarded pointer that is null when no sign-in succeeded,
    // and deleting null does nothing.
    delete ModEstandar::VentanaPrincipal.data();
    m_splash.reset();
    // Drops the test's window hook so later tests and code get the real first-run window again.
    ModValidaAltaAteb::MostrarVentanaAlta = nullptr;
    m_base.Limpiar();
    Ajustes::Almacen().remove(Ajustes::SeccionPrincipal); // no stored server for the next class
    ModEstandar::ProcesoTerminado = false;
    qunsetenv("KANTELO_DATOS");
    m_datos.reset();
}

bool tst_frmSplash::Preparar(const QString &motor)
{
    // Stops before touching the window when the engine cannot be prepared or opened, and the
    // caller's QVERIFY then fails.
    if (!m_base.Preparar(motor) || !m_base.Abrir())
        return false;
    // A taxpayer already set up for CFDI 4.0, its catalogs imported and its
    // denomination recorded: the start-up checks have nothing to say.
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();
    Mod_Tablas_Catalogos_40::ActualizarCamposCFDI40();
    // One export catalog row and a taxpayer row with its denomination are the data the start-up
    // checks look for.
    if (!Ejecutar(u"INSERT INTO CAT_EXPORTACION (C_EXPORTACION, DESCRIPCION) VALUES ('01', 'No aplica')"_s) ||
        !Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC, DENOMINACION) VALUES ('ACME', 'ACM010101AB1', 'ACME')"_s))
        return false;
    // The four users cover a hashed password, a plain-text one in mixed case, an inactive account
    // and an empty stored password; the && chain stops at the first failed insert.
    const bool usuarios =
        AgregarUsuario(u"LUPE"_s, u"GUADALUPE REYES"_s, ClaveUsuario::Cifrar(u"Secreto"_s), 1) &&
        AgregarUsuario(u"VIEJA"_s, u"CLAVE DE ANTES"_s, u"Mi Clave"_s, 1) &&
        AgregarUsuario(u"BAJA"_s, u"DADO DE BAJA"_s, ClaveUsuario::Cifrar(u"X"_s), 0) &&
        AgregarUsuario(u"SINCLAVE"_s, u"SIN CLAVE"_s, u""_s, 1);
    // Set by hand to what the load would have set after connecting, because these tests never call
    // Form_Load.
    ModEstandar::NombreContribuyente = u"ACME"_s;
    ModEstandar::RFCContribuyente = u"ACM010101AB1"_s;
    m_splash = std::make_unique<frmSplash>();
    m_splash->show();
    // A failed user insert still shows the window but makes the whole preparation report false.
    return usuarios && QTest::qWaitForWindowExposed(m_splash.get());
}

void tst_frmSplash::ingreso_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("mensaje"); // empty: signed in
    for (const QString &m : BaseDePrueba::Motores()) {
        // Typed text is upper-cased by the boxes, so "lupe" and "secreto" arrive as LUPE and
        // SECRETO, and the hash of "Secreto" must still match.
        QTest::newRow(NombreFila(m, "correcto")) << m << "lupe"
                                                 << "secreto"
                                                 << "";
        // "mi clave" arrives as "MI CLAVE" against the stored plain "Mi Clave": the sign-in is
        // expected to succeed despite the differing case.
        QTest::newRow(NombreFila(m, "clave de antes, otras mayúsculas")) << m << "vieja"
                                                                         << "mi clave"
                                                                         << "";
        QTest::newRow(NombreFila(m, "no existe")) << m << "NADIE"
                                                  << "X" << NoExiste;
        QTest::newRow(NombreFila(m, "inactivo")) << m << "BAJA"
                                                 << "X" << NoExiste;
        QTest::newRow(NombreFila(m, "clave equivocada")) << m << "LUPE"
                                                         << "OTRA" << PasswordInvalido;
        QTest::newRow(NombreFila(m, "clave vacía")) << m << "LUPE"
                                                    << "" << PasswordInvalido;
        // An empty stored password never matches, not even an empty typed one.
        QTest::newRow(NombreFila(m, "guardada vacía, escrita vacía")) << m << "SINCLAVE"
                                                                      << "" << PasswordInvalido;
        // The quote and the OR clause must be treated as part of a login name, which is then
        // reported as not found.
        QTest::newRow(NombreFila(m, "apóstrofo en el usuario")) << m << "X' OR '1'='1"
                                                                << "" << NoExiste;
    }
    // Only the sqlite engine has this row; it relies on the database m_base builds holding that
    // administrator.
    QTest::newRow("sqlite:administrador con su clave inicial") << "sqlite"
                                                               << "admin"
                                                               << "qutro"
                                                               << "";
}

void tst_frmSplash::ingreso()
{
    QFETCH(QString, motor);
    QFETCH(QString, login);
    QFETCH(QString, clave);
    QFETCH(QString, mensaje);
    // Postgres rows are skipped with a reason when no server is reachable, while sqlite rows
    // always run.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(motor));
    MensajesGrabadora mensajes;
    Teclear(m_splash->txtUserName, login);
    Teclear(m_splash->txtPassword, clave);
    QTest::keyClick(m_splash->txtPassword, Qt::Key_Return); // the hidden default button

    if (!mensaje.isEmpty()) {
        QCOMPARE(mensajes.textos(), QStringList{mensaje});
        QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Ninguno);
        QCOMPARE(mensajes.mensajes().first().titulo, u"Kantelo"_s);
        QVERIFY(m_splash->isVisible());
        QVERIFY(ModEstandar::UsuarioSesion.isEmpty());
        QVERIFY(ModEstandar::VentanaPrincipal.isNull());
        // A missing user sends the focus back to the login box; a wrong password leaves it on the
        // password box.
        QWidget *conFoco =
            mensaje == NoExiste ? static_cast<QWidget *>(m_splash->txtUserName) : m_splash->txtPassword;
        // Polled, because the focus moves after the message box returns.
        QTRY_COMPARE(QApplication::focusWidget(), conFoco);
        if (mensaje == NoExiste)
            QCOMPARE(Fondo(m_splash->txtUserName), QColor(255, 255, 128));
        return;
    }
    QVERIFY2(mensajes.mensajes().isEmpty(), qPrintable(mensajes.textos().join(u'\n')));
    // For example the row typed as "lupe" signs in as LUPE.
    QCOMPARE(ModEstandar::UsuarioSesion, login.toUpper());
    QVERIFY(!m_splash->isVisible());
    QVERIFY(!ModEstandar::VentanaPrincipal.isNull());
    QVERIFY(ModEstandar::VentanaPrincipal->isVisible());
    QVERIFY(ModEstandar::ConexionAbierta()); // reopened for the session
    // The password found by the look-up is not kept once the session starts.
    QVERIFY(m_splash->PasswordUsuario.isEmpty());
    // A password kept from before hashing is stored hashed from now on.
    Consulta guardada(u"SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"_s);
    // For the VIEJA row this proves the plain "Mi Clave" was rewritten hashed; for LUPE it was
    // already hashed.
    guardada << login.toUpper();
    QVERIFY(guardada.Ejecutar() && guardada.Siguiente());
    QVERIFY(ClaveUsuario::EsCifrada(guardada.Valor(0).toString()));
}

void tst_frmSplash::salirDeLaCajaDelUsuario()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(motor));
    MensajesGrabadora mensajes;
    m_splash->txtUserName->setFocus();
    // Leading spaces and lower case go in; the look-up on leaving the box both trims and
    // upper-cases the login.
    Teclear(m_splash->txtUserName, u"  nadie"_s);
    QTest::keyClick(m_splash->txtUserName, Qt::Key_Tab);
    QCOMPARE(mensajes.textos(), QStringList{NoExiste});
    QCOMPARE(m_splash->txtUserName->text(), u"NADIE"_s); // trimmed by the look-up
    QCOMPARE(Fondo(m_splash->txtUserName), QColor(255, 255, 128));
    QTRY_COMPARE(QApplication::focusWidget(), m_splash->txtUserName);

    m_splash->txtUserName->clear();
    Teclear(m_splash->txtUserName, u"lupe"_s);
    QTest::keyClick(m_splash->txtUserName, Qt::Key_Tab);
    // Still one message: the second look-up found LUPE and reported nothing.
    QCOMPARE(mensajes.mensajes().size(), 1);
    QCOMPARE(Fondo(m_splash->txtUserName), QColor(Qt::white));
    // A found user shows their full name in this label and loses the highlight.
    QCOMPARE(m_splash->lblLabels_3->text(), u"GUADALUPE REYES"_s);
    QTRY_COMPARE(QApplication::focusWidget(), m_splash->txtPassword);
    // The stored password is held after a successful look-up and checked when the sign-in is
    // accepted.
    QVERIFY(!m_splash->PasswordUsuario.isEmpty());

    // Another login forgets the password found for this one.
    m_splash->txtUserName->setFocus();
    // Any edit of the login, even one character, clears the held password.
    Teclear(m_splash->txtUserName, u"X"_s);
    QVERIFY(m_splash->PasswordUsuario.isEmpty());
}

void tst_frmSplash::escribeEnMayusculas()
{
    // No database is needed here, since it checks only the boxes' case, echo, length limits,
    // default button and the window's frame and size.
    frmSplash splash;
    splash.show();
    Teclear(splash.txtUserName, u"peña"_s);
    Teclear(splash.txtPassword, u"clave"_s);
    QCOMPARE(splash.txtUserName->text(), u"PEÑA"_s);
    QCOMPARE(splash.txtPassword->text(), u"CLAVE"_s);
    QCOMPARE(splash.txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(splash.txtUserName->maxLength(), 15);
    QCOMPARE(splash.txtPassword->maxLength(), 15);
    QVERIFY(splash.cmdAccept->isDefault());
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash.size(), QSize(327, 201));
}

void tst_frmSplash::escapeTermina()
{
    MensajesGrabadora mensajes;
    frmSplash splash;
    splash.show();
    Teclear(splash.txtUserName, u"NADIE"_s);
    // Escape leaves without looking the login up.
    QTest::keyClick(splash.txtUserName, Qt::Key_Escape);
    QVERIFY(ModEstandar::ProcesoTerminado);
    QVERIFY(mensajes.mensajes().isEmpty());
}

void tst_frmSplash::sinConexionNadieEntra()
{
    // The start-up could not connect: every look-up fails with a report,
    // even with an empty password.
    MensajesGrabadora mensajes;
    frmSplash splash;
    splash.show();
    Teclear(splash.txtUserName, u"ADMIN"_s);
    // Clicking the accept label works like the accept button and runs the look-up, which fails
    // with no open connection.
    QTest::mouseClick(splash.lblAceptar, Qt::LeftButton);
    QCOMPARE(mensajes.mensajes().size(), 1);
    QVERIFY(mensajes.textos().first().startsWith(u"Ha ocurrido un error, intentelo nuevamente "_s));
    QVERIFY(ModEstandar::UsuarioSesion.isEmpty());
    QVERIFY(ModEstandar::VentanaPrincipal.isNull());
}

void tst_frmSplash::terminarUnaVez()
{
    int llamadas = 0;
    // The hook calls TerminarAplicacion again from inside itself to prove that a nested call does
    // nothing.
    ModEstandar::AlTerminar = [&] {
        ++llamadas;
        ModEstandar::TerminarAplicacion(); // a second call while the first runs
    };
    ModEstandar::TerminarAplicacion();
    QCOMPARE(llamadas, 1);
    // A later top-level call runs the hook again, so the guard only blocks re-entry.
    ModEstandar::TerminarAplicacion();
    QCOMPARE(llamadas, 2); // the guard is released afterwards
    ModEstandar::AlTerminar = nullptr;
}

void tst_frmSplash::caminoSinInternet()
{
    QString ventana;
    // Records which first-run window the load chose and rejects it at once.
    ModValidaAltaAteb::MostrarVentanaAlta = [&](frmAlta &v) {
        ventana = v.objectName();
        v.reject();
    };
    MensajesGrabadora mensajes;
    frmSplash splash;
    // Form_Load is called directly, so the whole start-up runs before it returns.
    splash.Form_Load();
    QCOMPARE(ventana, u"frmAltaLoginServer"_s);
    QCOMPARE(splash.lblProductName->text(), u"Kantelo"_s);
    // Rejecting the first-run window ends the process.
    QVERIFY(ModEstandar::ProcesoTerminado); // the first-run window was left
    // The load's wait cursor is removed even on this path.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void tst_frmSplash::caminoConInternet()
{
    QVERIFY(m_base.Preparar(u"sqlite"_s));
    QVERIFY(m_base.Abrir());
    Consulta fila(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('ACME', 'ACM010101AB1')"_s);
    QVERIFY(fila.Ejecutar());
    // Ends the state the set-up left; the four registry values written next are what Form_Load
    // reads to reconnect.
    ModEstandar::TerminarAplicacion();
    ModValidaAltaAteb::GuardarRegistro(ModValidaAltaAteb::Clave::Server, m_base.servidor);
    ModValidaAltaAteb::GuardarRegistro(ModValidaAltaAteb::Clave::Database, m_base.baseDatos);
    ModValidaAltaAteb::GuardarRegistro(ModValidaAltaAteb::Clave::CopyRegC, u"ACME"_s);
    ModValidaAltaAteb::GuardarRegistro(ModValidaAltaAteb::Clave::sRFC, u"ACM010101AB1"_s);

    // The probe's site answers; the update service fails: the start goes on.
    ServidorFalso sitio;
    QVERIFY(sitio.Iniciar());
    // An empty answer is enough for the probe to count the site as reachable.
    sitio.Responder({});
    ServidorFalso actualizaciones;
    QVERIFY(actualizaciones.Iniciar());
    // A server error with a body that is not the expected XML must not stop the start-up.
    actualizaciones.ResponderXml(500, "<no es la respuesta>");
    Ajustes::Almacen().setValue(u"Servicios/DireccionPruebaInternet"_s,
                                QString(u"127.0.0.1:"_s + QString::number(sitio.Puerto())));
    Ajustes::Almacen().setValue(u"Servicios/DireccionActualizacion"_s, actualizaciones.Direccion());
    int ventanas = 0;
    // Counts any first-run window without closing it; zero is expected on this path.
    ModValidaAltaAteb::MostrarVentanaAlta = [&](frmAlta &) { ++ventanas; };

    MensajesGrabadora mensajes;
    frmSplash splash;
    splash.Form_Load();
    // Removed right after the load so the fake update address cannot reach later tests.
    Ajustes::Almacen().remove(u"Servicios/DireccionActualizacion"_s);

    // Exactly one request, sent as HEAD, reaches the probed site.
    QCOMPARE(sitio.Peticiones().size(), 1);
    QCOMPARE(sitio.Peticiones().first().metodo, QByteArray("HEAD"));
    QCOMPARE(ventanas, 0);
    QVERIFY(ModEstandar::ConexionAbierta());
    QVERIFY(!actualizaciones.Peticiones().isEmpty());
    QVERIFY(!ModEstandar::ProcesoTerminado);
    QVERIFY(mensajes.mensajes().isEmpty());
    // The updater's downloads end against this server, not after it is gone.
    QTRY_COMPARE(Mod_Actualizaciones::DescargasEnCurso(), 0);
}

void tst_frmSplash::baseAnteriorSeMuda()
{
    // The embedded database where an earlier release kept it, at the top of
    // the data folder, with its journal.
    QVERIFY(m_base.Preparar(u"sqlite"_s));
    QVERIFY(m_base.Abrir());
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('ACME', 'ACM010101AB1')"_s));
    ModEstandar::TerminarAplicacion();
    const QDir datos(m_datos->path());
    // A copy of the test database placed where the older layout kept it, at the top of the data
    // folder under the stored database name.
    QVERIFY(QFile::copy(QDir(m_base.carpeta).filePath(m_base.baseDatos + u".sqlite"_s),
                        datos.filePath(u"VELDRANO.sqlite"_s)));
    // The stored server is the local one, which selects the embedded database.
    ModValidaAltaAteb::GuardarRegistro(ModValidaAltaAteb::Clave::Server, ModEstandar::ServidorLocal);
    ModValidaAltaAteb::GuardarRegistro(ModValidaAltaAteb::Clave::Database, u"VELDRANO"_s);
    ModValidaAltaAteb::GuardarRegistro(ModValidaAltaAteb::Clave::CopyRegC, u"ACME"_s);
    ModValidaAltaAteb::GuardarRegistro(ModValidaAltaAteb::Clave::sRFC, u"ACM010101AB1"_s);
    int ventanas = 0;
    ModValidaAltaAteb::MostrarVentanaAlta = [&](frmAlta &v) {
        ++ventanas;
        v.reject();
    };

    MensajesGrabadora mensajes;
    frmSplash splash;
    splash.Form_Load();

    // Moved before it was opened: the start finds it, asks for nothing new.
    QCOMPARE(ventanas, 0);
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(ModEstandar::ConexionAbierta());
    // The connection opens the moved file inside the basedatos subfolder.
    QVERIFY(ModEstandar::ConexionPrincipal().databaseName().contains(u"/basedatos/VELDRANO.sqlite"_s));
    // The old copy is moved, not copied, and its data survives.
    QVERIFY(!QFile::exists(datos.filePath(u"VELDRANO.sqlite"_s)));
    QCOMPARE(Valor(u"SELECT CONTRIBUYENTE FROM VARSIS"_s).toString(), u"ACME"_s);
}

// The scratch copy a restore cut short left (by an earlier release, with no
// lock) goes at the start, journals and all; a file merely named like one
// stays.
void tst_frmSplash::restosDeRespaldoSeBorran()
{
    const QDir carpeta(RespaldoBD::Carpeta());
    QVERIFY(carpeta.mkpath(u"."_s));
    // A random id keeps the leftover name unique, and the leading dot makes the files hidden.
    const QString resto = u".respaldo-"_s + QUuid::createUuid().toString(QUuid::Id128) + u".tmp"_s;
    // Ends with ".bak", so it only resembles a leftover and must stay.
    const QStringList parecido = {resto + u".bak"_s};
    // The leftover, its two journal files and the lookalike are each written with one byte so that
    // they exist.
    for (const QString &nombre : QStringList{resto, resto + u"-wal"_s, resto + u"-shm"_s} + parecido) {
        QFile f(carpeta.filePath(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("x") == 1);
    }
    // Rejecting the first-run window still lets the start-up clean the backup folder first.
    ModValidaAltaAteb::MostrarVentanaAlta = [](frmAlta &v) { v.reject(); };
    MensajesGrabadora mensajes;
    frmSplash splash;
    splash.Form_Load();
    // Hidden must be listed because every name here starts with a dot, and only the lookalike may
    // remain.
    QCOMPARE(carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System), parecido);
}

KANTELO_PRUEBA(tst_frmSplash)
#include "tst_frmSplash.moc"
