#include "BaseDePrueba.h"
#include "FabricaMovimientos.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "inventory/ModMovimientosInv.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMovimientosInv;

// Two workstations save movements at once: the second waits for the first's
// concept row and then sees what it stored.
class tst_MovimientosConcurrentes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void dosSalidas_data() { AgregarMotores(); }
    void dosSalidas();
    void dosEntradas_data() { AgregarMotores(); }
    void dosEntradas();
    void contraTicket_data() { AgregarMotores(); }
    void contraTicket();
    void contraEditor_data() { AgregarMotores(); }
    void contraEditor();

private:
    // Saves 'm' while another workstation holds 'trabajo' and, once this one
    // waits for it, runs 'despues' before it commits. Empty when both went
    // as they should; the save's result in *r.
    QString ContraOtraEstacion(const MovimientoCapturado &m, const QList<OtraEstacion::Sentencia> &trabajo,
                               const QList<OtraEstacion::Sentencia> &despues, Resultado *r);

    BaseDePrueba m_base;
};

void tst_MovimientosConcurrentes::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"movimientos"_s, PrepararMovimientos));
    ModEstandar::UsuarioSesion = u"ALMACENISTA"_s;
}

QString tst_MovimientosConcurrentes::ContraOtraEstacion(const MovimientoCapturado &m,
                                                        const QList<OtraEstacion::Sentencia> &trabajo,
                                                        const QList<OtraEstacion::Sentencia> &despues, Resultado *r)
{
    QString falla;
    OtraEstacion otra(m_base, OtraEstacion::Sentencias(trabajo, &falla), OtraEstacion::Sentencias(despues, &falla));
    if (!otra.EsperarTrabajo())
        return u"la otra estación no hizo su trabajo: "_s + otra.Falla() + falla;
    otra.Pedir();
    *r = GuardarMovimiento(m);
    if (!otra.Terminar())
        return otra.Falla() + u" "_s + falla;
    if (r->error.hay())
        return u"falló: "_s + r->error.descripcion();
    if (m_base.motor == u"pg"_s && !otra.SeVioEsperar())
        return u"no esperó a la otra estación"_s;
    return {};
}

// Both take 3 of the 5 units: the other workstation's exit is stored first,
// this one then finds 2 and is refused.
void tst_MovimientosConcurrentes::dosSalidas()
{
    QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 5 WHERE ALMACEN = '1' AND ARTICULO = 'T-2'"_s));
    Resultado r;
    const QString falla = ContraOtraEstacion(
        {u"1"_s, u"SAL"_s, TipoSalida, {}, {{u"T-2"_s, Decimal(3), Decimal(2)}}},
        {{u"UPDATE CONCEPTOS SET FOLIO = FOLIO + 1 WHERE CONCEPTO = 'SAL'"_s},
         {u"INSERT INTO MOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA) VALUES ('1', 'SAL', 1, '', 1)"_s}},
        {{u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 3 WHERE ALMACEN = '1' AND ARTICULO = 'T-2'"_s}}, &r);
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QCOMPARE(r.rechazo, MensajeSinExistencia(u"T-2"_s));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'SAL'"_s), 1);
    QCOMPARE(Valor(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = 'T-2'"_s).toDouble(), 2.0);
}

// Entries of 1 at 10 there and 1 at 20 here: distinct numbers, both in the
// accumulated cost, the stock raised by both.
void tst_MovimientosConcurrentes::dosEntradas()
{
    Resultado r;
    const QString falla = ContraOtraEstacion(
        {u"1"_s, u"ENT"_s, TipoEntrada, {}, {{u"T-1"_s, Decimal(1), Decimal(20)}}},
        {{u"UPDATE CONCEPTOS SET FOLIO = FOLIO + 1 WHERE CONCEPTO = 'ENT'"_s},
         {u"INSERT INTO MOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA) VALUES ('1', 'ENT', 1, '', 1)"_s}},
        {{u"UPDATE ARTICULOS SET COSTOACUMULADO = COSTOACUMULADO + 10 WHERE ARTICULO = 'T-1'"_s},
         {u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA + 1 WHERE ALMACEN = '1' AND ARTICULO = 'T-1'"_s}},
        &r);
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QVERIFY2(r.Hecho(), qPrintable(r.rechazo));
    QCOMPARE(r.movimiento, 2);
    QCOMPARE(Textos(u"SELECT MOVIMIENTO FROM MOVTOS ORDER BY MOVIMIENTO"_s), (QStringList{u"1"_s, u"2"_s}));
    // 1010 + 20 over 101 + 1 units.
    QCOMPARE(CostosArticulo(u"T-1"_s), u"1030 10.098 20"_s);
    QCOMPARE(Valor(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = 'T-1'"_s).toDouble(), 62.0);
}

// A ticket of Z1 then A1 takes its stock rows in article order, as every
// save does: A1 held, then Z1 once this movement of Z1 then A1 waits. The
// movement waits for A1 too, so neither is ended as a deadlock.
void tst_MovimientosConcurrentes::contraTicket()
{
    Resultado r;
    const QString falla = ContraOtraEstacion(
        {u"2"_s, u"ENT"_s, TipoEntrada, {}, {{u"T-9"_s, Decimal(1), Decimal(10)}, {u"T-1"_s, Decimal(1), Decimal(10)}}},
        {{u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 1 WHERE ALMACEN = '2' AND ARTICULO = 'T-1'"_s}},
        {{u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 1 WHERE ALMACEN = '2' AND ARTICULO = 'T-9'"_s}}, &r);
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QVERIFY2(r.Hecho(), qPrintable(r.rechazo));
    QCOMPARE(Valor(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '2' AND ARTICULO = 'T-1'"_s).toDouble(), 40.0);
    QCOMPARE(Valor(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '2' AND ARTICULO = 'T-9'"_s).toDouble(), 100.0);
}

// The article editor's save locks the article table, then, once this
// movement waits, changes the article's description: both are stored, the
// costs the movement's and the description the editor's.
void tst_MovimientosConcurrentes::contraEditor()
{
    Resultado r;
    const QString falla = ContraOtraEstacion(
        {u"1"_s, u"ENT"_s, TipoEntrada, {}, {{u"T-1"_s, Decimal(1), Decimal(20)}}},
        {{Dialecto::De(ModEstandar::ConexionPrincipal()).SentenciaBloquearTabla(u"ARTICULOS"_s)}},
        {{u"UPDATE ARTICULOS SET DESCRIPCION = 'TORNILLO 3/8 GALVANIZADO' WHERE ARTICULO = 'T-1'"_s}}, &r);
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QVERIFY2(r.Hecho(), qPrintable(r.rechazo));
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM ARTICULOS WHERE ARTICULO = 'T-1'"_s),
             QStringList{u"TORNILLO 3/8 GALVANIZADO"_s});
    // 1000 + 20 over 100 + 1 units.
    QCOMPARE(CostosArticulo(u"T-1"_s), u"1020 10.099 20"_s);
}

KANTELO_PRUEBA(tst_MovimientosConcurrentes)
#include "tst_MovimientosConcurrentes.moc"
