/*
 * Tests the invoice and note preview drivers. Each test builds document rows in memory, the way an
 * editing window holds them, and runs the driver through Previsualizar. It then inspects the
 * report that the registered test layouts keep in their Ultimo pointer. For each engine row, init
 * prepares a database case (skipping Postgres when it is absent), writes issuer and branch data,
 * reseeds the SAT catalogs and registers both layouts. cleanup closes viewers, drops the kept
 * reports and ends the case. init fetches "motor", so every data function must add that column.
 */
#include "ArFactura33PreviewPrueba.h"
#include "ArNotas33PreviewPrueba.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "output/ConsultaImpresion.h"
#include "output/VistaPreviaDocumentos.h"

#include <QDir>
#include <QSqlDriver>
#include <QTest>

using namespace Qt::StringLiterals;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

namespace {

// The SAT columns of the print rows and what each shows for the values the
// documents below store.
struct Catalogado {
    // Column name as the print rows carry it; catalogos uppercases it to get the document's
    // column.
    const char *columna;
    // The key a document stores, also the value inserted into the catalog table.
    const char *clave;
    // UTF-8 text, so it is read with fromUtf8 wherever it is compared.
    const char *descripcion;
};
// Catalogos pairs entry i with its table list entry i, so both lists must keep the same order and
// length.
constexpr Catalogado Catalogados[] = {
    {"MONEDA", "MXN", "Peso Mexicano"},
    {"MetodoPago", "PUE", "Pago en una sola exhibición"},
    {"formapago", "01", "Efectivo"},
    {"usocfdi", "G03", "Gastos en general"},
    {"Regimen", "601", "General de Ley Personas Morales"},
    {"claveunidad", "H87", "Pieza"},
    {"claveprodserv", "31161500", "Tornillos"},
};

// The catalogs hold the rows of the documents below and nothing else.
bool Catalogos()
{
    // Table name and its key and description columns, in the order of Catalogados; units use
    // NOMBRE rather than DESCRIPCION.
    const QList<QPair<QString, QString>> tablas = {
        {u"CAT_MONEDA"_s, u"C_MONEDA, DESCRIPCION"_s},
        {u"CAT_METODOPAGO"_s, u"C_METODOPAGO, DESCRIPCION"_s},
        {u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO, DESCRIPCION"_s},
        {u"CAT_USOCFDI"_s, u"C_USOCFDI, DESCRIPCION"_s},
        {u"CAT_REGIMENFISCAL"_s, u"C_REGIMENFISCAL, DESCRIPCION"_s},
        {u"CAT_CLAVEUNIDAD"_s, u"C_CLAVEUNIDAD, NOMBRE"_s},
        {u"CAT_CLAVEPRODSERV"_s, u"C_CLAVEPRODSERV, DESCRIPCION"_s},
    };
    // Stops at the first failed statement and returns false, leaving the tables before it already
    // rewritten.
    for (int i = 0; i < tablas.size(); ++i) {
        const auto &[tabla, columnas] = tablas.at(i);
        // Deleting first leaves exactly one row per catalog, so a value outside this list has no
        // match at all.
        if (!Ejecutar(u"DELETE FROM "_s + tabla) ||
            !Ejecutar(u"INSERT INTO "_s + tabla + u" ("_s + columnas + u") VALUES (?, ?)"_s,
                      {QLatin1String(Catalogados[i].clave), QString::fromUtf8(Catalogados[i].descripcion)}))
            return false;
    }
    return true;
}

// Every table of the database with its number of rows.
QMap<QString, qint64> Cuentas()
{
    // Counts come from the main connection, the one the preview driver reads through.
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    QMap<QString, qint64> cuentas;
    // Names are uppercased so the FACTURAS check in Previsualizar matches whatever case the engine
    // reports; each name is escaped before it goes into the COUNT query.
    for (const QString &tabla : db.tables(QSql::Tables))
        cuentas.insert(tabla.toUpper(), ValorEntero(u"SELECT COUNT(*) FROM "_s +
                                                    db.driver()->escapeIdentifier(tabla, QSqlDriver::TableName)));
    // One entry per table; comparing two of these maps detects any insert or delete, but not an
    // update that keeps the count.
    return cuentas;
}

// The rows a window holds for a document it has not saved: header, lines
// and an empty electronic-data row, and the print rows made from them as
// the window makes them.
FilasDocumento Componer(const QString &tabla, const QString &tablaLineas, const QVariantMap &cambios,
                         const QList<QVariantMap> &lineas)
{
    // Default header; TOTAL feeds the "$ 1,160.50" pagaré amounts, and FECHA with PLAZO 30 gives
    // the 04/04/2024 due date checked in pagare.
    QVariantMap cabecera = {{u"SERIE"_s, u"B"_s},
                            {u"FOLIO"_s, 7},
                            {u"SUCURSAL"_s, u"S1"_s},
                            {u"FECHA"_s, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))},
                            {u"PLAZO"_s, 30},
                            {u"TOTAL"_s, QVariant::fromValue(Decimal::Leer(u"1160.50"_s))},
                            {u"SUBTOTAL"_s, QVariant::fromValue(Decimal::Leer(u"1000.43"_s))},
                            {u"NOMBRE"_s, u"JOSÉ PEÑA"_s},
                            {u"DIRECCION"_s, u"AV. JUAREZ 10"_s},
                            {u"COLONIA"_s, u"CENTRO"_s},
                            {u"RFC"_s, u"PEPJ800101AB1"_s},
                            {u"LUGAREXPEDICION"_s, u"64000"_s},
                            {u"CANCELADA"_s, 0},
                            {u"COMP_RELACIONADOS"_s, 0},
                            {u"MONEDA"_s, u"MXN"_s},
                            {u"METODOPAGO"_s, u"PUE"_s},
                            {u"FORMAPAGO"_s, u"01"_s},
                            {u"USOCFDI"_s, u"G03"_s},
                            {u"REGIMEN"_s, u"601"_s},
                            {u"VERSIONCFDI"_s, u"4.0"_s}};
    // QVariantMap::insert of a map replaces matching keys, so cambios overrides any default and
    // adds new columns such as PAGARE.
    cabecera.insert(cambios);
    FilasDocumento filas;
    FilasInforme &c = filas.Tabla(tabla);
    // keys() and values() both run in sorted key order, so the single header row lines up with its
    // columns.
    c.columnas = cabecera.keys();
    c.filas = {cabecera.values()};
    FilasInforme &l = filas.Tabla(tablaLineas);
    // Each line gets PARTIDA and CONTROL i + 1; columnas is taken from the last line, so every
    // entry of lineas must yield the same key set.
    for (int i = 0; i < lineas.size(); ++i) {
        QVariantMap linea = {{u"SERIE"_s, u"B"_s},
                             {u"FOLIO"_s, 7},
                             {u"PARTIDA"_s, i + 1},
                             {u"CONTROL"_s, i + 1},
                             {u"CANTIDAD"_s, 1},
                             {u"DESCRIPCION"_s, u"TORNILLO %1"_s.arg(i + 1)},
                             {u"CLAVEUNIDAD"_s, u"H87"_s},
                             {u"CLAVEPRODSERV"_s, u"31161500"_s}};
        // Per-line overrides, for example the catalog keys or descriptions in catalogos.
        linea.insert(lineas.at(i));
        l.columnas = linea.keys();
        l.filas.append(linea.values());
    }
    // Electronic-data row with empty chain, seal and UUID, for a document that has not been
    // stamped.
    FilasInforme &e = filas.Tabla(u"DATOSELECTRONICA"_s);
    e.columnas = {u"SERIE"_s, u"FOLIO"_s, u"CADENAORIG"_s, u"SELLO"_s, u"UUID"_s};
    e.filas = {{u"B"_s, 7, QString(), QString(), QString()}};
    ErrorBD error;
    // A failure is only logged; the rows are still returned, and later comparisons on the print
    // rows show the problem.
    if (!Reporte::ArmarImpresion(filas, Reporte::VarianteImpresion::A, error))
        qWarning() << "filas de impresión:" << error.descripcion();
    return filas;
}

// The default of two empty maps gives two lines that carry only the default values.
FilasDocumento Factura(const QVariantMap &cambios = {}, const QList<QVariantMap> &lineas = {{}, {}})
{
    return Componer(u"FACTURAS"_s, u"DETFAC"_s, cambios, lineas);
}

QString Texto(const Informe &informe, const QString &control)
{
    // A missing control, or one that is not a text control, yields "<no existe>", so QCOMPARE
    // fails with a readable value instead of dereferencing null.
    const auto *c = dynamic_cast<const ControlTextoInforme *>(informe.Control(control));
    return c ? c->TextoActual() : u"<no existe>"_s;
}

bool Visible(const Informe &informe, const QString &control)
{
    // A missing control counts as hidden.
    const ControlInforme *c = informe.Control(control);
    return c && c->Visible;
}

} // namespace

// One object runs every data row; init and cleanup bracket each row so nothing carries from one to
// the next.
class tst_VistaPreviaDocumentos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pagare_data();
    void pagare();
    void encabezado_data();
    void encabezado();
    void catalogos_data();
    void catalogos();
    void sinMostrar_data();
    void sinMostrar();

private:
    // Runs the driver and checks that no table of the database changed.
    bool Previsualizar(bool nota, const FilasDocumento &filas, const Reporte::Impresion &impresion,
                       ErrorBD &error);

    // Database fixture for the case; cleanup calls its Limpiar.
    BaseDePrueba m_base;
    // Data folder created once in initTestCase and kept for the whole run.
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // Filled by PrepararCaso for each row; encabezado expects the invoice report's RUTA to be this
    // path plus "/".
    std::unique_ptr<QTemporaryDir> m_salida;
    // Recreated in init, so each row sees only the messages raised during that row.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_VistaPreviaDocumentos)

void tst_VistaPreviaDocumentos::initTestCase()
{
    // The data folder is the only thing set up once; everything else is rebuilt per row.
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid());
}

void tst_VistaPreviaDocumentos::init()
{
    QFETCH(QString, motor);
    // Rows for Postgres are skipped rather than failed when no server is available.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Passes m_salida by reference so the case can create the output folder.
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    // These issuer values come back in Label15, Label16, Label17, Label33 and Label46.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET EMPRESA = 'PAPELERIA LA PLUMA', DIRECCION = 'HIDALGO 5', "
                     u"COLONIA = 'COL. OBISPADO', CIUDAD = 'MONTERREY', ESTADO = 'NUEVO LEON', CP = '64000', "
                     u"LADA = '81', TELEFONO = '83330000'"_s));
    // Branch S1 gives the "SAN PEDRO, NUEVO LEON" text checked in Label43 and expedidoAlEmpezar.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEFACTURA = 'B', CIUDAD = 'SAN PEDRO', ESTADO = 'NUEVO LEON' "
                     u"WHERE SUCURSAL = 'S1'"_s));
    // Catalogs hold only the Catalogados rows, which the "key - description" expectations rely on.
    QVERIFY(Catalogos());
    m_mensajes = std::make_unique<MensajesGrabadora>();
    // Registered for every row because sinMostrar replaces both layouts with nullptr.
    ArFactura33PreviewPrueba::Registrar();
    ArNotas33PreviewPrueba::Registrar();
}

void tst_VistaPreviaDocumentos::cleanup()
{
    // Viewers are closed first so that Visores() in the next row starts empty.
    CerrarVisores();
    // Clearing Ultimo keeps a row from reading the previous row's report; sinMostrar's "!Ultimo
    // ||" checks depend on it.
    ArFactura33PreviewPrueba::Ultimo.reset();
    ArNotas33PreviewPrueba::Ultimo.reset();
    m_mensajes.reset();
    // The case ends before Limpiar, the reverse of the order init set it up in.
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

bool tst_VistaPreviaDocumentos::Previsualizar(bool nota, const FilasDocumento &filas,
                                              const Reporte::Impresion &impresion, ErrorBD &error)
{
    // Snapshot of every table's row count before the driver runs.
    const QMap<QString, qint64> antes = Cuentas();
    // The nota flag alone chooses between the note and invoice drivers; the note type travels in
    // impresion.
    const bool mostrada = nota ? ReportePreview::VistaPreviaNotaCredito(filas, impresion, error)
                               : ReportePreview::VistaPreviaFactura(filas, impresion, error);
    const QMap<QString, qint64> despues = Cuentas();
    // Fewer than 20 tables, or no FACTURAS, means the counts did not see the real schema and would
    // prove nothing, so that case fails the same way as a changed count.
    if (antes.size() < 20 || !antes.contains(u"FACTURAS"_s) || antes != despues) {
        qWarning() << "tablas antes:" << antes.size() << "después:" << despues.size();
        // Logs each table whose count moved; a table gone afterwards shows as -1. New tables
        // appear only in the size line.
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            if (despues.value(it.key(), -1) != it.value())
                qWarning() << it.key() << it.value() << "->" << despues.value(it.key(), -1);
        // This replaces any error the driver reported, so a test expecting the driver's message
        // will fail when the database changed.
        error = ErrorBD::Rechazo(u"La vista previa cambió la base de datos"_s);
        return false;
    }
    // With the database unchanged, the result is exactly the driver's.
    return mostrada;
}

// The promissory note's terms split at their first "/": the interest gets
// its "%", the term loses every "/".
void tst_VistaPreviaDocumentos::pagare_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("pagare");
    QTest::addColumn<QString>("interes");
    QTest::addColumn<QString>("plazo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "interes y plazo")) << motor << u"3/30"_s << u"3%"_s << u"30"_s;
        QTest::newRow(NombreFila(motor, "solo interes")) << motor << u"5"_s << u"5%"_s << QString();
        QTest::newRow(NombreFila(motor, "dos barras")) << motor << u"2/1/5"_s << u"2%"_s << u"15"_s;
        QTest::newRow(NombreFila(motor, "plazo en palabra")) << motor << u"5/MENSUAL"_s << u"5%"_s << u"MENSUAL"_s;
        QTest::newRow(NombreFila(motor, "plazo con letra")) << motor << u"5/30/A"_s << u"5%"_s << u"30A"_s;
        // An empty PAGARE hides footer 3 and the note's controls; pagare stops after the
        // visibility checks for this row.
        QTest::newRow(NombreFila(motor, "sin pagare")) << motor << QString() << QString() << QString();
    }
}

void tst_VistaPreviaDocumentos::pagare()
{
    QFETCH(QString, pagare);
    QFETCH(QString, interes);
    QFETCH(QString, plazo);
    Reporte::Impresion impresion;
    impresion.serie = u"B"_s;
    impresion.folio = 7;
    // desglose 1 is expected back on the report as DESGLOCE.
    impresion.opcion = 1;
    impresion.desglose = 1;
    ErrorBD error;
    // GARANTIA is set on every row, so footer 4 and LBLGARANTIA show whether or not there is a
    // pagaré.
    QVERIFY2(Previsualizar(false, Factura({{u"PAGARE"_s, pagare}, {u"GARANTIA"_s, u"UN AÑO"_s}}), impresion, error),
             qPrintable(error.descripcion()));
    const auto informe = ArFactura33PreviewPrueba::Ultimo;
    QVERIFY(informe);
    const bool hay = !pagare.isEmpty();
    // Footer 3, which holds the pagaré, shows only when PAGARE has text.
    QCOMPARE(informe->Seccion(u"GroupFooter3"_s)->Visible, hay);
    QCOMPARE(informe->Seccion(u"GroupFooter4"_s)->Visible, true);
    QCOMPARE(Texto(*informe, u"LBLGARANTIA"_s), u"UN AÑO"_s);
    QCOMPARE(informe->Seccion(u"GroupFooter5"_s)->Visible, false);
    QCOMPARE(informe->mostrarimg, qint16(1));
    QCOMPARE(informe->DESGLOCE, qint16(1));
    for (const QString &c : {u"ANIPAGA"_s, u"Label42"_s, u"Label63"_s, u"Label73"_s, u"Shape5"_s, u"Line4"_s})
        QCOMPARE(Visible(*informe, c), hay);
    // Texts are checked only when the note is shown.
    if (!hay)
        return;
    QCOMPARE(Texto(*informe, u"LBLPORINT"_s), interes);
    QCOMPARE(Texto(*informe, u"LBLPPLAZO"_s), plazo);
    // TOTAL 1160.50 printed with a currency sign and a thousands separator.
    QCOMPARE(Texto(*informe, u"IMPPAGARE"_s), u"$ 1,160.50"_s);
    QCOMPARE(Texto(*informe, u"IMPAGARE"_s), u"$ 1,160.50"_s);
    // Serie and folio joined by three spaces.
    QCOMPARE(Texto(*informe, u"Label55"_s), u"B   7"_s);
    QCOMPARE(Texto(*informe, u"Label54"_s), u"JOSÉ PEÑA"_s);
    QCOMPARE(Texto(*informe, u"Label46"_s), u"PAPELERIA LA PLUMA"_s);
    QCOMPARE(Texto(*informe, u"Label43"_s), u"SAN PEDRO, NUEVO LEON"_s);
    // FECHA of 2024-03-05 gives the day and the month abbreviation here, and the year in ANIPAGA.
    QCOMPARE(Texto(*informe, u"FECHAPAGA"_s), u"05 de mar"_s);
    QCOMPARE(Texto(*informe, u"ANIPAGA"_s), u"2024"_s);
    // Due date: 5 March 2024 plus PLAZO 30 days gives 4 April 2024.
    QCOMPARE(Texto(*informe, u"DIAPAGARE"_s), u"04/04/2024"_s);
}

// The window's title, the issuer's lines and the members, for the invoice
// and the three notes; an empty RFC prints its two hyphens alone.
void tst_VistaPreviaDocumentos::encabezado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("tipo"); // 0 invoice, 1 to 3 the notes
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("lineas");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<QString>("lineaRfc");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura sin rfc"))
            << motor << 0 << u"FACTURAS"_s << u"DETFAC"_s << QString() << u"RFC: -- C.P. 64000 TEL:(81) 83330000"_s;
        // A 12-character RFC prints as 3, 6 and 3 characters: EKU-900317-3C9.
        QTest::newRow(NombreFila(motor, "factura rfc de 12"))
            << motor << 0 << u"FACTURAS"_s << u"DETFAC"_s << u"EKU9003173C9"_s
            << u"RFC: EKU-900317-3C9 C.P. 64000 TEL:(81) 83330000"_s;
        QTest::newRow(NombreFila(motor, "nota de credito sin rfc"))
            << motor << 1 << u"NOTASCRED"_s << u"DETNCRED"_s << QString() << u"RFC: -- C.P. 64000 TEL:(81) 83330000"_s;
        // A 13-character RFC prints as 4, 6 and 3 characters: PEPJ-800101-AB1.
        QTest::newRow(NombreFila(motor, "nota de cargo rfc de 13"))
            << motor << 2 << u"NOTASCARGO"_s << u"DETNCARGO"_s << u"PEPJ800101AB1"_s
            << u"RFC: PEPJ-800101-AB1 C.P. 64000 TEL:(81) 83330000"_s;
        QTest::newRow(NombreFila(motor, "nota de descuento"))
            << motor << 3 << u"NOTASDESC"_s << u"DETNDESC"_s << QString() << u"RFC: -- C.P. 64000 TEL:(81) 83330000"_s;
    }
}

void tst_VistaPreviaDocumentos::encabezado()
{
    QFETCH(int, tipo);
    QFETCH(QString, tabla);
    QFETCH(QString, lineas);
    QFETCH(QString, rfc);
    QFETCH(QString, lineaRfc);
    // The issuer's RFC is set per row before the preview reads VARSIS.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = ?"_s, {rfc}));
    Reporte::Impresion impresion;
    impresion.serie = u"B"_s;
    impresion.folio = 7;
    impresion.opcion = 1;
    // tipoNota chooses among the three notes; the invoice rows leave it 0.
    impresion.tipoNota = qint16(tipo);
    ErrorBD error;
    // Three lines give registros 3.0 and three print rows below.
    const FilasDocumento filas = Componer(tabla, lineas, {}, {{}, {}, {}});
    QVERIFY2(Previsualizar(tipo != 0, filas, impresion, error), qPrintable(error.descripcion()));
    // Both test layouts are used through their common InformeDocumento base for the shared checks.
    InformeDocumento *informe = tipo == 0 ? static_cast<InformeDocumento *>(ArFactura33PreviewPrueba::Ultimo.get())
                                          : ArNotas33PreviewPrueba::Ultimo.get();
    QVERIFY(informe);
    // The caption joins serie and folio with two spaces, and the viewer window takes the same
    // title.
    QCOMPARE(informe->Caption, u"B  7"_s);
    QCOMPARE(informe->sSerie, u"B"_s);
    QCOMPARE(informe->lFolio, 7);
    QCOMPARE(informe->registros, 3.0);
    QCOMPARE(informe->opcion, qint16(1));
    QVERIFY(informe->IsPreview);
    QVERIFY(informe->MustStateOpen);
    QCOMPARE(Texto(*informe, u"Label15"_s), u"PAPELERIA LA PLUMA"_s);
    // Address and colonia are joined with no separator, and city and state with a bare comma.
    QCOMPARE(Texto(*informe, u"Label16"_s), u"HIDALGO 5COL. OBISPADO"_s);
    QCOMPARE(Texto(*informe, u"Label17"_s), u"MONTERREY,NUEVO LEON"_s);
    QCOMPARE(Texto(*informe, u"Label33"_s), lineaRfc);
    QCOMPARE(tipo == 0 ? ArFactura33PreviewPrueba::Ultimo->expedidoAlEmpezar
                       : ArNotas33PreviewPrueba::Ultimo->expedidoAlEmpezar,
             u"SAN PEDRO, NUEVO LEON"_s);
    QCOMPARE(Texto(*informe, u"lblLetra"_s), QString()); // "MXN" has no words
    QVERIFY(informe->Watermark.isNull());
    // The CFDI 4.0 window stores keys: the preview shows them with their
    // descriptions.
    QCOMPARE(informe->Filas().impresion.filas.size(), 3);
    // The header stored only the key, and the print row shows "key - description" from the
    // catalog.
    QCOMPARE(informe->Filas().impresion.Valor(0, u"MONEDA"_s).toString(), u"MXN - Peso Mexicano"_s);
    if (tipo == 0) {
        // Only the invoice report carries the output path, ending in "/".
        QCOMPARE(informe->RUTA, m_salida->path() + u"/"_s);
    } else {
        QCOMPARE(ArNotas33PreviewPrueba::Ultimo->Tabla, qint16(tipo));
        QCOMPARE(ArNotas33PreviewPrueba::Ultimo->TABLANOTA, tabla);
        // The three note types all print the same "NOTA DE CREDITO" label.
        QCOMPARE(Texto(*informe, u"lblFactura"_s), u"NOTA DE CREDITO"_s);
    }
    // Open, nothing written, nothing said.
    const auto visores = Visores();
    // Exactly one viewer opens, and the output folder stays empty.
    QCOMPARE(visores.size(), 1);
    QCOMPARE(visores.first()->windowTitle(), u"B  7"_s);
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// Each SAT column reads "key - description", whether the document stored
// the description or the key; a value the catalog lacks keeps its text and
// its line stays in the preview.
void tst_VistaPreviaDocumentos::catalogos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("descripciones"); // stored as older documents did
    QTest::addColumn<QString>("faltante");   // a column holding a value of no catalog row
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "claves de 4.0")) << motor << false << QString();
        QTest::newRow(NombreFila(motor, "descripciones")) << motor << true << QString();
        QTest::newRow(NombreFila(motor, "moneda fuera del catalogo")) << motor << false << u"MONEDA"_s;
        QTest::newRow(NombreFila(motor, "unidad fuera del catalogo")) << motor << true << u"claveunidad"_s;
    }
}

void tst_VistaPreviaDocumentos::catalogos()
{
    QFETCH(bool, descripciones);
    QFETCH(QString, faltante);
    // A text that no catalog row holds, used as the value of the column named by faltante.
    const QString ajena = u"Peso cubano convertible"_s;
    QVariantMap cabecera, linea;
    for (const Catalogado &c : Catalogados) {
        // Uppercased names become document columns; those starting with CLAVE go on the lines, and
        // the rest go in the header.
        const QString columna = QString::fromLatin1(c.columna).toUpper();
        QString valor = descripciones ? QString::fromUtf8(c.descripcion) : QLatin1String(c.clave);
        // faltante is uppercased too because its data rows give it in either case ("MONEDA",
        // "claveunidad").
        if (columna == faltante.toUpper())
            valor = ajena;
        (columna.startsWith(u"CLAVE"_s) ? linea : cabecera).insert(columna, valor);
    }
    Reporte::Impresion impresion;
    impresion.serie = u"B"_s;
    impresion.folio = 7;
    ErrorBD error;
    // The same line map is used twice, so both print rows must read alike.
    const FilasDocumento filas = Factura(cabecera, {linea, linea});
    QVERIFY2(Previsualizar(false, filas, impresion, error), qPrintable(error.descripcion()));
    const FilasInforme &impresas = ArFactura33PreviewPrueba::Ultimo->Filas().impresion;
    // One print row per line: two lines give two rows.
    QCOMPARE(impresas.filas.size(), 2);
    for (int fila = 0; fila < 2; ++fila)
        for (const Catalogado &c : Catalogados) {
            const QString columna = QString::fromLatin1(c.columna);
            // Compared with the Catalogados name as written; faltante is spelled the same way in
            // the data rows, so the exact match picks the right column.
            const QString esperado = columna == faltante ? ajena
                                                         : QLatin1String(c.clave) + u" - "_s +
                                                               QString::fromUtf8(c.descripcion);
            QCOMPARE(impresas.Valor(fila, columna).toString(), esperado);
        }
    // The window's rows stay as the window holds them.
    QCOMPARE(filas.impresion.Valor(0, u"MONEDA"_s).toString(), cabecera.value(u"MONEDA"_s).toString());
}

// What stops a preview before anything shows.
void tst_VistaPreviaDocumentos::sinMostrar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura sin formato"))
            << motor << 0 << u"sin formato"_s << u"No se encontró el formato de impresión ArFactura33Preview"_s;
        QTest::newRow(NombreFila(motor, "nota sin formato"))
            << motor << 1 << u"sin formato"_s << u"No se encontró el formato de impresión ArNotas33Preview"_s;
        QTest::newRow(NombreFila(motor, "nota con filas de factura"))
            << motor << 1 << u"otra clase"_s << u"No existe el documento B7"_s;
        QTest::newRow(NombreFila(motor, "tipo de nota 4")) << motor << 4 << QString() << u"No existe el tipo de nota 4"_s;
    }
}

void tst_VistaPreviaDocumentos::sinMostrar()
{
    QFETCH(int, tipo);
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    if (caso == u"sin formato"_s) {
        // Registering nullptr under a layout name removes it, so the driver cannot find a format;
        // init registers both again for the next row.
        Reporte::RegistrarInforme(u"ArFactura33Preview"_s, nullptr);
        Reporte::RegistrarInforme(u"ArNotas33Preview"_s, nullptr);
    }
    Reporte::Impresion impresion;
    impresion.serie = u"B"_s;
    impresion.folio = 7;
    impresion.tipoNota = qint16(tipo);
    ErrorBD error;
    // "otra clase" gives invoice rows to the note driver; the other note rows use credit-note
    // tables, so row "tipo de nota 4" fails only on its type.
    const FilasDocumento filas =
        caso == u"otra clase"_s || tipo == 0 ? Factura() : Componer(u"NOTASCRED"_s, u"DETNCRED"_s, {}, {{}});
    // The driver must refuse; a changed database would also fail here, but with a different
    // message, so the next check catches it.
    QVERIFY(!Previsualizar(tipo != 0, filas, impresion, error));
    QCOMPARE(error.descripcion(), mensaje);
    QVERIFY(Visores().isEmpty());
    // A report may have been created, but it must not have produced pages.
    QVERIFY(!ArFactura33PreviewPrueba::Ultimo || !ArFactura33PreviewPrueba::Ultimo->Pages());
    QVERIFY(!ArNotas33PreviewPrueba::Ultimo || !ArNotas33PreviewPrueba::Ultimo->Pages());
}

#include "tst_VistaPreviaDocumentos.moc"
