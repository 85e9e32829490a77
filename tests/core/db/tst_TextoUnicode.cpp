#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// Letter case beyond ASCII: both engines find, compare and order text that
// differs only in the case of Ñ, accented vowels or plain Latin letters the
// same way, and a database whose indexes the embedded engine built with its
// ASCII-only folding is searched correctly through them.
class tst_TextoUnicode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void busquedas_data();
    void busquedas();
    void comparacionSqlite_data();
    void comparacionSqlite();
    void orden_data() { AgregarMotores(); }
    void orden();
    void indicesDeUnaBaseAnterior_data() { AgregarMotores(); }
    void indicesDeUnaBaseAnterior();

private:
    BaseDePrueba m_base;
};

namespace {

// The branches' names: a text column of the schema, compared ignoring case.
const QList<QPair<QString, QString>> Sucursales = {
    {u"S01"_s, u"ñandú"_s},   {u"S02"_s, u"ÑANDÚ VERDE"_s}, {u"S03"_s, u"nandu"_s},
    {u"S04"_s, u"Árbol"_s},   {u"S05"_s, u"ÉPOCA"_s},       {u"S06"_s, u"casa"_s},
    {u"S07"_s, u"CASA azul"_s}, {u"S08"_s, u"Über"_s},      {u"S09"_s, u"100% ñu"_s},
    {u"S10"_s, u"1000 ÑUS"_s},
};

} // namespace

void tst_TextoUnicode::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    Consulta alta(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"_s);
    QList<QVariantList> filas;
    for (const auto &[clave, nombre] : Sucursales)
        filas.append({clave, nombre});
    QVERIFY2(alta.EjecutarFilas(filas), qPrintable(alta.Error().descripcion()));
}

void tst_TextoUnicode::busquedas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QStringList>("claves");
    const QString igual = u"DESCRIPCION = ?"_s;
    const QString como = u"DESCRIPCION LIKE ?"_s;
    const QString escapado = u"DESCRIPCION LIKE ? ESCAPE '\\'"_s;
    const QString mayusculas = u"UPPER(DESCRIPCION) = UPPER(?)"_s;
    struct Caso {
        const char *nombre;
        QString condicion;
        QString valor;
        QStringList claves;
    };
    const QList<Caso> casos = {
        {"= Ñ en mayúsculas", igual, u"ÑANDÚ"_s, {u"S01"_s}},
        {"= Ñ en minúsculas", igual, u"ñandú verde"_s, {u"S02"_s}},
        {"= vocal acentuada", igual, u"árbol"_s, {u"S04"_s}},
        {"= diéresis", igual, u"ÜBER"_s, {u"S08"_s}},
        {"= latino", igual, u"Casa"_s, {u"S06"_s}},
        {"= sin acento es otra letra", igual, u"NANDU"_s, {u"S03"_s}},
        {"LIKE Ñ al principio", como, u"ÑAND%"_s, {u"S01"_s, u"S02"_s}},
        {"LIKE ñ en medio", como, u"%ñu%"_s, {u"S09"_s, u"S10"_s}},
        {"LIKE vocal acentuada", como, u"%POCA"_s, {u"S05"_s}},
        {"LIKE _ es una letra", como, u"_RBOL"_s, {u"S04"_s}},
        {"LIKE latino", como, u"casa%"_s, {u"S06"_s, u"S07"_s}},
        {"LIKE % sin escapar", como, u"100%"_s, {u"S09"_s, u"S10"_s}},
        {"LIKE ESCAPE %", escapado, u"100\\%%"_s, {u"S09"_s}},
        {"LIKE ESCAPE con Ñ", escapado, u"100\\% Ñ_"_s, {u"S09"_s}},
        {"LIKE ESCAPE _", escapado, u"\\_%"_s, {}},
        {"UPPER Ñ", mayusculas, u"Ñandú Verde"_s, {u"S02"_s}},
        {"UPPER vocal", mayusculas, u"época"_s, {u"S05"_s}},
        {"UPPER latino", mayusculas, u"casa AZUL"_s, {u"S07"_s}},
        // Without a column on either side the comparison is exact: the
        // functions themselves must fold.
        {"UPPER exacto", u"UPPER(DESCRIPCION) = ?"_s, u"ÑANDÚ"_s, {u"S01"_s}},
        {"LOWER exacto", u"LOWER(DESCRIPCION) = ?"_s, u"árbol"_s, {u"S04"_s}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &caso : casos)
            QTest::newRow(NombreFila(motor, caso.nombre)) << motor << caso.condicion << caso.valor << caso.claves;
}

void tst_TextoUnicode::busquedas()
{
    QFETCH(QString, condicion);
    QFETCH(QString, valor);
    QFETCH(QStringList, claves);
    QCOMPARE(Textos(u"SELECT SUCURSAL FROM SUCURSALES WHERE "_s + condicion + u" ORDER BY SUCURSAL"_s, {valor}),
             claves);
}

void tst_TextoUnicode::comparacionSqlite_data()
{
    // The program's NOCASE: equal ASCII runs are passed over by words, so
    // the difference may sit anywhere against an eight-byte boundary.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("signo");
    const auto fila = [](const char *nombre, const QString &a, const QString &b, int signo) {
        QTest::newRow(nombre) << u"sqlite"_s << a << b << signo;
    };
    fila("iguales largos", u"TORNILLO DE PRUEBA 1"_s, u"tornillo de prueba 1"_s, 0);
    fila("cifra tras 18 iguales", u"TORNILLO DE PRUEBA 10"_s, u"tornillo de prueba 9"_s, -1);
    fila("caso en el octavo byte", u"abcdefgH"_s, u"ABCDEFGh"_s, 0);
    fila("letra en el octavo byte", u"ABCDEFGA12"_s, u"abcdefgb12"_s, -1);
    fila("letra en la segunda palabra", u"TORNILLO DE PRUEBA"_s, u"tornillo dE PRUEBB"_s, -1);
    fila("Ñ tras ocho ASCII", u"ABCDEFGHÑ"_s, u"abcdefghñ"_s, 0);
    fila("letra contra Ñ tras ocho", u"12345678a"_s, u"12345678Ñ"_s, -1);
    fila("prefijo de dieciséis", u"ABCDEFGHIJKLMNOP"_s, u"abcdefghijklmnopq"_s, -1);
    fila("se pliega a minúsculas", u"abcdefgh_"_s, u"ABCDEFGHa"_s, -1);
    fila("acentos largos", u"ÁRBOL GRANDE DE MAYO"_s, u"árbol grande de mayo"_s, 0);
    fila("diferencia al final", u"DESCUENTO GENERAL B"_s, u"descuento general a"_s, 1);
}

void tst_TextoUnicode::comparacionSqlite()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, signo);
    const QString sql = u"SELECT CASE WHEN ? = ? COLLATE NOCASE THEN 0 WHEN ? < ? COLLATE NOCASE THEN -1 ELSE 1 END"_s;
    QCOMPARE(ValorEntero(sql, {a, b, a, b}), signo);
    QCOMPARE(ValorEntero(sql, {b, a, b, a}), -signo);
}

// Letters that differ only in case sort together, in the order of their
// code points folded (a server in byte order does the same), and are one
// value to DISTINCT.
void tst_TextoUnicode::orden()
{
    QCOMPARE(Textos(u"SELECT SUCURSAL FROM SUCURSALES ORDER BY DESCRIPCION, SUCURSAL"_s),
             (QStringList{u"S09"_s, u"S10"_s, u"S06"_s, u"S07"_s, u"S03"_s, u"S04"_s, u"S05"_s, u"S01"_s, u"S02"_s,
                          u"S08"_s}));
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES ('S11', ?)"_s, {u"ÑANDÚ"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM (SELECT DISTINCT DESCRIPCION FROM SUCURSALES) AS D"_s), 10);
}

// The keys of the branches, in an order the ASCII-only folding and the full
// one sort differently (that folding puts every Ñ before every ñ).
void tst_TextoUnicode::indicesDeUnaBaseAnterior()
{
    const QStringList claves{u"ña"_s, u"Ñb"_s, u"ñc"_s, u"Ñd"_s, u"ñe"_s, u"Ñf"_s, u"ñu"_s, u"Ñz"_s,
                             u"Éa"_s, u"éb"_s, u"Éc"_s, u"éd"_s};
    QList<QVariantList> filas;
    for (const QString &clave : claves)
        filas.append({clave, clave});
    const QString alta = u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"_s;
    if (m_base.motor == u"sqlite") {
        // Written as an earlier version wrote it: without the program's
        // functions, and with nothing that says how its indexes were built.
        const QString archivo = ModEstandar::ConexionPrincipal().databaseName();
        ModEstandar::TerminarAplicacion();
        {
            QSqlDatabase anterior = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"anterior"_s);
            anterior.setConnectOptions(u"QSQLITE_OPEN_URI"_s);
            anterior.setDatabaseName(archivo);
            QVERIFY(anterior.open());
            QSqlQuery q(anterior);
            QVERIFY(q.exec(u"PRAGMA user_version = 0"_s));
            QVERIFY(q.prepare(alta));
            for (const QVariantList &fila : std::as_const(filas)) {
                q.addBindValue(fila.at(0));
                q.addBindValue(fila.at(1));
                QVERIFY(q.exec());
            }
            anterior.close();
        }
        QSqlDatabase::removeDatabase(u"anterior"_s);
        QVERIFY(m_base.Abrir());
        QCOMPARE(Textos(u"PRAGMA integrity_check"_s), QStringList{u"ok"_s});
    } else {
        Consulta q(alta);
        QVERIFY(q.EjecutarFilas(filas));
    }
    // Each key found by the other case of each letter, through the key's index.
    for (const QString &clave : claves) {
        QString otra = clave;
        for (QChar &letra : otra)
            letra = letra.isUpper() ? letra.toLower() : letra.toUpper();
        QCOMPARE(Textos(u"SELECT SUCURSAL FROM SUCURSALES WHERE SUCURSAL = ?"_s, {otra}), QStringList{clave});
    }
    // The key refuses its own text in other letters.
    Consulta repetida(alta);
    repetida << u"ÑU"_s << u"repetida"_s;
    QVERIFY(!repetida.Ejecutar());
    QCOMPARE(repetida.Error().clase, ErrorBD::Clase::Integridad);
}

KANTELO_PRUEBA(tst_TextoUnicode)

#include "tst_TextoUnicode.moc"
