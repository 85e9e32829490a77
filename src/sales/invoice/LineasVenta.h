#pragma once

// The line grid of the sales document windows (invoice, credit note, quote):
// lines edited in place over their cells, marked and removed with their
// taxes, the taxes grid and the totals refreshed after each change.
//
// Usage: the window builds it on its lines tab with its member's values and
// copies the controls into its members of the same names:
//
//     LineasVenta::Miembro m;
//     m.origen = Origen::NotaCredito;
//     m.nombreGrid = "MSFGNotaDeCredito";
//     m.editaDescripcion = m.editaPrecio = false;              // quantity only
//     m.alSalirCantidad = [this](int r, const Decimal &q) { ... };   // the member's check
//     m_lineas = new LineasVenta(this, *this, pagina, RectTwips(120, 540, 15720, 2880), std::move(m));
//     MSFGNotaDeCredito = m_lineas->grid;  TDBNumber1 = m_lineas->TDBNumber1;  ...
//
// The counters are the origin's (ContadoresDe); the window resets them. The
// grid's layout comes from ConfigurarGridLineas (ConfiguraGrid at set-up).
// The host lends the taxes grid and the totals boxes (AnfitrionDocumento).

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class CajaNumero;
class QEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class QWidget;

namespace ModMSFlexGrid {
class AnfitrionDocumento;
}

class LineasVenta : public QObject {
    Q_OBJECT
public:
    using Reporte = std::function<void(const QString &, const ErrorBD &)>;

    // What a window's lines do differently.
    struct Miembro {
        int origen = 0;
        const char *nombreGrid = "";
        // Cells opened besides the quantity: the description (TxtDesart) and
        // the price (TDBNumber2, with the user's price permission).
        bool editaDescripcion = true;
        bool editaPrecio = true;
        // The pattern a committed quantity is written with; empty:
        // "#################0.000000" (no thousands separators).
        QString patronCantidad;
        // The quantity box is left with a new quantity for row r: the
        // member's check (stock, the credited invoice). A refusal puts the
        // old quantity back through RestaurarCantidad.
        std::function<void(int renglon, const Decimal &nueva)> alSalirCantidad;
        // The discount percentage row r is recomputed at in place of its
        // article's in the catalog (the credit note's: what the credited
        // invoice gave it), into *porcentaje; left empty, the catalog's.
        // False (reported) stops the recomputation, as a failed read does.
        std::function<bool(int renglon, std::optional<Decimal> *porcentaje)> porcentajeDescuento;
        // True while the lines may not change (the invoice's ticket lines).
        std::function<bool()> bloqueado;
        // An edit of a line whose article left the catalog is refused with a
        // message; otherwise the line's other values stay as they are.
        bool rechazarArticuloAusente = false;
        // Removing lines steps the control counter back with the count (a
        // new line still takes a number above every one in use).
        bool bajarControlAlBorrar = true;
        // The window's variables of the line being recomputed (its
        // Articulo and precio).
        QString *articulo = nullptr;
        Decimal *precio = nullptr;
        // The last line went (the grid shows its blank row).
        std::function<void()> alVaciar;
        Reporte reportar;
    };

    LineasVenta(QWidget *ventana, ModMSFlexGrid::AnfitrionDocumento &anfitrion, QWidget *pagina,
                const QRect &lugarGrid, Miembro miembro);

    // The grid's layout of the origin, one blank row.
    void ConfiguraGrid();
    // Opens the box of the current cell; 'codigo' is the character typed,
    // 32 for a double-click.
    void EditarCelda(int codigo);
    // "q" becomes "þ", any other text "q".
    void MarcarPartida(int renglon, int columna);
    // Removes the marked lines with their taxes and recomputes the totals.
    void EliminarPartidasMarcadas();
    // An open numeric box's value into its cell, then the line and totals.
    void ConfirmarCajaNumero();
    // The line's discount, amount and taxes for 'cantidad' and 'precio';
    // false (reported) when a statement failed or the edit was refused.
    bool RecalcularPartida(int renglon);
    // The taxes grid and every total after the lines' taxes changed; false
    // (reported) when a statement failed.
    bool RefrescarImpuestosYTotales(const QString &donde);
    // The stock check of a quantity typed in row r (the invoice's and the
    // quote's alSalirCantidad): when the business manages stock, the
    // warehouse (its box's text) must hold it, the line's own quantity
    // counted as replaced; a refusal restores the old quantity and says so.
    void RevisarExistencias(int renglon, const Decimal &nueva, const QString &almacen);
    // The cell row r had before the edit goes back, the box closes.
    void RestaurarCantidad(int renglon, const QString &anterior);
    // The row the open box edits (from 1).
    int RenglonCaja() const { return m_renglonCaja; }

    // A box or an editor laid over cell (r, c) of a grid: as wide as the
    // cell, and as high when 'alto'.
    static void ColocarSobreCelda(QWidget *editor, const QTableWidget *grid, int renglon, int columna,
                                  bool alto);

    QTableWidget *grid;
    QLineEdit *TxtDesart;
    CajaNumero *TDBNumber1;
    CajaNumero *TDBNumber2;
    QToolButton *PicBorrar;
    QLabel *ImgArticulo;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool EventoLineas(QObject *objeto, QEvent *evento);
    bool TeclaEnCaja(QWidget *caja, int tecla);
    void TxtDesart_LostFocus();
    bool Bloqueado() const;
    qint32 &Partidas() const;

    ModMSFlexGrid::AnfitrionDocumento &m_anfitrion;
    Miembro m_miembro;
    // The window's class, so that nothing is handled once it is being
    // destroyed and its controls go one by one.
    const QMetaObject *m_tipoVentana;
    QString m_articulo;
    Decimal m_precio;
    int m_renglonCaja = 0;
    int m_columnaCaja = 0;
};
