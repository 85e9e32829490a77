#pragma once

#include "DocumentoCapturado.h"
#include "ValidacionFactura.h"

#include "cfdi/cfdi40/ComprobanteCfdi40.h"
#include "core/base/ErrorBD.h"
#include "output/FilasDocumento.h"

#include <QDateTime>
#include <QString>

// The issuing of what the invoice window captured: an invoice, a global
// invoice or a payment receipt, saved whole in one transaction with its
// folio, original string and seal, then stamped and printed; or its preview,
// which writes nothing.
namespace ModFacturacion {

// The rows the save writes into the document's own tables, composed from the
// capture: the header (FACTURAS or PAGOS_FAC), the lines (DETFAC, or the
// receipt's one concept line in DETPAGOS_FAC), the related CFDI
// (COMP_RELACIONADOS) and the global invoice's data (INFORMACIONGLOBAL),
// each under its table's name with the columns the save names and values
// typed as it binds them. 'fecha' is the document's date, 'ahora' the
// audit time. A generated document is stored already marked as gone
// through its stamping (GENFACTURA 'A'): one that a failure stopped between
// its commit and the stamp is offered for stamping like any unstamped one,
// and never taken for a preview's leftover ('S'). The line taxes, the payment's rows and what an invoice
// moves outside its tables are written by their own routines.
void ComponerDocumento(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                       const QDateTime &fecha, const QDateTime &ahora, bool generar, FilasDocumento &filas);

// The capture as the save takes it: a "P - Pago" or "Traslado" voucher
// carries no amounts, and a global invoice with its box ticked is made from
// tickets.
DocumentoCapturado ComoSeGuarda(DocumentoCapturado doc, bool generar);

// What became of a save.
struct ResultadoGuardado {
    // Committed: the document exists with its folio, string and seal.
    bool guardado = false;
    qint32 folio = 0;
    QString tabla, tablaDetalle;
    // Before the commit: the message that stopped the save, before it began
    // or inside it and rolled back (its icon, the application's title), or
    // the failure that rolled it back. 'general' when the failure is no
    // database error.
    QString mensaje;
    Mensajes::Icono icono = Mensajes::Icono::Exclamacion;
    ErrorBD error;
    bool general = false;
    // After the commit, which neither undoes: whether the stamp arrived, and
    // a failure of the stamping's bookkeeping or of the printout.
    bool timbrado = false;
    ErrorBD errorDespues;
    // The rows the printout of the saved document read.
    FilasDocumento consultaImpresion;
};

// Inside the save, once every row is written: the original string of the
// invoice or note, or of the receipt (header table PAGOS_FAC), built from
// those rows and stored, and its seal; 'arbol' keeps the tree for the file
// of the same save. False, the save to be given up, with the reason.
bool GenerarCadenaYSello(const QString &tabla, const QString &serie, qint32 folio,
                         ComprobanteCfdi40::Lectura &arbol, ErrorBD &error);

// After the commit: the XML written from 'arbol' (or the rows), stamped,
// and the header marked GENFACTURA 'A' whatever the stamp gave. True when
// stamped; a failure to mark it in 'error'.
bool TimbrarDocumento(const QString &tabla, const QString &sucursal, const QString &serie, qint32 folio,
                      ComprobanteCfdi40::Lectura *arbol, ErrorBD &error);

// Generates the captured document in series 'serie' (the checks passed):
// before the save begins, the seal certificate, the "FAC-" concept of an
// invoice's stock movement and the series' kind are checked; then one
// transaction on the main connection, in the lock order of every document
// save (FolioDocumento.h), locks the header table and takes the folio,
// locks TICKET when it writes tickets (a ticket the invoice was made from
// that is no longer free stops it there with its message), writes the
// receptor's regime on the customer, then header, lines, taxes, related
// CFDI, the payment's rows, the global data, the cash ticket, the stock
// movement (the concept's row, then the stock) or ticket marks, the
// original string and its seal, and commits. Missing zero stock rows are
// made by the movement when 'crearExistencias'. After the commit: the XML,
// its stamp, GENFACTURA 'A', and the printout.
ResultadoGuardado GuardarDocumento(const DocumentoCapturado &doc, const QString &serie,
                                   bool crearExistencias);

// The preview: the rows the generation would store, composed without
// writing anything (the next folio read, not taken; no electronic values),
// handed to the kind's printout as a preview that stays open. False, with
// the reason, when the rows could not be composed or the printout failed.
bool VistaPreviaDocumento(const DocumentoCapturado &doc, const QString &serie, FilasDocumento &filas,
                          ErrorBD &error);

// The rows of the preview alone, printed by nobody.
bool ComponerVistaPrevia(const DocumentoCapturado &doc, const QString &serie, FilasDocumento &filas,
                         ErrorBD &error);

} // namespace ModFacturacion
