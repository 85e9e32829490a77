#pragma once

#include <QRect>
#include <QtMath>

// Window geometry is given in twips: 15 twips to a pixel.
inline int Twips(int twips)
{
    return qRound(twips / 15.0);
}

inline QRect RectTwips(int izquierda, int arriba, int ancho, int alto)
{
    return {Twips(izquierda), Twips(arriba), Twips(ancho), Twips(alto)};
}
