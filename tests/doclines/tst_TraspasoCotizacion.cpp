/*
 * Drives Pasar_Cotizacion_A_MSFGFactura against a test invoice window registered as
 * frmFacturacion, once per database engine. init seeds line data, two articles and the three-line
 * quote C 7, and installs a MensajesGrabadora so shown messages can be counted. cleanup closes the
 * window, drops the recorder and clears the database. Tests read back grid cells, the invoice's
 * temporary tax rows per control number, the ModEstandar counters and the total boxes. They cover
 * a new and an already filled invoice, an article missing from the catalog, a quote that does not
 * exist, and a database failure midway.
 */
#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosLineas.h"
#include "Pruebas.h"
#include "VentanasPrueba.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/TraspasoCotizacion.h"

#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

const QString Factura = u"frmFacturacion"_s;

AnfitrionPrueba *VentanaFactura()
{
    // qobject_cast yields null both when nothing is returned and when the window is not an
    // AnfitrionPrueba, so tests compare with nullptr to show that no invoice is open.
    return qobject_cast<AnfitrionPrueba *>(ModVentanas::Abierta(Factura));
}

// The invoice's tax rows of one line.
QStringList ImpuestosDeLinea(qint32 control)
{
    // Reads the invoice's temporary folio, so the rows depend on ModEstandar::FolioTempFactura;
    // each row's text starts with the line's control number.
    return FilasTemporalesDeLinea(ModEstandar::FolioTempFactura, control);
}

// Only these fields are set; discount and product and unit keys keep their defaults unless a test
// overrides them.
LineaCotizacion Linea(const QString &articulo, const QString &cantidad, const QString &precio, qint32 control,
                      const QStringList &impuestos)
{
    LineaCotizacion linea;
    linea.articulo = articulo;
    linea.cantidad = cantidad;
    linea.precio = precio;
    linea.control = control;
    linea.impuestos = impuestos;
    return linea;
}

} // namespace

// A saved quote into the invoice window: its lines after the invoice's own,
// each with a control number of the invoice's and the taxes the quote saved
// for that very line; the keys the catalogs know; totals and document kind.
class tst_TraspasoCotizacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void tresLineas_data();
    void tresLineas();
    void articuloFueraDelCatalogo_data();
    void articuloFueraDelCatalogo();
    void sinLineas_data() { AgregarMotores(); }
    void sinLineas();
    void falloReportado_data() { AgregarMotores(); }
    void falloReportado();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_TraspasoCotizacion)

void tst_TraspasoCotizacion::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(PrepararDatosLineas());
    ModVentanas::Registrar(
        Factura, [] { return new AnfitrionPrueba(Origen::Factura); }, false);
    // Created for each test, so each test sees only its own messages.
    m_mensajes = std::make_unique<MensajesGrabadora>();

    // X1 twice with different taxes, X2 with a withholding too. The second
    // X1 line's unit is stored by its name, X2's keys are missing and its
    // tax object is left to its default taxes.
    DatosArticuloLinea x1;
    x1.codigo = u"X1"_s;
    QVERIFY(crearArticuloLinea(x1) > 0);
    DatosArticuloLinea x2;
    x2.codigo = u"X2"_s;
    x2.objetoImp = u""_s;
    QVERIFY(crearArticuloLinea(x2) > 0);
    // Tax strings are "tipo|impuesto|tasa"; each belongs to the quote line it is given with.
    LineaCotizacion l1 = Linea(u"X1"_s, u"2"_s, u"50"_s, 1, {u"Traslado|002|0.16"_s});
    LineaCotizacion l2 =
        Linea(u"X2"_s, u"1"_s, u"30"_s, 2, {u"Traslado|002|0.16"_s, u"Retencion|001|0.10"_s});
    // A discount of 3 on 30 gives X2 the tax base of 27 seen in the expected rows.
    l2.descuento = u"3"_s;
    l2.claveProdServ = QVariant();
    l2.claveUnidad = u""_s;
    LineaCotizacion l3 = Linea(u"X1"_s, u"1"_s, u"10"_s, 3, {u"Traslado|002|0.08"_s});
    l3.claveUnidad = u"Pieza"_s;
    QVERIFY(crearCotizacion(u"C"_s, 7, {l1, l2, l3}));
}

void tst_TraspasoCotizacion::cleanup()
{
    // The invoice is closed and unregistered, so the next test starts with no window open.
    CerrarYQuitar({Factura});
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_TraspasoCotizacion::tresLineas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("previas");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura nueva")) << motor << 0;
        QTest::newRow(NombreFila(motor, "factura con dos líneas")) << motor << 2;
    }
}

void tst_TraspasoCotizacion::tresLineas()
{
    QFETCH(int, previas);
    AnfitrionPrueba *factura = qobject_cast<AnfitrionPrueba *>(ModVentanas::Mostrar(Factura));
    QVERIFY(factura);
    const qint32 cliente = crearClienteConNivel(1);
    for (const QString &codigo : QStringList{u"X1"_s, u"X2"_s}.first(previas))
        QVERIFY(AgregarArticuloDocumento(*factura, codigo, cliente, 1, Decimal(1)));
    QTableWidget *grid = factura->findChild<QTableWidget *>(u"MSFGFactura"_s);
    QVERIFY(grid);
    // Snapshot of the invoice's own tax rows, compared after the transfer to show they are
    // unchanged.
    const QStringList propias = [&] {
        QStringList impuestos;
        for (int c = 1; c <= previas; ++c)
            impuestos << ImpuestosDeLinea(c);
        return impuestos;
    }();

    // The transfer must reuse the window already shown rather than open another.
    QVERIFY(Pasar_Cotizacion_A_MSFGFactura(u"C"_s, 7));
    QCOMPARE(VentanaFactura(), factura);
    QVERIFY(factura->isVisible());
    // Three quote lines follow the previas, and both the line count and the control counter reach
    // previas + 3.
    QCOMPARE(grid->rowCount(), previas + 3);
    QCOMPARE(ModEstandar::PartidasFactura, previas + 3);
    QCOMPARE(ModEstandar::ControlFactura, previas + 3);
    QStringList lineas;
    for (int r = previas + 1; r <= previas + 3; ++r) {
        QStringList celdas;
        for (int c : {ColLinea::Articulo, ColLinea::Descripcion, ColLinea::Cantidad, ColLinea::Precio,
                      ColLinea::Impuesto, ColLinea::Descuento, ColLinea::Importe, ColLinea::Marca,
                      ColLinea::ClaveProdServ, ColLinea::ClaveUnidad, ColLinea::Partida, ColLinea::ObjetoImp})
            celdas << Celda(grid, r, c);
        lineas << celdas.join(u'|');
    }
    const QString c1 = QString::number(previas + 1);
    const QString c2 = QString::number(previas + 2);
    const QString c3 = QString::number(previas + 3);
    // 2 × 50 = 100. X2's discount 3 sits in its own column while its amount stays 30, and its
    // missing keys stay blank. The third line's unit, saved as Pieza, comes out as H87, and each
    // partida cell holds the new control number.
    QCOMPARE(lineas, (QStringList{
                         u"X1|COTIZADO X1|2.000000|50.000000|16.00|0.000000|100.000000|q|43211500|H87|"_s +
                             c1 + u"|02"_s,
                         u"X2|COTIZADO X2|1.000000|30.000000|16.00|3.000000|30.000000|q|||"_s + c2 + u"|02"_s,
                         u"X1|COTIZADO X1|1.000000|10.000000|16.00|0.000000|10.000000|q|43211500|H87|"_s +
                             c3 + u"|02"_s}));
    // Each line has the taxes of its own quote line, the invoice's lines keep theirs.
    QCOMPARE(ImpuestosDeLinea(previas + 1), QStringList{c1 + u" 1 X1 Traslado 002 Tasa 100 0.16 16"_s});
    // X2's base is 30 − 3 = 27, giving 27 × 0.16 = 4.32 and 27 × 0.1 = 2.7. The third line keeps
    // its own 8 %: 10 × 0.08 = 0.8.
    QCOMPARE(ImpuestosDeLinea(previas + 2), (QStringList{c2 + u" 1 X2 Traslado 002 Tasa 27 0.16 4.32"_s,
                                                         c2 + u" 2 X2 Retencion 001 Tasa 27 0.1 2.7"_s}));
    QCOMPARE(ImpuestosDeLinea(previas + 3), QStringList{c3 + u" 1 X1 Traslado 002 Tasa 10 0.08 0.8"_s});
    QStringList impuestosPropios;
    for (int c = 1; c <= previas; ++c)
        impuestosPropios << ImpuestosDeLinea(c);
    QCOMPARE(impuestosPropios, propias);

    const CajasTotales cajas = factura->cajasTotales();
    // Each earlier line adds a net 10, and together they add 20 × 0.16 = 3.2 of IVA.
    const Decimal previasNetas = previas == 2 ? Decimal(10 + 10) : Decimal();
    const Decimal previasIva = previas == 2 ? Decimal::Leer(u"3.2"_s) : Decimal();
    // Transfers are 16 + 4.32 + 0.8 = 21.12; the only withholding is X2's 2.7.
    QCOMPARE(cajas.TDBTotalImpuestosTraslados->Valor(), previasIva + Decimal::Leer(u"21.12"_s));
    QCOMPARE(cajas.TDBTotalImpuestosRetenidos->Valor(), Decimal::Leer(u"2.7"_s));
    // Quote net is 100 + 30 + 10 − 3 = 137, so a new invoice totals 137 + 21.12 − 2.7 = 155.42,
    // and one with two earlier lines totals 178.62.
    QCOMPARE(cajas.tdbTotal->Valor(), previasNetas + previasIva + Decimal::Leer(u"137"_s) +
                                          Decimal::Leer(u"21.12"_s) - Decimal::Leer(u"2.7"_s));
    // The document kind is set on success, and a successful run shows no message.
    QCOMPARE(factura->TipoDocumento, u"Factura"_s);
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_TraspasoCotizacion::articuloFueraDelCatalogo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("impuestos");
    QTest::addColumn<QString>("objetoImp");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "con impuestos"))
            << motor << QStringList{u"Traslado|002|0.16"_s} << u"02"_s;
        // Z9 is never created in init, so ObjetoImp comes from the saved line: 02 when it has
        // taxes, 01 when it has none.
        QTest::newRow(NombreFila(motor, "sin impuestos")) << motor << QStringList() << u"01"_s;
    }
}

void tst_TraspasoCotizacion::articuloFueraDelCatalogo()
{
    // An article deleted since the quote was saved: its line says whether it is taxed.
    QFETCH(QStringList, impuestos);
    QFETCH(QString, objetoImp);
    QVERIFY(crearCotizacion(u"B"_s, 1, {Linea(u"Z9"_s, u"1"_s, u"5"_s, 1, impuestos)}));
    QVERIFY(Pasar_Cotizacion_A_MSFGFactura(u"B"_s, 1));
    AnfitrionPrueba *factura = VentanaFactura();
    QVERIFY(factura);
    QCOMPARE(Celda(factura->gridLineas(), 1, ColLinea::Articulo), u"Z9"_s);
    QCOMPARE(Celda(factura->gridLineas(), 1, ColLinea::ObjetoImp), objetoImp);
    // Each saved tax becomes one temporary row, and there are none when the line had none.
    QCOMPARE(ImpuestosDeLinea(1).size(), impuestos.size());
}

void tst_TraspasoCotizacion::sinLineas()
{
    // Folio 8 of C and serie D do not exist. Both calls fail silently, leaving no window, zero
    // counters, no temporary tax rows and no message.
    QVERIFY(!Pasar_Cotizacion_A_MSFGFactura(u"C"_s, 8));
    QVERIFY(!Pasar_Cotizacion_A_MSFGFactura(u"D"_s, 7));
    QCOMPARE(VentanaFactura(), nullptr);
    QCOMPARE(ModEstandar::PartidasFactura, 0);
    QCOMPARE(ModEstandar::ControlFactura, 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 0);
    QVERIFY(m_mensajes->mensajes().isEmpty());
}

void tst_TraspasoCotizacion::falloReportado()
{
    // The saved taxes cannot be read: the first line is written, then the failure is shown.
    QVERIFY(Ejecutar(u"DROP TABLE IMPUESTOS"_s));
    // Fails, and exactly one message with the generic error text is shown.
    QVERIFY(!Pasar_Cotizacion_A_MSFGFactura(u"C"_s, 7));
    QCOMPARE(m_mensajes->mensajes().size(), 1);
    QVERIFY2(
        m_mensajes->mensajes().first().texto.startsWith(u"Ha ocurrido un error, intentelo nuevamente "_s),
        qPrintable(m_mensajes->mensajes().first().texto));
    // The first line's grid row and count stay, the window stays open and the document kind stays
    // empty.
    QCOMPARE(ModEstandar::PartidasFactura, 1);
    AnfitrionPrueba *factura = VentanaFactura();
    QVERIFY(factura);
    QCOMPARE(Celda(factura->gridLineas(), 1, ColLinea::Articulo), u"X1"_s);
    QCOMPARE(factura->TipoDocumento, QString());
}

#include "tst_TraspasoCotizacion.moc"
