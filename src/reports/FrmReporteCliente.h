#pragma once

#include "ModReportes.h"

#include <QWidget>

class CajaFecha;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// What the sales and collections windows share, at the same places: the
// title, the customer boxes with the address, the report's own check box,
// the range of days, "Visualizar" and "Salir". The RFC box lies below the
// client area, where the user neither sees nor reaches it, next in the tab
// order after the range's check box; "Detallado por partida" is never shown.
class FrmReporteCliente : public QWidget {
    Q_OBJECT
public:
    QLabel *Image1;
    QLabel *Label3;
    QLabel *lblNombreCliente;
    QComboBox *txtNombreCliente;
    QLabel *LblDireccion;
    QCheckBox *CHKFECHA;
    CajaFecha *dtpfecha;
    CajaFecha *dtpfechafin;
    QPushButton *cmdvisualizar;
    QPushButton *cmdSalir;
    QLabel *lblRFC;
    QComboBox *txtRFC;
    QCheckBox *chkDetallado;

protected:
    // casilla: the name and caption of the report's own check box, above
    // the range's. The window connects cmdvisualizar.
    FrmReporteCliente(const QString &nombre, const QString &titulo, int anchoTwips, int altoTwips,
                      const char *casilla, const QString &textoCasilla, QWidget *parent);

    QCheckBox *Casilla() const { return m_casilla; }
    // The customer the boxes select, as ModReportes::ElegirCliente decides;
    // not valido once the message was shown.
    ModReportes::ClienteElegido Cliente(bool ambas) const;

private:
    void LlenarCombosClientes();

    QCheckBox *m_casilla;
    bool Borrando = false;
};
