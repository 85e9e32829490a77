#pragma once

#include "Informe33.h"

#include "output/VistaPreviaDocumentos.h"

#include <QString>

// The printed CFDI 3.3 credit, debit or discount note: issuer, the title the
// driver gives, fiscal identifiers and receiver; one band per line with its
// keys and, with the detailed printout, its taxes and customs data; the
// related CFDI; the legend on the first page; the totals, the tax summary,
// the QR, both seals and the stamp's string in the report footer.
//
// Sections: ReportHeader, PageHeader, GroupHeader1 (empty), Detail,
// GroupFooter1 (related CFDI), PageFooter, ReportFooter.
class NotaImpresa33 : public DocumentoLineas33 {
public:
    explicit NotaImpresa33(const QString &titulo);

    void ReportStart() override;

protected:
    // The note's header table: "NOTASCRED", "NOTASCARGO" or "NOTASDESC".
    virtual QString TablaNota() const = 0;
    // The legend prints on the first page, or on none.
    bool m_leyendaSoloPrimera = true;

private:
    void DetailFormat();
    void PageFooterFormat();
    void ReportFooterFormat();

    SeccionInforme *m_gf1 = nullptr;
};

class ArNotas33 : public NotaImpresa33 {
public:
    ArNotas33();
    // The note's header table; empty: the one its rows hold.
    QString Tabla;

protected:
    QString TablaNota() const override;
};

// The preview twin: titled "VISTA PREVIA", no legend, no addenda field.
class ArNotas33Preview : public NotaImpresa33, public MiembrosNotaPreview {
public:
    ArNotas33Preview();

protected:
    QString TablaNota() const override { return TABLANOTA; }
};
