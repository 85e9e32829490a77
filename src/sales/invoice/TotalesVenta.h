#pragma once

// The currency and totals of the sales document windows (invoice, credit
// note, quote): currency and exchange rate, the promissory note and its
// term, the automatic-totals switch, the amount in words and the total
// boxes (the five shown, and the older layouts' six the line routines still
// compute, kept out of sight).
//
// Usage: the window builds it on its lines tab and copies the controls into
// its members of the same names; its cajasTotales() is the piece's:
//
//     TotalesVenta::Miembro m;
//     m.palabraMoneda = ModNotasCredito::PalabraMoneda;     // the note's letter rule
//     m_totales = new TotalesVenta(this, pagina, std::move(m), chkImpuestoPartida,
//                                  [this](auto &donde, auto &e) { Reportar(donde, e); });
//     tdbTotal = m_totales->tdbTotal;  ...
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

class TotalesVenta : public QObject {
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

    QComboBox *txtMoneda;
    QComboBox *cmbTipoMoneda;
    CajaNumero *tdbTipoCambio;
    QCheckBox *chkPagare;
    CajaNumero *tdbPlazo;
    QCheckBox *ChkCalculosAutomaticos;
    QLineEdit *txtImporteLetra;
    CajaNumero *tdbSubtotal;
    CajaNumero *tdbDescuento;
    CajaNumero *TDBTotalImpuestosTraslados;
    CajaNumero *TDBTotalImpuestosRetenidos;
    CajaNumero *tdbTotal;
    CajaNumero *tdbImpuesto;
    CajaNumero *tdbRetencionISR;
    CajaNumero *tdbRetencionIVA;
    CajaNumero *tdbOtrasRetenciones;
    CajaNumero *tdbIeps;
    CajaNumero *tdbPorcentajeIva;

private:
    Miembro m_miembro;
    QCheckBox *m_chkImpuestoPartida;
    Reporte m_reportar;
};
