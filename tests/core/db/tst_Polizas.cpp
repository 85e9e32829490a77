/*
 * Checks the three voucher queries of Polizas against sales documents that init inserts on each
 * engine. poliza covers one invoice series and folio, polizaNC covers a note of a given kind, and
 * polizaGENERAL covers a whole month. The data has January invoices, one February invoice, a
 * series and folio repeated in another branch, and one note of each of three kinds. Lineas
 * flattens the result rows into pipe-joined text, so a whole voucher is compared at once.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Polizas.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QTest>

namespace {

// A sales document header with what the vouchers read of it.
void Documento(const char *tabla, const QString &sucursal, const QString &serie, int folio, const QString &nombre,
               double subtotal, double impuesto, const QVariant &ingresoPor, const QDateTime &fecha)
{
    // The table name is spliced into the text because placeholders carry only values. TOTAL is
    // derived as subtotal plus tax, and every document goes in uncancelled.
    Consulta alta(QStringLiteral("INSERT INTO ") + QLatin1String(tabla) +
                  QStringLiteral(" (SUCURSAL, SERIE, FOLIO, NOMBRE, SUBTOTAL, TOTALIMPUESTO, TOTAL, INGRESOPOR, "
                                 "FECHA, CANCELADA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    alta << sucursal << serie << folio << nombre << subtotal << impuesto << subtotal + impuesto << ingresoPor
         << fecha;
    // QVERIFY2 returns only from this helper, so a failed insert marks the test failed with the
    // driver's error text while init goes on.
    QVERIFY2(alta.Ejecutar(), qPrintable(alta.Error().descripcion()));
}

// Each line as "tipo|campo|cargo|abono" (and "serie|...|fecha" for the month),
// with amounts to two decimals and NULL written as "-".
QString Importe(const QVariant &v)
{
    // Two fixed decimals keep the comparisons stable: a total of 100 + 16 reads 116.00.
    return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'f', 2);
}

QStringList Lineas(const Polizas::Resultado &r, bool conSerie)
{
    QStringList lineas;
    for (const QSqlRecord &f : r.filas) {
        QStringList campos;
        // Only the month voucher carries serie and fecha, so they are read only when asked for.
        if (conSerie)
            campos << f.value(QStringLiteral("serie")).toString();
        campos << f.value(QStringLiteral("tipo")).toString()
               << (f.value(QStringLiteral("campo")).isNull() ? QStringLiteral("-")
                                                              : f.value(QStringLiteral("campo")).toString())
               << Importe(f.value(QStringLiteral("cargo"))) << Importe(f.value(QStringLiteral("abono")));
        if (conSerie)
            campos << f.value(QStringLiteral("fecha")).toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
        lineas << campos.join(QLatin1Char('|'));
    }
    return lineas;
}

// Mid-January with a time of day, and February 1 at midnight. The month query must leave out a
// document dated at the very first moment of the next month.
const QDateTime Enero(QDate(2026, 1, 15), QTime(10, 30));
const QDateTime Febrero(QDate(2026, 2, 1), QTime(0, 0));

} // namespace

class tst_Polizas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void polizaDeFactura_data() { AgregarMotores(); }
    void polizaDeFactura();
    void polizaDeNotas_data() { AgregarMotores(); }
    void polizaDeNotas();
    void polizaDelMes_data() { AgregarMotores(); }
    void polizaDelMes();

private:
    BaseDePrueba m_base;
};

void tst_Polizas::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    Documento("FACTURAS", "MATRIZ", "A", 9, "JUAN PEREZ", 100, 16, QStringLiteral("HONORARIOS"), Enero);
    // INGRESOPOR is null here, and the expected lines read it as a sale.
    Documento("FACTURAS", "MATRIZ", "A", 10, "ANA LOPEZ", 200, 32, QVariant(), Enero);
    // The same series and folio in another branch.
    Documento("FACTURAS", "NORTE", "A", 10, "LUIS DIAZ", 50, 8, QStringLiteral("VENTA"), Enero);
    // A subtotal of 1 with no tax is the only document of month 2, and it still yields three
    // lines.
    Documento("FACTURAS", "MATRIZ", "A", 11, "FUERA DE MES", 1, 0, QVariant(), Febrero);
    Documento("NOTASCRED", "MATRIZ", "NC", 1, "ANA LOPEZ", 20, 3.2, QStringLiteral(" DEVOLUCION"), Enero);
    Documento("NOTASCARGO", "MATRIZ", "ND", 1, "JUAN PEREZ", 10, 1.6, QStringLiteral(" INTERESES"), Enero);
    Documento("NOTASDESC", "MATRIZ", "DS", 1, "LUIS DIAZ", 5, 0.8, QVariant(), Enero);
}

void tst_Polizas::polizaDeFactura()
{
    const auto r = Polizas::poliza(ModEstandar::ConexionPrincipal(), QStringLiteral("A"), 9);
    QVERIFY2(r.ok, qPrintable(r.error.descripcion()));
    // Folio 9: the customer is charged the total 116 = 100 + 16 as tipo 1. The income of 100 and
    // the tax of 16 are credited as tipos 2 and 3, and the tax label keeps its trailing space.
    QCOMPARE(Lineas(r, false), QStringList({QStringLiteral("1|JUAN PEREZ|116.00|-"),
                                            QStringLiteral("2|INGRESO POR HONORARIOS|-|100.00"),
                                            QStringLiteral("3|IVA POR PAGAR |-|16.00")}));

    // No concept of income: a sale. Both branches' documents are listed, each kind together.
    const auto dos = Polizas::poliza(ModEstandar::ConexionPrincipal(), QStringLiteral("A"), 10);
    QVERIFY(dos.ok);
    QCOMPARE(Lineas(dos, false), QStringList({QStringLiteral("1|ANA LOPEZ|232.00|-"),
                                              QStringLiteral("1|LUIS DIAZ|58.00|-"),
                                              QStringLiteral("2|INGRESO POR VENTA|-|200.00"),
                                              QStringLiteral("2|INGRESO POR VENTA|-|50.00"),
                                              QStringLiteral("3|IVA POR PAGAR |-|32.00"),
                                              QStringLiteral("3|IVA POR PAGAR |-|8.00")}));

    // A series with no documents is no error: the result is ok with no rows.
    const auto ninguna = Polizas::poliza(ModEstandar::ConexionPrincipal(), QStringLiteral("Z"), 1);
    QVERIFY(ninguna.ok);
    QVERIFY(ninguna.filas.isEmpty());
}

void tst_Polizas::polizaDeNotas()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const auto credito = Polizas::polizaNC(db, QStringLiteral("NC"), 1, 1);
    QVERIFY2(credito.ok, qPrintable(credito.error.descripcion()));
    // Credit note: the returned 20 and its tax of 3.20 are charged, and the customer is credited
    // the total of 23.20.
    QCOMPARE(Lineas(credito, false), QStringList({QStringLiteral("1|EGRESO POR DEVOLUCION|20.00|-"),
                                                  QStringLiteral("1|IVA|3.20|-"),
                                                  QStringLiteral("2|ANA LOPEZ|-|23.20")}));
    const auto cargo = Polizas::polizaNC(db, QStringLiteral("ND"), 1, 2);
    QCOMPARE(Lineas(cargo, false).first(), QStringLiteral("1|EGRESO POR INTERESES|10.00|-"));
    // A note without a concept has no text on that line.
    const auto descuento = Polizas::polizaNC(db, QStringLiteral("DS"), 1, 3);
    QCOMPARE(Lineas(descuento, false).first(), QStringLiteral("1|-|5.00|-"));
    // The kind picks the table: a credit note's series is no debit note.
    QVERIFY(Polizas::polizaNC(db, QStringLiteral("NC"), 1, 2).filas.isEmpty());
    // Kind 4 matches no note and still reports ok with no rows.
    const auto otro = Polizas::polizaNC(db, QStringLiteral("NC"), 1, 4);
    QVERIFY(otro.ok);
    QVERIFY(otro.filas.isEmpty());
}

void tst_Polizas::polizaDelMes()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The month is passed as text and the year as a number, so "1" with 2026 selects January 2026.
    const auto r = Polizas::polizaGENERAL(db, QStringLiteral("1"), 2026);
    QVERIFY2(r.ok, qPrintable(r.error.descripcion()));
    // In these expected lines a null concept gives a null campo, and the IVA label has no trailing
    // space.
    const QStringList lineas = Lineas(r, true);
    // Sorted by the text of series and folio: A10 before A9; February left out.
    QCOMPARE(lineas, QStringList({
                         QStringLiteral("A10|1|ANA LOPEZ|232.00|-|2026-01-15"),
                         QStringLiteral("A10|1|LUIS DIAZ|58.00|-|2026-01-15"),
                         QStringLiteral("A10|2|-|-|200.00|2026-01-15"),
                         QStringLiteral("A10|2|INGRESO PORVENTA|-|50.00|2026-01-15"),
                         QStringLiteral("A10|3|IVA POR PAGAR|-|32.00|2026-01-15"),
                         QStringLiteral("A10|3|IVA POR PAGAR|-|8.00|2026-01-15"),
                         QStringLiteral("A9|1|JUAN PEREZ|116.00|-|2026-01-15"),
                         QStringLiteral("A9|2|INGRESO PORHONORARIOS|-|100.00|2026-01-15"),
                         QStringLiteral("A9|3|IVA POR PAGAR|-|16.00|2026-01-15"),
                         QStringLiteral("DS1|1|-|-|5.00|2026-01-15"),
                         QStringLiteral("DS1|1|IVA|-|0.80|2026-01-15"),
                         QStringLiteral("DS1|2|LUIS DIAZ|5.80|-|2026-01-15"),
                         QStringLiteral("NC1|1|EGRESO POR DEVOLUCION|-|20.00|2026-01-15"),
                         QStringLiteral("NC1|1|IVA|-|3.20|2026-01-15"),
                         QStringLiteral("NC1|2|ANA LOPEZ|23.20|-|2026-01-15"),
                         QStringLiteral("ND1|1|JUAN PEREZ|11.60|-|2026-01-15"),
                         QStringLiteral("ND1|2|INGRESO POR INTERESES|-|10.00|2026-01-15"),
                         QStringLiteral("ND1|3|IVA POR PAGAR|-|1.60|2026-01-15"),
                     }));

    // February holds only folio 11, whose three lines appear even with zero tax. March holds
    // nothing.
    QCOMPARE(Polizas::polizaGENERAL(db, QStringLiteral("2"), 2026).filas.size(), 3);
    QVERIFY(Polizas::polizaGENERAL(db, QStringLiteral("3"), 2026).filas.isEmpty());
    // A month name, a number past 12 and an empty string are each rejected with an error set, not
    // treated as an empty month.
    for (const QString &mes : {QStringLiteral("enero"), QStringLiteral("13"), QString()}) {
        const auto rechazo = Polizas::polizaGENERAL(db, mes, 2026);
        QVERIFY(!rechazo.ok);
        QVERIFY(rechazo.error.hay());
    }
}

KANTELO_PRUEBA(tst_Polizas)
#include "tst_Polizas.moc"
