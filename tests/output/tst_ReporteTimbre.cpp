/*
 * For each database engine, six versions of a stamp are stored, or left out, under series A folio
 * 125, and Reporte::TraeRfcProvCertif must return the expected RFC only when the stamp is
 * well-formed XML in the expected namespace, whatever its prefix. Otherwise it must return an
 * empty string. The cleanup slot runs after every row, so each row begins with the case ended and
 * the base emptied.
 */
#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"

#include "output/ConsultaImpresion.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The provider's RFC printed in the stamp's string comes from the stamp as
// stored, whatever prefix the provider gave its namespace.
class tst_ReporteTimbre : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        FabricaCfdi::TerminarCaso();
        m_base.Limpiar();
    }
    void rfcProvCertif_data();
    void rfcProvCertif();

private:
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_ReporteTimbre)

void tst_ReporteTimbre::rfcProvCertif_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("timbrado"); // "-": no row
    QTest::addColumn<QString>("rfc");
    // A seal of fixed size: 256 bytes become 344 base64 characters.
    const QString sello = QByteArray(256, 'k').toBase64();
    const QString timbre = FabricaTimbres::TimbreDeSello(sello);
    QString otroPrefijo = timbre;
    // Both the element prefix and its xmlns declaration are renamed so the XML stays well-formed;
    // the namespace URI is unchanged, so the RFC is still expected.
    otroPrefijo.replace(u"tfd:"_s, u"timbre:"_s).replace(u"xmlns:tfd="_s, u"xmlns:timbre="_s);
    QString otroEspacio = timbre;
    // Same prefix but another namespace URI, so a lookup by namespace finds nothing and an empty
    // RFC is expected.
    otroEspacio.replace(u"http://www.sat.gob.mx/TimbreFiscalDigital"_s, u"http://example.com/Timbre"_s);
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "prefijo tfd")) << motor << timbre << u"SPR190613I52"_s;
        QTest::newRow(NombreFila(motor, "otro prefijo")) << motor << otroPrefijo << u"SPR190613I52"_s;
        QTest::newRow(NombreFila(motor, "otro espacio")) << motor << otroEspacio << QString();
        // An unterminated tag cannot be parsed, so nothing is found.
        QTest::newRow(NombreFila(motor, "no es xml")) << motor << u"<tfd:Timbre"_s << QString();
        // An empty string is stored as a NULL column by the insert below.
        QTest::newRow(NombreFila(motor, "sin timbre")) << motor << QString() << QString();
        QTest::newRow(NombreFila(motor, "sin documento")) << motor << u"-"_s << QString();
    }
}

void tst_ReporteTimbre::rfcProvCertif()
{
    QFETCH(QString, motor);
    QFETCH(QString, timbrado);
    QFETCH(QString, rfc);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    // Each XML fixture must carry the expected RFC attribute, so an empty result can come only
    // from the namespace or the parsing; rows without "xmlns" pass unchecked.
    QVERIFY(timbrado == u"-"_s || !timbrado.contains(u"xmlns"_s) ||
            timbrado.contains(u"RfcProvCertif=\"SPR190613I52\""_s));
    if (timbrado != u"-"_s)
        QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, TIMBRADO) VALUES ('A', 125, ?)"_s,
                         {timbrado.isEmpty() ? QVariant() : QVariant(timbrado)}));
    QCOMPARE(Reporte::TraeRfcProvCertif(u"A"_s, 125), rfc);
}

#include "tst_ReporteTimbre.moc"
