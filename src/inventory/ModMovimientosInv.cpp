/*
 * Carries out the header's movement rules over MOVTOS, DETAMOVTOS, CONCEPTOS, ARTICULOS and
 * EXISTENCIAS. A save runs Revisar, opens a Transaccion, checks the concept, takes its number with
 * TomarNumero, writes header and lines with Escribir, moves the stock with Mover and only then
 * confirms; any refusal or error returns before Confirmar. The reading functions clear or reset
 * their output first and answer false only when a query fails, so a miss is true with an empty
 * result.
 */
#include "ModMovimientosInv.h"

#include "ModCostos.h"

#include "core/db/BusquedaLike.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "core/db/ModInventario.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace ModMovimientosInv {

namespace {

// DETAMOVTOS: CANTIDAD decimal(18, 5), COSTO money; EXISTENCIAS decimal(18, 5).
constexpr int EscalaCantidad = 5;
constexpr int EscalaDinero = 4;

// The concepts whose movements the documents of other windows write.
const QStringList ConceptosDeDocumentos{u"COM+"_s, u"COM-"_s, u"VTA+"_s, u"VTA-"_s, u"FAC+"_s, u"FAC-"_s,
                                        u"NCR+"_s, u"NCR-"_s, u"DEP+"_s, u"DEP-"_s, u"AC"_s,   u"AP"_s};

// A Resultado holding only the refusal fields; its error stays empty.
Resultado Rechazo(const QString &texto, const QString &titulo = {}, Mensajes::Icono icono = Mensajes::Icono::Ninguno,
                  Campo campo = Campo::Ninguno)
{
    Resultado r;
    r.rechazo = texto;
    r.titulo = titulo;
    r.icono = icono;
    r.campo = campo;
    return r;
}

Resultado Requerido(const QString &nombre, Campo campo)
{
    // Requerido("Conceptos", Campo::Conceptos) gives "El campo Conceptos es requerido" and points
    // at the concept box.
    return Rechazo(u"El campo "_s + nombre + u" es requerido"_s, u"Kantelo (Validando  el campo "_s + nombre + u")"_s,
                   Mensajes::Icono::Exclamacion, campo);
}

// The number under the concept row's lock. A concept deleted since the
// check just before is given up as a failure.
bool TomarNumero(const QString &concepto, Resultado &r)
{
    const qint64 numero = Zorvat::TraerFolioConcepto(concepto, &r.error);
    if (r.error.hay())
        return false;
    // A number of 0 or below, or above the qint32 that MOVIMIENTO is stored as, is recorded as an
    // error, not a refusal, so the save reports a failure.
    if (numero <= 0 || numero > std::numeric_limits<qint32>::max()) {
        Anotar(&r.error, ErrorBD::Rechazo(u"El concepto "_s + concepto + u" no da un número de movimiento válido"_s));
        return false;
    }
    r.movimiento = qint32(numero);
    return true;
}

bool Escribir(const MovimientoCapturado &m, const QList<ModInventario::LineaExistencia> &lineas, Resultado &r)
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Consulta encabezado(Sentencias::Insertar(u"MOVTOS"_s, {u"ALMACEN"_s, u"CONCEPTO"_s, u"MOVIMIENTO"_s, u"CPTOREF"_s,
                                                           u"REFERENCIA"_s, u"FECHA"_s, u"OBSERVACIONES"_s,
                                                           u"QUIEN"_s}));
    // CPTOREF is empty and REFERENCIA repeats the movement's own number; FECHA comes from the
    // server's clock, not the workstation's.
    encabezado << m.almacen << m.concepto << r.movimiento << u""_s << r.movimiento
               << Dialecto::De(db).HoraServidor(db) << m.observaciones << ModEstandar::UsuarioSesion;
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(&r.error);
    // The concept's number is stored only after the header row went in, within the same
    // transaction.
    if (!Zorvat::GuardarFolioConcepto(m.concepto, r.movimiento, &r.error))
        return false;
    QList<QVariantList> filas;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const ModInventario::LineaExistencia &l = lineas.at(i);
        // PARTIDA numbers the lines from 1 in the order given; all rows go through one
        // EjecutarFilas call.
        filas.append({m.almacen, m.concepto, r.movimiento, qint32(i + 1), l.articulo, ModEstandar::ValorSql(l.cantidad),
                      ModEstandar::ValorSql(l.costo)});
    }
    Consulta detalle(Sentencias::Insertar(u"DETAMOVTOS"_s, {u"ALMACEN"_s, u"CONCEPTO"_s, u"MOVIMIENTO"_s,
                                                            u"PARTIDA"_s, u"ARTICULO"_s, u"CANTIDAD"_s, u"COSTO"_s}));
    detalle.Reutilizable();
    return detalle.EjecutarFilas(filas) || detalle.Fallo(&r.error);
}

bool Mover(const MovimientoCapturado &m, const QList<ModInventario::LineaExistencia> &lineas, Resultado &r)
{
    const bool entrada = m.tipo == TipoEntrada;
    // The type is the window's label: a concept that is neither ENTRADA nor SALIDA leaves the
    // stock untouched and the save still succeeds.
    if (!entrada && m.tipo != TipoSalida)
        return true;
    ModInventario::OpcionesExistencias opciones;
    opciones.crearFaltantes = true;
    opciones.pasoCosto = ModCostos::ActualizarCostoPromedio;
    // Only an exit checks every article against its stock; both directions create missing stock
    // rows and run the average-cost step.
    if (!entrada)
        opciones.revisar = ModInventario::Revision::Todas;
    const ModInventario::ResultadoExistencias movido = ModInventario::MoverExistencias(
        m.almacen, lineas, entrada ? ModInventario::Sentido::Entrada : ModInventario::Sentido::Salida, opciones);
    if (movido.error.hay()) {
        r.error = movido.error;
        return false;
    }
    if (!movido.faltan.isEmpty()) {
        // Only the first short article is named; the rows Escribir sent stay unconfirmed because
        // the save returns before Confirmar.
        r.rechazo = MensajeSinExistencia(movido.faltan.first());
        return false;
    }
    return true;
}

} // namespace

QString TextoTipo(const QString &tipo)
{
    const QString t = tipo.trimmed();
    // Compared exactly after trimming: "e" or "X" give the empty text.
    if (t == u"E"_s)
        return TipoEntrada;
    if (t == u"S"_s)
        return TipoSalida;
    return {};
}

QString MensajeSinExistencia(const QString &articulo)
{
    return u"No hay suficiente Existencia en el Articulo "_s + articulo + u" para un Movimiento de Salida"_s;
}

std::optional<Resultado> Revisar(const MovimientoCapturado &m)
{
    // Checked in the window's order and only the first gap is reported; a box holding only blanks
    // counts as empty.
    if (m.concepto.trimmed().isEmpty())
        return Requerido(u"Conceptos"_s, Campo::Conceptos);
    if (m.almacen.trimmed().isEmpty())
        return Requerido(u"NombreAlmacen"_s, Campo::NombreAlmacen);
    if (m.lineas.isEmpty())
        return Rechazo(u"Debe insertar partidas en el Registro"_s, u"Kantelo (validando partidas)"_s,
                       Mensajes::Icono::Exclamacion);
    return std::nullopt;
}

Resultado GuardarMovimiento(const MovimientoCapturado &m)
{
    if (std::optional<Resultado> rechazo = Revisar(m))
        return *rechazo;
    Resultado r;
    // Opened before the concept is looked up, so that lookup, the number taken and every write
    // happen after it began.
    Transaccion guardado;
    if (!guardado.Valida()) {
        r.error = guardado.Error();
        return r;
    }
    // A non-empty answer is the refusal to show for an unregistered concept.
    const QString noRegistrado = Zorvat::ConceptoNoRegistrado(m.concepto, &r.error);
    if (r.error.hay())
        return r;
    if (!noRegistrado.isEmpty()) {
        r.rechazo = noRegistrado;
        return r;
    }
    if (!TomarNumero(m.concepto, r))
        return r;
    QList<ModInventario::LineaExistencia> lineas;
    for (const LineaMovimiento &l : m.lineas)
        lineas.append({l.articulo.trimmed(), l.cantidad.Redondear(EscalaCantidad), l.costo.Redondear(EscalaDinero)});
    // Mover runs only when Escribir succeeded.
    if (!Escribir(m, lineas, r) || !Mover(m, lineas, r))
        return r;
    if (!guardado.Confirmar())
        r.error = guardado.Error().hay() ? guardado.Error() : Transaccion::ErrorTerminada();
    return r;
}

bool Almacenes(QList<Opcion> *almacenes, ErrorBD *error)
{
    almacenes->clear();
    Consulta q(u"SELECT ALMACEN, DESCRIPCION FROM ALMACENES ORDER BY SUCURSAL, ALMACEN"_s);
    if (!q.Ejecutar())
        return q.Fallo(error);
    // Codes are trimmed, descriptions kept as stored.
    while (q.Siguiente())
        almacenes->append({q.Valor(0).toString().trimmed(), q.Valor(1).toString()});
    return true;
}

bool Conceptos(bool soloPropios, QStringList *conceptos, ErrorBD *error)
{
    conceptos->clear();
    QString sql = u"SELECT CONCEPTO FROM CONCEPTOS"_s;
    if (soloPropios) {
        QStringList marcas;
        for (qsizetype i = 0; i < ConceptosDeDocumentos.size(); ++i)
            marcas << u"?"_s;
        sql += u" WHERE UPPER(TRIM(CONCEPTO)) NOT IN ("_s + marcas.join(u", "_s) + u")"_s;
    }
    Consulta q(sql + u" ORDER BY CONCEPTO"_s);
    if (soloPropios)
        for (const QString &c : ConceptosDeDocumentos)
            q << c;
    if (!q.Ejecutar())
        return q.Fallo(error);
    while (q.Siguiente())
        conceptos->append(q.Valor(0).toString());
    return true;
}

bool LeerConcepto(const QString &concepto, std::optional<ConceptoLeido> *leido, ErrorBD *error)
{
    leido->reset();
    Consulta q(u"SELECT DESCRIPCION, TIPO FROM CONCEPTOS WHERE CONCEPTO = ?"_s);
    q << concepto;
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (q.Siguiente())
        *leido = ConceptoLeido{q.Valor(0).toString(), q.Valor(1).toString().trimmed()};
    return true;
}

bool BuscarArticulo(const QString &codigo, std::optional<qint32> id, const QString &descripcion,
                    std::optional<ArticuloMovimiento> *hallado, ErrorBD *error)
{
    hallado->reset();
    const QString columnas = u"SELECT ARTICULO, DESCRIPCION, COSTOPROMEDIO FROM ARTICULOS WHERE "_s;
    QString sql;
    QVariant valor;
    // A non-blank code wins over the ID, and the ID over the description; with none of them
    // nothing is queried.
    if (!codigo.trimmed().isEmpty()) {
        sql = columnas + u"ARTICULO = ?"_s;
        valor = codigo.trimmed();
    } else if (id) {
        sql = columnas + u"ID = ?"_s;
        valor = *id;
    } else if (!descripcion.trimmed().isEmpty()) {
        sql = columnas + BusquedaLike::Condicion(u"DESCRIPCION"_s);
        valor = BusquedaLike::Contiene(descripcion);
    } else {
        return true;
    }
    // ORDER BY ARTICULO with LIMIT 1 makes a description search return the matching article with
    // the lowest code.
    Consulta q(sql + u" ORDER BY ARTICULO LIMIT 1"_s);
    q.NumerosExactos() << valor;
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (q.Siguiente())
        *hallado = ArticuloMovimiento{q.Valor(0).toString().trimmed(), q.Valor(1).toString(),
                                      ModEstandar::LeerImporte(q.Valor(2), EscalaDinero)};
    return true;
}

bool LeerMovimiento(const QString &almacen, const QString &concepto, qint32 movimiento,
                    std::optional<MovimientoLeido> *leido, ErrorBD *error)
{
    leido->reset();
    Consulta q(u"SELECT MOVIMIENTO, FECHA, CONCEPTO, ALMACEN, OBSERVACIONES FROM MOVTOS "
               u"WHERE MOVIMIENTO = ? AND CONCEPTO = ? AND ALMACEN = ? LIMIT 1"_s);
    q << movimiento << concepto << almacen;
    if (!q.Ejecutar())
        return q.Fallo(error);
    // No header row: true with leido left empty, and the lines are not read.
    if (!q.Siguiente())
        return true;
    MovimientoLeido m;
    m.movimiento = q.Valor(0).toInt();
    m.fecha = ModEstandar::LeerFecha(q.Valor(1));
    m.concepto = q.Valor(2).toString().trimmed();
    m.almacen = q.Valor(3).toString().trimmed();
    m.observaciones = q.Valor(4).toString();
    // The inner join drops lines whose article is no longer in ARTICULOS.
    Consulta lineas(u"SELECT DM.ARTICULO, A.DESCRIPCION, DM.CANTIDAD, DM.COSTO FROM DETAMOVTOS DM "
                    u"INNER JOIN ARTICULOS A ON A.ARTICULO = DM.ARTICULO "
                    u"WHERE DM.MOVIMIENTO = ? AND DM.CONCEPTO = ? AND DM.ALMACEN = ? ORDER BY DM.PARTIDA"_s);
    lineas.NumerosExactos() << movimiento << concepto << almacen;
    if (!lineas.Ejecutar())
        return lineas.Fallo(error);
    while (lineas.Siguiente())
        m.partidas.append({lineas.Valor(0).toString().trimmed(), lineas.Valor(1).toString(),
                           ModEstandar::LeerImporte(lineas.Valor(2), EscalaCantidad),
                           ModEstandar::LeerImporte(lineas.Valor(3), EscalaDinero)});
    *leido = m;
    return true;
}

bool ExistenciasArticulo(const QString &articulo, QList<ExistenciaAlmacen> *filas, ErrorBD *error)
{
    filas->clear();
    // The inner join also drops stock rows whose warehouse is missing from ALMACENES.
    Consulta q(u"SELECT A.SUCURSAL, A.DESCRIPCION, E.ALMACEN, E.EXISTENCIA, E.APARTADO FROM EXISTENCIAS E "
               u"INNER JOIN ALMACENES A ON A.ALMACEN = E.ALMACEN WHERE E.ARTICULO = ? ORDER BY A.SUCURSAL, E.ALMACEN"_s);
    q.NumerosExactos() << articulo;
    if (!q.Ejecutar())
        return q.Fallo(error);
    while (q.Siguiente())
        filas->append({q.Valor(0).toString().trimmed(), q.Valor(1).toString().trimmed(),
                       q.Valor(2).toString().trimmed(), ModEstandar::LeerImporte(q.Valor(3), EscalaCantidad),
                       ModEstandar::LeerImporte(q.Valor(4), EscalaCantidad)});
    return true;
}

} // namespace ModMovimientosInv
