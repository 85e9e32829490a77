/*
 * Shows a check's answer on a sales window and writes the check's normalised texts back into its
 * boxes, finding each box among the window's children by object name. Aplicar first unmarks the
 * boxes that passed. It then either lets the command go on, or stops it after showing a database
 * failure or the refusal's mark, message and focus.
 */
#include "RechazoVenta.h"

#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace RechazoVenta {

bool Aplicar(QWidget *ventana, const ModFacturacion::Rechazo &rechazo)
{
    // Boxes that passed are unmarked whether or not the answer refuses, and a name with no
    // matching child is skipped.
    for (const QString &nombre : rechazo.blancas)
        if (QWidget *caja = ventana->findChild<QWidget *>(nombre))
            ModEstandar::MarcarCampo(caja, false);
    if (!rechazo)
        return false;
    // A database failure is shown alone: no box is marked, no message is shown and no box is
    // focused.
    if (rechazo.error.hay()) {
        ModEstandar::MostrarErrorBaseDatos(ventana, u"LlenarTabla"_s, ErrorManejado::De(rechazo.error));
        return true;
    }
    // An empty box name finds no box, so only the message, if any, is shown.
    QWidget *caja = rechazo.caja.isEmpty() ? nullptr : ventana->findChild<QWidget *>(rechazo.caja);
    if (caja && rechazo.pintar)
        ModEstandar::MarcarCampo(caja, true);
    if (!rechazo.texto.isEmpty())
        Mensajes::Mostrar(rechazo.texto, rechazo.icono, Mensajes::Botones::Aceptar, rechazo.titulo);
    // Focus is set last, after the message.
    if (caja && rechazo.enfocar)
        ModEstandar::EnfocarCaja(caja);
    return true;
}

void Reflejar(QWidget *ventana, const ModFacturacion::DocumentoCapturado &doc)
{
    for (const ModFacturacion::CampoTexto &campo : ModFacturacion::CamposModificables()) {
        QWidget *caja = ventana->findChild<QWidget *>(QString::fromLatin1(campo.caja));
        const QString &valor = doc.*campo.campo;
        // Boxes that are missing or already show the value are left untouched. The blocker keeps
        // the write from emitting the box's own signals, so its change handlers do not run.
        if (!caja || TextoCaja(caja) == valor)
            continue;
        const QSignalBlocker quieto(caja);
        PonerTexto(caja, valor);
    }
}

QString TextoCaja(const QWidget *caja)
{
    if (auto *linea = qobject_cast<const QLineEdit *>(caja))
        return linea->text();
    if (auto *combo = qobject_cast<const QComboBox *>(caja))
        return combo->currentText();
    return {};
}

void PonerTexto(QWidget *caja, const QString &texto)
{
    if (auto *linea = qobject_cast<QLineEdit *>(caja))
        linea->setText(texto);
    else if (auto *combo = qobject_cast<QComboBox *>(caja))
        combo->setEditText(texto);
}

} // namespace RechazoVenta
