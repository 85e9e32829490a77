// Sealing and key reading, against `openssl speed rsa2048` on the same machine
// (bench/medir_sello.sh runs both): what a save pays for its seal.
#include "ArchivosSat.h"
#include "Medicion.h"

#include "core/base/BASE64.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"
#include "pki/ELECTRONICA.h"
#include "pki/FUNCONVERT.h"
#include "pki/PKI.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>


namespace {

const QString Llave = ArchivosSat::Ruta(QStringLiteral("certs/EKU9003173C9.key"));
const QString Cer = ArchivosSat::Ruta(QStringLiteral("certs/EKU9003173C9.cer"));
const QByteArray Password = QByteArrayLiteral("12345678a");

// An original string of about 10 KB with the non-ASCII letters CFDI carry.
QString Cadena10KB()
{
    QString s = QStringLiteral("||4.0|A|125|2023-01-05T10:20:30|01|");
    while (s.toUtf8().size() < 10 * 1024)
        s += QStringLiteral("|01010101|T-1|2.000000|H87|PIEZA|TORNILLO ÑANDÚ|50.000000|100.000000|02|");
    return s + QStringLiteral("||");
}

// An embedded database made by the first-run creation, in a folder of its
// own that is also the data folder, with the authority's test key and
// certificate in VARSIS and one document's original string.
class BaseDeMedicion {
public:
    static BaseDeMedicion &La()
    {
        static BaseDeMedicion base;
        return base;
    }

    bool lista = false;

private:
    BaseDeMedicion()
    {
        if (!Medicion::AbrirBaseEmbebida(m_dir) ||
            !QFile::copy(Llave, m_dir.filePath(QStringLiteral("sello.key"))) ||
            !QFile::copy(Cer, m_dir.filePath(QStringLiteral("sello.cer"))))
            return;
        Consulta borrar(QStringLiteral("DELETE FROM VARSIS"));
        Consulta varsis(QStringLiteral("INSERT INTO VARSIS (RFC, ARCHCERTIFICADO, SELLO, CONTRAS) VALUES (?, ?, ?, ?)"));
        varsis << QStringLiteral("EKU9003173C9") << QStringLiteral("sello.cer") << QStringLiteral("sello.key")
               << BASE64::CodificarBase64(QString::fromLatin1(Password));
        Consulta documento(
            QStringLiteral("INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, CADENAORIG) VALUES (?, ?, ?)"));
        documento << 7 << QStringLiteral("A") << Cadena10KB();
        lista = borrar.Ejecutar() && varsis.Ejecutar() && documento.Ejecutar();
    }

    QTemporaryDir m_dir;
};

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

// The seal routine as a save calls it: VARSIS read, key from memory, signature.
void GenerarSello10KB(benchmark::State &estado)
{
    if (!BaseDeMedicion::La().lista) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    const QString cadena = Cadena10KB();
    if (FUNCONVERT::GenerarSello(cadena).isEmpty()) {
        estado.SkipWithError("no se pudo sellar");
        return;
    }
    for (auto _ : estado) {
        QString sello = FUNCONVERT::GenerarSello(cadena);
        benchmark::DoNotOptimize(sello);
    }
}
BENCHMARK(GenerarSello10KB)->Unit(benchmark::kMicrosecond);

// The document's whole seal inside its save: the string read from
// DATOSELECTRONICA, sealed, verified with the certificate and stored. The
// save's own commit is not the seal's cost: one transaction spans the run
// and is rolled back.
void GenerarSelloDocumento10KB(benchmark::State &estado)
{
    if (!BaseDeMedicion::La().lista) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    Transaccion grabacion;
    if (!grabacion.Valida() || !ELECTRONICA::GenerarSelloDocumento(QStringLiteral("A"), 7)) {
        estado.SkipWithError("no se pudo sellar el documento");
        return;
    }
    for (auto _ : estado) {
        if (!ELECTRONICA::GenerarSelloDocumento(QStringLiteral("A"), 7)) {
            estado.SkipWithError("falló un sello");
            break;
        }
    }
    grabacion.Deshacer();
}
BENCHMARK(GenerarSelloDocumento10KB)->Unit(benchmark::kMicrosecond);

// What every seal paid before the key stayed in memory.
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

int main(int argc, char *argv[])
{
    const QString faltantes = ArchivosSat::Faltantes();
    if (!faltantes.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(faltantes));
        return 1;
    }
    return Medicion::Correr(argc, argv);
}
