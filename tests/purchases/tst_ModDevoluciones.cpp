/*
 * Tests the supplier-return module on each engine against a prepared database of purchases and
 * payments. Purchase 20 of ABARROTES DEL NORTE in warehouse "1" serves as the source of the
 * returns. Lookup tests cover LeerCompra and the article searches. Devolvibles, Excedidas and
 * RevisarExistencias are tested as pure checks. Guardar and Cancelar are tested for the rows they
 * write, the rows they must leave alone, and the refusals that leave Instantanea unchanged.
 */
#include "BaseDePrueba.h"
#include "FabricaCompras.h"
#include "FilasLeidas.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"
#include "output/OrigenDatos.h"
#include "purchases/ModDevoluciones.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModDevoluciones;

namespace {

// Reads all rows of a query as one "COLUMN=value" string, with rows joined by " / ".
QString Fila(const QString &sql, const QVariantList &valores = {})
{
    return FilasLeidas::Renglones(sql, valores);
}

// Everything a return or its cancellation may change, and what they must
// leave alone.
QList<QStringList> Instantanea()
{
    // Purchase registers and supplier balances are included because a return must never change
    // them.
    QList<QStringList> filas;
    for (const QString &sql :
         {u"SELECT STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOREGISTRO, IMPORTE, IMPUESTO, TOTAL, OBSERVACIONES "
          u"FROM DEVOLUCIONES ORDER BY FOLIO"_s,
          u"SELECT FOLIO, PARTIDA, ARTICULO, CANTIDAD, COSTO, IMPORTE FROM DETDEVOLUCIONES ORDER BY FOLIO, PARTIDA"_s,
          u"SELECT CONCEPTO, MOVIMIENTO, REFERENCIA FROM MOVTOS ORDER BY CONCEPTO, MOVIMIENTO"_s,
          u"SELECT CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD FROM DETAMOVTOS "
          u"ORDER BY CONCEPTO, MOVIMIENTO, PARTIDA"_s,
          u"SELECT CONCEPTO, FOLIO FROM CONCEPTOS WHERE CONCEPTO IN ('DEP+', 'DEP-') ORDER BY CONCEPTO"_s,
          u"SELECT ALMACEN, ARTICULO, EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s,
          u"SELECT ARTICULO, COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO FROM ARTICULOS ORDER BY ARTICULO"_s,
          u"SELECT STATUS, FOLIO, SALDO FROM REGISTROS ORDER BY FOLIO"_s,
          u"SELECT NOMBRE, SALDO FROM PROVEEDORES ORDER BY PROVEEDOR"_s})
        filas += FilasLeidas::Filas(sql);
    return filas;
}

LineaDevolucion Linea(const QString &articulo, const QString &cantidad, const QString &costo,
                      const QString &tasa = u"16"_s)
{
    // The description and import start empty. The rate defaults to 16, so a caller passes "0" for
    // an untaxed line.
    LineaDevolucion l{articulo, {}, Decimal::Leer(cantidad), Decimal::Leer(costo), {}, Decimal::Leer(tasa)};
    l.importe = l.cantidad * l.costo;
    return l;
}

Devolucion DeLaCompra(qint32 folioRegistro, const QList<LineaDevolucion> &lineas)
{
    // The third member is passed as true, and guardar later reads it back as conImpuestos.
    return {folioRegistro, u"DEVUELTO POR O'BRIEN"_s, true, lineas};
}

} // namespace

class tst_ModDevoluciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each data function must supply a "motor" column, because init fetches it for every row.
    void init();
    void cleanup() { m_base.Limpiar(); }

    void compra_data() { AgregarMotores(); }
    void compra();
    void articulos_data();
    void articulos();
    void devolvibles_data() { AgregarMotores(); }
    void devolvibles();
    void existencias_data() { AgregarMotores(); }
    void existencias();
    void guardar_data() { AgregarMotores(); }
    void guardar();
    void guardarRechazada_data();
    void guardarRechazada();
    void cancelar_data() { AgregarMotores(); }
    void cancelar();
    void observacionesAmplias_data();
    void observacionesAmplias();

private:
    BaseDePrueba m_base;
};

void tst_ModDevoluciones::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // The fixture holds purchases, returns and payments, unlike the purchase tests' fixture.
    QVERIFY(m_base.PrepararConPasos(motor, u"devoluciones"_s, PrepararDevolucionesYPagos));
    // Sets the session user, which the tests expect in the QUIEN columns of saved rows.
    ModEstandar::UsuarioSesion = u"COMPRAS"_s;
}

void tst_ModDevoluciones::compra()
{
    // The call returns true both when the purchase exists and when it does not. A missing folio is
    // shown by an empty optional, not by a failure.
    std::optional<CompraReferida> c;
    ErrorBD error;
    QVERIFY(LeerCompra(20, &c, &error));
    QVERIFY(c);
    QCOMPARE(c->proveedor, ProveedorLlamado(u"ABARROTES DEL NORTE"_s));
    QCOMPARE(c->nombreProveedor, u"ABARROTES DEL NORTE"_s);
    QCOMPARE(c->folioFactura, u"F-20"_s);
    QCOMPARE(c->almacen, u"1"_s);
    QCOMPARE(c->nombreAlmacen, u"BODEGA"_s);
    // Purchase 20 is active and purchase 12 cancelled.
    QVERIFY(!c->Cancelada());
    QVERIFY(LeerCompra(12, &c, &error));
    QVERIFY(c && c->Cancelada());
    QVERIFY(LeerCompra(999, &c, &error));
    QVERIFY(!c);
}

void tst_ModDevoluciones::articulos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("porCodigo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("articulo"); // empty: refused
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "codigo exacto")) << m << true << u"B2"_s << u"B2"_s;
        // Codes must match exactly: a different case, a trailing blank or an article the purchase
        // lacks all leave the result empty.
        QTest::newRow(NombreFila(m, "codigo en otra caja")) << m << true << u"b2"_s << QString();
        QTest::newRow(NombreFila(m, "codigo con blanco al final")) << m << true << u"B2 "_s << QString();
        QTest::newRow(NombreFila(m, "codigo que la compra no tiene")) << m << true << u"C3"_s << QString();
        QTest::newRow(NombreFila(m, "descripcion completa")) << m << false << u"MONITOR"_s << u"A1"_s;
        // Descriptions must match the whole text exactly, so a prefix or a trailing blank finds
        // nothing.
        QTest::newRow(NombreFila(m, "descripcion parcial")) << m << false << u"MONI"_s << QString();
        QTest::newRow(NombreFila(m, "descripcion con blanco")) << m << false << u"MONITOR "_s << QString();
    }
}

void tst_ModDevoluciones::articulos()
{
    QFETCH(bool, porCodigo);
    QFETCH(QString, texto);
    QFETCH(QString, articulo);
    std::optional<QString> hallado;
    ErrorBD error;
    // Both searches return true on a miss and leave the optional empty. Only a database error
    // returns false.
    QVERIFY(porCodigo ? ArticuloPorCodigo(20, texto, &hallado, &error)
                      : ArticuloPorDescripcion(20, texto, &hallado, &error));
    QCOMPARE(hallado.value_or(QString()), articulo);
    // The mismatch message quotes the text exactly as typed.
    QCOMPARE(MensajeNoCorresponde(texto, 20), u"El Articulo "_s + texto + u" no corresponde al Folio de Registro 20"_s);
}

void tst_ModDevoluciones::devolvibles()
{
    // The purchase's two lines of A1 count together; an active return of 1
    // B2 lowers what remains, a cancelled one does not, and the return
    // being cancelled is left out.
    Cantidades d;
    ErrorBD error;
    // A second argument of 0 excludes no return. Before any return exists, the remaining amounts
    // are what purchase 20 bought.
    QVERIFY(Devolvibles(20, 0, &d, &error));
    QCOMPARE(d.value(u"A1"_s), Decimal(10));
    QCOMPARE(d.value(u"B2"_s), Decimal(2));
    QCOMPARE(d.value(u"E5"_s), Decimal(5));
    // Return 7 is active on purchase 20, 8 is cancelled on 20, and 9 is active on purchase 5. Only
    // 7 should lower what remains.
    QVERIFY(InsertarFilas(u"DEVOLUCIONES"_s, u"STATUS, FOLIO, ALMACEN, FOLIOREGISTRO"_s,
                          {{u"A"_s, 7, u"1"_s, u"20"_s}, {u"C"_s, 8, u"1"_s, u"20"_s}, {u"A"_s, 9, u"1"_s, u"5"_s}}));
    QVERIFY(InsertarFilas(u"DETDEVOLUCIONES"_s, u"FOLIO, PARTIDA, ARTICULO, CANTIDAD"_s,
                          {{7, 1, u"B2"_s, 1}, {8, 1, u"B2"_s, 1}, {9, 1, u"B2"_s, 1}, {7, 2, u"A1"_s, u"2.5"_s}}));
    QVERIFY(Devolvibles(20, 0, &d, &error));
    QCOMPARE(d.value(u"A1"_s), Decimal::Leer(u"7.5"_s));
    QCOMPARE(d.value(u"B2"_s), Decimal(1));
    // Excluding return 7, as when it is the one being edited, restores its 1 B2.
    QVERIFY(Devolvibles(20, 7, &d, &error));
    QCOMPARE(d.value(u"B2"_s), Decimal(2));

    QVERIFY(Devolvibles(20, 0, &d, &error));
    // Lines of one article are summed before comparing: 6 + 1.5 of A1 equals the 7.5 left exactly.
    QCOMPARE(Excedidas(d, {Linea(u"A1"_s, u"6"_s, u"13"_s), Linea(u"B2"_s, u"1"_s, u"20"_s),
                           Linea(u"A1"_s, u"1.5"_s, u"13"_s)}),
             QStringList());
    // 6 + 1.50001 passes 7.5 by a hundred-thousandth, 2 B2 exceed 1, and C3 was not bought, so it
    // has 0 left. Each article is reported once, in order of first appearance.
    QCOMPARE(Excedidas(d, {Linea(u"A1"_s, u"6"_s, u"13"_s), Linea(u"B2"_s, u"2"_s, u"20"_s),
                           Linea(u"A1"_s, u"1.50001"_s, u"13"_s), Linea(u"C3"_s, u"1"_s, u"1"_s)}),
             (QStringList{u"La cantidad del Articulo A1 excede la Registrada"_s,
                          u"La cantidad del Articulo B2 excede la Registrada"_s,
                          u"La cantidad del Articulo C3 excede la Registrada"_s}));
}

void tst_ModDevoluciones::existencias()
{
    // E5 holds 4.996: five are short even though it reads "5.00" with two
    // decimals; D4 has no stock row.
    QStringList rechazos;
    ErrorBD error;
    // With the flag true, 4.996 against a stock of 4.996 fits.
    QVERIFY(RevisarExistencias(u"1"_s, {Linea(u"E5"_s, u"4.996"_s, u"5"_s)}, true, &rechazos, &error));
    QCOMPARE(rechazos, QStringList());
    // Lines of one article are summed against stock: 3 + 2 = 5 exceeds 4.996, and one message
    // covers both.
    QVERIFY(RevisarExistencias(u"1"_s, {Linea(u"E5"_s, u"3"_s, u"5"_s), Linea(u"E5"_s, u"2"_s, u"5"_s)}, true,
                               &rechazos, &error));
    QCOMPARE(rechazos, QStringList{ExistenciaInsuficiente});
    // With the flag false the quantity is not compared, so 5 against 4.996 passes.
    QVERIFY(RevisarExistencias(u"1"_s, {Linea(u"E5"_s, u"5"_s, u"5"_s)}, false, &rechazos, &error));
    QCOMPARE(rechazos, QStringList());
    // A missing stock row is still refused even with the flag false.
    QVERIFY(RevisarExistencias(u"1"_s, {Linea(u"D4"_s, u"1"_s, u"1"_s)}, false, &rechazos, &error));
    QCOMPARE(rechazos, QStringList{SinExistencias});
    QCOMPARE(ExistenciaInsuficiente, u"No cuenta con suficiente Existencia"_s);
    QCOMPARE(SinExistencias, u"No se encontraron Registros en Existencias"_s);
}

void tst_ModDevoluciones::guardar()
{
    // The DEP- concept number is read first, because the new movement must take the next one.
    const qint64 depAntes = ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'DEP-'"_s);
    const QString registrosAntes = Fila(u"SELECT FOLIO, SALDO FROM REGISTROS ORDER BY FOLIO"_s);
    const QString proveedoresAntes = Fila(u"SELECT NOMBRE, SALDO FROM PROVEEDORES ORDER BY PROVEEDOR"_s);
    // Two lines of A1 and one of B2 add to 1380.5 before tax.
    const Resultado r = Guardar(DeLaCompra(20, {Linea(u"A1"_s, u"6"_s, u"13"_s), Linea(u"A1"_s, u"4"_s, u"13"_s),
                                                Linea(u"B2"_s, u"1"_s, u"1250.50"_s)}));
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    // The first return in this fixture takes folio 1.
    QCOMPARE(r.folio, 1);
    const QString proveedor = QString::number(ProveedorLlamado(u"ABARROTES DEL NORTE"_s));
    // 78 + 52 + 1250.5, and 16 % of it.
    QCOMPARE(Fila(u"SELECT STATUS, FOLIO, TRIM(PROVEEDOR) AS PROVEEDOR, ALMACEN, FOLIOREGISTRO, PARIDAD, "
                  u"MONEDA, IMPORTE, IMPUESTO, TOTAL, TRIM(OBSERVACIONES) AS OBSERVACIONES, QUIEN, VIMPUESTO FROM DEVOLUCIONES"_s),
             u"STATUS=A FOLIO=1 PROVEEDOR="_s + proveedor +
                 u" ALMACEN=1 FOLIOREGISTRO=20 PARIDAD=0 MONEDA=P IMPORTE=1380.5 IMPUESTO=220.88 TOTAL=1601.38 "
                 u"OBSERVACIONES=DEVUELTO POR O'BRIEN QUIEN=COMPRAS VIMPUESTO=1"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DEVOLUCIONES WHERE FECHA IS NOT NULL AND CUANDO IS NOT NULL"_s), 1);
    // Each line stores the rate as 16, carries the header's folio and warehouse, and keeps its own
    // import.
    QCOMPARE(Fila(u"SELECT FOLIO, ALMACEN, PARTIDA, ARTICULO, CANTIDAD, COSTO, IMPUESTO, IMPORTE, QUIEN "
                  u"FROM DETDEVOLUCIONES ORDER BY PARTIDA"_s),
             u"FOLIO=1 ALMACEN=1 PARTIDA=1 ARTICULO=A1 CANTIDAD=6 COSTO=13 IMPUESTO=16 IMPORTE=78 QUIEN=COMPRAS / "
             u"FOLIO=1 ALMACEN=1 PARTIDA=2 ARTICULO=A1 CANTIDAD=4 COSTO=13 IMPUESTO=16 IMPORTE=52 QUIEN=COMPRAS / "
             u"FOLIO=1 ALMACEN=1 PARTIDA=3 ARTICULO=B2 CANTIDAD=1 COSTO=1250.5 IMPUESTO=16 IMPORTE=1250.5 "
             u"QUIEN=COMPRAS"_s);
    const QString movimiento = QString::number(depAntes + 1);
    // The DEP- movement refers to the return's folio, not the purchase's.
    QCOMPARE(Fila(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, OBSERVACIONES, QUIEN FROM MOVTOS"_s),
             u"ALMACEN=1 CONCEPTO=DEP- MOVIMIENTO="_s + movimiento +
                 u" CPTOREF= REFERENCIA=1 OBSERVACIONES=DEVUELTO POR O'BRIEN QUIEN=COMPRAS"_s);
    QCOMPARE(Fila(u"SELECT PARTIDA, ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS WHERE CONCEPTO = 'DEP-' "
                  u"ORDER BY PARTIDA"_s),
             u"PARTIDA=1 ARTICULO=A1 CANTIDAD=6 COSTO=13 / PARTIDA=2 ARTICULO=A1 CANTIDAD=4 COSTO=13 / "
             u"PARTIDA=3 ARTICULO=B2 CANTIDAD=1 COSTO=1250.5"_s);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'DEP-'"_s), depAntes + 1);
    // A1 in warehouse 1 goes from 60 to 50, and warehouse 2 is untouched.
    QCOMPARE(Fila(u"SELECT ALMACEN, ARTICULO, EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO IN ('A1', 'B2') "
                  u"ORDER BY ALMACEN, ARTICULO"_s),
             u"ALMACEN=1 ARTICULO=A1 EXISTENCIA=50 / ALMACEN=1 ARTICULO=B2 EXISTENCIA=4 / "
             u"ALMACEN=2 ARTICULO=A1 EXISTENCIA=40"_s);
    // A1: 1000 less 78 and 52 over the 100 units less 10; B2: 100 less
    // 1250.5 over 4.
    QCOMPARE(Fila(u"SELECT ARTICULO, COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO FROM ARTICULOS "
                  u"WHERE ARTICULO IN ('A1', 'B2') ORDER BY ARTICULO"_s),
             u"ARTICULO=A1 COSTOACUMULADO=870 COSTOPROMEDIO=9.6667 COSTOULTIMO=13 / "
             u"ARTICULO=B2 COSTOACUMULADO=-1150.5 COSTOPROMEDIO=-287.625 COSTOULTIMO=1250.5"_s);
    // A return changes no balance.
    QCOMPARE(Fila(u"SELECT FOLIO, SALDO FROM REGISTROS ORDER BY FOLIO"_s), registrosAntes);
    QCOMPARE(Fila(u"SELECT NOMBRE, SALDO FROM PROVEEDORES ORDER BY PROVEEDOR"_s), proveedoresAntes);

    // A second return of the purchase may take only what remains.
    Cantidades d;
    // Devolvibles is called without an error pointer. A1's 10 units are all returned now, and only
    // B2's 1 remains.
    QVERIFY(Devolvibles(20, 0, &d));
    QCOMPARE(d.value(u"A1"_s), Decimal(0));
    QCOMPARE(d.value(u"B2"_s), Decimal(1));
    // A rate of 0 gives a return with no tax, so import and total are both 20.
    QCOMPARE(Guardar(DeLaCompra(20, {Linea(u"B2"_s, u"1"_s, u"20"_s, u"0"_s)})).folio, 2);
    QCOMPARE(Fila(u"SELECT IMPORTE, IMPUESTO, TOTAL FROM DEVOLUCIONES WHERE FOLIO = 2"_s),
             u"IMPORTE=20 IMPUESTO=0 TOTAL=20"_s);

    std::optional<DevolucionLeida> leida;
    // LeerDevolucion joins in the purchase's folio, supplier, warehouse and invoice, and gives
    // each line its article description.
    QVERIFY(LeerDevolucion(1, &leida));
    QVERIFY(leida);
    QCOMPARE(leida->folioRegistro, u"20"_s);
    QCOMPARE(leida->nombreProveedor, u"ABARROTES DEL NORTE"_s);
    QCOMPARE(leida->nombreAlmacen, u"BODEGA"_s);
    QCOMPARE(leida->folioFactura, u"F-20"_s);
    QCOMPARE(leida->total, Decimal::Leer(u"1601.38"_s));
    QVERIFY(leida->conImpuestos);
    QCOMPARE(leida->lineas.size(), 3);
    QCOMPARE(leida->lineas.at(2).descripcion, u"GALLETAS"_s);
    QCOMPARE(leida->lineas.at(2).costo, Decimal::Leer(u"1250.5"_s));

    FilasInforme filas;
    // Report rows repeat the header's values on each line, so Total and NOMBRE can be read from
    // row 0. Status A is shown as "GENERADA".
    QVERIFY(FilasDevolucion(1, &filas));
    QCOMPARE(filas.filas.size(), 3);
    QCOMPARE(filas.Valor(0, u"STATUS"_s).toString(), u"GENERADA"_s);
    QCOMPARE(filas.Valor(2, u"Descripcion"_s).toString(), u"GALLETAS"_s);
    QCOMPARE(filas.Valor(2, u"Importe"_s).value<Decimal>(), Decimal::Leer(u"1250.5"_s));
    QCOMPARE(filas.Valor(0, u"Total"_s).value<Decimal>(), Decimal::Leer(u"1601.38"_s));
    QCOMPARE(filas.Valor(0, u"NOMBRE"_s).toString(), u"ABARROTES DEL NORTE"_s);
    // A missing return still succeeds and gives no rows.
    QVERIFY(FilasDevolucion(99, &filas));
    QCOMPARE(filas.filas.size(), 0);
}

void tst_ModDevoluciones::guardarRechazada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("registro");
    QTest::addColumn<QStringList>("lineas"); // "article quantity"
    QTest::addColumn<QString>("rechazo");
    for (const QString &m : BaseDePrueba::Motores()) {
        // The B2 row relies on the guard in guardarRechazada inserting an active return of 1 B2,
        // so only 1 remains against the 2 asked.
        QTest::newRow(NombreFila(m, "otra devolucion de 1 B2 se guardo entretanto"))
            << m << 20 << QStringList{u"B2 2"_s} << u"La cantidad del Articulo B2 excede la Registrada"_s;
        QTest::newRow(NombreFila(m, "las dos lineas de A1 juntas pasan de 10"))
            << m << 20 << QStringList{u"A1 6"_s, u"A1 4.5"_s} << u"La cantidad del Articulo A1 excede la Registrada"_s;
        // E5 holds 4.996 in the fixture, so 5 units fail the stock check.
        QTest::newRow(NombreFila(m, "5 de E5 contra 4.996")) << m << 20 << QStringList{u"E5 5"_s}
                                                           << ExistenciaInsuficiente;
        QTest::newRow(NombreFila(m, "compra cancelada")) << m << 12 << QStringList{u"E5 1"_s} << CompraCancelada;
        QTest::newRow(NombreFila(m, "compra que no existe")) << m << 999 << QStringList{u"E5 1"_s} << NoExisteCompra;
        // A valid A1 line comes first, so the refusal must name the zero line's article, E5.
        QTest::newRow(NombreFila(m, "cantidad 0")) << m << 20 << QStringList{u"A1 1"_s, u"E5 0"_s}
                                                 << MensajeCantidadNoPositiva(u"E5"_s);
        QTest::newRow(NombreFila(m, "cantidad negativa")) << m << 20 << QStringList{u"A1 -2"_s}
                                                        << MensajeCantidadNoPositiva(u"A1"_s);
    }
}

void tst_ModDevoluciones::guardarRechazada()
{
    QFETCH(int, registro);
    QFETCH(QStringList, lineas);
    QFETCH(QString, rechazo);
    // Only the B2 row's expected text contains "B2", so only that row gets the competing active
    // return.
    if (rechazo.contains(u"B2"_s)) {
        QVERIFY(InsertarFilas(u"DEVOLUCIONES"_s, u"STATUS, FOLIO, ALMACEN, FOLIOREGISTRO"_s,
                              {{u"A"_s, 1, u"1"_s, u"20"_s}}));
        QVERIFY(InsertarFilas(u"DETDEVOLUCIONES"_s, u"FOLIO, PARTIDA, ARTICULO, CANTIDAD"_s, {{1, 1, u"B2"_s, 1}}));
    }
    QList<LineaDevolucion> partidas;
    for (const QString &l : std::as_const(lineas))
        partidas << Linea(l.section(u' ', 0, 0), l.section(u' ', 1, 1), u"5"_s);
    const QList<QStringList> antes = Instantanea();
    const Resultado r = Guardar(DeLaCompra(registro, partidas));
    // Every case is a refusal, not an error, and nothing is written.
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.rechazo, rechazo);
    QCOMPARE(Instantanea(), antes);
}

void tst_ModDevoluciones::cancelar()
{
    // E5's 2 units at 1250.50 are 2501 in cost, which the cancellation must give back.
    Resultado r = Guardar(DeLaCompra(20, {Linea(u"A1"_s, u"10"_s, u"13"_s), Linea(u"E5"_s, u"2"_s, u"1250.50"_s)}));
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    // The stock is lower now than what was returned: the goods come back
    // all the same.
    QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 1 WHERE ALMACEN = '1' AND ARTICULO = 'E5'"_s));
    // The DEP+ number is read before cancelling, because the reversal takes the next one.
    const qint64 depMas = ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'DEP+'"_s);
    // These are the rows cancelling must not touch: the return's lines, its DEP- movement, the
    // registers and the suppliers.
    const QString quedan = Fila(u"SELECT * FROM DETDEVOLUCIONES ORDER BY PARTIDA"_s) +
                           Fila(u"SELECT * FROM MOVTOS WHERE CONCEPTO = 'DEP-'"_s) +
                           Fila(u"SELECT * FROM DETAMOVTOS WHERE CONCEPTO = 'DEP-' ORDER BY PARTIDA"_s) +
                           Fila(u"SELECT FOLIO, STATUS, SALDO FROM REGISTROS ORDER BY FOLIO"_s) +
                           Fila(u"SELECT * FROM PROVEEDORES ORDER BY PROVEEDOR"_s);
    const QString costosAntes = Fila(u"SELECT COSTOACUMULADO FROM ARTICULOS WHERE ARTICULO = 'E5'"_s);
    // The cancellation succeeds even though E5's stock of 1 is below the 2 returned.
    r = Cancelar(1);
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    QCOMPARE(Fila(u"SELECT STATUS FROM DEVOLUCIONES WHERE FOLIO = 1"_s), u"STATUS=C"_s);
    const QString movimiento = QString::number(depMas + 1);
    // The reversal keeps the return's remarks, but QUIEN stays null.
    QCOMPARE(Fila(u"SELECT ALMACEN, MOVIMIENTO, CPTOREF, REFERENCIA, OBSERVACIONES, QUIEN FROM MOVTOS "
                  u"WHERE CONCEPTO = 'DEP+'"_s),
             u"ALMACEN=1 MOVIMIENTO="_s + movimiento +
                 u" CPTOREF= REFERENCIA=1 OBSERVACIONES=DEVUELTO POR O'BRIEN QUIEN=<nulo>"_s);
    QCOMPARE(Fila(u"SELECT PARTIDA, ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS WHERE CONCEPTO = 'DEP+' "
                  u"ORDER BY PARTIDA"_s),
             u"PARTIDA=1 ARTICULO=A1 CANTIDAD=10 COSTO=13 / PARTIDA=2 ARTICULO=E5 CANTIDAD=2 COSTO=1250.5"_s);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'DEP+'"_s), depMas + 1);
    // A1 gets its 10 back (50 to 60), and E5 goes from 1 to 3.
    QCOMPARE(Fila(u"SELECT ARTICULO, EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO IN ('A1', 'E5') "
                  u"ORDER BY ARTICULO"_s),
             u"ARTICULO=A1 EXISTENCIA=60 / ARTICULO=E5 EXISTENCIA=3"_s);
    // A1 back to 1000 over 100; E5 given back its 2501.
    QCOMPARE(Fila(u"SELECT COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO FROM ARTICULOS WHERE ARTICULO = 'A1'"_s),
             u"COSTOACUMULADO=1000 COSTOPROMEDIO=10 COSTOULTIMO=13"_s);
    // E5's accumulated cost is compared as a difference, because its value before the return is
    // not fixed here: it must rise by exactly 2 × 1250.5.
    QCOMPARE(Decimal::Leer(Valor(u"SELECT COSTOACUMULADO FROM ARTICULOS WHERE ARTICULO = 'E5'"_s).toString()) -
                 Decimal::Leer(costosAntes.section(u'=', 1)),
             Decimal::Leer(u"2501"_s));
    QCOMPARE(Fila(u"SELECT * FROM DETDEVOLUCIONES ORDER BY PARTIDA"_s) +
                 Fila(u"SELECT * FROM MOVTOS WHERE CONCEPTO = 'DEP-'"_s) +
                 Fila(u"SELECT * FROM DETAMOVTOS WHERE CONCEPTO = 'DEP-' ORDER BY PARTIDA"_s) +
                 Fila(u"SELECT FOLIO, STATUS, SALDO FROM REGISTROS ORDER BY FOLIO"_s) +
                 Fila(u"SELECT * FROM PROVEEDORES ORDER BY PROVEEDOR"_s),
             quedan);

    // A second cancellation changes nothing.
    const QList<QStringList> antes = Instantanea();
    r = Cancelar(1);
    QVERIFY(!r.error.hay());
    // The second refusal carries the title and the exclamation icon, and the snapshot shows
    // nothing changed.
    QCOMPARE(r.rechazo, u"El Registro de Devolucion de Proveedor con Folio 1 ya ha sido Cancelado"_s);
    QCOMPARE(r.titulo, u"Cancelar Devolución de Proveedor"_s);
    QCOMPARE(r.icono, Mensajes::Icono::Exclamacion);
    QCOMPARE(Instantanea(), antes);
    // A return that does not exist gets the same "already cancelled" text.
    QCOMPARE(Cancelar(77).rechazo, MensajeYaCancelada(77));
}

void tst_ModDevoluciones::observacionesAmplias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("columnaAntigua");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "base nueva")) << m << false;
        QTest::newRow(NombreFila(m, "columna de diez caracteres ampliada")) << m << true;
    }
}

void tst_ModDevoluciones::observacionesAmplias()
{
    QFETCH(bool, columnaAntigua);
    // This narrows the column to ten characters with a row already in it, then checks that the
    // catalog update widens the column without losing that row.
    if (columnaAntigua) {
        const QSqlDatabase db = ModEstandar::ConexionPrincipal();
        QVERIFY(Dialecto::De(db).CambiarTipo(db, u"DEVOLUCIONES"_s, {u"OBSERVACIONES"_s, u"NCHAR(10)"_s}));
        QVERIFY(InsertarFilas(u"DEVOLUCIONES"_s, u"STATUS, FOLIO, OBSERVACIONES"_s, {{u"C"_s, 1, u"CORTA"_s}}));
        Mod_Tablas_Catalogos_33::ActualizarCamposRegistros();
        QCOMPARE(Valor(u"SELECT OBSERVACIONES FROM DEVOLUCIONES WHERE FOLIO = 1"_s).toString().trimmed(),
                 u"CORTA"_s);
        // The old row is deleted, so the return saved below takes folio 1.
        QVERIFY(Ejecutar(u"DELETE FROM DEVOLUCIONES"_s));
    }
    // The remarks are 300 characters long, with an apostrophe, a non-ASCII letter and a trailing
    // blank, which must all survive on the widened column.
    const QString observaciones = u"LA MERCANCIA LLEGO DAÑADA; SE DEVUELVE A O'BRIEN. "_s.repeated(6);
    QCOMPARE(observaciones.size(), 300);
    Devolucion d = DeLaCompra(20, {Linea(u"B2"_s, u"1"_s, u"20"_s)});
    d.observaciones = observaciones;
    const Resultado r = Guardar(d);
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    // DEVOLUCIONES is compared trimmed, because a fixed-width column may pad the value. MOVTOS
    // must hold the text exactly, trailing blank included.
    QCOMPARE(Valor(u"SELECT OBSERVACIONES FROM DEVOLUCIONES WHERE FOLIO = 1"_s).toString().trimmed(),
             observaciones.trimmed());
    QCOMPARE(Valor(u"SELECT OBSERVACIONES FROM MOVTOS WHERE CONCEPTO = 'DEP-'"_s).toString(), observaciones);
}

KANTELO_PRUEBA(tst_ModDevoluciones)
#include "tst_ModDevoluciones.moc"
