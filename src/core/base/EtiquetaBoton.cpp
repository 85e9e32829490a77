#include "EtiquetaBoton.h"

#include <QMouseEvent>

EtiquetaBoton::EtiquetaBoton(const QString &texto, QWidget *parent) : QLabel(texto, parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont letra = font();
    letra.setBold(true);
    letra.setUnderline(true);
    setFont(letra);
    setAlignment(Qt::AlignCenter);
}

void EtiquetaBoton::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(evento);
}
