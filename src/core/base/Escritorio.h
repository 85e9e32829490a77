#pragma once

#include <QString>

// Opens a file or a web page with the program the system associates to it.
namespace Escritorio {

class Puerto {
public:
    virtual ~Puerto() = default;
    virtual bool Abrir(const QString &archivoODireccion) = 0;
};

void Instalar(Puerto *puerto); // not owned; nullptr restores the system one
Puerto &Actual();
bool Abrir(const QString &archivoODireccion);

} // namespace Escritorio
