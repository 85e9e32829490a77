/*
 * Drives frmGridCaja through its own controls with real mouse and key events, once per database
 * engine. Because init fetches motor, every test function needs data rows with that column. init
 * fills the base, registers the window, and sets up a temporary data folder, a message recorder
 * that can answer prompts, a printer recorder with two installed printers, and a catcher for
 * database error windows. cleanup closes the windows the cases may open, fails the case if an
 * error window was caught, and releases everything in reverse order. The helpers read grid columns
 * through the 1-based Celda rows, skipping rows without an Almacen cell, and click cells and
 * headings at their on-screen positions.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosCaja.h"
#include "ImpresoraGrabadora.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/GridDocumento.h"
#include "sales/cash/ModCaja.h"
#include "sales/cash/RegistroCaja.h"
#include "sales/cash/frmGridCaja.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/ListaTickets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DatosCaja;
using namespace ModMSFlexGrid;

namespace {

// The window name used both to open the box through ModVentanas and to close it in cleanup.
const QString Caja = u"frmGridCaja"_s;

QStringList Columna(const QTableWidget *lista, int columna)
{
    QStringList valores;
    // Rows run from 1 to Renglones inclusive; a row whose Almacen cell is empty is left out, so
    // blank rows of the grid never count as tickets.
    for (int r = 1; r <= Renglones(lista); ++r)
        if (!Celda(lista, r, ColTicket::Almacen).isEmpty())
            valores << Celda(lista, r, columna);
    return valores;
}

QStringList Folios(const QTableWidget *lista)
{
    return Columna(lista, ColTicket::Folio);
}

void ClicEnCelda(QTableWidget *grid, int renglon, int columna, Qt::MouseButton boton = Qt::LeftButton)
{
    // renglon is 1-based like Celda's, so the model index takes renglon - 1; visualRect is only
    // meaningful once the window is shown, which is why the clicking cases call show first.
    const QRect celda = grid->visualRect(grid->model()->index(renglon - 1, columna));
    QTest::mouseClick(grid->viewport(), boton, {}, celda.center());
}

void ClicEnEncabezado(QTableWidget *grid, int columna)
{
    QHeaderView *encabezado = grid->horizontalHeader();
    // Clicks 5 pixels into the section from its left edge and 5 down, inside the heading of that
    // column wherever the header is scrolled.
    QTest::mouseClick(encabezado->viewport(), Qt::LeftButton, {},
                      QPoint(encabezado->sectionViewportPosition(columna) + 5, 5));
}

// No customer, the first days of March 2026: tickets 1, 2, 3, 4 (cancelled)
// and 6.
void BuscarPorFechas(frmGridCaja *caja)
{
    // Emptying the box drops the walk-in customer chosen at opening, so only the dates restrict
    // the search.
    CajaCliente::De(caja->txtNombreCliente)->Vaciar();
    caja->CHKFECHA->setChecked(true);
    caja->dtpfecha->setDate(QDate(2026, 3, 1));
    // The end day is included, which brings in ticket 3 of that day.
    caja->dtpfechafin->setDate(QDate(2026, 3, 6));
    QTest::mouseClick(caja->CmdBuscar, Qt::LeftButton);
}

} // namespace

// The cash box driven by its controls: what it opens with (header, the
// walk-in customer, the promissory note's setting, the printer of
// Printers.ini), the customer boxes as criteria, the marks and the lines,
// and the commands under the permission read at each one.
class tst_frmGridCaja : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void apertura_data();
    void apertura();
    void clientes_data() { AgregarMotores(); }
    void clientes();
    void marcasYLineas_data() { AgregarMotores(); }
    void marcasYLineas();
    void encabezadoTrasBuscar_data() { AgregarMotores(); }
    void encabezadoTrasBuscar();
    void permisos_data();
    void permisos();
    void reimprimirYCancelar_data() { AgregarMotores(); }
    void reimprimirYCancelar();
    void errorDeLaBase_data() { AgregarMotores(); }
    void errorDeLaBase();
    void folioBorrado_data() { AgregarMotores(); }
    void folioBorrado();

private:
    frmGridCaja *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<ImpresoraGrabadora> m_impresora;
    // A database error would wait for the user: it fails the case instead.
    std::unique_ptr<CierreVentanaErrores> m_errores;
};
KANTELO_PRUEBA(tst_frmGridCaja)

void tst_frmGridCaja::init()
{
    // Every test function's rows must carry motor, which is why each _data function adds the
    // engines.
    QFETCH(QString, motor);
    PREPARAR_CAJA(m_base, motor);
    // Registered before any Abrir in the case.
    RegistrarCaja();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_impresora = std::make_unique<ImpresoraGrabadora>();
    // The ticket printer and LASER count as installed; a name outside this list, such as
    // apertura's OTRA, leaves the default.
    m_impresora->instaladas = {ImpresoraTickets, u"LASER"_s};
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_frmGridCaja::cleanup()
{
    // Windows are closed before the error check, so an error raised while closing also fails the
    // case.
    CerrarYQuitar({Caja, u"frmIngresos"_s, u"frmPagarTicket"_s});
    // QFAIL here marks the case that just ran as failed, with the error window's text.
    if (m_errores && m_errores->veces > 0)
        QFAIL(qPrintable(u"error de la base: "_s + m_errores->descripcion));
    // Released in reverse order of creation, before the base is emptied.
    m_errores.reset();
    m_impresora.reset();
    m_mensajes.reset();
    m_datos.reset();
    m_base.Limpiar();
}

frmGridCaja *tst_frmGridCaja::Abrir()
{
    // qobject_cast gives null if the window shown is not a frmGridCaja; every caller checks it
    // with QVERIFY.
    return qobject_cast<frmGridCaja *>(ModVentanas::Mostrar(Caja));
}

void tst_frmGridCaja::apertura_data()
{
    QTest::addColumn<QString>("motor");
    // pagare is the value written to VARSIS.PAGARE, a null int included; an empty impresoras means
    // no Printers.ini.
    QTest::addColumn<QVariant>("pagare");
    QTest::addColumn<QByteArray>("impresoras");
    QTest::addColumn<QString>("actual");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "pagaré e impresora"))
            << m << QVariant(1) << QByteArray("PRINTER1=LASER\r\n") << u"LASER"_s;
        QTest::newRow(NombreFila(m, "sin pagaré, impresora no instalada"))
            << m << QVariant(0) << QByteArray("PRINTER1=OTRA\n") << u"Predeterminada"_s;
        QTest::newRow(NombreFila(m, "pagaré nulo, sin archivo"))
            << m << QVariant(QMetaType(QMetaType::Int)) << QByteArray() << u"Predeterminada"_s;
    }
}

void tst_frmGridCaja::apertura()
{
    QFETCH(QVariant, pagare);
    QFETCH(QByteArray, impresoras);
    QFETCH(QString, actual);
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET PAGARE = ?"_s, {pagare}));
    if (!impresoras.isEmpty()) {
        QFile archivo(QDir(m_datos->path()).filePath(u"Printers.ini"_s));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(impresoras);
    }
    frmGridCaja *caja = Abrir();
    QVERIFY(caja);
    QCOMPARE(caja->Label4->text(), u"Módulo de Caja"_s);
    // The button's text as the window sets it, spelling and all.
    QCOMPARE(caja->CmdBuscar->text(), u"Bucar"_s);
    QCOMPARE(caja->cmbDocumento->currentText(), u"Ticket"_s);
    QCOMPARE(caja->cmbSucursal->currentText(), u"S1"_s);
    QCOMPARE(caja->CmbAlmacen->currentText(), u"1"_s);
    QCOMPARE(caja->TxtVendedor->text(), u"Ana Cajera"_s);
    // Branch, store and seller come from the session user and are locked against change.
    QVERIFY(!caja->cmbSucursal->isEnabled() && !caja->CmbAlmacen->isEnabled());
    QCOMPARE(caja->chkPagare->isChecked(), pagare.toInt() == 1);
    // Compared with ModCaja::ImpresoraDeArchivo of the same bytes, so the box shows whatever the
    // file names, installed or not.
    QCOMPARE(caja->txtimp->text(), ModCaja::ImpresoraDeArchivo(impresoras));
    QCOMPARE(m_impresora->actual, actual);
    QCOMPARE(caja->MSFGTicket->columnCount(), 10);
    // The heading text exactly as the grid sets it.
    QCOMPARE(caja->MSFGTicket->horizontalHeaderItem(ColTicket::Importe)->text(), u"IMPORTEE"_s);
    QCOMPARE(caja->MSFGDetalleTicket->columnCount(), 7);
    QCOMPARE(caja->dtpfecha->date(), QDate::currentDate());
    QVERIFY(!caja->CHKFECHA->isChecked());
    // The walk-in customer, chosen at opening, is the criterion.
    QCOMPARE(caja->txtNombreCliente->currentText(), u"PUBLICO EN GENERAL"_s);
    QCOMPARE(caja->txtRFC->currentText(), u"XAXX010101000"_s);
    QCOMPARE(caja->txtDireccion->text(), u"CONOCIDO"_s);
    // The RFC box shows the customer's RFC yet holds no items.
    QCOMPARE(caja->txtRFC->count(), 0);
    QTest::mouseClick(caja->CmdBuscar, Qt::LeftButton);
    // The walk-in customer's tickets, with no date filter since CHKFECHA opens unchecked.
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"4"_s, u"5"_s, u"6"_s}));
    // Cancelled and invoiced tickets have no mark to set.
    QCOMPARE(Columna(caja->MSFGTicket, ColTicket::Marca), (QStringList{QString(), QString(), MarcaVacia}));
    // Ticket 4 is the cancelled one, while 6 can be marked; 5 has neither a mark box nor a status.
    QCOMPARE(Columna(caja->MSFGTicket, ColTicket::Status), (QStringList{StatusCancelada, QString(), QString()}));
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_frmGridCaja::clientes()
{
    frmGridCaja *caja = Abrir();
    QVERIFY(caja);
    caja->activateWindow();
    // Key events go to the focused widget, so the window must be active before typing.
    QVERIFY(QTest::qWaitForWindowActive(caja));
    // Emptying the name box empties the RFC box with it.
    caja->txtNombreCliente->setFocus();
    caja->txtNombreCliente->lineEdit()->selectAll();
    QTest::keyClick(caja->txtNombreCliente->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(caja->txtRFC->currentText(), QString());
    // An RFC typed in lower case arrives in capitals and looks up its
    // customer; the search then takes that customer's tickets.
    caja->txtRFC->setFocus();
    QTest::keyClicks(caja->txtRFC->lineEdit(), u"peju800101ab1"_s);
    QTest::keyClick(caja->txtRFC->lineEdit(), Qt::Key_Return);
    // Return after the RFC looks up the customer and fills the name box.
    QCOMPARE(caja->txtRFC->currentText(), u"PEJU800101AB1"_s);
    QCOMPARE(caja->txtNombreCliente->currentText(), u"JUAN PEREZ"_s);
    QTest::mouseClick(caja->CmdBuscar, Qt::LeftButton);
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"1"_s, u"2"_s, u"3"_s}));

    // A name that selects no entry: nothing searched, the list kept.
    caja->txtNombreCliente->setFocus();
    caja->txtNombreCliente->lineEdit()->selectAll();
    QTest::keyClicks(caja->txtNombreCliente->lineEdit(), u"NADIE"_s);
    QTest::mouseClick(caja->CmdBuscar, Qt::LeftButton);
    // The window shows the refusal message and keeps the list found before.
    QCOMPARE(m_mensajes->textos(), QStringList{ModCaja::MensajeSeleccione});
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"1"_s, u"2"_s, u"3"_s}));

    // Typing completes from the list: o'h gives O'HARA, whose apostrophe
    // its look-up finds.
    caja->txtNombreCliente->lineEdit()->selectAll();
    QTest::keyClick(caja->txtNombreCliente->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(caja->txtNombreCliente->lineEdit(), u"o'h"_s);
    // The completion shows while typing; Return then looks up the customer the apostrophe-bearing
    // name selects.
    QCOMPARE(caja->txtNombreCliente->currentText(), u"O'HARA"_s);
    QTest::keyClick(caja->txtNombreCliente->lineEdit(), Qt::Key_Return);
    QCOMPARE(caja->txtRFC->currentText(), u"OHA900101AB2"_s);
    QCOMPARE(caja->txtDireccion->text(), u"CALLE 3"_s);
}

void tst_frmGridCaja::marcasYLineas()
{
    frmGridCaja *caja = Abrir();
    QVERIFY(caja);
    caja->show();
    QVERIFY(QTest::qWaitForWindowExposed(caja));
    // With the list empty no click does anything.
    ClicEnCelda(caja->MSFGTicket, 1, ColTicket::Detalle);
    QCOMPARE(Celda(caja->MSFGDetalleTicket, 1, 0), QString());

    BuscarPorFechas(caja);
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"6"_s}));

    // A left click sets row 2's mark, row 4 has no box to set, and the right click on row 3
    // changes nothing.
    ClicEnCelda(caja->MSFGTicket, 2, ColTicket::Marca);
    ClicEnCelda(caja->MSFGTicket, 4, ColTicket::Marca); // cancelled: no box
    ClicEnCelda(caja->MSFGTicket, 3, ColTicket::Marca, Qt::RightButton);
    QCOMPARE(Columna(caja->MSFGTicket, ColTicket::Marca),
             (QStringList{MarcaVacia, MarcaPuesta, MarcaVacia, QString(), MarcaVacia}));
    // The heading flips every mark there is.
    ClicEnEncabezado(caja->MSFGTicket, ColTicket::Marca);
    QCOMPARE(Columna(caja->MSFGTicket, ColTicket::Marca),
             (QStringList{MarcaPuesta, MarcaVacia, MarcaPuesta, QString(), MarcaPuesta}));
    caja->MSFGTicket->setFocus();
    // setCurrentCell counts rows from 0, so row 0 is the first ticket, which the heading had just
    // set; Space clears it.
    caja->MSFGTicket->setCurrentCell(0, ColTicket::Marca);
    QTest::keyClick(caja->MSFGTicket, Qt::Key_Space);
    QCOMPARE(Celda(caja->MSFGTicket, 1, ColTicket::Marca), MarcaVacia);

    // Enter shows the lines only from the lines column.
    caja->MSFGTicket->setCurrentCell(2, ColTicket::Fecha);
    QTest::keyClick(caja->MSFGTicket, Qt::Key_Return);
    QCOMPARE(Celda(caja->MSFGDetalleTicket, 1, 0), QString());
    caja->MSFGTicket->setCurrentCell(2, ColTicket::Detalle);
    QTest::keyClick(caja->MSFGTicket, Qt::Key_Return);
    // The first line of ticket 3: column 0 the ticket's folio, column 2 the article, column 6 its
    // amount.
    QCOMPARE(Celda(caja->MSFGDetalleTicket, 1, 0) + u'|' + Celda(caja->MSFGDetalleTicket, 1, 2) + u'|' +
                 Celda(caja->MSFGDetalleTicket, 1, 6),
             u"3|MONITOR|30.00"_s);
    ClicEnCelda(caja->MSFGTicket, 5, ColTicket::Detalle);
    // A click in the lines column of row 5 shows ticket 6's lines in place of ticket 3's.
    QCOMPARE(Celda(caja->MSFGDetalleTicket, 1, 0), u"6"_s);
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

// The list just found has its first ticket current: the heading flips
// every mark with no cell touched, after each search.
void tst_frmGridCaja::encabezadoTrasBuscar()
{
    frmGridCaja *caja = Abrir();
    QVERIFY(caja);
    caja->show();
    QVERIFY(QTest::qWaitForWindowExposed(caja));
    BuscarPorFechas(caja);
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"6"_s}));
    QCOMPARE(caja->MSFGTicket->currentRow(), 0);
    ClicEnEncabezado(caja->MSFGTicket, ColTicket::Marca);
    // From no marks at all, the flip sets every box while the cancelled row stays empty.
    QCOMPARE(Columna(caja->MSFGTicket, ColTicket::Marca),
             (QStringList{MarcaPuesta, MarcaPuesta, MarcaPuesta, QString(), MarcaPuesta}));

    // Found again, unmarked, with the customer's tickets only.
    CajaCliente::De(caja->txtNombreCliente)->Seleccionar(caja->txtNombreCliente->findText(u"JUAN PEREZ"_s));
    caja->CHKFECHA->setChecked(false);
    QTest::mouseClick(caja->CmdBuscar, Qt::LeftButton);
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(caja->MSFGTicket->currentRow(), 0);
    ClicEnEncabezado(caja->MSFGTicket, ColTicket::Marca);
    // The new search cleared the earlier marks, so the heading again sets all three.
    QCOMPARE(Columna(caja->MSFGTicket, ColTicket::Marca),
             (QStringList{MarcaPuesta, MarcaPuesta, MarcaPuesta}));
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_frmGridCaja::permisos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<bool>("ingresos");
    const QString sin = u"No tiene permiso para esta opción"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        // With permission only Cancelar speaks, since nothing is marked; Imprimir with no marks
        // stays silent, and Ingresos opens its window.
        QTest::newRow(NombreFila(m, "con permiso")) << m << u"CAJERO"_s
                                                    << QStringList{u"Kantelo | Seleccione un Ticket a Cancelar"_s}
                                                    << true;
        // Each denial carries the option's title, in the order the three buttons are clicked.
        const QStringList negado{u"Visualizar Documentos | "_s + sin, u"Generar Nuevo Documentos | "_s + sin,
                                 u"Cancelación de Documentos | "_s + sin};
        QTest::newRow(NombreFila(m, "sin permiso")) << m << u"SINCAJA"_s << negado << false;
        QTest::newRow(NombreFila(m, "usuario borrado")) << m << u"BORRADO"_s << negado << false;
    }
}

void tst_frmGridCaja::permisos()
{
    QFETCH(QString, login);
    QFETCH(QStringList, mensajes);
    QFETCH(bool, ingresos);
    QPointer<frmGridCaja> caja = Abrir();
    QVERIFY(caja);
    // Read at each command: a permission changed while the window is open
    // counts at once.
    ModEstandar::UsuarioSesion = login;
    QTest::mouseClick(caja->CmdImprimir, Qt::LeftButton);
    QTest::mouseClick(caja->cmdIngresos, Qt::LeftButton);
    QTest::mouseClick(caja->CmdCancelar, Qt::LeftButton);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion), mensajes);
    QCOMPARE(ModVentanas::Abierta(u"frmIngresos"_s) != nullptr, ingresos);
    // No row sends anything to the printer.
    QVERIFY(m_impresora->trabajos.isEmpty());
    QTest::mouseClick(caja->CmdSalir, Qt::LeftButton);
    // Closing may be deferred, so the check waits; QPointer turns null if the window is deleted
    // rather than hidden.
    QTRY_VERIFY(caja.isNull() || !caja->isVisible());
}

void tst_frmGridCaja::reimprimirYCancelar()
{
    frmGridCaja *caja = Abrir();
    QVERIFY(caja);
    caja->show();
    QVERIFY(QTest::qWaitForWindowExposed(caja));
    CajaCliente::De(caja->txtNombreCliente)->Seleccionar(caja->txtNombreCliente->findText(u"JUAN PEREZ"_s));
    QTest::mouseClick(caja->CmdBuscar, Qt::LeftButton);
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // Marks the first and third of the customer's three tickets.
    ClicEnCelda(caja->MSFGTicket, 1, ColTicket::Marca);
    ClicEnCelda(caja->MSFGTicket, 3, ColTicket::Marca);

    // From the last row up, the promissory note as the box says.
    caja->chkPagare->setChecked(true);
    QTest::mouseClick(caja->CmdImprimir, Qt::LeftButton);
    QCOMPARE(m_impresora->trabajos.size(), 2);
    QVERIFY(m_impresora->trabajos.at(0).trabajo.lineas.contains(u"RECIBO DE CAJA: 3"_s));
    QVERIFY(m_impresora->trabajos.at(1).trabajo.lineas.contains(u"RECIBO DE CAJA: 1"_s));
    // ImprimirPagare follows the box the window shows.
    QVERIFY(ModEstandar::ImprimirPagare);
    // Printing leaves the marks as they were.
    QCOMPARE(Columna(caja->MSFGTicket, ColTicket::Marca), (QStringList{MarcaPuesta, MarcaVacia, MarcaPuesta}));

    // Both confirmed: the list is searched again and shows them cancelled.
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QTest::mouseClick(caja->CmdCancelar, Qt::LeftButton);
    QCOMPARE(Columna(caja->MSFGTicket, ColTicket::Status), (QStringList{StatusCancelada, QString(), StatusCancelada}));
    // Cancelled rows lose their mark box; ticket 2, never marked, keeps an empty one.
    QCOMPARE(Columna(caja->MSFGTicket, ColTicket::Marca), (QStringList{QString(), MarcaVacia, QString()}));
    // Ticket 4 was cancelled already, and 1 and 3 join it, making three.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE CANCELADA = 1"_s), 3);
}

void tst_frmGridCaja::errorDeLaBase()
{
    frmGridCaja *caja = Abrir();
    QVERIFY(caja);
    caja->show();
    QVERIFY(QTest::qWaitForWindowExposed(caja));
    QTest::mouseClick(caja->CmdBuscar, Qt::LeftButton);
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"4"_s, u"5"_s, u"6"_s}));
    // The lines cannot be read: the error is reported, and the window goes
    // on working once they can.
    QVERIFY(Ejecutar(u"ALTER TABLE DETTICKET RENAME TO DETTICKET_FUERA"_s));
    ClicEnCelda(caja->MSFGTicket, 3, ColTicket::Detalle);
    QCOMPARE(m_errores->veces, 1);
    // Cleared so cleanup does not fail the case over the error this case caused on purpose.
    m_errores->veces = 0;
    QVERIFY(Ejecutar(u"ALTER TABLE DETTICKET_FUERA RENAME TO DETTICKET"_s));
    ClicEnCelda(caja->MSFGTicket, 3, ColTicket::Detalle);
    // Once the table is back, the same click shows ticket 6's lines.
    QCOMPARE(Celda(caja->MSFGDetalleTicket, 1, 0), u"6"_s);
    // A second opening brings the open window forward as it stands.
    caja->TXTSERIE->setEditText(u"B"_s);
    // Mostrar returns the window already open, with the typed series and the earlier list kept,
    // not searched again.
    QCOMPARE(ModVentanas::Mostrar(Caja), caja);
    QCOMPARE(caja->TXTSERIE->currentText(), u"B"_s);
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"4"_s, u"5"_s, u"6"_s}));
}

// Without a customer, a folio typed and erased counts as the 0 the box
// opens with: the series typed lists its tickets.
void tst_frmGridCaja::folioBorrado()
{
    frmGridCaja *caja = Abrir();
    QVERIFY(caja);
    caja->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(caja));
    CajaCliente::De(caja->txtNombreCliente)->Vaciar();
    // Types 5 and then a backspace over the box, leaving it empty.
    TeclearEncima(caja->TDBFOLIO, u"5\b"_s);
    QCOMPARE(caja->TDBFOLIO->text(), QString());
    TeclearEncima(caja->TXTSERIE->lineEdit(), u"A"_s);
    QCOMPARE(caja->TXTSERIE->currentText(), u"A"_s);
    QTest::mouseClick(caja->CmdBuscar, Qt::LeftButton);
    // No message: the empty folio is taken as 0, not refused as a negative one is.
    QCOMPARE(m_mensajes->textos(), QStringList());
    // Series A's tickets of any date, since the date check is off from opening.
    QCOMPARE(Folios(caja->MSFGTicket), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"5"_s}));
}

#include "tst_frmGridCaja.moc"
