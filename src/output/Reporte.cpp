/*
 * Keeps a name-to-factory table of layouts with upper-cased keys, so lookups ignore letter case,
 * and runs a layout in its viewer, passing back the run's error.
 */
#include "Reporte.h"

#include "InformeDocumento.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace Reporte {

namespace {

QHash<QString, FabricaInforme> &Fabricas()
{
    // A function-local static, so the table exists whenever a registration first calls it.
    static QHash<QString, FabricaInforme> fabricas;
    return fabricas;
}

} // namespace

void RegistrarInforme(const QString &nombre, FabricaInforme fabrica)
{
    // Registering a name again replaces its earlier factory.
    Fabricas().insert(nombre.toUpper(), std::move(fabrica));
}

std::shared_ptr<InformeDocumento> CrearInforme(const QString &nombre)
{
    const auto it = Fabricas().constFind(nombre.toUpper());
    // An empty factory is treated as if the name were not registered, so the caller gets null.
    return it == Fabricas().constEnd() || !*it ? nullptr : (*it)();
}

QString MensajeSinFormato(const QString &nombre)
{
    return u"No se encontró el formato de impresión "_s + nombre;
}

bool MostrarDocumento(const std::shared_ptr<InformeDocumento> &informe, ErrorBD &error)
{
    Informe::Mostrar(informe);
    if (informe->ErrorEjecucion().hay()) {
        error = informe->ErrorEjecucion();
        return false;
    }
    return true;
}

} // namespace Reporte
