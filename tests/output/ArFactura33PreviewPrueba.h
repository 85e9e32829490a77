#pragma once

#include "output/InformeDocumento.h"

#include <QStringList>

#include <memory>

// The invoice's preview layout as far as its driver sets it: the sections
// ReportHeader, PageHeader, GroupHeader7 to 1, Detail, GroupFooter1 to 7,
// PageFooter, ReportFooter, and the controls it names, under their names.
// Its rows come from the driver; it deletes nothing at its end.
class ArFactura33PreviewPrueba : public InformeDocumento {
public:
    ArFactura33PreviewPrueba();

    // The place of issue the driver gave, as the run started: the field is
    // bound to the postal code, which the run then shows.
    QString expedidoAlEmpezar;
    void ReportStart() override;

    // The last layout the registry below created.
    static std::shared_ptr<ArFactura33PreviewPrueba> Ultimo;
    // Registers it as "ArFactura33Preview" and forgets the last one.
    static void Registrar();
};
