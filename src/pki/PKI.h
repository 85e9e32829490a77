#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <openssl/types.h>

#include <memory>
#include <optional>
#include <utility>

// The seal keys and certificates of the tax authority over OpenSSL: DER
// PKCS#8 encrypted keys (.key), DER X.509 certificates (.cer), RSA
// PKCS#1 v1.5 signatures, digests and PKCS#12. Every OpenSSL object is owned
// by a smart pointer, and key material that passes through our own buffers
// is cleansed before the buffer is released.
namespace PKI {

enum class Resumen { Sha1, Sha256 };

// Key usage bits as the certificate checks number them.
enum UsoLlave : int {
    FirmaDigital = 1,
    NoRepudio = 2,
    CifradoDatos = 8,
    AcuerdoLlaves = 16,
};

struct LiberarPKey {
    void operator()(EVP_PKEY *p) const;
};
struct LiberarX509 {
    void operator()(X509 *p) const;
};
using PtrPKey = std::unique_ptr<EVP_PKEY, LiberarPKey>;
using PtrX509 = std::unique_ptr<X509, LiberarX509>;

// A name attribute of a certificate: its short type ("CN", "O",
// "x500UniqueIdentifier") and its value as text.
using Atributo = QPair<QString, QString>;

class LlavePrivada {
public:
    // An encrypted PKCS#8 key, DER or PEM; nothing when the file cannot be
    // read or the password does not open it.
    static std::optional<LlavePrivada> LeerArchivo(const QString &ruta, QByteArrayView password);
    static std::optional<LlavePrivada> LeerPKCS8(QByteArrayView datos, QByteArrayView password);

    int BytesModulo() const;
    // RSASSA-PKCS1-v1_5 over the digest of the bytes; empty on failure.
    QByteArray Firmar(QByteArrayView datos, Resumen resumen) const;
    // The same signature from the digest of the data, for a caller that
    // needs the digest too and should not compute it twice.
    QByteArray FirmarResumen(QByteArrayView resumenDatos, Resumen resumen) const;
    EVP_PKEY *pkey() const { return m_pkey.get(); }

    explicit LlavePrivada(PtrPKey pkey) : m_pkey(std::move(pkey)) {}

private:
    PtrPKey m_pkey;
};

class Certificado {
public:
    // DER or PEM; nothing when it is not a certificate.
    static std::optional<Certificado> LeerArchivo(const QString &ruta);
    static std::optional<Certificado> DesdeBytes(QByteArrayView datos);

    QByteArray Der() const;
    QString Base64() const;
    // The serial as hexadecimal text, two digits per byte.
    QString NumeroSerieHex() const;
    // The tax authority's certificate number: the serial's bytes read as
    // ASCII digits.
    QString NumeroCertificado() const;
    QList<Atributo> Emisor() const;
    QList<Atributo> Sujeto() const;
    // "type=value" joined by the delimiter, in the certificate's order.
    QString EmisorTexto(const QString &delimitador) const;
    QString SujetoTexto(const QString &delimitador) const;
    // The taxpayer of a seal certificate: the subject's CN and the RFC that
    // opens its x500UniqueIdentifier ("RFC / RFC of the legal representative").
    QString NombreSujeto() const;
    QString RFCSujeto() const;
    QDateTime ValidoDesde() const;
    QDateTime ValidoHasta() const;
    // The UsoLlave bits present; 0 when the extension is missing.
    int UsosLlave() const;

    int BytesModulo() const;
    // True only when the signature is the key's signature over the bytes.
    bool VerificarFirma(QByteArrayView datos, QByteArrayView firma, Resumen resumen) const;
    // The digest a PKCS#1 v1.5 signature carries; empty when the signature
    // does not open with this certificate's key or carries another algorithm.
    QByteArray RecuperarResumen(QByteArrayView firma, Resumen resumen) const;
    // The private key is the one this certificate was issued for.
    bool CorrespondeA(const LlavePrivada &llave) const;

    X509 *x509() const { return m_x509.get(); }

    explicit Certificado(PtrX509 x509) : m_x509(std::move(x509)) {}

private:
    PtrX509 m_x509;
};

QByteArray Sha1(QByteArrayView datos);
QByteArray Sha256(QByteArrayView datos);

// PKCS#12 of the certificate and key protected with AES-256 and the
// password, no friendly name; empty on failure.
QByteArray CrearPKCS12(const LlavePrivada &llave, const Certificado &certificado, QByteArrayView password);
std::optional<LlavePrivada> LeerLlaveDePKCS12(QByteArrayView pkcs12, QByteArrayView password);

// Overwrites the buffer before it is emptied. A QString can only be wiped in
// the copy at hand; secrets travel as QByteArray wherever the code chooses.
void Borrar(QByteArray &datos);
void Borrar(QString &texto);

// Wipes a secret buffer when it leaves scope.
class BufferSeguro {
public:
    explicit BufferSeguro(QByteArray datos = {}) : m_datos(std::move(datos)) {}
    ~BufferSeguro() { Borrar(m_datos); }
    BufferSeguro(const BufferSeguro &) = delete;
    BufferSeguro &operator=(const BufferSeguro &) = delete;
    // A move hands the one copy over; the source is left empty.
    BufferSeguro(BufferSeguro &&otro) noexcept : m_datos(std::exchange(otro.m_datos, {})) {}
    BufferSeguro &operator=(BufferSeguro &&otro) noexcept
    {
        if (this != &otro) {
            Borrar(m_datos);
            m_datos = std::exchange(otro.m_datos, {});
        }
        return *this;
    }
    const QByteArray &datos() const { return m_datos; }
    QByteArrayView vista() const { return m_datos; }

private:
    QByteArray m_datos;
};

} // namespace PKI
