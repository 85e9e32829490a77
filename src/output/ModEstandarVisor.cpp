/*
 * Sets up the report preview's toolbar and answers its tools and the Esc key.
 * ConfiguraVisorReporte relabels the preview's own tools and inserts four new ones, and gives each
 * new tool its insertion position as Id. AtenderHerramientaVisor picks the action by that same Id,
 * so each enum value must equal the place where its tool lands after the earlier insertions.
 */
#include "ModEstandarVisor.h"

#include "frmDestinoExportar.h"

using namespace Qt::StringLiterals;

namespace ModEstandar {

namespace {

// Each value is both the insertion index and the Id the click handler matches. Inicio at 17 counts
// the inserts already made at 5 and 8, so changing one value moves every later tool and every Item
// index used below it.
enum Herramienta { Exportar = 5, Regla = 8, Inicio = 17, Fin = 20 };

// Inserts the tool at posicion and makes that position its Id, so AtenderHerramientaVisor can
// recognise it. Returns the new tool so the caller can set more of it, as the ruler's toggle
// state.
HerramientaVisor &Insertar(HerramientasVisor &tools, int posicion, const QString &nombre, const QString &ayuda)
{
    HerramientaVisor &herramienta = tools.Insert(posicion, nombre);
    herramienta.Tooltip = ayuda;
    herramienta.Id = posicion;
    return herramienta;
}

} // namespace

void ConfiguraVisorReporte(AjustesVisor &informe)
{
    // Positions count the tools as they stand at each step: every insertion
    // moves the later ones on.
    HerramientasVisor &tools = informe.Toolbar.Tools;
    tools.Item(0).Tooltip = u"Tabla de Contenido"_s;
    tools.Item(2).Tooltip = u"Imprimir el Reporte"_s;
    tools.Item(2).Caption.clear();
    tools.Item(4).Tooltip = u"Copiar al Portapapeles"_s;
    Insertar(tools, Exportar, u"Exportar"_s, u"Exportar a Excel, PDF, RTF, HTML, TIFF o Texto"_s);
    tools.Item(7).Tooltip = u"Buscar"_s;
    HerramientaVisor &regla = Insertar(tools, Regla, u"Regla"_s, u"Ver/Ocultar la regla"_s);
    regla.Alternable = true;
    regla.Pressed = informe.RulerVisible;
    tools.Item(10).Tooltip = u"Una Página"_s;
    tools.Item(11).Tooltip = u"Múltiples Páginas"_s;
    tools.Item(13).Tooltip = u"Alejar"_s;
    tools.Item(14).Tooltip = u"Acercar"_s;
    tools.Item(15).Tooltip = u"Tamaño"_s;
    Insertar(tools, Inicio, u"Inicio"_s, u"Ir al Inicio del Reporte"_s);
    tools.Item(18).Tooltip = u"Página Anterior"_s;
    tools.Item(19).Tooltip = u"Página Siguiente"_s;
    Insertar(tools, Fin, u"Fin"_s, u"Ir al Final del Reporte"_s);
    tools.Item(21).Tooltip = u"Ir a la página"_s;
    tools.Item(23).Tooltip = u"Atrás"_s;
    tools.Item(23).Caption = u"Atrás"_s;
    tools.Item(24).Tooltip = u"Adelante"_s;
    tools.Item(24).Caption = u"Adelante"_s;
    informe.Printer.FromPage = -1;
    informe.Printer.ToPage = -1;
}

void AtenderHerramientaVisor(VisorReporte &visor, HerramientaVisor &herramienta, bool conRegla)
{
    // Any Id other than the four inserted tools falls to default, so the preview's own tools get
    // no extra action here.
    switch (herramienta.Id) {
    case Exportar:
        frmDestinoExportar::Mostrar(visor.Pages());
        break;
    case Regla:
        if (!conRegla)
            break;
        // The button state flips first and the ruler's visibility is then taken from it, so the
        // pressed look and the ruler always agree.
        herramienta.Pressed = !herramienta.Pressed;
        visor.setRulerVisible(herramienta.Pressed);
        break;
    case Inicio:
        visor.IrAPagina(0);
        break;
    case Fin:
        // Pages count from 0, as Inicio's 0 shows, so a 12-page report goes to index 11.
        visor.IrAPagina(visor.CantidadPaginas() - 1);
        break;
    default:
        break;
    }
}

void AtenderTeclaVisor(VisorReporte &visor, int &KeyAscii)
{
    // Only key code 27 (Esc) acts. KeyAscii is left unchanged for every key.
    if (KeyAscii == 27)
        visor.close();
}

} // namespace ModEstandar
