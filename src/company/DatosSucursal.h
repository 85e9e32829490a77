#pragma once

#include "core/base/ErrorBD.h"
#include "core/base/Mensajes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QWidget;

// A branch's row of SUCURSALES and the rules its save keeps: a series names
// one kind of document of one branch (the rows that hang on a document carry
// its series and folio, not its kind nor its branch, and its files go to the
// folder of the branch that holds its series), so the series of one branch
// differ, no other branch holds any of them, and "A" is the tickets'; a
// branch that warehouses or documents name keeps its number.
namespace DatosSucursal {

// The seven series in the order the checks visit them.
enum Serie { Factura, NotaCredito, NotaCargo, NotaDescuento, Parcialidad, Cotizacion, Pago, NumSeries };
using Series = std::array<QString, NumSeries>;

struct Sucursal {
    QString sucursal;
    QString descripcion, direccion, colonia, ciudad, delegacion, estado, pais, cp;
    QString lada, telefono, telefono2, fax;
    Series series;
    int iva = 0;
    QString regimen; // the key of the fiscal regime
    QString rutaFact, rutaNcr, rutaNca, rutaNdc, rutaCot, rutaPag;
};

// What a refused save shows.
struct Rechazo {
    QString texto;
    QString titulo;
    Mensajes::Icono icono = Mensajes::Icono::Exclamacion;
};

// Pasted text passes the key filters: a series is kept trimmed and in
// capitals, as typing would have left it.
QString NormalizarSerie(const QString &serie);

// The first of the branch's series that is the tickets' "A" (letter case and
// blanks around it ignored), or nothing.
std::optional<Rechazo> SerieDeLosTickets(const Series &series);

// The first clash between two series of one branch (series normalised), or
// nothing.
std::optional<Rechazo> ChoqueEntreSeries(const Series &series);

// The first of the other branches' rows (SUCURSAL first) that holds one of
// the branch's series in any of its series columns, comparing without
// letter case. Each row holds SUCURSAL and then the seven series columns.
std::optional<Rechazo> ChoqueConOtrasSucursales(const Series &series, const QList<QStringList> &otras);

// The refusal of issuing a document of the kind kept in the branches'
// column 'columnaSerie' (one of the seven series columns) in series
// 'serie': a series some branch holds in another series column. Empty text
// when the series may be used; none after a database failure (in *error),
// an unknown column among them. A branch that issues in "A" from before the
// editor kept it for the tickets goes on doing so.
std::optional<QString> RevisarSerieDocumento(const QString &columnaSerie, const QString &serie,
                                             ErrorBD *error = nullptr);

// The tables of the schema, besides SUCURSALES, that hold a SUCURSAL column
// in this database (each one probed, so a table not created yet is left out).
QStringList TablasConSucursal(const QSqlDatabase &db, ErrorBD *error);

// Whether any of those tables names the branch. Nothing on failure, with
// the failure in *error.
std::optional<bool> SucursalReferida(const QSqlDatabase &db, const QString &numero, ErrorBD *error);

enum class Resultado { Guardada, Rechazada, Fallida };

// Checks the series and the number and writes the row, all in one
// transaction: an insert when numeroOriginal is empty, else an update of the
// branch numeroOriginal. A refusal shows its message; a failed statement
// goes to the database error report. The series are normalised here.
Resultado Guardar(QWidget *ventana, const Sucursal &datos, const QString &numeroOriginal);

} // namespace DatosSucursal
