#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Backup of the database in service with a copy where the user says, and
// its restore from a backup file after the user's consent.
class FrmRespaldoZorvat : public QWidget {
    Q_OBJECT
public:
    explicit FrmRespaldoZorvat(QWidget *parent = nullptr);

    bool CrearRespaldo();
    void UbicarRespaldo();

    QLabel *lblTitulo;
    QLabel *lblSeleccione;
    QRadioButton *OptRespaldo;
    QRadioButton *OptRestaurar;
    QGroupBox *FrameTerminos;
    QLabel *LblAdvertencia;
    QCheckBox *ChkAcepto1;
    QCheckBox *ChkAcepto2;
    QCheckBox *ChkAcepto3;
    QCheckBox *ChkAcepto;
    QPushButton *CmdRespaldar;
    QPushButton *CmdRestaurar;
    QPushButton *cmdCancelar;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void HabilitarTerminos(bool habilitar);
    void CmdRespaldar_Click();
    void CmdRestaurar_Click();
};
