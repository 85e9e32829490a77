/*
 * Tests the purchase module end to end against a prepared database on each engine. Each row's
 * engine comes from its "motor" column, and init skips PostgreSQL rows when no server is present.
 * Helpers build registers of one supplier in warehouse "1", and Instantanea captures every table a
 * save or cancellation touches. Each test then calls Guardar, Cancelar, TasasArticulo or
 * FacturaDuplicada and compares the rows read back as text. Cancellation tests first clear the
 * blocking payment so that the next rule is reached.
 */
#include "BaseDePrueba.h"
#include "FabricaCompras.h"
#include "FallaPrueba.h"
#include "FilasLeidas.h"
#include "Pruebas.h"
#include "ZonaHorariaPrueba.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/Fechas.h"
#include "core/db/PasosEsquema.h"
#include "purchases/ModCompras.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace ModCompras;

namespace {

// Everything a save or a cancellation may change, to show that a refusal
// or a failure changed nothing.
QList<QStringList> Instantanea()
{
    // Each query's rows are appended in a fixed order, so two snapshots compare equal only when
    // every listed table holds the same rows.
    QList<QStringList> filas;
    for (const QString &sql :
         {u"SELECT STATUS, FOLIO, PROVEEDOR, FOLIOFACTURA, IMPORTE, IMPUESTO, TOTAL, SALDO FROM REGISTROS "
          u"ORDER BY FOLIO"_s,
          u"SELECT FOLIO, PARTIDA, ARTICULO, CANTIDAD FROM DETREGISTROS ORDER BY FOLIO, PARTIDA"_s,
          u"SELECT CONCEPTO, MOVIMIENTO, REFERENCIA FROM MOVTOS ORDER BY CONCEPTO, MOVIMIENTO"_s,
          u"SELECT CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD FROM DETAMOVTOS "
          u"ORDER BY CONCEPTO, MOVIMIENTO, PARTIDA"_s,
          u"SELECT CONCEPTO, FOLIO FROM CONCEPTOS WHERE CONCEPTO IN ('COM+', 'COM-') ORDER BY CONCEPTO"_s,
          u"SELECT ALMACEN, ARTICULO, EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s,
          u"SELECT ARTICULO, COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO FROM ARTICULOS ORDER BY ARTICULO"_s,
          u"SELECT NOMBRE, SALDO FROM PROVEEDORES ORDER BY PROVEEDOR"_s})
        filas += FilasLeidas::Filas(sql);
    return filas;
}

// The import is computed here rather than by the module, and the taxes come from the article's own
// rates, so each line reaches Guardar as a screen would build it.
LineaCompra Linea(const QString &articulo, const QString &descripcion, const QString &cantidad,
                  const QString &costo)
{
    // The last two members start empty and are filled in the next two steps.
    LineaCompra l{articulo, descripcion, Decimal::Leer(cantidad), Decimal::Leer(costo), {}, {}};
    l.importe = l.cantidad * l.costo;
    // No error pointer is passed: an article with no rates keeps zero rates (see the tasas rows
    // for NOEXISTE and E5).
    TasasArticulo(articulo, &l.tasas);
    return l;
}

// A register of the supplier in warehouse "1" with 'lineas'.
Compra CompraDe(const QString &proveedor, const QString &factura, const QList<LineaCompra> &lineas)
{
    // The date, term and remarks are fixed, and the remarks carry an apostrophe and a comma, so
    // saves exercise quoting in SQL text.
    Compra c;
    c.almacen = u"1"_s;
    c.proveedor = ProveedorLlamado(proveedor);
    c.nombreProveedor = proveedor;
    c.folioFactura = factura;
    c.fechaFactura = QDate(2026, 3, 15);
    c.plazo = 30;
    c.observaciones = u"A 30 DIAS, O'BRIEN"_s;
    c.lineas = lineas;
    return c;
}

// Reads all rows of a query as one "COLUMN=value" string, with rows joined by " / ".
QString Fila(const QString &sql, const QVariantList &valores = {})
{
    return FilasLeidas::Renglones(sql, valores);
}

} // namespace

class tst_ModCompras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every data function must supply a "motor" column, because init fetches it for every row.
    void init();
    // Cleanup after every row, so no test sees what an earlier one wrote.
    void cleanup() { m_base.Limpiar(); }

    void tasas_data();
    void tasas();
    void guardar_data() { AgregarMotores(); }
    void guardar();
    void fechaConServidorEnUtc_data() { AgregarMotores(); }
    void fechaConServidorEnUtc();
    void facturaDuplicada_data();
    void facturaDuplicada();
    void fallaIntermedia_data() { AgregarMotores(); }
    void fallaIntermedia();
    void cancelar_data() { AgregarMotores(); }
    void cancelar();
    void cancelarRechazada_data();
    void cancelarRechazada();
    void indices_data();
    void indices();

private:
    BaseDePrueba m_base;
};

void tst_ModCompras::init()
{
    QFETCH(QString, motor);
    // A PostgreSQL row is skipped, not failed, when no server is reachable.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"compras"_s, PrepararCompras));
    // Sets the session user, which the tests expect in the QUIEN columns of rows written by
    // Guardar.
    ModEstandar::UsuarioSesion = u"COMPRAS"_s;
}

void tst_ModCompras::tasas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("tasas"); // "IVA IEPS ISR"
    for (const QString &m : BaseDePrueba::Motores()) {
        // Each article in the fixture has a different arrangement of rate rows, and each row names
        // the rule it covers.
        QTest::newRow(NombreFila(m, "renglon de IVA 0.16 da 16")) << m << u"A1"_s << u"16 0 0"_s;
        QTest::newRow(NombreFila(m, "IVA e IEPS trasladados")) << m << u"B2"_s << u"16 26.5 0"_s;
        QTest::newRow(NombreFila(m, "sin IVA toma PGRAVADO; el ISR trasladado tras uno retenido"))
            << m << u"C3"_s << u"16 0 1.25"_s;
        QTest::newRow(NombreFila(m, "ISR solo retenido da 0")) << m << u"D4"_s << u"16 0 0"_s;
        QTest::newRow(NombreFila(m, "sin renglones ni PGRAVADO")) << m << u"E5"_s << u"0 0 0"_s;
        QTest::newRow(NombreFila(m, "articulo que no existe")) << m << u"NOEXISTE"_s << u"0 0 0"_s;
    }
}

void tst_ModCompras::tasas()
{
    QFETCH(QString, articulo);
    QFETCH(QString, tasas);
    Tasas t;
    ErrorBD error;
    // The call must succeed even for a missing article, which only yields zero rates.
    QVERIFY(TasasArticulo(articulo, &t, &error));
    // Texto prints each rate without trailing zeros, so 0.16 stored as a fraction must come out as
    // 16.
    QCOMPARE(t.iva.Texto() + u' ' + t.ieps.Texto() + u' ' + t.isr.Texto(), tasas);
}

void tst_ModCompras::guardar()
{
    const qint64 comAntes = ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'COM+'"_s);
    // The invoice is padded with blanks and the third line repeats A1 in lower case, to show the
    // blanks are trimmed and the lower-case code adds to A1's stock.
    const Compra c = CompraDe(u"O'BRIEN"_s, u" F-900 "_s,
                              {Linea(u"A1"_s, u"MONITOR"_s, u"50"_s, u"13"_s),
                               Linea(u"B2"_s, u"GALLETAS"_s, u"2"_s, u"20"_s),
                               Linea(u"a1"_s, u"MONITOR"_s, u"50"_s, u"13"_s)});
    const Resultado r = Guardar(c);
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    // The new register takes folio 13, the next one after those the fixture holds.
    QCOMPARE(r.folio, 13);
    const QString proveedor = QString::number(ProveedorLlamado(u"O'BRIEN"_s));
    // Import 650 + 40 + 650 = 1340. Tax is 16% of 1300 (208), plus 16% and 26.5% of 40 (6.4 + 10.6
    // = 17), which gives 225 and a total of 1565. The open balance starts at the full total.
    QCOMPARE(Fila(u"SELECT STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOFACTURA, PLAZO, IMPORTE, IMPUESTO, TOTAL, "
                  u"OBSERVACIONES, QUIEN, SALDO, VIMPUESTO FROM REGISTROS WHERE FOLIO = 13"_s),
             u"STATUS=A FOLIO=13 PROVEEDOR="_s + proveedor +
                 u" ALMACEN=1 FOLIOFACTURA=F-900 PLAZO=30 IMPORTE=1340 IMPUESTO=225 TOTAL=1565 "
                 u"OBSERVACIONES=A 30 DIAS, O'BRIEN QUIEN=COMPRAS SALDO=1565 VIMPUESTO=1"_s);
    // FECHA and CUANDO come from the clock at save time, so only their presence is checked here.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM REGISTROS WHERE FOLIO = 13 AND FECHA IS NOT NULL "
                         u"AND CUANDO IS NOT NULL"_s),
             1);
    QCOMPARE(Valor(u"SELECT FECHAFACTURA FROM REGISTROS WHERE FOLIO = 13"_s).toDate(), QDate(2026, 3, 15));
    // Lines keep the code as typed ("a1") and number their items from 1 in input order.
    QCOMPARE(Fila(u"SELECT PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, COSTO, IMPUESTO, IMPUESTOIEPS, IMPUESTOISR, "
                  u"IMPORTE, QUIEN FROM DETREGISTROS WHERE FOLIO = 13 ORDER BY PARTIDA"_s),
             u"PARTIDA=1 ARTICULO=A1 DESCRIPCION=MONITOR CANTIDAD=50 COSTO=13 IMPUESTO=16 IMPUESTOIEPS=0 "
             u"IMPUESTOISR=0 IMPORTE=650 QUIEN=COMPRAS / "
             u"PARTIDA=2 ARTICULO=B2 DESCRIPCION=GALLETAS CANTIDAD=2 COSTO=20 IMPUESTO=16 IMPUESTOIEPS=26.5 "
             u"IMPUESTOISR=0 IMPORTE=40 QUIEN=COMPRAS / "
             u"PARTIDA=3 ARTICULO=a1 DESCRIPCION=MONITOR CANTIDAD=50 COSTO=13 IMPUESTO=16 IMPUESTOIEPS=0 "
             u"IMPUESTOISR=0 IMPORTE=650 QUIEN=COMPRAS"_s);
    // The stock movement takes the next COM+ concept number and refers to the register's folio.
    const QString movimiento = QString::number(comAntes + 1);
    QCOMPARE(Fila(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, OBSERVACIONES, QUIEN FROM MOVTOS"_s),
             u"ALMACEN=1 CONCEPTO=COM+ MOVIMIENTO="_s + movimiento +
                 u" CPTOREF= REFERENCIA=13 OBSERVACIONES=A 30 DIAS, O'BRIEN QUIEN=COMPRAS"_s);
    QCOMPARE(Fila(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS "
                  u"ORDER BY PARTIDA"_s),
             u"ALMACEN=1 CONCEPTO=COM+ MOVIMIENTO="_s + movimiento + u" PARTIDA=1 ARTICULO=A1 CANTIDAD=50 COSTO=13 / "_s +
                 u"ALMACEN=1 CONCEPTO=COM+ MOVIMIENTO="_s + movimiento + u" PARTIDA=2 ARTICULO=B2 CANTIDAD=2 COSTO=20 / "_s +
                 u"ALMACEN=1 CONCEPTO=COM+ MOVIMIENTO="_s + movimiento + u" PARTIDA=3 ARTICULO=a1 CANTIDAD=50 COSTO=13"_s);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'COM+'"_s), comAntes + 1);
    // No separate a1 row appears: both 50-unit lines landed on A1 in warehouse 1, and warehouse 2
    // is untouched.
    QCOMPARE(Fila(u"SELECT ALMACEN, ARTICULO, EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s),
             u"ALMACEN=1 ARTICULO=A1 EXISTENCIA=160 / ALMACEN=1 ARTICULO=B2 EXISTENCIA=7 / "
             u"ALMACEN=2 ARTICULO=A1 EXISTENCIA=40"_s);
    // 1000 for 100 units, then two lines of 50 at 13: the second divides by
    // the 150 the first left.
    QCOMPARE(Fila(u"SELECT ARTICULO, COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO FROM ARTICULOS "
                  u"WHERE ARTICULO IN ('A1', 'B2') ORDER BY ARTICULO"_s),
             u"ARTICULO=A1 COSTOACUMULADO=2300 COSTOPROMEDIO=11.5 COSTOULTIMO=13 / "
             u"ARTICULO=B2 COSTOACUMULADO=140 COSTOPROMEDIO=20 COSTOULTIMO=20"_s);
    // The supplier's balance grows by the register's total.
    QCOMPARE(Fila(u"SELECT SALDO FROM PROVEEDORES WHERE NOMBRE = 'O''BRIEN'"_s), u"SALDO=1565"_s);
}

// A workstation in Mexico City on a server kept in UTC: the register and
// its stock movement carry the workstation's clock, and the supplier's
// invoice the day typed, at midnight.
void tst_ModCompras::fechaConServidorEnUtc()
{
    // The zone guard holds for the whole test, so the workstation clock reads Mexico City time
    // until it goes out of scope.
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    QVERIFY(ZonaHorariaPrueba::ServidorEnUtc(m_base));
    Compra c = CompraDe(u"ABC"_s, u"F-901"_s, {Linea(u"A1"_s, u"MONITOR"_s, u"1"_s, u"13"_s)});
    c.fechaFactura = QDate(2026, 5, 1);
    // The clock is read before saving, so FueraDelReloj can check each stored date against the
    // window from this moment on.
    const QDateTime antes = ZonaHorariaPrueba::Reloj();
    const Resultado r = Guardar(c);
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    const QVariantList folio{r.folio};
    for (const QString &sql : {u"SELECT FECHA FROM REGISTROS WHERE FOLIO = ?"_s,
                               u"SELECT FECHA FROM MOVTOS WHERE CONCEPTO = 'COM+' AND REFERENCIA = ?"_s}) {
        // An empty text means the date lies within the expected window. Otherwise it explains the
        // gap and is printed with the query.
        const QString fuera =
            ZonaHorariaPrueba::FueraDelReloj(ModEstandar::LeerFecha(Valor(sql, folio)), antes);
        QVERIFY2(fuera.isEmpty(), qPrintable(sql + u": "_s + fuera));
    }
    // The invoice date keeps the typed day at midnight UTC, with no shift by the six-hour zone
    // offset.
    QCOMPARE(ModEstandar::LeerFecha(Valor(u"SELECT FECHAFACTURA FROM REGISTROS WHERE FOLIO = ?"_s, folio)),
             QDateTime(QDate(2026, 5, 1), QTime(0, 0), QTimeZone::utc()));
}

void tst_ModCompras::facturaDuplicada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("proveedor");
    QTest::addColumn<QString>("factura");
    QTest::addColumn<bool>("rechazada");
    for (const QString &m : BaseDePrueba::Motores()) {
        // F-5 belongs to an active register of ABC, F-12 to a cancelled one, and O'BRIEN has
        // neither, as the expected results require.
        QTest::newRow(NombreFila(m, "la de un registro activo del proveedor")) << m << u"ABC"_s << u"F-5"_s << true;
        QTest::newRow(NombreFila(m, "con blancos alrededor")) << m << u"ABC"_s << u" F-5 "_s << true;
        QTest::newRow(NombreFila(m, "la de un registro cancelado")) << m << u"ABC"_s << u"F-12"_s << false;
        QTest::newRow(NombreFila(m, "la de otro proveedor")) << m << u"O'BRIEN"_s << u"F-5"_s << false;
    }
}

void tst_ModCompras::facturaDuplicada()
{
    QFETCH(QString, proveedor);
    QFETCH(QString, factura);
    QFETCH(bool, rechazada);
    // The message quotes the trimmed invoice, so the padded row yields the same text as the plain
    // one.
    const QString texto = u"Ya existe un Registro de compra con la Factura Proveedor "_s + factura.trimmed() +
                          u" y con el nombre del proveedor "_s + proveedor;
    // The check is called on its own first, and then again through Guardar, so both paths must
    // agree.
    QCOMPARE(FacturaDuplicada(factura, ProveedorLlamado(proveedor), proveedor), rechazada ? texto : QString());
    const QList<QStringList> antes = Instantanea();
    const Resultado r = Guardar(CompraDe(proveedor, factura, {Linea(u"E5"_s, u"LIMPIEZA"_s, u"1"_s, u"5"_s)}));
    // A duplicate is a refusal, not a database error.
    QVERIFY(!r.error.hay());
    QCOMPARE(r.rechazo, rechazada ? texto : QString());
    if (rechazada) {
        // A refusal from this check carries no title and no icon, unlike the cancellation
        // refusals.
        QCOMPARE(r.titulo, QString());
        QCOMPARE(r.icono, Mensajes::Icono::Ninguno);
        QCOMPARE(Instantanea(), antes);
    } else {
        // An accepted save takes the next folio, 13, as in guardar.
        QCOMPARE(r.folio, 13);
    }
}

void tst_ModCompras::fallaIntermedia()
{
    // The stock row of the second article fails: register, lines, movement,
    // the concept, the first article's stock and cost are all undone.
    const QList<QStringList> antes = Instantanea();
    // Installs a failure on any stock update for B2, which is only reached after A1's line has
    // been applied.
    QVERIFY(FallarEnTabla(u"EXISTENCIAS"_s, u"UPDATE"_s, u"NEW.ARTICULO = 'B2'"_s));
    const Resultado r = Guardar(CompraDe(u"ABC"_s, u"F-77"_s,
                                         {Linea(u"A1"_s, u"MONITOR"_s, u"1"_s, u"13"_s),
                                          Linea(u"B2"_s, u"GALLETAS"_s, u"1"_s, u"20"_s)}));
    // The failure is removed before any check, because a failed QVERIFY returns at once and would
    // leave it in place.
    QVERIFY(QuitarFallaEnTabla(u"EXISTENCIAS"_s));
    QVERIFY(r.error.hay());
    // The error must come from the installed failure, not from some other fault.
    QVERIFY2(r.error.descripcion().contains(u"falla de prueba"_s), qPrintable(r.error.descripcion()));
    QCOMPARE(Instantanea(), antes);
}

void tst_ModCompras::cancelar()
{
    // Register 5 is held by its active payment until that is cancelled.
    const QList<QStringList> antes = Instantanea();
    // The refusal quotes the register's invoice F-5 and leaves every table as it was.
    Resultado r = Cancelar(5);
    QCOMPARE(r.rechazo, u"Existen Pagos para este Registro de Compra con Factura F-5"_s);
    QCOMPARE(Instantanea(), antes);
    QVERIFY(Ejecutar(u"UPDATE PAGAR SET STATUS = 'C' WHERE FOLIO = 1"_s));
    // A cancelled return of register 5 must not hold up the cancellation.
    QVERIFY(crearDevolucionProveedor(1, 5, u"C"_s));
    const qint64 comAntes = ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'COM-'"_s);
    r = Cancelar(5);
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    // Cancelling clears the open balance as well as the status.
    QCOMPARE(Fila(u"SELECT STATUS, SALDO FROM REGISTROS WHERE FOLIO = 5"_s), u"STATUS=C SALDO=0"_s);
    const QString movimiento = QString::number(comAntes + 1);
    // The reversal carries no remarks column check, and QUIEN is null, unlike the COM+ movement of
    // a save.
    QCOMPARE(Fila(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, QUIEN FROM MOVTOS"_s),
             u"ALMACEN=1 CONCEPTO=COM- MOVIMIENTO="_s + movimiento + u" CPTOREF= REFERENCIA=5 QUIEN=<nulo>"_s);
    QCOMPARE(Fila(u"SELECT PARTIDA, ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS"_s),
             u"PARTIDA=1 ARTICULO=A1 CANTIDAD=10 COSTO=13"_s);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'COM-'"_s), comAntes + 1);
    // The 10 bought units leave warehouse 1, which held 60 and now holds 50.
    QCOMPARE(Fila(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = 'A1'"_s),
             u"EXISTENCIA=50"_s);
    // 1000 - 130 over the 100 units less 10.
    QCOMPARE(Fila(u"SELECT COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO FROM ARTICULOS WHERE ARTICULO = 'A1'"_s),
             u"COSTOACUMULADO=870 COSTOPROMEDIO=9.6667 COSTOULTIMO=13"_s);
    // The supplier's balance loses the register's total and returns to 0.
    QCOMPARE(Fila(u"SELECT SALDO FROM PROVEEDORES WHERE NOMBRE = 'ABC'"_s), u"SALDO=0"_s);

    const QList<QStringList> despues = Instantanea();
    r = Cancelar(5);
    // Once cancelled, the register is refused with a title, and the snapshot proves nothing moved.
    QCOMPARE(r.rechazo, u"El Registro de Compra con Folio 5 ya ha sido Cancelado"_s);
    QCOMPARE(r.titulo, u"Cancelar Registro de Compra"_s);
    QCOMPARE(Instantanea(), despues);
}

void tst_ModCompras::cancelarRechazada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("rechazo");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "ya cancelado")) << m << u"cancelado"_s
                                                     << u"El Registro de Compra con Folio 12 ya ha sido Cancelado"_s;
        QTest::newRow(NombreFila(m, "devolucion activa"))
            << m << u"devolucion"_s << u"La compra tiene devoluciones activas; cancele primero las devoluciones"_s;
        QTest::newRow(NombreFila(m, "dos lineas que juntas pasan de la existencia"))
            << m << u"corta"_s << u"No hay suficiente Existencia para cancelar el Registro de Compra"_s;
        QTest::newRow(NombreFila(m, "registro que no existe"))
            << m << u"inexistente"_s << u"El Registro de Compra con Folio 99 ya ha sido Cancelado"_s;
    }
}

void tst_ModCompras::cancelarRechazada()
{
    QFETCH(QString, caso);
    QFETCH(QString, rechazo);
    // All payments are cancelled first, so each row reaches the rule it names instead of the
    // payment check.
    QVERIFY(Ejecutar(u"UPDATE PAGAR SET STATUS = 'C'"_s));
    // Folio 12 is already cancelled and 99 does not exist. Both give the same "already cancelled"
    // text.
    qint32 folio = caso == u"cancelado"_s ? 12 : caso == u"inexistente"_s ? 99 : 5;
    if (caso == u"devolucion"_s)
        QVERIFY(crearDevolucionProveedor(1, 5, u"A"_s));
    if (caso == u"corta"_s) {
        // 3 + 3 of B2 bought; then only 5 left: each line fits, both do not.
        const Resultado r = Guardar(CompraDe(u"ABC"_s, u"F-60"_s,
                                             {Linea(u"B2"_s, u"GALLETAS"_s, u"3"_s, u"20"_s),
                                              Linea(u"B2"_s, u"GALLETAS"_s, u"3"_s, u"20"_s)}));
        QVERIFY(r.Hecho());
        // The fresh register is the one cancelled, so its two lines are the only demand on B2.
        folio = r.folio;
        // Setting stock to 5 leaves room for either 3-unit line alone but not for the 6 they add
        // up to.
        QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 5 WHERE ARTICULO = 'B2'"_s));
    }
    const QList<QStringList> antes = Instantanea();
    const Resultado r = Cancelar(folio);
    // Each case is a refusal, never a database error, and the snapshot shows nothing changed.
    QVERIFY(!r.error.hay());
    QCOMPARE(r.rechazo, rechazo);
    QCOMPARE(Instantanea(), antes);
}

void tst_ModCompras::indices_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<QString>("indice");
    for (const QString &m : BaseDePrueba::Motores()) {
        // These three queries are the save's next folio, its duplicate check and the reading of a
        // register's lines.
        QTest::newRow(NombreFila(m, "el folio siguiente"))
            << m << u"SELECT COALESCE(MAX(FOLIO), 0) + 1 FROM REGISTROS"_s << QVariantList{}
            << u"IX_REGISTROS_FOLIO"_s;
        QTest::newRow(NombreFila(m, "las facturas del proveedor"))
            << m << u"SELECT 1 FROM REGISTROS WHERE TRIM(FOLIOFACTURA) = ? AND PROVEEDOR = ? AND STATUS <> 'C'"_s
            << QVariantList{u"F-5"_s, u"2"_s} << u"IX_REGISTROS_PROVEEDOR"_s;
        QTest::newRow(NombreFila(m, "las lineas de un registro"))
            << m << u"SELECT ARTICULO, CANTIDAD, COSTO FROM DETREGISTROS WHERE FOLIO = ? ORDER BY PARTIDA"_s
            << QVariantList{5} << u"IX_DETREGISTROS_FOLIO_PARTIDA"_s;
    }
}

// The save's folio, its duplicate check and the reading of a register's
// lines go through an index, which a second start finds in place.
void tst_ModCompras::indices()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, valores);
    QFETCH(QString, indice);
    // The call is made twice: the second run must find the indexes present and not fail.
    ModEstandar::CrearIndicesArticulos();
    ModEstandar::CrearIndicesArticulos();
    const QString plan = PlanConsulta(sql, valores);
    // The plan is matched without regard to case, because engines print index names differently,
    // and it is printed with the query on failure.
    QVERIFY2(plan.contains(indice, Qt::CaseInsensitive), qPrintable(sql + u"\n"_s + plan));
}

KANTELO_PRUEBA(tst_ModCompras)
#include "tst_ModCompras.moc"
