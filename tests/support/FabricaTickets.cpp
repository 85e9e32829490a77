/*
 * Creates point-of-sale tickets for tests in two ways. crearTicket(DatosTicket) inserts only a
 * TICKET header row directly. crearVentaMostrador builds a counter-sale capture in memory and
 * writes each line's taxes to TEMP_IMPUESTOS under its temporary folio.
 * crearTicket(TicketCapturado) then passes that capture to the program's own GuardarTicket, with
 * printing switched off for the duration of the call.
 */
#include "FabricaTickets.h"

#include "BaseDePrueba.h"

#include "core/db/Conexion.h"

#include <QDateTime>
#include <QDebug>

#include <utility>

using namespace Qt::StringLiterals;

bool crearTicket(const DatosTicket &datos)
{
    // PAGO1 and IMPORTE both receive the amount and CAMBIO is 0, so the ticket is paid exactly
    // with no change.
    return Ejecutar(u"INSERT INTO TICKET (CANCELADA, SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, FECHA, PAGO1, "
                    u"IMPORTE, CAMBIO, FOLIOREFERENCIA, SERIEREFERENCIA) "
                    u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"_s,
                    {datos.cancelada ? 1 : 0, datos.sucursal, datos.almacen, datos.folio, datos.serie,
                     datos.idCliente, datos.fecha, datos.importe, datos.importe,
                     datos.folioReferencia.isNull() ? QVariant(QMetaType(QMetaType::Int)) : datos.folioReferencia,
                     datos.serieReferencia});
}

// Line i takes article i % 3 and quantity i % 3 + 1. For example, i = 4 gives B2, quantity 2, VAT
// base 200 and tax 32. Every line costs 55.5, and n ≤ 0 yields an empty list.
QList<LineaVentaPrueba> LineasVentaPrueba(int n)
{
    static const QString articulos[] = {u"A1"_s, u"B2"_s, u"C3"_s};
    QList<LineaVentaPrueba> lineas;
    for (int i = 0; i < n; ++i) {
        LineaVentaPrueba l;
        l.articulo = articulos[i % 3];
        l.descripcion = u"ARTICULO "_s + l.articulo;
        l.cantidad = QString::number(i % 3 + 1);
        l.costo = u"55.5"_s;
        ImpuestoPrueba iva;
        iva.base = QString::number(100 * (i % 3 + 1));
        iva.importe = QString::number(16 * (i % 3 + 1));
        l.impuestos = {iva};
        lineas.append(l);
    }
    return lineas;
}

ModVentaMostrador::TicketCapturado crearVentaMostrador(const QList<LineaVentaPrueba> &lineas, qint32 folioTemp,
                                                       qint32 idCliente)
{
    ModVentaMostrador::TicketCapturado t;
    t.sucursal = u"S1"_s;
    t.almacen = 1;
    t.idCliente = idCliente;
    t.tipoCambio = 1;
    t.folioTemp = folioTemp;
    t.usarExistencias = u"NO"_s;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const LineaVentaPrueba &l = lineas.at(i);
        ModEstandar::LineaMostrador m;
        m.articulo = l.articulo;
        m.descripcion = l.descripcion;
        m.cantidad = Decimal::Leer(l.cantidad);
        m.unidad = l.unidad;
        m.precio = Decimal::Leer(l.precio);
        m.pgravado = Decimal::Leer(l.pgravado);
        m.descuento = Decimal::Leer(l.descuento);
        // The amount is quantity × price only; the discount and pgravado are carried along but not
        // applied here.
        m.importe = m.cantidad * m.precio;
        m.costo = Decimal::Leer(l.costo);
        // A positive control from the caller is kept; otherwise lines are numbered by position,
        // starting at 1.
        m.control = l.control > 0 ? l.control : qint32(i + 1);
        // Each tax is taken by value, so overwriting its control and article does not change the
        // caller's line.
        for (ImpuestoPrueba impuesto : l.impuestos) {
            impuesto.control = m.control;
            impuesto.articulo = l.articulo;
            // Any failure abandons the whole capture. Tax rows already written for earlier lines
            // stay in the table.
            if (!crearImpuestoTemporal(folioTemp, ModEstandar::UsuarioSesion, impuesto))
                return {};
        }
        t.lineas.append(m);
    }
    // The total comes from the program's own TotalTicket; no total means an empty capture.
    const std::optional<Decimal> total = ModVentaMostrador::TotalTicket(t);
    if (!total)
        return {};
    // The whole total goes into the first payment slot.
    t.pagos[0] = *total;
    return t;
}

qint32 crearTicket(const ModVentaMostrador::TicketCapturado &venta)
{
    // A stored ticket is the fixture; the program's printout of a charge is
    // not part of it.
    const auto imprimir = std::exchange(ModVentaMostrador::ImprimirTicket, nullptr);
    ErrorBD error;
    const qint32 folio = ModVentaMostrador::GuardarTicket(venta, error);
    ModVentaMostrador::ImprimirTicket = imprimir;
    // A non-positive folio is only logged and is returned unchanged.
    if (folio <= 0)
        qWarning().noquote() << "Ticket no guardado:" << error.descripcion();
    return folio;
}
