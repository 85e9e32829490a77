/*
 * Runs the related-documents sub-layout ArSubDR on a single in-memory row, with no database, and
 * checks each printed text by control name. The date column takes four forms across the data rows
 * to show how FECHA is rendered. A date-time string and a QDateTime both print as month/day/year,
 * text that is no date prints unchanged, and a null value prints empty.
 */
#include "Pruebas.h"

#include "printouts/cfdi33/ArSubDR.h"

#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_ArSubDR : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fechas_data();
    void fechas();
};
KANTELO_PRUEBA(tst_ArSubDR)

void tst_ArSubDR::fechas_data()
{
    QTest::addColumn<QVariant>("fecha");
    QTest::addColumn<QString>("impresa");
    // "2019-03-01 10:20:30" prints as 03/01/2019: month, day and four-digit year, with the time
    // dropped.
    QTest::newRow("texto de fecha y hora") << QVariant(u"2019-03-01 10:20:30"_s) << u"03/01/2019"_s;
    QTest::newRow("fecha y hora") << QVariant(QDateTime(QDate(2018, 12, 31), QTime(23, 59)))
                                  << u"12/31/2018"_s;
    QTest::newRow("texto que no es fecha") << QVariant(u"pendiente"_s) << u"pendiente"_s;
    QTest::newRow("nula") << QVariant() << QString();
}

// Each related document prints its series, folio, UUID and date under the
// heading; a date stored as text that is no date prints as stored.
void tst_ArSubDR::fechas()
{
    QFETCH(QVariant, fecha);
    QFETCH(QString, impresa);
    FilasInforme filas;
    filas.columnas = {u"SERIE"_s, u"FOLIO"_s, u"TIPORELACION"_s, u"UUID"_s, u"FECHA"_s};
    // TIPORELACION is supplied, but the expected texts have no entry for it, so the layout must
    // not print it.
    filas.filas = {{u"A"_s, 126, u"04"_s, u"0A1B2C3D-0000-4000-8000-00000000ABCD"_s, fecha}};
    ArSubDR informe;
    // The rows reach the layout through an OrigenFilas data source instead of a query.
    informe.DataSource = std::make_shared<OrigenFilas>(filas);
    QVERIFY(informe.Ejecutar());
    QStringList textos;
    for (const PaginaDocumento &p : informe.Pages()->paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.tipo == ElementoDocumento::Tipo::Texto)
                textos << e.control + u"="_s + e.texto;
    // Order matters: the headings come first, then the row's fields, and the date field carries
    // the case's expected text.
    QCOMPARE(textos,
             (QStringList{u"lblDocumentosRelacionados=DOCUMENTOS RELACIONADOS"_s, u"lblserieDR=Serie "_s,
                          u"lblFolioDR=Folio"_s, u"lblUUIDDR=UUID"_s, u"lblFechaDR=Fecha"_s,
                          u"txtSerieDR=A"_s, u"txtFolio=126"_s,
                          u"txtuuid=0A1B2C3D-0000-4000-8000-00000000ABCD"_s, u"txtFecha="_s + impresa}));
}

#include "tst_ArSubDR.moc"
