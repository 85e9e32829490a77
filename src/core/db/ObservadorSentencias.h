#pragma once

#include <QString>

#include <functional>

// Told the text of every statement a Consulta runs, before it runs (each row
// of EjecutarFilas once), so that a test sees what a routine reads. Empty
// when nobody listens.
namespace ObservadorSentencias {

inline std::function<void(const QString &sql)> Observador;

} // namespace ObservadorSentencias
