#pragma once

#include "output/Informe.h"

// The taxes of one document line, printed inside the line: one row per tax
// (withheld or transferred, base, tax, factor, rate or quota, amount). The
// parent gives it the line's rows as its DataSource before every use.
class ArImpuestosPartida : public Informe {
public:
    ArImpuestosPartida();
};
