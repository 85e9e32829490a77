/*
 * Helpers shared by the payment receipt's layouts. They filter rows by a column value, fetch a
 * payment's tax rows, turn field values into printable text and catalog descriptions, and build
 * the fiscal footer of remarks, seals, stamp chain and QR. AjustarMarcoSellos measures the chain
 * field's text, so it has any effect only after that field holds its text.
 */
#include "ImpresoPagos40.h"

#include "core/base/Formato.h"
#include "output/InformeDocumento.h"
#include "output/MedidaTexto.h"
#include "satcatalogs/Mod_Consulta_Catalogos_V40_PDF.h"

using namespace Qt::StringLiterals;

namespace ImpresoPagos40 {

// Keeps the columns even when no row matches; a missing column or a null value gives no rows. When
// both values read as numbers they are compared as numbers; otherwise the trimmed text is compared
// ignoring case, so "Traslado " matches "traslado". Null cells never match.
FilasInforme Donde(const FilasInforme &filas, const QString &columna, const QVariant &valor)
{
    FilasInforme r;
    r.columnas = filas.columnas;
    const int i = filas.Indice(columna);
    if (i < 0 || valor.isNull())
        return r;
    const std::optional<Decimal> numero = NumeroDeValor(valor);
    const QString texto = valor.toString().trimmed();
    for (const QVariantList &fila : filas.filas) {
        const QVariant v = fila.value(i);
        if (v.isNull())
            continue;
        const std::optional<Decimal> n = NumeroDeValor(v);
        const bool igual =
            numero && n ? *numero == *n : v.toString().trimmed().compare(texto, Qt::CaseInsensitive) == 0;
        if (igual)
            r.filas.append(fila);
    }
    return r;
}

// Returns the payment's transferred and withheld tax rows, both keyed by PARTIDA_RP.
ImpuestosPago DelPago(const InformeDocumento &documento, const QVariant &partida)
{
    return {documento.Filtrar(u"IMPUESTOS_TRASLADOSP"_s, u"PARTIDA_RP"_s, partida),
            documento.Filtrar(u"IMPUESTOS_RETENCIONESP"_s, u"PARTIDA_RP"_s, partida)};
}

QString Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

// siNulo stands for a null value and for one NumeroDeValor reads as no number.
QString Importe(const QVariant &valor, const QString &patron, const QString &siNulo)
{
    const std::optional<Decimal> numero = valor.isNull() ? std::nullopt : NumeroDeValor(valor);
    return numero ? Formato(*numero, patron) : siNulo;
}

QString Catalogo(const QString &tabla, const QString &clave)
{
    // A blank key returns an empty text without querying the catalog.
    if (clave.trimmed().isEmpty())
        return {};
    return Mod_Consulta_Catalogos_V40_PDF::TraerClaveDescripcion(tabla, u"Clave"_s, clave);
}

namespace {
// The seal block's frame as designed.
constexpr int AltoMarcoSellos = 1850;
} // namespace

void BloqueFiscal(SeccionInforme &s)
{
    Rotulo(s, u"Label124"_s, QRect(0, 75, 1500, 200), u"Observaciones:"_s)->Font.setBold(true);
    // These fields take their values through DataField rather than in a Format handler.
    Valor(s, u"Field33"_s, QRect(1550, 75, 9850, 550))->DataField = u"OBSERVACIONES"_s;
    s.Agregar<LineaInforme>(u"Line5"_s, 0, 680, 11400, 680);
    s.Agregar<FiguraInforme>(u"Shape6"_s, QRect(0, 750, 11400, AltoMarcoSellos));
    Valor(s, u"Field43"_s, QRect(2100, 840, 9200, 200))->DataField = u"METODOPAGO"_s;
    s.Agregar<ImagenInforme>(u"imgCBB"_s, QRect(100, 870, AnchoQR, AnchoQR))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    const auto sello = [&s](const QString &etiqueta, const QString &texto, int y, const QString &campo,
                            const QString &columna, int yCampo, int alto) {
        // Each seal has a bold 6-point caption over a value that wraps at any character and grows
        // with its text.
        Rotulo(s, etiqueta, QRect(2100, y, 9200, 150), texto)->Font = QFont(u"Arial"_s, 6, QFont::Bold);
        auto *c = Valor(s, campo, QRect(2100, yCampo, 9200, alto));
        c->DataField = columna;
        c->Font.setPointSize(6);
        c->WrapAnywhere = true;
        c->CanGrow = true;
    };
    sello(u"Label30"_s, u"SELLO DIGITAL DEL EMISOR"_s, 1140, u"Field9"_s, u"SELLO"_s, 1290, 420);
    sello(u"LabelSelloSat"_s, u"SELLO DIGITAL DEL SAT"_s, 1720, u"FieldSelloSat"_s, u"SELLOSAT"_s, 1890, 480);
    // The chain field starts only 60 units tall and grows with its text; AjustarMarcoSellos then
    // stretches the frame around it.
    sello(u"Label35"_s, u"CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION"_s, 2380, u"Field16"_s,
          u"CADENATIMBRE"_s, 2550, 60);
}

void AjustarMarcoSellos(Informe &informe)
{
    const auto *cadena = informe.Control<CampoInforme>(u"Field16"_s);
    auto *marco = informe.Control<FiguraInforme>(u"Shape6"_s);
    // The chain's height is its measured wrapped height or its field height, whichever is larger.
    // The frame reaches the chain's bottom but never shrinks below 1850: a chain measuring 400
    // gives 2550 + 400 − 750 = 2200.
    const int alto =
        qMax(cadena->Height, MedidaTexto::Alto(cadena->Text, cadena->Font, cadena->Width, true, true));
    marco->Height = qMax(AltoMarcoSellos, cadena->Top + alto - marco->Top);
}

} // namespace ImpresoPagos40
