/*
 * Builds a demonstration sales-by-customer report in code and supplies the in-memory rows that
 * drive it. The constructor lays out every section and hooks the detail and report-footer format
 * events. ReportStart prepares the viewer, resets the running subtotal and puts the folio into the
 * barcode. DetailFormat runs once per row: it adds IMPORTE to m_subtotal, blanks free-text lines,
 * colours cancelled ones and attaches the row's taxes as a sub-report through the impuestos
 * callback. ReportFooterFormat then derives the total, hides the empty total rows and closes them
 * up, moving the page break and the terms below the last shown row. DatosDemostracion provides the
 * lines, their taxes and a per-line tax source.
 */
#include "InformeDemostracion.h"

#include "core/base/Formato.h"
#include "output/CodigoBarras.h"
#include "output/ModEstandarVisor.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// The logo is painted in memory, a filled field with two rectangles, so the report needs no image
// file.
QImage Logotipo()
{
    QImage logo(160, 80, QImage::Format_RGB32);
    logo.fill(QColor(20, 70, 140));
    QPainter p(&logo);
    p.fillRect(QRect(10, 10, 60, 60), QColor(250, 200, 40));
    p.fillRect(QRect(90, 20, 60, 40), Qt::white);
    return logo;
}

QImage MarcaDeAgua()
{
    // A pale diagonal band: a drawn mark, not text, so no reader finds it.
    QImage marca(600, 300, QImage::Format_ARGB32);
    // The image starts transparent, so only the drawn band shows over the page.
    marca.fill(Qt::transparent);
    QPainter p(&marca);
    p.setPen(QPen(QColor(225, 225, 225), 40));
    p.drawLine(0, 300, 600, 0);
    return marca;
}

// The caller gives the horizontal alignment and AlignTop is always added. The same pointer comes
// back, so the call can wrap Agregar inline.
template <class T> T *Alineado(T *control, Qt::Alignment alineacion)
{
    control->Alignment = alineacion | Qt::AlignTop;
    return control;
}

// The one currency format, shared by every amount field and by ReportFooterFormat's formatting and
// empty test.
const QString Moneda = u"$#,##0.00"_s;

} // namespace

// The sub-report's detail is a single 240-high row of tax, rate and amount, with the rate shown to
// six decimals.
ArImpuestosDemostracion::ArImpuestosDemostracion()
{
    Detail.Height = 240;
    QFont letra(u"Arial"_s, 7);
    letra.setItalic(true);
    // Collecting the three new fields in a list lets one loop give all of them the italic 7-point
    // font.
    for (auto *campo : {Detail.Agregar<CampoInforme>(u"fldImpuesto"_s, QRect(0, 0, 1400, 240), u"IMPUESTO"_s),
                        Detail.Agregar<CampoInforme>(u"fldTasa"_s, QRect(1500, 0, 1200, 240), u"TASA"_s, u"0.000000"_s),
                        Detail.Agregar<CampoInforme>(u"fldImporteImpuesto"_s, QRect(2800, 0, 1500, 240), u"IMPORTE"_s,
                                                     Moneda)})
        campo->Font = letra;
}

InformeDemostracion::InformeDemostracion(std::function<std::shared_ptr<OrigenDatos>(int)> impuestos)
    : m_impuestos(std::move(impuestos))
{
    Caption = u"Ventas por cliente"_s;
    Watermark = MarcaDeAgua();

    ReportHeader.Height = 1500;
    auto *logo = ReportHeader.Agregar<ImagenInforme>(u"imgLogo"_s, QRect(0, 0, 2000, 1000));
    logo->Picture = Logotipo();
    logo->SizeMode = ImagenInforme::Ajuste::Zoom;
    auto *titulo = ReportHeader.Agregar<EtiquetaInforme>(u"lblTitulo"_s, QRect(2400, 0, 5600, 400),
                                                         u"REPORTE DE VENTAS POR CLIENTE"_s);
    titulo->Font = QFont(u"Arial"_s, 12, QFont::Bold);
    ReportHeader.Agregar<EtiquetaInforme>(u"lblEmpresa"_s, QRect(2400, 500, 5600, 300),
                                          u"Papelería Ñandú, S.A. de C.V."_s);
    // The barcode gets no caption here; ReportStart copies the folio into it on each run.
    ReportHeader.Agregar<CodigoBarrasInforme>(u"bcFolio"_s, QRect(8400, 0, 3000, 1100), CodigoBarras::Code128());

    PageHeader.Height = 350;
    PageHeader.BackColor = QColor(230, 230, 230);
    Alineado(PageHeader.Agregar<EtiquetaInforme>(u"lblCantidad"_s, QRect(0, 50, 1200, 250), u"CANTIDAD"_s), Qt::AlignRight);
    PageHeader.Agregar<EtiquetaInforme>(u"lblDescripcion"_s, QRect(1400, 50, 4200, 250), u"DESCRIPCION"_s);
    Alineado(PageHeader.Agregar<EtiquetaInforme>(u"lblPrecio"_s, QRect(5800, 50, 1500, 250), u"PRECIO"_s), Qt::AlignRight);
    Alineado(PageHeader.Agregar<EtiquetaInforme>(u"lblImporte"_s, QRect(7400, 50, 1600, 250), u"IMPORTE"_s), Qt::AlignRight);
    PageHeader.Agregar<EtiquetaInforme>(u"lblEstado"_s, QRect(9200, 50, 1800, 250), u"ESTADO"_s);

    // The group is keyed on CLIENTE, so the rows must arrive sorted by customer, as Lineas gives
    // them.
    GrupoInforme &cliente = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"CLIENTE"_s);
    cliente.Encabezado.Height = 350;
    cliente.Encabezado.Agregar<EtiquetaInforme>(u"lblCliente"_s, QRect(0, 50, 1200, 250), u"Cliente:"_s);
    auto *nombre = cliente.Encabezado.Agregar<CampoInforme>(u"fldCliente"_s, QRect(1400, 50, 6000, 250), u"CLIENTE"_s);
    nombre->Font.setBold(true);
    cliente.Pie.Height = 400;
    cliente.Pie.Agregar<LineaInforme>(u"linPie"_s, 5800, 20, 9000, 20);
    cliente.Pie.Agregar<EtiquetaInforme>(u"lblPartidas"_s, QRect(1400, 80, 1000, 250), u"Partidas:"_s);
    auto *partidas = cliente.Pie.Agregar<CampoInforme>(u"fldPartidas"_s, QRect(2400, 80, 600, 250), u"ID"_s);
    // Cuenta counts the group's rows through ID, while the sum below adds IMPORTE per customer.
    partidas->SummaryType = CampoInforme::Resumen::Cuenta;
    Alineado(cliente.Pie.Agregar<EtiquetaInforme>(u"lblTotalCliente"_s, QRect(5000, 80, 2300, 250), u"Total cliente:"_s),
             Qt::AlignRight);
    auto *suma = Alineado(cliente.Pie.Agregar<CampoInforme>(u"fldTotalCliente"_s, QRect(7400, 80, 1600, 250),
                                                           u"IMPORTE"_s, Moneda),
                          Qt::AlignRight);
    suma->SummaryType = CampoInforme::Resumen::Suma;

    Detail.Height = 320;
    Alineado(Detail.Agregar<CampoInforme>(u"fldCantidad"_s, QRect(0, 0, 1200, 250), u"CANTIDAD"_s, u"#,##0.00"_s),
             Qt::AlignRight);
    // CanGrow lets a long description wrap and make its row taller, as the second line of Lineas
    // does.
    Detail.Agregar<CampoInforme>(u"fldDescripcion"_s, QRect(1400, 0, 4200, 250), u"DESCRIPCION"_s)->CanGrow = true;
    Alineado(Detail.Agregar<CampoInforme>(u"fldPrecio"_s, QRect(5800, 0, 1500, 250), u"PRECIO"_s, Moneda), Qt::AlignRight);
    Alineado(Detail.Agregar<CampoInforme>(u"fldImporte"_s, QRect(7400, 0, 1600, 250), u"IMPORTE"_s, Moneda), Qt::AlignRight);
    Detail.Agregar<CampoInforme>(u"fldEstado"_s, QRect(9200, 0, 1800, 250), u"ESTADO"_s);
    // Only a 20-high slot is reserved here; DetailFormat decides for each row which taxes, if any,
    // the sub-report prints.
    Detail.Agregar<SubInforme>(u"SubImpuestos"_s, QRect(1600, 300, 4400, 20));
    Detail.Format = [this] { DetailFormat(); };

    ReportFooter.Height = 2400;
    const QList<QPair<QString, QString>> renglones{{u"Subtotal"_s, u"Subtotal:"_s},
                                                   {u"Descuento"_s, u"Descuento:"_s},
                                                   {u"Ieps"_s, u"IEPS:"_s},
                                                   {u"Iva"_s, u"IVA:"_s},
                                                   {u"Total"_s, u"Total:"_s}};
    // The five total rows start at y 100, 400, 700, 1000 and 1300, leaving top at 1600. The page
    // break is placed there and the terms at 1700 until ReportFooterFormat moves them.
    int top = 100;
    for (const auto &[nombreRenglon, titulo] : renglones) {
        Alineado(ReportFooter.Agregar<EtiquetaInforme>(u"lbl"_s + nombreRenglon, QRect(5000, top, 2300, 250), titulo),
                 Qt::AlignRight);
        Alineado(ReportFooter.Agregar<CampoInforme>(u"fld"_s + nombreRenglon, QRect(7400, top, 1600, 250)), Qt::AlignRight);
        top += 300;
    }
    // Subtotal is the only footer row bound to data: a report-wide running sum of IMPORTE. The
    // other four get their text in ReportFooterFormat.
    auto *subtotal = Control<CampoInforme>(u"fldSubtotal"_s);
    subtotal->DataField = u"IMPORTE"_s;
    subtotal->OutputFormat = Moneda;
    subtotal->SummaryType = CampoInforme::Resumen::Suma;
    subtotal->SummaryRunning = CampoInforme::Alcance::Informe;
    // The page break is created at the current top and later moved with it, so the terms print on
    // a page of their own.
    ReportFooter.Agregar<SaltoPagina>(u"PageBreak1"_s, top);
    auto *condiciones = ReportFooter.Agregar<EtiquetaInforme>(
        u"lblCondiciones"_s, QRect(0, top + 100, 9000, 250),
        u"CONDICIONES DE VENTA: los precios incluyen el flete dentro de la ciudad; las devoluciones se aceptan "
        u"dentro de los quince días siguientes a la compra, con su ticket y en su empaque original."_s);
    condiciones->CanGrow = true;
    ReportFooter.Format = [this] { ReportFooterFormat(); };

    PageFooter.Height = 400;
    PageFooter.Agregar<EtiquetaInforme>(u"lblLeyenda"_s, QRect(0, 100, 6000, 250),
                                        u"Documento de demostración del motor de reportes"_s);
    Alineado(PageFooter.Agregar<EtiquetaInforme>(u"lblPagina"_s, QRect(8200, 100, 900, 250), u"Página"_s),
             Qt::AlignRight);
    auto *numero = Alineado(PageFooter.Agregar<CampoInforme>(u"fldPagina"_s, QRect(9150, 100, 400, 250)), Qt::AlignHCenter);
    // Page number and page count come from summary types rather than data, giving "Página n de N".
    numero->SummaryType = CampoInforme::Resumen::NumeroPagina;
    PageFooter.Agregar<EtiquetaInforme>(u"lblDe"_s, QRect(9600, 100, 300, 250), u"de"_s);
    auto *total = Alineado(PageFooter.Agregar<CampoInforme>(u"fldPaginas"_s, QRect(9950, 100, 400, 250)), Qt::AlignHCenter);
    total->SummaryType = CampoInforme::Resumen::TotalPaginas;
}

void InformeDemostracion::ReportStart()
{
    ModEstandar::ConfiguraVisorReporte(*this);
    // Zeroed on each start, so a second run of the same object does not add onto the first run's
    // amounts.
    m_subtotal = Decimal();
    Control<CodigoBarrasInforme>(u"bcFolio"_s)->Caption = folio;
}

void InformeDemostracion::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void InformeDemostracion::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}

void InformeDemostracion::DetailFormat()
{
    // With no current row nothing is read or added, and the controls keep their previous state.
    if (FinDeDatos())
        return;
    // m_subtotal adds every row, cancelled ones included. With Lineas that is 222 + 2099.8 + 0 +
    // 2.25 + 189 = 2513.05.
    m_subtotal += CampoNumero(u"IMPORTE"_s);
    // A line used as free text shows no quantity and no amount.
    if (CampoNumero(u"CANTIDAD"_s).EsCero()) {
        Control<CampoInforme>(u"fldCantidad"_s)->Text.clear();
        Control<CampoInforme>(u"fldImporte"_s)->Text.clear();
    }
    const bool cancelada = Campo(u"ESTADO"_s).toString() == u"CANCELADA"_s;
    // The colour is set on every row, black included, so a cancelled line's red does not carry on
    // to the lines after it.
    for (const char *nombre : {"fldCantidad", "fldDescripcion", "fldPrecio", "fldImporte", "fldEstado"})
        Control<CampoInforme>(QString::fromLatin1(nombre))->ForeColor = cancelada ? Cancelada : QColor(Qt::black);
    Control<SubInforme>(u"SubImpuestos"_s)->Report = nullptr;
    if (m_impuestos) {
        m_arImpuestos.DataSource = m_impuestos(Campo(u"ID"_s).toInt());
        Control<SubInforme>(u"SubImpuestos"_s)->Report = &m_arImpuestos;
    }
}

void InformeDemostracion::ReportFooterFormat()
{
    // For example, 2513.05 − 10 discount + 0 IEPS + 400 IVA gives 2903.05.
    const Decimal total = m_subtotal - descuento + ieps + iva;
    const QList<QPair<QString, Decimal>> importes{
        {u"Descuento"_s, descuento}, {u"Ieps"_s, ieps}, {u"Iva"_s, iva}, {u"Total"_s, total}};
    // The subtotal is left to its summary field; only these four rows get text written here.
    for (const auto &[nombre, importe] : importes)
        Control<CampoInforme>(u"fld"_s + nombre)->Text = Formato(importe, Moneda);
    // Rows without an amount leave no gap: each shown row takes the place
    // under the one shown before it.
    int top = 100;
    for (const QString &nombre : {u"Subtotal"_s, u"Descuento"_s, u"Ieps"_s, u"Iva"_s, u"Total"_s}) {
        auto *etiqueta = Control<EtiquetaInforme>(u"lbl"_s + nombre);
        auto *campo = Control<CampoInforme>(u"fld"_s + nombre);
        // A row counts as empty when its text equals zero formatted with Moneda. Total never does.
        // With no discount and no IEPS, Subtotal, Iva and Total take y 100, 400 and 700, and top
        // ends at 1000.
        const bool vacio = campo->Text == Formato(Decimal(), Moneda) && nombre != u"Total"_s;
        etiqueta->Visible = campo->Visible = !vacio;
        if (vacio)
            continue;
        etiqueta->Top = campo->Top = top;
        top += 300;
    }
    // The break and the terms follow the last shown row. The height of top + 400 fits the 250-high
    // terms label at top + 100.
    Control<SaltoPagina>(u"PageBreak1"_s)->Top = top;
    Control<EtiquetaInforme>(u"lblCondiciones"_s)->Top = top + 100;
    ReportFooter.Height = top + 400;
}

namespace DatosDemostracion {

// The lines, in customer order; each row's values follow the column order set just below.
FilasInforme Lineas()
{
    FilasInforme f;
    f.columnas = {u"ID"_s, u"CLIENTE"_s, u"DESCRIPCION"_s, u"CANTIDAD"_s, u"PRECIO"_s, u"IMPORTE"_s, u"ESTADO"_s};
    // Amounts are read from text by Decimal::Leer rather than written as double literals, so
    // values such as 0.075 are kept as written.
    const auto d = [](const char *texto) { return QVariant::fromValue(Decimal::Leer(QString::fromLatin1(texto))); };
    f.filas = {
        {1, u"ABARROTES LA ESPERANZA"_s, u"Cuaderno profesional de raya, 100 hojas"_s, d("12"), d("18.5"), d("222"),
         u"VIGENTE"_s},
        {2, u"ABARROTES LA ESPERANZA"_s,
         u"Papel bond tamaño carta de 75 gramos, caja con diez paquetes de quinientas hojas cada uno"_s, d("2"),
         d("1049.9"), d("2099.8"), u"VIGENTE"_s},
        {3, u"ABARROTES LA ESPERANZA"_s, u"Nota: entregar por la tarde"_s, d("0"), d("0"), d("0"), u"VIGENTE"_s},
        {4, u"CAFETERÍA ÑUÑOA"_s, u"Bolígrafo punto fino azul"_s, d("30"), d("0.075"), d("2.25"), u"CANCELADA"_s},
        {5, u"CAFETERÍA ÑUÑOA"_s, u"Engrapadora de escritorio"_s, d("1"), d("189"), d("189"), u"VIGENTE"_s},
    };
    return f;
}

FilasInforme Impuestos()
{
    FilasInforme f;
    f.columnas = {u"LINEA"_s, u"IMPUESTO"_s, u"TASA"_s, u"IMPORTE"_s};
    const auto d = [](const char *texto) { return QVariant::fromValue(Decimal::Leer(QString::fromLatin1(texto))); };
    f.filas = {
        {1, u"IVA"_s, d("0.16"), d("35.52")},
        {2, u"IEPS"_s, d("0.08"), d("167.984")},
        {2, u"IVA"_s, d("0.16"), d("335.968")},
        {5, u"IVA"_s, d("0.16"), d("30.24")},
    };
    return f;
}

std::shared_ptr<OrigenDatos> ImpuestosDe(int linea)
{
    // The whole tax table is rebuilt on every call, once for each printed line.
    const FilasInforme todos = Impuestos();
    FilasInforme propios;
    propios.columnas = QStringList{u"IMPUESTO"_s, u"TASA"_s, u"IMPORTE"_s};
    for (const QVariantList &fila : todos.filas)
        if (fila.at(0).toInt() == linea)
            propios.filas << fila.mid(1);
    return std::make_shared<OrigenFilas>(propios);
}

} // namespace DatosDemostracion
