/*
 * Maps each document kind the windows offer to its header and line tables, and hands out folios.
 * TraeFolio and SiguienteFolio both resolve the table through the fixed list first, so only a
 * listed name ever reaches the SQL text. Both then read the series' largest folio plus one through
 * LeerFolio. TraeFolio also demands an open transaction on the main connection and locks the
 * header table before reading, while SiguienteFolio reads unlocked. CertificadoCargado only tests
 * whether the settings table has a row.
 */
#include "FolioDocumento.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"

#include <array>

using namespace Qt::StringLiterals;

namespace ModFacturacion {

namespace {

struct Clase {
    const char16_t *documento;
    const char16_t *encabezado;
    const char16_t *detalle;
};

// Factura and Factura Global share FACTURAS and DETFAC, so both kinds draw their folios from one
// sequence per series.
constexpr std::array<Clase, 7> Clases = {{
    {u"Factura", u"FACTURAS", u"DETFAC"},
    {u"Factura Global", u"FACTURAS", u"DETFAC"},
    {u"Nota de Crédito", u"NOTASCRED", u"DETNCRED"},
    {u"Cotizaciones", u"COTIZACIONES", u"DETCOT"},
    {u"Nota de Cargo", u"NOTASCARGO", u"DETNCARGO"},
    {u"Nota de Descuento", u"NOTASDESC", u"DETNDESC"},
    {u"Recibo de Pago", u"PAGOS_FAC", u"DETPAGOS_FAC"},
}};

qint32 LeerFolio(const QSqlDatabase &db, const QString &tabla, const QString &serie, ErrorBD *error)
{
    // COALESCE makes a series with no documents start at 1; with folios 1 to 41 stored, the result
    // is 42.
    Consulta q(db, u"SELECT COALESCE(MAX(FOLIO), 0) + 1 FROM "_s + tabla + u" WHERE SERIE = ?"_s);
    q.Reutilizable() << serie;
    if (!q.Ejecutar()) {
        // 0 is the failure value the callers test; the cause is in 'error'.
        q.Fallo(error);
        return 0;
    }
    return q.Siguiente() ? q.Valor(0).toInt() : 1;
}

} // namespace

std::optional<QString> TablaDocumentoConocida(const QString &tabla)
{
    for (const Clase &c : Clases)
        if (tabla.compare(QString::fromUtf16(c.encabezado), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(c.encabezado);
    return std::nullopt;
}

std::optional<TablasDocumento> TablasDe(const QString &cmbDocumento)
{
    for (const Clase &c : Clases)
        if (cmbDocumento == QString::fromUtf16(c.documento))
            return TablasDocumento{QString::fromUtf16(c.encabezado), QString::fromUtf16(c.detalle)};
    return std::nullopt;
}

std::optional<bool> CertificadoCargado(ErrorBD *error)
{
    Consulta q(u"SELECT ARCHCERTIFICADO FROM VARSIS"_s);
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return std::nullopt;
    }
    // True when any settings row exists; the column's value is not looked at.
    return q.Siguiente();
}

qint32 TraeFolio(const QString &tabla, const QString &serie, ErrorBD *error)
{
    const std::optional<QString> conocida = TablaDocumentoConocida(tabla);
    if (!conocida) {
        Anotar(error, ErrorBD::Rechazo(tabla + u" no guarda documentos"_s));
        return 0;
    }
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // Checked before any statement is sent, so outside a save nothing is locked or read.
    if (Transaccion::Profundidad(db) == 0) {
        Anotar(error, ErrorBD::Rechazo(
                          u"El folio de un documento se toma sólo dentro de la operación que lo guarda"_s));
        return 0;
    }
    // The lock comes before the read, so a second save of the same table waits here until this one
    // commits and then sees its folio.
    if (!Transaccion::BloquearTabla(*conocida, error, db))
        return 0;
    return LeerFolio(db, *conocida, serie, error);
}

qint32 SiguienteFolio(const QString &tabla, const QString &serie, ErrorBD *error)
{
    const std::optional<QString> conocida = TablaDocumentoConocida(tabla);
    if (!conocida) {
        Anotar(error, ErrorBD::Rechazo(tabla + u" no guarda documentos"_s));
        return 0;
    }
    return LeerFolio(ModEstandar::ConexionPrincipal(), *conocida, serie, error);
}

} // namespace ModFacturacion
