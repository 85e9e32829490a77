#pragma once

#include <QString>

// Whether the internet can be reached, asked once at start-up to choose the
// start-up road.
namespace ModInternetConecction {

// The public site the start-up asks (a setting); empty skips the probe and
// the start takes the offline road.
QString DireccionPrueba();

// True when the site at the address answers at all, whatever its status.
// An address without "http://" (in any letter case) gets it in front.
bool ProbarConexionInternet(const QString &direccion);

} // namespace ModInternetConecction
