#pragma once

#include <QtGlobal>

// What the four document windows keep while a document is captured, shared
// by the line routines and the tax editor. Each window resets its own when
// it starts a document; the routines raise them.
namespace ModEstandar {

// Lines of the document and the last control number given to a line.
inline qint32 PartidasFactura = 0;
inline qint32 PartidasNotaCredito = 0;
inline qint32 PartidasCotizacion = 0;
inline qint32 ControlFactura = 0;
inline qint32 ControlNotaCredito = 0;
inline qint32 ControlCotizacion = 0;

// The temporary folio of the window's rows in TEMP_IMPUESTOS (0 while it
// holds none) and the rows of its taxes grid.
inline qint32 FolioTempFactura = 0;
inline qint32 FolioTempNotaCredito = 0;
inline qint32 FolioTempCotizacion = 0;
inline qint32 FolioTempMostrador = 0;
inline qint32 RenglonesImpuestosFactura = 0;
inline qint32 RenglonesImpuestosNotaCredito = 0;
inline qint32 RenglonesImpuestosCotizacion = 0;
inline qint32 RenglonesImpuestosMostrador = 0;

// 1 while the invoice's "Factura Global" box is checked.
inline qint32 FacturaGlobal = 0;
// The mode a caller sets just before it opens the tax editor: 1 new taxes
// for the line, 2 a change of its stored taxes.
inline qint32 Opcion = 0;

} // namespace ModEstandar

namespace ModMSFlexGrid {

// True while the document's lines came from tickets: the windows then leave
// their lines as they are (no search, editing or removal) and the invoice's
// save marks those tickets as invoiced. A window clears it when it loads
// its branches.
inline bool DocumentoDeTickets = false;

} // namespace ModMSFlexGrid

// The document windows by the number the line routines know them by.
namespace Origen {
inline constexpr int Factura = 1;
inline constexpr int NotaCredito = 2;
inline constexpr int Cotizacion = 3;
inline constexpr int Mostrador = 4;
} // namespace Origen

// One window's counters. The counter sale keeps its lines itself, so its
// partidas and control are null.
struct ContadoresOrigen {
    qint32 *partidas = nullptr;
    qint32 *control = nullptr;
    qint32 *folioTemp = nullptr;
    qint32 *renglonesImpuestos = nullptr;

    bool valido() const { return folioTemp != nullptr; }
};

// The counters of origin 1 to 4; all null for any other number.
ContadoresOrigen ContadoresDe(int origen);
