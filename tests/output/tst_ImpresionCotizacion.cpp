/*
 * Tests the quote printout and its preview across every database engine. Each row builds the
 * quote's header and line rows, installs the hooks and calls the print or preview entry. It then
 * checks the layout object that the registered test format keeps (FormatoCotizacion::Ultimo and
 * Creados), the open viewers, the files written under the output folder and the recorded messages.
 * init prepares a fresh case per row, fills in the company and branch data, creates the branch's
 * quote folder and registers the format. cleanup clears the hooks, closes the viewers and drops
 * the last layout, so no row sees another's state.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DocumentoPrueba.h"
#include "FabricaCfdi.h"
#include "FilasPrueba.h"
#include "FormatosCotizacion.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "output/Exportar.h"
#include "output/ImpresionCotizacion.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QSqlDatabase>
#include <QTest>

using namespace Qt::StringLiterals;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

namespace {

// Picks which hook Mostrar calls and which layout name the row expects: ARCOTIZACIONES for a
// printout, ARCOTIZACIONESPREVIEW for a preview.
enum class Modo { Impresion, VistaPrevia };

// Creates the parent folder first; the && skips the save if that fails, and either failure returns
// false.
bool Guardar(const QImage &imagen, const QString &ruta)
{
    QImage copia = imagen;
    return QDir().mkpath(QFileInfo(ruta).path()) && copia.save(ruta);
}

// A 40x20 picture of one flat colour, so a test can tell which file a control loaded from pixel
// (0,0): blue logo, green coupon, red promotion.
QImage Color(Qt::GlobalColor color)
{
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(color);
    return imagen;
}

// The quote's rows as its window hands them over: header and lines.
FilasDocumento Cotizacion(const QVariantMap &cabecera, int folio = 25, int lineas = 2,
                          const QString &serie = u"C"_s)
{
    // Defaults for the header. TOTAL 1160.5 yields "UN MIL CIENTO SESENTA PESOS 50/100" and "$
    // 1,160.50". FECHA 5 Jan 2023 plus PLAZO 30 days yields the note's due date 04/02/2023.
    QVariantMap valores = {{u"MONEDA"_s, u"P"_s},
                           {u"TOTAL"_s, QVariant::fromValue(Decimal::Leer(u"1160.5"_s))},
                           {u"CANCELADA"_s, 0},
                           {u"FECHA"_s, QDateTime(QDate(2023, 1, 5), QTime(10, 20, 30))},
                           {u"PLAZO"_s, 30},
                           {u"NOMBRE"_s, u"MARIA GOMEZ"_s},
                           {u"DIRECCION"_s, u"CALLE 5 NUM 3"_s},
                           {u"COLONIA"_s, u"OBRERA"_s}};
    // Keys in cabecera replace the defaults, so a test can pass a null QVariant for NOMBRE to
    // clear the client's name, or CANCELADA to change the state.
    valores.insert(cabecera);
    return FilasPrueba::Documento(u"COTIZACIONES"_s, u"DETCOT"_s, serie, folio, valores, lineas);
}

// Through the hooks the quote window and the browser call.
bool Mostrar(Modo modo, const FilasDocumento &filas, const Reporte::Impresion &impresion, ErrorBD &error)
{
    // Installed before every call because cleanup sets both hooks to nullptr.
    Reporte::InstalarImpresionCotizacion();
    return modo == Modo::Impresion ? Reporte::ImprimeCotizacion(filas, impresion, error)
                                   : ReportePreview::VistaPreviaCotizacion(filas, impresion, error);
}

// The series is always "C" here; archivoPdf overwrites it with "CT" afterwards.
Reporte::Impresion Impresion(int folio = 25, qint16 opcion = 0, qint16 impuestoPartida = 0)
{
    Reporte::Impresion i;
    i.serie = u"C"_s;
    i.folio = folio;
    i.opcion = opcion;
    i.impuestoPartida = impuestoPartida;
    return i;
}

const char *NombreModo(Modo modo)
{
    return modo == Modo::Impresion ? "impresion" : "vista previa";
}

// Row name is the mode, a space, then the case, e.g. "vista previa impuesto 2", handed to
// NombreFila together with the engine.
QByteArray Fila(const QString &motor, Modo modo, const QByteArray &caso)
{
    const QByteArray nombre = QByteArray(NombreModo(modo)) + ' ' + caso;
    return NombreFila(motor, nombre.constData());
}

// Every table of the database with its row count.
QStringList Cuentas()
{
    // Tables are sorted case-insensitively, so two snapshots list them in the same order and
    // compare equal when no count changed. Each entry reads like "COTIZACIONES=1".
    QStringList cuentas;
    QStringList tablas = ModEstandar::ConexionPrincipal().tables();
    tablas.sort(Qt::CaseInsensitive);
    for (const QString &tabla : tablas)
        cuentas << tabla + u"="_s + QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla));
    return cuentas;
}

// Paths relative to carpeta of every file in it and its subfolders, sorted, e.g.
// "cotizaciones/CT27.PDF"; an empty folder gives an empty list.
QStringList Archivos(const QString &carpeta)
{
    QStringList archivos;
    QDirIterator it(carpeta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        archivos << QDir(carpeta).relativeFilePath(it.next());
    archivos.sort();
    return archivos;
}

} // namespace

// Needed so QTest::addColumn and QFETCH can carry these types as row data.
Q_DECLARE_METATYPE(Modo)
Q_DECLARE_METATYPE(QVariantMap)

class tst_ImpresionCotizacion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void columnaImpuesto_data();
    void columnaImpuesto();
    void pagare_data();
    void pagare();
    void pie_data();
    void pie();
    void archivoPdf_data();
    void archivoPdf();
    void marcaDeAgua_data();
    void marcaDeAgua();
    void nadaCambia_data();
    void nadaCambia();
    void sinFormato_data();
    void sinFormato();

private:
    // Database of the current row; Limpiar in cleanup empties it.
    BaseDePrueba m_base;
    // Holds the picture files for the whole run; it is created once in initTestCase.
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // Output folder that PrepararCaso fills for each row; archivoPdf and sinFormato list every
    // file under it.
    std::unique_ptr<QTemporaryDir> m_salida;
    // Recreated for each row; tests require it to record no text.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // The branch's quote folder, inside m_salida, whose root is the
    // invoices' folder.
    QString m_cotizaciones;
};
KANTELO_PRUEBA(tst_ImpresionCotizacion)

void tst_ImpresionCotizacion::initTestCase()
{
    // The pictures are written once for all rows. logo.png backs Image2, and cupon.png and
    // promo.png are the names pie puts in the header.
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid());
    QVERIFY(Guardar(Color(Qt::blue), m_datos->filePath(u"Imagenes/logo.png"_s)));
    QVERIFY(Guardar(Color(Qt::green), m_datos->filePath(u"Imagenes/cupon.png"_s)));
    QVERIFY(Guardar(Color(Qt::red), m_datos->filePath(u"Imagenes/promo.png"_s)));
}

void tst_ImpresionCotizacion::init()
{
    // motor comes from the current row's data; rows for PostgreSQL are skipped where no server is
    // available.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Sets up m_salida for this engine; it must run before m_cotizaciones is derived from it.
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    // The trailing slash matters: archivoPdf compares this string exactly with the layout's RUTA.
    m_cotizaciones = m_salida->filePath(u"cotizaciones"_s) + u"/"_s;
    QVERIFY(QDir().mkpath(m_cotizaciones));
    // The company name shows in Label15 and Label46.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET EMPRESA = 'PAPELERIA LA PLUMA', RFC = 'EKU9003173C9', "
                     u"LOGOTIPO = 'LOGO.PNG'"_s));
    // City and state come out as "SAN PEDRO, NUEVO LEON". RUTACOT points branch S1's quote folder
    // at m_cotizaciones, away from the invoices' root.
    QVERIFY(Ejecutar(
        u"UPDATE SUCURSALES SET CIUDAD = 'SAN PEDRO', ESTADO = 'NUEVO LEON', SERIECOTIZACIONES = 'C', "
        u"RUTACOT = ? WHERE SUCURSAL = 'S1'"_s,
        {m_cotizaciones}));
    // A fresh recorder per row, so messages from one row can't fail the next.
    m_mensajes = std::make_unique<MensajesGrabadora>();
    FormatoCotizacion::Registrar();
}

void tst_ImpresionCotizacion::cleanup()
{
    // Viewers are closed first, so Visores() starts empty in the next row.
    CerrarVisores();
    // Nulling both hooks keeps a stale entry from being called; Mostrar installs them again.
    Reporte::ImprimeCotizacion = nullptr;
    ReportePreview::VistaPreviaCotizacion = nullptr;
    FormatoCotizacion::Ultimo.reset();
    m_mensajes.reset();
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

void tst_ImpresionCotizacion::columnaImpuesto_data()
{
    // Each engine gets two modes times three values; only value 1 expects the column shown.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Modo>("modo");
    QTest::addColumn<int>("impuestoPartida");
    QTest::addColumn<bool>("visible");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Modo modo : {Modo::Impresion, Modo::VistaPrevia})
            for (const int valor : {1, 0, 2})
                QTest::newRow(Fila(motor, modo, "impuesto " + QByteArray::number(valor)))
                    << motor << modo << valor << (valor == 1);
}

// The per-line tax shows only for 1; either way the layout gets the
// breakdown flag and the frame's values.
void tst_ImpresionCotizacion::columnaImpuesto()
{
    QFETCH(Modo, modo);
    QFETCH(int, impuestoPartida);
    QFETCH(bool, visible);
    // desglose 1 is passed in so the test can check it reaches the layout as DESGLOCE.
    Reporte::Impresion impresion = Impresion(25, 0, qint16(impuestoPartida));
    impresion.desglose = 1;
    ErrorBD error;
    // Three lines, so the layout counts 3.0 records and "ARTICULO 3" must appear on the first
    // page.
    QVERIFY2(Mostrar(modo, Cotizacion({}, 25, 3), impresion, error), qPrintable(error.descripcion()));
    const QString formato = modo == Modo::Impresion ? u"ARCOTIZACIONES"_s : u"ARCOTIZACIONESPREVIEW"_s;
    // Exactly one layout is created per call, named after the mode.
    QCOMPARE(FormatoCotizacion::Creados, QStringList{formato});
    const FormatoCotizacion &f = *FormatoCotizacion::Ultimo;
    QCOMPARE(f.Visible(u"FLDIMPUESTO"_s), visible);
    QCOMPARE(f.Visible(u"Label65"_s), visible);
    QCOMPARE(f.DESGLOCE, qint16(1));
    QCOMPARE(f.registros, 3.0);
    QCOMPARE(f.sSerie, u"C"_s);
    QCOMPARE(f.lFolio, 25);
    QCOMPARE(f.Texto(u"Label15"_s), u"PAPELERIA LA PLUMA"_s);
    QCOMPARE(f.Texto(u"txtExpedidoEn"_s), u"SAN PEDRO, NUEVO LEON"_s);
    // Amount in words derived from TOTAL 1160.5: 1160 in words plus the 50 cents as 50/100.
    QCOMPARE(f.Texto(u"lblLetra"_s), u"( UN MIL CIENTO SESENTA PESOS 50/100 M.N.)"_s);
    QVERIFY(f.Visible(u"Image2"_s));
    // Blue means Image2 loaded logo.png from the data folder.
    QCOMPARE(f.Control<ImagenInforme>(u"Image2"_s)->Picture.pixelColor(0, 0), QColor(Qt::blue));
    // The preview names the quote in its title; the printout keeps its own.
    QCOMPARE(f.Caption, modo == Modo::VistaPrevia ? u"C  25"_s : formato);
    // Both modes leave one viewer open, titled with the layout's caption.
    QCOMPARE(Visores().size(), 1);
    QCOMPARE(Visores().first()->windowTitle(), f.Caption);
    const int pagina = 0;
    // Joins the text of every element on the first page, row by row, with '|', so one string can
    // be searched and shown on failure.
    const QString texto = [&] {
        QStringList t;
        for (const auto &renglon : Exportar::Renglones(f.Pages()->paginas.at(pagina)))
            for (const ElementoDocumento *e : renglon)
                t << e->texto;
        return t.join(u'|');
    }();
    QVERIFY2(texto.contains(u"ARTICULO 3"_s), qPrintable(texto));
    // The column header "IMPUESTO" is printed only when the column is shown.
    QCOMPARE(texto.contains(u"IMPUESTO"_s), visible);
    QVERIFY(m_mensajes->textos().isEmpty());
}

void tst_ImpresionCotizacion::pagare_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Modo>("modo");
    QTest::addColumn<QVariantMap>("cabecera");
    QTest::addColumn<QStringList>("esperados");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Builds one row whose expected list pairs each note control with its text; only interest,
        // term and client change between rows.
        const auto fila = [&](Modo modo, const char *caso, const QVariantMap &cabecera,
                              const QString &interes, const QString &plazo, const QStringList &cliente) {
            QTest::newRow(Fila(motor, modo, caso)) << motor << modo << cabecera
                                                   << QStringList{u"LBLPORINT="_s + interes,
                                                                  u"LBLPPLAZO="_s + plazo,
                                                                  u"ANIPAGA=2023"_s,
                                                                  u"FECHAPAGA=05 de ene"_s,
                                                                  u"DIAPAGARE=04/02/2023"_s,
                                                                  u"IMPAGARE=$ 1,160.50"_s,
                                                                  u"IMPPAGARE=$ 1,160.50"_s,
                                                                  u"Label46=PAPELERIA LA PLUMA"_s,
                                                                  u"Label54="_s + cliente.value(0),
                                                                  u"Label57="_s + cliente.value(1),
                                                                  u"Label59="_s + cliente.value(2),
                                                                  u"Label43=SAN PEDRO, NUEVO LEON"_s,
                                                                  u"Label73=SAN PEDRO, NUEVO LEON"_s,
                                                                  u"Label55=C   25"_s};
        };
        // Client lines in the order Label54, Label57, Label59.
        const QStringList maria = {u"MARIA GOMEZ"_s, u"CALLE 5 NUM 3"_s, u"OBRERA"_s};
        for (const Modo modo : {Modo::Impresion, Modo::VistaPrevia}) {
            // "5/MENSUAL" splits on '/': interest "5%", term "MENSUAL".
            fila(modo, "5/MENSUAL", {{u"PAGARE"_s, u"5/MENSUAL"_s}}, u"5%"_s, u"MENSUAL"_s, maria);
            // With no slash the whole value is the interest and the term stays empty.
            fila(modo, "5", {{u"PAGARE"_s, u"5"_s}}, u"5%"_s, QString(), maria);
        }
        // An empty interest still prints its "%" sign.
        fila(Modo::VistaPrevia, "/30", {{u"PAGARE"_s, u"/30"_s}}, u"%"_s, u"30"_s, maria);
        // A third part joins the term with no separator: "5/30/A" gives "30A".
        fila(Modo::VistaPrevia, "5/30/A", {{u"PAGARE"_s, u"5/30/A"_s}}, u"5%"_s, u"30A"_s, maria);
        // Null name and address leave all three client labels empty, since value(i) on an empty
        // list gives an empty string.
        fila(Modo::Impresion, "cliente sin datos",
             {{u"PAGARE"_s, u"3/30"_s},
              {u"NOMBRE"_s, QVariant()},
              {u"DIRECCION"_s, QVariant()},
              {u"COLONIA"_s, QVariant()}},
             u"3%"_s, u"30"_s, {});
    }
}

// The note's blanks; "C   25" stands three blanks from its folio, as the
// old programs wrote a number into text.
void tst_ImpresionCotizacion::pagare()
{
    QFETCH(Modo, modo);
    QFETCH(QVariantMap, cabecera);
    QFETCH(QStringList, esperados);
    ErrorBD error;
    QVERIFY2(Mostrar(modo, Cotizacion(cabecera), Impresion(), error), qPrintable(error.descripcion()));
    const FormatoCotizacion &f = *FormatoCotizacion::Ultimo;
    QStringList vistos;
    for (const QString &e : esperados) {
        // Rebuilding "control=text" from the layout lets one QCOMPARE show every mismatch at once.
        const QString control = e.section(u'=', 0, 0);
        vistos << control + u"="_s + f.Texto(control);
    }
    QCOMPARE(vistos, esperados);
    // Every note control must be shown whenever PAGARE is present.
    for (const QString &c : FormatoCotizacion::ControlesPagare())
        QVERIFY2(f.Visible(c), qPrintable(c));
    // 6855 is the footer height for the note alone, the same value pie expects.
    QCOMPARE(f.ReportFooter.Height, 6855);
    QCOMPARE(f.mostrarimg, qint16(1));
}

// Every combination of the note and the four items: the footer reaches
// down to the lowest item shown; a picture whose file is missing is no
// item.
void tst_ImpresionCotizacion::pie_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Modo>("modo");
    QTest::addColumn<QVariantMap>("cabecera");
    QTest::addColumn<int>("alto");
    QTest::addColumn<QStringList>("visibles");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Bits 0 to 4 of m turn on the note, guarantee, coupon, service and promotion, so 0 to 31
        // covers every combination.
        for (int m = 0; m < 32; ++m) {
            const bool pagare = m & 1, garantia = m & 2, cupon = m & 4, servicio = m & 8, promocion = m & 16;
            QVariantMap cabecera;
            QStringList nombre, visibles;
            if (pagare) {
                cabecera.insert(u"PAGARE"_s, u"3/30"_s);
                nombre << u"pagare"_s;
            }
            if (garantia) {
                cabecera.insert(u"GARANTIA"_s, u"UN AÑO"_s);
                nombre << u"garantia"_s;
                visibles << u"LBLGARANTIA"_s;
            }
            if (cupon) {
                cabecera.insert(u"CUPON"_s, u"cupon.png"_s);
                nombre << u"cupon"_s;
                visibles << u"IMGCUPON"_s;
            }
            if (servicio) {
                cabecera.insert(u"SERVICIO"_s, u"A DOMICILIO"_s);
                nombre << u"servicio"_s;
                visibles << u"LBLSERVICIO"_s;
            }
            if (promocion) {
                cabecera.insert(u"PROMOCION"_s, u"promo.png"_s);
                nombre << u"promocion"_s;
                visibles << u"ImgPromocion"_s;
            }
            // The lowest item shown sets the height, e.g. m = 6 (guarantee and coupon) gives 8925;
            // with nothing shown it is 3570.
            const int alto = promocion  ? 10895
                             : servicio ? 9450
                             : cupon    ? 8925
                             : garantia ? 7500
                             : pagare   ? 6855
                                        : 3570;
            // One routine for both: the preview takes every third row.
            const Modo modo = (m % 3 == 0) ? Modo::VistaPrevia : Modo::Impresion;
            // Case name joins the parts with '+', e.g. "pagare+cupon", or is "nada".
            const QByteArray caso = nombre.isEmpty() ? QByteArray("nada") : nombre.join(u'+').toUtf8();
            QTest::newRow(Fila(motor, modo, caso)) << motor << modo << cabecera << alto << visibles;
        }
        // The coupon file is missing, so only the guarantee counts and the height stays 7500.
        QTest::newRow(Fila(motor, Modo::Impresion, "cupon sin archivo y garantia"))
            << motor << Modo::Impresion
            << QVariantMap{{u"CUPON"_s, u"no-existe.png"_s}, {u"GARANTIA"_s, u"UN AÑO"_s}} << 7500
            << QStringList{u"LBLGARANTIA"_s};
        // A missing promotion file alone leaves nothing shown and the bare 3570.
        QTest::newRow(Fila(motor, Modo::VistaPrevia, "promocion sin archivo"))
            << motor << Modo::VistaPrevia << QVariantMap{{u"PROMOCION"_s, u"no-existe.png"_s}} << 3570
            << QStringList();
    }
}

void tst_ImpresionCotizacion::pie()
{
    QFETCH(Modo, modo);
    QFETCH(QVariantMap, cabecera);
    QFETCH(int, alto);
    QFETCH(QStringList, visibles);
    ErrorBD error;
    QVERIFY2(Mostrar(modo, Cotizacion(cabecera), Impresion(), error), qPrintable(error.descripcion()));
    const FormatoCotizacion &f = *FormatoCotizacion::Ultimo;
    QCOMPARE(f.ReportFooter.Height, alto);
    QStringList vistos;
    // A hidden item must also shrink to height 0, not just be invisible.
    for (const QString &c : {u"LBLGARANTIA"_s, u"IMGCUPON"_s, u"LBLSERVICIO"_s, u"ImgPromocion"_s}) {
        if (f.Visible(c))
            vistos << c;
        else
            QCOMPARE(f.Control(c)->Height, 0);
    }
    QCOMPARE(vistos, visibles);
    const bool pagare = cabecera.contains(u"PAGARE"_s);
    // Without the note above it the guarantee takes the note's place.
    QCOMPARE(f.Control(u"LBLGARANTIA"_s)->Top, visibles.contains(u"LBLGARANTIA"_s) && !pagare ? 5670 : 6900);
    if (visibles.contains(u"LBLGARANTIA"_s))
        QCOMPARE(f.Texto(u"LBLGARANTIA"_s), u"UN AÑO"_s);
    if (visibles.contains(u"ImgPromocion"_s))
        QCOMPARE(f.Control<ImagenInforme>(u"ImgPromocion"_s)->Picture.pixelColor(0, 0), QColor(Qt::red));
    QStringList notaVisible;
    for (const QString &c : FormatoCotizacion::ControlesPagare())
        if (f.Visible(c))
            notaVisible << c;
    QCOMPARE(notaVisible, pagare ? FormatoCotizacion::ControlesPagare() : QStringList());
    // Images are flagged whenever the note or any item shows.
    QCOMPARE(f.mostrarimg, qint16(pagare || !visibles.isEmpty() ? 1 : 0));
    QVERIFY(m_mensajes->textos().isEmpty());
}

void tst_ImpresionCotizacion::archivoPdf_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Modo>("modo");
    QTest::addColumn<int>("opcion");
    QTest::addColumn<QStringList>("archivos"); // under the invoices' folder
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Series CT and folio 27 name the file CT27.PDF in the quote folder.
        QTest::newRow(Fila(motor, Modo::Impresion, "opcion 1"))
            << motor << Modo::Impresion << 1 << QStringList{u"cotizaciones/CT27.PDF"_s};
        QTest::newRow(Fila(motor, Modo::Impresion, "opcion 0"))
            << motor << Modo::Impresion << 0 << QStringList();
        QTest::newRow(Fila(motor, Modo::Impresion, "opcion 2"))
            << motor << Modo::Impresion << 2 << QStringList();
        // The quote window hands its preview opcion 1 as well.
        QTest::newRow(Fila(motor, Modo::VistaPrevia, "opcion 1"))
            << motor << Modo::VistaPrevia << 1 << QStringList();
        QTest::newRow(Fila(motor, Modo::VistaPrevia, "opcion 2"))
            << motor << Modo::VistaPrevia << 2 << QStringList();
    }
}

// Only a printout in mode 1 writes its PDF, into the branch's quote folder
// rather than the invoices'; the viewer stays open in every mode.
void tst_ImpresionCotizacion::archivoPdf()
{
    QFETCH(Modo, modo);
    QFETCH(int, opcion);
    QFETCH(QStringList, archivos);
    // Every branch gets series CT to match the series passed in the rows.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIECOTIZACIONES = 'CT'"_s));
    Reporte::Impresion impresion = Impresion(27, qint16(opcion));
    impresion.serie = u"CT"_s;
    ErrorBD error;
    QVERIFY2(Mostrar(modo, Cotizacion({}, 27, 3, u"CT"_s), impresion, error),
             qPrintable(error.descripcion()));
    // The whole output folder is listed, so a PDF written to the invoices' root would fail the row
    // as well.
    QCOMPARE(Archivos(m_salida->path()), archivos);
    // Whatever the mode, the layout receives the option it was given and the branch's quote
    // folder.
    QCOMPARE(FormatoCotizacion::Ultimo->opcion, qint16(opcion));
    QCOMPARE(FormatoCotizacion::Ultimo->RUTA, m_cotizaciones);
    QCOMPARE(Visores().size(), 1);
    QVERIFY(m_mensajes->textos().isEmpty());
    if (!archivos.isEmpty()) {
        // Only when a PDF is expected: its text must hold the company and the last line.
        const QString texto = DocumentoPrueba::TextoPdf(m_salida->filePath(archivos.first()));
        QVERIFY2(texto.contains(u"PAPELERIA LA PLUMA"_s) && texto.contains(u"ARTICULO 3"_s),
                 qPrintable(texto));
    }
}

void tst_ImpresionCotizacion::marcaDeAgua_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Modo>("modo");
    QTest::addColumn<QVariant>("cancelada");
    QTest::addColumn<bool>("marca");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Modo modo : {Modo::Impresion, Modo::VistaPrevia}) {
            // 1 means cancelled; 0 and a null value both print without a mark.
            QTest::newRow(Fila(motor, modo, "cancelada")) << motor << modo << QVariant(1) << true;
            QTest::newRow(Fila(motor, modo, "vigente")) << motor << modo << QVariant(0) << false;
            QTest::newRow(Fila(motor, modo, "sin dato")) << motor << modo << QVariant() << false;
        }
}

void tst_ImpresionCotizacion::marcaDeAgua()
{
    QFETCH(Modo, modo);
    QFETCH(QVariant, cancelada);
    QFETCH(bool, marca);
    ErrorBD error;
    QVERIFY2(Mostrar(modo, Cotizacion({{u"CANCELADA"_s, cancelada}}), Impresion(), error),
             qPrintable(error.descripcion()));
    // A null Watermark means no mark was set.
    QCOMPARE(!FormatoCotizacion::Ultimo->Watermark.isNull(), marca);
    if (marca)
        QCOMPARE(FormatoCotizacion::Ultimo->Watermark, InformeDocumento::MarcaCancelada());
}

void tst_ImpresionCotizacion::nadaCambia_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Modo>("modo");
    QTest::addColumn<int>("opcion");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(Fila(motor, Modo::VistaPrevia, "opcion 1")) << motor << Modo::VistaPrevia << 1;
        QTest::newRow(Fila(motor, Modo::Impresion, "opcion 1")) << motor << Modo::Impresion << 1;
    }
}

// A quote of that series and folio is saved: neither the preview nor the
// printout deletes or writes a row of any table.
void tst_ImpresionCotizacion::nadaCambia()
{
    QFETCH(Modo, modo);
    QFETCH(int, opcion);
    // A saved quote with its two lines, so a call that touched stored data would show in the
    // counts.
    QVERIFY(Ejecutar(u"INSERT INTO COTIZACIONES (SUCURSAL, SERIE, FOLIO, TOTAL, MONEDA) "
                     u"VALUES ('S1', 'C', 25, 1160.5, 'P')"_s));
    for (int partida = 1; partida <= 2; ++partida)
        QVERIFY(Ejecutar(u"INSERT INTO DETCOT (SERIE, FOLIO, PARTIDA, DESCRIPCION) VALUES ('C', 25, ?, ?)"_s,
                         {partida, u"ARTICULO %1"_s.arg(partida)}));
    // Related rows of the same series and folio in two more tables, covered by the same check.
    for (const char *tabla : {"DATOSELECTRONICA", "CADENAS"})
        QVERIFY(Ejecutar(u"INSERT INTO "_s + QLatin1String(tabla) + u" (SERIE, FOLIO) VALUES ('C', 25)"_s));
    const QStringList antes = Cuentas();
    QVERIFY(antes.contains(u"COTIZACIONES=1"_s, Qt::CaseInsensitive));
    ErrorBD error;
    QVERIFY2(Mostrar(modo, Cotizacion({}), Impresion(25, qint16(opcion)), error),
             qPrintable(error.descripcion()));
    // Viewers are closed before counting again, so anything they do on closing is counted too.
    CerrarVisores();
    QCOMPARE(Cuentas(), antes);
}

void tst_ImpresionCotizacion::sinFormato_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Modo>("modo");
    QTest::addColumn<QString>("formato");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(Fila(motor, Modo::Impresion, "")) << motor << Modo::Impresion << u"ARCOTIZACIONES"_s;
        QTest::newRow(Fila(motor, Modo::VistaPrevia, ""))
            << motor << Modo::VistaPrevia << u"ARCOTIZACIONESPREVIEW"_s;
    }
}

// A layout nobody registered: nothing shows, nothing is written, and the
// caller learns which one.
void tst_ImpresionCotizacion::sinFormato()
{
    QFETCH(Modo, modo);
    QFETCH(QString, formato);
    // Registering nullptr under the expected name leaves that layout without a format.
    Reporte::RegistrarInforme(formato, nullptr);
    ErrorBD error;
    // Option 1 would write a PDF for a printout, yet the call must fail before anything is
    // written.
    QVERIFY(!Mostrar(modo, Cotizacion({}), Impresion(25, 1), error));
    // The error text names the missing layout through MensajeSinFormato.
    QCOMPARE(error.descripcion(), Reporte::MensajeSinFormato(formato));
    QCOMPARE(FormatoCotizacion::Creados, QStringList());
    QVERIFY(Visores().isEmpty());
    QCOMPARE(Archivos(m_salida->path()), QStringList());
}

#include "tst_ImpresionCotizacion.moc"
