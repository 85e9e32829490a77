/*
 * Checks NormalizarTexto and NormalizarTextoConEnie against one table of inputs, with an expected
 * column for each, plus one long input. The two functions agree except where a row says otherwise.
 * Only the plain one turns Ñ into ñ and the en dash into a hyphen.
 */
#include "Pruebas.h"

#include "core/base/ModEstandarTexto.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_Normalizacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalizar_data();
    void normalizar();
    void textoLargo();
};

void tst_Normalizacion::normalizar_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("normalizado"); // NormalizarTexto
    QTest::addColumn<QString>("conEnie");     // NormalizarTextoConEnie

    // fila sets both expected outputs; igual is for rows where the two functions must agree.
    const auto fila = [](const char *nombre, const QString &entrada, const QString &normalizado,
                         const QString &conEnie) {
        QTest::newRow(nombre) << entrada << normalizado << conEnie;
    };
    const auto igual = [&fila](const char *nombre, const QString &entrada, const QString &salida) {
        fila(nombre, entrada, salida, salida);
    };

    igual("vacío", u""_s, u""_s);
    igual("solo blancos", u"    "_s, u""_s);
    igual("código ya limpio", u"CP01"_s, u"CP01"_s);
    // Line breaks are dropped without leaving a blank, so the words on either side join. A blank
    // already beside a break survives, and runs of blanks then collapse to one.
    igual("salto de línea une las palabras", u"CALLE\r\nNORTE"_s, u"CALLENORTE"_s);
    igual("salto suelto y retorno suelto", u"A\nB\rC"_s, u"ABC"_s);
    igual("blanco antes del salto queda uno", u"CALLE \r\nNORTE"_s, u"CALLE NORTE"_s);
    igual("blancos a ambos lados del salto quedan uno", u"CALLE \r\n NORTE"_s, u"CALLE NORTE"_s);
    // Tab, vertical tab and backspace are removed outright rather than turned into blanks.
    igual("tabulador, tabulador vertical y retroceso", u"A\tB\vC\bD"_s, u"ABCD"_s);
    igual("acento grave suelto", u"O`BRIEN"_s, u"OBRIEN"_s);
    igual("ø en ambas cajas", u"SØREN søren"_s, u"SREN sren"_s);
    fila("Ñ en apellido", u"MUÑOZ"_s, u"MUñOZ"_s, u"MUÑOZ"_s);
    igual("ñ minúscula", u"niño"_s, u"niño"_s);
    // Capital accented vowels become lowercase with an acute accent, grave accents turn into acute
    // ones, and the rest of the word keeps its case.
    igual("vocal acentuada al inicio", u"ÁLVARO"_s, u"áLVARO"_s);
    igual("mayúsculas con acento agudo", u"ÁÉÍÓÚ"_s, u"áéíóú"_s);
    igual("acento grave en mayúscula y minúscula", u"ÀÈÌÒÙ àèìòù"_s, u"áéíóú áéíóú"_s);
    igual("minúsculas acentuadas y diéresis pasan", u"áéíóú üÜ"_s, u"áéíóú üÜ"_s);
    igual("signo de grado", u"N° 5"_s, u"No 5"_s);
    igual("ordinales", u"1ª Y 2º"_s, u"1a Y 2o"_s);
    // A lone acute accent and a typographic apostrophe both become a straight apostrophe, while a
    // lone grave accent and ø are removed.
    igual("acento agudo suelto da un apóstrofo", u"D´ANGELO"_s, u"D'ANGELO"_s);
    igual("apóstrofo tipográfico da uno recto", u"O’HARA"_s, u"O'HARA"_s);
    igual("apóstrofo recto pasa", u"O'HARA"_s, u"O'HARA"_s);
    igual("comillas tipográficas", u"“EL SOL”"_s, u"\"EL SOL\""_s);
    fila("guion largo", u"NORTE – SUR"_s, u"NORTE - SUR"_s, u"NORTE – SUR"_s);
    igual("tres blancos entre palabras", u"HOLA   MUNDO"_s, u"HOLA MUNDO"_s);
    igual("blancos en los extremos", u"  HOLA MUNDO  "_s, u"HOLA MUNDO"_s);
    // The tab is removed, and the two blanks it leaves collapse into one.
    igual("blancos que junta un tabulador", u"A \t B"_s, u"A B"_s);
    igual("blanco final tras un salto", u"A \n"_s, u"A"_s);
}

void tst_Normalizacion::normalizar()
{
    QFETCH(QString, entrada);
    QFETCH(QString, normalizado);
    QFETCH(QString, conEnie);
    QCOMPARE(ModEstandar::NormalizarTexto(entrada), normalizado);
    QCOMPARE(ModEstandar::NormalizarTextoConEnie(entrada), conEnie);
}

// Texts beyond 32,767 characters are cleaned like any other.
void tst_Normalizacion::textoLargo()
{
    // The two blanks collapse, and the lone acute accent at the end becomes an apostrophe.
    const QString largo = QString(40000, u'A') + u"  ´"_s;
    const QString esperado = QString(40000, u'A') + u" '"_s;
    QCOMPARE(ModEstandar::NormalizarTexto(largo), esperado);
}

KANTELO_PRUEBA(tst_Normalizacion)
#include "tst_Normalizacion.moc"
