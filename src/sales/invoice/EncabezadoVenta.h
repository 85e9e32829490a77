#pragma once

// The header of the sales document windows (invoice, credit note, quote):
// title, document kind, the user's branch, warehouse and name, the income
// kind, the issuer's regime and place of issue, the printout's options and
// the commands; and the user set-up that fills them for a new document.
//
// Usage: the window builds it first, with its member's texts, copies the
// controls into its members of the same names, and calls CargarUsuario()
// from its own load (after its catalogs):
//
//     EncabezadoVenta::Miembro m;
//     m.titulo = u"Módulo de Notas de Crédito"_s;
//     m.nuevo = u"Nueva Nota de Crédito"_s;
//     m.documentos = {u"Nota de Crédito"_s};
//     m_encabezado = new EncabezadoVenta(this, std::move(m), [this](auto &d, auto &e) { Reportar(d, e); });
//     ...
//     m_encabezado->CargarUsuario(textos);   // branch, warehouse, seller, regime, CP,
//                                            // customers' lists, printout options
//
// The customers' lists are the boxes given to CargarUsuario (the customer
// tab's); the printout options' texts come back in Textos.

#include "core/base/ErrorBD.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CajaNumero;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class EncabezadoVenta : public QObject {
    Q_OBJECT
public:
    using Reporte = std::function<void(const QString &, const ErrorBD &)>;

    struct Miembro {
        QString titulo;         // lbltitulos
        QString nuevo;          // CmdNuevaFacturacion's caption
        QStringList documentos; // cmbDocumento's items
        QString ayudaDocumento; // cmbDocumento's tooltip
        QString ingresoPor;     // txtIngresoPor's first text
    };

    // The printout's optional texts from VARSIS (each kept when its flag is off).
    struct Textos {
        QString pagare;
        QString servicio;
        QString garantia;
        QString promociones;
        QString cupones;
    };

    // What the set-up fills besides the header.
    struct Destino {
        QComboBox *txtNombreCliente = nullptr;
        QComboBox *txtRFC = nullptr;
        QCheckBox *chkPagare = nullptr;
        CajaNumero *tdbPlazo = nullptr;
    };

    EncabezadoVenta(QWidget *ventana, Miembro miembro, Reporte reportar);

    // The user's warehouse, branch and name (locked), the branch's regime,
    // the issuer's postal code, every customer by RFC and by name, and the
    // printout's options. The assignment and regime messages are warnings:
    // the set-up goes on. False when a statement failed (reported).
    bool CargarUsuario(const Destino &destino, Textos &textos);

    QLabel *lbltitulos;
    QComboBox *cmbDocumento;
    QComboBox *cmbSucursal;
    QComboBox *CmbAlmacen;
    QLineEdit *TxtVendedor;
    QLineEdit *txtIngresoPor;
    QLineEdit *txtRegimen;
    QLineEdit *txtLugarExpedicion;
    QCheckBox *chkGarantia;
    QCheckBox *chkServicio;
    QCheckBox *chkPromocion;
    QCheckBox *chkCupon;
    QCheckBox *chkImpuestoPartida;
    QCheckBox *chkDesgloceIva;
    QPushButton *CmdNuevaFacturacion;
    QPushButton *cmdGenerar;
    QPushButton *cmdPreview;
    QPushButton *cmdCargarTicket;
    QPushButton *cmdSalir;
    // Texts of the printout the save writes; a new document keeps them.
    QLineEdit *txtDescuento;
    QLineEdit *txtDescripRet1;
    QLineEdit *txtDescripRet2;

private:
    Miembro m_miembro;
    Reporte m_reportar;
};
