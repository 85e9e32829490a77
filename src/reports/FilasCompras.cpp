/*
 * Turns the date choice text into FechaCompras and reads purchase registrations with their
 * supplier, filtered by supplier and by one kind of date. Registration and invoice dates are
 * filtered in the statement. The due date is computed per row from the registration date plus
 * PLAZO and is filtered after reading. Rows come ordered by supplier name, supplier and folio.
 */
#include "RegistroCompras.h"

#include "CondicionesSql.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"

using namespace Qt::StringLiterals;

namespace ModReportes {

FechaCompras FechaDeTexto(const QString &texto)
{
    if (texto == u"Fecha Registro"_s)
        return FechaCompras::Registro;
    if (texto == u"Fecha Factura"_s)
        return FechaCompras::Factura;
    if (texto == u"Fecha Vencimiento"_s)
        return FechaCompras::Vencimiento;
    // Any other text, an empty one included, means no date filter.
    return FechaCompras::Ninguna;
}

bool FilasCompras(const CriteriosCompras &c, FilasInforme &filas, ErrorBD &error)
{
    error = {};
    filas = {};
    filas.columnas = ColumnasCompras;
    const Dialecto &dialecto = Dialecto::De(ModEstandar::ConexionPrincipal());
    CondicionesSql w;
    if (c.proveedor)
        w.Agregar(u"P.PROVEEDOR = ?"_s, {*c.proveedor});
    // Vencimiento adds no condition here, so every row is read and checked in the loop.
    if (c.fecha == FechaCompras::Registro)
        w.Dias(u"R.FECHA"_s, c.desde, c.hasta);
    else if (c.fecha == FechaCompras::Factura)
        w.Dias(u"R.FECHAFACTURA"_s, c.desde, c.hasta);
    // REGISTROS.PROVEEDOR is text holding the supplier's number.
    Consulta q(u"SELECT R.FOLIO, R.STATUS, R.FECHA, P.PROVEEDOR, P.NOMBRE, R.FECHAFACTURA, R.PLAZO, R.TOTAL "
               u"FROM REGISTROS R "
               u"INNER JOIN PROVEEDORES P ON CAST(P.PROVEEDOR AS VARCHAR(10)) = TRIM(R.PROVEEDOR)"_s +
               w.Texto() + u" ORDER BY "_s + dialecto.OrdenTexto(u"P.NOMBRE"_s) + u", P.PROVEEDOR, R.FOLIO"_s);
    if (!CorrerReporte(q, w.Valores(), error))
        return false;
    while (q.Siguiente()) {
        const QDateTime fecha = ModEstandar::LeerFecha(q.Valor(2));
        QVariant vence;
        // A due date exists only when both PLAZO and a valid registration date do. Example: PLAZO
        // 30 puts it 30 days after the registration.
        if (!q.Valor(6).isNull() && fecha.isValid())
            vence = fecha.addDays(q.Valor(6).toInt());
        // The same whole days as the other two dates, over the rows read.
        if (c.fecha == FechaCompras::Vencimiento &&
            (vence.isNull() || vence.toDate() < c.desde || vence.toDate() > c.hasta))
            continue;
        const QString status = q.Valor(1).toString().trimmed();
        // Status A gives CompraGenerada, C gives CompraCancelada, and any other status an empty
        // value.
        filas.filas.append(QVariantList{
            q.Valor(0), status == u"A"_s ? QVariant(CompraGenerada) : status == u"C"_s ? QVariant(CompraCancelada) : QVariant(),
            fecha.isValid() ? QVariant(fecha) : QVariant(), q.Valor(3), q.Valor(4).toString().trimmed(),
            q.Valor(5).isNull() ? QVariant() : QVariant(ModEstandar::LeerFecha(q.Valor(5))),
            q.Valor(6).isNull() ? QVariant() : q.Valor(6), vence,
            QVariant::fromValue(ModEstandar::LeerImporte(q.Valor(7), 4))});
    }
    return true;
}

} // namespace ModReportes
