/*
 * Lays out and fills one payment. A row shows date, form, currency, exchange rate and amount,
 * followed by a frame of bank data with the payment's certificate, chain and seal, a frame for its
 * taxes and one for the documents it settles. Detail_Format fills the fields from the current row
 * and hides the bank frame when there is no operation number. It connects the two sub-layouts only
 * when they have rows, then stacks the frames down from the bank frame, so the band shrinks when
 * the bank data is absent.
 */
#include "ArSubRecepcionPagos.h"

#include "ImpresoPagos40.h"

#include "core/base/Formato.h"
#include "core/db/Fechas.h"
#include "output/InformeDocumento.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace ImpresoPagos40;

namespace {

// Designed top of the bank frame and heights of the bank, tax and document frames; Detail_Format
// stacks the frames from these.
constexpr int TopBanco = 675;
constexpr int AltoBanco = 2295;
constexpr int AltoImpuestos = 795;
constexpr int AltoDocumentos = 435;
// The captions are as wide as the longest ("RfcEmisorCtaBen") prints; each
// value follows its caption and the last column's ends inside the band.
constexpr int AnchoRotulo = 1380;
// Width of the band; Par cuts a value field so it ends at this edge.
constexpr int AnchoBanda = 11400;
// Caption x of each of the three columns; each value starts 30 units after its caption ends, e.g.
// 45 + 1380 + 30 = 1455.
constexpr int Caption[] = {45, 3960, 7875};
constexpr int Dato[] = {1455, 5370, 9285};

// Places a caption and its value in one column. The value is ancho wide but clipped to the band:
// in column 2 the default 2200 becomes 11400 − 9285 = 2115.
template <class Dentro>
void Par(Dentro &dentro, const QString &nombre, int columna, int top, int ancho = 2200)
{
    Rotulo(dentro, u"lbl"_s + nombre, QRect(Caption[columna], top, AnchoRotulo, 200), nombre);
    Valor(dentro, u"txt"_s + nombre, QRect(Dato[columna], top, qMin(ancho, AnchoBanda - Dato[columna]), 200));
}

// Places a caption on its own line with the value below it at almost full width. The value wraps
// at any character and grows, for long unbroken strings such as certificates and seals.
template <class Dentro>
void Largo(Dentro &dentro, const QString &nombre, int top)
{
    Rotulo(dentro, u"lbl"_s + nombre, QRect(Caption[0], top, AnchoRotulo, 200), nombre);
    auto *campo = Valor(dentro, u"txt"_s + nombre, QRect(Caption[0], top + 200, 11300, 315));
    campo->WrapAnywhere = true;
    campo->CanGrow = true;
    campo->Font.setPointSize(7);
}

// A value that reads as a date prints in the pattern; anything else prints as stored.
QString FechaPago(const QVariant &valor)
{
    const QDateTime fecha = ModEstandar::LeerFecha(valor);
    return fecha.isValid() ? Formato(fecha, u"yyyy-mm-ddTHH:MM:SS"_s) : valor.toString();
}

} // namespace

ArSubRecepcionPagos::ArSubRecepcionPagos(const InformeDocumento &documento)
    : m_documento(documento), m_impuestos(documento), m_documentos(documento)
{
    // Design height only; Detail_Format recomputes it from the frames actually shown.
    Detail.Height = 4260;
    Rotulo(Detail, u"lblComplemento"_s, QRect(0, 0, 11400, 210), u"RECEPCIÓN PAGOS"_s, true);
    Par(Detail, u"FechaPago"_s, 0, 240);
    Par(Detail, u"FormaDePagoP"_s, 1, 240);
    Par(Detail, u"MonedaP"_s, 2, 240);
    Par(Detail, u"TipoCambioP"_s, 0, 440);
    Par(Detail, u"Monto"_s, 1, 440);

    auto *banco = Detail.Agregar<MarcoInforme>(u"frmBanco"_s, QRect(0, TopBanco, 11400, AltoBanco));
    Par(*banco, u"NumOperacion"_s, 0, 0);
    Par(*banco, u"RfcEmisorCtaOrd"_s, 1, 0);
    // Row 200 leaves column 1 empty, so the bank name may run 4400 wide across it, up to 5855.
    Par(*banco, u"NomBancoOrdExt"_s, 0, 200, 4400);
    Par(*banco, u"CtaOrdenante"_s, 2, 200);
    Par(*banco, u"RfcEmisorCtaBen"_s, 0, 400);
    Par(*banco, u"CtaBeneficiario"_s, 1, 400);
    Par(*banco, u"TipoCadPago"_s, 2, 400);
    // Each long field takes a 200-unit caption and a 315-unit value, so they start 550 apart.
    Largo(*banco, u"CertPago"_s, 630);
    Largo(*banco, u"CadPago"_s, 1180);
    Largo(*banco, u"SelloPago"_s, 1730);

    // These frames start at their designed tops; Detail_Format moves them every band.
    auto *impuestos = Detail.Agregar<MarcoInforme>(u"frmImpP"_s, QRect(0, 2985, 11400, AltoImpuestos));
    Rotulo(*impuestos, u"lblmpuestosP"_s, QRect(0, 0, 11400, 210), u"IMPUESTOS RECEPCIÓN PAGOS"_s, true);
    impuestos->Agregar<SubInforme>(u"SubImpP"_s, QRect(0, 240, 11400, 300));

    auto *documentos = Detail.Agregar<MarcoInforme>(u"frmDoctosPagadosRel"_s, QRect(0, 3825, 11400, AltoDocumentos));
    Rotulo(*documentos, u"lblDoctosPagadosRel"_s, QRect(0, 0, 11400, 210), u"DOCUMENTOS RELACIONADOS"_s, true);
    documentos->Agregar<SubInforme>(u"subDoctosRelPagados"_s, QRect(0, 225, 11400, 210));
    Detail.Format = [this] { Detail_Format(); };
}

void ArSubRecepcionPagos::Detail_Format()
{
    auto *subImpuestos = Control<SubInforme>(u"SubImpP"_s);
    auto *subDocumentos = Control<SubInforme>(u"subDoctosRelPagados"_s);
    // Cleared first, so the taxes or documents of the previous payment do not reappear on one that
    // has none.
    subImpuestos->Report = subDocumentos->Report = nullptr;
    if (FinDeDatos())
        return;
    const auto poner = [this](const QString &nombre, const QString &texto) {
        Control<CampoInforme>(u"txt"_s + nombre)->Text = texto;
    };
    // A payment without its numbers is read as the first, as the invoice
    // form saves its only payment.
    const QVariant partida = Campo(u"Partida"_s).isNull() ? QVariant(1) : Campo(u"Partida"_s);
    const QVariant control = Campo(u"Control_rp"_s).isNull() ? QVariant(1) : Campo(u"Control_rp"_s);

    poner(u"FechaPago"_s, FechaPago(Campo(u"FechaPago"_s)));
    poner(u"FormaDePagoP"_s, Catalogo(u"CAT_FORMAPAGO"_s, Texto(Campo(u"FormaDePagoP"_s))));
    poner(u"MonedaP"_s, Catalogo(u"CAT_MONEDA"_s, Texto(Campo(u"MonedaP"_s))));
    // A missing exchange rate prints "$0.000000" and a missing amount prints "$0.00", keeping the
    // currency form.
    poner(u"TipoCambioP"_s, Importe(Campo(u"TipoCambioP"_s), u"$#,##0.000000"_s, u"$0.000000"_s));
    poner(u"Monto"_s, Importe(Campo(u"Monto"_s), u"$#,##0.00"_s, u"$0.00"_s));
    // Each pair maps a field suffix to its column; only the bank name reads a differently named
    // column (NomBanExtOrd).
    const QList<QPair<QString, QString>> textos{
        {u"NumOperacion"_s, u"NumOperacion"_s},       {u"RfcEmisorCtaOrd"_s, u"RfcEmisorCtaOrd"_s},
        {u"NomBancoOrdExt"_s, u"NomBanExtOrd"_s},     {u"CtaOrdenante"_s, u"CtaOrdenante"_s},
        {u"RfcEmisorCtaBen"_s, u"RfcEmisorCtaBen"_s}, {u"CtaBeneficiario"_s, u"CtaBeneficiario"_s},
        {u"TipoCadPago"_s, u"TipoCadPago"_s},         {u"CertPago"_s, u"CertPago"_s},
        {u"CadPago"_s, u"CadPago"_s},                 {u"SelloPago"_s, u"SelloPago"_s}};
    for (const auto &[campo, columna] : textos)
        poner(campo, Texto(Campo(columna)));

    // Each payment shows its own bank data: the frame is set both ways, as
    // this instance prints every payment of the receipt in turn.
    auto *banco = Control<MarcoInforme>(u"frmBanco"_s);
    // Only the operation number decides: other bank fields alone leave the frame hidden at zero
    // height.
    const bool hayBanco = !Control<CampoInforme>(u"txtNumOperacion"_s)->Text.isEmpty();
    banco->Visible = hayBanco;
    banco->Height = hayBanco ? AltoBanco : 0;

    // The tax layout gets a single key row (partida, serie, folio) rather than the tax rows, and
    // fetches the tax rows itself from the document by the partida.
    if (!DelPago(m_documento, partida).Vacios()) {
        FilasInforme clave;
        clave.columnas = {u"Partida_rp"_s, u"serie"_s, u"folio"_s};
        clave.filas = {{partida, m_documento.sSerie, m_documento.lFolio}};
        m_impuestos.DataSource = std::make_shared<OrigenFilas>(clave);
        subImpuestos->Report = &m_impuestos;
    }
    // The documents are keyed by CONTROL_RP, not by the partida.
    const FilasInforme documentos = m_documento.Filtrar(u"PAGOS_DETDR"_s, u"CONTROL_RP"_s, control);
    if (!documentos.filas.isEmpty()) {
        m_documentos.DataSource = std::make_shared<OrigenFilas>(documentos);
        subDocumentos->Report = &m_documentos;
    }

    auto *impuestos = Control<MarcoInforme>(u"frmImpP"_s);
    auto *docs = Control<MarcoInforme>(u"frmDoctosPagadosRel"_s);
    // Stacking: with the bank frame shown, taxes start at 675 + 2295 = 2970, documents at 2970 +
    // 795 + 100 = 3865, and the band is 4300 tall; with it hidden these are 675, 1570 and 2005.
    impuestos->Top = banco->Top + banco->Height;
    docs->Top = impuestos->Top + impuestos->Height + 100;
    Detail.Height = docs->Top + docs->Height;
}
