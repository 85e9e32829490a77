/*
 * Tests the start-up connection. It covers GuardarRegistro and LeerRegistro over the settings
 * store, the address text from ComponerDireccion, and the reconciliation of the VARSIS settings
 * row by AbrirConexionYActualizarVarsis against the taxpayer held in ModEstandar's globals. It
 * also covers the two start-up entry points, ConectarAlIniciar and ConectarAlIniciarEnLinea. init
 * points KANTELO_DATOS at a fresh temporary directory, clears the settings section and the
 * taxpayer globals, and installs a MostrarVentanaAlta hook that only counts first-run windows.
 * Tests that must fill in or dismiss that window replace the hook, and cleanup undoes every step
 * so the next test starts as a new workstation.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/base/Ajustes.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/MensajesGrabadora.h"
#include "core/base/modEncriptar.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/Sesion.h"
#include "core/shell/frmAlta.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModValidaAltaAteb;

namespace {

// The apostrophe sends a quote character through every statement and setting the name reaches.
const QString Nombre = u"FERRETERIA O'NEIL"_s;
const QString Rfc = u"FON010101AB1"_s;

// Holds one field for each of ModEstandar's eight address globals, in the order TomarDireccion
// assigns them.
struct Direccion {
    QString calle, colonia, ciudad, delegacion, estado, pais, cp, correo;
};

const Direccion DireccionRegistro = {u"AV. JUAREZ 10"_s, u"CENTRO"_s, u"PUEBLA"_s, u"PUEBLA"_s,
                                     u"PUEBLA"_s,        u"MEXICO"_s, u"72000"_s,  u"ventas@oneil.mx"_s};

// Copies all eight fields into the globals; an empty Direccion clears every one of them.
void TomarDireccion(const Direccion &d)
{
    using namespace ModEstandar;
    DireccionContribuyente = d.calle;
    ColoniaContribuyente = d.colonia;
    CiudadContribuyente = d.ciudad;
    DelegacionContribuyente = d.delegacion;
    EstadoContribuyente = d.estado;
    PaisContribuyente = d.pais;
    CPContribuyente = d.cp;
    CorreoContribuyente = d.correo;
}

void OlvidarContribuyente()
{
    using namespace ModEstandar;
    NombreContribuyente.clear();
    RFCContribuyente.clear();
    // Passing an empty Direccion clears all eight address globals together with the name and RFC.
    TomarDireccion({});
}

// Reads the first VARSIS row as strings, showing SQL NULL as "<NULL>" so a null column can be told
// apart from an empty one. A failed query or an empty table gives an empty list.
QStringList FilaVarsis()
{
    Consulta q(
        u"SELECT CONTRIBUYENTE, RFC, EMPRESA, DIRECCION, COLONIA, CIUDAD, DELEGACION, ESTADO, PAIS, CP, "
        "REMITENTE, VEXISTENCIAS FROM VARSIS"_s);
    if (!q.Ejecutar() || !q.Siguiente())
        return {};
    QStringList fila;
    // The 12 matches the SELECT list. The tests read index 0 (CONTRIBUYENTE), 2 (EMPRESA), 3
    // (DIRECCION), 4 (COLONIA) and 10 (REMITENTE, which holds the e-mail).
    for (int i = 0; i < 12; ++i)
        fila << (q.Valor(i).isNull() ? u"<NULL>"_s : q.Valor(i).toString());
    return fila;
}

// The settings a workstation keeps after a first run on this database.
void GuardarConexion(const BaseDePrueba &base, const QString &nombre = Nombre)
{
    // The connection parameters are stored first, then the taxpayer name under CopyRegC, the RFC
    // and each address part under its own key, all taken from DireccionRegistro.
    GuardarRegistro(Clave::Server, base.servidor);
    GuardarRegistro(Clave::UserName, base.usuario);
    GuardarRegistro(Clave::Password, base.password);
    GuardarRegistro(Clave::Database, base.baseDatos);
    GuardarRegistro(Clave::CopyRegC, nombre);
    GuardarRegistro(Clave::sRFC, Rfc);
    GuardarRegistro(Clave::sDireccion, DireccionRegistro.calle);
    GuardarRegistro(Clave::sColonia, DireccionRegistro.colonia);
    GuardarRegistro(Clave::sCiudad, DireccionRegistro.ciudad);
    GuardarRegistro(Clave::sDelegacion, DireccionRegistro.delegacion);
    GuardarRegistro(Clave::sEstado, DireccionRegistro.estado);
    GuardarRegistro(Clave::sPais, DireccionRegistro.pais);
    GuardarRegistro(Clave::sCP, DireccionRegistro.cp);
    GuardarRegistro(Clave::sEmail, DireccionRegistro.correo);
}

} // namespace

// The start-up connection: the settings store, the reconciliation of the
// settings row, and both start-up roads with the first-run window answered
// by the test.
class tst_InicioConexion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void componerDireccion_data();
    void componerDireccion();
    void registroCifrado();

    void baseNueva_data() { AgregarMotores(); }
    void baseNueva();
    void mismoContribuyente_data() { AgregarMotores(); }
    void mismoContribuyente();
    void otroContribuyente_data() { AgregarMotores(); }
    void otroContribuyente();
    void sinConexion();

    void primerArranque_data();
    void primerArranque();
    void primerArranqueCancelado();
    void arranqueConAjustes_data();
    void arranqueConAjustes();
    void servidorQueNoResponde();
    void filaDeOtroContribuyente_data() { AgregarMotores(); }
    void filaDeOtroContribuyente();

private:
    // Recreated in init so each test gets an empty directory. Resetting it in cleanup deletes the
    // directory after the variable pointing at it is unset.
    std::unique_ptr<QTemporaryDir> m_datos;
    // Used by the tests that call USAR_BASE; cleanup's Limpiar disposes of it whether or not a
    // test used it.
    BaseDePrueba m_base;
    // Counts the first-run windows the hook saw; the tests expect 0 or 1.
    int m_ventanasMostradas = 0;
};

void tst_InicioConexion::init()
{
    m_datos = std::make_unique<QTemporaryDir>();
    // Points KANTELO_DATOS at this test's empty directory before the settings store is touched.
    qputenv("KANTELO_DATOS", m_datos->path().toUtf8());
    // Removing the whole main section means no stored server, taxpayer or address carries over
    // from an earlier test.
    Ajustes::Almacen().remove(Ajustes::SeccionPrincipal);
    ModEstandar::ProcesoTerminado = false;
    ModEstandar::CodigoSalida = 0;
    // The taxpayer globals start empty, so each test sets only what it needs.
    OlvidarContribuyente();
    m_ventanasMostradas = 0;
    // The default hook only counts. A test that expects no first-run window checks that the count
    // stays 0.
    MostrarVentanaAlta = [this](frmAlta &) { ++m_ventanasMostradas; };
}

void tst_InicioConexion::cleanup()
{
    // The hook captures this and possibly locals of the finished test, so it is cleared first.
    MostrarVentanaAlta = nullptr;
    m_base.Limpiar();
    Ajustes::Almacen().remove(Ajustes::SeccionPrincipal); // no stored server for the next class
    ModEstandar::TerminarAplicacion();
    // The flag is cleared after the shutdown call, so the next test starts with it false whatever
    // that call left.
    ModEstandar::ProcesoTerminado = false;
    qunsetenv("KANTELO_DATOS");
    m_datos.reset();
}

void tst_InicioConexion::componerDireccion_data()
{
    QTest::addColumn<QString>("exterior");
    QTest::addColumn<QString>("interior");
    QTest::addColumn<QString>("esperada");
    // Each row traces the composition rule. A lone exterior number follows "Num. Ext." with no
    // space, an interior number follows "Num. Int.", and with both the exterior gets "Num. Ext. "
    // plus a separating space. Numbers made only of blanks are dropped, while others keep their
    // blanks: " 10 " and "B" give "AV JUAREZ Num. Ext.  10  Num. Int.B".
    QTest::newRow("sin números") << u""_s << u""_s << u"AV JUAREZ"_s;
    QTest::newRow("números de puros blancos") << u"  "_s << u" "_s << u"AV JUAREZ"_s;
    QTest::newRow("sólo exterior") << u"10"_s << u""_s << u"AV JUAREZ Num. Ext.10"_s;
    QTest::newRow("sólo interior") << u""_s << u"5"_s << u"AV JUAREZ Num. Int.5"_s;
    QTest::newRow("los dos") << u"10"_s << u"5"_s << u"AV JUAREZ Num. Ext. 10 Num. Int.5"_s;
    QTest::newRow("se añaden como se escribieron")
        << u" 10 "_s << u"B"_s << u"AV JUAREZ Num. Ext.  10  Num. Int.B"_s;
}

void tst_InicioConexion::componerDireccion()
{
    QFETCH(QString, exterior);
    QFETCH(QString, interior);
    QFETCH(QString, esperada);
    QCOMPARE(ComponerDireccion(u"AV JUAREZ"_s, exterior, interior), esperada);
}

void tst_InicioConexion::registroCifrado()
{
    // Values other installations stored read back, and what we store they
    // would read: the section's layout and cipher are theirs.
    const QString valor = u"PEÑA Y ASOCIADOS, S.A."_s;
    QVERIFY(GuardarRegistro(Clave::CopyRegC, valor));
    const QString crudo = Ajustes::Almacen().value(u"Kantelo/CopyRegC"_s).toString();
    // The stored text must equal modEncriptar's cipher output for that key, not the plain value.
    QCOMPARE(crudo, modEncriptar::CifrarTexto(valor, u"Quolmar."_s).value());
    QVERIFY(crudo != valor);
    // Syncing before the read checks that the value survives the store, not just the in-memory
    // copy.
    Ajustes::Almacen().sync();
    QCOMPARE(LeerRegistro(Clave::CopyRegC), valor);

    // Server, login and database stay readable.
    QVERIFY(GuardarRegistro(Clave::Server, u"SERVIDOR:5433"_s));
    QCOMPARE(Ajustes::Almacen().value(u"Kantelo/Server"_s).toString(), u"SERVIDOR:5433"_s);
    // Password, unlike Server, is stored ciphered, yet it reads back as typed.
    QVERIFY(GuardarRegistro(Clave::Password, u"secreta"_s));
    QVERIFY(Ajustes::Almacen().value(u"Kantelo/Password"_s).toString() != u"secreta"_s);
    QCOMPARE(LeerRegistro(Clave::Password), u"secreta"_s);

    // A value the cipher cannot keep is refused, and the old one stays.
    QVERIFY(!GuardarRegistro(Clave::CopyRegC, u"ACME ☃"_s));
    QCOMPARE(LeerRegistro(Clave::CopyRegC), valor);
    // A key that was never written reads back as an empty QString.
    QCOMPARE(LeerRegistro(Clave::sEmail), QString());
}

void tst_InicioConexion::baseNueva()
{
    QFETCH(QString, motor);
    // The true argument means the database already exists; primerArranque passes false so the
    // first workstation creates it.
    USAR_BASE(m_base, motor, true);
    ModEstandar::NombreContribuyente = Nombre;
    ModEstandar::RFCContribuyente = Rfc;
    TomarDireccion(DireccionRegistro);

    QVERIFY(
        AbrirConexionYActualizarVarsis(m_base.servidor, m_base.usuario, m_base.password, m_base.baseDatos));
    // With no VARSIS row, the reconciliation inserts one from memory. EMPRESA stays NULL, the
    // e-mail goes to REMITENTE and VEXISTENCIAS is "NO".
    QCOMPARE(FilaVarsis(),
             (QStringList{Nombre, Rfc, u"<NULL>"_s, u"AV. JUAREZ 10"_s, u"CENTRO"_s, u"PUEBLA"_s, u"PUEBLA"_s,
                          u"PUEBLA"_s, u"MEXICO"_s, u"72000"_s, u"ventas@oneil.mx"_s, u"NO"_s}));
    // A single PUBLICO EN GENERAL customer must exist with the taxpayer's address, postal code and
    // e-mail; ValorEntero binds the three values in placeholder order.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES WHERE CONTRIBUYENTE = 'PUBLICO EN GENERAL' AND "
                         "RFC = 'AAA010101AAA' AND DIRECCION = ? AND CP = ? AND CORREO = ? AND "
                         "METODOPAGO = 'NO IDENTIFICADO' AND TIPOPRECIO = 1 AND PLAZO = 0"_s,
                         {DireccionRegistro.calle, DireccionRegistro.cp, DireccionRegistro.correo}),
             1);

    // The next reconciliation (the one after sign-in) gives the company its
    // name, and adds neither a second row nor a second customer.
    QVERIFY(
        AbrirConexionYActualizarVarsis(m_base.servidor, m_base.usuario, m_base.password, m_base.baseDatos));
    QCOMPARE(FilaVarsis().at(2), Nombre);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES"_s), 1);
}

void tst_InicioConexion::mismoContribuyente()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    // Opens the database only to seed the row; the session is ended below so the call under test
    // connects by itself.
    QVERIFY(m_base.Abrir());
    Consulta fila(
        u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD) VALUES (?, ?, ?, '', NULL)"_s);
    fila << Nombre << Rfc << u"CALLE DE LA BASE 1"_s;
    QVERIFY(fila.Ejecutar());
    ModEstandar::TerminarAplicacion();

    ModEstandar::NombreContribuyente = Nombre;
    ModEstandar::RFCContribuyente = Rfc;
    TomarDireccion(DireccionRegistro);
    QVERIFY(
        AbrirConexionYActualizarVarsis(m_base.servidor, m_base.usuario, m_base.password, m_base.baseDatos));

    // The row's filled column wins; its empty ones are filled from memory;
    // memory then holds the row.
    const QStringList varsis = FilaVarsis();
    // mid(2, 4) covers EMPRESA, DIRECCION, COLONIA and CIUDAD. EMPRESA takes the name, the seeded
    // street stays, and the empty and NULL columns take CENTRO and PUEBLA from memory.
    QCOMPARE(varsis.mid(2, 4), (QStringList{Nombre, u"CALLE DE LA BASE 1"_s, u"CENTRO"_s, u"PUEBLA"_s}));
    QCOMPARE(ModEstandar::DireccionContribuyente, u"CALLE DE LA BASE 1"_s);
    QCOMPARE(ModEstandar::ColoniaContribuyente, u"CENTRO"_s);
    QCOMPARE(ModEstandar::CorreoContribuyente, u"ventas@oneil.mx"_s);
    // The row already existed, so no default customer is added.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES"_s), 0);
}

void tst_InicioConexion::otroContribuyente()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    Consulta fila(
        u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC, EMPRESA, DIRECCION, COLONIA) VALUES (?, ?, ?, ?, '')"_s);
    // The seeded name differs from Nombre only in letter case, and its RFC differs too.
    fila << u"Ferreteria O'Neil"_s << u"XXX010101XX1"_s << u"LA EMPRESA"_s << u"CALLE DE LA BASE 1"_s;
    QVERIFY(fila.Ejecutar());
    ModEstandar::TerminarAplicacion();

    // A name that differs only in letter case names another taxpayer.
    ModEstandar::NombreContribuyente = Nombre;
    ModEstandar::RFCContribuyente = Rfc;
    TomarDireccion(DireccionRegistro);
    QVERIFY(
        !AbrirConexionYActualizarVarsis(m_base.servidor, m_base.usuario, m_base.password, m_base.baseDatos));
    const QStringList varsis = FilaVarsis();
    QCOMPARE(varsis.mid(0, 5),
             (QStringList{Nombre, Rfc, u"LA EMPRESA"_s, u"CALLE DE LA BASE 1"_s, u"CENTRO"_s}));
    // Memory keeps its own taxpayer name rather than the row's.
    QCOMPARE(ModEstandar::NombreContribuyente, Nombre);
}

void tst_InicioConexion::sinConexion()
{
    ModEstandar::NombreContribuyente = Nombre;
    // Port 1 on the loopback address gives an unreachable server, and the connection must be left
    // closed.
    QVERIFY(!AbrirConexionYActualizarVarsis(u"127.0.0.1:1"_s, u"u"_s, u"p"_s, u"VELDRANO"_s));
    QVERIFY(!ModEstandar::ConexionAbierta());
    // The temporary directory as server, with a database name absent from it, must fail as well.
    QVERIFY(!AbrirConexionYActualizarVarsis(m_datos->path(), {}, {}, u"NOEXISTE"_s));
}

void tst_InicioConexion::primerArranque_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("enLinea");
    // Only the sqlite rows run online; pg runs only offline.
    QTest::newRow("sqlite: sin internet, base incorporada") << "sqlite" << false;
    QTest::newRow("sqlite: con internet, base incorporada") << "sqlite" << true;
    QTest::newRow("pg: sin internet, servidor nuevo") << "pg" << false;
}

void tst_InicioConexion::primerArranque()
{
    QFETCH(QString, motor);
    QFETCH(bool, enLinea);
    if (motor == u"pg"_s)
        USAR_BASE(m_base, motor, false); // the first workstation creates it
    MensajesGrabadora mensajes;
    QStringList propuesta;
    // The hook records what the window proposed, then fills the boxes as a user would and clicks
    // Aceptar. The street "AV. JUAREZ" with exterior "10" composes to "AV. JUAREZ Num. Ext.10".
    MostrarVentanaAlta = [&](frmAlta &v) {
        ++m_ventanasMostradas;
        propuesta = {v.txtServerName->text(), v.txtDatabase->text(), v.txtanombrede->text(),
                     v.txtPais->text()};
        if (motor == u"pg"_s) {
            v.txtServerName->setText(m_base.servidor);
            v.txtUserName->setText(m_base.usuario);
            v.txtPassword->setText(m_base.password);
            v.txtDatabase->setText(m_base.baseDatos);
        }
        v.txtRFC->setText(Rfc);
        v.txtanombrede->setText(Nombre);
        v.txtDireccion->setText(u"AV. JUAREZ"_s);
        v.txtNumExterior->setText(u"10"_s);
        v.txtColonia->setText(u"CENTRO"_s);
        v.txtCiudad->setText(u"PUEBLA"_s);
        v.txtDelegacion->setText(u"PUEBLA"_s);
        v.txtEstado->setText(u"PUEBLA"_s);
        v.txtPais->setText(u"MEXICO"_s);
        v.txtCodigoPostal->setText(u"72000"_s);
        v.txtEmail->setText(u"ventas@oneil.mx"_s);
        QTest::mouseClick(v.lblAceptar, Qt::LeftButton);
    };
    if (enLinea)
        ConectarAlIniciarEnLinea(); // no account service configured: nothing to register with
    else
        ConectarAlIniciar();

    QCOMPARE(m_ventanasMostradas, 1);
    // Nothing stored: every box took the empty stored value, then the
    // workstation's own database was proposed.
    QCOMPARE(propuesta, (QStringList{ModEstandar::ServidorLocal, u"VELDRANO"_s, QString(), QString()}));
    // No message box may appear; on failure, the recorded texts are shown in the failure message.
    QVERIFY2(mensajes.mensajes().isEmpty(), qPrintable(mensajes.textos().join(u'\n')));
    QVERIFY(!ModEstandar::ProcesoTerminado);
    QVERIFY(ModEstandar::ConexionAbierta());
    QCOMPARE(FilaVarsis().at(3), u"AV. JUAREZ Num. Ext.10"_s);

    // On sqlite the stored server is the workstation's own ServidorLocal.
    const QString servidor = motor == u"pg"_s ? m_base.servidor : ModEstandar::ServidorLocal;
    QCOMPARE(LeerRegistro(Clave::Server), servidor);
    QCOMPARE(LeerRegistro(Clave::CopyRegC), Nombre);
    QCOMPARE(LeerRegistro(Clave::sRFC), Rfc);
    QCOMPARE(LeerRegistro(Clave::sDireccion), u"AV. JUAREZ Num. Ext.10"_s);
    // The settings keep the boxes as typed; the settings row the taxpayer
    // as the window upper-cased it.
    QCOMPARE(LeerRegistro(Clave::sEmail), u"ventas@oneil.mx"_s);
    QCOMPARE(FilaVarsis().at(10), u"VENTAS@ONEIL.MX"_s);
    QCOMPARE(ModEstandar::ServidorBD, servidor);
    QCOMPARE(ModEstandar::NombreContribuyente, Nombre);

    // The next start goes straight through with what was stored.
    ModEstandar::TerminarAplicacion();
    // Memory is cleared, so the taxpayer checked below must come back from the stored settings.
    OlvidarContribuyente();
    ConectarAlIniciar();
    // The count stays at 1: the second start showed no window.
    QCOMPARE(m_ventanasMostradas, 1);
    QVERIFY(ModEstandar::ConexionAbierta());
    QCOMPARE(ModEstandar::NombreContribuyente, Nombre);
    QCOMPARE(ModEstandar::RFCContribuyente, Rfc);
}

void tst_InicioConexion::primerArranqueCancelado()
{
    MensajesGrabadora mensajes;
    MostrarVentanaAlta = [this](frmAlta &v) {
        ++m_ventanasMostradas;
        // Escape dismisses the window, which counts as cancelling the first run.
        QTest::keyClick(&v, Qt::Key_Escape);
    };
    ConectarAlIniciar();
    QCOMPARE(m_ventanasMostradas, 1);
    // Exactly one critical message, with its title; the process ends with exit code 1 and nothing
    // is stored.
    QCOMPARE(mensajes.textos(),
             QStringList{u"No hay conexión con la Base de Datos Zorvat, intente nuevamente."_s});
    QCOMPARE(mensajes.mensajes().first().titulo, u"Conectando a la Base de Datos"_s);
    QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Critico);
    QVERIFY(ModEstandar::ProcesoTerminado);
    QCOMPARE(ModEstandar::CodigoSalida, 1);
    QVERIFY(!Ajustes::Almacen().contains(u"Kantelo/Server"_s));
    QVERIFY(!Ajustes::Almacen().contains(u"Kantelo/CopyRegC"_s));
}

void tst_InicioConexion::arranqueConAjustes_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("enLinea");
    // Each engine runs both offline and online.
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin internet")) << m << false;
        QTest::newRow(NombreFila(m, "con internet")) << m << true;
    }
}

void tst_InicioConexion::arranqueConAjustes()
{
    QFETCH(QString, motor);
    QFETCH(bool, enLinea);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    Consulta fila(
        u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC, EMPRESA, DIRECCION, COLONIA) VALUES (?, ?, ?, ?, '')"_s);
    // The seeded row has the stored name and RFC but a street different from the stored
    // DireccionRegistro, so the two sources disagree.
    fila << Nombre << Rfc << Nombre << u"CALLE DE LA BASE 1"_s;
    QVERIFY(fila.Ejecutar());
    ModEstandar::TerminarAplicacion();
    GuardarConexion(m_base);

    if (enLinea)
        ConectarAlIniciarEnLinea();
    else
        ConectarAlIniciar();

    // With stored settings that connect, no first-run window appears.
    QCOMPARE(m_ventanasMostradas, 0);
    QVERIFY(ModEstandar::ConexionAbierta());
    QCOMPARE(ModEstandar::BaseDatos, m_base.baseDatos);
    QCOMPARE(ModEstandar::BaseDatosConfigurada, m_base.baseDatos);
    QCOMPARE(ModEstandar::DireccionContribuyente, u"CALLE DE LA BASE 1"_s);
    // Offline, the stored address fills the row's empty column and the
    // settings take the reconciled address; online the row stays as it was.
    QCOMPARE(FilaVarsis().at(4), enLinea ? QString() : u"CENTRO"_s);
    QCOMPARE(LeerRegistro(Clave::sDireccion), enLinea ? DireccionRegistro.calle : u"CALLE DE LA BASE 1"_s);
}

void tst_InicioConexion::servidorQueNoResponde()
{
    MensajesGrabadora mensajes;
    // The stored server is unreachable, while a login, database and taxpayer are stored.
    GuardarRegistro(Clave::Server, u"127.0.0.1:1"_s);
    GuardarRegistro(Clave::UserName, u"kantelo"_s);
    GuardarRegistro(Clave::Database, u"VELDRANO"_s);
    GuardarRegistro(Clave::CopyRegC, Nombre);
    QString servidorMostrado;
    QString titulo;
    // The hook records the server box and the frame title, then rejects the window.
    MostrarVentanaAlta = [&](frmAlta &v) {
        ++m_ventanasMostradas;
        servidorMostrado = v.txtServerName->text();
        titulo = v.Frame1->title();
        v.reject();
    };
    ConectarAlIniciar();
    // The stored server could not be reached: its values stay in the boxes
    // for the user to correct.
    QCOMPARE(m_ventanasMostradas, 1);
    QCOMPARE(servidorMostrado, u"127.0.0.1:1"_s);
    QCOMPARE(titulo, u"Error en Conección a Base de Datos"_s);
    // Rejecting the window ends the process, and the stored server is left as it was.
    QVERIFY(ModEstandar::ProcesoTerminado);
    QCOMPARE(LeerRegistro(Clave::Server), u"127.0.0.1:1"_s);
}

void tst_InicioConexion::filaDeOtroContribuyente()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    {
        // The seeded row shares the stored RFC but carries another name.
        Consulta fila(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('OTRO NOMBRE', ?)"_s);
        fila << Rfc;
        QVERIFY(fila.Ejecutar());
    }
    ModEstandar::TerminarAplicacion();
    GuardarConexion(m_base);
    QStringList mostrado;
    // The hook records the server, database and name boxes, then rejects the window.
    MostrarVentanaAlta = [&](frmAlta &v) {
        ++m_ventanasMostradas;
        mostrado = {v.txtServerName->text(), v.txtDatabase->text(), v.txtanombrede->text()};
        v.reject();
    };
    MensajesGrabadora mensajes;
    ConectarAlIniciar();
    // The row was rewritten with the stored taxpayer, and the window opens
    // on the stored server, not on the workstation's own database.
    QCOMPARE(m_ventanasMostradas, 1);
    QCOMPARE(mostrado, (QStringList{m_base.servidor, m_base.baseDatos, Nombre}));
    // With short-circuiting, the test base is reopened only if needed, so FilaVarsis has a
    // connection to read from.
    QVERIFY(m_base.Abrir() || ModEstandar::ConexionAbierta());
    QCOMPARE(FilaVarsis().at(0), Nombre);
}

KANTELO_PRUEBA(tst_InicioConexion)
#include "tst_InicioConexion.moc"
