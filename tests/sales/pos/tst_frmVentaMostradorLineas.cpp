#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosVentanaMostrador.h"
#include "MarcaAlLado.h"
#include "Pruebas.h"
#include "SalidaSinCajas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "sales/pos/frmVentaMostrador.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCliente.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using Mensajes::Icono;

namespace {

const QString PreguntaSalida = u"¿Hay articulos agregados a su Ticket de Venta, desea cancelar la Venta? "
                               u"Presione Si para Salir ó Presione No para continuar la venta"_s;

// The line as "code|quantity|price|discount|amount|control".
QString Linea(const QTableWidget *grid, int r)
{
    QStringList celdas;
    for (int c : {0, 2, 3, 4, 5, 8})
        celdas << Celda(grid, r, c);
    return celdas.join(u'|');
}

} // namespace

// The sale's lines edited in place: the quantity and price boxes with the
// stock check, the keypad, the marks and the removals.
class tst_frmVentaMostradorLineas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cantidadYExistencias_data();
    void cantidadYExistencias();
    void salirDeLaCaja_data() { AgregarMotores(); }
    void salirDeLaCaja();
    void otraSubventana_data();
    void otraSubventana();
    void teclado_data() { AgregarMotores(); }
    void teclado();
    void precioYPermiso_data() { AgregarMotores(); }
    void precioYPermiso();
    void quitar_data() { AgregarMotores(); }
    void quitar();
    void salirConCantidadRechazada_data();
    void salirConCantidadRechazada();

private:
    // A line of two A1, whose warehouse holds 3.
    bool DosDeTres();
    // Types the text on the cell (r, c) and presses the key that ends it.
    void Editar(int r, int c, const QString &texto, Qt::Key fin = Qt::Key_Return);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmVentaMostrador> m_ventana;
};
KANTELO_PRUEBA(tst_frmVentaMostradorLineas)

void tst_frmVentaMostradorLineas::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosVentanaMostrador::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_ventana = std::make_unique<frmVentaMostrador>();
}

void tst_frmVentaMostradorLineas::cleanup()
{
    if (m_ventana) {
        ModEstandar::PartidasMostrador = 0;
        m_ventana.reset();
    }
    m_mensajes.reset();
    m_base.Limpiar();
}

bool tst_frmVentaMostradorLineas::DosDeTres()
{
    if (!Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 3 WHERE ALMACEN = '1' AND ARTICULO = 'A1'"_s))
        return false;
    m_ventana->LlenarTabla(u"A1"_s);
    m_ventana->LlenarTabla(u"A1"_s);
    return ModEstandar::PartidasMostrador == 1;
}

void tst_frmVentaMostradorLineas::Editar(int r, int c, const QString &texto, Qt::Key fin)
{
    QTableWidget *grid = m_ventana->MSFGMostrador;
    grid->setCurrentCell(r - 1, c);
    QTest::keyClick(grid, texto.at(0).toLatin1());
    CajaNumero *caja = c == 2 ? m_ventana->TDBNumber1 : m_ventana->TDBNumber2;
    if (caja->isHidden())
        return;
    QCOMPARE(caja->text(), texto.left(1));
    caja->setText(texto);
    QTest::keyClick(caja, fin);
}

void tst_frmVentaMostradorLineas::cantidadYExistencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("politica");
    QTest::addColumn<QString>("aCuatro");
    QTest::addColumn<QStringList>("mensajes");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "SI"))
            << motor << QVariant(u"SI"_s) << u"3.00"_s
            << QStringList{u"Kantelo | Excede en la Cantidad ó No hay Existencias de Este Producto: A1"_s};
        QTest::newRow(NombreFila(motor, "NO")) << motor << QVariant(u"NO"_s) << u"4.00"_s << QStringList{};
        QTest::newRow(NombreFila(motor, "sin definir"))
            << motor << QVariant() << u"4.00"_s
            << QStringList{
                   u"Kantelo | Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de "
                   u"Inventario"_s +
                   Senas(Icono::Exclamacion)};
    }
}

// A stock of 3 with two units on the line: 3 passes (its own two are not
// counted twice), 4 does not under "SI".
void tst_frmVentaMostradorLineas::cantidadYExistencias()
{
    QFETCH(QVariant, politica);
    QFETCH(QString, aCuatro);
    QFETCH(QStringList, mensajes);
    QVERIFY(DosDeTres());
    frmVentaMostrador *f = m_ventana.get();
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = ?"_s, {politica}));
    m_mensajes->limpiar();

    Editar(1, 2, u"3"_s);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"A1|3.00|100.00|0.00|300.00|1"_s);
    QCOMPARE(ModEstandar::ArregloMostrador[0].cantidad, Decimal(3));
    QCOMPARE(ModEstandar::ArregloMostrador[0].importe, Decimal(300));
    QCOMPARE(Valor(u"SELECT BASE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL = 1"_s,
                   {ModEstandar::FolioTempMostrador, Login})
                 .toDouble(),
             300.0);
    QCOMPARE(f->TdbTotal->text(), u"$348.00"_s);
    m_mensajes->limpiar();

    Editar(1, 2, u"4"_s);
    QCOMPARE(Vistos(*m_mensajes, Icono::Critico), mensajes);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(f->MSFGMostrador, 1, 2), aCuatro);

    // Escape gives the edit up; an emptied box is Escape.
    m_mensajes->limpiar();
    Editar(1, 2, u"1"_s, Qt::Key_Escape);
    QCOMPARE(Celda(f->MSFGMostrador, 1, 2), aCuatro);
    f->MSFGMostrador->setCurrentCell(0, 2);
    QTest::keyClick(f->MSFGMostrador, Qt::Key_Space);
    QCOMPARE(f->TDBNumber1->text(), aCuatro);
    f->TDBNumber1->clear();
    QTest::keyClick(f->TDBNumber1, Qt::Key_Return);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(f->MSFGMostrador, 1, 2), aCuatro);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// A double click opens the quantity with the caret at its end; a box left
// for another control is checked and kept as on Enter, the focus left where
// the user took it.
void tst_frmVentaMostradorLineas::salirDeLaCaja()
{
    QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 3 WHERE ALMACEN = '1' AND ARTICULO = 'A1'"_s));
    frmVentaMostrador *f = m_ventana.get();
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->LlenarTabla(u"A1"_s);
    f->LlenarTabla(u"A1"_s);
    m_mensajes->limpiar();
    QTableWidget *g = f->MSFGMostrador;
    g->setFocus();
    g->setCurrentCell(0, 2);
    Q_EMIT g->cellDoubleClicked(0, 2);
    QVERIFY(f->TDBNumber1->hasFocus());
    QCOMPARE(f->TDBNumber1->text(), u"2.00"_s);
    QCOMPARE(f->TDBNumber1->cursorPosition(), 4);

    f->TDBNumber1->setText(u"4"_s);
    f->txtArticulo->setFocus();
    QCOMPARE(Vistos(*m_mensajes, Icono::Critico),
             QStringList{u"Kantelo | Excede en la Cantidad ó No hay Existencias de Este Producto: A1"_s});
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Linea(g, 1), u"A1|2.00|100.00|0.00|200.00|1"_s);

    m_mensajes->limpiar();
    g->setFocus();
    Q_EMIT g->cellDoubleClicked(0, 2);
    f->TDBNumber1->setText(u"3"_s);
    f->txtArticulo->setFocus();
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QVERIFY(f->TDBNumber1->isHidden());
    QVERIFY(f->txtArticulo->hasFocus());
    QCOMPARE(Linea(g, 1), u"A1|3.00|100.00|0.00|300.00|1"_s);
    QCOMPARE(f->TdbTotal->text(), u"$348.00"_s);
}

void tst_frmVentaMostradorLineas::otraSubventana_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cantidad"); // typed on the quantity of a line of 2, with a stock of 3
    QTest::addColumn<QString>("alVolver"); // the message once back, if any
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("foco"); // where the clerk is then
    const QString dos = u"A1|2.00|100.00|0.00|200.00|1"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "no es un número"))
            << motor << u"1.2.3"_s << u"\"1.2.3\" no es un número válido."_s << dos << u"TDBNumber1"_s;
        QTest::newRow(NombreFila(motor, "más que las existencias"))
            << motor << u"4"_s << u"Excede en la Cantidad ó No hay Existencias de Este Producto: A1"_s << dos
            << u"MSFGMostrador"_s;
        QTest::newRow(NombreFila(motor, "en existencia"))
            << motor << u"3"_s << QString() << u"A1|3.00|100.00|0.00|300.00|1"_s << u"txtArticulo"_s;
    }
}

// A quantity typed over a line and the clerk clicks into a brand editor
// beside the sale and files a brand there: his keys and its Aceptar are
// the brand's, no refusal or check of the quantity speaks and the line
// keeps its 2 with its box open as typed. Back in the sale, whose
// activation puts him in the article box, the quantity is left: refused,
// checked against the stock, or taken, as on any leaving.
void tst_frmVentaMostradorLineas::otraSubventana()
{
    QFETCH(QString, cantidad);
    QFETCH(QString, alVolver);
    QFETCH(QString, linea);
    QFETCH(QString, foco);
    QVERIFY(DosDeTres());
    frmVentaMostrador *f = m_ventana.get();
    MarcaAlLado marca;
    marca.Meter(f);
    QVERIFY(marca.Abrir(f));
    QTRY_COMPARE(QApplication::focusWidget(), f->txtArticulo);
    QTableWidget *g = f->MSFGMostrador;
    ClicPorLaVentana(g->viewport(), Qt::LeftButton,
                     g->visualItemRect(g->item(0, ColMostrador::Cantidad)).center());
    QCOMPARE(QApplication::focusWidget(), g);
    TeclearEnFoco(cantidad);
    QCOMPARE(QApplication::focusWidget(), f->TDBNumber1);
    QCOMPARE(f->TDBNumber1->text(), cantidad);
    m_mensajes->limpiar();

    marca.Capturar(u"MARCA T48"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{MarcaAlLado::Guardada});
    QCOMPARE(MarcaAlLado::Guardadas(u"MARCA T48"_s), 1);
    QVERIFY(!f->TDBNumber1->isHidden());
    // Out of focus a number shows in the box's pattern.
    const CajaNumero::Lectura leido = f->TDBNumber1->Leido();
    QCOMPARE(leido.numero ? leido.numero->Normalizado().Texto() : f->TDBNumber1->text(), cantidad);
    QCOMPARE(Linea(g, 1), u"A1|2.00|100.00|0.00|200.00|1"_s);

    QVERIFY(marca.Cerrado());
    const QStringList mensajes = alVolver.isEmpty() ? QStringList{MarcaAlLado::Guardada}
                                                    : QStringList{MarcaAlLado::Guardada, alVolver};
    QTRY_COMPARE(m_mensajes->textos(), mensajes);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
    QCOMPARE(Linea(g, 1), linea);
    QCOMPARE(ModEstandar::ArregloMostrador[0].cantidad, Decimal::Leer(linea.section(u'|', 1, 1)));
    QCOMPARE(f->TDBNumber1->isHidden(), foco != u"TDBNumber1"_s);
}

// The keypad at price level 3 on a discounted line: the discount is the
// percentage of the line's own price; never below one unit.
void tst_frmVentaMostradorLineas::teclado()
{
    frmVentaMostrador *f = m_ventana.get();
    const int i = f->txtNombreCliente->findText(u"O'HARA"_s);
    CajaCliente::De(f->txtNombreCliente)->Seleccionar(i);
    f->LlenarTabla(u"B2"_s);
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"B2|1.00|300.00|30.00|300.00|1"_s);
    f->MSFGMostrador->setCurrentCell(0, 0);
    QTest::keyClick(f->MSFGMostrador, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"B2|2.00|300.00|60.00|600.00|1"_s);
    QCOMPARE(Celda(f->MSFGMostrador, 1, 1), u"TECLADO\r - 10 % Desc $60.00"_s);
    QCOMPARE(ModEstandar::ArregloMostrador[0].descuento, Decimal(60));
    QCOMPARE(ModEstandar::ArregloMostrador[0].importe, Decimal(600));
    // 540 taxed at 16 %.
    QCOMPARE(f->TdbTotal->text(), u"$626.40"_s);
    QTest::keyClick(f->MSFGMostrador, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"B2|1.00|300.00|30.00|300.00|1"_s);
    QTest::keyClick(f->MSFGMostrador, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"B2|1.00|300.00|30.00|300.00|1"_s);
    QCOMPARE(f->TdbTotal->text(), u"$313.20"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmVentaMostradorLineas::precioYPermiso()
{
    frmVentaMostrador *f = m_ventana.get();
    f->LlenarTabla(u"A1"_s);
    // Without the permission: the message, no box; quantities still edit.
    Editar(1, 3, u"5"_s);
    QCOMPARE(Vistos(*m_mensajes, Icono::Ninguno),
             QStringList{u"Kantelo | No cuenta con permisos para modificar precios"_s});
    QVERIFY(f->TDBNumber2->isHidden());
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'NO'"_s));
    Editar(1, 2, u"2"_s);
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"A1|2.00|100.00|0.00|200.00|1"_s);

    // Read at every key: granted, the price box edits at once.
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PPRECIO = 1 WHERE LOGIN = ?"_s, {Login}));
    m_mensajes->limpiar();
    Editar(1, 3, u"5.1234"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"A1|2.00|5.1234|0.00|10.2468|1"_s);
    QCOMPARE(ModEstandar::ArregloMostrador[0].precio, Decimal::Leer(u"5.1234"_s));

    // A price with more decimals than the box keeps is refused, not rounded:
    // the box stays open over its cell; Escape gives it up.
    Editar(1, 3, u"5.12345"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{u"\"5.12345\" lleva más de 4 decimales: escriba el número "
                                               u"con 4 decimales como máximo."_s});
    QVERIFY(!f->TDBNumber2->isHidden());
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"A1|2.00|5.1234|0.00|10.2468|1"_s);
    QTest::keyClick(f->TDBNumber2, Qt::Key_Escape);
    QVERIFY(f->TDBNumber2->isHidden());
    QCOMPARE(ModEstandar::ArregloMostrador[0].precio, Decimal::Leer(u"5.1234"_s));
}

// Removing the second of three lines moves the third up with its control
// number and taxes; the marked lines go with PicBorrar; the last line
// leaves one blank row; no control number still held is given again.
void tst_frmVentaMostradorLineas::quitar()
{
    frmVentaMostrador *f = m_ventana.get();
    for (const QString &codigo : {u"A1"_s, u"B2"_s, u"C3"_s})
        f->LlenarTabla(codigo);
    QCOMPARE(ModEstandar::PartidasMostrador, 3);
    f->MSFGMostrador->setCurrentCell(1, 0);
    QTest::keyClick(f->MSFGMostrador, Qt::Key_Delete);
    QCOMPARE(ModEstandar::PartidasMostrador, 2);
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"A1|1.00|100.00|0.00|100.00|1"_s);
    QCOMPARE(Linea(f->MSFGMostrador, 2), u"C3|1.00|100.00|0.00|100.00|3"_s);
    QCOMPARE(ModEstandar::ArregloMostrador.size(), 2);
    QCOMPARE(ModEstandar::ArregloMostrador[1].articulo, u"C3"_s);
    QCOMPARE(ModEstandar::ArregloMostrador[1].control, 3);
    QCOMPARE(
        Valor(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL = 2"_s,
              {ModEstandar::FolioTempMostrador, Login})
            .toInt(),
        0);
    QCOMPARE(f->TdbTotal->text(), u"$232.00"_s);

    // A new line takes a number no line holds.
    f->LlenarTabla(u"B2"_s);
    QCOMPARE(Celda(f->MSFGMostrador, 3, 8), u"4"_s);

    // Marks: a click on the mark column, Space on it; PicBorrar removes them.
    f->MarcarPartida(1, 6);
    f->MSFGMostrador->setCurrentCell(2, 6);
    QTest::keyClick(f->MSFGMostrador, Qt::Key_Space);
    QCOMPARE(Celda(f->MSFGMostrador, 3, 6), MarcaPuesta);
    QTest::keyClick(f->MSFGMostrador, Qt::Key_Space);
    QCOMPARE(Celda(f->MSFGMostrador, 3, 6), MarcaVacia);
    f->PicBorrar->click();
    QCOMPARE(ModEstandar::PartidasMostrador, 2);
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"C3|1.00|100.00|0.00|100.00|3"_s);
    QCOMPARE(Linea(f->MSFGMostrador, 2), u"B2|1.00|100.00|10.00|100.00|4"_s);
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempMostrador).size(), 2);

    for (int r : {2, 1}) {
        f->MSFGMostrador->setCurrentCell(r - 1, 0);
        QTest::keyClick(f->MSFGMostrador, Qt::Key_Delete);
    }
    QCOMPARE(ModEstandar::PartidasMostrador, 0);
    QCOMPARE(ModEstandar::ArregloMostrador.size(), 0);
    QCOMPARE(f->MSFGMostrador->rowCount(), 1);
    QCOMPARE(Celda(f->MSFGMostrador, 1, 0), QString());
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempMostrador), QStringList{});
    QCOMPARE(f->TdbTotal->text(), u"$0.00"_s);
    // Keys on the blank row do nothing.
    QTest::keyClick(f->MSFGMostrador, Qt::Key_Delete);
    QCOMPARE(f->MSFGMostrador->rowCount(), 1);
    f->LlenarTabla(u"A1"_s);
    QCOMPARE(Celda(f->MSFGMostrador, 1, 8), u"5"_s);
}

void tst_frmVentaMostradorLineas::salirConCantidadRechazada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("quedarse");
    QTest::addColumn<bool>("visita"); // the box left for another sub-window first
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "la venta se cancela")) << motor << false << false;
        QTest::newRow(NombreFila(motor, "la venta sigue")) << motor << true << false;
        QTest::newRow(NombreFila(motor, "tras otra subventana, se cancela")) << motor << false << true;
        QTest::newRow(NombreFila(motor, "tras otra subventana, sigue")) << motor << true << true;
    }
}

// A quantity typed as no number into a line of the sale holds back no
// "Salir", from the box or after a visit to another sub-window: the
// question of a sale with lines comes, and nothing else. Answered Yes, the
// window closes with no ticket written; answered No, the sale stays, and
// the quantity is refused when the clerk moves on in it.
void tst_frmVentaMostradorLineas::salirConCantidadRechazada()
{
    QFETCH(bool, quedarse);
    QFETCH(bool, visita);
    QMdiArea area;
    const QPointer<frmVentaMostrador> f = m_ventana.release();
    SalidaSinCajas s(area, f);
    QVERIFY(s.Mostrar());
    f->LlenarTabla(u"A1"_s);
    const QStringList filas = SalidaSinCajas::Filas({u"TICKET"_s, u"DETTICKET"_s, u"MOVTOS"_s});
    m_mensajes->limpiar();
    QTableWidget *g = f->MSFGMostrador;
    ClicPorLaVentana(g->viewport(), Qt::LeftButton, g->visualItemRect(g->item(0, 2)).center());
    QTest::keyClicks(g, u"1.2.3"_s.left(1));
    QVERIFY(f->TDBNumber1->hasFocus());
    QTest::keyClicks(f->TDBNumber1, u".2.3"_s);
    if (visita) {
        s.Visitar();
        QCOMPARE(m_mensajes->textos(), QStringList());
    }
    if (quedarse)
        m_mensajes->Responder(Mensajes::Respuesta::No);
    QCOMPARE(s.Salir(f->CmdSalir), !quedarse);
    QCOMPARE(m_mensajes->textos(), QStringList{PreguntaSalida});
    QCOMPARE(SalidaSinCajas::Filas({u"TICKET"_s, u"DETTICKET"_s, u"MOVTOS"_s}), filas);
    if (!quedarse)
        return;
    QCOMPARE(Linea(g, 1), u"A1|1.00|100.00|0.00|100.00|1"_s);
    ClicPorLaVentana(f->txtArticulo);
    QTRY_COMPARE(m_mensajes->textos(), (QStringList{PreguntaSalida, u"\"1.2.3\" no es un número válido."_s}));
    QTRY_VERIFY(f->TDBNumber1->hasFocus());
    ModEstandar::PartidasMostrador = 0;
}

#include "tst_frmVentaMostradorLineas.moc"
