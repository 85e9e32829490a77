/*
 * Lays out the related-document box of a payment receipt and formats its amounts for each row. The
 * constructor builds a group heading and a detail band of ten caption and value pairs, each value
 * bound to its column. It then aligns the three amount fields to the right by name. Detail_Format
 * overwrites those three bound amounts with currency text for the current row; the other seven
 * fields print their columns as bound.
 */
#include "ArDocRelPagos.h"

#include "ImpresoPagos40.h"

using namespace Qt::StringLiterals;
using namespace ImpresoPagos40;

ArDocRelPagos::ArDocRelPagos()
{
    // The header's two vertical rules at 0 and 11400 line up with the detail band's side rules, so
    // heading and rows read as one frame.
    GrupoInforme &g = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    g.Encabezado.Height = 255;
    Rotulo(g.Encabezado, u"Label107"_s, QRect(0, 15, 11400, 225), u"DOCUMENTOS RELACIONADOS"_s, true);
    g.Encabezado.Agregar<LineaInforme>(u"Line19"_s, 0, 0, 0, 255);
    g.Encabezado.Agregar<LineaInforme>(u"Line20"_s, 11400, 0, 11400, 255);

    Detail.Height = 1005;
    Detail.Agregar<LineaInforme>(u"Line17"_s, 0, 0, 0, 992);
    Detail.Agregar<LineaInforme>(u"Line16"_s, 11400, 0, 11400, 992);
    Detail.Agregar<LineaInforme>(u"Line15"_s, 0, 992, 11400, 992);
    // Each entry holds the caption's name and text, the value's name and its bound column, and the
    // two rectangles.
    struct Par {
        const char16_t *etiqueta, *texto, *campo, *columna;
        QRect lugarEtiqueta, lugarCampo;
    };
    const Par pares[] = {
        {u"Label108", u"Serie:", u"Field53", u"SERIEF", QRect(60, 30, 600, 210), QRect(700, 30, 950, 210)},
        {u"Label97", u"Folio:", u"Field44", u"FOLIOF", QRect(1700, 30, 550, 210), QRect(2300, 30, 1500, 210)},
        {u"Label101", u"Num. Parcialidad:", u"Field48", u"NUMPARCIALIDAD", QRect(3969, 30, 1500, 210),
         QRect(5528, 30, 1000, 210)},
        {u"Label102", u"Importe Saldo Anterior:", u"Field50", u"IMPSALDOANT", QRect(7400, 140, 2150, 210),
         QRect(9600, 140, 1700, 210)},
        {u"Label96", u"ID Documento:", u"Field45", u"IDDOCUMENTO", QRect(60, 260, 1600, 210),
         QRect(1700, 260, 4500, 210)},
        {u"Label99", u"Método de Pago:", u"Field46", u"METODOPAGODR", QRect(60, 490, 1600, 210),
         QRect(1700, 490, 2000, 210)},
        {u"Label103", u"Importe Pagado:", u"Field51", u"IMPPAGADO", QRect(7400, 490, 2150, 210),
         QRect(9600, 490, 1700, 210)},
        {u"Label104", u"Importe Saldo Insoluto:", u"Field52", u"IMPSALDOINSOLUTO", QRect(7400, 720, 2150, 210),
         QRect(9600, 720, 1700, 210)},
        {u"Label98", u"Moneda:", u"Field47", u"MONEDADR", QRect(60, 720, 1600, 210), QRect(1700, 720, 1500, 210)},
        {u"Label100", u"Tipo de Cambio:", u"Field49", u"TIPOCAMBIODR", QRect(3300, 720, 1500, 210),
         QRect(4850, 720, 1500, 210)},
    };
    for (const Par &p : pares) {
        Rotulo(Detail, QString::fromUtf16(p.etiqueta), p.lugarEtiqueta, QString::fromUtf16(p.texto))->Alignment =
            Qt::AlignRight | Qt::AlignTop;
        auto *campo = Valor(Detail, QString::fromUtf16(p.campo), p.lugarCampo);
        campo->DataField = QString::fromUtf16(p.columna);
    }
    // Only the three amount fields get right alignment, set by name after the loop has created
    // them.
    for (const QString &nombre : {u"Field50"_s, u"Field51"_s, u"Field52"_s})
        Control<CampoInforme>(nombre)->Alignment = Qt::AlignRight | Qt::AlignTop;
    Detail.Format = [this] { Detail_Format(); };
}

void ArDocRelPagos::Detail_Format()
{
    // Past the last row there is no record to read, so the amount fields keep whatever they last
    // held.
    if (FinDeDatos())
        return;
    // The pattern always prints two decimals and up to four more only when present, with thousands
    // separators. For example, 1234.5 prints as $1,234.50 and 0.123456 prints as $0.123456.
    const QString patron = u"$###,###,###,##0.00####"_s;
    Control<CampoInforme>(u"Field50"_s)->Text = Importe(Campo(u"IMPSALDOANT"_s), patron, QString());
    Control<CampoInforme>(u"Field51"_s)->Text = Importe(Campo(u"IMPPAGADO"_s), patron, QString());
    Control<CampoInforme>(u"Field52"_s)->Text = Importe(Campo(u"IMPSALDOINSOLUTO"_s), patron, QString());
}
