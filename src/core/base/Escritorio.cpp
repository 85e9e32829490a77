/*
 * Opens a file or address through the installed Puerto. When none is installed, it falls back to a
 * single, lazily created one that uses QDesktopServices.
 */
#include "Escritorio.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Escritorio {

namespace {

class EscritorioQt : public Puerto {
public:
    bool Abrir(const QString &archivoODireccion) override
    {
        // An existing path opens as a local file, and any other text is parsed as user input, such
        // as a web address.
        const QUrl url = QFileInfo::exists(archivoODireccion) ? QUrl::fromLocalFile(archivoODireccion)
                                                              : QUrl::fromUserInput(archivoODireccion);
        return QDesktopServices::openUrl(url);
    }
};

Puerto *g_instalado = nullptr;

} // namespace

void Instalar(Puerto *puerto)
{
    g_instalado = puerto;
}

Puerto &Actual()
{
    if (g_instalado)
        return *g_instalado;
    static EscritorioQt qt;
    return qt;
}

bool Abrir(const QString &archivoODireccion)
{
    return Actual().Abrir(archivoODireccion);
}

} // namespace Escritorio
