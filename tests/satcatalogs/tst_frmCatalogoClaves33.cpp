#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "Pruebas.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmArticulos.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/PasosEsquema.h"
#include "core/shell/MIDZorvat.h"
#include "satcatalogs/RegistroCatalogosSAT.h"
#include "satcatalogs/frmCatalogoClaves33.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Articulos = u"frmArticulos"_s;
const QString Claves = u"frmCatalogoClaves33"_s;
const QString Previa = u"PREVIA"_s;

// The article form as the search sees it: the two key boxes.
QWidget *NuevoArticulo()
{
    auto *ventana = new QWidget;
    for (const QString &nombre : {u"txtClaveProdServ"_s, u"txtClaveUnidad"_s}) {
        // Parented to the window, so both boxes go with it and findChild reaches them by
        // objectName.
        auto *caja = new QLineEdit(Previa, ventana);
        caja->setObjectName(nombre);
    }
    return ventana;
}

bool LlenarClaves()
{
    // Inserted out of key order, so every expected list also checks the sorting.
    const QList<QVariantList> productos = {
        {u"43211500"_s, u"Computadoras"_s},
        {u"10101501"_s, u"Gatos vivos"_s},
        {u"01010101"_s, u"No existe en el catálogo"_s},
        {u"10101500"_s, u"Animales vivos de granja"_s},
    };
    // By name the order is ACT (Actividad), XBX (Caja), KGM (Kilogramo), H87 (Pieza), E48 (Unidad
    // de servicio); this is the order expected when a unit search is emptied.
    const QList<QVariantList> unidades = {
        {u"H87"_s, u"Pieza"_s}, {u"E48"_s, u"Unidad de servicio"_s}, {u"KGM"_s, u"Kilogramo"_s},
        {u"XBX"_s, u"Caja"_s},  {u"ACT"_s, u"Actividad"_s},
    };
    // Returns false at the first failed insert, leaving the later rows out.
    for (const QVariantList &fila : productos)
        if (!Ejecutar(u"INSERT INTO CAT_CLAVEPRODSERV (C_CLAVEPRODSERV, DESCRIPCION) VALUES (?, ?)"_s, fila))
            return false;
    for (const QVariantList &fila : unidades)
        if (!Ejecutar(u"INSERT INTO CAT_CLAVEUNIDAD (C_CLAVEUNIDAD, NOMBRE) VALUES (?, ?)"_s, fila))
            return false;
    return true;
}

// The real article windows, registered, on their tables. The editor's
// fixture leaves one key in each catalog: ours go back in.
bool PrepararEditor()
{
    // The || chain stops at the first failing step; the id-1 brand, section and location rows give
    // the editor a value for each.
    if (!PrepararArticulos() || !LlenarClaves() || !crearMarca(1, u"NO CLASIFICADO"_s) ||
        !crearSeccion(1, u"NO CLASIFICADO"_s) || !crearUbicacion(1, u"NO CLASIFICADO"_s))
        return false;
    // From here, ModVentanas::Mostrar(Articulos) gives a frmArticulos, which the editor tests cast
    // to.
    RegistroCatalogos::RegistrarVentanas();
    return true;
}

QStringList ProductosPorClave()
{
    // Product keys in string order; "01010101" sorts first.
    return {u"01010101"_s, u"10101500"_s, u"10101501"_s, u"43211500"_s};
}

} // namespace

// The product and unit key search: what it lists, how it searches, and the
// key that reaches the article form's box.
class tst_frmCatalogoClaves33 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void abrir_data() { AgregarMotores(); }
    void abrir();
    void buscar_data();
    void buscar();
    void aceptar_data();
    void aceptar();
    void otroCatalogoReabre_data() { AgregarMotores(); }
    void otroCatalogoReabre();
    void fallaDeConsulta_data() { AgregarMotores(); }
    void fallaDeConsulta();
    void botonesDelArticulo_data() { AgregarMotores(); }
    void botonesDelArticulo();
    void elArticuloQuedaAdelante_data();
    void elArticuloQuedaAdelante();

private:
    // Opens the stand-in article form by its name and asks it for the search.
    frmCatalogoClaves33 *Buscador(const QString &catalogo);

    BaseDePrueba m_base;
    // Held by pointer so each data row gets a fresh recorder, dropped in cleanup after the
    // database is wiped.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // A QPointer, because otroCatalogoReabre deletes the form and it must then read as null.
    QPointer<QWidget> m_articulo;
};

void tst_frmCatalogoClaves33::initTestCase()
{
    RegistroCatalogosSAT::RegistrarVentanas();
    RegistroCatalogos::RegistrarVentanas();
    // The tests reach the search only through this hook, so it must be set after registration.
    QVERIFY(frmArticulos::AbrirClaves);
}

void tst_frmCatalogoClaves33::init()
{
    QFETCH(QString, motor);
    m_mensajes = std::make_unique<MensajesGrabadora>();
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    QVERIFY(LlenarClaves());
    ModVentanas::Registrar(Articulos, NuevoArticulo, false);
}

void tst_frmCatalogoClaves33::cleanup()
{
    CerrarYQuitar({Articulos});
    // Deleted directly; when no search is open Abierta gives null and delete does nothing.
    delete ModVentanas::Abierta(Claves);
    m_base.Limpiar();
    m_mensajes.reset();
}

frmCatalogoClaves33 *tst_frmCatalogoClaves33::Buscador(const QString &catalogo)
{
    m_articulo = ModVentanas::Mostrar(Articulos);
    frmArticulos::AbrirClaves(m_articulo, catalogo);
    // Null if the search did not open; every caller checks with QVERIFY.
    return qobject_cast<frmCatalogoClaves33 *>(ModVentanas::Abierta(Claves));
}

void tst_frmCatalogoClaves33::abrir()
{
    frmCatalogoClaves33 *ventana = Buscador(u"ClaveProdServ"_s);
    QVERIFY(ventana);
    QCOMPARE(ventana->windowTitle(), u"Catálogo de Claves"_s);
    // CATALOGO and formulario are static, holding the catalog requested and the form that asked.
    QCOMPARE(frmCatalogoClaves33::CATALOGO, u"ClaveProdServ"_s);
    QCOMPARE(frmCatalogoClaves33::formulario.data(), m_articulo.data());
    // The default mode is description even though index 0 is the key mode.
    QCOMPARE(ventana->cmbBuscarPor->currentText(), u"Buscar por Descripción"_s);
    QCOMPARE(ventana->cmbBuscarPor->count(), 2);
    QCOMPARE(ventana->cmbBuscarPor->itemText(0), u"Buscar por Clave"_s);
    QCOMPARE(ventana->Text1->text(), QString());
    // The whole catalog, by key, under its headings.
    QCOMPARE(FilasDe(ventana->DataGrid1, 0), ProductosPorClave());
    const QAbstractItemModel *modelo = ventana->DataGrid1->model();
    QCOMPARE(modelo->headerData(0, Qt::Horizontal).toString(), u"ClaveProdServ"_s);
    QCOMPARE(modelo->headerData(1, Qt::Horizontal).toString(), u"Descripción"_s);
    QCOMPARE(ventana->DataGrid1->columnWidth(0), 100);
    QCOMPARE(ventana->DataGrid1->columnWidth(1), 320);
    QCOMPARE(ventana->DataGrid1->currentIndex().row(), 0);

    // Asked again for the same catalog, the open window comes forward.
    frmArticulos::AbrirClaves(m_articulo, u"CLAVEPRODSERV"_s);
    QCOMPARE(ModVentanas::Abierta(Claves), ventana);
}

void tst_frmCatalogoClaves33::buscar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("catalogo");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("claves");
    struct Caso {
        const char *nombre;
        QString catalogo;
        QString modo;
        QString texto;
        QStringList claves;
    };
    const QString productos = u"ClaveProdServ"_s;
    const QString unidades = u"ClaveUnidad"_s;
    const QString porClave = u"Buscar por Clave"_s;
    const QString porDescripcion = u"Buscar por Descripción"_s;
    // Worked cases: description search matches inside product text ("vivos") but only at the start
    // of unit names ("servicio" finds nothing); key search matches only prefixes ("1500" finds
    // nothing); apostrophes, "%" and "_" are taken literally; any mode text other than the
    // description one searches by key.
    const QList<Caso> casos = {
        {"productos: palabra de en medio",
         productos,
         porDescripcion,
         u"vivos"_s,
         {u"10101500"_s, u"10101501"_s}},
        {"productos: sin importar mayusculas",
         productos,
         porDescripcion,
         u"VIVOS"_s,
         {u"10101500"_s, u"10101501"_s}},
        {"productos: inicio de la clave", productos, porClave, u"1010"_s, {u"10101500"_s, u"10101501"_s}},
        {"productos: la clave solo por su inicio", productos, porClave, u"1500"_s, {}},
        {"productos: texto vacio, todo", productos, porDescripcion, {}, ProductosPorClave()},
        {"productos: apostrofe", productos, porDescripcion, u"x' OR '1'='1"_s, {}},
        {"unidades: inicio del nombre", unidades, porDescripcion, u"Uni"_s, {u"E48"_s}},
        {"unidades: palabra de en medio", unidades, porDescripcion, u"servicio"_s, {}},
        {"unidades: texto vacio, por nombre",
         unidades,
         porDescripcion,
         {},
         {u"ACT"_s, u"XBX"_s, u"KGM"_s, u"H87"_s, u"E48"_s}},
        {"unidades: por clave", unidades, porClave, u"k"_s, {u"KGM"_s}},
        {"unidades: otro texto busca por clave", unidades, u"lo que sea"_s, u"H8"_s, {u"H87"_s}},
        {"unidades: apostrofe", unidades, porClave, u"' OR ''='"_s, {}},
        {"productos: por ciento como texto", productos, porDescripcion, u"%"_s, {}},
        {"unidades: guion bajo como texto", unidades, porClave, u"_"_s, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.catalogo << c.modo << c.texto << c.claves;
}

void tst_frmCatalogoClaves33::buscar()
{
    QFETCH(QString, catalogo);
    QFETCH(QString, modo);
    QFETCH(QString, texto);
    QFETCH(QStringList, claves);
    frmCatalogoClaves33 *ventana = Buscador(catalogo);
    QVERIFY(ventana);
    // setEditText changes the mode without searching, which the unchanged row count checks.
    ventana->cmbBuscarPor->setEditText(modo);
    // A changed mode waits for the next change of the text.
    QCOMPARE(FilasDe(ventana->DataGrid1, 0).size(), catalogo == u"ClaveProdServ" ? 4 : 5);
    // Typed letter by letter, and the box then emptied and typed whole, so
    // the empty text searches too.
    QTest::keyClicks(ventana->Text1, u"q"_s);
    ventana->Text1->clear();
    QTest::keyClicks(ventana->Text1, texto);
    QCOMPARE(FilasDe(ventana->DataGrid1, 0), claves);
    // When there are rows, the first one becomes current.
    if (!claves.isEmpty())
        QCOMPARE(ventana->DataGrid1->currentIndex().row(), 0);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_frmCatalogoClaves33::aceptar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("catalogo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("gesto");
    QTest::addColumn<QString>("producto");
    QTest::addColumn<QString>("unidad");
    struct Caso {
        const char *nombre;
        QString catalogo;
        QString texto;
        QString gesto;
        QString producto;
        QString unidad;
    };
    const QString productos = u"ClaveProdServ"_s;
    const QString unidades = u"ClaveUnidad"_s;
    const QList<Caso> casos = {
        {"producto: la primera fila sin tocarla", productos, u"vivos"_s, u"Aceptar"_s, u"10101500"_s, Previa},
        {"producto: la fila elegida", productos, u"vivos"_s, u"segunda"_s, u"10101501"_s, Previa},
        {"unidad: doble clic", unidades, u"Ki"_s, u"doble clic"_s, Previa, u"KGM"_s},
        {"unidad: en minusculas", u"claveunidad"_s, {}, u"Aceptar"_s, Previa, u"ACT"_s},
        {"rejilla vacia", productos, u"zzz"_s, u"Aceptar"_s, Previa, Previa},
        {"Salir", unidades, {}, u"Salir"_s, Previa, Previa},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.catalogo << c.texto << c.gesto << c.producto << c.unidad;
}

void tst_frmCatalogoClaves33::aceptar()
{
    QFETCH(QString, catalogo);
    QFETCH(QString, texto);
    QFETCH(QString, gesto);
    QFETCH(QString, producto);
    QFETCH(QString, unidad);
    QPointer<frmCatalogoClaves33> ventana = Buscador(catalogo);
    QVERIFY(ventana);
    // Shown so the clicks land on visible widgets and the grid rows have geometry.
    ventana->show();
    QTest::keyClicks(ventana->Text1, texto);
    QTableView *rejilla = ventana->DataGrid1;
    if (gesto == u"Aceptar") {
        QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    } else if (gesto == u"Salir") {
        QTest::mouseClick(ventana->cmdCerrar, Qt::LeftButton);
    } else {
        // "segunda" picks row 1; for "vivos" that is 10101501, after 10101500 in row 0.
        const int fila = gesto == u"segunda" ? 1 : 0;
        // The centre of the description cell in the chosen row.
        const QPoint centro = rejilla->visualRect(rejilla->model()->index(fila, 1)).center();
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, centro);
        // A double click accepts on its own; a single click only selects and Aceptar then accepts.
        if (gesto == u"doble clic")
            QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, {}, centro);
        else
            QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    }
    // The window is gone only after a delay, so the test waits up to two seconds for the QPointer
    // to clear.
    QVERIFY(QTest::qWaitFor([&] { return ventana.isNull(); }, 2000));
    // Only the box of the searched catalog changes: "Ki" lists only KGM, so the unit box gets KGM
    // and the product box keeps PREVIA.
    QCOMPARE(m_articulo->findChild<QLineEdit *>(u"txtClaveProdServ"_s)->text(), producto);
    QCOMPARE(m_articulo->findChild<QLineEdit *>(u"txtClaveUnidad"_s)->text(), unidad);
}

void tst_frmCatalogoClaves33::otroCatalogoReabre()
{
    QPointer<frmCatalogoClaves33> productos = Buscador(u"ClaveProdServ"_s);
    QVERIFY(productos);
    // The unit button while the product list is open: the list and the box
    // the key goes to must agree, so the window opens anew on the units.
    frmArticulos::AbrirClaves(m_articulo, u"ClaveUnidad"_s);
    // The product window is destroyed at once, before the unit window opens.
    QVERIFY(productos.isNull());
    auto *unidades = qobject_cast<frmCatalogoClaves33 *>(ModVentanas::Abierta(Claves));
    QVERIFY(unidades);
    QCOMPARE(unidades->DataGrid1->model()->headerData(0, Qt::Horizontal).toString(), u"ClaveUnidad"_s);
    QCOMPARE(unidades->DataGrid1->model()->headerData(1, Qt::Horizontal).toString(), u"Nombre"_s);
    // On opening, the units are listed by key, unlike the by-name order of an emptied search.
    QCOMPARE(FilasDe(unidades->DataGrid1, 0),
             (QStringList{u"ACT"_s, u"E48"_s, u"H87"_s, u"KGM"_s, u"XBX"_s}));

    // The article form gone, acceptance writes nowhere and still closes.
    QPointer<frmCatalogoClaves33> abierta = unidades;
    // m_articulo becomes null, so acceptance has no form to write to.
    delete m_articulo.data();
    QTest::mouseClick(unidades->cmdAceptar, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return abierta.isNull(); }, 2000));
}

void tst_frmCatalogoClaves33::fallaDeConsulta()
{
    frmCatalogoClaves33 *ventana = Buscador(u"ClaveUnidad"_s);
    QVERIFY(ventana);
    // Dropped after opening, so the list still holds its five rows when the next search fails.
    QVERIFY(Ejecutar(u"DROP TABLE CAT_CLAVEUNIDAD"_s));
    CierreVentanaErrores cierre;
    QTest::keyClicks(ventana->Text1, u"P"_s);
    // One error window for the single failed query that the typed letter triggers.
    QCOMPARE(cierre.veces, 1);
    // The list stays as it was.
    QCOMPARE(FilasDe(ventana->DataGrid1, 0).size(), 5);
}

void tst_frmCatalogoClaves33::botonesDelArticulo()
{
    // The article editor itself, through its two search buttons.
    QVERIFY(PrepararEditor());
    // Set before showing, so the editor opens in add mode.
    frmArticulos::Action = ReglasArticulo::Agregar;
    QPointer<frmArticulos> articulo = qobject_cast<frmArticulos *>(ModVentanas::Mostrar(Articulos));
    QVERIFY(articulo);
    // Lets the editor finish its setup; the second check confirms it did not close itself.
    QCoreApplication::processEvents();
    QVERIFY(articulo);

    // Each entry: button, text typed, box expected to change, key expected; "Gatos" matches only
    // 10101501 and "Kilo" only KGM.
    const QList<std::tuple<QPushButton *, QString, QLineEdit *, QString>> busquedas = {
        {articulo->cmdBuscarClaveProdServ, u"Gatos"_s, articulo->txtClaveProdServ, u"10101501"_s},
        {articulo->cmdBuscarClaveUnidad, u"Kilo"_s, articulo->txtClaveUnidad, u"KGM"_s},
    };
    for (const auto &[boton, texto, caja, clave] : busquedas) {
        QVERIFY(boton->isEnabled());
        QTest::mouseClick(boton, Qt::LeftButton);
        QPointer<frmCatalogoClaves33> ventana =
            qobject_cast<frmCatalogoClaves33 *>(ModVentanas::Abierta(Claves));
        QVERIFY(ventana);
        QTest::keyClicks(ventana->Text1, texto);
        QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return ventana.isNull(); }, 2000));
        QCOMPARE(caja->text(), clave);
    }
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_frmCatalogoClaves33::elArticuloQuedaAdelante_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cierre");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *cierre : {"Aceptar", "Salir", "marco", "marco tras la lista"})
            QTest::newRow(NombreFila(motor, cierre)) << motor << QString::fromLatin1(cierre);
}

// In the main window, over the article list: the article editor that asked
// for the key stays in front, active and with the focus, whether the key
// was accepted or the search was left by its button or by its frame. A
// search closed while the user is in another window leaves that one in
// front.
void tst_frmCatalogoClaves33::elArticuloQuedaAdelante()
{
    QFETCH(QString, cierre);
    const bool aceptar = cierre == u"Aceptar";
    QVERIFY(PrepararEditor());
    // The real main window, so activation and stacking come from its QMdiArea.
    auto principal = std::make_unique<MIDZorvat>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowActive(principal.get()));
    QMdiArea *area = principal->mdiArea;

    // The list opens first, giving two subwindows that can compete to be in front.
    QPointer<QWidget> lista = ModVentanas::Mostrar(u"FrmGridArticulos"_s);
    QVERIFY(lista);
    // The list settles, as it has by the time a user asks it for an article.
    QCoreApplication::processEvents();
    frmArticulos::Action = ReglasArticulo::Agregar;
    QPointer<frmArticulos> articulo = qobject_cast<frmArticulos *>(ModVentanas::Mostrar(Articulos));
    QVERIFY(articulo);
    QCoreApplication::processEvents();
    QCOMPARE(area->activeSubWindow()->widget(), articulo.data());

    const QString antes = articulo->txtClaveProdServ->text();
    QTest::mouseClick(articulo->cmdBuscarClaveProdServ, Qt::LeftButton);
    QPointer<frmCatalogoClaves33> claves = qobject_cast<frmCatalogoClaves33 *>(ModVentanas::Abierta(Claves));
    QVERIFY(claves);
    // The search becomes the active subwindow while open.
    QCOMPARE(area->activeSubWindow()->widget(), claves.data());
    QTest::keyClicks(claves->Text1, u"Gatos"_s);
    QWidget *delante = articulo;
    if (cierre.startsWith(u"marco")) {
        // "marco tras la lista" brings the list forward before the frame closes, so the list must
        // stay in front instead of the editor.
        if (cierre != u"marco") {
            ModVentanas::Adelante(lista);
            QCoreApplication::processEvents();
            delante = lista;
        }
        // Closes the search's QMdiSubWindow, as the frame's close button does.
        QVERIFY(qobject_cast<QMdiSubWindow *>(claves->parentWidget())->close());
    } else {
        QTest::mouseClick(aceptar ? claves->cmdAceptar : claves->cmdCerrar, Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitFor([&] { return claves.isNull(); }, 2000));
    QCoreApplication::processEvents();

    QVERIFY(articulo && lista);
    QVERIFY(area->activeSubWindow());
    QCOMPARE(area->activeSubWindow()->widget(), delante);
    // The last window in stacking order is the topmost one.
    QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last()->widget(), delante);
    // On failure, prints the name of the widget that has the focus, or "nada".
    QVERIFY2(delante->isAncestorOf(QApplication::focusWidget()),
             qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"nada"_s));
    // Only Aceptar writes a key, 10101501, the single match for "Gatos"; the other ways of closing
    // keep the earlier text.
    QCOMPARE(articulo->txtClaveProdServ->text(), aceptar ? u"10101501"_s : antes);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

KANTELO_PRUEBA(tst_frmCatalogoClaves33)
#include "tst_frmCatalogoClaves33.moc"
