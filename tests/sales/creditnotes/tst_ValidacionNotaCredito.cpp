/*
 * Checks the credit-note validation routines, generation and preview, against a database prepared
 * again for each engine row. Each case builds the valid note with Nota(), applies one Cambio that
 * may edit the captured document or run SQL, takes a Huella snapshot, and then runs the check. It
 * then compares the returned Rechazo field by field. It also requires that no message box was
 * recorded and that the snapshot did not change. So the checks must report through their result
 * and write nothing. init prepares each row and skips PostgreSQL rows when no server is available;
 * cleanup ends the CFDI case and clears the base.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNotaCredito.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

#include "sales/creditnotes/ValidacionNotaCredito.h"
#include "sales/invoice/ValidacionFactura.h"

#include "core/base/MensajesGrabadora.h"
#include "core/base/ModEstandarTexto.h"
#include "doclines/GridDocumento.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ModNotasCredito;
using DatosNotaCredito::Nota;

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

// One change of the valid note, which may also change the world it is
// checked against.
using Cambio = std::function<bool(DocumentoCapturado &)>;

// Passes one statement to Ejecutar and returns its result, so a change can be a one-line lambda
// whose false makes QVERIFY(cambio(d)) fail the row before any check runs.
bool Sql(const QString &sentencia)
{
    return Ejecutar(sentencia);
}

// The payment data of a note paid otherwise than "PUE", complete.
void Diferido(DocumentoCapturado &d)
{
    // Sets all four payment fields, so each deferred row can clear or change exactly one of them
    // and reach a single payment check; the amount is non-zero so that only the "diferido sin
    // monto" row trips the amount rule.
    d.txtMetodoPago = u"PPD - Pago en parcialidades o diferido"_s;
    d.txtFormaDePagoP = u"03 - Transferencia electrónica de fondos"_s;
    d.txtMonedaP = u"MXN - Peso Mexicano"_s;
    d.TDBMontoP = 100;
}

// The rows of every table a check could touch.
QString Huella()
{
    // Builds one "TABLE count" line per table; counts alone would miss an update in place, which
    // is why the stock values and the FAC- concept folio are appended below.
    QStringList cuentas;
    for (const char *tabla : {"NOTASCRED", "DETNCRED", "IMPUESTOS", "COMP_RELACIONADOS", "DATOSELECTRONICA",
                              "MOVTOS", "DETAMOVTOS", "EXISTENCIAS", "TEMP_IMPUESTOS"})
        cuentas << QString::fromLatin1(tabla) + u" "_s +
                       QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabla)));
    // The stock rows are ordered by warehouse and article so two snapshots list them in the same
    // order and compare equal when nothing changed.
    cuentas << Textos(u"SELECT EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s)
            << Textos(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s);
    // The result is one newline-joined text, so QCOMPARE shows which table or value moved when a
    // check wrote something.
    return cuentas.join(u'\n');
}

// The expected Rechazo of a row; a row that leaves caja empty expects a plain warning that points
// at no control.
struct Esperado {
    QString caja;
    QString texto;
    QString titulo;
    // Exclamation is the default because most rejections use it; aviso rows override it with
    // Ninguno where the message carries no icon.
    Mensajes::Icono icono = Mensajes::Icono::Exclamacion;
    // Compared with Rechazo::pintar: whether the control named in caja is marked.
    bool pintar = false;
    // Compared with Rechazo::enfocar: whether focus is sent to that control.
    bool enfocar = false;
};

// The bare application title, expected on rejections whose title names no field.
const QString Kantelo = Mensajes::TituloAplicacion;

} // namespace

// Registers Cambio with the meta-type system so QTest::addColumn<Cambio> and QFETCH(Cambio, ...)
// can carry a lambda per row.
Q_DECLARE_METATYPE(Cambio)

class tst_ValidacionNotaCredito : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rechazos_data();
    void rechazos();
    void pasan_data();
    void pasan();
    // Needs only the engine column, because init fetches "motor" for every test function.
    void normalizaYPintaBlancas_data() { AgregarMotores(); }
    void normalizaYPintaBlancas();
    void baseCero_data();
    void baseCero();

private:
    // The per-row database; PrepararCaso fills it in init and Limpiar empties it in cleanup.
    BaseDePrueba m_base;
    // Created once per run in initTestCase and checked there; every row relies on it.
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // Handed to PrepararCaso on each init.
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_ValidacionNotaCredito)

void tst_ValidacionNotaCredito::initTestCase()
{
    // If the data folder is invalid or lacks the SAT seal, initTestCase fails, so no row runs.
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_ValidacionNotaCredito::init()
{
    // Every data function must add a "motor" column for this fetch; a "pg" row is skipped rather
    // than failed when no PostgreSQL server is available.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Each row starts from a freshly prepared case, so a Cambio that runs SQL affects only its own
    // row.
    QVERIFY(DatosNotaCredito::PrepararCaso(m_base, motor, m_salida));
}

void tst_ValidacionNotaCredito::cleanup()
{
    // The CFDI factory's case is ended before the base is cleared, and both happen after every
    // row, whether it passed or failed.
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

// From one valid note, each single change stops the generation or the
// preview at its own check, with its message, title, icon, painting and
// focus, and writes nothing.
void tst_ValidacionNotaCredito::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("vistaPrevia");
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("icono");
    QTest::addColumn<bool>("pintar");
    QTest::addColumn<bool>("enfocar");
    // Builds the standard "required field" rejection from the control's name: mid(3) drops the
    // three-letter prefix, so "cmbSucursal" gives "El campo Sucursal es requerido" and the title
    // prefix + "Sucursal)". The control is painted and focused.
    const auto requerido = [](const QString &caja, const QString &prefijo) {
        const QString campo = caja.mid(3);
        return Esperado{caja,
                        u"El campo "_s + campo + u" es requerido"_s,
                        prefijo + campo + u')',
                        Mensajes::Icono::Exclamacion,
                        true,
                        true};
    };
    // The doubled blank between "Validando" and "el" is part of the expected title and must be
    // kept.
    const QString kantelo = u"Kantelo (Validando  el campo "_s;
    const QString zorvat = u"ZORVATFAC (Validando  el campo "_s;
    // A rejection with its own text and title that still paints and focuses the control named in
    // caja.
    const auto pintada = [](const QString &caja, const QString &texto, const QString &titulo) {
        return Esperado{caja, texto, titulo, Mensajes::Icono::Exclamacion, true, true};
    };
    // A warning tied to no control: empty caja, no painting and no focus, with an icon that
    // defaults to exclamation.
    const auto aviso = [](const QString &texto, const QString &titulo,
                          Mensajes::Icono icono = Mensajes::Icono::Exclamacion) {
        return Esperado{{}, texto, titulo, icono, false, false};
    };
    // A rejection that names a control but does not paint it, always titled with the bare
    // application name and shown with no icon; only the focus varies by row.
    const auto simple = [](const QString &caja, const QString &texto, bool enfocar) {
        return Esperado{caja, texto, Kantelo, Mensajes::Icono::Ninguno, false, enfocar};
    };
    // The branch and warehouse required-field rejections match the standard form except that they
    // move no focus, so the flag is cleared after building them.
    Esperado sinSucursal = requerido(u"cmbSucursal"_s, kantelo);
    sinSucursal.enfocar = false;
    Esperado sinAlmacen = requerido(u"CmbAlmacen"_s, kantelo);
    sinAlmacen.enfocar = false;
    const QString partidasZorvat = u"ZORVATFAC (validando partidas)"_s;
    const QString partidasKantelo = u"Kantelo (validando partidas)"_s;
    // The folder message is shared by both folder rows: an empty path and a path that does not
    // exist are refused alike.
    const QString carpeta = ModFacturacion::MensajeCarpeta;

    // One rejection case, with the change to apply and the expected result.
    struct Fila {
        const char *nombre;
        bool vista; // the preview's row; the generation's otherwise
        Cambio cambio;
        Esperado esperado;
    };
    const QList<Fila> filas = {
        {"sucursal vacía", false,
         [](DocumentoCapturado &d) {
             d.cmbSucursal.clear();
             return true;
         },
         sinSucursal},
        {"almacén en blanco", false,
         [](DocumentoCapturado &d) {
             // A lone blank counts as an empty warehouse, so values are evidently trimmed before
             // the required check.
             d.CmbAlmacen = u" "_s;
             return true;
         },
         sinAlmacen},
        {"sin tipo de documento", false,
         [](DocumentoCapturado &d) {
             d.cmbDocumento.clear();
             return true;
         },
         requerido(u"cmbDocumento"_s, kantelo)},
        {"la sucursal sin serie de notas", false,
         [](DocumentoCapturado &) { return Sql(u"UPDATE SUCURSALES SET SERIENOTACREDITO = '  '"_s); },
         aviso(u"No ha ingresado la Serie para Notas de Crédito en Formato de Impresion para NOTAS DE "
               u"CREDITO en los "
               u"Datos de Sucursales."_s,
               u"Kantelo (validando folios)"_s)},
        {"sin lugar de expedición", false,
         [](DocumentoCapturado &d) {
             d.txtLugarExpedicion.clear();
             return true;
         },
         requerido(u"txtLugarExpedicion"_s, zorvat)},
        {"sin código postal", false,
         [](DocumentoCapturado &d) {
             d.txtCodigoPostal = u" "_s;
             return true;
         },
         requerido(u"txtCodigoPostal"_s, zorvat)},
        {"sin forma de pago", false,
         [](DocumentoCapturado &d) {
             d.txtFormaPago.clear();
             return true;
         },
         requerido(u"txtFormaPago"_s, zorvat)},
        {"relacionados sin tipo", false,
         [](DocumentoCapturado &d) {
             d.txtTipoRelacion.clear();
             return true;
         },
         requerido(u"txtTipoRelacion"_s, zorvat)},
        {"sin RFC", false,
         [](DocumentoCapturado &d) {
             // An RFC of blanks only is reported as missing, not as malformed.
             d.txtRFC = u"  "_s;
             return true;
         },
         pintada(u"txtRFC"_s, u"El RFC es requerido,"_s, Kantelo)},
        {"RFC de 11", false,
         [](DocumentoCapturado &d) {
             // Eleven characters, one short of the shortest valid RFC, gives the shared RFC format
             // message and title.
             d.txtRFC = u"AES020202CD"_s;
             return true;
         },
         pintada(u"txtRFC"_s, ModFacturacion::MensajeRFC, ModFacturacion::TituloRFC)},
        {"sin exportación", false,
         [](DocumentoCapturado &d) {
             d.txtExportacion.clear();
             return true;
         },
         pintada(u"txtExportacion"_s, u"El campo Exportación es requerido,"_s, Kantelo)},
        {"sin régimen del receptor", false,
         [](DocumentoCapturado &d) {
             d.txtRegimenFiscalReceptor.clear();
             return true;
         },
         pintada(u"txtRegimenFiscalReceptor"_s, u"El Régimen Fiscal del Receptor es requerido,"_s, Kantelo)},
        {"forma de pago fuera del catálogo", false,
         [](DocumentoCapturado &d) {
             // This payment form is refused as outside the catalog, so the catalog in the prepared
             // case must not carry it.
             d.txtFormaPago = u"02 - Cheque nominativo"_s;
             return true;
         },
         pintada(u"txtFormaPago"_s, u"La Forma de Pago no es Válido."_s, u"ZORVATFAC"_s)},
        {"lugar de expedición con un blanco delante", false,
         [](DocumentoCapturado &d) {
             // The leading blank is not trimmed away for this check, so a postal code that is
             // otherwise valid is refused.
             d.txtLugarExpedicion = u" 64000"_s;
             return true;
         },
         pintada(u"txtLugarExpedicion"_s, u"El Lugar de Expedición no es Válido."_s, u"ZORVATFAC"_s)},
        {"exportación fuera del catálogo", false,
         [](DocumentoCapturado &d) {
             d.txtExportacion = u"03 - Temporal"_s;
             return true;
         },
         pintada(u"txtExportacion"_s, u"El campo Exportación no es Válido."_s, u"ZORVATFAC"_s)},
        {"sin partidas", false,
         [](DocumentoCapturado &d) {
             // The line list and the line count are cleared together so that the captured document
             // stays consistent with itself.
             d.lineas.clear();
             d.PartidasFactura = 0;
             return true;
         },
         aviso(u"Debe insertar partidas en el Documento..."_s, partidasKantelo)},
        {"más de lo facturado, sus líneas juntas", false,
         [](DocumentoCapturado &d) {
             // The expected message says 3, not 1: B2's quantities on all of the note's lines are
             // summed before they are compared with the invoice.
             d.lineas.append(DatosNotaCredito::Linea(u"B2"_s, u"1"_s, u"50"_s, u"0"_s, u"50"_s, 4));
             d.PartidasFactura = 4;
             return true;
         },
         aviso(u"La cantidad 3 del Articulo B2 es mayor a la cantidad Facturada "_s, Kantelo,
               Mensajes::Icono::Ninguno)},
        // B2 went out at 50 less 10.000001 a unit; the note gives back 10.
        {"un millonésimo más de lo que dejó una unidad", false,
         [](DocumentoCapturado &d) {
             // Worked: the invoice now nets 50 − 20.000002/2 = 39.999999 a unit, while the note
             // nets 50 − 20/2 = 40. A difference of one millionth at six decimals is enough to
             // stop.
             d.lineas[1][ColLinea::Descuento] = u"20"_s;
             return Sql(u"UPDATE DETFAC SET PRECIO = 50, DESCUENTOART = 20.000002 WHERE ARTICULO = 'B2'"_s);
         },
         aviso(u"El Precio Neto 40 del Articulo B2 es mayor al Precio Neto Facturado 39.999999"_s, Kantelo,
               Mensajes::Icono::Ninguno)},
        {"PUE sin impuestos", false,
         [](DocumentoCapturado &d) {
             // With PUE and no tax rows, generation demands taxes; the title is the ZORVATFAC one.
             d.RenglonesImpuestosFactura = 0;
             return true;
         },
         aviso(u"Debe insertar impuestos en la factura"_s, partidasZorvat)},
        {"relacionados sin filas", false,
         [](DocumentoCapturado &d) {
             // The related-CFDI count falls to zero while the relation type stays set, so the row
             // check is reached instead of the required-type check.
             d.PartidaRelacionados = 0;
             return true;
         },
         aviso(u"Debe insertar comprobantes relacionados en la factura"_s, partidasZorvat)},
        {"diferido sin forma de pago del pago", false,
         [](DocumentoCapturado &d) {
             Diferido(d);
             d.txtFormaDePagoP.clear();
             return true;
         },
         simple(u"txtFormaDePagoP"_s,
                u"Seleccione una Forma de Pago para el Complemento Recepcion de Pagos"_s, true)},
        {"diferido en dólares sin tipo de cambio", false,
         [](DocumentoCapturado &d) {
             // Dollars with no exchange rate set; focus goes to TDBTipoCambioP although the row
             // changes only the currency.
             Diferido(d);
             d.txtMonedaP = u"USD - Dolar americano"_s;
             return true;
         },
         simple(u"TDBTipoCambioP"_s, u"El Tipo de Cambio no puede ser Cero"_s, true)},
        {"diferido sin monto", false,
         [](DocumentoCapturado &d) {
             Diferido(d);
             // Only the amount is zeroed; unlike the other payment rows, this one expects no
             // focus.
             d.TDBMontoP = 0;
             return true;
         },
         simple(u"TDBMontoP"_s, u"El Monto del Pago es Requerido"_s, false)},
        {"RFC del beneficiario sin forma", false,
         [](DocumentoCapturado &d) {
             Diferido(d);
             // A value that is not RFC-shaped in the beneficiary's account field is refused with
             // the same message and title as the customer's RFC.
             d.txtRFCEmisorCtaBen = u"BANCO"_s;
             return true;
         },
         pintada(u"txtRFCEmisorCtaBen"_s, ModFacturacion::MensajeRFC, ModFacturacion::TituloRFC)},
        {"beneficiario extranjero sin banco", false,
         [](DocumentoCapturado &d) {
             Diferido(d);
             // The foreign generic RFC makes the ordering bank's name required.
             d.txtRFCEmisorCtaBen = u"XEXX010101000"_s;
             return true;
         },
         simple(u"txtNomBancoOrdExt"_s, u"El campo Nombre del Banco Ordenante es requerido"_s, true)},
        {"tipo de cadena sin cadena", false,
         [](DocumentoCapturado &d) {
             Diferido(d);
             // A payment chain type with an empty chain makes the chain required.
             d.txtTipoCadPago = u"01 - SPEI"_s;
             return true;
         },
         simple(u"txtCadPago"_s, u"El campo Cad Pago es requerido"_s, true)},
        {"carpeta de notas vacía", false,
         [](DocumentoCapturado &) { return Sql(u"UPDATE SUCURSALES SET RUTANCR = ''"_s); },
         aviso(carpeta, Kantelo)},
        {"carpeta de notas que no existe", false,
         [](DocumentoCapturado &) { return Sql(u"UPDATE SUCURSALES SET RUTANCR = '/no/existe/notas'"_s); },
         aviso(carpeta, Kantelo)},
        {"exportación que pide su complemento", false,
         [](DocumentoCapturado &d) {
             // The insert adds code 02 to the export catalog, so the value passes the catalog
             // check and is refused instead because it needs its complement.
             d.txtExportacion = u"02 - Definitiva con clave A1"_s;
             return Sql(u"INSERT INTO CAT_EXPORTACION (C_EXPORTACION, DESCRIPCION) "
                        u"VALUES ('02', 'Definitiva con clave A1')"_s);
         },
         pintada(u"txtExportacion"_s, ModFacturacion::MensajeExportacion(u"02"_s), Kantelo)},
        {"público en general", false,
         [](DocumentoCapturado &d) {
             // The generic RFC together with this name reaches the general-public rule despite the
             // lower case and the doubled blank.
             d.txtRFC = u"XAXX010101000"_s;
             d.txtNombreCliente = u"publico  en general"_s;
             return true;
         },
         pintada(u"txtNombreCliente"_s, MensajeNotaPublicoEnGeneral, Kantelo)},
        {"existencias sin decidir", false,
         [](DocumentoCapturado &) { return Sql(u"UPDATE VARSIS SET VEXISTENCIAS = NULL"_s); },
         aviso(u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s,
               Kantelo)},

        {"vista: sin régimen del emisor", true,
         [](DocumentoCapturado &d) {
             d.txtRegimen.clear();
             return true;
         },
         requerido(u"txtRegimen"_s, zorvat)},
        {"vista: sin nombre", true,
         [](DocumentoCapturado &d) {
             d.txtNombreCliente = u" "_s;
             return true;
         },
         pintada(u"txtNombreCliente"_s, u"El Nombre/Razón Social es requerido,"_s, Kantelo)},
        {"vista: sin partidas con el complemento", true,
         [](DocumentoCapturado &d) {
             // Checking the payment complement does not excuse a note without lines in the
             // preview.
             d.chckComplementoPago = true;
             d.lineas.clear();
             d.PartidasFactura = 0;
             return true;
         },
         aviso(u"Debe insertar partidas en el Documento..."_s, partidasKantelo)},
        {"vista: relacionados sin filas", true,
         [](DocumentoCapturado &d) {
             // The same empty-related check as at generation, but the preview titles it with the
             // application name instead of ZORVATFAC.
             d.PartidaRelacionados = 0;
             return true;
         },
         aviso(u"Debe insertar comprobantes relacionados en la factura"_s, partidasKantelo)},
        {"vista: impuestos antes que las partidas", true,
         [](DocumentoCapturado &d) {
             // With both lines and taxes missing, the preview reports taxes first.
             d.lineas.clear();
             d.PartidasFactura = 0;
             d.RenglonesImpuestosFactura = 0;
             return true;
         },
         aviso(u"Debe insertar impuestos en la factura"_s, partidasZorvat)},
        {"vista: menos descuento que el facturado", true,
         [](DocumentoCapturado &) {
             // Only the invoice changes: its B2 now nets 40 a unit, below the 45 that the note's
             // own B2 line nets, so the preview stops.
             return Sql(u"UPDATE DETFAC SET PRECIO = 50, DESCUENTOART = 20 WHERE ARTICULO = 'B2'"_s);
         },
         aviso(u"El Precio Neto 45 del Articulo B2 es mayor al Precio Neto Facturado 40"_s, Kantelo,
               Mensajes::Icono::Ninguno)},
        {"vista: más de lo facturado", true,
         [](DocumentoCapturado &d) {
             // The thousands separator is accepted on input, and the message shows the plain value
             // 1250.6.
             d.lineas[2][ColLinea::Cantidad] = u"1,250.6"_s;
             return true;
         },
         aviso(u"La cantidad 1250.6 del Articulo C3 es mayor a la cantidad Facturada "_s, Kantelo,
               Mensajes::Icono::Ninguno)},
    };
    // Every row is repeated for each engine; NombreFila joins the engine and the row's name so the
    // two copies stay distinct.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Fila &f : filas)
            QTest::newRow(NombreFila(motor, f.nombre))
                << motor << f.vista << f.cambio << f.esperado.caja << f.esperado.texto << f.esperado.titulo
                << int(f.esperado.icono) << f.esperado.pintar << f.esperado.enfocar;
}

void tst_ValidacionNotaCredito::rechazos()
{
    QFETCH(bool, vistaPrevia);
    QFETCH(Cambio, cambio);
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    QFETCH(int, icono);
    QFETCH(bool, pintar);
    QFETCH(bool, enfocar);
    // Each row starts from a fresh valid note, so no change leaks into another row.
    DocumentoCapturado d = Nota();
    // If the change fails, for example through a failed SQL statement, the row stops here, before
    // any check.
    QVERIFY(cambio(d));
    // The snapshot is taken after the change, so it catches only what the check itself writes.
    const QString antes = Huella();
    // The recorder captures any message box; the checks must report through Rechazo and show
    // nothing.
    MensajesGrabadora mensajes;
    // The series is preset to a non-empty value; its value after a rejection is not compared.
    QString serie = u"X"_s;
    PasoExistencias existencias = PasoExistencias::Revisar;
    // Only generation receives the stock step; the preview's signature takes just the document and
    // the series.
    const Rechazo r =
        vistaPrevia ? ValidarVistaPreviaNota(d, &serie) : ValidarGeneracionNota(d, &serie, &existencias);
    // A database error would also stop the check, so it is ruled out first; otherwise the stop
    // would not prove the rule.
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QVERIFY(r.detener);
    QCOMPARE(r.texto, texto);
    QCOMPARE(r.titulo, titulo);
    QCOMPARE(int(r.icono), icono);
    QCOMPARE(r.caja, caja);
    // Painting and focus are compared separately because several rejections name a control without
    // painting it or without focusing it.
    QCOMPARE(r.pintar, pintar);
    QCOMPARE(r.enfocar, enfocar);
    QVERIFY2(mensajes.textos().isEmpty(), qPrintable(mensajes.textos().join(u'\n')));
    // An unchanged snapshot shows that a refused note leaves every listed table and value as it
    // was.
    QCOMPARE(Huella(), antes);
}

// What the checks let through: the preview's own leniency, the stock rule
// of each command, and an invoice folio past the 16-bit range.
void tst_ValidacionNotaCredito::pasan_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("vistaPrevia");
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<int>("existencias");
    const auto sinCambio = [](DocumentoCapturado &) { return true; };
    // PasoExistencias values are stored as ints in the data column and compared as ints in pasan.
    const int crear = int(PasoExistencias::CrearFaltantes);
    const int revisar = int(PasoExistencias::Revisar);
    const int guardar = int(PasoExistencias::Guardar);
    // Stock is switched to managed and A1's stock is set to zero, so the stock rule has a shortage
    // to handle.
    const auto sinExistencias = [](DocumentoCapturado &) {
        return Sql(u"UPDATE VARSIS SET VEXISTENCIAS = 'SI'"_s) &&
               Sql(u"UPDATE EXISTENCIAS SET EXISTENCIA = 0 WHERE ARTICULO = 'A1'"_s);
    };
    // 40000 is above 32767, the largest 16-bit signed value. A-15's lines are copied to folio
    // 40000 so the invoice comparison finds lines for the large folio.
    const auto folioGrande = [](DocumentoCapturado &d) {
        d.TDBNFolioFac = 40000;
        return Sql(
            u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD) SELECT SERIE, 40000, PARTIDA, "
            u"ARTICULO, CANTIDAD FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 15"_s);
    };
    struct Fila {
        const char *nombre;
        bool vista;
        Cambio cambio;
        int existencias;
    };
    const QList<Fila> filas = {
        {"la nota válida, existencias no manejadas", false, sinCambio, crear},
        {"existencias manejadas: las revisa la ventana", false, sinExistencias, revisar},
        {"folio de factura 40000", false, folioGrande, crear},
        {"sin complemento no hay pago que revisar", false,
         [](DocumentoCapturado &d) {
             // Without the complement, an empty payment form is not checked.
             d.txtFormaDePagoP.clear();
             return true;
         },
         crear},
        {"un artículo que la factura no vendió", false,
         [](DocumentoCapturado &d) {
             // An article that the invoice did not sell is not compared with it, so the note
             // passes.
             d.lineas[0][ColLinea::Articulo] = u"NUEVO"_s;
             return true;
         },
         crear},
        // Three at 10 less a peso: a third a unit, which the note's line
        // of two takes to six decimals.
        {"el descuento facturado a seis decimales", false,
         [](DocumentoCapturado &d) {
             // Worked: the invoice gives 1 peso off 3 units, which is 0.333333 a unit. The note's
             // two units take 0.666666, and 10 − 0.333333 is not below the invoice's net price, so
             // nothing is refused.
             d.lineas[1] = DatosNotaCredito::Linea(u"B2"_s, u"2"_s, u"10"_s, u"0.666666"_s, u"20"_s, 2);
             return Sql(
                 u"UPDATE DETFAC SET CANTIDAD = 3, PRECIO = 10, DESCUENTOART = 1 WHERE ARTICULO = 'B2'"_s);
         },
         crear},
        {"sin factura nombrada no se compara", false,
         [](DocumentoCapturado &d) {
             // With folio 0, no invoice is named, so even 9999 units are not compared.
             d.TDBNFolioFac = 0;
             d.lineas[2][ColLinea::Cantidad] = u"9999"_s;
             return true;
         },
         crear},
        {"vista: sin exportación", true,
         [](DocumentoCapturado &d) {
             d.txtExportacion.clear();
             return true;
         },
         guardar},
        {"vista: sin régimen del receptor", true,
         [](DocumentoCapturado &d) {
             d.txtRegimenFiscalReceptor.clear();
             return true;
         },
         guardar},
        {"vista: existencias cortas", true, sinExistencias, guardar},
        {"vista: existencias sin decidir", true,
         [](DocumentoCapturado &) { return Sql(u"UPDATE VARSIS SET VEXISTENCIAS = NULL"_s); }, guardar},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Fila &f : filas)
            QTest::newRow(NombreFila(motor, f.nombre)) << motor << f.vista << f.cambio << f.existencias;
}

void tst_ValidacionNotaCredito::pasan()
{
    QFETCH(bool, vistaPrevia);
    QFETCH(Cambio, cambio);
    QFETCH(int, existencias);
    DocumentoCapturado d = Nota();
    QVERIFY(cambio(d));
    const QString antes = Huella();
    MensajesGrabadora mensajes;
    // Starts empty; every row that passes must leave it as "NC".
    QString serie;
    // Preset to Guardar, so preview rows prove that it is left alone and generation rows prove
    // that it is written.
    PasoExistencias paso = PasoExistencias::Guardar;
    const Rechazo r =
        vistaPrevia ? ValidarVistaPreviaNota(d, &serie) : ValidarGeneracionNota(d, &serie, &paso);
    // On failure, the message shows the rejection text and any database error.
    QVERIFY2(!r.detener, qPrintable(r.texto + r.error.descripcion()));
    QCOMPARE(serie, u"NC"_s);
    QCOMPARE(int(paso), existencias);
    QVERIFY2(mensajes.textos().isEmpty(), qPrintable(mensajes.textos().join(u'\n')));
    QCOMPARE(Huella(), antes);
}

// The texts the save writes come back normalised, and the boxes that passed
// are the ones the window paints white, in order.
void tst_ValidacionNotaCredito::normalizaYPintaBlancas()
{
    DocumentoCapturado d = Nota();
    // Doubled blanks and an apostrophe, both given to NormalizarTexto below.
    d.txtDireccion = u"calle  o'donnell   5"_s;
    QString serie;
    PasoExistencias paso = PasoExistencias::Guardar;
    const Rechazo r = ValidarGeneracionNota(d, &serie, &paso);
    QVERIFY(!r.detener);
    // Generation writes the normalised text back into the document it was given, so d changes in
    // place.
    QCOMPARE(d.txtDireccion, ModEstandar::NormalizarTexto(u"calle  o'donnell   5"_s));
    // The list records each painting in order; export and receiver regime appear twice because two
    // checks each pass them.
    QCOMPARE(r.blancas, (QStringList{u"txtLugarExpedicion"_s, u"txtDireccion"_s, u"txtCodigoPostal"_s,
                                     u"txtFormaPago"_s, u"txtTipoDeComprobante"_s, u"txtMetodoPago"_s,
                                     u"txtUsoCFDI"_s, u"txtMoneda"_s, u"txtTipoRelacion"_s, u"txtRFC"_s,
                                     u"txtExportacion"_s, u"txtRegimenFiscalReceptor"_s, u"txtExportacion"_s,
                                     u"txtRegimenFiscalReceptor"_s, u"TDBNFolioFac"_s}));
}

void tst_ValidacionNotaCredito::baseCero_data()
{
    QTest::addColumn<QString>("motor");
    // The row number is both the CONTROL of the tax row changed and the grid row that the
    // rejection must name.
    QTest::addColumn<int>("renglon");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("base");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // B2's line less a discount of all of it.
        QTest::newRow(NombreFila(motor, "descuento de todo su importe")) << motor << 2 << u"B2"_s << u"0"_s;
        // A base that makes no millionth.
        QTest::newRow(NombreFila(motor, "base diminuta")) << motor << 3 << u"C3"_s << u"0.0000004"_s;
    }
}

// A note's line whose VAT goes on a base of nothing is refused at
// generation, naming its article, its row of the note's grid to be made
// current; nothing is written. The preview shows it as it is.
void tst_ValidacionNotaCredito::baseCero()
{
    QFETCH(int, renglon);
    QFETCH(QString, articulo);
    QFETCH(QString, base);
    // Changes the base of one line's temporary tax row and zeroes its amount before the note is
    // captured.
    QVERIFY(
        Ejecutar(u"UPDATE TEMP_IMPUESTOS SET BASE = ?, IMPORTE = 0 WHERE FOLIO_TEMP = ? AND CONTROL = ?"_s,
                 {base, DatosNotaCredito::FolioTemp, renglon}));
    DocumentoCapturado d = Nota();
    const QString antes = Huella();
    MensajesGrabadora mensajes;
    QString serie;
    PasoExistencias paso = PasoExistencias::Guardar;
    const Rechazo r = ValidarGeneracionNota(d, &serie, &paso);
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QVERIFY(r.detener);
    // Both rows expect the base to be shown as 0.000000, including the tiny one.
    QCOMPARE(r.texto, ModFacturacion::MensajeBaseCero(articulo, u"0.000000"_s));
    QCOMPARE(r.titulo, u"Kantelo (validando partidas)"_s);
    // The rejection points at the note's lines grid and, through renglon, at the row to make
    // current.
    QCOMPARE(r.caja, u"MSFGNotaDeCredito"_s);
    QCOMPARE(r.renglon, renglon);
    // The grid is focused but never painted.
    QVERIFY(r.enfocar && !r.pintar);
    QVERIFY(mensajes.textos().isEmpty());
    QCOMPARE(Huella(), antes);
    // A fresh note, since generation may have changed d in place.
    d = Nota();
    // The preview does not apply the zero-base rule, so the same note passes there.
    QVERIFY(!ValidarVistaPreviaNota(d, &serie).detener);
}

#include "tst_ValidacionNotaCredito.moc"
