#pragma once

#include "core/base/ErrorBD.h"
#include "output/OrigenDatos.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rows of the inventory report: each stock row of an article in a
// warehouse, with what the catalogs say of the article, as stored.
namespace ModReportes {

// The article range of the two code boxes, by their trimmed texts.
struct RangoArticulos {
    // The refusal to show; nothing runs.
    QString mensaje;
    // Both set, or neither for every article.
    std::optional<QString> desde;
    std::optional<QString> hasta;
};

inline const QString MensajeArticuloFinal = QStringLiteral("El Articulo Final tiene que ser diferente a TODOS");
inline const QString MensajeArticuloInicial = QStringLiteral("El Articulo Inicial tiene que ser diferente a TODOS");

// "TODOS" in both: every article. "TODOS" in one box only: its message.
// A last box reading "Todos" (typed, as is) holds the first article alone.
RangoArticulos RangoDeArticulos(const QString &inicial, const QString &final);

struct CriteriosInventario {
    // ALMACENES.ALMACEN; none for every warehouse.
    std::optional<QString> almacen;
    // The location by its number, in whichever warehouse.
    std::optional<qint32> ubicacion;
    std::optional<qint32> marca;
    std::optional<qint32> seccion;
    RangoArticulos articulos;
    bool soloConExistencia = false;
};

// The layout's columns; CLAVEALMACEN, the warehouse's code, keeps two
// warehouses of one name apart.
inline const QStringList ColumnasInventario = {
    QStringLiteral("Articulo"),  QStringLiteral("Descripcion"), QStringLiteral("Almacen"),
    QStringLiteral("Ubicacion"), QStringLiteral("Marca"),       QStringLiteral("Seccion"),
    QStringLiteral("Existencia"), QStringLiteral("CostoPromedio"), QStringLiteral("CLAVEALMACEN")};

// One row per EXISTENCIAS row whose warehouse and article exist: the
// location's description when the article's location has a row in that
// warehouse, brand and section when their rows exist (else empty). The range
// compares the codes upper-cased, alike on both engines. By warehouse code,
// article and location.
[[nodiscard]] bool FilasInventario(const CriteriosInventario &criterios, FilasInforme &filas, ErrorBD &error);

} // namespace ModReportes
