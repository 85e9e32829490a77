/*
 * Tests ModCostos::ActualizarCostoPromedio both as the cost step that
 * ModInventario::MoverExistencias runs for each line and when called directly. actualizar sets
 * A1's accumulated cost and stock rows, saves each movement in its own Transaccion and reads back
 * the accumulated, average and last cost after every save. The expected numbers follow one rule:
 * quantity times cost is added to the accumulated cost on an entry and taken from it on an exit.
 * The average is the new accumulated cost over the stock summed across all warehouses, kept to
 * four decimals and 0 when that stock is 0, and the last cost is the line's cost. rechazos checks
 * that each refusal leaves both articles unchanged and reports its reason.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/ModInventario.h"
#include "core/db/Transaccion.h"
#include "inventory/ModCostos.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Warehouses 1 and 2; the article A1, whose accumulated cost and stock each
// case sets, and SINCOSTO, whose accumulated cost is empty.
bool Mundo()
{
    // Deleting ALMACENES first leaves exactly these two warehouses, whatever the base held before.
    return Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           InsertarFilas(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s,
                         {{u"S1"_s, u"1"_s, u"MATRIZ"_s}, {u"S2"_s, u"2"_s, u"BODEGA"_s}}) &&
           InsertarFilas(u"ARTICULOS"_s, u"ARTICULO, DESCRIPCION, TIPOARTICULO, COSTOACUMULADO, COSTOPROMEDIO, "
                                         u"COSTOULTIMO"_s,
                         {{u"A1"_s, u"MONITOR"_s, u"M"_s, 0, 0, 0},
                          {u"SINCOSTO"_s, u"CABLE"_s, u"M"_s, QVariant(), 7, 7}}) &&
           InsertarFilas(u"EXISTENCIAS"_s, u"ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO"_s,
                         {{u"1"_s, u"SINCOSTO"_s, 0, 4, 0}});
}

// "accumulated average last" of the article as stored.
QString Costos(const QString &articulo)
{
    Consulta q(u"SELECT COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO FROM ARTICULOS WHERE ARTICULO = ?"_s);
    q.NumerosExactos() << articulo;
    if (!q.Ejecutar() || !q.Siguiente())
        return u"sin fila"_s;
    QStringList cifras;
    for (int i = 0; i < 3; ++i)
        cifras << (q.Valor(i).isNull() ? u"NULL"_s : ModEstandar::LeerImporte(q.Valor(i), 4).Normalizado().Texto());
    return cifras.join(u' ');
}

// A movement of A1 in warehouse 1: "E" in or "S" out, then its lines as
// "quantity@cost".
ModInventario::ResultadoExistencias Mover(const QString &paso)
{
    // The first word picks the direction: only "E" is an entry, anything else is an exit.
    const QStringList partes = paso.split(u' ', Qt::SkipEmptyParts);
    QList<ModInventario::LineaExistencia> lineas;
    for (qsizetype i = 1; i < partes.size(); ++i)
        lineas.append({u"A1"_s, Decimal::Leer(partes.at(i).section(u'@', 0, 0)),
                       Decimal::Leer(partes.at(i).section(u'@', 1, 1))});
    ModInventario::OpcionesExistencias opciones;
    // crearFaltantes lets an entry create a missing stock row, as the last actualizar case needs.
    opciones.crearFaltantes = true;
    opciones.pasoCosto = ModCostos::ActualizarCostoPromedio;
    return ModInventario::MoverExistencias(
        u"1"_s, lineas, partes.value(0) == u"E"_s ? ModInventario::Sentido::Entrada : ModInventario::Sentido::Salida,
        opciones);
}

} // namespace

class tst_ModCostos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void actualizar_data();
    void actualizar();
    void rechazos_data();
    void rechazos();

private:
    BaseDePrueba m_base;
};

void tst_ModCostos::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"costos"_s, Mundo));
}

void tst_ModCostos::actualizar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("acumulado");
    QTest::addColumn<QStringList>("existencias"); // "warehouse stock" of A1
    QTest::addColumn<QStringList>("pasos");        // one save each
    QTest::addColumn<QStringList>("costos");       // after each save
    for (const QString &m : BaseDePrueba::Motores()) {
        // 1000 + 50×13 = 1650 over 60 + 40 + 50 = 150 units gives 11; then 1650 − 30×11 = 1320
        // over 120 units is 11 again.
        QTest::newRow(NombreFila(m, "entrada y luego salida al promedio, entre dos almacenes"))
            << m << u"1000"_s << QStringList{u"1 60"_s, u"2 40"_s} << QStringList{u"E 50@13"_s, u"S 30@11"_s}
            << QStringList{u"1650 11 13"_s, u"1320 11 11"_s};
        QTest::newRow(NombreFila(m, "dos lineas del articulo: la segunda ve la existencia de la primera"))
            << m << u"1000"_s << QStringList{u"1 60"_s, u"2 40"_s} << QStringList{u"E 50@13 50@13"_s}
            << QStringList{u"2300 11.5 13"_s};
        // 330 − 330 = 0 over 0 units stores an average of 0, while the last cost still becomes 11.
        QTest::newRow(NombreFila(m, "una salida de toda la existencia divide entre cero"))
            << m << u"330"_s << QStringList{u"1 30"_s} << QStringList{u"S 30@11"_s} << QStringList{u"0 0 11"_s};
        // 0 + 5×2 = 10 over −5 + 5 = 0 units stores 0; with 10 units, 20 over −5 + 10 = 5 gives 4.
        QTest::newRow(NombreFila(m, "existencia negativa: -5 mas 5 divide entre cero"))
            << m << u"0"_s << QStringList{u"1 -5"_s} << QStringList{u"E 5@2"_s} << QStringList{u"10 0 2"_s};
        QTest::newRow(NombreFila(m, "existencia negativa: -5 mas 10 divide entre 5"))
            << m << u"0"_s << QStringList{u"1 -5"_s} << QStringList{u"E 10@2"_s} << QStringList{u"20 4 2"_s};
        // 1 + 1×0 = 1 over 2 + 1 = 3 units is 0.3333. In the next case 0.33335 is stored as
        // 0.3334, so the second save divides 0.3334 by 4, giving 0.08335, kept as 0.0834.
        QTest::newRow(NombreFila(m, "un tercio se guarda con cuatro decimales"))
            << m << u"1"_s << QStringList{u"1 2"_s} << QStringList{u"E 1@0"_s} << QStringList{u"1 0.3333 0"_s};
        // From the unrounded 0.33335 the second average would be 0.0833.
        QTest::newRow(NombreFila(m, "la siguiente parte de lo guardado con cuatro decimales"))
            << m << u"0"_s << QStringList{u"1 2"_s} << QStringList{u"E 1@0.33335"_s, u"E 1@0"_s}
            << QStringList{u"0.3334 0.1111 0.3334"_s, u"0.3334 0.0834 0"_s};
        // The missing row is created holding the entry's 4 units, so 10/4 = 2.5.
        QTest::newRow(NombreFila(m, "sin renglon de existencias se crea y divide entre la cantidad"))
            << m << u"0"_s << QStringList{} << QStringList{u"E 4@2.5"_s} << QStringList{u"10 2.5 2.5"_s};
    }
}

void tst_ModCostos::actualizar()
{
    QFETCH(QString, acumulado);
    QFETCH(QStringList, existencias);
    QFETCH(QStringList, pasos);
    QFETCH(QStringList, costos);
    QVERIFY(Ejecutar(u"UPDATE ARTICULOS SET COSTOACUMULADO = ? WHERE ARTICULO = 'A1'"_s, {acumulado}));
    // Each entry inserts one stock row of A1; an empty list leaves A1 with no rows at all.
    for (const QString &e : existencias)
        QVERIFY(InsertarFilas(u"EXISTENCIAS"_s, u"ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO"_s,
                              {{e.section(u' ', 0, 0), u"A1"_s, 0, e.section(u' ', 1, 1), 0}}));
    QStringList vistos;
    for (const QString &paso : std::as_const(pasos)) {
        // Each save gets its own transaction, confirmed before the costs are read back.
        Transaccion guardado;
        const ModInventario::ResultadoExistencias r = Mover(paso);
        // The failure message joins the error with the articles reported as missing.
        QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.faltan.join(u',')));
        QVERIFY(guardado.Confirmar());
        vistos << Costos(u"A1"_s);
    }
    QCOMPARE(vistos, costos);
}

void tst_ModCostos::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<bool>("enGuardado");
    QTest::addColumn<QString>("error");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "articulo que no existe"))
            << m << u"NOEXISTE"_s << true << u"El artículo NOEXISTE no existe"_s;
        QTest::newRow(NombreFila(m, "costo acumulado vacio"))
            << m << u"SINCOSTO"_s << true << u"El artículo SINCOSTO no tiene costo acumulado"_s;
        QTest::newRow(NombreFila(m, "fuera de la operacion que guarda"))
            << m << u"A1"_s << false
            << u"El costo del artículo A1 se actualiza sólo dentro de la operación que mueve sus existencias"_s;
    }
}

void tst_ModCostos::rechazos()
{
    QFETCH(QString, articulo);
    QFETCH(bool, enGuardado);
    QFETCH(QString, error);
    const QStringList antes{Costos(u"A1"_s), Costos(u"SINCOSTO"_s)};
    ErrorBD e;
    {
        // The transaction is only opened when enGuardado is set, so the third case calls outside
        // any save.
        std::optional<Transaccion> guardado;
        if (enGuardado)
            guardado.emplace();
        // A refused update returns false and fills e.
        QVERIFY(!ModCostos::ActualizarCostoPromedio(articulo, Decimal(5), Decimal(3), &e));
        // Nothing written, even before the save is undone.
        QCOMPARE((QStringList{Costos(u"A1"_s), Costos(u"SINCOSTO"_s)}), antes);
    }
    // The message is read after the transaction's scope has ended, so it must outlive it.
    QCOMPARE(e.descripcion(), error);
}

KANTELO_PRUEBA(tst_ModCostos)
#include "tst_ModCostos.moc"
