/*
 * Runs one probe-then-create block for each catalog table, in the order of the bloques list. Each
 * table's columns come from the definitions in TablasCatalogos33, looked up by name. Each block
 * probes the table and, for most rows, checks the connection with the Mordavi or Sandrevof
 * message. It creates the table only when the probe reports it missing, then runs the closing
 * check with the row's creation title.
 */
#include "PasosEsquema.h"

#include "BloqueEsquema.h"
#include "Mod_Tablas_Catalogos_33Datos.h"

using namespace Qt::StringLiterals;

namespace {

// Which connection message a block shows after a failed probe.
enum class Conexion { Mordavi, Sandrevof, Ninguna };

// One row of the step's list: the table to probe, which connection message its block shows, and
// the titles given to the connection check and the closing check.
struct BloqueCatalogo {
    QString tabla;
    Conexion conexion;
    QString tituloConexion;
    QString tituloCreacion;
};

// Linear search by exact, case-sensitive name over the catalog definitions. It returns the address
// of the matching element inside the list TablasCatalogos33 returns, or null when no name matches.
const DefTabla *BuscarTabla(const QString &nombre)
{
    for (const DefTabla &tabla : Mod_Tablas_Catalogos_33::Datos::TablasCatalogos33())
        if (tabla.nombre == nombre)
            return &tabla;
    return nullptr;
}

} // namespace

void Mod_Tablas_Catalogos_33::CrearTablasCatalogos33()
{
    // Titles are chosen per row: most rows use facf for both checks, while rows such as
    // TEMP_DATOSADUANALES switch to cfdi for the closing check only.
    const QString facf = u"ZORVATFACF"_s;
    const QString cfdi = u"ZORVATCFDI"_s;
    // clang-format off
    const QList<BloqueCatalogo> bloques = {
        {u"CAT_ADUANA"_s,             Conexion::Mordavi,   facf, facf},
        {u"CAT_CLAVEPRODSERV"_s,      Conexion::Mordavi,   facf, facf},
        {u"CAT_CLAVEUNIDAD"_s,        Conexion::Mordavi,   facf, facf},
        {u"CAT_CODIGOPOSTAL"_s,       Conexion::Mordavi,   facf, facf},
        {u"CAT_FORMAPAGO"_s,          Conexion::Mordavi,   facf, facf},
        {u"CAT_IMPUESTO"_s,           Conexion::Mordavi,   facf, facf},
        {u"CAT_METODOPAGO"_s,         Conexion::Mordavi,   facf, facf},
        {u"CAT_MONEDA"_s,             Conexion::Mordavi,   facf, facf},
        {u"CAT_NUMPEDIMENTOADUANA"_s, Conexion::Mordavi,   facf, facf},
        {u"CAT_PAIS"_s,               Conexion::Mordavi,   facf, facf},
        {u"CAT_PATENTEADUANAL"_s,     Conexion::Mordavi,   facf, facf},
        {u"CAT_REGIMENFISCAL"_s,      Conexion::Mordavi,   facf, facf},
        {u"CAT_TASAOCUOTA"_s,         Conexion::Mordavi,   facf, facf},
        {u"CAT_TIPODECOMPROBANTE"_s,  Conexion::Mordavi,   facf, facf},
        {u"CAT_TIPOFACTOR"_s,         Conexion::Mordavi,   facf, facf},
        {u"CAT_TIPORELACION"_s,       Conexion::Mordavi,   facf, facf},
        {u"CAT_USOCFDI"_s,            Conexion::Mordavi,   facf, facf},
        {u"COMP_RELACIONADOS"_s,      Conexion::Mordavi,   facf, facf},
        {u"IMPUESTOS"_s,              Conexion::Mordavi,   facf, facf},
        {u"TEMP_IMPUESTOS"_s,         Conexion::Mordavi,   facf, facf},
        {u"TEMP_DATOSADUANALES"_s,    Conexion::Mordavi,   facf, cfdi},
        {u"DATOS_RESPONSE"_s,         Conexion::Mordavi,   facf, cfdi},
        {u"CAT_TIPOCADENAPAGO"_s,     Conexion::Mordavi,   cfdi, cfdi},
        {u"RECEPCION_PAGOS"_s,        Conexion::Mordavi,   cfdi, cfdi},
        {u"PAGOS_DETDR"_s,            Conexion::Sandrevof, cfdi, cfdi},
        {u"PAGOS_IMPUESTOS"_s,        Conexion::Sandrevof, cfdi, cfdi},
        {u"IMPUESTOS_ARTICULOS"_s,    Conexion::Mordavi,   facf, facf},
        {u"PAGOS_FAC"_s,              Conexion::Mordavi,   facf, facf},
        {u"DETPAGOS_FAC"_s,           Conexion::Mordavi,   facf, facf},
        {u"PACS"_s,                   Conexion::Ninguna,   {},   cfdi},
        {u"USUARIOSPACS"_s,           Conexion::Ninguna,   {},   cfdi},
    };
    // clang-format on
    const QString mordavi = u"Ha ocurrio un Error al procesar la conexion a MORDAVI para el Create Table"_s;
    const QString sandrevof =
        u"Ha ocurrio un Error al procesar la conexion a SANDREVOF para el Create Table"_s;
    const QString cierre = u"Ha ocurrio un Error al procesar el Create Table"_s;

    for (const BloqueCatalogo &bloque : bloques) {
        const DefTabla *tabla = BuscarTabla(bloque.tabla);
        // A name in bloques with no definition trips the assertion in debug builds; otherwise that
        // block is skipped and the remaining tables are still processed.
        Q_ASSERT(tabla);
        if (!tabla)
            continue;
        BloqueEsquema b;
        b.ProbarTabla(bloque.tabla);
        // The Ninguna rows (PACS, USUARIOSPACS) skip the connection check, so their empty
        // tituloConexion is never read.
        if (bloque.conexion != Conexion::Ninguna)
            b.RevisarConexion(bloque.conexion == Conexion::Mordavi ? mordavi : sandrevof,
                              bloque.tituloConexion);
        // An existing table is left as it is, whatever its columns: the
        // column steps that run later complete it.
        if (b.Falta())
            b.CrearTabla(*tabla);
        // The closing check runs after every block, whether or not a table was created.
        b.RevisarCierre(cierre, bloque.tituloCreacion);
    }
}
