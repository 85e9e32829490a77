#pragma once

#include "core/base/ErrorBD.h"

#include <QPixmap>
#include <QString>

class CajaNumero;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace ModMSFlexGrid {

// The totals controls of the invoice, note and quote windows, under the
// names those windows give them. The counter sale has none (all null).
struct CajasTotales {
    CajaNumero *tdbSubtotal = nullptr;
    CajaNumero *tdbImpuesto = nullptr;
    CajaNumero *tdbDescuento = nullptr;
    CajaNumero *tdbTotal = nullptr;
    CajaNumero *tdbRetencionISR = nullptr;
    CajaNumero *tdbRetencionIVA = nullptr;
    CajaNumero *tdbOtrasRetenciones = nullptr;
    CajaNumero *tdbIeps = nullptr;
    CajaNumero *tdbPorcentajeIva = nullptr;
    CajaNumero *TDBTotalImpuestosTraslados = nullptr;
    CajaNumero *TDBTotalImpuestosRetenidos = nullptr;
    QLineEdit *txtImporteLetra = nullptr;
    QComboBox *cmbTipoMoneda = nullptr;
    QComboBox *txtMoneda = nullptr;
    QCheckBox *chkImpuestoPartida = nullptr;

    bool hay() const { return tdbTotal != nullptr; }
};

// What a document window (invoice 1, credit note 2, quote 3, counter sale 4)
// lends the line routines and the tax editor. A window registers itself for
// as long as it lives, so the editor and the quote transfer find the window
// of an origin without knowing its class.
class AnfitrionDocumento {
public:
    explicit AnfitrionDocumento(int origen);
    virtual ~AnfitrionDocumento();
    AnfitrionDocumento(const AnfitrionDocumento &) = delete;
    AnfitrionDocumento &operator=(const AnfitrionDocumento &) = delete;

    int origen() const { return m_origen; }

    virtual QWidget *ventana() = 0;
    // MSFGFactura, MSFGNotaDeCredito, MSFGCotizacion or MSFGMostrador.
    virtual QTableWidget *gridLineas() = 0;
    // MSFlexGridImpuestos.
    virtual QTableWidget *gridImpuestos() = 0;
    // Empties the taxes grid and sets it up again (one blank row).
    virtual void ConfiguraMSFGImpuestos() = 0;
    // The picture a new line shows in its picture column (ImgArticulo).
    virtual QPixmap imagenArticulo() const = 0;
    // The invoice's "load tickets" button, disabled once a line is added;
    // null in the other windows.
    virtual QPushButton *cmdCargarTicket() { return nullptr; }
    virtual CajasTotales cajasTotales() = 0;
    // The counter sale's own totals after its taxes changed
    // (CalculaImportesMostrador, then CalculaImpuestosMostrador).
    virtual void RecalcularTotalesPropios() {}
    // The invoice's document kind (its TipoDocumento).
    virtual void PonerTipoDocumento(const QString &tipo) { Q_UNUSED(tipo); }

private:
    int m_origen;
};

// The living window of the origin; the most recently made one when several
// are (tests), null when none.
AnfitrionDocumento *AnfitrionDe(int origen);

// Opens (or brings up) the invoice window by its name for lines copied into
// it; null, with the refusal in error, when it is not there.
AnfitrionDocumento *MostrarFactura(ErrorBD *error);

} // namespace ModMSFlexGrid
