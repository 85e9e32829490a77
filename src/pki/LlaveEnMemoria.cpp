#include "pki/LlaveEnMemoria.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace LlaveEnMemoria {

namespace {

struct Estado {
    QMutex cerrojo;
    Huella huella;
    QByteArray resumenClave;
    std::shared_ptr<const PKI::LlavePrivada> llave;
    Huella huellaCertificado;
    std::shared_ptr<const PKI::Certificado> certificado;
};

Estado &ElEstado()
{
    static Estado estado;
    return estado;
}

// A salt drawn once per run keeps the digest from being matched against a
// list of likely passwords by whoever reads the process's memory.
const QByteArray &Sal()
{
    static const QByteArray sal = [] {
        QByteArray s(32, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char *>(s.data()), static_cast<int>(s.size())) != 1)
            s.clear();
        return s;
    }();
    return sal;
}

// Empty when OpenSSL cannot digest: then nothing is ever taken as the same
// password.
QByteArray ResumenClave(QByteArrayView password)
{
    const QByteArray &sal = Sal();
    QByteArray resumen(EVP_MAX_MD_SIZE, '\0');
    unsigned int n = 0;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    const bool ok = ctx && !sal.isEmpty() && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, sal.constData(), static_cast<size_t>(sal.size())) == 1 &&
                    EVP_DigestUpdate(ctx, password.data(), static_cast<size_t>(password.size())) == 1 &&
                    EVP_DigestFinal_ex(ctx, reinterpret_cast<unsigned char *>(resumen.data()), &n) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok)
        return {};
    resumen.resize(static_cast<qsizetype>(n));
    return resumen;
}

bool MismoResumen(const QByteArray &a, const QByteArray &b)
{
    return !a.isEmpty() && a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

void Vaciar(Estado &e)
{
    e.llave.reset();
    PKI::Borrar(e.resumenClave);
    e.huella = {};
}

void VaciarCertificado(Estado &e)
{
    e.certificado.reset();
    e.huellaCertificado = {};
}

// OpenSSL frees its providers from an exit handler of its own, registered
// when it was first used; exit handlers run in reverse order, so one
// registered after a file was read frees what was kept while OpenSSL still
// can. It covers every normal end of the process, with or without an
// application object, whichever window ends the run.
void OlvidarAlSalir()
{
    static const bool registrado = std::atexit([] { Olvidar(); }) == 0;
    Q_UNUSED(registrado);
}

} // namespace

Huella HuellaDe(const QString &ruta)
{
    const QFileInfo info(ruta);
#ifdef Q_OS_LINUX
    // Every seal looks at its files: one stat, and its times as they are,
    // instead of QFileInfo's times, each turned into local time (which
    // looks at the time zone file) and back.
    struct stat estado;
    const QString absoluta = info.absoluteFilePath();
    if (::stat(QFile::encodeName(absoluta).constData(), &estado) != 0 || !S_ISREG(estado.st_mode))
        return {};
    const auto nanos = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {absoluta, qint64(estado.st_size), nanos(estado.st_mtim), nanos(estado.st_ctim),
            quint64(estado.st_ino), quint64(estado.st_dev)};
#else
    if (!info.isFile())
        return {};
    return {info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch(),
            info.metadataChangeTime().toMSecsSinceEpoch()};
#endif
}

std::shared_ptr<const PKI::LlavePrivada> Llave(const QString &rutaLlave, QByteArrayView password)
{
    // The file is looked at before it is read: one replaced in between is
    // then read again at the next seal, never kept under the new look.
    const Huella huella = HuellaDe(rutaLlave);
    QByteArray resumen = ResumenClave(password);
    Estado &e = ElEstado();
    const QMutexLocker cerrado(&e.cerrojo);
    if (e.llave && huella.tamano >= 0 && huella == e.huella && MismoResumen(resumen, e.resumenClave)) {
        PKI::Borrar(resumen);
        return e.llave;
    }

    Vaciar(e);
    auto leida = PKI::LlavePrivada::LeerArchivo(rutaLlave, password);
    if (!leida) {
        PKI::Borrar(resumen);
        return nullptr;
    }
    e.llave = std::make_shared<const PKI::LlavePrivada>(std::move(*leida));
    e.huella = huella;
    e.resumenClave = std::move(resumen);
    OlvidarAlSalir();
    return e.llave;
}

std::shared_ptr<const PKI::Certificado> LlavePublica(const QString &rutaCertificado)
{
    const Huella huella = HuellaDe(rutaCertificado);
    Estado &e = ElEstado();
    const QMutexLocker cerrado(&e.cerrojo);
    if (e.certificado && huella.tamano >= 0 && huella == e.huellaCertificado)
        return e.certificado;

    VaciarCertificado(e);
    auto leido = PKI::Certificado::LeerArchivo(rutaCertificado);
    if (!leido)
        return nullptr;
    e.certificado = std::make_shared<const PKI::Certificado>(std::move(*leido));
    e.huellaCertificado = huella;
    OlvidarAlSalir();
    return e.certificado;
}

std::shared_ptr<const PKI::LlavePrivada> Guardada()
{
    Estado &e = ElEstado();
    const QMutexLocker cerrado(&e.cerrojo);
    return e.llave;
}

void Olvidar()
{
    Estado &e = ElEstado();
    const QMutexLocker cerrado(&e.cerrojo);
    Vaciar(e);
    VaciarCertificado(e);
}

} // namespace LlaveEnMemoria
