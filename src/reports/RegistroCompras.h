#pragma once

#include "core/base/ErrorBD.h"
#include "output/OrigenDatos.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The rows of the purchases report: the purchase registers of one supplier
// or of all, by the date the range applies to.
namespace ModReportes {

// Which date of a register the range applies to, by the text of the
// window's list; any other text applies none.
enum class FechaCompras { Registro, Factura, Vencimiento, Ninguna };
FechaCompras FechaDeTexto(const QString &texto);

struct CriteriosCompras {
    // PROVEEDORES.PROVEEDOR, none for every supplier.
    std::optional<qint32> proveedor;
    FechaCompras fecha = FechaCompras::Registro;
    QDate desde;
    QDate hasta;
};

inline const QString CompraGenerada = QStringLiteral("GENERADA");
inline const QString CompraCancelada = QStringLiteral("CANCELADO");

inline const QStringList ColumnasCompras = {
    QStringLiteral("FOLIO"),        QStringLiteral("STATUS"), QStringLiteral("FECHA"),
    QStringLiteral("PROVEEDOR"),    QStringLiteral("NOMBRE"), QStringLiteral("FECHAFACTURA"),
    QStringLiteral("PLAZO"),        QStringLiteral("FECHAVENCIMIENTO"), QStringLiteral("TOTAL")};

// One row per register of a supplier that exists, cancelled ones included;
// the due date is the register's date plus PLAZO days (none without
// PLAZO). Whole days from desde to hasta. By supplier name, supplier and
// folio.
[[nodiscard]] bool FilasCompras(const CriteriosCompras &criterios, FilasInforme &filas, ErrorBD &error);

} // namespace ModReportes
