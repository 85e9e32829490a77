#include "Pruebas.h"

#include "maintenance/ModImportacion.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModImportacion;

// The import window's text clean-up and the summary's error lines.
class tst_TextosImportacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertirMay_data();
    void convertirMay();
    void mensajeErrores_data();
    void mensajeErrores();
};

void tst_TextosImportacion::convertirMay_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("limpio");
    QTest::newRow("solo las vocales acentuadas") << u"jamón añejo Éxito ü"_s << u"jamÓn añejo Éxito ü"_s;
    QTest::newRow("espacio duro") << u"a\u00A0b"_s << u"a b"_s;
    QTest::newRow("veinte blancos quedan dos") << QString(u"a"_s + QString(20, u' ') + u"b"_s) << u"a  b"_s;
    QTest::newRow("dieciséis blancos quedan uno") << QString(u"a"_s + QString(16, u' ') + u"b"_s) << u"a b"_s;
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
    const QStringList partes = mensaje.chopped(1).split(u'\r');
    QCOMPARE(partes.size(), lineas);
    QCOMPARE(partes.last(), ultima);
    if (errores > 0)
        QCOMPARE(partes.first(), u"Renglón 2, PRECIO: \"x\" no es un número"_s);
}

KANTELO_PRUEBA(tst_TextosImportacion)

#include "tst_TextosImportacion.moc"
