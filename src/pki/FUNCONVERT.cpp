#include "pki/FUNCONVERT.h"

#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

namespace FUNCONVERT {

namespace {

const QString TituloSello = QStringLiteral("Generador de Sello");

// The 3.0 and 3.2 standards seal over SHA-1, the later ones over SHA-256;
// the string's head says which it is.
PKI::Resumen TipoResumen(const QString &cadena)
{
    return cadena.startsWith(QLatin1String("||3.0|")) || cadena.startsWith(QLatin1String("||3.2|"))
               ? PKI::Resumen::Sha1
               : PKI::Resumen::Sha256;
}

// The seal signs the digest of the string's UTF-8 bytes.
QByteArray ResumenDe(const QString &cadena)
{
    return TipoResumen(cadena) == PKI::Resumen::Sha1 ? PKI::Sha1(cadena.toUtf8()) : PKI::Sha256(cadena.toUtf8());
}

// A key that did not open (a missing file or another password) is the
// user's certificate fault.
QString Sellar(const QByteArray &resumen, PKI::Resumen tipo, const PKI::LlavePrivada *llave)
{
    if (llave == nullptr) {
        Mensajes::Mostrar(QStringLiteral("La contraseña no corresponde al archivo key"), Mensajes::Icono::Informacion,
                          Mensajes::Botones::Aceptar, TituloSello);
        return {};
    }
    return VARIABLESPKI::Base64DesdeBytes(llave->FirmarResumen(resumen, tipo));
}

// A certificate that could not be read comes as nullptr.
QString Verificar(const QString &sello, const PKI::Certificado *certificado, const QByteArray &resumenCadena,
                  PKI::Resumen tipo)
{
    const QByteArray bytes = VARIABLESPKI::BytesDesdeBase64(sello);
    if (sello.isEmpty()) {
        Mensajes::Mostrar(QStringLiteral("A ocurrido un error en su certificado, archivo key o contraseña"),
                          Mensajes::Icono::Ninguno);
        return {};
    }
    if (certificado == nullptr) {
        Mensajes::Mostrar(QStringLiteral("El certificado no corresponde a la llave proporcionada"),
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, TituloSello);
        return {};
    }
    if (certificado->BytesModulo() != bytes.size()) {
        Mensajes::Mostrar(QStringLiteral("Key length does not match length of signature block"),
                          Mensajes::Icono::Critico);
        return {};
    }
    // Recovering the digest alone would accept any seal the key ever made;
    // it must be the digest of this string.
    const QByteArray resumen = certificado->RecuperarResumen(bytes, tipo);
    if (resumen.isEmpty() || resumen != resumenCadena) {
        Mensajes::Mostrar(QStringLiteral("A ocurrido un error en su certificado,archivo key o contraseña"),
                          Mensajes::Icono::Ninguno);
        return {};
    }
    return VARIABLESPKI::HexDesdeBytes(resumen);
}

// The kept key of the VARSIS files; nullptr (no message) when VARSIS could
// not be read.
std::shared_ptr<const PKI::LlavePrivada> LlaveDeVarsis(bool &leida, ErrorBD *error)
{
    const VARIABLESPKI::Credenciales credenciales = VARIABLESPKI::CredencialesSello();
    leida = credenciales.leidas;
    if (!leida) {
        Anotar(error, credenciales.error);
        return nullptr;
    }
    return LlaveEnMemoria::Llave(credenciales.rutaLlave, credenciales.password.vista());
}

// The certificate of VARSIS; nullptr (no message) when VARSIS has no row or
// could not be read.
std::shared_ptr<const PKI::Certificado> CertificadoDeVarsis(bool &leido, ErrorBD *error)
{
    leido = false;
    Consulta q(QStringLiteral("SELECT ARCHCERTIFICADO FROM VARSIS"));
    q.Reutilizable();
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return nullptr;
    }
    if (!q.Siguiente())
        return nullptr;
    leido = true;
    return LlaveEnMemoria::LlavePublica(VARIABLESPKI::RutaArchivo(q.Valor(0).toString()));
}

} // namespace

QString GenerarSello(const QString &cadena, ErrorBD *error)
{
    Anotar(error, {});
    bool leida = false;
    const auto llave = LlaveDeVarsis(leida, error);
    return leida ? Sellar(ResumenDe(cadena), TipoResumen(cadena), llave.get()) : QString();
}

QString GenerarSelloConLlave(const QString &cadena, const QString &password, const QString &archivoLlave)
{
    // Files being tried out before they are stored: read once, never kept.
    const PKI::BufferSeguro bytes(VARIABLESPKI::BytesDeClave(password));
    const auto llave = VARIABLESPKI::LeerLlavePrivada(VARIABLESPKI::RutaArchivo(archivoLlave), bytes.datos());
    return Sellar(ResumenDe(cadena), TipoResumen(cadena), llave ? &*llave : nullptr);
}

QString VerificarSello(const QString &sello, const QString &cadena, ErrorBD *error)
{
    Anotar(error, {});
    bool leido = false;
    const auto certificado = CertificadoDeVarsis(leido, error);
    return leido ? Verificar(sello, certificado.get(), ResumenDe(cadena), TipoResumen(cadena)) : QString();
}

QString VerificarSelloConCertificado(const QString &sello, const QString &archivoCertificado, const QString &cadena)
{
    // Files being tried out before they are stored: read once, never kept.
    const auto certificado = VARIABLESPKI::LlavePublicaDeCertificado(VARIABLESPKI::RutaArchivo(archivoCertificado));
    return Verificar(sello, certificado ? &*certificado : nullptr, ResumenDe(cadena), TipoResumen(cadena));
}

void SellarYVerificar(const QString &cadena, const QString &rfcEmisor, QString &sello, QString &resumen,
                      QString &rechazo, ErrorBD *error)
{
    Anotar(error, {});
    sello.clear();
    resumen.clear();
    rechazo.clear();
    ErrorBD fallo;
    bool leido = false;
    const auto certificado = CertificadoDeVarsis(leido, &fallo);
    if (fallo.hay()) {
        Anotar(error, fallo);
        return;
    }
    // An unreadable certificate is the verification's to report, below.
    if (certificado) {
        rechazo = RechazoRFC(certificado->RFCSujeto(), rfcEmisor);
        if (!rechazo.isEmpty())
            return;
    }
    const QByteArray resumenCadena = ResumenDe(cadena);
    bool leida = false;
    const auto llave = LlaveDeVarsis(leida, error);
    if (!leida)
        return;
    sello = Sellar(resumenCadena, TipoResumen(cadena), llave.get());
    if (leido)
        resumen = Verificar(sello, certificado.get(), resumenCadena, TipoResumen(cadena));
}

QString RechazoRFC(const QString &rfcCertificado, const QString &rfcEmisor)
{
    const QString certificado = rfcCertificado.trimmed();
    const QString emisor = rfcEmisor.trimmed();
    if (!certificado.isEmpty() && certificado.compare(emisor, Qt::CaseInsensitive) == 0)
        return {};
    const auto nombrado = [](const QString &rfc) { return rfc.isEmpty() ? QStringLiteral("ninguno") : rfc; };
    return QStringLiteral("EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE\n") +
           QStringLiteral("RFC del certificado de sello: ") + nombrado(certificado) +
           QStringLiteral("\nRFC de la empresa: ") + nombrado(emisor);
}

} // namespace FUNCONVERT
