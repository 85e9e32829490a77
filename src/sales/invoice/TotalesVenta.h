#pragma once

// The currency and totals of the sales document windows (invoice, credit
// note, quote): currency and exchange rate, the promissory note and its
// term, the automatic-totals switch, the amount in words and the total
// boxes (the five shown, and the older layouts' six the line routines still
// compute, kept out of sight).
//
// Usage: the window, which inherits ControlesTotales, builds it on its lines
// tab and takes its controls with one assignment; its cajasTotales() is the
// piece's:
//
//     TotalesVenta::Miembro m;
//     m.palabraMoneda = ModNotasCredito::PalabraMoneda;     // the note's letter rule
//     m_totales = new TotalesVenta(this, pagina, std::move(m), chkImpuestoPartida,
//                                  [this](auto &donde, auto &e) { Reportar(donde, e); });
//     static_cast<ControlesTotales &>(*this) = *m_totales;
//     m_totales->RecalcularTotal();                           // after an amount was typed
//
// The currency combo changes the money pattern of the boxes; leaving it
// sets a fixed exchange rate (the window calls txtMoneda_LostFocus from its
// focus handling).

#include "core/base/ErrorBD.h"

#include "doclines/AnfitrionDocumento.h"

#include <QObject>
#include <QString>

#include <functional>

class CajaNumero;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// The controls the totals area builds, named as the windows name them. The
// windows inherit them too and take them all with one assignment once
// the piece is built.
struct ControlesTotales {
    QComboBox *txtMoneda = nullptr;
    QComboBox *cmbTipoMoneda = nullptr;
    CajaNumero *tdbTipoCambio = nullptr;
    QCheckBox *chkPagare = nullptr;
    CajaNumero *tdbPlazo = nullptr;
    QCheckBox *ChkCalculosAutomaticos = nullptr;
    QLineEdit *txtImporteLetra = nullptr;
    CajaNumero *tdbSubtotal = nullptr;
    CajaNumero *tdbDescuento = nullptr;
    CajaNumero *TDBTotalImpuestosTraslados = nullptr;
    CajaNumero *TDBTotalImpuestosRetenidos = nullptr;
    CajaNumero *tdbTotal = nullptr;
    CajaNumero *tdbImpuesto = nullptr;
    CajaNumero *tdbRetencionISR = nullptr;
    CajaNumero *tdbRetencionIVA = nullptr;
    CajaNumero *tdbOtrasRetenciones = nullptr;
    CajaNumero *tdbIeps = nullptr;
    CajaNumero *tdbPorcentajeIva = nullptr;
};

class TotalesVenta : public QObject, public ControlesTotales {
    Q_OBJECT
public:
    using Reporte = std::function<void(const QString &, const ErrorBD &)>;

    struct Miembro {
        // The word the amount in words names the currency with, from the
        // text of cmbTipoMoneda; empty leaves the words as they were. None
        // set: by the key before " - " (MXN, USD, EUR).
        std::function<QString(const QString &tipoMoneda)> palabraMoneda;
    };

    TotalesVenta(QWidget *ventana, QWidget *pagina, Miembro miembro, QCheckBox *chkImpuestoPartida,
                 Reporte reportar);

    ModMSFlexGrid::CajasTotales cajasTotales() const;
    // The total and the amount in words from the amount boxes.
    void RecalcularTotal();
    void txtMoneda_Change();
    void txtMoneda_LostFocus();

private:
    Miembro m_miembro;
    QCheckBox *m_chkImpuestoPartida;
    Reporte m_reportar;
};
