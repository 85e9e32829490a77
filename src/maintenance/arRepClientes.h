#pragma once

#include "ListadoCatalogo.h"

// Every customer, as the import window lists them.
class arRepClientes : public ListadoCatalogo {
public:
    arRepClientes();
};
