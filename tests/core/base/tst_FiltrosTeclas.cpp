/*
 * Checks the key filters at two levels. First, the ModEstandar filter functions are called
 * directly on character codes; each returns the code when it allows the character and 0 when it
 * does not. Second, FiltroTeclas::Instalar is put on real line edits and editable combos, then
 * typed text, Backspace, Enter, Tab, Ctrl shortcuts and input-method commits are sent, and the
 * resulting text is compared. CodigoAnsi and CaracterAnsi map between QChar and the page codes the
 * filters take, with -1 for characters outside the page. Data rows name filters and boxes by
 * string, and FiltroDe and CrearCaja turn those names into objects.
 */
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/FiltroTeclas.h"
#include "core/base/ModEstandarFormularios.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Maps a row's filter name to its function. Any name other than the first two falls through to
// SoloCaracteresRFC, so a misspelt name in a data row tests the RFC filter.
FiltroTeclas::Filtro FiltroDe(const QString &nombre)
{
    if (nombre == QLatin1String("SoloDigitos"))
        return ModEstandar::SoloDigitos;
    if (nombre == QLatin1String("SoloCaracteresValidos"))
        return ModEstandar::SoloCaracteresValidos;
    return ModEstandar::SoloCaracteresRFC;
}

// Owns the widget under test and keeps a typing target and a text reader that both point into it,
// so destino and texto are usable only while widget lives.
struct Caja {
    std::unique_ptr<QWidget> widget;
    QWidget *destino = nullptr; // where the keys are sent
    std::function<QString()> texto;
};

Caja CrearCaja(const QString &tipo)
{
    Caja caja;
    if (tipo == QLatin1String("linea")) {
        auto *linea = new QLineEdit;
        caja.widget.reset(linea);
        caja.destino = linea;
        caja.texto = [linea] { return linea->text(); };
    } else {
        auto *combo = new QComboBox;
        combo->setEditable(true);
        caja.widget.reset(combo);
        // "combo" sends keys to the combo itself; any other name that is not "linea", such as
        // "linea del combo", sends them to the combo's inner line edit.
        caja.destino = tipo == QLatin1String("combo") ? static_cast<QWidget *>(combo) : combo->lineEdit();
        // Reads currentText, so both targets are judged by what the combo shows.
        caja.texto = [combo] { return combo->currentText(); };
    }
    return caja;
}

} // namespace

class tst_FiltrosTeclas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filtros_data();
    void filtros();
    void codigosSinCaracter_data();
    void codigosSinCaracter();
    void codigoAnsi_data();
    void codigoAnsi();
    void enLaCaja_data();
    void enLaCaja();
    void teclasQueNoEscribenPasan();
    void metodoDeEntrada();
};

// Each character of the row is typed alone; whether each filter lets it
// through comes from the filters' lists of allowed characters.
void tst_FiltrosTeclas::filtros_data()
{
    QTest::addColumn<QString>("caracteres");
    QTest::addColumn<bool>("digitos");
    QTest::addColumn<bool>("validos");
    QTest::addColumn<bool>("rfc");
    QTest::newRow("Backspace y Enter") << "\b\r" << true << true << true;
    QTest::newRow("dígitos") << "0123456789" << true << true << true;
    QTest::newRow("letras") << "azAZmq" << false << true << true;
    QTest::newRow("eñe") << "ñÑ" << false << true << true;
    QTest::newRow("vocales con acento") << "áéíóú" << false << true << false;
    QTest::newRow("acentuadas mayúsculas por comparar sin mayúsculas") << "ÁÉÍÓÚ" << false << true << false;
    QTest::newRow("ampersand") << "&" << false << true << true;
    QTest::newRow("signos del texto libre") << "\"/-+*.:_,()[]$%#'" << false << true << false;
    QTest::newRow("espacio") << " " << false << true << false;
    QTest::newRow("arroba") << "@" << false << false << false;
    QTest::newRow("tabulador") << "\t" << false << false << false;
    QTest::newRow("signos rechazados") << "!?;=<>{}|\\^`~¿¡" << false << false << false;
    QTest::newRow("diéresis") << "üÜ" << false << false << false;
    QTest::newRow("otras acentuadas") << "àèçÇãâ" << false << false << false;
    QTest::newRow("guiones tipográficos y euro") << "–—€’“" << false << false << false;
    QTest::newRow("ordinales y grado") << "ºª°" << false << false << false;
}

void tst_FiltrosTeclas::filtros()
{
    QFETCH(QString, caracteres);
    QFETCH(bool, digitos);
    QFETCH(bool, validos);
    QFETCH(bool, rfc);
    // Checks each character of the row on its own, so a failure names the one character that went
    // wrong.
    for (const QChar caracter : caracteres) {
        const qint16 codigo = FiltroTeclas::CodigoAnsi(caracter);
        // A negative code means the page has no such character; the rows hold only characters the
        // page has, so this check guards the data rather than the filters.
        QVERIFY2(codigo >= 0, qPrintable(QString(caracter)));
        // Example: for "a", SoloDigitos must give 0, while the other two filters must give back
        // the code of "a".
        QCOMPARE(ModEstandar::SoloDigitos(codigo), digitos ? codigo : 0);
        QCOMPARE(ModEstandar::SoloCaracteresValidos(codigo), validos ? codigo : 0);
        QCOMPARE(ModEstandar::SoloCaracteresRFC(codigo), rfc ? codigo : 0);
    }
}

void tst_FiltrosTeclas::codigosSinCaracter_data()
{
    QTest::addColumn<int>("codigo");
    QTest::newRow("negativo") << -1;
    QTest::newRow("fuera de la página") << 256;
    QTest::newRow("grande") << 1000;
    QTest::newRow("sin asignar en la página") << 0x81;
    QTest::newRow("nulo") << 0;
}

void tst_FiltrosTeclas::codigosSinCaracter()
{
    QFETCH(int, codigo);
    // 256 and 1000 fit in qint16 unchanged, so they reach the filters as codes past the page's end
    // rather than wrapping around.
    const auto codigo16 = static_cast<qint16>(codigo);
    QCOMPARE(ModEstandar::SoloDigitos(codigo16), qint16(0));
    QCOMPARE(ModEstandar::SoloCaracteresValidos(codigo16), qint16(0));
    QCOMPARE(ModEstandar::SoloCaracteresRFC(codigo16), qint16(0));
}

void tst_FiltrosTeclas::codigoAnsi_data()
{
    QTest::addColumn<QString>("caracter");
    QTest::addColumn<int>("codigo"); // -1: the code page has no such character
    QTest::newRow("A") << "A" << 65;
    QTest::newRow("eñe") << "ñ" << 0xF1;
    QTest::newRow("Eñe") << "Ñ" << 0xD1;
    QTest::newRow("Á") << "Á" << 0xC1;
    QTest::newRow("euro") << "€" << 0x80;
    QTest::newRow("comilla tipográfica") << "’" << 0x92;
    QTest::newRow("guion corto") << "–" << 0x96;
    QTest::newRow("Ÿ") << "Ÿ" << 0x9F;
    QTest::newRow("A con macrón") << "Ā" << -1;
    QTest::newRow("control C1") << QString(QChar(0x81)) << -1;
    QTest::newRow("griega") << "λ" << -1;
}

void tst_FiltrosTeclas::codigoAnsi()
{
    QFETCH(QString, caracter);
    QFETCH(int, codigo);
    QCOMPARE(FiltroTeclas::CodigoAnsi(caracter.at(0)), qint16(codigo));
    // The round trip back to a QChar applies only to characters the page has; rows with -1 are
    // never passed to CaracterAnsi.
    if (codigo >= 0)
        QCOMPARE(FiltroTeclas::CaracterAnsi(qint16(codigo)), caracter.at(0));
}

void tst_FiltrosTeclas::enLaCaja_data()
{
    QTest::addColumn<QString>("caja"); // linea, combo, or the combo's line edit
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<bool>("mayusculas");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("esperado");
    const QStringList cajas = {QStringLiteral("linea"), QStringLiteral("combo"),
                               QStringLiteral("linea del combo")};
    for (const QString &caja : cajas) {
        const QByteArray c = caja.toUtf8();
        // Each box type gets the same six rows, prefixed with the box name, giving eighteen rows
        // in all.
        QTest::addRow("%s: dígitos entre letras", c.constData())
            << caja << "SoloDigitos" << false << "1a2-3 4" << "1234";
        // Trace: from "Xé&-ñ 9@" the filter keeps X, &, ñ and 9 and drops é, -, the space and @,
        // matching what the filtros rows expect for RFC.
        QTest::addRow("%s: RFC", c.constData())
            << caja << "SoloCaracteresRFC" << false << "Xé&-ñ 9@" << "X&ñ9";
        QTest::addRow("%s: texto libre", c.constData())
            << caja << "SoloCaracteresValidos" << false << "Ana @Ú ü!(x)" << "Ana Ú (x)";
        QTest::addRow("%s: fuera de la página", c.constData())
            << caja << "SoloCaracteresValidos" << false << "aĀλb" << "ab";
        QTest::addRow("%s: RFC en mayúsculas", c.constData())
            << caja << "SoloCaracteresRFC" << true << "xañ&0-1" << "XAÑ&01";
        // é becomes É and stays, since the free-text filter accepts accented capitals; ü is
        // dropped, as Ü is also rejected, so a trailing space follows JOSÉ.
        QTest::addRow("%s: libre en mayúsculas", c.constData())
            << caja << "SoloCaracteresValidos" << true << "josé ü" << "JOSÉ ";
    }
}

void tst_FiltrosTeclas::enLaCaja()
{
    QFETCH(QString, caja);
    QFETCH(QString, filtro);
    QFETCH(bool, mayusculas);
    QFETCH(QString, tecleado);
    QFETCH(QString, esperado);
    Caja prueba = CrearCaja(caja);
    // The filter goes on the outer widget even when the keys go to the combo's inner line edit, so
    // these rows expect it to cover that line edit too.
    FiltroTeclas::Instalar(prueba.widget.get(), FiltroDe(filtro),
                           mayusculas ? FiltroTeclas::Mayusculas::Si : FiltroTeclas::Mayusculas::No);
    Teclear(prueba.destino, tecleado);
    QCOMPARE(prueba.texto(), esperado);
}

// Backspace and Enter pass the filters; Tab must still move the focus and
// the Ctrl shortcuts must still edit.
void tst_FiltrosTeclas::teclasQueNoEscribenPasan()
{
    QWidget ventana;
    auto *primera = new QLineEdit(&ventana);
    auto *segunda = new QLineEdit(&ventana);
    auto *diseno = new QVBoxLayout(&ventana);
    diseno->addWidget(primera);
    diseno->addWidget(segunda);
    FiltroTeclas::Instalar(primera, ModEstandar::SoloDigitos);
    QSignalSpy enter(primera, &QLineEdit::returnPressed);
    // The window is shown and awaited so that focus and Tab traversal behave as in use; the
    // two-argument Instalar leaves uppercase at its default.
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    primera->setFocus();

    Teclear(primera, QStringLiteral("123"));
    QTest::keyClick(primera, Qt::Key_Backspace);
    QCOMPARE(primera->text(), QStringLiteral("12"));
    // Ctrl+A selects all, so typing 7 replaces "12" instead of appending to it.
    QTest::keyClick(primera, Qt::Key_A, Qt::ControlModifier);
    Teclear(primera, QStringLiteral("7"));
    QCOMPARE(primera->text(), QStringLiteral("7"));
    QTest::keyClick(primera, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    QTest::keyClick(primera, Qt::Key_Tab);
    QVERIFY(segunda->hasFocus());
}

void tst_FiltrosTeclas::metodoDeEntrada()
{
    QLineEdit caja;
    FiltroTeclas::Instalar(&caja, ModEstandar::SoloCaracteresRFC, FiltroTeclas::Mayusculas::Si);
    // Text committed by an input method arrives as one event rather than as key presses, so this
    // checks the filter on that path.
    QInputMethodEvent compuesto;
    compuesto.setCommitString(QStringLiteral("é~ñ"));
    QCoreApplication::sendEvent(&caja, &compuesto);
    // Trace: é becomes É, which RFC rejects; ~ is rejected; ñ becomes Ñ and stays.
    QCOMPARE(caja.text(), QStringLiteral("Ñ"));
}

KANTELO_PRUEBA(tst_FiltrosTeclas)
#include "tst_FiltrosTeclas.moc"
