/*
 * Inserts series A test invoices through FabricaCfdi, each with one line carrying one transferred
 * tax and an optional withheld tax. Each invoice also gets a DATOSELECTRONICA row whose UUID is
 * built from its folio. FacturaPPD and FacturaPUE differ only in the payment method they pass.
 * Preparar adds invoices 201 and 202 as deferred payments.
 */
#include "DocumentosPagados.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

using namespace Qt::StringLiterals;

namespace DocumentosPagados {

QString Uuid(int folio)
{
    // The folio is left-padded with zeros to four digits, so 201 ends in "0201". rightJustified
    // does not truncate, so a folio above 9999 makes the UUID longer.
    return u"5FB2822E-396D-4725-8521-CDC4BDD2"_s + QString::number(folio).rightJustified(4, u'0');
}

namespace {

bool Factura(int folio, const QString &metodoPago, const QString &total, const QString &base,
             const QString &iva, const QString &tasaRetenida, const QString &ivaRetenido)
{
    FabricaCfdi::Impuesto impuesto;
    impuesto.base = base;
    impuesto.importe = iva;
    FabricaCfdi::Linea linea;
    linea.cantidad = u"1"_s;
    linea.precio = base;
    linea.importe = base;
    linea.impuestos = {impuesto};
    FabricaCfdi::Documento d;
    if (!tasaRetenida.isEmpty()) {
        // The withholding copies the transferred tax and overrides its type, rate and amount; the
        // document's total withheld is set only in this case.
        FabricaCfdi::Impuesto retenido = impuesto;
        retenido.tipo = u"Retencion"_s;
        retenido.tasa = tasaRetenida;
        retenido.importe = ivaRetenido;
        linea.impuestos << retenido;
        d.totalRetenidos = ivaRetenido;
    }
    d.folio = folio;
    d.subtotal = base;
    d.total = total;
    d.totalTrasladados = iva;
    d.moneda = u"Peso Mexicano"_s;
    d.metodoPago = metodoPago;
    d.lineas = {linea};
    return FabricaCfdi::Insertar(d) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES ('A', ?, ?)"_s,
                    {folio, Uuid(folio)});
}

} // namespace

bool FacturaPPD(int folio, const QString &total, const QString &base, const QString &iva,
                const QString &tasaRetenida, const QString &ivaRetenido)
{
    return Factura(folio, u"Pago en parcialidades o diferido"_s, total, base, iva, tasaRetenida, ivaRetenido);
}

bool FacturaPUE(int folio, const QString &total, const QString &base, const QString &iva)
{
    return Factura(folio, u"Pago en una sola exhibición"_s, total, base, iva, {}, {});
}

bool Preparar()
{
    // Each total equals base plus VAT: 1000 + 160 = 1160 and 500 + 80 = 580.
    return FacturaPPD(201, u"1160"_s, u"1000"_s, u"160"_s) && FacturaPPD(202, u"580"_s, u"500"_s, u"80"_s);
}

} // namespace DocumentosPagados
