/*
 * Builds fiscal stamps (TimbreFiscalDigital 1.1 and 1.0) signed with the test SAT key, and checks
 * CFDI files with xmllint and xsltproc. For 1.1, Timbre reads the CFDI's Sello, and TimbreDeSello
 * assembles the stamp without SelloSAT. It then obtains that stamp's original string through the
 * SAT XSLT, signs it with SHA-256, and reassembles the stamp with the signature. InstalarTimbrado
 * replaces Mod_MultiPac::TimbrarMultiPac with a function that stamps and stores results, and
 * OlvidarIntento clears the module flags a stamping attempt leaves behind.
 */
#include "FabricaTimbres.h"

#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCertificados.h"

#include "pac/ModPAC.h"
#include "pac/Mod_MultiPac.h"
#include "pki/PKI.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace FabricaTimbres {

namespace {

// Produces text with a leading space and an HTML-escaped value, so quotes and ampersands in values
// keep the XML well formed.
QString Atributo(const QString &nombre, const QString &valor)
{
    return QLatin1Char(' ') + nombre + QStringLiteral("=\"") + valor.toHtmlEscaped() + QLatin1Char('"');
}

// Attributes always go in the same order. Leyenda is omitted entirely when empty, rather than
// written as an empty attribute.
QString Armar(const Opciones &o, const QString &selloCfd, const QString &selloSat)
{
    QString texto = QStringLiteral(
        "<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.sat.gob.mx/TimbreFiscalDigital "
        "http://www.sat.gob.mx/sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd\"");
    texto += Atributo(QStringLiteral("Version"), o.version) + Atributo(QStringLiteral("UUID"), o.uuid) +
             Atributo(QStringLiteral("FechaTimbrado"), o.fechaTimbrado) +
             Atributo(QStringLiteral("RfcProvCertif"), o.rfcProvCertif);
    if (!o.leyenda.isEmpty())
        texto += Atributo(QStringLiteral("Leyenda"), o.leyenda);
    texto += Atributo(QStringLiteral("SelloCFD"), selloCfd) +
             Atributo(QStringLiteral("NoCertificadoSAT"), NoCertificadoSAT) +
             Atributo(QStringLiteral("SelloSAT"), selloSat) + QStringLiteral("/>");
    return texto;
}

// The 1.0 form uses lowercase attribute names, a fixed version "1.0", and neither RfcProvCertif
// nor Leyenda.
QString Armar10(const Opciones &o, const QString &selloCfd, const QString &selloSat)
{
    return QStringLiteral(
               "<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:schemaLocation=\"http://www.sat.gob.mx/TimbreFiscalDigital "
               "http://www.sat.gob.mx/sitio_internet/TimbreFiscalDigital/TimbreFiscalDigital.xsd\"") +
           Atributo(QStringLiteral("version"), QStringLiteral("1.0")) + Atributo(QStringLiteral("UUID"), o.uuid) +
           Atributo(QStringLiteral("FechaTimbrado"), o.fechaTimbrado) + Atributo(QStringLiteral("selloCFD"), selloCfd) +
           Atributo(QStringLiteral("noCertificadoSAT"), NoCertificadoSAT) +
           Atributo(QStringLiteral("selloSAT"), selloSat) + QStringLiteral("/>");
}

} // namespace

QString Timbre10DeSello(const QString &selloCfd, const Opciones &opciones)
{
    const QString sello = opciones.selloCfd.isEmpty() ? selloCfd : opciones.selloCfd;
    // The 1.0 original string is assembled by hand as
    // ||1.0|UUID|FechaTimbrado|sello|NoCertificadoSAT|| instead of through an XSLT.
    const QString cadena = QStringLiteral("||1.0|") + opciones.uuid + u'|' + opciones.fechaTimbrado + u'|' + sello +
                           u'|' + NoCertificadoSAT + QStringLiteral("||");
    const auto llave = PKI::LlavePrivada::LeerArchivo(FabricaCertificados::KeySAT(), FabricaCertificados::PasswordSAT);
    // A key that cannot be read and a failed signature both end in an empty signature and an empty
    // result.
    const QByteArray firma = llave ? llave->Firmar(cadena.toUtf8(), PKI::Resumen::Sha1) : QByteArray();
    if (firma.isEmpty()) {
        qWarning() << "No se pudo sellar el timbre 1.0 de prueba";
        return {};
    }
    return Armar10(opciones, sello, QString::fromLatin1(firma.toBase64()));
}

// Validates against the schema first and runs the XSLT only if that passes. The first failing
// tool's stderr is the reason returned.
QString FalloCfdi40(const QString &ruta, const QString &cadena)
{
    QByteArray salida, errores;
    if (Herramienta(QStringLiteral("xmllint"),
                    {QStringLiteral("--noout"), QStringLiteral("--schema"), RutaSat(QStringLiteral("cfdi40-completo.xsd")),
                     ruta},
                    &salida, &errores) != 0)
        return QString::fromUtf8(errores);
    if (Herramienta(QStringLiteral("xsltproc"),
                    {RutaSat(QStringLiteral("cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt")), ruta}, &salida,
                    &errores) != 0)
        return QString::fromUtf8(errores);
    // The comparison is byte for byte, so even a trailing newline or a different encoding counts
    // as a mismatch.
    if (salida != cadena.toUtf8())
        return QStringLiteral("la cadena del XSLT es otra: ") + QString::fromUtf8(salida);
    return {};
}

QString RutaSat(const QString &relativa)
{
    return ArchivosSat::Ruta(relativa);
}

// Returns -1 when the program does not start, runs past 60 s, or crashes; otherwise it returns the
// exit code. Output is read only after the process finishes.
int Herramienta(const QString &programa, const QStringList &argumentos, QByteArray *salida, QByteArray *errores)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return -1;
    if (salida)
        *salida = p.readAllStandardOutput();
    if (errores)
        *errores = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray LeerArchivo(const QString &ruta)
{
    QFile f(ruta);
    // An unopenable file and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool EscribirArchivo(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    // A short write counts as failure as well as a failed open.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString SelloDeCfdi(const QString &rutaCfdi)
{
    QFile f(rutaCfdi);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(f.readAll()))
        return {};
    // Empty when the file cannot be opened or parsed, or when the root element has no Sello
    // attribute.
    return doc.documentElement().attribute(QStringLiteral("Sello"));
}

QByteArray CadenaTimbre(const QString &timbre)
{
    // The temporary directory and the stamp file in it are removed when the function returns. The
    // stamp is written out because xsltproc reads it from a file.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("tfd.xml"));
    if (!dir.isValid() || !EscribirArchivo(ruta, timbre.toUtf8()))
        return {};
    QByteArray salida, errores;
    if (Herramienta(QStringLiteral("xsltproc"),
                    {RutaSat(QStringLiteral("cfd/TimbreFiscalDigital/cadenaoriginal_TFD_1_1.xslt")), ruta},
                    &salida, &errores) != 0) {
        qWarning() << "xsltproc:" << errores;
        return {};
    }
    return salida;
}

QString TimbreDeSello(const QString &selloCfd, const Opciones &opciones)
{
    const QString sello = opciones.selloCfd.isEmpty() ? selloCfd : opciones.selloCfd;
    // SelloSAT is not part of the string it seals.
    const QByteArray cadena = CadenaTimbre(Armar(opciones, sello, QString()));
    const auto llave = PKI::LlavePrivada::LeerArchivo(FabricaCertificados::KeySAT(), FabricaCertificados::PasswordSAT);
    if (cadena.isEmpty() || !llave) {
        qWarning() << "No se pudo sellar el timbre de prueba";
        return {};
    }
    // Version 1.1 signs with SHA-256, while the 1.0 stamp uses SHA-1.
    const QByteArray firma = llave->Firmar(cadena, PKI::Resumen::Sha256);
    if (firma.isEmpty())
        return {};
    return Armar(opciones, sello, QString::fromLatin1(firma.toBase64()));
}

QString Timbre(const QString &rutaCfdi, const Opciones &opciones)
{
    const QString sello = SelloDeCfdi(rutaCfdi);
    // Fails only when both seals are missing; a non-empty opciones.selloCfd takes precedence in
    // TimbreDeSello anyway.
    if (sello.isEmpty() && opciones.selloCfd.isEmpty()) {
        qWarning() << "El CFDI no tiene Sello:" << rutaCfdi;
        return {};
    }
    return TimbreDeSello(sello, opciones);
}

void OlvidarIntento()
{
    Mod_MultiPac::EstadoHTTP.clear();
    Mod_MultiPac::RechazoLeido = false;
    ModPAC::MensajePAC.clear();
    ModPAC::TimbradoExitoso = false;
}

std::shared_ptr<Timbrado> InstalarTimbrado(const Timbrado &como)
{
    // The shared_ptr keeps the settings alive inside the installed function, and the returned copy
    // lets a test change responde afterwards.
    auto timbrado = std::make_shared<Timbrado>(como);
    Mod_MultiPac::TimbrarMultiPac = [timbrado](const QString &archivo, const QString &serie, int folio) {
        // When responde is off, nothing is stamped or written and the call reports failure.
        if (!timbrado->responde)
            return false;
        Opciones opciones;
        // With uuidPorFolio, each folio gets its own UUID; otherwise the Opciones default is used.
        if (timbrado->uuidPorFolio)
            opciones.uuid = UuidDeFolio(folio);
        const QString timbre = Timbre(archivo, opciones);
        // Stores the UUID and the stamp XML in every DATOSELECTRONICA row with that series and
        // folio. Returns false when the stamp is empty or the update fails.
        return !timbre.isEmpty() &&
               Ejecutar(
                   QStringLiteral(
                       "UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ? WHERE SERIE = ? AND FOLIO = ?"),
                   {opciones.uuid, timbre, serie, folio});
    };
    return timbrado;
}

QString UuidDeFolio(int folio)
{
    // The folio is padded to four digits, so folio 7 ends the text in 0007. rightJustified does
    // not truncate, so folios above 9999 make the last group longer.
    return QStringLiteral("6A1C0F3E-5B7D-4E2A-9C81-00000000") +
           QString::number(folio).rightJustified(4, u'0');
}

} // namespace FabricaTimbres
