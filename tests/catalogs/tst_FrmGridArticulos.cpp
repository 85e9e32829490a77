#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "FabricaArticulos.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "catalogs/FrmGridArticulos.h"
#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmArticulos.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/PasosEsquema.h"

#include <QScrollBar>
#include <QSqlQuery>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Nombre = u"FrmGridArticulos"_s;
const QString Editor = u"frmArticulos"_s;

} // namespace

// The article browser: its join of location and stock, the amounts' formats,
// the prefix search, what it hands the editor (the location by its key) and
// the export.
class tst_FrmGridArticulos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void lista_data() { AgregarMotores(); }
    void lista();
    void busca_data() { AgregarMotores(); }
    void busca();
    void entregaAlEditor_data() { AgregarMotores(); }
    void entregaAlEditor();
    void sinFilas_data() { AgregarMotores(); }
    void sinFilas();
    void exportar_data() { AgregarMotores(); }
    void exportar();
    void buscaPorIndice_data();
    void buscaPorIndice();
    void leePorPaginas_data() { AgregarMotores(); }
    void leePorPaginas();

private:
    FrmGridArticulos *Abrir();

    BaseDePrueba m_base;
    QPointer<FrmGridArticulos> m_ventana;
    QStringList m_editores; // what each stand-in editor was handed
};

// Runs once for each data row; the motor column that every _data function supplies picks the
// engine.
void tst_FrmGridArticulos::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(PrepararArticulos());
    // Both tables are emptied so the grid's join sees only the rows added below.
    QVERIFY(Ejecutar(u"DELETE FROM UBICACIONES"_s));
    QVERIFY(Ejecutar(u"DELETE FROM EXISTENCIAS"_s));
    // Two locations share a description: the key tells them apart.
    QVERIFY(crearUbicacion(8, u"PASILLO"_s));
    QVERIFY(crearUbicacion(9, u"PASILLO"_s));
    // With warehouse 2 as the user's, AB-2 shows its warehouse-2 stock 1500.5 and not the 7 of
    // warehouse 1, while O'BRIEN-1, stocked only in warehouse 1, shows 0.00.
    ModEstandar::AlmacenUsuario = 2;
    // The quote in the code tests quoting through search and SQL; MARCA 70000 is above 65535;
    // UBICACION 9 is the second PASILLO, which entregaAlEditor expects to be handed over.
    const qint32 a = crearArticulo(u"O'BRIEN-1"_s, u"TORNILLO"_s,
                                   {{u"PRECIO"_s, u"1234.5678"_s}, {u"PRECIO2"_s, u"12.5"_s}, {u"UBICACION"_s, 9},
                                    {u"MARCA"_s, 70000}, {u"SECCION"_s, 4}, {u"TIPOARTICULO"_s, u"S"_s}});
    // Location 77 has no row in UBICACIONES, so AB-2's location column comes out empty.
    const qint32 b = crearArticulo(u"AB-2"_s, u"ARANDELA"_s, {{u"PRECIO"_s, u"3"_s}, {u"UBICACION"_s, 77}});
    QVERIFY(a > 0 && b > 0);
    // The doubled quote in 'O''BRIEN-1' is SQL's escape for the quote inside the literal.
    QVERIFY(Ejecutar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, EXISTENCIA) VALUES ('2', 'AB-2', 1500.5), "
                     u"('1', 'AB-2', 7), ('1', 'O''BRIEN-1', 9)"_s));
    RegistroCatalogos::RegistrarVentanas();
    m_editores.clear();
    // Each time the editor is opened, the lambda appends
    // Action|ClaveArt|ClArticulo|VarMarca|VarSeccion|VarUbicacion|TipoArt; for AB-2 opened with F4
    // that is "3|<id>|AB-2|0|0|77|".
    RegistrarSuplente(Editor, [this] {
        m_editores << QString::number(frmArticulos::Action) + u'|' + QString::number(frmArticulos::ClaveArt) +
                          u'|' + frmArticulos::ClArticulo + u'|' + QString::number(frmArticulos::VarMarca) + u'|' +
                          QString::number(frmArticulos::VarSeccion) + u'|' +
                          QString::number(frmArticulos::VarUbicacion) + u'|' + frmArticulos::TipoArt;
    });
}

void tst_FrmGridArticulos::cleanup()
{
    CerrarYQuitar({Editor, Nombre});
    // The stand-in editor never took what the browser handed over.
    frmArticulos::Action = 0;
    frmArticulos::ClaveArt = 0;
    frmArticulos::ClArticulo.clear();
    frmArticulos::VarMarca = frmArticulos::VarSeccion = frmArticulos::VarUbicacion = 0;
    frmArticulos::TipoArt.clear();
    // The user's warehouse goes back to 0 so the next test starts from its own init.
    ModEstandar::AlmacenUsuario = 0;
    m_base.Limpiar();
}

// m_ventana is a QPointer, so it turns null if the window is destroyed; a window that is not a
// FrmGridArticulos also gives null and makes QVERIFY(Abrir()) fail.
FrmGridArticulos *tst_FrmGridArticulos::Abrir()
{
    m_ventana = qobject_cast<FrmGridArticulos *>(ModVentanas::Mostrar(Nombre));
    return m_ventana;
}

namespace {

// Keeps sections 0 to 6 of each row from FilasDe, the seven columns lista expects to be visible;
// the hidden ones past them are dropped.
QStringList Visibles(const QTableView *rejilla)
{
    QStringList filas;
    for (const QString &fila : FilasDe(rejilla))
        filas << fila.section(u'|', 0, 6);
    return filas;
}

} // namespace

// PRECIO 1234.5678 keeps its four decimals, while PRECIO2 12.5 and the stock 1500.5 are padded to
// two, so amounts show at least two decimals with thousands separators.
void tst_FrmGridArticulos::lista()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->Label2->text(), u"Catálogo de Artículos"_s);
    const QString a = QString::number(ValorEntero(u"SELECT ID FROM ARTICULOS WHERE ARTICULO = 'O''BRIEN-1'"_s));
    const QString b = QString::number(ValorEntero(u"SELECT ID FROM ARTICULOS WHERE ARTICULO = 'AB-2'"_s));
    // The stock is the user's warehouse's; a location without a row is empty.
    QCOMPARE(Visibles(m_ventana->DataGrid1),
             (QStringList{a + u"|O'BRIEN-1|TORNILLO|$1,234.5678|$12.50|PASILLO|0.00"_s,
                          b + u"|AB-2|ARANDELA|$3.00|||1,500.50"_s}));
    // Columns 0 to 6 are shown; 7 and 28 are hidden.
    for (int c = 0; c < 7; ++c)
        QVERIFY(!m_ventana->DataGrid1->isColumnHidden(c));
    QVERIFY(m_ventana->DataGrid1->isColumnHidden(7));
    QVERIFY(m_ventana->DataGrid1->isColumnHidden(28));
    QCOMPARE(mensajes.textos(), QStringList());
}

// The search starts on the code column: "o'b" finds O'BRIEN-1 despite the case, and "tor" finds
// nothing until cmbBuscar switches to DESCRIPCION and TORNILLO matches.
void tst_FrmGridArticulos::busca()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    Teclear(m_ventana->TxtBuscar, u"o'b"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 1), QStringList{u"O'BRIEN-1"_s});
    m_ventana->TxtBuscar->clear();
    // Clearing the text brings back both articles.
    QCOMPARE(m_ventana->DataGrid1->model()->rowCount(), 2);
    Teclear(m_ventana->TxtBuscar, u"tor"_s);
    QCOMPARE(m_ventana->DataGrid1->model()->rowCount(), 0);
    m_ventana->cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    m_ventana->TxtBuscar->clear();
    Teclear(m_ventana->TxtBuscar, u"tor"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 1), QStringList{u"O'BRIEN-1"_s});
    // A typed "%" is searched as itself, not as LIKE's wildcard.
    m_ventana->TxtBuscar->clear();
    Teclear(m_ventana->TxtBuscar, u"%dela"_s);
    QCOMPARE(m_ventana->DataGrid1->model()->rowCount(), 0);
    // "arandela" matches ARANDELA from its start, while "%dela" above matched nothing, so the
    // match is by prefix with the typed text taken literally.
    m_ventana->TxtBuscar->clear();
    Teclear(m_ventana->TxtBuscar, u"arandela"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 1), QStringList{u"AB-2"_s});
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_FrmGridArticulos::entregaAlEditor()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    const QString a = QString::number(ValorEntero(u"SELECT ID FROM ARTICULOS WHERE ARTICULO = 'O''BRIEN-1'"_s));
    const QString b = QString::number(ValorEntero(u"SELECT ID FROM ARTICULOS WHERE ARTICULO = 'AB-2'"_s));
    // F2, F3 and F4 are sent to the search box with different current rows: F2 hands Action 1 and
    // no article, F3 on row 0 hands Action 2 for O'BRIEN-1, and F4 on row 1 hands Action 3 for
    // AB-2.
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F2);
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(0, 0));
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F3);
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(1, 0));
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F4);
    // The second location named PASILLO is the article's: its key is handed
    // over, not the first one found by the name.
    QCOMPARE(m_editores, (QStringList{u"1|0||0|0|0|"_s, u"2|"_s + a + u"|O'BRIEN-1|70000|4|9|S"_s,
                                      u"3|"_s + b + u"|AB-2|0|0|77|"_s}));
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_FrmGridArticulos::sinFilas()
{
    QVERIFY(Ejecutar(u"DELETE FROM ARTICULOS"_s));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F4);
    QCOMPARE(mensajes.textos(), QStringList());
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F3);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Modificar Articulos | No existen Registros que Modificar"_s});
    QVERIFY(m_editores.isEmpty());
}

// DialogosGuion answers the save dialog with the path in archivo and keeps the proposed name in
// propuesta; the answer has no extension and the file appears as articulos.xlsx.
void tst_FrmGridArticulos::exportar()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    MensajesGrabadora mensajes;
    DialogosGuion dialogos;
    dialogos.archivo = carpeta.filePath(u"articulos"_s);
    QVERIFY(Abrir());
    // The export runs after the "ab" search, with the grid filtered; only the file's existence and
    // the message are checked.
    Teclear(m_ventana->TxtBuscar, u"ab"_s);
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F7);
    QCOMPARE(dialogos.propuesta, u"ReporteARTICULOS.xlsx"_s);
    QVERIFY(QFile::exists(carpeta.filePath(u"articulos.xlsx"_s)));
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | Catalogo Exportado..."_s});
}

// One row per engine and searched column, paired with the index its plan must name.
void tst_FrmGridArticulos::buscaPorIndice_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("indice");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "codigo")) << motor << u"ARTICULO"_s << u"IX_ARTICULOS_ARTICULO"_s;
        QTest::newRow(NombreFila(motor, "descripcion"))
            << motor << u"DESCRIPCION"_s << u"IX_ARTICULOS_DESCRIPCION"_s;
    }
}

// The search the browser sends is answered from an index on each engine, so
// a keystroke's search does not read the whole catalog.
void tst_FrmGridArticulos::buscaPorIndice()
{
    QFETCH(QString, columna);
    QFETCH(QString, indice);
    ModEstandar::CrearIndicesArticulos();
    ModEstandar::CrearIndicesArticulos(); // a second start finds them in place
    // Builds the query the browser sends, with the same filter and order; the bound values are the
    // user's warehouse "2" first, then the filter's values for the prefix "ab".
    const QString sql =
        FrmGridArticulos::ConsultaBase() + u" WHERE "_s + FrmGridArticulos::Filtro(columna) + u' ' +
                        FrmGridArticulos::Orden(columna);
    const QString texto = PlanConsulta(sql, QVariantList{u"2"_s} + FrmGridArticulos::ValoresFiltro(u"ab"_s));
    QVERIFY2(texto.contains(indice, Qt::CaseInsensitive), qPrintable(texto));
    // A range of the index, not every entry of it in order.
    if (m_base.motor == u"sqlite")
        QVERIFY2(texto.contains(u"SEARCH A USING INDEX "_s + indice, Qt::CaseInsensitive), qPrintable(texto));
    else
        QVERIFY2(texto.contains(u"Index Cond"_s), qPrintable(texto));
}

// A large catalog is read a page at a time: scrolling to the end reads the
// next one, for the listing and for a search alike.
void tst_FrmGridArticulos::leePorPaginas()
{
    // Pagina is the browser's page size; the recursive query inserts Pagina + 50 articles coded
    // P1001 onward, so with the two seeded articles the catalog holds Pagina + 52.
    const int pagina = FrmGridArticulos::Pagina;
    QVERIFY(Ejecutar(u"INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION) WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL "
                     u"SELECT I + 1 FROM N WHERE I < ?) SELECT 'P' || CAST(I + 1000 AS TEXT), 'PAGINA' FROM N"_s,
                     {pagina + 50}));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QTableView *rejilla = m_ventana->DataGrid1;
    // Pending events are processed first, then exactly one page must be in the model.
    QCoreApplication::processEvents();
    QCOMPARE(rejilla->model()->rowCount(), pagina);
    QScrollBar *barra = rejilla->verticalScrollBar();
    // QTRY waits until the view has a range to scroll, otherwise setting the maximum would not
    // reach the end.
    QTRY_VERIFY(barra->maximum() > 0);
    barra->setValue(barra->maximum());
    // One scroll to the end brings the remaining 52 rows, fewer than a page, so the model holds
    // the whole catalog.
    QTRY_COMPARE(rejilla->model()->rowCount(), pagina + 52);
    // In order, without a row twice.
    QStringList claves = FilasDe(rejilla, 0);
    claves.removeDuplicates();
    QCOMPARE(claves.size(), pagina + 52);

    // "p1" matches only the generated codes, so the first page starts at P1001 and a further
    // scroll brings their count to Pagina + 50.
    Teclear(m_ventana->TxtBuscar, u"p1"_s);
    QCOMPARE(rejilla->model()->rowCount(), pagina);
    QCOMPARE(FilasDe(rejilla, 1).first(), u"P1001"_s);
    barra->setValue(barra->maximum());
    QTRY_COMPARE(rejilla->model()->rowCount(), pagina + 50);
    // The end reached, scrolling reads nothing more.
    barra->setValue(barra->maximum() - 1);
    barra->setValue(barra->maximum());
    QCOMPARE(rejilla->model()->rowCount(), pagina + 50);
    QCOMPARE(mensajes.textos(), QStringList());
}

// Registers the test class with the project's test runner.
KANTELO_PRUEBA(tst_FrmGridArticulos)
#include "tst_FrmGridArticulos.moc"
