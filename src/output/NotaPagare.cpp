/*
 * Places every control of the promissory note into section s, offset down by 'arriba' twips, with
 * coordinates and sizes fixed in twips. The local rotulo lambda adds each label, sets its boldness
 * and an optional point size, and returns it so one call can also set CanGrow. Row helpers turn a
 * row number into a top: for example, with arriba 0, renglon(3) is 760, clausula(2) is 1360, the
 * debtor rows start at 1600 and the signature rules sit at 2560. The last label ends at 2880,
 * inside the 2900 twips of Alto.
 */
#include "NotaPagare.h"

#include "ControlesInforme.h"
#include "SeccionInforme.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace NotaPagare {

void Construir(SeccionInforme &s, int arriba)
{
    // A puntos of 0 or less keeps the label's default font size; only a positive size overrides
    // it.
    const auto rotulo = [&s](const QString &nombre, const QRect &lugar, const QString &texto,
                             bool negrita = false, qreal puntos = 0) {
        auto *e = s.Agregar<EtiquetaInforme>(nombre, lugar, texto);
        e->Font.setBold(negrita);
        if (puntos > 0)
            e->Font.setPointSizeF(puntos);
        return e;
    };
    // The legal clauses run in small print, each whole on its line.
    constexpr qreal Clausula = 6.5;
    // Rows of the note's body, then of its clauses, the debtor and the
    // signatures, with room to sign above each signature's rule.
    const auto renglon = [arriba](int n) { return arriba + 40 + 240 * n; };
    // Clause rows are 180 twips apart, the height of their small-print labels, so the clauses
    // stack with no gap between them.
    const auto clausula = [arriba](int n) { return arriba + 1000 + 180 * n; };
    const int deudor = arriba + 1600;
    const int acepto = arriba + 2080;
    const int firma = arriba + 2560;

    // The outer frame spans the full width at the note's top and is exactly Alto high, so its
    // bottom is the note's bottom.
    s.Agregar<FiguraInforme>(u"Shape4"_s, QRect(0, arriba, 11520, Alto));
    // The inner frame runs from 1580 to 2060 (with arriba 0), boxing both debtor rows (1600 and
    // 1840, each 200 high) just above the ACEPTO row at 2080.
    s.Agregar<FiguraInforme>(u"Shape5"_s, QRect(60, deudor - 20, 11400, 480));
    rotulo(u"Label42"_s, QRect(8000, renglon(0), 1000, 200), u"BUENO POR"_s, true);
    rotulo(u"IMPPAGARE"_s, QRect(9050, renglon(0), 2400, 200), {});
    rotulo(u"Label43"_s, QRect(100, renglon(0), 3400, 200), {});
    rotulo(u"FECHAPAGA"_s, QRect(3550, renglon(0), 1800, 200), {});
    rotulo(u"Label44"_s, QRect(5400, renglon(0), 400, 200), u"DE"_s, true);
    rotulo(u"ANIPAGA"_s, QRect(5850, renglon(0), 800, 200), {});
    rotulo(u"Label45"_s, QRect(100, renglon(1), 6400, 200),
           u"DEBO (EMOS) Y PAGARE (MOS) INCONDICIONALMENTE A LA ORDEN DE "_s);
    rotulo(u"Label46"_s, QRect(6550, renglon(1), 4900, 200), {});
    rotulo(u"Label47"_s, QRect(100, renglon(2), 1500, 200), u"EN LA CIUDAD DE"_s);
    rotulo(u"Label73"_s, QRect(1650, renglon(2), 2400, 200), {});
    rotulo(u"Label72"_s, QRect(4100, renglon(2), 4600, 200),
           u"O EN CUALQUIER OTRA QUE SE ME (NOS) REQUIERA EL PAGO, EL DIA"_s, false, Clausula);
    rotulo(u"DIAPAGARE"_s, QRect(8750, renglon(2), 1300, 200), {});
    rotulo(u"Label48"_s, QRect(10100, renglon(2), 1400, 200), u"LA CANTIDAD DE:"_s);
    rotulo(u"IMPAGARE"_s, QRect(100, renglon(3), 2000, 200), {});
    // The words of the largest amounts take two lines: the clauses below
    // them move down, and the note's box grows with them.
    rotulo(u"Label49"_s, QRect(2150, renglon(3), 9300, 200), {})->CanGrow = true;
    rotulo(
        u"Label50"_s, QRect(100, clausula(0), 11400, 180),
        u"VALOR RECIBIDO  A MI (NUESTRA) ENTERA SATISFACCION, ESTE PAGARE ES MERCANTIL Y SE ENCUENTRA REGIDO "
        u"POR LA LEY GENERAL DE TITULOS Y OPERACIONES"_s,
        false, Clausula);
    rotulo(
        u"Label51"_s, QRect(100, clausula(1), 11400, 180),
        u"OPERACIONES DE CREDITO EN CASO DE NO SER PAGADA LA CANTIDAD ESTIPULADA EN EL PAGARE EN LA FECHA DE "
        u"SU VENCIMIENTO ESTE"_s,
        false, Clausula);
    // The rate and its term follow the clause on its line, as one sentence.
    rotulo(u"Label52"_s, QRect(100, clausula(2), 5600, 180),
           u"TITULO DE CREDITO CAUSARA INTERESES MORATORIOS A RAZON DEL "_s, false, Clausula);
    // The rate and term blanks are 200 high, taller than the 180 clause text beside them.
    rotulo(u"LBLPORINT"_s, QRect(5750, clausula(2), 800, 200), {});
    rotulo(u"LBLPPLAZO"_s, QRect(6600, clausula(2), 4900, 200), {});
    // Each tuple holds the caption's name, its text, the blank's name, the caption's left and top,
    // and the blank's width.
    const QList<std::tuple<QString, QString, QString, int, int, int>> datos = {
        {u"Label53"_s, u"NOMBRE:"_s, u"Label54"_s, 100, deudor, 4800},
        {u"Label56"_s, u"DOMICILIO:"_s, u"Label57"_s, 100, deudor + 240, 4800},
        {u"Label58"_s, u"COLONIA:"_s, u"Label59"_s, 6000, deudor + 240, 4400}};
    // Each caption is 1000 wide and its blank starts right after it: COLONIA at 6000 puts its
    // blank from 7000 to 11400.
    for (const auto &[etiqueta, texto, valor, left, top, ancho] : datos) {
        rotulo(etiqueta, QRect(left, top, 1000, 200), texto, true);
        rotulo(valor, QRect(left + 1000, top, ancho, 200), {});
    }
    // This blank fills the right half of the name row, lined up at 6000 with COLONIA below it.
    rotulo(u"Label55"_s, QRect(6000, deudor, 2000, 200), {});
    // The signatures: the debtor's at the left, the guarantor's at the right.
    rotulo(u"Label60"_s, QRect(100, acepto, 5500, 200), u"ACEPTO (AMOS)"_s, true);
    rotulo(u"Label62"_s, QRect(6000, acepto, 5400, 200), u"ACEPTO (AMOS)"_s, true);
    // The two rules sit under the two ACEPTO captions, each with the same left edge as its
    // caption.
    s.Agregar<LineaInforme>(u"Line3"_s, 100, firma, 5600, firma);
    s.Agregar<LineaInforme>(u"Line4"_s, 6000, firma, 11400, firma);
    rotulo(
        u"Label61"_s, QRect(100, firma + 20, 5500, 300),
        u"FIRMA DE LAS PERSONA FISICA O DE QUIEN FIRMA EN SU RUEGO O EN SU NOMBRE O DEL REPRESENTANTE LEGAL "
        u"QUE SE OBLIGA"_s,
        false, 6);
    rotulo(u"Label63"_s, QRect(6000, firma + 20, 5400, 200), u"F I R M A   A V A L"_s, true);
}

} // namespace NotaPagare
