/*
 * Drives the ticket picker window through its widgets against a prepared database on each engine,
 * checking what its lists show and which messages it raises. Each test opens the picker by its
 * registered name through the window registry, after init has prepared the database, registered a
 * test invoice window and the test tickets, and set up a recorder that collects the messages
 * shown. The helpers count the list's rows from 1, as Renglones and Celda do, and turn a row into
 * the table's 0-based index only when clicking or setting the current cell. cleanup closes the
 * picker and the invoice window before the recorder, the invoice state and the database go, so
 * each test starts with neither window open.
 */
#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosTicketsFactura.h"
#include "Pruebas.h"
#include "VentanasPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/ListaTickets.h"
#include "sales/pos/frmGridTickets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace DatosTicketsFactura;

namespace {

// Name the window registry knows the picker by; Abrir, ModVentanas::Abierta and cleanup all go
// through it.
const QString Picker = u"frmGridTickets"_s;
// Expected when Buscar has no customer, folio or date to search by; the busqueda rows compare the
// text exactly, the \r included.
const QString MensajeSinCriterio = u"Debe de especificar al menos\r Serie, Folio o Fecha"_s;
// Expected when the customer box holds no customer: with an unknown name typed it comes alone,
// with the box empty it follows MensajeSinCriterio.
const QString MensajeSeleccione = u"Seleccione al Cliente o Folio que desea Visualizar..."_s;

// The folios the list shows, top down.
QStringList Folios(const QTableWidget *lista)
{
    QStringList folios;
    // Rows whose folio cell is empty are skipped, so only rows that carry a ticket are counted.
    for (int r = 1; r <= Renglones(lista); ++r)
        if (!Celda(lista, r, ColTicket::Folio).isEmpty())
            folios << Celda(lista, r, ColTicket::Folio);
    return folios;
}

// Row of the ticket with that folio, counted from 1 as Celda and Renglones count; 0 when no row
// shows it. Callers subtract one to get the table's own row.
int RenglonDe(const QTableWidget *lista, qint32 folio)
{
    for (int r = 1; r <= Renglones(lista); ++r)
        if (Celda(lista, r, ColTicket::Folio) == QString::number(folio))
            return r;
    return 0;
}

void ClicEnCelda(QTableWidget *grid, int renglon, int columna)
{
    // The 1-based row becomes the model's 0-based index; clicking the centre of the cell's
    // rectangle in viewport coordinates reaches the grid's own mouse handling, as a user's click
    // would.
    const QRect celda = grid->visualRect(grid->model()->index(renglon - 1, columna));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
}

} // namespace

// The ticket picker driven by its controls: the search by customer, dates
// and folio with its messages, the marks by click, key and heading, the
// lines of one ticket, Escape, and "Aceptar" into the invoice.
class tst_frmGridTickets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void apertura_data() { AgregarMotores(); }
    void apertura();
    void busqueda_data();
    void busqueda();
    void clienteAlSalir_data() { AgregarMotores(); }
    void clienteAlSalir();
    void marcas_data() { AgregarMotores(); }
    void marcas();
    void lineasDelTicket_data() { AgregarMotores(); }
    void lineasDelTicket();
    void escape_data() { AgregarMotores(); }
    void escape();
    void aceptar_data();
    void aceptar();

private:
    frmGridTickets *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_frmGridTickets)

void tst_frmGridTickets::init()
{
    // PostgreSQL rows are skipped, not failed, where no server is available.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    // The invoice window and the tickets are registered before any picker opens, so Aceptar can
    // find the invoice by name and Buscar can find rows.
    RegistrarFacturaPrueba();
    RegistrarTickets();
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_frmGridTickets::cleanup()
{
    CerrarYQuitar({Picker, FacturaPrueba});
    m_mensajes.reset();
    ReiniciarFactura();
    m_base.Limpiar();
}

frmGridTickets *tst_frmGridTickets::Abrir()
{
    // Null when the registry returns something other than the picker, which is why each test
    // verifies the pointer before using it.
    return qobject_cast<frmGridTickets *>(ModVentanas::Mostrar(Picker));
}

void tst_frmGridTickets::apertura()
{
    frmGridTickets *picker = Abrir();
    QVERIFY(picker);
    QCOMPARE(picker->cmbDocumento->currentText(), u"Ticket"_s);
    QCOMPARE(picker->CmbAlmacen->currentText(), u"1"_s);
    QCOMPARE(picker->cmbSucursal->currentText(), u"S1"_s);
    QCOMPARE(picker->TxtVendedor->text(), u"Ana Cajera"_s);
    QVERIFY(!picker->cmbSucursal->isEnabled());
    QCOMPARE(picker->txtNombreCliente->currentText(), u"PUBLICO EN GENERAL"_s);
    QCOMPARE(picker->txtDireccion->text(), u"CONOCIDO"_s);
    QVERIFY(!picker->CHKFECHA->isChecked());
    QCOMPARE(picker->dtpfecha->date(), QDate::currentDate());
    QCOMPARE(picker->dtpfechafin->date(), QDate::currentDate());
    // The ticket list has 10 columns and the line list 7; lineasDelTicket reads all seven of each
    // line row.
    QCOMPARE(picker->MSFGTicket->columnCount(), 10);
    QCOMPARE(picker->MSFGDetalleTicket->columnCount(), 7);

    // "Buscar" as opened: the general public's tickets of every date.
    QTest::mouseClick(picker->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Folios(picker->MSFGTicket), (QStringList{u"4"_s, u"5"_s}));
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_frmGridTickets::busqueda_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cliente"); // "*" types a name no customer has
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<int>("folio");
    QTest::addColumn<QStringList>("folios");
    QTest::addColumn<QStringList>("mensajes");
    const QStringList ninguno;
    // The order the two messages come in when nothing at all is given to search by.
    const QStringList ambos{MensajeSinCriterio, MensajeSeleccione};
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The dates set in every row span 1 to 5 March 2026; a folio of 0 leaves the folio box at
        // zero.
        QTest::newRow(NombreFila(motor, "cliente"))
            << motor << u"CLIENTE DE LINEAS"_s << false << 0 << QStringList{u"1"_s, u"2"_s, u"3"_s} << ninguno;
        // The last day up to 23:59:59, not the first moment of the next.
        QTest::newRow(NombreFila(motor, "cliente y fechas"))
            << motor << u"CLIENTE DE LINEAS"_s << true << 0 << QStringList{u"1"_s, u"2"_s} << ninguno;
        // With a customer chosen, folio 4, a general-public ticket, changes nothing: the
        // customer's three tickets still show.
        QTest::newRow(NombreFila(motor, "cliente con folio"))
            << motor << u"CLIENTE DE LINEAS"_s << false << 4 << QStringList{u"1"_s, u"2"_s, u"3"_s} << ninguno;
        QTest::newRow(NombreFila(motor, "fechas"))
            << motor << QString() << true << 0 << QStringList{u"1"_s, u"2"_s, u"5"_s} << ninguno;
        QTest::newRow(NombreFila(motor, "fechas y folio"))
            << motor << QString() << true << 2 << QStringList{u"2"_s} << ninguno;
        // Folio 3 exists but lies outside 1 to 5 March, as the "fechas" row shows by leaving it
        // out, so the list comes back empty with no message.
        QTest::newRow(NombreFila(motor, "folio fuera de las fechas"))
            << motor << QString() << true << 3 << QStringList() << ninguno;
        QTest::newRow(NombreFila(motor, "folio")) << motor << QString() << false << 4 << QStringList{u"4"_s}
                                                  << ninguno;
        // A refused search leaves the list from the first search, 4 and 5, in place.
        QTest::newRow(NombreFila(motor, "sin criterio"))
            << motor << QString() << false << 0 << QStringList{u"4"_s, u"5"_s} << ambos;
        // An unknown name is refused even with dates checked, and only the selection message is
        // shown.
        QTest::newRow(NombreFila(motor, "nombre que no es cliente"))
            << motor << u"*"_s << true << 0 << QStringList{u"4"_s, u"5"_s} << QStringList{MensajeSeleccione};
        // The name extends a real customer's yet matches no customer: the search runs, the list
        // empties and no message is shown.
        QTest::newRow(NombreFila(motor, "nombre que empieza como otro"))
            << motor << u"PUBLICO EN GENERALES"_s << false << 0 << QStringList() << ninguno;
    }
}

void tst_frmGridTickets::busqueda()
{
    QFETCH(QString, cliente);
    QFETCH(bool, fecha);
    QFETCH(int, folio);
    QFETCH(QStringList, folios);
    QFETCH(QStringList, mensajes);
    frmGridTickets *picker = Abrir();
    QVERIFY(picker);
    // A first search fills the list; a refused one must leave it so.
    QTest::mouseClick(picker->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Folios(picker->MSFGTicket), (QStringList{u"4"_s, u"5"_s}));

    // The box is emptied and its autocompletion dropped, so the name typed in the "*" row is not
    // completed to an existing customer; the address must empty with it.
    CajaCliente *caja = CajaCliente::De(picker->txtNombreCliente);
    caja->Vaciar();
    caja->BorrarAutoCompletar();
    QCOMPARE(picker->txtDireccion->text(), QString());
    if (cliente == u"*"_s) {
        picker->txtNombreCliente->setFocus();
        QTest::keyClicks(picker->txtNombreCliente->lineEdit(), u"NADIE"_s);
    } else if (!cliente.isEmpty()) {
        caja->Seleccionar(picker->txtNombreCliente->findText(cliente));
    }
    // The dates are set in every row but only count when CHKFECHA is checked.
    picker->CHKFECHA->setChecked(fecha);
    picker->dtpfecha->setDate(QDate(2026, 3, 1));
    picker->dtpfechafin->setDate(QDate(2026, 3, 5));
    picker->TDBFOLIO->setValor(Decimal(folio));
    QTest::mouseClick(picker->cmdbuscar, Qt::LeftButton);

    QCOMPARE(Folios(picker->MSFGTicket), folios);
    QStringList mostrados;
    for (const auto &m : m_mensajes->mensajes())
        mostrados << m.texto;
    QCOMPARE(mostrados, mensajes);
}

void tst_frmGridTickets::clienteAlSalir()
{
    // A name typed in part: leaving the box reads the customer it completed
    // to, and writes its name and address; emptying the box forgets both.
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET DIRECCION = 'AV. UNO 12' WHERE CONTRIBUYENTE = 'CLIENTE DE LINEAS'"_s));
    frmGridTickets *picker = Abrir();
    QVERIFY(picker);
    // setFocus only moves focus inside an active window, so the picker is activated and awaited
    // before the box is focused and focus later leaves it.
    picker->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(picker));
    QComboBox *caja = picker->txtNombreCliente;
    caja->setFocus();
    caja->lineEdit()->selectAll();
    QTest::keyClick(caja->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(picker->txtDireccion->text(), QString());
    QTest::keyClicks(caja->lineEdit(), u"cliente de l"_s);
    QCOMPARE(picker->txtDireccion->text(), QString());
    picker->TDBFOLIO->setFocus();
    QCOMPARE(caja->currentText(), u"CLIENTE DE LINEAS"_s);
    QCOMPARE(picker->txtDireccion->text(), u"AV. UNO 12"_s);
    QTest::mouseClick(picker->cmdbuscar, Qt::LeftButton);
    // Buscar uses the completed customer: his three tickets, with no message.
    QCOMPARE(Folios(picker->MSFGTicket), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_frmGridTickets::marcas()
{
    // A cancelled and an invoiced ticket have no box to mark, nor a cash
    // income, whatever the sign its amount was stored with.
    QVERIFY(Ejecutar(u"UPDATE TICKET SET CANCELADA = 1 WHERE FOLIO = ?"_s, {DosLineas}));
    // A ticket with a referenced folio and series counts as invoiced.
    QVERIFY(Ejecutar(u"UPDATE TICKET SET FOLIOREFERENCIA = 7, SERIEREFERENCIA = 'F1' WHERE FOLIO = ?"_s,
                     {SinImpuestos}));
    // Ingreso gets a positive amount here, so its missing box shows the sign does not matter.
    QVERIFY(Ejecutar(u"UPDATE TICKET SET IMPORTE = 500 WHERE FOLIO = ?"_s, {Ingreso}));
    frmGridTickets *picker = Abrir();
    QVERIFY(picker);
    // With the customer box empty and 1 February to 31 March checked, the search by dates alone
    // lists all five tickets.
    CajaCliente::De(picker->txtNombreCliente)->Vaciar();
    picker->CHKFECHA->setChecked(true);
    picker->dtpfecha->setDate(QDate(2026, 2, 1));
    picker->dtpfechafin->setDate(QDate(2026, 3, 31));
    QTest::mouseClick(picker->cmdbuscar, Qt::LeftButton);
    QTableWidget *lista = picker->MSFGTicket;
    QCOMPARE(Folios(lista), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    const auto marcas = [lista] {
        QStringList m;
        for (int r = 1; r <= Renglones(lista); ++r)
            m << Celda(lista, r, ColTicket::Marca);
        return m;
    };
    // q and x are the texts of an empty and a set mark; a ticket without a box shows an empty
    // cell. At first only folios 1 and 4 have boxes.
    const QString q = MarcaVacia;
    const QString x = MarcaPuesta;
    QCOMPARE(marcas(), (QStringList{q, u""_s, u""_s, q, u""_s}));

    // The space bar on a mark turns it, and back; on an empty cell it does nothing.
    lista->setFocus();
    // setCurrentCell takes the 0-based row, hence the minus one.
    lista->setCurrentCell(RenglonDe(lista, TresLineas) - 1, ColTicket::Marca);
    QTest::keyClick(lista, Qt::Key_Space);
    QCOMPARE(marcas(), (QStringList{x, u""_s, u""_s, q, u""_s}));
    QTest::keyClick(lista, Qt::Key_Space);
    QCOMPARE(marcas(), (QStringList{q, u""_s, u""_s, q, u""_s}));
    lista->setCurrentCell(RenglonDe(lista, SinImpuestos) - 1, ColTicket::Marca);
    QTest::keyClick(lista, Qt::Key_Space);
    // A click on the cancelled ticket's empty mark cell changes nothing either.
    ClicEnCelda(lista, RenglonDe(lista, DosLineas), ColTicket::Marca);
    QCOMPARE(marcas(), (QStringList{q, u""_s, u""_s, q, u""_s}));
    // A click marks once; another column is not a mark.
    ClicEnCelda(lista, RenglonDe(lista, Legado), ColTicket::Marca);
    ClicEnCelda(lista, RenglonDe(lista, Ingreso), ColTicket::Importe);
    QCOMPARE(marcas(), (QStringList{q, u""_s, u""_s, x, u""_s}));

    // The heading inverts every box.
    QHeaderView *titulos = lista->horizontalHeader();
    // Centre of the Marca section in the header's viewport coordinates, where the click goes.
    const QPoint titulo(titulos->sectionViewportPosition(ColTicket::Marca) + titulos->sectionSize(ColTicket::Marca) / 2,
                        titulos->height() / 2);
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, titulo);
    // Each box flips, folio 1 from empty to set and folio 4 from set to empty; the cells without a
    // box stay empty.
    QCOMPARE(marcas(), (QStringList{x, u""_s, u""_s, q, u""_s}));
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_frmGridTickets::lineasDelTicket()
{
    frmGridTickets *picker = Abrir();
    QVERIFY(picker);
    CajaCliente::De(picker->txtNombreCliente)->Seleccionar(picker->txtNombreCliente->findText(u"CLIENTE DE LINEAS"_s));
    QTest::mouseClick(picker->cmdbuscar, Qt::LeftButton);
    QTableWidget *lista = picker->MSFGTicket;
    QTableWidget *lineas = picker->MSFGDetalleTicket;
    const auto vista = [lineas] {
        QStringList filas;
        for (int r = 1; r <= Renglones(lineas); ++r) {
            QStringList celdas;
            for (int c = 0; c < lineas->columnCount(); ++c)
                celdas << Celda(lineas, r, c);
            filas << celdas.join(u'|');
        }
        return filas;
    };
    // Clicking the Detalle cell of the three-line ticket fills the line grid; in each row the last
    // cell is the product of the two before it, as in 2.00 × 10.50 = 21.00.
    ClicEnCelda(lista, RenglonDe(lista, TresLineas), ColTicket::Detalle);
    QCOMPARE(vista(), (QStringList{u"1|A1|MONITOR 24|1|2.00|10.50|21.00"_s, u"1|B2|TECLADO|2|1.00|100.00|100.00"_s,
                                   u"1|A1|MONITOR 24|3|1.00|50.00|50.00"_s}));
    // Enter on another ticket's picture shows its lines in place of these.
    lista->setFocus();
    lista->setCurrentCell(RenglonDe(lista, SinImpuestos) - 1, ColTicket::Detalle);
    QTest::keyClick(lista, Qt::Key_Return);
    QCOMPARE(vista(), QStringList{u"2|C3|LLAVE D'ESTRIAS|1|1.00|30.00|30.00"_s});
    // After Enter the picker is still the registered open window.
    QCOMPARE(ModVentanas::Abierta(Picker), picker);
}

void tst_frmGridTickets::escape()
{
    // A QPointer turns null when the window is destroyed, which is how its closing is detected.
    QPointer<frmGridTickets> picker = Abrir();
    QVERIFY(picker);
    QTest::mouseClick(picker->cmdbuscar, Qt::LeftButton);
    picker->MSFGTicket->setFocus();
    QTest::keyClick(picker->MSFGTicket, Qt::Key_Escape);
    // QTRY_VERIFY keeps processing events until the pointer is null, so a destruction that happens
    // later in the event loop is still seen.
    QTRY_VERIFY(picker.isNull());
    // The registry forgets the picker too, so the next Abrir builds a fresh one with an empty list
    // and the default customer.
    QCOMPARE(ModVentanas::Abierta(Picker), nullptr);
    // Opened again it is as new.
    frmGridTickets *otra = Abrir();
    QVERIFY(otra);
    QCOMPARE(Folios(otra->MSFGTicket), QStringList());
    QCOMPARE(otra->txtNombreCliente->currentText(), u"PUBLICO EN GENERAL"_s);
}

void tst_frmGridTickets::aceptar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("marcar");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "un ticket marcado")) << motor << true;
        QTest::newRow(NombreFila(motor, "nada marcado")) << motor << false;
    }
}

void tst_frmGridTickets::aceptar()
{
    QFETCH(bool, marcar);
    QPointer<frmGridTickets> picker = Abrir();
    QVERIFY(picker);
    CajaCliente::De(picker->txtNombreCliente)->Seleccionar(picker->txtNombreCliente->findText(u"CLIENTE DE LINEAS"_s));
    QTest::mouseClick(picker->cmdbuscar, Qt::LeftButton);
    // Marking ticket 1, the three-line one, is the only selection.
    if (marcar)
        ClicEnCelda(picker->MSFGTicket, RenglonDe(picker->MSFGTicket, TresLineas), ColTicket::Marca);
    QTest::mouseClick(picker->cmdAceptar, Qt::LeftButton);
    QTRY_VERIFY(picker.isNull());
    QVERIFY(m_mensajes->mensajes().isEmpty());
    auto *factura = qobject_cast<AnfitrionPrueba *>(ModVentanas::Abierta(FacturaPrueba));
    // Nothing marked: the picker closes and no invoice opens.
    QCOMPARE(factura != nullptr, marcar);
    // The three lines of ticket 1 become three invoice lines, and the first refers to folio 1;
    // with nothing marked, none are added.
    QCOMPARE(ModEstandar::PartidasFactura, marcar ? 3 : 0);
    if (marcar)
        QCOMPARE(Celda(factura->gridLineas(), 1, ColLinea::FolioReferencia), u"1"_s);
}

#include "tst_frmGridTickets.moc"
