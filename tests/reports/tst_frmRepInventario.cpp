/*
 * Drives the inventory report window on each database engine that BaseDePrueba::Motores lists,
 * over DatosInventario's data, and skips PostgreSQL rows when no server is available. Each row's
 * init prepares the data, registers the report windows and installs a message recorder and an
 * error-window closer. Each row's cleanup closes the previews and the window and clears the
 * database, and only then fails the row if any error window appeared. Textos reads the combo
 * boxes, Poner sets them by pick or by keystrokes, and Lineas reduces a preview to warehouse
 * headers, codes and grand totals. The export test goes through the preview's export dialog and
 * reads the written file back as CSV.
 */
#include "BaseDePrueba.h"
#include "CsvLeido.h"
#include "DatosInventario.h"
#include "FilasLeidas.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "TextoReferencia.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "output/frmDestinoExportar.h"
#include "reports/Inventario.h"
#include "reports/RegistroReportes.h"
#include "reports/arRepInventario.h"
#include "reports/frmRepInventario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

// Shared by Abrir, which opens the window by this name, and by cleanup, which closes it, so both
// act on the same window.
const QString Ventana = u"frmRepInventario"_s;

// The warehouse headers, the article codes and the grand totals, as printed.
QStringList Lineas(const Documento &d)
{
    // Every text element of every page, in print order, so a label and the values printed right
    // after it stay next to each other.
    QStringList textos;
    for (const PaginaDocumento &p : d.paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.tipo == ElementoDocumento::Tipo::Texto)
                textos << e.texto;
    // A whole-text match of a capital letter, a dash and one digit, such as "A-1", so descriptions
    // and amounts are never taken for codes; static so it is compiled once.
    static const QRegularExpression codigo(u"^[A-Z]-\\d$"_s);
    QStringList r;
    // value() gives an empty string past the end, so a label with nothing after it still yields a
    // line such as "Almacen: " instead of failing.
    for (int i = 0; i < textos.size(); ++i)
        if (textos[i] == u"Almacen:"_s)
            r << u"Almacen: "_s + textos.value(i + 1);
        else if (codigo.match(textos[i]).hasMatch())
            r << textos[i];
        else if (textos[i] == u"TOTAL GENERAL:"_s)
            r << u"TOTAL GENERAL: "_s + textos.value(i + 1) + u' ' + textos.value(i + 2);
    return r;
}

QStringList Textos(const QComboBox *caja)
{
    QStringList r;
    for (int i = 0; i < caja->count(); ++i)
        r << caja->itemText(i) + (caja->itemData(i).isValid() ? u'=' + caja->itemData(i).toString() : QString());
    return r;
}

// "#n" picks entry n; "=text" types text over what the box shows, key by
// key with the focus in the box; "#n=text" picks, then types.
void Poner(QComboBox *caja, const QString &accion)
{
    // The case tables use empty strings for boxes they leave alone.
    if (accion.isEmpty())
        return;
    // For "#3=BODEGA", mid(1) is "3=BODEGA" and section(u'=', 0, 0) is "3", so entry 3 is picked
    // before any typing.
    if (accion.startsWith(u'#'))
        caja->setCurrentIndex(accion.mid(1).section(u'=', 0, 0).toInt());
    // section(u'=', 1) keeps everything after the first '=', so typed text may itself hold '=';
    // the comparison confirms the keystrokes reached the box before Visualizar reads it.
    if (accion.contains(u'=')) {
        TeclearEnLista(caja, accion.section(u'=', 1));
        QCOMPARE(caja->currentText(), accion.section(u'=', 1));
    }
}

} // namespace

// The inventory window over DatosInventario: its lists and article boxes,
// the "all articles" switch, and what each "Visualizar" prints.
class tst_frmRepInventario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // init fetches "motor" for every test function, so each data table needs that column;
    // AgregarMotores supplies it where a test has no table of its own.
    void ventana_data() { AgregarMotores(); }
    void ventana();
    void visualizar_data();
    void visualizar();
    void referencia_data() { AgregarMotores(); }
    void referencia();
    void exportarTexto_data() { AgregarMotores(); }
    void exportarTexto();

private:
    // qobject_cast returns null if what opens is not a frmRepInventario; each caller checks the
    // result with QVERIFY.
    frmRepInventario *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // Counts the error windows shown during a row; cleanup reads its count and description before
    // destroying it.
    std::unique_ptr<CierreVentanaErrores> m_errores;
};
KANTELO_PRUEBA(tst_frmRepInventario)

void tst_frmRepInventario::initTestCase()
{
    RegistrarConversionesDecimal();
}

void tst_frmRepInventario::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Each row starts from freshly prepared data; the windows are registered so that Abrir can
    // open this one by name.
    QVERIFY(DatosInventario::Preparar(m_base, motor));
    RegistroReportes::RegistrarVentanas();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_frmRepInventario::cleanup()
{
    // Copied before the closer is reset. The verdict comes last, so a failing row still closes its
    // previews and window and clears the database before the next row runs.
    const int errores = m_errores ? m_errores->veces : 0;
    const QString descripcion = m_errores ? m_errores->descripcion : QString();
    m_errores.reset();
    VisoresPrueba::CerrarVisores();
    CerrarYQuitar({Ventana});
    m_mensajes.reset();
    m_base.Limpiar();
    QVERIFY2(errores == 0, qPrintable(descripcion));
}

frmRepInventario *tst_frmRepInventario::Abrir()
{
    return qobject_cast<frmRepInventario *>(ModVentanas::Mostrar(Ventana));
}

// The lists with their keys in their orders, both article boxes on one
// model, both checks on; "all articles" locks the boxes at "TODOS" and
// unlocked keeps what they show; Esc closes.
void tst_frmRepInventario::ventana()
{
    frmRepInventario *f = Abrir();
    QVERIFY(f);
    QCOMPARE(f->windowTitle().trimmed(), QString());
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    QCOMPARE(f->Label1->text(), u"Reportes de Inventario"_s);
    QCOMPARE(Textos(f->cmbNombreAlmacen), (QStringList{u"TODOS"_s, u"BODEGA=1"_s, u"BODEGA=2"_s, u"TIENDA=3"_s}));
    QCOMPARE(Textos(f->txtNombreUbicacion), (QStringList{u"TODOS"_s, u"NO CLASIFICADO=1"_s, u"PASILLO 1=2"_s, u"PASILLO 2=3"_s}));
    // Brands run by name (ACME=2 before NO CLASIFICADO=1), while sections on the next line run by
    // key (NO CLASIFICADO=1 before FERRETERIA=2).
    QCOMPARE(Textos(f->txtNombreMarca), (QStringList{u"TODOS"_s, u"ACME=2"_s, u"NO CLASIFICADO=1"_s, u"O'REILLY=3"_s}));
    QCOMPARE(Textos(f->txtNombreSeccion), (QStringList{u"TODOS"_s, u"NO CLASIFICADO=1"_s, u"FERRETERIA=2"_s, u"PLOMERIA=3"_s}));
    // Every code once, upper case first, then by code point.
    QStringList articulos = Textos(f->cmbArticuloInicial);
    QCOMPARE(articulos.takeFirst(), u"TODOS"_s);
    QCOMPARE(articulos.size(), FilasLeidas::Filas(u"SELECT ARTICULO FROM ARTICULOS"_s).size());
    QStringList ordenados = articulos;
    // Orders by upper-cased text, with ties broken by the raw text. For example, "a-1" and "A-1"
    // share the key "A-1", and "A-1" comes first because 'A' precedes 'a'.
    std::sort(ordenados.begin(), ordenados.end(), [](const QString &a, const QString &b) {
        return std::pair(a.toUpper(), a) < std::pair(b.toUpper(), b);
    });
    QCOMPARE(articulos, ordenados);
    const qsizetype a1 = articulos.indexOf(u"A-1"_s);
    QVERIFY(a1 >= 0);
    // A-1 directly followed by A-2 pins the order among the data's own codes.
    QCOMPARE(articulos.mid(a1, 2), (QStringList{u"A-1"_s, u"A-2"_s}));
    // One model behind both boxes, so the final box offers exactly the initial box's entries.
    QCOMPARE(f->cmbArticuloFinal->model(), f->cmbArticuloInicial->model());
    for (QComboBox *caja : {f->cmbNombreAlmacen, f->txtNombreUbicacion, f->txtNombreMarca, f->txtNombreSeccion})
        QCOMPARE(caja->currentText(), u"TODOS"_s);
    QVERIFY(f->chckDisponible->isChecked());
    QVERIFY(f->chckTodosArticulos->isChecked());
    for (QComboBox *caja : {f->cmbArticuloInicial, f->cmbArticuloFinal}) {
        QVERIFY(!caja->isEnabled());
        QCOMPARE(caja->currentText(), u"TODOS"_s);
    }
    // Unchecking unlocks both boxes without changing what they show.
    f->chckTodosArticulos->setChecked(false);
    QVERIFY(f->cmbArticuloInicial->isEnabled());
    QVERIFY(f->cmbArticuloFinal->isEnabled());
    f->cmbArticuloInicial->setCurrentIndex(f->cmbArticuloInicial->findText(u"A-2"_s));
    TeclearEnLista(f->cmbArticuloFinal, u"Todos"_s);
    QCOMPARE(f->cmbArticuloInicial->currentText(), u"A-2"_s);
    QCOMPARE(f->cmbArticuloFinal->currentText(), u"Todos"_s);
    f->chckTodosArticulos->setChecked(true);
    QCOMPARE(f->cmbArticuloInicial->currentText(), u"TODOS"_s);
    QCOMPARE(f->cmbArticuloFinal->currentText(), u"TODOS"_s);
    QVERIFY(!f->cmbArticuloFinal->isEnabled());
    f->cmbArticuloInicial->setCurrentIndex(f->cmbArticuloInicial->findText(u"B-1"_s));
    f->chckTodosArticulos->setChecked(false);
    QCOMPARE(f->cmbArticuloInicial->currentText(), u"B-1"_s);
    // QTRY_VERIFY retries until the window reports closed or the timeout expires.
    QTest::keyClick(f, Qt::Key_Escape);
    QTRY_VERIFY(!ModVentanas::Abierta(Ventana));
}

void tst_frmRepInventario::visualizar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("cajas"); // warehouse, location, brand, section: see Poner
    QTest::addColumn<QStringList>("articulos"); // first and last box texts; none: "all articles"
    QTest::addColumn<bool>("solo");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QString>("mensaje");
    struct Caso {
        const char *nombre;
        QStringList cajas;
        QStringList articulos;
        bool solo;
        QStringList lineas;
        QString mensaje;
    };
    const QString bodega = u"Almacen: BODEGA"_s;
    const QString tienda = u"Almacen: TIENDA"_s;
    const QString a1 = u"A-1"_s, a2 = u"A-2"_s, b1 = u"B-1"_s, c1 = u"C-1"_s;
    const QList<Caso> casos = {
        {"con existencia",
         {},
         {},
         true,
         {bodega, a1, a2, c1, bodega, a1, a2, u"TOTAL GENERAL: $12.50 $22.91"_s},
         {}},
        {"ceros y negativos",
         {},
         {},
         false,
         {bodega, a1, a2, b1, c1, bodega, a1, a2, tienda, c1, u"TOTAL GENERAL: $10.50 $24.91"_s},
         {}},
        {"la segunda BODEGA elegida",
         {u"#2"_s},
         {},
         true,
         {bodega, a1, a2, u"TOTAL GENERAL: $6.00 $10.46"_s},
         {}},
        {"BODEGA escrita tras elegir TIENDA",
         {u"#3=BODEGA"_s},
         {},
         true,
         {bodega, a1, a2, c1, u"TOTAL GENERAL: $6.50 $12.46"_s},
         {}},
        {"TODOS escrito tras elegir",
         {u"#3=TODOS"_s},
         {},
         false,
         {bodega, a1, a2, b1, c1, bodega, a1, a2, tienda, c1, u"TOTAL GENERAL: $10.50 $24.91"_s},
         {}},
        {"ubicación",
         {{}, u"=PASILLO 1"_s},
         {},
         false,
         {bodega, a1, b1, c1, u"TOTAL GENERAL: $3.50 $12.12"_s},
         {}},
        {"marca escrita tras elegir otra",
         {{}, {}, u"#1=O'REILLY"_s},
         {},
         true,
         {bodega, a2, bodega, a2, u"TOTAL GENERAL: $4.00 $0.67"_s},
         {}},
        {"sección",
         {{}, {}, {}, u"#2"_s},
         {},
         true,
         {bodega, a1, bodega, a1, u"TOTAL GENERAL: $7.50 $20.25"_s},
         {}},
        {"rango en un almacén",
         {u"#1"_s},
         {a1, a2},
         true,
         {bodega, a1, a2, u"TOTAL GENERAL: $5.50 $10.46"_s},
         {}},
        {"Todos en el último: un artículo",
         {},
         {u"a-2"_s, u"Todos"_s},
         true,
         {bodega, a2, bodega, a2, u"TOTAL GENERAL: $4.00 $0.67"_s},
         {}},
        {"último TODOS", {}, {a1, u"TODOS"_s}, true, {}, ModReportes::MensajeArticuloFinal},
        {"primero TODOS", {}, {u"TODOS"_s, c1}, true, {}, ModReportes::MensajeArticuloInicial},
        {"almacén desconocido", {u"=NINGUNO"_s}, {}, true, {}, frmRepInventario::Almacenes.noExiste},
        {"ubicación desconocida", {{}, u"=NINGUNA"_s}, {}, true, {}, frmRepInventario::Ubicaciones.noExiste},
        {"marca desconocida", {{}, {}, u"=NINGUNA"_s}, {}, true, {}, frmRepInventario::Marcas.noExiste},
        {"comienzo de una marca", {{}, {}, u"=O'R"_s}, {}, true, {}, frmRepInventario::Marcas.noExiste},
        {"sección desconocida",
         {{}, {}, {}, u"=NINGUNA"_s},
         {},
         true,
         {},
         frmRepInventario::Secciones.noExiste},
        {"sin filas", {}, {u"Z-1"_s, u"Z-9"_s}, true, {u"Almacen: "_s, u"TOTAL GENERAL: $0.00 $0.00"_s}, {}},
    };
    // Every case runs on each engine; NombreFila tags the row with both names.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.cajas << c.articulos << c.solo << c.lineas << c.mensaje;
}

// Each box is read as it shows at "Visualizar"; text naming nothing gets
// its catalog's text and nothing opens; otherwise a preview opens, even of
// nothing, a group per warehouse code and the two grand totals.
void tst_frmRepInventario::visualizar()
{
    QFETCH(QStringList, cajas);
    QFETCH(QStringList, articulos);
    QFETCH(bool, solo);
    QFETCH(QStringList, lineas);
    QFETCH(QString, mensaje);
    frmRepInventario *f = Abrir();
    QVERIFY(f);
    // Poner types with key events, which need the window active.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    const QList<QComboBox *> listas{f->cmbNombreAlmacen, f->txtNombreUbicacion, f->txtNombreMarca,
                                    f->txtNombreSeccion};
    for (int i = 0; i < cajas.size(); ++i)
        Poner(listas[i], cajas[i]);
    if (!articulos.isEmpty()) {
        f->chckTodosArticulos->setChecked(false);
        // The leading '=' makes Poner type the text without picking an entry, so "a-2" reaches the
        // box as typed.
        Poner(f->cmbArticuloInicial, u'=' + articulos[0]);
        Poner(f->cmbArticuloFinal, u'=' + articulos[1]);
    }
    // Always set explicitly, because the window opens with the switch checked.
    f->chckDisponible->setChecked(solo);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    const auto visores = VisoresPrueba::Visores();
    // A refused request shows exactly the expected message and opens no preview.
    if (!mensaje.isEmpty()) {
        QCOMPARE(m_mensajes->textos(), QStringList{mensaje});
        QCOMPARE(visores.size(), 0);
        return;
    }
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(visores.size(), 1);
    QCOMPARE(visores.first()->windowTitle(), u"Reporte de Inventario"_s);
    // Even "sin filas" opens a preview, with an empty warehouse header and $0.00 totals.
    QCOMPARE(Lineas(*visores.first()->Pages()), lineas);
}

// Every stock row, with "only with stock"'s title, the same on both engines.
void tst_frmRepInventario::referencia()
{
    FilasInforme filas;
    ErrorBD error;
    // Empty criteria ({}) ask for every stock row.
    QVERIFY2(ModReportes::FilasInventario({}, filas, error), qPrintable(error.descripcion()));
    arRepInventario informe(std::move(filas));
    // A fixed clock and title keep the printed header identical to the stored reference on every
    // run.
    informe.Ahora = QDateTime(QDate(2024, 3, 4), QTime(17, 5, 9));
    informe.lblReporte->Caption = arRepInventario::Titulo(true, QDate(2024, 3, 4));
    QVERIFY(informe.Ejecutar());
    const QString diferencia =
        TextoReferencia::Comparar(*informe.Pages(), u"reports/referencias/arRepInventario.txt"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

// Exported as a clerk exports it: "Exportar" on the preview, "Text" picked,
// a file name typed, the dialog's delimiter "," kept. Read back by a CSV
// reader, every article row has the heading's columns, and a description
// holding a comma and a double quote and amounts from 1,000 up come back
// whole, each in its own field.
void tst_frmRepInventario::exportarTexto()
{
    // T-1's description holds a double quote and a comma, so the export must quote it for the row
    // to keep its eight fields.
    QVERIFY(DatosInventario::AgregarArticulo(u"T-1"_s, u"CAÑO 1/2\", COBRE"_s, u"1500@1234.5"_s));
    frmRepInventario *f = Abrir();
    QVERIFY(f);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    const auto visores = VisoresPrueba::Visores();
    QCOMPARE(visores.size(), 1);
    QToolBar *herramientas = visores.first()->Toolbar;
    QAction *exportar = nullptr;
    // Matches the tool by its text; if several matched, the last one would be used.
    for (QAction *accion : herramientas->actions())
        if (accion->text() == u"Exportar"_s)
            exportar = accion;
    QVERIFY(exportar);
    ClicPorLaVentana(herramientas->widgetForAction(exportar));
    // The QPointer goes null if the dialog deletes itself. The guard deletes it on every exit,
    // including a failed check, and deleting a null pointer does nothing.
    const QPointer<frmDestinoExportar> dialogo = frmDestinoExportar::Cargado();
    QVERIFY(dialogo);
    const auto cerrar = qScopeGuard([&dialogo] { delete dialogo.data(); });
    EscogerDeLista(dialogo->cboExportFormat, u"Text"_s);
    // The delimiter is kept as the dialog proposes it, matching the "," that the reader uses
    // below.
    QCOMPARE(dialogo->txtTXTTextDelimiter->text(), u","_s);
    QTemporaryDir carpeta;
    // The name goes in without an extension, and the file is read back as inventario.txt; the
    // temporary folder is removed when carpeta goes out of scope.
    TeclearEncima(dialogo->txtFilename[5], carpeta.filePath(u"inventario"_s));
    QTest::mouseClick(dialogo->btnOK, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList());

    QString error;
    // Read as cp1252 with a comma delimiter; on failure the result is empty and error says why.
    const auto filas = CsvLeido::Filas(carpeta.filePath(u"inventario.txt"_s), u"cp1252"_s, u","_s, &error);
    QVERIFY2(filas, qPrintable(error));
    const QStringList cabecera{u"Articulo"_s, u"Descripcion"_s, u"Almacen"_s,    u"Ubicacion"_s,
                               u"Marca"_s,    u"Seccion"_s,     u"Existencia"_s, u"Costo Promedio"_s};
    static const QRegularExpression codigo(u"^[A-Z]-\\d$"_s);
    int cabeceras = 0;
    QStringList articulos;
    QStringList total;
    for (const QStringList &fila : *filas) {
        // A row whose first field is "Articulo" is taken as a heading and must match it field by
        // field.
        if (fila.value(0) == cabecera.first()) {
            QCOMPARE(fila, cabecera);
            ++cabeceras;
        } else if (codigo.match(fila.value(0)).hasMatch()) {
            // An unquoted comma inside a description would split the row into more fields than the
            // heading has.
            QVERIFY2(fila.size() == cabecera.size(), qPrintable(fila.join(u" | "_s)));
            articulos << fila.value(0);
            if (fila.value(0) == u"T-1"_s)
                QCOMPARE(fila, (QStringList{u"T-1"_s, u"CAÑO 1/2\", COBRE"_s, u"BODEGA"_s, u"PASILLO 1"_s,
                                            u"ACME"_s, u"FERRETERIA"_s, u"1,500.00"_s, u"$1,234.50"_s}));
        } else if (fila.value(0) == u"TOTAL GENERAL:"_s) {
            total = fila;
        }
    }
    // T-1 joins the first of the two groups. Each grand total rises by its values: 12.50 + 1,500 =
    // 1,512.50 and 22.91 + 1,234.50 = 1,257.41.
    QCOMPARE(cabeceras, 2);
    QCOMPARE(articulos, (QStringList{u"A-1"_s, u"A-2"_s, u"C-1"_s, u"T-1"_s, u"A-1"_s, u"A-2"_s}));
    QCOMPARE(total, (QStringList{u"TOTAL GENERAL:"_s, u"$1,512.50"_s, u"$1,257.41"_s}));
}

#include "tst_frmRepInventario.moc"
