/*
 * Tests quote generation without its window. `GenerarDocumento` and `VistaPreviaDocumento` take a
 * `DocumentoCapturado` built by `DatosCotizaciones::Cotizacion`, sometimes changed first. They
 * return a `ResultadoCotizacion` that carries a refusal, a folio, saved and restart flags, and
 * database and print errors. Each data row names a database engine in its "motor" column; `init`
 * prepares that engine's data and the capture's taxes, and `cleanup` clears the base. A test
 * creates an `ImpresoraCotizacion` before it generates, then reads the printouts it gathered from
 * `impresos`. Snapshots from `Cuentas` taken before and after a call show that a refusal, a failed
 * save or a preview added or removed no rows.
 */
#include "BaseDePrueba.h"
#include "DatosCotizaciones.h"
#include "DatosImpuestos.h"
#include "FallaPrueba.h"
#include "FilasLeidas.h"
#include "ImpresoraCotizacion.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "sales/quotes/BusquedaCotizaciones.h"
#include "sales/quotes/FilasCotizacion.h"
#include "sales/quotes/GeneracionCotizacion.h"
#include "sales/quotes/RegistroCotizaciones.h"

#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "doclines/GridDocumento.h"
#include "output/ImpresionCotizacion.h"
#include "output/OrigenDatos.h"
#include "output/Reporte.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <functional>

using namespace Qt::StringLiterals;
using namespace ModCotizaciones;
using DatosCotizaciones::Cotizacion;

using Cambio = std::function<void(DocumentoCapturado &)>;
// Registering the std::function type lets `QTest::addColumn<Cambio>` and `QFETCH` carry each row's
// change to the document through the data table.
Q_DECLARE_METATYPE(Cambio)

namespace {

using FilasLeidas::Filas;
using FilasLeidas::Texto;

// Builds one "TABLE count" string per table in a fixed order, so two snapshots are equal lists
// only when no row was inserted or deleted in any of the five tables; updates to existing rows do
// not show in it.
QStringList Cuentas()
{
    QStringList cuentas;
    for (const char *tabla : {"COTIZACIONES", "DETCOT", "IMPUESTOS", "TEMP_IMPUESTOS", "EXISTENCIAS"})
        cuentas << QString::fromLatin1(tabla) + u' ' +
                       QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabla)));
    return cuentas;
}

using Impresora = ImpresoraCotizacion;

} // namespace

// The quote's generation without its window: the checks in order, the save
// in one transaction, its folio, the printout's rows and the preview that
// writes nothing.
class tst_GeneracionCotizacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void rechazos_data();
    void rechazos();
    void pasanDescripcionesEscritas_data() { AgregarMotores(); }
    void pasanDescripcionesEscritas();
    void guardado_data() { AgregarMotores(); }
    void guardado();
    void traslado_data() { AgregarMotores(); }
    void traslado();
    void lineasConDecimales_data() { AgregarMotores(); }
    void lineasConDecimales();
    void folios_data();
    void folios();
    void sinCertificado_data() { AgregarMotores(); }
    void sinCertificado();
    void fallaDeLineas_data() { AgregarMotores(); }
    void fallaDeLineas();
    void vistaPrevia_data() { AgregarMotores(); }
    void vistaPrevia();
    void impresaDeVerdad_data() { AgregarMotores(); }
    void impresaDeVerdad();
    void visor_data() { AgregarMotores(); }
    void visor();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_GeneracionCotizacion)

void tst_GeneracionCotizacion::init()
{
    // `init` runs once per data row, so `QFETCH` reads the current row's engine here before any
    // test body runs.
    QFETCH(QString, motor);
    // A "pg" row is skipped, not failed, when no PostgreSQL server is reachable; the skip reason
    // comes from the base.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // The quote data must be prepared before the capture's taxes are added; if either step fails,
    // `QVERIFY` ends the row before the test body runs.
    QVERIFY(DatosCotizaciones::Preparar(m_base, motor));
    QVERIFY(DatosCotizaciones::ImpuestosDeCotizacion());
}

void tst_GeneracionCotizacion::cleanup()
{
    // Runs after every row, skipped ones included, so the next row starts from an empty base.
    m_base.Limpiar();
}

// Each row changes a valid quote in one or two fields and gives the refusal expected: the box
// named, the text, the title and whether the box takes focus. Rows that change two fields fix the
// order of the checks, because only the first failing check is reported.
void tst_GeneracionCotizacion::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("enfocar");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The lambda captures the engine by reference and names each row "engine:case", so every
        // case runs once per engine.
        const auto fila = [&](const char *caso, Cambio cambio, const QString &caja, const QString &texto,
                              const QString &titulo, bool enfocar) {
            QTest::addRow("%s:%s", qPrintable(motor), caso)
                << motor << cambio << caja << texto << titulo << enfocar;
        };
        fila(
            "sin sucursal", [](DocumentoCapturado &d) { d.cmbSucursal.clear(); }, u"cmbSucursal"_s,
            u"El campo Sucursal es requerido"_s, u"Kantelo (Validando  el campo Sucursal)"_s, false);
        // Branch S3 alone is refused for having no serie, but paired with a blank warehouse the
        // warehouse message comes out. This shows that a warehouse of spaces counts as missing and
        // is checked before the serie.
        fila(
            "almacén en blanco antes que la serie",
            [](DocumentoCapturado &d) {
                d.CmbAlmacen = u"  "_s;
                d.cmbSucursal = u"S3"_s;
            },
            u"CmbAlmacen"_s, u"El campo Almacen es requerido"_s, u"Kantelo (Validando  el campo Almacen)"_s,
            false);
        // An empty box name means the refusal points at no field and focuses nothing.
        fila(
            "sucursal sin serie", [](DocumentoCapturado &d) { d.cmbSucursal = u"S3"_s; }, QString(),
            u"No ha ingresado la Serie en Formato de Impresion para Cotizaciones en los Datos de Sucursales."_s,
            u"Kantelo (validando folios)"_s, false);
        fila(
            "régimen antes que dirección",
            [](DocumentoCapturado &d) {
                // A regime of one space counts as empty, and its message wins over anything the
                // emptied address could raise.
                d.txtRegimen = u" "_s;
                d.txtDireccion.clear();
            },
            u"txtRegimen"_s, u"El campo Regimen es requerido"_s, u"ZORVATFAC (Validando  el campo Regimen)"_s,
            true);
        fila(
            "forma de pago vacía", [](DocumentoCapturado &d) { d.txtFormaPago.clear(); }, u"txtFormaPago"_s,
            u"El campo FormaPago es requerido"_s, u"ZORVATFAC (Validando  el campo FormaPago)"_s, true);
        // With both currency and name empty, only the currency message is expected, so currency is
        // checked before the customer's name.
        fila(
            "moneda vacía, nombre vacío",
            [](DocumentoCapturado &d) {
                d.txtMoneda.clear();
                d.txtNombreCliente.clear();
            },
            u"txtMoneda"_s, u"El campo Moneda es requerido"_s, u"ZORVATFAC (Validando  el campo Moneda)"_s,
            true);
        // A name of spaces is refused under the plain "Kantelo" title, with a text that ends in a
        // comma.
        fila(
            "sin nombre", [](DocumentoCapturado &d) { d.txtNombreCliente = u"  "_s; }, u"txtNombreCliente"_s,
            u"El Nombre/Razón Social es requerido,"_s, u"Kantelo"_s, true);
        fila(
            "sin RFC", [](DocumentoCapturado &d) { d.txtRFC.clear(); }, u"txtRFC"_s,
            u"El RFC es requerido,"_s, u"Kantelo"_s, true);
        // "AES0202" has letters and digits but not the RFC's shape, so this refusal comes from the
        // shape check, not from the required-field check.
        fila(
            "RFC sin forma", [](DocumentoCapturado &d) { d.txtRFC = u"AES0202"_s; }, u"txtRFC"_s,
            u"Configuracíon del RFC no valida"_s, u"ZORVATFAC (validando RFC)"_s, true);
        // These rows give well-formed text that is absent from its catalog, each refused with the
        // same "no es Válido" pattern and focus on its box.
        fila(
            "forma de pago fuera del catálogo",
            [](DocumentoCapturado &d) { d.txtFormaPago = u"05 - Vales"_s; }, u"txtFormaPago"_s,
            u"La Forma de Pago no es Válido."_s, u"ZORVATFAC"_s, true);
        fila(
            "lugar de expedición sin código postal",
            [](DocumentoCapturado &d) { d.txtLugarExpedicion = u"01000"_s; }, u"txtLugarExpedicion"_s,
            u"El Lugar de Expedición no es Válido."_s, u"ZORVATFAC"_s, true);
        fila(
            "residencia escrita fuera del catálogo",
            [](DocumentoCapturado &d) { d.txtResidenciaFiscal = u"USA"_s; }, u"txtResidenciaFiscal"_s,
            u"La Residencia Fiscal no es Válido."_s, u"ZORVATFAC"_s, true);
        fila(
            "moneda fuera del catálogo", [](DocumentoCapturado &d) { d.txtMoneda = u"USD - Dolar"_s; },
            u"txtMoneda"_s, u"La Moneda no es Válido."_s, u"ZORVATFAC"_s, true);
        fila(
            "sin partidas, sin impuestos",
            [](DocumentoCapturado &d) {
                // With no lines and no tax rows, the lines message comes first; the next row
                // leaves the lines in place to reach the taxes message.
                d.PartidasFactura = 0;
                d.RenglonesImpuestosFactura = 0;
            },
            QString(), u"Debe insertar partidas en el Documento..."_s, u"Kantelo (validando partidas)"_s,
            false);
        fila(
            "sin impuestos", [](DocumentoCapturado &d) { d.RenglonesImpuestosFactura = 0; }, QString(),
            u"Debe insertar impuestos en la factura"_s, u"ZORVATFAC (validando partidas)"_s, false);
    }
}

void tst_GeneracionCotizacion::rechazos()
{
    // The same change and the same expectations hold for generation and for preview.
    QFETCH(Cambio, cambio);
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    QFETCH(bool, enfocar);
    DocumentoCapturado d = Cotizacion();
    cambio(d);
    const QStringList antes = Cuentas();
    Impresora impresora;
    // Both results are computed when the list is built, before the loop body runs; the checks that
    // follow the loop therefore cover both calls.
    for (const ResultadoCotizacion &r : {GenerarDocumento(d), VistaPreviaDocumento(d)}) {
        QVERIFY(r.rechazo);
        QCOMPARE(r.rechazo.caja, caja);
        QCOMPARE(r.rechazo.texto, texto);
        QCOMPARE(r.rechazo.titulo, titulo);
        // Every refusal in the table uses the exclamation icon and never asks the window to
        // restart.
        QCOMPARE(r.rechazo.icono, Mensajes::Icono::Exclamacion);
        QCOMPARE(r.rechazo.enfocar, enfocar);
        QVERIFY(!r.reiniciar);
    }
    // Unchanged counts across five tables show that neither call wrote anything before refusing.
    QCOMPARE(Cuentas(), antes);
    QVERIFY(impresora.impresos.isEmpty());
}

// Descriptions with no code prefix pass validation. `ValidarCotizacion` returns the serie through
// its out parameter and leaves the blank account field untrimmed.
void tst_GeneracionCotizacion::pasanDescripcionesEscritas()
{
    // What the voucher reaction writes: bare descriptions, and a typed
    // residence that is in the catalog.
    DocumentoCapturado d = Cotizacion();
    d.txtFormaPago = u"Por definir"_s;
    d.txtMetodoPago = u"Pago en una sola exhibición"_s;
    d.txtResidenciaFiscal = u"MEX"_s;
    d.txtNumCtaPag = u"  "_s;
    QString serie;
    const Rechazo r = ValidarCotizacion(d, &serie);
    // The failure message joins the refusal's text and the database error's description, so either
    // cause shows when the check fails.
    QVERIFY2(!r, qPrintable(r.texto + r.error.descripcion()));
    QCOMPARE(serie, u"CT"_s);
    QCOMPARE(d.txtNumCtaPag, u"  "_s);
}

void tst_GeneracionCotizacion::guardado()
{
    // Created before generating so that it gathers the printout the save produces.
    Impresora impresora;
    const ResultadoCotizacion r = GenerarDocumento(Cotizacion());
    QVERIFY2(r.guardado, qPrintable(r.error.descripcion() + r.mensaje));
    // The first quote on an empty base gets folio 1 and asks the window to restart.
    QCOMPARE(r.folio, 1);
    QVERIFY(r.reiniciar);
    QVERIFY(!r.errorImpresion.hay());

    const QList<QStringList> encabezado = Filas(
        u"SELECT CANCELADA, SUCURSAL, FOLIO, SERIE, MONEDA, SUBTOTAL, TOTAL, CLIENTE, NOMBRE, DIRECCION, "
        u"VENDEDOR, NOMVENDEDOR, GENFACTURA, QUE, QUIEN, DONDE, ALMACEN, FORMAPAGO, TIPODECOMPROBANTE, "
        u"USOCFDI, "
        u"TOTALIMPUESTOSTRASLADADOS, COMP_RELACIONADOS FROM COTIZACIONES"_s);
    QCOMPARE(encabezado.size(), 1);
    // SUBTOTAL 1250.5 is the line amounts 1000.5 × 1 plus 125 × 2 = 250. TOTAL 1450.58 is that
    // subtotal plus the 200.08 in transferred taxes.
    QCOMPARE(encabezado.first(), (QStringList{u"CANCELADA=0"_s,
                                              u"SUCURSAL=S1"_s,
                                              u"FOLIO=1"_s,
                                              u"SERIE=CT"_s,
                                              u"MONEDA=MXN - Peso Mexicano"_s,
                                              u"SUBTOTAL=1250.5"_s,
                                              u"TOTAL=1450.58"_s,
                                              u"CLIENTE=12"_s,
                                              u"NOMBRE=ABARROTES D'ORO"_s,
                                              u"DIRECCION=CALLE O'HIGGINS 5"_s,
                                              u"VENDEDOR=1"_s,
                                              u"NOMVENDEDOR=CAJERO"_s,
                                              u"GENFACTURA=S"_s,
                                              u"QUE=A"_s,
                                              u"QUIEN=CAJERO"_s,
                                              u"DONDE=CAJA-1"_s,
                                              u"ALMACEN=1"_s,
                                              u"FORMAPAGO=01 - Efectivo"_s,
                                              u"TIPODECOMPROBANTE=I - Ingreso"_s,
                                              u"USOCFDI=G03 - Gastos en general"_s,
                                              u"TOTALIMPUESTOSTRASLADADOS=200.08"_s,
                                              u"COMP_RELACIONADOS=0"_s}));
    // Both timestamps are read back as date-times and compared in seconds, 4 × 60.
    const QDateTime fecha = Valor(u"SELECT FECHA FROM COTIZACIONES"_s).toDateTime();
    const QDateTime cuando = Valor(u"SELECT CUANDO FROM COTIZACIONES"_s).toDateTime();
    QCOMPARE(fecha.secsTo(cuando), 4 * 60);

    // `PARTIDA` follows the order of the captured lines and `CONTROL` keeps each line's control
    // number. `COSTO` and `CLAVEUNIDAD` are filled from the article data, not from the capture.
    QCOMPARE(
        Filas(u"SELECT PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, UNIDAD, PRECIO, IMPORTE, COSTO, CONTROL, "
              u"CLAVEUNIDAD, CLAVEPREDIAL FROM DETCOT WHERE SERIE = 'CT' AND FOLIO = 1 ORDER BY PARTIDA"_s),
        (QList<QStringList>{{u"PARTIDA=1"_s, u"ARTICULO=C3"_s, u"DESCRIPCION=LLAVE D'ESTRIAS"_s,
                             u"CANTIDAD=1"_s, u"UNIDAD=PZA"_s, u"PRECIO=1000.5"_s, u"IMPORTE=1000.5"_s,
                             u"COSTO=40"_s, u"CONTROL=1"_s, u"CLAVEUNIDAD=H87"_s, u"CLAVEPREDIAL="_s},
                            {u"PARTIDA=2"_s, u"ARTICULO=A1"_s, u"DESCRIPCION=MONITOR"_s, u"CANTIDAD=2"_s,
                             u"UNIDAD=PZA"_s, u"PRECIO=125"_s, u"IMPORTE=250"_s, u"COSTO=40"_s,
                             u"CONTROL=2"_s, u"CLAVEUNIDAD=H87"_s, u"CLAVEPREDIAL="_s}}));
    // Two rows are saved under serie CT, folio 1, matching the two tax rows of the capture.
    QCOMPARE(FilasGuardadas(u"CT"_s, 1).size(), 2);
    // The capture's taxes went with the commit; the stock rows came with it.
    QVERIFY(FilasTemporales(DatosCotizaciones::FolioTemp).isEmpty());
    // Two stock rows for warehouse 1 came with the same commit.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ALMACEN = '1'"_s), 2);

    QCOMPARE(impresora.impresos.size(), 1);
    const auto &impreso = impresora.impresos.first();
    QVERIFY(!impreso.vistaPrevia);
    // Option 1 and folio 1 are what the printout receives; it is not a preview.
    QCOMPARE(impreso.impresion.opcion, qint16(1));
    QCOMPARE(impreso.impresion.folio, 1);
    // The printout has one row per quote line, and its columns must equal `ColumnasImpresion` in
    // order.
    QCOMPARE(impreso.filas.impresion.filas.size(), 2);
    QCOMPARE(impreso.filas.impresion.columnas, ColumnasImpresion());
    // The printed currency is the code alone, "MXN", though the header stores "MXN - Peso
    // Mexicano". The voucher type prints empty.
    QCOMPARE(Texto(impreso.filas.impresion.Valor(0, u"MONEDA"_s)), u"MXN"_s);
    QCOMPARE(Texto(impreso.filas.impresion.Valor(0, u"tipocomprobante"_s)), QString());
    QCOMPARE(Texto(impreso.filas.impresion.Valor(1, u"articulo"_s)), u"A1"_s);
    // Header totals repeat on every row, so the second line's row also carries the 200.08 in
    // transferred taxes.
    QCOMPARE(Texto(impreso.filas.impresion.Valor(1, u"totalimpuestostrasladados"_s)), u"200.08"_s);
}

// A transfer voucher saves zero subtotal, discount, taxes and total even when those fields were
// set. It keeps its retention field (2) and its lines' own amounts.
void tst_GeneracionCotizacion::traslado()
{
    DocumentoCapturado d = Cotizacion();
    d.txtTipoDeComprobante = u"T - Traslado"_s;
    d.TDBTotalImpuestosRetenidos = 3;
    d.tdbDescuento = 5;
    d.tdbRetencionIVA = 2;
    const ResultadoCotizacion r = GenerarDocumento(d);
    QVERIFY2(r.guardado, qPrintable(r.error.descripcion()));
    QCOMPARE(Filas(u"SELECT SUBTOTAL, DESCUENTO, TOTALIMPUESTOSTRASLADADOS, TOTALIMPUESTOSRETENIDOS, TOTAL, "
                   u"RETENCION1 FROM COTIZACIONES"_s),
             (QList<QStringList>{{u"SUBTOTAL=0"_s, u"DESCUENTO=0"_s, u"TOTALIMPUESTOSTRASLADADOS=0"_s,
                                  u"TOTALIMPUESTOSRETENIDOS=0"_s, u"TOTAL=0"_s, u"RETENCION1=2"_s}}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETCOT WHERE IMPORTE > 0"_s), 2);
    // The returned document carries the zeroed total as well, not only the saved row.
    QVERIFY(r.documento.tdbTotal.EsCero());
    // `TipoSinImportes` accepts the bare word and the "P - Pago" form but not an income voucher.
    QVERIFY(TipoSinImportes(u"Traslado"_s));
    QVERIFY(TipoSinImportes(u"P - Pago"_s));
    QVERIFY(!TipoSinImportes(u"I - Ingreso"_s));
}

// A quote's lines keep the six decimals of the line table, each amount the
// product of its quantity and price as kept, whatever its cell showed, so an
// invoice made from it issues the same figures.
void tst_GeneracionCotizacion::lineasConDecimales()
{
    DocumentoCapturado d = Cotizacion();
    // First line: 3.141593 × 86.206897 = 270.826984167…, saved as 270.826984 rather than the
    // cell's 270.8269841669. Second line: the quantity "1,000,000" is read with its separators as
    // 1000000.
    d.lineas = {DatosCotizaciones::Linea(u"C3"_s, u"LLAVE D'ESTRIAS"_s, u"3.141593"_s, u"86.206897"_s,
                                         u"270.8269841669"_s, 1),
                DatosCotizaciones::Linea(u"A1"_s, u"MONITOR"_s, u"1,000,000"_s, u"0.5555554"_s, u"0"_s, 2)};
    // The discount cell is set by column after the line is built, to check that it too keeps six
    // decimals: 11.1111111 is saved as 11.111111.
    d.lineas[1][ModMSFlexGrid::ColLinea::Descuento] = u"11.1111111"_s;
    const ResultadoCotizacion r = GenerarDocumento(d);
    QVERIFY2(r.guardado, qPrintable(r.error.descripcion() + r.mensaje));
    // Price 0.5555554 is kept as 0.555555, so the amount is 1000000 × 0.555555 = 555555, ignoring
    // the "0" in the line's amount cell.
    QCOMPARE(Filas(u"SELECT CANTIDAD, PRECIO, DESCUENTOART, IMPORTE FROM DETCOT WHERE SERIE = 'CT' AND FOLIO = 1 "
                   u"ORDER BY PARTIDA"_s),
             (QList<QStringList>{{u"CANTIDAD=3.141593"_s, u"PRECIO=86.206897"_s, u"DESCUENTOART=0"_s,
                                  u"IMPORTE=270.826984"_s},
                                 {u"CANTIDAD=1000000"_s, u"PRECIO=0.555555"_s, u"DESCUENTOART=11.111111"_s,
                                  u"IMPORTE=555555"_s}}));
}

// Expected next folio: 1 on an empty serie; 8 after 3 and 7, because gaps are not refilled; 3
// after 1 and 2 saved by branch S2 under the same serie CT.
void tst_GeneracionCotizacion::folios_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QList<int>>("guardados");
    QTest::addColumn<QString>("otraSucursal");
    QTest::addColumn<int>("folio");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::addRow("%s:primera", qPrintable(motor)) << motor << QList<int>{} << QString() << 1;
        QTest::addRow("%s:huecos no se llenan", qPrintable(motor))
            << motor << QList<int>{3, 7} << QString() << 8;
        QTest::addRow("%s:otra sucursal comparte la serie", qPrintable(motor))
            << motor << QList<int>{1, 2} << u"S2"_s << 3;
    }
}

void tst_GeneracionCotizacion::folios()
{
    QFETCH(QList<int>, guardados);
    QFETCH(QString, otraSucursal);
    QFETCH(int, folio);
    // Quotes are saved on S1 unless the row names another branch.
    for (int f : guardados)
        QVERIFY(DatosCotizaciones::Guardada(otraSucursal.isEmpty() ? u"S1"_s : otraSucursal, u"CT"_s, f));
    Impresora impresora;
    // The preview reports the folio the save will take without consuming it, so the save that
    // follows gets the same number.
    const ResultadoCotizacion vista = VistaPreviaDocumento(Cotizacion());
    QCOMPARE(vista.folio, folio);
    const ResultadoCotizacion r = GenerarDocumento(Cotizacion());
    QVERIFY2(r.guardado, qPrintable(r.error.descripcion()));
    QCOMPARE(r.folio, folio);
    // Exactly one S1 quote ends up with the new folio.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COTIZACIONES WHERE SUCURSAL = 'S1' AND FOLIO = ?"_s, {folio}),
             1);
}

void tst_GeneracionCotizacion::sinCertificado()
{
    // Emptying VARSIS leaves no certificate, and generation stops before writing any quote.
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    const ResultadoCotizacion r = GenerarDocumento(Cotizacion());
    QVERIFY(!r.guardado);
    QVERIFY(!r.reiniciar);
    // This case reports through `mensaje`, not through a refusal.
    QCOMPARE(r.mensaje, u"No hay Certificado de Sellos Digitales Cargado"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COTIZACIONES"_s), 0);
}

void tst_GeneracionCotizacion::fallaDeLineas()
{
    // Any insert into DETCOT now fails, so the header is written and then rolled back.
    QVERIFY(FallarEnTabla(u"DETCOT"_s, u"INSERT"_s));
    const QStringList antes = Cuentas();
    Impresora impresora;
    const ResultadoCotizacion r = GenerarDocumento(Cotizacion());
    QVERIFY(!r.guardado);
    QVERIFY(!r.reiniciar);
    QVERIFY(r.error.hay());
    // Counts equal to the snapshot prove the header insert was undone along with the failed lines.
    QCOMPARE(Cuentas(), antes);
    QVERIFY(impresora.impresos.isEmpty());
    // The failure leaves no transaction open on the main connection.
    QCOMPARE(Transaccion::Profundidad(ModEstandar::ConexionPrincipal()), 0);
    // The window keeps its capture: its taxes are still there to retry.
    QCOMPARE(FilasTemporales(DatosCotizaciones::FolioTemp).size(), 2);
}

void tst_GeneracionCotizacion::vistaPrevia()
{
    // A quote on branch S2 at folio 4 makes the preview's folio 5, since the serie is shared
    // across branches.
    QVERIFY(DatosCotizaciones::Guardada(u"S2"_s, u"CT"_s, 4));
    const QStringList antes = Cuentas();
    Impresora impresora;
    const ResultadoCotizacion r = VistaPreviaDocumento(Cotizacion());
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QVERIFY(!r.guardado);
    QVERIFY(!r.reiniciar);
    QCOMPARE(Cuentas(), antes);
    QCOMPARE(impresora.impresos.size(), 1);
    const auto &impreso = impresora.impresos.first();
    QVERIFY(impreso.vistaPrevia);
    QCOMPARE(impreso.impresion.opcion, qint16(1));
    QCOMPARE(impreso.impresion.folio, 5);
    // One row per line; header fields such as `FOLIO` and `nombre` repeat on each row, and
    // `CADENATIMBRE` stays empty.
    const FilasInforme &filas = impreso.filas.impresion;
    QCOMPARE(filas.filas.size(), 2);
    QCOMPARE(Texto(filas.Valor(0, u"FOLIO"_s)), u"5"_s);
    QCOMPARE(Texto(filas.Valor(0, u"nombre"_s)), u"ABARROTES D'ORO"_s);
    QCOMPARE(Texto(filas.Valor(0, u"precio"_s)), u"1000.5"_s);
    QCOMPARE(Texto(filas.Valor(0, u"CADENATIMBRE"_s)), QString());
    // The printout also carries an `IMPUESTOS` set with one row per tax row of the capture.
    QCOMPARE(impreso.filas.Buscar(u"IMPUESTOS"_s)->filas.size(), 2);
}

// Through the installed printouts: the preview writes no file, the
// generated quote its PDF into the branch's quote folder.
void tst_GeneracionCotizacion::impresaDeVerdad()
{
    QTemporaryDir carpeta;
    // Every branch's quote folder points at the temporary directory, which is removed when the
    // test ends.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTACOT = ?"_s, {carpeta.path()}));
    // Installs the real print and preview routines in place of the capturing printer.
    Reporte::InstalarImpresionCotizacion();
    RegistroCotizaciones::RegistrarVentanas();
    const ResultadoCotizacion vista = VistaPreviaDocumento(Cotizacion());
    QVERIFY2(!vista.error.hay(), qPrintable(vista.error.descripcion()));
    QVERIFY(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());
    const ResultadoCotizacion r = GenerarDocumento(Cotizacion());
    // The viewers are closed and the hooks cleared before any check that can fail. `QVERIFY`
    // returns at once, so a failure would otherwise leave them set for the next test.
    VisoresPrueba::CerrarVisores();
    Reporte::ImprimeCotizacion = nullptr;
    ReportePreview::VistaPreviaCotizacion = nullptr;
    QVERIFY2(r.guardado && !r.errorImpresion.hay(), qPrintable(r.errorImpresion.descripcion()));
    // The PDF is named after serie and folio, CT1.PDF.
    QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList{u"CT1.PDF"_s});
    QProcess p;
    // The test needs `pdftotext` on the path. "-layout" keeps columns aligned, and "-" sends the
    // text to standard output, which is read after the process finishes.
    p.start(u"pdftotext"_s, {u"-layout"_s, carpeta.filePath(u"CT1.PDF"_s), u"-"_s});
    QVERIFY(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(texto.contains(u"COTIZACION"_s) && texto.contains(u"ABARROTES D'ORO"_s), qPrintable(texto));
    QVERIFY(texto.contains(u"$1,450.58"_s));

    // The browser's reprint shows the quote and writes no file; only a
    // cancelled quote prints under the watermark.
    QVERIFY(QFile::remove(carpeta.filePath(u"CT1.PDF"_s)));
    // Installed again because the hooks were cleared above.
    Reporte::InstalarImpresionCotizacion();
    for (const bool cancelada : {false, true}) {
        // The same quote is marked active, then cancelled, before each reprint.
        QVERIFY(Ejecutar(u"UPDATE COTIZACIONES SET CANCELADA = ?"_s, {cancelada ? 1 : 0}));
        ErrorBD error;
        QVERIFY2(ReimprimirCotizacion({u"S1"_s, u"CT"_s, 1}, error), qPrintable(error.descripcion()));
        const QList<QPointer<VisorReporte>> visores = VisoresPrueba::Visores();
        QCOMPARE(visores.size(), 1);
        // The watermark is set only when the quote is cancelled.
        QCOMPARE(visores.first()->Pages()->marcaDeAgua.isNull(), !cancelada);
        VisoresPrueba::CerrarVisores();
    }
    Reporte::ImprimeCotizacion = nullptr;
    ReportePreview::VistaPreviaCotizacion = nullptr;
    // Reprinting only opens a viewer, so the folder stays empty once the PDF has been removed.
    QVERIFY(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());
}

// The preview of a long quote in its viewer: "Fin" and "Inicio" go to the
// last and the first page, Esc closes it.
void tst_GeneracionCotizacion::visor()
{
    Reporte::InstalarImpresionCotizacion();
    RegistroCotizaciones::RegistrarVentanas();
    DocumentoCapturado d = Cotizacion();
    d.lineas.clear();
    // Sixty lines of one unit at 10 each fill more than one page.
    for (int i = 1; i <= 60; ++i)
        d.lineas << DatosCotizaciones::Linea(u"A1"_s, u"MONITOR"_s, u"1"_s, u"10"_s, u"10"_s, i);
    // The line counter is set to match the sixty lines built by hand.
    d.PartidasFactura = 60;
    const ResultadoCotizacion r = VistaPreviaDocumento(d);
    // The hooks are cleared at once so a failing check below does not leave them installed.
    Reporte::ImprimeCotizacion = nullptr;
    ReportePreview::VistaPreviaCotizacion = nullptr;
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    const QList<QPointer<VisorReporte>> visores = VisoresPrueba::Visores();
    QCOMPARE(visores.size(), 1);
    VisorReporte *visor = visores.first();
    QVERIFY(visor->CantidadPaginas() > 1);
    const auto pulsar = [visor](int posicion) {
        // `value` gives null for a position past the toolbar's last action, and `QVERIFY` reports
        // that instead of dereferencing it.
        QAction *accion = visor->Toolbar->actions().value(posicion);
        QVERIFY(accion);
        accion->trigger();
    };
    // Action 20 moves to the last page and action 17 to the first, with page numbers counted from
    // 0.
    pulsar(20);
    QCOMPARE(visor->PaginaActual(), visor->CantidadPaginas() - 1);
    pulsar(17);
    QCOMPARE(visor->PaginaActual(), 0);
    QTest::keyClick(visor, Qt::Key_Escape);
    // The `QPointer` list comes back empty because Esc destroyed the viewer.
    QVERIFY(VisoresPrueba::Visores().isEmpty());
}

#include "tst_GeneracionCotizacion.moc"
