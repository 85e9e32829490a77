#pragma once

#include <QString>

// User passwords are kept as salted PBKDF2-SHA256 hashes of the upper-cased
// password: sign-in has always ignored letter case.
namespace ClaveUsuario {

// The stored form of a password: "pbkdf2-sha256$<rounds>$<salt>$<hash>".
QString Cifrar(const QString &clave);

// True when the password matches the stored form. A stored password from
// before hashing (clear text) is compared without regard to case and
// reported through 'anticuada' so the caller can store its hash.
bool Verificar(const QString &clave, const QString &almacenada, bool *anticuada = nullptr);

bool EsCifrada(const QString &almacenada);

} // namespace ClaveUsuario
