#pragma once

#include "core/base/Decimal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The tax authority's limits on the computed amounts of a CFDI's concepts,
// as the PACs apply them: a value written with n decimals stands for
// anything within half a unit of its last place, so an amount made from
// two such values may lie anywhere between the products of their lowest
// and of their highest readings. The lower limit is truncated, the upper
// one rounded up, to 'decimales' places (the currency's, from its catalog).
//
// - a concept's Importe: Cantidad × ValorUnitario;
// - each of its taxes' Base: Importe − Descuento (no Descuento: 0, exactly);
// - each of its taxes' Importe: Base × TasaOCuota (the rate is exact).
namespace LimitesSat {

struct Limites {
    Decimal inferior;
    Decimal superior;
    bool Contiene(const Decimal &valor) const { return inferior <= valor && valor <= superior; }
};

// How many decimals a written value has ("3.141593" 6, "7" 0).
int DecimalesDe(const QString &escrito);

// a × b, and a − b, for values as written.
Limites DeProducto(const QString &a, const QString &b, int decimales);
Limites DeDiferencia(const QString &a, const QString &b, int decimales);

struct Revision {
    int conceptos = 0; // concepts held against their limits
    int impuestos = 0; // tax rows of the concepts, transfers and retentions
    QStringList fuera; // one line for each value outside its limits
};

// Every concept of the CFDI and the taxes under it.
Revision Revisar(const QByteArray &xml, int decimales);

} // namespace LimitesSat
