#pragma once

#include "output/Informe.h"

#include <QString>

// The transferred taxes of one related document (ImpuestosDR), one row per
// tax, under their own heading.
class ArSubImpTrasDR : public Informe {
public:
    ArSubImpTrasDR();

protected:
    // The withheld list differs only in its title and row height.
    ArSubImpTrasDR(const QString &titulo, int altoDetalle);

private:
    void Detail_Format();
};
