#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/MensajesGrabadora.h"
#include "core/ui/CajaCatalogo.h"
#include "core/ui/ListaDesplegable.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// The catalog box: completion as the user types, the shared deleting flag,
// and the look-up of the key on Enter, on a pick and on leaving the box.
class tst_CajaCatalogo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void completa_data() { AgregarMotores(); }
    void completa();
    void borrarNoCompleta_data() { AgregarMotores(); }
    void borrarNoCompleta();
    void enterBusca_data() { AgregarMotores(); }
    void enterBusca();
    void elegirGuardaLaClaveElegida_data() { AgregarMotores(); }
    void elegirGuardaLaClaveElegida();
    void salirBusca_data() { AgregarMotores(); }
    void salirBusca();
    void almacenesConClaveDeTexto_data() { AgregarMotores(); }
    void almacenesConClaveDeTexto();
    void proveedoresPorNombre_data() { AgregarMotores(); }
    void proveedoresPorNombre();
    void teclado_data() { AgregarMotores(); }
    void teclado();
    void listaAlEscribir_data() { AgregarMotores(); }
    void listaAlEscribir();
    void listaConElRaton_data() { AgregarMotores(); }
    void listaConElRaton();

private:
    CajaCatalogo *Nueva(const CajaCatalogo::Definicion &def);

    BaseDePrueba m_base;
    QPointer<QWidget> m_ventana;
    QLineEdit *m_otra = nullptr;
    bool m_borrando = false;
};

void tst_CajaCatalogo::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Ejecutar(u"DELETE FROM MARCAS"_s));
    QVERIFY(crearMarca(1, u"NO CLASIFICADO"_s));
    QVERIFY(crearMarca(7, u"ALMA"_s));
    QVERIFY(crearMarca(3, u"ALFA ROJO"_s));
    QVERIFY(crearMarca(40000, u"BETA"_s));
    QVERIFY(crearMarca(9, u"BETA"_s));
    m_borrando = false;
}

void tst_CajaCatalogo::cleanup()
{
    delete m_ventana;
    m_base.Limpiar();
}

CajaCatalogo *tst_CajaCatalogo::Nueva(const CajaCatalogo::Definicion &def)
{
    m_ventana = new QWidget;
    auto *caja = new CajaCatalogo(m_ventana, "txtNombreMarca", def, &m_borrando);
    caja->setGeometry(0, 0, 200, 24);
    m_otra = new QLineEdit(m_ventana);
    m_otra->setGeometry(0, 40, 200, 24);
    m_ventana->resize(320, 240);
    m_ventana->show();
    m_ventana->activateWindow();
    caja->setFocus();
    return caja;
}

namespace {

const CajaCatalogo::Definicion Marcas = {u"MARCAS"_s, u"MARCA"_s, u"DESCRIPCION"_s, u"No existe esa Marca"_s};
}

void tst_CajaCatalogo::completa()
{
    CajaCatalogo *caja = Nueva(Marcas);
    QVERIFY(caja->LlenarLista());
    QCOMPARE(caja->count(), 5);
    QCOMPARE(caja->itemText(0), u"ALFA ROJO"_s); // description order
    QCOMPARE(caja->Clave(), 0);
    Teclear(caja->lineEdit(), u"al"_s);
    QCOMPARE(caja->currentText(), u"ALFA ROJO"_s);
    QCOMPARE(caja->lineEdit()->selectedText(), u"FA ROJO"_s);
    QCOMPARE(caja->lineEdit()->cursorPosition(), 2);
    Teclear(caja->lineEdit(), u"m"_s);
    QCOMPARE(caja->currentText(), u"ALMA"_s);
    QCOMPARE(caja->lineEdit()->selectedText(), u"A"_s);
    // Filling the list or completing does not choose a key.
    QCOMPARE(caja->Clave(), 0);
}

void tst_CajaCatalogo::borrarNoCompleta()
{
    CajaCatalogo *caja = Nueva(Marcas);
    QVERIFY(caja->LlenarLista());
    Teclear(caja->lineEdit(), u"al"_s);
    QCOMPARE(caja->currentText(), u"ALFA ROJO"_s);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(caja->currentText(), u"AL"_s);
    QVERIFY(!m_borrando);
    Teclear(caja->lineEdit(), u"f"_s);
    QCOMPARE(caja->currentText(), u"ALFA ROJO"_s);
    // A Backspace that changes nothing leaves the form's flag set: the next
    // change is not completed.
    caja->lineEdit()->setCursorPosition(0);
    caja->lineEdit()->deselect();
    QTest::keyClick(caja->lineEdit(), Qt::Key_Backspace);
    QVERIFY(m_borrando);
    caja->lineEdit()->selectAll();
    Teclear(caja->lineEdit(), u"b"_s);
    QCOMPARE(caja->currentText(), u"B"_s);
    Teclear(caja->lineEdit(), u"e"_s);
    QCOMPARE(caja->currentText(), u"BETA"_s);
}

void tst_CajaCatalogo::enterBusca()
{
    MensajesGrabadora mensajes;
    CajaCatalogo *caja = Nueva(Marcas);
    QVERIFY(caja->LlenarLista());
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(mensajes.textos(), QStringList());
    Teclear(caja->lineEdit(), u"alm"_s);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(caja->Clave(), 7);
    caja->lineEdit()->selectAll();
    Teclear(caja->lineEdit(), u"o'brien"_s);
    QCOMPARE(caja->currentText(), u"O'BRIEN"_s);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(mensajes.textos(), QStringList{u"No existe esa Marca"_s});
    QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Ninguno);
    QCOMPARE(caja->Clave(), 7);
    // A typed description shared by two rows takes the lowest key.
    caja->lineEdit()->selectAll();
    Teclear(caja->lineEdit(), u"beta"_s);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(caja->Clave(), 9);
    // Trailing blanks do not count.
    caja->lineEdit()->selectAll();
    Teclear(caja->lineEdit(), u"ALMA  "_s);
    QCOMPARE(caja->currentText(), u"ALMA  "_s);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(caja->Clave(), 7);
}

void tst_CajaCatalogo::elegirGuardaLaClaveElegida()
{
    MensajesGrabadora mensajes;
    CajaCatalogo *caja = Nueva(Marcas);
    QVERIFY(caja->LlenarLista());
    const int segunda = caja->findData(40000);
    QVERIFY(segunda >= 0);
    caja->setCurrentIndex(segunda);
    Q_EMIT caja->activated(segunda);
    QCOMPARE(caja->Clave(), 40000);
    QCOMPARE(mensajes.textos(), QStringList());
    std::optional<qint32> clave;
    QVERIFY(caja->Resolver(&clave));
    QCOMPARE(clave, std::optional<qint32>(40000));
}

void tst_CajaCatalogo::salirBusca()
{
    MensajesGrabadora mensajes;
    CajaCatalogo *caja = Nueva(Marcas);
    QVERIFY(caja->LlenarLista());
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    caja->setFocus();
    Teclear(caja->lineEdit(), u"alf"_s);
    m_otra->setFocus();
    QTRY_COMPARE(caja->Clave(), 3);
    // A description that names nothing is reported, and the focus moves on.
    caja->setFocus();
    caja->lineEdit()->selectAll();
    Teclear(caja->lineEdit(), u"zeta"_s);
    QCOMPARE(caja->currentText(), u"ZETA"_s);
    m_otra->setFocus();
    QTRY_COMPARE(mensajes.textos(), QStringList{u"No existe esa Marca"_s});
    QVERIFY(m_otra->hasFocus());
    QCOMPARE(caja->Clave(), 3);
}

void tst_CajaCatalogo::almacenesConClaveDeTexto()
{
    QVERIFY(Ejecutar(u"DELETE FROM ALMACENES"_s));
    QVERIFY(Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES "
                     u"('MATRIZ', '1', 'MATRIZ'), ('MATRIZ', '10', 'NORTE'), ('MATRIZ', 'X', 'RARO'), "
                     u"('MATRIZ', '2', 'NORTE')"_s));
    CajaCatalogo *caja =
        Nueva({u"ALMACENES"_s, u"ALMACEN"_s, u"ALMACEN"_s, u"No existe ese Almacen"_s, true});
    QVERIFY(caja->LlenarLista());
    QStringList claves;
    for (int i = 0; i < caja->count(); ++i)
        claves << caja->itemData(i).toString();
    // Text order, and the key that is no number left out.
    QCOMPARE(claves, (QStringList{u"1"_s, u"10"_s, u"2"_s}));
    caja->setCurrentIndex(2);
    Q_EMIT caja->activated(2);
    QCOMPARE(caja->Clave(), 2);
}

// A box over another text column, with no message of its own: the purchase
// window's supplier box.
void tst_CajaCatalogo::proveedoresPorNombre()
{
    MensajesGrabadora mensajes;
    QVERIFY(Ejecutar(u"DELETE FROM PROVEEDORES"_s));
    QVERIFY(InsertarFilas(u"PROVEEDORES"_s, u"NOMBRE"_s,
                          {{u"ABC"_s}, {u"ABARROTES DEL NORTE"_s}, {u"O'BRIEN"_s}}));
    const qint32 obrien = qint32(ValorEntero(u"SELECT PROVEEDOR FROM PROVEEDORES WHERE NOMBRE = 'O''BRIEN'"_s));
    CajaCatalogo *caja =
        Nueva({u"PROVEEDORES"_s, u"PROVEEDOR"_s, u"NOMBRE"_s, QString(), false, u"NOMBRE"_s});
    int intros = 0;
    connect(caja, &CajaCatalogo::Intro, this, [&intros] { ++intros; });
    QVERIFY(caja->LlenarLista());
    QCOMPARE(caja->count(), 3);
    QCOMPARE(caja->itemText(0), u"ABARROTES DEL NORTE"_s);
    Teclear(caja->lineEdit(), u"ab"_s);
    QCOMPARE(caja->currentText(), u"ABARROTES DEL NORTE"_s);
    QCOMPARE(caja->ClaveElegida(), std::optional<qint32>(caja->itemData(0).toInt()));
    caja->lineEdit()->selectAll();
    Teclear(caja->lineEdit(), u"o'b"_s);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(caja->Clave(), obrien);
    QCOMPARE(intros, 1);
    // A name that names nobody: no message of the box's own, the key kept.
    caja->lineEdit()->selectAll();
    Teclear(caja->lineEdit(), u"zeta"_s);
    QCOMPARE(caja->ClaveElegida(), std::nullopt);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(caja->Clave(), obrien);
    QCOMPARE(intros, 2);
}

// The keys as the keyboard delivers them reach the combo box, which hands
// them to its line edit past the edit's own filters: the deleting flag,
// the look-up on Enter and the window's turn must be seen there too, and
// the list drops open as the keys come.
void tst_CajaCatalogo::teclado()
{
    MensajesGrabadora mensajes;
    CajaCatalogo *caja = Nueva(Marcas);
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    QCOMPARE(QApplication::focusWidget(), caja);
    int intros = 0;
    connect(caja, &CajaCatalogo::Intro, this, [&intros] { ++intros; });
    QVERIFY(caja->LlenarLista());
    ListaDesplegable *lista = caja->Lista();
    QVERIFY(lista);
    TeclearEnFoco(u"al"_s);
    QCOMPARE(caja->currentText(), u"ALFA ROJO"_s);
    QCOMPARE(caja->lineEdit()->selectedText(), u"FA ROJO"_s);
    QVERIFY(lista->Abierta());
    QCOMPARE(lista->Marcada(), 0);
    PulsarEnFoco(Qt::Key_Backspace);
    QCOMPARE(caja->currentText(), u"AL"_s);
    QCOMPARE(lista->Marcada(), -1);
    TeclearEnFoco(u"m"_s);
    QCOMPARE(caja->currentText(), u"ALMA"_s);
    QCOMPARE(lista->Marcada(), 1);
    QCOMPARE(QApplication::focusWidget(), caja);
    PulsarEnFoco(Qt::Key_Return);
    QVERIFY(!lista->Abierta());
    QCOMPARE(caja->Clave(), 7);
    QCOMPARE(intros, 1);
    QCOMPARE(mensajes.textos(), QStringList());
    // The box's own popup never shows: it would take the keys that follow.
    QVERIFY(!caja->view()->isVisible());
}

// The list drops open as the user types and follows the completion, while
// every key goes on reaching the box.
void tst_CajaCatalogo::listaAlEscribir()
{
    CajaCatalogo *caja = Nueva(Marcas);
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    QVERIFY(caja->LlenarLista());
    ListaDesplegable *lista = caja->Lista();
    QVERIFY(lista);
    QVERIFY(!lista->Abierta());
    TeclearEnFoco(u"a"_s);
    QVERIFY(lista->Abierta());
    QCOMPARE(lista->Marcada(), 0);
    QListView *vista = lista->Vista();
    // Laid under the box inside its window, not a window of its own.
    QVERIFY(!vista->isWindow());
    QCOMPARE(vista->geometry().topLeft(), caja->mapTo(m_ventana, QPoint(0, caja->height())));
    TeclearEnFoco(u"lm"_s);
    QCOMPARE(QApplication::focusWidget(), caja);
    QCOMPARE(caja->currentText(), u"ALMA"_s);
    QCOMPARE(caja->lineEdit()->selectedText(), u"A"_s);
    QCOMPARE(lista->Marcada(), 1);
    // Nothing begins with it: nothing marked, the list still open.
    TeclearEnFoco(u"z"_s);
    QCOMPARE(caja->currentText(), u"ALMZ"_s);
    QCOMPARE(lista->Marcada(), -1);
    QVERIFY(lista->Abierta());
    PulsarEnFoco(Qt::Key_Escape);
    QVERIFY(!lista->Abierta());
    QCOMPARE(caja->currentText(), u"ALMZ"_s);
    // A key the filter drops opens the list all the same.
    TeclearEnFoco(u"!"_s);
    QCOMPARE(caja->currentText(), u"ALMZ"_s);
    QVERIFY(lista->Abierta());
    // The arrows walk the list as picks: the entry's text and key.
    PulsarEnFoco(Qt::Key_Down);
    QCOMPARE(caja->currentText(), u"ALFA ROJO"_s);
    QCOMPARE(caja->Clave(), 3);
    PulsarEnFoco(Qt::Key_Down);
    QCOMPARE(caja->currentText(), u"ALMA"_s);
    QCOMPARE(caja->lineEdit()->selectedText(), u"ALMA"_s);
    QCOMPARE(caja->Clave(), 7);
    QCOMPARE(lista->Marcada(), 1);
    PulsarEnFoco(Qt::Key_PageDown);
    QCOMPARE(caja->currentText(), u"NO CLASIFICADO"_s);
    QCOMPARE(caja->Clave(), 1);
    // Of two entries alike, the one walked onto keeps its own key.
    PulsarEnFoco(Qt::Key_Up);
    QCOMPARE(caja->currentText(), u"BETA"_s);
    QCOMPARE(lista->Marcada(), 3);
    QCOMPARE(caja->Clave(), caja->itemData(3).toInt());
    QCOMPARE(caja->ClaveElegida(), std::optional<qint32>(caja->itemData(3).toInt()));
    QVERIFY(lista->Abierta());
    PulsarEnFoco(Qt::Key_Return);
    QVERIFY(!lista->Abierta());
    QCOMPARE(caja->Clave(), caja->itemData(3).toInt());
    // With the list closed the arrows are the box's again.
    caja->lineEdit()->selectAll();
    TeclearEnFoco(u"n"_s);
    QVERIFY(lista->Abierta());
    QCOMPARE(lista->Marcada(), 4);
    // Leaving the box closes it.
    m_otra->setFocus();
    QVERIFY(!lista->Abierta());
    // An empty list does not open.
    caja->setFocus();
    caja->clear();
    caja->lineEdit()->selectAll();
    PulsarEnFoco(Qt::Key_Delete);
    QCOMPARE(caja->currentText(), QString());
    TeclearEnFoco(u"a"_s);
    QVERIFY(!lista->Abierta());
}

// A click on an entry picks it and closes the list; the box keeps the focus.
// The arrow button opens and closes the same list, which follows the box.
void tst_CajaCatalogo::listaConElRaton()
{
    MensajesGrabadora mensajes;
    CajaCatalogo *caja = Nueva(Marcas);
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    QVERIFY(caja->LlenarLista());
    TeclearEnFoco(u"b"_s);
    ListaDesplegable *lista = caja->Lista();
    QVERIFY(lista->Abierta());
    QCOMPARE(lista->Marcada(), 2);
    QListView *vista = lista->Vista();
    vista->scrollToTop();
    const QRect alma = vista->visualRect(vista->model()->index(1, 0));
    QVERIFY(alma.isValid());
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, alma.center());
    QVERIFY(!lista->Abierta());
    QCOMPARE(caja->currentText(), u"ALMA"_s);
    QCOMPARE(caja->Clave(), 7);
    QCOMPARE(QApplication::focusWidget(), caja);
    QCOMPARE(mensajes.textos(), QStringList());
    caja->showPopup();
    QVERIFY(lista->Abierta());
    QCOMPARE(lista->Marcada(), 1);
    QVERIFY(!caja->view()->isVisible());
    caja->showPopup();
    QVERIFY(!lista->Abierta());
    caja->showPopup();
    caja->hidePopup();
    QVERIFY(!lista->Abierta());
    // The box moving within its window (an inner window dragged) would
    // leave the list behind: it closes.
    caja->showPopup();
    QVERIFY(lista->Abierta());
    caja->move(caja->x() + 10, caja->y());
    QVERIFY(!lista->Abierta());
    caja->showPopup();
    QCOMPARE(lista->Vista()->geometry().topLeft(), caja->mapTo(m_ventana, QPoint(0, caja->height())));
}

KANTELO_PRUEBA(tst_CajaCatalogo)
#include "tst_CajaCatalogo.moc"
