#pragma once

#include "RejillaCatalogo.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// The browsers of the documents a window of their own adds, views and
// cancels (purchases, supplier returns and payments, inventory movements):
// a search column, a search text that narrows the rows by prefix, and
// Agregar (F2), Visualizar (F3), Cancelar (F4) and Salir (Esc). The browser
// writes nothing: each command opens the document window in its mode with
// the current row's folio, the second column of every listing. A member
// gives its values in a Definicion and opens its document window.
class RejillaDocumentos : public RejillaCatalogo {
    Q_OBJECT
public:
    struct Definicion {
        QString nombre;        // the window's registered name
        QString nombreTitulo;  // the title label's name ("Label2")
        QString titulo;
        QString consulta;      // "SELECT ... FROM ...": the search adds its WHERE
        QString orden;         // "ORDER BY ...", of every listing
        QList<Columna> columnas;
        // The search list's entries and the expression each searches, a
        // fixed list: what is typed is only ever bound.
        QList<QPair<QString, QString>> busqueda;
        bool mayusculas = true;        // the search box upper-cases what is typed
        bool relistarAlAgregar = true;
        bool vaciarAlActivarse = true; // activation empties the search box and focuses it
        QString sinRegistrosVisualizar;
        QString tituloVisualizar;
        QString tituloSinRegistrosCancelar;
        QString tituloYaCancelado;
        // The warning of a row that is no longer "GENERADA", for its folio.
        std::function<QString(const QString &folio)> yaCancelado;
    };

    QLabel *lblTitulo;
    QLabel *Label1;
    QComboBox *cmbBuscar;
    QLineEdit *Text1;
    QTableView *DataGrid1;
    QPushButton *cmdAgregar;
    QPushButton *cmdModificar;
    QPushButton *cmdEliminar;
    QPushButton *cmdSalir;

    // Lists every document again.
    void Visualizar();

protected:
    explicit RejillaDocumentos(Definicion definicion, QWidget *parent = nullptr);

    // Opens the document window: 1 add, 2 view, 3 cancel the folio.
    virtual void AbrirDocumento(int accion, qint32 folio) = 0;
    // Whether the document window can be opened (it may belong to a
    // subsystem not built in): the commands are off while it cannot.
    virtual bool DocumentoDisponible() const { return true; }

    void Form_Activate() override;
    bool Tecla(int tecla) override;

    const Definicion m_def;

private:
    void Buscar();
    void Agregar();
    void Ver();
    void Cancelar();
    qint32 FolioActual() const;
};
