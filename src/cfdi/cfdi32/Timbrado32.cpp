/*
 * Issues CFDI 3.2 and 3.0 documents. GenerarYTimbrar writes the unstamped file through
 * EscribirXMLDeClase and passes its path to the Timbrar32 hook. It then checks that a UUID was
 * stored in DATOSELECTRONICA, rebuilds the XML from the rows, saves those bytes as XMLEMITIDO and
 * overwrites the same path with them. The four public functions only fix the header table of their
 * kind. The order is required: the stamped bytes exist only after the hook has stored the stamp.
 */
#include "Timbrado32.h"

#include "Mod_ArchivoXML_32.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "core/db/Consulta.h"

namespace ARCHIVOXML {

// Empty until something assigns it. While empty, every issue fails at the "no se timbró" step,
// after the unstamped file is already written.
Timbrador Timbrar32;

namespace {

bool GenerarYTimbrar(const QString &tabla, const QString &serie, int folio, const QString &archivo,
                     QString *ruta, ErrorBD *error)
{
    // Holds the path actually written. It is kept locally because ruta may be null and the second
    // write needs it.
    QString escrita;
    if (!Mod_ArchivoXML_32::EscribirXMLDeClase(tabla, serie, folio, archivo, &escrita, error))
        return false;
    // ruta is set as soon as the file exists, so a caller learns the path even when stamping later
    // fails.
    if (ruta)
        *ruta = escrita;
    // Used only in messages. Example: serie " A" and folio 15 give "A15".
    const QString documento = serie.trimmed() + QString::number(folio);
    QString palabra;
    // An empty hook counts as a refusal. The provider's word is appended only when it is not
    // blank.
    if (!Timbrar32 || !Timbrar32(escrita, serie, folio, palabra)) {
        QString motivo = QStringLiteral("el CFDI ") + documento + QStringLiteral(" no se timbró");
        if (!palabra.trimmed().isEmpty())
            motivo += QStringLiteral(": ") + palabra.trimmed();
        Anotar(error, ErrorBD::Rechazo(motivo));
        return false;
    }
    // The stamped document is the same file with its stamp: the copy kept
    // as issued first, so that a file that cannot be written is written
    // again from it.
    Consulta timbre(
        QStringLiteral("SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"));
    timbre << serie << folio;
    if (!timbre.Ejecutar()) {
        Anotar(error, timbre.Error());
        return false;
    }
    // No row, or a blank UUID, means the hook reported success without storing a stamp. Nothing
    // further is kept or written.
    if (!timbre.Siguiente() || timbre.Valor(0).toString().trimmed().isEmpty()) {
        Anotar(error, ErrorBD::Rechazo(QStringLiteral("el timbrado del CFDI ") + documento +
                                       QStringLiteral(" no dejó su timbre guardado")));
        return false;
    }
    QByteArray bytes;
    QString carpeta;
    ErrorBD fallo;
    // Read again from the rows now that the stamp is stored. carpeta is returned too, but the file
    // is rewritten at escrita.
    if (!Mod_ArchivoXML_32::XMLCFDI32(serie, folio, bytes, carpeta, fallo)) {
        Anotar(error, fallo);
        return false;
    }
    Consulta u(QStringLiteral("UPDATE DATOSELECTRONICA SET XMLEMITIDO = ? WHERE SERIE = ? AND FOLIO = ?"));
    u << bytes << serie << folio;
    if (!u.Ejecutar()) {
        Anotar(error, u.Error());
        return false;
    }
    // Overwrites the path of the first write. nullptr is passed because that path is already
    // known.
    if (!Mod_ArchivoXML_40::EscribirXml(serie, folio, escrita, carpeta, bytes, nullptr, fallo)) {
        Anotar(error, fallo);
        return false;
    }
    return true;
}

} // namespace

bool GenerarYTimbrarFactura32(const QString &serie, int folio, const QString &archivo, QString *ruta,
                              ErrorBD *error)
{
    return GenerarYTimbrar(QStringLiteral("FACTURAS"), serie, folio, archivo, ruta, error);
}

bool GenerarYTimbrarNotaCredito32(const QString &serie, int folio, const QString &archivo, QString *ruta,
                                  ErrorBD *error)
{
    return GenerarYTimbrar(QStringLiteral("NOTASCRED"), serie, folio, archivo, ruta, error);
}

bool GenerarYTimbrarNotaDescuento32(const QString &serie, int folio, const QString &archivo, QString *ruta,
                                    ErrorBD *error)
{
    return GenerarYTimbrar(QStringLiteral("NOTASDESC"), serie, folio, archivo, ruta, error);
}

bool GenerarYTimbrarNotaCargo32(const QString &serie, int folio, const QString &archivo, QString *ruta,
                                ErrorBD *error)
{
    return GenerarYTimbrar(QStringLiteral("NOTASCARGO"), serie, folio, archivo, ruta, error);
}

} // namespace ARCHIVOXML
