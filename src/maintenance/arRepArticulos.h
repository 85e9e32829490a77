#pragma once

#include "ListadoCatalogo.h"

// Every article, as the import window lists them.
class arRepArticulos : public ListadoCatalogo {
public:
    arRepArticulos();
};
