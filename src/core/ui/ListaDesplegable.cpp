/*
 * Shows the combo box's own model in a QListView made on first opening as a child of the box's
 * window, and moved to the new window if the box has changed windows. The list floats over the
 * window without the keyboard grab of a popup. The box's key handling is expected to pass each key
 * to AtenderTecla first: typing opens the list, the arrows walk it through the caller's elegir
 * followed by Seguir, and Escape closes it. A mouse click closes it and emits Elegida. Colocar
 * sizes and places the list on every opening, and VigilarAncestros watches the box and its parents
 * so that moving or resizing any of them closes the list.
 */
#include "ListaDesplegable.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

using namespace Qt::StringLiterals;

ListaDesplegable::ListaDesplegable(QComboBox *caja) : QObject(caja), m_caja(caja) {}

ListaDesplegable::~ListaDesplegable()
{
    // The view belongs to the window rather than to this object, so it is deleted here. If the
    // window has already deleted it, the QPointer is null and the delete does nothing.
    delete m_vista.data();
}

bool ListaDesplegable::Abierta() const
{
    return m_vista && m_vista->isVisible();
}

void ListaDesplegable::Abrir(int fila)
{
    // An empty box shows nothing; Colocar's height also counts on at least one row.
    if (m_caja->count() == 0)
        return;
    QWidget *ventana = m_caja->window();
    if (!m_vista) {
        m_vista = new QListView(ventana);
        m_vista->setObjectName(m_caja->objectName() + u"Lista"_s);
        m_vista->hide();
        // Neither the list nor anything in it takes the focus, by click or
        // otherwise: the keys go on reaching the box.
        m_vista->setFocusPolicy(Qt::NoFocus);
        m_vista->viewport()->setFocusPolicy(Qt::NoFocus);
        m_vista->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        m_vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_vista->setSelectionMode(QAbstractItemView::SingleSelection);
        // A hundred thousand articles are laid out from one row's height.
        m_vista->setUniformItemSizes(true);
        connect(m_vista, &QListView::clicked, this, [this](const QModelIndex &indice) {
            // Closing before emitting means a receiver of Elegida already finds the list shut.
            Cerrar();
            Q_EMIT Elegida(indice.row());
        });
    } else if (m_vista->parentWidget() != ventana) {
        m_vista->setParent(ventana);
    }
    // The box's model may have been replaced since the last opening, and the root index and column
    // are copied on every opening for the same reason.
    if (m_vista->model() != m_caja->model())
        m_vista->setModel(m_caja->model());
    m_vista->setRootIndex(m_caja->rootModelIndex());
    m_vista->setModelColumn(m_caja->modelColumn());
    VigilarAncestros();
    Colocar();
    m_vista->show();
    m_vista->raise();
    Seguir(fila);
}

void ListaDesplegable::VigilarAncestros()
{
    QList<QPointer<QWidget>> ancestros;
    // Collects the box and each of its parents up to, but not including, the window. An unchanged
    // chain keeps its filters; otherwise the old filters are removed from the widgets still alive
    // and new ones are installed.
    for (QWidget *w = m_caja; w && !w->isWindow(); w = w->parentWidget())
        ancestros.append(w);
    if (ancestros == m_vigilados)
        return;
    for (const QPointer<QWidget> &w : std::as_const(m_vigilados))
        if (w)
            w->removeEventFilter(this);
    m_vigilados = ancestros;
    for (const QPointer<QWidget> &w : std::as_const(m_vigilados))
        w->installEventFilter(this);
}

bool ListaDesplegable::eventFilter(QObject *objeto, QEvent *evento)
{
    // The event is only observed: it goes on to its widget whatever is done here.
    if ((evento->type() == QEvent::Move || evento->type() == QEvent::Resize) && Abierta())
        Cerrar();
    return QObject::eventFilter(objeto, evento);
}

void ListaDesplegable::Colocar()
{
    QWidget *ventana = m_vista->parentWidget();
    const QPoint debajo = m_caja->mapTo(ventana, QPoint(0, m_caja->height()));
    // The row height comes from the view, or from the box's font height plus 4 when the view
    // cannot measure a row.
    int renglon = m_vista->sizeHintForRow(0);
    if (renglon <= 0)
        renglon = m_caja->fontMetrics().height() + 4;
    const int marco = 2 * m_vista->frameWidth();
    // The list shows at most maxVisibleItems rows, and at least one. With 30 entries, 10 visible
    // items, 18-pixel rows and a 2-pixel frame, the height is 10×18+4 = 184.
    int alto = qMin(m_caja->count(), qMax(1, m_caja->maxVisibleItems())) * renglon + marco;
    const int libreAbajo = ventana->height() - debajo.y();
    const int libreArriba = debajo.y() - m_caja->height();
    int y = debajo.y();
    // The list flips above the box only when it does not fit below and there is more room above.
    // For example, with a 400-pixel window, the box's bottom at 350 and a box height of 20, there
    // are 50 pixels below and 330 above. The list then keeps its 184 pixels and starts at y = 146,
    // ending at the box's top.
    if (alto > libreAbajo && libreArriba > libreAbajo) {
        alto = qMin(alto, libreArriba);
        y = libreArriba - alto;
    } else {
        // Below the box, the height is clamped to the room left but never drops under one row plus
        // the frame, even if that runs past the window's bottom.
        alto = qMin(alto, qMax(libreAbajo, renglon + marco));
    }
    m_vista->setGeometry(debajo.x(), y, m_caja->width(), alto);
}

void ListaDesplegable::Cerrar()
{
    if (m_vista)
        m_vista->hide();
}

void ListaDesplegable::Seguir(int fila)
{
    if (!m_vista)
        return;
    // A row outside the list gives an invalid index, which clears the marking.
    const QModelIndex indice =
        fila >= 0 && fila < m_caja->count()
            ? m_caja->model()->index(fila, m_caja->modelColumn(), m_caja->rootModelIndex())
            : QModelIndex();
    if (!indice.isValid()) {
        m_vista->selectionModel()->clear();
        return;
    }
    m_vista->setCurrentIndex(indice);
    m_vista->scrollTo(indice, QAbstractItemView::PositionAtTop);
}

int ListaDesplegable::Marcada() const
{
    if (!m_vista || !m_vista->selectionModel())
        return -1;
    const QModelIndex actual = m_vista->selectionModel()->currentIndex();
    return actual.isValid() ? actual.row() : -1;
}

int ListaDesplegable::Pagina() const
{
    // A page is one row fewer than the visible rows, so with 10 visible, PageDown moves 9 and
    // keeps the last row of the previous view in sight.
    return qMax(1, m_caja->maxVisibleItems() - 1);
}

int ListaDesplegable::Vecina(int pasos) const
{
    const int total = m_caja->count();
    if (total == 0)
        return -1;
    const int marcada = Marcada();
    if (marcada < 0)
        return 0;
    // The step is clamped to the list: with entry 3 marked and a page of 9, PageUp lands on 0.
    return qBound(0, marcada + pasos, total - 1);
}

QListView *ListaDesplegable::Vista() const
{
    return m_vista.data();
}

bool ListaDesplegable::AtenderTecla(const QKeyEvent *evento, int entrada,
                                    const std::function<void(int)> &elegir)
{
    const int tecla = evento->key();
    const bool abierta = Abierta();
    if (tecla == Qt::Key_Escape && abierta) {
        Cerrar();
        return true;
    }
    // With Alt held, the arrow and page keys are not taken here and go on to the box.
    if (abierta && !(evento->modifiers() & Qt::AltModifier)) {
        int pasos = 0;
        switch (tecla) {
        case Qt::Key_Up:
            pasos = -1;
            break;
        case Qt::Key_Down:
            pasos = 1;
            break;
        case Qt::Key_PageUp:
            pasos = -Pagina();
            break;
        case Qt::Key_PageDown:
            pasos = Pagina();
            break;
        default:
            break;
        }
        if (pasos != 0) {
            const int fila = Vecina(pasos);
            // The caller handles the pick first and the list marks the same row after it.
            // Selecting the text afterwards makes the next typed character replace it.
            elegir(fila);
            Seguir(fila);
            if (QLineEdit *linea = m_caja->lineEdit())
                linea->selectAll();
            return true;
        }
    }
    // The list opens for any key that carries text except Tab, Backtab, Escape and Delete. False
    // is still returned, so the key also reaches the box.
    if (!abierta && !evento->text().isEmpty() && tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab &&
        tecla != Qt::Key_Escape && tecla != Qt::Key_Delete)
        Abrir(entrada);
    return false;
}
