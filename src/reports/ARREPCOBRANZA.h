#pragma once

#include "output/Informe.h"

#include "core/base/Decimal.h"

#include <QHash>

// The collections layouts, one family: the payments of the rows with their
// invoices, cancelled payments marked "C" on a light red band, and totals
// that count each invoice once. What each member shows differently is its
// data.
class ArCobranza : public Informe {
public:
    struct Columna {
        const char16_t *titulo;
        const char16_t *control;
        const char16_t *dato;
        int ancho;
    };
    struct Miembro {
        QString titulo;
        // "Cliente:" with the customer's name and street in the page header.
        bool conCliente = true;
        // ESTATUS of a cancelled row.
        QString cancelado;
        // After STATUS, left to right.
        QList<Columna> columnas;
    };

    ArCobranza(const Miembro &miembro, FilasInforme filas);

    EtiquetaInforme *lblEmpresa;
    EtiquetaInforme *lblTitulo;
    CampoInforme *txtStatus;
    CampoInforme *txtTTotalFac;
    CampoInforme *txtTTotalAbono;
    CampoInforme *txtTTotalSaldo;
    CampoInforme *txtSaldoTotal;

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;

    static inline const QColor ColorCancelado = QColor(255, 128, 128);

private:
    void PageHeader_Format();
    void Detail_Format();
    void ReportFooter_BeforePrint();

    QString m_cancelado;
    // Over the active rows: each invoice's total once, every amount paid,
    // and each invoice's balance from its last row.
    Decimal m_totalFac;
    Decimal m_abono;
    QHash<QString, Decimal> m_saldos;
};

// Before 3.3: one customer, or all customers over a range of days.
class ARREPCOBRANZA : public ArCobranza {
public:
    explicit ARREPCOBRANZA(FilasInforme filas);
};

// Before 3.3: all customers, all time; the customer of each row in a column.
class ARREPCOBRANZATODOS : public ArCobranza {
public:
    explicit ARREPCOBRANZATODOS(FilasInforme filas);
};

// Payment receipts.
class ARREPCOBRANZAPAG : public ArCobranza {
public:
    explicit ARREPCOBRANZAPAG(FilasInforme filas);
};
