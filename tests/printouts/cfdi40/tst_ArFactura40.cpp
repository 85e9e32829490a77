/*
 * Tests the CFDI 4.0 invoice layout ArFactura40 on documents built by FabricaCfdi and stored in a
 * per-row database: the controls the drivers use, header and total texts, page numbering, per-line
 * taxes and customs data, amounts in words, related CFDI and the QR code. Each data row's tag
 * starts with its engine. init prepares that engine's database, fills the SAT catalogs the layout
 * looks up its texts in, and zeroes Reporte::Detallado, which cleanup resets again. Imprimir
 * inserts a document and Correr reads its rows back and runs the layout, with hooks to edit the
 * rows or the layout's members before the run. Results are read as "Control.Propiedad=valor"
 * strings, as texts per control, or from the PDF through the external pdftotext, pdftoppm and
 * zbarimg tools.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "FilasFactura40Prueba.h"
#include "Pruebas.h"
#include "TextoImpreso.h"
#include "ZonaHorariaPrueba.h"

#include "printouts/cfdi40/ArFactura40.h"

#include "core/base/MensajesGrabadora.h"
#include "output/MedidaTexto.h"
#include "output/Reporte.h"
#include "pac/ModTimbre.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Ajustar = std::function<void(FabricaCfdi::Documento &)>;

// Declared here because Propiedad uses it before its definition further down.
QStringList Impresos(const Documento &doc, const QString &control);

// "Control.Propiedad=valor": the place, size, visibility or text a control
// (or a section, by its name) was left with by the run, or what it printed
// ("Impreso", every print joined by "|").
QString Propiedad(ArFactura40 &informe, const QString &nombre, const QString &propiedad)
{
    // Sections are looked up before controls, so a name used by both reports the section; a
    // section answers Height, and any other property gives its visibility.
    if (propiedad == u"Impreso")
        return Impresos(*informe.Pages(), nombre).join(u'|');
    if (SeccionInforme *s = informe.Seccion(nombre)) {
        if (propiedad == u"Height")
            return QString::number(s->Height);
        return s->Visible ? u"1"_s : u"0"_s;
    }
    // A missing control gives a marker string instead of failing, so the comparison shows which
    // name was not found.
    ControlInforme *c = informe.Control(nombre);
    if (!c)
        return u"<sin control>"_s;
    if (propiedad == u"Top")
        return QString::number(c->Top);
    if (propiedad == u"Height")
        return QString::number(c->Height);
    if (propiedad == u"Visible")
        return c->Visible ? u"1"_s : u"0"_s;
    // Any property other than Top, Height or Visible gives the control's current text, or a marker
    // when the control holds no text.
    if (auto *t = dynamic_cast<ControlTextoInforme *>(c))
        return t->TextoActual();
    return u"<sin texto>"_s;
}

// Each "Control.Propiedad=..." of the list with the value the run left.
QStringList Propiedades(ArFactura40 &informe, const QStringList &esperado)
{
    QStringList real;
    for (const QString &e : esperado) {
        // "Field11.Impreso=2023-01-05T10:20:30" gives "Field11.Impreso" before the first '=',
        // which splits into control "Field11" and property "Impreso"; the rebuilt entry carries
        // the actual value, so it equals the expected entry only when the values match.
        const QString nombre = e.section(u'=', 0, 0);
        real << nombre + u"="_s + Propiedad(informe, nombre.section(u'.', 0, 0), nombre.section(u'.', 1));
    }
    return real;
}

// The texts a control printed, page after page.
QStringList Impresos(const Documento &doc, const QString &control)
{
    // Every element with this control name counts, whatever its kind, in page order.
    QStringList textos;
    for (const PaginaDocumento &p : doc.paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.control == control)
                textos << e.texto;
    return textos;
}

// What each line printed of a sub-report's control: the line is named by
// its description, which prints above its sub-reports.
QStringList PorLinea(const Documento &doc, const QString &control)
{
    QStringList salida;
    QString linea;
    for (const PaginaDocumento &p : doc.paginas)
        for (const ElementoDocumento &e : p.elementos) {
            // Field15 holds the line's description; it is remembered so each later print of the
            // control is tagged with it, as in "CON IMPUESTOS: 002". Prints that come before any
            // description get an empty prefix.
            if (e.control == u"Field15")
                linea = e.texto;
            else if (e.control == control)
                salida << linea + u": "_s + e.texto;
        }
    return salida;
}

FabricaCfdi::Linea Linea(int partida, const QString &descripcion)
{
    // Partida and control both take the line's number, so each line and its detail rows stay
    // matched.
    FabricaCfdi::Linea l;
    l.partida = partida;
    l.control = partida;
    l.descripcion = descripcion;
    return l;
}

// The words of the totals column, from the tax titles' left edge rightwards
// and from SUBTOTAL down to the TOTAL row, each with its height in twips
// under SUBTOTAL.
QStringList ColumnaDeTotales(const Documento &doc, const QList<TextoImpreso::Palabra> &palabras)
{
    // The bounds are SUBTOTAL's page and top, the left edge of the tax titles and the bottom of
    // the TOTAL row; any word outside them is skipped.
    const TextoImpreso::Lugar subtotal = TextoImpreso::LugarDe(doc, u"Label18"_s);
    const int izquierda = TextoImpreso::LugarDe(doc, u"lblImpuestosTrasladados"_s).caja.left();
    const int abajo = TextoImpreso::LugarDe(doc, u"Label20"_s).caja.bottom();
    QStringList columna;
    int arriba = -1;
    for (const TextoImpreso::Palabra &p : palabras) {
        if (p.pagina != subtotal.pagina || p.caja.left() < izquierda || p.caja.top() > abajo ||
            p.caja.bottom() < subtotal.caja.top())
            continue;
        // Offsets are measured from the first word kept, so two runs compare equal when the rows
        // keep their spacing, even if the whole column moved.
        if (arriba < 0)
            arriba = p.caja.top();
        columna << u"%1 %2"_s.arg(p.texto).arg(p.caja.top() - arriba);
    }
    return columna;
}

int Herramienta(const QString &programa, const QStringList &argumentos, QByteArray *salida = nullptr)
{
    QProcess p;
    // Runs the tool and waits up to 60 seconds; a timeout or a crash gives -1, otherwise the exit
    // code, and standard output is captured only when salida is given.
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return -1;
    if (salida)
        *salida = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class tst_ArFactura40 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void controlesDeLosDrivers();
    void rotulosEnteros();
    void encabezado_data();
    void encabezado();
    void fechaEmisionComoGuardada_data();
    void fechaEmisionComoGuardada();
    void paginas_data();
    void paginas();
    void lineas_data();
    void lineas();
    void totales_data();
    void totales();
    void letraEntera_data();
    void letraEntera();
    // This test only needs the engine rows, with no further columns.
    void columnaDeTotales_data() { AgregarMotores(); }
    void columnaDeTotales();
    void cerosSinDesglose_data();
    void cerosSinDesglose();
    void relacionados_data();
    void relacionados();
    void codigoQR_data();
    void codigoQR();

private:
    // Inserts the document with an electronic-data row of its own (not
    // stamped), as a saved document has.
    bool Insertar(const FabricaCfdi::Documento &d);
    // Inserts the document and prints it (Correr).
    std::unique_ptr<ArFactura40> Imprimir(const FabricaCfdi::Documento &d, bool pdf = false,
                                          const std::function<void(FilasDocumento &)> &filas = {},
                                          const std::function<void(ArFactura40 &)> &miembros = {})
    {
        return Insertar(d) ? Correr(d, pdf, filas, miembros) : nullptr;
    }
    // Reads the stored document's rows and runs the layout on them (without
    // a PDF unless 'pdf'); the layout, or null when a step failed.
    std::unique_ptr<ArFactura40> Correr(const FabricaCfdi::Documento &d, bool pdf = false,
                                        const std::function<void(FilasDocumento &)> &filas = {},
                                        const std::function<void(ArFactura40 &)> &miembros = {});
    QString TextoPdf(const QString &ruta);

    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // Created for each row by PrepararCaso; the PDFs are written under its path.
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_ArFactura40)

void tst_ArFactura40::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    // The test data folder must be valid and hold the SAT seal data before any row runs.
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_ArFactura40::init()
{
    // The part of the tag before ':' names the engine; tests without data rows have an empty tag
    // and so run with no database.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // no database
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    Reporte::Detallado = 0;
    // Each entry's first word is the table, which is emptied before the listed rows are inserted
    // into its two named columns, so the catalogs hold exactly these keys.
    const QList<std::pair<QString, QList<QStringList>>> catalogos = {
        {u"CAT_IMPUESTO (C_IMPUESTO, DESCRIPCION)"_s,
         {{u"001"_s, u"ISR"_s}, {u"002"_s, u"IVA"_s}, {u"003"_s, u"IEPS"_s}}},
        {u"CAT_REGIMENFISCAL (C_REGIMENFISCAL, DESCRIPCION)"_s,
         {{u"601"_s, u"General de Ley Personas Morales"_s}}},
        {u"CAT_USOCFDI (C_USOCFDI, DESCRIPCION)"_s, {{u"G03"_s, u"Gastos en general"_s}}},
        {u"CAT_OBJETOIMP (C_OBJETOIMP, DESCRIPCION)"_s,
         {{u"01"_s, u"No objeto de impuesto."_s}, {u"02"_s, u"Sí objeto de impuesto."_s}}},
        {u"CAT_CLAVEUNIDAD (C_CLAVEUNIDAD, NOMBRE)"_s, {{u"H87"_s, u"Pieza"_s}}},
        {u"CAT_FORMAPAGO (C_FORMAPAGO, DESCRIPCION)"_s, {{u"01"_s, u"Efectivo"_s}}},
        {u"CAT_METODOPAGO (C_METODOPAGO, DESCRIPCION)"_s, {{u"PUE"_s, u"Pago en una sola exhibición"_s}}},
        {u"CAT_TIPODECOMPROBANTE (C_TIPODECOMPROBANTE, DESCRIPCION)"_s,
         {{u"I"_s, u"Ingreso"_s}, {u"E"_s, u"Egreso"_s}}},
        {u"CAT_PERIODICIDAD (C_PERIODICIDAD, DESCRIPCION)"_s, {{u"04"_s, u"Mensual"_s}}},
        {u"CAT_MESES (C_MESES, DESCRIPCION)"_s, {{u"01"_s, u"Enero"_s}}}};
    for (const auto &[tabla, filas] : catalogos) {
        QVERIFY(Ejecutar(u"DELETE FROM "_s + tabla.section(u' ', 0, 0)));
        for (const QStringList &fila : filas)
            QVERIFY(Ejecutar(u"INSERT INTO "_s + tabla + u" VALUES (?, ?)"_s, {fila.at(0), fila.at(1)}));
    }
}

void tst_ArFactura40::cleanup()
{
    // Detallado is static; zeroing it keeps a row that changed it from affecting the next one.
    Reporte::Detallado = 0;
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

bool tst_ArFactura40::Insertar(const FabricaCfdi::Documento &d)
{
    // FabricaCfdi::Insertar alone leaves no electronic-data row; this adds one keyed only by
    // series and folio, with no stamp.
    return FabricaCfdi::Insertar(d) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO) VALUES (?, ?)"_s, {d.serie, d.folio});
}

std::unique_ptr<ArFactura40> tst_ArFactura40::Correr(const FabricaCfdi::Documento &d, bool pdf,
                                                     const std::function<void(FilasDocumento &)> &filas,
                                                     const std::function<void(ArFactura40 &)> &miembros)
{
    FilasDocumento documento;
    if (!FilasFactura40Prueba::Leer(d.serie, d.folio, d.tabla, d.tablaLineas, documento))
        return nullptr;
    // The rows hook runs before the rows are handed to the layout, so it can reorder or edit what
    // the layout will read.
    if (filas)
        filas(documento);
    auto informe = std::make_unique<ArFactura40>();
    informe->sSerie = d.serie;
    informe->lFolio = d.folio;
    // The line count comes from the built document, not from the rows read back.
    informe->registros = d.lineas.size();
    informe->RUTA = m_salida->path();
    informe->DESGLOCE = 1;
    informe->TipoDeComprobante = d.tipo;
    // A run without pdf sets MustStateOpen; the rows that ask for a PDF read the file through
    // RutaPdf afterwards.
    informe->MustStateOpen = !pdf;
    // The drivers keep the watermark for cancelled documents only.
    informe->Watermark = {};
    informe->Asignar(std::move(documento));
    // The members hook runs after all the defaults above and after Asignar, so a test's own
    // setting, such as DESGLOCE or DAduanales, takes effect.
    if (miembros)
        miembros(*informe);
    if (!informe->Ejecutar()) {
        // The layout's own error is logged so that a null result explains itself in the test
        // output.
        qWarning() << "El informe no corrió:" << informe->ErrorEjecucion().descripcion();
        return nullptr;
    }
    return informe;
}

QString tst_ArFactura40::TextoPdf(const QString &ruta)
{
    QByteArray salida;
    // pdftotext with -layout writes to standard output ("-"); any failure gives an empty string,
    // which makes the later contains checks fail.
    if (Herramienta(u"pdftotext"_s, {u"-layout"_s, ruta, u"-"_s}, &salida) != 0)
        return {};
    return QString::fromUtf8(salida);
}

// Every control the print drivers set by name is there, in the section
// they look for it in.
void tst_ArFactura40::controlesDeLosDrivers()
{
    // Registering makes the name known to Reporte::CrearInforme for this test.
    RegistrarArFactura40();
    const std::shared_ptr<InformeDocumento> informe = Reporte::CrearInforme(u"arfactura40"_s);
    QVERIFY(dynamic_cast<ArFactura40 *>(informe.get()));
    QStringList faltan;
    QStringList nombres = {
        u"lblLetra"_s, u"lblFactura"_s,    u"Label15"_s,   u"Label16"_s,   u"Label17"_s,   u"Label39"_s,
        u"Label33"_s,  u"txtExpedidoEn"_s, u"Image2"_s,    u"ANIPAGA"_s,   u"FECHAPAGA"_s, u"DIAPAGARE"_s,
        u"IMPAGARE"_s, u"IMPPAGARE"_s,     u"LBLPORINT"_s, u"LBLPPLAZO"_s, u"Label72"_s,   u"Label73"_s,
        u"Shape4"_s,   u"Shape5"_s,        u"Line3"_s,     u"Line4"_s};
    // Adds Label42 through Label63, 22 more names.
    for (int i = 42; i <= 63; ++i)
        nombres << u"Label"_s + QString::number(i);
    // Every missing name is gathered, so one failure lists them all.
    for (const QString &n : nombres)
        if (!informe->Control(n))
            faltan << n;
    QCOMPARE(faltan, QStringList());
    const QList<std::pair<QString, QString>> secciones = {
        {u"GroupFooter4"_s, u"ANIPAGA"_s},      {u"GroupFooter5"_s, u"LBLGARANTIA"_s},
        {u"GroupFooter6"_s, u"IMGCUPON"_s},     {u"GroupFooter7"_s, u"LBLSERVICIO"_s},
        {u"GroupFooter8"_s, u"ImgPromocion"_s}, {u"GroupFooter3"_s, u"SubAddenda"_s}};
    // Each control must be found inside the named section, not merely somewhere in the layout.
    for (const auto &[seccion, control] : secciones) {
        QVERIFY2(informe->Seccion(seccion), qPrintable(seccion));
        QVERIFY2(informe->Seccion(seccion)->Control(control), qPrintable(seccion + u" "_s + control));
    }
}

// Each caption of the receiver's block fits on its one line: a wrapped
// caption loses its second line under the next row.
void tst_ArFactura40::rotulosEnteros()
{
    // A bare layout is enough: the captions, fonts and widths are those of the design, with no
    // data involved.
    ArFactura40 informe;
    QStringList cortados;
    // The receiver's block, a line's keys and the totals' one-line captions.
    for (const char *nombre : {"Label36", "Label37", "Label71", "lblCP", "Label38", "lblRFC", "Label41",
                               "lblRegimenFiscalReceptor", "Label96", "Label95", "Label99", "Label100",
                               "lblObjetoImp", "lblComprobante", "lblMoneda", "lblTipoCambio", "lblMetodoPago",
                               "Label23"}) {
        const auto *rotulo = dynamic_cast<EtiquetaInforme *>(informe.Control(QLatin1String(nombre)));
        QVERIFY2(rotulo, nombre);
        // A caption wider than its control, measured in its own font, would wrap; every such
        // caption is listed in the failure.
        if (MedidaTexto::Ancho(rotulo->Caption, rotulo->Font) > rotulo->Width)
            cortados << rotulo->Caption;
    }
    QCOMPARE(cortados.join(u", "_s), QString());
}

void tst_ArFactura40::encabezado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("esperado");
    // Each case lists only the properties it checks; the first case also pins the printed issue
    // date and the header's height.
    const QList<std::pair<const char *, QStringList>> casos = {
        {"lugar con sucursal",
         {u"txtExpedidoEn.Text=06000 - Ciudad, Estado"_s, u"Field11.Impreso=2023-01-05T10:20:30"_s,
          u"lblFactura.Text=FACTURA"_s, u"ReportHeader.Height=4880"_s,
          u"txtRegimen.Text=601 - General de Ley Personas Morales"_s,
          u"txtUsoCFDI.Text=G03 - Gastos en general"_s}},
        {"lugar sin sucursal", {u"txtExpedidoEn.Text=64010"_s}},
        {"factura global",
         {u"lblFactura.Text=FACTURA GLOBAL"_s, u"ReportHeader.Height=5625"_s,
          u"txtPeriodicidad.Text=04 - Mensual"_s, u"txtMeses.Text=01 - Enero"_s, u"txtAnio.Text=2023"_s}},
        {"público en otra letra", {u"lblFactura.Text=FACTURA"_s, u"ReportHeader.Height=4880"_s}},
        {"nota de crédito",
         {u"lblFactura.Text=NOTA DE CRÉDITO"_s, u"txtTipoDeComprobante.Text=E - Egreso"_s}},
        {"claves desconocidas",
         {u"txtRegimen.Text="_s, u"txtUsoCFDI.Text="_s, u"txtRegimenFiscalReceptor.Text="_s}},
        {"atributo del adquirente",
         {u"txtFacAtrAdquierente.Text=1234567890"_s, u"txtFacAtrAdquierente.Visible=1"_s,
          u"lblFacAtrAdquierente.Visible=1"_s}},
        {"sin atributo del adquirente",
         {u"txtFacAtrAdquierente.Visible=0"_s, u"lblFacAtrAdquierente.Visible=0"_s}}};
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, esperado] : casos)
            QTest::newRow(NombreFila(motor, caso)) << QString::fromUtf8(caso) << esperado;
}

// The report header: place of issue, title, catalog texts and the block of
// the global invoice.
void tst_ArFactura40::encabezado()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, esperado);
    FabricaCfdi::Documento d;
    // Gives the branch with postal code 06000 a city and state, so a place of issue matching it
    // prints "06000 - Ciudad, Estado", while 64010, which matches no branch, prints the code
    // alone.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET CP = '06000', CIUDAD = 'Ciudad', ESTADO = 'Estado'"_s));
    d.lugar = u"06000"_s;
    if (caso == u"lugar sin sucursal")
        d.lugar = u"64010"_s;
    if (caso == u"factura global" || caso == u"público en otra letra") {
        // Both public cases use the same RFC, but only the global one stores period, month and
        // year, and the header grows from 4880 to 5625 to hold that block; the name written in
        // other letter case must not make the invoice global.
        d.rfc = u"XAXX010101000"_s;
        d.nombre = caso == u"factura global" ? u"PUBLICO EN GENERAL"_s : u"Publico en General"_s;
        d.regimenReceptor = u"616"_s;
        d.usoCfdi = u"S01"_s;
        if (caso == u"factura global")
            d.informacionGlobal = {u"04"_s, u"01"_s, u"2023"_s};
    }
    if (caso == u"nota de crédito") {
        d.tabla = u"NOTASCRED"_s;
        d.tablaLineas = u"DETNCRED"_s;
        d.serie = u"NC"_s;
        d.tipo = u"E"_s;
    }
    // Keys that the catalogs filled in init lack print as empty texts.
    if (caso == u"claves desconocidas") {
        d.regimen = u"999"_s;
        d.regimenReceptor = u"998"_s;
        d.usoCfdi = u"ZZZ"_s;
    }
    if (caso == u"atributo del adquirente")
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET FACATRADQUIRENTE = '1234567890'"_s));
    if (caso == u"sin atributo del adquirente")
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET FACATRADQUIRENTE = NULL"_s));
    const auto informe = Imprimir(d, false, {}, [&](ArFactura40 &a) {
        // The title comes from the data, whatever the driver set.
        a.TipoDeComprobante = u"I"_s;
    });
    QVERIFY(informe);
    QCOMPARE(Propiedades(*informe, esperado), esperado);
    // After the run TipoDeComprobante equals the document's type, so the "I" set above was
    // replaced from the data; for the credit note that type is "E".
    QCOMPARE(informe->TipoDeComprobante, d.tipo);
}

void tst_ArFactura40::fechaEmisionComoGuardada_data()
{
    // The rows, with their guardada and impresa columns, come from ZonaHorariaPrueba.
    ZonaHorariaPrueba::FilasCambioDeHorario();
}

// The issue date prints as the invoice stored it on a workstation whose
// clock skipped or repeated that hour, read and printed there.
void tst_ArFactura40::fechaEmisionComoGuardada()
{
    QFETCH(QString, guardada);
    QFETCH(QString, impresa);
    FabricaCfdi::Documento d;
    d.fecha = guardada;
    QVERIFY(Insertar(d));
    // The zone is set after the insert, so only the reading and printing happen under Mexico
    // City's rules.
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    const auto informe = Correr(d);
    QVERIFY(informe);
    QCOMPARE(Propiedad(*informe, u"Field11"_s, u"Impreso"_s), impresa);
}

void tst_ArFactura40::paginas_data()
{
    QTest::addColumn<int>("lineas");
    QTest::addColumn<double>("estimadas");
    // These pairs follow one estimated page per 16 lines, rounded up: 16 gives 1, 17 gives 2, 32
    // gives 2, 33 and 40 give 3.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[n, paginas] : {std::pair{16, 1.0}, std::pair{17, 2.0}, std::pair{32, 2.0},
                                         std::pair{33, 3.0}, std::pair{40, 3.0}})
            QTest::newRow(NombreFila(motor, QByteArray::number(n).append(" líneas").constData()))
                << n << paginas;
}

// The page estimate, and what every page prints: the legend and "n/N" on
// each, the issuer's seal caption on the last, however many pages the
// estimate was wrong by.
void tst_ArFactura40::paginas()
{
    QFETCH(int, lineas);
    QFETCH(double, estimadas);
    FabricaCfdi::Documento d;
    d.lineas.clear();
    for (int i = 1; i <= lineas; ++i)
        d.lineas << Linea(i, u"ARTICULO %1"_s.arg(i));
    // Only the 40-line row writes a PDF, to check the same pages in the file.
    const bool pdf = lineas == 40;
    const auto informe = Imprimir(d, pdf);
    QVERIFY(informe);
    QCOMPARE(informe->paginas, estimadas);
    QCOMPARE(informe->Lineas(), lineas);
    const Documento &doc = *informe->Pages();
    const int total = doc.paginas.size();
    // Even 16 lines, estimated at one page, must print on two or more.
    QVERIFY(total >= 2);
    for (int p = 0; p < total; ++p) {
        // A copy holding only page p lets Impresos count that page's prints alone.
        Documento una = doc;
        una.paginas = {doc.paginas.at(p)};
        QCOMPARE(Impresos(una, u"Label34"_s),
                 QStringList{u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s});
        // Field20 and Field24 together print the page number and the page total, as in 1/3.
        QCOMPARE(Impresos(una, u"Field20"_s) + Impresos(una, u"Field24"_s),
                 (QStringList{QString::number(p + 1), QString::number(total)}));
        // Label30, the issuer's seal caption, appears on the last page and on no other.
        QCOMPARE(Impresos(una, u"Label30"_s).size(), p == total - 1 ? 1 : 0);
    }
    // A second run of the same layout prints the same pages.
    const QStringList cabeceras = Impresos(doc, u"Label8"_s);
    // Running the same layout again must not add pages or lines left over from the first run.
    QVERIFY(informe->Ejecutar());
    QCOMPARE(Impresos(*informe->Pages(), u"Label8"_s), cabeceras);
    QCOMPARE(informe->Lineas(), lineas);
    if (!pdf)
        return;
    const QString texto = TextoPdf(informe->RutaPdf());
    // pdftotext separates pages with form feeds; empty pieces are dropped so the count matches the
    // document's pages.
    const QStringList paginasPdf = texto.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(paginasPdf.size(), total);
    for (int p = 0; p < total; ++p) {
        QVERIFY2(paginasPdf[p].contains(u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s),
                 qPrintable(paginasPdf[p]));
        // Matches "p / N" with any spacing around the slash, each number as a whole word.
        const QRegularExpression n(u"\\b%1\\s*/\\s*%2\\b"_s.arg(p + 1).arg(total));
        QVERIFY2(n.match(paginasPdf[p]).hasMatch(), qPrintable(paginasPdf[p]));
    }
    QVERIFY(paginasPdf.last().contains(u"SELLO DIGITAL DEL EMISOR"_s));
}

void tst_ArFactura40::lineas_data()
{
    QTest::addColumn<int>("detallado");
    QTest::addColumn<int>("aduanales");
    QTest::addColumn<QStringList>("aduanas");
    // Customs numbers appear prefixed by their line's description, as PorLinea reports them.
    const QStringList conAduanas = {u"CON IMPUESTOS: 23  47  3807  3001234"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Customs data prints only when both Detallado and DAduanales are 1; with either one 0,
        // none prints.
        QTest::newRow(NombreFila(motor, "con detalle y aduanas")) << 1 << 1 << conAduanas;
        QTest::newRow(NombreFila(motor, "sin detalle")) << 0 << 1 << QStringList();
        QTest::newRow(NombreFila(motor, "sin aduanas")) << 1 << 0 << QStringList();
    }
}

// Each line prints only its own taxes (object "02", in the order of their
// Partida) and, when asked, its own customs data; a line of free text
// prints no quantity, price or amount.
void tst_ArFactura40::lineas()
{
    QFETCH(int, detallado);
    QFETCH(int, aduanales);
    QFETCH(QStringList, aduanas);
    FabricaCfdi::Documento d;
    // An IEPS at a 0.08 rate, the taxed line's second tax after the default one.
    FabricaCfdi::Impuesto ieps;
    ieps.impuesto = u"003"_s;
    ieps.tasa = u"0.08"_s;
    ieps.importe = u"8"_s;
    FabricaCfdi::Linea gravada = Linea(1, u"CON IMPUESTOS"_s);
    gravada.impuestos = {FabricaCfdi::Impuesto(), ieps};
    gravada.aduanas = {u"23  47  3807  3001234"_s};
    // Object "01" marks the line as not subject to tax, so it prints no tax rows.
    FabricaCfdi::Linea exenta = Linea(2, u"NO OBJETO"_s);
    exenta.objetoImp = u"01"_s;
    FabricaCfdi::Linea texto = Linea(3, u"SOLO TEXTO"_s);
    // Zero quantity, price and amount with no taxes make a text-only line, which prints empty
    // cells.
    texto.cantidad = u"0"_s;
    texto.precio = u"0"_s;
    texto.importe = u"0"_s;
    texto.impuestos.clear();
    FabricaCfdi::Linea sinControl = Linea(4, u"SIN CONTROL"_s);
    // A line whose control is null still prints its quantity, price and amount.
    sinControl.control = QVariant();
    d.lineas = {gravada, exenta, texto, sinControl};
    Reporte::Detallado = qint16(detallado);
    const auto informe = Imprimir(
        d, false,
        [](FilasDocumento &filas) {
            // The IEPS goes first in the table but is the line's second tax.
            FilasInforme &impuestos = filas.Tabla(u"IMPUESTOS"_s);
            const int partida = impuestos.Indice(u"PARTIDA"_s);
            const int impuesto = impuestos.Indice(u"IMPUESTO"_s);
            // Every IEPS row gets partida 2 and the table is reversed, so the layout must order by
            // partida to print 002 before 003.
            for (QVariantList &fila : impuestos.filas)
                if (fila[impuesto].toString() == u"003")
                    fila[partida] = 2;
            std::reverse(impuestos.filas.begin(), impuestos.filas.end());
        },
        [&](ArFactura40 &a) { a.DAduanales = qint16(aduanales); });
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    // Only the taxed line prints tax rows: the IVA, 002, with 16.00 and the IEPS, 003, with 8.00.
    QCOMPARE(PorLinea(doc, u"txtImpuesto"_s),
             (QStringList{u"CON IMPUESTOS: 002"_s, u"CON IMPUESTOS: 003"_s}));
    QCOMPARE(PorLinea(doc, u"txtImporteImpuesto"_s),
             (QStringList{u"CON IMPUESTOS: 16.00"_s, u"CON IMPUESTOS: 8.00"_s}));
    QCOMPARE(PorLinea(doc, u"txtNoPedimento"_s), aduanas);
    QCOMPARE(Impresos(doc, u"txtObjetoImp"_s),
             (QStringList{u"02 - Sí objeto de impuesto."_s, u"01 - No objeto de impuesto."_s,
                          u"02 - Sí objeto de impuesto."_s, u"02 - Sí objeto de impuesto."_s}));
    // The third, text-only line prints empty quantity, price and amount; the other lines print 2,
    // 50.00 and 100.00.
    QCOMPARE(Impresos(doc, u"Field27"_s), (QStringList{u"2"_s, u"2"_s, QString(), u"2"_s}));
    QCOMPARE(Impresos(doc, u"txtPrecio"_s), (QStringList{u"50.00"_s, u"50.00"_s, QString(), u"50.00"_s}));
    QCOMPARE(Impresos(doc, u"Field25"_s), (QStringList{u"100.00"_s, u"100.00"_s, QString(), u"100.00"_s}));
    QCOMPARE(Impresos(doc, u"txtClaveUnidad"_s).first(), u"H87 - Pieza"_s);
    // A key the catalog lacks prints empty.
    QCOMPARE(Impresos(doc, u"txtClaveProdServ"_s).first(), QString());
}

void tst_ArFactura40::totales_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("esperado");
    // The fiscal block's positions for an invoice with one IVA row and no observations; only the
    // IVA 16 case checks them.
    const QStringList pie = {
        u"Label78.Top=1430"_s,       u"txtMetodoPago.Top=1430"_s,  u"imgCBB.Top=1490"_s,
        u"Label30.Top=1685"_s,       u"Field9.Top=1865"_s,         u"LabelSelloSat.Top=2270"_s,
        u"FieldSelloSat.Top=2450"_s, u"Label35.Top=2855"_s,        u"Field16.Top=3035"_s,
        u"Shape6.Height=3640"_s,     u"GroupFooter2.Height=3745"_s};
    // The TOTAL row, Label20 and Field28, sits at 950 with no tax rows, at 1160 with the IVA row
    // and at 1220 with the withheld ISR, as the rows close up.
    const QList<std::pair<const char *, QStringList>> casos = {
        {"sin impuestos",
         {u"Label20.Top=950"_s, u"Field28.Top=950"_s, u"lblTituloIvaTras.Visible=0"_s,
          u"lblIvaExento.Visible=0"_s, u"lblImpuestosRetenidos.Visible=0"_s, u"lblTituloIsrRet.Visible=0"_s,
          u"lblImpuestosTrasladados.Visible=1"_s}},
        {"IVA 16",
         QStringList{u"lblTituloIvaTras.Visible=1"_s, u"txtIvaTras.Text=$16.00"_s,
                     u"lblTituloIvaRet.Top=1110"_s, u"Label20.Top=1160"_s, u"Field28.Top=1160"_s,
                     u"Field33.Height=0"_s, u"Field28.Text=$116.00"_s, u"txtFormaPago.Text=01 - Efectivo"_s,
                     u"txtMetodoPago.Text=PUE - Pago en una sola exhibición"_s} +
             pie},
        {"con observaciones", {u"Field33.Height=840"_s, u"Label78.Top=2055"_s, u"txtMetodoPago.Top=2055"_s}},
        {"IEPS por tasa y por cuota",
         {u"txtIepsTras.Text=$10.50"_s, u"lblTituloIepsTras.Visible=1"_s, u"lblTituloIepsTras.Top=630"_s}},
        {"ISR retenido por nombre y por clave",
         {u"txtIsrRet.Text=$10.00"_s, u"lblTituloIsrRet.Visible=1"_s, u"lblImpuestosRetenidos.Visible=1"_s,
          u"lblTituloIsrRet.Top=900"_s, u"Label20.Top=1220"_s}},
        {"IVA exento",
         {u"lblIvaExento.Visible=1"_s, u"txtIvaExento.Text=$0.00"_s, u"lblTituloIvaTras.Visible=0"_s}},
        {"euro por su clave",
         {u"Field28.Text=€116.00"_s, u"txtIvaTras.Text=€16.00"_s, u"Field18.Text=€100.00"_s}},
        // One page: the totals print before the page's footer finds the
        // generic receiver, with their amounts.
        {"público sin desglose",
         {u"Field18.Impreso=$100.00"_s, u"Field21.Impreso=$ 0.00"_s, u"Field28.Impreso=$116.00"_s}}};
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, esperado] : casos)
            QTest::newRow(NombreFila(motor, caso)) << QString::fromUtf8(caso) << esperado;
}

// The tax summary closes up the rows that apply and the fiscal block
// follows the TOTAL row, or the observations when they reach lower.
void tst_ArFactura40::totales()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, esperado);
    FabricaCfdi::Documento d;
    // The default document's first tax on its first line; the cases edit it in place.
    FabricaCfdi::Impuesto &iva = d.lineas[0].impuestos[0];
    if (caso == u"sin impuestos") {
        d.lineas[0].impuestos.clear();
        d.totalTrasladados = {};
    } else if (caso == u"IEPS por tasa y por cuota") {
        FabricaCfdi::Impuesto tasa, cuota;
        // One IEPS named by name at a rate and one named by key as a quota: 8 plus 2.5 must add up
        // to the printed $10.50.
        tasa.impuesto = u"IEPS"_s;
        tasa.tasa = u"0.08"_s;
        tasa.importe = u"8"_s;
        cuota.impuesto = u"003"_s;
        cuota.factor = u"Cuota"_s;
        cuota.tasa = u"1.25"_s;
        cuota.importe = u"2.5"_s;
        d.lineas[0].impuestos = {tasa, cuota};
    } else if (caso == u"ISR retenido por nombre y por clave") {
        FabricaCfdi::Impuesto nombre, clave;
        // Two withheld ISR of 5 each, one named "ISR" and one keyed "001", must add up to $10.00.
        nombre.tipo = clave.tipo = u"Retencion"_s;
        nombre.impuesto = u"ISR"_s;
        clave.impuesto = u"001"_s;
        nombre.tasa = clave.tasa = u"0.05"_s;
        nombre.importe = clave.importe = u"5"_s;
        d.lineas[0].impuestos = {nombre, clave};
    } else if (caso == u"IVA exento") {
        // An exempt IVA has neither rate nor amount; it prints in its own row at $0.00 and hides
        // the transferred IVA row.
        iva.factor = u"Exento"_s;
        iva.tasa = QVariant();
        iva.importe = QVariant();
    } else if (caso == u"euro por su clave") {
        d.moneda = u"EUR"_s;
    } else if (caso == u"público sin desglose") {
        d.rfc = u"XAXX010101000"_s;
    }
    QVERIFY(Insertar(d));
    // The observations are written to the table after the insert; their height pushes the fiscal
    // block from 1430 down to 2055.
    if (caso == u"con observaciones")
        QVERIFY(
            Ejecutar(u"UPDATE FACTURAS SET OBSERVACIONES = 'Entregar en el almacén de la calle Norte'"_s));
    const auto informe =
        Correr(d, false, {}, [&](ArFactura40 &a) { a.DESGLOCE = caso == u"público sin desglose" ? 0 : 1; });
    QVERIFY(informe);
    QCOMPARE(Propiedades(*informe, esperado), esperado);
}

void tst_ArFactura40::letraEntera_data()
{
    QTest::addColumn<QString>("control");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "importe con letra")) << u"lblLetra"_s;
        QTest::newRow(NombreFila(motor, "pagaré")) << u"Label49"_s;
    }
}

// The words of a total of hundreds of millions print whole on their two
// lines, under the totals and in the promissory note, whose box still holds
// its clauses and signatures.
void tst_ArFactura40::letraEntera()
{
    QFETCH(QString, control);
    // The words for 773,333,333.33, long enough to need two lines.
    const QString letra = u"( SETECIENTOS SETENTA Y TRES MILLONES TRESCIENTOS TREINTA Y TRES MIL TRESCIENTOS "
                          u"TREINTA Y TRES PESOS 33/100 M.N.)"_s;
    FabricaCfdi::Documento d;
    d.total = u"773333333.33"_s;
    QVERIFY(Insertar(d));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET LETRA = ?"_s, {letra}));
    // Showing GroupFooter4 makes the promissory note print, and Label49 holds the words there.
    const auto informe = Correr(d, false, {}, [](ArFactura40 &a) {
        // What the driver does for an invoice with a promissory note.
        a.Seccion(u"GroupFooter4"_s)->Visible = true;
    });
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    QCOMPARE(Impresos(doc, control), QStringList{letra});
    // An empty result from Entero is what the test takes as every word printed whole.
    QCOMPARE(TextoImpreso::Entero(doc, TextoImpreso::Palabras(doc), control), QString());
    if (control != u"Label49")
        return;
    QRect caja;
    QRect nota;
    // Shape4's place is the note's box; every non-empty text of GroupFooter4 on the last page is
    // joined into one rectangle, which must lie inside that box.
    for (const ElementoDocumento &e : doc.paginas.last().elementos) {
        if (e.control == u"Shape4")
            caja = e.lugar;
        else if (e.seccion == u"GroupFooter4" && !e.texto.isEmpty())
            nota |= e.lugar;
    }
    QVERIFY(!nota.isNull());
    QVERIFY2(caja.contains(nota), qPrintable(u"%1 %2"_s.arg(caja.bottom()).arg(nota.bottom())));
}

// The totals column beside the amount in words keeps its rows where they
// are, one under the other, when the words take two lines: only what lies
// under the words moves down.
void tst_ArFactura40::columnaDeTotales()
{
    FabricaCfdi::Documento d;
    // An IEPS, a withheld IVA and a withheld ISR, plus a second, exempt line, make every row of
    // the totals column print.
    FabricaCfdi::Impuesto ieps, ivaRetenido, isrRetenido;
    ieps.impuesto = u"003"_s;
    ieps.tasa = u"0.08"_s;
    ieps.importe = u"8"_s;
    ivaRetenido.tipo = isrRetenido.tipo = u"Retencion"_s;
    ivaRetenido.tasa = u"0.106667"_s;
    ivaRetenido.importe = u"10.67"_s;
    isrRetenido.impuesto = u"001"_s;
    isrRetenido.tasa = u"0.10"_s;
    isrRetenido.importe = u"10"_s;
    d.lineas[0].impuestos << ieps << ivaRetenido << isrRetenido;
    FabricaCfdi::Linea exenta = Linea(2, u"EXENTA"_s);
    exenta.impuestos[0].factor = u"Exento"_s;
    exenta.impuestos[0].tasa = exenta.impuestos[0].importe = QVariant();
    d.lineas << exenta;
    QVERIFY(Insertar(d));
    // The same invoice printed with words of one line, then of two.
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET LETRA = '( CIENTO DIECISEIS PESOS 00/100 M.N.)'"_s));
    const auto unaLinea = Correr(d);
    QVERIFY(unaLinea);
    const QStringList esperada =
        ColumnaDeTotales(*unaLinea->Pages(), TextoImpreso::Palabras(*unaLinea->Pages()));
    // Each caption must appear followed by its offset in the one-line column, so every row is
    // present before the two prints are compared.
    for (const QString &rotulo : {u"SUBTOTAL:"_s, u"DESCUENTO:"_s, u"TRASLADADOS"_s, u"IVA:"_s, u"EXENTO:"_s,
                                  u"IEPS:"_s, u"RETENIDOS"_s, u"ISR:"_s, u"TOTAL:"_s})
        QVERIFY2(esperada.indexOf(QRegularExpression(rotulo + u" \\d+"_s)) >= 0,
                 qPrintable(rotulo + u" falta en "_s + esperada.join(u", "_s)));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET LETRA = '( UN MILLON SETECIENTOS SETENTA Y SIETE MIL SETECIENTOS "
                     u"SETENTA Y SIETE PESOS 77/100 M.N.)'"_s));
    const auto dosLineas = Correr(d);
    QVERIFY(dosLineas);
    const Documento &doc = *dosLineas->Pages();
    const QList<TextoImpreso::Palabra> palabras = TextoImpreso::Palabras(doc);
    // The box of the printed words is taller than lblLetra's design height, which shows they took
    // a second line.
    QVERIFY(TextoImpreso::LugarDe(doc, u"lblLetra"_s).caja.height() >
            dosLineas->Control(u"lblLetra"_s)->Height);
    QCOMPARE(TextoImpreso::Entero(doc, palabras, u"lblLetra"_s), QString());
    // The same words at the same offsets from the first word as in the one-line print.
    QCOMPARE(ColumnaDeTotales(doc, palabras), esperada);
}

void tst_ArFactura40::cerosSinDesglose_data()
{
    QTest::addColumn<int>("lineas");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<int>("desglose");
    QTest::addColumn<QStringList>("esperado");
    const QString leyenda = u"Label23.Impreso=Pago en una sola exhibición"_s;
    // With breakdown, or for another receiver, the amounts print as stored: subtotal $100.00,
    // discount $ 10.00, IVA $14.40 and total $104.40.
    const QStringList importes = {u"Field18.Impreso=$100.00"_s, u"Field21.Impreso=$ 10.00"_s,
                                  u"txtIvaTras.Impreso=$14.40"_s, u"Field28.Impreso=$104.40"_s};
    // Only subtotal and discount become 0.00; the IVA and the total still print their amounts.
    const QStringList ceros = {u"Field18.Impreso=0.00"_s, u"Field21.Impreso=0.00"_s,
                               u"txtIvaTras.Impreso=$14.40"_s, u"Field28.Impreso=$104.40"_s};
    const QString publico = u"XAXX010101000"_s;
    const QList<std::tuple<const char *, int, QString, int, QStringList>> casos = {
        // The totals fit on the one page the estimate counts: they print
        // before its footer, with their amounts and without the legend.
        {"una página, público", 1, publico, 0, importes + QStringList{u"Label23.Impreso="_s}},
        {"una página, extranjero", 1, u"XEXX010101000"_s, 0, importes + QStringList{u"Label23.Impreso="_s}},
        {"última página estimada, público", 17, publico, 0, importes + QStringList{u"Label23.Impreso="_s}},
        // Sixteen lines with their taxes run past the one page estimated:
        // the totals come after its footer.
        {"tras la página estimada, público", 16, publico, 0, ceros + QStringList{leyenda}},
        {"tras la página estimada, con desglose", 16, publico, 1, importes + QStringList{leyenda}},
        {"tras la página estimada, otro receptor", 16, u"URE180429TM6"_s, 0, importes + QStringList{leyenda}}};
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, lineas, rfc, desglose, esperado] : casos)
            QTest::newRow(NombreFila(motor, caso)) << lineas << rfc << desglose << esperado;
}

// The generic receiver without breakdown prints its subtotal and discount
// as "0.00" only in totals that come after the footer of the page the
// estimate takes for the last, which also shows them the single-payment
// legend.
void tst_ArFactura40::cerosSinDesglose()
{
    QFETCH(int, lineas);
    QFETCH(QString, rfc);
    QFETCH(int, desglose);
    QFETCH(QStringList, esperado);
    FabricaCfdi::Documento d;
    d.rfc = rfc;
    d.nombre = u"PUBLICO EN GENERAL"_s;
    d.subtotal = u"100"_s;
    d.descuento = u"10"_s;
    // A subtotal of 100 less the discount of 10 leaves a base of 90, whose IVA is 14.40, so the
    // total is 104.40.
    d.totalTrasladados = u"14.40"_s;
    d.total = u"104.40"_s;
    FabricaCfdi::Linea linea = Linea(1, u"ARTICULO 1"_s);
    linea.descuento = u"10"_s;
    linea.impuestos[0].base = u"90"_s;
    linea.impuestos[0].importe = u"14.40"_s;
    d.lineas = {linea};
    for (int i = 2; i <= lineas; ++i) {
        FabricaCfdi::Linea otra = Linea(i, u"ARTICULO %1"_s.arg(i));
        otra.cantidad = otra.precio = otra.importe = u"0"_s;
        otra.impuestos.clear();
        otra.objetoImp = u"01"_s;
        // Sixteen lines reach the next page only with their taxes' tables.
        if (lineas <= 16) {
            otra.objetoImp = u"02"_s;
            otra.impuestos = {FabricaCfdi::Impuesto()};
            otra.impuestos[0].base = otra.impuestos[0].importe = u"0"_s;
        }
        d.lineas << otra;
    }
    // DESGLOCE is set after Correr's defaults, so 0 prints without breakdown.
    const auto informe = Imprimir(d, false, {}, [&](ArFactura40 &a) { a.DESGLOCE = qint16(desglose); });
    QVERIFY(informe);
    QCOMPARE(Propiedades(*informe, esperado), esperado);
}

void tst_ArFactura40::relacionados_data()
{
    QTest::addColumn<int>("relacionados");
    QTest::addColumn<QStringList>("esperado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "impresos"))
            << 1
            // In the order the print rows give them: by relation type, then UUID.
            << QStringList{u"||01|11111111-2222-4333-8444-555555555555"_s,
                           u"A|126|04|0a1b2c3d-0000-4000-8000-00000000abcd"_s};
        QTest::newRow(NombreFila(motor, "sin relacionados")) << 0 << QStringList();
    }
}

// The related CFDI with the series and folio this system gave them, found
// by their UUID whatever its letter case.
void tst_ArFactura40::relacionados()
{
    QFETCH(int, relacionados);
    QFETCH(QStringList, esperado);
    // Only one UUID is stored, in capitals, with series A and folio 126; the document cites it in
    // lower case, so the lookup must ignore case. The "01" UUID is stored nowhere and prints with
    // empty series and folio.
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES ('A', 126, "
                     u"'0A1B2C3D-0000-4000-8000-00000000ABCD')"_s));
    FabricaCfdi::Documento d;
    d.relacionados = {{u"04"_s, u"0a1b2c3d-0000-4000-8000-00000000abcd"_s},
                      {u"01"_s, u"11111111-2222-4333-8444-555555555555"_s}};
    const auto informe =
        Imprimir(d, false, {}, [&](ArFactura40 &a) { a.DRelacionados = qint16(relacionados); });
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    const QStringList series = Impresos(doc, u"fldSerie"_s), folios = Impresos(doc, u"fldFolio"_s),
                      tipos = Impresos(doc, u"Field1"_s), uuids = Impresos(doc, u"fldUUID"_s);
    QStringList real;
    // The four controls are joined by index; value(i) gives an empty string when a control printed
    // fewer items.
    for (int i = 0; i < uuids.size(); ++i)
        real << QStringList{series.value(i), folios.value(i), tipos.value(i), uuids.value(i)}.join(u'|');
    QCOMPARE(real, esperado);
}

void tst_ArFactura40::codigoQR_data()
{
    QTest::addColumn<bool>("conImagen");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "imagen guardada")) << true;
        QTest::newRow(NombreFila(motor, "timbre sin imagen")) << false;
    }
}

// The QR of the PDF reads as the authority's verification text, whether it
// was stored with the stamp or is drawn from the stored document; drawing
// it stores nothing.
void tst_ArFactura40::codigoQR()
{
    QFETCH(bool, conImagen);
    FabricaCfdi::Documento d;
    d.total = u"1160.5"_s;
    // FabricaCfdi::Insertar is called directly instead of the member Insertar, so no unstamped
    // electronic-data row is added before the stamp.
    QVERIFY(FabricaCfdi::Insertar(d));
    QVERIFY(FilasFactura40Prueba::Timbrar(d.serie, d.folio));
    if (!conImagen)
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET IMGCBBPAC = NULL"_s));
    FilasDocumento filas;
    QVERIFY(FilasFactura40Prueba::Leer(d.serie, d.folio, d.tabla, d.tablaLineas, filas));
    ArFactura40 informe;
    informe.sSerie = d.serie;
    informe.lFolio = d.folio;
    informe.registros = 1;
    informe.RUTA = m_salida->path();
    informe.TipoDeComprobante = u"I"_s;
    informe.Watermark = {};
    informe.Asignar(std::move(filas));
    MensajesGrabadora grabadora;
    QVERIFY(informe.Ejecutar());
    QCOMPARE(grabadora.textos(), QStringList());
    // With the factory's series A and folio 125, the PDF is named A125.PDF.
    QVERIFY(QFileInfo::exists(QDir(m_salida->path()).filePath(u"A125.PDF"_s)));

    const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA"_s).toString();
    // The verification page, then id, issuer, receiver, the total with two decimals (1160.5 as
    // 1160.50) and the last eight characters of the stored seal.
    const QString esperado = ModTimbre::PaginaVerificacion().valor() +
                             u"?id=5FB2822E-396D-4725-8521-CDC4BDD20CCF&re=EKU9003173C9&rr=URE180429TM6"
                             u"&tt=1160.50&fe="_s +
                             sello.right(8);
    const QString png = QDir(m_salida->path()).filePath(u"pagina"_s);
    // The left strip of the page, where the code is: the rest only slows the reader.
    QCOMPARE(
        Herramienta(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, u"-x"_s, u"0"_s, u"-y"_s,
                                    u"0"_s, u"-W"_s, u"900"_s, u"-H"_s, u"3300"_s, informe.RutaPdf(), png}),
        0);
    QByteArray leido;
    QCOMPARE(Herramienta(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, png + u".png"_s}, &leido), 0);
    QCOMPARE(QString::fromUtf8(leido).trimmed(), esperado);
    // An image column that was null stays null, so drawing the code writes nothing back.
    QCOMPARE(Valor(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE IMGCBBPAC IS NULL"_s).toInt(),
             conImagen ? 0 : 1);

    const QString texto = TextoPdf(informe.RutaPdf());
    // The total appears in the PDF's text as $1,160.50.
    for (const QString &visto :
         {u"FACTURA"_s, u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s, u"SELLO DIGITAL DEL EMISOR"_s,
          u"SELLO DIGITAL DEL SAT"_s, u"CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION"_s, u"$1,160.50"_s})
        QVERIFY2(texto.contains(visto), qPrintable(visto + u"\n"_s + texto));
}

#include "tst_ArFactura40.moc"
