/*
 * Exercises the cash box's module functions directly, mostly once per database engine listed by
 * BaseDePrueba::Motores(). The ticket search turns criteria into a condition plus bound values,
 * and FoliosDe runs that condition through the ticket list statement so each case compares folios
 * rather than SQL text. The printer cases write Printers.ini into a temporary data folder, then
 * check both the name read and whether it was set against a recorded list of installed printers.
 * The income cases check that an income is stored as a negative ticket with its inventory
 * movement, and that nothing is left behind when any write fails. Each engine case fills the
 * shared base with PREPARAR_CAJA, and cleanup empties it so later rows start from the same
 * tickets.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosCaja.h"
#include "FallaPrueba.h"
#include "ImpresoraGrabadora.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Consulta.h"
#include "sales/cash/ModCaja.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/ListaTickets.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DatosCaja;

namespace {

// Bounds most search rows pass as desde and hasta; the rows near the end use their own one-day
// ranges.
const QDate Primero(2026, 3, 1);
const QDate Quinto(2026, 3, 5);

// The folios the search's statement lists, in its order; "no busca" when
// it builds none.
QStringList FoliosDe(const ModCaja::BusquedaTickets &b)
{
    // An empty condition means BuscarTickets built no statement; the sentinel keeps that apart
    // from a statement that ran and matched nothing (an empty list), as rows "8 folio de otra
    // serie" and "9 sin criterio" show.
    if (b.condicion.isEmpty())
        return {u"no busca"_s};
    // The condition is spliced into the list statement and the values are bound in order, so the
    // placeholders in b.condicion and the entries of b.valores must line up one to one.
    Consulta q(ModMSFlexGrid::SentenciaListaTickets(b.condicion));
    for (const QVariant &v : b.valores)
        q << v;
    // A failing statement yields its error text as the only entry, so the comparison prints the
    // cause instead of a bare empty list.
    if (!q.Ejecutar())
        return {q.Error().descripcion()};
    QStringList folios;
    // Column 2 of each result row holds the folio, read in the statement's own order; QCOMPARE
    // then checks the order as well as the members.
    while (q.Siguiente())
        folios << q.Valor(2).toString();
    return folios;
}

// The amount is parsed from text with Decimal::Leer, so rows can pass exact values such as "0.10",
// "-0.01" or "0"; branch S1 and almacen 1 are the defaults that ingreso overrides for its second
// income.
ModCaja::Ingreso IngresoDe(const QString &descripcion, const QString &importe)
{
    ModCaja::Ingreso i;
    i.sucursal = u"S1"_s;
    i.almacen = 1;
    i.descripcion = descripcion;
    i.importe = Decimal::Leer(importe);
    return i;
}

} // namespace

// The cash box's rules: the ticket search in all its cases against stored
// tickets, the printer of Printers.ini against a list of installed ones,
// and the income stored as a negative ticket, whole or not at all.
class tst_ModCaja : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every row, so tickets, folios and movements written by one case never reach the
    // next.
    void cleanup();

    void busqueda_data();
    void busqueda();
    void impresoras_data();
    void impresoras();
    // Must supply the motor column that ingreso fetches, one row per engine.
    void ingreso_data() { AgregarMotores(); }
    void ingreso();
    void ingresoFallido_data();
    void ingresoFallido();
    void ingresoNoPositivo_data();
    void ingresoNoPositivo();
    void usuario_data();
    void usuario();

private:
    // Shared database fixture: PREPARAR_CAJA fills it at the start of each case and Limpiar
    // empties it in cleanup.
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_ModCaja)

void tst_ModCaja::cleanup()
{
    m_base.Limpiar();
}

void tst_ModCaja::busqueda_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cliente"); // "?" a text that selects no entry
    QTest::addColumn<QString>("serie");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    QTest::addColumn<int>("folio"); // -2: the folio box empty
    QTest::addColumn<QStringList>("folios");
    QTest::addColumn<QStringList>("mensajes");
    const QString juan = u"JUAN PEREZ"_s;
    const QStringList ninguno;
    // The lone message of a refused search whose criteria were given but unusable (negative folio,
    // a name with no entry).
    const QStringList seleccione{ModCaja::MensajeSeleccione};
    const QStringList noBusca{u"no busca"_s};
    for (const QString &m : BaseDePrueba::Motores()) {
        // Names every row by engine and case and streams the engine first, so each row's first
        // column is motor.
        const auto fila = [&](const char *caso) -> QTestData & { return QTest::newRow(NombreFila(m, caso)) << m; };
        // With a customer the folio never counts; the series is trimmed.
        fila("1 cliente, serie y fechas") << juan << u" A "_s << true << Primero << Quinto << 4
                                          << QStringList{u"1"_s, u"2"_s} << ninguno;
        // A lower-case "a" finds series A's tickets, so series compare without regard to case;
        // with no dates ticket 3 joins 1 and 2.
        fila("2 cliente y serie") << juan << u"a"_s << false << Primero << Quinto << 0
                                  << QStringList{u"1"_s, u"2"_s, u"3"_s} << ninguno;
        fila("3 cliente y fechas") << juan << QString() << true << Primero << Quinto << 0
                                   << QStringList{u"1"_s, u"2"_s} << ninguno;
        // A series of blanks beside a customer counts as no series: all three of the customer's
        // tickets, and folio 3 is ignored.
        fila("4 cliente") << juan << u"   "_s << false << Primero << Quinto << 3
                          << QStringList{u"1"_s, u"2"_s, u"3"_s} << ninguno;
        // Dates alone bring 1, 2, 4 and 6; ticket 5 falls before the range and ticket 3 on the day
        // after its end, as the last two rows show.
        fila("5 fechas") << QString() << QString() << true << Primero << Quinto << 0
                         << QStringList{u"1"_s, u"2"_s, u"4"_s, u"6"_s} << ninguno;
        fila("6 fechas y folio") << QString() << QString() << true << Primero << Quinto << 2
                                 << QStringList{u"2"_s} << ninguno;
        fila("7 fechas y serie") << QString() << u"B"_s << true << Primero << Quinto << 0
                                 << QStringList{u"4"_s} << ninguno;
        fila("8 fechas, folio y serie") << QString() << u"B"_s << true << Primero << Quinto << 4
                                        << QStringList{u"4"_s} << ninguno;
        // Folio 4 is series B's, so asking for it under A runs the statement and finds nothing: an
        // empty list, not "no busca".
        fila("8 folio de otra serie") << QString() << u"A"_s << true << Primero << Quinto << 4 << QStringList()
                                      << ninguno;
        // Nothing to search by: two messages in this order and no statement built.
        fila("9 sin criterio") << QString() << QString() << false << Primero << Quinto << 0 << noBusca
                               << QStringList{ModCaja::MensajeSinCriterio, ModCaja::MensajeSeleccione};
        fila("10 folio") << QString() << QString() << false << Primero << Quinto << 3 << QStringList{u"3"_s}
                         << ninguno;
        fila("11 serie") << QString() << u"b"_s << false << Primero << Quinto << 0 << QStringList{u"4"_s}
                         << ninguno;
        // Blanks are a series without a customer, and the old server
        // ignored trailing blanks: the tickets of the empty series.
        fila("11 serie de blancos") << QString() << u"  "_s << false << Primero << Quinto << 0
                                    << QStringList{u"6"_s} << ninguno;
        // The trailing blank of "A " is trimmed, so folio 1 of series A is found.
        fila("12 folio y serie") << QString() << u"A "_s << false << Primero << Quinto << 1
                                 << QStringList{u"1"_s} << ninguno;
        // A negative folio refuses the search even beside a valid date range.
        fila("folio negativo") << QString() << QString() << true << Primero << Quinto << -1 << noBusca
                               << seleccione;
        // Emptied, the folio box counts as the 0 it opens with.
        fila("folio vacío") << QString() << u"A"_s << false << Primero << Quinto << -2
                            << QStringList{u"1"_s, u"2"_s, u"3"_s, u"5"_s} << ninguno;
        // An empty folio with nothing else is the same as no criterion at all, messages included.
        fila("folio vacío, sin más") << QString() << QString() << false << Primero << Quinto << -2 << noBusca
                                     << QStringList{ModCaja::MensajeSinCriterio, ModCaja::MensajeSeleccione};
        // "?" sets hayCliente without an idCliente, standing for a typed name with no entry; the
        // search is refused although series, dates and folio are all given.
        fila("nombre que no es entrada") << u"?"_s << u"A"_s << true << Primero << Quinto << 1 << noBusca
                                         << seleccione;
        // The range's edges: the first moment of the first day and the last
        // second of the last count, the next day's first moment does not.
        fila("un día hasta su último segundo") << QString() << QString() << true << QDate(2026, 2, 28)
                                               << QDate(2026, 2, 28) << 0 << QStringList{u"5"_s} << ninguno;
        // Ticket 3 lies on the day after Quinto: it shows here on its own and not in the fifth
        // row.
        fila("rango de un día, el siguiente fuera") << QString() << QString() << true << QDate(2026, 3, 6)
                                                    << QDate(2026, 3, 6) << 0 << QStringList{u"3"_s} << ninguno;
    }
}

void tst_ModCaja::busqueda()
{
    QFETCH(QString, motor);
    QFETCH(QString, cliente);
    QFETCH(QString, serie);
    QFETCH(bool, fecha);
    QFETCH(QDate, desde);
    QFETCH(QDate, hasta);
    QFETCH(int, folio);
    QFETCH(QStringList, folios);
    QFETCH(QStringList, mensajes);
    PREPARAR_CAJA(m_base, motor);

    ModCaja::CriteriosTickets c;
    // Any non-empty name sets hayCliente, but only a real name is looked up with Cliente(), so "?"
    // leaves idCliente at its default.
    c.hayCliente = !cliente.isEmpty();
    if (c.hayCliente && cliente != u"?"_s)
        c.idCliente = Cliente(cliente);
    c.serie = serie;
    c.porFecha = fecha;
    c.desde = desde;
    c.hasta = hasta;
    // -2 leaves folio unset, modelling the emptied box; every other value, including 0 and -1, is
    // passed as given.
    if (folio != -2)
        c.folio = Decimal(folio);
    const ModCaja::BusquedaTickets b = ModCaja::BuscarTickets(c);
    QCOMPARE(b.mensajes, mensajes);
    QCOMPARE(FoliosDe(b), folios);
}

void tst_ModCaja::impresoras_data()
{
    // Columns: the raw bytes of Printers.ini, the name LeerArchivoImpresoras must return, and the
    // printer the recorder holds after EstablecerImpresora.
    QTest::addColumn<QByteArray>("contenido"); // "-": no file
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("actual");
    const QString antes = u"Predeterminada"_s;
    QTest::newRow("la última línea que cuenta, sin recortar")
        << QByteArray("printer1=A\nPRINTER1=B\nPRINTER1=C=D \n\n") << u"C=D "_s << u"C=D "_s;
    // CR LF endings are stripped, while the section header and other keys are passed over.
    QTest::newRow("CR LF") << QByteArray("[Impresoras]\r\nPRINTER1=HP Caja\r\nOTRA=X\r\n") << u"HP Caja"_s
                           << u"HP Caja"_s;
    // With "\r\r\n" only one CR is dropped; "HP Caja\r" matches no installed name, so the printer
    // stays at the default.
    QTest::newRow("un CR menos") << QByteArray("PRINTER1=HP Caja\r\r\n") << u"HP Caja\r"_s << antes;
    // This row and the next feed the same name in the two encodings the row names give; both must
    // decode to the one installed name.
    QTest::newRow("Windows-1252") << QByteArray("PRINTER1=Impresora Caj\xe1\r\n") << u"Impresora Cajá"_s
                                  << u"Impresora Cajá"_s;
    QTest::newRow("UTF-8") << QByteArray("PRINTER1=Impresora Caj\xc3\xa1\n") << u"Impresora Cajá"_s
                           << u"Impresora Cajá"_s;
    QTest::newRow("sin salto final") << QByteArray("PRINTER1=HP Caja") << u"HP Caja"_s << u"HP Caja"_s;
    // A blank before '=' or before the key keeps the line from counting, so nothing is read.
    QTest::newRow("clave con blanco") << QByteArray("PRINTER1 =HP Caja\n PRINTER1=HP Caja\n") << QString()
                                      << antes;
    // The name is read as written but matches the installed list only exactly, so a change of
    // letter case leaves the default.
    QTest::newRow("nombre en otras letras") << QByteArray("PRINTER1=hp caja\n") << u"hp caja"_s << antes;
    // A later empty PRINTER1= overrides the earlier name.
    QTest::newRow("nombre vacío") << QByteArray("PRINTER1=HP Caja\nPRINTER1=\n") << QString() << antes;
    QTest::newRow("sin archivo") << QByteArray("-") << QString() << antes;
}

void tst_ModCaja::impresoras()
{
    QFETCH(QByteArray, contenido);
    QFETCH(QString, nombre);
    QFETCH(QString, actual);
    // Printers.ini is written into this temporary folder, which is where LeerArchivoImpresoras
    // finds it.
    CarpetaDatosPrueba datos;
    QVERIFY(datos.isValid());
    if (contenido != "-") {
        QFile archivo(QDir(datos.path()).filePath(u"Printers.ini"_s));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
    }
    ImpresoraGrabadora impresora;
    // The names the recorder reports as installed; EstablecerImpresora succeeds only for a read
    // name equal to one of them.
    impresora.instaladas = {u"C=D "_s, u"HP Caja"_s, u"Impresora Cajá"_s, u"HP Caja\n"_s};
    const QString leido = ModCaja::LeerArchivoImpresoras();
    QCOMPARE(leido, nombre);
    // The return is true exactly in the rows where the printer moves off the default.
    QCOMPARE(ModCaja::EstablecerImpresora(leido), actual != u"Predeterminada"_s);
    QCOMPARE(impresora.actual, actual);
}

void tst_ModCaja::ingreso()
{
    QFETCH(QString, motor);
    PREPARAR_CAJA(m_base, motor);
    MensajesGrabadora mensajes;

    // The largest folio is branch S2's: one sequence for every branch.
    ErrorBD error;
    const qint32 folio = ModCaja::GuardarIngreso(IngresoDe(u"O'Brien "_s, u"500"_s), error);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(folio, 7);
    // The success flag that ingresoFallido and ingresoNoPositivo expect to stay false.
    QVERIFY(ModEstandar::TicketCobrado);
    QVERIFY(mensajes.mensajes().isEmpty());

    const QString ticket = u"SELECT %1 FROM TICKET WHERE FOLIO = 7"_s;
    // Columns are joined with '|' into one text per row so one comparison covers them; DESCPAGO4
    // keeps the name with its trailing blank, and QUIEN and DONDE come from the session.
    QCOMPARE(Textos(ticket.arg(u"SUCURSAL || '|' || ALMACEN || '|' || SERIE || '|' || IDCLIENTE || '|' || "
                                u"CANCELADA || '|' || DESCPAGO1 || '|' || DESCPAGO2 || '|' || DESCPAGO3 || '|' || "
                                u"DESCPAGO4 || '|' || MONEDA || '|' || FOLIOREFERENCIA || '|' || QUIEN || '|' || "
                                u"DONDE"_s)),
             QStringList{u"S1|1|A|1|0|Efectivo|Tarjeta|Vales|O'Brien |Pesos|0|CAJERO|CAJA1"_s});
    // The income is stored negated, in PAGO4 and IMPORTE alike, with nothing in PAGO1.
    QCOMPARE(Importe(ticket.arg(u"PAGO4"_s)), Decimal(-500));
    QCOMPARE(Importe(ticket.arg(u"IMPORTE"_s)), Decimal(-500));
    QCOMPARE(Importe(ticket.arg(u"PAGO1"_s)), Decimal(0));
    // FECHA is the moment of saving, so only its presence is checked.
    QVERIFY(Valor(ticket.arg(u"FECHA"_s)).isValid());

    const QString linea = u"SELECT %1 FROM DETTICKET WHERE FOLIO = 7 AND ALMACEN = 1"_s;
    // The ticket line has no article and a DESCRIPCION without the trailing blank that DESCPAGO4
    // kept.
    QCOMPARE(Textos(linea.arg(u"PARTIDA || '|' || ARTICULO || '|' || DESCRIPCION || '|' || UNIDAD"_s)),
             QStringList{u"1||O'Brien|NOAPLICA"_s});
    QCOMPARE(Importe(linea.arg(u"PRECIO"_s)), Decimal(-500));
    QCOMPARE(Importe(linea.arg(u"IMPORTE"_s)), Decimal(-500));
    QCOMPARE(Importe(linea.arg(u"CANTIDAD"_s)), Decimal(1));

    // The VTA- concept's folio moves from 40 (as the failing cases leave it) to 41; the movement
    // takes 41 as MOVIMIENTO, series A as CPTOREF and ticket 7 as REFERENCIA.
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'VTA-'"_s), 41);
    QCOMPARE(Textos(u"SELECT ALMACEN || '|' || MOVIMIENTO || '|' || CPTOREF || '|' || REFERENCIA || '|' || "
                    u"OBSERVACIONES || '|' || QUIEN FROM MOVTOS WHERE CONCEPTO = 'VTA-'"_s),
             QStringList{u"1|41|A|7||CAJERO"_s});
    // The income's name as typed stands for the article.
    QCOMPARE(Textos(u"SELECT ALMACEN || '|' || MOVIMIENTO || '|' || PARTIDA || '|' || ARTICULO FROM DETAMOVTOS "
                    u"WHERE CONCEPTO = 'VTA-'"_s),
             QStringList{u"1|41|1|O'Brien "_s});
    QCOMPARE(Importe(u"SELECT CANTIDAD FROM DETAMOVTOS WHERE CONCEPTO = 'VTA-'"_s), Decimal(1));

    // The next income, of another branch, takes the next folio.
    ModCaja::Ingreso otro = IngresoDe(u"Saldo Inicial:"_s, u"0.10"_s);
    otro.sucursal = u"S2"_s;
    otro.almacen = 2;
    // Branch S2 and almacen 2 still take folio 8 from the shared sequence; -0.10 shows cents
    // survive the negation and the movement takes 42.
    QCOMPARE(ModCaja::GuardarIngreso(otro, error), 8);
    QCOMPARE(Importe(u"SELECT IMPORTE FROM TICKET WHERE FOLIO = 8"_s), Decimal::Leer(u"-0.10"_s));
    QCOMPARE(ValorEntero(u"SELECT MAX(MOVIMIENTO) FROM MOVTOS WHERE CONCEPTO = 'VTA-'"_s), 42);
}

void tst_ModCaja::ingresoFallido_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("falla");
    QTest::addColumn<QString>("mensaje"); // empty: the database's own
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "línea del ticket")) << m << u"DETTICKET"_s << QString();
        QTest::newRow(NombreFila(m, "línea del movimiento")) << m << u"DETAMOVTOS"_s << QString();
        // Removing the VTA- concept must give this exact text; the other rows only check the
        // engine's text carries the injected failure's words.
        QTest::newRow(NombreFila(m, "sin VTA-")) << m << u"VTA-"_s << u"El concepto VTA- no se encuentra registrado"_s;
    }
}

void tst_ModCaja::ingresoFallido()
{
    QFETCH(QString, motor);
    QFETCH(QString, falla);
    QFETCH(QString, mensaje);
    PREPARAR_CAJA(m_base, motor);
    MensajesGrabadora mensajes;
    // Deleting the concept makes the movement's folio unreadable; otherwise FallarEnTabla makes
    // INSERTs into the named table fail.
    if (falla == u"VTA-"_s)
        QVERIFY(Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'VTA-'"_s));
    else
        QVERIFY(FallarEnTabla(falla, u"INSERT"_s));

    ErrorBD error;
    // A folio of 0 signals that nothing was stored.
    QCOMPARE(ModCaja::GuardarIngreso(IngresoDe(u"Saldo Inicial:"_s, u"500"_s), error), 0);
    // The injected failure is removed right after the call, before any check below can end the
    // case early.
    if (falla != u"VTA-"_s)
        QVERIFY(QuitarFallaEnTabla(falla));
    QVERIFY(error.hay());
    if (!mensaje.isEmpty())
        QCOMPARE(error.descripcion(), mensaje);
    else
        QVERIFY2(error.descripcion().contains(u"falla de prueba"_s), qPrintable(error.descripcion()));
    QVERIFY(!ModEstandar::TicketCobrado);
    QVERIFY(mensajes.mensajes().isEmpty());
    // All or nothing: even when the last table written (DETAMOVTOS) fails, no ticket past 6, line
    // or movement remains and the concept folio stays 40.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FOLIO > 6"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETTICKET WHERE FOLIO > 6"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETAMOVTOS"_s), 0);
    if (falla != u"VTA-"_s)
        QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'VTA-'"_s), 40);
}

void tst_ModCaja::ingresoNoPositivo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("importe");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Amounts below zero down to one cent, and zero itself, are all refused alike.
        QTest::newRow(NombreFila(m, "-500")) << m << u"-500"_s;
        QTest::newRow(NombreFila(m, "-0.01")) << m << u"-0.01"_s;
        QTest::newRow(NombreFila(m, "cero")) << m << u"0"_s;
    }
}

// An income of nothing, or below it, is refused in the window's words
// before anything is written: stored negated it would be a sale's ticket.
void tst_ModCaja::ingresoNoPositivo()
{
    QFETCH(QString, motor);
    QFETCH(QString, importe);
    PREPARAR_CAJA(m_base, motor);
    ErrorBD error;
    QCOMPARE(ModCaja::GuardarIngreso(IngresoDe(u"Saldo Inicial:"_s, importe), error), 0);
    QCOMPARE(error.descripcion(), u"El Ingreso a la Caja debe ser mayor a $0.00"_s);
    QVERIFY(!ModEstandar::TicketCobrado);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FOLIO > 6"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETTICKET WHERE FOLIO > 6"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 0);
    // The refusal comes before the concept's folio is taken, so it stays at 40.
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'VTA-'"_s), 40);
}

void tst_ModCaja::usuario_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    // datos is "almacen|nombre|sucursal" of the user found, or "-" when none is.
    QTest::addColumn<QString>("datos"); // "-": no row
    QTest::addColumn<bool>("permiso");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "cajero")) << m << u"CAJERO"_s << u"1|Ana Cajera|S1"_s << true;
        QTest::newRow(NombreFila(m, "sin permiso")) << m << u"SINCAJA"_s << u"1|Sin Caja|S1"_s << false;
        // A store with no branch still reads, with an empty sucursal, and keeps the permission.
        QTest::newRow(NombreFila(m, "almacén sin sucursal")) << m << u"SINALMACEN"_s << u"9|Sin Almacen|"_s << true;
        // An unknown login yields no user and no permission, and is not reported as an error.
        QTest::newRow(NombreFila(m, "sin usuario")) << m << u"NADIE"_s << u"-"_s << false;
    }
}

void tst_ModCaja::usuario()
{
    QFETCH(QString, motor);
    QFETCH(QString, login);
    QFETCH(QString, datos);
    QFETCH(bool, permiso);
    PREPARAR_CAJA(m_base, motor);
    ErrorBD error;
    const std::optional<ModCaja::UsuarioCaja> u = ModCaja::LeerUsuarioCaja(login, &error);
    QVERIFY(!error.hay());
    // Joins the three fields in the same order as the datos column, or "-" when nothing came back.
    QCOMPARE(u ? u->almacen + u'|' + u->nombre + u'|' + u->sucursal : u"-"_s, datos);
    QCOMPARE(ModCaja::PermisoCaja(login, &error), permiso);
    QVERIFY(!error.hay());
}

#include "tst_ModCaja.moc"
