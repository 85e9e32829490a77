#include "BaseDePrueba.h"
#include "DatosAbonos.h"
#include "FabricaTerceros.h"
#include "ProgramaEnBucle.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "sales/cash/ModAbonos.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace DatosAbonos;

namespace {

// Only a hung workstation meets this.
constexpr int LimiteMs = 180000;

// A payment workstation of abonar_en_bucle, and all it has said.
class Estacion : public ProgramaEnBucle {
public:
    Estacion(const BaseDePrueba &base, int numero, const QHash<QString, QString> &trabajo)
        : ProgramaEnBucle(base, numero, QString::fromUtf8(KANTELO_ABONAR_EN_BUCLE), trabajo)
    {
    }
};

// The second workstation is still waiting for the first one's lock: the
// server shows it waiting (PostgreSQL); SQLite keeps a waiting connection
// retrying in its own loop, so there it has had time to pass a lock that
// were not there.
bool SigueEsperando(Estacion &segunda)
{
    if (!segunda.Esperar(u"inicio 1"_s))
        return false;
    if (ModEstandar::ConexionPrincipal().driverName() == u"QPSQL"_s) {
        QDeadlineTimer limite(LimiteMs);
        while (ValorEntero(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                           u"AND wait_event_type = 'Lock'"_s) <= 0 &&
               !limite.hasExpired())
            QTest::qWait(20);
    } else {
        QTest::qWait(200);
    }
    segunda.Leer();
    return segunda.Resultados().isEmpty();
}

} // namespace

class tst_AbonosEnBucle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void dosEstaciones_data() { AgregarMotores(); }
    void dosEstaciones();
    void sobreElMismoSaldo_data() { AgregarMotores(); }
    void sobreElMismoSaldo();
    void dosCancelaciones_data() { AgregarMotores(); }
    void dosCancelaciones();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_AbonosEnBucle)

void tst_AbonosEnBucle::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
}

void tst_AbonosEnBucle::cleanup()
{
    m_base.Limpiar();
}

// Two workstations pay 25.00 twenty times each on one 1,000.00 invoice,
// searching again when the other changed the balance: folios 1 to 40, no
// folio shared, "AC" at 40 and the invoice paid exactly.
void tst_AbonosEnBucle::dosEstaciones()
{
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"1000"_s, u"1000"_s, QDateTime(QDate(2026, 3, 10), QTime(9, 0))));
    const QHash<QString, QString> trabajo = {{u"KANTELO_ACCION"_s, u"pagar"_s},
                                             {u"KANTELO_CLIENTE"_s, QString::number(Cliente())},
                                             {u"KANTELO_IMPORTE"_s, u"25.00"_s},
                                             {u"KANTELO_VECES"_s, u"20"_s},
                                             {u"KANTELO_REINTENTAR"_s, u"1"_s}};
    Estacion una(m_base, 1, trabajo), otra(m_base, 2, trabajo);
    QVERIFY2(una.Esperar(u"listo"_s), qPrintable(una.Todo()));
    QVERIFY2(otra.Esperar(u"listo"_s), qPrintable(otra.Todo()));
    una.Soltar();
    otra.Soltar();
    QList<int> folios;
    for (Estacion *e : {&una, &otra}) {
        QVERIFY2(e->Terminar() == 0, qPrintable(e->Todo()));
        int suyos = 0;
        for (const QString &l : e->Resultados())
            if (l.startsWith(u"folio "_s)) {
                folios << l.mid(6).toInt();
                ++suyos;
            }
        QCOMPARE(suyos, 20);
    }
    std::sort(folios.begin(), folios.end());
    QList<int> esperados;
    for (int f = 1; f <= 40; ++f)
        esperados << f;
    QCOMPARE(folios, esperados);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'AC'"_s), 40);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PAGOS"_s), 40);
    QCOMPARE(ValorEntero(u"SELECT COUNT(DISTINCT FOLIOPAG) FROM DETPAGOS"_s), 40);
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 1), u"0"_s);
}

// Two workstations listed 100.00 and pay 60.00 each: the second waits for
// the first, then finds the balance changed and records nothing.
void tst_AbonosEnBucle::sobreElMismoSaldo()
{
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"100"_s, u"100"_s, QDateTime(QDate(2026, 3, 10), QTime(9, 0))));
    Estacion segunda(m_base, 2,
                     {{u"KANTELO_ACCION"_s, u"pagar"_s},
                      {u"KANTELO_CLIENTE"_s, QString::number(Cliente())},
                      {u"KANTELO_IMPORTE"_s, u"60"_s},
                      {u"KANTELO_VECES"_s, u"1"_s}});
    QVERIFY2(segunda.Esperar(u"listo"_s), qPrintable(segunda.Todo()));

    qint32 folio = 0;
    {
        Transaccion primera;
        QVERIFY(primera.Valida());
        ErrorBD error;
        folio = ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"60"_s})), error);
        QVERIFY2(folio == 1, qPrintable(error.descripcion()));
        segunda.Soltar();
        QVERIFY2(SigueEsperando(segunda), qPrintable(segunda.Todo()));
        QVERIFY(primera.Confirmar());
    }
    QCOMPARE(segunda.Terminar(), 1);
    QCOMPARE(segunda.Resultados(),
             QStringList{u"rechazo 1 El saldo de la factura F-1 cambió, busque de nuevo las facturas del cliente"_s});
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 1), u"40"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PAGOS"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'AC'"_s), 1);
}

// Two workstations cancel one payment at once: the second waits, then
// finds it cancelled; the invoice gets its 100.00 back once.
void tst_AbonosEnBucle::dosCancelaciones()
{
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"300"_s, u"300"_s, QDateTime(QDate(2026, 3, 10), QTime(9, 0))));
    ErrorBD error;
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"100"_s})), error), 1);
    Estacion segunda(m_base, 2, {{u"KANTELO_ACCION"_s, u"cancelar"_s}, {u"KANTELO_FOLIO"_s, u"1"_s}});
    QVERIFY2(segunda.Esperar(u"listo"_s), qPrintable(segunda.Todo()));
    {
        Transaccion primera;
        QVERIFY(primera.Valida());
        QCOMPARE(int(ModAbonos::CancelarAbono(1, error)), int(ModAbonos::Cancelacion::Cancelado));
        segunda.Soltar();
        QVERIFY2(SigueEsperando(segunda), qPrintable(segunda.Todo()));
        QVERIFY(primera.Confirmar());
    }
    QCOMPARE(segunda.Terminar(), 1);
    QCOMPARE(segunda.Resultados(), QStringList{u"ya cancelado"_s});
    QCOMPARE(Saldo(u"S1"_s, u"F"_s, 1), u"300"_s);
}

#include "tst_AbonosEnBucle.moc"
