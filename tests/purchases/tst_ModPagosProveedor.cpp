#include "BaseDePrueba.h"
#include "FabricaCompras.h"
#include "FilasLeidas.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "output/OrigenDatos.h"
#include "purchases/ModPagosProveedor.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModPagosProveedor;

namespace {

QString Fila(const QString &sql, const QVariantList &valores = {})
{
    return FilasLeidas::Renglones(sql, valores);
}

QList<QStringList> Instantanea()
{
    QList<QStringList> filas;
    for (const QString &sql :
         {u"SELECT STATUS, FOLIO, PROVEEDOR, TOTAL FROM PAGAR ORDER BY FOLIO"_s,
          u"SELECT FOLIO, PARTIDA, FOLIOFACTURA, ABONO FROM DETPAGAR ORDER BY FOLIO, PARTIDA"_s,
          u"SELECT STATUS, FOLIO, SALDO FROM REGISTROS ORDER BY FOLIO"_s,
          u"SELECT NOMBRE, SALDO FROM PROVEEDORES ORDER BY PROVEEDOR"_s})
        filas += FilasLeidas::Filas(sql);
    return filas;
}

qint32 OBrien()
{
    return ProveedorLlamado(u"O'BRIEN"_s);
}

// A payment to O'BRIEN of "invoice amount" per grid row, rows numbered from 1.
Pago PagoDe(const QStringList &abonos)
{
    Pago p{OBrien(), u"Cheque"_s, u"PAGO DE O'BRIEN"_s, {}};
    for (qsizetype i = 0; i < abonos.size(); ++i)
        p.abonos.append({qint32(i + 1), abonos.at(i).section(u' ', 0, 0),
                         Decimal::Leer(abonos.at(i).section(u' ', 1, 1))});
    return p;
}

QString Saldos()
{
    return Fila(u"SELECT FOLIOFACTURA, SALDO FROM REGISTROS WHERE FOLIO IN (30, 31, 32) ORDER BY FOLIO"_s) +
           u" | "_s + Fila(u"SELECT SALDO FROM PROVEEDORES WHERE PROVEEDOR = ?"_s, {OBrien()});
}

} // namespace

class tst_ModPagosProveedor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void proveedores_data() { AgregarMotores(); }
    void proveedores();
    void facturas_data() { AgregarMotores(); }
    void facturas();
    void guardar_data() { AgregarMotores(); }
    void guardar();
    void guardarRechazado_data();
    void guardarRechazado();
    void cancelar_data() { AgregarMotores(); }
    void cancelar();

private:
    BaseDePrueba m_base;
};

void tst_ModPagosProveedor::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"devoluciones"_s, PrepararDevolucionesYPagos));
    ModEstandar::UsuarioSesion = u"PAGOS"_s;
}

void tst_ModPagosProveedor::proveedores()
{
    std::optional<Proveedor> p;
    QVERIFY(LeerProveedor(OBrien(), &p));
    QVERIFY(p);
    QCOMPARE(p->nombre, u"O'BRIEN"_s);
    QVERIFY(ProveedorPorNombre(u" O'BRIEN "_s, &p));
    QVERIFY(p);
    QCOMPARE(p->proveedor, OBrien());
    QVERIFY(ProveedorPorNombre(u"O'BRIE"_s, &p));
    QVERIFY(!p);
    QVERIFY(LeerProveedor(9999, &p));
    QVERIFY(!p);
}

void tst_ModPagosProveedor::facturas()
{
    QList<Factura> f;
    QVERIFY(FacturasAbiertas(OBrien(), &f));
    QCOMPARE(f.size(), 3);
    QCOMPARE(f.at(0).folioFactura, u"P-1"_s);
    QCOMPARE(f.at(0).fechaFactura.date(), QDate(2026, 3, 1));
    QCOMPARE(f.at(0).saldo, Decimal(500));
    QCOMPARE(f.at(1).folioFactura, u"P-2"_s);
    QCOMPARE(f.at(1).saldo, Decimal(1200));
    QCOMPARE(f.at(2).folioFactura, u"P-3"_s);
    // A register with no balance left and a cancelled one are not open.
    QVERIFY(FacturasAbiertas(ProveedorLlamado(u"ABARROTES DEL NORTE"_s), &f));
    QCOMPARE(f.size(), 0);
    QVERIFY(FacturasAbiertas(ProveedorLlamado(u"ABC"_s), &f));
    QCOMPARE(f.size(), 1);
    QCOMPARE(f.at(0).folioFactura, u"F-5"_s);

    std::optional<Decimal> saldo;
    QVERIFY(SaldoAbierto(OBrien(), u"P-2"_s, &saldo));
    QCOMPARE(saldo, std::optional<Decimal>(Decimal(1200)));
    QVERIFY(SaldoAbierto(ProveedorLlamado(u"ABC"_s), u"F-12"_s, &saldo));
    QVERIFY(!saldo);
    QVERIFY(SaldoAbierto(ProveedorLlamado(u"ABC"_s), u"P-2"_s, &saldo));
    QVERIFY(!saldo);
    QCOMPARE(MensajeAbonoMayor(Decimal(1200)), u"No puede ser mayor el abono al saldo 1,200.00 de la factura proveedor"_s);
    QCOMPARE(MensajeAbonoMayor(Decimal(0)), u"No puede ser mayor el abono al saldo 0.00 de la factura proveedor"_s);
}

void tst_ModPagosProveedor::guardar()
{
    // The balance of P-1 paid whole, P-2 left at 0 and P-3 in part: lines
    // 1 and 3 only.
    const Resultado r = Guardar(PagoDe({u"P-1 500"_s, u"P-2 0"_s, u"P-3 100"_s}));
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    QCOMPARE(r.folio, 3);
    QCOMPARE(Fila(u"SELECT STATUS, FOLIO, CONCEPTO, PROVEEDOR, FORMADEPAGO, TOTAL, MONEDA, TIPOCAMBIO, "
                  u"OBSERVACIONES, QUIEN FROM PAGAR WHERE FOLIO = 3"_s),
             u"STATUS=A FOLIO=3 CONCEPTO=PAG PROVEEDOR="_s + QString::number(OBrien()) +
                 u" FORMADEPAGO=Cheque TOTAL=600 MONEDA=P TIPOCAMBIO=0 OBSERVACIONES=PAGO DE O'BRIEN QUIEN=PAGOS"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PAGAR WHERE FOLIO = 3 AND FECHA IS NOT NULL AND CUANDO IS NOT NULL"_s),
             1);
    QCOMPARE(Fila(u"SELECT PARTIDA, FOLIOFACTURA, ABONO, QUIEN FROM DETPAGAR WHERE FOLIO = 3 ORDER BY PARTIDA"_s),
             u"PARTIDA=1 FOLIOFACTURA=P-1 ABONO=500 QUIEN=PAGOS / PARTIDA=3 FOLIOFACTURA=P-3 ABONO=100 QUIEN=PAGOS"_s);
    QCOMPARE(Valor(u"SELECT FECHAFACTURA FROM DETPAGAR WHERE FOLIO = 3 AND PARTIDA = 3"_s).toDate(),
             QDate(2026, 3, 3));
    QCOMPARE(Saldos(), u"FOLIOFACTURA=P-1 SALDO=0 / FOLIOFACTURA=P-2 SALDO=1200 / FOLIOFACTURA=P-3 SALDO=200 | "
                       u"SALDO=1400"_s);
    QList<Factura> f;
    QVERIFY(FacturasAbiertas(OBrien(), &f));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f.at(0).folioFactura, u"P-2"_s);

    std::optional<PagoLeido> leido;
    QVERIFY(LeerPago(3, &leido));
    QVERIFY(leido && leido->proveedor);
    QCOMPARE(leido->proveedor->nombre, u"O'BRIEN"_s);
    QCOMPARE(leido->total, Decimal(600));
    QCOMPARE(leido->formaDePago, u"Cheque"_s);
    QCOMPARE(leido->lineas.size(), 2);
    QCOMPARE(leido->lineas.at(1).folioFactura, u"P-3"_s);
    QCOMPARE(leido->lineas.at(1).saldo, Decimal(200));
    QCOMPARE(leido->lineas.at(1).abono, Decimal(100));
    FilasInforme filas;
    QVERIFY(FilasPago(3, &filas));
    QCOMPARE(filas.filas.size(), 2);
    QCOMPARE(filas.Valor(0, u"STATUS"_s).toString(), u"GENERADA"_s);
    QCOMPARE(filas.Valor(1, u"partida"_s).toInt(), 3);
    QCOMPARE(filas.Valor(0, u"Total"_s).value<Decimal>(), Decimal(600));
}

void tst_ModPagosProveedor::guardarRechazado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("antes"); // a statement run first
    QTest::addColumn<QStringList>("abonos");
    QTest::addColumn<QString>("rechazo");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "1500 sobre 1200")) << m << QString() << QStringList{u"P-2 1500"_s}
                                                        << MensajeAbonoMayor(Decimal(1200));
        QTest::newRow(NombreFila(m, "otra estacion abono 450 de P-1 entretanto"))
            << m << u"UPDATE REGISTROS SET SALDO = 50 WHERE FOLIO = 30"_s << QStringList{u"P-2 10"_s, u"P-1 100"_s}
            << MensajeAbonoMayor(Decimal(50));
        QTest::newRow(NombreFila(m, "factura cancelada entretanto"))
            << m << u"UPDATE REGISTROS SET STATUS = 'C', SALDO = 0 WHERE FOLIO = 31"_s << QStringList{u"P-2 1"_s}
            << MensajeAbonoMayor(Decimal(0));
        QTest::newRow(NombreFila(m, "factura de otro proveedor")) << m << QString() << QStringList{u"F-5 1"_s}
                                                                  << MensajeAbonoMayor(Decimal(0));
    }
}

void tst_ModPagosProveedor::guardarRechazado()
{
    QFETCH(QString, antes);
    QFETCH(QStringList, abonos);
    QFETCH(QString, rechazo);
    if (!antes.isEmpty())
        QVERIFY(Ejecutar(antes));
    const QList<QStringList> previa = Instantanea();
    const Resultado r = Guardar(PagoDe(abonos));
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.rechazo, rechazo);
    QCOMPARE(Instantanea(), previa);
}

void tst_ModPagosProveedor::cancelar()
{
    Resultado r = Guardar(PagoDe({u"P-1 100"_s, u"P-2 0"_s, u"P-3 50"_s}));
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    QCOMPARE(Saldos(), u"FOLIOFACTURA=P-1 SALDO=400 / FOLIOFACTURA=P-2 SALDO=1200 / FOLIOFACTURA=P-3 SALDO=250 | "
                       u"SALDO=1850"_s);
    const QString lineas = Fila(u"SELECT * FROM DETPAGAR ORDER BY FOLIO, PARTIDA"_s);
    r = Cancelar(3);
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    QCOMPARE(Fila(u"SELECT STATUS FROM PAGAR WHERE FOLIO = 3"_s), u"STATUS=C"_s);
    QCOMPARE(Saldos(), u"FOLIOFACTURA=P-1 SALDO=500 / FOLIOFACTURA=P-2 SALDO=1200 / FOLIOFACTURA=P-3 SALDO=300 | "
                       u"SALDO=2000"_s);
    QCOMPARE(Fila(u"SELECT * FROM DETPAGAR ORDER BY FOLIO, PARTIDA"_s), lineas);

    // A second cancellation gives nothing back twice.
    const QList<QStringList> previa = Instantanea();
    r = Cancelar(3);
    QVERIFY(!r.error.hay());
    QCOMPARE(r.rechazo, u"El Registro de Pago al Proveedor 3 ya ha sido Cancelado"_s);
    QCOMPARE(r.titulo, u"Cancelar Pago al Proveedor"_s);
    QCOMPARE(r.icono, Mensajes::Icono::Exclamacion);
    QCOMPARE(Instantanea(), previa);

    // A payment whose registers were all cancelled is cancelled all the same.
    r = Guardar(PagoDe({u"P-2 200"_s}));
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    QVERIFY(Ejecutar(u"UPDATE REGISTROS SET STATUS = 'C', SALDO = 0 WHERE FOLIO = 31"_s));
    r = Cancelar(4);
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    QCOMPARE(Fila(u"SELECT STATUS, SALDO FROM REGISTROS WHERE FOLIO = 31"_s), u"STATUS=C SALDO=0"_s);
    QCOMPARE(Fila(u"SELECT STATUS FROM PAGAR WHERE FOLIO = 4"_s), u"STATUS=C"_s);
    QCOMPARE(Fila(u"SELECT SALDO FROM PROVEEDORES WHERE PROVEEDOR = ?"_s, {OBrien()}), u"SALDO=800"_s);
}

KANTELO_PRUEBA(tst_ModPagosProveedor)
#include "tst_ModPagosProveedor.moc"
