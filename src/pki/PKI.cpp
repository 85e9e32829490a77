/*
 * Wraps OpenSSL for the seal: it reads encrypted private keys from PKCS#8 (DER or PEM) and from
 * PKCS#12, reads certificates from DER or PEM, signs and verifies with RSA PKCS#1 v1.5, recovers
 * signed digests, hashes, and builds PKCS#12 bundles. Each function holds its OpenSSL objects in
 * unique_ptr aliases with matching free functions, so every early return releases them. Functions
 * that can fail also clear OpenSSL's thread error queue on exit through LimpiarErrores.
 * LlavePrivada and Certificado each own one OpenSSL object, and the certificate's subject and
 * issuer come out as ordered type/value lists. Borrar and BufferSeguro overwrite secret bytes only
 * when no other copy shares them.
 */
#include "pki/PKI.h"

#include <QFile>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>

namespace PKI {

// Defined here so the header needs only OpenSSL's forward-declared types.
void LiberarPKey::operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
void LiberarX509::operator()(X509 *p) const { X509_free(p); }

namespace {

// Turns a free function given as a template argument into a deleter type for the aliases below.
template <typename T, void (*F)(T *)>
struct Liberador {
    void operator()(T *p) const { F(p); }
};
void LiberarBio(BIO *b) { BIO_free_all(b); }
// pop_free frees each certificate in the chain before the stack itself.
void LiberarPila(STACK_OF(X509) * s) { sk_X509_pop_free(s, X509_free); }
using PtrBio = std::unique_ptr<BIO, Liberador<BIO, LiberarBio>>;
using PtrMdCtx = std::unique_ptr<EVP_MD_CTX, Liberador<EVP_MD_CTX, EVP_MD_CTX_free>>;
using PtrPKeyCtx = std::unique_ptr<EVP_PKEY_CTX, Liberador<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using PtrPkcs12 = std::unique_ptr<PKCS12, Liberador<PKCS12, PKCS12_free>>;
using PtrBn = std::unique_ptr<BIGNUM, Liberador<BIGNUM, BN_free>>;
using PtrPila = std::unique_ptr<STACK_OF(X509), Liberador<STACK_OF(X509), LiberarPila>>;

// A failed read or verification leaves entries on OpenSSL's thread error
// queue; clearing them keeps a later, unrelated failure from reporting ours.
struct LimpiarErrores {
    ~LimpiarErrores() { ERR_clear_error(); }
};

PtrBio BioDeMemoria(QByteArrayView datos)
{
    // BIO_new_mem_buf reads the caller's bytes in place without copying, so the view must outlive
    // the BIO. Every caller keeps both in one scope.
    return PtrBio(BIO_new_mem_buf(datos.data(), static_cast<int>(datos.size())));
}

const EVP_MD *Algoritmo(Resumen resumen)
{
    // Any value other than Sha1 selects SHA-256.
    return resumen == Resumen::Sha1 ? EVP_sha1() : EVP_sha256();
}

// OpenSSL's two calls for an output: its size first, then its bytes.
template <typename Llamada>
QByteArray Salida(Llamada llamar)
{
    // The first call, with a null buffer, only reports the maximum size in n. The second call
    // overwrites n with the bytes actually written, which may be fewer, so the array is trimmed to
    // that length. For a 2048-bit RSA signature both give 256. Either call failing yields an empty
    // array, which callers treat as failure.
    size_t n = 0;
    if (llamar(nullptr, &n) != 1)
        return {};
    QByteArray salida(static_cast<qsizetype>(n), '\0');
    if (llamar(reinterpret_cast<unsigned char *>(salida.data()), &n) != 1)
        return {};
    salida.resize(static_cast<qsizetype>(n));
    return salida;
}

struct Clave {
    QByteArrayView texto;
};

// Password callback for OpenSSL's readers. It copies the password without a terminating NUL,
// because OpenSSL takes the returned length. A password longer than the buffer OpenSSL offers
// returns -1, and the read fails.
int DarClave(char *buf, int tam, int, void *u)
{
    const auto *clave = static_cast<const Clave *>(u);
    const int n = static_cast<int>(clave->texto.size());
    if (n > tam)
        return -1;
    std::memcpy(buf, clave->texto.data(), static_cast<size_t>(n));
    return n;
}

// OpenSSL's C interfaces that want a NUL-terminated password.
BufferSeguro ClaveTerminada(QByteArrayView password)
{
    // The copy plus its NUL goes straight into a BufferSeguro, so it is wiped when the caller's
    // variable leaves scope.
    QByteArray copia(password.data(), password.size());
    copia.append('\0');
    return BufferSeguro(std::move(copia));
}

QByteArray LeerTodo(const QString &ruta)
{
    // An unreadable file and an empty file both come back empty, and every caller treats that as
    // no object.
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString TextoAsn1(const ASN1_STRING *s)
{
    unsigned char *utf8 = nullptr;
    // Converts any ASN.1 string type into a newly allocated UTF-8 buffer and returns its length. A
    // negative value means failure and yields an empty string.
    const int n = ASN1_STRING_to_UTF8(&utf8, s);
    if (n < 0)
        return {};
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
    OPENSSL_free(utf8);
    return texto;
}

QList<Atributo> Atributos(const X509_NAME *nombre)
{
    QList<Atributo> lista;
    // Entries keep the certificate's order, so Unir's joined text keeps it too.
    const int n = X509_NAME_entry_count(nombre);
    for (int i = 0; i < n; ++i) {
        const X509_NAME_ENTRY *e = X509_NAME_get_entry(nombre, i);
        const ASN1_OBJECT *obj = X509_NAME_ENTRY_get_object(e);
        const int nid = OBJ_obj2nid(obj);
        QString tipo;
        // Known attributes take OpenSSL's short name, such as "CN". An unknown OID is written as
        // dotted numbers, because the final 1 forces numeric form; longer OIDs are cut to the
        // 80-byte buffer.
        if (nid != NID_undef) {
            tipo = QString::fromLatin1(OBJ_nid2sn(nid));
        } else {
            char oid[80];
            OBJ_obj2txt(oid, sizeof oid, obj, 1);
            tipo = QString::fromLatin1(oid);
        }
        lista.append({tipo, TextoAsn1(X509_NAME_ENTRY_get_data(e))});
    }
    return lista;
}

QString Unir(const QList<Atributo> &atributos, const QString &delimitador)
{
    QStringList partes;
    for (const auto &[tipo, valor] : atributos)
        partes.append(tipo + QLatin1Char('=') + valor);
    return partes.join(delimitador);
}

QDateTime FechaAsn1(const ASN1_TIME *t)
{
    struct tm tm {};
    if (t == nullptr || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    // struct tm counts years from 1900 and months from 0, hence the offsets. Certificate times are
    // UTC, so the result is tagged UTC.
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     Qt::UTC);
}

QByteArray Resumir(QByteArrayView datos, const EVP_MD *md)
{
    // The buffer starts at the largest digest OpenSSL supports and is cut to the length written:
    // 20 bytes for SHA-1, 32 for SHA-256.
    QByteArray salida(EVP_MAX_MD_SIZE, '\0');
    unsigned int n = 0;
    if (EVP_Digest(datos.data(), static_cast<size_t>(datos.size()), reinterpret_cast<unsigned char *>(salida.data()),
                   &n, md, nullptr) != 1)
        return {};
    salida.resize(static_cast<qsizetype>(n));
    return salida;
}

} // namespace

std::optional<LlavePrivada> LlavePrivada::LeerPKCS8(QByteArrayView datos, QByteArrayView password)
{
    LimpiarErrores limpiar;
    Clave clave{password};
    PtrBio bio = BioDeMemoria(datos);
    // The DER attempt consumes the BIO even when it fails, so the PEM fallback gets a fresh BIO
    // over the same bytes. A wrong password and a malformed file both end as nullopt.
    PtrPKey pkey(d2i_PKCS8PrivateKey_bio(bio.get(), nullptr, DarClave, &clave));
    if (!pkey) {
        bio = BioDeMemoria(datos);
        pkey.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, DarClave, &clave));
    }
    if (!pkey)
        return std::nullopt;
    return LlavePrivada(std::move(pkey));
}

std::optional<LlavePrivada> LlavePrivada::LeerArchivo(const QString &ruta, QByteArrayView password)
{
    const QByteArray datos = LeerTodo(ruta);
    if (datos.isEmpty())
        return std::nullopt;
    return LeerPKCS8(datos, password);
}

int LlavePrivada::BytesModulo() const
{
    // For RSA this is the signature length in bytes, for example 256 for a 2048-bit key.
    return EVP_PKEY_get_size(m_pkey.get());
}

QByteArray LlavePrivada::Firmar(QByteArrayView datos, Resumen resumen) const
{
    LimpiarErrores limpiar;
    PtrMdCtx ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX *pctx = nullptr;
    // DigestSignInit returns in pctx a key context owned by ctx, so pctx is not freed separately.
    if (!ctx || EVP_DigestSignInit(ctx.get(), &pctx, Algoritmo(resumen), nullptr, m_pkey.get()) != 1)
        return {};
    // Padding is set explicitly only for RSA keys; other key types sign with their own scheme.
    if (EVP_PKEY_get_base_id(m_pkey.get()) == EVP_PKEY_RSA &&
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1)
        return {};
    const auto *p = reinterpret_cast<const unsigned char *>(datos.data());
    // EVP_DigestSign hashes and signs in one call. Salida runs this lambda twice: first for the
    // size, then for the signature.
    return Salida([&](unsigned char *firma, size_t *n) {
        return EVP_DigestSign(ctx.get(), firma, n, p, static_cast<size_t>(datos.size()));
    });
}

QByteArray LlavePrivada::FirmarResumen(QByteArrayView resumenDatos, Resumen resumen) const
{
    LimpiarErrores limpiar;
    // Unlike Firmar, nothing is hashed here: the caller's bytes are taken as the finished digest.
    // Setting the signature digest makes OpenSSL wrap them in that algorithm's DigestInfo before
    // padding.
    PtrPKeyCtx ctx(EVP_PKEY_CTX_new(m_pkey.get(), nullptr));
    if (!ctx || EVP_PKEY_sign_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_signature_md(ctx.get(), Algoritmo(resumen)) != 1)
        return {};
    if (EVP_PKEY_get_base_id(m_pkey.get()) == EVP_PKEY_RSA &&
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return {};
    const auto *p = reinterpret_cast<const unsigned char *>(resumenDatos.data());
    return Salida([&](unsigned char *firma, size_t *n) {
        return EVP_PKEY_sign(ctx.get(), firma, n, p, static_cast<size_t>(resumenDatos.size()));
    });
}

std::optional<Certificado> Certificado::DesdeBytes(QByteArrayView datos)
{
    LimpiarErrores limpiar;
    const auto *p = reinterpret_cast<const unsigned char *>(datos.data());
    // d2i_X509 advances p past what it parsed, so the PEM fallback reads from datos itself.
    PtrX509 x509(d2i_X509(nullptr, &p, static_cast<long>(datos.size())));
    if (!x509) {
        PtrBio bio = BioDeMemoria(datos);
        x509.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    }
    if (!x509)
        return std::nullopt;
    return Certificado(std::move(x509));
}

std::optional<Certificado> Certificado::LeerArchivo(const QString &ruta)
{
    const QByteArray datos = LeerTodo(ruta);
    if (datos.isEmpty())
        return std::nullopt;
    return DesdeBytes(datos);
}

QByteArray Certificado::Der() const
{
    unsigned char *der = nullptr;
    // With a null output pointer, i2d_X509 allocates the buffer itself. That buffer is released
    // with OPENSSL_free after the copy.
    const int n = i2d_X509(m_x509.get(), &der);
    if (n <= 0)
        return {};
    QByteArray salida(reinterpret_cast<const char *>(der), n);
    OPENSSL_free(der);
    return salida;
}

QString Certificado::Base64() const
{
    return QString::fromLatin1(Der().toBase64());
}

namespace {
QByteArray BytesSerie(X509 *x)
{
    // The serial becomes big-endian bytes with no leading zeros; a zero serial gives an empty
    // array.
    PtrBn bn(ASN1_INTEGER_to_BN(X509_get0_serialNumber(x), nullptr));
    if (!bn)
        return {};
    QByteArray bytes(BN_num_bytes(bn.get()), '\0');
    BN_bn2bin(bn.get(), reinterpret_cast<unsigned char *>(bytes.data()));
    return bytes;
}
} // namespace

QString Certificado::NumeroSerieHex() const
{
    return QString::fromLatin1(BytesSerie(m_x509.get()).toHex().toUpper());
}

QString Certificado::NumeroCertificado() const
{
    // Each serial byte becomes one Latin-1 character: serial bytes 0x33 0x30 read as "30".
    return QString::fromLatin1(BytesSerie(m_x509.get()));
}

QList<Atributo> Certificado::Emisor() const
{
    return Atributos(X509_get_issuer_name(m_x509.get()));
}

QList<Atributo> Certificado::Sujeto() const
{
    return Atributos(X509_get_subject_name(m_x509.get()));
}

QString Certificado::EmisorTexto(const QString &delimitador) const
{
    return Unir(Emisor(), delimitador);
}

QString Certificado::SujetoTexto(const QString &delimitador) const
{
    return Unir(Sujeto(), delimitador);
}

QString Certificado::NombreSujeto() const
{
    // The first CN wins, trimmed. A subject without a CN gives an empty string.
    for (const auto &[tipo, valor] : Sujeto())
        if (tipo == QLatin1String("CN"))
            return valor.trimmed();
    return {};
}

QString Certificado::RFCSujeto() const
{
    for (const auto &[tipo, valor] : Sujeto())
        if (tipo == QLatin1String("x500UniqueIdentifier"))
            return valor.section(QLatin1Char('/'), 0, 0).trimmed();
    return {};
}

QDateTime Certificado::ValidoDesde() const
{
    return FechaAsn1(X509_get0_notBefore(m_x509.get()));
}

QDateTime Certificado::ValidoHasta() const
{
    return FechaAsn1(X509_get0_notAfter(m_x509.get()));
}

int Certificado::UsosLlave() const
{
    X509 *x = m_x509.get();
    // X509_get_extension_flags also makes OpenSSL parse and cache the extensions that
    // X509_get_key_usage reads. Without this check, a certificate lacking the extension would
    // report OpenSSL's all-bits value instead of 0.
    if ((X509_get_extension_flags(x) & EXFLAG_KUSAGE) == 0)
        return 0;
    // OpenSSL's KU_ bits are translated one by one into UsoLlave values. Usages with no UsoLlave
    // value are dropped.
    const uint32_t ku = X509_get_key_usage(x);
    int usos = 0;
    if (ku & KU_DIGITAL_SIGNATURE)
        usos |= FirmaDigital;
    if (ku & KU_NON_REPUDIATION)
        usos |= NoRepudio;
    if (ku & KU_DATA_ENCIPHERMENT)
        usos |= CifradoDatos;
    if (ku & KU_KEY_AGREEMENT)
        usos |= AcuerdoLlaves;
    return usos;
}

int Certificado::BytesModulo() const
{
    EVP_PKEY *pub = X509_get0_pubkey(m_x509.get());
    // X509_get0_pubkey lends the key without a reference, so it is not freed. A key that cannot be
    // decoded reports 0.
    return pub ? EVP_PKEY_get_size(pub) : 0;
}

bool Certificado::VerificarFirma(QByteArrayView datos, QByteArrayView firma, Resumen resumen) const
{
    LimpiarErrores limpiar;
    EVP_PKEY *pub = X509_get0_pubkey(m_x509.get());
    PtrMdCtx ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX *pctx = nullptr;
    if (!pub || !ctx || EVP_DigestVerifyInit(ctx.get(), &pctx, Algoritmo(resumen), nullptr, pub) != 1)
        return false;
    if (EVP_PKEY_get_base_id(pub) == EVP_PKEY_RSA && EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1)
        return false;
    // Only a result of exactly 1 counts. A mismatch (0) and an error (negative) both give false.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(firma.data()),
                            static_cast<size_t>(firma.size()), reinterpret_cast<const unsigned char *>(datos.data()),
                            static_cast<size_t>(datos.size())) == 1;
}

QByteArray Certificado::RecuperarResumen(QByteArrayView firma, Resumen resumen) const
{
    LimpiarErrores limpiar;
    EVP_PKEY *pub = X509_get0_pubkey(m_x509.get());
    // Digest recovery exists only for RSA keys; any other key gives an empty result.
    if (!pub || EVP_PKEY_get_base_id(pub) != EVP_PKEY_RSA)
        return {};
    PtrPKeyCtx ctx(EVP_PKEY_CTX_new(pub, nullptr));
    // With the digest algorithm set, EVP_PKEY_verify_recover strips the DigestInfo and returns
    // only the digest bytes. It fails when the signature names another algorithm.
    if (!ctx || EVP_PKEY_verify_recover_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(ctx.get(), Algoritmo(resumen)) != 1)
        return {};
    const auto *sig = reinterpret_cast<const unsigned char *>(firma.data());
    return Salida([&](unsigned char *salida, size_t *n) {
        return EVP_PKEY_verify_recover(ctx.get(), salida, n, sig, static_cast<size_t>(firma.size()));
    });
}

bool Certificado::CorrespondeA(const LlavePrivada &llave) const
{
    EVP_PKEY *pub = X509_get0_pubkey(m_x509.get());
    // EVP_PKEY_eq compares public components, so the private key matches through its public half.
    return pub && EVP_PKEY_eq(pub, llave.pkey()) == 1;
}

QByteArray Sha1(QByteArrayView datos)
{
    return Resumir(datos, EVP_sha1());
}

QByteArray Sha256(QByteArrayView datos)
{
    return Resumir(datos, EVP_sha256());
}

QByteArray CrearPKCS12(const LlavePrivada &llave, const Certificado &certificado, QByteArrayView password)
{
    LimpiarErrores limpiar;
    const BufferSeguro clave = ClaveTerminada(password);
    // Key and certificate are both encrypted with AES-256-CBC, using OpenSSL's default iteration
    // counts for encryption and MAC. The null name and CA arguments leave out a friendly name and
    // a chain.
    PtrPkcs12 p12(PKCS12_create(clave.datos().constData(), nullptr, llave.pkey(), certificado.x509(), nullptr,
                                NID_aes_256_cbc, NID_aes_256_cbc, PKCS12_DEFAULT_ITER, PKCS12_DEFAULT_ITER, 0));
    if (!p12)
        return {};
    unsigned char *der = nullptr;
    const int n = i2d_PKCS12(p12.get(), &der);
    if (n <= 0)
        return {};
    QByteArray salida(reinterpret_cast<const char *>(der), n);
    // The DER holds the encrypted key, so it is wiped as it is freed.
    OPENSSL_clear_free(der, static_cast<size_t>(n));
    return salida;
}

std::optional<LlavePrivada> LeerLlaveDePKCS12(QByteArrayView pkcs12, QByteArrayView password)
{
    LimpiarErrores limpiar;
    const auto *p = reinterpret_cast<const unsigned char *>(pkcs12.data());
    PtrPkcs12 p12(d2i_PKCS12(nullptr, &p, static_cast<long>(pkcs12.size())));
    if (!p12)
        return std::nullopt;
    const BufferSeguro clave = ClaveTerminada(password);
    EVP_PKEY *pkey = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *ca = nullptr;
    const int ok = PKCS12_parse(p12.get(), clave.datos().constData(), &pkey, &cert, &ca);
    // All three outputs are owned at once, so the certificate and chain that PKCS12_parse also
    // returns are freed on every path, including failure. Only the key is kept.
    PtrPKey llave(pkey);
    PtrX509 certificado(cert);
    PtrPila cadena(ca);
    if (ok != 1 || !llave)
        return std::nullopt;
    return LlavePrivada(std::move(llave));
}

void Borrar(QByteArray &datos)
{
    // isDetached is false while another QByteArray shares these bytes. Wiping them then would
    // overwrite the other holder's copy, so this one only drops its reference.
    if (!datos.isEmpty() && !datos.isDetached()) {
        datos.clear();
        return;
    }
    if (!datos.isEmpty())
        OPENSSL_cleanse(datos.data(), static_cast<size_t>(datos.size()));
    datos.clear();
}

void Borrar(QString &texto)
{
    if (!texto.isEmpty() && texto.isDetached())
        OPENSSL_cleanse(texto.data(), static_cast<size_t>(texto.size()) * sizeof(QChar));
    texto.clear();
}

} // namespace PKI
