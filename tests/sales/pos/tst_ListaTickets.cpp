/*
 * Exercises the ticket list and ticket lines grids against a test database prepared per engine,
 * skipping the PostgreSQL run when no server is available. Each test calls Preparar first, builds
 * a bare grid, fills it from a SentenciaListaTickets or SentenciaDetTicket query through
 * LlenaListaTickets or LlenaGridDetTicket, and compares the rows flattened to pipe-joined strings.
 * Messages raised while filling are caught by the MensajesGrabadora that Preparar creates; cleanup
 * drops it and clears the database data. The cases cover column formats and marks, searches that
 * find nothing or are refused, the lines of one warehouse's folio, and the row limit.
 */
#include "BaseDePrueba.h"
#include "DatosListaTickets.h"
#include "Pruebas.h"

#include "sales/pos/ListaTickets.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Consulta.h"
#include "doclines/GridDocumento.h"

#include <QPixmap>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// The layout the windows give the grids: one row under the heading.
std::unique_ptr<QTableWidget> Grid(int columnas)
{
    // Celda and Renglones number rows from 1, and row r is the widget's row r - 1, as the item(r -
    // 1, ...) reads below show.
    return std::make_unique<QTableWidget>(1, columnas);
}

// Each row of the list as "status|warehouse|folio|date|customer|amount|
// invoice folio|invoice series|mark".
QStringList Lista(const QTableWidget *grid)
{
    QStringList renglones;
    for (int r = 1; r <= Renglones(grid); ++r) {
        QStringList celdas;
        // The detail column holds only the picture, so it is skipped and each string has one field
        // fewer than the columns from Status to Marca.
        for (int c = ColTicket::Status; c <= ColTicket::Marca; ++c)
            if (c != ColTicket::Detalle)
                celdas << Celda(grid, r, c);
        renglones << celdas.join(u'|');
    }
    return renglones;
}

// Each row of the lines grid as "folio|article|description|line|quantity|
// price|amount".
QStringList Lineas(const QTableWidget *grid)
{
    QStringList renglones;
    for (int r = 1; r <= Renglones(grid); ++r) {
        QStringList celdas;
        for (int c = ColDetTicket::Folio; c <= ColDetTicket::Importe; ++c)
            celdas << Celda(grid, r, c);
        renglones << celdas.join(u'|');
    }
    return renglones;
}

// Fills the list with the tickets that meet 'condicion'.
bool Llenar(QTableWidget *grid, const QString &condicion, const QVariantList &valores, ErrorBD &error,
            const QPixmap &detalle = {})
{
    // The values bind in list order to the placeholders of the condition; an empty condition with
    // no values lists every ticket.
    Consulta q(SentenciaListaTickets(condicion));
    for (const QVariant &v : valores)
        q << v;
    return LlenaListaTickets(grid, q, detalle, &error);
}

QPixmap Lupa()
{
    QPixmap lupa(8, 8);
    lupa.fill(Qt::blue);
    return lupa;
}

// An empty row as Lista flattens it: nine blank fields joined by eight pipes.
const QString Vacio = u"||||||||"_s;

} // namespace

class tst_ListaTickets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void columnasYMarcas_data() { AgregarMotores(); }
    void columnasYMarcas();
    void sinTickets_data();
    void sinTickets();
    void lineasDelTicket_data();
    void lineasDelTicket();
    void limiteDeRenglones_data() { AgregarMotores(); }
    void limiteDeRenglones();

private:
    // muchos picks the larger data set that limiteDeRenglones needs; the QFETCH inside means it
    // can run only from a data-driven test.
    void Preparar(bool muchos = false);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_ListaTickets)

void tst_ListaTickets::Preparar(bool muchos)
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(muchos ? DatosListaTickets::PrepararMuchos(m_base, motor)
                   : DatosListaTickets::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_ListaTickets::cleanup()
{
    m_mensajes.reset();
    m_base.Limpiar();
}

// Every column of every kind of ticket, in folio order whatever the
// warehouse; only open tickets can be marked, and inverting flips those
// alone, twice back to where it was.
void tst_ListaTickets::columnasYMarcas()
{
    Preparar();
    const auto grid = Grid(10);
    const QPixmap lupa = Lupa();
    ErrorBD error;
    // The same magnifier pixmap goes to every row's detail cell, so the check below compares cache
    // keys, which copies of one QPixmap share.
    QVERIFY(Llenar(grid.get(), {}, {}, error, lupa));
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    const QStringList esperada = {
        u"|1|1|09/03/2026 17:05:09|1|$1,234.50|0||q"_s, u"Cancelada|1|2|15/01/2026 10:00:00|1|$1.2345|0||"_s,
        u"|1|3|15/01/2026 10:00:00|1|$1.2346|77|F1|"_s, u"|1|4|15/01/2026 10:00:00|1|$100.00|0||q"_s,
        u"|2|4|15/01/2026 10:00:00|1|$350.00|0||q"_s,   u"|1|5|15/01/2026 10:00:00|1|$0.00|0||q"_s,
        u"|1|6|15/01/2026 10:00:00|1|-$5.00|||q"_s,
    };
    QCOMPARE(Lista(grid.get()), esperada);
    for (int r = 1; r <= Renglones(grid.get()); ++r) {
        const QTableWidgetItem *detalle = grid->item(r - 1, ColTicket::Detalle);
        QVERIFY2(detalle && detalle->data(Qt::DecorationRole).value<QPixmap>().cacheKey() == lupa.cacheKey(),
                 qPrintable(u"renglón "_s + QString::number(r)));
        QCOMPARE(grid->item(r - 1, ColTicket::Marca)->textAlignment(), int(Qt::AlignCenter));
    }
    QVERIFY(m_mensajes->mensajes().isEmpty());

    // Each row whose mark ends in q is an open ticket and gets MarcaPuesta; the cancelled folio 2
    // and folio 3, which has invoice 77, carry no mark and stay blank.
    InvierteMarcas(grid.get());
    QStringList invertida = esperada;
    for (QString &renglon : invertida)
        if (renglon.endsWith(u"|q"_s))
            renglon.replace(renglon.size() - 1, 1, MarcaPuesta);
    QCOMPARE(Lista(grid.get()), invertida);
    // A second inversion must give back the original marks exactly.
    InvierteMarcas(grid.get());
    QCOMPARE(Lista(grid.get()), esperada);
}

void tst_ListaTickets::sinTickets_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<bool>("falla");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "ninguno cumple")) << motor << u"T.FOLIO = ?"_s << false;
        QTest::newRow(NombreFila(motor, "sentencia rechazada")) << motor << u"T.NOEXISTE = ?"_s << true;
    }
}

// A search that finds nothing leaves the heading and one empty row, without
// a message; a statement the database refuses leaves the list as it was and
// says why.
void tst_ListaTickets::sinTickets()
{
    Preparar();
    QFETCH(QString, condicion);
    QFETCH(bool, falla);
    const auto grid = Grid(10);
    ErrorBD error;
    // Warehouse 2 holds only folio 4, which gives a known one-row list to compare against after
    // the second fill.
    QVERIFY(Llenar(grid.get(), u"T.ALMACEN = ?"_s, {2}, error));
    const QStringList antes = Lista(grid.get());
    QCOMPARE(antes, QStringList{u"|2|4|15/01/2026 10:00:00|1|$350.00|0||q"_s});

    // Folio 999 matches nothing, so the fill succeeds and leaves one blank row; the unknown column
    // makes the database refuse the statement, so the fill returns false with the error set and
    // the grid keeps its previous row.
    QCOMPARE(Llenar(grid.get(), condicion, {999}, error), !falla);
    QCOMPARE(error.hay(), falla);
    QCOMPARE(Lista(grid.get()), falla ? antes : QStringList{Vacio});
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_ListaTickets::lineasDelTicket_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<qint32>("almacen");
    QTest::addColumn<qint32>("folio");
    QTest::addColumn<QStringList>("lineas");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "cantidades y miles"))
            << motor << 1 << 1
            << QStringList{u"1|A1|ARTICULO A1|1|1.00|1,234.50|1,234.50"_s,
                           u"1|B2|ARTICULO B2|2|2.50|100.00|250.00"_s,
                           u"1|D'4|ARTICULO D'4|3|0.25|20.00|5.00"_s};
        QTest::newRow(NombreFila(motor, "cuatro decimales y más"))
            << motor << 1 << 3 << QStringList{u"3|B2|ARTICULO B2|1|1.00|1.2346|1.2346"_s};
        // The folio is in warehouse 1 too, with a line of its own.
        QTest::newRow(NombreFila(motor, "folio de dos almacenes"))
            << motor << 2 << 4
            << QStringList{
                   u"4|A1|ARTICULO A1|1|2.00|100.00|200.00"_s, u"4|SRV|ARTICULO SRV|2|1.00|50.00|50.00"_s,
                   u"4|NX|ARTICULO NX|3|1.00|50.00|50.00"_s, u"4|A1|ARTICULO A1|4|0.50|100.00|50.00"_s};
        // A ticket without lines still leaves the one blank row, here with seven empty fields.
        QTest::newRow(NombreFila(motor, "sin lineas")) << motor << 1 << 5 << QStringList{u"||||||"_s};
    }
}

// The lines of the chosen ticket only, in line order, numbers grouped with
// two to four decimals.
void tst_ListaTickets::lineasDelTicket()
{
    Preparar();
    QFETCH(qint32, almacen);
    QFETCH(qint32, folio);
    QFETCH(QStringList, lineas);
    const auto grid = Grid(7);
    // The statement takes the warehouse, then the folio; for folio 4 of warehouse 2, the line the
    // same folio has in warehouse 1 must not appear.
    Consulta q(SentenciaDetTicket());
    q << almacen << folio;
    ErrorBD error;
    QVERIFY2(LlenaGridDetTicket(grid.get(), q, &error), qPrintable(error.descripcion()));
    QCOMPARE(Lineas(grid.get()), lineas);
}

// 15,000 tickets are shown; one more is refused with the message, before the
// grid is touched, so the previous list stays.
void tst_ListaTickets::limiteDeRenglones()
{
    Preparar(true);
    const auto grid = Grid(10);
    ErrorBD error;
    // Folios up to 2 give the two-row list that has to survive the refused fill.
    QVERIFY(Llenar(grid.get(), u"T.FOLIO <= ?"_s, {2}, error));
    const QStringList antes = Lista(grid.get());
    QCOMPARE(antes.size(), 2);

    // This data set has one ticket above LimiteListaTickets, so the fill returns false with no
    // database error and shows the message with no icon, behind its title prefix.
    QVERIFY(!Llenar(grid.get(), {}, {}, error));
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | "_s + MensajeDemasiadosRegistros});
    QCOMPARE(Lista(grid.get()), antes);

    m_mensajes->limpiar();
    // Deleting folio 15001 leaves exactly the limit, which is filled in full, so the last row is
    // folio 15000.
    QVERIFY(Ejecutar(u"DELETE FROM TICKET WHERE FOLIO = 15001"_s));
    QVERIFY2(Llenar(grid.get(), {}, {}, error), qPrintable(error.descripcion()));
    QVERIFY(m_mensajes->mensajes().isEmpty());
    QCOMPARE(Renglones(grid.get()), LimiteListaTickets);
    QCOMPARE(Lista(grid.get()).constLast(), u"|1|15000|15/01/2026 10:00:00|1|$10.00|0||q"_s);
}

#include "tst_ListaTickets.moc"
