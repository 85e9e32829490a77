/*
 * Drives the quote window with Qt Test's simulated keys and mouse to check how article lines are
 * searched for, picked, given a quantity, discounted and removed. Each test row carries a database
 * engine: init prepares the quote data for it and starts a message recorder, and cleanup zeroes
 * the global line counter before destroying the window. Abrir, Buscar, Enter and Teclear repeat
 * the clerk's steps in the window. LineasDe, Resultados and Bases turn the two grids and the
 * TEMP_IMPUESTOS rows into short string lists, so each test compares a whole state at once.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "tst_frmCotizacionesDatos.h"

#include "sales/quotes/frmCotizaciones.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
namespace Datos = DatosVentanaCotizacion;

namespace {

// Start of the stock refusal message; the tests append the article code, and the title and icon
// marks when they compare the recorder's full form.
const QString SinExistencias = u"No hay Existencias de Este Producto: "_s;

// The lines as "code|quantity" rows.
QStringList LineasDe(const QTableWidget *grid)
{
    QStringList lineas;
    // Rows are counted from 1, the numbering that DobleClic and Teclear shift down by one for Qt's
    // indexes. Rows with an empty article cell are skipped, so blank rows never reach the
    // comparison.
    for (int r = 1; r <= grid->rowCount(); ++r)
        if (!Celda(grid, r, ColLinea::Articulo).isEmpty())
            lineas << Celda(grid, r, ColLinea::Articulo) + u'|' + Celda(grid, r, ColLinea::Cantidad);
    return lineas;
}

// The results as "code|net price" rows.
QStringList Resultados(const QTableWidget *grid)
{
    QStringList filas;
    for (int r = 1; r <= grid->rowCount(); ++r)
        if (!Celda(grid, r, ColBusqueda::Articulo).isEmpty())
            filas << Celda(grid, r, ColBusqueda::Articulo) + u'|' + Celda(grid, r, ColBusqueda::Precio);
    return filas;
}

// The capture's tax bases as the line's control number gives them.
QStringList Bases()
{
    QStringList bases;
    Consulta q(
        u"SELECT CONTROL, BASE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? ORDER BY CONTROL"_s);
    // The values bind in the order of the two placeholders: first the capture's temporary folio,
    // then the signed-in login.
    q << ModEstandar::FolioTempCotizacion << Datos::Login;
    // A failed query yields the single row "fallo", so the comparison fails instead of matching an
    // expected empty list.
    if (!q.Ejecutar())
        return {u"fallo"_s};
    while (q.Siguiente())
        bases << q.Valor(0).toString() + u'|' + Decimal::Leer(q.Valor(1).toString()).Normalizado().Texto();
    return bases;
}

void DobleClic(QTableWidget *grid, int renglon, int columna)
{
    // renglon is 1-based and the model index is 0-based, hence the minus one; visualRect gives
    // viewport coordinates, which is where the mouse events are sent.
    const QRect celda = grid->visualRect(grid->model()->index(renglon - 1, columna));
    // A single click comes first and the double-click follows, both at the cell's centre.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
}

} // namespace

// The quote's lines: the contains search at the customer's price level,
// picks by double-click and by Enter under the company's stock switch, the
// quantity box with its stock check, a line's discount, base and taxes, and
// marked lines removed with their taxes.
class tst_frmCotizacionesLineas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // init fetches the motor column for every test, so each _data function must supply it; the
    // tests with no other columns use AgregarMotores for this.
    void busqueda_data() { AgregarMotores(); }
    void busqueda();
    void nivelFueraDeRango_data() { AgregarMotores(); }
    void nivelFueraDeRango();
    void sinCliente_data() { AgregarMotores(); }
    void sinCliente();
    void dobleClic_data() { AgregarMotores(); }
    void dobleClic();
    // These two data functions add the motor column themselves, next to their own columns.
    void enterSegunExistencias_data();
    void enterSegunExistencias();
    void cantidad_data() { AgregarMotores(); }
    void cantidad();
    void cantidadConMiles_data();
    void cantidadConMiles();
    void cantidadSinExistencias_data() { AgregarMotores(); }
    void cantidadSinExistencias();
    void descuento_data() { AgregarMotores(); }
    void descuento();
    void quitarMarcadas_data() { AgregarMotores(); }
    void quitarMarcadas();

private:
    // Defaults to the level-three customer; an empty name leaves the quote with no customer, which
    // sinCliente relies on.
    frmCotizaciones *Abrir(const QString &cliente = u"NIVEL TRES"_s);
    void Buscar(const QString &texto);
    void Enter();
    // Focuses the grid's cell and types there.
    void Teclear(int renglon, int columna, const QString &texto);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmCotizaciones> m_ventana;
};
KANTELO_PRUEBA(tst_frmCotizacionesLineas)

void tst_frmCotizacionesLineas::init()
{
    // The PostgreSQL rows are skipped when no server is available, and a failed preparation fails
    // the test before any window opens.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Datos::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_frmCotizacionesLineas::cleanup()
{
    if (m_ventana) {
        // PartidasCotizacion lives in ModEstandar and outlives the window. Without zeroing it
        // here, a later test that compares it to 0 or 1 would see the lines left by an earlier
        // test.
        ModEstandar::PartidasCotizacion = 0;
        m_ventana.reset();
    }
    // The window is released first, then the recorder, and the database is cleared last.
    m_mensajes.reset();
    m_base.Limpiar();
}

// The customer chosen through its name box, as the clerk does.
frmCotizaciones *tst_frmCotizacionesLineas::Abrir(const QString &cliente)
{
    m_ventana = std::make_unique<frmCotizaciones>();
    frmCotizaciones *f = m_ventana.get();
    f->show();
    f->activateWindow();
    // An inactive window only raises a warning here; Teclear checks activation again and fails the
    // test when it cannot get it.
    if (!QTest::qWaitForWindowActive(f))
        qWarning("the quote window did not become active");
    if (!cliente.isEmpty()) {
        // Typing the name and pressing Return in the name box is what sets the customer; busqueda
        // checks the resulting IdCliente.
        f->txtNombreCliente->setFocus();
        QTest::keyClicks(f->txtNombreCliente, cliente);
        QTest::keyClick(f->txtNombreCliente, Qt::Key_Return);
    }
    return f;
}

void tst_frmCotizacionesLineas::Buscar(const QString &texto)
{
    // setText puts the whole search text in at once. busqueda types its first search with
    // keyClicks instead, because it checks the upper-casing of typed keys.
    m_ventana->TxtBusqueda->setFocus();
    m_ventana->TxtBusqueda->setText(texto);
}

void tst_frmCotizacionesLineas::Enter()
{
    QTableWidget *resultados = m_ventana->MSFGPartidas;
    resultados->setFocus();
    // Qt row 0 is the first result; the article column is made current before Return is pressed.
    resultados->setCurrentCell(0, ColBusqueda::Articulo);
    QTest::keyClick(resultados, Qt::Key_Return);
}

void tst_frmCotizacionesLineas::Teclear(int renglon, int columna, const QString &texto)
{
    // Key clicks go to the active window's focus widget, so the window is activated again if an
    // earlier step left it inactive.
    if (!m_ventana->isActiveWindow()) {
        m_ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
    }
    QTableWidget *grid = m_ventana->MSFGCotizacion;
    grid->setFocus();
    grid->setCurrentCell(renglon - 1, columna);
    // Only the first character goes to the grid. On the quantity column that key opens TDBNumber1,
    // which takes the focus, so the rest goes to whatever now has it. For example, "1234567.25"
    // sends "1" to the grid and "234567.25" to the box.
    QTest::keyClicks(grid, texto.left(1));
    if (texto.size() > 1) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
    }
}

// Typed lower case, searched upper case; the text anywhere in the code or
// the description; level 3 with VAT added to a price stored without it.
void tst_frmCotizacionesLineas::busqueda()
{
    frmCotizaciones *f = Abrir();
    // Choosing the customer by name stored that customer's ID in IdCliente.
    QCOMPARE(f->IdCliente, QString::number(Datos::Cliente(u"NIVEL TRES"_s)));
    f->TxtBusqueda->setFocus();
    QTest::keyClicks(f->TxtBusqueda, u"on"_s);
    QCOMPARE(f->TxtBusqueda->text(), u"ON"_s);
    QVERIFY(f->MSFGPartidas->isVisible());
    QCOMPARE(Resultados(f->MSFGPartidas), QStringList{u"MON-24|116.00"_s});
    QCOMPARE(f->MSFGPartidas->horizontalHeaderItem(ColBusqueda::Precio)->text(), u"PRECIO NETO"_s);
    // The warehouse's own stock.
    QCOMPARE(NumeroCelda(f->MSFGPartidas, 1, ColBusqueda::Existencia), Decimal(2));
    // "-1" occurs only inside TEC-10's code, so this shows that the search matches text inside the
    // code, not just at its start.
    Buscar(u"-1"_s);
    QCOMPARE(Resultados(f->MSFGPartidas), QStringList{u"TEC-10|58.00"_s});

    QTest::keyClick(f->TxtBusqueda, Qt::Key_F5);
    // NEGRO is not in TEC-10's code, so this match can only come from its description.
    Buscar(u"NEGRO"_s);
    QCOMPARE(Resultados(f->MSFGPartidas), QStringList{u"TEC-10|58.00"_s});
    // A lone % finds nothing, so it does not act as a LIKE wildcard that would match every
    // article.
    Buscar(u"%"_s);
    QCOMPARE(Resultados(f->MSFGPartidas), QStringList{});
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// A level outside 1 to 6 shows no price, and the pick is refused by the
// line routines.
void tst_frmCotizacionesLineas::nivelFueraDeRango()
{
    // This customer's price level lies outside 1 to 6.
    frmCotizaciones *f = Abrir(u"NIVEL NUEVE"_s);
    Buscar(u"MON"_s);
    // The result row appears, but with an empty price cell.
    QCOMPARE(Resultados(f->MSFGPartidas), QStringList{u"MON-24|"_s});
    DobleClic(f->MSFGPartidas, 1, ColBusqueda::Descripcion);
    QCOMPARE(m_mensajes->textos(),
             QStringList{u"El cliente del documento no tiene un tipo de precio válido (1 a 6)."_s});
    // The refused pick leaves the grid without lines and the counter at zero.
    QCOMPARE(LineasDe(f->MSFGCotizacion), QStringList{});
    QCOMPARE(ModEstandar::PartidasCotizacion, 0);
}

void tst_frmCotizacionesLineas::sinCliente()
{
    frmCotizaciones *f = Abrir(QString());
    Buscar(u"MON"_s);
    // Vistos keeps only the messages shown with the information icon, each in "title | text" form.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Primero seleccione un Cliente..."_s});
    QVERIFY(f->MSFGPartidas->isHidden());
}

// No stock check; the same article twice raises its line; the search closes.
void tst_frmCotizacionesLineas::dobleClic()
{
    // Stock is managed ("SI"), yet picking by double-click does not check it.
    QVERIFY(Datos::UsarExistencias(u"SI"_s));
    frmCotizaciones *f = Abrir();
    // Three picks of the same article. After each one the results grid must be hidden and the
    // search box emptied before the next search.
    for (int vez = 0; vez < 3; ++vez) {
        Buscar(u"MON"_s);
        DobleClic(f->MSFGPartidas, 1, ColBusqueda::Descripcion);
        QVERIFY(f->MSFGPartidas->isHidden());
        QCOMPARE(f->TxtBusqueda->text(), QString());
    }
    // Three, though the warehouse holds two.
    QCOMPARE(LineasDe(f->MSFGCotizacion), QStringList{u"MON-24|3.000000"_s});
    // One line, not three, because picking an article that is already on the quote raises that
    // line's quantity.
    QCOMPARE(ModEstandar::PartidasCotizacion, 1);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmCotizacionesLineas::enterSegunExistencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("usar");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QStringList>("vistos");
    // critico is the suffix Senas gives a critical-icon message; aviso is the complete exclamation
    // message, with its title and marks.
    const QString critico = Senas(Mensajes::Icono::Critico);
    const QString aviso =
        u"Kantelo | Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de "
        u"Inventario"_s +
        Senas(Mensajes::Icono::Exclamacion);
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        const QByteArray m = motor.toLatin1();
        // Stock 2, a line of 1: the first Enter fits, the second does not.
        QTest::addRow("%s:SI", m.constData())
            << motor << u"SI"_s << QStringList{u"MON-24|2.000000"_s}
            << QStringList{u"Kantelo | "_s + SinExistencias + u"MON-24"_s + critico};
        // NO: neither Enter changes the line and no message appears. With the switch unset, each
        // Enter shows the warning once and the line stays at 1.
        QTest::addRow("%s:NO", m.constData())
            << motor << u"NO"_s << QStringList{u"MON-24|1.000000"_s} << QStringList{};
        QTest::addRow("%s:sin decir", m.constData())
            << motor << QString() << QStringList{u"MON-24|1.000000"_s} << QStringList{aviso, aviso};
    }
}

// Enter on a result after a double-click put one unit on the quote.
void tst_frmCotizacionesLineas::enterSegunExistencias()
{
    QFETCH(QString, usar);
    QFETCH(QStringList, lineas);
    QFETCH(QStringList, vistos);
    QVERIFY(Datos::UsarExistencias(usar));
    frmCotizaciones *f = Abrir();
    Buscar(u"MON"_s);
    // The double-click adds the first unit no matter how the switch is set.
    DobleClic(f->MSFGPartidas, 1, ColBusqueda::Descripcion);
    QCOMPARE(LineasDe(f->MSFGCotizacion), QStringList{u"MON-24|1.000000"_s});
    Buscar(u"MON"_s);
    Enter();
    Enter();
    QCOMPARE(LineasDe(f->MSFGCotizacion), lineas);
    QStringList todos;
    // Each message is rebuilt with its title, icon and buttons, so the comparison also checks how
    // it was shown.
    for (const MensajesGrabadora::Mensaje &m : m_mensajes->mensajes())
        todos << m.titulo + u" | "_s + m.texto + Senas(m.icono, m.botones);
    QCOMPARE(todos, vistos);
}

// A typed digit opens the box over the quantity alone; Enter commits it in
// six decimals with the line's amount and totals; Esc keeps the old one.
void tst_frmCotizacionesLineas::cantidad()
{
    QVERIFY(Datos::UsarExistencias(u"NO"_s));
    frmCotizaciones *f = Abrir();
    ErrorBD error;
    // The line is added directly, without the search grid; on failure error receives the database
    // error.
    QVERIFY(AgregarArticuloCotizacion(*f, u"MON-24"_s, f->ClienteElegido(), 1, Decimal(1), &error));
    // A digit typed on the price column opens no box.
    Teclear(1, ColLinea::Precio, u"7"_s);
    QVERIFY(f->TDBNumber1->isHidden());
    // On the description column a digit leaves the focus on the grid.
    Teclear(1, ColLinea::Descripcion, u"7"_s);
    QCOMPARE(QApplication::focusWidget(), f->MSFGCotizacion);

    Teclear(1, ColLinea::Cantidad, u"5"_s);
    QVERIFY(!f->TDBNumber1->isHidden());
    QCOMPARE(f->TDBNumber1->text(), u"5"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f->TDBNumber1->isHidden());
    // The amount is 5 × 100 = 500, and the total of 580 adds 16 % VAT on 500 (80).
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Cantidad), u"5.000000"_s);
    QCOMPARE(NumeroCelda(f->MSFGCotizacion, 1, ColLinea::Importe), Decimal(500));
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal(500));
    QCOMPARE(f->tdbTotal->Valor(), Decimal(580));

    // Esc closes the box and discards the typed 8, so the cell keeps 5.
    Teclear(1, ColLinea::Cantidad, u"8"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Cantidad), u"5.000000"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmCotizacionesLineas::cantidadConMiles_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("celda");
    QTest::addColumn<QString>("importe");
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        // The amount is the quantity times MON-24's price of 100: 999 gives 99900, and 1234567.25
        // gives 123456725.
        QTest::newRow(NombreFila(motor, "sin miles")) << motor << u"999"_s << u"999.000000"_s << u"99900"_s;
        QTest::newRow(NombreFila(motor, "miles")) << motor << u"1234"_s << u"1,234.000000"_s << u"123400"_s;
        QTest::newRow(NombreFila(motor, "millones con fraccion"))
            << motor << u"1234567.25"_s << u"1,234,567.250000"_s << u"123456725"_s;
    }
}

// A committed quantity groups its thousands; the line's amount and the
// totals read it back whole.
void tst_frmCotizacionesLineas::cantidadConMiles()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, celda);
    QFETCH(QString, importe);
    QVERIFY(Datos::UsarExistencias(u"NO"_s));
    frmCotizaciones *f = Abrir();
    ErrorBD error;
    QVERIFY(AgregarArticuloCotizacion(*f, u"MON-24"_s, f->ClienteElegido(), 1, Decimal(1), &error));
    Teclear(1, ColLinea::Cantidad, tecleado);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Cantidad), celda);
    // The amount can only be 123456725 if the grouped cell "1,234,567.250000" is read as a whole
    // number, and not cut off at the first comma.
    QCOMPARE(NumeroCelda(f->MSFGCotizacion, 1, ColLinea::Importe), Decimal::Leer(importe));
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal::Leer(importe));
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// Stock managed: a quantity above the warehouse's is refused and the old
// one comes back; the line's own quantity counts as replaced.
void tst_frmCotizacionesLineas::cantidadSinExistencias()
{
    QVERIFY(Datos::UsarExistencias(u"SI"_s));
    frmCotizaciones *f = Abrir();
    ErrorBD error;
    QVERIFY(AgregarArticuloCotizacion(*f, u"MON-24"_s, f->ClienteElegido(), 1, Decimal(1), &error));
    // Stock is 2. The line's current quantity of 1 is replaced rather than added to, so 2 fits.
    Teclear(1, ColLinea::Cantidad, u"2"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Cantidad), u"2.000000"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});

    // 3 exceeds the stock of 2. The refusal is recorded without a title, ValorAnteriorCelda holds
    // the 2, and the cell and amount go back to 2 and 200.
    Teclear(1, ColLinea::Cantidad, u"3"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_mensajes->textos(), QStringList{SinExistencias + u"MON-24"_s});
    QCOMPARE(f->ValorAnteriorCelda, Decimal(2));
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Cantidad), u"2.000000"_s);
    QCOMPARE(NumeroCelda(f->MSFGCotizacion, 1, ColLinea::Importe), Decimal(200));
    QVERIFY(f->TDBNumber1->isHidden());
}

// A 10 % catalog discount: price 50 and quantity 2 give a discount of 10,
// an amount of 100 and a tax base of 90, in the grid and in the taxes.
void tst_frmCotizacionesLineas::descuento()
{
    QVERIFY(Datos::UsarExistencias(u"NO"_s));
    frmCotizaciones *f = Abrir();
    ErrorBD error;
    QVERIFY(AgregarArticuloCotizacion(*f, u"TEC-10"_s, f->ClienteElegido(), 1, Decimal(1), &error));
    // The line's price of 50 is the one without VAT; the search showed 58.00 for TEC-10, which is
    // 50 × 1.16.
    QCOMPARE(NumeroCelda(f->MSFGCotizacion, 1, ColLinea::Precio), Decimal(50));
    Teclear(1, ColLinea::Cantidad, u"2"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The discount is 10 % of 2 × 50, which is 10. The amount stays at the undiscounted 100, and
    // the tax base becomes 100 − 10 = 90.
    QCOMPARE(NumeroCelda(f->MSFGCotizacion, 1, ColLinea::Descuento), Decimal(10));
    QCOMPARE(NumeroCelda(f->MSFGCotizacion, 1, ColLinea::Importe), Decimal(100));
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Descuento), u"10.000000"_s);
    // The discount note is appended to the description after a carriage return.
    QVERIFY(Celda(f->MSFGCotizacion, 1, ColLinea::Descripcion).startsWith(u"TECLADO NEGRO\r - 10 % Desc "_s));
    QCOMPARE(Bases(), QStringList{u"1|90"_s});
    // The taxes grid shows the line's tax as the note's does.
    QCOMPARE(ModEstandar::RenglonesImpuestosCotizacion, 1);
    // Row 1 of the taxes grid holds the article in column 0, the base of 90 in column 2 and the
    // tax in column 6: 16 % of 90 is 14.4.
    QCOMPARE(Celda(f->MSFlexGridImpuestos, 1, 0), u"TEC-10"_s);
    QCOMPARE(NumeroCelda(f->MSFlexGridImpuestos, 1, 2), Decimal(90));
    QCOMPARE(NumeroCelda(f->MSFlexGridImpuestos, 1, 6), Decimal::Leer(u"14.4"_s));
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal(100));
    QCOMPARE(f->tdbDescuento->Valor(), Decimal(10));
    QCOMPARE(f->TDBTotalImpuestosTraslados->Valor(), Decimal::Leer(u"14.4"_s));
    // The total is 100 − 10 + 14.4 = 104.4.
    QCOMPARE(f->tdbTotal->Valor(), Decimal::Leer(u"104.4"_s));
    QVERIFY(f->txtImporteLetra->text().contains(u"PESOS"_s));
}

// Two of three lines marked and removed with their taxes; the third keeps
// its control number, and a new line takes one above it.
void tst_frmCotizacionesLineas::quitarMarcadas()
{
    QVERIFY(Datos::UsarExistencias(u"NO"_s));
    frmCotizaciones *f = Abrir();
    ErrorBD error;
    QVERIFY(AgregarArticuloCotizacion(*f, u"MON-24"_s, f->ClienteElegido(), 1, Decimal(1), &error));
    QVERIFY(AgregarArticuloCotizacion(*f, u"TEC-10"_s, f->ClienteElegido(), 1, Decimal(1), &error));
    // MON-24 has a base of 100 under control 1. TEC-10's base of 45 under control 2 is its price
    // of 50 less its 10 % discount.
    QCOMPARE(Bases(), (QStringList{u"1|100"_s, u"2|45"_s}));
    f->MarcarPartida(1, ColLinea::Marca);
    f->MarcarPartida(2, ColLinea::Marca);
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Marca), MarcaPuesta);
    f->MarcarPartida(2, ColLinea::Marca);
    QCOMPARE(Celda(f->MSFGCotizacion, 2, ColLinea::Marca), MarcaVacia);
    f->MarcarPartida(2, ColLinea::Marca);
    QTest::mouseClick(f->PicBorrar, Qt::LeftButton);
    QCOMPARE(LineasDe(f->MSFGCotizacion), QStringList{});
    // Removing every line still leaves one empty row in the grid.
    QCOMPARE(f->MSFGCotizacion->rowCount(), 1);
    QCOMPARE(ModEstandar::PartidasCotizacion, 0);
    QCOMPARE(Bases(), QStringList{});
    QCOMPARE(f->tdbTotal->Valor(), Decimal());

    // By the heading's "x" too, leaving the unmarked line and its taxes.
    QVERIFY(AgregarArticuloCotizacion(*f, u"MON-24"_s, f->ClienteElegido(), 1, Decimal(1), &error));
    QVERIFY(AgregarArticuloCotizacion(*f, u"TEC-10"_s, f->ClienteElegido(), 1, Decimal(1), &error));
    // TEC-10's control number is kept before the removal, so it can be compared with its tax row
    // afterwards.
    const QString control = Celda(f->MSFGCotizacion, 2, ColLinea::Partida);
    f->MarcarPartida(1, ColLinea::Marca);
    // The rectangle of the Marca section in the header's viewport; pressing and releasing at its
    // centre triggers the same removal as PicBorrar.
    const QRect cabecera(f->MSFGCotizacion->horizontalHeader()->sectionViewportPosition(ColLinea::Marca), 0,
                         f->MSFGCotizacion->horizontalHeader()->sectionSize(ColLinea::Marca),
                         f->MSFGCotizacion->horizontalHeader()->height());
    QTest::mousePress(f->MSFGCotizacion->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      cabecera.center());
    QTest::mouseRelease(f->MSFGCotizacion->horizontalHeader()->viewport(), Qt::LeftButton, {},
                        cabecera.center());
    QCOMPARE(LineasDe(f->MSFGCotizacion), QStringList{u"TEC-10|1.000000"_s});
    QCOMPARE(ModEstandar::PartidasCotizacion, 1);
    // Only TEC-10 remains, and its tax row still uses the control number saved before the removal.
    QCOMPARE(Bases(), QStringList{control + u"|45"_s});
    QVERIFY(AgregarArticuloCotizacion(*f, u"MON-24"_s, f->ClienteElegido(), 1, Decimal(1), &error));
    // A new line gets a control number above the one left standing, so control numbers are not
    // handed out again after a removal.
    QVERIFY(Celda(f->MSFGCotizacion, 2, ColLinea::Partida).toInt() > control.toInt());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

#include "tst_frmCotizacionesLineas.moc"
