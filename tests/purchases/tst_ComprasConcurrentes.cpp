#include "BaseDePrueba.h"
#include "EstacionesEnProcesos.h"
#include "FabricaCompras.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "purchases/ModCompras.h"

#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Register n: one unit of A1 at 13 in warehouse "1", invoice "F-n" of ABC.
ModCompras::Compra Compra(int n, const QStringList &articulos = {u"A1"_s})
{
    ModCompras::Compra c;
    c.almacen = u"1"_s;
    c.proveedor = ProveedorLlamado(u"ABC"_s);
    c.nombreProveedor = u"ABC"_s;
    c.folioFactura = u"F-"_s + QString::number(n);
    c.fechaFactura = QDate(2026, 3, 15);
    c.observaciones = u"REGISTRO "_s + QString::number(n);
    for (const QString &a : articulos) {
        ModCompras::LineaCompra l{a, a, Decimal(1), Decimal(13), Decimal(13), {Decimal(16), {}, {}}};
        c.lineas.append(l);
    }
    return c;
}

// A workstation of its own process: "guardar" saves registers
// KANTELO_PRIMERA.. (KANTELO_VECES of them), "cancelar" cancels register
// KANTELO_FOLIO. One line per command: "folio F n", "rechazo text" or
// "fallo text".
int Estacion()
{
    if (!ConectarEstacion())
        return 2;
    ModEstandar::UsuarioSesion = u"COMPRAS"_s;
    MensajesGrabadora grabadora;
    if (!EsperarSenal())
        return 4;
    const auto decir = [](const ModCompras::Resultado &r, int n) {
        if (r.error.hay())
            std::printf("fallo %s\n", r.error.descripcion().toUtf8().constData());
        else if (!r.rechazo.isEmpty())
            std::printf("rechazo %s\n", r.rechazo.toUtf8().constData());
        else
            std::printf("folio %d %d\n", r.folio, n);
        std::fflush(stdout);
        return !r.error.hay();
    };
    bool bien = true;
    if (qEnvironmentVariable("KANTELO_ACCION") == u"cancelar"_s) {
        bien = decir(ModCompras::Cancelar(qEnvironmentVariableIntValue("KANTELO_FOLIO")), 0);
    } else {
        const int primera = qEnvironmentVariableIntValue("KANTELO_PRIMERA");
        for (int n = primera; n < primera + qEnvironmentVariableIntValue("KANTELO_VECES"); ++n)
            bien = decir(ModCompras::Guardar(Compra(n)), n) && bien;
    }
    return bien && grabadora.textos().isEmpty() ? 0 : 1;
}

const int procesoEstacion = Pruebas::RegistrarProceso("tst_ComprasConcurrentes.Estacion", Estacion);

QStringList DelAl(int primero, int ultimo)
{
    QStringList numeros;
    for (int n = primero; n <= ultimo; ++n)
        numeros << QString::number(n);
    return numeros;
}

} // namespace

class tst_ComprasConcurrentes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void foliosConsecutivos_data() { AgregarMotores(); }
    void foliosConsecutivos();
    void dobleCancelacion_data() { AgregarMotores(); }
    void dobleCancelacion();
    void contraVentaMostrador_data() { AgregarMotores(); }
    void contraVentaMostrador();

private:
    QList<EstacionesEnProcesos::Salida> Correr(const QList<QHash<QString, QString>> &entornos);

    BaseDePrueba m_base;
};

void tst_ComprasConcurrentes::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"compras"_s, PrepararCompras));
    ModEstandar::UsuarioSesion = u"COMPRAS"_s;
}

QList<EstacionesEnProcesos::Salida> tst_ComprasConcurrentes::Correr(const QList<QHash<QString, QString>> &entornos)
{
    EstacionesEnProcesos estaciones(m_base, u"tst_ComprasConcurrentes.Estacion"_s, entornos);
    if (!estaciones.Listas())
        qWarning("una estación no dijo que estaba lista");
    estaciones.Soltar();
    return estaciones.Terminar();
}

// Two workstations store 25 registers each at once into an empty table:
// folios and "COM+" numbers 1 to 50, each once, and 50 units more.
void tst_ComprasConcurrentes::foliosConsecutivos()
{
    QVERIFY(Ejecutar(u"DELETE FROM REGISTROS"_s) && Ejecutar(u"DELETE FROM DETREGISTROS"_s));
    QVERIFY(Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = 0 WHERE CONCEPTO = 'COM+'"_s));
    const auto salidas = Correr({{{u"KANTELO_PRIMERA"_s, u"1"_s}, {u"KANTELO_VECES"_s, u"25"_s}},
                                 {{u"KANTELO_PRIMERA"_s, u"26"_s}, {u"KANTELO_VECES"_s, u"25"_s}}});
    QStringList dichos; // "folio register"
    for (const auto &s : salidas) {
        QVERIFY2(s.codigo == 0, qPrintable(s.Todo()));
        QCOMPARE(s.lineas.size(), 25);
        for (const QString &l : s.lineas)
            dichos << l.section(u' ', 1, 1) + u" REGISTRO "_s + l.section(u' ', 2, 2);
    }
    QCOMPARE(Textos(u"SELECT FOLIO FROM REGISTROS ORDER BY FOLIO"_s), DelAl(1, 50));
    QCOMPARE(Textos(u"SELECT MOVIMIENTO FROM MOVTOS WHERE CONCEPTO = 'COM+' ORDER BY MOVIMIENTO"_s), DelAl(1, 50));
    // Each folio is the register its workstation said, with its own line.
    std::sort(dichos.begin(), dichos.end(), [](const QString &a, const QString &b) {
        return a.section(u' ', 0, 0).toInt() < b.section(u' ', 0, 0).toInt();
    });
    QCOMPARE(Textos(u"SELECT CAST(FOLIO AS VARCHAR(10)) || ' ' || OBSERVACIONES FROM REGISTROS ORDER BY FOLIO"_s),
             dichos);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETREGISTROS D JOIN REGISTROS R ON R.FOLIO = D.FOLIO"_s), 50);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS M JOIN REGISTROS R ON R.FOLIO = M.REFERENCIA "
                         u"WHERE M.CONCEPTO = 'COM+'"_s),
             50);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'COM+'"_s), 50);
    QCOMPARE(Textos(u"SELECT CAST(CAST(EXISTENCIA AS INTEGER) AS VARCHAR(10)) FROM EXISTENCIAS "
                    u"WHERE ALMACEN = '1' AND ARTICULO = 'A1'"_s),
             QStringList{u"110"_s});
}

// Two workstations cancel register 5 at once: one does, the other is told
// it is cancelled already; the goods leave once.
void tst_ComprasConcurrentes::dobleCancelacion()
{
    QVERIFY(Ejecutar(u"UPDATE PAGAR SET STATUS = 'C'"_s));
    const QHash<QString, QString> cancelar{{u"KANTELO_ACCION"_s, u"cancelar"_s}, {u"KANTELO_FOLIO"_s, u"5"_s}};
    const auto salidas = Correr({cancelar, cancelar});
    QStringList dichos;
    for (const auto &s : salidas) {
        QVERIFY2(s.codigo == 0, qPrintable(s.Todo()));
        dichos += s.lineas;
    }
    std::sort(dichos.begin(), dichos.end());
    QCOMPARE(dichos, (QStringList{u"folio 5 0"_s, u"rechazo El Registro de Compra con Folio 5 ya ha sido Cancelado"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'COM-'"_s), 1);
    QCOMPARE(Textos(u"SELECT CAST(CAST(EXISTENCIA AS INTEGER) AS VARCHAR(10)) FROM EXISTENCIAS "
                    u"WHERE ALMACEN = '1' AND ARTICULO = 'A1'"_s),
             QStringList{u"50"_s});
}

// A counter sale of B2 and A1 at another workstation holds A1's stock row,
// the first it takes, and goes on to B2's once this one waits; here a
// register of A1 and B2 is stored. It waits for the sale, neither is
// given up, and each row ends at its start less one plus one.
void tst_ComprasConcurrentes::contraVentaMostrador()
{
    QString falla;
    OtraEstacion otra(
        m_base,
        OtraEstacion::Sentencias(
            {{u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 1 WHERE ALMACEN = '1' AND ARTICULO = 'A1'"_s}},
            &falla),
        OtraEstacion::Sentencias(
            {{u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 1 WHERE ALMACEN = '1' AND ARTICULO = 'B2'"_s}},
            &falla));
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla() + falla));
    otra.Pedir();
    const ModCompras::Resultado r = ModCompras::Guardar(Compra(70, {u"A1"_s, u"B2"_s}));
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla() + falla));
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    if (m_base.motor == u"pg"_s)
        QVERIFY(otra.SeVioEsperar());
    QCOMPARE(Textos(u"SELECT ARTICULO || ' ' || CAST(CAST(EXISTENCIA AS INTEGER) AS VARCHAR(10)) FROM EXISTENCIAS "
                    u"WHERE ALMACEN = '1' ORDER BY ARTICULO"_s),
             (QStringList{u"A1 60"_s, u"B2 5"_s}));
}

KANTELO_PRUEBA(tst_ComprasConcurrentes)
#include "tst_ComprasConcurrentes.moc"
