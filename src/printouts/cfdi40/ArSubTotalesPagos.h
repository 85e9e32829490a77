#pragma once

#include "output/Informe.h"

#include <QtGlobal>

// The Totales node of the receipt: each total above zero in its own frame,
// packed in the fixed order into a grid of three columns.
class ArSubTotalesPagos : public Informe {
public:
    ArSubTotalesPagos();

    // The first free slot of the grid, 0 to 10; 10 when all are taken.
    qint16 getDisponible() const;

private:
    void Detail_Format();

    bool m_tomado[11] = {};
};
