/*
 * Checks that each capture or filter window can be left by its Cancelar or Salir while one of its
 * boxes holds rejected text, with nothing written and nothing told. Casos lists the rows by
 * position; salir_data makes one row per database engine and case index, and salir rebuilds the
 * list to pick its case. Each run opens the window as the clerk would, lets SalidaSinCajas show it
 * in the test's QMdiArea, type into the box, optionally visit another sub-window, and press the
 * exit button. It then compares the recorded messages and the rows of the window's tables with
 * what they were before typing.
 */
#include "BaseDePrueba.h"
#include "EsquemaVentanas.h"
#include "Pruebas.h"
#include "SalidaSinCajas.h"
#include "Teclado.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/EsquemaInicial.h"
#include "core/shell/ModVentanas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A window as the clerk opens it: by its browser's command for a new
// document, or by the menu's entry; how he leaves it; what it writes.
struct Ventana {
    const char *nombre; // in the rows' names
    QString ventana;    // as registered
    QString desde;      // its browser, empty when the menu opens it
    QString nuevo;      // the browser's command
    QString salir;      // its Cancelar or Salir
    QStringList tablas; // where nothing may be written
};

// What holds the clerk in a box of the window.
enum class Retencion { Importe, Fecha, Limites, Pendiente };

// One row of the test: the window, what holds the clerk, the box's object name and the text typed
// into it.
struct Caso {
    Ventana ventana;
    Retencion retencion;
    QString caja;
    QString texto;
    // The page of a tab control the box lies on, clicked first.
    QString pestanas = {};
    // With pestanas empty no tab is clicked, so -1 only marks that no page is chosen.
    int pestana = -1;
};

const Ventana Factura{.nombre = "factura",
                      .ventana = u"frmFacturacion"_s,
                      .desde = u"FrmGridFacturas"_s,
                      .nuevo = u"CmdNuevo"_s,
                      .salir = u"cmdSalir"_s,
                      .tablas = {u"FACTURAS"_s, u"DATOSELECTRONICA"_s, u"TEMP_IMPUESTOS"_s}};
// The same registered window as Factura, reached through the payments browser; so it writes to
// different tables.
const Ventana Recibo{.nombre = "recibo",
                     .ventana = u"frmFacturacion"_s,
                     .desde = u"FrmGridRPagos"_s,
                     .nuevo = u"CmdNuevo"_s,
                     .salir = u"cmdSalir"_s,
                     .tablas = {u"FACTURAS"_s, u"RECEPCION_PAGOS"_s, u"DATOSELECTRONICA"_s}};
const Ventana Nota{.nombre = "nota de crédito",
                   .ventana = u"frmNotasDeCredito"_s,
                   .desde = u"FrmGridNotasDeCredito"_s,
                   .nuevo = u"CmdNuevo"_s,
                   .salir = u"cmdSalir"_s,
                   .tablas = {u"NOTASCRED"_s, u"DATOSELECTRONICA"_s, u"TEMP_IMPUESTOS"_s}};
const Ventana Cotizacion{.nombre = "cotización",
                         .ventana = u"frmCotizaciones"_s,
                         .desde = u"FrmGridCotizaciones"_s,
                         .nuevo = u"CmdNuevo"_s,
                         .salir = u"cmdSalir"_s,
                         .tablas = {u"COTIZACIONES"_s, u"TEMP_IMPUESTOS"_s}};
const Ventana Compra{.nombre = "registro de compra",
                     .ventana = u"frmRegistroCompra"_s,
                     .desde = u"frmGridRegistroCompra"_s,
                     .nuevo = u"cmdAgregar"_s,
                     .salir = u"cmdCancelar"_s,
                     .tablas = {u"REGISTROS"_s, u"DETREGISTROS"_s, u"MOVTOS"_s}};
const Ventana Devolucion{.nombre = "devolución",
                         .ventana = u"frmDevoluciones"_s,
                         .desde = u"frmGridDevolucionesProveedor"_s,
                         .nuevo = u"cmdAgregar"_s,
                         .salir = u"cmdCancelar"_s,
                         .tablas = {u"DEVOLUCIONES"_s, u"DETDEVOLUCIONES"_s, u"MOVTOS"_s}};
const Ventana PagoProveedor{.nombre = "pago a proveedor",
                            .ventana = u"frmPagarProveedor"_s,
                            .desde = u"frmGridPagarProveedor"_s,
                            .nuevo = u"cmdAgregar"_s,
                            .salir = u"cmdCancelar"_s,
                            .tablas = {u"PAGAR"_s, u"DETPAGAR"_s}};
const Ventana Movimiento{.nombre = "movimiento",
                         .ventana = u"frmMovimientosInv"_s,
                         .desde = u"frmGridMovimientosInv"_s,
                         .nuevo = u"cmdAgregar"_s,
                         .salir = u"cmdCancelar"_s,
                         .tablas = {u"MOVTOS"_s, u"DETAMOVTOS"_s, u"EXISTENCIAS"_s}};
const Ventana Articulo{.nombre = "artículo",
                       .ventana = u"frmArticulos"_s,
                       .desde = u"FrmGridArticulos"_s,
                       .nuevo = u"cmdAgregar"_s,
                       .salir = u"cmdCancelar"_s,
                       .tablas = {u"ARTICULOS"_s, u"IMPUESTOS_ARTICULOS"_s}};
const Ventana Cliente{.nombre = "cliente",
                      .ventana = u"frmClientes"_s,
                      .desde = u"frmGridClientes"_s,
                      .nuevo = u"cmdAgregar"_s,
                      .salir = u"cmdCancelar"_s,
                      .tablas = {u"CLIENTES"_s}};
// With desde left empty, Abrir shows it straight from the registry; with no tables, the row count
// before and after is taken over an empty list.
const Ventana ReporteVentas{
    .nombre = "reporte de ventas", .ventana = u"FrmReporteVentas"_s, .salir = u"cmdSalir"_s};
const Ventana ReporteCompras{
    .nombre = "reporte de compras", .ventana = u"FrmRepRCompras"_s, .salir = u"cmdSalir"_s};

// Not a number: two decimal points.
const QString NoEsNumero = u"1.2.3"_s;
// A day February does not have, so a date box cannot take it as a value.
const QString NoEsFecha = u"31/02/2026"_s;

// Built again on each call: salir_data stores only positions, and salir picks its case by that
// position, so the order must stay the same from call to call.
QList<Caso> Casos()
{
    using R = Retencion;
    const QString pagos = u"SSTab2"_s;      // its page 2, "Forma de Pago"
    const QString referencia = u"SSTab1"_s; // its page 1, the invoice referred to
    return {
        {Factura, R::Importe, u"tdbTipoCambio"_s, NoEsNumero},
        {Factura, R::Pendiente, u"tdbTipoCambio"_s, NoEsNumero},
        {Recibo, R::Importe, u"TDBMontoP"_s, NoEsNumero, pagos, 2},
        {Recibo, R::Fecha, u"DTPFechaPago"_s, NoEsFecha, pagos, 2},
        {Recibo, R::Pendiente, u"DTPFechaPago"_s, NoEsFecha, pagos, 2},
        {Nota, R::Importe, u"TDBNFolioFac"_s, NoEsNumero, referencia, 1},
        {Nota, R::Limites, u"TDBNFolioFac"_s, u"1000000000000"_s, referencia, 1},
        {Nota, R::Pendiente, u"TDBNFolioFac"_s, NoEsNumero, referencia, 1},
        {Cotizacion, R::Importe, u"tdbTipoCambio"_s, NoEsNumero},
        {Cotizacion, R::Pendiente, u"tdbTipoCambio"_s, NoEsNumero},
        {Compra, R::Importe, u"TDBPlazo"_s, NoEsNumero},
        {Compra, R::Fecha, u"DTPFechaFacturaProveedor"_s, NoEsFecha},
        {Compra, R::Limites, u"TDBPlazo"_s, u"100000"_s},
        {Compra, R::Pendiente, u"DTPFecha"_s, NoEsFecha},
        {Devolucion, R::Fecha, u"DTPFecha"_s, NoEsFecha},
        {Devolucion, R::Pendiente, u"DTPFecha"_s, NoEsFecha},
        {PagoProveedor, R::Fecha, u"DTPFecha"_s, NoEsFecha},
        {PagoProveedor, R::Pendiente, u"DTPFecha"_s, NoEsFecha},
        {Movimiento, R::Fecha, u"DTPFecha"_s, NoEsFecha},
        {Movimiento, R::Pendiente, u"DTPFecha"_s, NoEsFecha},
        {Articulo, R::Importe, u"tdbPrecio"_s, NoEsNumero},
        {Articulo, R::Limites, u"tdbPrecio"_s, u"100000000"_s},
        {Articulo, R::Pendiente, u"tdbPrecio"_s, NoEsNumero},
        {Cliente, R::Importe, u"TDBLimiteCred"_s, NoEsNumero},
        {Cliente, R::Limites, u"TDBLimiteCred"_s, u"100000"_s},
        {Cliente, R::Pendiente, u"TDBLimiteCred"_s, NoEsNumero},
        {ReporteVentas, R::Fecha, u"dtpfecha"_s, NoEsFecha},
        {ReporteVentas, R::Pendiente, u"dtpfechafin"_s, NoEsFecha},
        {ReporteCompras, R::Fecha, u"DTPFechaDesde"_s, NoEsFecha},
        {ReporteCompras, R::Pendiente, u"DTPFechaHasta"_s, NoEsFecha},
    };
}

// The windows' database, with the kinds of voucher the payment receipt
// needs to show its page of payments.
bool Esquema()
{
    // The && stops at the first failure: no catalogue rows are inserted into a database whose
    // start steps failed.
    return EsquemaVentanas::Preparar() &&
           InsertarFilas(
               u"CAT_TIPODECOMPROBANTE"_s, u"C_TIPODECOMPROBANTE, DESCRIPCION"_s,
               {{u"I"_s, u"Ingreso"_s}, {u"E"_s, u"Egreso"_s}, {u"T"_s, u"Traslado"_s}, {u"P"_s, u"Pago"_s}});
}

// Row name such as "factura, importe rechazado"; the engine is added by NombreFila.
QByteArray NombreCaso(const Caso &c)
{
    // Indexed by the enum's value, so this order must follow Retencion's declaration order.
    static const char *const retenciones[] = {"importe rechazado", "fecha rechazada", "fuera de límites",
                                              "salida pendiente"};
    return QByteArray(c.ventana.nombre) + ", " + retenciones[int(c.retencion)];
}

} // namespace

// The windows a clerk captures a document or a filter in, each left by its
// Cancelar or Salir while a box would hold him: a refused amount, a refused
// date or a value past the box's limits typed into it, or such a box left
// for another sub-window, its leave pending. The window closes at once,
// nothing is told and no row is written.
class tst_SalidaSinCajas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void salir_data();
    void salir();

private:
    // The window opened as the clerk opens it; its browser goes once it has.
    QWidget *Abrir(const Ventana &v);

    // The database of each row, made in init and emptied in cleanup.
    BaseDePrueba m_base;
    // Records the messages the windows would show, so a test can read them instead of blocking on
    // a dialog.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // The sub-window area the registered windows open in, given to ModVentanas in init.
    std::unique_ptr<QMdiArea> m_area;
};

// A pg row is skipped when no PostgreSQL server is available, before any database is made.
void tst_SalidaSinCajas::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Builds the database with Esquema, adding the voucher kinds the receipt needs.
    QVERIFY(m_base.PrepararConPasos(motor, u"salidas"_s, Esquema));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    ModEstandar::UsuarioSesion = EsquemaInicial::LoginAdministrador;
    m_area = std::make_unique<QMdiArea>();
    ModVentanas::UsarArea(m_area.get());
}

// Deletes every registered window still open before the area is released, then detaches the area
// from ModVentanas before destroying it.
void tst_SalidaSinCajas::cleanup()
{
    for (const QString &nombre : ModVentanas::Nombres())
        delete ModVentanas::Abierta(nombre);
    ModVentanas::UsarArea(nullptr);
    m_area.reset();
    m_mensajes.reset();
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

// Returns null when the browser does not open or lacks the button named in nuevo; the browser is
// deleted once the new window is found, so only the capture window stays open.
QWidget *tst_SalidaSinCajas::Abrir(const Ventana &v)
{
    if (v.desde.isEmpty())
        return ModVentanas::Mostrar(v.ventana);
    QWidget *navegador = ModVentanas::Mostrar(v.desde);
    auto *nuevo = navegador ? navegador->findChild<QAbstractButton *>(v.nuevo) : nullptr;
    if (!nuevo)
        return nullptr;
    // The click is expected to open the window under its registered name, which Abierta then looks
    // up.
    QTest::mouseClick(nuevo, Qt::LeftButton);
    QWidget *ventana = ModVentanas::Abierta(v.ventana);
    delete navegador;
    return ventana;
}

// One row per engine and case; the row carries the case index, not the case.
void tst_SalidaSinCajas::salir_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("caso");
    const QList<Caso> casos = Casos();
    for (const QString &motor : BaseDePrueba::Motores())
        for (qsizetype i = 0; i < casos.size(); ++i)
            QTest::newRow(NombreFila(motor, NombreCaso(casos.at(i)).constData())) << motor << int(i);
}

// Fails at once when the window or its box or button is missing, before anything is typed.
void tst_SalidaSinCajas::salir()
{
    QFETCH(int, caso);
    const Caso c = Casos().at(caso);
    QWidget *ventana = Abrir(c.ventana);
    QVERIFY(ventana);
    SalidaSinCajas s(*m_area, ventana);
    // The window must be shown before its tabs and boxes are clicked.
    QVERIFY(s.Mostrar());
    // Clicks the tab through the window, as a user would, then checks the page really changed; a
    // box on a hidden page could not be typed into.
    if (!c.pestanas.isEmpty()) {
        auto *pestanas = ventana->findChild<QTabWidget *>(c.pestanas);
        QVERIFY(pestanas);
        QTabBar *barra = pestanas->tabBar();
        ClicPorLaVentana(barra, Qt::LeftButton, barra->tabRect(c.pestana).center());
        QCOMPARE(pestanas->currentIndex(), c.pestana);
    }
    auto *caja = ventana->findChild<QWidget *>(c.caja);
    auto *salir = ventana->findChild<QAbstractButton *>(c.ventana.salir);
    QVERIFY(caja && salir);
    // Rows before typing, compared after leaving; the window must leave them as they were.
    const QStringList filas = SalidaSinCajas::Filas(c.ventana.tablas);
    // Messages from opening the window are dropped, so only those raised while typing or leaving
    // count.
    m_mensajes->limpiar();

    // Teclear reports failures with test macros that return only from itself, so the test checks
    // currentTestFailed to stop here.
    s.Teclear(caja, c.texto);
    if (QTest::currentTestFailed())
        return;
    // The box shows what was typed, as no value it holds.
    auto *fecha = qobject_cast<CajaFecha *>(caja);
    QCOMPARE(fecha ? fecha->findChild<QLineEdit *>()->text() : qobject_cast<CajaNumero *>(caja)->text(),
             c.texto);
    // Only the pending case moves to another sub-window first, leaving the box's exit unsettled
    // before Salir.
    if (c.retencion == Retencion::Pendiente) {
        s.Visitar();
        if (QTest::currentTestFailed())
            return;
    }
    // On failure, lists the message texts recorded, joined by " | ".
    QVERIFY2(s.Salir(salir), qPrintable(m_mensajes->textos().join(u" | "_s)));
    // The window must be gone from the registry, not just hidden.
    QVERIFY(!ModVentanas::Abierta(c.ventana.ventana));
    // An empty list: leaving must tell the clerk nothing.
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(SalidaSinCajas::Filas(c.ventana.tablas), filas);
}

KANTELO_PRUEBA(tst_SalidaSinCajas)
#include "tst_SalidaSinCajas.moc"
