#pragma once

#include "EditorClasificacion.h"

// The brands an article is filed under. Its grid sets the mode (and the key
// to modify) before opening it.
class frmMarcas : public EditorClasificacion {
    Q_OBJECT
public:
    static inline QString opcion;   // "Nuevo" or "Modificar"
    static inline qint32 Clave = 0; // the brand to modify

    explicit frmMarcas(QWidget *parent = nullptr);

    QLineEdit *txtmarca;

    // The next key into the key box.
    bool MaximaMarca() { return Maxima(); }
};
