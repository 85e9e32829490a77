#pragma once

#include <QObject>

#include <functional>
#include <memory>

// One executable per folder runs all the test classes of that folder. Each
// test file registers its class with KANTELO_PRUEBA(Clase).
namespace Pruebas {
using Fabrica = std::function<std::unique_ptr<QObject>()>;
int Registrar(const char *nombre, Fabrica fabrica);
} // namespace Pruebas

#define KANTELO_PRUEBA(Clase)                                                                                      \
    static const int registro_##Clase = Pruebas::Registrar(#Clase, [] { return std::make_unique<Clase>(); });
