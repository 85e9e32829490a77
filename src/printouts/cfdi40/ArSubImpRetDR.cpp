/*
 * Reuses the transferred-tax table of a related document, titled for withheld taxes and with
 * 225-unit rows.
 */
#include "ArSubImpRetDR.h"

using namespace Qt::StringLiterals;

ArSubImpRetDR::ArSubImpRetDR() : ArSubImpTrasDR(u"IMP. DOC. REL. DE RETENCIONES PAGO"_s, 225) {}
