#pragma once

#include "EstadoSurtimiento.h"
#include "ModSurtimiento.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;

// "Modificando una partida del surtimiento ": the lines of one ticket or
// invoice, each delivered in its serial dialog; "Aceptar" stores the
// delivery once every line is ticked, marks the document in the search
// window and shows the delivery note. The opener sets the public members,
// calls CargarDocumento() and, when it found lines, exec().
class frmSurtimientoDePartidas : public QDialog {
    Q_OBJECT
public:
    explicit frmSurtimientoDePartidas(QWidget *parent = nullptr);

    // "Surtir" makes the next load read the document; emptied by it.
    QString opcion;
    qint32 folio = 0;
    QString serie;
    QString Concepto;
    // The document the search row names, by its key.
    ModSurtimiento::DocumentoVendido documento;
    // Marks the document delivered in the search window, after the commit.
    std::function<void()> MarcarDocumentoSurtido;

    // Reads the document's lines into the grid. False, having said why,
    // when it has none or the read failed: the dialog is not to be shown.
    bool CargarDocumento();
    void ConfiguraMSFGDetalle();
    void InicializarSurtimiento();
    // The delivery was stored.
    bool Surtido() const { return m_surtido; }

    const EstadoSurtimiento &Estado() const { return m_estado; }

    QLineEdit *txtSerie;
    QLineEdit *txtFolio;
    QLineEdit *txtAlmacen;
    QLineEdit *txtCliente;
    QTableWidget *MSFGDetalle;
    QPushButton *cmdAceptar;
    QPushButton *cmdSalir;

private:
    void AbrirSeries(int renglon, int columna);
    void cmdAceptar_Click();
    void LimpiarFormulario();

    EstadoSurtimiento m_estado;
    QList<ModSurtimiento::Linea> m_lineas;
    bool m_surtido = false;
};
