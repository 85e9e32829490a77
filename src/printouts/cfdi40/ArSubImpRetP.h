#pragma once

#include "output/Informe.h"

// The withheld taxes of one payment (ImpuestosP), one row per tax.
class ArSubImpRetP : public Informe {
public:
    ArSubImpRetP();

private:
    void Detail_Format();
};
