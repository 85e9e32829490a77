/*
 * Checks the cash cut in two ways. partes feeds PartesTicket a ticket's payments with no database,
 * while filtros and columnas read FilasCorteCaja over data that DatosCorteCaja::Preparar loads per
 * engine before each row. init tells the two apart by the test function's name, since only the
 * database tests carry a motor column, and cleanup clears the base after each row. Renglones turns
 * each row into a "cashier|form|concept|folio|amount" string so whole result lists compare in
 * order.
 */
#include "BaseDePrueba.h"
#include "DatosCorteCaja.h"
#include "Pruebas.h"

#include "reports/CorteCaja.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace ModReportes;

namespace {

// "cashier|form|kind|folio|amount", as the rows come.
QStringList Renglones(const FilasInforme &f)
{
    // Amounts go through Normalizado so the compared text is the same on both engines, as in
    // "300". A row with no form of payment gives an empty field, as in "CAJERO||TICKET|6|-500".
    QStringList r;
    for (int i = 0; i < f.filas.size(); ++i)
        r << QStringList{f.Valor(i, u"Quien"_s).toString(), f.Valor(i, u"FormaPago"_s).toString(),
                         f.Valor(i, u"Concepto"_s).toString(), f.Valor(i, u"Folio"_s).toString(),
                         f.Valor(i, u"Importe"_s).value<Decimal>().Normalizado().Texto()}
                 .join(u'|');
    return r;
}

} // namespace

// The cash cut's rows over DatosCorteCaja: which documents each branch and
// range give, under which cashier and form of payment, with what amount;
// and how a ticket's payments split into forms.
class tst_FilasCorteCaja : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void partes_data();
    void partes();

    void init();
    void cleanup();
    void filtros_data();
    void filtros();
    void columnas_data() { AgregarMotores(); }
    void columnas();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_FilasCorteCaja)

void tst_FilasCorteCaja::partes_data()
{
    QTest::addColumn<QStringList>("pagos"); // cash, card, vouchers, other, change, amount
    QTest::addColumn<QString>("partes");
    const auto fila = [](const char *nombre, const QString &pagos, const QString &partes) {
        QTest::newRow(nombre) << pagos.split(u' ') << partes;
    };
    // These are the splits the cases expect. With 20 10 5 5, change 10 and amount 30, cash is 20 −
    // 10 = 10 and the other forms pass unchanged: 10 + 10 + 5 + 5 = 30. When the forms do not add
    // up to the amount, or the change exceeds the cash, the whole amount is listed as cash. A
    // negative or zero amount gives one part with an empty form.
    fila("efectivo con cambio", u"200 0 0 0 100 100"_s, u"EFECTIVO 100"_s);
    fila("sólo tarjeta", u"0 150 0 0 0 150"_s, u"Tarjeta de Credito 150"_s);
    fila("efectivo y tarjeta", u"50 70 0 0 0 120"_s, u"EFECTIVO 50; Tarjeta de Credito 70"_s);
    fila("las cuatro formas", u"20 10 5 5 10 30"_s, u"EFECTIVO 10; Tarjeta de Credito 10; Vales 5; Otros 5"_s);
    fila("no suman el importe", u"50 0 50 0 0 80"_s, u"EFECTIVO 80"_s);
    fila("cambio mayor que el efectivo", u"10 100 0 0 20 90"_s, u"EFECTIVO 90"_s);
    fila("sin cambio guardado", u"200 0 0 0 0 100"_s, u"EFECTIVO 100"_s);
    fila("vales primero sin efectivo", u"0 0 40 10 0 50"_s, u"Vales 40; Otros 10"_s);
    fila("ingreso de la caja", u"0 0 0 -500 0 -500"_s, u" -500"_s);
    fila("ninguna forma", u"0 0 0 0 0 0"_s, u" 0"_s);
}

void tst_FilasCorteCaja::partes()
{
    QFETCH(QStringList, pagos);
    QFETCH(QString, partes);
    PagosTicket t;
    // Positions 0 to 3 are the four forms in the order the pagos column lists them; position 4 is
    // the change and position 5 the amount.
    for (int i = 0; i < 4; ++i)
        t.pagos[i] = Decimal::Leer(pagos[i]);
    t.cambio = Decimal::Leer(pagos[4]);
    t.importe = Decimal::Leer(pagos[5]);
    QStringList r;
    for (const ParteTicket &p : PartesTicket(t))
        r << p.formaPago + u' ' + p.importe.Normalizado().Texto();
    QCOMPARE(r.join(u"; "_s), partes);
}

void tst_FilasCorteCaja::init()
{
    // The partes rows have no motor column, and QFETCH on a missing column fails the test, so init
    // must return before reaching it.
    if (QByteArray(QTest::currentTestFunction()).startsWith("partes"))
        return;
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosCorteCaja::Preparar(m_base, motor));
}

void tst_FilasCorteCaja::cleanup()
{
    m_base.Limpiar();
}

void tst_FilasCorteCaja::filtros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("sucursal");
    QTest::addColumn<int>("dias");
    QTest::addColumn<QStringList>("renglones");
    const QStringList norte = {u"SUPERVISOR|EFECTIVO|TICKET|8|30"_s, u"SUPERVISOR|Vales|TICKET|9|40"_s};
    const QStringList matriz = {
        u"CAJERO||TICKET|6|-500"_s,
        u"CAJERO|EFECTIVO|ABONO|1|300"_s,
        u"CAJERO|EFECTIVO|ABONO|1|300"_s,
        u"CAJERO|EFECTIVO|ABONO|1|300"_s,
        u"CAJERO|EFECTIVO|ABONO|2|0"_s,
        u"CAJERO|EFECTIVO|TICKET|1|100"_s,
        u"CAJERO|EFECTIVO|TICKET|3|50"_s,
        u"CAJERO|EFECTIVO|TICKET|4|80"_s,
        u"CAJERO|EFECTIVO|TICKET|5|0"_s,
        u"CAJERO|Tarjeta de Credito|TICKET|2|150"_s,
        u"CAJERO|Tarjeta de Credito|TICKET|3|70"_s,
    };
    // A second day adds ticket 7. Index 9 places it after EFECTIVO TICKET 5 and before the card
    // rows, which is where the expected order puts it.
    QStringList dosDias = matriz;
    dosDias.insert(9, u"CAJERO|EFECTIVO|TICKET|7|25"_s);
    struct Caso {
        const char *nombre;
        QString sucursal;
        int dias;
        QStringList renglones;
    };
    const QList<Caso> casos = {
        {"todas las sucursales", {}, 1, matriz + norte},
        {"una sucursal", u"S2"_s, 1, norte},
        {"la otra", u"S1"_s, 1, matriz},
        {"dos días", u"S1"_s, 2, dosDias},
        {"sucursal sin documentos", u"S9"_s, 1, {}},
        {"rango al revés", {}, 0, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.sucursal << c.dias << c.renglones;
}

void tst_FilasCorteCaja::filtros()
{
    QFETCH(QString, sucursal);
    QFETCH(int, dias);
    QFETCH(QStringList, renglones);
    CriteriosCorteCaja c;
    if (!sucursal.isEmpty())
        c.sucursal = sucursal;
    c.desde = DatosCorteCaja::Dia;
    // hasta lies dias − 1 days after Dia. A value of 1 gives that day alone, 2 adds the following
    // day, and 0 gives the day before, a reversed range that expects no rows.
    c.hasta = DatosCorteCaja::Dia.addDays(dias - 1);
    FilasInforme f;
    ErrorBD error;
    QVERIFY2(FilasCorteCaja(c, f, error), qPrintable(error.descripcion()));
    QCOMPARE(Renglones(f), renglones);
}

// What one payment line and one ticket carry besides their amounts.
void tst_FilasCorteCaja::columnas()
{
    CriteriosCorteCaja c;
    // This is one day of branch S1, so the rows follow the matriz list. Rows 1 to 3 are the ABONO
    // 1 lines, with rows 1 and 3 expected to share one document. Row 4 is the cancelled ABONO 2 at
    // 0, row 5 is TICKET 1, and row 8 is the cancelled TICKET 5.
    c.desde = c.hasta = DatosCorteCaja::Dia;
    c.sucursal = u"S1"_s;
    FilasInforme f;
    ErrorBD error;
    QVERIFY2(FilasCorteCaja(c, f, error), qPrintable(error.descripcion()));
    QCOMPARE(f.columnas, ColumnasCorteCaja);
    QVERIFY(f.filas.size() > 4);
    QCOMPARE(f.Valor(1, u"Descripcion"_s).toString(), u"Matriz"_s);
    QCOMPARE(f.Valor(1, u"Nombre"_s).toString(), u"JUAN PEREZ"_s);
    QCOMPARE(f.Valor(1, u"Status"_s).toString(), u"Generada"_s);
    QCOMPARE(f.Valor(1, u"SerieReferencia"_s).toString(), u"A"_s);
    QCOMPARE(f.Valor(1, u"FolioReferencia"_s).toInt(), 1);
    QCOMPARE(f.Valor(2, u"FolioReferencia"_s).toInt(), 2);
    QCOMPARE(f.Valor(1, u"DOCUMENTO"_s), f.Valor(3, u"DOCUMENTO"_s));
    QCOMPARE(f.Valor(4, u"Status"_s).toString(), u"Cancelada"_s);
    QCOMPARE(f.Valor(5, u"Concepto"_s).toString(), u"TICKET"_s);
    QCOMPARE(f.Valor(5, u"Serie"_s).toString(), u"A"_s);
    QCOMPARE(f.Valor(5, u"Fecha"_s).toDateTime(),
             QDateTime(DatosCorteCaja::Dia, QTime(9, 0), QTimeZone::utc()));
    QVERIFY(f.Valor(1, u"DOCUMENTO"_s) != f.Valor(5, u"DOCUMENTO"_s));
    QCOMPARE(f.Valor(8, u"Status"_s).toString(), u"Cancelada"_s);
    QCOMPARE(f.Valor(8, u"Monto"_s).value<Decimal>(), Decimal());
}

#include "tst_FilasCorteCaja.moc"
