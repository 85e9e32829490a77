/*
 * Tests PasosInicio, the ordered list of start steps, each a name with a callable, and Ejecutar,
 * which runs them. Steps that call outside services go through five static hooks; tests replace
 * them with lambdas that record the order of calls. The lambdas capture locals by reference, so
 * QuitarGanchos clears the hooks in init and cleanup to keep a lambda from outliving its test.
 * init fixes the session user, the taxpayer RFC and the warehouse, and opens a database only for
 * data-driven rows. Results are checked through schema probes, the recorded messages and the
 * toolbar's permission decisions.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"
#include "UsuariosPrueba.h"

#include "FilasLeidas.h"
#include "core/common/ClaveUsuarioBD.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Conexion.h"
#include "core/shell/ModPermisos.h"
#include "core/shell/PasosInicio.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

void QuitarGanchos()
{
    PasosInicio::ActualizarListaPacs = nullptr;
    PasosInicio::ActualizarURLPacs = nullptr;
    PasosInicio::ActualizarUsuariosPacs = nullptr;
    PasosInicio::ValidarCatalogosCFDI40 = nullptr;
    PasosInicio::ValidarDenominacion = nullptr;
}

// Only the steps of these names, in the order the list gives them.
QList<PasosInicio::Paso> Solo(const QStringList &nombres)
{
    QList<PasosInicio::Paso> pasos;
    for (const PasosInicio::Paso &paso : PasosInicio::Lista())
        if (nombres.contains(paso.nombre))
            pasos << paso;
    return pasos;
}

bool CrearUsuariosPacs()
{
    // The five columns the cuentasPac rows insert into. There are no extra definitions.
    return CrearTablaDePrueba({u"USUARIOSPACS"_s,
                               {{u"RFC"_s, u"varchar(50)"_s},
                                {u"PAC"_s, u"varchar(50)"_s},
                                {u"USUARIOPAC"_s, u"varchar(50)"_s},
                                {u"PASSWORDPAC"_s, u"varchar(50)"_s},
                                {u"CONTRATO"_s, u"varchar(8000)"_s}},
                               {}});
}

// The menu entries the user may open, as the toolbar decides them.
QStringList EntradasAbiertas(const QString &login)
{
    // Reads the permissions once and asks Decidir for each entry. The result follows Entradas()
    // order, so it compares directly with the full list of entries.
    const ModPermisos::Permisos permisos = ModPermisos::Leer(login);
    QStringList abiertas;
    for (const ModPermisos::Entrada &entrada : ModPermisos::Entradas())
        if (ModPermisos::Decidir(entrada, permisos, login) == ModPermisos::Decision::Abrir)
            abiertas << entrada.texto;
    return abiertas;
}

} // namespace

class tst_PasosInicio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void baseNuevaQuedaAlDia_data() { AgregarMotores(); }
    void baseNuevaQuedaAlDia();
    void unPasoFallidoNoDetieneLosDemas_data();
    void unPasoFallidoNoDetieneLosDemas();
    // This test has no data function, so init returns before fetching an engine.
    void loQueLanzaUnPasoQuedaEnEl();
    void almacenDelUsuario_data();
    void almacenDelUsuario();
    void cuentasPac_data();
    void cuentasPac();
    void cancelacionAnteriorSeRecrea_data() { AgregarMotores(); }
    void cancelacionAnteriorSeRecrea();
    void usuariosAnterioresConAdministrador_data();
    void usuariosAnterioresConAdministrador();

private:
    BaseDePrueba m_base;
};

void tst_PasosInicio::init()
{
    QuitarGanchos();
    // Session values read by the steps: the warehouse step finds the user's row and the PAC
    // accounts step filters by RFC.
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
    ModEstandar::RFCContribuyente = u"FPA010101AB1"_s;
    ModEstandar::AlmacenUsuario = 0;
    if (!QTest::currentDataTag()) // a test without rows needs no database
        return;
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
}

void tst_PasosInicio::cleanup()
{
    QuitarGanchos();
    m_base.Limpiar();
    OlvidarBaseDePrueba();
    ModEstandar::AlmacenUsuario = 0;
}

void tst_PasosInicio::baseNuevaQuedaAlDia()
{
    // Each hook sees what the steps before it made and, on the first run,
    // not what the ones after it make.
    QStringList orden;
    bool primera = true;
    // On the first run this checks that the tables of later steps do not exist yet. The primera
    // flag turns that check off for the second run.
    PasosInicio::ActualizarListaPacs = [&orden, &primera] {
        orden << u"lista"_s;
        QVERIFY(HayTabla(u"ZORVAT_MULTIPAC"_s));
        QVERIFY(!primera || !HayTabla(u"PPENDIENTES"_s));
    };
    PasosInicio::ActualizarURLPacs = [&orden] { orden << u"url"_s; };
    // Passed to Lista as an argument, not set as a hook. It runs between the url and cuentas
    // hooks.
    const auto pintar = [&orden] {
        orden << u"pintar"_s;
        QVERIFY(HayTabla(u"PPENDIENTES"_s));
        QVERIFY(HayColumna(u"DETREGISTROS"_s, u"IMPUESTOIEPS"_s));
    };
    PasosInicio::ActualizarUsuariosPacs = [&orden, &primera] {
        orden << u"cuentas"_s;
        QVERIFY(!primera || !HayTabla(u"CANCELACION"_s));
    };
    PasosInicio::ValidarCatalogosCFDI40 = [&orden] {
        orden << u"catalogos"_s;
        QVERIFY(HayColumna(u"FACTURAS"_s, u"VersionCFDI"_s));
    };
    PasosInicio::ValidarDenominacion = [&orden] { orden << u"denominacion"_s; };

    MensajesGrabadora mensajes;
    const QList<PasosInicio::Paso> pasos = PasosInicio::Lista(pintar);
    // Counts the steps; a step added to or removed from the list changes this number.
    QCOMPARE(pasos.size(), 24);
    PasosInicio::Ejecutar(pasos);
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(orden, QStringList({u"lista"_s, u"url"_s, u"pintar"_s, u"cuentas"_s, u"catalogos"_s,
                                 u"denominacion"_s}));

    // One object of each schema step.
    for (const char *tabla :
         {"DetaMovtosSerie", "COMERCIOEXTERIOR", "CAT_REGIMENFISCAL", "PAGOS_FAC", "ZORVAT_MULTIPAC",
          "PPENDIENTES", "CANCELACION", "INFORMACIONGLOBAL", "Totales_pagos"})
        QVERIFY2(HayTabla(QLatin1String(tabla)), tabla);
    const QList<QPair<const char *, const char *>> columnas = {
        {"FACTURAS", "SURTIDO"},     {"DETFAC", "CLAVEPRODSERV"},
        {"COTIZACIONES", "USOCFDI"}, {"DATOS_RESPONSE", "ERRORTIMBRADO"},
        {"FACTURAS", "Exportacion"}, {"USUARIOS", "PRECARGA"}};
    for (const auto &[tabla, columna] : columnas)
        QVERIFY2(HayColumna(QLatin1String(tabla), QLatin1String(columna)), columna);

    // A current database costs only its probes.
    BloqueEsquema::ReiniciarCuenta();
    orden.clear();
    primera = false;
    PasosInicio::Ejecutar(PasosInicio::Lista(pintar));
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(orden.size(), 6);
}

void tst_PasosInicio::unPasoFallidoNoDetieneLosDemas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("falla");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "la lista de PACs lanza")) << m << "lanza";
        QTest::newRow(NombreFila(m, "sin tabla SUCURSALES")) << m << "sucursales";
        QTest::newRow(NombreFila(m, "sin conexión")) << m << "conexion";
    }
}

void tst_PasosInicio::unPasoFallidoNoDetieneLosDemas()
{
    QFETCH(QString, falla);
    QStringList hechos;
    // falla is captured by value, so each row's lambda keeps its own case.
    PasosInicio::ActualizarListaPacs = [&hechos, falla] {
        hechos << u"lista"_s;
        if (falla == u"lanza")
            throw std::runtime_error("servicio caído");
    };
    PasosInicio::ActualizarURLPacs = [&hechos] { hechos << u"url"_s; };
    PasosInicio::ActualizarUsuariosPacs = [&hechos] { hechos << u"cuentas"_s; };
    PasosInicio::ValidarCatalogosCFDI40 = [&hechos] { hechos << u"catalogos"_s; };
    PasosInicio::ValidarDenominacion = [&hechos] { hechos << u"denominacion"_s; };
    if (falla == u"sucursales")
        QVERIFY(Ejecutar(u"DROP TABLE SUCURSALES"_s));
    if (falla == u"conexion")
        ModEstandar::ConexionPrincipal().close();

    MensajesGrabadora mensajes;
    PasosInicio::Ejecutar(PasosInicio::Lista());

    // A list that failed leaves its endpoints alone: they belong to it.
    QStringList esperados = {u"lista"_s, u"url"_s, u"cuentas"_s, u"catalogos"_s, u"denominacion"_s};
    // When the list hook throws, the url hook is skipped, but every other step still runs.
    if (falla == u"lanza")
        esperados.removeOne(u"url"_s);
    QCOMPARE(hechos, esperados);
    if (falla == u"conexion") {
        // The schema steps report their own failures.
        QVERIFY(!mensajes.mensajes().isEmpty());
        for (const auto &m : mensajes.mensajes())
            QCOMPARE(m.icono, Mensajes::Icono::Critico);
    } else {
        QVERIFY(HayTabla(u"CANCELACION"_s));
        QVERIFY(HayColumna(u"FACTURAS"_s, u"VersionCFDI"_s));
    }
}

void tst_PasosInicio::loQueLanzaUnPasoQuedaEnEl()
{
    QStringList hechos;
    // Ejecutar must go on past a std exception, an empty callable and a non-standard throw such as
    // an int, so step c still runs.
    PasosInicio::Ejecutar({
        {u"a"_s,
         [&hechos] {
             hechos << u"a"_s;
             throw std::logic_error("a");
         }},
        {u"vacio"_s, {}},
        {u"b"_s,
         [&hechos] {
             hechos << u"b"_s;
             throw 42;
         }},
        {u"c"_s, [&hechos] { hechos << u"c"_s; }},
    });
    QCOMPARE(hechos, QStringList({u"a"_s, u"b"_s, u"c"_s}));
}

void tst_PasosInicio::almacenDelUsuario_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QVariant>("almacen");
    QTest::addColumn<int>("previo");
    QTest::addColumn<int>("esperado");
    // previo is the warehouse before the step runs. NULL, a missing row or a quoted login that
    // matches no row leaves previo in place, while "admin" still finds ADMIN.
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "almacén 3")) << m << "ADMIN" << QVariant(3) << 0 << 3;
        QTest::newRow(NombreFila(m, "login en otro caso")) << m << "admin" << QVariant(4) << 0 << 4;
        QTest::newRow(NombreFila(m, "almacén NULL queda en 0")) << m << "ADMIN" << QVariant() << 0 << 0;
        QTest::newRow(NombreFila(m, "almacén NULL guarda el anterior"))
            << m << "ADMIN" << QVariant() << 5 << 5;
        QTest::newRow(NombreFila(m, "usuario sin fila")) << m << "NADIE" << QVariant(3) << 5 << 5;
        QTest::newRow(NombreFila(m, "login que parece SQL")) << m << "x' OR '1'='1" << QVariant(3) << 5 << 5;
        // A warehouse key past 16 bits stays whole.
        QTest::newRow(NombreFila(m, "almacén 40001")) << m << "ADMIN" << QVariant(40001) << 0 << 40001;
    }
}

void tst_PasosInicio::almacenDelUsuario()
{
    QFETCH(QString, login);
    QFETCH(QVariant, almacen);
    QFETCH(int, previo);
    QFETCH(int, esperado);
    // NULL is bound as a typed Int null.
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET ALMACEN = ? WHERE LOGIN = ?"_s,
                     {almacen.isValid() ? almacen : QVariant(QMetaType(QMetaType::Int)), u"ADMIN"_s}));
    ModEstandar::UsuarioSesion = login;
    ModEstandar::AlmacenUsuario = previo;
    // The warehouse step must be the first in the list; mid(0, 1) runs only that step.
    const QList<PasosInicio::Paso> primero = PasosInicio::Lista().mid(0, 1);
    QCOMPARE(primero.first().nombre, u"CargarAlmacenUsuario"_s);
    PasosInicio::Ejecutar(primero);
    QCOMPARE(int(ModEstandar::AlmacenUsuario), esperado);
}

void tst_PasosInicio::cuentasPac_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("descarga");
    // The download hook runs only when the session RFC has no account row or the query fails. Two
    // rows with NULL credentials still count as present.
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin cuentas")) << m << "vacia" << true;
        QTest::newRow(NombreFila(m, "cuentas de otro RFC")) << m << "otro" << true;
        QTest::newRow(NombreFila(m, "una cuenta del RFC")) << m << "una" << false;
        QTest::newRow(NombreFila(m, "dos cuentas, columnas NULL")) << m << "nulas" << false;
        QTest::newRow(NombreFila(m, "sin tabla: la consulta falla")) << m << "sintabla" << true;
    }
}

void tst_PasosInicio::cuentasPac()
{
    QFETCH(QString, caso);
    QFETCH(bool, descarga);
    if (caso != u"sintabla")
        QVERIFY(CrearUsuariosPacs());
    const QString insertar = u"INSERT INTO USUARIOSPACS (RFC, PAC, USUARIOPAC, PASSWORDPAC, CONTRATO) "
                             "VALUES (?, ?, ?, ?, ?)"_s;
    // A typed string null for the credential columns.
    const QVariant nulo = QVariant(QMetaType(QMetaType::QString));
    if (caso == u"otro")
        QVERIFY(Ejecutar(insertar, {u"OTR010101AB1"_s, u"ATEB"_s, u"u"_s, u"p"_s, u"c"_s}));
    if (caso == u"una")
        QVERIFY(Ejecutar(insertar, {ModEstandar::RFCContribuyente, u"ATEB"_s, u"u"_s, u"p"_s, u"c"_s}));
    if (caso == u"nulas")
        for (const char *pac : {"ATEB", "OTRO"})
            QVERIFY(Ejecutar(insertar,
                             {ModEstandar::RFCContribuyente, QString::fromLatin1(pac), nulo, nulo, nulo}));

    int descargas = 0;
    PasosInicio::ActualizarUsuariosPacs = [&descargas] { ++descargas; };
    MensajesGrabadora mensajes;
    // Only the accounts check runs, so the counter sees only that step's calls to the hook.
    PasosInicio::Ejecutar(Solo({u"RevisarCuentasPac"_s}));
    QCOMPARE(descargas, descarga ? 1 : 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_PasosInicio::cancelacionAnteriorSeRecrea()
{
    // PPENDIENTES as an older release made it, with a request on it.
    QVERIFY(CrearTablaDePrueba({u"PPENDIENTES"_s,
                                {{u"UUID"_s, u"varchar(100)"_s},
                                 {u"RSOCIAL"_s, u"varchar(200)"_s},
                                 {u"STATUS"_s, u"varchar(100)"_s}},
                                {}}));
    QVERIFY(Ejecutar(u"INSERT INTO PPENDIENTES (UUID, RSOCIAL, STATUS) VALUES (?, ?, ?)"_s,
                     {u"6F1C2A6E-0000-4000-8000-000000000001"_s, u"CLIENTE"_s, u"PENDIENTE"_s}));

    MensajesGrabadora mensajes;
    PasosInicio::Ejecutar(Solo({u"CrearTablasCancelacion"_s, u"ActualizarTablasCancelacion"_s}));
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(ColumnasDe(u"PPENDIENTES"_s),
             Esperadas(u"UUID varchar(100); RESPUESTA varchar(15); STATUS varchar(100); FECHA datetime"_s));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PPENDIENTES"_s), 0);
    QVERIFY(HayTabla(u"ARECHAZO"_s));
    QVERIFY(HayTabla(u"CRELACIONADO"_s));
}

void tst_PasosInicio::usuariosAnterioresConAdministrador_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("claveAnterior"); // the older table's own ADMIN; empty: none
    QTest::addColumn<QString>("clave");         // what ADMIN signs in with afterwards
    QTest::addColumn<QString>("nombre");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Without an old ADMIN row, the steps seed one that signs in with "qutro" and is named
        // ADMINISTRADOR. An existing ADMIN keeps his name, and his stored "propia" is accepted as
        // "PROPIA".
        QTest::newRow(NombreFila(m, "sin administrador"))
            << m << QString() << u"qutro"_s << u"ADMINISTRADOR"_s;
        QTest::newRow(NombreFila(m, "con su administrador"))
            << m << u"propia"_s << u"PROPIA"_s << u"EL JEFE"_s;
    }
}

void tst_PasosInicio::usuariosAnterioresConAdministrador()
{
    QFETCH(QString, claveAnterior);
    QFETCH(QString, clave);
    QFETCH(QString, nombre);
    // USUARIOS as a release before PCONCEPTOS and the permissions after it left it.
    QVERIFY(Ejecutar(u"DROP TABLE USUARIOS"_s));
    QVERIFY(CrearTablaDePrueba({u"USUARIOS"_s,
                                {{u"LOGIN"_s, u"varchar(20)"_s},
                                 {u"PASSWORD"_s, u"varchar(20)"_s},
                                 {u"NOMBRE"_s, u"varchar(50)"_s},
                                 {u"PEMPRESA"_s, u"int"_s}},
                                {}}));
    const QString alta = u"INSERT INTO USUARIOS (LOGIN, PASSWORD, NOMBRE, PEMPRESA) VALUES (?, ?, ?, ?)"_s;
    QVERIFY(Ejecutar(alta, {u"CAJERA"_s, u"secreta"_s, u"ANA"_s, 1}));
    if (!claveAnterior.isEmpty())
        QVERIFY(Ejecutar(alta, {u"ADMIN"_s, claveAnterior, nombre, QVariant(QMetaType(QMetaType::Int))}));

    MensajesGrabadora mensajes;
    PasosInicio::Ejecutar(PasosInicio::Lista());
    QCOMPARE(mensajes.textos(), QStringList());

    // The administrator opens every entry, the users' window included, and
    // the company settings; the all-functions flag stays his seed's 0.
    QStringList todas;
    for (const ModPermisos::Entrada &entrada : ModPermisos::Entradas())
        todas << entrada.texto;
    // ADMIN opens every entry, compared in Entradas() order.
    QCOMPARE(EntradasAbiertas(u"ADMIN"_s), todas);
    const ModPermisos::Permisos admin = ModPermisos::Leer(u"ADMIN"_s);
    QCOMPARE(admin.Valor(u"PEMPRESA"_s), 1);
    QCOMPARE(admin.Valor(u"PTODOS"_s), 0);
    // The seeded or upgraded ADMIN row ends activated, with warehouse 1.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOS WHERE LOGIN = 'ADMIN' AND ACTIVADO = 1 AND ALMACEN = 1"_s),
             1);
    QVERIFY(ClaveUsuario::ComprobarYRenovar(u"ADMIN"_s, clave));

    // The cashier keeps her row and gains nothing she was not given.
    QCOMPARE(Textos(u"SELECT NOMBRE FROM USUARIOS ORDER BY LOGIN"_s), (QStringList{nombre, u"ANA"_s}));
    // The cashier only has PEMPRESA, so among the menu entries she opens only "Acerca de".
    QCOMPARE(EntradasAbiertas(u"CAJERA"_s), QStringList{u"Acerca de"_s});
    QCOMPARE(ModPermisos::Leer(u"CAJERA"_s).Valor(u"PEMPRESA"_s), 1);
    QVERIFY(ClaveUsuario::ComprobarYRenovar(u"CAJERA"_s, u"secreta"_s));

    // A second start changes nothing.
    const QString antes = FilasLeidas::Renglones(u"SELECT * FROM USUARIOS ORDER BY LOGIN"_s);
    PasosInicio::Ejecutar(PasosInicio::Lista());
    QCOMPARE(FilasLeidas::Renglones(u"SELECT * FROM USUARIOS ORDER BY LOGIN"_s), antes);
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_PasosInicio)
#include "tst_PasosInicio.moc"
