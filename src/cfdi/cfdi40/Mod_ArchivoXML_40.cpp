#include "Mod_ArchivoXML_40.h"

#include "ComprobanteCfdi40.h"

#include "core/base/ArchivoEntero.h"

#include <QDir>
#include <QFileInfo>

namespace Mod_ArchivoXML_40 {

bool TextoXMLCFDI40(const QString &serie, int folio, QString &texto, QString &carpeta, ErrorBD &error)
{
    ComprobanteCfdi40::Lectura lectura;
    if (!ComprobanteCfdi40::Leer(serie, folio, ComprobanteCfdi40::Para::Archivo, lectura, error))
        return false;
    texto = ArbolCfdi::TextoXml(lectura.raiz);
    carpeta = lectura.tipo.carpeta;
    return true;
}

bool GenerarXMLCFDI40(const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error)
{
    Anotar(error, {});
    const auto fallar = [&](const ErrorBD &e) {
        Anotar(error, e);
        return false;
    };
    QString texto;
    QString carpeta;
    ErrorBD fallo;
    if (!TextoXMLCFDI40(serie, folio, texto, carpeta, fallo))
        return fallar(fallo);

    QString destino = archivo.trimmed();
    if (destino.isEmpty()) {
        // A folder that is not there is an error, never the current folder.
        if (carpeta.trimmed().isEmpty() || !QFileInfo(carpeta).isAbsolute() || !QDir(carpeta).exists())
            return fallar(ErrorBD::Rechazo(QStringLiteral("No existe la carpeta de salida de la serie ") + serie));
        destino = QDir(carpeta).filePath(serie.trimmed() + QString::number(folio) + QStringLiteral(".xml"));
    }
    QString motivo;
    if (!ModEstandar::EscribirArchivoEntero(destino, QByteArrayLiteral("\xEF\xBB\xBF") + texto.toUtf8(), &motivo))
        return fallar(ErrorBD::Rechazo(motivo));
    if (ruta)
        *ruta = destino;
    return true;
}

} // namespace Mod_ArchivoXML_40
