/*
 * Copies a saved quote's lines into the invoice window's line grid. Pasar_Cotizacion_A_MSFGFactura
 * reads all the lines first, then opens the invoice through MostrarFactura and hands each line to
 * PasarLinea. PasarLinea appends a grid row, gives it the invoice's next control number, fills the
 * cells, copies the taxes the quote saved for the line and sets the tax-object code. As it goes,
 * it advances the shared counters ModEstandar::PartidasFactura and ModEstandar::ControlFactura,
 * and the tax look-ups use the invoice's temporary folio ModEstandar::FolioTempFactura. Totals are
 * computed once all lines are in; a failure is reported, stops the transfer and leaves the rows
 * already written in place.
 */
#include "TraspasoCotizacion.h"

#include "AnfitrionDocumento.h"
#include "ArticulosDocumento.h"
#include "ContadoresDocumento.h"
#include "GridDocumento.h"
#include "ImpuestosTemporales.h"
#include "LineaGuardada.h"
#include "TotalesDocumento.h"

#include "core/base/Formato.h"
#include "core/base/ModEstandarTexto.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

#include <QList>
#include <QTableWidget>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

using namespace FormatoLinea;
using ModEstandar::SinBlancosAlrededor;

// One quote line as read from DETCOT, with numbers at EscalaLectura.
struct LineaCotizada {
    QString articulo;
    QString descripcion;
    Decimal cantidad;
    QString unidad;
    Decimal precio;
    Decimal impuesto;
    Decimal descuento;
    Decimal importe;
    QString claveProdServ;
    QString claveUnidad;
    // The quote's own control number for the line, used to find its saved taxes; the invoice line
    // gets a different one.
    qint32 control = 0;
};

QString Texto(const QVariant &valor)
{
    // A NULL column becomes an empty string.
    return valor.isNull() ? QString() : valor.toString();
}

// The quote's lines in their order. The header shares column names with the
// lines (IMPORTE, IMPUESTO ...), so the lines' columns are named one by one.
bool LeerLineas(const QString &sucursal, const QString &serie, qint32 folio, QList<LineaCotizada> &lineas,
                ErrorBD &error)
{
    // Without a branch any branch's header of the series and folio will do.
    Consulta consulta(u"SELECT D.ARTICULO, D.DESCRIPCION, D.CANTIDAD, D.UNIDAD, D.PRECIO, D.IMPUESTO, "
                      u"D.DESCUENTOART, D.IMPORTE, D.CLAVEPRODSERV, D.CLAVEUNIDAD, D.CONTROL "
                      u"FROM COTIZACIONES C INNER JOIN DETCOT D ON D.SERIE = C.SERIE AND D.FOLIO = C.FOLIO "
                      u"WHERE C.SERIE = ? AND C.FOLIO = ?"_s +
                      (sucursal.isEmpty() ? QString() : u" AND C.SUCURSAL = ?"_s) + u" ORDER BY D.PARTIDA"_s);
    // Values are bound in the order of the placeholders: series, folio, then the branch only when
    // its condition was added to the SQL.
    consulta << serie << folio;
    if (!sucursal.isEmpty())
        consulta << sucursal;
    consulta.NumerosExactos();
    if (!consulta.Ejecutar()) {
        // The caller reports this error; lines read so far may already be in the list.
        error = consulta.Error();
        return false;
    }
    // Lines arrive in PARTIDA order. A quote without lines leaves the list empty, and the caller
    // then does nothing.
    while (consulta.Siguiente()) {
        LineaCotizada l;
        l.articulo = SinBlancosAlrededor(Texto(consulta.Valor(0)));
        l.descripcion = SinBlancosAlrededor(Texto(consulta.Valor(1)));
        l.cantidad = ModEstandar::LeerImporte(consulta.Valor(2), EscalaLectura);
        l.unidad = SinBlancosAlrededor(Texto(consulta.Valor(3)));
        l.precio = ModEstandar::LeerImporte(consulta.Valor(4), EscalaLectura);
        l.impuesto = ModEstandar::LeerImporte(consulta.Valor(5), EscalaLectura);
        l.descuento = ModEstandar::LeerImporte(consulta.Valor(6), EscalaLectura);
        l.importe = ModEstandar::LeerImporte(consulta.Valor(7), EscalaLectura);
        // Keys are kept untrimmed; ClaveDelCatalogo trims only to test for blank.
        l.claveProdServ = Texto(consulta.Valor(8));
        l.claveUnidad = Texto(consulta.Valor(9));
        // A NULL control reads as 0.
        l.control = consulta.Valor(10).toInt();
        lineas.append(l);
    }
    return true;
}

// A stored key as the catalog knows it; empty when it does not.
bool ClaveDelCatalogo(const QString &valor, int catalogo, QString &clave, ErrorBD &error)
{
    clave.clear();
    // A blank stored key needs no look-up and leaves the cell empty.
    if (SinBlancosAlrededor(valor).isEmpty())
        return true;
    // A separate error object, so the caller's error is overwritten only when the look-up reports
    // a failure.
    ErrorBD fallo;
    clave = Mod_Helper_Pagos20::TraerClaveCatalogo(valor, catalogo, &fallo);
    if (fallo.hay()) {
        error = fallo;
        return false;
    }
    return true;
}

// The tax-object code of a transferred line: the article's as a new line
// would get it; for an article no longer in the catalog, whether the line
// brought taxes.
bool ObjetoImpLinea(const LineaCotizada &l, qint32 control, QString &objetoImp, ErrorBD &error)
{
    // An article still in the catalog gets its code from ObjetoImpArticulo, using its ID and
    // OBJETOIMP.
    Consulta consulta(u"SELECT ID, OBJETOIMP FROM ARTICULOS WHERE ARTICULO = ?"_s);
    consulta << l.articulo;
    if (!consulta.Ejecutar()) {
        error = consulta.Error();
        return false;
    }
    if (consulta.Siguiente()) {
        const std::optional<QString> objeto =
            ObjetoImpArticulo(consulta.Valor(0).toInt(), consulta.Valor(1), &error);
        if (!objeto)
            return false;
        objetoImp = *objeto;
        return true;
    }
    // This looks at the taxes under the invoice's folio for the new control. PasarLinea has
    // already copied the quote's taxes there, so the answer reflects the quote.
    const std::optional<bool> conImpuestos =
        LineaTieneImpuestos(ModEstandar::FolioTempFactura, control, &error);
    if (!conImpuestos)
        return false;
    // "02" when the line has taxes, "01" when it has none.
    objetoImp = *conImpuestos ? u"02"_s : u"01"_s;
    return true;
}

bool PasarLinea(AnfitrionDocumento &factura, const LineaCotizada &l, const QString &serie, qint32 folio,
                ErrorBD &error)
{
    QTableWidget *grid = factura.gridLineas();
    QString claveProdServ;
    QString claveUnidad;
    // Keys are looked up before the grid changes, so a failed look-up adds no row.
    if (!ClaveDelCatalogo(l.claveProdServ, 3, claveProdServ, error) ||
        !ClaveDelCatalogo(l.claveUnidad, 4, claveUnidad, error))
        return false;

    // With no lines yet, row 1 is filled as it stands; every later line first adds a row.
    if (ModEstandar::PartidasFactura > 0)
        AgregarRenglon(grid);
    // The counter moves first, so r is the new row's number: an invoice with 2 lines puts this one
    // in row 3.
    const int r = ++ModEstandar::PartidasFactura;
    // The quote's control numbers may already be taken by the invoice's own
    // lines: each transferred line takes the invoice's next one.
    ModEstandar::ControlFactura = SiguienteControl(grid, ModEstandar::ControlFactura);
    const qint32 control = ModEstandar::ControlFactura;

    PonerCelda(grid, r, ColLinea::Articulo, l.articulo);
    PonerCelda(grid, r, ColLinea::Descripcion, l.descripcion);
    PonerCelda(grid, r, ColLinea::Cantidad, Formato(l.cantidad, Seis).trimmed());
    PonerImagen(grid, r, ColLinea::Imagen, factura.imagenArticulo());
    PonerCelda(grid, r, ColLinea::Unidad, l.unidad);
    PonerCelda(grid, r, ColLinea::Precio, Formato(l.precio, Seis).trimmed());
    PonerCelda(grid, r, ColLinea::Impuesto, Formato(l.impuesto, Porcentaje).trimmed());
    PonerCelda(grid, r, ColLinea::Descuento, Formato(l.descuento, Seis).trimmed());
    // The amount of the quantity and price the invoice keeps, whatever the
    // quote stored beside them.
    PonerCelda(grid, r, ColLinea::Importe, Formato(ImporteLinea(l.cantidad, l.precio), Seis).trimmed());
    PonerMarca(grid, r, ColLinea::Marca);
    // The quote carries nothing for the columns from NoPedimento to FolioReferencia, so they are
    // blanked.
    for (int c = ColLinea::NoPedimento; c <= ColLinea::FolioReferencia; ++c)
        PonerCelda(grid, r, c, QString());
    PonerCelda(grid, r, ColLinea::ClaveProdServ, claveProdServ);
    PonerCelda(grid, r, ColLinea::ClaveUnidad, claveUnidad);
    // The Partida column holds the control number, which ties the row to its taxes.
    PonerCelda(grid, r, ColLinea::Partida, QString::number(control));
    ColoreaRenglonesGrid(grid);

    // Taxes are copied before the tax-object code because ObjetoImpLinea may ask whether the line
    // has any.
    if (!CopiarImpuestosDocumento(factura.gridImpuestos(), control, l.control, folio, serie, l.articulo,
                                  &error))
        return false;
    QString objetoImp;
    if (!ObjetoImpLinea(l, control, objetoImp, error))
        return false;
    PonerCelda(grid, r, ColLinea::ObjetoImp, objetoImp);
    return true;
}

void Reportar(QWidget *ventana, const ErrorBD &error)
{
    // The message names the public function and gives the error's number and description.
    ModEstandar::MostrarErrorGeneral(ventana,
                                     u"func: Pasar_Cotizacion_A_MSFGFactura "_s +
                                         QString::number(error.numero()) + u':' + error.descripcion(),
                                     ErrorManejado::De(error));
}

} // namespace

bool Pasar_Cotizacion_A_MSFGFactura(const QString &serie, qint32 folio, const QString &sucursal)
{
    ErrorBD error;
    QList<LineaCotizada> lineas;
    if (!LeerLineas(sucursal, serie, folio, lineas, error)) {
        // No window is open yet, so the error has no parent.
        Reportar(nullptr, error);
        return false;
    }
    // No lines: false, with no message and no invoice opened.
    if (lineas.isEmpty())
        return false;

    AnfitrionDocumento *factura = MostrarFactura(&error);
    if (!factura) {
        Reportar(nullptr, error);
        return false;
    }
    for (const LineaCotizada &l : lineas) {
        // The first failing line stops the loop; earlier lines stay in the grid and in the
        // counters.
        if (!PasarLinea(*factura, l, serie, folio, error)) {
            Reportar(factura->ventana(), error);
            return false;
        }
    }

    const CajasTotales cajas = factura->cajasTotales();
    // CalcularTotalesDocumento reads the currency from cmbTipoMoneda and CalcularTotalesImpuestos
    // reads it from txtMoneda; the second call's total and words are the ones left showing.
    ModEstandar::CalcularTotalesDocumento(factura->gridLineas(), ModEstandar::PartidasFactura, cajas,
                                          cajas.cmbTipoMoneda);
    if (!ModEstandar::CalcularTotalesImpuestos(cajas, cajas.txtMoneda, ModEstandar::FolioTempFactura,
                                               &error)) {
        Reportar(factura->ventana(), error);
        return false;
    }
    // The document kind changes only after every step has succeeded.
    factura->PonerTipoDocumento(u"Factura"_s);
    return true;
}

} // namespace ModMSFlexGrid
