/*
 * Qt Test suites for the per-line tax editor frmImpuestos and for the amount rule
 * ReglasImpuestos::CalcularImporte. Each tst_frmImpuestos test runs once per database engine: init
 * reads the "motor" column, opens that engine's test base and prepares the tax catalogs, and
 * cleanup closes the editor and clears the base. A test either opens the editor alone through
 * AbrirSolo, or through an AnfitrionPrueba host window whose line grid PonerLinea fills. It then
 * drives the editor's named boxes and buttons and checks the catalog lists, the editor's grid
 * rows, the messages MensajesGrabadora records and the rows FilasTemporales reads back from
 * TEMP_IMPUESTOS. tst_ReglasImpuestos checks the amount rule from a data table, without a window.
 */
#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "Pruebas.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/RegistroLineas.h"
#include "doclines/ReglasImpuestos.h"
#include "doclines/frmImpuestos.h"

#include "core/base/CajaNumero.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// Name under which the editor is shown and found through ModVentanas::Mostrar and
// ModVentanas::Abierta, and which cleanup closes.
const QString Editor = u"frmImpuestos"_s;

// Picks an item by its exact text. A missing text fails the test with that text as the message,
// but QVERIFY2 only returns from this helper, so the caller carries on.
void Elegir(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    combo->setCurrentIndex(i);
}

// Item texts in list order, so that whole catalog lists can be compared with QCOMPARE.
QStringList Elementos(const QComboBox *combo)
{
    QStringList elementos;
    for (int i = 0; i < combo->count(); ++i)
        elementos << combo->itemText(i);
    return elementos;
}

// The editor's grid rows as "articulo|tipo|base|impuesto|factor|tasa|importe|control|partida".
QStringList RenglonesGrid(const QTableWidget *grid)
{
    QStringList filas;
    // Celda is given rows numbered from 1, as PonerCelda is, while QTableWidget's own
    // setCurrentCell takes r - 1. An editor with no taxes reads back as one row of nine empty
    // cells, "||||||||".
    for (int r = 1; r <= grid->rowCount(); ++r) {
        QStringList celdas;
        for (int c = 0; c < grid->columnCount(); ++c)
            celdas << Celda(grid, r, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

// A stored row of the line 'control': transferred IVA ("002") at 0.16 over 100.
bool Guardar(qint32 control, qint32 partida, const QString &articulo, const QString &importe, qint32 folio,
             const QString &quien = Login)
{
    // The fields left unset give the rest of the row: FilasTemporales shows it as "Traslado 002
    // Tasa 100 0.16". The amount is stored as given, not computed: Guardar(2, 1, "B2", "8", 7)
    // reads back as "2 1 B2 Traslado 002 Tasa 100 0.16 8".
    ImpuestoPrueba impuesto;
    impuesto.control = control;
    impuesto.partida = partida;
    impuesto.articulo = articulo;
    impuesto.importe = importe;
    // Returns whether the row was created; every caller wraps the call in QVERIFY.
    return crearImpuestoTemporal(folio, quien, impuesto);
}

// Every insert into TEMP_IMPUESTOS fails from now on.
bool FallarAlInsertar()
{
    // The trigger syntax depends on the driver. SQLite raises inside the trigger body. Any other
    // engine first needs a plpgsql function, and the && means the trigger is created only if that
    // function was. Either way the error text carries "falla de prueba", which falloAlAceptar
    // looks for in the error window.
    if (ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE")
        return Ejecutar(u"CREATE TRIGGER FALLA BEFORE INSERT ON TEMP_IMPUESTOS "
                        u"BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"_s);
    return Ejecutar(u"CREATE FUNCTION FALLA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'falla de prueba'; "
                    u"END $$ "
                    u"LANGUAGE plpgsql"_s) &&
           Ejecutar(
               u"CREATE TRIGGER FALLA BEFORE INSERT ON TEMP_IMPUESTOS FOR EACH ROW EXECUTE FUNCTION FALLA()"_s);
}

} // namespace

// The per-line tax editor driven by its named controls, opened from a test
// document window's "Agregar Imp"/"Modificar Imp": the catalog lists, the
// range, the amount, the entry checks, and what "Aceptar" and "Salir" leave
// in TEMP_IMPUESTOS and in the window that opened it.
class tst_frmImpuestos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row and fetches "motor", so every _data function must supply that
    // column.
    void init();
    // Closing the editor here keeps a window left open by one test from being found by
    // ModVentanas::Abierta in the next.
    void cleanup();

    // These _data functions only call AgregarMotores, which gives one row per engine with the
    // "motor" column that init fetches.
    void factoresPorTipo_data() { AgregarMotores(); }
    void factoresPorTipo();
    void tasasPorImpuestoYFactor_data();
    void tasasPorImpuestoYFactor();
    void exento_data() { AgregarMotores(); }
    void exento();
    void rango_data() { AgregarMotores(); }
    void rango();
    void validaciones_data();
    void validaciones();
    void renglonesDelEditor_data() { AgregarMotores(); }
    void renglonesDelEditor();

    void aperturaRechazada_data() { AgregarMotores(); }
    void aperturaRechazada();
    void impuestosNuevos_data();
    void impuestosNuevos();
    void cambioDeImpuestos_data();
    void cambioDeImpuestos();
    void falloAlAceptar_data() { AgregarMotores(); }
    void falloAlAceptar();
    void salirNoEscribe_data() { AgregarMotores(); }
    void salirNoEscribe();
    void abiertaSoloAdelante_data() { AgregarMotores(); }
    void abiertaSoloAdelante();
    void documentoCambiaConElEditorAbierto_data() { AgregarMotores(); }
    void documentoCambiaConElEditorAbierto();

private:
    // Opens the editor with no host window, so codart, the base and the grid start empty unless
    // the test sets them.
    frmImpuestos *AbrirSolo();
    // A line of the window's grid at row r: article, amount, discount,
    // control number, marked or not.
    void PonerLinea(AnfitrionPrueba &anfitrion, int r, const QString &articulo, const QString &importe,
                    const QString &descuento, qint32 control, bool marcada);
    // Picks type, tax and factor in that order, then the rate unless it is empty, then clicks the
    // editor's add button. The order matters: choosing the type empties the tax and the factor, as
    // factoresPorTipo checks.
    void Agregar(frmImpuestos *editor, const QString &tipo, const QString &impuesto, const QString &factor,
                 const QString &tasa);

    // Per-engine test base, opened in init and cleared in cleanup.
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_frmImpuestos)

// The editor stays open while the window goes on: a folio the window took
// meanwhile is the one its taxes go to, and a line deleted meanwhile gets
// none.
void tst_frmImpuestos::documentoCambiaConElEditorAbierto()
{
    // Records every message box shown during the test, so the checks below can assert exactly
    // which ones appeared.
    MensajesGrabadora mensajes;
    AnfitrionPrueba anfitrion(Origen::Factura);
    PonerLinea(anfitrion, 1, u"A1"_s, u"100.000000"_s, u"0.000000"_s, 1, true);
    // The editor is opened through a marked line with control number 1. No folio exists yet, hence
    // FTemporal is 0.
    QTest::mouseClick(anfitrion.cmdAgregaImpuesto, Qt::LeftButton);
    QPointer<frmImpuestos> editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    QCOMPARE(editor->FTemporal, 0);
    Agregar(editor, u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.160000"_s);
    // Another line's default tax gives the window its first folio.
    QVERIFY(Guardar(2, 1, u"B2"_s, u"8"_s, 7));
    // The window's folio is set only after the editor opened. Accepting must write to folio 7 and
    // must not take a new folio, which the check on FolioTempFactura confirms.
    ModEstandar::FolioTempFactura = 7;
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(ModEstandar::FolioTempFactura, 7);
    // Rows read as "control partida article type tax factor base rate amount". The line's own row
    // gets 100 × 0.16 = 16, and the B2 row stored beforehand is left as it was.
    QCOMPARE(FilasTemporales(7), (QStringList{u"1 1 A1 Traslado IVA Tasa 100 0.16 16"_s,
                                              u"2 1 B2 Traslado 002 Tasa 100 0.16 8"_s}));

    // The line goes while its editor is open: nothing is written for it.
    QTest::mouseClick(anfitrion.cmdModificaImpuesto, Qt::LeftButton);
    editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    Agregar(editor, u"Retencion"_s, u"ISR"_s, u"Tasa"_s, u"0.100000"_s);
    // The host's line grid is emptied after the tax row was added, so on accepting, the editor's
    // line is gone from the document.
    VaciarGrid(anfitrion.gridLineas());
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    QTRY_VERIFY(editor.isNull());
    // A single exclamation message, and folio 7 keeps exactly its two earlier rows.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | La partida ya no está en el documento: sus impuestos no se guardaron."_s});
    QCOMPARE(FilasTemporales(7), (QStringList{u"1 1 A1 Traslado IVA Tasa 100 0.16 16"_s,
                                              u"2 1 B2 Traslado 002 Tasa 100 0.16 8"_s}));
}

void tst_frmImpuestos::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // The catalog-based tests below (IVA, ISR, Tasa, Cuota, Exento, Rango) rely on this having
    // succeeded.
    QVERIFY(PrepararImpuestos());
    RegistroLineas::RegistrarVentanas();
}

void tst_frmImpuestos::cleanup()
{
    CerrarYQuitar({Editor});
    m_base.Limpiar();
}

frmImpuestos *tst_frmImpuestos::AbrirSolo()
{
    // qobject_cast gives null if the window shown is not a frmImpuestos; every caller checks the
    // result with QVERIFY.
    return qobject_cast<frmImpuestos *>(ModVentanas::Mostrar(Editor));
}

void tst_frmImpuestos::PonerLinea(AnfitrionPrueba &anfitrion, int r, const QString &articulo,
                                  const QString &importe, const QString &descuento, qint32 control,
                                  bool marcada)
{
    // Column positions come from the host's origin, so the same helper fills a Factura, Mostrador
    // or Cotizacion grid.
    const ReglasImpuestos::ColumnasOrigen col = *ReglasImpuestos::ColumnasDe(anfitrion.origen());
    QTableWidget *grid = anfitrion.gridLineas();
    // Adds rows until row r exists, so a line can be put at row 2 of an empty grid.
    while (grid->rowCount() < r)
        AgregarRenglon(grid);
    PonerCelda(grid, r, col.articulo, articulo);
    PonerCelda(grid, r, col.importe, importe);
    PonerCelda(grid, r, col.descuento, descuento);
    PonerCelda(grid, r, col.control, QString::number(control));
    // An unmarked line is refused by the host's buttons, as aperturaRechazada checks.
    PonerCelda(grid, r, col.marca, marcada ? MarcaPuesta : MarcaVacia);
    // Makes the line the current one, 0-based. The host's buttons act on this line, and the editor
    // takes its article and base from it.
    grid->setCurrentCell(r - 1, 0);
}

void tst_frmImpuestos::Agregar(frmImpuestos *editor, const QString &tipo, const QString &impuesto,
                               const QString &factor, const QString &tasa)
{
    Elegir(editor->txtTipoImpuesto, tipo);
    Elegir(editor->txtImpuesto, impuesto);
    Elegir(editor->txtTipoFactor, factor);
    // An empty rate skips the rate box, for cases where no rate is to be chosen.
    if (!tasa.isEmpty())
        Elegir(editor->txtTasaOCuota, tasa);
    QTest::mouseClick(editor->cmdAgregaImpuesto, Qt::LeftButton);
}

// ---- The entry boxes ----

void tst_frmImpuestos::factoresPorTipo()
{
    // An exempt factor in capitals is still the exempt one.
    QVERIFY(Ejecutar(u"INSERT INTO CAT_TIPOFACTOR (C_TIPOFACTOR) VALUES ('EXENTO')"_s));
    frmImpuestos *editor = AbrirSolo();
    QVERIFY(editor);
    Elegir(editor->txtTipoImpuesto, u"Traslado"_s);
    // Even with the capitalized "EXENTO" row added, the transfer list has four entries, one of
    // them "Exento". Retention lists only Cuota and Tasa, so it offers no exempt factor.
    QCOMPARE(Elementos(editor->txtTipoFactor).size(), 4);
    QVERIFY(Elementos(editor->txtTipoFactor).contains(u"Exento"_s));
    Elegir(editor->txtTipoImpuesto, u"Retencion"_s);
    QCOMPARE(Elementos(editor->txtTipoFactor), (QStringList{u"Cuota"_s, u"Tasa"_s}));
    // Choosing the type empties the tax and the factor.
    QCOMPARE(editor->txtImpuesto->currentText(), QString());
    QCOMPARE(editor->txtTipoFactor->currentText(), QString());
}

void tst_frmImpuestos::tasasPorImpuestoYFactor_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("impuesto");
    QTest::addColumn<QString>("factor");
    // Whether the factor is chosen before the tax text is typed. Both orders must give the same
    // list of rates.
    QTest::addColumn<bool>("factorPrimero");
    QTest::addColumn<QStringList>("tasas");
    struct Caso {
        const char *nombre;
        QString tipo, impuesto, factor;
        bool factorPrimero;
        QStringList tasas;
    };
    // A tax given by its key "002" or in lower case finds the same rates as "IVA" or "ISR". A text
    // with quotes matches nothing and gives an empty list. Retained IVA offers only "Rango".
    const QList<Caso> casos = {
        {"IVA trasladado", u"Traslado"_s, u"IVA"_s, u"Tasa"_s, false, {u"0.080000"_s, u"0.160000"_s}},
        {"IVA retenido es un rango", u"Retencion"_s, u"IVA"_s, u"Tasa"_s, false, {u"Rango"_s}},
        {"factor antes que el impuesto", u"Retencion"_s, u"ISR"_s, u"Tasa"_s, true, {u"0.100000"_s}},
        {"impuesto por su clave", u"Traslado"_s, u"002"_s, u"Tasa"_s, false, {u"0.080000"_s, u"0.160000"_s}},
        {"sin factor aún", u"Traslado"_s, u"IVA"_s, QString(), false, {u"0.080000"_s, u"0.160000"_s}},
        {"texto con comillas", u"Traslado"_s, u"IVA' OR '1'='1"_s, u"Tasa"_s, false, {}},
        {"impuesto tecleado en minúsculas", u"Traslado"_s, u"iva"_s, u"Tasa"_s, false,
         {u"0.080000"_s, u"0.160000"_s}},
        {"minúsculas con el factor antes", u"Retencion"_s, u"isr"_s, u"Tasa"_s, true, {u"0.100000"_s}},
    };
    // One row per engine and case, named by NombreFila.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.tipo << c.impuesto << c.factor << c.factorPrimero << c.tasas;
}

void tst_frmImpuestos::tasasPorImpuestoYFactor()
{
    QFETCH(QString, tipo);
    QFETCH(QString, impuesto);
    QFETCH(QString, factor);
    QFETCH(bool, factorPrimero);
    QFETCH(QStringList, tasas);
    frmImpuestos *editor = AbrirSolo();
    QVERIFY(editor);
    Elegir(editor->txtTipoImpuesto, tipo);
    if (factorPrimero && !factor.isEmpty())
        Elegir(editor->txtTipoFactor, factor);
    // The tax is typed as edit text rather than picked, so the rate lookup has to work from free
    // text.
    editor->txtImpuesto->setEditText(impuesto);
    if (!factorPrimero && !factor.isEmpty())
        Elegir(editor->txtTipoFactor, factor);
    QCOMPARE(Elementos(editor->txtTasaOCuota), tasas);
}

void tst_frmImpuestos::exento()
{
    MensajesGrabadora mensajes;
    frmImpuestos *editor = AbrirSolo();
    QVERIFY(editor);
    // The base is set directly, since the editor opened alone has no line to take it from.
    editor->tdbBaseImpuesto->setValor(Decimal(100));
    Elegir(editor->txtTipoImpuesto, u"Traslado"_s);
    Elegir(editor->txtImpuesto, u"IVA"_s);
    Elegir(editor->txtTipoFactor, u"Exento"_s);
    // "Exento" disables both the rate and the amount. The added row then has rate 0 and amount
    // 0.000000. Article, control and partida are empty because codart was never set.
    QVERIFY(!editor->txtTasaOCuota->isEnabled());
    QVERIFY(!editor->tdbImporteImpuesto->isEnabled());
    QTest::mouseClick(editor->cmdAgregaImpuesto, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(RenglonesGrid(editor->MSFlexGridImpuestos),
             QStringList{u"|Traslado|100.000000|IVA|Exento|0|0.000000||"_s});
    // Another factor opens the rate and the amount again.
    Elegir(editor->txtTipoFactor, u"Tasa"_s);
    QVERIFY(editor->txtTasaOCuota->isEnabled());
    QVERIFY(editor->tdbImporteImpuesto->isEnabled());
}

void tst_frmImpuestos::rango()
{
    frmImpuestos *editor = AbrirSolo();
    QVERIFY(editor);
    editor->tdbBaseImpuesto->setValor(Decimal(100));
    Elegir(editor->txtTipoImpuesto, u"Retencion"_s);
    Elegir(editor->txtImpuesto, u"IVA"_s);
    Elegir(editor->txtTipoFactor, u"Tasa"_s);
    // Before "Rango" is chosen, the range box is disabled and the label shows "- - -".
    QVERIFY(!editor->tdbRangoTasaOCuota->isEnabled());
    QCOMPARE(editor->lblRangoTasaOCuota->text(), u"- - -"_s);
    Elegir(editor->txtTasaOCuota, u"Rango"_s);
    // The label shows the allowed bounds for retained IVA at Tasa, 0 to 0.16.
    QCOMPARE(editor->lblRangoTasaOCuota->text(), u"0.000000 - 0.160000"_s);
    QVERIFY(editor->tdbRangoTasaOCuota->isEnabled());
    QVERIFY(editor->updRangoTasaOCuota->isEnabled());

    CajaNumero *rango = editor->tdbRangoTasaOCuota;
    // 0.5 is above the bound and is held at 0.16, and the amount follows at once: 100 × 0.16 = 16.
    rango->setValor(Decimal::Leer(u"0.5"_s));
    QCOMPARE(rango->Valor(), Decimal::Leer(u"0.16"_s));
    QCOMPARE(editor->tdbImporteImpuesto->Valor(), Decimal(16));
    // Each arrow click moves the range by 0.001: down gives 0.159 and an amount of 15.9.
    QTest::mouseClick(editor->updAbajo, Qt::LeftButton);
    QCOMPARE(rango->Valor(), Decimal::Leer(u"0.159"_s));
    QCOMPARE(editor->tdbImporteImpuesto->Valor(), Decimal::Leer(u"15.9"_s));
    // Two clicks up go 0.159 → 0.160 → 0.16, because the second step is held at the upper bound.
    QTest::mouseClick(editor->updArriba, Qt::LeftButton);
    QTest::mouseClick(editor->updArriba, Qt::LeftButton);
    QCOMPARE(rango->Valor(), Decimal::Leer(u"0.16"_s));
    // -0.2 is held at 0, and a click down from 0 stays at 0. One click up then gives 0.001, for an
    // amount of 100 × 0.001 = 0.1.
    rango->setValor(Decimal::Leer(u"-0.2"_s));
    QCOMPARE(rango->Valor(), Decimal());
    QTest::mouseClick(editor->updAbajo, Qt::LeftButton);
    QCOMPARE(rango->Valor(), Decimal());
    QTest::mouseClick(editor->updArriba, Qt::LeftButton);
    QCOMPARE(rango->Valor(), Decimal::Leer(u"0.001"_s));
    QCOMPARE(editor->tdbImporteImpuesto->Valor(), Decimal::Leer(u"0.1"_s));

    // The row takes the range value as its rate.
    QTest::mouseClick(editor->cmdAgregaImpuesto, Qt::LeftButton);
    // The rate column shows the range value, 0.001000, not the word "Rango".
    QCOMPARE(RenglonesGrid(editor->MSFlexGridImpuestos),
             QStringList{u"|Retencion|100.000000|IVA|Tasa|0.001000|0.100000||"_s});
    // "Modificar" finds the range again with the stored value.
    editor->MSFlexGridImpuestos->setCurrentCell(0, 0);
    QTest::mouseClick(editor->cmdModificaImpuesto, Qt::LeftButton);
    QCOMPARE(editor->txtTasaOCuota->currentText(), u"Rango"_s);
    QCOMPARE(rango->Valor(), Decimal::Leer(u"0.001"_s));
    QVERIFY(rango->isEnabled());
}

void tst_frmImpuestos::validaciones_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("entrada");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("mensaje");
    struct Caso {
        const char *nombre;
        QStringList entrada; // type, tax, factor, rate
        QString caja, mensaje;
    };
    const QList<Caso> casos = {
        {"sin tipo",
         {QString(), u"IVA"_s, u"Tasa"_s, u"0.16"_s},
         u"txtTipoImpuesto"_s,
         u"El tipo de Impuesto es requerido."_s},
        {"sin impuesto",
         {u"Traslado"_s, u"  "_s, u"Tasa"_s, u"0.16"_s},
         u"txtImpuesto"_s,
         u"El Impuesto es requerido."_s},
        {"sin factor",
         {u"Traslado"_s, u"IVA"_s, QString(), u"0.16"_s},
         u"txtTipoFactor"_s,
         u"El Tipo Factor es requerido."_s},
        {"sin tasa",
         {u"Traslado"_s, u"IVA"_s, u"Tasa"_s, QString()},
         u"txtTasaOCuota"_s,
         u"La Tasa O Cuota es requerido."_s},
        {"tasa que no es número",
         {u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"abc"_s},
         u"txtTasaOCuota"_s,
         u"La Tasa O Cuota es requerido."_s},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.entrada << c.caja << c.mensaje;
}

void tst_frmImpuestos::validaciones()
{
    QFETCH(QStringList, entrada);
    QFETCH(QString, caja);
    QFETCH(QString, mensaje);
    MensajesGrabadora mensajes;
    frmImpuestos *editor = AbrirSolo();
    QVERIFY(editor);
    // An empty type is left unchosen, because Elegir would fail on a text that is not in the list.
    if (!entrada.at(0).isEmpty())
        Elegir(editor->txtTipoImpuesto, entrada.at(0));
    // Tax, factor and rate are typed as edit text, so values that are blank, spaces only or not in
    // the list, such as "abc", reach the checks. Two spaces count as no tax, and "abc" gets the
    // same message as an empty rate.
    editor->txtImpuesto->setEditText(entrada.at(1));
    editor->txtTipoFactor->setEditText(entrada.at(2));
    editor->txtTasaOCuota->setEditText(entrada.at(3));
    QTest::mouseClick(editor->cmdAgregaImpuesto, Qt::LeftButton);
    // Exactly one exclamation message, prefixed with "ZORVATCFDI | ".
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), QStringList{u"ZORVATCFDI | "_s + mensaje});
    QWidget *rechazada = editor->findChild<QWidget *>(caja);
    QVERIFY(rechazada);
    // The box named in the case gets the rejected background.
    QCOMPARE(Fondo(rechazada), MarcasCaja::Rechazado);
    // Nothing was added: PartidaImp stays 0 and the grid keeps its single blank row.
    QCOMPARE(editor->PartidaImp, 0);
    QCOMPARE(RenglonesGrid(editor->MSFlexGridImpuestos), QStringList{u"||||||||"_s});
}

void tst_frmImpuestos::renglonesDelEditor()
{
    MensajesGrabadora mensajes;
    frmImpuestos *editor = AbrirSolo();
    QVERIFY(editor);
    // Set by hand, since no host line supplies the article.
    editor->codart = u"A1"_s;
    editor->tdbBaseImpuesto->setValor(Decimal(100));
    Agregar(editor, u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.160000"_s);
    // The type and the base stay for the next tax; the rest is emptied.
    QCOMPARE(editor->txtTipoImpuesto->currentText(), u"Traslado"_s);
    QCOMPARE(editor->txtImpuesto->currentText(), QString());
    QCOMPARE(editor->txtTasaOCuota->currentText(), QString());
    QCOMPARE(editor->tdbImporteImpuesto->Valor(), Decimal());
    QCOMPARE(editor->tdbBaseImpuesto->Valor(), Decimal(100));
    // 1234.5 × 0.1 = 123.45. The base column shows a thousands separator, "1,234.500000".
    editor->tdbBaseImpuesto->setValor(Decimal::Leer(u"1234.5"_s));
    Agregar(editor, u"Retencion"_s, u"ISR"_s, u"Tasa"_s, u"0.100000"_s);
    QCOMPARE(RenglonesGrid(editor->MSFlexGridImpuestos),
             (QStringList{u"A1|Traslado|100.000000|IVA|Tasa|0.160000|16.000000||"_s,
                          u"A1|Retencion|1,234.500000|ISR|Tasa|0.100000|123.450000||"_s}));
    // PartidaImp counts the rows added, here 2.
    QCOMPARE(editor->PartidaImp, 2);

    // "Modificar" takes the row back; "Agregar" rewrites it in place.
    editor->MSFlexGridImpuestos->setCurrentCell(0, 0);
    QTest::mouseClick(editor->cmdModificaImpuesto, Qt::LeftButton);
    QCOMPARE(editor->txtTipoImpuesto->currentText(), u"Traslado"_s);
    QCOMPARE(editor->txtTasaOCuota->currentText(), u"0.160000"_s);
    QCOMPARE(editor->tdbBaseImpuesto->Valor(), Decimal(100));
    Elegir(editor->txtTasaOCuota, u"0.080000"_s);
    // Rewriting row 1 in place keeps the count at 2, with the amount recomputed as 100 × 0.08 = 8.
    QTest::mouseClick(editor->cmdAgregaImpuesto, Qt::LeftButton);
    QCOMPARE(RenglonesGrid(editor->MSFlexGridImpuestos).first(),
             u"A1|Traslado|100.000000|IVA|Tasa|0.080000|8.000000||"_s);
    QCOMPARE(editor->PartidaImp, 2);

    // Deleting both rows leaves one blank row and says so at the last one.
    editor->MSFlexGridImpuestos->setCurrentCell(1, 0);
    QTest::mouseClick(editor->cmdEliminaImpuesto, Qt::LeftButton);
    editor->MSFlexGridImpuestos->setCurrentCell(0, 0);
    QTest::mouseClick(editor->cmdEliminaImpuesto, Qt::LeftButton);
    QCOMPARE(editor->PartidaImp, 0);
    QCOMPARE(RenglonesGrid(editor->MSFlexGridImpuestos), QStringList{u"||||||||"_s});
    // The information message appears once, when the last row goes.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"ZORVATFAC (validando partidas) | No existen Impuestos"_s});
    // Cleared so the next check sees only the message that accepting shows.
    mensajes.limpiar();

    // Nothing to accept: the editor says so and stays open.
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | Debes Ingresar al menos un impuesto"_s});
    // The editor is still open, and TEMP_IMPUESTOS is still empty.
    QCOMPARE(ModVentanas::Abierta(Editor), editor);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 0);
}

// ---- Opened from a document window ----

void tst_frmImpuestos::aperturaRechazada()
{
    MensajesGrabadora mensajes;
    AnfitrionPrueba factura(Origen::Factura);
    // An unmarked line: "Agregar Imp" refuses with a plain message and opens no editor.
    PonerLinea(factura, 1, u"A1"_s, u"100.000000"_s, u"0.000000"_s, 1, false);
    QTest::mouseClick(factura.cmdAgregaImpuesto, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | No hay ninguna seleccion"_s});
    QVERIFY(!ModVentanas::Abierta(Editor));
    mensajes.limpiar();

    // A marked line without taxes has nothing to change.
    ModEstandar::FolioTempFactura = 4;
    PonerLinea(factura, 1, u"A1"_s, u"100.000000"_s, u"0.000000"_s, 1, true);
    // Rows of the same control number in another folio are not this line's.
    QVERIFY(Guardar(1, 1, u"A1"_s, u"16"_s, 9));
    QTest::mouseClick(factura.cmdModificaImpuesto, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | Debe primero registrar al menos un impuesto"_s});
    QVERIFY(!ModVentanas::Abierta(Editor));
}

void tst_frmImpuestos::impuestosNuevos_data()
{
    QTest::addColumn<QString>("motor");
    // The origin travels through the data table as an int and is passed to AnfitrionPrueba and
    // compared as qint16.
    QTest::addColumn<int>("origen");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura")) << motor << int(Origen::Factura);
        QTest::newRow(NombreFila(motor, "mostrador")) << motor << int(Origen::Mostrador);
    }
}

void tst_frmImpuestos::impuestosNuevos()
{
    QFETCH(int, origen);
    MensajesGrabadora mensajes;
    // Another login's rows hold folio 3; this login has none yet.
    QVERIFY(Guardar(1, 1, u"ZZ"_s, u"5"_s, 3, OtroLogin));
    AnfitrionPrueba anfitrion(origen);
    PonerLinea(anfitrion, 1, u"B2"_s, u"50.000000"_s, u"0.000000"_s, 1, true);
    PonerLinea(anfitrion, 2, u"A1"_s, u"100.000000"_s, u"10.000000"_s, 2, true);
    QTest::mouseClick(anfitrion.cmdAgregaImpuesto, Qt::LeftButton);
    QPointer<frmImpuestos> editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    // Opcion is 1 for a line with no taxes. cambioDeImpuestos sees 2 for a line that has some.
    QCOMPARE(ModEstandar::Opcion, 1);
    QCOMPARE(editor->IdOrigen, qint16(origen));
    QCOMPARE(editor->IdControl, 2);
    QCOMPARE(editor->codart, u"A1"_s);
    QCOMPARE(editor->FTemporal, 0);
    // The base is the amount less the discount: 100 − 10 = 90.
    QCOMPARE(editor->tdbBaseImpuesto->Valor(), Decimal(90));

    Agregar(editor, u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.160000"_s);
    // After a row is added, the amount box is empty again.
    QCOMPARE(editor->tdbImporteImpuesto->Valor(), Decimal());
    Elegir(editor->txtTipoImpuesto, u"Retencion"_s);
    Elegir(editor->txtImpuesto, u"ISR"_s);
    Elegir(editor->txtTipoFactor, u"Tasa"_s);
    Elegir(editor->txtTasaOCuota, u"0.100000"_s);
    // An amount typed over the computed one is kept, at 2 decimals.
    editor->tdbImporteImpuesto->setValor(Decimal::Leer(u"12.345678"_s));
    QTest::mouseClick(editor->cmdAgregaImpuesto, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList());
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList());
    QTRY_VERIFY(editor.isNull());

    // This login's folio comes out 1; the other login's folio 3 does not move it.
    const qint32 folio = *ContadoresDe(origen).folioTemp;
    QCOMPARE(folio, 1);
    // 90 × 0.16 = 14.4 for IVA. The typed 12.345678 is stored as 12.35.
    QCOMPARE(FilasTemporales(folio), (QStringList{u"2 1 A1 Traslado IVA Tasa 90 0.16 14.4"_s,
                                                  u"2 2 A1 Retencion ISR Tasa 90 0.1 12.35"_s}));
    // The other login's row is untouched.
    QCOMPARE(FilasTemporales(3, OtroLogin), QStringList{u"1 1 ZZ Traslado 002 Tasa 100 0.16 5"_s});
    // The window's taxes grid shows the line's two rows.
    QTableWidget *impuestos = anfitrion.gridImpuestos();
    QCOMPARE(impuestos->rowCount(), 2);
    QCOMPARE(Celda(impuestos, 1, ColImpuesto::Articulo), u"A1"_s);
    QCOMPARE(NumeroCelda(impuestos, 2, ColImpuesto::Importe), Decimal::Leer(u"12.35"_s));
    if (origen == Origen::Mostrador) {
        // The counter sale ran its own totals.
        QCOMPARE(anfitrion.SubTot, Decimal(150));
        QCOMPARE(anfitrion.DESC, Decimal(10));
        QCOMPARE(anfitrion.TDBTotalImpuestosTraslados->Valor(), Decimal::Leer(u"14.4"_s));
        QCOMPARE(anfitrion.TDBTotalImpuestosRetenidos->Valor(), Decimal::Leer(u"12.35"_s));
        QCOMPARE(anfitrion.tdbTotal->Valor(), Decimal::Leer(u"142.05"_s));
    } else {
        // For a factura only the two tax totals are checked, through the host's total boxes.
        QCOMPARE(anfitrion.cajasTotales().TDBTotalImpuestosTraslados->Valor(), Decimal::Leer(u"14.4"_s));
        QCOMPARE(anfitrion.cajasTotales().TDBTotalImpuestosRetenidos->Valor(), Decimal::Leer(u"12.35"_s));
    }
}

void tst_frmImpuestos::cambioDeImpuestos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("modificar");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // "Agregar Imp" on a line with taxes changes them too.
        QTest::newRow(NombreFila(motor, "agregar")) << motor << false;
        QTest::newRow(NombreFila(motor, "modificar")) << motor << true;
    }
}

void tst_frmImpuestos::cambioDeImpuestos()
{
    QFETCH(bool, modificar);
    MensajesGrabadora mensajes;
    const qint32 folio = 7;
    // Three rows for control 5, partidas 1 to 3, with amounts 1, 2 and 3.
    for (int partida = 1; partida <= 3; ++partida)
        QVERIFY(Guardar(5, partida, u"A1"_s, QString::number(partida), folio));
    // Another line of the folio, and the same control number in another
    // login and in another folio, with higher numbers than the line's.
    QVERIFY(Guardar(6, 9, u"B2"_s, u"1"_s, folio));
    QVERIFY(Guardar(5, 8, u"A1"_s, u"20"_s, folio, OtroLogin));
    QVERIFY(Guardar(5, 6, u"A1"_s, u"30"_s, 8));
    // Snapshot of the rows that belong to other lines, logins or folios, checked after accepting
    // to show they were not touched.
    const QStringList otros = FilasTemporales(folio, OtroLogin) + FilasTemporales(8);
    ModEstandar::FolioTempFactura = folio;

    AnfitrionPrueba factura(Origen::Factura);
    PonerLinea(factura, 1, u"A1"_s, u"100.000000"_s, u"0.000000"_s, 5, true);
    QTest::mouseClick(modificar ? factura.cmdModificaImpuesto : factura.cmdAgregaImpuesto, Qt::LeftButton);
    QPointer<frmImpuestos> editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    // The line already has taxes in this folio and login, so Opcion is 2. PartidaImp is 3, the
    // highest partida among those rows; the higher 8, 6 and 9 of the other rows are not counted.
    QCOMPARE(ModEstandar::Opcion, 2);
    QCOMPARE(editor->PartidaImp, 3);
    QCOMPARE(editor->FTemporal, folio);
    QCOMPARE(editor->MSFlexGridImpuestos->rowCount(), 3);

    // Row 2 goes, row 1 gets another amount, a new tax comes.
    editor->MSFlexGridImpuestos->setCurrentCell(1, 0);
    QTest::mouseClick(editor->cmdEliminaImpuesto, Qt::LeftButton);
    editor->MSFlexGridImpuestos->setCurrentCell(0, 0);
    QTest::mouseClick(editor->cmdModificaImpuesto, Qt::LeftButton);
    editor->tdbImporteImpuesto->setValor(Decimal::Leer(u"12.345678"_s));
    QTest::mouseClick(editor->cmdAgregaImpuesto, Qt::LeftButton);
    editor->tdbBaseImpuesto->setValor(Decimal(100));
    Agregar(editor, u"Retencion"_s, u"ISR"_s, u"Tasa"_s, u"0.100000"_s);
    // Three rows minus one deleted plus one added leaves PartidaImp at 3.
    QCOMPARE(editor->PartidaImp, 3);
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList());
    QTRY_VERIFY(editor.isNull());

    // Partida 2 is deleted, partida 1 takes 12.345678 as entered, and partida 3 is kept. The new
    // ISR row gets partida 4, one above 3, with 100 × 0.1 = 10. Control 6 keeps its row.
    QCOMPARE(FilasTemporales(folio),
             (QStringList{u"5 1 A1 Traslado 002 Tasa 100 0.16 12.345678"_s,
                          u"5 3 A1 Traslado 002 Tasa 100 0.16 3"_s, u"5 4 A1 Retencion ISR Tasa 100 0.1 10"_s,
                          u"6 9 B2 Traslado 002 Tasa 100 0.16 1"_s}));
    QCOMPARE(FilasTemporales(folio, OtroLogin) + FilasTemporales(8), otros);
    QCOMPARE(ModEstandar::FolioTempFactura, folio);
    // The window's tax grid shows the folio's four rows: three for A1 and one for B2.
    QCOMPARE(factura.gridImpuestos()->rowCount(), 4);
}

void tst_frmImpuestos::falloAlAceptar()
{
    const qint32 folio = 7;
    for (int partida = 1; partida <= 3; ++partida)
        QVERIFY(Guardar(5, partida, u"A1"_s, QString::number(partida), folio));
    // Snapshot of the folio before editing, for comparison after the failed acceptance.
    const QStringList antes = FilasTemporales(folio);
    ModEstandar::FolioTempFactura = folio;
    AnfitrionPrueba factura(Origen::Factura);
    PonerLinea(factura, 1, u"A1"_s, u"100.000000"_s, u"0.000000"_s, 5, true);
    QTest::mouseClick(factura.cmdModificaImpuesto, Qt::LeftButton);
    QPointer<frmImpuestos> editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);

    // A delete, an update and then an insert that fails.
    editor->MSFlexGridImpuestos->setCurrentCell(1, 0);
    QTest::mouseClick(editor->cmdEliminaImpuesto, Qt::LeftButton);
    editor->MSFlexGridImpuestos->setCurrentCell(0, 0);
    QTest::mouseClick(editor->cmdModificaImpuesto, Qt::LeftButton);
    editor->tdbImporteImpuesto->setValor(Decimal(99));
    QTest::mouseClick(editor->cmdAgregaImpuesto, Qt::LeftButton);
    Agregar(editor, u"Retencion"_s, u"ISR"_s, u"Tasa"_s, u"0.100000"_s);
    // The trigger is installed after the editor has loaded and been edited, so only the inserts
    // made when accepting fail.
    QVERIFY(FallarAlInsertar());
    MensajesGrabadora mensajes;
    // Counts the error windows shown and keeps the last description.
    CierreVentanaErrores errores;
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    // QTRY waits for the error window to be shown.
    QTRY_COMPARE(errores.veces, 1);
    QVERIFY2(errores.descripcion.contains(u"falla de prueba"_s), qPrintable(errores.descripcion));

    // Nothing of the acceptance is kept; the editor stays with its rows.
    QCOMPARE(FilasTemporales(folio), antes);
    // No transaction is left open on the main connection, and the folio keeps its earlier rows.
    QCOMPARE(Transaccion::Profundidad(ModEstandar::ConexionPrincipal()), 0);
    QVERIFY(!editor.isNull());
    // The editor keeps its three rows, and the window keeps folio 7.
    QCOMPARE(editor->PartidaImp, 3);
    QCOMPARE(ModEstandar::FolioTempFactura, folio);
}

void tst_frmImpuestos::salirNoEscribe()
{
    AnfitrionPrueba cotizacion(Origen::Cotizacion);
    PonerLinea(cotizacion, 1, u"A1"_s, u"100.000000"_s, u"0.000000"_s, 1, true);
    PonerLinea(cotizacion, 2, u"B2"_s, u"40.000000"_s, u"0.000000"_s, 2, true);
    // The first line is made current before opening the editor.
    cotizacion.gridLineas()->setCurrentCell(0, 0);
    QTest::mouseClick(cotizacion.cmdAgregaImpuesto, Qt::LeftButton);
    QPointer<frmImpuestos> editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    Agregar(editor, u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.160000"_s);
    QCOMPARE(editor->PartidaImp, 1);
    // "Salir" closes the editor. It writes nothing and gives the quotation no folio.
    QTest::mouseClick(editor->cmdCancelar, Qt::LeftButton);
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 0);
    QCOMPARE(ModEstandar::FolioTempCotizacion, 0);

    // The next opening, for another line, starts empty.
    cotizacion.gridLineas()->setCurrentCell(1, 0);
    QTest::mouseClick(cotizacion.cmdAgregaImpuesto, Qt::LeftButton);
    editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    QCOMPARE(editor->PartidaImp, 0);
    QCOMPARE(editor->codart, u"B2"_s);
    QCOMPARE(RenglonesGrid(editor->MSFlexGridImpuestos), QStringList{u"||||||||"_s});
    Agregar(editor, u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.160000"_s);
    // 40 × 0.16 = 6.4. No row is left over from the first opening.
    QCOMPARE(RenglonesGrid(editor->MSFlexGridImpuestos),
             QStringList{u"B2|Traslado|40.000000|IVA|Tasa|0.160000|6.400000||"_s});
}

void tst_frmImpuestos::abiertaSoloAdelante()
{
    AnfitrionPrueba factura(Origen::Factura);
    PonerLinea(factura, 1, u"A1"_s, u"100.000000"_s, u"0.000000"_s, 1, true);
    PonerLinea(factura, 2, u"B2"_s, u"40.000000"_s, u"0.000000"_s, 2, true);
    factura.gridLineas()->setCurrentCell(0, 0);
    QTest::mouseClick(factura.cmdAgregaImpuesto, Qt::LeftButton);
    frmImpuestos *editor = qobject_cast<frmImpuestos *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    Agregar(editor, u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.160000"_s);

    factura.gridLineas()->setCurrentCell(1, 0);
    QTest::mouseClick(factura.cmdAgregaImpuesto, Qt::LeftButton);
    QTest::mouseClick(factura.cmdModificaImpuesto, Qt::LeftButton);
    QCOMPARE(ModVentanas::Abierta(Editor), editor);
    QCOMPARE(editor->IdControl, 1);
    QCOMPARE(editor->codart, u"A1"_s);
    QCOMPARE(editor->PartidaImp, 1);
    QCOMPARE(editor->tdbBaseImpuesto->Valor(), Decimal(100));
}

// The amount a rate text gives, without a window.
class tst_ReglasImpuestos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importeDeTasa_data();
    void importeDeTasa();
};
KANTELO_PRUEBA(tst_ReglasImpuestos)

void tst_ReglasImpuestos::importeDeTasa_data()
{
    QTest::addColumn<QString>("tasa");
    QTest::addColumn<QString>("rango");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("importe");
    // The rate text is multiplied by the base: 0.16 × 100 = 16. The result is not rounded:
    // 77.123457 × 0.16 = 12.33975312. A cuota of 1.5 over a base of 4 gives 6.
    QTest::newRow("tasa fija") << u"0.160000"_s << u"0"_s << u"100"_s << u"16"_s;
    QTest::newRow("sin redondeo") << u"0.160000"_s << u"0"_s << u"77.123457"_s << u"12.33975312"_s;
    QTest::newRow("cuota por la base") << u"1.5"_s << u"0"_s << u"4"_s << u"6"_s;
    // "Rango" uses the range value instead: 0.04 × 250 = 10. Any other non-number text, or an
    // empty one, gives 0, whatever the range.
    QTest::newRow("rango") << u"Rango"_s << u"0.04"_s << u"250"_s << u"10"_s;
    QTest::newRow("texto cualquiera") << u"abc"_s << u"0.04"_s << u"250"_s << u"0"_s;
    QTest::newRow("vacía") << QString() << u"0.04"_s << u"250"_s << u"0"_s;
}

void tst_ReglasImpuestos::importeDeTasa()
{
    QFETCH(QString, tasa);
    QFETCH(QString, rango);
    QFETCH(QString, base);
    QFETCH(QString, importe);
    // Expected amounts are parsed with Decimal::Leer, so the comparison is between exact decimals,
    // not floating-point values.
    QCOMPARE(ReglasImpuestos::CalcularImporte(tasa, Decimal::Leer(rango), Decimal::Leer(base)),
             Decimal::Leer(importe));
}

#include "tst_frmImpuestos.moc"
