#pragma once

#include "BusquedaVenta.h"
#include "ClienteVenta.h"
#include "EncabezadoVenta.h"
#include "ImpuestosVenta.h"
#include "RelacionadosVenta.h"
#include "TotalesVenta.h"

// The controls a sales document window (invoice, credit note, quote) takes
// from its shared pieces, under the names the windows give them: each
// window inherits this and, once a piece is built, takes that piece's
// controls with one assignment (static_cast<ControlesTotales &>(*this) =
// *m_totales).
struct ControlesDocumentoVenta : ControlesEncabezado,
                                 ControlesTotales,
                                 ControlesCliente,
                                 ControlesRelacionados,
                                 ControlesImpuestos,
                                 ControlesBusqueda {};
