/*
 * Places the controls shared by a document's line captions and line band, orders table rows by a
 * number, and adds the promissory note's block. The builders run once while the layout is made.
 * RotulosDeLinea runs on each line's format event and looks up the controls the builders added, by
 * their names.
 */
#include "PiezasImpreso.h"

#include "output/Informe.h"
#include "output/NotaPagare.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PiezasImpreso {

void Columnas(SeccionInforme &s, const QString &descuento)
{
    s.Height = 300;
    // The unnamed grey label is the band behind the captions; the captions sit on it at top 40.
    Etiqueta(s, u"LblDatosFiscalesDelTrabajador"_s, QRect(0, 0, 11520, 280), QString())->BackColor =
        QColor(220, 220, 220);
    // Each caption's left and width match its field in FilaLinea, so the description's 3150 and
    // 4000 line up over Field15.
    const QList<std::tuple<QString, QString, int, int>> columnas = {
        {u"Label8"_s, u"CANTIDAD"_s, 0, 900},          {u"Label66"_s, u"UNIDAD"_s, 950, 900},
        {u"Label9"_s, u"CLAVE"_s, 1900, 1200},         {u"Label10"_s, u"DESCRIPCION"_s, 3150, 4000},
        {u"Label11"_s, u"PRECIO UNIT."_s, 7200, 1400}, {descuento, u"DESCUENTO"_s, 8650, 1300},
        {u"Label12"_s, u"IMPORTE"_s, 10000, 1500}};
    for (const auto &[nombre, texto, left, ancho] : columnas)
        Etiqueta(s, nombre, QRect(left, 40, ancho, 200), texto, true);
}

void FilaLinea(SeccionInforme &s, const QString &importe)
{
    Derecha(CampoEn(s, u"Field27"_s, QRect(0, 0, 900, 190), u"cantidad"_s));
    CampoEn(s, u"Field26"_s, QRect(950, 0, 900, 190), u"UNIDAD"_s);
    CampoEn(s, u"Field14"_s, QRect(1900, 0, 1200, 190), u"ARTICULO"_s);
    CampoEn(s, u"Field15"_s, QRect(3150, 0, 4000, 190), u"DESCRIPCION"_s)->CanGrow = true;
    Derecha(CampoEn(s, u"txtPrecio"_s, QRect(7200, 0, 1400, 190), u"Precio"_s, u"#,##0.00##"_s));
    Derecha(CampoEn(s, u"txtDescuentoArt"_s, QRect(8650, 0, 1300, 190), u"descuentoart"_s));
    Derecha(CampoEn(s, importe, QRect(10000, 0, 1500, 190), u"importe"_s, u"#,##0.00"_s));
}

void OrdenarPor(FilasInforme &filas, const QString &columna)
{
    const int i = filas.Indice(columna);
    if (i < 0)
        return;
    std::stable_sort(filas.filas.begin(), filas.filas.end(),
                     [i](const QVariantList &a, const QVariantList &b) {
                         const std::optional<Decimal> x = NumeroDeValor(a.value(i));
                         const std::optional<Decimal> y = NumeroDeValor(b.value(i));
                         // Rows with a number go before rows without one, and two rows without a
                         // number compare equal, so stable_sort keeps their first order. For the
                         // values 3, none, 1 the result is 1, 3, none.
                         if (!x || !y)
                             return x.has_value() && !y.has_value();
                         return *x < *y;
                     });
}

void RotulosDeLinea(Informe &informe)
{
    const auto C = [&informe](const QString &nombre) { return informe.Control(nombre); };
    const auto Texto = [&informe](const QString &nombre) { return informe.Control<CampoInforme>(nombre); };
    const auto Rotulo = [&informe](const QString &nombre) {
        return informe.Control<EtiquetaInforme>(nombre);
    };

    // The print rows carry no addenda: the fiscal block stays on its page.
    const QVariant addenda = informe.Campo(u"ADDENDA"_s);
    const bool sinAddenda = addenda.isNull() || addenda.toString().isEmpty();
    // The page break before the fiscal block is enabled only when there is addenda text; without
    // it the addenda field also gives up its height.
    informe.Control<SaltoPagina>(u"PageBreak1"_s)->Enabled = !sinAddenda;
    if (sinAddenda) {
        C(u"Field19"_s)->Visible = false;
        C(u"Field19"_s)->Height = 0;
    }

    const Decimal cantidad = informe.CampoNumero(u"CANTIDAD"_s);
    // Zero quantity with zero price clears the quantity, the unit price and the amount (Field25,
    // the default amount field). Zero quantity with a zero amount clears the quantity and the
    // amount but keeps the price.
    if (cantidad.EsCero() && informe.CampoNumero(u"PRECIO"_s).EsCero()) {
        Texto(u"Field27"_s)->Text.clear();
        Texto(u"txtPrecio"_s)->Text.clear();
        Texto(u"Field25"_s)->Text.clear();
    }
    if (cantidad.EsCero() && informe.CampoNumero(u"importe"_s).EsCero()) {
        Texto(u"Field27"_s)->Text.clear();
        Texto(u"Field25"_s)->Text.clear();
    }

    const QVariant descuento = informe.Campo(u"DESCRIPDESCUENTO"_s);
    if (!descuento.isNull())
        Rotulo(u"Label40"_s)->Caption = descuento.toString();
    const QVariant letra = informe.Campo(u"LETRA"_s);
    if (!letra.isNull()) {
        Rotulo(u"lblLetra"_s)->Caption = letra.toString();
        // The promissory note's amount in words is set only while its ANIPAGA control shows.
        if (C(u"ANIPAGA"_s)->Visible)
            Rotulo(u"Label49"_s)->Caption = letra.toString();
    }
}

void Pagare(SeccionInforme &s, int desde)
{
    // Both fields start hidden at the same top, desde; the note's controls start 50 below that,
    // e.g. at 50 for desde 0.
    CampoEn(s, u"Field19"_s, QRect(0, desde, 11520, 200), u"ADDENDA"_s)->Visible = false;
    CampoEn(s, u"Field34"_s, QRect(0, desde, 11520, 200))->Visible = false;
    NotaPagare::Construir(s, desde + 50);
}

} // namespace PiezasImpreso
