#pragma once

#include <QWidget>

class QCheckBox;
class QDateEdit;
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
    QDateEdit *dtpfecha;
    QDateEdit *dtpfechafin;
    QPushButton *cmdvisualizar;
    QPushButton *cmdSalir;

private:
    void cmdvisualizar_Click();
};

// Registers "frmReporteDeSeriesSurtidas", a child of the main window's area.
void RegistrarReporteSeriesSurtidas();
