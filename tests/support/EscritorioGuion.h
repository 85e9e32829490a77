#pragma once

#include "core/base/Escritorio.h"

#include <QString>
#include <QStringList>

// Notes the files and addresses a window asks the system to open, in order,
// and opens none, for as long as it lives.
class EscritorioGuion : public Escritorio::Puerto {
public:
    EscritorioGuion() { Escritorio::Instalar(this); }
    ~EscritorioGuion() override { Escritorio::Instalar(nullptr); }
    EscritorioGuion(const EscritorioGuion &) = delete;
    EscritorioGuion &operator=(const EscritorioGuion &) = delete;
    bool Abrir(const QString &archivoODireccion) override
    {
        abiertos << archivoODireccion;
        return true;
    }
    QStringList abiertos;
};
