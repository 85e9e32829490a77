/*
 * Builds the layout of the customs-data sub-report once, in its constructor, through
 * SubInformesCfdi::Armar: a titled group, then the declaration date (formatted mm/dd/yyyy) and the
 * declaration number side by side.
 */
#include "ArDatosAduanales.h"

#include "SubInformesCfdi.h"

using namespace Qt::StringLiterals;

ArDatosAduanales::ArDatosAduanales()
{
    SubInformesCfdi::Armar(*this, u"Label7"_s, u"Datos Aduanales"_s,
                           {{u"lblFechaPedimento"_s, u"Fecha Pedimento"_s, u"txtFechaPedimento"_s,
                             u"FechaPedimento"_s, u"mm/dd/yyyy"_s, 0, 1500},
                            {u"Label8"_s,
                             u"No. Pedimento"_s,
                             u"txtNoPedimento"_s,
                             u"NoPedimentoConcatenado"_s,
                             {},
                             1550,
                             3500}});
}
