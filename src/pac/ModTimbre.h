#pragma once

#include "core/base/Ajustes.h"
#include "core/base/Decimal.h"

#include <QString>

#include <functional>

// The stamp of a document as the providers return it (the
// TimbreFiscalDigital element), its storage with the document, and the
// verification text and QR image printed with it. One storage for every
// provider.
namespace ModTimbre {

inline const QString EspacioTimbre = QStringLiteral("http://www.sat.gob.mx/TimbreFiscalDigital");

// What every provider's client says when a stamp it received cannot be read
// or stored whole.
inline const QString ErrorDatos = QStringLiteral("Error al obtener los datos del timbre");

struct Timbre {
    QString version, uuid, fechaTimbrado, rfcProvCertif, leyenda, selloCfd, noCertificadoSat, selloSat;
};

// Reads a stamp text: one TimbreFiscalDigital 1.1 element with every value
// present and of its form. False with the reason otherwise.
[[nodiscard]] bool LeerTimbre(const QString &texto, Timbre &timbre, QString &motivo);

// The tax authority's verification page that the QR text queries.
const Ajuste<QString> &PaginaVerificacion();

// A total as the verification text writes it: no grouping, two to six
// decimals, rounded to six.
QString TotalQR(const Decimal &total);

// The verification text: page, "?id=" UUID, "&re=" issuer RFC, "&rr="
// receiver RFC, "&tt=" total, "&fe=" the seal's last eight characters.
QString TextoQR(const QString &uuid, const QString &rfcEmisor, const QString &rfcReceptor, const Decimal &total,
                const QString &sello);

// The text from the stored document: the receiver and total of its row in
// tabla (empty: the table its series names through the branches), the
// issuer of VARSIS, the seal of DATOSELECTRONICA and the given UUID.
[[nodiscard]] bool TextoQRDocumento(const QString &serie, int folio, const QString &tabla, const QString &uuid,
                                    QString &texto, QString &motivo);

// The text from a stamped CFDI as a provider returned it.
[[nodiscard]] bool TextoQRCfdi(const QString &cfdi, QString &texto, QString &motivo);

// Why the last stored stamp has no QR image, empty when it has one. The
// same text is left in ERRORTIMBRADO of the document's DATOS_RESPONSE rows.
inline QString UltimoErrorQR;

// Fetches the stamp again from the provider that already stamped the
// document (serie, folio): a stamp text, or the provider's error report.
// Filled by the provider client; while empty there is no recovery.
inline std::function<QString(const QString &serie, int folio)> RecuperarTimbre;

// The provider's refusal in a text that should have been a stamp: the
// "Problema: " text of its error report, as GuardarTimbre leaves it. Empty
// for a stamp, for a text that is no report, and for the report that the
// document was stamped already (that stamp is the provider's to return).
QString TextoRechazo(const QString &texto, const QString &serie, int folio);

// Makes the QR image of a stored stamp again (after a failed one).
[[nodiscard]] bool RegenerarImagenQR(const QString &serie, int folio, const QString &tabla = {});

} // namespace ModTimbre

namespace ModPAC {

// Stores a provider's stamp text with the document (serie, folio) kept in
// tabla (empty: the table its series names), with its QR image, in one
// transaction. True once the stamp is stored; a QR image that could not be
// made does not undo it (see ModTimbre::UltimoErrorQR). False with
// MensajePAC set when nothing was stored.
// With avisoLeyendaPrueba the stamp's legend "Timbre de prueba" warns that
// the provider stamped in its test mode (how ATEB tells it).
bool GuardarTimbre(const QString &timbre, const QString &serie, int folio, const QString &tabla = {},
                   bool avisoLeyendaPrueba = true);

// Encodes the text and stores its image in IMGCBBPAC of the document.
bool GenerarImagenQR(const QString &texto, const QString &serie, int folio);

} // namespace ModPAC
