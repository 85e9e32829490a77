/*
 * Checks three parts of importing. CONVERTIRMAY's clean-up of text is checked on accents, hard
 * spaces and runs of blanks. MensajeErrores is checked as a summary of error lines, each ending in
 * '\r', capped at twenty with a count of the rest. A number cell under PRECIO and MARCA must be
 * judged as its shortest decimal text reads through Decimal, whether it is kept, refused as too
 * large or fractional, or refused as beyond 32 bits.
 */
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/db/Importes.h"
#include "maintenance/ModImportacion.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModImportacion;

// The import window's text clean-up, the summary's error lines, and a
// number cell stored as its shortest text reads, however it is read.
class tst_TextosImportacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertirMay_data();
    void convertirMay();
    void mensajeErrores_data();
    void mensajeErrores();
    void numeros_data();
    void numeros();
};

void tst_TextosImportacion::convertirMay_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("limpio");
    // Only accented vowels are upper-cased: "ó" becomes "Ó", while "ñ", "ü" and every unaccented
    // letter stay as they are.
    QTest::newRow("solo las vocales acentuadas") << u"jamón añejo Éxito ü"_s << u"jamÓn añejo Éxito ü"_s;
    QTest::newRow("espacio duro") << u"a\u00A0b"_s << u"a b"_s;
    QTest::newRow("veinte blancos quedan dos") << QString(u"a"_s + QString(20, u' ') + u"b"_s) << u"a  b"_s;
    QTest::newRow("dieciséis blancos quedan uno") << QString(u"a"_s + QString(16, u' ') + u"b"_s) << u"a b"_s;
    // Blanks at the ends are cut down but not removed, so a single blank stays on each side.
    QTest::newRow("blancos de los extremos") << u"  a  "_s << u" a "_s;
}

void tst_TextosImportacion::convertirMay()
{
    QFETCH(QString, texto);
    QFETCH(QString, limpio);
    QCOMPARE(CONVERTIRMAY(texto), limpio);
}

void tst_TextosImportacion::mensajeErrores_data()
{
    QTest::addColumn<int>("errores");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<int>("lineas");
    QTest::newRow("ninguno") << 0 << u"No se encontraron errores "_s << 1;
    QTest::newRow("veinte, todos") << 20 << u"Renglón 21, PRECIO: \"x\" no es un número"_s << 20;
    // Twenty-seven errors give the first twenty lines plus one line counting the other seven, 21
    // in all. No errors give the single "no errors" line.
    QTest::newRow("veintisiete, siete contados") << 27 << u"y 7 renglones más con errores"_s << 21;
}

void tst_TextosImportacion::mensajeErrores()
{
    QFETCH(int, errores);
    QFETCH(QString, ultima);
    QFETCH(int, lineas);
    QStringList lista;
    for (int i = 0; i < errores; ++i)
        lista << u"Renglón %1, PRECIO: \"x\" no es un número"_s.arg(i + 2);
    const QString mensaje = MensajeErrores(lista);
    QVERIFY(mensaje.endsWith(u'\r'));
    // The final '\r' is dropped before splitting, so the split yields no empty last part.
    const QStringList partes = mensaje.chopped(1).split(u'\r');
    QCOMPARE(partes.size(), lineas);
    QCOMPARE(partes.last(), ultima);
    if (errores > 0)
        QCOMPARE(partes.first(), u"Renglón 2, PRECIO: \"x\" no es un número"_s);
}

void tst_TextosImportacion::numeros_data()
{
    QTest::addColumn<double>("numero");
    for (const double numero : {0.0, -0.0, 0.1, 0.2 + 0.1, 1.25, -2.5, 100.0, 1234.5678, 0.00005, 0.00015, 1e-5,
                                12.00005, 123456789.1234, 999999999.9999, 1e9, 1e15, -1e15, 2147483647.0,
                                2147483648.0, 7.0, 1.0 / 3.0})
        QTest::newRow(QByteArray::number(numero, 'g', 17).constData()) << numero;
    // At the edges of what the columns hold.
    for (const double numero : {999999999999999.0, -999999999999999.0, 1e16, -2147483648.0, -2147483649.0})
        QTest::newRow(QByteArray::number(numero, 'g', 17).constData()) << numero;
}

void tst_TextosImportacion::numeros()
{
    QFETCH(double, numero);
    LibroExcel::Hoja hoja;
    hoja.cabecera = Encabezados(Catalogo::Articulos);
    QVariantList fila(hoja.cabecera.size());
    fila[hoja.Columna(u"ARTICULO"_s)] = u"A1"_s;
    // The same number goes under PRECIO and MARCA, so one row checks both the amount rule and the
    // whole-number rule.
    fila[hoja.Columna(u"PRECIO"_s)] = numero;
    fila[hoja.Columna(u"MARCA"_s)] = numero;
    hoja.filas = {fila};
    const Renglones renglones = Convertir(Catalogo::Articulos, hoja);

    // What the number's shortest text gives: an amount at four decimals of
    // at most 15 whole digits, a whole number within 32 bits, else the row
    // refused at its first cell that does not fit.
    const QString texto = QString::number(numero, 'f', QLocale::FloatingPointShortest);
    const std::optional<Decimal> leido = Decimal::Interpretar(texto);
    QVERIFY(leido);
    // PRECIO is judged before MARCA. If rounding to four decimals reaches 10^15, only PRECIO's
    // error is reported: 999999999999999.0 passes here while 1e15 is refused.
    if (!(leido->Redondear(4).Abs() < Decimal(1000000000000000))) {
        QCOMPARE(renglones.errores,
                 QStringList{u"Renglón 2, PRECIO: \""_s + texto + u"\" tiene más de 15 cifras enteras"_s});
        return;
    }
    // A text that changes when rounded to no decimals, such as 1.25, is refused under MARCA as not
    // whole.
    if (!(*leido == leido->Redondear(0))) {
        QCOMPARE(renglones.errores, QStringList{u"Renglón 2, MARCA: \""_s + texto + u"\" no es un número entero"_s});
        return;
    }
    const std::optional<qint64> entero = leido->Entero();
    QVERIFY(entero);
    // A whole value outside 32 bits, such as 2147483648 or -2147483649, is refused with the range
    // in the message.
    if (*entero < std::numeric_limits<qint32>::min() || *entero > std::numeric_limits<qint32>::max()) {
        QCOMPARE(renglones.errores, QStringList{u"Renglón 2, MARCA: \""_s + texto +
                                                u"\" no está entre -2147483648 y 2147483647"_s});
        return;
    }
    QCOMPARE(renglones.errores, QStringList());
    QCOMPARE(renglones.Cuantos(), 1);
    const QVariantList datos = renglones.Datos(0);
    const QStringList columnas = Columnas(Catalogo::Articulos);
    const QVariant precio = datos[columnas.indexOf(u"PRECIO"_s)];
    // PRECIO is stored as text equal to ValorSql of the four-decimal amount, while MARCA becomes a
    // 32-bit integer.
    QCOMPARE(precio.typeId(), int(QMetaType::QString));
    QCOMPARE(precio.toString(), ModEstandar::ValorSql(leido->Redondear(4)).toString());
    QCOMPARE(datos[columnas.indexOf(u"MARCA"_s)], QVariant(qint32(*entero)));
}

KANTELO_PRUEBA(tst_TextosImportacion)

#include "tst_TextosImportacion.moc"
