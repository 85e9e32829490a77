#pragma once

#include "EditorClasificacion.h"

// The sections of the store an article is filed under. Its grid sets the mode (and the key
// to modify) before opening it.
class frmSecciones : public EditorClasificacion {
    Q_OBJECT
public:
    static inline QString opcion;   // "Nuevo" or "Modificar"
    static inline qint32 Clave = 0; // the section to modify

    explicit frmSecciones(QWidget *parent = nullptr);

    QLineEdit *txtSeccion;

    // The next key into the key box.
    bool MaximaSeccion() { return Maxima(); }
};
