#pragma once

#include <QString>

// The kinds of document the browsers list and their commands act on: each
// kind's table and the word the commands pass for it, in one list that the
// browsers and the viewer both read.
namespace ClasesDocumento {

struct Clase {
    const char *tabla;
    // What the commands pass: "FACTURA", "NOTA", "NOTACARGO",
    // "NOTADESCUENTO" or "PAGO".
    const char *tipo;
    // As the clerk calls it, after "es una".
    const char *nombre;
    // The note driver's kind (1 credit, 2 debit, 3 discount note); 0 for an
    // invoice or a receipt.
    qint16 tipoNota;
    // Debit and discount notes were issued under the 3.x versions only: no
    // 4.0 writer, stamp, layout or cancellation knows them.
    bool soloAnteriores;
};

// The kind of that table, or of that word, compared exactly; nothing for
// any other.
const Clase *DeTabla(const QString &tabla);
const Clase *DeTipo(const QString &tipo);

} // namespace ClasesDocumento
