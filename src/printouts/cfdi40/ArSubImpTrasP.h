#pragma once

#include "output/Informe.h"

// The transferred taxes of one payment (ImpuestosP), one row per tax.
class ArSubImpTrasP : public Informe {
public:
    ArSubImpTrasP();

private:
    void Detail_Format();
};
