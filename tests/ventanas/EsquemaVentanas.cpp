#include "EsquemaVentanas.h"

#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"

#include "core/db/EsquemaInicial.h"
#include "core/shell/ModPermisos.h"
#include "core/shell/PasosInicio.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace EsquemaVentanas {

namespace {

// The start steps that ask the user or the network: the rest make the
// database the windows read.
const QStringList PasosFuera = {u"ActualizarPacs"_s, u"RevisarCuentasPac"_s, u"ValidarCatalogosCFDI40"_s,
                                u"ValidarDenominacion"_s};

} // namespace

bool Preparar()
{
    QList<PasosInicio::Paso> pasos;
    for (const PasosInicio::Paso &paso : PasosInicio::Lista())
        if (!PasosFuera.contains(paso.nombre))
            pasos << paso;
    PasosInicio::Ejecutar(pasos);
    // The signed-in administrator may open every window.
    QStringList permisos;
    for (const QString &columna : ModPermisos::Columnas())
        if (HayColumna(u"USUARIOS"_s, columna))
            permisos << columna + u" = 1"_s;
    return Ejecutar(u"UPDATE USUARIOS SET "_s + permisos.join(u", "_s) + u" WHERE LOGIN = ?"_s,
                    {EsquemaInicial::LoginAdministrador});
}

} // namespace EsquemaVentanas
