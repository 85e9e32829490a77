#pragma once

#include "ModReportes.h"

#include "output/Informe.h"

#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QWidget;

// What the sales and collections windows share: their customer boxes and
// the way "Visualizar" reads once and shows.
namespace VentanaReporte {

// The name and RFC boxes over every customer, keeping each other and the
// address label in step, with the window's one deleting flag.
void InstalarCajasCliente(QWidget *ventana, QComboBox *txtRFC, QComboBox *txtNombreCliente, QLabel *LblDireccion,
                          bool *borrando);
// Fills both lists; a failed read goes to the database error window.
void LlenarCombosClientes(QWidget *ventana, QComboBox *txtRFC, QComboBox *txtNombreCliente);
// The customer the boxes select, as ModReportes::ElegirCliente decides;
// not valido after the message was shown.
ModReportes::ClienteElegido ClienteDeCajas(const QComboBox *txtRFC, const QComboBox *txtNombreCliente, bool ambas);

using Lector = std::function<bool(FilasInforme &filas, ErrorBD &error)>;
using Creador = std::function<std::shared_ptr<Informe>(FilasInforme filas)>;

// Reads the rows once. A failure goes to the database error window and
// nothing opens; no rows show nothing and say nothing; otherwise the layout
// made over those rows opens in a preview of its own, which keeps it and
// outlives the window. The preview, or null.
VisorReporte *Visualizar(QWidget *ventana, const QString &donde, const Lector &leer, const Creador &crear);

} // namespace VentanaReporte
