#pragma once

#include "output/Documento.h"

#include <QString>
#include <QStringList>

// A printout held against its checked-in reference: the run's pages
// exported with Exportar::Pdf, read back by pdftotext -layout, and compared
// line by line with the file under tests/ (a path relative to that folder).
// With KANTELO_REGENERAR set the reference is written first from this run.
namespace TextoReferencia {

// What pdftotext -layout reads from the document's PDF; empty when the PDF
// could not be written or read (the reason logged).
QString TextoPdf(const Documento &documento);
// The same with pdftotext's other options ("-bbox").
QString Pdftotext(const Documento &documento, const QStringList &opciones);

// Empty when the text equals the reference line by line; otherwise the first
// line that differs, both versions, or why the reference could not be read.
QString Comparar(const Documento &documento, const QString &referencia);

} // namespace TextoReferencia
