// The save and the cancellation of a purchase register (ModCompras.h).
#include "ModCompras.h"
#include "MovimientosCompras.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/ModInventario.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "inventory/ModCostos.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace ModCompras {

namespace Comun {

// Rounds the amount to the scale its column holds before it becomes a bound value, so what is
// stored is exactly the rounded figure; at scale 2, 12.3456 goes in as 12.35.
QVariant Importe(const Decimal &valor, int escala)
{
    return ModEstandar::ValorSql(valor.Redondear(escala));
}

// Returns false so a step can end with "return Rechazar(...)". The non-empty text is enough to
// make Hecho() false, and the caller's transaction is then left without Terminar.
bool Rechazar(Resultado &r, const QString &texto, const QString &titulo, Mensajes::Icono icono)
{
    r.rechazo = texto;
    r.titulo = titulo;
    r.icono = icono;
    return false;
}

// A concept gone since the window checked it is a failure, not a question
// to the user.
qint64 Movimiento(const QString &concepto, Resultado &r)
{
    // A concept with no number comes back as 0 with no error, so an error is written here. That
    // way both save and cancellation stop on their "numero == 0" check with r.error set, rather
    // than with a refusal.
    const qint64 numero = Zorvat::TraerFolioConcepto(concepto, &r.error);
    if (numero == 0 && !r.error.hay())
        Anotar(&r.error, ErrorBD::Rechazo(u"El concepto "_s + concepto + u" no se encuentra registrado"_s));
    return numero;
}

// Writes the MOVTOS header and then records its number against the concept. After that come the
// DETAMOVTOS rows, numbered PARTIDA 1, 2, … in list order. REFERENCIA is the document's folio and
// CPTOREF is left empty. QUIEN is written only when m.conQuien holds: the saves pass true and the
// cancellations false.
bool EscribirMovimiento(const Movto &m, const QList<ModInventario::LineaExistencia> &lineas, const QDateTime &ahora,
                        Resultado &r)
{
    QStringList columnas{u"ALMACEN"_s,   u"CONCEPTO"_s, u"MOVIMIENTO"_s,    u"CPTOREF"_s,
                         u"REFERENCIA"_s, u"FECHA"_s,    u"OBSERVACIONES"_s};
    QVariantList valores{m.almacen, m.concepto, m.numero, u""_s, m.referencia, ahora, m.observaciones};
    if (m.conQuien) {
        columnas << u"QUIEN"_s;
        valores << ModEstandar::UsuarioSesion;
    }
    Consulta encabezado(Sentencias::Insertar(u"MOVTOS"_s, columnas));
    for (const QVariant &v : std::as_const(valores))
        encabezado << v;
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(&r.error);
    if (!Zorvat::GuardarFolioConcepto(m.concepto, m.numero, &r.error))
        return false;
    QList<QVariantList> filas;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const ModInventario::LineaExistencia &l = lineas.at(i);
        // Quantity and cost are rounded to the same scales as the document's own lines, so the
        // third line of the list is PARTIDA 3 with those same figures.
        filas.append({m.almacen, m.concepto, m.numero, qint32(i + 1), l.articulo,
                      Importe(l.cantidad, EscalaCantidad), Importe(l.costo, EscalaDinero)});
    }
    Consulta detalle(Sentencias::Insertar(u"DETAMOVTOS"_s, {u"ALMACEN"_s, u"CONCEPTO"_s, u"MOVIMIENTO"_s,
                                                            u"PARTIDA"_s, u"ARTICULO"_s, u"CANTIDAD"_s, u"COSTO"_s}));
    detalle.Reutilizable();
    // The same insert runs once for each row; on failure Fallo records the error in r.error and
    // its value is what is returned.
    return detalle.EjecutarFilas(filas) || detalle.Fallo(&r.error);
}

// Every line's cost goes through ModCostos::ActualizarCostoPromedio. An entry creates the stock
// rows it lacks, while an exit checks every line (Revision::Todas). A database error is copied
// into r; any shortage the move reports becomes a refusal carrying 'faltante'.
bool MoverConCosto(const QString &almacen, const QList<ModInventario::LineaExistencia> &lineas,
                   ModInventario::Sentido sentido, const QString &faltante, Resultado &r)
{
    ModInventario::OpcionesExistencias opciones;
    opciones.pasoCosto = ModCostos::ActualizarCostoPromedio;
    if (sentido == ModInventario::Sentido::Entrada)
        opciones.crearFaltantes = true;
    else
        opciones.revisar = ModInventario::Revision::Todas;
    const ModInventario::ResultadoExistencias movido = ModInventario::MoverExistencias(almacen, lineas, sentido, opciones);
    if (movido.error.hay()) {
        r.error = movido.error;
        return false;
    }
    if (!movido.faltan.isEmpty())
        return Rechazar(r, faltante);
    return true;
}

// Callers ignore the return and read r. When confirming fails without an error of the
// transaction's own, ErrorTerminada is used, so r.error is set and Hecho() is false either way.
bool Terminar(Transaccion &guardado, Resultado &r)
{
    if (guardado.Confirmar())
        return true;
    r.error = guardado.Error().hay() ? guardado.Error() : Transaccion::ErrorTerminada();
    return false;
}

bool Iniciar(const Transaccion &guardado, Resultado &r)
{
    if (guardado.Valida())
        return true;
    r.error = guardado.Error();
    return false;
}

// Takes the largest FOLIO plus one into r.folio, and 1 when the table is empty (COALESCE): with 41
// as the largest, the next is 42. Two callers can only get different numbers when the table is
// locked beforehand, as both saves do.
bool SiguienteFolio(const QString &tabla, Resultado &r)
{
    Consulta siguiente(u"SELECT COALESCE(MAX(FOLIO), 0) + 1 FROM "_s + tabla);
    if (!siguiente.Ejecutar() || !siguiente.Siguiente())
        return siguiente.Fallo(&r.error);
    r.folio = siguiente.Valor(0).toInt();
    return true;
}

// The statement only touches rows still active, so no affected row means the folio is already
// cancelled or absent. That outcome is a refusal with the exclamation icon, not an error. A driver
// that cannot count rows (-1) also lands here.
bool MarcarCancelado(const QString &sql, qint32 folio, const QString &yaCancelado, const QString &titulo,
                     Resultado &r)
{
    Consulta marcar(sql);
    marcar << folio;
    if (!marcar.Ejecutar())
        return marcar.Fallo(&r.error);
    if (marcar.query().numRowsAffected() < 1)
        return Rechazar(r, yaCancelado, titulo, Mensajes::Icono::Exclamacion);
    return true;
}

} // namespace Comun

namespace {

using namespace Comun;

// IMPUESTOIEPS and IMPUESTOISR decimal(19, 6).
constexpr int EscalaTasa = 6;

// Takes the folio first and then writes the header. IMPUESTO is the sum of IVA, IEPS and ISR, and
// VIMPUESTO is 1 or 0. FECHAFACTURA is set at midnight and PROVEEDOR is written as text. On the
// lines the IVA rate is stored at money scale, IEPS and ISR at six decimals, and PARTIDA counts
// from 1.
bool EscribirRegistro(const Compra &c, const QDateTime &ahora, Resultado &r)
{
    if (!SiguienteFolio(u"REGISTROS"_s, r))
        return false;

    const Totales t = CalcularTotales(c.lineas, c.conImpuestos);
    // One rounded total goes into both TOTAL and SALDO, so a new register starts with its whole
    // amount unpaid.
    const QVariant total = Importe(t.total, EscalaDinero);
    Consulta registro(Sentencias::Insertar(
        u"REGISTROS"_s, {u"STATUS"_s, u"FOLIO"_s, u"PROVEEDOR"_s, u"FECHA"_s, u"ALMACEN"_s, u"FOLIOFACTURA"_s,
                         u"FECHAFACTURA"_s, u"PLAZO"_s, u"IMPORTE"_s, u"IMPUESTO"_s, u"TOTAL"_s, u"OBSERVACIONES"_s,
                         u"QUIEN"_s, u"CUANDO"_s, u"SALDO"_s, u"VIMPUESTO"_s}));
    registro << u"A"_s << r.folio << QString::number(c.proveedor) << ahora << c.almacen << c.folioFactura.trimmed()
             << QDateTime(c.fechaFactura, QTime(0, 0)) << c.plazo << Importe(t.subtotal, EscalaDinero)
             << Importe(t.iva + t.ieps + t.isr, EscalaDinero) << total << c.observaciones
             << ModEstandar::UsuarioSesion << ahora << total << (c.conImpuestos ? 1 : 0);
    if (!registro.Ejecutar())
        return registro.Fallo(&r.error);

    QList<QVariantList> filas;
    for (qsizetype i = 0; i < c.lineas.size(); ++i) {
        const LineaCompra &l = c.lineas.at(i);
        filas.append({r.folio, qint32(i + 1), l.articulo.trimmed(), l.descripcion,
                      Importe(l.cantidad, EscalaCantidad), Importe(l.costo, EscalaDinero),
                      Importe(l.tasas.iva, EscalaDinero), Importe(l.tasas.ieps, EscalaTasa),
                      Importe(l.tasas.isr, EscalaTasa), Importe(l.importe, EscalaDinero),
                      ModEstandar::UsuarioSesion, ahora});
    }
    Consulta detalle(Sentencias::Insertar(u"DETREGISTROS"_s,
                                          {u"FOLIO"_s, u"PARTIDA"_s, u"ARTICULO"_s, u"DESCRIPCION"_s, u"CANTIDAD"_s,
                                           u"COSTO"_s, u"IMPUESTO"_s, u"IMPUESTOIEPS"_s, u"IMPUESTOISR"_s,
                                           u"IMPORTE"_s, u"QUIEN"_s, u"CUANDO"_s}));
    detalle.Reutilizable();
    return detalle.EjecutarFilas(filas) || detalle.Fallo(&r.error);
}

// Trims the code and rounds quantity and cost to the stored scales, so the stock moves by the
// figures DETREGISTROS keeps, not by the window's unrounded ones.
QList<ModInventario::LineaExistencia> LineasExistencia(const QList<LineaCompra> &lineas)
{
    QList<ModInventario::LineaExistencia> movidas;
    for (const LineaCompra &l : lineas)
        movidas.append({l.articulo.trimmed(), l.cantidad.Redondear(EscalaCantidad), l.costo.Redondear(EscalaDinero)});
    return movidas;
}

// What a cancellation reads of the stored register.
struct Guardado {
    QString proveedor;
    QString almacen;
    QString folioFactura;
    QString observaciones;
    QList<ModInventario::LineaExistencia> lineas;
};

// Runs after the row is marked, so the header is there. A missing row is still reported through
// Fallo. Lines are read with exact numbers at the stored scales, in PARTIDA order, so the
// cancellation reverses exactly what was saved.
bool LeerGuardado(qint32 folio, Guardado &g, Resultado &r)
{
    Consulta encabezado(
        u"SELECT PROVEEDOR, ALMACEN, FOLIOFACTURA, OBSERVACIONES FROM REGISTROS WHERE FOLIO = ?"_s);
    encabezado << folio;
    if (!encabezado.Ejecutar() || !encabezado.Siguiente())
        return encabezado.Fallo(&r.error);
    g.proveedor = encabezado.Valor(0).toString().trimmed();
    g.almacen = encabezado.Valor(1).toString().trimmed();
    g.folioFactura = encabezado.Valor(2).toString().trimmed();
    g.observaciones = encabezado.Valor(3).toString();
    Consulta lineas(u"SELECT ARTICULO, CANTIDAD, COSTO FROM DETREGISTROS WHERE FOLIO = ? ORDER BY PARTIDA"_s);
    lineas.NumerosExactos() << folio;
    if (!lineas.Ejecutar())
        return lineas.Fallo(&r.error);
    while (lineas.Siguiente())
        g.lineas.append({lineas.Valor(0).toString().trimmed(),
                         ModEstandar::LeerImporte(lineas.Valor(1), EscalaCantidad),
                         ModEstandar::LeerImporte(lineas.Valor(2), EscalaDinero)});
    return true;
}

// Refuses a register an active payment or an active return still names.
bool SinPagosNiDevoluciones(qint32 folio, const Guardado &g, Resultado &r)
{
    // Payments are looked up only when the stored PROVEEDOR reads as a number; a non-numeric one
    // skips that check. The invoice is compared trimmed on the payment side too, because the saved
    // one is trimmed.
    bool esNumero = false;
    const qint32 proveedor = g.proveedor.toInt(&esNumero);
    if (esNumero) {
        Consulta pagos(u"SELECT 1 FROM PAGAR P INNER JOIN DETPAGAR DP ON DP.FOLIO = P.FOLIO "
                       u"WHERE TRIM(DP.FOLIOFACTURA) = ? AND P.PROVEEDOR = ? AND P.STATUS = 'A'"_s);
        pagos << g.folioFactura << proveedor;
        if (!pagos.Ejecutar())
            return pagos.Fallo(&r.error);
        if (pagos.Siguiente())
            return Rechazar(r, u"Existen Pagos para este Registro de Compra con Factura "_s + g.folioFactura);
    }
    // FOLIOREGISTRO is text, so the folio is compared as its trimmed decimal string; "57" matches
    // a stored " 57".
    Consulta devoluciones(u"SELECT 1 FROM DEVOLUCIONES WHERE TRIM(FOLIOREGISTRO) = ? AND STATUS = 'A'"_s);
    devoluciones << QString::number(folio);
    if (!devoluciones.Ejecutar())
        return devoluciones.Fallo(&r.error);
    if (devoluciones.Siguiente())
        return Rechazar(r, u"La compra tiene devoluciones activas; cancele primero las devoluciones"_s);
    return true;
}

} // namespace

Resultado Guardar(const Compra &c)
{
    Resultado r;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Transaccion guardado;
    if (!Iniciar(guardado, r))
        return r;
    // Two workstations would otherwise read the same largest folio; the
    // duplicate invoice is checked again now that no other save can store it.
    if (!Transaccion::BloquearTabla(u"REGISTROS"_s, &r.error))
        return r;
    const QString duplicada = FacturaDuplicada(c.folioFactura, c.proveedor, c.nombreProveedor, &r.error);
    if (r.error.hay())
        return r;
    if (!duplicada.isEmpty()) {
        Rechazar(r, duplicada);
        return r;
    }
    // All timestamps of the save come from the server's clock and share this one value, so the
    // register, its lines and the movement carry the same instant whatever the workstation's clock
    // says.
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    if (!EscribirRegistro(c, ahora, r))
        return r;
    const QList<ModInventario::LineaExistencia> lineas = LineasExistencia(c.lineas);
    // The movement number is fetched after the register is written. If the concept is missing,
    // Terminar is never reached, so the register is not confirmed.
    const qint64 numero = Movimiento(u"COM+"_s, r);
    if (numero == 0)
        return r;
    if (!EscribirMovimiento({c.almacen, u"COM+"_s, numero, r.folio, c.observaciones, true}, lineas, ahora, r))
        return r;
    if (!MoverConCosto(c.almacen, lineas, ModInventario::Sentido::Entrada, {}, r))
        return r;
    // Runs inside the same transaction, after the register row with its SALDO has been written.
    if (!Zorvat::ActualizarSaldoProveedor(QString::number(c.proveedor), &r.error))
        return r;
    Terminar(guardado, r);
    return r;
}

Resultado Cancelar(qint32 folio)
{
    Resultado r;
    r.folio = folio;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Transaccion guardado;
    if (!Iniciar(guardado, r))
        return r;
    // Marking comes first: the update locks the row. A return's save, which reads the active row
    // under lock, therefore waits for this cancellation and then finds the purchase cancelled.
    if (!MarcarCancelado(u"UPDATE REGISTROS SET STATUS = 'C', SALDO = 0 WHERE FOLIO = ? AND STATUS = 'A'"_s, folio,
                         MensajeYaCancelado(folio), TituloCancelar, r))
        return r;
    Guardado g;
    // A refusal here comes after the marking but before Terminar, so the mark is not confirmed.
    if (!LeerGuardado(folio, g, r) || !SinPagosNiDevoluciones(folio, g, r))
        return r;
    const qint64 numero = Movimiento(u"COM-"_s, r);
    if (numero == 0)
        return r;
    // The movement and the stock exit use the lines as stored, in the register's own warehouse,
    // not anything the window shows.
    if (!EscribirMovimiento({g.almacen, u"COM-"_s, numero, folio, g.observaciones, false}, g.lineas,
                            Dialecto::De(db).HoraServidor(db), r))
        return r;
    if (!MoverConCosto(g.almacen, g.lineas, ModInventario::Sentido::Salida,
                       u"No hay suficiente Existencia para cancelar el Registro de Compra"_s, r))
        return r;
    if (!Zorvat::ActualizarSaldoProveedor(g.proveedor, &r.error))
        return r;
    Terminar(guardado, r);
    return r;
}

} // namespace ModCompras
