#pragma once

#include "output/ControlesInforme.h"
#include "output/OrigenDatos.h"
#include "output/SeccionInforme.h"

#include <QRect>
#include <QString>

class Informe;

// The builders the printed CFDI layouts place their controls with.
namespace PiezasImpreso {

inline EtiquetaInforme *Etiqueta(SeccionInforme &s, const QString &nombre, const QRect &lugar,
                                 const QString &texto, bool negrita = false)
{
    auto *e = s.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font.setBold(negrita);
    return e;
}

inline CampoInforme *CampoEn(SeccionInforme &s, const QString &nombre, const QRect &lugar,
                             const QString &columna = {}, const QString &patron = {})
{
    return s.Agregar<CampoInforme>(nombre, lugar, columna, patron);
}

template <class T> T *Derecha(T *control)
{
    control->Alignment = Qt::AlignRight | Qt::AlignTop;
    return control;
}

// The line's captions over an empty band, left to right; the discount's
// caption takes the name given.
void Columnas(SeccionInforme &s, const QString &descuento);
// A line's first row: quantity, unit, article, description, unit price,
// line discount and the amount, in the field named.
void FilaLinea(SeccionInforme &s, const QString &importe = QStringLiteral("Field25"));

// A table's rows in the order of a numeric column; rows without a number
// keep their place after the others.
void OrdenarPor(FilasInforme &filas, const QString &columna);

// What every line's event does the same: a line of free text prints no
// quantity, price or amount; the discount's caption and the amount in words
// (the promissory note's too, when it shows) come from the row; an empty
// addenda leaves the totals on their page and takes no room.
void RotulosDeLinea(Informe &informe);

// The promissory note the drivers fill (NotaPagare), under the hidden
// addenda field (Field19) and an unbound field (Field34), desde twips
// down the section.
void Pagare(SeccionInforme &s, int desde = 0);

} // namespace PiezasImpreso
