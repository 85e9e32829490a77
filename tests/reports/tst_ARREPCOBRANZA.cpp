#include "BaseDePrueba.h"
#include "DatosCobranza.h"
#include "Pruebas.h"
#include "TextoReferencia.h"

#include "reports/ARREPCOBRANZA.h"
#include "reports/ModReportes.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModReportes;

// The three collections layouts as pdftotext reads their PDF, against
// references that are the same on both engines: each invoice's total once,
// the amounts applied, the balances and "Saldo Total"; a cancelled payment
// on its light red band and out of the totals.
class tst_ARREPCOBRANZA : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void referencias_data();
    void referencias();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_ARREPCOBRANZA)

void tst_ARREPCOBRANZA::initTestCase()
{
    RegistrarConversionesDecimal();
}

void tst_ARREPCOBRANZA::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosCobranza::Preparar(m_base, motor));
    // An invoice without payments is dated today: out of the references.
    QVERIFY(Ejecutar(u"DELETE FROM FACTURAS WHERE SERIE = 'C'"_s));
}

void tst_ARREPCOBRANZA::cleanup()
{
    m_base.Limpiar();
}

void tst_ARREPCOBRANZA::referencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *caso : {"ARREPCOBRANZA", "ARREPCOBRANZATODOS", "ARREPCOBRANZAPAG"})
            QTest::newRow(NombreFila(motor, caso)) << motor << QString::fromLatin1(caso);
}

void tst_ARREPCOBRANZA::referencias()
{
    QFETCH(QString, caso);
    CriteriosCobranza c;
    c.antes33 = caso != u"ARREPCOBRANZAPAG"_s;
    if (caso == u"ARREPCOBRANZA"_s)
        c.cliente = DatosCobranza::Cliente(DatosCobranza::Juan);
    FilasInforme filas;
    ErrorBD error;
    QVERIFY2(FilasCobranza(c, filas, error), qPrintable(error.descripcion()));
    const FilasInforme leidas = filas;
    std::shared_ptr<ArCobranza> informe;
    if (caso == u"ARREPCOBRANZA"_s)
        informe = std::make_shared<ARREPCOBRANZA>(std::move(filas));
    else if (caso == u"ARREPCOBRANZATODOS"_s)
        informe = std::make_shared<ARREPCOBRANZATODOS>(std::move(filas));
    else
        informe = std::make_shared<ARREPCOBRANZAPAG>(std::move(filas));
    QVERIFY(informe->Ejecutar());
    QVERIFY(informe->Pages());
    const QString diferencia =
        TextoReferencia::Comparar(*informe->Pages(), u"reports/referencias/"_s + caso + u".txt"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));

    // Every band light red exactly where its payment is cancelled.
    int rojas = 0;
    for (const PaginaDocumento &p : informe->Pages()->paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.tipo == ElementoDocumento::Tipo::Rectangulo && e.seccion == u"Detail"_s) {
                const bool cancelado = leidas.Valor(e.fila, u"ESTATUS"_s).toString() == PagoCancelado;
                QCOMPARE(e.fondo, cancelado ? ArCobranza::ColorCancelado : QColor(Qt::white));
                rojas += cancelado;
            }
    QCOMPARE(rojas, caso == u"ARREPCOBRANZATODOS"_s ? 1 : 0);
}

#include "tst_ARREPCOBRANZA.moc"
