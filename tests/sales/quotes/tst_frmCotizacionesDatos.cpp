/*
 * Builds the quote window's test data in the engine's database. Each helper first empties its
 * tables and then inserts fixed rows. The helpers cover the catalogs, the company (branches,
 * warehouses, users and VARSIS), the customers and the articles with their stock, and each returns
 * false at the first statement that fails. Preparar runs them through the base's PrepararConPasos
 * under the name "ventanacotizacion", after the CFDI schema and the line fixture, and then resets
 * the session globals. Cliente and UsarExistencias let cases read a customer's ID and change the
 * stock switch afterwards.
 */
#include "tst_frmCotizacionesDatos.h"

#include "BaseDePrueba.h"
#include "DatosLineas.h"
#include "FabricaCfdi.h"
#include "FabricaLineas.h"

#include "core/db/Conexion.h"
#include "doclines/ContadoresDocumento.h"

using namespace Qt::StringLiterals;

namespace DatosVentanaCotizacion {

namespace {

bool Catalogos()
{
    // Every catalog table is emptied before any insert, so the fixed codes below are the only
    // rows; the loop stops at the first DELETE that fails.
    for (const QString &tabla :
         {u"CAT_FORMAPAGO"_s, u"CAT_METODOPAGO"_s, u"CAT_MONEDA"_s, u"CAT_TIPORELACION"_s, u"CAT_PAIS"_s,
          u"CAT_USOCFDI"_s, u"CAT_TIPODECOMPROBANTE"_s})
        if (!Ejecutar(u"DELETE FROM "_s + tabla))
            return false;
    return InsertarFilas(u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO, DESCRIPCION"_s,
                         {{u"01"_s, u"Efectivo"_s}, {u"99"_s, u"Por definir"_s}}) &&
           InsertarFilas(u"CAT_METODOPAGO"_s, u"C_METODOPAGO, DESCRIPCION"_s,
                         {{u"PUE"_s, u"Pago en una sola exhibición"_s},
                          {u"PPD"_s, u"Pago en parcialidades o diferido"_s}}) &&
           InsertarFilas(u"CAT_MONEDA"_s, u"C_MONEDA, DESCRIPCION, DECIMALES"_s,
                         {{u"MXN"_s, u"Peso Mexicano"_s, 2}, {u"USD"_s, u"Dolar americano"_s, 2}}) &&
           InsertarFilas(u"CAT_TIPORELACION"_s, u"C_TIPORELACION, DESCRIPCION"_s,
                         {{u"04"_s, u"Sustitución de los CFDI previos"_s}}) &&
           InsertarFilas(u"CAT_PAIS"_s, u"C_PAIS, DESCRIPCION"_s, {{u"MEX"_s, u"México"_s}}) &&
           InsertarFilas(u"CAT_USOCFDI"_s, u"C_USOCFDI, DESCRIPCION, C_REGIMENFISCALRECEPTOR"_s,
                         {{u"G03"_s, u"Gastos en general"_s, u"601, 603, 612"_s}}) &&
           InsertarFilas(
               u"CAT_TIPODECOMPROBANTE"_s, u"C_TIPODECOMPROBANTE, DESCRIPCION"_s,
               {{u"I"_s, u"Ingreso"_s}, {u"E"_s, u"Egreso"_s}, {u"T"_s, u"Traslado"_s}, {u"P"_s, u"Pago"_s}});
}

bool Empresa()
{
    // A null QVariant of string type makes the column NULL. It is used for branch S2's REGIMEN, so
    // user SINREGIMEN (warehouse 3, which belongs to S2) lands in a branch without a regime.
    const QVariant nulo = QVariant(QMetaType(QMetaType::QString));
    // User SINALMACEN points at warehouse 7, which gets no ALMACENES row. The chain stops at the
    // first DELETE or insert that fails.
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) && Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           Ejecutar(u"DELETE FROM USUARIOS"_s) && Ejecutar(u"DELETE FROM VARSIS"_s) &&
           InsertarFilas(u"SUCURSALES"_s, u"SUCURSAL, SERIECOTIZACIONES, REGIMEN, CP"_s,
                         {{u"S1"_s, u"CT"_s, u"601"_s, u"64000"_s}, {u"S2"_s, u"CX"_s, nulo, u"64000"_s}}) &&
           InsertarFilas(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s,
                         {{u"S1"_s, u"1"_s, u"Matriz"_s}, {u"S2"_s, u"3"_s, u"Norte"_s}}) &&
           InsertarFilas(u"USUARIOS"_s, u"LOGIN, NOMBRE, ALMACEN"_s,
                         {{Login, u" Juan Pérez "_s, 1},
                          {u"SINALMACEN"_s, u"Ana"_s, 7},
                          {u"SINREGIMEN"_s, u"Luis"_s, 3}}) &&
           InsertarFilas(
               u"VARSIS"_s,
               u"CONTRIBUYENTE, RFC, CP, PAGARE, PINTERES, PPLAZO, SERVICIO, TSERVICIO, GARANTIA, TGARANTIA, "
               u"PROMOCIONES, TPROMOCIONES, CUPONES, TCUPONES, VEXISTENCIAS"_s,
               {{u"EMPRESA DE PRUEBA"_s, u"EKU9003173C9"_s, u"64000"_s, 0, u"3"_s, u"30"_s, 1,
                 u"Servicio a domicilio"_s, 0, u"Garantía"_s, 0, u"2x1"_s, 0, u"Cupón"_s, u"SI"_s}});
}

bool Clientes()
{
    return Ejecutar(u"DELETE FROM CLIENTES"_s) &&
           InsertarFilas(
               u"CLIENTES"_s, u"CONTRIBUYENTE, RFC, TIPOPRECIO, DIRECCION, CORREO, NUMCTAPAG"_s,
               {{u"NIVEL TRES"_s, u"NTR010101AB1"_s, 3, u"AV. UNO 1"_s, u"tres@ejemplo.mx"_s, u"1234"_s},
                {u"NIVEL NUEVE"_s, u"NNU010101AB1"_s, 9, u"AV. NUEVE 9"_s, u"nueve@ejemplo.mx"_s, u"9999"_s},
                {u"ÑANDU"_s, u"ÑAN010101AB1"_s, 1, u"AV. Ñ 1"_s, u""_s, u""_s}});
}

bool Articulos()
{
    // Each price list holds six levels, and level 3 is the third entry: 100 for MON-24 and 50 for
    // TEC-10.
    DatosArticuloLinea monitor;
    monitor.codigo = u"MON-24"_s;
    monitor.descripcion = u"MONITOR 24"_s;
    monitor.precios = {u"80"_s, u"90"_s, u"100"_s, u"110"_s, u"120"_s, u"130"_s};
    DatosArticuloLinea teclado;
    teclado.codigo = u"TEC-10"_s;
    teclado.descripcion = u"TECLADO NEGRO"_s;
    teclado.precios = {u"30"_s, u"40"_s, u"50"_s, u"60"_s, u"70"_s, u"80"_s};
    teclado.pdescuento = u"10"_s;
    // A result of zero or less from crearArticuloLinea counts as a failed creation.
    for (const DatosArticuloLinea &a : {monitor, teclado})
        if (crearArticuloLinea(a) <= 0)
            return false;
    // The UPDATE has no WHERE clause, so it marks every row in ARTICULOS as priced without VAT and
    // of type 'M'. Stock: MON-24 has 2 in warehouse 1 and 40 in warehouse 3, and TEC-10 has 5 in
    // warehouse 1 only.
    return Ejecutar(u"UPDATE ARTICULOS SET PRECIOCONIVA = 0, TIPOARTICULO = 'M'"_s) &&
           InsertarFilas(u"EXISTENCIAS"_s, u"ARTICULO, ALMACEN, EXISTENCIA"_s,
                         {{u"MON-24"_s, u"1"_s, 2}, {u"MON-24"_s, u"3"_s, 40}, {u"TEC-10"_s, u"1"_s, 5}});
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"ventanacotizacion"_s, [] {
        // The schema call's result is not checked; only the data steps' && chain decides the
        // returned value.
        FabricaCfdi::EsquemaCfdi();
        return PrepararDatosLineas() && Catalogos() && Empresa() && Clientes() && Articulos();
    });
    // These globals are set even when preparation failed. Zeroing the quote counters keeps a case
    // from inheriting another window's line count or temporary folio.
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::PartidasCotizacion = 0;
    ModEstandar::ControlCotizacion = 0;
    ModEstandar::FolioTempCotizacion = 0;
    ModEstandar::RenglonesImpuestosCotizacion = 0;
    return ok;
}

qint32 Cliente(const QString &nombre)
{
    return Valor(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre}).toInt();
}

bool UsarExistencias(const QString &valor)
{
    // isNull separates a null QString, which stores NULL, from an empty one, which stores empty
    // text.
    return Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = ?"_s,
                    {valor.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(valor)});
}

} // namespace DatosVentanaCotizacion
