// The article search of the lines tab.
#include "frmFacturacion.h"

#include "core/base/FiltroTeclas.h"
#include "doclines/BusquedaArticulos.h"

#include <QLineEdit>
#include <QTableWidget>

void frmFacturacion::ConectarBusqueda()
{
    FiltroTeclas::InstalarMayusculas(TxtBusqueda);
}

void frmFacturacion::ReiniciarBusqueda()
{
    TxtBusqueda->clear();
    TxtBusqueda->setFocus();
    MSFGPartidas->hide();
    ConfiguraMSFGPartidas();
}
