/*
 * Shows a check's rejection on a sales window by finding its boxes by object name, and writes a
 * captured document's normalised texts back into the same named boxes. AplicarRechazo keeps an
 * order. Passing boxes are whitened first, and a database error is then reported alone. Otherwise
 * the failing box is marked, the message shown, a grid row made current and the focus moved last.
 */
#include "AplicarRechazo.h"

#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModFacturacion {

bool AplicarRechazo(QWidget *ventana, const Rechazo &rechazo)
{
    // A name with no matching child in the window is skipped without notice.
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
    // A line of a grid: its row made current before the grid takes the focus.
    if (auto *grid = qobject_cast<QTableWidget *>(caja); grid && rechazo.renglon > 0)
        grid->setCurrentCell(rechazo.renglon - 1, std::max(grid->currentColumn(), 0));
    if (caja && rechazo.enfocar)
        ModEstandar::EnfocarCaja(caja);
    return true;
}

void ReflejarCampos(QWidget *ventana, const DocumentoCapturado &doc)
{
    for (const CampoTexto &campo : CamposModificables()) {
        QWidget *caja = ventana->findChild<QWidget *>(QString::fromLatin1(campo.caja));
        // Each CampoTexto pairs a member pointer to a QString of the document with its box's
        // object name. A box that is neither a line edit nor a combo is left as it is.
        const QString &valor = doc.*campo.campo;
        if (auto *linea = qobject_cast<QLineEdit *>(caja); linea && linea->text() != valor) {
            const QSignalBlocker quieto(linea);
            linea->setText(valor);
        } else if (auto *combo = qobject_cast<QComboBox *>(caja); combo && combo->currentText() != valor) {
            const QSignalBlocker quieto(combo);
            combo->setEditText(valor);
        }
    }
}

} // namespace ModFacturacion
