#pragma once

#include "ComprobanteCfdi40.h"

#include "core/base/ErrorBD.h"

#include <QByteArray>
#include <QString>

namespace Mod_ArchivoXML_40 {

// The bytes of the CFDI 4.0 XML of a saved, sealed invoice or note: UTF-8
// with byte-order mark, CR LF after every line. A stamped document with a
// copy kept as issued gives that copy; otherwise the file is built from the
// rows, and a stored stamp goes in only when it parses in place and carries
// the document's seal. carpeta: the series' output folder.
[[nodiscard]] bool XMLCFDI40(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, ErrorBD &error);

// Writes those bytes: into the series' output folder as series + folio +
// ".xml" when archivo is blank, otherwise to archivo; written whole, so a
// failure leaves any earlier file as it was. The path goes to *ruta; false,
// with the reason in *error, when the series, its folder, the document, the
// certificate, the stamp or the database failed. arbol: what the save's
// GenerarCadenaOriginal40 gave; the file is written from it when the stored
// row still holds its string, and the tree then holds the seal.
[[nodiscard]] bool GenerarXMLCFDI40(const QString &serie, int folio, const QString &archivo, QString *ruta,
                                    ErrorBD *error = nullptr, ComprobanteCfdi40::Lectura *arbol = nullptr);

// The copy kept as issued of a stamped document (DATOSELECTRONICA.XMLEMITIDO)
// and the series' output folder; hay false when there is none.
[[nodiscard]] bool CopiaEmitida(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, bool &hay,
                                ErrorBD &error);

// A document's bytes into archivo (trimmed) or, when it is blank, into the
// series' output folder carpeta as series + folio + ".xml"; written whole, so
// a failure leaves an earlier file as it was. The path goes to *ruta.
[[nodiscard]] bool EscribirXml(const QString &serie, int folio, const QString &archivo, const QString &carpeta,
                               const QByteArray &bytes, QString *ruta, ErrorBD &error);

// The same for a saved, sealed payment receipt: the payment concept and,
// for "CRPagos2.0", the Pagos 2.0 complement with the stamp after it.
[[nodiscard]] bool XMLPagoCFDI40(const QString &serie, int folio, QByteArray &bytes, QString &carpeta,
                                 ErrorBD &error);
[[nodiscard]] bool GenerarXMLPagoCFDI40(const QString &serie, int folio, const QString &archivo, QString *ruta,
                                        ErrorBD *error = nullptr, ComprobanteCfdi40::Lectura *arbol = nullptr);

// Writes the XML of a saved invoice or note ("FACTURA", "NOTA") or payment
// receipt ("PAGO"), hands it to
// the stamping dispatcher and, once stamped, keeps the stamped XML as issued
// (DATOSELECTRONICA.XMLEMITIDO and the file). True when the document was
// stamped; any other tipoDocumento writes and sends nothing. A save passes
// the tree its string was built from (arbol, from GenerarCadenaOriginal40 or
// GenerarCadenaOriginalPago40): both files are then written from it, so the
// save reads the document's rows once; without it, or when the stored row
// no longer holds that string, the rows are read again.
bool GenerarYTimbrarCFDI40(const QString &serie, int folio, const QString &tipoDocumento,
                           ComprobanteCfdi40::Lectura *arbol = nullptr);

// The copy of the document's XML kept when it was sent to a PAC
// (DATOS_RESPONSE.XMLSELLADO) that carries the given seal: a copy of an
// earlier seal is another document. Empty when none does; false, with the
// database's error, when the rows could not be read.
[[nodiscard]] bool CopiaEnviada(const QString &serie, int folio, const QString &sello, QByteArray &copia,
                                ErrorBD &error);

} // namespace Mod_ArchivoXML_40
