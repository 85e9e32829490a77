/*
 * Lays out and fills the totals footer of a printed CFDI. Construir adds every control at its
 * designed place. At format time Formatear reformats euro amounts and reads the tax catalog. It
 * then lets Resumir add the document's tax rows into a Resumen per tax and hands that to Colocar.
 * Colocar shows only the rows that apply, closes them up, and stacks the fiscal block under the
 * totals. Colocar and Formatear find controls by the names Construir gave, so Construir must have
 * run on the same section first, and metodoPago must be the name passed as nombres.metodoPago.
 */
#include "TotalesCfdi.h"

#include "PiezasImpreso.h"
#include "core/base/Formato.h"
#include "core/db/Consulta.h"

#include "ImagenesImpreso.h"

#include "output/InformeDocumento.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace TotalesCfdi {

using namespace PiezasImpreso;

namespace {

// Maps a tax name or SAT code to its Resumen index, or -1 when unknown. With contiene, any text
// holding IVA or 002 counts as IVA, e.g. "IVA 16%"; IEPS and ISR always need the exact name or
// code.
int Cual(const QString &impuesto, bool contiene)
{
    if (contiene ? (impuesto.contains(u"IVA"_s) || impuesto.contains(u"002"_s))
                 : (impuesto == u"IVA" || impuesto == u"002"))
        return Iva;
    if (impuesto == u"IEPS" || impuesto == u"003")
        return Ieps;
    if (impuesto == u"ISR" || impuesto == u"001")
        return Isr;
    return -1;
}

// B goes under A: below it when A shows, in its place when it does not.
void Debajo(ControlInforme *b, const ControlInforme *a, bool aVisible)
{
    // For example, with a at top 630 and height 210, b goes to 840 when a shows, or to 630 when it
    // does not, taking a's room.
    b->Top = aVisible ? a->Top + a->Height : a->Top;
}

} // namespace

void Construir(SeccionInforme &g2, const Nombres &nombres)
{
    // These are the designed positions; Colocar later moves most of these controls and recomputes
    // the section's height from them.
    g2.Height = 7140;
    g2.Agregar<LineaInforme>(u"Line5"_s, 75, 60, 11670, 60);
    // Shape6 frames the whole block; Colocar resizes it to end 200 below the stamp string.
    g2.Agregar<FiguraInforme>(u"Shape6"_s, QRect(60, 75, 11565, 6915));
    Etiqueta(g2, u"Label28"_s, QRect(90, 120, 6855, 225), u" IMPORTE CON LETRA"_s, true);
    // The words of the largest totals take two lines: what follows them
    // moves down.
    Etiqueta(g2, u"lblLetra"_s, QRect(135, 330, 6855, 315), u"Cantidad con Letra"_s)->CanGrow = true;
    Etiqueta(g2, u"Label18"_s, QRect(8340, 135, 1440, 180), u"SUBTOTAL:"_s, true);
    Derecha(CampoEn(g2, u"Field18"_s, QRect(9960, 135, 1620, 180), u"subtotal"_s, u"$#,##0.00"_s));
    Etiqueta(g2, u"Label40"_s, QRect(8325, 345, 1455, 180), u"DESCUENTO:"_s, true);
    Derecha(CampoEn(g2, u"Field21"_s, QRect(9960, 345, 1620, 180), u"descuento"_s, u"$ #,##0.00"_s));
    Etiqueta(g2, u"Label20"_s, QRect(8325, 4500, 1440, 150), u"TOTAL:"_s, true);
    Derecha(CampoEn(g2, u"Field28"_s, QRect(9960, 4500, 1620, 180), u"total"_s, u"$#,##0.00"_s))
        ->Font.setBold(true);
    Etiqueta(g2, u"lblComprobante"_s, QRect(150, 690, 1100, 180), u"Comprobante"_s, true);
    // These control names come from the caller, so each layout keeps its own names; the payment
    // form's bound column comes from the caller too.
    CampoEn(g2, nombres.comprobante, QRect(1250, 690, 1100, 180), u"TipodeComprobante"_s);
    Etiqueta(g2, u"lblMoneda"_s, QRect(2385, 690, 675, 180), u"Moneda"_s, true);
    CampoEn(g2, nombres.moneda, QRect(3075, 690, 1815, 180), u"MONEDA"_s);
    Etiqueta(g2, u"lblTipoCambio"_s, QRect(4965, 690, 975, 180), u"Tipo Cambio"_s, true);
    CampoEn(g2, u"Field35"_s, QRect(6000, 705, 1110, 180), u"TipoCambio"_s);
    Etiqueta(g2, u"lblMetodoPago"_s, QRect(150, 885, 1245, 195), u"Forma de pago:"_s, true);
    CampoEn(g2, nombres.formaPago, QRect(1365, 900, 5760, 200), nombres.columnaFormaPago);
    CampoEn(g2, u"Field33"_s, QRect(135, 1125, 7305, 840), u"OBSERVACIONES"_s);
    Etiqueta(g2, u"Label98"_s, QRect(135, 1095, 945, 200), u"Num. Cta."_s)->Visible = false;
    CampoEn(g2, u"Field56"_s, QRect(1065, 1095, 6180, 200), u"NumCtaPag"_s)->Visible = false;

    Etiqueta(g2, u"lblImpuestosTrasladados"_s, QRect(7515, 630, 1215, 330), u"IMPUESTOS TRASLADADOS"_s, true);
    const QList<std::tuple<QString, QString, QString, QRect, QRect>> impuestos = {
        {u"lblTituloIvaTras"_s, u"IVA:"_s, u"txtIvaTras"_s, QRect(8775, 630, 1005, 210),
         QRect(9975, 615, 1605, 210)},
        {u"lblIvaExento"_s, u"IVA EXENTO:"_s, u"txtIvaExento"_s, QRect(8775, 855, 1005, 150),
         QRect(9975, 840, 1605, 210)},
        {u"lblTituloIepsTras"_s, u"IEPS:"_s, u"txtIepsTras"_s, QRect(8775, 1020, 1005, 225),
         QRect(9975, 1005, 1605, 210)},
        {u"lblIepsExento"_s, u"IEPS EXENTO:"_s, u"txtIepsExento"_s, QRect(8775, 1245, 1005, 180),
         QRect(9975, 1230, 1605, 210)},
        {u"lblTituloIsrTras"_s, u"ISR:"_s, u"txtIsrTras"_s, QRect(8775, 1470, 1005, 180),
         QRect(9975, 1455, 1605, 210)},
        {u"lblIsrExento"_s, u"ISR EXENTO:"_s, u"txtIsrExento"_s, QRect(8775, 1695, 1005, 270),
         QRect(9975, 1680, 1605, 210)},
        {u"lblTituloIvaRet"_s, u"IVA:"_s, u"txtIvaRet"_s, QRect(8775, 2025, 1005, 210),
         QRect(9975, 2010, 1590, 210)},
        {u"lblTituloIepsRet"_s, u"IEPS:"_s, u"txtIepsRet"_s, QRect(8775, 2220, 1005, 225),
         QRect(9975, 2205, 1590, 210)},
        {u"lblTituloIsrRet"_s, u"ISR:"_s, u"txtIsrRet"_s, QRect(8775, 2445, 1005, 270),
         QRect(9975, 2430, 1590, 210)}};
    // Each tax gets a bold caption and a right-aligned amount; the exempt amounts start as 0, and
    // Colocar later writes a formatted zero there.
    for (const auto &[etiqueta, texto, campo, lugarEtiqueta, lugarCampo] : impuestos) {
        Etiqueta(g2, etiqueta, lugarEtiqueta, texto, true);
        auto *importe = Derecha(CampoEn(g2, campo, lugarCampo, {}, u"$#,##0.00"_s));
        if (etiqueta.endsWith(u"Exento"))
            importe->Text = u"0"_s;
    }
    Etiqueta(g2, u"lblImpuestosRetenidos"_s, QRect(7560, 2025, 1065, 360), u"IMPUESTOS RETENIDOS"_s, true);
    // These totals of taxes are added hidden, and Colocar leaves them as they are.
    Etiqueta(g2, u"Label81"_s, QRect(7230, 90, 540, 180), u"TOTAL IMPUESTOS TRASLADADOS:"_s)->Visible = false;
    CampoEn(g2, u"txtTotalImpuestosTrasladados"_s, QRect(7815, 120, 390, 180), u"TotalImpuestosTrasladados"_s,
            u"$#,##0.00"_s)
        ->Visible = false;
    Etiqueta(g2, u"Label82"_s, QRect(7230, 315, 540, 180), u"TOTAL IMPUESTOS RETENIDOS"_s)->Visible = false;
    CampoEn(g2, u"txtTotalImpuestosRetenidos"_s, QRect(7815, 330, 360, 180), u"TotalImpuestosRetenidos"_s,
            u"$#,##0.00"_s)
        ->Visible = false;
    // The rate tables nothing fills: only their first rows take part in
    // closing up the summary.
    const QList<int> topsTraslados = {2760, 3000, 3195, 3435};
    const QList<int> topsRetenciones = {3645, 3840, 4035, 4230};
    // Adds four rows each for transferred and withheld rates, the first unnumbered and the rest
    // suffixed 2 to 4, e.g. txtTasaTraslado and then txtTasaTraslado2; all start hidden.
    for (int i = 0; i < 4; ++i) {
        const QString sufijo = i == 0 ? QString() : QString::number(i + 1);
        const QString porc = i == 0 ? QString() : QString::number(i + 1);
        const int t = topsTraslados[i];
        CampoEn(g2, u"txtDescTraslados"_s + sufijo, QRect(7515, t, 1200, 195), u"DESCTRASLADADOS"_s)
            ->Visible = false;
        CampoEn(g2, u"txtTasaTraslado"_s + sufijo, QRect(8775, t, 600, 195), u"TASATRASLADADOS"_s,
                u"#,##0.00"_s)
            ->Visible = false;
        Etiqueta(g2, u"lblporc1"_s + porc, QRect(9400, t, 200, 195), u"%"_s)->Visible = false;
        CampoEn(g2, u"txtTotalTraslados"_s + sufijo, QRect(9975, t, 1605, 195), u"IMPORTETRASLADADOS"_s,
                u"$#,##0.00"_s)
            ->Visible = false;
        const int r = topsRetenciones[i];
        CampoEn(g2, u"txtDescRetenciones"_s + sufijo, QRect(7515, r, 1200, 195), u"DESCRETENCIONES"_s)
            ->Visible = false;
        CampoEn(g2, u"txtTasaRetenciones"_s + sufijo, QRect(8775, r, 600, 195), u"TASARETENCIONES"_s,
                u"#,##0.00"_s)
            ->Visible = false;
        Etiqueta(g2, u"lblporc2"_s + porc, QRect(9400, r, 200, 195), u"%"_s)->Visible = false;
        CampoEn(g2, u"txtRetenciones"_s + sufijo, QRect(9975, r, 1605, 195), u"IMPORTERETENCIONES"_s,
                u"$#,##0.00"_s)
            ->Visible = false;
    }

    Etiqueta(g2, u"Label78"_s, QRect(2040, 4875, 1665, 255), u"Metodo de Pago:"_s, true);
    CampoEn(g2, nombres.metodoPago, QRect(3720, 4875, 5445, 255), u"MetodoPago"_s);
    // The image is stretched to its box; Formatear sets its picture at the control's width.
    auto *qr = g2.Agregar<ImagenInforme>(u"imgCBB"_s, QRect(75, 4935, 1845, 1845));
    qr->SizeMode = ImagenInforme::Ajuste::Estirar;
    Etiqueta(g2, u"Label30"_s, QRect(2010, 5130, 5910, 180), u"SELLO DIGITAL DEL EMISOR"_s, true);
    CampoEn(g2, u"Field9"_s, QRect(1980, 5310, 9615, 405), u"SELLO"_s);
    Etiqueta(g2, u"LabelSelloSat"_s, QRect(1980, 5745, 5925, 180), u"SELLO DIGITAL DEL SAT"_s, true);
    CampoEn(g2, u"FieldSelloSat"_s, QRect(1965, 5925, 9615, 405), u"SELLOSAT"_s);
    Etiqueta(g2, u"Label35"_s, QRect(1965, 6345, 5910, 180),
             u"CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION"_s, true);
    CampoEn(g2, u"Field16"_s, QRect(1980, 6555, 9600, 405), u"CADENATIMBRE"_s);
    // The two seals and the stamp string print at 5.5 points and may break mid-word, because these
    // long strings have no blanks to wrap at.
    for (const QString &sello : {u"Field9"_s, u"FieldSelloSat"_s, u"Field16"_s}) {
        auto *campo = dynamic_cast<CampoInforme *>(g2.Control(sello));
        campo->Font.setPointSizeF(5.5);
        campo->WrapAnywhere = true;
    }
    // Right of the payment method, wide enough for its one line.
    Etiqueta(g2, u"Label23"_s, QRect(9180, 4995, 2400, 285), u"Pago en una sola exhibición"_s)->Visible =
        false;
    CampoEn(g2, u"Field41"_s, QRect(6210, 4665, 720, 195), u"NumCtaPag"_s)->Visible = false;
    // Starts disabled; RotulosDeLinea enables it only when the row has addenda.
    g2.Agregar<SaltoPagina>(u"PageBreak1"_s, 7020)->Enabled = false;
}

bool ImpuestosConocidos(QStringList &conocidos, ErrorBD &error)
{
    // Cleared first; each catalog row adds both its code and its description, so a tax stored
    // either way counts as known.
    conocidos.clear();
    Consulta q(u"SELECT C_IMPUESTO, DESCRIPCION FROM CAT_IMPUESTO"_s);
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    while (q.Siguiente())
        conocidos << q.Valor(0).toString() << q.Valor(1).toString();
    return true;
}

Resumen Resumir(const FilasInforme *impuestos, const QStringList &conocidos)
{
    // Rows with a null tax, or a tax not in conocidos, are skipped. A transferred row also needs a
    // recognised tax and a factor. An Exento factor only flags the exempt row; any other factor
    // adds the amount and marks the tax as seen, so even a 0 amount shows. A missing or
    // non-numeric amount counts as zero.
    Resumen r;
    std::array<bool, Impuestos> visto{}, ceroRetenido{};
    // Withheld amounts of one tax add up, whether stored by name or code.
    QMap<QString, Decimal> retenciones;
    if (impuestos) {
        // A missing column gives -1, and fila.value(-1) returns a null QVariant, so such a column
        // reads as null.
        const int iTipo = impuestos->Indice(u"RETENCIONOTRASLADO"_s),
                  iImpuesto = impuestos->Indice(u"IMPUESTO"_s), iFactor = impuestos->Indice(u"TIPOFACTOR"_s),
                  iImporte = impuestos->Indice(u"IMPORTE"_s);
        for (const QVariantList &fila : impuestos->filas) {
            const QVariant impuesto = fila.value(iImpuesto);
            if (impuesto.isNull() || !conocidos.contains(impuesto.toString()))
                continue;
            const QString tipo = fila.value(iTipo).toString();
            const Decimal importe = NumeroDeValor(fila.value(iImporte)).value_or(Decimal());
            if (tipo == u"Traslado") {
                const QVariant factor = fila.value(iFactor);
                const int i = Cual(impuesto.toString(), true);
                if (i < 0 || factor.isNull())
                    continue;
                if (factor.toString() == u"Exento") {
                    r.exento[i] = true;
                } else {
                    r.trasladado[i] += importe;
                    visto[i] = true;
                }
            } else if (tipo == u"Retencion") {
                // Keyed by the stored text, so "IVA" and "002" are summed apart here and merged
                // through Cual below.
                retenciones[impuesto.toString()] += importe;
            }
        }
    }
    for (auto it = retenciones.cbegin(); it != retenciones.cend(); ++it) {
        const int i = Cual(it.key(), false);
        if (i < 0)
            continue;
        // A zero sum sets ceroRetenido only while the tax's total is still zero, so its row shows
        // with 0; a non-zero sum is added to the total.
        if (it.value().EsCero() && r.retenido[i].EsCero())
            ceroRetenido[i] = true;
        else
            r.retenido[i] += it.value();
    }
    for (int i = 0; i < Impuestos; ++i) {
        // A transferred row shows when its total is non-zero or when a row was seen for that tax,
        // even at 0.
        r.traslado[i] = !r.trasladado[i].EsCero() || visto[i];
        r.retencion[i] = !r.retenido[i].EsCero() || ceroRetenido[i];
    }
    return r;
}

bool EsEuro(const QVariant &moneda)
{
    // Only these exact trimmed spellings count as euro; for example "eur" or "EURO" do not.
    const QString m = moneda.toString().trimmed();
    return m == u"Euro" || m == u"EUROS" || m == u"E" || m == u"EUR";
}

void Reformatear(CampoInforme *campo, const QVariant &valor, const QString &patron)
{
    // Uses the bound column's number when there is one. Otherwise it parses the field's current
    // text stripped of $, €, commas and blanks, e.g. "$ 1,234.50" becomes 1234.50. With neither,
    // the text stays as it was.
    std::optional<Decimal> numero = NumeroDeValor(valor);
    if (!numero) {
        QString texto = campo->Text;
        texto.remove(u'$').remove(u"€"_s).remove(u',').remove(u' ');
        numero = Decimal::Interpretar(texto);
    }
    if (numero)
        campo->Text = Formato(*numero, patron);
}

void Colocar(Informe &informe, SeccionInforme &seccion, const Resumen &r, const QString &patron,
             const QString &metodoPago)
{
    const auto C = [&informe](const QString &nombre) { return informe.Control(nombre); };
    const auto Texto = [&informe](const QString &nombre) { return informe.Control<CampoInforme>(nombre); };
    const QStringList titulosTras = {u"lblTituloIvaTras"_s, u"lblTituloIepsTras"_s, u"lblTituloIsrTras"_s};
    const QStringList camposTras = {u"txtIvaTras"_s, u"txtIepsTras"_s, u"txtIsrTras"_s};
    const QStringList titulosRet = {u"lblTituloIvaRet"_s, u"lblTituloIepsRet"_s, u"lblTituloIsrRet"_s};
    const QStringList camposRet = {u"txtIvaRet"_s, u"txtIepsRet"_s, u"txtIsrRet"_s};
    const QStringList titulosExento = {u"lblIvaExento"_s, u"lblIepsExento"_s, u"lblIsrExento"_s};
    const QStringList camposExento = {u"txtIvaExento"_s, u"txtIepsExento"_s, u"txtIsrExento"_s};
    // Each tax's transferred, withheld and exempt rows take their visibility from the Resumen and
    // their text from the currency pattern; the exempt amount is always a formatted zero.
    for (int i = 0; i < Impuestos; ++i) {
        C(titulosTras[i])->Visible = r.traslado[i];
        C(camposTras[i])->Visible = r.traslado[i];
        Texto(camposTras[i])->Text = Formato(r.trasladado[i], patron);
        C(titulosRet[i])->Visible = r.retencion[i];
        C(camposRet[i])->Visible = r.retencion[i];
        Texto(camposRet[i])->Text = Formato(r.retenido[i], patron);
        C(titulosExento[i])->Visible = r.exento[i];
        C(camposExento[i])->Visible = r.exento[i];
        Texto(camposExento[i])->Text = Formato(Decimal(), patron);
    }

    // Close up the rows that show, one under the other.
    const auto fila = [&C](const QString &etiqueta, const QString &campo, const QString &etiquetaAnterior,
                           const QString &campoAnterior) {
        // Puts the pair under the previous row. The field follows the previous label's visibility,
        // so a label and its field move together. The calls below are chained: each one reads the
        // top the previous call just set.
        const ControlInforme *anterior = C(etiquetaAnterior);
        Debajo(C(etiqueta), anterior, anterior->Visible);
        Debajo(C(campo), C(campoAnterior), anterior->Visible);
    };
    fila(u"lblIvaExento"_s, u"txtIvaExento"_s, u"lblTituloIvaTras"_s, u"txtIvaTras"_s);
    fila(u"lblTituloIepsTras"_s, u"txtIepsTras"_s, u"lblIvaExento"_s, u"txtIvaExento"_s);
    fila(u"lblIepsExento"_s, u"txtIepsExento"_s, u"lblTituloIepsTras"_s, u"txtIepsTras"_s);
    fila(u"lblTituloIsrTras"_s, u"txtIsrTras"_s, u"lblIepsExento"_s, u"txtIepsExento"_s);
    fila(u"lblIsrExento"_s, u"txtIsrExento"_s, u"lblTituloIsrTras"_s, u"txtIsrTras"_s);
    // The withheld block starts at the bottom of the ISR exempt row, whether that row shows or
    // not; the heading sits on the IVA withheld row's line.
    const ControlInforme *isrExento = C(u"lblIsrExento"_s);
    for (const QString &nombre : {u"lblImpuestosRetenidos"_s, u"lblTituloIvaRet"_s, u"txtIvaRet"_s})
        C(nombre)->Top = isrExento->Top + isrExento->Height;
    // The heading shows only when at least one withheld tax shows.
    C(u"lblImpuestosRetenidos"_s)->Visible = C(u"lblTituloIvaRet"_s)->Visible ||
                                             C(u"lblTituloIepsRet"_s)->Visible ||
                                             C(u"lblTituloIsrRet"_s)->Visible;
    fila(u"lblTituloIepsRet"_s, u"txtIepsRet"_s, u"lblTituloIvaRet"_s, u"txtIvaRet"_s);
    fila(u"lblTituloIsrRet"_s, u"txtIsrRet"_s, u"lblTituloIepsRet"_s, u"txtIepsRet"_s);
    const ControlInforme *isrRet = C(u"lblTituloIsrRet"_s);
    // The rate tables follow the same chain, but their first rows stay hidden, so each one only
    // passes the top along to the next.
    for (const QString &nombre :
         {u"txtDescTraslados"_s, u"txtTasaTraslado"_s, u"lblporc1"_s, u"txtTotalTraslados"_s})
        Debajo(C(nombre), isrRet, isrRet->Visible);
    const ControlInforme *descTraslados = C(u"txtDescTraslados"_s);
    for (const QString &nombre :
         {u"txtDescRetenciones"_s, u"txtTasaRetenciones"_s, u"lblporc2"_s, u"txtRetenciones"_s})
        Debajo(C(nombre), descTraslados, descTraslados->Visible);
    const ControlInforme *descRetenciones = C(u"txtDescRetenciones"_s);
    // With the rate rows hidden, TOTAL lands 50 below the last withheld row; for example, a shown
    // ISR withheld label ending at 2700 puts TOTAL at 2750.
    for (const QString &nombre : {u"Label20"_s, u"Field28"_s}) {
        Debajo(C(nombre), descRetenciones, descRetenciones->Visible);
        C(nombre)->Top += 50;
    }

    // The observations, when there are any, push the fiscal block down.
    auto *observaciones = Texto(u"Field33"_s);
    // Observations keep their 840 only when they have text; empty ones shrink to 0 so the block
    // below can rise.
    const bool conObservaciones = !observaciones->Text.trimmed().isEmpty();
    observaciones->Height = conObservaciones ? 840 : 0;
    const ControlInforme *total = C(u"Field28"_s);
    // The fiscal block starts under whichever ends lower, the total or the observations;
    // observations at 1125 end at 1965, so a total ending at 2000 wins.
    int ancla = total->Top + total->Height;
    if (conObservaciones)
        ancla = qMax(ancla, observaciones->Top + observaciones->Height);

    // Starts 90 below the anchor; the loop then puts each control of the stack right under the one
    // before it, from the payment method's label down to the stamp string.
    C(u"Label78"_s)->Top = ancla + 90;
    C(metodoPago)->Top = ancla + 90;
    const QStringList pila = {u"Label78"_s,       u"Label30"_s, u"Field9"_s, u"LabelSelloSat"_s,
                              u"FieldSelloSat"_s, u"Label35"_s, u"Field16"_s};
    for (int i = 1; i < pila.size(); ++i) {
        const ControlInforme *anterior = C(pila[i - 1]);
        C(pila[i])->Top = anterior->Top + anterior->Height;
    }
    // The QR rides 60 below the payment method label's top, to the left of the seals.
    C(u"imgCBB"_s)->Top = C(u"Label78"_s)->Top + 60;
    // The single-payment legend rides with the payment method's row: left
    // where it was designed, a block that closed up would cut it off.
    C(u"Label23"_s)->Top = C(u"Label78"_s)->Top + 120;
    const ControlInforme *cadena = C(u"Field16"_s);
    auto *marco = C(u"Shape6"_s);
    // The frame ends 200 below the stamp string and the section 30 below the frame, so the band
    // grows or shrinks with everything above.
    marco->Height = cadena->Top + cadena->Height + 200;
    seccion.Height = marco->Top + marco->Height + 30;
}

bool Formatear(InformeDocumento &informe, SeccionInforme &seccion, bool euro, const QStringList &camposEuro,
               const QString &metodoPago, const QString &tablaQR, ErrorBD &error)
{
    // Only the listed fields are reformatted, and only for euro; the tax rows use this pattern for
    // every currency.
    const QString patron = euro ? u"€###,###,##0.00"_s : u"$###,###,##0.00"_s;
    if (euro)
        for (const QString &nombre : camposEuro) {
            auto *campo = informe.Control<CampoInforme>(nombre);
            Reformatear(campo, informe.Campo(campo->DataField), patron);
        }
    QStringList conocidos;
    // A failed catalog read stops before any tax row is placed, leaving the footer as Construir
    // built it.
    if (!ImpuestosConocidos(conocidos, error))
        return false;
    // When Buscar yields null, Resumir sums nothing and every tax row ends up hidden.
    Colocar(informe, seccion, Resumir(informe.Filas().Buscar(u"IMPUESTOS"_s), conocidos), patron, metodoPago);
    auto *imagen = informe.Control<ImagenInforme>(u"imgCBB"_s);
    // The QR picture comes from the stamped image column, the series, the folio, the table named
    // for the QR and the UUID, sized to the image control's width.
    imagen->Picture =
        ImagenesImpreso::ImagenCBB(informe.Campo(u"IMGCBBPAC"_s), informe.sSerie, informe.lFolio, tablaQR,
                                   informe.Campo(u"UUID"_s).toString(), imagen->Width);
    return true;
}

} // namespace TotalesCfdi
