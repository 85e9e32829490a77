/*
 * Installs Qt's own base translation catalog for Spanish (Mexico) into the application, at most
 * once. The translator lives in a function-local static unique_ptr, so it outlives the call that
 * installed it. Quitar uninstalls and frees it.
 */
#include "Traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace Traducciones {

namespace {

std::unique_ptr<QTranslator> &Instalado()
{
    static std::unique_ptr<QTranslator> traductor;
    return traductor;
}

} // namespace

bool Instalar()
{
    // A translator already held means this call is a repeat and succeeds at once.
    if (Instalado())
        return true;
    auto traductor = std::make_unique<QTranslator>();
    // Mexican Spanish when there is a catalog of it, else the general one.
    if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Mexico), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traductor.get()))
        return false;
    // The translator is kept only after loading and installing both succeeded. On failure it is
    // destroyed here, and a later call tries again.
    Instalado() = std::move(traductor);
    return true;
}

void Quitar()
{
    if (!Instalado())
        return;
    // The translator is removed from the application before it is freed.
    QCoreApplication::removeTranslator(Instalado().get());
    Instalado().reset();
}

} // namespace Traducciones
