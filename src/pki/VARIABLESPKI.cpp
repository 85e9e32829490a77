/*
 * Converts bytes to and from hexadecimal and Base64, resolves file names against the data folder,
 * and reads the seal key path and password from the one VARSIS row. The password travels in the
 * Credenciales struct's BufferSeguro, so its bytes are wiped when the struct is destroyed.
 */
#include "pki/VARIABLESPKI.h"

#include "core/base/BASE64.h"
#include "core/base/ModStringConverter.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"

#include <QDir>
#include <QRegularExpression>

namespace VARIABLESPKI {

QString HexDesdeBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray BytesDesdeHex(const QString &hex)
{
    // The empty string matches as zero pairs and yields an empty array. "ABC" fails because of its
    // odd length.
    static const QRegularExpression valido(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!valido.match(hex).hasMatch())
        return {};
    return QByteArray::fromHex(hex.toLatin1());
}

QString Base64DesdeBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray BytesDesdeBase64(const QString &base64)
{
    // Strict decoding: any character outside the Base64 alphabet gives an empty array rather than
    // partial bytes.
    const auto r = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return r ? *r : QByteArray();
}

QString RutaArchivo(const QString &nombre)
{
    return QDir(ModEstandar::CarpetaDatos()).filePath(nombre);
}

QByteArray BytesDeClave(const QString &password)
{
    return ModStringConverter::ConvertirAAnsi(password);
}

Credenciales CredencialesSello()
{
    Credenciales credenciales;
    Consulta q(QStringLiteral("SELECT SELLO, CONTRAS FROM VARSIS"));
    q.Reutilizable();
    if (!q.Ejecutar()) {
        credenciales.error = q.Error();
        return credenciales;
    }
    // With no row, leidas stays false and error stays empty.
    if (!q.Siguiente())
        return credenciales;
    credenciales.rutaLlave = RutaArchivo(q.Valor(0).toString());
    QString decodificada = BASE64::DecodificarBase64(q.Valor(1).toString());
    credenciales.password = PKI::BufferSeguro(BytesDeClave(decodificada));
    // The decoded QString is wiped as soon as its bytes are held by the BufferSeguro.
    PKI::Borrar(decodificada);
    credenciales.leidas = true;
    return credenciales;
}

std::optional<PKI::LlavePrivada> LeerLlavePrivada(const QString &rutaLlave, const QByteArray &password)
{
    return PKI::LlavePrivada::LeerArchivo(rutaLlave, password);
}

std::optional<PKI::Certificado> LlavePublicaDeCertificado(const QString &rutaCertificado)
{
    return PKI::Certificado::LeerArchivo(rutaCertificado);
}

} // namespace VARIABLESPKI
