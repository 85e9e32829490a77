#pragma once

#include "GuardadoNotaCredito.h"
#include "ValidacionNotaCredito.h"

#include <functional>

class QWidget;

// The credit-note window's two commands, from its captured value to the
// issued (or previewed) note: the window applies the refusal (paints,
// shows, focuses, as it applies the invoice's checks) and resets when told.
namespace ModNotasCredito {

struct ResultadoEmision {
    // The check that stopped the command, for the window to apply; an empty
    // text means the check showed its own message.
    Rechazo rechazo;
    // The note was committed: the window clears itself for the next one.
    // Its temporary tax rows are gone already.
    bool reiniciar = false;
    // What the save or the preview did (folio, stamp, the printed rows).
    ResultadoNota guardado;
};

// Generate: ModEstandar::Opcion 1, the checks, then, where the company
// manages stock, 'revisarExistencias' (the window's check of its line grid
// against the warehouse; none: no check) and the save. A failure of the
// save is shown here, after its rollback, on 'ventana'; the window keeps
// the capture and its temporary tax rows. After a commit, whatever the
// stamp or the printout gave, the capture's TEMP_IMPUESTOS rows are
// deleted. True when the note was saved.
bool GenerarNotaCredito(DocumentoCapturado &doc, ResultadoEmision *r, QWidget *ventana = nullptr,
                        const std::function<bool()> &revisarExistencias = {});

// Preview: ModEstandar::Opcion 2, the preview's checks, then the note's rows
// with the next folio to the note printout as an open preview; nothing is
// written and the window keeps everything. True when it was shown.
bool VistaPreviaNotaCredito(DocumentoCapturado &doc, ResultadoEmision *r, QWidget *ventana = nullptr);

} // namespace ModNotasCredito
