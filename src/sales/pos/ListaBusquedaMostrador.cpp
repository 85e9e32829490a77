/*
 * Runs the counter sale's floating article search list. Buscar checks the typed text, the
 * customer, the customer's price level and the stock switch. It then reads the first page of
 * matches through ModVentaMostrador::BuscarArticulos and keeps the criteria for later pages.
 * Agregar appends each page after the m_leidas rows already shown, and scrolling to the bottom
 * while m_hayMas is set reads the next page from offset m_leidas. Enter, a double-click and a left
 * click on the picture column turn a row into an add through AlAgregar or into a stock view.
 * Escape and a successful double-click end through AlCerrar, else through Cerrar.
 */
#include "ListaBusquedaMostrador.h"

#include "ModVentaMostrador.h"

#include "core/base/Formato.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <array>

using namespace Qt::StringLiterals;
using ModVentaMostrador::ArticuloBuscado;

namespace {

const QString Patron = u"###,###,##0.00##; -###,###,##0.00##;"_s;
const QString MensajeSinSwitch =
    u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s;
const QString MensajeSinExistencias = u"No hay Existencias de Este Producto: "_s;
const QString VentanaExistencias = u"FrmExistenciasArticulos"_s;

// Formats an amount with Patron and trims surrounding blanks, so the cells hold the bare figure.
QString Numero(const Decimal &valor)
{
    return Formato(valor, Patron).trimmed();
}

} // namespace

ListaBusquedaMostrador::ListaBusquedaMostrador(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(u"MSFGPartidas"_s);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The picture every row shows in ColImagen; Agregar puts it on each new row's item.
    Imagen = style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16);
    ConfiguraMSFGPartidas();
    hide();
    connect(this, &QTableWidget::cellDoubleClicked, this, &ListaBusquedaMostrador::DobleClic);
    // Paging follows the scroll bar: reaching its maximum while another page exists reads that
    // page. SiguientePagina clears m_hayMas before reading, so further signals during the read
    // start nothing.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        if (m_hayMas && valor >= verticalScrollBar()->maximum())
            SiguientePagina();
    });
}

void ListaBusquedaMostrador::ConfiguraMSFGPartidas()
{
    struct Encabezado {
        QString texto;
        int twips;
        bool derecha;
    };
    // Nine headers in the order of the Columna enum. COSTO and TIPOARTICULO get width 0, yet
    // Agregar still fills them.
    static const std::array<Encabezado, 9> encabezados = {{
        {u"ARTICULO"_s, 1000, false},
        {u"DESCRIPCION"_s, 3000, false},
        {u"PRECIO"_s, 1000, true},
        {u"%DESCUENTO"_s, 1300, true},
        {u"EXISTENCIA"_s, 1300, true},
        {u"UBICACION"_s, 1400, false},
        {u"?"_s, 500, false},
        {u"COSTO"_s, 0, false},
        {u"TIPOARTICULO"_s, 0, false},
    }};
    // Resetting paging here means a closed list reads no further page until a new Buscar succeeds.
    m_hayMas = false;
    m_leidas = 0;
    // The sales forms' search grid, with this list's headers and widths.
    ModMSFlexGrid::ConfigurarGridBusqueda(this);
    for (int c = 0; c < int(encabezados.size()); ++c) {
        horizontalHeaderItem(c)->setText(encabezados.at(c).texto);
        ModMSFlexGrid::AnchoColumna(this, c, encabezados.at(c).twips);
    }
}

void ListaBusquedaMostrador::Cerrar()
{
    hide();
    ConfiguraMSFGPartidas();
}

bool ListaBusquedaMostrador::Vacia() const
{
    // Celda counts rows from 1, so this reads the first data row of the list.
    return ModMSFlexGrid::Celda(this, 1, ColDescripcion).isEmpty();
}

void ListaBusquedaMostrador::Buscar(const Entrada &entrada)
{
    // A blank text closes the list and resets its paging instead of searching for everything.
    if (entrada.texto.trimmed().isEmpty())
        return Cerrar();
    if (entrada.cliente.trimmed().isEmpty()) {
        Mensajes::Mostrar(ModVentaMostrador::MensajeSinCliente, Mensajes::Icono::Informacion);
        return;
    }
    ErrorBD error;
    // A failed read of the customer's price level is reported, and the list stays as it was.
    const std::optional<int> nivel = ModMSFlexGrid::NivelPrecioCliente(entrada.idCliente, &error);
    if (!nivel)
        return Reportar(error);
    if (ModMSFlexGrid::UsarExistencias().isEmpty()) {
        Mensajes::Mostrar(MensajeSinSwitch, Mensajes::Icono::Exclamacion);
        return;
    }
    const ModVentaMostrador::CriteriosBusqueda criterios{entrada.columna.trimmed(), entrada.texto, *nivel,
                                                         entrada.almacen};
    const std::optional<ModVentaMostrador::PaginaArticulos> pagina =
        ModVentaMostrador::BuscarArticulos(criterios, 0, &error);
    // An empty result with no recorded error ends quietly; only a filled ErrorBD is reported.
    if (!pagina) {
        if (error.hay())
            Reportar(error);
        return;
    }
    // Criteria and paging are replaced only after the first page was read, so a failed search
    // leaves the shown list and its next-page reads consistent.
    m_criterios = criterios;
    m_hayMas = false;
    m_leidas = 0;
    ModMSFlexGrid::VaciarGrid(this);
    // With no match the grid stays emptied but is still shown, so Vacia is true and Enter and a
    // double-click do nothing.
    if (!pagina->articulos.isEmpty()) {
        setGeometry(RectTwips(5700, 2520, 9500, 1455));
        Agregar(pagina->articulos);
    }
    m_hayMas = pagina->hayMas;
    show();
    raise();
}

// The rows are new: each cell is made with its text at once, drawn once.
void ListaBusquedaMostrador::Agregar(const QList<ArticuloBuscado> &articulos)
{
    const bool pintaba = updatesEnabled();
    setUpdatesEnabled(false);
    // New rows go after the rows already loaded. For example, 50 loaded rows and a page of 50 give
    // a rowCount of 100 and rows 50 to 99 written. setItem counts rows from 0, unlike Celda.
    int fila = m_leidas;
    setRowCount(int(m_leidas + articulos.size()));
    for (const ArticuloBuscado &a : articulos) {
        const std::array<QString, 9> textos = {
            a.articulo.trimmed(),   a.descripcion.trimmed(), Numero(a.precio), Numero(a.descuento),
            Numero(a.existencia),   a.ubicacion.trimmed(),   QString(),        Numero(a.costo),
            a.tipo.trimmed(),
        };
        for (int c = 0; c < int(textos.size()); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            if (c == ColPrecio || c == ColDescuento || c == ColExistencia)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == ColImagen)
                item->setData(Qt::DecorationRole, Imagen);
            setItem(fila, c, item);
        }
        ++fila;
    }
    m_leidas = fila;
    // Redrawing returns to its earlier state rather than being forced on, before the colouring
    // runs over all rows.
    setUpdatesEnabled(pintaba);
    ModMSFlexGrid::ColoreaRenglonesGrid(this);
}

void ListaBusquedaMostrador::SiguientePagina()
{
    // No second read while this one runs, nor after the last page.
    m_hayMas = false;
    ErrorBD error;
    const std::optional<ModVentaMostrador::PaginaArticulos> pagina =
        ModVentaMostrador::BuscarArticulos(m_criterios, m_leidas, &error);
    if (!pagina)
        return Reportar(error);
    if (!pagina->articulos.isEmpty())
        Agregar(pagina->articulos);
    m_hayMas = pagina->hayMas;
}

void ListaBusquedaMostrador::keyPressEvent(QKeyEvent *evento)
{
    // Only Escape and Return/Enter are taken over; every other key keeps the table's own
    // navigation.
    if (evento->key() == Qt::Key_Escape)
        return Terminar();
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        return Enter();
    QTableWidget::keyPressEvent(evento);
}

void ListaBusquedaMostrador::mousePressEvent(QMouseEvent *evento)
{
    // The base handler runs first, so the click also moves the current cell.
    QTableWidget::mousePressEvent(evento);
    if (evento->button() != Qt::LeftButton)
        return;
    // indexAt gives a 0-based row, while VerExistencias takes Celda's 1-based renglon; hence the
    // +1.
    const QModelIndex indice = indexAt(evento->position().toPoint());
    if (indice.isValid() && indice.column() == ColImagen)
        VerExistencias(indice.row() + 1);
}

// Rows are added one after another: the list stays open, with the focus,
// and nothing is checked here; the save checks the stock.
void ListaBusquedaMostrador::Enter()
{
    if (Vacia() || currentRow() < 0)
        return;
    const int renglon = currentRow() + 1;
    if (currentColumn() == ColImagen)
        return VerExistencias(renglon);
    if (AlAgregar)
        AlAgregar(ModMSFlexGrid::Celda(this, renglon, ColArticulo));
    setFocus();
}

void ListaBusquedaMostrador::DobleClic(int fila, int columna)
{
    Q_UNUSED(fila);
    Q_UNUSED(columna);
    // Reads the current cell rather than the signal's arguments. A double-click on the picture
    // column is skipped, because the mouse press already opened the stock view.
    if (Vacia() || currentRow() < 0 || currentColumn() == ColImagen)
        return;
    const QString existencias = ModMSFlexGrid::UsarExistencias();
    if (existencias.isEmpty()) {
        Mensajes::Mostrar(MensajeSinSwitch, Mensajes::Icono::Exclamacion);
        setFocus();
        return;
    }
    const int fila0 = currentRow();
    const QString articulo = ModMSFlexGrid::Celda(this, fila0 + 1, ColArticulo);
    // Only the value "SI" checks stock; any other non-empty value adds the article unchecked.
    if (existencias == u"SI"_s) {
        // When Lineas is unset, an empty table is passed, so the check counts no lines already in
        // the sale. The check asks for one unit.
        QTableWidget sinLineas;
        if (!ModMSFlexGrid::Validar_Existencia_Articulos_Grid(Lineas ? Lineas : &sinLineas, articulo,
                                                              m_criterios.almacen, Decimal(1))) {
            Mensajes::Mostrar(MensajeSinExistencias + articulo, Mensajes::Icono::Critico);
            // On refusal the list stays open with the cursor on the row's article cell.
            setCurrentCell(fila0, ColArticulo);
            setFocus();
            return;
        }
    }
    if (AlAgregar)
        AlAgregar(articulo);
    Terminar();
}

// The stock of every warehouse, in the inventory's window.
void ListaBusquedaMostrador::VerExistencias(int renglon)
{
    // Does nothing when the inventory window is not registered.
    if (Vacia() || !ModVentanas::Registrada(VentanaExistencias))
        return;
    // The article reaches that window through its Articulo property.
    if (QWidget *ventana = ModVentanas::Mostrar(VentanaExistencias))
        ventana->setProperty("Articulo", ModMSFlexGrid::Celda(this, renglon, ColArticulo));
}

void ListaBusquedaMostrador::Terminar()
{
    if (AlCerrar)
        AlCerrar();
    else
        Cerrar();
}

void ListaBusquedaMostrador::Reportar(const ErrorBD &error)
{
    // The error is shown over the owning window, under the article box's change-handler name.
    ModEstandar::MostrarErrorBaseDatos(window(), u"txtArticulo_Change"_s, ErrorManejado::De(error));
}
