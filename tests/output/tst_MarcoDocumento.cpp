/*
 * Tests how Reporte::ReunirMarco gathers a document's frame from its rows and how
 * Reporte::AplicarMarco writes that frame onto a FormatoPrueba layout. init prepares a database
 * for each engine row and writes the issuer settings into VARSIS and the S1 branch row. Each test
 * builds rows with FilasPrueba::Documento and passes them to Aplicar, which fills m_marco and
 * applies it to a new layout. The test then checks that layout's texts, visibility, heights and
 * fields. initTestCase writes the coloured pictures once, so image checks can tell by pixel colour
 * which file was loaded.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "FilasPrueba.h"
#include "FormatoPrueba.h"
#include "Pruebas.h"

#include "output/MarcoDocumento.h"

#include <QDir>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The issuer's settings row, column by column.
bool Emisor(const QVariantMap &valores)
{
    // Each key is a VARSIS column and gets its own UPDATE with the value bound as a parameter.
    // Once one update fails, the && skips the rest and the result stays false. An empty map runs
    // nothing and returns true, as in the "persona moral" row.
    bool ok = true;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        ok = ok && Ejecutar(u"UPDATE VARSIS SET "_s + it.key() + u" = ?"_s, {it.value()});
    return ok;
}

// init writes this before every case, and rows of emisor and imagenes change only the columns they
// name. DELEGACION is null, so no delegation text appears unless a row sets one. "logo.png"
// differs in case from the LOGO.png file written in initTestCase.
const QVariantMap EmisorBase = {
    {u"EMPRESA"_s, u"PAPELERIA LA PLUMA"_s}, {u"CONTRIBUYENTE"_s, u"JUAN PEREZ LOPEZ"_s},
    {u"DIRECCION"_s, u"AV. JUAREZ 10"_s},    {u"COLONIA"_s, u"CENTRO"_s},
    {u"CIUDAD"_s, u"MONTERREY"_s},          {u"ESTADO"_s, u"NUEVO LEON"_s},
    {u"DELEGACION"_s, QVariant()},          {u"RFC"_s, u"EKU9003173C9"_s},
    {u"CP"_s, u"64000"_s},                  {u"LADA"_s, u"81"_s},
    {u"TELEFONO"_s, u"8123-4567"_s},        {u"LOGOTIPO"_s, u"logo.png"_s},
};

// Header table, detail table and SeriesDocumentos::ListaCarpetas value of each document kind,
// handed to ReunirMarco.
const Reporte::ClaseMarco Factura = {u"FACTURAS"_s, u"DETFAC"_s, SeriesDocumentos::ListaCarpetas::Documentos};
const Reporte::ClaseMarco Recibo = {u"PAGOS_FAC"_s, u"PAGOS_DETDR"_s, SeriesDocumentos::ListaCarpetas::Recibos};

// The defaults A/15 match the serie and folio the invoice tests give FilasPrueba::Documento;
// pieDelRecibo passes P/27 to match its receipt rows.
Reporte::Impresion Impresion(const QString &serie = u"A"_s, int folio = 15)
{
    Reporte::Impresion i;
    i.serie = serie;
    i.folio = folio;
    return i;
}

bool Guardar(const QImage &imagen, const QString &ruta)
{
    // The parent folders are made first, so "imagenes/..." can be written into a fresh data
    // folder; false if either step fails.
    return QDir().mkpath(QFileInfo(ruta).path()) && imagen.save(ruta);
}

QImage Color(Qt::GlobalColor color)
{
    // A solid 40x20 picture whose pixel (0,0) is read back later: blue logo, green coupon, red
    // promotion, black file outside the images folder.
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(color);
    return imagen;
}

// The footer items present, as the row names them.
struct Articulos {
    // Filled from the bits of the counter in pieDelRecibo_data: 1 pagare, 2 garantia, 4 cupon, 8
    // servicio, 16 promocion.
    bool pagare, garantia, cupon, servicio, promocion;
};

} // namespace

Q_DECLARE_METATYPE(QVariantMap)

class tst_MarcoDocumento : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void emisor_data();
    void emisor();
    void pagare_data();
    void pagare();
    // Only the engine column, which init needs to fetch; sinCabecera_data does the same.
    void sinPagare_data() { AgregarMotores(); }
    void sinPagare();
    void letra_data();
    void letra();
    void pieDelRecibo_data();
    void pieDelRecibo();
    void seccionesDeLaFactura_data();
    void seccionesDeLaFactura();
    void imagenes_data();
    void imagenes();
    void documento_data();
    void documento();
    void sinCabecera_data() { AgregarMotores(); }
    void sinCabecera();

private:
    // Gathers the frame of the rows and sets it on a new layout.
    bool Aplicar(const FilasDocumento &filas, const Reporte::ClaseMarco &clase, Reporte::PartesMarco partes,
                 FormatoPrueba::Tipo tipo, const Reporte::Impresion &impresion = Impresion());

    // Database handle that init prepares through PrepararCaso and cleanup clears.
    BaseDePrueba m_base;
    // Data folder made once for the whole run; it holds the pictures every case looks up.
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // Output folder set by PrepararCaso; its path plus "/" goes into RUTAPAG and is expected back
    // as RUTA.
    std::unique_ptr<QTemporaryDir> m_salida;
    // Layout built by the last Aplicar; it is kept afterwards so the test can read its controls,
    // and cleanup releases it.
    std::unique_ptr<FormatoPrueba> m_formato;
    // Cleared in init so a frame from an earlier row never carries into the next.
    Reporte::Marco m_marco;
};
KANTELO_PRUEBA(tst_MarcoDocumento)

void tst_MarcoDocumento::initTestCase()
{
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid());
    // The company window writes the folder in lower case; the driver finds
    // it whatever its case.
    QVERIFY(Guardar(Color(Qt::blue), m_datos->filePath(u"imagenes/LOGO.png"_s)));
    // These names match the CUPON and PROMOCION values the receipt and invoice rows use.
    QVERIFY(Guardar(Color(Qt::green), m_datos->filePath(u"imagenes/cupon.png"_s)));
    QVERIFY(Guardar(Color(Qt::red), m_datos->filePath(u"imagenes/promo.png"_s)));
    // Beside the images folder, never to be read by a printout.
    QVERIFY(Guardar(Color(Qt::black), m_datos->filePath(u"fuera.png"_s)));
}

void tst_MarcoDocumento::init()
{
    // Every data function must add a "motor" column, because init fetches it before each row; "pg"
    // rows are skipped without Postgres.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(Emisor(EmisorBase));
    // The S1 branch gives "SAN PEDRO, NUEVO LEON" to txtExpedidoEn and the pagaré labels, series P
    // for receipts, and the output folder with a trailing "/".
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET CIUDAD = 'SAN PEDRO', ESTADO = 'NUEVO LEON', SERIEPAGO = 'P', "
                     u"RUTAPAG = ? WHERE SUCURSAL = 'S1'"_s,
                     {QString(m_salida->path() + u"/"_s)}));
    m_marco = {};
}

void tst_MarcoDocumento::cleanup()
{
    // The layout goes first, then the case ends, then the base is cleared, so nothing from this
    // row remains for the next.
    m_formato.reset();
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

bool tst_MarcoDocumento::Aplicar(const FilasDocumento &filas, const Reporte::ClaseMarco &clase,
                                 Reporte::PartesMarco partes, FormatoPrueba::Tipo tipo,
                                 const Reporte::Impresion &impresion)
{
    ErrorBD error;
    // On failure the error text is logged and false returned, so the caller's QVERIFY fails with
    // the reason in the log and no new layout is built.
    if (!Reporte::ReunirMarco(filas, clase, impresion, m_marco, error)) {
        qWarning() << error.descripcion();
        return false;
    }
    // A new layout on each call, so no control changed by an earlier Aplicar can leak into the
    // checks.
    m_formato = std::make_unique<FormatoPrueba>(u"ArFactura40"_s, tipo);
    Reporte::AplicarMarco(m_marco, *m_formato, partes);
    return true;
}

void tst_MarcoDocumento::emisor_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariantMap>("cambios");
    // Each row expects these five label texts in this order; vistas in emisor reads them back in
    // the same order.
    QTest::addColumn<QStringList>("lineas"); // Label15, Label39, Label16, Label17, Label33
    // A 12-character RFC splits 3-6-3: "EKU9003173C9" gives "EKU-900317-3C9".
    const QString rfc12 = u"RFC: EKU-900317-3C9 C.P. 64000 TEL:(81) 8123-4567"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "persona moral"))
            << motor << QVariantMap()
            << QStringList{u"PAPELERIA LA PLUMA"_s, u"JUAN PEREZ LOPEZ"_s, u"AV. JUAREZ 10 COL. CENTRO"_s,
                           u"MONTERREY,NUEVO LEON"_s, rfc12};
        // A 13-character RFC splits 4-6-3: "PEGJ800101AB1" gives "PEGJ-800101-AB1".
        QTest::newRow(NombreFila(motor, "persona fisica"))
            << motor << QVariantMap{{u"RFC"_s, u"PEGJ800101AB1"_s}}
            << QStringList{u"PAPELERIA LA PLUMA"_s, u"JUAN PEREZ LOPEZ"_s, u"AV. JUAREZ 10 COL. CENTRO"_s,
                           u"MONTERREY,NUEVO LEON"_s, u"RFC: PEGJ-800101-AB1 C.P. 64000 TEL:(81) 8123-4567"_s};
        // An empty RFC still prints both dashes, and a null LADA leaves empty parentheses.
        QTest::newRow(NombreFila(motor, "sin rfc"))
            << motor << QVariantMap{{u"RFC"_s, QString()}, {u"LADA"_s, QVariant()}}
            << QStringList{u"PAPELERIA LA PLUMA"_s, u"JUAN PEREZ LOPEZ"_s, u"AV. JUAREZ 10 COL. CENTRO"_s,
                           u"MONTERREY,NUEVO LEON"_s, u"RFC: -- C.P. 64000 TEL:() 8123-4567"_s};
        // A colonia that already starts with "COL." is joined with no space and no second prefix.
        QTest::newRow(NombreFila(motor, "colonia con COL."))
            << motor << QVariantMap{{u"COLONIA"_s, u"COL. CENTRO"_s}}
            << QStringList{u"PAPELERIA LA PLUMA"_s, u"JUAN PEREZ LOPEZ"_s, u"AV. JUAREZ 10COL. CENTRO"_s,
                           u"MONTERREY,NUEVO LEON"_s, rfc12};
        // A delegation is added after the state as " DELEG. COYOACAN", but not when it repeats the
        // city (next row).
        QTest::newRow(NombreFila(motor, "delegacion"))
            << motor
            << QVariantMap{{u"CIUDAD"_s, u"MEXICO"_s}, {u"ESTADO"_s, u"CDMX"_s}, {u"DELEGACION"_s, u"COYOACAN"_s}}
            << QStringList{u"PAPELERIA LA PLUMA"_s, u"JUAN PEREZ LOPEZ"_s, u"AV. JUAREZ 10 COL. CENTRO"_s,
                           u"MEXICO,CDMX DELEG. COYOACAN"_s, rfc12};
        QTest::newRow(NombreFila(motor, "delegacion igual a la ciudad"))
            << motor << QVariantMap{{u"DELEGACION"_s, u"MONTERREY"_s}}
            << QStringList{u"PAPELERIA LA PLUMA"_s, u"JUAN PEREZ LOPEZ"_s, u"AV. JUAREZ 10 COL. CENTRO"_s,
                           u"MONTERREY,NUEVO LEON"_s, rfc12};
        // When the contributor equals the company, Label39 is expected to be empty rather than
        // repeat the name.
        QTest::newRow(NombreFila(motor, "contribuyente igual a la empresa"))
            << motor << QVariantMap{{u"CONTRIBUYENTE"_s, u"PAPELERIA LA PLUMA"_s}}
            << QStringList{u"PAPELERIA LA PLUMA"_s, QString(), u"AV. JUAREZ 10 COL. CENTRO"_s,
                           u"MONTERREY,NUEVO LEON"_s, rfc12};
    }
}

void tst_MarcoDocumento::emisor()
{
    QFETCH(QVariantMap, cambios);
    QFETCH(QStringList, lineas);
    // The changes go on top of EmisorBase, written by init; the header row is left with no values
    // of its own.
    QVERIFY(Emisor(cambios));
    QVERIFY(Aplicar(FilasPrueba::Documento(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 15, {}), Factura,
                    Reporte::PartesMarco::Factura, FormatoPrueba::Tipo::Factura));
    const QStringList vistas = {m_formato->Texto(u"Label15"_s), m_formato->Texto(u"Label39"_s),
                                m_formato->Texto(u"Label16"_s), m_formato->Texto(u"Label17"_s),
                                m_formato->Texto(u"Label33"_s)};
    QCOMPARE(vistas, lineas);
    // This text comes from the branch row set in init, not from the issuer's CIUDAD and ESTADO.
    QCOMPARE(m_formato->Texto(u"txtExpedidoEn"_s), u"SAN PEDRO, NUEVO LEON"_s);
    // The logo is found in "imagenes" under the name "LOGO.png".
    QVERIFY(m_formato->Visible(u"Image2"_s));
    // Blue proves LOGOTIPO "logo.png" found the file "LOGO.png" in the images folder despite the
    // different case.
    QCOMPARE(m_formato->Control<ImagenInforme>(u"Image2"_s)->Picture.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(m_formato->Control<ImagenInforme>(u"Image2"_s)->SizeMode, ImagenInforme::Ajuste::Estirar);
}

void tst_MarcoDocumento::pagare_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("pagare");
    QTest::addColumn<QString>("interes");
    QTest::addColumn<QString>("plazo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // PAGARE holds "interest/term": the interest gets "%" and the term is what follows the
        // first "/".
        QTest::newRow(NombreFila(motor, "5/30")) << motor << u"5/30"_s << u"5%"_s << u"30"_s;
        QTest::newRow(NombreFila(motor, "5")) << motor << u"5"_s << u"5%"_s << QString();
        QTest::newRow(NombreFila(motor, "/30")) << motor << u"/30"_s << u"%"_s << u"30"_s;
        // "5/3/0" expects "30", so any later "/" is dropped from the term.
        QTest::newRow(NombreFila(motor, "5/3/0")) << motor << u"5/3/0"_s << u"5%"_s << u"30"_s;
    }
}

void tst_MarcoDocumento::pagare()
{
    QFETCH(QString, pagare);
    QFETCH(QString, interes);
    QFETCH(QString, plazo);
    // The due date DIAPAGARE comes from FECHA plus PLAZO: 5 Jan 2023 + 30 days = 04/02/2023. It is
    // the same in every row, even "5" with no term in PAGARE.
    const QVariantMap cabecera = {
        {u"PAGARE"_s, pagare},
        {u"FECHA"_s, QDateTime(QDate(2023, 1, 5), QTime(10, 20, 30))},
        {u"PLAZO"_s, 30},
        {u"TOTAL"_s, QVariant::fromValue(Decimal::Leer(u"1160.5"_s))},
        {u"NOMBRE"_s, u"MARIA GOMEZ"_s},
        {u"DIRECCION"_s, u"CALLE 5 NUM 3"_s},
        {u"COLONIA"_s, u"OBRERA"_s},
    };
    QVERIFY(Aplicar(FilasPrueba::Documento(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 15, cabecera), Factura,
                    Reporte::PartesMarco::Factura, FormatoPrueba::Tipo::Factura));
    // TOTAL 1160.5 is expected as "$ 1,160.50" in both amount labels; Label55 joins serie and
    // folio with three spaces.
    const QStringList esperados = {
        u"LBLPORINT=" + interes,   u"LBLPPLAZO=" + plazo,          u"ANIPAGA=2023"_s,
        u"FECHAPAGA=05 de ene"_s,  u"DIAPAGARE=04/02/2023"_s,      u"IMPAGARE=$ 1,160.50"_s,
        u"IMPPAGARE=$ 1,160.50"_s, u"Label46=PAPELERIA LA PLUMA"_s, u"Label54=MARIA GOMEZ"_s,
        u"Label43=SAN PEDRO, NUEVO LEON"_s, u"Label73=SAN PEDRO, NUEVO LEON"_s, u"Label55=A   15"_s,
        u"Label57=CALLE 5 NUM 3"_s, u"Label59=OBRERA"_s};
    QStringList vistos;
    // The part before "=" names the control, and its actual text is rebuilt in the same form, so a
    // failing comparison shows which control differs.
    for (const QString &e : esperados) {
        const QString control = e.section(u'=', 0, 0);
        vistos << control + u"="_s + m_formato->Texto(control);
    }
    QCOMPARE(vistos, esperados);
    QVERIFY(m_formato->SeccionDe(u"ANIPAGA"_s)->Visible);
    QVERIFY(m_formato->Visible(u"Shape4"_s));
    // The pagaré alone is enough to set mostrarimg to 1.
    QCOMPARE(m_formato->mostrarimg, qint16(1));
}

void tst_MarcoDocumento::sinPagare()
{
    // A null PAGARE is expected to hide the pagaré section and every control in it.
    QVERIFY(Aplicar(FilasPrueba::Documento(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 15, {{u"PAGARE"_s, QVariant()}}),
                    Factura, Reporte::PartesMarco::Factura, FormatoPrueba::Tipo::Factura));
    QVERIFY(!m_formato->SeccionDe(u"ANIPAGA"_s)->Visible);
    QStringList visibles;
    const SeccionInforme *seccion = m_formato->SeccionDe(u"ANIPAGA"_s);
    for (const auto &c : seccion->Controles)
        if (c->Visible)
            visibles << c->Name;
    QCOMPARE(visibles, QStringList());
    // The count proves the loop above covered all 35 controls, so an empty list does not come from
    // an empty section.
    QCOMPARE(seccion->Controles.size(), size_t(35));
    QCOMPARE(m_formato->mostrarimg, qint16(0));
}

void tst_MarcoDocumento::letra_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("letra");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // MONEDA is expected trimmed and matched in any case: " p  " gives the peso form in
        // parentheses with M.N.
        QTest::newRow(NombreFila(motor, "p con blancos")) << motor << u" p  "_s << u"( VEINTE PESOS 05/100 M.N.)"_s;
        // 20.05 is written as VEINTE with the cents as "05/100"; dollars, USD and euros put the
        // currency after the cents.
        QTest::newRow(NombreFila(motor, "D")) << motor << u"D"_s << u" VEINTE 05/100 DOLARES"_s;
        QTest::newRow(NombreFila(motor, "u")) << motor << u"u"_s << u" VEINTE 05/100 USD"_s;
        QTest::newRow(NombreFila(motor, "E")) << motor << u"E"_s << u" VEINTE 05/100 EUROS"_s;
        // "MXN" matches none of the letters above and leaves lblLetra empty.
        QTest::newRow(NombreFila(motor, "MXN")) << motor << u"MXN"_s << QString();
    }
}

void tst_MarcoDocumento::letra()
{
    QFETCH(QString, moneda);
    QFETCH(QString, letra);
    QVERIFY(Aplicar(FilasPrueba::Documento(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 15,
                                           {{u"MONEDA"_s, moneda},
                                            {u"TOTAL"_s, QVariant::fromValue(Decimal::Leer(u"20.05"_s))}}),
                    Factura, Reporte::PartesMarco::Factura, FormatoPrueba::Tipo::Factura));
    QCOMPARE(m_formato->Texto(u"lblLetra"_s), letra);
}

// Every combination of the note and the four items on the receipt: its
// footer grows to the lowest item it shows.
void tst_MarcoDocumento::pieDelRecibo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariantMap>("cabecera");
    QTest::addColumn<int>("alto");
    QTest::addColumn<QStringList>("visibles");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // m runs through all 32 combinations of the five bits; m = 0 has no items and gets the row
        // name "nada".
        for (int m = 0; m < 32; ++m) {
            const Articulos a = {bool(m & 1), bool(m & 2), bool(m & 4), bool(m & 8), bool(m & 16)};
            QVariantMap cabecera;
            QStringList nombre, visibles;
            if (a.pagare) {
                cabecera.insert(u"PAGARE"_s, u"3/30"_s);
                // FECHA is given here as text, not as a QDateTime as in pagare.
                cabecera.insert(u"FECHA"_s, u"2023-01-05 10:20:30"_s);
                nombre << u"pagare"_s;
            }
            if (a.garantia) {
                cabecera.insert(u"GARANTIA"_s, u"UN AÑO"_s);
                nombre << u"garantia"_s;
                visibles << u"LBLGARANTIA"_s;
            }
            if (a.cupon) {
                cabecera.insert(u"CUPON"_s, u"cupon.png"_s);
                nombre << u"cupon"_s;
                visibles << u"IMGCUPON"_s;
            }
            if (a.servicio) {
                cabecera.insert(u"SERVICIO"_s, u"A DOMICILIO"_s);
                nombre << u"servicio"_s;
                visibles << u"LBLSERVICIO"_s;
            }
            if (a.promocion) {
                cabecera.insert(u"PROMOCION"_s, u"promo.png"_s);
                nombre << u"promocion"_s;
                visibles << u"ImgPromocion"_s;
            }
            // The lowest item shown sets the height: promotion beats every other. For example, m =
            // 6 (garantia + cupon) gives 8925, and m = 1 (pagaré only) gives 6855.
            const int alto = a.promocion ? 10895
                             : a.servicio ? 9450
                             : a.cupon    ? 8925
                             : a.garantia ? 7500
                             : a.pagare   ? 6855
                                          : 3570;
            const QByteArray caso = nombre.isEmpty() ? QByteArray("nada") : nombre.join(u'+').toUtf8();
            // The pagaré adds to the name and height but not to visibles, which lists only the
            // four footer controls checked in pieDelRecibo.
            QTest::newRow(NombreFila(motor, caso.constData())) << motor << cabecera << alto << visibles;
        }
    }
}

void tst_MarcoDocumento::pieDelRecibo()
{
    QFETCH(QVariantMap, cabecera);
    QFETCH(int, alto);
    QFETCH(QStringList, visibles);
    // Serie P and folio 27 match both the rows and the Impresion passed, and P is the SERIEPAGO
    // set in init.
    QVERIFY(Aplicar(FilasPrueba::Documento(u"PAGOS_FAC"_s, u"DETPAGOS_FAC"_s, u"P"_s, 27, cabecera), Recibo,
                    Reporte::PartesMarco::Recibo, FormatoPrueba::Tipo::Recibo, Impresion(u"P"_s, 27)));
    QCOMPARE(m_formato->ReportFooter.Height, alto);
    QStringList vistos;
    for (const QString &c : {u"LBLGARANTIA"_s, u"IMGCUPON"_s, u"LBLSERVICIO"_s, u"ImgPromocion"_s}) {
        if (m_formato->Visible(c))
            vistos << c;
        else
            QCOMPARE(m_formato->Control(c)->Height, 0);
    }
    QCOMPARE(vistos, visibles);
    // Any item, the pagaré included, sets mostrarimg; only m = 0 leaves it 0.
    QCOMPARE(m_formato->mostrarimg, qint16(cabecera.isEmpty() ? 0 : 1));
    // The receipt's items live in its report footer, which stays.
    QVERIFY(m_formato->ReportFooter.Visible);
    const bool garantiaSola = cabecera.contains(u"GARANTIA"_s) && !cabecera.contains(u"PAGARE"_s);
    // The guarantee moves to 5670 only when shown without the pagaré. For example, m = 2 gives
    // 5670, while m = 3 and m = 0 give 2000.
    QCOMPARE(m_formato->Control(u"LBLGARANTIA"_s)->Top, garantiaSola ? 5670 : 2000);
    // The frame's RUTA is the RUTAPAG written by init.
    QCOMPARE(m_marco.RUTA, m_salida->path() + u"/"_s);
}

void tst_MarcoDocumento::seccionesDeLaFactura_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("texto");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "garantia"))
            << motor << u"GARANTIA"_s << u"UN AÑO"_s << u"LBLGARANTIA"_s << u"UN AÑO"_s;
        QTest::newRow(NombreFila(motor, "cupon")) << motor << u"CUPON"_s << u"cupon.png"_s << u"IMGCUPON"_s << QString();
        QTest::newRow(NombreFila(motor, "servicio"))
            << motor << u"SERVICIO"_s << u"A DOMICILIO"_s << u"LBLSERVICIO"_s << u"A DOMICILIO"_s;
        QTest::newRow(NombreFila(motor, "promocion"))
            << motor << u"PROMOCION"_s << u"promo.png"_s << u"ImgPromocion"_s << QString();
    }
}

// On the invoice each item shows or hides the section that holds it, the
// others stay hidden and closed up.
void tst_MarcoDocumento::seccionesDeLaFactura()
{
    QFETCH(QString, columna);
    QFETCH(QString, valor);
    QFETCH(QString, control);
    QFETCH(QString, texto);
    QVERIFY(Aplicar(FilasPrueba::Documento(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 15, {{columna, valor}}), Factura,
                    Reporte::PartesMarco::Factura, FormatoPrueba::Tipo::Factura));
    QStringList secciones;
    for (const QString &c : {u"LBLGARANTIA"_s, u"IMGCUPON"_s, u"LBLSERVICIO"_s, u"ImgPromocion"_s}) {
        const bool es = c == control;
        // Only the chosen item and its section are visible; the other three must be hidden with
        // height 0.
        QCOMPARE(m_formato->Visible(c), es);
        QCOMPARE(m_formato->SeccionDe(c)->Visible, es);
        if (!es)
            QCOMPARE(m_formato->Control(c)->Height, 0);
        if (m_formato->SeccionDe(c)->Visible)
            secciones << m_formato->SeccionDe(c)->Name;
    }
    // Exactly one section may be visible for a single item.
    QCOMPARE(secciones.size(), 1);
    if (!texto.isEmpty())
        QCOMPARE(m_formato->Texto(control), texto);
    // The invoice's footer keeps its own height.
    QCOMPARE(m_formato->ReportFooter.Height, 1000);
    // Any one of the four items sets mostrarimg on the invoice.
    QCOMPARE(m_formato->mostrarimg, qint16(1));
}

void tst_MarcoDocumento::imagenes_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("logotipo");
    QTest::addColumn<QString>("promocion");
    QTest::addColumn<bool>("hayLogo");
    QTest::addColumn<bool>("hayPromocion");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The file name matches in any case: "Logo.PNG" finds LOGO.png and "PROMO.png" finds
        // promo.png.
        QTest::newRow(NombreFila(motor, "otra letra")) << motor << u"Logo.PNG"_s << u"PROMO.png"_s << true << true;
        // A stored folder, Windows or Unix style, is dropped and only the file name is looked up
        // in the images folder.
        QTest::newRow(NombreFila(motor, "con carpeta"))
            << motor << u"C:\\Zorvat\\Imagenes\\logo.png"_s << u"/otra/promo.png"_s << true << true;
        // fuera.png exists one level above the images folder, yet both "../" forms must stay
        // hidden.
        QTest::newRow(NombreFila(motor, "fuera de la carpeta"))
            << motor << u"../fuera.png"_s << u"../../fuera.png"_s << false << false;
        QTest::newRow(NombreFila(motor, "no existen")) << motor << u"nada.png"_s << u"nada.png"_s << false << false;
        QTest::newRow(NombreFila(motor, "vacios")) << motor << QString() << QString() << false << false;
    }
}

// Pictures come from the images folder alone; one that is not there is
// hidden and does not count as an item.
void tst_MarcoDocumento::imagenes()
{
    QFETCH(QString, logotipo);
    QFETCH(QString, promocion);
    QFETCH(bool, hayLogo);
    QFETCH(bool, hayPromocion);
    // Only LOGOTIPO is overridden; the other issuer columns stay from EmisorBase.
    QVERIFY(Emisor({{u"LOGOTIPO"_s, logotipo}}));
    QVERIFY(Aplicar(FilasPrueba::Documento(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 15, {{u"PROMOCION"_s, promocion}}),
                    Factura, Reporte::PartesMarco::Factura, FormatoPrueba::Tipo::Factura));
    QCOMPARE(m_formato->Visible(u"Image2"_s), hayLogo);
    QCOMPARE(m_formato->Visible(u"ImgPromocion"_s), hayPromocion);
    QCOMPARE(m_formato->SeccionDe(u"ImgPromocion"_s)->Visible, hayPromocion);
    // The logo never counts as an item; only the promotion sets mostrarimg here.
    QCOMPARE(m_formato->mostrarimg, qint16(hayPromocion ? 1 : 0));
    if (hayPromocion)
        QCOMPARE(m_formato->Control<ImagenInforme>(u"ImgPromocion"_s)->Picture.pixelColor(0, 0), QColor(Qt::red));
}

void tst_MarcoDocumento::documento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("cancelada");
    QTest::addColumn<int>("aduanas");
    QTest::addColumn<QVariant>("relacionados");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A null COMP_RELACIONADOS gives toInt 0, so DRelacionados is expected 0.
        QTest::newRow(NombreFila(motor, "vigente")) << motor << false << 0 << QVariant();
        QTest::newRow(NombreFila(motor, "cancelada con aduanas")) << motor << true << 2 << QVariant(1);
    }
}

// What the document's own rows give the layout besides the issuer.
void tst_MarcoDocumento::documento()
{
    QFETCH(bool, cancelada);
    QFETCH(int, aduanas);
    QFETCH(QVariant, relacionados);
    FilasDocumento filas = FilasPrueba::Documento(
        u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 15,
        {{u"CANCELADA"_s, cancelada}, {u"COMP_RELACIONADOS"_s, relacionados}}, 3);
    FilasInforme &aduanales = filas.Tabla(u"DATOSADUANALES"_s);
    aduanales.columnas = {u"SERIE"_s, u"FOLIO"_s, u"NOPEDIMENTO"_s};
    // Each pass adds one customs row for A/15; two rows still give DAduanales 1, since it only
    // marks that some exist.
    for (int i = 0; i < aduanas; ++i)
        aduanales.filas.append({u"A"_s, 15, u"23  47  3807  3001234"_s});
    QVERIFY(Aplicar(filas, Factura, Reporte::PartesMarco::Factura, FormatoPrueba::Tipo::Factura));
    // The caption joins serie and folio with two spaces, unlike Label55's three.
    QCOMPARE(m_formato->Caption, u"A  15"_s);
    QCOMPARE(m_formato->sSerie, u"A"_s);
    QCOMPARE(m_formato->lFolio, 15);
    QCOMPARE(m_formato->registros, 3.0);
    QCOMPARE(m_formato->RUTA, m_salida->path() + u"/"_s);
    QCOMPARE(m_formato->DAduanales, qint16(aduanas > 0 ? 1 : 0));
    QCOMPARE(m_formato->DRelacionados, qint16(relacionados.toInt()));
    // The watermark is set only for a cancelled document.
    QCOMPARE(m_formato->Watermark.isNull(), !cancelada);
}

// A document whose header row is missing prints nothing: the frame says so.
void tst_MarcoDocumento::sinCabecera()
{
    FilasDocumento filas = FilasPrueba::Documento(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 15, {});
    // Clearing the header rows leaves ReunirMarco no document to read.
    filas.Tabla(u"FACTURAS"_s).filas.clear();
    ErrorBD error;
    QVERIFY(!Reporte::ReunirMarco(filas, Factura, Impresion(), m_marco, error));
    // The message joins serie and folio with no space; Aplicar is never called, so no layout is
    // built.
    QCOMPARE(error.descripcion(), u"No existe el documento A15"_s);
}

#include "tst_MarcoDocumento.moc"
