#pragma once

class SeccionInforme;

// The promissory note every sales printout carries under its totals: its
// fixed wording and the blanks its driver fills (amounts, places, dates,
// the debtor, the interest rate and its term), in two frames, read row by
// row as it is signed. The quote, the CFDI invoices, notes and receipts
// all print this one note.
namespace NotaPagare {

// Height of the note in twips, from its outer frame's top.
constexpr int Alto = 2900;

// Places the note's controls (Shape4, Shape5, Line3, Line4, Label42 to
// Label63, Label72, Label73 and the blanks) with its frame's top at 'arriba'
// twips down the section.
void Construir(SeccionInforme &s, int arriba);

} // namespace NotaPagare
