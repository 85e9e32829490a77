#include "BaseDePrueba.h"
#include "DatosFacturacion.h"
#include "Pruebas.h"

#include "sales/invoice/frmFacturacion.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// The results as "code|stock" rows.
QStringList Resultados(const QTableWidget *grid)
{
    QStringList filas;
    for (int r = 1; r <= grid->rowCount(); ++r)
        if (!Celda(grid, r, ColBusqueda::Articulo).isEmpty())
            filas << Celda(grid, r, ColBusqueda::Articulo) + u'|' +
                         QString::number(NumeroCelda(grid, r, ColBusqueda::Existencia).Entero().value_or(-1));
    return filas;
}

QStringList LineasDe(const QTableWidget *grid)
{
    QStringList lineas;
    for (int r = 1; r <= grid->rowCount(); ++r)
        if (!Celda(grid, r, ColLinea::Articulo).isEmpty())
            lineas << Celda(grid, r, ColLinea::Articulo) + u'|' + Celda(grid, r, ColLinea::Cantidad);
    return lineas;
}

void Enter(QWidget *control)
{
    QTest::keyClick(control, Qt::Key_Return);
}

} // namespace

// The article search of the invoice window: the matches of the typed text
// at the customer's level with the window warehouse's stock, and the picks
// that add a line after the stock check.
class tst_frmFacturacionBusqueda : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void resultados_data() { AgregarMotores(); }
    void resultados();
    void elegir_data() { AgregarMotores(); }
    void elegir();
    void sinExistenciasManejadas_data() { AgregarMotores(); }
    void sinExistenciasManejadas();
    void antesDeBuscar_data() { AgregarMotores(); }
    void antesDeBuscar();

private:
    frmFacturacion *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmFacturacion> m_ventana;
};
KANTELO_PRUEBA(tst_frmFacturacionBusqueda)

void tst_frmFacturacionBusqueda::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosFacturacion::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_frmFacturacionBusqueda::cleanup()
{
    ModEstandar::PartidasFactura = 0;
    ModMSFlexGrid::DocumentoDeTickets = false;
    m_ventana.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

// An invoice for the customer at level 1, shown so the focus moves.
frmFacturacion *tst_frmFacturacionBusqueda::Abrir()
{
    m_ventana = std::make_unique<frmFacturacion>();
    frmFacturacion *f = m_ventana.get();
    f->cmbDocumento->setCurrentText(u"Factura"_s);
    f->txtNombreCliente->setEditText(u"ZAPATERIA LA BOTA  "_s);
    f->IdClienteSeleccionado = DatosFacturacion::Cliente(u"ZAPATERIA LA BOTA  "_s);
    f->show();
    f->activateWindow();
    return f;
}

void tst_frmFacturacionBusqueda::resultados()
{
    frmFacturacion *f = Abrir();
    // Typed lower case, searched upper case; the window warehouse's stock,
    // one row per article though A1 has stock in two warehouses.
    f->TxtBusqueda->setFocus();
    QTest::keyClicks(f->TxtBusqueda, u"a"_s);
    QCOMPARE(f->TxtBusqueda->text(), u"A"_s);
    QVERIFY(f->MSFGPartidas->isVisible());
    QCOMPARE(Resultados(f->MSFGPartidas), QStringList{u"A1|5"_s});

    // By description, an apostrophe matches literally.
    QTest::keyClick(f->TxtBusqueda, Qt::Key_F5);
    QCOMPARE(f->cmbBuscar->currentText(), u"DESCRIPCION"_s);
    f->TxtBusqueda->setText(u"LLAVE D'"_s);
    QCOMPARE(Resultados(f->MSFGPartidas), QStringList{u"C3|0"_s});
    f->TxtBusqueda->setText(u"T"_s);
    QCOMPARE(Resultados(f->MSFGPartidas), QStringList{u"B2|1"_s});

    // Nothing found: one blank row; Enter and a double-click do nothing.
    f->TxtBusqueda->setText(u"ZZZ"_s);
    QVERIFY(f->MSFGPartidas->isVisible());
    QCOMPARE(f->MSFGPartidas->rowCount(), 1);
    f->MSFGPartidas->setFocus();
    Enter(f->MSFGPartidas);
    QCOMPARE(ModEstandar::PartidasFactura, 0);

    // Blanks close the search, Escape too.
    f->TxtBusqueda->setText(u"   "_s);
    QVERIFY(f->MSFGPartidas->isHidden());
    f->TxtBusqueda->setText(u"M"_s);
    QVERIFY(f->MSFGPartidas->isVisible());
    QTest::keyClick(f->TxtBusqueda, Qt::Key_Escape);
    QVERIFY(f->MSFGPartidas->isHidden());
    QCOMPARE(f->TxtBusqueda->text(), QString());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacionBusqueda::elegir()
{
    frmFacturacion *f = Abrir();
    f->TxtBusqueda->setFocus();
    f->TxtBusqueda->setText(u"B"_s);
    // Enter adds and the results stay open for the next pick.
    f->MSFGPartidas->setFocus();
    f->MSFGPartidas->setCurrentCell(0, ColBusqueda::Articulo);
    Enter(f->MSFGPartidas);
    QCOMPARE(LineasDe(f->MSFGFactura), QStringList{u"B2|1.000000"_s});
    QVERIFY(f->MSFGPartidas->isVisible());
    // One in stock: a second unit is refused.
    Enter(f->MSFGPartidas);
    QCOMPARE(m_mensajes->textos(), QStringList{u"No hay Existencias de Este Producto: B2"_s});
    QCOMPARE(m_mensajes->mensajes().constFirst().icono, Mensajes::Icono::Critico);
    QCOMPARE(LineasDe(f->MSFGFactura), QStringList{u"B2|1.000000"_s});
    m_mensajes->limpiar();

    // A service passes without stock; a double-click adds and closes.
    f->TxtBusqueda->setText(u"S"_s);
    f->MSFGPartidas->setCurrentCell(0, ColBusqueda::Descripcion);
    const QPoint celda =
        f->MSFGPartidas->visualItemRect(f->MSFGPartidas->item(0, ColBusqueda::Descripcion)).center();
    // The press a double-click starts with, then the double-click.
    QTest::mouseClick(f->MSFGPartidas->viewport(), Qt::LeftButton, {}, celda);
    QTest::mouseDClick(f->MSFGPartidas->viewport(), Qt::LeftButton, {}, celda);
    QCOMPARE(LineasDe(f->MSFGFactura), (QStringList{u"B2|1.000000"_s, u"S1|1.000000"_s}));
    QVERIFY(f->MSFGPartidas->isHidden());
    QCOMPARE(f->TxtBusqueda->text(), QString());

    // The picture column opens the stock window of the article, adding nothing.
    QWidget *existencias = nullptr;
    ModVentanas::Registrar(
        u"FrmExistenciasArticulos"_s,
        [&existencias] {
            existencias = new QWidget;
            return existencias;
        },
        false);
    f->TxtBusqueda->setText(u"A"_s);
    f->MSFGPartidas->setFocus();
    f->MSFGPartidas->setCurrentCell(0, ColBusqueda::Imagen);
    Enter(f->MSFGPartidas);
    QVERIFY(existencias);
    QCOMPARE(existencias->property("Articulo").toString(), u"A1"_s);
    QCOMPARE(LineasDe(f->MSFGFactura).size(), 2);
    ModVentanas::Quitar(u"FrmExistenciasArticulos"_s);
    delete existencias;
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacionBusqueda::sinExistenciasManejadas()
{
    // Stock not managed: Enter adds as a double-click does, with no check.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'NO'"_s));
    frmFacturacion *f = Abrir();
    f->TxtBusqueda->setText(u"B"_s);
    f->MSFGPartidas->setFocus();
    f->MSFGPartidas->setCurrentCell(0, ColBusqueda::Articulo);
    Enter(f->MSFGPartidas);
    Enter(f->MSFGPartidas);
    QCOMPARE(LineasDe(f->MSFGFactura), QStringList{u"B2|2.000000"_s});
    QCOMPARE(m_mensajes->textos(), QStringList{});

    // No switch at all: the search asks for it and shows nothing.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = NULL"_s));
    f->TxtBusqueda->setText(u"A"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Debe de Confirmar en Variables del sistema, Si desea Manejar "
                                               u"Existencias de Inventario"_s});
}

void tst_frmFacturacionBusqueda::antesDeBuscar()
{
    frmFacturacion *f = Abrir();
    f->txtNombreCliente->setEditText(u"  "_s);
    f->TxtBusqueda->setText(u"A"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Primero seleccione un Cliente..."_s});
    QCOMPARE(f->TxtBusqueda->text(), u"A"_s);
    QVERIFY(f->MSFGPartidas->isHidden());

    // Lines from tickets: typing searches nothing.
    m_mensajes->limpiar();
    f->txtNombreCliente->setEditText(u"ZAPATERIA LA BOTA  "_s);
    ModMSFlexGrid::DocumentoDeTickets = true;
    f->TxtBusqueda->setText(u"AB"_s);
    QVERIFY(f->MSFGPartidas->isHidden());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

#include "tst_frmFacturacionBusqueda.moc"
