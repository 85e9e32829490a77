#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "output/OrigenDatos.h"

#include "Inventario.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The kardex rows: every movement line of the chosen warehouses and
// articles in a range of days, each with the opening stock of its article
// in its warehouse at the first day.
namespace ModReportes {

// Movements before this day never count in an opening stock.
inline const QDate InicioExistencias = QDate(2014, 1, 1);

// +1 for an entry concept ("E"), -1 for an exit ("S"), trimmed and letter
// case ignored; 0 for every other type, which moves no stock.
int SignoTipo(const QString &tipo);

struct CriteriosKardex {
    // ALMACENES.ALMACEN in the order chosen; none for every warehouse,
    // those added after the list was filled among them.
    std::optional<QStringList> almacenes;
    // The first and last article code, both or neither, as RangoDeArticulos
    // gives them; compared upper-cased by code point on both engines.
    std::optional<QString> articuloInicial;
    std::optional<QString> articuloFinal;
    QDate desde;
    QDate hasta;
};

// The columns, in order. GRUPO is the warehouse code and the article: one
// group per article in each warehouse.
inline const QStringList ColumnasKardex = {
    QStringLiteral("Almacen"),    QStringLiteral("QUIEN"),      QStringLiteral("FECHA"),
    QStringLiteral("Descripcion"), QStringLiteral("Articulo"),  QStringLiteral("Concepto"),
    QStringLiteral("Movimiento"), QStringLiteral("Referencia"), QStringLiteral("Cantidad"),
    QStringLiteral("Costo"),      QStringLiteral("ExistenciaInicial"), QStringLiteral("Tipo"),
    QStringLiteral("GRUPO")};

// The lines of the movements dated on the whole days from desde to hasta,
// each joined to its own warehouse's header, by warehouse code, article,
// date, concept, movement and line. Lines without an article or a concept
// row are left out. ExistenciaInicial: the lines of that warehouse and
// article from InicioExistencias to before desde, entries added and exits
// taken away, read once for all articles. A movement key two headers hold
// (old returns) gives its lines once, under its earliest header.
[[nodiscard]] bool FilasKardex(const CriteriosKardex &criterios, FilasInforme &filas, ErrorBD &error);

} // namespace ModReportes
