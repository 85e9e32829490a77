/*
 * Answers the invoice window's database questions. It fills an address from a postal code, builds
 * currency patterns, fixes exchange rates, and finds related documents and their last partial
 * payment for a payment receipt. It also removes a related document's temporary taxes, writes the
 * article search into a caller's query, and recalculates an edited line. Each read binds its
 * values and runs once. A failure goes into the caller's ErrorBD and gives an empty or default
 * answer, so callers check that error to tell a failed read from an absent row.
 */
#include "ModFacturacion.h"

#include "catalogs/FrmGridArticulos.h"
#include "core/base/Formato.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/BusquedaLike.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Transaccion.h"
#include "doclines/LineaGuardada.h"
#include "sales/receipts/DocumentosPago.h"
#include "sales/receipts/Mod_Helper_Pagos20Impuestos.h"
#include "sales/receipts/ParcialidadesPago.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModFacturacion {

namespace {

// A NULL value reads as an empty string, so a NULL description adds an empty entry rather than
// being dropped.
QString Mayusculas(const QVariant &valor)
{
    return ModEstandar::NormalizarTexto(valor.toString()).toUpper();
}

// The first column of every row, upper case and cleaned as the address
// fields show it; none after a failure.
std::optional<QStringList> Textos(const QString &sql, const QVariantList &valores, ErrorBD *error)
{
    // Each value binds to the next placeholder in the order given.
    Consulta consulta(sql);
    for (const QVariant &valor : valores)
        consulta << valor;
    if (!consulta.Ejecutar()) {
        Anotar(error, consulta.Error());
        return std::nullopt;
    }
    QStringList textos;
    while (consulta.Siguiente())
        textos << Mayusculas(consulta.Valor(0));
    return textos;
}

// The catalogs sort by the database's collation, and PostgreSQL's locale
// one passes over blanks and signs: the lists are put in one order here.
QStringList EnOrden(QStringList lista)
{
    // QString's operator< compares UTF-16 code units, so the order does not depend on the engine
    // or locale that returned the rows.
    std::sort(lista.begin(), lista.end());
    return lista;
}

// A folio as the window's box gives it: the box lets letters and signs
// through, and only a whole 32-bit number names a document.
std::optional<qint32> Folio(const QString &texto)
{
    // Trimmed first, so " 12 " gives 12, while "12A", an empty box or "3000000000" give none.
    bool ok = false;
    const qint32 folio = ModEstandar::SinBlancosAlrededor(texto).toInt(&ok);
    return ok ? std::optional<qint32>(folio) : std::nullopt;
}

// Receipts that were cancelled paid nothing.
using Mod_Helper_Pagos20::ReciboTimbrado;
using Mod_Helper_Pagos20::SinRecibosCancelados;
using Mod_Helper_Pagos20::UltimaParcialidad;

// One row of FACTURAS joined to its electronic data; encontrada stays false when no row matched,
// which callers keep apart from a failed read.
struct Factura {
    bool encontrada = false;
    QString uuid;
    QString serie;
    QString folio;
    QString moneda;
    Decimal tipoCambio;
    QString metodoPago;
    Decimal total;
};

// The branch's invoice (with at least one line when conLineas) and its
// electronic data; the data rows are read only for the first match.
bool LeerFactura(const QString &sucursal, const QString &serie, qint32 folio, bool conLineas,
                 Factura &factura, ErrorBD &error)
{
    // The EXISTS clause is added only when lines are required; LIMIT 1 keeps one row even if the
    // join repeats.
    Consulta consulta(
        u"SELECT D.UUID, F.SERIE, F.FOLIO, F.MONEDA, F.TIPOCAMBIO, F.METODOPAGO, F.TOTAL FROM FACTURAS F "
        u"INNER JOIN DATOSELECTRONICA D ON D.SERIE = F.SERIE AND D.FOLIO = F.FOLIO "
        u"WHERE F.SUCURSAL = ? AND F.SERIE = ? AND F.FOLIO = ?"_s +
        (conLineas
             ? u" AND EXISTS (SELECT 1 FROM DETFAC DF WHERE DF.SERIE = F.SERIE AND DF.FOLIO = F.FOLIO)"_s
             : QString()) +
        u" LIMIT 1"_s);
    consulta.NumerosExactos() << sucursal << serie << folio;
    if (!consulta.Ejecutar())
        return consulta.Fallo(&error);
    // No match is not a failure: true with encontrada false.
    if (!consulta.Siguiente())
        return true;
    factura.encontrada = true;
    factura.uuid = consulta.Valor(0).toString();
    factura.serie = consulta.Valor(1).toString();
    factura.folio = consulta.Valor(2).toString();
    factura.moneda = consulta.Valor(3).toString();
    // The exchange rate is read to 6 decimals and the total to 4, the scales the payment row later
    // formats and carries.
    factura.tipoCambio = ModEstandar::LeerImporte(consulta.Valor(4), 6);
    factura.metodoPago = consulta.Valor(5).toString();
    factura.total = ModEstandar::LeerImporte(consulta.Valor(6), 4);
    return true;
}

// Whether the search ends at the branch: its read failed, or the series is
// not the branch's invoice series (which the message says).
bool SerieRechazada(const QString &sucursal, const QString &serie, BusquedaDocumentoPago &busqueda)
{
    // A read failure ends the search with only the error, no message; a missing branch row or a
    // different series gives the message.
    Consulta consulta(u"SELECT SERIEFACTURA FROM SUCURSALES WHERE SUCURSAL = ?"_s);
    consulta << sucursal;
    if (!consulta.Ejecutar()) {
        Anotar(&busqueda.error, consulta.Error());
        return true;
    }
    // The typed series is trimmed on both sides and the stored one only at its end, so " A "
    // matches a stored "A  ".
    if (consulta.Siguiente() && ModEstandar::SinBlancosAlrededor(serie) ==
                                    ModEstandar::SinBlancosFinales(consulta.Valor(0).toString()))
        return false;
    busqueda.mensaje = MensajeSerieInexistente;
    return true;
}

// The row of an invoice of the system; its currency and method are the
// caller's (catalog keys or as stored).
RenglonDocumentoPago RenglonFactura(const Factura &factura, const QString &moneda, const QString &metodoPago,
                                    ErrorBD &error)
{
    // The partial payment is read here, so a failure in that read reaches the caller's error and
    // keeps the row out of the result.
    RenglonDocumentoPago renglon;
    renglon.idDocumento = factura.uuid;
    renglon.serie = factura.serie;
    renglon.folio = factura.folio;
    renglon.monedaDR = moneda;
    renglon.tipoCambioDR = Formato(factura.tipoCambio, PatronImportePagos);
    renglon.metodoPagoDR = metodoPago;
    renglon.parcialidad = ParcialidadFactura(factura.serie, factura.folio.toInt(), factura.total, &error);
    renglon.estaEnSistema = u"1"_s;
    return renglon;
}

} // namespace

// An empty code returns encontrado false without touching the database.
DireccionCodigoPostal LeerCodigoPostal(const QString &codigoPostal, ErrorBD *error)
{
    DireccionCodigoPostal direccion;
    if (codigoPostal.isEmpty())
        return direccion;
    // The code is bound untrimmed here, while the neighborhoods below bind it trimmed; only the
    // first (state, municipality) pair in key order is used.
    Consulta codigo(u"SELECT C_ESTADO, C_MUNICIPIO FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ? "
                    u"ORDER BY C_ESTADO, C_MUNICIPIO"_s);
    codigo << codigoPostal;
    if (!codigo.Ejecutar()) {
        Anotar(error, codigo.Error());
        return direccion;
    }
    if (!codigo.Siguiente())
        return direccion;
    const QString claveEstado = ModEstandar::SinBlancosAlrededor(codigo.Valor(0).toString());
    const QString claveMunicipio = ModEstandar::SinBlancosAlrededor(codigo.Valor(1).toString());

    // Only the first description counts, so a state key listed for several countries takes the one
    // of the lowest C_PAIS.
    const auto estados = Textos(u"SELECT C_DESCRIPCION FROM CAT_ESTADOS WHERE C_ESTADO = ? ORDER BY C_PAIS"_s,
                                {claveEstado}, error);
    // A state missing from the catalog leaves its key empty, so that the
    // municipality and the localities find nothing.
    const QString estado = estados && !estados->isEmpty() ? claveEstado : QString();
    // With the state emptied above, this and the localities query look up an empty state key.
    const auto municipios = Textos(u"SELECT C_DESCRIPCION FROM CAT_MUNICIPIO WHERE C_MUNICIPIO = ? AND "
                                   u"C_ESTADO = ? ORDER BY C_DESCRIPCION"_s,
                                   {claveMunicipio, estado}, error);
    const auto localidades =
        Textos(u"SELECT C_DESCRIPCION FROM CAT_LOCALIDAD WHERE C_ESTADO = ? ORDER BY C_DESCRIPCION"_s,
               {estado}, error);
    const auto colonias =
        Textos(u"SELECT DESCOLONIA FROM CAT_COLONIA WHERE CLAVECP = ? ORDER BY DESCOLONIA"_s,
               {ModEstandar::SinBlancosAlrededor(codigoPostal)}, error);
    // Any failed read discards all four lists: encontrado stays false and the error holds the
    // failure.
    if (!estados || !municipios || !localidades || !colonias)
        return direccion;

    // A known code whose state the catalog lacks is still found: estado and municipio stay none
    // and the box keeps its text.
    direccion.encontrado = true;
    if (!estados->isEmpty())
        direccion.estado = estados->first();
    if (!municipios->isEmpty())
        direccion.municipio = municipios->first();
    direccion.localidades = EnOrden(*localidades);
    direccion.colonias = EnOrden(*colonias);
    return direccion;
}

// Example: 3 decimals give "$##,###,###,##0.000", 0 gives no point at all, and a value outside 0
// to EscalaMaxima is clamped to that range first.
QString PatronMoneda(std::optional<int> decimales)
{
    const int n = std::clamp(decimales.value_or(2), 0, Decimal::EscalaMaxima);
    return u"$##,###,###,##0"_s + (n > 0 ? u"."_s + QString(n, u'0') : QString());
}

std::optional<QString> PatronMonedaDeClave(const QString &clave, ErrorBD *error)
{
    // Duplicate keys take the first row in DECIMALES order; a failed read and an unknown currency
    // both give none, the error telling them apart.
    Consulta consulta(u"SELECT DECIMALES FROM CAT_MONEDA WHERE C_MONEDA = ? ORDER BY DECIMALES"_s);
    consulta << clave;
    if (!consulta.Ejecutar()) {
        Anotar(error, consulta.Error());
        return std::nullopt;
    }
    if (!consulta.Siguiente())
        return std::nullopt;
    const QVariant decimales = consulta.Valor(0);
    return PatronMoneda(decimales.isNull() ? std::nullopt : std::optional<int>(decimales.toInt()));
}

// The key is compared exactly, so "mxn" or " MXN" fixes nothing.
std::optional<Decimal> TipoCambioFijo(const QString &clave)
{
    if (clave == u"MXN" || clave == u"XXX")
        return Decimal(1);
    return std::nullopt;
}

std::optional<Decimal> TipoCambioPago(const QString &clave)
{
    if (clave == u"MXN")
        return Decimal(1);
    return std::nullopt;
}

// The folio must be a whole 32-bit number, as Folio reads it, before any query runs.
std::optional<QString> UUIDRelacionado(const QString &serie, const QString &folio, ErrorBD *error)
{
    const QString s = ModEstandar::SinBlancosAlrededor(serie);
    const std::optional<qint32> f = Folio(folio);
    if (s.isEmpty() || !f)
        return std::nullopt;
    Consulta consulta(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ? LIMIT 1"_s);
    consulta << s << *f;
    if (!consulta.Ejecutar()) {
        Anotar(error, consulta.Error());
        return std::nullopt;
    }
    // A NULL UUID is none, but an empty one is returned as an empty string.
    if (!consulta.Siguiente() || consulta.Valor(0).isNull())
        return std::nullopt;
    return consulta.Valor(0).toString();
}

Parcialidad ParcialidadFactura(const QString &serie, qint32 folio, const Decimal &total, ErrorBD *error)
{
    // The conditions on stamped, not cancelled receipts and on the last partial payment come from
    // the shared Mod_Helper_Pagos20 fragments appended after AND.
    Consulta consulta(u"SELECT P.NUMPARCIALIDAD, P.IMPSALDOINSOLUTO FROM PAGOS_DETDR P "
                      u"INNER JOIN DATOSELECTRONICA D ON P.SERIE = D.SERIE AND P.FOLIO = D.FOLIO "
                      u"WHERE P.SERIEF = ? AND P.FOLIOF = ? AND "_s +
                      ReciboTimbrado + SinRecibosCancelados + UltimaParcialidad);
    consulta.NumerosExactos() << serie << folio;
    if (!consulta.Ejecutar()) {
        Anotar(error, consulta.Error());
        // A failed read answers as if no payment existed (partial 1, full total), leaving the
        // failure in error for the caller to check.
        return Parcialidad{1, total};
    }
    if (!consulta.Siguiente())
        return {1, total};
    // Example: a last payment recorded as partial 2 with 400 still unpaid gives partial 3 starting
    // from a balance of 400.
    return {consulta.Valor(0).toInt() + 1,
            ModEstandar::LeerImporte(consulta.Valor(1), Mod_Helper_Pagos20::EscalaSaldoDR)};
}

// The order must match MSFlexGridRecepcion's columns; every amount goes through
// PatronImportePagos.
QStringList RenglonDocumentoPago::Celdas() const
{
    return {idDocumento,
            serie,
            folio,
            monedaDR,
            tipoCambioDR,
            metodoPagoDR,
            QString::number(parcialidad.numero),
            Formato(parcialidad.saldoAnterior, PatronImportePagos),
            Formato(pagado, PatronImportePagos),
            Formato(saldoInsoluto, PatronImportePagos),
            equivalenciaDR,
            objetoImpDR,
            estaEnSistema};
}

// Example: rows ("$1,000.00", "2") and ("$100.00", "0") give 500, since the second row's zero
// equivalence adds nothing.
Decimal MontoPago(const QList<std::pair<QString, QString>> &pagadoYEquivalencia)
{
    Decimal monto;
    for (const auto &[pagado, equivalencia] : pagadoYEquivalencia) {
        const Decimal divisor = Decimal::Leer(equivalencia);
        if (!divisor.EsCero())
            monto += Decimal::Leer(pagado).Dividir(divisor, Decimal::EscalaMaxima);
    }
    return monto.Normalizado();
}

// The delete and the renumbering share one transaction; every early return leaves it unconfirmed.
bool QuitarImpuestosDocumentoPago(qint32 folioTemp, qint32 partidaDR, qint32 controlRP, ErrorBD *error)
{
    Transaccion transaccion;
    if (!transaccion.Valida()) {
        Anotar(error, transaccion.Error());
        return false;
    }
    // The rows are deleted before the shift: shifting first would move document partidaDR+1's
    // taxes onto partidaDR, and the delete would remove them too. Example: removing document 2 of
    // 3 leaves documents 1 and 2, the old 3 renumbered to 2.
    if (!Mod_Helper_Pagos20::BorraImpuestosTempDR(folioTemp, partidaDR, controlRP, error))
        return false;
    Consulta consulta(u"UPDATE TEMP_IMPUESTOS_PAGOS_DR SET PARTIDA_DR = PARTIDA_DR - 1 WHERE FOLIO_TEMP = ? "
                      u"AND QUIEN = ? AND CONTROL_RP = ? AND PARTIDA_DR > ?"_s);
    // Only the signed-in user's rows of this capture and payment move, so other users' captures
    // keep their numbering.
    consulta << folioTemp << ModEstandar::UsuarioSesion << controlRP << partidaDR;
    if (!consulta.Ejecutar())
        return consulta.Fallo(error);
    if (transaccion.Confirmar())
        return true;
    Anotar(error, transaccion.Error());
    return false;
}

BusquedaDocumentoPago BuscarFacturaPorFolio(const QString &sucursal, const QString &serie,
                                            const QString &folio)
{
    // The checks run in order: blank folio, branch series, folio read, electronic data, stamp; the
    // first that fails sets the message.
    BusquedaDocumentoPago busqueda;
    if (ModEstandar::SinBlancosAlrededor(folio).isEmpty()) {
        busqueda.mensaje = MensajeSinFolioDR;
        return busqueda;
    }
    if (SerieRechazada(sucursal, serie, busqueda))
        return busqueda;
    // A folio that is no 32-bit number skips the read, so encontrada stays false and the answer is
    // "No existe ese folio" rather than an error.
    const std::optional<qint32> numero = Folio(folio);
    Factura factura;
    if (numero && !LeerFactura(sucursal, ModEstandar::SinBlancosAlrededor(serie), *numero, true, factura,
                               busqueda.error))
        return busqueda;
    if (!factura.encontrada) {
        busqueda.mensaje = MensajeFolioInexistente;
        return busqueda;
    }
    // A blank UUID in the electronic data means the invoice was never stamped.
    if (ModEstandar::SinBlancosAlrededor(factura.uuid).isEmpty()) {
        busqueda.mensaje = MensajeNoTimbrado;
        return busqueda;
    }
    // Currency and payment method are turned into catalog keys here, unlike the UUID search, which
    // keeps them as stored.
    const QString moneda = Mod_Helper_Pagos20::TraerClaveCatalogo(factura.moneda, 2, &busqueda.error);
    const QString metodo = Mod_Helper_Pagos20::TraerClaveCatalogo(factura.metodoPago, 1, &busqueda.error);
    RenglonDocumentoPago renglon = RenglonFactura(factura, moneda, metodo, busqueda.error);
    // Failures from the catalog keys and from the partial-payment read collect in busqueda.error;
    // the row is given only when none occurred.
    if (!busqueda.error.hay())
        busqueda.renglon = renglon;
    return busqueda;
}

BusquedaDocumentoPago BuscarDocumentoPorUUID(const QString &sucursal, const QString &uuid)
{
    BusquedaDocumentoPago busqueda;
    const QString id = ModEstandar::SinBlancosAlrededor(uuid);
    if (id.isEmpty()) {
        busqueda.mensaje = MensajeSinUUIDDR;
        return busqueda;
    }
    // With the same UUID under several documents, the lowest series and folio is taken.
    Consulta datos(
        u"SELECT SERIE, FOLIO FROM DATOSELECTRONICA WHERE UUID = ? ORDER BY SERIE, FOLIO LIMIT 1"_s);
    datos << id;
    if (!datos.Ejecutar()) {
        Anotar(&busqueda.error, datos.Error());
        return busqueda;
    }

    if (datos.Siguiente()) {
        const QString serie = datos.Valor(0).toString();
        const qint32 folio = datos.Valor(1).toInt();
        // Another document kind, or another branch's series: refused as
        // the folio search refuses it.
        if (SerieRechazada(sucursal, serie, busqueda))
            return busqueda;
        Factura factura;
        // Lines are not required here; an invoice of another branch returns neither a row nor a
        // message.
        if (!LeerFactura(sucursal, serie, folio, false, factura, busqueda.error) || !factura.encontrada)
            return busqueda;
        RenglonDocumentoPago renglon =
            RenglonFactura(factura, factura.moneda, factura.metodoPago, busqueda.error);
        if (!busqueda.error.hay())
            busqueda.renglon = renglon;
        return busqueda;
    }

    // A CFDI issued outside the system: what the receipts saved for it,
    // stamped or not, tells where its payments stand.
    RenglonDocumentoPago renglon;
    renglon.idDocumento = id;
    renglon.folio = u"0"_s;
    renglon.estaEnSistema = u"0"_s;
    // ReciboTimbrado is not appended, so receipts saved but not yet stamped also count for a
    // document outside the system.
    Consulta pagos(u"SELECT P.NUMPARCIALIDAD, P.IMPSALDOINSOLUTO, P.MONEDADR, P.TIPOCAMBIODR, P.METODOPAGODR "
                   u"FROM PAGOS_DETDR P WHERE P.IDDOCUMENTO = ?"_s +
                   SinRecibosCancelados + UltimaParcialidad);
    pagos.NumerosExactos() << id;
    if (!pagos.Ejecutar()) {
        Anotar(&busqueda.error, pagos.Error());
        return busqueda;
    }
    if (pagos.Siguiente()) {
        // The balance is read to 2 decimals here, not to EscalaSaldoDR as for the system's
        // invoices.
        renglon.parcialidad = {pagos.Valor(0).toInt() + 1, ModEstandar::LeerImporte(pagos.Valor(1), 2)};
        renglon.monedaDR = pagos.Valor(2).toString();
        // A NULL exchange rate leaves the cell empty instead of showing a zero.
        if (!pagos.Valor(3).isNull())
            renglon.tipoCambioDR = ModEstandar::LeerImporte(pagos.Valor(3), 6).Normalizado().Texto();
        renglon.metodoPagoDR = pagos.Valor(4).toString();
    } else {
        // No payment recorded: partial 1 with a default-constructed balance, since the system does
        // not know the document's total.
        renglon.parcialidad = {1, Decimal()};
    }
    busqueda.renglon = renglon;
    return busqueda;
}

namespace {

// The net price of one level: a price stored without VAT is raised by the
// article's VAT percentage (100.0, so that SQLite divides in decimals).
QString PrecioNeto(const QString &precio)
{
    // Example: price 100 with PGRAVADO 16 gives 100 * 1.16 = 116. A PRECIOCONIVA other than 0 or 1
    // matches no WHEN and gives a NULL price.
    return u"(CASE WHEN A.PRECIOCONIVA = 0 THEN "_s + precio + u" * (A.PGRAVADO / 100.0 + 1) "_s +
           u"WHEN A.PRECIOCONIVA = 1 THEN "_s + precio + u" END)"_s;
}

// The search's text for a column; the level, the warehouse twice, the
// column's filter and the page are bound in that order. The stock is the
// warehouse's own row, through the (warehouse, article) index, and the
// users are asked only whether one has the warehouse, so that each article
// comes once.
QString SentenciaBusqueda(const QString &columna, bool contiene)
{
    // Level n selects the nth column; a level outside 1 to 6 matches no WHEN, so the price comes
    // back NULL.
    static const QStringList precios = {u"A.PRECIO"_s,  u"A.PRECIO2"_s, u"A.PRECIO3"_s,
                                        u"A.PRECIO4"_s, u"A.PRECIO5"_s, u"A.PRECIO6"_s};
    QString precio = u"(CASE CAST(? AS INTEGER)"_s;
    for (int nivel = 1; nivel <= int(precios.size()); ++nivel)
        precio += u" WHEN "_s + QString::number(nivel) + u" THEN "_s + PrecioNeto(precios.at(nivel - 1));
    precio += u" END) AS PRECIO"_s;
    const QString campo = u"A."_s + columna;
    // The quote finds the text anywhere: no index answers that, so the
    // order is the column's and then the article's ID.
    QString filtro = FrmGridArticulos::Filtro(columna) + u' ' + FrmGridArticulos::Orden(columna);
    // The contains search replaces both the shared filter and its order with one LIKE condition on
    // the column.
    if (contiene)
        filtro = BusquedaLike::Condicion(campo) + u" ORDER BY "_s + campo + u", A.ID"_s;
    // Placeholders in order: price level, stock warehouse, user warehouse, then the filter's
    // values, then the page size for LIMIT.
    return u"SELECT A.ARTICULO, A.DESCRIPCION, "_s + precio +
           u", A.PDESCUENTO AS DSCTO, COALESCE(E.EXISTENCIA, 0) AS EXISTENCIA, UB.DESCRIPCION AS UBICACION, "
           u"A.COSTOPROMEDIO, A.TIPOARTICULO "
           u"FROM ARTICULOS AS A LEFT JOIN UBICACIONES AS UB ON UB.UBICACION = A.UBICACION "
           u"LEFT JOIN EXISTENCIAS AS E ON E.ALMACEN = ? AND E.ARTICULO = A.ARTICULO "
           u"WHERE EXISTS (SELECT 1 FROM USUARIOS AS U WHERE U.ALMACEN = CAST(? AS INTEGER)) AND "_s +
           filtro + u" LIMIT ?"_s;
}

// The warehouse as the combo names it ("2 - BODEGA"): the number its
// leading digits make, 0 without any; none when it does not fit.
std::optional<qint32> NumeroAlmacen(const QString &texto)
{
    // Only ASCII digits count. Example: "2 - BODEGA" gives 2, "BODEGA" gives 0, and "99999999999 -
    // X" gives none because it overflows.
    const QString t = ModEstandar::SinBlancosAlrededor(texto);
    qsizetype cifras = 0;
    while (cifras < t.size() && t.at(cifras) >= u'0' && t.at(cifras) <= u'9')
        ++cifras;
    if (cifras == 0)
        return 0;
    bool ok = false;
    const qint32 numero = t.left(cifras).toInt(&ok);
    return ok ? std::optional<qint32>(numero) : std::nullopt;
}

} // namespace

bool PrepararBusquedaArticulos(Consulta &consulta, const QString &columna, const QString &texto,
                               std::optional<int> nivelPrecio, const QString &almacen, bool contiene)
{
    // The column's name is pasted into the SQL text, not bound, so only these two names are
    // accepted.
    if (columna != u"ARTICULO" && columna != u"DESCRIPCION")
        return false;
    const std::optional<qint32> numero = NumeroAlmacen(almacen);
    if (!numero)
        return false;
    // The stock's warehouse column is text; the users' is a number.
    const QString clave = QString::number(*numero);
    consulta.Cambiar(SentenciaBusqueda(columna, contiene)).Reutilizable();
    // A missing level binds 0, which matches no price level, so every price is NULL. The warehouse
    // binds twice as the same text, once for each placeholder.
    consulta << nivelPrecio.value_or(0) << clave << clave;
    const QString buscado = ModEstandar::SinBlancosAlrededor(texto);
    // The contains search binds one pattern from BusquedaLike::Contiene; otherwise
    // FrmGridArticulos supplies as many values as its filter has placeholders.
    if (contiene)
        consulta << BusquedaLike::Contiene(buscado);
    else
        for (const QVariant &valor : FrmGridArticulos::ValoresFiltro(buscado))
            consulta << valor;
    // The page size is bound last, to the LIMIT placeholder.
    consulta << FrmGridArticulos::Pagina;
    return true;
}

} // namespace ModFacturacion

// ---------------------------------------------------------------------------
// Lines edited in place and their taxes edited in the taxes grid.
// ---------------------------------------------------------------------------
namespace ModFacturacion {

namespace {

// The discount a line's description notes.
const QString PatronNotaDescuento = u"$###,###,##0.00##; -$###,###,##0.00##;"_s;

} // namespace

LecturaPartida RecalcularPartida(const QString &articulo, const Decimal &cantidad, const Decimal &precio,
                                 const std::optional<Decimal> &porcentajeDado)
{
    LecturaPartida lectura;
    Consulta consulta(u"SELECT DESCRIPCION, PDESCUENTO FROM ARTICULOS WHERE ARTICULO = ?"_s);
    consulta.NumerosExactos() << articulo;
    if (!consulta.Ejecutar()) {
        Anotar(&lectura.error, consulta.Error());
        return lectura;
    }
    // An article missing from the catalog gives an empty result with no error.
    if (!consulta.Siguiente())
        return lectura;
    // A given percentage, even 0, overrides the catalog's PDESCUENTO, which is otherwise read to 6
    // decimals.
    const Decimal porcentaje =
        porcentajeDado ? *porcentajeDado : ModEstandar::LeerImporte(consulta.Valor(1), 6);
    // The line as it will be kept, its discount taken on the amount so kept.
    ModMSFlexGrid::LineaGuardada linea = ModMSFlexGrid::ComoSeGuarda(cantidad, precio);
    // The discount is taken on the kept amount and passed back through ComoSeGuarda. Example: if 2
    // × 50 is kept as 100, 10% gives a discount of 10, divided to 12 decimals.
    if (!porcentaje.EsCero())
        linea = ModMSFlexGrid::ComoSeGuarda(cantidad, precio, (linea.importe * porcentaje).Dividir(Decimal(100), 12));
    PartidaRecalculada partida;
    partida.importe = linea.importe;
    if (!porcentaje.EsCero()) {
        partida.descuento = linea.descuento.Normalizado();
        // The carriage return separates the catalog text from the note, and DescripcionCatalogo
        // cuts there, so the note is never stored back.
        partida.descripcion = ModEstandar::SinBlancosAlrededor(consulta.Valor(0).toString()) + u'\r' + u" - "_s +
                              TextoNumero(porcentaje) + u" % Desc "_s +
                              Formato(partida.descuento, PatronNotaDescuento);
    }
    partida.base = linea.Base();
    lectura.partida = partida;
    return lectura;
}

QString DescripcionCatalogo(const QString &descripcionLinea)
{
    // Example: "TORNILLO\r - 10 % Desc $10.00" gives "TORNILLO"; text without a carriage return
    // comes back whole.
    const qsizetype nota = descripcionLinea.indexOf(u'\r');
    return nota < 0 ? descripcionLinea : descripcionLinea.left(nota);
}

bool GuardarDescripcionArticulo(const QString &articulo, const QString &descripcionLinea, ErrorBD *error)
{
    Consulta actualizar(u"UPDATE ARTICULOS SET DESCRIPCION = ? WHERE ARTICULO = ?"_s);
    actualizar << DescripcionCatalogo(descripcionLinea) << articulo;
    // Fallo runs only when the update fails, so a success returns true without touching error.
    return actualizar.Ejecutar() || actualizar.Fallo(error);
}

} // namespace ModFacturacion
