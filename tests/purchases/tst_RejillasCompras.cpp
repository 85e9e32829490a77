/*
 * Tests the three purchase browsers (purchase registers, supplier returns and supplier payments)
 * inside an MDI area, once per database engine. Each browser opens its document window by name
 * through ModVentanas. DocumentoSuplente widgets registered under those names write each request
 * into the shared Pedidos list, so a test can read back the action and folio that were asked for.
 * init prepares the data and unregisters the three window names. Abrir places the browser beside a
 * blank subwindow, and Activar moves activation away and back so the browser reacts to being
 * activated. cleanup closes the area and deletes any document window still open.
 */
#include "BaseDePrueba.h"
#include "FabricaCatalogosSimples.h"
#include "FabricaCompras.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "purchases/frmGridDevolucionesProveedor.h"
#include "purchases/frmGridPagarProveedor.h"
#include "purchases/frmGridRegistroCompra.h"
#include "purchases/frmRegistroCompra.h"
#include "purchases/RegistroCompras.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the document windows' stand-ins were asked: "window mode folio".
QStringList &Pedidos()
{
    // A function-local static, so every DocumentoSuplente and every test method share one list
    // that outlives each call. init clears it for each data row.
    static QStringList pedidos;
    return pedidos;
}

} // namespace

// A document window this tree may lack (a return, a payment), as the browsers see
// it: an Abrir called by name.
class DocumentoSuplente : public QWidget {
    Q_OBJECT
public:
    explicit DocumentoSuplente(QString nombre) : m_nombre(std::move(nombre)) {}
    // Q_INVOKABLE so that a browser can reach Abrir through the meta-object by name. For example,
    // a view of folio 40000 in frmRegistroCompra records "frmRegistroCompra 2 40000".
    Q_INVOKABLE void Abrir(int accion, int folio)
    {
        Pedidos() << m_nombre + u' ' + QString::number(accion) + u' ' + QString::number(folio);
    }

private:
    QString m_nombre;
};

class tst_RejillasCompras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void miembros_data();
    void miembros();
    // AgregarMotores supplies the motor column that init fetches, so this test also runs once per
    // engine.
    void pagosPorProveedor_data() { AgregarMotores(); }
    void pagosPorProveedor();
    void fechas_data();
    void fechas();
    void abreLaVentanaDeCompras_data();
    void abreLaVentanaDeCompras();

private:
    RejillaDocumentos *Abrir(const QString &miembro);
    void Activar();

    BaseDePrueba m_base;
    // Owns the area. Each widget added to it is reparented into its subwindow, so resetting the
    // pointer also destroys the browser and the blank widget.
    std::unique_ptr<QMdiArea> m_area;
    QMdiSubWindow *m_marco = nullptr;
    // A blank subwindow whose only job is to take activation away from m_marco in Activar.
    QMdiSubWindow *m_otra = nullptr;
};

void tst_RejillasCompras::init()
{
    QFETCH(QString, motor);
    // Postgres rows are skipped, with the stated reason, when no server is available. Other
    // engines always run.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"compras"_s, PrepararCompras));
    Pedidos().clear();
    // Starts each row with no document window registered. miembros depends on this to see the
    // commands disabled before it registers its own.
    for (const QString &v : {u"frmRegistroCompra"_s, u"frmDevoluciones"_s, u"frmPagarProveedor"_s})
        ModVentanas::Quitar(v);
}

void tst_RejillasCompras::cleanup()
{
    // Subwindows are closed before the area is destroyed, so the browsers close while the area
    // still exists.
    if (m_area)
        m_area->closeAllSubWindows();
    m_area.reset();
    // Document windows opened by name live outside the area. Deleting any that are left keeps
    // ModVentanas::Abierta from handing a stale window to the next row.
    for (const QString &v : {u"frmRegistroCompra"_s, u"frmDevoluciones"_s, u"frmPagarProveedor"_s})
        if (QWidget *w = ModVentanas::Abierta(v))
            delete w;
    m_base.Limpiar();
}

RejillaDocumentos *tst_RejillasCompras::Abrir(const QString &miembro)
{
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1200, 900);
    m_area->show();
    // Any name other than the first two gives the payments browser.
    RejillaDocumentos *rejilla = miembro == u"frmGridRegistroCompra"_s ? static_cast<RejillaDocumentos *>(new frmGridRegistroCompra)
                                 : miembro == u"frmGridDevolucionesProveedor"_s
                                     ? static_cast<RejillaDocumentos *>(new frmGridDevolucionesProveedor)
                                     : static_cast<RejillaDocumentos *>(new frmGridPagarProveedor);
    m_marco = m_area->addSubWindow(rejilla);
    m_marco->show();
    m_otra = m_area->addSubWindow(new QWidget);
    m_otra->show();
    // Without this step the browser would be shown but could miss the activation that fills its
    // grid.
    Activar();
    return rejilla;
}

// Activating m_otra first guarantees a real change even when m_marco is already active.
// processEvents then delivers the activation before the caller checks the grid.
void tst_RejillasCompras::Activar()
{
    m_area->setActiveSubWindow(m_otra);
    m_area->setActiveSubWindow(m_marco);
    QCoreApplication::processEvents();
}

void tst_RejillasCompras::miembros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("miembro");
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("tabla");
    // The three warnings in the order miembros triggers them: view on an empty table, cancel on an
    // empty table, then cancel on the cancelled folio 2.
    QTest::addColumn<QStringList>("avisos"); // empty view, empty cancel, cancelled folio 2
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "compras"))
            << m << u"frmGridRegistroCompra"_s << u"frmRegistroCompra"_s << u"REGISTROS"_s
            << QStringList{u"Visualizar Registros de Compra | No existen Registros para visualizar"_s,
                           u"Cancelar Registro de Compra | No existen Registros que Cancelar"_s,
                           u"Cancelar Registro de Compra | El Registro de Compra con Folio 2 ya ha sido Cancelado"_s};
        QTest::newRow(NombreFila(m, "devoluciones"))
            << m << u"frmGridDevolucionesProveedor"_s << u"frmDevoluciones"_s << u"DEVOLUCIONES"_s
            << QStringList{u"Visualizar Devolución de Proveedor | No existen Registros que Modificar"_s,
                           u"Cancelar Devolución de Proveedor | No existen Registros que Cancelar"_s,
                           u"Cancelar Devolución de Proveedor | El Registro de Devolucion de Proveedor con Folio 2 "
                           u"ya ha sido Cancelado"_s};
        QTest::newRow(NombreFila(m, "pagos"))
            << m << u"frmGridPagarProveedor"_s << u"frmPagarProveedor"_s << u"PAGAR"_s
            << QStringList{u"Visualizar Pagos al Proveedor | No existen Registros que Modificar"_s,
                           u"Cancelar Pagos al Proveedor | No existen Registros que Cancelar"_s,
                           u"Cancelar Pago al Proveedor | El Registro de Pago al Proveedor 2 ya ha sido Cancelado"_s};
    }
}

void tst_RejillasCompras::miembros()
{
    QFETCH(QString, miembro);
    QFETCH(QString, ventana);
    QFETCH(QString, tabla);
    QFETCH(QStringList, avisos);
    MensajesGrabadora mensajes;
    // The table is emptied first, so the browser opens with nothing to list.
    QVERIFY(Ejecutar(u"DELETE FROM "_s + tabla));
    RejillaDocumentos *r = Abrir(miembro);
    // Its document window is not there: the commands stay off.
    QVERIFY(!r->cmdAgregar->isEnabled());
    QVERIFY(!r->cmdEliminar->isEnabled());
    QTest::keyClick(r->DataGrid1, Qt::Key_F2);
    QCOMPARE(Pedidos(), QStringList());
    // From here on, requests for this name reach a DocumentoSuplente and are recorded in Pedidos.
    // The browser only notices after it is activated again.
    ModVentanas::Registrar(ventana, [ventana] { return new DocumentoSuplente(ventana); }, false);
    Activar();
    QVERIFY(r->cmdAgregar->isEnabled());
    QCOMPARE(r->Filas(), 0);
    // On the empty grid, Modificar and F4 only produce the first two warnings. They request no
    // window.
    r->cmdModificar->click();
    QTest::keyClick(r->DataGrid1, Qt::Key_F4);

    const qint32 abc = ProveedorLlamado(u"ABC"_s);
    // The folios are chosen so that searching "1" keeps 1, 10, 19, 100 and 150 but drops 2, 200
    // and 40000. Only folio 2 gets status C.
    for (int folio : {1, 2, 10, 19, 100, 150, 200, 40000}) {
        const QString status = folio == 2 ? u"C"_s : u"A"_s;
        if (tabla == u"REGISTROS"_s)
            QVERIFY(InsertarFilas(tabla, u"STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOFACTURA"_s,
                                  {{status, folio, QString::number(abc), u"1"_s,
                                    QString(u"F"_s + QString::number(folio))}}));
        else if (tabla == u"DEVOLUCIONES"_s)
            QVERIFY(crearDevolucionProveedor(folio, 5, status));
        else
            QVERIFY(InsertarFilas(tabla, u"STATUS, FOLIO, PROVEEDOR"_s, {{status, folio, QVariant(abc)}}));
    }
    // Activation lists what was added meanwhile.
    Activar();
    // The folios come back in numeric order. Text order would have put 10 and 100 before 2.
    QCOMPARE(FilasDe(r->DataGrid1, 1), (QStringList{u"1"_s, u"2"_s, u"10"_s, u"19"_s, u"100"_s, u"150"_s, u"200"_s,
                                                    u"40000"_s}));
    QCOMPARE(r->cmbBuscar->itemText(0), u"FOLIO"_s);
    r->Text1->setFocus();
    Teclear(r->Text1, u"1"_s);
    QCOMPARE(FilasDe(r->DataGrid1, 1), (QStringList{u"1"_s, u"10"_s, u"19"_s, u"100"_s, u"150"_s}));
    // A quote typed after the 1 just matches nothing, and the grid comes back empty.
    Teclear(r->Text1, u"'"_s);
    QCOMPARE(r->Filas(), 0);
    r->Text1->clear();
    QCOMPARE(r->Filas(), 8);

    // Cancelling the already-cancelled folio 2 gives the third warning and requests no window, so
    // Pedidos stays empty.
    QVERIFY(ElegirFila(r->DataGrid1, 1, u"2"_s));
    r->cmdEliminar->click();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), avisos);
    QCOMPARE(Pedidos(), QStringList());

    // F2 adds (action 1, folio 0), F3 views the selected row (action 2) and F4 cancels it (action
    // 3), giving "1 0", "2 40000" and "3 19".
    QTest::keyClick(r->DataGrid1, Qt::Key_F2);
    QVERIFY(ElegirFila(r->DataGrid1, 1, u"40000"_s));
    QTest::keyClick(r->DataGrid1, Qt::Key_F3);
    QVERIFY(ElegirFila(r->DataGrid1, 1, u"19"_s));
    QTest::keyClick(r->DataGrid1, Qt::Key_F4);
    QCOMPARE(Pedidos(), (QStringList{ventana + u" 1 0"_s, ventana + u" 2 40000"_s, ventana + u" 3 19"_s}));
}

void tst_RejillasCompras::pagosPorProveedor()
{
    QVERIFY(Ejecutar(u"DELETE FROM PAGAR"_s));
    // Ten suppliers are created so that supplier id 12 exists. The next line confirms it before
    // the payments refer to it.
    for (int i = 0; i < 10; ++i)
        QVERIFY(crearProveedor(u"PROVEEDOR "_s + QString::number(i)) > 0);
    QVERIFY(ValorEntero(u"SELECT COUNT(*) FROM PROVEEDORES WHERE PROVEEDOR = 12"_s) == 1);
    QVERIFY(InsertarFilas(u"PAGAR"_s, u"STATUS, FOLIO, PROVEEDOR"_s,
                          {{u"A"_s, 1, 1}, {u"A"_s, 2, 12}, {u"A"_s, 3, 2}, {u"C"_s, 4, 12}}));
    RejillaDocumentos *r = Abrir(u"frmGridPagarProveedor"_s);
    QCOMPARE(r->lblTitulo->objectName(), u"lbltitulos"_s);
    // Index 1 searches by supplier. Typing 12 keeps payments 2 and 4, and the cancelled payment 4
    // is still listed.
    r->cmbBuscar->setCurrentIndex(1);
    Teclear(r->Text1, u"12"_s);
    QCOMPARE(FilasDe(r->DataGrid1, 1), (QStringList{u"2"_s, u"4"_s}));
}

void tst_RejillasCompras::fechas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("miembro");
    QTest::addColumn<QString>("tabla");
    // The date column is at index 4 in the purchase and return grids, and at 3 in the payments
    // grid.
    QTest::addColumn<QString>("dueno"); // the joined column: a warehouse or the supplier
    QTest::addColumn<QString>("campo"); // the date column stored
    QTest::addColumn<int>("columna");   // and where the grid shows it
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "compras"))
            << m << u"frmGridRegistroCompra"_s << u"REGISTROS"_s << u"ALMACEN"_s << u"FECHAFACTURA"_s << 4;
        QTest::newRow(NombreFila(m, "devoluciones"))
            << m << u"frmGridDevolucionesProveedor"_s << u"DEVOLUCIONES"_s << u"ALMACEN"_s << u"FECHA"_s << 4;
        QTest::newRow(NombreFila(m, "pagos"))
            << m << u"frmGridPagarProveedor"_s << u"PAGAR"_s << u"PROVEEDOR"_s << u"FECHA"_s << 3;
    }
}

// Dates as the other lists show them, whether the engine gives back a
// timestamp or the text SQLite stored (a typed day, a save's clock with its
// milliseconds); listed and searched alike.
void tst_RejillasCompras::fechas()
{
    QFETCH(QString, miembro);
    QFETCH(QString, tabla);
    QFETCH(QString, dueno);
    QFETCH(QString, campo);
    QFETCH(int, columna);
    QVERIFY(Ejecutar(u"DELETE FROM "_s + tabla));
    // Payments take a supplier id. Registers and returns take the warehouse code "1".
    const QVariant valorDueno =
        dueno == u"PROVEEDOR"_s ? QVariant(ProveedorLlamado(u"ABC"_s)) : QVariant(u"1"_s);
    int folio = 0;
    // Four stored forms: an ISO day at midnight, a time with milliseconds, a space-separated time
    // and NULL. They get folios 1 to 4.
    for (const QVariant &fecha :
         {QVariant(u"2026-05-01T00:00:00.000"_s), QVariant(u"2026-12-16T22:57:05.738"_s),
          QVariant(u"2026-12-16 08:05:00"_s), QVariant()})
        QVERIFY(InsertarFilas(tabla, u"STATUS, FOLIO, "_s + dueno + u", "_s + campo,
                              {{u"A"_s, ++folio, valorDueno, fecha}}));
    RejillaDocumentos *r = Abrir(miembro);
    // Shown as dd/MM/yyyy HH:mm:ss. Milliseconds are dropped, and NULL shows as an empty cell.
    const QStringList esperadas{u"01/05/2026 00:00:00"_s, u"16/12/2026 22:57:05"_s, u"16/12/2026 08:05:00"_s,
                                QString()};
    QCOMPARE(FilasDe(r->DataGrid1, columna), esperadas);
    r->Text1->setFocus();
    // The search runs on the default field, the folio, so only folio 2 is left. Its date must read
    // the same as it did in the full list.
    Teclear(r->Text1, u"2"_s);
    QCOMPARE(FilasDe(r->DataGrid1, columna), QStringList{esperadas.at(1)});
}

// The document windows themselves, opened by their browsers by name: a
// second command while one is open only brings it forward with what it
// loaded.
void tst_RejillasCompras::abreLaVentanaDeCompras_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("rejilla");
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("folio");
    QTest::addColumn<QString>("titulo");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "compra")) << m << u"frmGridRegistroCompra"_s << u"frmRegistroCompra"_s
                                               << u"5"_s << u"Visualiza un Registro de Compra"_s;
        QTest::newRow(NombreFila(m, "devolucion"))
            << m << u"frmGridDevolucionesProveedor"_s << u"frmDevoluciones"_s << u"3"_s
            << u"Visualiza una Devolución al Proveedor"_s;
        QTest::newRow(NombreFila(m, "pago")) << m << u"frmGridPagarProveedor"_s << u"frmPagarProveedor"_s << u"1"_s
                                             << u"Visualiza un Pago al Proveedor"_s;
    }
}

void tst_RejillasCompras::abreLaVentanaDeCompras()
{
    QFETCH(QString, rejilla);
    QFETCH(QString, ventana);
    QFETCH(QString, folio);
    QFETCH(QString, titulo);
    // Adds a return with folio 3, which the devolucion row selects. The compra and pago rows
    // select folios 5 and 1, which must already exist in the prepared data.
    QVERIFY(crearDevolucionProveedor(3, 5, u"A"_s));
    // Registers the real document windows, unlike miembros, so F3 opens a frmRegistroCompra, a
    // frmDevoluciones or a frmPagarProveedor.
    RegistroCompras::RegistrarVentanas();
    RejillaDocumentos *r = Abrir(rejilla);
    QVERIFY(r->cmdModificar->isEnabled());
    QVERIFY(ElegirFila(r->DataGrid1, 1, folio));
    QTest::keyClick(r->DataGrid1, Qt::Key_F3);
    QWidget *abierta = ModVentanas::Abierta(ventana);
    QVERIFY(abierta);
    QCOMPARE(QString::fromLatin1(abierta->metaObject()->className()), ventana);
    const QLabel *lbltitulos = abierta->findChild<QLabel *>(u"lbltitulos"_s);
    QVERIFY(lbltitulos);
    QCOMPARE(lbltitulos->text(), titulo);
    // F2 (add) while the window is open returns that same window. Its title still says it is
    // viewing, so the add request did not reload it.
    QTest::keyClick(r->DataGrid1, Qt::Key_F2);
    QCOMPARE(ModVentanas::Abierta(ventana), abierta);
    QCOMPARE(lbltitulos->text(), titulo);
    // Only the purchase window is cast here to check its Action (2, view) and VarFolio.
    if (auto *compra = qobject_cast<frmRegistroCompra *>(abierta)) {
        QCOMPARE(compra->Action, 2);
        QCOMPARE(compra->VarFolio, folio.toInt());
    }
}

KANTELO_PRUEBA(tst_RejillasCompras)
#include "tst_RejillasCompras.moc"
