#pragma once

#include "output/OrigenDatos.h"
#include "output/SeccionInforme.h"

#include <QRect>

class Informe;
class InformeDocumento;
#include <QString>
#include <QVariant>

// What the payment receipt's sub-reports share: their rows taken from the
// receipt's own tables, the texts of nullable columns, and labels built in
// one way.
namespace ImpresoPagos40 {

// The rows whose column equals the value (texts without letter case nor
// surrounding blanks, numbers as numbers); a null value matches no row, so
// a missing key never selects another row's data.
FilasInforme Donde(const FilasInforme &filas, const QString &columna, const QVariant &valor);

// The payment's transferred and withheld taxes (ImpuestosP) by its number;
// a tax row without one belongs to no payment.
struct ImpuestosPago {
    FilasInforme traslados;
    FilasInforme retenciones;
    bool Vacios() const { return traslados.filas.isEmpty() && retenciones.filas.isEmpty(); }
};
ImpuestosPago DelPago(const InformeDocumento &documento, const QVariant &partida);

// A nullable text column: empty when null.
QString Texto(const QVariant &valor);

// An amount through the pattern; siNulo when the column is null or no number.
QString Importe(const QVariant &valor, const QString &patron, const QString &siNulo);

// "key - description" from the SAT catalog for a stored key; empty for an
// empty key or one the catalog lacks.
QString Catalogo(const QString &tabla, const QString &clave);

// A caption; bold and centred for the titles of the complement.
template <class Dentro>
EtiquetaInforme *Rotulo(Dentro &dentro, const QString &nombre, const QRect &lugar, const QString &texto,
                        bool titulo = false)
{
    auto *e = dentro.template Agregar<EtiquetaInforme>(nombre, lugar, texto);
    if (titulo) {
        e->Font.setBold(true);
        e->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    }
    return e;
}

// A field the format events fill.
template <class Dentro>
CampoInforme *Valor(Dentro &dentro, const QString &nombre, const QRect &lugar,
                    Qt::Alignment alineacion = Qt::AlignLeft)
{
    auto *c = dentro.template Agregar<CampoInforme>(nombre, lugar);
    c->Alignment = alineacion | Qt::AlignTop;
    return c;
}

// The QR's side in the receipts' fiscal block.
constexpr int AnchoQR = 1720;

// The receipt's fiscal block at the top of its report footer: the
// observations (Field33), the frame (Shape6) with the payment method
// (Field43), the QR (imgCBB), both seals and the stamp's string.
void BloqueFiscal(SeccionInforme &s);
// The frame reaches down to the stamp string's last line, or its bottom
// edge would cross the text.
void AjustarMarcoSellos(Informe &informe);

} // namespace ImpresoPagos40
