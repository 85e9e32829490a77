#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

#include <array>

// The electronic documents' kinds and where the branches declare them: each
// kind's table, line table, and the branch columns of its series and output
// folder. One table for the CFDI writers and the cancellation request.
namespace SeriesDocumentos {

struct Clase {
    const char *tabla;
    const char *tablaLineas;
    const char *columnaSerie;
    const char *columnaCarpeta;
};

const std::array<Clase, 5> &Clases();
// The kind kept in that table (letter case ignored), or null.
const Clase *ClaseDeTabla(const QString &tabla);

// What a series names through the branches: its tables and output folder.
// The last branch that declares it decides; a missing series never matches;
// blanks around a series do not count, as the old server ignored them.
struct TipoSerie {
    QString tablaDocumento;
    QString tablaLineas;
    QString carpeta;
    bool encontrada = false;
};
[[nodiscard]] bool TipoDeSerie(const QString &serie, TipoSerie &tipo, ErrorBD &error);

// The output folder the branches give the series for one kind; empty when
// no branch declares it.
[[nodiscard]] bool CarpetaDeSerie(const Clase &clase, const QString &serie, QString &carpeta, ErrorBD &error);

// The branch columns a printout's driver looks the series up in, in the
// order it compares them: the invoice and note drivers know the documents'
// series (invoice, credit, debit and discount note, transfer, quote), the
// receipt's driver the payment series after them.
enum class ListaCarpetas { Documentos, Recibos };
// The folder of the first of the list's columns that holds the series, in
// the last branch that holds it in any of them: the PDF goes where the
// writer put the XML. Empty when no branch declares it.
[[nodiscard]] bool CarpetaDeSerie(ListaCarpetas lista, const QString &serie, QString &carpeta, ErrorBD &error);

// A branch's output folder that a document's file may go to: given,
// absolute and there (never the current folder).
bool CarpetaUtilizable(const QString &carpeta);
// A name (series, certificate file) that names a file inside its folder:
// no separator of either system and no "..".
bool NombreDentroDeCarpeta(const QString &nombre);
// What the user is told when the series has no such folder.
QString MensajeSinCarpeta(const QString &serie);

} // namespace SeriesDocumentos
