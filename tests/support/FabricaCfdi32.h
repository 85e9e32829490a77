#pragma once

#include "FabricaCfdi33.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// The rows of one stored CFDI 3.2 or 3.0 document of any kind, as such
// documents were kept: the 3.3 document's rows (FabricaCfdi33) with the
// columns these versions read, the issuer's and branch's addresses, one
// customs row and, when asked, addenda; and the authority's tools that judge
// the file written from them.
namespace FabricaCfdi32 {

using FabricaCfdi33::Documento;

enum class Clase { Factura, NotaCredito, NotaDescuento, NotaCargo };

// The certificate number of the authority's test certificate, which sealed
// every document here.
inline const QString NoCertificado = QStringLiteral("30001000000500003416");

// What a 3.x document stores beyond a 3.3 one, and its customs row.
struct Datos32 {
    Clase clase = Clase::Factura;
    QString fecha = QStringLiteral("2012-01-01 00:00:00");
    QVariant nombre = QStringLiteral("UNIVERSIDAD ROBOTICA ESPAÑOLA");
    QVariant rfc = QStringLiteral("URE180429TM6");
    QVariant descripcion = QStringLiteral("TORNILLO");
    QVariant contribuyente = QStringLiteral("ESCUELA KEMPER URGATE");
    QVariant metodo = QStringLiteral("01 Efectivo");
    QVariant direccion = QStringLiteral("AV. JUÁREZ 10");
    QVariant aduana = QStringLiteral("12 3456");
    QVariant addenda;
    QVariant version = QStringLiteral("3.3"); // as the version column held it
};

// The kind's base document (series A, NC, ND or NA).
Documento DeClase(Clase clase);
// "FACTURAS", "NOTASCRED", "NOTASDESC" or "NOTASCARGO".
QString Tabla(Clase clase);

// Hostile text in every value the chains clean: "PEÑA & HIJOS", "O'Neil",
// 5" <x>, "´", "’", "CAMIÓN  ÑANDÚ", an RFC with Ñ and &, a customs number
// with a tab, addenda "<&>".
void Hostil(Datos32 &x);

// The document's rows on a case FabricaCfdi33::PrepararCaso set up; d is
// the kind's base document, changed where x says.
bool Guardar(const Datos32 &x, Documento &d);

// The series' active APROBACION row with its certificate number, and an
// inactive one of another number before it; the table (and its CERTIFICADO
// column) made when the database lacks them.
bool Aprobacion(const QString &serie, const QVariant &certificado, int activo = 1);
// CLAFIEL (SERIE, RUTA, ARCHIVOCER) made when missing, emptied.
bool ClafielVacio();

// The seal as such a document got it in its day: the file written unsealed,
// its string by the authority's XSLT of its version, signed over SHA-1 with
// the authority's test key; string and seal stored.
bool Sellar(const Documento &d, const QString &xslt, QByteArray &cadena);
// The base 3.2 invoice of x (the default one), stored and sealed so.
bool Sellada(Documento d, const Datos32 &x = {});

// The XSLT and the schema of a version ("3.2" or "3.0").
QString Xslt(const QString &version);
QString Esquema(const QString &version);

// The schema's verdict on a written file less its addenda, whose strict
// wildcard refuses any element: empty when it accepts it.
QString FalloEsquema(const QByteArray &bytes, const QString &esquema, const QString &carpeta);
// A schema of the version with the TFD 1.0's beside it, written in carpeta,
// so that the complement's strict wildcard judges the stamp too.
QString EsquemaConTimbre(const QString &carpeta, const QString &esquemaVersion);

// The authority's tools on a written 3.x file and its stored string: the
// version's schema accepts the file less its addenda, the XSLT gives exactly
// the string, and openssl verifies the file's seal over it with SHA-1 and
// the file's own certificate. Empty when all agree, else what failed.
// esquema, when given, stands for the version's (EsquemaConTimbre for a
// stamped file).
QString FalloHerramientas(const QString &ruta, const QString &version, const QString &cadena,
                          const QString &carpeta, const QString &esquema = {});

} // namespace FabricaCfdi32
