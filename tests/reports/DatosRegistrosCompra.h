#pragma once

#include <QString>

class BaseDePrueba;

// FabricaCompras' world with its registers 5 (ABC, 30 days) and 12 (ABC,
// cancelled) dated 01/03/2024 10:00, and three saved by the purchase save:
// 13 ABARROTES DEL NORTE of 28/02/2024 at one day, 14 O'BRIEN of
// 01/03/2024 23:59:30 at 30 days, 15 ABC of 02/03/2024 without PLAZO.
namespace DatosRegistrosCompra {

bool Preparar(BaseDePrueba &base, const QString &motor);

} // namespace DatosRegistrosCompra
