#include "PiezasImpreso.h"

#include "output/Informe.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PiezasImpreso {

void Columnas(SeccionInforme &s, const QString &descuento)
{
    s.Height = 300;
    Etiqueta(s, u"LblDatosFiscalesDelTrabajador"_s, QRect(0, 0, 11520, 280), QString())->BackColor =
        QColor(220, 220, 220);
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
    informe.Control<SaltoPagina>(u"PageBreak1"_s)->Enabled = !sinAddenda;
    if (sinAddenda) {
        C(u"Field19"_s)->Visible = false;
        C(u"Field19"_s)->Height = 0;
    }

    const Decimal cantidad = informe.CampoNumero(u"CANTIDAD"_s);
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
        if (C(u"ANIPAGA"_s)->Visible)
            Rotulo(u"Label49"_s)->Caption = letra.toString();
    }
}

void Pagare(SeccionInforme &s, int desde)
{
    const size_t antes = s.Controles.size();
    CampoEn(s, u"Field19"_s, QRect(0, 0, 11520, 200), u"ADDENDA"_s)->Visible = false;
    CampoEn(s, u"Field34"_s, QRect(0, 0, 11520, 200))->Visible = false;
    s.Agregar<FiguraInforme>(u"Shape4"_s, QRect(0, 200, 11520, 2750));
    s.Agregar<FiguraInforme>(u"Shape5"_s, QRect(60, 260, 11400, 2630));
    Etiqueta(s, u"Label42"_s, QRect(150, 320, 1500, 260), u"PAGARÉ"_s, true)->Font.setPointSize(10);
    Etiqueta(s, u"Label44"_s, QRect(8000, 320, 1200, 200), u"BUENO POR"_s, true);
    Etiqueta(s, u"IMPPAGARE"_s, QRect(9200, 320, 2200, 200), {});
    Etiqueta(s, u"Label47"_s, QRect(150, 620, 300, 200), u"EN"_s, true);
    Etiqueta(s, u"Label43"_s, QRect(450, 620, 3000, 200), {});
    Etiqueta(s, u"Label48"_s, QRect(3500, 620, 300, 200), u"A"_s, true);
    Etiqueta(s, u"FECHAPAGA"_s, QRect(3800, 620, 1600, 200), {});
    Etiqueta(s, u"Label72"_s, QRect(5450, 620, 400, 200), u"DE"_s, true);
    Etiqueta(s, u"ANIPAGA"_s, QRect(5850, 620, 800, 200), {});
    Etiqueta(s, u"Label45"_s, QRect(150, 900, 6400, 200),
             u"DEBO(EMOS) Y PAGARÉ(MOS) INCONDICIONALMENTE POR ESTE PAGARÉ A LA ORDEN DE"_s);
    Etiqueta(s, u"Label46"_s, QRect(6600, 900, 4800, 200), {});
    Etiqueta(s, u"Label73"_s, QRect(150, 1150, 3000, 200), {});
    Etiqueta(s, u"Label50"_s, QRect(3200, 1150, 700, 200), u"EL DÍA"_s, true);
    Etiqueta(s, u"DIAPAGARE"_s, QRect(3900, 1150, 2500, 200), {});
    Etiqueta(s, u"Label51"_s, QRect(150, 1400, 1500, 200), u"LA CANTIDAD DE:"_s, true);
    Etiqueta(s, u"IMPAGARE"_s, QRect(1650, 1400, 2000, 200), {});
    Etiqueta(s, u"Label49"_s, QRect(3700, 1400, 7700, 200), {});
    Etiqueta(s, u"Label52"_s, QRect(150, 1650, 8900, 400),
             u"VALOR RECIBIDO A MI (NUESTRA) ENTERA SATISFACCIÓN. ESTE PAGARÉ ES MERCANTIL Y ESTÁ REGIDO POR "
             u"LA LEY "
             u"GENERAL DE TÍTULOS Y OPERACIONES DE CRÉDITO; DE NO PAGARSE A SU VENCIMIENTO CAUSARÁ INTERESES "
             u"MORATORIOS AL"_s);
    Etiqueta(s, u"LBLPORINT"_s, QRect(9100, 1650, 900, 200), {});
    Etiqueta(s, u"Label62"_s, QRect(10000, 1650, 1400, 200), u"% MENSUAL"_s, true);
    Etiqueta(s, u"Label63"_s, QRect(9100, 1850, 900, 200), u"PLAZO:"_s, true);
    Etiqueta(s, u"LBLPPLAZO"_s, QRect(10000, 1850, 1400, 200), {});
    Etiqueta(s, u"Label53"_s, QRect(150, 2100, 1100, 200), u"NOMBRE:"_s, true);
    Etiqueta(s, u"Label54"_s, QRect(1250, 2100, 5000, 200), {});
    Etiqueta(s, u"Label55"_s, QRect(6300, 2100, 2000, 200), {});
    Etiqueta(s, u"Label56"_s, QRect(150, 2300, 1100, 200), u"DOMICILIO:"_s, true);
    Etiqueta(s, u"Label57"_s, QRect(1250, 2300, 5000, 200), {});
    Etiqueta(s, u"Label58"_s, QRect(150, 2500, 1100, 200), u"COLONIA:"_s, true);
    Etiqueta(s, u"Label59"_s, QRect(1250, 2500, 5000, 200), {});
    s.Agregar<LineaInforme>(u"Line3"_s, 6500, 2600, 8800, 2600);
    Etiqueta(s, u"Label61"_s, QRect(6500, 2630, 2300, 200), u"ACEPTO (AMOS)"_s, true);
    s.Agregar<LineaInforme>(u"Line4"_s, 9000, 2600, 11300, 2600);
    Etiqueta(s, u"Label60"_s, QRect(9000, 2630, 2300, 200), u"F I R M A   A V A L"_s, true);
    for (size_t i = antes; i < s.Controles.size(); ++i)
        s.Controles[i]->Top += desde;
}

} // namespace PiezasImpreso
