#include "BaseDePrueba.h"
#include "BitacoraEscrituras.h"
#include "FallaPrueba.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/ModInventario.h"
#include "core/db/ObservadorSentencias.h"
#include "core/db/PasosEsquema.h"
#include "core/db/Transaccion.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModInventario;

namespace {

// Every change that takes a lock leaves a line, in the order it was made:
// "ARTICULO code" for an article row, "ALTA warehouse code" for a stock row
// made, "EXISTENCIA warehouse code" for a stock row changed; the cost steps
// of the tests write their own lines between them.
bool Vigilar()
{
    return BitacoraEscrituras::Vigilar(QList<BitacoraEscrituras::Vigilada>{
                                           {u"ARTICULOS"_s, u"UPDATE"_s, u"'ARTICULO ' || NEW.ARTICULO"_s}} +
                                       BitacoraEscrituras::Existencias());
}

// Warehouses 1 and 2; merchandise A1 (10 in 1, 7 in 2), Z1 (5 in 1),
// O'BRIEN (3 in 1) and N1 (no stock row anywhere); the service S1 (none);
// the seeded concepts.
bool Mundo()
{
    return Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           InsertarFilas(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s,
                         {{u"S1"_s, u"1"_s, u"MATRIZ"_s}, {u"S1"_s, u"2"_s, u"BODEGA"_s}}) &&
           InsertarFilas(u"ARTICULOS"_s, u"ARTICULO, DESCRIPCION, TIPOARTICULO, COSTOPROMEDIO"_s,
                         {{u"A1"_s, u"MONITOR"_s, u"M"_s, 10},
                          {u"Z1"_s, u"ZAPATO"_s, u"M"_s, 20},
                          {u"O'BRIEN"_s, u"LLAVE O'BRIEN"_s, u"m"_s, 5},
                          {u"N1"_s, u"NUEVO"_s, u"M"_s, 1},
                          {u"S1"_s, u"INSTALACION"_s, u"S"_s, 0}}) &&
           InsertarFilas(u"EXISTENCIAS"_s, u"ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO"_s,
                         {{u"1"_s, u"A1"_s, 0, 10, 0},
                          {u"2"_s, u"A1"_s, 0, 7, 0},
                          {u"1"_s, u"Z1"_s, 0, 5, 0},
                          {u"1"_s, u"O'BRIEN"_s, 0, 3, 0}}) &&
           Vigilar();
}

QStringList Anotado()
{
    return BitacoraEscrituras::Lineas();
}

// The stock rows of the warehouse, "CODE stock" by code.
QStringList Existencias(const QString &almacen = u"1"_s)
{
    Consulta q(u"SELECT ARTICULO, EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = ? ORDER BY ARTICULO"_s);
    q.NumerosExactos() << almacen;
    if (!q.Ejecutar())
        return {q.Error().descripcion()};
    QStringList filas;
    while (q.Siguiente())
        filas << q.Valor(0).toString() + u" "_s + ModEstandar::LeerImporte(q.Valor(1), 5).Normalizado().Texto();
    return filas;
}

// Stock as the fixture leaves warehouse 1, with 'cambios' ("CODE stock")
// in place of a row or added.
QStringList Con(const QStringList &cambios)
{
    QMap<QString, QString> filas = {{u"A1"_s, u"10"_s}, {u"O'BRIEN"_s, u"3"_s}, {u"Z1"_s, u"5"_s}};
    for (const QString &c : cambios)
        filas.insert(c.section(u' ', 0, 0), c.section(u' ', 1));
    QStringList lista;
    for (auto it = filas.cbegin(); it != filas.cend(); ++it)
        lista << it.key() + u" "_s + it.value();
    return lista;
}

// "code|quantity|cost" a line.
QList<LineaExistencia> Lineas(const QStringList &textos)
{
    QList<LineaExistencia> lineas;
    for (const QString &t : textos)
        lineas.append({t.section(u'|', 0, 0), Decimal::Leer(t.section(u'|', 1, 1)), Decimal::Leer(t.section(u'|', 2, 2))});
    return lineas;
}

bool Fallar(ErrorBD *error)
{
    Anotar(error, ErrorBD::Rechazo(u"no se anotó el paso de costo"_s));
    return false;
}

// A cost step that writes down what it was given and the stock of
// warehouse 1 it finds: "COSTO code quantity cost stock".
bool AnotarCosto(const QString &articulo, const Decimal &cantidad, const Decimal &costo, ErrorBD *error)
{
    Consulta existencia(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = ?"_s);
    existencia.NumerosExactos() << articulo;
    if (!existencia.Ejecutar())
        return existencia.Fallo(error);
    const QString leida = existencia.Siguiente()
                              ? ModEstandar::LeerImporte(existencia.Valor(0), 5).Normalizado().Texto()
                              : u"-"_s;
    return BitacoraEscrituras::Anotar(u"COSTO "_s + articulo + u" "_s + cantidad.Normalizado().Texto() + u" "_s +
                                      costo.Normalizado().Texto() + u" "_s + leida) ||
           Fallar(error);
}

bool FallarCosto(const QString &, const Decimal &, const Decimal &, ErrorBD *error)
{
    Anotar(error, ErrorBD::Rechazo(u"costo de prueba"_s));
    return false;
}

} // namespace

class tst_ModInventario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void mover_data();
    void mover();
    void crearFaltantes_data() { AgregarMotores(); }
    void crearFaltantes();
    void regresarExistencias_data() { AgregarMotores(); }
    void regresarExistencias();
    void indices_data();
    void indices();
    void regresoContraVenta_data() { AgregarMotores(); }
    void regresoContraVenta();
    void dosRegresosSinRenglon_data() { AgregarMotores(); }
    void dosRegresosSinRenglon();
    void costoContraEditor_data() { AgregarMotores(); }
    void costoContraEditor();

private:
    // 'paso' inside a save of this workstation while the other one holds
    // what 'trabajo' took and, once this one waits, does 'despues'. Empty,
    // or what went wrong.
    QString ContraOtraEstacion(const QList<OtraEstacion::Sentencia> &trabajo,
                               const QList<OtraEstacion::Sentencia> &despues,
                               const std::function<bool(ErrorBD &)> &paso);

    BaseDePrueba m_base;
};

void tst_ModInventario::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"inventario"_s, Mundo));
    ModEstandar::UsuarioSesion = u"CAJERA"_s;
}

void tst_ModInventario::mover_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<bool>("entrada");
    QTest::addColumn<bool>("crear");
    QTest::addColumn<int>("revisar"); // Revision
    QTest::addColumn<QString>("costo"); // "anotar", "fallar" or none
    QTest::addColumn<bool>("enGuardado");
    QTest::addColumn<QString>("falla"); // "TABLE EVENT" that a trigger refuses
    QTest::addColumn<QStringList>("faltan");
    QTest::addColumn<QString>("error"); // part of the error's text
    QTest::addColumn<QStringList>("anotado");
    QTest::addColumn<QStringList>("existencias");
    const int no = int(Revision::Ninguna), todas = int(Revision::Todas), mercancia = int(Revision::Mercancia);
    const QStringList nada;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "a1 y A1 son un renglon"))
            << m << QStringList{u"a1|2"_s, u" A1 |3"_s} << false << false << no << QString() << true << QString()
            << nada << QString() << QStringList{u"EXISTENCIA 1 A1"_s, u"EXISTENCIA 1 A1"_s} << Con({u"A1 5"_s});
        QTest::newRow(NombreFila(m, "un renglon faltante se crea una vez"))
            << m << QStringList{u"N1|1"_s, u"n1|2"_s} << true << true << no << QString() << true << QString()
            << nada << QString() << QStringList{u"ALTA 1 N1"_s, u"EXISTENCIA 1 N1"_s, u"EXISTENCIA 1 N1"_s}
            << Con({u"N1 3"_s});
        QTest::newRow(NombreFila(m, "sin crear, un renglon faltante no se mueve"))
            << m << QStringList{u"N1|1"_s, u"Z1|1.25"_s} << false << false << no << QString() << true << QString()
            << nada << QString() << QStringList{u"EXISTENCIA 1 Z1"_s} << Con({u"Z1 3.75"_s});
        QTest::newRow(NombreFila(m, "salida corta sobre un renglon faltante"))
            << m << QStringList{u"N1|1"_s} << false << true << todas << QString() << true << QString()
            << QStringList{u"N1"_s} << QString() << nada << Con({});
        QTest::newRow(NombreFila(m, "varios cortos en el orden de las lineas"))
            << m << QStringList{u"Z1|6"_s, u"A1|1"_s, u"O'BRIEN|4"_s, u"a1|10"_s} << false << false << todas
            << QString() << true << QString() << QStringList{u"Z1"_s, u"A1"_s, u"O'BRIEN"_s} << QString() << nada
            << Con({});
        QTest::newRow(NombreFila(m, "dos lineas que caben cada una no caben juntas"))
            << m << QStringList{u"A1|6"_s, u"A1|5"_s, u"Z1|1"_s} << false << false << todas << QString() << true
            << QString() << QStringList{u"A1"_s} << QString() << nada << Con({});
        QTest::newRow(NombreFila(m, "toda la existencia, exacta"))
            << m << QStringList{u"A1|9.99999"_s, u"a1|0.00001"_s} << false << false << todas << QString() << true
            << QString() << nada << QString() << QStringList{u"EXISTENCIA 1 A1"_s, u"EXISTENCIA 1 A1"_s}
            << Con({u"A1 0"_s});
        QTest::newRow(NombreFila(m, "a1 se revisa con el renglon de A1"))
            << m << QStringList{u"a1|4"_s, u" A1|6"_s} << false << false << mercancia << QString() << true
            << QString() << nada << QString() << QStringList{u"EXISTENCIA 1 A1"_s, u"EXISTENCIA 1 A1"_s}
            << Con({u"A1 0"_s});
        QTest::newRow(NombreFila(m, "un servicio no se revisa como mercancia"))
            << m << QStringList{u"S1|2"_s, u"O'BRIEN|3"_s} << false << false << mercancia << QString() << true
            << QString() << nada << QString() << QStringList{u"EXISTENCIA 1 O'BRIEN"_s} << Con({u"O'BRIEN 0"_s});
        QTest::newRow(NombreFila(m, "revisando todas, el servicio sin renglon falta"))
            << m << QStringList{u"S1|2"_s} << false << false << todas << QString() << true << QString()
            << QStringList{u"S1"_s} << QString() << nada << Con({});
        QTest::newRow(NombreFila(m, "una entrada no se revisa"))
            << m << QStringList{u"Z1|50"_s} << true << false << todas << QString() << true << QString() << nada
            << QString() << QStringList{u"EXISTENCIA 1 Z1"_s} << Con({u"Z1 55"_s});
        QTest::newRow(NombreFila(m, "paso de costo por linea, en orden de articulo"))
            << m << QStringList{u"Z1|1|2"_s, u"A1|2|3"_s, u"a1|1|4"_s} << true << false << no << u"anotar"_s
            << true << QString() << nada << QString()
            << QStringList{u"ARTICULO A1"_s,      u"ARTICULO Z1"_s, u"COSTO A1 2 3 10"_s, u"EXISTENCIA 1 A1"_s,
                           u"COSTO a1 1 4 12"_s, u"EXISTENCIA 1 A1"_s, u"COSTO Z1 1 2 5"_s, u"EXISTENCIA 1 Z1"_s}
            << Con({u"A1 13"_s, u"Z1 6"_s});
        QTest::newRow(NombreFila(m, "paso de costo de una salida, con signo"))
            << m << QStringList{u"A1|2.5|10"_s} << false << false << todas << u"anotar"_s << true << QString()
            << nada << QString() << QStringList{u"ARTICULO A1"_s, u"COSTO A1 -2.5 10 10"_s, u"EXISTENCIA 1 A1"_s}
            << Con({u"A1 7.5"_s});
        QTest::newRow(NombreFila(m, "fuera de una operacion"))
            << m << QStringList{u"N1|1"_s, u"A1|1"_s} << false << true << todas << u"anotar"_s << false << QString()
            << nada << u"Las existencias se mueven sólo dentro de la operación que las guarda"_s << nada << Con({});
        QTest::newRow(NombreFila(m, "un disparador rechaza el cambio"))
            << m << QStringList{u"N1|1"_s, u"A1|1"_s} << false << true << no << QString() << true
            << u"EXISTENCIAS UPDATE"_s << nada << u"falla de prueba"_s << nada << Con({});
        QTest::newRow(NombreFila(m, "el paso de costo falla"))
            << m << QStringList{u"N1|1"_s, u"A1|1"_s} << true << true << no << u"fallar"_s << true << QString()
            << nada << u"costo de prueba"_s << nada << Con({});
    }
}

// One movement: the stock rows it leaves, what it did in which order, and
// its answer. A save whose movement did not end well is given up, and takes
// everything with it.
void tst_ModInventario::mover()
{
    QFETCH(QStringList, lineas);
    QFETCH(bool, entrada);
    QFETCH(bool, crear);
    QFETCH(int, revisar);
    QFETCH(QString, costo);
    QFETCH(bool, enGuardado);
    QFETCH(QString, falla);
    QFETCH(QStringList, faltan);
    QFETCH(QString, error);
    QFETCH(QStringList, anotado);
    QFETCH(QStringList, existencias);
    if (!falla.isEmpty())
        QVERIFY(FallarEnTabla(falla.section(u' ', 0, 0), falla.section(u' ', 1, 1)));

    OpcionesExistencias opciones;
    opciones.crearFaltantes = crear;
    opciones.revisar = Revision(revisar);
    if (costo == u"anotar"_s)
        opciones.pasoCosto = AnotarCosto;
    else if (costo == u"fallar"_s)
        opciones.pasoCosto = FallarCosto;
    const Sentido sentido = entrada ? Sentido::Entrada : Sentido::Salida;
    ResultadoExistencias r;
    int enviadas = 0;
    bool confirmado = false;
    if (enGuardado) {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        r = MoverExistencias(u"1"_s, Lineas(lineas), sentido, opciones);
        if (r.Hecho())
            confirmado = guardado.Confirmar();
    } else {
        ObservadorSentencias::Observador = [&enviadas](const QString &) { ++enviadas; };
        r = MoverExistencias(u"1"_s, Lineas(lineas), sentido, opciones);
        ObservadorSentencias::Observador = nullptr;
    }
    QCOMPARE(r.faltan, faltan);
    QVERIFY2(error.isEmpty() ? !r.error.hay() : r.error.descripcion().contains(error),
             qPrintable(r.error.descripcion()));
    QCOMPARE(confirmado, enGuardado && faltan.isEmpty() && error.isEmpty());
    QCOMPARE(enviadas, 0);
    QCOMPARE(Anotado(), anotado);
    QCOMPARE(Existencias(), existencias);
    QCOMPARE(Existencias(u"2"_s), QStringList{u"A1 7"_s});
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

// The missing-row step alone: each article once, trimmed and ignoring
// case, made at zero; the rows there are left alone; outside a save
// nothing is sent.
void tst_ModInventario::crearFaltantes()
{
    const QStringList articulos = {u" N1 "_s, u"n1"_s, u"A1"_s, QString(), u"S1"_s, u"O'BRIEN"_s};
    int enviadas = 0;
    ObservadorSentencias::Observador = [&enviadas](const QString &) { ++enviadas; };
    ErrorBD error;
    QVERIFY(!CrearExistenciasFaltantes(u"2"_s, articulos, &error));
    ObservadorSentencias::Observador = nullptr;
    QCOMPARE(error.descripcion(), u"Las existencias se mueven sólo dentro de la operación que las guarda"_s);
    QCOMPARE(enviadas, 0);
    {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        QVERIFY2(CrearExistenciasFaltantes(u"2"_s, articulos, &error), qPrintable(error.descripcion()));
        QVERIFY2(CrearExistenciasFaltantes(u"2"_s, articulos, &error), qPrintable(error.descripcion()));
        QVERIFY(guardado.Confirmar());
    }
    QCOMPARE(Anotado(), (QStringList{u"ALTA 2 N1"_s, u"ALTA 2 O'BRIEN"_s, u"ALTA 2 S1"_s}));
    QCOMPARE(Textos(u"SELECT ARTICULO || ' ' || CAST(INICIAL AS VARCHAR(5)) || '/' || "
                    u"CAST(CAST(EXISTENCIA AS INTEGER) AS VARCHAR(5)) || '/' || CAST(APARTADO AS VARCHAR(5)) "
                    u"FROM EXISTENCIAS WHERE ALMACEN = '2' ORDER BY ARTICULO"_s),
             (QStringList{u"A1 0/7/0"_s, u"N1 0/0/0"_s, u"O'BRIEN 0/0/0"_s, u"S1 0/0/0"_s}));
}

// An invoice's return with two lines of one article that warehouse 1 has
// no row of: one row, made once, holding both lines; services move no
// stock; the movement keeps every line.
void tst_ModInventario::regresarExistencias()
{
    QVERIFY(Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, INGRESOPOR, CANCELADA) "
                     u"VALUES ('S1', 'A', 30, 'VENTA', 0)"_s));
    QVERIFY(InsertarFilas(u"DETFAC"_s, u"SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD"_s,
                          {{u"A"_s, 30, 1, u"N1"_s, 2},
                           {u"A"_s, 30, 2, u"S1"_s, 1},
                           {u"A"_s, 30, 3, u"n1"_s, 0.5},
                           {u"A"_s, 30, 4, u"A1"_s, 1}}));
    ErrorBD error;
    QVERIFY2(Zorvat::RegresarExistenciasFactura(1, u"FAC+"_s, u"A"_s, 30, &error), qPrintable(error.descripcion()));
    QCOMPARE(Anotado(), (QStringList{u"ALTA 1 N1"_s, u"EXISTENCIA 1 A1"_s, u"EXISTENCIA 1 N1"_s,
                                     u"EXISTENCIA 1 N1"_s}));
    QCOMPARE(Existencias(), Con({u"A1 11"_s, u"N1 2.5"_s}));
    QCOMPARE(Textos(u"SELECT ARTICULO FROM DETAMOVTOS WHERE CONCEPTO = 'FAC+' AND MOVIMIENTO = 30 ORDER BY PARTIDA"_s),
             (QStringList{u"N1"_s, u"S1"_s, u"n1"_s, u"A1"_s}));
}

void tst_ModInventario::indices_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<QString>("indice");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "un articulo por su codigo"))
            << m << u"SELECT TIPOARTICULO FROM ARTICULOS WHERE ARTICULO = ?"_s << QVariantList{u"A1"_s}
            << (m == u"sqlite"_s ? u"IX_ARTICULOS_ARTICULO"_s : u"IX_ARTICULOS_CODIGO"_s);
        QTest::newRow(NombreFila(m, "la existencia de un articulo en todos los almacenes"))
            << m << u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = ?"_s << QVariantList{u"A1"_s}
            << u"IX_EXISTENCIAS_ARTICULO"_s;
        QTest::newRow(NombreFila(m, "los movimientos por fecha, almacen y concepto"))
            << m << u"SELECT MOVIMIENTO FROM MOVTOS WHERE FECHA >= ? AND FECHA < ? AND ALMACEN = ? AND CONCEPTO = ?"_s
            << QVariantList{u"2026-01-01"_s, u"2026-02-01"_s, u"1"_s, u"VTA-"_s}
            << u"IX_MOVTOS_FECHA_ALMACEN_CONCEPTO_MOVIMIENTO"_s;
        QTest::newRow(NombreFila(m, "las lineas de un movimiento"))
            << m << u"SELECT ARTICULO, CANTIDAD FROM DETAMOVTOS WHERE ALMACEN = ? AND CONCEPTO = ? AND MOVIMIENTO = ?"_s
            << QVariantList{u"1"_s, u"VTA-"_s, 7} << u"IX_DETAMOVTOS_ALMACEN_CONCEPTO_MOVIMIENTO"_s;
    }
}

// An article by its code, the stock of an article over every warehouse
// (the average cost's sum), the movements by date, warehouse and concept,
// and a movement's lines are read through an index, which a second start
// finds in place.
void tst_ModInventario::indices()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, valores);
    QFETCH(QString, indice);
    ModEstandar::CrearIndicesArticulos();
    ModEstandar::CrearIndicesArticulos();
    const QString plan = PlanConsulta(sql, valores);
    QVERIFY2(plan.contains(indice, Qt::CaseInsensitive), qPrintable(sql + u"\n"_s + plan));
}

QString tst_ModInventario::ContraOtraEstacion(const QList<OtraEstacion::Sentencia> &trabajo,
                                              const QList<OtraEstacion::Sentencia> &despues,
                                              const std::function<bool(ErrorBD &)> &paso)
{
    QString falla;
    OtraEstacion otra(m_base, OtraEstacion::Sentencias(trabajo, &falla), OtraEstacion::Sentencias(despues, &falla));
    if (!otra.EsperarTrabajo())
        return u"la otra estación no hizo su trabajo: "_s + otra.Falla() + falla;
    otra.Pedir();
    ErrorBD error;
    bool guardado = false;
    {
        Transaccion t;
        guardado = t.Valida() && paso(error) && t.Confirmar();
        if (!guardado && !error.hay())
            error = t.Error();
    }
    if (!otra.Terminar())
        return otra.Falla() + u" "_s + falla;
    if (!guardado)
        return u"no se guardó: "_s + error.descripcion();
    if (m_base.motor == u"pg"_s && !otra.SeVioEsperar())
        return u"no esperó a la otra estación"_s;
    return {};
}

// A sale of Z1 and A1 at another workstation holds A1's row, the first it
// takes, and goes on to Z1's once this one waits; here an invoice of Z1
// then A1 is cancelled. Its return takes the rows in the same order, so it
// waits for the sale, and each row ends at its start plus both.
void tst_ModInventario::regresoContraVenta()
{
    QVERIFY(Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, INGRESOPOR, CANCELADA) "
                     u"VALUES ('S1', 'A', 31, 'VENTA', 0)"_s));
    QVERIFY(InsertarFilas(u"DETFAC"_s, u"SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD"_s,
                          {{u"A"_s, 31, 1, u"Z1"_s, 2}, {u"A"_s, 31, 2, u"A1"_s, 3}}));
    const QString falla = ContraOtraEstacion(
        {{u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 1 WHERE ALMACEN = '1' AND ARTICULO = 'A1'"_s}},
        {{u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 1 WHERE ALMACEN = '1' AND ARTICULO = 'Z1'"_s}},
        [](ErrorBD &error) { return Zorvat::RegresarExistenciasFactura(1, u"FAC+"_s, u"A"_s, 31, &error); });
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QCOMPARE(Existencias(), Con({u"A1 12"_s, u"Z1 6"_s}));
}

// Another workstation's return of N1, which warehouse 1 has no row of, has
// made the row and not committed yet; this one's return, which does not see
// it, waits for it at the table's lock, reads again and finds the row: one
// row, holding both returns.
void tst_ModInventario::dosRegresosSinRenglon()
{
    QVERIFY(Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, INGRESOPOR, CANCELADA) "
                     u"VALUES ('S1', 'A', 32, 'VENTA', 0)"_s));
    QVERIFY(Ejecutar(u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD) VALUES ('A', 32, 1, 'N1', 3)"_s));
    const QString falla = ContraOtraEstacion(
        {{u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO) VALUES ('1', 'N1', 0, 2, 0)"_s}},
        {}, [](ErrorBD &error) { return Zorvat::RegresarExistenciasFactura(1, u"FAC+"_s, u"A"_s, 32, &error); });
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QCOMPARE(Existencias(), Con({u"N1 5"_s}));
}

// The article editor's save at another workstation locks the article
// table, then, once this one waits, changes the article; here a movement
// with a cost step that writes the article's cost. Neither fails.
void tst_ModInventario::costoContraEditor()
{
    const PasoCosto escribirCosto = [](const QString &articulo, const Decimal &, const Decimal &costo, ErrorBD *error) {
        Consulta q(u"UPDATE ARTICULOS SET COSTOULTIMO = ? WHERE ARTICULO = ?"_s);
        q << ModEstandar::ValorSql(costo) << articulo;
        return (q.Ejecutar() || q.Fallo(error)) && AnotarCosto(articulo, Decimal(), costo, error);
    };
    const QString falla = ContraOtraEstacion(
        {{Dialecto::De(ModEstandar::ConexionPrincipal()).SentenciaBloquearTabla(u"ARTICULOS"_s)}},
        {{u"UPDATE ARTICULOS SET DESCRIPCION = 'MONITOR 27' WHERE ARTICULO = 'A1'"_s}},
        [&escribirCosto](ErrorBD &error) {
            OpcionesExistencias opciones;
            opciones.pasoCosto = escribirCosto;
            const ResultadoExistencias r =
                MoverExistencias(u"1"_s, Lineas({u"A1|2|12.5"_s}), Sentido::Entrada, opciones);
            error = r.error;
            return r.Hecho();
        });
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QCOMPARE(Existencias(), Con({u"A1 12"_s}));
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM ARTICULOS WHERE ARTICULO = 'A1'"_s), QStringList{u"MONITOR 27"_s});
    QCOMPARE(ModEstandar::LeerImporte(Valor(u"SELECT COSTOULTIMO FROM ARTICULOS WHERE ARTICULO = 'A1'"_s), 4),
             Decimal::Leer(u"12.5"_s));
}

KANTELO_PRUEBA(tst_ModInventario)
#include "tst_ModInventario.moc"
