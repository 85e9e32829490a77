/*
 * Tests ELECTRONICA::ValidarCertificadoSello on certificates built by FabricaCertificados::Crear,
 * with each row changing some Opciones fields or the name and RFC passed in. The function must
 * return true only when it shows no message. The messages caught by MensajesGrabadora must match
 * the expected list exactly and in order, each with the title Kantelo and an Aceptar button. A
 * separate case checks that an empty path, a key file and a missing file all return false and show
 * no message.
 */
#include "ArchivosSat.h"
#include "FabricaCertificados.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "pki/ELECTRONICA.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;

namespace {
// Expected message texts, compared character for character with what the validator shows.
const QString Expiro = u"EL CERTIFICADO YA EXPIRO"_s;
const QString NoValido = u"EL CERTIFICADO NO ES VALIDO"_s;
const QString NoContribuyente = u"EL CERTIFICADO NO PERTENECE AL CONTRIBUYENTE"_s;
const QString NoSAT = u"EL CERTIFICADO NO PERTENECE AL SAT"_s;
const QString NoSellos = u"EL CERTIFICADO ES VALIDO PERO NO PARA FIRMAR SELLOS"_s;
const QString NoRFC = u"EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE"_s;
} // namespace

class tst_CertificadoSello : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The cases read the authority's published files.
    void initTestCase() { USAR_ARCHIVOS_SAT(); }
    void validar_data();
    void validar();
    void archivoQueNoEsCertificado();
};

void tst_CertificadoSello::validar_data()
{
    QTest::addColumn<F::Opciones>("opciones");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<QStringList>("mensajes");
    // The default Opciones produce a certificate that passes, and the name and RFC are taken from
    // it, so each row differs from a passing case only in what it sets.
    const F::Opciones base;
    const QString nombre = base.nombre;
    const QString rfc = base.rfc;
    // Copies base and applies the given change, so a row alters only the fields its lambda
    // touches.
    const auto con = [&](auto cambio) {
        F::Opciones o = base;
        cambio(o);
        return o;
    };

    QTest::newRow("certificado de sellos vigente") << base << nombre << rfc << QStringList();
    // Passes, so the name is compared without regard to case or surrounding blanks.
    QTest::newRow("nombre guardado en minúsculas y con blancos")
        << base << u"  panaderia la Espiga sa de cv "_s << rfc << QStringList();
    QTest::newRow("RFC en minúsculas") << base << nombre << rfc.toLower() << QStringList();
    // Passes, so the issuer organization is matched without regard to accents or case.
    QTest::newRow("emisor con acentos y minúsculas")
        << con([](F::Opciones &o) { o.organizacionEmisor = u"Servicio de Administración Tributaria"_s; }) << nombre
        << rfc << QStringList();
    QTest::newRow("emisor de otra autoridad")
        << con([](F::Opciones &o) { o.organizacionEmisor = u"OTRA AUTORIDAD DE PRUEBA"_s; }) << nombre << rfc
        << QStringList{NoSAT};
    QTest::newRow("expirado hace un año") << con([](F::Opciones &o) {
        // The validity window runs from 94,608,000 seconds ago (three years) to 31,536,000 seconds
        // ago (one year).
        o.desdeSegundos = -3 * 365 * 86400LL;
        o.hastaSegundos = -365 * 86400LL;
    }) << nombre << rfc << QStringList{Expiro};
    // Expired earlier today: the same month and day, so only the time tells.
    QTest::newRow("expirado hace un minuto")
        << con([](F::Opciones &o) { o.hastaSegundos = -60; }) << nombre << rfc << QStringList{Expiro};
    QTest::newRow("aún no vigente") << con([](F::Opciones &o) {
        // The window starts one day ahead, which reports NoValido rather than Expiro.
        o.desdeSegundos = 86400;
        o.hastaSegundos = 365 * 86400LL;
    }) << nombre << rfc << QStringList{NoValido};
    QTest::newRow("e.firma con los cuatro usos")
        << con([](F::Opciones &o) { o.usos = u"digitalSignature,nonRepudiation,dataEncipherment,keyAgreement"_s; })
        << nombre << rfc << QStringList{NoValido, NoSellos};
    QTest::newRow("sin no repudio") << con([](F::Opciones &o) { o.usos = u"digitalSignature"_s; }) << nombre << rfc
                                    << QStringList{NoValido, NoSellos};
    QTest::newRow("de otro contribuyente") << base << u"OTRA EMPRESA SA DE CV"_s << rfc << QStringList{NoContribuyente};
    // An empty name counts as a different taxpayer and is not skipped.
    QTest::newRow("nombre vacío") << base << QString() << rfc << QStringList{NoContribuyente};
    QTest::newRow("sujeto sin el RFC")
        << con([](F::Opciones &o) { o.conRFC = false; }) << nombre << rfc << QStringList{NoRFC};
    QTest::newRow("otro RFC") << base << nombre << u"XAXX010101000"_s << QStringList{NoRFC};
    // Every check fails at once, so all six messages appear in the order the validator reports
    // them.
    QTest::newRow("todo mal, en su orden") << con([](F::Opciones &o) {
        o.hastaSegundos = -60;
        o.usos = u"digitalSignature,nonRepudiation,dataEncipherment,keyAgreement"_s;
        o.organizacionEmisor = u"OTRA"_s;
        o.conRFC = false;
    }) << u"OTRA EMPRESA"_s << rfc << QStringList{Expiro, NoValido, NoContribuyente, NoSAT, NoSellos, NoRFC};
}

void tst_CertificadoSello::validar()
{
    QFETCH(F::Opciones, opciones);
    QFETCH(QString, nombre);
    QFETCH(QString, rfc);
    QFETCH(QStringList, mensajes);
    QTemporaryDir dir;
    // Crear writes the files under the base name c, and the certificate is then read from c.cer.
    QVERIFY(F::Crear(dir.filePath(u"c"_s), opciones, "x"_ba));
    MensajesGrabadora grabadora;
    // The result must be true exactly when no message is expected.
    QCOMPARE(ELECTRONICA::ValidarCertificadoSello(dir.filePath(u"c.cer"_s), nombre, rfc), mensajes.isEmpty());
    QCOMPARE(grabadora.textos(), mensajes);
    for (const auto &m : grabadora.mensajes()) {
        QCOMPARE(m.titulo, u"Kantelo"_s);
        QCOMPARE(m.botones, Mensajes::Botones::Aceptar);
    }
}

void tst_CertificadoSello::archivoQueNoEsCertificado()
{
    MensajesGrabadora grabadora;
    QVERIFY(!ELECTRONICA::ValidarCertificadoSello(QString(), u"X"_s, u"X"_s));
    // F::KeySAT names a key file, which must be rejected like a non-certificate.
    QVERIFY(!ELECTRONICA::ValidarCertificadoSello(F::KeySAT(), u"X"_s, u"X"_s));
    QVERIFY(!ELECTRONICA::ValidarCertificadoSello(u"/no/existe.cer"_s, u"X"_s, u"X"_s));
    // None of the three unreadable inputs may show a message to the user.
    QCOMPARE(grabadora.textos(), QStringList());
}

KANTELO_PRUEBA(tst_CertificadoSello)
#include "tst_CertificadoSello.moc"
