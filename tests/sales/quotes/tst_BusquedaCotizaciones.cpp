/*
 * Checks, without a database, the search that CondicionesBusqueda builds from a FiltrosBusqueda,
 * along with the small text helpers the quote browser uses. Each data row gives one filter
 * combination with the WHERE text, the bound values and the messages it should produce. The
 * condiciones test cuts the WHERE part out of the SQL with Condicion and compares it. When SQL is
 * produced, it also checks the fixed head, the order and that the count of markers matches the
 * count of values. pdfYAsunto covers the cancel question, the mail subject and the PDF paths that
 * must be refused.
 */
#include "Pruebas.h"

#include "sales/quotes/BusquedaCotizaciones.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModCotizaciones;

// Lets FiltrosBusqueda be stored in QTest's data table through addColumn and read back with
// QFETCH.
Q_DECLARE_METATYPE(ModCotizaciones::FiltrosBusqueda)

// The browser's search built from its filters, without a database: which
// conditions each combination gives, with which values, and the messages
// when none.
class tst_BusquedaCotizaciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void condiciones_data();
    void condiciones();
    void pdfYAsunto();
};
KANTELO_PRUEBA(tst_BusquedaCotizaciones)

namespace {

const QDate Desde(2026, 3, 1);
const QDate Hasta(2026, 3, 10);

// Fixes idCliente at 12, so every expected customer condition binds the text "12", and always sets
// the range Desde–Hasta, which only counts when fecha is true.
FiltrosBusqueda Filtros(const QString &rfc, const QString &nombre, const QString &serie, qint64 folio,
                        bool fecha)
{
    FiltrosBusqueda f;
    f.rfc = rfc;
    f.nombre = nombre;
    f.idCliente = 12;
    f.serie = serie;
    f.folio = folio;
    f.conFecha = fecha;
    f.desde = Desde;
    f.hasta = Hasta;
    return f;
}

// The WHERE part of a search, without its head and order.
QString Condicion(const QString &sql)
{
    const qsizetype donde = sql.indexOf(u" WHERE "_s);
    const qsizetype orden = sql.indexOf(u" ORDER BY "_s);
    // The 7 skips " WHERE " itself. For "SELECT … WHERE F.FOLIO = ? ORDER BY …" this returns
    // "F.FOLIO = ?". With no ORDER BY, orden is -1, the length is negative and mid returns the
    // rest of the string. With no WHERE, the result is an empty string, which is what rows without
    // SQL expect.
    return donde < 0 ? QString() : sql.mid(donde + 7, orden - donde - 7);
}

} // namespace

void tst_BusquedaCotizaciones::condiciones_data()
{
    QTest::addColumn<FiltrosBusqueda>("filtros");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<QStringList>("avisos");

    const QDateTime inicio(Desde, QTime(0, 0));
    // The end is midnight of the day after Hasta, and the range uses a strict "<", so the whole of
    // the last day is covered.
    const QDateTime fin(Hasta.addDays(1), QTime(0, 0));
    const QString rango = u"F.FECHA >= ? AND F.FECHA < ?"_s;
    const QString rfc = u"AES020202CD2"_s;
    const QString nombre = u"ABARROTES D'ORO"_s;

    // With a customer chosen, folio 27 is dropped and the series "CT " is bound trimmed. The
    // expected order is range, folio, series, customer.
    QTest::newRow("cliente, serie y fechas: el folio no cuenta")
        << Filtros(rfc, nombre, u"CT "_s, 27, true) << rango + u" AND F.SERIE = ? AND F.CLIENTE = ?"_s
        << QVariantList{inicio, fin, u"CT"_s, u"12"_s} << QStringList();
    QTest::newRow("cliente y serie") << Filtros(rfc, nombre, u"CT"_s, 0, false)
                                     << u"F.SERIE = ? AND F.CLIENTE = ?"_s << QVariantList{u"CT"_s, u"12"_s}
                                     << QStringList();
    QTest::newRow("cliente y fechas")
        << Filtros(rfc, nombre, QString(), 0, true) << rango + u" AND F.CLIENTE = ?"_s
        << QVariantList{inicio, fin, u"12"_s} << QStringList();
    // A series made only of blanks counts as none, and folio 5 is still ignored because a customer
    // is set.
    QTest::newRow("cliente solo") << Filtros(rfc, nombre, u"  "_s, 5, false) << u"F.CLIENTE = ?"_s
                                  << QVariantList{u"12"_s} << QStringList();
    // A blank name with an RFC gives no customer condition, so only the date range is left.
    QTest::newRow("sólo el RFC no es cliente: fechas")
        << Filtros(rfc, u" "_s, QString(), 0, true) << rango << QVariantList{inicio, fin} << QStringList();
    QTest::newRow("fechas y folio") << Filtros(QString(), QString(), QString(), 27, true)
                                    << rango + u" AND F.FOLIO = ?"_s << QVariantList{inicio, fin, qint64(27)}
                                    << QStringList();
    QTest::newRow("fechas, folio y serie")
        << Filtros(QString(), QString(), u"CT"_s, 27, true) << rango + u" AND F.FOLIO = ? AND F.SERIE = ?"_s
        << QVariantList{inicio, fin, qint64(27), u"CT"_s} << QStringList();
    QTest::newRow("fechas y serie") << Filtros(QString(), QString(), u"CT"_s, 0, true)
                                    << rango + u" AND F.SERIE = ?"_s << QVariantList{inicio, fin, u"CT"_s}
                                    << QStringList();
    QTest::newRow("folio solo, en toda serie")
        << Filtros(QString(), QString(), QString(), 27, false) << u"F.FOLIO = ?"_s << QVariantList{qint64(27)}
        << QStringList();
    QTest::newRow("serie con blanco al final") << Filtros(QString(), QString(), u"CT "_s, 0, false)
                                               << u"F.SERIE = ?"_s << QVariantList{u"CT"_s} << QStringList();
    QTest::newRow("folio y serie") << Filtros(QString(), QString(), u"CT"_s, 27, false)
                                   << u"F.FOLIO = ? AND F.SERIE = ?"_s << QVariantList{qint64(27), u"CT"_s}
                                   << QStringList();
    // With no filter at all, no SQL and no values are produced, only both messages in this order.
    QTest::newRow("nada: los dos avisos")
        << Filtros(QString(), QString(), QString(), 0, false) << QString() << QVariantList()
        << QStringList{u"Debe de especificar al menos\r Serie, Folio o Fecha"_s,
                       u"Seleccione al Cliente o Folio que desea Visualizar..."_s};
    // A negative folio with series and dates still produces no SQL, and only the second message is
    // expected.
    QTest::newRow("folio negativo: ninguna condición")
        << Filtros(QString(), QString(), u"CT"_s, -1, true) << QString() << QVariantList()
        << QStringList{u"Seleccione al Cliente o Folio que desea Visualizar..."_s};
}

void tst_BusquedaCotizaciones::condiciones()
{
    QFETCH(FiltrosBusqueda, filtros);
    QFETCH(QString, condicion);
    QFETCH(QVariantList, valores);
    QFETCH(QStringList, avisos);
    // CondicionesBusqueda is called directly on the filters, so no connection is involved.
    const ConsultaBusqueda c = CondicionesBusqueda(filtros);
    QCOMPARE(Condicion(c.sql), condicion);
    QCOMPARE(c.valores, valores);
    QCOMPARE(c.avisos, avisos);
    // The head, order and marker checks apply only when SQL was produced.
    if (!c.sql.isEmpty()) {
        QVERIFY(c.sql.startsWith(u"SELECT F.SERIE, F.FOLIO, D.UUID, F.FECHA, F.NOMBRE, "_s));
        QVERIFY(c.sql.endsWith(u" ORDER BY F.SUCURSAL, F.SERIE, F.FOLIO"_s));
        // Every value is bound: one marker each.
        QCOMPARE(c.sql.count(u'?'), c.valores.size());
    }
}

void tst_BusquedaCotizaciones::pdfYAsunto()
{
    // The expected text keeps two blanks between the dash and the folio.
    QCOMPARE(PreguntaCancelar(u"CT"_s, 27), u"Seguro de cancelar el documento CT -  27"_s);
    // Series and name are trimmed and the folio is joined to the series with no space.
    QCOMPARE(AsuntoCotizacion(u" CT "_s, 27, u" ABARROTES D'ORO "_s),
             u"Documento CFDi/CT27 ABARROTES D'ORO"_s);
    // Each series holds a path separator or "..". The call must fail, set the error and leave ruta
    // empty.
    for (const QString &serie : {u"../x"_s, u"C/T"_s, u"C\\T"_s, u".."_s}) {
        QString ruta;
        QString mensaje;
        ErrorBD error;
        QVERIFY2(!RutaPdfCotizacion(serie, 27, ruta, mensaje, error), qPrintable(serie));
        QVERIFY(error.hay());
        QVERIFY(ruta.isEmpty());
    }
}

#include "tst_BusquedaCotizaciones.moc"
