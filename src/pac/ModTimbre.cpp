/*
 * Checks a provider's TimbreFiscalDigital, stores it on the document's DATOSELECTRONICA row and
 * builds the row's verification QR image. GuardarTimbre reads the text first. A provider error is
 * turned into a problem text, and the "already stamped" error leads to RecuperarTimbre. Inside one
 * transaction it then checks the document's seal and current UUID, writes the stamp only where no
 * other UUID is stored, and makes the image in a savepoint. Results are left in the shared
 * MensajePAC, TimbradoExitoso and UltimoErrorQR. The QR text is built either from the database
 * (TextoQRDocumento) or from a stamped CFDI (TextoQRCfdi). RegenerarImagenQR rebuilds the image
 * for a UUID already stored.
 */
#include "ModTimbre.h"

#include "CodigoQR.h"
#include "ModPAC.h"
#include "ModValidaPruebaTimbrado.h"

#include "core/base/Formato.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/SeriesDocumentos.h"
#include "core/db/Transaccion.h"

#include <QDomDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace ModTimbre {

namespace {

// Reason used when the image update did not change exactly one row, and when a failed image step
// left no reason of its own.
const QString ErrorImagen = u"Error al generar imagen CBB"_s;
// The provider's report that it stamped the document before: it keeps that
// stamp, and returns it when asked again.
const QString YaFueTimbrado = u"El documento ya fue timbrado."_s;
// Reason used when CodigoQR::Bmp gives no bytes.
const QString ErrorCodificar = u"Encode Error"_s;

// The pattern is anchored, so the whole value must match. For example, a UUID followed by a space
// fails.
bool Forma(const QString &valor, const char *patron)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(patron)))
        .match(valor)
        .hasMatch();
}

bool Rechazar(QString &motivo, const QString &texto)
{
    motivo = texto;
    return false;
}

// The first child of that local name in the parent's namespace.
QDomElement Hijo(const QDomElement &padre, const QString &nombre)
{
    for (QDomElement e = padre.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == nombre && e.namespaceURI() == padre.namespaceURI())
            return e;
    return {};
}

// "Problema: " (or "ProblemaRec: "), the document, and every value that a
// "Descripcion=" of the provider's report gives, each on its own line.
QString TextoProblema(const QString &encabezado, const QString &reporte, const QString &serie, int folio)
{
    // Serie and folio are joined without a separator: "A" and 12 give "Documento: A12".
    QString texto = encabezado + u"\r\nDocumento: "_s + serie + QString::number(folio);
    const QString marca = u"Descripcion="_s;
    qsizetype desde = 0;
    for (;;) {
        const qsizetype p = reporte.indexOf(marca, desde);
        if (p < 0)
            break;
        const qsizetype inicio = p + marca.size();
        // Each value ends at the first ">" or "/>" after the "=", whichever comes first. For
        // example, Descripcion="Sello mal"> gives "Sello mal" with its quotes kept. Without either
        // mark, the rest of the report is taken.
        qsizetype fin = reporte.indexOf(u'>', inicio);
        const qsizetype cierre = reporte.indexOf(u"/>"_s, inicio);
        if (fin < 0 || (cierre >= 0 && cierre < fin))
            fin = cierre;
        texto += u"\r\n"_s + (fin < 0 ? reporte.mid(inicio) : reporte.mid(inicio, fin - inicio));
        // The search resumes one character past the mark, so each "Descripcion=" adds one line. A
        // report without any gives only the header and document lines.
        desde = inicio + 1;
    }
    return texto;
}

// The document table: the one given, when it is a document table, or the
// one its series names through the branches.
bool TablaDocumento(const QString &serie, const QString &tabla, QString &resultado, QString &motivo)
{
    if (!tabla.isEmpty()) {
        const SeriesDocumentos::Clase *clase = SeriesDocumentos::ClaseDeTabla(tabla);
        if (!clase)
            return Rechazar(motivo, u"No es una tabla de documentos: "_s + tabla);
        // The registry's own spelling of the name is what TextoQRDocumento joins into its SQL,
        // never the caller's text.
        resultado = QLatin1String(clase->tabla);
        return true;
    }
    // An empty tabla means the table is found from the series through the branches.
    SeriesDocumentos::TipoSerie tipo;
    ErrorBD error;
    if (!SeriesDocumentos::TipoDeSerie(serie, tipo, error))
        return Rechazar(motivo, error.descripcion());
    if (!tipo.encontrada)
        return Rechazar(motivo, u"Ninguna sucursal declara la serie "_s + serie);
    resultado = tipo.tablaDocumento;
    return true;
}

bool EscribirErrorTimbrado(const QString &serie, int folio, const QString &texto)
{
    Consulta u(u"UPDATE DATOS_RESPONSE SET ERRORTIMBRADO = ? WHERE SERIE = ? AND FOLIO = ?"_s);
    u << texto << serie << folio;
    if (!u.Ejecutar())
        return false;
    // No row yet for the document: one is inserted. An empty texto clears an earlier reason.
    if (u.query().numRowsAffected() > 0)
        return true;
    Consulta i(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO, ERRORTIMBRADO) VALUES (?, ?, ?)"_s);
    i << serie << folio << texto;
    return i.Ejecutar();
}

QString YaTimbrado(const QString &serie, int folio, const QString &uuid)
{
    return u"El documento "_s + serie + QString::number(folio) + u" ya tiene el timbre "_s + uuid;
}

// Why the stamp's write changed no row: read inside the storage's
// transaction, so that PostgreSQL shows the stamp another workstation
// committed meanwhile.
QString TimbreGuardadoPorOtro(const QString &serie, int folio)
{
    Consulta q(u"SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    q << serie << folio;
    if (!q.Ejecutar())
        return q.Error().descripcion();
    // The first non-empty UUID names the stamp that won. Without one, the generic ErrorDatos is
    // returned.
    while (q.Siguiente()) {
        const QString uuid = q.Valor(0).toString().trimmed();
        if (!uuid.isEmpty())
            return YaTimbrado(serie, folio, uuid);
    }
    return ErrorDatos;
}

// The image of the document's text into IMGCBBPAC; the reason when it
// cannot be made or stored.
bool GuardarImagen(const QString &texto, const QString &serie, int folio, QString &motivo)
{
    const QByteArray bmp = CodigoQR::Bmp(texto);
    if (bmp.isEmpty())
        return Rechazar(motivo, ErrorCodificar);
    Consulta u(u"UPDATE DATOSELECTRONICA SET IMGCBBPAC = ? WHERE SERIE = ? AND FOLIO = ?"_s);
    u << bmp << serie << folio;
    if (!u.Ejecutar())
        return Rechazar(motivo, u.Error().descripcion());
    // No DATOSELECTRONICA row, or more than one, gives ErrorImagen.
    if (u.query().numRowsAffected() != 1)
        return Rechazar(motivo, ErrorImagen);
    return true;
}

// The QR part of a storage, in a savepoint of its transaction: the image,
// or its reason left in ERRORTIMBRADO. Whatever fails here, even a refused
// statement, is undone alone: the stamp the provider issued is kept, and
// its image can be made again from it. Empty when the image was stored.
QString ImagenOError(const QString &serie, int folio, const QString &tabla, const QString &uuid)
{
    QString motivo;
    {
        Transaccion punto(ModEstandar::ConexionPrincipal(), Transaccion::Anidada::PuntoGuardado);
        QString texto;
        if (!punto.Valida())
            motivo = punto.Error().descripcion();
        else if (TextoQRDocumento(serie, folio, tabla, uuid, texto, motivo) &&
                 GuardarImagen(texto, serie, folio, motivo)) {
            if (punto.Confirmar())
                return {};
            motivo = punto.Error().descripcion();
        }
    }
    if (motivo.isEmpty())
        motivo = ErrorImagen;
    // A savepoint of its own, so a refused write of ERRORTIMBRADO does not abort the stamp's
    // transaction.
    Transaccion punto(ModEstandar::ConexionPrincipal(), Transaccion::Anidada::PuntoGuardado);
    // Not written, the reason still reaches the try's record through
    // UltimoErrorQR.
    if (punto.Valida() && EscribirErrorTimbrado(serie, folio, motivo))
        (void)punto.Confirmar();
    return motivo;
}

} // namespace

bool LeerTimbre(const QString &texto, Timbre &timbre, QString &motivo)
{
    // Cleared first, so a refused text leaves no fields from an earlier read.
    timbre = {};
    QDomDocument doc;
    QString error;
    // Namespace-aware parsing, which the namespaceURI and localName checks below need.
    if (!doc.setContent(texto, true, &error))
        return Rechazar(motivo, u"El timbre no es XML: "_s + error);
    // The text goes into the CFDI as it is: one element, nothing around it.
    if (doc.childNodes().size() != 1 || !doc.firstChild().isElement())
        return Rechazar(motivo, u"El timbre no es un solo elemento"_s);
    const QDomElement e = doc.documentElement();
    if (e.namespaceURI() != EspacioTimbre || e.localName() != QLatin1String("TimbreFiscalDigital"))
        return Rechazar(motivo, u"El timbre no es un TimbreFiscalDigital"_s);
    // A missing attribute reads as empty and then fails its pattern; Leyenda is checked only when
    // present.
    const auto valor = [&e](const char *nombre) { return e.attribute(QString::fromLatin1(nombre)); };
    timbre = {valor("Version"),  valor("UUID"),     valor("FechaTimbrado"),    valor("RfcProvCertif"),
              valor("Leyenda"),  valor("SelloCFD"), valor("NoCertificadoSAT"), valor("SelloSAT")};
    if (timbre.version != QLatin1String("1.1"))
        return Rechazar(motivo, u"Versión del timbre no soportada: "_s + timbre.version);
    if (!Forma(timbre.uuid, "[a-f0-9A-F]{8}-[a-f0-9A-F]{4}-[a-f0-9A-F]{4}-[a-f0-9A-F]{4}-[a-f0-9A-F]{12}"))
        return Rechazar(motivo, u"UUID inválido: "_s + timbre.uuid);
    // Shape only: years 2010 to 2099, then date, "T" and time, with nothing after the seconds.
    if (!Forma(timbre.fechaTimbrado, "20[1-9][0-9]-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])T"
                                     "([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]"))
        return Rechazar(motivo, u"FechaTimbrado inválida: "_s + timbre.fechaTimbrado);
    // Twelve characters: three letters (including "&" or Ñ), six date digits, two alphanumerics
    // and a digit or "A".
    if (!Forma(timbre.rfcProvCertif, "[A-Z&\u00D1]{3}[0-9]{2}(0[1-9]|1[012])(0[1-9]|[12][0-9]|3[01])[A-Z0-9]{2}[0-9A]"))
        return Rechazar(motivo, u"RfcProvCertif inválido: "_s + timbre.rfcProvCertif);
    if (e.hasAttribute(u"Leyenda"_s) && (timbre.leyenda.size() < 12 || timbre.leyenda.size() > 150))
        return Rechazar(motivo, u"Leyenda inválida"_s);
    if (!Forma(timbre.noCertificadoSat, "[0-9]{20}"))
        return Rechazar(motivo, u"NoCertificadoSAT inválido: "_s + timbre.noCertificadoSat);
    // Base64 alphabet, ending in at most two "=".
    for (const QString *sello : {&timbre.selloCfd, &timbre.selloSat})
        if (!Forma(*sello, "[A-Za-z0-9+/]+={0,2}"))
            return Rechazar(motivo, u"Sello inválido en el timbre"_s);
    return true;
}

const Ajuste<QString> &PaginaVerificacion()
{
    // Built once on first use; the setting's value is read at each valor() call.
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"PaginaVerificacionCFDI"_s,
                                        u"https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx"_s);
    return ajuste;
}

QString TotalQR(const Decimal &total)
{
    return Formato(total, u"#################0.00####"_s);
}

QString TextoQR(const QString &uuid, const QString &rfcEmisor, const QString &rfcReceptor, const Decimal &total,
                const QString &sello)
{
    // Only the last eight characters of the seal go into fe; a shorter seal is used whole.
    return PaginaVerificacion().valor() + u"?id="_s + uuid + u"&re="_s + rfcEmisor + u"&rr="_s + rfcReceptor +
           u"&tt="_s + TotalQR(total) + u"&fe="_s + sello.right(8);
}

bool TextoQRDocumento(const QString &serie, int folio, const QString &tabla, const QString &uuid, QString &texto,
                      QString &motivo)
{
    QString nombre;
    if (!TablaDocumento(serie, tabla, nombre, motivo))
        return false;
    // The INNER JOIN means a document without a DATOSELECTRONICA row reads as missing.
    Consulta doc(u"SELECT COALESCE(F.RFC, ''), F.TOTAL, COALESCE(D.SELLO, '') FROM "_s + nombre +
                 u" F INNER JOIN DATOSELECTRONICA D ON D.FOLIO = F.FOLIO AND D.SERIE = F.SERIE "
                 "WHERE F.FOLIO = ? AND F.SERIE = ?"_s);
    doc << folio << serie;
    doc.NumerosExactos();
    if (!doc.Ejecutar())
        return Rechazar(motivo, doc.Error().descripcion());
    if (!doc.Siguiente())
        return Rechazar(motivo, u"No existe el documento "_s + serie + QString::number(folio) + u" en "_s + nombre);
    const QString receptor = ModEstandar::SinBlancosAlrededor(doc.Valor(0).toString());
    const Decimal total = ModEstandar::LeerImporte(doc.Valor(1), 6);
    const QString sello = doc.Valor(2).toString().trimmed();
    if (!total.Valido())
        return Rechazar(motivo, u"El total del documento no es un número"_s);

    // With several VARSIS rows, the lowest RFC in sort order is the issuer's.
    Consulta emisor(u"SELECT COALESCE(RFC, '') FROM VARSIS ORDER BY RFC LIMIT 1"_s);
    if (!emisor.Ejecutar())
        return Rechazar(motivo, emisor.Error().descripcion());
    if (!emisor.Siguiente())
        return Rechazar(motivo, u"No hay datos del emisor"_s);
    texto = TextoQR(uuid, ModEstandar::SinBlancosAlrededor(emisor.Valor(0).toString()), receptor, total, sello);
    return true;
}

bool TextoQRCfdi(const QString &cfdi, QString &texto, QString &motivo)
{
    QDomDocument doc;
    QString error;
    if (!doc.setContent(cfdi, true, &error))
        return Rechazar(motivo, u"El CFDI no es XML: "_s + error);
    const QDomElement raiz = doc.documentElement();
    // Emisor and Receptor must be direct children of the root in its namespace, and there must be
    // exactly one TimbreFiscalDigital anywhere in the document.
    const QDomElement emisor = Hijo(raiz, u"Emisor"_s);
    const QDomElement receptor = Hijo(raiz, u"Receptor"_s);
    const QDomNodeList timbres = doc.elementsByTagNameNS(EspacioTimbre, u"TimbreFiscalDigital"_s);
    const std::optional<Decimal> total = Decimal::Interpretar(raiz.attribute(u"Total"_s));
    if (raiz.localName() != QLatin1String("Comprobante") || emisor.isNull() || receptor.isNull() ||
        timbres.size() != 1 || !total)
        return Rechazar(motivo, u"El CFDI timbrado no tiene los datos del código QR"_s);
    texto = TextoQR(timbres.at(0).toElement().attribute(u"UUID"_s), emisor.attribute(u"Rfc"_s),
                    receptor.attribute(u"Rfc"_s), *total, raiz.attribute(u"Sello"_s));
    return true;
}

bool RegenerarImagenQR(const QString &serie, int folio, const QString &tabla)
{
    Consulta q(u"SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    q << serie << folio;
    // Without a stored UUID nothing is built, and UltimoErrorQR keeps its value.
    if (!q.Ejecutar() || !q.Siguiente() || q.Valor(0).toString().trimmed().isEmpty())
        return false;
    const QString uuid = q.Valor(0).toString().trimmed();
    Transaccion t;
    QString motivo, texto;
    // Image and the cleared ERRORTIMBRADO are committed together or not at all.
    if (!t.Valida() || !TextoQRDocumento(serie, folio, tabla, uuid, texto, motivo) ||
        !GuardarImagen(texto, serie, folio, motivo) || !EscribirErrorTimbrado(serie, folio, QString()) ||
        !t.Confirmar()) {
        UltimoErrorQR = motivo;
        return false;
    }
    UltimoErrorQR.clear();
    return true;
}

QString TextoRechazo(const QString &texto, const QString &serie, int folio)
{
    Timbre t;
    QString motivo;
    const QString reporte = texto.trimmed();
    // Empty when the text is a valid stamp, has no "Error", or is the "already stamped" report,
    // which GuardarTimbre recovers from.
    if (LeerTimbre(reporte, t, motivo) || !reporte.contains(u"Error"_s))
        return {};
    const QString problema = TextoProblema(u"Problema: "_s, reporte, serie, folio);
    return problema.contains(YaFueTimbrado) ? QString() : problema;
}

} // namespace ModTimbre

namespace ModPAC {

bool GuardarTimbre(const QString &timbre, const QString &serie, int folio, const QString &tabla, bool avisoLeyendaPrueba)
{
    using namespace ModTimbre;
    // Reset before any early return, so a refused stamp never leaves an earlier success standing.
    TimbradoExitoso = false;
    UltimoErrorQR.clear();
    Timbre t;
    QString motivo;
    QString texto = timbre.trimmed();
    // The text is read first: a Base64 seal may well contain "Error".
    if (!LeerTimbre(texto, t, motivo)) {
        if (!texto.contains(u"Error"_s)) {
            MensajePAC = ErrorDatos;
            return false;
        }
        MensajePAC = TextoProblema(u"Problema: "_s, texto, serie, folio);
        if (!MensajePAC.contains(YaFueTimbrado))
            return false;
        // Without a RecuperarTimbre hook the recovered text is empty. It then fails LeerTimbre,
        // and MensajePAC holds only the "ProblemaRec" header and document lines.
        const QString recuperado = RecuperarTimbre ? RecuperarTimbre(serie, folio).trimmed() : QString();
        if (!LeerTimbre(recuperado, t, motivo)) {
            MensajePAC = TextoProblema(u"ProblemaRec: "_s, recuperado, serie, folio);
            return false;
        }
        // The recovered text, not the error report, is what gets stored in TIMBRADO.
        texto = recuperado;
    }

    Transaccion transaccion;
    if (!transaccion.Valida()) {
        MensajePAC = transaccion.Error().descripcion();
        return false;
    }
    Consulta actual(u"SELECT COALESCE(SELLO, ''), COALESCE(UUID, '') FROM DATOSELECTRONICA "
                    "WHERE SERIE = ? AND FOLIO = ?"_s);
    actual << serie << folio;
    if (!actual.Ejecutar()) {
        MensajePAC = actual.Error().descripcion();
        return false;
    }
    // The stamp's SelloCFD must equal the seal stored for this document. A stamp of another
    // document, or a missing row, ends with ErrorDatos.
    if (!actual.Siguiente() || actual.Valor(0).toString().trimmed() != t.selloCfd) {
        MensajePAC = ErrorDatos;
        return false;
    }
    const QString uuidAnterior = actual.Valor(1).toString().trimmed();
    // The same UUID in any case passes, so storing the stamp again is allowed.
    if (!uuidAnterior.isEmpty() && uuidAnterior.compare(t.uuid, Qt::CaseInsensitive) != 0) {
        MensajePAC = YaTimbrado(serie, folio, uuidAnterior);
        return false;
    }
    // Releases the read's result set before the update on the same connection.
    actual.query().finish();
    // The read above takes no lock: on PostgreSQL another workstation may
    // store its stamp between the read and this write. The condition keeps
    // the first stamp, which the authority already holds as valid.
    Consulta u(u"UPDATE DATOSELECTRONICA SET TIMBRADO = ?, SELLOSAT = ?, CERTIFICADOSAT = ?, FECHATIMBRADO = ?, "
               "UUID = ? WHERE SERIE = ? AND FOLIO = ? AND (UUID IS NULL OR TRIM(UUID) = '' OR "
               "UPPER(TRIM(UUID)) = UPPER(?))"_s);
    // The UUID is bound twice: once as the new value and once for the condition's last
    // placeholder.
    u << texto << t.selloSat << t.noCertificadoSat << t.fechaTimbrado << t.uuid << serie << folio << t.uuid;
    if (!u.Ejecutar()) {
        MensajePAC = u.Error().descripcion();
        return false;
    }
    // Zero rows means another stamp was stored after the read; more than one means duplicate rows.
    // Both undo the write.
    if (u.query().numRowsAffected() != 1) {
        MensajePAC = u.query().numRowsAffected() == 0 ? TimbreGuardadoPorOtro(serie, folio) : ErrorDatos;
        transaccion.Deshacer();
        return false;
    }
    // Runs inside the open transaction; a failed image is undone in its savepoint and does not
    // stop the stamp's commit.
    const QString errorQR = ImagenOError(serie, folio, tabla, t.uuid);
    if (!transaccion.Confirmar()) {
        // Falls back to Transaccion::ErrorTerminada when the failed commit recorded no error of
        // its own.
        MensajePAC = transaccion.Error().hay() ? transaccion.Error().descripcion()
                                               : Transaccion::ErrorTerminada().descripcion();
        return false;
    }
    // Set only after the commit, together with the image's reason (empty when it was stored).
    TimbradoExitoso = true;
    UltimoErrorQR = errorQR;
    // The test-legend check runs only when the image was stored and the caller asked for it.
    if (errorQR.isEmpty() && avisoLeyendaPrueba)
        ModValidaPruebaTimbrado::ValidaPruebaTimbrado(texto);
    return true;
}

// Stores the image of a given text directly, without a transaction or a QR text built here; the
// reason goes to MensajePAC.
bool GenerarImagenQR(const QString &texto, const QString &serie, int folio)
{
    QString motivo;
    if (!ModTimbre::GuardarImagen(texto, serie, folio, motivo)) {
        MensajePAC = motivo;
        return false;
    }
    return true;
}

} // namespace ModPAC
