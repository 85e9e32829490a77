#include "pki/FUNCONVERT.h"

#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

namespace FUNCONVERT {

namespace {

const QString TituloSello = QStringLiteral("Generador de Sello");

// A key that did not open (a missing file or another password) is the
// user's certificate fault.
QString Sellar(const QString &cadena, const PKI::LlavePrivada *llave)
{
    if (llave == nullptr) {
        Mensajes::Mostrar(QStringLiteral("La contraseña no corresponde al archivo key"), Mensajes::Icono::Informacion,
                          Mensajes::Botones::Aceptar, TituloSello);
        return {};
    }
    return VARIABLESPKI::Base64DesdeBytes(llave->Firmar(cadena.toUtf8(), PKI::Resumen::Sha256));
}

// A certificate that could not be read comes as nullptr.
QString Verificar(const QString &sello, const PKI::Certificado *certificado, const QString &cadena)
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
    const QByteArray resumen = certificado->RecuperarResumen(bytes, PKI::Resumen::Sha256);
    if (resumen.isEmpty() || resumen != PKI::Sha256(cadena.toUtf8())) {
        Mensajes::Mostrar(QStringLiteral("A ocurrido un error en su certificado,archivo key o contraseña"),
                          Mensajes::Icono::Ninguno);
        return {};
    }
    return VARIABLESPKI::HexDesdeBytes(resumen);
}

} // namespace

QString GenerarSello(const QString &cadena, ErrorBD *error)
{
    Anotar(error, {});
    const VARIABLESPKI::Credenciales credenciales = VARIABLESPKI::CredencialesSello();
    if (!credenciales.leidas) {
        Anotar(error, credenciales.error);
        return {};
    }
    const auto llave = LlaveEnMemoria::Llave(credenciales.rutaLlave, credenciales.password.vista());
    return Sellar(cadena, llave.get());
}

QString GenerarSelloConLlave(const QString &cadena, const QString &password, const QString &archivoLlave)
{
    // Files being tried out before they are stored: read once, never kept.
    const PKI::BufferSeguro bytes(VARIABLESPKI::BytesDeClave(password));
    const auto llave = VARIABLESPKI::LeerLlavePrivada(VARIABLESPKI::RutaArchivo(archivoLlave), bytes.datos());
    return Sellar(cadena, llave ? &*llave : nullptr);
}

QString VerificarSello(const QString &sello, const QString &cadena, ErrorBD *error)
{
    Anotar(error, {});
    Consulta q(QStringLiteral("SELECT ARCHCERTIFICADO FROM VARSIS"));
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return {};
    }
    if (!q.Siguiente())
        return {};
    const auto certificado = LlaveEnMemoria::LlavePublica(VARIABLESPKI::RutaArchivo(q.Valor(0).toString()));
    return Verificar(sello, certificado.get(), cadena);
}

QString VerificarSelloConCertificado(const QString &sello, const QString &archivoCertificado, const QString &cadena)
{
    // Files being tried out before they are stored: read once, never kept.
    const auto certificado = VARIABLESPKI::LlavePublicaDeCertificado(VARIABLESPKI::RutaArchivo(archivoCertificado));
    return Verificar(sello, certificado ? &*certificado : nullptr, cadena);
}

} // namespace FUNCONVERT
