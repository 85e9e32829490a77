/*
 * Tests the customer import from a workbook once per database engine. Each case writes a one-sheet
 * workbook into a temporary directory, runs Importar for the customer catalog, and reads CLIENTES
 * back to check stored values, skipped duplicates, refused rows and planner statistics. init
 * prepares the import schema and empties CLIENTES before every data row, and cleanup drops the
 * database and the workbook, so each case starts from an empty table. Rows for PostgreSQL are
 * skipped when BaseDePrueba::HayPostgres reports no server.
 */
#include "BaseDePrueba.h"
#include "ImportacionPrueba.h"
#include "Pruebas.h"

#include "maintenance/ModImportacion.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModImportacion;

namespace {

using Fin = Resultado::Fin;

// Copies the extra cells first and sets CONTRIBUYENTE last, so a name passed in otros is
// overwritten by nombre.
QVariantMap Cliente(const QString &nombre, const QVariantMap &otros = {})
{
    QVariantMap fila = otros;
    fila.insert(u"CONTRIBUYENTE"_s, nombre);
    return fila;
}

} // namespace

// The customer import from a workbook: what each cell becomes, which rows
// are one customer already held (RFC and address), and the refusal of an
// RFC without its shape.
class tst_ImportacionClientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void columnasGuardadas_data();
    void columnasGuardadas();
    // These cases build their cells in their own bodies, so the data table only has to supply the
    // motor column that init fetches.
    void mismoRfcYDireccion_data() { AgregarMotores(); }
    void mismoRfcYDireccion();
    void renglonRechazado_data();
    void renglonRechazado();
    void estadisticasTrasImportar_data() { AgregarMotores(); }
    void estadisticasTrasImportar();

private:
    // Every row uses the same path, and cleanup removes it so one row's workbook never feeds the
    // next.
    QString Libro() const { return m_dir.filePath(u"clientes.xlsx"_s); }

    BaseDePrueba m_base;
    QTemporaryDir m_dir;
};

void tst_ImportacionClientes::init()
{
    // init reads the engine from the current data row, so every test function needs a motor column
    // in its _data.
    QFETCH(QString, motor);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"importacion"_s, EsquemaImportacion));
    QVERIFY(m_dir.isValid());
    // Emptied here so that MAX(ID) and COUNT(*) in the cases see only what the case itself
    // inserted or imported.
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES"_s));
}

void tst_ImportacionClientes::cleanup()
{
    m_base.Limpiar();
    QFile::remove(Libro());
}

void tst_ImportacionClientes::columnasGuardadas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariantMap>("celdas");
    QTest::addColumn<QVariantMap>("guardadas");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A row with only a name shows what blank cells become: the generic RFC XAXX010101000,
        // empty text, and "0" for ESTADO and CORREO as well as for the numeric columns.
        QTest::newRow(NombreFila(motor, "celdas vacías"))
            << motor << Cliente(u"VACIO"_s)
            << QVariantMap{{u"RFC"_s, u"XAXX010101000"_s}, {u"DIRECCION"_s, u""_s},   {u"CP"_s, u""_s},
                           {u"ESTADO"_s, u"0"_s},             {u"CORREO"_s, u"0"_s},   {u"PAIS"_s, u""_s},
                           {u"PLAZO"_s, u"0"_s},              {u"TIPOPRECIO"_s, u"0"_s},
                           {u"LIMITEDECREDITO"_s, u"0"_s},    {u"METODOPAGO"_s, u""_s}, {u"NUMCTAPAG"_s, u""_s}};
        // Cells read as doubles are stored as integer text (30.0 becomes "30"). The thousands
        // comma is dropped from the limit ("15,000.50" becomes "15000.5"), and FORMADEPAGO is
        // stored in METODOPAGO.
        QTest::newRow(NombreFila(motor, "estado y país en su columna"))
            << motor
            << Cliente(u"JALISCO SA"_s, {{u"ESTADO"_s, u"JALISCO"_s},
                                         {u"PAIS"_s, u"MEXICO"_s},
                                         {u"CIUDAD"_s, u"Guadalajara"_s},
                                         {u"PLAZO"_s, 30.0},
                                         {u"TIPOPRECIO"_s, 2.0},
                                         {u"LIMITEDECREDITO"_s, u"15,000.50"_s},
                                         {u"FORMADEPAGO"_s, u"01"_s},
                                         {u"CORREO"_s, u"a@b.mx"_s}})
            << QVariantMap{{u"ESTADO"_s, u"JALISCO"_s},    {u"PAIS"_s, u"MEXICO"_s},     {u"CIUDAD"_s, u"Guadalajara"_s},
                           {u"PLAZO"_s, u"30"_s},          {u"TIPOPRECIO"_s, u"2"_s},    {u"LIMITEDECREDITO"_s, u"15000.5"_s},
                           {u"METODOPAGO"_s, u"01"_s},     {u"CORREO"_s, u"a@b.mx"_s}};
        // The number 1000 is padded to five digits as 01000, matching the text cell in the next
        // row.
        QTest::newRow(NombreFila(motor, "código postal como número"))
            << motor << Cliente(u"CP"_s, {{u"CP"_s, 1000.0}}) << QVariantMap{{u"CP"_s, u"01000"_s}};
        QTest::newRow(NombreFila(motor, "código postal como texto"))
            << motor << Cliente(u"CP"_s, {{u"CP"_s, u"01000"_s}}) << QVariantMap{{u"CP"_s, u"01000"_s}};
        // The name keeps its outer blanks and its run of twenty blanks shrinks to two. The address
        // is trimmed and its runs shrink to one. In both, the accented á becomes Á while the plain
        // letters keep their case, and the apostrophe is stored as it is.
        QTest::newRow(NombreFila(motor, "nombre con apóstrofo, acentos y veinte blancos"))
            << motor
            << Cliente(u" O'HARA" + QString(20, u' ') + u"mamá "_s, {{u"DIRECCION"_s, u"  calle  d'ávila  "_s}})
            << QVariantMap{{u"CONTRIBUYENTE"_s, u" O'HARA  mamÁ "_s}, {u"DIRECCION"_s, u"calle d'Ávila"_s}};
        // The RFC is stored trimmed and uppercased.
        QTest::newRow(NombreFila(motor, "RFC en minúsculas con blancos"))
            << motor << Cliente(u"PERSONA"_s, {{u"RFC"_s, u" goma800101ab1 "_s}})
            << QVariantMap{{u"RFC"_s, u"GOMA800101AB1"_s}};
    }
}

void tst_ImportacionClientes::columnasGuardadas()
{
    QFETCH(QVariantMap, celdas);
    QFETCH(QVariantMap, guardadas);
    QVERIFY(EscribirLibro(Libro(), Catalogo::Clientes, {celdas}));
    const Resultado r = Importar(Catalogo::Clientes, Libro());
    // On failure, the message joins the row errors with the general error description.
    QVERIFY2(r.fin == Fin::Importado, qPrintable(r.errores.join(u'\n') + r.error.descripcion()));
    QCOMPARE(r.totalRegistrados, 1);
    // The imported row has the highest ID because init left the table empty.
    const qint32 id = qint32(ValorEntero(u"SELECT MAX(ID) FROM CLIENTES"_s));
    // An empty string from ColumnasDistintas is the passing result.
    QCOMPARE(ColumnasDistintas(u"CLIENTES"_s, id, guardadas), QString());
}

void tst_ImportacionClientes::mismoRfcYDireccion()
{
    // The customer already held, against which the workbook rows are matched by RFC and address.
    QVERIFY(InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC, DIRECCION"_s,
                          {{u"GUARDADO"_s, u"GOMA800101AB1"_s, u"CALLE 1"_s}}));
    QVERIFY(EscribirLibro(
        Libro(), Catalogo::Clientes,
        {Cliente(u"A"_s, {{u"RFC"_s, u"GOMA800101AB1"_s}, {u"DIRECCION"_s, u"calle 1"_s}}),  // held
         Cliente(u"B"_s, {{u"RFC"_s, u"GOMA800101AB1"_s}, {u"DIRECCION"_s, u"CALLE 2"_s}}),  // another address
         Cliente(u"C"_s, {{u"RFC"_s, u"GOMA800101AB1"_s}, {u"DIRECCION"_s, u"CALLE 2 "_s}}), // the same again
         Cliente(u"D"_s, {{u"DIRECCION"_s, u"X 1"_s}}),
         Cliente(u"E"_s, {{u"DIRECCION"_s, u"X 2"_s}}),
         Cliente(u"F"_s, {{u"DIRECCION"_s, u"X 3"_s}})}));
    const Resultado r = Importar(Catalogo::Clientes, Libro());
    QCOMPARE(int(r.fin), int(Fin::Importado));
    // Six rows are read and four are registered. A matches the held customer once case is ignored,
    // and C matches B once its trailing blank goes. D, E and F all get the generic RFC but differ
    // by address.
    QCOMPARE(Resumen(r), u"Total Documentos:  6\rTotal Documentos Registrados:  4\rMensaje de error:\r"
                         u"No se encontraron errores \r"_s);
    // Ordered by ID, the held row comes first and the imported B, D, E and F follow in sheet
    // order.
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE || '|' || RFC FROM CLIENTES ORDER BY ID"_s),
             (QStringList{u"GUARDADO|GOMA800101AB1"_s, u"B|GOMA800101AB1"_s, u"D|XAXX010101000"_s,
                          u"E|XAXX010101000"_s, u"F|XAXX010101000"_s}));
}

void tst_ImportacionClientes::renglonRechazado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariantMap>("celdas");
    QTest::addColumn<QString>("error");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each refused cells map is the first data row of the sheet, reported as Renglón 2.
        QTest::newRow(NombreFila(motor, "RFC sin forma"))
            << motor << Cliente(u"X"_s, {{u"RFC"_s, u"ABC123"_s}})
            << u"Renglón 2, RFC: \"ABC123\" no tiene la forma de un RFC"_s;
        QTest::newRow(NombreFila(motor, "plazo con fracción"))
            << motor << Cliente(u"X"_s, {{u"PLAZO"_s, 2.5}})
            << u"Renglón 2, PLAZO: \"2.5\" no es un número entero"_s;
        QTest::newRow(NombreFila(motor, "límite que no es número"))
            << motor << Cliente(u"X"_s, {{u"LIMITEDECREDITO"_s, u"mucho"_s}})
            << u"Renglón 2, LIMITEDECREDITO: \"mucho\" no es un número"_s;
        // 1e16 has seventeen integer digits, past the fifteen the message names.
        QTest::newRow(NombreFila(motor, "límite de 10^16"))
            << motor << Cliente(u"X"_s, {{u"LIMITEDECREDITO"_s, 1e16}})
            << u"Renglón 2, LIMITEDECREDITO: \"10000000000000000\" tiene más de 15 cifras enteras"_s;
        // One below the smallest 32-bit value, -2147483648.
        QTest::newRow(NombreFila(motor, "nivel de precio de más de 32 bits"))
            << motor << Cliente(u"X"_s, {{u"TIPOPRECIO"_s, u"-2147483649"_s}})
            << u"Renglón 2, TIPOPRECIO: \"-2147483649\" no está entre -2147483648 y 2147483647"_s;
        // 101 characters, one over the limit. The message quotes only the first 60 followed by an
        // ellipsis.
        QTest::newRow(NombreFila(motor, "delegación demasiado larga"))
            << motor << Cliente(u"X"_s, {{u"DELEGACION"_s, QString(101, u'D')}})
            << u"Renglón 2, DELEGACION: \""_s + QString(60, u'D') + u"…\" tiene más de 100 caracteres"_s;
    }
}

void tst_ImportacionClientes::renglonRechazado()
{
    QFETCH(QVariantMap, celdas);
    QFETCH(QString, error);
    // A valid row follows the bad one, and the zero count below shows that one refused row keeps
    // the whole workbook from being stored.
    QVERIFY(EscribirLibro(Libro(), Catalogo::Clientes, {celdas, Cliente(u"BUENO"_s)}));
    const Resultado r = Importar(Catalogo::Clientes, Libro());
    QCOMPARE(int(r.fin), int(Fin::ConErrores));
    QCOMPARE(r.errores, QStringList{error});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES"_s), 0);
}

// PostgreSQL's planner knows the customers as the import left them, as soon
// as it ends (SQLite's gets no statistics).
void tst_ImportacionClientes::estadisticasTrasImportar()
{
    QFETCH(QString, motor);
    QVERIFY(InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC, DIRECCION"_s,
                          {{u"GUARDADO"_s, u"GOMA800101AB1"_s, u"CALLE 1"_s}}));
    QVERIFY(EscribirLibro(Libro(), Catalogo::Clientes,
                          {Cliente(u"A"_s, {{u"DIRECCION"_s, u"X 1"_s}}), Cliente(u"B"_s, {{u"DIRECCION"_s, u"X 2"_s}})}));
    QCOMPARE(int(Importar(Catalogo::Clientes, Libro()).fin), int(Fin::Importado));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES"_s), 3);
    // Three counts the seeded customer plus the two imported ones. -1 is the expected answer on
    // SQLite.
    QCOMPARE(FilasSegunEstadisticas(u"CLIENTES"_s), motor == u"pg" ? 3 : -1);
}

KANTELO_PRUEBA(tst_ImportacionClientes)

#include "tst_ImportacionClientes.moc"
