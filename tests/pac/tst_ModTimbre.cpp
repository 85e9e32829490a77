/*
 * Tests how a stamp returned by the provider is checked, stored in DATOSELECTRONICA and turned
 * into a QR image, through ModTimbre and ModPAC. Covered cases are total formatting, stamp
 * parsing, stamping a CFDI end to end, rejected stamps, recovery of an already stamped document,
 * two workstations storing at once, and rebuilding a QR image that failed. Rows that need a
 * database start their data tag with the engine name ("sqlite" or "pg"). init reads that prefix
 * and prepares a fresh database and temporary folder, and cleanup tears both down and clears the
 * ModTimbre::RecuperarTimbre hook. File-level helpers read the stored stamp columns back and
 * decode the stored image with zbarimg, so each check compares what was actually written.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/base/Decimal.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Transaccion.h"
#include "pac/CodigoQR.h"
#include "pac/ModPAC.h"
#include "pac/ModTimbre.h"
#include "pac/ModValidaPruebaTimbrado.h"
#include "pac/Mod_MultiPac.h"
#include "pki/ELECTRONICA.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using FabricaTimbres::EscribirArchivo;
using FabricaTimbres::LeerArchivo;
namespace F = FabricaCertificados;
namespace T = FabricaTimbres;

namespace {

// Every expected QR text is this page followed by "?id=" and the document's values.
const QString Pagina = u"https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx"_s;
// Stored stamps made by FabricaTimbres are expected to carry this UUID, and the QR "id" value is
// built from it.
const QString Uuid = u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s;
// A seal stands for the issuer's where no CFDI file is needed.
const QString SelloFijo = u"c2VsbG8tZGUtcHJ1ZWJhLTEyMzQ1Njc4"_s;
// Joined as title, " | ", text, the form in which the test-mode alert is compared against the
// recorder's critical messages.
const QString Alerta = ModValidaPruebaTimbrado::TituloAlerta + u" | "_s + ModValidaPruebaTimbrado::TextoAlerta;

// What a QR decoder reads in the stored image of the document.
QString LeerQR(const QString &serie, int folio, const QString &carpeta)
{
    // A missing row, a null column or bytes not starting with the "BM" bitmap header all yield an
    // empty string, so tests expecting no image compare against QString().
    const QByteArray bmp =
        Valor(u"SELECT IMGCBBPAC FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}).toByteArray();
    const QString ruta = carpeta + u"/qr.bmp"_s;
    QByteArray salida;
    // The checks short-circuit: zbarimg runs only once the file was written, and a nonzero exit
    // code also yields an empty string.
    if (bmp.isEmpty() || !bmp.startsWith("BM") || !EscribirArchivo(ruta, bmp) ||
        T::Herramienta(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, ruta}, &salida) != 0)
        return {};
    // zbarimg --raw ends its output with a newline, so one trailing newline is dropped before
    // comparing.
    return QString::fromLatin1(salida).chopped(salida.endsWith('\n') ? 1 : 0);
}

// The six stamp columns of one document, kept as QVariant so that null and empty values both read
// as an empty byte array.
struct Grupo {
    QVariant timbrado, selloSat, certificadoSat, fechaTimbrado, uuid, imagen;
};

// Six separate queries keyed by serie and folio, returned in the field order of Grupo.
Grupo GrupoGuardado(const QString &serie, int folio)
{
    const QList<QVariant> v = {
        Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}),
        Valor(u"SELECT SELLOSAT FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}),
        Valor(u"SELECT CERTIFICADOSAT FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}),
        Valor(u"SELECT FECHATIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}),
        Valor(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}),
        Valor(u"SELECT IMGCBBPAC FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio})};
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

// Nothing of a stamp stored; a UUID only when it was there before.
bool SinTimbre(const QString &serie, int folio)
{
    // True only when the stamp text, authority seal, certificate number, stamp date and image are
    // all empty.
    const Grupo g = GrupoGuardado(serie, folio);
    for (const QVariant &v : {g.timbrado, g.selloSat, g.certificadoSat, g.fechaTimbrado, g.imagen})
        if (!v.toByteArray().isEmpty())
            return false;
    // A UUID is tolerated only if it is empty or equals the one the "ya timbrado con otro UUID"
    // row sets beforehand, so a rejected stamp must not replace an earlier UUID.
    return g.uuid.toString().isEmpty() || g.uuid.toString() == u"AAAAAAAA-1111-2222-3333-444444444444"_s;
}

// A sealed document's rows without its file: the table's row, its seal.
bool DocumentoSellado(const QString &tabla, const QString &serie, int folio, const QString &rfc,
                      const QString &total, const QString &sello = SelloFijo)
{
    // Inserts the document into the given table under branch 'S1', then its DATOSELECTRONICA row
    // holding the seal. The && stops after the first failed insert, and the table name is spliced
    // into the SQL text rather than bound.
    return Ejecutar(u"INSERT INTO "_s + tabla + u" (SUCURSAL, SERIE, FOLIO, RFC, TOTAL) VALUES ('S1', ?, ?, ?, ?)"_s,
                    {serie, folio, rfc, total}) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, SELLO) VALUES (?, ?, ?)"_s, {serie, folio, sello});
}

using Preparacion = std::function<bool()>;

} // namespace

// Registers the std::function type so QTest can use it as a data column and QFETCH can read it
// back.
Q_DECLARE_METATYPE(Preparacion)

class tst_ModTimbre : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void totalQR_data();
    void totalQR();
    void leerTimbre_data();
    void leerTimbre();
    void timbreDelCfdi_data();
    void timbreDelCfdi();
    void codigoQR_data();
    void codigoQR();
    void rechazos_data();
    void rechazos();
    // These tests only need one row per database engine.
    void recuperacion_data() { AgregarMotores(); }
    void recuperacion();
    void otraEstacionTimbraAlMismoTiempo_data() { AgregarMotores(); }
    void otraEstacionTimbraAlMismoTiempo();
    void generarImagenQR_data();
    void generarImagenQR();
    void qrFallidoSeRehace_data();
    void qrFallidoSeRehace();
    void qrConErrorDeBase_data() { AgregarMotores(); }
    void qrConErrorDeBase();

private:
    // The database of the current row, cleared in cleanup.
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // Created per row by FabricaCfdi::PrepararCaso and reset in cleanup; only rows that run with a
    // database can use m_salida->path().
    std::unique_ptr<QTemporaryDir> m_salida;
};

// The authority's files and a data folder with an authority seal are checked once, so every test
// fails early when they are absent.
void tst_ModTimbre::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_ModTimbre::init()
{
    // The engine is the text before the first ':' of the data tag.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // a test without a database
    // PostgreSQL rows are skipped, not failed, when no server is available.
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // The case is prepared first because the MultiPac table and the stamp factory's reset run
    // against it.
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    Mod_MultiPac::CrearTablaMultiPac();
    FabricaTimbres::OlvidarIntento();
}

void tst_ModTimbre::cleanup()
{
    // The database is cleared before the temporary folder goes away and the case ends.
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
    // recuperacion installs a lambda capturing its locals by reference, and clearing the hook
    // keeps it from being called after that test returns.
    ModTimbre::RecuperarTimbre = nullptr;
}

void tst_ModTimbre::totalQR_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("texto");
    // TotalQR keeps at least two decimals and at most six, rounding half up: 0.1234567 becomes
    // 0.123457 and 2.0000005 becomes 2.000001.
    QTest::newRow("un decimal") << u"1160.5"_s << u"1160.50"_s;
    QTest::newRow("siete decimales") << u"0.1234567"_s << u"0.123457"_s;
    QTest::newRow("entero") << u"12"_s << u"12.00"_s;
    QTest::newRow("sin separador de miles") << u"12345678.9"_s << u"12345678.90"_s;
    QTest::newRow("cero") << u"0"_s << u"0.00"_s;
    QTest::newRow("redondeo hacia arriba") << u"2.0000005"_s << u"2.000001"_s;
}

void tst_ModTimbre::totalQR()
{
    QFETCH(QString, total);
    QFETCH(QString, texto);
    // Decimal::Interpretar's result is dereferenced directly, so every total in the table must
    // parse.
    QCOMPARE(ModTimbre::TotalQR(*Decimal::Interpretar(total)), texto);
}

void tst_ModTimbre::leerTimbre_data()
{
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<QString>("leyenda");
    QTest::addColumn<bool>("valido");
    // A twelve-character RFC in capitals is accepted, with Ñ and & allowed in its letters.
    QTest::newRow("RFC común") << u"SPR190613I52"_s << QString() << true;
    QTest::newRow("RFC con Ñ y &") << u"AÑ&190613I5A"_s << QString() << true;
    // Lower-case letters and a thirteen-character RFC are both rejected as a provider RFC.
    QTest::newRow("RFC en minúsculas") << u"spr190613I52"_s << QString() << false;
    QTest::newRow("RFC de persona física") << u"MOFY900516NL1"_s << QString() << false;
    // "Doce letras." is twelve characters long and is accepted; the five-letter "Corta" is
    // rejected.
    QTest::newRow("leyenda de doce") << u"SPR190613I52"_s << u"Doce letras"_s + u'.' << true;
    QTest::newRow("leyenda corta") << u"SPR190613I52"_s << u"Corta"_s << false;
}

// The provider's RFC and legend have the forms the authority's schema gives.
void tst_ModTimbre::leerTimbre()
{
    QFETCH(QString, rfc);
    QFETCH(QString, leyenda);
    QFETCH(bool, valido);
    // The RFC is HTML-escaped so that "&" becomes "&amp;" in the XML and parses back to the raw
    // RFC. The Leyenda attribute is added only when the row gives one.
    const QString texto = u"<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
                          "Version=\"1.1\" UUID=\"%1\" FechaTimbrado=\"2023-01-05T10:21:00\" RfcProvCertif=\"%2\"%3 "
                          "SelloCFD=\"QUJD\" NoCertificadoSAT=\"30001000000500003416\" SelloSAT=\"QUJD\"/>"_s
                              .arg(Uuid, rfc.toHtmlEscaped(),
                                   leyenda.isEmpty() ? QString() : u" Leyenda=\""_s + leyenda + u'"');
    ModTimbre::Timbre t;
    QString motivo;
    QCOMPARE(ModTimbre::LeerTimbre(texto, t, motivo), valido);
    // The parsed RFC is only compared when parsing is expected to succeed.
    if (valido)
        QCOMPARE(t.rfcProvCertif, rfc);
}

void tst_ModTimbre::timbreDelCfdi_data()
{
    QTest::addColumn<QString>("leyenda");
    QTest::addColumn<QStringList>("avisos");
    // Three rows per engine. The apostrophe and ampersand legend tests escaping, and "Timbre de
    // prueba" must raise the test-mode alert.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin leyenda")) << QString() << QStringList();
        QTest::newRow(NombreFila(motor, "leyenda con apóstrofo")) << u"Emitido por 'PAC' & cía"_s << QStringList();
        QTest::newRow(NombreFila(motor, "modo de pruebas")) << u"Timbre de prueba"_s << QStringList{Alerta};
    }
}

// A stamp made for a sealed CFDI goes through the CFDI writer's stamping:
// the stored stamp is the PAC's text, valid and sealed for the authority's
// tools, and the rewritten file carries it byte for byte.
void tst_ModTimbre::timbreDelCfdi()
{
    QFETCH(QString, leyenda);
    QFETCH(QStringList, avisos);
    FabricaCfdi::Documento d;
    // The document is inserted and sealed before the writer runs. error lives only in its own
    // scope, for the failure message.
    QVERIFY(FabricaCfdi::Insertar(d));
    {
        ErrorBD error;
        QVERIFY2(FabricaCfdi::SellarDocumento(d.serie, d.folio, false, &error), qPrintable(error.descripcion()));
    }
    T::Opciones opciones;
    opciones.leyenda = leyenda;
    QString tfd;
    // The MultiPac stamping hook is replaced: it builds a stamp from the written file with this
    // row's legend, keeps its text in tfd and stores it through ModPAC::GuardarTimbre.
    Mod_MultiPac::TimbrarMultiPac = [&](const QString &ruta, const QString &serie, int folio) {
        tfd = T::Timbre(ruta, opciones);
        return ModPAC::GuardarTimbre(tfd, serie, folio);
    };
    MensajesGrabadora grabadora;
    QVERIFY(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(d.serie, d.folio, u"FACTURA"_s));
    QVERIFY(!tfd.isEmpty());
    // Only critical messages are compared, so a test-mode legend must yield exactly one alert and
    // the other rows none.
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Critico), avisos);
    QVERIFY(ModPAC::TimbradoExitoso);
    QCOMPARE(ModPAC::MensajePAC, QString());

    const Grupo g = GrupoGuardado(d.serie, d.folio);
    QCOMPARE(g.timbrado.toString(), tfd);
    QCOMPARE(g.uuid.toString(), Uuid);
    QCOMPARE(g.fechaTimbrado.toString(), u"2023-01-05T10:21:00"_s);
    QCOMPARE(g.certificadoSat.toString(), T::NoCertificadoSAT);

    // The stored stamp alone: the authority's schema, and its seal over the
    // authority's string.
    const QString carpeta = m_salida->path();
    // The stored stamp is written alone so xmllint can check it against the stamp schema, version
    // 1.1.
    QVERIFY(EscribirArchivo(carpeta + u"/tfd.xml"_s, g.timbrado.toString().toUtf8()));
    QByteArray salida, errores;
    QVERIFY2(T::Herramienta(u"xmllint"_s,
                            {u"--noout"_s, u"--schema"_s,
                             T::RutaSat(u"cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd"_s),
                             carpeta + u"/tfd.xml"_s},
                            &salida, &errores) == 0,
             errores.constData());
    const QByteArray cadenaTfd = T::CadenaTimbre(g.timbrado.toString());
    // The stamp's string starts with "||", then the version, UUID, date and provider RFC, each
    // followed by "|".
    QVERIFY(cadenaTfd.startsWith(QByteArray("||1.1|" + Uuid.toLatin1() + "|2023-01-05T10:21:00|SPR190613I52|")));
    // The authority's seal must verify with openssl over that string, using the authority's
    // certificate.
    QVERIFY(F::SelloVerificaConOpenssl(g.selloSat.toString(), QString::fromUtf8(cadenaTfd), F::CerSAT(), carpeta));

    // The file as issued.
    const QString ruta = carpeta + u"/A125.xml"_s;
    const QByteArray archivo = LeerArchivo(ruta);
    // The column's bytes must equal the written file exactly.
    QCOMPARE(Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA"_s).toByteArray(), archivo);
    // The stamp is embedded verbatim, indented with two tabs and ended with CRLF.
    QVERIFY(archivo.contains(QByteArray("\t\t" + tfd.toUtf8() + "\r\n")));
    QVERIFY2(T::Herramienta(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, T::RutaSat(u"cfdi40-completo.xsd"_s), ruta},
                            &salida, &errores) == 0,
             errores.constData());
    // The authority's XSLT must produce from the stamped file the same original string that was
    // stored in CADENAORIG.
    QCOMPARE(T::Herramienta(u"xsltproc"_s, {T::RutaSat(u"cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt"_s), ruta},
                            &salida, &errores),
             0);
    QCOMPARE(QString::fromUtf8(salida), Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA"_s).toString());

    // The QR: the document's values, and the same text from the stamped file.
    const QString sello = T::SelloDeCfdi(ruta);
    // "fe" is the last eight characters of the CFDI's seal, and "tt" is the total 116 written with
    // two decimals.
    const QString esperado = Pagina + u"?id="_s + Uuid + u"&re=EKU9003173C9&rr=URE180429TM6&tt=116.00&fe="_s +
                             sello.right(8);
    QCOMPARE(LeerQR(d.serie, d.folio, carpeta), esperado);
    QString texto, motivo;
    // TextoQRCfdi gets the file as text without its first three bytes and must rebuild the same
    // text the image decodes to.
    QVERIFY2(ModTimbre::TextoQRCfdi(QString::fromUtf8(archivo.mid(3)), texto, motivo), qPrintable(motivo));
    QCOMPARE(texto, esperado);
    QCOMPARE(ModTimbre::UltimoErrorQR, QString());
}

void tst_ModTimbre::codigoQR_data()
{
    QTest::addColumn<Preparacion>("preparar");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("consulta"); // the QR text after the page
    // The last eight characters of SelloFijo, the seal every row's document carries.
    const QString fe = u"&fe=MzQ1Njc4"_s;
    // Each row gets its own closure with the total captured by value, inserting invoice A1 for the
    // same receiver.
    const auto factura = [](const QString &total) {
        return Preparacion([total] { return DocumentoSellado(u"FACTURAS"_s, u"A"_s, 1, u"URE180429TM6"_s, total); });
    };
    for (const QString &motor : BaseDePrueba::Motores()) {
        // An empty tabla column leaves the choice of table to GuardarTimbre.
        const QString id = u"?id="_s + Uuid + u"&re=EKU9003173C9"_s;
        QTest::newRow(NombreFila(motor, "1160.5")) << factura(u"1160.5"_s) << u"A"_s << QString()
                                     << id + u"&rr=URE180429TM6&tt=1160.50"_s + fe;
        // The money column keeps four decimals on PostgreSQL.
        QTest::newRow(NombreFila(motor, "0.1234567")) << factura(u"0.1234567"_s) << u"A"_s << QString()
                                        << id + u"&rr=URE180429TM6&tt="_s +
                                               (motor == u"pg"_s ? u"0.1235"_s : u"0.123457"_s) + fe;
        QTest::newRow(NombreFila(motor, "12")) << factura(u"12"_s) << u"A"_s << QString() << id + u"&rr=URE180429TM6&tt=12.00"_s + fe;
        // Series P is declared as the payment series, so the receipt is looked up in PAGOS_FAC and
        // its total 0 prints as 0.00.
        QTest::newRow(NombreFila(motor, "recibo de pago"))
            << Preparacion([] {
                   return Ejecutar(u"UPDATE SUCURSALES SET SERIEPAGO = 'P'"_s) &&
                          DocumentoSellado(u"PAGOS_FAC"_s, u"P"_s, 1, u"XAXX010101000"_s, u"0"_s);
               })
            << u"P"_s << QString() << id + u"&rr=XAXX010101000&tt=0.00"_s + fe;
        QTest::newRow(NombreFila(motor, "segunda sucursal"))
            << Preparacion([] {
                   // A second branch declares NCA in SERIENOTACARGO, so the lookup has to search
                   // beyond branch S1.
                   return Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIENOTACARGO) VALUES ('S2', 'NCA')"_s) &&
                          DocumentoSellado(u"NOTASCARGO"_s, u"NCA"_s, 1, u"MOFY900516NL1"_s, u"58.25"_s);
               })
            << u"NCA"_s << QString() << id + u"&rr=MOFY900516NL1&tt=58.25"_s + fe;
        // One branch's invoices and another's receipts share series A: the
        // later branch names the table unless the caller says which.
        const Preparacion encimadas = [] {
            // S1's invoice A1 totals 999, and S2 declares A as its payment series with receipt A1
            // for 0. The first "series encimadas" row expects the receipt's values; with FACTURAS
            // given, it expects the invoice's 999.00.
            return Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEPAGO) VALUES ('S2', 'A')"_s) &&
                   DocumentoSellado(u"FACTURAS"_s, u"A"_s, 1, u"URE180429TM6"_s, u"999"_s) &&
                   Ejecutar(u"INSERT INTO PAGOS_FAC (SUCURSAL, SERIE, FOLIO, RFC, TOTAL) VALUES ('S2', 'A', 1, 'XAXX010101000', 0)"_s);
        };
        QTest::newRow(NombreFila(motor, "series encimadas")) << encimadas << u"A"_s << QString()
                                               << id + u"&rr=XAXX010101000&tt=0.00"_s + fe;
        QTest::newRow(NombreFila(motor, "series encimadas, tabla dada")) << encimadas << u"A"_s << u"FACTURAS"_s
                                                           << id + u"&rr=URE180429TM6&tt=999.00"_s + fe;
    }
}

// The stored image is a QR symbol that a decoder reads as the exact
// verification text of the document.
void tst_ModTimbre::codigoQR()
{
    QFETCH(Preparacion, preparar);
    QFETCH(QString, serie);
    QFETCH(QString, tabla);
    QFETCH(QString, consulta);
    // The row's preparation must succeed before the stamp is stored.
    QVERIFY(preparar());
    // The stamp is built around SelloFijo so its SelloCFD matches the seal stored with the
    // document.
    const QString tfd = T::TimbreDeSello(SelloFijo);
    QVERIFY(ModPAC::GuardarTimbre(tfd, serie, 1, tabla));
    QCOMPARE(ModPAC::MensajePAC, QString());
    QCOMPARE(ModTimbre::UltimoErrorQR, QString());
    QCOMPARE(LeerQR(serie, 1, m_salida->path()), Pagina + consulta);
    // The stored image is the text's one encoding, the same bytes every time.
    const QByteArray guardada =
        Valor(u"SELECT IMGCBBPAC FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = 1"_s, {serie}).toByteArray();
    // Encoding twice and comparing both results with the stored bytes shows the bitmap is
    // reproducible, not just readable.
    QCOMPARE(CodigoQR::Bmp(Pagina + consulta), guardada);
    QCOMPARE(CodigoQR::Bmp(Pagina + consulta), guardada);
}

void tst_ModTimbre::rechazos_data()
{
    // Besides the "%1" placeholder, a value may carry a NUL-separated text to find and its
    // replacement, applied after the valid stamp is substituted.
    QTest::addColumn<QString>("timbre"); // "%1": a valid stamp's text
    QTest::addColumn<Preparacion>("preparar");
    QTest::addColumn<QString>("mensaje");
    const QString datos = u"Error al obtener los datos del timbre"_s;
    // Builds "%1", NUL, before, NUL, after; rechazos splits this on NUL into three parts.
    const auto reemplazo = [](const char *antes, const char *despues) {
        return QString(u"%1"_s).append(QChar(0)).append(QString::fromUtf8(antes)).append(QChar(0)).append(
            QString::fromUtf8(despues));
    };
    // Rows that change only the stamp text need no database preparation.
    const Preparacion nada = [] { return true; };
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each replacement breaks one rule of the stamp, and all of them give the same generic
        // message.
        QTest::newRow(NombreFila(motor, "versión 1.0")) << reemplazo("Version=\"1.1\"", "Version=\"1.0\"") << nada << datos;
        QTest::newRow(NombreFila(motor, "UUID sin guiones"))
            << reemplazo("5FB2822E-396D-4725", "5FB2822E396D4725") << nada << datos;
        QTest::newRow(NombreFila(motor, "FechaTimbrado sin hora"))
            << reemplazo("2023-01-05T10:21:00", "2023-01-05") << nada << datos;
        QTest::newRow(NombreFila(motor, "NoCertificadoSAT corto"))
            << reemplazo("30001000000500003416", "3000100000050000341") << nada << datos;
        QTest::newRow(NombreFila(motor, "sin SelloSAT")) << reemplazo(" SelloSAT=", " Otro=") << nada << datos;
        QTest::newRow(NombreFila(motor, "otro espacio de nombres"))
            << reemplazo("http://www.sat.gob.mx/TimbreFiscalDigital\" xmlns:xsi", "urn:otro\" xmlns:xsi") << nada
            << datos;
        // A stamp preceded by an XML declaration is rejected as well.
        QTest::newRow(NombreFila(motor, "con declaración XML")) << u"<?xml version=\"1.0\"?>%1"_s << nada << datos;
        // An empty text splits into one empty part with no placeholder, so the empty string itself
        // is stored.
        QTest::newRow(NombreFila(motor, "texto vacío")) << QString() << nada << datos;
        // The stored seal no longer matches the stamp's SelloCFD, so the stamp belongs to another
        // document.
        QTest::newRow(NombreFila(motor, "SelloCFD de otro documento"))
            << u"%1"_s << Preparacion([] { return Ejecutar(u"UPDATE DATOSELECTRONICA SET SELLO = 'T3Rybw=='"_s); })
            << datos;
        QTest::newRow(NombreFila(motor, "sin fila del documento"))
            << u"%1"_s << Preparacion([] { return Ejecutar(u"DELETE FROM DATOSELECTRONICA"_s); }) << datos;
        // A different UUID already stored gives a message naming the document and that UUID.
        QTest::newRow(NombreFila(motor, "ya timbrado con otro UUID"))
            << u"%1"_s
            << Preparacion([] {
                   return Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = 'AAAAAAAA-1111-2222-3333-444444444444'"_s);
               })
            << u"El documento A1 ya tiene el timbre AAAAAAAA-1111-2222-3333-444444444444"_s;
        // Each Descripcion attribute of the error report is quoted on its own CRLF line after the
        // problem and document lines.
        QTest::newRow(NombreFila(motor, "informe de error"))
            << u"<Resultado Error=\"1\"><Incidencia Descripcion=\"Sello inválido\" />"
               "<Otra Descripcion=\"RFC no registrado\">x</Otra></Resultado>"_s
            << nada << u"Problema: \r\nDocumento: A1\r\n\"Sello inválido\" \r\n\"RFC no registrado\""_s;
        // The "already stamped" report arrives here with no RecuperarTimbre hook, because cleanup
        // cleared it, and yields the "ProblemaRec" message.
        QTest::newRow(NombreFila(motor, "ya timbrado, sin recuperación"))
            << u"<R Error=\"1\" Descripcion=\"El documento ya fue timbrado.\"/>"_s << nada
            << u"ProblemaRec: \r\nDocumento: A1"_s;
    }
}

// A stamp that cannot be this document's, or no stamp at all, stores
// nothing and says why.
void tst_ModTimbre::rechazos()
{
    QFETCH(QString, timbre);
    QFETCH(Preparacion, preparar);
    QFETCH(QString, mensaje);
    QVERIFY(DocumentoSellado(u"FACTURAS"_s, u"A"_s, 1, u"URE180429TM6"_s, u"116"_s));
    QVERIFY(preparar());
    // The split gives one part, or three when a replacement was given.
    const QStringList partes = timbre.split(QChar(0));
    QString texto = partes.at(0);
    if (texto.contains(u"%1"_s))
        texto = texto.arg(T::TimbreDeSello(SelloFijo));
    if (partes.size() == 3) {
        // The text to replace must be present, so that a row whose replacement matches nothing
        // fails instead of storing a valid stamp.
        QVERIFY(texto.contains(partes.at(1)));
        texto.replace(partes.at(1), partes.at(2));
    }
    MensajesGrabadora grabadora;
    QVERIFY(!ModPAC::GuardarTimbre(texto, u"A"_s, 1));
    QCOMPARE(ModPAC::MensajePAC, mensaje);
    QVERIFY(!ModPAC::TimbradoExitoso);
    // A rejection shows no messages; the reason is only in MensajePAC.
    QCOMPARE(grabadora.textos(), QStringList());
    QVERIFY(SinTimbre(u"A"_s, 1));
    // A rejected stamp also leaves no row in DATOS_RESPONSE.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE"_s), 0);
}

// The provider's "already stamped" report fetches the stamp again, and that
// one is stored as a fresh one.
void tst_ModTimbre::recuperacion()
{
    QVERIFY(DocumentoSellado(u"FACTURAS"_s, u"A"_s, 1, u"URE180429TM6"_s, u"116"_s));
    const QString tfd = T::TimbreDeSello(SelloFijo);
    QStringList pedidos;
    // The hook records each request as serie plus folio and answers with a valid stamp for this
    // document.
    ModTimbre::RecuperarTimbre = [&](const QString &serie, int folio) {
        pedidos.append(serie + QString::number(folio));
        return tfd;
    };
    QVERIFY(ModPAC::GuardarTimbre(u"<R Error=\"307\" Descripcion=\"El documento ya fue timbrado.\"/>"_s, u"A"_s, 1));
    // The report leads to exactly one request, for A1.
    QCOMPARE(pedidos, QStringList{u"A1"_s});
    QVERIFY(ModPAC::TimbradoExitoso);
    QCOMPARE(GrupoGuardado(u"A"_s, 1).timbrado.toString(), tfd);
    QCOMPARE(LeerQR(u"A"_s, 1, m_salida->path()),
             Pagina + u"?id="_s + Uuid + u"&re=EKU9003173C9&rr=URE180429TM6&tt=116.00&fe=MzQ1Njc4"_s);
}

// Two workstations store a stamp of one document at once: the stamp the
// other one stores while this one is storing its own is kept (the
// authority holds it as valid), and this one stores nothing and says so.
void tst_ModTimbre::otraEstacionTimbraAlMismoTiempo()
{
    QVERIFY(DocumentoSellado(u"FACTURAS"_s, u"A"_s, 1, u"URE180429TM6"_s, u"116"_s));
    const QString suyo = u"AAAAAAAA-1111-2222-3333-444444444444"_s;
    const QString suTimbre = u"el timbre de la otra estación"_s;
    // The other station runs this work on its own connection, writing its stamp and UUID, and
    // reports success only if exactly one row changed.
    OtraEstacion otra(m_base, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        q.prepare(u"UPDATE DATOSELECTRONICA SET TIMBRADO = ?, UUID = ? WHERE SERIE = 'A' AND FOLIO = 1"_s);
        q.addBindValue(suTimbre);
        q.addBindValue(suyo);
        return q.exec() && q.numRowsAffected() == 1;
    });
    // The other station must be ready before it is asked to work, and this station stores its
    // stamp while that work is pending.
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla()));
    otra.Pedir();
    MensajesGrabadora grabadora;
    const bool guardado = ModPAC::GuardarTimbre(T::TimbreDeSello(SelloFijo), u"A"_s, 1);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
    // On PostgreSQL, SeVioEsperar must report a wait between the two writes, so they did not
    // interleave.
    if (m_base.motor == u"pg"_s)
        QVERIFY2(otra.SeVioEsperar(), "el timbre se guardó sin esperar a la otra estación");

    QVERIFY(!guardado);
    QVERIFY(!ModPAC::TimbradoExitoso);
    QCOMPARE(ModPAC::MensajePAC, u"El documento A1 ya tiene el timbre "_s + suyo);
    QCOMPARE(grabadora.textos(), QStringList());
    const Grupo g = GrupoGuardado(u"A"_s, 1);
    QCOMPARE(g.uuid.toString(), suyo);
    QCOMPARE(g.timbrado.toString(), suTimbre);
    // Only the other station's update touched the row, so the authority's seal and the image stay
    // empty.
    QVERIFY(g.selloSat.toString().isEmpty());
    QVERIFY(g.imagen.toByteArray().isEmpty());

    // The same stamp again, as a recovery brings it, is stored once more.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = 'A' AND FOLIO = 1"_s,
                     {QVariant(Uuid.toLower() + u"  "_s)}));
    QVERIFY(ModPAC::GuardarTimbre(T::TimbreDeSello(SelloFijo), u"A"_s, 1));
    QCOMPARE(GrupoGuardado(u"A"_s, 1).uuid.toString(), Uuid);
}

void tst_ModTimbre::generarImagenQR_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("folio");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // One text that fits, one that is 2332 bytes long and too big for a symbol, and a folio
        // with no document row.
        QTest::newRow(NombreFila(motor, "guardada")) << u"texto de prueba"_s << 1 << QString();
        // Byte mode at level M holds at most 2331 bytes.
        QTest::newRow(NombreFila(motor, "no cabe en un símbolo")) << QString(2332, u'x') << 1 << u"Encode Error"_s;
        QTest::newRow(NombreFila(motor, "sin fila del documento"))
            << u"texto de prueba"_s << 2 << u"Error al generar imagen CBB"_s;
    }
}

// The image of any text, stored with the document when there is one.
void tst_ModTimbre::generarImagenQR()
{
    QFETCH(QString, texto);
    QFETCH(int, folio);
    QFETCH(QString, mensaje);
    QVERIFY(DocumentoSellado(u"FACTURAS"_s, u"A"_s, 1, u"URE180429TM6"_s, u"116"_s));
    // True exactly when no message is expected.
    QCOMPARE(ModPAC::GenerarImagenQR(texto, u"A"_s, folio), mensaje.isEmpty());
    QCOMPARE(ModPAC::MensajePAC, mensaje);
    // In the failing rows, folio 1 was never given an image either.
    QCOMPARE(LeerQR(u"A"_s, 1, m_salida->path()), mensaje.isEmpty() ? texto : QString());
}

void tst_ModTimbre::qrFallidoSeRehace_data()
{
    // Either zero or two answer rows exist for the document before it is stamped.
    QTest::addColumn<int>("filasPrevias");
    for (const QString &motor : BaseDePrueba::Motores())
        for (int filas : {0, 2})
            QTest::newRow(NombreFila(motor, filas ? "dos filas de respuesta" : "sin fila de respuesta")) << filas;
}

// A stamp whose QR cannot be made is still stored: the reason waits in
// every row of the document's answers, and the image is made later from
// the stored stamp.
void tst_ModTimbre::qrFallidoSeRehace()
{
    QFETCH(int, filasPrevias);
    // A series with an apostrophe that no branch declares: it tests quoting, and it makes the QR
    // step fail with the series in its reason.
    const QString serie = u"O'1"_s;
    QVERIFY(DocumentoSellado(u"FACTURAS"_s, serie, 1, u"URE180429TM6"_s, u"116"_s));
    for (int i = 0; i < filasPrevias; ++i)
        QVERIFY(Ejecutar(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO, ERRORTIMBRADO) VALUES (?, 1, 'antes')"_s,
                         {serie}));
    // A row for folio 2 of the same series must be left untouched.
    QVERIFY(Ejecutar(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO, ERRORTIMBRADO) VALUES (?, 2, 'otro')"_s, {serie}));
    const QString tfd = T::TimbreDeSello(SelloFijo);
    QVERIFY(ModPAC::GuardarTimbre(tfd, serie, 1));
    QVERIFY(ModPAC::TimbradoExitoso);
    QCOMPARE(ModPAC::MensajePAC, QString());
    const QString motivo = u"Ninguna sucursal declara la serie O'1"_s;
    QCOMPARE(ModTimbre::UltimoErrorQR, motivo);
    const Grupo g = GrupoGuardado(serie, 1);
    QCOMPARE(g.timbrado.toString(), tfd);
    QVERIFY(g.imagen.toByteArray().isEmpty());
    const QString errores = u"SELECT ERRORTIMBRADO FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ? "
                            "ORDER BY ERRORTIMBRADO"_s;
    // With no earlier rows one is created, and with two both are overwritten: for 2, the result is
    // two copies of the reason.
    QCOMPARE(Textos(errores, {serie, 1}), QStringList(qMax(filasPrevias, 1), motivo));
    QCOMPARE(Textos(errores, {serie, 2}), QStringList{u"otro"_s});

    // Rebuilding fails while the series is still undeclared, and it reports the same reason.
    QVERIFY(!ModTimbre::RegenerarImagenQR(serie, 1));
    QCOMPARE(ModTimbre::UltimoErrorQR, motivo);
    // Once every branch declares the series for invoices, the image can be rebuilt from the stored
    // stamp.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEFACTURA = ?"_s, {serie}));
    QVERIFY(ModTimbre::RegenerarImagenQR(serie, 1));
    QCOMPARE(ModTimbre::UltimoErrorQR, QString());
    QCOMPARE(LeerQR(serie, 1, m_salida->path()),
             Pagina + u"?id="_s + Uuid + u"&re=EKU9003173C9&rr=URE180429TM6&tt=116.00&fe=MzQ1Njc4"_s);
    // The answer rows remain but their reasons are emptied, and the stamp itself is unchanged.
    QCOMPARE(Textos(errores, {serie, 1}), QStringList(qMax(filasPrevias, 1), QString()));
    QCOMPARE(GrupoGuardado(serie, 1).timbrado.toString(), tfd);
}

// A statement of the QR step that the database refuses undoes that step
// alone: the stamp the provider issued is kept.
void tst_ModTimbre::qrConErrorDeBase()
{
    QVERIFY(DocumentoSellado(u"FACTURAS"_s, u"A"_s, 1, u"URE180429TM6"_s, u"116"_s));
    // With FACTURAS gone, the QR step's query fails even though the table is named explicitly.
    QVERIFY(Ejecutar(u"DROP TABLE FACTURAS"_s));
    const QString tfd = T::TimbreDeSello(SelloFijo);
    // The stamp is stored and reported as a success despite the failed QR step.
    QVERIFY(ModPAC::GuardarTimbre(tfd, u"A"_s, 1, u"FACTURAS"_s));
    QVERIFY(ModPAC::TimbradoExitoso);
    QCOMPARE(ModPAC::MensajePAC, QString());
    QVERIFY(!ModTimbre::UltimoErrorQR.isEmpty());
    const Grupo g = GrupoGuardado(u"A"_s, 1);
    QCOMPARE(g.timbrado.toString(), tfd);
    QCOMPARE(g.uuid.toString(), Uuid);
    QVERIFY(g.imagen.toByteArray().isEmpty());
    // The failure is recorded in one answer row, with the same text as UltimoErrorQR.
    QCOMPARE(Textos(u"SELECT ERRORTIMBRADO FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 1"_s),
             QStringList{ModTimbre::UltimoErrorQR});
}

KANTELO_PRUEBA(tst_ModTimbre)
#include "tst_ModTimbre.moc"
