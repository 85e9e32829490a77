#pragma once

#include "ReglasImpuestos.h"

#include <QList>
#include <QString>
#include <QWidget>

class CajaNumero;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

// "Partida Impuestos": the taxes of one line of a document being captured.
// The document window that opens it (ModMSFlexGrid::AbrirEditorImpuestos)
// sets the public values and the base, and for a change loads the line's
// rows into its grid. TEMP_IMPUESTOS is written only by "Aceptar", which
// then refreshes that window's taxes grid and totals and closes; "Salir"
// writes nothing.
class frmImpuestos : public QWidget {
    Q_OBJECT
public:
    explicit frmImpuestos(QWidget *parent = nullptr);

    // Recomputes the amount box from the rate, the range value and the base.
    void CalcularImpuesto();
    // Empties the grid and sets it up again (one blank row).
    void ConfiguraMSFGImpuestos();

    qint16 IdOrigen = 0;
    qint32 FTemporal = 0;
    qint32 IdControl = 0;
    // The mode the editor was opened in (1 new taxes, 2 a change), read when
    // it is accepted: a window's generate or preview may set
    // ModEstandar::Opcion meanwhile. 0: ModEstandar::Opcion as it stands.
    qint32 OpcionApertura = 0;
    QString codart;
    qint32 PartidaImp = 0;

    QGroupBox *fraImpuestos;
    QComboBox *txtTipoImpuesto;
    QComboBox *txtImpuesto;
    QComboBox *txtTipoFactor;
    QComboBox *txtTasaOCuota;
    CajaNumero *tdbRangoTasaOCuota;
    QWidget *updRangoTasaOCuota;
    QToolButton *updArriba;
    QToolButton *updAbajo;
    QLabel *lblRangoTasaOCuota;
    CajaNumero *tdbBaseImpuesto;
    CajaNumero *tdbImporteImpuesto;
    QPushButton *cmdAgregaImpuesto;
    QPushButton *cmdModificaImpuesto;
    QPushButton *cmdEliminaImpuesto;
    QTableWidget *MSFlexGridImpuestos;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

private:
    bool Form_Load();
    void txtTipoImpuesto_Click();
    void LlenarTasas(bool desdeFactor);
    void txtTasaOCuota_Change();
    void txtTasaOCuota_Editada(const QString &texto);
    void MoverRango(bool arriba);
    void cmdAgregaImpuesto_Click();
    void cmdModificaImpuesto_Click();
    void cmdEliminaImpuesto_Click();
    void cmdAceptar_Click();
    bool Rechazar(QWidget *caja, const QString &texto);
    void EscribirRenglon(int r, const QString &tasa);
    void LimpiarCajas();
    void RefrescarAnfitrion();
    void Reportar(const QString &donde, const ErrorBD &error);

    // 0 while the boxes add a row, else the grid row (from 1) they change.
    int m_renglonEditado = 0;
    // Stored rows deleted here, written away by "Aceptar".
    QList<ReglasImpuestos::PartidaQuitada> m_quitadas;
};
