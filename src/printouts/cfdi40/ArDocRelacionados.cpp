/*
 * Lists the CFDI related to a document and, for each one, finds the series and folio of the stored
 * electronic document with the same UUID. The constructor builds the columns with Armar and adds a
 * rule in the group footer. DetailFormat runs for each row and fills the two columns that have no
 * bound data.
 */
#include "ArDocRelacionados.h"

#include "SubInformesCfdi.h"

#include "core/db/Consulta.h"

using namespace Qt::StringLiterals;

ArDocRelacionados::ArDocRelacionados()
{
    GrupoInforme &grupo = SubInformesCfdi::Armar(
        *this, u"Label1"_s, u"CFDI Relacionados:"_s,
        {{u"Label4"_s, u"Serie"_s, u"fldSerie"_s, {}, {}, 0, 900},
         {u"Label5"_s, u"Folio"_s, u"fldFolio"_s, {}, {}, 950, 1100},
         {u"Label2"_s, u"Tipo Relación:"_s, u"Field1"_s, u"TIPORELACION"_s, {}, 2100, 1500},
         {u"Label3"_s, u"Folio Fiscal"_s, u"fldUUID"_s, u"UUID"_s, {}, 3650, 4500}});
    Detail.Format = [this] { DetailFormat(); };
    grupo.Pie.Height = 60;
    grupo.Pie.Agregar<LineaInforme>(u"Line1"_s, 0, 30, 8150, 30);
}

void ArDocRelacionados::DetailFormat()
{
    auto *serie = Control<CampoInforme>(u"fldSerie"_s);
    auto *folio = Control<CampoInforme>(u"fldFolio"_s);
    // Series and folio are cleared on every row, so a UUID with no match, or a blank one, never
    // shows the previous row's values.
    serie->Text.clear();
    folio->Text.clear();
    const QString uuid = Campo(u"UUID"_s).toString().trimmed();
    if (uuid.isEmpty())
        return;
    // A UUID may have been captured in lower case: the document is the same.
    Consulta q(
        u"SELECT SERIE, FOLIO FROM DATOSELECTRONICA WHERE UPPER(UUID) = ? ORDER BY SERIE, FOLIO LIMIT 1"_s);
    q << uuid.toUpper();
    if (!q.Ejecutar()) {
        // A failed query cancels the whole report instead of printing the row without its series
        // and folio.
        Cancelar(q.Error());
        return;
    }
    // When several stored documents share the UUID, the ORDER BY and LIMIT pick the lowest series
    // and folio.
    if (q.Siguiente()) {
        serie->Text = q.Valor(0).toString();
        folio->Text = q.Valor(1).toString();
    }
}
