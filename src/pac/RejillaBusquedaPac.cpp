/*
 * The shared base of the PAC browse windows. The constructor lays out the label, search list,
 * search box, grid and Modificar button in twips computed from the Definicion's size, connects the
 * text and the list to Buscar, and lists every row. Buscar appends a prefix condition on the
 * chosen column to the definition's SELECT and binds the typed text; ListarTodo brings every row
 * back when the window is activated again. Both end with Ajustar, which reapplies the column
 * widths. Subclasses supply Modificar.
 */
#include "RejillaBusquedaPac.h"

#include "core/base/Controles.h"
#include "core/db/BusquedaLike.h"

#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace Controles;

// "PASSWORD" becomes "CASE WHEN COALESCE(PASSWORD, '') = '' THEN '' ELSE '********' END AS
// PASSWORD"; the alias keeps the column's name in the result.
QString MascaraPassword(const QString &columna)
{
    return u"CASE WHEN COALESCE("_s + columna + u", '') = '' THEN '' ELSE '********' END AS "_s + columna;
}

RejillaBusquedaPac::RejillaBusquedaPac(Definicion definicion, QWidget *parent)
    : RejillaCatalogo(parent), m_def(std::move(definicion))
{
    setObjectName(m_def.nombre);
    setWindowTitle(m_def.titulo);
    // No Salir button and no key closes these browsers: their frame's close
    // box does.
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The controls' rectangles follow this size, so all of them end 120 twips from the right edge:
    // Text1 starts at 3260 with width anchoTwips - 3380, and the grid starts at 120 with width
    // anchoTwips - 240.
    setFixedSize(Twips(m_def.anchoTwips), Twips(m_def.altoTwips));
    QFont negrita = font();
    negrita.setBold(true);
    Label1 = Etiqueta(this, "Label1", u"Buscar por:"_s, RectTwips(120, 180, 1100, 285), {.letra = negrita});
    cmbBuscar = CrearLista("cmbBuscar", RectTwips(1260, 150, 1900, 315), m_def.busqueda, false);
    Text1 = Caja(this, "Text1", RectTwips(3260, 150, m_def.anchoTwips - 3380, 315), {}, 0,
                 FiltroTeclas::Mayusculas::Si);
    DataGrid1 = CrearRejilla("DataGrid1", RectTwips(120, 600, m_def.anchoTwips - 240, m_def.altoTwips - 1320),
                             m_def.columnas);
    cmdModificar = Boton(this, "cmdModificar", u"&Modificar"_s,
                         RectTwips(m_def.anchoTwips - 1440, m_def.altoTwips - 615, 1215, 435));
    connect(Text1, &QLineEdit::textChanged, this, &RejillaBusquedaPac::Buscar);
    connect(cmbBuscar, &QComboBox::currentIndexChanged, this, &RejillaBusquedaPac::Buscar);
    // With no rows there is nothing to edit, so the click does nothing.
    connect(cmdModificar, &QPushButton::clicked, this, [this] {
        if (Filas() > 0)
            Modificar();
    });
    move(0, 0);
    ListarTodo();
}

void RejillaBusquedaPac::ListarTodo()
{
    Listar(m_def.consulta + u' ' + m_def.orden);
    Ajustar();
    // Without the blocker, setting the index would fire Buscar and replace the full listing with a
    // filtered one.
    const QSignalBlocker callado(cmbBuscar);
    cmbBuscar->setCurrentIndex(0);
}

void RejillaBusquedaPac::Form_Activate()
{
    // Back from the editor every row shows again; the typed text stays.
    ListarTodo();
}

void RejillaBusquedaPac::Buscar()
{
    // The column comes from the fixed items only; the text is bound, and
    // both sides are upper-cased so the prefix matches in any case on
    // either engine.
    const QString columna = cmbBuscar->currentText();
    // An empty list or any item outside the definition leaves the grid as it was.
    if (!m_def.busqueda.contains(columna))
        return;
    // The WHERE is appended to consulta as it stands, so the definition's SELECT must not carry a
    // WHERE of its own; the typed text is upper-cased before Prefijo builds the bound pattern.
    Listar(m_def.consulta + u" WHERE "_s + BusquedaLike::Condicion(u"UPPER(CAST("_s + columna + u" AS TEXT))"_s) +
               u' ' + m_def.orden,
           {QVariant(BusquedaLike::Prefijo(Text1->text().toUpper()))});
    Ajustar();
}

// Runs after every listing: a width of 0 hides the column, a negative width takes the header's
// default size, and any other width is converted from twips.
void RejillaBusquedaPac::Ajustar()
{
    const int porOmision = DataGrid1->horizontalHeader()->defaultSectionSize();
    for (int i = 0; i < m_columnas.size(); ++i) {
        const int ancho = m_columnas[i].anchoTwips;
        DataGrid1->setColumnHidden(i, ancho == 0);
        if (ancho != 0)
            AnchoColumna(i, ancho < 0 ? porOmision : Twips(ancho));
    }
}
