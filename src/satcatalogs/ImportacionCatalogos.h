#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The import of the tax authority's catalog workbook into the CAT_ tables:
// one engine, run by three modules with state of their own. Each catalog
// is a row of a definition table; the engine checks the workbook and the
// table, reads the sheets into a buffer, converts and checks the whole
// buffer and only then replaces the table's rows in one transaction, so a
// failure anywhere leaves the table as it was.
namespace ImportacionCatalogos {

enum class Trato {
    Tal,        // the cell as read
    Limpio,     // text through the cleaner, then trimmed
    Porcentaje, // below 1 a fraction of 100; to the nearest whole, halves to even; empty is 0
};

enum class Tipo {
    Texto,
    Entero,      // a number the import fails without
    EnteroOCero, // an empty cell is 0
    Tasa,        // a number of six decimals the import fails without
};

struct Columna {
    QString hoja;    // the sheet's heading
    QString tabla;   // the table's column
    QString patron;  // the key's number pattern, or empty
    Trato trato = Trato::Tal;
    Tipo tipo = Tipo::Texto;
    bool busqueda = false; // among the values that make a row a repeat
};

struct Catalogo {
    QString nombre;
    QStringList hojas; // read in turn, their rows one after the other
    QString tabla;
    QList<Columna> columnas;
    QString tituloError; // of the reading failures
};

// One module's state: the flag (-1 success, 0 failure) and the rows read.
struct Estado {
    int &resultado;
    QList<QVariantList> &renglones;
};

struct Instancia {
    const QList<Catalogo> &catalogos;
    Estado estado;
    // The sheets the workbook must hold for a typed catalog name.
    std::function<QStringList(const QString &catalogo)> hojasRequeridas;
    // A missing table is told to the user (else the import fails silently).
    bool avisarSinTabla = false;
    // The one catalog of the module, whatever name was passed.
    bool catalogoUnico = false;
};

[[nodiscard]] bool Importar(const Instancia &instancia, const QString &archivo, const QString &catalogo);

// The table CAT_ + the name exists, found among the database's tables
// without regard to case.
bool ExisteTabla(const QString &catalogo);

// The definition tables of the three modules.
const QList<Catalogo> &Catalogos33();
const QList<Catalogo> &CatalogosComercioExterior();
const QList<Catalogo> &CatalogosPagos();

} // namespace ImportacionCatalogos

namespace Mod_Tablas_Catalogos_33 {
inline int ResultadoImportacion = 0;
inline QList<QVariantList> RenglonesCatalogo;
[[nodiscard]] bool ImportarCatalogo(const QString &archivo, const QString &catalogo);
// A one-line text without quotes, tabs, line breaks or doubled blanks.
QString LimpiarTextoCatalogo(const QString &texto);
} // namespace Mod_Tablas_Catalogos_33

namespace Mod_Tablas_Complemento_CE {
inline int ResultadoImportacion = 0;
inline QList<QVariantList> RenglonesCatalogo;
[[nodiscard]] bool ImportarCatalogoComercioExterior(const QString &archivo, const QString &catalogo);
QString LimpiarTextoCatalogo(const QString &texto);
} // namespace Mod_Tablas_Complemento_CE

namespace Mod_Pagos_33 {
inline int ResultadoImportacion = 0;
inline QList<QVariantList> RenglonesCatalogo;
[[nodiscard]] bool ImportarCatalogoTipoCadenaPago(const QString &archivo, const QString &catalogo);
} // namespace Mod_Pagos_33
