#pragma once

#include "core/ui/RejillaCatalogo.h"

// The article browser: code, description, two prices, location and the stock
// of the user's warehouse, searched by code or description prefix. Adding,
// changing and removing are the article editor's: the browser hands it the
// row's ID with the stored brand, section and location keys.
class FrmGridArticulos : public RejillaEstandar {
    Q_OBJECT
public:
    explicit FrmGridArticulos(QWidget *parent = nullptr);

    // Rows read at a time.
    static constexpr int Pagina = 200;

    // The statement the grid lists and searches ("… WHERE <filter>" follows).
    static QString ConsultaBase();
    // The search's condition on a column of ARTICULOS, in the form each
    // engine answers from its index; its "?" take ValoresFiltro.
    static QString Filtro(const QString &columna);
    // The values of Filtro for the text typed.
    static QVariantList ValoresFiltro(const QString &texto);
    // The search's rows in the order of that index, so the first screen
    // comes without reading every match.
    static QString Orden(const QString &columna);

    void VisualizarGridArticulos() { VisualizarGrid(); }

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
    void Eliminar() override;
    QString FiltroBusqueda(const QString &columna) const override { return Filtro(columna); }
    QVariantList ValoresBusqueda(const QString &texto) const override { return ValoresFiltro(texto); }
    QString OrdenBusqueda(const QString &columna) const override { return Orden(columna); }

private:
    void AbrirEditor(qint16 accion);
};
