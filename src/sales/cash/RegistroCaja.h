#pragma once

// The cash box's windows, opened by name: the ticket browser from the menu,
// the income from the browser, the payment charge from the payment capture.
void RegistrarCaja();
