#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <array>
#include <optional>

// The rows of ARTICULOS and IMPUESTOS_ARTICULOS the article editor reads and
// writes, apart from any window. An article and its default taxes are saved
// together or not at all.
namespace ReglasArticulo {

// What the editor was opened for.
inline constexpr qint16 Agregar = 1;
inline constexpr qint16 Modificar = 2;
inline constexpr qint16 Eliminar = 3;

// One default tax of the article, as its grid row carries it.
struct Impuesto {
    QString tipo;     // "Traslado" or "Retencion"
    QString impuesto; // the tax's name ("IVA")
    QString factor;   // "Tasa", "Cuota", "Exento"
    Decimal tasa;
    std::optional<qint32> partida; // stored rows only
};

struct DatosArticulo {
    qint32 id = 0;
    QString articulo;
    QString descripcion;
    QString unidad;
    std::array<Decimal, 6> precios;
    qint32 gravado = 0;
    Decimal pgravado;
    QString descripDescuento;
    Decimal pdescuento;
    Decimal costoUltimo;
    Decimal costoPromedio;
    Decimal costoAcumulado;
    qint32 ubicacion = 0;
    qint32 marca = 0;
    qint32 seccion = 0;
    QString tipoArticulo; // "M" or "S"
    qint32 numSerie = 0;
    qint32 precioConIva = 0;
    QString cuentaContable;
    QString claveProdServ;
    QString claveUnidad;
    QString objetoImp;
};

// The written columns of ARTICULOS in the order the insert and the update
// carry them.
const QStringList &Columnas();

// The article with the ID, none when no row has it.
bool Leer(qint32 id, std::optional<DatosArticulo> *articulo, ErrorBD *error = nullptr);
// Its taxes in PARTIDA order.
bool LeerImpuestos(qint32 id, QList<Impuesto> *impuestos, ErrorBD *error = nullptr);

// Whether every character of the code is in Latin-1, the letters a barcode
// and the documents that carry the code can hold.
bool CodigoEnLatin1(const QString &codigo);

// Whether an inventory movement names the code (such an article keeps it).
bool TieneMovimientos(const QString &codigo, bool *tiene, ErrorBD *error = nullptr);

enum class Resultado {
    Hecho,
    CodigoRepetido, // another article holds the code
    Fallo,          // a statement failed; nothing was kept
};

// Writes the article and its taxes in one transaction. Adding, the new ID
// goes into datos.id and the taxes are numbered 1..N in order; modifying,
// stored taxes are rewritten under their PARTIDA, new ones take the
// article's largest PARTIDA plus one, and the removed ones are deleted last,
// so a new row never takes the number of one removed in the same save. The
// code is checked against the other articles under a table lock.
Resultado Guardar(qint16 modo, DatosArticulo &datos, const QList<Impuesto> &impuestos,
                  const QList<qint32> &eliminadas, ErrorBD *error = nullptr);

// Removes the article and its taxes together.
bool Borrar(qint32 id, ErrorBD *error = nullptr);

} // namespace ReglasArticulo
