#pragma once

#include "core/base/Ajustes.h"
#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QByteArray>
#include <QString>

// The tax authority's public CFDI status service (Consulta of
// IConsultaCFDIService): what it says of a stamped document brings the
// document's cancellation code and CANCELADA in line. The dispatcher and the
// entry call it through the hook ModConsultaCancelacionSAT::ConsultaEstatusSAT
// (pac/Mod_MultiPacCancelacion.h), which the cancellation fills with
// ConsultarEstatusSAT.
namespace ModConsultaCancelacionSAT {

// The service's address (its path and query "ConsultaCFDIService.svc?wsdl")
// and its contract's namespace, as the authority publishes them.
const Ajuste<QString> &DireccionConsultaSAT();
const Ajuste<QString> &EspacioNombresConsultaSAT();
// Milliseconds between two tries of a request that got no answer.
const Ajuste<int> &PausaConsultaSAT();
inline constexpr int IntentosConsultaSAT = 3;

inline const QString TextoSinConexion = QStringLiteral("Sin conexión a internet");
inline const QString CodigoSatisfactorio = QStringLiteral("S - Comprobante obtenido satisfactoriamente.");
inline const QString TextoProblemas = QStringLiteral("Ocurrieron problemas al consultar los documentos pendientes: ");

// The document table a series names through the branches, the payment
// series first and the invoice series last; empty when no branch names it.
[[nodiscard]] bool TablaDeSerie(const QString &serie, QString &tabla, ErrorBD &error);

// "?re=" issuer "&rr=" receiver "&tt=" total "&id=" UUID, the total with
// no grouping and two to six decimals.
QString Expresion(const QString &rfcEmisor, const QString &rfcReceptor, const Decimal &total, const QString &uuid);
// The SOAP 1.1 request with that expression.
QByteArray Sobre(const QString &expresion);
// The SOAP action of Consulta.
QString AccionSoap();

// One exchange: false when no answer came (nothing was read); otherwise
// the answer, whatever its status, goes to ProcesarRespuestaSAT.
bool EnviarConsultaSAT(const QByteArray &sobre, const QString &accion, const QString &serie, qint32 folio,
                       const QString &uuid, const QString &modo, const QString &tabla);

// Reads an answer and updates the document: "Cancelado" marks it cancelled
// (code "201" unless it is "201" or "202" already, and what a cancelled
// invoice puts back); "Vigente" no longer in process clears a "211" or
// "214"; "En proceso" stores "211". An answer that is not the authority's
// shows the problem and changes nothing. "PASIVA" shows a summary.
bool ProcesarRespuestaSAT(const QString &respuesta, const QString &uuid, const QString &serie, qint32 folio,
                          const QString &modo, const QString &tabla);

// The query of one document in "MASIVO" (silent) or "PASIVA" mode: false
// when the document or its electronic data is missing, or when the service
// did not answer after the tries (MensajePAC "Sin conexión a internet",
// shown in "PASIVA").
bool ConsultarEstatusSAT(const QString &serie, qint32 folio, const QString &modo);

} // namespace ModConsultaCancelacionSAT
