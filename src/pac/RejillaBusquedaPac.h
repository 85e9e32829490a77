#pragma once

#include "core/ui/RejillaCatalogo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The browse windows over the PAC tables: a search column from a fixed list,
// a search text that narrows the rows by prefix at every keystroke, the
// grid, and Modificar. The statements never bring a password to the grid:
// they show a mask in its place, so no cell can reveal one.
class RejillaBusquedaPac : public RejillaCatalogo {
    Q_OBJECT
public:
    struct Definicion {
        QString nombre;          // the window's registered name
        QString titulo;          // the caption
        QString consulta;        // "SELECT columns FROM table": the search adds its WHERE
        QString orden;           // "ORDER BY ..." of every listing
        QList<Columna> columnas; // width 0 hides a column, -1 keeps the grid's default
        QStringList busqueda;    // items of cmbBuscar: columns of the table
        int anchoTwips;
        int altoTwips;
    };

    QLabel *Label1;
    QComboBox *cmbBuscar;
    QLineEdit *Text1;
    QTableView *DataGrid1;
    QPushButton *cmdModificar;

    // The column's text of the current row, empty without rows.
    using RejillaCatalogo::TextoActual;

protected:
    explicit RejillaBusquedaPac(Definicion definicion, QWidget *parent = nullptr);

    // Every row of the table, the widths, and the search column back on its
    // first item.
    void ListarTodo();
    virtual void Modificar() = 0;

    void Form_Activate() override;

private:
    void Buscar();
    void Ajustar();

    const Definicion m_def;
};

// The password column of a PAC table as the grids show it: a mask when one
// is set, empty when none is.
QString MascaraPassword(const QString &columna);
