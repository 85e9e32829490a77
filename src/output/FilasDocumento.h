#pragma once

#include "OrigenDatos.h"

#include <QMap>
#include <QString>

// The rows one printout of a document reads, one set per table (the header
// and lines of its kind, its taxes, electronic data, related CFDI, global
// data, payment rows ...): read from a saved document, or composed from a
// window's capture for a preview that writes nothing.
struct FilasDocumento {
    // By table name, upper case.
    QMap<QString, FilasInforme> tablas;
    // The rows the layout's detail prints: one per line of the document,
    // the header's and the electronic data's columns repeated on each.
    FilasInforme impresion;

    // The table's rows, created empty when it has none yet.
    FilasInforme &Tabla(const QString &nombre) { return tablas[nombre.toUpper()]; }
    // The table's rows, or null when the document has no such table.
    const FilasInforme *Buscar(const QString &nombre) const
    {
        const auto it = tablas.constFind(nombre.toUpper());
        return it == tablas.constEnd() ? nullptr : &*it;
    }
};
