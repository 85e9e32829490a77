#pragma once

#include <QAbstractFileIconProvider>
#include <QFileDialog>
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

// Icons and type texts of a file dialog decided by the file's name alone.
// Qt's own provider reads a file whose extension it does not know to guess
// its type, and closing that read drops every POSIX lock the process holds
// on the file: the locks SQLite relies on.
class IconosPorNombre : public QAbstractFileIconProvider {
public:
    static IconosPorNombre &Compartido();
    QIcon icon(IconType tipo) const override;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

// The options every file dialog of the program is shown with.
QFileDialog::Options OpcionesArchivo();

void Instalar(Puerto *puerto); // not owned; nullptr restores the Qt dialogs
Puerto &Actual();

} // namespace Dialogos
