#pragma once

#include "output/Informe.h"

#include <QList>
#include <QString>

// The catalog listings of the import window: one label per column in the
// page header above its field in the detail line, every row of the table
// in the order of its ID, on a landscape page.
class ListadoCatalogo : public Informe {
public:
    struct Columna {
        QString etiqueta;
        QString campo;   // the field's name
        QString columna; // the table's column
        QString patron;  // output pattern; empty: as read
    };

    // 'tabla' comes from the code only.
    ListadoCatalogo(const QString &titulo, const QString &tabla, const QList<Columna> &columnas);

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;
};
