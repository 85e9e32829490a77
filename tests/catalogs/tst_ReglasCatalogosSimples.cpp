/*
 * Checks the rules of the small catalogs and the warehouse validation with no window, against each
 * engine's seeded database in which each classification catalog starts with one row. The tests
 * cover the next key of brands, sections and locations, adding with a unique description, a key
 * taken by another session before the save, warehouse checks and saves, reserved concept codes,
 * the concept types' codes and entries, and concept saves. dosConexiones runs only on PostgreSQL,
 * where a second connection holds a table lock while a thread saves on a third. Una and Lineas
 * flatten each Aviso into text so the expected warnings compare as strings.
 */
#include "BaseDePrueba.h"
#include "FabricaCatalogosSimples.h"
#include "Pruebas.h"

#include "catalogs/ReglasCatalogosSimples.h"
#include "core/db/Conexion.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace ReglasCatalogosSimples;
using MValidaciones::Aviso;

namespace {

// Formats an Aviso as "title | text|box", adding " enfocada" when it asks for focus, as in
// "Atención | La Clave del Almacén es Requerida|clave".
QString Una(const Aviso &aviso)
{
    return aviso.titulo + u" | "_s + aviso.texto +
           (aviso.caja == Aviso::Clave ? u"|clave"_s : u"|descripcion"_s) +
           (aviso.enfocar ? u" enfocada"_s : QString());
}

QStringList Lineas(const QList<Aviso> &avisos)
{
    QStringList lineas;
    for (const Aviso &a : avisos)
        lineas << Una(a);
    return lineas;
}

} // namespace

// The small catalogs' rules without a window: next keys, the unique
// descriptions, the warehouse checks in their order and the concepts' types
// and reserved codes, each save in its transaction.
class tst_ReglasCatalogosSimples : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void siguienteClave_data() { AgregarMotores(); }
    void siguienteClave();
    void descripcionUnica_data();
    void descripcionUnica();
    void claveTomadaAlGuardar_data() { AgregarMotores(); }
    void claveTomadaAlGuardar();
    void dosConexiones_data();
    void dosConexiones();
    void validarAlmacen_data();
    void validarAlmacen();
    void guardarAlmacen_data() { AgregarMotores(); }
    void guardarAlmacen();
    void conceptoReservado_data();
    void conceptoReservado();
    void tipos_data() { AgregarMotores(); }
    void tipos();
    void modificarConceptoSinFolio_data() { AgregarMotores(); }
    void modificarConceptoSinFolio();
    void conceptoRepetido_data() { AgregarMotores(); }
    void conceptoRepetido();

private:
    BaseDePrueba m_base;
};

void tst_ReglasCatalogosSimples::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
}

void tst_ReglasCatalogosSimples::cleanup()
{
    m_base.Limpiar();
}

// The next key is the highest stored plus one, not the first gap: with 7 and 40000 it is 40001,
// after 40000 is removed it is 8, and an empty table gives 1.
void tst_ReglasCatalogosSimples::siguienteClave()
{
    qint32 clave = 0;
    QVERIFY(SiguienteClave(Marcas(), &clave));
    QCOMPARE(clave, 2); // the seeded brand is 1
    QVERIFY(Ejecutar(u"DELETE FROM MARCAS"_s));
    QVERIFY(SiguienteClave(Marcas(), &clave));
    QCOMPARE(clave, 1);
    QVERIFY(Clasificaciones(u"MARCAS"_s, {{7, u"A"_s}, {40000, u"B"_s}}));
    QVERIFY(SiguienteClave(Marcas(), &clave));
    QCOMPARE(clave, 40001); // past the 16-bit range
    QVERIFY(Ejecutar(u"DELETE FROM MARCAS WHERE MARCA = 40000"_s));
    QVERIFY(SiguienteClave(Marcas(), &clave));
    QCOMPARE(clave, 8);
}

void tst_ReglasCatalogosSimples::descripcionUnica_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("catalogo"); // 0 brands, 1 sections, 2 locations
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<bool>("repetida");
    // Blanks and case are ignored when descriptions are compared, so " NO CLASIFICADO  " and "no
    // clasificado " repeat the seeded brand, while the same text in locations is accepted.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "marca igual")) << motor << 0 << u"NO CLASIFICADO"_s << true;
        QTest::newRow(NombreFila(motor, "marca con blancos")) << motor << 0 << u" NO CLASIFICADO  "_s << true;
        // A pasted text skips the box's upper-casing.
        QTest::newRow(NombreFila(motor, "marca en minusculas")) << motor << 0 << u"no clasificado "_s << true;
        QTest::newRow(NombreFila(motor, "marca nueva")) << motor << 0 << u"NO CLASIFICADA"_s << false;
        QTest::newRow(NombreFila(motor, "seccion igual")) << motor << 1 << u"NO CLASIFICADO "_s << true;
        QTest::newRow(NombreFila(motor, "ubicacion igual")) << motor << 2 << u"NO CLASIFICADO"_s << false;
    }
}

void tst_ReglasCatalogosSimples::descripcionUnica()
{
    QFETCH(int, catalogo);
    QFETCH(QString, descripcion);
    QFETCH(bool, repetida);
    const Clasificacion &c = catalogo == 0 ? Marcas() : catalogo == 1 ? Secciones() : Ubicaciones();
    // Key 0 leaves the choice to the save; only catalogs marked conAlmacen get warehouse 1.
    FilaClasificacion fila{0, descripcion, c.conAlmacen ? std::optional<qint32>(1) : std::nullopt};
    ErrorBD error;
    QCOMPARE(AgregarClasificacion(c, &fila, &error), repetida ? Resultado::Repetido : Resultado::Hecho);
    // A refused add leaves only the seeded row; an accepted one is stored under key 2 with its
    // description exactly as given.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM "_s + c.tabla), repetida ? 1 : 2);
    if (!repetida) {
        QCOMPARE(fila.clave, 2);
        QCOMPARE(Textos(u"SELECT DESCRIPCION FROM "_s + c.tabla + u" WHERE "_s + c.campoClave + u" = 2"_s),
                 QStringList{descripcion});
    }
}

void tst_ReglasCatalogosSimples::claveTomadaAlGuardar()
{
    // The editor showed 2; another workstation stored 2 before the save.
    qint32 mostrada = 0;
    QVERIFY(SiguienteClave(Secciones(), &mostrada));
    QCOMPARE(mostrada, 2);
    QVERIFY(Clasificaciones(u"SECCIONES"_s, {{2, u"DE OTRA CAJA"_s}}));
    FilaClasificacion fila{mostrada, u"PROPIA"_s, std::nullopt};
    // The shown key 2 is already taken, so the save stores 3 and writes it back into fila.
    QCOMPARE(AgregarClasificacion(Secciones(), &fila), Resultado::Hecho);
    QCOMPARE(fila.clave, 3);
    QCOMPARE(Textos(u"SELECT SECCION FROM SECCIONES ORDER BY SECCION"_s),
             (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

// Runs only on PostgreSQL, since the test uses LOCK TABLE and pg_locks.
void tst_ReglasCatalogosSimples::dosConexiones_data()
{
    QTest::addColumn<QString>("motor");
    QTest::newRow("pg") << u"pg"_s;
}

void tst_ReglasCatalogosSimples::dosConexiones()
{
    // Another workstation is half way through adding a brand: it holds the
    // table and its row 2 is not committed yet.
    const QString principal = ModEstandar::ConexionPrincipal().connectionName();
    {
        // A clone opens a separate session; its inserted row 2 stays invisible to other sessions
        // until the commit below.
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(principal, u"otra caja"_s);
        QVERIFY(otra.open());
        QVERIFY(otra.transaction());
        QSqlQuery q(otra);
        QVERIFY(q.exec(u"LOCK TABLE MARCAS IN SHARE ROW EXCLUSIVE MODE"_s));
        QVERIFY(q.exec(u"INSERT INTO MARCAS (MARCA, DESCRIPCION) VALUES (2, 'DE OTRA CAJA')"_s));

        // This workstation adds its brand meanwhile, on its own connection.
        std::atomic<bool> terminado = false;
        std::atomic<int> resultado = -1;
        std::atomic<qint32> clave = 0;
        // The save runs on its own thread with a connection opened there, because a QSqlDatabase
        // connection is used from the thread that made it; the results come back through atomics
        // the main thread reads.
        std::thread hilo([&] {
            {
                QSqlDatabase propia = QSqlDatabase::cloneDatabase(principal, u"esta caja"_s);
                if (propia.open()) {
                    FilaClasificacion fila{0, u"DE ESTA CAJA"_s, std::nullopt};
                    resultado = int(AgregarClasificacion(Marcas(), &fila, nullptr, propia));
                    clave = fila.clave;
                }
            }
            // propia's scope has already ended here, so no handle still refers to the connection
            // when it is removed.
            QSqlDatabase::removeDatabase(u"esta caja"_s);
            terminado = true;
        });
        // Until the save waits for the other one's lock, or ended without.
        QSqlQuery espera(otra);
        bool esperando = false;
        // Polls until some lock in pg_locks is not granted, meaning the thread's save is blocked,
        // or until the thread finished without blocking, which leaves esperando false and fails
        // the check below.
        while (!terminado && !esperando) {
            esperando = espera.exec(u"SELECT COUNT(*) FROM pg_locks WHERE NOT granted"_s) && espera.next() &&
                        espera.value(0).toInt() > 0;
            QThread::yieldCurrentThread();
        }
        // The commit releases the lock; the blocked save then sees row 2 committed and takes key
        // 3.
        QVERIFY(otra.commit());
        hilo.join();
        QVERIFY(esperando);
        QCOMPARE(resultado.load(), int(Resultado::Hecho));
        QCOMPARE(clave.load(), 3);
    }
    // otra went out of scope at the brace above, so the connection can be removed.
    QSqlDatabase::removeDatabase(u"otra caja"_s);
    QCOMPARE(Textos(u"SELECT MARCA FROM MARCAS ORDER BY MARCA"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

// Warehouse 3 "TIENDA" is the fixture's; the key is trimmed, so " 12345 " passes, while "03" and
// "0" start with zero, "4A" has a letter and "123456" has six digits.
void tst_ReglasCatalogosSimples::validarAlmacen_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QStringList>("avisos");
    const QString kantelo = u"Kantelo | "_s;
    const QString atencion = u"Atención | "_s;
    const QString claveRequerida = atencion + u"La Clave del Almacén es Requerida|clave"_s;
    const QString descripcionRequerida = atencion + u"La Descripcion del Almacen es Requerida|descripcion"_s;
    const QString cero = atencion + u"La Clave del Almacén no debe comenzar con cero|clave enfocada"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "nuevo")) << motor << u"4"_s << u"BODEGA"_s << QStringList{};
        QTest::newRow(NombreFila(motor, "cinco digitos"))
            << motor << u" 12345 "_s << u"BODEGA"_s << QStringList{};
        // One call can give several warnings: an empty key together with a description owned by
        // warehouse 3.
        QTest::newRow(NombreFila(motor, "clave vacia y descripcion de 3"))
            << motor << u"  "_s << u"TIENDA"_s
            << QStringList{claveRequerida, kantelo +
                                               u"Ya existe la Descripción TIENDA Le Pertenece al Almacen 3 "
                                               u"|descripcion enfocada"_s};
        QTest::newRow(NombreFila(motor, "clave existente"))
            << motor << u"3"_s << u"BODEGA"_s
            << QStringList{kantelo + u"Ya existe el Almacen 3|clave enfocada"_s};
        QTest::newRow(NombreFila(motor, "cero a la izquierda"))
            << motor << u"03"_s << u"BODEGA"_s << QStringList{cero};
        QTest::newRow(NombreFila(motor, "solo cero")) << motor << u"0"_s << u"BODEGA"_s << QStringList{cero};
        QTest::newRow(NombreFila(motor, "letras pegadas"))
            << motor << u"4A"_s << u"BODEGA"_s
            << QStringList{atencion + u"La Clave del Almacén solo admite dígitos|clave enfocada"_s};
        QTest::newRow(NombreFila(motor, "seis digitos"))
            << motor << u"123456"_s << u"BODEGA"_s
            << QStringList{atencion + u"La Clave del Almacén admite hasta 5 dígitos|clave enfocada"_s};
        QTest::newRow(NombreFila(motor, "todo vacio"))
            << motor << QString() << u" "_s << QStringList{claveRequerida, descripcionRequerida};
        // The match ignores the trailing blank, but the message repeats the description as typed,
        // hence the two spaces before "Le".
        QTest::newRow(NombreFila(motor, "descripcion con blancos"))
            << motor << u"4"_s << u"TIENDA "_s
            << QStringList{kantelo + u"Ya existe la Descripción TIENDA  Le Pertenece al Almacen 3 "
                                     u"|descripcion enfocada"_s};
    }
}

void tst_ReglasCatalogosSimples::validarAlmacen()
{
    QFETCH(QString, clave);
    QFETCH(QString, descripcion);
    QFETCH(QStringList, avisos);
    QVERIFY(Almacenes({{u"MATRIZ"_s, u"3"_s, u"TIENDA"_s}}));
    QList<Aviso> vistos;
    // The call returns true for every row, warnings or not, so the verdict is the list alone.
    QVERIFY(MValidaciones::ValidarAlmacen(clave, descripcion, &vistos));
    QCOMPARE(Lineas(vistos), avisos);
}

void tst_ReglasCatalogosSimples::guardarAlmacen()
{
    QList<Aviso> avisos;
    // " 7 " is stored as 7, and "07" is then refused with exactly one warning.
    QCOMPARE(GuardarAlmacen(Agregar, {u"MATRIZ"_s, u" 7 "_s, u"BODEGA"_s}, &avisos), Resultado::Hecho);
    QCOMPARE(GuardarAlmacen(Agregar, {u"MATRIZ"_s, u"07"_s, u"OTRA"_s}, &avisos), Resultado::Rechazado);
    QCOMPARE(avisos.size(), 1);
    // Modifying checks nothing: another's description is kept as given.
    QCOMPARE(GuardarAlmacen(Modificar, {u"NORTE"_s, u"7"_s, u"ALMACEN MATRIZ"_s}, &avisos), Resultado::Hecho);
    QCOMPARE(
        Textos(u"SELECT SUCURSAL || '/' || ALMACEN || '/' || DESCRIPCION FROM ALMACENES ORDER BY ALMACEN"_s),
        (QStringList{u"MATRIZ/1/ALMACEN MATRIZ"_s, u"NORTE/7/ALMACEN MATRIZ"_s}));
    // The first removal deletes warehouse 7; the second finds nothing and reports NoExiste.
    QCOMPARE(GuardarAlmacen(Eliminar, {QString(), u"7"_s, QString()}, &avisos), Resultado::Hecho);
    QCOMPARE(GuardarAlmacen(Eliminar, {QString(), u"7"_s, QString()}, &avisos), Resultado::NoExiste);
    QCOMPARE(Textos(u"SELECT ALMACEN FROM ALMACENES"_s), QStringList{u"1"_s});
}

void tst_ReglasCatalogosSimples::conceptoReservado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("concepto");
    QTest::addColumn<bool>("reservado");
    // Reserved codes match only exactly: a suffix, a missing sign, lower case and a leading or
    // trailing blank each make the code free.
    const QStringList reservados{u"COM+"_s, u"COM-"_s, u"VTA+"_s, u"VTA-"_s, u"FAC+"_s, u"FAC-"_s,
                                 u"NCR+"_s, u"NCR-"_s, u"DEP+"_s, u"DEP-"_s, u"AC"_s,   u"AP"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        for (const QString &r : reservados)
            QTest::newRow(NombreFila(motor, qPrintable(r))) << motor << r << true;
        for (const QString &libre : {u"FAC-1"_s, u"FAC"_s, u"fac-"_s, u"FAC- "_s, u" AC"_s, u"ACX"_s})
            QTest::newRow(NombreFila(motor, qPrintable(u"libre " + libre))) << motor << libre << false;
    }
}

void tst_ReglasCatalogosSimples::conceptoReservado()
{
    QFETCH(QString, concepto);
    QFETCH(bool, reservado);
    QCOMPARE(EsConceptoReservado(concepto), reservado);
    // A free code is inserted first so that Modificar and Eliminar have a row to act on; a
    // reserved code's seeded row must survive both.
    if (!reservado)
        QVERIFY(Conceptos({{concepto, u"LIBRE"_s, 4, u"E"_s}}));
    // The rule holds at the save too, whatever window asks.
    const Concepto cambio{concepto, u"CAMBIADO"_s, 0, u"S"_s};
    QCOMPARE(GuardarConcepto(Modificar, cambio), reservado ? Resultado::Rechazado : Resultado::Hecho);
    QCOMPARE(GuardarConcepto(Eliminar, cambio), reservado ? Resultado::Rechazado : Resultado::Hecho);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CONCEPTOS WHERE CONCEPTO = ?"_s, {concepto}),
             reservado ? 1 : 0);
}

void tst_ReglasCatalogosSimples::tipos()
{
    // Only four entries are offered, without the two cargo types, yet all six codes map to their
    // entries both ways.
    QCOMPARE(EntradasTipo(), (QStringList{u"Entrada Inventario"_s, u"Salida Inventario"_s, u"Abono Cliente"_s,
                                          u"Abono Proveedor"_s}));
    const QList<QPair<QString, QString>> pares{
        {u"E"_s, u"Entrada Inventario"_s}, {u"S"_s, u"Salida Inventario"_s}, {u"CC"_s, u"Cargo Cliente"_s},
        {u"AC"_s, u"Abono Cliente"_s},     {u"CP"_s, u"Cargo Proveedor"_s},  {u"AP"_s, u"Abono Proveedor"_s}};
    for (const auto &[codigo, entrada] : pares) {
        QCOMPARE(EntradaTipo(codigo), entrada);
        QCOMPARE(CodigoTipo(entrada), codigo);
    }
    // An unknown code gives an empty entry, and an entry in other case gives an empty code.
    QCOMPARE(EntradaTipo(u"X"_s), QString());
    QCOMPARE(CodigoTipo(u"ENTRADA INVENTARIO"_s), QString());
}

void tst_ReglasCatalogosSimples::modificarConceptoSinFolio()
{
    QVERIFY(Conceptos({{u"AJU+"_s, u"AJUSTE"_s, 5, u"E"_s}}));
    // The editor read folio 5; a movement took 6 meanwhile.
    QVERIFY(Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = 6 WHERE CONCEPTO = 'AJU+'"_s));
    // The save changes description and type but leaves the stored folio 6 in place of the editor's
    // 5.
    QCOMPARE(GuardarConcepto(Modificar, {u"AJU+"_s, u"AJUSTE POSITIVO"_s, 5, u"CC"_s}), Resultado::Hecho);
    QCOMPARE(
        Textos(u"SELECT DESCRIPCION || '/' || FOLIO || '/' || TIPO FROM CONCEPTOS WHERE CONCEPTO = 'AJU+'"_s),
        QStringList{u"AJUSTE POSITIVO/6/CC"_s});
}

void tst_ReglasCatalogosSimples::conceptoRepetido()
{
    QCOMPARE(GuardarConcepto(Agregar, {u"MER-"_s, u"MERMA"_s, 10, u"S"_s}), Resultado::Hecho);
    // A second add with the same code is refused and the first row keeps its description, folio
    // and type.
    QCOMPARE(GuardarConcepto(Agregar, {u"MER-"_s, u"OTRA"_s, 0, u"E"_s}), Resultado::Repetido);
    QCOMPARE(
        Textos(u"SELECT DESCRIPCION || '/' || FOLIO || '/' || TIPO FROM CONCEPTOS WHERE CONCEPTO = 'MER-'"_s),
        QStringList{u"MERMA/10/S"_s});
}

KANTELO_PRUEBA(tst_ReglasCatalogosSimples)
#include "tst_ReglasCatalogosSimples.moc"
