/*
 * Customer browser that shows four columns, carries the remaining customer fields in hidden
 * columns, and hands each command to the customer editor through AbrirEditor. For changing or
 * deleting, the id is taken from the first column of the current row and the whole record is read
 * again from the database, so the editor gets the stored row rather than the grid's copy. The
 * editor learns its mode, row and price type through frmClientes's statics, which are set just
 * before it is shown.
 */
#include "frmGridClientes.h"

#include "ReglasClientes.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/shell/ModVentanas.h"
#include "frmClientes.h"

#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString Editor = u"frmClientes"_s;

RejillaEstandar::Definicion Clientes()
{
    // The four shown columns come first; the fifteen appended with width 0 take indices 4 to 18,
    // the range the constructor hides.
    QList<RejillaCatalogo::Columna> columnas{
        {u"CLIENTE"_s, 1000}, {u"RFC"_s, 1500}, {u"CONTRIBUYENTE"_s, 2500}, {u"DIRECCION"_s, 4000}};
    // The rest are carried out of sight.
    for (const QString &campo : {u"COLONIA"_s, u"CIUDAD"_s, u"ESTADO"_s, u"DELEGACION"_s, u"CP"_s, u"PAIS"_s,
                                 u"PLAZO"_s, u"CORREO"_s, u"METODOPAGO"_s, u"NUMCTAPAG"_s, u"TIPOPRECIO"_s,
                                 u"LIMITEDECREDITO"_s, u"OBSERVACIONES"_s, u"TELEFONO"_s,
                                 u"REGIMENFISCALRECEPTOR"_s})
        columnas.append({campo, 0});
    return {
        .nombre = u"frmGridClientes"_s,
        .titulo = u"Catálogo de Clientes"_s,
        .consulta = u"SELECT "_s + ReglasClientes::ColumnasRejilla() + u" FROM CLIENTES"_s,
        .orden = u"ORDER BY ID"_s,
        .columnas = columnas,
        .busqueda = {u"CONTRIBUYENTE"_s, u"RFC"_s},
        .tabla = u"CLIENTES"_s,
        .campoClave = u"ID"_s,
        .preguntaEliminar = {},
        .tituloModificar = {},
        .tituloEliminar = {},
        .camposExportar = {u"ID"_s, u"CONTRIBUYENTE"_s, u"RFC"_s, u"DIRECCION"_s, u"COLONIA"_s, u"CIUDAD"_s,
                           u"DELEGACION"_s, u"CP"_s, u"ESTADO"_s, u"PAIS"_s, u"PLAZO"_s, u"CORREO"_s,
                           u"METODOPAGO"_s, u"NUMCTAPAG"_s, u"TIPOPRECIO"_s, u"LIMITEDECREDITO"_s, u"TELEFONO"_s,
                           u"REGIMENFISCALRECEPTOR"_s},
    };
}

} // namespace

frmGridClientes::frmGridClientes(QWidget *parent) : RejillaEstandar(Clientes(), parent)
{
    // Hides every column from index 4 on, the ones Clientes() appended.
    for (int i = 4; i < m_columnas.size(); ++i)
        DataGrid1->setColumnHidden(i, true);
    // Without rows, changing says nothing.
    disconnect(cmdModificar, &QPushButton::clicked, this, nullptr);
    // Dropping this widget's existing connections on the button first makes a click run only
    // AbrirEditor, which returns without a message when the grid is empty.
    connect(cmdModificar, &QPushButton::clicked, this, [this] { AbrirEditor(ReglasClientes::Modificar); });
}

// Removing is the editor's: it has the balance guard and the question.
void frmGridClientes::Eliminar()
{
    AbrirEditor(ReglasClientes::Eliminar);
}

void frmGridClientes::Agregar()
{
    AbrirEditor(ReglasClientes::Agregar);
}

void frmGridClientes::Modificar(const QString & /*clave*/)
{
    AbrirEditor(ReglasClientes::Modificar);
}

void frmGridClientes::AbrirEditor(qint16 accion)
{
    QSqlRecord fila;
    if (accion != ReglasClientes::Agregar) {
        if (Filas() < 1)
            return;
        // CLIENTE, column 0, holds the id; text that is not a number gives 0.
        const qint32 id = TextoActual(0).toInt();
        ErrorBD error;
        if (!ReglasClientes::LeerFila(id, &fila, &error)) {
            ModEstandar::MostrarErrorBaseDatos(this, u"frmGridClientes.AbrirEditor"_s, ErrorManejado::De(error));
            return;
        }
        // An empty record means the customer was removed after the listing, so the user is told
        // and the grid is relisted instead of the editor opening.
        if (fila.isEmpty()) {
            Mensajes::Mostrar(u"El cliente "_s + QString::number(id) + u" ya no existe"_s,
                              Mensajes::Icono::Exclamacion);
            VisualizarGrid();
            return;
        }
    }
    // A command while the editor is open starts it again from scratch.
    delete ModVentanas::Abierta(Editor);
    frmClientes::Accion = accion;
    frmClientes::Fila = fila;
    // When adding, the record is empty, so TIPOPRECIO has no value and the price type becomes 0.
    frmClientes::TPrecio = qint16(fila.value(u"TIPOPRECIO"_s).toInt());
    ModVentanas::Mostrar(Editor);
}
