/*
 * Tests the branch save and its checks. seriesDeUnaSucursal calls ChoqueEntreSeries with no
 * database, and init returns early for it. Every other case runs per engine with SUCURSALES
 * holding branch 0002 with seven distinct series and MATRIZ with blank and NULL series, under the
 * session user and machine. guardar takes a Tabla snapshot first, so a rejected save must leave
 * every column of every row unchanged, while an accepted one is checked through the row count and
 * the normalised series. textosTalCual reads columns back after an insert and an update, and
 * tablasConSucursal and revisarSerieDocumento check lookups across tables and branches, including
 * failures reported through ErrorBD.
 */
#include "BaseDePrueba.h"
#include "ColumnasDePago.h"
#include "Pruebas.h"

#include "company/DatosSucursal.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using DatosSucursal::Series;

namespace {

// Texts past NumSeries are dropped and missing ones stay at the Series default, so {"A"} gives a
// factura series only.
Series Lista(const QStringList &textos)
{
    Series series;
    for (qsizetype i = 0; i < textos.size() && i < DatosSucursal::NumSeries; ++i)
        series[i] = textos.at(i);
    return series;
}

// The order matches the Series indexes and the VALUES placeholders in Sucursal, from factura
// through pago.
const QStringList ColumnasSerie = {u"SERIEFACTURA"_s,       u"SERIENOTACREDITO"_s, u"SERIENOTACARGO"_s,
                                   u"SERIENOTADESCUENTO"_s, u"SERIETRASLADO"_s,    u"SERIECOTIZACIONES"_s,
                                   u"SERIEPAGO"_s};

// Every row of SUCURSALES, every column, NULL as "<null>", by number.
QStringList Tabla()
{
    QStringList filas;
    QSqlQuery q(ModEstandar::ConexionPrincipal());
    // A failed read gives a single marker row that matches no real snapshot, so the comparison
    // fails.
    if (!q.exec(u"SELECT * FROM SUCURSALES ORDER BY SUCURSAL"_s))
        return {u"<falló la lectura>"_s};
    while (q.next()) {
        QStringList campos;
        // NULL is written as "<null>" so it stays distinct from an empty string in snapshots.
        for (int i = 0; i < q.record().count(); ++i)
            campos << (q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
        filas << campos.join(u'|');
    }
    return filas;
}

// A branch with only its number and series; the series given as
// SERIEFACTURA ... SERIEPAGO, a null QVariant for NULL.
bool Sucursal(const QString &numero, const QVariantList &series)
{
    // The number plus the seven series fill the eight placeholders below.
    QVariantList valores{numero};
    valores << series;
    return Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, "_s + ColumnasSerie.join(u", "_s) +
                        u") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    valores);
}

QVariant Nulo()
{
    // A null QVariant of string type binds as NULL instead of empty text, which is what MATRIZ's
    // last two series need.
    return QVariant(QMetaType(QMetaType::QString));
}

DatosSucursal::Sucursal Datos(const QString &numero, const QStringList &series)
{
    DatosSucursal::Sucursal d;
    d.sucursal = numero;
    // The description is derived from the number, e.g. "SUCURSAL 0003".
    d.descripcion = u"SUCURSAL "_s + numero;
    d.direccion = u"CALLE 1"_s;
    d.colonia = u"CENTRO"_s;
    d.ciudad = u"LEON"_s;
    d.delegacion = u"LEON"_s;
    d.estado = u"GUANAJUATO"_s;
    d.pais = u"MEXICO"_s;
    d.cp = u"37000"_s;
    d.series = Lista(series);
    d.regimen = u"601"_s;
    d.rutaFact = u"/tmp/facturas/"_s;
    return d;
}

} // namespace

// The branch save: the series rules within a branch and across branches,
// the number checks, and what the row holds after an insert or an update.
class tst_DatosSucursal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seriesDeUnaSucursal_data();
    void seriesDeUnaSucursal();

    void init();
    void cleanup();
    void guardar_data();
    void guardar();
    void textosTalCual_data() { AgregarMotores(); }
    void textosTalCual();
    void tablasConSucursal_data() { AgregarMotores(); }
    void tablasConSucursal();
    void revisarSerieDocumento_data();
    void revisarSerieDocumento();

private:
    BaseDePrueba m_base;
};

void tst_DatosSucursal::seriesDeUnaSucursal_data()
{
    // factura, credito, cargo, descuento, parcialidad, cotizacion, pago
    QTest::addColumn<QStringList>("series");
    // The title is empty whenever the text is.
    QTest::addColumn<QString>("texto"); // empty: accepted
    QTest::addColumn<QString>("titulo");
    const QString fac = u"ZORVATFAC Ingreso de Series Foliacion"_s;
    const QString cfdi = u"ZORVATCFDI Ingreso de Series Foliacion"_s;
    QTest::newRow("todas distintas") << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s}
                                     << QString() << QString();
    QTest::newRow("solo factura") << QStringList{u"A"_s} << QString() << QString();
    QTest::newRow("cotizacion = factura")
        << QStringList{u"A"_s, {}, {}, {}, {}, u"A"_s, {}}
        << u"La Serie Factura y Serie Cotizaciones deben ser Diferentes"_s << fac;
    QTest::newRow("cotizacion = credito")
        << QStringList{u"A"_s, u"B"_s, {}, {}, {}, u"B"_s, {}}
        << u"La Serie Nota de Credito y Serie Cotizaciones deben ser Diferentes"_s << fac;
    QTest::newRow("cotizacion = cargo")
        << QStringList{u"A"_s, {}, u"C"_s, {}, {}, u"C"_s, {}}
        << u"La Serie Nota de Cargo y Serie Cotizaciones deben ser Diferentes"_s << fac;
    QTest::newRow("cotizacion = descuento")
        << QStringList{u"A"_s, {}, {}, u"D"_s, {}, u"D"_s, {}}
        << u"La Serie Nota de Descuento y Serie Cotizaciones deben ser Diferentes"_s << fac;
    QTest::newRow("cotizacion = parcialidad")
        << QStringList{u"A"_s, {}, {}, {}, u"E"_s, u"E"_s, {}}
        << u"La Serie Parcialidad y Serie Cotizaciones deben ser Diferentes"_s << fac;
    QTest::newRow("pago = cotizacion")
        << QStringList{u"A"_s, {}, {}, {}, {}, u"Q"_s, u"Q"_s}
        << u"La Serie Cotizaciones y Serie Pago deben ser Diferentes"_s << cfdi;
    QTest::newRow("pago = parcialidad")
        << QStringList{u"A"_s, {}, {}, {}, u"P"_s, {}, u"P"_s}
        << u"La Serie Parcialidad y Serie Pago deben ser Diferentes"_s << cfdi;
    // Two equal blank series are accepted, so blanks take no part in the comparison.
    QTest::newRow("cotizacion y pago en blanco")
        << QStringList{u"A"_s, {}, {}, {}, {}, u"  "_s, u"  "_s} << QString() << QString();
    QTest::newRow("credito = factura")
        << QStringList{u"A"_s, u"A"_s} << u"La Serie Factura y Serie Nota de Credito deben ser Diferentes"_s
        << fac;
    QTest::newRow("cargo = factura") << QStringList{u"A"_s, {}, u"A"_s}
                                     << u"La Serie Factura y Serie Nota de Cargo deben ser Diferentes"_s
                                     << fac;
    QTest::newRow("descuento = factura")
        << QStringList{u"A"_s, {}, {}, u"A"_s}
        << u"La Serie Factura y Serie Nota de Descuento deben ser Diferentes"_s << fac;
    QTest::newRow("parcialidad = factura")
        << QStringList{u"A"_s, {}, {}, {}, u"A"_s}
        << u"La Serie Factura y Serie Parcialidad deben ser Diferentes"_s << fac;
    QTest::newRow("cargo = credito")
        << QStringList{u"A"_s, u"B"_s, u"B"_s}
        << u"La Serie de Nota de Credito y Serie Nota de Cargo deben ser Diferentes"_s << fac;
    QTest::newRow("descuento = credito")
        << QStringList{u"A"_s, u"B"_s, {}, u"B"_s}
        << u"La Serie de Nota de Credito y Serie Nota de Descuento deben ser Diferentes"_s << fac;
    QTest::newRow("parcialidad = credito")
        << QStringList{u"A"_s, u"B"_s, {}, {}, u"B"_s}
        << u"La Serie de Nota de Credito y Serie Parcialidad deben ser Diferentes"_s << fac;
    QTest::newRow("descuento = cargo")
        << QStringList{u"A"_s, {}, u"C"_s, u"C"_s}
        << u"La Serie de Nota de  Cargo y Nota Descuento deben ser Diferentes"_s << fac;
    QTest::newRow("parcialidad = cargo")
        << QStringList{u"A"_s, {}, u"C"_s, {}, u"C"_s}
        << u"La Serie de Nota de Cargo y Serie Parcialidad deben ser Diferentes"_s << fac;
    QTest::newRow("parcialidad = descuento")
        << QStringList{u"A"_s, {}, {}, u"D"_s, u"D"_s}
        << u"La Serie de Nota de Descuento y Serie Parcialidad deben ser Diferentes"_s << fac;
    QTest::newRow("pago = factura") << QStringList{u"A"_s, {}, {}, {}, {}, {}, u"A"_s}
                                    << u"La Serie de Factura y Serie Pago deben ser Diferentes"_s << cfdi;
    QTest::newRow("pago = credito") << QStringList{u"A"_s, u"B"_s, {}, {}, {}, {}, u"B"_s}
                                    << u"La Serie Nota de Credito y Serie Pago deben ser Diferentes"_s
                                    << cfdi;
    QTest::newRow("pago = cargo") << QStringList{u"A"_s, {}, u"C"_s, {}, {}, {}, u"C"_s}
                                  << u"La Serie Nota Cargo y Serie Pago deben ser Diferentes"_s << cfdi;
    QTest::newRow("pago = descuento")
        << QStringList{u"A"_s, {}, {}, u"D"_s, {}, {}, u"D"_s}
        << u"La Serie Nota de Descuento y Serie Pago deben ser Diferentes"_s << cfdi;
    // Both credit = cargo and pago = factura clash here; the credit/cargo message is expected, so
    // the rules are checked in a fixed order.
    QTest::newRow("la primera regla gana")
        << QStringList{u"A"_s, u"B"_s, u"B"_s, {}, {}, {}, u"A"_s}
        << u"La Serie de Nota de Credito y Serie Nota de Cargo deben ser Diferentes"_s << fac;
}

void tst_DatosSucursal::seriesDeUnaSucursal()
{
    QFETCH(QStringList, series);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    const auto choque = DatosSucursal::ChoqueEntreSeries(Lista(series));
    // A clash is expected exactly when the row names a text, and it always carries the information
    // icon.
    QCOMPARE(choque.has_value(), !texto.isEmpty());
    if (choque) {
        QCOMPARE(choque->texto, texto);
        QCOMPARE(choque->titulo, titulo);
        QCOMPARE(choque->icono, Mensajes::Icono::Informacion);
    }
}

void tst_DatosSucursal::init()
{
    // This case has no "motor" column and needs no database, so QFETCH must not run.
    if (QByteArray(QTest::currentTestFunction()) == "seriesDeUnaSucursal")
        return;
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    AgregarColumnasDePago();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    // A branch with every series, and one whose series are blank or NULL.
    QVERIFY(Sucursal(u"0002"_s, {u"FB"_s, u"NCB"_s, u"CB"_s, u"DB"_s, u"TB"_s, u"COTB"_s, u"PB"_s}));
    // Empty strings for five series and NULL for quotes and payments, so both forms of a missing
    // series are present.
    QVERIFY(Sucursal(u"MATRIZ"_s, {u""_s, u""_s, u""_s, u""_s, u""_s, Nulo(), Nulo()}));
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
}

void tst_DatosSucursal::cleanup()
{
    ModEstandar::UsuarioSesion.clear();
    ModEstandar::NombreEquipo.clear();
    m_base.Limpiar();
}

void tst_DatosSucursal::guardar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("original"); // empty: a new branch
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QStringList>("series");
    // When set, a warehouse of branch 0002 is inserted before the save.
    QTest::addColumn<bool>("almacen");  // a warehouse names branch 0002
    QTest::addColumn<QString>("visto"); // "title | text", empty: saved
    const QString otra = u" en la Sucursal: 0002"_s;
    // The title comes first, followed by this text about series A being the tickets' series.
    const QString tickets = u" | La serie A es la de los tickets; escriba otra"_s;
    const QString repetido =
        u"Verificando Sucursales Duplicadas | El número de Sucursal ya existe, por Favor "
        u"cambie el Número de Sucursal"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "nueva con series en blanco"))
            << m << ""
            << "0003" << QStringList{u"FC"_s} << false << "";
        QTest::newRow(NombreFila(m, "nueva con todas sus series"))
            << m << ""
            << "0003" << QStringList{u"FC"_s, u"NCC"_s, u"CC"_s, u"DC"_s, u"TC"_s, u"COTC"_s, u"PC"_s}
            << false << "";
        QTest::newRow(NombreFila(m, "pago igual a factura de otra"))
            << m << ""
            << "0003" << QStringList{u"FC"_s, {}, {}, {}, {}, {}, u"FB"_s} << false
            << u"Series de Facturas | Ya existe la serie: FB"_s + otra;
        QTest::newRow(NombreFila(m, "factura igual a pago de otra"))
            << m << ""
            << "0003" << QStringList{u"PB"_s} << false
            << u"Series de Pagos | Ya existe la serie: PB"_s + otra;
        QTest::newRow(NombreFila(m, "cotizacion igual a parcialidad de otra"))
            << m << ""
            << "0003" << QStringList{u"FC"_s, {}, {}, {}, {}, u"tb"_s} << false
            << u"Series de Parcialidades | Ya existe la serie: TB"_s + otra;
        QTest::newRow(NombreFila(m, "pegada en minusculas con blancos"))
            << m << ""
            << "0003" << QStringList{u" ncb "_s} << false
            << u"Series de Notas de Credito | Ya existe la serie: NCB"_s + otra;
        QTest::newRow(NombreFila(m, "descuento igual a cotizacion de otra"))
            << m << ""
            << "0003" << QStringList{u"FC"_s, {}, {}, u"COTB"_s} << false
            << u"Series de Cotizaciones | Ya existe la serie: COTB"_s + otra;
        QTest::newRow(NombreFila(m, "factura compartida con otra"))
            << m << ""
            << "0003" << QStringList{u"fb "_s} << false << u"Series de Facturas | Ya existe la serie: FB"_s + otra;
        QTest::newRow(NombreFila(m, "pago compartido con otra"))
            << m << ""
            << "0003" << QStringList{u"FC"_s, {}, {}, {}, {}, {}, u"Pb"_s} << false
            << u"Series de Pagos | Ya existe la serie: PB"_s + otra;
        // When every series clashes, only the factura one is reported.
        QTest::newRow(NombreFila(m, "todas compartidas con otra"))
            << m << ""
            << "0003" << QStringList{u"FB"_s, u"NCB"_s, u"CB"_s, u"DB"_s, u"TB"_s, u"COTB"_s, u"PB"_s}
            << false << u"Series de Facturas | Ya existe la serie: FB"_s + otra;
        QTest::newRow(NombreFila(m, "factura a"))
            << m << ""
            << "0003" << QStringList{u"a"_s} << false << u"Series de Facturas"_s + tickets;
        QTest::newRow(NombreFila(m, "cotizacion A con blancos"))
            << m << ""
            << "0003" << QStringList{u"FC"_s, {}, {}, {}, {}, u" A "_s} << false
            << u"Series de Cotizaciones"_s + tickets;
        QTest::newRow(NombreFila(m, "pago a al modificar"))
            << m << "0002"
            << "0002" << QStringList{u"FB"_s, u"NCB"_s, u"CB"_s, u"DB"_s, u"TB"_s, u"COTB"_s, u"a"_s} << false
            << u"Series de Pagos"_s + tickets;
        QTest::newRow(NombreFila(m, "numero repetido"))
            << m << ""
            << "0002" << QStringList{u"FC"_s} << false << repetido;
        QTest::newRow(NombreFila(m, "credito igual a pago, antes de leer"))
            << m << ""
            << "0002" << QStringList{u"FC"_s, u"X"_s, {}, {}, {}, {}, u"X"_s} << false
            << u"ZORVATCFDI Ingreso de Series Foliacion | La Serie Nota de Credito y Serie Pago deben ser "
               u"Diferentes"_s;
        // An update that keeps its number succeeds even though a warehouse names the branch.
        QTest::newRow(NombreFila(m, "modificar sin cambiar numero"))
            << m << "0002"
            << "0002" << QStringList{u"FB"_s, u"NCB"_s, u"CB"_s, u"DB"_s, u"TB"_s, u"COTB"_s, u"PB"_s} << true
            << "";
        QTest::newRow(NombreFila(m, "renumerar al de otra"))
            << m << "0002"
            << "MATRIZ" << QStringList{u"FB"_s} << false << repetido;
        QTest::newRow(NombreFila(m, "renumerar sin referencias"))
            << m << "0002"
            << "0009" << QStringList{u"FB"_s} << false << "";
        QTest::newRow(NombreFila(m, "renumerar con almacen"))
            << m << "0002"
            << "0009" << QStringList{u"FB"_s} << true
            << u"Verificando Sucursales Duplicadas | La Sucursal 0002 tiene almacenes o documentos "
               u"registrados, no "
               u"es posible cambiar su número"_s;
    }
}

void tst_DatosSucursal::guardar()
{
    QFETCH(QString, original);
    QFETCH(QString, numero);
    QFETCH(QStringList, series);
    QFETCH(bool, almacen);
    QFETCH(QString, visto);
    if (almacen)
        QVERIFY(Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN) VALUES (?, ?)"_s, {u"0002"_s, u"1"_s}));
    const QStringList antes = Tabla();

    MensajesGrabadora grabadora;
    const auto resultado = DatosSucursal::Guardar(nullptr, Datos(numero, series), original);
    if (!visto.isEmpty()) {
        // Within-branch clashes carry the information icon and every other rejection the
        // exclamation icon, told apart by the title's prefix.
        QCOMPARE(Vistos(grabadora, visto.startsWith(u"ZORVAT"_s) ? Mensajes::Icono::Informacion
                                                                 : Mensajes::Icono::Exclamacion),
                 QStringList{visto});
        QCOMPARE(resultado, DatosSucursal::Resultado::Rechazada);
        // A rejection must leave every row and column exactly as in the snapshot.
        QCOMPARE(Tabla(), antes);
        return;
    }
    QCOMPARE(grabadora.textos(), QStringList());
    QCOMPARE(resultado, DatosSucursal::Resultado::Guardada);
    const qint64 filas = ValorEntero(u"SELECT COUNT(*) FROM SUCURSALES"_s);
    // init leaves two branches, so an insert gives 3 and an update, even one that renumbers, keeps
    // 2.
    QCOMPARE(filas, original.isEmpty() ? 3 : 2);
    if (!original.isEmpty() && original != numero)
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM SUCURSALES WHERE SUCURSAL = ?"_s, {original}), 0);
    QStringList esperadas;
    for (qsizetype i = 0; i < ColumnasSerie.size(); ++i)
        esperadas << DatosSucursal::NormalizarSerie(series.value(i));
    QCOMPARE(
        Textos(u"SELECT "_s + ColumnasSerie.join(u" || '|' || "_s) + u" FROM SUCURSALES WHERE SUCURSAL = ?"_s,
               {numero}),
        QStringList{esperadas.join(u'|')});
}

void tst_DatosSucursal::textosTalCual()
{
    const QString raro = u"O'Neil <&> '; DROP TABLE X; --"_s;
    // The odd text goes into the quotes series (index 5) and, below, into every text field.
    DatosSucursal::Sucursal d = Datos(u"0005"_s, {u"FE"_s, {}, {}, {}, {}, raro}); // quotes take any text
    d.descripcion = raro;
    d.direccion = raro + u" 1"_s;
    d.colonia = raro + u" 2"_s;
    d.ciudad = raro + u" 3"_s;
    d.delegacion = raro + u" 4"_s;
    d.estado = raro + u" 5"_s;
    d.pais = u"O'<&>"_s;
    d.cp = u"'<&>"_s;
    d.lada = u"'&"_s;
    // The two phones take the first and last 15 characters of the odd text.
    d.telefono = raro.left(15);
    d.telefono2 = raro.right(15);
    d.fax = u"<&>'"_s;
    d.regimen = u"6'1"_s;
    d.rutaFact = u"/tmp/O'Neil <&>/"_s;
    d.rutaNcr = u"/tmp/n'c/"_s;
    d.rutaCot = u"/tmp/c&t/"_s;
    d.rutaPag = u"/tmp/<p>/"_s;
    d.iva = 16;
    MensajesGrabadora grabadora;
    QCOMPARE(DatosSucursal::Guardar(nullptr, d, {}), DatosSucursal::Resultado::Guardada);

    const auto leer = [](const QString &numero) {
        QSqlQuery q(ModEstandar::ConexionPrincipal());
        q.prepare(
            u"SELECT DESCRIPCION, DIRECCION, COLONIA, CIUDAD, DELEGACION, ESTADO, PAIS, CP, LADA, TELEFONO, "
            u"TELEFONO2, FAX, SERIECOTIZACIONES, REGIMEN, RUTAFACT, RUTANCR, RUTACOT, RUTAPAG, IVA, RETIVA, "
            u"RETISR, QUE, QUIEN, DONDE, RUTATRAS FROM SUCURSALES WHERE SUCURSAL = ?"_s);
        q.addBindValue(numero);
        QStringList valores;
        if (!q.exec() || !q.next())
            return valores;
        for (int i = 0; i < q.record().count(); ++i)
            valores << q.value(i).toString();
        return valores;
    };
    // Besides the texts, an insert is expected to store IVA 16, the two withholdings as 0, "A",
    // the session user and machine, and an empty transfer folder.
    const QStringList esperados = {d.descripcion, d.direccion, d.colonia,  d.ciudad,   d.delegacion,
                                   d.estado,      d.pais,      d.cp,       d.lada,     d.telefono,
                                   d.telefono2,   d.fax,       raro,       d.regimen,  d.rutaFact,
                                   d.rutaNcr,     d.rutaCot,   d.rutaPag,  u"16"_s,    u"0"_s,
                                   u"0"_s,        u"A"_s,      u"ADMIN"_s, u"CAJA1"_s, u""_s};
    // The quote series takes no key filter, but is kept in capitals too.
    QStringList insertados = esperados;
    // Only the quote series is expected back upper-cased.
    insertados[12] = raro.toUpper();
    QCOMPARE(leer(u"0005"_s), insertados);

    // An update writes the same texts, empties the transfer folder and
    // renumbers a branch nothing names.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTATRAS = ?, QUE = ? WHERE SUCURSAL = ?"_s,
                     {u"/tmp/t/"_s, u"X"_s, u"0005"_s}));
    d.sucursal = u"0006"_s;
    // A description that begins with an apostrophe.
    d.descripcion = u"'"_s + raro;
    QCOMPARE(DatosSucursal::Guardar(nullptr, d, u"0005"_s), DatosSucursal::Resultado::Guardada);
    // The description is the only expected change, and it must now be found under 0006.
    insertados[0] = d.descripcion;
    QCOMPARE(leer(u"0006"_s), insertados);
    QCOMPARE(grabadora.textos(), QStringList());
}

void tst_DatosSucursal::tablasConSucursal()
{
    ErrorBD error;
    const QStringList tablas = DatosSucursal::TablasConSucursal(ModEstandar::ConexionPrincipal(), &error);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    // The warehouses, the documents and the lower-case column of the returns.
    for (const QString &tabla : {u"ALMACENES"_s, u"FACTURAS"_s, u"NOTASCRED"_s, u"NCRDEVOLUCION"_s})
        QVERIFY2(tablas.contains(tabla), qPrintable(tabla));
    // The branch table itself must not be listed.
    QVERIFY(!tablas.contains(u"SUCURSALES"_s));
    // A column named SUCURSAL counts, one that only contains the word not.
    QVERIFY(!tablas.contains(u"USUARIOS"_s));
}

void tst_DatosSucursal::revisarSerieDocumento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("serie");
    // When true, SUCURSALES is dropped first so the lookup fails on the database.
    QTest::addColumn<bool>("sinTabla"); // SUCURSALES dropped first
    // "<error>" expects no rejection and an error set in ErrorBD.
    QTest::addColumn<QString>("texto"); // "<error>": a failure
    const QString error = u"<error>"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "factura en su serie")) << m << "SERIEFACTURA"
                                                            << "FB" << false << "";
        // The serie is expected to be trimmed and upper-cased before comparing, and a match with
        // the same kind in 0002 is no rejection.
        QTest::newRow(NombreFila(m, "pago en su serie, minusculas y blancos")) << m << "SERIEPAGO"
                                                                               << " pb " << false << "";
        QTest::newRow(NombreFila(m, "credito en serie de facturas"))
            << m << "SERIENOTACREDITO"
            << "fb" << false << u"La serie FB ya es de facturas en la sucursal 0002"_s;
        QTest::newRow(NombreFila(m, "pago en la parcialidad de la sucursal"))
            << m << "SERIEPAGO"
            << "TB" << false << u"La serie TB ya es de parcialidades en la sucursal 0002"_s;
        // A lower-case column name is accepted.
        QTest::newRow(NombreFila(m, "cotizacion en serie de pagos"))
            << m << "seriecotizaciones"
            << "PB" << false << u"La serie PB ya es de recibos de pago en la sucursal 0002"_s;
        QTest::newRow(NombreFila(m, "descuento en serie de cotizaciones"))
            << m << "SERIENOTADESCUENTO"
            << "COTB" << false << u"La serie COTB ya es de cotizaciones en la sucursal 0002"_s;
        QTest::newRow(NombreFila(m, "serie libre")) << m << "SERIEFACTURA"
                                                    << "ZZ" << false << "";
        QTest::newRow(NombreFila(m, "serie en blanco")) << m << "SERIENOTACARGO"
                                                        << "  " << false << "";
        // X is a cargo series in 0001 (stored as " x ") and a factura series in 0009; the lower
        // number is expected first.
        QTest::newRow(NombreFila(m, "la primera sucursal por numero"))
            << m << "SERIEPAGO"
            << "X" << false << u"La serie X ya es de notas de cargo en la sucursal 0001"_s;
        // 0001's X is itself a cargo series, so it is skipped and 0009's factura is reported.
        QTest::newRow(NombreFila(m, "la misma clase no cuenta"))
            << m << "SERIENOTACARGO"
            << "x" << false << u"La serie X ya es de facturas en la sucursal 0009"_s;
        // Documents already issued in "A" go on in it: the branch editor
        // keeps new series out of it.
        QTest::newRow(NombreFila(m, "factura a con blancos")) << m << "SERIEFACTURA"
                                                              << " a " << false << "";
        QTest::newRow(NombreFila(m, "cotizacion A")) << m << "SERIECOTIZACIONES"
                                                     << "A" << false << "";
        // These three column names are expected to be refused with an error instead of being run.
        QTest::newRow(NombreFila(m, "columna desconocida")) << m << "SERIEX"
                                                            << "FB" << false << error;
        QTest::newRow(NombreFila(m, "columna que no es serie")) << m << "SUCURSAL"
                                                                << "0002" << false << error;
        QTest::newRow(NombreFila(m, "columna con sql")) << m << "SERIEFACTURA FROM SUCURSALES --"
                                                        << "ZZ" << false << error;
        QTest::newRow(NombreFila(m, "fallo de la lectura")) << m << "SERIEFACTURA"
                                                            << "FB" << true << error;
    }
}

void tst_DatosSucursal::revisarSerieDocumento()
{
    QFETCH(QString, columna);
    QFETCH(QString, serie);
    QFETCH(bool, sinTabla);
    QFETCH(QString, texto);
    // Two branches hold X for other kinds; the lower number is named first.
    QVERIFY(Sucursal(u"0009"_s, {u"X"_s, Nulo(), Nulo(), Nulo(), Nulo(), Nulo(), Nulo()}));
    QVERIFY(Sucursal(u"0001"_s, {u"F1"_s, u""_s, u" x "_s, u""_s, u""_s, u""_s, u""_s}));
    if (sinTabla)
        QVERIFY(Ejecutar(u"DROP TABLE SUCURSALES"_s));
    ErrorBD error;
    const std::optional<QString> rechazo = DatosSucursal::RevisarSerieDocumento(columna, serie, &error);
    // For a failure, the ErrorBD must be set and no rejection text returned.
    if (texto == u"<error>") {
        QVERIFY(!rechazo);
        QVERIFY(error.hay());
        return;
    }
    // On success the error must stay unset; an empty expected text means the lookup is expected to
    // return an empty string, not nothing.
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QVERIFY(rechazo);
    QCOMPARE(*rechazo, texto);
}

KANTELO_PRUEBA(tst_DatosSucursal)
#include "tst_DatosSucursal.moc"
