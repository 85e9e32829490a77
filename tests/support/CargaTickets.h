#pragma once

#include <functional>

class frmFacturacion;
class frmGridTickets;

// Tickets loaded into the invoice window as the clerk loads them: a click on
// "Cargar Ticket", the search of the list that opens refined by 'buscar' (a
// customer chosen, a folio typed; none: the list's own), a click on
// "Buscar", a click on the mark of each of the 'tickets' it must find, and
// one on "Aceptar"; then the invoice window, active again, holds their
// lines. The test fails where any of it does not happen.
void CargarTickets(frmFacturacion *f, int tickets, const std::function<void(frmGridTickets *)> &buscar = {});
