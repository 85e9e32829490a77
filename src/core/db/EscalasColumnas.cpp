#include "EscalasColumnas.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace ModEstandar {

namespace {

// Decimals of the declared types: money keeps four.
constexpr int Money = 4;
constexpr int Decimal196 = 6;
constexpr int Decimal185 = 5;

struct Grupo {
    QList<QString> tablas;
    QList<std::pair<QString, int>> columnas;
};

QList<EscalaColumna> Armar()
{
    // The schema steps widen the lines' quantity, price, discount and amount
    // to DECIMAL(19,6); their tax percentage and cost stay money. Only the
    // invoice, credit-note and ticket lines and the quotes' carry a cost.
    const QList<Grupo> grupos = {
        {{u"DETFAC"_s, u"DETNCRED"_s, u"DETNCARGO"_s, u"DETNDESC"_s, u"DETCOT"_s},
         {{u"CANTIDAD"_s, Decimal196},
          {u"PRECIO"_s, Decimal196},
          {u"IMPUESTO"_s, Money},
          {u"DESCUENTOART"_s, Decimal196},
          {u"IMPORTE"_s, Decimal196}}},
        {{u"DETFAC"_s, u"DETNCRED"_s, u"DETCOT"_s, u"DETTICKET"_s}, {{u"COSTO"_s, Money}}},
        // A ticket's line keeps the money of the point of sale, its quantity too.
        {{u"DETTICKET"_s},
         {{u"CANTIDAD"_s, Money},
          {u"PRECIO"_s, Money},
          {u"IMPUESTO"_s, Money},
          {u"DESCUENTOART"_s, Money},
          {u"IMPORTE"_s, Money}}},
        {{u"IMPUESTOS"_s, u"TEMP_IMPUESTOS"_s},
         {{u"BASE"_s, Decimal196}, {u"TASAOCUOTA"_s, Decimal196}, {u"IMPORTE"_s, Decimal196}}},
        {{u"DETAMOVTOS"_s}, {{u"CANTIDAD"_s, Decimal185}, {u"COSTO"_s, Money}}},
        {{u"EXISTENCIAS"_s}, {{u"EXISTENCIA"_s, Decimal185}}},
    };
    QList<EscalaColumna> escalas;
    for (const Grupo &g : grupos)
        for (const QString &tabla : g.tablas)
            for (const auto &[columna, escala] : g.columnas)
                escalas.append({tabla, columna, escala});
    return escalas;
}

QString Clave(const QString &tabla, const QString &columna)
{
    return tabla.toUpper() + u'.' + columna.toUpper();
}

const QHash<QString, int> &PorColumna()
{
    static const QHash<QString, int> escalas = [] {
        QHash<QString, int> h;
        for (const EscalaColumna &e : EscalasColumnas())
            h.insert(Clave(e.tabla, e.columna), e.escala);
        return h;
    }();
    return escalas;
}

} // namespace

const QList<EscalaColumna> &EscalasColumnas()
{
    static const QList<EscalaColumna> escalas = Armar();
    return escalas;
}

std::optional<int> EscalaDeColumna(const QString &tabla, const QString &columna)
{
    const auto it = PorColumna().constFind(Clave(tabla, columna));
    if (it == PorColumna().constEnd())
        return std::nullopt;
    return *it;
}

Decimal EnColumna(const QString &tabla, const QString &columna, const Decimal &valor)
{
    const std::optional<int> escala = EscalaDeColumna(tabla, columna);
    Q_ASSERT_X(escala, "EnColumna", qPrintable(tabla + u'.' + columna));
    return escala ? valor.ConEscala(*escala) : Decimal::Invalido();
}

} // namespace ModEstandar
