/*
 * Exercises the ModSurtimiento search, line reading, invoice series, delivery saving and note
 * functions against each engine that BaseDePrueba::Motores lists. DatosSurtimiento::Preparar loads
 * the data in init and m_base.Limpiar clears it in cleanup. init fetches "motor" before every row,
 * so every test needs a data function supplying that column, either explicitly or through
 * AgregarMotores. Helpers flatten results into pipe-joined strings so a whole result compares
 * against one QStringList. Saves are checked through SeriesGuardadas for stored rows and Surtido
 * for the delivered mark, including refusal, an injected insert failure and a race with another
 * workstation.
 */
#include "BaseDePrueba.h"
#include "DatosSurtimiento.h"
#include "FallaPrueba.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "inventory/ModSurtimiento.h"
#include "output/OrigenDatos.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModSurtimiento;
using DatosSurtimiento::Factura;
using DatosSurtimiento::Series;
using DatosSurtimiento::SeriesGuardadas;
using DatosSurtimiento::Surtido;
using DatosSurtimiento::Ticket;

namespace {

// A search row as "date|series|folio|warehouse|branch|mark".
QStringList Renglones(const QList<Encontrado> &encontrados)
{
    // The strings keep the order Buscar returned, so each comparison also checks row order; the
    // mark is "þ" when surtido is set and "q" otherwise, and every expected row in buscar_data
    // ends in "q".
    QStringList r;
    for (const Encontrado &e : encontrados)
        r << QStringList{e.fecha,
                         e.documento.serie,
                         QString::number(e.documento.folio),
                         QString::number(e.documento.almacen),
                         e.documento.sucursal,
                         e.surtido ? u"þ"_s : u"q"_s}
                 .join(u'|');
    return r;
}

// porFecha keeps its Criterios default and serie defaults to empty; buscar_data passes " b " and
// expects the B invoice, so the search must match a series given with spaces and in lower case.
Criterios PorFolio(bool ticket, qint32 folio, const QString &serie = {})
{
    Criterios c;
    c.ticket = ticket;
    c.folio = folio;
    c.serie = serie;
    return c;
}

// folio and serie keep their Criterios defaults, so only the ticket flag and the two days drive
// the search.
Criterios PorFecha(bool ticket, QDate desde, QDate hasta)
{
    Criterios c;
    c.ticket = ticket;
    c.porFecha = true;
    c.desde = desde;
    c.hasta = hasta;
    return c;
}

// The rows of the note as "ARTICULO|DESCRIPCION|Cantidad|numSerie".
QStringList Nota(const FilasInforme &filas)
{
    // Registration runs before any cell is turned into text, and expected Cantidad values such as
    // 1.5 depend on how each QVariant converts to a string.
    RegistrarConversionesDecimal();
    QStringList r;
    for (const QVariantList &f : filas.filas) {
        QStringList textos;
        for (const QVariant &v : f)
            textos << v.toString();
        r << textos.join(u'|');
    }
    return r;
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry Criterios and DocumentoVendido values
// as data columns.
Q_DECLARE_METATYPE(ModSurtimiento::Criterios)
Q_DECLARE_METATYPE(ModSurtimiento::DocumentoVendido)

class tst_ModSurtimiento : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void buscar_data();
    void buscar();
    void lineas_data();
    void lineas();
    void seriesFactura_data() { AgregarMotores(); }
    void seriesFactura();
    void guardar_data();
    void guardar();
    void rechazo_data();
    void rechazo();
    void fallaEnInsercion_data() { AgregarMotores(); }
    void fallaEnInsercion();
    void otraEstacion_data() { AgregarMotores(); }
    void otraEstacion();
    void nota_data();
    void nota();

private:
    // Shared by all slots: init prepares it for the row's engine, cleanup clears it, and
    // otraEstacion reads its motor field.
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_ModSurtimiento)

void tst_ModSurtimiento::init()
{
    QFETCH(QString, motor);
    // Rows for "pg" are skipped rather than failed when no PostgreSQL server is available, so the
    // suite still runs on the other engines.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosSurtimiento::Preparar(m_base, motor));
}

void tst_ModSurtimiento::cleanup()
{
    m_base.Limpiar();
}

void tst_ModSurtimiento::buscar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Criterios>("criterios");
    QTest::addColumn<QStringList>("renglones");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The 1 to 5 December range must include 23:59:59 of the 5th, while the next row shows
        // that midnight of the 6th belongs only to a range that starts on the 6th.
        QTest::newRow(NombreFila(motor, "del 1 al 5 de diciembre: hasta el ultimo instante del 5"))
            << motor << PorFecha(true, QDate(2026, 12, 1), QDate(2026, 12, 5))
            << QStringList{u"05/12/2026 23:59:59|A|1|1|S1|q"_s};
        QTest::newRow(NombreFila(motor, "el 6 de diciembre desde su medianoche"))
            << motor << PorFecha(true, QDate(2026, 12, 6), QDate(2026, 12, 6))
            << QStringList{u"06/12/2026 00:00:00|A|3|1|S1|q"_s};
        // A reversed range is not an error: Buscar must still succeed and return no rows.
        QTest::newRow(NombreFila(motor, "rango invertido")) << motor
            << PorFecha(true, QDate(2026, 12, 5), QDate(2026, 12, 1)) << QStringList{};
        // Folio 7 exists in warehouses 1 and 2, and both rows come back with their own warehouse
        // and branch.
        QTest::newRow(NombreFila(motor, "folio de dos almacenes, por fecha y folio"))
            << motor << PorFolio(true, 7)
            << QStringList{u"20/01/2026 09:30:00|A|7|1|S1|q"_s, u"20/01/2026 09:31:00|A|7|2|S2|q"_s};
        // Cancelled tickets, a null CANCELADA and a customer that does not exist each leave the
        // folio out of the results.
        QTest::newRow(NombreFila(motor, "cancelado")) << motor << PorFolio(true, 6) << QStringList{};
        QTest::newRow(NombreFila(motor, "CANCELADA nula")) << motor << PorFolio(true, 8) << QStringList{};
        QTest::newRow(NombreFila(motor, "cliente inexistente")) << motor << PorFolio(true, 9) << QStringList{};
        // An invoice search without a series finds nothing, even though folio 15 exists under both
        // A and B.
        QTest::newRow(NombreFila(motor, "factura sin serie")) << motor << PorFolio(false, 15) << QStringList{};
        QTest::newRow(NombreFila(motor, "factura por serie y folio"))
            << motor << PorFolio(false, 15, u" b "_s) << QStringList{u"22/01/2026 09:30:00|B|15|2|S2|q"_s};
        // Ticket A-1 must not turn up in an invoice search.
        QTest::newRow(NombreFila(motor, "un ticket no es factura"))
            << motor << PorFolio(false, 1, u"A"_s) << QStringList{};
        QTest::newRow(NombreFila(motor, "facturas por fecha"))
            << motor << PorFecha(false, QDate(2026, 1, 21), QDate(2026, 1, 22))
            << QStringList{u"21/01/2026 09:30:00|A|15|1|S1|q"_s, u"22/01/2026 09:30:00|B|15|2|S2|q"_s};
    }
}

// Valid documents by their days or folio; the range takes the whole last
// day and nothing of the next.
void tst_ModSurtimiento::buscar()
{
    QFETCH(Criterios, criterios);
    QFETCH(QStringList, renglones);
    QList<Encontrado> encontrados;
    ErrorBD error;
    QVERIFY2(Buscar(criterios, encontrados, error), qPrintable(error.descripcion()));
    QCOMPARE(Renglones(encontrados), renglones);
}

void tst_ModSurtimiento::lineas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<DocumentoVendido>("documento");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QStringList>("lineas");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each expected line reads "line|article|description|quantity|records needed"; for
        // example, 2 units need 2 records, 1.5 needs 1 and 0 needs 0. Ticket 7 of warehouse 2
        // returns only its own lines and customer.
        QTest::newRow(NombreFila(motor, "ticket 7 del almacen 2: solo las suyas"))
            << motor << Ticket(7, 2) << u"JOSE PEÑA"_s
            << QStringList{u"1|LAV-9|LAVADORA 9 KG|2|2"_s, u"2|TV-32|TELEVISOR 32|1|1"_s};
        QTest::newRow(NombreFila(motor, "ticket 7 del almacen 1"))
            << motor << Ticket(7, 1) << u"MARIA GOMEZ"_s << QStringList{u"1|TV-32|TELEVISOR 32|1|1"_s};
        QTest::newRow(NombreFila(motor, "fracciones y cero"))
            << motor << Ticket(3) << u"MARIA GOMEZ"_s
            << QStringList{u"1|TV-32|TELEVISOR 32|1.5|1"_s, u"2|LAV-9|LAVADORA 9 KG|1.5|1"_s};
        QTest::newRow(NombreFila(motor, "una linea en cero"))
            << motor << Ticket(4) << u"MARIA GOMEZ"_s
            << QStringList{u"1|TV-32|TELEVISOR 32|0|0"_s, u"2|LAV-9|LAVADORA 9 KG|1|1"_s};
        QTest::newRow(NombreFila(motor, "sin lineas")) << motor << Ticket(5) << u"MARIA GOMEZ"_s << QStringList{};
        QTest::newRow(NombreFila(motor, "factura A-15, no la B-15"))
            << motor << Factura(u"A"_s) << u"MARIA GOMEZ"_s << QStringList{u"1|TV-32|TELEVISOR 32|3|3"_s};
    }
}

// A document's own lines, with the records each needs.
void tst_ModSurtimiento::lineas()
{
    QFETCH(DocumentoVendido, documento);
    QFETCH(QString, cliente);
    QFETCH(QStringList, lineas);
    QString leido;
    QList<Linea> leidas;
    ErrorBD error;
    QVERIFY2(LeerLineas(documento, leido, leidas, error), qPrintable(error.descripcion()));
    QCOMPARE(leido, cliente);
    QStringList textos;
    for (const Linea &l : leidas)
        textos << QStringList{QString::number(l.partida), l.articulo, l.descripcion, l.cantidad.Normalizado().Texto(),
                              QString::number(RegistrosNecesarios(l.cantidad))}
                      .join(u'|');
    QCOMPARE(textos, lineas);
}

void tst_ModSurtimiento::seriesFactura()
{
    QStringList series;
    ErrorBD error;
    QVERIFY2(SeriesFactura(series, error), qPrintable(error.descripcion()));
    // Both invoice series are expected, in this order.
    QCOMPARE(series, (QStringList{u"A"_s, u"B"_s}));
}

void tst_ModSurtimiento::guardar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<DocumentoVendido>("documento");
    QTest::addColumn<QStringList>("guardadas");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each row reads warehouse, prefix, folio, series, capture counter, serial, article, line
        // number, then user and location columns; "AB'12" checks that a serial containing an
        // apostrophe is stored unchanged, and invoices with no serials store "S/N".
        QTest::newRow(NombreFila(motor, "ticket de 2 y 1 unidades"))
            << motor << Ticket(1)
            << QStringList{u"1|VTA-|1|A|1|SN-1|TV-32|1|PEDRO|A|BODEGA1"_s, u"1|VTA-|1|A|2|AB'12|TV-32|1|PEDRO|A|BODEGA1"_s,
                           u"1|VTA-|1|A|3|SN-3|LAV-9|2|PEDRO|A|BODEGA1"_s};
        QTest::newRow(NombreFila(motor, "factura A-15 sin series"))
            << motor << Factura(u"A"_s)
            << QStringList{u"1|FAC-|15|A|1|S/N|TV-32|1|PEDRO|A|BODEGA1"_s, u"1|FAC-|15|A|2|S/N|TV-32|1|PEDRO|A|BODEGA1"_s,
                           u"1|FAC-|15|A|3|S/N|TV-32|1|PEDRO|A|BODEGA1"_s};
        QTest::newRow(NombreFila(motor, "ticket 7 del almacen 2"))
            << motor << Ticket(7, 2)
            << QStringList{u"2|VTA-|7|A|1|L1|LAV-9|1|PEDRO|A|BODEGA1"_s, u"2|VTA-|7|A|2|L2|LAV-9|1|PEDRO|A|BODEGA1"_s,
                           u"2|VTA-|7|A|3|T1|TV-32|2|PEDRO|A|BODEGA1"_s};
    }
}

// One row per record in capture order, the server's time, and only that
// document delivered.
void tst_ModSurtimiento::guardar()
{
    QFETCH(DocumentoVendido, documento);
    QFETCH(QStringList, guardadas);
    QList<SerieSurtida> series;
    for (const QString &g : guardadas) {
        const QStringList c = g.split(u'|');
        series.append({c.at(5), c.at(7).toInt(), c.at(6)});
    }
    // The documents that share a folio or a series with it stay as they were.
    QList<DocumentoVendido> otros = {Ticket(7, 1), Ticket(7, 2), Ticket(1), Factura(u"A"_s), Factura(u"B"_s)};
    // All four fields must match before a document is dropped, so saving Ticket(7, 2) still
    // watches Ticket(7, 1), which shares its folio.
    otros.removeIf([&](const DocumentoVendido &o) {
        return o.ticket == documento.ticket && o.almacen == documento.almacen && o.folio == documento.folio &&
               o.serie == documento.serie;
    });
    // The lambda reads every other document's delivered mark; it is called before and after the
    // save so any change to them fails the comparison.
    const auto marcas = [&otros] {
        QStringList m;
        for (const DocumentoVendido &o : std::as_const(otros))
            m << Surtido(o);
        return m;
    };
    const QStringList otrosAntes = marcas();
    // Five seconds of margin on each side allow for clock differences between this process and the
    // database server.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-5);
    ErrorBD error;
    QVERIFY2(GuardarSurtimiento(documento, series, error), qPrintable(error.descripcion()));
    QCOMPARE(SeriesGuardadas(), guardadas);
    QCOMPARE(Surtido(documento), u"1"_s);
    QCOMPARE(marcas(), otrosAntes);
    const QStringList cuando = Textos(u"SELECT CUANDO FROM DetaMovtosSerie"_s);
    for (const QString &c : cuando) {
        // Only the first 19 characters, "yyyy-MM-dd HH:mm:ss", are parsed, with the space replaced
        // by T so Qt::ISODate accepts it.
        const QDateTime t = QDateTime::fromString(c.left(19).replace(u' ', u'T'), Qt::ISODate);
        QVERIFY2(t.isValid() && t >= antes && t <= QDateTime::currentDateTime().addSecs(5), qPrintable(c));
    }
}

void tst_ModSurtimiento::rechazo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<DocumentoVendido>("documento");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The change runs before the save to simulate the document being cancelled or delivered
        // elsewhere after it was found; the message names its series and folio.
        QTest::newRow(NombreFila(motor, "cancelado despues de buscarlo"))
            << motor << Ticket(7, 1) << u"UPDATE TICKET SET CANCELADA = 1 WHERE ALMACEN = 1 AND FOLIO = 7"_s
            << u"El documento A 7 ya fue surtido o cancelado"_s;
        QTest::newRow(NombreFila(motor, "ya surtido"))
            << motor << Factura(u"B"_s) << u"UPDATE FACTURAS SET SURTIDO = 1 WHERE SERIE = 'B'"_s
            << u"El documento B 15 ya fue surtido o cancelado"_s;
    }
}

// A document that is no longer open stores nothing.
void tst_ModSurtimiento::rechazo()
{
    QFETCH(DocumentoVendido, documento);
    QFETCH(QString, cambio);
    QFETCH(QString, mensaje);
    QVERIFY(Ejecutar(cambio));
    ErrorBD error;
    QVERIFY(!GuardarSurtimiento(documento, Series(1, u"TV-32"_s, {u"X1"_s}), error));
    QCOMPARE(error.descripcion(), mensaje);
    // A refused save must leave no serial rows behind.
    QCOMPARE(SeriesGuardadas(), QStringList());
}

// A failure part way leaves neither rows nor the mark.
void tst_ModSurtimiento::fallaEnInsercion()
{
    QVERIFY(FallarEnTabla(u"DetaMovtosSerie"_s, u"INSERT"_s, u"NEW.Partida = 2"_s));
    ErrorBD error;
    QVERIFY(!GuardarSurtimiento(Ticket(1),
                                Series(1, u"TV-32"_s, {u"A1"_s, u"A2"_s}) + Series(2, u"LAV-9"_s, {u"B1"_s}), error));
    QVERIFY2(error.descripcion().contains(u"falla de prueba"_s), qPrintable(error.descripcion()));
    QVERIFY(QuitarFallaEnTabla(u"DetaMovtosSerie"_s));
    QCOMPARE(SeriesGuardadas(), QStringList());
    // The delivered mark stays null, so the rows and the mark were undone together.
    QCOMPARE(Surtido(Ticket(1)), u"<nulo>"_s);
}

// Two workstations deliver one ticket: the second waits for the first and
// is refused; only the first one's rows remain.
void tst_ModSurtimiento::otraEstacion()
{
    const DocumentoVendido d = Ticket(1);
    const QList<SerieSurtida> suyas = Series(1, u"TV-32"_s, {u"O1"_s, u"O2"_s}) + Series(2, u"LAV-9"_s, {u"O3"_s});
    ErrorBD error;
    bool guardado = true;
    {
        QString falla;
        // The other workstation writes its own serials through EscribirSurtimiento on its own
        // connection and keeps its error text in falla for the failure message.
        OtraEstacion otra(m_base, [&](QSqlDatabase &db) {
            ErrorBD e;
            const bool ok = EscribirSurtimiento(db, d, suyas, e);
            if (!ok)
                falla = e.descripcion();
            return ok;
        });
        // The other workstation's work must be in place before this one saves; Terminar is then
        // called after the save so the other side can finish.
        QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla() + falla));
        otra.Pedir();
        guardado = GuardarSurtimiento(d, Series(1, u"TV-32"_s, {u"M1"_s, u"M2"_s}) + Series(2, u"LAV-9"_s, {u"M3"_s}),
                                      error);
        QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
        // Waiting is only asserted on PostgreSQL.
        if (m_base.motor == u"pg"_s)
            QVERIFY2(otra.SeVioEsperar(), "no esperó a la otra estación");
    }
    // The other workstation's O1 to O3 rows are the only ones stored, and this save is refused
    // with the delivered message.
    QVERIFY(!guardado);
    QCOMPARE(error.descripcion(), u"El documento A 1 ya fue surtido o cancelado"_s);
    QCOMPARE(SeriesGuardadas(), (QStringList{u"1|VTA-|1|A|1|O1|TV-32|1|PEDRO|A|BODEGA1"_s,
                                             u"1|VTA-|1|A|2|O2|TV-32|1|PEDRO|A|BODEGA1"_s,
                                             u"1|VTA-|1|A|3|O3|LAV-9|2|PEDRO|A|BODEGA1"_s}));
    QCOMPARE(Surtido(d), u"1"_s);
}

void tst_ModSurtimiento::nota_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<DocumentoVendido>("documento");
    QTest::addColumn<QStringList>("nota");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Rows read "article|description|quantity|serial", ordered by article; in ticket 2, TV-32
        // appears on two lines and shows their summed quantity 3 on each of its serials X1 to X3.
        QTest::newRow(NombreFila(motor, "un articulo en dos lineas"))
            << motor << Ticket(2)
            << QStringList{u"LAV-9|LAVADORA 9 KG|1|Y1"_s, u"TV-32|TELEVISOR 32|3|X1"_s, u"TV-32|TELEVISOR 32|3|X2"_s,
                           u"TV-32|TELEVISOR 32|3|X3"_s};
        QTest::newRow(NombreFila(motor, "folio compartido: el del almacen 2"))
            << motor << Ticket(7, 2)
            << QStringList{u"LAV-9|LAVADORA 9 KG|2|X1"_s, u"LAV-9|LAVADORA 9 KG|2|X2"_s, u"TV-32|TELEVISOR 32|1|Y1"_s};
        QTest::newRow(NombreFila(motor, "fracciones"))
            << motor << Ticket(3) << QStringList{u"LAV-9|LAVADORA 9 KG|1.5|Y1"_s, u"TV-32|TELEVISOR 32|1.5|X1"_s};
    }
}

// The note's rows: each serial under its own line's article, the
// article's delivered quantity summed.
void tst_ModSurtimiento::nota()
{
    QFETCH(DocumentoVendido, documento);
    QFETCH(QStringList, nota);
    QString cliente;
    QList<Linea> lineas;
    ErrorBD error;
    QVERIFY2(LeerLineas(documento, cliente, lineas, error), qPrintable(error.descripcion()));
    // Serials X… for the first article met, Y… for the other, captured
    // from the last line up so that capture order is not line order.
    QList<SerieSurtida> series;
    int x = 0;
    int y = 0;
    // first() needs at least one line, and every nota row uses a ticket that has lines.
    const QString primero = lineas.first().articulo;
    // For ticket 3, whose lines are TV-32 then LAV-9 at 1.5 each, the loop gives LAV-9 serial Y1
    // first, then TV-32 serial X1, each needing 1 record.
    for (qsizetype i = lineas.size() - 1; i >= 0; --i) {
        const Linea &l = lineas.at(i);
        QStringList s;
        for (qint32 n = 0; n < RegistrosNecesarios(l.cantidad); ++n)
            s << (l.articulo == primero ? u"X"_s + QString::number(++x) : u"Y"_s + QString::number(++y));
        series += Series(l.partida, l.articulo, s);
    }
    QVERIFY2(GuardarSurtimiento(documento, series, error), qPrintable(error.descripcion()));
    // The other ticket 7 has rows of its own that must not show.
    if (documento.folio == 7)
        QVERIFY2(GuardarSurtimiento(Ticket(7, 1), Series(1, u"TV-32"_s, {u"OTRO"_s}), error),
                 qPrintable(error.descripcion()));
    FilasInforme filas;
    QVERIFY2(FilasNota(documento, filas, error), qPrintable(error.descripcion()));
    // The column names are checked exactly, as well as the rows.
    QCOMPARE(filas.columnas, (QStringList{u"ARTICULO"_s, u"DESCRIPCION"_s, u"Cantidad"_s, u"numSerie"_s}));
    QCOMPARE(Nota(filas), nota);
}

#include "tst_ModSurtimiento.moc"
