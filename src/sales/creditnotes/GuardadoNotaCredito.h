#pragma once

#include "sales/invoice/DocumentoCapturado.h"
#include "sales/invoice/GuardadoDocumento.h"

#include "core/base/ErrorBD.h"
#include "core/base/Mensajes.h"
#include "output/FilasDocumento.h"

#include <QDateTime>
#include <QString>

// The save of a captured credit note: header, lines, taxes and related CFDI
// in one transaction with the quantities it returns checked against the
// credited invoice, its stock movement, original string and seal; then its
// XML, stamp and printout. Or its preview, which writes nothing.
namespace ModNotasCredito {

using ModFacturacion::DocumentoCapturado;

// ModEstandar::Opcion's values: the generate and the preview command.
inline constexpr qint16 ModoGenerar = 1;
inline constexpr qint16 ModoVistaPrevia = 2;

// The capture as the note stores it: its own kind, never the tickets' (that
// flag is the invoice's), and a "P - Pago" or "T - Traslado" voucher
// without amounts; *saldo the total read before they were zeroed.
DocumentoCapturado ComoSeGuardaNota(DocumentoCapturado doc, Decimal *saldo);

// The rows the save writes into NOTASCRED, DETNCRED and COMP_RELACIONADOS,
// composed from the capture (as ComoSeGuardaNota gives it, with its saldo):
// the credited invoice's series and folio as the previous document ('' and
// 0 when none was named), the balance the total. 'fecha' the note's date,
// 'ahora' the audit time.
void ComponerNotaCredito(const DocumentoCapturado &doc, const Decimal &saldo, const QString &serie,
                         qint32 folio, const QDateTime &fecha, const QDateTime &ahora, FilasDocumento &filas);

// What became of a save; the message's icon beside it (the quantity check's
// message has none).
struct ResultadoNota : ModFacturacion::ResultadoGuardado {
    Mensajes::Icono icono = Mensajes::Icono::Exclamacion;
};

// ModoGenerar: before anything begins, the seal certificate, the note
// series and the "FAC-" concept are checked; then one transaction on the
// main connection, in the lock order of every document save
// (FolioDocumento.h), locks NOTASCRED, takes the folio of the series,
// checks the returned quantities against the invoice and its standing
// notes, writes the receptor's regime on the customer, then header, lines,
// taxes, related CFDI, the "FAC-" movement (the concept's row, then the
// stock, the missing zero stock rows made when 'crearExistencias'), the
// original string and the seal, and commits. Any failure
// rolls it all back. After the commit: XML, stamp, GENFACTURA 'A' and the
// printout into the series' folder; a failure there undoes nothing.
//
// ModoVistaPrevia: the rows the generation would store, with the next folio
// read and not taken and no electronic values, shown by the note printout
// as a preview that stays open; nothing is written (consultaImpresion holds
// the rows, folio the folio shown).
ResultadoNota GuardarNotaCredito(const DocumentoCapturado &doc, qint16 modo, const QString &serie,
                                 bool crearExistencias = false);

// The preview's rows alone, printed by nobody.
bool ComponerVistaPreviaNota(const DocumentoCapturado &doc, const QString &serie, FilasDocumento &filas,
                             ErrorBD &error);

} // namespace ModNotasCredito
