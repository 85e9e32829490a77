#pragma once

#include "BaseDePrueba.h"

#include "inventory/ModSurtimiento.h"
#include "output/Documento.h"

#include <QString>

// The sold documents the delivery tests share, made once per process:
// - ticket 1 (warehouse 1): TV-32 × 2, LAV-9 × 1, dated 5 December 2026
//   23:59:59.5, SURTIDO NULL;
// - ticket 2: TV-32 × 1, TV-32 × 2, LAV-9 × 1;
// - ticket 3: two lines of 1.5, dated 6 December 2026 00:00;
// - ticket 4: a line of 0 and one of 1; ticket 5 without lines; ticket 6
//   cancelled;
// - the older rows: ticket 7 in warehouse 1 (branch S1, MARIA GOMEZ) and in
//   warehouse 2 (branch S2, JOSE PEÑA), CANCELADA NULL on ticket 8, and
//   ticket 9 whose customer is missing;
// - invoices A-15 (branch S1, TV-32 × 3) and B-15 (branch S2, LAV-9 × 1).
namespace DatosSurtimiento {

inline const QString Login = QStringLiteral("PEDRO");
inline const QString Equipo = QStringLiteral("BODEGA1");

bool Preparar(BaseDePrueba &base, const QString &motor);

ModSurtimiento::DocumentoVendido Ticket(qint32 folio, qint32 almacen = 1);
ModSurtimiento::DocumentoVendido Factura(const QString &serie, qint32 folio = 15);

// A line's records, as its serial dialog gives them once accepted.
QList<SerieSurtida> Series(qint32 partida, const QString &articulo, const QStringList &series);

// The serial rows stored, in capture order, one text a row:
// "Almacen|Concepto|Movimiento|SerieRef|Partida|NumSerie|Articulo|PartidaDetSer|QUIEN|QUE|DONDE".
QStringList SeriesGuardadas();
// What pdftotext -layout reads from the pages written as a PDF at 'ruta',
// a printed line a line, the blanks in a line made one.
QStringList TextoPdf(const Documento &paginas, const QString &ruta);

// SURTIDO of a ticket or an invoice ("<nulo>" for NULL).
QString Surtido(const ModSurtimiento::DocumentoVendido &d);

} // namespace DatosSurtimiento
