/*
 * Prints the documents that one payment settles, one detail band per document, with a framed place
 * for that document's taxes. The constructor lays out the caption and value pairs, the tax frame
 * and a closing rule. Detail_Format fills each value from the current row and gives the tax
 * sub-report only the matching PAGOS_DETDR rows. The source document and the sub-report are both
 * built from the document passed to the constructor, which is held by reference.
 */
#include "ArDocRelPagos40.h"

#include "ImpresoPagos40.h"

#include "output/InformeDocumento.h"

using namespace Qt::StringLiterals;
using namespace ImpresoPagos40;

namespace {
// Amounts print with thousands separators and exactly two decimals. Each call passes $0.00 as the
// text for a missing amount.
const QString Moneda = u"$#,##0.00"_s;
}

ArDocRelPagos40::ArDocRelPagos40(const InformeDocumento &documento)
    : m_documento(documento), m_impuestos(documento)
{
    Detail.Height = 1845;
    // par places a right-aligned caption and its value control at fixed rectangles. Values are
    // left-aligned unless a call passes AlignRight, as the three amount pairs do.
    const auto par = [this](const QString &etiqueta, const QString &texto, const QRect &lugarEtiqueta,
                            const QString &campo, const QRect &lugarCampo, Qt::Alignment alineacion = Qt::AlignLeft) {
        Rotulo(Detail, etiqueta, lugarEtiqueta, texto)->Alignment = Qt::AlignRight | Qt::AlignTop;
        Valor(Detail, campo, lugarCampo, alineacion);
    };
    par(u"Label108"_s, u"Serie:"_s, QRect(45, 0, 640, 210), u"txtSerieF"_s, QRect(709, 0, 950, 210));
    par(u"Label97"_s, u"Folio:"_s, QRect(1701, 0, 540, 210), u"txtFolioF"_s, QRect(2268, 0, 1600, 210));
    par(u"Label101"_s, u"Num. Parcialidad:"_s, QRect(3969, 0, 1500, 210), u"txtNumparcialidad"_s,
        QRect(5528, 0, 1500, 210));
    par(u"Label102"_s, u"Importe Saldo Anterior:"_s, QRect(7400, 0, 2150, 210), u"txtImpSaldoAnt"_s,
        QRect(9600, 0, 1700, 210), Qt::AlignRight);
    par(u"Label96"_s, u"ID Documento:"_s, QRect(45, 220, 1600, 210), u"txtIdDocumento"_s, QRect(1700, 220, 4500, 210));
    par(u"Label103"_s, u"Importe Pagado:"_s, QRect(7400, 220, 2150, 210), u"txtImpPagado"_s,
        QRect(9600, 220, 1700, 210), Qt::AlignRight);
    par(u"Label98"_s, u"Moneda:"_s, QRect(45, 452, 1600, 210), u"txtMonedaDR"_s, QRect(1700, 452, 2250, 210));
    par(u"lblEquivalnciaDR"_s, u"Equivalencia:"_s, QRect(3969, 452, 1500, 210), u"txtEquivalenciaDR"_s,
        QRect(5528, 452, 1500, 210));
    par(u"Label104"_s, u"Importe Saldo Insoluto:"_s, QRect(7400, 452, 2150, 210), u"txtImpSaldoInsoluto"_s,
        QRect(9600, 452, 1700, 210), Qt::AlignRight);
    par(u"lblObjetoImpDR"_s, u"Objeto Imp:"_s, QRect(45, 680, 1600, 210), u"txtObjetoImpDR"_s,
        QRect(1700, 680, 5000, 210));
    // The frame starts at 945, below the last text row (680 + 210 = 890). The closing rule at 1800
    // falls below the frame's bottom (945 + 795 = 1740) and inside the 1845-high band.
    auto *marco = Detail.Agregar<MarcoInforme>(u"frmImpP"_s, QRect(0, 945, 11400, 795));
    Rotulo(*marco, u"lblImpDoctoRelPagados"_s, QRect(0, 0, 11400, 210), u"IMPUESTOS DOC. RELACIONADOS  PAGADOS"_s,
           true);
    marco->Agregar<SubInforme>(u"SubImpDR"_s, QRect(0, 240, 11400, 315));
    Detail.Agregar<LineaInforme>(u"Line1"_s, 0, 1800, 11400, 1800);
    Detail.Format = [this] { Detail_Format(); };
}

void ArDocRelPagos40::Detail_Format()
{
    auto *impuestos = Control<SubInforme>(u"SubImpDR"_s);
    // The place is cleared before anything else. A document with no taxes then never shows the
    // previous document's taxes, and the end-of-data pass leaves the place empty too.
    impuestos->Report = nullptr;
    if (FinDeDatos())
        return;
    const auto poner = [this](const QString &campo, const QString &texto) {
        Control<CampoInforme>(campo)->Text = texto;
    };
    poner(u"txtIdDocumento"_s, Texto(Campo(u"IdDocumento"_s)));
    poner(u"txtSerieF"_s, Texto(Campo(u"SerieF"_s)));
    // Folio and installment number format as whole numbers, and print 0 when the value is missing.
    poner(u"txtFolioF"_s, Importe(Campo(u"FolioF"_s), u"0"_s, u"0"_s));
    poner(u"txtMonedaDR"_s, Catalogo(u"CAT_MONEDA"_s, Texto(Campo(u"MonedaDR"_s))));
    // A missing equivalence prints empty, not a made-up rate.
    poner(u"txtEquivalenciaDR"_s, Importe(Campo(u"Equivalencia_DR"_s), u"0.000000"_s, QString()));
    poner(u"txtNumparcialidad"_s, Importe(Campo(u"NumParcialidad"_s), u"0"_s, u"0"_s));
    poner(u"txtImpSaldoAnt"_s, Importe(Campo(u"ImpSaldoAnt"_s), Moneda, u"$0.00"_s));
    poner(u"txtImpPagado"_s, Importe(Campo(u"ImpPagado"_s), Moneda, u"$0.00"_s));
    poner(u"txtImpSaldoInsoluto"_s, Importe(Campo(u"ImpSaldoInsoluto"_s), Moneda, u"$0.00"_s));
    poner(u"txtObjetoImpDR"_s, Catalogo(u"CAT_OBJETOIMP"_s, Texto(Campo(u"Objeto_Imp_DR"_s))));

    // Filtrar keeps the document's PAGOS_DETDR rows whose PARTIDA equals this row's Partida.
    // m_impuestos is one object for every row: only its DataSource is replaced. With no matching
    // rows, the place stays empty from the reset above.
    const FilasInforme documento = m_documento.Filtrar(u"PAGOS_DETDR"_s, u"PARTIDA"_s, Campo(u"Partida"_s));
    if (!documento.filas.isEmpty()) {
        m_impuestos.DataSource = std::make_shared<OrigenFilas>(documento);
        impuestos->Report = &m_impuestos;
    }
}
