#pragma once

#include "core/base/ErrorBD.h"
#include "output/FilasDocumento.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The quote browser's rules without its window: the search built from the
// filters, the permission of each action, and the actions on one quote,
// always named by branch, series and folio.
namespace ModCotizaciones {

// The filters as the browser's boxes hold them.
struct FiltrosBusqueda {
    QString rfc;           // txtRFC
    QString nombre;        // txtNombreCliente
    QVariant idCliente;    // the item data of txtNombreCliente's selected entry
    QString serie;         // TxtSerie as typed
    qint64 folio = 0;      // TDBFOLIO; 0 none
    bool conFecha = false; // CHKFECHA
    QDate desde;           // dtpfecha
    QDate hasta;           // dtpfechafin
};

// A search: its statement and values, or no statement and the messages
// to show in order (OK button, no title of their own).
struct ConsultaBusqueda {
    QString sql;
    QVariantList valores;
    QStringList avisos;
};

inline const QString MensajeSinFiltros =
    QStringLiteral("Debe de especificar al menos\r Serie, Folio o Fecha");
inline const QString MensajeSinCondicion =
    QStringLiteral("Seleccione al Cliente o Folio que desea Visualizar...");

// The search of the filters: a customer (both boxes filled) with the date
// range and the series; otherwise the range, the folio and the series. The
// series is trimmed, dates run from the first day's start to the end of the
// last, and the rows come by branch, series and folio.
ConsultaBusqueda CondicionesBusqueda(const FiltrosBusqueda &filtros);

// The grid's columns: the seven shown and the hidden branch.
inline constexpr int ColSerie = 0;
inline constexpr int ColFolio = 1;
inline constexpr int ColNombre = 4;
inline constexpr int ColCorreo = 6;
inline constexpr int ColSucursal = 7;
const QStringList &EncabezadosBusqueda();

// Whether the signed-in user may use the browser's actions now: its
// PCOTIZACION is 1 (NULL is not). None after a failure.
std::optional<bool> PermisoCotizacion(ErrorBD *error = nullptr);
inline const QString MensajeSinPermiso = QStringLiteral("No tiene permiso para esta opción");
// The title of the refusal of an action ("Nuevo", "ReImprimir", "Facturar",
// "Cancelar", "Enviar"); empty for any other.
QString TituloAccion(const QString &accion);

// The quote of one grid row.
struct ClaveCotizacion {
    QString sucursal;
    QString serie;
    qint32 folio = 0;
};

// The reprint's options from the stored header: DESGLOCE (NULL: 1) and
// IMPUESTOPARTIDA (NULL: 0).
struct OpcionesReimpresion {
    qint16 desglose = 1;
    qint16 impuestoPartida = 0;
};
OpcionesReimpresion OpcionesDe(const FilasDocumento &filas);
// Reads the stored quote and hands it to Reporte::ImprimeCotizacion with
// opcion 0 (no PDF). False with the reason.
[[nodiscard]] bool ReimprimirCotizacion(const ClaveCotizacion &clave, ErrorBD &error);

// Cancelling: the question, then one conditional update of the quote alone.
QString PreguntaCancelar(const QString &serie, qint32 folio);
inline const QString TituloCancelar = QStringLiteral("Cancelación de Documento");
inline const QString MensajeYaCancelada = QStringLiteral("El Documento ya ha sido Cancelado Previamente");
enum class Cancelacion { Cancelada, YaCancelada, Fallo };
Cancelacion CancelarCotizacion(const ClaveCotizacion &clave, ErrorBD *error = nullptr);

// Whether the quote exists with at least one line; none after a failure.
std::optional<bool> TienePartidas(const ClaveCotizacion &clave, ErrorBD *error = nullptr);
inline const QString MensajeSinPartidas =
    QStringLiteral("El documento aun no se genera ó No contiene partidas");

// E-mail: the PDF's path in the branches' folder of the series, and the
// subject text.
inline const QString MensajeSinCorreo =
    QStringLiteral("No cuenta con correo electronico no se puede enviar archivo");
inline const QString TituloSinCorreo = QStringLiteral("Envio Documento Electronico");
// False, with 'error', when the folder could not be read or the series
// holds a folder separator or ".."; false with 'mensaje' for the user
// (SeriesDocumentos::MensajeSinCarpeta) when no branch gives the series a
// usable folder: the file is never looked for in the current folder.
[[nodiscard]] bool RutaPdfCotizacion(const QString &serie, qint32 folio, QString &ruta, QString &mensaje,
                                     ErrorBD &error);
QString AsuntoCotizacion(const QString &serie, qint32 folio, const QString &nombre);

} // namespace ModCotizaciones
