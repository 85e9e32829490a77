/*
 * Builds the invoice test world on an open database. Pasos runs the line fixture first, then
 * replaces the SAT catalogs, the company, the customers and the articles, and ends with the
 * invoices, their stamps and their payment receipts. The steps are chained with &&, so the first
 * failed statement stops the rest. Preparar hands Pasos to BaseDePrueba and then resets the
 * session's login and invoice counters, whatever the preparation returned.
 */
#include "DatosFacturacion.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FallaPrueba.h"
#include "DatosLineas.h"
#include "FabricaLineas.h"

#include "core/db/Conexion.h"
#include "doclines/ContadoresDocumento.h"

using namespace Qt::StringLiterals;

namespace DatosFacturacion {

namespace {

// Passes the rows straight to InsertarFilas; each inner list is one row, in the order of
// 'columnas'.
bool Insertar(const QString &tabla, const QString &columnas, const QList<QVariantList> &filas)
{
    return InsertarFilas(tabla, columnas, filas);
}

bool Catalogos()
{
    // These catalogs are emptied before being filled. The address catalogs inserted later, from
    // CAT_CODIGOPOSTAL to CAT_COLONIA, are not in this list.
    for (const QString &tabla :
         {u"CAT_FORMAPAGO"_s, u"CAT_METODOPAGO"_s, u"CAT_MONEDA"_s, u"CAT_TIPORELACION"_s, u"CAT_PAIS"_s,
          u"CAT_USOCFDI"_s, u"CAT_REGIMENFISCAL"_s, u"CAT_TIPODECOMPROBANTE"_s, u"CAT_EXPORTACION"_s,
          u"CAT_PERIODICIDAD"_s, u"CAT_MESES"_s, u"CAT_TIPOCADENAPAGO"_s})
        if (!Ejecutar(u"DELETE FROM "_s + tabla))
            return false;
    // The currencies cover 2, 0 and 3 decimal places. In CAT_USOCFDI the third value holds the
    // receiver regimes as comma-separated text.
    return Insertar(u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO, DESCRIPCION"_s,
                    {{u"01"_s, u"Efectivo"_s}, {u"03"_s, u"Transferencia electrónica de fondos"_s},
                     {u"99"_s, u"Por definir"_s}}) &&
           Insertar(u"CAT_METODOPAGO"_s, u"C_METODOPAGO, DESCRIPCION"_s,
                    {{u"PUE"_s, u"Pago en una sola exhibición"_s}, {u"PPD"_s, u"Pago en parcialidades o diferido"_s}}) &&
           Insertar(u"CAT_MONEDA"_s, u"C_MONEDA, DESCRIPCION, DECIMALES"_s,
                    {{u"MXN"_s, u"Peso Mexicano"_s, 2},
                     {u"USD"_s, u"Dolar americano"_s, 2},
                     {u"JPY"_s, u"Yen"_s, 0},
                     {u"BHD"_s, u"Dinar de Bahrein"_s, 3},
                     {u"XXX"_s, u"Los códigos asignados para las transacciones en que intervenga ninguna moneda"_s,
                      0}}) &&
           Insertar(u"CAT_TIPORELACION"_s, u"C_TIPORELACION, DESCRIPCION"_s,
                    {{u"01"_s, u"Nota de crédito de los documentos relacionados"_s},
                     {u"04"_s, u"Sustitución de los CFDI previos"_s}}) &&
           Insertar(u"CAT_PAIS"_s, u"C_PAIS, DESCRIPCION"_s,
                    {{u"MEX"_s, u"México"_s}, {u"USA"_s, u"Estados Unidos (los)"_s}}) &&
           Insertar(u"CAT_USOCFDI"_s, u"C_USOCFDI, DESCRIPCION, C_REGIMENFISCALRECEPTOR"_s,
                    {{u"G03"_s, u"Gastos en general"_s, u"601, 603, 612"_s},
                     {u"S01"_s, u"Sin efectos fiscales"_s, u"601, 603, 612, 616"_s},
                     {u"CP01"_s, u"Pagos"_s, u"601, 603, 612, 616"_s},
                     {u"D01"_s, u"Honorarios médicos"_s, u"612"_s}}) &&
           Insertar(u"CAT_REGIMENFISCAL"_s, u"C_REGIMENFISCAL, DESCRIPCION"_s,
                    {{u"601"_s, u"General de Ley Personas Morales"_s},
                     {u"612"_s, u"Personas Físicas con Actividades Empresariales y Profesionales"_s},
                     {u"616"_s, u"Sin obligaciones fiscales"_s}}) &&
           Insertar(u"CAT_TIPODECOMPROBANTE"_s, u"C_TIPODECOMPROBANTE, DESCRIPCION"_s,
                    {{u"I"_s, u"Ingreso"_s}, {u"E"_s, u"Egreso"_s}, {u"T"_s, u"Traslado"_s}, {u"P"_s, u"Pago"_s}}) &&
           Insertar(u"CAT_EXPORTACION"_s, u"C_EXPORTACION, DESCRIPCION"_s,
                    {{u"01"_s, u"No aplica"_s}, {u"02"_s, u"Definitiva con clave A1"_s}}) &&
           Insertar(u"CAT_PERIODICIDAD"_s, u"C_PERIODICIDAD, DESCRIPCION"_s,
                    {{u"01"_s, u"Diario"_s}, {u"04"_s, u"Mensual"_s}}) &&
           Insertar(u"CAT_MESES"_s, u"C_MESES, DESCRIPCION"_s, {{u"01"_s, u"Enero"_s}, {u"12"_s, u"Diciembre"_s}}) &&
           Insertar(u"CAT_TIPOCADENAPAGO"_s, u"C_TIPOCADENA, DESCRIPCION"_s, {{u"01"_s, u"SPEI"_s}}) &&
           Insertar(u"CAT_CODIGOPOSTAL"_s, u"C_CODIGOPOSTAL, C_ESTADO, C_MUNICIPIO, C_LOCALIDAD"_s,
                    {{u"64000"_s, u"NLE"_s, u"039"_s, u"07"_s}}) &&
           Insertar(u"CAT_ESTADOS"_s, u"C_ESTADO, C_PAIS, C_DESCRIPCION"_s, {{u"NLE"_s, u"MEX"_s, u"Nuevo León"_s}}) &&
           Insertar(u"CAT_MUNICIPIO"_s, u"C_MUNICIPIO, C_ESTADO, C_DESCRIPCION"_s,
                    {{u"039"_s, u"NLE"_s, u"Monterrey"_s}}) &&
           Insertar(u"CAT_LOCALIDAD"_s, u"C_LOCALIDAD, C_ESTADO, C_DESCRIPCION"_s,
                    {{u"07"_s, u"NLE"_s, u"Monterrey"_s}, {u"04"_s, u"NLE"_s, u"Ábrego"_s},
                     {u"01"_s, u"NLE"_s, u"apodaca"_s}}) &&
           Insertar(u"CAT_COLONIA"_s, u"CLAVECOLONIA, CLAVECP, DESCOLONIA"_s,
                    {{u"0001"_s, u"64000"_s, u"Obispado"_s}, {u"0002"_s, u"64000"_s, u"Centro"_s}});
}

bool Empresa()
{
    // Each table is emptied before its rows go in. The Login user has warehouse 1 and a name
    // padded with spaces. SINALMACEN gets a typed NULL warehouse, which binds as NULL rather than
    // as 0.
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) && Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           Ejecutar(u"DELETE FROM USUARIOS"_s) && Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Insertar(u"SUCURSALES"_s, u"SUCURSAL, SERIEFACTURA, SERIENOTACREDITO, REGIMEN, CP, CIUDAD, DIRECCION"_s,
                    {{u"S1"_s, u"A"_s, u"NC"_s, u"601"_s, u"64000"_s, u"MONTERREY"_s, u"AV. JUAREZ 100"_s}}) &&
           Insertar(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s,
                    {{u"S1"_s, u"1"_s, u"Matriz"_s}, {u"S1"_s, u"2"_s, u"Bodega"_s}}) &&
           Insertar(u"USUARIOS"_s, u"LOGIN, NOMBRE, ALMACEN, PPRECIO"_s,
                    {{Login, u" Juan Pérez "_s, 1, 1}, {u"SINALMACEN"_s, u"Ana"_s, QVariant(QMetaType(QMetaType::Int)), 0}}) &&
           Insertar(u"VARSIS"_s,
                    u"CONTRIBUYENTE, RFC, CP, PAGARE, PINTERES, PPLAZO, SERVICIO, TSERVICIO, GARANTIA, TGARANTIA, "
                    u"PROMOCIONES, TPROMOCIONES, CUPONES, TCUPONES, VEXISTENCIAS"_s,
                    {{u"EMPRESA DE PRUEBA"_s, u"EKU9003173C9"_s, u"64000"_s, 1, u"3"_s, u"30"_s, 1,
                      u"Servicio a domicilio"_s, 0, u"Garantía de un año"_s, 0, u"2x1"_s, 0, u"Cupón"_s, u"SI"_s}});
}

bool Articulos()
{
    // Fields left unset on each DatosArticuloLinea keep that struct's defaults.
    DatosArticuloLinea monitor;
    monitor.codigo = u"A1"_s;
    monitor.descripcion = u"MONITOR 24"_s;
    monitor.precios = {u"100"_s, u"200"_s, u"300"_s, u"400"_s, u"500"_s, u"600"_s};
    DatosArticuloLinea teclado;
    teclado.codigo = u"B2"_s;
    teclado.descripcion = u"TECLADO"_s;
    teclado.pdescuento = u"10"_s;
    DatosArticuloLinea instalacion;
    instalacion.codigo = u"S1"_s;
    instalacion.descripcion = u"INSTALACION"_s;
    instalacion.claveUnidad = u"E48"_s;
    DatosArticuloLinea llave;
    llave.codigo = u"C3"_s;
    llave.descripcion = u"LLAVE D'ESTRIAS"_s;
    for (const DatosArticuloLinea &a : {monitor, teclado, instalacion, llave})
        if (crearArticuloLinea(a) <= 0)
            return false;
    // S1 is made a service by TIPOARTICULO 'S'. Stock is A1 5 and 50 and B2 1 and 9 in warehouses
    // 1 and 2. S1 and C3 get no EXISTENCIAS row.
    return Ejecutar(u"UPDATE ARTICULOS SET TIPOARTICULO = 'S' WHERE ARTICULO = 'S1'"_s) &&
           Insertar(u"EXISTENCIAS"_s, u"ARTICULO, ALMACEN, EXISTENCIA"_s,
                    {{u"A1"_s, u"1"_s, 5}, {u"A1"_s, u"2"_s, 50}, {u"B2"_s, u"1"_s, 1}, {u"B2"_s, u"2"_s, 9}});
}

bool Clientes()
{
    // The first customer's name and RFC are padded with spaces. MOSTRADOR gets a typed NULL price
    // level.
    return Ejecutar(u"DELETE FROM CLIENTES"_s) &&
           Insertar(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC, TIPOPRECIO"_s,
                    {{u"ZAPATERIA LA BOTA  "_s, u" ZAP010101AB1 "_s, 1},
                     {u"ABARROTES EL SOL"_s, u"AES020202CD2"_s, 3},
                     {u"MOSTRADOR"_s, u"XAXX010101000"_s, QVariant(QMetaType(QMetaType::Int))}});
}

bool Timbre(const QString &serie, int folio, const QVariant &uuid)
{
    // The uuid is a QVariant, so callers can store any value, including one that is only a space.
    return Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES (?, ?, ?)"_s, {serie, folio, uuid});
}

bool Recibo(int folio, const QVariant &uuid, bool cancelado, int parcialidad, const QString &saldo)
{
    // Every receipt is in branch S1, series P, and pays invoice A-125 (document U-125) by PPD in
    // MXN at exchange rate 1. 'cancelado' is stored as 1 or 0.
    return Ejecutar(u"INSERT INTO PAGOS_FAC (SUCURSAL, SERIE, FOLIO, CANCELADA) VALUES ('S1', 'P', ?, ?)"_s,
                    {folio, cancelado ? 1 : 0}) &&
           Timbre(u"P"_s, folio, uuid) &&
           Ejecutar(u"INSERT INTO PAGOS_DETDR (SERIE, FOLIO, PARTIDA, IDDOCUMENTO, SERIEF, FOLIOF, MONEDADR, "
                    u"TIPOCAMBIODR, METODOPAGODR, NUMPARCIALIDAD, IMPSALDOINSOLUTO) "
                    u"VALUES ('P', ?, 1, 'U-125', 'A', 125, 'MXN', 1, 'PPD', ?, ?)"_s,
                    {folio, parcialidad, saldo});
}

bool Documentos()
{
    FabricaCfdi::Documento a125;
    a125.folio = 125;
    a125.total = u"1000"_s;
    a125.moneda = u"Peso Mexicano"_s;
    a125.metodoPago = u"Pago en parcialidades o diferido"_s;
    a125.tipoCambio = u"1"_s;
    // A-126 copies A-125's currency, method and exchange rate and changes only its folio and
    // total.
    FabricaCfdi::Documento a126 = a125;
    a126.folio = 126;
    a126.total = u"116"_s;
    // A-125 (total 1000) gets receipts 1 to 3 with stamps, leaving 800, 600 and 400. Receipt 4,
    // partiality 4, has a single space as its UUID and leaves 200. Receipt 5 is cancelled, also
    // partiality 4, and leaves 100. A-126 gets no receipts.
    return FabricaCfdi::Insertar(a125) && Timbre(u"A"_s, 125, u"U-125"_s) && FabricaCfdi::Insertar(a126) &&
           Timbre(u"A"_s, 126, u"U-126"_s) && Recibo(1, u"U-P1"_s, false, 1, u"800"_s) &&
           Recibo(2, u"U-P2"_s, false, 2, u"600"_s) && Recibo(3, u"U-P3"_s, false, 3, u"400"_s) &&
           Recibo(4, u" "_s, false, 4, u"200"_s) && Recibo(5, u"U-P5"_s, true, 4, u"100"_s);
}

} // namespace

bool Pasos()
{
    // EsquemaCfdi runs first and outside the && chain, so nothing it returns stops the steps.
    FabricaCfdi::EsquemaCfdi();
    // The line fixture goes first: it resets counters and login, and empties CLIENTES,
    // COTIZACIONES, DETCOT and both tax tables. Any step that fails skips all the steps after it.
    return PrepararDatosLineas() && Catalogos() && Empresa() && Clientes() && Articulos() && Documentos();
}

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    // The database work is delegated to BaseDePrueba under the name "facturacion" for the engine
    // 'motor'.
    const bool ok = base.PrepararConPasos(motor, u"facturacion"_s, Pasos);
    // These globals are set on every call, success or not, and after the database step, so each
    // case starts signed in as Login with every invoice counter at 0.
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::PartidasFactura = 0;
    ModEstandar::ControlFactura = 0;
    ModEstandar::FolioTempFactura = 0;
    ModEstandar::RenglonesImpuestosFactura = 0;
    ModEstandar::FacturaGlobal = 0;
    return ok;
}

bool FallarEn(const QString &tabla, const QString &evento)
{
    return FallarEnTabla(tabla, evento);
}

qint32 Cliente(const QString &nombre)
{
    // A name with no match gives an empty value, which converts to 0.
    return Valor(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre}).toInt();
}

} // namespace DatosFacturacion
