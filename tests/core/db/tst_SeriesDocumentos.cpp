/*
 * Checks which folder SeriesDocumentos::CarpetaDeSerie returns for a printout's series, on each
 * database engine. Each row empties SUCURSALES and writes branches B1 and B2, then fills every
 * folder column with the text "branch/column", so the folder returned shows which branch and which
 * column won. The row's series values are then written into chosen series columns before the
 * lookup. Rows cover invoice over credit note, a later branch over an earlier one, each other
 * document kind, blanks around the series, payment series counting only for receipts, and no
 * match.
 */
#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

#include "core/db/SeriesDocumentos.h"

#include <QTest>

using namespace Qt::StringLiterals;
using SeriesDocumentos::ListaCarpetas;

namespace {

// One series assignment: the branch row to update, and the value written into its series column.
struct Sucursal {
    QString sucursal;
    QString columna; // the series column the branch declares the series in
    QString serie;
};

} // namespace

// Registered so the list of assignments and the folder list kind can be stored in QTest data
// columns.
Q_DECLARE_METATYPE(QList<Sucursal>)
Q_DECLARE_METATYPE(ListaCarpetas)

// The folder a printout's series writes to: each branch names one folder
// per kind, the first of the driver's columns that holds the series in the
// last branch that holds it decides.
class tst_SeriesDocumentos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every row: it ends the case that FabricaCfdi::PrepararCaso set up, and then
    // cleans the test base.
    void cleanup()
    {
        FabricaCfdi::TerminarCaso();
        m_base.Limpiar();
    }
    void carpetaDeImpresion_data();
    void carpetaDeImpresion();

private:
    BaseDePrueba m_base;
    // Passed to FabricaCfdi::PrepararCaso with each row.
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_SeriesDocumentos)

void tst_SeriesDocumentos::carpetaDeImpresion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QList<Sucursal>>("sucursales");
    QTest::addColumn<ListaCarpetas>("lista");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("carpeta"); // branch/column of the folder, empty for none
    const auto D = ListaCarpetas::Documentos;
    const auto R = ListaCarpetas::Recibos;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // B1 holds X as both an invoice and a credit note series. The expected B1/RUTAFACT shows
        // that the invoice column is chosen over the credit note column.
        QTest::newRow(NombreFila(motor, "factura antes que nota"))
            << motor << QList<Sucursal>{{u"B1"_s, u"SERIEFACTURA"_s, u"X"_s}, {u"B1"_s, u"SERIENOTACREDITO"_s, u"X"_s}}
            << D << u"X"_s << u"B1/RUTAFACT"_s;
        // X is a credit note series in B1 and an invoice series in B2. The folder comes from B2.
        QTest::newRow(NombreFila(motor, "la ultima sucursal gana"))
            << motor
            << QList<Sucursal>{{u"B1"_s, u"SERIENOTACREDITO"_s, u"X"_s}, {u"B2"_s, u"SERIEFACTURA"_s, u"X"_s}}
            << D << u"X"_s << u"B2/RUTAFACT"_s;
        // Each pair joins a series column to the folder column expected for it, which adds one row
        // per remaining document kind.
        for (const auto &[columna, carpeta] :
             {std::pair{u"SERIENOTACARGO"_s, u"RUTANCA"_s}, std::pair{u"SERIENOTADESCUENTO"_s, u"RUTANDC"_s},
              std::pair{u"SERIETRASLADO"_s, u"RUTATRAS"_s}, std::pair{u"SERIECOTIZACIONES"_s, u"RUTACOT"_s}}) {
            // The bytes are held in a local so that the pointer handed to NombreFila stays valid
            // while the row is named.
            const QByteArray caso = columna.toUtf8();
            QTest::newRow(NombreFila(motor, caso.constData()))
                << motor << QList<Sucursal>{{u"B1"_s, columna, u"X"_s}} << D << u"X"_s << u"B1/"_s + carpeta;
        }
        // The stored value is " X  " and the lookup is "X ". They still match, so blanks on either
        // side do not count.
        QTest::newRow(NombreFila(motor, "blancos alrededor"))
            << motor << QList<Sucursal>{{u"B1"_s, u"SERIEFACTURA"_s, u" X  "_s}} << D << u"X "_s
            << u"B1/RUTAFACT"_s;
        // With the Documentos list, a payment series finds no folder.
        QTest::newRow(NombreFila(motor, "serie de pago sin recibos"))
            << motor << QList<Sucursal>{{u"B1"_s, u"SERIEPAGO"_s, u"X"_s}} << D << u"X"_s << QString();
        QTest::newRow(NombreFila(motor, "serie de pago"))
            << motor << QList<Sucursal>{{u"B1"_s, u"SERIEPAGO"_s, u"X"_s}} << R << u"X"_s << u"B1/RUTAPAG"_s;
        // With the Recibos list, an invoice series of the same value wins over the payment series.
        QTest::newRow(NombreFila(motor, "recibo con serie de factura"))
            << motor << QList<Sucursal>{{u"B1"_s, u"SERIEPAGO"_s, u"X"_s}, {u"B1"_s, u"SERIEFACTURA"_s, u"X"_s}}
            << R << u"X"_s << u"B1/RUTAFACT"_s;
        QTest::newRow(NombreFila(motor, "ninguna")) << motor << QList<Sucursal>{{u"B1"_s, u"SERIEFACTURA"_s, u"Y"_s}}
                                                    << D << u"X"_s << QString();
        // An empty stored series and a blank lookup find no folder.
        QTest::newRow(NombreFila(motor, "serie vacia"))
            << motor << QList<Sucursal>{{u"B1"_s, u"SERIEFACTURA"_s, u""_s}} << D << u" "_s << QString();
    }
}

void tst_SeriesDocumentos::carpetaDeImpresion()
{
    QFETCH(QString, motor);
    QFETCH(QList<Sucursal>, sucursales);
    QFETCH(ListaCarpetas, lista);
    QFETCH(QString, serie);
    QFETCH(QString, carpeta);
    // PostgreSQL rows are skipped, with the reason, when no server is available.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    // Each branch's every folder column names itself, each series column is
    // empty unless the row declares the series there.
    const QStringList carpetas = {u"RUTAFACT"_s, u"RUTANCR"_s, u"RUTANCA"_s, u"RUTANDC"_s,
                                  u"RUTATRAS"_s, u"RUTACOT"_s, u"RUTAPAG"_s};
    // For each branch the statement names SUCURSAL, the two series columns and the seven folder
    // columns. That gives ten bound values.
    for (const QString &b : {u"B1"_s, u"B2"_s}) {
        QString sql = u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, SERIENOTACREDITO"_s;
        QVariantList valores = {b, QString(), QString()};
        for (const QString &c : carpetas) {
            sql += u", "_s + c;
            valores << QString(b + u"/"_s + c);
        }
        // One placeholder per value. With ten values this gives "?" followed by nine ", ?".
        sql += u") VALUES (?"_s + u", ?"_s.repeated(int(valores.size()) - 1) + u")"_s;
        QVERIFY(Ejecutar(sql, valores));
    }
    for (const Sucursal &s : sucursales)
        QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET "_s + s.columna + u" = ? WHERE SUCURSAL = ?"_s, {s.serie, s.sucursal}));
    // Starts with a marker, so a call that leaves the output untouched fails the comparison
    // instead of matching an expected empty folder.
    QString vista = u"<sin leer>"_s;
    ErrorBD error;
    // The call must report success even when no folder matches. The empty result is checked
    // through vista.
    QVERIFY2(SeriesDocumentos::CarpetaDeSerie(lista, serie, vista, error), qPrintable(error.descripcion()));
    QCOMPARE(vista, carpeta);
}

#include "tst_SeriesDocumentos.moc"
