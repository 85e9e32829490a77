#pragma once

#include "output/InformeDocumento.h"
#include "output/VistaPreviaDocumentos.h"

#include <memory>

// The note's preview layout as far as its driver sets it: the members of a
// printed document and the note's kind and table, the issuer's labels, the
// place of issue, the amount in words and the title the driver leaves as
// designed. Its rows come from the driver; it deletes nothing at its end.
class ArNotas33PreviewPrueba : public InformeDocumento, public MiembrosNotaPreview {
public:
    ArNotas33PreviewPrueba();

    // The place of issue the driver gave, as the run started: the field is
    // bound to the postal code, which the run then shows.
    QString expedidoAlEmpezar;
    void ReportStart() override;

    // The last layout the registry below created.
    static std::shared_ptr<ArNotas33PreviewPrueba> Ultimo;
    // Registers it as "ArNotas33Preview" and forgets the last one.
    static void Registrar();
};
