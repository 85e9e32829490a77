#include "Pruebas.h"

#include "core/base/Letras.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// The families the windows and layouts name, drawn in installed fonts of
// the same widths, and the windows' own font.
class tst_Letras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sustitutos_data();
    void sustitutos();
    void letraDeLasVentanas();
};

void tst_Letras::sustitutos_data()
{
    QTest::addColumn<QString>("familia");
    QTest::addColumn<QString>("instalada");
    QTest::newRow("Arial") << u"Arial"_s << u"Liberation Sans"_s;
    QTest::newRow("Times New Roman") << u"Times New Roman"_s << u"Liberation Serif"_s;
    QTest::newRow("Courier New") << u"Courier New"_s << u"Liberation Mono"_s;
    QTest::newRow("MS Sans Serif") << u"MS Sans Serif"_s << u"Liberation Sans"_s;
    QTest::newRow("Tahoma") << u"Tahoma"_s << u"Liberation Sans"_s;
    QTest::newRow("Arial Narrow") << u"Arial Narrow"_s << u"Liberation Sans Narrow"_s;
    QTest::newRow("mayúsculas y minúsculas") << u"ARIAL"_s << u"Liberation Sans"_s;
}

void tst_Letras::sustitutos()
{
    QFETCH(QString, familia);
    QFETCH(QString, instalada);
    QCOMPARE(Letras::Sustituto(familia), instalada);
    // Drawn in that family, not in whatever the system falls back to.
    QCOMPARE(QFontInfo(QFont(familia, 10)).family(), instalada);
}

void tst_Letras::letraDeLasVentanas()
{
    const QFont letra = QApplication::font();
    QCOMPARE(letra.family(), u"MS Sans Serif"_s);
    QCOMPARE(letra.pointSizeF(), 8.25);
    QCOMPARE(QFontInfo(letra).family(), u"Liberation Sans"_s);
    // A window that names no family gets it too.
    QWidget ventana;
    QCOMPARE(QFontInfo(ventana.font()).family(), u"Liberation Sans"_s);
}

KANTELO_PRUEBA(tst_Letras)
#include "tst_Letras.moc"
