#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>

#include <optional>

class QTableWidget;

// The taxes of the lines of a document being captured: rows of
// TEMP_IMPUESTOS under the window's temporary folio and the signed-in login
// (ModEstandar::UsuarioSesion), mirrored in its taxes grid. Every read,
// update and delete names both, so two captures never see each other's rows.
// The routines return false, with the failure in *error, when a statement
// fails; what they wrote before stays.
namespace ModMSFlexGrid {

class AnfitrionDocumento;

// The article's default taxes (IMPUESTOS_ARTICULOS) become the rows of the
// line 'control' with 'base': appended to the grid and to TEMP_IMPUESTOS
// under the origin's folio, taking a new folio when the window holds none.
bool AgregarImpuestosArticulo(QTableWidget *grid, qint32 idArticulo, const Decimal &base, qint32 control,
                              int origen, ErrorBD *error = nullptr);

// The saved taxes (IMPUESTOS) of the source line 'control' of document
// serie/folio become rows of the invoice's line 'controlDestino'; rows saved
// without a control number are taken by article. A ticket's (series
// SerieTickets) line is its position, its rows are matched with their
// article too, and a line none of whose rows match (tickets saved before
// their rows carried it) takes the rows of its article. With "Factura
// Global" checked the rows carry the source folio as their article.
inline const QString SerieTickets = QStringLiteral("A");
bool CopiarImpuestosDocumento(QTableWidget *grid, qint32 controlDestino, qint32 control, qint32 folio,
                              const QString &serie, const QString &articulo, ErrorBD *error = nullptr);

// Refills the window's taxes grid with the rows of 'folio' and stores their
// count in the window's counter.
bool VisualizarGridImpuestos(AnfitrionDocumento &anfitrion, qint32 folio, ErrorBD *error = nullptr);
// Empties the window's taxes grid and its counter.
void LimpiarGridImpuestos(AnfitrionDocumento &anfitrion);

// The line's rows take 'base' and base × rate as amount.
bool ActualizarImpuestosPartida(QTableWidget *grid, qint32 control, const Decimal &base, qint32 folio, int origen,
                                ErrorBD *error = nullptr);
// One tax row of a line being captured, as TEMP_IMPUESTOS holds it.
struct FilaImpuestoTemporal {
    QString articulo;
    QString tipo;
    Decimal base;
    QString impuesto;
    QString tipoFactor;
    Decimal tasa;
    Decimal importe;
    qint32 control = 0;
    qint32 partida = 0;
};
// Rewrites the row (control, partida) of the folio and the login with the
// values, the numbers at six decimals.
bool ActualizarImpuestoTemporal(const FilaImpuestoTemporal &fila, qint32 folio, ErrorBD *error = nullptr);

// Stores the grid's rows as the user edited them (amounts as typed).
bool GuardarGridImpuestos(QTableWidget *grid, qint32 folio, int origen, ErrorBD *error = nullptr);

// The line's rows of the folio, into the editor's grid. Tells the line's
// control number and how many rows were loaded.
struct ImpuestosCargados {
    qint32 idControl = 0;
    qint32 partidaImp = 0;
};
std::optional<ImpuestosCargados> TraerImpuestosPartida(QTableWidget *grid, const QString &articulo, qint32 control,
                                                       qint32 folio, ErrorBD *error = nullptr);

// 'importe' with the article's default transferred rates added and its
// withheld rates taken away.
std::optional<Decimal> CalcularPrecioConImpuestos(const QString &articulo, const Decimal &importe,
                                                  ErrorBD *error = nullptr);
// A ticket line's amount with the taxes saved for it.
std::optional<Decimal> CalcularImporteConImpuestosTicket(qint32 folio, const QString &articulo, const Decimal &importe,
                                                        ErrorBD *error = nullptr);
// The same for the line 'partida' of the ticket: the rows whose CONTROL is
// that line's number. A ticket stored before its rows carried the line's
// number (their CONTROL was the sale's own) has none: its line then takes
// every row of its article, as before.
std::optional<Decimal> CalcularImporteConImpuestosTicket(qint32 folio, qint32 partida, const QString &articulo,
                                                        const Decimal &importe, ErrorBD *error = nullptr);

// Whether the line already has rows in the folio.
std::optional<bool> LineaTieneImpuestos(qint32 folio, qint32 control, ErrorBD *error = nullptr);
// The rows of one line, or of the whole document.
bool BorrarImpuestosLinea(qint32 folio, qint32 control, ErrorBD *error = nullptr);
bool BorrarImpuestosDocumento(qint32 folio, ErrorBD *error = nullptr);
// The save's copy into IMPUESTOS under the document's series and folio; runs
// inside the caller's Transaccion.
bool GuardarImpuestosDocumento(qint32 folioTemp, const QString &serie, qint32 folio, ErrorBD *error = nullptr);
// The rows that copy would write, in the order of line and tax, without
// writing: columns of ColumnasImpuestosDocumento, amounts and rates exact.
const QStringList &ColumnasImpuestosDocumento();
bool LeerImpuestosDocumento(qint32 folioTemp, const QString &serie, qint32 folio, QList<QVariantList> &filas,
                            ErrorBD *error = nullptr);

// A folio for a window that holds none, from the counter of capture
// numbers (core/db/Contadores.h) and above the login's largest: committed
// before it is returned and never given again, to this or any other
// window, workstation or login. 0 when it could not be taken, and while a
// save is open on the main connection (take it before the save begins).
inline const QString ContadorFolioTemporal = QStringLiteral("FOLIO_TEMP");
qint32 NuevoFolioTemporal(int origen, ErrorBD *error = nullptr);

// The folio's transferred and withheld taxes, each group (tax, factor
// type and rate for transfers; tax for withholdings) rounded to the
// decimals of Mod_Consulta_Catalogos_33::FormatoMoneda before it is added.
struct ImpuestosSumados {
    Decimal traslados;
    Decimal retenciones;
};
std::optional<ImpuestosSumados> SumarImpuestosTemporales(qint32 folio, ErrorBD *error = nullptr);

} // namespace ModMSFlexGrid
