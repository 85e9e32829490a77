#pragma once

#include <QString>

#include <functional>

// The update check of the start-up: asks the maker's update service for a
// newer version for this taxpayer and keeps the offer in
// DATOS_ACTUALIZACION, shared by all workstations.
namespace Mod_Actualizaciones {

// The version this build carries; an offer of it is no offer.
inline const QString VersionSistema = QStringLiteral("4.0.5");

// Postponements left for the current offer; -1 when there is none to show.
inline int PosposicionesRestantes = -1;
inline QString VersionActualizacion;
inline QString DescripcionActualizacion;
inline QString URLActualizacion;
// Field 6 of the offer: the updater's SHA-256 in hex (lower case), empty
// when the service sends none; the updater runs only when it matches.
inline QString HashActualizador;
// The trimmed text of the service's answer element.
inline QString RespuestaConsulta;
// Why the last check stopped short (a failed statement); the start-up goes
// on regardless.
inline QString ErrorVerificacion;

// Supplied by the update window's module once it exists: the start
// of the updater downloads, and the modal update window.
inline std::function<void()> VerificarArchivosActualizador;
inline std::function<void()> MostrarFrmActualizacion;

// The service's address (without "?wsdl"); empty when no update service
// is configured, and then the check is skipped without a word.
QString DireccionServicio();

// The whole check. It never ends the program and shows no message: a
// service that is down or answers nonsense leaves things as they were.
void VerificarActualizacion();

bool ConsultarActualizacion();
bool EnviarSolicitudSOAP(const QString &solicitud, const QString &accionSoap);
bool LeerRespuestaConsulta(const QString &respuesta);
// False when a statement failed (the reason in ErrorVerificacion); the
// offer is then not shown.
bool RegistrarOfertaActualizacion(const QString &texto);

// Creates DATOS_ACTUALIZACION and its one row (no offer) where missing.
bool CrearTablaActualizacion();

} // namespace Mod_Actualizaciones
