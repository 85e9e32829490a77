/*
 * Fetches the updater's files from the update service's host into the data folder, and can check
 * and start the downloaded updater. DescargarArchivo only starts a request on a network manager
 * that lives as long as the application. An XMLHTTPHandler then streams the reply into a save file
 * and stops once the size limit is passed. When the reply finishes, the handler keeps the file
 * only if the reply was error-free, had status 200 and was as long as announced, then deletes
 * itself. The count in g_enCurso lets callers see whether downloads are still running.
 */
#include "DescargaActualizador.h"

#include "Mod_Actualizaciones.h"

#include "core/base/Ajustes.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/net/PeticionHttp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace Mod_Actualizaciones {

namespace {

// No download may fill the disk, whatever the server sends.
const Ajuste<qint64> TamanoMaximo(u"Actualizacion"_s, u"TamanoMaximoDescarga"_s, qint64(256) * 1024 * 1024);

// Counts live handlers: it is raised in each constructor and lowered in each destructor.
int g_enCurso = 0;

// The downloads' own manager, alive as long as the application: a download
// outlives the window or routine that started it.
QNetworkAccessManager &Red()
{
    static QNetworkAccessManager *red = [] {
        auto *r = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects that drop from https to http are not followed.
        r->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return r;
    }();
    return *red;
}

} // namespace

QString RutaDescarga(const QString &archivo)
{
    return QDir(ModEstandar::CarpetaDatos()).filePath(archivo);
}

QUrl DireccionArchivo(const QString &archivo)
{
    // The files lie on the update service's own host.
    const QString servicio = DireccionServicio();
    if (servicio.isEmpty())
        return {};
    QUrl url(servicio);
    // setPath replaces the service's whole path: a service whose path is /api/ yields /exes/
    // followed by the file name, on the same scheme, host and port.
    url.setPath(u"/exes/"_s + archivo);
    return url;
}

void DescargarArchivosFaltantes()
{
    // Files already on disk are not fetched again; the calls only start downloads and return
    // before they finish.
    for (const QString &archivo : {ArchivoActualizador, ArchivoCargando})
        if (!QFile::exists(RutaDescarga(archivo)))
            (void)DescargarArchivo(DireccionArchivo(archivo), archivo);
}

bool DescargarArchivo(const QUrl &direccion, const QString &archivo)
{
    // The updater is run: it travels only over https (or within this machine).
    if (!direccion.isValid() || !PeticionHttp::DireccionSegura(direccion) ||
        !QDir().mkpath(ModEstandar::CarpetaDatos())) {
        Mensajes::Mostrar(u"Hubo Errores al Descargar Updater"_s, Mensajes::Icono::Ninguno);
        return false;
    }
    QNetworkRequest peticion(direccion);
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The handler is parented to the manager and deletes itself when the reply finishes, so
    // nothing here holds it; true means the download started, not that it was saved.
    new XMLHTTPHandler(Red().get(peticion), archivo, TamanoMaximo.valor());
    return true;
}

int DescargasEnCurso()
{
    return g_enCurso;
}

bool ActualizadorVerificado(const QString &ruta)
{
    // With no expected hash, no file passes. toHex gives lower-case hex, so the stored value must
    // be the lower-case SHA-256 digest for a match.
    if (HashActualizador.isEmpty())
        return false;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&archivo))
        return false;
    return QString::fromLatin1(hash.result().toHex()) == HashActualizador;
}

bool EjecutarActualizador(const QString &ruta)
{
#ifndef Q_OS_WIN
    QFile archivo(ruta);
    // Outside Windows the file may arrive without execute rights, so the owner gets them before it
    // is started.
    if (!archivo.setPermissions(archivo.permissions() | QFileDevice::ExeOwner))
        return false;
#endif
    // When the IniciarActualizador hook is set, it replaces the detached start, whose working
    // folder is the updater's own.
    if (IniciarActualizador)
        return IniciarActualizador(ruta);
    return QProcess::startDetached(ruta, {}, QFileInfo(ruta).absolutePath());
}

XMLHTTPHandler::XMLHTTPHandler(QNetworkReply *respuesta, const QString &archivo, qint64 limite)
    : QObject(&Red()), m_respuesta(respuesta), m_archivo(archivo), m_destino(RutaDescarga(archivo)), m_limite(limite)
{
    ++g_enCurso;
    // A destination that cannot be opened still lets the reply run to its end, counting bytes
    // against the limit, but nothing is kept.
    m_fallo = !m_destino.open(QIODevice::WriteOnly);
    connect(m_respuesta, &QNetworkReply::readyRead, this, &XMLHTTPHandler::Leer);
    connect(m_respuesta, &QNetworkReply::finished, this, &XMLHTTPHandler::OnReadyStateChange);
}

XMLHTTPHandler::~XMLHTTPHandler()
{
    --g_enCurso;
    // The reply is released with deleteLater, like the handler itself.
    if (m_respuesta)
        m_respuesta->deleteLater();
}

void XMLHTTPHandler::Leer()
{
    const QByteArray trozo = m_respuesta->readAll();
    m_leidos += trozo.size();
    // Bytes are counted before writing, so the limit holds even when nothing is being written.
    // abort() ends the reply, which then finishes and reaches OnReadyStateChange.
    if (m_leidos > m_limite) {
        m_fallo = true;
        m_respuesta->abort();
        return;
    }
    if (!m_fallo && m_destino.write(trozo) != trozo.size())
        m_fallo = true;
}

void XMLHTTPHandler::OnReadyStateChange()
{
    // Bytes that arrived with finished but were not yet read go through the same limit and write.
    if (!m_fallo && m_respuesta->bytesAvailable() > 0)
        Leer();
    GuardarArchivoDescargado();
    deleteLater();
}

void XMLHTTPHandler::GuardarArchivoDescargado()
{
    const int estado = m_respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant largo = m_respuesta->header(QNetworkRequest::ContentLengthHeader);
    // Without a Content-Length any length passes. With one, a short body is refused, such as 900
    // bytes read of 1000 announced.
    const bool completo = !largo.isValid() || largo.toLongLong() == m_leidos;
    if (m_fallo || m_respuesta->error() != QNetworkReply::NoError || estado != 200 || !completo) {
        // Nothing is left: the next check fetches it afresh.
        m_destino.cancelWriting();
        // commit() after cancelWriting() writes nothing and leaves any earlier file at the
        // destination as it was.
        m_destino.commit();
        return;
    }
    if (!m_destino.commit())
        Mensajes::Mostrar(u"Hubo Errores al guardar archivo Updater"_s, Mensajes::Icono::Ninguno);
}

} // namespace Mod_Actualizaciones
