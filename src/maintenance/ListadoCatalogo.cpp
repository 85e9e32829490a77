/*
 * Builds a landscape listing of one table: a title and column labels in the page header and one
 * field per column in the detail line. Preview toolbar and key handling are passed on to
 * ModEstandar.
 */
#include "ListadoCatalogo.h"

#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;

ListadoCatalogo::ListadoCatalogo(const QString &titulo, const QString &tabla, const QList<Columna> &columnas)
{
    Caption = titulo;
    Orientation = QPageLayout::Landscape;
    DataSource = std::make_shared<OrigenSql>(u"SELECT * FROM "_s + tabla + u" ORDER BY ID"_s);

    // The columns share the page's printable width.
    const int ancho = PaperSize.height() - LeftMargin - RightMargin;
    // Each column gets an equal share, drawn 30 units narrower to leave a gap: with a width of
    // 10000 and four columns, slots start at x 0, 2500, 5000 and 7500, each 2470 wide.
    const int columna = ancho / int(columnas.size());
    PageHeader.Height = 600;
    auto *encabezado = PageHeader.Agregar<EtiquetaInforme>(u"lblTitulo"_s, QRect(0, 0, ancho, 300), titulo);
    encabezado->Font.setBold(true);
    encabezado->Font.setPointSize(10);
    Detail.Height = 240;
    int x = 0;
    for (const Columna &c : columnas) {
        auto *etiqueta =
            PageHeader.Agregar<EtiquetaInforme>(u"lbl"_s + c.campo, QRect(x, 340, columna - 30, 240), c.etiqueta);
        etiqueta->Font = QFont(u"Arial"_s, 6, QFont::Bold);
        auto *campo = Detail.Agregar<CampoInforme>(c.campo, QRect(x, 0, columna - 30, 220), c.columna, c.patron);
        campo->Font = QFont(u"Arial"_s, 6);
        // Only fields with an output pattern are right-aligned; plain text keeps the default
        // alignment.
        if (!c.patron.isEmpty())
            campo->Alignment = Qt::AlignRight | Qt::AlignTop;
        x += columna;
    }
}

void ListadoCatalogo::ReportStart()
{
    ModEstandar::ConfiguraVisorReporte(*this);
}

void ListadoCatalogo::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void ListadoCatalogo::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}
