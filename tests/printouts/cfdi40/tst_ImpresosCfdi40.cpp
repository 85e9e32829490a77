/*
 * Tests that the CFDI 4.0 invoice, the credit note related to it and the payment receipt print
 * correctly on each database engine. Each row's init prepares the engine named by its data tag and
 * fills in the issuer details and catalog descriptions. Emitir stores and seals a document's rows
 * and can stamp it through a replaced stamping function that builds the stamp from the stored
 * seal. ImprimirPdf then calls the driver that ImpresionRegistrada installed. External tools read
 * the PDF's text, render its first page and decode its QR code, and the results are compared with
 * references or with values built in the test. initTestCase installs the registration once for the
 * whole run, and cleanup tears down each row's viewers, database and output folder.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "FabricaPagos.h"
#include "FabricaTimbres.h"
#include "ImpresionRegistrada.h"
#include "NotaPagarePrueba.h"
#include "Pruebas.h"
#include "RutasFuentes.h"
#include "VisoresPrueba.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "core/base/Decimal.h"
#include "core/base/IniciaProyecto.h"
#include "core/base/MensajesGrabadora.h"
#include "output/Reporte.h"
#include "output/VisorReporte.h"
#include "pac/ModTimbre.h"
#include "pac/Mod_MultiPac.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40Visor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

namespace {

// The kind picks the fixture (Factura, Nota or Recibo), the identity returned by De and the driver
// returned by Driver.
enum class Clase { Factura, Nota, Recibo };

// The stamp of each document: fixed, so that the printouts are too.
const QString UuidFactura = u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s;
const QString UuidNota = u"6A1C4D2B-1F3E-4B5A-9C8D-7E6F5A4B3C2D"_s;
const QString UuidRecibo = u"7B2D5E3C-2A4F-4C6B-8D9E-8F7A6B5C4D3E"_s;

// codigoQR expects this as the rr value of the invoice's QR, so it must equal the receiver stored
// with the invoice.
const QString RfcReceptor = u"URE180429TM6"_s;

// The invoice every case issues: two lines at 16 %, each tax rounded on its
// own line, whose total has a zero in its cents (1160.50).
FabricaCfdi::Documento Factura()
{
    // The first line keeps the factory's defaults for everything but its amounts; 2 × 250 = 500,
    // and 16 % of 500 is 80.
    FabricaCfdi::Documento d;
    FabricaCfdi::Linea primera;
    primera.cantidad = u"2"_s;
    primera.precio = u"250"_s;
    primera.importe = u"500"_s;
    primera.impuestos[0].base = u"500"_s;
    primera.impuestos[0].importe = u"80"_s;
    FabricaCfdi::Linea segunda;
    segunda.partida = 2;
    segunda.control = 2;
    segunda.articulo = u"TU-8"_s;
    segunda.descripcion = u"TUERCA HEXAGONAL 8 MM"_s;
    segunda.cantidad = u"1"_s;
    // 500.43 × 0.16 = 80.0688, which rounds on this line alone to 80.07.
    segunda.precio = u"500.43"_s;
    segunda.importe = u"500.43"_s;
    segunda.impuestos[0].base = u"500.43"_s;
    segunda.impuestos[0].importe = u"80.07"_s;
    d.lineas = {primera, segunda};
    // 500 + 500.43 = 1000.43; 80 + 80.07 = 160.07; 1000.43 + 160.07 = 1160.50.
    d.subtotal = u"1000.43"_s;
    d.totalTrasladados = u"160.07"_s;
    d.total = u"1160.50"_s;
    return d;
}

// A credit note of part of that invoice, related to it.
FabricaCfdi::Documento Nota()
{
    // Keeps the factory's default line amounts and totals; the tables, series NC and folio 7 must
    // agree with De(Clase::Nota).
    FabricaCfdi::Documento d;
    d.tabla = u"NOTASCRED"_s;
    d.tablaLineas = u"DETNCRED"_s;
    d.serie = u"NC"_s;
    d.folio = 7;
    d.tipo = u"E"_s;
    d.fecha = u"2023-01-06 09:15:00"_s;
    d.lineas[0].descripcion = u"DEVOLUCION DE TORNILLO"_s;
    d.lineas[0].claveProdServ = u"84111506"_s;
    d.lineas[0].claveUnidad = u"ACT"_s;
    d.lineas[0].unidad = u"ACTIVIDAD"_s;
    // A null article, so the line is stored without one.
    d.lineas[0].articulo = QVariant();
    d.usoCfdi = u"G02"_s;
    // Relation type 01 to the invoice's UUID, which only exists once the invoice is stamped;
    // Emitir stamps it first.
    d.relacionados = {{u"01"_s, UuidFactura}};
    return d;
}

// The receipt of the invoice's payment in one transfer.
FabricaPagos::Recibo Recibo()
{
    FabricaPagos::Recibo r;
    // Folio 27 must agree with De(Clase::Recibo).
    r.folio = 27;
    r.fecha = u"2023-01-07 12:00:00"_s;
    r.lugar = u"64000"_s;
    r.rfc = RfcReceptor;
    r.nombre = u"UNIVERSIDAD ROBOTICA ESPAÑOLA"_s;
    // Eleven positional totals, all null except three, which repeat the invoice's 1000.43, 160.07
    // and 1160.50.
    r.totales = {QVariant(), QVariant(), QVariant(), u"1000.43"_s, u"160.07"_s, QVariant(), QVariant(),
                 QVariant(), QVariant(), QVariant(), u"1160.50"_s};
    // References, so the edits land in the receipt's own first payment and first related document.
    FabricaPagos::Pago &p = r.pagos[0];
    p.fecha = u"2023-01-07 11:30:00"_s;
    p.monto = u"1160.50"_s;
    p.tipoCambio = u"1"_s;
    p.numOperacion = u"0012345"_s;
    // The paid document is the invoice, by UUID and folio 125; its previous balance and the amount
    // paid are both its 1160.50.
    FabricaPagos::Relacionado &pagado = p.relacionados[0];
    pagado.idDocumento = UuidFactura;
    pagado.folioF = 125;
    pagado.saldoAnterior = u"1160.50"_s;
    pagado.pagado = u"1160.50"_s;
    pagado.impuestos[0].base = u"1000.43"_s;
    pagado.impuestos[0].importe = u"160.07"_s;
    // The payment's tax totals equal the only paid document's.
    p.impuestos[0].base = u"1000.43"_s;
    p.impuestos[0].importe = u"160.07"_s;
    return r;
}

// The fixed identity of each kind's document, shared by Emitir, ImprimirPdf, the stamping and the
// checks.
struct Emitido {
    QString serie;
    qint32 folio;
    QString tipo; // as the dispatcher and the stamping name it
    QString uuid;
    QString fechaTimbrado; // a minute after its issue
    QString referencia;
};

// Recibo breaks out of the switch, so the final return also covers any value outside the three
// cases.
Emitido De(Clase clase)
{
    switch (clase) {
    case Clase::Factura:
        return {u"A"_s, 125, u"FACTURA"_s, UuidFactura, u"2023-01-05T10:21:00"_s, u"factura40.txt"_s};
    case Clase::Nota:
        return {u"NC"_s, 7, u"NOTA"_s, UuidNota, u"2023-01-06T09:16:00"_s, u"nota40.txt"_s};
    case Clase::Recibo:
        break;
    }
    return {u"P"_s, 27, u"PAGO"_s, UuidRecibo, u"2023-01-07T12:01:00"_s, u"pago40.txt"_s};
}

// The driver the printouts' registration installed for the kind.
const std::function<bool(const FilasDocumento &, const Reporte::Impresion &, ErrorBD &)> &Driver(Clase clase)
{
    // Returns a reference to the registered std::function itself, so a test that reassigns
    // Reporte::ImprimeFactura changes what this yields.
    return clase == Clase::Factura ? Reporte::ImprimeFactura
           : clase == Clase::Nota  ? Reporte::ImprimeNotaCredito
                                   : Reporte::ImprimeReciboPago;
}

// Every table a printout could touch, with its row count.
QStringList Cuentas()
{
    // Each entry reads like "FACTURAS=1"; comparing lists taken before and after an action shows
    // any row inserted or deleted, but not rows updated.
    QStringList cuentas;
    for (const char *tabla : {"FACTURAS", "DETFAC", "NOTASCRED", "DETNCRED", "PAGOS_FAC", "DETPAGOS_FAC",
                              "DATOSELECTRONICA", "DATOS_RESPONSE", "IMPUESTOS", "DATOSADUANALES",
                              "COMP_RELACIONADOS", "INFORMACIONGLOBAL", "RECEPCION_PAGOS", "PAGOS_DETDR"})
        cuentas << QLatin1String(tabla) + u"="_s +
                       QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabla)));
    return cuentas;
}

QString Referencia(const QString &archivo)
{
    // Resolved in the source tree, so a regenerated reference overwrites the file that is kept
    // with the sources.
    return RutasFuentes::Pruebas() + u"/printouts/cfdi40/referencias/"_s + archivo;
}

} // namespace

// Needed for the Clase columns that QTest::addColumn and QFETCH use.
Q_DECLARE_METATYPE(Clase)

// The printed CFDI 4.0 documents end to end: stored and stamped as a save
// does, printed through the drivers and layouts that the registrations
// install, and read back with the real tools.
class tst_ImpresosCfdi40 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void impresoComoReferencia_data();
    void impresoComoReferencia();
    void codigoQR_data() { AgregarMotores(); }
    void codigoQR();
    void visorDelDespachador_data();
    void visorDelDespachador();
    void publicoEnGeneral_data();
    void publicoEnGeneral();
    void pagare_data() { AgregarMotores(); }
    void pagare();

private:
    // The document's rows stored and sealed (an invoice before the note
    // related to it); stamped too when timbrar, through the stamping as a
    // save stamps.
    bool Emitir(Clase clase, bool timbrar);
    // The stamping answers as a provider that stamps: the stamp of the
    // document's own seal stored with its QR image.
    void InstalarTimbrado();
    // The document printed to its PDF by its kind's driver; the path.
    QString ImprimirPdf(Clase clase, ErrorBD &error);

    // One database object for every row; cleanup clears it after each.
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // Created per row by PrepararCaso, which receives it by reference; it holds the PDFs and XMLs,
    // and resetting it removes them.
    std::unique_ptr<QTemporaryDir> m_salida;
    // Records the message boxes shown and can answer them; created last in init.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // The engine taken from the data tag's prefix.
    QString m_motor;
};

void tst_ImpresosCfdi40::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid());
    QVERIFY(m_datos->ConSelloSAT());
    // Installed before the check, which then confirms that the registration filled all four hooks
    // the tests call.
    ImpresionRegistrada::Instalar();
    QVERIFY(Reporte::TraeConsultaImpresion && Reporte::ImprimeFactura && Reporte::ImprimeNotaCredito &&
            Reporte::ImprimeReciboPago);
}

void tst_ImpresosCfdi40::cleanupTestCase()
{
    // Removed before the data folder, the reverse of initTestCase's order.
    ImpresionRegistrada::Quitar();
    m_datos.reset();
}

void tst_ImpresosCfdi40::init()
{
    // A tag such as "pg:factura" yields "pg".
    m_motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    // Skips before anything is prepared, so a missing Postgres leaves no half-built case.
    if (m_motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // The factory for receipts writes its output into the same folder, given with a trailing
    // slash.
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, m_motor, m_salida));
    QVERIFY(FabricaPagos::Entorno(m_salida->path() + u"/"_s));
    Reporte::Detallado = 0;
    // Fixed issuer details, so that every engine prints the same header as the references.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE', DIRECCION = 'AV. HIDALGO 77', "
                     u"COLONIA = 'CENTRO', CIUDAD = 'MONTERREY', ESTADO = 'NUEVO LEON', CP = '64000', "
                     u"LADA = '81', TELEFONO = '83401200'"_s));
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET CIUDAD = 'MONTERREY', ESTADO = 'NUEVO LEON'"_s));
    // The catalogs' descriptions the printouts show beside their keys.
    const QList<std::pair<QString, QList<QStringList>>> catalogos = {
        {u"CAT_IMPUESTO (C_IMPUESTO, DESCRIPCION)"_s,
         {{u"001"_s, u"ISR"_s}, {u"002"_s, u"IVA"_s}, {u"003"_s, u"IEPS"_s}}},
        {u"CAT_REGIMENFISCAL (C_REGIMENFISCAL, DESCRIPCION)"_s,
         {{u"601"_s, u"General de Ley Personas Morales"_s}}},
        {u"CAT_USOCFDI (C_USOCFDI, DESCRIPCION)"_s,
         {{u"G02"_s, u"Devoluciones, descuentos o bonificaciones"_s},
          {u"G03"_s, u"Gastos en general"_s},
          {u"CP01"_s, u"Pagos"_s}}},
        {u"CAT_OBJETOIMP (C_OBJETOIMP, DESCRIPCION)"_s,
         {{u"01"_s, u"No objeto de impuesto."_s}, {u"02"_s, u"Sí objeto de impuesto."_s}}},
        {u"CAT_CLAVEUNIDAD (C_CLAVEUNIDAD, NOMBRE)"_s, {{u"H87"_s, u"Pieza"_s}, {u"ACT"_s, u"Actividad"_s}}},
        {u"CAT_CLAVEPRODSERV (C_CLAVEPRODSERV, DESCRIPCION)"_s,
         {{u"01010101"_s, u"No existe en el catálogo"_s}, {u"84111506"_s, u"Servicios de facturación"_s}}},
        {u"CAT_FORMAPAGO (C_FORMAPAGO, DESCRIPCION)"_s,
         {{u"01"_s, u"Efectivo"_s}, {u"03"_s, u"Transferencia electrónica de fondos"_s}}},
        {u"CAT_METODOPAGO (C_METODOPAGO, DESCRIPCION)"_s,
         {{u"PUE"_s, u"Pago en una sola exhibición"_s}, {u"PPD"_s, u"Pago en parcialidades o diferido"_s}}},
        {u"CAT_TIPODECOMPROBANTE (C_TIPODECOMPROBANTE, DESCRIPCION)"_s,
         {{u"I"_s, u"Ingreso"_s}, {u"E"_s, u"Egreso"_s}, {u"P"_s, u"Pago"_s}}}};
    // The DELETE takes the table name before the column list ("CAT_IMPUESTO (C_IMPUESTO,
    // DESCRIPCION)" gives "CAT_IMPUESTO"), while the INSERT keeps the list, so each row fills
    // exactly those two columns.
    for (const auto &[tabla, filas] : catalogos) {
        QVERIFY(Ejecutar(u"DELETE FROM "_s + tabla.section(u' ', 0, 0)));
        for (const QStringList &fila : filas)
            QVERIFY(Ejecutar(u"INSERT INTO "_s + tabla + u" VALUES (?, ?)"_s, {fila.at(0), fila.at(1)}));
    }
    // The currencies are updated in place, so the other rows of CAT_MONEDA stay as they are.
    QVERIFY(Ejecutar(u"UPDATE CAT_MONEDA SET DESCRIPCION = 'Peso Mexicano' WHERE C_MONEDA = 'MXN'"_s));
    QVERIFY(Ejecutar(u"UPDATE CAT_MONEDA SET DESCRIPCION = 'Sin moneda' WHERE C_MONEDA = 'XXX'"_s));
    // Created after setup, so its texts hold only what the test body shows.
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_ImpresosCfdi40::cleanup()
{
    // Torn down in the reverse of init's order: the viewers first, then the recorder, the database
    // and the output folder.
    CerrarVisores();
    m_mensajes.reset();
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

void tst_ImpresosCfdi40::InstalarTimbrado()
{
    // The first argument is ignored. The stamp is built from the seal that sealing stored for that
    // series and folio, and it fails when there is no stamp or storing it fails.
    Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &serie, int folio) {
        const QString sello =
            Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}).toString();
        // Series NC is the note, P the receipt, and any other series the invoice.
        const Emitido doc = De(serie == u"NC"_s ? Clase::Nota : serie == u"P"_s ? Clase::Recibo : Clase::Factura);
        FabricaTimbres::Opciones opciones;
        opciones.uuid = doc.uuid;
        opciones.fechaTimbrado = doc.fechaTimbrado;
        const QString timbre = FabricaTimbres::TimbreDeSello(sello, opciones);
        return !timbre.isEmpty() && ModPAC::GuardarTimbre(timbre, serie, folio);
    };
}

bool tst_ImpresosCfdi40::Emitir(Clase clase, bool timbrar)
{
    // A note relates to the invoice's UUID, so the invoice is issued and stamped first; if that
    // fails, the note is not stored.
    if (clase == Clase::Nota && !Emitir(Clase::Factura, true))
        return false;
    const Emitido doc = De(clase);
    // The customer's address and, but for a receipt, the amount in words,
    // as the save stores them.
    QString tabla = u"PAGOS_FAC"_s;
    QString letra;
    bool ok = false;
    if (clase == Clase::Recibo) {
        // The one concept line the save gives a receipt.
        ok = FabricaPagos::Insertar(Recibo()) &&
             Ejecutar(u"INSERT INTO DETPAGOS_FAC (SERIE, FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, UNIDAD, "
                      u"PRECIO, IMPUESTO, DESCUENTOART, IMPORTE, CONTROL, CLAVEPRODSERV, CLAVEUNIDAD, OBJETOIMP) "
                      u"VALUES (?, ?, 1, '', 'Pago', 1, 'ACT', 0, 0, 0, 0, 0, '84111506', 'ACT', '01')"_s,
                      {doc.serie, doc.folio});
    } else {
        const FabricaCfdi::Documento d = clase == Clase::Factura ? Factura() : Nota();
        ok = FabricaCfdi::Insertar(d);
        tabla = d.tabla;
        // Only invoices and notes get the total in words; for a receipt it stays empty and is
        // stored as NULL.
        letra = IniciaProyecto::ConvertirImporteALetra(Decimal::Leer(d.total.toString()), u"PESOS"_s);
    }
    ok = ok && Ejecutar(u"UPDATE "_s + tabla +
                            u" SET CLIENTE = '17', DIRECCION = 'CALLE MAR BALTICO 1520', COLONIA = 'VISTA HERMOSA', "
                            u"CIUDAD = 'VILLAHERMOSA', ESTADO = 'TABASCO', PAIS = 'MEXICO', LETRA = ?, "
                            u"VERSIONCFDI = '4.0' WHERE SERIE = ? AND FOLIO = ?"_s,
                        {letra.isEmpty() ? QVariant() : QVariant(letra), doc.serie, doc.folio});
    ErrorBD error;
    // Sealing must come before stamping, because the replaced stamping reads the seal it stores.
    if (!ok || !FabricaCfdi::SellarDocumento(doc.serie, doc.folio, clase == Clase::Recibo, &error)) {
        qWarning() << "No se emitió" << doc.serie << doc.folio << error.descripcion();
        return false;
    }
    if (!timbrar)
        return true;
    // Installed just before stamping, so the stamping path always reaches the replacement.
    InstalarTimbrado();
    // doc.tipo names the kind as the stamping expects: FACTURA, NOTA or PAGO.
    return Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(doc.serie, doc.folio, doc.tipo);
}

QString tst_ImpresosCfdi40::ImprimirPdf(Clase clase, ErrorBD &error)
{
    const Emitido doc = De(clase);
    Reporte::Impresion impresion;
    impresion.serie = doc.serie;
    impresion.folio = doc.folio;
    // Option 1 writes the PDF and opens no viewer, as the rows of visorDelDespachador show.
    impresion.opcion = 1;
    impresion.MustStateOpen = false;
    // The driver gets no rows and reads the document by series and folio.
    if (!Driver(clase)({}, impresion, error))
        return {};
    // The driver returns no path, so it is built from series and folio, e.g. A125.PDF.
    return QDir(m_salida->path()).filePath(doc.serie + QString::number(doc.folio) + u".PDF"_s);
}

void tst_ImpresosCfdi40::impresoComoReferencia_data()
{
    QTest::addColumn<Clase>("clase");
    // One row per engine and kind.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura")) << Clase::Factura;
        QTest::newRow(NombreFila(motor, "nota de credito")) << Clase::Nota;
        QTest::newRow(NombreFila(motor, "recibo de pago")) << Clase::Recibo;
    }
}

// A stamped document prints to its PDF beside its XML, and its text is the
// reference's on both engines.
void tst_ImpresosCfdi40::impresoComoReferencia()
{
    QFETCH(Clase, clase);
    QVERIFY(Emitir(clase, true));
    const Emitido doc = De(clase);
    // Confirms that the replaced stamping stored the expected UUID.
    QCOMPARE(Valor(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {doc.serie, doc.folio})
                 .toString(),
             doc.uuid);
    ErrorBD error;
    const QString pdf = ImprimirPdf(clase, error);
    QVERIFY2(!pdf.isEmpty(), qPrintable(error.descripcion()));
    // Printing to a PDF must open no viewer and show no message.
    QVERIFY(Visores().isEmpty());
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    const QString nombre = doc.serie + QString::number(doc.folio);
    QStringList archivos = QDir(m_salida->path()).entryList({nombre + u".*"_s}, QDir::Files, QDir::Name);
    // Sorted by name, "A125.PDF" comes before "A125.xml".
    QCOMPARE(archivos, (QStringList{nombre + u".PDF"_s, nombre + u".xml"_s}));

    QByteArray texto;
    // -layout keeps the printed columns, and "-" sends the text to standard output, which is
    // captured in texto.
    QCOMPARE(FabricaTimbres::Herramienta(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &texto), 0);
    // One engine writes the reference; the other must print the same.
    QFile referencia(Referencia(doc.referencia));
    // When the variable is set, the sqlite row overwrites the file before reading it, so that row
    // compares with itself.
    if (qEnvironmentVariableIsSet("KANTELO_REGENERAR") && m_motor == u"sqlite"_s) {
        QDir().mkpath(QFileInfo(referencia).absolutePath());
        QVERIFY(referencia.open(QIODevice::WriteOnly));
        referencia.write(texto);
        referencia.close();
    }
    QVERIFY2(referencia.open(QIODevice::ReadOnly), qPrintable(referencia.fileName()));
    const QString esperado = QString::fromUtf8(referencia.readAll());
    // Comparing line lists lets a failure show the first line that differs.
    QCOMPARE(QString::fromUtf8(texto).split(u'\n'), esperado.split(u'\n'));
}

// The printed QR reads, with a real decoder, as the authority's
// verification text of the stamped invoice.
void tst_ImpresosCfdi40::codigoQR()
{
    QVERIFY(Emitir(Clase::Factura, true));
    ErrorBD error;
    const QString pdf = ImprimirPdf(Clase::Factura, error);
    QVERIFY2(!pdf.isEmpty(), qPrintable(error.descripcion()));
    const QString base = QDir(m_salida->path()).filePath(u"pagina"_s);
    // Only page 1 is rendered, at 300 dpi; -singlefile names the image base.png, with no page
    // suffix.
    QCOMPARE(FabricaTimbres::Herramienta(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-f"_s, u"1"_s, u"-l"_s,
                                                          u"1"_s, u"-singlefile"_s, pdf, base}),
             0);
    QByteArray leido;
    // --raw prints just the decoded data, and -q keeps the tool quiet.
    QCOMPARE(FabricaTimbres::Herramienta(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, base + u".png"_s}, &leido), 0);
    const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 125"_s).toString();
    // At least eight characters, so right(8) takes the seal's true tail.
    QVERIFY(sello.size() > 8);
    // The verification page plus id, issuer and receiver RFCs, the invoice's 1160.50 total and the
    // seal's last eight characters.
    const QString esperado = ModTimbre::PaginaVerificacion().valor() + u"?id="_s + UuidFactura +
                             u"&re=EKU9003173C9&rr="_s + RfcReceptor + u"&tt=1160.50&fe="_s + sello.right(8);
    QCOMPARE(QString::fromUtf8(leido).trimmed(), esperado);
}

void tst_ImpresosCfdi40::visorDelDespachador_data()
{
    QTest::addColumn<bool>("timbrado");
    QTest::addColumn<QStringList>("impresiones");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A stamped invoice is shown once with option 0, and no PDF is written.
        QTest::newRow(NombreFila(motor, "timbrado")) << true << QStringList{u"opcion 0: visores 1, sin PDF"_s};
        // The unstamped invoice is first written with option 1, which opens no viewer, and is then
        // shown with option 0.
        QTest::newRow(NombreFila(motor, "timbrado al verlo"))
            << false << QStringList{u"opcion 1: visores 0, con PDF"_s, u"opcion 0: visores 1, con PDF"_s};
    }
}

// The browsers' view command: a stamped invoice opens in the viewer and is
// written nowhere; an unstamped one the user has stamped is written to its
// PDF first, then shown.
void tst_ImpresosCfdi40::visorDelDespachador()
{
    QFETCH(bool, timbrado);
    QFETCH(QStringList, impresiones);
    QVERIFY(Emitir(Clase::Factura, timbrado));
    // Installed even for the unstamped row, so answering Yes stamps through the replacement.
    InstalarTimbrado();
    const QString pdf = QDir(m_salida->path()).filePath(u"A125.PDF"_s);
    // What the registered driver left each time it returned.
    QStringList vistas;
    const auto driver = Reporte::ImprimeFactura;
    // Puts the registered driver back when the test leaves by any path, including a failed check.
    const auto restaurar = qScopeGuard([driver] { Reporte::ImprimeFactura = driver; });
    Reporte::ImprimeFactura = [&](const FilasDocumento &filas, const Reporte::Impresion &i, ErrorBD &error) {
        const bool impreso = driver(filas, i, error);
        // E.g. "opcion 1: visores 0, con PDF".
        vistas << u"opcion %1: visores %2, %3"_s.arg(i.opcion).arg(Visores().size()).arg(
            QFile::exists(pdf) ? u"con PDF"_s : u"sin PDF"_s);
        return impreso;
    };
    // The Yes is queued before viewing, so the unstamped invoice's question is answered by
    // stamping it.
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    const QStringList antes = Cuentas();
    Mod_Helper_CFDI40::VisualizarCFDI(u"A"_s, 125, u"FACTURA"_s);
    QCOMPARE(vistas, impresiones);
    const QList<QPointer<VisorReporte>> visores = Visores();
    QCOMPARE(visores.size(), 1);
    // Series and folio separated by two spaces.
    QCOMPARE(visores.first()->windowTitle(), u"A  125"_s);
    QVERIFY(visores.first()->CantidadPaginas() >= 1);
    QCOMPARE(m_mensajes->textos(),
             timbrado ? QStringList()
                      : QStringList{u"El CFDI no está timbrado , ¿Desea Intentar Timbrarlo? Presione Si para "
                                    u"Intentar Timbrarlo ó Presione No para Cerrar.."_s});
    QCOMPARE(Valor(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 125"_s).toString(),
             UuidFactura);
    // The stamping kept what it answered; the printing changed nothing.
    if (timbrado)
        QCOMPARE(Cuentas(), antes);
    CerrarVisores();
    QVERIFY(Visores().isEmpty());
    QCOMPARE(QDir(m_salida->path()).entryList({u"*.PDF"_s}, QDir::Files),
             timbrado ? QStringList() : QStringList{u"A125.PDF"_s});
}

void tst_ImpresosCfdi40::publicoEnGeneral_data()
{
    QTest::addColumn<Clase>("clase");
    QTest::addColumn<int>("lineas");
    QTest::addColumn<int>("desglose");
    QTest::addColumn<QStringList>("totales"); // SUBTOTAL, DESCUENTO, IVA, TOTAL as the PDF reads them
    const QStringList importes = {u"$100.00"_s, u"$ 10.00"_s, u"$14.40"_s, u"$104.40"_s};
    // An invoice whose totals fall after the estimated page prints 0.00 for subtotal and discount,
    // but still prints its IVA and total.
    const QStringList ceros = {u"0.00"_s, u"0.00"_s, u"$14.40"_s, u"$104.40"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura de una página")) << Clase::Factura << 1 << 0 << importes;
        QTest::newRow(NombreFila(motor, "factura con los totales tras la página estimada"))
            << Clase::Factura << 16 << 0 << ceros;
        QTest::newRow(NombreFila(motor, "nota de una página")) << Clase::Nota << 1 << 0 << importes;
        QTest::newRow(NombreFila(motor, "nota de una página con su desglose")) << Clase::Nota << 1 << 1 << importes;
        QTest::newRow(NombreFila(motor, "nota con los totales tras la página estimada"))
            << Clase::Nota << 16 << 0 << importes;
    }
}

// A document to the public at large printed to its PDF by its kind's
// driver, as a save prints it: an invoice hides its subtotal and discount
// only in totals that come after the footer of the page the estimate takes
// for the last; a credit note prints them always.
void tst_ImpresosCfdi40::publicoEnGeneral()
{
    QFETCH(Clase, clase);
    QFETCH(int, lineas);
    QFETCH(int, desglose);
    QFETCH(QStringList, totales);
    const Emitido doc = De(clase);
    FabricaCfdi::Documento d = clase == Clase::Factura ? Factura() : Nota();
    d.relacionados.clear();
    d.rfc = u"XAXX010101000"_s;
    d.nombre = u"PUBLICO EN GENERAL"_s;
    d.regimenReceptor = u"616"_s;
    d.usoCfdi = u"S01"_s;
    // 100 − 10 = 90 taxed; 90 × 0.16 = 14.40; 90 + 14.40 = 104.40.
    d.subtotal = u"100"_s;
    d.descuento = u"10"_s;
    d.totalTrasladados = u"14.40"_s;
    d.total = u"104.40"_s;
    // A copy of the first line, keeping its keys and descriptions.
    FabricaCfdi::Linea linea = d.lineas.first();
    linea.cantidad = u"1"_s;
    linea.precio = linea.importe = u"100"_s;
    linea.descuento = u"10"_s;
    linea.impuestos[0].base = u"90"_s;
    linea.impuestos[0].importe = u"14.40"_s;
    d.lineas = {linea};
    // Lines of text with a tax table each run past the one page estimated
    // for sixteen lines.
    for (int i = 2; i <= lineas; ++i) {
        // Zero-amount lines leave the totals unchanged; with lineas = 1 the loop does not run.
        FabricaCfdi::Linea texto = linea;
        texto.partida = i;
        texto.control = i;
        texto.descripcion = u"NOTA %1"_s.arg(i);
        texto.cantidad = texto.precio = texto.importe = texto.descuento = u"0"_s;
        texto.impuestos[0].base = texto.impuestos[0].importe = u"0"_s;
        d.lineas << texto;
    }
    QVERIFY(FabricaCfdi::Insertar(d));
    // Only series and folio, so the document prints without being sealed or stamped.
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO) VALUES (?, ?)"_s, {doc.serie, doc.folio}));
    QVERIFY(Ejecutar(u"UPDATE "_s + d.tabla + u" SET VERSIONCFDI = '4.0' WHERE SERIE = ? AND FOLIO = ?"_s,
                     {doc.serie, doc.folio}));
    Reporte::Impresion impresion;
    impresion.serie = doc.serie;
    impresion.folio = doc.folio;
    // Only one note row asks for the breakdown.
    impresion.desglose = qint16(desglose);
    impresion.MustStateOpen = false;
    ErrorBD error;
    QVERIFY2(Driver(clase)({}, impresion, error), qPrintable(error.descripcion()));
    const QString pdf = QDir(m_salida->path()).filePath(doc.serie + QString::number(doc.folio) + u".PDF"_s);
    QByteArray salida;
    QCOMPARE(FabricaTimbres::Herramienta(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &salida), 0);
    const QString texto = QString::fromUtf8(salida);
    // pdftotext separates pages with form feeds, so more than one nonempty part means more than
    // one page, expected only for sixteen lines.
    QCOMPARE(texto.split(u'\f', Qt::SkipEmptyParts).size() > 1, lineas > 1);
    QStringList leidos;
    for (const QString &rotulo : {u"SUBTOTAL:"_s, u"DESCUENTO:"_s, u"IVA:"_s, u"TOTAL:"_s}) {
        // The label must start a line or follow whitespace, so "TOTAL:" does not match inside
        // "SUBTOTAL:"; the rest of the line, trimmed, is captured.
        const QRegularExpression fila(u"(?:^|\\s)"_s + QRegularExpression::escape(rotulo) + u"\\s+(.*?)\\s*$"_s,
                                      QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        // Only the first match counts, and a missing label gives an empty string.
        leidos << fila.match(texto).captured(1);
    }
    QCOMPARE(leidos, totales);
}

// An invoice with a promissory note prints it through its driver with its
// wording whole and as it is read and signed: the rate once, then its term,
// in the clause's sentence; the debtor's signature under its whole caption.
void tst_ImpresosCfdi40::pagare()
{
    QVERIFY(Emitir(Clase::Factura, true));
    // Set after stamping; a PLAZO of 30 days from the invoice's 05 Jan 2023 gives the due date
    // 04/02/2023 that the expected note holds.
    QVERIFY(Ejecutar(
        u"UPDATE FACTURAS SET PAGARE = '5/MENSUAL', PLAZO = 30 WHERE SERIE = 'A' AND FOLIO = 125"_s));
    ErrorBD error;
    const QString pdf = ImprimirPdf(Clase::Factura, error);
    QVERIFY2(!pdf.isEmpty(), qPrintable(error.descripcion()));
    QByteArray texto;
    QCOMPARE(FabricaTimbres::Herramienta(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &texto), 0);
    const QStringList nota =
        NotaPagarePrueba::Esperado({.dia = u"05 de ene"_s,
                                    .anio = u"2023"_s,
                                    .importe = u"$ 1,160.50"_s,
                                    .vence = u"04/02/2023"_s,
                                    .letra = u"( UN MIL CIENTO SESENTA PESOS 50/100 M.N.)"_s});
    // Renglones is given the expected note's line count, so both lists have the same length.
    QCOMPARE(NotaPagarePrueba::Renglones(QString::fromUtf8(texto), int(nota.size())), nota);
}

KANTELO_PRUEBA(tst_ImpresosCfdi40)
#include "tst_ImpresosCfdi40.moc"
