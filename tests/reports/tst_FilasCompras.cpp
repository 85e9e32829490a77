/*
 * Checks the purchases report rows, once per database engine, against registers that
 * DatosRegistrosCompra::Preparar loads before each row. filtros_data crosses every engine from
 * BaseDePrueba::Motores with eight cases of supplier, date kind and day. init prepares the engine
 * the row names, filtros builds CriteriosCompras and calls FilasCompras, and cleanup clears the
 * base after each row. Renglones flattens each result row into one string so that whole lists
 * compare in order.
 */
#include "BaseDePrueba.h"
#include "DatosRegistrosCompra.h"
#include "FabricaCompras.h"
#include "Pruebas.h"

#include "reports/RegistroCompras.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModReportes;

namespace {

// "name folio status due", as the rows come.
QStringList Renglones(const FilasInforme &f)
{
    // Builds one string per row from four fields joined by spaces. trimmed drops the trailing
    // space left when the due date is null, since QDate's toString gives an empty text for an
    // invalid date. That is how abc15 reads "ABC 15 GENERADA".
    QStringList r;
    for (int i = 0; i < f.filas.size(); ++i)
        r << QStringList{f.Valor(i, u"NOMBRE"_s).toString(), f.Valor(i, u"FOLIO"_s).toString(),
                         f.Valor(i, u"STATUS"_s).toString(),
                         f.Valor(i, u"FECHAVENCIMIENTO"_s).toDate().toString(u"dd/MM/yyyy"_s)}
                 .join(u' ')
                 .trimmed();
    return r;
}

} // namespace

// The purchases report's rows over registers the purchase save wrote: which
// registers each supplier, date and range give, their status and due date,
// in supplier order.
class tst_FilasCompras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void filtros_data();
    void filtros();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_FilasCompras)

void tst_FilasCompras::init()
{
    // init runs before each data row, so the engine comes from that row. A Postgres row is skipped
    // rather than failed when no server is available.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosRegistrosCompra::Preparar(m_base, motor));
}

void tst_FilasCompras::filtros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("proveedor");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<QStringList>("renglones");
    const QString abc5 = u"ABC 5 GENERADA 31/03/2024"_s;
    const QString abc12 = u"ABC 12 CANCELADO 01/03/2024"_s;
    const QString abarrotes = u"ABARROTES DEL NORTE 13 GENERADA 29/02/2024"_s;
    const QString obrien = u"O'BRIEN 14 GENERADA 31/03/2024"_s;
    const QString abc15 = u"ABC 15 GENERADA"_s;
    struct Caso {
        const char *nombre;
        QString proveedor;
        QString fecha;
        QString dias;
        QStringList renglones;
    };
    const QList<Caso> casos = {
        {"todos por fecha de registro", {}, u"Fecha Registro"_s, u"01/03/2024"_s, {abc5, abc12, obrien}},
        {"un día de registro", {}, u"Fecha Registro"_s, u"28/02/2024"_s, {abarrotes}},
        {"fecha de factura", {}, u"Fecha Factura"_s, u"27/02/2024"_s, {abarrotes}},
        {"vence el 29 de febrero", {}, u"Fecha Vencimiento"_s, u"29/02/2024"_s, {abarrotes}},
        {"vencimiento con 23:59:30", {}, u"Fecha Vencimiento"_s, u"31/03/2024"_s, {abc5, obrien}},
        {"otro texto de fecha", u"ABC"_s, u"Fecha"_s, u"01/01/2000"_s, {abc5, abc12, abc15}},
        {"proveedor y registro", u"O'BRIEN"_s, u"Fecha Registro"_s, u"01/03/2024"_s, {obrien}},
        {"proveedor sin registros en el rango", u"ABARROTES DEL NORTE"_s, u"Fecha Registro"_s, u"01/03/2024"_s, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.proveedor << c.fecha << c.dias << c.renglones;
}

void tst_FilasCompras::filtros()
{
    QFETCH(QString, proveedor);
    QFETCH(QString, fecha);
    QFETCH(QString, dias);
    QFETCH(QStringList, renglones);
    CriteriosCompras c;
    if (!proveedor.isEmpty())
        c.proveedor = ProveedorLlamado(proveedor);
    // The "otro texto de fecha" case expects every ABC register, including abc15 with no due date,
    // so a text that FechaDeTexto does not match is expected to filter on no date at all.
    c.fecha = FechaDeTexto(fecha);
    // The same day is both ends of the range. The 23:59:30 case expects registers due late on
    // 31/03/2024 to fall inside a range that ends on that same day.
    c.desde = c.hasta = QDate::fromString(dias, u"dd/MM/yyyy"_s);
    FilasInforme f;
    ErrorBD error;
    QVERIFY2(FilasCompras(c, f, error), qPrintable(error.descripcion()));
    QCOMPARE(f.columnas, ColumnasCompras);
    QCOMPARE(Renglones(f), renglones);
}

#include "tst_FilasCompras.moc"
