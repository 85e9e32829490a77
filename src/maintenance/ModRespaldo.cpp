/*
 * Holds the backup and restore actions the backup window and the About window share, each telling
 * its outcome in a message box. CrearRespaldo writes the backup to RespaldoBD::ArchivoRespaldo().
 * UbicarRespaldo copies that same file to a place the user picks, so a backup must already be
 * there. Restaurar asks for a file, hands it to RespaldoBD::Restaurar, and ends the process on
 * success. Each long step runs under Espera, which shows the wait cursor only for its scope.
 * RestaurarDesdeAcerca puts three confirmation boxes before Restaurar with the About texts.
 */
#include "ModRespaldo.h"

#include "core/base/Dialogos.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/RespaldoBD.h"
#include "core/shell/Sesion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace ModRespaldo {

namespace {

// Title of the warnings from CrearRespaldo, UbicarRespaldo and the copy.
const QString TituloSistema = u"ZORVATFAC"_s;
// Title of the three boxes in RestaurarDesdeAcerca.
const QString TituloAcerca = u"Acerca de.."_s;

// Every warning here has the exclamation icon and only an Aceptar button.
void Advertir(const QString &texto, const QString &titulo)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, titulo);
}

// Copies the file whole: the copy appears only complete.
QString Copiar(const QString &origen, const QString &destino)
{
    // Returns an empty string on success, otherwise the reader's or writer's error text.
    QFile leido(origen);
    if (!leido.open(QIODevice::ReadOnly))
        return leido.errorString();
    // QSaveFile writes to a temporary file and replaces the destination only on commit. Each early
    // return drops it uncommitted, so an existing file at the destination stays as it was.
    QSaveFile escrito(destino);
    if (!escrito.open(QIODevice::WriteOnly))
        return escrito.errorString();
    while (!leido.atEnd()) {
        // Reads chunks of 1 << 20 = 1,048,576 bytes, so a large backup is never held in memory
        // whole.
        const QByteArray trozo = leido.read(1 << 20);
        if (trozo.isEmpty() && leido.error() != QFileDevice::NoError)
            return leido.errorString();
        if (escrito.write(trozo) != trozo.size())
            return escrito.errorString();
    }
    return escrito.commit() ? QString() : escrito.errorString();
}

class Espera {
public:
    // The cursor is restored in the destructor, so it is also restored on every early return.
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;
};

} // namespace

bool CrearRespaldo(QWidget *)
{
    QString error;
    bool hecho = false;
    {
        Espera espera;
        hecho = RespaldoBD::Respaldar(RespaldoBD::ArchivoRespaldo(), error);
    }
    if (!hecho)
        Advertir(u"No se pudo Generar el Respaldo .bak desde SQL a la carpeta Backup, Error: "_s + error + u' ',
                 TituloSistema);
    return hecho;
}

void UbicarRespaldo(QWidget *ventana)
{
    // The name the restore's filter lists.
    const QString elegido = Dialogos::Actual().GuardarArchivo(ventana, QString(), ModEstandar::BaseDatos + u".bak"_s,
                                                              u"Respaldo *.bak (*.bak)"_s);
    if (elegido.isEmpty())
        return;
    // Checked before copying, so a backup that was never made gets its own message instead of a
    // file error.
    if (!QFile::exists(RespaldoBD::ArchivoRespaldo())) {
        Advertir(u"No se pudo Copiar y Almacenar el Respaldo en la carpeta especificada"_s, TituloSistema);
        return;
    }
    QString error;
    {
        Espera espera;
        error = Copiar(RespaldoBD::ArchivoRespaldo(), elegido);
    }
    if (!error.isEmpty()) {
        Advertir(u"Ocurrio un Error al Copiar el Respaldo, Error: "_s + error + u' ', TituloSistema);
        return;
    }
    Mensajes::Mostrar(u"Se Copio y Almaceno el Respaldo en "_s + QDir::toNativeSeparators(elegido) + u" Exitosamente"_s,
                      Mensajes::Icono::Ninguno);
}

bool Restaurar(QWidget *ventana, const TextosRestauracion &textos)
{
    // An empty path means the user cancelled: false, with nothing shown.
    const QString archivo = Dialogos::Actual().AbrirArchivo(ventana, QString(), QString(), textos.filtro);
    if (archivo.isEmpty())
        return false;
    QString error;
    QString anterior;
    RespaldoBD::Restauracion resultado;
    {
        Espera espera;
        resultado = RespaldoBD::Restaurar(archivo, error, &anterior);
    }
    switch (resultado) {
    // On success the completion text is shown, then the process is ended.
    case RespaldoBD::Restauracion::Hecha:
        Mensajes::Mostrar(textos.completa, Mensajes::Icono::Ninguno);
        ModEstandar::TerminarProceso();
        return true;
    case RespaldoBD::Restauracion::NoEsRespaldo:
        Advertir(u"El archivo no es un respaldo de esta base de datos"_s, textos.tituloFallo);
        return false;
    case RespaldoBD::Restauracion::EnUso:
        Advertir(u"La base de datos está abierta en otras estaciones. Ciérrelas e intente de nuevo; "
                 u"la información no ha sido modificada"_s,
                 textos.tituloFallo);
        return false;
    // Nothing is shown here. DeRespaldo ends the program, while DeAcerca returns to its window.
    case RespaldoBD::Restauracion::SinBase:
        if (textos.terminaSinBase)
            ModEstandar::TerminarProceso();
        return false;
    case RespaldoBD::Restauracion::Fallo:
        break;
    }
    // Only Fallo reaches this point. The About window shows its fixed text without the reason, and
    // the backup window shows the error text.
    if (textos.falloDelAcerca)
        Mensajes::Mostrar(u"Ocurrio un error  al restaurar la base de datos!!, intentelo nuevamente\r"
                          u"La información no ha sido modificada"_s,
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, textos.tituloFallo);
    else
        Advertir(u"Ocurrio un Error al Restaurar la BD, Error: "_s + error + u' ', textos.tituloFallo);
    return false;
}

void RestaurarDesdeAcerca(QWidget *ventana)
{
    using Mensajes::Botones;
    using Mensajes::Icono;
    using Mensajes::Respuesta;
    // Any answer other than Si stops, including closing the box. The second box only advises and
    // cannot cancel.
    if (Mensajes::Mostrar(u"¡ADVERTENCIA!: A elegido restaurar toda la información contenida en su base de datos "
                          u"¿Desea continuar?"_s,
                          Icono::Ninguno, Botones::SiNo, TituloAcerca) != Respuesta::Si)
        return;
    Mensajes::Mostrar(u"Le sugerimos realizar un respaldo antes de continuar con esta operación"_s, Icono::Informacion,
                      Botones::Aceptar, TituloAcerca);
    if (Mensajes::Mostrar(u"¿Esta seguro de restaurar toda la información contenida en su base de datos?"_s,
                          Icono::Ninguno, Botones::SiNo, TituloAcerca) != Respuesta::Si)
        return;
    // The result is not needed: success ends the program, and each failure has already been told.
    Restaurar(ventana, DeAcerca);
}

} // namespace ModRespaldo
