/*
 * Defines the article browser and hands its add, modify and delete actions to the article editor.
 * DefinicionArticulos lists seven shown columns, followed by hidden ones that carry what the
 * editor needs, over ConsultaBase's statement. The search condition, its values and its order come
 * from IndiceArticulos. AbrirEditor sets frmArticulos's static fields from the current row, then
 * opens that editor anew through ModVentanas.
 */
#include "FrmGridArticulos.h"

#include "frmArticulos.h"
#include "core/db/Conexion.h"
#include "core/db/IndiceArticulos.h"
#include "core/shell/ModVentanas.h"

#include <QStandardItemModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString Editor = u"frmArticulos"_s;

RejillaEstandar::Definicion DefinicionArticulos()
{
    // Order matters: the constructor hides every column from index 7 on, so the seven shown
    // columns must come first.
    QList<RejillaCatalogo::Columna> columnas = {
        {u"CLAVE"_s, 1100},
        {u"ARTICULO"_s, 1500},
        {u"DESCRIPCION"_s, 2900},
        {u"PRECIO"_s, 1000, u"$#,###,##0.00##"_s},
        {u"PRECIO2"_s, 1200, u"$#,###,##0.00"_s},
        {u"UBICACION"_s, 1800},
        {u"EXISTENCIA"_s, 1000, u"#,###,##0.00"_s},
    };
    // Carried but not shown: what the editor is handed.
    for (const QString &oculta :
         {u"UNIDAD"_s, u"GRAVADO"_s, u"PGRAVADO"_s, u"DESCRIPDESCUENTO"_s, u"PDESCUENTO"_s, u"PRECIO3"_s,
          u"PRECIO4"_s, u"PRECIO5"_s, u"PRECIO6"_s, u"COSTOULTIMO"_s, u"COSTOPROMEDIO"_s, u"COSTOACUMULADO"_s,
          u"MARCA"_s, u"SECCION"_s, u"TIPOARTICULO"_s, u"PRECIOCONIVA"_s, u"NUMSERIE"_s, u"CUENTACONTABLE"_s,
          u"CLAVEPRODSERV"_s, u"CLAVEUNIDAD"_s, u"OBJETOIMP"_s, u"CLAVEUBICACION"_s})
        columnas << RejillaCatalogo::Columna{oculta, 0};
    return {
        .nombre = u"FrmGridArticulos"_s,
        .titulo = u"Catálogo de Artículos"_s,
        .consulta = FrmGridArticulos::ConsultaBase(),
        .orden = u"ORDER BY A.ID"_s,
        .columnas = columnas,
        .busqueda = {u"ARTICULO"_s, u"DESCRIPCION"_s},
        .tabla = u"ARTICULOS"_s,
        .campoClave = u"ID"_s,
        .preguntaEliminar = {},
        .tituloModificar = u"Modificar Articulos"_s,
        .tituloEliminar = {},
        .camposExportar = {u"ID"_s, u"ARTICULO"_s, u"DESCRIPCION"_s, u"UNIDAD"_s, u"PRECIO"_s, u"GRAVADO"_s,
                           u"PGRAVADO"_s, u"DESCRIPDESCUENTO"_s, u"PDESCUENTO"_s, u"PRECIO2"_s, u"PRECIO3"_s,
                           u"PRECIO4"_s, u"PRECIO5"_s, u"PRECIO6"_s, u"COSTOULTIMO"_s, u"COSTOPROMEDIO"_s,
                           u"COSTOACUMULADO"_s, u"UBICACION"_s, u"MARCA"_s, u"SECCION"_s, u"TIPOARTICULO"_s,
                           u"PRECIOCONIVA"_s, u"NUMSERIE"_s},
        // The stock row is the user's warehouse's, whose key is text.
        .valores = {QString::number(ModEstandar::AlmacenUsuario)},
        // A large catalog is read a few screens at a time as the user
        // scrolls, so a keystroke's search reads one page, not every match.
        .pagina = FrmGridArticulos::Pagina,
    };
}

} // namespace

QString FrmGridArticulos::ConsultaBase()
{
    // The left joins keep articles that lack a location, or a stock row for the warehouse: they
    // list a blank location and, through COALESCE, a stock of 0. The single "?" is the warehouse,
    // bound from the definition's valores. A.ID is renamed CLAVE, and the raw location key comes
    // out as CLAVEUBICACION because UBICACION holds the location's description.
    return u"SELECT A.ID AS CLAVE, A.ARTICULO, A.DESCRIPCION, A.PRECIO, A.PRECIO2, U.DESCRIPCION AS UBICACION, "
           u"COALESCE(E.EXISTENCIA, 0) AS EXISTENCIA, A.UNIDAD, COALESCE(A.GRAVADO, 0) AS GRAVADO, "
           u"COALESCE(A.PGRAVADO, 0) AS PGRAVADO, COALESCE(A.DESCRIPDESCUENTO, 'Descuento:') AS DESCRIPDESCUENTO, "
           u"COALESCE(A.PDESCUENTO, 0) AS PDESCUENTO, A.PRECIO3, A.PRECIO4, A.PRECIO5, A.PRECIO6, A.COSTOULTIMO, "
           u"A.COSTOPROMEDIO, A.COSTOACUMULADO, A.MARCA, A.SECCION, A.TIPOARTICULO, A.PRECIOCONIVA, A.NUMSERIE, "
           u"A.CUENTACONTABLE, COALESCE(A.CLAVEPRODSERV, '') AS CLAVEPRODSERV, "
           u"COALESCE(A.CLAVEUNIDAD, '') AS CLAVEUNIDAD, COALESCE(A.OBJETOIMP, '') AS OBJETOIMP, "
           u"A.UBICACION AS CLAVEUBICACION "
           u"FROM ARTICULOS AS A LEFT JOIN UBICACIONES AS U ON U.UBICACION = A.UBICACION "
           u"LEFT JOIN EXISTENCIAS AS E ON E.ALMACEN = ? AND E.ARTICULO = A.ARTICULO"_s;
}

QString FrmGridArticulos::Filtro(const QString &columna)
{
    // The values from ValoresFiltro must match this condition's "?" placeholders in number and
    // order.
    return IndiceArticulos::Filtro(columna);
}

QVariantList FrmGridArticulos::ValoresFiltro(const QString &texto)
{
    return IndiceArticulos::Valores(texto);
}

QString FrmGridArticulos::Orden(const QString &columna)
{
    return IndiceArticulos::Orden(columna);
}

FrmGridArticulos::FrmGridArticulos(QWidget *parent) : RejillaEstandar(DefinicionArticulos(), parent)
{
    // Hides the carried columns, index 7 onward, which the definition gave width 0.
    for (int c = 7; c < m_columnas.size(); ++c)
        DataGrid1->setColumnHidden(c, true);
}

void FrmGridArticulos::AbrirEditor(qint16 accion)
{
    // Every static is reset first, so adding never inherits the previous row's keys.
    frmArticulos::Action = accion;
    frmArticulos::ClaveArt = 0;
    frmArticulos::ClArticulo.clear();
    frmArticulos::VarMarca = 0;
    frmArticulos::VarSeccion = 0;
    frmArticulos::VarUbicacion = 0;
    frmArticulos::TipoArt.clear();
    if (accion != ReglasArticulo::Agregar) {
        // With no current row, the first row is used.
        const int fila = DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().row() : 0;
        // Finds a cell by its field name, not by position. A field missing from the columns gives
        // an empty text, which toInt turns into 0.
        auto celda = [&](const QString &campo) {
            for (int c = 0; c < m_columnas.size(); ++c)
                if (m_columnas[c].campo == campo)
                    return m_modelo->item(fila, c)->text();
            return QString();
        };
        frmArticulos::ClaveArt = celda(u"CLAVE"_s).toInt();
        frmArticulos::ClArticulo = celda(u"ARTICULO"_s);
        frmArticulos::VarMarca = celda(u"MARCA"_s).toInt();
        frmArticulos::VarSeccion = celda(u"SECCION"_s).toInt();
        frmArticulos::VarUbicacion = celda(u"CLAVEUBICACION"_s).toInt();
        frmArticulos::TipoArt = celda(u"TIPOARTICULO"_s);
    }
    // An editor already open is made anew for this row.
    delete ModVentanas::Abierta(Editor);
    ModVentanas::Mostrar(Editor);
}

void FrmGridArticulos::Agregar()
{
    AbrirEditor(ReglasArticulo::Agregar);
}

// The key is ignored because AbrirEditor reads the current row itself.
void FrmGridArticulos::Modificar(const QString & /*clave*/)
{
    AbrirEditor(ReglasArticulo::Modificar);
}

void FrmGridArticulos::Eliminar()
{
    // The editor asks and deletes.
    if (Filas() < 1)
        return;
    // Reached only when at least one row is listed, so the row lookup, falling back to row 0, has
    // a row to read.
    AbrirEditor(ReglasArticulo::Eliminar);
}
