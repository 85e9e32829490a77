/*
 * Turns a password into a stored string of four '$'-separated fields (prefix, rounds, Base64 salt,
 * Base64 hash) and checks a typed password against one. Cifrar draws a fresh random salt and
 * derives with Rondas; Verificar splits the stored string and derives again with the salt and
 * rounds written in it, so older stored forms keep verifying if Rondas changes. A stored string
 * without the prefix is taken as clear text.
 */
#include "ClaveUsuario.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace ClaveUsuario {

namespace {

constexpr int Rondas = 120000;
constexpr int LargoSal = 16;
constexpr int LargoHash = 32;
const QString Prefijo = QStringLiteral("pbkdf2-sha256");

QByteArray Derivar(const QString &clave, const QByteArray &sal, int rondas)
{
    // Upper-casing first makes "abc" and "ABC" give the same hash, as the clear-text comparison
    // ignores case too.
    QByteArray texto = clave.toUpper().toUtf8();
    QByteArray hash(LargoHash, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()),
                                     reinterpret_cast<const unsigned char *>(sal.constData()), int(sal.size()),
                                     rondas, EVP_sha256(), LargoHash, reinterpret_cast<unsigned char *>(hash.data()));
    // The UTF-8 copy of the password is wiped whether the derivation succeeded or not.
    OPENSSL_cleanse(texto.data(), size_t(texto.size()));
    // An empty result marks a failed derivation; both callers test for it.
    return ok == 1 ? hash : QByteArray();
}

} // namespace

bool EsCifrada(const QString &almacenada)
{
    return almacenada.startsWith(Prefijo + QLatin1Char('$'));
}

QString Cifrar(const QString &clave)
{
    QByteArray sal(LargoSal, '\0');
    // Without random bytes no stored form is made: an empty string is returned rather than a hash
    // over an unfilled salt.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sal.data()), LargoSal) != 1)
        return {};
    const QByteArray hash = Derivar(clave, sal, Rondas);
    if (hash.isEmpty())
        return {};
    return Prefijo + QLatin1Char('$') + QString::number(Rondas) + QLatin1Char('$') +
           QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool Verificar(const QString &clave, const QString &almacenada, bool *anticuada)
{
    if (anticuada)
        *anticuada = false;
    if (!EsCifrada(almacenada)) {
        // An empty stored string matches nothing, not even an empty password.
        const bool igual = !almacenada.isEmpty() && clave.compare(almacenada, Qt::CaseInsensitive) == 0;
        if (anticuada)
            *anticuada = igual;
        return igual;
    }
    const QStringList partes = almacenada.split(QLatin1Char('$'));
    if (partes.size() != 4)
        return false;
    bool ok = false;
    const int rondas = partes[1].toInt(&ok);
    if (!ok || rondas <= 0)
        return false;
    const QByteArray sal = QByteArray::fromBase64(partes[2].toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes[3].toLatin1());
    const QByteArray hash = Derivar(clave, sal, rondas);
    // Sizes are compared first because CRYPTO_memcmp reads hash.size() bytes of both; it takes the
    // same time wherever the bytes differ.
    return !hash.isEmpty() && hash.size() == esperado.size() &&
           CRYPTO_memcmp(hash.constData(), esperado.constData(), size_t(hash.size())) == 0;
}

} // namespace ClaveUsuario
