#include "MovimientosFactura.h"

#include "ValidacionFactura.h"
#include "ValoresGuardado.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/EscalasColumnas.h"
#include "core/db/Importes.h"
#include "core/db/ModInventario.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/ModVentaMostradorFolios.h"

#include <QDateTime>

#include <optional>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace ModFacturacion {

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

const QString ConceptoMovimiento = u"FAC-"_s;
// Tickets are the point of sale's series.
const QString SerieTicket = u"A"_s;
const QString TablaTicket = u"DETTICKET"_s;

// The goods a line moves: its quantity as the line keeps it, at the scale
// of the stock column it goes to.
QVariant CantidadEnStock(const QStringList &linea, const QString &tabla, const QString &columna)
{
    const Decimal cantidad = CeldaEnColumna(linea, ColLinea::Cantidad, ModMSFlexGrid::TablaLineas, u"CANTIDAD"_s);
    return ModEstandar::ValorSql(ModEstandar::EnColumna(tabla, columna, cantidad));
}

// The tickets the lines came from, as warehouse and folio (a line without
// a folio names none): each once, in the same order in every save.
std::set<std::pair<qint32, qint32>> TicketsDeLineas(const DocumentoCapturado &doc)
{
    std::set<std::pair<qint32, qint32>> tickets;
    for (const QStringList &linea : doc.lineas) {
        const std::optional<qint32> ticket = NumeroInicial(linea.value(ColLinea::FolioReferencia));
        if (ticket && *ticket > 0)
            tickets.insert({NumeroInicial(linea.value(ColLinea::Almacen)).value_or(0), *ticket});
    }
    return tickets;
}

bool Fallar(ErrorBD *error, const QString &descripcion)
{
    Anotar(error, ErrorBD::Rechazo(descripcion));
    return false;
}

// The steps write only as part of the invoice's save, which they join.
bool EnGuardado(ErrorBD *error)
{
    if (Transaccion::Profundidad(ModEstandar::ConexionPrincipal()) > 0)
        return true;
    return Fallar(error, u"Los movimientos de la factura se guardan sólo dentro de la operación que la guarda"_s);
}

// The step's end: its guard joins the save, so this commits nothing. A step
// that returns before it gives its guard up, and with it the save.
bool Terminar(Transaccion &guardado, ErrorBD *error)
{
    if (guardado.Confirmar())
        return true;
    Anotar(error, guardado.Error().hay() ? guardado.Error() : Transaccion::ErrorTerminada());
    return false;
}

// The warehouse's number, for the columns that keep it as a number.
bool NumeroAlmacen(const DocumentoCapturado &doc, qint32 &almacen, ErrorBD *error)
{
    const std::optional<qint32> numero = NumeroInicial(doc.CmbAlmacen);
    if (!numero)
        return Fallar(error, u"El almacén "_s + doc.CmbAlmacen.trimmed() + u" no es un número"_s);
    almacen = *numero;
    return true;
}

QDateTime HoraServidor()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    return Dialecto::De(db).HoraServidor(db);
}

// The goods of the lines, each line's quantity as the cell reads it.
QList<ModInventario::LineaExistencia> LineasExistencia(const DocumentoCapturado &doc)
{
    QList<ModInventario::LineaExistencia> lineas;
    // The quantity as the line stores it, at the stock column's scale.
    for (const QStringList &linea : doc.lineas)
        lineas.append({linea.value(ColLinea::Articulo),
                       ModEstandar::EnColumna(u"EXISTENCIAS"_s, u"EXISTENCIA"_s,
                                              LineaDeCeldas(linea, ModMSFlexGrid::TablaLineas).cantidad),
                       Decimal()});
    return lineas;
}

} // namespace

qint32 TraeFolioTicket(const QString &, ErrorBD *error)
{
    return ModVentaMostrador::TraeFolioTicket(error);
}

QString RevisarConceptoMovimiento(ErrorBD *error)
{
    return Zorvat::ConceptoNoRegistrado(ConceptoMovimiento, error);
}

bool CrearExistenciasFaltantes(const DocumentoCapturado &doc, ErrorBD *error)
{
    if (!EnGuardado(error))
        return false;
    QStringList articulos;
    for (const QStringList &linea : doc.lineas)
        articulos.append(linea.value(ColLinea::Articulo));
    return ModInventario::CrearExistenciasFaltantes(doc.CmbAlmacen.trimmed(), articulos, error);
}

bool GuardarMovimientosFactura(const DocumentoCapturado &doc, const QString &serie, qint32 folio, ErrorBD *error,
                               bool crearExistencias)
{
    const bool factura = doc.cmbDocumento == u"Factura";
    // A ticked global invoice is made of the tickets it gathers, whatever
    // the lines show.
    const bool desdeTickets = doc.DocumentoDeTickets || doc.FacturaGlobal == 1;
    if (factura && !desdeTickets)
        return (!doc.tdbPlazo.EsCero() || GuardarTicketContado(doc, serie, folio, error)) &&
               GuardarMovimientoFactura(doc, serie, folio, error, crearExistencias);
    // The tickets of a document made from them were marked by its save under
    // the lock on TICKET, before it wrote anything.
    return true;
}

bool GuardarTicketContado(const DocumentoCapturado &doc, const QString &serie, qint32 folio, ErrorBD *error,
                          qint32 *folioTicket)
{
    if (!EnGuardado(error))
        return false;
    Transaccion guardado;
    qint32 almacen = 0;
    if (!NumeroAlmacen(doc, almacen, error))
        return false;
    const QDateTime ahora = HoraServidor();
    ErrorBD errorFolio;
    const qint32 ticket = TraeFolioTicket(doc.cmbSucursal, &errorFolio);
    if (ticket <= 0) {
        Anotar(error, errorFolio.hay() ? errorFolio : ErrorBD::Rechazo(u"No se obtuvo el folio del ticket"_s));
        return false;
    }

    const QVariant total = DineroSql(doc.tdbTotal);
    Consulta encabezado(Sentencias::Insertar(
        u"TICKET"_s,
        {u"CANCELADA"_s, u"SUCURSAL"_s, u"ALMACEN"_s, u"FOLIO"_s, u"SERIE"_s, u"IDCLIENTE"_s, u"FECHA"_s,
         u"PAGO1"_s, u"PAGO2"_s, u"PAGO3"_s, u"PAGO4"_s, u"DESCPAGO1"_s, u"DESCPAGO2"_s, u"DESCPAGO3"_s,
         u"DESCPAGO4"_s, u"IMPORTE"_s, u"CAMBIO"_s, u"MONEDA"_s, u"TIPOCAMBIO"_s, u"NUMCTAPAGO"_s,
         u"FOLIOREFERENCIA"_s, u"SERIEREFERENCIA"_s, u"QUE"_s, u"QUIEN"_s, u"CUANDO"_s, u"DONDE"_s}));
    encabezado << 0 << doc.cmbSucursal << almacen << ticket << SerieTicket << doc.IdClienteSeleccionado << ahora
               << total << 0 << 0 << 0 << u"Efectivo"_s << u"Tarjeta"_s << u"Vales"_s << u"Otro..."_s << total << 0
               << doc.cmbTipoMoneda << DineroSql(doc.tdbTipoCambio) << doc.txtNumCtaPag << folio << serie << u"A"_s
               << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo;
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(error);

    // The ticket repeats the invoice's lines as they were stored, at its
    // own columns' scale.
    const auto sql = &ModEstandar::ValorSql;
    QList<QVariantList> filas;
    for (qsizetype r = 0; r < doc.lineas.size(); ++r) {
        const QStringList &linea = doc.lineas.at(r);
        const ModMSFlexGrid::LineaGuardada l = LineaDeCeldas(linea, ModMSFlexGrid::TablaLineas).En(TablaTicket);
        filas.append({almacen, ticket, SerieTicket, qint32(r + 1), linea.value(ColLinea::Articulo),
                      CONVERTIRMAY(linea.value(ColLinea::Descripcion)), sql(l.cantidad),
                      linea.value(ColLinea::Unidad).trimmed(), sql(l.precio),
                      sql(CeldaEnColumna(linea, ColLinea::Impuesto, TablaTicket, u"IMPUESTO"_s)), sql(l.descuento),
                      sql(l.importe), u"A"_s, ModEstandar::UsuarioSesion, ahora, ModEstandar::NombreEquipo});
    }
    Consulta lineas(Sentencias::Insertar(
        u"DETTICKET"_s, {u"ALMACEN"_s, u"FOLIO"_s, u"SERIE"_s, u"PARTIDA"_s, u"ARTICULO"_s, u"DESCRIPCION"_s,
                         u"CANTIDAD"_s, u"UNIDAD"_s, u"PRECIO"_s, u"IMPUESTO"_s, u"DESCUENTOART"_s, u"IMPORTE"_s,
                         u"QUE"_s, u"QUIEN"_s, u"CUANDO"_s, u"DONDE"_s}));
    if (!lineas.EjecutarFilas(filas))
        return lineas.Fallo(error);

    Consulta liga(u"UPDATE FACTURAS SET SALDO = 0, FOLIOANTERIOR = ? WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ?"_s);
    liga << ticket << doc.cmbSucursal << serie << folio;
    if (!liga.Ejecutar())
        return liga.Fallo(error);
    if (liga.query().numRowsAffected() <= 0)
        return Fallar(error, u"La factura "_s + serie + u"-"_s + QString::number(folio) +
                                 u" no está guardada; el ticket no se liga a ella"_s);
    if (folioTicket)
        *folioTicket = ticket;
    return Terminar(guardado, error);
}

bool GuardarMovimientoFactura(const DocumentoCapturado &doc, const QString &serie, qint32 folio, ErrorBD *error,
                              bool crearExistencias)
{
    if (!EnGuardado(error))
        return false;
    Transaccion guardado;
    const QString almacen = doc.CmbAlmacen.trimmed();
    const QDateTime ahora = HoraServidor();
    ErrorBD errorFolio;
    const qint64 movimiento = Zorvat::TraerFolioConcepto(ConceptoMovimiento, &errorFolio);
    if (errorFolio.hay()) {
        Anotar(error, errorFolio);
        return false;
    }
    // RevisarConceptoMovimiento keeps a save from beginning without the
    // concept; one removed meanwhile gives the save up rather than leave a
    // movement numbered 0.
    if (movimiento <= 0) {
        const QString falta = RevisarConceptoMovimiento();
        return Fallar(error, falta.isEmpty() ? u"El concepto "_s + ConceptoMovimiento + u" no tiene folio"_s : falta);
    }

    Consulta encabezado(Sentencias::Insertar(u"MOVTOS"_s, {u"ALMACEN"_s, u"CONCEPTO"_s, u"MOVIMIENTO"_s, u"CPTOREF"_s,
                                                           u"REFERENCIA"_s, u"FECHA"_s, u"OBSERVACIONES"_s,
                                                           u"QUIEN"_s}));
    encabezado << almacen << ConceptoMovimiento << movimiento << serie << folio << ahora << QString()
               << ModEstandar::UsuarioSesion;
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(error);
    if (!Zorvat::GuardarFolioConcepto(ConceptoMovimiento, movimiento, error))
        return false;

    QList<QVariantList> filas;
    for (qsizetype r = 0; r < doc.lineas.size(); ++r) {
        const QStringList &linea = doc.lineas.at(r);
        filas.append({almacen, ConceptoMovimiento, movimiento, qint32(r + 1), linea.value(ColLinea::Articulo),
                      CantidadEnStock(linea, u"DETAMOVTOS"_s, u"CANTIDAD"_s), linea.value(ColLinea::Articulo)});
    }
    Consulta lineas(u"INSERT INTO DETAMOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO) "
                    u"VALUES (?, ?, ?, ?, ?, ?, (SELECT MAX(COSTOPROMEDIO) FROM ARTICULOS WHERE ARTICULO = ?))"_s);
    if (!lineas.EjecutarFilas(filas))
        return lineas.Fallo(error);

    // The goods leave under the concept's lock, as every save takes them.
    ModInventario::OpcionesExistencias opciones;
    opciones.crearFaltantes = crearExistencias;
    const ModInventario::ResultadoExistencias salida = ModInventario::MoverExistencias(
        almacen, LineasExistencia(doc), ModInventario::Sentido::Salida, opciones);
    if (!salida.Hecho()) {
        Anotar(error, salida.error);
        return false;
    }
    return Terminar(guardado, error);
}

bool MarcarTicketsFactura(const DocumentoCapturado &doc, const QString &serie, qint32 folio, ErrorBD *error,
                          QString *rechazo)
{
    if (!EnGuardado(error))
        return false;
    Transaccion guardado;
    for (const auto &[almacen, ticket] : TicketsDeLineas(doc)) {
        // Only a ticket still free: one invoiced or cancelled by another
        // workstation since this invoice loaded it must not be invoiced twice.
        Consulta marca(u"UPDATE TICKET SET FOLIOREFERENCIA = ?, SERIEREFERENCIA = ? WHERE ALMACEN = ? AND FOLIO = ? "
                       u"AND COALESCE(FOLIOREFERENCIA, 0) = 0 AND CANCELADA = 0"_s);
        marca.Reutilizable() << folio << serie << almacen << ticket;
        if (!marca.Ejecutar())
            return marca.Fallo(error);
        if (marca.query().numRowsAffected() > 0)
            continue;
        if (!rechazo)
            return Fallar(error, MensajeTicketNoDisponible(ticket));
        *rechazo = MensajeTicketNoDisponible(ticket);
        return false;
    }
    return Terminar(guardado, error);
}

} // namespace ModFacturacion
