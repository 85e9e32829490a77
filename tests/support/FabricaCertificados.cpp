/*
 * Builds test certificates and keys with OpenSSL and checks seals with the openssl command-line
 * tool. Crear draws a subject key from a small pool and signs with a separate issuer key; both are
 * generated on first use and kept for the whole run. It fills an X509 v3 certificate from Opciones
 * and writes a DER .cer and an encrypted PKCS#8 .key. SelloVerificaConOpenssl writes the public
 * key, the text and the decoded signature to files, then runs openssl dgst through Ejecutar.
 */
#include "FabricaCertificados.h"

#include "ArchivosSat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace FabricaCertificados {

namespace {

// Adapts a C free function into a unique_ptr deleter, so each OpenSSL object is freed on every
// early return.
template <typename T, void (*F)(T *)>
struct Liberador {
    void operator()(T *p) const { F(p); }
};
void LiberarBio(BIO *b) { BIO_free_all(b); }
using PtrBio = std::unique_ptr<BIO, Liberador<BIO, LiberarBio>>;
using PtrX509 = std::unique_ptr<X509, Liberador<X509, X509_free>>;
using PtrBn = std::unique_ptr<BIGNUM, Liberador<BIGNUM, BN_free>>;
using PtrExt = std::unique_ptr<X509_EXTENSION, Liberador<X509_EXTENSION, X509_EXTENSION_free>>;
using PtrPKey = std::unique_ptr<EVP_PKEY, Liberador<EVP_PKEY, EVP_PKEY_free>>;

// Key generation is the slow part; the run shares three keys.
EVP_PKEY *Llave(int indice)
{
    // Function-local static: the three keys are generated on the first call only and freed at
    // exit. indice must be 0, 1 or 2.
    static PtrPKey llaves[3] = {PtrPKey(EVP_RSA_gen(2048)), PtrPKey(EVP_RSA_gen(2048)), PtrPKey(EVP_RSA_gen(1024))};
    return llaves[indice].get();
}

// The issuing authority's own key, distinct from the taxpayers'.
EVP_PKEY *LlaveEmisor()
{
    // A separate key, so the certificates Crear makes are never signed by their own subject key.
    static PtrPKey llave(EVP_RSA_gen(2048));
    return llave.get();
}

bool EscribirArchivo(const QString &ruta, BIO *bio)
{
    char *datos = nullptr;
    // BIO_get_mem_data returns a pointer into the memory BIO's contents and their length, without
    // copying. The file counts as written only when all n bytes went out.
    const long n = BIO_get_mem_data(bio, &datos);
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos, n) == n;
}

bool Agregar(X509_NAME *nombre, const char *tipo, const QString &valor)
{
    const QByteArray utf8 = valor.toUtf8();
    // The length is passed explicitly, so the UTF-8 bytes need no terminator. The -1 appends the
    // entry at the end, and 0 starts no multi-valued set.
    return X509_NAME_add_entry_by_txt(nombre, tipo, MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(utf8.data()),
                                      static_cast<int>(utf8.size()), -1, 0) == 1;
}

} // namespace

QString CarpetaSAT()
{
    return ArchivosSat::Ruta(QStringLiteral("certs"));
}
QString CerSAT()
{
    return CarpetaSAT() + QStringLiteral("/EKU9003173C9.cer");
}
QString KeySAT()
{
    return CarpetaSAT() + QStringLiteral("/EKU9003173C9.key");
}

bool Crear(const QString &base, const Opciones &o, const QByteArray &password)
{
    EVP_PKEY *llave = Llave(o.llave);
    PtrX509 x(X509_new());
    // Version value 2 means X.509 v3, since the field counts from zero. v3 is what allows the
    // key-usage extension added below.
    if (!llave || !x || X509_set_version(x.get(), 2) != 1)
        return false;
    // The bytes of o.numero are read as a big-endian unsigned integer. A serial given as ASCII
    // digits therefore becomes the integer value of those bytes, not the decimal number they
    // spell.
    PtrBn bn(BN_bin2bn(reinterpret_cast<const unsigned char *>(o.numero.data()), static_cast<int>(o.numero.size()),
                       nullptr));
    if (!bn || !BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(x.get())))
        return false;
    // Validity is relative to now. The defaults, -86400 and 365*86400 seconds, give one day ago to
    // one year ahead.
    X509_gmtime_adj(X509_getm_notBefore(x.get()), static_cast<long>(o.desdeSegundos));
    X509_gmtime_adj(X509_getm_notAfter(x.get()), static_cast<long>(o.hastaSegundos));
    X509_set_pubkey(x.get(), llave);

    X509_NAME *sujeto = X509_get_subject_name(x.get());
    if (!Agregar(sujeto, "CN", o.nombre) || !Agregar(sujeto, "name", o.nombre) || !Agregar(sujeto, "O", o.nombre))
        return false;
    if (o.conRFC && !Agregar(sujeto, "x500UniqueIdentifier", o.rfc + QStringLiteral(" / VADA800927DJ3")))
        return false;
    if (!Agregar(sujeto, "OU", QStringLiteral("Sucursal 1")))
        return false;

    // With no organizacionEmisor, the issuer name is copied from the authority's test certificate,
    // which must be readable at CerSAT(). Otherwise an issuer of CN, O and C is built.
    if (o.organizacionEmisor.isEmpty()) {
        const auto sat = PKI::Certificado::LeerArchivo(CerSAT());
        if (!sat || X509_set_issuer_name(x.get(), X509_get_issuer_name(sat->x509())) != 1)
            return false;
    } else {
        X509_NAME *emisor = X509_get_issuer_name(x.get());
        if (!Agregar(emisor, "CN", QStringLiteral("AC DE PRUEBA")) || !Agregar(emisor, "O", o.organizacionEmisor) ||
            !Agregar(emisor, "C", QStringLiteral("MX")))
            return false;
    }

    X509V3_CTX ctx;
    // No config database is attached, so the usage string must be a plain list and cannot refer to
    // config sections.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, nullptr, x.get(), nullptr, nullptr, 0);
    // The defaults give "critical,digitalSignature,nonRepudiation".
    const QByteArray usos = QByteArrayLiteral("critical,") + o.usos.toLatin1();
    PtrExt ext(X509V3_EXT_conf_nid(nullptr, &ctx, NID_key_usage, usos.constData()));
    if (!ext || X509_add_ext(x.get(), ext.get(), -1) != 1)
        return false;
    // Signed with SHA-256 by the issuer key, not the subject's key.
    if (X509_sign(x.get(), LlaveEmisor(), EVP_sha256()) <= 0)
        return false;

    PtrBio cer(BIO_new(BIO_s_mem()));
    PtrBio key(BIO_new(BIO_s_mem()));
    QByteArray clave = password;
    // With a null callback and a zero length, i2d_PKCS8PrivateKey_bio reads the last argument as a
    // NUL-terminated passphrase, hence the appended terminator.
    clave.append('\0');
    return i2d_X509_bio(cer.get(), x.get()) == 1 && EscribirArchivo(base + QStringLiteral(".cer"), cer.get()) &&
           i2d_PKCS8PrivateKey_bio(key.get(), llave, EVP_des_ede3_cbc(), nullptr, 0, nullptr, clave.data()) == 1 &&
           EscribirArchivo(base + QStringLiteral(".key"), key.get());
}

bool EscribirLlavePublicaPem(const QString &rutaCer, const QString &rutaPem)
{
    const auto cer = PKI::Certificado::LeerArchivo(rutaCer);
    if (!cer)
        return false;
    PtrBio bio(BIO_new(BIO_s_mem()));
    // X509_get0_pubkey lends the key without transferring ownership, so nothing extra is freed.
    return PEM_write_bio_PUBKEY(bio.get(), X509_get0_pubkey(cer->x509())) == 1 && EscribirArchivo(rutaPem, bio.get());
}

bool SelloVerificaConOpenssl(const QString &sello, const QString &cadena, const QString &rutaCer,
                             const QString &carpeta, const QString &resumen)
{
    const QDir dir(carpeta);
    const QString pem = dir.filePath(QStringLiteral("verificar.pem"));
    const QString rutaCadena = dir.filePath(QStringLiteral("verificar.txt"));
    const QString rutaFirma = dir.filePath(QStringLiteral("verificar.bin"));
    const auto escribir = [](const QString &ruta, const QByteArray &bytes) {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // The seal is decoded from Base64 into raw signature bytes, and the text is written as UTF-8
    // with nothing added.
    if (!EscribirLlavePublicaPem(rutaCer, pem) || !escribir(rutaCadena, cadena.toUtf8()) ||
        !escribir(rutaFirma, QByteArray::fromBase64(sello.toLatin1())))
        return false;
    QByteArray salida;
    const int codigo = Ejecutar(QStringLiteral("openssl"),
                                {QStringLiteral("dgst"), resumen, QStringLiteral("-verify"), pem,
                                 QStringLiteral("-signature"), rutaFirma, rutaCadena},
                                &salida);
    if (codigo != 0)
        qWarning("openssl dgst -verify: %s", salida.constData());
    return codigo == 0;
}

int Ejecutar(const QString &programa, const QStringList &argumentos, QByteArray *salida)
{
    QProcess p;
    // Channels are merged, so the tool's error text also lands in 'salida'.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // The tool gets 30 seconds. Failing to start, not finishing in time, or crashing all give -1.
    if (!p.waitForStarted() || !p.waitForFinished(30000))
        return -1;
    if (salida)
        *salida = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace FabricaCertificados
