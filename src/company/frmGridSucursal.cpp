/*
 * Sets up the standard catalog grid for branches with a definition that gives its query, columns,
 * search fields, key, delete prompts and export fields. Adding or changing a branch sets the
 * branch editor's static fields and then opens that editor by name. Deleting is refused for the
 * last branch and for a branch that something else refers to.
 */
#include "frmGridSucursal.h"

#include "DatosSucursal.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "frmDatosSucursales.h"

using namespace Qt::StringLiterals;

namespace {

RejillaEstandar::Definicion Sucursales()
{
    // Each column is paired with its width. Only SUCURSAL and DESCRIPCION are searched, while the
    // export takes many more fields than the grid shows.
    return {
        .nombre = u"frmGridSucursal"_s,
        .titulo = u"Catálogo de Sucursales"_s,
        .consulta = u"SELECT SUCURSAL, DESCRIPCION, DIRECCION, SERIEFACTURA FROM SUCURSALES"_s,
        .orden = u"ORDER BY SUCURSAL"_s,
        .columnas = {{u"SUCURSAL"_s, 1100}, {u"DESCRIPCION"_s, 2600}, {u"DIRECCION"_s, 3900},
                     {u"SERIEFACTURA"_s, 1300}},
        .busqueda = {u"SUCURSAL"_s, u"DESCRIPCION"_s},
        .tabla = u"SUCURSALES"_s,
        .campoClave = u"SUCURSAL"_s,
        .preguntaEliminar = u"¿Esta seguro de Eliminar la Sucursal: -- "_s,
        .tituloModificar = u"Actualización de Registros de Sucursales"_s,
        .tituloEliminar = u"Eliminando Registros de Sucursales"_s,
        .camposExportar = {u"SUCURSAL"_s, u"DESCRIPCION"_s, u"DIRECCION"_s, u"COLONIA"_s, u"CIUDAD"_s,
                           u"DELEGACION"_s, u"ESTADO"_s, u"PAIS"_s, u"CP"_s, u"LADA"_s, u"TELEFONO"_s, u"FAX"_s,
                           u"SERIEFACTURA"_s, u"SERIENOTACREDITO"_s, u"SERIECOTIZACIONES"_s, u"IVA"_s,
                           u"RUTAFACT"_s, u"RUTANCR"_s, u"RUTACOT"_s},
    };
}

const QString Editor = u"frmDatosSucursales"_s;

} // namespace

frmGridSucursal::frmGridSucursal(QWidget *parent) : RejillaEstandar(Sucursales(), parent) {}

void frmGridSucursal::Agregar()
{
    // The editor takes its mode and key from these static fields, so they are set before it is
    // shown. Clearing the id keeps the key from an earlier edit out of a new branch.
    frmDatosSucursales::opcion = u"NUEVO"_s;
    frmDatosSucursales::IDSUCURSAL.clear();
    ModVentanas::Mostrar(Editor);
}

void frmGridSucursal::Modificar(const QString &clave)
{
    frmDatosSucursales::opcion = u"ACTUALIZAR"_s;
    frmDatosSucursales::IDSUCURSAL = clave;
    ModVentanas::Mostrar(Editor);
}

// There are three outcomes: a reason text that blocks the delete, an empty string when nothing
// stops it, or nullopt after a database error has already been shown.
std::optional<QString> frmGridSucursal::MotivoNoEliminar(const QString &clave, qint64 total)
{
    // With a total of 1, deleting would leave no branch, so it is refused before any query runs.
    if (total <= 1)
        return u"No es posible eliminar la única Sucursal registrada"_s;
    ErrorBD error;
    const std::optional<bool> referida =
        DatosSucursal::SucursalReferida(ModEstandar::ConexionPrincipal(), clave, &error);
    // No value means the reference query failed, not that the branch is free.
    if (!referida) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmGridSucursal.cmdEliminar_Click"_s, ErrorManejado::De(error));
        return std::nullopt;
    }
    if (*referida)
        return u"No es posible eliminar la Sucursal "_s + clave + u", tiene almacenes o documentos registrados"_s;
    return QString();
}
