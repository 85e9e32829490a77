/*
 * Each test writes a workbook with EscribirLibro, runs ModImportacion::Importar for
 * Catalogo::Articulos and checks the Resultado. The checks cover how the import ended, its counts,
 * its error lines, its printed summary and the rows left in ARTICULOS. The rejection tests show
 * the import is all or nothing: one refused row, or one failed insert, leaves only the articles
 * stored before it. Errors name the sheet row, with the header as row 1 and the first data row as
 * row 2. Two tests look past the rows, at the query plan used to find repeats and at the planner
 * statistics left after an import.
 */
#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "ImportacionPrueba.h"
#include "Pruebas.h"

#include "core/db/CargaMasiva.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "maintenance/GuardadoImportacion.h"
#include "maintenance/ModImportacion.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModImportacion;

namespace {

using Fin = Resultado::Fin;

// Builds a row map with ARTICULO set to codigo, overriding anything in otros, and a DESCRIPCION of
// "ARTICULO <codigo>" unless otros has one. For example, Articulo(u"A1"_s) gives ARTICULO A1 and
// DESCRIPCION ARTICULO A1.
QVariantMap Articulo(const QString &codigo, const QVariantMap &otros = {})
{
    QVariantMap fila = otros;
    fila.insert(u"ARTICULO"_s, codigo);
    if (!fila.contains(u"DESCRIPCION"_s))
        fila.insert(u"DESCRIPCION"_s, QString(u"ARTICULO "_s + codigo));
    return fila;
}

// Counts every stored article, including those made before the import.
qint64 Cuantos()
{
    return ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS"_s);
}

} // namespace

// The article import from a workbook: what each cell becomes, which rows
// are skipped as already held, that a refused row or a failed insert keeps
// nothing, and what stops it before anything is read.
class tst_ImportacionArticulos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void repetidosComoLosComparaLaBase_data() { AgregarMotores(); }
    void repetidosComoLosComparaLaBase();
    void columnasGuardadas_data();
    void columnasGuardadas();
    void renglonRechazado_data();
    void renglonRechazado();
    void celdaEnormeCitadaCorta_data();
    void celdaEnormeCitadaCorta();
    void dosRenglonesMalosNoDejanNada_data() { AgregarMotores(); }
    void dosRenglonesMalosNoDejanNada();
    void insercionFallidaNoDejaNada_data() { AgregarMotores(); }
    void insercionFallidaNoDejaNada();
    void libroSinLoNecesario_data() { AgregarMotores(); }
    void libroSinLoNecesario();
    void encabezadosComoVengan_data() { AgregarMotores(); }
    void encabezadosComoVengan();
    void repetidosPorIndice_data() { AgregarMotores(); }
    void repetidosPorIndice();
    void estadisticasTrasImportar_data() { AgregarMotores(); }
    void estadisticasTrasImportar();

private:
    // The same path serves every row, and cleanup removes the file.
    QString Libro() const { return m_dir.filePath(u"articulos.xlsx"_s); }

    BaseDePrueba m_base;
    // Made once with the test object and shared by all rows.
    QTemporaryDir m_dir;
};

void tst_ImportacionArticulos::init()
{
    QFETCH(QString, motor);
    // PostgreSQL rows are skipped, with the reason, when BaseDePrueba reports no server, before
    // any schema is built.
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"importacion"_s, EsquemaImportacion));
    QVERIFY(m_dir.isValid());
}

void tst_ImportacionArticulos::cleanup()
{
    m_base.Limpiar();
    // The result is ignored, because a test that stopped early may not have written the file.
    QFile::remove(Libro());
}

void tst_ImportacionArticulos::repetidosComoLosComparaLaBase()
{
    // One article is stored before the import.
    QVERIFY(crearArticulo(u"ÑANDÚ"_s) > 0);
    QVERIFY(EscribirLibro(Libro(), Catalogo::Articulos,
                          {Articulo(u"A1"_s), Articulo(u"A2"_s), Articulo(u"a1"_s), Articulo(u"A3"_s),
                           Articulo(u"ñandú"_s)}));
    // Five rows give three registered. a1 repeats A1 from the same sheet and ñandú repeats the
    // stored ÑANDÚ, so case does not make a new code, accented letters included.
    const Resultado r = Importar(Catalogo::Articulos, Libro());
    QCOMPARE(int(r.fin), int(Fin::Importado));
    // The summary puts \r between lines, and an import without errors says so on the last line.
    QCOMPARE(Resumen(r), u"Total Documentos:  5\rTotal Documentos Registrados:  3\rMensaje de error:\r"
                         u"No se encontraron errores \r"_s);
    // In sheet order, after the stored one.
    QCOMPARE(Textos(u"SELECT ARTICULO FROM ARTICULOS ORDER BY ID"_s),
             (QStringList{u"ÑANDÚ"_s, u"A1"_s, u"A2"_s, u"A3"_s}));
    // The description filled in by Articulo is stored as written.
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM ARTICULOS WHERE ARTICULO = 'A1'"_s), QStringList{u"ARTICULO A1"_s});
}

void tst_ImportacionArticulos::columnasGuardadas_data()
{
    // celdas are the cells written for one row, and guardadas are the column values expected back,
    // checked by ColumnasDistintas.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariantMap>("celdas");
    QTest::addColumn<QVariantMap>("guardadas");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // With only the code given, text columns come back empty and numeric ones come back as 0.
        QTest::newRow(NombreFila(motor, "celdas vacías"))
            << motor << QVariantMap{{u"ARTICULO"_s, u"V1"_s}}
            << QVariantMap{{u"DESCRIPCION"_s, u""_s},   {u"UNIDAD"_s, u""_s},        {u"PRECIO"_s, u"0"_s},
                           {u"GRAVADO"_s, u"0"_s},      {u"PDESCUENTO"_s, u"0"_s},   {u"PRECIO6"_s, u"0"_s},
                           {u"MARCA"_s, u"0"_s},        {u"NUMSERIE"_s, u"0"_s},     {u"TIPOARTICULO"_s, u""_s},
                           {u"CLAVEPRODSERV"_s, u""_s}, {u"CUENTACONTABLE"_s, u""_s}, {u"OBJETOIMP"_s, u"<nulo>"_s},
                           {u"COSTOULTIMO"_s, u"0"_s},  {u"COSTOACUMULADO"_s, u"0"_s}};
        // Apostrophes and SQL text are stored exactly as written.
        QTest::newRow(NombreFila(motor, "apóstrofos y texto de una inyección"))
            << motor
            << QVariantMap{{u"ARTICULO"_s, u"O'BRIEN"_s},
                           {u"DESCRIPCION"_s, u"x'); DELETE FROM ARTICULOS;--"_s},
                           {u"UNIDAD"_s, u"PZA'"_s}}
            << QVariantMap{{u"ARTICULO"_s, u"O'BRIEN"_s},
                           {u"DESCRIPCION"_s, u"x'); DELETE FROM ARTICULOS;--"_s},
                           {u"UNIDAD"_s, u"PZA'"_s}};
        // Blanks around the code are trimmed and the no-break space becomes an ordinary one. The
        // run of twenty spaces comes out as two, and ó is stored as Ó in both columns while the
        // other letters keep their case.
        QTest::newRow(NombreFila(motor, "vocales acentuadas y blancos"))
            << motor
            << QVariantMap{{u"ARTICULO"_s, QString(u"  c"_s + QString(20, u' ') + u"ó\u00A0d  "_s)},
                           {u"DESCRIPCION"_s, u"jamón   serrano"_s}}
            << QVariantMap{{u"ARTICULO"_s, u"c  Ó d"_s}, {u"DESCRIPCION"_s, u"jamÓn serrano"_s}};
        // Numeric cells lose their .0, so 1001.0 gives 1001. "$1,053.33" drops the sign and the
        // grouping comma, " 2.5 " is trimmed and "1.000" gives 1. The unreadable COSTOULTIMO text
        // is stored as 0 rather than refused.
        QTest::newRow(NombreFila(motor, "números de celda y de texto"))
            << motor
            << QVariantMap{{u"ARTICULO"_s, 1001.0},        {u"UNIDAD"_s, 25.0},
                           {u"PRECIO"_s, u"$1,053.33"_s},  {u"PRECIO2"_s, 0.1},
                           {u"PGRAVADO"_s, 16.0},          {u"PDESCUENTO"_s, u" 2.5 "_s},
                           {u"MARCA"_s, 70000.0},          {u"SECCION"_s, u"3"_s},
                           {u"GRAVADO"_s, 1.0},            {u"PRECIOCONIVA"_s, u"1.000"_s},
                           {u"CLAVEPRODSERV"_s, 1010101.0}, {u"TIPOARTICULO"_s, u"S"_s},
                           {u"COSTOULTIMO"_s, u"no se lee"_s}, {u"CLAVEUNIDAD"_s, u"H87"_s}}
            << QVariantMap{{u"ARTICULO"_s, u"1001"_s},   {u"UNIDAD"_s, u"25"_s},       {u"PRECIO"_s, u"1053.33"_s},
                           {u"PRECIO2"_s, u"0.1"_s},     {u"PGRAVADO"_s, u"16"_s},     {u"PDESCUENTO"_s, u"2.5"_s},
                           {u"MARCA"_s, u"70000"_s},     {u"SECCION"_s, u"3"_s},       {u"GRAVADO"_s, u"1"_s},
                           {u"PRECIOCONIVA"_s, u"1"_s},  {u"CLAVEPRODSERV"_s, u"1010101"_s},
                           {u"TIPOARTICULO"_s, u"S"_s},  {u"COSTOULTIMO"_s, u"0"_s}, {u"CLAVEUNIDAD"_s, u"H87"_s}};
        // These are the edges each column accepts: 15 integer digits of either sign, four decimals
        // (with 0.00005 rounded up to 0.0001), 255 for GRAVADO and the full 32-bit range for the
        // integer columns.
        QTest::newRow(NombreFila(motor, "números que apenas caben"))
            << motor << QVariantMap{{u"ARTICULO"_s, u"J1"_s},           {u"PRECIO"_s, u"999999999999999"_s},
                                    {u"PRECIO2"_s, -999999999999999.0}, {u"PRECIO3"_s, u"99999999999.9999"_s},
                                    {u"PRECIO4"_s, u"0.00005"_s},       {u"GRAVADO"_s, 255.0},
                                    {u"PRECIOCONIVA"_s, u"0"_s},        {u"NUMSERIE"_s, 2147483647.0},
                                    {u"MARCA"_s, -2147483648.0},        {u"UBICACION"_s, u"2147483647"_s}}
            << QVariantMap{{u"PRECIO"_s, u"999999999999999"_s},
                           {u"PRECIO2"_s, u"-999999999999999"_s},
                           {u"PRECIO3"_s, u"99999999999.9999"_s},
                           {u"PRECIO4"_s, u"0.0001"_s},
                           {u"GRAVADO"_s, u"255"_s},
                           {u"PRECIOCONIVA"_s, u"0"_s},
                           {u"NUMSERIE"_s, u"2147483647"_s},
                           {u"MARCA"_s, u"-2147483648"_s},
                           {u"UBICACION"_s, u"2147483647"_s}};
    }
}

void tst_ImportacionArticulos::columnasGuardadas()
{
    QFETCH(QVariantMap, celdas);
    QFETCH(QVariantMap, guardadas);
    QVERIFY(EscribirLibro(Libro(), Catalogo::Articulos, {celdas}));
    const Resultado r = Importar(Catalogo::Articulos, Libro());
    // On failure, the message lists the row errors followed by the database error.
    QVERIFY2(r.fin == Fin::Importado, qPrintable(r.errores.join(u'\n') + r.error.descripcion()));
    QCOMPARE(r.totalRegistrados, 1);
    // The highest id belongs to the row just imported.
    const qint32 id = qint32(ValorEntero(u"SELECT MAX(ID) FROM ARTICULOS"_s));
    // An empty string means every expected column matched.
    QCOMPARE(ColumnasDistintas(u"ARTICULOS"_s, id, guardadas), QString());
}

void tst_ImportacionArticulos::renglonRechazado_data()
{
    // Each row puts one bad row between two good ones, and error is the single line expected.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariantMap>("celdas");
    QTest::addColumn<QString>("error");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The bad row is sheet row 3, since the header is row 1 and OK1 is row 2.
        QTest::newRow(NombreFila(motor, "precio que no es número"))
            << motor << Articulo(u"B1"_s, {{u"PRECIO"_s, u"abc"_s}})
            << u"Renglón 3, PRECIO: \"abc\" no es un número"_s;
        // A decimal comma is refused, although the grouping comma in "$1,053.33" above is read.
        QTest::newRow(NombreFila(motor, "decimal con coma"))
            << motor << Articulo(u"B1"_s, {{u"PRECIO2"_s, u"1,5"_s}})
            << u"Renglón 3, PRECIO2: \"1,5\" no es un número"_s;
        // Integer columns take no fraction, and 1.5 is quoted as written.
        QTest::newRow(NombreFila(motor, "fracción en una clave"))
            << motor << Articulo(u"B1"_s, {{u"MARCA"_s, 1.5}})
            << u"Renglón 3, MARCA: \"1.5\" no es un número entero"_s;
        // 3000000000 is past 2147483647, and the message prints the allowed range.
        QTest::newRow(NombreFila(motor, "entero de más de 32 bits"))
            << motor << Articulo(u"B1"_s, {{u"NUMSERIE"_s, 3000000000.0}})
            << u"Renglón 3, NUMSERIE: \"3000000000\" no está entre -2147483648 y 2147483647"_s;
        // The double 1e16 is quoted with all its digits, not in exponent form.
        QTest::newRow(NombreFila(motor, "clave de 10^16"))
            << motor << Articulo(u"B1"_s, {{u"MARCA"_s, 1e16}})
            << u"Renglón 3, MARCA: \"10000000000000000\" no está entre -2147483648 y 2147483647"_s;
        // GRAVADO and PRECIOCONIVA take 0 through 255.
        QTest::newRow(NombreFila(motor, "gravado de 70000"))
            << motor << Articulo(u"B1"_s, {{u"GRAVADO"_s, 70000.0}})
            << u"Renglón 3, GRAVADO: \"70000\" no está entre 0 y 255"_s;
        QTest::newRow(NombreFila(motor, "precio con IVA de 256"))
            << motor << Articulo(u"B1"_s, {{u"PRECIOCONIVA"_s, u"256"_s}})
            << u"Renglón 3, PRECIOCONIVA: \"256\" no está entre 0 y 255"_s;
        QTest::newRow(NombreFila(motor, "precio con IVA negativo"))
            << motor << Articulo(u"B1"_s, {{u"PRECIOCONIVA"_s, -1.0}})
            << u"Renglón 3, PRECIOCONIVA: \"-1\" no está entre 0 y 255"_s;
        // Decimal columns allow 15 integer digits, and this value has eighteen.
        QTest::newRow(NombreFila(motor, "precio de dieciocho cifras"))
            << motor << Articulo(u"B1"_s, {{u"PRECIO"_s, u"123456789012345678.5"_s}})
            << u"Renglón 3, PRECIO: \"123456789012345678.5\" tiene más de 15 cifras enteras"_s;
        QTest::newRow(NombreFila(motor, "precio de 10^16"))
            << motor << Articulo(u"B1"_s, {{u"PRECIO"_s, 1e16}})
            << u"Renglón 3, PRECIO: \"10000000000000000\" tiene más de 15 cifras enteras"_s;
        // Rounded to four decimals this becomes 1000000000000000, with sixteen integer digits, so
        // it is refused although its written integer part has fifteen.
        QTest::newRow(NombreFila(motor, "precio que el redondeo lleva a dieciséis cifras"))
            << motor << Articulo(u"B1"_s, {{u"PRECIO6"_s, u"999999999999999.99995"_s}})
            << u"Renglón 3, PRECIO6: \"999999999999999.99995\" tiene más de 15 cifras enteras"_s;
        // The minus sign is not counted, but the sixteen digits are.
        QTest::newRow(NombreFila(motor, "descuento negativo de dieciséis cifras"))
            << motor << Articulo(u"B1"_s, {{u"PDESCUENTO"_s, -1e15}})
            << u"Renglón 3, PDESCUENTO: \"-1000000000000000\" tiene más de 15 cifras enteras"_s;
        // UNIDAD allows 10 characters and ARTICULO allows 25.
        QTest::newRow(NombreFila(motor, "unidad demasiado larga"))
            << motor << Articulo(u"B1"_s, {{u"UNIDAD"_s, u"ABCDEFGHIJK"_s}})
            << u"Renglón 3, UNIDAD: \"ABCDEFGHIJK\" tiene más de 10 caracteres"_s;
        QTest::newRow(NombreFila(motor, "código demasiado largo"))
            << motor << Articulo(QString(26, u'X'))
            << u"Renglón 3, ARTICULO: \""_s + QString(26, u'X') + u"\" tiene más de 25 caracteres"_s;
        // A row with data but no code is refused, unlike a wholly empty row.
        QTest::newRow(NombreFila(motor, "código vacío en un renglón con datos"))
            << motor << QVariantMap{{u"DESCRIPCION"_s, u"SIN CODIGO"_s}}
            << u"Renglón 3, ARTICULO: falta el código"_s;
        // Œ lies outside Latin-1, so the code is refused.
        QTest::newRow(NombreFila(motor, "código fuera de Latin-1"))
            << motor << Articulo(u"Œ1"_s) << u"Renglón 3, ARTICULO: \"Œ1\" tiene letras que un código no admite"_s;
    }
}

void tst_ImportacionArticulos::renglonRechazado()
{
    QFETCH(QVariantMap, celdas);
    QFETCH(QString, error);
    // An article stored first, to show that a refused import leaves what was there.
    QVERIFY(crearArticulo(u"GUARDADO"_s) > 0);
    QVERIFY(EscribirLibro(Libro(), Catalogo::Articulos, {Articulo(u"OK1"_s), celdas, Articulo(u"OK2"_s)}));
    const Resultado r = Importar(Catalogo::Articulos, Libro());
    // OK1 and OK2 are not stored either: the total is 3, registered is 0, there is one error line,
    // and the summary ends with that line.
    QCOMPARE(int(r.fin), int(Fin::ConErrores));
    QCOMPARE(r.errores, QStringList{error});
    QCOMPARE(Resumen(r), u"Total Documentos:  3\rTotal Documentos Registrados:  0\rMensaje de error:\r"_s + error +
                             u'\r');
    QCOMPARE(Textos(u"SELECT ARTICULO FROM ARTICULOS"_s), QStringList{u"GUARDADO"_s});
}

void tst_ImportacionArticulos::celdaEnormeCitadaCorta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("encabezado");
    QTest::addColumn<QString>("celda");
    QTest::addColumn<QString>("error");
    // Five megabytes, more than any spreadsheet program writes in a cell.
    const qsizetype largo = 5 * 1024 * 1024;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The error quotes only the first 60 characters followed by an ellipsis; DESCRIPCION's
        // limit is 1500.
        QTest::newRow(NombreFila(motor, "descripción"))
            << motor << u"DESCRIPCION"_s << QString(largo, u'x')
            << u"Renglón 3, DESCRIPCION: \""_s + QString(60, u'x') + u"…\" tiene más de 1500 caracteres"_s;
        // Five million nines are no number for PRECIO, and they are quoted in the same short way.
        QTest::newRow(NombreFila(motor, "precio"))
            << motor << u"PRECIO"_s << QString(largo, u'9')
            << u"Renglón 3, PRECIO: \""_s + QString(60, u'9') + u"…\" no es un número"_s;
    }
}

void tst_ImportacionArticulos::celdaEnormeCitadaCorta()
{
    QFETCH(QString, encabezado);
    QFETCH(QString, celda);
    QFETCH(QString, error);
    // A marker is written in the cell, and AgrandarCelda swaps it for the huge text in the saved
    // file.
    const QString marca = u"CELDA-GRANDE"_s;
    QVERIFY(
        EscribirLibro(Libro(), Catalogo::Articulos,
                      {Articulo(u"OK1"_s), Articulo(u"B1"_s, {{encabezado, marca}}), Articulo(u"OK2"_s)}));
    QVERIFY(AgrandarCelda(Libro(), marca, celda));
    const Resultado r = Importar(Catalogo::Articulos, Libro());
    QCOMPARE(int(r.fin), int(Fin::ConErrores));
    QCOMPARE(r.errores, QStringList{error});
    QCOMPARE(Resumen(r), u"Total Documentos:  3\rTotal Documentos Registrados:  0\rMensaje de error:\r"_s +
                             error + u'\r');
    QCOMPARE(Cuantos(), 0);
}

void tst_ImportacionArticulos::dosRenglonesMalosNoDejanNada()
{
    // A wholly empty row in between counts for nothing, but keeps its number.
    QVERIFY(EscribirLibro(Libro(), Catalogo::Articulos,
                          {Articulo(u"C1"_s, {{u"PRECIO"_s, u"x"_s}}), Articulo(u"C2"_s), QVariantMap(),
                           Articulo(u"C3"_s, {{u"GRAVADO"_s, 0.5}})}));
    // The empty map becomes sheet row 4.
    const Resultado r = Importar(Catalogo::Articulos, Libro());
    QCOMPARE(int(r.fin), int(Fin::ConErrores));
    // Three rows are counted, not four, because the empty row is skipped.
    QCOMPARE(r.totalRegistros, 3);
    // Both bad rows are reported, at rows 2 and 5, not only the first; the good C2 is not stored
    // either.
    QCOMPARE(r.errores, (QStringList{u"Renglón 2, PRECIO: \"x\" no es un número"_s,
                                     u"Renglón 5, GRAVADO: \"0.5\" no es un número entero"_s}));
    QCOMPARE(Cuantos(), 0);
}

void tst_ImportacionArticulos::insercionFallidaNoDejaNada()
{
    QFETCH(QString, motor);
    // GUARDADO is stored first, so the failed import can be seen to spare it.
    QVERIFY(crearArticulo(u"GUARDADO"_s) > 0);
    // Each engine gets a trigger that aborts the insert of D3 with its own text.
    if (motor == u"sqlite") {
        QVERIFY(Ejecutar(u"CREATE TRIGGER FALLA_ARTICULO BEFORE INSERT ON ARTICULOS WHEN NEW.ARTICULO = 'D3' "
                         u"BEGIN SELECT RAISE(ABORT, 'articulo rechazado'); END"_s));
    } else {
        QVERIFY(Ejecutar(u"CREATE FUNCTION FALLA_ARTICULO() RETURNS trigger AS $$ BEGIN IF NEW.ARTICULO = 'D3' "
                         u"THEN RAISE EXCEPTION 'articulo rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s));
        QVERIFY(Ejecutar(u"CREATE TRIGGER FALLA_ARTICULO BEFORE INSERT ON ARTICULOS FOR EACH ROW "
                         u"EXECUTE FUNCTION FALLA_ARTICULO()"_s));
    }
    QVERIFY(EscribirLibro(Libro(), Catalogo::Articulos,
                          {Articulo(u"D1"_s), Articulo(u"D2"_s), Articulo(u"D3"_s), Articulo(u"D4"_s)}));
    const Resultado r = Importar(Catalogo::Articulos, Libro());
    // An insert failure ends as ErrorBaseDatos and carries the trigger's message, and neither D1
    // nor D2 is kept.
    QCOMPARE(int(r.fin), int(Fin::ErrorBaseDatos));
    QVERIFY2(r.error.descripcion().contains(u"articulo rechazado"_s), qPrintable(r.error.descripcion()));
    QCOMPARE(r.totalRegistrados, 0);
    QCOMPARE(Textos(u"SELECT ARTICULO FROM ARTICULOS"_s), QStringList{u"GUARDADO"_s});
    // The connection goes on: the next import with the faulty row fixed works.
    QVERIFY(EscribirLibro(Libro(), Catalogo::Articulos, {Articulo(u"D1"_s), Articulo(u"D5"_s)}));
    // D1 is registered again, which shows the failed run left it out. The trigger stays, but no
    // row is D3.
    QCOMPARE(Importar(Catalogo::Articulos, Libro()).totalRegistrados, 2);
}

void tst_ImportacionArticulos::libroSinLoNecesario()
{
    // Every expected header except PRECIO6 and NUMSERIE.
    QStringList sinDos = Encabezados(Catalogo::Articulos);
    sinDos.removeAll(u"PRECIO6"_s);
    sinDos.removeAll(u"NUMSERIE"_s);
    QVERIFY(EscribirLibro(Libro(), u"ARTICULOS"_s, {Articulo(u"E1"_s)}, sinDos));
    Resultado r = Importar(Catalogo::Articulos, Libro());
    // Missing headers stop the import and are listed in faltantes.
    QCOMPARE(int(r.fin), int(Fin::SinEncabezados));
    QCOMPARE(r.faltantes, (QStringList{u"PRECIO6"_s, u"NUMSERIE"_s}));

    // A sheet named CLIENTES is not the article sheet, so the import ends as SinHoja.
    QVERIFY(EscribirLibro(Libro(), u"CLIENTES"_s, {Articulo(u"E1"_s)}, Encabezados(Catalogo::Articulos)));
    QCOMPARE(int(Importar(Catalogo::Articulos, Libro()).fin), int(Fin::SinHoja));

    // A sheet with only empty rows ends as SinRegistros.
    QVERIFY(EscribirLibro(Libro(), Catalogo::Articulos, {QVariantMap(), QVariantMap()}));
    QCOMPARE(int(Importar(Catalogo::Articulos, Libro()).fin), int(Fin::SinRegistros));

    // A directory and a missing file both give SinArchivo.
    QCOMPARE(int(Importar(Catalogo::Articulos, m_dir.path()).fin), int(Fin::SinArchivo));
    QCOMPARE(int(Importar(Catalogo::Articulos, m_dir.filePath(u"no-existe.xlsx"_s)).fin), int(Fin::SinArchivo));
    QFile csv(m_dir.filePath(u"articulos.csv"_s));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("ARTICULO\nA1\n");
    csv.close();
    // An existing CSV file ends as SinProveedor. None of these stops stored anything.
    QCOMPARE(int(Importar(Catalogo::Articulos, csv.fileName()).fin), int(Fin::SinProveedor));
    QCOMPARE(Cuantos(), 0);
}

void tst_ImportacionArticulos::encabezadosComoVengan()
{
    // Lower case, surrounding blanks, another order and a further column.
    QStringList encabezados;
    // prepend reverses the headers' order, and each header is lower case with blanks around it.
    for (const QString &e : Encabezados(Catalogo::Articulos))
        encabezados.prepend(u"  "_s + e.toLower() + u' ');
    encabezados << u"OTRA"_s;
    // The sheet name is lower case as well. OTRA matches no column, and the import still succeeds.
    QVERIFY(EscribirLibro(Libro(), u"articulos"_s, {Articulo(u"F1"_s, {{u"PRECIO"_s, 7.0}})}, encabezados));
    const Resultado r = Importar(Catalogo::Articulos, Libro());
    QCOMPARE(int(r.fin), int(Fin::Importado));
    const qint32 id = qint32(ValorEntero(u"SELECT ID FROM ARTICULOS WHERE ARTICULO = 'F1'"_s));
    // The 7.0 cell is found under its rewritten header and stored as 7.
    QCOMPARE(Columna(u"ARTICULOS"_s, u"PRECIO"_s, id), u"7"_s);
}

void tst_ImportacionArticulos::repetidosPorIndice()
{
    // Each row's code is looked up in the index of the stored codes, never by
    // reading every article.
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    ErrorBD error;
    // CrearTemporal makes the GuardadoImportacion::Temporal table that SentenciaNuevos reads, so
    // its plan can be taken. The table is dropped before any check, so a failing check does not
    // leave it behind.
    QVERIFY(GuardadoImportacion::CrearTemporal(db, Catalogo::Articulos, error));
    const QString plan = PlanConsulta(GuardadoImportacion::SentenciaNuevos(Catalogo::Articulos), {});
    QVERIFY(Ejecutar(u"DROP TABLE "_s + GuardadoImportacion::Temporal));
    QFETCH(QString, motor);
    if (motor == u"sqlite") {
        // SQLite must search the stored codes through IX_ARTICULOS_ARTICULO as a covering index.
        QVERIFY2(plan.contains(u"SEARCH S USING COVERING INDEX IX_ARTICULOS_ARTICULO"_s), qPrintable(plan));
        // SQLite writes each row straight in, its code looked up first.
        const QStringList columnas = Columnas(Catalogo::Articulos);
        // The single-row lookup that CargaMasiva builds, keyed on ARTICULO's position in the
        // columns, with X as a sample code.
        const QString directo = PlanConsulta(
            CargaMasiva::SentenciaBusqueda(u"ARTICULOS"_s, columnas, {columnas.indexOf(u"ARTICULO"_s)}), {u"X"_s});
        QVERIFY2(directo.contains(u"SEARCH ARTICULOS USING COVERING INDEX IX_ARTICULOS_ARTICULO"_s),
                 qPrintable(directo));
    } else {
        // PostgreSQL must not read all of articulos sequentially; either an anti join or an index
        // is accepted.
        QVERIFY2(!plan.contains(u"Seq Scan on articulos"_s, Qt::CaseInsensitive), qPrintable(plan));
        QVERIFY2(plan.contains(u"Anti Join"_s) || plan.contains(u"Index"_s), qPrintable(plan));
    }
}

// PostgreSQL's planner knows the catalog as the import left it, the rows
// stored before it included, as soon as the import ends: the first search
// after it is planned for the rows the catalog holds. SQLite's plans it
// alike without statistics, and gets none.
void tst_ImportacionArticulos::estadisticasTrasImportar()
{
    QFETCH(QString, motor);
    // One stored article plus three imported gives 4.
    QVERIFY(crearArticulo(u"GUARDADO"_s) > 0);
    QVERIFY(EscribirLibro(Libro(), Catalogo::Articulos, {Articulo(u"A1"_s), Articulo(u"A2"_s), Articulo(u"A3"_s)}));
    QCOMPARE(int(Importar(Catalogo::Articulos, Libro()).fin), int(Fin::Importado));
    QCOMPARE(Cuantos(), 4);
    // PostgreSQL's statistics report 4 rows right after the import, while FilasSegunEstadisticas
    // gives -1 on SQLite.
    QCOMPARE(FilasSegunEstadisticas(u"ARTICULOS"_s), motor == u"pg" ? Cuantos() : -1);
}

KANTELO_PRUEBA(tst_ImportacionArticulos)

#include "tst_ImportacionArticulos.moc"
