#include "EtiquetaBoton.h"

#include <QMouseEvent>

#include <utility>

EtiquetaBoton::EtiquetaBoton(const QString &texto, QWidget *parent) : QLabel(texto, parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont letra = font();
    letra.setBold(true);
    letra.setUnderline(true);
    setFont(letra);
    setAlignment(Qt::AlignCenter);
}

void EtiquetaBoton::mousePressEvent(QMouseEvent *evento)
{
    m_presionada = evento->button() == Qt::LeftButton;
    QLabel::mousePressEvent(evento);
}

// As a button: a click is a press and a release on the caption, so a press
// that was held back (a box that refused to be left) clicks nothing.
void EtiquetaBoton::mouseReleaseEvent(QMouseEvent *evento)
{
    const bool presionada = std::exchange(m_presionada, false);
    if (presionada && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(evento);
}
