/*
 * Runs the user rules against a real test database for each engine from BaseDePrueba::Motores().
 * Each test inserts rows with small helpers, calls ReglasUsuario and reads the tables back with
 * plain SQL. init opens a fresh database per row and adds the PIMPORTACAT column, and cleanup
 * clears it. Every slot therefore needs a "motor" column in its data, either declared by hand or
 * added by AgregarMotores(). After a refused or failed save, ModEstandar::TransaccionAbierta is
 * checked to be 0, so no transaction is left open.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "company/ReglasUsuario.h"
#include "core/base/ClaveUsuario.h"
#include "core/db/Transaccion.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ReglasUsuario;

namespace {

// Every warehouse goes under branch MATRIZ. The key is text, so non-numeric keys such as "X1" can
// be stored.
bool InsertarAlmacen(const QString &clave, const QString &descripcion)
{
    return Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES (?, ?, ?)"_s,
                    {u"MATRIZ"_s, clave, descripcion});
}

// The password is stored encrypted, as the rules expect. PEMPRESA and ACTIVADO are set to 1, and
// the warehouse defaults to 1, the seeded one. The name is "Nombre de " plus the login, so later
// checks can tell rows from the helper apart from rows written by Guardar.
bool InsertarUsuario(const QString &login, const QString &clave = u"X"_s, const QVariant &almacen = 1)
{
    return Ejecutar(u"INSERT INTO USUARIOS (LOGIN, PASSWORD, NOMBRE, PEMPRESA, ACTIVADO, ALMACEN) "
                    "VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {login, ClaveUsuario::Cifrar(clave), QString(u"Nombre de "_s + login), 1, 1, almacen});
}

// Builds the data Guardar receives, with "Nombre " plus the login as name. That prefix differs
// from InsertarUsuario's, so the read-back name shows which path wrote it.
DatosUsuario Datos(const QString &login, const QStringList &permisos, qint32 almacen)
{
    DatosUsuario d;
    d.login = login;
    d.nombre = u"Nombre "_s + login;
    d.permisos = permisos;
    d.activado = true;
    d.almacen = almacen;
    return d;
}

} // namespace

// The user rules without a window: login lookup, warehouse resolution and
// the save in its three modes.
class tst_ReglasUsuario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void loginExiste_data();
    void loginExiste();
    void resolverAlmacen_data();
    void resolverAlmacen();
    void descripcionAlmacen_data() { AgregarMotores(); }
    void descripcionAlmacen();
    void agregar_data() { AgregarMotores(); }
    void agregar();
    void modificar_data();
    void modificar();
    void eliminar_data() { AgregarMotores(); }
    void eliminar();
    void fallo_data() { AgregarMotores(); }
    void fallo();

private:
    BaseDePrueba m_base;
};

void tst_ReglasUsuario::init()
{
    // Fetched here, so every test row must carry the engine name.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // A start-up step adds it; the test database has the base schema.
    QVERIFY(Ejecutar(u"ALTER TABLE USUARIOS ADD COLUMN PIMPORTACAT INT"_s));
}

void tst_ReglasUsuario::cleanup()
{
    m_base.Limpiar();
}

void tst_ReglasUsuario::loginExiste_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("buscado");
    QTest::addColumn<bool>("existe");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "igual")) << m << "CAJERO"
                                              << "CAJERO" << true;
        QTest::newRow(NombreFila(m, "minúsculas")) << m << "CAJERO"
                                                   << "cajero" << true;
        QTest::newRow(NombreFila(m, "con blancos")) << m << "CAJERO"
                                                    << "  Cajero " << true;
        QTest::newRow(NombreFila(m, "guardado con blanco")) << m << "PEDRO "
                                                            << "pedro" << true;
        QTest::newRow(NombreFila(m, "eñe en otro caso")) << m << "MUÑOZ"
                                                         << "muñoz" << true;
        QTest::newRow(NombreFila(m, "apóstrofo")) << m << "O'NEIL"
                                                  << "o'neil" << true;
        QTest::newRow(NombreFila(m, "otro login")) << m << "CAJERO"
                                                   << "CAJERO2" << false;
        QTest::newRow(NombreFila(m, "comodín no cuenta")) << m << "CAJERO"
                                                          << "CAJER%" << false;
    }
}

void tst_ReglasUsuario::loginExiste()
{
    QFETCH(QString, guardado);
    QFETCH(QString, buscado);
    QFETCH(bool, existe);
    QVERIFY(InsertarUsuario(guardado));
    // Starts with the opposite of the expected answer, so the test fails if LoginExiste leaves the
    // flag unwritten.
    bool hay = !existe;
    QVERIFY(LoginExiste(buscado, &hay));
    QCOMPARE(hay, existe);
}

// Lookup trims blanks and ignores letter case, but an exact match wins. "BODEGA" gives 4, "Bodega"
// gives 3, and "  almacen matriz " falls back to seeded warehouse 1. A key that is not a number
// yields none, and quotes are kept as plain text.
void tst_ReglasUsuario::resolverAlmacen_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("numero"); // -1: none
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "semilla")) << m << "ALMACEN MATRIZ" << 1;
        QTest::newRow(NombreFila(m, "otro caso y blancos")) << m << "  almacen matriz " << 1;
        QTest::newRow(NombreFila(m, "exacto antes que otro caso")) << m << "BODEGA" << 4;
        QTest::newRow(NombreFila(m, "exacto minúsculas")) << m << "Bodega" << 3;
        QTest::newRow(NombreFila(m, "apóstrofo y signos")) << m << "O'Higgins <&>" << 10;
        QTest::newRow(NombreFila(m, "clave no numérica")) << m << "SIN NUMERO" << -1;
        QTest::newRow(NombreFila(m, "desconocido")) << m << "NO EXISTE" << -1;
        QTest::newRow(NombreFila(m, "vacío")) << m << "  " << -1;
        QTest::newRow(NombreFila(m, "fragmento SQL")) << m << "x' OR '1'='1" << -1;
    }
}

void tst_ReglasUsuario::resolverAlmacen()
{
    QFETCH(QString, texto);
    QFETCH(int, numero);
    QVERIFY(InsertarAlmacen(u"3"_s, u"Bodega"_s));
    QVERIFY(InsertarAlmacen(u"4"_s, u"BODEGA"_s));
    QVERIFY(InsertarAlmacen(u"10"_s, u"O'Higgins <&>"_s));
    QVERIFY(InsertarAlmacen(u"X1"_s, u"SIN NUMERO"_s));
    // 99 is not a stored key, so a found or empty result can only come from ResolverAlmacen
    // overwriting it.
    std::optional<qint32> resuelto = 99;
    QVERIFY(ResolverAlmacen(texto, &resuelto));
    QCOMPARE(resuelto.value_or(-1), numero);
}

void tst_ReglasUsuario::descripcionAlmacen()
{
    QVERIFY(InsertarAlmacen(u"10"_s, u"DIEZ"_s));
    QVERIFY(InsertarAlmacen(u"2"_s, u"DOS"_s));
    std::optional<QString> d;
    QVERIFY(DescripcionAlmacen(10, &d));
    QCOMPARE(d.value_or(u"<ninguna>"_s), u"DIEZ"_s);
    QVERIFY(DescripcionAlmacen(1, &d));
    QCOMPARE(d.value_or(u"<ninguna>"_s), u"ALMACEN MATRIZ"_s);
    // A missing warehouse is still a successful read, with the optional reset to empty even though
    // it held "ALMACEN MATRIZ" before.
    QVERIFY(DescripcionAlmacen(7, &d));
    QVERIFY(!d);

    QList<Almacen> lista;
    QVERIFY(LeerAlmacenes(&lista));
    QStringList vistos;
    for (const Almacen &a : lista)
        vistos << QString::number(a.numero) + u'=' + a.descripcion;
    // Text order of the keys, as the list always showed them.
    QCOMPARE(vistos, (QStringList{u"1=ALMACEN MATRIZ"_s, u"10=DIEZ"_s, u"2=DOS"_s}));
}

void tst_ReglasUsuario::agregar()
{
    // The login is saved trimmed, as "NUEVO", while the name keeps its blanks. PIMPORTACAT is only
    // accepted because init added that column.
    DatosUsuario d = Datos(u"  NUEVO "_s, {u"PEMPRESA"_s, u"PPRECIO"_s, u"PIMPORTACAT"_s}, 7);
    // Set to show that an added user never gets PTODOS: the column stays 0 and reads back false.
    d.todos = true;
    QCOMPARE(Guardar(Agregar, QString(), d, u"Secreta"_s), Resultado::Hecho);
    QCOMPARE(Textos(u"SELECT LOGIN FROM USUARIOS WHERE LOGIN = ?"_s, {u"NUEVO"_s}), QStringList{u"NUEVO"_s});
    const QString clave = Valor(u"SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"_s, {u"NUEVO"_s}).toString();
    QVERIFY(ClaveUsuario::EsCifrada(clave));
    QVERIFY(ClaveUsuario::Verificar(u"Secreta"_s, clave));
    QVERIFY(!ClaveUsuario::Verificar(u"Otra"_s, clave));
    QCOMPARE(ValorEntero(u"SELECT PTODOS FROM USUARIOS WHERE LOGIN = ?"_s, {u"NUEVO"_s}), 0);
    QCOMPARE(ValorEntero(u"SELECT ALMACEN FROM USUARIOS WHERE LOGIN = ?"_s, {u"NUEVO"_s}), 7);

    std::optional<DatosUsuario> leido;
    QVERIFY(LeerUsuario(u"NUEVO"_s, &leido));
    QVERIFY(leido);
    QCOMPARE(leido->permisos, (QStringList{u"PEMPRESA"_s, u"PPRECIO"_s, u"PIMPORTACAT"_s}));
    QCOMPARE(leido->nombre, u"Nombre   NUEVO "_s);
    QVERIFY(leido->activado);
    QVERIFY(!leido->todos);

    // The same login in another letter case is refused and adds nothing.
    QCOMPARE(Guardar(Agregar, QString(), Datos(u"nuevo"_s, {}, 1), u"x"_s), Resultado::LoginRepetido);
    // Two rows: the ADMIN user in the base schema plus NUEVO.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOS"_s), 2);
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);

    // A new user without password could never sign in: refused, nothing
    // added. Blanks are a password the sign-in takes.
    QCOMPARE(Guardar(Agregar, QString(), Datos(u"SINCLAVE"_s, {}, 1), QString()), Resultado::SinClave);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOS"_s), 2);
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    QCOMPARE(Guardar(Agregar, QString(), Datos(u"BLANCOS"_s, {}, 1), u"  "_s), Resultado::Hecho);
    QVERIFY(ClaveUsuario::Verificar(
        u"  "_s, Valor(u"SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"_s, {u"BLANCOS"_s}).toString()));
}

void tst_ReglasUsuario::modificar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valida"); // the password that signs in afterwards
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "contraseña vacía la conserva")) << m << ""
                                                                     << "VIEJA";
        QTest::newRow(NombreFila(m, "contraseña nueva")) << m << "Nueva'<&>"
                                                         << "Nueva'<&>";
    }
}

// An empty password keeps the old one. A new one replaces it, encrypted, so the old one no longer
// verifies. Quotes and markup in the name are stored as typed.
void tst_ReglasUsuario::modificar()
{
    QFETCH(QString, clave);
    QFETCH(QString, valida);
    QVERIFY(InsertarUsuario(u"ANA"_s, u"VIEJA"_s));
    QVERIFY(InsertarUsuario(u"LUIS"_s, u"DE LUIS"_s));
    // The login in the data is ignored: the loaded one picks the row.
    DatosUsuario d = Datos(u"LUIS"_s, {u"PCAJA"_s}, 5);
    d.nombre = u"Ana O'Neil <&>"_s;
    QCOMPARE(Guardar(Modificar, u"ANA"_s, d, clave), Resultado::Hecho);

    std::optional<DatosUsuario> ana;
    QVERIFY(LeerUsuario(u"ANA"_s, &ana));
    QVERIFY(ana);
    QCOMPARE(ana->nombre, u"Ana O'Neil <&>"_s);
    QCOMPARE(ana->permisos, QStringList{u"PCAJA"_s});
    QCOMPARE(ana->almacen.value_or(-1), 5);
    const QString guardada = Valor(u"SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}).toString();
    QVERIFY(ClaveUsuario::EsCifrada(guardada));
    QVERIFY(ClaveUsuario::Verificar(valida, guardada));
    if (!clave.isEmpty())
        QVERIFY(!ClaveUsuario::Verificar(u"VIEJA"_s, guardada));

    // LUIS, named in the data, must be untouched: still the helper's name and only the PEMPRESA
    // permission it was inserted with.
    std::optional<DatosUsuario> luis;
    QVERIFY(LeerUsuario(u"LUIS"_s, &luis));
    QCOMPARE(luis->nombre, u"Nombre de LUIS"_s);
    QCOMPARE(luis->permisos, QStringList{u"PEMPRESA"_s});

    // An unknown loaded login gives NoExiste and closes the transaction.
    QCOMPARE(Guardar(Modificar, u"NADIE"_s, d, clave), Resultado::NoExiste);
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

void tst_ReglasUsuario::eliminar()
{
    // ANA gets a null warehouse, to show deleting does not depend on that column.
    QVERIFY(InsertarUsuario(u"ANA"_s, u"X"_s, QVariant(QMetaType(QMetaType::Int))));
    QVERIFY(InsertarUsuario(u"LUIS"_s));
    // The data passed in is ignored; only the loaded login picks the row to delete.
    QCOMPARE(Guardar(Eliminar, u"ANA"_s, Datos(u"LUIS"_s, {}, 1), {}), Resultado::Hecho);
    QCOMPARE(Textos(u"SELECT LOGIN FROM USUARIOS ORDER BY LOGIN"_s), (QStringList{u"ADMIN"_s, u"LUIS"_s}));
    QCOMPARE(Guardar(Eliminar, u"ANA"_s, {}, {}), Resultado::NoExiste);
    // 0 is none of the three modes, so the save fails without deleting LUIS. The count of two,
    // ADMIN and LUIS, proves it.
    QCOMPARE(Guardar(0, u"LUIS"_s, {}, {}), Resultado::Fallo);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOS"_s), 2);
}

void tst_ReglasUsuario::fallo()
{
    QVERIFY(InsertarUsuario(u"ANA"_s));
    // With the table gone, each mode must report Fallo, fill the error and leave no transaction
    // open.
    QVERIFY(Ejecutar(u"DROP TABLE USUARIOS"_s));
    for (qint16 modo : {Agregar, Modificar, Eliminar}) {
        ErrorBD error;
        QCOMPARE(Guardar(modo, u"ANA"_s, Datos(u"ANA"_s, {}, 1), u"x"_s, &error), Resultado::Fallo);
        QVERIFY2(error.hay(), qPrintable(QString::number(modo)));
        QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    }
}

KANTELO_PRUEBA(tst_ReglasUsuario)
#include "tst_ReglasUsuario.moc"
