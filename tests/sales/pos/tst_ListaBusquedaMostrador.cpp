#include "BaseDePrueba.h"
#include "DatosBusquedaMostrador.h"
#include "Pruebas.h"

#include "sales/pos/ListaBusquedaMostrador.h"

#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"

#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using ModMSFlexGrid::Celda;
using Lista = ListaBusquedaMostrador;

namespace {

const QString SinSwitch =
    u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s;

// The list's data rows as "code|price|stock".
QStringList Filas(const Lista &lista)
{
    QStringList filas;
    for (int r = 1; r <= lista.rowCount(); ++r)
        if (!Celda(&lista, r, Lista::ColArticulo).isEmpty())
            filas << Celda(&lista, r, Lista::ColArticulo) + u'|' + Celda(&lista, r, Lista::ColPrecio) + u'|' +
                         Celda(&lista, r, Lista::ColExistencia);
    return filas;
}

// The row of the article, from 0; -1 when the list lacks it.
int FilaDe(const Lista &lista, const QString &articulo)
{
    for (int r = 1; r <= lista.rowCount(); ++r)
        if (Celda(&lista, r, Lista::ColArticulo) == articulo)
            return r - 1;
    return -1;
}

void DobleClic(Lista &lista, int fila, int columna)
{
    const QPoint punto = lista.visualItemRect(lista.item(fila, columna)).center();
    // The press a double-click starts with, then the double-click.
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(lista.viewport(), Qt::LeftButton, {}, punto);
}

} // namespace

// The counter sale's search list as the sale window embeds it: the search of
// each change of the article box, its pages, and the picks that add.
class tst_ListaBusquedaMostrador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void buscar_data() { AgregarMotores(); }
    void buscar();
    void antesDeBuscar_data() { AgregarMotores(); }
    void antesDeBuscar();
    void paginas_data() { AgregarMotores(); }
    void paginas();
    void elegir_data();
    void elegir();
    void verExistencias_data() { AgregarMotores(); }
    void verExistencias();

private:
    // The list searched by the customer, shown in a window so the focus and
    // the mouse reach it.
    void Buscar(const QString &texto, const QString &columna = u"ARTICULO"_s,
                const QString &cliente = u"PUBLICO EN GENERAL"_s);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<QWidget> m_ventana;
    Lista *m_lista = nullptr;
    QTableWidget *m_lineas = nullptr;
    QStringList m_agregados;
    int m_cierres = 0;
};
KANTELO_PRUEBA(tst_ListaBusquedaMostrador)

void tst_ListaBusquedaMostrador::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosBusquedaMostrador::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_ventana = std::make_unique<QWidget>();
    m_ventana->resize(1100, 700);
    m_lineas = new QTableWidget(1, 10, m_ventana.get());
    m_lista = new Lista(m_ventana.get());
    m_lista->Lineas = m_lineas;
    m_agregados.clear();
    m_cierres = 0;
    m_lista->AlAgregar = [this](const QString &articulo) { m_agregados << articulo; };
    m_lista->AlCerrar = [this] {
        ++m_cierres;
        m_lista->Cerrar();
    };
    m_ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
}

void tst_ListaBusquedaMostrador::cleanup()
{
    m_ventana.reset();
    m_lista = nullptr;
    m_lineas = nullptr;
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_ListaBusquedaMostrador::Buscar(const QString &texto, const QString &columna, const QString &cliente)
{
    m_lista->Buscar({texto, columna, cliente, DatosBusquedaMostrador::Cliente(cliente), 2});
}

// The customer's level prices the rows, VAT added; the stock is the sale's
// warehouse's, one row per article.
void tst_ListaBusquedaMostrador::buscar()
{
    Buscar(u"t"_s, u"ARTICULO"_s, u"O'HARA"_s);
    QVERIFY(m_lista->isVisible());
    QCOMPARE(Filas(*m_lista), (QStringList{u"T1|38.6628|7.00"_s, u"T2|33.33|0.00"_s}));
    const QStringList t1 = {u"T1"_s, u"TORNILLO 1/4"_s, u"38.6628"_s, u"5.00"_s, u"7.00"_s,
                            u"PASILLO 7"_s, QString(), u"50.00"_s, u"M"_s};
    QStringList celdas;
    for (int c = 0; c < m_lista->columnCount(); ++c)
        celdas << Celda(m_lista, 1, c);
    QCOMPARE(celdas, t1);
    QVERIFY(!m_lista->item(0, Lista::ColImagen)->data(Qt::DecorationRole).isNull());

    Buscar(u"O'HA"_s, u"DESCRIPCION"_s);
    QCOMPARE(Filas(*m_lista), QStringList{u"OH1|10.00|0.00"_s});

    // Nothing found: the header and one blank row, on show.
    Buscar(u"ZZ"_s);
    QVERIFY(m_lista->isVisible());
    QCOMPARE(m_lista->rowCount(), 1);
    QVERIFY(m_lista->Vacia());

    // A blank text closes the list.
    Buscar(u"  "_s);
    QVERIFY(m_lista->isHidden());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// No customer, or a stock switch never set: a message, the list as it was.
void tst_ListaBusquedaMostrador::antesDeBuscar()
{
    Buscar(u"T"_s);
    const QStringList antes = Filas(*m_lista);
    QCOMPARE(antes.size(), 2);

    m_lista->Buscar({u"M"_s, u"ARTICULO"_s, u"  "_s, 0, 2});
    QCOMPARE(m_mensajes->textos(), QStringList{u"Primero seleccione un Cliente..."_s});
    QCOMPARE(m_mensajes->mensajes().constFirst().icono, Mensajes::Icono::Informacion);
    QCOMPARE(Filas(*m_lista), antes);
    m_mensajes->limpiar();

    QVERIFY(DatosBusquedaMostrador::PonerVExistencias(QVariant()));
    Buscar(u"M"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{SinSwitch});
    QCOMPARE(m_mensajes->mensajes().constFirst().icono, Mensajes::Icono::Exclamacion);
    QCOMPARE(Filas(*m_lista), antes);
}

// 201 matches show 200; scrolled to the end the list reads the last one,
// and no page more.
void tst_ListaBusquedaMostrador::paginas()
{
    Buscar(u"P"_s);
    QCOMPARE(m_lista->rowCount(), ModVentaMostrador::PaginaBusqueda);
    QCOMPARE(Celda(m_lista, ModVentaMostrador::PaginaBusqueda, Lista::ColArticulo), u"P200"_s);
    QScrollBar *barra = m_lista->verticalScrollBar();
    QVERIFY(barra->maximum() > 0);
    barra->setValue(barra->maximum());
    QCOMPARE(m_lista->rowCount(), DatosBusquedaMostrador::Paginadas);
    QCOMPARE(Celda(m_lista, DatosBusquedaMostrador::Paginadas, Lista::ColArticulo), u"P201"_s);
    barra->setValue(barra->maximum());
    QCOMPARE(m_lista->rowCount(), DatosBusquedaMostrador::Paginadas);

    // A new search starts from its first page again.
    Buscar(u"P2"_s);
    QCOMPARE(m_lista->rowCount(), 2);
    QCOMPARE(Celda(m_lista, 1, Lista::ColArticulo), u"P200"_s);
}

void tst_ListaBusquedaMostrador::elegir_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("existencias"); // VARSIS.VEXISTENCIAS; null: never set
    QTest::addColumn<bool>("dobleClic");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QStringList>("agregados");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<bool>("cerrada");
    const QString faltaM1 = u"No hay Existencias de Este Producto: M1"_s;
    const QVariant si = u"SI"_s, no = u"NO"_s, nada;
    const QList<std::tuple<const char *, QVariant, bool, QString, QStringList, QStringList, bool>> casos = {
        // Enter adds without looking at stock or switch, and stays open.
        {"Enter, SI, sin existencia", si, false, u"M1"_s, {u"M1"_s}, {}, false},
        {"Enter, NO", no, false, u"M1"_s, {u"M1"_s}, {}, false},
        {"Enter, sin switch", nada, false, u"M1"_s, {u"M1"_s}, {}, false},
        // A double-click checks, adds and closes.
        {"doble clic, SI, con existencia", si, true, u"T1"_s, {u"T1"_s}, {}, true},
        {"doble clic, SI, sin existencia", si, true, u"M1"_s, {}, {faltaM1}, false},
        {"doble clic, SI, un servicio", si, true, u"S1"_s, {u"S1"_s}, {}, true},
        {"doble clic, NO, sin existencia", no, true, u"M1"_s, {u"M1"_s}, {}, true},
        {"doble clic, sin switch", nada, true, u"T1"_s, {}, {SinSwitch}, false},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, existencias, dobleClic, articulo, agregados, mensajes, cerrada] : casos)
            QTest::newRow(NombreFila(motor, caso))
                << motor << existencias << dobleClic << articulo << agregados << mensajes << cerrada;
}

void tst_ListaBusquedaMostrador::elegir()
{
    QFETCH(QVariant, existencias);
    QFETCH(bool, dobleClic);
    QFETCH(QString, articulo);
    QFETCH(QStringList, agregados);
    QFETCH(QStringList, mensajes);
    QFETCH(bool, cerrada);
    // Searched while the switch said "SI"; it changes before the pick.
    Buscar(articulo.left(1));
    const int fila = FilaDe(*m_lista, articulo);
    QVERIFY(fila >= 0);
    QVERIFY(DatosBusquedaMostrador::PonerVExistencias(existencias));
    m_lista->setFocus();
    if (dobleClic) {
        DobleClic(*m_lista, fila, Lista::ColDescripcion);
    } else {
        m_lista->setCurrentCell(fila, Lista::ColDescripcion);
        QTest::keyClick(m_lista, Qt::Key_Return);
    }
    QCOMPARE(m_agregados, agregados);
    QCOMPARE(m_mensajes->textos(), mensajes);
    QCOMPARE(m_lista->isHidden(), cerrada);
    QCOMPARE(m_cierres, cerrada ? 1 : 0);
    if (!cerrada) {
        // The list keeps the focus; a row refused for its stock keeps only
        // its first cell.
        QVERIFY(m_lista->hasFocus());
        QCOMPARE(m_lista->currentRow(), fila);
        const bool faltante = mensajes.value(0).startsWith(u"No hay Existencias"_s);
        QCOMPARE(m_lista->currentColumn(), int(faltante ? Lista::ColArticulo : Lista::ColDescripcion));
    }
    // Enter again on the same row adds once more.
    if (!dobleClic) {
        QTest::keyClick(m_lista, Qt::Key_Return);
        QCOMPARE(m_agregados, agregados + agregados);
    }
}

// The picture column opens the article's stock window and adds nothing;
// a double-click there does nothing.
void tst_ListaBusquedaMostrador::verExistencias()
{
    QWidget *ventana = nullptr;
    ModVentanas::Registrar(
        u"FrmExistenciasArticulos"_s,
        [&ventana] {
            ventana = new QWidget;
            return ventana;
        },
        false);
    Buscar(u"T"_s);
    m_lista->setFocus();
    m_lista->setCurrentCell(1, Lista::ColImagen);
    QTest::keyClick(m_lista, Qt::Key_Return);
    QVERIFY(ventana);
    QCOMPARE(ventana->property("Articulo").toString(), u"T2"_s);
    delete ventana;
    ventana = nullptr;

    DobleClic(*m_lista, 0, Lista::ColImagen);
    QVERIFY(ventana); // the click before the double-click
    QCOMPARE(ventana->property("Articulo").toString(), u"T1"_s);
    QCOMPARE(m_agregados, QStringList{});
    QVERIFY(m_lista->isVisible());
    QCOMPARE(m_mensajes->textos(), QStringList{});
    ModVentanas::Quitar(u"FrmExistenciasArticulos"_s);
    delete ventana;
}

#include "tst_ListaBusquedaMostrador.moc"
