/*
 * Reads purchase records for the purchase screens and printout: an article's tax rates, totals
 * from lines, the duplicate-invoice check, the article lookup, a whole record, and that record
 * flattened into report rows. The bool functions first reset their output, return the Fallo result
 * with error filled when a query fails, and otherwise return true; when no row is found the output
 * stays empty. LeerRegistro recomputes the taxes through CalcularTotales, and FilasRegistro builds
 * on LeerRegistro.
 */
#include "ModCompras.h"

#include "core/db/BusquedaLike.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "output/OrigenDatos.h"

using namespace Qt::StringLiterals;

namespace ModCompras {

namespace {

// IMPUESTOS_ARTICULOS.TASAOCUOTA is decimal(18, 6); PGRAVADO money.
constexpr int EscalaTasa = 6;
constexpr int EscalaDinero = 4;

} // namespace

// Each rate is stored as a fraction and multiplied by 100 into a percent, so 0.160000 becomes 16.
// Rows come in PARTIDA order, and only the first row of each tax counts.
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
        // Any tax name other than IVA or IEPS, after trimming and upper-casing, goes to ISR.
        bool *visto = impuesto == u"IVA"_s ? &iva : impuesto == u"IEPS"_s ? &ieps : &isr;
        Decimal *destino = impuesto == u"IVA"_s ? &tasas->iva : impuesto == u"IEPS"_s ? &tasas->ieps : &tasas->isr;
        if (!*visto) {
            *visto = true;
            *destino = tasa.Normalizado();
        }
    }
    // When no IVA row exists, IVA falls back to ARTICULOS.PGRAVADO, read at money scale and used
    // as a percent without the ×100. If the article is missing, IVA stays zero.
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

// Each tax adds rate/100 × the line's amount, and only for a positive rate. For example, 16 on 250
// adds 40.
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
    // Taxes are added up first and zeroed afterwards, so a record without taxes still shows its
    // subtotal and a total equal to it.
    if (!conImpuestos)
        t.iva = t.ieps = t.isr = Decimal();
    // Only the shown subtotal is rounded; the total adds the unrounded sum. Lines summing to
    // 100.005 show 100.01 while the total starts from 100.005.
    t.subtotal = subtotal.Redondear(2);
    t.total = subtotal + t.iva + t.ieps + t.isr;
    return t;
}

// A record with status 'C' is not counted as a match. An empty result means either no match or a
// failed query, so callers must check error to tell them apart.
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

bool BuscarArticulo(const QString &codigo, std::optional<qint32> id, const QString &descripcion,
                    std::optional<ArticuloCompra> *hallado, ErrorBD *error)
{
    hallado->reset();
    const QString columnas = u"SELECT ARTICULO, DESCRIPCION, COSTOULTIMO FROM ARTICULOS WHERE "_s;
    QString sql;
    QVariant valor;
    // The search uses the code first, then the id, then the description as a contains match; the
    // first article by ARTICULO wins.
    if (!codigo.trimmed().isEmpty()) {
        sql = columnas + u"ARTICULO = ?"_s;
        valor = codigo.trimmed();
    } else if (id) {
        sql = columnas + u"ID = ?"_s;
        valor = *id;
    } else if (!descripcion.trimmed().isEmpty()) {
        sql = columnas + BusquedaLike::Condicion(u"DESCRIPCION"_s);
        valor = BusquedaLike::Contiene(descripcion);
    } else {
        return true;
    }
    Consulta q(sql + u" ORDER BY ARTICULO LIMIT 1"_s);
    q.NumerosExactos() << valor;
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (q.Siguiente())
        *hallado = ArticuloCompra{q.Valor(0).toString().trimmed(), q.Valor(1).toString(),
                                  ModEstandar::LeerImporte(q.Valor(2), EscalaDinero)};
    return true;
}

bool LeerRegistro(qint32 folio, std::optional<RegistroLeido> *leido, ErrorBD *error)
{
    leido->reset();
    // The supplier is matched by its number cast to text against the trimmed R.PROVEEDOR. The left
    // joins give empty names when no match exists, and LIMIT 1 keeps one row if the branch join
    // repeats it.
    Consulta q(u"SELECT R.STATUS, R.FOLIO, R.PROVEEDOR, R.ALMACEN, R.FOLIOFACTURA, R.FECHA, R.FECHAFACTURA, "
               u"R.PLAZO, R.OBSERVACIONES, R.IMPORTE, R.TOTAL, R.VIMPUESTO, P.NOMBRE, A.DESCRIPCION, "
               u"S.DESCRIPCION, P.DIRECCION, P.COLONIA, P.CIUDAD, P.ESTADO, P.PAIS, P.RFC FROM REGISTROS R "
               u"LEFT JOIN PROVEEDORES P ON CAST(P.PROVEEDOR AS VARCHAR(10)) = TRIM(R.PROVEEDOR) "
               u"LEFT JOIN ALMACENES A ON A.ALMACEN = R.ALMACEN "
               u"LEFT JOIN SUCURSALES S ON S.SUCURSAL = A.SUCURSAL "
               u"WHERE R.FOLIO = ? ORDER BY A.SUCURSAL LIMIT 1"_s);
    q.NumerosExactos() << folio;
    if (!q.Ejecutar())
        return q.Fallo(error);
    if (!q.Siguiente())
        return true;
    RegistroLeido r;
    r.status = q.Valor(0).toString().trimmed();
    r.folio = q.Valor(1).toInt();
    r.proveedor = q.Valor(2).toString().trimmed();
    r.almacen = q.Valor(3).toString().trimmed();
    r.folioFactura = q.Valor(4).toString();
    r.fecha = ModEstandar::LeerFecha(q.Valor(5));
    r.fechaFactura = ModEstandar::LeerFecha(q.Valor(6));
    r.plazo = q.Valor(7).toInt();
    r.observaciones = q.Valor(8).toString();
    r.importe = ModEstandar::LeerImporte(q.Valor(9), EscalaDinero);
    r.total = ModEstandar::LeerImporte(q.Valor(10), EscalaDinero);
    // VIMPUESTO equal to 1 is the only value that keeps the taxes.
    r.conImpuestos = q.Valor(11).toInt() == 1;
    r.nombreProveedor = q.Valor(12).toString();
    r.nombreAlmacen = q.Valor(13).toString();
    r.nombreSucursal = q.Valor(14).toString();
    for (int c = 15; c <= 20; ++c)
        r.domicilio << q.Valor(c).toString();

    Consulta lineas(u"SELECT ARTICULO, DESCRIPCION, CANTIDAD, COSTO, IMPORTE, IMPUESTO, IMPUESTOIEPS, IMPUESTOISR "
                    u"FROM DETREGISTROS WHERE FOLIO = ? ORDER BY PARTIDA"_s);
    lineas.NumerosExactos() << folio;
    if (!lineas.Ejecutar())
        return lineas.Fallo(error);
    // The line's IEPS and ISR are read at the rate scale and its IMPUESTO at money scale, all
    // three going into the line's rates.
    while (lineas.Siguiente())
        r.lineas.append({lineas.Valor(0).toString().trimmed(), lineas.Valor(1).toString(),
                         ModEstandar::LeerImporte(lineas.Valor(2), 5),
                         ModEstandar::LeerImporte(lineas.Valor(3), EscalaDinero),
                         ModEstandar::LeerImporte(lineas.Valor(4), EscalaDinero),
                         {ModEstandar::LeerImporte(lineas.Valor(5), EscalaDinero),
                          ModEstandar::LeerImporte(lineas.Valor(6), EscalaTasa),
                          ModEstandar::LeerImporte(lineas.Valor(7), EscalaTasa)}});
    // The record's taxes are recomputed from its lines, while the total stays the stored TOTAL.
    const Totales t = CalcularTotales(r.lineas, r.conImpuestos);
    r.iva = t.iva;
    r.ieps = t.ieps;
    r.isr = t.isr;
    *leido = r;
    return true;
}

bool FilasRegistro(qint32 folio, FilasInforme *filas, ErrorBD *error)
{
    *filas = {};
    // These 24 columns match, in order, the 6 header values, the 6 address items and the 12 line
    // values appended below.
    filas->columnas = {u"Folio"_s,     u"STATUS"_s,    u"ALMACEN"_s,     u"Proveedor"_s,    u"FECHA"_s,
                       u"NOMBRE"_s,    u"Direccion"_s, u"Colonia"_s,     u"Ciudad"_s,       u"Estado"_s,
                       u"Pais"_s,      u"RFC"_s,       u"Partida"_s,     u"Articulo"_s,     u"Descripcion"_s,
                       u"Cantidad"_s,  u"Costo"_s,     u"Importe"_s,     u"IMPUESTOIVA"_s,  u"IMPUESTOIEPS"_s,
                       u"IMPUESTOISR"_s, u"Plazo"_s,   u"Total"_s,       u"Observaciones"_s};
    std::optional<RegistroLeido> leido;
    if (!LeerRegistro(folio, &leido, error))
        return false;
    if (!leido)
        return true;
    const RegistroLeido &r = *leido;
    const auto numero = [](const Decimal &d) { return QVariant::fromValue(d.Normalizado()); };
    for (qsizetype i = 0; i < r.lineas.size(); ++i) {
        const LineaCompra &l = r.lineas.at(i);
        // "A" prints as GENERADA; any other status prints as CANCELADA.
        QVariantList fila{r.folio, r.status == u"A"_s ? u"GENERADA"_s : u"CANCELADA"_s, r.nombreAlmacen,
                          r.proveedor, r.fecha, r.nombreProveedor};
        for (const QString &dato : r.domicilio)
            fila << dato;
        // The record's taxes, total and observations repeat on every row, so the footer can read
        // them from any row. Partida counts from 1.
        fila << qint32(i + 1) << l.articulo << l.descripcion << numero(l.cantidad) << numero(l.costo)
             << numero(l.importe) << numero(r.iva) << numero(r.ieps) << numero(r.isr) << r.plazo << numero(r.total)
             << r.observaciones;
        filas->filas.append(fila);
    }
    return true;
}

// Only formats the message; it does not check the record's status.
QString MensajeYaCancelado(qint32 folio)
{
    return u"El Registro de Compra con Folio "_s + QString::number(folio) + u" ya ha sido Cancelado"_s;
}

} // namespace ModCompras
