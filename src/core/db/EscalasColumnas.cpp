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

// By table, then column, as the code names them (upper case): a save asks
// for every line's values, so the usual look-up makes no new text.
using PorTabla = QHash<QString, QHash<QString, int>>;

const PorTabla &Escalas()
{
    static const PorTabla escalas = [] {
        PorTabla h;
        for (const EscalaColumna &e : EscalasColumnas())
            h[e.tabla].insert(e.columna, e.escala);
        return h;
    }();
    return escalas;
}

std::optional<int> Buscar(const QString &tabla, const QString &columna)
{
    const auto t = Escalas().constFind(tabla);
    if (t == Escalas().constEnd())
        return std::nullopt;
    const auto c = t->constFind(columna);
    if (c == t->constEnd())
        return std::nullopt;
    return *c;
}

} // namespace

const QList<EscalaColumna> &EscalasColumnas()
{
    static const QList<EscalaColumna> escalas = Armar();
    return escalas;
}

std::optional<int> EscalaDeColumna(const QString &tabla, const QString &columna)
{
    if (const std::optional<int> escala = Buscar(tabla, columna))
        return escala;
    return Buscar(tabla.toUpper(), columna.toUpper());
}

Decimal EnColumna(const QString &tabla, const QString &columna, const Decimal &valor)
{
    const std::optional<int> escala = EscalaDeColumna(tabla, columna);
    Q_ASSERT_X(escala, "EnColumna", qPrintable(tabla + u'.' + columna));
    return escala ? valor.ConEscala(*escala) : Decimal::Invalido();
}

} // namespace ModEstandar
