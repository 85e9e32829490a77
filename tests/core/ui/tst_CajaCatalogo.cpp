#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/ui/CajaCatalogo.h"
#include "core/base/MensajesGrabadora.h"

#include <QLineEdit>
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
    caja->setEditText(u"ALMA  "_s);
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
    caja->setEditText(u"ZETA"_s);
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

KANTELO_PRUEBA(tst_CajaCatalogo)
#include "tst_CajaCatalogo.moc"
