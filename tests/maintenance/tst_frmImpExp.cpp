/*
 * Drives the import and export window through its buttons and options, checking the informational
 * notices it raises, the open-file dialog it uses, what an import stores, and the listings it
 * opens. A message recorder captures the notices. A scripted dialog object answers the open dialog
 * and records the folder and filter it was asked for. For each row, init fetches the "motor"
 * column, prepares the import schema on that engine and empties CLIENTES, then creates the
 * recorder, the dialogs and the window. Every test function's data must therefore carry "motor",
 * whether it comes from AgregarMotores or from avisos_data. cleanup undoes these steps in the
 * reverse order.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "ImportacionPrueba.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "maintenance/RegistroMantenimiento.h"
#include "maintenance/arRepArticulos.h"
#include "maintenance/arRepClientes.h"
#include "maintenance/frmImpExp.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using ModImportacion::Catalogo;

namespace {

const QString Info = u" | "_s;

// The texts a listing printed for one field, row after row.
QStringList TextosDe(const Informe &informe, const QString &control)
{
    // Items with a negative row come from sections not tied to a row. Only row-bound texts are
    // collected, page by page in the order they were placed.
    QStringList textos;
    for (const PaginaDocumento &pagina : informe.Pages()->paginas)
        for (const ElementoDocumento &e : pagina.elementos)
            if (e.control == control && e.fila >= 0)
                textos << e.texto;
    return textos;
}

} // namespace

// The import and export window through its named controls: the choice of
// the workbook, what each outcome of an import tells, the listings and the
// window's registration for the menu.
class tst_frmImpExp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void elegirLibro_data() { AgregarMotores(); }
    void elegirLibro();
    void importarDesdeLaVentana_data() { AgregarMotores(); }
    void importarDesdeLaVentana();
    void avisos_data();
    void avisos();
    void listados_data() { AgregarMotores(); }
    void listados();

private:
    // The workbook always lives in the temporary folder under this one name, and cleanup removes
    // it so the next row starts without it.
    QString Libro() const { return m_dir.filePath(u"libro.xlsx"_s); }
    // Only notices with the information icon count. The expected strings take the form title, " |
    // ", text.
    QStringList Avisos() const { return Vistos(*m_mensajes, Mensajes::Icono::Informacion); }

    BaseDePrueba m_base;
    // One temporary folder serves every row of every test, because the object lives for the whole
    // run.
    QTemporaryDir m_dir;
    // These three are rebuilt for each row by init and released by cleanup.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<DialogosGuion> m_dialogos;
    std::unique_ptr<frmImpExp> m_ventana;
};

void tst_frmImpExp::init()
{
    QFETCH(QString, motor);
    // PostgreSQL rows are skipped rather than failed when no server is available, and the reason
    // is reported.
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"importacion"_s, EsquemaImportacion));
    // Clients start empty, so the import test can compare the table with exactly what it
    // registered.
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES"_s));
    // The recorder and the dialog script are created before the window and destroyed after it, so
    // they outlive every action the window takes.
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_dialogos = std::make_unique<DialogosGuion>();
    m_ventana = std::make_unique<frmImpExp>();
    m_ventana->show();
}

void tst_frmImpExp::cleanup()
{
    // Viewers opened by an export are closed before the window goes away. Then the objects are
    // released in the reverse order of init.
    VisoresPrueba::CerrarVisores();
    m_ventana.reset();
    m_dialogos.reset();
    m_mensajes.reset();
    m_base.Limpiar();
    QFile::remove(Libro());
}

void tst_frmImpExp::elegirLibro()
{
    QVERIFY(m_ventana->cmdImportar->isEnabled());
    // Neither option group starts with a choice, so loading asks for an import option first.
    QVERIFY(!m_ventana->OptArticulos->isChecked() && !m_ventana->OptExpArt->isChecked());
    QTest::mouseClick(m_ventana->cmdCargar, Qt::LeftButton);
    QCOMPARE(Avisos(), QStringList{u"Kantelo | Seleccione una opción a Importar"_s});

    m_ventana->OptClientes->setChecked(true);
    m_dialogos->abrir = Libro();
    QTest::mouseClick(m_ventana->cmdCargar, Qt::LeftButton);
    // The open dialog starts in the data folder, with a trailing slash and no filter. The path the
    // script returns fills the name field.
    QCOMPARE(m_dialogos->carpetaAbierta, ModEstandar::CarpetaDatos() + u'/');
    QCOMPARE(m_dialogos->filtroAbierto, QString());
    QCOMPARE(m_ventana->txtNomArchivo->text(), Libro());
    // A cancelled dialog keeps the name it had.
    m_dialogos->abrir.clear();
    QTest::mouseClick(m_ventana->cmdCargar, Qt::LeftButton);
    QCOMPARE(m_ventana->txtNomArchivo->text(), Libro());
    // Cancelling leaves the import button usable.
    QVERIFY(m_ventana->cmdImportar->isEnabled());
    // Both option groups hold a choice of their own.
    m_ventana->OptExpCli->setChecked(true);
    QVERIFY(m_ventana->OptClientes->isChecked());

    // The menu opens the window by this name.
    RegistroMantenimiento::RegistrarVentanas();
    QVERIFY(ModVentanas::Registrada(u"frmImpExp"_s));
}

void tst_frmImpExp::importarDesdeLaVentana()
{
    // Two client rows that differ in CONTRIBUYENTE and in the case of DIRECCION.
    QVERIFY(EscribirLibro(Libro(), Catalogo::Clientes,
                          {{{u"CONTRIBUYENTE"_s, u"UNO"_s}, {u"DIRECCION"_s, u"A"_s}},
                           {{u"CONTRIBUYENTE"_s, u"DOS"_s}, {u"DIRECCION"_s, u"a"_s}}}));
    m_ventana->OptClientes->setChecked(true);
    m_ventana->txtNomArchivo->setText(Libro());
    QTest::mouseClick(m_ventana->cmdImportar, Qt::LeftButton);
    // Only the first row is registered. The notice's lines are separated by carriage returns and
    // report 2 read and 1 registered, the counters agree and the table holds only UNO.
    QCOMPARE(Avisos(), QStringList{u"Importación Documentos | Total Documentos:  2\rTotal Documentos Registrados:  1\r"
                                   u"Mensaje de error:\rNo se encontraron errores \r"_s});
    QCOMPARE(m_ventana->totalregistros, 2);
    QCOMPARE(m_ventana->totalregistrados, 1);
    // After an import, the name field is emptied and the button is enabled again.
    QCOMPARE(m_ventana->txtNomArchivo->text(), QString());
    QVERIFY(m_ventana->cmdImportar->isEnabled());
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE FROM CLIENTES"_s), QStringList{u"UNO"_s});
}

void tst_frmImpExp::avisos_data()
{
    // Columns: the engine, a file name inside the temporary folder (empty for no name), the sheet
    // to write (empty for no workbook), its headers, whether Articles or Clients is chosen, and
    // the expected notices in order.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("hoja");
    QTest::addColumn<QStringList>("encabezados");
    QTest::addColumn<bool>("articulos");
    QTest::addColumn<QStringList>("avisos");
    const QString datos = u"Importación de Datos | "_s;
    // The full article headers less PRECIO6 produce the case of one missing column.
    QStringList sinPrecio6 = ModImportacion::Encabezados(Catalogo::Articulos);
    sinPrecio6.removeAll(u"PRECIO6"_s);
    // Every case is repeated for each engine, and NombreFila joins the engine to the case's name.
    for (const QString &motor : BaseDePrueba::Motores()) {
    QTest::newRow(NombreFila(motor, "sin nombre de archivo"))
        << motor << QString() << QString() << QStringList() << true
        << QStringList{datos + u"Se debe especificar el nombre del Archivo"_s};
    // A text file instead of a workbook raises two notices, one after the other.
    QTest::newRow(NombreFila(motor, "no es un libro"))
        << motor << u"libro.csv"_s << QString() << QStringList() << true
        << QStringList{u"Importaciòn de Documentos | Ocurrio un error, no cuenta con el proveedor especificado"_s,
                       u"Kantelo | No se encontro el proveedor de servicios"_s};
    // A workbook whose only sheet is Hoja1, imported as clients, so the CLIENTES sheet is missing.
    QTest::newRow(NombreFila(motor, "sin la hoja"))
        << motor << u"libro.xlsx"_s << u"Hoja1"_s << ModImportacion::Encabezados(Catalogo::Clientes) << false
        << QStringList{datos + u"El libro no tiene la hoja CLIENTES"_s};
    QTest::newRow(NombreFila(motor, "sin un encabezado"))
        << motor << u"libro.xlsx"_s << u"ARTICULOS"_s << sinPrecio6 << true
        << QStringList{datos + u"Faltan en la hoja ARTICULOS las columnas: PRECIO6"_s};
    // The right sheet with every header but no rows.
    QTest::newRow(NombreFila(motor, "sin renglones"))
        << motor << u"libro.xlsx"_s << u"ARTICULOS"_s << ModImportacion::Encabezados(Catalogo::Articulos) << true
        << QStringList{u"Kantelo | No Existen registros "_s};
    // Nothing is ever written under this name.
    QTest::newRow(NombreFila(motor, "archivo que no existe"))
        << motor << u"otro.xlsx"_s << QString() << QStringList() << true
        << QStringList{datos + u"No existe el archivo "_s};
    }
}

void tst_frmImpExp::avisos()
{
    QFETCH(QString, archivo);
    QFETCH(QString, hoja);
    QFETCH(QStringList, encabezados);
    QFETCH(bool, articulos);
    QFETCH(QStringList, avisos);
    // An empty name stays empty instead of becoming the folder's path.
    const QString ruta = archivo.isEmpty() ? QString() : m_dir.filePath(archivo);
    // A sheet is written with the given headers and no rows. Without a sheet, only the text-file
    // case writes anything: a single header line.
    if (!hoja.isEmpty())
        QVERIFY(EscribirLibro(ruta, hoja, {}, encabezados));
    else if (archivo.endsWith(u".csv"_s)) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ARTICULO\n");
    }
    // The temporary path is known only at run time, so the expected notice is completed here with
    // it, in the platform's separators.
    if (avisos.last().endsWith(u"No existe el archivo "_s))
        avisos.last() += QDir::toNativeSeparators(ruta);
    (articulos ? m_ventana->OptArticulos : m_ventana->OptClientes)->setChecked(true);
    m_ventana->txtNomArchivo->setText(ruta);
    QTest::mouseClick(m_ventana->cmdImportar, Qt::LeftButton);
    QCOMPARE(Avisos(), avisos);
    QVERIFY(m_ventana->cmdImportar->isEnabled());
    // No failing case may leave an article stored.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS"_s), 0);
}

void tst_frmImpExp::listados()
{
    QTest::mouseClick(m_ventana->cmdExportar, Qt::LeftButton);
    // Without an export option, a notice appears and no viewer opens.
    QCOMPARE(Avisos(), QStringList{u"Kantelo | Seleccione una opción a Exportar"_s});
    QVERIFY(VisoresPrueba::Visores().isEmpty());

    // Z9 is stored before A1 and B before A, so the listings can show that insertion order is kept
    // over sorting.
    QVERIFY(InsertarFilas(u"ARTICULOS"_s, u"ARTICULO, DESCRIPCION, PRECIO"_s,
                          {{u"Z9"_s, u"ÚLTIMO POR CÓDIGO"_s, 1234.5}, {u"A1"_s, u"SEGUNDO"_s, 0}}));
    QVERIFY(InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, CP"_s, {{u"B"_s, u"01000"_s}, {u"A"_s, u"02000"_s}}));
    m_ventana->OptExpArt->setChecked(true);
    QTest::mouseClick(m_ventana->cmdExportar, Qt::LeftButton);
    // Exporting articles opens exactly one viewer.
    QCOMPARE(VisoresPrueba::Visores().size(), 1);

    // Rows in the order they were stored, amounts in their pattern.
    arRepArticulos articulos;
    QVERIFY(articulos.Ejecutar());
    QCOMPARE(TextosDe(articulos, u"txtArticulo"_s), (QStringList{u"Z9"_s, u"A1"_s}));
    // The price 1234.5 prints as 1,234.50 and 0 as 0.00: a thousands separator and two decimals.
    QCOMPARE(TextosDe(articulos, u"txtprecio"_s), (QStringList{u"1,234.50"_s, u"0.00"_s}));
    arRepClientes clientes;
    QVERIFY(clientes.Ejecutar());
    QCOMPARE(TextosDe(clientes, u"txtContribuyente"_s), (QStringList{u"B"_s, u"A"_s}));
    // Postal codes print as stored text, so the leading zero of 01000 stays.
    QCOMPARE(TextosDe(clientes, u"txtcp"_s), (QStringList{u"01000"_s, u"02000"_s}));
}

KANTELO_PRUEBA(tst_frmImpExp)

#include "tst_frmImpExp.moc"
