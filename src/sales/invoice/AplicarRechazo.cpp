#include "AplicarRechazo.h"

#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace ModFacturacion {

bool AplicarRechazo(QWidget *ventana, const Rechazo &rechazo)
{
    for (const QString &nombre : rechazo.blancas)
        if (QWidget *caja = ventana->findChild<QWidget *>(nombre))
            ModEstandar::MarcarCampo(caja, false);
    if (!rechazo)
        return false;
    if (rechazo.error.hay()) {
        ModEstandar::MostrarErrorBaseDatos(ventana, u"LlenarTabla"_s, ErrorManejado::De(rechazo.error));
        return true;
    }
    QWidget *caja = rechazo.caja.isEmpty() ? nullptr : ventana->findChild<QWidget *>(rechazo.caja);
    if (caja && rechazo.pintar)
        ModEstandar::MarcarCampo(caja, true);
    if (!rechazo.texto.isEmpty())
        Mensajes::Mostrar(rechazo.texto, rechazo.icono, Mensajes::Botones::Aceptar, rechazo.titulo);
    if (caja && rechazo.enfocar)
        ModEstandar::EnfocarCaja(caja);
    return true;
}

} // namespace ModFacturacion
