/*
 * Supplier grid whose balance and credit limit columns are rewritten as money, aligned right, as
 * rows arrive. Its add and change commands reopen the supplier editor through the statics opcion
 * and IDProveedor. Before a delete, MotivoNoEliminar asks ReglasProveedores whether any purchase
 * register names the supplier. The constructor hooks rowsInserted and then formats the rows
 * already present, so rows are formatted whichever way they came in.
 */
#include "frmGridProveedores.h"

#include "ReglasProveedores.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Importes.h"
#include "core/shell/ModVentanas.h"
#include "frmProveedores.h"

#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

const QString Editor = u"frmProveedores"_s;
const QString PatronImporte = u"$#,###,##0.00"_s;

RejillaEstandar::Definicion Proveedores()
{
    return {
        .nombre = u"frmGridProveedores"_s,
        .titulo = u"Catálogo de Proveedores"_s,
        .consulta = u"SELECT PROVEEDOR, NOMBRE, SALDO, LIMITEDECREDITO FROM PROVEEDORES"_s,
        .orden = u"ORDER BY PROVEEDOR"_s,
        .columnas = {{u"PROVEEDOR"_s, 1300}, {u"NOMBRE"_s, 4000}, {u"SALDO"_s, 1800}, {u"LIMITEDECREDITO"_s, 1800}},
        .busqueda = {u"PROVEEDOR"_s, u"NOMBRE"_s},
        .tabla = u"PROVEEDORES"_s,
        .campoClave = u"PROVEEDOR"_s,
        .preguntaEliminar = u"¿Esta seguro de Eliminar el Proveedor: -- "_s,
        .tituloModificar = u"Actualización de Registros de Proveedores"_s,
        .tituloEliminar = u"Eliminando Registros de Proveedores"_s,
        .camposExportar = {u"PROVEEDOR"_s, u"NOMBRE"_s, u"DIRECCION"_s, u"COLONIA"_s, u"CIUDAD"_s, u"DELEGACION"_s,
                           u"CP"_s, u"ESTADO"_s, u"PAIS"_s, u"RFC"_s, u"TELEFONO"_s, u"SALDO"_s,
                           u"LIMITEDECREDITO"_s, u"PLAZO"_s, u"CORREO"_s},
    };
}

} // namespace

frmGridProveedores::frmGridProveedores(QWidget *parent) : RejillaEstandar(Proveedores(), parent)
{
    // Every listing appends its rows: the amounts are shown as money as they come.
    connect(m_modelo, &QStandardItemModel::rowsInserted, this,
            [this](const QModelIndex &, int primera, int ultima) { FormatearImportes(primera, ultima); });
    // Covers rows listed before the connection; with an empty grid the range is 0 to -1 and the
    // loop does not run.
    FormatearImportes(0, Filas() - 1);
}

void frmGridProveedores::FormatearImportes(int primera, int ultima)
{
    for (int fila = primera; fila <= ultima; ++fila)
        for (int columna : {2, 3}) {
            QStandardItem *celda = m_modelo->item(fila, columna);
            if (!celda)
                continue;
            const QString texto = celda->text();
            // An empty cell is left blank rather than shown as zero, but it is still aligned
            // right.
            if (!texto.isEmpty())
                celda->setText(Formato(ModEstandar::LeerImporte(texto, 2), PatronImporte));
            celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
}

void frmGridProveedores::Agregar()
{
    AbrirEditor(u"Nuevo"_s, 0);
}

void frmGridProveedores::Modificar(const QString &clave)
{
    AbrirEditor(u"Modificar"_s, clave.toInt());
}

void frmGridProveedores::AbrirEditor(const QString &opcion, qint32 clave)
{
    // A command while the editor is open starts it again from scratch.
    delete ModVentanas::Abierta(Editor);
    frmProveedores::opcion = opcion;
    frmProveedores::IDProveedor = clave;
    ModVentanas::Mostrar(Editor);
}

// Returns std::nullopt in both cases where it has shown its own message, a failed read or
// purchases on record, and an empty string when the supplier has none; the total is not used.
std::optional<QString> frmGridProveedores::MotivoNoEliminar(const QString &clave, qint64 /*total*/)
{
    bool tiene = false;
    ErrorBD error;
    // A false return means the read itself failed, not that purchases exist.
    if (!ReglasProveedores::TieneRegistrosCompra(clave, &tiene, &error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmGridProveedores.TieneRegistrosCompra"_s,
                                           ErrorManejado::De(error));
        return std::nullopt;
    }
    if (tiene) {
        // Told here, with its own look, rather than under the delete's title.
        Mensajes::Mostrar(u"Existen Registros de Compra con el Proveedor "_s + clave, Mensajes::Icono::Ninguno);
        return std::nullopt;
    }
    return QString();
}
