/*
 * Writes the document's normalised texts back into the sales window's boxes, found by object name,
 * and reads or writes a box's text whether it is a line edit or a combo.
 */
#include "ReflejoVenta.h"

#include "ValidacionFactura.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace ReflejoVenta {

void Reflejar(QWidget *ventana, const ModFacturacion::DocumentoCapturado &doc)
{
    for (const ModFacturacion::CampoTexto &campo : ModFacturacion::CamposModificables()) {
        QWidget *caja = ventana->findChild<QWidget *>(QString::fromLatin1(campo.caja));
        const QString &valor = doc.*campo.campo;
        // Missing boxes and boxes already showing the value are skipped; the blocker stops the
        // write from firing the box's own signals.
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
    // Any other widget type reads as empty, and PonerTexto writes nothing to it.
    return {};
}

void PonerTexto(QWidget *caja, const QString &texto)
{
    if (auto *linea = qobject_cast<QLineEdit *>(caja))
        linea->setText(texto);
    else if (auto *combo = qobject_cast<QComboBox *>(caja))
        combo->setEditText(texto);
}

} // namespace ReflejoVenta
