/*
 * Tests the ARREPDOC sales report and its detailed form ARREPDOCDETALLE over the DatosReportes
 * world on each engine. init prepares a fresh base for every row and skips PostgreSQL rows when no
 * server is reachable; cleanup clears it. Correr fetches rows with FilasVentas, builds and runs
 * the report, and returns null if either step fails, so each test checks the pointer before
 * reading pages. The tests compare page text with stored references, check the colour of the
 * detail bands, and check how dates are listed.
 */
#include "BaseDePrueba.h"
#include "DatosReportes.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "TextoReferencia.h"
#include "ZonaHorariaPrueba.h"

#include "reports/ARREPDOC.h"
#include "reports/ARREPDOCDETALLE.h"
#include "reports/ModReportes.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModReportes;

namespace {

// The date shared by every document the referencias rows add.
const QString Fecha = u"2026-02-10 09:30:00"_s;

} // namespace


// The sales layout as pdftotext reads its PDF, against references that are
// the same on both engines: series groups and their sums, "A" and "C",
// general totals without the cancelled documents, dates month first, and a
// run over several pages.
class tst_ARREPDOC : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void referencias_data();
    void referencias();
    void bandas_data() { AgregarMotores(); }
    void bandas();
    void detallado_data() { AgregarMotores(); }
    void detallado();
    void fechaDeHoraSaltada_data() { AgregarMotores(); }
    void fechaDeHoraSaltada();

private:
    std::shared_ptr<ARREPDOC> Correr(const CriteriosVentas &c);
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_ARREPDOC)

void tst_ARREPDOC::initTestCase()
{
    RegistrarConversionesDecimal();
}

void tst_ARREPDOC::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosReportes::Preparar(m_base, motor));
}

void tst_ARREPDOC::cleanup()
{
    m_base.Limpiar();
}

// Returns null when the query fails, when Ejecutar fails or when no pages were produced. The &&
// chain reads Pages only after a successful run.
std::shared_ptr<ARREPDOC> tst_ARREPDOC::Correr(const CriteriosVentas &c)
{
    FilasInforme filas;
    ErrorBD error;
    if (!FilasVentas(c, filas, error)) {
        qWarning() << error.descripcion();
        return nullptr;
    }
    auto informe = std::make_shared<ARREPDOC>(std::move(filas));
    return informe->Ejecutar() && informe->Pages() ? informe : nullptr;
}

void tst_ARREPDOC::referencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *caso : {"tickets", "factura_y_nota", "paginas"})
            QTest::newRow(NombreFila(motor, caso)) << motor << QString::fromLatin1(caso);
}

void tst_ARREPDOC::referencias()
{
    QFETCH(QString, caso);
    CriteriosVentas c;
    if (caso == u"tickets"_s) {
        // A cancelled invoice, a cancelled ticket, two series and the notes.
        c.tickets = true;
    } else if (caso == u"factura_y_nota"_s) {
        // A new customer with one G invoice of 200 and note NC-2 of 50. Filtering by that customer
        // keeps the rest of the world out of the reference.
        DatosCliente pedro;
        pedro.nombre = u"PEDRO"_s;
        const qint32 id = crearCliente(pedro);
        QVERIFY(DatosReportes::Documento(u"FACTURAS"_s, u"G"_s, 1, id, pedro.nombre, Fecha, u"200"_s, {}));
        QVERIFY(DatosReportes::Documento(u"NOTASCRED"_s, u"NC"_s, 2, id, pedro.nombre, Fecha, u"50"_s, {}));
        c.cliente = id;
    } else {
        DatosCliente ana;
        ana.nombre = u"ANA"_s;
        const qint32 id = crearCliente(ana);
        // Sixty invoices, folios 1–30 in series H and 31–60 in series J, each totalling its own
        // folio. Folio 7, for example, totals 7.00 with a subtotal of 6.03. That is enough rows
        // for the page count check below.
        for (int folio = 1; folio <= 60; ++folio)
            QVERIFY(DatosReportes::Documento(u"FACTURAS"_s, folio <= 30 ? u"H"_s : u"J"_s, folio, id, ana.nombre, Fecha,
                                             QString::number(folio), {}));
        c.cliente = id;
    }
    const auto informe = Correr(c);
    QVERIFY(informe);
    if (caso == u"paginas"_s)
        QVERIFY(informe->Pages()->paginas.size() > 1);
    const QString diferencia =
        TextoReferencia::Comparar(*informe->Pages(), u"reports/referencias/ARREPDOC_"_s + caso + u".txt"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

// A cancelled document's band is light red, the others white again.
void tst_ARREPDOC::bandas()
{
    const auto informe = Correr({.tickets = true});
    QVERIFY(informe);
    FilasInforme filas;
    ErrorBD error;
    // Each band's fila indexes rows from a second FilasVentas call with the same criteria, so both
    // calls must return rows in the same order.
    QVERIFY(FilasVentas({.tickets = true}, filas, error));
    int rojas = 0;
    int blancas = 0;
    for (const PaginaDocumento &p : informe->Pages()->paginas)
        for (const ElementoDocumento &e : p.elementos) {
            if (e.tipo != ElementoDocumento::Tipo::Rectangulo || e.seccion != u"Detail"_s)
                continue;
            const bool cancelado = filas.Valor(e.fila, u"Status"_s).toString() == Cancelado;
            QCOMPARE(e.fondo, cancelado ? ARREPDOC::ColorCancelado : QColor(Qt::white));
            ++(cancelado ? rojas : blancas);
        }
    // With tickets included there are 2 red and 5 white detail bands.
    QCOMPARE(rojas, 2);
    QCOMPARE(blancas, 5);
}

// The detailed layout: each document's own lines under it, general totals
// of subtotal, tax and total without the cancelled documents.
void tst_ARREPDOC::detallado()
{
    FilasInforme filas, lineas;
    ErrorBD error;
    const CriteriosVentas c{.tickets = true};
    QVERIFY2(FilasVentas(c, filas, error) && LineasVentas(c, lineas, error), qPrintable(error.descripcion()));
    // The document rows are moved in while the line rows are passed as they are.
    ARREPDOCDETALLE informe(std::move(filas), lineas);
    QVERIFY(informe.Ejecutar());
    QVERIFY(informe.Pages());
    const QString diferencia =
        TextoReferencia::Comparar(*informe.Pages(), u"reports/referencias/ARREPDOCDETALLE.txt"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

// A document stored in an hour the workstation's clock skipped lists its
// day like the one stored in the hour after.
void tst_ARREPDOC::fechaDeHoraSaltada()
{
    DatosCliente ana;
    ana.nombre = u"ANA"_s;
    const qint32 id = crearCliente(ana);
    // Two invoices an hour apart on 2016-04-03, inserted before the zone is set.
    QVERIFY(DatosReportes::Documento(u"FACTURAS"_s, u"H"_s, 1, id, ana.nombre, u"2016-04-03 02:15:00"_s, u"10"_s, {}));
    QVERIFY(DatosReportes::Documento(u"FACTURAS"_s, u"H"_s, 2, id, ana.nombre, u"2016-04-03 03:15:00"_s, u"20"_s, {}));
    // The zone object is created after the inserts and lasts to the end of the test, so the report
    // run and its date formatting happen inside it.
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    const auto informe = Correr({.cliente = id});
    QVERIFY(informe);
    QStringList fechas;
    for (const PaginaDocumento &p : informe->Pages()->paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.control == u"Field7"_s)
                fechas << e.texto;
    // Field7's texts are the listed dates, month first, one per invoice.
    QCOMPARE(fechas, (QStringList{u"04/03/2016"_s, u"04/03/2016"_s}));
}

#include "tst_ARREPDOC.moc"
