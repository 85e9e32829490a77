/*
 * Builds the cash-cut summary layout over rows already read. The rows are grouped by cashier
 * ("Quien"), then by payment form, then by document, with a detail line for each referenced
 * document. The document header prints the receipt line and adds its Monto to the payment-form
 * sum. The payment-form footer prints that sum and adds it to the cashier and report sums, which
 * the cashier footer and the report footer then print, all as Decimal. ReportStart resets the
 * sums, stamps the print time, and shows the payment-form header and the detail only when
 * detallado and documentos are set.
 */
#include "arRecibosCajaCorte.h"

#include "PiezasInforme.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;
using PiezasInforme::Rotulo;

namespace {

// The pattern for row amounts; the wider pattern below is used for the totals.
const QString PatronImporte = u"$#,##0.00"_s;
const QString PatronSuma = u"$###,###,##0.00"_s;
constexpr int Ancho = 11520;
constexpr int Alto = 220;

// Left edge and width of each column, in twips.
struct Columna {
    const char16_t *titulo;
    int x;
    int ancho;
};
// The columns tile the full width: the last one starts at 9700 and is 1820 wide, ending at 11520,
// which is Ancho.
constexpr Columna Columnas[] = {
    {u"Folio", 0, 900},      {u"Concepto", 900, 1000}, {u"Cajero", 1900, 1200}, {u"Fecha", 3100, 1100},
    {u"Cliente", 4200, 800}, {u"Nombre", 5000, 4700},  {u"Importe", 9700, 1820},
};

// For example, Lugar(6, 20) gives QRect(9700, 20, 1820, 220), the Importe column at height 20.
QRect Lugar(int columna, int y = 0)
{
    return QRect(Columnas[columna].x, y, Columnas[columna].ancho, Alto);
}


CampoInforme *Enlazado(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &columna,
                       const QString &patron = {}, Qt::Alignment alineacion = Qt::AlignLeft)
{
    auto *c = s.Agregar<CampoInforme>(nombre, lugar, columna, patron);
    c->Font = QFont(u"Arial"_s, 8);
    c->WordWrap = false;
    c->Alignment = alineacion | Qt::AlignTop;
    return c;
}

} // namespace

QString arRecibosCajaCorte::Titulo(const QDate &desde, const QDate &hasta)
{
    return PiezasInforme::TituloRango(u"Reporte de Corte de Caja"_s, desde, hasta);
}

arRecibosCajaCorte::arRecibosCajaCorte(FilasInforme filas)
{
    Caption = u"Resumen de Corte de Caja"_s;
    DataSource = std::make_shared<OrigenFilas>(std::move(filas));

    ReportHeader.Height = 700;
    lblEmpresa = Rotulo(ReportHeader, u"lblEmpresa"_s, QRect(0, 0, Ancho, 300), ModEstandar::NombreContribuyente, true,
                        Qt::AlignHCenter);
    lblEmpresa->Font.setPointSize(12);
    Rotulo(ReportHeader, u"lblReporte1"_s, QRect(0, 360, Ancho, 260), u"Resumen del Corte de Caja"_s, true,
           Qt::AlignHCenter);

    PageHeader.Height = 760;
    PageHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 20, Ancho, 20);
    PageHeader.Agregar<LineaInforme>(u"Line2"_s, 0, 80, Ancho, 80);
    lblReporte = Rotulo(PageHeader, u"lblReporte"_s, QRect(0, 140, Ancho, 260), QString(), true, Qt::AlignHCenter);
    // Creates Label1 to Label7 at 480 twips down; only Importe, index 6, is right-aligned to match
    // its amounts.
    for (int i = 0; i < int(std::size(Columnas)); ++i)
        Rotulo(PageHeader, u"Label"_s + QString::number(i + 1), Lugar(i, 480), QString::fromUtf16(Columnas[i].titulo),
               true, i == 6 ? Qt::AlignRight : Qt::AlignLeft);

    GrupoInforme &usuario = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"Quien"_s);
    usuario.Encabezado.Height = 260;
    Enlazado(usuario.Encabezado, u"Field10"_s, QRect(0, 20, 4000, Alto), u"Quien"_s)->Font.setBold(true);
    // Each new cashier starts its total from zero.
    usuario.Encabezado.Format = [this] { SumaUsuario = Decimal(); };

    // This is the second group added, which ReportStart reaches as Grupos[1].
    GrupoInforme &forma = AgregarGrupo(u"GroupHeader2"_s, u"GroupFooter2"_s, u"FormaPago"_s);
    forma.Encabezado.Height = 260;
    Enlazado(forma.Encabezado, u"txtFormaPago"_s, QRect(300, 20, 3000, Alto), u"Formapago"_s);
    Enlazado(forma.Encabezado, u"txtObservaciones"_s, QRect(3400, 20, 6000, Alto), u"OBSERVACIONES"_s);
    // Each new payment form starts its sum from zero.
    forma.Encabezado.Format = [this] { SumaFormaPago = Decimal(); };

    GrupoInforme &documento = AgregarGrupo(u"GroupHeader3"_s, u"GroupFooter3"_s, u"DOCUMENTO"_s);
    SeccionInforme &linea = documento.Encabezado;
    linea.Height = Alto + 20;
    Enlazado(linea, u"txtRecibo"_s, Lugar(0), u"folio"_s);
    Enlazado(linea, u"txtconcepto"_s, Lugar(1), u"Concepto"_s);
    Enlazado(linea, u"txtCajero"_s, Lugar(2), u"Quien"_s);
    Enlazado(linea, u"txtFecha"_s, Lugar(3), u"Fecha"_s, u"d/MM/yyyy"_s);
    Enlazado(linea, u"txtCliente"_s, Lugar(4), u"Cliente"_s);
    Enlazado(linea, u"txtNombre"_s, Lugar(5), u"Nombre"_s);
    Enlazado(linea, u"txtImporte"_s, Lugar(6), u"importe"_s, PatronImporte, Qt::AlignRight);
    linea.Format = [this] {
        // Adds the current row's Monto only while rows remain, so formatting after the last row
        // adds nothing.
        if (!FinDeDatos())
            SumaFormaPago += CampoNumero(u"Monto"_s);
    };
    // The document group has no footer of its own; its sum lives in the payment-form footer.
    documento.Pie.Height = 0;

    Detail.Height = Alto;
    // The reference's series and folio sit under the Concepto and Cajero columns, and its amount
    // under Importe.
    Enlazado(Detail, u"txtSerieReferencia"_s, QRect(900, 0, 1000, Alto), u"SerieReferencia"_s);
    Enlazado(Detail, u"txtFolioReferencia"_s, QRect(1900, 0, 1200, Alto), u"FolioReferencia"_s);
    Enlazado(Detail, u"txtMonto"_s, Lugar(6), u"Monto"_s, PatronImporte, Qt::AlignRight);

    SeccionInforme &pieForma = forma.Pie;
    pieForma.Height = 320;
    Rotulo(pieForma, u"lblTotal"_s, QRect(8000, 20, 1600, Alto), u"Total:"_s, true, Qt::AlignRight);
    lblTotalImporte = Rotulo(pieForma, u"lblTotalImporte"_s, Lugar(6, 20), QString(), true, Qt::AlignRight);
    pieForma.Agregar<LineaInforme>(u"Line3"_s, 8000, 280, Ancho, 280);
    // This footer is where the payment-form sum feeds both higher totals; a cashier's total is the
    // sum of its payment-form totals.
    pieForma.Format = [this] {
        lblTotalImporte->Caption = Formato(SumaFormaPago, PatronSuma);
        SumaReporte += SumaFormaPago;
        SumaUsuario += SumaFormaPago;
    };

    SeccionInforme &pieUsuario = usuario.Pie;
    pieUsuario.Height = 360;
    pieUsuario.Agregar<LineaInforme>(u"Line4"_s, 0, 20, Ancho, 20);
    Rotulo(pieUsuario, u"Label16"_s, QRect(7600, 80, 2000, Alto), u"Total Usuario:"_s, true, Qt::AlignRight);
    lblTotalUsuario = Rotulo(pieUsuario, u"lblTotalUsuario"_s, Lugar(6, 80), QString(), true, Qt::AlignRight);
    pieUsuario.Format = [this] { lblTotalUsuario->Caption = Formato(SumaUsuario, PatronSuma); };

    // The footer returns the empty time label, which ReportStart fills in.
    lblNow = PiezasInforme::PieConHora(PageFooter, Ancho);

    ReportFooter.Height = 400;
    ReportFooter.Agregar<LineaInforme>(u"Line6"_s, 0, 40, Ancho, 40);
    Rotulo(ReportFooter, u"Label3"_s, QRect(7600, 120, 2000, Alto), u"Total"_s, true, Qt::AlignRight);
    lblTotalReporte = Rotulo(ReportFooter, u"lblTotalReporte"_s, Lugar(6, 120), QString(), true, Qt::AlignRight);
    ReportFooter.Format = [this] { lblTotalReporte->Caption = Formato(SumaReporte, PatronSuma); };
}

void arRecibosCajaCorte::ReportStart()
{
    SumaFormaPago = Decimal();
    // SumaReporte only grows in the payment-form footer, so it is zeroed here before the first
    // group.
    SumaReporte = Decimal();
    ModEstandar::ConfiguraVisorReporte(*this);
    // Ahora gives the print time; Hora formats it as dd/MMM/yyyy hh:mm:ss.
    lblNow->Caption = PiezasInforme::Hora(Ahora);
    // Grupos[1] is the payment-form group, so its header line shows only when detallado is set.
    Grupos[1]->Encabezado.Visible = detallado;
    Detail.Visible = documentos;
}

void arRecibosCajaCorte::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    // Toolbar clicks are passed on to the standard viewer handler.
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void arRecibosCajaCorte::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    // Key presses are passed on to the standard viewer handler, which may change KeyAscii through
    // the reference.
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}
