#pragma once

#include "FiltroLista.h"

#include <QWidget>

class CajaFecha;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class VisorReporte;

// "Reporte Corte de Caja": a branch or "TODOS" and a range of days; each
// "Visualizar" opens the cash cut in a preview of its own, even of nothing.
class frmRepCorteCaja : public QWidget {
    Q_OBJECT
public:
    explicit frmRepCorteCaja(QWidget *parent = nullptr);

    QComboBox *txtNombreSucursal;
    QGroupBox *Frame1;
    CajaFecha *DTPFechaDesde;
    CajaFecha *DTPFechaHasta;
    QPushButton *cmdvisualizar;
    QPushButton *cmdSalir;
    QCheckBox *chckdetallado;

    static inline const FiltroLista::Catalogo Sucursales = {
        QStringLiteral("SUCURSALES"), QStringLiteral("SUCURSAL"), QStringLiteral("DESCRIPCION"),
        QStringLiteral("No existe esa Sucursal")};

    // The preview opened, or null.
    VisorReporte *Visualizar();

private:
    void LlenarSucursales();
};
