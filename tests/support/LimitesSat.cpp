/*
 * Checks the amounts of a CFDI's concepts against the range their written inputs allow. Revisar
 * walks each concept of the CFDI namespace and its transfer and retention rows. For each amount it
 * builds a Limites from DeProducto, DeDiferencia or base times rate, and the private Revisar adds
 * a line to the Revision for each value outside. Each input is widened by half a unit of its last
 * written place, and Cortar cuts lower bounds down and upper bounds up.
 */
#include "LimitesSat.h"

#include <QDomDocument>
#include <QDomElement>

using namespace Qt::StringLiterals;

namespace LimitesSat {

namespace {

// 10 to the power 'exponente' in 128-bit integers; an exponent of 0 gives 1.
__int128 Potencia(int exponente)
{
    __int128 p = 1;
    for (int i = 0; i < exponente; ++i)
        p *= 10;
    return p;
}

// Towards minus infinity, or towards plus infinity, to 'decimales' places.
Decimal Cortar(const Decimal &valor, int decimales, bool haciaArriba)
{
    if (!valor.Valido() || valor.Escala() <= decimales)
        return valor;
    const __int128 divisor = Potencia(valor.Escala() - decimales);
    __int128 cociente = valor.Mantisa() / divisor;
    const __int128 resto = valor.Mantisa() % divisor;
    // Division truncates toward zero, so the remainder decides a step. 12.345 (mantissa 12345,
    // scale 3) cut to 2 places gives 1234 rest 5, which becomes 1235 upward and stays 1234
    // downward. For -12.345 the quotient -1234 becomes -1235 only downward.
    if (resto != 0 && haciaArriba == (valor.Mantisa() > 0))
        cociente += haciaArriba ? 1 : -1;
    return Decimal::DesdeMantisa(cociente, decimales);
}

Decimal Leido(const QString &escrito)
{
    return Decimal::Interpretar(escrito).value_or(Decimal::Invalido());
}

// Half a unit of the last place the value is written with.
Decimal MedioUltimoLugar(const QString &escrito)
{
    // Five at one place past the last written decimal: "1.25" gives 0.005, "7" gives 0.5.
    return Decimal::DesdeMantisa(5, DecimalesDe(escrito) + 1);
}

QString Texto(const Decimal &d)
{
    return d.Texto();
}

void Revisar(const QString &que, const QString &escrito, const Limites &l, QStringList &fuera)
{
    const Decimal valor = Leido(escrito);
    // Text that does not parse, or is missing, counts as outside too.
    if (!valor.Valido() || !l.Contiene(valor))
        fuera << u"%1 = %2 fuera de [%3, %4]"_s.arg(que, escrito, Texto(l.inferior), Texto(l.superior));
}

QList<QDomElement> Hijos(const QDomElement &padre, const QString &nombre)
{
    QList<QDomElement> hijos;
    for (QDomElement e = padre.firstChildElement(nombre); !e.isNull(); e = e.nextSiblingElement(nombre))
        hijos << e;
    return hijos;
}

} // namespace

int DecimalesDe(const QString &escrito)
{
    const qsizetype punto = escrito.indexOf(u'.');
    return punto < 0 ? 0 : int(escrito.size() - punto - 1);
}

Limites DeProducto(const QString &a, const QString &b, int decimales)
{
    const Decimal x = Leido(a);
    const Decimal y = Leido(b);
    const Decimal mx = MedioUltimoLugar(a);
    const Decimal my = MedioUltimoLugar(b);
    // The lowest readings are multiplied for the lower bound and the highest for the upper: "2.5"
    // × "3" gives [2.45 × 2.5, 2.55 × 3.5] = [6.125, 8.925], cut to two places as [6.12, 8.93].
    return {Cortar((x - mx) * (y - my), decimales, false), Cortar((x + mx) * (y + my), decimales, true)};
}

Limites DeDiferencia(const QString &a, const QString &b, int decimales)
{
    const Decimal x = Leido(a);
    // An empty b leaves y and its margin as default Decimals, so only a's margin widens the range.
    const Decimal y = b.isEmpty() ? Decimal() : Leido(b);
    const Decimal mx = MedioUltimoLugar(a);
    const Decimal my = b.isEmpty() ? Decimal() : MedioUltimoLugar(b);
    return {Cortar((x - mx) - (y + my), decimales, false), Cortar((x + mx) - (y - my), decimales, true)};
}

Revision Revisar(const QByteArray &xml, int decimales)
{
    Revision r;
    QDomDocument doc;
    if (!doc.setContent(xml, true)) {
        r.fuera << u"el XML no se puede leer"_s;
        return r;
    }
    const QString cfdi = u"http://www.sat.gob.mx/cfd/4"_s;
    const QDomElement conceptos = doc.documentElement().firstChildElement(u"Conceptos"_s);
    int n = 0;
    for (QDomElement k = conceptos.firstChildElement(u"Concepto"_s); !k.isNull();
         k = k.nextSiblingElement(u"Concepto"_s)) {
        // Concepts of another namespace are skipped and not counted, so n numbers only the ones
        // checked.
        if (k.namespaceURI() != cfdi)
            continue;
        ++n;
        ++r.conceptos;
        const QString importe = k.attribute(u"Importe"_s);
        const QString descuento = k.attribute(u"Descuento"_s);
        const QString donde = u"Concepto %1 (%2)"_s.arg(n).arg(k.attribute(u"NoIdentificacion"_s));
        Revisar(donde + u" Importe"_s, importe,
                DeProducto(k.attribute(u"Cantidad"_s), k.attribute(u"ValorUnitario"_s), decimales), r.fuera);
        if (!descuento.isEmpty() && Leido(importe) < Leido(descuento))
            r.fuera << donde + u" Descuento "_s + descuento + u" mayor que su Importe "_s + importe;
        const QDomElement impuestos = k.firstChildElement(u"Impuestos"_s);
        for (const QString &grupo : {u"Traslados"_s, u"Retenciones"_s}) {
            const QString renglon = grupo == u"Traslados"_s ? u"Traslado"_s : u"Retencion"_s;
            for (const QDomElement &i : Hijos(impuestos.firstChildElement(grupo), renglon)) {
                ++r.impuestos;
                const QString base = i.attribute(u"Base"_s);
                const QString que = donde + u' ' + renglon + u' ' + i.attribute(u"Impuesto"_s);
                Revisar(que + u" Base"_s, base, DeDiferencia(importe, descuento, decimales), r.fuera);
                // An exempt transfer has neither rate nor amount.
                if (i.hasAttribute(u"TasaOCuota"_s)) {
                    const Decimal tasa = Leido(i.attribute(u"TasaOCuota"_s));
                    const Decimal medio = MedioUltimoLugar(base);
                    // Only the base carries a margin and the rate enters exact: base "100.00" at
                    // rate 0.16 allows [99.995 × 0.16, 100.005 × 0.16] = [15.9992, 16.0008], which
                    // cuts to [15.99, 16.01].
                    const Limites l{Cortar((Leido(base) - medio) * tasa, decimales, false),
                                    Cortar((Leido(base) + medio) * tasa, decimales, true)};
                    Revisar(que + u" Importe"_s, i.attribute(u"Importe"_s), l, r.fuera);
                }
            }
        }
    }
    return r;
}

} // namespace LimitesSat
