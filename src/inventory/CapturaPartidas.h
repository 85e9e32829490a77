#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CajaNumero;
class QTableWidget;
class QToolButton;
class QWidget;

// The line capture of the inventory and supplier windows' grids: two numeric
// boxes laid over the cell being edited, a mark column with a delete button
// over its header, the keypad's plus and minus, and Delete. A window owns
// its grid and its line counter and tells what its lines do in a
// Definicion; the capture owns the boxes and the button.
//
// Rows are those of ModMSFlexGrid: line r is the widget's row r - 1, and a
// grid without lines still shows one blank row.
class CapturaPartidas : public QObject {
    Q_OBJECT
public:
    struct Definicion {
        int columna1 = 2;      // the column TDBNumber1 edits
        int columna2 = 3;      // the column TDBNumber2 edits; -1 when none
        int columnaMarca = 5;
        bool masMenos = true;  // the keypad's plus and minus act
        // After a box's value was written into line r.
        std::function<void(int renglon)> trasConfirmar;
        // After one line or the marked ones were deleted.
        std::function<void()> trasEliminar;
        // The keypad's plus (+1) or minus (-1) on line r.
        std::function<void(int renglon, int signo)> alMasMenos;
        // False while the window shows a stored document: nothing is edited.
        std::function<bool()> editable;
    };

    // The grid's lines as numbers: thousands separators, two to four decimals.
    static const QString PatronLinea;

    CapturaPartidas(QWidget *ventana, QTableWidget *grid, qint32 *partidas, Definicion definicion);

    CajaNumero *TDBNumber1;
    CajaNumero *TDBNumber2 = nullptr;
    QToolButton *PicBorrar;

    // The row a new line goes into: the blank row 1 of a grid without
    // lines, else a row appended; the counter counts it and its mark is
    // the unmarked one.
    int NuevaPartida();
    // Opens the box of the current cell's column (a printable character
    // other than the blank starts a new value with it, anything else edits
    // the cell's value), or toggles the mark on the blank or Enter.
    void EditarCelda(QChar caracter);
    // Writes the open box's value into the cell it edits and closes it;
    // false when its text is no number, refused and left open.
    bool Confirmar();
    void MarcarPartida(int renglon, int columna);
    void EliminarPartida(int renglon);
    void EliminarPartidasMarcadas();
    // PicBorrar over the mark column's header again (after the grid's
    // columns changed size).
    void ColocarPicBorrar();
    void Colorear();
    // No lines: one blank row, the counter 0, no box open.
    void Vaciar();

    bool HayPartidas() const { return *m_partidas > 0; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool TeclaGrid(QKeyEvent *tecla);
    bool TeclaCaja(CajaNumero *caja, QKeyEvent *tecla);
    bool Editable() const;
    CajaNumero *CajaDe(int columna) const;
    void Cerrar(CajaNumero *caja);

    QTableWidget *m_grid;
    qint32 *m_partidas;
    Definicion m_def;
    CajaNumero *m_abierta = nullptr;
    int m_renglon = 0; // the cell the open box edits
    int m_columna = 0;
};
