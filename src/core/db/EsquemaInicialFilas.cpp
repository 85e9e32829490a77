/*
 * Holds the seed data the first run inserts, as FilaInicial rows built from small helpers that
 * pair a column name with a typed QVariant. Three functions return fixed lists: the base rows
 * (administrator, head-office branch, generic supplier, first warehouse, movement concepts and the
 * number-1 brand, section and location), the carrier top-up products of COMPANIAS, and the airtime
 * service articles. Each list is a function-local static, built on the first call and handed out
 * by reference afterwards. The service articles point at brand, section and location 1, which the
 * base rows seed.
 */
#include "EsquemaInicial.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <utility>

// clang-format off

namespace {

using Valor = QPair<QString, QVariant>;

// Column names are ASCII literals and go through Latin-1, while the value goes through UTF-8, so a
// literal with accented letters keeps them. The QVariant carries a QString, which binds as text
// even when it is empty: texto("CP", "") stores "", not NULL.
Valor texto(const char *columna, const char *valor)
{
    return {QString::fromLatin1(columna), QVariant(QString::fromUtf8(valor))};
}

// Flags, counters and numeric keys go in as int. The QVariant's type travels to the bound
// parameter, so entero("MARCA", 1) binds the integer 1 where dinero("MARCA", 1) would bind the
// double 1.0.
Valor entero(const char *columna, int valor)
{
    return {QString::fromLatin1(columna), QVariant(valor)};
}

// Money and percentages go in as double; an int literal such as dinero("PGRAVADO", 16) is widened
// to 16.0 before it is wrapped. Every amount these lists pass is a whole number no larger than
// 1000, which a double holds exactly, so the seed adds no rounding of its own.
Valor dinero(const char *columna, double valor)
{
    return {QString::fromLatin1(columna), QVariant(valor)};
}

// The QDateTime is stored as given; its one caller builds it from a QDate and a QTime with no
// zone, which Qt takes as local time.
Valor fecha(const char *columna, const QDateTime &valor)
{
    return {QString::fromLatin1(columna), QVariant(valor)};
}

// The pairs keep the order they are written in, which becomes both the INSERT's column order and
// the order of its bound values; moving the list in hands it over without copying it.
FilaInicial fila(const char *tabla, QList<Valor> valores)
{
    return {QString::fromLatin1(tabla), std::move(valores)};
}

// One top-up product: carrier key and name, the amount the entry looks the
// row up by, the provider's product code and the amount shown to the clerk.
FilaInicial compania(const char *clave, const char *descripcion, double valor,
                     const char *articulo, double precio)
{
    // Arguments land in column order CLAVE, DESCRIPCION, VALOR, ARTICULO, PRECIO: compania("mgb",
    // ..., 199, "mgb099", 99) stores VALOR 199 and PRECIO 99 under product mgb099. Every other
    // COMPANIAS column stays NULL.
    return fila("COMPANIAS", {
        texto("CLAVE", clave),
        texto("DESCRIPCION", descripcion),
        dinero("VALOR", valor),
        texto("ARTICULO", articulo),
        dinero("PRECIO", precio),
    });
}

// A service article under which the counter sells airtime; only the code and
// the description change from one to the next.
FilaInicial articuloServicio(const char *articulo, const char *descripcion)
{
    // Every price level and cost is 0, GRAVADO is 0 next to a PGRAVADO of 16, UNIDAD is SERV and
    // TIPOARTICULO is S, and each article points at UBICACION, MARCA and SECCION 1, the rows
    // FilasBase seeds. CUENTACONTABLE is listed as "" so that it stores an empty text rather than
    // the NULL an omitted column would get.
    return fila("ARTICULOS", {
        texto("ARTICULO", articulo),
        texto("DESCRIPCION", descripcion),
        texto("UNIDAD", "SERV"),
        dinero("PRECIO", 0),
        entero("GRAVADO", 0),
        dinero("PGRAVADO", 16),
        texto("DESCRIPDESCUENTO", "Descuento:"),
        dinero("PDESCUENTO", 0),
        dinero("PRECIO2", 0),
        dinero("PRECIO3", 0),
        dinero("PRECIO4", 0),
        dinero("PRECIO5", 0),
        dinero("PRECIO6", 0),
        dinero("COSTOULTIMO", 0),
        dinero("COSTOPROMEDIO", 0),
        dinero("COSTOACUMULADO", 0),
        entero("UBICACION", 1),
        entero("MARCA", 1),
        entero("SECCION", 1),
        texto("TIPOARTICULO", "S"),
        entero("PRECIOCONIVA", 0),
        entero("NUMSERIE", 0),
        texto("CUENTACONTABLE", ""),
    });
}

// Every concept starts with a FOLIO of 0. TIPO is taken as written, not derived from the key, so
// the pairing of "+" keys with E and "-" keys with S is kept only by the calls in FilasBase.
FilaInicial concepto(const char *clave, const char *descripcion, const char *tipo)
{
    return fila("CONCEPTOS", {
        texto("CONCEPTO", clave),
        texto("DESCRIPCION", descripcion),
        entero("FOLIO", 0),
        texto("TIPO", tipo),
    });
}

} // namespace

// List order is insertion order: SUCURSALES precedes ALMACENES, whose SUCURSAL "MATRIZ" names that
// branch, and MARCAS, SECCIONES and UBICACIONES each seed a number 1 that the service articles
// refer to. The twelve concepts come in pairs for purchases, tickets, invoices, credit notes and
// supplier returns, plus the two payment concepts AC and AP, whose TIPO repeats their key.
const QList<FilaInicial> &EsquemaInicial::FilasBase()
{
    // Built on the first call and kept for the program's life. The administrator's LOGIN is the
    // LoginAdministrador constant itself, passed through Valor because texto takes only a C
    // string, so it equals the login that ConcederPermisosAdministrador filters on. Every column
    // his row sets to a number is 1 except PTODOS, which is 0, and the row leaves out PRECARGA and
    // PIMPORTACAT, which that function fills. The generic supplier lists no key column, so its
    // number comes from the table's identity.
    static const QList<FilaInicial> filas = {
        // The administrator: every permission but the all-functions flag.
        fila("USUARIOS", {
            Valor(QStringLiteral("LOGIN"), EsquemaInicial::LoginAdministrador),
            texto("NOMBRE", "ADMINISTRADOR"),
            entero("PEMPRESA", 1),
            entero("PCONCEPTOS", 1),
            entero("PSUCURSALES", 1),
            entero("PALMACENES", 1),
            entero("PARTICULOS", 1),
            entero("PCLIENTES", 1),
            entero("PMARCAS", 1),
            entero("PSECCIONES", 1),
            entero("PUBICACIONES", 1),
            entero("PPROVEEDORES", 1),
            entero("PREGCOMPRA", 1),
            entero("PPAGOSPROVEEDOR", 1),
            entero("PMOVINVENTARIO", 1),
            entero("PDEVPROVEEDOR", 1),
            entero("PVENTAMOSTRADOR", 1),
            entero("PCOTIZACION", 1),
            entero("PFACTURA", 1),
            entero("PNOTACREDITO", 1),
            entero("PCAJA", 1),
            entero("PABONOS", 1),
            entero("PREPINVENTARIO", 1),
            entero("PREPCOMPRAS", 1),
            entero("PREPKARDEX", 1),
            entero("PREPVENTAS", 1),
            entero("PREPCOBRANZA", 1),
            entero("PREPCORTECAJA", 1),
            entero("PUSUARIOS", 1),
            entero("PRESPALDO", 1),
            entero("PIMPORTAR", 1),
            entero("PIMPRESORAS", 1),
            entero("PTODOS", 0),
            entero("ACTIVADO", 1),
            entero("ALMACEN", 1),
            entero("PPRECIO", 1),
        }),
        // The head-office branch; what it does not fill is left empty.
        fila("SUCURSALES", {
            texto("SUCURSAL", "MATRIZ"),
            texto("DESCRIPCION", "SUCURSAL MATRIZ"),
            texto("DIRECCION", ""),
            texto("COLONIA", ""),
            texto("CIUDAD", ""),
            texto("DELEGACION", ""),
            texto("ESTADO", ""),
            texto("PAIS", ""),
            texto("CP", ""),
            texto("LADA", ""),
            texto("TELEFONO", ""),
            texto("TELEFONO2", ""),
            texto("FAX", ""),
            texto("SERIEFACTURA", ""),
            texto("SERIENOTACREDITO", ""),
            texto("SERIENOTACARGO", ""),
            texto("SERIENOTADESCUENTO", ""),
            texto("SERIETRASLADO", ""),
            texto("SERIECOTIZACIONES", ""),
            entero("IVA", 16),
            entero("RETIVA", 0),
            entero("RETISR", 0),
            texto("QUE", ""),
            texto("QUIEN", ""),
            fecha("CUANDO", QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
            texto("DONDE", ""),
            texto("REGIMEN", "REGIMEN"),
            texto("RUTAFACT", ""),
            texto("RUTANCR", ""),
            texto("RUTANCA", ""),
            texto("RUTANDC", ""),
            texto("RUTATRAS", ""),
            texto("RUTACOT", ""),
        }),
        // The generic supplier, number 1 by the identity.
        fila("PROVEEDORES", {
            texto("NOMBRE", "GENERICO"),
            texto("DIRECCION", ""),
            texto("COLONIA", ""),
            texto("CIUDAD", ""),
            texto("DELEGACION", ""),
            texto("CP", ""),
            texto("ESTADO", ""),
            texto("PAIS", ""),
            texto("RFC", "XAXX010101000"),
            texto("TELEFONO", ""),
            dinero("SALDO", 0),
            dinero("LIMITEDECREDITO", 0),
            entero("PLAZO", 0),
            texto("CORREO", ""),
            texto("OBSERVACIONES", ""),
        }),
        fila("ALMACENES", {
            texto("SUCURSAL", "MATRIZ"),
            texto("ALMACEN", "1"),
            texto("DESCRIPCION", "ALMACEN MATRIZ"),
        }),
        concepto("COM+", "REGISTRO DE COMPRA", "E"),
        concepto("COM-", "CANCELACION DE REGISTRO", "S"),
        concepto("VTA+", "CANCELACION DE TICKET", "E"),
        concepto("VTA-", "GENERACION DE TICKET", "S"),
        concepto("FAC+", "CANCELACION DE FACTURA", "E"),
        concepto("FAC-", "GENERACION DE FACTURA", "S"),
        concepto("NCR+", "CANCELACION DE NOTA DE CREDITO", "E"),
        concepto("NCR-", "GENERACION DE NOTA DE CREDITO", "S"),
        concepto("DEP+", "CANCELACION DEVOLUCION AL PROVEEDOR", "E"),
        concepto("DEP-", "DEVOLUCION A PROVEEDOR", "S"),
        concepto("AC", "ABONO DE CLIENTE", "AC"),
        concepto("AP", "ABONO DE PROVEEDOR", "AP"),
        fila("MARCAS", {
            entero("MARCA", 1),
            texto("DESCRIPCION", "NO CLASIFICADO"),
        }),
        fila("SECCIONES", {
            entero("SECCION", 1),
            texto("DESCRIPCION", "NO CLASIFICADO"),
        }),
        fila("UBICACIONES", {
            entero("UBICACION", 1),
            texto("DESCRIPCION", "NO CLASIFICADO"),
            entero("ALMACEN", 1),
        }),
    };
    // A reference to the one static list, so every call sees the same rows.
    return filas;
}

// Rows of one carrier key sit together, and each product code starts with that key. The code's
// last three digits follow PRECIO ("tel010" for 10, "mgb099" for 99) in every row but the thousand
// ones, which end in 999. Within a key VALOR mostly rises, but the "mgb" rows list 199 before 99.
const QList<FilaInicial> &EsquemaInicial::FilasCompanias()
{
    // VALOR is the amount the top-up entry finds a row by and PRECIO the one
    // it lists, so they match except in two rows that repeat another row's
    // product ("mgb099" and "mba079"). The thousand rows carry 1000 in both,
    // so that the entry can find them.
    static const QList<FilaInicial> filas = {
        compania("tel", "Telcel",                  10, "tel010",   10),
        compania("tel", "Telcel",                  20, "tel020",   20),
        compania("tel", "Telcel",                  30, "tel030",   30),
        compania("tel", "Telcel",                  50, "tel050",   50),
        compania("tel", "Telcel",                 100, "tel100",  100),
        compania("tel", "Telcel",                 150, "tel150",  150),
        compania("tel", "Telcel",                 200, "tel200",  200),
        compania("tel", "Telcel",                 300, "tel300",  300),
        compania("tel", "Telcel",                 500, "tel500",  500),
        compania("mvt", "Movistar",                10, "mvt010",   10),
        compania("mvt", "Movistar",                20, "mvt020",   20),
        compania("mvt", "Movistar",                30, "mvt030",   30),
        compania("mvt", "Movistar",                40, "mvt040",   40),
        compania("mvt", "Movistar",                50, "mvt050",   50),
        compania("mvt", "Movistar",                60, "mvt060",   60),
        compania("mvt", "Movistar",                70, "mvt070",   70),
        compania("mvt", "Movistar",                80, "mvt080",   80),
        compania("mvt", "Movistar",               100, "mvt100",  100),
        compania("mvt", "Movistar",               120, "mvt120",  120),
        compania("mvt", "Movistar",               150, "mvt150",  150),
        compania("mvt", "Movistar",               200, "mvt200",  200),
        compania("mvt", "Movistar",               300, "mvt300",  300),
        compania("mvt", "Movistar",               400, "mvt400",  400),
        compania("mvt", "Movistar",               500, "mvt500",  500),
        compania("alo", "Alo",                     10, "alo010",   10),
        compania("alo", "Alo",                     20, "alo020",   20),
        compania("alo", "Alo",                     30, "alo030",   30),
        compania("alo", "Alo",                     50, "alo050",   50),
        compania("alo", "Alo",                    100, "alo100",  100),
        compania("alo", "Alo",                    150, "alo150",  150),
        compania("alo", "Alo",                    200, "alo200",  200),
        compania("alo", "Alo",                    300, "alo300",  300),
        compania("alo", "Alo",                    500, "alo500",  500),
        compania("ius", "Iusacell",                10, "ius010",   10),
        compania("ius", "Iusacell",                20, "ius020",   20),
        compania("ius", "Iusacell",                30, "ius030",   30),
        compania("ius", "Iusacell",                50, "ius050",   50),
        compania("ius", "Iusacell",                55, "ius055",   55),
        compania("ius", "Iusacell",                70, "ius070",   70),
        compania("ius", "Iusacell",               100, "ius100",  100),
        compania("ius", "Iusacell",               150, "ius150",  150),
        compania("ius", "Iusacell",               200, "ius200",  200),
        compania("ius", "Iusacell",               300, "ius300",  300),
        compania("ius", "Iusacell",               500, "ius500",  500),
        compania("ius", "Iusacell",              1000, "ius999", 1000),
        compania("unf", "Unefon",                  10, "unf010",   10),
        compania("unf", "Unefon",                  20, "unf020",   20),
        compania("unf", "Unefon",                  30, "unf030",   30),
        compania("unf", "Unefon",                  50, "unf050",   50),
        compania("unf", "Unefon",                  55, "unf055",   55),
        compania("unf", "Unefon",                  70, "unf070",   70),
        compania("unf", "Unefon",                 100, "unf100",  100),
        compania("unf", "Unefon",                 150, "unf150",  150),
        compania("unf", "Unefon",                 200, "unf200",  200),
        compania("unf", "Unefon",                 300, "unf300",  300),
        compania("unf", "Unefon",                 500, "unf500",  500),
        compania("unf", "Unefon",                1000, "unf999", 1000),
        compania("mgb", "Megas Gama Baja",          5, "mgb005",    5),
        compania("mgb", "Megas Gama Baja",         19, "mgb019",   19),
        compania("mgb", "Megas Gama Baja",         39, "mgb039",   39),
        compania("mgb", "Megas Gama Baja",         59, "mgb059",   59),
        compania("mgb", "Megas Gama Baja",        199, "mgb099",   99),
        compania("mgb", "Megas Gama Baja",         99, "mgb099",   99),
        compania("mgm", "Megas Gama Media",         9, "mgm009",    9),
        compania("mgm", "Megas Gama Media",        29, "mgm029",   29),
        compania("mgm", "Megas Gama Media",        59, "mgm059",   59),
        compania("mgm", "Megas Gama Media",        99, "mgm099",   99),
        compania("mgm", "Megas Gama Media",       229, "mgm229",  229),
        compania("mgm", "Megas Gama Media",       339, "mgm339",  339),
        compania("mga", "Megas Gama Alta",         12, "mga012",   12),
        compania("mga", "Megas Gama Alta",         49, "mga049",   49),
        compania("mga", "Megas Gama Alta",         79, "mga079",   79),
        compania("mga", "Megas Gama Alta",        169, "mga169",  169),
        compania("mga", "Megas Gama Alta",        249, "mga249",  249),
        compania("mga", "Megas Gama Alta",        399, "mga399",  399),
        compania("mbb", "Megas B B Gama  Baja",    19, "mbb019",   19),
        compania("mbb", "Megas B B Gama  Baja",    39, "mbb039",   39),
        compania("mbb", "Megas B B Gama  Baja",    59, "mbb059",   59),
        compania("mbb", "Megas B B Gama  Baja",   199, "mbb199",  199),
        compania("mbb", "Megas B B Gama  Baja",   299, "mbb299",  299),
        compania("mbm", "Megas B B Gama Media",    29, "mbm029",   29),
        compania("mbm", "Megas B B Gama Media",    59, "mbm059",   59),
        compania("mbm", "Megas B B Gama Media",    99, "mbm099",   99),
        compania("mbm", "Megas B B Gama Media",   229, "mbm229",  229),
        compania("mbm", "Megas B B Gama Media",   339, "mbm339",  339),
        compania("mba", "Megas B B Gama Alta",     49, "mba049",   49),
        compania("mba", "Megas B B Gama Alta",     79, "mba079",   79),
        compania("mba", "Megas B B Gama Alta",    169, "mba169",  169),
        compania("mba", "Megas B B Gama Alta",    249, "mba249",  249),
        compania("mba", "Megas B B Gama Alta",    399, "mba079",   79),
        compania("nex", "Nextel",                  10, "nex010",   10),
        compania("nex", "Nextel",                  20, "nex020",   20),
        compania("nex", "Nextel",                  30, "nex030",   30),
        compania("nex", "Nextel",                  50, "nex050",   50),
        compania("nex", "Nextel",                 100, "nex100",  100),
        compania("nex", "Nextel",                 150, "nex150",  150),
        compania("nex", "Nextel",                 200, "nex200",  200),
        compania("nex", "Nextel",                 300, "nex300",  300),
        compania("nex", "Nextel",                 500, "nex500",  500),
        compania("nex", "Nextel",                1000, "nex999", 1000),
        compania("vir", "Virgin",                  20, "vir020",   20),
        compania("vir", "Virgin",                  30, "vir030",   30),
        compania("vir", "Virgin",                  40, "vir040",   40),
        compania("vir", "Virgin",                  50, "vir050",   50),
        compania("vir", "Virgin",                 200, "vir200",  200),
        compania("vir", "Virgin",                 300, "vir300",  300),
        compania("vir", "Virgin",                 500, "vir500",  500),
        compania("sms", "Paquete de SMS",          29, "sms029",   29),
        compania("sms", "Paquete de SMS",          49, "sms049",   49),
        compania("sms", "Paquete de SMS",          59, "sms059",   59),
        compania("sms", "Paquete de SMS",          99, "sms099",   99),
        compania("sms", "Paquete de SMS",         299, "sms299",  299),
        compania("pat", "Paquete Amigo Telcel",    60, "pat060",   60),
        compania("pat", "Paquete Amigo Telcel",   100, "pat100",  100),
        compania("pat", "Paquete Amigo Telcel",   200, "pat200",  200),
        compania("maz", "Maz Tiempo",              10, "maz010",   10),
        compania("maz", "Maz Tiempo",              20, "maz020",   20),
        compania("maz", "Maz Tiempo",              30, "maz030",   30),
        compania("maz", "Maz Tiempo",              50, "maz050",   50),
        compania("maz", "Maz Tiempo",              60, "maz060",   60),
        compania("maz", "Maz Tiempo",             100, "maz100",  100),
        compania("maz", "Maz Tiempo",             120, "maz120",  120),
        compania("maz", "Maz Tiempo",             150, "maz150",  150),
        compania("maz", "Maz Tiempo",             200, "maz200",  200),
        compania("maz", "Maz Tiempo",             300, "maz300",  300),
        compania("maz", "Maz Tiempo",             500, "maz500",  500),
        compania("cie", "Cierto",                  10, "cie010",   10),
        compania("cie", "Cierto",                  20, "cie020",   20),
        compania("cie", "Cierto",                  30, "cie030",   30),
        compania("cie", "Cierto",                  50, "cie050",   50),
        compania("cie", "Cierto",                 100, "cie100",  100),
        compania("cie", "Cierto",                 200, "cie200",  200),
        compania("cie", "Cierto",                 500, "cie500",  500),
    };
    // Same lifetime as FilasBase's list: built once, then the same rows by reference.
    return filas;
}

// Each article's code is SERV- plus a short name, and its description is the fixed prefix RECARGA
// DE TIEMPO AIRE plus a name in capitals. Everything else comes from articuloServicio, so the
// sixteen rows differ only in those two texts.
const QList<FilaInicial> &EsquemaInicial::ArticulosServicio()
{
    // No code repeats within the list, but the rows carry no check of their own: skipping codes
    // already in ARTICULOS is up to the code that inserts them.
    static const QList<FilaInicial> filas = {
        articuloServicio("SERV-TELCEL", "RECARGA DE TIEMPO AIRE TELCEL"),
        articuloServicio("SERV-MOVISTAR", "RECARGA DE TIEMPO AIRE MOVISTAR"),
        articuloServicio("SERV-ALO", "RECARGA DE TIEMPO AIRE ALO"),
        articuloServicio("SERV-IUSACELL", "RECARGA DE TIEMPO AIRE IUSACELL"),
        articuloServicio("SERV-MGB", "RECARGA DE TIEMPO AIRE MEGAS GAMA BAJA"),
        articuloServicio("SERV-MGM", "RECARGA DE TIEMPO AIRE MEGAS GAMA MEDIA"),
        articuloServicio("SERV-MGA", "RECARGA DE TIEMPO AIRE MEGAS GAMA ALTA"),
        articuloServicio("SERV-UNEFON", "RECARGA DE TIEMPO AIRE UNEFON"),
        articuloServicio("SERV-MBB", "RECARGA DE TIEMPO AIRE MEGAS B B GAMA BAJA"),
        articuloServicio("SERV-MBM", "RECARGA DE TIEMPO AIRE MEGAS B B GAMA MEDIA"),
        articuloServicio("SERV-MBA", "RECARGA DE TIEMPO AIRE MEGAS B B GAMA ALTA"),
        articuloServicio("SERV-NEXTEL", "RECARGA DE TIEMPO AIRE NEXTEL"),
        articuloServicio("SERV-VIRGIN", "RECARGA DE TIEMPO AIRE VIRGIN"),
        articuloServicio("SERV-SMS", "RECARGA DE TIEMPO AIRE PAQUETE DE SMS"),
        articuloServicio("SERV-AMIGO", "RECARGA DE TIEMPO AIRE PAQUETE AMIGO TELCEL"),
        articuloServicio("SERV-MAZ", "RECARGA DE TIEMPO AIRE MAZ TIEMPO"),
    };
    // Returned by reference like the other lists.
    return filas;
}

// clang-format on
