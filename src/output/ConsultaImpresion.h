#pragma once

#include "FilasDocumento.h"

#include "core/base/ErrorBD.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

// The rows a printed CFDI reads: a stored document's own tables, and the
// print rows of the layout's detail made from them in code, so that a
// window's preview and a stored document print through the same routine.
namespace Reporte {

// The print rows' column sets: A and B for CFDI 4.0 documents (with the
// provider's RFC in the stamp string and the CFDI 4.0 columns), C and D for
// the others; B and D for payment receipts (with their payments' columns).
enum class VarianteImpresion { A, B, C, D };

// The names of the variant's print columns, in order: 82, 98, 77 or 93.
const QStringList &ColumnasImpresion(VarianteImpresion variante);

// The variant of a receipt (PAGOS_FAC) or of another document, with or
// without the CFDI 4.0 columns.
VarianteImpresion VarianteDe(bool recibo, bool cfdi40);

// The stored document's tables (the header table and its line table, the
// electronic data, taxes, customs data, related CFDI, global data and, of a
// receipt, its payments' tables) into filas.tablas, each read by series and
// folio with every column. Only the documents' own pairs of tables are read;
// any other is refused. Money arrives as Decimal; the header's FECHA and a
// payment's FECHAPAGO as the wall-clock time they hold. filas.impresion is
// left empty. False with the failure.
bool LeerTablasDocumento(const QString &serie, qint32 folio, const QString &tabla,
                         const QString &tablaDetalle, FilasDocumento &filas, ErrorBD &error);

// The tables and the print rows of the stored document: variant B for a
// receipt (PAGOS_FAC), A for the other kinds.
bool LeerFilasDocumento(const QString &serie, qint32 folio, const QString &tabla, const QString &tablaDetalle,
                        FilasDocumento &filas, ErrorBD &error);

// filas.impresion made from filas.tablas as the print query joined them:
// one row per line of the document (in PARTIDA order), header row,
// electronic data row and, for B and D, payment row, all of the same series
// and folio, for a header whose branch exists in SUCURSALES. A missing
// table, or a NULL series, folio or branch, gives no rows. The tables of a
// preview, which has no stamp, do as well as a stored document's. False
// when the tables hold no document's header or the branch could not be read.
bool ArmarImpresion(FilasDocumento &filas, VarianteImpresion variante, ErrorBD &error);

// The printed stamp string of a row of DATOSELECTRONICA: the authority's
// original string of the stored stamp (TIMBRADO); empty when the document
// is not stamped; for a stamp of an older form that ModTimbre::LeerTimbre
// does not read, the string made from the row's columns, as older printouts
// showed it.
QVariant CadenaTimbre(const FilasInforme &electronica, int fila, VarianteImpresion variante);

// Texts joined as the old print queries' "+" joined them: NULL when any is.
QVariant UnirTextos(const QVariantList &partes);

// The printed district: "DELEG. " and the header's DELEGACION; empty for a
// blank one (trailing blanks do not count, as the old length function had
// it), NULL for none.
QVariant TextoDelegacion(const QVariant &delegacion);

// The RFC of the provider that stamped the stored document, from its stamp;
// empty when it has none or one that cannot be read, and when the read
// failed (the failure in *error).
QString TraeRfcProvCertif(const QString &serie, qint32 folio, ErrorBD *error = nullptr);

} // namespace Reporte
