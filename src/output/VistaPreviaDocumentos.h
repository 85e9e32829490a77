#pragma once

#include "FilasDocumento.h"
#include "Reporte.h"

#include "core/base/ErrorBD.h"

#include <QString>
#include <QtGlobal>

// What the note's preview layout carries besides a printed document's
// members: which of the three notes it shows and that note's header table.
// A layout registered as "ArNotas33Preview" derives from it as well.
class MiembrosNotaPreview {
public:
    virtual ~MiembrosNotaPreview() = default;

    // 1 credit, 2 debit, 3 discount note.
    qint16 Tabla = 0;
    // "NOTASCRED", "NOTASCARGO" or "NOTASDESC".
    QString TABLANOTA;
};

// The previews of an invoice and of a credit, debit or discount note that a
// window holds and has not saved. Each shows the rows it is handed (their
// header, lines and taxes) in the document's preview layout, reads only the
// company row, the branches and the SAT catalogs, and saves and deletes
// nothing: the viewer stays open and writes no file until the user exports
// one. False, with the reason, when the layout is not registered, the rows
// hold no header of the kind, or a read failed; nothing is shown then.
namespace ReportePreview {

// In "ArFactura33Preview", from the FACTURAS and DETFAC rows: the frame
// with the promissory note and the footer items, the VAT breakdown of
// impresion.desglose and its opcion.
[[nodiscard]] bool VistaPreviaFactura(const FilasDocumento &filas, const Reporte::Impresion &impresion,
                                      ErrorBD &error);

// In "ArNotas33Preview", from the header and line tables of
// impresion.tipoNota (1 credit, 2 debit, 3 discount note): the frame
// without promissory note nor items, the kind and its table, and opcion.
[[nodiscard]] bool VistaPreviaNotaCredito(const FilasDocumento &filas, const Reporte::Impresion &impresion,
                                          ErrorBD &error);

// The print rows' SAT columns (currency, payment method and form, use,
// regime, unit and product keys) as "key - description": the catalog row
// is found by its description, as older documents stored it, or by its
// key, as CFDI 4.0 documents store it. A value no catalog row has, or an
// empty one, keeps its text. False with the failure of a read.
[[nodiscard]] bool TextosCatalogo(FilasInforme &impresion, ErrorBD &error);

} // namespace ReportePreview
