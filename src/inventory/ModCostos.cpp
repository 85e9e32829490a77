/*
 * Recomputes an article's three cost figures from its stored accumulated cost, the sum of its
 * EXISTENCIAS rows and the moving quantity and cost, then writes them back in one UPDATE. It acts
 * only inside an open transaction on the main connection, and reads the stock before the caller
 * changes it.
 */
#include "ModCostos.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Transaccion.h"

using namespace Qt::StringLiterals;

namespace ModCostos {

namespace {

// ARTICULOS' cost columns are money; EXISTENCIAS.EXISTENCIA decimal(18, 5).
constexpr int EscalaCosto = 4;
constexpr int EscalaExistencia = 5;

bool Fallar(ErrorBD *error, const QString &descripcion)
{
    Anotar(error, ErrorBD::Rechazo(descripcion));
    return false;
}

} // namespace

bool ActualizarCostoPromedio(const QString &articulo, const Decimal &cantidad, const Decimal &costo, ErrorBD *error)
{
    const QString codigo = articulo.trimmed();
    // Refused before any query when no transaction is open on the main connection.
    if (Transaccion::Profundidad(ModEstandar::ConexionPrincipal()) == 0)
        return Fallar(error, u"El costo del artículo "_s + codigo +
                                 u" se actualiza sólo dentro de la operación que mueve sus existencias"_s);
    if (!cantidad.Valido() || !costo.Valido())
        return Fallar(error, u"La cantidad o el costo del artículo "_s + codigo + u" no es válido"_s);

    Consulta articuloLeido(u"SELECT COSTOACUMULADO FROM ARTICULOS WHERE ARTICULO = ?"_s);
    articuloLeido.Reutilizable().NumerosExactos() << codigo;
    if (!articuloLeido.Ejecutar())
        return articuloLeido.Fallo(error);
    if (!articuloLeido.Siguiente())
        return Fallar(error, u"El artículo "_s + codigo + u" no existe"_s);
    // A NULL accumulated cost is refused rather than read as 0.
    if (articuloLeido.Valor(0).isNull())
        return Fallar(error, u"El artículo "_s + codigo + u" no tiene costo acumulado"_s);
    const Decimal acumuladoAntes = ModEstandar::LeerImporte(articuloLeido.Valor(0), EscalaCosto);

    // Added here over exact decimals: SQL SUM would add SQLite's doubles.
    Consulta existencias(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = ?"_s);
    existencias.Reutilizable().NumerosExactos() << codigo;
    if (!existencias.Ejecutar())
        return existencias.Fallo(error);
    Decimal total;
    while (existencias.Siguiente())
        total += ModEstandar::LeerImporte(existencias.Valor(0), EscalaExistencia);

    // Example: accumulated 100, stock 10, an entry of 5 at 4 gives accumulated 120, divisor 15,
    // average 8.0000; a later exit of 5 at 8 reads stock 15 and gives 80 over 10, again 8.
    const Decimal acumulado = acumuladoAntes + cantidad * costo;
    const Decimal divisor = total + cantidad;
    // A zero divisor, stock and quantity cancelling out, skips the division.
    const Decimal promedio = divisor.EsCero() ? Decimal() : acumulado.Dividir(divisor, EscalaCosto);
    if (!acumulado.Valido() || !promedio.Valido())
        return Fallar(error, u"El costo del artículo "_s + codigo + u" no cabe en un importe"_s);

    Consulta cambio(u"UPDATE ARTICULOS SET COSTOPROMEDIO = ?, COSTOACUMULADO = ?, COSTOULTIMO = ? "
                    u"WHERE ARTICULO = ?"_s);
    // All three are rounded to four decimals, so the next update starts from exactly what is
    // stored.
    cambio.Reutilizable() << ModEstandar::ValorSql(promedio.Redondear(EscalaCosto))
                          << ModEstandar::ValorSql(acumulado.Redondear(EscalaCosto))
                          << ModEstandar::ValorSql(costo.Redondear(EscalaCosto)) << codigo;
    // On failure Fallo records the reason in 'error' and its answer is returned.
    return cambio.Ejecutar() || cambio.Fallo(error);
}

} // namespace ModCostos
