#pragma once

#include "pki/PKI.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

// The seal key kept open between seals: decrypting the key file (PBKDF2)
// costs several signatures, and a save seals every document. The key serves
// while its file (absolute path, size, modification and status-change times)
// and its password stay the same; the password itself is not kept, only a
// salted SHA-256 of it. Any change frees the old key before the file is
// read again, and the program's exit frees it too. The certificate that
// verifies each seal is kept the same way: decoding it costs half a
// signature.
namespace LlaveEnMemoria {

// A file as it was read. A file copied over the old one, or renamed into its
// place, changes at least one of these.
struct Huella {
    QString ruta;
    qint64 tamano = -1; // -1: no such file
    qint64 modificado = 0;
    qint64 cambiado = 0;
    quint64 nodo = 0;
    quint64 dispositivo = 0;
    bool operator==(const Huella &) const = default;
};

// The file's look now; tamano -1 when it is not a file.
Huella HuellaDe(const QString &ruta);

// The key of the file opened with the password; nullptr when the file cannot
// be read or the password does not open it, and then nothing is kept.
std::shared_ptr<const PKI::LlavePrivada> Llave(const QString &rutaLlave, QByteArrayView password);

// The key kept now, without looking at any file; nullptr when there is none.
std::shared_ptr<const PKI::LlavePrivada> Guardada();

// The certificate of the file, kept while the file stays the same; nullptr
// when it is not a certificate.
std::shared_ptr<const PKI::Certificado> LlavePublica(const QString &rutaCertificado);

// Frees the kept key and certificate (OpenSSL clears its private numbers) and wipes the
// password's digest. Runs by itself when the program exits.
void Olvidar();

} // namespace LlaveEnMemoria
