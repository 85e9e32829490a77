#pragma once

#include "ControlesInforme.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// One band of a layout: report header and footer, page header and footer, a
// group's header or footer, the detail. Its Format event runs at every
// formatting, also while the section is hidden, after the fields took the
// row's values and the summaries their totals; what it changes reaches this
// band and the sections formatted after it.
class SeccionInforme {
public:
    SeccionInforme(const QString &nombre, int alto) : Name(nombre), Height(alto) {}
    SeccionInforme(const SeccionInforme &) = delete;
    SeccionInforme &operator=(const SeccionInforme &) = delete;

    template <class T, class... Args> T *Agregar(Args &&...args)
    {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T *p = control.get();
        Controles.push_back(std::move(control));
        return p;
    }

    // The control of that name here or inside a frame here, or null.
    ControlInforme *Control(const QString &nombre) const;

    QString Name;
    bool Visible = true;
    // Controls below the height are cut, unless growing text or a filled
    // sub-report place above them pushes them down.
    int Height;
    QColor BackColor; // not valid: transparent
    std::function<void()> Format;
    std::vector<std::unique_ptr<ControlInforme>> Controles;
};

// A group: a header before its first row and a footer after its last. It
// breaks when its column's value differs from the previous row's; the rows
// are printed in the order the source gives them. Without a column, or
// with one the rows lack, it spans all rows.
struct GrupoInforme {
    GrupoInforme(const QString &cabecera, const QString &pie, const QString &columna)
        : Encabezado(cabecera, 0), Pie(pie, 0), DataField(columna)
    {
    }

    SeccionInforme Encabezado;
    SeccionInforme Pie;
    QString DataField;
};
