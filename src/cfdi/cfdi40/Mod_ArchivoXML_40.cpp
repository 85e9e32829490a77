#include "Mod_ArchivoXML_40.h"

#include "ComprobanteCfdi40.h"
#include "ReciboCfdi40.h"
#include "TimbradoCfdi40.h"

#include "core/base/ArchivoEntero.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"

#include <QDir>
#include <QDomDocument>

namespace Mod_ArchivoXML_40 {

namespace {

QString Motivo(const ErrorBD &error)
{
    return error.descripcion();
}

bool Escribir(const QString &serie, int folio, const QString &archivo, const QString &carpeta,
              const QByteArray &bytes, QString *ruta, ErrorBD &error)
{
    QString destino = archivo.trimmed();
    if (destino.isEmpty()) {
        // A folder that is not there is an error, never the current folder.
        if (!SeriesDocumentos::CarpetaUtilizable(carpeta)) {
            error = ErrorBD::Rechazo(SeriesDocumentos::MensajeSinCarpeta(serie));
            return false;
        }
        if (!SeriesDocumentos::NombreDentroDeCarpeta(serie.trimmed())) {
            error = ErrorBD::Rechazo(QStringLiteral("la serie \"") + serie.trimmed() +
                                     QStringLiteral("\" no puede dar nombre a un archivo de su carpeta"));
            return false;
        }
        destino = QDir(carpeta).filePath(serie.trimmed() + QString::number(folio) + QStringLiteral(".xml"));
    }
    QString motivo;
    if (!ModEstandar::EscribirArchivoEntero(destino, bytes, &motivo)) {
        error = ErrorBD::Rechazo(motivo);
        return false;
    }
    if (ruta)
        *ruta = destino;
    return true;
}

using Lector = bool (*)(const QString &, int, ComprobanteCfdi40::Para, ComprobanteCfdi40::Lectura &, ErrorBD &);

// The file's bytes from a tree read for the file (or sealed as one).
bool BytesDe(const ComprobanteCfdi40::Lectura &lectura, QByteArray &bytes, QString &carpeta, ErrorBD &error)
{
    const QString texto = ArbolCfdi::TextoXml(lectura.raiz);
    QString motivo;
    if (!lectura.uuid.isEmpty() &&
        !ComprobanteCfdi40::TimbreValido(texto, lectura.sello, QStringLiteral("SelloCFD"), motivo)) {
        error = ErrorBD::Rechazo(motivo);
        return false;
    }
    bytes = ArbolCfdi::BytesXml(texto);
    carpeta = lectura.tipo.carpeta;
    return true;
}

// The characters of a text as the database counts them.
qsizetype Caracteres(const QString &texto)
{
    qsizetype n = texto.size();
    for (const QChar c : texto)
        if (c.isLowSurrogate())
            --n;
    return n;
}

// The tree a save built its string from becomes the file's while the stored
// row still holds that string and certificate number and no stamp: reading
// the rows again would give that very tree, and the file must carry what was
// sealed. A tree the save sealed itself (SellarCadena40) knows its seal: the
// row still holding that seal holds a string of the same digest, and its
// length stands in for reading the string back. tomado false: the rows must
// be read.
bool SellarArbol(const QString &serie, int folio, ComprobanteCfdi40::Lectura &arbol, bool &tomado, ErrorBD &error)
{
    tomado = false;
    if (arbol.cadena.isEmpty())
        return true;
    const bool conSello = !arbol.sello.isEmpty();
    Consulta q(conSello ? QStringLiteral("SELECT COALESCE(UUID, ''), LENGTH(CADENAORIG), COALESCE(SELLO, ''), "
                                         "COALESCE(NOCERTIFICADO, '') FROM DATOSELECTRONICA "
                                         "WHERE SERIE = ? AND FOLIO = ?")
                        : QStringLiteral("SELECT COALESCE(UUID, ''), CADENAORIG, COALESCE(SELLO, ''), "
                                         "COALESCE(NOCERTIFICADO, '') FROM DATOSELECTRONICA "
                                         "WHERE SERIE = ? AND FOLIO = ?"));
    q.Reutilizable();
    q << serie << folio;
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    if (!q.Siguiente() || !q.Valor(0).toString().trimmed().isEmpty() || q.Valor(3).toString() != arbol.noCertificado)
        return true;
    const bool mismaCadena = conSello ? q.Valor(2).toString() == arbol.sello &&
                                            q.Valor(1).toLongLong() == Caracteres(arbol.cadena)
                                      : q.Valor(1).toString() == arbol.cadena;
    if (!mismaCadena)
        return true;
    const QString certificado = ComprobanteCfdi40::CertificadoDeArchivo(arbol.archivoCertificado);
    if (certificado.isEmpty()) {
        error = ErrorBD::Rechazo(QStringLiteral("No se pudo leer el certificado ") + arbol.archivoCertificado);
        return false;
    }
    ComprobanteCfdi40::Sellar(arbol, q.Valor(2).toString(), certificado);
    arbol.cadena.clear();
    tomado = true;
    return true;
}

// After the stamp: the tree the file was written from takes the stored
// stamp. tomado false when there is none to take.
bool TimbrarArbol(const QString &serie, int folio, ComprobanteCfdi40::Lectura &arbol, bool &tomado, ErrorBD &error)
{
    tomado = false;
    Consulta q(QStringLiteral("SELECT COALESCE(UUID, ''), TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"));
    q.Reutilizable();
    q << serie << folio;
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    if (!q.Siguiente() || q.Valor(0).toString().trimmed().isEmpty())
        return true;
    arbol.uuid = q.Valor(0).toString().trimmed();
    ComprobanteCfdi40::Timbrar(arbol, q.Valor(1).toString());
    tomado = true;
    return true;
}

bool Xml(Lector leer, const QString &serie, int folio, QByteArray &bytes, QString &carpeta, ErrorBD &error,
         ComprobanteCfdi40::Lectura *arbol = nullptr, bool *delArbol = nullptr)
{
    if (delArbol)
        *delArbol = false;
    // A tree taken is unstamped: the copy as issued is only looked for when
    // the tree cannot be taken.
    bool tomado = false;
    if (arbol && !SellarArbol(serie, folio, *arbol, tomado, error))
        return false;
    if (tomado) {
        if (delArbol)
            *delArbol = true;
        return BytesDe(*arbol, bytes, carpeta, error);
    }
    bool hay = false;
    if (!CopiaEmitida(serie, folio, bytes, carpeta, hay, error))
        return false;
    if (hay)
        return true;

    ComprobanteCfdi40::Lectura lectura;
    if (!leer(serie, folio, ComprobanteCfdi40::Para::Archivo, lectura, error))
        return false;
    return BytesDe(lectura, bytes, carpeta, error);
}

// After a stamping the copy as issued is the document the PAC stamped: the
// copy that was sent (kept in DATOS_RESPONSE.XMLSELLADO) with the stamp where
// the tree puts it. While the rows still write that copy, the stamped tree is
// that very document; rows changed since the seal (a retry sends the copy as
// sealed) would misstate it, so the stamp goes into the copy instead: the
// stamped tree is the sealed one with one run of text put in, and that run
// goes into the copy before the same closing text.
bool EmitidoTrasTimbre(Lector leer, const QString &serie, int folio, QByteArray &bytes, QString &carpeta,
                       ErrorBD &error)
{
    ComprobanteCfdi40::Lectura lectura;
    if (!leer(serie, folio, ComprobanteCfdi40::Para::Archivo, lectura, error) ||
        !BytesDe(lectura, bytes, carpeta, error))
        return false;
    QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const SondaColumna sonda = Dialecto::De(db).ProbarColumna(db, QStringLiteral("DATOS_RESPONSE"),
                                                              QStringLiteral("XMLSELLADO"));
    if (!sonda.ok) {
        error = sonda.error;
        return false;
    }
    if (!sonda.existe)
        return true;
    QByteArray enviado;
    if (!CopiaEnviada(serie, folio, lectura.sello, enviado, error))
        return false;
    // Nothing was kept of this seal: what the rows write is what was sent.
    if (enviado.isEmpty())
        return true;
    ComprobanteCfdi40::QuitarTimbre(lectura);
    const QByteArray sellado = ArbolCfdi::BytesXml(ArbolCfdi::TextoXml(lectura.raiz));
    if (enviado == sellado)
        return true;
    const auto fallo = [&error] {
        error = ErrorBD::Rechazo(QStringLiteral("el timbre no se pudo poner en el XML que se envió al PAC"));
        return false;
    };
    if (bytes.size() <= sellado.size())
        return fallo();
    qsizetype prefijo = 0;
    while (prefijo < sellado.size() && sellado[prefijo] == bytes[prefijo])
        ++prefijo;
    qsizetype sufijo = 0;
    while (sufijo < sellado.size() && sellado[sellado.size() - 1 - sufijo] == bytes[bytes.size() - 1 - sufijo])
        ++sufijo;
    const qsizetype punto = sellado.size() - sufijo;
    const QByteArray cierre = sellado.mid(punto);
    if (punto > prefijo || !enviado.endsWith(cierre))
        return fallo();
    bytes = enviado.left(enviado.size() - cierre.size()) + bytes.mid(punto, bytes.size() - sellado.size()) + cierre;
    return true;
}

bool GenerarXml(Lector leer, const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error,
                ComprobanteCfdi40::Lectura *arbol = nullptr, bool *delArbol = nullptr)
{
    Anotar(error, {});
    QByteArray bytes;
    QString carpeta;
    ErrorBD fallo;
    if (!Xml(leer, serie, folio, bytes, carpeta, fallo, arbol, delArbol) ||
        !Escribir(serie, folio, archivo, carpeta, bytes, ruta, fallo)) {
        Anotar(error, fallo);
        return false;
    }
    return true;
}

} // namespace

bool CopiaEmitida(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, bool &hay, ErrorBD &error)
{
    hay = false;
    Consulta emitido(QStringLiteral("SELECT COALESCE(UUID, ''), XMLEMITIDO FROM DATOSELECTRONICA "
                                    "WHERE SERIE = ? AND FOLIO = ?"));
    emitido.Reutilizable();
    emitido << serie << folio;
    if (!emitido.Ejecutar()) {
        error = emitido.Error();
        return false;
    }
    if (!emitido.Siguiente() || emitido.Valor(0).toString().trimmed().isEmpty() || emitido.Valor(1).isNull())
        return true;
    ComprobanteCfdi40::TipoSerie tipo;
    if (!ComprobanteCfdi40::TipoDeSerie(serie, tipo, error))
        return false;
    bytes = emitido.Valor(1).toByteArray();
    carpeta = tipo.carpeta;
    hay = true;
    return true;
}

bool EscribirXml(const QString &serie, int folio, const QString &archivo, const QString &carpeta,
                 const QByteArray &bytes, QString *ruta, ErrorBD &error)
{
    return Escribir(serie, folio, archivo, carpeta, bytes, ruta, error);
}

bool CopiaEnviada(const QString &serie, int folio, const QString &sello, QByteArray &copia, ErrorBD &error)
{
    copia.clear();
    Consulta q(QStringLiteral("SELECT XMLSELLADO FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ? "
                              "AND XMLSELLADO IS NOT NULL"));
    q << serie << folio;
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    const QString buscado = sello.trimmed();
    while (!buscado.isEmpty() && q.Siguiente()) {
        const QByteArray bytes = q.Valor(0).toByteArray();
        QDomDocument documento;
        if (documento.setContent(bytes) &&
            documento.documentElement().attribute(QStringLiteral("Sello")) == buscado) {
            copia = bytes;
            return true;
        }
    }
    return true;
}

bool XMLCFDI40(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, ErrorBD &error)
{
    return Xml(&ComprobanteCfdi40::Leer, serie, folio, bytes, carpeta, error);
}

bool XMLPagoCFDI40(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, ErrorBD &error)
{
    return Xml(&ReciboCfdi40::Leer, serie, folio, bytes, carpeta, error);
}

bool GenerarXMLCFDI40(const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error,
                      ComprobanteCfdi40::Lectura *arbol)
{
    return GenerarXml(&ComprobanteCfdi40::Leer, serie, folio, archivo, ruta, error, arbol);
}

bool GenerarXMLPagoCFDI40(const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error,
                          ComprobanteCfdi40::Lectura *arbol)
{
    return GenerarXml(&ReciboCfdi40::Leer, serie, folio, archivo, ruta, error, arbol);
}

bool GenerarYTimbrarCFDI40(const QString &serie, int folio, const QString &tipoDocumento,
                           ComprobanteCfdi40::Lectura *arbol)
{
    Lector leer = nullptr;
    if (tipoDocumento == QLatin1String("FACTURA") || tipoDocumento == QLatin1String("NOTA"))
        leer = &ComprobanteCfdi40::Leer;
    else if (tipoDocumento == QLatin1String("PAGO"))
        leer = &ReciboCfdi40::Leer;
    else
        return false;
    const QString documento = serie + QString::number(folio);
    QString ruta;
    ErrorBD error;
    bool delArbol = false;
    if (!GenerarXml(leer, serie, folio, QString(), &ruta, &error, arbol, &delArbol)) {
        Mensajes::Mostrar(QStringLiteral("No se pudo generar el XML del CFDI ") + documento + QStringLiteral(": ") +
                              Motivo(error),
                          Mensajes::Icono::Critico);
        return false;
    }
    if (!Mod_MultiPac::TimbrarMultiPac || !Mod_MultiPac::TimbrarMultiPac(ruta, serie, folio))
        return false;

    // The copy kept as issued is stored before the file is replaced, so a
    // file that cannot be written is rewritten later from it.
    QByteArray bytes;
    QString carpeta;
    bool timbrado = false;
    bool escrito = !delArbol || TimbrarArbol(serie, folio, *arbol, timbrado, error);
    if (escrito)
        escrito = timbrado ? BytesDe(*arbol, bytes, carpeta, error)
                           : EmitidoTrasTimbre(leer, serie, folio, bytes, carpeta, error);
    if (escrito) {
        Consulta u(QStringLiteral("UPDATE DATOSELECTRONICA SET XMLEMITIDO = ? WHERE SERIE = ? AND FOLIO = ?"));
        u.Reutilizable();
        u << bytes << serie << folio;
        escrito = u.Ejecutar();
        if (!escrito)
            error = u.Error();
    }
    escrito = escrito && Escribir(serie, folio, QString(), carpeta, bytes, nullptr, error);
    if (!escrito)
        Mensajes::Mostrar(QStringLiteral("El CFDI ") + documento +
                              QStringLiteral(" quedó timbrado, pero no se pudo escribir su XML: ") + Motivo(error),
                          Mensajes::Icono::Exclamacion);
    return true;
}

} // namespace Mod_ArchivoXML_40
