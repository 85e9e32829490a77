/*
 * Runs two start-up checks of the CFDI 4.0 data against the database. For each gap it shows a
 * message and opens the matching window through the permission check the menu uses. A failed query
 * counts as no gap, so neither check prompts then.
 */
#include "Mod_Descargar_Plantilla.h"

#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/shell/ModPermisos.h"
#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace {

// Opens the entry's window as its menu would: only for a user allowed to.
void AbrirComoElMenu(const ModPermisos::Entrada &entrada)
{
    if (ModPermisos::Autorizar(entrada))
        ModVentanas::Mostrar(entrada.ventana);
}

} // namespace

void Mod_Descargar_Plantilla::ValidarCatalogosCFDI40()
{
    Consulta q(u"SELECT C_EXPORTACION FROM CAT_EXPORTACION LIMIT 1"_s);
    // An empty CAT_EXPORTACION is taken as the sign that the catalogs were never imported.
    if (!q.Ejecutar() || q.Siguiente())
        return;
    // A question: "No" leaves the import for later, through the menu.
    if (Mensajes::Mostrar(u"Para el uso del Sistema CFDI Versión 4.0, es necesario realizar la Importación Completa "
                          "de la Plantilla de Importación CFDI 4.0 con los Catalogos que el SAT  esta Indicando, "
                          "¿Desea descargar e Importar la Plantilla?"_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo,
                          u"Descargar Plantilla"_s) != Mensajes::Respuesta::Si)
        return;
    // When no "Catálogos 4.0" entry is found, the question was still asked but no window opens.
    if (const ModPermisos::Entrada *entrada = ModPermisos::Buscar(u"Catálogos 4.0"_s))
        AbrirComoElMenu(*entrada);
}

bool Mod_Descargar_Plantilla::ValidarDenominacion()
{
    Consulta q(u"SELECT COALESCE(DENOMINACION,'') AS DENOMINACION FROM VARSIS"_s);
    // COALESCE turns a null name into the empty text, and a missing VARSIS row returns true just
    // as a recorded name does.
    if (!q.Ejecutar() || !q.Siguiente() || !q.Valor(0).toString().isEmpty())
        return true;
    Mensajes::Mostrar(u"Para el uso del Sistema CFDI Versión 4.0, es necesario Ingresar El Nombre sin Régimen "
                      "Societario."_s,
                      Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                      u"Denominación sin Régimen Societario"_s);
    AbrirComoElMenu(ModPermisos::Empresa());
    return false;
}
