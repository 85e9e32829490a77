/*
 * Adds an article to the line grid of an invoice, quote or credit note. The article is priced by
 * the customer's level, or by a given invoiced price. Then either the row already holding that
 * code has its quantity raised, or a new row is written. That line's temporary tax rows are
 * updated and the document totals recalculated. The three public entries differ only in the
 * Variante they pass, and grids and counters come through the AnfitrionDocumento and the origin's
 * ContadoresOrigen. A failure returns false with the error set; a case that adds nothing (unknown
 * article, invalid level) returns true.
 */
#include "ArticulosDocumento.h"

#include "AnfitrionDocumento.h"
#include "ContadoresDocumento.h"
#include "GridDocumento.h"
#include "ImpuestosTemporales.h"
#include "LineaGuardada.h"
#include "TotalesDocumento.h"

#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

using namespace FormatoLinea;
using ModEstandar::SinBlancosAlrededor;

// What tells the invoice's, the quote's and the credit note's lines apart.
struct Variante {
    int origen;
    // The invoice turns the stored keys into catalog keys (a NULL key is
    // first taken as the generic product or unit); the others keep the
    // stored keys and leave a NULL one empty.
    bool clavesDelCatalogo;
    // The hidden tax percentage of a new line.
    QString patronImpuesto;
    // A raise writes the current average cost again.
    bool costoAlSubir;
    // The grid has the tax-object column.
    bool objetoImp;
    // A new line's document totals read the currency of cmbTipoMoneda
    // (txtMoneda otherwise).
    bool monedaDeTipoEnNueva;
};

// Fields in order: origin, catalog keys, tax pattern, cost on raise, tax-object column, new line's
// currency. The invoice alone maps its keys through the catalog and reads txtMoneda for a new
// line.
const Variante Factura{Origen::Factura, true, Porcentaje, true, true, false};
const Variante NotaCredito{Origen::NotaCredito, false, Seis, true, true, true};
// The quote neither rewrites the cost on a raise nor fills the tax-object column.
const Variante Cotizacion{Origen::Cotizacion, false, Porcentaje, false, false, true};

// The article as the line needs it; amounts exact.
struct Articulo {
    qint32 id = 0;
    QString descripcion;
    QString unidad;
    // Indexed by price level minus one: level 1 is PRECIO and level 6 is PRECIO6.
    Decimal precios[6];
    Decimal pgravado;
    Decimal pdescuento;
    Decimal costoPromedio;
    QVariant claveProdServ;
    QVariant claveUnidad;
    QVariant objetoImp;
};

// The customer's price level; 0 when the customer or its level is missing.
std::optional<int> NivelDePrecio(qint32 cliente, ErrorBD *error)
{
    Consulta consulta(u"SELECT TIPOPRECIO FROM CLIENTES WHERE ID = ?"_s);
    consulta << cliente;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    // A missing customer, or a TIPOPRECIO that does not parse as an integer, gives 0, which the
    // caller refuses like any level outside 1 to 6; only a failed statement gives nothing.
    if (!consulta.Siguiente())
        return 0;
    bool ok = false;
    const int nivel = consulta.Valor(0).toString().trimmed().toInt(&ok);
    return ok ? nivel : 0;
}

// The article by its code; nothing in 'encontrado' when the catalog lacks it.
bool LeerArticulo(const QString &codigo, std::optional<Articulo> &encontrado, ErrorBD *error)
{
    Consulta consulta(u"SELECT ID, DESCRIPCION, UNIDAD, PRECIO, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, "
                      u"PGRAVADO, PDESCUENTO, COSTOPROMEDIO, CLAVEPRODSERV, CLAVEUNIDAD, OBJETOIMP "
                      u"FROM ARTICULOS WHERE ARTICULO = ?"_s);
    consulta << codigo;
    consulta.NumerosExactos();
    if (!consulta.Ejecutar())
        return consulta.Fallo(error);
    // Reset before the row is read, so an article left from an earlier call never survives a miss.
    encontrado.reset();
    if (!consulta.Siguiente())
        return true;
    Articulo a;
    a.id = consulta.Valor(0).toInt();
    a.descripcion = consulta.Valor(1).toString();
    // Only the unit has a fallback (PZA); the keys and the tax object keep NULL as read for the
    // later rules.
    a.unidad = consulta.Valor(2).isNull() ? u"PZA"_s : consulta.Valor(2).toString();
    // Columns 3 to 8 are the six price levels.
    for (int k = 0; k < 6; ++k)
        a.precios[k] = ModEstandar::LeerImporte(consulta.Valor(3 + k), EscalaLectura);
    a.pgravado = ModEstandar::LeerImporte(consulta.Valor(9), EscalaLectura);
    a.pdescuento = ModEstandar::LeerImporte(consulta.Valor(10), EscalaLectura);
    a.costoPromedio = ModEstandar::LeerImporte(consulta.Valor(11), EscalaLectura);
    a.claveProdServ = consulta.Valor(12);
    a.claveUnidad = consulta.Valor(13);
    a.objetoImp = consulta.Valor(14);
    encontrado = a;
    return true;
}

// quantity × price × percentage / 100, exact to twelve decimals.
Decimal DescuentoDe(const Decimal &cantidad, const Decimal &precio, const Decimal &porcentaje)
{
    // For example, quantity 2, price 50 and 10 % give 1000 / 100 = 10.
    return (cantidad * precio * porcentaje).Dividir(Decimal(100), 12).Normalizado();
}

// The keys of a new line, by the variant's rule.
bool Claves(const Variante &v, const Articulo &a, QString &prodServ, QString &unidad, ErrorBD *error)
{
    if (!v.clavesDelCatalogo) {
        prodServ = a.claveProdServ.isNull() ? QString() : a.claveProdServ.toString();
        unidad = a.claveUnidad.isNull() ? QString() : a.claveUnidad.toString();
        return true;
    }
    ErrorBD fallo;
    // A NULL key is first replaced by the generic one before the lookup. A failure in either
    // lookup stops the line, so no row is written with only some of its keys.
    prodServ = Mod_Helper_Pagos20::TraerClaveCatalogo(
        a.claveProdServ.isNull() ? u"01010101"_s : a.claveProdServ.toString(), 3, &fallo);
    if (fallo.hay()) {
        Anotar(error, fallo);
        return false;
    }
    unidad = Mod_Helper_Pagos20::TraerClaveCatalogo(
        a.claveUnidad.isNull() ? u"XUN"_s : a.claveUnidad.toString(), 4, &fallo);
    if (fallo.hay()) {
        Anotar(error, fallo);
        return false;
    }
    return true;
}

// The row already holding the article, searched from the bottom: the
// lowest in the grid when several do. 0 when none does.
int RenglonDelArticulo(const QTableWidget *grid, qint32 partidas, const QString &codigo)
{
    // While no lines are counted, the grid's rows hold no article yet, so the search is skipped.
    if (partidas < 1)
        return 0;
    for (int r = grid->rowCount(); r >= 1; --r)
        if (SinBlancosAlrededor(Celda(grid, r, ColLinea::Articulo)) == codigo)
            return r;
    return 0;
}

bool SubirLinea(const Variante &v, AnfitrionDocumento &anfitrion, int r, const Articulo &a,
                const Decimal &cantidad, const Decimal &pdescuento, const ContadoresOrigen &contadores,
                ErrorBD *error)
{
    QTableWidget *grid = anfitrion.gridLineas();
    // The line keeps its own price: one edited on the line is raised at it.
    const Decimal precio = NumeroCelda(grid, r, ColLinea::Precio);
    // The raise's discount is worked out on the added quantity only and added to the line's stored
    // one: 3 more at 50 with 10 % adds 15. The description is rebuilt from the article's and shows
    // the accumulated discount.
    if (!pdescuento.EsCero()) {
        const Decimal descuento =
            NumeroCelda(grid, r, ColLinea::Descuento) + DescuentoDe(cantidad, precio, pdescuento);
        PonerCelda(grid, r, ColLinea::Descuento, Formato(descuento, SeisSinGrupos).trimmed());
        PonerCelda(grid, r, ColLinea::Descripcion,
                   SinBlancosAlrededor(a.descripcion) + u'\r' + u" - "_s + TextoNumero(pdescuento) +
                       u" % Desc "_s + Formato(descuento, Porcentaje));
    }
    // Quantities accumulate: 2 already on the line plus 3 added gives 5. The stored line is then
    // rebuilt from the new quantity, price and discount.
    PonerCelda(grid, r, ColLinea::Cantidad,
               Formato(cantidad + NumeroCelda(grid, r, ColLinea::Cantidad), SeisSinGrupos).trimmed());
    const LineaGuardada linea = ComoSeGuarda(NumeroCelda(grid, r, ColLinea::Cantidad), precio,
                                             NumeroCelda(grid, r, ColLinea::Descuento));
    const Decimal neto = linea.Base();
    PonerCelda(grid, r, ColLinea::Importe, Formato(linea.importe, SeisSinGrupos).trimmed());
    // Only the invoice and the credit note write the current average cost again on a raise.
    if (v.costoAlSubir)
        PonerCelda(grid, r, ColLinea::CostoP, Formato(a.costoPromedio, Porcentaje));

    // The Partida cell holds the line's control number, the key of its temporary tax rows. Those
    // rows are updated for the new base, then the taxes grid is shown again for the folio.
    const qint32 control = Celda(grid, r, ColLinea::Partida).trimmed().toInt();
    return ActualizarImpuestosPartida(anfitrion.gridImpuestos(), control, neto, *contadores.folioTemp,
                                      v.origen, error) &&
           VisualizarGridImpuestos(anfitrion, *contadores.folioTemp, error);
}

bool NuevaLinea(const Variante &v, AnfitrionDocumento &anfitrion, const QString &codigo, const Articulo &a,
                const Decimal &cantidad, const Decimal &precio, const Decimal &pdescuento,
                const ContadoresOrigen &contadores, ErrorBD *error)
{
    QTableWidget *grid = anfitrion.gridLineas();
    QString claveProdServ;
    QString claveUnidad;
    // Keys and tax object are resolved before the grid is touched, so a failed lookup leaves the
    // grid unchanged.
    if (!Claves(v, a, claveProdServ, claveUnidad, error))
        return false;
    QString objetoImp;
    if (v.objetoImp) {
        const std::optional<QString> objeto = ObjetoImpArticulo(a.id, a.objetoImp, error);
        if (!objeto)
            return false;
        objetoImp = *objeto;
    }

    // The first line fills the grid's existing row and each later line adds one first; the raised
    // count is the new row's number. The control counter then advances through SiguienteControl.
    if (*contadores.partidas > 0)
        AgregarRenglon(grid);
    const int n = ++*contadores.partidas;
    *contadores.control = SiguienteControl(grid, *contadores.control);

    PonerCelda(grid, n, ColLinea::Articulo, codigo);
    Decimal descuento;
    if (pdescuento.EsCero()) {
        PonerCelda(grid, n, ColLinea::Descripcion, SinBlancosAlrededor(a.descripcion));
    } else {
        // The discount goes through ComoSeGuarda so the grid shows the value as it will be stored.
        descuento = ComoSeGuarda(cantidad, precio, DescuentoDe(cantidad, precio, pdescuento)).descuento;
        PonerCelda(grid, n, ColLinea::Descripcion,
                   SinBlancosAlrededor(a.descripcion + u'\r' + u" - "_s + TextoNumero(pdescuento) +
                                       u" % Desc "_s + Formato(descuento, DescuentoNuevo)));
    }
    PonerCelda(grid, n, ColLinea::Cantidad, Formato(cantidad, Seis).trimmed());
    PonerImagen(grid, n, ColLinea::Imagen, anfitrion.imagenArticulo());
    PonerCelda(grid, n, ColLinea::Unidad, SinBlancosAlrededor(a.unidad));
    PonerCelda(grid, n, ColLinea::Precio, Formato(precio, Seis).trimmed());
    PonerCelda(grid, n, ColLinea::Impuesto, Formato(a.pgravado, v.patronImpuesto).trimmed());
    // With no percentage, the discount stays as constructed.
    PonerCelda(grid, n, ColLinea::Descuento, Formato(descuento, Seis).trimmed());
    const LineaGuardada linea = ComoSeGuarda(cantidad, precio, descuento);
    const Decimal neto = linea.Base();
    PonerCelda(grid, n, ColLinea::Importe, Formato(linea.importe, Seis).trimmed());
    PonerMarca(grid, n, ColLinea::Marca);
    // Empties every column from NoPedimento through FolioReferencia, taken as a contiguous range.
    for (int c = ColLinea::NoPedimento; c <= ColLinea::FolioReferencia; ++c)
        PonerCelda(grid, n, c, QString());
    // A new line always writes the average cost, unlike a raise, which writes it only by variant.
    PonerCelda(grid, n, ColLinea::CostoP, Formato(a.costoPromedio, Porcentaje));
    PonerCelda(grid, n, ColLinea::ClaveProdServ, claveProdServ);
    PonerCelda(grid, n, ColLinea::ClaveUnidad, claveUnidad);
    PonerCelda(grid, n, ColLinea::Partida, QString::number(*contadores.control));
    if (v.objetoImp)
        PonerCelda(grid, n, ColLinea::ObjetoImp, objetoImp);
    ColoreaRenglonesGrid(grid);
    // A new line gets the article's own taxes under its new control; a raise instead updates the
    // rows that line already has.
    return AgregarImpuestosArticulo(anfitrion.gridImpuestos(), a.id, neto, *contadores.control, v.origen,
                                    error);
}

bool Agregar(const Variante &v, AnfitrionDocumento &anfitrion, const QString &articulo, qint32 cliente,
             const Decimal &cantidad, ErrorBD *error,
             const std::optional<PrecioFacturado> &facturado = std::nullopt)
{
    const ContadoresOrigen contadores = ContadoresDe(v.origen);
    // A price given leaves the customer's level nothing to price.
    std::optional<int> nivel;
    // With an invoiced price the level query is skipped and nivel stays empty. It is read only for
    // a new line without a given price.
    if (!facturado) {
        nivel = NivelDePrecio(cliente, error);
        if (!nivel)
            return false;
        // The warning is shown and true returned: nothing is added, but no error is reported.
        if (*nivel < 1 || *nivel > 6) {
            Mensajes::Mostrar(u"El cliente del documento no tiene un tipo de precio válido (1 a 6)."_s,
                              Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                              Mensajes::TituloAplicacion);
            return true;
        }
    }
    const QString codigo = SinBlancosAlrededor(articulo);
    std::optional<Articulo> leido;
    if (!LeerArticulo(codigo, leido, error))
        return false;
    // An article missing from the catalog adds nothing and is not an error.
    if (!leido)
        return true;
    const Articulo &a = *leido;

    const int r = RenglonDelArticulo(anfitrion.gridLineas(), *contadores.partidas, codigo);
    const bool subida = r > 0;
    const Decimal pdescuento = facturado ? facturado->pdescuento : a.pdescuento;
    const bool hecho = subida ? SubirLinea(v, anfitrion, r, a, cantidad, pdescuento, contadores, error)
                              : NuevaLinea(v, anfitrion, codigo, a, cantidad,
                                           facturado ? facturado->precio : a.precios[*nivel - 1], pdescuento,
                                           contadores, error);
    if (!hecho)
        return false;

    const CajasTotales cajas = anfitrion.cajasTotales();
    // Only a new line in a variant with monedaDeTipoEnNueva reads cmbTipoMoneda; a raise always
    // reads txtMoneda, as the tax totals do.
    QComboBox *monedaDocumento = !subida && v.monedaDeTipoEnNueva ? cajas.cmbTipoMoneda : cajas.txtMoneda;
    ModEstandar::CalcularTotalesDocumento(anfitrion.gridLineas(), *contadores.partidas, cajas,
                                          monedaDocumento);
    const bool totales =
        ModEstandar::CalcularTotalesImpuestos(cajas, cajas.txtMoneda, *contadores.folioTemp, error);
    // The ticket button is disabled after any line change that succeeded, even when the tax totals
    // then failed.
    if (QPushButton *cargar = anfitrion.cmdCargarTicket())
        cargar->setEnabled(false);
    return totales;
}

} // namespace

// A NULL tax object gives "02" and a non-blank one is kept as it is. A blank one asks whether the
// article has taxes, giving "02" if it does and "01" if not.
std::optional<QString> ObjetoImpArticulo(qint32 idArticulo, const QVariant &objetoImp, ErrorBD *error)
{
    if (objetoImp.isNull())
        return u"02"_s;
    const QString propio = objetoImp.toString().trimmed();
    if (!propio.isEmpty())
        return propio;
    const std::optional<bool> conImpuestos = Mod_Helper_CFDI40::ArticuloConImpuestos(idArticulo, error);
    if (!conImpuestos)
        return std::nullopt;
    return *conImpuestos ? u"02"_s : u"01"_s;
}

bool AgregarArticuloDocumento(AnfitrionDocumento &anfitrion, const QString &articulo, qint32 cliente,
                              qint32 almacen, const Decimal &cantidad, ErrorBD *error)
{
    // The warehouse plays no part in adding the line.
    Q_UNUSED(almacen);
    return Agregar(Factura, anfitrion, articulo, cliente, cantidad, error);
}

bool AgregarArticuloCotizacion(AnfitrionDocumento &anfitrion, const QString &articulo, qint32 cliente,
                               qint32 almacen, const Decimal &cantidad, ErrorBD *error)
{
    Q_UNUSED(almacen);
    return Agregar(Cotizacion, anfitrion, articulo, cliente, cantidad, error);
}

bool AgregarArticuloNotaDeCredito(AnfitrionDocumento &anfitrion, const QString &articulo, qint32 cliente,
                                  qint32 almacen, const Decimal &cantidad, ErrorBD *error,
                                  const std::optional<PrecioFacturado> &precioFacturado)
{
    Q_UNUSED(almacen);
    return Agregar(NotaCredito, anfitrion, articulo, cliente, cantidad, error, precioFacturado);
}

// Exposes the customer's price level with the same rules: 0 for a missing customer or an
// unreadable level, nothing on failure.
std::optional<int> NivelPrecioCliente(qint32 cliente, ErrorBD *error)
{
    return NivelDePrecio(cliente, error);
}

} // namespace ModMSFlexGrid
