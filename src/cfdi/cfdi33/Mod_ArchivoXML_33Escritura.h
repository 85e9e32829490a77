#pragma once

#include "cfdi/cfdi40/ComprobanteCfdi40.h"
#include "core/base/ErrorBD.h"

#include <QByteArray>
#include <QString>

// The CFDI 3.3 writers behind the duplicate-XML hooks of Mod_ArchivoXML_33:
// a stored 3.3 document written again from its rows, as it was issued.
namespace Mod_ArchivoXML_33 {

// A reader of one stored document's tree, of whatever version.
using Lector = bool (*)(const QString &, int, ComprobanteCfdi40::Lectura &, ErrorBD &);

// The file of the document leer reads: its copy as issued when kept, else
// its tree with the stored stamp, checked to repeat the seal in the stamp's
// atributoSello. The 3.x writers of every version share it.
[[nodiscard]] bool XmlDe(Lector leer, const QString &atributoSello, const QString &serie, int folio,
                         QByteArray &bytes, QString &carpeta, ErrorBD &error);
// The same written into archivo or the series' folder, as the hooks want it.
bool EscribirDe(Lector leer, const QString &atributoSello, const QString &serie, int folio,
                const QString &archivo, QString *ruta, ErrorBD *error);

// The bytes of the file of a 3.3 invoice or note (UTF-8 with byte-order
// mark, CR LF after every line) and the series' output folder: a stamped
// document's copy kept as issued when there is one, else the file built from
// its rows. False with the reason when it cannot be written as it was
// sealed.
[[nodiscard]] bool XMLCFDI33(const QString &serie, int folio, QByteArray &bytes, QString &carpeta,
                             ErrorBD &error);
// The same for a 3.3 payment receipt, with its Pagos 1.0 complement.
[[nodiscard]] bool XMLPagoCFDI33(const QString &serie, int folio, QByteArray &bytes, QString &carpeta,
                                 ErrorBD &error);

// The original string of the same tree (the authority's XSLT over that file).
[[nodiscard]] bool CadenaOriginal33(const QString &serie, int folio, QString &cadena, ErrorBD &error);
[[nodiscard]] bool CadenaOriginalPago33(const QString &serie, int folio, QString &cadena, ErrorBD &error);

// The hooks' writers: the file into archivo (trimmed) or, when blank, into
// the series' folder as series + folio + ".xml", written whole; the path to
// *ruta. False with the reason in *error, and nothing written.
bool EscribirXMLCFDI33(const QString &serie, int folio, const QString &archivo, QString *ruta,
                       ErrorBD *error);
bool EscribirXMLPagoCFDI33(const QString &serie, int folio, const QString &archivo, QString *ruta,
                           ErrorBD *error);

} // namespace Mod_ArchivoXML_33
