#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The per-user settings store: application "Zorvat", section "Kantelo" for
// the connection and taxpayer values. On Windows it is the registry layout
// older installations already use; elsewhere an INI file of the user's.
namespace Ajustes {

inline const QString SeccionPrincipal = QStringLiteral("Kantelo");

QSettings &Almacen();

// Tests keep their settings in a file of their own.
void UsarArchivo(const QString &rutaIni);

} // namespace Ajustes

// One setting, declared once with its section, key and default value.
template <typename T>
class Ajuste {
public:
    Ajuste(QString seccion, QString clave, T porDefecto)
        : m_seccion(std::move(seccion)), m_clave(std::move(clave)), m_porDefecto(std::move(porDefecto))
    {}

    T valor() const
    {
        const QVariant v = Ajustes::Almacen().value(ruta());
        return v.isValid() ? v.value<T>() : m_porDefecto;
    }
    void guardar(const T &valor) const { Ajustes::Almacen().setValue(ruta(), QVariant::fromValue(valor)); }
    const T &porDefecto() const { return m_porDefecto; }
    QString ruta() const { return m_seccion + QLatin1Char('/') + m_clave; }

private:
    QString m_seccion;
    QString m_clave;
    T m_porDefecto;
};
