#pragma once

#include "output/Informe.h"

#include <QList>
#include <QString>

// What the line and related-document sub-reports of the printed CFDI share:
// a group header printed once above the rows with a title and the column
// captions, and one detail band of small fields under the captions.
namespace SubInformesCfdi {

struct Columna {
    QString titulo;  // caption control's name
    QString texto;   // caption
    QString campo;   // field control's name
    QString columna; // bound column, empty for a field the layout fills
    QString patron;
    int left;
    int ancho;
};

// Adds the group (GroupHeader1, GroupFooter1), the title label and the
// captions, and the detail's fields.
GrupoInforme &Armar(Informe &informe, const QString &nombreTitulo, const QString &titulo,
                    const QList<Columna> &columnas);

} // namespace SubInformesCfdi
