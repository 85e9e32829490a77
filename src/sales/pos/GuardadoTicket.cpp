#include "GuardadoTicket.h"

#include "ModVentaMostradorFolios.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/ModInventario.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "doclines/ImpuestosTemporales.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModVentaMostrador {

namespace {

using ModEstandar::LineaMostrador;
using ModEstandar::ValorSql;

// The decimals the line array keeps, and those of the columns.
constexpr int EscalaLinea = 4;
constexpr int EscalaPorcentaje = 2;
constexpr int EscalaCosto = 2;
constexpr int EscalaExistencia = 5;
// The cents the sale and its checkout show the total in: what the clerk
// charges, the payments are compared with and the ticket keeps.
constexpr int DecimalesTotal = 2;

// A text column takes '' for an empty box: the drivers bind a null QString
// as NULL.
const QString Vacio = u""_s;
QString Texto(const QString &texto)
{
    return texto.isNull() ? Vacio : texto;
}

bool Rechazar(ErrorBD &error, const QString &motivo)
{
    error = ErrorBD::Rechazo(motivo);
    return false;
}

bool LineasValidas(const QList<LineaMostrador> &lineas)
{
    return std::all_of(lineas.cbegin(), lineas.cend(), [](const LineaMostrador &l) {
        return l.cantidad.Valido() && l.precio.Valido() && l.pgravado.Valido() && l.descuento.Valido() &&
               l.importe.Valido() && l.costo.Valido();
    });
}

// "No hay Existencias del Producto" names the short article as the sale
// window's check names it: the first from the last line up.
QString MensajeFaltante(const QList<LineaMostrador> &lineas, const QStringList &faltan)
{
    QSet<QString> claves;
    for (const QString &articulo : faltan)
        claves.insert(articulo.trimmed().toCaseFolded());
    for (qsizetype i = lineas.size() - 1; i >= 0; --i)
        if (claves.contains(lineas.at(i).articulo.trimmed().toCaseFolded()))
            return u"No hay Existencias del Producto: "_s + lineas.at(i).articulo;
    return u"No hay Existencias del Producto: "_s + faltan.value(0);
}

bool EscribirEncabezado(const TicketCapturado &t, qint32 folio, const Decimal &total, const Decimal &cambio,
                        const QDateTime &ahora, ErrorBD &error)
{
    Consulta q(Sentencias::Insertar(
        u"TICKET"_s,
        {u"CANCELADA"_s, u"SUCURSAL"_s, u"ALMACEN"_s, u"FOLIO"_s, u"SERIE"_s, u"IDCLIENTE"_s, u"FECHA"_s,
         u"PAGO1"_s, u"PAGO2"_s, u"PAGO3"_s, u"PAGO4"_s, u"DESCPAGO1"_s, u"DESCPAGO2"_s, u"DESCPAGO3"_s,
         u"DESCPAGO4"_s, u"IMPORTE"_s, u"CAMBIO"_s, u"MONEDA"_s, u"TIPOCAMBIO"_s, u"NUMCTAPAGO"_s,
         u"FOLIOREFERENCIA"_s, u"SERIEREFERENCIA"_s, u"QUE"_s, u"QUIEN"_s, u"CUANDO"_s, u"DONDE"_s, u"SURTIDO"_s}));
    q.Reutilizable() << 0 << Texto(t.sucursal) << t.almacen << folio << SerieTicket << t.idCliente << ahora;
    for (const Decimal &pago : t.pagos)
        q << ValorSql(pago.Redondear(EscalaLinea));
    for (const QString &descripcion : t.descripcionesPago)
        q << Texto(descripcion);
    q << ValorSql(total.Redondear(EscalaLinea)) << ValorSql(cambio.Redondear(EscalaLinea)) << Texto(t.moneda)
      << ValorSql(t.tipoCambio.Redondear(EscalaLinea)) << Texto(t.numCtaPago) << 0 << Vacio << u"A"_s
      << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo << 0;
    return q.Ejecutar() || q.Fallo(&error);
}

bool EscribirLineas(const TicketCapturado &t, qint32 folio, const QDateTime &ahora, ErrorBD &error)
{
    QList<QVariantList> filas;
    for (qsizetype i = 0; i < t.lineas.size(); ++i) {
        const LineaMostrador &l = t.lineas.at(i);
        filas.append({t.almacen, folio, SerieTicket, qint32(i + 1), l.articulo, Texto(l.descripcion),
                      ValorSql(l.cantidad.Redondear(EscalaLinea)), Texto(l.unidad), ValorSql(l.precio.Redondear(EscalaLinea)),
                      ValorSql(l.pgravado.Redondear(EscalaPorcentaje)), ValorSql(l.descuento.Redondear(EscalaLinea)),
                      ValorSql(l.importe.Redondear(EscalaLinea)), u"A"_s, ModEstandar::UsuarioSesion, ahora,
                      ModEstandar::NombreEquipo, ValorSql(l.costo.Redondear(EscalaCosto))});
    }
    Consulta q(Sentencias::Insertar(
        u"DETTICKET"_s, {u"ALMACEN"_s, u"FOLIO"_s, u"SERIE"_s, u"PARTIDA"_s, u"ARTICULO"_s, u"DESCRIPCION"_s,
                         u"CANTIDAD"_s, u"UNIDAD"_s, u"PRECIO"_s, u"IMPUESTO"_s, u"DESCUENTOART"_s, u"IMPORTE"_s,
                         u"QUE"_s, u"QUIEN"_s, u"CUANDO"_s, u"DONDE"_s, u"COSTO"_s}));
    q.Reutilizable();
    return q.EjecutarFilas(filas) || q.Fallo(&error);
}

// Each line's temporary rows become the ticket's under the line's number:
// tickets' taxes are found by line, and a control number means nothing
// once the sale is gone. Rows of a control no line holds are not copied.
bool EscribirImpuestos(const TicketCapturado &t, qint32 folio, ErrorBD &error)
{
    QList<QVariantList> filas;
    for (qsizetype i = 0; i < t.lineas.size(); ++i)
        filas.append({SerieTicket, folio, qint32(i + 1), t.folioTemp, ModEstandar::UsuarioSesion,
                      t.lineas.at(i).control});
    // The casts give the bound values a type where PostgreSQL could not
    // infer one.
    Consulta q(u"INSERT INTO IMPUESTOS (SERIE, FOLIO, CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, "
               u"IMPUESTO, DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE) "
               u"SELECT CAST(? AS VARCHAR), CAST(? AS INTEGER), CAST(? AS INTEGER), PARTIDA, ARTICULO, "
               u"RETENCIONOTRASLADO, BASE, IMPUESTO, DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE "
               u"FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL = ?"_s);
    q.Reutilizable();
    return q.EjecutarFilas(filas) || q.Fallo(&error);
}

// The line's own taxes: transferred added, withheld taken away.
std::optional<Decimal> ImpuestosLinea(qint32 folioTemp, qint32 control, ErrorBD &error)
{
    Consulta q(u"SELECT RETENCIONOTRASLADO, IMPORTE FROM TEMP_IMPUESTOS "
               u"WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL = ?"_s);
    q.Reutilizable().NumerosExactos() << folioTemp << ModEstandar::UsuarioSesion << control;
    if (!q.Ejecutar()) {
        q.Fallo(&error);
        return std::nullopt;
    }
    Decimal suma;
    while (q.Siguiente()) {
        const QString tipo = q.Valor(0).toString().trimmed();
        const Decimal importe = ModEstandar::LeerImporte(q.Valor(1), 6);
        if (tipo.compare(u"Traslado"_s, Qt::CaseInsensitive) == 0)
            suma += importe;
        else if (tipo.compare(u"Retencion"_s, Qt::CaseInsensitive) == 0)
            suma -= importe;
    }
    return suma;
}

// A pending top-up per airtime line, for the airtime window to complete;
// its amount is what the line charged, taxes included.
bool EscribirTiempoAire(const TicketCapturado &t, qint32 folio, const QDateTime &ahora, ErrorBD &error)
{
    QList<QVariantList> filas;
    for (const LineaMostrador &l : t.lineas) {
        if (!l.descripcion.startsWith(PrefijoTiempoAire))
            continue;
        const std::optional<Decimal> impuestos = ImpuestosLinea(t.folioTemp, l.control, error);
        if (!impuestos)
            return false;
        const Decimal importe = (l.importe - l.descuento + *impuestos).Redondear(2);
        filas.append({u"PENDIENTE"_s, folio, Vacio, Vacio, l.articulo, Vacio, ValorSql(importe), ahora,
                      u"A"_s, ModEstandar::UsuarioSesion, ahora, ModEstandar::NombreEquipo});
    }
    if (filas.isEmpty())
        return true;
    Consulta q(Sentencias::Insertar(u"VENTATIEMPO"_s, {u"STATUS"_s, u"FOLIOTICKET"_s, u"COMPANIA"_s,
                                                       u"ARTCOMPANIA"_s, u"ARTSERVICIO"_s, u"NUMERO"_s, u"IMPORTE"_s,
                                                       u"FECHA"_s, u"QUE"_s, u"QUIEN"_s, u"CUANDO"_s, u"DONDE"_s}));
    q.Reutilizable();
    return q.EjecutarFilas(filas) || q.Fallo(&error);
}

// The "VTA-" movement of the sale and the stock it takes out, every line
// whatever its article (a service, an article without a stock row there),
// after the concept's row as every save takes them. "NO" makes the missing
// stock rows at zero; "SI" takes merchandise only from a warehouse that
// holds all the sale takes of it, read under the rows' lock so that another
// ticket cannot take the same units meanwhile (the sale window checked
// before the checkout, but lines may have changed since).
bool EscribirMovimiento(const TicketCapturado &t, qint32 folio, const QDateTime &ahora, ErrorBD &error)
{
    ErrorBD errorFolio;
    const qint64 movimiento = Zorvat::TraerFolioConcepto(ConceptoVenta, &errorFolio);
    if (errorFolio.hay()) {
        error = errorFolio;
        return false;
    }
    // Checked before the save began: one removed since gives the save up
    // rather than leave a movement numbered 0.
    if (movimiento <= 0)
        return Rechazar(error, u"El concepto "_s + ConceptoVenta + u" no se encuentra registrado"_s);

    const QString almacen = QString::number(t.almacen);
    Consulta encabezado(Sentencias::Insertar(u"MOVTOS"_s, {u"ALMACEN"_s, u"CONCEPTO"_s, u"MOVIMIENTO"_s,
                                                           u"CPTOREF"_s, u"REFERENCIA"_s, u"FECHA"_s,
                                                           u"OBSERVACIONES"_s, u"QUIEN"_s}));
    encabezado.Reutilizable() << almacen << ConceptoVenta << movimiento << SerieTicket << folio << ahora << Vacio
                              << ModEstandar::UsuarioSesion;
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(&error);
    if (!Zorvat::GuardarFolioConcepto(ConceptoVenta, movimiento, &error))
        return false;

    QList<QVariantList> filas;
    for (qsizetype i = 0; i < t.lineas.size(); ++i) {
        const LineaMostrador &l = t.lineas.at(i);
        filas.append({almacen, ConceptoVenta, movimiento, qint32(i + 1), l.articulo,
                      ValorSql(l.cantidad.Redondear(EscalaExistencia)), l.articulo});
    }
    Consulta lineas(u"INSERT INTO DETAMOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO) "
                    u"VALUES (?, ?, ?, ?, ?, ?, (SELECT MAX(COSTOPROMEDIO) FROM ARTICULOS WHERE ARTICULO = ?))"_s);
    lineas.Reutilizable();
    if (!lineas.EjecutarFilas(filas))
        return lineas.Fallo(&error);

    QList<ModInventario::LineaExistencia> salidas;
    for (const LineaMostrador &l : t.lineas)
        salidas.append({l.articulo, l.cantidad, l.costo});
    ModInventario::OpcionesExistencias opciones;
    opciones.crearFaltantes = t.usarExistencias == u"NO"_s;
    opciones.revisar = opciones.crearFaltantes ? ModInventario::Revision::Ninguna : ModInventario::Revision::Mercancia;
    const ModInventario::ResultadoExistencias r =
        ModInventario::MoverExistencias(almacen, salidas, ModInventario::Sentido::Salida, opciones);
    if (r.error.hay()) {
        error = r.error;
        return false;
    }
    return r.faltan.isEmpty() || Rechazar(error, MensajeFaltante(t.lineas, r.faltan));
}

bool BorrarTemporales(qint32 folioTemp, ErrorBD &error)
{
    Consulta q(u"DELETE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?"_s);
    q.Reutilizable() << folioTemp << ModEstandar::UsuarioSesion;
    return q.Ejecutar() || q.Fallo(&error);
}

// What must hold before the save begins, so that nothing inside it waits
// for the user: the total, in 'total'.
bool AntesDeEmpezar(const TicketCapturado &t, Decimal &total, ErrorBD &error)
{
    if (t.lineas.isEmpty())
        return Rechazar(error, MensajeSinPartidas);
    if (!LineasValidas(t.lineas))
        return Rechazar(error, u"Una partida de la venta no tiene un importe válido"_s);
    if (t.usarExistencias != u"SI"_s && t.usarExistencias != u"NO"_s)
        return Rechazar(error, MensajeSinExistencias);
    const QString concepto = Zorvat::ConceptoNoRegistrado(ConceptoVenta, &error);
    if (error.hay())
        return false;
    if (!concepto.isEmpty())
        return Rechazar(error, concepto);
    const std::optional<Decimal> calculado = TotalTicket(t, &error);
    if (!calculado)
        return false;
    total = *calculado;
    if (CambioTicket(t, total).Negativo())
        return Rechazar(error, MensajePagoMenor);
    return true;
}

bool Escribir(const TicketCapturado &t, const Decimal &total, qint32 &folio, ErrorBD &error)
{
    folio = TraeFolioTicket(&error);
    if (folio <= 0) {
        if (!error.hay())
            error = ErrorBD::Rechazo(u"No se obtuvo el folio del ticket"_s);
        return false;
    }
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    return EscribirEncabezado(t, folio, total, CambioTicket(t, total), ahora, error) &&
           EscribirLineas(t, folio, ahora, error) && EscribirImpuestos(t, folio, error) &&
           EscribirTiempoAire(t, folio, ahora, error) && EscribirMovimiento(t, folio, ahora, error) &&
           BorrarTemporales(t.folioTemp, error);
}

} // namespace

std::optional<Decimal> TotalTicket(const TicketCapturado &ticket, ErrorBD *error)
{
    Decimal subtotal;
    Decimal descuento;
    for (const LineaMostrador &l : ticket.lineas) {
        subtotal += l.importe;
        descuento += l.descuento;
    }
    const std::optional<ModMSFlexGrid::ImpuestosSumados> impuestos =
        ModMSFlexGrid::SumarImpuestosTemporales(ticket.folioTemp, error);
    if (!impuestos)
        return std::nullopt;
    return (subtotal - descuento + impuestos->traslados - impuestos->retenciones).Redondear(DecimalesTotal);
}

Decimal CambioTicket(const TicketCapturado &ticket, const Decimal &total)
{
    Decimal pagado;
    for (const Decimal &pago : ticket.pagos)
        pagado += pago;
    return pagado - total;
}

qint32 GuardarTicket(const TicketCapturado &ticket, ErrorBD &error)
{
    error = {};
    Decimal total;
    if (!AntesDeEmpezar(ticket, total, error))
        return 0;
    qint32 folio = 0;
    if (!Transaccion::EnUna([&](ErrorBD &e) { return Escribir(ticket, total, folio, e); }, error))
        return 0;
    ModEstandar::UltimoFolioTicket = folio;
    ModEstandar::TicketCobrado = true;
    if (ImprimirTicket)
        ImprimirTicket(folio, ticket.almacen);
    return folio;
}

} // namespace ModVentaMostrador
