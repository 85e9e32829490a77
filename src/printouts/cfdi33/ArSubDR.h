#pragma once

#include "output/Informe.h"

// The related documents of the older invoice model: series, folio, UUID and
// date of each COMP_RELACIONADOS row the parent gives as its DataSource.
// The date prints as "mm/dd/yyyy"; a text that is no date, as stored.
class ArSubDR : public Informe {
public:
    ArSubDR();
};
