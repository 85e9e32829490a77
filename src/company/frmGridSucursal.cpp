#include "frmGridSucursal.h"

#include "VariablesEditores.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/EsquemaInicial.h"
#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace {

RejillaEstandar::Definicion Sucursales()
{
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
    frmDatosSucursales_::opcion = u"NUEVO"_s;
    frmDatosSucursales_::IDSUCURSAL.clear();
    ModVentanas::Mostrar(Editor);
}

void frmGridSucursal::Modificar(const QString &clave)
{
    frmDatosSucursales_::opcion = u"ACTUALIZAR"_s;
    frmDatosSucursales_::IDSUCURSAL = clave;
    ModVentanas::Mostrar(Editor);
}

QStringList frmGridSucursal::TablasQueUsan(const QString &sucursal, bool *ok)
{
    if (ok)
        *ok = true;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    QStringList tablas;
    for (const DefTabla &tabla : EsquemaInicial::Tablas()) {
        if (tabla.nombre.compare(u"SUCURSALES"_s, Qt::CaseInsensitive) == 0)
            continue;
        // Schema steps add the column to tables created without it.
        const SondaColumna sonda = dialecto.ProbarColumna(db, tabla.nombre, u"SUCURSAL"_s);
        if (!sonda.ok) {
            if (ok)
                *ok = false;
            continue;
        }
        if (!sonda.existe)
            continue;
        Consulta q(u"SELECT 1 FROM "_s + tabla.nombre + u" WHERE CAST(SUCURSAL AS TEXT) = ? LIMIT 1"_s);
        q << sucursal;
        if (!q.Ejecutar()) {
            if (ok)
                *ok = false;
            continue;
        }
        if (q.Siguiente())
            tablas << tabla.nombre;
        q.query().finish();
    }
    return tablas;
}

QString frmGridSucursal::MotivoNoEliminar(const QString &clave, qint64 total)
{
    if (total <= 1)
        return u"No es posible eliminar la única Sucursal registrada"_s;
    bool ok = true;
    // A failed probe counts as a reference: nothing is deleted blind.
    if (!TablasQueUsan(clave, &ok).isEmpty() || !ok)
        return u"No es posible eliminar la Sucursal "_s + clave + u", tiene almacenes o documentos registrados"_s;
    return {};
}
