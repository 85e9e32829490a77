#include "ArFactura33.h"

#include "output/Reporte.h"
#include "printouts/cfdi40/ImagenesImpreso.h"
#include "printouts/cfdi40/PiezasImpreso.h"
#include "printouts/cfdi40/TotalesCfdi.h"

using namespace Qt::StringLiterals;
using namespace PiezasImpreso;

namespace {

const QString PatronPesos = u"$###,###,##0.00"_s;
const QString PatronEuros = u"€###,###,##0.00"_s;

} // namespace

ArFactura33::ArFactura33(const QString &titulo)
{
    Caption = u"Factura"_s;
    Impreso33::Encabezado(ReportHeader, {titulo, u"Label79"_s, u"Field52"_s, u"Label96"_s, u"Field53"_s});
    Columnas(PageHeader, u"Label65"_s);

    for (int g = 7; g >= 1; --g)
        AgregarGrupo(u"GroupHeader"_s + QString::number(g), u"GroupFooter"_s + QString::number(g));
    m_gf1 = Seccion(u"GroupFooter1"_s);
    m_gf2 = Seccion(u"GroupFooter2"_s);

    Detail.Height = 420;
    FilaLinea(Detail);
    Etiqueta(Detail, u"lblClaveUnidad"_s, QRect(950, 205, 1400, 180), u"CLAVE UNIDAD"_s, true);
    CampoEn(Detail, u"Field42"_s, QRect(2400, 205, 3050, 180), u"CLAVEUNIDAD"_s);
    Etiqueta(Detail, u"Label80"_s, QRect(5500, 205, 1750, 180), u"CLAVE PROD SERV"_s, true);
    CampoEn(Detail, u"Field43"_s, QRect(7300, 205, 4200, 180), u"CLAVEPRODSERV"_s);
    // Empty places take no room; a filled one pushes what lies below it.
    Detail.Agregar<SubInforme>(u"SubAduanales"_s, QRect(950, 405, 4500, 0));
    Detail.Agregar<SubInforme>(u"SubImpuestos"_s, QRect(5500, 405, 6000, 0));
    Detail.Agregar<LineaInforme>(u"Line13"_s, 0, 405, 11520, 405)->LineColor = QColor(160, 160, 160);
    Detail.Format = [this] { DetailFormat(); };

    m_gf1->Height = 0;
    m_gf1->Agregar<SubInforme>(u"SubRelacionados"_s, QRect(0, 0, 11520, 0));
    m_gf1->Format = [this] { GroupFooter1Format(); };

    TotalesCfdi::Construir(*m_gf2,
                           {u"Field37"_s, u"Field36"_s, u"txtMetodoPago"_s, u"FormaPago"_s, u"Field54"_s});
    m_gf2->Format = [this] { GroupFooter2Format(); };

    SeccionInforme &g3 = *Seccion(u"GroupFooter3"_s);
    g3.Visible = false;
    g3.Height = 3000;
    Pagare(g3);
    const QList<std::tuple<int, QString, int, bool>> articulos = {{4, u"LBLGARANTIA"_s, 300, false},
                                                                  {5, u"IMGCUPON"_s, 1500, true},
                                                                  {6, u"LBLSERVICIO"_s, 300, false},
                                                                  {7, u"ImgPromocion"_s, 1500, true}};
    for (const auto &[g, nombre, alto, imagen] : articulos) {
        SeccionInforme &s = *Seccion(u"GroupFooter"_s + QString::number(g));
        s.Visible = false;
        s.Height = alto;
        if (imagen)
            s.Agregar<ImagenInforme>(nombre, QRect(0, 0, 11520, alto))->SizeMode =
                ImagenInforme::Ajuste::Zoom;
        else
            Etiqueta(s, nombre, QRect(0, 50, 11520, 250), {})->CanGrow = true;
    }

    Impreso33::PiePagina(PageFooter);
    PageFooter.Format = [this] { PageFooterFormat(); };

    // Older tax captions: nothing shows this section.
    ReportFooter.Visible = false;
    ReportFooter.Height = 0;
    const QList<std::tuple<QString, QString, QString, QString, QString>> ocultos = {
        {u"Label5"_s, u"%:"_s, u"txtIva"_s, u"porcentajeiva"_s, u"##0"_s},
        {u"Label19"_s, u"IVA"_s, u"Field17"_s, u"totalimpuesto"_s, u"$#,##0.00"_s},
        {u"Label67"_s, u"RET. ISR:"_s, u"Field29"_s, u"RETISR"_s, u"$#,##0.00"_s},
        {u"Label68"_s, QString(), u"Field30"_s, u"RETENCION1"_s, u"$#,##0.00"_s},
        {u"Label69"_s, QString(), u"Field31"_s, u"RETENCION2"_s, u"$#,##0.00"_s},
        {u"Label70"_s, u"IEPS:"_s, u"Field32"_s, u"IEPS"_s, u"$#,##0.00"_s}};
    int top = 0;
    for (const auto &[etiqueta, texto, campo, columna, patron] : ocultos) {
        Etiqueta(ReportFooter, etiqueta, QRect(0, top, 1000, 200), texto);
        CampoEn(ReportFooter, campo, QRect(1000, top, 1500, 200), columna, patron);
        top += 220;
    }
    ReportHeader.Format = [this] {
        ErrorBD error;
        if (!Impreso33::LugarExpedicion(*this, error))
            Cancelar(error);
    };

    m_arImpuestos = std::make_unique<ArImpuestosPartida>();
    m_arAduanales = std::make_unique<ArDatosAduanales>();
    m_arRelacionados = std::make_unique<ArDocRelacionados>();
}

void ArFactura33::ReportStart()
{
    Informe33::ReportStart();
    m_lineasImpresas = 0;
    paginas = 0;
    PageHeader.Visible = true;
}

void ArFactura33::DetailFormat()
{
    paginas = Impreso33::PaginasEstimadas(registros);

    RotulosDeLinea(*this);

    // Each line shows only its own taxes and customs data.
    const QVariant control = Campo(u"control"_s);
    auto *lugarImpuestos = C<SubInforme>(u"SubImpuestos"_s);
    auto *lugarAduanas = C<SubInforme>(u"SubAduanales"_s);
    lugarImpuestos->Report = nullptr;
    lugarAduanas->Report = nullptr;
    if (Reporte::Detallado == 1) {
        FilasInforme impuestos = Filtrar(u"IMPUESTOS"_s, u"CONTROL"_s, control);
        OrdenarPor(impuestos, u"PARTIDA"_s);
        if (!impuestos.filas.isEmpty()) {
            m_arImpuestos->DataSource = std::make_shared<OrigenFilas>(std::move(impuestos));
            lugarImpuestos->Report = m_arImpuestos.get();
        }
        if (DAduanales == 1) {
            FilasInforme aduanas = Filtrar(u"DATOSADUANALES"_s, u"CONTROL"_s, control);
            if (!aduanas.filas.isEmpty()) {
                m_arAduanales->DataSource = std::make_shared<OrigenFilas>(std::move(aduanas));
                lugarAduanas->Report = m_arAduanales.get();
            }
        }
    }
    ++m_lineasImpresas;
}

void ArFactura33::GroupFooter1Format()
{
    auto *relacionados = C<SubInforme>(u"SubRelacionados"_s);
    relacionados->Report = nullptr;
    const FilasInforme *filas = Filas().Buscar(u"COMP_RELACIONADOS"_s);
    if (DRelacionados == 1 && filas && !filas->filas.isEmpty()) {
        m_arRelacionados->DataSource = std::make_shared<OrigenFilas>(*filas);
        relacionados->Report = m_arRelacionados.get();
    }
    m_gf1->Height = relacionados->Report ? 10 : 0;
}

void ArFactura33::GroupFooter2Format()
{
    if (C<SaltoPagina>(u"PageBreak1"_s)->Enabled)
        PageHeader.Visible = false;

    // The currency is the header row's.
    const FilasInforme *cabecera = Filas().Buscar(u"FACTURAS"_s);
    const bool euro = TotalesCfdi::EsEuro(
        cabecera && !cabecera->filas.isEmpty() ? cabecera->Valor(0, u"MONEDA"_s) : Campo(u"MONEDA"_s));
    if (euro)
        for (const QString &nombre : {u"Field18"_s, u"Field21"_s, u"Field28"_s}) {
            auto *campo = C<CampoInforme>(nombre);
            TotalesCfdi::Reformatear(campo, Campo(campo->DataField), PatronEuros);
        }

    QStringList conocidos;
    ErrorBD error;
    if (!TotalesCfdi::ImpuestosConocidos(conocidos, error)) {
        Cancelar(error);
        return;
    }
    TotalesCfdi::Colocar(*this, *m_gf2, TotalesCfdi::Resumir(Filas().Buscar(u"IMPUESTOS"_s), conocidos),
                         euro ? PatronEuros : PatronPesos, u"Field54"_s);

    auto *imagen = C<ImagenInforme>(u"imgCBB"_s);
    imagen->Picture = ImagenesImpreso::ImagenCBB(Campo(u"IMGCBBPAC"_s), sSerie, lFolio, u"FACTURAS"_s,
                                                 Campo(u"UUID"_s).toString(), imagen->Width);
    // The generic receiver's zeros belong to the totals themselves: a page
    // estimate that misses the last page must not leave them out.
    CerosSinDesglose();
}

void ArFactura33::CerosSinDesglose()
{
    const QString rfc = C<CampoInforme>(u"txtRFC"_s)->Text;
    if ((rfc != u"XAXX010101000" && rfc != u"XEXX010101000") || DESGLOCE != 0)
        return;
    for (const QString &nombre : {u"Field18"_s, u"Field21"_s}) {
        auto *campo = C<CampoInforme>(nombre);
        campo->Text = u"0.00"_s;
        campo->Visible = true;
    }
}

void ArFactura33::PageFooterFormat()
{
    if (registros == m_lineasImpresas)
        PageHeader.Visible = false;
    // The issuer's seal caption stays on every page: hiding it on an early
    // page footer once hid it on the last page too.
    if (C<CampoInforme>(u"Field20"_s)->Text.toInt() != paginas)
        return;
    for (const QString &nombre : {u"Label28"_s, u"lblLetra"_s, u"Field9"_s, u"Label35"_s, u"Field16"_s,
                                  u"Label18"_s, u"Label40"_s, u"Label20"_s, u"Field18"_s, u"Field21"_s})
        C(nombre)->Visible = true;
    CerosSinDesglose();
}
