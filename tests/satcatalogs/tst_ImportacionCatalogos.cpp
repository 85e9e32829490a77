/*
 * Imports SAT catalog sheets through three modules, Mod_Tablas_Catalogos_33, Mod_Pagos_33 and
 * Mod_Tablas_Complemento_CE, on each engine, and checks the rows each leaves in its table and the
 * messages it shows. init gives each database row a fresh temporary folder, a message recorder and
 * newly made catalog tables. The row then writes its workbook with the LibrosPrueba and
 * HojasPrueba helpers, calls a module through Importar or directly, and reads the table back with
 * FilasDeTabla. A refused import must leave a seeded row in place, and a successful one must
 * replace it. librosDesmedidos also caps the process's memory and measures its peak around the
 * call, while limpiarTexto checks the two modules' text cleaners with no database.
 */
#include "BaseDePrueba.h"
#include "LibrosPrueba.h"
#include "Pruebas.h"
#include "RutasFuentes.h"
#include "VentanaErrores.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "satcatalogs/ImportacionCatalogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

using Filas = QList<QVariantList>;
// Stands for a blank cell in the sheets written below.
const QVariant V; // an empty cell

// Which module imports the catalog.
bool Importar(const QString &modulo, const QString &archivo, const QString &catalogo)
{
    if (modulo == u"CE")
        return Mod_Tablas_Complemento_CE::ImportarCatalogoComercioExterior(archivo, catalogo);
    if (modulo == u"Pagos")
        return Mod_Pagos_33::ImportarCatalogoTipoCadenaPago(archivo, catalogo);
    return Mod_Tablas_Catalogos_33::ImportarCatalogo(archivo, catalogo);
}


// The two-column header most sheets use: the key column's title, then DESCRIPCION.
const QStringList ClaveDescripcion(const QString &clave)
{
    return {clave, u"DESCRIPCION"_s};
}

} // namespace

// The three import modules on both engines: keys in their patterns, the
// repeat rule, the percentage rule, the sheets read in turn, every refusal
// with its messages and the table untouched after each, a database failure
// part-way, the cleaner, and the modules' state kept apart.
class tst_ImportacionCatalogos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void importa_data();
    void importa();
    void rechaza_data();
    void rechaza();
    void librosDesmedidos_data();
    void librosDesmedidos();
    void fallaDeLaBase_data() { AgregarMotores(); }
    void fallaDeLaBase();
    void estadosSeparados_data() { AgregarMotores(); }
    void estadosSeparados();
    void limpiarTexto_data();
    void limpiarTexto();

private:
    BaseDePrueba m_base;
    // Remade for each row by init, so one row's workbooks never meet another's.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records the messages the modules show; it is remade for each row, so Vistos sees only that
    // row's messages.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};

void tst_ImportacionCatalogos::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    // limpiarTexto has no motor column, so it returns before QFETCH and opens no database.
    if (QByteArray(QTest::currentTestFunction()) == "limpiarTexto")
        return;
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Every row starts from freshly made catalog tables, so seeded rows and dropped tables never
    // carry over.
    QVERIFY(CrearTablasCatalogo());
}

void tst_ImportacionCatalogos::cleanup()
{
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_ImportacionCatalogos::importa_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("catalogo");
    QTest::addColumn<QList<HojaPrueba>>("hojas"); // none: the committed .xls
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columnas");
    QTest::addColumn<QStringList>("esperado");

    const QStringList cp = {u"C_CODIGOPOSTAL"_s, u"C_ESTADO"_s, u"C_MUNICIPIO"_s, u"C_LOCALIDAD"_s};
    const QStringList colonia = {u"CLAVECOLONIA"_s, u"CLAVECP"_s, u"DESCOLONIA"_s};
    const QStringList moneda = {u"C_MONEDA"_s, u"DESCRIPCION"_s, u"DECIMALES"_s, u"PORCENTAJEVARIACION"_s};
    const QStringList tasa = {u"RANGOOFIJO"_s, u"C_TASAOCUOTA_VALORMINIMO"_s, u"C_TASAOCUOTA_VALORMAXIMO"_s,
                              u"impuesto"_s, u"FACTOR"_s, u"TRASLADO"_s, u"RETENCION"_s};
    const QStringList comprobante = {u"C_TIPODECOMPROBANTE"_s, u"DESCRIPCION"_s, u"VALORMAXIMO"_s,
                                     u"VALORMAXIMONDS"_s};
    const QStringList fraccion = {u"C_FRACCIONARANCELARIA"_s, u"C_DESCRIPCION"_s, u"C_CRITERIO"_s,
                                  u"C_UNIDAD"_s, u"C_IMPUESTO"_s, u"C_EXP"_s};
    // Parts of nine colonies: 3, 2 and 4 rows.
    Filas partes[3];
    // i below 3 goes to part 0, 3 and 4 to part 1, and 5 to 8 to part 2. Colony i has key 10 + i
    // and postal code 1000, so colony 0 is expected as "0010|01000|Colonia 0".
    for (int i = 0; i < 9; ++i)
        partes[i < 3 ? 0 : i < 5 ? 1 : 2] << QVariantList{double(10 + i), 1000.0, u"Colonia %1"_s.arg(i)};

    for (const QString &motor : BaseDePrueba::Motores()) {
        // Row names carry the engine, so each engine's case is reported apart.
        const auto fila = [&](const char *caso) -> QTestData & { return QTest::newRow(NombreFila(motor, caso).constData()); };
        // The number 1 is stored as "01" and the letter key A1 as it is; "01" is then a repeat of
        // the first row and is dropped, description Otra and all.
        fila("FormaPago: 1 es 01, A1 queda, 01 repetido cae")
            << motor << u"33"_s << u"FormaPago"_s
            << QList<HojaPrueba>{Hoja(u"c_FormaPago"_s, ClaveDescripcion(u"c_FormaPago"_s),
                                      {{1.0, u"Efectivo"_s}, {u"A1"_s, u"Letra"_s}, {u"01"_s, u"Otra"_s}})}
            << u"CAT_FORMAPAGO"_s << u"C_FORMAPAGO,DESCRIPCION"_s
            << QStringList{u"01|Efectivo"_s, u"A1|Letra"_s};
        // With no sheets, the committed muestra.xls is read; its rows include a key with no
        // description and a description with no key.
        fila("FormaPago desde .xls") << motor << u"33"_s << u"FormaPago"_s << QList<HojaPrueba>()
                                     << u"CAT_FORMAPAGO"_s << u"C_FORMAPAGO,DESCRIPCION"_s
                                     << QStringList{u"01|Efectivo"_s, u"03|"_s, u"|Sin clave"_s};
        // 1000 is padded to 01000. The text row "20000", "agu", "01 " counts as a repeat of the
        // row above it despite its case and trailing blank, while the third row differs in
        // municipality and is kept.
        fila("CodigoPostal: dos partes, 1000 es 01000")
            << motor << u"33"_s << u"CodigoPostal"_s
            << QList<HojaPrueba>{
                   Hoja(u"c_CodigoPostal_Parte_1"_s, cp, {{1000.0, u"DIF"_s, u"015"_s, u"01"_s}}),
                   Hoja(u"c_CodigoPostal_Parte_2"_s, cp,
                        {{20000.0, u"AGU"_s, u"001"_s, u"01"_s}, {u"20000"_s, u"agu"_s, u"001"_s, u"01 "_s},
                         {20000.0, u"AGU"_s, u"002"_s, u"01"_s}})}
            << u"CAT_CODIGOPOSTAL"_s << u"C_CODIGOPOSTAL,C_ESTADO,C_MUNICIPIO,C_LOCALIDAD"_s
            << QStringList{u"01000|DIF|015|01"_s, u"20000|AGU|001|01"_s, u"20000|AGU|002|01"_s};
        // The expected rows show 0.35 stored as 35, 35 kept as 35, 2.5 stored as 2 and an empty
        // percentage as 0.
        fila("Moneda: regla del porcentaje")
            << motor << u"33"_s << u"Moneda"_s
            << QList<HojaPrueba>{Hoja(u"c_Moneda"_s, moneda,
                                      {{u"MXN"_s, u"Peso Mexicano"_s, 2.0, 0.35},
                                       {u"USD"_s, u"Dolar"_s, 2.0, 35.0},
                                       {u"EUR"_s, u"Euro"_s, 2.0, 2.5},
                                       {u"XXX"_s, u"Sin porcentaje"_s, 0.0, V}})}
            << u"CAT_MONEDA"_s << u"C_MONEDA,DESCRIPCION,DECIMALES,PORCENTAJEVARIACION"_s
            << QStringList{u"EUR|Euro|2|2"_s, u"MXN|Peso Mexicano|2|35"_s, u"USD|Dolar|2|35"_s,
                           u"XXX|Sin porcentaje|0|0"_s};
        // 2 is padded to "002", so the text "002" after it is a repeat and is dropped.
        fila("Impuesto: se repite por clave")
            << motor << u"33"_s << u"Impuesto"_s
            << QList<HojaPrueba>{Hoja(u"c_Impuesto"_s, ClaveDescripcion(u"c_Impuesto"_s),
                                      {{2.0, u"IVA"_s}, {u"002"_s, u"IVA otra vez"_s}, {3.0, u"IEPS"_s}})}
            << u"CAT_IMPUESTO"_s << u"C_IMPUESTO,DESCRIPCION"_s << QStringList{u"002|IVA"_s, u"003|IEPS"_s};
        // 1010101 and 1010102 become eight digits; a shared description does not make a repeat,
        // but the text key "01010101" does.
        fila("ClaveProdServ: misma descripción, claves distintas")
            << motor << u"33"_s << u"ClaveProdServ"_s
            << QList<HojaPrueba>{Hoja(u"c_ClaveProdServ"_s, ClaveDescripcion(u"c_ClaveProdServ"_s),
                                      {{1010101.0, u"Uno"_s}, {1010102.0, u"Uno"_s}, {u"01010101"_s, u"Otra"_s}})}
            << u"CAT_CLAVEPRODSERV"_s << u"C_CLAVEPRODSERV,DESCRIPCION"_s
            << QStringList{u"01010101|Uno"_s, u"01010102|Uno"_s};
        // The name is cleaned: blanks are trimmed and collapsed, curly quotes removed and Ú made
        // U; "h87" is a repeat of H87 despite its case.
        fila("ClaveUnidad: columna Nombre, limpiada")
            << motor << u"33"_s << u"ClaveUnidad"_s
            << QList<HojaPrueba>{Hoja(u"c_ClaveUnidad"_s, {u"c_ClaveUnidad"_s, u"Nombre"_s},
                                      {{u"H87"_s, u"  PIEZA   “ÚNICA” "_s}, {u"h87"_s, u"Otra"_s}})}
            << u"CAT_CLAVEUNIDAD"_s << u"C_CLAVEUNIDAD,NOMBRE"_s << QStringList{u"H87|PIEZA UNICA"_s};
        // Empty maximums are stored as 0.
        fila("TipoDeComprobante: máximos vacíos son 0")
            << motor << u"33"_s << u"TipoDeComprobante"_s
            << QList<HojaPrueba>{Hoja(u"c_TipoDeComprobante"_s, comprobante,
                                      {{u"I"_s, u"Ingreso"_s, 999999.0, V}, {u"E"_s, u"Egreso"_s, V, V}})}
            << u"CAT_TIPODECOMPROBANTE"_s << u"C_TIPODECOMPROBANTE,DESCRIPCION,VALORMAXIMO,VALORMAXIMONDS"_s
            << QStringList{u"E|Egreso|0|0"_s, u"I|Ingreso|999999|0"_s};
        // 0.16 and "0.160000" are the same maximum, so the second row repeats the first in every
        // column and is dropped.
        fila("TasaOCuota: repetida en todo cae")
            << motor << u"33"_s << u"TasaOCuota"_s
            << QList<HojaPrueba>{Hoja(u"c_TasaOCuota"_s, tasa,
                                      {{u"Fijo"_s, u"0"_s, 0.16, u"IVA"_s, u"Tasa"_s, u"Sí"_s, u"No"_s},
                                       {u"Fijo"_s, u"0"_s, u"0.160000"_s, u"IVA"_s, u"Tasa"_s, u"Sí"_s, u"No"_s},
                                       {u"Fijo"_s, u"0"_s, 0.08, u"IVA"_s, u"Tasa"_s, u"Sí"_s, u"No"_s}})}
            << u"CAT_TASAOCUOTA"_s
            << u"RANGOOFIJO,C_TASAOCUOTA_VALORMINIMO,C_TASAOCUOTA_VALORMAXIMO,IMPUESTO,FACTOR,TRASLADO,RETENCION"_s
            << QStringList{u"Fijo|0|0.080000|IVA|Tasa|Sí|No"_s, u"Fijo|0|0.160000|IVA|Tasa|Sí|No"_s};
        // Padding stops at two digits: 123 stays 123.
        fila("TipoCadenaPago: 1 es 01, repetida cae")
            << motor << u"Pagos"_s << u"TipoCadenaPago"_s
            << QList<HojaPrueba>{Hoja(u"c_TipoCadenaPago"_s, {u"C_TIPOCADENA"_s, u"DESCRIPCION"_s},
                                      {{1.0, u"SPEI"_s}, {u"01"_s, u"Otra"_s}, {123.0, u"Larga"_s}})}
            << u"CAT_TIPOCADENAPAGO"_s << u"C_TIPOCADENA,DESCRIPCION"_s << QStringList{u"01|SPEI"_s, u"123|Larga"_s};
        fila("MotivoTraslado: 1 y 01 son una")
            << motor << u"CE"_s << u"MotivoTraslado"_s
            << QList<HojaPrueba>{Hoja(u"c_MotivoTraslado"_s, {u"C_MOTIVOTRASLADO"_s, u"C_DESCRIPCION"_s},
                                      {{1.0, u"Envío"_s}, {u"01"_s, u"Otro"_s}})}
            << u"CAT_MOTIVOTRASLADO"_s << u"C_MOTIVOTRASLADO,C_DESCRIPCION"_s << QStringList{u"01|Envío"_s};
        // This catalog's key is not padded.
        fila("UnidadAduana: 1 queda 1")
            << motor << u"CE"_s << u"UnidadAduana"_s
            << QList<HojaPrueba>{Hoja(u"c_UnidadAduana"_s, {u"C_UNIDADMEDIDA"_s, u"C_DESCRIPCION"_s},
                                      {{1.0, u"KILO"_s}})}
            << u"CAT_UNIDADADUANA"_s << u"C_UNIDADMEDIDA,C_DESCRIPCION"_s << QStringList{u"1|KILO"_s};
        // Both rows with key 1, padded to 001, are kept: these catalogs keep repeats, and
        // Localidad below keeps even two identical rows.
        fila("Municipio y Localidad guardan repetidas")
            << motor << u"CE"_s << u"Municipio"_s
            << QList<HojaPrueba>{Hoja(u"c_Municipio"_s, {u"C_MUNICIPIO"_s, u"C_ESTADO"_s, u"C_DESCRIPCION"_s},
                                      {{1.0, u"AGU"_s, u"Aguascalientes"_s}, {1.0, u"BCN"_s, u"Ensenada"_s}})}
            << u"CAT_MUNICIPIO"_s << u"C_MUNICIPIO,C_ESTADO,C_DESCRIPCION"_s
            << QStringList{u"001|AGU|Aguascalientes"_s, u"001|BCN|Ensenada"_s};
        fila("Localidad: 7 es 07")
            << motor << u"CE"_s << u"Localidad"_s
            << QList<HojaPrueba>{Hoja(u"c_Localidad"_s, {u"C_LOCALIDAD"_s, u"C_ESTADO"_s, u"C_DESCRIPCION"_s},
                                      {{7.0, u"AGU"_s, u"Uno"_s}, {7.0, u"AGU"_s, u"Uno"_s}})}
            << u"CAT_LOCALIDAD"_s << u"C_LOCALIDAD,C_ESTADO,C_DESCRIPCION"_s
            << QStringList{u"07|AGU|Uno"_s, u"07|AGU|Uno"_s};
        // Seven digits are padded to eight and the unit 6 to 06; the empty criterion is stored
        // empty.
        fila("FraccionArancelaria: siete cifras son ocho")
            << motor << u"CE"_s << u"FraccionArancelaria"_s
            << QList<HojaPrueba>{Hoja(u"c_FraccionArancelaria"_s, fraccion,
                                      {{1011001.0, u"Caballos"_s, V, 6.0, u"IMP"_s, u"EXP"_s}})}
            << u"CAT_FRACCIONARANCELARIA"_s << fraccion.join(u',') << QStringList{u"01011001|Caballos||06|IMP|EXP"_s};
        // Repeated text keys are dropped, as numeric ones are.
        fila("INCOTERM repetido cae")
            << motor << u"CE"_s << u"INCOTERM"_s
            << QList<HojaPrueba>{Hoja(u"c_INCOTERM"_s, {u"C_INCOTERM"_s, u"DESCRIPCION"_s},
                                      {{u"CFR"_s, u"Coste y flete"_s}, {u"CFR"_s, u"Otra"_s}})}
            << u"CAT_INCOTERM"_s << u"C_INCOTERM,DESCRIPCION"_s << QStringList{u"CFR|Coste y flete"_s};
        // The three parts, read in turn, make the nine rows.
        fila("Colonia: 3 + 2 + 4 son 9")
            << motor << u"CE"_s << u"Colonia"_s
            << QList<HojaPrueba>{Hoja(u"c_Colonia_Parte_1"_s, colonia, partes[0]),
                                 Hoja(u"c_Colonia_Parte_2"_s, colonia, partes[1]),
                                 Hoja(u"c_Colonia_Parte_3"_s, colonia, partes[2])}
            << u"CAT_COLONIA"_s << u"CLAVECOLONIA,CLAVECP,DESCOLONIA"_s
            << QStringList{u"0010|01000|Colonia 0"_s, u"0011|01000|Colonia 1"_s, u"0012|01000|Colonia 2"_s,
                           u"0013|01000|Colonia 3"_s, u"0014|01000|Colonia 4"_s, u"0015|01000|Colonia 5"_s,
                           u"0016|01000|Colonia 6"_s, u"0017|01000|Colonia 7"_s, u"0018|01000|Colonia 8"_s};
    }
}

void tst_ImportacionCatalogos::importa()
{
    QFETCH(QString, motor);
    QFETCH(QString, modulo);
    QFETCH(QString, catalogo);
    QFETCH(QList<HojaPrueba>, hojas);
    QFETCH(QString, tabla);
    QFETCH(QString, columnas);
    QFETCH(QStringList, esperado);

    // The import replaces what the table held.
    const QString primera = columnas.section(u',', 0, 0);
    // A row the import must remove: esperado never holds VIEJO.
    QVERIFY(Ejecutar(u"INSERT INTO "_s + tabla + u'(' + primera + u")VALUES('VIEJO')"_s));
    QString archivo = RutasFuentes::Pruebas() + u"/satcatalogs/libros/muestra.xls"_s;
    if (!hojas.isEmpty()) {
        // A generated workbook, whose upper-case extension the import must also accept.
        archivo = m_dir->filePath(u"Plantilla.XLSX"_s);
        QVERIFY(EscribirXlsx(archivo, hojas));
    }
    QVERIFY(Importar(modulo, archivo, catalogo));
    // A successful import shows no information message.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion), QStringList());
    // C_TASAOCUOTA_VALORMAXIMO exists only in CAT_TASAOCUOTA, so the other tables are read as
    // plain text.
    QCOMPARE(FilasDeTabla(tabla, columnas, {u"C_TASAOCUOTA_VALORMAXIMO"_s}), esperado);
    // PostgreSQL's planner knows the table as the import left it, at once
    // (SQLite's gets no statistics).
    QCOMPARE(FilasSegunEstadisticas(tabla), motor == u"pg" ? qint64(esperado.size()) : -1);

    // The rows are read in sheet order, the sheets one after the other.
    if (catalogo == u"Colonia") {
        QStringList leidas;
        // RenglonesCatalogo holds the rows as read; index 2 is the DESCOLONIA cell.
        for (const QVariantList &r : std::as_const(Mod_Tablas_Complemento_CE::RenglonesCatalogo))
            leidas << r.value(2).toString();
        QStringList enOrden;
        for (int i = 0; i < 9; ++i)
            enOrden << u"Colonia %1"_s.arg(i);
        QCOMPARE(leidas, enOrden);
        // -1 is what a successful import leaves, as the other tests also expect.
        QCOMPARE(Mod_Tablas_Complemento_CE::ResultadoImportacion, -1);
    }
}

void tst_ImportacionCatalogos::rechaza_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("catalogo");
    QTest::addColumn<QString>("archivo"); // the workbook's name, or a path of its own
    QTest::addColumn<QList<HojaPrueba>>("hojas");
    QTest::addColumn<QString>("tabla");   // seeded with one row that must stay; empty: none
    QTest::addColumn<QString>("quitar");  // a table dropped first
    QTest::addColumn<QStringList>("mensajes");

    const QString sistema = u"ZORVATCFDI | "_s;
    const QString sinHoja = sistema + u"No se encontró el Catalogo en el archivo Excel."_s;
    const QString sinTabla = sistema + u"No se encontró el Catálogo en la Base de Datos."_s;
    const QString sinFilas = sistema + u"No Existen registros "_s;
    const QString error = u"Importaciòn de Catálogo | Ocurrio un error intentelo mas tarde"_s;
    const QStringList proveedor = {
        u"Importaciòn de Documentos | Ocurrio un error, no cuenta con el proveedor especificado"_s,
        sistema + u"No se encontro el proveedor de servicios"_s};
    // "<ruta>" is replaced in rechaza by the row's own path.
    const QString ilegible = sistema + u"No se pudo leer el libro <ruta>: "_s;
    const QStringList cp = {u"C_CODIGOPOSTAL"_s, u"C_ESTADO"_s, u"C_MUNICIPIO"_s, u"C_LOCALIDAD"_s};
    const QStringList colonia = {u"CLAVECOLONIA"_s, u"CLAVECP"_s, u"DESCOLONIA"_s};
    const HojaPrueba forma =
        Hoja(u"c_FormaPago"_s, ClaveDescripcion(u"C_FORMAPAGO"_s), {{1.0, u"Efectivo"_s}});
    const HojaPrueba cp1 = Hoja(u"c_CodigoPostal_Parte_1"_s, cp, {{1000.0, u"DIF"_s, u"015"_s, u"01"_s}});
    const HojaPrueba cp2 = Hoja(u"c_CodigoPostal_Parte_2"_s, cp, {{20000.0, u"AGU"_s, u"001"_s, u"01"_s}});
    const HojaPrueba col1 = Hoja(u"c_Colonia_Parte_1"_s, colonia, {{1.0, 1000.0, u"Centro"_s}});
    const HojaPrueba col2 = Hoja(u"c_Colonia_Parte_2"_s, colonia, {{2.0, 1000.0, u"Norte"_s}});
    const HojaPrueba col3 = Hoja(u"c_Colonia_Parte_3"_s, colonia, {{3.0, 1000.0, u"Sur"_s}});
    const HojaPrueba otraConDescripcion = Hoja(u"c_Pais"_s, ClaveDescripcion(u"C_PAIS"_s), {{u"MEX"_s, u"México"_s}});
    const QStringList moneda = {u"C_MONEDA"_s, u"DESCRIPCION"_s, u"DECIMALES"_s, u"PORCENTAJEVARIACION"_s};
    const QStringList tasa = {u"RANGOOFIJO"_s, u"C_TASAOCUOTA_VALORMINIMO"_s, u"C_TASAOCUOTA_VALORMAXIMO"_s,
                              u"IMPUESTO"_s, u"FACTOR"_s, u"TRASLADO"_s, u"RETENCION"_s};
    const QString libro = u"Plantilla.xlsx"_s;

    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *caso) -> QTestData & { return QTest::newRow(NombreFila(motor, caso).constData()); };
        const QString m33 = u"33"_s;
        const QString ce = u"CE"_s;
        // A missing file and a folder are both refused with no message.
        fila("archivo que no existe") << motor << m33 << u"FormaPago"_s << u"<no existe>"_s << QList<HojaPrueba>{}
                                      << u"CAT_FORMAPAGO"_s << QString() << QStringList();
        fila("una carpeta") << motor << m33 << u"FormaPago"_s << u"<carpeta>"_s << QList<HojaPrueba>{}
                            << u"CAT_FORMAPAGO"_s << QString() << QStringList();
        // An .xlsm workbook is not taken, and the provider messages appear instead.
        fila("xlsm") << motor << m33 << u"FormaPago"_s << u"Plantilla.xlsm"_s << QList<HojaPrueba>{forma}
                     << u"CAT_FORMAPAGO"_s << QString() << proveedor;
        // Half of a good workbook: what an interrupted copy leaves.
        fila("libro truncado") << motor << m33 << u"FormaPago"_s << u"Truncado.xlsx"_s << QList<HojaPrueba>{forma}
                               << u"CAT_FORMAPAGO"_s << QString()
                               << QStringList{ilegible + u"no es un libro de Excel (.xlsx), o está incompleto."_s};
        // The .xls reader cannot read a text that runs on across more than
        // two of the file's records.
        fila("xls con una descripción de 20,000 letras")
            << motor << m33 << u"FormaPago"_s << u"Plantilla.xls"_s
            << QList<HojaPrueba>{Hoja(u"c_FormaPago"_s, ClaveDescripcion(u"C_FORMAPAGO"_s),
                                      {{1.0, QString(20000, u'a')}})}
            << u"CAT_FORMAPAGO"_s << QString()
            << QStringList{ilegible + u"tiene algo que el lector de libros .xls no interpreta, como una celda de "
                                      u"texto muy largo; guárdelo como libro .xlsx e inténtelo de nuevo."_s};
        fila("sin la hoja") << motor << m33 << u"FormaPago"_s << libro << QList<HojaPrueba>{otraConDescripcion}
                            << u"CAT_FORMAPAGO"_s << QString() << QStringList{sinHoja};
        fila("CodigoPostal con una parte") << motor << m33 << u"CodigoPostal"_s << libro << QList<HojaPrueba>{cp1}
                                           << u"CAT_CODIGOPOSTAL"_s << QString() << QStringList{sinHoja};
        // With DESCRIPCION in no sheet the refusal is silent; the next row, where another sheet
        // has it, expects the generic error.
        fila("columna en ninguna hoja")
            << motor << m33 << u"FormaPago"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_FormaPago"_s, {u"C_FORMAPAGO"_s}, {{1.0}})} << u"CAT_FORMAPAGO"_s
            << QString() << QStringList();
        fila("columna en otra hoja")
            << motor << m33 << u"FormaPago"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_FormaPago"_s, {u"C_FORMAPAGO"_s}, {{1.0}}), otraConDescripcion}
            << u"CAT_FORMAPAGO"_s << QString() << QStringList{error};
        // The same case for ClaveProdServ expects a title spelled with ó, unlike the error above.
        fila("ClaveProdServ: su título") << motor << m33 << u"ClaveProdServ"_s << libro
                                         << QList<HojaPrueba>{Hoja(u"c_ClaveProdServ"_s, {u"C_CLAVEPRODSERV"_s},
                                                                   {{1.0}}),
                                                              otraConDescripcion}
                                         << u"CAT_CLAVEPRODSERV"_s << QString()
                                         << QStringList{u"Importación de Catálogo | Ocurrio un error intentelo mas tarde"_s};
        // Catalog names are matched with their case: formapago finds nothing and says nothing.
        fila("nombre en minúsculas") << motor << m33 << u"formapago"_s << libro << QList<HojaPrueba>{forma}
                                     << u"CAT_FORMAPAGO"_s << QString() << QStringList();
        // An empty sheet, or any empty part of a catalog in parts, gives sinFilas.
        fila("hoja sin filas") << motor << m33 << u"FormaPago"_s << libro
                               << QList<HojaPrueba>{Hoja(u"c_FormaPago"_s, ClaveDescripcion(u"C_FORMAPAGO"_s), {})}
                               << u"CAT_FORMAPAGO"_s << QString() << QStringList{sinFilas};
        fila("CodigoPostal: segunda parte vacía")
            << motor << m33 << u"CodigoPostal"_s << libro
            << QList<HojaPrueba>{cp1, Hoja(u"c_CodigoPostal_Parte_2"_s, cp, {})} << u"CAT_CODIGOPOSTAL"_s
            << QString() << QStringList{sinFilas};
        fila("CodigoPostal: primera parte vacía")
            << motor << m33 << u"CodigoPostal"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_CodigoPostal_Parte_1"_s, cp, {}), cp2} << u"CAT_CODIGOPOSTAL"_s
            << QString() << QStringList{sinFilas};
        // A part lacking a column fails with the generic error even though the first part is
        // complete.
        fila("CodigoPostal: segunda sin C_LOCALIDAD")
            << motor << m33 << u"CodigoPostal"_s << libro
            << QList<HojaPrueba>{cp1, Hoja(u"c_CodigoPostal_Parte_2"_s, cp.mid(0, 3), {{20000.0, u"AGU"_s, u"001"_s}})}
            << u"CAT_CODIGOPOSTAL"_s << QString() << QStringList{error};
        fila("Moneda: DECIMALES vacío")
            << motor << m33 << u"Moneda"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_Moneda"_s, moneda,
                                      {{u"MXN"_s, u"Peso"_s, 2.0, 0.35}, {u"USD"_s, u"Dolar"_s, V, 0.35}})}
            << u"CAT_MONEDA"_s << QString() << QStringList{error};
        fila("TasaOCuota: máximo vacío")
            << motor << m33 << u"TasaOCuota"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_TasaOCuota"_s, tasa, {{u"Fijo"_s, u"0"_s, V, u"IVA"_s, u"Tasa"_s,
                                                                 u"Sí"_s, u"No"_s}})}
            << u"CAT_TASAOCUOTA"_s << QString() << QStringList{error};
        // Besides failing, this text must reach no statement: rechaza checks afterwards that
        // CAT_PAIS still exists.
        fila("TasaOCuota: máximo que no es número")
            << motor << m33 << u"TasaOCuota"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_TasaOCuota"_s, tasa, {{u"Fijo"_s, u"0"_s, u"0);DROP TABLE CAT_PAIS"_s,
                                                                 u"IVA"_s, u"Tasa"_s, u"Sí"_s, u"No"_s}})}
            << u"CAT_TASAOCUOTA"_s << QString() << QStringList{error};
        // The sheet lacks C_REGIMENFISCALRECEPTOR, which CrearTablasCatalogo adds to the table;
        // the import is refused with no message.
        fila("UsoCFDI sin C_REGIMENFISCALRECEPTOR")
            << motor << m33 << u"UsoCFDI"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_UsoCFDI"_s, ClaveDescripcion(u"C_USOCFDI"_s), {{u"G03"_s, u"Gastos"_s}})}
            << u"CAT_USOCFDI"_s << QString() << QStringList();
        // With its table dropped, the 33 module refuses without a word, while the CE and Pagos
        // modules below say sinTabla.
        fila("33 sin tabla: callado") << motor << m33 << u"FormaPago"_s << libro << QList<HojaPrueba>{forma}
                                      << QString() << u"CAT_FORMAPAGO"_s << QStringList();
        fila("INCOTERM sin tabla")
            << motor << ce << u"INCOTERM"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_INCOTERM"_s, ClaveDescripcion(u"C_INCOTERM"_s), {{u"CFR"_s, u"x"_s}})}
            << QString() << u"CAT_INCOTERM"_s << QStringList{sinTabla};
        // Nothing is dropped here, yet the expected message is sinTabla; without its sheet,
        // sinHoja is reported instead.
        fila("EntidadesFederativas con su hoja")
            << motor << ce << u"EntidadesFederativas"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_EntidadesFederativas"_s, {u"C_ESTADO"_s}, {{u"AGU"_s}})} << QString()
            << QString() << QStringList{sinTabla};
        fila("EntidadesFederativas sin su hoja") << motor << ce << u"EntidadesFederativas"_s << libro
                                                 << QList<HojaPrueba>{forma} << QString() << QString()
                                                 << QStringList{sinHoja};
        // Colonia needs all three parts.
        fila("Colonia con dos partes") << motor << ce << u"Colonia"_s << libro << QList<HojaPrueba>{col1, col2}
                                       << u"CAT_COLONIA"_s << QString() << QStringList{sinHoja};
        fila("Colonia: tercera vacía")
            << motor << ce << u"Colonia"_s << libro
            << QList<HojaPrueba>{col1, col2, Hoja(u"c_Colonia_Parte_3"_s, colonia, {})} << u"CAT_COLONIA"_s
            << QString() << QStringList{sinFilas};
        fila("Colonia: segunda sin CLAVECP")
            << motor << ce << u"Colonia"_s << libro
            << QList<HojaPrueba>{col1, Hoja(u"c_Colonia_Parte_2"_s, {u"CLAVECOLONIA"_s, u"DESCOLONIA"_s},
                                            {{2.0, u"Norte"_s}}),
                                 col3}
            << u"CAT_COLONIA"_s << QString() << QStringList{error};
        fila("TipoCadenaPago sin la hoja") << motor << u"Pagos"_s << u"TipoCadenaPago"_s << libro
                                           << QList<HojaPrueba>{forma} << u"CAT_TIPOCADENAPAGO"_s << QString()
                                           << QStringList{sinHoja};
        fila("TipoCadenaPago sin tabla")
            << motor << u"Pagos"_s << u"TipoCadenaPago"_s << libro
            << QList<HojaPrueba>{Hoja(u"c_TipoCadenaPago"_s, ClaveDescripcion(u"C_TIPOCADENA"_s), {{1.0, u"SPEI"_s}})}
            << QString() << u"CAT_TIPOCADENAPAGO"_s << QStringList{sinTabla};
    }
}

void tst_ImportacionCatalogos::rechaza()
{
    QFETCH(QString, modulo);
    QFETCH(QString, catalogo);
    QFETCH(QString, archivo);
    QFETCH(QList<HojaPrueba>, hojas);
    QFETCH(QString, tabla);
    QFETCH(QString, quitar);
    QFETCH(QStringList, mensajes);

    // The drop comes before seeding; no data row names the same table in both columns.
    if (!quitar.isEmpty())
        QVERIFY(Ejecutar(u"DROP TABLE "_s + quitar));
    QString primera;
    if (!tabla.isEmpty()) {
        // The table's first column as the engine reports it; the filter ignores case because the
        // name's case may differ between engines.
        const QSqlRecord registro = ModEstandar::ConexionPrincipal().record(
            ModEstandar::ConexionPrincipal().tables().filter(tabla, Qt::CaseInsensitive).value(0));
        primera = registro.fieldName(0);
        QVERIFY(Ejecutar(u"INSERT INTO "_s + tabla + u'(' + primera + u")VALUES('VIEJO')"_s));
    }
    QString ruta = m_dir->filePath(archivo);
    // "<no existe>" names a file that is never written, and "<carpeta>" passes the temporary
    // folder itself.
    if (archivo == u"<carpeta>")
        ruta = m_dir->path();
    else if (!hojas.isEmpty())
        QVERIFY(archivo.endsWith(u".xls"_s) ? EscribirXls(ruta, hojas) : EscribirXlsx(ruta, hojas));
    if (archivo.startsWith(u"Truncado")) {
        QFile libro(ruta);
        // Cutting the written workbook to half its size copies what an interrupted copy leaves.
        QVERIFY(libro.resize(libro.size() / 2));
    }
    // Paths in messages use the platform's separators.
    mensajes.replaceInStrings(u"<ruta>"_s, QDir::toNativeSeparators(ruta));

    QVERIFY(!Importar(modulo, ruta, catalogo));
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion), mensajes);
    if (!tabla.isEmpty())
        QCOMPARE(FilasDeTabla(tabla, primera), QStringList{u"VIEJO"_s});
    // The injected text reached no statement.
    QVERIFY(ModEstandar::ConexionPrincipal().tables().filter(u"CAT_PAIS"_s, Qt::CaseInsensitive).size() == 1);
}

namespace {

// A row of the payment-form sheet as the file holds it.
QByteArray FilaForma(qint64 numero, const QByteArray &extra = {})
{
    // Row numero holds key numero - 1 as a number and "Forma numero" as inline text, so
    // FilaForma(2) gives key 1, stored as 01, with Forma 2. extra goes inside the row, after the B
    // cell.
    const QByteArray r = QByteArray::number(numero);
    return "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + QByteArray::number(numero - 1) + "</v></c><c r=\"B" + r +
           "\" t=\"inlineStr\"><is><t>Forma " + r + "</t></is></c>" + extra + "</row>";
}

// While it lives, the process may map only a little more than it has
// mapped now: a large allocation then fails as it would on a machine out
// of memory.
class LimiteDeMemoria {
public:
    // Sets the soft address-space limit to the current VmSize plus holgura. If /proc cannot be
    // read or setrlimit fails, nothing is limited and Puesto() says so.
    explicit LimiteDeMemoria(qint64 holgura)
    {
        // The old limits are kept to be restored by the destructor.
        getrlimit(RLIMIT_AS, &m_antes);
        QFile estado(u"/proc/self/status"_s);
        if (!estado.open(QIODevice::ReadOnly))
            return;
        const QRegularExpressionMatch m =
            QRegularExpression(u"VmSize:\\s+(\\d+) kB"_s).match(QString::fromLatin1(estado.readAll()));
        if (!m.hasMatch())
            return;
        // Only the soft limit changes; the hard limit stays as it was, so the soft one can be
        // raised back.
        rlimit limite = m_antes;
        limite.rlim_cur = rlim_t(m.captured(1).toLongLong() * 1024 + holgura);
        m_puesto = setrlimit(RLIMIT_AS, &limite) == 0;
    }
    // Restores only what this object set.
    ~LimiteDeMemoria()
    {
        if (m_puesto)
            setrlimit(RLIMIT_AS, &m_antes);
    }
    bool Puesto() const { return m_puesto; }

private:
    rlimit m_antes{};
    bool m_puesto = false;
};

// Row 1 is the header, and rows 2 to filas + 1 hold keys 1 to filas; enLaSegunda goes into row 2
// and despues after the last row. HojaForma(3) thus holds rows 1 to 4.
QByteArray HojaForma(int filas, const QByteArray &despues = {}, const QByteArray &enLaSegunda = {})
{
    QByteArray xml = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>C_FORMAPAGO</t></is></c>"
                     "<c r=\"B1\" t=\"inlineStr\"><is><t>DESCRIPCION</t></is></c></row>";
    for (int i = 2; i <= filas + 1; ++i)
        xml += FilaForma(i, i == 2 ? enLaSegunda : QByteArray());
    return xml + despues;
}

} // namespace

void tst_ImportacionCatalogos::librosDesmedidos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QByteArray>("filas"); // the sheet's rows as XML
    QTest::addColumn<qint64>("relleno");   // blanks the sheet's part inflates to besides
    QTest::addColumn<bool>("sinMemoria");   // the process cannot take much more memory
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<int>("importadas");   // -1: refused, the table keeps its row

    const QStringList error{u"Importaciòn de Catálogo | Ocurrio un error intentelo mas tarde"_s};
    const QStringList ilegible{u"ZORVATCFDI | No se pudo leer el libro <ruta>: la hoja c_FormaPago está dañada o "
                               u"pasa de lo que este programa lee (1,048,576 filas, 16,384 columnas, 256 MB sin "
                               u"comprimir)."_s};
    // XFD, the last of the 16,384 columns the message names, in row 2.
    const QByteArray suelto = "<c r=\"XFD2\" t=\"inlineStr\"><is><t>suelto</t></is></c>";
    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *caso) -> QTestData & { return QTest::newRow(NombreFila(motor, caso).constData()); };
        // A row far past the last after valid rows fails with the generic error.
        fila("fila 2000000000") << motor << HojaForma(3, FilaForma(2000000000)) << qint64(0) << false << error
                                << -1;
        // One past the 1,048,576 rows named in the ilegible message.
        fila("fila 1048577") << motor << HojaForma(3, FilaForma(1048577)) << qint64(0) << false << error << -1;
        // XFE is one column past XFD.
        fila("celda en XFE") << motor << HojaForma(3, {}, "<c r=\"XFE2\"><v>1</v></c>") << qint64(0) << false
                             << error << -1;
        // A cell in row 2 whose reference names another row.
        fila("celda en la fila 2000000000 de una fila corta")
            << motor << HojaForma(3, {}, "<c r=\"C2000000000\"><v>1</v></c>") << qint64(0) << false << error
            << -1;
        // The part is refused by what it says it holds, before it is inflated.
        fila("parte que infla a 300 MB") << motor << HojaForma(3) << qint64(300) * 1024 * 1024 << false
                                         << ilegible << -1;
        // A cell at the very edge is read, and all 2000 rows are imported.
        fila("un valor suelto en XFD de 2000 filas") << motor << HojaForma(2000, {}, suelto) << qint64(0) << false
                                                      << QStringList() << 2000;
        // Within the limits, but more than the machine can give.
        fila("sin memoria para una parte de 200 MB") << motor << HojaForma(3) << qint64(200) * 1024 * 1024 << true
                                                    << error << -1;
    }
}

void tst_ImportacionCatalogos::librosDesmedidos()
{
    QFETCH(QByteArray, filas);
    QFETCH(qint64, relleno);
    QFETCH(bool, sinMemoria);
    QFETCH(QStringList, mensajes);
    QFETCH(int, importadas);
    // The row a refused import must leave and a successful one must replace.
    QVERIFY(Ejecutar(u"INSERT INTO CAT_FORMAPAGO(C_FORMAPAGO,DESCRIPCION)VALUES('VIEJO','Viejo')"_s));
    // A padded workbook takes a while to write: each is written once for both engines.
    static QTemporaryDir rellenos;
    // Padded workbooks are named by relleno alone in a static folder, so each size is written
    // once, the first time it comes up.
    const QString ruta = relleno > 0 ? rellenos.filePath(QString::number(relleno) + u".xlsx"_s)
                                     : m_dir->filePath(u"Plantilla.xlsx"_s);
    if (!QFile::exists(ruta))
        QVERIFY(EscribirXlsxCrudo(ruta, u"c_FormaPago"_s, filas, relleno));
    // The blanks compress so well that even the 300 MB part leaves a file under 2 MB.
    QVERIFY(QFileInfo(ruta).size() < 2 * 1024 * 1024);

    // The peak is reset just before, so tomada counts only what the import adds over what the
    // process already held.
    ReiniciarPicoMemoria();
    const qint64 antes = PicoMemoria();
    QVERIFY(antes > 0);
    bool importado = false;
    {
        std::optional<LimiteDeMemoria> limite;
        if (sinMemoria) {
            // 64 MB of room above the current mapping, which a 200 MB part cannot fit in.
            limite.emplace(64 * 1024 * 1024);
            QVERIFY(limite->Puesto());
        }
        // The limit lives only in this block and is lifted as soon as the import returns.
        importado = Mod_Tablas_Catalogos_33::ImportarCatalogo(ruta, u"FormaPago"_s);
    }
    QCOMPARE(importado, importadas >= 0);
    const qint64 tomada = PicoMemoria() - antes;
    // No part may raise the peak by 100 MB, neither the refused 300 MB one nor the 200 MB one
    // under the limit.
    QVERIFY2(tomada < 100 * 1024 * 1024, qPrintable(u"%1 MB"_s.arg(tomada / (1024 * 1024))));

    mensajes.replaceInStrings(u"<ruta>"_s, QDir::toNativeSeparators(ruta));
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion), mensajes);
    // -1 after success, 0 after a refusal.
    QCOMPARE(Mod_Tablas_Catalogos_33::ResultadoImportacion, importadas >= 0 ? -1 : 0);
    if (importadas < 0) {
        QCOMPARE(FilasDeTabla(u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO,DESCRIPCION"_s), QStringList{u"VIEJO|Viejo"_s});
        return;
    }
    // The header row is not imported, so the count equals the data rows.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CAT_FORMAPAGO"_s), qint64(importadas));
    // Only 01 and VIEJO are asked for: 01 must hold Forma 2, and VIEJO must be gone.
    QCOMPARE(Textos(u"SELECT C_FORMAPAGO || '|' || DESCRIPCION FROM CAT_FORMAPAGO WHERE C_FORMAPAGO IN ('01', 'VIEJO')"_s),
             QStringList{u"01|Forma 2"_s});
}

void tst_ImportacionCatalogos::fallaDeLaBase()
{
    QFETCH(QString, motor);
    // A row the database refuses half-way through the import.
    if (motor == u"pg") {
        // PostgreSQL folds unquoted names to lower case, hence cat_formapago and c_formapago; its
        // trigger needs a function, while SQLite's raises in its own body.
        QVERIFY(Ejecutar(u"CREATE FUNCTION rechazar_clave() RETURNS trigger AS $$ BEGIN "
                         "IF NEW.c_formapago = '03' THEN RAISE EXCEPTION 'clave rechazada'; END IF; "
                         "RETURN NEW; END $$ LANGUAGE plpgsql"_s));
        QVERIFY(Ejecutar(u"CREATE TRIGGER rechazo BEFORE INSERT ON cat_formapago FOR EACH ROW "
                         "EXECUTE FUNCTION rechazar_clave()"_s));
    } else {
        QVERIFY(Ejecutar(u"CREATE TRIGGER RECHAZO BEFORE INSERT ON CAT_FORMAPAGO WHEN NEW.C_FORMAPAGO = '03' "
                         "BEGIN SELECT RAISE(ABORT, 'clave rechazada'); END"_s));
    }
    // The row that must outlive the failed import.
    QVERIFY(Ejecutar(u"INSERT INTO CAT_FORMAPAGO(C_FORMAPAGO,DESCRIPCION)VALUES('99','Viejo')"_s));
    const QString ruta = m_dir->filePath(u"Plantilla.xlsx"_s);
    // The third row, 3.0, becomes key 03 and is refused after two rows have gone in.
    QVERIFY(EscribirXlsx(ruta, {Hoja(u"c_FormaPago"_s, ClaveDescripcion(u"C_FORMAPAGO"_s),
                                     {{1.0, u"Efectivo"_s}, {2.0, u"Cheque"_s}, {3.0, u"Transferencia"_s},
                                      {4.0, u"Tarjeta"_s}})}));

    // Catches the error window instead of showing it, counting its calls and keeping its
    // description.
    CierreVentanaErrores ventanaErrores;
    QVERIFY(!Mod_Tablas_Catalogos_33::ImportarCatalogo(ruta, u"FormaPago"_s));
    QCOMPARE(Mod_Tablas_Catalogos_33::ResultadoImportacion, 0);
    QCOMPARE(ventanaErrores.veces, 1);
    QVERIFY2(ventanaErrores.descripcion.contains(u"clave rechazada"_s), qPrintable(ventanaErrores.descripcion));
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{Mensajes::TituloAplicacion + u" | Ha ocurrido un error, intentelo nuevamente"_s});
    // The rows that went in were undone and 99 stayed, so the failure leaves the table as it was.
    QCOMPARE(FilasDeTabla(u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO,DESCRIPCION"_s), QStringList{u"99|Viejo"_s});
    // No transaction is left open for the statements that follow.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);

    // The connection goes on working: the same import without the refused row.
    QVERIFY(Ejecutar(u"DROP TRIGGER rechazo"_s + (motor == u"pg" ? u" ON cat_formapago"_s : QString())));
    QVERIFY(Mod_Tablas_Catalogos_33::ImportarCatalogo(ruta, u"FormaPago"_s));
    // 99 is gone once the import succeeds.
    QCOMPARE(FilasDeTabla(u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO"_s),
             QStringList({u"01"_s, u"02"_s, u"03"_s, u"04"_s}));
}

void tst_ImportacionCatalogos::estadosSeparados()
{
    // One workbook holds the sheets for all three modules.
    const QString ruta = m_dir->filePath(u"Plantilla.xlsx"_s);
    QVERIFY(EscribirXlsx(ruta, {Hoja(u"c_FormaPago"_s, ClaveDescripcion(u"C_FORMAPAGO"_s),
                                     {{1.0, u"Efectivo"_s}, {2.0, u"Cheque"_s}}),
                                Hoja(u"c_TipoCadenaPago"_s, ClaveDescripcion(u"C_TIPOCADENA"_s), {{1.0, u"SPEI"_s}}),
                                Hoja(u"c_Estados"_s, {u"C_ESTADO"_s, u"C_PAIS"_s, u"C_DESCRIPCION"_s},
                                     {{u"AGU"_s, u"MEX"_s, u"Aguascalientes"_s}, {u"BCN"_s, u"MEX"_s, u"Baja"_s},
                                      {u"CHP"_s, u"MEX"_s, u"Chiapas"_s}})}));
    QVERIFY(Mod_Tablas_Catalogos_33::ImportarCatalogo(ruta, u"FormaPago"_s));
    QVERIFY(Mod_Pagos_33::ImportarCatalogoTipoCadenaPago(ruta, u"TipoCadenaPago"_s));
    // A failure in one module leaves the others' flags and rows.
    QVERIFY(!Mod_Tablas_Complemento_CE::ImportarCatalogoComercioExterior(ruta, u"Colonia"_s));
    QCOMPARE(Mod_Tablas_Catalogos_33::ResultadoImportacion, -1);
    QCOMPARE(Mod_Pagos_33::ResultadoImportacion, -1);
    QCOMPARE(Mod_Tablas_Complemento_CE::ResultadoImportacion, 0);
    QVERIFY(Mod_Tablas_Complemento_CE::ImportarCatalogoComercioExterior(ruta, u"Estados"_s));
    // The roles now swap: CE succeeds and the 33 module fails on a Moneda sheet that is not there.
    QVERIFY(!Mod_Tablas_Catalogos_33::ImportarCatalogo(ruta, u"Moneda"_s));
    QCOMPARE(Mod_Tablas_Catalogos_33::ResultadoImportacion, 0);
    QCOMPARE(Mod_Pagos_33::ResultadoImportacion, -1);
    QCOMPARE(Mod_Tablas_Complemento_CE::ResultadoImportacion, -1);
    // The counts are those of the FormaPago, TipoCadenaPago and Estados sheets; the failed Moneda
    // import left the 33 module's FormaPago rows.
    QCOMPARE(Mod_Tablas_Catalogos_33::RenglonesCatalogo.size(), 2);
    QCOMPARE(Mod_Pagos_33::RenglonesCatalogo.size(), 1);
    QCOMPARE(Mod_Tablas_Complemento_CE::RenglonesCatalogo.size(), 3);
}

void tst_ImportacionCatalogos::limpiarTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("limpio");
    // Blanks are trimmed and collapsed, accented capitals lose their accents and curly double
    // quotes go.
    QTest::newRow("mayúsculas acentuadas y comillas") << u"  ÁREA   “A”  "_s << u"AREA A"_s;
    QTest::newRow("grado") << u"5°"_s << u"5o"_s;
    QTest::newRow("minúsculas acentuadas quedan") << u"Número"_s << u"Número"_s;
    QTest::newRow("apóstrofos tipográficos") << u"ENTRE ’COMILLAS’"_s << u"ENTRE COMILLAS"_s;
    // Only blanks becomes empty.
    QTest::newRow("solo espacios") << u"    "_s << QString();
    // Line breaks and tabs go without leaving a blank, so Uno and Dos join; the straight
    // apostrophe, the backtick and ´ go, ª and º become a and o, and ÀÈÌÒÙ become AEIOU.
    QTest::newRow("saltos, tabuladores y apóstrofo")
        << u"Uno\r\n\tDos's `tres´ 1ª 2º ÀÈÌÒÙ"_s << u"UnoDoss tres 1a 2o AEIOU"_s;
    // Not every quote goes: the left single quote and the straight double quote stay.
    QTest::newRow("comilla izquierda y recta quedan") << u"‘a\"b"_s << u"‘a\"b"_s;
}

void tst_ImportacionCatalogos::limpiarTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, limpio);
    // Both modules' cleaners must agree on every row.
    QCOMPARE(Mod_Tablas_Catalogos_33::LimpiarTextoCatalogo(texto), limpio);
    QCOMPARE(Mod_Tablas_Complemento_CE::LimpiarTextoCatalogo(texto), limpio);
}

KANTELO_PRUEBA(tst_ImportacionCatalogos)
#include "tst_ImportacionCatalogos.moc"
