/*
 * Tests the functions that fill combo boxes from the tax catalogs, once for each engine that
 * BaseDePrueba::Motores() gives. Before each test, init opens the test base, creates the 3.3 and
 * 4.0 catalog tables and checks that doing so recorded no message. It then inserts a few rows in
 * shuffled order through LlenarCatalogos and clears the remembered receiver regime, a static that
 * the tests share. The data-driven test finds each filler by name in Rellenos and checks its
 * entries, order, current text and index-change signals on a combo that already holds an entry and
 * on an empty one. Other tests build a Ventana whose named combos stand for a document window.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/base/Formato.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/PasosEsquema.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"
#include "satcatalogs/Mod_Consulta_Catalogos_40.h"
#include "satcatalogs/Mod_Pagos_33Combos.h"
#include "satcatalogs/Mod_Tablas_Catalogos_40Combos.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Relleno = std::function<bool(QComboBox *, ErrorBD *)>;

// The fillers that take one combo, by the name the data rows use.
const QHash<QString, Relleno> &Rellenos()
{
    // Built once, on the first call. For an unknown name, value() gives an empty std::function,
    // which the QVERIFY in llenar turns into a failure rather than a call.
    static const QHash<QString, Relleno> rellenos = {
        {u"FormaDePagoP"_s, Mod_Pagos_33::LlenarComboFormaDePagoP},
        {u"Impuesto"_s, Mod_Consulta_Catalogos_33::LlenarComboImpuesto},
        {u"Impuesto40"_s, Mod_Consulta_Catalogos_40::LlenarComboImpuesto},
        {u"MetodoPago"_s, Mod_Consulta_Catalogos_33::LlenarComboMetodoPago},
        {u"MetodoPagoDR"_s, Mod_Pagos_33::LlenarComboMetodoPagoDR},
        {u"MetodoPago40"_s, Mod_Consulta_Catalogos_40::LlenarComboMetodoPago},
        {u"Moneda"_s, Mod_Consulta_Catalogos_33::LlenarComboMoneda},
        {u"MonedaP"_s, Mod_Pagos_33::LlenarComboMonedaP},
        {u"MonedaDR"_s, Mod_Pagos_33::LlenarComboMonedaDR},
        {u"Moneda40"_s, Mod_Consulta_Catalogos_40::LlenarComboMoneda},
        {u"ObjetoImp40"_s, Mod_Consulta_Catalogos_40::LlenarComboObjetoImp},
        {u"TasaOCuota"_s, Mod_Consulta_Catalogos_33::LlenarComboTasaOCuota},
        {u"TipoFactor"_s, Mod_Consulta_Catalogos_33::LlenarComboTipoFactor},
        {u"TipoRelacion"_s, Mod_Consulta_Catalogos_33::LlenarComboTipoRelacion},
        {u"UsoCFDI"_s, Mod_Consulta_Catalogos_33::LlenarComboUsoCFDI},
        {u"TipoCadPago"_s, Mod_Pagos_33::LlenarComboTipoCadPago},
        {u"Exportacion"_s, Mod_Tablas_Catalogos_40::LlenarComboExportacion},
        {u"Periodicidad"_s, Mod_Tablas_Catalogos_40::LlenarComboPeriodicidad},
        {u"Meses"_s, Mod_Tablas_Catalogos_40::LlenarComboMeses},
    };
    return rellenos;
}

// Item texts in index order, so each comparison also checks the order the filler chose.
QStringList Elementos(const QComboBox &combo)
{
    QStringList elementos;
    for (int i = 0; i < combo.count(); ++i)
        elementos << combo.itemText(i);
    return elementos;
}

// Inserts rows of (key, description) in the order given, which is not the
// order the fillers list them in.
bool Filas(const QString &tabla, const QString &columnas, const QList<QVariantList> &filas)
{
    // One placeholder per column, counted as the commas plus one. For example "C_FORMAPAGO,
    // DESCRIPCION" has one comma and gives "?, ?". Values are bound, rows go in as listed, and the
    // first failed insert stops the loop with false.
    const QString marcas = QStringList(columnas.count(u',') + 1, u"?"_s).join(u", "_s);
    for (const QVariantList &fila : filas)
        if (!Ejecutar(u"INSERT INTO "_s + tabla + u" ("_s + columnas + u") VALUES ("_s + marcas + u")"_s,
                      fila))
            return false;
    return true;
}

// The peso entry as the currency fillers show it; several of them pick it by default.
const QString Peso = u"MXN - Peso Mexicano"_s;
// Text typed into a combo before filling, to show whether a filler keeps the user's text or
// replaces it.
const QString Escrito = u"escrito"_s;

// The catalogs as a few rows of the tax authority's, plus the odd ones the
// fillers must cope with: a row without description, a description in
// another letter case, a use allowed for no regime.
bool LlenarCatalogos()
{
    // The key-and-description column pair, e.g. cd.arg(u"MONEDA") gives "C_MONEDA, DESCRIPCION".
    // The odd rows: a form of payment with no description (listed as "99 - "), a repeated IVA rate
    // and a RET row with no value, a use with no regimes, and an "X - ingreso" whose letter case
    // keeps it out of every document kind's list.
    const QString cd = u"C_%1, DESCRIPCION"_s;
    return Filas(u"CAT_FORMAPAGO"_s, cd.arg(u"FORMAPAGO"),
                 {{u"03"_s, u"Transferencia electrónica de fondos"_s},
                  {u"99"_s, QVariant()},
                  {u"01"_s, u"Efectivo"_s}}) &&
           Filas(u"CAT_METODOPAGO"_s, cd.arg(u"METODOPAGO"),
                 {{u"PUE"_s, u"Pago en una sola exhibición"_s},
                  {u"PPD"_s, u"Pago en parcialidades o diferido"_s}}) &&
           Filas(u"CAT_MONEDA"_s, cd.arg(u"MONEDA"),
                 {{u"USD"_s, u"Dolar americano"_s},
                  {u"MXN"_s, u"Peso Mexicano"_s},
                  {u"XXX"_s, u"Los códigos asignados para transacciones sin moneda"_s},
                  {u"EUR"_s, u"Euro"_s}}) &&
           Filas(u"CAT_PAIS"_s, cd.arg(u"PAIS"),
                 {{u"USA"_s, u"Estados Unidos (los)"_s}, {u"MEX"_s, u"México"_s}, {u"CAN"_s, u"Canadá"_s}}) &&
           Filas(u"CAT_IMPUESTO"_s, cd.arg(u"IMPUESTO"),
                 {{u"002"_s, u"IVA"_s}, {u"001"_s, u"ISR"_s}, {u"003"_s, u"IEPS"_s}}) &&
           Filas(u"CAT_TASAOCUOTA"_s, u"IMPUESTO, C_TASAOCUOTA_VALORMAXIMO"_s,
                 {{u"IVA"_s, 0.16},
                  {u"IVA"_s, 0.0},
                  {u"ISR"_s, 0.35},
                  {u"IEPS"_s, 0.265},
                  {u"IVA"_s, 0.16},
                  {u"RET"_s, QVariant()}}) &&
           Filas(u"CAT_TIPOFACTOR"_s, u"C_TIPOFACTOR"_s, {{u"Tasa"_s}, {u"Cuota"_s}, {u"Exento"_s}}) &&
           Filas(u"CAT_TIPORELACION"_s, cd.arg(u"TIPORELACION"),
                 {{u"04"_s, u"Sustitución de los CFDI previos"_s}, {u"01"_s, u"Nota de crédito"_s}}) &&
           Filas(u"CAT_USOCFDI"_s, u"C_USOCFDI, DESCRIPCION, C_REGIMENFISCALRECEPTOR"_s,
                 {{u"G03"_s, u"Gastos en general"_s, u"601, 603, 606, 612"_s},
                  {u"CN01"_s, u"Nómina"_s, u"605"_s},
                  {u"P01"_s, u"Por definir"_s, QVariant()},
                  {u"D01"_s, u"Honorarios médicos"_s, u"605, 606, 612"_s},
                  {u"G01"_s, u"Adquisición de mercancías"_s, u"601, 603"_s}}) &&
           Filas(u"CAT_TIPOCADENAPAGO"_s, u"C_TIPOCADENA, DESCRIPCION"_s,
                 {{u"02"_s, u"Transferencia"_s}, {u"01"_s, u"SPEI"_s}}) &&
           Filas(u"CAT_EXPORTACION"_s, cd.arg(u"EXPORTACION"),
                 {{u"02"_s, u"Definitiva"_s}, {u"01"_s, u"No aplica"_s}}) &&
           Filas(u"CAT_PERIODICIDAD"_s, cd.arg(u"PERIODICIDAD"),
                 {{u"04"_s, u"Mensual"_s}, {u"01"_s, u"Diario"_s}}) &&
           Filas(u"CAT_MESES"_s, cd.arg(u"MESES"), {{u"02"_s, u"Febrero"_s}, {u"01"_s, u"Enero"_s}}) &&
           Filas(u"CAT_OBJETOIMP"_s, cd.arg(u"OBJETOIMP"),
                 {{u"02"_s, u"Sí objeto de impuesto."_s}, {u"01"_s, u"No objeto de impuesto."_s}}) &&
           Filas(u"CAT_TIPODECOMPROBANTE"_s, cd.arg(u"TIPODECOMPROBANTE"),
                 {{u"T"_s, u"Traslado"_s},
                  {u"P"_s, u"Pago"_s},
                  {u"E"_s, u"Egreso"_s},
                  {u"X"_s, u"ingreso"_s},
                  {u"I"_s, u"Ingreso"_s},
                  {u"N"_s, u"Nómina"_s}});
}

// A document window as the fillers see it: its combos, by name.
struct Ventana {
    // Owns each combo made by Combo as a child, so they all go away with the window.
    QWidget widget;
    // Editable, so tests can set a typed text; the object name is what the fillers are given to
    // work with, as the window's own combos would be.
    QComboBox *Combo(const QString &nombre, const QStringList &elementos = {})
    {
        auto *combo = new QComboBox(&widget);
        combo->setObjectName(nombre);
        combo->setEditable(true);
        combo->addItems(elementos);
        return combo;
    }
};

} // namespace

// The SAT catalog combos: their entries and order, what is emptied, the
// default chosen by its key, the lists a document kind or a receiver's
// regime allows, and the regime kept on one customer.
class tst_LlenarCombos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void llenar_data();
    void llenar();
    void porOmisionPorClave_data() { AgregarMotores(); }
    void porOmisionPorClave();
    void tipoDeComprobante_data();
    void tipoDeComprobante();
    void metodoPagoPUE_data() { AgregarMotores(); }
    void metodoPagoPUE();
    void usoCFDIPorRegimen_data();
    void usoCFDIPorRegimen();
    void guardarRegimenFiscalCliente_data() { AgregarMotores(); }
    void guardarRegimenFiscalCliente();
    void fallaDeLectura_data() { AgregarMotores(); }
    void fallaDeLectura();

private:
    // The database each test runs against; its engine comes from the row's "motor" column.
    BaseDePrueba m_base;
    // Remade in init and dropped in cleanup, so each test checks only the messages it caused.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};

void tst_LlenarCombos::init()
{
    // Every test's data must give a "motor" column: init fetches it for every row, which is why
    // the _data methods without cases of their own call AgregarMotores().
    QFETCH(QString, motor);
    m_mensajes = std::make_unique<MensajesGrabadora>();
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();
    Mod_Tablas_Catalogos_40::ActualizarCamposCFDI40();
    // Creating the tables must report nothing; a recorded message here means the schema steps
    // failed on this engine.
    QCOMPARE(m_mensajes->textos(), QStringList());
    QVERIFY(LlenarCatalogos());
    // Cleared after the catalogs are in, so a regime key left by usoCFDIPorRegimen or
    // fallaDeLectura cannot reach the next test.
    Mod_Tablas_Catalogos_40::RegimenReceptorActual.clear();
}

void tst_LlenarCombos::cleanup()
{
    m_base.Limpiar();
    m_mensajes.reset();
}

void tst_LlenarCombos::llenar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("relleno");
    QTest::addColumn<bool>("vacia");
    QTest::addColumn<QStringList>("elementos");
    QTest::addColumn<QString>("texto");
    // vacia: the filler empties the combo first, so "ANTERIOR" is gone; texto: the current text
    // expected after filling a combo whose typed text was Escrito.
    struct Caso {
        const char *relleno;
        bool vacia;
        QStringList elementos;
        QString texto;
    };
    // Expected orders differ by filler. Forms, methods and 4.0 currencies go by key; the 3.3
    // currencies go by description (Dolar, Euro, Los, Peso). Taxes show only the description, in
    // key order 001, 002, 003.
    const QStringList formas = {u"01 - Efectivo"_s, u"03 - Transferencia electrónica de fondos"_s,
                                u"99 - "_s};
    const QStringList metodos = {u"PPD - Pago en parcialidades o diferido"_s,
                                 u"PUE - Pago en una sola exhibición"_s};
    const QStringList impuestos = {u"ISR"_s, u"IVA"_s, u"IEPS"_s};
    const QStringList monedas = {u"USD - Dolar americano"_s, u"EUR - Euro"_s,
                                 u"XXX - Los códigos asignados para transacciones sin moneda"_s, Peso};
    // Tasa o cuota goes by tax name and then by value, with six decimals and duplicates kept. IEPS
    // 0.265, ISR 0.35, then IVA 0, 0.16, 0.16, and RET's null value shows as an empty entry. The
    // related-document currency lists only USD, EUR and MXN.
    const QList<Caso> casos = {
        {"FormaDePagoP", false, formas, Escrito},
        {"Impuesto", false, impuestos, Escrito},
        {"Impuesto40", false, impuestos, Escrito},
        {"MetodoPago", true, metodos, {}},
        {"MetodoPagoDR", true, metodos, {}},
        {"MetodoPago40", false, metodos, Escrito},
        {"Moneda", false, monedas, Peso},
        {"MonedaP", false, monedas, Peso},
        // Only an empty text gets the peso.
        {"MonedaDR", false, {monedas[0], monedas[1], Peso}, Escrito},
        {"Moneda40",
         false,
         {u"EUR - Euro"_s, Peso, u"USD - Dolar americano"_s,
          u"XXX - Los códigos asignados para transacciones sin moneda"_s},
         Peso},
        {"ObjetoImp40", false, {u"01 - No objeto de impuesto."_s, u"02 - Sí objeto de impuesto."_s}, Escrito},
        {"TasaOCuota",
         false,
         {u"0.265000"_s, u"0.350000"_s, u"0.000000"_s, u"0.160000"_s, u"0.160000"_s, {}},
         Escrito},
        {"TipoFactor", false, {u"Cuota"_s, u"Exento"_s, u"Tasa"_s}, Escrito},
        {"TipoRelacion",
         false,
         {u"01 - Nota de crédito"_s, u"04 - Sustitución de los CFDI previos"_s},
         Escrito},
        {"UsoCFDI",
         false,
         {u"CN01 - Nómina"_s, u"D01 - Honorarios médicos"_s, u"G01 - Adquisición de mercancías"_s,
          u"G03 - Gastos en general"_s, u"P01 - Por definir"_s},
         Escrito},
        {"TipoCadPago", false, {u"01 - SPEI"_s, u"02 - Transferencia"_s}, Escrito},
        {"Exportacion", false, {u"01 - No aplica"_s, u"02 - Definitiva"_s}, Escrito},
        {"Periodicidad", false, {u"01 - Diario"_s, u"04 - Mensual"_s}, Escrito},
        {"Meses", false, {u"01 - Enero"_s, u"02 - Febrero"_s}, Escrito},
    };
    // One row for each engine and each filler.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.relleno))
                << motor << QString::fromLatin1(c.relleno) << c.vacia << c.elementos << c.texto;
}

void tst_LlenarCombos::llenar()
{
    QFETCH(QString, relleno);
    QFETCH(bool, vacia);
    QFETCH(QStringList, elementos);
    QFETCH(QString, texto);
    const Relleno llenarCombo = Rellenos().value(relleno);
    QVERIFY(llenarCombo);

    // A combo that already lists an entry and shows a typed text.
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(u"ANTERIOR"_s);
    combo.setEditText(Escrito);
    QSignalSpy elecciones(&combo, &QComboBox::currentIndexChanged);
    ErrorBD error;
    QVERIFY(llenarCombo(&combo, &error));
    QVERIFY(!error.hay());
    QCOMPARE(Elementos(combo), vacia ? elementos : QStringList{u"ANTERIOR"_s} + elementos);
    QCOMPARE(combo.currentText(), texto);
    // Adding entries is no pick: the window hears nothing.
    if (!vacia && texto == Escrito)
        QCOMPARE(elecciones.count(), 0);

    // An empty drop-down list: Qt would make its first entry current.
    QComboBox lista;
    QSignalSpy eleccionesLista(&lista, &QComboBox::currentIndexChanged);
    QVERIFY(llenarCombo(&lista, &error));
    QCOMPARE(Elementos(lista), elementos);
    const QString elegido = relleno == u"MonedaDR" ? Peso : texto == Escrito ? QString() : texto;
    QCOMPARE(lista.currentText(), elegido);
    QCOMPARE(lista.currentIndex(), elegido.isEmpty() ? -1 : elementos.indexOf(elegido));
    // Only the default is a pick, heard once.
    QCOMPARE(eleccionesLista.count(), elegido.isEmpty() ? 0 : 1);

    // Filled again without emptying, the list doubles.
    if (!vacia) {
        QVERIFY(llenarCombo(&lista, &error));
        QCOMPARE(Elementos(lista), elementos + elementos);
    }
}

void tst_LlenarCombos::porOmisionPorClave()
{
    // The amounts' pattern until a document window sets another.
    QCOMPARE(Formato(Decimal::Leer(u"1234567.5"_s), Mod_Consulta_Catalogos_33::FormatoMoneda),
             u"$1,234,567.50"_s);

    // With more than 130 currencies before it, the peso is still chosen,
    // wherever it falls in the list; the countries likewise.
    QList<QVariantList> muchas;
    // Codes A000 to A139, padded to three digits. With the four seeded currencies that makes 144
    // entries, and the peso must be picked wherever the order puts it.
    for (int i = 0; i < 140; ++i)
        muchas << QVariantList{u"A%1"_s.arg(i, 3, 10, QChar(u'0')),
                               u"Antigua moneda %1"_s.arg(i, 3, 10, QChar(u'0'))};
    QVERIFY(Filas(u"CAT_MONEDA"_s, u"C_MONEDA, DESCRIPCION"_s, muchas));
    QComboBox moneda;
    QVERIFY(Mod_Consulta_Catalogos_33::LlenarComboMoneda(&moneda));
    QCOMPARE(moneda.count(), 144);
    QCOMPARE(moneda.currentText(), Peso);

    // One call fills both country combos. The residence combo keeps "ANTERIOR" at 0 and gets
    // Canadá, Estados Unidos and México (by description) at 1 to 3, so México is index 3 there.
    QComboBox pais;
    QComboBox residencia;
    residencia.addItem(u"ANTERIOR"_s);
    QSignalSpy eleccionesPais(&pais, &QComboBox::currentIndexChanged);
    QVERIFY(Mod_Consulta_Catalogos_33::LlenarComboPais(&pais, &residencia));
    const QStringList paises = {u"CAN - Canadá"_s, u"USA - Estados Unidos (los)"_s, u"MEX - México"_s};
    QCOMPARE(Elementos(pais), paises);
    QCOMPARE(Elementos(residencia), QStringList{u"ANTERIOR"_s} + paises);
    QCOMPARE(pais.currentText(), u"MEX - México"_s);
    QCOMPARE(residencia.currentIndex(), 3);
    // The choice is a pick the window hears of, once.
    QCOMPARE(eleccionesPais.count(), 1);

    // The related-document currency: an empty text gets the peso.
    QComboBox relacionada;
    // Editable with an empty text: the case where this filler, unlike the others, picks the peso.
    relacionada.setEditable(true);
    QVERIFY(Mod_Pagos_33::LlenarComboMonedaDR(&relacionada));
    QCOMPARE(relacionada.currentText(), Peso);

    // Without the key in the catalog nothing is chosen.
    QVERIFY(Ejecutar(u"DELETE FROM CAT_MONEDA WHERE C_MONEDA = ?"_s, {u"MXN"_s}));
    QVERIFY(Ejecutar(u"DELETE FROM CAT_PAIS WHERE C_PAIS = ?"_s, {u"MEX"_s}));
    QComboBox sinPeso;
    QVERIFY(Mod_Consulta_Catalogos_40::LlenarComboMoneda(&sinPeso));
    QCOMPARE(sinPeso.count(), 143);
    QCOMPARE(sinPeso.currentIndex(), -1);
    QComboBox sinMexico;
    QComboBox sinResidencia;
    QVERIFY(Mod_Consulta_Catalogos_33::LlenarComboPais(&sinMexico, &sinResidencia));
    QCOMPARE(sinMexico.currentIndex(), -1);
    QCOMPARE(sinResidencia.currentIndex(), -1);
}

void tst_LlenarCombos::tipoDeComprobante_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QStringList>("elementos");
    QTest::addColumn<QString>("texto");
    struct Caso {
        const char *nombre;
        QString documento;
        QStringList elementos;
        QString texto;
    };
    // The document name must match exactly: "factura" in lower case and "Factura Global" get no
    // list. "Z - Anterior" is never kept, so the combo is always rebuilt.
    const QStringList ingresoTraslado = {u"I - Ingreso"_s, u"T - Traslado"_s};
    const QList<Caso> casos = {
        {"Factura", u"Factura"_s, ingresoTraslado, u"I - Ingreso"_s},
        {"Cotizaciones", u"Cotizaciones"_s, ingresoTraslado, u"I - Ingreso"_s},
        {"Nota de Cargo", u"Nota de Cargo"_s, {u"I - Ingreso"_s}, u"I - Ingreso"_s},
        {"Nota de Credito", u"Nota de Crédito"_s, {u"E - Egreso"_s}, u"E - Egreso"_s},
        {"Nota de Descuento", u"Nota de Descuento"_s, {u"E - Egreso"_s}, u"E - Egreso"_s},
        {"Recibo de Pago", u"Recibo de Pago"_s, {u"P - Pago"_s}, u"P - Pago"_s},
        {"Factura Global", u"Factura Global"_s, {}, {}},
        {"sin documento", {}, {}, {}},
        {"otra letra", u"factura"_s, {}, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.documento << c.elementos << c.texto;
}

void tst_LlenarCombos::tipoDeComprobante()
{
    QFETCH(QString, documento);
    QFETCH(QStringList, elementos);
    QFETCH(QString, texto);
    Ventana ventana;
    ventana.Combo(u"cmbDocumento"_s)->setEditText(documento);
    QComboBox *tipo = ventana.Combo(u"txtTipoDeComprobante"_s, {u"Z - Anterior"_s});
    // The last emission must carry the final text. There is at least one even when that text is
    // empty, since "Z - Anterior" was current.
    QSignalSpy cambios(tipo, &QComboBox::currentTextChanged);
    QVERIFY(Mod_Consulta_Catalogos_33::LlenarComboTipoDeComprobante(&ventana.widget));
    QCOMPARE(Elementos(*tipo), elementos);
    QCOMPARE(tipo->currentText(), texto);
    // The window refills its payment method and currency on the change.
    QVERIFY(!cambios.isEmpty());
    QCOMPARE(cambios.last().first().toString(), texto);
}

void tst_LlenarCombos::metodoPagoPUE()
{
    Ventana ventana;
    // The PPD entry is replaced by PUE alone, and no entry becomes current.
    QComboBox *metodo = ventana.Combo(u"txtMetodoPago"_s, {u"PPD - Pago en parcialidades o diferido"_s});
    QVERIFY(Mod_Consulta_Catalogos_33::LlenarComboMetodoPagoPUE(&ventana.widget));
    QCOMPARE(Elementos(*metodo), QStringList{u"PUE - Pago en una sola exhibición"_s});
    QCOMPARE(metodo->currentText(), QString());

    // Without PUE in the catalog, the filler still succeeds and leaves the combo empty.
    QVERIFY(Ejecutar(u"DELETE FROM CAT_METODOPAGO WHERE C_METODOPAGO = ?"_s, {u"PUE"_s}));
    QVERIFY(Mod_Consulta_Catalogos_33::LlenarComboMetodoPagoPUE(&ventana.widget));
    QCOMPARE(metodo->count(), 0);

    // A window without the combo is refused, not crashed on.
    QWidget otra;
    ErrorBD error;
    QVERIFY(!Mod_Consulta_Catalogos_33::LlenarComboMetodoPagoPUE(&otra, &error));
    QVERIFY(error.hay());
    QVERIFY(!Mod_Consulta_Catalogos_33::LlenarComboTipoDeComprobante(&otra, &error));
    QVERIFY(error.hay());
}

void tst_LlenarCombos::usoCFDIPorRegimen_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("regimen");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QStringList>("usos");
    QTest::addColumn<QString>("regimenDespues");
    QTest::addColumn<int>("elecciones");
    struct Caso {
        const char *nombre;
        QString regimen;
        QString clave;
        QStringList usos;
        QString regimenDespues;
        int elecciones;
    };
    // The uses' regimes: G03 601, 603, 606, 612; CN01 605; D01 605, 606, 612; G01 601, 603; P01
    // none. So 605 gives CN01 and D01, 612 gives D01 and G03, and "60" gives all four uses with a
    // list. A typed "612" becomes its listed entry with one index change. An apostrophe in the key
    // is matched as text and finds nothing.
    const QString sueldos = u"605 - Sueldos y Salarios"_s;
    const QString fisicas = u"612 - Personas Físicas"_s;
    const QStringList todos = {u"CN01 - Nómina"_s, u"D01 - Honorarios médicos"_s,
                               u"G01 - Adquisición de mercancías"_s, u"G03 - Gastos en general"_s};
    const QStringList sinCambio = {u"Z01 - Anterior"_s};
    const QList<Caso> casos = {
        {"elegido de la lista", sueldos, u"605"_s, {todos[0], todos[1]}, sueldos, 0},
        {"60 tambien es 601 y 605", sueldos, u"60"_s, todos, sueldos, 0},
        {"escrito a mano se vuelve su elemento", u"612"_s, u"612"_s, {todos[1], todos[3]}, fisicas, 1},
        {"sin regimen: todos los usos con lista", {}, {}, todos, {}, 0},
        {"texto sin clave: nada cambia", u"-x"_s, {}, sinCambio, u"-x"_s, 0},
        {"apostrofe en la clave", u"601' OR '1'='1"_s, u"601' OR '1'='1"_s, {}, u"601' OR '1'='1"_s, 0},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.regimen << c.clave << c.usos << c.regimenDespues << c.elecciones;
}

void tst_LlenarCombos::usoCFDIPorRegimen()
{
    QFETCH(QString, regimen);
    QFETCH(QString, clave);
    QFETCH(QStringList, usos);
    QFETCH(QString, regimenDespues);
    QFETCH(int, elecciones);
    Ventana ventana;
    QComboBox *regimenes = ventana.Combo(u"txtRegimenFiscalReceptor"_s,
                                         {u"601 - General de Ley Personas Morales"_s,
                                          u"605 - Sueldos y Salarios"_s, u"612 - Personas Físicas"_s});
    // For a regime not listed, findText gives -1, which clears the selection; the text is then
    // typed. A listed regime is picked before the spy exists, so it is not counted.
    const int elegido = regimenes->findText(regimen);
    regimenes->setCurrentIndex(elegido);
    if (elegido < 0)
        regimenes->setEditText(regimen);
    QComboBox *uso = ventana.Combo(u"txtUsoCFDI"_s, {u"Z01 - Anterior"_s});
    QSignalSpy picks(regimenes, &QComboBox::currentIndexChanged);

    // The window remembers the key it passes.
    Mod_Tablas_Catalogos_40::RegimenReceptorActual = clave;
    ErrorBD error;
    QVERIFY(Mod_Tablas_Catalogos_40::LlenarComboUsoCFDIPorRegimen(clave, &ventana.widget, &error));
    QVERIFY(!error.hay());
    QCOMPARE(Elementos(*uso), usos);
    // The old "Z01" entry stays current only when the list was left alone; a rebuilt list has no
    // current text.
    QCOMPARE(uso->currentText(), usos.size() == 1 && usos[0].startsWith(u"Z01") ? usos[0] : QString());
    QCOMPARE(regimenes->currentText(), regimenDespues);
    QCOMPARE(picks.count(), elecciones);
}

void tst_LlenarCombos::guardarRegimenFiscalCliente()
{
    // Two customers share the generic RFC; only the one chosen changes.
    const QString generico = u"XAXX010101000"_s;
    // PUBLICO EN GENERAL and MOSTRADOR share the generic RFC, and all three start with regime 616.
    // Saving by ID must touch MOSTRADOR only, and store the apostrophe in "60'5" as typed.
    for (const QString &nombre : {u"PUBLICO EN GENERAL"_s, u"MOSTRADOR"_s, u"OTRO"_s})
        QVERIFY(
            Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, REGIMENFISCALRECEPTOR) VALUES (?, ?, ?)"_s,
                     {nombre, nombre == u"OTRO" ? u"AAA010101AAA"_s : generico, u"616"_s}));
    const qint64 id = ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {u"MOSTRADOR"_s});
    QVERIFY(id > 0);
    ErrorBD error;
    QVERIFY(Mod_Tablas_Catalogos_40::GuardarRegimenFiscalCliente(static_cast<qint32>(id), u"60'5"_s, &error));
    QVERIFY(!error.hay());
    QCOMPARE(
        Textos(
            u"SELECT CONTRIBUYENTE || '=' || REGIMENFISCALRECEPTOR FROM CLIENTES ORDER BY CONTRIBUYENTE"_s),
        (QStringList{u"MOSTRADOR=60'5"_s, u"OTRO=616"_s, u"PUBLICO EN GENERAL=616"_s}));

    // With the main connection closed, the save must fail and set the error instead of reporting
    // success.
    ModEstandar::ConexionPrincipal().close();
    QVERIFY(!Mod_Tablas_Catalogos_40::GuardarRegimenFiscalCliente(static_cast<qint32>(id), u"601"_s, &error));
    QVERIFY(error.hay());
}

void tst_LlenarCombos::fallaDeLectura()
{
    // A catalog that cannot be read leaves each combo as it was, also one
    // the filler would have emptied, and says why.
    QVERIFY(Ejecutar(u"DROP TABLE CAT_METODOPAGO"_s));
    QVERIFY(Ejecutar(u"DROP TABLE CAT_USOCFDI"_s));
    QComboBox metodo;
    metodo.addItem(u"PUE - Pago en una sola exhibición"_s);
    ErrorBD error;
    QVERIFY(!Mod_Consulta_Catalogos_33::LlenarComboMetodoPago(&metodo, &error));
    QVERIFY(error.hay());
    QCOMPARE(Elementos(metodo), QStringList{u"PUE - Pago en una sola exhibición"_s});

    Ventana ventana;
    QComboBox *regimen = ventana.Combo(u"txtRegimenFiscalReceptor"_s, {u"601 - General"_s});
    regimen->setEditText(u"601"_s);
    QComboBox *uso = ventana.Combo(u"txtUsoCFDI"_s, {u"G03 - Gastos en general"_s});
    // The remembered key, the regime's typed text and the use list must all come through the
    // failed read as they were.
    Mod_Tablas_Catalogos_40::RegimenReceptorActual = u"601"_s;
    QVERIFY(!Mod_Tablas_Catalogos_40::LlenarComboUsoCFDIPorRegimen(u"601"_s, &ventana.widget, &error));
    QVERIFY(error.hay());
    QCOMPARE(Elementos(*uso), QStringList{u"G03 - Gastos en general"_s});
    QCOMPARE(regimen->currentText(), u"601"_s);
}

KANTELO_PRUEBA(tst_LlenarCombos)
#include "tst_LlenarCombos.moc"
