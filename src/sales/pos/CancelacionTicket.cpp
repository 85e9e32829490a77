/*
 * Cancels sale tickets marked in a ticket list. CancelaTicket goes up the marked rows and reads
 * each ticket's state with EstadoTicket, without a lock. It then asks the user to confirm and
 * checks that the "VTA+" concept is registered before any transaction starts. CancelarTicket runs
 * Escribir inside one Transaccion and rolls back on every outcome except Cancelado. Escribir sets
 * the flag, takes the concept's next folio, writes the MOVTOS header and its DETAMOVTOS rows,
 * saves the folio and returns the stock. Each outcome is a Cancelacion value that chooses the
 * message shown, and errors travel in ErrorBD through Anotar.
 */
#include "CancelacionTicket.h"

#include "GuardadoTicket.h"
#include "ListaTickets.h"

#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/ModInventario.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "doclines/GridDocumento.h"

#include <QTableWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

// DETTICKET keeps quantities as money, four decimals.
constexpr int EscalaCantidad = 4;

// One ticket line to return: the article and its quantity, read at four decimals.
struct LineaDevuelta {
    QString articulo;
    Decimal cantidad;
};

// Records the cause in 'error' and returns Fallo, so that a caller can fail in a single return.
Cancelacion Fallar(ErrorBD *error, const ErrorBD &causa)
{
    Anotar(error, causa);
    return Cancelacion::Fallo;
}

// Why a ticket that is not open is not: its flag first, as the list shows it.
Cancelacion EstadoLeido(const Consulta &q)
{
    const QVariant cancelada = q.Valor(0);
    // Column 0 is CANCELADA. A NULL value, or anything that does not trim to "0", counts as
    // cancelled. This check comes before the invoice check, so a ticket that is both cancelled and
    // invoiced reports YaCancelado.
    if (cancelada.isNull() || cancelada.toString().trimmed() != u"0"_s)
        return Cancelacion::YaCancelado;
    if (!ModEstandar::LeerImporte(q.Valor(1), 0).EsCero())
        return Cancelacion::YaFacturado;
    return Cancelacion::Abierto;
}

// Appends the ticket's lines to 'lineas' in PARTIDA order. When the query fails, Fallo fills
// 'error'.
bool LeerLineas(qint32 almacen, qint32 folio, QList<LineaDevuelta> &lineas, ErrorBD &error)
{
    Consulta q(
        u"SELECT ARTICULO, CANTIDAD FROM DETTICKET WHERE ALMACEN = ? AND FOLIO = ? ORDER BY PARTIDA"_s);
    q.NumerosExactos() << almacen << folio;
    if (!q.Ejecutar())
        return q.Fallo(&error);
    while (q.Siguiente())
        lineas.append({q.Valor(0).toString(), ModEstandar::LeerImporte(q.Valor(1), EscalaCantidad)});
    return true;
}

// Everything one cancellation writes, inside its transaction.
Cancelacion Escribir(qint32 almacen, qint32 folio, ErrorBD &error)
{
    // The conditions make the update change nothing when the ticket is already cancelled or
    // invoiced, so the affected-row count shows whether this call won the ticket.
    Consulta flag(u"UPDATE TICKET SET CANCELADA = 1 WHERE ALMACEN = ? AND FOLIO = ? AND CANCELADA = 0 "
                  u"AND COALESCE(FOLIOREFERENCIA, 0) = 0"_s);
    flag << almacen << folio;
    if (!flag.Ejecutar())
        return Fallar(&error, flag.Error());
    const int cambiados = flag.query().numRowsAffected();
    if (cambiados == 0) {
        // Another workstation cancelled or invoiced it after the list was
        // read: say which.
        const Cancelacion estado = EstadoTicket(almacen, folio, &error);
        // The caller never gets Abierto from here. A re-read that still looks open is reported as
        // NoExiste, and a failed re-read is reported as Fallo with the error filled.
        return estado == Cancelacion::Abierto ? Cancelacion::NoExiste : estado;
    }
    // More than one changed row means the folio is repeated in the warehouse. This is refused, and
    // the caller rolls back the flags.
    if (cambiados != 1)
        return Fallar(&error,
                      ErrorBD::Rechazo(u"El Ticket ="_s + QString::number(folio) +
                                       u" está repetido en el almacén "_s + QString::number(almacen)));

    ErrorBD errorFolio;
    const qint64 movimiento = Zorvat::TraerFolioConcepto(ConceptoDevolucion, &errorFolio);
    if (errorFolio.hay())
        return Fallar(&error, errorFolio);
    // A folio that is not positive means the concept is not there. SinConcepto makes the caller
    // undo the flag, and no message is shown for it.
    if (movimiento <= 0)
        return Cancelacion::SinConcepto;

    QList<LineaDevuelta> lineas;
    if (!LeerLineas(almacen, folio, lineas, error))
        return Cancelacion::Fallo;

    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QString textoAlmacen = QString::number(almacen);
    Consulta encabezado(
        Sentencias::Insertar(u"MOVTOS"_s, {u"ALMACEN"_s, u"CONCEPTO"_s, u"MOVIMIENTO"_s, u"CPTOREF"_s,
                                           u"REFERENCIA"_s, u"FECHA"_s, u"OBSERVACIONES"_s, u"QUIEN"_s}));
    // The warehouse goes in as text, CPTOREF as the ticket series and REFERENCIA as the ticket
    // folio. FECHA is the server's time, and the observations are left empty.
    encabezado << textoAlmacen << ConceptoDevolucion << movimiento << ModVentaMostrador::SerieTicket << folio
               << Dialecto::De(db).HoraServidor(db) << u""_s << ModEstandar::UsuarioSesion;
    if (!encabezado.Ejecutar())
        return Fallar(&error, encabezado.Error());
    // The concept's folio is stored only after the header row is in.
    if (!Zorvat::GuardarFolioConcepto(ConceptoDevolucion, movimiento, &error))
        return Cancelacion::Fallo;

    QList<QVariantList> filas;
    // PARTIDA numbers the rows 1 to n by position, so three lines become 1, 2 and 3. The article
    // is bound twice: once for ARTICULO and once for the subquery that fills COSTO.
    for (qsizetype i = 0; i < lineas.size(); ++i)
        filas.append({textoAlmacen, ConceptoDevolucion, movimiento, qint32(i + 1), lineas.at(i).articulo,
                      ModEstandar::ValorSql(lineas.at(i).cantidad), lineas.at(i).articulo});
    Consulta detalle(
        u"INSERT INTO DETAMOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO) "
        u"VALUES (?, ?, ?, ?, ?, ?, (SELECT MAX(COSTOPROMEDIO) FROM ARTICULOS WHERE ARTICULO = ?))"_s);
    // A ticket with no lines skips the batch insert but still keeps its header.
    if (!filas.isEmpty() && !detalle.EjecutarFilas(filas))
        return Fallar(&error, detalle.Error());

    QList<ModInventario::LineaExistencia> entradas;
    for (const LineaDevuelta &l : std::as_const(lineas))
        entradas.append({l.articulo, l.cantidad, Decimal()});
    const ModInventario::ResultadoExistencias entrada =
        ModInventario::MoverExistencias(textoAlmacen, entradas, ModInventario::Sentido::Entrada);
    if (!entrada.Hecho())
        return Fallar(&error, entrada.error);
    return Cancelacion::Cancelado;
}

void MostrarError(QWidget *padre, const ErrorBD &error)
{
    ModEstandar::MostrarErrorGeneral(
        padre, u"func CancelaTicket:"_s + QString::number(error.numero()) + u":"_s + error.descripcion(),
        ErrorManejado::De(error));
}

} // namespace

QString PreguntaCancelarTicket(qint64 folio)
{
    return u"¿Esta seguro que desea cancelar el Ticket de Venta: "_s + QString::number(folio) +
           u" ? Presione Si para Cancelar ó Presione No para Salir..."_s;
}

QString MensajeTicketYaCancelado(qint64 folio)
{
    return u"El Ticket ="_s + QString::number(folio) + u" ya fué cancelado previamente..."_s;
}

QString MensajeTicketYaFacturado(qint64 folio)
{
    return u"El Ticket ="_s + QString::number(folio) + u" ya fué facturado, no se puede cancelar"_s;
}

QString MensajeTicketCancelado(qint64 folio)
{
    return u"Ticket ="_s + QString::number(folio) + u" cancelado correctamente"_s;
}

Cancelacion EstadoTicket(qint32 almacen, qint32 folio, ErrorBD *error)
{
    Consulta q(u"SELECT CANCELADA, FOLIOREFERENCIA FROM TICKET WHERE ALMACEN = ? AND FOLIO = ?"_s);
    q.NumerosExactos() << almacen << folio;
    if (!q.Ejecutar())
        return Fallar(error, q.Error());
    return q.Siguiente() ? EstadoLeido(q) : Cancelacion::NoExiste;
}

Cancelacion CancelarTicket(qint32 almacen, qint32 folio, ErrorBD *error)
{
    // 'error' is cleared first so that an error left over from an earlier call does not stay in
    // it.
    Anotar(error, {});
    ErrorBD causa;
    Cancelacion resultado = Cancelacion::Fallo;
    {
        Transaccion transaccion;
        if (!transaccion.Valida())
            return Fallar(error, transaccion.Error());
        resultado = Escribir(almacen, folio, causa);
        if (resultado != Cancelacion::Cancelado)
            transaccion.Deshacer();
        else if (!transaccion.Confirmar())
            return Fallar(error,
                          transaccion.Error().hay() ? transaccion.Error() : Transaccion::ErrorTerminada());
    }
    // A Fallo with no recorded cause is reported as ErrorTerminada.
    if (resultado == Cancelacion::Fallo)
        Anotar(error, causa.hay() ? causa : Transaccion::ErrorTerminada());
    return resultado;
}

bool CancelaTicket(QWidget *padre, QTableWidget *grid)
{
    // An empty warehouse cell in row 1 is taken to mean the list has no tickets.
    if (Celda(grid, 1, ColTicket::Almacen).trimmed().isEmpty()) {
        Mensajes::Mostrar(MensajeSinTicketCancelar, Mensajes::Icono::Informacion);
        return false;
    }
    bool resultado = false;
    // The rows are walked from the last one up to the first.
    for (int r = Renglones(grid); r >= 1; --r) {
        if (Celda(grid, r, ColTicket::Marca) != MarcaPuesta)
            continue;
        const qint32 almacen = qint32(NumeroCelda(grid, r, ColTicket::Almacen).Entero().value_or(0));
        const qint32 folio = qint32(NumeroCelda(grid, r, ColTicket::Folio).Entero().value_or(0));
        ErrorBD error;
        Cancelacion estado = EstadoTicket(almacen, folio, &error);
        if (estado == Cancelacion::Abierto) {
            // A row whose Status column already says cancelled is skipped without a message, even
            // when the database still shows the ticket open.
            if (Celda(grid, r, ColTicket::Status).trimmed() == StatusCancelada)
                continue;
            if (Mensajes::Mostrar(PreguntaCancelarTicket(folio), Mensajes::Icono::Exclamacion,
                                  Mensajes::Botones::SiNo) != Mensajes::Respuesta::Si)
                continue;
            // Told before anything begins, so that no transaction waits for
            // the user.
            const QString sinConcepto = Zorvat::ConceptoNoRegistrado(ConceptoDevolucion, &error);
            // When the concept is missing, the message is shown and the loop ends with the result
            // so far. If the check itself failed, the error is shown through the Fallo case.
            if (!sinConcepto.isEmpty()) {
                Mensajes::Mostrar(sinConcepto, Mensajes::Icono::Ninguno);
                break;
            }
            if (!error.hay())
                estado = CancelarTicket(almacen, folio, &error);
            else
                estado = Cancelacion::Fallo;
        }
        // Each decided ticket overwrites 'resultado', so the last one decides the return value.
        // Abierto and NoExiste leave it unchanged. SinConcepto and Fallo stop the loop.
        switch (estado) {
        case Cancelacion::Cancelado:
            resultado = true;
            Mensajes::Mostrar(MensajeTicketCancelado(folio), Mensajes::Icono::Ninguno);
            break;
        case Cancelacion::YaCancelado:
            resultado = false;
            Mensajes::Mostrar(MensajeTicketYaCancelado(folio), Mensajes::Icono::Ninguno);
            break;
        case Cancelacion::YaFacturado:
            resultado = false;
            Mensajes::Mostrar(MensajeTicketYaFacturado(folio), Mensajes::Icono::Ninguno);
            break;
        case Cancelacion::Abierto:
        case Cancelacion::NoExiste:
            break;
        case Cancelacion::SinConcepto:
            return resultado;
        case Cancelacion::Fallo:
            MostrarError(padre, error);
            return resultado;
        }
    }
    return resultado;
}

} // namespace ModMSFlexGrid
