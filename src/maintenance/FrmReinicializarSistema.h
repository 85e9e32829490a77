#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The About window's maintenance: the reinitialisation of the installation
// and the rewrite of the principal taxpayer's name and RFC.
class FrmReinicializarSistema : public QWidget {
    Q_OBJECT
public:
    explicit FrmReinicializarSistema(QWidget *parent = nullptr);

    // Fills the principal taxpayer's boxes from VARSIS.
    void MostrarBD();

    QGroupBox *fraReinicializar;
    QPushButton *CmdReinicializar;
    QGroupBox *fraPrincipal;
    QLabel *lblContribuyente;
    QLabel *lblRFC;
    QLineEdit *txtContribuyente;
    QLineEdit *txtRFC;
    QLabel *lblSello;
    QPushButton *CmdActualizarContribuyente;

    // The companies layout, shown when the workstation works on a company's
    // database rather than on the parent.
    QGroupBox *fraEmpresas;
    QTableWidget *DGEmpresas;
    QLabel *lblDobleClic;
    QLabel *lblContribuyenteMulti;
    QLabel *lblRFCMulti;
    QLineEdit *txtContribuyenteMultiContribuyente;
    QLineEdit *txtRFCMultiContribuyente;
    QLabel *LblDB;
    QLineEdit *TxtDB;
    QPushButton *CmdActualizarMultiContribuyente;

private:
    void CmdReinicializar_Click();
    void CmdActualizarContribuyente_Click();
    void CmdActualizarMultiContribuyente_Click();
    void DGEmpresas_DblClick(int fila);
    void LimpiarEmpresa();
    void MostrarEmpresas();

    bool m_empresas = false; // the companies layout
};
