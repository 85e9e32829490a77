/*
 * Builds the quote tests' database fixture and the sample capture they check. Preparar gives
 * BaseDePrueba one step that creates the CFDI schema and the quote columns, then fills the line
 * fixture, the SAT catalogs, the branches with user and system variables, and the two articles in
 * that order; the && chain stops at the first failure. Afterwards it sets the session user and
 * machine name. Cotizacion builds a capture whose lines come from Linea, and ImpuestosDeCotizacion
 * writes the matching tax rows under the same temporary folio and login. Guardada writes a quote
 * as if already stored.
 */
#include "DatosCotizaciones.h"

#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosLineas.h"
#include "FabricaCfdi.h"
#include "FabricaLineas.h"

#include "core/db/Conexion.h"
#include "core/db/PasosEsquema.h"
#include "doclines/GridDocumento.h"

using namespace Qt::StringLiterals;

namespace DatosCotizaciones {

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

// Inserts each row with one "?" per column, counting columns as commas plus one, so "C_MONEDA,
// DESCRIPCION, DECIMALES" gives three placeholders. It returns false at the first failed insert
// and keeps the rows already written; an empty filas list inserts nothing and returns true.
bool Insertar(const QString &tabla, const QString &columnas, const QList<QVariantList> &filas)
{
    // Counting commas only works while no single column name in columnas contains a comma itself.
    const qsizetype n = columnas.count(u',') + 1;
    const QStringList marcas(n, u"?"_s);
    for (const QVariantList &fila : filas)
        if (!Ejecutar(u"INSERT INTO "_s + tabla + u" ("_s + columnas + u") VALUES ("_s +
                          marcas.join(u", "_s) + u")"_s,
                      fila))
            return false;
    return true;
}

// Each catalog is emptied before it is filled, so the rows below are the only ones the quote can
// pick; a failed DELETE returns before any insert.
bool Catalogos()
{
    for (const QString &tabla : {u"CAT_FORMAPAGO"_s, u"CAT_METODOPAGO"_s, u"CAT_MONEDA"_s, u"CAT_PAIS"_s,
                                 u"CAT_USOCFDI"_s, u"CAT_TIPODECOMPROBANTE"_s, u"CAT_CODIGOPOSTAL"_s})
        if (!Ejecutar(u"DELETE FROM "_s + tabla))
            return false;
    return Insertar(u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO, DESCRIPCION"_s,
                    {{u"01"_s, u"Efectivo"_s}, {u"99"_s, u"Por definir"_s}}) &&
           Insertar(u"CAT_METODOPAGO"_s, u"C_METODOPAGO, DESCRIPCION"_s,
                    {{u"PUE"_s, u"Pago en una sola exhibición"_s},
                     {u"PPD"_s, u"Pago en parcialidades o diferido"_s}}) &&
           Insertar(u"CAT_MONEDA"_s, u"C_MONEDA, DESCRIPCION, DECIMALES"_s,
                    {{u"MXN"_s, u"Peso Mexicano"_s, 2}, {u"EUR"_s, u"Euro"_s, 2}}) &&
           Insertar(u"CAT_PAIS"_s, u"C_PAIS, DESCRIPCION"_s, {{u"MEX"_s, u"México"_s}}) &&
           Insertar(u"CAT_USOCFDI"_s, u"C_USOCFDI, DESCRIPCION, C_REGIMENFISCALRECEPTOR"_s,
                    {{u"G03"_s, u"Gastos en general"_s, u"601"_s},
                     {u"S01"_s, u"Sin efectos fiscales"_s, u"601"_s}}) &&
           Insertar(u"CAT_TIPODECOMPROBANTE"_s, u"C_TIPODECOMPROBANTE, DESCRIPCION"_s,
                    {{u"I"_s, u"Ingreso"_s}, {u"T"_s, u"Traslado"_s}}) &&
           Insertar(u"CAT_CODIGOPOSTAL"_s, u"C_CODIGOPOSTAL"_s, {{u"64000"_s}});
}

bool Empresa()
{
    // S3 gets no quote series: its SERIECOTIZACIONES is bound from a string-typed QVariant built
    // with no value, not the series text S1 and S2 share.
    const QVariant nulo = QVariant(QMetaType(QMetaType::QString));
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) && Ejecutar(u"DELETE FROM USUARIOS"_s) &&
           Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Insertar(u"SUCURSALES"_s, u"SUCURSAL, SERIEFACTURA, SERIECOTIZACIONES, RUTACOT"_s,
                    {{u"S1"_s, u"A"_s, u"CT"_s, u""_s},
                     {u"S2"_s, u"B"_s, u"CT"_s, u""_s},
                     {u"S3"_s, u"C"_s, nulo, u""_s}}) &&
           Insertar(u"USUARIOS"_s, u"LOGIN, NOMBRE, ALMACEN, PCOTIZACION"_s, {{Login, u"Juan"_s, 1, 1}}) &&
           Insertar(u"VARSIS"_s, u"CONTRIBUYENTE, RFC, CP, ARCHCERTIFICADO, VEXISTENCIAS"_s,
                    {{u"EMPRESA DE PRUEBA"_s, u"EKU9003173C9"_s, u"64000"_s, u"csd.cer"_s, u"NO"_s}});
}

// Both articles must be created, with crearArticuloLinea returning a positive value each time,
// before every EXISTENCIAS row is deleted, so neither article has stock in any warehouse.
bool Articulos()
{
    DatosArticuloLinea monitor;
    monitor.codigo = u"A1"_s;
    monitor.descripcion = u"MONITOR"_s;
    DatosArticuloLinea llave;
    llave.codigo = u"C3"_s;
    llave.descripcion = u"LLAVE D'ESTRIAS"_s;
    return crearArticuloLinea(monitor) > 0 && crearArticuloLinea(llave) > 0 &&
           Ejecutar(u"DELETE FROM EXISTENCIAS"_s);
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    // The lambda's result is what PrepararConPasos reports as the data steps' success.
    const bool ok = base.PrepararConPasos(motor, u"cotizaciones"_s, [] {
        FabricaCfdi::EsquemaCfdi();
        Mod_Tablas_Catalogos_33::ActualizarCamposCotizaciones();
        return PrepararDatosLineas() && Catalogos() && Empresa() && Articulos();
    });
    // These globals are set on every call, after the preparation and whatever ok holds.
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::NombreEquipo = u"CAJA-1"_s;
    return ok;
}

// Starts from 19 empty cells and fills only the named ColLinea columns, leaving the rest empty.
// The unit is padded with a space on each side, and the partida is the control number after one
// space: control 2 gives " 2".
QStringList Linea(const QString &articulo, const QString &descripcion, const QString &cantidad,
                  const QString &precio, const QString &importe, int control)
{
    QStringList linea(19);
    linea[ColLinea::Articulo] = articulo;
    linea[ColLinea::Descripcion] = descripcion;
    linea[ColLinea::Cantidad] = cantidad;
    linea[ColLinea::Unidad] = u" PZA "_s;
    linea[ColLinea::Precio] = precio;
    linea[ColLinea::Impuesto] = u"16"_s;
    linea[ColLinea::Descuento] = u"0"_s;
    linea[ColLinea::Importe] = importe;
    linea[ColLinea::CostoP] = u"40"_s;
    linea[ColLinea::ClaveProdServ] = u"43211500"_s;
    linea[ColLinea::ClaveUnidad] = u"H87"_s;
    linea[ColLinea::Partida] = u" "_s + QString::number(control);
    return linea;
}

// The totals agree with the lines: subtotal 1250.50 = 1000.50 + 250, tax 200.08 = 160.08 + 40 (16
// % of each), total 1450.58 = 1250.50 + 200.08. PartidasFactura and RenglonesImpuestosFactura are
// 2 to match the two lines and two tax rows, and FolioTempFactura is the FolioTemp that
// ImpuestosDeCotizacion writes under.
ModFacturacion::DocumentoCapturado Cotizacion()
{
    ModFacturacion::DocumentoCapturado d;
    d.cmbSucursal = u"S1"_s;
    d.CmbAlmacen = u"1"_s;
    d.txtLugarExpedicion = u"64000"_s;
    d.txtRegimen = u"601"_s;
    d.txtNombreCliente = u"ABARROTES D'ORO"_s;
    d.txtRFC = u"AES020202CD2"_s;
    d.txtDireccion = u"CALLE O'HIGGINS 5"_s;
    d.txtColonia = u"CENTRO"_s;
    d.txtCiudad = u"MONTERREY"_s;
    d.txtEstado = u"NUEVO LEON"_s;
    d.txtCodigoPostal = u"64000"_s;
    d.txtPais = u"MEXICO"_s;
    d.txtCorreoElectronico = u"compras@oro.mx"_s;
    d.txtFormaPago = u"01 - Efectivo"_s;
    d.txtTipoDeComprobante = u"I - Ingreso"_s;
    d.txtMetodoPago = u"PUE - Pago en una sola exhibición"_s;
    d.txtUsoCFDI = u"G03 - Gastos en general"_s;
    d.txtMoneda = u"MXN - Peso Mexicano"_s;
    d.txtIngresoPor = u"VENTA"_s;
    d.txtDescuento = u"Descuento:"_s;
    d.txtImporteLetra = u"(MIL CUATROCIENTOS CINCUENTA PESOS 58/100 M.N.)"_s;
    d.tdbTipoCambio = 1;
    d.tdbSubtotal = Decimal::Leer(u"1250.50"_s);
    d.tdbImpuesto = Decimal::Leer(u"200.08"_s);
    d.TDBTotalImpuestosTraslados = Decimal::Leer(u"200.08"_s);
    d.tdbTotal = Decimal::Leer(u"1450.58"_s);
    d.tdbPorcentajeIva = 16;
    d.IdClienteSeleccionado = 12;
    // The first line's price and amount are text with a thousands separator, while its tax base in
    // ImpuestosDeCotizacion is written as 1000.5.
    d.lineas = {Linea(u"C3"_s, u"LLAVE D'ESTRIAS"_s, u"1"_s, u"1,000.50"_s, u"1,000.50"_s, 1),
                Linea(u"A1"_s, u"MONITOR"_s, u"2"_s, u"125"_s, u"250"_s, 2)};
    d.PartidasFactura = 2;
    d.RenglonesImpuestosFactura = 2;
    d.FolioTempFactura = FolioTemp;
    return d;
}

// One tax row per line, controls 1 for C3 and 2 for A1 as in the lines' partida; the second row is
// not written if the first fails.
bool ImpuestosDeCotizacion()
{
    ImpuestoPrueba primera;
    primera.control = 1;
    primera.articulo = u"C3"_s;
    primera.base = u"1000.5"_s;
    primera.importe = u"160.08"_s;
    ImpuestoPrueba segunda;
    segunda.control = 2;
    segunda.articulo = u"A1"_s;
    segunda.base = u"250"_s;
    segunda.importe = u"40"_s;
    return crearImpuestoTemporal(FolioTemp, Login, primera) &&
           crearImpuestoTemporal(FolioTemp, Login, segunda);
}

// The header row has fixed currency, total 100, client 12 and one fixed timestamp. Its detail line
// is partida 1 of A1 at 1 × 100 = 100, matching that total; sinLineas short-circuits the || so no
// detail row is written.
bool Guardada(const QString &sucursal, const QString &serie, int folio, const QString &nombre,
              const QString &correo, bool sinLineas)
{
    return Ejecutar(
               u"INSERT INTO COTIZACIONES (CANCELADA, SUCURSAL, SERIE, FOLIO, NOMBRE, CORREO, FECHA, MONEDA, "
               u"TOTAL, CLIENTE) VALUES (0, ?, ?, ?, ?, ?, ?, 'EUR - Euro', 100, '12')"_s,
               {sucursal, serie, folio, nombre, correo, QDateTime(QDate(2026, 3, 10), QTime(18, 30))}) &&
           (sinLineas ||
            Ejecutar(u"INSERT INTO DETCOT (SERIE, FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, "
                     u"PRECIO, IMPORTE) VALUES (?, ?, 1, 'A1', 'MONITOR', 1, 100, 100)"_s,
                     {serie, folio}));
}

} // namespace DatosCotizaciones
