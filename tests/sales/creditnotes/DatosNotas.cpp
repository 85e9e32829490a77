/*
 * Builds and seeds the test database for the credit-note window tests. Step functions each empty
 * their tables and refill them: SAT catalogs, branches, warehouses, users, VARSIS, customers,
 * articles with their stock, and the lines of invoices A-15 and B-15. Each step returns false at
 * the first failed statement, so a `&&` chain stops there. Mundo runs the steps in a fixed order,
 * and Emision adds what issuing needs. Preparar and PrepararEmision hand a builder to
 * BaseDePrueba::PrepararConPasos and then reset the session globals in ModEstandar. DobleClic
 * drives one grid cell with simulated mouse events.
 */
#include "DatosNotas.h"

#include "BaseDePrueba.h"
#include "DatosLineas.h"
#include "FabricaCfdi.h"
#include "FabricaLineas.h"

#include "core/base/BASE64.h"
#include "core/db/Conexion.h"
#include "doclines/ContadoresDocumento.h"
#include "pki/LlaveEnMemoria.h"

#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace DatosNotas {

namespace {

// Runs one parameterised INSERT per row, with as many "?" markers as columns. Each row must give
// its values in column order. It stops at the first failing row, and rows already inserted stay.
// An empty row list inserts nothing and returns true.
bool Insertar(const QString &tabla, const QString &columnas, const QList<QVariantList> &filas)
{
    // Columns are counted as commas plus one: "C_MONEDA, DESCRIPCION, DECIMALES" has two commas,
    // so it gets three markers.
    const qsizetype n = columnas.count(u',') + 1;
    const QStringList marcas(n, u"?"_s);
    for (const QVariantList &fila : filas)
        if (!Ejecutar(u"INSERT INTO "_s + tabla + u" ("_s + columnas + u") VALUES ("_s +
                          marcas.join(u", "_s) + u")"_s,
                      fila))
            return false;
    return true;
}

bool Catalogos()
{
    // Every catalog is emptied before any is filled, so a rerun ends with exactly these keys and
    // no leftovers.
    for (const QString &tabla :
         {u"CAT_FORMAPAGO"_s, u"CAT_METODOPAGO"_s, u"CAT_MONEDA"_s, u"CAT_TIPORELACION"_s, u"CAT_PAIS"_s,
          u"CAT_USOCFDI"_s, u"CAT_REGIMENFISCAL"_s, u"CAT_TIPODECOMPROBANTE"_s, u"CAT_EXPORTACION"_s})
        if (!Ejecutar(u"DELETE FROM "_s + tabla))
            return false;
    // C_REGIMENFISCALRECEPTOR holds the allowed receiver regimes as one comma-separated text: G02
    // allows 601 and 612 but not 616, while S01 allows all three.
    return Insertar(u"CAT_FORMAPAGO"_s, u"C_FORMAPAGO, DESCRIPCION"_s,
                    {{u"01"_s, u"Efectivo"_s}, {u"99"_s, u"Por definir"_s}}) &&
           Insertar(u"CAT_METODOPAGO"_s, u"C_METODOPAGO, DESCRIPCION"_s,
                    {{u"PUE"_s, u"Pago en una sola exhibición"_s},
                     {u"PPD"_s, u"Pago en parcialidades o diferido"_s}}) &&
           Insertar(u"CAT_MONEDA"_s, u"C_MONEDA, DESCRIPCION, DECIMALES"_s,
                    {{u"MXN"_s, u"Peso Mexicano"_s, 2}, {u"USD"_s, u"Dolar americano"_s, 2}}) &&
           Insertar(u"CAT_TIPORELACION"_s, u"C_TIPORELACION, DESCRIPCION"_s,
                    {{u"01"_s, u"Nota de crédito de los documentos relacionados"_s}}) &&
           Insertar(u"CAT_PAIS"_s, u"C_PAIS, DESCRIPCION"_s, {{u"MEX"_s, u"México"_s}}) &&
           Insertar(u"CAT_USOCFDI"_s, u"C_USOCFDI, DESCRIPCION, C_REGIMENFISCALRECEPTOR"_s,
                    {{u"G02"_s, u"Devoluciones, descuentos o bonificaciones"_s, u"601, 612"_s},
                     {u"S01"_s, u"Sin efectos fiscales"_s, u"601, 612, 616"_s},
                     {u"D01"_s, u"Honorarios médicos"_s, u"612"_s}}) &&
           Insertar(u"CAT_REGIMENFISCAL"_s, u"C_REGIMENFISCAL, DESCRIPCION"_s,
                    {{u"601"_s, u"General de Ley Personas Morales"_s},
                     {u"612"_s, u"Personas Físicas con Actividades Empresariales y Profesionales"_s},
                     {u"616"_s, u"Sin obligaciones fiscales"_s}}) &&
           Insertar(u"CAT_TIPODECOMPROBANTE"_s, u"C_TIPODECOMPROBANTE, DESCRIPCION"_s,
                    {{u"I"_s, u"Ingreso"_s}, {u"E"_s, u"Egreso"_s}, {u"T"_s, u"Traslado"_s}}) &&
           Insertar(u"CAT_EXPORTACION"_s, u"C_EXPORTACION, DESCRIPCION"_s,
                    {{u"01"_s, u"No aplica"_s}, {u"02"_s, u"Definitiva con clave A1"_s}});
}

bool Empresa()
{
    // Typed null variants bind a SQL NULL of the column's type. nulo leaves SINALMACEN without a
    // warehouse, and textoNulo leaves S2 without a regime.
    const QVariant nulo = QVariant(QMetaType(QMetaType::Int));
    const QVariant textoNulo = QVariant(QMetaType(QMetaType::QString));
    // S0 is inserted before S1, S2 has a blank series, and warehouse 3 belongs to branch " ",
    // which matches no branch. So SINSUCURSAL (warehouse 3) and SINREGIMEN (warehouse 4, in S2)
    // each lack one link. The login user's name carries surrounding spaces.
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) && Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           Ejecutar(u"DELETE FROM USUARIOS"_s) && Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Insertar(u"SUCURSALES"_s, u"SUCURSAL, SERIEFACTURA, REGIMEN, CP"_s,
                    {{u"S1"_s, u"A"_s, u"601"_s, u"64000"_s},
                     {u"S0"_s, u"B"_s, u"601"_s, u"64000"_s},
                     {u"S2"_s, u"  "_s, textoNulo, u"64000"_s}}) &&
           Insertar(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s,
                    {{u"S1"_s, u"1"_s, u"Matriz"_s},
                     {u"S1"_s, u"2"_s, u"Bodega"_s},
                     {u" "_s, u"3"_s, u"Suelto"_s},
                     {u"S2"_s, u"4"_s, u"Sin regimen"_s}}) &&
           Insertar(u"USUARIOS"_s, u"LOGIN, NOMBRE, ALMACEN, PPRECIO"_s,
                    {{Login, u" Juan Pérez "_s, 1, 1},
                     {u"SINALMACEN"_s, u"Ana"_s, nulo, 0},
                     {u"SINSUCURSAL"_s, u"Beto"_s, 3, 0},
                     {u"SINREGIMEN"_s, u"Carla"_s, 4, 0}}) &&
           Insertar(
               u"VARSIS"_s,
               u"CONTRIBUYENTE, RFC, CP, PAGARE, PINTERES, PPLAZO, SERVICIO, TSERVICIO, GARANTIA, TGARANTIA, "
               u"PROMOCIONES, TPROMOCIONES, CUPONES, TCUPONES, VEXISTENCIAS"_s,
               {{u"EMPRESA DE PRUEBA"_s, u"EKU9003173C9"_s, u"64000"_s, 1, u"3"_s, u"30"_s, 1,
                 u"Servicio a domicilio"_s, 0, u"Garantía"_s, 0, u"2x1"_s, 0, u"Cupón"_s, u"SI"_s}});
}

bool Articulos()
{
    QList<DatosArticuloLinea> articulos;
    const auto articulo = [&](const QString &codigo, const QString &descripcion) -> DatosArticuloLinea & {
        DatosArticuloLinea a;
        a.codigo = codigo;
        a.descripcion = descripcion;
        // Six price levels by default. D replaces all six with 100.
        a.precios = {u"50"_s, u"60"_s, u"70"_s, u"80"_s, u"90"_s, u"95"_s};
        articulos << a;
        return articulos.last();
    };
    articulo(u"X"_s, u"PANTALLA"_s);
    DatosArticuloLinea &d = articulo(u"D"_s, u"DISCO"_s);
    d.pdescuento = u"10"_s;
    d.precios = {u"100"_s, u"100"_s, u"100"_s, u"100"_s, u"100"_s, u"100"_s};
    articulo(u"SV"_s, u"SERVICIO DE INSTALACION"_s).claveUnidad = u"E48"_s;
    articulo(u"Y"_s, u"CABLE"_s);
    articulo(u"TORNO"_s, u"TORNO DE BANCO"_s);
    articulo(u"MOTOR"_s, u"MOTOR ELECTRICO"_s);
    articulo(u"T'OR"_s, u"LLAVE D'ESTRIAS"_s);
    // crearArticuloLinea reports failure with a non-positive result.
    for (const DatosArticuloLinea &a : articulos)
        if (crearArticuloLinea(a) <= 0)
            return false;
    // These updates run only after all articles exist. SV becomes type 'S', and every price is
    // stored without VAT. Stock rows go only where listed: SV and T'OR get none, and MOTOR exists
    // only in warehouse 2.
    return Ejecutar(u"UPDATE ARTICULOS SET TIPOARTICULO = 'S' WHERE ARTICULO = 'SV'"_s) &&
           Ejecutar(u"UPDATE ARTICULOS SET PRECIOCONIVA = 0"_s) &&
           Insertar(u"EXISTENCIAS"_s, u"ARTICULO, ALMACEN, EXISTENCIA"_s,
                    {{u"X"_s, u"1"_s, 7},
                     {u"X"_s, u"2"_s, 70},
                     {u"TORNO"_s, u"1"_s, 3},
                     {u"TORNO"_s, u"2"_s, 30},
                     {u"MOTOR"_s, u"2"_s, 9},
                     {u"D"_s, u"1"_s, 10},
                     {u"Y"_s, u"1"_s, 10}});
}

bool Clientes()
{
    // 40001 stores its regime as a description rather than a key. 40002 and 40003 share the name
    // GEMELO but differ in RFC and address.
    return Ejecutar(u"DELETE FROM CLIENTES"_s) &&
           Insertar(
               u"CLIENTES"_s,
               u"ID, CONTRIBUYENTE, RFC, DIRECCION, CP, PLAZO, CORREO, NUMCTAPAG, TIPOPRECIO, "
               u"RegimenFiscalReceptor"_s,
               {{40000, u"CLIENTE CUARENTA MIL"_s, u"CCM400101AB1"_s, u"CALLE 1"_s, u"64000"_s, 15,
                 u"c@x.mx"_s, u"0123"_s, 2, u"612"_s},
                {40001, u"REGIMEN POR NOMBRE"_s, u"RPN010101AB2"_s, u"CALLE 2"_s, u"64000"_s, 0, u""_s, u""_s,
                 1, u"Sin obligaciones fiscales"_s},
                {40002, u"GEMELO"_s, u"GEM010101AA1"_s, u"NORTE"_s, u"64000"_s, 0, u""_s, u""_s, 1, u"601"_s},
                {40003, u"GEMELO"_s, u"GEM020202BB2"_s, u"SUR"_s, u"64000"_s, 0, u""_s, u""_s, 1, u"601"_s}});
}

bool Factura()
{
    // Only the lines are inserted here; A-15's FACTURAS header comes from Emision. X is sold over
    // two lines, 1.5 + 0.5 = 2. D's DESCUENTOART of 50 is 10 % of 5 × 100 = 500.
    return Insertar(u"DETFAC"_s, u"SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD, PRECIO, DESCUENTOART"_s,
                    {{u"A"_s, 15, 1, u"X"_s, u"1.5"_s, u"50"_s, u"0"_s},
                     {u"A"_s, 15, 2, u"D"_s, u"5"_s, u"100"_s, u"50"_s},
                     {u"A"_s, 15, 3, u"SV"_s, u"1"_s, u"50"_s, u"0"_s},
                     {u"A"_s, 15, 4, u"X"_s, u"0.5"_s, u"50"_s, u"0"_s},
                     {u"B"_s, 15, 1, u"Y"_s, u"1"_s, u"50"_s, u"0"_s}});
}

bool Mundo()
{
    // The CFDI schema is set up before any step. The chain then runs catalogs and company before
    // articles, and articles before the invoice lines that name them.
    FabricaCfdi::EsquemaCfdi();
    return PrepararDatosLineas() && Catalogos() && Empresa() && Clientes() && Articulos() && Factura();
}

// What issuing needs beyond the capture: the note series, merchandise
// whose stock is checked, the seal, the stock concept, the credited
// invoice's header and the place of issue.
bool Emision()
{
    // The FAC- concept is deleted before it is inserted, so its folio always starts at 10. The
    // password goes in as a bound parameter, already Base64-encoded.
    return Ejecutar(u"UPDATE SUCURSALES SET SERIENOTACREDITO = 'NC' WHERE SUCURSAL = 'S1'"_s) &&
           Ejecutar(u"UPDATE ARTICULOS SET TIPOARTICULO = 'M' WHERE ARTICULO <> 'SV'"_s) &&
           Ejecutar(u"UPDATE VARSIS SET CONTRIBUYENTE = 'ESCUELA KEMPER URGATE', "
                    u"Denominacion = 'Escuela Kemper Urgate', CERTIFICADO = '30001000000500003416', "
                    u"ARCHCERTIFICADO = 'sat.cer', SELLO = 'sat.key', CONTRAS = ?"_s,
                    {BASE64::CodificarBase64(u"12345678a"_s)}) &&
           Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s) &&
           Ejecutar(
               u"INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) VALUES ('FAC-', 'FACTURA', 10, 'S')"_s) &&
           Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, TOTAL, SALDO, CANCELADA) "
                    u"VALUES ('S1', 'A', 15, '40000', 500, 500, 0)"_s) &&
           Ejecutar(u"DELETE FROM CAT_CODIGOPOSTAL"_s) &&
           Ejecutar(u"INSERT INTO CAT_CODIGOPOSTAL (C_CODIGOPOSTAL) VALUES ('64000')"_s);
}

void Sesion()
{
    // Zeroes the note counters that live in ModEstandar, so nothing from an earlier case carries
    // into the next.
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::PartidasNotaCredito = 0;
    ModEstandar::ControlNotaCredito = 0;
    ModEstandar::FolioTempNotaCredito = 0;
    ModEstandar::RenglonesImpuestosNotaCredito = 0;
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    // Sesion runs even if preparation failed, and the preparation's result is what is returned.
    const bool ok = base.PrepararConPasos(motor, u"notascredito"_s, Mundo);
    Sesion();
    return ok;
}

bool PrepararEmision(BaseDePrueba &base, const QString &motor, const QTemporaryDir &salida)
{
    // The output folders are set after the builder, not inside it: the builder captures nothing,
    // while salida differs per call. Both paths get a trailing slash.
    const bool ok =
        base.PrepararConPasos(motor, u"notascredito-emision"_s, [] { return Mundo() && Emision(); }) &&
        Ejecutar(u"UPDATE SUCURSALES SET RUTANCR = ?, RUTAFACT = ? WHERE SUCURSAL = 'S1'"_s,
                 {QVariant(salida.path() + u"/"_s), QVariant(salida.path() + u"/"_s)});
    // Forgets what LlaveEnMemoria holds and names the workstation before the session reset.
    LlaveEnMemoria::Olvidar();
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    Sesion();
    return ok;
}

void DobleClic(QTableWidget *grid, int renglon, int columna)
{
    // renglon counts from 1, hence renglon - 1 for the model row. The single click selects the
    // cell before the double-click lands on its centre.
    const QRect celda = grid->visualRect(grid->model()->index(renglon - 1, columna));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
}

} // namespace DatosNotas
