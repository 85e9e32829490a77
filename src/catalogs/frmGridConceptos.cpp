/*
 * Concepts grid whose query uses a CASE to turn each TIPO code into a readable name. Adding clears
 * the editor's key and opens it. Changing and deleting go through Abrir, which takes the code from
 * column 0 and refuses any concept that ReglasCatalogosSimples::EsConceptoReservado reports;
 * otherwise it sets frmConceptos's Action and Clave and opens the editor by name.
 */
#include "frmGridConceptos.h"

#include "ReglasCatalogosSimples.h"
#include "core/base/Mensajes.h"
#include "core/shell/ModVentanas.h"
#include "frmConceptos.h"

using namespace Qt::StringLiterals;

namespace {

const QString Editor = u"frmConceptos"_s;

} // namespace

frmGridConceptos::frmGridConceptos(QWidget *parent)
    : RejillaEstandar(
          {
              .nombre = u"frmGridConceptos"_s,
              .titulo = u"Catálogo de Conceptos"_s,
              .consulta =
                  u"SELECT CONCEPTO, DESCRIPCION, FOLIO, CASE WHEN TIPO = 'E' THEN 'ENTRADA INVENTARIO' "
                  u"WHEN TIPO = 'S' THEN 'SALIDA INVENTARIO' WHEN TIPO = 'CC' THEN 'CARGO CLIENTE' "
                  u"WHEN TIPO = 'AC' THEN 'ABONO CLIENTE' WHEN TIPO = 'CP' THEN 'CARGO PROVEEDOR' "
                  u"WHEN TIPO = 'AP' THEN 'ABONO PROVEEDOR' END AS TIPO FROM CONCEPTOS"_s,
              .orden = u"ORDER BY CONCEPTO"_s,
              .columnas =
                  {{u"CONCEPTO"_s, 1100}, {u"DESCRIPCION"_s, 4500}, {u"FOLIO"_s, 1000}, {u"TIPO"_s, 3000}},
              .busqueda = {u"CONCEPTO"_s, u"DESCRIPCION"_s},
              .tabla = u"CONCEPTOS"_s,
              .campoClave = u"CONCEPTO"_s,
              .preguntaEliminar = QString(),
              .tituloModificar = u"Modificar Conceptos"_s,
              .tituloEliminar = u"Cancelar Conceptos"_s,
              .camposExportar = {u"CONCEPTO"_s, u"DESCRIPCION"_s, u"TIPO"_s},
          },
          parent)
{
}

void frmGridConceptos::Agregar()
{
    frmConceptos::Action = ReglasCatalogosSimples::Agregar;
    frmConceptos::Clave.clear();
    ModVentanas::AbrirNueva(Editor);
}

void frmGridConceptos::Modificar(const QString &)
{
    Abrir(ReglasCatalogosSimples::Modificar, u"Modificar"_s);
}

void frmGridConceptos::Eliminar()
{
    // Deleting needs a row to read a code from; the message carries the delete's title, here
    // Cancelar Conceptos.
    if (Filas() < 1) {
        Mensajes::Mostrar(u"No existen Registros para Cancelar"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, m_def.tituloEliminar);
        return;
    }
    Abrir(ReglasCatalogosSimples::Eliminar, u"Eliminar"_s);
    // The grid is relisted even when Abrir refused a reserved concept.
    VisualizarGrid();
}

void frmGridConceptos::Abrir(qint16 accion, const QString &verbo)
{
    const QString codigo = TextoActual(0);
    if (ReglasCatalogosSimples::EsConceptoReservado(codigo)) {
        // The verb is spliced into the refusal: a reserved code under Eliminar reads No es posible
        // Eliminar el Concepto followed by the code.
        Mensajes::Mostrar(u"No es posible "_s + verbo + u" el Concepto "_s + codigo +
                              u" ya que es un Concepto Interno del Sistema"_s,
                          Mensajes::Icono::Ninguno);
        return;
    }
    frmConceptos::Action = accion;
    frmConceptos::Clave = codigo;
    ModVentanas::AbrirNueva(Editor);
}
