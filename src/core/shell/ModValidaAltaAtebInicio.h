#pragma once

#include <QString>

#include <functional>

class frmAlta;

// The start-up connection: the connection and taxpayer settings kept in the
// user's settings store (application "Zorvat", section "Kantelo"), the
// opening of the main connection, and the reconciliation of the settings
// row VARSIS with the taxpayer those settings name.
namespace ModValidaAltaAteb {

// The fourteen keys of the section, in the order they are read.
namespace Clave {
inline const QString Server = QStringLiteral("Server");
inline const QString UserName = QStringLiteral("UserName");
inline const QString Password = QStringLiteral("Password");
inline const QString Database = QStringLiteral("Database");
inline const QString CopyRegC = QStringLiteral("CopyRegC");
inline const QString sRFC = QStringLiteral("sRFC");
inline const QString sDireccion = QStringLiteral("sDireccion");
inline const QString sColonia = QStringLiteral("sColonia");
inline const QString sCiudad = QStringLiteral("sCiudad");
inline const QString sDelegacion = QStringLiteral("sDelegacion");
inline const QString sEstado = QStringLiteral("sEstado");
inline const QString sPais = QStringLiteral("sPais");
inline const QString sCP = QStringLiteral("sCP");
inline const QString sEmail = QStringLiteral("sEmail");
} // namespace Clave

// A stored value, deciphered when its key is one of the ciphered ones; a
// missing value reads as the empty text.
QString LeerRegistro(const QString &clave);
// Stores a value, ciphered when its key is one of the ciphered ones. False
// (nothing stored) when the value cannot be ciphered faithfully.
bool GuardarRegistro(const QString &clave, const QString &valor);

// The street with the exterior and interior numbers appended, a number
// counting only when it holds more than blanks:
//   street + " Num. Ext. " + ext + " Num. Int." + int, or
//   street + " Num. Ext." + ext, or street + " Num. Int." + int.
QString ComponerDireccion(const QString &calle, const QString &exterior, const QString &interior);

// The two start-up roads: the offline one (frmAltaLoginServer) and the
// online one (frmAltaAteb). Each returns with the main connection open and
// the connection and taxpayer values set, or ends the run
// (ModEstandar::ProcesoTerminado).
void ConectarAlIniciar();
void ConectarAlIniciarEnLinea();

// Opens the main connection and reconciles VARSIS with the taxpayer held in
// ModEstandar. True only when the settings row names that taxpayer; a row
// naming another one is rewritten with the held taxpayer and gives false.
bool AbrirConexionYActualizarVarsis(const QString &servidor, const QString &usuario, const QString &password,
                                    const QString &baseDatos);

// On a new database: the first settings row and the walk-in customer. On a
// row of the held taxpayer: its company name when missing, and its empty
// address columns filled from the held address. False when a statement
// failed.
[[nodiscard]] bool InicializarVarsis();

// How a road shows its first-run window: modally, unless a test answers
// for the user.
inline std::function<void(frmAlta &)> MostrarVentanaAlta;

// Registers the taxpayer as a client of the stamping provider's reseller
// account; the provider's module fills it. False with the provider's reason
// in *error. Without it there is no service to register with.
inline std::function<bool(QString *error)> AltaClienteTimbrado;

} // namespace ModValidaAltaAteb
