#pragma once

#include "core/base/Mensajes.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class Decimal;
class QWidget;
class MensajesGrabadora;

// One executable per folder holds all the test classes of that folder. Each
// test file registers its class with KANTELO_PRUEBA(Clase), at the start of
// a line: the build reads those lines and makes one CTest entry per class.
namespace Pruebas {
using Fabrica = std::function<std::unique_ptr<QObject>()>;
int Registrar(const char *nombre, Fabrica fabrica);

// A second workstation for a test: the test starts its own executable with
// KANTELO_PROCESO=nombre (and what the work needs in the environment), and
// that process runs only this work, its result being the exit code.
using Proceso = std::function<int()>;
int RegistrarProceso(const char *nombre, Proceso proceso);
} // namespace Pruebas

// Each message shown as one line, "title | text", so that a whole sequence
// compares in one QCOMPARE and a difference shows the text. A message shown
// with another icon or other buttons than those given ends in its Senas,
// so they are checked with the texts.
QStringList Vistos(const MensajesGrabadora &grabadora, Mensajes::Icono icono,
                   Mensajes::Botones botones = Mensajes::Botones::Aceptar);
// " | <icon>, <buttons>", by name.
QString Senas(Mensajes::Icono icono, Mensajes::Botones botones = Mensajes::Botones::Aceptar);

// Stores a setting ("Grupo/Clave"), or removes it when valor is invalid:
// a data row's "not set".
void PonerAjuste(const QString &clave, const QVariant &valor);

// The back colour a window painted a box with.
QColor Fondo(const QWidget *caja);

// What QCOMPARE prints for a Decimal that differs: its text, or "inválido".
char *toString(const Decimal &valor);

#define KANTELO_PRUEBA(Clase)                                                                                      \
    static const int registro_##Clase = Pruebas::Registrar(#Clase, [] { return std::make_unique<Clase>(); });
