/*
 * Puts every file, folder, printer and text prompt behind the Puerto interface. Actual hands out
 * the installed Puerto, or else a built-in DialogosQt. Its three file methods each build a
 * QFileDialog, pick a start with Inicio, and run it through Elegir. Elegir installs the shared
 * IconosPorNombre and the options, then lists the folder and remembers it in g_ultimaCarpeta for
 * the next dialog. IconosPorNombre names icons and types from the file name alone.
 */
#include "Dialogos.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QStyle>

namespace Dialogos {

namespace {

// The folder the last dialog was accepted in, for the next one.
QString g_ultimaCarpeta;

// Where a dialog starts: an absolute folder or path the caller gives; else
// the folder last chosen or the user's documents, with a bare file name
// the caller proposes.
QString Inicio(const QString &propuesta)
{
    // An absolute proposal is used as it is. A relative one is joined to the fallback folder, so
    // "informe.pdf" with no folder chosen yet becomes that name inside the documents folder.
    if (!propuesta.isEmpty() && QFileInfo(propuesta).isAbsolute())
        return propuesta;
    QString carpeta = g_ultimaCarpeta;
    // A remembered folder that has since been removed falls back to documents, then to the home
    // folder.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = QDir::homePath();
    return propuesta.isEmpty() ? carpeta : QDir(carpeta).filePath(propuesta);
}

// Runs the dialog; the chosen path, or empty on a cancel.
QString Elegir(QFileDialog &dialogo, const QString &inicio, bool carpeta)
{
    dialogo.setIconProvider(&IconosPorNombre::Compartido());
    dialogo.setOptions(carpeta ? OpcionesArchivo() | QFileDialog::ShowDirsOnly : OpcionesArchivo());
    // Only now, with the names-only icons in place, does the dialog list
    // the folder.
    const QFileInfo info(inicio);
    // A folder choice, or a start that is an existing folder, opens there. Any other start is
    // split into its folder and a preselected file name.
    if (carpeta || info.isDir()) {
        dialogo.setDirectory(inicio);
    } else {
        dialogo.setDirectory(info.absolutePath());
        dialogo.selectFile(info.fileName());
    }
    // A cancel or an empty selection returns empty and leaves g_ultimaCarpeta unchanged.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    const QString elegido = dialogo.selectedFiles().constFirst();
    // A folder choice remembers the folder itself, and a file choice remembers the file's folder.
    g_ultimaCarpeta = carpeta ? elegido : QFileInfo(elegido).absolutePath();
    return elegido;
}

class DialogosQt : public Puerto {
public:
    QString AbrirArchivo(QWidget *padre, const QString &titulo, const QString &carpeta,
                         const QString &filtro) override
    {
        QFileDialog dialogo(padre, titulo);
        dialogo.setNameFilter(filtro);
        // ExistingFile accepts only a file that already exists.
        dialogo.setFileMode(QFileDialog::ExistingFile);
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        return Elegir(dialogo, Inicio(carpeta), false);
    }
    QString GuardarArchivo(QWidget *padre, const QString &titulo, const QString &ruta,
                           const QString &filtro) override
    {
        QFileDialog dialogo(padre, titulo);
        dialogo.setNameFilter(filtro);
        // AnyFile lets a new name be typed, as a save needs.
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        return Elegir(dialogo, Inicio(ruta), false);
    }
    QString ElegirCarpeta(QWidget *padre, const QString &titulo, const QString &carpeta) override
    {
        QFileDialog dialogo(padre, titulo);
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        return Elegir(dialogo, Inicio(carpeta), true);
    }
    QString ElegirImpresora(QWidget *padre, const QString &actual) override
    {
        QPrinter impresora;
        // A stored name of a printer no longer installed opens on the default one.
        if (!actual.isEmpty() && !QPrinterInfo::printerInfo(actual).isNull())
            impresora.setPrinterName(actual);
        QPrintDialog dialogo(&impresora, padre);
        // On a cancel the printer name is discarded, even if the dialog changed it.
        if (dialogo.exec() != QDialog::Accepted)
            return {};
        return impresora.printerName();
    }
    bool PedirTexto(QWidget *padre, const QString &titulo, const QString &etiqueta, QString &texto,
                    bool oculto) override
    {
        bool aceptado = false;
        // 'texto' is both the text shown at the start and the answer. It is overwritten only when
        // the user accepts, and Password mode hides what is typed.
        const QString respuesta = QInputDialog::getText(padre, titulo, etiqueta,
                                                        oculto ? QLineEdit::Password : QLineEdit::Normal,
                                                        texto, &aceptado);
        if (aceptado)
            texto = respuesta;
        return aceptado;
    }
};

// Null until Instalar is called; while it is null, Actual falls back to the Qt dialogs.
Puerto *g_instalado = nullptr;

} // namespace

void Instalar(Puerto *puerto)
{
    // The caller keeps ownership, and the Puerto must stay alive while installed, because Actual
    // returns references to it.
    g_instalado = puerto;
}

Puerto &Actual()
{
    if (g_instalado)
        return *g_instalado;
    // Built on the first call that finds no Puerto installed, then reused.
    static DialogosQt qt;
    return qt;
}

IconosPorNombre &IconosPorNombre::Compartido()
{
    // One instance for the whole program, so the provider set on each dialog outlives that dialog.
    static IconosPorNombre iconos;
    return iconos;
}

QIcon IconosPorNombre::icon(IconType tipo) const
{
    // The icons follow the application's current style.
    const QStyle *estilo = QApplication::style();
    switch (tipo) {
    case Folder: return estilo->standardIcon(QStyle::SP_DirIcon);
    case Drive: return estilo->standardIcon(QStyle::SP_DriveHDIcon);
    case Network: return estilo->standardIcon(QStyle::SP_DriveNetIcon);
    case Trashcan: return estilo->standardIcon(QStyle::SP_TrashIcon);
    // Computer and Desktop share one icon, and File ends in the generic file icon below.
    case Computer:
    case Desktop: return estilo->standardIcon(QStyle::SP_ComputerIcon);
    case File: break;
    }
    return estilo->standardIcon(QStyle::SP_FileIcon);
}

QIcon IconosPorNombre::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString IconosPorNombre::type(const QFileInfo &info) const
{
    // A root is tested before isDir because a root is also a directory.
    if (info.isRoot())
        return QStringLiteral("Unidad");
    if (info.isDir())
        return QStringLiteral("Carpeta");
    // The extension alone: matching by content would open the file.
    static const QMimeDatabase tipos;
    const QMimeType tipo = tipos.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    // An extension the database does not know falls through, so "datos.xyz" reads "Archivo XYZ".
    if (!tipo.isDefault())
        return tipo.comment().isEmpty() ? tipo.name() : tipo.comment();
    const QString extension = info.suffix();
    return extension.isEmpty() ? QStringLiteral("Archivo") : QStringLiteral("Archivo ") + extension.toUpper();
}

QFileDialog::Options OpcionesArchivo()
{
    // The platform's own dialog would type its files by their content.
    QFileDialog::Options opciones = QFileDialog::DontUseCustomDirectoryIcons;
#ifndef Q_OS_WIN
    opciones |= QFileDialog::DontUseNativeDialog;
#endif
    return opciones;
}

} // namespace Dialogos
