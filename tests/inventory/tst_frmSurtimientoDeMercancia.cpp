/*
 * Qt Test cases for the merchandise delivery window, run per database engine over the
 * DatosSurtimiento fixture of tickets and invoices. The anonymous-namespace helpers read grids as
 * text, press cells with the mouse and build GuionModal actions that act inside windows opened
 * modally: the lines dialog frmSurtimientoDePartidas, the serials dialog frmSurtimientoDeSeries
 * and the report viewer. A case queues actions with Luego in the order those windows will appear,
 * triggers them with a press on the documents grid, and then checks that Pendientes is empty,
 * which means every queued window appeared. Buscar fills concept, folio and an optional series
 * before searching, and partidas turns a short step list from each data row into such a queue.
 */
#include "BaseDePrueba.h"
#include "DatosSurtimiento.h"
#include "GuionModal.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"
#include "VisoresPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModPermisos.h"
#include "doclines/GridDocumento.h"
#include "inventory/ARSurtimiendoDeMercancia.h"
#include "inventory/RegistroInventario.h"
#include "inventory/frmSurtimientoDeMercancia.h"
#include "inventory/frmSurtimientoDePartidas.h"
#include "inventory/frmSurtimientoDeSeries.h"
#include "output/Reporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using DatosSurtimiento::SeriesGuardadas;
using DatosSurtimiento::Surtido;
using DatosSurtimiento::Ticket;

namespace {

// The rows of a grid, "cell|cell|…", without its hidden columns.
QStringList Filas(const QTableWidget *grid)
{
    QStringList filas;
    // Renglones counts data rows from 1; an emptied grid still counts one blank row, which reads
    // "||||".
    for (int r = 1; r <= Renglones(grid); ++r) {
        QStringList celdas;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0)
                celdas << Celda(grid, r, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

// A press of the left button on row r (from 1), column c.
void Presionar(QTableWidget *grid, int r, int c)
{
    // Rows count from 1, so row r is model row r-1.
    const QModelIndex indice = grid->model()->index(r - 1, c);
    // Scrolling first keeps the cell's rectangle inside the viewport, where the press lands.
    grid->scrollTo(indice);
    const QRect celda = grid->visualRect(indice);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, celda.center());
}

template <class T> T *Hijo(QWidget *ventana, const char *nombre)
{
    // Looks the child up by object name; the result is null when no child has that name.
    return ventana->findChild<T *>(QLatin1String(nombre));
}

// In an open serial dialog: each text typed and added, then "Aceptar"; "S/N"
// alone delivers the line without serials.
GuionModal::Accion Capturar(const QStringList &series)
{
    return [series](QWidget *dialogo) {
        for (const QString &s : series) {
            if (s == u"S/N"_s) {
                // "S/N" presses cmdSinSurtir instead of typing a serial.
                QTest::mouseClick(Hijo<QPushButton>(dialogo, "cmdSinSurtir"), Qt::LeftButton);
                continue;
            }
            QTest::keyClicks(Hijo<QLineEdit>(dialogo, "txtSerie"), s);
            QTest::mouseClick(Hijo<QPushButton>(dialogo, "cmdAgregar"), Qt::LeftButton);
        }
        // Aceptar closes the serials dialog after the last serial.
        QTest::mouseClick(Hijo<QPushButton>(dialogo, "cmdAceptar"), Qt::LeftButton);
    };
}

GuionModal::Accion Clic(const char *boton)
{
    return [boton](QWidget *ventana) { QTest::mouseClick(Hijo<QPushButton>(ventana, boton), Qt::LeftButton); };
}

GuionModal::Accion PresionarMarca(int renglon)
{
    // Column 4 of the lines grid is the mark box.
    return [renglon](QWidget *ventana) { Presionar(Hijo<QTableWidget>(ventana, "MSFGDetalle"), renglon, 4); };
}

void Esc(QWidget *visor)
{
    // Escape goes to the viewer's page area named "Hojas", which closes the viewer.
    QTest::keyClick(visor->findChild<QScrollArea *>(u"Hojas"_s), Qt::Key_Escape);
}

} // namespace

class tst_frmSurtimientoDeMercancia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void registro_data() { AgregarMotores(); }
    void registro();
    void buscar_data() { AgregarMotores(); }
    void buscar();
    void serieTecleada_data() { AgregarMotores(); }
    void serieTecleada();
    void surtirYReimprimir_data() { AgregarMotores(); }
    void surtirYReimprimir();
    void partidas_data();
    void partidas();

private:
    // The window with a search of tickets (or invoices of 'serie') by folio.
    void Buscar(qint32 folio, const QString &serie = {});

    // m_mensajes records messages instead of showing them; m_ventana is the window under test.
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmSurtimientoDeMercancia> m_ventana;
};
KANTELO_PRUEBA(tst_frmSurtimientoDeMercancia)

void tst_frmSurtimientoDeMercancia::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosSurtimiento::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    RegistroInventario::RegistrarVentanas();
    m_ventana = std::make_unique<frmSurtimientoDeMercancia>();
    m_ventana->show();
    // The window is made active so that typed keys and focus checks reach it.
    QApplication::setActiveWindow(m_ventana.get());
}

void tst_frmSurtimientoDeMercancia::cleanup()
{
    // The window is destroyed first, then the report viewers it opened.
    m_ventana.reset();
    VisoresPrueba::CerrarVisores();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_frmSurtimientoDeMercancia::Buscar(qint32 folio, const QString &serie)
{
    // A null series means a ticket search (index 0); an empty but non-null series, as in
    // Buscar(15, u""), still searches invoices.
    m_ventana->cmbConcepto->setCurrentIndex(serie.isNull() ? 0 : 1);
    // With the date filter off only the folio, and the series for invoices, narrow the search.
    m_ventana->CHKFECHA->setChecked(false);
    m_ventana->tdbFolio->setValor(Decimal(folio));
    // The series box shows for invoices only.
    if (!serie.isNull()) {
        // TeclearEnLista types into the series list, which needs the window active.
        QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
        TeclearEnLista(m_ventana->cmbSerie, serie);
        QCOMPARE(m_ventana->cmbSerie->currentText(), serie);
    }
    QTest::mouseClick(m_ventana->cmdBuscar, Qt::LeftButton);
}

// The menu's entry opens the window as a child of the main area.
void tst_frmSurtimientoDeMercancia::registro()
{
    QVERIFY(ModVentanas::Registrada(u"frmSurtimientoDeMercancia"_s));
    // The report is registered under its own class name and creates an ARSurtimiendoDeMercancia.
    QVERIFY(std::dynamic_pointer_cast<ARSurtimiendoDeMercancia>(Reporte::CrearInforme(u"ARSurtimiendoDeMercancia"_s)));
    QWidget *abierta = ModVentanas::Mostrar(u"frmSurtimientoDeMercancia"_s);
    QVERIFY(qobject_cast<frmSurtimientoDeMercancia *>(abierta));
    // Closes the opened window and removes it from the open ones.
    CerrarYQuitar({u"frmSurtimientoDeMercancia"_s});
}

// The search: the whole last day, only valid documents of existing
// customers, an invoice by its series, "q" for NULL; an empty search says
// so and leaves the grid empty; every search empties the grid first.
void tst_frmSurtimientoDeMercancia::buscar()
{
    frmSurtimientoDeMercancia &v = *m_ventana;
    // The concept list is fixed at two entries: tickets, then invoices.
    QVERIFY(!v.cmbConcepto->isEditable());
    QCOMPARE(v.cmbConcepto->count(), 2);
    QVERIFY(!v.cmbSerie->isVisibleTo(&v));
    // Column 4's header is the mark "þ" drawn in red.
    QCOMPARE(v.MSFGDocumento->horizontalHeaderItem(4)->text(), u"þ"_s);
    QCOMPARE(v.MSFGDocumento->horizontalHeaderItem(4)->foreground().color(), QColor(227, 54, 54));

    v.CHKFECHA->setChecked(true);
    v.dtpfecha->setDate(QDate(2026, 12, 1));
    v.dtpfechafin->setDate(QDate(2026, 12, 5));
    QTest::mouseClick(v.cmdBuscar, Qt::LeftButton);
    // A range ending on the 5th keeps a document of 05/12 at 23:59:59.
    QCOMPARE(Filas(v.MSFGDocumento), QStringList{u"05/12/2026 23:59:59|A|1|1|q"_s});

    Buscar(7);
    // Ticket 7 appears once per warehouse, warehouses 1 and 2, ordered by time.
    QCOMPARE(Filas(v.MSFGDocumento),
             (QStringList{u"20/01/2026 09:30:00|A|7|1|q"_s, u"20/01/2026 09:31:00|A|7|2|q"_s}));
    for (qint32 folio : {6, 8, 9})
        Buscar(folio);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList(3, u"Kantelo | No existen partidas para el documento"_s));
    // After the failed searches the grid is empty and focus is back on the folio box.
    QCOMPARE(Filas(v.MSFGDocumento), QStringList{u"||||"_s});
    QCOMPARE(QApplication::focusWidget(), v.tdbFolio);

    m_mensajes->limpiar();
    // An empty series searches invoices and shows the series box, but finds nothing.
    Buscar(15, u""_s);
    QVERIFY(v.cmbSerie->isVisibleTo(&v));
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | No existen partidas para el documento"_s});
    // The series list holds two entries.
    QCOMPARE(v.cmbSerie->count(), 2);
    Buscar(15, u"B"_s);
    // Invoice 15 of series B has one row, in warehouse 2.
    QCOMPARE(Filas(v.MSFGDocumento), QStringList{u"22/01/2026 09:30:00|B|15|2|q"_s});
}

// The series searched is the one typed: "B", not another branch's "BA"
// that the list holds and that begins with it.
void tst_frmSurtimientoDeMercancia::serieTecleada()
{
    // Series "BA" is given to a second branch, with copies of every B invoice and a line for its
    // invoice 15, so that "B" is a prefix of a real series.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEFACTURA = 'BA' WHERE SUCURSAL = 'S2'"_s));
    QVERIFY(Ejecutar(
        u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, ALMACEN, FECHA, CANCELADA, SURTIDO) "
        u"SELECT SUCURSAL, 'BA', FOLIO, CLIENTE, ALMACEN, FECHA, CANCELADA, SURTIDO FROM FACTURAS "
        u"WHERE SERIE = 'B'"_s));
    QVERIFY(Ejecutar(u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD) "
                     u"VALUES ('BA', 15, 1, 'TV-32', 'TELEVISOR 32', 1)"_s));
    // Opened again, to list the series as they are now.
    m_ventana = std::make_unique<frmSurtimientoDeMercancia>();
    frmSurtimientoDeMercancia &v = *m_ventana;
    v.show();
    QApplication::setActiveWindow(&v);
    QVERIFY(QTest::qWaitForWindowActive(&v));
    v.cmbConcepto->setCurrentIndex(1);
    v.CHKFECHA->setChecked(false);
    v.tdbFolio->setValor(Decimal(15));
    // Checks the longer series is in the list, so the prefix case is actually tested.
    QVERIFY(v.cmbSerie->findText(u"BA"_s) >= 0);
    v.cmbSerie->setFocus();
    // Only "B" is typed into the focused list, which may offer "BA" as it completes.
    TeclearEnFoco(u"B"_s);
    QTest::mouseClick(v.cmdBuscar, Qt::LeftButton);
    QCOMPARE(v.cmbSerie->currentText(), u"B"_s);
    QCOMPARE(Filas(v.MSFGDocumento), QStringList{u"22/01/2026 09:30:00|B|15|2|q"_s});
}

// A press on an open document's box delivers it (its own warehouse's
// lines), marks only its row and shows the note; a delivered box opens
// nothing; the note prints again only for a delivered row.
void tst_frmSurtimientoDeMercancia::surtirYReimprimir()
{
    frmSurtimientoDeMercancia &v = *m_ventana;
    Buscar(7);
    QStringList vistos;
    // Each Luego handles the next window of the given class to appear, in the order queued.
    GuionModal guion;
    guion.Luego(u"frmSurtimientoDePartidas"_s,
                [&vistos](QWidget *d) {
                    auto *p = static_cast<frmSurtimientoDePartidas *>(d);
                    vistos << Filas(p->MSFGDetalle);
                    // Records serial, folio, warehouse and customer, then names any of these boxes
                    // that can be edited.
                    vistos << p->txtSerie->text() + u"/"_s + p->txtFolio->text() + u"/"_s + p->txtAlmacen->text() +
                                  u"/"_s + p->txtCliente->text();
                    for (QLineEdit *caja : {p->txtSerie, p->txtFolio, p->txtAlmacen, p->txtCliente})
                        if (!caja->isReadOnly())
                            vistos << caja->objectName() + u" se puede escribir"_s;
                    QTest::mouseClick(p->cmdAceptar, Qt::LeftButton);
                    Presionar(p->MSFGDetalle, 1, 4);
                })
        .Luego(u"frmSurtimientoDeSeries"_s, Capturar({u"L1"_s, u"L2"_s}))
        .Luego(u"frmSurtimientoDePartidas"_s,
               [&vistos](QWidget *d) {
                   auto *p = static_cast<frmSurtimientoDePartidas *>(d);
                   vistos << Filas(p->MSFGDetalle);
                   // One line still open: nothing is stored.
                   QTest::mouseClick(p->cmdAceptar, Qt::LeftButton);
                   // The count of stored serials at this point, expected to be 0.
                   vistos << QString::number(SeriesGuardadas().size());
                   Presionar(p->MSFGDetalle, 2, 4);
               })
        .Luego(u"frmSurtimientoDeSeries"_s, Capturar({u"T1"_s}))
        .Luego(u"frmSurtimientoDePartidas"_s, Clic("cmdAceptar"))
        .Luego(u"VisorReporte"_s, [&vistos, &v](QWidget *visor) {
            // Marked after the commit, before the note.
            vistos << Filas(v.MSFGDocumento);
            Esc(visor);
        });
    // The rows stay tickets whatever the concept says now.
    v.cmbConcepto->setCurrentIndex(1);
    // Row 2 is ticket 7 of warehouse 2; the press starts the queued steps.
    Presionar(v.MSFGDocumento, 2, 4);
    QCOMPARE(guion.Pendientes(), QStringList());
    QCOMPARE(vistos, (QStringList{u"1|LAV-9|LAVADORA 9 KG|2.00|q"_s, u"2|TV-32|TELEVISOR 32|1.00|q"_s,
                                  u"A/7/2/JOSE PEÑA"_s, u"1|LAV-9|LAVADORA 9 KG|2.00|þ"_s,
                                  u"2|TV-32|TELEVISOR 32|1.00|q"_s, u"0"_s, u"20/01/2026 09:30:00|A|7|1|q"_s,
                                  u"20/01/2026 09:31:00|A|7|2|þ"_s}));
    QCOMPARE(SeriesGuardadas(), (QStringList{u"2|VTA-|7|A|1|L1|LAV-9|1|PEDRO|A|BODEGA1"_s,
                                             u"2|VTA-|7|A|2|L2|LAV-9|1|PEDRO|A|BODEGA1"_s,
                                             u"2|VTA-|7|A|3|T1|TV-32|2|PEDRO|A|BODEGA1"_s}));
    // Only warehouse 2's ticket is marked delivered; warehouse 1's stays NULL.
    QCOMPARE(Surtido(Ticket(7, 2)), u"1"_s);
    QCOMPARE(Surtido(Ticket(7, 1)), u"<nulo>"_s);
    QVERIFY(m_mensajes->textos().isEmpty());

    // Neither a delivered box nor a reprint of an open row opens anything.
    GuionModal nada;
    // Both windows are queued only to show that neither appears.
    nada.Luego(u"frmSurtimientoDePartidas"_s, Clic("cmdSalir")).Luego(u"VisorReporte"_s, Esc);
    // Pressing the delivered row's box again opens nothing, and neither does a reprint of the open
    // row 0.
    Presionar(v.MSFGDocumento, 2, 4);
    v.MSFGDocumento->setCurrentCell(0, 0);
    QTest::mouseClick(v.cmdReImprimir, Qt::LeftButton);
    // Both queued steps are still pending, so nothing opened.
    QCOMPARE(nada.Pendientes(), (QStringList{u"frmSurtimientoDePartidas"_s, u"VisorReporte"_s}));

    // The delivered row's note again.
    GuionModal reimpresion;
    reimpresion.Luego(u"VisorReporte"_s, Esc);
    // Row index 1 is the delivered one, so its note is shown again in a viewer.
    v.MSFGDocumento->setCurrentCell(1, 0);
    QTest::mouseClick(v.cmdReImprimir, Qt::LeftButton);
    QCOMPARE(reimpresion.Pendientes(), QStringList());
    QVERIFY(m_mensajes->textos().isEmpty());

    // A note that cannot be shown is reported, naming why.
    Reporte::RegistrarInforme(u"ARSurtimiendoDeMercancia"_s, nullptr);
    QTest::mouseClick(v.cmdReImprimir, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos().size(), 1);
    QVERIFY2(m_mensajes->textos().first().contains(Reporte::MensajeSinFormato(u"ARSurtimiendoDeMercancia"_s)),
             qPrintable(m_mensajes->textos().first()));
}

void tst_frmSurtimientoDeMercancia::partidas_data()
{
    // Each step: a window and what is done there ("r:serial,serial" captures
    // line r; "r" presses line r's box; "Aceptar", "Salir", "Esc" of the
    // viewer, "?" notes the lines). 'antes' runs before the press.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<qint32>("folio");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QStringList>("pasos");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QStringList>("guardadas");
    QTest::addColumn<QStringList>("mensajes");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "Salir no guarda y al volver todo esta abierto"))
            << motor << 1 << QString() << QString() << QStringList{u"1:A1,A2"_s, u"Salir"_s, u"reabrir"_s, u"?"_s, u"Salir"_s}
            << QStringList{u"1|TV-32|TELEVISOR 32|2.00|q"_s, u"2|LAV-9|LAVADORA 9 KG|1.00|q"_s} << QStringList{}
            << QStringList{};
        QTest::newRow(NombreFila(motor, "fracciones: un registro cada una"))
            << motor << 3 << QString() << QString() << QStringList{u"?"_s, u"1:F1"_s, u"2:S/N"_s, u"Aceptar"_s, u"Esc"_s}
            << QStringList{u"1|TV-32|TELEVISOR 32|1.50|q"_s, u"2|LAV-9|LAVADORA 9 KG|1.50|q"_s}
            << QStringList{u"1|VTA-|3|A|1|F1|TV-32|1|PEDRO|A|BODEGA1"_s, u"1|VTA-|3|A|2|S/N|LAV-9|2|PEDRO|A|BODEGA1"_s}
            << QStringList{};
        QTest::newRow(NombreFila(motor, "una linea en cero viene marcada"))
            << motor << 4 << QString() << QString() << QStringList{u"?"_s, u"2:AB'12"_s, u"Aceptar"_s, u"Esc"_s}
            << QStringList{u"1|TV-32|TELEVISOR 32|0.00|þ"_s, u"2|LAV-9|LAVADORA 9 KG|1.00|q"_s}
            << QStringList{u"1|VTA-|4|A|1|AB'12|LAV-9|2|PEDRO|A|BODEGA1"_s} << QStringList{};
        QTest::newRow(NombreFila(motor, "factura sin series"))
            << motor << 15 << u"A"_s << QString() << QStringList{u"1:S/N"_s, u"Aceptar"_s, u"Esc"_s} << QStringList{}
            << QStringList{u"1|FAC-|15|A|1|S/N|TV-32|1|PEDRO|A|BODEGA1"_s, u"1|FAC-|15|A|2|S/N|TV-32|1|PEDRO|A|BODEGA1"_s,
                           u"1|FAC-|15|A|3|S/N|TV-32|1|PEDRO|A|BODEGA1"_s}
            << QStringList{};
        // The ticket is cancelled after the search: all lines come marked, Aceptar is refused with
        // a warning and nothing is stored.
        QTest::newRow(NombreFila(motor, "cancelado despues de la busqueda"))
            << motor << 2 << QString() << u"UPDATE TICKET SET CANCELADA = 1 WHERE FOLIO = 2"_s
            << QStringList{u"1:A"_s, u"2:B,C"_s, u"3:D"_s, u"Aceptar"_s, u"?"_s, u"Salir"_s}
            << QStringList{u"1|TV-32|TELEVISOR 32|1.00|þ"_s, u"2|TV-32|TELEVISOR 32|2.00|þ"_s,
                           u"3|LAV-9|LAVADORA 9 KG|1.00|þ"_s}
            << QStringList{} << QStringList{u"Kantelo | El documento A 2 ya fue surtido o cancelado"_s};
        // A ticket without lines opens no dialog and only warns.
        QTest::newRow(NombreFila(motor, "sin lineas no abre"))
            << motor << 5 << QString() << QString() << QStringList{} << QStringList{} << QStringList{}
            << QStringList{u"Kantelo | No existen partidas para el documento"_s};
    }
}

// The delivery dialog over the documents of the fixture.
void tst_frmSurtimientoDeMercancia::partidas()
{
    QFETCH(qint32, folio);
    QFETCH(QString, serie);
    QFETCH(QString, antes);
    QFETCH(QStringList, pasos);
    QFETCH(QStringList, lineas);
    QFETCH(QStringList, guardadas);
    QFETCH(QStringList, mensajes);
    frmSurtimientoDeMercancia &v = *m_ventana;
    Buscar(folio, serie);
    // Every data row's search finds exactly one document row.
    QCOMPARE(Renglones(v.MSFGDocumento), 1);
    // The SQL in antes runs between the search and the press, changing the document under the
    // window.
    if (!antes.isEmpty())
        QVERIFY(Ejecutar(antes));
    QStringList vistas;
    GuionModal guion;
    for (const QString &paso : std::as_const(pasos)) {
        if (paso == u"Esc"_s) {
            guion.Luego(u"VisorReporte"_s, Esc);
        } else if (paso == u"reabrir"_s) {
            // "reabrir" adds no step of its own; it causes the second press below.
            continue;
        } else if (paso == u"?"_s) {
            guion.Luego(u"frmSurtimientoDePartidas"_s, [&vistas](QWidget *d) {
                vistas = Filas(static_cast<frmSurtimientoDePartidas *>(d)->MSFGDetalle);
            });
        } else if (paso.contains(u':')) {
            guion.Luego(u"frmSurtimientoDePartidas"_s, PresionarMarca(paso.section(u':', 0, 0).toInt()))
                .Luego(u"frmSurtimientoDeSeries"_s, Capturar(paso.section(u':', 1).split(u',')));
        } else {
            // Any other step is Aceptar, or else Salir.
            guion.Luego(u"frmSurtimientoDePartidas"_s, Clic(paso == u"Aceptar"_s ? "cmdAceptar" : "cmdSalir"));
        }
    }
    // The press opens the lines dialog, and the queued steps run while it is modal.
    Presionar(v.MSFGDocumento, 1, 4);
    // The second opening, once the first one's steps are done.
    if (pasos.contains(u"reabrir"_s))
        Presionar(v.MSFGDocumento, 1, 4);
    QCOMPARE(guion.Pendientes(), QStringList());
    // vistas holds the lines from the last "?" step, and stays empty when there is none.
    QCOMPARE(vistas, lineas);
    QCOMPARE(SeriesGuardadas(), guardadas);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion), mensajes);
    // The document row is marked only when something was stored.
    QCOMPARE(Celda(v.MSFGDocumento, 1, 4), guardadas.isEmpty() ? MarcaVacia : MarcaPuesta);
}

#include "tst_frmSurtimientoDeMercancia.moc"
