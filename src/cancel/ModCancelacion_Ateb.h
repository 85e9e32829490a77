#pragma once

// Cancellation through the ATEB services.
namespace ModCancelacion_Ateb {

// Start-up steps of the cancellation-request tables.
void CrearTablasCancelacion();
void ActualizarTablasCancelacion();

} // namespace ModCancelacion_Ateb
