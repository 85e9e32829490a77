/*
 * Implements the credit note's rules that need no window. The invoice series and the credited
 * invoice's header are read straight from the database. The article search is written into the
 * caller's Consulta and left unrun. Whether an article belongs to the invoice comes from Zorvat's
 * per-article sales, and PrecioDeFactura turns that invoice's price and net into the note's price
 * and discount. Each read reports a failed query as an empty optional, with the failure in *error
 * when it is given.
 */
#include "ModNotasCredito.h"

#include "catalogs/FrmGridArticulos.h"
#include "cfdi/cfdi32/Comprobante32.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/BusquedaLike.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "doclines/GridDocumento.h"

#include <QTableWidget>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace ModNotasCredito {

namespace {

// The statement of a search column taken from the fixed list.
QString SentenciaBusqueda(const QString &columna)
{
    // The column is qualified with the articles' alias so that the LIKE condition and the ORDER BY
    // both name it; PrepararBusqueda admits only ARTICULO or DESCRIPCION before this text reaches
    // the statement.
    const QString campo = u"A."_s + columna;
    // Placeholders bind in order: the stock's warehouse, the users' warehouse, the pattern and
    // then the row limit. A price stored without VAT gains it from PGRAVADO: price 100 with
    // PGRAVADO 16 gives 100 × 1.16 = 116.
    return u"SELECT A.ARTICULO, A.DESCRIPCION, "
           u"(CASE WHEN A.PRECIOCONIVA = 0 THEN A.PRECIO * (A.PGRAVADO / 100.0 + 1) "
           u"WHEN A.PRECIOCONIVA = 1 THEN A.PRECIO END) AS PRECIO, "
           u"A.PDESCUENTO AS DSCTO, COALESCE(E.EXISTENCIA, 0) AS EXISTENCIA, UB.DESCRIPCION AS UBICACION, "
           u"A.COSTOPROMEDIO, A.TIPOARTICULO "
           u"FROM ARTICULOS AS A LEFT JOIN UBICACIONES AS UB ON UB.UBICACION = A.UBICACION "
           u"LEFT JOIN EXISTENCIAS AS E ON E.ALMACEN = ? AND E.ARTICULO = A.ARTICULO "
           u"WHERE EXISTS (SELECT 1 FROM USUARIOS AS U WHERE U.ALMACEN = CAST(? AS INTEGER)) AND "_s +
           BusquedaLike::Condicion(campo) + u" ORDER BY "_s + campo + u", A.ID LIMIT ?"_s;
}

// The warehouse as its box names it ("2 - BODEGA"): the number its leading
// digits make, 0 without any; nothing when it does not fit.
std::optional<qint32> NumeroAlmacen(const QString &texto)
{
    const QString t = ModEstandar::SinBlancosAlrededor(texto);
    // Only leading digits count: "2 - BODEGA" gives 2, and "BODEGA" gives 0.
    qsizetype cifras = 0;
    while (cifras < t.size() && t.at(cifras) >= u'0' && t.at(cifras) <= u'9')
        ++cifras;
    if (cifras == 0)
        return 0;
    bool ok = false;
    // toInt fails past qint32's range, as with "99999999999", and that becomes nothing rather than
    // a wrong warehouse.
    const qint32 numero = t.left(cifras).toInt(&ok);
    return ok ? std::optional<qint32>(numero) : std::nullopt;
}

} // namespace

QString MensajeNoPertenece(const QString &articulo, const QString &serie, qint64 folio)
{
    return u"El Articulo "_s + articulo + u"  no pertenece al Documento "_s + serie + u" - "_s +
           QString::number(folio);
}

std::optional<QStringList> SeriesFactura(ErrorBD *error)
{
    // Series that are null or only blanks are left out.
    Consulta q(u"SELECT SERIEFACTURA FROM SUCURSALES WHERE TRIM(COALESCE(SERIEFACTURA, '')) <> '' "
               u"ORDER BY SUCURSAL"_s);
    if (!q.Ejecutar()) {
        if (error)
            *error = q.Error();
        return std::nullopt;
    }
    QStringList series;
    while (q.Siguiente())
        series << q.Valor(0).toString();
    return series;
}

bool PrepararBusqueda(Consulta &consulta, const QString &columna, const QString &texto,
                      const QString &almacen)
{
    // Any other column is refused before the consulta is touched, because the name is written into
    // the SQL text itself.
    if (columna != u"ARTICULO" && columna != u"DESCRIPCION")
        return false;
    const std::optional<qint32> numero = NumeroAlmacen(almacen);
    if (!numero)
        return false;
    // The stock's warehouse column is text; the users' is a number.
    const QString clave = QString::number(*numero);
    consulta.Cambiar(SentenciaBusqueda(columna)).Reutilizable();
    // The order matches SentenciaBusqueda's placeholders: the same key twice, the trimmed text as
    // a contains pattern, then the page size as LIMIT.
    consulta << clave << clave << BusquedaLike::Contiene(ModEstandar::SinBlancosAlrededor(texto))
             << FrmGridArticulos::Pagina;
    return true;
}

std::optional<ArticuloDeFactura> ArticuloEnFactura(const QString &serie, qint64 folio,
                                                   const QString &articulo, ErrorBD *error)
{
    const std::optional<Zorvat::ArticulosFacturados> vendidos =
        Zorvat::LeerArticulosFacturados(serie, folio, articulo, error);
    if (!vendidos)
        return std::nullopt;
    ArticuloDeFactura deFactura;
    // The sales are keyed by Zorvat::ClaveArticulo, so the lookup uses that key and not the raw
    // code.
    const auto vendido = vendidos->constFind(Zorvat::ClaveArticulo(articulo));
    if (vendido != vendidos->cend()) {
        deFactura.pertenece = true;
        // pertenece can be true while precio stays empty, when the invoice sold the article at no
        // price.
        deFactura.precio = PrecioDeFactura(*vendido);
    }
    return deFactura;
}

std::optional<ModMSFlexGrid::PrecioFacturado> PrecioDeFactura(const Zorvat::ArticuloFacturado &vendido)
{
    if (!vendido.precio)
        return std::nullopt;
    ModMSFlexGrid::PrecioFacturado cargo{*vendido.precio, Decimal()};
    // A discount is derived only when the net is below a positive price. For example, price 200
    // and net 150 give (200 − 150) × 100 / 200 = 25 percent.
    if (vendido.neto && *vendido.neto < cargo.precio && cargo.precio > Decimal()) {
        // As finely as a unit's net is kept, so that the line it prices nets
        // what the invoice did (the line's six decimals aside).
        const Decimal pdescuento =
            ((cargo.precio - *vendido.neto) * Decimal(100)).Dividir(cargo.precio, 12).Normalizado();
        // A negative net would pass 100 (price 100 and net −10 give 110), so it is capped at 100.
        cargo.pdescuento = std::min(pdescuento, Decimal(100));
    }
    return cargo;
}

std::optional<FacturaAcreditada> LeerFacturaAcreditada(const QString &serie, qint64 folio, ErrorBD *error)
{
    FacturaAcreditada factura;
    // A folio outside qint32 is answered as if no invoice had it, with no query run.
    if (folio < 0 || folio > std::numeric_limits<qint32>::max())
        return factura;
    // Should two rows share the series and folio, a cancelled one speaks.
    Consulta q(u"SELECT COALESCE(CANCELADA, 0), MONEDA FROM FACTURAS WHERE UPPER(RTRIM(SERIE)) = UPPER(?) "
               u"AND FOLIO = ? ORDER BY COALESCE(CANCELADA, 0) DESC LIMIT 1"_s);
    // Only trailing blanks are dropped, to match RTRIM on the stored series.
    q << ModEstandar::SinBlancosFinales(serie) << folio;
    if (!q.Ejecutar()) {
        if (error)
            *error = q.Error();
        return std::nullopt;
    }
    if (!q.Siguiente())
        return factura;
    // Only 1 counts as cancelled; COALESCE turns a null into 0.
    factura.cancelada = q.Valor(0).toInt() == 1;
    QString tipoCambio;
    // Moneda also fills an exchange rate, which is discarded here.
    Comprobante32::Moneda(q.Valor(1), QVariant(), tipoCambio, factura.moneda);
    return factura;
}

Decimal CantidadEnNota(const QTableWidget *grid, int partidas, const QString &articulo, int excepto)
{
    using namespace ModMSFlexGrid;
    Decimal total;
    const QString buscado = articulo.trimmed();
    // Rows start at 1. With excepto 0 no row is skipped, so every line counts.
    for (int r = 1; r <= partidas; ++r) {
        // Codes are compared trimmed and ignoring case, so " abc" matches "ABC".
        if (r != excepto &&
            Celda(grid, r, ColLinea::Articulo).trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            total += NumeroCelda(grid, r, ColLinea::Cantidad);
    }
    return total;
}

QString PalabraMoneda(const QString &tipoMoneda)
{
    // Only the first letter after trimming decides, upper-cased, so "dolares" gives DOLARES. An
    // empty text yields no letter and the empty word.
    const QString letra = tipoMoneda.trimmed().left(1).toUpper();
    if (letra == u"P"_s || letra == u"M"_s)
        return u"PESOS"_s;
    if (letra == u"D"_s)
        return u"DOLARES"_s;
    if (letra == u"U"_s)
        return u"USD"_s;
    if (letra == u"E"_s)
        return u"EUROS"_s;
    return {};
}

} // namespace ModNotasCredito
