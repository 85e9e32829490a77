/*
 * Tests cancelling counter tickets on each database engine. init reads the motor column of the
 * current data row, prepares the ticket fixture and creates a fresh message recorder. Each test
 * builds the cash box's ticket list with Lista, marking chosen rows, and queues the user's answers
 * in order. It then calls CancelaTicket over the list or CancelarTicket on one ticket. Results are
 * checked through recorded messages, the cancelled keys from Cancelados, and a before/after
 * snapshot from Estado. cleanup drops the recorder before clearing the database.
 */
#include "BaseDePrueba.h"
#include "DatosListaTickets.h"
#include "DatosMostrador.h"
#include "FallaPrueba.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "sales/pos/CancelacionTicket.h"
#include "sales/pos/ListaTickets.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Consulta.h"
#include "doclines/GridDocumento.h"

#include <QPixmap>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using DatosMostrador::Filas;
using Mensajes::Respuesta;

namespace {

using Ticket = std::pair<qint32, qint32>; // warehouse, folio

// What a cancellation may change, table by table.
QStringList Estado()
{
    // Every query's rows are appended in order to one flat list, so entry 0 is ticket 1/1 and any
    // changed, added or removed row in any of the five tables shifts or alters the list.
    QStringList estado;
    estado
        << Filas(u"SELECT ALMACEN, FOLIO, CANCELADA FROM TICKET ORDER BY FOLIO, ALMACEN"_s)
        << Filas(
               u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, OBSERVACIONES, QUIEN FROM MOVTOS "
               u"ORDER BY MOVIMIENTO"_s)
        << Filas(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS "
                 u"ORDER BY MOVIMIENTO, PARTIDA"_s)
        << Filas(u"SELECT ALMACEN, ARTICULO, EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s)
        << Filas(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'VTA+'"_s);
    return estado;
}

QStringList Cancelados()
{
    // Each cancelled ticket appears as "warehouse/folio". In every case below, the fixture's
    // ticket 1/2 is already in this list before any cancellation.
    return Textos(
        u"SELECT ALMACEN || '/' || FOLIO FROM TICKET WHERE CANCELADA <> 0 ORDER BY FOLIO, ALMACEN"_s);
}

// The cash box's list of every ticket, with the given ones marked.
std::unique_ptr<QTableWidget> Lista(const QList<Ticket> &marcados, const QString &condicion = {},
                                    const QVariantList &valores = {})
{
    // The grid starts with one row and ten columns and is filled by LlenaListaTickets. Rows are
    // then read from 1 through Renglones.
    auto grid = std::make_unique<QTableWidget>(1, 10);
    // condicion goes into the list's statement, and valores are bound in order to its
    // placeholders, as in the "T.ALMACEN = ? AND T.FOLIO = ?" refill below.
    Consulta q(SentenciaListaTickets(condicion));
    for (const QVariant &v : valores)
        q << v;
    ErrorBD error;
    // A fill failure yields nullptr, so each caller's QVERIFY(grid) stops the test.
    if (!LlenaListaTickets(grid.get(), q, QPixmap(), &error))
        return nullptr;
    // Rows are matched on the warehouse and folio pair, because folio 4 exists in both warehouses
    // 1 and 2. A cell that reads as no number becomes 0 and matches no ticket.
    for (int r = 1; r <= Renglones(grid.get()); ++r)
        if (marcados.contains(
                Ticket(qint32(NumeroCelda(grid.get(), r, ColTicket::Almacen).Entero().value_or(0)),
                       qint32(NumeroCelda(grid.get(), r, ColTicket::Folio).Entero().value_or(0)))))
            PonerCelda(grid.get(), r, ColTicket::Marca, MarcaPuesta);
    return grid;
}

QString Visto(const QString &texto)
{
    // Recorded messages carry this prefix, so every expected text is built through Visto.
    return u"Kantelo | "_s + texto;
}

QString Pregunta(qint64 folio)
{
    // This is the expected confirmation prompt for a folio: the prefixed question followed by the
    // exclamation icon and Yes/No buttons that Senas appends.
    return Visto(PreguntaCancelarTicket(folio)) +
           Senas(Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo);
}

} // namespace

// These registrations let QTest data columns hold ticket lists, answer lists and Cancelacion
// values.
Q_DECLARE_METATYPE(QList<Ticket>)
Q_DECLARE_METATYPE(QList<Mensajes::Respuesta>)
Q_DECLARE_METATYPE(ModMSFlexGrid::Cancelacion)

class tst_CancelacionTicket : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void devolucion_data();
    void devolucion();
    void marcasYRespuestas_data();
    void marcasYRespuestas();
    void otraEstacion_data();
    void otraEstacion();
    void sinConcepto_data() { AgregarMotores(); }
    void sinConcepto();
    void fallaEnTabla_data();
    void fallaEnTabla();

private:
    BaseDePrueba m_base;
    // The recorder is recreated for each row, so answers left unused and messages already seen do
    // not carry into the next test.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_CancelacionTicket)

void tst_CancelacionTicket::init()
{
    QFETCH(QString, motor);
    // PostgreSQL rows are skipped with the reason from BaseDePrueba when no server is available.
    // Other engines always run.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosListaTickets::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_CancelacionTicket::cleanup()
{
    // The recorder goes first and the database is cleared after it.
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_CancelacionTicket::devolucion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<qint32>("almacen");
    QTest::addColumn<qint32>("folio");
    QTest::addColumn<QStringList>("detalle");
    QTest::addColumn<QStringList>("existencias");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Stock for warehouse 1 here is the untouched value from the next row plus the returned
        // quantity: A1 10+1=11, B2 5+2.5=7.5, D'4 3+0.25=3.25. The apostrophe in D'4 must survive
        // the statements.
        QTest::newRow(NombreFila(motor, "cantidades exactas y apostrofo"))
            << motor << 1 << 1
            << QStringList{u"ALMACEN=1; CONCEPTO=VTA+; MOVIMIENTO=8; PARTIDA=1; ARTICULO=A1; CANTIDAD=1; COSTO=55.5"_s,
                           u"ALMACEN=1; CONCEPTO=VTA+; MOVIMIENTO=8; PARTIDA=2; ARTICULO=B2; CANTIDAD=2.5; COSTO=40.125"_s,
                           u"ALMACEN=1; CONCEPTO=VTA+; MOVIMIENTO=8; PARTIDA=3; ARTICULO=D'4; CANTIDAD=0.25; COSTO=12.5"_s}
            << QStringList{
                   u"ALMACEN=1; ARTICULO=A1; EXISTENCIA=11"_s, u"ALMACEN=1; ARTICULO=B2; EXISTENCIA=7.5"_s,
                   u"ALMACEN=1; ARTICULO=D'4; EXISTENCIA=3.25"_s, u"ALMACEN=2; ARTICULO=A1; EXISTENCIA=7"_s,
                   u"ALMACEN=2; ARTICULO=SRV; EXISTENCIA=0"_s};
        // The folio is also a ticket of warehouse 1, which stays as it is.
        // A service returns to its stock row; an article without one
        // gets its movement line and no stock.
        QTest::newRow(NombreFila(motor, "folio de dos almacenes, servicio y sin existencia"))
            << motor << 2 << 4
            << QStringList{u"ALMACEN=2; CONCEPTO=VTA+; MOVIMIENTO=8; PARTIDA=1; ARTICULO=A1; CANTIDAD=2; COSTO=55.5"_s,
                           u"ALMACEN=2; CONCEPTO=VTA+; MOVIMIENTO=8; PARTIDA=2; ARTICULO=SRV; CANTIDAD=1; COSTO=0"_s,
                           u"ALMACEN=2; CONCEPTO=VTA+; MOVIMIENTO=8; PARTIDA=3; ARTICULO=NX; CANTIDAD=1; COSTO=7"_s,
                           u"ALMACEN=2; CONCEPTO=VTA+; MOVIMIENTO=8; PARTIDA=4; ARTICULO=A1; CANTIDAD=0.5; COSTO=55.5"_s}
            << QStringList{
                   u"ALMACEN=1; ARTICULO=A1; EXISTENCIA=10"_s, u"ALMACEN=1; ARTICULO=B2; EXISTENCIA=5"_s,
                   u"ALMACEN=1; ARTICULO=D'4; EXISTENCIA=3"_s, u"ALMACEN=2; ARTICULO=A1; EXISTENCIA=9.5"_s,
                   u"ALMACEN=2; ARTICULO=SRV; EXISTENCIA=1"_s};
    }
}

// One confirmed ticket: flagged, its movement numbered with the concept's
// next folio and pointing back to it, one movement line per ticket line at
// the article's average cost, and exactly its quantities back in stock.
void tst_CancelacionTicket::devolucion()
{
    QFETCH(qint32, almacen);
    QFETCH(qint32, folio);
    QFETCH(QStringList, detalle);
    QFETCH(QStringList, existencias);
    const auto grid = Lista({{almacen, folio}});
    QVERIFY(grid);
    // One Si answers the single prompt. The "ticket cancelled" notice follows it without a queued
    // answer.
    m_mensajes->Responder(Respuesta::Si);

    QVERIFY(CancelaTicket(nullptr, grid.get()));
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             (QStringList{Pregunta(folio), Visto(MensajeTicketCancelado(folio))}));
    // This is sorted as strings to match Cancelados' folio-then-warehouse order; for "1/1", "1/2"
    // and "2/4" the two orders agree.
    QStringList cancelados{u"1/2"_s, QString::number(almacen) + u"/"_s + QString::number(folio)};
    cancelados.sort();
    QCOMPARE(Cancelados(), cancelados);
    // The query has no ORDER BY because exactly one movement is expected: number 8, reference A
    // plus the ticket's folio, and QUIEN=CAJERO.
    QCOMPARE(
        Filas(
            u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, OBSERVACIONES, QUIEN FROM MOVTOS"_s),
        QStringList{u"ALMACEN="_s + QString::number(almacen) +
                    u"; CONCEPTO=VTA+; MOVIMIENTO=8; CPTOREF=A; "
                    u"REFERENCIA="_s +
                    QString::number(folio) + u"; OBSERVACIONES=; QUIEN=CAJERO"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE FECHA IS NOT NULL"_s), 1);
    QCOMPARE(
        Filas(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS "
              u"ORDER BY PARTIDA"_s),
        detalle);
    QCOMPARE(Filas(u"SELECT ALMACEN, ARTICULO, EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s),
             existencias);
    // Exactly, not within a double's error.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE EXISTENCIA IN (11, 7.5, 3.25, 9.5)"_s),
             almacen == 1 ? 3 : 1);
    // The VTA+ concept's folio went from 7 to 8, the number the movement received.
    QCOMPARE(Valor(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'VTA+'"_s).toInt(), 8);

    // The list filled again shows it cancelled, and it can no longer be marked.
    const auto otra = Lista({}, u"T.ALMACEN = ? AND T.FOLIO = ?"_s, {almacen, folio});
    QVERIFY(otra);
    // Row 1 is the only row, since the refill is filtered to this ticket.
    QCOMPARE(Celda(otra.get(), 1, ColTicket::Status), StatusCancelada);
    QCOMPARE(Celda(otra.get(), 1, ColTicket::Marca), QString());
}

void tst_CancelacionTicket::marcasYRespuestas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QList<Ticket>>("marcados");
    QTest::addColumn<QList<Respuesta>>("respuestas");
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QStringList>("cancelados");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A condition matching no ticket gives an empty list: one informational notice, a false
        // result, and only the fixture's 1/2 cancelled.
        QTest::newRow(NombreFila(motor, "lista vacia"))
            << motor << u"T.FOLIO = 999"_s << QList<Ticket>{} << QList<Respuesta>{}
            << QStringList{Visto(MensajeSinTicketCancelar) + Senas(Mensajes::Icono::Informacion)} << false
            << QStringList{u"1/2"_s};
        // Tickets are listed but none is marked, so nothing is asked or shown, and the result is
        // false.
        QTest::newRow(NombreFila(motor, "nada marcado"))
            << motor << QString() << QList<Ticket>{} << QList<Respuesta>{} << QStringList{} << false
            << QStringList{u"1/2"_s};
        // Bottom up: folio 4 is asked first.
        QTest::newRow(NombreFila(motor, "no al de abajo, si al de arriba"))
            << motor << QString() << QList<Ticket>{{1, 1}, {2, 4}}
            << QList<Respuesta>{Respuesta::No, Respuesta::Si}
            << QStringList{Pregunta(4), Pregunta(1), Visto(MensajeTicketCancelado(1))} << true
            << QStringList{u"1/1"_s, u"1/2"_s};
        QTest::newRow(NombreFila(motor, "si al de abajo, no al de arriba"))
            << motor << QString() << QList<Ticket>{{1, 1}, {2, 4}}
            << QList<Respuesta>{Respuesta::Si, Respuesta::Aceptar, Respuesta::No}
            << QStringList{Pregunta(4), Visto(MensajeTicketCancelado(4)), Pregunta(1)} << true
            << QStringList{u"1/2"_s, u"2/4"_s};
        QTest::newRow(NombreFila(motor, "los dos"))
            << motor << QString() << QList<Ticket>{{1, 4}, {1, 6}}
            << QList<Respuesta>{Respuesta::Si, Respuesta::Aceptar, Respuesta::Si}
            << QStringList{Pregunta(6), Visto(MensajeTicketCancelado(6)), Pregunta(4),
                           Visto(MensajeTicketCancelado(4))}
            << true << QStringList{u"1/2"_s, u"1/4"_s, u"1/6"_s};
    }
}

// Each marked ticket from the bottom up, each asked about; only what the
// user confirms is cancelled, and the result is the last outcome.
void tst_CancelacionTicket::marcasYRespuestas()
{
    QFETCH(QString, condicion);
    QFETCH(QList<Ticket>, marcados);
    QFETCH(QList<Respuesta>, respuestas);
    QFETCH(QStringList, vistos);
    QFETCH(bool, resultado);
    QFETCH(QStringList, cancelados);
    const auto grid = Lista(marcados, condicion);
    QVERIFY(grid);
    // Answers are queued before the call and consumed in the order the prompts and notices appear.
    for (Respuesta r : respuestas)
        m_mensajes->Responder(r);
    QCOMPARE(CancelaTicket(nullptr, grid.get()), resultado);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno), vistos);
    QCOMPARE(Cancelados(), cancelados);
    // Only the new cancellations add movements, because the fixture's 1/2 has none. For "los dos":
    // 3 cancelled gives 2 movements.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), qint64(cancelados.size() - 1));
    // The concept's folio rises by one for each ticket cancelled.
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'VTA+'"_s),
             qint64(7 + cancelados.size() - 1));
}

void tst_CancelacionTicket::otraEstacion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<Cancelacion>("cancelacion");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "facturado"))
            << motor
            << u"UPDATE TICKET SET FOLIOREFERENCIA = 90, SERIEREFERENCIA = 'F1' WHERE ALMACEN = 1 AND FOLIO = 1"_s
            << MensajeTicketYaFacturado(1) << Cancelacion::YaFacturado;
        QTest::newRow(NombreFila(motor, "cancelado"))
            << motor << u"UPDATE TICKET SET CANCELADA = 1 WHERE ALMACEN = 1 AND FOLIO = 1"_s
            << MensajeTicketYaCancelado(1) << Cancelacion::YaCancelado;
    }
}

// Another workstation invoices or cancels the ticket after the list was
// filled: nothing is returned to stock, and the user is told which. While
// its change is still uncommitted, the cancellation waits for it and then
// finds the ticket no longer open.
void tst_CancelacionTicket::otraEstacion()
{
    QFETCH(QString, cambio);
    QFETCH(QString, mensaje);
    QFETCH(Cancelacion, cancelacion);
    const QStringList antes = Estado();
    const auto grid = Lista({{1, 1}});
    QVERIFY(grid);
    // Starting at Fallo means a call that leaves it unchanged fails the comparison below.
    Cancelacion resultado = Cancelacion::Fallo;
    ErrorBD error;
    {
        // The other workstation's statement counts as done only when it touches exactly one row.
        // The block ends its lifetime before the database is inspected.
        OtraEstacion otra(m_base, [cambio](QSqlDatabase &db) {
            QSqlQuery q(db);
            return q.exec(cambio) && q.numRowsAffected() == 1;
        });
        QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla()));
        // Pedir comes before CancelarTicket and Terminar after it, so the other workstation's
        // change is requested before the cancellation starts.
        otra.Pedir();
        resultado = CancelarTicket(1, 1, &error);
        QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
        // The wait itself is asserted only on PostgreSQL.
        if (m_base.motor == u"pg"_s)
            QVERIFY2(otra.SeVioEsperar(), "no esperó a la otra estación");
    }
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(resultado, cancelacion);
    // Only the other workstation's change: the first row is ticket 1/1.
    QStringList despues = Estado();
    // When the other workstation cancelled, entry 0 holds its flag. Restoring the old text there
    // lets the comparison prove nothing else changed.
    if (cancelacion == Cancelacion::YaCancelado) {
        QCOMPARE(despues.at(0), u"ALMACEN=1; FOLIO=1; CANCELADA=1"_s);
        despues[0] = antes.at(0);
    }
    QCOMPARE(despues, antes);

    // The list still shows it open and marked.
    m_mensajes->Responder(Respuesta::Si);
    QVERIFY(!CancelaTicket(nullptr, grid.get()));
    // The list still has 1/1 marked, yet the only message is the invoiced or cancelled notice: no
    // prompt comes before it.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno), QStringList{Visto(mensaje)});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 0);
}

// "VTA+" missing: nothing begins and the ticket stays open; had it gone
// after the check, the flag already set is undone with the rest.
void tst_CancelacionTicket::sinConcepto()
{
    // Without the concept, the movement cannot be numbered.
    QVERIFY(Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'VTA+'"_s));
    const QStringList antes = Estado();
    // Both tickets are marked, but only folio 4 is asked. The missing-concept notice ends the loop
    // before folio 1.
    const auto grid = Lista({{1, 1}, {1, 4}});
    QVERIFY(grid);
    m_mensajes->Responder(Respuesta::Si);
    QVERIFY(!CancelaTicket(nullptr, grid.get()));
    const QString sinConcepto = Visto(u"El concepto VTA+ no se encuentra registrado"_s);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno), (QStringList{Pregunta(4), sinConcepto}));
    QCOMPARE(Estado(), antes);

    // CancelarTicket is called directly to show that it reports SinConcepto with no database
    // error, shows the same notice and changes nothing.
    m_mensajes->limpiar();
    ErrorBD error;
    QCOMPARE(CancelarTicket(1, 1, &error), Cancelacion::SinConcepto);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno), QStringList{sinConcepto});
    QCOMPARE(Estado(), antes);
}

void tst_CancelacionTicket::fallaEnTabla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("evento");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each row makes one statement type fail on one table of the cancellation. Between them
        // they cover the movement line, the movement, the concept folio and the stock.
        QTest::newRow(NombreFila(motor, "linea del movimiento")) << motor << u"DETAMOVTOS"_s << u"INSERT"_s;
        QTest::newRow(NombreFila(motor, "movimiento")) << motor << u"MOVTOS"_s << u"INSERT"_s;
        QTest::newRow(NombreFila(motor, "folio del concepto")) << motor << u"CONCEPTOS"_s << u"UPDATE"_s;
        QTest::newRow(NombreFila(motor, "existencia")) << motor << u"EXISTENCIAS"_s << u"UPDATE"_s;
    }
}

// A statement that fails part-way leaves nothing of the cancellation, says
// why, and ends the loop; once the fault is gone the ticket can be
// cancelled.
void tst_CancelacionTicket::fallaEnTabla()
{
    QFETCH(QString, tabla);
    QFETCH(QString, evento);
    const QStringList antes = Estado();
    const auto grid = Lista({{1, 1}, {1, 4}});
    QVERIFY(grid);
    QVERIFY(FallarEnTabla(tabla, evento));
    m_mensajes->Responder(Respuesta::Si);
    QVERIFY(!CancelaTicket(nullptr, grid.get()));
    const QStringList vistos = Vistos(*m_mensajes, Mensajes::Icono::Ninguno);
    // Folio 4's prompt and the error notice are the only messages. Folio 1 is never asked.
    QCOMPARE(vistos.size(), 2);
    QCOMPARE(vistos.at(0), Pregunta(4));
    // The notice must carry the generic retry text and the injected fault's description.
    QVERIFY2(vistos.at(1).startsWith(Visto(u"Ha ocurrido un error, intentelo nuevamente "_s)) &&
                 vistos.at(1).contains(u"falla de prueba"_s),
             qPrintable(vistos.at(1)));
    // Even the cancelled flag set earlier in the same attempt is gone.
    QCOMPARE(Estado(), antes);

    QVERIFY(QuitarFallaEnTabla(tabla));
    m_mensajes->limpiar();
    // After the fault is removed: Si cancels folio 4, Aceptar closes its notice and No leaves
    // folio 1 open, so the result is true.
    m_mensajes->Responder(Respuesta::Si);
    m_mensajes->Responder(Respuesta::Aceptar);
    m_mensajes->Responder(Respuesta::No);
    QVERIFY(CancelaTicket(nullptr, grid.get()));
    QCOMPARE(Cancelados(), (QStringList{u"1/2"_s, u"1/4"_s}));
}

#include "tst_CancelacionTicket.moc"
