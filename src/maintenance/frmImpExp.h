#pragma once

#include "ModImportacion.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Import of articles or customers from a workbook, and the listing of
// either catalog through the report preview. The rules live in
// ModImportacion; the window asks and tells.
class frmImpExp : public QWidget {
    Q_OBJECT
public:
    explicit frmImpExp(QWidget *parent = nullptr);

    // The counts of the last import.
    qint32 totalregistros = 0;
    qint32 totalregistrados = 0;

    QLabel *Label3;
    QGroupBox *fraExportar;
    QRadioButton *OptExpArt;
    QRadioButton *OptExpCli;
    QPushButton *cmdExportar;
    QGroupBox *fraImportar;
    QRadioButton *OptArticulos;
    QRadioButton *OptClientes;
    QLabel *lblarchivo;
    QLineEdit *txtNomArchivo;
    QPushButton *cmdCargar;
    QPushButton *cmdImportar;
    QPushButton *cmdCancelar;
    QComboBox *cmbDocumento;

private:
    void cmdCargar_Click();
    void cmdImportar_Click();
    void cmdExportar_Click();
    // Tells the outcome of an import as the window shows it.
    void Informar(ModImportacion::Catalogo catalogo, const ModImportacion::Resultado &resultado);

    QString m_ultimoArchivo; // what the open dialog still holds after a cancel
};
