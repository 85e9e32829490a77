#pragma once

#include <QString>
#include <QTimer>

// Stands in for the user at the database error window: notes what it shows
// and closes it with its "Aceptar" button.
class CierreVentanaErrores {
public:
    CierreVentanaErrores();

    int veces = 0;
    QString descripcion;

private:
    QTimer m_reloj;
};
