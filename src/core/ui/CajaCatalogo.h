#pragma once

#include "core/base/ErrorBD.h"

#include <QComboBox>
#include <QString>

#include <memory>
#include <optional>

class IndiceCompletado;
class ListaDesplegable;
class QKeyEvent;

// An editable drop-down box that names a row of another catalog by its
// description: it completes what is typed with the first description of its
// list that begins with it, shows the list while the user types, and on
// Enter, on a pick from the list and on leaving the box looks the
// description up and keeps that row's key. It refuses nothing: a
// description that names no row is reported, and the editor's accept
// refuses it.
class CajaCatalogo : public QComboBox {
    Q_OBJECT
public:
    struct Definicion {
        QString tabla;       // "MARCAS"
        QString columnaClave; // "MARCA"
        QString orden;       // the list's order: "DESCRIPCION" or the key
        QString noExiste;    // "No existe esa Marca"
        bool claveTexto = false; // the key column is text holding a number (ALMACENES)
        QString columnaTexto = QStringLiteral("DESCRIPCION"); // what the list shows: "NOMBRE" of PROVEEDORES
    };

    // borrando is the deleting flag of the form: one flag for all its boxes.
    CajaCatalogo(QWidget *padre, QAnyStringView nombre, Definicion definicion, bool *borrando);

    // Loads the descriptions with their keys, in the catalog's order. Rows
    // whose key is no number are left out (they cannot be stored).
    bool LlenarLista(ErrorBD *error = nullptr);
    // The look-up: the key of the row the text names, or the not-found
    // message (none when the definition has no text) with the key left as
    // it was. False when the read failed (reported).
    bool LlenarCampos();
    void AutoCompletar();

    // The key of the row the box names; 0 before any look-up.
    qint32 Clave() const { return m_clave; }
    void setClave(qint32 clave) { m_clave = clave; }
    // The key of the list entry the text still is, picked or completed
    // (the look-up may name another row of the same text).
    std::optional<qint32> ClaveElegida() const;
    // Shows the description and keeps the key, as when a stored row is shown.
    void Mostrar(const QString &descripcion, qint32 clave);

    // The row the text names, silently: the picked entry's row when the text
    // is still the picked entry, else the first row with that description.
    // False when the read failed.
    bool Resolver(std::optional<qint32> *clave, ErrorBD *error = nullptr) const;

    // The completion walk every look-up box shares. With the text empty or a
    // deletion pending it clears the flag and stops; otherwise the first
    // entry that begins with the text (case aside) replaces it, and what the
    // entry added stays selected so that typing goes on over it. The
    // entry's index, or -1 when none was written.
    // With an index of the box's entries, the first is found in it instead
    // of by a walk down the list.
    static int Completar(QComboBox *caja, bool *borrando, const IndiceCompletado *indice = nullptr);
    // Backspace or Delete in a box that holds text: the next completion of
    // any box sharing the flag is skipped, so a deletion is not undone.
    static void NotarBorrado(const QComboBox *caja, int tecla, bool *borrando);

    // The list that drops open as the user types, follows the completion
    // and never takes the keys from the box (Escape closes it, the arrows
    // walk it as a pick); showPopup and hidePopup open and close it.
    ListaDesplegable *Lista() const { return m_lista; }
    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    // Enter, after the list closed and the look-up ran: what the window
    // does next (add the article the box names, for one).
    void Intro();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    int Elegida() const;
    int Entrada() const; // the picked or completed entry the text still is, or -1
    // A key the box's key handling takes; false lets the key go on.
    bool AtenderTecla(QKeyEvent *tecla);
    // An entry picked from the open list, by mouse or arrow: into the box,
    // then as a pick from a combo box's own list.
    void Elegir(int fila);

    Definicion m_def;
    bool *m_borrando;
    qint32 m_clave = 0;
    int m_elegida = -1;
    int m_completada = -1; // the entry the completion wrote in
    std::shared_ptr<const IndiceCompletado> m_indice; // of the entries LlenarLista put in
    ListaDesplegable *m_lista = nullptr;
};
