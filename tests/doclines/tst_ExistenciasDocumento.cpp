/*
 * Tests the stock checks on document line grids against every database engine. There are three of
 * them: the company switch read by UsarExistencias, the single-line check
 * Validar_Existencia_Articulos_Grid, and the whole-document check
 * ValidarExistenciasAlGenerarDocumento. Before each data row, init rebuilds the same articles and
 * stock rows, and cleanup clears the base afterwards. Each check reads lines that PonerLineas
 * writes into an AnfitrionPrueba grid. A MensajesGrabadora created just before the call records
 * what is shown, so a test can require silence, an exact shortage text, or a single error message
 * after a table is dropped.
 */
#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosExistencias.h"
#include "FabricaArticulos.h"
#include "Pruebas.h"

#include "doclines/ContadoresDocumento.h"
#include "doclines/ExistenciasDocumento.h"

#include "core/base/ErrorBD.h"
#include "core/base/MensajesGrabadora.h"

#include <QCheckBox>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// Lines as "article=quantity", the quantity as the grid shows it.
using Lineas = QStringList;

// Writes each "article=quantity" entry into the grid, starting at row 1, the first row the grid
// helpers address. For example {"A1=2", "S1=9"} puts A1 with 2 in row 1 and S1 with 9 in row 2.
// Every entry must contain '=', since the quantity is taken from the second part.
void PonerLineas(QTableWidget *grid, const Lineas &lineas)
{
    for (int r = 1; r <= lineas.size(); ++r) {
        // Nothing is trimmed here, so " A1 =4" leaves " A1 " in the grid; that is how the
        // blank-padded code case reaches the check.
        const QStringList partes = lineas.at(r - 1).split(u'=');
        PonerLinea(grid, r, partes.at(0), partes.at(1));
    }
}

// Prefix that each expected message text starts with; validarDocumento_data joins it to the
// shortage and empty-document texts.
const QString Kantelo = u"Kantelo | "_s;

} // namespace

// The stock switch and both checks on the line grids of the invoice and the
// counter sale. Warehouse 1 holds: A1 5 (merchandise, and 100 more in
// warehouse 2), M1000 1000, m1 2 (type written "m"), D'A 3; M2 is
// merchandise with no stock row; S1 a service with none either.
class tst_ExistenciasDocumento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void usarExistencias_data();
    void usarExistencias();
    void usarExistenciasSinRenglon_data() { AgregarMotores(); }
    void usarExistenciasSinRenglon();
    void validarLinea_data();
    void validarLinea();
    void validarDocumento_data();
    void validarDocumento();
    void fallos_data();
    void fallos();

private:
    // Database of the current row's engine, opened in init and cleared in cleanup.
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_ExistenciasDocumento)

void tst_ExistenciasDocumento::init()
{
    // init reads the engine from the current data row, so every data function has to supply a
    // "motor" column, even for slots that need nothing else.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Starting from no articles makes the stock rows below the only ones any check can see.
    QVERIFY(VaciarArticulos());
    QVERIFY(crearArticuloConExistencia(u"A1"_s, u"M"_s, u"5"_s));
    // A second A1 row, in warehouse 2, makes the warehouse argument matter: "otro almacén" passes
    // because 4 in the grid plus 90 asked is 94, under 100.
    QVERIFY(crearExistencia(u"A1"_s, u"2"_s, u"100"_s));
    QVERIFY(crearArticuloConExistencia(u"M1000"_s, u"M"_s, u"1000"_s));
    // The type is written in lower case; the "tipo m minúscula" cases expect m1 to be checked as
    // merchandise, so 3 against a stock of 2 fails.
    QVERIFY(crearArticuloConExistencia(u"m1"_s, u"m"_s, u"2"_s));
    QVERIFY(crearArticuloConExistencia(u"D'A"_s, u"M"_s, u"3"_s));
    // Merchandise with no stock row, which the checks treat as a stock of zero.
    QVERIFY(crearArticulo(u"M2"_s, {}, {{u"TIPOARTICULO"_s, u"M"_s}}));
    // A service, which neither check holds to any stock.
    QVERIFY(crearArticulo(u"S1"_s, {}, {{u"TIPOARTICULO"_s, u"S"_s}}));
}

void tst_ExistenciasDocumento::cleanup()
{
    m_base.Limpiar();
}

void tst_ExistenciasDocumento::usarExistencias_data()
{
    QTest::addColumn<QString>("motor");
    // The value is a QVariant so that a null setting can be told apart from an empty string.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("uso");
    // Null, empty and blank all read as undecided (an empty result). A trailing blank is dropped
    // before comparing, so "SI " gives "SI". The comparison is case-sensitive, so "si", like any
    // other value, reads as "NO".
    const QList<std::tuple<const char *, QVariant, QString>> casos = {
        {"nulo", QVariant(), QString()},
        {"vacío", u""_s, QString()},
        {"blancos", u"  "_s, QString()},
        {"SI", u"SI"_s, u"SI"_s},
        {"SI con blanco", u"SI "_s, u"SI"_s},
        {"si minúscula", u"si"_s, u"NO"_s},
        {"NO", u"NO"_s, u"NO"_s},
        {"otra cosa", u"X"_s, u"NO"_s},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, valor, uso] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << valor << uso;
}

void tst_ExistenciasDocumento::usarExistencias()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, uso);
    // The stored value is written before the recorder exists, so only what UsarExistencias itself
    // shows is captured.
    QVERIFY(PonerVExistencias(valor));
    MensajesGrabadora mensajes;
    QCOMPARE(UsarExistencias(), uso);
    QCOMPARE(mensajes.textos(), QStringList());
}

// A company that never saved its settings has not decided.
void tst_ExistenciasDocumento::usarExistenciasSinRenglon()
{
    // With no settings row at all, the result is the undecided empty string, not "NO".
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    QCOMPARE(UsarExistencias(), QString());
}

void tst_ExistenciasDocumento::validarLinea_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("origen");
    QTest::addColumn<Lineas>("lineas");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<qint32>("almacen");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<bool>("pasa");
    struct Caso {
        const char *nombre;
        int origen;
        Lineas lineas;
        QString articulo;
        qint32 almacen;
        QString cantidad;
        bool pasa;
    };
    // The grid already holds the lines, and the quantity under test is passed apart from them. For
    // example, 4 in the grid plus 1 equals the stock of 5 and passes, while 4 + 2 = 6 fails.
    // "1,000" in a cell reads as 1000, so adding 1 fails. " A1 " plus 2 fails like A1 would (6 >
    // 5), so codes are matched without their blanks. An unknown article fails here, whereas the
    // document check lets it through.
    const QList<Caso> casos = {
        {"4 + 1 alcanza 5", Origen::Factura, {u"A1=4"_s}, u"A1"_s, 1, u"1"_s, true},
        {"4 + 2 pasa de 5", Origen::Factura, {u"A1=4"_s}, u"A1"_s, 1, u"2"_s, false},
        {"todas las líneas del artículo",
         Origen::Factura,
         {u"A1=2"_s, u"S1=9"_s, u"A1=2"_s},
         u"A1"_s,
         1,
         u"2"_s,
         false},
        {"otros artículos no cuentan",
         Origen::Factura,
         {u"M1000=900"_s, u"A1=3"_s},
         u"A1"_s,
         1,
         u"2"_s,
         true},
        {"1,000 es mil", Origen::Factura, {u"M1000=1,000"_s}, u"M1000"_s, 1, u"1"_s, false},
        {"999 + 1 es mil", Origen::Factura, {u"M1000=999"_s}, u"M1000"_s, 1, u"1"_s, true},
        {"fracción", Origen::Factura, {u"A1=4.5"_s}, u"A1"_s, 1, u"0.5"_s, true},
        {"otro almacén", Origen::Factura, {u"A1=4"_s}, u"A1"_s, 2, u"90"_s, true},
        {"servicio sin existencia", Origen::Factura, {u"S1=3"_s}, u"S1"_s, 1, u"5"_s, true},
        {"mercancía sin existencia", Origen::Factura, {}, u"M2"_s, 1, u"1"_s, false},
        {"artículo desconocido", Origen::Factura, {}, u"X9"_s, 1, u"1"_s, false},
        {"tipo m minúscula", Origen::Factura, {}, u"m1"_s, 1, u"3"_s, false},
        {"apóstrofo", Origen::Factura, {u"D'A=2"_s}, u"D'A"_s, 1, u"1"_s, true},
        {"código con blancos", Origen::Factura, {u" A1 =4"_s}, u"A1 "_s, 1, u"2"_s, false},
        {"mostrador 4 + 1", Origen::Mostrador, {u"A1=4"_s}, u"A1"_s, 1, u"1"_s, true},
        {"mostrador todas las líneas", Origen::Mostrador, {u"A1=3"_s, u"A1=1"_s}, u"A1"_s, 1, u"2"_s, false},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.origen << c.lineas << c.articulo << c.almacen << c.cantidad << c.pasa;
}

void tst_ExistenciasDocumento::validarLinea()
{
    QFETCH(int, origen);
    QFETCH(Lineas, lineas);
    QFETCH(QString, articulo);
    QFETCH(qint32, almacen);
    QFETCH(QString, cantidad);
    QFETCH(bool, pasa);
    // The host is built for the given origin, so invoice and counter-sale grids run the same
    // cases.
    AnfitrionPrueba anfitrion(origen);
    PonerLineas(anfitrion.gridLineas(), lineas);
    MensajesGrabadora mensajes;
    // The quantity is passed as a Decimal parsed from the case's text, so "0.5" is checked
    // exactly: 4.5 + 0.5 equals 5 and passes.
    QCOMPARE(
        Validar_Existencia_Articulos_Grid(anfitrion.gridLineas(), articulo, almacen, Decimal::Leer(cantidad)),
        pasa);
    // Refusing is the caller's to say.
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_ExistenciasDocumento::validarDocumento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("origen");
    QTest::addColumn<Lineas>("lineas");
    // When set, the complement-of-payment checkbox is checked before the call, and the document
    // then passes without any stock being reviewed.
    QTest::addColumn<bool>("complemento");
    QTest::addColumn<bool>("pasa");
    QTest::addColumn<QStringList>("vistos");
    struct Caso {
        const char *nombre;
        int origen;
        Lineas lineas;
        bool complemento;
        bool pasa;
        QStringList vistos;
    };
    const QString falta = Kantelo + u"No hay Existencias del Producto: "_s;
    // Each shortage is expected to name its article. For example, "líneas del artículo suman" adds
    // 3 + 3 = 6 for A1 against 5, while the service line is not counted. "el primero desde abajo"
    // has both A1 (9 > 5) and M2 (1 > 0) short, but only M2, the last row, is reported. An empty
    // grid fails with the informational "Agregue Partidas" message instead.
    const QList<Caso> casos = {
        {"todo alcanza", Origen::Factura, {u"A1=5"_s, u"S1=10"_s, u"M1000=1,000"_s}, false, true, {}},
        {"complemento de pago sin revisar", Origen::Factura, {u"A1=50"_s}, true, true, {}},
        {"documento vacío",
         Origen::Factura,
         {},
         false,
         false,
         {Kantelo + u"Agregue Partidas al Documento"_s + Senas(Mensajes::Icono::Informacion)}},
        {"líneas del artículo suman",
         Origen::Factura,
         {u"A1=3"_s, u"S1=1"_s, u"A1=3"_s},
         false,
         false,
         {falta + u"A1"_s}},
        {"1,001 pasa de mil", Origen::Factura, {u"M1000=1,001"_s}, false, false, {falta + u"M1000"_s}},
        {"mercancía sin existencia es cero", Origen::Factura, {u"M2=1"_s}, false, false, {falta + u"M2"_s}},
        {"servicio no se revisa", Origen::Factura, {u"S1=10"_s}, false, true, {}},
        {"artículo desconocido no se revisa", Origen::Factura, {u"X9=10"_s}, false, true, {}},
        {"tipo m minúscula", Origen::Factura, {u"m1=3"_s}, false, false, {falta + u"m1"_s}},
        {"apóstrofo", Origen::Factura, {u"D'A=4"_s}, false, false, {falta + u"D'A"_s}},
        {"el primero desde abajo", Origen::Factura, {u"A1=9"_s, u"M2=1"_s}, false, false, {falta + u"M2"_s}},
        {"mostrador", Origen::Mostrador, {u"A1=2"_s, u"A1=4"_s}, false, false, {falta + u"A1"_s}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.origen << c.lineas << c.complemento << c.pasa << c.vistos;
}

void tst_ExistenciasDocumento::validarDocumento()
{
    QFETCH(int, origen);
    QFETCH(Lineas, lineas);
    QFETCH(bool, complemento);
    QFETCH(bool, pasa);
    QFETCH(QStringList, vistos);
    AnfitrionPrueba anfitrion(origen);
    PonerLineas(anfitrion.gridLineas(), lineas);
    // The checkbox lives on the stack for the whole call, and the document check reads it through
    // the pointer.
    QCheckBox chckComplementoPago;
    chckComplementoPago.setChecked(complemento);
    MensajesGrabadora mensajes;
    // Warehouse 1 is passed for every case, so the warehouse 2 stock of A1 never counts here.
    QCOMPARE(ValidarExistenciasAlGenerarDocumento(anfitrion.gridLineas(), 1, &chckComplementoPago), pasa);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno), vistos);
}

void tst_ExistenciasDocumento::fallos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    // Chooses the routine under test: 0 the switch, 1 the line check, and any other value the
    // document check.
    QTest::addColumn<int>("rutina");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "switch sin VARSIS")) << motor << u"VARSIS"_s << 0;
        QTest::newRow(NombreFila(motor, "línea sin EXISTENCIAS")) << motor << u"EXISTENCIAS"_s << 1;
        QTest::newRow(NombreFila(motor, "línea sin ARTICULOS")) << motor << u"ARTICULOS"_s << 1;
        QTest::newRow(NombreFila(motor, "documento sin EXISTENCIAS")) << motor << u"EXISTENCIAS"_s << 2;
    }
}

// A check that cannot read says so and refuses: it never lets a sale
// through on an error.
void tst_ExistenciasDocumento::fallos()
{
    QFETCH(QString, tabla);
    QFETCH(int, rutina);
    // The switch is stored as "SI" before its table is dropped, so case 0 shows that an unreadable
    // switch gives the undecided empty string rather than the last stored value.
    QVERIFY(PonerVExistencias(u"SI"_s));
    QVERIFY(Ejecutar(u"DROP TABLE "_s + tabla));
    AnfitrionPrueba anfitrion(Origen::Factura);
    // A single line that would pass with readable tables (A1, 1 of 5), so any refusal comes from
    // the failed read.
    PonerLineas(anfitrion.gridLineas(), {u"A1=1"_s});
    MensajesGrabadora mensajes;
    switch (rutina) {
    case 0:
        QCOMPARE(UsarExistencias(), QString());
        break;
    case 1:
        QVERIFY(!Validar_Existencia_Articulos_Grid(anfitrion.gridLineas(), u"A1"_s, 1, 1));
        break;
    default:
        // The document check is given no checkbox here and must still return false and show a
        // single message.
        QVERIFY(!ValidarExistenciasAlGenerarDocumento(anfitrion.gridLineas(), 1, nullptr));
    }
    // Exactly one message is expected: the failure is reported once, with no shortage text added
    // after it.
    QCOMPARE(mensajes.mensajes().size(), 1);
    const MensajesGrabadora::Mensaje &m = mensajes.mensajes().first();
    // The text starts with the fixed retry wording and then the ErrorBD::NumeroSentencia number,
    // followed by a colon.
    QVERIFY2(m.texto.startsWith(u"Ha ocurrido un error, intentelo nuevamente "_s +
                                QString::number(ErrorBD::NumeroSentencia) + u": "_s),
             qPrintable(m.texto));
    // The database's own words follow, naming what it could not read.
    QVERIFY2(m.texto.contains(tabla, Qt::CaseInsensitive), qPrintable(m.texto));
    // Read failures use the exclamation icon, unlike the informational icon of the empty-document
    // message.
    QCOMPARE(m.icono, Mensajes::Icono::Exclamacion);
}

#include "tst_ExistenciasDocumento.moc"
