#pragma once

#include "ContadoresDocumento.h"
#include "ImpuestosTemporales.h"

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "core/db/Consulta.h"

#include <QString>

class QTableWidget;

// What the temporary-tax routines share among their files: the cell
// patterns, the tax key of a row, and a window's working copies.
namespace ModMSFlexGrid::ImpuestosInterno {

// Base and amount of the rows a default or a copied tax writes; the rate
// of those rows in the grid; every other number.
inline const QString PatronImporteGrid = QStringLiteral("#################0.000000");
inline const QString PatronTasaGrid = QStringLiteral("######0.000000");
inline const QString PatronSeis = QStringLiteral("########0.000000");

// The catalog key of the tax a row names by key or by description, the key
// winning, case-blind; the text as it stands when the catalog knows it not.
// One value per row, so a join can never double or hide a tax. 'columna' is
// a column reference of the statement, never a value.
QString ClaveImpuestoSql(const QString &columna);
// The same key, NULL when the catalog knows the text neither as a key nor
// as a description.
QString ClaveCatalogoImpuestoSql(const QString &columna);

// A money or rate column read exactly, at six decimals.
Decimal LeerSeis(const Consulta &consulta, const QString &columna);


// A capture number from the counter 'contador', above the signed-in
// login's largest FOLIO_TEMP in 'tabla' (a name from the code, never a
// value), as NuevoFolioTemporal describes; 0 when it could not be taken.
qint32 TomarFolioTemporal(const QString &contador, const QString &tabla, ErrorBD *error);

// A window's tax-row count and folio while a routine writes rows: the
// values below 1 read 0; on leaving they are stored back into the window's
// counters (nothing for an origin outside 1..4).
class CopiaDeTrabajo {
public:
    explicit CopiaDeTrabajo(int origen);
    ~CopiaDeTrabajo();
    CopiaDeTrabajo(const CopiaDeTrabajo &) = delete;
    CopiaDeTrabajo &operator=(const CopiaDeTrabajo &) = delete;

    int origen;
    qint32 renglon = 0;
    qint32 folio = 0;

private:
    ContadoresOrigen m_contadores;
};

// One row of a line's taxes as the writers put it into the grid and the
// table (its control and tax number are given apart).
using RenglonImpuesto = FilaImpuestoTemporal;

// Appends the row to the grid (the blank row of an empty grid takes the
// first) and to TEMP_IMPUESTOS under the copy's folio, taking a new folio
// when it holds none.
bool EscribirRenglon(QTableWidget *grid, CopiaDeTrabajo &copia, const RenglonImpuesto &renglon, qint32 control,
                     qint32 partida, ErrorBD *error);

} // namespace ModMSFlexGrid::ImpuestosInterno
