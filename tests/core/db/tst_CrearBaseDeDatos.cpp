/*
 * Tests the creation of the database schema once for each engine the test base offers, the two
 * cases being told apart in TablasDeLaBase. They check the tables and columns against
 * EsquemaInicial and Contadores, the seeded rows, and that a second creation keeps existing data.
 * They also check that an interrupted creation leaves no base, the window-driven path with a local
 * base and with an unreachable server, names that are not identifiers, and the rebuild of
 * USUARIOS. Each test gets its base through USAR_BASE on m_base. cleanup clears both the base and
 * the AntesDeCrearTabla hook so no state passes to the next row.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/common/ClaveUsuarioBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Contadores.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/db/Dialecto.h"
#include "core/db/EsquemaInicial.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names are upper-cased and sorted so the list compares exactly with the upper-cased expected
// names on either engine. PostgreSQL is limited to the current schema. SQLite leaves out its
// internal tables, whose names start with sqlite (for example sqlite_sequence).
QStringList TablasDeLaBase()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QString sql = Dialecto::De(db).motor() == Motor::PostgreSQL
                            ? QStringLiteral("SELECT upper(tablename) FROM pg_tables WHERE schemaname = current_schema()")
                            : QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite%'");
    QStringList tablas = Textos(sql);
    tablas.sort();
    return tablas;
}

qint64 Contar(const QString &tabla)
{
    // The table name is joined into the SQL text as is, so callers pass only literal table names.
    return ValorEntero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
}

// A window with the controls the creation works on, as the first-run
// windows have them.
struct VentanaConexion {
    // ventana is declared first so it is built before the controls that take its address. Every
    // control has ventana or a frame as parent, so Qt deletes them with ventana and nothing is
    // deleted by hand.
    QWidget ventana;
    QGroupBox *Frame1 = new QGroupBox(QStringLiteral("Conexión"), &ventana);
    QGroupBox *Frame2 = new QGroupBox(QStringLiteral("Contribuyente"), &ventana);
    QLineEdit *txtanombrede = new QLineEdit(Frame2);
    QLineEdit *txtServerName = new QLineEdit(Frame1);
    QLineEdit *txtUserName = new QLineEdit(Frame1);
    QLineEdit *txtPassword = new QLineEdit(Frame1);
    QLineEdit *txtDatabase = new QLineEdit(Frame1);
    QLabel *lblAceptar = new QLabel(QStringLiteral("Aceptar"), &ventana);
    QLabel *lblCancelar = new QLabel(QStringLiteral("Cancelar"), &ventana);

    VentanaConexion()
    {
        // CrearBaseDeDatos receives only the QWidget, so these object names, equal to the member
        // names, are how it can reach each control. ventanaConServidorInalcanzable also prints
        // them when a check fails.
        const QList<QPair<QWidget *, const char *>> nombres = {
            {Frame1, "Frame1"},           {Frame2, "Frame2"},           {txtanombrede, "txtanombrede"},
            {txtServerName, "txtServerName"}, {txtUserName, "txtUserName"}, {txtPassword, "txtPassword"},
            {txtDatabase, "txtDatabase"}, {lblAceptar, "lblAceptar"},   {lblCancelar, "lblCancelar"}};
        for (const auto &[control, nombre] : nombres)
            control->setObjectName(QLatin1String(nombre));
        ventana.resize(500, 600);
        Frame2->move(10, 300);
        // The test base name filled in here is what ventanaConBaseIncorporada expects as the file
        // basedatos/VELDRANO.sqlite.
        txtUserName->setText(QStringLiteral("sa"));
        txtPassword->setText(QStringLiteral("GorbelWQZ58u"));
        txtDatabase->setText(QStringLiteral("VELDRANO"));
    }
};

} // namespace

// Each _data slot that calls AgregarMotores adds the motor column with one row per engine, so
// QtTest runs the test once per engine.
class tst_CrearBaseDeDatos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void tablasYColumnas_data() { AgregarMotores(); }
    void tablasYColumnas();
    void tiposSegunSeLeen_data();
    void tiposSegunSeLeen();
    void filasIniciales_data() { AgregarMotores(); }
    void filasIniciales();
    void segundaCreacionNoCambiaNada_data() { AgregarMotores(); }
    void segundaCreacionNoCambiaNada();
    void creacionInterrumpidaNoDejaBase_data();
    void creacionInterrumpidaNoDejaBase();
    void ventanaConBaseIncorporada();
    void ventanaConServidorInalcanzable();
    void nombreDeBaseQueNoEsIdentificador();
    void reconstruirUsuarios_data() { AgregarMotores(); }
    void reconstruirUsuarios();

private:
    BaseDePrueba m_base;
};

void tst_CrearBaseDeDatos::cleanup()
{
    // The hook is a global that creacionInterrumpidaNoDejaBase sets. If that test fails before
    // clearing it, every later creation would stop at the same table.
    Zorvat::AntesDeCrearTabla = nullptr;
    m_base.Limpiar();
}

void tst_CrearBaseDeDatos::tablasYColumnas()
{
    QFETCH(QString, motor);
    // The last argument is true in every test that opens the base right away.
    // creacionInterrumpidaNoDejaBase passes false and expects Abrir to fail until it creates the
    // base itself.
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());

    QStringList esperadas;
    for (const DefTabla &tabla : EsquemaInicial::Tablas())
        esperadas << tabla.nombre.toUpper();
    // 47 schema tables plus the Contadores table make the 48 that segundaCreacionNoCambiaNada and
    // creacionInterrumpidaNoDejaBase count.
    QCOMPARE(esperadas.size(), 47);
    // And the table of the running numbers that name no document.
    const QList<DefTabla> tablas = EsquemaInicial::Tablas() + QList<DefTabla>{Contadores::Tabla()};
    esperadas << Contadores::Tabla().nombre.toUpper();
    esperadas.sort();
    // Both lists are sorted and compared whole, so an extra table in the base fails just as a
    // missing one does.
    QCOMPARE(TablasDeLaBase(), esperadas);

    // Every column is there and the probes read back the declared type.
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    for (const DefTabla &tabla : tablas) {
        for (const DefColumna &columna : tabla.columnas) {
            // A probe reports whether it ran (ok), whether the column exists, and its type and
            // length as the engine reads them back.
            const SondaColumna sonda = Dialecto::De(db).ProbarColumna(db, tabla.nombre, columna.nombre);
            const TipoDeclarado declarado = TipoDeclarado::Leer(columna.tipo);
            const QString donde = tabla.nombre + QLatin1Char('.') + columna.nombre;
            QVERIFY2(sonda.ok && sonda.existe, qPrintable(donde));
            // The same table.column text is added on both sides so that a failed comparison names
            // the column.
            QCOMPARE(sonda.tipo + QLatin1Char(' ') + donde, declarado.nombre + QLatin1Char(' ') + donde);
            QCOMPARE(sonda.longitud, declarado.longitud);
        }
    }
}

// Probes of a few columns as the schema steps read them, known from the
// schema itself rather than from our table list.
void tst_CrearBaseDeDatos::tiposSegunSeLeen_data()
{
    // Some names are given in lower case ("varsis", "pinteres") to show that the probe finds
    // tables and columns whatever their case on both engines.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("longitud");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "varchar del contribuyente")) << m << "VARSIS" << "CONTRIBUYENTE" << true << "varchar" << 150;
        QTest::newRow(NombreFila(m, "money")) << m << "varsis" << "pinteres" << true << "money" << 8;
        QTest::newRow(NombreFila(m, "bit")) << m << "FACTURAS" << "CANCELADA" << true << "bit" << 1;
        QTest::newRow(NombreFila(m, "identidad")) << m << "VENTATIEMPO" << "ID" << true << "int" << 4;
        QTest::newRow(NombreFila(m, "descripcion de companias")) << m << "COMPANIAS" << "DESCRIPCION" << true << "varchar" << 100;
        // For the missing column and the missing table the probe must still run (ok) but report no
        // column, an empty type and length 0. A probe that failed is kept distinct from one that
        // found nothing.
        QTest::newRow(NombreFila(m, "columna que falta")) << m << "USUARIOS" << "NOEXISTE" << false << "" << 0;
        QTest::newRow(NombreFila(m, "tabla que falta")) << m << "NOEXISTE" << "LOGIN" << false << "" << 0;
    }
}

void tst_CrearBaseDeDatos::tiposSegunSeLeen()
{
    QFETCH(QString, motor);
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QFETCH(bool, existe);
    QFETCH(QString, tipo);
    QFETCH(int, longitud);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const SondaColumna sonda = Dialecto::De(db).ProbarColumna(db, tabla, columna);
    QVERIFY(sonda.ok);
    QCOMPARE(sonda.existe, existe);
    QCOMPARE(sonda.tipo, tipo);
    QCOMPARE(sonda.longitud, longitud);
    // The table probe finds every table but NOEXISTE, including USUARIOS in the row whose column
    // is missing.
    QCOMPARE(Dialecto::De(db).ProbarTabla(db, tabla).existe, tabla != QLatin1String("NOEXISTE"));
}

void tst_CrearBaseDeDatos::filasIniciales()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());

    QCOMPARE(Contar(QStringLiteral("USUARIOS")), 1);
    Consulta admin(QStringLiteral("SELECT NOMBRE, ACTIVADO, PTODOS, PRECARGA, ALMACEN, PEMPRESA, PIMPRESORAS, "
                                  "PPRECIO, PASSWORD FROM USUARIOS WHERE LOGIN = ?"));
    admin << QStringLiteral("admin"); // logins compare without regard to case
    QVERIFY(admin.Ejecutar());
    QVERIFY(admin.Siguiente());
    QCOMPARE(admin.Valor(0).toString(), QStringLiteral("ADMINISTRADOR"));
    QCOMPARE(admin.Valor(1).toInt(), 1);
    QCOMPARE(admin.Valor(2).toInt(), 0);
    // PRECARGA is seeded as NULL, not 0, so the check is isNull rather than a number.
    QVERIFY(admin.Valor(3).isNull());
    QCOMPARE(admin.Valor(4).toInt(), 1);
    QCOMPARE(admin.Valor(5).toInt(), 1);
    QCOMPARE(admin.Valor(6).toInt(), 1);
    QCOMPARE(admin.Valor(7).toInt(), 1);
    // The password is kept as a hash, never as the text.
    const QString clave = admin.Valor(8).toString();
    QVERIFY(ClaveUsuario::EsCifrada(clave));
    // The stored value must not contain the clear text in any case.
    QVERIFY(!clave.contains(QStringLiteral("QUTRO"), Qt::CaseInsensitive));
    QVERIFY(ClaveUsuario::ComprobarYRenovar(QStringLiteral("ADMIN"), QStringLiteral("qutro")));
    // A wrong password is refused, so a successful check above is not just a check that the user
    // exists.
    QVERIFY(!ClaveUsuario::ComprobarYRenovar(QStringLiteral("ADMIN"), QStringLiteral("otra")));

    QCOMPARE(Contar(QStringLiteral("SUCURSALES")), 1);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT IVA FROM SUCURSALES WHERE SUCURSAL = ?"), {QStringLiteral("MATRIZ")}), 16);
    QCOMPARE(Contar(QStringLiteral("PROVEEDORES")), 1);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT PROVEEDOR FROM PROVEEDORES WHERE NOMBRE = ?"), {QStringLiteral("GENERICO")}), 1);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM ALMACENES WHERE ALMACEN = ? AND SUCURSAL = ?"),
                         {QStringLiteral("1"), QStringLiteral("MATRIZ")}),
             1);
    QCOMPARE(Contar(QStringLiteral("CONCEPTOS")), 12);
    // All 12 concepts start at folio 0, which is why the first TraerFolioConcepto in
    // tst_DatosCompartidos returns 1.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM CONCEPTOS WHERE FOLIO = 0")), 12);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM CONCEPTOS WHERE CONCEPTO = ? AND TIPO = ?"),
                         {QStringLiteral("FAC+"), QStringLiteral("E")}),
             1);
    for (const char *tabla : {"MARCAS", "SECCIONES", "UBICACIONES"})
        QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla) +
                             QStringLiteral(" WHERE DESCRIPCION = 'NO CLASIFICADO'")),
                 1);
    QCOMPARE(Contar(QStringLiteral("COMPANIAS")), 133);
    QCOMPARE(Contar(QStringLiteral("ARTICULOS")), 16);
    // Every one of the 16 seeded articles has the SERV- prefix.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM ARTICULOS WHERE ARTICULO LIKE 'SERV-%'")), 16);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM ARTICULOS WHERE ARTICULO = 'SERV-TELCEL'")), 1);
}

void tst_CrearBaseDeDatos::segundaCreacionNoCambiaNada()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // A changed value acts as a marker. If the second creation re-seeded CONCEPTOS, the 7 would be
    // back to 0.
    Consulta cambio(QStringLiteral("UPDATE CONCEPTOS SET FOLIO = 7 WHERE CONCEPTO = 'AC'"));
    QVERIFY(cambio.Ejecutar());
    // CrearBaseSiFalta is given the server and credentials itself, so the main connection is
    // closed first.
    ModEstandar::ConexionPrincipal().close();

    QCOMPARE(Zorvat::CrearBaseSiFalta(m_base.servidor, m_base.usuario, m_base.password, m_base.baseDatos),
             Zorvat::ResultadoCreacion::Existia);

    QVERIFY(m_base.Abrir());
    QCOMPARE(ValorEntero(QStringLiteral("SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'AC'")), 7);
    QCOMPARE(Contar(QStringLiteral("USUARIOS")), 1);
    QCOMPARE(Contar(QStringLiteral("COMPANIAS")), 133);
    // Still 48 tables: nothing was added or dropped by the second run.
    QCOMPARE(TablasDeLaBase().size(), 48);

    // The service articles alone are inserted where their code is missing.
    ErrorBD error;
    // With all service articles present nothing is added. After one is deleted, exactly that one
    // comes back and the count returns to 16, not 32.
    QVERIFY(Zorvat::InsertarArticulosServicio(ModEstandar::ConexionPrincipal(), &error));
    QCOMPARE(Contar(QStringLiteral("ARTICULOS")), 16);
    Consulta borrar(QStringLiteral("DELETE FROM ARTICULOS WHERE ARTICULO = 'SERV-TELCEL'"));
    QVERIFY(borrar.Ejecutar());
    QVERIFY(Zorvat::InsertarArticulosServicio(ModEstandar::ConexionPrincipal(), &error));
    QCOMPARE(Contar(QStringLiteral("ARTICULOS")), 16);
}

void tst_CrearBaseDeDatos::creacionInterrumpidaNoDejaBase_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    for (const QString &m : BaseDePrueba::Motores()) {
        // The three rows stop creation at a table near the start, one in the middle and the last
        // one, as the row names say.
        QTest::newRow(NombreFila(m, "al empezar")) << m << "ABONOS";
        QTest::newRow(NombreFila(m, "a la mitad")) << m << "FACTURAS";
        QTest::newRow(NombreFila(m, "en la ultima")) << m << "DEPOSITO";
    }
}

void tst_CrearBaseDeDatos::creacionInterrumpidaNoDejaBase()
{
    QFETCH(QString, motor);
    QFETCH(QString, tabla);
    USAR_BASE(m_base, motor, false);
    // The hook returns false for the chosen table, which stops the creation there. tabla is
    // captured by value because the lambda is kept in a global after this function's locals are
    // gone.
    Zorvat::AntesDeCrearTabla = [tabla](const QString &nombre) { return nombre != tabla; };

    ErrorBD error;
    QCOMPARE(Zorvat::CrearBaseSiFalta(m_base.servidor, m_base.usuario, m_base.password, m_base.baseDatos, &error),
             Zorvat::ResultadoCreacion::Fallo);
    QVERIFY(error.hay());
    // A failed creation must leave no connection open and no base that Abrir can open.
    QVERIFY(!ModEstandar::ConexionAbierta());
    QVERIFY2(!m_base.Abrir(), "la creación fallida dejó una base");
    if (motor == QLatin1String("sqlite"))
        QCOMPARE(QDir(m_base.carpeta).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The next start creates it whole.
    Zorvat::AntesDeCrearTabla = nullptr;
    QCOMPARE(Zorvat::CrearBaseSiFalta(m_base.servidor, m_base.usuario, m_base.password, m_base.baseDatos),
             Zorvat::ResultadoCreacion::Creada);
    QVERIFY(m_base.Abrir());
    QCOMPARE(TablasDeLaBase().size(), 48);
}

void tst_CrearBaseDeDatos::ventanaConBaseIncorporada()
{
    QTemporaryDir datos;
    // The environment variable points the data folder at a temporary directory, so the SQLite file
    // lands there and is removed with it. It is unset right after the creation so later tests use
    // the default again.
    qputenv("KANTELO_DATOS", datos.path().toUtf8());
    VentanaConexion v;
    // A server name that is not local is entered. The test expects it to be replaced by
    // ModEstandar::ServidorLocal once the local base is used.
    v.txtServerName->setText(QStringLiteral("OTRO\\zorvatcfdi"));

    QCOMPARE(Zorvat::CrearBaseDeDatos(&v.ventana), Zorvat::ResultadoCreacion::Creada);
    qunsetenv("KANTELO_DATOS");

    QCOMPARE(ModEstandar::NombreEquipo, QSysInfo::machineHostName());
    // The machine name is filled into both the global and the taxpayer box.
    QCOMPARE(v.txtanombrede->text(), QSysInfo::machineHostName());
    QCOMPARE(v.txtServerName->text(), ModEstandar::ServidorLocal);
    QVERIFY(Zorvat::InstanciaLocalDisponible);
    QVERIFY(!v.Frame1->isHidden()); // where a shared server can still be named
    QVERIFY(!ModEstandar::ConexionAbierta());
    // The base file is named from txtDatabase under basedatos in the data folder.
    QVERIFY(QFile::exists(datos.filePath(QStringLiteral("basedatos/VELDRANO.sqlite"))));
}

void tst_CrearBaseDeDatos::ventanaConServidorInalcanzable()
{
    VentanaConexion v;
    // Port 1 on the loopback address gives a connection that is refused.
    v.txtServerName->setText(QStringLiteral("127.0.0.1:1")); // nothing listens there

    QCOMPARE(Zorvat::CrearBaseDeDatos(&v.ventana), Zorvat::ResultadoCreacion::ServidorNoDisponible);

    QVERIFY(!Zorvat::InstanciaLocalDisponible);
    QCOMPARE(v.Frame1->title(), QStringLiteral("Error en Conección a Base de Datos"));
    // After the failure each connection box must be emptied, the user name and base name filled in
    // by VentanaConexion included.
    for (QLineEdit *caja : {v.txtServerName, v.txtUserName, v.txtPassword, v.txtDatabase})
        QVERIFY2(caja->text().isEmpty(), qPrintable(caja->objectName()));
    QVERIFY(!v.Frame1->isHidden());
}

void tst_CrearBaseDeDatos::nombreDeBaseQueNoEsIdentificador()
{
    QTemporaryDir carpeta;
    // A relative path, a name holding an SQL statement, and an empty name. None is a plain
    // identifier, so each must be refused before anything is created.
    for (const QString &nombre : {QStringLiteral("../fuera"), QStringLiteral("x; DROP DATABASE postgres"),
                                  QString()}) {
        // The folder is passed as the server. The refusal is reported as ServidorNoDisponible, and
        // opening by the same name fails too.
        QCOMPARE(Zorvat::CrearBaseSiFalta(carpeta.path(), {}, {}, nombre),
                 Zorvat::ResultadoCreacion::ServidorNoDisponible);
        QVERIFY(!Zorvat::AbrirConexionBD(carpeta.path(), {}, {}, nombre));
    }
    // The folder must stay empty after all three names.
    QCOMPARE(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_CrearBaseDeDatos::reconstruirUsuarios()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();

    // A current table is left as it is.
    QCOMPARE(ModEstandar::ReconstruirTablaUsuarios(db), ModEstandar::ResultadoUsuarios::SinCambios);

    // A table of a release without permissions keeps its users, gains the
    // columns and the administrator who can grant them.
    QVERIFY(Consulta(QStringLiteral("DROP TABLE USUARIOS")).Ejecutar());
    // The old three-column table is built through the dialect, so its types follow the engine in
    // use.
    for (const QString &sql : Dialecto::De(db).SentenciasCrearTabla(
             {QStringLiteral("USUARIOS"),
              {{QStringLiteral("LOGIN"), QStringLiteral("varchar(20)")},
               {QStringLiteral("PASSWORD"), QStringLiteral("varchar(20)")},
               {QStringLiteral("NOMBRE"), QStringLiteral("varchar(50)")}},
              {}}))
        QVERIFY(Consulta(sql).Ejecutar());
    Consulta viejo(QStringLiteral("INSERT INTO USUARIOS (LOGIN, PASSWORD, NOMBRE) VALUES (?, ?, ?)"));
    viejo << QStringLiteral("CAJERA") << QStringLiteral("secreta") << QStringLiteral("ANA");
    QVERIFY(viejo.Ejecutar());

    // Completada keeps the old user and adds ADMIN, giving 2 rows. The new permission columns stay
    // NULL for CAJERA, while ADMIN gets PUSUARIOS = 1 and PTODOS = 0.
    QCOMPARE(ModEstandar::ReconstruirTablaUsuarios(db), ModEstandar::ResultadoUsuarios::Completada);
    QCOMPARE(Contar(QStringLiteral("USUARIOS")), 2);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE LOGIN = 'CAJERA' AND PCONCEPTOS IS NULL")), 1);
    QCOMPARE(ValorEntero(QStringLiteral(
                 "SELECT COUNT(*) FROM USUARIOS WHERE LOGIN = 'ADMIN' AND PUSUARIOS = 1 AND PTODOS = 0")),
             1);
    for (const DefColumna &c : EsquemaInicial::TablaUsuariosReconstruida().columnas)
        QVERIFY2(Dialecto::De(db).ProbarColumna(db, QStringLiteral("USUARIOS"), c.nombre).existe, qPrintable(c.nombre));
    // Her clear-text password signs in once and is then kept as a hash.
    QVERIFY(ClaveUsuario::ComprobarYRenovar(QStringLiteral("cajera"), QStringLiteral("SECRETA")));
    {
        Consulta clave(QStringLiteral("SELECT PASSWORD FROM USUARIOS WHERE LOGIN = 'CAJERA'"));
        QVERIFY(clave.Ejecutar() && clave.Siguiente());
        QVERIFY(ClaveUsuario::EsCifrada(clave.Valor(0).toString()));
    }
    QVERIFY(ClaveUsuario::ComprobarYRenovar(QStringLiteral("CAJERA"), QStringLiteral("secreta")));

    // No table at all: it is made with the administrator.
    QVERIFY(Consulta(QStringLiteral("DROP TABLE USUARIOS")).Ejecutar());
    // With no USUARIOS table the result is Creada, and the only row is the administrator.
    QCOMPARE(ModEstandar::ReconstruirTablaUsuarios(db), ModEstandar::ResultadoUsuarios::Creada);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE LOGIN = 'ADMIN' AND PTODOS = 0")), 1);
    QVERIFY(ClaveUsuario::ComprobarYRenovar(QStringLiteral("ADMIN"), QStringLiteral("QUTRO")));

    // A probe that cannot run changes nothing.
    ModEstandar::ConexionPrincipal().close();
    QCOMPARE(ModEstandar::ReconstruirTablaUsuarios(db), ModEstandar::ResultadoUsuarios::SondaFallida);
}

KANTELO_PRUEBA(tst_CrearBaseDeDatos)
#include "tst_CrearBaseDeDatos.moc"
