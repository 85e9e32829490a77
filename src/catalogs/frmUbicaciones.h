#pragma once

#include "EditorClasificacion.h"

// Where in a warehouse an article is kept. Its grid sets the mode (and the key
// to modify) before opening it.
class frmUbicaciones : public EditorClasificacion {
    Q_OBJECT
public:
    static inline qint16 Action = 0; // 1 add, 2 modify
    static inline qint32 Clave = 0;  // the location to modify

    explicit frmUbicaciones(QWidget *parent = nullptr);

    QLineEdit *txtUbicacion;

    // The next key into the key box.
    bool MaximaUbicacion() { return Maxima(); }
};
