#include "BaseDePrueba.h"
#include "CargaTickets.h"
#include "DatosFacturacion.h"
#include "DosSubventanas.h"
#include "FabricaTickets.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "sales/invoice/RegistroFacturacion.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/pos/frmGridTickets.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/RegistroLineas.h"
#include "doclines/frmImpuestos.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

const QString Editor = u"frmImpuestos"_s;
const QString SinPermiso = u"No cuenta con permisos para modificar Precios"_s;
const QString Pregunta = u"Desea registrar la descripcion del articulo"_s;

QStringList Elementos(const QComboBox *combo)
{
    QStringList elementos;
    for (int i = 0; i < combo->count(); ++i)
        elementos << combo->itemText(i);
    return elementos;
}

QString Texto(const QString &sql, const QVariantList &valores = {})
{
    return Valor(sql, valores).toString();
}

// The line's tax rows of this capture as "BASE IMPORTE", numbers as written.
QString ImpuestoLinea(qint32 control)
{
    const QVariant base = Valor(u"SELECT BASE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL = ?"_s,
                                {ModEstandar::FolioTempFactura, DatosFacturacion::Login, control});
    const QVariant importe =
        Valor(u"SELECT IMPORTE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL = ?"_s,
              {ModEstandar::FolioTempFactura, DatosFacturacion::Login, control});
    return Decimal::Leer(base.toString()).Normalizado().Texto() + u' ' +
           Decimal::Leer(importe.toString()).Normalizado().Texto();
}

} // namespace

// The invoice window's lines edited in place (description, quantity and
// price boxes laid over their cells, the price permission, the stock check,
// the line's recalculation, marks and removal) and its taxes (the per-line
// editor's buttons and the taxes grid edited over the SAT catalogs).
class tst_frmFacturacionLineas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void abrirCajas_data() { AgregarMotores(); }
    void abrirCajas();
    void confirmarCantidad_data() { AgregarMotores(); }
    void confirmarCantidad();
    void descuentoDelCatalogo_data() { AgregarMotores(); }
    void descuentoDelCatalogo();
    void flechas_data() { AgregarMotores(); }
    void flechas();
    void cantidadRechazada_data();
    void cantidadRechazada();
    void descripcion_data();
    void descripcion();
    void descripcionConOtraSubventana_data() { AgregarMotores(); }
    void descripcionConOtraSubventana();
    void marcas_data();
    void marcas();
    void marcasDeTickets_data() { AgregarMotores(); }
    void marcasDeTickets();
    void botonesDeImpuestos_data() { AgregarMotores(); }
    void botonesDeImpuestos();
    void editoresDeImpuestos_data() { AgregarMotores(); }
    void editoresDeImpuestos();
    void tasaEnLaRejilla_data();
    void tasaEnLaRejilla();
    void sinExentoEnRetencion_data() { AgregarMotores(); }
    void sinExentoEnRetencion();
    void fallosDeBase_data() { AgregarMotores(); }
    void fallosDeBase();

private:
    frmFacturacion *Abrir();
    void Linea(const QString &articulo, int cantidad);
    // Focuses the grid's cell and types there.
    void Teclear(int renglon, int columna, const QString &texto);
    // Types into the cell's box and commits it with Enter.
    void Escribir(int renglon, int columna, const QString &texto);
    void DobleClic(QTableWidget *grid, int renglon, int columna);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmFacturacion> m_ventana;
};
KANTELO_PRUEBA(tst_frmFacturacionLineas)

void tst_frmFacturacionLineas::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosFacturacion::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    RegistroLineas::RegistrarVentanas();
    DocumentoDeTickets = false;
}

void tst_frmFacturacionLineas::cleanup()
{
    // Closing asks nothing of a window opened by name that holds lines.
    ModEstandar::PartidasFactura = 0;
    CerrarYQuitar({Editor, u"frmGridTickets"_s, u"frmFacturacion"_s});
    if (m_ventana) {
        ModEstandar::PartidasFactura = 0;
        m_ventana.reset();
    }
    DocumentoDeTickets = false;
    m_mensajes.reset();
    m_base.Limpiar();
}

frmFacturacion *tst_frmFacturacionLineas::Abrir()
{
    m_ventana = std::make_unique<frmFacturacion>();
    m_ventana->cmbDocumento->setCurrentText(u"Factura"_s);
    m_ventana->show();
    m_ventana->activateWindow();
    if (!QTest::qWaitForWindowActive(m_ventana.get()))
        qWarning("the invoice window did not become active");
    return m_ventana.get();
}

void tst_frmFacturacionLineas::Linea(const QString &articulo, int cantidad)
{
    ErrorBD error;
    QVERIFY(AgregarArticuloDocumento(*m_ventana, articulo, DatosFacturacion::Cliente(u"ZAPATERIA LA BOTA  "_s), 1,
                                     Decimal(cantidad), &error));
    QVERIFY(!error.hay());
}

void tst_frmFacturacionLineas::Teclear(int renglon, int columna, const QString &texto)
{
    // A message or error window may have taken the activation.
    if (!m_ventana->isActiveWindow()) {
        m_ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
    }
    QTableWidget *grid = m_ventana->MSFGFactura;
    grid->setFocus();
    grid->setCurrentCell(renglon - 1, columna);
    // The first key opens the box, which takes the rest.
    QTest::keyClicks(grid, texto.left(1));
    if (texto.size() > 1) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
    }
}

void tst_frmFacturacionLineas::Escribir(int renglon, int columna, const QString &texto)
{
    Teclear(renglon, columna, texto);
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void tst_frmFacturacionLineas::DobleClic(QTableWidget *grid, int renglon, int columna)
{
    const QRect celda = grid->visualRect(grid->model()->index(renglon - 1, columna));
    // The first click presses the cell the double-click is on.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
}

void tst_frmFacturacionLineas::abrirCajas()
{
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    // No lines: nothing opens.
    Teclear(1, ColLinea::Cantidad, u"5"_s);
    QVERIFY(f->TDBNumber1->isHidden());

    Linea(u"A1"_s, 1);
    // A typed character replaces the cell's value; the box lies over the cell.
    Teclear(1, ColLinea::Cantidad, u"5"_s);
    QVERIFY(!f->TDBNumber1->isHidden());
    QCOMPARE(f->TDBNumber1->text(), u"5"_s);
    QCOMPARE(f->TDBNumber1->cursorPosition(), 1);
    QVERIFY(f->TDBNumber1->hasFocus());
    QCOMPARE(f->TDBNumber1->geometry(), g->visualItemRect(g->item(0, ColLinea::Cantidad)));
    // Escape closes it unwritten.
    QTest::keyClick(f->TDBNumber1, Qt::Key_Escape);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"1.000000"_s);
    QVERIFY(g->hasFocus());
    DobleClic(g, 1, ColLinea::Cantidad);
    QCOMPARE(f->TDBNumber1->text(), u"1.000000"_s);
    QTest::keyClick(f->TDBNumber1, Qt::Key_Escape);

    // A double-click starts from the cell's text; Escape asks nothing and
    // leaves the catalog alone.
    DobleClic(g, 1, ColLinea::Descripcion);
    QVERIFY(!f->TxtDesart->isHidden());
    QCOMPARE(f->TxtDesart->text(), u"MONITOR 24"_s);
    QCOMPARE(f->TxtDesart->cursorPosition(), 10);
    f->TxtDesart->setText(u"OTRO"_s);
    QTest::keyClick(f->TxtDesart, Qt::Key_Escape);
    QVERIFY(f->TxtDesart->isHidden());
    QCOMPARE(Celda(g, 1, ColLinea::Descripcion), u"MONITOR 24"_s);
    QCOMPARE(Texto(u"SELECT DESCRIPCION FROM ARTICULOS WHERE ARTICULO = 'A1'"_s), u"MONITOR 24"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});

    // The price permission is read at every key: without it only the price
    // refuses, with it the box opens.
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PPRECIO = 0 WHERE LOGIN = ?"_s, {DatosFacturacion::Login}));
    Teclear(1, ColLinea::Precio, u"7"_s);
    QVERIFY(f->TDBNumber2->isHidden());
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | "_s + SinPermiso});
    Teclear(1, ColLinea::Cantidad, u"2"_s);
    QVERIFY(!f->TDBNumber1->isHidden());
    QTest::keyClick(f->TDBNumber1, Qt::Key_Escape);
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PPRECIO = 1 WHERE LOGIN = ?"_s, {DatosFacturacion::Login}));
    m_mensajes->limpiar();
    Teclear(1, ColLinea::Precio, u"7"_s);
    QVERIFY(!f->TDBNumber2->isHidden());
    QCOMPARE(f->TDBNumber2->text(), u"7"_s);
    QTest::keyClick(f->TDBNumber2, Qt::Key_Escape);
    QCOMPARE(Celda(g, 1, ColLinea::Precio), u"100.000000"_s);

    // Other columns, and lines from tickets, open nothing.
    Teclear(1, ColLinea::Unidad, u"5"_s);
    DocumentoDeTickets = true;
    Teclear(1, ColLinea::Cantidad, u"5"_s);
    DobleClic(g, 1, ColLinea::Descripcion);
    DocumentoDeTickets = false;
    for (QWidget *caja : {static_cast<QWidget *>(f->TxtDesart), static_cast<QWidget *>(f->TDBNumber1),
                          static_cast<QWidget *>(f->TDBNumber2)})
        QVERIFY(caja->isHidden());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacionLineas::confirmarCantidad()
{
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    Linea(u"A1"_s, 1);
    const qint32 control = Celda(g, 1, ColLinea::Partida).toInt();

    // Enter commits: the line, its taxes and the totals follow.
    Escribir(1, ColLinea::Cantidad, u"3"_s);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"3.000000"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Descuento), u"0.000000"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Importe), u"300.000000"_s);
    QCOMPARE(ImpuestoLinea(control), u"300 48"_s);
    QCOMPARE(Celda(f->MSFlexGridImpuestos, 1, ColImpuesto::Importe), u"48.000000"_s);
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal(300));
    QCOMPARE(f->TDBTotalImpuestosTraslados->Valor(), Decimal(48));
    QCOMPARE(f->tdbTotal->Valor(), Decimal(348));
    QCOMPARE(m_mensajes->textos(), QStringList{});

    // Warehouse 1 holds 5: 6 is refused and the line keeps 3.
    Escribir(1, ColLinea::Cantidad, u"6"_s);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Critico),
             QStringList{u"Kantelo | No hay Existencias de Este Producto: A1"_s});
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"3.000000"_s);
    QCOMPARE(ImpuestoLinea(control), u"300 48"_s);
    // The line's own quantity is the one replaced: 5 fits.
    m_mensajes->limpiar();
    Escribir(1, ColLinea::Cantidad, u"5"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"5.000000"_s);
    QCOMPARE(f->tdbTotal->Valor(), Decimal(580));

    // Zero and negatives pass the boxes.
    Escribir(1, ColLinea::Cantidad, u"-1"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Importe), u"-100.000000"_s);
    QCOMPARE(ImpuestoLinea(control), u"-100 -16"_s);

    // Stock never configured: said at each edit, the quantity taken unchecked.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = NULL"_s));
    Escribir(1, ColLinea::Cantidad, u"9"_s);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de "
                         u"Inventario"_s});
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"9.000000"_s);
    QCOMPARE(ImpuestoLinea(control), u"900 144"_s);
}

void tst_frmFacturacionLineas::descuentoDelCatalogo()
{
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'NO'"_s));
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    Linea(u"B2"_s, 1);
    const qint32 control = Celda(g, 1, ColLinea::Partida).toInt();
    Escribir(1, ColLinea::Precio, u"50"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Precio), u"50.000000"_s);
    Escribir(1, ColLinea::Cantidad, u"2"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(Celda(g, 1, ColLinea::Descuento), u"10.000000"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Importe), u"100.000000"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Descripcion), u"TECLADO\r - 10 % Desc $10.00"_s);
    QCOMPARE(ImpuestoLinea(control), u"90 14.4"_s);
    QCOMPARE(f->Articulo, u"B2"_s);
    QCOMPARE(f->precio, Decimal(50));
    QCOMPARE(f->tdbDescuento->Valor(), Decimal(10));

    // An article gone from the catalog keeps the rest of its line.
    QVERIFY(Ejecutar(u"DELETE FROM ARTICULOS WHERE ARTICULO = 'B2'"_s));
    Escribir(1, ColLinea::Cantidad, u"4"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"4.000000"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Importe), u"100.000000"_s);
    QCOMPARE(ImpuestoLinea(control), u"90 14.4"_s);
}

void tst_frmFacturacionLineas::flechas()
{
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    Linea(u"A1"_s, 1);
    Linea(u"S1"_s, 1);
    // Each arrow commits on its own row, then moves: Down on the last line
    // and Up on the first stay.
    struct Paso {
        int renglon;
        QString texto;
        Qt::Key tecla;
        int filaFinal;
    };
    const QList<Paso> pasos = {{1, u"2"_s, Qt::Key_Down, 1},
                               {2, u"4"_s, Qt::Key_Down, 1},
                               {2, u"3"_s, Qt::Key_Up, 0},
                               {1, u"1"_s, Qt::Key_Up, 0}};
    for (const Paso &paso : pasos) {
        Teclear(paso.renglon, ColLinea::Cantidad, paso.texto);
        QTest::keyClick(f->TDBNumber1, paso.tecla);
        QVERIFY(f->TDBNumber1->isHidden());
        QCOMPARE(Celda(g, paso.renglon, ColLinea::Cantidad), paso.texto + u".000000"_s);
        QCOMPARE(g->currentRow(), paso.filaFinal);
    }
    QCOMPARE(Celda(g, 2, ColLinea::Importe), u"30.000000"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// A quantity that is not one number stays in its box, refused with a
// message, whichever way the user leaves it; typed over, it is taken.
void tst_frmFacturacionLineas::cantidadRechazada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("salida"); // the key that leaves the box; 0: a click on another line
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "Enter")) << motor << int(Qt::Key_Return);
        QTest::newRow(NombreFila(motor, "flecha abajo")) << motor << int(Qt::Key_Down);
        QTest::newRow(NombreFila(motor, "clic en la rejilla")) << motor << 0;
        QTest::newRow(NombreFila(motor, "tabulador")) << motor << int(Qt::Key_Tab);
    }
}

void tst_frmFacturacionLineas::cantidadRechazada()
{
    QFETCH(int, salida);
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'NO'"_s));
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    Linea(u"A1"_s, 1);
    Linea(u"S1"_s, 1);
    m_mensajes->limpiar();
    Teclear(1, ColLinea::Cantidad, u"2.1.5"_s);
    if (salida == 0) {
        const QPoint otra = g->visualItemRect(g->item(1, ColLinea::Cantidad)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, otra);
    } else {
        QTest::keyClick(f->TDBNumber1, Qt::Key(salida));
    }
    QTRY_COMPARE(m_mensajes->textos(), QStringList{u"\"2.1.5\" no es un número válido."_s});
    QTRY_VERIFY(f->TDBNumber1->hasFocus());
    QCOMPARE(f->TDBNumber1->text(), u"2.1.5"_s);
    QCOMPARE(f->TDBNumber1->selectedText(), u"2.1.5"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"1.000000"_s);
    QCOMPARE(Celda(g, 2, ColLinea::Cantidad), u"1.000000"_s);
    // The grid's current cell stays under the box.
    QCOMPARE(g->currentRow(), 0);
    QCOMPARE(g->currentColumn(), int(ColLinea::Cantidad));

    QTest::keyClicks(f->TDBNumber1, u"2.5"_s);
    QTest::keyClick(f->TDBNumber1, Qt::Key_Return);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"2.500000"_s);
    QCOMPARE(m_mensajes->textos().size(), 1);
}

void tst_frmFacturacionLineas::descripcion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("si");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "si")) << motor << true;
        QTest::newRow(NombreFila(motor, "no")) << motor << false;
    }
}

void tst_frmFacturacionLineas::descripcion()
{
    QFETCH(bool, si);
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    Linea(u"B2"_s, 1);
    const QString nota = u"\r - 10 % Desc $1.00"_s;
    QCOMPARE(Celda(g, 1, ColLinea::Descripcion), u"TECLADO"_s + nota);
    DobleClic(g, 1, ColLinea::Descripcion);
    QCOMPARE(f->TxtDesart->text(), u"TECLADO"_s + nota);
    f->TxtDesart->setText(u"TECLADO D'LUJO"_s + nota);
    m_mensajes->Responder(si ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    QTest::keyClick(f->TxtDesart, Qt::Key_Return);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo),
             QStringList{u"Partida de Factura | "_s + Pregunta});
    QVERIFY(f->TxtDesart->isHidden());
    QVERIFY(g->hasFocus());
    // The line keeps its note; the catalog never takes it.
    QCOMPARE(Celda(g, 1, ColLinea::Descripcion), (si ? u"TECLADO D'LUJO"_s : u"TECLADO"_s) + nota);
    QCOMPARE(Texto(u"SELECT DESCRIPCION FROM ARTICULOS WHERE ARTICULO = 'B2'"_s),
             si ? u"TECLADO D'LUJO"_s : u"TECLADO"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Importe), u"10.000000"_s);
}

// A description typed over a line's, the user clicks into another
// sub-window and types there: nothing is asked and the line keeps its
// description. Back in the invoice, a click on the article search leaves
// the description's box: the question comes, and the line takes it.
void tst_frmFacturacionLineas::descripcionConOtraSubventana()
{
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    Linea(u"A1"_s, 1);
    DosSubventanas dos(f);
    QVERIFY(dos.Mostrar());
    DobleClic(g, 1, ColLinea::Descripcion);
    QVERIFY(!f->TxtDesart->isHidden());
    QCOMPARE(QApplication::focusWidget(), f->TxtDesart);
    QTest::keyClick(f->TxtDesart, Qt::Key_A, Qt::ControlModifier);
    TeclearEnFoco(u"MONITOR 27"_s);

    dos.IrALaOtra();
    TeclearEnFoco(u"CONSULTA"_s);
    QCOMPARE(dos.otra->text(), u"CONSULTA"_s);
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(Celda(g, 1, ColLinea::Descripcion), u"MONITOR 24"_s);
    QVERIFY(!f->TxtDesart->isHidden());

    m_mensajes->Responder(Mensajes::Respuesta::Si);
    ClicPorLaVentana(f->TxtBusqueda);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo),
             QStringList{u"Partida de Factura | "_s + Pregunta});
    QVERIFY(f->TxtDesart->isHidden());
    QCOMPARE(Celda(g, 1, ColLinea::Descripcion), u"MONITOR 27"_s);
    QCOMPARE(Texto(u"SELECT DESCRIPCION FROM ARTICULOS WHERE ARTICULO = 'A1'"_s), u"MONITOR 27"_s);
}

// Lines from tickets take their marks as the window's own lines do: only
// their boxes stay shut.
void tst_frmFacturacionLineas::marcas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("deTickets");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "lineas propias")) << motor << false;
        QTest::newRow(NombreFila(motor, "lineas de tickets")) << motor << true;
    }
}

void tst_frmFacturacionLineas::marcas()
{
    QFETCH(bool, deTickets);
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    Linea(u"A1"_s, 1);
    Linea(u"S1"_s, 1);
    DocumentoDeTickets = deTickets;
    const qint32 segunda = Celda(g, 2, ColLinea::Partida).toInt();
    QCOMPARE(Celda(g, 1, ColLinea::Marca), MarcaVacia);
    QCOMPARE(g->horizontalHeaderItem(ColLinea::Marca)->text(), u"x"_s);

    // A heading click with nothing marked removes nothing.
    QHeaderView *encabezado = g->horizontalHeader();
    const QPoint x(encabezado->sectionViewportPosition(ColLinea::Marca) + encabezado->sectionSize(ColLinea::Marca) / 2,
                   encabezado->height() / 2);
    QTest::mouseClick(encabezado->viewport(), Qt::LeftButton, {}, x);
    QCOMPARE(g->rowCount(), 2);

    // A click or a blank toggles the mark; any other text becomes "q".
    const QRect celda = g->visualItemRect(g->item(0, ColLinea::Marca));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
    QCOMPARE(Celda(g, 1, ColLinea::Marca), MarcaPuesta);
    g->setFocus();
    g->setCurrentCell(1, ColLinea::Marca);
    QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(Celda(g, 2, ColLinea::Marca), MarcaPuesta);
    QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(Celda(g, 2, ColLinea::Marca), MarcaVacia);
    PonerCelda(g, 2, ColLinea::Marca, u"z"_s);
    QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(Celda(g, 2, ColLinea::Marca), MarcaVacia);

    // The heading removes the marked line with its taxes.
    QTest::mouseClick(encabezado->viewport(), Qt::LeftButton, {}, x);
    DocumentoDeTickets = false;
    QCOMPARE(g->rowCount(), 1);
    QCOMPARE(Celda(g, 1, ColLinea::Articulo), u"S1"_s);
    QCOMPARE(Valor(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE QUIEN = ?"_s, {DatosFacturacion::Login}).toInt(), 1);
    QCOMPARE(Valor(u"SELECT CONTROL FROM TEMP_IMPUESTOS WHERE QUIEN = ?"_s, {DatosFacturacion::Login}).toInt(),
             segunda);
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal(10));
}

// Two tickets loaded through "Cargar Ticket": a click on a line's mark
// flips it as Space on that cell does; the line's boxes stay shut.
void tst_frmFacturacionLineas::marcasDeTickets()
{
    const qint32 mostrador = DatosFacturacion::Cliente(u"MOSTRADOR"_s);
    const QList<std::pair<QString, qint32>> ventas = {{u"A1"_s, 800}, {u"S1"_s, 801}};
    for (const auto &[articulo, folioTemp] : ventas) {
        LineaVentaPrueba l;
        l.articulo = articulo;
        l.descripcion = u"VENDIDO "_s + articulo;
        QVERIFY(crearTicket(crearVentaMostrador({l}, folioTemp, mostrador)) > 0);
    }
    RegistroFacturacion::RegistrarVentanas();
    RegistrarTickets();
    QPointer<frmFacturacion> f = qobject_cast<frmFacturacion *>(ModVentanas::Mostrar(u"frmFacturacion"_s));
    QVERIFY(f);
    f->cmbDocumento->setCurrentText(u"Factura"_s);
    CargarTickets(f, 2, [](frmGridTickets *lista) {
        CajaCliente::De(lista->txtNombreCliente)
            ->Seleccionar(lista->txtNombreCliente->findText(u"MOSTRADOR"_s));
    });
    if (QTest::currentTestFailed())
        return;
    QTableWidget *g = f->MSFGFactura;
    QCOMPARE(ModEstandar::PartidasFactura, 2);
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(Celda(g, 1, ColLinea::Marca), MarcaVacia);

    const QRect celda = g->visualRect(g->model()->index(0, ColLinea::Marca));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
    QCOMPARE(Celda(g, 1, ColLinea::Marca), MarcaPuesta);
    QCOMPARE(Celda(g, 2, ColLinea::Marca), MarcaVacia);
    QCOMPARE(g->currentRow(), 0);
    QCOMPARE(g->currentColumn(), int(ColLinea::Marca));
    QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(Celda(g, 1, ColLinea::Marca), MarcaVacia);
    // A typed character opens no box over a ticket's line.
    g->setCurrentCell(0, ColLinea::Cantidad);
    QTest::keyClicks(g, u"5"_s);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"1.000000"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacionLineas::botonesDeImpuestos()
{
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    Linea(u"A1"_s, 1);
    Linea(u"S1"_s, 1);
    const qint32 primera = Celda(g, 1, ColLinea::Partida).toInt();
    const qint32 segunda = Celda(g, 2, ColLinea::Partida).toInt();
    QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS WHERE CONTROL = ?"_s, {segunda}));
    // Another capture's row for the same line number is no tax of this one.
    QVERIFY(Ejecutar(u"INSERT INTO TEMP_IMPUESTOS (FOLIO_TEMP, QUIEN, CONTROL, PARTIDA, ARTICULO, "
                     u"RETENCIONOTRASLADO, BASE, IMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE) "
                     u"VALUES (?, 'OTRO', ?, 1, 'S1', 'Traslado', 10, '002', 'Tasa', 0.16, 1.6)"_s,
                     {ModEstandar::FolioTempFactura, segunda}));
    PonerCelda(g, 1, ColLinea::Descuento, u"10.000000"_s);

    // Only the selected line's mark counts.
    PonerCelda(g, 2, ColLinea::Marca, MarcaPuesta);
    g->setCurrentCell(0, 0);
    f->cmdAgregaImpuesto->click();
    f->cmdModificaImpuesto->click();
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             (QStringList{u"Kantelo | No hay ninguna seleccion"_s, u"Kantelo | No hay ninguna seleccion"_s}));
    QVERIFY(!ModVentanas::Abierta(Editor));

    // "Agregar Imp" on a line with taxes changes them, its rows loaded.
    m_mensajes->limpiar();
    PonerCelda(g, 1, ColLinea::Marca, MarcaPuesta);
    f->cmdAgregaImpuesto->click();
    auto *editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    QCOMPARE(ModEstandar::Opcion, 2);
    QCOMPARE(editor->IdControl, primera);
    QCOMPARE(editor->codart, u"A1"_s);
    QCOMPARE(editor->tdbBaseImpuesto->Valor(), Decimal(90));
    QCOMPARE(Celda(editor->MSFlexGridImpuestos, 1, ColImpuesto::Impuesto), u"002"_s);
    CerrarYQuitar({Editor});
    RegistroLineas::RegistrarVentanas();

    // A line without taxes of this capture: Modify refuses, Add adds.
    g->setCurrentCell(1, 0);
    f->cmdModificaImpuesto->click();
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | Debe primero registrar al menos un impuesto"_s});
    QVERIFY(!ModVentanas::Abierta(Editor));
    f->cmdAgregaImpuesto->click();
    editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    QCOMPARE(ModEstandar::Opcion, 1);
    QCOMPARE(editor->IdControl, segunda);
    QCOMPARE(editor->tdbBaseImpuesto->Valor(), Decimal(10));
    QCOMPARE(editor->IdOrigen, qint16(Origen::Factura));
    QCOMPARE(editor->FTemporal, ModEstandar::FolioTempFactura);
}

void tst_frmFacturacionLineas::editoresDeImpuestos()
{
    frmFacturacion *f = Abrir();
    QTableWidget *t = f->MSFlexGridImpuestos;
    f->SSTab2->setCurrentIndex(1);
    // An empty grid opens nothing, and leaving it stores nothing.
    t->setCurrentCell(0, ColImpuesto::TipoImpuesto);
    DobleClic(t, 1, ColImpuesto::TipoImpuesto);
    QVERIFY(f->txtTipoImpuesto->isHidden());
    f->tdbTotal->setValor(Decimal(7));
    f->txtObservaciones->setFocus();
    QCOMPARE(f->tdbTotal->Valor(), Decimal(7));

    Linea(u"A1"_s, 1);
    QCOMPARE(Celda(t, 1, ColImpuesto::Impuesto), u"002"_s);
    for (int columna : {ColImpuesto::Articulo, ColImpuesto::Base, ColImpuesto::Importe}) {
        DobleClic(t, 1, columna);
        for (QComboBox *editor : {f->txtTipoImpuesto, f->txtImpuesto, f->txtTipoFactor, f->txtTasaOCuota})
            QVERIFY(editor->isHidden());
    }

    // The kind: a withholding is never exempt.
    DobleClic(t, 1, ColImpuesto::TipoImpuesto);
    QVERIFY(!f->txtTipoImpuesto->isHidden());
    QVERIFY(f->txtTipoImpuesto->hasFocus());
    QCOMPARE(f->txtTipoImpuesto->currentText(), u"Traslado"_s);
    QCOMPARE(f->txtTipoImpuesto->x(), t->visualItemRect(t->item(0, ColImpuesto::TipoImpuesto)).x());
    f->txtTipoImpuesto->setCurrentText(u"Retencion"_s);
    QCOMPARE(Elementos(f->txtTipoFactor), (QStringList{u"Cuota"_s, u"Tasa"_s}));
    f->txtTipoImpuesto->setCurrentText(u"Traslado"_s);
    QCOMPARE(Elementos(f->txtTipoFactor), (QStringList{u"Cuota"_s, u"Exento"_s, u"Tasa"_s}));
    t->setFocus();
    QVERIFY(f->txtTipoImpuesto->isHidden());
    QCOMPARE(Celda(t, 1, ColImpuesto::TipoImpuesto), u"Traslado"_s);

    // The tax is listed by name and written by its SAT key, which leaving
    // the grid stores.
    DobleClic(t, 1, ColImpuesto::Impuesto);
    QVERIFY(f->txtImpuesto->hasFocus());
    QCOMPARE(f->txtImpuesto->currentText(), u"002"_s);
    f->txtImpuesto->setCurrentIndex(f->txtImpuesto->findText(u"IEPS"_s));
    t->setFocus();
    QCOMPARE(Celda(t, 1, ColImpuesto::Impuesto), u"003"_s);
    f->txtObservaciones->setFocus();
    QCOMPARE(Texto(u"SELECT IMPUESTO FROM TEMP_IMPUESTOS WHERE QUIEN = ?"_s, {DatosFacturacion::Login}), u"003"_s);

    // The factor narrows the rates; "Exento" zeroes the amount and keeps
    // the rate, whose editor then stays shut.
    DobleClic(t, 1, ColImpuesto::Impuesto);
    f->txtImpuesto->setCurrentIndex(f->txtImpuesto->findText(u"IVA"_s));
    t->setFocus();
    DobleClic(t, 1, ColImpuesto::TipoFactor);
    QCOMPARE(f->txtTipoFactor->currentText(), u"Tasa"_s);
    QCOMPARE(Elementos(f->txtTasaOCuota), (QStringList{u"0.080000"_s, u"0.160000"_s, u"0.160000"_s}));
    f->txtTipoFactor->setEditText(u"Exento"_s);
    t->setFocus();
    QCOMPARE(Celda(t, 1, ColImpuesto::TipoFactor), u"Exento"_s);
    QCOMPARE(Celda(t, 1, ColImpuesto::Importe), u"0"_s);
    QCOMPARE(Celda(t, 1, ColImpuesto::TasaOCuota), u"0.160000"_s);
    QVERIFY(!f->txtTasaOCuota->isEnabled());
    DobleClic(t, 1, ColImpuesto::TasaOCuota);
    QVERIFY(f->txtTasaOCuota->isHidden());
    f->txtObservaciones->setFocus();
    QCOMPARE(Texto(u"SELECT TIPOFACTOR FROM TEMP_IMPUESTOS WHERE QUIEN = ?"_s, {DatosFacturacion::Login}),
             u"Exento"_s);
    QCOMPARE(f->TDBTotalImpuestosTraslados->Valor(), Decimal());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacionLineas::tasaEnLaRejilla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<bool>("elegida");
    QTest::addColumn<QString>("tasa");
    QTest::addColumn<QString>("importe");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "tecleada")) << motor << u"0.08"_s << false << u"0.080000"_s << u"8"_s;
        QTest::newRow(NombreFila(motor, "elegida")) << motor << u"0.080000"_s << true << u"0.080000"_s << u"8"_s;
        QTest::newRow(NombreFila(motor, "no es numero")) << motor << u"abc"_s << false << u"0.160000"_s << u"16.000000"_s;
    }
}

void tst_frmFacturacionLineas::tasaEnLaRejilla()
{
    QFETCH(QString, tecleado);
    QFETCH(bool, elegida);
    QFETCH(QString, tasa);
    QFETCH(QString, importe);
    frmFacturacion *f = Abrir();
    QTableWidget *t = f->MSFlexGridImpuestos;
    Linea(u"A1"_s, 1);
    f->SSTab2->setCurrentIndex(1);
    // The rate editor opens with the cell's rate and applies nothing yet.
    DobleClic(t, 1, ColImpuesto::TasaOCuota);
    QVERIFY(!f->txtTasaOCuota->isHidden());
    QVERIFY(f->txtTasaOCuota->isEnabled());
    QCOMPARE(f->txtTasaOCuota->currentText(), u"0.160000"_s);
    QCOMPARE(Celda(t, 1, ColImpuesto::Importe), u"16.000000"_s);
    if (elegida) {
        f->txtTasaOCuota->setCurrentIndex(f->txtTasaOCuota->findText(tecleado));
    } else {
        // Typed key by key, then left.
        f->txtTasaOCuota->setFocus();
        f->txtTasaOCuota->lineEdit()->clear();
        QTest::keyClicks(f->txtTasaOCuota->lineEdit(), tecleado);
        QVERIFY(!f->txtTasaOCuota->isHidden());
        t->setFocus();
    }
    QVERIFY(f->txtTasaOCuota->isHidden());
    QCOMPARE(Celda(t, 1, ColImpuesto::TasaOCuota), tasa);
    QCOMPARE(Celda(t, 1, ColImpuesto::Importe), importe);
    f->txtObservaciones->setFocus();
    QCOMPARE(Decimal::Leer(Texto(u"SELECT IMPORTE FROM TEMP_IMPUESTOS WHERE QUIEN = ?"_s, {DatosFacturacion::Login})),
             Decimal::Leer(importe));
    QCOMPARE(f->TDBTotalImpuestosTraslados->Valor(), Decimal::Leer(importe));
}

void tst_frmFacturacionLineas::sinExentoEnRetencion()
{
    frmFacturacion *f = Abrir();
    QTableWidget *t = f->MSFlexGridImpuestos;
    Linea(u"A1"_s, 1);
    // A withheld row; the factor list was filled with every factor when the
    // window started.
    PonerCelda(t, 1, ColImpuesto::TipoImpuesto, u"Retencion"_s);
    f->SSTab2->setCurrentIndex(1);

    // Its factor editor offers no exemption and takes none typed.
    DobleClic(t, 1, ColImpuesto::TipoFactor);
    QCOMPARE(Elementos(f->txtTipoFactor), (QStringList{u"Cuota"_s, u"Tasa"_s}));
    f->txtTipoFactor->setEditText(u"Exento"_s);
    t->setFocus();
    QCOMPARE(Celda(t, 1, ColImpuesto::TipoFactor), u"Tasa"_s);
    QCOMPARE(Celda(t, 1, ColImpuesto::Importe), u"16.000000"_s);

    // An exempt transfer does not become a withholding.
    DobleClic(t, 1, ColImpuesto::TipoImpuesto);
    f->txtTipoImpuesto->setCurrentText(u"Traslado"_s);
    t->setFocus();
    DobleClic(t, 1, ColImpuesto::TipoFactor);
    QVERIFY(Elementos(f->txtTipoFactor).contains(u"Exento"_s));
    f->txtTipoFactor->setEditText(u"Exento"_s);
    t->setFocus();
    QCOMPARE(Celda(t, 1, ColImpuesto::TipoFactor), u"Exento"_s);
    DobleClic(t, 1, ColImpuesto::TipoImpuesto);
    f->txtTipoImpuesto->setCurrentText(u"Retencion"_s);
    t->setFocus();
    QCOMPARE(Celda(t, 1, ColImpuesto::TipoImpuesto), u"Traslado"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacionLineas::fallosDeBase()
{
    frmFacturacion *f = Abrir();
    QTableWidget *g = f->MSFGFactura;
    Linea(u"A1"_s, 1);
    const qint32 control = Celda(g, 1, ColLinea::Partida).toInt();
    QVERIFY(Ejecutar(u"ALTER TABLE ARTICULOS RENAME COLUMN DESCRIPCION TO DESCRIPCION_X"_s));
    CierreVentanaErrores errores;

    // A description that cannot be saved stays out of the line.
    DobleClic(g, 1, ColLinea::Descripcion);
    f->TxtDesart->setText(u"NUEVA"_s);
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QTest::keyClick(f->TxtDesart, Qt::Key_Return);
    QTRY_COMPARE(errores.veces, 1);
    QVERIFY(f->TxtDesart->isHidden());
    QCOMPARE(Celda(g, 1, ColLinea::Descripcion), u"MONITOR 24"_s);

    // A line that cannot be read back ends the commit: its taxes and the
    // totals stay as they were.
    Escribir(1, ColLinea::Cantidad, u"2"_s);
    QTRY_COMPARE(errores.veces, 2);
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"2.000000"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Importe), u"100.000000"_s);
    QCOMPARE(ImpuestoLinea(control), u"100 16"_s);
    QCOMPARE(f->tdbTotal->Valor(), Decimal(116));

    // A tax whose key cannot be looked up leaves its cell (the rate lists,
    // which read the same catalog, fail as well).
    QVERIFY(Ejecutar(u"DROP TABLE CAT_IMPUESTO"_s));
    QTableWidget *t = f->MSFlexGridImpuestos;
    f->SSTab2->setCurrentIndex(1);
    DobleClic(t, 1, ColImpuesto::Impuesto);
    f->txtImpuesto->setEditText(u"IEPS"_s);
    // The error windows took the activation.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->txtImpuesto->setFocus();
    const int antes = errores.veces;
    t->setFocus();
    QTRY_COMPARE(errores.veces, antes + 1);
    QVERIFY(f->txtImpuesto->isHidden());
    QCOMPARE(Celda(t, 1, ColImpuesto::Impuesto), u"002"_s);
}

#include "tst_frmFacturacionLineas.moc"
