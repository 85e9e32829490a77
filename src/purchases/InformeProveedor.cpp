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
