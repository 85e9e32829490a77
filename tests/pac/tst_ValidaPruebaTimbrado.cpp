/*
 * Tests the two checks that warn when a stamp came from a provider's test mode.
 * ValidaPruebaTimbrado reads ATEB's Leyenda attribute in the stamp text;
 * ValidaPruebaTimbradoProdigia reads a parsed Prodigia response. MensajesGrabadora records the
 * messages shown while it exists, and Vistos keeps those with the given icon, so each row states
 * exactly which critical warnings appear.
 */
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "pac/ModValidaPruebaTimbrado.h"

#include <QDomDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The warning as Vistos reports it: title, " | ", text.
const QString Alerta = ModValidaPruebaTimbrado::TituloAlerta + u" | "_s + ModValidaPruebaTimbrado::TextoAlerta;

QString Timbre(const QString &atributos)
{
    // Builds a stamp element with the row's attributes placed between Version and SelloSAT.
    return u"<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" Version=\"1.1\" "_s +
           atributos + u" SelloSAT=\"QUJD\"/>"_s;
}

} // namespace

class tst_ValidaPruebaTimbrado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ateb_data();
    void ateb();
    void prodigia_data();
    void prodigia();
};

void tst_ValidaPruebaTimbrado::ateb_data()
{
    QTest::addColumn<QString>("timbre");
    QTest::addColumn<QStringList>("avisos");
    QTest::newRow("leyenda de prueba") << Timbre(u"Leyenda=\"Timbre de prueba\""_s) << QStringList{Alerta};
    QTest::newRow("otras letras") << Timbre(u"Leyenda=\"timbre de prueba\""_s) << QStringList();
    // A leading blank defeats the match: the ATEB legend is not trimmed, unlike the Prodigia
    // message.
    QTest::newRow("con blancos") << Timbre(u"Leyenda=\" Timbre de prueba\""_s) << QStringList();
    QTest::newRow("otra leyenda") << Timbre(u"Leyenda=\"Emitido por el PAC\""_s) << QStringList();
    QTest::newRow("sin leyenda") << Timbre(QString()) << QStringList();
    // The phrase inside plain text does not warn, because only the attribute of a stamp element is
    // read.
    QTest::newRow("texto de error") << u"Error: Timbre de prueba"_s << QStringList();
    QTest::newRow("vacío") << QString() << QStringList();
}

// Only ATEB's exact test-mode legend warns, once, with the critical icon.
void tst_ValidaPruebaTimbrado::ateb()
{
    QFETCH(QString, timbre);
    QFETCH(QStringList, avisos);
    MensajesGrabadora grabadora;
    ModValidaPruebaTimbrado::ValidaPruebaTimbrado(timbre);
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Critico), avisos);
}

void tst_ValidaPruebaTimbrado::prodigia_data()
{
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QStringList>("avisos");
    // The Prodigia message is trimmed before it is compared.
    QTest::newRow("blancos alrededor")
        << u"<servicioTimbrado><mensaje>  *** generado en modo de pruebas ***  </mensaje></servicioTimbrado>"_s
        << QStringList{Alerta};
    QTest::newRow("exacto")
        << u"<servicioTimbrado><codigo>0</codigo><mensaje>*** generado en modo de pruebas ***</mensaje>"
           "</servicioTimbrado>"_s
        << QStringList{Alerta};
    QTest::newRow("otro mensaje")
        << u"<servicioTimbrado><mensaje>Timbrado exitoso</mensaje></servicioTimbrado>"_s << QStringList();
    QTest::newRow("sin mensaje") << u"<servicioTimbrado><codigo>0</codigo></servicioTimbrado>"_s << QStringList();
    // The message counts only as a direct child of a servicioTimbrado root; another root or a
    // deeper element gives no warning.
    QTest::newRow("mensaje fuera de servicioTimbrado")
        << u"<otro><mensaje>*** generado en modo de pruebas ***</mensaje></otro>"_s << QStringList();
    QTest::newRow("mensaje más abajo")
        << u"<servicioTimbrado><x><mensaje>*** generado en modo de pruebas ***</mensaje></x></servicioTimbrado>"_s
        << QStringList();
}

void tst_ValidaPruebaTimbrado::prodigia()
{
    QFETCH(QString, respuesta);
    QFETCH(QStringList, avisos);
    QDomDocument doc;
    // The response must parse before the check runs.
    QVERIFY(doc.setContent(respuesta));
    MensajesGrabadora grabadora;
    ModValidaPruebaTimbrado::ValidaPruebaTimbradoProdigia(doc);
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Critico), avisos);
}

KANTELO_PRUEBA(tst_ValidaPruebaTimbrado)
#include "tst_ValidaPruebaTimbrado.moc"
