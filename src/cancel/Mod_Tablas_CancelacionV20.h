#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>

// The one entry through which a user cancels an issued invoice, credit note
// or payment receipt: the refusals and questions, the internal cancellation
// of a document never stamped, or the reason window that asks the PAC.
namespace Mod_Tablas_CancelacionV20 {

// The header table of a document kind ("FACTURA", "NOTA", "PAGO"), or
// empty for any other word.
QString TablaDeTipo(const QString &tipo);

// What the entry reads of a document.
struct DatosDocumento {
    bool hayEncabezado = false;
    bool cancelado = false; // CANCELADA 1; NULL is in force
    QString sucursal;
    Decimal total;
    QString rfc;
    // Series and folio, side by side, of the first receipt not cancelled
    // that pays the document; empty when none.
    QString pagoActivo;
    bool hayElectronica = false;
    QString uuid; // a NULL one read as empty: no folio fiscal
    QString codigo;
};

[[nodiscard]] bool LeerDocumento(const QString &serie, qint32 folio, const QString &tabla, DatosDocumento &datos,
                                 ErrorBD &error);

// Where the checks end, in their order.
enum class Paso {
    NoExiste,           // no header row
    PagoActivo,         // a receipt in force pays it
    SinElectronica,     // no electronic data
    OfrecerConsulta,    // "211": the authority may have answered
    CancelacionInterna, // never stamped and in force
    YaCancelado,
    Confirmar           // stamped and in force: the reason window
};

// The first check that applies; 'consultaDeclinada' once the user turned
// the status query down, so the checks go on after it.
Paso Decidir(const DatosDocumento &datos, bool consultaDeclinada = false);

// The texts the entry shows.
QString MensajeNoExiste(const QString &serie, qint32 folio);
QString MensajePagoActivo(const QString &serie, qint32 folio, const QString &pago);
QString PreguntaConsulta(const QString &serie, qint32 folio);
QString PreguntaInterna(const QString &serie, qint32 folio);
QString PreguntaCancelar(const QString &serie, qint32 folio);
inline const QString TextoSinElectronica = QStringLiteral("No existe información electrónica del documento");
inline const QString TextoYaCancelado = QStringLiteral("El Documento ya ha sido Cancelado.");
inline const QString TituloConfirmacion = QStringLiteral("Confirmación");

// What the reason window is opened with.
struct SolicitudMotivo {
    QString sucursal;
    QString serie;
    qint32 folio = 0;
    Decimal total;
    QString uuid;
    QString tabla;
    QString rfcReceptor;
};
// Opens the reason window for the document (one per document: an open one
// comes forward). Filled when the cancellation registers its windows.
inline std::function<void(const SolicitudMotivo &)> AbrirMotivo;

// The entry: shows its own messages; true when the browser should read its
// list again (the payment refusal, the status query, an internal
// cancellation that was kept).
bool CancelarDocumento(const QString &serie, qint32 folio, const QString &tipo);

} // namespace Mod_Tablas_CancelacionV20
