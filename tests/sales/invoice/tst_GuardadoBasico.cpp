/*
 * Tests the window-free path that checks, saves and prints a quote or invoice, and the window that
 * calls that path by slot name. The data functions give every row a "motor" column; init reads it
 * to build a fresh fixture database for that engine, skipping PostgreSQL rows when no server is
 * available, and cleanup empties the fixture. The workstation name is a global shared with the
 * code under test: PrepararBase sets it and each cleanup clears it. An ImpresoraCotizacion created
 * in a test captures what the path prints or previews. Row counts of the touched tables are taken
 * before and after a call to prove nothing was written.
 */
#include "BaseDePrueba.h"
#include "DatosFacturacion.h"
#include "FilasLeidas.h"
#include "ImpresoraCotizacion.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "sales/invoice/GuardadoBasico.h"
#include "sales/invoice/frmFacturacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "output/OrigenDatos.h"
#include "output/Reporte.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;
using DatosFacturacion::FallarEn;

using Cambio = std::function<void(DocumentoCapturado &)>;
// Both types must be registered as metatypes so that QTest::addColumn and QFETCH can carry a
// document-changing lambda and an icon value in data rows.
Q_DECLARE_METATYPE(Cambio)
Q_DECLARE_METATYPE(Mensajes::Icono)

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

// This kind name serves as the document kind in Valido, as the kind read back by
// LeerFilasImpresionBasica, and as the entry Abrir adds to the window's combo.
const QString Cotizacion = u"Cotizaciones"_s;
const QString Factura = u"Factura"_s;
// The workstation name the save stamps on each header and line, expected back as DONDE=CAJA-1.
const QString Equipo = u"CAJA-1"_s;

QStringList Linea(const QString &articulo, const QString &descripcion, const QString &cantidad,
                  const QString &precio, const QString &importe)
{
    // Twenty empty cells are created so that any ColLinea index below twenty can be assigned.
    QStringList linea(20);
    linea[ColLinea::Articulo] = articulo;
    linea[ColLinea::Descripcion] = descripcion;
    linea[ColLinea::Cantidad] = cantidad;
    // The unit is padded on purpose; the saved line must read UNIDAD=PZA, trimmed.
    linea[ColLinea::Unidad] = u" PZA "_s;
    linea[ColLinea::Precio] = precio;
    // Every line carries tax 16 and discount 0, which the detail rows expect as IMPUESTO=16 and
    // DESCUENTOART=0.
    linea[ColLinea::Impuesto] = u"16"_s;
    linea[ColLinea::Descuento] = u"0"_s;
    linea[ColLinea::Importe] = importe;
    return linea;
}

// A quote of branch S1 (quote series C) in dollars that passes every check,
// with an apostrophe in the customer's name, address and an article.
DocumentoCapturado Valido(const QString &tipo = Cotizacion)
{
    // Every field is set so that each check passes. The rejection rows then change exactly one
    // field, and the checks after that field are never reached.
    DocumentoCapturado d;
    d.cmbDocumento = tipo;
    d.cmbSucursal = u"S1"_s;
    // Only the leading code of this warehouse text is saved, as ALMACEN=2.
    d.CmbAlmacen = u" 2 Bodega"_s;
    d.txtLugarExpedicion = u"64000"_s;
    d.txtRegimen = u"601"_s;
    d.txtNombreCliente = u"ABARROTES D'ORO"_s;
    d.txtRFC = u"AES020202CD2"_s;
    d.txtDireccion = u"CALLE O'HIGGINS 5"_s;
    d.txtColonia = u"CENTRO"_s;
    d.txtCiudad = u"MONTERREY"_s;
    d.txtEstado = u"NUEVO LEON"_s;
    // The double space and lower-case accented letter exercise the upper-casing rule: the header
    // expects "benito juÁrez", with the run of spaces collapsed and only the accented letter
    // raised.
    d.txtDelegacion = u"benito  juárez"_s;
    d.txtCodigoPostal = u"64000"_s;
    d.txtPais = u"MEXICO"_s;
    d.txtCorreoElectronico = u"compras@oro.mx"_s;
    d.txtMetodoPago = u"PUE"_s;
    d.txtNumCtaPag = u"1234"_s;
    // The double space survives validation (see pasan) but is saved collapsed, as
    // OBSERVACIONES=entrega urgente.
    d.txtObservaciones = u"entrega  urgente"_s;
    d.txtIngresoPor = u"VENTA"_s;
    d.txtDescuento = u"Descuento cliente"_s;
    d.txtDescripRet1 = u"Ret. IVA"_s;
    d.txtImporteLetra = u"DOSCIENTOS SESENTA Y CINCO DOLARES 00/100 USD"_s;
    d.cmbTipoMoneda = u"DOLARES"_s;
    // Six decimals are read exactly and must come back unchanged as TIPOCAMBIO=17.123456.
    d.tdbTipoCambio = Decimal::Leer(u"17.123456"_s);
    d.tdbSubtotal = 250;
    d.tdbImpuesto = 40;
    d.tdbIeps = Decimal::Leer(u"1.5"_s);
    d.tdbDescuento = 10;
    d.tdbTotal = 265;
    d.tdbPlazo = 30;
    d.tdbPorcentajeIva = 16;
    // The IVA retention (5) and the other retentions (2.25) are expected to be saved separately as
    // RETENCION1 and RETENCION2, and together as RETIVA=7.25 (5 + 2.25).
    d.tdbRetencionIVA = 5;
    d.tdbOtrasRetenciones = Decimal::Leer(u"2.25"_s);
    d.tdbRetencionISR = 1;
    d.chkImpuestoPartida = true;
    d.TextoPagare = u"3/30"_s;
    d.TextoServicio = u"Servicio a domicilio"_s;
    // The second line is deliberately untidy: the quantity is padded, the price has a thousands
    // separator, and the amount cell says 50. The saved line must show CANTIDAD=0.5, PRECIO=1000
    // and IMPORTE=500, because the amount is recomputed as 0.5 × 1000.
    d.lineas = {Linea(u"C3"_s, u"llave d'estrias"_s, u"2"_s, u"100.00"_s, u"200.00"_s),
                Linea(u"A1"_s, u"monitor  24"_s, u" 0.5 "_s, u"1,000"_s, u"50"_s)};
    // The line count must agree with the two lines. Setting it to 0 alone triggers the "sin
    // partidas" rejection.
    d.PartidasFactura = 2;
    return d;
}

using FilasLeidas::Filas;
using FilasLeidas::Texto;

// The print rows' columns by name.
QStringList Columnas(const FilasInforme &filas, int fila, const QStringList &nombres)
{
    // Each cell is rendered as "name=value" through Texto, so a mismatch shows up in the failure
    // output as readable text.
    QStringList celdas;
    for (const QString &nombre : nombres)
        celdas << nombre + u'=' + Texto(filas.Valor(fila, nombre));
    return celdas;
}

// How many rows each table a document could touch holds.
QStringList Cuentas()
{
    // Used as a before/after snapshot: equal lists prove that a rejected, failed or previewed
    // document wrote nothing to any of these six tables.
    QStringList cuentas;
    for (const char *tabla : {"COTIZACIONES", "DETCOT", "FACTURAS", "DETFAC", "DATOSELECTRONICA", "IMPUESTOS"})
        cuentas << QString::fromLatin1(tabla) + u' ' +
                       QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabla)));
    return cuentas;
}

using Impresora = ImpresoraCotizacion;

// The fixture, with quotes of S1 in series C, which another branch has used
// up to 7, and a seal certificate stored.
bool PrepararBase(BaseDePrueba &base, const QString &motor)
{
    // The workstation name is set before the fixture is built. The && chain stops at the first
    // statement that fails and returns false, which makes init's QVERIFY fail the row.
    ModEstandar::NombreEquipo = Equipo;
    // The S2 quote with folio 7 shows that series C is numbered across branches: S1's next quote
    // is 8, not 1. The certificate file name is what the save's certificate check needs;
    // sinCertificado deletes VARSIS to remove it.
    return DatosFacturacion::Preparar(base, motor) && Ejecutar(u"UPDATE SUCURSALES SET SERIECOTIZACIONES = 'C'"_s) &&
           Ejecutar(u"INSERT INTO COTIZACIONES (CANCELADA, SUCURSAL, SERIE, FOLIO) VALUES (0, 'S2', 'C', 7)"_s) &&
           Ejecutar(u"UPDATE VARSIS SET ARCHCERTIFICADO = 'csd.cer'"_s);
}

} // namespace

// The superseded generation path without a window: its checks, the save of
// header and lines as one transaction, and the quote's print rows.
class tst_GuardadoBasico : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row; it reads the "motor" column, so every *_data function here must
    // provide that column.
    void init();
    void cleanup();

    void rechazos_data();
    void rechazos();
    void pasan_data();
    void pasan();
    void guardado_data();
    void guardado();
    // These tests need no other data than the engine, so AgregarMotores supplies only the "motor"
    // rows.
    void folioOtraEstacion_data() { AgregarMotores(); }
    void folioOtraEstacion();
    void sinCertificado_data() { AgregarMotores(); }
    void sinCertificado();
    void falla_data();
    void falla();
    void impresion_data() { AgregarMotores(); }
    void impresion();
    void vistaPrevia_data() { AgregarMotores(); }
    void vistaPrevia();

private:
    // One fixture object is reused for every row; PrepararBase rebuilds it in init and Limpiar
    // releases it in cleanup.
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_GuardadoBasico)

void tst_GuardadoBasico::init()
{
    QFETCH(QString, motor);
    // Skipping happens before PrepararBase, so a missing PostgreSQL server never reaches the
    // fixture code.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(PrepararBase(m_base, motor));
}

void tst_GuardadoBasico::cleanup()
{
    // The global name is cleared so that it cannot leak into tests that do not set it.
    ModEstandar::NombreEquipo.clear();
    m_base.Limpiar();
}

void tst_GuardadoBasico::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Cambio>("cambio");
    // caja is the object name of the rejected box, or empty when the message belongs to no box.
    // pintar and enfocar say whether that box is painted as rejected and given focus. blancas
    // lists the boxes painted white because they passed before the failing check.
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<Mensajes::Icono>("icono");
    QTest::addColumn<bool>("pintar");
    QTest::addColumn<bool>("enfocar");
    QTest::addColumn<QStringList>("blancas");

    const QString kantelo = u"Kantelo"_s;
    const auto exc = Mensajes::Icono::Exclamacion;
    // The order of this list is the order in which the issuer boxes are checked. A failure at
    // position n therefore leaves the first n boxes white: Colonia is fourth, so first(3); Pais is
    // eighth, so first(7).
    const QStringList emisor = {u"txtLugarExpedicion"_s, u"txtRegimen"_s, u"txtDireccion"_s, u"txtColonia"_s,
                                u"txtCiudad"_s,          u"txtEstado"_s,  u"txtCodigoPostal"_s, u"txtPais"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *caso, Cambio cambio, const QString &caja, const QString &texto,
                              const QString &titulo, Mensajes::Icono icono, bool marcar, bool enfocar,
                              const QStringList &blancas) {
            QTest::newRow(NombreFila(motor, caso))
                << motor << cambio << caja << texto << titulo << icono << marcar << enfocar << blancas;
        };
        // The branch's message keeps the focus where it was.
        fila("sucursal en blanco", [](DocumentoCapturado &d) { d.cmbSucursal.clear(); }, u"cmbSucursal"_s,
             u"El campo Sucursal es requerido"_s, u"Kantelo (Validando  el campo Sucursal)"_s, exc, true, false, {});
        // This kind has no series configured for branch S1, so the rejection names no box and
        // neither paints nor focuses. It fails before any issuer box is reached, so no box is
        // white.
        fila("tipo sin serie en la sucursal", [](DocumentoCapturado &d) { d.cmbDocumento = u"Nota de Cargo"_s; }, {},
             u"No ha ingresado la Serie para facturas en Formato de Impresion para NOTAS DE CARGO en los Datos de "
             u"Sucursales."_s,
             u"Kantelo (validando folios)"_s, exc, false, false, {});
        // The Colonia and Pais rows expect a different title string from the Sucursal row, and the
        // test pins that difference exactly.
        fila("colonia en blanco", [](DocumentoCapturado &d) { d.txtColonia = u"  "_s; }, u"txtColonia"_s,
             u"El campo Colonia es requerido"_s, u"ZORVATFAC (Validando  el campo Colonia)"_s, exc, true, true,
             emisor.first(3));
        fila("país en blanco", [](DocumentoCapturado &d) { d.txtPais.clear(); }, u"txtPais"_s,
             u"El campo Pais es requerido"_s, u"ZORVATFAC (Validando  el campo Pais)"_s, exc, true, true,
             emisor.first(7));
        // A name of one space counts as blank. All eight issuer boxes are white, but the name box
        // itself never appears among the white boxes.
        fila("nombre en blanco", [](DocumentoCapturado &d) { d.txtNombreCliente = u" "_s; }, u"txtNombreCliente"_s,
             MensajeNombreRequerido, kantelo, exc, true, true, emisor);
        fila("RFC en blanco", [](DocumentoCapturado &d) { d.txtRFC.clear(); }, u"txtRFC"_s, MensajeRFCRequerido,
             kantelo, exc, true, true, emisor);
        fila("RFC mal formado", [](DocumentoCapturado &d) { d.txtRFC = u"AES0202"_s; }, u"txtRFC"_s, MensajeRFC,
             TituloRFC, exc, true, true, emisor);
        // Once the RFC passes it is added to the white boxes, so every check after it expects the
        // issuer list plus txtRFC.
        fila("método de pago en blanco", [](DocumentoCapturado &d) { d.txtMetodoPago = u"  "_s; },
             u"txtMetodoPago"_s, MensajeMetodoPagoRequerido, kantelo, exc, true, true, emisor + QStringList{u"txtRFC"_s});
        // The padded " 123 " is rejected as three digits, so the account is measured after
        // trimming; " 4321 " in pasan passes.
        fila("cuenta de 3", [](DocumentoCapturado &d) { d.txtNumCtaPag = u" 123 "_s; }, u"txtNumCtaPag"_s,
             u"En el NumDeCuenta La longitud minima para esta campo es de 4 digitos"_s, kantelo, exc, true, true,
             emisor + QStringList{u"txtRFC"_s});
        fila("cuenta de 1", [](DocumentoCapturado &d) { d.txtNumCtaPag = u"9"_s; }, u"txtNumCtaPag"_s,
             u"En el NumDeCuenta La longitud minima para esta campo es de 4 digitos"_s, kantelo, exc, true, true,
             emisor + QStringList{u"txtRFC"_s});
        // A plain box, with no icon and no title of its own.
        fila("dólares sin tipo de cambio", [](DocumentoCapturado &d) { d.tdbTipoCambio = Decimal(); }, {},
             MensajeTipoCambioBasico, kantelo, Mensajes::Icono::Ninguno, false, false,
             emisor + QStringList{u"txtRFC"_s});
        // The line-count check comes after the exchange-rate check, so its white boxes are the
        // same as the exchange-rate row's.
        fila("sin partidas", [](DocumentoCapturado &d) { d.PartidasFactura = 0; }, {}, MensajePartidasBasico,
             u"Kantelo (validando partidas)"_s, exc, false, false, emisor + QStringList{u"txtRFC"_s});
    }
}

// Each check stops the path with its own message, title, icon, paint and
// focus; the boxes that passed before it are painted white; nothing is
// written.
void tst_GuardadoBasico::rechazos()
{
    QFETCH(Cambio, cambio);
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    QFETCH(Mensajes::Icono, icono);
    QFETCH(bool, pintar);
    QFETCH(bool, enfocar);
    QFETCH(QStringList, blancas);
    // Starting from a valid document, each row's change breaks exactly one check.
    DocumentoCapturado doc = Valido();
    cambio(doc);
    const QStringList antes = Cuentas();
    // Recording messages while validating proves that ValidarDocumentoBasico shows nothing itself;
    // it only returns the Rechazo for its caller to present.
    MensajesGrabadora mensajes;
    // Preset to a marker value; these rejection rows assert nothing about the series after the
    // call.
    QString serie = u"anterior"_s;
    const Rechazo r = ValidarDocumentoBasico(doc, &serie);
    // A Rechazo converts to true when the document was refused. error.hay() being false shows the
    // refusal came from a check, not from the database.
    QVERIFY(r);
    QVERIFY(!r.error.hay());
    QCOMPARE(r.caja, caja);
    QCOMPARE(r.texto, texto);
    QCOMPARE(r.titulo, titulo);
    QCOMPARE(r.icono, icono);
    QCOMPARE(r.pintar, pintar);
    QCOMPARE(r.enfocar, enfocar);
    QCOMPARE(r.blancas, blancas);
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(Cuentas(), antes);
}

void tst_GuardadoBasico::pasan_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<QString>("serie");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The series defaults to C, the quote series PrepararBase gives S1; only the invoice row
        // expects the fixture's series A.
        const auto fila = [&](const char *caso, Cambio cambio, const QString &serie = u"C"_s) {
            QTest::newRow(NombreFila(motor, caso)) << motor << cambio << serie;
        };
        fila("cotización", [](DocumentoCapturado &) {});
        fila("factura", [](DocumentoCapturado &d) { d.cmbDocumento = Factura; }, u"A"_s);
        // An all-blank account number counts as absent and is not held to the four-digit minimum.
        fila("sin cuenta", [](DocumentoCapturado &d) { d.txtNumCtaPag = u"   "_s; });
        fila("cuenta de 4", [](DocumentoCapturado &d) { d.txtNumCtaPag = u" 4321 "_s; });
        // In pesos the exchange rate is not looked at.
        fila("pesos sin tipo de cambio", [](DocumentoCapturado &d) {
            d.cmbTipoMoneda = u"PESOS"_s;
            d.tdbTipoCambio = Decimal();
        });
        fila("MXN sin tipo de cambio", [](DocumentoCapturado &d) {
            d.cmbTipoMoneda = u"MXN"_s;
            d.tdbTipoCambio = Decimal();
        });
    }
}

// A document that passes every check: the series of its kind, and the
// texts the save writes normalised.
void tst_GuardadoBasico::pasan()
{
    QFETCH(Cambio, cambio);
    QFETCH(QString, serie);
    DocumentoCapturado doc = Valido();
    cambio(doc);
    // Extra spaces are added after the row's change so that the test can see which boxes
    // validation collapses in place.
    doc.txtDireccion = u"CALLE  O'HIGGINS   5"_s;
    doc.txtNombreCliente = u"ABARROTES   D'ORO"_s;
    doc.txtObservaciones = u"entrega  urgente"_s;
    // Left empty so that the comparison below shows the series was written by the call.
    QString serieActual;
    const Rechazo r = ValidarDocumentoBasico(doc, &serieActual);
    QVERIFY2(!r, qPrintable(r.texto));
    QCOMPARE(serieActual, serie);
    // Even on success the result lists the boxes to paint white: the eight issuer boxes plus the
    // RFC, in check order.
    QCOMPARE(r.blancas, (QStringList{u"txtLugarExpedicion"_s, u"txtRegimen"_s, u"txtDireccion"_s, u"txtColonia"_s,
                                     u"txtCiudad"_s, u"txtEstado"_s, u"txtCodigoPostal"_s, u"txtPais"_s,
                                     u"txtRFC"_s}));
    // Validation rewrites the document it is given, collapsing each run of spaces in the address
    // and the name to one.
    QCOMPARE(doc.txtDireccion, u"CALLE O'HIGGINS 5"_s);
    QCOMPARE(doc.txtNombreCliente, u"ABARROTES D'ORO"_s);
    // The observations are no box the path normalises.
    QCOMPARE(doc.txtObservaciones, u"entrega  urgente"_s);
}

void tst_GuardadoBasico::guardado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("encabezado");
    QTest::addColumn<QString>("detalle");
    QTest::addColumn<qint32>("folio");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Series C goes on after the other branch's quote 7.
        QTest::newRow(NombreFila(motor, "cotización"))
            << motor << Cotizacion << u"C"_s << u"COTIZACIONES"_s << u"DETCOT"_s << 8;
        // The fixture's invoices.
        QTest::newRow(NombreFila(motor, "factura"))
            << motor << Factura << u"A"_s << u"FACTURAS"_s << u"DETFAC"_s << 127;
    }
}

// Header and lines of the kind's tables, every value bound as typed: the
// fixed customer '1' and salesman 1, no previous document, the dollar's
// first letter, texts (apostrophes included) exactly as captured, the
// address passed through the upper-casing rule; dated four minutes before
// the server's time of the save.
void tst_GuardadoBasico::guardado()
{
    QFETCH(QString, tipo);
    QFETCH(QString, serie);
    QFETCH(QString, encabezado);
    QFETCH(QString, detalle);
    QFETCH(qint32, folio);
    const DocumentoCapturado doc = Valido(tipo);
    // Preset to -1 so that the comparison proves the call wrote the folio it took.
    qint32 tomado = -1;
    ErrorBD error;
    QVERIFY2(InsertarDocumentoBasico(doc, serie, &tomado, &error), qPrintable(error.descripcion()));
    QCOMPARE(tomado, folio);

    // Filas returns each row as "COLUMN=value" strings, with <nulo> for NULL (see FOLIOANTERIOR),
    // so the whole header can be compared as a list.
    const QList<QStringList> filas =
        Filas(u"SELECT "_s + ColumnasEncabezadoBasico().join(u", "_s) + u" FROM "_s + encabezado +
                  u" WHERE SERIE = ? AND FOLIO = ?"_s,
              {serie, folio});
    QCOMPARE(filas.size(), 1);
    QStringList fila = filas.first();
    // The header query has 57 columns. The two clock-dependent values are removed by position
    // before the exact comparison: first index 6, then index 49 of the shortened list, the slot
    // between QUIEN and DONDE. The remaining 55 entries must match below.
    QCOMPARE(fila.size(), 57);
    const QString fecha = fila.takeAt(6);
    const QString cuando = fila.takeAt(49);
    QCOMPARE(fila, (QStringList{
                       u"CANCELADA=0"_s,
                       u"SUCURSAL=S1"_s,
                       u"FOLIO="_s + QString::number(folio),
                       u"SERIE="_s + serie,
                       u"MONEDA=D"_s,
                       u"TIPOCAMBIO=17.123456"_s,
                       u"SUBTOTAL=250"_s,
                       u"TOTALIMPUESTO=40"_s,
                       u"IEPS=1.5"_s,
                       u"PORCENTAJEIEPS=0"_s,
                       u"DESCRIPDESCUENTO=Descuento cliente"_s,
                       u"DESCUENTO=10"_s,
                       u"TOTAL=265"_s,
                       u"CLIENTE=1"_s,
                       u"NOMBRE=ABARROTES D'ORO"_s,
                       u"DIRECCION=CALLE O'HIGGINS 5"_s,
                       u"COLONIA=CENTRO"_s,
                       u"CIUDAD=MONTERREY"_s,
                       u"ESTADO=NUEVO LEON"_s,
                       u"DELEGACION=benito juÁrez"_s,
                       u"CP=64000"_s,
                       u"RFC=AES020202CD2"_s,
                       u"PAIS=MEXICO"_s,
                       u"PLAZO=30"_s,
                       u"VENDEDOR=1"_s,
                       u"NOMVENDEDOR=CAJERO"_s,
                       u"FOLIOANTERIOR=<nulo>"_s,
                       u"SERIEANTERIOR="_s,
                       u"CORREO=compras@oro.mx"_s,
                       u"OBSERVACIONES=entrega urgente"_s,
                       u"GENFACTURA=S"_s,
                       u"INGRESOPOR=VENTA"_s,
                       u"PORCENTAJEIVA=16"_s,
                       u"IMPUESTOPARTIDA=1"_s,
                       u"PAGARE=3/30"_s,
                       u"GARANTIA="_s,
                       u"SERVICIO=Servicio a domicilio"_s,
                       u"PROMOCION="_s,
                       u"CUPON="_s,
                       u"DESGLOCE=0"_s,
                       u"RETIVA=7.25"_s,
                       u"RETISR=1"_s,
                       u"RETENCION1=5"_s,
                       u"RETENCION2=2.25"_s,
                       u"DESCRIPRET1=Ret. IVA"_s,
                       u"DESCRIPRET2="_s,
                       u"LETRA=DOSCIENTOS SESENTA Y CINCO DOLARES 00/100 USD"_s,
                       u"QUE=A"_s,
                       u"QUIEN=CAJERO"_s,
                       u"DONDE=CAJA-1"_s,
                       u"METODOPAGO=PUE"_s,
                       u"LUGAREXPEDICION=64000"_s,
                       u"REGIMEN=601"_s,
                       u"NUMCTAPAG=1234"_s,
                       u"ALMACEN=2"_s,
                   }));
    // Both removed values are parsed as ISO timestamps with milliseconds. Their difference must be
    // exactly 240 seconds, and the later one must lie within two minutes of the test machine's
    // clock.
    const QDateTime fechaDocumento = QDateTime::fromString(fecha.section(u'=', 1), Qt::ISODateWithMs);
    const QDateTime horaGuardado = QDateTime::fromString(cuando.section(u'=', 1), Qt::ISODateWithMs);
    QVERIFY2(fechaDocumento.isValid() && horaGuardado.isValid(), qPrintable(fecha + u' ' + cuando));
    QCOMPARE(fechaDocumento.secsTo(horaGuardado), 240);
    QVERIFY(qAbs(horaGuardado.secsTo(QDateTime::currentDateTime())) < 120);

    // Lines are read in PARTIDA order, so partida 1 is the first captured line and partida 2 the
    // second.
    QCOMPARE(Filas(u"SELECT FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, UNIDAD, PRECIO, IMPUESTO, "
                   u"DESCUENTOART, IMPORTE, QUE, QUIEN, DONDE FROM "_s +
                       detalle + u" WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA"_s,
                   {serie, folio}),
             (QList<QStringList>{
                 {u"FOLIO="_s + QString::number(folio), u"SERIE="_s + serie, u"PARTIDA=1"_s, u"ARTICULO=C3"_s,
                  u"DESCRIPCION=llave d'estrias"_s, u"CANTIDAD=2"_s, u"UNIDAD=PZA"_s, u"PRECIO=100"_s,
                  u"IMPUESTO=16"_s, u"DESCUENTOART=0"_s, u"IMPORTE=200"_s, u"QUE=A"_s, u"QUIEN=CAJERO"_s,
                  u"DONDE=CAJA-1"_s},
                 // The amount is the quantity at the price as stored, not what its cell showed.
                 {u"FOLIO="_s + QString::number(folio), u"SERIE="_s + serie, u"PARTIDA=2"_s, u"ARTICULO=A1"_s,
                  u"DESCRIPCION=monitor 24"_s, u"CANTIDAD=0.5"_s, u"UNIDAD=PZA"_s, u"PRECIO=1000"_s,
                  u"IMPUESTO=16"_s, u"DESCUENTOART=0"_s, u"IMPORTE=500"_s, u"QUE=A"_s, u"QUIEN=CAJERO"_s,
                  u"DONDE=CAJA-1"_s}}));
    // Both detail rows must carry the header's CUANDO value, which ties the lines to the header
    // written in the same save.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM "_s + detalle + u" WHERE CUANDO = (SELECT CUANDO FROM "_s +
                         encabezado + u" WHERE SERIE = ? AND FOLIO = ?)"_s,
                         {serie, folio}),
             2);
}

// Another workstation saving a quote of the series in another branch holds
// this save's folio back until it commits; this one then takes the next.
void tst_GuardadoBasico::folioOtraEstacion()
{
    // The other workstation uses its own connection and claims folio 8 of series C for branch S2,
    // the folio this save would otherwise take.
    OtraEstacion otra(m_base, [](QSqlDatabase &db) {
        QSqlQuery q(db);
        return q.exec(u"INSERT INTO COTIZACIONES (CANCELADA, SUCURSAL, SERIE, FOLIO) VALUES (0, 'S2', 'C', 8)"_s);
    });
    // Fails the test with the other station's reason if its insert could not be prepared.
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla()));
    otra.Pedir();
    qint32 folio = 0;
    ErrorBD error;
    // The save runs while the other station's insert of folio 8 is pending.
    const bool guardado = InsertarDocumentoBasico(Valido(), u"C"_s, &folio, &error);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
    // Only PostgreSQL is required to show that the save waited; on the other engine the outcome
    // alone is checked.
    if (m_base.motor == u"pg"_s)
        QVERIFY2(otra.SeVioEsperar(), "no esperó a la otra estación");
    QVERIFY2(guardado, qPrintable(error.descripcion()));
    // Having seen the other station's 8, the save takes 9.
    QCOMPARE(folio, 9);
}

// With no seal certificate stored nothing begins: folio 0, no row, and no
// failure to report; the preview shows no folio either.
void tst_GuardadoBasico::sinCertificado()
{
    // Removing every system-variables row removes the stored certificate name that PrepararBase
    // set.
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    const QStringList antes = Cuentas();
    qint32 folio = -1;
    ErrorBD error;
    // The call still reports success, and no error is set: a missing certificate is not a database
    // failure. The folio 0 is what tells the caller that nothing was saved.
    QVERIFY(InsertarDocumentoBasico(Valido(), u"C"_s, &folio, &error));
    QVERIFY(!error.hay());
    QCOMPARE(folio, 0);
    QCOMPARE(Cuentas(), antes);
    folio = -1;
    // The preview folio is also 0, so a preview would show no number.
    QVERIFY(FolioVistaPreviaBasica(Valido(), u"C"_s, &folio, &error));
    QCOMPARE(folio, 0);
}

void tst_GuardadoBasico::falla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "encabezado")) << motor << u"COTIZACIONES"_s;
        QTest::newRow(NombreFila(motor, "segunda línea")) << motor << u"DETCOT"_s;
    }
}

// A statement that fails gives the whole document up: no header, no line,
// folio 0, and the database's reason.
void tst_GuardadoBasico::falla()
{
    QFETCH(QString, tabla);
    // For the line table, the trigger fires only on partida 2, so the header and the first line
    // are inserted before the statement fails. SQLite can abort inside the trigger. PostgreSQL
    // needs a trigger function first, and the trigger then runs it for each row.
    if (tabla == u"DETCOT")
        // The first line goes in; the second one fails.
        QVERIFY(ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE"
                    ? Ejecutar(u"CREATE TRIGGER FALLA BEFORE INSERT ON DETCOT WHEN NEW.PARTIDA = 2 "
                               u"BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"_s)
                    : Ejecutar(u"CREATE FUNCTION FALLA() RETURNS trigger AS $$ BEGIN IF NEW.PARTIDA = 2 THEN "
                               u"RAISE EXCEPTION 'falla de prueba'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s) &&
                          Ejecutar(u"CREATE TRIGGER FALLA BEFORE INSERT ON DETCOT FOR EACH ROW EXECUTE FUNCTION "
                                   u"FALLA()"_s));
    else
        QVERIFY(FallarEn(tabla, u"INSERT"_s));
    const QStringList antes = Cuentas();
    qint32 folio = -1;
    ErrorBD error;
    // The save returns false, resets the folio to 0 and carries the database's message.
    QVERIFY(!InsertarDocumentoBasico(Valido(), u"C"_s, &folio, &error));
    QCOMPARE(folio, 0);
    QVERIFY2(error.descripcion().contains(u"falla de prueba"_s), qPrintable(error.descripcion()));
    // Equal counts prove that the header and any earlier line were rolled back with the failing
    // statement.
    QCOMPARE(Cuentas(), antes);
    // The global open-transaction count must return to 0, or the next save would run inside a
    // leftover transaction.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    // The next save is not held back by the one that failed.
    QVERIFY(Ejecutar(u"DROP TRIGGER FALLA"_s + (m_base.motor == u"pg"_s ? u" ON "_s + tabla : QString())));
    QVERIFY2(InsertarDocumentoBasico(Valido(), u"C"_s, &folio, &error), qPrintable(error.descripcion()));
    // The failed attempt used up no folio: the next save still gets 8.
    QCOMPARE(folio, 8);
}

// A saved quote prints with its rows: one per line in order, the header's
// and the electronic data's columns on each, and the columns the old query
// computed made here: the stamp string, the approval year and number, the
// currency's name, the district and the IEPS caption.
void tst_GuardadoBasico::impresion()
{
    DocumentoCapturado doc = Valido();
    // Setting this flag makes the captured print carry desglose 1.
    doc.chkDesgloceIva = true;
    Impresora impresora;
    qint32 folio = 0;
    ErrorBD error;
    QVERIFY2(InsertarDocumentoBasico(doc, u"C"_s, &folio, &error), qPrintable(error.descripcion()));
    // Option 1 is a real print; vistaPrevia uses 2 for a preview.
    QVERIFY2(ImprimirDocumentoBasico(doc, u"C"_s, folio, 1, &error), qPrintable(error.descripcion()));
    QCOMPARE(impresora.impresos.size(), 1);
    const Impresora::Impreso &impreso = impresora.impresos.first();
    QVERIFY(!impreso.vistaPrevia);
    QCOMPARE(impreso.impresion.serie, u"C"_s);
    QCOMPARE(impreso.impresion.folio, 8);
    QCOMPARE(impreso.impresion.opcion, qint16(1));
    QCOMPARE(impreso.impresion.impuestoPartida, qint16(1));
    QCOMPARE(impreso.impresion.desglose, qint16(1));
    const FilasInforme &filas = impreso.filas.impresion;
    // The print has one row per document line and 62 columns; header and electronic-data values
    // repeat on every row.
    QCOMPARE(filas.columnas.size(), 62);
    QCOMPARE(filas.filas.size(), 2);
    // Not stamped: no stamp string.
    const QStringList columnas = {u"sucursal"_s, u"FOLIO"_s,  u"SERIE"_s,        u"articulo"_s,     u"cantidad"_s,
                                  u"UNIDAD"_s,   u"nombre"_s, u"CADENATIMBRE"_s, u"aniono"_s,       u"MONEDA"_s,
                                  u"DELEGacion"_s, u"PORIEPS"_s, u"tipocomprobante"_s, u"ADDENDA"_s, u"letra"_s};
    // Before stamping, the stamp string and the approval year/number are NULL. The currency letter
    // D is shown as its name, the district gets a "DELEG. " prefix, and the IEPS percentage 0 is
    // formatted to two decimals.
    QCOMPARE(Columnas(filas, 0, columnas),
             (QStringList{u"sucursal=S1"_s, u"FOLIO=8"_s, u"SERIE=C"_s, u"articulo=C3"_s, u"cantidad=2"_s,
                          u"UNIDAD=PZA"_s, u"nombre=ABARROTES D'ORO"_s, u"CADENATIMBRE=<nulo>"_s, u"aniono=<nulo>"_s,
                          u"MONEDA=DOLARES"_s, u"DELEGacion=DELEG. benito juÁrez"_s, u"PORIEPS=IEPS 0.00 %"_s,
                          u"tipocomprobante="_s, u"ADDENDA="_s,
                          u"letra=DOSCIENTOS SESENTA Y CINCO DOLARES 00/100 USD"_s}));
    QCOMPARE(Columnas(filas, 1, {u"articulo"_s, u"cantidad"_s, u"precio"_s, u"FOLIO"_s}),
             (QStringList{u"articulo=A1"_s, u"cantidad=0.5"_s, u"precio=1000"_s, u"FOLIO=8"_s}));
    // The same print also carries the raw table row sets, looked up by table name: one header and
    // two lines.
    QCOMPARE(impreso.filas.Buscar(u"COTIZACIONES"_s)->filas.size(), 1);
    QCOMPARE(impreso.filas.Buscar(u"DETCOT"_s)->filas.size(), 2);

    // Once stamped, and with another currency and an empty district.
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, FECHATIMBRADO, SELLO, CERTIFICADOSAT, "
                     u"ANIOAPROB, NOAPROB, NOCERTIFICADO, CERTIFICADO) "
                     u"VALUES ('C', 8, 'U-8', '2026-12-15T10:00:00', 'S3LL0', '30001', 2026, '77', 'N1', 'CERT')"_s));
    QVERIFY(Ejecutar(u"UPDATE COTIZACIONES SET MONEDA = 'E', DELEGACION = '  ', PORCENTAJEIEPS = 8 "
                     u"WHERE SERIE = 'C' AND FOLIO = 8"_s));
    FilasDocumento leidas;
    // The rows are read straight from the database without printing, and row 1 is checked to show
    // the stamp values repeat on every line.
    QVERIFY2(LeerFilasImpresionBasica(Cotizacion, u"C"_s, 8, leidas, &error), qPrintable(error.descripcion()));
    // The stamp string is assembled from the UUID, stamp time, seal and SAT certificate. The
    // approval is year/number (2026/77), currency E reads EUROS, a district of only spaces gives
    // an empty value with no prefix, and percentage 8 becomes "IEPS 8.00 %".
    QCOMPARE(Columnas(leidas.impresion, 1,
                      {u"CADENATIMBRE"_s, u"aniono"_s, u"UUID"_s, u"sello"_s, u"certificado"_s, u"certi"_s,
                       u"MONEDA"_s, u"DELEGacion"_s, u"PORIEPS"_s}),
             (QStringList{u"CADENATIMBRE=||1.0|U-8|2026-12-15T10:00:00|S3LL0|30001||"_s, u"aniono=2026/77"_s,
                          u"UUID=U-8"_s, u"sello=S3LL0"_s, u"certificado=N1"_s, u"certi=CERT"_s, u"MONEDA=EUROS"_s,
                          u"DELEGacion="_s, u"PORIEPS=IEPS 8.00 %"_s}));
}

// A preview writes nothing: its rows are the ones the save would print,
// under the folio the series would give next, handed to the quote's
// preview; an invoice is written but neither printed nor shown.
void tst_GuardadoBasico::vistaPrevia()
{
    Impresora impresora;
    DocumentoCapturado doc = Valido();
    const QStringList antes = Cuentas();
    qint32 folio = 0;
    ErrorBD error;
    // The preview predicts folio 8 from the series without writing anything.
    QVERIFY2(FolioVistaPreviaBasica(doc, u"C"_s, &folio, &error), qPrintable(error.descripcion()));
    QCOMPARE(folio, 8);
    QVERIFY2(ImprimirDocumentoBasico(doc, u"C"_s, folio, 2, &error), qPrintable(error.descripcion()));
    QCOMPARE(Cuentas(), antes);
    QCOMPARE(impresora.impresos.size(), 1);
    // The preview is taken out of the list, so the invoice check at the end can expect an empty
    // list.
    const Impresora::Impreso vista = impresora.impresos.takeFirst();
    QVERIFY(vista.vistaPrevia);
    QCOMPARE(vista.impresion.opcion, qint16(2));
    QCOMPARE(vista.impresion.folio, 8);

    // What the save then prints is the same, the date aside.
    QVERIFY2(InsertarDocumentoBasico(doc, u"C"_s, &folio, &error), qPrintable(error.descripcion()));
    FilasDocumento guardadas;
    QVERIFY2(LeerFilasImpresionBasica(Cotizacion, u"C"_s, folio, guardadas, &error), qPrintable(error.descripcion()));
    const FilasInforme &previas = vista.filas.impresion;
    // Both reads must give the same columns and row count; every value except FECHA is then
    // compared row by row.
    QCOMPARE(previas.columnas, guardadas.impresion.columnas);
    QCOMPARE(previas.filas.size(), guardadas.impresion.filas.size());
    for (int f = 0; f < previas.filas.size(); ++f) {
        QStringList nombres = previas.columnas;
        nombres.removeOne(u"FECHA"_s);
        QCOMPARE(Columnas(previas, f, nombres), Columnas(guardadas.impresion, f, nombres));
    }
    // The two FECHA values come from two different moments, so they are only required to lie
    // within a minute of each other.
    QVERIFY(qAbs(previas.Valor(0, u"FECHA"_s).toDateTime().secsTo(
                guardadas.impresion.Valor(0, u"FECHA"_s).toDateTime())) < 60);

    // An invoice: saved, not printed.
    doc.cmbDocumento = Factura;
    // Switching the kind sends the same document to the invoice tables and series A, where the
    // fixture's next folio is 127.
    QVERIFY2(InsertarDocumentoBasico(doc, u"A"_s, &folio, &error), qPrintable(error.descripcion()));
    QCOMPARE(folio, 127);
    // The print call succeeds for an invoice with either option, but nothing reaches the captured
    // printer.
    QVERIFY(ImprimirDocumentoBasico(doc, u"A"_s, folio, 1, &error));
    QVERIFY(ImprimirDocumentoBasico(doc, u"A"_s, folio, 2, &error));
    QCOMPARE(impresora.impresos.size(), 0);
}

// The window reaches the path only by name: its checks' answers painted,
// shown and focused, the save and the quote's printout, the reset after a
// generation, a failure rolled back and reported.
class tst_frmFacturacionBasico : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void generar_data() { AgregarMotores(); }
    void generar();

private:
    // Returns null if the window never became active; the focus checks in generar need an active
    // window.
    frmFacturacion *Abrir();

    BaseDePrueba m_base;
    // Created fresh in init for each row, so recorded messages never carry over between rows.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // Exists only after Abrir, which is why cleanup checks it before resetting.
    std::unique_ptr<frmFacturacion> m_ventana;
};
KANTELO_PRUEBA(tst_frmFacturacionBasico)

void tst_frmFacturacionBasico::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(PrepararBase(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_frmFacturacionBasico::cleanup()
{
    if (m_ventana) {
        // The global line count the window used is zeroed before the window is destroyed, so the
        // next test starts with no lines counted.
        ModEstandar::PartidasFactura = 0;
        m_ventana.reset();
    }
    m_mensajes.reset();
    ModEstandar::NombreEquipo.clear();
    m_base.Limpiar();
}

// The window with the quote kind, which its kinds list does not offer: the
// test adds it, as the path's callers once did.
frmFacturacion *tst_frmFacturacionBasico::Abrir()
{
    m_ventana = std::make_unique<frmFacturacion>();
    frmFacturacion *f = m_ventana.get();
    // The quote kind must be added to the combo before it can be selected as the current text.
    f->cmbDocumento->addItem(Cotizacion);
    f->cmbDocumento->setCurrentText(Cotizacion);
    f->show();
    if (!QTest::qWaitForWindowActive(f))
        return nullptr;
    return f;
}

namespace {

// The test quote typed into the window, quietly: the customer look-ups
// have no part in it.
void Capturar(frmFacturacion *f)
{
    // The window is filled from Valido's values, except that the currency is PESOS. With PESOS no
    // exchange rate is needed, and the printout later shows MONEDA=PESOS.
    const DocumentoCapturado d = Valido();
    for (QComboBox *combo : {f->txtNombreCliente, f->txtRFC, f->txtCiudad, f->txtPais, f->txtMetodoPago,
                             f->cmbTipoMoneda}) {
        // Signals are blocked only while each combo's text is set, so no customer look-up runs and
        // overwrites the typed values.
        const QSignalBlocker quieto(combo);
        combo->setEditText(combo == f->txtNombreCliente ? d.txtNombreCliente
                           : combo == f->txtRFC         ? d.txtRFC
                           : combo == f->txtCiudad      ? d.txtCiudad
                           : combo == f->txtPais        ? d.txtPais
                           : combo == f->txtMetodoPago  ? d.txtMetodoPago
                                                        : u"PESOS"_s);
    }
    // The double space is typed so the tests can watch the path collapse it in the window's own
    // box.
    f->txtDireccion->setText(u"CALLE  O'HIGGINS 5"_s);
    f->txtColonia->setText(d.txtColonia);
    f->txtEstado->setText(d.txtEstado);
    f->txtCodigoPostal->setText(d.txtCodigoPostal);
    f->txtNumCtaPag->setText(d.txtNumCtaPag);
    f->tdbTotal->setValor(Decimal(265));
    // Row 0 is left out of the data, so there is one row more than there are lines, and line r
    // goes into row r + 1.
    f->MSFGFactura->setRowCount(int(d.lineas.size()) + 1);
    for (int r = 0; r < d.lineas.size(); ++r)
        for (int c = 0; c < f->MSFGFactura->columnCount(); ++c)
            ModMSFlexGrid::PonerCelda(f->MSFGFactura, r + 1, c, d.lineas.at(r).value(c));
    // The path's line-count check reads this global, so it must match the lines put in the grid.
    ModEstandar::PartidasFactura = int(d.lineas.size());
}

} // namespace

void tst_frmFacturacionBasico::generar()
{
    frmFacturacion *f = Abrir();
    QVERIFY(f);
    Capturar(f);
    Impresora impresora;
    // Messages shown while opening the window are dropped so that only the path's messages are
    // checked.
    m_mensajes->limpiar();

    // A short account number: told, painted and focused; nothing written.
    const QStringList antes = Cuentas();
    f->txtNumCtaPag->setText(u"123"_s);
    // The slots are reached only by name; invokeMethod returns false if the window has no such
    // invokable method.
    QVERIFY(QMetaObject::invokeMethod(f, "GenerarDocumentoBasico"));
    // The shown message is recorded as "title | text" with the exclamation icon.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | En el NumDeCuenta La longitud minima para esta campo es de 4 digitos"_s});
    // The short account box is painted as rejected and focused, while a box that passed earlier,
    // such as the country, is painted white.
    QCOMPARE(Fondo(f->txtNumCtaPag), MarcasCaja::Rechazado);
    QVERIFY(QApplication::focusWidget() == f->txtNumCtaPag);
    QCOMPARE(Fondo(f->txtPais), MarcasCaja::Blanco);
    QCOMPARE(Cuentas(), antes);
    // The name keeps its apostrophe; the rejection rewrote nothing that was typed.
    QCOMPARE(f->txtNombreCliente->currentText(), u"ABARROTES D'ORO"_s);

    // The preview shows the quote and keeps the window as it was, its texts
    // normalised.
    f->txtNumCtaPag->setText(u"1234"_s);
    m_mensajes->limpiar();
    // The preview shows nothing, writes nothing and predicts folio 8. It leaves the capture in
    // place (two lines still counted) but writes the normalised address back into the box.
    QVERIFY(QMetaObject::invokeMethod(f, "VistaPreviaBasica"));
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(Cuentas(), antes);
    QCOMPARE(impresora.impresos.size(), 1);
    QVERIFY(impresora.impresos.first().vistaPrevia);
    QCOMPARE(impresora.impresos.first().impresion.folio, 8);
    QCOMPARE(f->txtDireccion->text(), u"CALLE O'HIGGINS 5"_s);
    QCOMPARE(ModEstandar::PartidasFactura, 2);

    // Generated: written, printed, and the window starts a new document.
    QVERIFY(QMetaObject::invokeMethod(f, "GenerarDocumentoBasico"));
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(f->FolioActual, 8);
    QCOMPARE(impresora.impresos.size(), 2);
    const Impresora::Impreso &impreso = impresora.impresos.last();
    QVERIFY(!impreso.vistaPrevia);
    QCOMPARE(impreso.impresion.opcion, qint16(1));
    QCOMPARE(Columnas(impreso.filas.impresion, 0, {u"FOLIO"_s, u"direccion"_s, u"articulo"_s, u"MONEDA"_s}),
             (QStringList{u"FOLIO=8"_s, u"direccion=CALLE O'HIGGINS 5"_s, u"articulo=C3"_s, u"MONEDA=PESOS"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETCOT WHERE SERIE = 'C' AND FOLIO = 8"_s), 2);
    QCOMPARE(ModEstandar::PartidasFactura, 0);
    QCOMPARE(f->txtDireccion->text(), QString());
    QCOMPARE(f->cmbSucursal->currentText(), u"S1"_s);

    // A failed save is rolled back and reported; the window starts anew.
    Capturar(f);
    const QStringList guardado = Cuentas();
    // The first line insert now fails, so the whole save must roll back.
    QVERIFY(FallarEn(u"DETCOT"_s, u"INSERT"_s));
    m_mensajes->limpiar();
    QVERIFY(QMetaObject::invokeMethod(f, "GenerarDocumentoBasico"));
    // Exactly one message is shown, starting with the generic error text followed by the
    // database's reason.
    QCOMPARE(m_mensajes->textos().size(), 1);
    QVERIFY2(m_mensajes->textos().first().startsWith(u"Ha ocurrido un error, intentelo nuevamente "_s),
             qPrintable(m_mensajes->textos().first()));
    QCOMPARE(Cuentas(), guardado);
    // After the failure the folio is 0, the lines are no longer counted, the window is cleared,
    // and no third print was made.
    QCOMPARE(f->FolioActual, 0);
    QCOMPARE(ModEstandar::PartidasFactura, 0);
    QCOMPARE(f->txtDireccion->text(), QString());
    QCOMPARE(impresora.impresos.size(), 2);

    // No seal certificate stored: said, nothing written or shown; the
    // preview keeps the window, the generation starts anew.
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    Capturar(f);
    for (const char *comando : {"VistaPreviaBasica", "GenerarDocumentoBasico"}) {
        m_mensajes->limpiar();
        QVERIFY(QMetaObject::invokeMethod(f, comando));
        QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
                 QStringList{u"Kantelo | No hay Certificado de Sellos Digitales Cargado"_s});
        QCOMPARE(f->FolioActual, 0);
        // The preview leaves the two captured lines counted, while the generation clears the
        // window even though nothing was saved.
        QCOMPARE(ModEstandar::PartidasFactura, qstrcmp(comando, "VistaPreviaBasica") == 0 ? 2 : 0);
    }
    QCOMPARE(Cuentas(), guardado);
    QCOMPARE(impresora.impresos.size(), 2);
}

#include "tst_GuardadoBasico.moc"
