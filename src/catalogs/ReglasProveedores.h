#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>

#include <optional>

// The rows of PROVEEDORES the supplier editor and browser read and write,
// apart from any window.
namespace ReglasProveedores {

struct Proveedor {
    QString nombre;
    QString direccion;
    QString colonia;
    QString ciudad;
    QString delegacion;
    QString cp;
    QString estado;
    QString pais;
    QString rfc;
    QString telefono;
    std::optional<Decimal> limiteCredito; // none: NULL
    std::optional<qint32> plazo;
    QString correo;
    QString observaciones;
};

// The supplier with the key, and its balance, which only the purchase side
// writes; none when no row has the key. False when the read failed.
bool Leer(qint32 clave, std::optional<Proveedor> *proveedor, Decimal *saldo, ErrorBD *error = nullptr);

// Adds the supplier with a balance of 0 (its key in *nuevo) or, with a key,
// changes every column of the row but its balance.
enum class Resultado { Hecho, NoExiste, Fallo };
Resultado Guardar(std::optional<qint32> clave, const Proveedor &proveedor, qint32 *nuevo = nullptr,
                  ErrorBD *error = nullptr);

// Whether any purchase register, whatever its state, names the supplier.
bool TieneRegistrosCompra(const QString &clave, bool *tiene, ErrorBD *error = nullptr);

} // namespace ReglasProveedores
