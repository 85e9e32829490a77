#pragma once

#include "pac/ClsOnReadyStateHttp.h"

#include <QString>

#include <memory>

// The airtime provider's SOAP service: an order step (idOrden) that the
// business's account at the provider opens, and the top-up step
// (realizarRecarga) under that order. Its functions answer with the texts
// the entry window has always received; beside them each call leaves the
// outcome the sending rules act on. It writes no row and shows nothing:
// failures go to ModPAC::MensajePAC.
namespace ModRecargaTA {

enum class Desenlace {
    Generado,  // an answer was read: the order, or a top-up done ("00")
    Rechazado, // the top-up answer was read with another code
    NoEnviado, // nothing left this workstation (no account, unsafe address,
               // no connection, name not resolved, no secure channel)
    Incierto,  // the request left and no answer was read: the provider may
               // have delivered
};

// The ticket whose top-up was last sent.
inline qint32 FolioTicketRecarga = 0;
// The wait window of the request in flight; empty between requests.
inline std::unique_ptr<ClsOnReadyStateHttp> EsperaHttp;

// What the last call ended in, and for a top-up answer its code and its
// record (id_orden|monto|telefono|carrier|folio|fecha_hora|id_respuesta).
inline Desenlace UltimoDesenlace = Desenlace::NoEnviado;
inline QString UltimoCodigo;
inline QString UltimoRegistro;

// The provider's service address with its path and "?wsdl", which is also
// the SOAPAction; empty while no provider address is set.
QString DireccionServicio();

// The order step: the order identifier, an empty text when there is no
// account (no settings row, or a NULL user or password), or a failure text.
QString SolicitarIdOrden();

// The top-up step for a ticket: the answer record whatever its code,
// "Error" for an answer that is not XML, "False" for an HTTP status other
// than 200, a failure text otherwise.
QString RealizarRecarga(const QString &idOrden, const QString &numero, const QString &producto, qint32 folio);

QString EnviarPeticionIdOrden(const QString &sobre, const QString &accionSoap);
QString EnviarPeticionRecarga(const QString &sobre, const QString &accionSoap);
QString LeerRespuestaIdOrden(const QString &respuesta);
// The record, or "Error"; a null text when the answer lacks one of its
// elements.
QString LeerRespuestaRecarga(const QString &respuesta);

} // namespace ModRecargaTA
