#include "BaseDePrueba.h"
#include "EstacionesEnProcesos.h"
#include "FabricaCompras.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "purchases/ModDevoluciones.h"
#include "purchases/ModPagosProveedor.h"

#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A workstation of its own process doing KANTELO_ACCION:
// "pagar" KANTELO_ABONO on invoice KANTELO_FACTURA of supplier
// KANTELO_PROVEEDOR; "devolver" KANTELO_CANTIDAD of KANTELO_ARTICULO of
// purchase KANTELO_FOLIO; "cancelarCompra", "cancelarDevolucion" and
// "cancelarPago" of folio KANTELO_FOLIO. One line: "hecho F", "rechazo text"
// or "fallo text".
int Estacion()
{
    if (!ConectarEstacion())
        return 2;
    ModEstandar::UsuarioSesion = u"ESTACION"_s;
    MensajesGrabadora grabadora;
    if (!EsperarSenal())
        return 4;
    const QString accion = qEnvironmentVariable("KANTELO_ACCION");
    const qint32 folio = qEnvironmentVariableIntValue("KANTELO_FOLIO");
    ModCompras::Resultado r;
    if (accion == u"pagar"_s) {
        r = ModPagosProveedor::Guardar(
            {ProveedorLlamado(qEnvironmentVariable("KANTELO_PROVEEDOR")), u"Efectivo"_s, {},
             {{1, qEnvironmentVariable("KANTELO_FACTURA"), Decimal::Leer(qEnvironmentVariable("KANTELO_ABONO"))}}});
    } else if (accion == u"devolver"_s) {
        ModDevoluciones::LineaDevolucion l{qEnvironmentVariable("KANTELO_ARTICULO"), {},
                                           Decimal::Leer(qEnvironmentVariable("KANTELO_CANTIDAD")), Decimal(13), {},
                                           Decimal(16)};
        l.importe = l.cantidad * l.costo;
        r = ModDevoluciones::Guardar({folio, {}, true, {l}});
    } else if (accion == u"cancelarCompra"_s) {
        r = ModCompras::Cancelar(folio);
    } else if (accion == u"cancelarDevolucion"_s) {
        r = ModDevoluciones::Cancelar(folio);
    } else {
        r = ModPagosProveedor::Cancelar(folio);
    }
    if (r.error.hay())
        std::printf("fallo %s\n", r.error.descripcion().toUtf8().constData());
    else if (!r.rechazo.isEmpty())
        std::printf("rechazo %s\n", r.rechazo.toUtf8().constData());
    else
        std::printf("hecho %d\n", r.folio);
    std::fflush(stdout);
    return !r.error.hay() && grabadora.textos().isEmpty() ? 0 : 1;
}

const int procesoEstacion = Pruebas::RegistrarProceso("tst_ProveedoresConcurrentes.Estacion", Estacion);

using Entorno = QHash<QString, QString>;

} // namespace

class tst_ProveedoresConcurrentes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void aLaVez_data();
    void aLaVez();
    void cancelacionQueEspera_data();
    void cancelacionQueEspera();

private:
    BaseDePrueba m_base;
};

void tst_ProveedoresConcurrentes::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"devoluciones"_s, PrepararDevolucionesYPagos));
    ModEstandar::UsuarioSesion = u"PRUEBAS"_s;
}

void tst_ProveedoresConcurrentes::aLaVez_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Entorno>("una");
    QTest::addColumn<Entorno>("otra");
    QTest::addColumn<QStringList>("rechazos"); // either refusal may be the one told
    QTest::addColumn<QString>("comprobar");    // a statement and what it reads after
    QTest::addColumn<QString>("queda");
    const Entorno pagar300{{u"KANTELO_ACCION"_s, u"pagar"_s}, {u"KANTELO_PROVEEDOR"_s, u"O'BRIEN"_s},
                           {u"KANTELO_FACTURA"_s, u"P-1"_s}, {u"KANTELO_ABONO"_s, u"300"_s}};
    const Entorno pagarF5{{u"KANTELO_ACCION"_s, u"pagar"_s}, {u"KANTELO_PROVEEDOR"_s, u"ABC"_s},
                          {u"KANTELO_FACTURA"_s, u"F-5"_s}, {u"KANTELO_ABONO"_s, u"100"_s}};
    const Entorno cancelar5{{u"KANTELO_ACCION"_s, u"cancelarCompra"_s}, {u"KANTELO_FOLIO"_s, u"5"_s}};
    const Entorno devolver6{{u"KANTELO_ACCION"_s, u"devolver"_s}, {u"KANTELO_FOLIO"_s, u"20"_s},
                            {u"KANTELO_ARTICULO"_s, u"A1"_s}, {u"KANTELO_CANTIDAD"_s, u"6"_s}};
    const Entorno cancelar20{{u"KANTELO_ACCION"_s, u"cancelarCompra"_s}, {u"KANTELO_FOLIO"_s, u"20"_s}};
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "dos pagos de 300 sobre 500"))
            << m << pagar300 << pagar300
            << QStringList{u"No puede ser mayor el abono al saldo 200.00 de la factura proveedor"_s}
            << u"SELECT CAST(SALDO AS INTEGER) FROM REGISTROS WHERE FOLIO = 30"_s << u"200"_s;
        QTest::newRow(NombreFila(m, "un pago y la cancelacion de su compra"))
            << m << pagarF5 << cancelar5
            << QStringList{u"No puede ser mayor el abono al saldo 0.00 de la factura proveedor"_s,
                           u"Existen Pagos para este Registro de Compra con Factura F-5"_s}
            << u"SELECT COUNT(*) FROM PAGAR WHERE STATUS = 'A'"_s << QString();
        QTest::newRow(NombreFila(m, "dos devoluciones de 6 sobre 10"))
            << m << devolver6 << devolver6 << QStringList{u"La cantidad del Articulo A1 excede la Registrada"_s}
            << u"SELECT COUNT(*) FROM DEVOLUCIONES"_s << u"1"_s;
        QTest::newRow(NombreFila(m, "una devolucion y la cancelacion de su compra"))
            << m << devolver6 << cancelar20
            << QStringList{ModDevoluciones::CompraCancelada,
                           u"La compra tiene devoluciones activas; cancele primero las devoluciones"_s}
            << u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO IN ('DEP-', 'COM-')"_s << u"1"_s;
    }
}

void tst_ProveedoresConcurrentes::aLaVez()
{
    QFETCH(Entorno, una);
    QFETCH(Entorno, otra);
    QFETCH(QStringList, rechazos);
    QFETCH(QString, comprobar);
    QFETCH(QString, queda);
    // Only the payment under test holds register 5, and purchase 20 has
    // the stock to be cancelled.
    QVERIFY(Ejecutar(u"UPDATE PAGAR SET STATUS = 'C'"_s));
    QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 10 WHERE ARTICULO = 'E5'"_s));
    EstacionesEnProcesos estaciones(m_base, u"tst_ProveedoresConcurrentes.Estacion"_s, {una, otra});
    QVERIFY(estaciones.Listas());
    estaciones.Soltar();
    QStringList hechos;
    QStringList dichos;
    for (const auto &s : estaciones.Terminar()) {
        QVERIFY2(s.codigo == 0, qPrintable(s.Todo()));
        QCOMPARE(s.lineas.size(), 1);
        (s.lineas.first().startsWith(u"hecho "_s) ? hechos : dichos) << s.lineas.first();
    }
    QCOMPARE(hechos.size(), 1);
    QCOMPARE(dichos.size(), 1);
    QVERIFY2(rechazos.contains(dichos.first().mid(8)), qPrintable(dichos.first()));
    if (queda.isEmpty())
        // The payment committed and is active, or the purchase was cancelled.
        QCOMPARE(ValorEntero(comprobar) == 1,
                 ValorEntero(u"SELECT COUNT(*) FROM REGISTROS WHERE FOLIO = 5 AND STATUS = 'A'"_s) == 1);
    else
        QCOMPARE(Valor(comprobar).toString(), queda);
}

void tst_ProveedoresConcurrentes::cancelacionQueEspera_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("pago");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "devolucion")) << m << false;
        QTest::newRow(NombreFila(m, "pago")) << m << true;
    }
}

// Another workstation cancels the document and holds it; this one's
// cancellation waits for it and is then refused: nothing is given back
// twice.
void tst_ProveedoresConcurrentes::cancelacionQueEspera()
{
    QFETCH(bool, pago);
    ModCompras::Resultado r =
        pago ? ModPagosProveedor::Guardar({ProveedorLlamado(u"O'BRIEN"_s), u"Cheque"_s, {}, {{1, u"P-1"_s, Decimal(100)}}})
             : ModDevoluciones::Guardar({20, {}, true, {{u"A1"_s, {}, Decimal(6), Decimal(13), Decimal(78), Decimal(16)}}});
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    const qint32 folio = r.folio;
    QString falla;
    OtraEstacion otra(
        m_base,
        OtraEstacion::Sentencias(
            {{pago ? u"UPDATE PAGAR SET STATUS = 'C' WHERE FOLIO = ? AND STATUS = 'A'"_s
                   : u"UPDATE DEVOLUCIONES SET STATUS = 'C' WHERE FOLIO = ? AND STATUS = 'A'"_s,
              {folio}}},
            &falla));
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla() + falla));
    otra.Pedir();
    r = pago ? ModPagosProveedor::Cancelar(folio) : ModDevoluciones::Cancelar(folio);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla() + falla));
    if (m_base.motor == u"pg"_s)
        QVERIFY(otra.SeVioEsperar());
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.rechazo, pago ? ModPagosProveedor::MensajeYaCancelado(folio) : ModDevoluciones::MensajeYaCancelada(folio));
    // Nothing came back from this workstation: the balance stays lowered,
    // the goods out, and no "DEP+" was written.
    QCOMPARE(Valor(u"SELECT CAST(SALDO AS INTEGER) FROM REGISTROS WHERE FOLIO = 30"_s).toString(),
             pago ? u"400"_s : u"500"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'DEP+'"_s), 0);
}

KANTELO_PRUEBA(tst_ProveedoresConcurrentes)
#include "tst_ProveedoresConcurrentes.moc"
