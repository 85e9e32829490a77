#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosVentanaMostrador.h"
#include "MarcaAlLado.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "sales/pos/frmVentaMostrador.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/RegistroLineas.h"
#include "doclines/frmImpuestos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

const QString Editor = u"frmImpuestos"_s;

QStringList Elementos(const QComboBox *caja)
{
    QStringList elementos;
    for (int i = 0; i < caja->count(); ++i)
        elementos << caja->itemText(i);
    return elementos;
}

QString Temporal(const QString &columna)
{
    return Valor(u"SELECT "_s + columna +
                     u" FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? ORDER BY CONTROL"_s,
                 {ModEstandar::FolioTempMostrador, Login})
        .toString();
}

} // namespace

// The sale's taxes: the per-line editor's two buttons and the taxes grid
// edited in place, stored back and totalled.
class tst_frmVentaMostradorImpuestos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void botonesDeLinea_data() { AgregarMotores(); }
    void botonesDeLinea();
    void rejillaVaciaYExento_data() { AgregarMotores(); }
    void rejillaVaciaYExento();
    void tasa_data();
    void tasa();
    void otroUsuario_data() { AgregarMotores(); }
    void otroUsuario();
    void otraSubventana_data() { AgregarMotores(); }
    void otraSubventana();

private:
    frmVentaMostrador *Abrir();
    void DobleClic(int renglon, int columna);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmVentaMostrador> m_ventana;
};
KANTELO_PRUEBA(tst_frmVentaMostradorImpuestos)

void tst_frmVentaMostradorImpuestos::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosVentanaMostrador::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    RegistroLineas::RegistrarVentanas();
}

void tst_frmVentaMostradorImpuestos::cleanup()
{
    CerrarYQuitar({Editor});
    if (m_ventana) {
        ModEstandar::PartidasMostrador = 0;
        m_ventana.reset();
    }
    m_mensajes.reset();
    m_base.Limpiar();
}

frmVentaMostrador *tst_frmVentaMostradorImpuestos::Abrir()
{
    m_ventana = std::make_unique<frmVentaMostrador>();
    m_ventana->show();
    m_ventana->activateWindow();
    if (!QTest::qWaitForWindowActive(m_ventana.get()))
        qWarning("the sale window did not become active");
    return m_ventana.get();
}

void tst_frmVentaMostradorImpuestos::DobleClic(int renglon, int columna)
{
    // Going to the cell stores and reloads the grid while it has the focus,
    // which a synthetic press cannot follow: the double click is the grid's
    // signal on the cell.
    QTableWidget *grid = m_ventana->MSFlexGridImpuestos;
    grid->setFocus();
    grid->setCurrentCell(renglon - 1, columna);
    Q_EMIT grid->cellDoubleClicked(renglon - 1, columna);
}

// The buttons act on the selected line's own mark, its base net of the
// discount and its control number.
void tst_frmVentaMostradorImpuestos::botonesDeLinea()
{
    frmVentaMostrador *f = Abrir();
    QTableWidget *g = f->MSFGMostrador;
    f->LlenarTabla(u"B2"_s);
    f->LlenarTabla(u"A1"_s);
    QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS WHERE CONTROL = 2"_s));

    // Another line's mark is no selection.
    PonerCelda(g, 2, ColMostrador::Marca, MarcaPuesta);
    g->setCurrentCell(0, 0);
    f->cmdAgregaImpuesto->click();
    f->cmdModificaImpuesto->click();
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             (QStringList{u"Kantelo | No hay ninguna seleccion"_s, u"Kantelo | No hay ninguna seleccion"_s}));
    QVERIFY(!ModVentanas::Abierta(Editor));

    // "Agregar Imp" on a line that has taxes changes them.
    m_mensajes->limpiar();
    PonerCelda(g, 1, ColMostrador::Marca, MarcaPuesta);
    f->cmdAgregaImpuesto->click();
    auto *editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    QCOMPARE(ModEstandar::Opcion, 2);
    QCOMPARE(editor->IdControl, 1);
    QCOMPARE(editor->codart, u"B2"_s);
    QCOMPARE(editor->tdbBaseImpuesto->Valor(), Decimal(90));
    QCOMPARE(editor->IdOrigen, qint16(Origen::Mostrador));
    QCOMPARE(editor->FTemporal, ModEstandar::FolioTempMostrador);
    QCOMPARE(Celda(editor->MSFlexGridImpuestos, 1, ColImpuesto::Impuesto), u"002"_s);
    CerrarYQuitar({Editor});
    RegistroLineas::RegistrarVentanas();

    // A line without taxes: Modify refuses, Add adds.
    g->setCurrentCell(1, 0);
    f->cmdModificaImpuesto->click();
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | Debe primero registrar al menos un impuesto"_s});
    QVERIFY(!ModVentanas::Abierta(Editor));
    f->cmdAgregaImpuesto->click();
    editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    QCOMPARE(ModEstandar::Opcion, 1);
    QCOMPARE(editor->IdControl, 2);
    QCOMPARE(editor->codart, u"A1"_s);
    QCOMPARE(editor->tdbBaseImpuesto->Valor(), Decimal(100));
}

void tst_frmVentaMostradorImpuestos::rejillaVaciaYExento()
{
    frmVentaMostrador *f = Abrir();
    QTableWidget *t = f->MSFlexGridImpuestos;
    f->ChkImpuestos->click();
    f->SSTab1->setCurrentIndex(1);

    // No tax rows: nothing opens, leaving the grid stores and totals nothing.
    DobleClic(1, ColImpuesto::TipoImpuesto);
    QVERIFY(f->txtTipoImpuesto->isHidden());
    f->TdbTotal->setValor(Decimal(7));
    f->txtArticulo->setFocus();
    QCOMPARE(f->TdbTotal->Valor(), Decimal(7));

    f->LlenarTabla(u"A1"_s);
    QCOMPARE(f->TdbTotal->text(), u"$116.00"_s);
    f->SSTab1->setCurrentIndex(1);
    for (int columna : {ColImpuesto::Articulo, ColImpuesto::Base, ColImpuesto::Importe}) {
        DobleClic(1, columna);
        for (QComboBox *caja : {f->txtTipoImpuesto, f->txtImpuesto, f->txtTipoFactor, f->txtTasaOCuota})
            QVERIFY(caja->isHidden());
    }

    // A withholding lists no exemption; a transfer lists every factor.
    DobleClic(1, ColImpuesto::TipoImpuesto);
    QVERIFY(f->txtTipoImpuesto->hasFocus());
    QCOMPARE(f->txtTipoImpuesto->currentText(), u"Traslado"_s);
    f->txtTipoImpuesto->setCurrentText(u"Retencion"_s);
    QCOMPARE(Elementos(f->txtTipoFactor), (QStringList{u"Cuota"_s, u"Tasa"_s}));
    f->txtTipoImpuesto->setCurrentText(u"Traslado"_s);
    QCOMPARE(Elementos(f->txtTipoFactor), (QStringList{u"Cuota"_s, u"Exento"_s, u"Tasa"_s}));
    t->setFocus();
    QVERIFY(f->txtTipoImpuesto->isHidden());

    // "Exento" zeroes the amount, keeps the rate and shuts the rate's box;
    // leaving the grid stores the row, reloads it and totals the sale.
    DobleClic(1, ColImpuesto::TipoFactor);
    QVERIFY(f->txtTipoFactor->hasFocus());
    f->txtTipoFactor->setEditText(u"Exento"_s);
    t->setFocus();
    QCOMPARE(Celda(t, 1, ColImpuesto::TipoFactor), u"Exento"_s);
    QCOMPARE(Celda(t, 1, ColImpuesto::Importe), u"0"_s);
    QCOMPARE(Celda(t, 1, ColImpuesto::TasaOCuota), u"0.160000"_s);
    QVERIFY(!f->txtTasaOCuota->isEnabled());
    DobleClic(1, ColImpuesto::TasaOCuota);
    QVERIFY(f->txtTasaOCuota->isHidden());
    f->txtArticulo->setFocus();
    QCOMPARE(Temporal(u"TIPOFACTOR"_s), u"Exento"_s);
    QCOMPARE(Decimal::Leer(Temporal(u"IMPORTE"_s)), Decimal());
    QCOMPARE(f->TDBTotalImpuestosTraslados->text(), u"$0.00"_s);
    QCOMPARE(f->TdbTotal->text(), u"$100.00"_s);

    // A tax picked by name is written by its key; a box left for a control
    // outside the grid is stored at once.
    DobleClic(1, ColImpuesto::Impuesto);
    QVERIFY(f->txtImpuesto->hasFocus());
    QCOMPARE(f->txtImpuesto->currentText(), u"002"_s);
    f->txtImpuesto->setCurrentIndex(f->txtImpuesto->findText(u"IEPS"_s));
    f->txtArticulo->setFocus();
    QVERIFY(f->txtImpuesto->isHidden());
    QCOMPARE(Celda(t, 1, ColImpuesto::Impuesto), u"003"_s);
    QCOMPARE(Temporal(u"IMPUESTO"_s), u"003"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmVentaMostradorImpuestos::tasa_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<bool>("elegida");
    QTest::addColumn<QString>("tasa");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("recargado");
    QTest::addColumn<QString>("total");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "tecleada"))
            << motor << u"0.08"_s << false << u"0.080000"_s << u"8"_s << u"8.000000"_s << u"$108.00"_s;
        QTest::newRow(NombreFila(motor, "elegida"))
            << motor << u"0.160000"_s << true << u"0.160000"_s << u"16"_s << u"16.000000"_s << u"$116.00"_s;
        QTest::newRow(NombreFila(motor, "no es numero")) << motor << u"abc"_s << false << u"0.160000"_s
                                                         << u"16.000000"_s << u"16.000000"_s << u"$116.00"_s;
    }
}

// The rate is applied when picked or left, exactly: rate × base shown as
// the plain product until the reload shows the stored amount.
void tst_frmVentaMostradorImpuestos::tasa()
{
    QFETCH(QString, tecleado);
    QFETCH(bool, elegida);
    QFETCH(QString, tasa);
    QFETCH(QString, importe);
    QFETCH(QString, recargado);
    QFETCH(QString, total);
    frmVentaMostrador *f = Abrir();
    QTableWidget *t = f->MSFlexGridImpuestos;
    f->LlenarTabla(u"A1"_s);
    f->ChkImpuestos->click();
    f->SSTab1->setCurrentIndex(1);
    t->setFocus();

    // The rate box opens without the focus and applies nothing yet.
    DobleClic(1, ColImpuesto::TasaOCuota);
    QVERIFY(!f->txtTasaOCuota->isHidden());
    QVERIFY(f->txtTasaOCuota->isEnabled());
    QCOMPARE(f->txtTasaOCuota->currentText(), u"0.160000"_s);
    QCOMPARE(Celda(t, 1, ColImpuesto::Importe), u"16.000000"_s);
    if (elegida) {
        f->txtTasaOCuota->setCurrentIndex(f->txtTasaOCuota->findText(u"0.080000"_s));
        QCOMPARE(Celda(t, 1, ColImpuesto::Importe), u"8"_s);
        DobleClic(1, ColImpuesto::TasaOCuota);
        f->txtTasaOCuota->setCurrentIndex(f->txtTasaOCuota->findText(tecleado));
    } else {
        f->txtTasaOCuota->setFocus();
        f->txtTasaOCuota->lineEdit()->clear();
        QTest::keyClicks(f->txtTasaOCuota->lineEdit(), tecleado);
        QVERIFY(!f->txtTasaOCuota->isHidden());
        t->setFocus();
    }
    QVERIFY(f->txtTasaOCuota->isHidden());
    QCOMPARE(Celda(t, 1, ColImpuesto::TasaOCuota), tasa);
    QCOMPARE(Celda(t, 1, ColImpuesto::Importe), importe);

    f->txtArticulo->setFocus();
    QCOMPARE(Decimal::Leer(Temporal(u"IMPORTE"_s)), Decimal::Leer(importe));
    QCOMPARE(Decimal::Leer(Temporal(u"TASAOCUOTA"_s)), Decimal::Leer(tasa));
    QCOMPARE(Celda(t, 1, ColImpuesto::Importe), recargado);
    QCOMPARE(f->TdbTotal->text(), total);
}

// The write-back names the sale's folio and login: another login's rows of
// the same folio and control are not touched.
void tst_frmVentaMostradorImpuestos::otroUsuario()
{
    frmVentaMostrador *f = Abrir();
    QTableWidget *t = f->MSFlexGridImpuestos;
    f->LlenarTabla(u"A1"_s);
    ImpuestoPrueba ajeno;
    ajeno.articulo = u"A1"_s;
    QVERIFY(crearImpuestoTemporal(ModEstandar::FolioTempMostrador, OtroLogin, ajeno));
    f->ChkImpuestos->click();
    f->SSTab1->setCurrentIndex(1);
    t->setFocus();
    DobleClic(1, ColImpuesto::TasaOCuota);
    f->txtTasaOCuota->setCurrentIndex(f->txtTasaOCuota->findText(u"0.080000"_s));
    f->txtArticulo->setFocus();
    QCOMPARE(Decimal::Leer(Temporal(u"IMPORTE"_s)), Decimal(8));
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempMostrador, OtroLogin), QStringList{Fila(ajeno)});
    QCOMPARE(t->rowCount(), 1);
}

// The rate typed over the sale's VAT, the clerk clicks into a brand editor
// beside the sale and files a brand there: the rate box stays open as
// typed, and the tax and the total keep the 16 % while he is away. Back in
// the sale, whose activation puts him in the article box, the box is left:
// the rate is applied, stored and totalled.
void tst_frmVentaMostradorImpuestos::otraSubventana()
{
    m_ventana = std::make_unique<frmVentaMostrador>();
    frmVentaMostrador *f = m_ventana.get();
    QTableWidget *t = f->MSFlexGridImpuestos;
    f->LlenarTabla(u"A1"_s);
    MarcaAlLado marca;
    marca.Meter(f);
    QVERIFY(marca.Abrir(f));
    QTRY_COMPARE(QApplication::focusWidget(), f->txtArticulo);
    ClicPorLaVentana(f->ChkImpuestos);
    ClicPorLaVentana(f->SSTab1->tabBar(), Qt::LeftButton, f->SSTab1->tabBar()->tabRect(1).center());
    QCOMPARE(f->SSTab1->currentIndex(), 1);
    // Going to the cell stores and reloads the grid: the cell made current
    // by a click first, then the double click as the platform delivers it.
    const QPoint celda = t->visualItemRect(t->item(0, ColImpuesto::TasaOCuota)).center();
    ClicPorLaVentana(t->viewport(), Qt::LeftButton, celda);
    QTest::mouseDClick(f->window()->windowHandle(), Qt::LeftButton, {},
                       t->viewport()->mapTo(f->window(), celda));
    QVERIFY(!f->txtTasaOCuota->isHidden());
    ClicPorLaVentana(f->txtTasaOCuota);
    QTest::keyClick(f->txtTasaOCuota->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    TeclearEnFoco(u"0.08"_s);
    QCOMPARE(f->txtTasaOCuota->currentText(), u"0.08"_s);

    marca.Capturar(u"MARCA T48"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{MarcaAlLado::Guardada});
    QCOMPARE(MarcaAlLado::Guardadas(u"MARCA T48"_s), 1);
    QVERIFY(!f->txtTasaOCuota->isHidden());
    QCOMPARE(f->txtTasaOCuota->currentText(), u"0.08"_s);
    QCOMPARE(Celda(t, 1, ColImpuesto::Importe), u"16.000000"_s);
    QCOMPARE(Decimal::Leer(Temporal(u"IMPORTE"_s)), Decimal(16));
    QCOMPARE(f->TdbTotal->text(), u"$116.00"_s);

    QVERIFY(marca.Cerrado());
    QTRY_COMPARE(QApplication::focusWidget(), f->txtArticulo);
    QVERIFY(f->txtTasaOCuota->isHidden());
    QCOMPARE(Celda(t, 1, ColImpuesto::TasaOCuota), u"0.080000"_s);
    QCOMPARE(Decimal::Leer(Temporal(u"IMPORTE"_s)), Decimal(8));
    QCOMPARE(f->TdbTotal->text(), u"$108.00"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{MarcaAlLado::Guardada});
}

#include "tst_frmVentaMostradorImpuestos.moc"
