#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the per-line tax editor decides without a window: the choices the
// SAT catalogs leave for a tax type, tax and factor type, the amount of a
// rate, where each document window keeps a line's facts, and the writing of
// one line's taxes into TEMP_IMPUESTOS.
namespace ReglasImpuestos {

inline const QString Traslado = QStringLiteral("Traslado");
inline const QString Retencion = QStringLiteral("Retencion");
inline const QString &Rango = Mod_Consulta_Catalogos_33::TasaRango;
inline const QString Exento = QStringLiteral("Exento");
// A rate as the lists and the range box show it.
inline const QString &PatronTasa = Mod_Consulta_Catalogos_33::PatronTasa;
// A base or an amount in the editor's grid.
inline const QString PatronRenglon = QStringLiteral("###,###,##0.000000");

bool EsExento(const QString &factor);

// The factor types offered for a tax type: all of CAT_TIPOFACTOR, less the
// exempt one for a withholding (written in any letter case).
std::optional<QStringList> FactoresDeTipo(const QString &tipo, ErrorBD *error = nullptr);

// The rates CAT_TASAOCUOTA holds for the tax and factor of the boxes and the
// tax type (none chosen: either). The box the user changed matches exactly,
// the other as a prefix, so the list narrows in whichever order they are
// picked; a tax may be named by its description or by its key. A range row
// gives the item "Rango" and its upper end as the range's maximum (the last
// such row wins); a fixed row its value as "###0.000000".
struct Tasas {
    QStringList elementos;
    Decimal maximo;
};
std::optional<Tasas> TasasDe(const QString &tipo, const QString &impuesto, const QString &factor,
                             bool desdeFactor, ErrorBD *error = nullptr);

// The SAT key of a tax named by its key or its description (letter case
// ignored, the key winning), as the lines' tax rows carry it; the text as it
// stands when the catalog knows it not. None after a failure.
std::optional<QString> ClaveImpuesto(const QString &impuesto, ErrorBD *error = nullptr);

// The rate typed or picked for a tax row: the cell's text of the rate and
// of the amount (rate × base, exact, in its shortest form); none when the
// text is no number.
struct TasaAplicada {
    QString tasa;
    QString importe;
};
std::optional<TasaAplicada> AplicarTasa(const QString &texto, const Decimal &base);
// A rate cell's text.
QString TextoTasa(const Decimal &tasa);

// The amount of a rate text: a number times the base, "Rango" the range
// value times the base, anything else 0. Not rounded.
Decimal CalcularImporte(const QString &tasa, const Decimal &rango, const Decimal &base);

// Where a document window keeps a line: the mark, article and control
// columns of its line grid, and the two columns whose difference is the
// line's base (amount less discount).
struct ColumnasOrigen {
    int marca = 0;
    int articulo = 0;
    int control = 0;
    int importe = 0;
    int descuento = 0;
};
std::optional<ColumnasOrigen> ColumnasDe(int origen);

// The window of the origin is still open and one of its lines carries the
// control number: the editor's taxes still have a line to belong to.
bool LineaEnDocumento(int origen, qint32 control);

// One row of the editor's grid as it is written. control and partida are
// those of a stored row, or nothing for a row added in the editor.
struct RenglonImpuesto {
    QString articulo;
    QString tipo;
    Decimal base;
    QString impuesto;
    QString factor;
    Decimal tasa;
    Decimal importe;
    std::optional<qint32> control;
    std::optional<qint32> partida;
};

struct PartidaQuitada {
    qint32 control = 0;
    qint32 partida = 0;
};

// One acceptance of the editor: opcion 1 writes the rows as the line's new
// taxes (PARTIDA 1, 2, ...); any other reconciles them with the stored ones
// (removed rows deleted, stored rows updated, added rows numbered above the
// line's largest PARTIDA). A folio of 0 takes a new one for the origin.
// Inserted amounts keep 2 decimals, updated ones 6.
struct Aceptacion {
    int opcion = 1;
    int origen = 0;
    qint32 folio = 0;
    qint32 idControl = 0;
    QList<RenglonImpuesto> renglones;
    QList<PartidaQuitada> quitadas;
};

// Writes the line in one transaction, every statement under the folio and
// the signed-in login. Returns the folio the document holds afterwards (0
// when it has no rows left), or nothing when a statement failed and nothing
// was kept.
std::optional<qint32> GuardarImpuestosLinea(const Aceptacion &aceptacion, ErrorBD *error = nullptr);

} // namespace ReglasImpuestos
