#include "pki/FUNCONVERT.h"

#include "core/base/BASE64.h"
#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

namespace FUNCONVERT {

namespace {

const QString TituloSello = QStringLiteral("Generador de Sello");

QString Sellar(const QString &cadena, const QByteArray &password, const QString &rutaLlave)
{
    const auto llave = VARIABLESPKI::LeerLlavePrivada(rutaLlave, password);
    if (!llave) {
        Mensajes::Mostrar(QStringLiteral("La contraseña no corresponde al archivo key"), Mensajes::Icono::Informacion,
                          Mensajes::Botones::Aceptar, TituloSello);
        return {};
    }
    return VARIABLESPKI::Base64DesdeBytes(llave->Firmar(cadena.toUtf8(), PKI::Resumen::Sha256));
}

QString Verificar(const QString &sello, const QString &rutaCertificado, const QString &cadena)
{
    const QByteArray bytes = VARIABLESPKI::BytesDesdeBase64(sello);
    if (sello.isEmpty()) {
        Mensajes::Mostrar(QStringLiteral("A ocurrido un error en su certificado, archivo key o contraseña"),
                          Mensajes::Icono::Ninguno);
        return {};
    }
    const auto certificado = VARIABLESPKI::LlavePublicaDeCertificado(rutaCertificado);
    if (!certificado) {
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

QString GenerarSello(const QString &cadena)
{
    Consulta q(QStringLiteral("SELECT SELLO, CONTRAS FROM VARSIS"));
    if (!q.Ejecutar() || !q.Siguiente())
        return {};
    const QString rutaLlave = VARIABLESPKI::RutaArchivo(q.Valor(0).toString());
    QString decodificada = BASE64::DecodificarBase64(q.Valor(1).toString());
    const PKI::BufferSeguro password(VARIABLESPKI::BytesDeClave(decodificada));
    PKI::Borrar(decodificada);
    return Sellar(cadena, password.datos(), rutaLlave);
}

QString GenerarSelloConLlave(const QString &cadena, const QString &password, const QString &archivoLlave)
{
    const PKI::BufferSeguro bytes(VARIABLESPKI::BytesDeClave(password));
    return Sellar(cadena, bytes.datos(), VARIABLESPKI::RutaArchivo(archivoLlave));
}

QString VerificarSello(const QString &sello, const QString &cadena)
{
    Consulta q(QStringLiteral("SELECT ARCHCERTIFICADO FROM VARSIS"));
    if (!q.Ejecutar() || !q.Siguiente())
        return {};
    return Verificar(sello, VARIABLESPKI::RutaArchivo(q.Valor(0).toString()), cadena);
}

QString VerificarSelloConCertificado(const QString &sello, const QString &archivoCertificado, const QString &cadena)
{
    return Verificar(sello, VARIABLESPKI::RutaArchivo(archivoCertificado), cadena);
}

} // namespace FUNCONVERT
