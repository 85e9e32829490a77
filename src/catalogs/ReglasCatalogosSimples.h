#pragma once

#include "MValidaciones.h"
#include "core/base/ErrorBD.h"
#include "core/db/Conexion.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The rows the small catalogs' editors read and write, apart from any
// window: brands, sections and locations (a number and a description, a
// location also its warehouse), warehouses (under a branch) and movement
// concepts. Every save is one transaction; the checks that keep keys and
// descriptions unique run inside it, under a lock on the table, so two
// workstations saving at once cannot both pass them.
namespace ReglasCatalogosSimples {

// What an editor was opened for.
inline constexpr qint16 Agregar = 1;
inline constexpr qint16 Modificar = 2;
inline constexpr qint16 Eliminar = 3;

enum class Resultado {
    Hecho,     // written
    Repetido,  // adding: the description or code is taken
    Rechazado, // the checks refused it (their notices say why)
    NoExiste,  // modifying or removing: the row is gone
    Fallo,     // a statement failed; the error says which
};

// A catalog of a number and a description: its table and key column, and
// whether adding refuses a description already present.
struct Clasificacion {
    QString tabla;
    QString campoClave;
    bool descripcionUnica;
    bool conAlmacen; // locations: the warehouse's number too
};
const Clasificacion &Marcas();
const Clasificacion &Secciones();
const Clasificacion &Ubicaciones();

struct FilaClasificacion {
    qint32 clave = 0;
    QString descripcion;
    std::optional<qint32> almacen;
};

// The largest key plus one; 1 in an empty table.
bool SiguienteClave(const Clasificacion &catalogo, qint32 *clave, ErrorBD *error = nullptr,
                    const QSqlDatabase &db = ModEstandar::ConexionPrincipal());

bool LeerClasificacion(const Clasificacion &catalogo, qint32 clave, std::optional<FilaClasificacion> *fila,
                       ErrorBD *error = nullptr);

// Adds the row with the next key, taken under the table's lock; the key
// stored comes back in fila->clave. Repetido when the catalog wants unique
// descriptions and one equal to this one, blanks at either end aside, is
// there.
Resultado AgregarClasificacion(const Clasificacion &catalogo, FilaClasificacion *fila,
                               ErrorBD *error = nullptr,
                               const QSqlDatabase &db = ModEstandar::ConexionPrincipal());
// Changes the description (and the warehouse) of the row with fila.clave.
Resultado ModificarClasificacion(const Clasificacion &catalogo, const FilaClasificacion &fila,
                                 ErrorBD *error = nullptr);

// Warehouses ---------------------------------------------------------------

struct Almacen {
    QString sucursal;
    QString clave;
    QString descripcion;
};

bool LeerAlmacen(const QString &clave, std::optional<Almacen> *almacen, ErrorBD *error = nullptr);

// Adding runs MValidaciones::ValidarAlmacen under the table's lock (Rechazado with its
// notices); modifying changes branch and description; removing deletes the
// row. The key is trimmed when adding.
Resultado GuardarAlmacen(qint16 modo, const Almacen &almacen, QList<MValidaciones::Aviso> *avisos,
                         ErrorBD *error = nullptr);

// Movement concepts ---------------------------------------------------------

// The twelve concepts the system's own documents number themselves with:
// exact text, case and blanks counting.
bool EsConceptoReservado(const QString &concepto);

// "Entrada Inventario" and the other entries of the type list, with the
// code each is stored as; "Cargo Cliente" and "Cargo Proveedor" are offered
// only to concepts that already have those types.
QString CodigoTipo(const QString &entrada);
QString EntradaTipo(const QString &codigo);
QStringList EntradasTipo();

struct Concepto {
    QString concepto;
    QString descripcion;
    qint32 folio = 0;
    QString tipo; // the code
};

bool LeerConcepto(const QString &codigo, std::optional<Concepto> *concepto, ErrorBD *error = nullptr);

// Adding refuses a code already present (Repetido), checked under the
// table's lock. Modifying writes description and type only: the folio is
// the counter the movements advance, and writing back the one the editor
// read would undo theirs. Removing deletes the row.
Resultado GuardarConcepto(qint16 modo, const Concepto &concepto, ErrorBD *error = nullptr);

} // namespace ReglasCatalogosSimples
