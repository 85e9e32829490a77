/*
 * Tests the temporary tax rows that document windows keep while they edit a document. The routines
 * covered add an article's default taxes to a grid and to TEMP_IMPUESTOS, load, recompute, save
 * and sum those rows, copy them from saved documents, and move them into IMPUESTOS inside a
 * transaction. Each window origin keeps its temporary folio and row count in ModEstandar globals,
 * and the tests read these after each call. cleanup resets them with ReiniciarContadores and
 * clears the session user so that no row inherits another's values. Rows under OtroLogin sit
 * beside Login's to show that the routines touch only the session login's rows.
 */
#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "FabricaArticulos.h"
#include "Pruebas.h"

#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"

#include "core/db/Transaccion.h"

#include <QTableWidget>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// The nine cells of a taxes grid row, blank-separated.
QString Renglon(const QTableWidget *grid, int r)
{
    QStringList celdas;
    for (int c = 0; c < 9; ++c)
        celdas << Celda(grid, r, c);
    return celdas.join(u' ');
}

// Builds a test tax row with every field set, in the order the comparisons read them.
ImpuestoPrueba Impuesto(qint32 control, qint32 partida, const QString &articulo, const QString &tipo,
                        const QString &impuesto, const QString &base, const QString &tasa, const QString &importe)
{
    ImpuestoPrueba i;
    i.control = control;
    i.partida = partida;
    i.articulo = articulo;
    i.tipo = tipo;
    i.impuesto = impuesto;
    i.base = base;
    i.tasa = tasa;
    i.importe = importe;
    return i;
}

} // namespace

class tst_ImpuestosTemporales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void impuestosDelArticulo_data() { AgregarMotores(); }
    void impuestosDelArticulo();
    void contadoresPorOrigen_data();
    void contadoresPorOrigen();
    void fallasInformadas_data() { AgregarMotores(); }
    void fallasInformadas();
    void claveDelImpuesto_data();
    void claveDelImpuesto();
    void ventanasConFoliosPropios_data() { AgregarMotores(); }
    void ventanasConFoliosPropios();
    void otroUsuarioIntacto_data() { AgregarMotores(); }
    void otroUsuarioIntacto();
    void folioSinRenglones_data() { AgregarMotores(); }
    void folioSinRenglones();
    void nuevaBaseDeLaLinea_data() { AgregarMotores(); }
    void nuevaBaseDeLaLinea();
    void importeEditadoSeGuarda_data() { AgregarMotores(); }
    void importeEditadoSeGuarda();
    void precioConImpuestos_data();
    void precioConImpuestos();
    void importeDelTicket_data() { AgregarMotores(); }
    void importeDelTicket();
    void guardarEnLaTransaccion_data();
    void guardarEnLaTransaccion();
    void copiarDelDocumento_data();
    void copiarDelDocumento();

private:
    // Database of the current row's engine, opened in init and cleared in cleanup.
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_ImpuestosTemporales)

void tst_ImpuestosTemporales::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(PrepararImpuestos());
}

void tst_ImpuestosTemporales::cleanup()
{
    // The counters are globals that outlive a data row, so they are reset before the next row
    // opens its base.
    ReiniciarContadores();
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

void tst_ImpuestosTemporales::impuestosDelArticulo()
{
    AnfitrionPrueba factura(Origen::Factura);
    QTableWidget *grid = factura.gridImpuestos();
    const qint32 a1 = crearArticulo(u"A1"_s);
    // A1's retention is created first but given order 2, and it is stored by its description
    // "IVA". The grid expects the traslado first and shows the retention under key 002, so rows
    // follow that order value and keys replace descriptions.
    QVERIFY(crearImpuestoArticulo(a1, 2, u"Retencion"_s, u"IVA"_s, u"0.106667"_s));
    QVERIFY(crearImpuestoArticulo(a1, 1, u"Traslado"_s, u"002"_s, u"0.160000"_s));
    const qint32 b2 = crearArticulo(u"B2"_s);
    QVERIFY(crearImpuestoArticulo(b2, 1, u"Traslado"_s, u"IEPS"_s, u"0.080000"_s));
    // Another login's folios are its own.
    QVERIFY(crearImpuestoTemporal(7, OtroLogin, Impuesto(1, 1, u"Z"_s, u"Traslado"_s, u"002"_s, u"1"_s, u"0"_s, u"0"_s)));

    ErrorBD error;
    QVERIFY2(AgregarImpuestosArticulo(grid, a1, Decimal(100), 1, Origen::Factura, &error),
             qPrintable(error.descripcion()));
    // The first folio is 1 even though OtroLogin already holds folio 7: another login's rows do
    // not move this login's numbering.
    QCOMPARE(ModEstandar::FolioTempFactura, 1);
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, 2);
    // Amounts are base times rate at six decimals: 100 × 0.160000 = 16.000000 and 100 × 0.106667 =
    // 10.666700.
    QCOMPARE(Renglon(grid, 1), u"A1 Traslado 100.000000 002 Tasa 0.160000 16.000000 1 1"_s);
    QCOMPARE(Renglon(grid, 2), u"A1 Retencion 100.000000 002 Tasa 0.106667 10.666700 1 2"_s);

    QVERIFY(AgregarImpuestosArticulo(grid, b2, Decimal::Leer(u"50.5"_s), 2, Origen::Factura, &error));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(Renglon(grid, 3), u"B2 Traslado 50.500000 003 Tasa 0.080000 4.040000 2 1"_s);
    QCOMPARE(ModEstandar::FolioTempFactura, 1);
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, 3);
    const QStringList esperadas = {
        Fila(Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"100"_s, u"0.16"_s, u"16"_s)),
        Fila(Impuesto(1, 2, u"A1"_s, u"Retencion"_s, u"002"_s, u"100"_s, u"0.106667"_s, u"10.6667"_s)),
        Fila(Impuesto(2, 1, u"B2"_s, u"Traslado"_s, u"003"_s, u"50.5"_s, u"0.08"_s, u"4.04"_s)),
    };
    // Stored values compare in their plain form (100, 0.16), not the six-decimal text shown in the
    // grid.
    QCOMPARE(FilasTemporales(1), esperadas);

    // An article without default taxes changes nothing.
    const qint32 c3 = crearArticulo(u"C3"_s);
    QVERIFY(AgregarImpuestosArticulo(grid, c3, Decimal(10), 3, Origen::Factura, &error));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, 3);
    QCOMPARE(FilasTemporales(1), esperadas);
}

void tst_ImpuestosTemporales::contadoresPorOrigen_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("origen");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura")) << motor << Origen::Factura;
        QTest::newRow(NombreFila(motor, "nota de credito")) << motor << Origen::NotaCredito;
        QTest::newRow(NombreFila(motor, "cotizacion")) << motor << Origen::Cotizacion;
        QTest::newRow(NombreFila(motor, "mostrador")) << motor << Origen::Mostrador;
        QTest::newRow(NombreFila(motor, "ninguna ventana")) << motor << 0;
    }
}

void tst_ImpuestosTemporales::contadoresPorOrigen()
{
    QFETCH(int, origen);
    const qint32 a1 = crearArticulo(u"A1"_s);
    QVERIFY(crearImpuestoArticulo(a1, 1, u"Traslado"_s, u"002"_s, u"0.160000"_s));
    QVERIFY(crearImpuestoArticulo(a1, 2, u"Traslado"_s, u"003"_s, u"0.080000"_s));
    // A negative count left by a window reads as none.
    if (ContadoresDe(origen).valido())
        *ContadoresDe(origen).renglonesImpuestos = -3;
    QTableWidget grid;
    ConfigurarGridImpuestos(&grid);

    // Even with no window (origin 0), two grid rows and two temporary rows are written under folio
    // 1. For a window, the count seeded at -3 ends at 2 rather than -1.
    QVERIFY(AgregarImpuestosArticulo(&grid, a1, Decimal(10), 4, origen));
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(FilasTemporales(1).size(), 2);
    // Only the calling origin's folio and row count move; every other window stays at 0.
    for (int otro = Origen::Factura; otro <= Origen::Mostrador; ++otro) {
        const bool suyo = otro == origen;
        QCOMPARE(*ContadoresDe(otro).folioTemp, suyo ? 1 : 0);
        QCOMPARE(*ContadoresDe(otro).renglonesImpuestos, suyo ? 2 : 0);
    }
}

void tst_ImpuestosTemporales::fallasInformadas()
{
    const qint32 a1 = crearArticulo(u"A1"_s);
    QVERIFY(crearImpuestoArticulo(a1, 1, u"Traslado"_s, u"002"_s, u"0.160000"_s));
    // Dropping the temporary table makes each routine below fail its read or write, so each one
    // has to report the failure through error.
    QVERIFY(Ejecutar(u"DROP TABLE TEMP_IMPUESTOS"_s));
    AnfitrionPrueba factura(Origen::Factura);

    ErrorBD error;
    QVERIFY(!AgregarImpuestosArticulo(factura.gridImpuestos(), a1, Decimal(100), 1, Origen::Factura, &error));
    QVERIFY(error.hay());
    // The failed add leaves the window without a folio.
    QCOMPARE(ModEstandar::FolioTempFactura, 0);
    error = {};
    // With a folio held, the refused row never shows in the grid nor counts.
    ModEstandar::FolioTempFactura = 5;
    QVERIFY(!AgregarImpuestosArticulo(factura.gridImpuestos(), a1, Decimal(100), 1, Origen::Factura, &error));
    QVERIFY(error.hay());
    // The window's row count stays 0, and its grid keeps only the blank row.
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, 0);
    QCOMPARE(factura.gridImpuestos()->rowCount(), 1);
    QCOMPARE(Celda(factura.gridImpuestos(), 1, ColImpuesto::Articulo), QString());
    ModEstandar::FolioTempFactura = 0;
    error = {};
    // A folio request that fails returns 0 and sets the error.
    QCOMPARE(NuevoFolioTemporal(Origen::Factura, &error), 0);
    QVERIFY(error.hay());
    error = {};
    // The routines that return std::optional give no value on failure, so the ! here tests for a
    // failure, not for a false answer.
    QVERIFY(!LineaTieneImpuestos(1, 1, &error));
    QVERIFY(error.hay());
    error = {};
    QVERIFY(!SumarImpuestosTemporales(1, &error));
    QVERIFY(error.hay());
    error = {};
    QVERIFY(!TraerImpuestosPartida(factura.gridImpuestos(), u"A1"_s, 1, 1, &error));
    QVERIFY(error.hay());
    error = {};
    QVERIFY(!VisualizarGridImpuestos(factura, 1, &error));
    QVERIFY(error.hay());
    error = {};
    QVERIFY(!BorrarImpuestosDocumento(1, &error));
    QVERIFY(error.hay());
    error = {};
    QVERIFY(!GuardarImpuestosDocumento(1, u"F"_s, 1, &error));
    QVERIFY(error.hay());
}

void tst_ImpuestosTemporales::claveDelImpuesto_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<bool>("catalogoRepetido");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "clave")) << motor << u"002"_s << u"002"_s << false;
        QTest::newRow(NombreFila(motor, "descripcion")) << motor << u"IVA"_s << u"002"_s << false;
        QTest::newRow(NombreFila(motor, "descripcion en minusculas")) << motor << u"ieps"_s << u"003"_s << false;
        QTest::newRow(NombreFila(motor, "desconocido tal cual")) << motor << u"ZZZ"_s << u"ZZZ"_s << false;
        // The catalog has no key: a repeated row, or a description that is
        // another tax's key, must not double the tax nor change it.
        QTest::newRow(NombreFila(motor, "catalogo repetido")) << motor << u"IVA"_s << u"002"_s << true;
        // The catalog now holds tax 009 described as "001", yet "001" stays 001: a key match is
        // preferred over a description match.
        QTest::newRow(NombreFila(motor, "la clave antes que la descripcion")) << motor << u"001"_s << u"001"_s << true;
    }
}

void tst_ImpuestosTemporales::claveDelImpuesto()
{
    QFETCH(QString, guardado);
    QFETCH(QString, clave);
    QFETCH(bool, catalogoRepetido);
    if (catalogoRepetido) {
        // Repeats an existing catalog entry to show that a duplicate neither doubles the tax row
        // nor changes its key.
        QVERIFY(Ejecutar(u"INSERT INTO CAT_IMPUESTO (C_IMPUESTO, DESCRIPCION) VALUES ('002', 'IVA')"_s));
        QVERIFY(Ejecutar(u"INSERT INTO CAT_IMPUESTO (C_IMPUESTO, DESCRIPCION) VALUES ('009', '001')"_s));
    }
    AnfitrionPrueba factura(Origen::Factura);
    const qint32 a1 = crearArticulo(u"A1"_s);
    QVERIFY(crearImpuestoArticulo(a1, 1, u"Traslado"_s, guardado, u"0.160000"_s));
    // No error object is passed here, so the call runs without one.
    QVERIFY(AgregarImpuestosArticulo(factura.gridImpuestos(), a1, Decimal(100), 1, Origen::Factura));
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, 1);
    QCOMPARE(Celda(factura.gridImpuestos(), 1, ColImpuesto::Impuesto), clave);
    QCOMPARE(FilasTemporales(1),
             QStringList{Fila(Impuesto(1, 1, u"A1"_s, u"Traslado"_s, clave, u"100"_s, u"0.16"_s, u"16"_s))});

    // A row the editor stored by its description shows its key too.
    QVERIFY(crearImpuestoTemporal(1, Login, Impuesto(2, 1, u"B2"_s, u"Traslado"_s, guardado, u"10"_s, u"0.16"_s,
                                                     u"1.6"_s)));
    // Loading folio 1 shows both the row just added and the planted one, and sets the window's
    // count to 2.
    QVERIFY(VisualizarGridImpuestos(factura, 1));
    QCOMPARE(factura.gridImpuestos()->rowCount(), 2);
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, 2);
    QCOMPARE(Celda(factura.gridImpuestos(), 2, ColImpuesto::Impuesto), clave);
}

void tst_ImpuestosTemporales::ventanasConFoliosPropios()
{
    AnfitrionPrueba factura(Origen::Factura);
    AnfitrionPrueba cotizacion(Origen::Cotizacion);
    const qint32 a1 = crearArticulo(u"A1"_s);
    QVERIFY(crearImpuestoArticulo(a1, 1, u"Traslado"_s, u"002"_s, u"0.160000"_s));

    QVERIFY(AgregarImpuestosArticulo(factura.gridImpuestos(), a1, Decimal(100), 1, Origen::Factura));
    QCOMPARE(ModEstandar::FolioTempFactura, 1);
    // The invoice's rows go, its folio stays with it: the quote opened now
    // must not take the same one.
    QVERIFY(BorrarImpuestosDocumento(1));
    QCOMPARE(FilasTemporales(1), QStringList());
    QVERIFY(AgregarImpuestosArticulo(cotizacion.gridImpuestos(), a1, Decimal(50), 1, Origen::Cotizacion));
    // The quote gets 2 because folio numbers come from one sequence shared by every window, and 1
    // is still held by the invoice.
    QCOMPARE(ModEstandar::FolioTempCotizacion, 2);
    QCOMPARE(ModEstandar::FolioTempFactura, 1);

    // Re-adding to the invoice reuses its folio 1 even though its rows were deleted.
    QVERIFY(AgregarImpuestosArticulo(factura.gridImpuestos(), a1, Decimal(100), 2, Origen::Factura));
    QCOMPARE(ModEstandar::FolioTempFactura, 1);
    QCOMPARE(FilasTemporales(1),
             QStringList{Fila(Impuesto(2, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"100"_s, u"0.16"_s, u"16"_s))});
    QCOMPARE(FilasTemporales(2),
             QStringList{Fila(Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"50"_s, u"0.16"_s, u"8"_s))});
    // The credit note draws the next number, 3, from the same shared sequence.
    QCOMPARE(NuevoFolioTemporal(Origen::NotaCredito), 3);
}

void tst_ImpuestosTemporales::otroUsuarioIntacto()
{
    const ImpuestoPrueba traslado = Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"100"_s, u"0.16"_s, u"16"_s);
    const ImpuestoPrueba retencion = Impuesto(1, 2, u"A1"_s, u"Retencion"_s, u"001"_s, u"100"_s, u"0.1"_s, u"10"_s);
    QVERIFY(crearImpuestoTemporal(1, Login, traslado));
    QVERIFY(crearImpuestoTemporal(1, Login, retencion));
    // The same folio, control and article under another login.
    QVERIFY(crearImpuestoTemporal(1, OtroLogin, Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"500"_s,
                                                         u"0.16"_s, u"80"_s)));
    QVERIFY(crearImpuestoTemporal(1, OtroLogin, Impuesto(1, 3, u"A1"_s, u"Traslado"_s, u"003"_s, u"500"_s,
                                                         u"0.08"_s, u"40"_s)));
    QVERIFY(crearImpuestoTemporal(1, OtroLogin, Impuesto(5, 1, u"B2"_s, u"Traslado"_s, u"002"_s, u"5"_s,
                                                         u"0.16"_s, u"0.8"_s)));
    const QStringList ajenas = FilasTemporales(1, OtroLogin);
    QCOMPARE(ajenas.size(), 3);

    QTableWidget editor;
    ConfigurarGridImpuestos(&editor);
    const std::optional<ImpuestosCargados> cargados = TraerImpuestosPartida(&editor, u"A1"_s, 1, 1);
    QVERIFY(cargados);
    QCOMPARE(cargados->partidaImp, 2);
    QCOMPARE(cargados->idControl, 1);
    QCOMPARE(editor.rowCount(), 2);
    QCOMPARE(Renglon(&editor, 1), u"A1 Traslado 100.000000 002 Tasa 0.160000 16.000000 1 1"_s);
    QCOMPARE(Renglon(&editor, 2), u"A1 Retencion 100.000000 001 Tasa 0.100000 10.000000 1 2"_s);

    // Control 5 has rows only under OtroLogin, so for this login that line has no taxes.
    QVERIFY(LineaTieneImpuestos(1, 1) == std::optional<bool>(true));
    QVERIFY(LineaTieneImpuestos(1, 5) == std::optional<bool>(false));

    AnfitrionPrueba factura(Origen::Factura);
    QVERIFY(VisualizarGridImpuestos(factura, 1));
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, 2);
    // After the base is updated and the grid is saved, the sums expected are 16 and 10. These are
    // the login's own amounts, without OtroLogin's 80, 40 and 0.8.
    QVERIFY(ActualizarImpuestosPartida(factura.gridImpuestos(), 1, Decimal(200), 1, Origen::Factura));
    QVERIFY(GuardarGridImpuestos(factura.gridImpuestos(), 1, Origen::Factura));
    const std::optional<ImpuestosSumados> suma = SumarImpuestosTemporales(1);
    QVERIFY(suma);
    QCOMPARE(suma->traslados, Decimal(16));
    QCOMPARE(suma->retenciones, Decimal(10));
    QVERIFY(BorrarImpuestosLinea(1, 1));
    QCOMPARE(FilasTemporales(1), QStringList());
    QCOMPARE(FilasTemporales(1, OtroLogin), ajenas);
    QVERIFY(BorrarImpuestosDocumento(1));
    QCOMPARE(FilasTemporales(1, OtroLogin), ajenas);
}

void tst_ImpuestosTemporales::folioSinRenglones()
{
    AnfitrionPrueba factura(Origen::Factura);
    QTableWidget *grid = factura.gridImpuestos();
    // The grid starts stale: three rows, text in row 1 and a count of 3. Loading folio 9, which
    // has no rows (the only one planted is in folio 8), must reset all of this.
    AgregarRenglon(grid);
    AgregarRenglon(grid);
    PonerCelda(grid, 1, ColImpuesto::Articulo, u"VIEJO"_s);
    ModEstandar::RenglonesImpuestosFactura = 3;
    QVERIFY(crearImpuestoTemporal(8, Login, Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"1"_s, u"0"_s, u"0"_s)));

    QVERIFY(VisualizarGridImpuestos(factura, 9));
    // The grid is rebuilt to one blank row with the nine titled columns, and the count drops to 0.
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->columnCount(), 9);
    QCOMPARE(grid->horizontalHeaderItem(ColImpuesto::Base)->text(), u"BASE"_s);
    QCOMPARE(Renglon(grid, 1).trimmed(), QString());
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, 0);
}

void tst_ImpuestosTemporales::nuevaBaseDeLaLinea()
{
    QVERIFY(crearImpuestoTemporal(4, Login, Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"100"_s, u"0.16"_s,
                                                     u"16"_s)));
    QVERIFY(crearImpuestoTemporal(4, Login, Impuesto(1, 2, u"A1"_s, u"Retencion"_s, u"002"_s, u"100"_s,
                                                     u"0.106667"_s, u"10.6667"_s)));
    const ImpuestoPrueba otraLinea = Impuesto(2, 1, u"B2"_s, u"Traslado"_s, u"003"_s, u"50"_s, u"0.08"_s, u"4"_s);
    QVERIFY(crearImpuestoTemporal(4, Login, otraLinea));
    AnfitrionPrueba mostrador(Origen::Mostrador);
    QVERIFY(VisualizarGridImpuestos(mostrador, 4));
    QCOMPARE(ModEstandar::RenglonesImpuestosMostrador, 3);

    QVERIFY(ActualizarImpuestosPartida(mostrador.gridImpuestos(), 1, Decimal::Leer(u"250.5"_s), 4,
                                       Origen::Mostrador));
    QCOMPARE(FilasTemporales(4),
             (QStringList{
                 Fila(Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"250.5"_s, u"0.16"_s, u"40.08"_s)),
                 Fila(Impuesto(1, 2, u"A1"_s, u"Retencion"_s, u"002"_s, u"250.5"_s, u"0.106667"_s, u"26.720084"_s)),
                 Fila(otraLinea),
             }));
}

void tst_ImpuestosTemporales::importeEditadoSeGuarda()
{
    QVERIFY(crearImpuestoTemporal(2, Login, Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"100"_s, u"0.16"_s,
                                                     u"16"_s)));
    QVERIFY(crearImpuestoTemporal(2, Login, Impuesto(3, 1, u"B2"_s, u"Retencion"_s, u"001"_s, u"100"_s, u"0.1"_s,
                                                     u"10"_s)));
    AnfitrionPrueba nota(Origen::NotaCredito);
    QTableWidget *grid = nota.gridImpuestos();
    QVERIFY(VisualizarGridImpuestos(nota, 2));
    QCOMPARE(Renglon(grid, 1), u"A1 Traslado 100.000000 002 Tasa 0.160000 16.000000 1 1"_s);
    // An amount edited by hand is saved as typed (15.5 rather than 16), and a base edited to
    // "1,080" is saved as 1080 without recomputing B2's amount of 10.
    PonerCelda(grid, 1, ColImpuesto::Importe, u"15.5"_s);
    PonerCelda(grid, 2, ColImpuesto::Base, u"1,080"_s);

    ErrorBD error;
    QVERIFY2(GuardarGridImpuestos(grid, 2, Origen::NotaCredito, &error), qPrintable(error.descripcion()));
    QCOMPARE(FilasTemporales(2), (QStringList{
                                     Fila(Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"100"_s, u"0.16"_s,
                                                   u"15.5"_s)),
                                     Fila(Impuesto(3, 1, u"B2"_s, u"Retencion"_s, u"001"_s, u"1080"_s, u"0.1"_s,
                                                   u"10"_s)),
                                 }));
}

void tst_ImpuestosTemporales::precioConImpuestos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("traslado");
    QTest::addColumn<QString>("retencion");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("esperado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Worked numbers: 100 + 16 − 10.6667 = 105.3333; 250.5 + 40.08 = 290.58; with no taxes,
        // 100 comes back unchanged.
        QTest::newRow(NombreFila(motor, "traslado y retencion"))
            << motor << u"0.160000"_s << u"0.106667"_s << u"100"_s << u"105.3333"_s;
        QTest::newRow(NombreFila(motor, "solo traslado")) << motor << u"0.160000"_s << QString() << u"250.5"_s
                                                           << u"290.58"_s;
        QTest::newRow(NombreFila(motor, "sin impuestos")) << motor << QString() << QString() << u"100"_s << u"100"_s;
    }
}

void tst_ImpuestosTemporales::precioConImpuestos()
{
    QFETCH(QString, traslado);
    QFETCH(QString, retencion);
    QFETCH(QString, importe);
    QFETCH(QString, esperado);
    const qint32 p1 = crearArticulo(u"P1"_s);
    if (!traslado.isEmpty())
        QVERIFY(crearImpuestoArticulo(p1, 1, u"Traslado"_s, u"002"_s, traslado));
    if (!retencion.isEmpty())
        QVERIFY(crearImpuestoArticulo(p1, 2, u"Retencion"_s, u"002"_s, retencion));
    // Another article's taxes take no part.
    const qint32 p2 = crearArticulo(u"P2"_s);
    // P2's 0.5 rate would change every expected price if it were counted, so it shows that only
    // P1's taxes apply.
    QVERIFY(crearImpuestoArticulo(p2, 1, u"Traslado"_s, u"003"_s, u"0.5"_s));

    ErrorBD error;
    const std::optional<Decimal> precio = CalcularPrecioConImpuestos(u"P1"_s, Decimal::Leer(importe), &error);
    QVERIFY2(precio, qPrintable(error.descripcion()));
    QCOMPARE(*precio, Decimal::Leer(esperado));
}

void tst_ImpuestosTemporales::importeDelTicket()
{
    QVERIFY(crearImpuestoGuardado(u"A"_s, 10, 1, Impuesto(1, 1, u"X"_s, u"Traslado"_s, u"002"_s, u"100"_s,
                                                          u"0.16"_s, u"16"_s)));
    QVERIFY(crearImpuestoGuardado(u"A"_s, 10, 1, Impuesto(1, 2, u"X"_s, u"Retencion"_s, u"002"_s, u"100"_s,
                                                          u"0.106667"_s, u"10.67"_s)));
    // Rows for folio 11, series B or article Y each carry 99, so any of them being counted would
    // change the result.
    for (const auto &[serie, folio, articulo] : {std::tuple{u"A"_s, 11, u"X"_s}, std::tuple{u"B"_s, 10, u"X"_s},
                                                 std::tuple{u"A"_s, 10, u"Y"_s}})
        QVERIFY(crearImpuestoGuardado(serie, folio, 1, Impuesto(1, 1, articulo, u"Traslado"_s, u"002"_s, u"1"_s,
                                                                u"99"_s, u"99"_s)));
    const std::optional<Decimal> conImpuestos = CalcularImporteConImpuestosTicket(10, u"X"_s, Decimal(100));
    QVERIFY(conImpuestos);
    // Saved amounts are used as stored: 100 + 16 − 10.67 = 105.33.
    QCOMPARE(*conImpuestos, Decimal::Leer(u"105.33"_s));
    const std::optional<Decimal> sinImpuestos = CalcularImporteConImpuestosTicket(10, u"Z"_s, Decimal(100));
    QVERIFY(sinImpuestos);
    // An article with no saved taxes returns the amount unchanged, rather than no value.
    QCOMPARE(*sinImpuestos, Decimal(100));
}

void tst_ImpuestosTemporales::guardarEnLaTransaccion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("confirmar");
    QTest::addColumn<QString>("serie");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "confirmada")) << motor << true << u"F"_s;
        QTest::newRow(NombreFila(motor, "deshecha")) << motor << false << u"F"_s;
        // A series containing an apostrophe must be saved and found like any other.
        QTest::newRow(NombreFila(motor, "serie con apostrofo")) << motor << true << u"O'F"_s;
    }
}

void tst_ImpuestosTemporales::guardarEnLaTransaccion()
{
    QFETCH(bool, confirmar);
    QFETCH(QString, serie);
    const ImpuestoPrueba traslado = Impuesto(1, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"100"_s, u"0.16"_s, u"16"_s);
    const ImpuestoPrueba retencion = Impuesto(2, 1, u"B2"_s, u"Retencion"_s, u"001"_s, u"50"_s, u"0.1"_s, u"5"_s);
    QVERIFY(crearImpuestoTemporal(3, Login, traslado));
    QVERIFY(crearImpuestoTemporal(3, Login, retencion));
    // Another login's folio 3 row is never copied: IMPUESTOS is expected to hold exactly the rows
    // listed.
    QVERIFY(crearImpuestoTemporal(3, OtroLogin, Impuesto(9, 1, u"C3"_s, u"Traslado"_s, u"002"_s, u"1"_s, u"0.16"_s,
                                                         u"0.16"_s)));
    {
        // The save runs inside this transaction. Leaving the block without Confirmar undoes it, so
        // the undone case expects IMPUESTOS to be empty.
        Transaccion transaccion;
        QVERIFY(transaccion.Valida());
        ErrorBD error;
        QVERIFY2(GuardarImpuestosDocumento(3, serie, 25, &error), qPrintable(error.descripcion()));
        if (confirmar)
            QVERIFY(transaccion.Confirmar());
    }
    const QStringList esperadas = confirmar ? QStringList{Fila(traslado), Fila(retencion)} : QStringList();
    QCOMPARE(FilasGuardadas(serie, 25), esperadas);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS"_s), qint64(esperadas.size()));
}

void tst_ImpuestosTemporales::copiarDelDocumento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<int>("global");
    QTest::addColumn<QString>("primerRenglon");
    QTest::addColumn<QStringList>("filas");
    // Copies go into temporary folio 7 and keep their tax line numbers. The saved "IVA"
    // description is expected to come back as key 002.
    const QString uno = Fila(Impuesto(7, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"100"_s, u"0.16"_s, u"16.01"_s));
    const QString dos = Fila(Impuesto(7, 2, u"A1"_s, u"Retencion"_s, u"001"_s, u"100"_s, u"0.1"_s, u"10"_s));
    const QString segundaLinea = Fila(Impuesto(7, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"50"_s, u"0.08"_s, u"4"_s));
    const QString global = Fila(Impuesto(7, 1, u"5"_s, u"Traslado"_s, u"002"_s, u"50"_s, u"0.08"_s, u"4"_s));
    const QString sinControl = Fila(Impuesto(7, 1, u"B2"_s, u"Traslado"_s, u"003"_s, u"30"_s, u"0.08"_s, u"2.4"_s));
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The same article on two source lines: each keeps its own taxes.
        QTest::newRow(NombreFila(motor, "primera linea")) << motor << 1 << u"A1"_s << 0
            << u"A1 Traslado 100.000000 002 Tasa 0.160000 16.010000 7 1"_s << QStringList{uno, dos};
        QTest::newRow(NombreFila(motor, "segunda linea, mismo articulo")) << motor << 2 << u"A1"_s << 0
            << u"A1 Traslado 50.000000 002 Tasa 0.080000 4.000000 7 1"_s << QStringList{segundaLinea};
        // With FacturaGlobal set, the copied row carries "5" where A1 was.
        QTest::newRow(NombreFila(motor, "factura global")) << motor << 2 << u"A1"_s << 1
            << u"5 Traslado 50.000000 002 Tasa 0.080000 4.000000 7 1"_s << QStringList{global};
        // Control 9 is asked for, and the saved B2 row, which has no control, is still expected to
        // be the one copied.
        QTest::newRow(NombreFila(motor, "guardado sin control")) << motor << 9 << u"B2"_s << 0
            << u"B2 Traslado 30.000000 003 Tasa 0.080000 2.400000 7 1"_s << QStringList{sinControl};
    }
}

void tst_ImpuestosTemporales::copiarDelDocumento()
{
    QFETCH(int, control);
    QFETCH(QString, articulo);
    QFETCH(int, global);
    QFETCH(QString, primerRenglon);
    QFETCH(QStringList, filas);
    // Saved amounts are copied, not recomputed: 16.01 is not 100 × 0.16.
    QVERIFY(crearImpuestoGuardado(u"Q"_s, 5, 1, Impuesto(0, 1, u"A1"_s, u"Traslado"_s, u"IVA"_s, u"100"_s,
                                                         u"0.16"_s, u"16.01"_s)));
    QVERIFY(crearImpuestoGuardado(u"Q"_s, 5, 1, Impuesto(0, 2, u"A1"_s, u"Retencion"_s, u"001"_s, u"100"_s,
                                                         u"0.1"_s, u"10"_s)));
    QVERIFY(crearImpuestoGuardado(u"Q"_s, 5, 2, Impuesto(0, 1, u"A1"_s, u"Traslado"_s, u"002"_s, u"50"_s,
                                                         u"0.08"_s, u"4"_s)));
    QVERIFY(crearImpuestoGuardado(u"Q"_s, 5, QVariant(), Impuesto(0, 1, u"B2"_s, u"Traslado"_s, u"003"_s, u"30"_s,
                                                                  u"0.08"_s, u"2.4"_s)));
    // A series R row with the same control and article must not be copied, because the source is
    // series Q.
    QVERIFY(crearImpuestoGuardado(u"R"_s, 5, control, Impuesto(0, 1, articulo, u"Traslado"_s, u"002"_s, u"9"_s,
                                                               u"0.16"_s, u"1.44"_s)));
    ModEstandar::FacturaGlobal = global;
    AnfitrionPrueba factura(Origen::Factura);

    ErrorBD error;
    QVERIFY2(CopiarImpuestosDocumento(factura.gridImpuestos(), 7, control, 5, u"Q"_s, articulo, &error),
             qPrintable(error.descripcion()));
    QCOMPARE(Renglon(factura.gridImpuestos(), 1), primerRenglon);
    QCOMPARE(factura.gridImpuestos()->rowCount(), int(filas.size()));
    QCOMPARE(ModEstandar::RenglonesImpuestosFactura, qint32(filas.size()));
    // The window had no folio, so copying takes folio 1 for it.
    QCOMPARE(ModEstandar::FolioTempFactura, 1);
    QCOMPARE(FilasTemporales(1), filas);
}

#include "tst_ImpuestosTemporales.moc"
