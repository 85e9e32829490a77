/*
 * Creates the store on first use, for the current user: the registry key on Windows, an INI file
 * elsewhere. UsarArchivo replaces it, and any reference Almacen returned earlier then points to
 * the destroyed store.
 */
#include "Ajustes.h"

namespace Ajustes {

namespace {
std::unique_ptr<QSettings> g_almacen;
}

QSettings &Almacen()
{
    if (!g_almacen) {
#ifdef Q_OS_WIN
        g_almacen = std::make_unique<QSettings>(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Zorvat"),
            QSettings::NativeFormat);
#else
        g_almacen = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QStringLiteral("Zorvat"), QStringLiteral("Zorvat"));
#endif
    }
    return *g_almacen;
}

void UsarArchivo(const QString &rutaIni)
{
    g_almacen = std::make_unique<QSettings>(rutaIni, QSettings::IniFormat);
}

} // namespace Ajustes
