#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QKeyEvent;
class QListView;
class QModelIndex;

// The drop-down list of a search box that stays open while the user types.
// A combo box's own list is a popup that takes every key until it closes;
// this one is a plain child of the box's window laid over it, over the
// box's own entries, and never takes the focus: the box keeps the keyboard,
// and the list only follows it and answers the mouse.
class ListaDesplegable : public QObject {
    Q_OBJECT
public:
    explicit ListaDesplegable(QComboBox *caja);
    ~ListaDesplegable() override;

    // Lays the list under the box (over it when the window has no room
    // below) and shows it with the entry marked, or none for -1.
    void Abrir(int fila);
    void Cerrar();
    bool Abierta() const;
    // Marks the entry and brings it into sight; -1 marks none.
    void Seguir(int fila);
    // The marked entry, -1 for none.
    int Marcada() const;
    // The entry a page, or a step, away from the marked one, within the
    // list; from none, the first.
    int Vecina(int pasos) const;
    int Pagina() const;

    QListView *Vista() const;

    // A key reaching the box, before the box's own handling: Escape closes
    // the open list; the arrows and page keys walk it as picks (elegir gets
    // the entry walked onto, the box's text is left selected); any key that
    // types, or would type had the box's filter let it through, drops it
    // open with the entry the box's text is (entrada) marked. Tab leaves the
    // box and Delete types nothing. True when the key was taken.
    bool AtenderTecla(const QKeyEvent *evento, int entrada, const std::function<void(int)> &elegir);

protected:
    // The box moving within its window (an inner window dragged, say)
    // would leave the list behind: it closes.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

Q_SIGNALS:
    // An entry picked with the mouse; the list is already closed.
    void Elegida(int fila);

private:
    void Colocar();
    void VigilarAncestros();

    QComboBox *m_caja;
    QPointer<QListView> m_vista;          // a child of the box's window, made when first shown
    QList<QPointer<QWidget>> m_vigilados; // the box and its parents below the window
};
