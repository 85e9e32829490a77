/*
 * Builds one layout for three registered report names. The constructor fills the header with the
 * logo, the issuer labels and the place-of-issue field, gives the detail band a description field,
 * and places the promissory note, guarantee, coupon, service and promotion items. An invoice puts
 * each of these in a hidden group footer of its own; a receipt puts them all in its report footer.
 * Texto, Visible and SeccionDe look controls up by name for the test's assertions. Registrar's
 * factories record each new instance in Ultimo and its name in Creados.
 */
#include "FormatoPrueba.h"

#include "output/Reporte.h"

using namespace Qt::StringLiterals;

std::shared_ptr<FormatoPrueba> FormatoPrueba::Ultimo;
QStringList FormatoPrueba::Creados;

namespace {

// Nine named controls plus Label42 to Label63: 31 names, placed in this order.
QStringList ControlesPagare()
{
    QStringList c = {u"ANIPAGA"_s, u"DIAPAGARE"_s, u"FECHAPAGA"_s, u"IMPPAGARE"_s, u"LBLPPLAZO"_s,
                     u"IMPAGARE"_s, u"LBLPORINT"_s, u"Label72"_s, u"Label73"_s};
    for (int i = 42; i <= 63; ++i)
        c.append(u"Label"_s + QString::number(i));
    return c;
}

} // namespace

FormatoPrueba::FormatoPrueba(const QString &n, Tipo tipo)
    : nombre(n)
{
    ReportHeader.Height = 2000;
    ReportHeader.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 1500, 900));
    int y = 0;
    for (const QString &etiqueta : {u"lblFactura"_s, u"Label15"_s, u"Label39"_s, u"Label16"_s, u"Label17"_s,
                                    u"Label33"_s}) {
        ReportHeader.Agregar<EtiquetaInforme>(etiqueta, QRect(1700, y, 9000, 250), u"-"_s);
        y += 260;
    }
    ReportHeader.Agregar<CampoInforme>(u"txtExpedidoEn"_s, QRect(1700, y, 9000, 250));
    Detail.Height = 300;
    Detail.Agregar<CampoInforme>(u"fldDescripcion"_s, QRect(0, 0, 6000, 250), u"DESCRIPCION"_s);

    const bool recibo = tipo == Tipo::Recibo;
    // For an invoice, each call adds a group whose header is the footer's name plus "Cabecera" and
    // whose footer is 1200 high and starts hidden. For a receipt, every call returns the same
    // report footer, which is why the later items get distinct y offsets.
    auto seccion = [&](const QString &pie) -> SeccionInforme & {
        if (recibo)
            return ReportFooter;
        SeccionInforme &s = AgregarGrupo(pie + u"Cabecera"_s, pie).Pie;
        s.Height = 1200;
        s.Visible = false;
        return s;
    };
    ReportFooter.Height = 1000;
    ReportFooter.Agregar<EtiquetaInforme>(u"lblLetra"_s, QRect(0, 0, 11000, 250));
    SeccionInforme &pagare = seccion(u"GroupFooter3"_s);
    int x = 0;
    for (const QString &c : ControlesPagare()) {
        // Same wrapping as the preview layouts: x 11200 lands at (200, 560).
        pagare.Agregar<EtiquetaInforme>(c, QRect(x % 11000, 300 + 260 * (x / 11000), 700, 250), u"·"_s);
        x += 800;
    }
    for (const QString &c : {u"Shape4"_s, u"Shape5"_s})
        pagare.Agregar<FiguraInforme>(c, QRect(0, 300, 11000, 1400));
    for (const QString &c : {u"Line3"_s, u"Line4"_s})
        pagare.Agregar<LineaInforme>(c, 0, 1700, 5000, 1700);
    seccion(u"GroupFooter4"_s).Agregar<EtiquetaInforme>(u"LBLGARANTIA"_s, QRect(0, 2000, 11000, 400));
    seccion(u"GroupFooter5"_s).Agregar<ImagenInforme>(u"IMGCUPON"_s, QRect(0, 2500, 3000, 1000));
    seccion(u"GroupFooter6"_s).Agregar<EtiquetaInforme>(u"LBLSERVICIO"_s, QRect(0, 3600, 11000, 400));
    seccion(u"GroupFooter7"_s).Agregar<ImagenInforme>(u"ImgPromocion"_s, QRect(0, 4100, 3000, 1000));
}

QString FormatoPrueba::Texto(const QString &control) const
{
    const auto *c = dynamic_cast<const ControlTextoInforme *>(Control(control));
    // dynamic_cast gives null both for a missing control and for one without text, so both report
    // "<no existe>".
    return c ? c->TextoActual() : u"<no existe>"_s;
}

bool FormatoPrueba::Visible(const QString &control) const
{
    const ControlInforme *c = Control(control);
    // A missing control counts as not visible.
    return c && c->Visible;
}

const SeccionInforme *FormatoPrueba::SeccionDe(const QString &control) const
{
    // The fixed sections are searched first, then group footers in the order added. Group headers
    // aren't searched, so a control there gives null.
    for (const SeccionInforme *s : {&ReportHeader, &PageHeader, &Detail, &PageFooter, &ReportFooter})
        if (s->Control(control))
            return s;
    for (const auto &g : Grupos)
        if (g->Pie.Control(control))
            return &g->Pie;
    return nullptr;
}

void FormatoPrueba::Registrar()
{
    Ultimo.reset();
    Creados.clear();
    // Each factory captures its own name and type by value. ArFactura33 is built as an invoice
    // under its own name and recorded under it in Creados.
    for (const auto &registro : {std::pair{u"ArFactura40"_s, Tipo::Factura},
                                 std::pair{u"ArFactura33"_s, Tipo::Factura}, std::pair{u"ArPago40"_s, Tipo::Recibo}})
        Reporte::RegistrarInforme(registro.first, [nombre = registro.first, tipo = registro.second] {
            Ultimo = std::make_shared<FormatoPrueba>(nombre, tipo);
            Creados.append(nombre);
            return Ultimo;
        });
}
