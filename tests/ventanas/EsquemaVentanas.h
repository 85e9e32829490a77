#pragma once

// The database the windows read: every step of the start but those that ask
// the user or the network, and every permission for the signed-in
// administrator, so that each window opens.
namespace EsquemaVentanas {

bool Preparar();

} // namespace EsquemaVentanas
