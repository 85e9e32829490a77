#include "BaseDePrueba.h"
#include "DatosMostrador.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace DatosMostrador;

namespace {

// Only a hung workstation meets this; every sale is done long before.
constexpr int LimiteMs = 180000;

// What a workstation said after "listo".
struct Salida {
    int codigo = -1;
    QStringList lineas;
    QByteArray errores;
};

std::unique_ptr<QProcess> Arrancar(const BaseDePrueba &base, int estacion, int veces)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"KANTELO_BD_SERVIDOR"_s, base.servidor);
    entorno.insert(u"KANTELO_BD_USUARIO"_s, base.usuario);
    entorno.insert(u"KANTELO_BD_PASSWORD"_s, base.password);
    entorno.insert(u"KANTELO_BD_BASE"_s, base.baseDatos);
    entorno.insert(u"KANTELO_EQUIPO"_s, u"CAJA"_s + QString::number(estacion));
    entorno.insert(u"KANTELO_VECES"_s, QString::number(veces));
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(entorno);
    p->start(QString::fromUtf8(KANTELO_VENDER_EN_BUCLE), {});
    return p;
}

bool EsperarListo(QProcess &p, QByteArray &leido, const QDeadlineTimer &limite)
{
    while (!leido.contains("listo\n") && p.state() != QProcess::NotRunning && !limite.hasExpired())
        if (p.waitForReadyRead(int(qMin<qint64>(limite.remainingTime(), 1000))))
            leido += p.readAllStandardOutput();
    return leido.contains("listo\n");
}

void Soltar(QProcess &p, const QDeadlineTimer &limite)
{
    p.write("ya\n");
    p.waitForBytesWritten(int(qMax<qint64>(limite.remainingTime(), 1)));
    p.closeWriteChannel();
}

Salida Terminar(QProcess &p, QByteArray leido, const QDeadlineTimer &limite)
{
    if (!p.waitForFinished(int(qMax<qint64>(limite.remainingTime(), 1)))) {
        p.kill();
        p.waitForFinished();
    }
    leido += p.readAllStandardOutput();
    Salida s;
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.lineas = QString::fromUtf8(leido).split(u'\n', Qt::SkipEmptyParts);
    s.lineas.removeAll(u"listo"_s);
    s.errores = p.readAllStandardError();
    return s;
}

// The folios a workstation reported as stored.
QList<int> Reportados(const Salida &s)
{
    QList<int> folios;
    for (const QString &linea : s.lineas)
        if (linea.startsWith(u"folio "_s))
            folios << linea.mid(6).toInt();
    return folios;
}

// Units of the article in the stored tickets' lines, added exactly.
Decimal Vendido(const QString &articulo)
{
    Decimal suma;
    for (const QString &cantidad :
         Textos(u"SELECT CAST(CANTIDAD AS VARCHAR(30)) FROM DETTICKET WHERE ARTICULO = ?"_s, {articulo}))
        suma += Decimal::Leer(cantidad);
    return suma;
}

Decimal ExistenciaActual(const QString &articulo)
{
    const QString fila = Existencia(u"1"_s, articulo);
    return fila == u"NULL"_s ? Decimal() : Decimal::Leer(fila.section(u'=', 1));
}

} // namespace

class tst_VentaEnBucle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void dosALaVez_data() { AgregarMotores(); }
    void dosALaVez();
    void interrumpida();

private:
    // What holds whatever became of the sales: 'n' tickets numbered 1..n,
    // each whole (ten lines, ten taxes, its "VTA-" movement of ten lines),
    // no row of a ticket that is not stored, and the stock down by exactly
    // what the stored tickets sold.
    void RevisarTickets(int n);

    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_VentaEnBucle)

void tst_VentaEnBucle::init()
{
    QString motor = u"sqlite"_s;
    if (QTest::currentDataTag() && QByteArray(QTest::currentDataTag()).startsWith("pg"))
        motor = u"pg"_s;
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
}

void tst_VentaEnBucle::cleanup()
{
    m_base.Limpiar();
}

void tst_VentaEnBucle::RevisarTickets(int n)
{
    QStringList folios;
    for (int f = 1; f <= n; ++f)
        folios << QString::number(f);
    QCOMPARE(Textos(u"SELECT FOLIO FROM TICKET ORDER BY FOLIO"_s), folios);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET T WHERE "
                         u"(SELECT COUNT(*) FROM DETTICKET D WHERE D.FOLIO = T.FOLIO AND D.ALMACEN = T.ALMACEN) <> 10 "
                         u"OR (SELECT COUNT(*) FROM IMPUESTOS I WHERE I.SERIE = 'A' AND I.FOLIO = T.FOLIO) <> 10 "
                         u"OR (SELECT COUNT(*) FROM MOVTOS M WHERE M.CONCEPTO = 'VTA-' AND M.REFERENCIA = T.FOLIO) <> 1 "
                         u"OR (SELECT COUNT(*) FROM MOVTOS M INNER JOIN DETAMOVTOS DM ON DM.CONCEPTO = M.CONCEPTO "
                         u"AND DM.MOVIMIENTO = M.MOVIMIENTO WHERE M.CONCEPTO = 'VTA-' AND M.REFERENCIA = T.FOLIO) <> 10"_s),
             0);
    QCOMPARE(ValorEntero(u"SELECT (SELECT COUNT(*) FROM DETTICKET D WHERE NOT EXISTS "
                         u"(SELECT 1 FROM TICKET T WHERE T.FOLIO = D.FOLIO AND T.ALMACEN = D.ALMACEN)) + "
                         u"(SELECT COUNT(*) FROM IMPUESTOS I WHERE I.SERIE = 'A' AND NOT EXISTS "
                         u"(SELECT 1 FROM TICKET T WHERE T.FOLIO = I.FOLIO)) + "
                         u"(SELECT COUNT(*) FROM VENTATIEMPO V WHERE NOT EXISTS "
                         u"(SELECT 1 FROM TICKET T WHERE T.FOLIO = V.FOLIOTICKET)) + "
                         u"(SELECT COUNT(*) FROM MOVTOS M WHERE M.CONCEPTO = 'VTA-' AND NOT EXISTS "
                         u"(SELECT 1 FROM TICKET T WHERE T.FOLIO = M.REFERENCIA)) + "
                         u"(SELECT COUNT(*) FROM DETAMOVTOS DM WHERE NOT EXISTS (SELECT 1 FROM MOVTOS M "
                         u"WHERE M.CONCEPTO = DM.CONCEPTO AND M.MOVIMIENTO = DM.MOVIMIENTO))"_s),
             0);
    QCOMPARE(Valor(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'VTA-'"_s).toInt(), n);
    QCOMPARE(ExistenciaActual(u"A1"_s), Decimal(10) - Vendido(u"A1"_s));
    QCOMPARE(ExistenciaActual(u"B2"_s), Decimal(5) - Vendido(u"B2"_s));
    QCOMPARE(ExistenciaActual(u"C3"_s), Decimal() - Vendido(u"C3"_s));
}

// Two workstations sell 25 tickets each at once: every save is stored,
// the folios are exactly 1 to 50, every ticket whole.
void tst_VentaEnBucle::dosALaVez()
{
    const QDeadlineTimer limite(LimiteMs);
    std::vector<std::unique_ptr<QProcess>> procesos;
    QList<QByteArray> leido(2);
    for (int i = 0; i < 2; ++i)
        procesos.push_back(Arrancar(m_base, i + 1, 25));
    for (int i = 0; i < 2; ++i)
        QVERIFY2(EsperarListo(*procesos[i], leido[i], limite), procesos[i]->readAllStandardError().constData());
    for (const auto &p : procesos)
        Soltar(*p, limite);
    QList<int> folios;
    for (int i = 0; i < 2; ++i) {
        const Salida s = Terminar(*procesos[i], leido[i], limite);
        QVERIFY2(s.codigo == 0, qPrintable(s.lineas.join(u'\n') + QString::fromUtf8(s.errores)));
        QCOMPARE(Reportados(s).size(), 25);
        folios << Reportados(s);
    }
    std::sort(folios.begin(), folios.end());
    QList<int> esperados;
    for (int f = 1; f <= 50; ++f)
        esperados << f;
    QCOMPARE(folios, esperados);
    RevisarTickets(50);
}

// A workstation killed right after it said a save began, three times over
// the same database: the database is sound, every ticket it reported is
// stored, and none is stored in part.
void tst_VentaEnBucle::interrumpida()
{
    const QDeadlineTimer limite(LimiteMs);
    QList<int> reportados;
    int guardados = 0;
    for (int ronda = 1; ronda <= 3; ++ronda) {
        std::unique_ptr<QProcess> p = Arrancar(m_base, 1, 1000);
        QByteArray leido;
        QVERIFY2(EsperarListo(*p, leido, limite), p->readAllStandardError().constData());
        leido.clear();
        Soltar(*p, limite);
        // Killed once the last line it said is the start of its
        // (2 × ronda)th save or a later one.
        bool muerto = false;
        while (!muerto && p->state() != QProcess::NotRunning && !limite.hasExpired()) {
            if (!p->waitForReadyRead(int(qMin<qint64>(limite.remainingTime(), 1000))))
                continue;
            leido += p->readAllStandardOutput();
            if (!leido.endsWith('\n'))
                continue;
            const QList<QByteArray> lineas = leido.trimmed().split('\n');
            if (lineas.last().startsWith("inicio ") && lineas.last().mid(7).toInt() >= 2 * ronda) {
                p->kill();
                muerto = true;
            }
        }
        QVERIFY2(muerto, leido.constData());
        const Salida s = Terminar(*p, leido, limite);
        QVERIFY2(!s.lineas.join(u'\n').contains(u"fallo"_s), qPrintable(s.lineas.join(u'\n')));
        reportados << Reportados(s);

        QCOMPARE(Valor(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        const int n = int(ValorEntero(u"SELECT COUNT(*) FROM TICKET"_s));
        // The save it was killed in is stored whole or not at all.
        QVERIFY2(n == reportados.size() || n == reportados.size() + 1, qPrintable(QString::number(n)));
        QVERIFY(n > guardados);
        guardados = n;
        RevisarTickets(n);
        for (const int folio : std::as_const(reportados))
            QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FOLIO = ?"_s, {folio}), 1);
        // The next workstation's folios follow the stored ones.
        reportados = QList<int>();
        for (int f = 1; f <= n; ++f)
            reportados << f;
    }
}

#include "tst_VentaEnBucle.moc"
