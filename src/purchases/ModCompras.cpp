#include "ModCompras.h"

#include "core/db/Consulta.h"
#include "core/db/Importes.h"

using namespace Qt::StringLiterals;

namespace ModCompras {

namespace {

// IMPUESTOS_ARTICULOS.TASAOCUOTA is decimal(18, 6); PGRAVADO money.
constexpr int EscalaTasa = 6;
constexpr int EscalaDinero = 4;

} // namespace

bool TasasArticulo(const QString &articulo, Tasas *tasas, ErrorBD *error)
{
    *tasas = {};
    const QString codigo = articulo.trimmed();
    Consulta q(u"SELECT IMPUESTO, TASAOCUOTA FROM IMPUESTOS_ARTICULOS WHERE RETENCIONOTRASLADO = 'Traslado' "
               u"AND IMPUESTO IN ('IVA', 'IEPS', 'ISR') AND ARTICULO = ? ORDER BY PARTIDA"_s);
    q.Reutilizable().NumerosExactos() << codigo;
    if (!q.Ejecutar())
        return q.Fallo(error);
    bool iva = false, ieps = false, isr = false;
    while (q.Siguiente()) {
        const QString impuesto = q.Valor(0).toString().trimmed().toUpper();
        const Decimal tasa = ModEstandar::LeerImporte(q.Valor(1), EscalaTasa) * Decimal(100);
        bool *visto = impuesto == u"IVA"_s ? &iva : impuesto == u"IEPS"_s ? &ieps : &isr;
        Decimal *destino = impuesto == u"IVA"_s ? &tasas->iva : impuesto == u"IEPS"_s ? &tasas->ieps : &tasas->isr;
        if (!*visto) {
            *visto = true;
            *destino = tasa.Normalizado();
        }
    }
    if (iva)
        return true;
    Consulta gravado(u"SELECT PGRAVADO FROM ARTICULOS WHERE ARTICULO = ?"_s);
    gravado.Reutilizable().NumerosExactos() << codigo;
    if (!gravado.Ejecutar())
        return gravado.Fallo(error);
    if (gravado.Siguiente())
        tasas->iva = ModEstandar::LeerImporte(gravado.Valor(0), EscalaDinero).Normalizado();
    return true;
}

Totales CalcularTotales(const QList<LineaCompra> &lineas, bool conImpuestos)
{
    Totales t;
    Decimal subtotal;
    const Decimal centesimo = Decimal::DesdeMantisa(1, 2);
    auto sumar = [&centesimo](Decimal &suma, const Decimal &tasa, const Decimal &importe) {
        if (tasa > Decimal())
            suma += tasa * centesimo * importe;
    };
    for (const LineaCompra &l : lineas) {
        subtotal += l.importe;
        sumar(t.iva, l.tasas.iva, l.importe);
        sumar(t.ieps, l.tasas.ieps, l.importe);
        sumar(t.isr, l.tasas.isr, l.importe);
    }
    if (!conImpuestos)
        t.iva = t.ieps = t.isr = Decimal();
    t.subtotal = subtotal.Redondear(2);
    t.total = subtotal + t.iva + t.ieps + t.isr;
    return t;
}

QString FacturaDuplicada(const QString &folioFactura, qint32 proveedor, const QString &nombreProveedor,
                         ErrorBD *error)
{
    Consulta q(u"SELECT 1 FROM REGISTROS WHERE TRIM(FOLIOFACTURA) = ? AND PROVEEDOR = ? AND STATUS <> 'C'"_s);
    q << folioFactura.trimmed() << QString::number(proveedor);
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return {};
    }
    if (!q.Siguiente())
        return {};
    return u"Ya existe un Registro de compra con la Factura Proveedor "_s + folioFactura.trimmed() +
           u" y con el nombre del proveedor "_s + nombreProveedor;
}

QString MensajeYaCancelado(qint32 folio)
{
    return u"El Registro de Compra con Folio "_s + QString::number(folio) + u" ya ha sido Cancelado"_s;
}

} // namespace ModCompras
