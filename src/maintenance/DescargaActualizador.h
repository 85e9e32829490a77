#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkReply;

// The updater's download: the maker's updater and its picture fetched into
// the data folder while the start-up goes on, each written only when it
// arrived whole with a 200, and the updater run only when it matches the
// SHA-256 the update service published for it.
namespace Mod_Actualizaciones {

inline const QString ArchivoActualizador = QStringLiteral("ZORVATUPDATER.exe");
inline const QString ArchivoCargando = QStringLiteral("loader.gif");

// Where the downloads go: the data folder.
QString RutaDescarga(const QString &archivo);
// The file's address on the update service's host ("/exes/<archivo>");
// invalid when no service is configured.
QUrl DireccionArchivo(const QString &archivo);

// Starts the download of each of the two files that is missing; returns at
// once.
void DescargarArchivosFaltantes();
// Starts one asynchronous download into the data folder. False, after
// "Hubo Errores al Descargar Updater", when it could not start; an address
// that is neither https nor loopback is never asked.
bool DescargarArchivo(const QUrl &direccion, const QString &archivo);
// Downloads still in flight.
int DescargasEnCurso();

// Whether the file's SHA-256 is HashActualizador (false when the service
// published none).
bool ActualizadorVerificado(const QString &ruta);

// Makes the verified updater executable for its owner (off Windows) and
// starts it; false when it could not be started.
bool EjecutarActualizador(const QString &ruta);
// What starts it; tests put their own here, and never run a download.
// Empty: the system starts it.
inline std::function<bool(const QString &ruta)> IniciarActualizador;

// The completion of one download: the body streams into a file that is
// committed only when the answer was 200, whole and under the size limit.
class XMLHTTPHandler : public QObject {
    Q_OBJECT
public:
    XMLHTTPHandler(QNetworkReply *respuesta, const QString &archivo, qint64 limite);
    ~XMLHTTPHandler() override;

    void OnReadyStateChange();

private:
    void Leer();
    void GuardarArchivoDescargado();

    // The manager deletes its replies before its other children when the
    // program ends: a download still in flight is gone by the time its
    // handler goes.
    QPointer<QNetworkReply> m_respuesta;
    QString m_archivo;
    QSaveFile m_destino;
    qint64 m_limite;
    qint64 m_leidos = 0;
    bool m_fallo = false;
};

} // namespace Mod_Actualizaciones
