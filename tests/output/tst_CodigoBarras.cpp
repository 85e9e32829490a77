#include "Pruebas.h"

#include "output/CodigoBarras.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Code 128 bars of an article code, read back with a real decoder.
class tst_CodigoBarras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seLeen_data();
    void seLeen();
    void rechazos_data();
    void rechazos();
};

void tst_CodigoBarras::seLeen_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QByteArray>("leido");
    QTest::newRow("ascii") << u"ABC-123"_s << QByteArray("ABC-123");
    QTest::newRow("signos y blanco") << u"A/B.C $%+ 9"_s << QByteArray("A/B.C $%+ 9");
    QTest::newRow("digitos largos") << u"7501234567890123"_s << QByteArray("7501234567890123");
    // The decoder ignores FNC4: Ñ (0xD1) and the accented vowels come back
    // 128 lower, which shows they were encoded as Latin-1 letters.
    QTest::newRow("enie") << u"MUÑOZ"_s << QByteArray("MUQOZ");
    QTest::newRow("acentos") << u"ÁÉÍÓÚ"_s
                             << QByteArray("AIMSZ");
}

void tst_CodigoBarras::seLeen()
{
    QFETCH(QString, codigo);
    QFETCH(QByteArray, leido);
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    if (zbarimg.isEmpty())
        QSKIP("zbarimg no está instalado");
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString png = carpeta.filePath(u"codigo.png"_s);
    QString error;
    QVERIFY2(CodigoBarras::GuardarPng(CodigoBarras::Code128(), codigo, png, &error), qPrintable(error));
    QProcess proceso;
    proceso.start(zbarimg, {u"--raw"_s, u"-q"_s, u"-Scode128.enable"_s, png});
    QVERIFY(proceso.waitForFinished(20000));
    QCOMPARE(proceso.exitCode(), 0);
    // Only what it decoded: D-Bus noise goes to stderr.
    QCOMPARE(proceso.readAllStandardOutput().trimmed(), leido);
}

void tst_CodigoBarras::rechazos_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::newRow("vacio") << QString();
    QTest::newRow("euro") << u"A€"_s;
}

void tst_CodigoBarras::rechazos()
{
    QFETCH(QString, codigo);
    QString error;
    QVERIFY(CodigoBarras::Generar(CodigoBarras::Code128(), codigo, 2, &error).isNull());
    QVERIFY(!error.isEmpty());
}

KANTELO_PRUEBA(tst_CodigoBarras)
#include "tst_CodigoBarras.moc"
