#pragma once

#include "output/Documento.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// A printout's words where pdftotext -bbox reads them from the document's
// PDF, so that a test sees what a reader sees: a line cut by its box, or
// covered by another text, is not read where the control printed it.
namespace TextoImpreso {

struct Palabra {
    QString texto;
    QRect caja;     // in twips from the paper's top left corner
    int pagina = 0; // 0-based
};

// Every word of the PDF, page by page in reading order; none when the PDF
// could not be written or read (the reason logged). Read them once and hand
// them to the checks below: each read writes the PDF and runs pdftotext.
QList<Palabra> Palabras(const Documento &documento);

// Where the control printed its text: page and box, from the document; a
// null box when it printed none.
struct Lugar {
    int pagina = -1;
    QRect caja;
};
Lugar LugarDe(const Documento &documento, const QString &control);

// The words of that page printed wholly below that box.
QStringList Debajo(const Documento &documento, const QList<Palabra> &palabras, const QString &control);

// Empty when the control's text prints whole: the words that reach into the
// box it printed in are those of its text, in order, line by line, and each
// lies inside that box. Otherwise what the reader sees there instead.
QString Entero(const Documento &documento, const QList<Palabra> &palabras, const QString &control);

} // namespace TextoImpreso
