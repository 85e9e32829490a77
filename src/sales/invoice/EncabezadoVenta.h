#pragma once

// The header of the sales document windows (invoice, credit note, quote):
// title, document kind, the user's branch, warehouse and name, the income
// kind, the issuer's regime and place of issue, the printout's options and
// the commands; and the user set-up that fills them for a new document.
//
// Usage: the window, which inherits ControlesEncabezado, builds it first
// with its member's texts, takes its controls with one assignment, and
// calls CargarUsuario() from its own load (after its catalogs):
//
//     EncabezadoVenta::Miembro m;
//     m.titulo = u"Módulo de Notas de Crédito"_s;
//     m.nuevo = u"Nueva Nota de Crédito"_s;
//     m.documentos = {u"Nota de Crédito"_s};
//     m_encabezado = new EncabezadoVenta(this, std::move(m), [this](auto &d, auto &e) { Reportar(d, e); });
//     static_cast<ControlesEncabezado &>(*this) = *m_encabezado;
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

// The controls the header builds, named as the windows name them. The
// windows inherit them too and take them all with one assignment once
// the piece is built.
struct ControlesEncabezado {
    QLabel *lbltitulos = nullptr;
    QComboBox *cmbDocumento = nullptr;
    QComboBox *cmbSucursal = nullptr;
    QComboBox *CmbAlmacen = nullptr;
    QLineEdit *TxtVendedor = nullptr;
    QLineEdit *txtIngresoPor = nullptr;
    QLineEdit *txtRegimen = nullptr;
    QLineEdit *txtLugarExpedicion = nullptr;
    QCheckBox *chkGarantia = nullptr;
    QCheckBox *chkServicio = nullptr;
    QCheckBox *chkPromocion = nullptr;
    QCheckBox *chkCupon = nullptr;
    QCheckBox *chkImpuestoPartida = nullptr;
    QCheckBox *chkDesgloceIva = nullptr;
    QPushButton *CmdNuevaFacturacion = nullptr;
    QPushButton *cmdGenerar = nullptr;
    QPushButton *cmdPreview = nullptr;
    QPushButton *cmdSalir = nullptr;
    // Texts of the printout the save writes; a new document keeps them.
    QLineEdit *txtDescuento = nullptr;
    QLineEdit *txtDescripRet1 = nullptr;
    QLineEdit *txtDescripRet2 = nullptr;
};

class EncabezadoVenta : public QObject, public ControlesEncabezado {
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

    QPushButton *cmdCargarTicket;

private:
    Miembro m_miembro;
    Reporte m_reportar;
};
