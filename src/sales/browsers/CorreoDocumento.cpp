/*
 * Prepares the attachments for emailing a document and records that it was sent. Preparar looks up
 * the series' documents folder through the given search function and names the PDF and XML after
 * the series and folio. When the stamped XML stored in DATOSELECTRONICA differs from the file on
 * disk, Preparar writes it to a temporary directory owned by Adjuntos. MarcarEnviado then sets
 * MORDAVI to 2 for that series and folio.
 */
#include "CorreoDocumento.h"

#include "core/db/Consulta.h"
#include "core/db/SeriesDocumentos.h"
#include "output/EnvioSMTP.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace CorreoDocumento {

namespace {

// The XML as issued of a stamped document; empty for an unstamped one.
bool XmlEmitido(const QString &serie, qint32 folio, QByteArray &xml, ErrorBD &error)
{
    xml.clear();
    Consulta q(
        u"SELECT COALESCE(UUID, ''), XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    q << serie << folio;
    if (!q.Ejecutar())
        return q.Fallo(&error);
    // The XML is taken only when the row exists, its UUID is not blank and XMLEMITIDO is not NULL;
    // otherwise it stays empty and the file on disk is attached.
    if (q.Siguiente() && !q.Valor(0).toString().trimmed().isEmpty() && !q.Valor(1).isNull())
        xml = q.Valor(1).toByteArray();
    return true;
}

bool MismoContenido(const QString &ruta, const QByteArray &bytes)
{
    QFile archivo(ruta);
    // A missing or unreadable file counts as different, so the stored XML gets copied.
    return archivo.open(QIODevice::ReadOnly) && archivo.readAll() == bytes;
}

bool Escribir(const QString &ruta, const QByteArray &bytes)
{
    QSaveFile archivo(ruta);
    // QSaveFile replaces the target only on commit, so a short write fails without leaving a
    // partial file.
    return archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size() && archivo.commit();
}

} // namespace

bool SerieSegura(const QString &serie)
{
    return SeriesDocumentos::NombreDentroDeCarpeta(serie);
}

bool CarpetaDocumentos(const QString &serie, QString &carpeta, ErrorBD &error)
{
    return SeriesDocumentos::CarpetaDeSerie(SeriesDocumentos::ListaCarpetas::Documentos, serie, carpeta,
                                            error);
}

bool Preparar(const BuscarCarpeta &buscar, const QString &serie, qint32 folio, Adjuntos &adjuntos,
              QString &mensaje, ErrorBD &error)
{
    adjuntos = {};
    mensaje.clear();
    error = {};
    const QString limpia = serie.trimmed();
    QString carpeta;
    // A failed lookup returns with error set. A refused series or an unusable folder returns false
    // with only the message set.
    if (SerieSegura(limpia)) {
        if (!buscar(limpia, carpeta, error))
            return false;
    }
    // Never the current folder, nor one a series names by itself.
    if (!SerieSegura(limpia) || !SeriesDocumentos::CarpetaUtilizable(carpeta)) {
        mensaje = SeriesDocumentos::MensajeSinCarpeta(limpia);
        return false;
    }
    const QDir dir(carpeta);
    // For example, series " A " with folio 15 gives A15.PDF and A15.xml inside the folder.
    const QString nombre = limpia + QString::number(folio);
    const QString pdf = dir.filePath(nombre + u".PDF"_s);
    const QString hallado = EnvioSMTP::BuscarArchivo(pdf);
    // Whatever BuscarArchivo returns is used when it is not empty; otherwise the composed path is
    // used.
    adjuntos.pdf = hallado.isEmpty() ? pdf : hallado;
    adjuntos.xml = dir.filePath(nombre + u".xml"_s);

    QByteArray emitido;
    if (!XmlEmitido(limpia, folio, emitido, error))
        return false;
    // When nothing is stamped, or the file already matches, the folder's XML is attached as it is.
    if (emitido.isEmpty() || MismoContenido(adjuntos.xml, emitido))
        return true;
    // The customer gets the document the authority stamped, under its name.
    auto temporal = std::make_shared<QTemporaryDir>();
    const QString copia = temporal->filePath(nombre + u".xml"_s);
    if (!temporal->isValid() || !Escribir(copia, emitido)) {
        error = ErrorBD::Rechazo(u"No se pudo escribir la copia del XML emitido "_s + copia);
        return false;
    }
    adjuntos.xml = copia;
    // The shared pointer keeps the temporary directory, and the copy inside it, alive while any
    // holder of these attachments exists.
    adjuntos.temporal = std::move(temporal);
    return true;
}

bool MarcarEnviado(const QString &serie, qint32 folio, ErrorBD &error)
{
    error = {};
    Consulta q(u"UPDATE DATOSELECTRONICA SET MORDAVI = 2 WHERE SERIE = ? AND FOLIO = ?"_s);
    // The series is trimmed as in Preparar, so both calls address the same row.
    q << serie.trimmed() << folio;
    return q.Ejecutar() || q.Fallo(&error);
}

} // namespace CorreoDocumento
