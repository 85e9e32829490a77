/*
 * Helpers that check a printed promissory note. Renglones pulls the note's lines out of extracted
 * text, and Esperado builds the lines a Datos should print. Cortados lists the labels of a report
 * section whose captions do not fit their boxes.
 */
#include "NotaPagarePrueba.h"

#include "output/ControlesInforme.h"
#include "output/MedidaTexto.h"
#include "output/SeccionInforme.h"

using namespace Qt::StringLiterals;

namespace NotaPagarePrueba {

QStringList Renglones(const QString &texto, int cuantas)
{
    QStringList renglones;
    for (const QString &linea : texto.split(u'\n')) {
        const QString renglon = linea.simplified();
        // Everything before the first line holding "BUENO POR" is skipped, and blank lines after
        // it are dropped without being counted.
        if (renglones.isEmpty() && !renglon.contains(u"BUENO POR"_s))
            continue;
        if (!renglon.isEmpty())
            renglones << renglon;
        // Stops once 'cuantas' lines are kept; when the text runs out first, it returns what was
        // kept.
        if (renglones.size() == cuantas)
            break;
    }
    return renglones;
}

QStringList Esperado(const Datos &d)
{
    return {d.lugar + u" "_s + d.dia + u" DE "_s + d.anio + u" BUENO POR "_s + d.importe,
            u"DEBO (EMOS) Y PAGARE (MOS) INCONDICIONALMENTE A LA ORDEN DE "_s + d.acreedor,
            u"EN LA CIUDAD DE "_s + d.lugar +
                u" O EN CUALQUIER OTRA QUE SE ME (NOS) REQUIERA EL PAGO, EL DIA "_s + d.vence +
                u" LA CANTIDAD DE:"_s,
            d.importe + u" "_s + d.letra,
            u"VALOR RECIBIDO A MI (NUESTRA) ENTERA SATISFACCION, ESTE PAGARE ES MERCANTIL Y SE ENCUENTRA "
            u"REGIDO POR "
            u"LA LEY GENERAL DE TITULOS Y OPERACIONES"_s,
            u"OPERACIONES DE CREDITO EN CASO DE NO SER PAGADA LA CANTIDAD ESTIPULADA EN EL PAGARE EN LA "
            u"FECHA DE SU "
            u"VENCIMIENTO ESTE"_s,
            u"TITULO DE CREDITO CAUSARA INTERESES MORATORIOS A RAZON DEL "_s + d.interes,
            u"NOMBRE: "_s + d.deudor + u" "_s + d.documento,
            u"DOMICILIO: "_s + d.domicilio + u" COLONIA: "_s + d.colonia,
            u"ACEPTO (AMOS) ACEPTO (AMOS)"_s,
            u"FIRMA DE LAS PERSONA FISICA O DE QUIEN FIRMA EN SU RUEGO O EN SU NOMBRE O DEL FIRMA AVAL"_s,
            u"REPRESENTANTE LEGAL QUE SE OBLIGA"_s};
}

QStringList Cortados(const SeccionInforme &seccion)
{
    QStringList cortados;
    for (const auto &control : seccion.Controles) {
        const auto *rotulo = dynamic_cast<const EtiquetaInforme *>(control.get());
        if (!rotulo || !rotulo->Visible || rotulo->Caption.isEmpty())
            continue;
        // A caption wider than its box matters only when the label does not wrap.
        const bool ancho = MedidaTexto::Ancho(rotulo->Caption, rotulo->Font) > rotulo->Width;
        const int alto = MedidaTexto::Alto(rotulo->Caption, rotulo->Font, rotulo->Width, rotulo->WordWrap,
                                           rotulo->WrapAnywhere);
        // A caption is cut when it is too wide and does not wrap, or when, measured at the box's
        // width with its wrap settings, it is taller than a box that cannot grow.
        if ((ancho && !rotulo->WordWrap) || (alto > rotulo->Height && !rotulo->CanGrow))
            cortados << rotulo->Name + u": "_s + rotulo->Caption;
    }
    return cortados;
}

} // namespace NotaPagarePrueba
