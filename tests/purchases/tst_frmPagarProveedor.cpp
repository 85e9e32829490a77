/*
 * Qt Test suite that drives the supplier-payment window through its widgets, once per database
 * engine, and checks the rows it leaves in PAGAR, DETPAGAR, REGISTROS and PROVEEDORES. Before each
 * row, init prepares a database, sets the session user, looks up the O'BRIEN supplier number and
 * swaps the static print hook for one that records folios; cleanup undoes all three. The helpers
 * Abrir, PorNumero, PorNombre, Abonar and Filas all work on m_ventana, so a test must call Abrir
 * before any of the others. Tests open the window in mode 1 (add), 2 (view) or 3 (cancel), then
 * choose a supplier, type amounts per invoice line, and save or cancel.
 */
#include "BaseDePrueba.h"
#include "FabricaCompras.h"
#include "FechaCorregida.h"
#include "FilasLeidas.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCatalogo.h"
#include "doclines/GridDocumento.h"
#include "purchases/ModPagosProveedor.h"
#include "purchases/frmPagarProveedor.h"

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
using FilasLeidas::Renglones;

// Every data function must supply a "motor" column, because init fetches it for every row; most of
// them get it from AgregarMotores.
class tst_frmPagarProveedor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listar_data() { AgregarMotores(); }
    void listar();
    void abonos_data() { AgregarMotores(); }
    void abonos();
    void revisiones_data() { AgregarMotores(); }
    void revisiones();
    void guardar_data() { AgregarMotores(); }
    void guardar();
    void formaDePagoTecleada_data();
    void formaDePagoTecleada();
    void verYCancelar_data() { AgregarMotores(); }
    void verYCancelar();
    void fechaCorregida_data() { FechaCorregida::AgregarCasos(); }
    void fechaCorregida();

private:
    frmPagarProveedor *Abrir(int accion, int folio = 0);
    void PorNumero(const QString &numero);
    void PorNombre(const QString &nombre);
    void Abonar(int renglon, const QString &abono);
    QStringList Filas() const;

    BaseDePrueba m_base;
    // A QPointer, so it turns null once the window deletes itself on close; tests wait on that
    // with QTRY_VERIFY.
    QPointer<frmPagarProveedor> m_ventana;
    // Folios handed to the print hook, as text, in call order.
    QStringList m_impresos;
    // Number of the O'BRIEN supplier as text, looked up afresh in init for each row.
    QString m_obrien;
};

void tst_frmPagarProveedor::init()
{
    QFETCH(QString, motor);
    // The pg rows are skipped rather than failed when no Postgres server is reachable.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Each row starts from the same prepared data, so the first payment saved in a test is
    // expected to get folio 3.
    QVERIFY(m_base.PrepararConPasos(motor, u"devoluciones"_s, PrepararDevolucionesYPagos));
    // Saved payments store this user; guardar checks QUIEN=COMPRAS.
    ModEstandar::UsuarioSesion = u"COMPRAS"_s;
    m_obrien = QString::number(ProveedorLlamado(u"O'BRIEN"_s));
    m_impresos.clear();
    // Printing is replaced by recording the folio, so saving, viewing and cancelling can be
    // checked without a printer.
    frmPagarProveedor::Imprimir = [this](QWidget *, qint32 folio) { m_impresos << QString::number(folio); };
}

void tst_frmPagarProveedor::cleanup()
{
    // If the window already closed itself, m_ventana is null and the delete does nothing.
    delete m_ventana;
    // Reset so no later code calls a lambda that captures this test object.
    frmPagarProveedor::Imprimir = nullptr;
    m_base.Limpiar();
}

frmPagarProveedor *tst_frmPagarProveedor::Abrir(int accion, int folio)
{
    m_ventana = new frmPagarProveedor;
    // Needed so a successful save, a cancel or Salir destroys the window and nulls m_ventana.
    m_ventana->setAttribute(Qt::WA_DeleteOnClose);
    m_ventana->Abrir(accion, folio);
    // The window must be shown and active, or the simulated keys would not reach the focused
    // widget.
    m_ventana->show();
    m_ventana->activateWindow();
    return m_ventana;
}

void tst_frmPagarProveedor::PorNumero(const QString &numero)
{
    // F5 toggles which of the number box and the name box is enabled, so it is pressed only when
    // the number box is the disabled one.
    if (!m_ventana->txtNProveedor->isEnabled())
        QTest::keyClick(m_ventana, Qt::Key_F5);
    m_ventana->txtNProveedor->setFocus();
    // Cleared so the typed number is not appended to the previous one.
    m_ventana->txtNProveedor->clear();
    Teclear(m_ventana->txtNProveedor, numero);
    // Return commits the number, which looks the supplier up and lists its invoices.
    QTest::keyClick(m_ventana->txtNProveedor, Qt::Key_Return);
}

void tst_frmPagarProveedor::PorNombre(const QString &nombre)
{
    if (!m_ventana->txtNombreProveedor->isEnabled())
        QTest::keyClick(m_ventana, Qt::Key_F5);
    TeclearEnLista(m_ventana->txtNombreProveedor, nombre);
    QTest::keyClick(m_ventana->txtNombreProveedor->lineEdit(), Qt::Key_Return);
}

// Types an amount into the row's ABONO cell and commits it.
void tst_frmPagarProveedor::Abonar(int renglon, const QString &abono)
{
    QTableWidget *g = m_ventana->MSFGPagarProv;
    g->setFocus();
    g->setCurrentCell(renglon - 1, 3);
    // Any printable key opens the TDBNumber1 editor over the cell; the check below fails if it did
    // not open.
    QTest::keyClick(g, Qt::Key_X);
    QVERIFY(m_ventana->TDBNumber1->isVisible());
    // Selecting everything makes the typed amount replace the old one instead of extending it.
    m_ventana->TDBNumber1->selectAll();
    Teclear(m_ventana->TDBNumber1, abono);
    QTest::keyClick(m_ventana->TDBNumber1, Qt::Key_Return);
}

// "invoice|date|balance|amount|mark" of each line row.
QStringList tst_frmPagarProveedor::Filas() const
{
    QStringList filas;
    // Lines run from 1 to NumPartidasPago in Celda's numbering; with no lines the result is an
    // empty list.
    for (int r = 1; r <= m_ventana->NumPartidasPago; ++r) {
        QStringList celdas;
        for (int c = 0; c < 5; ++c)
            celdas << Celda(m_ventana->MSFGPagarProv, r, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

void tst_frmPagarProveedor::listar()
{
    MensajesGrabadora mensajes;
    frmPagarProveedor *v = Abrir(1);
    // Add mode: the folio is not editable, the supplier is chosen by number first, and the view
    // button is hidden.
    QCOMPARE(v->lbltitulos->text(), u"Agregando un Pago al Proveedor"_s);
    QVERIFY(!v->TDBNFolio->isEnabled());
    QVERIFY(v->txtNProveedor->isEnabled());
    QVERIFY(!v->txtNombreProveedor->isEnabled());
    QVERIFY(!v->cmdVisualizar->isVisible());
    // Open O'BRIEN invoices with no amounts yet; the last cell shows q in add mode and is empty in
    // view mode.
    const QStringList abiertas{u"P-1|01/03/2026|500.00|0.00|q"_s, u"P-2|02/03/2026|1,200.00|0.00|q"_s,
                               u"P-3|03/03/2026|300.00|0.00|q"_s};
    PorNumero(m_obrien);
    QCOMPARE(Filas(), abiertas);
    QCOMPARE(v->txtNombreProveedor->currentText(), u"O'BRIEN"_s);
    QCOMPARE(v->ProveedorElegido(), m_obrien.toInt());
    // F5 swaps the enabled box; by name the same invoices.
    QTest::keyClick(v->MSFGPagarProv, Qt::Key_F5);
    QVERIFY(!v->txtNProveedor->isEnabled());
    QVERIFY(v->txtNombreProveedor->isEnabled());
    PorNombre(u"ABC"_s);
    // ABC's only open invoice has an empty date cell.
    QCOMPARE(Filas(), QStringList{u"F-5||150.80|0.00|q"_s});
    QCOMPARE(v->txtNProveedor->text(), QString::number(ProveedorLlamado(u"ABC"_s)));
    PorNombre(u"O'BRIEN"_s);
    QCOMPARE(Filas(), abiertas);
    QCOMPARE(v->txtNProveedor->text(), m_obrien);
    // A name or number that names no supplier chooses none and lists nothing.
    Abonar(1, u"100"_s);
    PorNombre(u"ZETA"_s);
    QCOMPARE(v->ProveedorElegido(), 0);
    QCOMPARE(v->NumPartidasPago, 0);
    QVERIFY(v->TdbAbono->Valor().EsCero());
    PorNumero(m_obrien);
    // After O'BRIEN's lines are listed, an unknown number clears them again.
    PorNumero(u"999"_s);
    QCOMPARE(v->ProveedorElegido(), 0);
    QCOMPARE(Filas(), QStringList());
    // A supplier without open invoices: nothing to pay.
    PorNumero(QString::number(ProveedorLlamado(u"ABARROTES DEL NORTE"_s)));
    QCOMPARE(v->NumPartidasPago, 0);
    // The grid keeps one table row even when there are no lines.
    QCOMPARE(v->MSFGPagarProv->rowCount(), 1);
    v->CmdGuardar->click();
    // A zero total is refused with an information message, and the window stays open.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Pagos al Proveedor | El Abono es $0.00. No es posible generar el Pago al Proveedor."_s});
    QVERIFY(v->isVisible());
}

void tst_frmPagarProveedor::abonos()
{
    MensajesGrabadora mensajes;
    frmPagarProveedor *v = Abrir(1);
    PorNumero(m_obrien);
    QTableWidget *g = v->MSFGPagarProv;
    Abonar(2, u"1500"_s);
    QCOMPARE(Celda(g, 2, 3), u"0.00"_s);
    QCOMPARE(Celda(g, 2, 2), u"1,200.00"_s);
    QVERIFY(v->TdbAbono->Valor().EsCero());
    // A second amount replaces the first.
    Abonar(1, u"100"_s);
    QCOMPARE(Celda(g, 1, 2), u"400.00"_s);
    Abonar(1, u"300"_s);
    QCOMPARE(Celda(g, 1, 2), u"200.00"_s);
    QCOMPARE(v->TdbAbono->Valor(), Decimal(300));
    QCOMPARE(v->TdbAbono->text(), u"$300.00"_s);
    // The whole balance is accepted.
    Abonar(3, u"300"_s);
    // 300 against a balance of 300 leaves 0.00, and the total becomes 300 + 300 = 600.
    QCOMPARE(Celda(g, 3, 2), u"0.00"_s);
    QCOMPARE(v->TdbAbono->Valor(), Decimal(600));
    // The editor takes no sign: nothing below 0 reaches the total.
    Abonar(2, u"-5"_s);
    // The minus sign is dropped, so 5 is booked: 1,200 − 5 = 1,195 and 600 + 5 = 605.
    QCOMPARE(Celda(g, 2, 3), u"5.00"_s);
    QCOMPARE(Celda(g, 2, 2), u"1,195.00"_s);
    QCOMPARE(v->TdbAbono->Valor(), Decimal(605));
    // Removals take their amounts out of the total.
    g->setCurrentCell(2, 4);
    QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(Celda(g, 3, 4), MarcaPuesta);
    // PicBorrar removes the marked line with its 300, which leaves 605 − 300 = 305 and two lines.
    v->PicBorrar->click();
    QCOMPARE(v->NumPartidasPago, 2);
    QCOMPARE(v->TdbAbono->Valor(), Decimal(305));
    g->setFocus();
    g->setCurrentCell(0, 0);
    // Delete removes the current line, P-1 with 300, which leaves only P-2 and a total of 5.
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(Filas(), QStringList{u"P-2|02/03/2026|1,195.00|5.00|q"_s});
    QCOMPARE(v->TdbAbono->Valor(), Decimal(5));
    // The only message is the refused 1500, and it names the balance 1,200.00.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | No puede ser mayor el abono al saldo 1,200.00 de la factura proveedor"_s});
}

void tst_frmPagarProveedor::revisiones()
{
    MensajesGrabadora mensajes;
    frmPagarProveedor *v = Abrir(1);
    PorNumero(m_obrien);
    Abonar(1, u"100"_s);
    QTest::keyClick(v, Qt::Key_F5);
    // An empty name, a missing payment type and an empty number are each saved once, so each gives
    // its own required-field warning, in the order checked below.
    TeclearEnLista(v->txtNombreProveedor, QString());
    v->CmdGuardar->click();
    TeclearEnLista(v->txtNombreProveedor, u"O'BRIEN"_s);
    v->CmdGuardar->click();
    // The missing payment type also paints the combo's background yellow.
    QCOMPARE(Fondo(v->cmbTipoPago), QColor(255, 255, 128));
    v->cmbTipoPago->setCurrentIndex(0);
    v->txtNProveedor->clear();
    v->CmdGuardar->click();
    v->txtNProveedor->setText(m_obrien);
    // Another workstation's payment meanwhile: the save reads the balance
    // again under its lock.
    QVERIFY(Ejecutar(u"UPDATE REGISTROS SET SALDO = 50 WHERE FOLIO = 30"_s));
    const QString antes = Renglones(u"SELECT * FROM PAGAR ORDER BY FOLIO"_s) +
                          Renglones(u"SELECT FOLIO, SALDO FROM REGISTROS ORDER BY FOLIO"_s);
    v->CmdGuardar->click();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             (QStringList{u"Kantelo | El Nombre es requerido,"_s, u"Kantelo | El Tipo de pago es requerido,"_s,
                          u"ZORVATFAC (Validando  el campo NProveedor) | El campo NProveedor es requerido"_s,
                          u"Kantelo | No puede ser mayor el abono al saldo 50.00 de la factura proveedor"_s +
                              Senas(Mensajes::Icono::Ninguno)}));
    // None of the refused saves wrote a payment or changed a balance.
    QCOMPARE(Renglones(u"SELECT * FROM PAGAR ORDER BY FOLIO"_s) +
                 Renglones(u"SELECT FOLIO, SALDO FROM REGISTROS ORDER BY FOLIO"_s),
             antes);
    QVERIFY(v->isVisible());
    // Salir stores nothing.
    v->cmdCancelar->click();
    // Closing destroys the window through WA_DeleteOnClose.
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(Renglones(u"SELECT * FROM PAGAR ORDER BY FOLIO"_s) +
                 Renglones(u"SELECT FOLIO, SALDO FROM REGISTROS ORDER BY FOLIO"_s),
             antes);
}

void tst_frmPagarProveedor::guardar()
{
    MensajesGrabadora mensajes;
    // Adds two more open O'BRIEN invoices, P-4 for 400 and P-5 for 100, so the window lists five
    // lines.
    QVERIFY(InsertarFilas(u"REGISTROS"_s, u"STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOFACTURA, FECHAFACTURA, SALDO"_s,
                          {{u"A"_s, 33, m_obrien, u"1"_s, u"P-4"_s, QDateTime(QDate(2026, 3, 4), QTime(0, 0)), 400},
                           {u"A"_s, 34, m_obrien, u"1"_s, u"P-5"_s, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 100}}));
    frmPagarProveedor *v = Abrir(1);
    PorNumero(m_obrien);
    QCOMPARE(v->NumPartidasPago, 5);
    Abonar(2, u"1200"_s);
    Abonar(4, u"150.25"_s);
    // Index 0 of the payment types is stored as Cheque.
    v->cmbTipoPago->setCurrentIndex(0);
    v->txtObservaciones->setPlainText(u"PAGO DE O'BRIEN"_s);
    v->CmdGuardar->click();
    // The message, the print hook and the closing window each report folio 3.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), QStringList{u"Kantelo | Se Genero el Pago a Proveedor 3"_s});
    QCOMPARE(m_impresos, QStringList{u"3"_s});
    QTRY_VERIFY(m_ventana.isNull());
    // TOTAL is 1200 + 150.25 = 1350.25.
    QCOMPARE(Renglones(u"SELECT STATUS, FOLIO, CONCEPTO, PROVEEDOR, FORMADEPAGO, TOTAL, MONEDA, TIPOCAMBIO, "
                       u"OBSERVACIONES, QUIEN FROM PAGAR WHERE FOLIO = 3"_s),
             u"STATUS=A FOLIO=3 CONCEPTO=PAG PROVEEDOR="_s + m_obrien +
                 u" FORMADEPAGO=Cheque TOTAL=1350.25 MONEDA=P TIPOCAMBIO=0 OBSERVACIONES=PAGO DE O'BRIEN "
                 u"QUIEN=COMPRAS"_s);
    // Only lines with an amount are stored, and PARTIDA is the line's number in the grid.
    QCOMPARE(Renglones(u"SELECT PARTIDA, FOLIOFACTURA, ABONO FROM DETPAGAR WHERE FOLIO = 3 ORDER BY PARTIDA"_s),
             u"PARTIDA=2 FOLIOFACTURA=P-2 ABONO=1200 / PARTIDA=4 FOLIOFACTURA=P-4 ABONO=150.25"_s);
    // Folio 31 (P-2) drops to 0 and folio 33 (P-4) drops to 400 − 150.25 = 249.75; the others keep
    // their balances.
    QCOMPARE(Renglones(u"SELECT FOLIO, SALDO FROM REGISTROS WHERE FOLIO BETWEEN 30 AND 34 ORDER BY FOLIO"_s),
             u"FOLIO=30 SALDO=500 / FOLIO=31 SALDO=0 / FOLIO=32 SALDO=300 / FOLIO=33 SALDO=249.75 / "
             u"FOLIO=34 SALDO=100"_s);
    // The invoice paid off is no longer listed.
    v = Abrir(1);
    PorNumero(m_obrien);
    QCOMPARE(Filas(), (QStringList{u"P-1|01/03/2026|500.00|0.00|q"_s, u"P-3|03/03/2026|300.00|0.00|q"_s,
                                   u"P-4|04/03/2026|249.75|0.00|q"_s, u"P-5|05/03/2026|100.00|0.00|q"_s}));
}

void tst_frmPagarProveedor::formaDePagoTecleada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tecleada");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each typed text is the start of a list entry in a different letter case.
        QTest::newRow(NombreFila(motor, "comienzo de Transferencia")) << motor << u"TRANS"_s;
        QTest::newRow(NombreFila(motor, "comienzo de Nota Crédito Proveedor")) << motor << u"NOTA"_s;
    }
}

// The payment form typed key by key is stored as typed, though an entry of
// the list begins with it in another letter case.
void tst_frmPagarProveedor::formaDePagoTecleada()
{
    QFETCH(QString, tecleada);
    MensajesGrabadora mensajes;
    frmPagarProveedor *v = Abrir(1);
    QVERIFY(QTest::qWaitForWindowActive(v));
    PorNumero(m_obrien);
    Abonar(2, u"1200"_s);
    v->cmbTipoPago->setFocus();
    TeclearEnFoco(tecleada);
    // Tab leaves the combo holding the text exactly as typed, not completed to the list entry.
    PulsarEnFoco(Qt::Key_Tab);
    QCOMPARE(v->cmbTipoPago->currentText(), tecleada);
    QTest::mouseClick(v->CmdGuardar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Se Genero el Pago a Proveedor 3"_s});
    // FORMADEPAGO stores the typed text, not the list entry it begins.
    QCOMPARE(Valor(u"SELECT FORMADEPAGO FROM PAGAR WHERE FOLIO = 3"_s).toString(), tecleada);
}

void tst_frmPagarProveedor::verYCancelar()
{
    MensajesGrabadora mensajes;
    ModPagosProveedor::Pago pago{m_obrien.toInt(), u"Efectivo"_s, u"ABONOS"_s, {}};
    pago.abonos << ModPagosProveedor::Abono{1, u"P-1"_s, Decimal(100)} << ModPagosProveedor::Abono{3, u"P-3"_s, Decimal(50)};
    QVERIFY(ModPagosProveedor::Guardar(pago).Hecho());
    frmPagarProveedor *v = Abrir(2, 3);
    QCOMPARE(v->lbltitulos->text(), u"Visualiza un Pago al Proveedor"_s);
    QCOMPARE(v->TDBNFolio->Valor(), Decimal(3));
    QCOMPARE(v->txtNProveedor->text(), m_obrien);
    QCOMPARE(v->txtNombreProveedor->currentText(), u"O'BRIEN"_s);
    QCOMPARE(v->cmbTipoPago->currentText(), u"Efectivo"_s);
    QCOMPARE(v->txtObservaciones->toPlainText(), u"ABONOS"_s);
    QCOMPARE(v->TdbAbono->Valor(), Decimal(150));
    // 500 − 100 = 400 and 300 − 50 = 250, and the mark column is empty in view mode.
    QCOMPARE(Filas(), (QStringList{u"P-1|01/03/2026|400.00|100.00|"_s, u"P-3|03/03/2026|250.00|50.00|"_s}));
    QVERIFY(v->cmdVisualizar->isVisible());
    // View mode disables every data widget but leaves the date, Guardar, Cancelar and Visualizar
    // enabled.
    for (QWidget *w : std::initializer_list<QWidget *>{v->TDBNFolio, v->txtNProveedor, v->txtNombreProveedor,
                                                      v->MSFGPagarProv, v->cmbTipoPago, v->txtObservaciones,
                                                      v->TdbAbono})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    for (QWidget *w : std::initializer_list<QWidget *>{v->DTPFecha, v->CmdGuardar, v->cmdCancelar, v->cmdVisualizar})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    // F5 changes nothing here.
    QTest::keyClick(v, Qt::Key_F5);
    QVERIFY(!v->txtNombreProveedor->isEnabled());
    // Visualizar sends the shown folio to the print hook.
    v->cmdVisualizar->click();
    QCOMPARE(m_impresos, QStringList{u"3"_s});
    const QString antes = Renglones(u"SELECT * FROM PAGAR ORDER BY FOLIO"_s) +
                          Renglones(u"SELECT FOLIO, SALDO FROM REGISTROS ORDER BY FOLIO"_s);
    // In view mode Guardar only closes the window: nothing is written and no message appears.
    v->CmdGuardar->click();
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(Renglones(u"SELECT * FROM PAGAR ORDER BY FOLIO"_s) +
                 Renglones(u"SELECT FOLIO, SALDO FROM REGISTROS ORDER BY FOLIO"_s),
             antes);
    QCOMPARE(mensajes.textos(), QStringList());

    // Mode 3 opens the same folio for cancellation, with the view button hidden.
    v = Abrir(3, 3);
    QCOMPARE(v->lbltitulos->text(), u"Cancelar un Pago al Proveedor"_s);
    QVERIFY(!v->cmdVisualizar->isVisible());
    v->CmdGuardar->click();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Se Cancelo el Pago a Proveedor 3"_s});
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(Renglones(u"SELECT STATUS FROM PAGAR WHERE FOLIO = 3"_s), u"STATUS=C"_s);
    // Cancelling gives the amounts back: 400 + 100 = 500 and 250 + 50 = 300.
    QCOMPARE(Renglones(u"SELECT FOLIO, SALDO FROM REGISTROS WHERE FOLIO BETWEEN 30 AND 32 ORDER BY FOLIO"_s),
             u"FOLIO=30 SALDO=500 / FOLIO=31 SALDO=1200 / FOLIO=32 SALDO=300"_s);
    // 2000 equals the three balances 500 + 1,200 + 300.
    QCOMPARE(Renglones(u"SELECT SALDO FROM PROVEEDORES WHERE PROVEEDOR = ?"_s, {m_obrien.toInt()}), u"SALDO=2000"_s);
    // A second cancellation is refused and gives nothing back again.
    mensajes.limpiar();
    // A second cancellation is refused, and the balances are not raised to 600 and 350.
    v = Abrir(3, 3);
    v->CmdGuardar->click();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Cancelar Pago al Proveedor | El Registro de Pago al Proveedor 3 ya ha sido Cancelado"_s});
    QCOMPARE(Renglones(u"SELECT FOLIO, SALDO FROM REGISTROS WHERE FOLIO BETWEEN 30 AND 32 ORDER BY FOLIO"_s),
             u"FOLIO=30 SALDO=500 / FOLIO=31 SALDO=1200 / FOLIO=32 SALDO=300"_s);
}

// The payment's date typed as no date and put right with the box's own
// keys: the box holds the date it was put right to when Aceptar saves, and
// nothing holds back the save. The payment stores the server's time, not
// the box's date.
void tst_frmPagarProveedor::fechaCorregida()
{
    MensajesGrabadora mensajes;
    frmPagarProveedor *v = Abrir(1);
    QVERIFY(QTest::qWaitForWindowActive(v));
    PorNumero(m_obrien);
    Abonar(2, u"1200"_s);
    TeclearEncimaDeLista(v->cmbTipoPago, u"Cheque"_s);
    // Corregir yields the date the box was put right to, or nothing if that failed.
    const std::optional<QDate> fecha = FechaCorregida::Corregir(v->DTPFecha);
    QVERIFY(fecha);
    // Records each date read from DTPFecha while CmdGuardar is handled.
    const FechaCorregida::AlPulsar alGuardar(v->CmdGuardar, v->DTPFecha);
    QTest::mouseClick(v->CmdGuardar, Qt::LeftButton);
    // The date was read exactly once during the save, and it held the corrected value.
    QCOMPARE(alGuardar.leidas, QList<QDate>{*fecha});
    // The message text is compared without its title.
    QCOMPARE(mensajes.textos(), QStringList{u"Se Genero el Pago a Proveedor 3"_s});
    QCOMPARE(Renglones(u"SELECT FORMADEPAGO FROM PAGAR WHERE FOLIO = 3"_s), u"FORMADEPAGO=Cheque"_s);
    QCOMPARE(Renglones(u"SELECT PARTIDA, FOLIOFACTURA, ABONO FROM DETPAGAR WHERE FOLIO = 3"_s),
             u"PARTIDA=2 FOLIOFACTURA=P-2 ABONO=1200"_s);
}

KANTELO_PRUEBA(tst_frmPagarProveedor)
#include "tst_frmPagarProveedor.moc"
