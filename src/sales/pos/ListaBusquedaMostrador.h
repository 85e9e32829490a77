#pragma once

#include "BusquedaMostrador.h"

#include <QPixmap>
#include <QTableWidget>

#include <functional>

// The counter sale's article search list (MSFGPartidas): it floats over the
// sale window and shows the matches of the article box, a page at a time,
// the next page read when the list is scrolled to its end. The window
// embeds it and fills in what it must do itself:
// - AlAgregar: the sale's add of an article code (LlenarTabla), called by
//   Enter on a row and by a double-click that passed the stock check;
// - AlCerrar: after a double-click's add and on Escape, the window empties
//   txtArticulo, gives it the focus and closes the list
//   (OcultarBusquedaArticulos, which calls Cerrar); unset, the list only
//   closes;
// - Lineas: the sale's line grid (MSFGMostrador), whose lines of an
//   article count in the stock check;
// - Imagen: the picture of column 6, the row's stock-view button.
class ListaBusquedaMostrador : public QTableWidget {
    Q_OBJECT
public:
    explicit ListaBusquedaMostrador(QWidget *parent = nullptr);

    // Columns of the list.
    enum Columna {
        ColArticulo,
        ColDescripcion,
        ColPrecio,
        ColDescuento,
        ColExistencia,
        ColUbicacion,
        ColImagen,
        ColCosto,
        ColTipo,
    };

    // What the window reads from its controls when txtArticulo changes.
    struct Entrada {
        QString texto;        // txtArticulo
        QString columna;      // cmbBuscar: "ARTICULO" or "DESCRIPCION"
        QString cliente;      // txtNombreCliente's text
        qint32 idCliente = 0; // the customer its last look-up found
        qint32 almacen = 0;   // CmbAlmacen: the sale's warehouse
    };

    std::function<void(const QString &articulo)> AlAgregar;
    std::function<void()> AlCerrar;
    QTableWidget *Lineas = nullptr;
    QPixmap Imagen;

    // Headers, widths, the header row and one blank row.
    void ConfiguraMSFGPartidas();
    // The list hidden and laid out anew.
    void Cerrar();
    // The search of a change of txtArticulo: a blank text closes the list;
    // with no customer, or the stock switch never set, a message and the
    // list as it was; else the first page of matches, the list shown even
    // when nothing matched.
    void Buscar(const Entrada &entrada);
    // No match on show: the first row's description is empty.
    bool Vacia() const;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    void Agregar(const QList<ModVentaMostrador::ArticuloBuscado> &articulos);
    void SiguientePagina();
    void Enter();
    void DobleClic(int fila, int columna);
    void VerExistencias(int renglon);
    void Terminar();
    void Reportar(const ErrorBD &error);

    ModVentaMostrador::CriteriosBusqueda m_criterios;
    int m_leidas = 0;
    bool m_hayMas = false;
};
