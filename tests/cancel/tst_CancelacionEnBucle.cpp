/*
 * Runs two workstation processes against one prepared database and checks that racing
 * cancellations and sales leave consistent rows. Each test builds two Estacion objects with a hash
 * of KANTELO_ variables as their job. It hands them to Correr, which releases both only after each
 * has reported "listo", then requires each to end with exit code 0 before it reads their output
 * lines and queries the shared tables. init prepares the database for the row's motor, skipping pg
 * when no server is available, and cleanup calls Limpiar and drops the output directory, so every
 * row starts from the same data.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "ProgramaEnBucle.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A workstation of cancelar_en_bucle.
class Estacion : public ProgramaEnBucle {
public:
    Estacion(const BaseDePrueba &base, int numero, const QHash<QString, QString> &trabajo)
        : ProgramaEnBucle(base, numero, QString::fromUtf8(KANTELO_CANCELAR_EN_BUCLE), trabajo)
    {
    }
};

// Both ready, then released together.
bool Correr(Estacion &una, Estacion &otra)
{
    // Returns false without releasing either station if one of them fails to reach "listo", and
    // the caller then prints both outputs; releasing only after both are ready is what makes the
    // two processes contend.
    if (!una.Esperar(u"listo"_s) || !otra.Esperar(u"listo"_s))
        return false;
    una.Soltar();
    otra.Soltar();
    return true;
}

Decimal Suma(const QString &sql, const QVariantList &valores = {})
{
    // A default Decimal is the starting point, so a query with no rows sums to it; each returned
    // text is parsed with Decimal::Leer.
    Decimal suma;
    for (const QString &t : Textos(sql, valores))
        suma += Decimal::Leer(t);
    return suma;
}

} // namespace

// Two workstations at once, each a process of its own on the same database.
class tst_CancelacionEnBucle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dosInternas_data() { AgregarMotores(); }
    void dosInternas();
    void dosSolicitudes_data() { AgregarMotores(); }
    void dosSolicitudes();
    void ventasContraCancelaciones_data() { AgregarMotores(); }
    void ventasContraCancelaciones();

private:
    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_CancelacionEnBucle::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
}

void tst_CancelacionEnBucle::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
}

void tst_CancelacionEnBucle::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
}

// Two clerks cancel the same unstamped cash invoice internally: it is
// cancelled once, its goods and its ticket once, and one clerk is told it
// was cancelled already.
void tst_CancelacionEnBucle::dosInternas()
{
    const qint32 ticket = FabricaCancelacion::TicketContado();
    const QHash<QString, QString> trabajo = {{u"KANTELO_ACCION"_s, u"interna"_s},
                                             {u"KANTELO_FOLIOS"_s, QString::number(FabricaCancelacion::Contado)}};
    Estacion una(m_base, 1, trabajo), otra(m_base, 2, trabajo);
    QVERIFY2(Correr(una, otra), qPrintable(una.Todo() + otra.Todo()));
    QStringList resultados, avisos;
    for (Estacion *e : {&una, &otra}) {
        QVERIFY2(e->Terminar() == 0, qPrintable(e->Todo()));
        resultados << e->Lineas().filter(u"resultado "_s);
        // Only lines starting with "mensaje " are notices, and those containing "¿Desea" are
        // questions and are dropped; mid(8) strips the eight characters of "mensaje " so only the
        // text is compared.
        for (const QString &l : e->Lineas())
            if (l.startsWith(u"mensaje "_s) && !l.contains(u"¿Desea"_s))
                avisos << l.mid(8);
    }
    resultados.sort();
    // Sorting hides which station won: one must report "resultado 1 1" and the other "resultado 1
    // 0".
    QCOMPARE(resultados, (QStringList{u"resultado 1 0"_s, u"resultado 1 1"_s}));
    avisos.sort();
    QCOMPARE(avisos, (QStringList{u"El Documento ya ha sido Cancelado."_s,
                                  u"El Ticket con folio "_s + QString::number(ticket) +
                                      u" será cancelado automaticamente"_s}));
    // A single FAC+ movement, a stock of 3 and a cancelled ticket show the goods and the ticket
    // were handled once although both stations tried.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'FAC+'"_s), 1);
    QCOMPARE(Textos(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = 'A1' AND ALMACEN = '1'"_s),
             QStringList{u"3"_s});
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM TICKET WHERE FOLIO = ?"_s, {ticket}), 1);
}

// Two clerks record the same document's request: one row.
void tst_CancelacionEnBucle::dosSolicitudes()
{
    const QHash<QString, QString> trabajo = {{u"KANTELO_ACCION"_s, u"solicitud"_s}, {u"KANTELO_FOLIOS"_s, u"126"_s}};
    Estacion una(m_base, 1, trabajo), otra(m_base, 2, trabajo);
    QVERIFY2(Correr(una, otra), qPrintable(una.Todo() + otra.Todo()));
    QStringList dichos;
    for (Estacion *e : {&una, &otra}) {
        QVERIFY2(e->Terminar() == 0, qPrintable(e->Todo()));
        // mid(1) drops each station's first line; what is left from both, sorted, must be one
        // "agregada" and one "cambiada".
        dichos << e->Lineas().mid(1);
    }
    dichos.sort();
    QCOMPARE(dichos, (QStringList{u"agregada"_s, u"cambiada"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CANCELACION WHERE SERIE = 'A' AND FOLIO = 126"_s), 1);
}

// Counter sales of the goods while their invoices are cancelled
// internally: no deadlock, and each stock row ends equal to what its
// movements say.
void tst_CancelacionEnBucle::ventasContraCancelaciones()
{
    const qint32 ultimoTicket = FabricaCancelacion::TicketContado();
    const QStringList articulos = {u"A1"_s, u"B2"_s};
    QList<Decimal> antes;
    // Stock per article before the run, for the balance check below.
    for (const QString &a : articulos)
        antes << Suma(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = ? AND ALMACEN = '1'"_s, {a});
    Estacion ventas(m_base, 1, {{u"KANTELO_ACCION"_s, u"vender"_s}, {u"KANTELO_VECES"_s, u"8"_s}});
    Estacion cancelaciones(m_base, 2,
                           {{u"KANTELO_ACCION"_s, u"interna"_s},
                            {u"KANTELO_FOLIOS"_s, QString::number(FabricaCancelacion::Contado) + u","_s +
                                                      QString::number(FabricaCancelacion::Credito)}});
    QVERIFY2(Correr(ventas, cancelaciones), qPrintable(ventas.Todo() + cancelaciones.Todo()));
    QVERIFY2(ventas.Terminar() == 0, qPrintable(ventas.Todo()));
    QVERIFY2(cancelaciones.Terminar() == 0, qPrintable(cancelaciones.Todo()));
    QCOMPARE(ventas.Lineas().filter(u"folio "_s).size(), 8);
    // Each of the two folios yields one "resultado" line, in the order they are listed in
    // KANTELO_FOLIOS.
    QCOMPARE(cancelaciones.Lineas().filter(u"resultado "_s), (QStringList{u"resultado 1 1"_s, u"resultado 2 1"_s}));
    for (qsizetype i = 0; i < articulos.size(); ++i) {
        const QString &a = articulos.at(i);
        const Decimal devuelto =
            Suma(u"SELECT CANTIDAD FROM DETAMOVTOS WHERE CONCEPTO = 'FAC+' AND ARTICULO = ?"_s, {a});
        // Only tickets above the last one before the run count as sold, so prepared tickets are
        // ignored; devuelto takes every FAC+ detail row of the article as a return.
        const Decimal vendido =
            Suma(u"SELECT CANTIDAD FROM DETTICKET WHERE ARTICULO = ? AND FOLIO > ?"_s, {a, ultimoTicket});
        // Selling nothing would make the balance trivial, so at least one sale per article is
        // required.
        QVERIFY(vendido > Decimal());
        // Balance: with a stock of 5 before, 2 returned and 4 sold, the row must read 3; a write
        // lost by either process would break it.
        QCOMPARE(Suma(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = ? AND ALMACEN = '1'"_s, {a}),
                 antes.at(i) + devuelto - vendido);
    }
}

KANTELO_PRUEBA(tst_CancelacionEnBucle)
#include "tst_CancelacionEnBucle.moc"
