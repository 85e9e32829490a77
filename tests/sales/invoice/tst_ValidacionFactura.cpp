/*
 * Tests the checks a document must pass before it is issued or previewed, and the invoice window
 * that applies their answers. Each data row carries a Cambio that alters one document from Valido
 * or the database. The test snapshots the row counts with Huella, runs ValidarGeneracion or
 * ValidarVistaPrevia, then compares the returned Rechazo and the stock step, and checks the counts
 * did not move. init fetches the "motor" column, so every data function of tst_ValidacionFactura
 * adds it. Globals and window hooks that rows set are reset in cleanup. tst_ReglasFactura covers
 * the rules that need no database and has no init, so its rows carry no engine.
 */
#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CarpetaDatosPrueba.h"
#include "DatosFacturacion.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "sales/invoice/ModFacturacion.h"
#include "sales/invoice/ValidacionFactura.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/receipts/DocumentosPago.h"

#include "core/base/CajaNumero.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;

using Cambio = std::function<void(DocumentoCapturado &)>;
// Registering the std::function alias, and the two enums below, lets QTest store them in data
// columns and QFETCH return them.
Q_DECLARE_METATYPE(Cambio)
Q_DECLARE_METATYPE(Mensajes::Icono)
Q_DECLARE_METATYPE(ModFacturacion::PasoExistencias)

namespace {

// The three document kinds as cmbDocumento shows them; Valido and several tests branch on these
// exact texts.
const QString Factura = u"Factura"_s;
const QString Global = u"Factura Global"_s;
const QString Recibo = u"Recibo de Pago"_s;

// The receipt pays 500 of one related document in pesos, its totals as the
// window shows them at that rate.
void Pagado(DocumentoCapturado &d, const QString &monedaP, const Decimal &tipoCambioP,
            const Decimal &montoTotalPagos)
{
    // The single related document replaces any in documentosPago, so PartidaRecepPagos is set to 1
    // to match. The totals given must follow the amount paid at the rate, or the receipt is
    // refused. For example, 500 paid at 17.5 needs a total of 8750.
    RenglonDocumentoPago r;
    r.monedaDR = u"MXN"_s;
    r.parcialidad.saldoAnterior = 500;
    r.pagado = 500;
    d.documentosPago = {r.Celdas()};
    d.PartidaRecepPagos = 1;
    d.txtMonedaP = monedaP;
    d.TDBTipoCambioP = tipoCambioP;
    d.TDBNMontoTotalPagos = montoTotalPagos;
}

// One document of each kind that passes every check of the fixture's
// branch S1 (invoice series A, payment series P) and customer ABARROTES EL
// SOL; the RFC in lower case, as the shape check allows.
DocumentoCapturado Valido(const QString &tipo)
{
    // Only the fields the checks read are filled. The lines and taxes are given as counts, not as
    // grid rows.
    DocumentoCapturado d;
    d.cmbDocumento = tipo;
    d.cmbSucursal = u"S1"_s;
    d.CmbAlmacen = u"1"_s;
    d.txtLugarExpedicion = u"64000"_s;
    d.txtRegimen = u"601"_s;
    d.txtDireccion = u"AV.  JUAREZ 100"_s;
    d.txtCodigoPostal = u"64000"_s;
    // Eleven other rows change one field of this document, so any other field left unfilled would
    // make them stop at the wrong check.
    d.txtRFC = u"aes020202cd2"_s;
    d.txtExportacion = u"01 - No aplica"_s;
    d.txtRegimenFiscalReceptor = u"601 - General de Ley Personas Morales"_s;
    d.IdClienteSeleccionado = DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s);
    // The total of 116 is the balance the credit check reports when the customer has no limit, as
    // the row "recibo a credito sin limite" expects.
    d.tdbTotal = 116;
    // The receipt returns here, so it never gets a form of payment, a method or line counts; the
    // "recibo" row shows none of them is asked for.
    if (tipo == Recibo) {
        d.txtTipoDeComprobante = u"P - Pago"_s;
        d.txtUsoCFDI = u"CP01 - Pagos"_s;
        // A receipt's own currency is XXX; the payment's currency goes in txtMonedaP instead.
        d.txtMoneda = u"XXX - Los códigos asignados para las transacciones en que intervenga ninguna moneda"_s;
        d.txtFormaDePagoP = u"03 - Transferencia electrónica de fondos"_s;
        d.txtMonedaP = u"MXN - Peso Mexicano"_s;
        // The payment amount equals the 500 paid on the one related document that Pagado adds.
        d.TDBMontoP = 500;
        // The rate is left as a default Decimal for a peso payment; the passing rows show this is
        // enough when the total is 500.
        Pagado(d, d.txtMonedaP, Decimal(), 500);
        // A foreign beneficiary's bank needs no name.
        d.txtRFCEmisorCtaBen = u"XEXX010101000"_s;
        return d;
    }
    d.txtFormaPago = u"01 - Efectivo"_s;
    d.txtTipoDeComprobante = u"I - Ingreso"_s;
    d.txtMetodoPago = u"PUE - Pago en una sola exhibición"_s;
    d.txtUsoCFDI = u"G03 - Gastos en general"_s;
    d.txtMoneda = u"MXN - Peso Mexicano"_s;
    // One line and one tax row, as counts, are enough to pass the line checks; sinImpuestos sets
    // the tax count to 0 to reach its question.
    d.PartidasFactura = 1;
    d.RenglonesImpuestosFactura = 1;
    if (tipo == Global) {
        // The global invoice's receptor regime is 616; the window's fixed values for RFC, name and
        // use are expected later, not set here.
        d.txtRegimenFiscalReceptor = u"616 - Sin obligaciones fiscales"_s;
        d.txtPeriodicidad = u"04 - Mensual"_s;
        d.txtMeses = u"12 - Diciembre"_s;
        // The year of the invoice's date: the server's clock, four minutes back.
        d.dtpAño = QDate(QDateTime::currentDateTime().addSecs(-4 * 60).date().year(), 1, 1);
    }
    return d;
}

// Beside the payment of 500, a related document as the window holds it:
// invoice A-126 when a series is given, else the CFDI of fiscal folio
// EXTERNO-1 that the system does not hold.
Cambio ConDocumento(const QString &serie, const QString &moneda, const Decimal &saldoAnterior,
                    const Decimal &pagado)
{
    // Pagado runs first, so the returned change leaves two related rows: the payment of 500 and
    // this document. That is why the refusals that name it expect grid row 2.
    return [=](DocumentoCapturado &d) {
        Pagado(d, u"MXN - Peso Mexicano"_s, 1, 500);
        RenglonDocumentoPago r;
        // A series gives invoice A-126 by its fiscal folio; no series gives an external one. The
        // refusals name it as "A-126" or "EXTERNO-1".
        r.idDocumento = serie.isEmpty() ? u"EXTERNO-1"_s : u"5FB2822E-396D-4725-8521-CDC4BDD20126"_s;
        r.serie = serie;
        // The external document carries folio "0", so only its identifier names it.
        r.folio = serie.isEmpty() ? u"0"_s : u"126"_s;
        r.monedaDR = moneda;
        r.parcialidad.saldoAnterior = saldoAnterior;
        r.pagado = pagado;
        d.documentosPago.append(r.Celdas());
        d.PartidaRecepPagos = 2;
    };
}

// What the checks may not write: the documents, their lines and taxes, the
// stock and the customers.
QString Huella()
{
    // Only row counts are compared, so a check that updated rows in place without adding or
    // removing any would not show here.
    QStringList cuentas;
    // The capture's tax table is counted too, since the line checks read it.
    for (const char *tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "EXISTENCIAS", "CLIENTES", "TEMP_IMPUESTOS"})
        cuentas << Valor(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabla)).toString();
    // The counts are joined into one text, so a single QCOMPARE shows which table changed.
    return cuentas.join(u',');
}

// A refusal asks the window for exactly this.
void Revisar(const Rechazo &r, const QString &caja, const QString &texto, const QString &titulo,
             Mensajes::Icono icono, bool pintar, bool enfocar)
{
    // A Rechazo converts to true when it refuses. The QVERIFY and QCOMPAREs here return only from
    // this helper, so callers check QTest::currentTestFailed after it.
    QVERIFY(r);
    QCOMPARE(r.caja, caja);
    QCOMPARE(r.texto, texto);
    QCOMPARE(r.titulo, titulo);
    QCOMPARE(r.icono, icono);
    QCOMPARE(r.pintar, pintar);
    QCOMPARE(r.enfocar, enfocar);
}

// An editable combo takes the text as typed. A fixed one selects the matching item, and a text not
// in its list gives index -1, which leaves no item selected.
void Poner(QComboBox *combo, const QString &texto)
{
    if (combo->isEditable())
        combo->setEditText(texto);
    else
        combo->setCurrentIndex(combo->findText(texto));
}

// The focus is in the box (or in the line edit of a combo box).
bool Enfocada(const QWidget *caja)
{
    // A combo's focus sits in its child line edit, hence the ancestor test beside the plain
    // comparison.
    const QWidget *foco = QApplication::focusWidget();
    return foco && (foco == caja || caja->isAncestorOf(foco));
}

} // namespace

// The checks before a document is issued, on captured documents: one valid
// document per kind, then single changes that each stop at one check.
class tst_ValidacionFactura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // initTestCase runs once per class; init and cleanup run around every data row.
    void initTestCase();
    void init();
    void cleanup();

    // Each _data function below adds a "motor" column first, because init fetches it for every
    // row.
    void validos_data();
    void validos();
    void rechazos_data();
    void rechazos();
    void sinImpuestos_data();
    void sinImpuestos();
    void credito_data();
    void credito();
    void carpeta_data();
    void carpeta();
    void existencias_data();
    void existencias();
    void certificado_data();
    void certificado();
    void vistaPrevia_data();
    void vistaPrevia();

    // The window: the answer of a check applied, the key filters and the
    // checks on leaving a box, the re-entry guard.
    void ventanaFactura_data() { AgregarMotores(); }
    // These window tests open a real frmFacturacion on the engine's database and read its boxes'
    // colours and focus.
    void ventanaFactura();
    void ventanaRFCDeCuenta_data() { AgregarMotores(); }
    void ventanaRFCDeCuenta();
    void ventanaGlobal_data() { AgregarMotores(); }
    void ventanaGlobal();
    void teclas_data();
    void teclas();
    void alSalir_data() { AgregarMotores(); }
    void alSalir();
    void reentrada_data() { AgregarMotores(); }
    void reentrada();

private:
    // Opens a window owned by m_ventana on the given document kind. It returns null if the window
    // never becomes active.
    frmFacturacion *Abrir(const QString &documento);

    // Prepared per row by init for the row's engine and emptied by cleanup.
    BaseDePrueba m_base;
    // The data folder where the seal certificate is created; the missing-certificate message is
    // built from its paths.
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // The invoices' and the payments' folders that init writes into every branch; carpeta repoints
    // them per row.
    QTemporaryDir m_facturas;
    QTemporaryDir m_pagos;
    // Recreated in each init, so one row's messages never reach the next. Tests read it with
    // textos and Vistos, and script answers with Responder.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // Destroyed in cleanup after the line count is zeroed, so closing it asks nothing.
    std::unique_ptr<frmFacturacion> m_ventana;
};
KANTELO_PRUEBA(tst_ValidacionFactura)

void tst_ValidacionFactura::initTestCase()
{
    // The certificate is made once and reused by every row; rows that need a missing one change
    // the file name in the database instead.
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_facturas.isValid() && m_pagos.isValid());
    // The company's own seal certificate, issued to its RFC.
    FabricaCertificados::Opciones csd;
    // The RFC must equal the company's RFC in the fixture for the certificate check to pass.
    // certificado changes the company's RFC to break that match.
    csd.rfc = u"EKU9003173C9"_s;
    // init stores the file name 'csd.cer' in VARSIS, and the check resolves it inside this data
    // folder, as the "otro.cer" message path in certificado shows.
    QVERIFY(FabricaCertificados::Crear(m_datos->filePath(u"csd"_s), csd, FabricaCertificados::PasswordSAT));
}

void tst_ValidacionFactura::init()
{
    // Every data function of this class must add "motor", or this fetch fails the row.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Each row starts from a freshly prepared database, so rows that change tables or insert
    // catalog rows affect only themselves.
    QVERIFY(DatosFacturacion::Preparar(m_base, motor));
    // No WHERE clause: every branch gets payment series P and the two temporary folders.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEPAGO = 'P', RUTAFACT = ?, RUTAPAG = ?"_s,
                     {m_facturas.path(), m_pagos.path()}));
    // The file name created in initTestCase, so the certificate check passes unless a row changes
    // it.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET ARCHCERTIFICADO = 'csd.cer'"_s));
    // A new recorder per row, made after the database, so its messages start empty.
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_ValidacionFactura::cleanup()
{
    // Zeroing the line count first stops the window's close from asking about lines a test left.
    if (m_ventana) {
        // Closing asks nothing of a test that left lines behind.
        ModEstandar::PartidasFactura = 0;
        m_ventana.reset();
    }
    ModMSFlexGrid::DocumentoDeTickets = false;
    // The hooks set by reentrada capture that test's local counters by reference; leaving them set
    // would call into a finished test.
    frmFacturacion::GenerarDocumento = nullptr;
    frmFacturacion::VistaPreviaDocumento = nullptr;
    m_mensajes.reset();
    m_base.Limpiar();
}

// Passing documents, each with the series the check must report and, when not empty, the exact
// order in which boxes were painted white.
void tst_ValidacionFactura::validos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QStringList>("blancas");
    // Leaves the document as Valido built it.
    const Cambio nada = [](DocumentoCapturado &) {};
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each box that passes is painted white; the issuing postal code
        // and the receptor's regime only when they are filled, not again
        // when their catalogs know them.
        QTest::newRow(NombreFila(motor, "factura"))
            << motor << Factura << nada << u"A"_s
            << QStringList{u"txtLugarExpedicion"_s, u"txtRegimen"_s,           u"txtDireccion"_s,
                           u"txtCodigoPostal"_s,    u"txtFormaPago"_s,         u"txtTipoDeComprobante"_s,
                           u"txtMetodoPago"_s,      u"txtUsoCFDI"_s,           u"txtMoneda"_s,
                           u"txtRFC"_s,             u"txtExportacion"_s,       u"txtRegimenFiscalReceptor"_s,
                           u"txtFormaPago"_s,       u"txtTipoDeComprobante"_s, u"txtMetodoPago"_s,
                           u"txtUsoCFDI"_s,         u"txtMoneda"_s,            u"txtExportacion"_s};
        // An empty list of white boxes means the order is not compared, not that none were
        // painted.
        QTest::newRow(NombreFila(motor, "global")) << motor << Global << nada << u"A"_s << QStringList();
        // Ticking the global box on an invoice runs none of the global
        // invoice's checks.
        QTest::newRow(NombreFila(motor, "factura con casilla global"))
            << motor << Factura
            << Cambio([](DocumentoCapturado &d) {
                   // The box and flag are ticked on an ordinary invoice with the global form of
                   // payment, period and year cleared. It still passes, so the global checks key
                   // on the document kind alone.
                   d.chkFGlobal = true;
                   d.FacturaGlobal = 1;
                   d.txtFormaPago = u"99 - Por definir"_s;
                   d.txtPeriodicidad.clear();
                   d.dtpAño = QDate();
               })
            << u"A"_s << QStringList();
        // A receipt is not asked for form of payment, method, lines or
        // taxes; a peso payment needs no exchange rate, a foreign
        // beneficiary's bank no name; related CFDI are only looked at when
        // their box is ticked.
        QTest::newRow(NombreFila(motor, "recibo"))
            << motor << Recibo
            << Cambio([](DocumentoCapturado &d) { d.txtTipoRelacion = u"zz"_s; }) << u"P"_s << QStringList();
        // A foreign currency goes out at the rate typed for it; a payment's
        // totals that follow its documents at its rate pass.
        QTest::newRow(NombreFila(motor, "factura en dolares con tipo de cambio"))
            << motor << Factura << Cambio([](DocumentoCapturado &d) {
                   d.txtMoneda = u"USD - Dolar americano"_s;
                   // Any positive rate, even one millionth, satisfies the foreign currency's rate
                   // check.
                   d.tdbTipoCambio = Decimal::Leer(u"0.000001"_s);
               })
            << u"A"_s << QStringList();
        QTest::newRow(NombreFila(motor, "recibo en pesos con sus totales"))
            << motor << Recibo
            << Cambio([](DocumentoCapturado &d) { Pagado(d, u"MXN - Peso Mexicano"_s, 1, 500); }) << u"P"_s
            << QStringList();
        QTest::newRow(NombreFila(motor, "recibo en dolares con sus totales"))
            << motor << Recibo << Cambio([](DocumentoCapturado &d) {
                   // 500 paid at 17.5 gives 8750, the total the window would show, so the payment
                   // passes.
                   Pagado(d, u"USD - Dolar americano"_s, Decimal::Leer(u"17.5"_s), 8750);
               })
            << u"P"_s << QStringList();
    }
}

void tst_ValidacionFactura::validos()
{
    // The engine is fetched in init; the test fetches only its own columns.
    QFETCH(QString, tipo);
    QFETCH(Cambio, cambio);
    QFETCH(QString, serie);
    QFETCH(QStringList, blancas);
    DocumentoCapturado doc = Valido(tipo);
    cambio(doc);
    const QString antes = Huella();
    // Preset to a text no branch uses, so the comparison proves the check writes the series.
    QString serieActual = u"anterior"_s;
    // Preset away from Revisar, so a pass is seen to move the stock step.
    PasoExistencias existencias = PasoExistencias::Guardar;
    // The checks receive the document by reference and normalise its texts in place.
    const Rechazo r = ValidarGeneracion(doc, &serieActual, &existencias);
    QCOMPARE(r.texto, QString());
    QVERIFY(!r.error.hay());
    QVERIFY(!r);
    QCOMPARE(serieActual, serie);
    QCOMPARE(existencias, PasoExistencias::Revisar);
    QCOMPARE(m_mensajes->textos(), QStringList());
    if (!blancas.isEmpty())
        QCOMPARE(r.blancas, blancas);
    // Texts come back normalised.
    QCOMPARE(doc.txtDireccion, u"AV. JUAREZ 100"_s);
    // The payment complement's version is written for a receipt only.
    QCOMPARE(doc.txtVersion, tipo == Recibo ? u"1.0"_s : QString());
    // A global invoice gets its fixed values: income description, kind, general public name and
    // RFC, method and use.
    if (tipo == Global) {
        QCOMPARE(doc.txtIngresoPor, u"VENTA GLOBAL"_s);
        QCOMPARE(doc.txtTipoDeComprobante, u"I - Ingreso"_s);
        QCOMPARE(doc.txtNombreCliente, u"PUBLICO EN GENERAL"_s);
        QCOMPARE(doc.txtMetodoPago, u"PUE - Pago en una sola exhibición"_s);
        QCOMPARE(doc.txtUsoCFDI, u"S01 - Sin efectos fiscales"_s);
        QCOMPARE(doc.txtRFC, u"XAXX010101000"_s);
    }
    // Passing checks write nothing to the counted tables.
    QCOMPARE(Huella(), antes);
}

// Each row alters a valid document so that exactly one check refuses it, and gives everything the
// refusal must ask of the window.
void tst_ValidacionFactura::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<Mensajes::Icono>("icono");
    QTest::addColumn<bool>("pintar");
    QTest::addColumn<bool>("enfocar");
    // The row of the grid the refusal makes current; 0 none.
    QTest::addColumn<int>("renglon");
    // Refused by one of the window's own checks, not by what the authority
    // refuses after them all.
    QTest::addColumn<bool>("propia");

    // The invoice is dated by the server's clock, four minutes back.
    const int año = QDateTime::currentDateTime().addSecs(-4 * 60).date().year();
    // The change also inserts the catalog rows it names. This happens when the row runs, on that
    // row's freshly prepared database.
    const auto periodo = [](const QString &periodicidad, const QString &meses, int añoGlobal) {
        return Cambio([=](DocumentoCapturado &d) {
            d.txtPeriodicidad = periodicidad;
            d.txtMeses = meses;
            // Only the year of this date varies between rows.
            d.dtpAño = QDate(añoGlobal, 3, 9);
            // The catalogs' rows of the periodicity and the months named here.
            QVERIFY(InsertarFilas(u"CAT_PERIODICIDAD"_s, u"C_PERIODICIDAD, DESCRIPCION"_s,
                                  {{u"05"_s, u"Bimestral"_s}}));
            QVERIFY(InsertarFilas(
                u"CAT_MESES"_s, u"C_MESES, DESCRIPCION"_s,
                {{u"03"_s, u"Marzo"_s}, {u"14"_s, u"Marzo-Abril"_s}, {u"18"_s, u"Noviembre-Diciembre"_s}}));
        });
    };
    // Gives the document a receptor with the general public's regime and use, so only the RFC and
    // name decide the outcome.
    const auto receptor = [](const QString &rfc, const QString &nombre) {
        return Cambio([=](DocumentoCapturado &d) {
            d.txtRFC = rfc;
            d.txtNombreCliente = nombre;
            d.txtRegimenFiscalReceptor = u"616 - Sin obligaciones fiscales"_s;
            d.txtUsoCFDI = u"S01 - Sin efectos fiscales"_s;
        });
    };
    // Lines A1 and B2 (control numbers 1 and 2) with a VAT each in the
    // capture, on these bases; a null base stores NULL, and a third row
    // may belong to no line (control 9).
    const auto bases = [](const QVariant &baseA1, const QVariant &baseB2, const QVariant &suelta = {}) {
        // Two lines with their control numbers 1 and 2, stored in the capture's tax table under
        // the fixture's temporary folio and user.
        return Cambio([=](DocumentoCapturado &d) {
            d.lineas = {CapturasFactura::Linea(u"A1"_s, u"Monitor 24"_s, u"2"_s, u"100"_s, u"200"_s, 1),
                        CapturasFactura::Linea(u"B2"_s, u"Teclado"_s, u"2"_s, u"50"_s, u"100"_s, 2)};
            d.PartidasFactura = 2;
            // The tax count includes the loose row when there is one, so 3 instead of 2.
            d.RenglonesImpuestosFactura = suelta.isValid() ? 3 : 2;
            d.FolioTempFactura = CapturasFactura::FolioTemp;
            QList<std::tuple<int, QString, QVariant>> filas = {{1, u"A1"_s, baseA1}, {2, u"B2"_s, baseB2}};
            if (suelta.isValid())
                filas.append({9, u"C3"_s, suelta});
            for (const auto &[control, articulo, base] : filas) {
                // Each tax row is written with base 1, then set by its own statement below.
                QVERIFY(
                    Ejecutar(u"INSERT INTO TEMP_IMPUESTOS (FOLIO_TEMP, QUIEN, CONTROL, PARTIDA, ARTICULO, "
                             u"RETENCIONOTRASLADO, BASE, IMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE) "
                             u"VALUES (?, ?, ?, 1, ?, 'Traslado', 1, '002', 'Tasa', 0.16, 0)"_s,
                             {CapturasFactura::FolioTemp, DatosFacturacion::Login, control, articulo}));
                const QString donde = u" WHERE FOLIO_TEMP = ? AND CONTROL = ?"_s;
                // A null base is set with a literal NULL instead of a bound value, so the column
                // holds SQL NULL.
                QVERIFY(base.isNull() ? Ejecutar(u"UPDATE TEMP_IMPUESTOS SET BASE = NULL"_s + donde,
                                                 {CapturasFactura::FolioTemp, control})
                                      : Ejecutar(u"UPDATE TEMP_IMPUESTOS SET BASE = ?"_s + donde,
                                                 {base, CapturasFactura::FolioTemp, control}));
            }
        });
    };
    // A null QVariant of string type is valid but null. bases() therefore still writes its row,
    // with NULL, where a default QVariant would mean "no loose row".
    const QVariant nula{QMetaType(QMetaType::QString)};
    const QString kantelo = u"Kantelo"_s;
    // One of the two titles the refusals carry; line refusals use the longer title below.
    const QString zorvat = u"ZORVATFAC"_s;
    const QString partidas = u"ZORVATFAC (validando partidas)"_s;
    // Only two icons are used by the window's own refusals: exclamation, or none.
    const auto exc = Mensajes::Icono::Exclamacion;
    const auto nada = Mensajes::Icono::Ninguno;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Adds one row. By default no grid row is made current, and the refusal is one of the
        // window's own checks.
        const auto fila = [&](const char *caso, const QString &tipo, Cambio cambio, const QString &caja,
                              const QString &texto, const QString &titulo, Mensajes::Icono icono, bool pintar,
                              bool enfocar, int renglon = 0, bool propia = true) {
            QTest::newRow(NombreFila(motor, caso)) << motor << tipo << cambio << caja << texto << titulo
                                                   << icono << pintar << enfocar << renglon << propia;
        };
        // A required-field refusal. Its text and title come from the box name without its
        // three-letter prefix, so "txtLugarExpedicion" gives "LugarExpedicion". The box is always
        // painted.
        const auto requerido = [&](const char *caso, const QString &tipo, Cambio cambio, const QString &caja,
                                   const QString &prefijo, bool enfocar = true) {
            const QString campo = caja.mid(3);
            fila(caso, tipo, cambio, caja, u"El campo "_s + campo + u" es requerido"_s, prefijo + campo + u')',
                 exc, true, enfocar);
        };
        // The double blank is part of the expected titles.
        const QString kanteloCampo = u"Kantelo (Validando  el campo "_s;
        const QString zorvatCampo = u"ZORVATFAC (Validando  el campo "_s;

        // Global invoice: its own checks, after the fixed values.
        fila("global por definir", Global, [](DocumentoCapturado &d) { d.txtFormaPago = u"99 - Por definir"_s; },
             u"txtFormaPago"_s, u"La forma de Pago '99 - Por definir' no es válida para una factura Global."_s,
             kantelo, nada, false, true);
        // A periodicity of blanks counts as missing.
        fila("global sin periodicidad", Global, [](DocumentoCapturado &d) { d.txtPeriodicidad = u"  "_s; },
             u"txtPeriodicidad"_s, u"Debe seleccionar un Tipo de Periodicidad."_s, kantelo, exc, true, true);
        fila("global periodicidad ajena", Global, [](DocumentoCapturado &d) { d.txtPeriodicidad = u"02 - X"_s; },
             u"txtPeriodicidad"_s, u"La Periodicidad no es Válido."_s, kantelo, exc, true, true);
        fila("global sin mes", Global, [](DocumentoCapturado &d) { d.txtMeses.clear(); }, u"txtMeses"_s,
             u"Debe seleccionar un Mes."_s, kantelo, exc, true, true);
        fila("global mes ajeno", Global, [](DocumentoCapturado &d) { d.txtMeses = u"13 - Otro"_s; }, u"txtMeses"_s,
             u"El Mes no es Válido."_s, kantelo, exc, true, true);
        // A missing year names no box, so nothing is painted or focused.
        fila("global sin año", Global, [](DocumentoCapturado &d) { d.dtpAño = QDate(); }, QString(),
             u"Debe Ingrear un año."_s, kantelo, exc, false, false);

        // Branch, warehouse and series.
        requerido("sin sucursal", Factura, [](DocumentoCapturado &d) { d.cmbSucursal = u" "_s; }, u"cmbSucursal"_s,
                  kanteloCampo, false);
        // Branch and warehouse refusals paint their box but do not focus it (enfocar false).
        requerido("sin almacen", Factura, [](DocumentoCapturado &d) { d.CmbAlmacen.clear(); }, u"CmbAlmacen"_s,
                  kanteloCampo, false);
        requerido("sin documento", Factura, [](DocumentoCapturado &d) { d.cmbDocumento.clear(); },
                  u"cmbDocumento"_s, kanteloCampo);
        // The change acts on the database, not the document: a series of blanks counts as none,
        // and the refusal names no box.
        fila("sucursal sin serie", Factura,
             [](DocumentoCapturado &) { QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEFACTURA = '  '"_s)); }, QString(),
             u"No ha ingresado la Serie para facturas en Formato de Impresion para FACTURAS en los Datos de "
             u"Sucursales."_s,
             u"Kantelo (validando folios)"_s, exc, false, false);
        // A NULL payment series is refused the same way for a receipt.
        fila("recibo sin serie", Recibo,
             [](DocumentoCapturado &) { QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEPAGO = NULL"_s)); }, QString(),
             u"No ha ingresado la Serie para facturas en Formato de Impresion para RECEPCION DE PAGO en los Datos "
             u"de Sucursales."_s,
             u"Kantelo (validando folios)"_s, exc, false, false);

        // Required boxes and combos.
        requerido("sin lugar de expedicion", Factura, [](DocumentoCapturado &d) { d.txtLugarExpedicion.clear(); },
                  u"txtLugarExpedicion"_s, zorvatCampo);
        // Blanks count as an empty postal code.
        requerido("sin codigo postal", Factura, [](DocumentoCapturado &d) { d.txtCodigoPostal = u"  "_s; },
                  u"txtCodigoPostal"_s, zorvatCampo);
        requerido("sin forma de pago", Factura, [](DocumentoCapturado &d) { d.txtFormaPago.clear(); },
                  u"txtFormaPago"_s, zorvatCampo);
        requerido("sin metodo de pago", Factura, [](DocumentoCapturado &d) { d.txtMetodoPago.clear(); },
                  u"txtMetodoPago"_s, zorvatCampo);
        requerido("recibo sin uso", Recibo, [](DocumentoCapturado &d) { d.txtUsoCFDI.clear(); }, u"txtUsoCFDI"_s,
                  zorvatCampo);
        // The relation is ticked and has one related row, but no type.
        requerido("relacion sin tipo", Factura,
                  [](DocumentoCapturado &d) {
                      d.chkTipoRelacion = true;
                      d.PartidaRelacionados = 1;
                  },
                  u"txtTipoRelacion"_s, zorvatCampo);

        // Receptor.
        fila("sin rfc", Factura, [](DocumentoCapturado &d) { d.txtRFC = u" "_s; }, u"txtRFC"_s,
             u"El RFC es requerido,"_s, kantelo, exc, true, true);
        // Eleven characters: one short of a legal entity's RFC.
        fila("rfc corto", Factura, [](DocumentoCapturado &d) { d.txtRFC = u"AES020202CD"_s; }, u"txtRFC"_s,
             u"Configuracíon del RFC no valida"_s, u"ZORVATFAC (validando RFC)"_s, exc, true, true);
        fila("sin exportacion", Factura, [](DocumentoCapturado &d) { d.txtExportacion.clear(); },
             u"txtExportacion"_s, u"El campo Exportación es requerido,"_s, kantelo, exc, true, true);
        fila("sin regimen del receptor", Factura, [](DocumentoCapturado &d) { d.txtRegimenFiscalReceptor.clear(); },
             u"txtRegimenFiscalReceptor"_s, u"El Régimen Fiscal del Receptor es requerido,"_s, kantelo, exc, true,
             true);

        // Catalogs.
        const auto catalogo = [&](const char *caso, const QString &tipo, Cambio cambio, const QString &caja,
                                  const QString &texto) { fila(caso, tipo, cambio, caja, texto, zorvat, exc, true, true); };
        // Catalog refusals share one title and the exclamation icon, and always paint and focus
        // the box.
        catalogo("forma de pago ajena", Factura, [](DocumentoCapturado &d) { d.txtFormaPago = u"98 - Otra"_s; },
                 u"txtFormaPago"_s, u"La Forma de Pago no es Válido."_s);
        // A receipt's form of payment is not required, but a text in it
        // must be in the catalog.
        catalogo("recibo con forma de pago ajena", Recibo,
                 [](DocumentoCapturado &d) { d.txtFormaPago = u"98 - Otra"_s; }, u"txtFormaPago"_s,
                 u"La Forma de Pago no es Válido."_s);
        // Not in the method catalog; the receipt does not require a method, yet still checks one
        // given.
        catalogo("recibo con metodo ajeno", Recibo, [](DocumentoCapturado &d) { d.txtMetodoPago = u"PIP"_s; },
                 u"txtMetodoPago"_s, u"El Metodo de Pago no es Válido."_s);
        catalogo("comprobante ajeno", Factura, [](DocumentoCapturado &d) { d.txtTipoDeComprobante = u"N - Nómina"_s; },
                 u"txtTipoDeComprobante"_s, u"El Tipo de Comprobante no es Válido."_s);
        // A postal code missing from the catalog; the next row shows a trailing blank is not
        // trimmed before the look-up.
        catalogo("lugar de expedicion ajeno", Factura,
                 [](DocumentoCapturado &d) { d.txtLugarExpedicion = u"64001"_s; }, u"txtLugarExpedicion"_s,
                 u"El Lugar de Expedición no es Válido."_s);
        // The postal code is looked up as typed.
        catalogo("lugar de expedicion con blanco", Factura,
                 [](DocumentoCapturado &d) { d.txtLugarExpedicion = u"64000 "_s; }, u"txtLugarExpedicion"_s,
                 u"El Lugar de Expedición no es Válido."_s);
        catalogo("residencia ajena", Factura, [](DocumentoCapturado &d) { d.txtResidenciaFiscal = u"CAN - Canadá"_s; },
                 u"txtResidenciaFiscal"_s, u"La Residencia Fiscal no es Válido."_s);
        catalogo("uso ajeno", Factura, [](DocumentoCapturado &d) { d.txtUsoCFDI = u"P01 - Por definir"_s; },
                 u"txtUsoCFDI"_s, u"El Uso CFDI no es Válido."_s);
        // A currency outside the catalog the fixture loads.
        catalogo("moneda ajena", Factura, [](DocumentoCapturado &d) { d.txtMoneda = u"EUR - Euro"_s; },
                 u"txtMoneda"_s, u"La Moneda no es Válido."_s);
        // A foreign currency without its rate, after the catalogs.
        fila("factura en dolares sin tipo de cambio", Factura,
             [](DocumentoCapturado &d) { d.txtMoneda = u"USD - Dolar americano"_s; }, u"tdbTipoCambio"_s,
             MensajeTipoCambio, kantelo, nada, false, true);
        // A ticked relation whose type is not in the catalog.
        catalogo("relacion ajena", Factura,
                 [](DocumentoCapturado &d) {
                     d.chkTipoRelacion = true;
                     d.PartidaRelacionados = 1;
                     d.txtTipoRelacion = u"07 - Anticipo"_s;
                 },
                 u"txtTipoRelacion"_s, u"El Tipo Relacion no es Válido."_s);
        catalogo("exportacion ajena", Factura, [](DocumentoCapturado &d) { d.txtExportacion = u"03 - Temporal"_s; },
                 u"txtExportacion"_s, u"El campo Exportación no es Válido."_s);
        catalogo("regimen del receptor ajeno", Factura,
                 [](DocumentoCapturado &d) { d.txtRegimenFiscalReceptor = u"605 - Sueldos"_s; },
                 u"txtRegimenFiscalReceptor"_s, u"El Régimen Fiscal Receptor no es Válido."_s);

        // Lines, credit and related CFDI.
        fila("sin partidas", Factura, [](DocumentoCapturado &d) { d.PartidasFactura = 0; }, QString(),
             u"Debe insertar partidas en la factura"_s, partidas, exc, false, false);
        // A ticked relation with a type but no related rows (PartidaRelacionados stays 0) names no
        // box.
        fila("relacionados sin partidas", Factura,
             [](DocumentoCapturado &d) {
                 d.chkTipoRelacion = true;
                 d.txtTipoRelacion = u"04 - Sustitución de los CFDI previos"_s;
             },
             QString(), u"Debe insertar comprobantes relacionados en la factura"_s, partidas, exc, false, false);
        // The credit check runs for a receipt too.
        fila("recibo a credito sin limite", Recibo, [](DocumentoCapturado &d) { d.tdbPlazo = 30; }, QString(),
             u"El Limite de Credito del Clientes es $0 y cuenta con un saldo de $116"_s, kantelo, nada, false,
             false);

        // Payment complement.
        fila("recibo sin forma de pago", Recibo, [](DocumentoCapturado &d) { d.txtFormaDePagoP.clear(); },
             u"txtFormaDePagoP"_s, u"Seleccione una Forma de Pago para el Complemento Recepcion de Pagos"_s, kantelo,
             nada, false, true);
        // Blanks count as no payment currency.
        requerido("recibo sin moneda", Recibo, [](DocumentoCapturado &d) { d.txtMonedaP = u" "_s; }, u"txtMonedaP"_s,
                  zorvatCampo);
        // A dollar payment with the default zero rate focuses the rate box without painting it.
        fila("recibo en dolares sin tipo de cambio", Recibo,
             [](DocumentoCapturado &d) { d.txtMonedaP = u"USD - Dolar americano"_s; }, u"TDBTipoCambioP"_s,
             u"El Tipo de Cambio no puede ser Cero"_s, kantelo, nada, false, true);
        // A payment amount of zero is refused without focus.
        fila("recibo sin monto", Recibo, [](DocumentoCapturado &d) { d.TDBMontoP = 0; }, u"TDBMontoP"_s,
             u"El Monto del Pago es Requerido"_s, kantelo, nada, false, false);
        // A payment of no document: the search that adds one is focused.
        const auto sinDocumentos = [](bool porFolio) {
            // With no related documents, the search box that gets the focus follows the search
            // mode: the folio box, or the fiscal folio box.
            return [porFolio](DocumentoCapturado &d) {
                d.documentosPago.clear();
                d.PartidaRecepPagos = 0;
                d.TDBNMontoTotalPagos = 0;
                d.busquedaDRPorFolio = porFolio;
            };
        };
        fila("recibo sin documentos", Recibo, sinDocumentos(true), u"txtFolioDR"_s,
             MensajeReciboSinDocumentos, kantelo, nada, false, true);
        fila("recibo sin documentos buscando por folio fiscal", Recibo, sinDocumentos(false),
             u"txtUUIDPagoRel"_s, MensajeReciboSinDocumentos, kantelo, nada, false, true);
        // A related document left as the search added it is named, before
        // the amount it leaves at zero; one given by its fiscal folio by that.
        fila(
            "recibo con un documento sin pagar", Recibo,
            [](DocumentoCapturado &d) {
                // The change made by ConDocumento is applied at once, then the payment amount is
                // zeroed. The refusal still names the document first.
                ConDocumento(u"A"_s, u"MXN"_s, 116, 0)(d);
                d.TDBMontoP = 0;
            },
            u"MSFlexGridRecepcion"_s, Mod_Helper_Pagos20::MensajeDocumentoIncompleto(u"A-126"_s), kantelo,
            nada, false, true, 2);
        // An external document whose currency is blank is named by its fiscal folio.
        fila("recibo con un documento sin moneda", Recibo, ConDocumento(QString(), u" "_s, 500, 100),
             u"MSFlexGridRecepcion"_s, Mod_Helper_Pagos20::MensajeDocumentoIncompleto(u"EXTERNO-1"_s),
             kantelo, nada, false, true, 2);
        // A document with no previous balance is incomplete even though something was paid on it.
        fila("recibo con un documento sin saldo anterior", Recibo, ConDocumento(u"A"_s, u"MXN"_s, 0, 100),
             u"MSFlexGridRecepcion"_s, Mod_Helper_Pagos20::MensajeDocumentoIncompleto(u"A-126"_s), kantelo,
             nada, false, true, 2);
        // The totals the window showed at a rate a peso payment does not
        // have, or left behind by another rate.
        fila("recibo en pesos sin tipo de cambio", Recibo,
             [](DocumentoCapturado &d) { Pagado(d, u"MXN - Peso Mexicano"_s, 0, 0); }, u"TDBTipoCambioP"_s,
             MensajeTotalesPago, kantelo, nada, false, true);
        // 1000 is 500 at rate 2, consistent with that rate, yet a peso payment is refused unless
        // its totals are those at rate 1, as in the passing peso row.
        fila("recibo en pesos a otro tipo de cambio", Recibo,
             [](DocumentoCapturado &d) { Pagado(d, u"MXN - Peso Mexicano"_s, 2, 1000); }, u"TDBTipoCambioP"_s,
             MensajeTotalesPago, kantelo, nada, false, true);
        // 500 is the peso amount, not 500 × 17.5 = 8750, so the totals belong to another rate.
        fila("recibo en dolares con totales de otro tipo de cambio", Recibo,
             [](DocumentoCapturado &d) { Pagado(d, u"USD - Dolar americano"_s, Decimal::Leer(u"17.5"_s), 500); },
             u"TDBTipoCambioP"_s, MensajeTotalesPago, kantelo, nada, false, true);
        // The box that was checked is the one refused.
        fila("rfc ordenante mal formado", Recibo,
             [](DocumentoCapturado &d) { d.txtRFCEmisorCtaOrd = u"BBA830831LJ#"_s; }, u"txtRFCEmisorCtaOrd"_s,
             u"Configuracíon del RFC no valida"_s, u"ZORVATFAC (validando RFC)"_s, exc, true, true);
        // Thirteen characters, but only three leading letters, so it fits neither RFC shape.
        fila("rfc beneficiario mal formado", Recibo,
             [](DocumentoCapturado &d) { d.txtRFCEmisorCtaBen = u"BBA830831LJ2X"_s; }, u"txtRFCEmisorCtaBen"_s,
             u"Configuracíon del RFC no valida"_s, u"ZORVATFAC (validando RFC)"_s, exc, true, true);
        // The RFC is checked as typed: a trailing blank makes it 14 long.
        fila("rfc ordenante con blanco final", Recibo,
             [](DocumentoCapturado &d) { d.txtRFCEmisorCtaOrd = u"XEXX010101000 "_s; },
             u"txtRFCEmisorCtaOrd"_s, u"Configuracíon del RFC no valida"_s, u"ZORVATFAC (validando RFC)"_s, exc,
             true, true);
        // A foreign ordering RFC needs the bank's name, while the foreign beneficiary in Valido
        // needs none.
        fila("ordenante extranjero sin nombre de banco", Recibo,
             [](DocumentoCapturado &d) { d.txtRFCEmisorCtaOrd = u"XEXX010101000"_s; }, u"txtNomBancoOrdExt"_s,
             u"El campo Nombre del Banco Ordenante es requerido"_s, kantelo, nada, false, true);
        // A payment chain type without its chain is refused, focusing the chain box.
        fila("cadena sin cad pago", Recibo, [](DocumentoCapturado &d) { d.txtTipoCadPago = u"01 - SPEI"_s; },
             u"txtCadPago"_s, u"El campo Cad Pago es requerido"_s, kantelo, nada, false, true);

        // What the authority or the provider would refuse of a document that
        // passed the window's own checks, the box (or the line's grid row,
        // made current in the focused grid, not painted) named; the forms
        // they take pass.
        const auto sat = [&](const char *caso, const QString &tipo, const Cambio &cambio, const QString &caja,
                             const QString &texto, const QString &titulo = u"Kantelo"_s, int renglon = 0) {
            // These refusals come after every window check: the box is painted only when no grid
            // row is named, focused whenever a box is named, and marked as not the window's own.
            fila(caso, tipo, cambio, caja, texto, titulo, exc, renglon == 0 && !caja.isEmpty(),
                 !caja.isEmpty(), renglon, false);
        };
        // A row that passes: no box and no text make rechazos expect no refusal.
        const auto pasa = [&](const char *caso, const QString &tipo, const Cambio &cambio) {
            fila(caso, tipo, cambio, QString(), QString(), kantelo, exc, false, false, 0, false);
        };
        // The global invoice's period: months 13 to 18 with periodicity 05
        // alone, and the invoice's year or the one before.
        sat("bimestral de un mes", Global, periodo(u"05 - Bimestral"_s, u"03 - Marzo"_s, año), u"txtMeses"_s,
            MensajeMesesBimestrales);
        // Months 13 to 18 are bimonthly, so Marzo-Abril (14) is refused with daily periodicity.
        sat("bimestre de un diario", Global, periodo(u"01 - Diario"_s, u"14 - Marzo-Abril"_s, año),
            u"txtMeses"_s, MensajeMesesNoBimestrales);
        // A year years before the invoice's own is refused, the message naming the invoice year.
        sat("año de hace años", Global, periodo(u"04 - Mensual"_s, u"12 - Diciembre"_s, 2019), u"dtpAño"_s,
            MensajeAñoGlobal(año));
        // The year after the invoice's is refused as well.
        sat("año siguiente", Global, periodo(u"04 - Mensual"_s, u"12 - Diciembre"_s, año + 1), u"dtpAño"_s,
            MensajeAñoGlobal(año));
        // Bimonthly months 18 of the year before the invoice's year pass.
        pasa("bimestre del año anterior", Global,
             periodo(u"05 - Bimestral"_s, u"18 - Noviembre-Diciembre"_s, año - 1));

        // The general public, however typed, only in the global invoice.
        sat("publico en general", Factura, receptor(u"XAXX010101000"_s, u"PUBLICO EN GENERAL"_s),
            u"txtNombreCliente"_s, MensajePublicoEnGeneral);
        // Lower case and extra blanks are still recognised as the general public.
        sat("publico en general tecleado a su modo", Factura,
            receptor(u"xaxx010101000"_s, u" publico  en general "_s), u"txtNombreCliente"_s,
            MensajePublicoEnGeneral);
        // The global box ticked on an ordinary invoice writes its values,
        // but no global data goes with the document.
        sat(
            "factura con casilla global", Factura,
            [](DocumentoCapturado &d) {
                // The global values are written and the box ticked on an ordinary invoice. The
                // general public is still refused because the document kind is not the global
                // invoice.
                FijarValoresGlobales(d);
                d.chkFGlobal = true;
                d.FacturaGlobal = 1;
                d.txtRegimenFiscalReceptor = u"616 - Sin obligaciones fiscales"_s;
            },
            u"txtNombreCliente"_s, MensajePublicoEnGeneral);
        sat("recibo al publico en general", Recibo, receptor(u"XAXX010101000"_s, u"PUBLICO EN GENERAL"_s),
            u"txtNombreCliente"_s, MensajePublicoEnGeneral);
        // The generic RFC with a real person's name passes.
        pasa("generico con su nombre", Factura, receptor(u"XAXX010101000"_s, u"JUAN PEREZ"_s));

        // An export the program writes no complement for.
        sat(
            "exportacion definitiva", Factura,
            [](DocumentoCapturado &d) { d.txtExportacion = u"02 - Definitiva con clave A1"_s; },
            u"txtExportacion"_s, MensajeExportacion(u"02"_s));
        // A receipt with this export key is refused in the same way.
        sat(
            "recibo de exportacion definitiva", Recibo,
            [](DocumentoCapturado &d) { d.txtExportacion = u"02 - Definitiva con clave A1"_s; },
            u"txtExportacion"_s, MensajeExportacion(u"02"_s));

        // A tax on a base of nothing, named by its line's article.
        sat("base cero", Factura, bases(u"200"_s, u"0"_s), u"MSFGFactura"_s,
            MensajeBaseCero(u"B2"_s, u"0.000000"_s), partidas, 2);
        // 0.0000004 shows as "0.000000" at six decimals and counts as zero, naming A1 and grid row
        // 1.
        sat("base de menos de una millonesima", Factura, bases(u"0.0000004"_s, u"100"_s), u"MSFGFactura"_s,
            MensajeBaseCero(u"A1"_s, u"0.000000"_s), partidas, 1);
        // A NULL base is treated as zero.
        sat("base nula", Factura, bases(u"200"_s, nula), u"MSFGFactura"_s,
            MensajeBaseCero(u"B2"_s, u"0.000000"_s), partidas, 2);
        // The loose tax row (control 9) belongs to no line, so no grid row is made current and no
        // box is named.
        sat("impuesto de ninguna partida", Factura, bases(u"200"_s, u"100"_s, u"0"_s), QString(),
            MensajeBaseCero(u"C3"_s, u"0.000000"_s), partidas);
        // One millionth, the smallest base at six decimals, passes.
        pasa("base de una millonesima", Factura, bases(u"0.000001"_s, u"100"_s));
    }
}

// A document that passes is left to the stock check; a refused one asks
// the window for exactly what the row says and writes nothing.
void tst_ValidacionFactura::rechazos()
{
    // The engine was fetched in init; only this test's columns are fetched here.
    QFETCH(QString, tipo);
    QFETCH(Cambio, cambio);
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    QFETCH(Mensajes::Icono, icono);
    QFETCH(bool, pintar);
    QFETCH(bool, enfocar);
    QFETCH(int, renglon);
    QFETCH(bool, propia);
    // Kind first, then the row's change; changes that touch the database run here too.
    DocumentoCapturado doc = Valido(tipo);
    cambio(doc);
    const QString antes = Huella();
    QString serie;
    // The stock switch starts where the checks must move it from.
    const bool pasa = texto.isEmpty() && caja.isEmpty();
    // The step starts where the outcome must move it from: a passing row from Guardar to Revisar,
    // a refused one from Revisar back to Guardar.
    PasoExistencias existencias = pasa ? PasoExistencias::Guardar : PasoExistencias::Revisar;
    const Rechazo r = ValidarGeneracion(doc, &serie, &existencias);
    // A database error would be a failure of the test setup, not a refusal, so its description is
    // printed.
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    // The module asked nothing and showed nothing: the window shows it.
    QCOMPARE(m_mensajes->textos(), QStringList());
    // Refusals write nothing to the counted tables.
    QCOMPARE(Huella(), antes);
    // The global invoice's fixed values are written before its checks.
    if (tipo == Global)
        QCOMPARE(doc.txtRFC, u"XAXX010101000"_s);
    // A passing row ends here, having moved the step to Revisar.
    if (pasa) {
        QVERIFY(!r);
        QCOMPARE(existencias, PasoExistencias::Revisar);
        return;
    }
    Revisar(r, caja, texto, titulo, icono, pintar, enfocar);
    // Revisar's failures return only from the helper, so the test stops here instead of comparing
    // further.
    if (QTest::currentTestFailed())
        return;
    // The grid row made current; 0 for every refusal that names none.
    QCOMPARE(r.renglon, renglon);
    // A box refused by its catalog passed its required check before: the
    // window paints it white, then yellow. What the authority refuses comes
    // after every box passed.
    if (propia && !caja.isEmpty() && !r.blancas.isEmpty() && r.blancas.constLast() == caja)
        QFAIL("the refused box is the last one painted white");
    // Every refusal leaves the stock step at Guardar.
    QCOMPARE(existencias, PasoExistencias::Guardar);
}

// The question about a document without taxes, answered yes and no.
void tst_ValidacionFactura::sinImpuestos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("seguir");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "si")) << motor << true;
        QTest::newRow(NombreFila(motor, "no")) << motor << false;
    }
}

void tst_ValidacionFactura::sinImpuestos()
{
    QFETCH(bool, seguir);
    DocumentoCapturado doc = Valido(Factura);
    // No tax rows, while one line stays, triggers the question.
    doc.RenglonesImpuestosFactura = 0;
    // The recorder answers the question when it is asked.
    m_mensajes->Responder(seguir ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    QString serie;
    PasoExistencias existencias = PasoExistencias::Guardar;
    const Rechazo r = ValidarGeneracion(doc, &serie, &existencias);
    // The question is asked with no icon and yes/no buttons, under the line-checking title.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo),
             QStringList{u"ZORVATFAC (validando partidas) | No se han agregado impuestos a la Factura, ¿Desea "
                         u"continuar?"_s});
    // Answering no refuses with no text, since the question already spoke; answering yes goes on
    // to the stock step.
    QCOMPARE(bool(r), !seguir);
    QCOMPARE(r.texto, QString());
    QCOMPARE(existencias, seguir ? PasoExistencias::Revisar : PasoExistencias::Guardar);
}

// A credit limit of 1000 and a balance of 300.5 on invoice 125: a total of 699.5 reaches exactly
// 1000 and passes. 699.51 gives 1000.01 and is refused. A cash-sale balance of 70 and a cancelled
// balance of 50 would push this past the limit if they counted.
void tst_ValidacionFactura::credito_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<int>("plazo");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("mensaje");
    // ABARROTES EL SOL may owe 1000 and owes 300.5 on one credit invoice;
    // a cash invoice's and a cancelled one's balances do not count.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "igual al limite"))
            << motor << u"ABARROTES EL SOL"_s << 30 << u"699.5"_s << QString();
        QTest::newRow(NombreFila(motor, "un centavo sobre el limite"))
            << motor << u"ABARROTES EL SOL"_s << 30 << u"699.51"_s
            << u"El Limite de Credito del Clientes es $1000 y cuenta con un saldo de $1000.01"_s;
        // Term 0 means a cash sale, so even 5000 is not checked.
        QTest::newRow(NombreFila(motor, "de contado no se revisa"))
            << motor << u"ABARROTES EL SOL"_s << 0 << u"5000"_s << QString();
        // A NULL limit counts as 0: one cent is refused, nothing is allowed.
        QTest::newRow(NombreFila(motor, "limite nulo"))
            << motor << u"MOSTRADOR"_s << 1 << u"0.01"_s
            << u"El Limite de Credito del Clientes es $0 y cuenta con un saldo de $0.01"_s;
        QTest::newRow(NombreFila(motor, "limite nulo sin importe"))
            << motor << u"MOSTRADOR"_s << 1 << u"0"_s << QString();
    }
}

void tst_ValidacionFactura::credito()
{
    QFETCH(QString, cliente);
    QFETCH(int, plazo);
    QFETCH(QString, total);
    QFETCH(QString, mensaje);
    const qint32 id = DatosFacturacion::Cliente(cliente);
    // ABARROTES EL SOL's id is bound as text to the invoices' customer column.
    const QString idTexto = QString::number(DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s));
    // Every limit is nulled first, so MOSTRADOR has none and only ABARROTES EL SOL gets 1000.
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET LIMITEDECREDITO = NULL"_s));
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET LIMITEDECREDITO = 1000 WHERE CONTRIBUYENTE = 'ABARROTES EL SOL'"_s));
    // Invoice 125 is the open credit balance of 300.5.
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET CLIENTE = ?, PLAZO = 30, SALDO = 300.5, CANCELADA = 0 WHERE FOLIO = 125"_s,
                     {idTexto}));
    // Invoice 126 is cancelled; its 50 must not count.
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET CLIENTE = ?, PLAZO = 30, SALDO = 50, CANCELADA = 1 WHERE FOLIO = 126"_s,
                     {idTexto}));
    FabricaCfdi::Documento contado;
    contado.folio = 127;
    // Invoice 127 is added first, then made a cash sale with balance 70, which must not count.
    QVERIFY(FabricaCfdi::Insertar(contado));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET CLIENTE = ?, PLAZO = 0, SALDO = 70, CANCELADA = 0 WHERE FOLIO = 127"_s,
                     {idTexto}));

    DocumentoCapturado doc = Valido(Factura);
    // The customer and term come from the row; the total replaces Valido's 116.
    doc.IdClienteSeleccionado = id;
    doc.tdbPlazo = plazo;
    doc.tdbTotal = Decimal::Leer(total);
    QString serie;
    PasoExistencias existencias = PasoExistencias::Guardar;
    const Rechazo r = ValidarGeneracion(doc, &serie, &existencias);
    QVERIFY(!r.error.hay());
    QCOMPARE(r.texto, mensaje);
    QCOMPARE(bool(r), !mensaje.isEmpty());
    // A credit refusal names no box, uses the general title and no icon.
    if (r) {
        QCOMPARE(r.titulo, u"Kantelo"_s);
        QCOMPARE(r.icono, Mensajes::Icono::Ninguno);
        QVERIFY(!r.pintar && !r.enfocar);
    }
}

// The document folder is looked up from the series: invoices use RUTAFACT, receipts RUTAPAG. When
// the payment series equals the invoice series A, the payments' folder counts for both kinds.
void tst_ValidacionFactura::carpeta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tipo");
    // The values the ruta lambda below turns into paths.
    QTest::addColumn<QString>("rutaFactura"); // "facturas", "pagos", "" or "falta"
    QTest::addColumn<QString>("rutaPago");
    QTest::addColumn<QString>("seriePago");
    QTest::addColumn<bool>("pasa");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // An invoice with its folder passes though the payments' folder is missing.
        QTest::newRow(NombreFila(motor, "factura")) << motor << Factura << u"facturas"_s << u"falta"_s << u"P"_s << true;
        QTest::newRow(NombreFila(motor, "factura sin carpeta"))
            << motor << Factura << u"falta"_s << u"pagos"_s << u"P"_s << false;
        // An empty folder is no folder, though QDir("") is the working one.
        QTest::newRow(NombreFila(motor, "factura con carpeta vacia"))
            << motor << Factura << QString() << u"pagos"_s << u"P"_s << false;
        QTest::newRow(NombreFila(motor, "recibo")) << motor << Recibo << u"falta"_s << u"pagos"_s << u"P"_s << true;
        QTest::newRow(NombreFila(motor, "recibo sin carpeta"))
            << motor << Recibo << u"facturas"_s << u"falta"_s << u"P"_s << false;
        // One series for both kinds: the payments' folder counts for both.
        QTest::newRow(NombreFila(motor, "serie compartida usa la de pagos"))
            << motor << Factura << u"facturas"_s << u"falta"_s << u"A"_s << false;
        QTest::newRow(NombreFila(motor, "serie compartida con carpeta de pagos"))
            << motor << Factura << u"falta"_s << u"pagos"_s << u"A"_s << true;
    }
}

void tst_ValidacionFactura::carpeta()
{
    QFETCH(QString, tipo);
    QFETCH(QString, rutaFactura);
    QFETCH(QString, rutaPago);
    QFETCH(QString, seriePago);
    QFETCH(bool, pasa);
    // "falta" is a path inside the payments' folder that does not exist; an empty or other value
    // gives an empty path.
    const auto ruta = [this](const QString &cual) {
        if (cual == u"facturas"_s)
            return m_facturas.path();
        if (cual == u"pagos"_s)
            return m_pagos.path();
        if (cual == u"falta"_s)
            return m_pagos.filePath(u"no-existe"_s);
        return QString();
    };
    // Written to every branch, replacing what init set.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTAFACT = ?, RUTAPAG = ?, SERIEPAGO = ?"_s,
                     {ruta(rutaFactura), ruta(rutaPago), seriePago}));
    DocumentoCapturado doc = Valido(tipo);
    QString serie;
    PasoExistencias existencias = PasoExistencias::Guardar;
    const Rechazo r = ValidarGeneracion(doc, &serie, &existencias);
    QVERIFY(!r.error.hay());
    QCOMPARE(bool(r), !pasa);
    QCOMPARE(r.texto, pasa ? QString() : MensajeCarpeta);
    // The folder refusal names no box and uses the exclamation icon.
    if (!pasa) {
        QCOMPARE(r.titulo, u"Kantelo"_s);
        QCOMPARE(r.icono, Mensajes::Icono::Exclamacion);
        QVERIFY(r.caja.isEmpty());
    }
    // A branch without a row and a series that is neither of the branch's.
    QCOMPARE(CarpetaDocumentos(u"S9"_s, u"A"_s).texto, MensajeCarpeta);
    // Called directly, without a document: a branch with no row, and a padded branch with a series
    // that is neither A nor P, both get the folder message.
    QCOMPARE(CarpetaDocumentos(u" S1 "_s, u"Z"_s).texto, MensajeCarpeta);
}

// The system switch VEXISTENCIAS decides the stock step: SI checks stock, NO creates the missing
// rows, and blank or NULL refuses.
void tst_ValidacionFactura::existencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("usar");
    QTest::addColumn<bool>("tickets");
    QTest::addColumn<bool>("pasa");
    QTest::addColumn<PasoExistencias>("paso");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "SI")) << motor << QVariant(u"SI"_s) << false << true << PasoExistencias::Revisar;
        QTest::newRow(NombreFila(motor, "NO"))
            << motor << QVariant(u"NO"_s) << false << true << PasoExistencias::CrearFaltantes;
        QTest::newRow(NombreFila(motor, "vacio")) << motor << QVariant(u"  "_s) << false << false << PasoExistencias::Guardar;
        // A null QVariant of string type binds SQL NULL to the switch.
        QTest::newRow(NombreFila(motor, "nulo"))
            << motor << QVariant(QMetaType(QMetaType::QString)) << false << false << PasoExistencias::Guardar;
        // Lines from tickets skip the switch and the check entirely.
        QTest::newRow(NombreFila(motor, "tickets con switch vacio"))
            << motor << QVariant(QMetaType(QMetaType::QString)) << true << true << PasoExistencias::Guardar;
        QTest::newRow(NombreFila(motor, "tickets con SI")) << motor << QVariant(u"SI"_s) << true << true << PasoExistencias::Guardar;
    }
}

void tst_ValidacionFactura::existencias()
{
    QFETCH(QVariant, usar);
    QFETCH(bool, tickets);
    QFETCH(bool, pasa);
    QFETCH(PasoExistencias, paso);
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = ?"_s, {usar}));
    DocumentoCapturado doc = Valido(Factura);
    doc.DocumentoDeTickets = tickets;
    QString serie;
    // Starts at Revisar, so the rows expecting Guardar show the check wrote it.
    PasoExistencias existencias = PasoExistencias::Revisar;
    const Rechazo r = ValidarGeneracion(doc, &serie, &existencias);
    QCOMPARE(bool(r), !pasa);
    QCOMPARE(existencias, paso);
    // The refusal asks for the switch to be set in the system variables.
    QCOMPARE(r.texto, pasa ? QString()
                           : u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de "
                             u"Inventario"_s);
    // The title is compared on every row, the passing ones included.
    QCOMPARE(r.titulo, u"Kantelo"_s);
    // The stock check shows nothing itself; the window shows the refusal.
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// A seal certificate that is missing, or issued to another RFC than the
// company's (as the start-up or another workstation may leave the company's
// row): the generation stops on the certificate check's own message, which
// the answer adds nothing to, before the folder and the stock are looked
// at; mended, it goes on.
void tst_ValidacionFactura::certificado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("arreglo");
    // The missing-certificate row's text has %1 replaced by the path in the data folder.
    QTest::addColumn<QString>("mensaje"); // "%1": the missing certificate's path
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each row breaks the certificate one way, and gives the statement that puts it right.
        QTest::newRow(NombreFila(motor, "certificado faltante"))
            << motor << u"UPDATE VARSIS SET ARCHCERTIFICADO = 'otro.cer'"_s
            << u"UPDATE VARSIS SET ARCHCERTIFICADO = 'csd.cer'"_s
            << u"El Certificado Especificado en: %1 No Existe "_s;
        QTest::newRow(NombreFila(motor, "certificado de otro RFC"))
            << motor << u"UPDATE VARSIS SET RFC = 'XIA190128J61'"_s
            << u"UPDATE VARSIS SET RFC = 'EKU9003173C9'"_s
            << u"EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE\nRFC del certificado de sello: "
               u"EKU9003173C9\nRFC de la empresa: XIA190128J61"_s;
    }
}

void tst_ValidacionFactura::certificado()
{
    QFETCH(QString, cambio);
    QFETCH(QString, arreglo);
    QFETCH(QString, mensaje);
    QVERIFY(Ejecutar(cambio));
    DocumentoCapturado doc = Valido(Factura);
    QString serie;
    PasoExistencias existencias = PasoExistencias::Guardar;
    const Rechazo r = ValidarGeneracion(doc, &serie, &existencias);
    // Refused with an empty text: the certificate check showed its own message through the
    // recorder, and the window adds nothing.
    QVERIFY(r);
    QVERIFY(!r.error.hay());
    QCOMPARE(r.texto, QString());
    QCOMPARE(m_mensajes->textos(),
             QStringList{QString(mensaje).replace(u"%1"_s, m_datos->filePath(u"otro.cer"_s))});
    // The check stops before the stock step, which stays where it started.
    QCOMPARE(existencias, PasoExistencias::Guardar);

    m_mensajes->limpiar();
    QVERIFY(Ejecutar(arreglo));
    // A fresh document, since the first run normalised this one in place.
    doc = Valido(Factura);
    // Once put right, the same document passes with no message.
    QVERIFY(!ValidarGeneracion(doc, &serie, &existencias));
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// The preview's checks are the generation's but for their differences.
void tst_ValidacionFactura::vistaPrevia_data()
{
    // The preview's refusals, or their absence where the generation would refuse.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<QString>("caja"); // the refused box; none when the preview may go on
    QTest::addColumn<QString>("texto");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A default Cambio is empty; vistaPrevia tests it before calling.
        QTest::newRow(NombreFila(motor, "valida")) << motor << Factura << Cambio() << QString() << QString();
        QTest::newRow(NombreFila(motor, "sin nombre del cliente"))
            << motor << Factura << Cambio([](DocumentoCapturado &d) { d.txtNombreCliente = u"  "_s; })
            << u"txtNombreCliente"_s << u"El Nombre/Razón Social es requerido,"_s;
        // Blanks are no empty branch: the series look-up refuses it instead.
        QTest::newRow(NombreFila(motor, "sucursal en blanco"))
            << motor << Factura << Cambio([](DocumentoCapturado &d) { d.cmbSucursal = u" "_s; }) << QString()
            << u"No ha ingresado la Serie para facturas en Formato de Impresion para FACTURAS en los Datos de "
               u"Sucursales."_s;
        // An unknown place of issue is refused with the preview's own message.
        QTest::newRow(NombreFila(motor, "lugar de expedicion desconocido"))
            << motor << Factura << Cambio([](DocumentoCapturado &d) { d.txtLugarExpedicion = u"99999"_s; })
            << u"txtLugarExpedicion"_s << MensajeLugarVistaPrevia;
        // The credit limit is not checked by the preview, even for a total of 1000000.
        QTest::newRow(NombreFila(motor, "credito sin limite"))
            << motor << Factura << Cambio([](DocumentoCapturado &d) {
                   d.tdbPlazo = 30;
                   d.tdbTotal = 1000000;
               })
            << QString() << QString();
        // The preview does not read the stock switch, so a NULL one passes.
        QTest::newRow(NombreFila(motor, "sin switch de existencias"))
            << motor << Factura << Cambio([](DocumentoCapturado &) {
                   QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = NULL"_s));
               })
            << QString() << QString();
        // A receipt passes the preview without a version being written.
        QTest::newRow(NombreFila(motor, "recibo sin version")) << motor << Recibo << Cambio() << QString() << QString();
        // A preview seals nothing.
        QTest::newRow(NombreFila(motor, "certificado de otro RFC"))
            << motor << Factura << Cambio([](DocumentoCapturado &) {
                   // The company RFC that breaks the certificate does not stop a preview.
                   QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = 'XIA190128J61'"_s));
               })
            << QString() << QString();
    }
}

void tst_ValidacionFactura::vistaPrevia()
{
    QFETCH(QString, tipo);
    QFETCH(Cambio, cambio);
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    DocumentoCapturado doc = Valido(tipo);
    // Valido leaves the name empty, and the preview requires it.
    doc.txtNombreCliente = u"ABARROTES EL SOL"_s;
    if (cambio)
        cambio(doc);
    const QString antes = Huella();
    QString serie;
    // The preview takes no stock step, unlike the generation.
    const Rechazo r = ValidarVistaPrevia(doc, &serie);
    QVERIFY(!r.error.hay());
    QCOMPARE(r.caja, caja);
    QCOMPARE(r.texto, texto);
    QCOMPARE(bool(r), !texto.isEmpty());
    QCOMPARE(Huella(), antes);
    QCOMPARE(m_mensajes->textos(), QStringList());
    // Refused rows stop after the shared comparisons.
    if (r)
        return;
    // A passing preview still reports the series for the kind.
    QCOMPARE(serie, tipo == Recibo ? u"P"_s : u"A"_s);
    // An empty version stays empty; of the catalogs' boxes only the export
    // key and the receptor's regime are painted white.
    QCOMPARE(doc.txtVersion, QString());
    if (tipo == Recibo)
        return;
    // The five non-catalog boxes are dropped from the painting order, leaving the combos and
    // catalog boxes.
    QStringList catalogos = r.blancas;
    catalogos.removeIf([](const QString &c) {
        return c == u"txtLugarExpedicion"_s || c == u"txtRegimen"_s || c == u"txtDireccion"_s ||
               c == u"txtCodigoPostal"_s || c == u"txtRFC"_s;
    });
    const QStringList combos{u"txtFormaPago"_s, u"txtTipoDeComprobante"_s, u"txtMetodoPago"_s, u"txtUsoCFDI"_s,
                             u"txtMoneda"_s};
    // Unlike the generation list in validos_data, the combos appear once, and only the export and
    // receptor-regime pair is painted again.
    const QStringList esperadas = combos + QStringList{u"txtExportacion"_s, u"txtRegimenFiscalReceptor"_s,
                                                       u"txtExportacion"_s, u"txtRegimenFiscalReceptor"_s};
    QCOMPARE(catalogos, esperadas);
}

frmFacturacion *tst_ValidacionFactura::Abrir(const QString &documento)
{
    // Assigning replaces and destroys any window a test opened earlier.
    m_ventana = std::make_unique<frmFacturacion>();
    // The kind is chosen before showing, so the window opens on that document.
    m_ventana->cmbDocumento->setCurrentText(documento);
    m_ventana->show();
    if (!QTest::qWaitForWindowActive(m_ventana.get()))
        return nullptr;
    return m_ventana.get();
}

void tst_ValidacionFactura::ventanaFactura()
{
    frmFacturacion *f = Abrir(Factura);
    QVERIFY(f);
    // The boxes are filled the way Valido fills the document, except for an 11-character RFC.
    Poner(f->txtTipoDeComprobante, u"I - Ingreso"_s);
    Poner(f->txtMetodoPago, u"PUE - Pago en una sola exhibición"_s);
    Poner(f->txtFormaPago, u"01 - Efectivo"_s);
    Poner(f->txtUsoCFDI, u"G03 - Gastos en general"_s);
    Poner(f->txtMoneda, u"MXN - Peso Mexicano"_s);
    Poner(f->txtRegimenFiscalReceptor, u"601 - General de Ley Personas Morales"_s);
    f->txtDireccion->setText(u"AV.  JUAREZ 100"_s);
    f->txtCodigoPostal->setText(u"64000"_s);
    Poner(f->txtRFC, u"AES020202CD"_s);
    // The line and tax counts are module globals the window reads, not grid rows.
    ModEstandar::PartidasFactura = 1;
    ModEstandar::RenglonesImpuestosFactura = 1;
    m_mensajes->limpiar();

    // The window's check returns true only when the document may be saved.
    QVERIFY(!f->ValidarGeneracion());
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"ZORVATFAC (validando RFC) | Configuracíon del RFC no valida"_s});
    // The refused box is painted and focused, while the boxes checked before it stay white.
    QCOMPARE(Fondo(f->txtRFC), MarcasCaja::Rechazado);
    QVERIFY(Enfocada(f->txtRFC));
    for (QWidget *blanca : {static_cast<QWidget *>(f->txtDireccion), static_cast<QWidget *>(f->txtMoneda)})
        QCOMPARE(Fondo(blanca), MarcasCaja::Blanco);
    // The series is already set on this refusal, so it is found before the RFC is checked.
    QCOMPARE(f->SerieActual, u"A"_s);

    // A box its catalog refuses passed its required check first: it ends
    // up yellow.
    Poner(f->txtRFC, u"AES020202CD2"_s);
    // The RFC is corrected and the currency made unknown to the catalog.
    Poner(f->txtMoneda, u"EUR - Euro"_s);
    m_mensajes->limpiar();
    QVERIFY(!f->ValidarGeneracion());
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion), QStringList{u"ZORVATFAC | La Moneda no es Válido."_s});
    QCOMPARE(Fondo(f->txtMoneda), MarcasCaja::Rechazado);
    QVERIFY(Enfocada(f->txtMoneda));
    // The currency is put back before the next attempt.
    Poner(f->txtMoneda, u"MXN - Peso Mexicano"_s);
    // Leaving the RFC box looked its customer up, who has no address, postal
    // code or regime on file: the clerk types them in again.
    f->txtDireccion->setText(u"AV.  JUAREZ 100"_s);
    // The address, postal code and regime are typed in again after the RFC box looked up the
    // customer.
    f->txtCodigoPostal->setText(u"64000"_s);
    Poner(f->txtRegimenFiscalReceptor, u"601 - General de Ley Personas Morales"_s);

    // Put right, with lines from tickets (no stock check): the document
    // may be saved, its texts normalised in their boxes.
    ModMSFlexGrid::DocumentoDeTickets = true;
    // Lines from tickets: the stock check is skipped.
    m_mensajes->limpiar();
    QVERIFY(f->ValidarGeneracion());
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(Fondo(f->txtRFC), MarcasCaja::Blanco);
    QCOMPARE(f->txtDireccion->text(), u"AV. JUAREZ 100"_s);
    // With ticket lines, the stock step stays at Guardar.
    QCOMPARE(f->ExistenciasAntesDeGuardar, PasoExistencias::Guardar);
    QCOMPARE(ModEstandar::Opcion, 1);
    // The branch without a folder stops it again.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTAFACT = ''"_s));
    // Only the folder message is shown once RUTAFACT is emptied.
    QVERIFY(!f->ValidarGeneracion());
    QCOMPARE(m_mensajes->textos(), QStringList{MensajeCarpeta});

    // Lines typed in: checked against the stock of the window's warehouse
    // (1 holds 5 monitors, 2 holds 50).
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTAFACT = ?"_s, {m_facturas.path()}));
    QVERIFY(Ejecutar(u"UPDATE ARTICULOS SET TIPOARTICULO = 'M' WHERE ARTICULO = 'A1'"_s));
    // Typed lines now go through the stock check of the window's warehouse.
    ModMSFlexGrid::DocumentoDeTickets = false;
    // A line in grid row 1 with six A1 monitors, one more than warehouse 1 holds.
    ModMSFlexGrid::PonerCelda(f->MSFGFactura, 1, ModMSFlexGrid::ColLinea::Articulo, u"A1"_s);
    ModMSFlexGrid::PonerCelda(f->MSFGFactura, 1, ModMSFlexGrid::ColLinea::Descripcion, u"MONITOR 24"_s);
    ModMSFlexGrid::PonerCelda(f->MSFGFactura, 1, ModMSFlexGrid::ColLinea::Cantidad, u"6"_s);
    m_mensajes->limpiar();
    QVERIFY(!f->ValidarGeneracion());
    QCOMPARE(m_mensajes->textos(), QStringList{u"No hay Existencias del Producto: A1"_s});
    // Five fit the stock, so the document passes and the step is Revisar.
    ModMSFlexGrid::PonerCelda(f->MSFGFactura, 1, ModMSFlexGrid::ColLinea::Cantidad, u"5"_s);
    m_mensajes->limpiar();
    QVERIFY(f->ValidarGeneracion());
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(f->ExistenciasAntesDeGuardar, PasoExistencias::Revisar);
}

void tst_ValidacionFactura::ventanaRFCDeCuenta()
{
    frmFacturacion *f = Abrir(Recibo);
    QVERIFY(f);
    m_mensajes->limpiar();
    // The beneficiary's box is painted and focused, not the receptor's.
    QVERIFY(f->ConfiguraRFC(u"BBA830831LJ2X"_s, f->txtRFCEmisorCtaBen));
    QCOMPARE(m_mensajes->textos(), QStringList{u"Configuracíon del RFC no valida"_s});
    QCOMPARE(Fondo(f->txtRFCEmisorCtaBen), MarcasCaja::Rechazado);
    QVERIFY(Fondo(f->txtRFC) != MarcasCaja::Rechazado);
    QVERIFY(Enfocada(f->txtRFCEmisorCtaBen));
    // A lower-case 12-character RFC passes and turns the box white again.
    QVERIFY(!f->ConfiguraRFC(u"bba830831lj2"_s, f->txtRFCEmisorCtaBen));
    QCOMPARE(Fondo(f->txtRFCEmisorCtaBen), MarcasCaja::Blanco);
}

void tst_ValidacionFactura::ventanaGlobal()
{
    frmFacturacion *f = Abrir(Global);
    QVERIFY(f);
    Poner(f->txtRFC, u"AES020202CD2"_s);
    Poner(f->txtFormaPago, u"99 - Por definir"_s);
    m_mensajes->limpiar();
    // The "99" form of payment on a global invoice is refused with no icon.
    QVERIFY(!f->ValidarGeneracion());
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | La forma de Pago '99 - Por definir' no es válida para una factura Global."_s});
    // The fixed values stay written; the box is focused, not painted.
    QCOMPARE(f->txtRFC->currentText(), u"XAXX010101000"_s);
    QCOMPARE(f->txtNombreCliente->currentText(), u"PUBLICO EN GENERAL"_s);
    QCOMPARE(f->txtIngresoPor->text(), u"VENTA GLOBAL"_s);
    QVERIFY(Enfocada(f->txtFormaPago));
    QVERIFY(Fondo(f->txtFormaPago) != MarcasCaja::Rechazado);
}

void tst_ValidacionFactura::teclas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caja");
    // The payment method's text is set before typing, since its length limits what every filtered
    // box accepts.
    QTest::addColumn<QString>("metodo"); // txtMetodoPago's text before typing
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("queda");
    // 99 characters: the method length at which typing stops.
    const QString noventaYNueve = QString(99, u'P');
    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *caso, const QString &caja, const QString &tecleado, const QString &queda,
                              const QString &metodo = {}) {
            // The box is given by object name; tecleado is typed key by key, and queda is what the
            // box must hold afterwards.
            QTest::newRow(NombreFila(motor, caso)) << motor << caja << metodo << tecleado << queda;
        };
        fila("direccion", u"txtDireccion"_s, u"calle 5 de mayo #12"_s, u"CALLE 5 DE MAYO #12"_s);
        // Accented letters are upper-cased and kept.
        fila("colonia con acento", u"txtColonia"_s, u"é"_s, u"É"_s);
        // Letters with a diaeresis and other signs are dropped in the colony box.
        fila("colonia con dieresis", u"txtColonia"_s, u"ü"_s, QString());
        fila("colonia con signos", u"txtColonia"_s, u"~!@"_s, QString());
        fila("ciudad", u"txtCiudad"_s, u"san pedro ñ"_s, u"SAN PEDRO Ñ"_s);
        fila("delegacion", u"txtDelegacion"_s, u"juárez (n.l.)"_s, u"JUÁREZ (N.L.)"_s);
        // The question mark is dropped; the accented letter stays and is upper-cased.
        fila("estado", u"txtEstado"_s, u"nuevo león?"_s, u"NUEVO LEÓN"_s);
        fila("pais", u"txtPais"_s, u"méxico"_s, u"MÉXICO"_s);
        // In the account box the equals sign is dropped.
        fila("cuenta", u"txtNumCtaPag"_s, u"ab-12=3"_s, u"AB-123"_s);
        fila("regimen", u"txtRegimen"_s, u"601 general!"_s, u"601 GENERAL"_s);
        // Letters are dropped from the postal code; digits are kept, beyond five of them too.
        fila("codigo postal", u"txtCodigoPostal"_s, u"6a4b000123"_s, u"64000123"_s);
        fila("ingreso por", u"txtIngresoPor"_s, u"venta ~!ñ"_s, u"VENTA ~!Ñ"_s);
        fila("metodo", u"txtMetodoPago"_s, u"pue-1., x"_s, u"PUE-1., X"_s);
        // The method accepts no ñ, accents or dollar sign.
        fila("metodo sin enie ni acentos", u"txtMetodoPago"_s, u"ñá$é"_s, QString());
        // With 99 characters already in the method, the typed A is dropped.
        fila("metodo lleno", u"txtMetodoPago"_s, u"A"_s, noventaYNueve, noventaYNueve);
        // Lower-case letters are dropped from the folio; capitals, digits and the dash stay.
        fila("folio", u"txtFolioDR"_s, u"ab12CD-"_s, u"12CD-"_s);
        // The length that counts is the payment method's, in any box.
        fila("folio con metodo lleno", u"txtFolioDR"_s, u"12"_s, QString(), noventaYNueve);
    }
}

void tst_ValidacionFactura::teclas()
{
    QFETCH(QString, caja);
    QFETCH(QString, metodo);
    QFETCH(QString, tecleado);
    QFETCH(QString, queda);
    m_ventana = std::make_unique<frmFacturacion>();
    frmFacturacion *f = m_ventana.get();
    // The object name from the row finds the box; a wrong name fails here.
    QWidget *destino = f->findChild<QWidget *>(caja);
    QVERIFY(destino);
    // Clear the box first (the issuer's regime, shown locked, unlocked),
    // then the payment method's text.
    if (auto *linea = qobject_cast<QLineEdit *>(destino)) {
        // The issuer's regime box is shown read-only and is unlocked so keys reach it.
        linea->setReadOnly(false);
        linea->clear();
    }
    else
        Poner(qobject_cast<QComboBox *>(destino), QString());
    // Set after clearing, so when the box is txtMetodoPago itself the "metodo lleno" row starts
    // from 99 characters.
    Poner(f->txtMetodoPago, metodo);
    Teclear(destino, tecleado);
    // TextoDe reads a line edit or a combo alike.
    QCOMPARE(MarcasCaja::TextoDe(destino), queda);
}

void tst_ValidacionFactura::alSalir()
{
    frmFacturacion *f = Abrir(Factura);
    QVERIFY(f);
    m_mensajes->limpiar();
    // Focusing the box, then another one, runs the box's leaving checks.
    const auto dejar = [f](QWidget *caja) {
        caja->setFocus();
        f->txtObservaciones->setFocus();
    };

    f->txtNumCtaPag->setText(u"12"_s);
    dejar(f->txtNumCtaPag);
    // Two digits: the account is refused for being under four, with the information icon.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion),
             QStringList{u"ZORVATFAC | En el NumDeCuenta La longitud minima para esta campo es de 4 digitos"_s});
    QCOMPARE(Fondo(f->txtNumCtaPag), MarcasCaja::Rechazado);
    // The focus returns to the refused box after the event loop runs, hence QTRY.
    QTRY_VERIFY(f->txtNumCtaPag->hasFocus());
    // Four digits and an empty account both pass and turn the box white.
    for (const QString &bien : {u"1234"_s, QString()}) {
        m_mensajes->limpiar();
        f->txtNumCtaPag->setText(bien);
        dejar(f->txtNumCtaPag);
        QCOMPARE(m_mensajes->textos(), QStringList());
        QCOMPARE(Fondo(f->txtNumCtaPag), MarcasCaja::Blanco);
    }

    // With automatic totals, leaving an amount recomputes the total and
    // its words: the subtotal always, the others once an article has
    // disabled the ticket button.
    f->ChkCalculosAutomaticos->setChecked(true);
    Poner(f->cmbTipoMoneda, u"MXN - Peso Mexicano"_s);
    f->tdbSubtotal->setValor(100);
    f->tdbDescuento->setValor(10);
    // The ticket button enabled means no article has disabled it, so leaving the discount does not
    // recompute the total, which stays zero.
    f->cmdCargarTicket()->setEnabled(true);
    dejar(f->tdbDescuento);
    QCOMPARE(f->tdbTotal->Valor(), Decimal());
    // Leaving the subtotal always recomputes it: 100 − 10 = 90, written in words.
    dejar(f->tdbSubtotal);
    QCOMPARE(f->tdbTotal->Valor(), Decimal(90));
    QCOMPARE(f->txtImporteLetra->text(), u"( NOVENTA PESOS 00/100 M.N.)"_s);
    f->tdbDescuento->setValor(20);
    // With the button disabled, leaving the discount recomputes too: 100 − 20 = 80.
    f->cmdCargarTicket()->setEnabled(false);
    dejar(f->tdbDescuento);
    QCOMPARE(f->tdbTotal->Valor(), Decimal(80));
    QCOMPARE(m_mensajes->textos(), QStringList());

    // Past the limit: the message, and only the subtotal becomes 0.
    f->tdbSubtotal->setValor(Decimal::Leer(u"9999999999999.99"_s));
    // The subtotal is past the limit: the message is shown, the subtotal reset to zero, and the
    // total left at 80.
    dejar(f->tdbSubtotal);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | El Monto total por factura ha sido excedido"_s});
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal());
    QCOMPARE(f->tdbTotal->Valor(), Decimal(80));
}

void tst_ValidacionFactura::reentrada()
{
    int generados = 0;
    int vistas = 0;
    // The hooks replace the real preview and generation, so only the clicks are counted.
    frmFacturacion::VistaPreviaDocumento = [&vistas](frmFacturacion &) { ++vistas; };
    frmFacturacion::GenerarDocumento = [&generados](frmFacturacion &f) {
        ++generados;
        // A second click of either command while this one runs does nothing.
        QVERIFY(!f.cmdGenerar->isEnabled());
        // Emitting clicked bypasses the disabled button, so the guard must live in the handler;
        // the count staying 1 proves it does.
        Q_EMIT f.cmdGenerar->clicked();
        // A preview click during generation runs no preview either.
        f.cmdPreview->click();
    };
    m_ventana = std::make_unique<frmFacturacion>();
    m_ventana->cmdGenerar->click();
    QCOMPARE(generados, 1);
    QCOMPARE(vistas, 0);
    // The command is enabled again after the generation.
    QVERIFY(m_ventana->cmdGenerar->isEnabled());
    // Once generation ends, a preview click runs it.
    m_ventana->cmdPreview->click();
    QCOMPARE(vistas, 1);
}

// The window's rules that need no database: the RFC shape, the text
// normaliser, the letters filter, the account number and the total.
class tst_ReglasFactura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rfc_data();
    void rfc();
    void convertirMay_data();
    void convertirMay();
    void soloLetras_data();
    void soloLetras();
    void numCtaPag_data();
    void numCtaPag();
    void recalcularTotal_data();
    void recalcularTotal();
};
KANTELO_PRUEBA(tst_ReglasFactura)

void tst_ReglasFactura::rfc_data()
{
    QTest::addColumn<QString>("cadena");
    QTest::addColumn<bool>("valido");
    // The RFC shape: three letters for a legal entity or four for a person, then a six-digit date
    // and three more characters. Ñ and & count as letters, and case does not matter.
    const auto valido = [](const char *caso, const QString &rfc) { QTest::newRow(caso) << rfc << true; };
    const auto invalido = [](const char *caso, const QString &rfc) { QTest::newRow(caso) << rfc << false; };
    valido("moral", u"AES020202CD2"_s);
    valido("fisica", u"GOMA800101AB3"_s);
    valido("en minusculas", u"goma800101ab3"_s);
    valido("con ñ y &", u"ñ&A010101A&Ñ"_s);
    valido("generico", u"XAXX010101000"_s);
    invalido("signo al final", u"GOMA800101AB#"_s);
    invalido("once caracteres", u"AES020202CD"_s);
    invalido("vacio", QString());
    // A trailing blank is not trimmed, so 13 characters with three letters fail.
    invalido("blanco al final", u"AES020202CD2 "_s);
    // A capital O in the date makes it fail.
    invalido("letra en la fecha", u"AES02O202CD2"_s);
    invalido("digito en el nombre", u"A1S020202CD2"_s);
    invalido("catorce caracteres", u"GOMA800101AB3X"_s);
    // ß would become "SS" in a whole-text upper case: these 12 characters
    // would then pass as the 13 of a natural person.
    invalido("eszett", u"ßab800101ab3"_s);
}

void tst_ReglasFactura::rfc()
{
    QFETCH(QString, cadena);
    QFETCH(bool, valido);
    // The free ConfiguraRFC takes the box to name in its answer and the text to check.
    const Rechazo r = ConfiguraRFC(u"txtRFCEmisorCtaBen"_s, cadena);
    QCOMPARE(bool(r), !valido);
    if (valido) {
        // A valid RFC turns the named box white and nothing else.
        QCOMPARE(r.blancas, QStringList{u"txtRFCEmisorCtaBen"_s});
        return;
    }
    Revisar(r, u"txtRFCEmisorCtaBen"_s, u"Configuracíon del RFC no valida"_s, u"ZORVATFAC (validando RFC)"_s,
            Mensajes::Icono::Exclamacion, true, true);
    // A refused RFC paints nothing white.
    QVERIFY(r.blancas.isEmpty());
}

void tst_ReglasFactura::convertirMay_data()
{
    QTest::addColumn<QString>("cadena");
    QTest::addColumn<QString>("esperado");
    // The normaliser upper-cases accented vowels only; plain letters keep their case.
    QTest::newRow("agudas") << u"canción árbol"_s << u"canciÓn Árbol"_s;
    QTest::newRow("letras llanas conservan su caso") << u"Calle ñandú & Cía"_s << u"Calle ñandÚ & CÍa"_s;
    QTest::newRow("otros acentos") << u"pingüino à"_s << u"pingÜino À"_s;
    QTest::newRow("digitos y signos") << u"#12-b, 3/4"_s << u"#12-b, 3/4"_s;
    // Runs of blanks become one: 32 between a and b leave "a b".
    QTest::newRow("dos blancos") << u"a  b"_s << u"a b"_s;
    QTest::newRow("32 blancos") << u"a"_s + QString(32, u' ') + u"b"_s << u"a b"_s;
    // A text of 40 blanks alone ends as two blanks.
    QTest::newRow("40 blancos") << QString(40, u' ') << u"  "_s;
    // The eszett is kept, not expanded.
    QTest::newRow("eszett uno a uno") << u"straße"_s << u"straße"_s;
    QTest::newRow("vacio") << QString() << QString();
}

void tst_ReglasFactura::convertirMay()
{
    QFETCH(QString, cadena);
    QFETCH(QString, esperado);
    QCOMPARE(CONVERTIRMAY(cadena), esperado);
}

void tst_ReglasFactura::soloLetras_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("largoMetodo");
    QTest::addColumn<int>("esperado");
    // SoloLetras gets a key code and the method text; it returns the code when the key is kept and
    // 0 when it is dropped.
    const auto fila = [](const char *caso, int codigo, int largo, int esperado) {
        QTest::newRow(caso) << codigo << largo << esperado;
    };
    fila("mayuscula", 'P', 0, 'P');
    fila("digito", '7', 0, '7');
    fila("guion", '-', 0, '-');
    fila("punto", '.', 0, '.');
    fila("coma", ',', 0, ',');
    fila("blanco", ' ', 0, ' ');
    // Lower case is dropped, not converted.
    fila("minuscula", 'p', 0, 0);
    // 0xD1 and 0xC1 are Ñ and Á in Latin-1; both are dropped.
    fila("enie", 0xD1, 0, 0);
    fila("acento", 0xC1, 0, 0);
    fila("signo", '$', 0, 0);
    // Enter and backspace always pass, even when the method is full.
    fila("enter", 13, 0, 13);
    fila("retroceso", 8, 0, 8);
    // With 98 characters a letter is still accepted; with 99 it is dropped.
    fila("98 caracteres", 'A', 98, 'A');
    fila("99 caracteres", 'A', 99, 0);
    fila("enter con 99", 13, 99, 13);
    fila("retroceso con 120", 8, 120, 8);
}

void tst_ReglasFactura::soloLetras()
{
    QFETCH(int, codigo);
    QFETCH(int, largoMetodo);
    QFETCH(int, esperado);
    // The trimmed text counts: blanks around it do not.
    const QString metodo = u"  "_s + QString(largoMetodo, u'X') + u"  "_s;
    // The code goes through qint16 as the filter takes it; the padded method proves blanks are
    // trimmed before counting.
    QCOMPARE(int(SoloLetras(qint16(codigo), metodo)), esperado);
}

void tst_ReglasFactura::numCtaPag_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("rechazado");
    // An empty or all-blank account passes, since the field is optional.
    QTest::newRow("vacio") << QString() << false;
    QTest::newRow("blancos") << u"    "_s << false;
    QTest::newRow("uno") << u"1"_s << true;
    // Blanks are trimmed before counting: " 123 " has 3 characters and is refused.
    QTest::newRow("tres con blancos") << u" 123 "_s << true;
    QTest::newRow("cuatro") << u"1234"_s << false;
}

void tst_ReglasFactura::numCtaPag()
{
    QFETCH(QString, texto);
    QFETCH(bool, rechazado);
    // The answer names the account box, painted white when it passes.
    const Rechazo r = ValidarNumCtaPag(texto);
    QCOMPARE(bool(r), rechazado);
    if (!rechazado) {
        QCOMPARE(r.blancas, QStringList{u"txtNumCtaPag"_s});
        return;
    }
    // A short account is refused with the information icon, painted and focused.
    Revisar(r, u"txtNumCtaPag"_s, u"En el NumDeCuenta La longitud minima para esta campo es de 4 digitos"_s,
            u"ZORVATFAC"_s, Mensajes::Icono::Informacion, true, true);
}

void tst_ReglasFactura::recalcularTotal_data()
{
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("automaticos");
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<bool>("excedido");
    QTest::addColumn<QString>("subtotalFinal");
    QTest::addColumn<QString>("totalFinal");
    QTest::addColumn<QString>("letra");
    // The previous words, which some rows expect to be left alone.
    const QString antes = u"LETRA ANTERIOR"_s;
    // Subtotal 100, discount 10, transferred 16, withheld 4.
    QTest::newRow("automatico en pesos") << u"100"_s << u"0"_s << true << u"MXN - Peso Mexicano"_s << false
                                         << u"100"_s << u"102"_s << u"( CIENTO DOS PESOS 00/100 M.N.)"_s;
    // Manual totals keep the typed total; dollars get their own wording.
    QTest::newRow("manual en dolares") << u"100"_s << u"20"_s << false << u"USD - Dolar americano"_s << false
                                       << u"100"_s << u"20"_s << u" VEINTE 00/100 DOLARES"_s;
    QTest::newRow("euros") << u"0"_s << u"1"_s << false << u"EUR - Euro"_s << false << u"0"_s << u"1"_s
                           << u" UN 00/100 EUROS"_s;
    // A currency without wording leaves the previous words.
    QTest::newRow("otra moneda deja la letra") << u"100"_s << u"20"_s << false << u"JPY - Yen"_s << false
                                               << u"100"_s << u"20"_s << antes;
    // 999999999.99 is the largest total written in words; one more empties them.
    QTest::newRow("total en el tope") << u"0"_s << u"999999999.99"_s << false << u"MXN - Peso Mexicano"_s << false
                                      << u"0"_s << u"999999999.99"_s
                                      << u"( NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL "
                                         u"NOVECIENTOS NOVENTA Y NUEVE PESOS 99/100 M.N.)"_s;
    QTest::newRow("total sobre el tope vacia la letra")
        << u"0"_s << u"1000000000"_s << false << u"MXN - Peso Mexicano"_s << false << u"0"_s << u"1000000000"_s
        << QString();
    // 9999999999999.98 + 0.01 reaches 9999999999999.99 without exceeding the limit.
    QTest::newRow("suma en el limite") << u"9999999999999.98"_s << u"0.01"_s << false << u"XXX"_s << false
                                       << u"9999999999999.98"_s << u"0.01"_s << antes;
    // 9999999999999.99 + 0.01 exceeds it: the subtotal is zeroed, the total is not recomputed
    // despite automatic totals, and the words stay.
    QTest::newRow("suma sobre el limite") << u"9999999999999.99"_s << u"0.01"_s << true << u"MXN - Peso Mexicano"_s
                                          << true << u"0"_s << u"0.01"_s << antes;
}

void tst_ReglasFactura::recalcularTotal()
{
    QFETCH(QString, subtotal);
    QFETCH(QString, total);
    QFETCH(bool, automaticos);
    QFETCH(QString, moneda);
    QFETCH(bool, excedido);
    QFETCH(QString, subtotalFinal);
    QFETCH(QString, totalFinal);
    QFETCH(QString, letra);
    Totales t;
    t.subtotal = Decimal::Leer(subtotal);
    // Discount, transferred and withheld amounts are fixed for every row; only subtotal, total,
    // mode and currency vary.
    t.descuento = 10;
    t.traslados = 16;
    t.retenidos = 4;
    t.total = Decimal::Leer(total);
    t.automaticos = automaticos;
    t.tipoMoneda = moneda;
    t.importeLetra = u"LETRA ANTERIOR"_s;
    // RecalcularTotal returns a new set of totals, reporting the limit in its excedido flag.
    const Totales r = RecalcularTotal(t);
    QCOMPARE(r.excedido, excedido);
    QCOMPARE(r.subtotal, Decimal::Leer(subtotalFinal));
    QCOMPARE(r.total, Decimal::Leer(totalFinal));
    QCOMPARE(r.importeLetra, letra);
}

#include "tst_ValidacionFactura.moc"
