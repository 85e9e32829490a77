/*
 * Adds in-place numeric capture to a document's line grid: one or two columns are edited through
 * CajaNumero boxes laid over the cell, and a mark column is toggled by click, space or Enter and
 * purged by an X button over its header. An event filter on the grid, its viewport and the boxes
 * routes keys, clicks and focus changes. At most one box is open at a time (m_abierta, m_renglon,
 * m_columna), and Confirmar is the only path that writes its value to the cell; moves, deletions
 * and grid focus all pass through it, and a refused text keeps the box open and stops the action.
 * Rows are counted from 1 here (row r is table row r − 1), and the line count lives in the
 * window's variable behind m_partidas.
 */
#include "CapturaPartidas.h"

#include "core/base/CajaNumero.h"
#include "core/base/Foco.h"
#include "core/base/Formato.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

const QString CapturaPartidas::PatronLinea = u"###,###,##0.00##; -###,###,##0.00##;"_s;

namespace {

// A child of the viewport so the rectangles of cells place it directly; it stays hidden until
// EditarCelda opens it and takes 4 decimals within ±999,999,999.9999.
CajaNumero *NuevaCaja(QTableWidget *grid, QAnyStringView nombre)
{
    auto *caja = new CajaNumero(grid->viewport());
    caja->setObjectName(nombre);
    caja->setPatron(u"###,###,##0.00##; -###,###,##0.00##"_s);
    caja->setDecimales(4);
    const Decimal limite = Decimal::Leer(u"999999999.9999"_s);
    caja->setMinimo(-limite);
    caja->setMaximo(limite);
    caja->hide();
    return caja;
}

// What a numeric box takes as the first character of a number.
bool EmpiezaNumero(QChar c)
{
    // Signs and the decimal point count as a start, so "-" or "." typed on a cell replaces its
    // value.
    return c.isDigit() || c == u'.' || c == u'-' || c == u'+';
}

} // namespace

CapturaPartidas::CapturaPartidas(QWidget *ventana, QTableWidget *grid, qint32 *partidas, Definicion definicion)
    : QObject(ventana), m_grid(grid), m_partidas(partidas), m_def(std::move(definicion))
{
    // The grid's own editors would open on the keys the capture handles.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // TDBNumber2 exists only when columna2 is set; otherwise it stays null, and the loop below
    // skips it when installing filters.
    TDBNumber1 = NuevaCaja(grid, "TDBNumber1");
    if (m_def.columna2 >= 0)
        TDBNumber2 = NuevaCaja(grid, "TDBNumber2");
    PicBorrar = new QToolButton(grid);
    PicBorrar->setObjectName("PicBorrar");
    PicBorrar->setToolTip(u"clic para eliminar partidas"_s);
    PicBorrar->setText(u"X"_s);
    PicBorrar->setAutoRaise(true);
    PicBorrar->setFocusPolicy(Qt::NoFocus);
    connect(PicBorrar, &QToolButton::clicked, this, &CapturaPartidas::EliminarPartidasMarcadas);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { Confirmar(); });
    // Keeps the X button over the mark column's header whenever a column is resized.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &CapturaPartidas::ColocarPicBorrar);
    for (QObject *o : {static_cast<QObject *>(m_grid), static_cast<QObject *>(m_grid->viewport()),
                       static_cast<QObject *>(TDBNumber1), static_cast<QObject *>(TDBNumber2)})
        if (o)
            o->installEventFilter(this);
    DibujarMarcasEnColumna(m_grid, m_def.columnaMarca);
    ColocarPicBorrar();
}

bool CapturaPartidas::Editable() const
{
    // With no callback every grid is editable.
    return !m_def.editable || m_def.editable();
}

CajaNumero *CapturaPartidas::CajaDe(int columna) const
{
    if (columna == m_def.columna1)
        return TDBNumber1;
    if (columna == m_def.columna2)
        return TDBNumber2;
    return nullptr;
}

int CapturaPartidas::NuevaPartida()
{
    const int renglon = *m_partidas > 0 ? AgregarRenglon(m_grid) : 1;
    ++*m_partidas;
    PonerMarca(m_grid, renglon, m_def.columnaMarca);
    return renglon;
}

void CapturaPartidas::EditarCelda(QChar caracter)
{
    // Refused when nothing is editable or there are no lines, so the blank row can never be
    // edited.
    if (!Editable() || !HayPartidas())
        return;
    const int renglon = RenglonElegido(m_grid);
    const int columna = m_grid->currentColumn();
    if (columna == m_def.columnaMarca) {
        if (caracter == u' ' || caracter == u'\r')
            MarcarPartida(renglon, columna);
        return;
    }
    CajaNumero *caja = CajaDe(columna);
    // Writes any box already open first; if that text is refused the new box does not open,
    // keeping at most one box open.
    if (!caja || !Confirmar())
        return;
    m_abierta = caja;
    m_renglon = renglon;
    m_columna = columna;
    caja->setFont(m_grid->font());
    ColocarSobreCelda(caja, m_grid, renglon, columna, true);
    // The box starts from its own cell: what it holds is never another
    // line's value.
    caja->setValor(NumeroCelda(m_grid, renglon, columna));
    caja->show();
    caja->raise();
    caja->setFocus();
    // A character that cannot begin a number edits the cell's value, as the
    // blank does.
    if (caracter.unicode() > 32 && EmpiezaNumero(caracter)) {
        caja->clear();
        caja->insert(QString(caracter));
    } else {
        caja->end(false);
    }
}

bool CapturaPartidas::Confirmar()
{
    CajaNumero *caja = m_abierta;
    // With nothing open the caller proceeds as if it were written.
    if (!caja || !caja->isVisible())
        return true;
    // A text that is no number stays in its box, refused there.
    if (!caja->Comprobar())
        return false;
    // Cleared before writing: Cerrar moves the focus to the grid, whose FocusIn calls Confirmar
    // again, and that call must find nothing open.
    m_abierta = nullptr;
    PonerCelda(m_grid, m_renglon, m_columna, Formato(caja->Valor(), PatronLinea));
    Cerrar(caja);
    // Called with the row just written, after the box is hidden.
    if (m_def.trasConfirmar)
        m_def.trasConfirmar(m_renglon);
    return true;
}

void CapturaPartidas::Cerrar(CajaNumero *caja)
{
    // A box hidden while it has the focus hands it on as Tab would, and the
    // grid would take that as a move to the next cell.
    if (caja->hasFocus())
        m_grid->setFocus();
    caja->hide();
}

void CapturaPartidas::MarcarPartida(int renglon, int columna)
{
    PonerCelda(m_grid, renglon, columna, Celda(m_grid, renglon, columna) == MarcaVacia ? MarcaPuesta : MarcaVacia);
}

void CapturaPartidas::EliminarPartida(int renglon)
{
    // Removing the last row would leave the grid with none, so a blank row is added first and one
    // row remains; the count never goes below 0.
    if (m_grid->rowCount() > 1) {
        m_grid->removeRow(renglon - 1);
    } else {
        AgregarRenglon(m_grid);
        m_grid->removeRow(renglon - 1);
    }
    if (*m_partidas > 0)
        --*m_partidas;
}

void CapturaPartidas::EliminarPartidasMarcadas()
{
    if (!Editable() || !Confirmar())
        return;
    // Walks from the bottom so removing row r leaves rows above it unshifted; with rows 2 and 3
    // marked, 3 goes first and 2 is still row 2.
    for (int r = m_grid->rowCount(); r >= 1; --r)
        if (Celda(m_grid, r, m_def.columnaMarca) == MarcaPuesta)
            EliminarPartida(r);
    if (m_def.trasEliminar)
        m_def.trasEliminar();
    Colorear();
}

void CapturaPartidas::ColocarPicBorrar()
{
    const QHeaderView *encabezado = m_grid->horizontalHeader();
    // The button is a child of the grid, not of the viewport, so the viewport's offset inside the
    // grid is added; the height of the header makes it cover that header cell.
    const int x = encabezado->sectionViewportPosition(m_def.columnaMarca) + m_grid->viewport()->x();
    PicBorrar->setGeometry(x, m_grid->frameWidth(), encabezado->sectionSize(m_def.columnaMarca),
                           encabezado->height());
    PicBorrar->raise();
    PicBorrar->show();
}

void CapturaPartidas::Colorear()
{
    ColoreaRenglonesGrid(m_grid);
}

void CapturaPartidas::Vaciar()
{
    // Closed without writing: the grid is being emptied, so its value has no cell to go to.
    CajaNumero *abierta = m_abierta;
    m_abierta = nullptr;
    if (abierta)
        Cerrar(abierta);
    VaciarGrid(m_grid);
    *m_partidas = 0;
    Colorear();
}

bool CapturaPartidas::TeclaGrid(QKeyEvent *tecla)
{
    // Only the keypad's + and − step the line; the main keyboard's signs fall through below and
    // start a number instead.
    const bool teclado = tecla->modifiers() & Qt::KeypadModifier;
    const bool mas = teclado && tecla->key() == Qt::Key_Plus;
    const bool menos = teclado && tecla->key() == Qt::Key_Minus;
    if ((mas || menos) && m_def.masMenos) {
        if (Editable() && HayPartidas() && m_def.alMasMenos)
            m_def.alMasMenos(RenglonElegido(m_grid), mas ? 1 : -1);
        // The key is taken even when nothing is editable, so keypad signs never start an edit in
        // such a grid.
        return true;
    }
    if (!Editable() || !HayPartidas())
        return false;
    if (tecla->key() == Qt::Key_Delete) {
        // A refused text in an open box blocks the deletion but still takes the key.
        if (!Confirmar())
            return true;
        EliminarPartida(RenglonElegido(m_grid));
        if (m_def.trasEliminar)
            m_def.trasEliminar();
        return true;
    }
    // Shortcuts with modifiers pass on to the window.
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString texto = tecla->text();
    // Control characters are ignored except "\r" (Enter), which toggles a mark cell or opens a box
    // with the cell's value.
    if (texto.isEmpty() || (texto.at(0).unicode() < 32 && texto.at(0) != u'\r'))
        return false;
    EditarCelda(texto.at(0));
    return true;
}

bool CapturaPartidas::TeclaCaja(CajaNumero *caja, QKeyEvent *tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Escape:
        // Closed unwritten: the cell keeps its value.
        m_abierta = nullptr;
        Cerrar(caja);
        m_grid->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Confirmar())
            m_grid->setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int renglon = m_renglon;
        const int columna = m_columna;
        if (!Confirmar())
            return true;
        m_grid->setFocus();
        // Counted from the edited cell, not the grid's current one; Up on row 1 gives 0 and Down
        // on the last row goes past the end, so the focus returns to the grid without moving.
        const int destino = renglon + (tecla->key() == Qt::Key_Down ? 1 : -1);
        if (destino >= 1 && destino <= m_grid->rowCount())
            m_grid->setCurrentCell(destino - 1, columna);
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The grid would move its current cell away from the box it keeps
        // open; a number goes on to the grid's move, which writes it.
        return !caja->Comprobar();
    default:
        return false;
    }
}

bool CapturaPartidas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == TDBNumber1 || (TDBNumber2 && objeto == TDBNumber2)) {
        if (evento->type() == QEvent::KeyPress)
            return TeclaCaja(static_cast<CajaNumero *>(objeto), static_cast<QKeyEvent *>(evento));
        // Left for another control than the grid (whose focus writes it),
        // by a click or a command: the value goes into its cell. A text
        // that is no number never gets here, the box refuses to be left.
        if (objeto == m_abierta && Foco::SalidaReal(objeto, evento) && QApplication::focusWidget() != m_grid)
            Confirmar();
        return false;
    }
    if (objeto == m_grid) {
        // Any return to the grid, by click, Tab or Cerrar, writes the open box.
        if (evento->type() == QEvent::FocusIn)
            Confirmar();
        else if (evento->type() == QEvent::KeyPress)
            return TeclaGrid(static_cast<QKeyEvent *>(evento));
        return false;
    }
    if (objeto == m_grid->viewport() && Editable() && HayPartidas()) {
        if (evento->type() == QEvent::MouseButtonDblClick) {
            EditarCelda(u' ');
            return true;
        }
        if (evento->type() == QEvent::MouseButtonPress) {
            const auto *raton = static_cast<QMouseEvent *>(evento);
            const QModelIndex indice = m_grid->indexAt(raton->position().toPoint());
            // A single left press on a mark cell toggles it; the press is not consumed, so the
            // grid still moves its current cell there.
            if (raton->button() == Qt::LeftButton && indice.isValid() && indice.column() == m_def.columnaMarca)
                MarcarPartida(indice.row() + 1, indice.column());
        }
    }
    return false;
}
