/*
 * Runs the transfer of marked tickets into the test invoice window on each database engine. It
 * checks what lands in the line grid, the tax grid, the TEMP_IMPUESTOS rows under the invoice's
 * temporary folio, the totals boxes and the ModEstandar counters. init prepares the ticket data,
 * registers the test invoice and creates a message recorder and an empty ticket list for each
 * test; cleanup tears them down and resets the invoice state. Each test fills the list with chosen
 * tickets and marks, calls Pasar_MSFGTicket_A_MSFGFactura, then inspects the window found through
 * VentanaFactura. Estado snapshots the whole invoice so a failing transfer can be compared before
 * and after.
 */
#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosTicketsFactura.h"
#include "FallaPrueba.h"
#include "Pruebas.h"
#include "VentanasPrueba.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/ListaTickets.h"
#include "sales/pos/TicketsFactura.h"

#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace DatosTicketsFactura;

namespace {

// Returns the open test invoice as the test host, or null when ModVentanas::Abierta yields nothing
// of that type.
AnfitrionPrueba *VentanaFactura()
{
    return qobject_cast<AnfitrionPrueba *>(ModVentanas::Abierta(FacturaPrueba));
}

// What a failed transfer must leave as it found it.
struct Estado {
    QStringList lineas;
    QStringList impuestos;
    int filasImpuestos = 0;
    QList<qint32> contadores;
    bool deTickets = false;
    QList<Decimal> totales;
    qint64 temporales = 0;

    // Reads every line row and tax row from 1 to the grid's row count, plus the tickets flag and
    // the five totals boxes. It also reads the four counters in a fixed order, line count first,
    // which the retry at the end relies on. The row count covers all of TEMP_IMPUESTOS, not just
    // this folio's.
    static Estado De(AnfitrionPrueba &factura)
    {
        Estado e;
        e.lineas = LineasFactura(factura.gridLineas(), 1, factura.gridLineas()->rowCount());
        for (int r = 1; r <= factura.gridImpuestos()->rowCount(); ++r)
            e.impuestos << Celda(factura.gridImpuestos(), r, ColImpuesto::Articulo) + u' ' +
                               Celda(factura.gridImpuestos(), r, ColImpuesto::Importe);
        e.filasImpuestos = factura.gridImpuestos()->rowCount();
        e.contadores = {ModEstandar::PartidasFactura, ModEstandar::ControlFactura, ModEstandar::FolioTempFactura,
                        ModEstandar::RenglonesImpuestosFactura};
        e.deTickets = ModMSFlexGrid::DocumentoDeTickets;
        const CajasTotales c = factura.cajasTotales();
        for (CajaNumero *caja : {c.tdbSubtotal, c.tdbDescuento, c.tdbTotal, c.TDBTotalImpuestosTraslados,
                                 c.TDBTotalImpuestosRetenidos})
            e.totales << caja->Valor();
        e.temporales = ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s);
        return e;
    }
};

} // namespace

// Marked tickets of the list into the invoice window, registered here as the
// line routines' test host: each line cell by cell, its own taxes, control
// numbers that go on across confirmations, the global invoice's lines, the
// tickets that must not be billed, and a failure that changes nothing.
class tst_TicketsFactura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void lineasDelTicket_data() { AgregarMotores(); }
    void lineasDelTicket();
    void facturaGlobal_data() { AgregarMotores(); }
    void facturaGlobal();
    void variasConfirmaciones_data() { AgregarMotores(); }
    void variasConfirmaciones();
    void clavesDelCatalogo_data();
    void clavesDelCatalogo();
    void ticketsQueNoSePasan_data();
    void ticketsQueNoSePasan();
    void ticketAntiguo_data() { AgregarMotores(); }
    void ticketAntiguo();
    void fallaNoCambiaLaFactura_data();
    void fallaNoCambiaLaFactura();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<QTableWidget> m_lista;
};
KANTELO_PRUEBA(tst_TicketsFactura)

void tst_TicketsFactura::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Every test has a motor column, so init always fetches it. A fresh recorder and list per test
    // keep messages and rows from leaking between tests.
    QVERIFY(Preparar(m_base, motor));
    RegistrarFacturaPrueba();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_lista = std::make_unique<QTableWidget>();
}

void tst_TicketsFactura::cleanup()
{
    // The window is closed before the list and recorder go and before ReiniciarFactura resets the
    // invoice's module state; the database is cleared last.
    CerrarYQuitar({FacturaPrueba});
    m_lista.reset();
    m_mensajes.reset();
    ReiniciarFactura();
    m_base.Limpiar();
}

void tst_TicketsFactura::lineasDelTicket()
{
    // Only the three-line ticket is marked, so the unmarked ticket in the list adds nothing.
    QVERIFY(LlenarLista(m_lista.get(), {TresLineas, SinImpuestos}, {TresLineas}));
    QVERIFY(Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
    AnfitrionPrueba *factura = VentanaFactura();
    QVERIFY(factura);
    QVERIFY(factura->isVisible());
    QCOMPARE(ModEstandar::PartidasFactura, 3);
    QCOMPARE(ModEstandar::ControlFactura, 3);
    // The discount stands apart from the amount; A1 twice keeps each line's own tax.
    QCOMPARE(LineasFactura(factura->gridLineas(), 1, factura->gridLineas()->rowCount()),
             (QStringList{u"A1|MONITOR 24|2.000000|PZA|10.500000|16.00|0.000000|21.000000|q|1|1|43211500|H87|1|02"_s,
                          u"B2|TECLADO|1.000000|PZA|100.000000|16.00|10.000000|100.000000|q|1|1|43211500|H87|2|02"_s,
                          u"A1|MONITOR 24|1.000000|PZA|50.000000|16.00|0.000000|50.000000|q|1|1|43211500|H87|3|02"_s}));
    // Each tax row's base follows its line: 21 × 0.16 = 3.36; B2's base is 100 − 10 = 90, taxed
    // 14.4 and retained 9; 50 × 0.16 = 8.
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempFactura),
             (QStringList{u"1 1 A1 Traslado 002 Tasa 21 0.16 3.36"_s, u"2 1 B2 Traslado 002 Tasa 90 0.16 14.4"_s,
                          u"2 2 B2 Retencion 001 Tasa 90 0.1 9"_s, u"3 1 A1 Traslado 002 Tasa 50 0.16 8"_s}));
    QCOMPARE(factura->gridImpuestos()->rowCount(), 4);
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, 4);
    const CajasTotales cajas = factura->cajasTotales();
    QCOMPARE(cajas.tdbSubtotal->Valor(), Decimal(171));
    QCOMPARE(cajas.tdbDescuento->Valor(), Decimal(10));
    QCOMPARE(cajas.TDBTotalImpuestosTraslados->Valor(), Decimal::Leer(u"25.76"_s));
    QCOMPARE(cajas.TDBTotalImpuestosRetenidos->Valor(), Decimal(9));
    // Subtotal 21 + 100 + 50 = 171, less discount 10, plus transferred 25.76, less retained 9,
    // gives 177.76.
    QCOMPARE(cajas.tdbTotal->Valor(), Decimal::Leer(u"177.76"_s));
    QVERIFY(ModMSFlexGrid::DocumentoDeTickets);
    // The marked ticket is reported in the invoice under 1 but not under 2, and the unmarked
    // ticket is not reported at all.
    QVERIFY(TiketEnMSFacturacion(1, TresLineas));
    QVERIFY(!TiketEnMSFacturacion(2, TresLineas));
    QVERIFY(!TiketEnMSFacturacion(1, SinImpuestos));
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_TicketsFactura::facturaGlobal()
{
    // With FacturaGlobal set, every line becomes article 1, Venta, quantity 1 with no unit and the
    // line amount as price, under keys 01010101 and ACT. The first line's price 21 is 2 × 10.5.
    ModEstandar::FacturaGlobal = 1;
    QVERIFY(LlenarLista(m_lista.get(), {TresLineas}, {TresLineas}));
    QVERIFY(Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
    AnfitrionPrueba *factura = VentanaFactura();
    QVERIFY(factura);
    QCOMPARE(LineasFactura(factura->gridLineas(), 1, factura->gridLineas()->rowCount()),
             (QStringList{u"1|Venta|1.000000||21.000000|16.00|0.000000|21.000000|q|1|1|01010101|ACT|1|02"_s,
                          u"1|Venta|1.000000||100.000000|16.00|10.000000|100.000000|q|1|1|01010101|ACT|2|02"_s,
                          u"1|Venta|1.000000||50.000000|16.00|0.000000|50.000000|q|1|1|01010101|ACT|3|02"_s}));
    // The tax rows name the ticket, as the global invoice's lines do.
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempFactura),
             (QStringList{u"1 1 1 Traslado 002 Tasa 21 0.16 3.36"_s, u"2 1 1 Traslado 002 Tasa 90 0.16 14.4"_s,
                          u"2 2 1 Retencion 001 Tasa 90 0.1 9"_s, u"3 1 1 Traslado 002 Tasa 50 0.16 8"_s}));
    // Its save must mark the ticket as invoiced, as an ordinary invoice's does.
    QVERIFY(ModMSFlexGrid::DocumentoDeTickets);
}

void tst_TicketsFactura::variasConfirmaciones()
{
    // The lower ticket of the list first; the next confirmation goes on
    // numbering and adds nothing of a ticket whose lines are there.
    QVERIFY(LlenarLista(m_lista.get(), {SinImpuestos, DosLineas}, {SinImpuestos, DosLineas}));
    QVERIFY(Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
    AnfitrionPrueba *factura = VentanaFactura();
    QVERIFY(factura);
    QVERIFY(LlenarLista(m_lista.get(), {TresLineas, DosLineas}, {TresLineas, DosLineas}));
    QVERIFY(Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
    QCOMPARE(VentanaFactura(), factura);
    QStringList claves;
    for (int r = 1; r <= factura->gridLineas()->rowCount(); ++r)
        claves << Celda(factura->gridLineas(), r, ColLinea::FolioReferencia) + u'/' +
                      Celda(factura->gridLineas(), r, ColLinea::Articulo) + u'/' +
                      Celda(factura->gridLineas(), r, ColLinea::Partida) + u'/' +
                      Celda(factura->gridLineas(), r, ColLinea::ObjetoImp);
    QCOMPARE(claves, (QStringList{u"3/A1/1/02"_s, u"3/C3/2/02"_s, u"2/C3/3/01"_s, u"1/A1/4/02"_s, u"1/B2/5/02"_s,
                                  u"1/A1/6/02"_s}));
    QCOMPARE(ModEstandar::PartidasFactura, 6);
    QCOMPARE(ModEstandar::ControlFactura, 6);
    QCOMPARE(FilasTemporalesDeLinea(ModEstandar::FolioTempFactura, 3), QStringList());
    QCOMPARE(FilasTemporalesDeLinea(ModEstandar::FolioTempFactura, 6), QStringList{u"6 1 A1 Traslado 002 Tasa 50 0.16 8"_s});
    QCOMPARE(factura->gridImpuestos()->rowCount(), 6);
}

void tst_TicketsFactura::clavesDelCatalogo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("claves");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "claves del artículo"))
            << motor << QString() << u"43211500|H87"_s;
        QTest::newRow(NombreFila(motor, "claves por su nombre"))
            << motor << u"CLAVEPRODSERV = 'Computadoras', CLAVEUNIDAD = 'pieza'"_s << u"43211500|H87"_s;
        QTest::newRow(NombreFila(motor, "claves fuera del catálogo"))
            << motor << u"CLAVEPRODSERV = '99999999', CLAVEUNIDAD = 'XUN'"_s << u"|"_s;
        // The product key of "No existe en el catálogo", the unit named "Unidad".
        QTest::newRow(NombreFila(motor, "sin claves"))
            << motor << u"CLAVEPRODSERV = NULL, CLAVEUNIDAD = NULL"_s << u"01010101|C62"_s;
        QTest::newRow(NombreFila(motor, "artículo borrado")) << motor << u"-"_s << u"|"_s;
    }
}

void tst_TicketsFactura::clavesDelCatalogo()
{
    QFETCH(QString, cambio);
    QFETCH(QString, claves);
    // The unit catalog gets C62 named Unidad, the default that the NULL case expects.
    QVERIFY(Ejecutar(u"INSERT INTO CAT_CLAVEUNIDAD (C_CLAVEUNIDAD, NOMBRE) VALUES ('C62', 'Unidad')"_s));
    // "-" deletes article C3, any other non-empty text is a SET clause for it, and an empty one
    // leaves C3 as prepared.
    if (cambio == u"-"_s)
        QVERIFY(Ejecutar(u"DELETE FROM ARTICULOS WHERE ARTICULO = 'C3'"_s));
    else if (!cambio.isEmpty())
        QVERIFY(Ejecutar(u"UPDATE ARTICULOS SET "_s + cambio + u" WHERE ARTICULO = 'C3'"_s));
    QVERIFY(LlenarLista(m_lista.get(), {SinImpuestos}, {SinImpuestos}));
    QVERIFY(Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
    const QTableWidget *grid = VentanaFactura()->gridLineas();
    // Keys given by catalog name resolve to their codes, and keys outside the catalog or a deleted
    // article give empty cells. NULL keys fall back to 01010101 and C62.
    QCOMPARE(Celda(grid, 1, ColLinea::ClaveProdServ) + u'|' + Celda(grid, 1, ColLinea::ClaveUnidad), claves);
    // The taxless ticket's line is tax object 01 in every case.
    QCOMPARE(Celda(grid, 1, ColLinea::ObjetoImp), u"01"_s);
}

void tst_TicketsFactura::ticketsQueNoSePasan_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<qint32>("folio");
    QTest::addColumn<QString>("despues");
    QTest::addColumn<bool>("referenciaEnLista");
    QTest::addColumn<bool>("marcado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin marca")) << motor << SinImpuestos << QString() << false << false;
        QTest::newRow(NombreFila(motor, "facturado según la lista"))
            << motor << SinImpuestos << QString() << true << true;
        QTest::newRow(NombreFila(motor, "cancelado después de la búsqueda"))
            << motor << SinImpuestos << u"CANCELADA = 1"_s << false << true;
        QTest::newRow(NombreFila(motor, "facturado en otra estación"))
            << motor << SinImpuestos << u"FOLIOREFERENCIA = 12, SERIEREFERENCIA = 'F1'"_s << false << true;
        QTest::newRow(NombreFila(motor, "ingreso de caja")) << motor << Ingreso << QString() << false << true;
        // Typed as -500 before the till refused it, it was stored as +500.
        QTest::newRow(NombreFila(motor, "ingreso de caja en positivo"))
            << motor << Ingreso << u"IMPORTE = 500, PAGO1 = 500"_s << false << true;
    }
}

void tst_TicketsFactura::ticketsQueNoSePasan()
{
    QFETCH(qint32, folio);
    QFETCH(QString, despues);
    QFETCH(bool, referenciaEnLista);
    QFETCH(bool, marcado);
    // The ticket is marked only when the row says so, and the mark cell is checked before anything
    // else changes.
    QVERIFY(LlenarLista(m_lista.get(), {folio}, marcado ? QList<qint32>{folio} : QList<qint32>{}));
    QCOMPARE(Celda(m_lista.get(), 1, ColTicket::Marca), marcado ? MarcaPuesta : MarcaVacia);
    // A reference typed into the list's cell stands for a ticket the list already shows as
    // invoiced.
    if (referenciaEnLista)
        PonerCelda(m_lista.get(), 1, ColTicket::FolioRef, u"12"_s);
    // The ticket row is changed after the list was filled, so only the stored row, not the list,
    // carries the change.
    if (!despues.isEmpty())
        QVERIFY(Ejecutar(u"UPDATE TICKET SET "_s + despues + u" WHERE ALMACEN = 1 AND FOLIO = ?"_s, {folio}));
    // The transfer reports success in every row although nothing is copied.
    QVERIFY(Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
    // A ticket the list offers opens the invoice, though nothing of it is
    // copied.
    AnfitrionPrueba *factura = VentanaFactura();
    // The window opens only for a marked ticket that the list does not show as invoiced, and then
    // its first line stays empty.
    QCOMPARE(factura != nullptr, marcado && !referenciaEnLista);
    if (factura)
        QCOMPARE(Celda(factura->gridLineas(), 1, ColLinea::Articulo), QString());
    // Counters, temporary folio and tickets flag all stay at zero, and no message is shown.
    QCOMPARE(ModEstandar::PartidasFactura, 0);
    QCOMPARE(ModEstandar::ControlFactura, 0);
    QCOMPARE(ModEstandar::FolioTempFactura, 0);
    QVERIFY(!ModMSFlexGrid::DocumentoDeTickets);
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_TicketsFactura::ticketAntiguo()
{
    // Its rows carry the sale's numbers 7 and 8: each line finds its
    // article's rows.
    QVERIFY(LlenarLista(m_lista.get(), {Legado}, {Legado}));
    QVERIFY(Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
    // Legado's tax rows land on the lines by article: A1 on base 100 gives 100 × 0.16 = 16, and B2
    // on base 20 gives 3.2 transferred and 2 retained.
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempFactura),
             (QStringList{u"1 1 A1 Traslado 002 Tasa 100 0.16 16"_s, u"2 1 B2 Traslado 002 Tasa 20 0.16 3.2"_s,
                          u"2 2 B2 Retencion 001 Tasa 20 0.1 2"_s}));
    const QTableWidget *grid = VentanaFactura()->gridLineas();
    QCOMPARE(Celda(grid, 1, ColLinea::ObjetoImp), u"02"_s);
    QCOMPARE(Celda(grid, 2, ColLinea::ObjetoImp), u"02"_s);
}

void tst_TicketsFactura::fallaNoCambiaLaFactura_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("conLineas");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura vacía")) << motor << false;
        QTest::newRow(NombreFila(motor, "factura con un ticket")) << motor << true;
    }
}

void tst_TicketsFactura::fallaNoCambiaLaFactura()
{
    // The second line's tax row is refused after the first line and its
    // row were written.
    QFETCH(bool, conLineas);
    // The window is shown first so that even the empty invoice exists to snapshot.
    ModVentanas::Mostrar(FacturaPrueba);
    AnfitrionPrueba *factura = VentanaFactura();
    QVERIFY(factura);
    if (conLineas) {
        QVERIFY(LlenarLista(m_lista.get(), {TresLineas}, {TresLineas}));
        QVERIFY(Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
        QCOMPARE(ModEstandar::PartidasFactura, 3);
    }
    const Estado antes = Estado::De(*factura);
    // Every insert of a C3 tax row into TEMP_IMPUESTOS is made to fail from here on.
    QVERIFY(FallarEnTabla(u"TEMP_IMPUESTOS"_s, u"INSERT"_s, u"NEW.ARTICULO = 'C3'"_s));
    QVERIFY(LlenarLista(m_lista.get(), {SinImpuestos, DosLineas}, {SinImpuestos, DosLineas}));
    // The transfer returns false and shows exactly one error message.
    QVERIFY(!Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
    QCOMPARE(m_mensajes->mensajes().size(), 1);
    QVERIFY2(m_mensajes->mensajes().first().texto.startsWith(u"Ha ocurrido un error, intentelo nuevamente "_s),
             qPrintable(m_mensajes->mensajes().first().texto));
    const Estado despues = Estado::De(*factura);
    // Lines, tax rows, counters, flag, totals and the temporary table all match the snapshot, so
    // nothing written before the failure remains.
    QCOMPARE(despues.lineas, antes.lineas);
    QCOMPARE(despues.impuestos, antes.impuestos);
    QCOMPARE(despues.filasImpuestos, antes.filasImpuestos);
    QCOMPARE(despues.contadores, antes.contadores);
    QCOMPARE(despues.deTickets, antes.deTickets);
    QCOMPARE(despues.totales, antes.totales);
    QCOMPARE(despues.temporales, antes.temporales);

    // Once the table takes rows again the same tickets go in whole.
    QVERIFY(QuitarFallaEnTabla(u"TEMP_IMPUESTOS"_s));
    // The same list goes through again and adds 3 lines to what was there: two from one ticket and
    // one from the other.
    QVERIFY(Pasar_MSFGTicket_A_MSFGFactura(m_lista.get()));
    QCOMPARE(ModEstandar::PartidasFactura, antes.contadores.at(0) + 3);
}

#include "tst_TicketsFactura.moc"
