/*
 * Builds the ticket browsers' header and grids. The header's drop-down lists are filled from the
 * signed-in user's row, and the grids are made read-only and laid out by column. The mark column's
 * heading and cells are drawn as marks, and a list row's mark flips on request. A ticket's lines
 * are shown by reading its warehouse and folio from a list row and filling a second grid.
 */
#include "RejillaTickets.h"

#include "ListaTickets.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "doclines/GridDocumento.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace RejillaTickets {

bool LlenarEncabezado(QComboBox *documento, QComboBox *sucursal, QComboBox *almacen, QLineEdit *vendedor,
                      ErrorBD *error)
{
    Anotar(error, {});
    for (QComboBox *combo : {documento, sucursal, almacen})
        combo->clear();
    // Added before the query, so a failed or empty read still leaves the one document in the
    // header.
    documento->addItem(u"Ticket"_s);
    // USUARIOS.ALMACEN is a number, ALMACENES.ALMACEN its text.
    Consulta usuario(u"SELECT U.ALMACEN, U.NOMBRE, A.SUCURSAL FROM USUARIOS U "
                     u"INNER JOIN ALMACENES A ON A.ALMACEN = CAST(U.ALMACEN AS VARCHAR(5)) WHERE U.LOGIN = ?"_s);
    usuario << ModEstandar::UsuarioSesion;
    // Only a failed statement returns false; a user or warehouse with no row returns true with the
    // branch and warehouse lists empty.
    const bool leido = usuario.Ejecutar();
    if (!leido) {
        usuario.Fallo(error);
    } else if (usuario.Siguiente()) {
        almacen->addItem(usuario.Valor(0).toString().trimmed());
        vendedor->setText(usuario.Valor(1).toString().trimmed());
        sucursal->addItem(usuario.Valor(2).toString().trimmed());
    }
    // All three lists are disabled even when empty, so the header can never be edited by hand.
    for (QComboBox *combo : {sucursal, documento, almacen}) {
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
        combo->setEnabled(false);
    }
    vendedor->setReadOnly(true);
    return leido;
}

QComboBox *Lista(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &ayuda)
{
    auto *combo = new QComboBox(padre);
    combo->setObjectName(nombre);
    combo->setGeometry(lugar);
    combo->setToolTip(ayuda);
    return combo;
}

QTableWidget *Rejilla(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *grid = new QTableWidget(padre);
    grid->setObjectName(nombre);
    grid->setGeometry(lugar);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont letra(u"Arial"_s, 8);
    grid->setFont(letra);
    letra.setBold(true);
    grid->horizontalHeader()->setFont(letra);
    return grid;
}

void Configurar(QTableWidget *grid, std::initializer_list<Columna> columnas)
{
    grid->clear();
    grid->setColumnCount(int(columnas.size()));
    // The one empty row is where the fill that follows starts writing.
    grid->setRowCount(1);
    int c = 0;
    for (const Columna &columna : columnas) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(columna.titulo)));
        // The width is given in twips, as the column table lists it.
        AnchoColumna(grid, c, columna.ancho);
        ++c;
    }
}

void TituloMarca(QTableWidget *lista)
{
    static const QColor ColorMarcaTitulo(227, 54, 54);
    QTableWidgetItem *marca = lista->horizontalHeaderItem(ModMSFlexGrid::ColTicket::Marca);
    marca->setText(MarcaPuesta);
    marca->setForeground(ColorMarcaTitulo);
    marca->setTextAlignment(Qt::AlignCenter);
    DibujarMarcasEnColumna(lista, ModMSFlexGrid::ColTicket::Marca);
}

void InvertirMarca(QTableWidget *lista, int renglon, int columna)
{
    const QString marca = Celda(lista, renglon, columna);
    if (marca.isEmpty())
        return;
    // Any non-empty text other than the empty mark becomes the empty mark, so a stray value ends
    // up unmarked.
    PonerCelda(lista, renglon, columna, marca == MarcaVacia ? MarcaPuesta : MarcaVacia);
}

bool MostrarLineas(const QTableWidget *lista, int renglon, QTableWidget *lineas, ErrorBD *error)
{
    using ModMSFlexGrid::ColTicket::Almacen;
    using ModMSFlexGrid::ColTicket::Folio;
    Consulta consulta(ModMSFlexGrid::SentenciaDetTicket());
    // A cell that doesn't read as a whole number queries warehouse or folio 0 instead of failing.
    consulta << NumeroCelda(lista, renglon, Almacen).Entero().value_or(0)
             << NumeroCelda(lista, renglon, Folio).Entero().value_or(0);
    if (!ModMSFlexGrid::LlenaGridDetTicket(lineas, consulta, error))
        return false;
    // Colouring runs only after a fill that succeeded; on failure the grid is left as the fill
    // left it.
    ColoreaRenglonesGrid(lineas);
    return true;
}

} // namespace RejillaTickets
