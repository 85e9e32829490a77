/*
 * Qt Test cases for the inventory movement window frmMovimientosInv, most run per database engine;
 * two take their rows and steps from the shared SalidasPartidas and FechaCorregida helpers. init
 * prepares the movement fixture, sets the session user and replaces the static Imprimir hook with
 * a lambda that records "warehouse concept number" into m_impresos. Abrir creates the window with
 * delete-on-close, so m_ventana becomes null once a save closes it, and the cases wait on that.
 * Encabezado, Articulo and Escribir drive the header lists, article entry and grid cells through
 * the keyboard the way a clerk would, and Fila reads one grid line back as text for comparison.
 */
#include "BaseDePrueba.h"
#include "FabricaMovimientos.h"
#include "FechaCorregida.h"
#include "FilasComparadas.h"
#include "Pruebas.h"
#include "SalidasPartidas.h"
#include "Teclado.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCatalogo.h"
#include "core/ui/ListaDesplegable.h"
#include "doclines/GridDocumento.h"
#include "inventory/frmMovimientosInv.h"

#include <QApplication>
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

class tst_frmMovimientosInv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void guardar_data() { AgregarMotores(); }
    void guardar();
    void revisiones_data() { AgregarMotores(); }
    void revisiones();
    void celdas_data() { AgregarMotores(); }
    void celdas();
    void cantidadRechazada_data() { SalidasPartidas::AgregarCasos(); }
    void cantidadRechazada();
    void busqueda_data() { AgregarMotores(); }
    void busqueda();
    void busquedaConElTeclado_data() { AgregarMotores(); }
    void busquedaConElTeclado();
    void visualizar_data() { AgregarMotores(); }
    void visualizar();
    void fechaCorregida_data() { FechaCorregida::AgregarCasos(); }
    void fechaCorregida();

private:
    frmMovimientosInv *Abrir(int accion, const QString &almacen = {}, const QString &concepto = {}, int folio = 0);
    void Elegir(QComboBox *lista, int indice);
    void Encabezado(const QString &almacen, const QString &concepto);
    void Articulo(const QString &codigo);
    // Writes a value into line r's column c through its numeric box.
    void Escribir(int renglon, int columna, const QString &valor);
    QString Fila(int renglon) const;

    BaseDePrueba m_base;
    // A QPointer, so it turns null when WA_DeleteOnClose deletes the window after a save;
    // QTRY_VERIFY(!m_ventana) relies on that.
    QPointer<frmMovimientosInv> m_ventana;
    // Each entry is one call of the print hook, e.g. "1 ENT 1".
    QStringList m_impresos;
};

void tst_frmMovimientosInv::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"movimientos"_s, PrepararMovimientos));
    ModEstandar::UsuarioSesion = u"ALMACENISTA"_s;
    m_impresos.clear();
    // The hook replaces real printing for every window of this type while the test runs.
    frmMovimientosInv::Imprimir = [this](QWidget *, const QString &almacen, const QString &concepto, qint32 numero) {
        m_impresos << almacen + u' ' + concepto + u' ' + QString::number(numero);
    };
}

void tst_frmMovimientosInv::cleanup()
{
    // Deleting a null QPointer does nothing, so a window that already closed itself is fine here.
    delete m_ventana;
    // Reset because the lambda captures this test object, and later code must not call into it.
    frmMovimientosInv::Imprimir = nullptr;
    m_base.Limpiar();
}

frmMovimientosInv *tst_frmMovimientosInv::Abrir(int accion, const QString &almacen, const QString &concepto, int folio)
{
    m_ventana = new frmMovimientosInv;
    // Delete-on-close is what lets a completed save null m_ventana.
    m_ventana->setAttribute(Qt::WA_DeleteOnClose);
    m_ventana->Abrir(accion, almacen, concepto, folio);
    m_ventana->show();
    m_ventana->activateWindow();
    return m_ventana;
}

void tst_frmMovimientosInv::Elegir(QComboBox *lista, int indice)
{
    lista->setCurrentIndex(indice);
    // setCurrentIndex does not emit activated, which Qt raises only for user choices, so it is
    // emitted by hand to run the window's handlers.
    Q_EMIT lista->activated(indice);
}

void tst_frmMovimientosInv::Encabezado(const QString &almacen, const QString &concepto)
{
    // The warehouse is matched by its key in the item data and the concept by its visible code.
    Elegir(m_ventana->cmbNombreAlmacen, m_ventana->cmbNombreAlmacen->findData(almacen));
    Elegir(m_ventana->cmbConceptos, m_ventana->cmbConceptos->findText(concepto));
}

void tst_frmMovimientosInv::Articulo(const QString &codigo)
{
    m_ventana->txtArticulo->setFocus();
    Teclear(m_ventana->txtArticulo, codigo);
    // Return adds the typed article as a new line, or adds to an existing line whose code matches
    // exactly.
    QTest::keyClick(m_ventana->txtArticulo, Qt::Key_Return);
}

void tst_frmMovimientosInv::Escribir(int renglon, int columna, const QString &valor)
{
    QTableWidget *g = m_ventana->MSFGMovimiento;
    g->setFocus();
    // Lines count from 1, so line renglon is grid row renglon-1.
    g->setCurrentCell(renglon - 1, columna);
    // The first character typed on the cell opens the numeric box; column 2 uses TDBNumber1 and
    // any other column TDBNumber2. For Escribir(1, 3, "13"), "1" goes to cell (0, 3) and "3" into
    // TDBNumber2, and Return then stores 13.
    Teclear(g, valor.left(1));
    CajaNumero *caja = columna == 2 ? m_ventana->TDBNumber1 : m_ventana->TDBNumber2;
    Teclear(caja, valor.mid(1));
    QTest::keyClick(caja, Qt::Key_Return);
}

// "code|description|quantity|cost|amount|mark" of a grid row.
QString tst_frmMovimientosInv::Fila(int renglon) const
{
    QStringList celdas;
    // Reads columns 0 to 5, e.g. "T-1|TORNILLO 3/8|2|10.00|20.00|q"; the last column is the mark,
    // "q" when the line is unmarked.
    for (int c = 0; c < 6; ++c)
        celdas << Celda(m_ventana->MSFGMovimiento, renglon, c);
    return celdas.join(u'|');
}

void tst_frmMovimientosInv::guardar()
{
    MensajesGrabadora grabadora;
    frmMovimientosInv *v = Abrir(1);
    QCOMPARE(v->lbltitulos->text(), u"Agregando un Movimiento al Inventario"_s);
    // In adding mode no warehouse starts selected.
    QCOMPARE(v->cmbNombreAlmacen->currentIndex(), -1);
    QStringList conceptos;
    for (int i = 0; i < v->cmbConceptos->count(); ++i)
        conceptos << v->cmbConceptos->itemText(i);
    // The concept list holds only these three codes, in this order.
    QCOMPARE(conceptos, (QStringList{u"AJU"_s, u"ENT"_s, u"SAL"_s}));
    // A concept of another type after an entry leaves no type behind.
    Encabezado(u"1"_s, u"ENT"_s);
    Elegir(v->cmbConceptos, v->cmbConceptos->findText(u"AJU"_s));
    QCOMPARE(v->lblTipoConcepto->text(), QString());
    Elegir(v->cmbConceptos, v->cmbConceptos->findText(u"ENT"_s));
    QCOMPARE(v->lblDescConceptos->text(), u"ENTRADA POR AJUSTE"_s);
    QCOMPARE(v->lblTipoConcepto->text(), u"ENTRADA"_s);
    v->txtObservaciones->setFocus();
    Teclear(v->txtObservaciones, u"de o'brien!"_s);
    // Typed text is upper-cased, "!" is dropped and the apostrophe is kept.
    QCOMPARE(v->txtObservaciones->toPlainText(), u"DE O'BRIEN"_s);
    // Two lines of one article, typed in lower and upper case.
    Articulo(u"t-9"_s);
    Articulo(u"T-9"_s);
    // "t-9" and "T-9" make two lines, so only an exact code match adds to an existing line.
    QCOMPARE(v->partidaMovimiento, 2);
    // A new line starts at quantity 1 and the article's cost, 10, so its amount is 10.00.
    QCOMPARE(Fila(1), u"t-9|TUERCA|1|10.00|10.00|q"_s);
    for (int r = 1; r <= 2; ++r) {
        Escribir(r, 3, u"13"_s);
        Escribir(r, 2, u"50"_s);
    }
    QCOMPARE(Fila(2), u"T-9|TUERCA|50.00|13.00|650.00|q"_s);
    v->CmdGuardar->click();
    // The double space inside the message is part of the expected text.
    QCOMPARE(grabadora.textos(), QStringList{u"Se Genero el Movimiento 1  con Concepto 'ENT' "_s});
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Se Genero el Movimiento 1  con Concepto 'ENT' "_s});
    // A successful save prints once, keyed by warehouse, concept and the new number.
    QCOMPARE(m_impresos, QStringList{u"1 ENT 1"_s});
    QTRY_VERIFY(!m_ventana);
    QCOMPARE(CostosArticulo(u"T-9"_s), u"2300 11.5 13"_s);
    // Both T-9 lines end up in a single stock row for warehouse 1.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = 'T-9'"_s), 1);
    // The apostrophe reaches the database unchanged.
    QCOMPARE(Valor(u"SELECT OBSERVACIONES FROM MOVTOS"_s).toString(), u"DE O'BRIEN"_s);
}

void tst_frmMovimientosInv::revisiones()
{
    MensajesGrabadora grabadora;
    frmMovimientosInv *v = Abrir(1);
    // Saving with nothing chosen flags the concept list first, in the yellow checked here.
    v->CmdGuardar->click();
    QCOMPARE(Fondo(v->cmbConceptos), QColor(0xFF, 0xFF, 0x80));
    Elegir(v->cmbConceptos, v->cmbConceptos->findText(u"SAL"_s));
    v->CmdGuardar->click();
    // Once a concept is chosen, the next save flags the warehouse list.
    QCOMPARE(Fondo(v->cmbNombreAlmacen), QColor(0xFF, 0xFF, 0x80));
    Elegir(v->cmbNombreAlmacen, v->cmbNombreAlmacen->findData(u"1"_s));
    // Choosing the warehouse returns both lists to white.
    QCOMPARE(Fondo(v->cmbNombreAlmacen), QColor(Qt::white));
    QCOMPARE(Fondo(v->cmbConceptos), QColor(Qt::white));
    // A save with a header but no lines raises the "Debe insertar partidas" warning.
    v->CmdGuardar->click();
    Articulo(u"T-2"_s);
    // An exit of 2.9 of T-2 is more than warehouse 1 holds, so this save is refused for stock.
    Escribir(1, 2, u"2.9"_s);
    v->CmdGuardar->click();
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion),
             (QStringList{u"Kantelo (Validando  el campo Conceptos) | El campo Conceptos es requerido"_s,
                          u"Kantelo (Validando  el campo NombreAlmacen) | El campo NombreAlmacen es requerido"_s,
                          u"Kantelo (validando partidas) | Debe insertar partidas en el Registro"_s,
                          u"Kantelo | No hay suficiente Existencia en el Articulo T-2 para un Movimiento de Salida" +
                              Senas(Mensajes::Icono::Ninguno)}));
    // The lines stay for the user to mend.
    QCOMPARE(v->partidaMovimiento, 1);
    // The refused save leaves the line as typed: 2.9 × 2.00 = 5.80.
    QCOMPARE(Fila(1), u"T-2|TORNILLO 1/4|2.90|2.00|5.80|q"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 0);
    // 2.4 is within the stock, so this save goes through and closes the window.
    Escribir(1, 2, u"2.4"_s);
    v->CmdGuardar->click();
    QTRY_VERIFY(!m_ventana);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 1);
}

void tst_frmMovimientosInv::celdas()
{
    frmMovimientosInv *v = Abrir(1);
    QTableWidget *g = v->MSFGMovimiento;
    // An empty grid ignores keys.
    g->setFocus();
    g->setCurrentCell(0, 2);
    // On an empty grid a digit opens no numeric box.
    QTest::keyClick(g, Qt::Key_5);
    QVERIFY(!v->TDBNumber1->isVisible());
    Articulo(u"T-1"_s);
    Articulo(u"t-1"_s);
    Articulo(u"T-1"_s);
    QCOMPARE(Fila(1), u"T-1|TORNILLO 3/8|2|10.00|20.00|q"_s);
    QCOMPARE(Fila(2), u"t-1|TORNILLO 3/8|1|10.00|10.00|q"_s);
    // An edited cost counts in a repeat.
    Escribir(1, 3, u"12.5"_s);
    QCOMPARE(Fila(1), u"T-1|TORNILLO 3/8|2|12.50|25.00|q"_s);
    // The repeat keeps the edited cost: 3 × 12.50 = 37.50.
    Articulo(u"T-1"_s);
    QCOMPARE(Fila(1), u"T-1|TORNILLO 3/8|3|12.50|37.50|q"_s);
    // The space edits the value at its end.
    g->setFocus();
    g->setCurrentCell(0, 2);
    // Space opens the box holding the cell's current value, 3.
    QTest::keyClick(g, Qt::Key_Space);
    QVERIFY(v->TDBNumber1->isVisible());
    QCOMPARE(v->TDBNumber1->Valor(), Decimal(3));
    // Escape leaves the cell as it was, still the unformatted "3".
    QTest::keyClick(v->TDBNumber1, Qt::Key_Escape);
    QCOMPARE(Celda(g, 1, 2), u"3"_s);
    // Keypad minus: 1.5 leaves 0.5, 1 changes nothing.
    Escribir(2, 2, u"1.5"_s);
    g->setCurrentCell(1, 2);
    // Keypad minus takes 1 from 1.5, leaving 0.5 and an amount of 0.50 × 10 = 5.00.
    QTest::keyClick(g, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(Fila(2), u"t-1|TORNILLO 3/8|0.50|10.00|5.00|q"_s);
    // Another minus would go below zero, so the cell stays at 0.50.
    QTest::keyClick(g, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(Celda(g, 2, 2), u"0.50"_s);
    // Keypad plus adds 1 back: 1.50, amount 15.00.
    QTest::keyClick(g, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(Fila(2), u"t-1|TORNILLO 3/8|1.50|10.00|15.00|q"_s);
    // Down on the last row commits in place.
    QTest::keyClick(g, Qt::Key_4);
    // Down on the last line commits 4.00 and keeps the current row at index 1.
    QTest::keyClick(v->TDBNumber1, Qt::Key_Down);
    QCOMPARE(Celda(g, 2, 2), u"4.00"_s);
    QCOMPARE(g->currentRow(), 1);
    // Marked deletion recolours; Delete removes the current line.
    g->setCurrentCell(0, 5);
    QTest::keyClick(g, Qt::Key_Space);
    v->PicBorrar->click();
    QCOMPARE(v->partidaMovimiento, 1);
    QCOMPARE(Fila(1), u"t-1|TORNILLO 3/8|4.00|10.00|40.00|q"_s);
    QCOMPARE(g->item(0, 0)->background().color(), ColorRenglonNon);
    g->setCurrentCell(0, 0);
    // Delete removes the current line whether or not it is marked, leaving no lines and a blank
    // first row.
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(v->partidaMovimiento, 0);
    QCOMPARE(Fila(1), u"|||||"_s);
}

// A quantity that is no number, typed into line 2 after line 1's 7, is
// never written there (the box held 7 before it opened): whichever way the
// clerk leaves the box it is refused, and Aceptar stores nothing while it
// stands; the quantity typed over it is the one stored.
void tst_frmMovimientosInv::cantidadRechazada()
{
    MensajesGrabadora grabadora;
    frmMovimientosInv *v = Abrir(1);
    Encabezado(u"1"_s, u"ENT"_s);
    Articulo(u"T-1"_s);
    Articulo(u"T-2"_s);
    // The shared helper gets the grid, the quantity box, the delete button and the save button.
    const SalidasPartidas::Captura captura{v->MSFGMovimiento, v->TDBNumber1, v->PicBorrar, v->CmdGuardar};
    SalidasPartidas::Rehusar(captura, grabadora);
    // A failed check inside the helper returns only from the helper, so this stops the case at
    // that point.
    if (QTest::currentTestFailed())
        return;
    // The refusal left the window open with nothing stored or printed.
    QVERIFY(m_ventana);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETAMOVTOS"_s), 0);
    QVERIFY(m_impresos.isEmpty());

    // Corregir types a valid quantity over the refused one.
    SalidasPartidas::Corregir(captura);
    // Cleared so only the message of the coming save is compared.
    grabadora.limpiar();
    ClicPorLaVentana(v->CmdGuardar);
    QCOMPARE(grabadora.textos(), QStringList{u"Se Genero el Movimiento 1  con Concepto 'ENT' "_s});
    QTRY_VERIFY(!m_ventana);
    QCOMPARE(FilasComparadas::Filas(u"SELECT ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS ORDER BY ARTICULO"_s),
             (QList<QStringList>{{u"ARTICULO=T-1"_s, u"CANTIDAD=7"_s, u"COSTO=10"_s},
                                 {u"ARTICULO=T-2"_s, u"CANTIDAD=2"_s, u"COSTO=2"_s}}));
    // The entry raises stock by the stored quantities, so 67 and 4.6 are each 7 and 2 above what
    // warehouse 1 held before.
    QCOMPARE(FilasComparadas::Filas(u"SELECT ARTICULO, EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' "
                                    u"AND ARTICULO IN ('T-1', 'T-2') ORDER BY ARTICULO"_s),
             (QList<QStringList>{{u"ARTICULO=T-1"_s, u"EXISTENCIA=67"_s},
                                 {u"ARTICULO=T-2"_s, u"EXISTENCIA=4.6"_s}}));
}

void tst_frmMovimientosInv::busqueda()
{
    frmMovimientosInv *v = Abrir(1);
    // F5 swaps the article-code box for the description box.
    QTest::keyClick(v, Qt::Key_F5);
    QVERIFY(v->txtNombreDescripcion->isVisibleTo(v));
    QVERIFY(!v->txtArticulo->isVisibleTo(v));
    QLineEdit *texto = v->txtNombreDescripcion->lineEdit();
    v->txtNombreDescripcion->setFocus();
    // "tor" is upper-cased and completed to "TORNILLO 3/8" with the completion selected; "!" is
    // dropped.
    Teclear(texto, u"tor!"_s);
    QCOMPARE(v->txtNombreDescripcion->currentText(), u"TORNILLO 3/8"_s);
    QCOMPARE(texto->selectedText(), u"NILLO 3/8"_s);
    // Backspace removes the selected completion and leaves the typed "TOR".
    QTest::keyClick(texto, Qt::Key_Backspace);
    QCOMPARE(v->txtNombreDescripcion->currentText(), u"TOR"_s);
    // Return on the prefix adds T-1, the article the prefix completed to, and clears the box.
    QTest::keyClick(texto, Qt::Key_Return);
    QCOMPARE(Fila(1), u"T-1|TORNILLO 3/8|1|10.00|10.00|q"_s);
    QCOMPARE(v->txtNombreDescripcion->currentText(), QString());
    // Spaces alone are not kept in the box.
    Teclear(texto, u"  "_s);
    QCOMPARE(v->txtNombreDescripcion->currentText(), QString());
    Teclear(texto, u"cab"_s);
    QTest::keyClick(texto, Qt::Key_Return);
    // An article without a cost comes in at 0.00.
    QCOMPARE(Fila(2), u"SINCOSTO|CABLE|1|0.00|0.00|q"_s);
    QTest::keyClick(v, Qt::Key_F5);
    QVERIFY(v->txtArticulo->isVisibleTo(v));
}

// The keys as the keyboard sends them, to the focused box: the list drops
// open under it and follows, the box keeps every key, Down walks onto the
// next entry and Enter adds that entry's article.
void tst_frmMovimientosInv::busquedaConElTeclado()
{
    frmMovimientosInv *v = Abrir(1);
    // The window has to be active for the keys sent below to reach the focused box.
    QVERIFY(QTest::qWaitForWindowActive(v));
    QTest::keyClick(v, Qt::Key_F5);
    CajaCatalogo *caja = v->txtNombreDescripcion;
    caja->setFocus();
    QCOMPARE(QApplication::focusWidget(), caja);
    ListaDesplegable *lista = caja->Lista();
    QVERIFY(lista);
    Teclear(caja, u"tor"_s);
    QVERIFY(lista->Abierta());
    QCOMPARE(caja->currentText(), u"TORNILLO 3/8"_s);
    // The list highlights the same entry the box shows.
    QCOMPARE(lista->Marcada(), caja->findText(u"TORNILLO 3/8"_s));
    QTest::keyClick(caja, Qt::Key_Down);
    QCOMPARE(caja->currentText(), u"TORNILLO 1/4"_s);
    QCOMPARE(QApplication::focusWidget(), caja);
    // Return closes the list, adds the highlighted entry's article and leaves the box empty and
    // focused.
    QTest::keyClick(caja, Qt::Key_Return);
    QVERIFY(!lista->Abierta());
    QCOMPARE(Fila(1), u"T-2|TORNILLO 1/4|1|2.00|2.00|q"_s);
    QCOMPARE(caja->currentText(), QString());
    QCOMPARE(QApplication::focusWidget(), caja);
    // F5 hides the box, and its list with it.
    Teclear(caja, u"c"_s);
    QVERIFY(lista->Abierta());
    QTest::keyClick(caja, Qt::Key_F5);
    QVERIFY(!caja->isVisibleTo(v));
    QVERIFY(!lista->Abierta());
}

void tst_frmMovimientosInv::visualizar()
{
    {
        MensajesGrabadora grabadora;
        frmMovimientosInv *v = Abrir(1);
        Encabezado(u"2"_s, u"ENT"_s);
        Articulo(u"T-2"_s);
        Articulo(u"O'BRIEN"_s);
        v->CmdGuardar->click();
        QTRY_VERIFY(!m_ventana);
    }
    // The concept is rewritten to a code the concept list does not hold, so viewing must still
    // show it and its type.
    QVERIFY(Ejecutar(u"UPDATE MOVTOS SET CONCEPTO = 'com+'"_s));
    QVERIFY(Ejecutar(u"UPDATE DETAMOVTOS SET CONCEPTO = 'com+'"_s));
    // Opens movement 1 of warehouse 2 under the rewritten concept in viewing mode.
    frmMovimientosInv *v = Abrir(2, u"2"_s, u"com+"_s, 1);
    QCOMPARE(v->lbltitulos->text(), u"Visualiza un Movimiento al Inventario"_s);
    QCOMPARE(v->cmbConceptos->currentText(), u"com+"_s);
    QCOMPARE(v->lblTipoConcepto->text(), u"ENTRADA"_s);
    QCOMPARE(v->cmbNombreAlmacen->currentData().toString(), u"2"_s);
    QCOMPARE(v->partidaMovimiento, 2);
    // In viewing mode quantities show two decimals and the mark column is empty.
    QCOMPARE(Fila(2), u"O'BRIEN|LLAVE O'BRIEN|1.00|2.00|2.00|"_s);
    // Every input widget is disabled in viewing mode; the message names any that is not.
    for (QWidget *w : std::initializer_list<QWidget *>{v->cmbNombreAlmacen, v->cmbConceptos, v->txtObservaciones,
                                                       v->txtArticulo, v->MSFGMovimiento, v->txtNombreDescripcion})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(v->CmdGuardar->isEnabled() && v->cmdVisualizar->isVisible());
    v->cmdVisualizar->click();
    // cmdVisualizar prints the loaded movement by its key.
    QCOMPARE(m_impresos.last(), u"2 com+ 1"_s);
    // A later request only brings the loaded one forward.
    v->Abrir(1, {}, {}, 0);
    QCOMPARE(v->Action, 2);
    // Guardar in viewing mode closes the window without adding a movement, so the count stays 1.
    v->CmdGuardar->click();
    QTRY_VERIFY(!m_ventana);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 1);
}

// The movement's date typed as no date and put right with the box's own
// keys: the box holds the date it was put right to when Aceptar saves, and
// nothing holds back the save. The movement stores the server's time, not
// the box's date.
void tst_frmMovimientosInv::fechaCorregida()
{
    MensajesGrabadora grabadora;
    frmMovimientosInv *v = Abrir(1);
    QVERIFY(QTest::qWaitForWindowActive(v));
    Encabezado(u"1"_s, u"ENT"_s);
    Articulo(u"T-9"_s);
    // Corregir returns the date the box was put right to, or nothing when it could not be.
    const std::optional<QDate> fecha = FechaCorregida::Corregir(v->DTPFecha);
    QVERIFY(fecha);
    // Records the date read from DTPFecha at each press of CmdGuardar.
    const FechaCorregida::AlPulsar alGuardar(v->CmdGuardar, v->DTPFecha);
    QTest::mouseClick(v->CmdGuardar, Qt::LeftButton);
    QCOMPARE(alGuardar.leidas, QList<QDate>{*fecha});
    QCOMPARE(grabadora.textos(), QStringList{u"Se Genero el Movimiento 1  con Concepto 'ENT' "_s});
    // The saved movement has its one line under ENT.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETAMOVTOS WHERE CONCEPTO = 'ENT'"_s), 1);
}

KANTELO_PRUEBA(tst_frmMovimientosInv)
#include "tst_frmMovimientosInv.moc"
