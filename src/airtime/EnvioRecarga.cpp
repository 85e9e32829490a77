/*
 * Runs one ticket's airtime top-up against its VENTATIEMPO rows. Enviar drives it: Reclamar reads
 * the rows under lock in one transaction and stamps the pending ones with a fresh claim key,
 * workstation and server time. Then either an order left by an earlier try is reused after the
 * clerk confirms, or ModRecargaTA asks for a new one. GuardarOrden writes that order under the
 * claim, RealizarRecarga sends the top-up, and Aplicar turns the outcome into a status and clears
 * the claim. Every statement after the claim filters on folio and claim key, so once another
 * workstation has replaced the key they change no rows.
 */
#include "EnvioRecarga.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"
#include "core/net/PeticionHttp.h"
#include "pac/ModPAC.h"

#include <QSysInfo>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace EnvioRecarga {

namespace {

using ModRecargaTA::Desenlace;

// The widths of the answer's columns.
constexpr int LargoRespuesta = 2000;
constexpr int LargoCodigo = 50;
// An order longer than this is treated as no order at all rather than cut; the two widths above
// are what codes and records are cut to before they are written.
constexpr int LargoOrden = 50;

// Clears the claim's workstation, time and key; appended to every outcome so the rows are free for
// the next Reclamar.
const QString SinReclamo = u"EQUIPOENVIO = NULL, FECHAENVIO = NULL, CLAVEENVIO = NULL"_s;

// Server time, not this machine's, so claim times written and compared by different workstations
// share one clock.
QDateTime Ahora()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    return Dialecto::De(db).HoraServidor(db);
}

// The configured workstation name, trimmed, or the host name when it is blank.
QString Equipo()
{
    const QString nombre = ModEstandar::NombreEquipo.trimmed();
    return nombre.isEmpty() ? QSysInfo::machineHostName() : nombre;
}

QString Ticket(qint32 folio)
{
    return u"La recarga del ticket "_s + QString::number(folio);
}

// Runs a statement on the claimed rows: false, with the reason, when it
// failed; 'filas' the rows it changed.
bool EnLasDelReclamo(const QString &asignaciones, QVariantList valores, qint32 folio, const QString &clave,
                     QString &motivo, int *filas = nullptr)
{
    // The caller's values are bound first and the folio and key last, matching the SET
    // placeholders followed by the WHERE ones; valores arrives by value, so appending leaves the
    // caller's list untouched. Zero changed rows still returns true; only GuardarOrden asks for
    // the count.
    Consulta q(u"UPDATE VENTATIEMPO SET "_s + asignaciones + u" WHERE FOLIOTICKET = ? AND CLAVEENVIO = ?"_s);
    valores << folio << clave;
    for (const QVariant &v : valores)
        q << v;
    if (!q.Ejecutar()) {
        motivo = q.Error().descripcion();
        return false;
    }
    if (filas)
        *filas = q.query().numRowsAffected();
    return true;
}

} // namespace

QString TextoGenerada(qint32 folio)
{
    return Ticket(folio) + u" ya fue generada"_s;
}

QString TextoAjena(qint32 folio, const QString &equipo, const QDateTime &fecha)
{
    return Ticket(folio) + u" se está enviando desde el equipo "_s + equipo + u" ("_s +
           fecha.toString(u"HH:mm:ss"_s) + u')';
}

QString TextoReenvio(qint32 folio, const QString &orden)
{
    return Ticket(folio) + u" quedó sin respuesta del proveedor (orden "_s + orden +
           u"). Confirme con el cliente que no la recibió. ¿Reenviarla con la misma orden?"_s;
}

const Ajuste<int> &MinutosReclamo()
{
    static const Ajuste<int> ajuste(u"Servicios"_s, u"MinutosReclamoRecarga"_s, 10);
    return ajuste;
}

namespace {

qint64 SegundosReclamo()
{
    // Short minutes with a long web time-out would let a second workstation
    // send the ticket's top-up while the first still waits for the provider.
    return PeticionHttp::SegundosReclamo(MinutosReclamo().valor());
}

} // namespace

std::optional<bool> TienePendientes(qint32 folio, QString &error)
{
    // A failed query or a missing count row gives nullopt with the driver's text in error; any
    // positive count is true.
    Consulta q(u"SELECT COUNT(*) FROM VENTATIEMPO WHERE FOLIOTICKET = ? AND STATUS = 'PENDIENTE'"_s);
    q << folio;
    if (!q.Ejecutar() || !q.Siguiente()) {
        error = q.Error().descripcion();
        return std::nullopt;
    }
    return q.Valor(0).toLongLong() > 0;
}

Toma Reclamar(qint32 folio, const QString &compania, const QString &producto, const QString &numero)
{
    Toma toma;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Transaccion t;
    if (!t.Valida()) {
        toma.motivo = t.Error().descripcion();
        return toma;
    }
    // The claim's age limit. With a claim time of 600 seconds and the server at 10:15, limite is
    // 10:05: a claim stamped 10:02 has expired and may be taken over, one stamped 10:08 still
    // holds.
    const QDateTime ahora = Ahora();
    const QDateTime limite = ahora.addSecs(-SegundosReclamo());
    int filas = 0;
    int pendientes = 0;
    {
        // Column 5 is 1 when the row has no claim time or an expired one. The dialect's lock
        // clause holds the rows until the transaction ends, so of two concurrent claims on one
        // folio only one reads them unclaimed.
        Consulta q(u"SELECT STATUS, CLAVEENVIO, EQUIPOENVIO, FECHAENVIO, IDORDEN, "
                   "CASE WHEN FECHAENVIO IS NULL OR FECHAENVIO < ? THEN 1 ELSE 0 END "
                   "FROM VENTATIEMPO WHERE FOLIOTICKET = ? ORDER BY ID"_s +
                   Dialecto::De(db).ClausulaBloqueo());
        q << limite << folio;
        if (!q.Ejecutar()) {
            toma.motivo = q.Error().descripcion();
            return toma;
        }
        // Every row counts toward filas, only pending ones go further. The first pending row under
        // a live claim gives the text naming its holder; the first non-empty order is kept for a
        // resend. A row whose claim expired raises nothing and is taken over below, order and all.
        while (q.Siguiente()) {
            ++filas;
            if (q.Valor(0).toString().trimmed().compare(u"PENDIENTE"_s, Qt::CaseInsensitive) != 0)
                continue;
            ++pendientes;
            const bool reclamada = !q.Valor(1).isNull() && !q.Valor(1).toString().isEmpty();
            if (reclamada && q.Valor(5).toInt() == 0 && toma.motivo.isEmpty())
                toma.motivo = TextoAjena(folio, q.Valor(2).toString().trimmed(), q.Valor(3).toDateTime());
            const QString orden = q.Valor(4).toString().trimmed();
            if (toma.orden.isEmpty() && !orden.isEmpty())
                toma.orden = orden;
        }
    }
    // No rows means no such ticket; rows with none pending means it was already generated.
    if (filas == 0)
        toma.motivo = TextoSinTicket;
    else if (pendientes == 0)
        toma.motivo = TextoGenerada(folio);
    if (!toma.motivo.isEmpty()) {
        // Whenever the claim is refused the kept order is dropped, so a caller never gets an order
        // without a claim.
        toma.orden.clear();
        return toma;
    }

    // A new key for each claim, so a claim taken over later, even from this same workstation, no
    // longer matches this one.
    const QString clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Consulta u(u"UPDATE VENTATIEMPO SET COMPANIA = ?, ARTCOMPANIA = ?, NUMERO = ?, EQUIPOENVIO = ?, "
               "FECHAENVIO = ?, CLAVEENVIO = ? WHERE FOLIOTICKET = ? AND STATUS = 'PENDIENTE'"_s);
    u << compania << producto << numero << Equipo() << ahora << clave << folio;
    if (!u.Ejecutar()) {
        toma.motivo = u.Error().descripcion();
        toma.orden.clear();
        return toma;
    }
    if (!t.Confirmar()) {
        toma.motivo = t.Error().descripcion();
        toma.orden.clear();
        return toma;
    }
    // Set only after the commit, once other workstations can see the key.
    toma.tomada = true;
    toma.clave = clave;
    return toma;
}

bool GuardarOrden(qint32 folio, const QString &clave, const QString &orden, QString &motivo)
{
    int filas = 0;
    // Also renews FECHAENVIO, so the claim's age counts from the moment the order is stored.
    if (!EnLasDelReclamo(u"IDORDEN = ?, FECHAENVIO = ?"_s, {orden, Ahora()}, folio, clave, motivo, &filas))
        return false;
    // Zero rows: the key was replaced after the claim expired, and the top-up must not leave.
    if (filas > 0)
        return true;
    motivo = Ticket(folio) + u" dejó de estar reservada para este equipo; no se envió"_s;
    return false;
}

bool Aplicar(qint32 folio, const QString &clave, Desenlace desenlace, const QString &codigo,
             const QString &registro, QString &motivo)
{
    // Generado stores the code and the record and closes the rows; Rechazado returns them to
    // pending and drops the order; NoEnviado only lets the claim go, leaving status and order as
    // they were; Incierto keeps them pending with their order, so the next Reclamar offers a
    // resend.
    switch (desenlace) {
    case Desenlace::Generado:
        return EnLasDelReclamo(u"STATUS = 'GENERADO', RESPUESTA = ?, CODIGORESPUESTA = ?, "_s + SinReclamo,
                               {registro.left(LargoRespuesta), codigo.left(LargoCodigo)}, folio, clave,
                               motivo);
    case Desenlace::Rechazado:
        // Refused: nothing was delivered, and the next try asks a new order.
        return EnLasDelReclamo(u"STATUS = 'PENDIENTE', CODIGORESPUESTA = ?, IDORDEN = NULL, "_s + SinReclamo,
                               {codigo.left(LargoCodigo)}, folio, clave, motivo);
    case Desenlace::NoEnviado:
        return EnLasDelReclamo(SinReclamo, {}, folio, clave, motivo);
    case Desenlace::Incierto:
        return EnLasDelReclamo(u"STATUS = 'PENDIENTE', "_s + SinReclamo, {}, folio, clave, motivo);
    }
    // Reached only with a value outside the enumeration.
    return false;
}

Resultado Enviar(const Datos &datos, const Confirmar &confirmar)
{
    Resultado resultado;
    const Toma toma = Reclamar(datos.folio, datos.compania, datos.producto, datos.numero);
    if (!toma.tomada) {
        resultado.mensaje = toma.motivo;
        return resultado;
    }
    // Lets the claim go as NoEnviado, so status and any kept order survive; when that release
    // fails too, its reason is joined to the message on a new line.
    const auto soltar = [&](const QString &mensaje) {
        QString motivo;
        if (!Aplicar(datos.folio, toma.clave, Desenlace::NoEnviado, {}, {}, motivo))
            resultado.mensaje = mensaje.isEmpty() ? motivo : mensaje + u"\r\n"_s + motivo;
        else
            resultado.mensaje = mensaje;
        return resultado;
    };

    QString orden = toma.orden;
    if (!orden.isEmpty()) {
        // No callback, or the clerk declining, releases the claim with an empty message.
        if (!confirmar || !confirmar(TextoReenvio(datos.folio, orden)))
            return soltar({});
        // The clerk may have taken longer than the claim lasts.
        QString motivo;
        if (!GuardarOrden(datos.folio, toma.clave, orden, motivo))
            return soltar(motivo);
    } else {
        // Cleared so that any message found after the request comes from this request.
        ModPAC::MensajePAC.clear();
        orden = ModRecargaTA::SolicitarIdOrden();
        // Only a Generado answer with non-blank text, no more than LargoOrden characters long and
        // not a trimmed "04" counts as an order.
        const bool valida = ModRecargaTA::UltimoDesenlace == Desenlace::Generado &&
                            !orden.trimmed().isEmpty() && orden.trimmed() != u"04" &&
                            orden.size() <= LargoOrden;
        if (!valida) {
            // A transport message stands when the request did not reach Generado; otherwise a
            // generic text names the ticket and, for example, a "04" answer becomes " (04)".
            if (ModRecargaTA::UltimoDesenlace == Desenlace::Generado || ModPAC::MensajePAC.isEmpty())
                ModPAC::MensajePAC =
                    u"El proveedor no asignó una orden a la recarga del ticket "_s +
                    QString::number(datos.folio) +
                    (orden.trimmed().isEmpty() ? QString() : u" ("_s + orden.trimmed() + u')');
            return soltar(ModPAC::MensajePAC);
        }
        QString motivo;
        if (!GuardarOrden(datos.folio, toma.clave, orden, motivo))
            return soltar(motivo);
    }

    (void)ModRecargaTA::RealizarRecarga(orden, datos.numero, datos.producto, datos.folio);
    resultado.desenlace = ModRecargaTA::UltimoDesenlace;
    if (resultado.desenlace == Desenlace::Rechazado)
        ModPAC::MensajePAC = Ticket(datos.folio) + u" no fue realizada por el proveedor (código "_s +
                             ModRecargaTA::UltimoCodigo + u"); sigue pendiente"_s;
    QString motivo;
    // Applied for every outcome, Generado included; the message stays empty only when the top-up
    // was generated and applied.
    const bool aplicada = Aplicar(datos.folio, toma.clave, resultado.desenlace, ModRecargaTA::UltimoCodigo,
                                  ModRecargaTA::UltimoRegistro, motivo);
    if (resultado.desenlace != Desenlace::Generado)
        resultado.mensaje = ModPAC::MensajePAC;
    if (!aplicada)
        resultado.mensaje = resultado.mensaje.isEmpty() ? motivo : resultado.mensaje + u"\r\n"_s + motivo;
    return resultado;
}

} // namespace EnvioRecarga
