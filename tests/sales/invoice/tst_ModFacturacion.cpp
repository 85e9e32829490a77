/*
 * Tests the invoice module's database rules against each engine that BaseDePrueba::Motores()
 * yields: postal code addresses, currency patterns, fixed exchange rates, related UUIDs, the
 * search for a payment's related document, the payment amount, and removing a related document's
 * taxes. Before each data row, init builds a fresh database through Esquema, which creates the
 * CFDI schema and fills the catalogs, branches, invoices and payment receipts that the rows rely
 * on. tipoCambio and montoPago need no database and have no motor column. Expected values are
 * plain strings, and an absent optional is written as Ninguno through O.
 */
#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

#include "sales/invoice/ModFacturacion.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;

namespace {

// Text that stands for an absent optional in the expected columns. No fixture value equals it, so
// it can't be confused with a real result.
const QString Ninguno = u"<ninguno>"_s;

// Turns an optional into comparable text. A present but empty or blank value stays as it is, so it
// differs from an absent one; the row for A-128 expects " ", not Ninguno.
QString O(const std::optional<QString> &valor)
{
    return valor.value_or(Ninguno);
}

// Two states; Nuevo León with several localities (one with blanks, which
// PostgreSQL's locale collation passes over, and one with an accented
// capital, which sorts after "Z" as its code does) and 64000 with two
// neighbourhoods; 99999 names a state the catalog lacks.
bool CodigosPostales()
{
    // Municipalities and localities are keyed together with their state, so '039' names Monterrey
    // under NLE and Guadalajara under JAL. The row for 44100 passes only if the lookup uses the
    // postal code's state as well as its municipality code.
    return Ejecutar(
               u"INSERT INTO CAT_CODIGOPOSTAL (C_CODIGOPOSTAL, C_ESTADO, C_MUNICIPIO, C_LOCALIDAD) VALUES "
               u"('64000', 'NLE', '039', '07'), ('44100', 'JAL', '039', '02'), "
               u"('99999', 'ZZZ', '001', '01')"_s) &&
           Ejecutar(u"INSERT INTO CAT_ESTADOS (C_ESTADO, C_PAIS, C_DESCRIPCION) VALUES "
                    u"('NLE', 'MEX', 'Nuevo León'), ('JAL', 'MEX', 'Jalisco')"_s) &&
           Ejecutar(
               u"INSERT INTO CAT_MUNICIPIO (C_MUNICIPIO, C_ESTADO, C_DESCRIPCION) VALUES "
               u"('039', 'NLE', 'Monterrey'), ('039', 'JAL', 'Guadalajara'), ('001', 'ZZZ', 'Nadie')"_s) &&
           Ejecutar(u"INSERT INTO CAT_LOCALIDAD (C_LOCALIDAD, C_ESTADO, C_DESCRIPCION) VALUES "
                    u"('07', 'NLE', 'Monterrey'), ('03', 'NLE', 'Lagos'), ('05', 'NLE', 'La Paz'), "
                    u"('01', 'NLE', 'apodaca'), ('04', 'NLE', 'Ábrego'), ('02', 'JAL', 'Guadalajara')"_s) &&
           Ejecutar(
               u"INSERT INTO CAT_COLONIA (CLAVECOLONIA, CLAVECP, DESCOLONIA) VALUES "
               u"('0001', '64000', 'Obispado'), ('0002', '64000', 'Centro'), ('0003', '44100', 'Centro')"_s);
}

// Empties both catalogs before inserting, so these are the only rows. ZZZ's NULL DECIMALES
// exercises the two-decimal fallback. Factura saves the descriptions 'Peso Mexicano' and 'Pago en
// parcialidades o diferido'; the folio search expects MXN and PPD for those invoices, while the
// UUID search expects the descriptions.
bool Monedas()
{
    return Ejecutar(u"DELETE FROM CAT_MONEDA"_s) &&
           Ejecutar(u"INSERT INTO CAT_MONEDA (C_MONEDA, DESCRIPCION, DECIMALES) VALUES "
                    u"('MXN', 'Peso Mexicano', 2), ('JPY', 'Yen', 0), ('BHD', 'Dinar de Bahrein', 3), "
                    u"('ZZZ', 'Sin decimales en el catalogo', NULL), ('USD', 'Dolar americano', 2)"_s) &&
           Ejecutar(u"DELETE FROM CAT_METODOPAGO"_s) &&
           Ejecutar(u"INSERT INTO CAT_METODOPAGO (C_METODOPAGO, DESCRIPCION) VALUES "
                    u"('PUE', 'Pago en una sola exhibicion'), ('PPD', 'Pago en parcialidades o diferido')"_s);
}

// The UUID is a QVariant, so a blank string such as A-128's " " is stored as a value. A null UUID
// is never passed here, because Recibo skips the call for it.
bool Timbre(const QString &serie, int folio, const QVariant &uuid)
{
    return Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES (?, ?, ?)"_s,
                    {serie, folio, uuid});
}

// A payment receipt of branch S1 paying one related document.
bool Recibo(int folio, const QVariant &uuid, bool cancelado, const QVariant &serieF, const QVariant &folioF,
            const QString &idDocumento, int parcialidad, const QString &saldoInsoluto)
{
    // Every receipt is series P of branch S1, in USD at rate 20.5 with method PPD; only the folio,
    // stamp, cancellation, related document, partiality and balance vary. A null uuid (receipt 6)
    // leaves the receipt with no DATOSELECTRONICA row at all. A null serieF with folio 0 marks a
    // document from outside the system.
    return Ejecutar(u"INSERT INTO PAGOS_FAC (SUCURSAL, SERIE, FOLIO, CANCELADA) VALUES ('S1', 'P', ?, ?)"_s,
                    {folio, cancelado ? 1 : 0}) &&
           (uuid.isNull() || Timbre(u"P"_s, folio, uuid)) &&
           Ejecutar(u"INSERT INTO PAGOS_DETDR (SERIE, FOLIO, PARTIDA, IDDOCUMENTO, SERIEF, FOLIOF, MONEDADR, "
                    u"TIPOCAMBIODR, METODOPAGODR, NUMPARCIALIDAD, IMPSALDOINSOLUTO) "
                    u"VALUES ('P', ?, 1, ?, ?, ?, 'USD', 20.5, 'PPD', ?, ?)"_s,
                    {folio, idDocumento, serieF, folioF, parcialidad, saldoInsoluto});
}

// Builds the invoice through FabricaCfdi with a rate of "1", which the grid shows as $1.00.
// Clearing the lines gives an invoice with no line, as A-127 needs.
bool Factura(int folio, const QString &total, bool conLineas)
{
    FabricaCfdi::Documento d;
    d.folio = folio;
    d.total = total;
    d.moneda = u"Peso Mexicano"_s;
    d.metodoPago = u"Pago en parcialidades o diferido"_s;
    d.tipoCambio = u"1"_s;
    if (!conLineas)
        d.lineas.clear();
    return FabricaCfdi::Insertar(d);
}

// Branch S1 invoices in "A" (S2 in "B"). A-125 was paid by stamped receipts
// up to partiality 3 (balance 400), then by an unstamped one (its UUID
// blank) and a stamped
// but cancelled one, both numbered 4; A-126 was never paid; A-127 has no
// line; A-128 is not stamped and A-129 has no electronic data. NC-5 is a
// credit note. EXT-1, a CFDI of elsewhere, was paid by an unstamped receipt
// (partiality 1) and a cancelled one (partiality 2).
bool Documentos()
{
    // Each step runs only if the previous one succeeded, so the first failed insert stops the
    // chain and makes the preparation fail. SUCURSALES is emptied first, so S1 and S2 are the only
    // branches until a row's 'antes' statement adds S3.
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, SERIENOTACREDITO) VALUES "
                    u"('S1', 'A', 'NC'), ('S2', 'B', 'NCB')"_s) &&
           Factura(125, u"1000"_s, true) && Timbre(u"A"_s, 125, u"U-125"_s) &&
           Factura(126, u"116.5"_s, true) && Timbre(u"A"_s, 126, u"U-126"_s) &&
           Factura(127, u"50"_s, false) && Timbre(u"A"_s, 127, u"U-127"_s) && Factura(128, u"20"_s, true) &&
           Timbre(u"A"_s, 128, u" "_s) && Factura(129, u"30"_s, true) && Timbre(u"NC"_s, 5, u"U-NC5"_s) &&
           Recibo(1, u"U-P1"_s, false, u"A"_s, 125, u"U-125"_s, 1, u"800"_s) &&
           Recibo(2, u"U-P2"_s, false, u"A"_s, 125, u"U-125"_s, 2, u"600"_s) &&
           Recibo(3, u"U-P3"_s, false, u"A"_s, 125, u"U-125"_s, 3, u"400"_s) &&
           Recibo(4, u"  "_s, false, u"A"_s, 125, u"U-125"_s, 4, u"200"_s) &&
           Recibo(5, u"U-P5"_s, true, u"A"_s, 125, u"U-125"_s, 4, u"100"_s) &&
           Recibo(6, QVariant(), false, QVariant(), 0, u"EXT-1"_s, 1, u"300"_s) &&
           Recibo(7, u"U-P7"_s, true, QVariant(), 0, u"EXT-1"_s, 2, u"100"_s);
}

// Creates the tables before the inserts that fill them. PrepararConPasos runs this as the step
// that fills each fresh database.
bool Esquema()
{
    FabricaCfdi::EsquemaCfdi();
    return CodigosPostales() && Monedas() && Documentos();
}

// The session login for quitarDocumentoPago; capture rows stored under any other login must
// survive the removal.
const QString Login = u"CAJERO"_s;

// One tax row of related document 'partidaDR' of payment 'controlRP'.
bool ImpuestoCaptura(qint32 folioTemp, const QString &quien, qint32 controlRP, qint32 partidaDR, int partida)
{
    // The tax values are fixed (a 'Traslado' of 16 on a base of 100 at 0.16); only the keys that
    // the removal filters and renumbers vary.
    return Ejecutar(
        u"INSERT INTO TEMP_IMPUESTOS_PAGOS_DR (TIPO_IMPUESTO, BASE, IMPUESTO, TIPO_FACTOR, TASA_OCUOTA, "
        u"IMPORTE, CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO, FOLIO_TEMP, QUIEN) "
        u"VALUES ('Traslado', 100, '002', 'Tasa', 0.16, 16, ?, ?, ?, ?, ?)"_s,
        {controlRP, partidaDR, partida, folioTemp, quien});
}

// Every capture row as "folio login payment document:tax".
QStringList RenglonesCaptura()
{
    // CAST and || concatenation give the same text on SQLite and PostgreSQL, and the full ORDER BY
    // makes the list comparable as a whole. For example, capture 7, login CAJERO, payment 1,
    // document 2 and tax 31 read "7 CAJERO 1 2:31".
    return Textos(u"SELECT CAST(FOLIO_TEMP AS VARCHAR(10)) || ' ' || QUIEN || ' ' || "
                  u"CAST(CONTROL_RP AS VARCHAR(10)) || ' ' || CAST(PARTIDA_DR AS VARCHAR(10)) || ':' || "
                  u"CAST(PARTIDA_IMPUESTO AS VARCHAR(10)) FROM TEMP_IMPUESTOS_PAGOS_DR "
                  u"ORDER BY FOLIO_TEMP, QUIEN, CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO"_s);
}

// Every renumbering of the capture rows fails.
bool FallarAlRenumerar()
{
    // SQLite aborts from the trigger's own body, while PostgreSQL needs a plpgsql function that
    // the trigger then executes. Both fire before any UPDATE, so the renumbering step fails after
    // any delete has run, which lets the test check that the delete is undone too.
    if (ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE")
        return Ejecutar(u"CREATE TRIGGER FALLA BEFORE UPDATE ON TEMP_IMPUESTOS_PAGOS_DR "
                        u"BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"_s);
    return Ejecutar(u"CREATE FUNCTION FALLA() RETURNS trigger AS $$ BEGIN "
                    u"RAISE EXCEPTION 'falla de prueba'; END $$ LANGUAGE plpgsql"_s) &&
           Ejecutar(u"CREATE TRIGGER FALLA BEFORE UPDATE ON TEMP_IMPUESTOS_PAGOS_DR FOR EACH ROW "
                    u"EXECUTE FUNCTION FALLA()"_s);
}

} // namespace

// The rules of the invoice window that need no window: the address of a
// postal code, the currency's pattern and rate, the related CFDI and the
// related documents of a payment receipt.
class tst_ModFacturacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void codigoPostal_data();
    void codigoPostal();
    void patronMoneda_data();
    void patronMoneda();
    void tipoCambio_data();
    void tipoCambio();
    void uuidRelacionado_data();
    void uuidRelacionado();
    void documentoPago_data();
    void documentoPago();
    void montoPago_data();
    void montoPago();
    void quitarDocumentoPago_data();
    void quitarDocumentoPago();

private:
    // The test database for the current data row: init prepares it and cleanup clears it.
    BaseDePrueba m_base;
};

void tst_ModFacturacion::init()
{
    const QString prueba = QString::fromLatin1(QTest::currentTestFunction());
    // These two tests have no motor column, so the QFETCH below would fail for them; they also
    // need no database.
    if (prueba == u"tipoCambio" || prueba == u"montoPago")
        return;
    QFETCH(QString, motor);
    // A PostgreSQL row is skipped, not failed, on a machine without a server.
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"modfacturacion"_s, Esquema));
}

void tst_ModFacturacion::cleanup()
{
    // quitarDocumentoPago sets the session login. Clearing it here keeps that login from reaching
    // later tests.
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

void tst_ModFacturacion::codigoPostal_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("encontrado");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("municipio");
    QTest::addColumn<QStringList>("localidades");
    QTest::addColumn<QStringList>("colonias");
    // Localities come out upper-cased ('apodaca' becomes APODACA) and in code-point order: 'LA
    // PAZ' precedes 'LAGOS' because a blank sorts before a letter, and 'ÁBREGO' comes last. A
    // collation that skipped blanks or folded accents would fail this row on either engine.
    const QStringList nuevoLeon = {u"APODACA"_s, u"LA PAZ"_s, u"LAGOS"_s, u"MONTERREY"_s, u"ÁBREGO"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "estado, municipio de ese estado, sus localidades, primera colonia"))
            << motor << u"64000"_s << true << u"NUEVO LEÓN"_s << u"MONTERREY"_s << nuevoLeon
            << QStringList{u"CENTRO"_s, u"OBISPADO"_s};
        QTest::newRow(NombreFila(motor, "otro estado, mismo municipio"))
            << motor << u"44100"_s << true << u"JALISCO"_s << u"GUADALAJARA"_s
            << QStringList{u"GUADALAJARA"_s} << QStringList{u"CENTRO"_s};
        // The code is not trimmed, so "64000 " matches no row.
        QTest::newRow(NombreFila(motor, "un blanco al final no encuentra nada"))
            << motor << u"64000 "_s << false << Ninguno << Ninguno << QStringList() << QStringList();
        QTest::newRow(NombreFila(motor, "código desconocido"))
            << motor << u"01000"_s << false << Ninguno << Ninguno << QStringList() << QStringList();
        QTest::newRow(NombreFila(motor, "vacío"))
            << motor << QString() << false << Ninguno << Ninguno << QStringList() << QStringList();
        // The quote must reach the query as part of the value: the row expects no match and no
        // database error.
        QTest::newRow(NombreFila(motor, "apóstrofo")) << motor << u"64000' OR '1'='1"_s << false << Ninguno
                                                      << Ninguno << QStringList() << QStringList();
        // Without the state, the municipality and the localities find
        // nothing either.
        QTest::newRow(NombreFila(motor, "estado fuera del catálogo"))
            << motor << u"99999"_s << true << Ninguno << Ninguno << QStringList() << QStringList();
    }
}

void tst_ModFacturacion::codigoPostal()
{
    // Every row, including the ones that find nothing, must leave the error clear; a missing code
    // shows only in 'encontrado'.
    QFETCH(QString, codigo);
    QFETCH(bool, encontrado);
    QFETCH(QString, estado);
    QFETCH(QString, municipio);
    QFETCH(QStringList, localidades);
    QFETCH(QStringList, colonias);
    ErrorBD error;
    const DireccionCodigoPostal d = LeerCodigoPostal(codigo, &error);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(d.encontrado, encontrado);
    QCOMPARE(O(d.estado), estado);
    QCOMPARE(O(d.municipio), municipio);
    QCOMPARE(d.localidades, localidades);
    QCOMPARE(d.colonias, colonias);
}

void tst_ModFacturacion::patronMoneda_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("patron");
    // The example rounds half up: .8765 becomes .88 with two decimals and .877 with three, and
    // with none the amount becomes 1,234,568.
    QTest::addColumn<QString>("ejemplo"); // 1234567.8765 shown with it
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "dos decimales"))
            << motor << u"MXN"_s << u"$##,###,###,##0.00"_s << u"$1,234,567.88"_s;
        QTest::newRow(NombreFila(motor, "sin decimales"))
            << motor << u"JPY"_s << u"$##,###,###,##0"_s << u"$1,234,568"_s;
        QTest::newRow(NombreFila(motor, "tres decimales"))
            << motor << u"BHD"_s << u"$##,###,###,##0.000"_s << u"$1,234,567.877"_s;
        // A NULL decimal count falls back to the same pattern as MXN.
        QTest::newRow(NombreFila(motor, "DECIMALES nulo"))
            << motor << u"ZZZ"_s << u"$##,###,###,##0.00"_s << u"$1,234,567.88"_s;
        // An unknown key and a key with a quote both give no pattern without an error, and then no
        // example is checked.
        QTest::newRow(NombreFila(motor, "fuera del catálogo")) << motor << u"XYZ"_s << Ninguno << QString();
        QTest::newRow(NombreFila(motor, "apóstrofo")) << motor << u"MXN'"_s << Ninguno << QString();
    }
}

// The pattern follows the catalog's decimals, and Formato shows amounts
// with it.
void tst_ModFacturacion::patronMoneda()
{
    QFETCH(QString, clave);
    QFETCH(QString, patron);
    QFETCH(QString, ejemplo);
    ErrorBD error;
    const std::optional<QString> leido = PatronMonedaDeClave(clave, &error);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(O(leido), patron);
    // Formato is checked only when there is a pattern to format with.
    if (leido)
        QCOMPARE(Formato(Decimal::Leer(u"1234567.8765"_s), *leido), ejemplo);
}

void tst_ModFacturacion::tipoCambio_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<bool>("fijo");
    QTest::newRow("peso") << u"MXN"_s << true;
    // Only MXN and XXX get a fixed rate of 1; USD and an empty key get none, and the test reads no
    // database for any of them.
    QTest::newRow("sin moneda") << u"XXX"_s << true;
    QTest::newRow("dólar") << u"USD"_s << false;
    QTest::newRow("vacía") << QString() << false;
}

void tst_ModFacturacion::tipoCambio()
{
    QFETCH(QString, clave);
    QFETCH(bool, fijo);
    const std::optional<Decimal> tipo = TipoCambioFijo(clave);
    QCOMPARE(tipo.has_value(), fijo);
    if (fijo)
        QCOMPARE(*tipo, Decimal(1));
}

void tst_ModFacturacion::uuidRelacionado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("folio");
    QTest::addColumn<QString>("uuid");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "timbrado")) << motor << u"A"_s << u"125"_s << u"U-125"_s;
        // Blanks around the series and the folio are trimmed before the lookup.
        QTest::newRow(NombreFila(motor, "blancos alrededor"))
            << motor << u" A "_s << u" 125 "_s << u"U-125"_s;
        QTest::newRow(NombreFila(motor, "otro documento")) << motor << u"NC"_s << u"5"_s << u"U-NC5"_s;
        // A blank UUID is returned as it is stored and is not taken as missing, unlike the folio
        // search, which reports A-128 as not stamped.
        QTest::newRow(NombreFila(motor, "UUID en blanco se toma")) << motor << u"A"_s << u"128"_s << u" "_s;
        QTest::newRow(NombreFila(motor, "sin datos electrónicos")) << motor << u"A"_s << u"129"_s << Ninguno;
        QTest::newRow(NombreFila(motor, "folio no numérico")) << motor << u"A"_s << u"12a"_s << Ninguno;
        // 4294967421 is 2^32 + 125, so a folio truncated to 32 bits would wrap to 125 and find
        // A-125; the row expects nothing.
        QTest::newRow(NombreFila(motor, "folio fuera de 32 bits"))
            << motor << u"A"_s << u"4294967421"_s << Ninguno;
        QTest::newRow(NombreFila(motor, "serie vacía")) << motor << u"  "_s << u"125"_s << Ninguno;
        QTest::newRow(NombreFila(motor, "folio vacío")) << motor << u"A"_s << QString() << Ninguno;
        QTest::newRow(NombreFila(motor, "apóstrofo")) << motor << u"A' OR '1'='1"_s << u"125"_s << Ninguno;
    }
}

void tst_ModFacturacion::uuidRelacionado()
{
    QFETCH(QString, serie);
    QFETCH(QString, folio);
    QFETCH(QString, uuid);
    ErrorBD error;
    // Each bad input gives an absent result and leaves the error clear.
    QCOMPARE(O(UUIDRelacionado(serie, folio, &error)), uuid);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
}

void tst_ModFacturacion::documentoPago_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("porUUID");
    QTest::addColumn<QString>("sucursal");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("texto"); // the folio, or the UUID
    QTest::addColumn<QString>("antes"); // a statement run first, or empty
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("celdas");
    // Stamped receipts up to 3 count; the unstamped 4 and the cancelled 4 do not.
    const QString a125 = u"U-125|A|125|MXN|$1.00|PPD|4|$400.00|$0.00|$0.00|1|02|1"_s;
    const QString a125ComoGuardada =
        u"U-125|A|125|Peso Mexicano|$1.00|Pago en parcialidades o diferido|4|$400.00|$0.00|$0.00|1|02|1"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The lambda takes 'antes' last so that it can default to empty, but it streams it before
        // 'mensaje' to match the column order.
        const auto fila = [&](const char *caso, bool porUUID, const QString &sucursal, const QString &serie,
                              const QString &texto, const QString &mensaje, const QString &celdas,
                              const QString &antes = {}) {
            QTest::newRow(NombreFila(motor, caso))
                << motor << porUUID << sucursal << serie << texto << antes << mensaje << celdas;
        };
        fila("folio: parcialidad 4 tras un recibo sin timbre y uno cancelado", false, u"S1"_s, u"A"_s,
             u"125"_s, {}, a125);
        fila("folio: con blancos alrededor", false, u"S1"_s, u" A "_s, u" 125 "_s, {}, a125);
        fila("folio: sin pagos, el total", false, u"S1"_s, u"A"_s, u"126"_s, {},
             u"U-126|A|126|MXN|$1.00|PPD|1|$116.50|$0.00|$0.00|1|02|1"_s);
        // A stamped receipt numbered like the cancelled one counts.
        fila("folio: el cancelado vuelve a contar al reactivarse", false, u"S1"_s, u"A"_s, u"125"_s, {},
             u"U-125|A|125|MXN|$1.00|PPD|5|$100.00|$0.00|$0.00|1|02|1"_s,
             u"UPDATE PAGOS_FAC SET CANCELADA = 0 WHERE SERIE = 'P' AND FOLIO = 5"_s);
        fila("folio: vacío", false, u"S1"_s, u"A"_s, u"  "_s, MensajeSinFolioDR, {});
        // S2's invoice series is B, so series A does not exist for it.
        fila("folio: serie de otra sucursal", false, u"S2"_s, u"A"_s, u"125"_s, MensajeSerieInexistente, {});
        fila("folio: sucursal desconocida", false, u"S9"_s, u"A"_s, u"125"_s, MensajeSerieInexistente, {});
        fila("folio: serie con apóstrofo", false, u"S1"_s, u"A'"_s, u"125"_s, MensajeSerieInexistente, {});
        fila("folio: no numérico", false, u"S1"_s, u"A"_s, u"125 OR 1=1"_s, MensajeFolioInexistente, {});
        // A-127 has no lines and is not found by folio, although the UUID search below finds it.
        fila("folio: sin partidas", false, u"S1"_s, u"A"_s, u"127"_s, MensajeFolioInexistente, {});
        fila("folio: sin datos electrónicos", false, u"S1"_s, u"A"_s, u"129"_s, MensajeFolioInexistente, {});
        fila("folio: sin timbrar", false, u"S1"_s, u"A"_s, u"128"_s, MensajeNoTimbrado, {});
        // The series and folio are the key only together with the branch.
        fila("folio: de otra sucursal con la misma serie", false, u"S3"_s, u"A"_s, u"125"_s,
             MensajeFolioInexistente, {},
             u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA) VALUES ('S3', 'A')"_s);

        // The UUID is trimmed, and this search shows the currency and method as Factura saved
        // them, not as codes.
        fila("UUID: factura del sistema, moneda y método como se guardaron", true, u"S1"_s, {}, u" U-125 "_s,
             {}, a125ComoGuardada);
        fila(
            "UUID: factura sin partidas", true, u"S1"_s, {}, u"U-127"_s, {},
            u"U-127|A|127|Peso Mexicano|$1.00|Pago en parcialidades o diferido|1|$50.00|$0.00|$0.00|1|02|1"_s);
        // A credit note's UUID is refused because its series is not an invoice series.
        fila("UUID: otro tipo de documento", true, u"S1"_s, {}, u"U-NC5"_s, MensajeSerieInexistente, {});
        fila("UUID: vacío", true, u"S1"_s, {}, u"   "_s, MensajeSinUUIDDR, {});
        // Outside the system every saved receipt counts, stamped or not,
        // but not a cancelled one.
        fila("UUID: de fuera, pagado antes", true, u"S1"_s, {}, u"EXT-1"_s, {},
             u"EXT-1||0|USD|20.5|PPD|2|$300.00|$0.00|$0.00|1|02|0"_s);
        fila("UUID: de fuera, nunca pagado", true, u"S1"_s, {}, u"EXT-2"_s, {},
             u"EXT-2||0||||1|$0.00|$0.00|$0.00|1|02|0"_s);
        // A UUID with a quote is taken as an unknown outside document and echoed back unchanged.
        fila("UUID: apóstrofo", true, u"S1"_s, {}, u"U-125' OR '1'='1"_s, {},
             u"U-125' OR '1'='1||0||||1|$0.00|$0.00|$0.00|1|02|0"_s);
    }
}

// The row a related document takes in the payment receipt's grid, or the
// message that refuses it.
void tst_ModFacturacion::documentoPago()
{
    QFETCH(bool, porUUID);
    QFETCH(QString, sucursal);
    QFETCH(QString, serie);
    QFETCH(QString, texto);
    QFETCH(QString, antes);
    QFETCH(QString, mensaje);
    QFETCH(QString, celdas);
    // The statement changes the prepared data just for this row before the search.
    if (!antes.isEmpty())
        QVERIFY(Ejecutar(antes));
    const BusquedaDocumentoPago b =
        porUUID ? BuscarDocumentoPorUUID(sucursal, texto) : BuscarFacturaPorFolio(sucursal, serie, texto);
    // A refusal is reported through 'mensaje'; the error must stay clear in every row.
    QVERIFY2(!b.error.hay(), qPrintable(b.error.descripcion()));
    QCOMPARE(b.mensaje, mensaje);
    QCOMPARE(b.renglon ? b.renglon->Celdas().join(u'|') : QString(), celdas);
    // The cell count guards the joined text: a cell holding '|' could otherwise match the expected
    // string with a different number of cells.
    if (b.renglon)
        QCOMPARE(b.renglon->Celdas().size(), 13);
}

void tst_ModFacturacion::montoPago_data()
{
    using Renglones = QList<std::pair<QString, QString>>;
    QTest::addColumn<Renglones>("renglones");
    QTest::addColumn<QString>("monto");
    // Each row adds amount divided by equivalence: 100/1 + 50/2 = 125.
    QTest::newRow("pagado entre equivalencia")
        << Renglones{{u"$100.00"_s, u"1"_s}, {u"$50.00"_s, u"2"_s}} << u"125"_s;
    QTest::newRow("con miles") << Renglones{{u"$1,000.50"_s, u"1"_s}} << u"1000.5"_s;
    // The quotient is kept unrounded, so 100/3 gives twenty decimals rather than a currency
    // amount.
    QTest::newRow("sin redondear") << Renglones{{u"$100.00"_s, u"3"_s}} << u"33.333333333333333333"_s;
    // A zero, empty or non-numeric equivalence leaves its row out, so only 5/0.5 = 10 is added.
    QTest::newRow("equivalencia cero o vacía no suma") << Renglones{{u"$100.00"_s, u"0"_s},
                                                                    {u"$70.00"_s, QString()},
                                                                    {u"$80.00"_s, u"abc"_s},
                                                                    {u"$5.00"_s, u"0.5"_s}}
                                                       << u"10"_s;
    QTest::newRow("sin renglones") << Renglones{} << u"0"_s;
}

void tst_ModFacturacion::montoPago()
{
    using Renglones = QList<std::pair<QString, QString>>;
    QFETCH(Renglones, renglones);
    QFETCH(QString, monto);
    QCOMPARE(MontoPago(renglones).Texto(), monto);
}

void tst_ModFacturacion::quitarDocumentoPago_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("partida");
    QTest::addColumn<bool>("falla");
    QTest::addColumn<QStringList>("quedan");
    // Documents 1 to 3 of payment 1 with two taxes each, numbered after
    // their document (31 and 32 are document 3's), document 2 of payment
    // 2, and document 3 under another login and in another capture.
    const QStringList otros = {u"7 CAJERO 2 2:21"_s, u"7 OTRO 1 3:31"_s, u"8 CAJERO 1 3:31"_s};
    const auto con = [&](const QStringList &pago1) { return pago1 + otros; };
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Removing document 2 moves document 3 up to 2, but its taxes keep the numbers 31 and 32;
        // only the document number changes.
        QTest::newRow(NombreFila(motor, "el de en medio: el de abajo sube con sus impuestos"))
            << motor << 2 << false
            << con({u"7 CAJERO 1 1:11"_s, u"7 CAJERO 1 1:12"_s, u"7 CAJERO 1 2:31"_s, u"7 CAJERO 1 2:32"_s});
        QTest::newRow(NombreFila(motor, "el primero"))
            << motor << 1 << false
            << con({u"7 CAJERO 1 1:21"_s, u"7 CAJERO 1 1:22"_s, u"7 CAJERO 1 2:31"_s, u"7 CAJERO 1 2:32"_s});
        QTest::newRow(NombreFila(motor, "el último"))
            << motor << 3 << false
            << con({u"7 CAJERO 1 1:11"_s, u"7 CAJERO 1 1:12"_s, u"7 CAJERO 1 2:21"_s, u"7 CAJERO 1 2:22"_s});
        // When the renumbering fails, the delete is rolled back as well, and all six rows of
        // payment 1 remain.
        QTest::newRow(NombreFila(motor, "si falla, nada cambia"))
            << motor << 2 << true
            << con({u"7 CAJERO 1 1:11"_s, u"7 CAJERO 1 1:12"_s, u"7 CAJERO 1 2:21"_s, u"7 CAJERO 1 2:22"_s,
                    u"7 CAJERO 1 3:31"_s, u"7 CAJERO 1 3:32"_s});
    }
}

// A related document leaves the grid with its taxes; the documents below
// keep theirs under their new row numbers, and another payment, login or
// capture is not touched.
void tst_ModFacturacion::quitarDocumentoPago()
{
    QFETCH(int, partida);
    QFETCH(bool, falla);
    QFETCH(QStringList, quedan);
    // Six capture rows for payment 1 (documents 1 to 3 with two taxes each), followed by the three
    // rows that no removal may touch.
    for (int documento = 1; documento <= 3; ++documento)
        for (int impuesto = 1; impuesto <= 2; ++impuesto)
            QVERIFY(ImpuestoCaptura(7, Login, 1, documento, documento * 10 + impuesto));
    QVERIFY(ImpuestoCaptura(7, Login, 2, 2, 21));
    QVERIFY(ImpuestoCaptura(7, u"OTRO"_s, 1, 3, 31));
    QVERIFY(ImpuestoCaptura(8, Login, 1, 3, 31));
    if (falla)
        QVERIFY(FallarAlRenumerar());
    // The removal works on the session login's rows, which is why OTRO's row under the same
    // capture and payment survives.
    ModEstandar::UsuarioSesion = Login;
    ErrorBD error;
    // Removes document 'partida' of payment 1 in capture 7. The result is true exactly when no
    // failure was forced, and only a failure sets the error.
    QCOMPARE(QuitarImpuestosDocumentoPago(7, partida, 1, &error), !falla);
    QCOMPARE(error.hay(), falla);
    QCOMPARE(RenglonesCaptura(), quedan);
}

KANTELO_PRUEBA(tst_ModFacturacion)
#include "tst_ModFacturacion.moc"
