#pragma once

#include "pki/PKI.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QMetaType>

// Seal certificates and keys made with OpenSSL for one test, dated against
// the current time, shaped like the tax authority's: a serial of ASCII
// digits, the taxpayer's name as CN and the RFC in x500UniqueIdentifier.
namespace FabricaCertificados {

// The authority's public test files and their password (ArchivosSat.h
// says where they are looked for).
QString CarpetaSAT();
QString CerSAT();
QString KeySAT();
inline const QByteArray PasswordSAT = QByteArrayLiteral("12345678a");

struct Opciones {
    QString nombre = QStringLiteral("PANADERIA LA ESPIGA SA DE CV");
    QString rfc = QStringLiteral("PES010101AB1");
    bool conRFC = true;
    // Empty: the issuer of the authority's test certificate.
    QString organizacionEmisor;
    qint64 desdeSegundos = -86400;          // notBefore relative to now
    qint64 hastaSegundos = 365LL * 86400;  // notAfter relative to now
    QString usos = QStringLiteral("digitalSignature,nonRepudiation");
    QByteArray numero = QByteArrayLiteral("30001000000500000001");
    int llave = 0; // 0 and 1: two 2048-bit keys; 2: a 1024-bit key
};

// Writes base + ".cer" (DER) and base + ".key" (encrypted DER PKCS#8) and
// returns false when OpenSSL failed.
bool Crear(const QString &base, const Opciones &opciones, const QByteArray &password);

// The public key of a certificate as PEM, for `openssl dgst -verify`.
bool EscribirLlavePublicaPem(const QString &rutaCer, const QString &rutaPem);

// `openssl dgst -verify` (SHA-256 unless resumen says otherwise) of a Base64 seal over the UTF-8 text with
// the certificate's public key; the files it needs go into the folder. The
// tool's answer is logged when it refuses.
bool SelloVerificaConOpenssl(const QString &sello, const QString &cadena, const QString &rutaCer,
                             const QString &carpeta, const QString &resumen = QStringLiteral("-sha256"));

// Runs a tool; its exit code, or -1 when it could not start.
int Ejecutar(const QString &programa, const QStringList &argumentos, QByteArray *salida = nullptr);

} // namespace FabricaCertificados

Q_DECLARE_METATYPE(FabricaCertificados::Opciones)
