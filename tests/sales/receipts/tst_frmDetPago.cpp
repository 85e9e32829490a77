#include "BaseDePrueba.h"
#include "DatosFacturacion.h"
#include "DocumentosPagados.h"
#include "FallaPrueba.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"

#include "sales/invoice/frmFacturacion.h"
#include "sales/receipts/ImpuestosDetPago.h"
#include "sales/receipts/Mod_Helper_Pagos20Impuestos.h"
#include "sales/receipts/frmDetPago.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Mod_Helper_Pagos20;
using ModMSFlexGrid::Celda;

namespace {

// The capture rows of a document: "kind key base amount" in their order.
QStringList Capturados(qint32 folioTemp, int partidaDR, const QString &quien = DatosFacturacion::Login)
{
    Consulta q(u"SELECT PARTIDA_IMPUESTO, TIPO_IMPUESTO, IMPUESTO, BASE, IMPORTE, CONTROL_RP "
               u"FROM TEMP_IMPUESTOS_PAGOS_DR WHERE FOLIO_TEMP = ? AND QUIEN = ? AND PARTIDA_DR = ? "
               u"ORDER BY PARTIDA_IMPUESTO"_s);
    q.NumerosExactos() << folioTemp << quien << partidaDR;
    if (!q.Ejecutar())
        return {u"falló la lectura"_s};
    QStringList filas;
    while (q.Siguiente())
        filas << QStringList{q.Valor(0).toString(),
                             q.Valor(1).toString(),
                             q.Valor(2).toString(),
                             ModEstandar::LeerImporte(q.Valor(3), 6).Normalizado().Texto(),
                             ModEstandar::LeerImporte(q.Valor(4), 6).Normalizado().Texto(),
                             q.Valor(5).toString()}
                     .join(u' ');
    return filas;
}

// Cells 0 to 5 of each tax row.
QStringList Impuestos(const frmDetPago *d)
{
    QStringList filas;
    for (const QStringList &r : RenglonesDetImpuestos(d->MSFGDetImpuestos))
        filas << r.mid(0, 6).join(u'|');
    return filas;
}

// The 13 cells of a related document's row.
QStringList Fila(const QTableWidget *grid, int r)
{
    QStringList celdas;
    for (int c = 0; c <= 12; ++c)
        celdas << Celda(grid, r, c);
    return celdas;
}

// What the user types into a box: it replaces what was there.
void Teclear(QLineEdit *caja, const QString &texto)
{
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, texto);
}

void Elegir(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    combo->setCurrentIndex(i);
}

// A withheld ISR at 10 % of 200, through the frame's pickers.
void AgregarRetencionISR(frmDetPago *d)
{
    Elegir(d->txtTipoImpuesto, u"Retencion"_s);
    Elegir(d->txtImpuesto, u"ISR"_s);
    Elegir(d->txtTipoFactor, u"Tasa"_s);
    Elegir(d->txtTasaOCuota, u"0.100000"_s);
    d->tdbBaseImpuesto->setValor(Decimal(200));
    QCOMPARE(d->tdbImporteImpuesto->Valor(), Decimal(20));
    d->cmdAgregaImpuesto->click();
}

} // namespace

// The related document's window, opened by the invoice window in receipt
// mode on a document it found: what it loads, how its taxes follow the
// amount paid, its tax frame, and what "Aceptar" writes.
class tst_frmDetPago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void capturaDelDocumento_data() { AgregarMotores(); }
    void capturaDelDocumento();
    void tresImpuestos_data() { AgregarMotores(); }
    void tresImpuestos();
    void falloAlAceptar_data() { AgregarMotores(); }
    void falloAlAceptar();
    void rechazos_data() { AgregarMotores(); }
    void rechazos();
    void importeTecleado_data();
    void importeTecleado();
    void marcoImpuestos_data() { AgregarMotores(); }
    void marcoImpuestos();
    void totalDeLaSucursal_data() { AgregarMotores(); }
    void totalDeLaSucursal();

private:
    // The receipt with A-201 (1,160.00) and A-202 (580.00) as its documents.
    frmFacturacion *Recibo();
    frmDetPago *Modificar(int renglon);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmFacturacion> m_ventana;
};
KANTELO_PRUEBA(tst_frmDetPago)

void tst_frmDetPago::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosFacturacion::Preparar(m_base, motor));
    QVERIFY(DocumentosPagados::Preparar());
    m_mensajes = std::make_unique<MensajesGrabadora>();
    RegistrarDetPago();
    TotalFacturaDR = Decimal();
}

void tst_frmDetPago::cleanup()
{
    delete ModVentanas::Abierta(u"frmDetPago"_s);
    ModVentanas::Quitar(u"frmDetPago"_s);
    m_ventana.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

frmFacturacion *tst_frmDetPago::Recibo()
{
    m_ventana = std::make_unique<frmFacturacion>();
    frmFacturacion *f = m_ventana.get();
    f->cmbDocumento->setCurrentText(u"Recibo de Pago"_s);
    for (const char *folio : {"201", "202"}) {
        f->txtSerieDR->setText(u"A"_s);
        f->txtFolioDR->setText(QString::fromLatin1(folio));
        f->CmdBuscarDR->click();
    }
    return f;
}

frmDetPago *tst_frmDetPago::Modificar(int renglon)
{
    m_ventana->MSFlexGridRecepcion->setCurrentCell(renglon - 1, 0);
    m_ventana->CmdModPartidaDR->click();
    return qobject_cast<frmDetPago *>(ModVentanas::Abierta(u"frmDetPago"_s));
}

// The window loads the document's capture rows with the invoice's base of
// each tax, is modal and bound to that document while open, and prorates
// only when the user changes the amount paid; "Aceptar" writes the row and
// the taxes back and the payment's amount follows.
void tst_frmDetPago::capturaDelDocumento()
{
    frmFacturacion *f = Recibo();
    QCOMPARE(f->PartidaRecepPagos, qint16(2));
    const qint32 folioTemp = f->FolioTempImpPagos;
    frmDetPago *d = Modificar(1);
    QVERIFY(d);
    QCOMPARE(QApplication::activeModalWidget(), d);
    QCOMPARE(d->windowTitle(), u"Detalle de Documento"_s);
    QCOMPARE(d->lblUUID->text(), DocumentosPagados::Uuid(201));
    QVERIFY(!d->txtSerieDR->isEnabled());
    QCOMPARE(TotalFacturaDR, Decimal(1160));
    QCOMPARE(d->partidaDetImpuesto, 1);
    QCOMPARE(Impuestos(d), QStringList{u"Traslado|$1,000.000000|002|Tasa|0.160000|$160.000000"_s});
    QCOMPARE(Decimal::Leer(Celda(d->MSFGDetImpuestos, 1, ColDetImpuesto::BaseFactura)), Decimal(1000));
    QCOMPARE(d->TDBImpSaldoAnt->Valor(), Decimal(1160));
    QCOMPARE(d->TDBImpPagado->Valor(), Decimal());
    QCOMPARE(d->txtMetodoPagoDR->currentText(), MetodoPPD);
    QCOMPARE(d->txtObjetoImp->currentText(), u"02 - Sí objeto de impuesto."_s);
    // The preset of the amount paid (0) moved no tax.
    QCOMPARE(Impuestos(d), QStringList{u"Traslado|$1,000.000000|002|Tasa|0.160000|$160.000000"_s});
    QCOMPARE(d->tdbBaseImpuesto->Valor(), Decimal());

    // Bound to its document: no second opening, no removal meanwhile.
    f->MSFlexGridRecepcion->setCurrentCell(1, 0);
    f->CmdModPartidaDR->click();
    f->cmdEliminarPartidaDR->click();
    QCOMPARE(f->PartidaDRPagoModificando, qint16(1));
    QCOMPARE(f->PartidaRecepPagos, qint16(2));
    QCOMPARE(d->lblUUID->text(), DocumentosPagados::Uuid(201));

    Teclear(d->TDBImpPagado, u"580"_s);
    QCOMPARE(d->TDBImpSaldoInsoluto->Valor(), Decimal(580));
    QCOMPARE(Impuestos(d), QStringList{u"Traslado|$500.000000|002|Tasa|0.160000|$80.000000"_s});
    QCOMPARE(d->tdbBaseImpuesto->Valor(), Decimal(500));

    d->cmdAgregarPartidaDR->click();
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QVERIFY(!d->isVisible());
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 8), u"580.00"_s);
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 9), u"580.00"_s);
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 5), u"PPD"_s);
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 0), DocumentosPagados::Uuid(201));
    QCOMPARE(Capturados(folioTemp, 1), QStringList{u"1 Traslado 002 500 80 1"_s});
    QCOMPARE(Capturados(folioTemp, 2), QStringList{u"1 Traslado 002 500 80 1"_s});
    QCOMPARE(f->TDBMontoP->Valor(), Decimal(580));

    // Closed, the invoice window edits and removes again.
    d = Modificar(2);
    QVERIFY(d);
    QCOMPARE(d->lblUUID->text(), DocumentosPagados::Uuid(202));
    QCOMPARE(TotalFacturaDR, Decimal(580));
    d->close();
    f->MSFlexGridRecepcion->setCurrentCell(1, 0);
    f->cmdEliminarPartidaDR->click();
    QCOMPARE(f->PartidaRecepPagos, qint16(1));
}

// Taxes added by hand keep their bases; "Aceptar" numbers the rows in grid
// order and touches no other capture's rows.
void tst_frmDetPago::tresImpuestos()
{
    frmFacturacion *f = Recibo();
    const qint32 folioTemp = f->FolioTempImpPagos;
    const QString ajena = u"INSERT INTO TEMP_IMPUESTOS_PAGOS_DR (FOLIO_TEMP, QUIEN, CONTROL_RP, PARTIDA_DR, "
                          u"PARTIDA_IMPUESTO, TIPO_IMPUESTO, IMPUESTO, BASE, IMPORTE) "
                          u"VALUES (?, ?, 1, 1, 1, 'Traslado', '002', 7, 1)"_s;
    QVERIFY(Ejecutar(ajena, {folioTemp, u"OTRO"_s}));
    QVERIFY(Ejecutar(ajena, {folioTemp + 1, DatosFacturacion::Login}));
    frmDetPago *d = Modificar(1);
    QVERIFY(d);
    Teclear(d->TDBImpPagado, u"1160"_s);

    AgregarRetencionISR(d);
    Elegir(d->txtTipoImpuesto, u"Traslado"_s);
    Elegir(d->txtImpuesto, u"IVA"_s);
    Elegir(d->txtTipoFactor, u"Exento"_s);
    QVERIFY(!d->txtTasaOCuota->isEnabled());
    QVERIFY(!d->tdbImporteImpuesto->isEnabled());
    d->tdbBaseImpuesto->setValor(Decimal(300));
    d->cmdAgregaImpuesto->click();
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(d->partidaDetImpuesto, 3);
    QCOMPARE(Impuestos(d), (QStringList{u"Traslado|$1,000.000000|002|Tasa|0.160000|$160.000000"_s,
                                        u"Retencion|$200.000000|ISR|Tasa|0.100000|$20.000000"_s,
                                        u"Traslado|$300.000000|IVA|Exento|0|$0.000000"_s}));

    d->cmdAgregarPartidaDR->click();
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(Capturados(folioTemp, 1),
             (QStringList{u"1 Traslado 002 1000 160 1"_s, u"2 Retencion ISR 200 20 1"_s,
                          u"3 Traslado IVA 300 0 1"_s}));
    QCOMPARE(Capturados(folioTemp, 1, u"OTRO"_s), QStringList{u"1 Traslado 002 7 1 1"_s});
    QCOMPARE(Capturados(folioTemp + 1, 1), QStringList{u"1 Traslado 002 7 1 1"_s});
    QCOMPARE(Capturados(folioTemp, 2), QStringList{u"1 Traslado 002 500 80 1"_s});

    // Opened again, the three load in their order; only the copied one has
    // an invoice base; removing one leaves two.
    d = Modificar(1);
    QVERIFY(d);
    QCOMPARE(d->partidaDetImpuesto, 3);
    QCOMPARE(Impuestos(d), (QStringList{u"Traslado|$1,000.000000|002|Tasa|0.160000|$160.000000"_s,
                                        u"Retencion|$200.000000|ISR|Tasa|0.100000|$20.000000"_s,
                                        u"Traslado|$300.000000|IVA|Exento|0.000000|$0.000000"_s}));
    QStringList basesFactura;
    for (const QStringList &r : RenglonesDetImpuestos(d->MSFGDetImpuestos))
        basesFactura << r.at(ColDetImpuesto::BaseFactura);
    QCOMPARE(basesFactura, (QStringList{u"1000.000000"_s, QString(), QString()}));
    d->MSFGDetImpuestos->setCurrentCell(1, 0);
    d->cmdEliminaImpuesto->click();
    QCOMPARE(d->partidaDetImpuesto, 2);
    QCOMPARE(ModMSFlexGrid::Renglones(d->MSFGDetImpuestos), 2);
    QCOMPARE(Celda(d->MSFGDetImpuestos, 2, ColDetImpuesto::Impuesto), u"IVA"_s);
}

// A failed insert undoes the delete: the capture rows and the invoice
// window's row stay as they were, and the window stays open.
void tst_frmDetPago::falloAlAceptar()
{
    frmFacturacion *f = Recibo();
    const qint32 folioTemp = f->FolioTempImpPagos;
    frmDetPago *d = Modificar(1);
    QVERIFY(d);
    AgregarRetencionISR(d);
    Teclear(d->TDBImpPagado, u"580"_s);
    const QStringList fila = Fila(f->MSFlexGridRecepcion, 1);
    QVERIFY(FallarEnTabla(u"TEMP_IMPUESTOS_PAGOS_DR"_s, u"INSERT"_s, u"NEW.PARTIDA_IMPUESTO = 2"_s));
    const QStringList antes = Capturados(folioTemp, 1);
    QCOMPARE(antes, QStringList{u"1 Traslado 002 1000 160 1"_s});
    CierreVentanaErrores errores;
    d->cmdAgregarPartidaDR->click();
    QTRY_COMPARE(errores.veces, 1);
    QCOMPARE(Capturados(folioTemp, 1), antes);
    QCOMPARE(Fila(f->MSFlexGridRecepcion, 1), fila);
    QVERIFY(d->isVisible());
    QCOMPARE(d->partidaDetImpuesto, 2);
}

// A refused "Aceptar" says why, paints and focuses as it says, writes
// nothing and keeps the window open.
void tst_frmDetPago::rechazos()
{
    frmFacturacion *f = Recibo();
    const qint32 folioTemp = f->FolioTempImpPagos;
    frmDetPago *d = Modificar(1);
    QVERIFY(d);
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    Teclear(d->TDBImpPagado, u"1160"_s);
    const QColor blanco = d->txtNumParcialidad->palette().color(QPalette::Base);
    d->txtNumParcialidad->setText(u"1.5"_s);
    d->cmdAgregarPartidaDR->click();
    QCOMPARE(m_mensajes->mensajes().size(), 1);
    QCOMPARE(m_mensajes->mensajes().at(0).texto, u"La Parcialidad debe ser diferente a Cero,"_s);
    QCOMPARE(m_mensajes->mensajes().at(0).titulo, u"ZorvatCFDi"_s);
    QCOMPARE(m_mensajes->mensajes().at(0).icono, Mensajes::Icono::Exclamacion);
    QCOMPARE(d->txtNumParcialidad->palette().color(QPalette::Base), QColor(255, 255, 128));
    QCOMPARE(QApplication::focusWidget(), d->txtNumParcialidad);

    // The next refusal returns the box to its colour; the amounts' focus.
    d->txtNumParcialidad->setText(u"2"_s);
    Teclear(d->TDBImpSaldoInsoluto, u"0.01"_s);
    d->cmdAgregarPartidaDR->click();
    QCOMPARE(m_mensajes->textos().last(),
             u"El Importe Saldo Insoluto debe igual al Importe Saldo Anterior menos el Importe Pagado."_s);
    QCOMPARE(d->txtNumParcialidad->palette().color(QPalette::Base), blanco);
    QCOMPARE(QApplication::focusWidget(), d->TDBImpSaldoInsoluto);
    QVERIFY(d->isVisible());
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 6), u"1"_s);
    QCOMPARE(Capturados(folioTemp, 1), QStringList{u"1 Traslado 002 1000 160 1"_s});

    // "02" with every tax removed.
    Teclear(d->TDBImpSaldoInsoluto, u"0"_s);
    d->MSFGDetImpuestos->setCurrentCell(0, 0);
    d->cmdEliminaImpuesto->click();
    QCOMPARE(m_mensajes->textos().last(), u"No existen Impuestos"_s);
    QCOMPARE(m_mensajes->mensajes().last().titulo, u"ZORVATCFDIR (validando partidas)"_s);
    d->cmdAgregarPartidaDR->click();
    QCOMPARE(m_mensajes->textos().last(), u"El Campo Objeto Imp es 02 - Sí objeto de impuesto. y no se "
                                          u"indicaron Impuestos, agregue impuestos o "
                                          u"seleccione otra clave."_s);
    // "01" stores the document without taxes.
    Elegir(d->txtObjetoImp, u"01 - No objeto de impuesto."_s);
    d->cmdAgregarPartidaDR->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 11), u"01"_s);
    QCOMPARE(Capturados(folioTemp, 1), QStringList{});
}

// The amount paid as the user types it: a click on the "0.00" the window
// opens with, the amount, Tab. A text that is no amount is refused with a
// message and takes nothing; typed over, the amount is taken.
void tst_frmDetPago::importeTecleado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("mensaje"); // empty: taken
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "importe")) << motor << u"580.00"_s << QString();
        QTest::newRow(NombreFila(motor, "dos puntos"))
            << motor << u"1.2.3"_s << u"\"1.2.3\" no es un número válido."_s;
        QTest::newRow(NombreFila(motor, "tres decimales"))
            << motor << u"580.005"_s
            << u"\"580.005\" lleva más de 2 decimales: escriba el número con 2 decimales como máximo."_s;
    }
}

void tst_frmDetPago::importeTecleado()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, mensaje);
    frmFacturacion *f = Recibo();
    frmDetPago *d = Modificar(1);
    QVERIFY(d);
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    CajaNumero *pagado = d->TDBImpPagado;
    QCOMPARE(pagado->text(), u"$0.00"_s);
    // On the figures, where the caret lands at their end.
    QTest::mouseClick(pagado, Qt::LeftButton, {}, QPoint(pagado->width() - 4, pagado->height() / 2));
    QTRY_VERIFY(pagado->hasFocus());
    TeclearEnFoco(tecleado);
    PulsarEnFoco(Qt::Key_Tab);
    if (!mensaje.isEmpty()) {
        QTRY_COMPARE(m_mensajes->textos(), QStringList{mensaje});
        QTRY_VERIFY(pagado->hasFocus());
        QCOMPARE(pagado->text(), tecleado);
        QCOMPARE(pagado->Valor(), Decimal());
        QCOMPARE(d->TDBImpSaldoInsoluto->Valor(), Decimal(1160));
        TeclearEnFoco(u"580.00"_s);
        PulsarEnFoco(Qt::Key_Tab);
    }
    QTRY_VERIFY(!pagado->hasFocus());
    QCOMPARE(m_mensajes->textos().size(), mensaje.isEmpty() ? 0 : 1);
    QCOMPARE(pagado->Valor(), Decimal(580));
    QCOMPARE(pagado->text(), u"$580.00"_s);
    QCOMPARE(d->TDBImpSaldoInsoluto->Valor(), Decimal(580));

    QTest::mouseClick(d->cmdAgregarPartidaDR, Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 8), u"580.00"_s);
    QCOMPARE(f->TDBMontoP->Valor(), Decimal(580));
}

// The tax frame's pickers: the factor and rate lists, the range, the
// amount, and "Modificar" of a row copied from the invoice.
void tst_frmDetPago::marcoImpuestos()
{
    Recibo();
    frmDetPago *d = Modificar(1);
    QVERIFY(d);
    const auto elementos = [](const QComboBox *combo) {
        QStringList lista;
        for (int i = 0; i < combo->count(); ++i)
            lista << combo->itemText(i);
        return lista;
    };
    Elegir(d->txtTipoImpuesto, u"Retencion"_s);
    QCOMPARE(elementos(d->txtTipoFactor), (QStringList{u"Cuota"_s, u"Tasa"_s}));
    Elegir(d->txtTipoImpuesto, u"Traslado"_s);
    QCOMPARE(elementos(d->txtTipoFactor), (QStringList{u"Cuota"_s, u"Exento"_s, u"Tasa"_s}));

    // A withheld IVA within a range up to 0.16.
    Elegir(d->txtTipoImpuesto, u"Retencion"_s);
    Elegir(d->txtImpuesto, u"IVA"_s);
    Elegir(d->txtTipoFactor, u"Tasa"_s);
    QCOMPARE(elementos(d->txtTasaOCuota), QStringList{u"Rango"_s});
    Elegir(d->txtTasaOCuota, u"Rango"_s);
    QCOMPARE(d->lblRangoTasaOCuota->text(), u"0.000000 - 0.160000"_s);
    QVERIFY(d->tdbRangoTasaOCuota->isEnabled());
    d->tdbBaseImpuesto->setValor(Decimal(1000));
    Teclear(d->tdbRangoTasaOCuota, u"0.35"_s);
    QCOMPARE(d->tdbRangoTasaOCuota->Valor(), Decimal::Leer(u"0.16"_s));
    Teclear(d->tdbRangoTasaOCuota, u"0.053"_s);
    QCOMPARE(d->tdbImporteImpuesto->Valor(), Decimal(53));

    // "Modificar" on the copied row brings its description, factor and rate
    // back; "Eliminar" then drops the pending rewrite.
    d->MSFGDetImpuestos->setCurrentCell(0, 0);
    d->cmdModificaImpuesto->click();
    QCOMPARE(d->txtTipoImpuesto->currentText(), u"Traslado"_s);
    QCOMPARE(d->txtImpuesto->currentText(), u"IVA"_s);
    QCOMPARE(d->txtTipoFactor->currentText(), u"Tasa"_s);
    QCOMPARE(d->txtTasaOCuota->currentText(), u"0.160000"_s);
    QCOMPARE(d->tdbBaseImpuesto->Valor(), Decimal(1000));
    QCOMPARE(d->tdbImporteImpuesto->Valor(), Decimal(160));
    QCOMPARE(d->VImpuestos, 2);
    d->cmdEliminaImpuesto->click();
    QCOMPARE(d->partidaDetImpuesto, 0);
    QCOMPARE(d->VImpuestos, 0);
    QVERIFY(GridSinPartidas(d->MSFGDetImpuestos));

    // With no tax the base box takes the whole payment.
    Teclear(d->TDBImpPagado, u"500"_s);
    QCOMPARE(d->tdbBaseImpuesto->Valor(), Decimal(500));

    // The checks of "Agregar", in their order.
    d->txtTipoImpuesto->setCurrentIndex(-1);
    d->cmdAgregaImpuesto->click();
    Elegir(d->txtTipoImpuesto, u"Traslado"_s);
    d->cmdAgregaImpuesto->click();
    Elegir(d->txtImpuesto, u"IVA"_s);
    d->cmdAgregaImpuesto->click();
    Elegir(d->txtTipoFactor, u"Tasa"_s);
    d->cmdAgregaImpuesto->click();
    QCOMPARE(m_mensajes->textos().mid(1),
             (QStringList{u"El tipo de Impuesto es requerido."_s, u"El Impuesto es requerido."_s,
                          u"El Tipo Factor es requerido."_s, u"La Tasa O Cuota es requerido."_s}));
    QCOMPARE(m_mensajes->mensajes().last().titulo, u"ZORVATCFDI"_s);
    QCOMPARE(d->partidaDetImpuesto, 0);
}

// The invoice total that prorates is that of the receipt's branch; a
// document added by its UUID alone has none, and nothing is prorated.
void tst_frmDetPago::totalDeLaSucursal()
{
    QVERIFY(Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, TOTAL) VALUES ('S2', 'A', 201, 500)"_s));
    frmFacturacion *f = Recibo();
    frmDetPago *d = Modificar(1);
    QVERIFY(d);
    QCOMPARE(TotalFacturaDR, Decimal(1160));
    Teclear(d->TDBImpPagado, u"580"_s);
    QCOMPARE(Impuestos(d), QStringList{u"Traslado|$500.000000|002|Tasa|0.160000|$80.000000"_s});
    d->close();

    f->optAgregaPagoUUID->click();
    f->txtUUIDPagoRel->setText(u"EXT-9"_s);
    f->cmdAgregarPagoUUID->click();
    QCOMPARE(f->PartidaRecepPagos, qint16(3));
    d = Modificar(3);
    QVERIFY(d);
    QCOMPARE(TotalFacturaDR, Decimal());
    QVERIFY(d->txtSerieDR->isEnabled());
    QVERIFY(GridSinPartidas(d->MSFGDetImpuestos));
}

#include "tst_frmDetPago.moc"
