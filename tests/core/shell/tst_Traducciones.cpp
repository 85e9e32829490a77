/*
 * Verifies that installing the Spanish catalog retranslates Qt's standard message-box buttons, and
 * that removing it brings English back. Each row reads one button's text three times: before
 * installing, after two installs, and after removal. Cleanup removes the catalog again, so a
 * failed row cannot leave Spanish installed for the next one.
 */
#include "Pruebas.h"

#include "core/shell/Traducciones.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt's own texts in Spanish once the start has installed its catalog.
class tst_Traducciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { Traducciones::Quitar(); }
    void botonesEstandar_data();
    void botonesEstandar();
};

void tst_Traducciones::initTestCase()
{
    // Without Qt's own Spanish catalog in the translations path, every row is skipped rather than
    // failed.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_es.qm"_s))
        QSKIP("Falta qtbase_es.qm (paquete qt6-translations-l10n, que instalan run.sh y test.sh)");
}

void tst_Traducciones::botonesEstandar_data()
{
    QTest::addColumn<int>("boton");
    QTest::addColumn<QString>("ingles");
    QTest::addColumn<QString>("espanol");
    // Texts without their shortcut marks.
    QTest::newRow("Aceptar") << int(QMessageBox::Ok) << u"OK"_s << u"Aceptar"_s;
    QTest::newRow("Sí") << int(QMessageBox::Yes) << u"Yes"_s << u"Sí"_s;
    QTest::newRow("No") << int(QMessageBox::No) << u"No"_s << u"No"_s;
    QTest::newRow("Cancelar") << int(QMessageBox::Cancel) << u"Cancel"_s << u"Cancelar"_s;
}

void tst_Traducciones::botonesEstandar()
{
    QFETCH(int, boton);
    QFETCH(QString, ingles);
    QFETCH(QString, espanol);
    // Builds a new box on each call, so the text reflects whichever translator is installed at
    // that moment. It strips the shortcut ampersand so the mark does not affect the comparison. It
    // gives an empty string if the box has no such button.
    const auto texto = [boton] {
        QMessageBox caja;
        caja.setStandardButtons(QMessageBox::StandardButton(boton));
        const QAbstractButton *b = caja.button(QMessageBox::StandardButton(boton));
        return b ? QString(b->text()).remove(u'&') : QString();
    };
    QCOMPARE(texto(), ingles);
    QVERIFY(Traducciones::Instalar());
    QVERIFY(Traducciones::Instalar()); // a second call changes nothing
    QCOMPARE(texto(), espanol);
    Traducciones::Quitar();
    QCOMPARE(texto(), ingles);
}

KANTELO_PRUEBA(tst_Traducciones)
#include "tst_Traducciones.moc"
