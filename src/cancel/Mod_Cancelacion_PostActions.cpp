/*
 * Cancels a document row and, for an invoice, undoes what the invoice did to stock and tickets.
 * MarcarCancelado sets CANCELADA only on a row not yet cancelled and can store the cancellation
 * code. Only when its own update changed the row does it call EjecutarPostAcciones. That function
 * reads the invoice's code, then its previous series and folio, and chooses between two paths:
 * freeing the tickets the invoice was made from, or cancelling its own ticket and returning its
 * stock. The whole path runs between one Transaccion's start and its confirmation.
 */
#include "Mod_Cancelacion_PostActions.h"

#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/SeriesDocumentos.h"
#include "core/db/Transaccion.h"
#include "pac/CodigosCancelacion.h"

using namespace Qt::StringLiterals;

namespace Mod_Cancelacion_PostActions {

namespace {

// Copies the failure into the caller's error and returns false, so a step can end with a single
// return of Fallar.
bool Fallar(ErrorBD &destino, const ErrorBD &error)
{
    destino = error;
    return false;
}

// Whether the invoice's cancellation calls for its stock and tickets: a
// cancelled or in-process code, or no code on a row cancelled here (an
// internal cancellation). Without electronic data, nothing.
bool CodigoLoPide(const QString &serie, qint32 folio, bool &pide, ErrorBD &error)
{
    // Reset first, so every early return, including a failed query, leaves pide false.
    pide = false;
    Consulta q(u"SELECT F.CANCELADA, COALESCE(D.CODIGOCANCELACION, '') FROM FACTURAS F "
               u"INNER JOIN DATOSELECTRONICA D ON F.FOLIO = D.FOLIO AND F.SERIE = D.SERIE "
               u"WHERE F.SERIE = ? AND F.FOLIO = ? ORDER BY D.UUID"_s);
    q << serie << folio;
    if (!q.Ejecutar())
        return Fallar(error, q.Error());
    // With several electronic rows, only the first by UUID decides. No row at all means no
    // electronic data: pide stays false and the call still succeeds.
    if (!q.Siguiente())
        return true;
    const QString codigo = q.Valor(1).toString().trimmed();
    // Example: an empty code with CANCELADA 1 gives pide true, while an empty code with CANCELADA
    // 0 gives false.
    pide = CodigosCancelacion::EsCancelado(codigo) || codigo == CodigosCancelacion::EnProceso ||
           (q.Valor(0).toInt() == 1 && codigo.isEmpty());
    return true;
}

bool LiberarTickets(const QString &serie, qint32 folio, bool cancelar, ErrorBD &error)
{
    // With cancelar, the referencing tickets are also cancelled. Without it they only lose the
    // reference, so they can be invoiced again. Zero matching tickets is still success.
    Consulta q(cancelar ? u"UPDATE TICKET SET CANCELADA = 1, SERIEREFERENCIA = '', FOLIOREFERENCIA = 0 "
                          u"WHERE SERIEREFERENCIA = ? AND FOLIOREFERENCIA = ?"_s
                        : u"UPDATE TICKET SET SERIEREFERENCIA = '', FOLIOREFERENCIA = 0 "
                          u"WHERE SERIEREFERENCIA = ? AND FOLIOREFERENCIA = ?"_s);
    q << serie << folio;
    return q.Ejecutar() || Fallar(error, q.Error());
}

} // namespace

bool EjecutarPostAcciones(const QString &serie, qint32 folio, const QString &tabla, qint32 &ticketCancelado,
                          ErrorBD &error)
{
    // Zeroed first, so any failure or early return reports no ticket; it is set only after the
    // confirmation.
    ticketCancelado = 0;
    // The comparison ignores case because MarcarCancelado passes its document class's own spelling
    // of the table.
    if (tabla.compare(u"FACTURAS"_s, Qt::CaseInsensitive) != 0)
        return true;
    Transaccion guardado;
    if (!guardado.Valida())
        return Fallar(error, guardado.Error());
    bool pide = false;
    if (!CodigoLoPide(serie, folio, pide, error))
        return false;
    // Nothing to put back, yet the transaction is still confirmed so the caller's work is kept.
    if (!pide)
        return guardado.Confirmar() || Fallar(error, guardado.Error());

    Consulta factura(u"SELECT SERIEANTERIOR, FOLIOANTERIOR, ALMACEN FROM FACTURAS "
                     u"WHERE SERIE = ? AND FOLIO = ? ORDER BY SUCURSAL"_s);
    factura << serie << folio;
    if (!factura.Ejecutar())
        return Fallar(error, factura.Error());
    // A vanished invoice row is not an error: the transaction is confirmed and nothing is put
    // back.
    if (!factura.Siguiente())
        return guardado.Confirmar() || Fallar(error, guardado.Error());
    const QVariant serieAnterior = factura.Valor(0);
    const QVariant folioAnterior = factura.Valor(1);
    const qint32 almacen = factura.Valor(2).toInt();
    // Releases the result set before the ticket and stock statements run.
    factura.query().finish();

    // A missing value satisfies neither test: such an invoice was made from
    // tickets, which moved the stock.
    const bool propia = (!serieAnterior.isNull() && serieAnterior.toString().isEmpty()) ||
                        (!folioAnterior.isNull() && folioAnterior.toLongLong() > 0);
    // Examples: SERIEANTERIOR '' with FOLIOANTERIOR 0 is the invoice's own sale with no ticket, so
    // only the stock returns. 'T' with 57 is its own sale, so ticket 57 is cancelled and then the
    // stock returns. Both NULL frees the tickets and returns no stock.
    if (!propia) {
        if (!LiberarTickets(serie, folio, false, error))
            return false;
        return guardado.Confirmar() || Fallar(error, guardado.Error());
    }
    // The ticket before the stock: a counter sale locks them in that order.
    const qint32 ticket = folioAnterior.isNull() ? 0 : folioAnterior.toInt();
    if (ticket > 0 && !LiberarTickets(serie, folio, true, error))
        return false;
    // The stock goes back to the invoice's own ALMACEN under 'FAC+'. A failure here returns before
    // the confirmation, so ticketCancelado stays 0.
    if (!Zorvat::RegresarExistenciasFactura(almacen, u"FAC+"_s, serie, folio, &error))
        return false;
    if (!guardado.Confirmar())
        return Fallar(error, guardado.Error());
    ticketCancelado = ticket;
    return true;
}

ResultadoMarca MarcarCancelado(const QString &serie, qint32 folio, const QString &tabla, const QString &codigo)
{
    ResultadoMarca r;
    // The caller's table text only selects a known document class. The statements use the class's
    // own table name, so an unknown table fails before any statement runs.
    const SeriesDocumentos::Clase *clase = SeriesDocumentos::ClaseDeTabla(tabla);
    if (!clase) {
        r.error = ErrorBD::Rechazo(u"No es una tabla de documentos: "_s + tabla);
        return r;
    }
    const QString tablaDocumento = QLatin1String(clase->tabla);
    qint32 ticket = 0;
    {
        Transaccion guardado;
        if (!guardado.Valida()) {
            r.error = guardado.Error();
            return r;
        }
        // The header row first: a second cancellation of the same document
        // waits here, then finds it cancelled and puts nothing back again.
        Consulta marca(u"UPDATE "_s + tablaDocumento +
                       u" SET CANCELADA = 1 WHERE SERIE = ? AND FOLIO = ? AND COALESCE(CANCELADA, 0) <> 1"_s);
        marca << serie << folio;
        if (!marca.Ejecutar()) {
            r.error = marca.Error();
            return r;
        }
        // ahora is true only for the call whose update changed the row. A concurrent second call
        // updates nothing and takes the else branch.
        r.ahora = marca.query().numRowsAffected() > 0;
        // A null codigo leaves the stored code alone, while an empty but non-null one overwrites
        // it with empty text.
        if (!codigo.isNull()) {
            Consulta c(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ? WHERE SERIE = ? AND FOLIO = ?"_s);
            c << codigo << serie << folio;
            if (!c.Ejecutar()) {
                r.error = c.Error();
                return r;
            }
        }
        if (r.ahora) {
            if (!EjecutarPostAcciones(serie, folio, tablaDocumento, ticket, r.error))
                return ResultadoMarca{false, false, 0, r.error};
            r.cancelado = true;
        } else {
            // Not changed by this call: cancelado reports whether the row is already cancelled. A
            // missing row gives false with no error.
            Consulta antes(u"SELECT 1 FROM "_s + tablaDocumento +
                           u" WHERE SERIE = ? AND FOLIO = ? AND CANCELADA = 1"_s);
            antes << serie << folio;
            if (!antes.Ejecutar()) {
                r.error = antes.Error();
                return r;
            }
            r.cancelado = antes.Siguiente();
        }
        if (!guardado.Confirmar())
            return ResultadoMarca{false, false, 0, guardado.Error()};
    }
    r.ticketCancelado = ticket;
    if (ticket > 0)
        Mensajes::Mostrar(MensajeTicketCancelado(ticket), Mensajes::Icono::Ninguno);
    return r;
}

} // namespace Mod_Cancelacion_PostActions
