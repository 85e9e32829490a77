/*
 * Holds the shared base for CFDI 3.3 printouts and the pieces they lay out. Informe33 owns the
 * related-CFDI sub-report and runs the base's ReportEnd only for a run that is not a preview and
 * has opcion 1. DocumentoLineas33 adds the taxes and customs sub-reports attached to each line.
 * The Impreso33 functions place the header, the line band, the older issuer block, the single-rate
 * tax block and the "n/N" page footer, and look up the place of issue.
 */
#include "Informe33.h"

#include "core/db/Consulta.h"
#include "output/Reporte.h"
#include "printouts/cfdi40/PiezasImpreso.h"
#include "printouts/cfdi40/TotalesCfdi.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace PiezasImpreso;

void Informe33::ReportEnd()
{
    // Previews, and any opcion other than 1, skip the base's end-of-report step.
    if (IsPreview || opcion != 1)
        return;
    InformeDocumento::ReportEnd();
}

Informe33::Informe33() : m_arRelacionados(std::make_unique<ArDocRelacionados>()) {}

void Informe33::Relacionados(SeccionInforme &seccion, const QString &lugar, bool conMarca)
{
    auto *relacionados = Control<SubInforme>(lugar);
    // The place is cleared first, so rows attached by an earlier call never remain.
    relacionados->Report = nullptr;
    const FilasInforme *filas = Filas().Buscar(u"COMP_RELACIONADOS"_s);
    // conMarca adds the DRelacionados == 1 condition; a missing or empty COMP_RELACIONADOS table
    // attaches nothing.
    if ((!conMarca || DRelacionados == 1) && filas && !filas->filas.isEmpty()) {
        m_arRelacionados->DataSource = std::make_shared<OrigenFilas>(*filas);
        relacionados->Report = m_arRelacionados.get();
    }
    // A place grows only from inside its section: an empty one takes no room.
    seccion.Height = relacionados->Report ? 10 : 0;
}

bool Informe33::MonedaEuro(const QString &tabla) const
{
    // An empty table name, or a table with no rows, falls back to the current MONEDA field;
    // otherwise the first row's MONEDA is used.
    const FilasInforme *cabecera = tabla.isEmpty() ? nullptr : Filas().Buscar(tabla);
    return TotalesCfdi::EsEuro(cabecera && !cabecera->filas.isEmpty() ? cabecera->Valor(0, u"MONEDA"_s)
                                                                      : Campo(u"MONEDA"_s));
}

DocumentoLineas33::DocumentoLineas33()
    : m_arImpuestos(std::make_unique<ArImpuestosPartida>()),
      m_arAduanales(std::make_unique<ArDatosAduanales>())
{
}

void DocumentoLineas33::SubinformesDeLinea()
{
    const QVariant control = Campo(u"control"_s);
    auto *lugarImpuestos = Control<SubInforme>(u"SubImpuestos"_s);
    auto *lugarAduanas = Control<SubInforme>(u"SubAduanales"_s);
    // Both places are cleared for each line before anything is attached.
    lugarImpuestos->Report = nullptr;
    lugarAduanas->Report = nullptr;
    // Only the detailed printout attaches anything: with Detallado set to any value other than 1,
    // the line prints no taxes and no customs data.
    if (Reporte::Detallado != 1)
        return;
    // The taxes are the IMPUESTOS rows whose CONTROL matches this line's control, sorted by
    // PARTIDA.
    FilasInforme impuestos = Filtrar(u"IMPUESTOS"_s, u"CONTROL"_s, control);
    OrdenarPor(impuestos, u"PARTIDA"_s);
    if (!impuestos.filas.isEmpty()) {
        m_arImpuestos->DataSource = std::make_shared<OrigenFilas>(std::move(impuestos));
        lugarImpuestos->Report = m_arImpuestos.get();
    }
    // Customs data also needs DAduanales set to 1.
    if (DAduanales != 1)
        return;
    FilasInforme aduanas = Filtrar(u"DATOSADUANALES"_s, u"CONTROL"_s, control);
    if (!aduanas.filas.isEmpty()) {
        m_arAduanales->DataSource = std::make_shared<OrigenFilas>(std::move(aduanas));
        lugarAduanas->Report = m_arAduanales.get();
    }
}

namespace Impreso33 {

double PaginasEstimadas(double registros)
{
    // Sixteen rows per page: 40 rows give ceil(2.5) = 3 pages, while 16 rows or fewer, zero and
    // negatives included, give 1.
    return registros > 16 ? std::ceil(registros / 16.0) : 1;
}

void Encabezado(Informe &informe, const NombresEncabezado &n)
{
    SeccionInforme &s = informe.ReportHeader;
    // The lambda keeps a reference to informe, so it belongs on that report's own header. A
    // database error in the lookup cancels the report.
    s.Format = [&informe] {
        ErrorBD error;
        if (!LugarExpedicion(informe, error))
            informe.Cancelar(error);
    };
    s.Height = 4300;
    s.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 2300, 1300))->SizeMode = ImagenInforme::Ajuste::Zoom;
    Etiqueta(s, u"Label15"_s, QRect(2400, 0, 5500, 260), u"EMPRESA"_s, true)->Font.setPointSize(10);
    Etiqueta(s, u"Label39"_s, QRect(2400, 280, 5500, 200), u"CONTRIBUYENTE"_s);
    Etiqueta(s, u"Label16"_s, QRect(2400, 490, 5500, 200), u"DIRECCION"_s);
    Etiqueta(s, u"Label17"_s, QRect(2400, 700, 5500, 200), u"CIUDAD"_s);
    Etiqueta(s, u"Label33"_s, QRect(2400, 910, 5500, 200), u"RFC"_s);
    Derecha(Etiqueta(s, u"lblFactura"_s, QRect(8000, 0, 3500, 300), n.titulo, true))->Font.setPointSize(12);
    Derecha(Etiqueta(s, u"lblColonia"_s, QRect(8000, 320, 3500, 190), u"FOLIO FISCAL"_s, true));
    // The UUID sits under "FOLIO FISCAL", right-aligned over 7400 to 11500.
    Derecha(CampoEn(s, u"txtFolio"_s, QRect(7400, 520, 4100, 190), u"UUID"_s));
    const QList<std::tuple<QString, QString, QString, QString, int>> fiscales = {
        {u"lblFechaEmision"_s, u"FECHA EMISION"_s, u"Field11"_s, u"FECHA"_s, 720},
        {u"Label74"_s, u"CERTIFICACION"_s, u"Field38"_s, u"FECHATIMBRADO"_s, 920},
        {u"Label76"_s, u"SERIE - FOLIO"_s, u"Field3"_s, u"SERIE"_s, 1120},
        {u"lblNoCertificado"_s, u"NO. CERTIFICADO"_s, u"Field5"_s, u"certificado"_s, 1320},
        {u"Label75"_s, u"SERIE CERT. SAT"_s, u"Field39"_s, u"certificadoSAT"_s, 1520}};
    // Fiscal rows 200 apart, from 720 to 1520, with captions at 8000 and fields at 9550.
    for (const auto &[etiqueta, texto, campo, columna, top] : fiscales) {
        Etiqueta(s, etiqueta, QRect(8000, top, 1550, 190), texto, true);
        CampoEn(s, campo, QRect(9550, top, 1950, 190), columna);
    }
    dynamic_cast<CampoInforme *>(s.Control(u"Field11"_s))->OutputFormat = u"yyyy-mm-ddThh:mm:ss"_s;
    // SERIE is narrowed to 600 so that Folio, at 9550 + 600 = 10150, shares its row.
    s.Control(u"Field3"_s)->Width = 600;
    CampoEn(s, u"Field40"_s, QRect(10150, 1120, 1350, 190), u"Folio"_s);
    // The approval row is laid out hidden.
    Etiqueta(s, u"Label13"_s, QRect(8000, 1720, 1550, 190), u"AÑO Y NO. APROBACION"_s)->Visible = false;
    CampoEn(s, u"Field4"_s, QRect(9550, 1720, 1950, 190), u"aniono"_s)->Visible = false;
    Etiqueta(s, u"Label77"_s, QRect(0, 1400, 1400, 190), u"Regimen fiscal:"_s, true);
    CampoEn(s, u"txtRegimen"_s, QRect(1400, 1400, 6500, 190), u"Regimen"_s);
    Etiqueta(s, u"lblExpedidoen"_s, QRect(0, 1600, 1700, 190), u"Lugar de Expedicion:"_s, true);
    CampoEn(s, u"txtExpedidoEn"_s, QRect(1700, 1600, 6200, 190), u"LugarExpedicion"_s);

    auto *banda = Etiqueta(s, n.banda, QRect(0, 1900, 11520, 220), u"DATOS GENERALES"_s, true);
    banda->BackColor = QColor(220, 220, 220);
    banda->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The frame spans 1900 to 4150 and starts under the grey band.
    s.Agregar<FiguraInforme>(u"Shape3"_s, QRect(0, 1900, 11520, 2250));
    const QList<std::tuple<QString, QString, int, int, int>> receptor = {
        {u"Label36"_s, u"NOMBRE    :"_s, 100, 2180, 1300},
        {u"Label37"_s, u"DIRECCION:"_s, 100, 2400, 1300},
        {u"Label71"_s, u"COLONIA :"_s, 100, 2620, 1300},
        {u"lblCP"_s, u"C.P.:"_s, 6000, 2620, 600},
        {u"Label38"_s, u"CIUDAD      :"_s, 100, 2840, 1300},
        {u"lblRFC"_s, u"RFC    :"_s, 100, 3060, 1300},
        {u"Label41"_s, u"PAIS:"_s, 4500, 3060, 700},
        {u"Label95"_s, u"RESIDENCIA FISCAL     :"_s, 100, 3280, 2300},
        {n.rotuloUso, u"USO CFDI :"_s, 100, 3500, 1300}};
    // Every caption is placed first; the fields follow, and most of them start at 1400, just after
    // a 1300-wide caption at 100.
    for (const auto &[nombre, texto, left, top, ancho] : receptor)
        Etiqueta(s, nombre, QRect(left, top, ancho, 200), texto, true);
    CampoEn(s, u"txtNombre"_s, QRect(1400, 2180, 10000, 200), u"Nombre"_s);
    CampoEn(s, u"txtDireccion"_s, QRect(1400, 2400, 10000, 200), u"Direccion"_s);
    CampoEn(s, u"txtColonia"_s, QRect(1400, 2620, 4500, 200), u"Colonia"_s);
    CampoEn(s, u"txtCP"_s, QRect(6600, 2620, 1500, 200), u"CP"_s);
    CampoEn(s, u"txtCiudad"_s, QRect(1400, 2840, 3000, 200), u"Ciudad"_s);
    CampoEn(s, u"txtEstado"_s, QRect(4500, 2840, 3000, 200), u"Estado"_s);
    CampoEn(s, u"Field22"_s, QRect(7600, 2840, 3800, 200), u"delegacion"_s);
    CampoEn(s, u"txtRFC"_s, QRect(1400, 3060, 3000, 200), u"RFC"_s);
    CampoEn(s, u"Field23"_s, QRect(5200, 3060, 2000, 200), u"PAIS"_s);
    CampoEn(s, n.residencia, QRect(2400, 3280, 9000, 200), u"RESIDENCIAFISCAL"_s);
    CampoEn(s, n.uso, QRect(1400, 3500, 10000, 200), u"USOCFDI"_s);
    // The closing rule at 4200 stays inside the header's height of 4300.
    s.Agregar<LineaInforme>(u"Line12"_s, 0, 4200, 11520, 4200);
}

void BandaLinea(SeccionInforme &s, const QString &importe, const QString &rotuloProducto)
{
    // Two rows: the line's own row, then the unit and product keys at 205.
    s.Height = 420;
    FilaLinea(s, importe);
    Etiqueta(s, u"lblClaveUnidad"_s, QRect(950, 205, 1400, 180), u"CLAVE UNIDAD"_s, true);
    CampoEn(s, u"Field42"_s, QRect(2400, 205, 3050, 180), u"CLAVEUNIDAD"_s);
    Etiqueta(s, rotuloProducto, QRect(5500, 205, 1750, 180), u"CLAVE PROD SERV"_s, true);
    CampoEn(s, u"Field43"_s, QRect(7300, 205, 4200, 180), u"CLAVEPRODSERV"_s);
    // Empty places take no room; a filled one pushes what lies below it.
    s.Agregar<SubInforme>(u"SubAduanales"_s, QRect(950, 405, 4500, 0));
    s.Agregar<SubInforme>(u"SubImpuestos"_s, QRect(5500, 405, 6000, 0));
    s.Agregar<LineaInforme>(u"Line13"_s, 0, 405, 11520, 405)->LineColor = QColor(160, 160, 160);
}

bool LugarExpedicion(Informe &informe, ErrorBD &error)
{
    auto *expedido = informe.Control<CampoInforme>(u"txtExpedidoEn"_s);
    const QString cp = informe.Campo(u"LugarExpedicion"_s).toString().trimmed();
    // A missing txtExpedidoEn control, or a blank CP, skips the lookup and still counts as
    // success.
    if (!expedido || cp.isEmpty())
        return true;
    // When several branches share the CP, the first by SUCURSAL is used.
    Consulta q(u"SELECT CIUDAD, ESTADO FROM SUCURSALES WHERE CP = ? ORDER BY SUCURSAL LIMIT 1"_s);
    q << cp;
    // Only a failed query returns false, and it copies the query's error into the error argument.
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    // With no matching branch, the field keeps its bound value; a match prints "city, state".
    if (q.Siguiente())
        expedido->Text = q.Valor(0).toString() + u", "_s + q.Valor(1).toString();
    return true;
}

void Emisor32(SeccionInforme &s, const QString &rotuloRegimen)
{
    s.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 2300, 1300))->SizeMode = ImagenInforme::Ajuste::Zoom;
    const QList<std::tuple<QString, QString, int>> emisor = {{u"Label15"_s, u"EMPRESA"_s, 0},
                                                             {u"Label39"_s, u"Label39"_s, 260},
                                                             {u"Label16"_s, u"DIRECCION"_s, 470},
                                                             {u"Label17"_s, u"RFC"_s, 680},
                                                             {u"Label33"_s, u"Almacén:"_s, 890}};
    // Only the company name, Label15, is bold.
    for (const auto &[nombre, texto, top] : emisor)
        Etiqueta(s, nombre, QRect(2400, top, 5400, 200), texto, nombre == u"Label15");
    Etiqueta(s, rotuloRegimen, QRect(0, 1400, 1400, 190), u"Regimen fiscal:"_s, true);
    CampoEn(s, u"txtRegimen"_s, QRect(1400, 1400, 6400, 190), u"Regimen"_s);
    Etiqueta(s, u"lblExpedidoen"_s, QRect(0, 1600, 1700, 190), u"Lugar de Expedicion:"_s, true);
    CampoEn(s, u"txtExpedidoEn"_s, QRect(1700, 1600, 6100, 190), u"LugarExpedicion"_s);
    s.Agregar<FiguraInforme>(u"Shape1"_s, QRect(7900, 0, 3620, 1800));
    // The title starts as "FACTURA"; ArNotas32 retitles it for each kind of note.
    Derecha(Etiqueta(s, u"Label6"_s, QRect(8000, 40, 3400, 280), u"FACTURA"_s, true))->Font.setPointSize(12);
    Etiqueta(s, u"lblColonia"_s, QRect(8000, 340, 3400, 190), u"Folio Fiscal"_s, true);
    CampoEn(s, u"txtFolio"_s, QRect(7950, 540, 3550, 190), u"UUID"_s);
}

void TasaUnica(SeccionInforme &s, int left)
{
    const QList<std::tuple<QString, QString, QString, QString, QString>> antiguos = {
        {u"Label5"_s, u"%:"_s, u"txtIva"_s, u"porcentajeiva"_s, u"##0"_s},
        {u"Label19"_s, u"IVA"_s, u"Field17"_s, u"totalimpuesto"_s, u"$#,##0.00"_s},
        {u"Label67"_s, u"RET. ISR:"_s, u"Field29"_s, u"RETISR"_s, u"$#,##0.00"_s},
        {u"Label68"_s, QString(), u"Field30"_s, u"RETENCION1"_s, u"$#,##0.00"_s},
        {u"Label69"_s, QString(), u"Field31"_s, u"RETENCION2"_s, u"$#,##0.00"_s},
        {u"Label70"_s, u"IEPS:"_s, u"Field32"_s, u"IEPS"_s, u"$#,##0.00"_s}};
    // Six rows 220 apart, tops 0 to 1100; with left set to 12300, the captions sit at 12300 and
    // the fields at 13300.
    int top = 0;
    for (const auto &[etiqueta, texto, campo, columna, patron] : antiguos) {
        Etiqueta(s, etiqueta, QRect(left, top, 1000, 200), texto);
        CampoEn(s, campo, QRect(left + 1000, top, 1500, 200), columna, patron);
        top += 220;
    }
}

void PiePagina(SeccionInforme &s)
{
    s.Height = 300;
    Etiqueta(s, u"Label34"_s, QRect(0, 60, 7000, 200),
             u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s, true);
    // The page number ends at 10850, a "/" follows at 10870 and the page total starts at 10990,
    // giving "n/N".
    Derecha(CampoEn(s, u"Field20"_s, QRect(10300, 60, 550, 200)))->SummaryType =
        CampoInforme::Resumen::NumeroPagina;
    Etiqueta(s, u"Label64"_s, QRect(10870, 60, 100, 200), u"/"_s);
    CampoEn(s, u"Field24"_s, QRect(10990, 60, 530, 200))->SummaryType = CampoInforme::Resumen::TotalPaginas;
}

} // namespace Impreso33
