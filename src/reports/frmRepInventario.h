#pragma once

#include "FiltroLista.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class VisorReporte;

// "Reportes de Inventario": the stock by warehouse, location, brand,
// section and range of article codes, all or only what is in stock; each
// "Visualizar" opens a preview of its own, even of nothing.
class frmRepInventario : public QWidget {
    Q_OBJECT
public:
    explicit frmRepInventario(QWidget *parent = nullptr);

    QLabel *Label1;
    QComboBox *cmbNombreAlmacen;
    QComboBox *txtNombreUbicacion;
    QComboBox *txtNombreMarca;
    QComboBox *txtNombreSeccion;
    QCheckBox *chckTodosArticulos;
    QComboBox *cmbArticuloInicial;
    QComboBox *cmbArticuloFinal;
    QGroupBox *Frame1;
    QCheckBox *chckDisponible;
    QPushButton *cmdvisualizar;
    QPushButton *cmdSalir;

    static inline const FiltroLista::Catalogo Almacenes{QStringLiteral("ALMACENES"), QStringLiteral("ALMACEN"),
                                                        QStringLiteral("DESCRIPCION"),
                                                        QStringLiteral("No existe ese Almacen")};
    static inline const FiltroLista::Catalogo Ubicaciones{QStringLiteral("UBICACIONES"), QStringLiteral("UBICACION"),
                                                          QStringLiteral("DESCRIPCION"),
                                                          QStringLiteral("No existe esa Ubicación")};
    static inline const FiltroLista::Catalogo Marcas{QStringLiteral("MARCAS"), QStringLiteral("MARCA"),
                                                     QStringLiteral("DESCRIPCION"),
                                                     QStringLiteral("No existe esa Marca")};
    static inline const FiltroLista::Catalogo Secciones{QStringLiteral("SECCIONES"), QStringLiteral("SECCION"),
                                                        QStringLiteral("DESCRIPCION"),
                                                        QStringLiteral("No existe esa Sección")};

    // The preview opened, or null.
    VisorReporte *Visualizar();

private:
    void Llenar();
};
