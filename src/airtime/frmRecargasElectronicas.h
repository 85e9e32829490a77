#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The top-up a customer paid for at the counter: the clerk types the phone
// number twice, picks carrier and amount, and Aceptar sends it to the
// provider for the ticket's pending rows. Opened by the pending browser in
// new-sale mode (Action 1, the ticket this workstation charged last) or to
// resend a pending one (Action 2, VarFolio).
class frmRecargasElectronicas : public QWidget {
    Q_OBJECT
public:
    explicit frmRecargasElectronicas(QWidget *parent = nullptr);

    QLabel *LblFormasDePago;
    QLineEdit *txtNumero;
    QLabel *Label1;
    QLineEdit *txtConfirmacion;
    QLabel *Label2;
    QComboBox *cmbCompania;
    QLabel *lblarticulo;
    QComboBox *cmbArticulo;
    QPushButton *CmdGuardar;
    QPushButton *cmdCancelar;

    int Action = 0;
    qint32 VarFolio = 0;
    // COMPANIAS.ARTICULO of the chosen carrier and amount.
    QString ArticuloRecarga;

    // Run once Action (and VarFolio) are set: the carriers, and the refusal
    // of a window with no ticket to complete (then it closes). False when
    // refused.
    bool Form_Load();

    // The number boxes' key filter: digits, Backspace and Enter.
    static qint16 SoloNumerosLetras(qint16 tecla);

    // The ticket the window completes.
    qint32 Folio() const;

private:
    void LlenarCompanias();
    void cmbCompania_Click();
    void cmbArticulo_Click();
    void CmdGuardar_Click();
    void cmdCancelar_Click();
    // Leaves new-sale mode: the ticket is done with, and the counter sale,
    // when open, starts the next customer.
    void TerminarVentaNueva();
    void Requerido(QComboBox *lista, const QString &texto);

    bool m_enviando = false;
};
