#include "DocumentoPrueba.h"
#include "Pruebas.h"

#include "output/Exportar.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DocumentoPrueba;

// The writers of every export format, each read back by a real tool.
class tst_Exportar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pdfTextoComoTexto();
    void pdfVersionYPapel_data();
    void pdfVersionYPapel();

private:
    QTemporaryDir m_carpeta;
};

void tst_Exportar::pdfTextoComoTexto()
{
    const QString ruta = m_carpeta.filePath(u"texto.pdf"_s);
    DocumentoCompartido documento = Paginas({
        {Texto(u"FACTURA A 15"_s, QRect(720, 720, 4000, 300)), Texto(u"Cliente: Ñandú Pérez"_s, QRect(720, 1200, 5000, 300))},
        {Texto(u"Página 2 de 2"_s, QRect(720, 720, 4000, 300))},
    });
    Exportar::Fallo fallo;
    QVERIFY2(Exportar::Pdf(*documento, ruta, {}, &fallo), qPrintable(fallo.descripcion));
    QCOMPARE(TextoPdf(ruta), u"FACTURA A 15\nCliente: Ñandú Pérez\nPágina 2 de 2"_s);
}

void tst_Exportar::pdfVersionYPapel_data()
{
    QTest::addColumn<int>("orientacion");
    QTest::addColumn<QString>("papel");
    QTest::newRow("carta vertical") << int(QPageLayout::Portrait) << u"612 x 792 pts (letter)"_s;
    QTest::newRow("carta apaisada") << int(QPageLayout::Landscape) << u"792 x 612 pts (letter)"_s;
}

void tst_Exportar::pdfVersionYPapel()
{
    QFETCH(int, orientacion);
    QFETCH(QString, papel);
    auto documento = std::make_shared<Documento>(*Numeradas(3));
    documento->orientacion = static_cast<QPageLayout::Orientation>(orientacion);
    const QString ruta = m_carpeta.filePath(u"papel.pdf"_s);
    QVERIFY(Exportar::Pdf(*documento, ruta));
    const auto info = Salida(u"pdfinfo"_s, {ruta});
    QVERIFY(info);
    QStringList lineas;
    for (const QString &linea : QString::fromUtf8(*info).split(u'\n'))
        lineas << linea.simplified();
    QVERIFY2(lineas.contains(u"PDF version: 1.4"_s), qPrintable(lineas.join(u'\n')));
    QVERIFY2(lineas.contains(u"Pages: 3"_s), qPrintable(lineas.join(u'\n')));
    QVERIFY2(lineas.contains(u"Page size: "_s + papel), qPrintable(lineas.join(u'\n')));
}

KANTELO_PRUEBA(tst_Exportar)

#include "tst_Exportar.moc"
