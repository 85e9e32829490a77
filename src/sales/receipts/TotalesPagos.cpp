#include "TotalesPagos.h"

#include "DocumentosPago.h"
#include "Mod_Helper_Pagos20Impuestos.h"

#include "doclines/GridDocumento.h"

#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QTableWidget>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace Mod_Helper_Pagos20 {

namespace {

using T = TotalesPagos;
// In the column order of totales_pagos.
constexpr std::array<Decimal T::*, 11> Columnas = {
    &T::retencionesIVA,         &T::retencionesISR,         &T::retencionesIEPS,       &T::trasladosBaseIVA16,
    &T::trasladosImpuestoIVA16, &T::trasladosBaseIVA8,      &T::trasladosImpuestoIVA8, &T::trasladosBaseIVA0,
    &T::trasladosImpuestoIVA0,  &T::trasladosBaseIVAExento, &T::montoTotalPagos};

// Which capture rows feed which totals. A rule without a factor or a rate
// takes any; a rule without a member for base or amount leaves that
// column out. No row meets two rules.
struct Regla {
    const char *tipo;
    const char *factor;
    const char *clave;  // the tax by its SAT key ...
    const char *nombre; // ... or by its name
    std::optional<Decimal> tasa;
    Decimal TotalesPagos::*base;
    Decimal TotalesPagos::*importe;
};

const std::array<Regla, 7> &Reglas()
{
    static const std::array<Regla, 7> reglas = {{
        {"Traslado", "Exento", "002", "IVA", std::nullopt, &T::trasladosBaseIVAExento, nullptr},
        {"Traslado", "Tasa", "002", "IVA", Decimal(), &T::trasladosBaseIVA0, &T::trasladosImpuestoIVA0},
        {"Traslado", "Tasa", "002", "IVA", Decimal::Leer(u"0.08"_s), &T::trasladosBaseIVA8,
         &T::trasladosImpuestoIVA8},
        {"Traslado", "Tasa", "002", "IVA", Decimal::Leer(u"0.16"_s), &T::trasladosBaseIVA16,
         &T::trasladosImpuestoIVA16},
        {"Retencion", nullptr, "001", "ISR", std::nullopt, nullptr, &T::retencionesISR},
        {"Retencion", nullptr, "002", "IVA", std::nullopt, nullptr, &T::retencionesIVA},
        {"Retencion", nullptr, "003", "IEPS", std::nullopt, nullptr, &T::retencionesIEPS},
    }};
    return reglas;
}

struct RenglonCaptura {
    QString tipo, factor, impuesto;
    std::optional<Decimal> tasa;
    Decimal base, importe;
    int partidaDR = 0;
};

bool Cumple(const Regla &regla, const RenglonCaptura &r)
{
    const auto igual = [](const QString &texto, const char *valor) {
        return MismoTextoImpuesto(texto, QLatin1String(valor));
    };
    if (!igual(r.tipo, regla.tipo) || (regla.factor && !igual(r.factor, regla.factor)))
        return false;
    if (!igual(r.impuesto, regla.clave) && !igual(r.impuesto, regla.nombre))
        return false;
    // A row without a rate equals no rate, as NULL did in the old comparison.
    return !regla.tasa || (r.tasa && *r.tasa == *regla.tasa);
}

std::optional<QList<RenglonCaptura>> LeerCaptura(qint32 folioTemp, ErrorBD *error)
{
    Consulta consulta(u"SELECT TIPO_IMPUESTO, TIPO_FACTOR, IMPUESTO, TASA_OCUOTA, BASE, IMPORTE, PARTIDA_DR "
                      u"FROM TEMP_IMPUESTOS_PAGOS_DR WHERE FOLIO_TEMP = ? AND QUIEN = ? "
                      u"ORDER BY PARTIDA_DR, PARTIDA_IMPUESTO"_s);
    consulta.Reutilizable().NumerosExactos() << folioTemp << ModEstandar::UsuarioSesion;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    QList<RenglonCaptura> renglones;
    while (consulta.Siguiente()) {
        RenglonCaptura r;
        r.tipo = consulta.Valor(0).toString();
        r.factor = consulta.Valor(1).toString();
        r.impuesto = consulta.Valor(2).toString();
        if (!consulta.Valor(3).isNull())
            r.tasa = ModEstandar::LeerImporte(consulta.Valor(3), 6);
        r.base = ModEstandar::LeerImporte(consulta.Valor(4), 6);
        r.importe = ModEstandar::LeerImporte(consulta.Valor(5), 6);
        r.partidaDR = consulta.Valor(6).isNull() ? 0 : consulta.Valor(6).toInt();
        renglones.append(r);
    }
    return renglones;
}

// The EquivalenciaDR of related document 'partida' (1 the first); 0 for a
// document the list lacks.
Decimal Equivalencia(const QList<QStringList> &documentos, int partida)
{
    if (partida < 1 || partida > documentos.size())
        return {};
    return Decimal::Leer(documentos.at(partida - 1).value(ColDR::Equivalencia));
}

// Whether related document 'partida' (1 the first) carries its taxes.
bool ConImpuestos(const QList<QStringList> &documentos, int partida)
{
    return partida >= 1 && partida <= documentos.size() &&
           DesglosaImpuestos(documentos.at(partida - 1).value(ColDR::ObjetoImp));
}

} // namespace

std::array<Decimal, 11> TotalesPagos::EnOrden() const
{
    std::array<Decimal, 11> valores;
    for (std::size_t i = 0; i < Columnas.size(); ++i)
        valores[i] = this->*Columnas[i];
    return valores;
}

bool MismoTextoImpuesto(const QString &a, const QString &b)
{
    const auto sinBlancosFinales = [](const QString &t) {
        qsizetype n = t.size();
        while (n > 0 && t.at(n - 1) == u' ')
            --n;
        return QStringView(t).left(n);
    };
    return sinBlancosFinales(a).compare(sinBlancosFinales(b), Qt::CaseInsensitive) == 0;
}

Decimal EnMonedaDelPago(const Decimal &importe, const Decimal &equivalencia)
{
    // Dividir sends a tie away from zero; the quotient differs only when it
    // was an exact tie and went to an odd digit. It was one when the value
    // half a unit nearer zero, times the equivalence, gives the amount back.
    const Decimal cociente = importe.Dividir(equivalencia, 6);
    if (!cociente.Valido() || cociente.Mantisa() % 2 == 0)
        return cociente;
    const Decimal medio = Decimal::DesdeMantisa(cociente.Negativo() ? 5 : -5, 7);
    if ((cociente + medio) * equivalencia.Normalizado() != importe)
        return cociente;
    return (cociente + medio + medio).ConEscala(6);
}

Decimal TraeEquivalenciaDR(const QTableWidget *grid, int partida)
{
    if (GridSinPartidas(grid))
        return {};
    return Decimal::Leer(ModMSFlexGrid::Celda(grid, partida, ColDR::Equivalencia));
}

Decimal MontoTotalPagos(const Decimal &montoP, const Decimal &tipoCambioP)
{
    // Monto and TipoCambioP as the payment's row stores and writes them.
    return (montoP.ConEscala(2) * tipoCambioP.ConEscala(6)).RedondearPar(2);
}

Decimal MontoTotalPagos(const QTableWidget *recepcion, const Decimal &montoP, const Decimal &tipoCambioP)
{
    return GridSinPartidas(recepcion) ? Decimal() : MontoTotalPagos(montoP, tipoCambioP);
}

TotalesPagos CalcularTotalesPagos(qint32 folioTemp, const QTableWidget *recepcion, const Decimal &tipoCambioP,
                                  const Decimal &montoP, ErrorBD *error)
{
    const QList<QStringList> documentos =
        GridSinPartidas(recepcion) ? QList<QStringList>()
                                   : ModMSFlexGrid::TextosRenglones(recepcion, ModMSFlexGrid::Renglones(recepcion));
    return CalcularTotalesPagos(folioTemp, documentos, tipoCambioP, montoP, error);
}

TotalesPagos CalcularTotalesPagos(qint32 folioTemp, const QList<QStringList> &documentos,
                                  const Decimal &tipoCambioP, const Decimal &montoP, ErrorBD *error)
{
    TotalesPagos totales;
    // Read once and sorted here: the old passes compared rates exactly,
    // which SQLite's REAL columns cannot be trusted to do.
    const std::optional<QList<RenglonCaptura>> renglones = LeerCaptura(folioTemp, error);
    if (!renglones)
        return totales;
    for (const RenglonCaptura &r : *renglones) {
        const auto regla =
            std::find_if(Reglas().cbegin(), Reglas().cend(), [&r](const Regla &g) { return Cumple(g, r); });
        if (regla == Reglas().cend() || !ConImpuestos(documentos, r.partidaDR))
            continue;
        const Decimal equivalencia = Equivalencia(documentos, r.partidaDR);
        if (!(equivalencia > Decimal()))
            continue;
        if (regla->base)
            totales.*regla->base += tipoCambioP * EnMonedaDelPago(r.base, equivalencia);
        if (regla->importe)
            totales.*regla->importe += tipoCambioP * EnMonedaDelPago(r.importe, equivalencia);
    }
    for (Decimal TotalesPagos::*total : Columnas)
        totales.*total = (totales.*total).RedondearPar(2);
    // Nothing while no document is paid.
    if (!documentos.isEmpty())
        totales.montoTotalPagos = MontoTotalPagos(montoP, tipoCambioP);
    return totales;
}

} // namespace Mod_Helper_Pagos20
