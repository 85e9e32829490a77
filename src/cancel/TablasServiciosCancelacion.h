#pragma once

// The tables the cancellation reads that no other step of the program
// creates: the job table the cancellation-services window shares with the
// outside job processor, and the DFacture client's key approvals and
// acknowledgement folders per series. Each is created when missing; a job
// table of an older layout gets its DONDE column.
namespace TablasServiciosCancelacion {
void CrearTablas();
} // namespace TablasServiciosCancelacion
