#pragma once

#include <QString>

class QWidget;

// File, folder and printer choice and input boxes. Windows call these, never the Qt
// dialogs, so that tests can script the answers. An empty text means the
// user cancelled.
namespace Dialogos {

class Puerto {
public:
    virtual ~Puerto() = default;
    virtual QString AbrirArchivo(QWidget *padre, const QString &titulo, const QString &carpeta,
                                 const QString &filtro) = 0;
    virtual QString GuardarArchivo(QWidget *padre, const QString &titulo, const QString &ruta,
                                   const QString &filtro) = 0;
    virtual QString ElegirCarpeta(QWidget *padre, const QString &titulo, const QString &carpeta) = 0;
    // The system's printer dialog, opened on the printer named 'actual' when
    // there is one; returns the chosen printer's device name.
    virtual QString ElegirImpresora(QWidget *padre, const QString &actual) = 0;
    // Returns false when the user cancelled.
    virtual bool PedirTexto(QWidget *padre, const QString &titulo, const QString &etiqueta, QString &texto,
                            bool oculto) = 0;
};

void Instalar(Puerto *puerto); // not owned; nullptr restores the Qt dialogs
Puerto &Actual();

} // namespace Dialogos
