#pragma once

#include "ArSubImpTrasDR.h"

// The withheld taxes of one related document (ImpuestosDR).
class ArSubImpRetDR : public ArSubImpTrasDR {
public:
    ArSubImpRetDR();
};
