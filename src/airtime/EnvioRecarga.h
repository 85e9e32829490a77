#pragma once

#include "ModRecargaTA.h"

#include "core/base/Ajustes.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// How a ticket's top-up reaches the provider once, and only once. Before
// anything is sent a workstation claims the ticket's pending rows (carrier,
// product, number and the claim, committed); a provider order is written on
// the rows before the top-up leaves, and an answer is applied only to the
// rows of the claim that sent it. A top-up whose answer never came keeps its
// order: it is sent again under that order, never under a new one, since the
// provider may have delivered it.
namespace EnvioRecarga {

inline const QString TextoSinTicket =
    QStringLiteral("No hay un ticket cobrado con recarga de tiempo aire pendiente");

QString TextoGenerada(qint32 folio);
QString TextoAjena(qint32 folio, const QString &equipo, const QDateTime &fecha);
QString TextoReenvio(qint32 folio, const QString &orden);

// Minutes after which a claim whose holder never reported back may be taken
// over (its order kept). Whatever it says, a claim lasts at least twice the
// web time-out (Servicios/TiempoEsperaWeb): its holder may still be waiting
// for the provider's answer.
const Ajuste<int> &MinutosReclamo();

// Whether the ticket has top-up rows still pending; nothing when they could
// not be read (the reason in error).
std::optional<bool> TienePendientes(qint32 folio, QString &error);

struct Toma {
    bool tomada = false;
    QString clave;  // the claim written on the rows
    QString orden;  // the order an earlier, unanswered try left
    QString motivo; // why not taken
};

// Claims the ticket's pending rows for this workstation and writes carrier,
// product and number on them, in one transaction that reads the rows under
// their lock: of two workstations (or two clicks) one takes it, the other is
// told who holds it.
Toma Reclamar(qint32 folio, const QString &compania, const QString &producto, const QString &numero);

// Writes the provider's order on the claimed rows, committed before the
// top-up leaves, and renews the claim's time: from then on its holder waits
// at most one web time-out. False (with the reason) when the claim is no
// longer there.
bool GuardarOrden(qint32 folio, const QString &clave, const QString &orden, QString &motivo);

// Applies an outcome to the claimed rows and lets the claim go.
bool Aplicar(qint32 folio, const QString &clave, ModRecargaTA::Desenlace desenlace, const QString &codigo,
             const QString &registro, QString &motivo);

struct Datos {
    qint32 folio = 0;
    QString compania;
    QString producto; // COMPANIAS.ARTICULO
    QString numero;
};

struct Resultado {
    ModRecargaTA::Desenlace desenlace = ModRecargaTA::Desenlace::NoEnviado;
    QString mensaje; // empty when generated, or when the user chose not to resend
};

// Asked before a top-up is sent again under the order it kept; true sends.
using Confirmar = std::function<bool(const QString &pregunta)>;

// The whole exchange for a ticket: claim, order, top-up, answer.
Resultado Enviar(const Datos &datos, const Confirmar &confirmar);

} // namespace EnvioRecarga
