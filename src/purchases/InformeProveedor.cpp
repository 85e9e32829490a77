/*
 * The three viewer hooks pass straight to ModEstandar's shared handlers. The two helpers add a
 * label or a column-bound field to a section and return it, so callers can go on to adjust it.
 */
#include "InformeProveedor.h"

#include "output/ModEstandarVisor.h"

void InformeProveedor::ReportStart()
{
    ModEstandar::ConfiguraVisorReporte(*this);
}

void InformeProveedor::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void InformeProveedor::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}

EtiquetaInforme *InformeProveedor::Rotulo(SeccionInforme &seccion, const QString &nombre, const QRect &lugar,
                                          const QString &texto, bool negrita, Qt::Alignment alineacion)
{
    auto *e = seccion.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font.setBold(negrita);
    // AlignTop is always added, so callers pass only the horizontal alignment.
    e->Alignment = alineacion | Qt::AlignTop;
    return e;
}

CampoInforme *InformeProveedor::Enlazado(SeccionInforme &seccion, const QString &nombre, const QRect &lugar,
                                         const QString &columna, const QString &patron, Qt::Alignment alineacion)
{
    // Only the column name and the pattern are handed on; the field takes its value from the
    // report's rows.
    auto *c = seccion.Agregar<CampoInforme>(nombre, lugar, columna, patron);
    c->Alignment = alineacion | Qt::AlignTop;
    return c;
}
