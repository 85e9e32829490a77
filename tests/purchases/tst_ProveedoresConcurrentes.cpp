#include "BaseDePrueba.h"
#include "EstacionesEnProcesos.h"
#include "FabricaCompras.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Importes.h"
#include "core/db/ObservadorSentencias.h"
#include "core/db/Transaccion.h"
#include "purchases/ModDevoluciones.h"
#include "purchases/ModPagosProveedor.h"

#include <QRegularExpression>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// One save of KANTELO_ACCION: "pagar" KANTELO_ABONO on invoice
// KANTELO_FACTURA of supplier KANTELO_PROVEEDOR; "devolver" KANTELO_CANTIDAD
// of KANTELO_ARTICULO of purchase KANTELO_FOLIO; "cancelarCompra",
// "cancelarDevolucion" and "cancelarPago" of folio KANTELO_FOLIO. In round
// n of a work of rounds the folio is KANTELO_FOLIO + n and the invoice
// KANTELO_FACTURA followed by n.
ModCompras::Resultado Guardar(const QString &accion, int ronda)
{
    const qint32 folio = qEnvironmentVariableIntValue("KANTELO_FOLIO") + ronda;
    const QString factura = qEnvironmentVariable("KANTELO_FACTURA") + (ronda > 0 ? QString::number(ronda) : QString());
    if (accion == u"pagar"_s)
        return ModPagosProveedor::Guardar({ProveedorLlamado(qEnvironmentVariable("KANTELO_PROVEEDOR")), u"Efectivo"_s,
                                           {},
                                           {{1, factura, Decimal::Leer(qEnvironmentVariable("KANTELO_ABONO"))}}});
    if (accion == u"devolver"_s) {
        ModDevoluciones::LineaDevolucion l{qEnvironmentVariable("KANTELO_ARTICULO"), {},
                                           Decimal::Leer(qEnvironmentVariable("KANTELO_CANTIDAD")), Decimal(13), {},
                                           Decimal(16)};
        l.importe = l.cantidad * l.costo;
        return ModDevoluciones::Guardar({folio, {}, true, {l}});
    }
    if (accion == u"cancelarCompra"_s)
        return ModCompras::Cancelar(folio);
    if (accion == u"cancelarDevolucion"_s)
        return ModDevoluciones::Cancelar(folio);
    return ModPagosProveedor::Cancelar(folio);
}

// Whether a save is about to take the supplier's balance: it names the
// supplier's row or adds up its registers' balances.
bool EnSaldoProveedor(const QString &sql)
{
    static const QRegularExpression saldo(u"\\bPROVEEDORES\\b|^SELECT SALDO FROM REGISTROS WHERE PROVEEDOR\\b"_s);
    return Transaccion::Profundidad(ModEstandar::ConexionPrincipal()) > 0 && saldo.match(sql).hasMatch();
}

// A workstation of its own process: one save (Guardar), or KANTELO_RONDAS
// of them, each after its own word. With KANTELO_PAUSA, each save waits for
// the word again once it has changed its registers, before it takes the
// supplier's balance. One line a save: "hecho F", "rechazo text" or
// "fallo text".
int Estacion()
{
    if (!ConectarEstacion())
        return 2;
    ModEstandar::UsuarioSesion = u"ESTACION"_s;
    MensajesGrabadora grabadora;
    const QString accion = qEnvironmentVariable("KANTELO_ACCION");
    const int rondas = qEnvironmentVariableIntValue("KANTELO_RONDAS");
    bool pausada = !qEnvironmentVariableIsSet("KANTELO_PAUSA");
    bool senal = true;
    ObservadorSentencias::Observador = [&](const QString &sql) {
        if (!pausada && EnSaldoProveedor(sql)) {
            pausada = true;
            senal = EsperarSenal();
        }
    };
    bool bien = true;
    for (int ronda = rondas > 0 ? 1 : 0; ronda <= rondas; ++ronda) {
        if (!EsperarSenal())
            return 4;
        pausada = !qEnvironmentVariableIsSet("KANTELO_PAUSA");
        const ModCompras::Resultado r = Guardar(accion, ronda);
        if (r.error.hay())
            std::printf("fallo %s\n", r.error.descripcion().toUtf8().constData());
        else if (!r.rechazo.isEmpty())
            std::printf("rechazo %s\n", r.rechazo.toUtf8().constData());
        else
            std::printf("hecho %d\n", r.folio);
        std::fflush(stdout);
        if (!senal)
            return 4;
        bien = bien && !r.error.hay();
    }
    return bien && grabadora.textos().isEmpty() ? 0 : 1;
}

const int procesoEstacion = Pruebas::RegistrarProceso("tst_ProveedoresConcurrentes.Estacion", Estacion);

using Entorno = QHash<QString, QString>;

// Rounds of two saves of one supplier at once: enough for the two to meet
// inside their saves many times over, few enough for a few seconds.
constexpr int Rondas = 20;

// What the supplier's row holds against the sum of its registers'
// balances, added exactly; empty when they agree.
QString SaldoDesigual(qint32 proveedor)
{
    const auto sumar = [](const QString &sql, const QVariant &clave, int escala) {
        Consulta q(sql);
        q.NumerosExactos() << clave;
        Decimal suma;
        if (!q.Ejecutar())
            return q.Error().descripcion();
        while (q.Siguiente())
            suma += ModEstandar::LeerImporte(q.Valor(0), escala);
        return suma.Normalizado().Texto();
    };
    const QString guardado = sumar(u"SELECT SALDO FROM PROVEEDORES WHERE PROVEEDOR = ?"_s, proveedor, 5);
    const QString registros =
        sumar(u"SELECT SALDO FROM REGISTROS WHERE PROVEEDOR = ? AND SALDO IS NOT NULL"_s, QString::number(proveedor), 4);
    return guardado == registros ? QString() : guardado + u" contra "_s + registros;
}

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
    void saldoConOtraCompraCancelada_data();
    void saldoConOtraCompraCancelada();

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

void tst_ProveedoresConcurrentes::saldoConOtraCompraCancelada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("pagado");      // each round's invoice comes with a payment of 300 of it
    QTest::addColumn<Entorno>("una");      // the save on that invoice
    QTest::addColumn<QString>("queda");    // its balance after
    QTest::addColumn<QString>("guardado"); // counts a stored save of it
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "un pago"))
            << m << false
            << Entorno{{u"KANTELO_ACCION"_s, u"pagar"_s}, {u"KANTELO_PROVEEDOR"_s, u"O'BRIEN"_s},
                       {u"KANTELO_FACTURA"_s, u"PAGO-"_s}, {u"KANTELO_ABONO"_s, u"300"_s},
                       {u"KANTELO_RONDAS"_s, QString::number(Rondas)}}
            << u"200"_s
            << u"SELECT COUNT(*) FROM PAGAR P INNER JOIN DETPAGAR DP ON DP.FOLIO = P.FOLIO "
               u"WHERE DP.FOLIOFACTURA = ? AND DP.ABONO = 300 AND P.STATUS = 'A'"_s;
        QTest::newRow(NombreFila(m, "la cancelacion de un pago"))
            << m << true
            << Entorno{{u"KANTELO_ACCION"_s, u"cancelarPago"_s}, {u"KANTELO_FOLIO"_s, u"100"_s},
                       {u"KANTELO_RONDAS"_s, QString::number(Rondas)}}
            << u"500"_s
            << u"SELECT COUNT(*) FROM PAGAR P INNER JOIN DETPAGAR DP ON DP.FOLIO = P.FOLIO "
               u"WHERE DP.FOLIOFACTURA = ? AND P.STATUS = 'C'"_s;
    }
}

// Round after round, one workstation pays an invoice of O'BRIEN (or
// cancels a payment of one) while another cancels the purchase of another
// invoice of O'BRIEN. Both saves are stored every time, neither fails, and
// after each round the supplier's balance is the sum of its registers'.
void tst_ProveedoresConcurrentes::saldoConOtraCompraCancelada()
{
    QFETCH(bool, pagado);
    QFETCH(Entorno, una);
    QFETCH(QString, queda);
    QFETCH(QString, guardado);
    const qint32 obrien = ProveedorLlamado(u"O'BRIEN"_s);
    const QString clave = QString::number(obrien);
    // Round n: register 100 + n, invoice "PAGO-n", and the purchase 200 + n,
    // invoice "COMPRA-n", of 50 A1 at their average cost, 10.
    const QString columnas = u"STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOFACTURA, PLAZO, IMPORTE, IMPUESTO, TOTAL, "
                             u"SALDO, VIMPUESTO"_s;
    QList<QVariantList> registros, lineas, pagos, abonos;
    for (int n = 1; n <= Rondas; ++n) {
        const QString pago = u"PAGO-"_s + QString::number(n);
        const QString compra = u"COMPRA-"_s + QString::number(n);
        registros.append({u"A"_s, 100 + n, clave, u"1"_s, pago, 0, 500, 0, 500, pagado ? 200 : 500, 0});
        registros.append({u"A"_s, 200 + n, clave, u"1"_s, compra, 0, 500, 0, 500, 500, 0});
        lineas.append({200 + n, 1, u"A1"_s, u"MONITOR"_s, 50, 10, 0, 500});
        pagos.append({u"A"_s, 100 + n, obrien, 300});
        abonos.append({100 + n, 1, pago, 300});
    }
    QVERIFY(InsertarFilas(u"REGISTROS"_s, columnas, registros));
    QVERIFY(InsertarFilas(u"DETREGISTROS"_s, u"FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, COSTO, IMPUESTO, IMPORTE"_s,
                          lineas));
    if (pagado) {
        QVERIFY(InsertarFilas(u"PAGAR"_s, u"STATUS, FOLIO, PROVEEDOR, TOTAL"_s, pagos));
        QVERIFY(InsertarFilas(u"DETPAGAR"_s, u"FOLIO, PARTIDA, FOLIOFACTURA, ABONO"_s, abonos));
    }
    QVERIFY(Zorvat::ActualizarSaldoProveedor(clave));
    QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 5000 WHERE ALMACEN = '1' AND ARTICULO = 'A1'"_s));

    Entorno otra{{u"KANTELO_ACCION"_s, u"cancelarCompra"_s}, {u"KANTELO_FOLIO"_s, u"200"_s},
                 {u"KANTELO_RONDAS"_s, QString::number(Rondas)}};
    // On PostgreSQL the two saves of a round meet where each has changed its
    // own registers and goes on to the supplier's balance, the moment two
    // workstations' saves must not both add up the registers before either
    // ends. On SQLite the first save holds the database until it ends: the
    // other could not get there.
    const bool pausa = m_base.motor == u"pg"_s;
    if (pausa) {
        una.insert(u"KANTELO_PAUSA"_s, u"1"_s);
        otra.insert(u"KANTELO_PAUSA"_s, u"1"_s);
    }
    const int palabras = pausa ? 2 : 1; // the words a round takes
    EstacionesEnProcesos estaciones(m_base, u"tst_ProveedoresConcurrentes.Estacion"_s, {una, otra});
    QStringList desiguales;
    const auto revisar = [&](int ronda) {
        const QString desigual = SaldoDesigual(obrien);
        if (!desigual.isEmpty())
            desiguales << u"ronda "_s + QString::number(ronda) + u": "_s + desigual;
    };
    for (int n = 1; n <= Rondas; ++n) {
        for (int palabra = 1; palabra <= palabras; ++palabra) {
            QVERIFY2(estaciones.Listas(), qPrintable(u"ronda "_s + QString::number(n)));
            if (palabra == 1 && n > 1)
                revisar(n - 1);
            if (n == Rondas && palabra == palabras)
                estaciones.Soltar();
            else
                estaciones.SoltarRonda();
        }
    }
    for (const EstacionesEnProcesos::Salida &s : estaciones.Terminar()) {
        QVERIFY2(s.codigo == 0, qPrintable(s.Todo()));
        QCOMPARE(s.lineas.size(), Rondas);
        for (const QString &l : s.lineas)
            QVERIFY2(l.startsWith(u"hecho "_s), qPrintable(l));
    }
    revisar(Rondas);
    QVERIFY2(desiguales.isEmpty(), qPrintable(QString::number(desiguales.size()) + u" de "_s +
                                              QString::number(Rondas) + u" rondas:\n"_s + desiguales.join(u'\n')));
    for (int n = 1; n <= Rondas; ++n) {
        const QString pago = u"PAGO-"_s + QString::number(n);
        QCOMPARE(Textos(u"SELECT STATUS || ' ' || CAST(CAST(SALDO AS INTEGER) AS VARCHAR(10)) FROM REGISTROS "
                        u"WHERE FOLIO IN (?, ?) ORDER BY FOLIO"_s,
                        {100 + n, 200 + n}),
                 (QStringList{u"A "_s + queda, u"C 0"_s}));
        QCOMPARE(ValorEntero(guardado, {pago}), 1);
    }
}

KANTELO_PRUEBA(tst_ProveedoresConcurrentes)
#include "tst_ProveedoresConcurrentes.moc"
