/*
 * Qt Test cases that drive the purchase register window, frmRegistroCompra, with keys, clicks and
 * hand-emitted signals against a test database prepared per database engine. init prepares the
 * "compras" data for each data row, sets the session user and clears the print hook. cleanup
 * deletes whatever window is still alive and clears the database. The helpers Abrir, Proveedor,
 * Articulo and AbrirConFactura bring a window to a known state. Each test then checks widget
 * state, the messages recorded by MensajesGrabadora, and the rows read back with SQL. The window
 * is held in a QPointer so that a test can see it delete itself on closing.
 */
#include "BaseDePrueba.h"
#include "FabricaCompras.h"
#include "FechaCorregida.h"
#include "FilasComparadas.h"
#include "Pruebas.h"
#include "SalidasPartidas.h"
#include "Teclado.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Fechas.h"
#include "core/ui/CajaCatalogo.h"
#include "core/ui/ListaDesplegable.h"
#include "doclines/GridDocumento.h"
#include "purchases/frmRegistroCompra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

// Every test has a _data function that supplies its rows. Most take one row per engine from
// AgregarMotores. cantidadRechazada and fechasCorregidas take their rows from shared case tables.
// reiniciar and fechaFacturaTecleada build engine-by-variant rows of their own.
class tst_frmRegistroCompra : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every data row of every test, so each row starts from freshly
    // prepared data.
    void init();
    void cleanup();

    void completa_data() { AgregarMotores(); }
    void completa();
    void busquedaConElTeclado_data() { AgregarMotores(); }
    void busquedaConElTeclado();
    void almacenSinSucursal_data() { AgregarMotores(); }
    void almacenSinSucursal();
    void almacenTecleado_data() { AgregarMotores(); }
    void almacenTecleado();
    void modos_data() { AgregarMotores(); }
    void modos();
    void partidas_data() { AgregarMotores(); }
    void partidas();
    void celdas_data() { AgregarMotores(); }
    void celdas();
    // These rows come from the shared refusal cases rather than from AgregarMotores, but init
    // still fetches "motor", so the shared table must carry that column too.
    void cantidadRechazada_data() { SalidasPartidas::AgregarCasos(); }
    void cantidadRechazada();
    void totales_data() { AgregarMotores(); }
    void totales();
    void revisiones_data() { AgregarMotores(); }
    void revisiones();
    void cancelar_data() { AgregarMotores(); }
    void cancelar();
    // One row per engine and per window action: 1 saves a new register, 2 views folio 5 and 3
    // cancels it.
    void reiniciar_data();
    void reiniciar();
    void fechaFacturaTecleada_data();
    void fechaFacturaTecleada();
    void fechasCorregidas_data() { FechaCorregida::AgregarCasos(); }
    void fechasCorregidas();

private:
    // borrarAlCerrar false: the window outlives its closing, as one kept
    // by its caller.
    frmRegistroCompra *Abrir(int accion, int folio = 0, bool borrarAlCerrar = true);
    // Puts focus in the article code box, types the code and presses Enter, which is how a line is
    // added or an existing line's quantity is raised.
    void Articulo(const QString &codigo);
    // The first branch and warehouse, and supplier ABC.
    void Proveedor();
    // A new register of supplier ABC with a line of A1, the supplier's
    // invoice number typed after a click into its box.
    frmRegistroCompra *AbrirConFactura(const QString &folio);
    // The supplier's invoice date stored with that number.
    static QDate FechaFactura(const QString &folio);
    // Rows are counted from 1 here. The table's row 0 is Fila(1), as celdas shows by pairing
    // setCurrentCell(0, …) with Celda(g, 1, …).
    QString Fila(int renglon) const;

    // Holds the per-engine database that init prepares and cleanup clears.
    BaseDePrueba m_base;
    // Goes null when a window opened with WA_DeleteOnClose is closed and deleted. Tests use that,
    // through QTRY_VERIFY(m_ventana.isNull()), to prove that a save or a cancel closed the window.
    QPointer<frmRegistroCompra> m_ventana;
};

void tst_frmRegistroCompra::init()
{
    // QFETCH aborts the test when the current data row has no "motor" column, so every _data
    // function feeding this class must define one.
    QFETCH(QString, motor);
    // PostgreSQL rows are skipped, not failed, when no server is reachable, and the reason is
    // reported.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // If preparation fails, the row stops here, before any window is built on incomplete data.
    QVERIFY(m_base.PrepararConPasos(motor, u"compras"_s, PrepararCompras));
    ModEstandar::UsuarioSesion = u"COMPRAS"_s;
    // reiniciar installs a lambda that captures one of its locals by reference. Resetting the hook
    // before each test keeps a later test from calling into a finished test's stack frame.
    frmRegistroCompra::Imprimir = nullptr;
}

void tst_frmRegistroCompra::cleanup()
{
    // Deleting through a QPointer that the window already nulled does nothing, so this is correct
    // whether or not the test closed the window.
    delete m_ventana;
    m_base.Limpiar();
}

frmRegistroCompra *tst_frmRegistroCompra::Abrir(int accion, int folio, bool borrarAlCerrar)
{
    // Reassigning the pointer drops any earlier window without deleting it. Tests that open a
    // second window delete or close the first one beforehand.
    m_ventana = new frmRegistroCompra;
    // The attribute is set before Abrir loads anything, so a save that closes the window deletes
    // it at once when borrarAlCerrar is true.
    m_ventana->setAttribute(Qt::WA_DeleteOnClose, borrarAlCerrar);
    m_ventana->Abrir(accion, folio);
    // Showing and activating the window lets key clicks and focus changes reach it. Tests that
    // depend on focus also wait with qWaitForWindowActive.
    m_ventana->show();
    m_ventana->activateWindow();
    return m_ventana;
}

void tst_frmRegistroCompra::Articulo(const QString &codigo)
{
    m_ventana->txtArticulo->setFocus();
    Teclear(m_ventana->txtArticulo, codigo);
    QTest::keyClick(m_ventana->txtArticulo, Qt::Key_Return);
}

void tst_frmRegistroCompra::Proveedor()
{
    // setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so the
    // signal is emitted by hand to run the window's branch and warehouse handlers.
    m_ventana->cmbsucursal->setCurrentIndex(0);
    Q_EMIT m_ventana->cmbsucursal->activated(0);
    m_ventana->cmbNombreAlmacen->setCurrentIndex(0);
    Q_EMIT m_ventana->cmbNombreAlmacen->activated(0);
    // Keys go to the combo's own line edit, where the completion and the confirmation on Enter
    // happen.
    QLineEdit *proveedor = m_ventana->txtNombreProveedor->lineEdit();
    m_ventana->txtNombreProveedor->setFocus();
    Teclear(proveedor, u"abc"_s);
    QTest::keyClick(proveedor, Qt::Key_Return);
}

frmRegistroCompra *tst_frmRegistroCompra::AbrirConFactura(const QString &folio)
{
    frmRegistroCompra *v = Abrir(1);
    // A window that never becomes active yields nullptr, which callers catch with QVERIFY(v).
    if (!QTest::qWaitForWindowActive(v))
        return nullptr;
    Proveedor();
    Articulo(u"A1"_s);
    // The click moves focus the way a clerk would, so TeclearEnFoco types into the invoice box and
    // not into the article box that had focus.
    QTest::mouseClick(v->txtFacturaProveedor, Qt::LeftButton);
    TeclearEnFoco(folio);
    return v;
}

QDate tst_frmRegistroCompra::FechaFactura(const QString &folio)
{
    // LeerFecha turns the engine's column value into a QDateTime, and .date() drops any time part
    // so engines compare alike.
    return ModEstandar::LeerFecha(
               Valor(u"SELECT FECHAFACTURA FROM REGISTROS WHERE FOLIOFACTURA = ?"_s, {folio}))
        .date();
}

// "code|description|quantity|cost|amount|mark|IVA|IEPS|ISR" of a grid row.
QString tst_frmRegistroCompra::Fila(int renglon) const
{
    QStringList celdas;
    // The nine columns 0 to 8 match the layout named in the comment above.
    for (int c = 0; c < 9; ++c)
        celdas << Celda(m_ventana->MSFGRegistro, renglon, c);
    return celdas.join(u'|');
}

void tst_frmRegistroCompra::completa()
{
    frmRegistroCompra *v = Abrir(1);
    QLineEdit *proveedor = v->txtNombreProveedor->lineEdit();
    v->txtNombreProveedor->setFocus();
    // Typing "ab" completes inline to the first matching supplier and selects the added text. The
    // cursor stays after the 2 typed characters, and "ARROTES DEL NORTE" is what is selected.
    Teclear(proveedor, u"ab"_s);
    QCOMPARE(v->txtNombreProveedor->currentText(), u"ABARROTES DEL NORTE"_s);
    QCOMPARE(proveedor->cursorPosition(), 2);
    QCOMPARE(proveedor->selectedText(), u"ARROTES DEL NORTE"_s);
    // Backspace removes only the selected completion and leaves the typed "AB".
    QTest::keyClick(proveedor, Qt::Key_Backspace);
    QCOMPARE(v->txtNombreProveedor->currentText(), u"AB"_s);
    Teclear(proveedor, u"c"_s);
    QCOMPARE(v->txtNombreProveedor->currentText(), u"ABC"_s);
    QTest::keyClick(proveedor, Qt::Key_Return);
    // Enter confirms the name, and the code is the supplier's numeric id as text.
    QCOMPARE(v->CodigoProveedor(), QString::number(ProveedorLlamado(u"ABC"_s)));
    // Typing over it drops the code until a name is confirmed again.
    proveedor->selectAll();
    Teclear(proveedor, u"o'b"_s);
    QCOMPARE(v->CodigoProveedor(), QString());
    QTest::keyClick(proveedor, Qt::Key_Return);
    QCOMPARE(v->CodigoProveedor(), QString::number(ProveedorLlamado(u"O'BRIEN"_s)));
    // A Backspace that deletes nothing in one box skips the next completion
    // of the other: one flag for both.
    proveedor->setCursorPosition(0);
    QTest::keyClick(proveedor, Qt::Key_Backspace);
    // F5 swaps the article code box for the description box.
    QTest::keyClick(v, Qt::Key_F5);
    v->txtNombreDescripcion->setFocus();
    Teclear(v->txtNombreDescripcion->lineEdit(), u"m"_s);
    // Because of the skipped completion, "m" stays as typed. The next key completes normally to
    // MONITOR.
    QCOMPARE(v->txtNombreDescripcion->currentText(), u"M"_s);
    Teclear(v->txtNombreDescripcion->lineEdit(), u"o"_s);
    QCOMPARE(v->txtNombreDescripcion->currentText(), u"MONITOR"_s);
    // Blanks alone are no text.
    v->txtNombreDescripcion->lineEdit()->selectAll();
    Teclear(v->txtNombreDescripcion->lineEdit(), u"  "_s);
    QCOMPARE(v->txtNombreDescripcion->currentText(), QString());
}

// The keys as the keyboard sends them, to the focused box: its list drops
// open and follows, the box keeps every key, the arrows pick and Enter
// confirms the supplier or adds the article.
void tst_frmRegistroCompra::busquedaConElTeclado()
{
    frmRegistroCompra *v = Abrir(1);
    QVERIFY(QTest::qWaitForWindowActive(v));
    CajaCatalogo *proveedor = v->txtNombreProveedor;
    proveedor->setFocus();
    QCOMPARE(QApplication::focusWidget(), proveedor);
    Teclear(proveedor, u"ab"_s);
    // The drop-down list belongs to the box and is opened by typing, not by a click.
    ListaDesplegable *lista = proveedor->Lista();
    QVERIFY(lista && lista->Abierta());
    QCOMPARE(proveedor->currentText(), u"ABARROTES DEL NORTE"_s);
    // The list marks the row of the completed entry, so list and text agree.
    QCOMPARE(lista->Marcada(), proveedor->findText(u"ABARROTES DEL NORTE"_s));
    // Down moves to the next entry, ABC. Focus stays in the box, so the clerk can keep typing.
    QTest::keyClick(proveedor, Qt::Key_Down);
    QCOMPARE(proveedor->currentText(), u"ABC"_s);
    QCOMPARE(QApplication::focusWidget(), proveedor);
    QTest::keyClick(proveedor, Qt::Key_Return);
    QVERIFY(!lista->Abierta());
    QCOMPARE(v->CodigoProveedor(), QString::number(ProveedorLlamado(u"ABC"_s)));

    QTest::keyClick(proveedor, Qt::Key_F5);
    CajaCatalogo *descripcion = v->txtNombreDescripcion;
    QVERIFY(descripcion->isVisibleTo(v));
    descripcion->setFocus();
    Teclear(descripcion, u"ga"_s);
    QVERIFY(descripcion->Lista()->Abierta());
    QCOMPARE(descripcion->currentText(), u"GALLETAS"_s);
    QTest::keyClick(descripcion, Qt::Key_Return);
    // Enter in the description box adds the article as a line: B2, one unit at 20.00, with 16.00
    // IVA and 26.50 IEPS.
    QCOMPARE(Fila(1), u"B2|GALLETAS|1|20.00|20.00|q|16.00|26.50|0.00"_s);
    QCOMPARE(descripcion->currentText(), QString());
    QVERIFY(!descripcion->Lista()->Abierta());
    // The box is emptied and keeps focus, ready for the next article.
    QCOMPARE(QApplication::focusWidget(), descripcion);
    // F5 hides the box, and its list with it.
    Teclear(descripcion, u"m"_s);
    QVERIFY(descripcion->Lista()->Abierta());
    QTest::keyClick(descripcion, Qt::Key_F5);
    QVERIFY(!descripcion->isVisibleTo(v));
    QVERIFY(!descripcion->Lista()->Abierta());
}

void tst_frmRegistroCompra::almacenSinSucursal()
{
    MensajesGrabadora mensajes;
    frmRegistroCompra *v = Abrir(1);
    QVERIFY(QTest::qWaitForWindowActive(v));
    // At load every branch's warehouses are listed.
    QCOMPARE(v->cmbNombreAlmacen->count(), 3);
    v->cmbNombreAlmacen->setCurrentIndex(0);
    // Choosing a warehouse before any branch is refused with a warning. The branch box is painted
    // yellow, takes focus, and no warehouse code is kept.
    Q_EMIT v->cmbNombreAlmacen->activated(0);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo(Validando  el campo sucursal) | El campo sucursal es requerido"_s});
    QCOMPARE(Fondo(v->cmbsucursal), QColor(255, 255, 128));
    // An editable combo may pass its focus to its line edit, so either one counts.
    QVERIFY(v->cmbsucursal->hasFocus() || QApplication::focusWidget() == v->cmbsucursal->lineEdit());
    QCOMPARE(v->CodigoAlmacen, QString());
    // The second branch's "BODEGA" is its own warehouse, not the first one
    // of that name.
    const int norte = v->cmbsucursal->findText(u"NORTE"_s);
    v->cmbsucursal->setCurrentIndex(norte);
    Q_EMIT v->cmbsucursal->activated(norte);
    // Once NORTE is chosen, only that branch's single warehouse is listed, and its code is 2.
    QCOMPARE(v->cmbNombreAlmacen->count(), 1);
    v->cmbNombreAlmacen->setCurrentIndex(0);
    Q_EMIT v->cmbNombreAlmacen->activated(0);
    QCOMPARE(v->CodigoAlmacen, u"2"_s);
    v->cmbNombreAlmacen->setFocus();
    v->cmbNombreAlmacen->lineEdit()->selectAll();
    // Typing over a chosen warehouse name drops its code until a name is confirmed again.
    Teclear(v->cmbNombreAlmacen->lineEdit(), u"OTRA"_s);
    QCOMPARE(v->CodigoAlmacen, QString());
}

// Typed key by key, the warehouse is the one the clerk names, not the first
// whose name begins so: the register, its movement and the stock go there.
// A name that is no warehouse's (letter case counts) is refused as the box
// is left, and stays as typed.
void tst_frmRegistroCompra::almacenTecleado()
{
    MensajesGrabadora mensajes;
    // The warehouses are replaced so that branch 1 has "BODEGA NORTE" (code 2) and "BODEGA" (code
    // 3). The exact name "BODEGA" is also a prefix of the other name.
    QVERIFY(Ejecutar(u"DELETE FROM ALMACENES"_s));
    QVERIFY(InsertarFilas(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s,
                          {{u"1"_s, u"2"_s, u"BODEGA NORTE"_s}, {u"1"_s, u"3"_s, u"BODEGA"_s}}));
    const auto existencia = [](const QString &almacen) {
        return Valor(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = 'A1' AND ALMACEN = ?"_s, {almacen})
            .toString();
    };
    // The stock in warehouse 2 is read first, to prove later that the purchase left it untouched.
    const QString enNorte = existencia(u"2"_s);
    frmRegistroCompra *v = Abrir(1);
    QVERIFY(QTest::qWaitForWindowActive(v));
    v->cmbsucursal->setFocus();
    TeclearEnFoco(u"MATRIZ"_s);
    PulsarEnFoco(Qt::Key_Tab);
    // Tabbing out of the branch box leaves only MATRIZ's two warehouses listed.
    QCOMPARE(v->cmbNombreAlmacen->count(), 2);
    TeclearEnFoco(u"BODEGA"_s);
    QCOMPARE(v->cmbNombreAlmacen->currentText(), u"BODEGA"_s);
    PulsarEnFoco(Qt::Key_Tab);
    // The Tab keeps the typed "BODEGA" rather than completing to "BODEGA NORTE", and the code is
    // 3.
    QCOMPARE(v->cmbNombreAlmacen->currentText(), u"BODEGA"_s);
    QCOMPARE(v->CodigoAlmacen, u"3"_s);
    TeclearEnFoco(u"abc"_s);
    PulsarEnFoco(Qt::Key_Return);
    v->txtFacturaProveedor->setFocus();
    TeclearEnFoco(u"F-901"_s);
    Articulo(u"A1"_s);
    QTest::mouseClick(v->CmdGuardar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Se Genero el Registro de Compra 13"_s});
    QCOMPARE(Valor(u"SELECT ALMACEN FROM REGISTROS WHERE FOLIO = 13"_s).toString().trimmed(), u"3"_s);
    QCOMPARE(Valor(u"SELECT ALMACEN FROM MOVTOS WHERE CONCEPTO = 'COM+' AND REFERENCIA = '13'"_s)
                 .toString()
                 .trimmed(),
             u"3"_s);
    // One unit of A1 entered warehouse 3, where there was no stock row before the warehouses were
    // replaced.
    QCOMPARE(Decimal::Leer(existencia(u"3"_s)), Decimal(1));
    QCOMPARE(existencia(u"2"_s), enNorte);
    // Saving closes the window, and WA_DeleteOnClose deletes it.
    QTRY_VERIFY(m_ventana.isNull());

    mensajes.limpiar();
    v = Abrir(1);
    QVERIFY(QTest::qWaitForWindowActive(v));
    v->cmbNombreAlmacen->setFocus();
    // Lower case "bodega" matches no warehouse, because letter case counts, so leaving the box is
    // refused.
    TeclearEnFoco(u"bodega"_s);
    PulsarEnFoco(Qt::Key_Tab);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | No existe ese Almacen"_s});
    QCOMPARE(v->cmbNombreAlmacen->currentText(), u"bodega"_s);
    QCOMPARE(v->CodigoAlmacen, QString());
    // Focus returns to the warehouse box, possibly through the event queue, hence the retrying
    // check.
    QTRY_VERIFY(v->cmbNombreAlmacen->hasFocus());
}

void tst_frmRegistroCompra::modos()
{
    // Action 1 adds a new register: its title, the visible article box, the hidden view button and
    // the tax box checked by default.
    frmRegistroCompra *v = Abrir(1);
    QCOMPARE(v->lbltitulos->text(), u"Agregando un Registro de Compra"_s);
    QVERIFY(v->txtArticulo->isVisible());
    QVERIFY(!v->cmdVisualizar->isVisible());
    QVERIFY(v->chckImpuesto->isChecked());
    // F5 toggles between the article code box and the description box, from the grid as well as
    // from the description box itself.
    QTest::keyClick(v->MSFGRegistro, Qt::Key_F5);
    QVERIFY(v->txtNombreDescripcion->isVisible());
    QVERIFY(!v->txtArticulo->isVisible());
    QTest::keyClick(v->txtNombreDescripcion, Qt::Key_F5);
    QVERIFY(v->txtArticulo->isVisible());
    QVERIFY(!v->txtNombreDescripcion->isVisible());
    delete m_ventana;

    // A second line for folio 12 makes partidaRegistro 2. Its quantity of 1234.5 is shown in grid
    // row 2 as 1,234.50, with a thousands separator.
    QVERIFY(Ejecutar(u"INSERT INTO DETREGISTROS (FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, COSTO, IMPUESTO, "
                     u"IMPORTE) VALUES (12, 2, 'A1', 'MONITOR', 1234.5, 2, 16, 2469)"_s));
    // Action 3 loads folio 12 for cancelling and fills supplier, warehouse and branch from the
    // stored register.
    v = Abrir(3, 12);
    QCOMPARE(v->lbltitulos->text(), u"Cancelar un Registro de Compra"_s);
    QCOMPARE(v->lblstatus->text(), u"Registro de Compra con Folio 12 esta Cancelada."_s);
    QCOMPARE(v->partidaRegistro, 2);
    QCOMPARE(Celda(v->MSFGRegistro, 2, 2), u"1,234.50"_s);
    QCOMPARE(v->txtNombreProveedor->currentText(), u"ABC"_s);
    QCOMPARE(v->cmbNombreAlmacen->currentText(), u"BODEGA"_s);
    QCOMPARE(v->cmbsucursal->currentText(), u"MATRIZ"_s);
    delete m_ventana;

    // Action 2 views folio 5. Everything that could change the register is disabled, while the
    // register date, the IEPS and ISR boxes, and the two buttons stay enabled.
    v = Abrir(2, 5);
    QCOMPARE(v->lbltitulos->text(), u"Visualiza un Registro de Compra"_s);
    QCOMPARE(v->lblstatus->text(), u"Registro de Compra con Folio 5 esta Generada."_s);
    QVERIFY(v->cmdVisualizar->isVisible());
    QList<QWidget *> apagados;
    apagados << v->cmbsucursal << v->cmbNombreAlmacen << v->txtNombreProveedor << v->txtFacturaProveedor
             << v->DTPFechaFacturaProveedor << v->TDBPlazo << v->txtObservaciones << v->txtArticulo << v->MSFGRegistro
             << v->TdbSubtotal << v->chckImpuesto << v->tdbImpuesto << v->tdbTotal;
    for (QWidget *w : std::as_const(apagados))
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QList<QWidget *> encendidos;
    encendidos << v->DTPFecha << v->tdbIEPS << v->tdbISR << v->CmdGuardar << v->cmdCancelar;
    for (QWidget *w : std::as_const(encendidos))
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    // The IVA box shows the lines' IVA, not the stored sum of the three taxes.
    QCOMPARE(v->tdbImpuesto->Valor(), Decimal::Leer(u"20.8"_s));
    QCOMPARE(v->tdbTotal->text(), u"$150.80"_s);
    // F5 works in view too.
    QTest::keyClick(v->DTPFecha, Qt::Key_F5);
    QVERIFY(v->txtNombreDescripcion->isVisible());
    QVERIFY(!v->txtArticulo->isVisible());
    // A later request for another mode or folio does not reload it.
    v->Abrir(3, 12);
    // Action and VarFolio keep the first request's 2 and 5.
    QCOMPARE(v->Action, 2);
    QCOMPARE(v->VarFolio, 5);
    // Aceptar in view writes nothing and closes.
    const QStringList antes = Textos(u"SELECT STATUS FROM REGISTROS ORDER BY FOLIO"_s);
    v->CmdGuardar->click();
    QVERIFY(m_ventana.isNull() || !m_ventana->isVisible());
    QCOMPARE(Textos(u"SELECT STATUS FROM REGISTROS ORDER BY FOLIO"_s), antes);
}

void tst_frmRegistroCompra::partidas()
{
    frmRegistroCompra *v = Abrir(1);
    Articulo(u"A1"_s);
    QCOMPARE(v->partidaRegistro, 1);
    QCOMPARE(v->MSFGRegistro->rowCount(), 1);
    // One unit of A1 at cost 13 gives an amount of 13, with IVA 16.00 and no IEPS or ISR. The
    // article box is cleared after the line is added.
    QCOMPARE(Fila(1), u"A1|MONITOR|1|13.00|13.00|q|16.00|0.00|0.00"_s);
    QCOMPARE(v->txtArticulo->text(), QString());
    // The blanks around the code are ignored for the lookup, but the line keeps "b2" in the case
    // it was typed.
    Articulo(u" b2 "_s);
    QCOMPARE(Fila(2), u"b2|GALLETAS|1|20.00|20.00|q|16.00|26.50|0.00"_s);
    // A code already in the grid raises that line's quantity instead of adding a line: 2 × 13 =
    // 26, and the line count stays 2.
    Articulo(u"A1"_s);
    QCOMPARE(v->partidaRegistro, 2);
    QCOMPARE(Fila(1), u"A1|MONITOR|2|13.00|26.00|q|16.00|0.00|0.00"_s);
    // An unknown code adds nothing.
    Articulo(u"NOEXISTE"_s);
    QCOMPARE(v->partidaRegistro, 2);
    // By description: the entry's article.
    QTest::keyClick(v, Qt::Key_F5);
    v->txtNombreDescripcion->setFocus();
    Teclear(v->txtNombreDescripcion->lineEdit(), u"tor"_s);
    QTest::keyClick(v->txtNombreDescripcion->lineEdit(), Qt::Key_Return);
    QCOMPARE(Fila(3), u"D4|TORNILLO|1|1.00|1.00|q|16.00|0.00|0.00"_s);
    QCOMPARE(v->txtNombreDescripcion->currentText(), QString());
    // A text no entry begins with: the first article by code that holds it.
    Teclear(v->txtNombreDescripcion->lineEdit(), u"NITO"_s);
    QTest::keyClick(v->txtNombreDescripcion->lineEdit(), Qt::Key_Return);
    QCOMPARE(v->partidaRegistro, 4);
    QCOMPARE(Fila(4), u"A1|MONITOR|1|13.00|13.00|q|16.00|0.00|0.00"_s);
    // Delete on every line leaves one empty row and zero totals.
    for (int i = 0; i < 4; ++i) {
        v->MSFGRegistro->setFocus();
        // The current cell is reset to the first row each time, so four Deletes remove the four
        // lines in turn.
        v->MSFGRegistro->setCurrentCell(0, 0);
        QTest::keyClick(v->MSFGRegistro, Qt::Key_Delete);
    }
    QCOMPARE(v->partidaRegistro, 0);
    QCOMPARE(v->MSFGRegistro->rowCount(), 1);
    // The grid always keeps one row, here all blank.
    QCOMPARE(Fila(1), u"||||||||"_s);
    QVERIFY(v->tdbTotal->Valor().EsCero());
    QCOMPARE(v->TdbSubtotal->text(), u"$0.00"_s);
}

void tst_frmRegistroCompra::celdas()
{
    frmRegistroCompra *v = Abrir(1);
    Articulo(u"A1"_s);
    Articulo(u"B2"_s);
    QTableWidget *g = v->MSFGRegistro;
    g->setFocus();
    // Column 2 is the quantity and column 3 the cost.
    g->setCurrentCell(0, 2);
    // A digit opens the quantity box holding it; Escape keeps the cell.
    QTest::keyClick(g, Qt::Key_5);
    QVERIFY(v->TDBNumber1->isVisible());
    // TDBNumber1, the quantity editor, opens over the cell already holding the typed digit.
    QCOMPARE(v->TDBNumber1->text(), u"5"_s);
    QTest::keyClick(v->TDBNumber1, Qt::Key_Escape);
    QVERIFY(!v->TDBNumber1->isVisible());
    QCOMPARE(Celda(g, 1, 2), u"1"_s);
    // Up on the first line writes and stays there.
    QTest::keyClick(g, Qt::Key_3);
    QTest::keyClick(v->TDBNumber1, Qt::Key_Up);
    QCOMPARE(Celda(g, 1, 2), u"3.00"_s);
    // Up writes 3, and the amount becomes 3 × 13 = 39.00. There is no line above, so the row stays
    // 0.
    QCOMPARE(Celda(g, 1, 4), u"39.00"_s);
    QCOMPARE(g->currentRow(), 0);
    // Down writes and moves; on the last line it stays.
    QTest::keyClick(g, Qt::Key_2);
    QTest::keyClick(v->TDBNumber1, Qt::Key_Down);
    QCOMPARE(g->currentRow(), 1);
    QTest::keyClick(g, Qt::Key_4);
    QTest::keyClick(v->TDBNumber1, Qt::Key_Down);
    // On the last line, Down writes 4 and stays on row 1.
    QCOMPARE(Celda(g, 2, 2), u"4.00"_s);
    QCOMPARE(g->currentRow(), 1);
    // A letter cannot begin a number: the box edits the cell's value.
    g->setCurrentCell(0, 3);
    QTest::keyClick(g, Qt::Key_X);
    QVERIFY(v->TDBNumber2->isVisible());
    // The cost editor, TDBNumber2, opens with the cell's 13 instead of the letter.
    QCOMPARE(v->TDBNumber2->Valor(), Decimal(13));
    v->TDBNumber2->selectAll();
    Teclear(v->TDBNumber2, u"15"_s);
    QTest::keyClick(v->TDBNumber2, Qt::Key_Return);
    QCOMPARE(Celda(g, 1, 3), u"15.00"_s);
    QCOMPARE(Celda(g, 1, 4), u"30.00"_s);
    // Plus adds the line's own cost, minus at 1 does nothing.
    QTest::keyClick(g, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(Celda(g, 1, 2), u"3.00"_s);
    // Keypad plus raises the quantity to 3, for an amount of 3 × 15 = 45.00.
    QCOMPARE(Celda(g, 1, 4), u"45.00"_s);
    QTest::keyClick(g, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(g, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(g, Qt::Key_Minus, Qt::KeypadModifier);
    // Three minuses go 3 → 2 → 1, and the third leaves 1 unchanged, for an amount of 15.00.
    QCOMPARE(Celda(g, 1, 2), u"1.00"_s);
    QCOMPARE(Celda(g, 1, 4), u"15.00"_s);
    // Marks and the delete button.
    g->setCurrentCell(1, 5);
    QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(Celda(g, 2, 5), MarcaPuesta);
    v->PicBorrar->click();
    QCOMPARE(v->partidaRegistro, 1);
    // The remaining line shows the quantity as edited, "1.00", where a freshly added line shows
    // "1".
    QCOMPARE(Fila(1), u"A1|MONITOR|1.00|15.00|15.00|q|16.00|0.00|0.00"_s);
    QCOMPARE(v->TdbSubtotal->Valor(), Decimal(15));
}

// A quantity that is no number, typed into line 2 after line 1's 7, is
// never written there (the box held 7 before it opened): whichever way the
// clerk leaves the box it is refused, and Aceptar stores nothing while it
// stands; the quantity typed over it is the one stored, with its totals
// and stock.
void tst_frmRegistroCompra::cantidadRechazada()
{
    MensajesGrabadora mensajes;
    frmRegistroCompra *v = Abrir(1);
    QVERIFY(QTest::qWaitForWindowActive(v));
    v->cmbsucursal->setFocus();
    TeclearEnFoco(u"MATRIZ"_s);
    PulsarEnFoco(Qt::Key_Tab);
    TeclearEnFoco(u"BODEGA"_s);
    PulsarEnFoco(Qt::Key_Tab);
    // MATRIZ's "BODEGA" is warehouse 1, whose stock is checked at the end.
    QCOMPARE(v->CodigoAlmacen, u"1"_s);
    v->txtNombreProveedor->setFocus();
    TeclearEnFoco(u"abc"_s);
    PulsarEnFoco(Qt::Key_Return);
    v->txtFacturaProveedor->setFocus();
    TeclearEnFoco(u"F-901"_s);
    Articulo(u"A1"_s);
    Articulo(u"B2"_s);
    // The register count is taken before the refused saves, to prove that none of them stored a
    // register.
    const qint64 registros = ValorEntero(u"SELECT COUNT(*) FROM REGISTROS"_s);
    // Captura bundles the grid, the quantity editor, the delete button and the save button that
    // the shared cases drive.
    const SalidasPartidas::Captura captura{v->MSFGRegistro, v->TDBNumber1, v->PicBorrar, v->CmdGuardar};
    SalidasPartidas::Rehusar(captura, mensajes);
    // A failed QVERIFY inside the helper returns only from the helper, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_ventana);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM REGISTROS"_s), registros);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETREGISTROS WHERE FOLIO = 13"_s), 0);
    // The totals are line 1's 7 and line 2's 1.
    QCOMPARE(v->TdbSubtotal->Valor(), Decimal(111));

    SalidasPartidas::Corregir(captura);
    // After the correction, B2 holds 2: 91 + 2 × 20 = 131.
    QCOMPARE(v->TdbSubtotal->Valor(), Decimal(131));
    mensajes.limpiar();
    ClicPorLaVentana(v->CmdGuardar);
    QCOMPARE(mensajes.textos(), QStringList{u"Se Genero el Registro de Compra 13"_s});
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(FilasComparadas::Filas(u"SELECT ARTICULO, CANTIDAD, COSTO FROM DETREGISTROS WHERE FOLIO = 13 "
                                    u"ORDER BY PARTIDA"_s),
             (QList<QStringList>{{u"ARTICULO=A1"_s, u"CANTIDAD=7"_s, u"COSTO=13"_s},
                                 {u"ARTICULO=B2"_s, u"CANTIDAD=2"_s, u"COSTO=20"_s}}));
    QCOMPARE(FilasComparadas::Filas(u"SELECT IMPORTE, TOTAL FROM REGISTROS WHERE FOLIO = 13"_s),
             (QList<QStringList>{{u"IMPORTE=131"_s, u"TOTAL=162.56"_s}}));
    QCOMPARE(FilasComparadas::Filas(u"SELECT ARTICULO, EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' "
                                    u"AND ARTICULO IN ('A1', 'B2') ORDER BY ARTICULO"_s),
             (QList<QStringList>{{u"ARTICULO=A1"_s, u"EXISTENCIA=67"_s}, {u"ARTICULO=B2"_s, u"EXISTENCIA=7"_s}}));
}

void tst_frmRegistroCompra::totales()
{
    frmRegistroCompra *v = Abrir(1);
    Articulo(u"A1"_s);
    QTableWidget *g = v->MSFGRegistro;
    g->setFocus();
    g->setCurrentCell(0, 3);
    // The box opens holding the typed 2, so the following "50" makes a cost of 250.
    QTest::keyClick(g, Qt::Key_2);
    Teclear(v->TDBNumber2, u"50"_s);
    QTest::keyClick(v->TDBNumber2, Qt::Key_Return);
    // 16% IVA on 250 is 40, for a total of 290.
    QCOMPARE(v->tdbImpuesto->Valor(), Decimal(40));
    QCOMPARE(v->tdbTotal->Valor(), Decimal(290));
    v->chckImpuesto->setChecked(false);
    QVERIFY(v->tdbImpuesto->Valor().EsCero());
    // Unchecking the tax zeroes IVA, and the total falls back to the subtotal of 250.
    QCOMPARE(v->tdbTotal->Valor(), Decimal(250));
    v->chckImpuesto->setChecked(true);
    QCOMPARE(v->tdbTotal->Valor(), Decimal(290));
    g->setCurrentCell(0, 3);
    QTest::keyClick(g, Qt::Key_1);
    // The digit 1 followed by ".2345" gives a cost of 1.2345.
    Teclear(v->TDBNumber2, u".2345"_s);
    QTest::keyClick(v->TDBNumber2, Qt::Key_Return);
    v->chckImpuesto->setChecked(false);
    QCOMPARE(v->TdbSubtotal->text(), u"$1.23"_s);
    // The subtotal is shown rounded to $1.23, while the total, without tax, keeps all four
    // decimals.
    QCOMPARE(v->tdbTotal->Valor(), Decimal::Leer(u"1.2345"_s));
}

void tst_frmRegistroCompra::revisiones()
{
    MensajesGrabadora mensajes;
    frmRegistroCompra *v = Abrir(1);
    // Each Aceptar below fills one more required field, so the eight clicks match the eight
    // messages in order.
    v->CmdGuardar->click();
    Articulo(u"A1"_s);
    v->CmdGuardar->click();
    v->cmbsucursal->setCurrentIndex(0);
    Q_EMIT v->cmbsucursal->activated(0);
    // Text set without an activated signal leaves no warehouse code, so the warehouse is still
    // reported as required.
    v->cmbNombreAlmacen->setEditText(u"BODEGA"_s);
    v->CmdGuardar->click();
    v->cmbNombreAlmacen->setCurrentIndex(0);
    Q_EMIT v->cmbNombreAlmacen->activated(0);
    v->CmdGuardar->click();
    v->txtNombreProveedor->setFocus();
    // "zeta" is not confirmed with Enter and names no supplier.
    Teclear(v->txtNombreProveedor->lineEdit(), u"zeta"_s);
    v->CmdGuardar->click();
    v->txtNombreProveedor->lineEdit()->selectAll();
    Teclear(v->txtNombreProveedor->lineEdit(), u"abc"_s);
    QTest::keyClick(v->txtNombreProveedor->lineEdit(), Qt::Key_Return);
    v->CmdGuardar->click();
    // F-5 with supplier ABC is refused as a duplicate of a stored register. F-901 then saves as
    // folio 13.
    v->txtFacturaProveedor->setText(u"F-5"_s);
    v->CmdGuardar->click();
    v->txtFacturaProveedor->setText(u"F-901"_s);
    v->CmdGuardar->click();
    const QStringList esperados{
        u"Registro de Compra | El Total es $0.00. No es posible generar el Registro de Compra."_s + Senas(Mensajes::Icono::Informacion),
        u"Kantelo (Validando  el campo sucursal) | El campo sucursal es requerido"_s,
        u"Kantelo (Validando  el campo NombreAlmacen) | El campo NombreAlmacen es requerido"_s,
        u"Kantelo | El Nombre es requerido,"_s,
        u"Kantelo | Es necesario dar Primero de Alta al Proveedor"_s + Senas(Mensajes::Icono::Ninguno),
        u"ZORVATFAC (Validando  el campo FacturaProveedor) | El campo FacturaProveedor es requerido"_s,
        u"Kantelo | Ya existe un Registro de compra con la Factura Proveedor F-5 y con el nombre del proveedor ABC"_s +
            Senas(Mensajes::Icono::Ninguno),
        u"Kantelo | Se Genero el Registro de Compra 13"_s,
    };
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), esperados);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM REGISTROS WHERE FOLIO = 13 AND FOLIOFACTURA = 'F-901'"_s), 1);
    QTRY_VERIFY(m_ventana.isNull());
}

void tst_frmRegistroCompra::cancelar()
{
    MensajesGrabadora mensajes;
    QVERIFY(Ejecutar(u"UPDATE PAGAR SET STATUS = 'C'"_s));
    frmRegistroCompra *v = Abrir(3, 5);
    // Without its movement concept nothing is begun.
    QVERIFY(Ejecutar(u"UPDATE CONCEPTOS SET CONCEPTO = 'XCOM-' WHERE CONCEPTO = 'COM-'"_s));
    v->CmdGuardar->click();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | El concepto COM- no se encuentra registrado"_s});
    // The status stays "A", so nothing of the cancellation was applied.
    QCOMPARE(Valor(u"SELECT STATUS FROM REGISTROS WHERE FOLIO = 5"_s).toString(), u"A"_s);
    QVERIFY(Ejecutar(u"UPDATE CONCEPTOS SET CONCEPTO = 'COM-' WHERE CONCEPTO = 'XCOM-'"_s));
    mensajes.limpiar();
    v->CmdGuardar->click();
    QCOMPARE(mensajes.textos(), QStringList{u"El Registro de Compra con Folio 5 fue Cancelado"_s});
    QCOMPARE(Valor(u"SELECT STATUS FROM REGISTROS WHERE FOLIO = 5"_s).toString(), u"C"_s);
    QTRY_VERIFY(m_ventana.isNull());
}

void tst_frmRegistroCompra::reiniciar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("accion");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "guardado")) << motor << 1;
        QTest::newRow(NombreFila(motor, "visualizado")) << motor << 2;
        QTest::newRow(NombreFila(motor, "cancelado")) << motor << 3;
    }
}

// Once its command is done the window is emptied, after the printout took
// the subtotal and before it closes: a window that outlives its closing
// shows nothing and stores nothing a second time.
void tst_frmRegistroCompra::reiniciar()
{
    QFETCH(int, accion);
    MensajesGrabadora mensajes;
    QVERIFY(Ejecutar(u"UPDATE PAGAR SET STATUS = 'C'"_s));
    // -1 is not a subtotal of this data, so a hook that is never called is visible in the check
    // below.
    Decimal impreso(-1);
    frmRegistroCompra::Imprimir = [&impreso](QWidget *, qint32, const Decimal &subtotal) {
        impreso = subtotal;
    };
    // With borrarAlCerrar false, the window survives its closing and can be inspected. New
    // registers open with folio 0; the view and cancel rows use folio 5.
    frmRegistroCompra *v = Abrir(accion, accion == 1 ? 0 : 5, false);
    if (accion == 1) {
        Proveedor();
        v->txtFacturaProveedor->setText(u"F-902"_s);
        v->txtObservaciones->setPlainText(u"URGENTE"_s);
        v->TDBPlazo->setValor(Decimal(30));
        Articulo(u"A1"_s);
        Articulo(u"B2"_s);
    }
    // The new register has the two lines just added, and folio 5 has one.
    QCOMPARE(v->partidaRegistro, accion == 1 ? 2 : 1);
    QVERIFY(!v->txtNombreProveedor->currentText().isEmpty());
    const qint64 registros = ValorEntero(u"SELECT COUNT(*) FROM REGISTROS"_s);
    v->CmdGuardar->click();
    QVERIFY(!v->isVisible());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM REGISTROS"_s), registros + (accion == 1 ? 1 : 0));
    if (accion == 1)
        QCOMPARE(impreso, Decimal(33));
    if (accion == 3)
        QCOMPARE(Valor(u"SELECT STATUS FROM REGISTROS WHERE FOLIO = 5"_s).toString(), u"C"_s);

    for (QComboBox *lista :
         {v->cmbsucursal, v->cmbNombreAlmacen, static_cast<QComboBox *>(v->txtNombreProveedor),
          static_cast<QComboBox *>(v->txtNombreDescripcion)})
        QCOMPARE(lista->currentText(), QString());
    QCOMPARE(v->txtFacturaProveedor->text(), QString());
    QCOMPARE(v->txtArticulo->text(), QString());
    QCOMPARE(v->txtObservaciones->toPlainText(), QString());
    for (CajaNumero *numero :
         {v->TDBPlazo, v->TdbSubtotal, v->tdbImpuesto, v->tdbIEPS, v->tdbISR, v->tdbTotal, v->TDBNFolio})
        QVERIFY2(numero->Valor().EsCero(), qPrintable(numero->objectName()));
    QCOMPARE(v->partidaRegistro, 0);
    QCOMPARE(v->MSFGRegistro->rowCount(), 1);
    QCOMPARE(Fila(1), u"||||||||"_s);
    QCOMPARE(v->CodigoAlmacen, QString());
    QCOMPARE(v->CodigoProveedor(), QString());
    QCOMPARE(v->VarFolio, 0);

    if (accion == 1) {
        // Aceptar again finds an empty register.
        mensajes.limpiar();
        // A second Aceptar on the emptied window is refused because the total is zero, and the
        // count stays at one new register.
        v->CmdGuardar->click();
        QCOMPARE(mensajes.textos(),
                 QStringList{u"El Total es $0.00. No es posible generar el Registro de Compra."_s});
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM REGISTROS"_s), registros + 1);
    }
}

void tst_frmRegistroCompra::fechaFacturaTecleada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("clic");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "tab")) << motor << false;
        QTest::newRow(NombreFila(motor, "clic")) << motor << true;
    }
}

// The supplier's invoice date typed whole, with its separators, is the
// date the register stores: reached by a Tab from the invoice number and
// left by Tab, or reached by a click and left by the click on "Aceptar".
void tst_frmRegistroCompra::fechaFacturaTecleada()
{
    QFETCH(bool, clic);
    MensajesGrabadora mensajes;
    frmRegistroCompra *v = AbrirConFactura(u"F-903"_s);
    QVERIFY(v);
    if (clic) {
        auto *texto = v->DTPFechaFacturaProveedor->findChild<QLineEdit *>();
        // The click lands a third of the way across the date's line edit, inside its text, instead
        // of tabbing in.
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() / 3, texto->height() / 2));
    } else {
        PulsarEnFoco(Qt::Key_Tab);
    }
    // Focus may arrive through the event queue, so the check retries.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(v->DTPFechaFacturaProveedor));
    TeclearEnFoco(u"01/05/2026"_s);
    // Only the Tab path leaves the box before saving. The click path relies on the click on
    // Aceptar to take the typed date.
    if (!clic) {
        PulsarEnFoco(Qt::Key_Tab);
        QTRY_VERIFY(!v->DTPFechaFacturaProveedor->hasFocus());
        QCOMPARE(v->DTPFechaFacturaProveedor->text(), u"01/05/2026"_s);
    }
    QTest::mouseClick(v->CmdGuardar, Qt::LeftButton);

    QCOMPARE(mensajes.textos(), QStringList{u"Se Genero el Registro de Compra 13"_s});
    // The date was typed day first, as the stored QDate shows.
    QCOMPARE(FechaFactura(u"F-903"_s), QDate(2026, 5, 1));
}

// The supplier's invoice date and the register's date, each typed as no
// date and put right with the box's own keys: the register stores the
// first as it was put right, and the second box holds the date it was put
// right to when Aceptar saves (the register's own date is the server's
// time, not the box's).
void tst_frmRegistroCompra::fechasCorregidas()
{
    MensajesGrabadora mensajes;
    frmRegistroCompra *v = AbrirConFactura(u"F-904"_s);
    QVERIFY(v);
    // Corregir returns the date that each box was put right to, or no value if the correction
    // failed.
    const std::optional<QDate> factura = FechaCorregida::Corregir(v->DTPFechaFacturaProveedor);
    QVERIFY(factura);
    const std::optional<QDate> registro = FechaCorregida::Corregir(v->DTPFecha);
    QVERIFY(registro);
    // AlPulsar records each date read from DTPFecha when CmdGuardar is pressed. Exactly one read,
    // equal to the corrected date, is expected.
    const FechaCorregida::AlPulsar alGuardar(v->CmdGuardar, v->DTPFecha);
    QTest::mouseClick(v->CmdGuardar, Qt::LeftButton);
    QCOMPARE(alGuardar.leidas, QList<QDate>{*registro});

    QCOMPARE(mensajes.textos(), QStringList{u"Se Genero el Registro de Compra 13"_s});
    QCOMPARE(FechaFactura(u"F-904"_s), *factura);
}

KANTELO_PRUEBA(tst_frmRegistroCompra)
#include "tst_frmRegistroCompra.moc"
