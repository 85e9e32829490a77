#pragma once

#include <QString>

// The one way the program shows a message box. The program installs the Qt
// implementation; tests install a recorder that keeps every message and
// answers from a script, so the exact texts can be asserted.
namespace Mensajes {

enum class Icono { Ninguno, Informacion, Exclamacion, Critico, Pregunta };
enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar, ReintentarCancelar };
enum class Respuesta { Aceptar, Cancelar, Si, No, Reintentar };

// Title of the message boxes that carry none of their own.
inline const QString TituloAplicacion = QStringLiteral("Kantelo");

class Puerto {
public:
    virtual ~Puerto() = default;
    virtual Respuesta Mostrar(const QString &texto, Icono icono, Botones botones, const QString &titulo) = 0;
};

// Installs the port used from now on (not owned); nullptr restores the Qt one.
void Instalar(Puerto *puerto);
Puerto &Actual();

Respuesta Mostrar(const QString &texto, Icono icono = Icono::Informacion, Botones botones = Botones::Aceptar,
                  const QString &titulo = TituloAplicacion);

} // namespace Mensajes
