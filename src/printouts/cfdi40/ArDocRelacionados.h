#pragma once

#include "output/Informe.h"

// The CFDI related to a document: relation type and UUID of each, with the
// series and folio this system gave the related document when it holds it.
// The parent gives it the document's COMP_RELACIONADOS rows as its
// DataSource.
class ArDocRelacionados : public Informe {
public:
    ArDocRelacionados();

private:
    void DetailFormat();
};
