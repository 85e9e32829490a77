#include "Importes.h"

namespace ModEstandar {

Decimal LeerImporte(const QVariant &valor, int escala)
{
    if (valor.isNull())
        return Decimal(0).ConEscala(escala);
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::DesdeDouble(valor.toDouble(), escala);
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Decimal(valor.toLongLong()).ConEscala(escala);
    default: {
        // Text: PostgreSQL's numeric read exactly, or a value SQLite kept as
        // text. The engines write plain decimals, possibly with an exponent
        // ("1e-07" from SQLite's text of a REAL); nothing else is a number.
        const QString texto = valor.toString().trimmed();
        if (const std::optional<Decimal> d = Decimal::Interpretar(texto))
            return d->ConEscala(escala);
        bool esNumero = false;
        const double doble = texto.toDouble(&esNumero);
        return esNumero ? Decimal::DesdeDouble(doble, escala) : Decimal::Invalido();
    }
    }
}

QVariant ValorSql(const Decimal &valor)
{
    if (!valor.Valido())
        return QVariant(); // a null text would be bound as "" by Consulta
    return valor.Texto();
}

} // namespace ModEstandar
