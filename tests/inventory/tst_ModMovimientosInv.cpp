/*
 * Tests ModMovimientosInv. GuardarMovimiento must write an inventory movement's header, numbered
 * lines, concept folio, stock and costs, return refusals without writing, and undo everything when
 * the database fails midway. The read helpers behind the concept, warehouse and article lists,
 * saved movements and per-warehouse stock are checked as well. Each case starts from the movements
 * fixture on one engine with ALMACENISTA as the session user. Movimiento turns a one-line step
 * into a MovimientoCapturado, and Existencias and CostosArticulo read the stored results.
 * Instantanea snapshots every table a save touches, so refused and failed saves can be shown to
 * change nothing.
 */
#include "BaseDePrueba.h"
#include "FabricaMovimientos.h"
#include "FallaPrueba.h"
#include "FilasLeidas.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "inventory/ModMovimientosInv.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMovimientosInv;

namespace {

// "CONCEPTO ALMACEN TIPO ARTICULO cantidad@costo ...".
MovimientoCapturado Movimiento(const QString &paso, const QString &observaciones = {})
{
    const QStringList partes = paso.split(u' ', Qt::SkipEmptyParts);
    MovimientoCapturado m;
    // A "-" leaves the concept or warehouse empty so the required-field refusals can be reached;
    // the type is kept exactly as written.
    m.concepto = partes.value(0) == u"-"_s ? QString() : partes.value(0);
    m.almacen = partes.value(1) == u"-"_s ? QString() : partes.value(1);
    m.tipo = partes.value(2);
    m.observaciones = observaciones;
    // Tokens from the fourth on pair up as article, then quantity@cost, and the i + 1 bound drops
    // a lone last token.
    for (qsizetype i = 3; i + 1 < partes.size(); i += 2)
        m.lineas.append({partes.at(i), Decimal::Leer(partes.at(i + 1).section(u'@', 0, 0)),
                         Decimal::Leer(partes.at(i + 1).section(u'@', 1, 1))});
    return m;
}

// "warehouse stock" of each stock row of the article.
QStringList Existencias(const QString &articulo)
{
    Consulta q(u"SELECT ALMACEN, EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = ? ORDER BY ALMACEN"_s);
    q.NumerosExactos() << articulo;
    QStringList filas;
    if (!q.Ejecutar())
        return {u"falla"_s};
    // ALMACEN is trimmed so blanks around the stored key don't reach the comparison.
    while (q.Siguiente())
        filas << q.Valor(0).toString().trimmed() + u' ' +
                     ModEstandar::LeerImporte(q.Valor(1), 5).Normalizado().Texto();
    return filas;
}

// Everything a save may change, to show that a refusal or a failure
// changed nothing.
QList<QStringList> Instantanea()
{
    QList<QStringList> filas;
    // Every query has an ORDER BY, so two snapshots compare equal whatever order an engine returns
    // rows in.
    for (const QString &sql :
         {u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO FROM MOVTOS ORDER BY CONCEPTO, MOVIMIENTO"_s,
          u"SELECT CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO FROM DETAMOVTOS ORDER BY CONCEPTO, MOVIMIENTO, PARTIDA"_s,
          u"SELECT CONCEPTO, FOLIO FROM CONCEPTOS ORDER BY CONCEPTO"_s,
          u"SELECT ALMACEN, ARTICULO, EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s,
          u"SELECT ARTICULO, COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO FROM ARTICULOS ORDER BY ARTICULO"_s})
        filas += FilasLeidas::Filas(sql);
    return filas;
}

} // namespace

class tst_ModMovimientosInv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void guardar_data();
    void guardar();
    void registro_data() { AgregarMotores(); }
    void registro();
    void salidas_data();
    void salidas();
    void rechazos_data();
    void rechazos();
    void fallaIntermedia_data();
    void fallaIntermedia();
    void listas_data() { AgregarMotores(); }
    void listas();
    void lecturas_data() { AgregarMotores(); }
    void lecturas();

private:
    BaseDePrueba m_base;
};

void tst_ModMovimientosInv::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"movimientos"_s, PrepararMovimientos));
    // The QUIEN column checked in registro expects this user.
    ModEstandar::UsuarioSesion = u"ALMACENISTA"_s;
}

void tst_ModMovimientosInv::guardar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("pasos"); // one save each
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("costos");
    QTest::addColumn<QStringList>("existencias");
    for (const QString &m : BaseDePrueba::Motores()) {
        // 1000 + 650 over 150 units is 11, then 1650 − 330 over 120 units is 11; warehouse 1 goes
        // 60 + 50 − 30 = 80.
        QTest::newRow(NombreFila(m, "entrada y salida al promedio de tres almacenes"))
            << m << QStringList{u"ENT 1 ENTRADA T-1 50@13"_s, u"SAL 1 SALIDA T-1 30@11"_s} << u"T-1"_s
            << u"1320 11 11"_s << QStringList{u"1 80"_s, u"2 40"_s, u"3 0"_s};
        // t-9 and T-9 both land on T-9's row, adding 50 + 50 in warehouse 1.
        QTest::newRow(NombreFila(m, "dos lineas del articulo, en minusculas y mayusculas, hacen un renglon"))
            << m << QStringList{u"ENT 1 ENTRADA t-9 50@13 T-9 50@13"_s} << u"T-9"_s << u"2300 11.5 13"_s
            << QStringList{u"1 100"_s, u"2 100"_s};
        QTest::newRow(NombreFila(m, "10 que entran sobre 5 dan 15"))
            << m << QStringList{u"ENT 1 ENTRADA O'BRIEN 10@2"_s} << u"O'BRIEN"_s << u"30 2 2"_s
            << QStringList{u"1 15"_s};
        // AJU has no movement type, so neither line moves stock or cost, yet the save still
        // succeeds as number 1.
        QTest::newRow(NombreFila(m, "concepto de otro tipo no mueve nada"))
            << m << QStringList{u"AJU 1 - T-1 50@13 SINEX 1@1"_s} << u"T-1"_s << u"1000 10 10"_s
            << QStringList{u"1 60"_s, u"2 40"_s, u"3 0"_s};
        // The entry creates the missing stock row in warehouse 2.
        QTest::newRow(NombreFila(m, "entrada de un articulo sin renglon de existencias"))
            << m << QStringList{u"ENT 2 ENTRADA SINEX 4@2.5"_s} << u"SINEX"_s << u"10 2.5 2.5"_s
            << QStringList{u"2 4"_s};
    }
}

void tst_ModMovimientosInv::guardar()
{
    QFETCH(QStringList, pasos);
    QFETCH(QString, articulo);
    QFETCH(QString, costos);
    QFETCH(QStringList, existencias);
    for (const QString &paso : std::as_const(pasos)) {
        const Resultado r = GuardarMovimiento(Movimiento(paso));
        QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
        // The number is the concept's folio plus one, as registro shows with 41 and 42, so these
        // concepts start at folio 0.
        QCOMPARE(r.movimiento, 1);
    }
    QCOMPARE(CostosArticulo(articulo), costos);
    QCOMPARE(Existencias(articulo), existencias);
}

void tst_ModMovimientosInv::registro()
{
    // With FOLIO at 41 the save must take 42 and write it back to the concept.
    QVERIFY(Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = 41 WHERE CONCEPTO = 'ENT'"_s));
    const Resultado r = GuardarMovimiento(
        Movimiento(u"ENT 2 ENTRADA T-1 2@10 t-2 1@5.5 O'BRIEN 4@0.25"_s, u"DE LA BODEGA DE O'BRIEN"_s));
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    QCOMPARE(r.movimiento, 42);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'ENT'"_s), 42);
    // REFERENCIA repeats the movement number and CPTOREF is left empty.
    QCOMPARE(FilasLeidas::Filas(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, OBSERVACIONES, QUIEN "
                                u"FROM MOVTOS"_s),
             (QList<QStringList>{{u"ALMACEN=2"_s, u"CONCEPTO=ENT"_s, u"MOVIMIENTO=42"_s, u"CPTOREF="_s,
                                  u"REFERENCIA=42"_s, u"OBSERVACIONES=DE LA BODEGA DE O'BRIEN"_s,
                                  u"QUIEN=ALMACENISTA"_s}}));
    // FECHA is filled by the save, since the captured movement carries no date.
    QVERIFY(!Valor(u"SELECT FECHA FROM MOVTOS"_s).isNull());
    Consulta lineas(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS "
                    u"ORDER BY PARTIDA"_s);
    lineas.NumerosExactos();
    QVERIFY(lineas.Ejecutar());
    QStringList vistas;
    while (lineas.Siguiente())
        vistas << QStringList{lineas.Valor(0).toString(), lineas.Valor(1).toString(), lineas.Valor(2).toString(),
                              lineas.Valor(3).toString(), lineas.Valor(4).toString(),
                              ModEstandar::LeerImporte(lineas.Valor(5), 5).Normalizado().Texto(),
                              ModEstandar::LeerImporte(lineas.Valor(6), 4).Normalizado().Texto()}
                      .join(u' ');
    QCOMPARE(vistas, (QStringList{u"2 ENT 42 1 T-1 2 10"_s, u"2 ENT 42 2 t-2 1 5.5"_s, u"2 ENT 42 3 O'BRIEN 4 0.25"_s}));
    // A lower-case code moves the article's own stock row.
    QCOMPARE(Existencias(u"T-2"_s), (QStringList{u"1 2.6"_s, u"2 1"_s}));
}

void tst_ModMovimientosInv::salidas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("existencia"); // of T-2 in warehouse 1
    QTest::addColumn<QString>("paso");
    QTest::addColumn<QString>("falta"); // the article refused, or empty
    QTest::addColumn<QStringList>("despues");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "2.4 de 2.6 sale"))
            << m << u"2.6"_s << u"SAL 1 SALIDA T-2 2.4@2"_s << QString() << QStringList{u"1 0.2"_s};
        // An exit equal to the stock is allowed and leaves 0.
        QTest::newRow(NombreFila(m, "2.5 de 2.5 sale"))
            << m << u"2.5"_s << u"SAL 1 SALIDA T-2 2.5@2"_s << QString() << QStringList{u"1 0"_s};
        QTest::newRow(NombreFila(m, "2.9 de 2.6 no sale"))
            << m << u"2.6"_s << u"SAL 1 SALIDA T-2 2.9@2"_s << u"T-2"_s << QStringList{u"1 2.6"_s};
        // Both lines of T-2 are summed, 2 + 2 = 4 > 3, before the stock check.
        QTest::newRow(NombreFila(m, "2 y 2 de 3 no salen"))
            << m << u"3"_s << u"SAL 1 SALIDA T-2 2@2 T-2 2@2"_s << u"T-2"_s << QStringList{u"1 3"_s};
        // A refusal stops the whole movement, so the T-1 line is not applied either and SINEX gets
        // no row.
        QTest::newRow(NombreFila(m, "sin renglon de existencias no sale ni deja renglon"))
            << m << u"3"_s << u"SAL 1 SALIDA T-1 1@10 SINEX 1@1"_s << u"SINEX"_s << QStringList{u"1 3"_s};
    }
}

void tst_ModMovimientosInv::salidas()
{
    QFETCH(QString, existencia);
    QFETCH(QString, paso);
    QFETCH(QString, falta);
    QFETCH(QStringList, despues);
    // T-2 has only its warehouse 1 row, so this sets exactly the stock under test.
    QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = ? WHERE ARTICULO = 'T-2'"_s, {existencia}));
    const QList<QStringList> antes = Instantanea();
    const Resultado r = GuardarMovimiento(Movimiento(paso));
    // A refusal is not a database error: r.error stays empty and the reason is in r.rechazo.
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.rechazo, falta.isEmpty() ? QString() : MensajeSinExistencia(falta));
    QCOMPARE(Existencias(u"T-2"_s), despues);
    if (!falta.isEmpty()) {
        QCOMPARE(r.rechazo, u"No hay suficiente Existencia en el Articulo "_s + falta +
                                u" para un Movimiento de Salida"_s);
        // The unchanged snapshot shows a refused exit wrote no header, line, folio, stock or cost.
        QCOMPARE(Instantanea(), antes);
    }
}

void tst_ModMovimientosInv::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("paso");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("campo");
    for (const QString &m : BaseDePrueba::Motores()) {
        // The concept is checked before the warehouse, so a step missing both reports Conceptos.
        QTest::newRow(NombreFila(m, "sin concepto, antes que sin almacen"))
            << m << u"- - SALIDA SINEX 1@1"_s << u"El campo Conceptos es requerido"_s
            << u"Kantelo (Validando  el campo Conceptos)"_s << int(Campo::Conceptos);
        QTest::newRow(NombreFila(m, "sin almacen"))
            << m << u"SAL - SALIDA"_s << u"El campo NombreAlmacen es requerido"_s
            << u"Kantelo (Validando  el campo NombreAlmacen)"_s << int(Campo::NombreAlmacen);
        QTest::newRow(NombreFila(m, "sin partidas"))
            << m << u"SAL 1 SALIDA"_s << u"Debe insertar partidas en el Registro"_s
            << u"Kantelo (validando partidas)"_s << int(Campo::Ninguno);
        // A concept no longer in the table gives only text, with no title and no field.
        QTest::newRow(NombreFila(m, "concepto que ya no existe"))
            << m << u"BORRADO 1 ENTRADA SINEX 1@1"_s << u"El concepto BORRADO no se encuentra registrado"_s
            << QString() << int(Campo::Ninguno);
    }
}

void tst_ModMovimientosInv::rechazos()
{
    QFETCH(QString, paso);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    QFETCH(int, campo);
    const QList<QStringList> antes = Instantanea();
    const Resultado r = GuardarMovimiento(Movimiento(paso));
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.rechazo, texto);
    QCOMPARE(r.titulo, titulo);
    QCOMPARE(int(r.campo), campo);
    // A title goes with the exclamation icon, and no title means no icon.
    QCOMPARE(r.icono, titulo.isEmpty() ? Mensajes::Icono::Ninguno : Mensajes::Icono::Exclamacion);
    QCOMPARE(Instantanea(), antes);
}

void tst_ModMovimientosInv::fallaIntermedia_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("evento");
    for (const QString &m : BaseDePrueba::Motores()) {
        // T-9 is the third line, so the failure comes after the header and the earlier lines or
        // stock rows were written.
        QTest::newRow(NombreFila(m, "falla la tercera partida")) << m << u"DETAMOVTOS"_s << u"INSERT"_s;
        QTest::newRow(NombreFila(m, "falla la existencia del ultimo articulo")) << m << u"EXISTENCIAS"_s << u"UPDATE"_s;
    }
}

void tst_ModMovimientosInv::fallaIntermedia()
{
    QFETCH(QString, tabla);
    QFETCH(QString, evento);
    const QList<QStringList> antes = Instantanea();
    // The failure is limited to rows whose ARTICULO is T-9.
    QVERIFY(FallarEnTabla(tabla, evento, u"NEW.ARTICULO = 'T-9'"_s));
    const Resultado r = GuardarMovimiento(Movimiento(u"ENT 1 ENTRADA T-1 5@13 SINEX 1@2 T-9 1@1"_s));
    // The failure is removed before any check, so a failed check cannot leave it in place for
    // later cases.
    QVERIFY(QuitarFallaEnTabla(tabla));
    QVERIFY(r.error.hay());
    QVERIFY2(r.error.descripcion().contains(u"falla de prueba"_s), qPrintable(r.error.descripcion()));
    // Equal snapshots show the whole save was undone, folio included.
    QCOMPARE(Instantanea(), antes);
}

void tst_ModMovimientosInv::listas()
{
    QStringList conceptos;
    // With true only AJU, ENT and SAL are listed; with false all 16 come back, mixed case kept.
    QVERIFY(Conceptos(true, &conceptos));
    QCOMPARE(conceptos, (QStringList{u"AJU"_s, u"ENT"_s, u"SAL"_s}));
    QVERIFY(Conceptos(false, &conceptos));
    QCOMPARE(conceptos.size(), 16);
    QVERIFY(conceptos.contains(u"com+"_s) && conceptos.contains(u"DEP-"_s));

    QList<Opcion> almacenes;
    QVERIFY(Almacenes(&almacenes));
    QStringList vistos;
    for (const Opcion &a : std::as_const(almacenes))
        vistos << a.clave + u' ' + a.descripcion;
    // The expected order is not by key, since warehouse 3 comes before 2.
    QCOMPARE(vistos, (QStringList{u"1 BODEGA"_s, u"3 TIENDA"_s, u"2 BODEGA"_s}));

    std::optional<ConceptoLeido> leido;
    // LeerConcepto returns true for a completed lookup and sets leido only when the concept
    // exists, as NADA shows.
    QVERIFY(LeerConcepto(u"SAL"_s, &leido));
    QVERIFY(leido);
    QCOMPARE(leido->descripcion, u"SALIDA POR AJUSTE"_s);
    QCOMPARE(TextoTipo(leido->tipo), TipoSalida);
    QVERIFY(LeerConcepto(u"AJU"_s, &leido));
    QCOMPARE(TextoTipo(leido->tipo), QString());
    QVERIFY(LeerConcepto(u"NADA"_s, &leido));
    QVERIFY(!leido);

    std::optional<ArticuloMovimiento> articulo;
    // Blanks are trimmed and the code matches regardless of case, returning the stored T-1.
    QVERIFY(BuscarArticulo(u" t-1 "_s, std::nullopt, u"TUERCA"_s, &articulo));
    QVERIFY(articulo);
    QCOMPARE(articulo->articulo, u"T-1"_s);
    // With an empty code the search goes by description, and partial text finds the full
    // description.
    QVERIFY(BuscarArticulo({}, std::nullopt, u"TORNILLO"_s, &articulo));
    QCOMPARE(articulo->descripcion, u"TORNILLO 3/8"_s);
    // An apostrophe in the description text is matched literally.
    QVERIFY(BuscarArticulo({}, std::nullopt, u"LLAVE O'"_s, &articulo));
    QCOMPARE(articulo->articulo, u"O'BRIEN"_s);
    // "%" finds nothing, so it does not act as a match-all.
    QVERIFY(BuscarArticulo({}, std::nullopt, u"%"_s, &articulo));
    QVERIFY(!articulo);
    // SINCOSTO's average cost is expected to read as a default Decimal.
    QVERIFY(BuscarArticulo(u"SINCOSTO"_s, std::nullopt, {}, &articulo));
    QCOMPARE(articulo->costoPromedio, Decimal());
}

void tst_ModMovimientosInv::lecturas()
{
    const Resultado r = GuardarMovimiento(Movimiento(u"ENT 1 ENTRADA T-2 2@10 T-1 1@5.5 T-9 4@0.25"_s, u"OBS"_s));
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    // After T-1 is deleted from ARTICULOS, LeerMovimiento skips its line, while its stock rows
    // stay readable below.
    QVERIFY(Ejecutar(u"DELETE FROM ARTICULOS WHERE ARTICULO = 'T-1'"_s));
    std::optional<MovimientoLeido> leido;
    QVERIFY(LeerMovimiento(u"1"_s, u"ENT"_s, r.movimiento, &leido));
    QVERIFY(leido);
    QCOMPARE(leido->observaciones, u"OBS"_s);
    QCOMPARE(leido->concepto, u"ENT"_s);
    QVERIFY(leido->fecha.isValid());
    QStringList partidas;
    for (const PartidaLeida &p : std::as_const(leido->partidas))
        partidas << p.articulo + u' ' + p.cantidad.Normalizado().Texto() + u'@' + p.costo.Normalizado().Texto();
    QCOMPARE(partidas, (QStringList{u"T-2 2@10"_s, u"T-9 4@0.25"_s}));
    // The same concept and number in warehouse 2 is a different movement, so nothing is read.
    QVERIFY(LeerMovimiento(u"2"_s, u"ENT"_s, r.movimiento, &leido));
    QVERIFY(!leido);

    QList<ExistenciaAlmacen> filas;
    QVERIFY(ExistenciasArticulo(u"O'BRIEN"_s, &filas));
    // O'BRIEN's single row in warehouse 1 holds 5, the amount guardar's case raises to 15.
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.first().descripcion, u"BODEGA"_s);
    QCOMPARE(filas.first().existencia, Decimal::Leer(u"5"_s));
    QVERIFY(ExistenciasArticulo(u"T-1"_s, &filas));
    QStringList almacenes;
    for (const ExistenciaAlmacen &e : std::as_const(filas))
        almacenes << e.sucursal + u'/' + e.almacen;
    // Rows are expected as branch/warehouse 1/1, 1/3, 2/2, still present after T-1 was removed
    // from ARTICULOS.
    QCOMPARE(almacenes, (QStringList{u"1/1"_s, u"1/3"_s, u"2/2"_s}));
    // An article with no stock rows is a successful call with an empty list.
    QVERIFY(ExistenciasArticulo(u"SINEX"_s, &filas));
    QVERIFY(filas.isEmpty());
}

KANTELO_PRUEBA(tst_ModMovimientosInv)
#include "tst_ModMovimientosInv.moc"
