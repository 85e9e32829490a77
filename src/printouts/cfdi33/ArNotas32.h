#pragma once

#include "Informe33.h"

// The printed CFDI 3.2 note: its amounts, voucher data and stamp in the
// footer of every page, the addenda alone after the last line. No action of
// the program opens it.
//
// Sections: ReportHeader, PageHeader, Detail, PageFooter, ReportFooter.
class ArNotas32 : public Informe33 {
public:
    ArNotas32();

    void ReportStart() override;

private:
    void DetailFormat();
    void PageFooterFormat();
    // The note's table among its rows: "NOTASCRED", "NOTASCARGO" or
    // "NOTASDESC"; empty when none.
    QString TablaNota() const;
};

namespace Impreso33 {

// The title of a note by its header table: "NOTA CREDITO", "NOTA CARGO",
// "NOTA DESCTO"; empty for another table.
QString TituloNota(const QString &tabla);

} // namespace Impreso33
