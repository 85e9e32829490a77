#pragma once

// The article search of the sales document windows (invoice, credit note,
// quote): a statement at every change of the search text, the matches over
// the lines, F5 switching the column, Esc and Down, the "?" cell opening
// the stock window, and a pick that the member turns into a line.
//
// Usage: the window, which inherits ControlesBusqueda, builds it on its
// lines tab with its member's values, takes its controls with one
// assignment, and hands the piece the keys and focus changes its event
// filter sees:
//
//     BusquedaVenta::Miembro m;
//     m.nombreCliente = txtNombreCliente;
//     m.preparar = [this](Consulta &c, const QString &col, const QString &texto) { ... };
//     m.elegir = [this](int renglon, bool porDobleClic) { ... return agregado; };
//     m_busqueda = new BusquedaVenta(this, pagina, std::move(m));
//     static_cast<ControlesBusqueda &>(*this) = *m_busqueda;
//     ...
//     if (m_busqueda->TeclaDeBusqueda(objeto, tecla)) return true;   // eventFilter
//     m_busqueda->SalirDeBusqueda(objeto);                           // on Foco::SalidaReal
//
// The statement (its match rule and price) and the pick's checks are the
// member's; the flow around them is the piece's.

#include "core/base/ErrorBD.h"

#include <QObject>
#include <QString>

#include <functional>

class Consulta;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

// The controls the article search builds, named as the windows name them. The
// windows inherit them too and take them all with one assignment once
// the piece is built.
struct ControlesBusqueda {
    QLabel *LblBuscar = nullptr;
    QComboBox *cmbBuscar = nullptr;
    QLineEdit *TxtBusqueda = nullptr;
    QTableWidget *MSFGPartidas = nullptr;
    QLabel *ImgBusqArticulo = nullptr;
};

class BusquedaVenta : public QObject, public ControlesBusqueda {
    Q_OBJECT
public:
    using Reporte = std::function<void(const QString &, const ErrorBD &)>;

    struct Miembro {
        // The name box that must hold a customer before a search runs.
        QComboBox *nombreCliente = nullptr;
        // The search statement for the column ("ARTICULO" or "DESCRIPCION")
        // and the trimmed text, into 'consulta'; false runs nothing (the
        // member told the user why, when there is something to tell).
        std::function<bool(Consulta &consulta, const QString &columna, const QString &texto)> preparar;
        // Row r (from 1) of the results chosen by a double-click or by
        // Enter: true when a line was added or raised.
        std::function<bool(int renglon, bool porDobleClic)> elegir;
        // A double-click that added nothing closes the search all the same.
        bool cerrarSiRechazaDobleClic = false;
        // The price column's heading; the grid's own when empty.
        QString encabezadoPrecio;
        // True while the lines may not change (the invoice's ticket lines).
        std::function<bool()> bloqueado;
        Reporte reportar;
    };

    BusquedaVenta(QWidget *ventana, QWidget *pagina, Miembro miembro);

    // Empties MSFGPartidas and lays it out.
    void ConfiguraMSFGPartidas();
    // Closes the search: box emptied, results hidden; the box takes the focus
    // unless the window has just lost it to another one.
    void ReiniciarBusqueda(bool enfocar = true);
    // F5: the search column switches between code and description.
    void CambiarTipoBusqueda();
    // Results on show and a row chosen.
    bool HayResultadoElegido() const;
    // Keys of the search box and of its results; true when the key was taken.
    bool TeclaDeBusqueda(QObject *objeto, QKeyEvent *tecla);
    // Leaving the results closes the search; leaving the box for them does not.
    void SalirDeBusqueda(QObject *objeto);
    // The article's stock per warehouse, in the inventory's window.
    static void MostrarExistencias(const QString &articulo);

private:
    void TxtBusqueda_Change();
    void MSFGPartidas_DblClick(int renglon, int columna);
    void MSFGPartidas_MouseDown(int renglon, int columna);
    bool Bloqueado() const;
    void SiguienteControl();

    QWidget *m_ventana;
    Miembro m_miembro;
};
