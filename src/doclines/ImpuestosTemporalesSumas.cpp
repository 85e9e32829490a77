/*
 * Totals a document's transferred and withheld taxes. SumarPorTipo runs a query whose column 0
 * holds the row type and column 1 a rate or an amount. It adds each value to the transfer or the
 * withholding total by exact text match and skips any other type. The price and ticket helpers
 * build their queries for it and combine the two totals with a line amount.
 * SumarImpuestosTemporales instead groups the capture's rows and rounds each group before adding
 * it.
 */
#include "ImpuestosTemporales.h"

#include "ImpuestosTemporalesComun.h"

#include "core/base/CajaNumero.h"
#include "core/db/Conexion.h"
#include "core/db/Importes.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QList>

#include <algorithm>

#include <tuple>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

using namespace ImpuestosInterno;

namespace {

const QString Traslado = u"Traslado"_s;
const QString Retencion = u"Retencion"_s;

// Transferred and withheld sums of the rates or amounts a query returns in
// its columns 0 (RETENCIONOTRASLADO) and 1.
std::optional<ImpuestosSumados> SumarPorTipo(Consulta &consulta, ErrorBD *error)
{
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    ImpuestosSumados suma;
    while (consulta.Siguiente()) {
        // The type is compared exactly, letter case included; a row of any other type adds to
        // neither total.
        const QString tipo = consulta.Valor(0).toString();
        const Decimal valor = ModEstandar::LeerImporte(consulta.Valor(1), 6);
        if (tipo == Traslado)
            suma.traslados += valor;
        else if (tipo == Retencion)
            suma.retenciones += valor;
    }
    return suma;
}

} // namespace

std::optional<ImpuestosSumados> SumarImpuestosTemporales(qint32 folio, ErrorBD *error)
{
    Consulta consulta(u"SELECT RETENCIONOTRASLADO, "_s + ClaveImpuestoSql(u"I.IMPUESTO"_s) +
                      u" AS CLAVE, TIPOFACTOR, TASAOCUOTA, IMPORTE FROM TEMP_IMPUESTOS I "
                      u"WHERE I.FOLIO_TEMP = ? AND I.QUIEN = ?"_s);
    consulta.NumerosExactos() << folio << ModEstandar::UsuarioSesion;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    // Transfers go by tax, factor type and rate, withholdings by tax; each
    // group is rounded as the amounts are shown before it is added, the way
    // the document states its taxes.
    struct Grupo {
        QString tipo;
        QString impuesto;
        QString tipoFactor;
        Decimal tasa;
        Decimal importe;
    };
    QList<Grupo> grupos;
    while (consulta.Siguiente()) {
        Grupo fila{consulta.Valor(u"RETENCIONOTRASLADO"_s).toString(), consulta.Valor(u"CLAVE"_s).toString(),
                   consulta.Valor(u"TIPOFACTOR"_s).toString(), LeerSeis(consulta, u"TASAOCUOTA"_s),
                   LeerSeis(consulta, u"IMPORTE"_s)};
        // Withholdings drop their factor type and rate so that they group by tax alone; rows of
        // neither type are skipped.
        if (fila.tipo == Retencion) {
            fila.tipoFactor.clear();
            fila.tasa = Decimal();
        } else if (fila.tipo != Traslado) {
            continue;
        }
        // Groups are matched by a linear search on type, tax key, factor type and rate. The key
        // comes from ClaveImpuestoSql, so a row naming the tax by description falls into the same
        // group as one naming it by key.
        auto mismo = [&fila](const Grupo &g) {
            return std::tie(g.tipo, g.impuesto, g.tipoFactor) == std::tie(fila.tipo, fila.impuesto, fila.tipoFactor) &&
                   g.tasa == fila.tasa;
        };
        auto it = std::find_if(grupos.begin(), grupos.end(), mismo);
        if (it == grupos.end())
            grupos.append(fila);
        else
            it->importe += fila.importe;
    }
    // If the pattern had two decimals, two rows of 1.004 in one group would add to 2.008 and round
    // to 2.01, where rounding each row first would give 2.00.
    const int decimales = CajaNumero::DecimalesDePatron(Mod_Consulta_Catalogos_33::FormatoMoneda);
    ImpuestosSumados suma;
    for (const Grupo &grupo : std::as_const(grupos)) {
        const Decimal redondeado = grupo.importe.Redondear(decimales);
        // Every group here is one of the two types, since the loop let no other type through.
        if (grupo.tipo == Traslado)
            suma.traslados += redondeado;
        else
            suma.retenciones += redondeado;
    }
    return suma;
}

std::optional<Decimal> CalcularPrecioConImpuestos(const QString &articulo, const Decimal &importe, ErrorBD *error)
{
    Consulta consulta(u"SELECT RETENCIONOTRASLADO, TASAOCUOTA FROM IMPUESTOS_ARTICULOS WHERE ARTICULO = ?"_s);
    consulta.NumerosExactos() << articulo;
    const std::optional<ImpuestosSumados> tasas = SumarPorTipo(consulta, error);
    if (!tasas)
        return std::nullopt;
    // This is importe × (1 + transferred rates − withheld rates), unrounded: 100 with a 0.16
    // transfer and a 0.10 withholding gives 106.
    return importe * tasas->traslados + importe - importe * tasas->retenciones;
}

std::optional<Decimal> CalcularImporteConImpuestosTicket(qint32 folio, const QString &articulo, const Decimal &importe,
                                                        ErrorBD *error)
{
    // The series 'A' is written into the statement as the same text as SerieTickets. Every row of
    // the article on that ticket counts, whatever its line, and the sums are the saved amounts:
    // 100 with rows of 16 transferred and 10 withheld gives 106.
    Consulta consulta(
        u"SELECT RETENCIONOTRASLADO, IMPORTE FROM IMPUESTOS WHERE SERIE = 'A' AND FOLIO = ? AND ARTICULO = ?"_s);
    consulta.NumerosExactos() << folio << articulo;
    const std::optional<ImpuestosSumados> importes = SumarPorTipo(consulta, error);
    if (!importes)
        return std::nullopt;
    return importes->traslados + importe - importes->retenciones;
}

std::optional<Decimal> CalcularImporteConImpuestosTicket(qint32 folio, qint32 partida, const QString &articulo,
                                                        const Decimal &importe, ErrorBD *error)
{
    // The outer filter keeps the line's own rows (CONTROL = partida). The NOT EXISTS lifts that
    // filter only when no row of the article on the ticket carries the line's number. With rows of
    // CONTROL 1 and 2, partida 2 takes the CONTROL 2 rows and partida 3 takes both.
    Consulta consulta(u"SELECT RETENCIONOTRASLADO, IMPORTE FROM IMPUESTOS I "
                      u"WHERE I.SERIE = 'A' AND I.FOLIO = ? AND I.ARTICULO = ? "
                      u"AND (I.CONTROL = ? OR NOT EXISTS (SELECT 1 FROM IMPUESTOS L WHERE L.SERIE = 'A' "
                      u"AND L.FOLIO = ? AND L.ARTICULO = ? AND L.CONTROL = ?))"_s);
    // Folio, article and line are bound twice, once for the outer query and once for the subquery,
    // in placeholder order.
    consulta.NumerosExactos() << folio << articulo << partida << folio << articulo << partida;
    const std::optional<ImpuestosSumados> importes = SumarPorTipo(consulta, error);
    if (!importes)
        return std::nullopt;
    return importes->traslados + importe - importes->retenciones;
}

} // namespace ModMSFlexGrid
