/*
 * Builds the fulfilment-note layout in code and lets a test inspect it after a run. The page
 * header holds the company label and eight bound fields. A group keyed on "articulo" prints
 * article, description and quantity. The detail prints one row per serial number, and the page
 * footer holds one label. Registrar installs a factory under a report name; each instance it
 * creates is kept in Ultimo, and Texto reads what the driver put into a named control.
 */
#include "FormatoSurtimiento.h"

#include "output/Reporte.h"

using namespace Qt::StringLiterals;

// Shared ownership keeps the last created layout alive after the run, until the next creation or
// Registrar replaces it.
std::shared_ptr<FormatoSurtimiento> FormatoSurtimiento::Ultimo;

FormatoSurtimiento::FormatoSurtimiento()
{
    PageHeader.Height = 1400;
    PageHeader.Agregar<EtiquetaInforme>(u"lblEmpresa"_s, QRect(0, 0, 9000, 300), u"EMPRESA"_s);
    // Bound as designed; the fulfilled lines carry none of these columns,
    // so the driver's texts print.
    const struct {
        const char16_t *nombre;
        const char16_t *columna;
        int x, y;
    } campos[] = {
        {u"txtIdCliente", u"CLIENTE", 0, 350}, {u"txtNombreCliente", u"NOMBRE", 1500, 350},
        {u"txtCiudad", u"Ciudad", 7500, 350},  {u"txtAlmacen", u"ALMACEN", 0, 700},
        {u"txtSerie", u"FSERIE", 1500, 700},   {u"txtFolio", u"FOLIO", 3000, 700},
        {u"txtFecha", u"Fecha", 4500, 700},    {u"txtEntrego", nullptr, 0, 1050},
    };
    // Every header field is 2900 wide and 300 high. txtEntrego has a null column, so it is built
    // with an empty data field.
    for (const auto &c : campos) {
        auto *campo =
            PageHeader.Agregar<CampoInforme>(QString::fromUtf16(c.nombre), QRect(c.x, c.y, 2900, 300),
                                             c.columna ? QString::fromUtf16(c.columna) : QString());
        // The date field is the only one given an output format; the others keep none.
        if (campo->Name == u"txtFecha"_s)
            campo->OutputFormat = u"dd/mm/yyyy"_s;
    }
    GrupoInforme &articulo = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"articulo"_s);
    articulo.Encabezado.Height = 300;
    articulo.Encabezado.Agregar<CampoInforme>(u"txtArticulo"_s, QRect(0, 0, 2500, 250), u"ARTICULO"_s);
    articulo.Encabezado.Agregar<CampoInforme>(u"txtDescripcion"_s, QRect(2600, 0, 6000, 250),
                                              u"DESCRIPCION"_s);
    articulo.Encabezado.Agregar<CampoInforme>(u"txtCantidad"_s, QRect(8700, 0, 1500, 250), u"Cantidad"_s);
    Detail.Height = 300;
    Detail.Agregar<CampoInforme>(u"txtNumSerie"_s, QRect(2600, 0, 6000, 250), u"numSerie"_s);
    PageFooter.Height = 300;
    PageFooter.Agregar<EtiquetaInforme>(u"lblNow"_s, QRect(0, 0, 4000, 250));
}

QString FormatoSurtimiento::Texto(const QString &control) const
{
    // The cast yields null both for an unknown name and for a control that carries no text, such
    // as an image, so both read "<no existe>".
    const auto *c = dynamic_cast<const ControlTextoInforme *>(Control(control));
    return c ? c->TextoActual() : u"<no existe>"_s;
}

void FormatoSurtimiento::Registrar()
{
    // Reset first, so a layout left from an earlier test can't pass for one created after this
    // registration.
    Ultimo.reset();
    Reporte::RegistrarInforme(u"ARSurtimiendoDeMercancia"_s, [] {
        Ultimo = std::make_shared<FormatoSurtimiento>();
        return Ultimo;
    });
}
