/*
 * Reads stored documents for printing. ArticuloConImpuestos is a single existence query.
 * TraeConsultaImpresionCFDI40 maps a document kind to its header and detail tables, reads them,
 * and builds the print rows for the version's layout.
 */
#include "Mod_Helper_CFDI40.h"

#include "core/db/Consulta.h"
#include "output/ConsultaImpresion.h"

#include <array>

using namespace Qt::StringLiterals;

namespace Mod_Helper_CFDI40 {

std::optional<bool> ArticuloConImpuestos(qint32 idArticulo, ErrorBD *error)
{
    // LIMIT 1 is enough because only the existence of a row matters, so Siguiente's result is the
    // answer.
    Consulta consulta(QStringLiteral("SELECT 1 FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ? LIMIT 1"));
    consulta << idArticulo;
    if (!consulta.Ejecutar()) {
        if (error)
            *error = consulta.Error();
        return std::nullopt;
    }
    return consulta.Siguiente();
}

bool TraeConsultaImpresionCFDI40(const QString &serie, qint32 folio, int tipoDocumento,
                                 const QString &version, FilasDocumento &filas, ErrorBD &error)
{
    static const std::array<std::pair<QString, QString>, 3> tablas = {{
        {u"FACTURAS"_s, u"DETFAC"_s},
        {u"NOTASCRED"_s, u"DETNCRED"_s},
        {u"PAGOS_FAC"_s, u"DETPAGOS_FAC"_s},
    }};
    // The rows are cleared first, so an unknown kind or a failed read leaves no rows from an
    // earlier call.
    filas = {};
    if (tipoDocumento < 0 || tipoDocumento >= int(tablas.size())) {
        error = ErrorBD::Rechazo(u"Tipo de documento desconocido: "_s + QString::number(tipoDocumento));
        return false;
    }
    const auto &[tabla, detalle] = tablas.at(size_t(tipoDocumento));
    return Reporte::LeerTablasDocumento(serie, folio, tabla, detalle, filas, error) &&
           Reporte::ArmarImpresion(filas, Reporte::VarianteDe(tipoDocumento == 2, version == u"4.0"_s),
                                   error);
}

} // namespace Mod_Helper_CFDI40
