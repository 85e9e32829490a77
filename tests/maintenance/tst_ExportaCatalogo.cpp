/*
 * Tests the catalog export to an `.xlsx` workbook through `ModEstandar::ExportarCatalogo` and
 * `ExportaCatalogoExcel`. `DialogosGuion` scripts the save dialog: `archivo` is the choice it
 * returns, and `propuesta` and `filtroPedido` record what was asked. `MensajesGrabadora` collects
 * the messages, and `LeerHoja` parses the written workbook back into cells keyed by address. The
 * export reads shared `ModEstandar` state: `NombreContribuyente` for the title, and
 * `CamposExportar` with `NumCamposExportar` for the columns, which `cleanup` resets. Each row
 * starts with `SUCURSALES` empty and ends by deleting every file left in the temporary folder.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "LibroXlsx.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "maintenance/ExportaCatalogoExcel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The 19 columns in export order, A to S; IVA, the 16th, lands in column P and is the only numeric
// one.
const QStringList kCamposSucursales = {
    u"SUCURSAL"_s, u"DESCRIPCION"_s, u"DIRECCION"_s, u"COLONIA"_s, u"CIUDAD"_s,
    u"DELEGACION"_s, u"ESTADO"_s, u"PAIS"_s, u"CP"_s, u"LADA"_s,
    u"TELEFONO"_s, u"FAX"_s, u"SERIEFACTURA"_s, u"SERIENOTACREDITO"_s, u"SERIECOTIZACIONES"_s,
    u"IVA"_s, u"RUTAFACT"_s, u"RUTANCR"_s, u"RUTACOT"_s};

// `<`, `&` and quotes must reach the title cell unchanged, not cut or escaped twice.
const QString kContribuyente = u"EMPRESA <&> 'DEMO'"_s;

// One `?` per value, so callers must pass exactly 19 values in `kCamposSucursales` order; the
// values are bound, never spliced into the text.
bool InsertarSucursal(const QVariantList &valores)
{
    QStringList marcas;
    for (qsizetype i = 0; i < valores.size(); ++i)
        marcas << u"?"_s;
    return Ejecutar(u"INSERT INTO SUCURSALES ("_s + kCamposSucursales.join(u',') + u") VALUES ("_s +
                        marcas.join(u',') + u')',
                    valores);
}

// A typed null string, bound as SQL NULL.
const QVariant kNulo = QVariant(QMetaType::fromType<QString>());

} // namespace

// The catalog export: what the workbook holds cell by cell, how the target
// file is chosen, and what stops it before anything is written.
class tst_ExportaCatalogo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void libroDeSucursales_data() { AgregarMotores(); }
    void libroDeSucursales();
    void catalogoVacio_data() { AgregarMotores(); }
    void catalogoVacio();
    void nombreDelArchivo_data();
    void nombreDelArchivo();
    void nombresRechazados_data();
    void nombresRechazados();
    void columnaInexistente_data() { AgregarMotores(); }
    void columnaInexistente();

private:
    // The folder outlives every row; `cleanup` empties it.
    QString Destino() const { return m_dir.filePath(u"libro.xlsx"_s); }

    BaseDePrueba m_base;
    QTemporaryDir m_dir;
};

void tst_ExportaCatalogo::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(m_dir.isValid());
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    // The title in A1 comes from this global.
    ModEstandar::NombreContribuyente = kContribuyente;
}

void tst_ExportaCatalogo::cleanup()
{
    // Clears the export arrays that `nombresRechazados` and `columnaInexistente` set by hand.
    ModEstandar::InicializaArregloExportar();
    m_base.Limpiar();
    // Only files are removed; the folder stays for the next row.
    for (const QString &f : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(m_dir.filePath(f));
}

void tst_ExportaCatalogo::libroDeSucursales()
{
    // Inserted out of order: the sheet lists them by branch code.
    QVERIFY(InsertarSucursal({u"10"_s, u"PONIENTE"_s, u"Calle 3"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s,
                              u"45000"_s, u"33"_s, u"1234"_s, u""_s, u"P"_s, u"Q"_s, u"R"_s, 8, u"/r/f"_s,
                              u"/r/n"_s, u"/r/c"_s}));
    // The NULLs leave empty cells; the leading zeros in "01" and "06000" must survive as text.
    QVERIFY(InsertarSucursal({u"01"_s, u"O'HIGGINS"_s, u"Av. <&> 5"_s, u"CENTRO"_s, u"CDMX"_s, u"CUAUHTEMOC"_s,
                              u"CDMX"_s, u"MEXICO"_s, u"06000"_s, kNulo, u"5555"_s, kNulo, u"A"_s, u"NC"_s,
                              u"COT"_s, 16, u"C:\\fact"_s, u"C:\\ncr"_s, u"C:\\cot"_s}));
    // Statement-like text bound as data; it must come back verbatim in C9.
    QVERIFY(InsertarSucursal({u"02"_s, u"NORTE"_s, u"'; DROP TABLE MARCAS; --"_s, kNulo, kNulo, kNulo, kNulo,
                              kNulo, kNulo, kNulo, kNulo, kNulo, kNulo, kNulo, kNulo, 0, kNulo, kNulo, kNulo}));

    DialogosGuion dialogos;
    dialogos.archivo = Destino();
    MensajesGrabadora grabadora;
    QLabel lblDireccion;
    // The label receives the chosen path, checked below.
    ModEstandar::ExportarCatalogo(nullptr, u"SUCURSALES"_s, kCamposSucursales, &lblDireccion);

    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | Catalogo Exportado..."_s});
    // The proposed name is "Reporte" followed by the table name.
    QCOMPARE(dialogos.propuesta, u"ReporteSUCURSALES.xlsx"_s);
    QCOMPARE(dialogos.filtroPedido, u"*.xlsx"_s);
    QCOMPARE(lblDireccion.text(), Destino());

    const Hoja hoja = LeerHoja(Destino());
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    // Only row 1 (taxpayer), row 3 (catalog title), row 7 (headers) and rows 8 to 10 (data, sorted
    // by branch) hold cells.
    QCOMPARE(hoja.filas, (QSet<int>{1, 3, 7, 8, 9, 10}));

    const QString &titulo = EstiloTitulo;
    const QString &encabezado = EstiloEncabezado;
    const QString &dato = EstiloDato;
    // `LeerHoja` writes text with a leading ' and numbers with #, followed by the cell's style; a
    // NULL cell holds only the style.
    const QList<QPair<QString, QString>> esperadas = {
        {u"A1"_s, u'\'' + kContribuyente + titulo},
        {u"A3"_s, u"'CATALOGO DE SUCURSALES"_s + titulo},
        {u"A7"_s, u"'SUCURSAL"_s + encabezado},
        {u"P7"_s, u"'IVA"_s + encabezado},
        {u"S7"_s, u"'RUTACOT"_s + encabezado},
        {u"A8"_s, u"'01"_s + dato},
        {u"B8"_s, u"'O'HIGGINS"_s + dato},
        {u"C8"_s, u"'Av. <&> 5"_s + dato},
        {u"I8"_s, u"'06000"_s + dato},
        {u"J8"_s, dato}, // NULL: an empty cell in its place
        {u"K8"_s, u"'5555"_s + dato},
        {u"P8"_s, u"#16"_s + dato},
        {u"Q8"_s, u"'C:\\fact"_s + dato},
        {u"A9"_s, u"'02"_s + dato},
        {u"C9"_s, u"''; DROP TABLE MARCAS; --"_s + dato},
        {u"D9"_s, dato},
        {u"P9"_s, u"#0"_s + dato},
        {u"A10"_s, u"'10"_s + dato},
        {u"I10"_s, u"'45000"_s + dato},
        {u"P10"_s, u"#8"_s + dato},
        {u"S10"_s, u"'/r/c"_s + dato},
    };
    // Compared with an empty list, so any cell that `CeldasDistintas` reports as different fails
    // the test.
    QCOMPARE(CeldasDistintas(hoja, esperadas), QStringList());
    // Every data row fills the 19 columns and nothing lies beyond them.
    for (int fila = 7; fila <= 10; ++fila) {
        int enFila = 0;
        // `mid(1)` drops the column letter, which holds for the single-letter columns A to S, e.g.
        // "P10" gives 10.
        for (auto it = hoja.celdas.cbegin(); it != hoja.celdas.cend(); ++it)
            enFila += it.key().mid(1).toInt() == fila ? 1 : 0;
        QCOMPARE(enFila, kCamposSucursales.size());
    }
    // T is the 20th column, just past the last field.
    QVERIFY(!hoja.celdas.contains(u"T8"_s));
}

void tst_ExportaCatalogo::catalogoVacio()
{
    DialogosGuion dialogos;
    dialogos.archivo = Destino();
    MensajesGrabadora grabadora;
    // No label is passed; the empty catalog is refused before any dialog result is used.
    ModEstandar::ExportarCatalogo(nullptr, u"SUCURSALES"_s, kCamposSucursales);
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | No existen registros en el Catalogo..."_s});
    // Nothing is written for an empty table.
    QVERIFY(!QFile::exists(Destino()));
}

void tst_ExportaCatalogo::nombreDelArchivo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("elegido"); // relative to the test folder; "-" cancels
    QTest::addColumn<QString>("escrito"); // the file written, or empty
    QTest::addColumn<QStringList>("mensajes");

    // Rows here are read with `Informacion` as the plain icon, so the success notice, shown with
    // `Ninguno`, carries that icon's marks.
    const QStringList exportado{u"Kantelo | Catalogo Exportado..."_s + Senas(Mensajes::Icono::Ninguno)};
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "cancelar"))
            << m << u"-"_s << QString() << QStringList{u"Kantelo |  Se presionó cancelar "_s};
        // A blank path writes nothing and shows nothing.
        QTest::newRow(NombreFila(m, "ruta en blanco")) << m << u"   "_s << QString() << QStringList{};
        QTest::newRow(NombreFila(m, "con .xlsx")) << m << u"a.xlsx"_s << u"a.xlsx"_s << exportado;
        QTest::newRow(NombreFila(m, "con .XLSX")) << m << u"a.XLSX"_s << u"a.XLSX"_s << exportado;
        // Extension rule: ".xlsx" in any case is kept, ".xls" in any case becomes ".xlsx", and
        // anything else gets ".xlsx" appended.
        QTest::newRow(NombreFila(m, ".xls se vuelve .xlsx")) << m << u"x.xls"_s << u"x.xlsx"_s << exportado;
        QTest::newRow(NombreFila(m, ".XLS se vuelve .xlsx")) << m << u"x.XLS"_s << u"x.xlsx"_s << exportado;
        QTest::newRow(NombreFila(m, "sin extensión")) << m << u"reporte"_s << u"reporte.xlsx"_s << exportado;
        QTest::newRow(NombreFila(m, "otra extensión")) << m << u"a.csv"_s << u"a.csv.xlsx"_s << exportado;
    }
}

void tst_ExportaCatalogo::nombreDelArchivo()
{
    QFETCH(QString, elegido);
    QFETCH(QString, escrito);
    QFETCH(QStringList, mensajes);
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"_s, {u"01"_s, u"UNA"_s}));

    DialogosGuion dialogos;
    if (elegido != u"-")
        dialogos.archivo = elegido.trimmed().isEmpty() ? elegido : m_dir.filePath(elegido);
    MensajesGrabadora grabadora;
    QLabel lblDireccion(u"antes"_s);
    ModEstandar::ExportarCatalogo(nullptr, u"SUCURSALES"_s, {u"SUCURSAL"_s, u"DESCRIPCION"_s}, &lblDireccion);

    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion), mensajes);
    const QStringList archivos = QDir(m_dir.path()).entryList(QDir::Files);
    // Exactly one file, under the expected name, or none.
    QCOMPARE(archivos, escrito.isEmpty() ? QStringList{} : QStringList{escrito});
    // On cancel or blank the label keeps its earlier text.
    QCOMPARE(lblDireccion.text(), escrito.isEmpty() ? u"antes"_s : m_dir.filePath(escrito));
    if (!escrito.isEmpty()) {
        const Hoja hoja = LeerHoja(m_dir.filePath(escrito));
        // The description in B8 shows that the renamed file is the workbook.
        QCOMPARE(hoja.celdas.value(u"B8"_s), u"'UNA | 8"_s);
    }
}

void tst_ExportaCatalogo::nombresRechazados_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<int>("cuantos"); // NumCamposExportar
    QTest::addColumn<QString>("mensaje");

    // Each of these would run and write a workbook if it reached the SQL text.
    const QString noValido = u"El nombre \"%1\" no es una tabla ni una columna válida"_s;
    const QStringList dos{u"SUCURSAL"_s, u"DESCRIPCION"_s};
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "tabla con alias"))
            << m << u"SUCURSALES s"_s << dos << 2 << noValido.arg(u"SUCURSALES s"_s);
        QTest::newRow(NombreFila(m, "tabla con otra sentencia"))
            << m << u"SUCURSALES;DELETE FROM MARCAS"_s << dos << 2
            << noValido.arg(u"SUCURSALES;DELETE FROM MARCAS"_s);
        QTest::newRow(NombreFila(m, "dos columnas en un nombre"))
            << m << u"SUCURSALES"_s << QStringList{u"SUCURSAL,DESCRIPCION"_s} << 1
            << noValido.arg(u"SUCURSAL,DESCRIPCION"_s);
        QTest::newRow(NombreFila(m, "subconsulta"))
            << m << u"SUCURSALES"_s << QStringList{u"SUCURSAL"_s, u"(SELECT COUNT(*) FROM USUARIOS)"_s} << 2
            << noValido.arg(u"(SELECT COUNT(*) FROM USUARIOS)"_s);
        QTest::newRow(NombreFila(m, "nombre entre comillas"))
            << m << u"SUCURSALES"_s << QStringList{u"\"SUCURSAL\""_s} << 1 << noValido.arg(u"\"SUCURSAL\""_s);
        QTest::newRow(NombreFila(m, "cuenta mayor que la lista"))
            << m << u"SUCURSALES"_s << dos << 3 << u"No hay columnas que exportar del Catalogo SUCURSALES"_s;
        QTest::newRow(NombreFila(m, "lista vacía"))
            << m << u"SUCURSALES"_s << QStringList{} << 0
            << u"No hay columnas que exportar del Catalogo SUCURSALES"_s;
    }
}

void tst_ExportaCatalogo::nombresRechazados()
{
    QFETCH(QString, tabla);
    QFETCH(QStringList, campos);
    QFETCH(int, cuantos);
    QFETCH(QString, mensaje);
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"_s, {u"01"_s, u"UNA"_s}));
    // A row in MARCAS, so a `DELETE FROM MARCAS` that slipped through would change the count.
    QVERIFY(Ejecutar(u"INSERT INTO MARCAS (MARCA, DESCRIPCION) VALUES (?, ?)"_s, {90, u"UNA"_s}));
    const qint64 marcas = ValorEntero(u"SELECT COUNT(*) FROM MARCAS"_s);

    MensajesGrabadora grabadora;
    // The arrays are set directly and `ExportaCatalogoExcel` is called without any dialog, so only
    // its own checks stand between the names and the query.
    ModEstandar::InicializaArregloExportar();
    ModEstandar::CamposExportar = campos;
    ModEstandar::NumCamposExportar = cuantos;
    ModEstandar::ExportaCatalogoExcel(tabla, Destino());

    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | "_s + mensaje});
    QVERIFY(!QFile::exists(Destino()));
    // The smuggled `DELETE` never ran.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MARCAS"_s), marcas);
}

void tst_ExportaCatalogo::columnaInexistente()
{
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"_s, {u"01"_s, u"UNA"_s}));
    // A 6-byte file already at the target: a failing query must neither replace nor truncate it.
    QFile previo(Destino());
    QVERIFY(previo.open(QIODevice::WriteOnly) && previo.write("previo") == 6);
    previo.close();

    MensajesGrabadora grabadora;
    ModEstandar::InicializaArregloExportar();
    ModEstandar::CamposExportar = {u"SUCURSAL"_s, u"NOEXISTE"_s};
    ModEstandar::NumCamposExportar = 2;
    ModEstandar::ExportaCatalogoExcel(u"SUCURSALES"_s, Destino());

    // The database's own description, and the earlier file left as it was.
    QCOMPARE(grabadora.mensajes().size(), 1);
    // The wording is the engine's own and differs by engine, so only the column name is checked,
    // case-insensitively.
    QVERIFY2(grabadora.mensajes().first().texto.contains(u"NOEXISTE"_s, Qt::CaseInsensitive),
             qPrintable(grabadora.mensajes().first().texto));
    QVERIFY(QFile::exists(Destino()));
    QVERIFY(previo.open(QIODevice::ReadOnly));
    QCOMPARE(previo.readAll(), QByteArray("previo"));
}

KANTELO_PRUEBA(tst_ExportaCatalogo)


#include "tst_ExportaCatalogo.moc"
