#pragma once

#include "ArbolCfdi.h"

#include "core/base/ErrorBD.h"

#include <QString>

// The tree of one saved invoice, credit, debit or discount note, read from
// its rows; the original string and the XML file are both written from it.
namespace ComprobanteCfdi40 {

// What a series names through the branches: its tables and output folder.
// The last branch that declares it decides; a missing series never matches.
struct TipoSerie {
    QString tablaDocumento;
    QString tablaLineas;
    QString carpeta;
    bool encontrada = false;
};
[[nodiscard]] bool TipoDeSerie(const QString &serie, TipoSerie &tipo, ErrorBD &error);

enum class Para {
    Cadena,  // in the save: certificate number from VARSIS, no seal yet
    Archivo, // the file: seal, certificate number and stamp of the stored row
};

struct Lectura {
    ArbolCfdi::Elemento raiz;
    TipoSerie tipo;
    QString uuid;     // the stored stamp's, when stamped
    QString sello;    // the stored seal
    QString noCertificado; // the VARSIS certificate number (Para::Cadena)
};

// False with the reason in error (the database's, or a refusal such as an
// unknown series, a missing document or an unreadable certificate).
[[nodiscard]] bool Leer(const QString &serie, int folio, Para para, Lectura &lectura, ErrorBD &error);

} // namespace ComprobanteCfdi40
