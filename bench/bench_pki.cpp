// Sealing and key reading, against `openssl speed rsa2048` on the same machine.
#include "pki/PKI.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

const QString Carpeta = QStringLiteral(KANTELO_CERTIFICADOS_SAT);
const QString Llave = Carpeta + QStringLiteral("/EKU9003173C9.key");
const QString Cer = Carpeta + QStringLiteral("/EKU9003173C9.cer");
const QByteArray Password = QByteArrayLiteral("12345678a");

// An original string of about 10 KB with the non-ASCII letters CFDI carry.
QString Cadena10KB()
{
    QString s = QStringLiteral("||4.0|A|125|2023-01-05T10:20:30|01|");
    while (s.toUtf8().size() < 10 * 1024)
        s += QStringLiteral("|01010101|T-1|2.000000|H87|PIEZA|TORNILLO ÑANDÚ|50.000000|100.000000|02|");
    return s + QStringLiteral("||");
}

void SellarCadena10KB(benchmark::State &estado)
{
    const auto llave = PKI::LlavePrivada::LeerArchivo(Llave, Password);
    if (!llave) {
        estado.SkipWithError("no se pudo leer la llave");
        return;
    }
    const QString cadena = Cadena10KB();
    for (auto _ : estado) {
        QByteArray firma = llave->Firmar(cadena.toUtf8(), PKI::Resumen::Sha256);
        benchmark::DoNotOptimize(firma);
    }
}
BENCHMARK(SellarCadena10KB)->Unit(benchmark::kMicrosecond);

void LeerLlaveYCertificado(benchmark::State &estado)
{
    for (auto _ : estado) {
        auto llave = PKI::LlavePrivada::LeerArchivo(Llave, Password);
        auto certificado = PKI::Certificado::LeerArchivo(Cer);
        if (!llave || !certificado) {
            estado.SkipWithError("no se pudieron leer los archivos");
            return;
        }
        benchmark::DoNotOptimize(llave);
        benchmark::DoNotOptimize(certificado);
    }
}
BENCHMARK(LeerLlaveYCertificado)->Unit(benchmark::kMicrosecond);

void VerificarSello10KB(benchmark::State &estado)
{
    const auto llave = PKI::LlavePrivada::LeerArchivo(Llave, Password);
    const auto certificado = PKI::Certificado::LeerArchivo(Cer);
    if (!llave || !certificado) {
        estado.SkipWithError("no se pudieron leer los archivos");
        return;
    }
    const QByteArray bytes = Cadena10KB().toUtf8();
    const QByteArray firma = llave->Firmar(bytes, PKI::Resumen::Sha256);
    for (auto _ : estado)
        benchmark::DoNotOptimize(certificado->VerificarFirma(bytes, firma, PKI::Resumen::Sha256));
}
BENCHMARK(VerificarSello10KB)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
