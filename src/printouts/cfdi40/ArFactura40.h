#pragma once

#include "ArDatosAduanales.h"
#include "ArDocRelacionados.h"
#include "ArImpuestosPartida.h"

#include "output/InformeDocumento.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// The printed CFDI 4.0 invoice and credit note: issuer, title, fiscal
// identifiers and receiver in the report header; one band per line with its
// keys, its taxes and customs data; the related CFDI; the totals with the
// tax summary, the QR of the stamp, both seals and the stamp's string; the
// driver's optional footers (promissory note, guarantee, coupon, service,
// promotion) and the legend with "n/N" on every page.
//
// Sections: ReportHeader, PageHeader, the empty headers GroupHeader3, 8, 7,
// 6, 5, 4, 2 and 1, Detail, GroupFooter1 (related CFDI), GroupFooter2
// (totals and fiscal block), GroupFooter4 (addenda field and promissory
// note), GroupFooter5 (guarantee), GroupFooter6 (coupon), GroupFooter7
// (service), GroupFooter8 (promotion), GroupFooter3 (addenda), PageFooter,
// ReportFooter (hidden).
class ArFactura40 : public InformeDocumento {
public:
    ArFactura40();

    // Estimated page count, computed again by every line: 1 up to 16 lines,
    // else the lines divided by 16 raised to the next whole number.
    double paginas = 0;
    // Lines formatted so far in this run.
    int Lineas() const { return m_lineas; }

    void ReportStart() override;

private:
    void ReportHeaderFormat();
    void DetailFormat();
    void GroupFooter1Format();
    void GroupFooter2Format();
    void GroupFooter3Format();
    void GroupFooter8Format();
    void PageFooterFormat();
    void ReportFooterFormat();

    // The receiver is the generic one and the taxes are not broken down.
    bool SinDesglose() const;
    // The boxes named print "0.00" when the footer of the page the
    // estimate takes for the last has found the document without breakdown.
    void CerosSinDesglose(const QStringList &campos);
    // "key - description" of a SAT catalog; empty when the key is empty or
    // not in the catalog. Each key is looked up once per run.
    QString Catalogo(const QString &tabla, const QString &clave);
    // The header row's currency is the euro.
    bool MonedaEuro() const;

    template <class T = ControlInforme> T *C(const QString &nombre) const { return Control<T>(nombre); }

    SeccionInforme *m_gf1 = nullptr;
    SeccionInforme *m_gf2 = nullptr;
    SeccionInforme *m_gf3 = nullptr;
    SeccionInforme *m_gf8 = nullptr;
    int m_lineas = 0;
    // Set by the footer of the estimated last page: the totals formatted
    // after it print their subtotal, discount and tax as "0.00".
    bool m_ceros = false;
    QString m_complemento;
    QHash<QString, QString> m_catalogos;
    std::unique_ptr<ArImpuestosPartida> m_arImpuestos;
    std::unique_ptr<ArDatosAduanales> m_arAduanales;
    std::unique_ptr<ArDocRelacionados> m_arRelacionados;
};

// Makes "ArFactura40" creatable by the print drivers (Reporte::CrearInforme).
void RegistrarArFactura40();
