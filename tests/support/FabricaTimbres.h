#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Stamps as a PAC returns them: a TimbreFiscalDigital 1.1 for a sealed
// CFDI, sealed with the authority's test key over the original string that
// the authority's own XSLT gives, so that the real tools accept it.
namespace FabricaTimbres {

inline const QString NoCertificadoSAT = QStringLiteral("30001000000500003416");

struct Opciones {
    QString version = QStringLiteral("1.1");
    QString uuid = QStringLiteral("5FB2822E-396D-4725-8521-CDC4BDD20CCF");
    QString fechaTimbrado = QStringLiteral("2023-01-05T10:21:00");
    QString rfcProvCertif = QStringLiteral("SPR190613I52");
    QString leyenda;  // no Leyenda when empty
    QString selloCfd; // empty: the CFDI's own Sello
};

// A file of the authority's reference folder (ArchivosSat::Ruta), by its
// path inside it.
QString RutaSat(const QString &relativa);

// The Sello of the CFDI file's root; empty when the file cannot be read.
QString SelloDeCfdi(const QString &rutaCfdi);

// The stamp text of the CFDI file with its own xmlns:tfd and xmlns:xsi
// declarations; empty (with a warning) when a tool failed.
QString Timbre(const QString &rutaCfdi, const Opciones &opciones = {});
// The same over a given seal of the CFDI.
QString TimbreDeSello(const QString &selloCfd, const Opciones &opciones = {});

// The TimbreFiscalDigital 1.0 that stamped CFDI 3.0 and 3.2 documents over
// their seal (selloCFD), its own seal made with SHA-1 over
// "||1.0|UUID|FechaTimbrado|selloCFD|noCertificadoSAT||". The version of the
// options is not read.
QString Timbre10DeSello(const QString &selloCfd, const Opciones &opciones = {});

// The stamp's original string as xsltproc gives it with
// cadenaoriginal_TFD_1_1.xslt; empty when the tool failed.
QByteArray CadenaTimbre(const QString &timbre);

// Runs a tool: its exit code (-1 when it could not start), standard output
// and error output apart, since xsltproc warns on its error channel.
int Herramienta(const QString &programa, const QStringList &argumentos, QByteArray *salida = nullptr,
                QByteArray *errores = nullptr);

// The verdict of xmllint (the CFDI 4.0 schema with its complements) and of
// the authority's XSLT on a written CFDI 4.0 and its stored original string:
// empty when the file is valid and the XSLT gives exactly that string.
QString FalloCfdi40(const QString &ruta, const QString &cadena);

// A whole file's bytes (empty when it cannot be read), and a file written
// with them.
QByteArray LeerArchivo(const QString &ruta);
bool EscribirArchivo(const QString &ruta, const QByteArray &bytes);

// What the stamping stand-in does; it reads this at every stamping, so a
// test may change it meanwhile.
struct Timbrado {
    bool responde = true;      // false: the provider gives no answer, the document stays unstamped
    bool uuidPorFolio = false; // each document under UuidDeFolio(its folio), not under Opciones' one UUID
};

// The stamping stand-in of a document's issue: a stamp the authority's
// tools accept for the file sent, stored on the document's electronic data.
// What it does, to change while it stays installed.
std::shared_ptr<Timbrado> InstalarTimbrado(const Timbrado &como = {});
// "6A1C0F3E-5B7D-4E2A-9C81-000000000127" for folio 127.
QString UuidDeFolio(int folio);

// What a stamping try leaves behind for the next one: the HTTP status, the
// refusal mark, the provider's text and the success flag, all cleared.
void OlvidarIntento();

} // namespace FabricaTimbres
