#pragma once

#include "EstadoSurtimiento.h"

#include <QDialog>

#include <optional>

class CajaNumero;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Insertando Numeros de Series": the serial number of every unit of one
// line of a delivery, or "S/N" for the whole line. Its rows join the
// delivery's list only on "Aceptar"; "Salir" and the close box discard
// them. The opener fills the four line boxes and runs it with exec().
class frmSurtimientoDeSeries : public QDialog {
    Q_OBJECT
public:
    explicit frmSurtimientoDeSeries(EstadoSurtimiento &estado, QWidget *parent = nullptr);

    void ConfiguraMSFGSeries();

    // The line's records were accepted into the delivery's list.
    bool Aceptado() const { return m_aceptado; }

    int exec() override;

    CajaNumero *tdbPartida;
    QLineEdit *txtArticulo;
    QLabel *lblDescripcion;
    CajaNumero *tdbCantidad;
    QLineEdit *txtSerie;
    QPushButton *cmdAgregar;
    QPushButton *cmdSinSurtir;
    QTableWidget *MSFGSeries;
    QPushButton *cmdBorrar;
    QPushButton *cmdAceptar;
    QPushButton *cmdSalir;

protected:
    void showEvent(QShowEvent *evento) override;
    void reject() override;

private:
    void cmdAgregar_Click();
    void cmdSinSurtir_Click();
    void cmdBorrar_Click();
    void cmdAceptar_Click();
    void MostrarFilas();

    EstadoSurtimiento &m_estado;
    std::optional<CapturaSeries> m_captura;
    bool m_aceptado = false;
};
