/*
 * Helpers that turn a grid line's cell texts and plain values into what a save binds, and turn
 * read values back. Cells are read as Decimal, fitted to a table's column or to how a line is
 * stored, and money is rounded to EscalaDinero before binding.
 */
#include "ValoresGuardado.h"

#include "core/db/EscalasColumnas.h"
#include "core/db/Importes.h"
#include "doclines/GridDocumento.h"

namespace ModFacturacion {

// Only the leading digits of the trimmed text count: "12abc" gives 12. Text with no leading digit,
// or digits past qint32's range, makes toInt fail and gives nullopt.
std::optional<qint32> NumeroInicial(const QString &texto)
{
    const QString limpio = texto.trimmed();
    qsizetype n = 0;
    while (n < limpio.size() && limpio.at(n) >= u'0' && limpio.at(n) <= u'9')
        ++n;
    bool ok = false;
    const qint32 numero = limpio.left(n).toInt(&ok);
    return ok ? std::optional<qint32>(numero) : std::nullopt;
}

Decimal LeerCelda(const QStringList &linea, int columna)
{
    // A column the line lacks reads as empty text.
    return Decimal::Leer(linea.value(columna).trimmed());
}

ModMSFlexGrid::LineaGuardada LineaDeCeldas(const QStringList &linea, const QString &tabla)
{
    namespace ColLinea = ModMSFlexGrid::ColLinea;
    return ModMSFlexGrid::ComoSeGuarda(LeerCelda(linea, ColLinea::Cantidad), LeerCelda(linea, ColLinea::Precio),
                                       LeerCelda(linea, ColLinea::Descuento), tabla);
}

Decimal CeldaEnColumna(const QStringList &linea, int columna, const QString &tabla, const QString &nombre)
{
    return ModEstandar::EnColumna(tabla, nombre, LeerCelda(linea, columna));
}

QVariant DineroSql(const Decimal &valor)
{
    return ModEstandar::ValorSql(valor.Redondear(EscalaDinero));
}

QVariant TextoColumna(const QString &texto)
{
    // A null text becomes an empty one, so the column receives "" in place of a null.
    return texto.isNull() ? QVariant(QStringLiteral("")) : QVariant(texto);
}

QVariantList Enlazables(QVariantList valores)
{
    // Only Decimal entries are converted; every other value passes unchanged.
    for (QVariant &valor : valores)
        if (valor.metaType() == QMetaType::fromType<Decimal>())
            valor = ModEstandar::ValorSql(valor.value<Decimal>());
    return valores;
}

QVariantList Leidos(QVariantList valores)
{
    for (QVariant &valor : valores)
        if (valor.metaType() == QMetaType::fromType<Decimal>())
            valor = QVariant::fromValue(valor.value<Decimal>().Normalizado());
    return valores;
}

} // namespace ModFacturacion
