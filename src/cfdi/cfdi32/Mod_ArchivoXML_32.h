#pragma once

#include "cfdi/cfdi40/ComprobanteCfdi40.h"
#include "core/base/ErrorBD.h"

#include <QByteArray>
#include <QString>

// The CFDI 3.2 and 3.0 writers behind the duplicate-XML hooks of
// Mod_ArchivoXML_33: a stored document of those versions written again from
// its rows, its stamp (TFD 1.0) checked against its seal.
namespace Mod_ArchivoXML_32 {

// The bytes of the file (UTF-8 with byte-order mark, CR LF after every line)
// and the series' output folder; false with the reason.
[[nodiscard]] bool XMLCFDI32(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, ErrorBD &error);

// The original string of the same tree.
[[nodiscard]] bool CadenaOriginal32(const QString &serie, int folio, QString &cadena, ErrorBD &error);

// The hooks' writer: the file into archivo (trimmed) or, when blank, into the
// series' folder as series + folio + ".xml", written whole; the path to
// *ruta. False with the reason in *error, and nothing written.
bool EscribirXMLCFDI32(const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error);

// The file of a save from the tree its string came from, once sealed
// (ELECTRONICA::GenerarCadenaOriginal32 and its kin with arbol, then
// SellarCadenaDocumento of arbol.cadena): the rows are not read again.
// Written as EscribirXMLCFDI32 writes it; false with the reason.
bool EscribirDeArbol(const QString &serie, int folio, const QString &archivo, ComprobanteCfdi40::Lectura &arbol,
                     const QString &sello, QString *ruta, ErrorBD *error);

// A series of the kind whose header table is tabla; refused, saying so,
// when it names another kind or none.
[[nodiscard]] bool SerieDeClase(const QString &tabla, const QString &serie, ErrorBD &error);

// EscribirXMLCFDI32 for a series of the kind whose header table is tabla
// only.
bool EscribirXMLDeClase(const QString &tabla, const QString &serie, int folio, const QString &archivo,
                        QString *ruta, ErrorBD *error);

} // namespace Mod_ArchivoXML_32

// The discount- and debit-note writers beside the hooks of
// Mod_ArchivoXML_33, in their shape: the browsers' XML duplicate of such a
// note.
namespace Mod_ArchivoXML_33 {

bool GenerarXMLNotaDescuento32(const QString &serie, int folio, const QString &archivo, QString *ruta,
                               ErrorBD *error);
bool GenerarXMLNotaCargo32(const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error);

} // namespace Mod_ArchivoXML_33
