#pragma once

#include "output/Informe.h"

// The customs data of one document line: date and number of each customs
// declaration. The parent gives it the line's rows as its DataSource.
class ArDatosAduanales : public Informe {
public:
    ArDatosAduanales();
};
