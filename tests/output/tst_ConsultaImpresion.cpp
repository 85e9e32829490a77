/*
 * Tests the print query that the CFDI layouts read for stored invoices, credit notes and payment
 * receipts. Helpers store documents through FabricaCfdi and FabricaPagos, plus a DATOSELECTRONICA
 * row with the seal and an optional stamp. Each test then reads them through
 * Reporte::LeerFilasDocumento or Mod_Helper_CFDI40::TraeConsultaImpresionCFDI40 and checks the
 * column set, the row count and the values built in code. comoLaBase checks the rows against an
 * equivalent join run directly on the database. Each data row's tag names its engine: init builds
 * a fresh base for that engine, or skips PostgreSQL when it is not available, and cleanup tears it
 * down, so every row starts from empty tables.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaPagos.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "output/ConsultaImpresion.h"
#include "output/OrigenDatos.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40.h"

#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using Reporte::VarianteImpresion;
namespace T = FabricaTimbres;

namespace {

// The issuer's seal of every stored document: the stamps seal it.
const QString SelloFijo = u"c2VsbG8tZGUtcHJ1ZWJhLTEyMzQ1Njc4"_s;
// This UUID is built into cadenaTimbre's expected fallback string, which is read from the stored
// UUID column, so it must equal the UUID that default stamp options store.
const QString Uuid = u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s;
// The stamp's namespace. Replacing it makes a stamp the reader does not recognise, while replacing
// only the prefix leaves the stamp readable.
const QString Espacio = u"http://www.sat.gob.mx/TimbreFiscalDigital"_s;

// The print query's columns in the order and under the names its layouts
// read them: the 77 of every variant, the payment's 16, the CFDI 4.0 five.
// clang-format off
const QStringList Comunes = {
    u"sucursal"_s, u"FOLIO"_s, u"SERIE"_s, u"FECHA"_s, u"TIPOCAMBIO"_s, u"IMGCBBPAC"_s, u"sellosat"_s, u"UUID"_s,
    u"FECHATIMBRADO"_s, u"anioaprob"_s, u"noaprob"_s, u"aniono"_s, u"tipocomprobante"_s, u"CADENATIMBRE"_s,
    u"CADENAORIG"_s, u"nomvendedor"_s, u"cantidad"_s, u"articulo"_s, u"descripcion"_s, u"precio"_s, u"impuesto"_s,
    u"importe"_s, u"total"_s, u"UNIDAD"_s, u"colonia"_s, u"ciudad"_s, u"estado"_s, u"cp"_s, u"rfc"_s, u"nombre"_s,
    u"direccion"_s, u"descuento"_s, u"retiva"_s, u"porcentajeieps"_s, u"PAIS"_s, u"cliente"_s, u"subtotal"_s,
    u"totalimpuesto"_s, u"MONEDA"_s, u"porcentajeIVA"_s, u"DELEGacion"_s, u"Observaciones"_s, u"vendedor"_s,
    u"sello"_s, u"certi"_s, u"certificadoSAT"_s, u"PLAZO"_s, u"certificado"_s, u"ADDENDA"_s, u"IEPS"_s,
    u"PORIEPS"_s, u"RETENCION1"_s, u"RETENCION2"_s, u"DESCRIPRET1"_s, u"DESCRIPRET2"_s, u"DESCRIPDESCUENTO"_s,
    u"RETISR"_s, u"letra"_s, u"MetodoPago"_s, u"LugarExpedicion"_s, u"Regimen"_s, u"NumCtaPag"_s, u"Addenda"_s,
    u"complemento"_s, u"formapago"_s, u"tipodecomprobante"_s, u"confirmacion"_s, u"comp_relacionados"_s,
    u"residenciafiscal"_s, u"numregidtrib"_s, u"usocfdi"_s, u"totalimpuestostrasladados"_s,
    u"totalimpuestosretenidos"_s, u"claveunidad"_s, u"claveprodserv"_s, u"control"_s, u"descuentoart"_s,
};
// Appended after Comunes only for receipts.
const QStringList DePago = {
    u"VERSION"_s, u"FECHAPAGO"_s, u"FORMADEPAGOP"_s, u"MONEDAP"_s, u"TIPOCAMBIOP"_s, u"MONTO"_s,
    u"NUMOPERACION"_s, u"RFCEMISORCTAORD"_s, u"NOMBANEXTORD"_s, u"CTAORDENANTE"_s, u"RFCEMISORCTABEN"_s,
    u"CTABENEFICIARIO"_s, u"TIPOCADPAGO"_s, u"CERTPAGO"_s, u"CADPAGO"_s, u"SELLOPAGO"_s,
};
// Appended last, and only when the version is exactly "4.0". This gives 82 columns for an invoice
// (77 + 5) and 98 for a receipt (77 + 16 + 5).
const QStringList DeCfdi40 = {
    u"EXPORTACION"_s, u"REGIMENFISCALRECEPTOR"_s, u"OBJETOIMP"_s, u"VERSIONCFDI"_s, u"CANCELADA"_s,
};
// clang-format on

// The same rows as the database joins them: the print query's own joins,
// conditions and columns, in portable SQL. The columns made in code with a
// formatting of their own (the date, the stamp string, the IEPS caption)
// are left NULL here and checked apart.
QString ConsultaDeLaBase(const QString &tabla, const QString &detalle, bool recibo, bool cfdi40)
{
    // The aniono value joins the approval year, cast to text, a '/' and the approval number, so
    // 2023 and '12345' give "2023/12345". DELEGacion gets a 'DELEG. ' prefix unless it is blank
    // once trailing blanks are trimmed. FECHA, CADENATIMBRE and PORIEPS are NULL placeholders that
    // Aparte skips.
    QString sql =
        u"SELECT b.sucursal, b.FOLIO, b.SERIE, NULL AS FECHA, b.TIPOCAMBIO, a.IMGCBBPAC, a.sellosat, a.UUID, "
        "a.FECHATIMBRADO, a.anioaprob, a.noaprob, CAST(a.ANIOAPROB AS VARCHAR(4)) || '/' || a.NOAPROB AS "
        "aniono, "
        "'' AS tipocomprobante, NULL AS CADENATIMBRE, a.CADENAORIG, b.nomvendedor, c.cantidad, c.articulo, "
        "c.descripcion AS descripcion, c.precio, c.impuesto, c.importe, b.total, c.UNIDAD, b.colonia, "
        "b.ciudad, "
        "b.estado, b.cp, b.rfc, b.nombre, b.direccion, b.descuento, b.retiva, b.porcentajeieps, b.PAIS, "
        "b.cliente, b.subtotal, b.totalimpuesto, b.MONEDA, b.porcentajeIVA, CASE WHEN "
        "LENGTH(RTRIM(b.DELEGACION)) = 0 THEN '' ELSE 'DELEG. ' || b.DELEGACION END AS DELEGacion, "
        "b.Observaciones, b.vendedor, a.sello, a.certificado AS certi, a.certificadoSAT, b.PLAZO, "
        "a.nocertificado AS certificado, '' AS ADDENDA, b.IEPS, NULL AS PORIEPS, b.RETENCION1, b.RETENCION2, "
        "b.DESCRIPRET1, b.DESCRIPRET2, b.DESCRIPDESCUENTO, b.RETISR, b.letra, b.MetodoPago, "
        "b.LugarExpedicion, "
        "b.Regimen, b.NumCtaPag, b.Addenda, b.complemento, b.formapago, b.tipodecomprobante, b.confirmacion, "
        "b.comp_relacionados, b.residenciafiscal, b.numregidtrib, b.usocfdi, b.totalimpuestostrasladados, "
        "b.totalimpuestosretenidos, c.claveunidad, c.claveprodserv, c.control, c.descuentoart"_s;
    // The payment columns come in DePago's order. FECHAPAGO is a placeholder, like FECHA.
    if (recibo)
        sql += u", e.VERSION, NULL AS FECHAPAGO, e.FORMADEPAGOP, e.MONEDAP, e.TIPOCAMBIOP, e.MONTO, "
               u"e.NUMOPERACION, "
               "e.RFCEMISORCTAORD, e.NOMBANEXTORD, e.CTAORDENANTE, e.RFCEMISORCTABEN, e.CTABENEFICIARIO, "
               "e.TIPOCADPAGO, e.CERTPAGO, e.CADPAGO, e.SELLOPAGO"_s;
    // Taken from both the header and the lines, in DeCfdi40's order.
    if (cfdi40)
        sql += u", b.EXPORTACION, b.REGIMENFISCALRECEPTOR, c.OBJETOIMP, b.VERSIONCFDI, b.CANCELADA"_s;
    // Every join is inner. SUCURSALES adds no column, yet a header whose branch has no row drops
    // the whole document, as sinFilas shows with 'S9'.
    sql +=
        u" FROM DATOSELECTRONICA a INNER JOIN "_s + tabla +
        u" b ON a.SERIE = b.SERIE AND a.FOLIO = b.FOLIO INNER JOIN "_s + detalle +
        u" c ON b.FOLIO = c.FOLIO AND b.SERIE = c.SERIE INNER JOIN SUCURSALES d ON d.SUCURSAL = b.SUCURSAL"_s;
    // A receipt yields one row for each line and each payment, so one line with two payments gives
    // two rows.
    if (recibo)
        sql += u" INNER JOIN RECEPCION_PAGOS e ON b.SERIE = e.SERIE AND b.FOLIO = e.FOLIO"_s;
    // The placeholders are bound folio first, then series, which is the order LeerDeLaBase passes.
    // Receipt rows are ordered by the line's PARTIDA, then the payment's.
    return sql + u" WHERE a.FOLIO = ? AND a.SERIE = ? ORDER BY c.PARTIDA"_s +
           (recibo ? u", e.PARTIDA"_s : u""_s);
}

// The columns the database query above cannot give as the printout does.
bool Aparte(const QString &columna)
{
    // These are the placeholders the reference query leaves NULL. Case is ignored because callers
    // pass the printout's column names.
    static const QStringList aparte = {u"FECHA"_s, u"CADENATIMBRE"_s, u"PORIEPS"_s, u"FECHAPAGO"_s};
    return aparte.contains(columna, Qt::CaseInsensitive);
}

// Stores the document's electronic data: its seal, certificate, approval
// and, when a stamp is given, the stamp with the values it carries.
bool Electronica(const QString &serie, int folio, const QString &timbre = {},
                 const T::Opciones &opciones = {})
{
    // With no stamp given, every stamp column is NULL and IMGCBBPAC is an empty byte array, as for
    // a document never stamped. Otherwise the row takes the stamp, a fixed authority seal, the
    // certificate number, and the date and UUID from the options.
    const bool timbrado = !timbre.isEmpty();
    // The fixed approval year 2023 and number '12345' are the source of the "2023/12345" that
    // calculadas expects.
    return Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, ANIOAPROB, NOAPROB, CADENAORIG, SELLO, "
                    "CERTIFICADO, NOCERTIFICADO, TIMBRADO, SELLOSAT, CERTIFICADOSAT, FECHATIMBRADO, UUID, "
                    "IMGCBBPAC) VALUES (?, ?, 2023, '12345', '||4.0|A|125||', ?, 'MIIcert', "
                    "'30001000000500003416', ?, ?, ?, ?, ?, ?)"_s,
                    {serie, folio, SelloFijo, timbrado ? QVariant(timbre) : QVariant(),
                     timbrado ? QVariant(u"U0FU"_s) : QVariant(),
                     timbrado ? QVariant(T::NoCertificadoSAT) : QVariant(),
                     timbrado ? QVariant(opciones.fechaTimbrado) : QVariant(),
                     timbrado ? QVariant(opciones.uuid) : QVariant(),
                     timbrado ? QVariant(QByteArray("BM-qr")) : QVariant(QByteArray())});
}

QString Timbre(const T::Opciones &opciones)
{
    // Seals the same fixed issuer seal each time, so stamps built from different options differ
    // only in those options.
    return T::TimbreDeSello(SelloFijo, opciones);
}

// The usual stamp, made once: sealing it runs the authority's XSLT.
QString Timbre()
{
    // The stamp is built on the first call and reused by every later row and test.
    static const QString timbre = Timbre(T::Opciones());
    return timbre;
}

// An invoice (or a note, in its own tables) with two lines stored in
// reverse order, its header's print columns filled.
bool Factura(const QString &tabla, const QString &detalle, const QString &serie, int folio,
             bool timbrada = true)
{
    // The appended line is partida 2: 'TUERCA', 1.5 at 10.25 = 15.375. Once the rows are ordered
    // by PARTIDA it is the print row at index 1, which the tests read.
    FabricaCfdi::Documento d;
    d.tabla = tabla;
    d.tablaLineas = detalle;
    d.serie = serie;
    d.folio = folio;
    FabricaCfdi::Linea segunda;
    segunda.partida = 2;
    segunda.control = 7;
    segunda.descripcion = u"TUERCA"_s;
    segunda.cantidad = u"1.5"_s;
    segunda.precio = u"10.25"_s;
    segunda.importe = u"15.375"_s;
    segunda.objetoImp = u"01"_s;
    segunda.impuestos = {};
    d.lineas.append(segunda);
    d.total = u"131.38"_s;
    // The UPDATE fills header columns that the tests check: ADDENDA 'ADD-1' (print position 62),
    // DELEGACION for DELEGacion, PORCENTAJEIEPS 8 for "IEPS 8.00 %", and RETENCION1 1.5 as a
    // Decimal. With timbrada false the stamp columns stay NULL so the test can write its own.
    return FabricaCfdi::Insertar(d, true) &&
           Ejecutar(
               u"UPDATE "_s + tabla +
                   u" SET NOMVENDEDOR = 'ANA', VENDEDOR = 3, COLONIA = 'CENTRO', CIUDAD = 'MONTERREY', "
                   "ESTADO = 'NL', DELEGACION = 'CUAUHTEMOC', PLAZO = 30, IEPS = 8, PORCENTAJEIEPS = 8, "
                   "LETRA = 'CIENTO TREINTA Y UN PESOS', ADDENDA = 'ADD-1', VERSIONCFDI = '4.0', "
                   "OBSERVACIONES = 'SIN', RETENCION1 = 1.5, CANCELADA = 0 WHERE SERIE = ? AND FOLIO = ?"_s,
               {serie, folio}) &&
           Electronica(serie, folio, timbrada ? Timbre() : QString());
}

// A receipt with one concept line and the payments given.
bool Recibo(const QString &serie, int folio, int pagos)
{
    // Payments are numbered from 1: amounts "1000.50", "2000.50", … and operations OP1, OP2, …
    FabricaPagos::Recibo r;
    r.serie = serie;
    r.folio = folio;
    // Any payments the Recibo starts with are cleared, so the payment count is exactly the one
    // asked for.
    r.pagos.clear();
    for (int i = 1; i <= pagos; ++i) {
        FabricaPagos::Pago p;
        p.partida = i;
        p.control = i;
        // For i = 2 this gives "2000.50", which comoLaBase reads back normalised as num:2000.5.
        p.monto = QString(QString::number(1000 * i) + u".50"_s);
        p.tipoCambio = u"1"_s;
        p.numOperacion = QString(u"OP"_s + QString::number(i));
        r.pagos.append(p);
    }
    // A single concept line means the print rows of a receipt equal its payments. The header is
    // marked version 4.0, so the CFDI 4.0 columns apply, and the electronic data is always
    // stamped.
    return FabricaPagos::Insertar(r, true) &&
           Ejecutar(
               u"INSERT INTO DETPAGOS_FAC (SERIE, FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, UNIDAD, "
               "PRECIO, IMPORTE, CLAVEPRODSERV, CLAVEUNIDAD, CONTROL, OBJETOIMP) VALUES (?, ?, 1, NULL, "
               "'Pago', "
               "1, NULL, 0, 0, '84111506', 'ACT', 1, '01')"_s,
               {serie, folio}) &&
           Ejecutar(u"UPDATE PAGOS_FAC SET VERSIONCFDI = '4.0' WHERE SERIE = ? AND FOLIO = ?"_s,
                    {serie, folio}) &&
           Electronica(serie, folio, Timbre());
}

FilasInforme LeerDeLaBase(const QString &sql, const QString &serie, int folio)
{
    // Runs the reference SQL through OrigenSql. A read error only logs a warning and returns the
    // rows gathered so far, so the caller's size checks are what fail.
    FilasInforme filas;
    ErrorBD error;
    OrigenSql origen(sql, {folio, serie});
    if (!origen.Leer(filas, error))
        qWarning() << "consulta de la base:" << error.descripcion();
    return filas;
}

// One printed value as a test reads it: a number by its value (the
// database's own join leaves SQLite's whole amounts as integers), anything
// else by its text; NULL apart.
QString Texto(const QVariant &v)
{
    // Lets an integer, a double and a Decimal of equal value compare equal. For example, a Decimal
    // "1000.50" and a double 1000.5 both give "num:1000.5". NULL is kept apart from an empty text.
    if (v.isNull())
        return u"NULL"_s;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return u"num:"_s + NumeroDeValor(v)->Normalizado().Texto();
    default:
        break;
    }
    // Decimal is a registered type rather than a built-in one, so it is matched by its metatype
    // and not by a case in the switch above.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return u"num:"_s + v.value<Decimal>().Normalizado().Texto();
    return v.toString();
}

using Cambio = std::function<bool(const QString &serie, int folio)>;

} // namespace

// Registering Cambio lets sinFilas_data use it as a QTest data column.
Q_DECLARE_METATYPE(Cambio)

class tst_ConsultaImpresion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void columnas_data();
    void columnas();
    void comoLaBase_data();
    void comoLaBase();
    void compuestaEnMemoria_data() { AgregarMotores(); }
    void compuestaEnMemoria();
    void cadenaTimbre_data();
    void cadenaTimbre();
    void sinFilas_data();
    void sinFilas();
    void calculadas_data() { AgregarMotores(); }
    void calculadas();
    void traeRfcProvCertif_data();
    void traeRfcProvCertif();
    void tablasRechazadas_data() { AgregarMotores(); }
    void tablasRechazadas();

private:
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_ConsultaImpresion::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    RegistrarConversionesDecimal();
}

void tst_ConsultaImpresion::init()
{
    // The engine is the tag's text before the first ':', as in "pg:factura". A tag with no ':' is
    // taken whole, which covers rows added by AgregarMotores.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // PrepararCaso sets up the base and the output folder. Entorno needs that folder's path with a
    // trailing slash, so the order of these two calls matters.
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(FabricaPagos::Entorno(m_salida->path() + u"/"_s));
}

void tst_ConsultaImpresion::cleanup()
{
    // The base is cleared and the folder dropped before the case ends, so the next row starts from
    // nothing.
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

void tst_ConsultaImpresion::columnas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<int>("renglones");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura 4.0")) << motor << 0 << u"4.0"_s << Comunes + DeCfdi40 << 2;
        QTest::newRow(NombreFila(motor, "nota 4.0")) << motor << 1 << u"4.0"_s << Comunes + DeCfdi40 << 2;
        QTest::newRow(NombreFila(motor, "recibo 4.0"))
            << motor << 2 << u"4.0"_s << Comunes + DePago + DeCfdi40 << 1;
        QTest::newRow(NombreFila(motor, "factura 3.3")) << motor << 0 << u"3.3"_s << Comunes << 2;
        QTest::newRow(NombreFila(motor, "nota sin versión")) << motor << 1 << QString() << Comunes << 2;
        QTest::newRow(NombreFila(motor, "factura 4.0 con blanco")) << motor << 0 << u"4.0 "_s << Comunes << 2;
        QTest::newRow(NombreFila(motor, "recibo 3.3")) << motor << 2 << u"3.3"_s << Comunes + DePago << 1;
    }
}

// The version and the kind choose the column set: exactly "4.0" has the
// CFDI 4.0 columns, a receipt its payment's, in the order the layouts read.
void tst_ConsultaImpresion::columnas()
{
    QFETCH(int, tipo);
    QFETCH(QString, version);
    QFETCH(QStringList, nombres);
    QFETCH(int, renglones);
    // All three kinds are stored under folio 125 in every row, so only the series picks which one
    // is read.
    QVERIFY(Factura(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 125));
    QVERIFY(Factura(u"NOTASCRED"_s, u"DETNCRED"_s, u"NC"_s, 125));
    QVERIFY(Recibo(u"P"_s, 125, 1));
    const QString serie = QStringList{u"A"_s, u"NC"_s, u"P"_s}.at(tipo);

    FilasDocumento filas;
    ErrorBD error;
    QVERIFY2(Mod_Helper_CFDI40::TraeConsultaImpresionCFDI40(serie, 125, tipo, version, filas, error),
             qPrintable(error.descripcion()));
    QCOMPARE(filas.impresion.columnas, nombres);
    QCOMPARE(filas.impresion.filas.size(), renglones);
    for (const QVariantList &fila : std::as_const(filas.impresion.filas)) {
        QCOMPARE(fila.size(), nombres.size());
        // The empty ADDENDA shadows the header's Addenda, found by place.
        QCOMPARE(fila.at(48), QVariant(u""_s));
        QCOMPARE(fila.at(12), QVariant(u""_s));
        QCOMPARE(Texto(fila.at(62)), tipo == 2 ? u"NULL"_s : u"ADD-1"_s);
        QCOMPARE(Texto(fila.at(2)), serie);
    }
    // A lookup by name ignores case and finds position 48 first, so the empty ADDENDA hides the
    // header's value.
    QCOMPARE(filas.impresion.Valor(0, u"addenda"_s), QVariant(u""_s));
    // The column list of the variant chosen by kind and exact version must match the query, so the
    // layouts and the query agree.
    QCOMPARE(Reporte::ColumnasImpresion(Reporte::VarianteDe(tipo == 2, version == u"4.0"_s)), nombres);
}

void tst_ConsultaImpresion::comoLaBase_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("detalle");
    QTest::addColumn<QString>("serie");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura")) << motor << u"FACTURAS"_s << u"DETFAC"_s << u"A"_s;
        QTest::newRow(NombreFila(motor, "nota de crédito"))
            << motor << u"NOTASCRED"_s << u"DETNCRED"_s << u"NC"_s;
        QTest::newRow(NombreFila(motor, "recibo de dos pagos"))
            << motor << u"PAGOS_FAC"_s << u"DETPAGOS_FAC"_s << u"P"_s;
        QTest::newRow(NombreFila(motor, "serie con apóstrofo"))
            << motor << u"FACTURAS"_s << u"DETFAC"_s << u"O'B"_s;
    }
}

// The rows read from the tables are the rows the database's own join gives
// the same document: one per line in PARTIDA order (and per payment of a
// receipt), with every value as the database holds it; money as Decimal.
void tst_ConsultaImpresion::comoLaBase()
{
    QFETCH(QString, tabla);
    QFETCH(QString, detalle);
    QFETCH(QString, serie);
    const bool recibo = tabla == u"PAGOS_FAC"_s;
    // Folio 31 is the one read: a receipt with two payments, or an invoice with two lines.
    QVERIFY(recibo ? Recibo(serie, 31, 2) : Factura(tabla, detalle, serie, 31));
    // Another document of the series and one of another series with the
    // same folio must not join in.
    QVERIFY(recibo ? Recibo(serie, 32, 1) : Factura(tabla, detalle, serie, 32));
    QVERIFY(recibo ? Recibo(u"Q"_s, 31, 1) : Factura(tabla, detalle, u"Z"_s, 31));

    FilasDocumento filas;
    ErrorBD error;
    QVERIFY2(Reporte::LeerFilasDocumento(serie, 31, tabla, detalle, filas, error),
             qPrintable(error.descripcion()));
    // cfdi40 is true because both factories store version 4.0.
    const FilasInforme base = LeerDeLaBase(ConsultaDeLaBase(tabla, detalle, recibo, true), serie, 31);
    QCOMPARE(base.columnas.size(), filas.impresion.columnas.size());
    // Two rows either way: two lines for an invoice, or one line × two payments for a receipt.
    QCOMPARE(filas.impresion.filas.size(), 2);
    QCOMPARE(base.filas.size(), filas.impresion.filas.size());
    for (int c = 0; c < base.columnas.size(); ++c) {
        const QString nombre = filas.impresion.columnas.at(c);
        // Names are compared without regard to case, since an engine may fold unquoted aliases;
        // PostgreSQL lowers them.
        QCOMPARE(base.columnas.at(c).toLower(), nombre.toLower());
        // Aparte columns are skipped here because the reference query leaves them NULL.
        if (Aparte(nombre))
            continue;
        for (int f = 0; f < base.filas.size(); ++f)
            QVERIFY2(Texto(filas.impresion.filas.at(f).at(c)) == Texto(base.filas.at(f).at(c)),
                     qPrintable(u"%1, renglón %2: %3 en lugar de %4"_s.arg(nombre).arg(f).arg(
                         Texto(filas.impresion.filas.at(f).at(c)), Texto(base.filas.at(f).at(c)))));
    }

    // The money and quantities are exact numbers, the date the wall clock
    // the document was stored with.
    const QStringList importes =
        recibo ? QStringList{u"total"_s, u"cantidad"_s, u"TIPOCAMBIO"_s, u"MONTO"_s, u"TIPOCAMBIOP"_s}
               : QStringList{u"total"_s,      u"importe"_s, u"precio"_s,    u"cantidad"_s,
                             u"TIPOCAMBIO"_s, u"IEPS"_s,    u"RETENCION1"_s};
    // Row 1 is partida 2. Each listed column must arrive as a Decimal, not a double.
    for (const QString &columna : importes)
        QCOMPARE(filas.impresion.Valor(1, columna).metaType(), QMetaType::fromType<Decimal>());
    QCOMPARE(filas.impresion.Valor(0, u"FECHA"_s),
             QVariant(QDateTime(QDate(2023, 1, 5), QTime(10, 20, 30), QTimeZone::utc())));
    if (recibo) {
        QCOMPARE(Texto(filas.impresion.Valor(0, u"MONTO"_s)), u"num:1000.5"_s);
        QCOMPARE(Texto(filas.impresion.Valor(1, u"MONTO"_s)), u"num:2000.5"_s);
        QCOMPARE(filas.impresion.Valor(1, u"FECHAPAGO"_s),
                 QVariant(QDateTime(QDate(2023, 1, 5), QTime(13, 45, 10), QTimeZone::utc())));
        // Buscar returns the source table that was read. The payments table holds both rows, while
        // the header, checked below, is read once.
        QCOMPARE(filas.Buscar(u"RECEPCION_PAGOS"_s)->filas.size(), 2);
    } else {
        // Ordered by PARTIDA, row 1 is the 'TUERCA' line: 1.5 at 10.25 gives 15.375.
        QCOMPARE(Texto(filas.impresion.Valor(1, u"importe"_s)), u"num:15.375"_s);
        QCOMPARE(Texto(filas.impresion.Valor(1, u"cantidad"_s)), u"num:1.5"_s);
        QCOMPARE(Texto(filas.impresion.Valor(1, u"descripcion"_s)), u"TUERCA"_s);
        QCOMPARE(filas.Buscar(u"IMPUESTOS"_s)->filas.size(), 1);
    }
    QCOMPARE(filas.Buscar(tabla)->filas.size(), 1);
}

// The same rows come from the tables composed in memory, whatever the order
// of their rows, and from a preview's tables, which carry no stamp.
void tst_ConsultaImpresion::compuestaEnMemoria()
{
    QVERIFY(Factura(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 40));
    FilasDocumento leidas;
    ErrorBD error;
    QVERIFY2(Reporte::LeerFilasDocumento(u"A"_s, 40, u"FACTURAS"_s, u"DETFAC"_s, leidas, error),
             qPrintable(error.descripcion()));
    QCOMPARE(leidas.impresion.filas.size(), 2);

    // A copy with its print rows cleared and its lines reversed must build the same rows, so
    // ArmarImpresion orders the lines itself.
    FilasDocumento compuestas = leidas;
    compuestas.impresion = {};
    std::reverse(compuestas.Tabla(u"DETFAC"_s).filas.begin(), compuestas.Tabla(u"DETFAC"_s).filas.end());
    QVERIFY(Reporte::ArmarImpresion(compuestas, VarianteImpresion::A, error));
    QCOMPARE(compuestas.impresion.columnas, leidas.impresion.columnas);
    QCOMPARE(compuestas.impresion.filas, leidas.impresion.filas);

    // A preview's electronic data: the series and folio, the rest empty.
    FilasInforme &electronica = compuestas.Tabla(u"DATOSELECTRONICA"_s);
    // With only these columns, the stamp string and UUID print as empty text. IMGCBBPAC and aniono
    // print NULL because their source columns are absent.
    electronica.columnas = {u"SERIE"_s,         u"FOLIO"_s,       u"CADENAORIG"_s,
                            u"SELLO"_s,         u"CERTIFICADO"_s, u"UUID"_s,
                            u"FECHATIMBRADO"_s, u"SELLOSAT"_s,    u"CERTIFICADOSAT"_s};
    electronica.filas = {{u"A"_s, 40, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}};
    // The window's date is its own clock's.
    compuestas.Tabla(u"FACTURAS"_s).filas[0][compuestas.Tabla(u"FACTURAS"_s).Indice(u"FECHA"_s)] =
        QDateTime(QDate(2023, 1, 5), QTime(10, 20, 30));
    QVERIFY(Reporte::ArmarImpresion(compuestas, VarianteImpresion::A, error));
    QCOMPARE(compuestas.impresion.filas.size(), 2);
    for (int f = 0; f < 2; ++f) {
        QCOMPARE(compuestas.impresion.Valor(f, u"CADENATIMBRE"_s), QVariant(u""_s));
        QCOMPARE(compuestas.impresion.Valor(f, u"UUID"_s), QVariant(u""_s));
        QVERIFY(compuestas.impresion.Valor(f, u"IMGCBBPAC"_s).isNull());
        QVERIFY(compuestas.impresion.Valor(f, u"aniono"_s).isNull());
        QCOMPARE(compuestas.impresion.Valor(f, u"FECHA"_s), leidas.impresion.Valor(f, u"FECHA"_s));
        for (const QString &columna : {u"descripcion"_s, u"importe"_s, u"total"_s, u"rfc"_s, u"OBJETOIMP"_s})
            QCOMPARE(compuestas.impresion.Valor(f, columna), leidas.impresion.Valor(f, columna));
    }
}

void tst_ConsultaImpresion::cadenaTimbre_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("timbre");
    // Empty: the authority's XSLT on the stamp gives the expected string.
    QTest::addColumn<QString>("esperada");
    // A legend with runs of blanks.
    T::Opciones leyenda;
    leyenda.leyenda = u"Timbre  de prueba   del  proveedor"_s;
    const QString sinLeyenda = Timbre();
    const QString conLeyenda = Timbre(leyenda);
    // Same namespace, other prefix: it must still be read as the stamp.
    const QString otroPrefijo =
        QString(sinLeyenda).replace(u"tfd:"_s, u"t:"_s).replace(u"xmlns:tfd="_s, u"xmlns:t="_s);
    // An unknown namespace makes the stamp unreadable, so the row's expected value is the
    // fallback.
    const QString otroEspacio =
        QString(sinLeyenda).replace(Espacio, u"http://example.com/TimbreFiscalDigital"_s);
    // The fallback is "||1.1|", the UUID and the stamp date, then the seal, the authority
    // certificate number and "||". A 4.0 document has one more '|' between the two parts, and a
    // 4.0 receipt uses "1.0" instead of "1.1".
    const QString antiguo = u"||1.1|"_s + Uuid + u"|2023-01-05T10:21:00|"_s;
    const QString fin = SelloFijo + u'|' + T::NoCertificadoSAT + u"||"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura 4.0")) << motor << 0 << u"4.0"_s << sinLeyenda << QString();
        QTest::newRow(NombreFila(motor, "factura 4.0 con leyenda"))
            << motor << 0 << u"4.0"_s << conLeyenda << QString();
        QTest::newRow(NombreFila(motor, "recibo 4.0 con leyenda"))
            << motor << 2 << u"4.0"_s << conLeyenda << QString();
        QTest::newRow(NombreFila(motor, "factura 3.3")) << motor << 0 << u"3.3"_s << sinLeyenda << QString();
        QTest::newRow(NombreFila(motor, "recibo 3.3")) << motor << 2 << u"3.3"_s << sinLeyenda << QString();
        QTest::newRow(NombreFila(motor, "otro prefijo"))
            << motor << 1 << u"4.0"_s << otroPrefijo << QString();
        // An empty but non-null expected value means the result must be empty. A null expected
        // value means it is computed from the stamp.
        QTest::newRow(NombreFila(motor, "sin timbrar")) << motor << 0 << u"4.0"_s << u""_s << u""_s;
        QTest::newRow(NombreFila(motor, "otro espacio, 4.0"))
            << motor << 0 << u"4.0"_s << otroEspacio << antiguo + u'|' + fin;
        QTest::newRow(NombreFila(motor, "otro espacio, 3.3"))
            << motor << 0 << u"3.3"_s << otroEspacio << antiguo + fin;
        QTest::newRow(NombreFila(motor, "otro espacio, recibo 4.0"))
            << motor << 2 << u"4.0"_s << otroEspacio
            << QString(antiguo).replace(u"1.1"_s, u"1.0"_s) + u'|' + fin;
    }
}

// The stamp string is the authority's original string of the stored stamp
// for every kind and version; a stamp that cannot be read gives the older
// printouts' string of the columns.
void tst_ConsultaImpresion::cadenaTimbre()
{
    QFETCH(int, tipo);
    QFETCH(QString, version);
    QFETCH(QString, timbre);
    QFETCH(QString, esperada);
    const QString serie = QStringList{u"A"_s, u"NC"_s, u"P"_s}.at(tipo);
    // Invoices and notes are stored unstamped so the stamp below is the only one. A receipt is
    // stamped and then overwritten.
    QVERIFY(tipo == 2 ? Recibo(serie, 9, 1)
                      : Factura(tipo == 0 ? u"FACTURAS"_s : u"NOTASCRED"_s,
                                tipo == 0 ? u"DETFAC"_s : u"DETNCRED"_s, serie, 9, false));
    // The UUID, date and certificate are written too, because the fallback string is built from
    // them.
    if (!timbre.isEmpty()) {
        T::Opciones opciones;
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET TIMBRADO = ?, UUID = ?, FECHATIMBRADO = ?, "
                         "CERTIFICADOSAT = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                         {timbre, opciones.uuid, opciones.fechaTimbrado, T::NoCertificadoSAT, serie, 9}));
    } else {
        QVERIFY(Ejecutar(
            u"UPDATE DATOSELECTRONICA SET TIMBRADO = NULL, UUID = NULL WHERE SERIE = ? AND FOLIO = ?"_s,
            {serie, 9}));
    }
    // isNull, not isEmpty, so the "sin timbrar" row keeps its empty expected string.
    if (esperada.isNull()) {
        esperada = QString::fromUtf8(T::CadenaTimbre(timbre));
        // Confirms the transform produced a 1.1 string before it is used as the expectation.
        QVERIFY(esperada.startsWith(u"||1.1|"_s));
    }

    FilasDocumento filas;
    ErrorBD error;
    QVERIFY2(Mod_Helper_CFDI40::TraeConsultaImpresionCFDI40(serie, 9, tipo, version, filas, error),
             qPrintable(error.descripcion()));
    QVERIFY(!filas.impresion.filas.isEmpty());
    for (int f = 0; f < filas.impresion.filas.size(); ++f)
        QCOMPARE(filas.impresion.Valor(f, u"CADENATIMBRE"_s).toString(), esperada);
}

void tst_ConsultaImpresion::sinFilas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("recibo");
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<int>("renglones");
    // Wraps an SQL statement as a Cambio bound to the row's series and folio.
    const auto sql = [](const QString &texto) {
        return Cambio([texto](const QString &serie, int folio) { return Ejecutar(texto, {serie, folio}); });
    };
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "completa")) << motor << false << Cambio() << 2;
        QTest::newRow(NombreFila(motor, "sin datos electrónicos"))
            << motor << false << sql(u"DELETE FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s) << 0;
        QTest::newRow(NombreFila(motor, "sin partidas"))
            << motor << false << sql(u"DELETE FROM DETFAC WHERE SERIE = ? AND FOLIO = ?"_s) << 0;
        QTest::newRow(NombreFila(motor, "sucursal inexistente"))
            << motor << false << sql(u"UPDATE FACTURAS SET SUCURSAL = 'S9' WHERE SERIE = ? AND FOLIO = ?"_s)
            << 0;
        // 'S1 ' with a trailing blank drops the document too, so the branch join does not trim.
        QTest::newRow(NombreFila(motor, "sucursal con blanco"))
            << motor << false << sql(u"UPDATE FACTURAS SET SUCURSAL = 'S1 ' WHERE SERIE = ? AND FOLIO = ?"_s)
            << 0;
        // A line with a NULL PARTIDA still prints.
        QTest::newRow(NombreFila(motor, "partida sin número"))
            << motor << false
            << sql(u"UPDATE DETFAC SET PARTIDA = NULL WHERE SERIE = ? AND FOLIO = ? AND PARTIDA = 1"_s) << 2;
        QTest::newRow(NombreFila(motor, "recibo con dos pagos")) << motor << true << Cambio() << 2;
        QTest::newRow(NombreFila(motor, "recibo sin pagos"))
            << motor << true << sql(u"DELETE FROM RECEPCION_PAGOS WHERE SERIE = ? AND FOLIO = ?"_s) << 0;
        QTest::newRow(NombreFila(motor, "recibo sin partidas"))
            << motor << true << sql(u"DELETE FROM DETPAGOS_FAC WHERE SERIE = ? AND FOLIO = ?"_s) << 0;
    }
}

// All the joins are inner: a document that lacks a part prints no row.
void tst_ConsultaImpresion::sinFilas()
{
    QFETCH(bool, recibo);
    QFETCH(Cambio, cambio);
    QFETCH(int, renglones);
    const QString serie = recibo ? u"P"_s : u"A"_s;
    QVERIFY(recibo ? Recibo(serie, 77, 2) : Factura(u"FACTURAS"_s, u"DETFAC"_s, serie, 77));
    if (cambio)
        QVERIFY(cambio(serie, 77));
    FilasDocumento filas;
    ErrorBD error;
    QVERIFY2(Reporte::LeerFilasDocumento(serie, 77, recibo ? u"PAGOS_FAC"_s : u"FACTURAS"_s,
                                         recibo ? u"DETPAGOS_FAC"_s : u"DETFAC"_s, filas, error),
             qPrintable(error.descripcion()));
    // Even with no print rows the column set is fixed: 82, or 98 for a receipt. The header table
    // is still read.
    QCOMPARE(filas.impresion.filas.size(), renglones);
    QCOMPARE(filas.impresion.columnas.size(), recibo ? 98 : 82);
    QVERIFY(filas.Buscar(recibo ? u"PAGOS_FAC"_s : u"FACTURAS"_s));
    // Without the change, row 1 is 'TUERCA' (partida 2). With partida 1 made NULL, 'TORNILLO'
    // moves after it.
    if (renglones == 2 && !recibo)
        // A line without its number prints after the numbered ones.
        QCOMPARE(filas.impresion.Valor(1, u"descripcion"_s).toString(), cambio ? u"TORNILLO"_s : u"TUERCA"_s);
}

// The columns made in code: the approval, the district and the IEPS
// caption, from the header's and the electronic data's own values.
void tst_ConsultaImpresion::calculadas()
{
    // Folio 5 is the only document, so the UPDATEs below without a WHERE touch only its rows.
    QVERIFY(Factura(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 5));
    struct Caso {
        QString sql;
        QVariantList valores;
        QString aniono, delegacion, porIeps;
    };
    // The cases run in order on the same document and each one keeps the earlier changes. The last
    // two therefore see the NULL district and IEPS from the fourth. A year of 20231 gives
    // "2023/7", so only its first four digits are used. A blank-only district gives '', while a
    // trailing blank is kept. 8, 26.5 and 160 print as "8.00", "26.50" and "160.0".
    const QList<Caso> casos = {
        {u"UPDATE FACTURAS SET DELEGACION = ?, PORCENTAJEIEPS = ?"_s,
         {u"CUAUHTEMOC"_s, u"8"_s},
         u"2023/12345"_s,
         u"DELEG. CUAUHTEMOC"_s,
         u"IEPS 8.00 %"_s},
        {u"UPDATE FACTURAS SET DELEGACION = ?, PORCENTAJEIEPS = ?"_s,
         {u"   "_s, u"26.5"_s},
         u"2023/12345"_s,
         u""_s,
         u"IEPS 26.50 %"_s},
        {u"UPDATE FACTURAS SET DELEGACION = ?, PORCENTAJEIEPS = ?"_s,
         {u"TLALPAN "_s, u"160"_s},
         u"2023/12345"_s,
         u"DELEG. TLALPAN "_s,
         u"IEPS 160.0 %"_s},
        {u"UPDATE FACTURAS SET DELEGACION = ?, PORCENTAJEIEPS = ?"_s,
         {QVariant(), QVariant()},
         u"2023/12345"_s,
         u"NULL"_s,
         u"NULL"_s},
        {u"UPDATE DATOSELECTRONICA SET ANIOAPROB = ?, NOAPROB = ?"_s,
         {20231, u"7"_s},
         u"2023/7"_s,
         u"NULL"_s,
         u"NULL"_s},
        {u"UPDATE DATOSELECTRONICA SET ANIOAPROB = ?, NOAPROB = ?"_s,
         {QVariant(), u"7"_s},
         u"NULL"_s,
         u"NULL"_s,
         u"NULL"_s},
    };
    for (const Caso &caso : casos) {
        QVERIFY(Ejecutar(caso.sql, caso.valores));
        FilasDocumento filas;
        ErrorBD error;
        QVERIFY(Reporte::LeerFilasDocumento(u"A"_s, 5, u"FACTURAS"_s, u"DETFAC"_s, filas, error));
        QCOMPARE(Texto(filas.impresion.Valor(0, u"aniono"_s)), caso.aniono);
        QCOMPARE(Texto(filas.impresion.Valor(0, u"DELEGacion"_s)), caso.delegacion);
        QCOMPARE(Texto(filas.impresion.Valor(0, u"PORIEPS"_s)), caso.porIeps);
    }
}

void tst_ConsultaImpresion::traeRfcProvCertif_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("timbre");
    QTest::addColumn<QString>("rfc");
    // A provider RFC set apart from the default stamp's, so the reader is seen taking it from the
    // stamp.
    T::Opciones otro;
    otro.rfcProvCertif = u"AAA010101AAA"_s;
    const QString timbre = Timbre(otro);
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "prefijo tfd")) << motor << timbre << u"AAA010101AAA"_s;
        QTest::newRow(NombreFila(motor, "otro prefijo"))
            << motor
            << QString(timbre).replace(u"tfd:"_s, u"sat:"_s).replace(u"xmlns:tfd="_s, u"xmlns:sat="_s)
            << u"AAA010101AAA"_s;
        QTest::newRow(NombreFila(motor, "espacio por omisión"))
            << motor << QString(timbre).replace(u"tfd:"_s, u""_s).replace(u"xmlns:tfd="_s, u"xmlns="_s)
            << u"AAA010101AAA"_s;
        // The right prefix under a different namespace does not count, so the lookup goes by
        // namespace and not by prefix.
        QTest::newRow(NombreFila(motor, "prefijo tfd de otro espacio"))
            << motor << QString(timbre).replace(Espacio, u"urn:otro"_s) << QString();
        // Text that is not XML, or a missing stamp, gives an empty RFC without raising an error.
        QTest::newRow(NombreFila(motor, "no es XML")) << motor << u"<tfd:Timbre"_s << QString();
        QTest::newRow(NombreFila(motor, "sin timbre")) << motor << QString() << QString();
    }
}

// The provider's RFC is read from the stamp by its namespace, whatever the
// prefix it was written with.
void tst_ConsultaImpresion::traeRfcProvCertif()
{
    QFETCH(QString, timbre);
    QFETCH(QString, rfc);
    QVERIFY(Factura(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 3, false));
    // A null stamp is written as SQL NULL, not as empty text.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET TIMBRADO = ? WHERE SERIE = 'A' AND FOLIO = 3"_s,
                     {timbre.isNull() ? QVariant() : QVariant(timbre)}));
    ErrorBD error;
    QCOMPARE(Reporte::TraeRfcProvCertif(u"A"_s, 3, &error), rfc);
    QVERIFY(!error.hay());
    // A folio with no document also gives an empty RFC and no error.
    QCOMPARE(Reporte::TraeRfcProvCertif(u"A"_s, 4, &error), QString());
    QVERIFY(!error.hay());
}

// Only the documents' own pairs of tables are read.
void tst_ConsultaImpresion::tablasRechazadas()
{
    QVERIFY(Factura(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 1));
    FilasDocumento filas;
    // A header that is not a document table, a detail that does not belong with its header, and a
    // name carrying extra SQL are each rejected before any row is read.
    for (const auto &[tabla, detalle] :
         {std::pair{u"CLIENTES"_s, u"DETFAC"_s}, std::pair{u"FACTURAS"_s, u"DETNCRED"_s},
          std::pair{u"FACTURAS; DROP TABLE FACTURAS"_s, u"DETFAC"_s}}) {
        ErrorBD error;
        QVERIFY(!Reporte::LeerFilasDocumento(u"A"_s, 1, tabla, detalle, filas, error));
        QVERIFY(error.hay());
        // The print rows come back empty after each failure.
        QVERIFY(filas.impresion.filas.isEmpty());
    }
    ErrorBD error;
    // tipo 3 is none of invoice, note or receipt, so the query is refused.
    QVERIFY(!Mod_Helper_CFDI40::TraeConsultaImpresionCFDI40(u"A"_s, 1, 3, u"4.0"_s, filas, error));
    QVERIFY(error.hay());
    // The header table's name is matched without regard to case.
    QVERIFY(Reporte::LeerFilasDocumento(u"A"_s, 1, u"facturas"_s, u"detfac"_s, filas, error));
    QCOMPARE(filas.impresion.filas.size(), 2);
    // FACTURAS still holds its single row, so the rejected name ran nothing.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM FACTURAS"_s), qint64(1));
}

KANTELO_PRUEBA(tst_ConsultaImpresion)
#include "tst_ConsultaImpresion.moc"
