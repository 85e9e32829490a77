/*
 * Checks the receipt search over two database engines: which receipts each filter set lists and in
 * what order, what each grid row holds, the list of payment series, and which table a typed series
 * selects. Every data row carries an engine. init fetches it, skips PostgreSQL rows when no server
 * is available, and loads the receipts through DatosRecibos::Preparar together with a temporary
 * output folder, which cleanup clears again. A Filtro is turned into Criterios by De.
 * BuscarDocumentos turns those into either an SQL statement or messages for the user, and
 * LeerDocumentos runs the statement into rows.
 */
#include "BaseDePrueba.h"
#include "DatosRecibos.h"
#include "Pruebas.h"

#include "sales/receipts/BusquedaRecibos.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace BusquedaRecibos;

namespace {

// What a filter set names, the customer by name ("" none, "?" a name that
// selects no entry), dates as "dd/MM/yyyy-dd/MM/yyyy" ("" unused).
struct Filtro {
    QString cliente = {};
    QString fechas = {};
    QString serie = {};
    // Starts at "0", the value the folio box opens with; an empty folio leaves the Criterios folio
    // as the type itself sets it.
    QString folio = u"0"_s;
};

// Any non-empty name sets hayCliente, "?" included, but only a real name is looked up. "?"
// therefore asks for a customer without naming one, and the search answers that with
// MensajeSeleccione.
Criterios De(const Filtro &f)
{
    Criterios c;
    c.hayCliente = !f.cliente.isEmpty();
    if (c.hayCliente && f.cliente != u"?"_s)
        c.idCliente = DatosRecibos::Cliente(f.cliente);
    c.porFecha = !f.fechas.isEmpty();
    if (c.porFecha) {
        // The range is split at its hyphens: "11/03/2026-12/03/2026" gives desde 11 March and
        // hasta 12 March, and one day is written twice when a single day is searched.
        c.desde = QDate::fromString(f.fechas.section(u'-', 0, 0), u"dd/MM/yyyy"_s);
        c.hasta = QDate::fromString(f.fechas.section(u'-', 1, 1), u"dd/MM/yyyy"_s);
    }
    c.serie = f.serie;
    // Read as written, so "-1" reaches the search, which refuses it with MensajeSeleccione instead
    // of listing rows.
    if (!f.folio.isEmpty())
        c.folio = Decimal::Leer(f.folio);
    return c;
}

} // namespace

// Lets Filtro serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Filtro)

// The browser's search over receipts of two branches in every status: which
// documents each filter set lists, in what order, with what status, and
// what the user is told when the filters select nothing.
class tst_BusquedaRecibos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void filtros_data();
    void filtros();
    void renglones_data() { AgregarMotores(); }
    void renglones();
    void series_data() { AgregarMotores(); }
    void series();
    void tablaDeSerie_data();
    void tablaDeSerie();

private:
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_BusquedaRecibos)

void tst_BusquedaRecibos::init()
{
    // Because init fetches "motor", every test's data function must add that column, either
    // through AgregarMotores or itself.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Fills m_salida; tablaDeSerie dereferences it later, so it must succeed before any test body
    // runs.
    QVERIFY(DatosRecibos::Preparar(m_base, motor, m_salida));
}

void tst_BusquedaRecibos::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
}

void tst_BusquedaRecibos::filtros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Filtro>("filtro");
    QTest::addColumn<QStringList>("documentos");
    QTest::addColumn<QStringList>("mensajes");
    using namespace DatosRecibos;
    const QStringList ninguno;
    const QStringList seleccione{MensajeSeleccione};
    struct Caso {
        const char *nombre;
        Filtro filtro;
        QStringList documentos;
        QStringList mensajes;
    };
    // Each case runs once per engine. The expected lists follow the order the search returns, by
    // date and time, as renglones shows: for Juan, P1 on the 10th, P2 on the 11th, Q2 at midnight
    // on the 12th and P4 on the 14th.
    const QList<Caso> casos = {
        {"cliente", {Juan}, {u"P1"_s, u"P2"_s, u"Q2"_s, u"P4"_s}, {}},
        {"cliente y serie recortada", {Juan, {}, u" P "_s}, {u"P1"_s, u"P2"_s, u"P4"_s}, {}},
        {"cliente por fechas, el último día entero",
         {Juan, u"11/03/2026-12/03/2026"_s},
         {u"P2"_s, u"Q2"_s},
         {}},
        {"cliente, fechas y serie", {Juan, u"12/03/2026-12/03/2026"_s, u"Q"_s}, {u"Q2"_s}, {}},
        {"con cliente el folio no cuenta", {Maria, {}, {}, u"3"_s}, {u"Q1"_s, u"P3"_s, u"Q3"_s}, {}},
        {"nombre que no elige cliente", {u"?"_s}, {}, seleccione},
        {"fechas", {{}, u"10/03/2026-10/03/2026"_s}, {u"P1"_s, u"Q1"_s}, {}},
        {"fechas y folio", {{}, u"10/03/2026-14/03/2026"_s, {}, u"2"_s}, {u"P2"_s, u"Q2"_s}, {}},
        {"fechas y serie", {{}, u"10/03/2026-13/03/2026"_s, u"Q"_s}, {u"Q1"_s, u"Q2"_s, u"Q3"_s}, {}},
        {"fechas, folio y serie", {{}, u"10/03/2026-14/03/2026"_s, u"Q"_s, u"3"_s}, {u"Q3"_s}, {}},
        {"folio", {{}, {}, {}, u"1"_s}, {u"P1"_s, u"Q1"_s}, {}},
        {"serie", {{}, {}, u"P"_s}, {u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s}, {}},
        {"serie con blancos al final", {{}, {}, u"Q  "_s}, {u"Q1"_s, u"Q2"_s, u"Q3"_s}, {}},
        {"serie en minúsculas", {{}, {}, u"q"_s}, {u"Q1"_s, u"Q2"_s, u"Q3"_s}, {}},
        {"serie con blanco al inicio", {{}, {}, u" Q"_s}, {}, {}},
        {"folio y serie", {{}, {}, u"Q"_s, u"2"_s}, {u"Q2"_s}, {}},
        {"serie de facturas", {{}, {}, u"A"_s}, {}, {}},
        {"serie con apóstrofo", {{}, {}, u"P' OR '1'='1"_s}, {}, {}},
        {"nada por que buscar", {}, {}, {MensajeSinCriterio, MensajeSeleccione}},
        {"folio negativo", {{}, {}, {}, u"-1"_s}, {}, seleccione},
        {"folio negativo con fechas", {{}, u"10/03/2026-14/03/2026"_s, {}, u"-1"_s}, {}, seleccione},
        // Emptied, the folio box counts as the 0 it opens with.
        {"folio vacío",
         {{}, u"10/03/2026-14/03/2026"_s, u"P"_s, {}},
         {u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s},
         {}},
    };
    // NombreFila joins the engine and the case name, so each row tag stays unique across engines.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.filtro << c.documentos << c.mensajes;
}

void tst_BusquedaRecibos::filtros()
{
    QFETCH(Filtro, filtro);
    QFETCH(QStringList, documentos);
    QFETCH(QStringList, mensajes);
    const Busqueda busqueda = BuscarDocumentos(De(filtro));
    QCOMPARE(busqueda.mensajes, mensajes);
    // A search yields either a statement or the messages explaining why it has none, never both,
    // so the rows are read only when no message came back.
    QCOMPARE(busqueda.sql.isEmpty(), !mensajes.isEmpty());
    if (busqueda.sql.isEmpty())
        return;
    QList<Renglon> renglones;
    ErrorBD error;
    QVERIFY2(LeerDocumentos(busqueda, renglones, error), qPrintable(error.descripcion()));
    QStringList obtenidos;
    for (const Renglon &r : renglones)
        obtenidos << r[0] + r[1];
    QCOMPARE(obtenidos, documentos);
}

// Each row as the grid shows it: UUID, date, name, status and e-mail.
void tst_BusquedaRecibos::renglones()
{
    // The whole of March covers all seven receipts of the data, so every status and both customers
    // appear.
    Filtro todos{{}, u"01/03/2026-31/03/2026"_s};
    QList<Renglon> renglones;
    ErrorBD error;
    QVERIFY2(LeerDocumentos(BuscarDocumentos(De(todos)), renglones, error), qPrintable(error.descripcion()));
    QStringList obtenidos;
    for (const Renglon &r : renglones)
        obtenidos << QStringList(r.begin(), r.end()).join(u'|');
    const QString juan = DatosRecibos::Juan + u"|"_s;
    const QString maria = DatosRecibos::Maria + u"|"_s;
    QCOMPARE(
        obtenidos,
        (QStringList{
            u"P|1|UUID-P1|10/03/2026 09:00:00|"_s + juan + u"Timbrada|juan@example.com"_s,
            u"Q|1|UUID-Q1|10/03/2026 12:00:00|"_s + maria + u"En Proceso De Cancelación|maria@example.com"_s,
            u"P|2||11/03/2026 23:59:59|"_s + juan + u"Sin Timbrar|juan@example.com"_s,
            u"Q|2|UUID-Q2|12/03/2026 00:00:00|"_s + juan + u"En Proceso De Cancelación|juan@example.com"_s,
            u"P|3|UUID-P3|12/03/2026 10:00:00|"_s + maria + u"Cancelada|maria@example.com"_s,
            u"Q|3|UUID-Q3|13/03/2026 10:00:00|"_s + maria + u"Cancelada|maria@example.com"_s,
            u"P|4|   |14/03/2026 10:00:00|"_s + juan + u"Sin Timbrar|juan@example.com"_s,
        }));
}

// The series list: the branches' payment series, a NULL or blank one left
// out, each once, in order.
void tst_BusquedaRecibos::series()
{
    // S5 repeats P and S6 stores " M " between blanks. The expected M, P, Q shows that blanks are
    // trimmed, a repeated series is listed once and the list is sorted.
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEPAGO, CP) VALUES ('S5', 'P', '64000'), "
                     u"('S6', ' M ', '64000')"_s));
    QStringList series;
    ErrorBD error;
    QVERIFY2(SeriesPago(series, error), qPrintable(error.descripcion()));
    QCOMPARE(series, (QStringList{u"M"_s, u"P"_s, u"Q"_s}));
}

void tst_BusquedaRecibos::tablaDeSerie_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cambio"); // to the branches, before the choice
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("tabla");
    const QString pagos = u"PAGOS_FAC"_s;
    const QString facturas = u"FACTURAS"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        const auto fila = [&m](const char *nombre, const QString &cambio, const QString &antes,
                               const QString &serie, const QString &tabla) {
            QTest::newRow(NombreFila(m, nombre)) << m << cambio << antes << serie << tabla;
        };
        // Arguments are the case name, an optional SQL change, the table before the choice, the
        // typed series and the table expected after it.
        fila("recibo", {}, facturas, u"P"_s, pagos);
        fila("recibo de otra sucursal", {}, u"NOTASCRED"_s, u"Q"_s, pagos);
        fila("factura", {}, pagos, u"A"_s, facturas);
        fila("nota de crédito", {}, pagos, u"NC"_s, u"NOTASCRED"_s);
        fila("nota de cargo", {}, pagos, u"ND"_s, u"NOTASCARGO"_s);
        fila("nota de descuento", {}, pagos, u"NDS"_s, u"NOTASDESC"_s);
        fila("entre blancos", {}, pagos, u" NDS "_s, u"NOTASDESC"_s);
        fila("otra letra", {}, facturas, u"p"_s, facturas);
        fila("ninguna", {}, u"NOTASCARGO"_s, u"Z"_s, u"NOTASCARGO"_s);
        fila("en blanco", {}, facturas, u"  "_s, facturas);
        // The column is compared as stored: its blanks count.
        fila("columna con blancos", u"UPDATE SUCURSALES SET SERIEPAGO = 'X ' WHERE SUCURSAL = 'S3'"_s,
             facturas, u"X"_s, facturas);
        // Every equal column counts: in a branch the payment series first,
        // and the last branch decides.
        fila("la factura después del pago",
             u"UPDATE SUCURSALES SET SERIEFACTURA = 'Q' WHERE SUCURSAL = 'S2'"_s, pagos, u"Q"_s, facturas);
        fila("la última sucursal", u"UPDATE SUCURSALES SET SERIEPAGO = 'A' WHERE SUCURSAL = 'S4'"_s,
             u"NOTASCRED"_s, u"A"_s, pagos);
        fila("antes de la última sucursal",
             u"UPDATE SUCURSALES SET SERIENOTADESCUENTO = 'Q' WHERE SUCURSAL = 'S1'"_s, facturas, u"Q"_s,
             pagos);
    }
}

// The table a typed series names when branch S1 declares all five series:
// a payment, invoice or note series switches to its table; any other (a
// blank or unknown one, another letter case) keeps the table.
void tst_BusquedaRecibos::tablaDeSerie()
{
    QFETCH(QString, cambio);
    QFETCH(QString, antes);
    QFETCH(QString, serie);
    QFETCH(QString, tabla);
    // Makes branch S1 declare all five series so that every document class has a series to name.
    QVERIFY(DatosRecibos::TodasLasClases(*m_salida));
    // The change runs after TodasLasClases, so it alters the branches that call has already set
    // up.
    if (!cambio.isEmpty())
        QVERIFY(Ejecutar(cambio));
    // Starting from antes shows that a series naming no table leaves the current table unchanged,
    // e.g. "Z" keeps NOTASCARGO.
    QString actual = antes;
    ErrorBD error;
    QVERIFY2(TablaDeSerie(serie, actual, error), qPrintable(error.descripcion()));
    QCOMPARE(actual, tabla);
}

#include "tst_BusquedaRecibos.moc"
