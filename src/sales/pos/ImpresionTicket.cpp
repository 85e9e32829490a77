/*
 * Prints a committed counter ticket on the ticket printer named in IMPRESORAS. It reads the
 * ticket's header and lines in one joined query, then the issuer from VARSIS, the branch's city
 * and state, and the customer's legal name, and works out each line's price and amount with taxes
 * before ComponerTicket turns it into text lines. Any failure along the way is shown to the user
 * and nothing is printed. Marked rows of a tickets grid can be reprinted one by one, and
 * RegistrarImpresionTicket hands ImprimeTicket to the save so that each committed ticket prints.
 */
#include "ImpresionTicket.h"

#include "GuardadoTicket.h"
#include "ListaTickets.h"

#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "output/PuertoImpresora.h"
#include "sales/pos/EstadoMostrador.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

constexpr int EscalaDinero = 4; // the money columns' scale

// Keeps the line number and article beside the printed line, because the tax calculations need
// both and LineaTicketImpreso has no place for them.
struct LineaLeida {
    qint32 partida = 0;
    QString articulo;
    LineaTicketImpreso linea;
};

// Fills the ticket's header from the first row and appends one line per joined row. The branch
// code is returned on its own, since TicketImpreso keeps only the branch's city and state. Returns
// false with "No existe el Ticket" when no TICKET row matches.
bool LeerEncabezadoYLineas(qint32 folio, qint32 almacen, TicketImpreso &t, QString &sucursal,
                           QList<LineaLeida> &lineas, ErrorBD *error)
{
    // The lines are joined on the warehouse too: tickets of the old
    // per-branch numbering share folios.
    Consulta consulta(
        u"SELECT T.SUCURSAL, T.ALMACEN, T.FOLIO, T.FECHA, T.IDCLIENTE, T.IMPORTE AS TOTAL, T.PAGO1, "
        u"T.CAMBIO, D.FOLIO AS FOLIOLINEA, D.PARTIDA, D.ARTICULO, D.DESCRIPCION, D.CANTIDAD, "
        u"D.PRECIO, D.IMPORTE FROM TICKET T LEFT JOIN DETTICKET D ON T.FOLIO = D.FOLIO "
        u"AND T.SERIE = D.SERIE AND T.ALMACEN = D.ALMACEN WHERE T.ALMACEN = ? AND T.FOLIO = ? "
        u"ORDER BY D.PARTIDA"_s);
    // Values bind in the placeholders' order: the warehouse, then the folio.
    consulta.NumerosExactos() << almacen << folio;
    if (!consulta.Ejecutar())
        return consulta.Fallo(error);
    bool hay = false;
    while (consulta.Siguiente()) {
        // The header's columns repeat in every joined row, so they are read only from the first.
        if (!hay) {
            hay = true;
            sucursal = consulta.Valor(u"SUCURSAL"_s).toString().trimmed();
            t.almacen = consulta.Valor(u"ALMACEN"_s).toInt();
            t.folio = consulta.Valor(u"FOLIO"_s).toInt();
            t.fecha = ModEstandar::LeerFecha(consulta.Valor(u"FECHA"_s));
            t.idCliente = consulta.Valor(u"IDCLIENTE"_s).toString();
            // TOTAL is an alias because D.IMPORTE is also selected and the two columns would share
            // a name.
            t.total = ModEstandar::LeerImporte(consulta.Valor(u"TOTAL"_s), EscalaDinero);
            t.pago1 = ModEstandar::LeerImporte(consulta.Valor(u"PAGO1"_s), EscalaDinero);
            t.cambio = ModEstandar::LeerImporte(consulta.Valor(u"CAMBIO"_s), EscalaDinero);
        }
        // With the LEFT JOIN, a ticket without lines yields one row whose D columns are null, so
        // it still prints its header with no lines.
        if (consulta.Valor(u"FOLIOLINEA"_s).isNull())
            continue; // a ticket without lines
        LineaLeida l;
        l.partida = consulta.Valor(u"PARTIDA"_s).toInt();
        l.articulo = consulta.Valor(u"ARTICULO"_s).toString();
        l.linea.descripcion = consulta.Valor(u"DESCRIPCION"_s).toString();
        l.linea.cantidad = ModEstandar::LeerImporte(consulta.Valor(u"CANTIDAD"_s), EscalaDinero);
        l.linea.precio = ModEstandar::LeerImporte(consulta.Valor(u"PRECIO"_s), EscalaDinero);
        l.linea.importe = ModEstandar::LeerImporte(consulta.Valor(u"IMPORTE"_s), EscalaDinero);
        lineas.append(l);
    }
    if (!hay) {
        Anotar(error, ErrorBD::Rechazo(u"No existe el Ticket "_s + QString::number(folio) +
                                       u" del almacén "_s + QString::number(almacen)));
        return false;
    }
    return true;
}

// Reads only the first VARSIS row; an empty table is an error, because the header cannot be
// printed without it.
bool LeerEmpresa(TicketImpreso &t, ErrorBD *error)
{
    Consulta consulta(u"SELECT EMPRESA, CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD, CP, LADA, TELEFONO, "
                      u"PINTERES, PPLAZO FROM VARSIS"_s);
    consulta.NumerosExactos();
    if (!consulta.Ejecutar())
        return consulta.Fallo(error);
    if (!consulta.Siguiente()) {
        Anotar(error, ErrorBD::Rechazo(u"No existen las Variables del Sistema (VARSIS)"_s));
        return false;
    }
    auto texto = [&consulta](const QString &columna) { return consulta.Valor(columna).toString(); };
    t.empresa = texto(u"EMPRESA"_s);
    t.contribuyente = texto(u"CONTRIBUYENTE"_s);
    t.rfc = texto(u"RFC"_s);
    t.direccion = texto(u"DIRECCION"_s);
    t.colonia = texto(u"COLONIA"_s);
    t.ciudad = texto(u"CIUDAD"_s);
    t.cp = texto(u"CP"_s);
    t.lada = texto(u"LADA"_s);
    t.telefono = texto(u"TELEFONO"_s);
    t.interes = ModEstandar::LeerImporte(consulta.Valor(u"PINTERES"_s), EscalaDinero);
    const QVariant plazo = consulta.Valor(u"PPLAZO"_s);
    t.plazo = plazo.isNull() ? u"0"_s : plazo.toString();
    return true;
}

// A branch missing from SUCURSALES leaves its city and state empty rather than failing.
bool LeerSucursalYCliente(const QString &sucursal, TicketImpreso &t, ErrorBD *error)
{
    {
        Consulta consulta(u"SELECT CIUDAD, ESTADO FROM SUCURSALES WHERE SUCURSAL = ?"_s);
        consulta << sucursal;
        if (!consulta.Ejecutar())
            return consulta.Fallo(error);
        if (consulta.Siguiente()) {
            t.ciudadSucursal = consulta.Valor(0).toString();
            t.estadoSucursal = consulta.Valor(1).toString();
        }
    }
    bool numero = false;
    // The customer is looked up only when IDCLIENTE reads as an integer: " 15 " looks up 15, while
    // an empty or non-numeric id runs no query and leaves hayCliente false.
    const qint32 id = t.idCliente.trimmed().toInt(&numero);
    if (!numero)
        return true;
    Consulta consulta(u"SELECT CONTRIBUYENTE FROM CLIENTES WHERE ID = ?"_s);
    consulta << id;
    if (!consulta.Ejecutar())
        return consulta.Fallo(error);
    if (consulta.Siguiente()) {
        t.hayCliente = true;
        t.cliente = consulta.Valor(0).toString();
    }
    return true;
}

// Shows a critical message and passes the failure to the general error handler, for example "func
// ImprimeTicket:3:text" for number 3.
void MostrarFalla(const ErrorManejado &falla)
{
    const QString contexto =
        u"func ImprimeTicket:"_s + QString::number(falla.numero) + u':' + falla.descripcion;
    Mensajes::Mostrar(VentanaErroresTicket + u' ' + contexto, Mensajes::Icono::Critico);
    ModEstandar::MostrarErrorGeneral(nullptr, contexto, falla);
}

} // namespace

// Matches names with case sensitivity, so "caja" does not match "Caja" and falls back to the
// current printer.
QString SeleccionarImpresora(const QString &nombre)
{
    PuertoImpresora &puerto = PuertoImpresora::Actual();
    return puerto.Impresoras().contains(nombre, Qt::CaseSensitive) ? nombre : puerto.ImpresoraActual();
}

// The header must be read first, because it yields the branch code for the next query and the
// folio used for the lines' taxes. Any failure returns nothing rather than a partial ticket.
// pagare records ImprimirPagare as it stands at the moment of reading.
std::optional<TicketImpreso> LeerTicketImpreso(qint32 folio, qint32 almacen, ErrorBD *error)
{
    TicketImpreso t;
    QString sucursal;
    QList<LineaLeida> lineas;
    if (!LeerEncabezadoYLineas(folio, almacen, t, sucursal, lineas, error) || !LeerEmpresa(t, error) ||
        !LeerSucursalYCliente(sucursal, t, error))
        return std::nullopt;
    for (LineaLeida &l : lineas) {
        const std::optional<Decimal> precio = CalcularPrecioConImpuestos(l.articulo, l.linea.precio, error);
        if (!precio)
            return std::nullopt;
        const std::optional<Decimal> importe =
            CalcularImporteConImpuestosTicket(t.folio, l.partida, l.articulo, l.linea.importe, error);
        if (!importe)
            return std::nullopt;
        l.linea.precioConImpuestos = *precio;
        l.linea.importeConImpuestos = *importe;
        t.lineas.append(l.linea);
    }
    t.pagare = ModEstandar::ImprimirPagare;
    return t;
}

bool ImprimeTicket(qint32 folio, qint32 almacen)
{
    QString caja;
    {
        Consulta consulta(
            u"SELECT COALESCE(CAJA, '') AS CAJA, COALESCE(CARTA, '') AS CARTA FROM IMPRESORAS"_s);
        if (!consulta.Ejecutar()) {
            MostrarFalla(ErrorManejado::De(consulta.Error()));
            return false;
        }
        // Only the first IMPRESORAS row is read; CAJA is blank when there is no row or when the
        // column holds NULL.
        if (consulta.Siguiente())
            caja = consulta.Valor(0).toString().trimmed();
    }
    // With no ticket printer named, the ticket is not even read.
    if (caja.isEmpty()) {
        Mensajes::Mostrar(MensajeSinImpresoraTickets, Mensajes::Icono::Informacion);
        return false;
    }

    ErrorBD error;
    const std::optional<TicketImpreso> ticket = LeerTicketImpreso(folio, almacen, &error);
    if (!ticket) {
        MostrarFalla(ErrorManejado::De(error));
        return false;
    }
    // The job carries the composed lines, the chosen printer, the font and point size, and a title
    // such as "Ticket 123".
    TrabajoLineas trabajo;
    trabajo.lineas = ComponerTicket(*ticket);
    trabajo.impresora = SeleccionarImpresora(caja);
    trabajo.fuente = LetraTicket;
    trabajo.puntos = PuntosTicket;
    trabajo.titulo = u"Ticket "_s + QString::number(folio);
    QString falla;
    if (!PuertoImpresora::Actual().ImprimirLineas(trabajo, &falla)) {
        // A printer failure is reported under NumeroErrorImpresora with the port's own text.
        MostrarFalla({NumeroErrorImpresora, falla, u"Impresora"_s});
        return false;
    }
    return true;
}

void ReimprimeTicketsMarcados(QTableWidget *grid)
{
    // An empty warehouse cell in the first row means the grid lists no tickets.
    if (Celda(grid, 1, ColTicket::Almacen).trimmed().isEmpty())
        return;
    // Goes from the last row to the first. Each failure shows its own message and the loop
    // continues. A folio or warehouse cell that does not read as a number becomes 0, and that row
    // then reports that the ticket does not exist.
    for (int r = Renglones(grid); r >= 1; --r) {
        if (Celda(grid, r, ColTicket::Marca) != MarcaPuesta)
            continue;
        const std::optional<qint64> folio = NumeroCelda(grid, r, ColTicket::Folio).Entero();
        const std::optional<qint64> almacen = NumeroCelda(grid, r, ColTicket::Almacen).Entero();
        ImprimeTicket(qint32(folio.value_or(0)), qint32(almacen.value_or(0)));
    }
}

// Must run before a save for committed tickets to print; it replaces any hook set earlier.
void RegistrarImpresionTicket()
{
    ModVentaMostrador::ImprimirTicket = [](qint32 folio, qint32 almacen) { ImprimeTicket(folio, almacen); };
}

} // namespace ModMSFlexGrid
