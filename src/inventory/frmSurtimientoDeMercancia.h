#pragma once

#include "ModSurtimiento.h"

#include <QWidget>

class CajaFecha;
class CajaNumero;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Surtimiento de Mercancia": finds tickets or invoices by folio or days,
// shows whether their goods were delivered, starts the delivery of an open
// one (a press on its empty box) and prints the note of a delivered one
// again. A child of the main window's area.
class frmSurtimientoDeMercancia : public QWidget {
    Q_OBJECT
public:
    explicit frmSurtimientoDeMercancia(QWidget *parent = nullptr);

    void ConfiguraMSFGDocumento();
    void LimpiarMSFGDocumento();
    // The delivery note of a delivered document, again.
    void ReImprimeSurtido(const ModSurtimiento::DocumentoVendido &documento);

    // The grid's columns; the branch is kept out of sight.
    enum ColDocumento { Fecha = 0, Serie = 1, Folio = 2, Almacen = 3, Marca = 4, Sucursal = 5 };

    QGroupBox *FraSalidaPor;
    QLabel *lblConcepto;
    QComboBox *cmbConcepto;
    QLabel *lblSerie;
    QComboBox *cmbSerie;
    QLabel *lblFolio;
    CajaNumero *tdbFolio;
    QCheckBox *CHKFECHA;
    QLabel *lblfechas;
    CajaFecha *dtpfecha;
    CajaFecha *dtpfechafin;
    QPushButton *cmdBuscar;
    QTableWidget *MSFGDocumento;
    QPushButton *cmdReImprimir;
    QPushButton *cmdSalir;

private:
    void cmbConcepto_Click();
    void cmdBuscar_Click();
    void MSFGDocumento_MouseDown(int renglon, int columna);
    void cmdReImprimir_Click();
    bool HayDocumentos() const;
    // The document of a grid row, by its key.
    ModSurtimiento::DocumentoVendido DocumentoDe(int renglon) const;

    // The kind of document the rows are: the concept may be changed after
    // the search without changing what the rows name.
    bool m_tickets = true;
};

// Registers "frmSurtimientoDeMercancia", a child of the main window's area.
void RegistrarSurtimiento();
