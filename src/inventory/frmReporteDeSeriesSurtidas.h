#pragma once

#include <QWidget>

class CajaFecha;
class QCheckBox;
class QLabel;
class QPushButton;

// "Reporte de series surtidas": the delivered serials, all of them or those
// captured between two days, in the report viewer; nothing when there are
// none. A child of the main window's area.
class frmReporteDeSeriesSurtidas : public QWidget {
    Q_OBJECT
public:
    explicit frmReporteDeSeriesSurtidas(QWidget *parent = nullptr);

    QLabel *Label3;
    QCheckBox *CHKFECHA;
    CajaFecha *dtpfecha;
    CajaFecha *dtpfechafin;
    QPushButton *cmdvisualizar;
    QPushButton *cmdSalir;

private:
    void cmdvisualizar_Click();
};

// Registers "frmReporteDeSeriesSurtidas", a child of the main window's area.
void RegistrarReporteSeriesSurtidas();
