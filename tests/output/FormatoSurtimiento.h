#pragma once

#include "output/InformeDocumento.h"

#include <memory>

// The fulfilment note reduced to the controls its driver sets and the
// fields its rows fill: the company and the document's header on each
// page, the lines grouped by article with one row per serial number, and
// the date at the foot. It has no end of its own.
class FormatoSurtimiento : public InformeDocumento {
public:
    FormatoSurtimiento();

    // The caption or text of a label or field, "<no existe>" without one.
    QString Texto(const QString &control) const;

    // The last layout the registry created; Registrar() registers
    // "ARSurtimiendoDeMercancia" and forgets it.
    static std::shared_ptr<FormatoSurtimiento> Ultimo;
    static void Registrar();
};
