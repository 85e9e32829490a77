#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QSqlRecord>
#include <QString>

#include <optional>

// The rows of CLIENTES the customer editor writes, apart from any window.
namespace ReglasClientes {

// What the editor was opened for.
inline constexpr qint16 Agregar = 1;
inline constexpr qint16 Modificar = 2;
inline constexpr qint16 Eliminar = 3;

// The columns the grid lists and hands to the editor, the key as CLIENTE.
QString ColumnasRejilla();

// "PRECIO 1" to "PRECIO 6" (exactly) give the levels 1 to 6; any other text 0.
int NivelPrecio(const QString &texto);
// The price box's text of a level 1 to 6; empty for any other.
QString TextoPrecio(int nivel);

// The payment method's key filter over an ANSI key code, given the box's
// text: Enter and Backspace pass; upper-case letters, digits, "-", ".", ","
// and the blank pass while the trimmed text has 98 characters or fewer;
// anything else gives 0.
qint16 SoloLetras(qint16 KeyAscii, const QString &texto);

struct Cliente {
    QString contribuyente;
    QString rfc;
    QString direccion;
    QString colonia;
    QString ciudad;
    QString delegacion;
    QString cp;
    QString estado;
    QString pais;
    std::optional<qint32> plazo; // none: NULL
    QString correo;
    QString metodoPago;
    QString numCtaPag;
    int tipoPrecio = 1;
    std::optional<Decimal> limiteCredito;
    QString observaciones;
    QString telefono;
    QString regimen; // the key of CAT_REGIMENFISCAL only
};

// The customer's row as the grid lists it, read by its key; an empty record
// when no row has the key. False when the read failed.
bool LeerFila(qint32 id, QSqlRecord *fila, ErrorBD *error = nullptr);

// Whether the customer's invoices still owe: their balances, added exactly,
// come to more than 0. Every invoice counts, whatever its state.
bool SaldoPendiente(qint32 id, bool *pendiente, ErrorBD *error = nullptr);

enum class Resultado {
    Hecho,    // the row was written or removed
    NoExiste, // modifying or removing: no row has the key any more
    ConSaldo, // removing: the customer's invoices still owe
    Fallo,    // a statement failed; the error says which
};

// Adds the customer (its new key in *nuevo) or changes the row of id, in
// one transaction.
Resultado Guardar(qint16 modo, qint32 id, const Cliente &cliente, qint32 *nuevo = nullptr,
                  ErrorBD *error = nullptr);
// Removes the row of id, in one transaction with the balance guard.
Resultado Borrar(qint32 id, ErrorBD *error = nullptr);

} // namespace ReglasClientes
