/*
 * Turns an invoice's tax rows into the capture rows of one related document in
 * TEMP_IMPUESTOS_PAGOS_DR, and deletes those rows and hands out capture numbers.
 * CargaImpuestosFacturaDR drives the path. LeerImpuestosFactura maps each stored tax to its
 * catalog key. AgruparImpuestosDR adds up the bases of equal groups and sorts them.
 * InsertaImpuestosTempDR computes each amount and inserts every row in one transaction. Grouping
 * and ordering ignore letter case, matching how the database groups these texts, and every insert
 * and delete names both the capture number and the session login.
 */
#include "Mod_Helper_Pagos20Impuestos.h"

#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporalesComun.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Transaccion.h"

#include <QTableWidget>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace Mod_Helper_Pagos20 {

namespace {

using ModMSFlexGrid::ImpuestosInterno::LeerSeis;

// The texts the database groups and orders without regard to letter case
// (the columns are NOCASE or citext) are compared here the same way.
int CompararTexto(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool MismoGrupo(const ImpuestoTempDR &a, const ImpuestoTempDR &b)
{
    // Texts are compared case-insensitively, but the rate must be exactly equal, so 0.16 and 0.08
    // of one key and factor stay two groups.
    return CompararTexto(a.tipo, b.tipo) == 0 && CompararTexto(a.impuesto, b.impuesto) == 0 &&
           CompararTexto(a.tipoFactor, b.tipoFactor) == 0 && a.tasa == b.tasa;
}

// Key, factor type and rate; the kind last, so that a transfer and a
// withholding of one key and rate come in one order on both engines.
bool Antes(const ImpuestoTempDR &a, const ImpuestoTempDR &b)
{
    // For example, an IVA "Tasa" 0.16 withholding and transfer of key 002 tie on key, factor and
    // rate; "Retencion" then sorts before "Traslado".
    if (const int c = CompararTexto(a.impuesto, b.impuesto))
        return c < 0;
    if (const int c = CompararTexto(a.tipoFactor, b.tipoFactor))
        return c < 0;
    if (a.tasa != b.tasa)
        return a.tasa < b.tasa;
    return CompararTexto(a.tipo, b.tipo) < 0;
}

} // namespace

std::optional<QList<ImpuestoTempDR>> LeerImpuestosFactura(const QString &serie, qint32 folio, ErrorBD *error)
{
    // Each line's row by itself: the bases are added over Decimal below,
    // never by SUM over SQLite's REAL. EXISTS, not a join, so that another
    // row of FACTURAS with that series and folio cannot count a tax twice.
    Consulta consulta(
        u"SELECT A.RETENCIONOTRASLADO, A.BASE, A.IMPUESTO, "_s +
        ModMSFlexGrid::ImpuestosInterno::ClaveCatalogoImpuestoSql(u"A.IMPUESTO"_s) +
        u" AS CLAVE, A.TIPOFACTOR, A.TASAOCUOTA FROM IMPUESTOS A WHERE A.SERIE = ? AND A.FOLIO = ? "
        u"AND EXISTS (SELECT 1 FROM FACTURAS F WHERE F.SERIE = A.SERIE AND F.FOLIO = A.FOLIO) "
        u"ORDER BY A.CONTROL, A.PARTIDA"_s);
    consulta.NumerosExactos() << serie << folio;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    QList<ImpuestoTempDR> renglones;
    while (consulta.Siguiente()) {
        // A NULL key means the catalog expression matched neither key nor description; the whole
        // read is refused, so no capture row is written for that invoice.
        if (consulta.Valor(u"CLAVE"_s).isNull()) {
            Anotar(error, ErrorBD::Rechazo(u"El impuesto \""_s + consulta.Valor(u"IMPUESTO"_s).toString() +
                                           u"\" de la factura "_s + serie + u'-' + QString::number(folio) +
                                           u" no está en el catálogo de impuestos"_s));
            return std::nullopt;
        }
        ImpuestoTempDR renglon;
        renglon.tipo = consulta.Valor(u"RETENCIONOTRASLADO"_s).toString();
        renglon.base = LeerSeis(consulta, u"BASE"_s);
        renglon.impuesto = consulta.Valor(u"CLAVE"_s).toString();
        renglon.tipoFactor = consulta.Valor(u"TIPOFACTOR"_s).toString();
        renglon.tasa = LeerSeis(consulta, u"TASAOCUOTA"_s);
        renglones.append(renglon);
    }
    // Empty when the invoice has no tax rows or no FACTURAS row exists for that series and folio;
    // CargaImpuestosFacturaDR then writes nothing.
    return renglones;
}

QList<ImpuestoTempDR> AgruparImpuestosDR(const QList<ImpuestoTempDR> &renglones)
{
    QList<ImpuestoTempDR> grupos;
    // Linear search: the first row of a group keeps its texts and rate, and later rows only add
    // their base, e.g. bases 100 and 50 of 002/Tasa/0.16/Traslado give one row of base 150.
    for (const ImpuestoTempDR &renglon : renglones) {
        const auto grupo = std::find_if(grupos.begin(), grupos.end(),
                                        [&](const ImpuestoTempDR &g) { return MismoGrupo(g, renglon); });
        if (grupo == grupos.end())
            grupos.append(renglon);
        else
            grupo->base += renglon.base;
    }
    // Grouping happens before sorting, so the output order follows Antes rather than the invoice's
    // line order.
    std::stable_sort(grupos.begin(), grupos.end(), Antes);
    return grupos;
}

// Exposes the same equality AgruparImpuestosDR groups by.
bool MismoImpuestoDR(const ImpuestoTempDR &a, const ImpuestoTempDR &b)
{
    return MismoGrupo(a, b);
}

namespace {

// The condition is appended after the capture-number and login filter, so the values must start
// with folioTemp and the login, followed by the condition's own values in order.
bool Borrar(const QString &condicion, const QVariantList &valores, ErrorBD *error)
{
    Consulta borrar(u"DELETE FROM TEMP_IMPUESTOS_PAGOS_DR WHERE FOLIO_TEMP = ? AND QUIEN = ?"_s + condicion);
    for (const QVariant &valor : valores)
        borrar << valor;
    if (!borrar.Ejecutar())
        return borrar.Fallo(error);
    return true;
}

} // namespace

bool GridSinPartidas(const QTableWidget *grid)
{
    // More than one data row already means the grid holds data; only a single row needs its cells
    // checked.
    if (ModMSFlexGrid::Renglones(grid) > 1)
        return false;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!ModMSFlexGrid::Celda(grid, 1, c).trimmed().isEmpty())
            return false;
    return true;
}

qint32 TraeFolioTempPagos(ErrorBD *error)
{
    return ModMSFlexGrid::ImpuestosInterno::TomarFolioTemporal(ContadorFolioTempPagos,
                                                               u"TEMP_IMPUESTOS_PAGOS_DR"_s, error);
}

bool CargaImpuestosFacturaDR(const QString &serie, qint32 folio, qint32 folioTemp, qint32 partidaDR,
                             qint32 controlRP, ErrorBD *error)
{
    const std::optional<QList<ImpuestoTempDR>> renglones = LeerImpuestosFactura(serie, folio, error);
    if (!renglones)
        return false;
    // An invoice without taxes succeeds without opening a transaction.
    if (renglones->isEmpty())
        return true;
    return InsertaImpuestosTempDR(AgruparImpuestosDR(*renglones), folioTemp, partidaDR, controlRP, error);
}

bool InsertaImpuestosTempDR(const QList<ImpuestoTempDR> &renglones, qint32 folioTemp, qint32 partidaDR,
                            qint32 controlRP, ErrorBD *error)
{
    QList<QVariantList> filas;
    // PARTIDA_IMPUESTO restarts at 1 for each call, following the order of the list passed in.
    qint32 partida = 0;
    for (const ImpuestoTempDR &r : renglones) {
        // The amount kept at the column's six decimals, rounded here as the
        // servers round, so both engines store the same.
        const Decimal importe = (r.tasa * r.base).Redondear(6);
        // The values' order must match the INSERT's column list below.
        filas.append({r.tipo, ModEstandar::ValorSql(r.base.ConEscala(6)), r.impuesto, r.tipoFactor,
                      ModEstandar::ValorSql(r.tasa.ConEscala(6)), ModEstandar::ValorSql(importe.ConEscala(6)),
                      controlRP, partidaDR, ++partida, folioTemp, ModEstandar::UsuarioSesion});
    }
    // Rows are composed before the transaction opens, so only the insert runs inside it.
    Transaccion transaccion;
    if (!transaccion.Valida()) {
        Anotar(error, transaccion.Error());
        return false;
    }
    Consulta insertar(u"INSERT INTO TEMP_IMPUESTOS_PAGOS_DR (TIPO_IMPUESTO, BASE, IMPUESTO, TIPO_FACTOR, "
                      u"TASA_OCUOTA, IMPORTE, CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO, FOLIO_TEMP, QUIEN) "
                      u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    if (!insertar.EjecutarFilas(filas))
        return insertar.Fallo(error);
    if (!transaccion.Confirmar()) {
        // When the transaction reports no error of its own, ErrorTerminada is recorded so the
        // caller still gets a reason.
        Anotar(error, transaccion.Error().hay() ? transaccion.Error() : Transaccion::ErrorTerminada());
        return false;
    }
    return true;
}

bool BorraImpuestosTempPagos(qint32 folioTemp, ErrorBD *error)
{
    // An empty condition deletes every row of the capture under this login.
    return Borrar({}, {folioTemp, ModEstandar::UsuarioSesion}, error);
}

bool BorraImpuestosTempDR(qint32 folioTemp, qint32 partidaDR, qint32 controlRP, ErrorBD *error)
{
    return Borrar(u" AND CONTROL_RP = ? AND PARTIDA_DR = ?"_s,
                  {folioTemp, ModEstandar::UsuarioSesion, controlRP, partidaDR}, error);
}

} // namespace Mod_Helper_Pagos20
