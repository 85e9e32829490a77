/*
 * Checks the collections rows ModReportes returns over the DatosCobranza world on each engine, for
 * both the pre-3.3 payment model and the receipt model. Renglones reduces each row to one short
 * text line, with amounts run through Numero, so a filtros row compares a single list of strings.
 * filtros also checks which layout InformeDeCobranza picks for the same criteria. valores reads
 * single fields, both for an invoice without payments and for the receipt rows.
 */
#include "BaseDePrueba.h"
#include "DatosCobranza.h"
#include "Pruebas.h"

#include "reports/ModReportes.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace ModReportes;

namespace {

QString Numero(const FilasInforme &f, int fila, const QString &columna)
{
    // The expected strings write amounts as "200", "0" or "80".
    return f.Valor(fila, columna).value<Decimal>().Normalizado().Texto();
}

// Before 3.3 "invoice payment abono status", with receipts "receipt
// invoice abono", as the rows come.
QStringList Renglones(const FilasInforme &f, bool antes33)
{
    QStringList r;
    for (int i = 0; i < f.filas.size(); ++i) {
        const QString factura = f.Valor(i, u"SERIEFAC"_s).toString() + u"-"_s + f.Valor(i, u"FOLIOFAC"_s).toString();
        // The fields are joined with spaces and then trimmed. A null FOLIOPAG leaves a double
        // space, as in "C-1  0", and an empty status leaves no trailing blank.
        if (antes33)
            r << QStringList{factura, f.Valor(i, u"FOLIOPAG"_s).toString(), Numero(f, i, u"ABONO"_s),
                             f.Valor(i, u"ESTATUS"_s).toString()}
                     .join(u' ')
                     .trimmed();
        else
            r << f.Valor(i, u"SERIEPAG"_s).toString() + f.Valor(i, u"FOLIOPAG"_s).toString() + u" "_s + factura +
                     u" "_s + Numero(f, i, u"ABONO"_s);
    }
    return r;
}

} // namespace

// The collections rows of both payment models over DatosCobranza: which
// rows each filter gives, in what order, with which layout, and what an
// invoice without payments or a receipt's settled document shows.
class tst_FilasCobranza : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void filtros_data();
    void filtros();
    void valores_data() { AgregarMotores(); }
    void valores();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_FilasCobranza)

void tst_FilasCobranza::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosCobranza::Preparar(m_base, motor));
}

void tst_FilasCobranza::cleanup()
{
    m_base.Limpiar();
}

void tst_FilasCobranza::filtros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("antes33");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<int>("informe");
    QTest::addColumn<QStringList>("renglones");
    using namespace DatosCobranza;
    // The layout enum is stored as int so it fits the data column.
    const int cobranza = int(InformeCobranza::Cobranza);
    const int todos = int(InformeCobranza::Todos);
    const int pagos = int(InformeCobranza::Pagos);
    struct Caso {
        const char *nombre;
        bool antes33;
        QString cliente;
        QString dias;
        int informe;
        QStringList renglones;
    };
    // JUAN's three payment lines, shared by several pre-3.3 rows.
    const QStringList juan{u"A-1 1 200"_s, u"A-1 2 50"_s, u"B-1 1 100"_s};
    const QList<Caso> casos = {
        {"antes de 3.3, todos", true, {}, {}, todos,
         juan + QStringList{u"A-2 3 10 Cancelado"_s, u"C-1  0"_s}},
        {"antes de 3.3, un cliente", true, Juan, {}, cobranza, juan},
        {"antes de 3.3, un día", true, {}, u"05/02/2026-05/02/2026"_s, cobranza, juan},
        {"antes de 3.3, cliente y días", true, Maria, u"06/02/2026-07/02/2026"_s, cobranza,
         {u"A-2 3 10 Cancelado"_s, u"C-1  0"_s}},
        {"antes de 3.3, rango al revés", true, {}, u"07/02/2026-05/02/2026"_s, cobranza, {}},
        {"recibos, todos", false, {}, {}, pagos, {u"P1 A-1 100"_s, u"P1 A-2 300"_s, u"P3 Z-9 30"_s}},
        {"recibos, cliente y días", false, Juan, u"10/02/2026-11/02/2026"_s, pagos,
         {u"P1 A-1 100"_s, u"P1 A-2 300"_s}},
        {"recibos, 23:59:30 del último día", false, {}, u"11/02/2026-11/02/2026"_s, pagos, {u"P1 A-2 300"_s}},
        {"recibos, el cancelado no", false, Maria, {}, pagos, {u"P3 Z-9 30"_s}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.antes33 << c.cliente << c.dias << c.informe << c.renglones;
}

void tst_FilasCobranza::filtros()
{
    QFETCH(bool, antes33);
    QFETCH(QString, cliente);
    QFETCH(QString, dias);
    QFETCH(int, informe);
    QFETCH(QStringList, renglones);
    CriteriosCobranza c;
    c.antes33 = antes33;
    if (!cliente.isEmpty())
        c.cliente = DatosCobranza::Cliente(cliente);
    // Date filtering is used only when the row has days. "05/02/2026-05/02/2026" splits at the
    // dash into desde and hasta, both 5 February. In the reversed-range row desde falls after
    // hasta and no row comes back.
    c.porFecha = !dias.isEmpty();
    if (c.porFecha) {
        c.desde = QDate::fromString(dias.section(u'-', 0, 0), u"dd/MM/yyyy"_s);
        c.hasta = QDate::fromString(dias.section(u'-', 1, 1), u"dd/MM/yyyy"_s);
    }
    QCOMPARE(int(InformeDeCobranza(c)), informe);
    FilasInforme f;
    ErrorBD error;
    QVERIFY2(FilasCobranza(c, f, error), qPrintable(error.descripcion()));
    QCOMPARE(Renglones(f, antes33), renglones);
}

void tst_FilasCobranza::valores()
{
    FilasInforme f;
    ErrorBD error;
    QVERIFY2(FilasCobranza({.antes33 = true}, f, error), qPrintable(error.descripcion()));
    // An invoice without payments: no folio, nothing paid, the server's day.
    const int sinPago = int(f.filas.size()) - 1;
    QVERIFY(f.Valor(sinPago, u"FOLIOPAG"_s).isNull());
    // Compared with the workstation's current date.
    QCOMPARE(f.Valor(sinPago, u"FECHA"_s).toDateTime().date(), QDate::currentDate());
    QCOMPARE(Numero(f, sinPago, u"TOTALFAC"_s), u"80"_s);
    QCOMPARE(f.Valor(sinPago, u"NOMBRE"_s).toString(), DatosCobranza::Maria);
    // Each line's own invoice: its total and its balance now.
    QCOMPARE(Numero(f, 0, u"TOTALFAC"_s), u"500"_s);
    QCOMPARE(Numero(f, 0, u"SALDOFAC"_s), u"250"_s);
    QCOMPARE(Numero(f, 2, u"TOTALFAC"_s), u"100"_s);
    QCOMPARE(Numero(f, 2, u"SALDOFAC"_s), u"0"_s);
    // The first payment's date is read as 2026-02-08 10:00 UTC.
    QCOMPARE(f.Valor(0, u"FECHA"_s).toDateTime(),
             QDateTime(QDate(2026, 2, 8), QTime(10, 0), QTimeZone::utc()));
    QCOMPARE(f.Valor(0, u"FORMAPAGO"_s).toString(), u"EFECTIVO"_s);

    // With receipts: the invoice's total, else the balance before; the
    // receipt's stamp and the document's UUID; one customer's own name.
    QVERIFY2(FilasCobranza({.cliente = DatosCobranza::Cliente(DatosCobranza::Maria)}, f, error),
             qPrintable(error.descripcion()));
    // Filtered to MARIA, the receipt model gives a single row.
    QCOMPARE(f.filas.size(), 1);
    QCOMPARE(Numero(f, 0, u"TOTALFAC"_s), u"80"_s);
    QCOMPARE(Numero(f, 0, u"SALDOFAC"_s), u"50"_s);
    QCOMPARE(f.Valor(0, u"ESTATUS"_s).toString(), u"G"_s);
    QCOMPARE(f.Valor(0, u"UUID"_s).toString(), u"UUID-P3"_s);
    QCOMPARE(f.Valor(0, u"UUIDFACREF"_s).toString(), u"UUID-Z9"_s);
    QCOMPARE(f.Valor(0, u"NPARCIALIDAD"_s).toInt(), 1);
    QCOMPARE(f.Valor(0, u"NOMBRE"_s).toString(), DatosCobranza::Maria);
    QCOMPARE(f.Valor(0, u"CONTRIBUYENTE"_s).toString(), DatosCobranza::Maria);
    // With default criteria the first row's invoice total is 500 again.
    QVERIFY2(FilasCobranza({}, f, error), qPrintable(error.descripcion()));
    QCOMPARE(Numero(f, 0, u"TOTALFAC"_s), u"500"_s);
}

#include "tst_FilasCobranza.moc"
