/*
 * Builds the credit-note test data on top of FabricaCfdi's case. PrepararCaso fills the SAT
 * catalogs, four articles with stock, the customer, invoice A-15 with its sold lines, and three
 * VAT rows in the capture; the customer comes before the invoice because the invoice needs its
 * generated ID. Nota assembles a complete three-line note of that invoice from Linea rows whose
 * controls match those VAT rows. NotaDe and NotaDeX start from Nota and swap its lines and totals
 * for untaxed lines at 10. InstalarTimbre and FilasImpresionSimples install the stamping and
 * print-row hooks.
 */
#include "DatosNotaCredito.h"

#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"

#include "core/db/Conexion.h"
#include "doclines/GridDocumento.h"
#include "output/Reporte.h"

using namespace Qt::StringLiterals;
using ModFacturacion::DocumentoCapturado;

namespace DatosNotaCredito {

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

// Only Nota uses this UUID, as the single related document under relation 01.
const QString UuidFactura = u"5FB2822E-396D-4725-8521-CDC4BDD20015"_s;

// Counts the comma-separated column names to get the number of "?" markers, so "C_FORMAPAGO,
// DESCRIPCION" gives two. Each row runs as its own INSERT and must hold one value per column. The
// first failure stops the loop, and rows already written stay written.
bool Insertar(const QString &tabla, const QString &columnas, const QList<QVariantList> &filas)
{
    const qsizetype n = columnas.count(u',') + 1;
    const QStringList marcas(n, u"?"_s);
    for (const QVariantList &fila : filas)
        if (!Ejecutar(u"INSERT INTO "_s + tabla + u" ("_s + columnas + u") VALUES ("_s +
                          marcas.join(u", "_s) + u")"_s,
                      fila))
            return false;
    return true;
}

// Empties these eight catalogs before refilling them, so only the keys inserted below exist there.
// CAT_MONEDA and CAT_EXPORTACION are only updated, so their existing rows remain.
bool Catalogos()
{
    for (const QString &tabla :
         {u"CAT_FORMAPAGO"_s, u"CAT_METODOPAGO"_s, u"CAT_TIPORELACION"_s, u"CAT_PAIS"_s, u"CAT_USOCFDI"_s,
          u"CAT_REGIMENFISCAL"_s, u"CAT_TIPODECOMPROBANTE"_s, u"CAT_CODIGOPOSTAL"_s})
        if (!Ejecutar(u"DELETE FROM "_s + tabla))
            return false;
    // The && chain stops at the first step that fails, and the later catalogs are then left empty.
    return Ejecutar(u"UPDATE CAT_MONEDA SET DESCRIPCION = 'Peso Mexicano' WHERE C_MONEDA = 'MXN'"_s) &&
           Ejecutar(u"UPDATE CAT_EXPORTACION SET DESCRIPCION = 'No aplica'"_s) &&
           Insertar(u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO, DESCRIPCION"_s,
                    {{u"01"_s, u"Efectivo"_s}, {u"03"_s, u"Transferencia electrónica de fondos"_s}}) &&
           Insertar(u"CAT_METODOPAGO"_s, u"C_METODOPAGO, DESCRIPCION"_s,
                    {{u"PUE"_s, u"Pago en una sola exhibición"_s},
                     {u"PPD"_s, u"Pago en parcialidades o diferido"_s}}) &&
           Insertar(u"CAT_TIPORELACION"_s, u"C_TIPORELACION, DESCRIPCION"_s,
                    {{u"01"_s, u"Nota de crédito de los documentos relacionados"_s}}) &&
           Insertar(u"CAT_PAIS"_s, u"C_PAIS, DESCRIPCION"_s, {{u"MEX"_s, u"México"_s}}) &&
           Insertar(u"CAT_USOCFDI"_s, u"C_USOCFDI, DESCRIPCION, C_REGIMENFISCALRECEPTOR"_s,
                    {{u"G02"_s, u"Devoluciones, descuentos o bonificaciones"_s, u"601, 603, 612"_s}}) &&
           Insertar(u"CAT_REGIMENFISCAL"_s, u"C_REGIMENFISCAL, DESCRIPCION"_s,
                    {{u"601"_s, u"General de Ley Personas Morales"_s},
                     {u"616"_s, u"Sin obligaciones fiscales"_s}}) &&
           Insertar(u"CAT_TIPODECOMPROBANTE"_s, u"C_TIPODECOMPROBANTE, DESCRIPCION"_s,
                    {{u"E"_s, u"Egreso"_s}, {u"P"_s, u"Pago"_s}, {u"T"_s, u"Traslado"_s}}) &&
           Insertar(u"CAT_CODIGOPOSTAL"_s, u"C_CODIGOPOSTAL"_s, {{u"64000"_s}});
}

// Invoice A-15 of the customer, with the lines it sold.
bool FacturaA15(qint32 cliente)
{
    // The invoice starts unpaid (balance equals its 3000 total) and not cancelled, and the
    // customer's ID is bound as text.
    if (!Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, TOTAL, SALDO, CANCELADA) "
                  u"VALUES ('S1', 'A', 15, ?, 3000, 3000, 0)"_s,
                  {QString::number(cliente)}))
        return false;
    const QList<std::pair<QString, QString>> vendidas = {
        {u"A1"_s, u"1"_s}, {u"B2"_s, u"2"_s}, {u"C3"_s, u"1250.5"_s}, {u"X"_s, u"5"_s}};
    int partida = 0;
    for (const auto &[articulo, cantidad] : vendidas)
        if (!Ejecutar(
                u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD) VALUES ('A', 15, ?, ?, ?)"_s,
                {++partida, articulo, cantidad}))
            return false;
    return true;
}

} // namespace

qint32 Cliente()
{
    return ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = 'ABARROTES EL SOL'"_s);
}

bool PrepararCaso(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida)
{
    // Nothing of this case is written if the base case or the catalogs fail.
    if (!FabricaCfdi::PrepararCaso(base, motor, salida) || !Catalogos())
        return false;
    // A non-positive result from crearArticulo counts as failure, and each article gets its stock
    // row in warehouse '1' with nothing reserved.
    for (const auto &[articulo, existencia] : {std::pair{u"A1"_s, u"10"_s}, std::pair{u"B2"_s, u"10"_s},
                                               std::pair{u"C3"_s, u"2000.1"_s}, std::pair{u"X"_s, u"20"_s}})
        if (crearArticulo(articulo, u"ARTICULO "_s + articulo,
                          {{u"COSTOPROMEDIO"_s, u"40"_s}, {u"TIPOARTICULO"_s, u"M"_s}}) <= 0 ||
            !Ejecutar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO) "
                      u"VALUES ('1', ?, 0, ?, 0)"_s,
                      {articulo, existencia}))
            return false;
    // RETURNING hands back the generated ID, and an invalid QVariant means the insert failed, so
    // nothing after it runs.
    const QVariant cliente =
        Valor(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, REGIMENFISCALRECEPTOR) VALUES ('ABARROTES EL SOL', "
              u"'AES020202CD2', '616') RETURNING ID"_s);
    // The three VAT rows use controls 1 to 3, matching the Partida of Nota's lines. B2's base is
    // 90 because its 100 carries a discount of 10, so 16% gives 14.4. The sum 16 + 14.4 + 400.16 =
    // 430.56 is the tax Nota declares.
    return cliente.isValid() && FacturaA15(cliente.toInt()) &&
           Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s) &&
           Ejecutar(
               u"INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) VALUES ('FAC-', 'FACTURA', 10, 'S')"_s) &&
           Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'NO'"_s) && Impuesto(1, u"A1"_s, u"100"_s, u"16"_s) &&
           Impuesto(2, u"B2"_s, u"90"_s, u"14.4"_s) && Impuesto(3, u"C3"_s, u"2501"_s, u"400.16"_s);
}

QStringList Linea(const QString &articulo, const QString &cantidad, const QString &precio,
                  const QString &descuento, const QString &importe, int control)
{
    // Starts with 20 empty cells, and any column not set below stays empty, so every ColLinea
    // index used must be below 20.
    QStringList l(20);
    l[ColLinea::Articulo] = articulo;
    l[ColLinea::Descripcion] = u"Devolución de "_s + articulo;
    l[ColLinea::Cantidad] = cantidad;
    l[ColLinea::Unidad] = u"PZA"_s;
    l[ColLinea::Precio] = precio;
    l[ColLinea::Impuesto] = u"16"_s;
    l[ColLinea::Descuento] = descuento;
    l[ColLinea::Importe] = importe;
    l[ColLinea::CostoP] = u"40"_s;
    l[ColLinea::ClaveProdServ] = u"43211500 - Computadoras"_s;
    l[ColLinea::ClaveUnidad] = u"H87 - Pieza"_s;
    // The Partida column carries control, which pairs the line with the TEMP_IMPUESTOS rows of the
    // same CONTROL.
    l[ColLinea::Partida] = QString::number(control);
    l[ColLinea::ObjetoImp] = u"02 - Sí objeto de impuesto"_s;
    return l;
}

bool Impuesto(int control, const QString &articulo, const QString &base, const QString &importe,
              qint32 folioTemp)
{
    // Every row is partida 1, an IVA transfer at rate 0.16, tagged with folioTemp and Login; these
    // are the values a capture's rows are grouped by.
    return Ejecutar(
        u"INSERT INTO TEMP_IMPUESTOS (CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, IMPUESTO, "
        u"DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE, FOLIO_TEMP, QUIEN) "
        u"VALUES (?, 1, ?, 'Traslado', ?, '002', 'IVA', 'Tasa', 0.16, ?, ?, ?)"_s,
        {control, articulo, base, importe, folioTemp, Login});
}

DocumentoCapturado Nota()
{
    DocumentoCapturado d;
    d.cmbDocumento = u"Nota de Crédito"_s;
    d.TipoDocumento = u"Nota de Crédito"_s;
    d.cmbSucursal = u"S1"_s;
    d.CmbAlmacen = u"1"_s;
    d.txtIngresoPor = u"DEVOLUCION"_s;
    d.txtRegimen = u"601"_s;
    d.txtLugarExpedicion = u"64000"_s;
    d.txtNombreCliente = u"ABARROTES EL SOL"_s;
    d.txtRFC = u"AES020202CD2"_s;
    d.txtDireccion = u"CALLE O'DONNELL 5"_s;
    d.txtColonia = u"Centro"_s;
    d.txtCiudad = u"MONTERREY"_s;
    d.txtEstado = u"NUEVO LEON"_s;
    d.txtCodigoPostal = u"64000"_s;
    d.txtPais = u"MEXICO"_s;
    d.txtRegimenFiscalReceptor = u"601 - General de Ley Personas Morales"_s;
    d.txtFormaPago = u"01 - Efectivo"_s;
    d.txtTipoDeComprobante = u"E - Egreso"_s;
    d.txtMetodoPago = u"PUE - Pago en una sola exhibición"_s;
    d.txtUsoCFDI = u"G02 - Devoluciones, descuentos o bonificaciones"_s;
    d.txtExportacion = u"01 - No aplica"_s;
    d.txtMoneda = u"MXN - Peso Mexicano"_s;
    d.cmbTipoMoneda = u"MXN - Peso Mexicano"_s;
    d.cmbSerie = u"A"_s;
    d.TDBNFolioFac = 15;
    d.chkTipoRelacion = true;
    d.txtTipoRelacion = u"01 - Nota de crédito de los documentos relacionados"_s;
    d.relacionados = {UuidFactura};
    d.tdbTipoCambio = 1;
    // The subtotal is the sum of the line amounts, 100 + 100 + 2501 = 2701. The total is 2701 - 10
    // + 430.56 = 3121.56.
    d.tdbSubtotal = Decimal::Leer(u"2701"_s);
    d.tdbDescuento = 10;
    d.tdbImpuesto = Decimal::Leer(u"430.56"_s);
    d.TDBTotalImpuestosTraslados = Decimal::Leer(u"430.56"_s);
    d.tdbTotal = Decimal::Leer(u"3121.56"_s);
    d.tdbPorcentajeIva = 16;
    d.txtImporteLetra = u"(TRES MIL CIENTO VEINTIUN PESOS 56/100 M.N.)"_s;
    // C3's quantity is written with a thousands separator, as the grid shows it.
    d.lineas = {Linea(u"A1"_s, u"1"_s, u"100"_s, u"0"_s, u"100.00"_s, 1),
                Linea(u"B2"_s, u"2"_s, u"50"_s, u"10"_s, u"100.00"_s, 2),
                Linea(u"C3"_s, u"1,250.5"_s, u"2"_s, u"0"_s, u"2,501.00"_s, 3)};
    d.PartidasFactura = 3;
    d.RenglonesImpuestosFactura = 3;
    d.PartidaRelacionados = 1;
    d.FolioTempFactura = FolioTemp;
    d.IdClienteSeleccionado = Cliente();
    return d;
}

DocumentoCapturado NotaDeX(const QString &cantidad, qint32 folioTemp)
{
    return NotaDe({{u"X"_s, cantidad}}, folioTemp);
}

DocumentoCapturado NotaDe(const QList<std::pair<QString, QString>> &lineas, qint32 folioTemp)
{
    // Keeps Nota's header and customer, and replaces only its lines, taxes, relation and totals.
    DocumentoCapturado d = Nota();
    Decimal importe;
    d.lineas.clear();
    for (const auto &[articulo, cantidad] : lineas) {
        // Each line's amount is quantity × 10, so "2.5" gives 25. The sum becomes both the
        // subtotal and the total, since there is no discount or tax.
        const Decimal deLinea = Decimal::Leer(cantidad) * Decimal(10);
        QStringList linea =
            Linea(articulo, cantidad, u"10"_s, u"0"_s, deLinea.Texto(), int(d.lineas.size()) + 1);
        // Marks each line as not subject to tax, which is consistent with the zero tax rows set
        // below.
        linea[ColLinea::ObjetoImp] = u"01 - No objeto de impuesto"_s;
        d.lineas.append(linea);
        importe += deLinea;
    }
    d.PartidasFactura = qint32(d.lineas.size());
    d.RenglonesImpuestosFactura = 0;
    d.chkTipoRelacion = false;
    d.relacionados.clear();
    d.PartidaRelacionados = 0;
    d.tdbSubtotal = importe;
    d.tdbDescuento = Decimal();
    d.tdbImpuesto = Decimal();
    d.TDBTotalImpuestosTraslados = Decimal();
    d.tdbTotal = importe;
    d.FolioTempFactura = folioTemp;
    return d;
}

void InstalarTimbre()
{
    FabricaTimbres::InstalarTimbrado();
}

void FilasImpresionSimples()
{
    // Replaces the report query globally. Every printout then receives one table with only SERIE
    // and FOLIO and a single row holding the requested series and folio. The query always reports
    // success and leaves the error untouched.
    Reporte::TraeConsultaImpresion = [](const QString &serie, qint32 folio, const QString &tabla,
                                        const QString &, FilasDocumento &filas, ErrorBD &) {
        filas.Tabla(tabla).columnas = {u"SERIE"_s, u"FOLIO"_s};
        filas.Tabla(tabla).filas = {{serie, folio}};
        return true;
    };
}

} // namespace DatosNotaCredito
