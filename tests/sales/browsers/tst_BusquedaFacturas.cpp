/*
 * Tests BusquedaDocumentos::BuscarDocumentos and LeerDocumentos directly, without a window, once
 * per database engine. init prepares the browsers' data and adds branch S2's series B invoices.
 * filtros turns each row's Filtro into Criterios and checks the messages. It then checks that
 * every value is bound, reads the rows and compares series, folio and status. tablas checks the
 * note table, and checks that tables other than the browsers' give no SQL. cleanup empties the
 * database and drops the output folder after every row.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNavegadores.h"
#include "Pruebas.h"

#include "sales/browsers/BusquedaDocumentos.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace BusquedaDocumentos;

namespace {

// The apostrophe travels through every insert and lookup below as a bound value.
const QString Angelo = u"FERRETERIA D'ANGELO"_s;
const QString Sol = u"ABARROTES EL SOL"_s;

// Looks up the ID of the customer with that CONTRIBUYENTE, narrowed to 32 bits.
qint32 Cliente(const QString &nombre)
{
    return qint32(ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre}));
}

// Invoices of series B (branch S2) beside the world's series A: a customer
// whose name has an apostrophe and shares its RFC with another, dates at
// both edges of a day, folio 127 again, a cancellation code padded as a
// fixed-width column holds it.
bool Facturas()
{
    // Only Angelo is inserted here, so Cliente(Sol) depends on that customer already existing in
    // the prepared data.
    if (!Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, TIPOPRECIO) VALUES (?, 'AES020202CD2', 1)"_s,
                  {Angelo}))
        return false;
    // cliente refers to the file-level constants, which outlive the array. cancelada covers 0,
    // NULL and 1; the expected statuses list B3 (NULL) as "Cancelada", like B127 (1).
    const struct {
        int folio;
        const char *fecha;
        const QString &cliente;
        QVariant cancelada;
    } filas[] = {
        {1, "2026-03-10 09:00:00", Angelo, 0},
        {2, "2026-03-11 23:59:59", Sol, 0},
        {3, "2026-03-12 00:00:00", Angelo, QVariant()},
        {127, "2026-03-13 10:00:00", Sol, 1},
    };
    // CLIENTE is bound as the text of the customer ID.
    for (const auto &f : filas)
        if (!Ejecutar(
                u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, FECHA, NOMBRE, CLIENTE, CORREO, CANCELADA, "
                u"SUBTOTAL, TOTAL) VALUES ('S2', 'B', ?, ?, ?, ?, 'b@example.com', ?, 0, 0)"_s,
                {f.folio, QString::fromLatin1(f.fecha), f.cliente, QString::number(Cliente(f.cliente)),
                 f.cancelada}))
            return false;
    // B1's code '211 ' has a trailing space and still lists as "En Proceso De Cancelación". B2's
    // empty UUID lists as "Sin Timbrar", and B3 has no row here.
    return Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, CODIGOCANCELACION) "
                    u"VALUES ('B', 1, 'U-B1', '211 '), ('B', 2, '', NULL)"_s);
}

// Filters as the window hands them on: the customer by name ("" none, "?"
// a name that selects no entry), dates as "dd/MM/yyyy-dd/MM/yyyy".
struct Filtro {
    QString cliente = {};
    QString fechas = {};
    QString serie = {};
    QString folio = u"0"_s;
};

// hayCliente is true for any non-empty name, but idCliente is set only when the name is not "?".
// fechas splits at the first '-', so "10/03/2026-11/03/2026" gives desde 10 March and hasta 11
// March 2026. An empty folio leaves c.folio untouched.
Criterios De(const Filtro &f)
{
    Criterios c;
    c.hayCliente = !f.cliente.isEmpty();
    if (c.hayCliente && f.cliente != u"?"_s)
        c.idCliente = Cliente(f.cliente);
    c.porFecha = !f.fechas.isEmpty();
    if (c.porFecha) {
        c.desde = QDate::fromString(f.fechas.section(u'-', 0, 0), u"dd/MM/yyyy"_s);
        c.hasta = QDate::fromString(f.fechas.section(u'-', 1, 1), u"dd/MM/yyyy"_s);
    }
    c.serie = f.serie;
    if (!f.folio.isEmpty())
        c.folio = Decimal::Leer(f.folio);
    return c;
}

} // namespace

Q_DECLARE_METATYPE(Filtro)

// The browsers' search over the invoice header table: which invoices each
// filter set lists, in what order and status, with every value bound; and
// the note table beside it.
class tst_BusquedaFacturas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void filtros_data();
    void filtros();
    void tablas_data() { AgregarMotores(); }
    void tablas();

private:
    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_BusquedaFacturas)

void tst_BusquedaFacturas::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
}

void tst_BusquedaFacturas::init()
{
    // The engine is the part of the row tag before the first ':'. Rows for "pg" are skipped when
    // no PostgreSQL server is available.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosNavegadores::Preparar(m_base, motor, m_salida));
    QVERIFY(Facturas());
}

void tst_BusquedaFacturas::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
}

void tst_BusquedaFacturas::filtros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Filtro>("filtro");
    QTest::addColumn<QStringList>("documentos");
    QTest::addColumn<QStringList>("mensajes");
    const QStringList seleccione{MensajeSeleccione};
    struct Caso {
        const char *nombre;
        Filtro filtro;
        QStringList documentos;
        QStringList mensajes;
    };
    // Rows are expected in folio order, with A before B when only the folio is given. With a
    // customer set, folio "1" does not narrow the list, and " B " is trimmed. B2, stamped at
    // 23:59:59, still falls inside the date range.
    const QList<Caso> casos = {
        {"serie",
         {{}, {}, u"B"_s},
         {u"B1 En Proceso De Cancelación"_s, u"B2 Sin Timbrar"_s, u"B3 Cancelada"_s, u"B127 Cancelada"_s},
         {}},
        {"cliente con apóstrofo", {Angelo}, {u"B1 En Proceso De Cancelación"_s, u"B3 Cancelada"_s}, {}},
        {"cliente y serie recortada, el folio no cuenta",
         {Sol, {}, u" B "_s, u"1"_s},
         {u"B2 Sin Timbrar"_s, u"B127 Cancelada"_s},
         {}},
        {"fechas, el último día entero",
         {{}, u"10/03/2026-11/03/2026"_s, u"B"_s},
         {u"B1 En Proceso De Cancelación"_s, u"B2 Sin Timbrar"_s},
         {}},
        {"folio de todas las series", {{}, {}, {}, u"127"_s}, {u"A127 Timbrada"_s, u"B127 Cancelada"_s}, {}},
        {"serie con apóstrofo", {{}, {}, u"B' OR '1'='1"_s}, {}, {}},
        {"nombre que no elige cliente", {u"?"_s}, {}, seleccione},
        {"nada por que buscar", {}, {}, {MensajeSinCriterio, MensajeSeleccione}},
        {"folio negativo", {{}, {}, {}, u"-1"_s}, {}, seleccione},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.filtro << c.documentos << c.mensajes;
}

void tst_BusquedaFacturas::filtros()
{
    QFETCH(Filtro, filtro);
    QFETCH(QStringList, documentos);
    QFETCH(QStringList, mensajes);
    const Busqueda busqueda = BuscarDocumentos(u"FACTURAS"_s, De(filtro));
    QCOMPARE(busqueda.mensajes, mensajes);
    // A non-empty message list must come with no SQL, and an empty one with SQL.
    QCOMPARE(busqueda.sql.isEmpty(), !mensajes.isEmpty());
    if (busqueda.sql.isEmpty())
        return;
    // Every value the filters give is bound, none written into the text.
    QCOMPARE(busqueda.sql.count(u'?'), busqueda.valores.size());
    // The trimmed series must never follow a quote in the text, so the "B' OR '1'='1" case cannot
    // have been pasted into a literal; it finds no rows.
    if (!filtro.serie.trimmed().isEmpty())
        QVERIFY2(!busqueda.sql.contains(u"'"_s + filtro.serie.trimmed()), qPrintable(busqueda.sql));
    QList<Renglon> renglones;
    ErrorBD error;
    QVERIFY2(LeerDocumentos(busqueda, renglones, error), qPrintable(error.descripcion()));
    QStringList obtenidos;
    for (const Renglon &r : renglones)
        obtenidos << r[0] + r[1] + u" "_s + r[5];
    QCOMPARE(obtenidos, documentos);
}

// The same filters over the note table list notes; a table outside the
// browsers' list gives no statement at all.
void tst_BusquedaFacturas::tablas()
{
    QList<Renglon> renglones;
    ErrorBD error;
    QVERIFY(LeerDocumentos(BuscarDocumentos(u"NOTASCRED"_s, De({{}, {}, u"NC"_s})), renglones, error));
    QCOMPARE(renglones.size(), 1);
    QCOMPARE(renglones.at(0)[0] + renglones.at(0)[1] + u" "_s + renglones.at(0)[5],
             u"NC1 En Proceso De Cancelación"_s);
    // renglones is reused, so LeerDocumentos must replace its contents for the size to drop from 1
    // to 0.
    QVERIFY(LeerDocumentos(BuscarDocumentos(u"NOTASCRED"_s, De({{}, {}, u"B"_s})), renglones, error));
    QCOMPARE(renglones.size(), 0);
    // The names tried are a plain table, one with a statement appended, and an empty one; each
    // must give empty sql.
    for (const QString &tabla : {u"CLIENTES"_s, u"FACTURAS F; DELETE FROM CLIENTES"_s, QString()})
        QVERIFY2(BuscarDocumentos(tabla, De({{}, {}, u"B"_s})).sql.isEmpty(), qPrintable(tabla));
}

#include "tst_BusquedaFacturas.moc"
