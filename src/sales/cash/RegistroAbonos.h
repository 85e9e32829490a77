#pragma once

// The customer payments' windows, opened by name: the browser from the
// menu, the capture from the browser's "Nuevo".
void RegistrarAbonos();
