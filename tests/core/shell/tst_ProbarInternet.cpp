/*
 * Checks the start-up's internet probe against a local fake site. Each row fills the port into an
 * address template and calls ProbarConexionInternet once. It then compares the probe's result and
 * the number of requests the site recorded. A status of 0 aims the address at a closed port, so
 * nothing can answer.
 */
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "core/shell/ModInternetConecction.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The start-up's internet probe: any answer of the site counts.
class tst_ProbarInternet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void probar_data();
    void probar();
};

void tst_ProbarInternet::probar_data()
{
    QTest::addColumn<QString>("direccion"); // %1: the fake site's port
    QTest::addColumn<int>("estado");        // 0: the site is not there
    QTest::addColumn<bool>("conectado");
    QTest::newRow("sin esquema: se le antepone") << u"127.0.0.1:%1"_s << 200 << true;
    QTest::newRow("esquema en mayúsculas") << u"HTTP://127.0.0.1:%1/"_s << 200 << true;
    QTest::newRow("un error del sitio también es respuesta") << u"127.0.0.1:%1"_s << 500 << true;
    QTest::newRow("nadie escucha") << u"127.0.0.1:%1"_s << 0 << false;
    QTest::newRow("sin dirección") << QString() << 200 << false;
}

void tst_ProbarInternet::probar()
{
    QFETCH(QString, direccion);
    QFETCH(int, estado);
    QFETCH(bool, conectado);
    ServidorFalso sitio;
    QVERIFY(sitio.Iniciar());
    sitio.ResponderXml(estado, {});
    // For status 0 the closed port replaces the live one, so the probe reaches nobody and the site
    // must record no request. Any other status, even 500, must give true and exactly one request.
    const quint16 puerto = estado == 0 ? ServidorFalso::PuertoCerrado() : sitio.Puerto();
    // The row with no address has no %1, so it passes through unchanged and must give false
    // without any request.
    const QString completa = direccion.contains(u"%1"_s) ? direccion.arg(puerto) : direccion;
    QCOMPARE(ModInternetConecction::ProbarConexionInternet(completa), conectado);
    QCOMPARE(sitio.Peticiones().size(), conectado ? 1 : 0);
}

KANTELO_PRUEBA(tst_ProbarInternet)
#include "tst_ProbarInternet.moc"
