/*
 * Saves and cancels supplier returns made against a purchase register, and reads them back for the
 * window and the printout. A save refuses non-positive quantities before any transaction. It then
 * locks DEVOLUCIONES and the active purchase row, compares each article's total with what is still
 * returnable (bought minus other active returns), and writes the return. Last come a "DEP-"
 * movement and the stock exit, all through the shared ModCompras::Comun steps. A cancellation
 * marks the return cancelled, writes "DEP+" from the stored lines and puts the goods back. The
 * remaining functions answer the window's lookups: the purchase, articles on it, returnable
 * quantities and stock.
 */
#include "ModDevoluciones.h"
#include "MovimientosCompras.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "output/OrigenDatos.h"

using namespace Qt::StringLiterals;

namespace ModDevoluciones {

namespace {

using namespace ModCompras::Comun;

// Reads a stored amount at the given scale, money scale unless told otherwise.
Decimal Leer(const QVariant &valor, int escala = EscalaDinero)
{
    return ModEstandar::LeerImporte(valor, escala);
}

// Each article's quantities summed, in the order the lines first name it.
QList<std::pair<QString, Decimal>> PorArticulo(const QList<LineaDevolucion> &lineas)
{
    // Blank codes are skipped. The linear search keeps the order of first appearance: lines A 2, B
    // 1, A 3 give A 5, B 1.
    QList<std::pair<QString, Decimal>> sumas;
    for (const LineaDevolucion &l : lineas) {
        const QString articulo = l.articulo.trimmed();
        if (articulo.isEmpty())
            continue;
        auto it = std::find_if(sumas.begin(), sumas.end(), [&](const auto &s) { return s.first == articulo; });
        if (it == sumas.end())
            sumas.append({articulo, l.cantidad});
        else
            it->second += l.cantidad;
    }
    return sumas;
}

// Column 0 is the article, trimmed, and column 1 its quantity. The quantity is added when signo is
// positive and subtracted otherwise. A failed execution returns false and leaves the error report
// to the caller's Fallo.
bool SumarLineas(Consulta &q, Cantidades &cantidades, int signo)
{
    if (!q.Ejecutar())
        return false;
    while (q.Siguiente()) {
        const Decimal cantidad = Leer(q.Valor(1), EscalaCantidad);
        cantidades[q.Valor(0).toString().trimmed()] += signo > 0 ? cantidad : -cantidad;
    }
    return true;
}

// The purchase's row under its lock: a cancellation of the purchase and
// this return take turns on it.
bool CompraActiva(qint32 folioRegistro, QString &proveedor, QString &almacen, Resultado &r)
{
    // The dialect's lock clause is appended, so the active row stays locked until the transaction
    // ends. When no active row exists, a second read tells a cancelled purchase (CompraCancelada)
    // from one with no register at all (NoExisteCompra).
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Consulta q(u"SELECT PROVEEDOR, ALMACEN FROM REGISTROS WHERE FOLIO = ? AND STATUS = 'A' ORDER BY ALMACEN"_s +
               Dialecto::De(db).ClausulaBloqueo());
    q << folioRegistro;
    if (!q.Ejecutar())
        return q.Fallo(&r.error);
    if (q.Siguiente()) {
        proveedor = q.Valor(0).toString().trimmed();
        almacen = q.Valor(1).toString().trimmed();
        return true;
    }
    Consulta existe(u"SELECT 1 FROM REGISTROS WHERE FOLIO = ?"_s);
    existe << folioRegistro;
    if (!existe.Ejecutar())
        return existe.Fallo(&r.error);
    return Rechazar(r, existe.Siguiente() ? CompraCancelada : NoExisteCompra);
}

// Same rounding as the purchase side, so stock moves by the figures DETDEVOLUCIONES stores.
QList<ModInventario::LineaExistencia> LineasExistencia(const QList<LineaDevolucion> &lineas)
{
    QList<ModInventario::LineaExistencia> movidas;
    for (const LineaDevolucion &l : lineas)
        movidas.append({l.articulo.trimmed(), l.cantidad.Redondear(EscalaCantidad), l.costo.Redondear(EscalaDinero)});
    return movidas;
}

bool EscribirDevolucion(const Devolucion &d, const QString &proveedor, const QString &almacen,
                        const QDateTime &ahora, Resultado &r)
{
    if (!SiguienteFolio(u"DEVOLUCIONES"_s, r))
        return false;

    // IMPORTE is recomputed as quantity × cost on a copy, whatever the caller put there; 3 × 12.50
    // gives 37.50 before rounding. Totals and stored lines then agree.
    QList<LineaDevolucion> lineas = d.lineas;
    for (LineaDevolucion &l : lineas)
        l.importe = l.cantidad * l.costo;
    const Totales t = CalcularTotales(lineas, d.conImpuestos);
    Consulta encabezado(Sentencias::Insertar(
        u"DEVOLUCIONES"_s, {u"STATUS"_s, u"FOLIO"_s, u"PROVEEDOR"_s, u"FECHA"_s, u"ALMACEN"_s, u"FOLIOREGISTRO"_s,
                            u"PARIDAD"_s, u"MONEDA"_s, u"IMPORTE"_s, u"IMPUESTO"_s, u"TOTAL"_s,
                            u"OBSERVACIONES"_s, u"QUIEN"_s, u"CUANDO"_s, u"VIMPUESTO"_s}));
    // PARIDAD is 0 and MONEDA is "P" for every return. VIMPUESTO is written as the text "1" or
    // "0", which LeerDevolucion compares against.
    encabezado << u"A"_s << r.folio << proveedor << ahora << almacen << QString::number(d.folioRegistro)
               << Importe(Decimal(0), EscalaDinero) << u"P"_s << Importe(t.subtotal, EscalaDinero)
               << Importe(t.impuesto, EscalaDinero) << Importe(t.total, EscalaDinero) << d.observaciones
               << ModEstandar::UsuarioSesion << ahora << (d.conImpuestos ? u"1"_s : u"0"_s);
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(&r.error);

    QList<QVariantList> filas;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const LineaDevolucion &l = lineas.at(i);
        // Each line carries the purchase's warehouse, and its tax rate is stored at money scale.
        filas.append({r.folio, almacen, qint32(i + 1), l.articulo.trimmed(), Importe(l.cantidad, EscalaCantidad),
                      Importe(l.costo, EscalaDinero), Importe(l.tasa, EscalaDinero),
                      Importe(l.importe, EscalaDinero), ModEstandar::UsuarioSesion, ahora});
    }
    Consulta detalle(Sentencias::Insertar(u"DETDEVOLUCIONES"_s,
                                          {u"FOLIO"_s, u"ALMACEN"_s, u"PARTIDA"_s, u"ARTICULO"_s, u"CANTIDAD"_s,
                                           u"COSTO"_s, u"IMPUESTO"_s, u"IMPORTE"_s, u"QUIEN"_s, u"CUANDO"_s}));
    detalle.Reutilizable();
    return detalle.EjecutarFilas(filas) || detalle.Fallo(&r.error);
}

// Appends without clearing. The LEFT JOIN keeps a line whose article no longer exists, with an
// empty description. Values go in LineaDevolucion's order: article, description, quantity, cost,
// amount, rate.
bool LeerLineas(qint32 folio, QList<LineaDevolucion> &lineas, ErrorBD *error)
{
    Consulta q(u"SELECT DD.ARTICULO, A.DESCRIPCION, DD.CANTIDAD, DD.COSTO, DD.IMPORTE, DD.IMPUESTO "
               u"FROM DETDEVOLUCIONES DD LEFT JOIN ARTICULOS A ON A.ARTICULO = DD.ARTICULO "
               u"WHERE DD.FOLIO = ? ORDER BY DD.PARTIDA"_s);
    q.NumerosExactos() << folio;
    if (!q.Ejecutar())
        return q.Fallo(error);
    while (q.Siguiente())
        lineas.append({q.Valor(0).toString().trimmed(), q.Valor(1).toString(), Leer(q.Valor(2), EscalaCantidad),
                       Leer(q.Valor(3)), Leer(q.Valor(4)), Leer(q.Valor(5))});
    return true;
}

// The article of the purchase's first line by PARTIDA whose 'columna'
// (ARTICULO or DESCRIPCION) is the text. An engine may compare ignoring
// case or trailing blanks: the text must be the purchase's exactly.
bool PrimeraLinea(qint32 folioRegistro, const QString &columna, const QString &texto,
                  std::optional<QString> *articulo, ErrorBD *error)
{
    // The column name is spliced into the SQL text, so only these two are allowed.
    Q_ASSERT(columna == u"ARTICULO"_s || columna == u"DESCRIPCION"_s);
    articulo->reset();
    Consulta q(u"SELECT ARTICULO, "_s + columna + u" FROM DETREGISTROS WHERE FOLIO = ? AND "_s + columna +
               u" = ? ORDER BY PARTIDA"_s);
    q << folioRegistro << texto;
    if (!q.Ejecutar())
        return q.Fallo(error);
    // The engine's "=" may also match "abc" against "ABC" or against "abc " with trailing blanks.
    // Only the first row by PARTIDA whose value equals the text exactly is taken; with none,
    // 'articulo' stays empty and the read still counts as done.
    while (q.Siguiente())
        if (q.Valor(1).toString() == texto) {
            *articulo = q.Valor(0).toString().trimmed();
            break;
        }
    return true;
}

} // namespace

// Only rates above 0 count. A line of 100.00 at 16 adds 16 × 0.01 × 100 = 16. Nothing is rounded
// here; rounding happens when the totals are written. Without taxes the total is the subtotal.
Totales CalcularTotales(const QList<LineaDevolucion> &lineas, bool conImpuestos)
{
    Totales t;
    Decimal impuesto;
    for (const LineaDevolucion &l : lineas) {
        t.subtotal += l.importe;
        if (l.tasa > Decimal(0))
            impuesto += l.tasa * Decimal::Leer(u"0.01"_s) * l.importe;
    }
    t.impuesto = conImpuestos ? impuesto : Decimal(0);
    t.total = t.subtotal + t.impuesto;
    return t;
}

// No row leaves 'leida' empty and returns true. When the joins give several rows, the first by
// STATUS and then by the warehouse's SUCURSAL is taken. A PROVEEDOR that is not a number reads as
// 0.
bool LeerCompra(qint32 folio, std::optional<CompraReferida> *leida, ErrorBD *error)
{
    leida->reset();
    Consulta q(u"SELECT R.FOLIO, R.STATUS, R.PROVEEDOR, R.FOLIOFACTURA, R.ALMACEN, P.NOMBRE, A.DESCRIPCION "
               u"FROM REGISTROS R "
               u"LEFT JOIN PROVEEDORES P ON CAST(P.PROVEEDOR AS VARCHAR(10)) = TRIM(R.PROVEEDOR) "
               u"LEFT JOIN ALMACENES A ON A.ALMACEN = R.ALMACEN "
               u"WHERE R.FOLIO = ? ORDER BY R.STATUS, A.SUCURSAL LIMIT 1"_s);
    q << folio;
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (!q.Siguiente())
        return true;
    CompraReferida c;
    c.folio = q.Valor(0).toInt();
    c.status = q.Valor(1).toString().trimmed();
    c.proveedor = q.Valor(2).toString().trimmed().toInt();
    c.folioFactura = q.Valor(3).toString().trimmed();
    c.almacen = q.Valor(4).toString().trimmed();
    c.nombreProveedor = q.Valor(5).toString();
    c.nombreAlmacen = q.Valor(6).toString();
    *leida = c;
    return true;
}

bool ArticuloPorCodigo(qint32 folioRegistro, const QString &codigo, std::optional<QString> *articulo,
                       ErrorBD *error)
{
    return PrimeraLinea(folioRegistro, u"ARTICULO"_s, codigo, articulo, error);
}

bool ArticuloPorDescripcion(qint32 folioRegistro, const QString &descripcion, std::optional<QString> *articulo,
                            ErrorBD *error)
{
    return PrimeraLinea(folioRegistro, u"DESCRIPCION"_s, descripcion, articulo, error);
}

QString MensajeNoCorresponde(const QString &texto, qint32 folioRegistro)
{
    return u"El Articulo "_s + texto + u" no corresponde al Folio de Registro "_s + QString::number(folioRegistro);
}

bool LeerArticulo(const QString &codigo, std::optional<ArticuloDevuelto> *hallado, ErrorBD *error)
{
    hallado->reset();
    Consulta q(u"SELECT ARTICULO, DESCRIPCION, COSTOULTIMO, PGRAVADO FROM ARTICULOS WHERE ARTICULO = ?"_s);
    // The code is trimmed before the lookup; no match leaves 'hallado' empty. PGRAVADO is read at
    // money scale.
    q.NumerosExactos() << codigo.trimmed();
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (q.Siguiente())
        *hallado = ArticuloDevuelto{q.Valor(0).toString().trimmed(), q.Valor(1).toString(), Leer(q.Valor(2)),
                                    Leer(q.Valor(3))};
    return true;
}

// Starts from the purchase's quantities per article and subtracts each active return of it except
// the return numbered 'excepto'. Guardar passes 0, which no folio from SiguienteFolio has. With 10
// of A bought and an active return of 4, A has 6 left.
bool Devolvibles(qint32 folioRegistro, qint32 excepto, Cantidades *devolvibles, ErrorBD *error)
{
    devolvibles->clear();
    Consulta compradas(u"SELECT ARTICULO, CANTIDAD FROM DETREGISTROS WHERE FOLIO = ? ORDER BY PARTIDA"_s);
    compradas.NumerosExactos() << folioRegistro;
    if (!SumarLineas(compradas, *devolvibles, +1))
        return compradas.Fallo(error);
    Consulta devueltas(u"SELECT DD.ARTICULO, DD.CANTIDAD FROM DETDEVOLUCIONES DD "
                       u"INNER JOIN DEVOLUCIONES D ON D.FOLIO = DD.FOLIO "
                       u"WHERE TRIM(D.FOLIOREGISTRO) = ? AND D.STATUS = 'A' AND D.FOLIO <> ? "
                       u"ORDER BY DD.FOLIO, DD.PARTIDA"_s);
    devueltas.NumerosExactos() << QString::number(folioRegistro) << excepto;
    if (!SumarLineas(devueltas, *devolvibles, -1))
        return devueltas.Fallo(error);
    return true;
}

// Compares per-article sums, so A 4 and A 3 against 6 returnable is refused even though each line
// fits alone. The result holds one message per article.
QStringList Excedidas(const Cantidades &devolvibles, const QList<LineaDevolucion> &lineas)
{
    QStringList rechazos;
    for (const auto &[articulo, cantidad] : PorArticulo(lineas))
        if (cantidad > devolvibles.value(articulo))
            rechazos << u"La cantidad del Articulo "_s + articulo + u" excede la Registrada"_s;
    return rechazos;
}

QString MensajeExcedeCaptura(const QString &articulo)
{
    return u"La cantidad del Articulo "_s + articulo + u" a devolver excede la cantidad Registrada"_s;
}

QString MensajeCantidadNoPositiva(const QString &articulo)
{
    return u"La cantidad del Articulo "_s + articulo + u" a devolver debe ser mayor a cero"_s;
}

// Zero counts as well as negatives, with one message per offending line.
QStringList NoPositivas(const QList<LineaDevolucion> &lineas)
{
    QStringList rechazos;
    for (const LineaDevolucion &l : lineas)
        if (l.cantidad <= Decimal())
            rechazos << MensajeCantidadNoPositiva(l.articulo.trimmed());
    return rechazos;
}

// Quantities are summed per article first. With no stock row the article gets SinExistencias and
// the next one is checked. Several rows are added together. With 'suficiente' false only the row's
// presence is checked.
bool RevisarExistencias(const QString &almacen, const QList<LineaDevolucion> &lineas, bool suficiente,
                        QStringList *rechazos, ErrorBD *error)
{
    rechazos->clear();
    for (const auto &[articulo, cantidad] : PorArticulo(lineas)) {
        Consulta q(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = ? AND ALMACEN = ?"_s);
        q.NumerosExactos().Reutilizable() << articulo << almacen.trimmed();
        if (!q.Ejecutar())
            return q.Fallo(error);
        if (!q.Siguiente()) {
            *rechazos << SinExistencias;
            continue;
        }
        Decimal existencia;
        do
            existencia += Leer(q.Valor(0), EscalaCantidad);
        while (q.Siguiente());
        if (suficiente && cantidad > existencia)
            *rechazos << ExistenciaInsuficiente;
    }
    return true;
}

Resultado Guardar(const Devolucion &d)
{
    Resultado r;
    // Quantities are checked before any transaction starts, so a refusal here touches no table.
    if (const QStringList noPositivas = NoPositivas(d.lineas); !noPositivas.isEmpty()) {
        Rechazar(r, noPositivas.join(u'\n'));
        return r;
    }
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Transaccion guardado;
    if (!Iniciar(guardado, r))
        return r;
    // Two workstations would otherwise read the same largest folio, and
    // both return what only one of them may.
    if (!Transaccion::BloquearTabla(u"DEVOLUCIONES"_s, &r.error))
        return r;
    QString proveedor;
    QString almacen;
    // Taken after the table lock, so the purchase row's lock is always the second one a return's
    // save takes.
    if (!CompraActiva(d.folioRegistro, proveedor, almacen, r))
        return r;
    Cantidades devolvibles;
    // Other returns are read while DEVOLUCIONES is locked, so no other save can add one between
    // this check and the insert.
    if (!Devolvibles(d.folioRegistro, 0, &devolvibles, &r.error))
        return r;
    if (const QStringList excedidas = Excedidas(devolvibles, d.lineas); !excedidas.isEmpty()) {
        Rechazar(r, excedidas.join(u'\n'));
        return r;
    }
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    if (!EscribirDevolucion(d, proveedor, almacen, ahora, r))
        return r;
    const QList<ModInventario::LineaExistencia> lineas = LineasExistencia(d.lineas);
    const qint64 numero = Movimiento(u"DEP-"_s, r);
    if (numero == 0)
        return r;
    if (!EscribirMovimiento({almacen, u"DEP-"_s, numero, r.folio, d.observaciones, true}, lineas, ahora, r))
        return r;
    // A shortage in the purchase's warehouse refuses the whole return with ExistenciaInsuficiente,
    // and nothing is confirmed.
    if (!MoverConCosto(almacen, lineas, ModInventario::Sentido::Salida, ExistenciaInsuficiente, r))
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
    // Only an active return is marked, which also locks it. A second cancellation gets
    // MensajeYaCancelada as a refusal.
    if (!MarcarCancelado(u"UPDATE DEVOLUCIONES SET STATUS = 'C' WHERE FOLIO = ? AND STATUS = 'A'"_s, folio,
                         MensajeYaCancelada(folio), TituloCancelar, r))
        return r;
    // The first row by ALMACEN gives the warehouse the goods go back into. A missing header is
    // reported as a failure through Fallo.
    Consulta encabezado(u"SELECT ALMACEN, OBSERVACIONES FROM DEVOLUCIONES WHERE FOLIO = ? ORDER BY ALMACEN"_s);
    encabezado << folio;
    if (!encabezado.Ejecutar() || !encabezado.Siguiente()) {
        encabezado.Fallo(&r.error);
        return r;
    }
    const QString almacen = encabezado.Valor(0).toString().trimmed();
    const QString observaciones = encabezado.Valor(1).toString().trimmed();
    QList<LineaDevolucion> guardadas;
    if (!LeerLineas(folio, guardadas, &r.error))
        return r;
    const QList<ModInventario::LineaExistencia> lineas = LineasExistencia(guardadas);
    const qint64 numero = Movimiento(u"DEP+"_s, r);
    if (numero == 0)
        return r;
    if (!EscribirMovimiento({almacen, u"DEP+"_s, numero, folio, observaciones, false}, lineas,
                            Dialecto::De(db).HoraServidor(db), r))
        return r;
    // The goods go back in, with any missing stock row created. The purchase itself is not read
    // here.
    if (!MoverConCosto(almacen, lineas, ModInventario::Sentido::Entrada, {}, r))
        return r;
    Terminar(guardado, r);
    return r;
}

QString MensajeYaCancelada(qint32 folio)
{
    return u"El Registro de Devolucion de Proveedor con Folio "_s + QString::number(folio) +
           u" ya ha sido Cancelado"_s;
}

// FOLIOREGISTRO is text, so the purchase is joined by its folio cast to text. Of several joined
// rows, the first by SUCURSAL and then by the purchase's STATUS is used. 'leida' is set only after
// the lines are read, so a failed line read leaves it empty.
bool LeerDevolucion(qint32 folio, std::optional<DevolucionLeida> *leida, ErrorBD *error)
{
    leida->reset();
    Consulta q(u"SELECT D.STATUS, D.FOLIO, D.FOLIOREGISTRO, P.NOMBRE, D.ALMACEN, A.DESCRIPCION, R.FOLIOFACTURA, "
               u"D.FECHA, D.OBSERVACIONES, D.IMPORTE, D.IMPUESTO, D.TOTAL, D.VIMPUESTO FROM DEVOLUCIONES D "
               u"LEFT JOIN PROVEEDORES P ON CAST(P.PROVEEDOR AS VARCHAR(10)) = TRIM(D.PROVEEDOR) "
               u"LEFT JOIN ALMACENES A ON A.ALMACEN = D.ALMACEN "
               u"LEFT JOIN REGISTROS R ON CAST(R.FOLIO AS VARCHAR(10)) = TRIM(D.FOLIOREGISTRO) "
               u"WHERE D.FOLIO = ? ORDER BY A.SUCURSAL, R.STATUS LIMIT 1"_s);
    q.NumerosExactos() << folio;
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (!q.Siguiente())
        return true;
    DevolucionLeida d;
    d.status = q.Valor(0).toString().trimmed();
    d.folio = q.Valor(1).toInt();
    d.folioRegistro = q.Valor(2).toString().trimmed();
    d.nombreProveedor = q.Valor(3).toString();
    d.almacen = q.Valor(4).toString().trimmed();
    d.nombreAlmacen = q.Valor(5).toString();
    d.folioFactura = q.Valor(6).toString().trimmed();
    d.fecha = ModEstandar::LeerFecha(q.Valor(7));
    d.observaciones = q.Valor(8).toString().trimmed();
    d.importe = Leer(q.Valor(9));
    d.impuesto = Leer(q.Valor(10));
    d.total = Leer(q.Valor(11));
    d.conImpuestos = q.Valor(12).toString().trimmed() == u"1"_s;
    if (!LeerLineas(folio, d.lineas, error))
        return false;
    *leida = d;
    return true;
}

bool FilasDevolucion(qint32 folio, FilasInforme *filas, ErrorBD *error)
{
    *filas = {};
    // The names must stay in step with the values each row appends below, one for one.
    filas->columnas = {u"Folio"_s,    u"STATUS"_s,      u"FECHA"_s,     u"NOMBRE"_s,   u"Proveedor"_s,
                       u"Direccion"_s, u"Colonia"_s,    u"Ciudad"_s,    u"Estado"_s,   u"Pais"_s,
                       u"RFC"_s,      u"Partida"_s,     u"Articulo"_s,  u"Descripcion"_s, u"Cantidad"_s,
                       u"Costo"_s,    u"Importe"_s,     u"Impuesto"_s,  u"Total"_s,    u"Observaciones"_s};
    Consulta q(u"SELECT D.FOLIO, D.STATUS, D.FECHA, P.NOMBRE, D.PROVEEDOR, P.DIRECCION, P.COLONIA, P.CIUDAD, "
               u"P.ESTADO, P.PAIS, P.RFC, DD.PARTIDA, DD.ARTICULO, A.DESCRIPCION, DD.CANTIDAD, DD.COSTO, "
               u"DD.IMPORTE, D.IMPUESTO, D.TOTAL, D.OBSERVACIONES FROM DEVOLUCIONES D "
               u"INNER JOIN DETDEVOLUCIONES DD ON DD.FOLIO = D.FOLIO "
               u"LEFT JOIN PROVEEDORES P ON CAST(P.PROVEEDOR AS VARCHAR(10)) = TRIM(D.PROVEEDOR) "
               u"LEFT JOIN ARTICULOS A ON A.ARTICULO = DD.ARTICULO "
               u"WHERE D.FOLIO = ? ORDER BY DD.PARTIDA"_s);
    q.NumerosExactos() << folio;
    if (!q.Ejecutar())
        return q.Fallo(error);
    // Amounts go to the printout as their Normalizado() value.
    const auto numero = [](const Decimal &d) { return QVariant::fromValue(d.Normalizado()); };
    while (q.Siguiente()) {
        // STATUS "A" prints as GENERADA and any other value as CANCELADA. PROVEEDOR is trimmed
        // text.
        QVariantList fila{q.Valor(0).toInt(),
                          q.Valor(1).toString().trimmed() == u"A"_s ? u"GENERADA"_s : u"CANCELADA"_s,
                          ModEstandar::LeerFecha(q.Valor(2)), q.Valor(3).toString(), q.Valor(4).toString().trimmed()};
        // Columns 5 to 10 are the supplier's address and RFC, as text. A return with no matching
        // supplier prints them empty.
        for (int c = 5; c <= 10; ++c)
            fila << q.Valor(c).toString();
        // The header's IMPUESTO and TOTAL repeat on every line row. A folio with no return leaves
        // only the column names.
        fila << q.Valor(11).toInt() << q.Valor(12).toString().trimmed() << q.Valor(13).toString()
             << numero(Leer(q.Valor(14), EscalaCantidad)) << numero(Leer(q.Valor(15))) << numero(Leer(q.Valor(16)))
             << numero(Leer(q.Valor(17))) << numero(Leer(q.Valor(18))) << q.Valor(19).toString().trimmed();
        filas->filas.append(fila);
    }
    return true;
}

} // namespace ModDevoluciones
