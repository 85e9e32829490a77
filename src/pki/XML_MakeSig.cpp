/*
 * Builds the signed XML request that cancels one electronic document by its UUID. Generar gathers
 * the issuer RFC, the certificate path, the UUID, the document's date and the series' output
 * folder from the database. It then bundles key and certificate into an owner-only temporary
 * PKCS#12 file and hands that to FirmarXMLCancelacion. That function reads the key back from the
 * bundle, takes the SHA-1 of the unsigned request, signs the canonical SignedInfo with RSA-SHA1,
 * and writes the request with an enveloped signature and the certificate. CarpetaAcuseCancelacion
 * is cleared on each run and set once the output folder is found to exist.
 */
#include "pki/XML_MakeSig.h"

#include "core/base/ArchivoEntero.h"
#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/db/SeriesDocumentos.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

#include <QDateTime>
#include <QDir>
#include <QFile>


namespace XML_MakeSig {

namespace {

const QString TituloCancelacion = QStringLiteral("ZORVATFAC");
const QString NsCancelacion = QStringLiteral("http://cancelacfd.sat.gob.mx");
const QString NsXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString NsXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString NsFirma = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

// Canonical XML writes these escapes and no others, so the same text is both
// the file and the digested form.
QString EscaparAtributo(const QString &valor)
{
    // Greater-than stays literal inside attributes, while tab, newline and carriage return become
    // character references.
    QString s;
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case u'&': s += QLatin1String("&amp;"); break;
        case u'<': s += QLatin1String("&lt;"); break;
        case u'"': s += QLatin1String("&quot;"); break;
        case u'\t': s += QLatin1String("&#x9;"); break;
        case u'\n': s += QLatin1String("&#xA;"); break;
        case u'\r': s += QLatin1String("&#xD;"); break;
        default: s += c;
        }
    }
    return s;
}

QString EscaparTexto(const QString &valor)
{
    // In text, quotes stay literal, and only carriage return among the whitespace characters is
    // escaped.
    QString s;
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case u'&': s += QLatin1String("&amp;"); break;
        case u'<': s += QLatin1String("&lt;"); break;
        case u'>': s += QLatin1String("&gt;"); break;
        case u'\r': s += QLatin1String("&#xD;"); break;
        default: s += c;
        }
    }
    return s;
}

QString InicioCancelacion(const SolicitudCancelacion &s)
{
    // Both the digested text and the written file start with this exact string, so the two cannot
    // differ in the root element or the folio.
    return QStringLiteral("<Cancelacion xmlns=\"") + NsCancelacion + QStringLiteral("\" xmlns:xsd=\"") + NsXsd +
           QStringLiteral("\" xmlns:xsi=\"") + NsXsi + QStringLiteral("\" Fecha=\"") + EscaparAtributo(s.fecha) +
           QStringLiteral("\" RfcEmisor=\"") + EscaparAtributo(s.rfcEmisor) + QStringLiteral("\">") +
           QStringLiteral("<Folios><UUID>") + EscaparTexto(s.uuid) + QStringLiteral("</UUID></Folios>");
}

// An empty element as the document writes it, or as Canonical XML renders it.
QString Elemento(const char *nombre, const char *algoritmo, bool canonico)
{
    // Canonical XML has no empty-element shorthand. The canonical form writes a start and an end
    // tag, such as <Transform Algorithm="..."></Transform>; the file writes <Transform
    // Algorithm="..." />.
    const QString n = QString::fromLatin1(nombre);
    const QString inicio = QLatin1Char('<') + n + QStringLiteral(" Algorithm=\"") + QString::fromLatin1(algoritmo);
    if (canonico)
        return inicio + QStringLiteral("\"></") + n + QLatin1Char('>');
    return inicio + QStringLiteral("\" />");
}

QString SignedInfo(const QString &digestValue, bool canonico)
{
    // SignedInfo canonicalized on its own carries the namespaces in scope from its ancestors:
    // Signature's default namespace plus xsd and xsi from Cancelacion. The written SignedInfo
    // inherits them instead, so only the canonical text declares them.
    QString s = canonico ? QStringLiteral("<SignedInfo xmlns=\"") + NsFirma + QStringLiteral("\" xmlns:xsd=\"") +
                               NsXsd + QStringLiteral("\" xmlns:xsi=\"") + NsXsi + QStringLiteral("\">")
                         : QStringLiteral("<SignedInfo>");
    s += Elemento("CanonicalizationMethod", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315", canonico);
    s += Elemento("SignatureMethod", "http://www.w3.org/2000/09/xmldsig#rsa-sha1", canonico);
    s += QStringLiteral("<Reference URI=\"\"><Transforms>");
    s += Elemento("Transform", "http://www.w3.org/2000/09/xmldsig#enveloped-signature", canonico);
    s += QStringLiteral("</Transforms>");
    s += Elemento("DigestMethod", "http://www.w3.org/2000/09/xmldsig#sha1", canonico);
    s += QStringLiteral("<DigestValue>") + digestValue + QStringLiteral("</DigestValue></Reference></SignedInfo>");
    return s;
}

void Critico(const QString &texto, const QString &titulo = Mensajes::TituloAplicacion)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Critico, Mensajes::Botones::Aceptar, titulo);
}

std::optional<QString> UnValor(const QString &sql, const QVariantList &valores, ErrorBD &error)
{
    Consulta q(sql);
    for (const QVariant &v : valores)
        q << v;
    if (!q.Ejecutar()) {
        error = q.Error();
        return std::nullopt;
    }
    // nullopt covers a failed query, which also fills error, and a query with no row, which leaves
    // error as it was.
    if (!q.Siguiente())
        return std::nullopt;
    return q.Valor(0).toString();
}

} // namespace

QString TextoCancelacion(const SolicitudCancelacion &solicitud)
{
    // The request without Signature is what the enveloped-signature transform leaves of the
    // written file, so its SHA-1 is the DigestValue.
    return InicioCancelacion(solicitud) + QStringLiteral("</Cancelacion>");
}

std::unique_ptr<QTemporaryFile> CrearArchivoPFX(const QString &rutaLlave, const QString &rutaCertificado,
                                                const QByteArray &password)
{
    // Both are read before any file exists; if either fails, nothing is created.
    const auto llave = LlaveEnMemoria::Llave(rutaLlave, password);
    const auto certificado = PKI::Certificado::LeerArchivo(rutaCertificado);
    if (!llave || !certificado)
        return nullptr;
    PKI::BufferSeguro pfx(PKI::CrearPKCS12(*llave, *certificado, password));
    if (pfx.datos().isEmpty())
        return nullptr;
    // QTemporaryFile replaces the six X with unique characters and deletes the file when the
    // object is destroyed. The caller must keep the pointer alive for as long as it uses the file.
    auto archivo = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("kantelo-XXXXXX.pfx")));
    if (!archivo->open())
        return nullptr;
    // The bundle holds the private key, so owner-only permissions are set before any byte is
    // written.
    archivo->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write or a failed flush discards the file. On success the file is closed but stays
    // on disk until the object is destroyed.
    if (archivo->write(pfx.datos()) != pfx.datos().size() || !archivo->flush())
        return nullptr;
    archivo->close();
    return archivo;
}

bool FirmarXMLCancelacion(const QString &rutaSalida, const SolicitudCancelacion &solicitud,
                          const QString &rutaCertificado, const QString &rutaPFX, QByteArray &password)
{
    struct AlSalir {
        QByteArray &password;
        // Runs on every return path, so the caller's password is emptied whether signing succeeds
        // or not.
        ~AlSalir() { BorrarTextoSeguro(password); }
    } borrar{password};

    const QString sinFirma = TextoCancelacion(solicitud);
    // The digest is taken over UTF-8, the encoding Canonical XML uses. The declaration and byte
    // order mark added later lie outside the digested text.
    const QString digestValue = VARIABLESPKI::Base64DesdeBytes(PKI::Sha1(sinFirma.toUtf8()));

    std::optional<PKI::LlavePrivada> llave;
    {
        QFile f(rutaPFX);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        PKI::BufferSeguro pfx(f.readAll());
        llave = PKI::LeerLlaveDePKCS12(pfx.vista(), password);
    }
    if (!llave)
        return false;
    // The signature covers the canonical SignedInfo. A verifier canonicalizes the written form
    // back into this text.
    const QByteArray firma = llave->Firmar(SignedInfo(digestValue, true).toUtf8(), PKI::Resumen::Sha1);
    llave.reset();
    if (firma.isEmpty())
        return false;

    const auto certificado = PKI::Certificado::LeerArchivo(rutaCertificado);
    if (!certificado)
        return false;
    // X509SerialNumber takes the serial read as digits, not the hexadecimal serial.
    const QString numeroSerie = certificado->NumeroCertificado();
    const QString certificadoB64 = certificado->Base64();
    if (numeroSerie.isEmpty() || certificadoB64.isEmpty())
        return false;

    // Signature sits after Folios inside Cancelacion, so removing it leaves exactly
    // TextoCancelacion. The issuer name joins the issuer's attributes with commas, in certificate
    // order.
    const QString documento =
        QStringLiteral("<?xml version=\"1.0\" ?>") + InicioCancelacion(solicitud) +
        QStringLiteral("<Signature xmlns=\"") + NsFirma + QStringLiteral("\">") + SignedInfo(digestValue, false) +
        QStringLiteral("<SignatureValue>") + VARIABLESPKI::Base64DesdeBytes(firma) +
        QStringLiteral("</SignatureValue><KeyInfo><X509Data><X509IssuerSerial><X509IssuerName>") +
        EscaparTexto(certificado->EmisorTexto(QStringLiteral(","))) +
        QStringLiteral("</X509IssuerName><X509SerialNumber>") + EscaparTexto(numeroSerie) +
        QStringLiteral("</X509SerialNumber></X509IssuerSerial><X509Certificate>") + certificadoB64 +
        QStringLiteral("</X509Certificate></X509Data></KeyInfo></Signature></Cancelacion>");

    // The file is written as UTF-8 with a byte order mark and a closing CRLF. Neither lies inside
    // the root element that was digested.
    if (!ModEstandar::EscribirArchivoEntero(rutaSalida, QByteArrayLiteral("\xEF\xBB\xBF") +
                                                            documento.toUtf8() + QByteArrayLiteral("\r\n"))) {
        Critico(QStringLiteral("Failed to create XML file"));
        return false;
    }
    return true;
}

namespace {

bool Generar(const QString &serie, int folio, const QString &tabla, ErrorBD &fallo)
{
    // Cleared first, so a failed run leaves no folder from an earlier run.
    CarpetaAcuseCancelacion.clear();
    const SeriesDocumentos::Clase *tipo = SeriesDocumentos::ClaseDeTabla(tabla);
    // An unknown table returns false with no message and no database error.
    if (tipo == nullptr)
        return false;

    const VARIABLESPKI::Credenciales credenciales = VARIABLESPKI::CredencialesSello();
    if (!credenciales.leidas) {
        fallo = credenciales.error;
        return false;
    }
    Consulta varsis(QStringLiteral("SELECT ARCHCERTIFICADO, RFC FROM VARSIS"));
    if (!varsis.Ejecutar()) {
        fallo = varsis.Error();
        return false;
    }
    // A missing VARSIS row returns false with fallo empty, as does a missing UUID or date below.
    if (!varsis.Siguiente())
        return false;
    const QString rutaCertificado = VARIABLESPKI::RutaArchivo(varsis.Valor(0).toString());

    SolicitudCancelacion solicitud;
    solicitud.rfcEmisor = varsis.Valor(1).toString();
    const auto uuid = UnValor(QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"),
                              {serie, folio}, fallo);
    if (!uuid)
        return false;
    // The table name comes from the fixed list of kinds, never from the caller's text.
    Consulta fecha(QStringLiteral("SELECT FECHA FROM ") + QLatin1String(tipo->tabla) +
                   QStringLiteral(" WHERE SERIE = ? AND FOLIO = ?"));
    fecha << serie << folio;
    if (!fecha.Ejecutar()) {
        fallo = fecha.Error();
        return false;
    }
    if (!fecha.Siguiente())
        return false;
    solicitud.uuid = *uuid;
    // The request is dated with the document's stored FECHA, not with the current time.
    solicitud.fecha = fecha.Valor(0).toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));

    QString carpeta;
    if (!SeriesDocumentos::CarpetaDeSerie(*tipo, serie, carpeta, fallo))
        return false;
    // A blank or missing folder stops the run with a message under the cancellation title.
    if (carpeta.trimmed().isEmpty() || !QDir(carpeta).exists()) {
        Critico(QStringLiteral("No existe la carpeta de salida de la serie ") + serie, TituloCancelacion);
        return false;
    }
    CarpetaAcuseCancelacion = carpeta;
    // Series "A" with folio 15 gives CancelXMLA15.xml inside the series folder.
    const QString rutaFinal =
        QDir(carpeta).filePath(QStringLiteral("CancelXML") + serie + QString::number(folio) + QStringLiteral(".xml"));

    std::unique_ptr<QTemporaryFile> pfx =
        CrearArchivoPFX(credenciales.rutaLlave, rutaCertificado, credenciales.password.datos());
    if (!pfx) {
        Mensajes::Mostrar(QStringLiteral("El Archivo Especificado en : ") +
                              QDir::temp().filePath(QStringLiteral("kantelo-XXXXXX.pfx")) +
                              QStringLiteral(" de Zorvat No Existe o no Contiene el Archivo"),
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, TituloCancelacion);
        Critico(QStringLiteral("Error al crear el Archivo PFX"), TituloCancelacion);
        return false;
    }
    // A copy that shares the credentials' bytes: the signing empties it and
    // the credentials wipe the bytes when they go.
    QByteArray password = credenciales.password.datos();
    const bool firmado = FirmarXMLCancelacion(rutaFinal, solicitud, rutaCertificado, pfx->fileName(), password);
    // The temporary bundle is deleted whether signing succeeded or failed, before any message
    // appears.
    pfx->remove();
    pfx.reset();
    if (!firmado) {
        Critico(QStringLiteral("Error al Crear el Archivo XML con la Firma"), TituloCancelacion);
        return false;
    }
    return true;
}

} // namespace

bool GenerarXMLCancelacion(const QString &serie, int folio, const QString &tabla, ErrorBD *error)
{
    ErrorBD fallo;
    const bool generado = Generar(serie, folio, tabla, fallo);
    // fallo carries only database errors; other failures return false with it empty.
    Anotar(error, fallo);
    return generado;
}

bool EscribirArchivo(const QString &ruta, const QString &texto)
{
    // Plain UTF-8, without the byte order mark the signed request gets.
    return ModEstandar::EscribirArchivoEntero(ruta, texto.toUtf8());
}

void BorrarTextoSeguro(QString &texto)
{
    PKI::Borrar(texto);
}

void BorrarTextoSeguro(QByteArray &texto)
{
    PKI::Borrar(texto);
}

} // namespace XML_MakeSig
