/*
 * Checks what MarcarCancelado puts back when a document becomes cancelled, once per database
 * engine the fixture offers. Each test starts from a fresh fixture made by
 * FabricaCancelacion::Preparar, and init saves the ticket table as text in m_tickets before the
 * test changes anything; cleanup clears the base and drops the output folder. The helpers in the
 * anonymous namespace read tickets, stock, "FAC+" return movements and cancel flags as one string
 * per row. Each test then compares whole states with QCOMPARE instead of single columns.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosFacturacion.h"
#include "FabricaCancelacion.h"
#include "FilasLeidas.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "cancel/Mod_Cancelacion_PostActions.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using Mod_Cancelacion_PostActions::MarcarCancelado;
using Mod_Cancelacion_PostActions::ResultadoMarca;

namespace {

// Keeps, with each message, whether a transaction was still open when it
// showed: the user is told only of what was kept.
class MensajesTrasConfirmar : public MensajesGrabadora {
public:
    Mensajes::Respuesta Mostrar(const QString &texto, Mensajes::Icono icono, Mensajes::Botones botones,
                                const QString &titulo) override
    {
        // The flag is copied before the recorder handles the message, so each entry shows whether
        // a transaction was open at the moment the user saw it. In acciones, {0} means the one
        // message came after the transaction had ended.
        abiertas << ModEstandar::TransaccionAbierta;
        return MensajesGrabadora::Mostrar(texto, icono, botones, titulo);
    }
    QList<int> abiertas;
};

// The tickets as "folio cancelada serie folio" of the invoice that took them.
QStringList Tickets()
{
    // COALESCE turns a null CANCELADA into 0 and null references into "-", so every row gives one
    // comparable string. A ticket no invoice took reads, for example, "2 0 - -".
    return Textos(u"SELECT CAST(FOLIO AS VARCHAR(10)) || ' ' || CAST(COALESCE(CANCELADA, 0) AS VARCHAR(10)) || "
                  u"' ' || COALESCE(SERIEREFERENCIA, '-') || ' ' || "
                  u"COALESCE(CAST(FOLIOREFERENCIA AS VARCHAR(10)), '-') FROM TICKET ORDER BY FOLIO"_s);
}

QString Existencia(const QString &articulo)
{
    // With no row this gives an empty string, and with one row its value. Several rows would be
    // joined with commas, so a duplicated stock row shows up in the comparison.
    return Textos(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = ? AND ALMACEN = '1'"_s, {articulo})
        .join(u',');
}

// The "FAC+" movements as "movimiento referencia: article quantity, ...".
QStringList Devoluciones()
{
    QStringList salida;
    // Each line begins with the movement number, and the first space-separated section is parsed
    // back to fetch that movement's detail lines.
    for (const QString &movimiento :
         Textos(u"SELECT CAST(MOVIMIENTO AS VARCHAR(10)) || ' ' || CAST(REFERENCIA AS VARCHAR(20)) "
                u"FROM MOVTOS WHERE CONCEPTO = 'FAC+' ORDER BY MOVIMIENTO"_s)) {
        QStringList lineas;
        for (const QStringList &f :
             FilasLeidas::Filas(u"SELECT ARTICULO, CANTIDAD FROM DETAMOVTOS WHERE CONCEPTO = 'FAC+' AND "
                                u"MOVIMIENTO = ? ORDER BY PARTIDA"_s,
                                {movimiento.section(u' ', 0, 0).toInt()}))
            lineas << f.at(0).section(u'=', 1) + u' ' + f.at(1).section(u'=', 1);
        salida << movimiento + u": "_s + lineas.join(u", "_s);
    }
    return salida;
}

int Cancelada(const QString &tabla, const QString &serie, int folio)
{
    // The table name is pasted into the SQL, so only fixed table names are passed here. A null
    // CANCELADA reads as 0.
    return Valor(u"SELECT COALESCE(CANCELADA, 0) FROM "_s + tabla + u" WHERE SERIE = ? AND FOLIO = ?"_s,
                 {serie, folio})
        .toInt();
}

// A ticket's line of Tickets() after a change.
QString Ticket(int folio, int cancelada, const QString &serie, const QString &folioFactura)
{
    // With an empty series and "0" as invoice folio, as cambiar in acciones passes them, ticket 7
    // cancelled reads "7 1  0", with two spaces where the series would be.
    return QString::number(folio) + u' ' + QString::number(cancelada) + u' ' + serie + u' ' + folioFactura;
}

} // namespace

class tst_AccionesCancelacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void acciones_data();
    void acciones();
    void marcadaDosVeces_data() { AgregarMotores(); }
    void marcadaDosVeces();
    void ticketsFacturablesDeNuevo_data() { AgregarMotores(); }
    void ticketsFacturablesDeNuevo();
    void falloDejaTodoComoEstaba_data() { AgregarMotores(); }
    void falloDejaTodoComoEstaba();
    void ordenDeBloqueos_data() { AgregarMotores(); }
    void ordenDeBloqueos();

private:
    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
    QStringList m_tickets; // as the fixture left them
};

void tst_AccionesCancelacion::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
}

void tst_AccionesCancelacion::init()
{
    // Data tags made by NombreFila start with the engine name before ':', for example
    // "pg:crédito". A pg row is skipped when no server is reachable.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    // Saved after the fixture is built, so a test can expect "as before" for every ticket it does
    // not touch.
    m_tickets = Tickets();
}

void tst_AccionesCancelacion::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
}

void tst_AccionesCancelacion::acciones_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<int>("folio");
    QTest::addColumn<QString>("antes");  // a state no save makes, set first
    QTest::addColumn<QString>("codigo"); // given to the marking (null: none)
    QTest::addColumn<QString>("monitor"); // A1's stock in warehouse 1 after
    QTest::addColumn<QStringList>("devoluciones");
    QTest::addColumn<QString>("ticketsTocados"); // "cancelado", "libres 2 4", ...
    QTest::addColumn<bool>("mensaje");           // the cash ticket's
    const QString nulo;
    // The saves left A1 at 5 - 2 - 2 and the service S1 at 10 - 1 - 1.
    const QStringList ninguna;
    // The return of cash invoice 127: movement 127, referring to 127, gives back 2 of A1 and 1 of
    // S1.
    const QString contadoDevuelto = u"127 127: A1 2, S1 1"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        // Folio 127 is the cash invoice, 128 credit, 129 made from tickets 2 and 4, and 130 global
        // over tickets 1 and 3. Only rows that return goods expect A1 at 3, which is 1 + 2; the
        // rest leave it at 1.
        QTest::newRow(NombreFila(m, "contado, cancelación interna"))
            << u"FACTURAS"_s << u"A"_s << 127 << QString() << nulo << u"3"_s << QStringList{contadoDevuelto}
            << u"cancelado"_s << true;
        QTest::newRow(NombreFila(m, "contado, cancelada en el SAT"))
            << u"FACTURAS"_s << u"A"_s << 127 << QString() << u"201"_s << u"3"_s
            << QStringList{contadoDevuelto} << u"cancelado"_s << true;
        QTest::newRow(NombreFila(m, "contado en proceso (211) que la autoridad cancela"))
            << u"FACTURAS"_s << u"A"_s << 127 << u"211"_s << nulo << u"3"_s << QStringList{contadoDevuelto}
            << u"cancelado"_s << true;
        QTest::newRow(NombreFila(m, "crédito")) << u"FACTURAS"_s << u"A"_s << 128 << QString() << u"202"_s
                                                << u"3"_s << QStringList{u"128 128: A1 2, S1 1"_s} << QString()
                                                << false;
        QTest::newRow(NombreFila(m, "de tickets")) << u"FACTURAS"_s << u"A"_s << 129 << QString() << nulo
                                                   << u"1"_s << ninguna << u"libres 2 4"_s << false;
        QTest::newRow(NombreFila(m, "global")) << u"FACTURAS"_s << u"A"_s << 130 << QString() << u"201"_s
                                               << u"1"_s << ninguna << u"libres 1 3"_s << false;
        QTest::newRow(NombreFila(m, "contado con columnas nulas: sólo libera"))
            << u"FACTURAS"_s << u"A"_s << 127 << u"nulas"_s << nulo << u"1"_s << ninguna << u"libre contado"_s
            << false;
        QTest::newRow(NombreFila(m, "código 203")) << u"FACTURAS"_s << u"A"_s << 127 << u"203"_s << nulo
                                                   << u"1"_s << ninguna << QString() << false;
        QTest::newRow(NombreFila(m, "nota de crédito")) << u"NOTASCRED"_s << u"NC"_s << 127 << u"nota"_s
                                                        << u"201"_s << u"1"_s << ninguna << QString() << false;
        QTest::newRow(NombreFila(m, "recibo de pago")) << u"PAGOS_FAC"_s << u"P"_s << 2 << QString() << nulo
                                                       << u"1"_s << ninguna << QString() << false;
    }
}

// What each kind of document puts back when it becomes cancelled.
void tst_AccionesCancelacion::acciones()
{
    QFETCH(QString, tabla);
    QFETCH(QString, serie);
    QFETCH(int, folio);
    QFETCH(QString, antes);
    QFETCH(QString, codigo);
    QFETCH(QString, monitor);
    QFETCH(QStringList, devoluciones);
    QFETCH(QString, ticketsTocados);
    QFETCH(bool, mensaje);
    const qint32 contado = FabricaCancelacion::TicketContado();
    QVERIFY(contado > 5);
    // "nulas" clears the invoice's previous series and folio, "nota" adds a credit note, and any
    // other non-empty value is stored first as the cancellation code.
    if (antes == u"nulas"_s)
        QVERIFY(Ejecutar(u"UPDATE FACTURAS SET SERIEANTERIOR = NULL, FOLIOANTERIOR = NULL WHERE FOLIO = ?"_s,
                         {folio}));
    else if (antes == u"nota"_s)
        // A credit note of the same number as the cash invoice, which must not be touched.
        QVERIFY(Ejecutar(u"INSERT INTO NOTASCRED (SUCURSAL, SERIE, FOLIO, CANCELADA) VALUES ('S1', 'NC', ?, 0)"_s,
                         {folio}) &&
                Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES ('NC', ?, '')"_s, {folio}));
    else if (!antes.isEmpty())
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                         {antes, serie, folio}));

    QStringList tickets = m_tickets;
    const auto cambiar = [&](int ticket, int cancelada) {
        // indexOf with a regular expression must match the whole line, so ticket 12 matches "12
        // .*" but never a line of ticket 112.
        const qsizetype i = tickets.indexOf(QRegularExpression(QString::number(ticket) + u" .*"_s));
        QVERIFY(i >= 0);
        tickets[i] = Ticket(ticket, cancelada, QString(), u"0"_s);
    };
    // "libres 2 4" splits into "libres", "2" and "4"; mid(1) leaves tickets 2 and 4 to be expected
    // freed.
    if (ticketsTocados == u"cancelado"_s)
        cambiar(contado, 1);
    else if (ticketsTocados == u"libre contado"_s)
        cambiar(contado, 0);
    else if (ticketsTocados.startsWith(u"libres"_s))
        for (const QString &t : ticketsTocados.split(u' ').mid(1))
            cambiar(t.toInt(), 0);

    MensajesTrasConfirmar mensajes;
    // Rows with a null code call the marking without one, and those rows skip the stored-code
    // check below.
    const ResultadoMarca r = MarcarCancelado(serie, folio, tabla, codigo);
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QVERIFY(r.cancelado);
    QVERIFY(r.ahora);
    QCOMPARE(Cancelada(tabla, serie, folio), 1);
    // The "nota" row shares folio 127 with the cash invoice, so this proves only the named table
    // was marked.
    if (tabla != u"FACTURAS"_s)
        QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s, 127), 0);
    if (!codigo.isNull())
        QCOMPARE(Textos(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s,
                        {serie, folio}),
                 QStringList{codigo});
    QCOMPARE(Devoluciones(), devoluciones);
    QCOMPARE(Existencia(u"A1"_s), monitor);
    // A service carries no stock: the return leaves it where the sale put it.
    QCOMPARE(Existencia(u"S1"_s), u"8"_s);
    QCOMPARE(Tickets(), tickets);
    // ticketCancelado carries the cash ticket's folio only in rows where the user is told of it,
    // and 0 otherwise.
    QCOMPARE(r.ticketCancelado, mensaje ? contado : 0);
    QCOMPARE(mensajes.textos(),
             mensaje ? QStringList{u"El Ticket con folio "_s + QString::number(contado) +
                                   u" será cancelado automaticamente"_s}
                     : QStringList());
    QCOMPARE(mensajes.abiertas, mensaje ? QList<int>{0} : QList<int>());
    if (mensaje)
        QCOMPARE(mensajes.mensajes().first().titulo, Mensajes::TituloAplicacion);
}

// However many roads reach it, an invoice puts its goods back once.
void tst_AccionesCancelacion::marcadaDosVeces()
{
    // With A1's stock row deleted, the return has to create it, so the value read below counts
    // only what came back.
    QVERIFY(Ejecutar(u"DELETE FROM EXISTENCIAS WHERE ARTICULO = 'A1' AND ALMACEN = '1'"_s));
    MensajesGrabadora mensajes;
    ResultadoMarca r = MarcarCancelado(u"A"_s, FabricaCancelacion::Credito, u"FACTURAS"_s);
    QVERIFY2(r.cancelado && r.ahora, qPrintable(r.error.descripcion()));
    // The second marking, now with code 201, still reports cancelado but not ahora. It stores the
    // code without adding a second return, so A1 stays at 2.
    r = MarcarCancelado(u"A"_s, FabricaCancelacion::Credito, u"FACTURAS"_s, u"201"_s);
    QVERIFY2(r.cancelado, qPrintable(r.error.descripcion()));
    QVERIFY(!r.ahora);
    QCOMPARE(Devoluciones(), QStringList{u"128 128: A1 2, S1 1"_s});
    // The missing stock row was made once, with what came back.
    QCOMPARE(Existencia(u"A1"_s), u"2"_s);
    QCOMPARE(Textos(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = ?"_s,
                    {FabricaCancelacion::Credito}),
             QStringList{u"201"_s});
    QCOMPARE(mensajes.textos(), QStringList());
    // A document that does not exist is not cancelled.
    r = MarcarCancelado(u"A"_s, 999, u"FACTURAS"_s);
    QVERIFY(!r.cancelado && !r.ahora && !r.error.hay());
    // TICKET is not a table the marking accepts: an error comes back, and cash invoice 127 stays
    // in force.
    r = MarcarCancelado(u"A"_s, 127, u"TICKET"_s);
    QVERIFY(!r.cancelado && r.error.hay());
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s, 127), 0);
}

// Freed tickets can be invoiced again.
void tst_AccionesCancelacion::ticketsFacturablesDeNuevo()
{
    QString motivo;
    // While invoice DeTickets holds tickets 2 and 4 they cannot be invoiced, so the result is 0.
    // After the marking frees them, a new folio above Global is made and both tickets point at it.
    QCOMPARE(FabricaCancelacion::FacturarTickets(u"2"_s, u"4"_s, false, &motivo), 0);
    MensajesGrabadora mensajes;
    QVERIFY(MarcarCancelado(u"A"_s, FabricaCancelacion::DeTickets, u"FACTURAS"_s).cancelado);
    const qint32 nueva = FabricaCancelacion::FacturarTickets(u"2"_s, u"4"_s, false, &motivo);
    QVERIFY2(nueva > FabricaCancelacion::Global, qPrintable(motivo));
    QCOMPARE(Textos(u"SELECT CAST(FOLIO AS VARCHAR(10)) || ' ' || SERIEREFERENCIA || ' ' || "
                    u"CAST(FOLIOREFERENCIA AS VARCHAR(10)) FROM TICKET WHERE FOLIO IN (2, 4) ORDER BY FOLIO"_s),
             (QStringList{u"2 A "_s + QString::number(nueva), u"4 A "_s + QString::number(nueva)}));
}

// A failing step keeps nothing: the invoice stays in force with its ticket,
// stock and movements as they were, and nobody is told of a ticket.
void tst_AccionesCancelacion::falloDejaTodoComoEstaba()
{
    // COALESCE makes a null code read "-", so "no code" is still one row that can be compared
    // before and after.
    const QString codigo =
        u"SELECT COALESCE(CODIGOCANCELACION, '-') FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = ?"_s;
    const QStringList codigoAntes = Textos(codigo, {FabricaCancelacion::Contado});
    QCOMPARE(codigoAntes.size(), 1);
    // Makes inserting the return's detail lines fail, after the invoice and ticket changes could
    // already have been written. Everything must roll back: A1 stays at 1 (5 - 2 - 2), no return
    // exists and no transaction is left open.
    QVERIFY(DatosFacturacion::FallarEn(u"DETAMOVTOS"_s, u"INSERT"_s));
    MensajesGrabadora mensajes;
    const ResultadoMarca r = MarcarCancelado(u"A"_s, FabricaCancelacion::Contado, u"FACTURAS"_s, u"201"_s);
    QVERIFY(!r.cancelado);
    QVERIFY(r.error.hay());
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s, FabricaCancelacion::Contado), 0);
    QCOMPARE(Textos(codigo, {FabricaCancelacion::Contado}), codigoAntes);
    QCOMPARE(Tickets(), m_tickets);
    QCOMPARE(Existencia(u"A1"_s), u"1"_s);
    QCOMPARE(Devoluciones(), QStringList());
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

// Another workstation's counter sale holds TICKET and, once this
// cancellation waits for it, lowers the monitor's stock. The cancellation
// takes the cash ticket before the stock, as the sale does: it waits, and
// both are kept.
void tst_AccionesCancelacion::ordenDeBloqueos()
{
    // Each engine locks a table with its own statement, so the dialect of the main connection
    // gives it.
    const QString bloqueo =
        Dialecto::De(ModEstandar::ConexionPrincipal()).SentenciaBloquearTabla(u"TICKET"_s);
    QString falla;
    // The other workstation first locks TICKET and adds ticket 50. After Pedir it lowers A1 by
    // one, and only then commits.
    OtraEstacion otra(
        m_base,
        OtraEstacion::Sentencias(
            {{bloqueo},
             {u"INSERT INTO TICKET (SUCURSAL, ALMACEN, FOLIO, SERIE, CANCELADA) VALUES ('S1', 1, 50, 'A', 0)"_s}},
            &falla),
        OtraEstacion::Sentencias(
            {{u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 1 WHERE ARTICULO = 'A1' AND ALMACEN = '1'"_s}},
            &falla));
    // Waits until the other workstation holds the lock, so the marking below has to queue behind
    // it.
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla() + falla));
    otra.Pedir();
    MensajesGrabadora mensajes;
    const ResultadoMarca r = MarcarCancelado(u"A"_s, FabricaCancelacion::Contado, u"FACTURAS"_s);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla() + falla));
    QVERIFY2(r.cancelado && r.ahora, qPrintable(r.error.descripcion()));
    // Only PostgreSQL checks that the other workstation was seen waiting.
    if (m_base.motor == u"pg"_s)
        QVERIFY(otra.SeVioEsperar());
    // 1 left by the invoices, 2 back, 1 sold meanwhile.
    QCOMPARE(Existencia(u"A1"_s), u"2"_s);
    QCOMPARE(Devoluciones(), QStringList{u"127 127: A1 2, S1 1"_s});
    // Ticket 50 and this cancellation are both kept: neither was lost to a deadlock or rollback.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FOLIO = 50"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM TICKET WHERE FOLIO = ?"_s, {FabricaCancelacion::TicketContado()}),
             1);
}

KANTELO_PRUEBA(tst_AccionesCancelacion)
#include "tst_AccionesCancelacion.moc"
