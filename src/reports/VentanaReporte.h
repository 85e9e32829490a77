#pragma once

#include "ModReportes.h"

#include "output/Informe.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// How the sales and collections windows' "Visualizar" reads once and shows.
namespace VentanaReporte {

using Lector = std::function<bool(FilasInforme &filas, ErrorBD &error)>;
using Creador = std::function<std::shared_ptr<Informe>(FilasInforme filas)>;

// Reads the rows once. A failure goes to the database error window and
// nothing opens; no rows show nothing and say nothing, unless vacio (the
// reports whose empty preview is their answer); otherwise the layout made
// over those rows opens in a preview of its own, which keeps it and
// outlives the window. The preview, or null.
VisorReporte *Visualizar(QWidget *ventana, const QString &donde, const Lector &leer, const Creador &crear,
                         bool vacio = false);

} // namespace VentanaReporte
