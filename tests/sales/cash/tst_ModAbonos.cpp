/*
 * Checks the payment module ModAbonos directly against a test database, once per engine. It saves
 * payments over a customer's listed invoices, cancels them, searches payment lines and reads the
 * printout's rows. Each test creates invoices with crearFactura and builds a capture with Listar
 * and Pago. It then calls GuardarPago, CancelarAbono, BuscarAbonos or RenglonesReporteAbono and
 * reads the tables back through SQL helpers. The tests cover balances, folios, the VAT split,
 * dates, refusals, and all-or-nothing writes under an injected table failure. The last test is a
 * seeded random run whose balances must equal the totals less the live applied lines.
 */
#include "BaseDePrueba.h"
#include "DatosAbonos.h"
#include "FabricaTerceros.h"
#include "FallaPrueba.h"
#include "Pruebas.h"
#include "ZonaHorariaPrueba.h"

#include "sales/cash/ModAbonos.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Fechas.h"
#include "sales/pos/EstadoMostrador.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DatosAbonos;
using ModAbonos::Cancelacion;
using ModEstandar::FacturaAbono;

namespace ModAbonos {
// QCOMPARE finds this overload in the enum's namespace to print Cancelacion values when a check
// fails. QTest frees the returned string with delete[], hence qstrdup.
char *toString(Cancelacion c)
{
    return qstrdup(c == Cancelacion::Cancelado ? "Cancelado" : c == Cancelacion::YaCancelado ? "YaCancelado" : "Fallo");
}
} // namespace ModAbonos

namespace {

// Base date of the invoices; later ones are made a day or a minute after it.
const QDateTime Dia(QDate(2026, 3, 10), QTime(9, 0));

// Pays 'abonos' one after another, each over the list as it then stands
// (the clerk searches again before each payment).
QList<qint32> PagarUnoTrasOtro(qint32 cliente, const QStringList &abonos)
{
    QList<qint32> folios;
    // Listar runs again for each amount, so the single amount goes to the first invoice listed at
    // that moment. A refused save still adds its returned folio to the list, and its error is
    // logged.
    for (const QString &abono : abonos) {
        ErrorBD error;
        folios << ModAbonos::GuardarPago(Pago(cliente, Listar(cliente, {abono})), error);
        if (error.hay())
            qWarning() << error.descripcion();
    }
    return folios;
}

} // namespace

class tst_ModAbonos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void saldos_data();
    void saldos();
    void filasDelPago_data() { AgregarMotores(); }
    void filasDelPago();
    void fechaConServidorEnUtc_data() { AgregarMotores(); }
    void fechaConServidorEnUtc();
    void ivaDelAbono_data();
    void ivaDelAbono();
    void mismaFacturaEnDosSucursales_data() { AgregarMotores(); }
    void mismaFacturaEnDosSucursales();
    void rechazos_data();
    void rechazos();
    void fallaEnUnaTabla_data();
    void fallaEnUnaTabla();
    void cancelacionUnaVez_data() { AgregarMotores(); }
    void cancelacionUnaVez();
    void lineaAntigua_data() { AgregarMotores(); }
    void lineaAntigua();
    void busqueda_data();
    void busqueda();
    void reporte_data() { AgregarMotores(); }
    void reporte();
    void invariante_data() { AgregarMotores(); }
    void invariante();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_ModAbonos)

void tst_ModAbonos::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_ModAbonos::cleanup()
{
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_ModAbonos::saldos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("abonos");
    QTest::addColumn<QString>("saldo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // 3.43 + 3.43 + 3.44 = 10.30 and 175.17 + 175.18 = 350.35, both paid to exactly 0; 580 off
        // 1160 leaves 580.
        QTest::newRow(NombreFila(motor, "10.30 en tres abonos"))
            << motor << u"10.30"_s << QStringList{u"3.43"_s, u"3.43"_s, u"3.44"_s} << u"0"_s;
        QTest::newRow(NombreFila(motor, "350.35 en dos abonos"))
            << motor << u"350.35"_s << QStringList{u"175.17"_s, u"175.18"_s} << u"0"_s;
        QTest::newRow(NombreFila(motor, "1,160.00 menos la mitad"))
            << motor << u"1160"_s << QStringList{u"580.00"_s} << u"580"_s;
    }
}

// Balances are computed exactly: paid in full, an invoice is at exactly 0
// and leaves the list (SALDO − ? on SQLite's REAL kept 8.9e-16 open).
void tst_ModAbonos::saldos()
{
    QFETCH(QString, total);
    QFETCH(QStringList, abonos);
    QFETCH(QString, saldo);
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, total, total, Dia));

    QList<qint32> esperados;
    // Folios run 1, 2, … in payment order.
    for (qint32 i = 1; i <= abonos.size(); ++i)
        esperados << i;
    QCOMPARE(PagarUnoTrasOtro(Cliente(), abonos), esperados);
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 1), saldo);
    // Catches a balance left a hair above zero instead of exactly 0.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM FACTURAS WHERE SALDO > 0 AND SALDO < 0.005"_s), 0);
    QCOMPARE(Listar(Cliente()).size(), saldo == u"0"_s ? 0 : 1);
    // Each payment advances the AC concept's folio by one, so it ends at the number of payments.
    QCOMPARE(Valor(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'AC'"_s).toInt(), abonos.size());
}

// A workstation in Mexico City on a server kept in UTC: the payment and its
// lines carry the workstation's clock.
void tst_ModAbonos::fechaConServidorEnUtc()
{
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    QVERIFY(ZonaHorariaPrueba::ServidorEnUtc(m_base));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"500"_s, u"500"_s, Dia));
    // Each stored date is checked against the workstation clock read just before paying; an empty
    // answer passes, and any text says what was off.
    const QDateTime antes = ZonaHorariaPrueba::Reloj();
    QCOMPARE(PagarUnoTrasOtro(Cliente(), {u"100"_s}), QList<qint32>{1});
    for (const QString &sql : {u"SELECT FECHA FROM PAGOS"_s, u"SELECT CUANDO FROM DETPAGOS"_s}) {
        const QString fuera = ZonaHorariaPrueba::FueraDelReloj(ModEstandar::LeerFecha(Valor(sql)), antes);
        QVERIFY2(fuera.isEmpty(), qPrintable(sql + u": "_s + fuera));
    }
}

// Every column of the header and the lines: the payment's amount is the
// sum of its lines, an invoice with 0 gets no line, texts go in verbatim,
// the form of payment with its two blanks; folios n, n + 1.
void tst_ModAbonos::filasDelPago()
{
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"500"_s, u"500"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 2, u"300"_s, u"300"_s, Dia.addDays(1)));
    QVERIFY(crearFactura(Cliente(), u"S2"_s, u"G"_s, 7, u"116"_s, u"116"_s, Dia.addDays(2)));
    // Setting the AC folio to 41 makes this payment 42 and the next one 43.
    QVERIFY(Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = 41 WHERE CONCEPTO = 'AC'"_s));

    // The 0 on F-2 makes no line, so the amount is 100 + 116 = 216.
    ModAbonos::PagoCapturado p = Pago(Cliente(), Listar(Cliente(), {u"100"_s, u"0"_s, u"116"_s}));
    // The apostrophes in bank and account check that the texts are stored as typed.
    p.banco = u"BANCO D'ORO"_s;
    p.cuenta = u"12'34"_s;
    p.formaPago = u"CHEQUE"_s;
    p.tipoCambio = Decimal(1);
    ErrorBD error;
    QCOMPARE(ModAbonos::GuardarPago(p, error), 42);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QVERIFY(ModEstandar::TicketCobrado);
    // The form of payment is stored as form, bank and account joined by blanks, and the header
    // takes the exchange rate of 1 given here.
    QCOMPARE(Filas(u"SELECT SUCURSAL, ALMACEN, FOLIOPAG, CONCEPTO, CLIENTE, IMPORTE, MONEDA, STATUS, TIPOCAMBIO, "
                   u"FORMAPAGO, QUIEN, DONDE FROM PAGOS"_s),
             QStringList{u"SUCURSAL=S1; ALMACEN=1; FOLIOPAG=42; CONCEPTO=ABO; CLIENTE="_s +
                         QString::number(Cliente()) +
                         u"; IMPORTE=216; MONEDA=P; STATUS=A; TIPOCAMBIO=1; FORMAPAGO=CHEQUE BANCO D'ORO 12'34; "
                         u"QUIEN=CAJERO; DONDE=CAJA1"_s});
    // The header's CUANDO equals its FECHA.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PAGOS WHERE FECHA IS NOT NULL AND CUANDO = FECHA"_s), 1);
    // VAT is taken out at 16%: 100 / 1.16 = 86.2069, rounded to 86.21, and 100 − 86.21 = 13.79;
    // 116 gives 100 and 16. Each line carries exchange rate 0 and its invoice's branch in
    // SUCURSALDOC.
    QCOMPARE(Filas(u"SELECT FOLIOPAG, CONCEPTO, SERIE, FOLIODOC, MONEDA, SUBTOTAL, IVA, TOTAL, TIPOCAMBIO, STATUS, "
                   u"QUIEN, DONDE, SUCURSALDOC FROM DETPAGOS ORDER BY SERIE, FOLIODOC"_s),
             (QStringList{u"FOLIOPAG=42; CONCEPTO=ABO; SERIE=F; FOLIODOC=1; MONEDA=P; SUBTOTAL=86.21; IVA=13.79; "
                          u"TOTAL=100; TIPOCAMBIO=0; STATUS=A; QUIEN=CAJERO; DONDE=CAJA1; SUCURSALDOC=S1"_s,
                          u"FOLIOPAG=42; CONCEPTO=ABO; SERIE=G; FOLIODOC=7; MONEDA=P; SUBTOTAL=100; IVA=16; "
                          u"TOTAL=116; TIPOCAMBIO=0; STATUS=A; QUIEN=CAJERO; DONDE=CAJA1; SUCURSALDOC=S2"_s}));
    // 500 − 100 = 400 on F-1, F-2 untouched, and G-7 paid to 0.
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 1), u"400"_s);
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 2), u"300"_s);
    QCOMPARE(Saldo(u"S2"_s, u"G"_s, 7), u"0"_s);

    // Cash with empty bank and account boxes, the next folio.
    ModAbonos::PagoCapturado efectivo = Pago(Cliente(), Listar(Cliente(), {u"50"_s}));
    // The text "Dolares" is stored as D, where the first payment stored P.
    efectivo.moneda = u"Dolares"_s;
    QCOMPARE(ModAbonos::GuardarPago(efectivo, error), 43);
    // No bank and no account leave two trailing blanks after EFECTIVO.
    QCOMPARE(Filas(u"SELECT FORMAPAGO, MONEDA, IMPORTE FROM PAGOS WHERE FOLIOPAG = 43"_s),
             QStringList{u"FORMAPAGO=EFECTIVO  ; MONEDA=D; IMPORTE=50"_s});
    QCOMPARE(Valor(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'AC'"_s).toInt(), 43);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_ModAbonos::ivaDelAbono_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("sucursal");
    QTest::addColumn<QString>("abono");
    QTest::addColumn<QString>("esperado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // At S1's 16% rate, 116 splits into 100 + 16, and 10 splits into 8.62 + 1.38 (10 / 1.16 =
        // 8.6207). S3 has no rate and S9 no row, so the whole amount goes to the subtotal.
        QTest::newRow(NombreFila(motor, "116 al 16 %")) << motor << u"S1"_s << u"116"_s << u"SUBTOTAL=100; IVA=16"_s;
        QTest::newRow(NombreFila(motor, "al centavo")) << motor << u"S1"_s << u"10"_s << u"SUBTOTAL=8.62; IVA=1.38"_s;
        QTest::newRow(NombreFila(motor, "sucursal sin tasa")) << motor << u"S3"_s << u"116"_s << u"SUBTOTAL=116; IVA=0"_s;
        QTest::newRow(NombreFila(motor, "sucursal sin renglón"))
            << motor << u"S9"_s << u"116"_s << u"SUBTOTAL=116; IVA=0"_s;
    }
}

// The VAT inside the amount paid, at the paying branch's rate, to the cent:
// the subtotal and the VAT add up to the amount.
void tst_ModAbonos::ivaDelAbono()
{
    QFETCH(QString, sucursal);
    QFETCH(QString, abono);
    QFETCH(QString, esperado);
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"1000"_s, u"1000"_s, Dia));
    ErrorBD error;
    // The last argument of Pago is the paying branch; the header is stored under it.
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {abono}), sucursal), error), 1);
    QCOMPARE(Filas(u"SELECT SUBTOTAL, IVA FROM DETPAGOS"_s), QStringList{esperado});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PAGOS WHERE SUCURSAL = ?"_s, {sucursal}), 1);
}

// Invoice A-1 of two branches: the payment lowers only the one listed and
// paid, and its cancellation raises only that one.
void tst_ModAbonos::mismaFacturaEnDosSucursales()
{
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"A"_s, 1, u"500"_s, u"500"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S2"_s, u"A"_s, 1, u"500"_s, u"500"_s, Dia.addDays(1)));
    // Both A-1 invoices are listed, S2's second, and the 0 on S1's means it gets no line.
    const QList<FacturaAbono> lista = Listar(Cliente(), {u"0"_s, u"200"_s});
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista.at(1).sucursal, u"S2"_s);
    ErrorBD error;
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), lista), error), 1);
    QCOMPARE(Saldo(u"S1"_s, u"A"_s, 1), u"500"_s);
    QCOMPARE(Saldo(u"S2"_s, u"A"_s, 1), u"300"_s);
    // Only the S2 invoice has a line, and that line names its branch.
    QCOMPARE(Textos(u"SELECT SUCURSALDOC FROM DETPAGOS"_s), QStringList{u"S2"_s});

    // Cancelling adds back only to the branch the line names.
    QCOMPARE(ModAbonos::CancelarAbono(1, error), Cancelacion::Cancelado);
    QCOMPARE(Saldo(u"S1"_s, u"A"_s, 1), u"500"_s);
    QCOMPARE(Saldo(u"S2"_s, u"A"_s, 1), u"500"_s);
}

void tst_ModAbonos::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("rechazo");
    // A changed or missing invoice gives the same "search again" message; an amount out of range
    // gives another.
    const QString cambio = u"El saldo de la factura F-2 cambió, busque de nuevo las facturas del cliente"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "saldo bajado desde la lista")) << motor << u"bajado"_s << cambio;
        QTest::newRow(NombreFila(motor, "abono mayor al saldo"))
            << motor << u"mayor"_s << u"El abono a la factura F-2 no es válido"_s;
        QTest::newRow(NombreFila(motor, "factura que ya no existe")) << motor << u"borrada"_s << cambio;
        QTest::newRow(NombreFila(motor, "abono negativo"))
            << motor << u"negativo"_s << u"El abono a la factura F-2 no es válido"_s;
        QTest::newRow(NombreFila(motor, "sin concepto AC"))
            << motor << u"concepto"_s << u"El concepto AC no se encuentra registrado"_s;
    }
}

// What refuses a payment: nothing written, not a folio taken, and nothing
// told the user from inside the save.
void tst_ModAbonos::rechazos()
{
    QFETCH(QString, caso);
    QFETCH(QString, rechazo);
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"100"_s, u"100"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 2, u"100"_s, u"100"_s, Dia.addDays(1)));
    QList<FacturaAbono> lista = Listar(Cliente(), {u"10"_s, u"60"_s});
    // The cases are: bajado lowers F-2's balance after the list was read, so the listed 100 no
    // longer matches; mayor asks 100.01 of a 100 balance; borrada deletes F-2; negativo asks −5;
    // the last removes the AC concept that numbers payments.
    if (caso == u"bajado"_s)
        QVERIFY(Ejecutar(u"UPDATE FACTURAS SET SALDO = 99.99 WHERE FOLIO = 2"_s));
    else if (caso == u"mayor"_s)
        lista[1].abono = Decimal::Leer(u"100.01"_s);
    else if (caso == u"borrada"_s)
        QVERIFY(Ejecutar(u"DELETE FROM FACTURAS WHERE FOLIO = 2"_s));
    else if (caso == u"negativo"_s)
        lista[1].abono = Decimal(-5);
    else
        QVERIFY(Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'AC'"_s));
    // Snapshot of the tables, used to show that the refused save changed nothing.
    const QStringList antes = Estado();

    ErrorBD error;
    // A refused save returns folio 0 and puts its reason in error.
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), lista), error), 0);
    QCOMPARE(error.descripcion(), rechazo);
    QCOMPARE(Estado(), antes);
    QVERIFY(!ModEstandar::TicketCobrado);
    // The save reports only through error; the message recorder stays empty.
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_ModAbonos::fallaEnUnaTabla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("evento");
    QTest::addColumn<QString>("cuando");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each row makes one statement of the save fail: the header insert, F-2's line, F-2's
        // balance update, or the AC folio update. The condition, when one is given, limits the
        // failure to that row.
        QTest::newRow(NombreFila(motor, "PAGOS")) << motor << u"PAGOS"_s << u"INSERT"_s << QString();
        QTest::newRow(NombreFila(motor, "segunda línea de DETPAGOS"))
            << motor << u"DETPAGOS"_s << u"INSERT"_s << u"NEW.FOLIODOC = 2"_s;
        QTest::newRow(NombreFila(motor, "segundo saldo")) << motor << u"FACTURAS"_s << u"UPDATE"_s << u"NEW.FOLIO = 2"_s;
        QTest::newRow(NombreFila(motor, "folio AC")) << motor << u"CONCEPTOS"_s << u"UPDATE"_s << QString();
    }
}

// Whichever statement fails, the payment is written whole or not at all;
// the same capture, once the table takes rows again, is recorded whole.
void tst_ModAbonos::fallaEnUnaTabla()
{
    QFETCH(QString, tabla);
    QFETCH(QString, evento);
    QFETCH(QString, cuando);
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"100"_s, u"100"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 2, u"100"_s, u"100"_s, Dia.addDays(1)));
    const ModAbonos::PagoCapturado p = Pago(Cliente(), Listar(Cliente(), {u"10"_s, u"60"_s}));
    const QStringList antes = Estado();
    QVERIFY(FallarEnTabla(tabla, evento, cuando));

    ErrorBD error;
    QCOMPARE(ModAbonos::GuardarPago(p, error), 0);
    // The failure's own text reaches error.
    QVERIFY2(error.descripcion().contains(u"falla de prueba"_s), qPrintable(error.descripcion()));
    QCOMPARE(Estado(), antes);
    QVERIFY(!ModEstandar::TicketCobrado);

    // The same p, built from balances read before the failure, still matches because nothing was
    // written: 100 − 10 = 90 and 100 − 60 = 40.
    QVERIFY(QuitarFallaEnTabla(tabla));
    QCOMPARE(ModAbonos::GuardarPago(p, error), 1);
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 1), u"90"_s);
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 2), u"40"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETPAGOS"_s), 2);
}

// 100.00 and 50.00 given back exactly once: a second cancellation is told
// apart and changes nothing.
void tst_ModAbonos::cancelacionUnaVez()
{
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"100"_s, u"100"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"G"_s, 1, u"80"_s, u"80"_s, Dia.addDays(1)));
    ErrorBD error;
    // 100 pays F-1 to 0, and 50 leaves G-1 at 30.
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"100"_s, u"50"_s})), error), 1);
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 1), u"0"_s);
    QCOMPARE(Saldo(u"S1"_s, u"G"_s, 1), u"30"_s);

    QCOMPARE(ModAbonos::CancelarAbono(1, error), Cancelacion::Cancelado);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 1), u"100"_s);
    QCOMPARE(Saldo(u"S1"_s, u"G"_s, 1), u"80"_s);
    // The header and both lines are all marked C.
    QCOMPARE(Textos(u"SELECT STATUS FROM PAGOS UNION ALL SELECT STATUS FROM DETPAGOS"_s),
             (QStringList{u"C"_s, u"C"_s, u"C"_s}));

    // The second attempt returns YaCancelado with its message, and the balances stay.
    QCOMPARE(ModAbonos::CancelarAbono(1, error), Cancelacion::YaCancelado);
    QCOMPARE(error.descripcion(), u"El Abono 1 ya fué cancelado previamente..."_s);
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 1), u"100"_s);
    QCOMPARE(Saldo(u"S1"_s, u"G"_s, 1), u"80"_s);

    // A failure in the middle gives nothing back and leaves the payment live.
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"40"_s, u"20"_s})), error), 2);
    const QStringList antes = Estado();
    // Payment 2 took 40 from F-1 and 20 from G-1. The failure on G-1's balance update comes
    // mid-cancellation, and the unchanged snapshot shows F-1 was not raised either.
    QVERIFY(FallarEnTabla(u"FACTURAS"_s, u"UPDATE"_s, u"NEW.SERIE = 'G'"_s));
    QCOMPARE(ModAbonos::CancelarAbono(2, error), Cancelacion::Fallo);
    QCOMPARE(Estado(), antes);
    QCOMPARE(Valor(u"SELECT STATUS FROM PAGOS WHERE FOLIOPAG = 2"_s).toString(), u"A"_s);
}

// A line stored before lines named their branch gives back to every
// invoice of its series and folio, as it had been paid.
void tst_ModAbonos::lineaAntigua()
{
    // Both invoices total 500 with 400 left, and the second's series carries a trailing blank.
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"A"_s, 1, u"500"_s, u"400"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S2"_s, u"A "_s, 1, u"500"_s, u"400"_s, Dia));
    // The header and line are inserted by hand with no SUCURSALDOC, the way old lines were stored.
    QVERIFY(Ejecutar(u"INSERT INTO PAGOS (SUCURSAL, ALMACEN, FOLIOPAG, CONCEPTO, CLIENTE, IMPORTE, STATUS) "
                     u"VALUES ('S1', 1, 7, 'ABO', ?, 100, 'A')"_s,
                     {Cliente()}));
    QVERIFY(Ejecutar(u"INSERT INTO DETPAGOS (FOLIOPAG, CONCEPTO, SERIE, FOLIODOC, TOTAL, STATUS) "
                     u"VALUES (7, 'ABO', 'A', 1, 100, 'A')"_s));
    ErrorBD error;
    // The 100 goes back to both invoices of series A and folio 1, the padded series included: 400
    // + 100 = 500 each.
    QCOMPARE(ModAbonos::CancelarAbono(7, error), Cancelacion::Cancelado);
    QCOMPARE(Saldo(u"S1"_s, u"A"_s, 1), u"500"_s);
    QCOMPARE(Saldo(u"S2"_s, u"A "_s, 1), u"500"_s);
}

void tst_ModAbonos::busqueda_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<bool>("elegido");
    QTest::addColumn<bool>("conFecha");
    QTest::addColumn<QStringList>("folios");
    QTest::addColumn<QString>("rechazo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Expected lines read as folio, then series-folio. Payment 4 falls past the range, so it
        // is missing wherever the range applies. A name typed with no customer picked lists every
        // line, including folio 4 and the other customer's 3. Two boxes filled with no pick are
        // refused.
        QTest::newRow(NombreFila(motor, "sin cliente, el rango por fecha"))
            << motor << QString() << QString() << false << false
            << QStringList{u"1 F-1"_s, u"1 F-2"_s, u"3 F-1"_s, u"2 G-1"_s} << QString();
        QTest::newRow(NombreFila(motor, "cliente elegido, todas sus fechas"))
            << motor << u"JUAN PEREZ"_s << u"PEJJ800101AB1"_s << true << false
            << QStringList{u"1 F-1"_s, u"1 F-2"_s, u"2 G-1"_s, u"4 F-1"_s} << QString();
        QTest::newRow(NombreFila(motor, "cliente elegido, en el rango"))
            << motor << u"JUAN PEREZ"_s << u"PEJJ800101AB1"_s << true << true
            << QStringList{u"1 F-1"_s, u"1 F-2"_s, u"2 G-1"_s} << QString();
        QTest::newRow(NombreFila(motor, "una caja llena, todos los abonos"))
            << motor << u"JUAN"_s << QString() << false << true
            << QStringList{u"1 F-1"_s, u"1 F-2"_s, u"2 G-1"_s, u"3 F-1"_s, u"4 F-1"_s} << QString();
        QTest::newRow(NombreFila(motor, "dos cajas sin elegir"))
            << motor << u"JUAN"_s << u"PEJ"_s << false << false << QStringList() << u"Seleccione un cliente"_s;
    }
}

// The browser's four cases as criteria → payment lines: the range's last
// day counts whole (23:59:30 listed), the next day's midnight does not.
void tst_ModAbonos::busqueda()
{
    QFETCH(QString, nombre);
    QFETCH(QString, rfc);
    QFETCH(bool, elegido);
    QFETCH(bool, conFecha);
    QFETCH(QStringList, folios);
    QFETCH(QString, rechazo);
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"1000"_s, u"1000"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 2, u"1000"_s, u"1000"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S2"_s, u"G"_s, 1, u"1000"_s, u"1000"_s, Dia));
    QVERIFY(crearFactura(OtroCliente(), u"S2"_s, u"F"_s, 1, u"1000"_s, u"1000"_s, Dia));
    ErrorBD error;
    // Payment 1 puts 10 on F-1 and 20 on F-2, payment 2 puts 30 on G-1 only, payment 3 puts 40 on
    // the other customer's F-1 of S2, and payment 4 puts 5 on F-1.
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"10"_s, u"20"_s})), error), 1);
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"0"_s, u"0"_s, u"30"_s})), error), 2);
    QCOMPARE(ModAbonos::GuardarPago(Pago(OtroCliente(), Listar(OtroCliente(), {u"40"_s})), error), 3);
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"5"_s})), error), 4);
    const QDate desde(2026, 3, 1), hasta(2026, 3, 10);
    // Payment 2 at 23:59:30 on the last day falls inside the range; payment 4 at the next midnight
    // falls outside.
    const QList<std::pair<int, QDateTime>> fechas = {{1, QDateTime(desde, QTime(0, 0))},
                                                     {2, QDateTime(hasta, QTime(23, 59, 30))},
                                                     {3, QDateTime(hasta, QTime(12, 0))},
                                                     {4, QDateTime(hasta.addDays(1), QTime(0, 0))}};
    for (const auto &[folio, fecha] : fechas)
        QVERIFY(Ejecutar(u"UPDATE PAGOS SET FECHA = ? WHERE FOLIOPAG = ?"_s, {fecha, folio}));

    ModAbonos::CriteriosAbonos c;
    c.nombre = nombre;
    c.rfc = rfc;
    // 0 stands for no customer picked.
    c.idCliente = elegido ? Cliente() : 0;
    c.conFecha = conFecha;
    c.desde = desde;
    c.hasta = hasta;
    const std::optional<QList<ModAbonos::RenglonAbono>> renglones = ModAbonos::BuscarAbonos(c, error);
    QCOMPARE(error.descripcion(), rechazo);
    // A refusal returns no list at all, not an empty one.
    QCOMPARE(renglones.has_value(), rechazo.isEmpty());
    QStringList vistos;
    for (const ModAbonos::RenglonAbono &r : renglones.value_or(QList<ModAbonos::RenglonAbono>{}))
        vistos << QString::number(r.folio) + u" "_s + r.serieFac + u"-"_s + r.folioFac;
    QCOMPARE(vistos, folios);
    // Runs for the cases whose first line is payment 1's F-1.
    if (folios.size() > 1 && folios.first() == u"1 F-1"_s) {
        const ModAbonos::RenglonAbono &r = renglones->first();
        QCOMPARE(r.fecha, u"01/03/2026 00:00:00"_s);
        QCOMPARE(r.formaPago, u"EFECTIVO  "_s);
        // The abono column holds the whole payment, 10 + 20 = 30. The invoice's balance is 1000 −
        // 10 − 5 = 985, after payments 1 and 4.
        QCOMPARE(r.abono, u"30.00"_s);
        QCOMPARE(r.totalFac, u"1,000.00"_s);
        QCOMPARE(r.saldoFac, u"985.00"_s);
        // A live payment's status is empty.
        QCOMPARE(r.estatus, QString());
    }
}

// The printout's rows: one per invoice paid, the amount applied to each and
// the invoice's own date, joined by branch, series and folio; a cancelled
// payment has none.
void tst_ModAbonos::reporte()
{
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"100"_s, u"100"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"G"_s, 1, u"200"_s, u"200"_s, Dia.addDays(1)));
    // The same folio in another series and branch is not this payment's.
    QVERIFY(crearFactura(OtroCliente(), u"S2"_s, u"F"_s, 1, u"900"_s, u"900"_s, Dia));
    ErrorBD error;
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"100"_s, u"50"_s})), error), 1);
    const std::optional<QList<ModAbonos::RenglonReporteAbono>> renglones = ModAbonos::RenglonesReporteAbono(1, error);
    QVERIFY(renglones);
    QStringList vistos;
    for (const ModAbonos::RenglonReporteAbono &r : *renglones)
        vistos << r.serie + u"-"_s + QString::number(r.folioDoc) + u" "_s + r.fechaFactura.date().toString(Qt::ISODate) +
                      u" "_s + r.abono.Normalizado().Texto() + u" "_s + r.saldo.Normalizado().Texto() + u" "_s +
                      r.importe.Normalizado().Texto() + u" "_s + r.status + u" "_s + r.contribuyente;
    // F-1 got 100 of 100, leaving 0, and G-1 got 50 of 200, leaving 150. The payment's amount,
    // 150, appears on both rows, and each row carries its invoice's own date.
    QCOMPARE(vistos, (QStringList{u"F-1 2026-03-10 100 0 150 GENERADA JUAN PEREZ"_s,
                                  u"G-1 2026-03-11 50 150 150 GENERADA JUAN PEREZ"_s}));
    QCOMPARE(ModAbonos::CancelarAbono(1, error), Cancelacion::Cancelado);
    // After the cancellation, the same folio gives zero rows rather than a failure.
    QCOMPARE(ModAbonos::RenglonesReporteAbono(1, error)->size(), 0);
}

// A seeded run of payments and cancellations over five invoices of two
// branches (two of them A-1 in both): afterwards every balance is its total
// less its live applied lines, exactly, never below 0, and every payment's
// amount is the sum of its lines.
void tst_ModAbonos::invariante()
{
    struct Factura {
        QString sucursal;
        QString serie;
        int folio;
        QString total;
    };
    const QList<Factura> facturas = {{u"S1"_s, u"A"_s, 1, u"10.30"_s},
                                     {u"S2"_s, u"A"_s, 1, u"350.35"_s},
                                     {u"S1"_s, u"B"_s, 2, u"1160"_s},
                                     {u"S2"_s, u"B"_s, 3, u"99.99"_s},
                                     {u"S1"_s, u"C"_s, 4, u"0.03"_s}};
    for (qsizetype i = 0; i < facturas.size(); ++i) {
        const Factura &f = facturas.at(i);
        QVERIFY(crearFactura(Cliente(), f.sucursal, f.serie, f.folio, f.total, f.total, Dia.addSecs(60 * i)));
    }
    // The fixed seed gives the same sequence of payments and cancellations on every run.
    QRandomGenerator azar(20260310);
    QList<qint32> vivos;
    int pagos = 0, cancelaciones = 0;
    for (int paso = 0; paso < 300; ++paso) {
        ErrorBD error;
        // About one step in three cancels a live payment; takeAt removes it, so it is never
        // cancelled twice.
        if (!vivos.isEmpty() && azar.bounded(3) == 0) {
            const qint32 folio = vivos.takeAt(azar.bounded(int(vivos.size())));
            QCOMPARE(ModAbonos::CancelarAbono(folio, error), Cancelacion::Cancelado);
            ++cancelaciones;
            continue;
        }
        // The list is read afresh at each step, so no amount ever exceeds a current balance.
        QList<FacturaAbono> lista = Listar(Cliente());
        if (lista.isEmpty())
            continue;
        for (FacturaAbono &f : lista) {
            // Cents up to the balance, now and then all of it or nothing.
            const qint64 centavos = qint64(f.saldo.ConEscala(2).Mantisa());
            const int tipo = azar.bounded(4);
            // tipo 0 pays nothing and 1 pays the whole balance. 2 and 3 pay a random amount from 0
            // to the balance inclusive; bounded's limit is exclusive, hence the + 1.
            const qint64 abono = tipo == 0 ? 0 : tipo == 1 ? centavos : qint64(azar.bounded(quint64(centavos) + 1));
            f.abono = Decimal::DesdeMantisa(abono, 2);
        }
        const qint32 folio = ModAbonos::GuardarPago(Pago(Cliente(), lista), error);
        // When every amount drew 0, no payment may be written, and the folio must be 0.
        if (ModAbonos::TotalAbonos(lista).EsCero()) {
            QCOMPARE(folio, 0);
            continue;
        }
        QVERIFY2(folio > 0, qPrintable(error.descripcion()));
        vivos << folio;
        ++pagos;
    }
    // These lower bounds make sure the run did both operations often enough.
    QVERIFY(pagos > 100);
    QVERIFY(cancelaciones > 30);

    for (const Factura &f : facturas) {
        Decimal aplicado;
        // Only live lines with this invoice's branch, series and folio count as applied.
        for (const QString &t : Textos(u"SELECT TOTAL FROM DETPAGOS WHERE SUCURSALDOC = ? AND SERIE = ? AND "
                                       u"FOLIODOC = ? AND STATUS = 'A'"_s,
                                       {f.sucursal, f.serie, f.folio}))
            aplicado += Decimal::Leer(t);
        const QString saldo = Saldo(f.sucursal, f.serie, f.folio);
        QCOMPARE(Decimal::Leer(saldo), Decimal::Leer(f.total) - aplicado);
        QVERIFY2(!Decimal::Leer(saldo).Negativo(), qPrintable(saldo));
        // The text Saldo reads must equal the normalized form of the exact difference.
        QCOMPARE(saldo, (Decimal::Leer(f.total) - aplicado).Normalizado().Texto());
    }
    // Every payment is checked, cancelled ones included, since a cancelled header keeps its lines.
    for (const QString &folio : Textos(u"SELECT FOLIOPAG FROM PAGOS"_s)) {
        Decimal lineas;
        for (const QString &t : Textos(u"SELECT TOTAL FROM DETPAGOS WHERE FOLIOPAG = ?"_s, {folio.toInt()}))
            lineas += Decimal::Leer(t);
        // Filas gives "IMPORTE=x", and the text after '=' is the amount.
        QCOMPARE(Decimal::Leer(Filas(u"SELECT IMPORTE FROM PAGOS WHERE FOLIOPAG = ?"_s, {folio.toInt()})
                                   .value(0)
                                   .section(u'=', 1)),
                 lineas);
    }
}

#include "tst_ModAbonos.moc"
