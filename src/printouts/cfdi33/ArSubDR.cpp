/*
 * Builds the related-documents sub-report with SubInformesCfdi::Armar: a title band plus four
 * caption-and-field columns, each given its names, text, column, pattern, left and width.
 */
#include "ArSubDR.h"

#include "printouts/cfdi40/SubInformesCfdi.h"

using namespace Qt::StringLiterals;

ArSubDR::ArSubDR()
{
    SubInformesCfdi::Armar(
        *this, u"lblDocumentosRelacionados"_s, u"DOCUMENTOS RELACIONADOS"_s,
        {{u"lblserieDR"_s, u"Serie "_s, u"txtSerieDR"_s, u"Serie"_s, {}, 0, 1000},
         {u"lblFolioDR"_s, u"Folio"_s, u"txtFolio"_s, u"Folio"_s, {}, 1050, 1200},
         {u"lblUUIDDR"_s, u"UUID"_s, u"txtuuid"_s, u"UUID"_s, {}, 2300, 4500},
         {u"lblFechaDR"_s, u"Fecha"_s, u"txtFecha"_s, u"Fecha"_s, u"mm/dd/yyyy"_s, 6850, 1500}});
}
