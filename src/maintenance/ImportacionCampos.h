#pragma once

#include "ModImportacion.h"

#include <QList>
#include <QString>
#include <QVariant>

// The imports' tables: what each heading of the sheet becomes and where it
// is stored, and every stored column with its declared type.
namespace ImportacionCampos {

// Money columns keep four decimals.
inline constexpr int EscalaImporte = 4;

enum class Tipo {
    Texto,
    Importe, // a Decimal at EscalaImporte
    Entero,  // 32 bits, no fraction
};

enum class Regla {
    Ninguna,
    Codigo,       // trimmed; required in a non-empty row; Latin-1 only
    RFC,          // trimmed, upper-cased, in the shape of an RFC
    CodigoPostal, // a whole number below 100,000 as five digits
};

struct Campo {
    QString encabezado;
    QString columna;   // where it is stored; empty: required but not read
    QString declarado; // the column's type as the schema declares it
    Tipo tipo = Tipo::Texto;
    int largo = 0;           // texts: the declared length, which no engine enforces
    // What the column holds, as its declared type gives it: an amount's
    // whole digits; a whole number's least and greatest value.
    int enteros = 0;
    qint64 minimo = 0;
    qint64 maximo = 0;
    bool normalizar = false; // ModEstandar::NormalizarTexto
    bool mayusculas = false; // CONVERTIRMAY
    Regla regla = Regla::Ninguna;
    QVariant vacio; // what an empty text cell stores
};

// A column of the target table: filled from the sheet (campo, an index into
// Campos) or with a fixed value.
struct Destino {
    QString columna;
    QString tipo; // as the schema declares it
    int campo = -1;
    QVariant fijo;
};

const QList<Campo> &Campos(ModImportacion::Catalogo catalogo);
const QList<Destino> &Destinos(ModImportacion::Catalogo catalogo);

} // namespace ImportacionCampos
