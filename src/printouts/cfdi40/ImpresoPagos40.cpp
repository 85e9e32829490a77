#include "ImpresoPagos40.h"

#include "core/base/Formato.h"
#include "output/InformeDocumento.h"
#include "satcatalogs/Mod_Consulta_Catalogos_V40_PDF.h"

using namespace Qt::StringLiterals;

namespace ImpresoPagos40 {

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
        const bool igual = numero && n ? *numero == *n
                                       : v.toString().trimmed().compare(texto, Qt::CaseInsensitive) == 0;
        if (igual)
            r.filas.append(fila);
    }
    return r;
}

ImpuestosPago DelPago(const InformeDocumento &documento, const QVariant &partida)
{
    return {documento.Filtrar(u"IMPUESTOS_TRASLADOSP"_s, u"PARTIDA_RP"_s, partida),
            documento.Filtrar(u"IMPUESTOS_RETENCIONESP"_s, u"PARTIDA_RP"_s, partida)};
}

QString Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

QString Importe(const QVariant &valor, const QString &patron, const QString &siNulo)
{
    const std::optional<Decimal> numero = valor.isNull() ? std::nullopt : NumeroDeValor(valor);
    return numero ? Formato(*numero, patron) : siNulo;
}

QString Catalogo(const QString &tabla, const QString &clave)
{
    if (clave.trimmed().isEmpty())
        return {};
    return Mod_Consulta_Catalogos_V40_PDF::TraerClaveDescripcion(tabla, u"Clave"_s, clave);
}

} // namespace ImpresoPagos40
