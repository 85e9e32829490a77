#pragma once

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The taxpayer signs DFacture's service agreement with the seal key: the
// certificate and key files and the key password, prefilled from the
// company's row, then the signed PDF opened for reading. The opener reads
// FirmoManifiesto once the window hides.
class frmManifiestoDfacture : public QWidget {
    Q_OBJECT
public:
    // nVeces below 1: the taxpayer must sign before going on ("Más tarde"
    // is hidden).
    frmManifiestoDfacture(const QString &rfc, const QString &nombre, int nVeces, QWidget *parent = nullptr);

    // The window of the menu: the taxpayer of the company's row, and leaving
    // closes it, since nobody reads the result.
    static frmManifiestoDfacture *DelMenu();

    bool FirmoManifiesto = false;
    const QString SRfcCliente;
    const QString SNombreContribuyente;
    const int NVeces;
    bool CerrarAlSalir = false;

    // True when the data are not complete or not valid.
    bool validainformacion();

    QLabel *lblRFC;
    QLabel *lblContribuyente;
    QLabel *Label1;
    QGroupBox *Frame1;
    QLineEdit *TxtArchiCerti;
    QPushButton *cmdArchivoCer;
    QLineEdit *txtllave;
    QPushButton *cmdArchivoLlave;
    QLineEdit *txtContraseña;
    QPushButton *cmdFirmar;
    QLineEdit *TxtCertificado;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

private:
    void Cargar();
    void ElegirCertificado();
    void ElegirLlave();
    void Firmar();
    void Salir(bool firmo);
    void Vaciar();

    // Full paths: the boxes show only the files' names.
    QString m_rutaCertificado;
    QString m_rutaLlave;
};
