/*
 * Drives the credit-note window with QTest through its named controls, against a database prepared
 * per engine by DatosNotas::Preparar. Abrir creates, shows and activates the window held in
 * m_ventana. Factura names the credited invoice, and Linea adds an article directly. Teclear and
 * Escribir type into a grid cell, so that the in-place editor opens and Return commits it. Message
 * boxes go to the MensajesGrabadora, so cases compare their texts. Shared globals such as
 * PartidasNotaCredito, FolioTempNotaCredito, Opcion and DocumentoDeTickets persist between cases,
 * which is why init and cleanup reset them.
 */
#include "BaseDePrueba.h"
#include "DatosNotas.h"
#include "Pruebas.h"
#include "SalidasEncabezado.h"
#include "VentanasPrueba.h"

#include "sales/creditnotes/RegistroNotasCredito.h"
#include "sales/creditnotes/frmNotasDeCredito.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "doclines/RegistroLineas.h"
#include "doclines/frmImpuestos.h"
#include "satcatalogs/Mod_Tablas_Catalogos_40Combos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// The texts of a combo's items, in list order, for comparing a whole list at once.
QStringList Elementos(const QComboBox *combo)
{
    QStringList elementos;
    for (int i = 0; i < combo->count(); ++i)
        elementos << combo->itemText(i);
    return elementos;
}

// The header texts of every column, in order; it reads the header item that each column carries.
QStringList Encabezados(const QTableWidget *grid)
{
    QStringList textos;
    for (int c = 0; c < grid->columnCount(); ++c)
        textos << grid->horizontalHeaderItem(c)->text();
    return textos;
}

// Counts the temporary tax rows of the window's current folio that belong to one login; a new note
// must remove only the current login's rows.
qint64 FilasTemporales(const QString &quien)
{
    return ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?"_s,
                       {ModEstandar::FolioTempNotaCredito, quien});
}

} // namespace

// The credit-note window driven by its named controls: its start, a new
// note and closing; its lines edited in place against the credited
// invoice; the article search and pick; the customer boxes, the related
// CFDI and the hidden payment grid.
class tst_frmNotasDeCredito : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void carga_data() { AgregarMotores(); }
    void carga();
    void avisosDeAsignacion_data();
    void avisosDeAsignacion();
    void teclaF5_data() { AgregarMotores(); }
    void teclaF5();
    void cerrarYNuevaNota_data() { AgregarMotores(); }
    void cerrarYNuevaNota();
    void folioTemporalPorCaptura_data() { AgregarMotores(); }
    void folioTemporalPorCaptura();
    void editarCantidad_data() { AgregarMotores(); }
    void editarCantidad();
    void cantidadFacturada_data() { AgregarMotores(); }
    void cantidadFacturada();
    void cantidadDeServicio_data();
    void cantidadDeServicio();
    void eliminarLineas_data() { AgregarMotores(); }
    void eliminarLineas();
    void articuloDesaparecido_data() { AgregarMotores(); }
    void articuloDesaparecido();
    void busqueda_data() { AgregarMotores(); }
    void busqueda();
    void elegirDeLaFactura_data() { AgregarMotores(); }
    void elegirDeLaFactura();
    void enterEnResultados_data() { AgregarMotores(); }
    void enterEnResultados();
    void clientes_data() { AgregarMotores(); }
    void clientes();
    void homonimosTecleados_data() { AgregarMotores(); }
    void homonimosTecleados();
    void editorDeImpuestos_data() { AgregarMotores(); }
    void editorDeImpuestos();
    void tasaEnLaRejilla_data();
    void tasaEnLaRejilla();
    void configuraRFC_data();
    void configuraRFC();
    void entradasDelEncabezado_data() { AgregarMotores(); }
    void entradasDelEncabezado();
    // Its rows come from SalidasEncabezado::AgregarCasos, which must also supply the "motor"
    // column that init fetches.
    void salidasDelEncabezado_data() { SalidasEncabezado::AgregarCasos(); }
    void salidasDelEncabezado();
    void longitudDeCuenta_data();
    void longitudDeCuenta();
    void relacionados_data() { AgregarMotores(); }
    void relacionados();
    void capturado_data() { AgregarMotores(); }
    void capturado();

private:
    // Replaces m_ventana with a new window; any window it held before is destroyed first.
    frmNotasDeCredito *Abrir();
    void Factura(const QString &serie, qint64 folio);
    void Linea(const QString &articulo);
    void Teclear(int renglon, int columna, const QString &texto);
    void Escribir(int renglon, int columna, const QString &texto);
    void Buscar(const QString &texto);

    BaseDePrueba m_base;
    // Recreated on each init; a case may replace it mid-test to start a fresh record.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // Owns the window under test, so cleanup and a second Abrir destroy it.
    std::unique_ptr<frmNotasDeCredito> m_ventana;
};
KANTELO_PRUEBA(tst_frmNotasDeCredito)

void tst_frmNotasDeCredito::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // The prepared data holds the customers, invoices A-15 and B-15, and the articles that the
    // cases use by key.
    QVERIFY(DatosNotas::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    // Registers the line windows by name, so the tax and stock windows can be opened and found
    // through ModVentanas.
    RegistroLineas::RegistrarVentanas();
    // A shared flag; capturado expects it false in the captured document.
    DocumentoDeTickets = false;
}

void tst_frmNotasDeCredito::cleanup()
{
    // Closes the editor and stock windows that some cases leave open, before the window they came
    // from is destroyed.
    CerrarYQuitar({u"frmImpuestos"_s, u"FrmExistenciasArticulos"_s});
    if (m_ventana) {
        // The line count is a shared global; it is zeroed here so the next case starts with none.
        ModEstandar::PartidasNotaCredito = 0;
        m_ventana.reset();
    }
    DocumentoDeTickets = false;
    m_mensajes.reset();
    m_base.Limpiar();
}

frmNotasDeCredito *tst_frmNotasDeCredito::Abrir()
{
    m_ventana = std::make_unique<frmNotasDeCredito>();
    m_ventana->show();
    m_ventana->activateWindow();
    // Only warns; cases that need keyboard focus check activity again, as Teclear and
    // longitudDeCuenta do.
    if (!QTest::qWaitForWindowActive(m_ventana.get()))
        qWarning("the credit-note window did not become active");
    return m_ventana.get();
}

void tst_frmNotasDeCredito::Factura(const QString &serie, qint64 folio)
{
    m_ventana->cmbSerie->setCurrentText(serie);
    // The folio box takes a Decimal, so the integer folio is wrapped.
    m_ventana->TDBNFolioFac->setValor(Decimal(folio));
}

void tst_frmNotasDeCredito::Linea(const QString &articulo)
{
    ErrorBD error;
    // Adds one line for the prepared customer without going through the search grid. Both a false
    // result and a recorded database error fail the case.
    QVERIFY(AgregarArticuloNotaDeCredito(*m_ventana, articulo, DatosNotas::Cliente, 1, Decimal(1), &error));
    QVERIFY(!error.hay());
}

void tst_frmNotasDeCredito::Teclear(int renglon, int columna, const QString &texto)
{
    // Key clicks reach the grid's editor only while the window is active, so activation is
    // restored if another window took it.
    if (!m_ventana->isActiveWindow()) {
        m_ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
    }
    QTableWidget *grid = m_ventana->MSFGNotaDeCredito;
    grid->setFocus();
    // The grid is 0-based while renglon is 1-based, like Celda and PonerCelda.
    grid->setCurrentCell(renglon - 1, columna);
    // The first character goes to the grid and can open the cell's editor; the rest goes to
    // whatever now has focus, which is that editor when one opened.
    QTest::keyClicks(grid, texto.left(1));
    if (texto.size() > 1) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
    }
}

void tst_frmNotasDeCredito::Escribir(int renglon, int columna, const QString &texto)
{
    Teclear(renglon, columna, texto);
    QVERIFY(QApplication::focusWidget());
    // Return on the focused widget commits the typed value.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void tst_frmNotasDeCredito::Buscar(const QString &texto)
{
    // Focus is set first, so the typed keys go through the search box's own handling, including
    // the upper-casing seen in busqueda.
    m_ventana->TxtBusqueda->setFocus();
    QTest::keyClicks(m_ventana->TxtBusqueda, texto);
}

void tst_frmNotasDeCredito::carga()
{
    frmNotasDeCredito *f = Abrir();
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(f->windowTitle(), u"Generar Notas de Crédito"_s);
    QCOMPARE(f->lbltitulos->text(), u"Módulo de Notas de Crédito"_s);
    QCOMPARE(f->CmdNuevaFacturacion->text(), u"Nueva Nota de Crédito"_s);
    QCOMPARE(f->TipoDocumento, u"Nota de Crédito"_s);
    QCOMPARE(Elementos(f->cmbDocumento), QStringList{u"Nota de Crédito"_s});
    QCOMPARE(f->cmbDocumento->currentIndex(), 0);
    QCOMPARE(f->txtIngresoPor->text(), u"DEVOLUCION"_s);
    // The user's warehouse, branch and name, locked; the branch's regime and
    // the company's postal code.
    QCOMPARE(f->CmbAlmacen->currentText(), u"1"_s);
    QCOMPARE(f->cmbSucursal->currentText(), u"S1"_s);
    QCOMPARE(f->TxtVendedor->text(), u"Juan Pérez"_s);
    for (QWidget *bloqueado :
         {static_cast<QWidget *>(f->cmbDocumento), static_cast<QWidget *>(f->cmbSucursal),
          static_cast<QWidget *>(f->CmbAlmacen), static_cast<QWidget *>(f->TxtVendedor)})
        QVERIFY2(!bloqueado->isEnabled(), qPrintable(bloqueado->objectName()));
    QCOMPARE(f->txtRegimen->text(), u"601"_s);
    QCOMPARE(f->txtLugarExpedicion->text(), u"64000"_s);
    // The kind's Click: an Egreso voucher, the PUE method only, no complement.
    QCOMPARE(Elementos(f->txtTipoDeComprobante), QStringList{u"E - Egreso"_s});
    QCOMPARE(Elementos(f->txtMetodoPago), QStringList{u"PUE - Pago en una sola exhibición"_s});
    QVERIFY(!f->chckComplementoPago->isEnabled());
    QCOMPARE(f->txtExportacion->currentText(), u"01 - No aplica"_s);
    // Three receiver regimes are listed, and none is chosen until a customer is read.
    QCOMPARE(f->txtRegimenFiscalReceptor->count(), 3);
    QCOMPARE(f->txtRegimenFiscalReceptor->currentIndex(), -1);
    // Series B is listed, and chosen, before A.
    QCOMPARE(Elementos(f->cmbSerie), (QStringList{u"B"_s, u"A"_s}));
    QCOMPARE(f->cmbSerie->currentText(), u"B"_s);
    // Four customers are listed, and none is chosen on opening.
    QCOMPARE(f->txtNombreCliente->count(), 4);
    QCOMPARE(f->txtNombreCliente->currentText(), QString());
    // Tab 2 stays hidden until the related-CFDI box is checked, as relacionados shows.
    QVERIFY(!f->SSTab1->isTabVisible(2));
    QVERIFY(!f->SSTab2->isTabVisible(2));
    QVERIFY(f->cmdCargarTicket_->isHidden());
    QVERIFY(f->chkPagare->isChecked());
    QVERIFY(!f->chkGarantia->isEnabled());
    QCOMPARE(f->TextoPagare, u"3/30"_s);
    QCOMPARE(f->TextoServicio, u"Servicio a domicilio"_s);
    // Twenty columns, the same width that capturado finds in each captured line.
    QCOMPARE(Encabezados(f->MSFGNotaDeCredito).size(), 20);
    QCOMPARE(Encabezados(f->MSFlexGridRecepcion),
             (QStringList{u"IdDocumento"_s, u"Serie"_s, u"Folio"_s, u"MonedaDR"_s, u"TCambioDR"_s,
                          u"MetodoPagoDR"_s, u"Parcialidad"_s, u"ImpSaldoAnt"_s, u"ImpPagado"_s,
                          u"ImpSaldoInsoluto"_s}));
    // The payment grid starts with one empty row.
    QCOMPARE(f->MSFlexGridRecepcion->rowCount(), 1);
    QCOMPARE(f->cmbTipoMoneda->currentText(), u"PESOS"_s);
    // The program puts the note's issuing and preview behind both commands.
    QVERIFY(f->cmdGenerar->isEnabled());
    QVERIFY(f->cmdPreview->isEnabled());
}

void tst_frmNotasDeCredito::avisosDeAsignacion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("avisos");
    QTest::addColumn<QString>("almacen");
    // Only these two engines are listed; init skips the pg rows when no server is available.
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        QTest::newRow(NombreFila(motor, "sin almacén"))
            << motor << u"SINALMACEN"_s << QStringList{u"No tiene asignado una Sucursal ni almacen"_s}
            << QString();
        QTest::newRow(NombreFila(motor, "almacén sin sucursal"))
            << motor << u"SINSUCURSAL"_s << QStringList{u"No tiene asignado una Sucursal"_s} << u"3"_s;
        QTest::newRow(NombreFila(motor, "sucursal sin régimen"))
            << motor << u"SINREGIMEN"_s << QStringList{u"Debe capturar el regimen Fiscal de la Empresa..."_s}
            << u"4"_s;
    }
}

void tst_frmNotasDeCredito::avisosDeAsignacion()
{
    QFETCH(QString, login);
    QFETCH(QStringList, avisos);
    QFETCH(QString, almacen);
    // The login is set before Abrir because the window reads the user's branch and warehouse while
    // it opens.
    ModEstandar::UsuarioSesion = login;
    frmNotasDeCredito *f = Abrir();
    // Warnings only: the window loads on.
    QCOMPARE(m_mensajes->textos(), avisos);
    QCOMPARE(f->CmbAlmacen->currentText(), almacen);
    // The regime stays empty in all three cases, including the two that have a warehouse.
    QCOMPARE(f->txtRegimen->text(), QString());
    // The customer list loads even after a warning.
    QCOMPARE(f->txtNombreCliente->count(), 4);
}

void tst_frmNotasDeCredito::teclaF5()
{
    frmNotasDeCredito *f = Abrir();
    f->TxtBusqueda->setFocus();
    // Each F5 switches the search field between ARTICULO and DESCRIPCION, whichever box it is
    // pressed in.
    QTest::keyClick(f->TxtBusqueda, Qt::Key_F5);
    QCOMPARE(f->cmbBuscar->currentText(), u"DESCRIPCION"_s);
    QTest::keyClick(f->txtNombreCliente, Qt::Key_F5);
    QCOMPARE(f->cmbBuscar->currentText(), u"ARTICULO"_s);
    // F5 pressed in the customer box also sends focus to the search box.
    QCOMPARE(QApplication::focusWidget(), f->TxtBusqueda);
}

void tst_frmNotasDeCredito::cerrarYNuevaNota()
{
    frmNotasDeCredito *f = Abrir();
    Factura(u"A"_s, 15);
    Linea(u"X"_s);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 1);
    // The first line gives the window a non-zero temporary folio.
    const qint32 folio = ModEstandar::FolioTempNotaCredito;
    QVERIFY(folio > 0);
    // Another login's row in the same folio must survive a new note.
    QVERIFY(Ejecutar(u"INSERT INTO TEMP_IMPUESTOS (FOLIO_TEMP, QUIEN, CONTROL) VALUES (?, 'OTRO', 1)"_s,
                     {folio}));

    // Closing with lines asks; No keeps the window and its lines.
    m_mensajes->Responder(Mensajes::Respuesta::No);
    // close() returns false when the answer No keeps the window.
    QVERIFY(!f->close());
    QCOMPARE(m_mensajes->textos(),
             QStringList{u"Hay partidas agregadas, ¿Esta seguro que desea salir?..."_s});
    QVERIFY(f->isVisible());
    QCOMPARE(Celda(f->MSFGNotaDeCredito, 1, ColLinea::Articulo), u"X"_s);

    // A new note: this login's rows of the folio go, the lines and counters
    // too; the series list and its choice stay.
    f->cmbSerie->setCurrentText(u"A"_s);
    // The series is changed first, so the check below shows that a new note keeps the current
    // choice.
    QTest::mouseClick(f->CmdNuevaFacturacion, Qt::LeftButton);
    QCOMPARE(FilasTemporales(DatosNotas::Login), 0);
    QCOMPARE(FilasTemporales(u"OTRO"_s), 1);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 0);
    QCOMPARE(Celda(f->MSFGNotaDeCredito, 1, ColLinea::Articulo), QString());
    QCOMPARE(Elementos(f->cmbSerie), (QStringList{u"B"_s, u"A"_s}));
    QCOMPARE(f->cmbSerie->currentText(), u"A"_s);
    QCOMPARE(f->txtIngresoPor->text(), u"DEVOLUCION"_s);
    // No lines: closing asks nothing.
    m_mensajes = std::make_unique<MensajesGrabadora>();
    QVERIFY(f->close());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmNotasDeCredito::folioTemporalPorCaptura()
{
    frmNotasDeCredito *f = Abrir();
    Factura(u"A"_s, 15);
    Linea(u"X"_s);
    const qint32 primero = ModEstandar::FolioTempNotaCredito;
    QVERIFY(FilasTemporales(DatosNotas::Login) > 0);
    // Answers Yes, so closing with a line goes ahead.
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QVERIFY(f->close());
    m_ventana.reset();
    // Closing keeps the rows; a reopened window shows none of them and its
    // first tax row takes a folio of its own.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ?"_s, {primero}) > 0, true);
    f = Abrir();
    // A new window starts with no folio until its first line needs one.
    QCOMPARE(ModEstandar::FolioTempNotaCredito, 0);
    QCOMPARE(Celda(f->MSFlexGridImpuestos, 1, ColImpuesto::Articulo), QString());
    Factura(u"A"_s, 15);
    Linea(u"D"_s);
    // The second capture's line gets a folio different from the first's, and the old rows are not
    // shown.
    QVERIFY(ModEstandar::FolioTempNotaCredito != primero);
    QCOMPARE(Celda(f->MSFlexGridImpuestos, 1, ColImpuesto::Articulo), u"D"_s);
    QCOMPARE(Celda(f->MSFlexGridImpuestos, 2, ColImpuesto::Articulo), QString());
}

void tst_frmNotasDeCredito::editarCantidad()
{
    frmNotasDeCredito *f = Abrir();
    QTableWidget *g = f->MSFGNotaDeCredito;
    Factura(u"A"_s, 15);
    Linea(u"D"_s);
    // Only the quantity opens a box.
    Teclear(1, ColLinea::Precio, u"7"_s);
    QVERIFY(f->TDBNumber1->isHidden());
    QVERIFY(f->TDBNumber2->isHidden());
    Teclear(1, ColLinea::Descripcion, u"Z"_s);
    QVERIFY(f->TxtDesart->isHidden());
    // "5" opens the box with 5; Esc keeps the old quantity.
    Teclear(1, ColLinea::Cantidad, u"5"_s);
    QVERIFY(!f->TDBNumber1->isHidden());
    QCOMPARE(f->TDBNumber1->text(), u"5"_s);
    // Escape closes the editor and keeps the cell's old value.
    QTest::keyClick(f->TDBNumber1, Qt::Key_Escape);
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad).toDouble(), 1.0);
    // Within the 5 sold: 2 is stored and the line recomputed with the
    // article's discount on the line's price.
    Escribir(1, ColLinea::Cantidad, u"2"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    // Worked: D costs 100, so 2 × 100 = 200 with a 10 % discount of 20. The grid stores six
    // decimals.
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"2.000000"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Descuento), u"20.000000"_s);
    QCOMPARE(Celda(g, 1, ColLinea::Importe), u"200.000000"_s);
    // The description gains the discount note after a carriage return.
    QCOMPARE(Celda(g, 1, ColLinea::Descripcion), u"DISCO\r - 10 % Desc $20.00"_s);
    // The line's Partida number is the CONTROL of its temporary tax rows.
    const qint32 control = NumeroCelda(g, 1, ColLinea::Partida).Entero().value_or(0);
    QCOMPARE(Decimal::Leer(Valor(u"SELECT BASE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND CONTROL = ?"_s,
                                 {ModEstandar::FolioTempNotaCredito, control})
                               .toString()),
             Decimal(180));
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal(200));
    QCOMPARE(f->tdbDescuento->Valor(), Decimal(20));
}

void tst_frmNotasDeCredito::cantidadFacturada()
{
    frmNotasDeCredito *f = Abrir();
    QTableWidget *g = f->MSFGNotaDeCredito;
    Factura(u"A"_s, 15);
    Linea(u"X"_s);
    // A-15 sold 2 of X over two lines: 3 and 2.4 are refused, 2 passes.
    Escribir(1, ColLinea::Cantidad, u"3"_s);
    QCOMPARE(m_mensajes->textos(),
             QStringList{u"La cantidad 3 del Articulo X es mayor a la cantidad Facturada "_s});
    // A refused quantity leaves the cell at its old 1.
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad).toDouble(), 1.0);
    // The editor is closed even when the quantity is refused.
    QVERIFY(f->TDBNumber1->isHidden());
    // 2.4 is also above the 2 sold, so it adds a second message and leaves the cell unchanged.
    Escribir(1, ColLinea::Cantidad, u"2.4"_s);
    QCOMPARE(m_mensajes->textos().size(), 2);
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad).toDouble(), 1.0);
    // Exactly the quantity sold passes, adds no message and is stored as 2.000000.
    Escribir(1, ColLinea::Cantidad, u"2"_s);
    QCOMPARE(m_mensajes->textos().size(), 2);
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), u"2.000000"_s);
}

void tst_frmNotasDeCredito::cantidadDeServicio_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QStringList>("avisos");
    QTest::addColumn<QString>("queda");
    const QStringList ninguno;
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        // A-15 sold the service once.
        QTest::newRow(NombreFila(motor, "sobre lo facturado"))
            << motor << u"A"_s << u"5"_s
            << QStringList{u"La cantidad 5 del Articulo SV es mayor a la cantidad Facturada "_s}
            << u"1.000000"_s;
        // Exactly the quantity sold passes.
        QTest::newRow(NombreFila(motor, "lo facturado"))
            << motor << u"A"_s << u"1"_s << ninguno << u"1.000000"_s;
        // Fractional quantities are accepted and stored to six decimals.
        QTest::newRow(NombreFila(motor, "menos")) << motor << u"A"_s << u"0.5"_s << ninguno << u"0.500000"_s;
        // B-15 does not carry it: nothing to compare with.
        QTest::newRow(NombreFila(motor, "fuera de la factura"))
            << motor << u"B"_s << u"9"_s << ninguno << u"9.000000"_s;
    }
}

// A service's quantity is held to what the invoice sold of it, as
// merchandise's is; refused, the line keeps its quantity and amount.
void tst_frmNotasDeCredito::cantidadDeServicio()
{
    QFETCH(QString, serie);
    QFETCH(QString, cantidad);
    QFETCH(QStringList, avisos);
    QFETCH(QString, queda);
    frmNotasDeCredito *f = Abrir();
    QTableWidget *g = f->MSFGNotaDeCredito;
    Factura(serie, 15);
    Linea(u"SV"_s);
    Escribir(1, ColLinea::Cantidad, cantidad);
    QCOMPARE(m_mensajes->textos(), avisos);
    QVERIFY(f->TDBNumber1->isHidden());
    QCOMPARE(Celda(g, 1, ColLinea::Cantidad), queda);
    // The customer's level 2 priced the service at 60.
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal(60) * Decimal::Leer(queda));
}

void tst_frmNotasDeCredito::eliminarLineas()
{
    frmNotasDeCredito *f = Abrir();
    QTableWidget *g = f->MSFGNotaDeCredito;
    Factura(u"A"_s, 15);
    // The four lines get controls 1 to 4 in this order: X, D, SV, Y.
    for (const QString &a : {u"X"_s, u"D"_s, u"SV"_s, u"Y"_s})
        Linea(a);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 4);
    // D and Y are marked, on rows 2 and 4.
    PonerCelda(g, 2, ColLinea::Marca, MarcaPuesta);
    PonerCelda(g, 4, ColLinea::Marca, MarcaPuesta);
    // PicBorrar removes every marked line, along with its temporary tax rows.
    QTest::mouseClick(f->PicBorrar, Qt::LeftButton);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 2);
    QCOMPARE(Celda(g, 1, ColLinea::Articulo), u"X"_s);
    QCOMPARE(Celda(g, 2, ColLinea::Articulo), u"SV"_s);
    // The removed lines' controls, 2 and 4, have no tax rows left.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND CONTROL IN (2, 4)"_s,
                         {ModEstandar::FolioTempNotaCredito}),
             0);
    // The control numbers never step back: a new line takes one above all.
    Linea(u"D"_s);
    // Worked: the highest control was 4, so the new line takes 5 even though 2 and 4 are free.
    QCOMPARE(Celda(g, 3, ColLinea::Partida).toInt(), 5);
    // Every line removed leaves one blank row and no count.
    for (int r = 1; r <= 3; ++r)
        PonerCelda(g, r, ColLinea::Marca, MarcaPuesta);
    QTest::mouseClick(f->PicBorrar, Qt::LeftButton);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 0);
    // The grid keeps one blank row and never drops to zero rows.
    QCOMPARE(g->rowCount(), 1);
    QCOMPARE(Celda(g, 1, ColLinea::Articulo), QString());
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal());
}

void tst_frmNotasDeCredito::articuloDesaparecido()
{
    frmNotasDeCredito *f = Abrir();
    Factura(u"A"_s, 15);
    Linea(u"SV"_s);
    // The article is deleted after its line exists, so the quantity edit can no longer read it.
    QVERIFY(Ejecutar(u"DELETE FROM ARTICULOS WHERE ARTICULO = 'SV'"_s));
    Escribir(1, ColLinea::Cantidad, u"4"_s);
    // Refused: quantity, amount and taxes stay together.
    QCOMPARE(m_mensajes->textos().size(), 1);
    QCOMPARE(Celda(f->MSFGNotaDeCredito, 1, ColLinea::Cantidad).toDouble(), 1.0);
    // The customer's level 2 priced the service at 60.
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal(60));
}

void tst_frmNotasDeCredito::busqueda()
{
    frmNotasDeCredito *f = Abrir();
    // No customer name: every change says so.
    Buscar(u"t"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Primero seleccione un Cliente..."_s});
    QVERIFY(f->MSFGPartidas->isHidden());
    f->TxtBusqueda->clear();
    // Only the name is typed, with no customer key, and that is enough for the search to run.
    f->txtNombreCliente->setEditText(u"CLIENTE CUARENTA MIL"_s);
    Buscar(u"tor"_s);
    // The search box upper-cases what is typed.
    QCOMPARE(f->TxtBusqueda->text(), u"TOR"_s);
    QVERIFY(f->MSFGPartidas->isVisible());
    // Every article containing TOR is listed, and only MOTOR and TORNO match.
    QCOMPARE(Celda(f->MSFGPartidas, 1, ColBusqueda::Articulo), u"MOTOR"_s);
    QCOMPARE(Celda(f->MSFGPartidas, 2, ColBusqueda::Articulo), u"TORNO"_s);
    QCOMPARE(Celda(f->MSFGPartidas, 3, ColBusqueda::Articulo), QString());
    // The window's warehouse's stock.
    QCOMPARE(Decimal::Leer(Celda(f->MSFGPartidas, 2, 4)), Decimal(3));
    // An apostrophe searches as typed.
    QTest::keyClick(f->TxtBusqueda, Qt::Key_Escape);
    QVERIFY(f->MSFGPartidas->isHidden());
    Buscar(u"T'O"_s);
    QCOMPARE(Celda(f->MSFGPartidas, 1, ColBusqueda::Articulo), u"T'OR"_s);
    // The apostrophe search shows no new message, so the count stays at the first search's one.
    QCOMPARE(m_mensajes->textos().size(), 1);
    // The "?" cell opens the stock window for the article.
    RegistrarSuplente(u"FrmExistenciasArticulos"_s, [] {});
    // Clicks the centre of the Imagen cell in the first result row.
    QTest::mouseClick(
        f->MSFGPartidas->viewport(), Qt::LeftButton, {},
        f->MSFGPartidas->visualRect(f->MSFGPartidas->model()->index(0, ColBusqueda::Imagen)).center());
    QWidget *existencias = ModVentanas::Abierta(u"FrmExistenciasArticulos"_s);
    QVERIFY(existencias);
    QCOMPARE(existencias->property("Articulo").toString(), u"T'OR"_s);
}

void tst_frmNotasDeCredito::elegirDeLaFactura()
{
    frmNotasDeCredito *f = Abrir();
    QTableWidget *g = f->MSFGNotaDeCredito;
    f->txtNombreCliente->setEditText(u"CLIENTE CUARENTA MIL"_s);
    f->IdCliente = DatosNotas::Cliente;
    // Folio 0 means that no invoice is named.
    Factura(u"A"_s, 0);
    // Merchandise needs the invoice named.
    Buscar(u"X"_s);
    DatosNotas::DobleClic(f->MSFGPartidas, 1, ColBusqueda::Articulo);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Ingrese Serie y Folio perteneciente a ese Articulo."_s});
    // The window moves SSTab1 to its tab 1 and adds no line.
    QCOMPARE(f->SSTab1->currentIndex(), 1);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 0);
    // An article off A-15 is refused and the search cleared.
    Factura(u"A"_s, 15);
    f->TxtBusqueda->clear();
    Buscar(u"Y"_s);
    DatosNotas::DobleClic(f->MSFGPartidas, 1, ColBusqueda::Articulo);
    // The doubled blank after the article is part of the message.
    QCOMPARE(m_mensajes->textos().last(), u"El Articulo Y  no pertenece al Documento A - 15"_s);
    QCOMPARE(f->TxtBusqueda->text(), QString());
    QVERIFY(f->MSFGPartidas->isHidden());
    // X twice makes 2, a third is more than A-15 sold.
    for (int vez = 0; vez < 3; ++vez) {
        Buscar(u"X"_s);
        DatosNotas::DobleClic(f->MSFGPartidas, 1, ColBusqueda::Articulo);
        f->TxtBusqueda->clear();
    }
    // The repeated picks raise the one X line to 2 instead of adding lines, and the third pick is
    // refused.
    QCOMPARE(ModEstandar::PartidasNotaCredito, 1);
    QCOMPARE(Decimal::Leer(Celda(g, 1, ColLinea::Cantidad)), Decimal(2));
    QCOMPARE(m_mensajes->textos().last(),
             u"La cantidad 3 del Articulo X es mayor a la cantidad Facturada "_s);
    // A service needs no invoice.
    Factura(QString(), 0);
    f->cmbSerie->setCurrentIndex(-1);
    Buscar(u"SV"_s);
    DatosNotas::DobleClic(f->MSFGPartidas, 1, ColBusqueda::Articulo);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 2);
    QCOMPARE(Celda(g, 2, ColLinea::Articulo), u"SV"_s);
}

void tst_frmNotasDeCredito::enterEnResultados()
{
    frmNotasDeCredito *f = Abrir();
    f->txtNombreCliente->setEditText(u"CLIENTE CUARENTA MIL"_s);
    f->IdCliente = DatosNotas::Cliente;
    Factura(u"A"_s, 15);
    // "NO": Enter adds nothing.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'NO'"_s));
    Buscar(u"X"_s);
    f->MSFGPartidas->setFocus();
    f->MSFGPartidas->setCurrentCell(0, ColBusqueda::Articulo);
    QTest::keyClick(f->MSFGPartidas, Qt::Key_Return);
    // With stock set to "NO", Enter in the results adds nothing.
    QCOMPARE(ModEstandar::PartidasNotaCredito, 0);
    // "SI": the invoice's checks as on a double-click; the results stay open.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'SI'"_s));
    QTest::keyClick(f->MSFGPartidas, Qt::Key_Return);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 1);
    // The results grid stays open after Enter adds a line.
    QVERIFY(f->MSFGPartidas->isVisible());
    // The second Return raises X to 2; the third is refused with the "more than invoiced" message.
    QTest::keyClick(f->MSFGPartidas, Qt::Key_Return);
    QTest::keyClick(f->MSFGPartidas, Qt::Key_Return);
    QCOMPARE(Decimal::Leer(Celda(f->MSFGNotaDeCredito, 1, ColLinea::Cantidad)), Decimal(2));
    QCOMPARE(m_mensajes->textos(),
             QStringList{u"La cantidad 3 del Articulo X es mayor a la cantidad Facturada "_s});
    // Enter checks the membership too.
    f->TxtBusqueda->clear();
    Buscar(u"Y"_s);
    f->MSFGPartidas->setFocus();
    f->MSFGPartidas->setCurrentCell(0, ColBusqueda::Articulo);
    // Y does not belong to A-15, so Enter refuses it just as a double-click does, and the line
    // count stays 1.
    QTest::keyClick(f->MSFGPartidas, Qt::Key_Return);
    QCOMPARE(m_mensajes->textos().last(), u"El Articulo Y  no pertenece al Documento A - 15"_s);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 1);
}

void tst_frmNotasDeCredito::clientes()
{
    frmNotasDeCredito *f = Abrir();
    // Counted before any lookup, to prove at the end that reading customers writes nothing.
    const qint64 antes = ValorEntero(u"SELECT COUNT(*) FROM CLIENTES WHERE RegimenFiscalReceptor = '612'"_s);
    // By RFC: key, boxes, account, regime by key, uses of that regime.
    f->txtRFC->setFocus();
    // Return after the RFC looks the customer up by key.
    QTest::keyClicks(f->txtRFC, u"CCM400101AB1"_s);
    QTest::keyClick(f->txtRFC, Qt::Key_Return);
    QCOMPARE(f->IdCliente, 40000);
    QCOMPARE(f->txtNombreCliente->currentText(), u"CLIENTE CUARENTA MIL"_s);
    QCOMPARE(f->txtNumCtaPag->text(), u"0123"_s);
    QCOMPARE(f->tdbPlazo->Valor(), Decimal(15));
    QCOMPARE(f->txtRegimenFiscalReceptor->currentText().left(3), u"612"_s);
    // The receiver regime is also stored in a shared variable of the catalogs module.
    QCOMPARE(Mod_Tablas_Catalogos_40::RegimenReceptorActual, u"612"_s);
    // Regime 612 allows three CFDI uses.
    QCOMPARE(Elementos(f->txtUsoCFDI).size(), 3);
    // Leaving the box reads the customer again; the use chosen stays.
    f->txtUsoCFDI->setCurrentIndex(f->txtUsoCFDI->findText(u"S01"_s, Qt::MatchStartsWith));
    // Moving focus away reads the customer again; the chosen use S01 must survive that.
    f->txtObservaciones->setFocus();
    QCOMPARE(f->IdCliente, 40000);
    QCOMPARE(f->txtUsoCFDI->currentText().left(3), u"S01"_s);
    // By name, regime stored by its description.
    f->txtNombreCliente->setFocus();
    f->txtNombreCliente->lineEdit()->selectAll();
    // Emptying the name forgets the customer and clears the customer's boxes.
    QTest::keyClick(f->txtNombreCliente, Qt::Key_Backspace);
    QCOMPARE(f->IdCliente, 0);
    QCOMPARE(f->txtNumCtaPag->text(), QString());
    QCOMPARE(f->txtDireccion->text(), QString());
    QTest::keyClicks(f->txtNombreCliente, u"REGIMEN POR NOMBRE"_s);
    QTest::keyClick(f->txtNombreCliente, Qt::Key_Return);
    QCOMPARE(f->IdCliente, 40001);
    // A regime stored by its description is shown as code and description.
    QCOMPARE(f->txtRegimenFiscalReceptor->currentText(), u"616 - Sin obligaciones fiscales"_s);
    // Regime 616 allows only the use S01.
    QCOMPARE(Elementos(f->txtUsoCFDI), QStringList{u"S01 - Sin efectos fiscales"_s});
    // Emptying the RFC box forgets the customer too.
    f->txtRFC->setFocus();
    f->txtRFC->lineEdit()->selectAll();
    QTest::keyClick(f->txtRFC, Qt::Key_Backspace);
    QCOMPARE(f->IdCliente, 0);
    QCOMPARE(f->txtNombreCliente->currentText(), QString());
    // Two customers of one name: the picked one is the key.
    f->txtNombreCliente->setFocus();
    // The item is chosen by its data, the customer key; activated is then emitted as a user's pick
    // would be, and the key decides between the two customers of one name.
    f->txtNombreCliente->setCurrentIndex(f->txtNombreCliente->findData(40003));
    Q_EMIT f->txtNombreCliente->activated(f->txtNombreCliente->currentIndex());
    QCOMPARE(f->IdCliente, 40003);
    QCOMPARE(f->txtDireccion->text(), u"SUR"_s);
    // A look-up writes nothing to CLIENTES.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES WHERE RegimenFiscalReceptor = '612'"_s), antes);
}

// Two customers of one name, typed and not picked: the name alone is read,
// each row written in turn, and the last one stays, replacing the customer
// chosen before; leaving the box keeps it. A typed name of no customer
// changes nothing.
void tst_frmNotasDeCredito::homonimosTecleados()
{
    frmNotasDeCredito *f = Abrir();
    QLineEdit *nombre = f->txtNombreCliente->lineEdit();
    f->txtRFC->setFocus();
    QTest::keyClicks(f->txtRFC->lineEdit(), u"CCM400101AB1"_s);
    QTest::keyClick(f->txtRFC->lineEdit(), Qt::Key_Return);
    QCOMPARE(f->IdCliente, DatosNotas::Cliente);

    f->txtNombreCliente->setFocus();
    nombre->selectAll();
    // The name box upper-cases what is typed.
    QTest::keyClicks(nombre, u"gemelo"_s);
    QCOMPARE(f->txtNombreCliente->currentText(), u"GEMELO"_s);
    QTest::keyClick(nombre, Qt::Key_Return);
    // Of the two GEMELO customers, the last one read is kept: 40003, with its RFC and address.
    QCOMPARE(f->IdCliente, 40003);
    QCOMPARE(f->txtRFC->currentText(), u"GEM020202BB2"_s);
    QCOMPARE(f->txtDireccion->text(), u"SUR"_s);
    // The account left by the previous customer is cleared, not kept.
    QCOMPARE(f->txtNumCtaPag->text(), QString());
    f->txtObservaciones->setFocus();
    QCOMPARE(f->IdCliente, 40003);
    QCOMPARE(f->txtDireccion->text(), u"SUR"_s);

    f->txtNombreCliente->setFocus();
    nombre->selectAll();
    QTest::keyClicks(nombre, u"nadie"_s);
    // A name that matches no customer leaves the last customer in place and shows no message.
    QTest::keyClick(nombre, Qt::Key_Return);
    QCOMPARE(f->txtNombreCliente->currentText(), u"NADIE"_s);
    QCOMPARE(f->IdCliente, 40003);
    QCOMPARE(f->txtRFC->currentText(), u"GEM020202BB2"_s);
    QCOMPARE(f->txtDireccion->text(), u"SUR"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmNotasDeCredito::editorDeImpuestos()
{
    frmNotasDeCredito *f = Abrir();
    QTableWidget *g = f->MSFGNotaDeCredito;
    Factura(u"A"_s, 15);
    Linea(u"D"_s);
    const qint32 control = NumeroCelda(g, 1, ColLinea::Partida).Entero().value_or(0);
    // The line's tax rows are deleted, so the editor's addition is the only row.
    QVERIFY(
        Ejecutar(u"DELETE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ?"_s, {ModEstandar::FolioTempNotaCredito}));
    PonerCelda(g, 1, ColLinea::Marca, MarcaPuesta);
    // The line is marked and made current before the editor opens on it.
    g->setCurrentCell(0, ColLinea::Marca);
    QTest::mouseClick(f->cmdAgregaImpuesto, Qt::LeftButton);
    // The editor is found by name; a QPointer is used because the editor deletes itself after
    // Aceptar.
    QPointer<frmImpuestos> editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(u"frmImpuestos"_s));
    QVERIFY(editor);
    QCOMPARE(editor->IdOrigen, qint16(Origen::NotaCredito));
    // Price 100 less the article's 10 % discount.
    QCOMPARE(editor->tdbBaseImpuesto->Valor(), Decimal(90));
    // Another window's generate sets the shared mode meanwhile: the editor
    // opened to add still adds.
    ModEstandar::Opcion = 2;
    const auto elegir = [](QComboBox *combo, const QString &texto) {
        const int i = combo->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        combo->setCurrentIndex(i);
    };
    elegir(editor->txtTipoImpuesto, u"Traslado"_s);
    elegir(editor->txtImpuesto, u"IVA"_s);
    elegir(editor->txtTipoFactor, u"Tasa"_s);
    // IVA transferred at 0.16 on the base of 90.
    elegir(editor->txtTasaOCuota, u"0.160000"_s);
    QTest::mouseClick(editor->cmdAgregaImpuesto, Qt::LeftButton);
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList());
    // Waits until the editor has closed and been destroyed.
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND CONTROL = ?"_s,
                         {ModEstandar::FolioTempNotaCredito, control}),
             1);
    QCOMPARE(Decimal::Leer(Valor(u"SELECT IMPORTE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND CONTROL = ?"_s,
                                 {ModEstandar::FolioTempNotaCredito, control})
                               .toString()),
             Decimal::Leer(u"14.4"_s));

    // Opened to change the line's tax; another window sets the shared mode
    // to "new" meanwhile: accepting changes the row, it adds no second one.
    QTest::mouseClick(f->cmdModificaImpuesto, Qt::LeftButton);
    editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(u"frmImpuestos"_s));
    QVERIFY(editor);
    // Opening the editor for a change leaves Opcion at 2; the test then sets it to 1 before
    // accepting.
    QCOMPARE(ModEstandar::Opcion, 2);
    ModEstandar::Opcion = 1;
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList());
    QTRY_VERIFY(editor.isNull());
    // Still one row, so accepting changed the existing row instead of adding one.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND CONTROL = ?"_s,
                         {ModEstandar::FolioTempNotaCredito, control}),
             1);
}

void tst_frmNotasDeCredito::tasaEnLaRejilla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<bool>("elegida");
    QTest::addColumn<QString>("tasa");
    QTest::addColumn<QString>("importe");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A typed rate of 0.08 on the base of 90 gives 7.2.
        QTest::newRow(NombreFila(motor, "tecleada"))
            << motor << u"0.08"_s << false << u"0.080000"_s << u"7.2"_s;
        QTest::newRow(NombreFila(motor, "elegida"))
            << motor << u"0.080000"_s << true << u"0.080000"_s << u"7.2"_s;
        // Non-numeric text restores the old 0.16 rate, so the amount stays at 14.4.
        QTest::newRow(NombreFila(motor, "no es numero"))
            << motor << u"abc"_s << false << u"0.160000"_s << u"14.400000"_s;
    }
}

// The note's taxes grid edited in place on origin 2: the discounted line's
// base of 90 takes the rate picked or typed; a text that is no number puts
// the old rate back.
void tst_frmNotasDeCredito::tasaEnLaRejilla()
{
    QFETCH(QString, tecleado);
    QFETCH(bool, elegida);
    QFETCH(QString, tasa);
    QFETCH(QString, importe);
    frmNotasDeCredito *f = Abrir();
    QTableWidget *t = f->MSFlexGridImpuestos;
    Factura(u"A"_s, 15);
    Linea(u"D"_s);
    // Tab 1 of SSTab2 shows the tax grid.
    f->SSTab2->setCurrentIndex(1);
    // A double-click on the rate cell opens the rate combo over it.
    DatosNotas::DobleClic(t, 1, ColImpuesto::TasaOCuota);
    QVERIFY(!f->txtTasaOCuota->isHidden());
    QCOMPARE(f->txtTasaOCuota->currentText(), u"0.160000"_s);
    QCOMPARE(Decimal::Leer(Celda(t, 1, ColImpuesto::Importe)), Decimal::Leer(u"14.4"_s));
    if (elegida) {
        // Picking from the list commits at once; typed text commits when focus goes back to the
        // grid.
        f->txtTasaOCuota->setCurrentIndex(f->txtTasaOCuota->findText(tecleado));
    } else {
        f->txtTasaOCuota->setFocus();
        f->txtTasaOCuota->lineEdit()->clear();
        QTest::keyClicks(f->txtTasaOCuota->lineEdit(), tecleado);
        t->setFocus();
    }
    // In both paths, the combo is hidden once the rate is committed.
    QVERIFY(f->txtTasaOCuota->isHidden());
    QCOMPARE(Celda(t, 1, ColImpuesto::TasaOCuota), tasa);
    QCOMPARE(Decimal::Leer(Celda(t, 1, ColImpuesto::Importe)), Decimal::Leer(importe));
    // The stored row and the transfers total are read after focus leaves the grid.
    f->txtObservaciones->setFocus();
    QCOMPARE(Decimal::Leer(Valor(u"SELECT IMPORTE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ?"_s,
                                 {ModEstandar::FolioTempNotaCredito})
                               .toString()),
             Decimal::Leer(importe));
    QCOMPARE(f->TDBTotalImpuestosTraslados->Valor(), Decimal::Leer(importe));
}

void tst_frmNotasDeCredito::configuraRFC_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<bool>("valido");
    // The window's rule is the one RFC rule; the engine plays no part, so
    // one engine is enough.
    const QString motor = u"sqlite"_s;
    QTest::newRow("moral") << motor << u"ABC010101AB1"_s << true;
    QTest::newRow("física") << motor << u"ABCD010101AB1"_s << true;
    QTest::newRow("genérico") << motor << u"XAXX010101000"_s << true;
    QTest::newRow("Ñ en las letras") << motor << u"ÑAB010101AB1"_s << true;
    QTest::newRow("Ñ al final") << motor << u"ABC010101ABÑ"_s << true;
    QTest::newRow("& en las letras") << motor << u"A&C010101AB1"_s << true;
    QTest::newRow("once caracteres") << motor << u"ABC01010AB1"_s << false;
    QTest::newRow("catorce caracteres") << motor << u"ABCD010101AB12"_s << false;
    QTest::newRow("guion al final") << motor << u"ABCD010101AB-"_s << false;
    QTest::newRow("blanco al final") << motor << u"ABC010101AB1 "_s << false;
    QTest::newRow("vacío") << motor << QString() << false;
}

void tst_frmNotasDeCredito::configuraRFC()
{
    QFETCH(QString, rfc);
    QFETCH(bool, valido);
    frmNotasDeCredito *f = Abrir();
    // ConfiguraRFC returns true when it refuses the RFC, hence the negation. A message is shown
    // exactly when it refuses.
    QCOMPARE(f->ConfiguraRFC(rfc), !valido);
    QCOMPARE(m_mensajes->textos().isEmpty(), valido);
}

void tst_frmNotasDeCredito::entradasDelEncabezado()
{
    frmNotasDeCredito *f = Abrir();
    // Address boxes upper-case what is typed; the postal code takes digits.
    f->txtDireccion->setFocus();
    QTest::keyClicks(f->txtDireccion, u"av. juarez"_s);
    QCOMPARE(f->txtDireccion->text(), u"AV. JUAREZ"_s);
    f->txtCodigoPostal->setFocus();
    QTest::keyClicks(f->txtCodigoPostal, u"64a00"_s);
    // The postal code box drops the letter and keeps only digits.
    QCOMPARE(f->txtCodigoPostal->text(), u"6400"_s);
    // Leaving the currency: MXN takes rate 1, another asks for one.
    f->txtMoneda->setFocus();
    f->txtMoneda->setCurrentIndex(f->txtMoneda->findText(u"MXN"_s, Qt::MatchStartsWith));
    f->txtDireccion->setFocus();
    // Leaving the currency box with MXN sets the exchange rate to 1.
    QCOMPARE(f->tdbTipoCambio->Valor(), Decimal(1));
    f->txtMoneda->setFocus();
    f->txtMoneda->setCurrentIndex(f->txtMoneda->findText(u"USD"_s, Qt::MatchStartsWith));
    f->txtDireccion->setFocus();
    // Leaving with USD and no rate asks for a rate.
    QCOMPARE(m_mensajes->textos(), QStringList{u"Debe Ingresar un Tipo de Cambio"_s});
    // The total and its words from the amounts, by the first letter of the
    // currency's name.
    f->tdbSubtotal->setValor(Decimal(100));
    f->tdbDescuento->setValor(Decimal(10));
    f->TDBTotalImpuestosTraslados->setValor(Decimal::Leer(u"14.40"_s));
    f->ActualizarTotalDocumento();
    // Worked: 100 − 10 + 14.40 = 104.40.
    QCOMPARE(f->tdbTotal->Valor(), Decimal::Leer(u"104.40"_s));
    // The amount in words names the currency.
    QVERIFY2(f->txtImporteLetra->text().contains(u"PESOS"_s), qPrintable(f->txtImporteLetra->text()));
    // Choosing DOLARES changes the currency named in the words.
    f->cmbTipoMoneda->setCurrentText(u"DOLARES"_s);
    f->ActualizarTotalDocumento();
    QVERIFY2(f->txtImporteLetra->text().contains(u"DOLARES"_s), qPrintable(f->txtImporteLetra->text()));
    f->tdbSubtotal->setValor(Decimal::Leer(u"1000000000"_s));
    f->tdbDescuento->setValor(Decimal());
    f->TDBTotalImpuestosTraslados->setValor(Decimal());
    f->ActualizarTotalDocumento();
    // A total of one thousand million leaves the words empty.
    QCOMPARE(f->txtImporteLetra->text(), QString());
}

void tst_frmNotasDeCredito::salidasDelEncabezado()
{
    frmNotasDeCredito *f = Abrir();
    // The window and four of its boxes are passed to the shared header-exit checks, which report
    // through the same recorder.
    SalidasEncabezado::Probar({f, f->txtMoneda, f->tdbTipoCambio, f->txtCodigoPostal, f->txtColonia},
                              *m_mensajes);
}

void tst_frmNotasDeCredito::longitudDeCuenta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cuenta");
    QTest::addColumn<bool>("corta");
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        QTest::newRow(NombreFila(motor, "un caracter")) << motor << u"1"_s << true;
        QTest::newRow(NombreFila(motor, "dos")) << motor << u"12"_s << true;
        // The surrounding blanks are not counted, so " 123 " is three characters and too short.
        QTest::newRow(NombreFila(motor, "tres entre blancos")) << motor << u" 123 "_s << true;
        QTest::newRow(NombreFila(motor, "cuatro")) << motor << u"1234"_s << false;
        QTest::newRow(NombreFila(motor, "vacia")) << motor << QString() << false;
        // Blanks only are treated like an empty account and are not refused.
        QTest::newRow(NombreFila(motor, "solo blancos")) << motor << u"   "_s << false;
    }
}

// Leaving the payment account with 1 to 3 characters is refused as the
// invoice and the quote refuse it: told, painted, and the focus back.
void tst_frmNotasDeCredito::longitudDeCuenta()
{
    QFETCH(QString, cuenta);
    QFETCH(bool, corta);
    frmNotasDeCredito *f = Abrir();
    // Focus changes below only trigger the check while the window is active.
    QVERIFY(QTest::qWaitForWindowActive(f));
    // Drops anything recorded while the window loaded, so only the exit's message is compared.
    m_mensajes->limpiar();
    f->SSTab1->setCurrentIndex(0);
    f->txtNumCtaPag->setFocus();
    f->txtNumCtaPag->setText(cuenta);
    // Moving focus out of the account box is what runs the length check.
    f->txtCorreoElectronico->setFocus();
    if (corta) {
        // The information message is recorded as "title | text".
        QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion),
                 QStringList{
                     u"ZORVATFAC | En el NumDeCuenta La longitud minima para esta campo es de 4 digitos"_s});
        QCOMPARE(Fondo(f->txtNumCtaPag), MarcasCaja::Rechazado);
        // Focus returns to the account box only after the message, so the test waits for it.
        QTRY_VERIFY(f->txtNumCtaPag->hasFocus());
    } else {
        QCOMPARE(m_mensajes->textos(), QStringList());
        QCOMPARE(Fondo(f->txtNumCtaPag), MarcasCaja::Blanco);
        QVERIFY(f->txtCorreoElectronico->hasFocus());
    }
    // The account text is left as typed, whether or not it was refused.
    QCOMPARE(f->txtNumCtaPag->text(), cuenta);
}

void tst_frmNotasDeCredito::relacionados()
{
    frmNotasDeCredito *f = Abrir();
    // Checking the relation box makes the related-CFDI tab visible.
    f->chkTipoRelacion->setChecked(true);
    QVERIFY(f->SSTab1->isTabVisible(2));
    for (const QString &uuid : {u"U-1"_s, u"U-2"_s, u"U-3"_s}) {
        f->txtUUID->setText(uuid);
        QTest::mouseClick(f->cmdAgregaRelacionado, Qt::LeftButton);
    }
    QCOMPARE(f->PartidaRelacionados, 3);
    // Grid row 1 is 0-based here, so U-2 is the one deleted.
    f->MSFGrelacionados->setCurrentCell(1, 0);
    QTest::mouseClick(f->cmdEliminaRelacionado, Qt::LeftButton);
    QCOMPARE(f->PartidaRelacionados, 2);
    // Celda is 1-based, so its row 2 now holds U-3.
    QCOMPARE(Celda(f->MSFGrelacionados, 2, 0), u"U-3"_s);
    // The single row taken back to the box, then a delete of the empty list.
    f->MSFGrelacionados->setCurrentCell(1, 0);
    QTest::mouseClick(f->cmdEliminaRelacionado, Qt::LeftButton);
    f->MSFGrelacionados->setCurrentCell(0, 0);
    // Modify takes the single row back into the UUID box and removes it from the list, so the
    // count falls to 0.
    QTest::mouseClick(f->cmdModificaRelacionado, Qt::LeftButton);
    QCOMPARE(f->txtUUID->text(), u"U-1"_s);
    QCOMPARE(f->PartidaRelacionados, 0);
    // Deleting from an empty list shows a message and leaves one blank row.
    QTest::mouseClick(f->cmdEliminaRelacionado, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"No existen partidas de Comprobantes Relacionados"_s});
    QCOMPARE(f->PartidaRelacionados, 0);
    QCOMPARE(f->MSFGrelacionados->rowCount(), 1);
}

void tst_frmNotasDeCredito::capturado()
{
    frmNotasDeCredito *f = Abrir();
    Factura(u"A"_s, 15);
    f->IdCliente = DatosNotas::Cliente;
    Linea(u"X"_s);
    Linea(u"D"_s);
    // Copies the window's state into the same DocumentoCapturado that the validation tests check.
    const ModFacturacion::DocumentoCapturado d = f->Capturar();
    QCOMPARE(d.cmbSerie, u"A"_s);
    QCOMPARE(d.TDBNFolioFac, qint64(15));
    QCOMPARE(d.TipoDocumento, u"Nota de Crédito"_s);
    QCOMPARE(d.IdClienteSeleccionado, DatosNotas::Cliente);
    QCOMPARE(d.PartidasFactura, 2);
    QCOMPARE(d.lineas.size(), 2);
    // Each captured line carries all 20 grid columns.
    QCOMPARE(d.lineas.at(1).size(), 20);
    QCOMPARE(d.lineas.at(1).at(ColLinea::Articulo), u"D"_s);
    QCOMPARE(d.FolioTempFactura, ModEstandar::FolioTempNotaCredito);
    QCOMPARE(d.RenglonesImpuestosFactura, ModEstandar::RenglonesImpuestosNotaCredito);
    // One tax row per line: X and D give two.
    QCOMPARE(d.impuestos.size(), 2);
    QVERIFY(!d.DocumentoDeTickets);
    QCOMPARE(d.txtIngresoPor, u"DEVOLUCION"_s);
    // The generate command runs its routine on this window.
    frmNotasDeCredito *visto = nullptr;
    // The static generate hook is set before the window is reopened and cleared after the click,
    // so other cases get the window's default routine.
    frmNotasDeCredito::GenerarDocumento = [&visto](frmNotasDeCredito &nota) { visto = &nota; };
    m_ventana.reset();
    f = Abrir();
    QVERIFY(f->cmdGenerar->isEnabled());
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    frmNotasDeCredito::GenerarDocumento = nullptr;
    // The click runs the hook with the window itself.
    QCOMPARE(visto, f);
    // Registered by name for the browser.
    RegistroNotasCredito::RegistrarVentanas();
    QVERIFY(ModVentanas::Registrada(u"frmNotasDeCredito"_s));
}

#include "tst_frmNotasDeCredito.moc"
