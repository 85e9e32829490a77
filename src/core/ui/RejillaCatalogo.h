#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// A browse window over one catalog table. The grid's model is filled from a
// bound statement read to its end, so no statement stays half read while the
// window is open (a half-read SQLite statement blocks other workstations'
// saves). The window lists anew each time it becomes active again, as after
// the editor it opened closes.
class RejillaCatalogo : public QWidget {
    Q_OBJECT
public:
    struct Columna {
        QString campo;
        int anchoTwips;
        QString formato = {}; // an amount's output pattern; empty shows the value as read
        // A date column: shown as every list shows dates, also where SQLite
        // gives it back as stored text. A date PostgreSQL gives back typed
        // is shown so in any column.
        bool fecha = false;
    };

    int Filas() const;
    // The text of a column of the current row; empty without rows.
    QString TextoActual(int columna) const;

protected:
    explicit RejillaCatalogo(QWidget *parent = nullptr);

    // A drop-down list of the given items; editable lets the user type.
    QComboBox *CrearLista(QAnyStringView nombre, const QRect &lugar, const QStringList &elementos, bool editable);
    QTableView *CrearRejilla(QAnyStringView nombre, const QRect &lugar, const QList<Columna> &columnas);
    // Replaces the rows with those of the statement; false when it failed
    // (reported through the error window, the grid left empty).
    bool Listar(const QString &sql, const QVariantList &valores = {});
    void AjustarColumnas();
    // Sets a column's width in pixels, widened where its header needs more,
    // so no header shows cut.
    void AnchoColumna(int columna, int ancho);
    // Lists a page of rows at a time (0: every row at once): the next page
    // is read when the user scrolls to the end of the grid. Each page is a
    // statement read to its end, so none stays half read. The statement
    // must order its rows completely.
    void Paginar(int filas) { m_pagina = filas; }

    // Runs when the window becomes active, after pending events ran.
    virtual void Form_Activate() {}
    // A key the window sees before its controls; true when it was used.
    virtual bool Tecla(int /*tecla*/) { return false; }
    // Sends the keys of every control of the window to Tecla.
    void VerTeclas();

    bool eventFilter(QObject *objeto, QEvent *e) override;

    QTableView *m_rejilla = nullptr;
    QStandardItemModel *m_modelo = nullptr;
    QList<Columna> m_columnas;

private:
    bool LeerPagina();
    int m_pagina = 0;
    bool m_hayMas = false;
    QString m_sql;
    QVariantList m_valores;
};

// The family of catalog browsers with a search column, a search text that
// narrows the rows by prefix, and the commands Agregar (F2), Modificar (F3),
// Eliminar (F4), Exportar (F7) and Salir (Esc). A member gives its values in
// a Definicion and the editor hand-off in Agregar and Modificar.
class RejillaEstandar : public RejillaCatalogo {
    Q_OBJECT
public:
    struct Definicion {
        QString nombre;      // the window's registered name
        QString titulo;      // caption of Label2
        QString consulta;    // "SELECT columns FROM table": the search adds its WHERE
        QString orden;       // "ORDER BY ..." applied to every listing
        QList<Columna> columnas;
        QStringList busqueda; // items of cmbBuscar: columns of the query
        QString tabla;        // table deleted from and exported
        QString campoClave;   // key column, column 0 of the grid
        QString preguntaEliminar; // prefix of the question, key and " --" follow
        QString tituloModificar;
        QString tituloEliminar;
        QStringList camposExportar;
        // Put before the searched column when the query joins tables ("U.").
        QString prefijoBusqueda = {};
        QVariantList valores = {}; // bound to the query's own "?", before the search's
        int pagina = 0;            // rows read at a time; 0 reads every row
    };

    QLabel *Label2;
    QLabel *Label1;
    QComboBox *cmbBuscar;
    QLineEdit *TxtBuscar;
    QTableView *DataGrid1;
    QPushButton *cmdAgregar;
    QPushButton *cmdModificar;
    QPushButton *cmdEliminar;
    QPushButton *cmdExportarDatos;
    QPushButton *cmdSalir;
    QLabel *lblDireccion;

    // Lists every row of the table again.
    void VisualizarGrid();

    // The spreadsheet export of Exportar (F7): the window, the table, its
    // columns and the label that shows the chosen path. Filled by the
    // subsystem that writes workbooks when it registers.
    static inline std::function<void(QWidget *ventana, const QString &tabla, const QStringList &campos,
                                     QLabel *lblDireccion)>
        Exportar;

protected:
    explicit RejillaEstandar(Definicion definicion, QWidget *parent = nullptr);

    // Hands the editor its mode (and key) and shows it.
    virtual void Agregar() = 0;
    virtual void Modificar(const QString &clave) = 0;
    // Why the row may not be deleted (shown under the delete title), empty
    // when it may, nothing when the check failed (reported by the member).
    // Also asked again inside the delete's transaction.
    virtual std::optional<QString> MotivoNoEliminar(const QString & /*clave*/, qint64 /*total*/)
    {
        return QString();
    }

    // Eliminar (F4): counts, asks and deletes in the grid. Members whose
    // editor deletes open it here instead.
    virtual void Eliminar();
    // The search's condition on the chosen column, with one "?" for the
    // typed text (upper case, as a BusquedaLike prefix).
    virtual QString FiltroBusqueda(const QString &columna) const;
    // What the condition's "?" take for the typed text; a member whose
    // condition takes more values gives them here.
    virtual QVariantList ValoresBusqueda(const QString &texto) const;
    // The order of the search's rows; the member's order unless it lists
    // a search in the order of the index that answers it.
    virtual QString OrdenBusqueda(const QString & /*columna*/) const { return m_def.orden; }

    void Form_Activate() override;
    bool Tecla(int tecla) override;

    const Definicion m_def;

private:
    void Buscar();
    void ConfigurarGrid();
    void cmdModificar_Click();
    void cmdExportarDatos_Click();
    // Rows in the table; -1 when the count failed (reported).
    qint64 Total();
    bool Borrar(const QString &clave);
};
