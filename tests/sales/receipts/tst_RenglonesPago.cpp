/*
 * Tests that a payment receipt's complement rows land in the database as expected: the payment,
 * its related documents, their taxes, the totals, and the payment's own grouped taxes, on each
 * database engine a data row names. The helpers seed a temporary tax capture
 * (TEMP_IMPUESTOS_PAGOS_DR) and read tables back as "|"-joined text, so rows compare as string
 * lists. tst_RenglonesPago checks GuardaRenglonesPago, and tst_GuardaImpuestosPago checks how
 * GuardaImpuestosPago groups taxes. tst_ComponerRenglonesPago checks that ComponerRenglonesPago
 * composes the same rows with reads only, and tst_ReciboPagos40 runs the whole path to a sealed
 * CFDI 4.0 XML. Each class's init takes the engine from the text before ':' in the data tag and
 * prepares a database for it; cleanup clears it.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "FabricaPagos.h"
#include "Pruebas.h"

#include "sales/receipts/ImpuestosPago.h"
#include "sales/receipts/TotalesPagos.h"

#include "cfdi/cfdi40/ComprobanteCfdi40.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/ObservadorSentencias.h"
#include "core/db/Transaccion.h"
#include "doclines/GridDocumento.h"

#include <QFile>
#include <QTableWidget>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace Mod_Helper_Pagos20;

using CambioRecibo = std::function<void(ReciboCapturado &)>;
// Lets a lambda travel as a QTest data column: each row carries a change that the test applies to
// a fresh Recibo() before the call under test.
Q_DECLARE_METATYPE(CambioRecibo)

namespace {

// The cashier who owns the capture rows, and the Quien the totals row is expected to record.
const QString Login = u"CAJERO"_s;
// Serie and Folio identify receipt P-15; every read below filters on them unless it is given other
// values.
const QString Serie = u"P"_s;
constexpr qint32 Folio = 15;
// The capture's temporary folio. Capture rows under any other folio are expected to stay out of
// the save.
constexpr qint32 FolioTemp = 5;

// Replaces the catalog with exactly three keys, so "IVAX" is outside it. The capture names "iva",
// "isr" and "IVA" are expected to be saved as 002 and 001. The insert runs only if the delete
// succeeded.
bool CatalogoImpuestos()
{
    return Ejecutar(u"DELETE FROM CAT_IMPUESTO"_s) &&
           Ejecutar(
               u"INSERT INTO CAT_IMPUESTO (C_IMPUESTO, DESCRIPCION) VALUES ('001', 'ISR'), ('002', 'IVA'), "
               u"('003', 'IEPS')"_s);
}

// The setup step handed to PrepararConPasos: the CFDI schema, then the tax catalog.
bool Esquema()
{
    FabricaCfdi::EsquemaCfdi();
    return CatalogoImpuestos();
}

// "PARTIDA_DR|PARTIDA_IMPUESTO|TIPO|IMPUESTO|FACTOR|TASA|BASE|IMPORTE" with
// "NULL" for none; then the payment, folio and login, 1, FolioTemp and Login
// unless given.
bool Capturar(const QString &renglon, qint32 control = 1, qint32 folioTemp = FolioTemp,
              const QString &quien = Login)
{
    // Fields are taken in order and "NULL" becomes a null QVariant. The row text must carry
    // exactly eight fields, because the statement has eleven placeholders and three are appended.
    QVariantList v;
    for (const QString &campo : renglon.split(u'|'))
        v << (campo == u"NULL" ? QVariant() : QVariant(campo));
    return Ejecutar(
        u"INSERT INTO TEMP_IMPUESTOS_PAGOS_DR (PARTIDA_DR, PARTIDA_IMPUESTO, TIPO_IMPUESTO, IMPUESTO, "
        u"TIPO_FACTOR, TASA_OCUOTA, BASE, IMPORTE, CONTROL_RP, FOLIO_TEMP, QUIEN) "
        u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        v + QVariantList{control, folioTemp, quien});
}

// The rows a statement reads, one text each, its columns joined by "|":
// per column of 'tipos', t a text, n a number without trailing zeros, d a
// date as the CFDI writer reads it; NULL for none.
QStringList Filas(const QString &sql, const QString &tipos, const QVariantList &valores = {Serie, Folio})
{
    Consulta consulta(sql);
    consulta.NumerosExactos();
    // Values bind to the "?" placeholders in order. The default {Serie, Folio} fits each "WHERE
    // SERIE = ? AND FOLIO = ?"; Conteos passes {} for a statement without placeholders.
    for (const QVariant &v : valores)
        consulta << v;
    // A failed statement yields one "error: ..." row, so the caller's QCOMPARE fails and shows the
    // database's message instead of an empty list.
    if (!consulta.Ejecutar())
        return {u"error: "_s + consulta.Error().descripcion()};
    QStringList filas;
    while (consulta.Siguiente()) {
        QStringList campos;
        // Only as many columns are read as 'tipos' has letters, and the i-th letter must match the
        // i-th SELECT column.
        for (int i = 0; i < tipos.size(); ++i) {
            const QVariant v = consulta.Valor(i);
            if (v.isNull())
                campos << u"NULL"_s;
            else if (tipos.at(i) == u'n')
                campos << ModEstandar::LeerImporte(v, 6).Normalizado().Texto();
            else if (tipos.at(i) == u'd')
                campos << ComprobanteCfdi40::TextoFecha(v);
            else
                campos << v.toString();
        }
        filas << campos.join(u'|');
    }
    return filas;
}

QStringList Pagos()
{
    // Twenty-two letters for twenty-two columns. FECHAPAGO is the only 'd', so its text carries
    // the time the save wrote.
    return Filas(
        u"SELECT SERIE, FOLIO, VERSION, FECHAPAGO, FORMADEPAGOP, MONEDAP, TIPOCAMBIOP, MONTO, NUMOPERACION, "
        u"RFCEMISORCTAORD, NOMBANEXTORD, CTAORDENANTE, RFCEMISORCTABEN, CTABENEFICIARIO, TIPOCADPAGO, "
        u"CERTPAGO, CADPAGO, SELLOPAGO, TOTALIMPUESTOSTRASLADADOS, TOTALIMPUESTOSRETENIDOS, PARTIDA, "
        u"CONTROL_RP FROM RECEPCION_PAGOS WHERE SERIE = ? AND FOLIO = ?"_s,
        u"tntdttnnttttttttttnnnn"_s);
}

QStringList Documentos()
{
    return Filas(u"SELECT PARTIDA, IDDOCUMENTO, SERIEF, FOLIOF, MONEDADR, TIPOCAMBIODR, METODOPAGODR, "
                 u"NUMPARCIALIDAD, IMPSALDOANT, IMPPAGADO, IMPSALDOINSOLUTO, CONTROL_RP, EQUIVALENCIA_DR, "
                 u"OBJETO_IMP_DR FROM PAGOS_DETDR WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA"_s,
                 u"nttntntnnnnnnt"_s);
}

QStringList ImpuestosDocumentos()
{
    return Filas(
        u"SELECT PARTIDA_DR, PARTIDA_IMPUESTO, TIPO_IMPUESTO, IMPUESTO, TIPO_FACTOR, TASA_OCUOTA, BASE, "
        u"IMPORTE, CONTROL_RP FROM IMPUESTOS_PAGOS_DR WHERE SERIE = ? AND FOLIO = ? "
        u"ORDER BY PARTIDA_DR, PARTIDA_IMPUESTO"_s,
        u"nntttnnnn"_s);
}

QStringList Totales()
{
    // Cuando is reduced to 'sin fecha' or 'fechado' because the time it holds differs from run to
    // run. The test only checks that it is set.
    return Filas(
        u"SELECT Total_retenciones_iva, Total_retenciones_isr, Total_retenciones_ieps, "
        u"Total_traslado_base_iva16, Total_traslado_iva16, Total_traslado_base_iva8, Total_traslado_iva8, "
        u"Total_traslado_base_iva0, Total_traslado_iva0, Total_traslado_base_iva_exento, "
        u"Monto_total_pagos, Que, Quien, Donde, CASE WHEN Cuando IS NULL THEN 'sin fecha' ELSE 'fechado' "
        u"END FROM Totales_pagos WHERE Serie = ? AND Folio = ?"_s,
        u"nnnnnnnnnnntttt"_s);
}

QStringList ImpuestosDelPago()
{
    // Transfers come first, then withholdings. The withholding query is padded to the same seven
    // columns, with 'retención' in the factor place and NULL rate and base, so both lists join as
    // one.
    return Filas(u"SELECT PARTIDA_RP, PARTIDA, IMPUESTOP, TIPOFACTORP, TASAOCUOTAP, BASEP, IMPORTEP "
                 u"FROM IMPUESTOS_TRASLADOSP WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA_RP, PARTIDA"_s,
                 u"nnttnnn"_s) +
           Filas(u"SELECT PARTIDA_RP, PARTIDA, IMPUESTOP, 'retención', NULL, NULL, IMPORTEP "
                 u"FROM IMPUESTOS_RETENCIONESP WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA_RP, PARTIDA"_s,
                 u"nnttnnn"_s);
}

// A receipt of two related documents: invoice A-15 in pesos and a CFDI
// from outside the system in dollars (no exchange rate, equivalence 0.05).
ReciboCapturado Recibo()
{
    // Cells of each document, by index: 2 folio, 4 exchange rate, 6 partial payment number, 7
    // previous balance, 8 paid, 9 unpaid balance, 10 equivalence, 11 tax object. Blanks around
    // version and numOperacion are expected back trimmed ("1.0", "123"). The combos' "03 - ..."
    // texts are expected back as their keys.
    ReciboCapturado r;
    r.version = u" 1.0 "_s;
    r.fechaPago = QDate(2023, 1, 5);
    r.formaDePagoP = u"03 - Transferencia electrónica de fondos"_s;
    r.monedaP = u"MXN - Peso Mexicano"_s;
    r.tipoCadPago = u"01 - SPEI"_s;
    r.tipoCambioP = Decimal(1);
    r.montoP = Decimal::Leer(u"2320"_s);
    r.numOperacion = u" 123 "_s;
    r.rfcEmisorCtaOrd = u"BBA830831LJ2"_s;
    r.nomBancoOrdExt = u"Banco O'Higgins"_s;
    r.ctaOrdenante = u"0123456789"_s;
    r.rfcEmisorCtaBen = u"BMI9704113PA"_s;
    r.ctaBeneficiario = u"9876543210"_s;
    r.certPago = u"MIIC"_s;
    r.cadPago = u"cadena de pago"_s;
    r.selloPago = u"c2VsbG8="_s;
    // Document 1 pays 1160 of 1160, so its unpaid balance is 0. Document 2 pays 58 of 100, so the
    // balance saved is 42. Its empty exchange rate is expected back as NULL.
    r.documentos = {
        {u"AAAAAAAA-1111-2222-3333-444444444444"_s, u"A"_s, u"15"_s, u"MXN"_s, u"$1.00"_s, u"PPD"_s, u"1"_s,
         u"$1,160.00"_s, u"$1,160.00"_s, u"$0.00"_s, u"1"_s, u"02 - Sí objeto de impuesto"_s, u"1"_s},
        {u"BBBBBBBB-1111-2222-3333-444444444444"_s, QString(), u"0"_s, u"USD"_s, QString(), u"PPD"_s, u"2"_s,
         u"$100.00"_s, u"$58.00"_s, u"$42.00"_s, u"0.05"_s, u"02 - Sí objeto de impuesto"_s, u"0"_s},
    };
    r.folioTemp = FolioTemp;
    // The totals fed to the save: IVA 16% base 2000 with 320 tax, and ISR withheld 100.5. They
    // come back as TotalesDelRecibo.
    r.totales.trasladosBaseIVA16 = Decimal(2000);
    r.totales.trasladosImpuestoIVA16 = Decimal(320);
    r.totales.retencionesISR = Decimal::Leer(u"100.5"_s);
    r.totales.montoTotalPagos = Decimal(2320);
    return r;
}

// The capture of Recibo(), entered document 2 first, with rows of another
// payment, capture and login that stay out.
bool CapturaDelRecibo()
{
    // Document 2's rows use tax names in any case and include an exempt row without rate or
    // amount; document 1's rate is written as 0.160000. The last three rows each differ from the
    // receipt's capture in one field: control 2, folio temp 6, or login OTRO. The save must leave
    // out all three.
    return Capturar(u"2|1|Traslado|iva|Tasa|0.16|1000|160"_s) &&
           Capturar(u"2|2|Retencion|isr|Tasa|0.10|1000|100"_s) &&
           Capturar(u"2|3|Traslado|IVA|Exento|NULL|20|NULL"_s) &&
           Capturar(u"1|1|Traslado|002|Tasa|0.160000|1000|160"_s) &&
           Capturar(u"1|1|Traslado|002|Tasa|0.16|1|0.16"_s, 2) &&
           Capturar(u"1|1|Traslado|002|Tasa|0.16|2|0.32"_s, 1, FolioTemp + 1) &&
           Capturar(u"1|1|Traslado|002|Tasa|0.16|3|0.48"_s, 1, FolioTemp, u"OTRO"_s);
}

// FECHAPAGO is dated at noon of the payment's day. The two zeros are TOTALIMPUESTOSTRASLADADOS and
// TOTALIMPUESTOSRETENIDOS as this save leaves them.
const QStringList PagoDelRecibo = {
    u"P|15|1.0|2023-01-05T12:00:00|03|MXN|1|2320|123|BBA830831LJ2|Banco O'Higgins|0123456789|BMI9704113PA|"
    "9876543210|01|MIIC|cadena de pago|c2VsbG8=|0|0|1|1"_s};
const QStringList DocumentosDelRecibo = {
    u"1|AAAAAAAA-1111-2222-3333-444444444444|A|15|MXN|1|PPD|1|1160|1160|0|1|1|02"_s,
    u"2|BBBBBBBB-1111-2222-3333-444444444444||0|USD|NULL|PPD|2|100|58|42|1|0.05|02"_s};
// Only the four rows of capture 1, folio temp 5 and CAJERO appear, ordered by document, with the
// names mapped to catalog keys and 0.10 read as 0.1.
const QStringList ImpuestosDelRecibo = {
    u"1|1|Traslado|002|Tasa|0.16|1000|160|1"_s, u"2|1|Traslado|002|Tasa|0.16|1000|160|1"_s,
    u"2|2|Retencion|001|Tasa|0.1|1000|100|1"_s, u"2|3|Traslado|002|Exento|NULL|20|NULL|1"_s};
// Que "A", Quien from UsuarioSesion and Donde from NombreEquipo; the last field shows that Cuando
// was set.
const QStringList TotalesDelRecibo = {u"0|100.5|0|2000|320|0|0|0|0|0|2320|A|CAJERO|CAJA1|fechado"_s};

// A fresh database on the row's engine holding the capture of Recibo(),
// the cashier signed in at CAJA1.
void PrepararRecibo(BaseDePrueba &base)
{
    // Tags read "engine:row name". Rows tagged "pg" are skipped when no PostgreSQL server is
    // available.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(base.PrepararConPasos(motor, u"renglones_pago"_s, Esquema));
    // Set before the save because the totals row records who saved it and where.
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    QVERIFY(CapturaDelRecibo());
}

// A read that fails returns an "error:" row, which counts as not empty, so a broken table cannot
// pass for an empty one.
bool Vacio()
{
    return Pagos().isEmpty() && Documentos().isEmpty() && ImpuestosDocumentos().isEmpty() &&
           Totales().isEmpty();
}

} // namespace

// The rows a saved receipt's payment complement leaves in the tables.
class tst_RenglonesPago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init before each test function row and cleanup after it, so every row starts
    // from a fresh database holding only the capture.
    void init();
    void cleanup();

    void guardaRenglones_data();
    void guardaRenglones();
    void rechazaSinEscribir_data();
    void rechazaSinEscribir();
    void fallaDeshaceElGuardado_data() { AgregarMotores(); }
    void fallaDeshaceElGuardado();

private:
    // The per-row database, prepared in init and removed by Limpiar in cleanup.
    BaseDePrueba m_base;
};

void tst_RenglonesPago::init()
{
    PrepararRecibo(m_base);
}

void tst_RenglonesPago::cleanup()
{
    // Cleared so the session globals set in init do not carry into the next test class.
    ModEstandar::UsuarioSesion.clear();
    ModEstandar::NombreEquipo.clear();
    m_base.Limpiar();
}

void tst_RenglonesPago::guardaRenglones_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<CambioRecibo>("cambio");
    QTest::addColumn<QStringList>("pagos");
    QTest::addColumn<QStringList>("documentos");
    QTest::addColumn<QStringList>("impuestos");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "dos documentos"))
            << motor << CambioRecibo([](ReciboCapturado &) {}) << PagoDelRecibo << DocumentosDelRecibo
            << ImpuestosDelRecibo;
        // Whatever the day, the payment is dated at its noon.
        QStringList fechaOtroDia = PagoDelRecibo;
        // Only the date inside the payment row changes; the time stays at 12:00:00.
        fechaOtroDia[0].replace(u"2023-01-05"_s, u"2024-02-29"_s);
        QTest::newRow(NombreFila(motor, "otro día"))
            << motor << CambioRecibo([](ReciboCapturado &r) { r.fechaPago = QDate(2024, 2, 29); })
            << fechaOtroDia << DocumentosDelRecibo << ImpuestosDelRecibo;
        // With no grid documents there are no document rows, yet the capture's taxes are still
        // expected to be copied.
        QTest::newRow(NombreFila(motor, "sin documentos"))
            << motor << CambioRecibo([](ReciboCapturado &r) { r.documentos.clear(); }) << PagoDelRecibo
            << QStringList() << ImpuestosDelRecibo;
        // The unpaid balance written is the previous one less what was
        // paid, whatever the row was left showing.
        QTest::newRow(NombreFila(motor, "saldo insoluto que no sigue al pago"))
            << motor << CambioRecibo([](ReciboCapturado &r) {
                   // Unpaid cells that contradict the amounts: the expected rows still hold 1160 -
                   // 1160 = 0 and 100 - 58 = 42.
                   r.documentos[0][9] = u"$1,160.00"_s;
                   r.documentos[1][9] = u"$0.00"_s;
               })
            << PagoDelRecibo << DocumentosDelRecibo << ImpuestosDelRecibo;
        // Folio temp 12 has no capture rows, so no taxes are saved while the documents still are.
        QTest::newRow(NombreFila(motor, "captura sin impuestos"))
            << motor << CambioRecibo([](ReciboCapturado &r) { r.folioTemp = FolioTemp + 7; }) << PagoDelRecibo
            << DocumentosDelRecibo << QStringList();
    }
}

// The payment at noon of its day with the combos' keys, one row per related
// document with its amounts as numbers and its keys cut at the dash, the
// capture's taxes of payment 1 under their SAT keys, and the totals with
// who saved them.
void tst_RenglonesPago::guardaRenglones()
{
    QFETCH(CambioRecibo, cambio);
    QFETCH(QStringList, pagos);
    QFETCH(QStringList, documentos);
    QFETCH(QStringList, impuestos);
    ReciboCapturado recibo = Recibo();
    cambio(recibo);
    ErrorBD error;
    // On failure the message from ErrorBD is printed with the failed check.
    QVERIFY2(GuardaRenglonesPago(Serie, Folio, recibo, &error), qPrintable(error.descripcion()));
    QCOMPARE(Pagos(), pagos);
    QCOMPARE(Documentos(), documentos);
    QCOMPARE(ImpuestosDocumentos(), impuestos);
    // No row changes totales, so every row expects the same totals.
    QCOMPARE(Totales(), TotalesDelRecibo);
    // The capture stays for the window to delete.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR"_s), 7);
}

// Each row breaks one cell or adds one capture row, and names the exact message the save must
// return.
void tst_RenglonesPago::rechazaSinEscribir_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<CambioRecibo>("cambio");
    QTest::addColumn<QString>("mensaje");
    // r is the 1-based document number used in the messages, and c is the 0-based cell index
    // inside that document.
    const auto celda = [](int r, int c, const QString &texto) {
        return CambioRecibo([=](ReciboCapturado &recibo) { recibo.documentos[r - 1][c] = texto; });
    };
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "folio con letras"))
            << motor << celda(1, 2, u"15a"_s) << u"El documento relacionado 1: Folio no es un número"_s;
        QTest::newRow(NombreFila(motor, "tipo de cambio sin número"))
            << motor << celda(1, 4, u"uno"_s) << u"El documento relacionado 1: TCambioDR no es un número"_s;
        QTest::newRow(NombreFila(motor, "parcialidad con decimales"))
            << motor << celda(2, 6, u"1.5"_s) << u"El documento relacionado 2: Parcialidad no es un número"_s;
        QTest::newRow(NombreFila(motor, "saldo anterior vacío"))
            << motor << celda(1, 7, QString())
            << u"El documento relacionado 1: ImpSaldoAnt no es un número"_s;
        QTest::newRow(NombreFila(motor, "importe pagado sin número"))
            << motor << celda(2, 8, u"abc"_s) << u"El documento relacionado 2: ImpPagado no es un número"_s;
        QTest::newRow(NombreFila(motor, "saldo insoluto sin número"))
            << motor << celda(2, 9, u"-"_s)
            << u"El documento relacionado 2: ImpSaldoInsoluto no es un número"_s;
        // An equivalence of 0 is refused like an empty one, since a document amount is divided by
        // it when converted.
        QTest::newRow(NombreFila(motor, "equivalencia cero"))
            << motor << celda(2, 10, u"0"_s)
            << u"La EquivalenciaDR del documento relacionado 2 no es válida"_s;
        QTest::newRow(NombreFila(motor, "equivalencia vacía"))
            << motor << celda(1, 10, QString())
            << u"La EquivalenciaDR del documento relacionado 1 no es válida"_s;
        QTest::newRow(NombreFila(motor, "impuesto fuera del catálogo"))
            << motor << CambioRecibo([](ReciboCapturado &) {
                   // Adds a capture row for document 1 with a tax outside the catalog instead of
                   // changing the receipt. QVERIFY here returns only from the lambda.
                   QVERIFY(Capturar(u"1|2|Traslado|IVAX|Tasa|0.16|1|0.16"_s));
               })
            << u"El impuesto \"IVAX\" del documento relacionado 1 no está en el catálogo de impuestos"_s;
    }
}

// A refused cell or tax leaves none of the receipt's rows.
void tst_RenglonesPago::rechazaSinEscribir()
{
    QFETCH(CambioRecibo, cambio);
    QFETCH(QString, mensaje);
    ReciboCapturado recibo = Recibo();
    cambio(recibo);
    ErrorBD error;
    QVERIFY(!GuardaRenglonesPago(Serie, Folio, recibo, &error));
    QCOMPARE(error.descripcion(), mensaje);
    // No row of P-15 remains in any of the four tables, whichever document or check failed.
    QVERIFY(Vacio());
}

// Inside the receipt's save a refusal dooms the whole save: what the save
// wrote before goes too.
void tst_RenglonesPago::fallaDeshaceElGuardado()
{
    ReciboCapturado recibo = Recibo();
    // Document 2's equivalence is not a number, so the save refuses after the test has already
    // written in the same transaction.
    recibo.documentos[1][10] = u"abc"_s;
    {
        // The test's own transaction wraps the save, as the invoice window's save does.
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        QVERIFY(Ejecutar(
            u"INSERT INTO COMP_RELACIONADOS (SERIE, FOLIO, TIPORELACION, UUID) VALUES (?, ?, '04', 'X')"_s,
            {Serie, Folio}));
        ErrorBD error;
        QVERIFY(!GuardaRenglonesPago(Serie, Folio, recibo, &error));
        // Committing is expected to fail once the inner save has refused; after the scope, the
        // counts show that the COMP_RELACIONADOS row was undone as well.
        QVERIFY(!guardado.Confirmar());
    }
    QVERIFY(Vacio());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COMP_RELACIONADOS"_s), 0);
}

namespace {

// "PARTIDA_DR|TIPO|IMPUESTO|FACTOR|TASA|BASE|IMPORTE[|CONTROL_RP[|FOLIO]]",
// "NULL" for none, of receipt P-15 unless given.
bool ImpuestoGuardado(const QString &renglon)
{
    // Pads to nine fields: a seventh-field row gets CONTROL_RP 1, then FOLIO 15 is added. "…|1|16"
    // therefore lands under folio 16, another receipt. SERIE is appended and PARTIDA_IMPUESTO is
    // fixed at 1.
    QStringList c = renglon.split(u'|');
    while (c.size() < 9)
        c << (c.size() == 7 ? u"1"_s : QString::number(Folio));
    QVariantList v;
    for (const QString &campo : c)
        v << (campo == u"NULL" ? QVariant() : QVariant(campo));
    return Ejecutar(
        u"INSERT INTO IMPUESTOS_PAGOS_DR (PARTIDA_DR, TIPO_IMPUESTO, IMPUESTO, TIPO_FACTOR, TASA_OCUOTA, "
        u"BASE, IMPORTE, CONTROL_RP, FOLIO, SERIE, PARTIDA_IMPUESTO) "
        u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"_s,
        v + QVariantList{Serie});
}

} // namespace

// The payment's own taxes, grouped from its related documents' taxes.
class tst_GuardaImpuestosPago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // No capture and no session are set up: these tests write PAGOS_DETDR and IMPUESTOS_PAGOS_DR
    // directly.
    void init();
    void cleanup();

    void agrupa_data();
    void agrupa();
    void rechazaEquivalencia_data();
    void rechazaEquivalencia();

private:
    BaseDePrueba m_base;
};

void tst_GuardaImpuestosPago::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"renglones_pago"_s, Esquema));
}

void tst_GuardaImpuestosPago::cleanup()
{
    m_base.Limpiar();
}

void tst_GuardaImpuestosPago::agrupa_data()
{
    // The third column lists the document taxes as ImpuestoGuardado reads them; the fourth lists
    // the expected ImpuestosDelPago rows.
    QTest::addColumn<QString>("motor");
    // Of documents 1, 2, ...: "EQUIVALENCIA[|OBJETO_IMP_DR]", "02" unless
    // given, "NULL" for none.
    QTest::addColumn<QStringList>("equivalencias");
    QTest::addColumn<QStringList>("impuestos");
    QTest::addColumn<QStringList>("esperados");
    const QString iva100 = u"1|Traslado|002|Tasa|0.16|100|16"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "bases sumadas"))
            << motor << QStringList{u"1"_s, u"1"_s} << QStringList{iva100, u"2|Traslado|002|Tasa|0.16|50|8"_s}
            << QStringList{u"1|1|002|Tasa|0.16|150|24"_s};
        // Document 2's base 10 converts to 10 / 0.05 = 200, giving 100 + 200 = 300; its tax 1.6 /
        // 0.05 = 32 gives 16 + 32 = 48.
        QTest::newRow(NombreFila(motor, "cada documento en la moneda del pago"))
            << motor << QStringList{u"1"_s, u"0.05"_s}
            << QStringList{iva100, u"2|Traslado|002|Tasa|0.16|10|1.6"_s}
            << QStringList{u"1|1|002|Tasa|0.16|300|48"_s};
        // Each document's share is rounded before the sum: 0.0078125 twice
        // gives 0.015624, not 0.015625.
        QTest::newRow(NombreFila(motor, "seis decimales por documento"))
            << motor << QStringList{u"0.016"_s, u"0.016"_s}
            << QStringList{u"1|Traslado|002|Tasa|0.16|0.000125|0.00002"_s,
                           u"2|Traslado|002|Tasa|0.16|0.000125|0.00002"_s}
            << QStringList{u"1|1|002|Tasa|0.16|0.015624|0.0025"_s};
        // By tax, factor and rate, letter case and trailing blanks aside;
        // another payment's and another receipt's rows stay out.
        QTest::newRow(NombreFila(motor, "grupos en orden"))
            << motor << QStringList{u"1"_s, u"2"_s}
            << QStringList{u"1|Traslado|003|Tasa|0.08|10|0.8"_s,
                           iva100,
                           u"2|traslado|002 |TASA|0.160000|100|16"_s,
                           u"1|Traslado|002|Exento|NULL|40|NULL"_s,
                           u"2|Traslado|002|Tasa|0|60|0"_s,
                           u"1|Retencion|002|Tasa|0.106667|100|10.6667"_s,
                           u"2|Retencion|001|Tasa|0.10|200|20"_s,
                           u"1|Traslado|002|Tasa|0.16|1000|160|2"_s,
                           u"1|Retencion|001|Tasa|0.10|1000|100|1|16"_s}
            << QStringList{u"1|1|002|Exento|NULL|40|0"_s,       u"1|2|002|Tasa|0|30|0"_s,
                           u"1|3|002|Tasa|0.16|150|24"_s,       u"1|4|003|Tasa|0.08|10|0.8"_s,
                           u"1|1|001|retención|NULL|NULL|10"_s, u"1|2|002|retención|NULL|NULL|10.6667"_s};
        // One withholding per tax, whatever its rates, each document's
        // share converted first; the transfers stay apart by rate.
        QTest::newRow(NombreFila(motor, "retenciones de un impuesto a dos tasas"))
            << motor << QStringList{u"1"_s, u"2"_s}
            << QStringList{u"1|Retencion|002|Tasa|0.04|1000|40"_s,
                           u"1|Retencion|001|Tasa|0.10|1000|100"_s,
                           u"2|Retencion|002|Tasa|0.106667|1000|106.667"_s,
                           u"2|Retencion|001|Tasa|0.0125|1000|12.5"_s,
                           u"1|Traslado|002|Tasa|0.16|1000|160"_s,
                           u"2|Traslado|002|Tasa|0.08|1000|80"_s}
            << QStringList{u"1|1|002|Tasa|0.08|500|40"_s, u"1|2|002|Tasa|0.16|1000|160"_s,
                           u"1|1|001|retención|NULL|NULL|106.25"_s, u"1|2|002|retención|NULL|NULL|93.3335"_s};
        // Only a document whose CFDI carries its taxes lends them.
        QTest::newRow(NombreFila(motor, "documentos no objeto de impuesto"))
            << motor << QStringList{u"1|01"_s, u"1"_s, u"1|NULL"_s, u"1|03"_s}
            << QStringList{iva100, u"1|Retencion|002|Tasa|0.04|100|4"_s, u"2|Traslado|002|Tasa|0.16|50|8"_s,
                           u"3|Traslado|002|Tasa|0.16|7|1.12"_s, u"4|Retencion|001|Tasa|0.10|9|0.9"_s}
            << QStringList{u"1|1|002|Tasa|0.16|50|8"_s};
        QTest::newRow(NombreFila(motor, "sin impuestos"))
            << motor << QStringList{u"1"_s} << QStringList() << QStringList();
    }
}

// Transfers, then withholdings, as the save calls it; each numbered from 1.
void tst_GuardaImpuestosPago::agrupa()
{
    QFETCH(QStringList, equivalencias);
    QFETCH(QStringList, impuestos);
    QFETCH(QStringList, esperados);
    // Documents are numbered from 1 as PARTIDA under CONTROL_RP 1. A second field overrides
    // OBJETO_IMP_DR, which defaults to "02".
    for (int r = 1; r <= equivalencias.size(); ++r) {
        const QStringList documento = equivalencias.at(r - 1).split(u'|');
        const QString objeto = documento.value(1, u"02"_s);
        QVERIFY(
            Ejecutar(u"INSERT INTO PAGOS_DETDR (SERIE, FOLIO, PARTIDA, CONTROL_RP, EQUIVALENCIA_DR, "
                     u"OBJETO_IMP_DR) VALUES (?, ?, ?, 1, ?, ?)"_s,
                     {Serie, Folio, r, documento.at(0), objeto == u"NULL" ? QVariant() : QVariant(objeto)}));
    }
    for (const QString &i : impuestos)
        QVERIFY(ImpuestoGuardado(i));
    ErrorBD error;
    // Both calls use payment 1 and the same receipt; false groups transfers and true groups
    // withholdings. The rows come out under PARTIDA_RP 1.
    QVERIFY2(GuardaImpuestosPago(Serie, Folio, 1, false, &error), qPrintable(error.descripcion()));
    QVERIFY2(GuardaImpuestosPago(Serie, Folio, 1, true, &error), qPrintable(error.descripcion()));
    QCOMPARE(ImpuestosDelPago(), esperados);
}

void tst_GuardaImpuestosPago::rechazaEquivalencia_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("equivalencia"); // of document 2; empty: no row
    QTest::addColumn<bool>("retenciones");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "cero")) << motor << u"0"_s << false;
        QTest::newRow(NombreFila(motor, "negativa")) << motor << u"-0.05"_s << false;
        QTest::newRow(NombreFila(motor, "nula")) << motor << u"NULL"_s << false;
        QTest::newRow(NombreFila(motor, "sin documento")) << motor << QString() << false;
        QTest::newRow(NombreFila(motor, "en una retención")) << motor << u"0"_s << true;
    }
}

// A tax whose document has no equivalence above 0 cannot be converted:
// the payment's taxes are refused, none written.
void tst_GuardaImpuestosPago::rechazaEquivalencia()
{
    QFETCH(QString, equivalencia);
    QFETCH(bool, retenciones);
    // Document 1 always has a valid equivalence of 1, so the refusal can only come from document
    // 2.
    QVERIFY(Ejecutar(u"INSERT INTO PAGOS_DETDR (SERIE, FOLIO, PARTIDA, CONTROL_RP, EQUIVALENCIA_DR) "
                     u"VALUES (?, ?, 1, 1, 1)"_s,
                     {Serie, Folio}));
    // An empty value leaves document 2 without a row, while its tax still exists.
    if (!equivalencia.isEmpty())
        QVERIFY(Ejecutar(u"INSERT INTO PAGOS_DETDR (SERIE, FOLIO, PARTIDA, CONTROL_RP, EQUIVALENCIA_DR) "
                         u"VALUES (?, ?, 2, 1, ?)"_s,
                         {Serie, Folio, equivalencia == u"NULL" ? QVariant() : QVariant(equivalencia)}));
    const QString tipo = retenciones ? u"Retencion"_s : u"Traslado"_s;
    QVERIFY(ImpuestoGuardado(u"1|"_s + tipo + u"|002|Tasa|0.16|100|16"_s));
    QVERIFY(ImpuestoGuardado(u"2|"_s + tipo + u"|002|Tasa|0.16|100|16"_s));
    ErrorBD error;
    // Only the side the row picks is grouped: transfers, or withholdings for "en una retención".
    QVERIFY(!GuardaImpuestosPago(Serie, Folio, 1, retenciones, &error));
    QCOMPARE(error.descripcion(), u"La EquivalenciaDR del documento relacionado 2 no es válida"_s);
    // Document 1's valid tax is not written either.
    QCOMPARE(ImpuestosDelPago(), QStringList());
}

namespace {

// A table the payment's save writes, as the test reads it back: its
// columns as the save names them, each column's kind (t text, n number, d
// date, - left out: the server's time), and the order of its rows.
struct TablaDelPago {
    // Its first two columns are the serie and folio keys that Guardados filters on.
    QString nombre;
    QStringList columnas;
    // One letter per column; '-' marks Cuando, which is left out of the comparison.
    QString tipos;
    QString orden;
};

// Each table's columns must appear here in the order ComponerRenglonesPago lists them, because the
// test compares the composed column lists to these exactly.
const QList<TablaDelPago> TablasDelPago = {
    {u"RECEPCION_PAGOS"_s,
     {u"SERIE"_s,
      u"FOLIO"_s,
      u"VERSION"_s,
      u"FECHAPAGO"_s,
      u"FORMADEPAGOP"_s,
      u"MONEDAP"_s,
      u"TIPOCAMBIOP"_s,
      u"MONTO"_s,
      u"NUMOPERACION"_s,
      u"RFCEMISORCTAORD"_s,
      u"NOMBANEXTORD"_s,
      u"CTAORDENANTE"_s,
      u"RFCEMISORCTABEN"_s,
      u"CTABENEFICIARIO"_s,
      u"TIPOCADPAGO"_s,
      u"CERTPAGO"_s,
      u"CADPAGO"_s,
      u"SELLOPAGO"_s,
      u"TOTALIMPUESTOSTRASLADADOS"_s,
      u"TOTALIMPUESTOSRETENIDOS"_s,
      u"PARTIDA"_s,
      u"CONTROL_RP"_s},
     u"tntdttnnttttttttttnnnn"_s,
     u"PARTIDA"_s},
    {u"PAGOS_DETDR"_s,
     {u"SERIE"_s, u"FOLIO"_s, u"PARTIDA"_s, u"CONTROL_RP"_s, u"IDDOCUMENTO"_s, u"SERIEF"_s, u"FOLIOF"_s,
      u"MONEDADR"_s, u"TIPOCAMBIODR"_s, u"METODOPAGODR"_s, u"NUMPARCIALIDAD"_s, u"IMPSALDOANT"_s,
      u"IMPPAGADO"_s, u"IMPSALDOINSOLUTO"_s, u"EQUIVALENCIA_DR"_s, u"OBJETO_IMP_DR"_s},
     u"tnnnttntntnnnnnt"_s,
     u"PARTIDA"_s},
    {u"IMPUESTOS_PAGOS_DR"_s,
     {u"SERIE"_s, u"FOLIO"_s, u"TIPO_IMPUESTO"_s, u"BASE"_s, u"IMPUESTO"_s, u"TIPO_FACTOR"_s,
      u"TASA_OCUOTA"_s, u"IMPORTE"_s, u"CONTROL_RP"_s, u"PARTIDA_DR"_s, u"PARTIDA_IMPUESTO"_s},
     u"tntnttnnnnn"_s,
     u"PARTIDA_DR, PARTIDA_IMPUESTO"_s},
    {u"Totales_pagos"_s,
     {u"Serie"_s, u"Folio"_s, u"Total_retenciones_iva"_s, u"Total_retenciones_isr"_s,
      u"Total_retenciones_ieps"_s, u"Total_traslado_base_iva16"_s, u"Total_traslado_iva16"_s,
      u"Total_traslado_base_iva8"_s, u"Total_traslado_iva8"_s, u"Total_traslado_base_iva0"_s,
      u"Total_traslado_iva0"_s, u"Total_traslado_base_iva_exento"_s, u"Monto_total_pagos"_s, u"Que"_s,
      u"Quien"_s, u"Cuando"_s, u"Donde"_s},
     u"tnnnnnnnnnnnntt-t"_s,
     u"Serie"_s},
    {u"IMPUESTOS_TRASLADOSP"_s,
     {u"SERIE"_s, u"FOLIO"_s, u"PARTIDA_RP"_s, u"PARTIDA"_s, u"BASEP"_s, u"TIPOFACTORP"_s, u"IMPUESTOP"_s,
      u"TASAOCUOTAP"_s, u"IMPORTEP"_s},
     u"tnnnnttnn"_s,
     u"PARTIDA_RP, PARTIDA"_s},
    {u"IMPUESTOS_RETENCIONESP"_s,
     {u"SERIE"_s, u"FOLIO"_s, u"PARTIDA_RP"_s, u"PARTIDA"_s, u"IMPUESTOP"_s, u"IMPORTEP"_s},
     u"tnnntn"_s,
     u"PARTIDA_RP, PARTIDA"_s},
};

// A value as the comparison reads it: a number exactly whatever its scale
// or type, a date as the CFDI writer reads it, text as it is.
QString Comparable(const QVariant &v, QChar tipo)
{
    // A number that does not read as one yields a "no es número: ..." text, so the mismatch shows
    // in the compared rows. Stored 1160.00 and composed 1160 both read "1160".
    if (v.isNull())
        return u"NULL"_s;
    if (tipo == u'n') {
        const std::optional<Decimal> numero = NumeroDeValor(v);
        return numero ? numero->Normalizado().Texto() : u"no es número: "_s + v.toString();
    }
    if (tipo == u'd')
        return ComprobanteCfdi40::TextoFecha(v);
    return v.toString();
}

// Each row "COLUMNA=valor|..." of the compared columns.
QStringList Renglones(const TablaDelPago &tabla, const QList<QVariantList> &filas)
{
    QStringList renglones;
    for (const QVariantList &fila : filas) {
        QStringList campos;
        for (int c = 0; c < tabla.columnas.size(); ++c)
            if (tabla.tipos.at(c) != u'-')
                campos << tabla.columnas.at(c) + u'=' + Comparable(fila.value(c), tabla.tipos.at(c));
        renglones << campos.join(u'|');
    }
    return renglones;
}

QStringList Guardados(const TablaDelPago &tabla)
{
    // The SELECT is built from the table's own columns, so the values it reads line up index by
    // index with a composed row.
    Consulta consulta(u"SELECT "_s + tabla.columnas.join(u", "_s) + u" FROM "_s + tabla.nombre +
                      u" WHERE "_s + tabla.columnas.at(0) + u" = ? AND "_s + tabla.columnas.at(1) +
                      u" = ? ORDER BY "_s + tabla.orden);
    consulta.NumerosExactos() << Serie << Folio;
    if (!consulta.Ejecutar())
        return {u"error: "_s + consulta.Error().descripcion()};
    QList<QVariantList> filas;
    while (consulta.Siguiente()) {
        QVariantList fila;
        for (int c = 0; c < tabla.columnas.size(); ++c)
            fila << consulta.Valor(c);
        filas << fila;
    }
    return Renglones(tabla, filas);
}

// The rows of every table the save writes, and the capture's rows whole.
QStringList Conteos()
{
    // Counts every row of each table, not just P-15, and adds the whole capture table, so any
    // write anywhere changes the list.
    QStringList conteos;
    for (const TablaDelPago &tabla : TablasDelPago)
        conteos << tabla.nombre + u": "_s +
                       QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla.nombre));
    return conteos +
           Filas(u"SELECT FOLIO_TEMP, QUIEN, CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO, TIPO_IMPUESTO, "
                 u"IMPUESTO, TIPO_FACTOR, TASA_OCUOTA, BASE, IMPORTE FROM TEMP_IMPUESTOS_PAGOS_DR "
                 u"ORDER BY FOLIO_TEMP, QUIEN, CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO"_s,
                 u"ntnnntttnnn"_s, {});
}

// The receipt's save as the invoice window runs it.
bool Guardar(const ReciboCapturado &recibo, ErrorBD &error)
{
    // The same order as the tests above use: rows, then transfers, then withholdings, then commit.
    // The && chain stops at the first refusal, and Confirmar is then never called.
    Transaccion guardado;
    if (!guardado.Valida()) {
        error = guardado.Error();
        return false;
    }
    return GuardaRenglonesPago(Serie, Folio, recibo, &error) &&
           GuardaImpuestosPago(Serie, Folio, 1, false, &error) &&
           GuardaImpuestosPago(Serie, Folio, 1, true, &error) && guardado.Confirmar();
}

// What a caller composed before the payment's rows: it stays.
const QString TablaAjena = u"ENCABEZADO"_s;

} // namespace

// The payment's rows composed for a preview: the rows the save then
// writes, composed without writing anything.
class tst_ComponerRenglonesPago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void componeLoQueSeGuarda_data();
    void componeLoQueSeGuarda();
    void rechazaComoElGuardado_data();
    void rechazaComoElGuardado();

private:
    BaseDePrueba m_base;
};

void tst_ComponerRenglonesPago::init()
{
    PrepararRecibo(m_base);
}

void tst_ComponerRenglonesPago::cleanup()
{
    // Reset here as well as in the test, in case a failing check returned before the test reset
    // it.
    ObservadorSentencias::Observador = nullptr;
    ModEstandar::UsuarioSesion.clear();
    ModEstandar::NombreEquipo.clear();
    m_base.Limpiar();
}

void tst_ComponerRenglonesPago::componeLoQueSeGuarda_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<CambioRecibo>("cambio");
    // The tax tables whose composed rows must be empty in that row.
    QTest::addColumn<QStringList>("vacias"); // of the tables of taxes
    const QStringList impuestos = {u"IMPUESTOS_PAGOS_DR"_s, u"IMPUESTOS_TRASLADOSP"_s,
                                   u"IMPUESTOS_RETENCIONESP"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Document 1 at equivalence 1, document 2 at 0.05: the payment's
        // taxes add 1000 and 1000 / 0.05.
        QTest::newRow(NombreFila(motor, "dos documentos"))
            << motor << CambioRecibo([](ReciboCapturado &) {}) << QStringList();
        QTest::newRow(NombreFila(motor, "captura sin impuestos"))
            << motor << CambioRecibo([](ReciboCapturado &r) { r.folioTemp = FolioTemp + 7; }) << impuestos;
        // Document 2, the only one that withholds, keeps its taxes to
        // itself: the payment withholds nothing.
        QTest::newRow(NombreFila(motor, "documento no objeto de impuesto"))
            << motor << CambioRecibo([](ReciboCapturado &r) {
                   // With document 2 no longer an object of tax, the ISR withholding it alone
                   // carries is gone and RETENCIONESP is empty. Document 1's transfer still fills
                   // the other two tables.
                   r.documentos[1][11] = u"01 - No objeto de impuesto."_s;
               })
            << QStringList{u"IMPUESTOS_RETENCIONESP"_s};
    }
}

// Composed with only reads outside any transaction, nothing written or
// touched; then saved, the six tables hold exactly the composed rows.
void tst_ComponerRenglonesPago::componeLoQueSeGuarda()
{
    QFETCH(CambioRecibo, cambio);
    QFETCH(QStringList, vacias);
    ReciboCapturado recibo = Recibo();
    cambio(recibo);
    const QStringList antes = Conteos();
    QStringList ajenas; // each statement that writes or runs inside a transaction
    int sentencias = 0;
    // Counts every statement and collects each one that is not a SELECT, or that runs while the
    // main connection has an open transaction.
    ObservadorSentencias::Observador = [&](const QString &sql) {
        ++sentencias;
        if (!sql.trimmed().startsWith(u"SELECT"_s, Qt::CaseInsensitive) ||
            Transaccion::Profundidad(ModEstandar::ConexionPrincipal()) != 0)
            ajenas << sql;
    };
    FilasDocumento filas;
    filas.Tabla(TablaAjena).columnas = QStringList{u"SERIE"_s};
    ErrorBD error;
    const bool compuesto = ComponerRenglonesPago(Serie, Folio, recibo, filas, &error);
    // Detached before any check, so a failing check cannot leave the capture running in later
    // statements.
    ObservadorSentencias::Observador = nullptr;
    QVERIFY2(compuesto, qPrintable(error.descripcion()));
    QVERIFY(sentencias > 0); // the capture is read
    QCOMPARE(ajenas, QStringList());
    QCOMPARE(Conteos(), antes);
    QVERIFY(filas.Buscar(TablaAjena));
    // One composed table per entry of TablasDelPago, plus TablaAjena.
    QCOMPARE(filas.tablas.size(), TablasDelPago.size() + 1);

    // The same receipt is then saved; each composed table must match the saved one in column names
    // and rows, both read through Renglones by the same rules.
    QVERIFY2(Guardar(recibo, error), qPrintable(error.descripcion()));
    for (const TablaDelPago &tabla : TablasDelPago) {
        const FilasInforme *compuestas = filas.Buscar(tabla.nombre);
        QVERIFY2(compuestas, qPrintable(tabla.nombre));
        QCOMPARE(compuestas->columnas, tabla.columnas);
        const QStringList guardados = Guardados(tabla);
        QCOMPARE(Renglones(tabla, compuestas->filas), guardados);
    }
    for (const QString &tabla :
         {u"IMPUESTOS_PAGOS_DR"_s, u"IMPUESTOS_TRASLADOSP"_s, u"IMPUESTOS_RETENCIONESP"_s})
        QVERIFY2(filas.Buscar(tabla)->filas.isEmpty() == vacias.contains(tabla), qPrintable(tabla));
    // The grid's two documents are composed whichever change the row made.
    QCOMPARE(filas.Buscar(u"PAGOS_DETDR"_s)->filas.size(), 2);
}

void tst_ComponerRenglonesPago::rechazaComoElGuardado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<CambioRecibo>("cambio");
    QTest::addColumn<QString>("mensaje");
    const auto equivalencia = [](int r, const QString &texto) {
        // Changes cell 10, the equivalence, of document r, counted from 1.
        return CambioRecibo([=](ReciboCapturado &recibo) { recibo.documentos[r - 1][10] = texto; });
    };
    const auto captura = [](const QString &renglon) {
        // Adds one capture row for this receipt; a failed insert returns only from the lambda.
        return CambioRecibo([=](ReciboCapturado &) { QVERIFY(Capturar(renglon)); });
    };
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "equivalencia cero"))
            << motor << equivalencia(2, u"0"_s)
            << u"La EquivalenciaDR del documento relacionado 2 no es válida"_s;
        QTest::newRow(NombreFila(motor, "equivalencia sin número"))
            << motor << equivalencia(1, u"uno"_s)
            << u"La EquivalenciaDR del documento relacionado 1 no es válida"_s;
        QTest::newRow(NombreFila(motor, "folio con letras"))
            << motor << CambioRecibo([](ReciboCapturado &r) { r.documentos[0][2] = u"15a"_s; })
            << u"El documento relacionado 1: Folio no es un número"_s;
        QTest::newRow(NombreFila(motor, "impuesto fuera del catálogo"))
            << motor << captura(u"1|2|Traslado|IVAX|Tasa|0.16|1|0.16"_s)
            << u"El impuesto \"IVAX\" del documento relacionado 1 no está en el catálogo de impuestos"_s;
        // The grid has two documents: a tax of a third has no equivalence.
        QTest::newRow(NombreFila(motor, "traslado de un documento ausente"))
            << motor << captura(u"3|1|Traslado|002|Tasa|0.16|10|1.6"_s)
            << u"La EquivalenciaDR del documento relacionado 3 no es válida"_s;
        QTest::newRow(NombreFila(motor, "retención de un documento ausente"))
            << motor << captura(u"3|1|Retencion|001|Tasa|0.10|10|1"_s)
            << u"La EquivalenciaDR del documento relacionado 3 no es válida"_s;
    }
}

// Refused with the save's own message, writing nothing and leaving the
// caller's rows as they were; the save refuses it the same way.
void tst_ComponerRenglonesPago::rechazaComoElGuardado()
{
    QFETCH(CambioRecibo, cambio);
    QFETCH(QString, mensaje);
    ReciboCapturado recibo = Recibo();
    cambio(recibo);
    const QStringList antes = Conteos();
    FilasDocumento filas;
    filas.Tabla(TablaAjena).columnas = QStringList{u"SERIE"_s};
    ErrorBD error;
    QVERIFY(!ComponerRenglonesPago(Serie, Folio, recibo, filas, &error));
    QCOMPARE(error.descripcion(), mensaje);
    // The refused composition leaves no partial tables behind, only the caller's own one.
    QCOMPARE(filas.tablas.keys(), QStringList{TablaAjena});
    QCOMPARE(Conteos(), antes);

    ErrorBD errorGuardado;
    // The full save refuses with the same text, and Conteos shows that its transaction left
    // nothing.
    QVERIFY(!Guardar(recibo, errorGuardado));
    QCOMPARE(errorGuardado.descripcion(), mensaje);
    QCOMPARE(Conteos(), antes);
}

// A receipt captured with a grid and a capture, its totals computed and its
// complement rows saved by these routines, written as CFDI 4.0 with Pagos
// 2.0 and held against the authority's XSLT, seal check and schema.
class tst_ReciboPagos40 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void xmlValido_data() { AgregarMotores(); }
    void xmlValido();

private:
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_ReciboPagos40::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    // The data folder must be available and hold the SAT seal files that Comprobar is given later.
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_ReciboPagos40::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // PrepararCaso fills m_salida with the output directory that Entorno and the XML generation
    // use.
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(FabricaPagos::Entorno(m_salida->path() + u"/"_s));
    // The capture below names a tax "IVA", which must map through this catalog.
    QVERIFY(CatalogoImpuestos());
}

void tst_ReciboPagos40::cleanup()
{
    m_base.Limpiar();
    // Released after the database and before TerminarCaso, in the reverse order of init.
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

void tst_ReciboPagos40::xmlValido()
{
    // The receipt's header as the save writes it before the complement.
    FabricaPagos::Recibo cabecera;
    // Payments and totals are emptied so that only the header is inserted, and the complement rows
    // come from the save below.
    cabecera.pagos.clear();
    cabecera.totales.clear();
    QVERIFY(FabricaPagos::Insertar(cabecera));

    ReciboCapturado recibo = Recibo();
    QVERIFY(Capturar(u"1|1|Traslado|IVA|Tasa|0.16|1000|160"_s));
    QVERIFY(Capturar(u"2|1|Traslado|002|Tasa|0.16|50|8"_s));
    // Each document's 13 cells go into a 2-by-13 grid at rows 1 and 2 as PonerCelda numbers them;
    // DocumentosRecepcion reads them back from the same grid.
    QTableWidget grid(2, 13);
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < 13; ++c)
            ModMSFlexGrid::PonerCelda(&grid, r, c, recibo.documentos.at(r - 1).at(c));
    ErrorBD error;
    // Replaces Recibo()'s totals with ones computed from the capture and the grid. For example,
    // the base is 1000 + 50 / 0.05 = 2000 and the tax 160 + 8 / 0.05 = 320, as the XML check below
    // expects.
    recibo.totales = CalcularTotalesPagos(FolioTemp, &grid, recibo.tipoCambioP, recibo.montoP, &error);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    recibo.documentos = DocumentosRecepcion(&grid, 2);
    recibo.certPago.clear();
    // An empty text means every document's equivalence was accepted.
    QCOMPARE(ValidarEquivalenciasDR(recibo.documentos), QString());
    {
        // The save's three steps run in one transaction, committed together.
        Transaccion guardado;
        QVERIFY(GuardaRenglonesPago(Serie, Folio, recibo, &error));
        QVERIFY(GuardaImpuestosPago(Serie, Folio, 1, false, &error));
        QVERIFY(GuardaImpuestosPago(Serie, Folio, 1, true, &error));
        QVERIFY2(guardado.Confirmar(), qPrintable(error.descripcion()));
    }

    ComprobanteCfdi40::Lectura arbol;
    // Sealing fills arbol, which GenerarXMLPagoCFDI40 then uses to write the XML to ruta.
    QVERIFY2(FabricaCfdi::SellarDocumento(Serie, Folio, true, &error, &arbol),
             qPrintable(error.descripcion()));
    QString ruta;
    QVERIFY2(Mod_ArchivoXML_40::GenerarXMLPagoCFDI40(Serie, Folio, QString(), &ruta, &error, &arbol),
             qPrintable(error.descripcion()));
    const QString cadena =
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {Serie, Folio})
            .toString();
    const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA"_s).toString();
    // Comprobar receives the file, the chain and seal read from DATOSELECTRONICA, and the data
    // folder, and returns an empty text when the file passes.
    const QString fallo = FabricaPagos::Comprobar(ruta, cadena, sello, m_datos.path(), true);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(archivo.readAll());
    // Checks the written formats: totals and amounts with two decimals, EquivalenciaDR and the
    // payment's BaseP, TasaOCuotaP and ImporteP with six, and the payment dated at noon.
    for (const QString &pieza :
         {u"<pago20:Totales TotalTrasladosBaseIVA16=\"2000.00\" "
          "TotalTrasladosImpuestoIVA16=\"320.00\" MontoTotalPagos=\"2320.00\"/>"_s,
          u"FechaPago=\"2023-01-05T12:00:00\" FormaDePagoP=\"03\" MonedaP=\"MXN\" TipoCambioP=\"1\" "
          "Monto=\"2320.00\" NumOperacion=\"123\""_s,
          u"MonedaDR=\"USD\" EquivalenciaDR=\"0.050000\" NumParcialidad=\"2\" ImpSaldoAnt=\"100.00\" "
          "ImpPagado=\"58.00\" ImpSaldoInsoluto=\"42.00\" ObjetoImpDR=\"02\""_s,
          u"BaseP=\"2000.000000\" ImpuestoP=\"002\" TipoFactorP=\"Tasa\" TasaOCuotaP=\"0.160000\" "
          "ImporteP=\"320.000000\""_s})
        QVERIFY2(xml.contains(pieza), qPrintable(xml));
}

KANTELO_PRUEBA(tst_RenglonesPago)
KANTELO_PRUEBA(tst_GuardaImpuestosPago)
KANTELO_PRUEBA(tst_ComponerRenglonesPago)
KANTELO_PRUEBA(tst_ReciboPagos40)
#include "tst_RenglonesPago.moc"
