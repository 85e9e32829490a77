/*
 * Drives the invoice window frmFacturacion against billing data prepared on each engine. It checks
 * how the window starts, resets and closes; how the document kind, voucher type, receptor regime,
 * postal code and currency switch other fields; and how related CFDI, paid documents of a receipt
 * and marked lines are added and removed. Each row's init prepares the data and a message
 * recorder, and Abrir builds the window and can pick a kind. Many tests set ModEstandar globals
 * such as FolioTempFactura, PartidasFactura and ControlFactura directly, and seed temporary tax
 * rows through TemporalLinea and TemporalPago for this login and for another one. Counting those
 * rows afterwards shows which ones the window deletes.
 */
#include "BaseDePrueba.h"
#include "DatosFacturacion.h"
#include "DatosImpuestos.h"
#include "DatosLineas.h"
#include "Pruebas.h"
#include "SalidasEncabezado.h"
#include "Teclado.h"

#include "sales/invoice/RegistroFacturacion.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/pos/frmGridTickets.h"
#include "sales/receipts/frmDetPago.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "doclines/AnfitrionDocumento.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/TraspasoCotizacion.h"
#include "output/Reporte.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// Returns every item text in order, whether current or not, so whole catalogs filled into a combo
// can be compared at once.
QStringList Elementos(const QComboBox *combo)
{
    QStringList elementos;
    for (int i = 0; i < combo->count(); ++i)
        elementos << combo->itemText(i);
    return elementos;
}

// The tabs a tab widget shows, by caption.
QStringList Pestanas(const QTabWidget *pestanas)
{
    QStringList visibles;
    for (int i = 0; i < pestanas->count(); ++i)
        if (pestanas->isTabVisible(i))
            visibles << pestanas->tabText(i);
    return visibles;
}

// When the text is missing, QVERIFY2 records the failure and returns from this helper only, with
// the missing text as the message.
void Elegir(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    // setCurrentIndex emits currentIndexChanged but not activated, so this models a change made by
    // code; Activar adds the user's signal.
    combo->setCurrentIndex(i);
}

// A pick of the user: the item becomes current and the combo says it was
// activated.
void Activar(QComboBox *combo, const QString &texto)
{
    Elegir(combo, texto);
    // Emitted by hand because setCurrentIndex never emits activated; slots that react only to the
    // user's pick run only through this path.
    Q_EMIT combo->activated(combo->currentIndex());
}

// Reads the single value of the query, for example a COUNT(*) or one looked-up column, as an int.
int Filas(const QString &sql, const QVariantList &valores = {})
{
    return Valor(sql, valores).toInt();
}

bool TemporalLinea(qint32 folio, const QString &quien, int control)
{
    return Ejecutar(u"INSERT INTO TEMP_IMPUESTOS (FOLIO_TEMP, QUIEN, CONTROL, PARTIDA, ARTICULO, "
                    u"RETENCIONOTRASLADO, BASE, IMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE) "
                    u"VALUES (?, ?, ?, 1, 'A1', 'Traslado', 100, '002', 'Tasa', 0.16, 16)"_s,
                    {folio, quien, control});
}

bool TemporalPago(qint32 folio, const QString &quien, int partidaDR)
{
    // Adds one temporary payment-tax row for the folio, login and paid-document row, with
    // CONTROL_RP and PARTIDA_IMPUESTO fixed at 1.
    return Ejecutar(u"INSERT INTO TEMP_IMPUESTOS_PAGOS_DR (FOLIO_TEMP, QUIEN, CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO) "
                    u"VALUES (?, ?, 1, ?, 1)"_s,
                    {folio, quien, partidaDR});
}

} // namespace

// The invoice window: how it starts and is reset, what the document kind,
// the receptor and voucher fields switch, the related CFDI, the paid
// documents of a receipt and the removal of marked lines.
class tst_frmFacturacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Data functions that call AgregarMotores give one row per engine with only the "motor"
    // column, which init reads.
    void arranque_data() { AgregarMotores(); }
    void arranque();
    void usuarioSinAlmacen_data() { AgregarMotores(); }
    void usuarioSinAlmacen();
    void tiposDeDocumento_data();
    void tiposDeDocumento();
    void nuevoDocumento_data() { AgregarMotores(); }
    void nuevoDocumento();
    void elegirDeNuevo_data();
    void elegirDeNuevo();
    void cierre_data() { AgregarMotores(); }
    void cierre();
    void desdeCotizacion_data() { AgregarMotores(); }
    void desdeCotizacion();
    void tipoDeComprobante_data();
    void tipoDeComprobante();
    void regimenReceptor_data() { AgregarMotores(); }
    void regimenReceptor();
    void codigoPostal_data() { AgregarMotores(); }
    void codigoPostal();
    void moneda_data() { AgregarMotores(); }
    void moneda();
    void formatoDelRecibo_data() { AgregarMotores(); }
    void formatoDelRecibo();
    void salidasDelEncabezado_data() { SalidasEncabezado::AgregarCasos(); }
    void salidasDelEncabezado();
    void relacionados_data() { AgregarMotores(); }
    void relacionados();
    void documentosDelPago_data() { AgregarMotores(); }
    void documentosDelPago();
    void datosDelPago_data() { AgregarMotores(); }
    void datosDelPago();
    void quitarPartidas_data() { AgregarMotores(); }
    void quitarPartidas();
    void numeroDeLineaNueva_data() { AgregarMotores(); }
    void numeroDeLineaNueva();
    void ventanasPorNombre_data() { AgregarMotores(); }
    void ventanasPorNombre();
    void teclaF5YFoco_data() { AgregarMotores(); }
    void teclaF5YFoco();

private:
    // Replaces any window left from earlier in the same test, optionally picking a document kind
    // by its text.
    frmFacturacion *Abrir(const QString &documento = {});

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // Owns the window under test; cleanup zeroes PartidasFactura before destroying it, so
    // destruction raises no question about unsaved lines.
    std::unique_ptr<frmFacturacion> m_ventana;
};
KANTELO_PRUEBA(tst_frmFacturacion)

void tst_frmFacturacion::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // A failed preparation fails the row before the test body runs.
    QVERIFY(DatosFacturacion::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_frmFacturacion::cleanup()
{
    if (m_ventana) {
        // Closing asks nothing of a test that left lines behind.
        ModEstandar::PartidasFactura = 0;
        // Destroyed while the recorder still exists, so anything shown during destruction is still
        // captured.
        m_ventana.reset();
    }
    m_mensajes.reset();
    m_base.Limpiar();
}

frmFacturacion *tst_frmFacturacion::Abrir(const QString &documento)
{
    // make_unique builds the new window before the assignment destroys the previous one, so the
    // old window's global state still stands while the new one starts.
    m_ventana = std::make_unique<frmFacturacion>();
    // With no kind given, the combo stays at index -1, as arranque expects.
    if (!documento.isEmpty())
        m_ventana->cmbDocumento->setCurrentText(documento);
    return m_ventana.get();
}

void tst_frmFacturacion::arranque()
{
    frmFacturacion *f = Abrir();
    // A login with a branch and a warehouse starts without any message box.
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(f->windowTitle(), u"Generar Facturación"_s);
    QCOMPARE(f->cmbDocumento->currentIndex(), -1);
    QCOMPARE(Elementos(f->cmbDocumento), (QStringList{u"Factura"_s, u"Recibo de Pago"_s, u"Factura Global"_s}));
    QCOMPARE(f->cmbSucursal->currentText(), u"S1"_s);
    QCOMPARE(f->CmbAlmacen->currentText(), u"1"_s);
    QCOMPARE(f->TxtVendedor->text(), u"Juan Pérez"_s);
    // Branch, warehouse and seller come from the login and are shown locked.
    for (QWidget *bloqueado : {static_cast<QWidget *>(f->cmbSucursal), static_cast<QWidget *>(f->CmbAlmacen),
                               static_cast<QWidget *>(f->TxtVendedor)})
        QVERIFY(!bloqueado->isEnabled());
    QCOMPARE(f->txtRegimen->text(), u"601"_s);
    QCOMPARE(f->txtLugarExpedicion->text(), u"64000"_s);
    QCOMPARE(f->TipoDocumento, u"Factura"_s);
    // Reporte::Detallado is a global that chckDetallado writes, as datosDelPago shows; opening
    // leaves it at 0.
    QCOMPARE(Reporte::Detallado, qint16(0));
    // Names as stored, in one order on both engines; RFCs trimmed.
    QCOMPARE(Elementos(f->txtNombreCliente),
             (QStringList{u"ABARROTES EL SOL"_s, u"MOSTRADOR"_s, u"ZAPATERIA LA BOTA  "_s}));
    QCOMPARE(Elementos(f->txtRFC), (QStringList{u"AES020202CD2"_s, u"XAXX010101000"_s, u"ZAP010101AB1"_s}));
    // Each RFC entry carries its customer's id as item data; index 2 is the third entry of the
    // list above.
    QCOMPARE(f->txtRFC->itemData(2).toInt(), DatosFacturacion::Cliente(u"ZAPATERIA LA BOTA  "_s));
    // Promissory note and service on; warranty, promotions, coupons off.
    QVERIFY(f->chkPagare->isChecked());
    QCOMPARE(f->TextoPagare, u"3/30"_s);
    QVERIFY(f->chkServicio->isChecked());
    QCOMPARE(f->TextoServicio, u"Servicio a domicilio"_s);
    QCOMPARE(f->TextoGarantia, QString());
    for (QCheckBox *apagada : {f->chkGarantia, f->chkPromocion, f->chkCupon})
        QVERIFY(!apagada->isEnabled());
    QCOMPARE(f->txtExportacion->currentText(), u"01 - No aplica"_s);
    QCOMPARE(f->txtRegimenFiscalReceptor->currentIndex(), -1);
    QCOMPARE(f->txtRegimenFiscalReceptor->count(), 3);
    // With the related CFDI box off, only two tabs show; ticking chkTipoRelacion adds a third, as
    // nuevoDocumento and relacionados check.
    QCOMPARE(Pestanas(f->SSTab1), (QStringList{u"Datos Cliente"_s, u"DatosFactura"_s}));
    QCOMPARE(Pestanas(f->SSTab2), (QStringList{u"Detalle Articulos"_s, u"Detalle Impuestos"_s}));
    QCOMPARE(f->MSFGFactura->columnCount(), 20);
    QCOMPARE(f->MSFGFactura->rowCount(), 1);
    QCOMPARE(f->MSFlexGridImpuestos->columnCount(), 9);
    QCOMPARE(f->MSFlexGridRecepcion->columnCount(), 13);
    // Hidden column 12 of the paid-documents grid holds 1 for a document found in the system and 0
    // for an outside UUID, as documentosDelPago shows.
    QVERIFY(f->MSFlexGridRecepcion->isColumnHidden(12));
    QCOMPARE(f->MSFGrelacionados->horizontalHeaderItem(0)->text(), u"UUID"_s);
    QCOMPARE(f->DTPFechaPago->date(), QDate::currentDate());
    // The line routines find the window as the invoice.
    QCOMPARE(AnfitrionDe(Origen::Factura), static_cast<AnfitrionDocumento *>(f));
    // The ticket picker comes with the point of sale; a command whose
    // routine is not there stays disabled.
    QVERIFY(ModVentanas::Registrada(u"frmGridTickets"_s));
    QVERIFY(f->cmdCargarTicket()->isEnabled());
    // The preview button is enabled exactly when the static VistaPreviaDocumento hook is set.
    QCOMPARE(f->cmdPreview->isEnabled(), bool(frmFacturacion::VistaPreviaDocumento));
}

void tst_frmFacturacion::usuarioSinAlmacen()
{
    // A login with no branch or warehouse reports it once and leaves the branch list, the seller
    // and the regime empty.
    ModEstandar::UsuarioSesion = u"SINALMACEN"_s;
    Abrir();
    QCOMPARE(m_mensajes->textos(), QStringList{u"No tiene asignado una Sucursal ni almacen"_s});
    QCOMPARE(m_ventana->cmbSucursal->count(), 0);
    QCOMPARE(m_ventana->TxtVendedor->text(), QString());
    QVERIFY(m_ventana->txtRegimen->text().isEmpty());
    // Destroyed before the login and the branch data change, so the second window starts from the
    // changed values.
    m_ventana.reset();

    // A branch without its regime says so; the set-up goes on.
    ModEstandar::UsuarioSesion = DatosFacturacion::Login;
    // A regime made only of spaces counts as missing: the window warns, yet the seller is still
    // filled in.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET REGIMEN = '  '"_s));
    m_mensajes->limpiar();
    Abrir();
    QCOMPARE(m_mensajes->textos(), QStringList{u"Debe capturar el regimen Fiscal de la Empresa..."_s});
    QCOMPARE(m_ventana->TxtVendedor->text(), u"Juan Pérez"_s);
    QVERIFY(m_ventana->txtRegimen->text().isEmpty());
}

// Four rows per engine: a plain invoice, an invoice whose global box is ticked by hand, a receipt
// and a global invoice. "nombre" is the receptor name expected, "global" whether the box ends
// ticked, and "clienteAbierto" whether name and RFC stay editable. "moneda" is the currency code
// the current entry starts with.
void tst_frmFacturacion::tiposDeDocumento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("ingresoPor");
    QTest::addColumn<QStringList>("comprobantes");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("global");
    QTest::addColumn<bool>("clienteAbierto");
    QTest::addColumn<QStringList>("pestanas");
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<bool>("marcarGlobal");
    const QStringList factura = {u"Detalle Articulos"_s, u"Detalle Impuestos"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura"))
            << motor << u"Factura"_s << u"VENTA"_s << QStringList{u"I - Ingreso"_s, u"T - Traslado"_s} << QString()
            << false << true << factura << u"MXN"_s << false;
        QTest::newRow(NombreFila(motor, "factura con la casilla global"))
            << motor << u"Factura"_s << u"VENTA"_s << QStringList{u"I - Ingreso"_s, u"T - Traslado"_s}
            << u"PUBLICO EN GENERAL"_s << true << true << factura << u"MXN"_s << true;
        QTest::newRow(NombreFila(motor, "recibo"))
            << motor << u"Recibo de Pago"_s << u"PAGO"_s << QStringList{u"P - Pago"_s} << QString() << false << true
            << QStringList{u"Forma de Pago"_s} << u"XXX"_s << false;
        // The global kind lists no voucher types; its current voucher text is checked separately
        // in the body.
        QTest::newRow(NombreFila(motor, "global"))
            << motor << u"Factura Global"_s << u"VENTA GLOBAL"_s << QStringList{} << u"PUBLICO EN GENERAL"_s << true
            << false << factura << u"MXN"_s << false;
    }
}

void tst_frmFacturacion::tiposDeDocumento()
{
    QFETCH(QString, documento);
    QFETCH(QString, ingresoPor);
    QFETCH(QStringList, comprobantes);
    QFETCH(QString, nombre);
    QFETCH(bool, global);
    QFETCH(bool, clienteAbierto);
    QFETCH(QStringList, pestanas);
    QFETCH(QString, moneda);
    QFETCH(bool, marcarGlobal);
    frmFacturacion *f = Abrir(documento);
    // The box alone fills the generic receptor; the kind locks it.
    if (marcarGlobal)
        f->chkFGlobal->setChecked(true);
    QCOMPARE(f->txtIngresoPor->text(), ingresoPor);
    QCOMPARE(Elementos(f->txtTipoDeComprobante), comprobantes);
    QCOMPARE(f->chkFGlobal->isChecked(), global);
    // The box is locked only when the global kind ticks it; ticked by hand on a plain invoice it
    // stays enabled.
    QCOMPARE(f->chkFGlobal->isEnabled(), !global || marcarGlobal);
    // The FacturaGlobal global mirrors the ticked box as 1 or 0.
    QCOMPARE(ModEstandar::FacturaGlobal, global ? 1 : 0);
    QCOMPARE(f->txtNombreCliente->currentText(), nombre);
    QCOMPARE(f->txtNombreCliente->isEnabled(), clienteAbierto);
    QCOMPARE(f->txtRFC->isEnabled(), clienteAbierto);
    // The hand-ticked row ends after the generic receptor's RFC and postal code; the rest of its
    // fields are the plain invoice's.
    if (marcarGlobal) {
        QCOMPARE(f->txtRFC->currentText(), u"XAXX010101000"_s);
        QCOMPARE(f->txtCodigoPostal->text(), u"64000"_s);
        return;
    }
    // Periodicity can be edited only on the global kind.
    QCOMPARE(f->txtPeriodicidad->isEnabled(), global && !marcarGlobal);
    QCOMPARE(Pestanas(f->SSTab2), pestanas);
    // Compared by prefix because each entry holds the code and the name, for example "MXN - Peso
    // Mexicano".
    QVERIFY(f->txtMoneda->currentText().startsWith(moneda));
    // A receipt locks the payment complement on, locks the form and method of payment, leaves the
    // method empty and sets the use to CP01.
    if (documento == u"Recibo de Pago"_s) {
        QVERIFY(f->chckComplementoPago->isChecked());
        QVERIFY(!f->chckComplementoPago->isEnabled());
        QVERIFY(!f->txtFormaPago->isEnabled());
        QVERIFY(!f->txtMetodoPago->isEnabled());
        QCOMPARE(f->txtMetodoPago->currentText(), QString());
        QCOMPARE(f->txtUsoCFDI->currentText(), u"CP01 - Pagos"_s);
    }
    if (global) {
        QCOMPARE(f->txtTipoDeComprobante->currentText(), u"I - Ingreso"_s);
        QCOMPARE(f->txtRFC->currentText(), u"XAXX010101000"_s);
        QCOMPARE(f->txtUsoCFDI->currentText(), u"S01 - Sin efectos fiscales"_s);
        QCOMPARE(f->txtRegimenFiscalReceptor->currentText(), u"616 - Sin obligaciones fiscales"_s);
        QCOMPARE(f->txtCodigoPostal->text(), u"64000"_s);
        QCOMPARE(f->txtCiudad->currentText(), u"MONTERREY"_s);
        QCOMPARE(f->txtDireccion->text(), u"AV. JUAREZ 100"_s);
        // Back to an invoice: the generic receptor goes as a customer whose
        // boxes the clerk empties goes, its city with it; the regime stays.
        f->cmbDocumento->setCurrentText(u"Factura"_s);
        QVERIFY(!f->chkFGlobal->isChecked());
        QVERIFY(f->chkFGlobal->isEnabled());
        QCOMPARE(f->txtNombreCliente->currentText(), QString());
        QCOMPARE(f->txtCodigoPostal->text(), QString());
        QCOMPARE(f->txtRegimenFiscalReceptor->currentText(), u"616 - Sin obligaciones fiscales"_s);
        QCOMPARE(f->txtCiudad->currentText(), QString());
        QVERIFY(f->txtNombreCliente->isEnabled());
    }
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacion::nuevoDocumento()
{
    frmFacturacion *f = Abrir(u"Factura Global"_s);
    // Seeds folio 5 line rows and folio 7 payment rows for this login and for "OTRO", so the reset
    // can be shown to delete only this login's rows.
    f->FolioTempImpPagos = 7;
    ModEstandar::FolioTempFactura = 5;
    ModEstandar::PartidasFactura = 1;
    QVERIFY(TemporalLinea(5, DatosFacturacion::Login, 1));
    QVERIFY(TemporalLinea(5, u"OTRO"_s, 1));
    QVERIFY(TemporalPago(7, DatosFacturacion::Login, 1));
    QVERIFY(TemporalPago(7, u"OTRO"_s, 1));
    f->txtObservaciones->setText(u"algo"_s);
    // Every numeric box gets 7, so any box the reset leaves non-zero names itself in the failure
    // message.
    const QList<CajaNumero *> numeros = f->findChildren<CajaNumero *>();
    // More than 20 found shows the search reached the window's boxes, so the loop below is not
    // empty.
    QVERIFY(numeros.size() > 20);
    for (CajaNumero *numero : numeros)
        numero->setValor(Decimal(7));
    // The tax-rate box is set to 16 after the loop; the reset leaves it at 16, as checked below.
    f->tdbImpuesto->setValor(Decimal(16));
    f->chkTipoRelacion->setChecked(true);
    QCOMPARE(Pestanas(f->SSTab1).size(), 3);
    // Counted before the reset, so a reset that appended the payment-form catalog a second time
    // would show up as a larger count.
    const int catalogo = f->txtFormaPago->count();

    // Clicking "new" runs the same reset that ends a saved document.
    f->CmdNuevaFacturacion->click();
    QCOMPARE(f->txtObservaciones->text(), QString());
    QCOMPARE(f->txtIngresoPor->text(), u"VENTA GLOBAL"_s);
    for (CajaNumero *numero : numeros)
        if (numero != f->tdbImpuesto && numero != f->TDBTipoCambioP)
            QVERIFY2(numero->Valor().EsCero(), qPrintable(numero->objectName()));
    QCOMPARE(f->tdbImpuesto->Valor(), Decimal(16));
    // The payment is in pesos again, at their rate.
    QCOMPARE(f->txtMonedaP->currentText(), u"MXN - Peso Mexicano"_s);
    QCOMPARE(f->TDBTipoCambioP->Valor(), Decimal(1));
    QVERIFY(!f->chkTipoRelacion->isChecked());
    QCOMPARE(Pestanas(f->SSTab1), (QStringList{u"Datos Cliente"_s, u"DatosFactura"_s}));
    // Only this login's rows of the two folios go.
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 1);
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE QUIEN = 'OTRO'"_s), 1);
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR"_s), 1);
    // The payment folio number is kept even though this login's rows under it are gone, while the
    // invoice folio and the line count go back to 0.
    QCOMPARE(f->FolioTempImpPagos, 7);
    QCOMPARE(ModEstandar::FolioTempFactura, 0);
    QCOMPARE(ModEstandar::PartidasFactura, 0);
    // Kind kept, the global box unticked and locked.
    QCOMPARE(f->cmbDocumento->currentText(), u"Factura Global"_s);
    QVERIFY(!f->chkFGlobal->isChecked());
    QVERIFY(!f->chkFGlobal->isEnabled());
    QCOMPARE(ModEstandar::FacturaGlobal, 0);
    // Every catalog listed once, the branch read again.
    QCOMPARE(f->txtFormaPago->count(), catalogo);
    QCOMPARE(f->txtRegimenFiscalReceptor->count(), 3);
    QCOMPARE(f->cmbSucursal->count(), 1);
    QCOMPARE(Pestanas(f->SSTab2), (QStringList{u"Detalle Articulos"_s, u"Detalle Impuestos"_s}));
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// A new document (the reset a saved one ends with too) shows the invoice's
// tabs whatever the kind; choosing the kind or the voucher type again, the
// entry already shown included, applies it again, once.
void tst_frmFacturacion::elegirDeNuevo_data()
{
    // "porComprobante" picks through the voucher-type combo instead of the kind combo. An empty
    // "rfc" means no generic receptor is expected, and a set one means the global kind applied.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<bool>("porComprobante");
    QTest::addColumn<QString>("eleccion");
    QTest::addColumn<QStringList>("pestanas");
    QTest::addColumn<QString>("comprobante");
    QTest::addColumn<bool>("complemento");
    QTest::addColumn<QString>("rfc");
    const QStringList factura = {u"Detalle Articulos"_s, u"Detalle Impuestos"_s};
    const QStringList pago = {u"Forma de Pago"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Five rows per engine: the same receipt, kind or voucher picked again, the global kind
        // picked again, a switch from invoice to global and one from receipt to invoice.
        QTest::newRow(NombreFila(motor, "recibo otra vez"))
            << motor << u"Recibo de Pago"_s << false << u"Recibo de Pago"_s << pago << u"P - Pago"_s << true
            << QString();
        QTest::newRow(NombreFila(motor, "pago otra vez"))
            << motor << u"Recibo de Pago"_s << true << u"P - Pago"_s << pago << u"P - Pago"_s << true << QString();
        QTest::newRow(NombreFila(motor, "global otra vez"))
            << motor << u"Factura Global"_s << false << u"Factura Global"_s << factura << u"I - Ingreso"_s << false
            << u"XAXX010101000"_s;
        QTest::newRow(NombreFila(motor, "de factura a global"))
            << motor << u"Factura"_s << false << u"Factura Global"_s << factura << u"I - Ingreso"_s << false
            << u"XAXX010101000"_s;
        QTest::newRow(NombreFila(motor, "de recibo a factura"))
            << motor << u"Recibo de Pago"_s << false << u"Factura"_s << factura << u"I - Ingreso"_s << false
            << QString();
    }
}

void tst_frmFacturacion::elegirDeNuevo()
{
    QFETCH(QString, documento);
    QFETCH(bool, porComprobante);
    QFETCH(QString, eleccion);
    QFETCH(QStringList, pestanas);
    QFETCH(QString, comprobante);
    QFETCH(bool, complemento);
    QFETCH(QString, rfc);
    frmFacturacion *f = Abrir(documento);
    // Shown and waited for, so the list pick below acts on an exposed window.
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    // After the reset the kind stays, yet the tabs are the invoice's and FacturaGlobal is 0
    // whatever the kind, so the pick below has something to change.
    f->CmdNuevaFacturacion->click();
    QCOMPARE(f->cmbDocumento->currentText(), documento);
    QCOMPARE(Pestanas(f->SSTab2), (QStringList{u"Detalle Articulos"_s, u"Detalle Impuestos"_s}));
    QCOMPARE(ModEstandar::FacturaGlobal, 0);

    // Choosing the entry already shown must still apply its effects.
    EscogerDeLista(porComprobante ? f->txtTipoDeComprobante : f->cmbDocumento, eleccion);
    QCOMPARE(Pestanas(f->SSTab2), pestanas);
    QCOMPARE(f->txtTipoDeComprobante->currentText(), comprobante);
    QCOMPARE(f->chckComplementoPago->isChecked(), complemento);
    QCOMPARE(f->txtRFC->currentText(), rfc);
    // The generic RFC stands for the global kind: FacturaGlobal is 1 and the box is ticked exactly
    // when an RFC is expected.
    QCOMPARE(ModEstandar::FacturaGlobal, rfc.isEmpty() ? 0 : 1);
    QCOMPARE(f->chkFGlobal->isChecked(), !rfc.isEmpty());
    if (eleccion == u"Recibo de Pago"_s) {
        QVERIFY(!f->txtMetodoPago->isEnabled());
        QCOMPARE(f->txtMetodoPago->currentText(), QString());
    }
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacion::cierre()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    // One line row of this login and payment rows for this login and for "OTRO"; a non-zero line
    // count makes closing ask first.
    f->FolioTempImpPagos = 7;
    ModEstandar::FolioTempFactura = 5;
    QVERIFY(TemporalLinea(5, DatosFacturacion::Login, 1));
    QVERIFY(TemporalPago(7, DatosFacturacion::Login, 1));
    QVERIFY(TemporalPago(7, u"OTRO"_s, 1));
    ModEstandar::PartidasFactura = 1;

    // No keeps the window and every row; "Salir" empties the texts anyway.
    m_mensajes->Responder(Mensajes::Respuesta::No);
    f->cmdSalir->click();
    QCOMPARE(m_mensajes->textos(), QStringList{u"Hay partidas agregadas, ¿Esta seguro que desea salir?..."_s});
    QCOMPARE(m_mensajes->mensajes().constFirst().titulo, u"Kantelo"_s);
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 1);
    // With No, both payment rows stay, as does the line row.
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR"_s), 2);

    m_mensajes->limpiar();
    // With Yes, close() succeeds and this login's rows go from both tables; the row of "OTRO"
    // stays, leaving one payment row.
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QVERIFY(f->close());
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 0);
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR"_s), 1);

    // An empty window asks nothing and still clears the payment's rows.
    QVERIFY(TemporalLinea(5, DatosFacturacion::Login, 1));
    QVERIFY(TemporalPago(7, DatosFacturacion::Login, 1));
    // With no lines, closing asks nothing.
    ModEstandar::PartidasFactura = 0;
    m_mensajes->limpiar();
    QVERIFY(f->close());
    QCOMPARE(m_mensajes->textos(), QStringList{});
    // The line row added above survives this close, while this login's new payment row is deleted:
    // only the row of "OTRO" remains.
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 1);
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR"_s), 1);
}

void tst_frmFacturacion::desdeCotizacion()
{
    // Registered again so ModVentanas::Mostrar builds the window through the program's own
    // registration instead of Abrir; the test deletes it at the end.
    ModVentanas::Quitar(u"frmFacturacion"_s);
    RegistroFacturacion::RegistrarVentanas();
    // qobject_cast yields null when the shown widget is not a frmFacturacion, which fails the
    // check below.
    auto *f = qobject_cast<frmFacturacion *>(ModVentanas::Mostrar(u"frmFacturacion"_s));
    QVERIFY(f);
    AnfitrionDocumento *anfitrion = AnfitrionDe(Origen::Factura);
    QCOMPARE(anfitrion, static_cast<AnfitrionDocumento *>(f));
    // A 3-line quote comes into the real window: its rows, one control
    // number each, every line's own taxes under the window's folio.
    QVERIFY(crearCotizacion(u"Q"_s, 7,
                            {{u"A1"_s, u"2"_s, u"100"_s, u"0"_s, u"43211500"_s, u"H87"_s, 11,
                              {u"Traslado|002|0.16"_s}},
                             {u"B2"_s, u"1"_s, u"50"_s, u"5"_s, u"43211500"_s, u"H87"_s, 12,
                              {u"Traslado|002|0.16"_s, u"Retencion|001|0.1"_s}},
                             {u"S1"_s, u"3"_s, u"10"_s, u"0"_s, u"43211500"_s, u"E48"_s, 13, {}}}));
    QVERIFY(Pasar_Cotizacion_A_MSFGFactura(u"Q"_s, 7));
    QCOMPARE(f->MSFGFactura->rowCount(), 3);
    QCOMPARE((QStringList{Celda(f->MSFGFactura, 1, ColLinea::Articulo), Celda(f->MSFGFactura, 2, ColLinea::Articulo),
                          Celda(f->MSFGFactura, 3, ColLinea::Articulo)}),
             (QStringList{u"A1"_s, u"B2"_s, u"S1"_s}));
    QCOMPARE((QStringList{Celda(f->MSFGFactura, 1, ColLinea::Partida), Celda(f->MSFGFactura, 2, ColLinea::Partida),
                          Celda(f->MSFGFactura, 3, ColLinea::Partida)}),
             (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempFactura),
             (QStringList{u"1 1 A1 Traslado 002 Tasa 200 0.16 32"_s, u"2 1 B2 Traslado 002 Tasa 45 0.16 7.2"_s,
                          u"2 2 B2 Retencion 001 Tasa 45 0.1 4.5"_s}));
    // One tax-grid row for each of the three temporary rows.
    QCOMPARE(f->MSFlexGridImpuestos->rowCount(), 3);
    QCOMPARE(f->TipoDocumento, u"Factura"_s);
    // Setting the same kind again through the host interface leaves the kind, the button caption
    // and the unpicked kind combo as they were.
    anfitrion->PonerTipoDocumento(u"Factura"_s);
    QCOMPARE(f->TipoDocumento, u"Factura"_s);
    QCOMPARE(f->cmdGenerar->text(), u"Generar Documento"_s);
    QVERIFY(f->cmdCargarTicket()->isHidden());
    QCOMPARE(f->cmbDocumento->currentIndex(), -1);
    // Zeroed so closing asks no question about the three lines.
    ModEstandar::PartidasFactura = 0;
    f->close();
    delete f;
}

void tst_frmFacturacion::tipoDeComprobante_data()
{
    // Each row types a voucher type and expects the payment methods offered, the payment form
    // shown, the complement box and the tabs. The last row types "Traslado" alone, without its
    // code.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("metodos");
    QTest::addColumn<QString>("formaPago");
    QTest::addColumn<bool>("complemento");
    QTest::addColumn<QStringList>("pestanas");
    const QStringList factura = {u"Detalle Articulos"_s, u"Detalle Impuestos"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "ingreso"))
            << motor << u"I - Ingreso"_s
            << QStringList{u"PPD - Pago en parcialidades o diferido"_s, u"PUE - Pago en una sola exhibición"_s}
            << QString() << false << factura;
        QTest::newRow(NombreFila(motor, "egreso"))
            << motor << u"E - Egreso"_s
            << QStringList{u"PPD - Pago en parcialidades o diferido"_s, u"PUE - Pago en una sola exhibición"_s}
            << QString() << false << factura;
        QTest::newRow(NombreFila(motor, "pago"))
            << motor << u"P - Pago"_s << QStringList{u"PPD - Pago en parcialidades o diferido"_s}
            << u"99 - Por definir"_s << true << QStringList{u"Forma de Pago"_s};
        QTest::newRow(NombreFila(motor, "traslado escrito"))
            << motor << u"Traslado"_s << QStringList{u"Pago en una sola exhibición"_s} << u"Por definir"_s << false
            << factura;
    }
}

void tst_frmFacturacion::tipoDeComprobante()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, metodos);
    QFETCH(QString, formaPago);
    QFETCH(bool, complemento);
    QFETCH(QStringList, pestanas);
    frmFacturacion *f = Abrir(u"Factura"_s);
    // The box starts opposite to the expected value, so the check below shows the typed voucher
    // type set it.
    f->chckComplementoPago->setChecked(!complemento);
    // Set as edit text, so the rule runs on the typed text. "Traslado" alone limits the methods to
    // one entry without a code prefix.
    f->txtTipoDeComprobante->setEditText(tipo);
    QCOMPARE(Elementos(f->txtMetodoPago), metodos);
    QCOMPARE(f->txtFormaPago->currentText(), formaPago);
    QCOMPARE(f->chckComplementoPago->isChecked(), complemento);
    QCOMPARE(Pestanas(f->SSTab2), pestanas);

    // The catalog's own "T - Traslado" matches no rule.
    const QStringList antes = Elementos(f->txtMetodoPago);
    // The method list taken just before is compared as a whole, so any refill at all would show.
    f->txtTipoDeComprobante->setEditText(u"T - Traslado"_s);
    QCOMPARE(Elementos(f->txtMetodoPago), antes);
}

void tst_frmFacturacion::regimenReceptor()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    const qint32 zapateria = DatosFacturacion::Cliente(u"ZAPATERIA LA BOTA  "_s);
    // The RFC typed as edit text selects the customer whose regime is picked next.
    f->txtRFC->setEditText(u"ZAP010101AB1"_s);
    // Activar emits activated, which the use list is refilled on; regime 612 offers four uses.
    Activar(f->txtRegimenFiscalReceptor, u"612 - Personas Físicas con Actividades Empresariales y Profesionales"_s);
    QCOMPARE(Elementos(f->txtUsoCFDI),
             (QStringList{u"CP01 - Pagos"_s, u"D01 - Honorarios médicos"_s, u"G03 - Gastos en general"_s,
                          u"S01 - Sin efectos fiscales"_s}));
    // The customer keeps its regime only when a document is saved.
    QVERIFY(Valor(u"SELECT REGIMENFISCALRECEPTOR FROM CLIENTES WHERE ID = ?"_s, {zapateria}).toString().isEmpty());

    // A receipt takes the payments use after the refill.
    f->cmbDocumento->setCurrentText(u"Recibo de Pago"_s);
    Activar(f->txtRegimenFiscalReceptor, u"616 - Sin obligaciones fiscales"_s);
    QCOMPARE(Elementos(f->txtUsoCFDI),
             (QStringList{u"CP01 - Pagos"_s, u"S01 - Sin efectos fiscales"_s}));
    QCOMPARE(f->txtUsoCFDI->currentText(), u"CP01 - Pagos"_s);

    // A global invoice's regime is the generic receptor's: a pick changes nothing.
    f->cmbDocumento->setCurrentText(u"Factura Global"_s);
    // The use list is kept so the regime pick below can be shown to leave it as it was.
    const QStringList usos = Elementos(f->txtUsoCFDI);
    Activar(f->txtRegimenFiscalReceptor, u"601 - General de Ley Personas Morales"_s);
    QCOMPARE(Elementos(f->txtUsoCFDI), usos);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacion::codigoPostal()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    f->txtColonia->setText(u"previa"_s);
    // With a trailing space the code finds nothing: the colony keeps its old text and the state
    // stays empty.
    f->txtCodigoPostal->setText(u"64000 "_s);
    SalidasEncabezado::SalirConTab(f->txtCodigoPostal);
    QCOMPARE(f->txtColonia->text(), u"previa"_s);
    QCOMPARE(f->txtEstado->text(), QString());

    // The exact code fills the state, the municipality, the city list and the colony, replacing
    // the old "previa".
    f->txtCodigoPostal->setText(u"64000"_s);
    SalidasEncabezado::SalirConTab(f->txtCodigoPostal);
    QCOMPARE(f->txtEstado->text(), u"NUEVO LEÓN"_s);
    QCOMPARE(f->txtDelegacion->text(), u"MONTERREY"_s);
    QCOMPARE(Elementos(f->txtCiudad), (QStringList{u"APODACA"_s, u"MONTERREY"_s, u"ÁBREGO"_s}));
    QCOMPARE(f->txtColonia->text(), u"CENTRO"_s);
}

void tst_frmFacturacion::moneda()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    // The currency pick sets the shared FormatoMoneda and applies it to the totals: no decimals
    // for yen, three for the Bahraini dinar.
    Elegir(f->txtMoneda, u"JPY - Yen"_s);
    QCOMPARE(Mod_Consulta_Catalogos_33::FormatoMoneda, u"$##,###,###,##0"_s);
    QCOMPARE(f->tdbTotal->Patron(), u"$##,###,###,##0"_s);
    Elegir(f->txtMoneda, u"BHD - Dinar de Bahrein"_s);
    QCOMPARE(f->tdbSubtotal->Patron(), u"$##,###,###,##0.000"_s);

    // Leaving the currency box on a foreign currency with no rate typed asks for an exchange rate.
    SalidasEncabezado::SalirConTab(f->txtMoneda);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Debe Ingresar un Tipo de Cambio"_s});
    m_mensajes->limpiar();
    // For pesos and for the no-currency code, leaving the box puts the rate back to 1, whatever
    // was typed (20 here), with no message.
    for (const QString &fija : {u"MXN - Peso Mexicano"_s, u"XXX - Los códigos asignados para las transacciones en "
                                                           u"que intervenga ninguna moneda"_s}) {
        f->tdbTipoCambio->setValor(Decimal(20));
        Elegir(f->txtMoneda, fija);
        SalidasEncabezado::SalirConTab(f->txtMoneda);
        QCOMPARE(f->tdbTipoCambio->Valor(), Decimal(1));
    }
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// A receipt's currency, without decimals, shapes its five totals only: the
// next window, opened while that format still stands, keeps the cents of
// its payment's amount and of the payment totals as the clerk types them.
void tst_frmFacturacion::formatoDelRecibo()
{
    const QString sinDecimales = u"$##,###,###,##0"_s;
    frmFacturacion *f = Abrir(u"Recibo de Pago"_s);
    // A receipt's currency is the no-currency code, whose format has no decimals.
    QVERIFY(f->txtMoneda->currentText().startsWith(u"XXX"_s));
    QCOMPARE(Mod_Consulta_Catalogos_33::FormatoMoneda, sinDecimales);
    // The five totals whose pattern follows the currency format.
    const auto totales = [](const frmFacturacion *v) {
        return QList<CajaNumero *>{v->tdbSubtotal, v->tdbDescuento, v->TDBTotalImpuestosTraslados,
                                   v->TDBTotalImpuestosRetenidos, v->tdbTotal};
    };
    for (const CajaNumero *total : totales(f))
        QCOMPARE(total->Patron(), sinDecimales);

    // The second window is built before the first is destroyed, so FormatoMoneda still holds the
    // format without decimals when it starts.
    f = Abrir(u"Recibo de Pago"_s);
    f->show();
    // Waited for until active, so clicks and typing reach its boxes.
    QVERIFY(QTest::qWaitForWindowActive(f));
    for (const CajaNumero *total : totales(f))
        QCOMPARE(total->Patron(), sinDecimales);
    QVERIFY(f->TDBMontoP->isVisible());
    // Click, type into the focused box, then click elsewhere so the typed amount is taken when
    // focus leaves.
    ClicPorLaVentana(f->TDBMontoP);
    TeclearEnFoco(u"123.45"_s);
    ClicPorLaVentana(f->TDBNTotalTrasBaseIVA16);
    TeclearEnFoco(u"106.42"_s);
    ClicPorLaVentana(f->TDBNMontoTotalPagos);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(f->TDBMontoP->Valor(), Decimal::Leer(u"123.45"_s));
    // The typed cents survive in value and in text, unlike the totals' pattern.
    QCOMPARE(f->TDBMontoP->text(), u"$123.45"_s);
    QCOMPARE(f->TDBNTotalTrasBaseIVA16->Valor(), Decimal::Leer(u"106.42"_s));
    QCOMPARE(f->TDBNTotalTrasBaseIVA16->text(), u"$106.42"_s);
}

void tst_frmFacturacion::salidasDelEncabezado()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    // Runs the cases from SalidasEncabezado::AgregarCasos on the window, its currency, rate,
    // postal code and colony boxes, with the recorder to check messages.
    SalidasEncabezado::Probar({f, f->txtMoneda, f->tdbTipoCambio, f->txtCodigoPostal, f->txtColonia},
                              *m_mensajes);
}

void tst_frmFacturacion::relacionados()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    // Ticking the box adds the related-documents tab.
    f->chkTipoRelacion->setChecked(true);
    QVERIFY(Pestanas(f->SSTab1).contains(u"Documentos Relacionados"_s));

    // Typed lower case, kept upper case; found by series and folio.
    f->txtSerieRelacionado->setFocus();
    // keyClicks sends real key events, so input handling runs: "a" is kept as "A", and the "x" in
    // "1x26" is dropped.
    QTest::keyClicks(f->txtSerieRelacionado, u"a"_s);
    QCOMPARE(f->txtSerieRelacionado->text(), u"A"_s);
    QTest::keyClicks(f->txtFolioRelacionado, u"1x26"_s);
    QCOMPARE(f->txtFolioRelacionado->text(), u"126"_s);
    // The search by series and folio finds the UUID of A-126; the unknown folio 999 leaves that
    // UUID in the box.
    f->cmdBuscaRelacionado->click();
    QCOMPARE(f->txtUUID->text(), u"U-126"_s);
    f->txtFolioRelacionado->setText(u"999"_s);
    f->cmdBuscaRelacionado->click();
    QCOMPARE(f->txtUUID->text(), u"U-126"_s);

    // Adds U-126 as row 1 and U-125 as row 2; PartidaRelacionados counts the rows.
    f->cmdAgregaRelacionado->click();
    f->txtUUID->setText(u"U-125"_s);
    f->cmdAgregaRelacionado->click();
    QCOMPARE(f->PartidaRelacionados, qint16(2));
    QCOMPARE(Celda(f->MSFGrelacionados, 1, 0), u"U-126"_s);
    QCOMPARE(Celda(f->MSFGrelacionados, 2, 0), u"U-125"_s);

    // Taken back for correction, it lands at the end again.
    f->MSFGrelacionados->setCurrentCell(0, 0);
    f->cmdModificaRelacionado->click();
    QCOMPARE(f->txtUUID->text(), u"U-126"_s);
    QCOMPARE(f->PartidaRelacionados, qint16(1));
    f->cmdAgregaRelacionado->click();
    QCOMPARE(Celda(f->MSFGrelacionados, 2, 0), u"U-126"_s);

    // A blank UUID is required.
    f->cmdAgregaRelacionado->click();
    QCOMPARE(m_mensajes->textos(), QStringList{u"El campo UUID es requerido"_s});
    m_mensajes->limpiar();

    // Two deletes empty the list: one blank grid row stays, the count is 0, and a single message
    // titled for line validation reports no related rows.
    f->MSFGrelacionados->setCurrentCell(0, 0);
    f->cmdEliminaRelacionado->click();
    f->cmdEliminaRelacionado->click();
    QCOMPARE(f->PartidaRelacionados, qint16(0));
    QCOMPARE(f->MSFGrelacionados->rowCount(), 1);
    QCOMPARE(Celda(f->MSFGrelacionados, 1, 0), QString());
    QCOMPARE(m_mensajes->textos(), QStringList{u"No existen partidas de Comprobantes Relacionados"_s});
    QCOMPARE(m_mensajes->mensajes().constFirst().titulo, u"Kantelo (validando partidas)"_s);
}

void tst_frmFacturacion::documentosDelPago()
{
    frmFacturacion *f = Abrir(u"Recibo de Pago"_s);
    // Partiality 4 after 3 stamped receipts: the unstamped and the cancelled
    // ones do not count.
    f->txtSerieDR->setText(u"A"_s);
    f->txtFolioDR->setText(u"125"_s);
    f->CmdBuscarDR->click();
    QCOMPARE(m_mensajes->textos(), QStringList{});
    // Row 1 holds the found document: its UUID, partiality 4 and "$400.00" in column 7, with 1 in
    // hidden column 12.
    QCOMPARE(f->PartidaRecepPagos, qint16(1));
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 0), u"U-125"_s);
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 6), u"4"_s);
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 7), u"$400.00"_s);
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 1, 12), u"1"_s);
    // A temporary payment folio is taken on the first find and kept for later rows, as checked
    // after the third row.
    QVERIFY(f->FolioTempImpPagos > 0);
    const qint32 folio = f->FolioTempImpPagos;
    // The folio box is emptied after a successful find.
    QVERIFY(f->txtFolioDR->text().isEmpty());

    // A UUID the system does not hold: folio "0", no taxes come along.
    f->optAgregaPagoUUID->click();
    // The UUID option swaps the boxes: the UUID box shows and the series box hides.
    QVERIFY(f->txtUUIDPagoRel->isVisibleTo(f));
    QVERIFY(!f->txtSerieDR->isVisibleTo(f));
    // The padded spaces are trimmed before the row is added.
    f->txtUUIDPagoRel->setText(u"  EXT-9 "_s);
    f->cmdAgregarPagoUUID->click();
    QCOMPARE(f->PartidaRecepPagos, qint16(2));
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 2, 0), u"EXT-9"_s);
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 2, 2), u"0"_s);
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 2, 12), u"0"_s);
    // A126 by its UUID brings its taxes.
    f->txtUUIDPagoRel->setText(u"U-126"_s);
    f->cmdAgregarPagoUUID->click();
    QCOMPARE(f->PartidaRecepPagos, qint16(3));
    QCOMPARE(f->FolioTempImpPagos, folio);
    // Tax rows of row 3 are counted, so the deletion below can be shown to move them to row 2
    // unchanged.
    const int impuestosDe3 =
        Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR WHERE FOLIO_TEMP = ? AND PARTIDA_DR = 3"_s, {folio});
    QVERIFY(impuestosDe3 > 0);

    // The amount: paid ÷ equivalence over the rows.
    PonerCelda(f->MSFlexGridRecepcion, 1, 8, u"$100.00"_s);
    PonerCelda(f->MSFlexGridRecepcion, 3, 8, u"$50.00"_s);
    PonerCelda(f->MSFlexGridRecepcion, 3, 10, u"2"_s);
    f->CalculaMontoPago();
    QCOMPARE(f->TDBMontoP->Valor(), Decimal(125));

    // The middle row goes; the one below keeps its taxes under its new row.
    f->MSFlexGridRecepcion->setCurrentCell(1, 0);
    f->cmdEliminarPartidaDR->click();
    QCOMPARE(f->PartidaRecepPagos, qint16(2));
    QCOMPARE(Celda(f->MSFlexGridRecepcion, 2, 0), u"U-126"_s);
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR WHERE FOLIO_TEMP = ? AND PARTIDA_DR = 2"_s,
                   {folio}),
             impuestosDe3);
    QCOMPARE(f->TDBMontoP->Valor(), Decimal(125));

    // The messages of the searches.
    f->optBuscaPagoFolio->click();
    f->CmdBuscarDR->click();
    f->txtSerieDR->setText(u"B"_s);
    f->txtFolioDR->setText(u"1"_s);
    f->CmdBuscarDR->click();
    f->txtSerieDR->setText(u"A"_s);
    f->txtFolioDR->setText(u"x1"_s);
    f->CmdBuscarDR->click();
    QCOMPARE(m_mensajes->textos(), (QStringList{u"Ingrese el Folio de un Documento Relacionado."_s,
                                                u"No existe esa serie"_s, u"No existe ese folio"_s}));
    QCOMPARE(f->PartidaRecepPagos, qint16(2));
}

void tst_frmFacturacion::datosDelPago()
{
    frmFacturacion *f = Abrir(u"Recibo de Pago"_s);
    // Values typed first, so the cash pick can be seen to clear them.
    f->txtCtaOrdenante->setText(u"0123"_s);
    f->txtCertPago->setText(u"cert"_s);
    // Cash empties and locks the ordering account, its RFC, the payment certificate and the seal,
    // and dims the account label.
    Elegir(f->txtFormaDePagoP, u"01 - Efectivo"_s);
    for (QLineEdit *caja : {f->txtRFCEmisorCtaOrd, f->txtCtaOrdenante, f->txtCertPago, f->txtSelloPago}) {
        QVERIFY(!caja->isEnabled());
        QCOMPARE(caja->text(), QString());
    }
    QVERIFY(!f->lblCtaOrdenante->isEnabled());
    // A transfer opens the account and the chain type, but the certificate stays locked.
    Elegir(f->txtFormaDePagoP, u"03 - Transferencia electrónica de fondos"_s);
    QVERIFY(f->txtCtaOrdenante->isEnabled());
    QVERIFY(f->txtTipoCadPago->isEnabled());
    QVERIFY(!f->txtCertPago->isEnabled());

    // The complement box and the voucher follow each other.
    f->chckComplementoPago->setEnabled(true);
    f->chckComplementoPago->setChecked(false);
    QCOMPARE(f->txtTipoDeComprobante->currentText(), u"I - Ingreso"_s);
    QCOMPARE(f->txtUsoCFDI->currentText(), QString());
    f->chckComplementoPago->setChecked(true);
    QCOMPARE(f->txtTipoDeComprobante->currentText(), u"P - Pago"_s);
    QCOMPARE(f->txtUsoCFDI->currentText(), u"CP01 - Pagos"_s);

    // The detailed box writes the Reporte::Detallado global directly, 1 when ticked and 0 when
    // not.
    f->chckDetallado->setChecked(true);
    QCOMPARE(Reporte::Detallado, qint16(1));
    f->chckDetallado->setChecked(false);
    QCOMPARE(Reporte::Detallado, qint16(0));
}

void tst_frmFacturacion::quitarPartidas()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    ModEstandar::FolioTempFactura = 9;
    // The grid is filled cell by cell, so three lines with controls 1–3 each get one tax row of
    // this login under folio 9, and the line count and control counter are set by hand to match.
    for (int control = 1; control <= 3; ++control) {
        if (control > 1)
            AgregarRenglon(f->MSFGFactura);
        PonerCelda(f->MSFGFactura, control, ColLinea::Articulo, u"A1"_s);
        PonerCelda(f->MSFGFactura, control, ColLinea::Descripcion, u"MONITOR 24"_s);
        PonerCelda(f->MSFGFactura, control, ColLinea::Cantidad, u"1.000000"_s);
        PonerCelda(f->MSFGFactura, control, ColLinea::Importe, u"100.000000"_s);
        PonerCelda(f->MSFGFactura, control, ColLinea::Marca, MarcaVacia);
        PonerCelda(f->MSFGFactura, control, ColLinea::Partida, QString::number(control));
        QVERIFY(TemporalLinea(9, DatosFacturacion::Login, control));
    }
    // A row of another login under the same folio, which no removal may touch.
    QVERIFY(TemporalLinea(9, u"OTRO"_s, 1));
    ModEstandar::PartidasFactura = 3;
    ModEstandar::ControlFactura = 3;

    // Lines 1 and 3 marked: line 2 stays with its number and taxes.
    PonerCelda(f->MSFGFactura, 1, ColLinea::Marca, MarcaPuesta);
    PonerCelda(f->MSFGFactura, 3, ColLinea::Marca, MarcaPuesta);
    f->PicBorrar->click();
    QCOMPARE(f->MSFGFactura->rowCount(), 1);
    QCOMPARE(Celda(f->MSFGFactura, 1, ColLinea::Partida), u"2"_s);
    QCOMPARE(ModEstandar::PartidasFactura, 1);
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE QUIEN = ?"_s, {DatosFacturacion::Login}), 1);
    QCOMPARE(Filas(u"SELECT CONTROL FROM TEMP_IMPUESTOS WHERE QUIEN = ?"_s, {DatosFacturacion::Login}), 2);
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE QUIEN = 'OTRO'"_s), 1);
    // The transferred-tax total is the remaining row's 16 from TemporalLinea.
    QCOMPARE(f->TDBTotalImpuestosTraslados->Valor(), Decimal(16));
    // A later line never takes a number still on the grid.
    QCOMPARE(SiguienteControl(f->MSFGFactura, ModEstandar::ControlFactura), 3);

    // The last line, marked: one blank row, tickets loadable again, zeros.
    PonerCelda(f->MSFGFactura, 1, ColLinea::Marca, MarcaPuesta);
    // Called directly; this runs the same removal as the button.
    f->EliminarPartidasMarcadas();
    QCOMPARE(f->MSFGFactura->rowCount(), 1);
    QCOMPARE(Celda(f->MSFGFactura, 1, ColLinea::Articulo), QString());
    QCOMPARE(ModEstandar::PartidasFactura, 0);
    // With no lines left, loading tickets is possible again and the totals return to zero.
    QVERIFY(f->cmdCargarTicket()->isEnabled());
    QCOMPARE(f->tdbTotal->Valor(), Decimal());
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE QUIEN = ?"_s, {DatosFacturacion::Login}), 0);

    // Lines from tickets stay as they are.
    PonerCelda(f->MSFGFactura, 1, ColLinea::Articulo, u"A1"_s);
    PonerCelda(f->MSFGFactura, 1, ColLinea::Marca, MarcaPuesta);
    ModEstandar::PartidasFactura = 1;
    // DocumentoDeTickets is set only around this click and reset right after, so later tests start
    // with it false.
    DocumentoDeTickets = true;
    f->PicBorrar->click();
    DocumentoDeTickets = false;
    QCOMPARE(Celda(f->MSFGFactura, 1, ColLinea::Articulo), u"A1"_s);
}

// Line 2 of 1-3 removed, then an article added: the new line takes 4, not
// the 3 its neighbour still carries with its taxes.
void tst_frmFacturacion::numeroDeLineaNueva()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    const qint32 cliente = DatosFacturacion::Cliente(u"ZAPATERIA LA BOTA  "_s);
    for (const QString &articulo : {u"A1"_s, u"B2"_s, u"S1"_s})
        QVERIFY(AgregarArticuloDocumento(*f, articulo, cliente, 1, Decimal(1)));
    QCOMPARE(ModEstandar::ControlFactura, 3);
    PonerCelda(f->MSFGFactura, 2, ColLinea::Marca, MarcaPuesta);
    f->EliminarPartidasMarcadas();
    QCOMPARE(Celda(f->MSFGFactura, 2, ColLinea::Partida), u"3"_s);
    QVERIFY(AgregarArticuloDocumento(*f, u"B2"_s, cliente, 1, Decimal(1)));
    QCOMPARE(Celda(f->MSFGFactura, 3, ColLinea::Articulo), u"B2"_s);
    // The new line gets control 4, and control 3 still has exactly one tax row, so the two lines'
    // taxes stay apart.
    QCOMPARE(Celda(f->MSFGFactura, 3, ColLinea::Partida), u"4"_s);
    QCOMPARE(Filas(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND CONTROL = 3"_s,
                   {ModEstandar::FolioTempFactura}),
             1);
}

// The paid document's editor and the ticket picker come with later
// windows: their commands wait for them, and the editor finds the row it is
// given before it loads.
void tst_frmFacturacion::ventanasPorNombre()
{
    // Without the point of sale's picker and the paid document's editor.
    ModVentanas::Quitar(u"frmGridTickets"_s);
    ModVentanas::Quitar(u"frmDetPago"_s);
    // With neither name registered, both commands start disabled.
    frmFacturacion *f = Abrir(u"Recibo de Pago"_s);
    QVERIFY(!f->CmdModPartidaDR->isEnabled());
    QVERIFY(!f->cmdCargarTicket()->isEnabled());

    qint16 renglonAlCargar = -1;
    QWidget *detalle = nullptr;
    QWidget *picker = nullptr;
    // Whatever the outcome, this removes the test's registrations, frees the widgets its factories
    // made and registers the program's ticket and detail windows again, even after a failed check
    // returns early.
    const auto quitar = qScopeGuard([&] {
        ModVentanas::Quitar(u"frmDetPago"_s);
        ModVentanas::Quitar(u"frmGridTickets"_s);
        delete detalle;
        delete picker;
        RegistrarTickets();
        RegistrarDetPago();
    });
    // The factory records which receipt row the window was editing when it built the editor, and
    // returns a plain widget with the named children the window then fills by object name.
    ModVentanas::Registrar(
        u"frmDetPago"_s,
        [&] {
            renglonAlCargar = f->PartidaDRPagoModificando;
            detalle = new QWidget;
            for (const char *nombre : {"txtSerieDR", "txtNumParcialidad"})
                (new QLineEdit(detalle))->setObjectName(QString::fromLatin1(nombre));
            for (const char *nombre : {"tdbFolioDR", "TDBTCambioDR", "TDBImpSaldoAnt", "TDBImpPagado",
                                       "TDBImpSaldoInsoluto", "TDBEquivalenciaDR"})
                (new CajaNumero(detalle))->setObjectName(QString::fromLatin1(nombre));
            (new QLabel(detalle))->setObjectName(u"lblUUID"_s);
            for (const char *nombre : {"txtMetodoPagoDR", "txtMonedaDR", "txtObjetoImp"}) {
                auto *combo = new QComboBox(detalle);
                combo->setObjectName(QString::fromLatin1(nombre));
                // The three combos get the same items, so each value the window picks by text can
                // be found in any of them.
                combo->addItems({u"01 - Uno"_s, u"02 - Sí objeto de impuesto."_s, u"MXN - Peso Mexicano"_s,
                                 u"PPD - Pago en parcialidades o diferido"_s});
            }
            return detalle;
        },
        false);
    // Registering the editor enables its command at once.
    QVERIFY(f->CmdModPartidaDR->isEnabled());
    f->txtSerieDR->setText(u"A"_s);
    f->txtFolioDR->setText(u"125"_s);
    f->CmdBuscarDR->click();
    f->MSFlexGridRecepcion->setCurrentCell(0, 0);
    f->CmdModPartidaDR->click();
    QVERIFY(detalle);
    // The row being edited is set before the editor is built: it is 1 when the factory runs.
    QCOMPARE(renglonAlCargar, qint16(1));
    QCOMPARE(detalle->findChild<QLabel *>(u"lblUUID"_s)->text(), u"U-125"_s);
    QCOMPARE(detalle->findChild<QLineEdit *>(u"txtSerieDR"_s)->text(), u"A"_s);
    // The series is shown but locked.
    QVERIFY(!detalle->findChild<QLineEdit *>(u"txtSerieDR"_s)->isEnabled());
    QCOMPARE(detalle->findChild<CajaNumero *>(u"tdbFolioDR"_s)->Valor(), Decimal(125));
    QCOMPARE(detalle->findChild<QLineEdit *>(u"txtNumParcialidad"_s)->text(), u"4"_s);
    QCOMPARE(detalle->findChild<CajaNumero *>(u"TDBImpSaldoAnt"_s)->Valor(), Decimal(400));
    QCOMPARE(detalle->findChild<QComboBox *>(u"txtObjetoImp"_s)->currentText(), u"02 - Sí objeto de impuesto."_s);
    QCOMPARE(detalle->findChild<QComboBox *>(u"txtMetodoPagoDR"_s)->currentText(),
             u"PPD - Pago en parcialidades o diferido"_s);
    // Removing the registration disables the command again.
    ModVentanas::Quitar(u"frmDetPago"_s);
    QVERIFY(!f->CmdModPartidaDR->isEnabled());

    // The ticket picker, once there, is what "Cargar Ticket" opens.
    ModVentanas::Registrar(
        u"frmGridTickets"_s,
        [&picker] {
            picker = new QWidget;
            return picker;
        },
        false);
    // Registering the ticket picker enables "Cargar Ticket", and clicking it builds the picker.
    QVERIFY(f->cmdCargarTicket()->isEnabled());
    f->cmdCargarTicket()->click();
    QVERIFY(picker);
}

void tst_frmFacturacion::teclaF5YFoco()
{
    // Two subwindows in one area, so activation can move away from the invoice window.
    QMdiArea area;
    frmFacturacion *f = Abrir(u"Factura"_s);
    QMdiSubWindow *marco = area.addSubWindow(f);
    auto *otra = new QWidget;
    QMdiSubWindow *otroMarco = area.addSubWindow(otra);
    area.show();
    marco->show();
    otroMarco->show();
    area.setActiveSubWindow(marco);
    area.activateWindow();
    // Waits until the area is active, so activation changes between subwindows are delivered.
    QVERIFY(QTest::qWaitForWindowActive(&area));

    // F5 from any control switches the search column and focuses the box.
    QTest::keyClick(f->txtObservaciones, Qt::Key_F5);
    // Each F5 swaps between DESCRIPCION and ARTICULO wherever the focus is; a text that is neither
    // stays as it is.
    QCOMPARE(f->cmbBuscar->currentText(), u"DESCRIPCION"_s);
    QTest::keyClick(f->MSFGFactura, Qt::Key_F5);
    QCOMPARE(f->cmbBuscar->currentText(), u"ARTICULO"_s);
    f->cmbBuscar->setEditable(true);
    f->cmbBuscar->setEditText(u"OTRA"_s);
    QTest::keyClick(f->txtObservaciones, Qt::Key_F5);
    QCOMPARE(f->cmbBuscar->currentText(), u"OTRA"_s);

    // Another window of the area taking the activation closes the search;
    // a message box does not.
    f->TxtBusqueda->setText(u"MON"_s);
    // A search in progress: a typed text and the search results shown.
    f->MSFGPartidas->show();
    // A message box leaves the search text as it was.
    Mensajes::Mostrar(u"aviso"_s);
    QCOMPARE(f->TxtBusqueda->text(), u"MON"_s);
    // Activating the other subwindow clears the search text and hides the results.
    area.setActiveSubWindow(otroMarco);
    QCOMPARE(f->TxtBusqueda->text(), QString());
    QVERIFY(f->MSFGPartidas->isHidden());
    // ... and lets the other window keep the activation.
    QCOMPARE(area.activeSubWindow(), otroMarco);
    // Focus does not come back into the invoice window's frame.
    QVERIFY(!marco->isAncestorOf(QApplication::focusWidget()));
    // The test, not the area, owns the window.
    f->setParent(nullptr);
}

#include "tst_frmFacturacion.moc"
