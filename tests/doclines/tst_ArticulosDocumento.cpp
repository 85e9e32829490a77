/*
 * Drives the routines that turn a picked article into a line of the invoice, credit-note and quote
 * windows, and checks what each one leaves behind. Each test row opens the engine named by its
 * motor column, lays down the line fixture and starts a message recorder. Cleanup drops the
 * recorder and clears the database. A test makes articles and customers with the DatosLineas
 * helpers, opens an AnfitrionPrueba for one window origin, and adds through Agregar or by calling
 * a routine directly. It then compares grid cells, the module's line and control counters, the
 * temporary tax rows and the totals boxes. Celda and PonerCelda count rows from 1;
 * QTableWidget::item counts from 0.
 */
#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosLineas.h"
#include "Pruebas.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// The three line routines by the origin of their window.
bool Agregar(AnfitrionPrueba &anfitrion, const QString &articulo, qint32 cliente)
{
    // The routine fills this on failure, and its description is printed so that a failed QVERIFY
    // on the result shows the database's reason.
    ErrorBD error;
    bool hecho = false;
    // Invoice and credit note each have their own routine; any other origin, which is the quote in
    // these tests, takes the quote routine. Every call passes the same 1 and Decimal(1) arguments.
    switch (anfitrion.origen()) {
    case Origen::Factura:
        hecho = AgregarArticuloDocumento(anfitrion, articulo, cliente, 1, Decimal(1), &error);
        break;
    case Origen::NotaCredito:
        hecho = AgregarArticuloNotaDeCredito(anfitrion, articulo, cliente, 1, Decimal(1), &error);
        break;
    default:
        hecho = AgregarArticuloCotizacion(anfitrion, articulo, cliente, 1, Decimal(1), &error);
        break;
    }
    if (!hecho)
        qWarning("%s", qPrintable(error.descripcion()));
    return hecho;
}

// Every cell of the grid, row by row, "cell|cell|...".
QStringList Filas(const QTableWidget *grid)
{
    QStringList filas;
    // r runs from 1 to rowCount because Celda counts rows from 1. Comparing the joined rows lets
    // one QCOMPARE catch a change in any cell.
    for (int r = 1; r <= grid->rowCount(); ++r) {
        QStringList celdas;
        for (int c = 0; c < grid->columnCount(); ++c)
            celdas << Celda(grid, r, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

// The tax rows of the window's capture.
QStringList Impuestos(int origen = Origen::Factura)
{
    // Reads the temporary tax rows filed under the folio that the origin's counters hold. With the
    // default origin these are the invoice's rows.
    return FilasTemporales(*ContadoresDe(origen).folioTemp);
}

DatosArticuloLinea Articulo(const QString &codigo)
{
    // Everything except the code keeps the struct's defaults: PRECIO to PRECIO6 of 10 to 60, no
    // discount, 16 % taxed, cost 55.5, keys 43211500 and H87, object 02 and one IVA.
    DatosArticuloLinea datos;
    datos.codigo = codigo;
    return datos;
}

// A1 of the worked example: 100 at level 2, 10 % off, 16 % taxed.
DatosArticuloLinea ArticuloA1()
{
    DatosArticuloLinea a1 = Articulo(u"A1"_s);
    a1.descripcion = u"MONITOR 24"_s;
    // Index 1 is PRECIO2, so a level-2 customer is charged 100, and the 10 % discount takes 10 off
    // it.
    a1.precios[1] = u"100"_s;
    a1.pdescuento = u"10"_s;
    return a1;
}

} // namespace

// A picked article as a line of the invoice, quote and credit-note windows:
// priced at the customer's level, raised when already on a line, refused for
// a customer without a valid level, with each window's differences.
class tst_ArticulosDocumento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void ejemploDeFactura_data() { AgregarMotores(); }
    void ejemploDeFactura();
    void subidaConSuPrecio_data();
    void subidaConSuPrecio();
    void controlesNuevos_data() { AgregarMotores(); }
    void controlesNuevos();
    void articuloDesconocido_data() { AgregarMotores(); }
    void articuloDesconocido();
    void nivelInvalido_data();
    void nivelInvalido();
    void preciosPorNivel_data();
    void preciosPorNivel();
    void notaConPrecioFacturado_data();
    void notaConPrecioFacturado();
    void diferenciasPorVentana_data();
    void diferenciasPorVentana();
    void objetoImpuesto_data();
    void objetoImpuesto();
    void textosDeLinea_data();
    void textosDeLinea();
    void falloLlegaAlLlamador_data() { AgregarMotores(); }
    void falloLlegaAlLlamador();
    void numerosGrandes_data() { AgregarMotores(); }
    void numerosGrandes();
    void ventanasSeparadas_data() { AgregarMotores(); }
    void ventanasSeparadas();

private:
    // Opened in init for the row's engine and cleared in cleanup.
    BaseDePrueba m_base;
    // Recreated for every test row, so each test sees only the messages raised by its own calls.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_ArticulosDocumento)

void tst_ArticulosDocumento::init()
{
    // Every _data function supplies a motor column, because init reads it for every row.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Must succeed first: the tax tables, SAT rows and counters that the line routines read all
    // come from this fixture, and the tests count on the counters being 0 afterwards.
    QVERIFY(PrepararDatosLineas());
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_ArticulosDocumento::cleanup()
{
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_ArticulosDocumento::ejemploDeFactura()
{
    // Worked example: level 2 gives price 100, and 10 % off is 10. The amount is 1 × 100 = 100,
    // the taxed base is 100 − 10 = 90, IVA is 90 × 0.16 = 14.4, and the total is 90 + 14.4 =
    // 104.4.
    QVERIFY(crearArticuloLinea(ArticuloA1()) > 0);
    const qint32 cliente = crearClienteConNivel(2);
    AnfitrionPrueba factura(Origen::Factura);
    QTableWidget *grid = factura.findChild<QTableWidget *>(u"MSFGFactura"_s);
    QVERIFY(grid);

    // Blanks around the code do not stop the lookup; the cell shows A1.
    QVERIFY(Agregar(factura, u" A1 "_s, cliente));
    QCOMPARE(grid->rowCount(), 1);
    // All twenty columns of the new line. The description carries the discount text, the Marca
    // cell holds MarcaVacia, cost 55.5 shows as 55.50, and the row ends with the SAT keys, line
    // number 1 and object 02.
    const QStringList esperada = {u"A1"_s,         u"MONITOR 24\r - 10 % Desc $10.00"_s,
                                  u"1.000000"_s,   QString(),
                                  u"PZA"_s,        u"100.000000"_s,
                                  u"16.00"_s,      u"10.000000"_s,
                                  u"100.000000"_s, MarcaVacia,
                                  QString(),       QString(),
                                  QString(),       QString(),
                                  QString(),       u"55.50"_s,
                                  u"43211500"_s,   u"H87"_s,
                                  u"1"_s,          u"02"_s};
    QCOMPARE(Filas(grid), QStringList{esperada.join(u'|')});
    // The picture column holds a pixmap. item() counts rows from 0, so row 0 is the line that
    // Celda calls 1.
    QVERIFY(!grid->item(0, ColLinea::Imagen)->data(Qt::DecorationRole).value<QPixmap>().isNull());
    QCOMPARE(grid->currentRow(), 0);
    // Focus ends on the new line's Marca cell.
    QCOMPARE(grid->currentColumn(), ColLinea::Marca);
    QCOMPARE(ModEstandar::PartidasFactura, 1);
    QCOMPARE(ModEstandar::ControlFactura, 1);
    QCOMPARE(Impuestos(), QStringList{u"1 1 A1 Traslado 002 Tasa 90 0.16 14.4"_s});
    // Adding a line disables the load-ticket button.
    QVERIFY(!factura.cmdCargarTicket()->isEnabled());
    QCOMPARE(factura.cajasTotales().TDBTotalImpuestosTraslados->Valor(), Decimal::Leer(u"14.4"_s));
    QCOMPARE(factura.cajasTotales().tdbTotal->Valor(), Decimal::Leer(u"104.4"_s));

    // The same article again raises its line: nothing added, taxes re-based.
    factura.cmdCargarTicket()->setEnabled(true);
    // The raise doubles everything: quantity 2, discount 20, amount 200, base 200 − 20 = 180, IVA
    // 28.8 and total 208.8. The discount text in the description loses its dollar sign.
    QVERIFY(Agregar(factura, u"A1"_s, cliente));
    QVERIFY(!factura.cmdCargarTicket()->isEnabled());
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(Celda(grid, 1, ColLinea::Cantidad), u"2.000000"_s);
    QCOMPARE(Celda(grid, 1, ColLinea::Descuento), u"20.000000"_s);
    QCOMPARE(Celda(grid, 1, ColLinea::Descripcion), u"MONITOR 24\r - 10 % Desc 20.00"_s);
    QCOMPARE(Celda(grid, 1, ColLinea::Importe), u"200.000000"_s);
    QCOMPARE(Celda(grid, 1, ColLinea::Partida), u"1"_s);
    QCOMPARE(ModEstandar::PartidasFactura, 1);
    QCOMPARE(ModEstandar::ControlFactura, 1);
    QCOMPARE(Impuestos(), QStringList{u"1 1 A1 Traslado 002 Tasa 180 0.16 28.8"_s});
    QCOMPARE(factura.cajasTotales().tdbTotal->Valor(), Decimal::Leer(u"208.8"_s));
    // Neither add shows a message.
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_ArticulosDocumento::subidaConSuPrecio_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("origen");
    QTest::addColumn<QString>("costo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The quote keeps the cost a line was given; the others write the current one.
        QTest::newRow(NombreFila(motor, "factura")) << motor << Origen::Factura << u"55.50"_s;
        QTest::newRow(NombreFila(motor, "nota")) << motor << Origen::NotaCredito << u"55.50"_s;
        QTest::newRow(NombreFila(motor, "cotización")) << motor << Origen::Cotizacion << u"1.00"_s;
    }
}

void tst_ArticulosDocumento::subidaConSuPrecio()
{
    QFETCH(int, origen);
    QFETCH(QString, costo);
    QVERIFY(crearArticuloLinea(ArticuloA1()) > 0);
    const qint32 cliente = crearClienteConNivel(2);
    AnfitrionPrueba ventana(origen);
    QTableWidget *grid = ventana.gridLineas();
    QVERIFY(Agregar(ventana, u"A1"_s, cliente));
    // The user priced the line at 80 and the cost column was left stale.
    PonerCelda(grid, 1, ColLinea::Precio, u"80.000000"_s);
    PonerCelda(grid, 1, ColLinea::CostoP, u"1.00"_s);

    // The raise keeps the typed price, so the amount is 2 × 80 = 160. The discount of 18 is the
    // first unit's 10 plus 10 % of 80. The base is 160 − 18 = 142 and IVA is 22.72.
    QVERIFY(Agregar(ventana, u"A1"_s, cliente));
    QCOMPARE(Celda(grid, 1, ColLinea::Precio), u"80.000000"_s);
    QCOMPARE(Celda(grid, 1, ColLinea::Importe), u"160.000000"_s);
    QCOMPARE(Celda(grid, 1, ColLinea::Descuento), u"18.000000"_s);
    // Invoice and note write the article's 55.50 over the stale 1.00; the quote keeps 1.00.
    QCOMPARE(Celda(grid, 1, ColLinea::CostoP), costo);
    // Every window produces the same tax row, read from that window's own temporary folio.
    QCOMPARE(Impuestos(origen), QStringList{u"1 1 A1 Traslado 002 Tasa 142 0.16 22.72"_s});
}

void tst_ArticulosDocumento::controlesNuevos()
{
    // B'2 contains an apostrophe, so a code with a quote character must pass through the lookups
    // and reach the tax rows unchanged.
    for (const QString &codigo : {u"A1"_s, u"B'2"_s, u"C3"_s})
        QVERIFY(crearArticuloLinea(Articulo(codigo)) > 0);
    // Level 1 with the default prices: each line costs 10 with no discount, so the base is 10 and
    // IVA is 1.6.
    const qint32 cliente = crearClienteConNivel(1);
    AnfitrionPrueba factura(Origen::Factura);
    QTableWidget *grid = factura.gridLineas();
    for (const QString &codigo : {u"A1"_s, u"B'2"_s, u"C3"_s})
        QVERIFY(Agregar(factura, codigo, cliente));
    QCOMPARE(grid->rowCount(), 3);
    QStringList columnas;
    for (int r = 1; r <= 3; ++r)
        columnas << Celda(grid, r, ColLinea::Articulo) + u'|' + Celda(grid, r, ColLinea::Partida);
    // The line number follows the order of adding, and both counters reach 3.
    QCOMPARE(columnas, (QStringList{u"A1|1"_s, u"B'2|2"_s, u"C3|3"_s}));
    QCOMPARE(ModEstandar::PartidasFactura, 3);
    QCOMPARE(ModEstandar::ControlFactura, 3);
    QCOMPARE(Impuestos(), (QStringList{u"1 1 A1 Traslado 002 Tasa 10 0.16 1.6"_s,
                                       u"2 1 B'2 Traslado 002 Tasa 10 0.16 1.6"_s,
                                       u"3 1 C3 Traslado 002 Tasa 10 0.16 1.6"_s}));
    // Alternating colours follow every new line.
    QCOMPARE(grid->item(1, ColLinea::Articulo)->background().color(), ColorRenglonPar);
    // Item rows 1 and 2 are the second and third lines: even lines get ColorRenglonPar and odd
    // lines get ColorRenglonNon.
    QCOMPARE(grid->item(2, ColLinea::Articulo)->background().color(), ColorRenglonNon);

    // The window deletes the first line and lowers its counters, as it does:
    // the next line still gets a number no line carries.
    grid->removeRow(0);
    --ModEstandar::PartidasFactura;
    --ModEstandar::ControlFactura;
    QVERIFY(Agregar(factura, u"A1"_s, cliente));
    QCOMPARE(Celda(grid, 3, ColLinea::Articulo) + u'|' + Celda(grid, 3, ColLinea::Partida), u"A1|4"_s);
    QCOMPARE(ModEstandar::ControlFactura, 4);
}

void tst_ArticulosDocumento::articuloDesconocido()
{
    QVERIFY(crearArticuloLinea(ArticuloA1()) > 0);
    const qint32 cliente = crearClienteConNivel(2);
    AnfitrionPrueba factura(Origen::Factura);
    QVERIFY(Agregar(factura, u"A1"_s, cliente));
    factura.cmdCargarTicket()->setEnabled(true);
    const QStringList antes = Filas(factura.gridLineas());
    const QStringList impuestos = Impuestos();
    const Decimal total = factura.cajasTotales().tdbTotal->Valor();

    // An unknown code still reports success. It leaves the grid, tax rows, counters, total and the
    // re-enabled button as they were, and shows nothing.
    QVERIFY(Agregar(factura, u"NO-EXISTE"_s, cliente));
    QCOMPARE(Filas(factura.gridLineas()), antes);
    QCOMPARE(Impuestos(), impuestos);
    QCOMPARE(ModEstandar::PartidasFactura, 1);
    QCOMPARE(ModEstandar::ControlFactura, 1);
    QCOMPARE(factura.cajasTotales().tdbTotal->Valor(), total);
    QVERIFY(factura.cmdCargarTicket()->isEnabled());
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_ArticulosDocumento::nivelInvalido_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("nivel");
    QTest::addColumn<bool>("existe");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Every row creates a customer. Levels 0, NULL and 7 fall outside 1 to 6; the last row
        // uses a valid level but asks with an ID that has no customer.
        QTest::newRow(NombreFila(motor, "nivel 0")) << motor << QVariant(0) << true;
        QTest::newRow(NombreFila(motor, "sin nivel")) << motor << QVariant() << true;
        QTest::newRow(NombreFila(motor, "nivel 7")) << motor << QVariant(7) << true;
        QTest::newRow(NombreFila(motor, "sin cliente")) << motor << QVariant(1) << false;
    }
}

void tst_ArticulosDocumento::nivelInvalido()
{
    QFETCH(QVariant, nivel);
    QFETCH(bool, existe);
    QVERIFY(crearArticuloLinea(ArticuloA1()) > 0);
    const qint32 cliente = crearClienteConNivel(nivel);
    QVERIFY(cliente > 0);
    AnfitrionPrueba factura(Origen::Factura);
    const QStringList antes = Filas(factura.gridLineas());

    // Asks with an ID 1000 past the customer just made, which the test treats as absent.
    QVERIFY(Agregar(factura, u"A1"_s, existe ? cliente : cliente + 1000));
    // Each case shows the same single exclamation, and Agregar still returns true.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | El cliente del documento no tiene un tipo de precio válido (1 a 6)."_s});
    QCOMPARE(Filas(factura.gridLineas()), antes);
    QCOMPARE(ModEstandar::PartidasFactura, 0);
    QCOMPARE(ModEstandar::ControlFactura, 0);
    // No line, counter change or TEMP_IMPUESTOS row is left behind, and the load-ticket button
    // stays enabled.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 0);
    QVERIFY(factura.cmdCargarTicket()->isEnabled());
}

void tst_ArticulosDocumento::notaConPrecioFacturado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("nivel");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "nivel 2")) << motor << QVariant(2);
        // The NULL level, which nivelInvalido shows the invoice refusing, must not matter here
        // because the invoiced price is given.
        QTest::newRow(NombreFila(motor, "sin nivel")) << motor << QVariant();
    }
}

// A credit note's line priced by its invoice, 90 less 20 %: the new line and
// its raise take that price and discount over the catalog's 10 %, whatever
// the customer's level, which nothing then asks for.
void tst_ArticulosDocumento::notaConPrecioFacturado()
{
    QFETCH(QVariant, nivel);
    QVERIFY(crearArticuloLinea(ArticuloA1()) > 0);
    const qint32 cliente = crearClienteConNivel(nivel);
    AnfitrionPrueba nota(Origen::NotaCredito);
    QTableWidget *grid = nota.gridLineas();
    // Invoiced price 90 with a 20 % discount, passed as the routine's last argument; the catalog
    // says PRECIO2 100 and 10 %.
    const PrecioFacturado facturado{Decimal(90), Decimal(20)};
    const auto figuras = [grid] {
        QStringList celdas;
        for (int c : {ColLinea::Descripcion, ColLinea::Cantidad, ColLinea::Precio, ColLinea::Descuento,
                      ColLinea::Importe})
            celdas << Celda(grid, 1, c);
        return celdas.join(u'|');
    };
    ErrorBD error;
    QVERIFY2(AgregarArticuloNotaDeCredito(nota, u"A1"_s, cliente, 1, Decimal(1), &error, facturado),
             qPrintable(error.descripcion()));
    // New line: 20 % of 90 is 18, and the amount is 90.
    QCOMPARE(figuras(), u"MONITOR 24\r - 20 % Desc $18.00|1.000000|90.000000|18.000000|90.000000"_s);
    QVERIFY2(AgregarArticuloNotaDeCredito(nota, u"A1"_s, cliente, 1, Decimal(1), &error, facturado),
             qPrintable(error.descripcion()));
    // Raise: quantity 2, discount 36, amount 180, base 180 − 36 = 144 and IVA 23.04. No level
    // message appears, even with a NULL level.
    QCOMPARE(figuras(), u"MONITOR 24\r - 20 % Desc 36.00|2.000000|90.000000|36.000000|180.000000"_s);
    QCOMPARE(Impuestos(Origen::NotaCredito), QStringList{u"1 1 A1 Traslado 002 Tasa 144 0.16 23.04"_s});
    QVERIFY2(m_mensajes->mensajes().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
}

void tst_ArticulosDocumento::preciosPorNivel_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("precio");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "nivel 1")) << motor << 1 << u"10.000000"_s;
        QTest::newRow(NombreFila(motor, "nivel 2")) << motor << 2 << u"20.000000"_s;
        // Level n reads precios[n − 1]. Level 3 hits the NULL PRECIO3 and shows 0.
        QTest::newRow(NombreFila(motor, "nivel 3 sin precio")) << motor << 3 << u"0.000000"_s;
        // 1234.5678 shows with a thousands comma and six decimals.
        QTest::newRow(NombreFila(motor, "nivel 4")) << motor << 4 << u"1,234.567800"_s;
        QTest::newRow(NombreFila(motor, "nivel 5")) << motor << 5 << u"50.000000"_s;
        QTest::newRow(NombreFila(motor, "nivel 6")) << motor << 6 << u"60.000000"_s;
    }
}

void tst_ArticulosDocumento::preciosPorNivel()
{
    QFETCH(int, nivel);
    QFETCH(QString, precio);
    DatosArticuloLinea datos = Articulo(u"P1"_s);
    datos.precios[2] = QString(); // NULL
    datos.precios[3] = u"1234.5678"_s;
    QVERIFY(crearArticuloLinea(datos) > 0);
    AnfitrionPrueba factura(Origen::Factura);
    QVERIFY(Agregar(factura, u"P1"_s, crearClienteConNivel(nivel)));
    QCOMPARE(Celda(factura.gridLineas(), 1, ColLinea::Precio), precio);
    // With quantity 1 and no discount, the amount equals the price.
    QCOMPARE(Celda(factura.gridLineas(), 1, ColLinea::Importe), precio);
}

void tst_ArticulosDocumento::diferenciasPorVentana_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("origen");
    QTest::addColumn<QVariant>("claveProdServ");
    QTest::addColumn<QVariant>("claveUnidad");
    // Columns 6, 16, 17 and 19 ("-" where the grid has no column 19).
    QTest::addColumn<QString>("esperado");
    const QVariant nula;
    const QVariant computadoras = u"Computadoras"_s;
    const QVariant pieza = u"Pieza"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The invoice takes NULL keys as the generic ones and keeps only what
        // the catalogs hold (no XUN here); descriptions become keys.
        QTest::newRow(NombreFila(motor, "factura, claves nulas"))
            << motor << Origen::Factura << nula << nula << u"16.00|01010101||02"_s;
        QTest::newRow(NombreFila(motor, "factura, descripciones"))
            << motor << Origen::Factura << computadoras << pieza << u"16.00|43211500|H87|02"_s;
        // The note and the quote keep what the article stores; NULL stays empty.
        QTest::newRow(NombreFila(motor, "nota, claves nulas"))
            << motor << Origen::NotaCredito << nula << nula << u"16.000000|||02"_s;
        // The note shows the tax rate with six decimals; the invoice and the quote show two.
        QTest::newRow(NombreFila(motor, "nota, descripciones"))
            << motor << Origen::NotaCredito << computadoras << pieza << u"16.000000|Computadoras|Pieza|02"_s;
        QTest::newRow(NombreFila(motor, "cotización, claves nulas"))
            << motor << Origen::Cotizacion << nula << nula << u"16.00|||-"_s;
        QTest::newRow(NombreFila(motor, "cotización, descripciones"))
            << motor << Origen::Cotizacion << computadoras << pieza << u"16.00|Computadoras|Pieza|-"_s;
    }
}

void tst_ArticulosDocumento::diferenciasPorVentana()
{
    QFETCH(int, origen);
    QFETCH(QVariant, claveProdServ);
    QFETCH(QVariant, claveUnidad);
    QFETCH(QString, esperado);
    DatosArticuloLinea datos = Articulo(u"K1"_s);
    datos.claveProdServ = claveProdServ;
    datos.claveUnidad = claveUnidad;
    QVERIFY(crearArticuloLinea(datos) > 0);
    AnfitrionPrueba ventana(origen);
    QTableWidget *grid = ventana.gridLineas();
    QVERIFY(Agregar(ventana, u"K1"_s, crearClienteConNivel(1)));
    // ObjetoImp is read only when the grid is wide enough to have that column.
    const QString objeto =
        grid->columnCount() > ColLinea::ObjetoImp ? Celda(grid, 1, ColLinea::ObjetoImp) : u"-"_s;
    QCOMPARE(QStringList({Celda(grid, 1, ColLinea::Impuesto), Celda(grid, 1, ColLinea::ClaveProdServ),
                          Celda(grid, 1, ColLinea::ClaveUnidad), objeto})
                 .join(u'|'),
             esperado);
    // Key handling differs by window, but each window writes the same tax row on base 10 and moves
    // its own counters to 1.
    QCOMPARE(Impuestos(origen), QStringList{u"1 1 K1 Traslado 002 Tasa 10 0.16 1.6"_s});
    QCOMPARE(*ContadoresDe(origen).partidas, 1);
    QCOMPARE(*ContadoresDe(origen).control, 1);
}

void tst_ArticulosDocumento::objetoImpuesto_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("origen");
    QTest::addColumn<QVariant>("objetoImp");
    QTest::addColumn<bool>("conIva");
    QTest::addColumn<QString>("esperado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        for (int origen : {Origen::Factura, Origen::NotaCredito}) {
            const QByteArray ventana = origen == Origen::Factura ? "factura, " : "nota, ";
            // A NULL object without IVA still gives 02.
            QTest::newRow(NombreFila(motor, QByteArray(ventana + "nulo").constData()))
                << motor << origen << QVariant() << false << u"02"_s;
            // An empty object becomes 02 when the article has IVA.
            QTest::newRow(NombreFila(motor, QByteArray(ventana + "vacío con impuestos").constData()))
                << motor << origen << QVariant(u""_s) << true << u"02"_s;
            // An empty object becomes 01 when the article has no tax.
            QTest::newRow(NombreFila(motor, QByteArray(ventana + "vacío sin impuestos").constData()))
                << motor << origen << QVariant(u""_s) << false << u"01"_s;
            // A stored object is kept as it is.
            QTest::newRow(NombreFila(motor, QByteArray(ventana + "propio").constData()))
                << motor << origen << QVariant(u"03"_s) << true << u"03"_s;
        }
    }
}

void tst_ArticulosDocumento::objetoImpuesto()
{
    QFETCH(int, origen);
    QFETCH(QVariant, objetoImp);
    QFETCH(bool, conIva);
    QFETCH(QString, esperado);
    DatosArticuloLinea datos = Articulo(u"O1"_s);
    datos.objetoImp = objetoImp;
    datos.conIva = conIva;
    QVERIFY(crearArticuloLinea(datos) > 0);
    AnfitrionPrueba ventana(origen);
    QVERIFY(Agregar(ventana, u"O1"_s, crearClienteConNivel(1)));
    QCOMPARE(Celda(ventana.gridLineas(), 1, ColLinea::ObjetoImp), esperado);
}

void tst_ArticulosDocumento::textosDeLinea_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("descripcion");
    QTest::addColumn<QVariant>("unidad");
    QTest::addColumn<QString>("pdescuento");
    // Columns 1, 4 and 7 of the new line.
    QTest::addColumn<QString>("esperado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Blanks around the description are removed, and a 0 % discount adds no text.
        QTest::newRow(NombreFila(motor, "sin descuento"))
            << motor << QVariant(u"  CABLE  "_s) << QVariant(u"MTS"_s) << u"0"_s << u"CABLE|MTS|0.000000"_s;
        // Price 10 at 12.5 % gives 1.25 off, shown with a dollar sign in the description.
        QTest::newRow(NombreFila(motor, "descuento con decimales"))
            << motor << QVariant(u"CABLE"_s) << QVariant(u"MTS"_s) << u"12.5"_s
            << u"CABLE\r - 12.5 % Desc $1.25|MTS|1.250000"_s;
        // A NULL description leaves only the discount text, and a NULL unit shows PZA.
        QTest::newRow(NombreFila(motor, "descripción y unidad nulas"))
            << motor << QVariant() << QVariant() << u"10"_s << u"\r - 10 % Desc $1.00|PZA|1.000000"_s;
    }
}

void tst_ArticulosDocumento::textosDeLinea()
{
    QFETCH(QVariant, descripcion);
    QFETCH(QVariant, unidad);
    QFETCH(QString, pdescuento);
    QFETCH(QString, esperado);
    const qint32 id = crearArticuloLinea(Articulo(u"T1"_s));
    QVERIFY(id > 0);
    // Written after creation so that the description and unit can be NULL and the discount can be
    // whatever text the row gives.
    QVERIFY(Ejecutar(u"UPDATE ARTICULOS SET DESCRIPCION = ?, UNIDAD = ?, PDESCUENTO = ? WHERE ID = ?"_s,
                     {descripcion, unidad, pdescuento, id}));
    AnfitrionPrueba factura(Origen::Factura);
    QVERIFY(Agregar(factura, u"T1"_s, crearClienteConNivel(1)));
    const QTableWidget *grid = factura.gridLineas();
    const QString celdas = QStringList{Celda(grid, 1, ColLinea::Descripcion),
                                       Celda(grid, 1, ColLinea::Unidad), Celda(grid, 1, ColLinea::Descuento)}
                               .join(u'|');
    QCOMPARE(celdas, esperado);
}

void tst_ArticulosDocumento::falloLlegaAlLlamador()
{
    // The default taxes cannot be read: the caller gets the failure, the
    // line written before it stays.
    QVERIFY(crearArticuloLinea(ArticuloA1()) > 0);
    // Without IMPUESTOS_ARTICULOS, the default taxes cannot be read.
    QVERIFY(Ejecutar(u"DROP TABLE IMPUESTOS_ARTICULOS"_s));
    AnfitrionPrueba factura(Origen::Factura);
    ErrorBD error;
    // The routine returns false and sets the error.
    QVERIFY(!AgregarArticuloDocumento(factura, u"A1"_s, crearClienteConNivel(2), 1, Decimal(1), &error));
    QVERIFY(error.hay());
    // The line written before the tax read stays in the grid. The failure travels back only
    // through the return value and the error, with no message to the user.
    QCOMPARE(Celda(factura.gridLineas(), 1, ColLinea::Articulo), u"A1"_s);
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_ArticulosDocumento::numerosGrandes()
{
    // IDs and control numbers past 32,767 are ordinary.
    DatosArticuloLinea datos = Articulo(u"G1"_s);
    // 40000 is past the 16-bit range; crearArticuloLinea returns it as the ID.
    datos.id = 40000;
    // An empty object on an article with IVA becomes 02 in the grid.
    datos.objetoImp = u""_s;
    QCOMPARE(crearArticuloLinea(datos), 40000);
    ModEstandar::PartidasFactura = 0;
    // Starting the control counter at 40000 makes the new line number 40001.
    ModEstandar::ControlFactura = 40000;
    AnfitrionPrueba factura(Origen::Factura);
    const qint32 cliente = crearClienteConNivel(1);
    QVERIFY(Agregar(factura, u"G1"_s, cliente));
    QCOMPARE(Celda(factura.gridLineas(), 1, ColLinea::Partida), u"40001"_s);
    QCOMPARE(Celda(factura.gridLineas(), 1, ColLinea::ObjetoImp), u"02"_s);
    QCOMPARE(Impuestos(), QStringList{u"40001 1 G1 Traslado 002 Tasa 10 0.16 1.6"_s});
    // The raise re-bases the same tax row: base 20 and IVA 3.2.
    QVERIFY(Agregar(factura, u"G1"_s, cliente));
    QCOMPARE(Impuestos(), QStringList{u"40001 1 G1 Traslado 002 Tasa 20 0.16 3.2"_s});
}

void tst_ArticulosDocumento::ventanasSeparadas()
{
    QVERIFY(crearArticuloLinea(ArticuloA1()) > 0);
    const qint32 cliente = crearClienteConNivel(2);
    AnfitrionPrueba factura(Origen::Factura);
    AnfitrionPrueba cotizacion(Origen::Cotizacion);
    // Snapshot of the invoice's empty grid, compared after the quote has been used.
    const QStringList facturaVacia = Filas(factura.gridLineas());

    QVERIFY(Agregar(cotizacion, u"A1"_s, cliente));
    // The second add raises the quote line to quantity 2.
    QVERIFY(Agregar(cotizacion, u"A1"_s, cliente));
    QCOMPARE(Celda(cotizacion.gridLineas(), 1, ColLinea::Cantidad), u"2.000000"_s);
    QCOMPARE(ModEstandar::PartidasCotizacion, 1);
    QCOMPARE(ModEstandar::ControlCotizacion, 1);
    // Only the quote's counters and temporary folio move; the invoice's stay at 0.
    QVERIFY(ModEstandar::FolioTempCotizacion > 0);
    QCOMPARE(Filas(factura.gridLineas()), facturaVacia);
    QCOMPARE(ModEstandar::PartidasFactura, 0);
    QCOMPARE(ModEstandar::ControlFactura, 0);
    QCOMPARE(ModEstandar::FolioTempFactura, 0);
    QCOMPARE(factura.cajasTotales().tdbTotal->Valor(), Decimal());
    // The quote reaches the invoice example's total of 208.8: base 200 − 20 = 180, plus IVA 28.8.
    QCOMPARE(cotizacion.cajasTotales().tdbTotal->Valor(), Decimal::Leer(u"208.8"_s));
}

#include "tst_ArticulosDocumento.moc"
