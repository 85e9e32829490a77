/*
 * Implements the shared wait window, a fixed-size, always-on-top tool dialog with a white
 * background. Its only content is one text, which callers set or clear; each change is repainted
 * at once and drawn from the top left corner.
 */
#include "FrmTimbrarStatus.h"

#include "core/base/Geometria.h"

#include <QPainter>

FrmTimbrarStatus::FrmTimbrarStatus(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmTimbrarStatus"));
    // Closing deletes the window, which sets the QPointer in Instancia to null, so the next call
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips(3300), Twips(285));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    setAutoFillBackground(true);
}

FrmTimbrarStatus *FrmTimbrarStatus::Instancia()
{
    static QPointer<FrmTimbrarStatus> instancia;
    if (!instancia)
        instancia = new FrmTimbrarStatus;
    return instancia;
}

void FrmTimbrarStatus::Imprimir(const QString &texto)
{
    m_texto = texto;
    repaint();
}

void FrmTimbrarStatus::Limpiar()
{
    m_texto.clear();
    repaint();
}

void FrmTimbrarStatus::paintEvent(QPaintEvent *evento)
{
    QDialog::paintEvent(evento);
    if (m_texto.isEmpty())
        return;
    QPainter pintor(this);
    pintor.setPen(Qt::black);
    pintor.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, m_texto);
}
