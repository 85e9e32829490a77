#pragma once

#include "sales/invoice/DocumentoCapturado.h"

#include <QString>
#include <QStringList>

class BaseDePrueba;

// The quotes' world, made once per process and engine and copied per case:
// the line tests' fixture (DatosLineas.h) with the quote's columns, user
// CAJERO (PCOTIZACION 1) of warehouse 1; branches S1 and S2 sharing the
// quote series CT, S3 with none; a seal certificate named in VARSIS; the
// SAT rows a quote names (forms and methods of payment, currencies, voucher
// types, uses, countries, postal code 64000); articles A1 and C3 with no
// stock row in warehouse 1.
namespace DatosCotizaciones {

inline const QString Login = QStringLiteral("CAJERO");
inline constexpr qint32 FolioTemp = 700;

bool Preparar(BaseDePrueba &base, const QString &motor);

// A line of the quote grid (19 cells): VAT 16, cost 40, its control number.
QStringList Linea(const QString &articulo, const QString &descripcion, const QString &cantidad,
                  const QString &precio, const QString &importe, int control);

// A quote of branch S1 that passes every check: two lines (one with an
// apostrophe, an amount with thousands) and their VAT in TEMP_IMPUESTOS.
ModFacturacion::DocumentoCapturado Cotizacion();
bool ImpuestosDeCotizacion();

// A stored quote header (and one line unless sinLineas) of that branch.
bool Guardada(const QString &sucursal, const QString &serie, int folio,
              const QString &nombre = QStringLiteral("CLIENTE"), const QString &correo = {},
              bool sinLineas = false);

} // namespace DatosCotizaciones
