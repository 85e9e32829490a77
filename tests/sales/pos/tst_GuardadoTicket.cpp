/*
 * Exercises GuardarTicket, the counter sale's save, once per database engine that BaseDePrueba
 * lists. Most tests build a TicketCapturado with crearVentaMostrador from LineaVentaPrueba lines
 * and their temporary tax rows, call GuardarTicket, and read back the rows, folios and stock it
 * left. init prepares a fresh base for the row's engine and a message recorder, and hooks
 * ImprimirTicket so each print is recorded as a folio and warehouse pair; cleanup unhooks it
 * before clearing the base. Accepted saves are checked column by column. Refusals and injected
 * table failures are checked by comparing row counts, stock and temporary taxes before and after,
 * so a refused or failed save must leave nothing behind.
 */
#include "BaseDePrueba.h"
#include "DatosMostrador.h"
#include "Pruebas.h"
#include "ZonaHorariaPrueba.h"

#include "sales/pos/GuardadoTicket.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Fechas.h"
#include "core/db/PasosEsquema.h"
#include "doclines/ContadoresDocumento.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModVentaMostrador;
using namespace DatosMostrador;

namespace {

// Capture number the sale's temporary tax rows are filed under; crearVentaMostrador stores them
// with it and FilasTemporales reads them back by it, so a stored sale must leave none under it.
constexpr qint32 FolioTemp = 40;

// Monitors with VAT, a keyboard with its catalog discount, VAT and withheld
// ISR, and an airtime top-up with VAT. Their control numbers are not their
// positions, as after lines were removed.
QList<LineaVentaPrueba> TresLineas()
{
    // Two monitors at 100 make the 200 base of their Iva(200) row; the expected DETTICKET row
    // shows IMPORTE=200 and COSTO=55.5.
    LineaVentaPrueba monitores = Linea(u"A1"_s, u"MONITOR 24"_s, u"2"_s);
    monitores.precio = u"100"_s;
    monitores.costo = u"55.5"_s;
    monitores.control = 2;
    monitores.impuestos = {Iva(u"200"_s)};
    // No price is set, yet the saved row shows PRECIO=100, so Linea's default price applies; the
    // carriage return in the description must be stored as written.
    LineaVentaPrueba teclado = Linea(u"B2"_s, u"TECLADO\r - 10 % Desc $10.00"_s);
    // A discount of 10 on 100 leaves the 90 that both the VAT row and the withheld ISR row are
    // based on.
    teclado.descuento = u"10"_s;
    // Three decimals: DETTICKET stores this cost as 40.13, while DETAMOVTOS keeps 40.125.
    teclado.costo = u"40.125"_s;
    teclado.control = 4;
    teclado.impuestos = {Iva(u"90"_s), RetencionIsr(u"90"_s)};
    LineaVentaPrueba recarga = Linea(u"R50"_s, u"RECARGA DE TIEMPO AIRE 50"_s);
    recarga.unidad = u"SER"_s;
    recarga.precio = u"50"_s;
    // With pgravado at 0 the saved line shows IMPUESTO=0, yet its own VAT row of 50 is still
    // stored, and the top-up's amount of 58 includes it.
    recarga.pgravado = u"0"_s;
    recarga.costo = u"48"_s;
    // Controls 2, 4 and 5 skip numbers; the saved tax rows must come out under positions 1, 2 and
    // 3 instead.
    recarga.control = 5;
    recarga.impuestos = {Iva(u"50"_s)};
    return {monitores, teclado, recarga};
}

// What one ticket leaves in each table, for the "nothing stored" checks.
QStringList Cuentas()
{
    QStringList cuentas;
    // Counts rows in every table the save writes to, including EXISTENCIAS and TEMP_IMPUESTOS, as
    // entries like "TICKET 0". Comparing two such lists shows any row added or deleted.
    for (const QString &tabla : {u"TICKET"_s, u"DETTICKET"_s, u"IMPUESTOS"_s, u"VENTATIEMPO"_s, u"MOVTOS"_s,
                                 u"DETAMOVTOS"_s, u"EXISTENCIAS"_s, u"TEMP_IMPUESTOS"_s})
        cuentas << tabla + u" "_s + QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla));
    return cuentas;
}

// The VTA- concept's folio, which numbers the stock movements: "0" before any sale, "1" after the
// first.
QString FolioVenta()
{
    return Valor(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'VTA-'"_s).toString();
}

// Every stock row in a fixed order, so lists taken before and after a save compare directly.
QStringList Existencias()
{
    return Filas(u"SELECT ALMACEN, ARTICULO, EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s);
}

} // namespace

class tst_GuardadoTicket : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void filasDelTicket_data() { AgregarMotores(); }
    void filasDelTicket();
    void fechaConServidorEnUtc_data() { AgregarMotores(); }
    void fechaConServidorEnUtc();
    void foliosEntreSucursales_data() { AgregarMotores(); }
    void foliosEntreSucursales();
    void impuestosPorPartida_data() { AgregarMotores(); }
    void impuestosPorPartida();
    void existencias_data();
    void existencias();
    void rechazos_data();
    void rechazos();
    void fallaEnUnaTabla_data();
    void fallaEnUnaTabla();
    void indices_data() { AgregarMotores(); }
    void indices();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // Each (folio, almacen) pair the ImprimirTicket hook received, in call order; an empty list
    // means nothing was printed.
    QList<std::pair<qint32, qint32>> m_impresos;
};
KANTELO_PRUEBA(tst_GuardadoTicket)

void tst_GuardadoTicket::init()
{
    QFETCH(QString, motor);
    // PostgreSQL rows are skipped rather than failed when no server is available.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_impresos.clear();
    // Replacing the print hook keeps saves away from any printer and lets tests count prints; the
    // lambda captures this, so cleanup sets it back to nullptr first.
    ImprimirTicket = [this](qint32 folio, qint32 almacen) { m_impresos.append({folio, almacen}); };
}

void tst_GuardadoTicket::cleanup()
{
    ImprimirTicket = nullptr;
    m_mensajes.reset();
    m_base.Limpiar();
}

// Every row the save writes, column by column: the total and change are
// computed from the lines and their taxes, each line's taxes go under its
// position, the top-up's amount is its own line's with its tax.
void tst_GuardadoTicket::filasDelTicket()
{
    TicketCapturado t = crearVentaMostrador(TresLineas(), FolioTemp, Cliente());
    QVERIFY(!t.lineas.isEmpty());
    // What the checkout held: paid partly by card, a caption with an
    // apostrophe, a total stale since a line changed.
    t.pagos = {Decimal(300), Decimal(100), Decimal(), Decimal()};
    // Index 3 is the fourth caption, DESCPAGO4; the first three keep their defaults Efectivo,
    // Tarjeta and Vales. The apostrophes here and in the account number must reach the row intact.
    t.descripcionesPago[3] = u"Vale d'Oro"_s;
    t.numCtaPago = u"4152-'1234"_s;
    ErrorBD error;
    // A first sale on an empty base takes folio 1; the 400 paid against the recomputed 385.4
    // leaves the change of 14.6 checked below.
    QCOMPARE(GuardarTicket(t, error), 1);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));

    // 350 − 10 + (32 + 14.4 + 8) − 9
    QCOMPARE(Filas(u"SELECT CANCELADA, SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, PAGO1, PAGO2, PAGO3, PAGO4, "
                   u"DESCPAGO1, DESCPAGO2, DESCPAGO3, DESCPAGO4, IMPORTE, CAMBIO, MONEDA, TIPOCAMBIO, NUMCTAPAGO, "
                   u"FOLIOREFERENCIA, SERIEREFERENCIA, QUE, QUIEN, DONDE, SURTIDO FROM TICKET"_s),
             QStringList{u"CANCELADA=0; SUCURSAL=S1; ALMACEN=1; FOLIO=1; SERIE=A; IDCLIENTE="_s +
                         QString::number(Cliente()) +
                         u"; PAGO1=300; PAGO2=100; PAGO3=0; PAGO4=0; DESCPAGO1=Efectivo; DESCPAGO2=Tarjeta; "
                         u"DESCPAGO3=Vales; DESCPAGO4=Vale d'Oro; IMPORTE=385.4; CAMBIO=14.6; MONEDA=Pesos; "
                         u"TIPOCAMBIO=1; NUMCTAPAGO=4152-'1234; FOLIOREFERENCIA=0; SERIEREFERENCIA=; QUE=A; "
                         u"QUIEN=CAJERO; DONDE=CAJA1; SURTIDO=0"_s});
    // The ticket's FECHA and CUANDO must hold the same instant.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FECHA IS NOT NULL AND CUANDO = FECHA"_s), 1);

    // Partidas are renumbered 1 to 3 in the lines' order. The keyboard keeps its gross price of
    // 100 with DESCUENTOART=10, and its cost is rounded here to 40.13.
    QCOMPARE(Filas(u"SELECT ALMACEN, FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, UNIDAD, PRECIO, "
                   u"IMPUESTO, DESCUENTOART, IMPORTE, QUE, QUIEN, DONDE, COSTO FROM DETTICKET ORDER BY PARTIDA"_s),
             (QStringList{u"ALMACEN=1; FOLIO=1; SERIE=A; PARTIDA=1; ARTICULO=A1; DESCRIPCION=MONITOR 24; CANTIDAD=2; "
                          u"UNIDAD=PZA; PRECIO=100; IMPUESTO=16; DESCUENTOART=0; IMPORTE=200; QUE=A; QUIEN=CAJERO; "
                          u"DONDE=CAJA1; COSTO=55.5"_s,
                          u"ALMACEN=1; FOLIO=1; SERIE=A; PARTIDA=2; ARTICULO=B2; DESCRIPCION=TECLADO\r - 10 % Desc "
                          u"$10.00; CANTIDAD=1; UNIDAD=PZA; PRECIO=100; IMPUESTO=16; DESCUENTOART=10; IMPORTE=100; "
                          u"QUE=A; QUIEN=CAJERO; DONDE=CAJA1; COSTO=40.13"_s,
                          u"ALMACEN=1; FOLIO=1; SERIE=A; PARTIDA=3; ARTICULO=R50; DESCRIPCION=RECARGA DE TIEMPO AIRE "
                          u"50; CANTIDAD=1; UNIDAD=SER; PRECIO=50; IMPUESTO=0; DESCUENTOART=0; IMPORTE=50; QUE=A; "
                          u"QUIEN=CAJERO; DONDE=CAJA1; COSTO=48"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETTICKET WHERE CUANDO IS NULL"_s), 0);

    // Expected tax rows: the capture's controls 2, 4 and 5 become 1, 2 and 3, and the keyboard's
    // VAT and ISR share 2.
    ImpuestoPrueba iva200 = Iva(u"200"_s), iva90 = Iva(u"90"_s), isr90 = RetencionIsr(u"90"_s), iva50 = Iva(u"50"_s);
    iva200.control = 1;
    iva200.articulo = u"A1"_s;
    iva90.control = isr90.control = 2;
    iva90.articulo = isr90.articulo = u"B2"_s;
    iva50.control = 3;
    iva50.articulo = u"R50"_s;
    // FilasGuardadas reads the stored tax rows of series A, folio 1, in the order compared here.
    QCOMPARE(FilasGuardadas(u"A"_s, 1), (QStringList{Fila(iva200), Fila(iva90), Fila(isr90), Fila(iva50)}));

    // The top-up's 58 is its 50 plus the 8 of its VAT. It starts as PENDIENTE and points at folio
    // 1.
    QCOMPARE(Filas(u"SELECT STATUS, FOLIOTICKET, COMPANIA, ARTCOMPANIA, ARTSERVICIO, NUMERO, IMPORTE, QUE, QUIEN, "
                   u"DONDE FROM VENTATIEMPO"_s),
             QStringList{u"STATUS=PENDIENTE; FOLIOTICKET=1; COMPANIA=; ARTCOMPANIA=; ARTSERVICIO=R50; NUMERO=; "
                         u"IMPORTE=58; QUE=A; QUIEN=CAJERO; DONDE=CAJA1"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VENTATIEMPO WHERE FECHA IS NOT NULL AND CUANDO IS NOT NULL "
                         u"AND ID IS NOT NULL"_s),
             1);

    // One movement for the whole ticket, referencing series A and folio 1, numbered with the
    // concept's new folio.
    QCOMPARE(Filas(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, OBSERVACIONES, QUIEN FROM MOVTOS"_s),
             QStringList{u"ALMACEN=1; CONCEPTO=VTA-; MOVIMIENTO=1; CPTOREF=A; REFERENCIA=1; OBSERVACIONES=; "
                         u"QUIEN=CAJERO"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE FECHA IS NOT NULL"_s), 1);
    QCOMPARE(FolioVenta(), u"1"_s);
    // Each line becomes one movement partida with its quantity and unrounded cost.
    QCOMPARE(Filas(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS "
                   u"ORDER BY PARTIDA"_s),
             (QStringList{u"ALMACEN=1; CONCEPTO=VTA-; MOVIMIENTO=1; PARTIDA=1; ARTICULO=A1; CANTIDAD=2; COSTO=55.5"_s,
                          u"ALMACEN=1; CONCEPTO=VTA-; MOVIMIENTO=1; PARTIDA=2; ARTICULO=B2; CANTIDAD=1; "
                          u"COSTO=40.125"_s,
                          u"ALMACEN=1; CONCEPTO=VTA-; MOVIMIENTO=1; PARTIDA=3; ARTICULO=R50; CANTIDAD=1; "
                          u"COSTO=48"_s}));
    // The service had no stock row and, with stock not managed, got one.
    QCOMPARE(Existencias(), (QStringList{u"ALMACEN=1; ARTICULO=A1; EXISTENCIA=8"_s,
                                         u"ALMACEN=1; ARTICULO=B2; EXISTENCIA=4"_s,
                                         u"ALMACEN=1; ARTICULO=R50; EXISTENCIA=-1"_s,
                                         u"ALMACEN=2; ARTICULO=A1; EXISTENCIA=7"_s}));

    // Once the sale is stored, its temporary taxes are gone, the last folio is published, and the
    // ticket is marked as charged and printed once as folio 1 of warehouse 1.
    QCOMPARE(FilasTemporales(FolioTemp), QStringList());
    QCOMPARE(ModEstandar::UltimoFolioTicket, 1);
    QVERIFY(ModEstandar::TicketCobrado);
    QCOMPARE(m_impresos, (QList<std::pair<qint32, qint32>>{{1, 1}}));
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// A workstation in Mexico City on a server kept in UTC: the ticket, its
// lines and its stock movement carry the workstation's clock.
void tst_GuardadoTicket::fechaConServidorEnUtc()
{
    // Holds the workstation's zone at Mexico City for the rest of the test.
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    QVERIFY(ZonaHorariaPrueba::ServidorEnUtc(m_base));
    LineaVentaPrueba linea = Linea(u"A1"_s, u"MONITOR 24"_s);
    linea.impuestos = {Iva(u"100"_s)};
    const TicketCapturado t = crearVentaMostrador({linea}, FolioTemp, Cliente());
    QVERIFY(!t.lineas.isEmpty());
    // Taken before the save. An empty answer from FueraDelReloj for each stored date passes; any
    // other answer is reported as the failure.
    const QDateTime antes = ZonaHorariaPrueba::Reloj();
    ErrorBD error;
    QCOMPARE(GuardarTicket(t, error), 1);
    for (const QString &sql :
         {u"SELECT FECHA FROM TICKET"_s, u"SELECT CUANDO FROM DETTICKET"_s, u"SELECT FECHA FROM MOVTOS"_s}) {
        // Each column is read through LeerFecha before it is compared with the clock.
        const QString fuera = ZonaHorariaPrueba::FueraDelReloj(ModEstandar::LeerFecha(Valor(sql)), antes);
        QVERIFY2(fuera.isEmpty(), qPrintable(sql + u": "_s + fuera));
    }
}

// One folio sequence for every branch: tickets of two branches never share
// a folio, hence never their taxes or top-ups.
void tst_GuardadoTicket::foliosEntreSucursales()
{
    // Two sales in S1 and one in S2, each a single A1 line with its VAT.
    const struct {
        QString sucursal;
        qint32 almacen;
    } ventas[] = {{u"S1"_s, 1}, {u"S1"_s, 1}, {u"S2"_s, 2}};
    qint32 esperado = 0;
    for (const auto &v : ventas) {
        LineaVentaPrueba linea = Linea(u"A1"_s, u"MONITOR 24"_s);
        linea.impuestos = {Iva(u"100"_s)};
        TicketCapturado t = crearVentaMostrador({linea}, FolioTemp, Cliente());
        t.sucursal = v.sucursal;
        t.almacen = v.almacen;
        ErrorBD error;
        // Folios run 1, 2, 3 across branches: S2's first ticket gets 3, not 1.
        QCOMPARE(GuardarTicket(t, error), ++esperado);
        QCOMPARE(ModEstandar::UltimoFolioTicket, esperado);
    }
    QCOMPARE(Textos(u"SELECT SUCURSAL || ' ' || CAST(ALMACEN AS VARCHAR(5)) || ' ' || CAST(FOLIO AS VARCHAR(5)) "
                    u"FROM TICKET ORDER BY FOLIO"_s),
             (QStringList{u"S1 1 1"_s, u"S1 1 2"_s, u"S2 2 3"_s}));
    // One tax row per folio; had S2 restarted at folio 1, that folio would count two rows.
    QCOMPARE(Textos(u"SELECT CAST(FOLIO AS VARCHAR(5)) || ' ' || CAST(COUNT(*) AS VARCHAR(5)) FROM IMPUESTOS "
                    u"GROUP BY FOLIO ORDER BY FOLIO"_s),
             (QStringList{u"1 1"_s, u"2 1"_s, u"3 1"_s}));
    // Movement numbers follow the same sequence, each referencing its own ticket's folio.
    QCOMPARE(Textos(u"SELECT ALMACEN || ' ' || CAST(MOVIMIENTO AS VARCHAR(5)) || ' ' || "
                    u"CAST(REFERENCIA AS VARCHAR(5)) FROM MOVTOS ORDER BY MOVIMIENTO"_s),
             (QStringList{u"1 1 1"_s, u"1 2 2"_s, u"2 3 3"_s}));
    // Warehouse 1 sold two units from 10, and warehouse 2 one unit from 7.
    QCOMPARE(Existencia(u"1"_s, u"A1"_s), u"EXISTENCIA=8"_s);
    QCOMPARE(Existencia(u"2"_s, u"A1"_s), u"EXISTENCIA=6"_s);
}

// The same article on two lines, numbered in the reverse order of the
// lines, and the rows of a control no line holds (a removed line's): each
// line's taxes go under its own position, the stray rows nowhere.
void tst_GuardadoTicket::impuestosPorPartida()
{
    // Three units, then one unit, of the same article; the first line's control 7 is higher than
    // the second line's 3.
    LineaVentaPrueba primera = Linea(u"A1"_s, u"MONITOR 24"_s, u"3"_s);
    primera.control = 7;
    primera.impuestos = {Iva(u"300"_s)};
    LineaVentaPrueba segunda = Linea(u"A1"_s, u"MONITOR 24"_s, u"1"_s);
    segunda.control = 3;
    segunda.impuestos = {Iva(u"100"_s)};
    TicketCapturado t = crearVentaMostrador({primera, segunda}, FolioTemp, Cliente());
    QVERIFY(!t.lineas.isEmpty());
    // Control 5 belongs to no line: stored under this capture and login, the row must be deleted
    // by the save and never stored as a tax.
    ImpuestoPrueba suelta = Iva(u"1000"_s);
    suelta.control = 5;
    suelta.articulo = u"A1"_s;
    QVERIFY(crearImpuestoTemporal(FolioTemp, Login, suelta));
    // Another capture of the same login and the same capture of another
    // login are not this sale's.
    QVERIFY(crearImpuestoTemporal(FolioTemp + 1, Login, suelta));
    QVERIFY(crearImpuestoTemporal(FolioTemp, OtroLogin, suelta));
    // Pays 1000, well above the 400 of merchandise plus its 64 of VAT, so a short payment cannot
    // be what refuses the sale.
    t.pagos[0] = Decimal(1000);

    ErrorBD error;
    QCOMPARE(GuardarTicket(t, error), 1);
    ImpuestoPrueba uno = Iva(u"300"_s), dos = Iva(u"100"_s);
    uno.control = 1;
    dos.control = 2;
    uno.articulo = dos.articulo = u"A1"_s;
    // Saved by line position: the 300 under 1 and the 100 under 2, with no row from control 5.
    QCOMPARE(FilasGuardadas(u"A"_s, 1), (QStringList{Fila(uno), Fila(dos)}));
    QCOMPARE(FilasTemporales(FolioTemp), QStringList());
    // Rows under another capture number or another login survive the save's cleanup.
    QCOMPARE(FilasTemporales(FolioTemp + 1), QStringList{Fila(suelta)});
    QCOMPARE(FilasTemporales(FolioTemp, OtroLogin), QStringList{Fila(suelta)});
    // 10 less the 3 and 1 units sold.
    QCOMPARE(Existencia(u"1"_s, u"A1"_s), u"EXISTENCIA=6"_s);
}

void tst_GuardadoTicket::existencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("politica");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("rechazo");
    QTest::addColumn<QStringList>("despues");
    // Stock at the start of every row; the cases below list what must remain after the save.
    const QStringList antes = {u"ALMACEN=1; ARTICULO=A1; EXISTENCIA=10"_s, u"ALMACEN=1; ARTICULO=B2; EXISTENCIA=5"_s,
                               u"ALMACEN=2; ARTICULO=A1; EXISTENCIA=7"_s};
    // Copies antes with one row's stock replaced. section(u'=', 0, 2) keeps the text up to the
    // third '=', so con(0, "0") yields "ALMACEN=1; ARTICULO=A1; EXISTENCIA=0".
    const auto con = [&antes](int fila, const QString &existencia) {
        QStringList l = antes;
        l[fila] = l.at(fila).section(u'=', 0, 2) + u"="_s + existencia;
        return l;
    };
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "SI, toda la existencia"))
            << motor << u"SI"_s << u"A1"_s << u"10"_s << QString() << con(0, u"0"_s);
        // 10.5 is split into 5.25 and 5.25. Each half fits the 10 in stock; only their sum does
        // not, so the lines must be checked together.
        QTest::newRow(NombreFila(motor, "SI, falta una unidad"))
            << motor << u"SI"_s << u"A1"_s << u"10.5"_s << u"No hay Existencias del Producto: A1"_s << antes;
        // C3 has no stock row, so under SI the sale is refused rather than a row being created.
        QTest::newRow(NombreFila(motor, "SI, sin renglón de existencia"))
            << motor << u"SI"_s << u"C3"_s << u"1"_s << u"No hay Existencias del Producto: C3"_s << antes;
        // Under SI the service R50 is neither checked nor given a stock row, so the rows stay as
        // before.
        QTest::newRow(NombreFila(motor, "SI, un servicio no se revisa"))
            << motor << u"SI"_s << u"R50"_s << u"2"_s << QString() << antes;
        // NO sells past the stock: 10 − 12.25 = −2.25.
        QTest::newRow(NombreFila(motor, "NO, más de lo que hay"))
            << motor << u"NO"_s << u"A1"_s << u"12.25"_s << QString() << con(0, u"-2.25"_s);
        QStringList creada = antes;
        // Inserted third to match the ORDER BY ALMACEN, ARTICULO order; the row is created at zero
        // and taken to −2.
        creada.insert(2, u"ALMACEN=1; ARTICULO=C3; EXISTENCIA=-2"_s);
        QTest::newRow(NombreFila(motor, "NO, se crea el renglón"))
            << motor << u"NO"_s << u"C3"_s << u"2"_s << QString() << creada;
    }
}

// The stock policy inside the save: "SI" refuses merchandise the warehouse
// lacks, lines of the same article together; "NO" creates the missing row
// at zero, within the ticket's transaction, and takes it below zero.
void tst_GuardadoTicket::existencias()
{
    QFETCH(QString, politica);
    QFETCH(QString, articulo);
    QFETCH(QString, cantidad);
    QFETCH(QString, rechazo);
    QFETCH(QStringList, despues);
    // Two lines of the article, the quantity split between them.
    const Decimal mitad = Decimal::Leer(cantidad).Dividir(Decimal(2), 4);
    LineaVentaPrueba linea = Linea(articulo, u"ARTICULO"_s, mitad.Texto());
    LineaVentaPrueba otra = linea;
    otra.cantidad = (Decimal::Leer(cantidad) - mitad).Texto();
    TicketCapturado t = crearVentaMostrador({linea, otra}, FolioTemp, Cliente());
    QCOMPARE(t.lineas.size(), 2);
    t.usarExistencias = politica;

    ErrorBD error;
    const qint32 folio = GuardarTicket(t, error);
    QCOMPARE(error.descripcion(), rechazo);
    // A refused save returns folio 0 and stores no ticket; an accepted one takes folio 1.
    QCOMPARE(folio, rechazo.isEmpty() ? 1 : 0);
    QCOMPARE(Existencias(), despues);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET"_s), rechazo.isEmpty() ? 1 : 0);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_GuardadoTicket::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("rechazo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each row pairs a case name that rechazos applies with the exact message the save must
        // return.
        QTest::newRow(NombreFila(motor, "venta vaciada")) << motor << u"vacia"_s << MensajeSinPartidas;
        QTest::newRow(NombreFila(motor, "existencias sin configurar")) << motor << u"politica"_s << MensajeSinExistencias;
        QTest::newRow(NombreFila(motor, "pago menor al total recalculado")) << motor << u"pago"_s << MensajePagoMenor;
        QTest::newRow(NombreFila(motor, "sin concepto VTA-"))
            << motor << u"concepto"_s << u"El concepto VTA- no se encuentra registrado"_s;
    }
}

// What stops a charge before the save begins: nothing is written, nothing
// waits for the user, the sale's taxes stay for the next charge.
void tst_GuardadoTicket::rechazos()
{
    QFETCH(QString, caso);
    QFETCH(QString, rechazo);
    LineaVentaPrueba linea = Linea(u"B2"_s, u"TECLADO"_s);
    linea.descuento = u"10"_s;
    linea.impuestos = {Iva(u"90"_s)};
    TicketCapturado t = crearVentaMostrador({linea}, FolioTemp, Cliente());
    // The capture's first payment equals its total: 90 after the discount plus 14.4 of VAT.
    QCOMPARE(t.pagos[0], Decimal::Leer(u"104.4"_s));
    if (caso == u"vacia"_s)
        t.lineas.clear();
    else if (caso == u"politica"_s)
        t.usarExistencias.clear();
    else if (caso == u"concepto"_s)
        QVERIFY(Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'VTA-'"_s));
    else
        // The sale grew after the checkout took its total: a second tax row
        // of the line raises it by a cent.
        QVERIFY(crearImpuestoTemporal(FolioTemp, Login, [] {
            // 16% of 0.0625 is 0.01, which lifts the recomputed total to 104.41 against the 104.4
            // paid.
            ImpuestoPrueba i = Iva(u"0.0625"_s);
            i.control = 1;
            i.partida = 2;
            i.articulo = u"B2"_s;
            return i;
        }()));
    // Taken after the setup, so the deletion of VTA- and the extra temporary row are not counted
    // as the save's doing.
    const QStringList cuentas = Cuentas();

    ErrorBD error;
    QCOMPARE(GuardarTicket(t, error), 0);
    QCOMPARE(error.descripcion(), rechazo);
    QCOMPARE(Cuentas(), cuentas);
    // The published folio, the charged flag and the print list all keep their initial state.
    QCOMPARE(ModEstandar::UltimoFolioTicket, 0);
    QVERIFY(!ModEstandar::TicketCobrado);
    QVERIFY(m_impresos.isEmpty());
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_GuardadoTicket::fallaEnUnaTabla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("evento");
    // One entry for each write the save makes: ticket, lines, taxes, top-up, movement, the
    // concept's folio update, movement lines, the zero stock row, the stock update and the
    // deletion of the temporary taxes.
    const std::pair<const char *, const char *> fallas[] = {
        {"TICKET", "INSERT"},      {"DETTICKET", "INSERT"},   {"IMPUESTOS", "INSERT"},
        {"VENTATIEMPO", "INSERT"}, {"MOVTOS", "INSERT"},      {"CONCEPTOS", "UPDATE"},
        {"DETAMOVTOS", "INSERT"},  {"EXISTENCIAS", "INSERT"}, {"EXISTENCIAS", "UPDATE"},
        {"TEMP_IMPUESTOS", "DELETE"}};
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[tabla, evento] : fallas)
            QTest::newRow(NombreFila(motor, QByteArray(QByteArray(evento) + ' ' + tabla).constData()))
                << motor << QString::fromLatin1(tabla) << QString::fromLatin1(evento);
}

// Whichever table refuses its rows, the ticket is stored whole or not at
// all: no row of it, the concept's folio and the stock as they were, the
// sale's taxes kept; the same charge, once the table takes rows again,
// stores the whole ticket.
void tst_GuardadoTicket::fallaEnUnaTabla()
{
    QFETCH(QString, tabla);
    QFETCH(QString, evento);
    QList<LineaVentaPrueba> lineas = TresLineas();
    // A line whose article has no stock row: the zero row is written too.
    LineaVentaPrueba llave = Linea(u"C3"_s, u"LLAVE D'ESTRIAS"_s);
    // C3 has no stock row, so the save must insert its zero row, which gives the EXISTENCIAS
    // INSERT case something to refuse.
    llave.control = 9;
    lineas.append(llave);
    const TicketCapturado t = crearVentaMostrador(lineas, FolioTemp, Cliente());
    QCOMPARE(t.lineas.size(), 4);
    const QStringList cuentas = Cuentas();
    const QStringList existencias = Existencias();
    // The sale's temporary taxes before the save; a failed save must leave them in place for the
    // retry.
    const QStringList temporales = FilasTemporales(FolioTemp);
    // Makes the chosen table refuse the chosen event; the error must then carry "falla de prueba".
    QVERIFY(FallarEnTabla(tabla, evento));

    ErrorBD error;
    QCOMPARE(GuardarTicket(t, error), 0);
    QVERIFY2(error.descripcion().contains(u"falla de prueba"_s), qPrintable(error.descripcion()));
    QCOMPARE(Cuentas(), cuentas);
    QCOMPARE(Existencias(), existencias);
    // The concept's folio is still 0 even when only a later step fails, so its update is undone
    // along with the rest.
    QCOMPARE(FolioVenta(), u"0"_s);
    QCOMPARE(FilasTemporales(FolioTemp), temporales);
    QCOMPARE(ModEstandar::UltimoFolioTicket, 0);
    QVERIFY(!ModEstandar::TicketCobrado);
    QVERIFY(m_impresos.isEmpty());

    // The retry passes the same error object, so the !error.hay() check requires the save to clear
    // the earlier failure.
    QVERIFY(QuitarFallaEnTabla(tabla));
    QCOMPARE(GuardarTicket(t, error), 1);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    // Four lines and four tax rows: the monitors' VAT, the keyboard's VAT and ISR, and the
    // top-up's VAT; C3 carries none.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETTICKET WHERE FOLIO = 1"_s), 4);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS WHERE SERIE = 'A' AND FOLIO = 1"_s), 4);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VENTATIEMPO WHERE FOLIOTICKET = 1"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETAMOVTOS WHERE CONCEPTO = 'VTA-' AND MOVIMIENTO = 1"_s), 4);
    QCOMPARE(FolioVenta(), u"1"_s);
    // C3's row was created at zero and had one unit taken.
    QCOMPARE(Existencia(u"1"_s, u"C3"_s), u"EXISTENCIA=-1"_s);
    QCOMPARE(FilasTemporales(FolioTemp), QStringList());
    QCOMPARE(ModEstandar::UltimoFolioTicket, 1);
    QCOMPARE(m_impresos, (QList<std::pair<qint32, qint32>>{{1, 1}}));
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// The save's reads by folio, the ticket's lines and taxes, and the sale's
// temporary taxes go through an index: they do not slow down as tickets
// pile up. The start step makes them once.
void tst_GuardadoTicket::indices()
{
    // Runs the index step a second time; it must succeed with the indexes already present.
    ModEstandar::CrearIndicesArticulos(); // a second start finds them in place
    const struct {
        const char *sql;
        QVariantList valores;
        const char *indice;
    } consultas[] = {
        {"SELECT COALESCE(MAX(FOLIO), 0) + 1 FROM TICKET", {}, "IX_TICKET_FOLIO"},
        {"SELECT PARTIDA FROM DETTICKET WHERE FOLIO = ? AND ALMACEN = ?", {7, 1}, "IX_DETTICKET_FOLIO_ALMACEN"},
        {"SELECT IMPORTE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?",
         {7, Login},
         "IX_TEMP_IMPUESTOS_QUIEN_FOLIO_TEMP"},
        {"SELECT IMPORTE FROM IMPUESTOS WHERE SERIE = ? AND FOLIO = ?", {u"A"_s, 7}, "IX_IMPUESTOS_SERIE_FOLIO"},
    };
    // Each statement's plan must name its index, compared without regard to case.
    for (const auto &c : consultas) {
        // PlanConsulta returns the engine's plan for the statement with the listed values bound.
        const QString plan = PlanConsulta(QString::fromLatin1(c.sql), c.valores);
        QVERIFY2(plan.contains(QString::fromLatin1(c.indice), Qt::CaseInsensitive),
                 qPrintable(QString::fromLatin1(c.sql) + u"\n"_s + plan));
    }
}

#include "tst_GuardadoTicket.moc"
