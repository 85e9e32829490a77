// The quote's articles: searched by contains at the customer's price level,
// added by a double-click or by Enter (the stock checked when the company
// manages it), and a typed quantity checked against the warehouse.
#include "frmCotizaciones.h"

#include "sales/invoice/LineasVenta.h"
#include "sales/invoice/ModFacturacion.h"

#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"

#include <QComboBox>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

const QString MensajeSinExistencias =
    u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s;

} // namespace

// A level outside 1 to 6 shows no price; the line routines then refuse the
// pick with their own message.
bool frmCotizaciones::PrepararBusqueda(Consulta &consulta, const QString &columna, const QString &texto)
{
    ErrorBD error;
    const std::optional<int> nivel = NivelPrecioCliente(ClienteElegido(), &error);
    if (!nivel) {
        Reportar(u"TxtBusqueda_Change"_s, error);
        return false;
    }
    return ModFacturacion::PrepararBusquedaArticulos(consulta, columna, texto, *nivel,
                                                     CmbAlmacen->currentText(), true);
}

// A double-click adds without a stock check. Enter asks the company: not
// set, it says so; "SI" checks the warehouse first; "NO" adds nothing.
bool frmCotizaciones::ElegirResultado(int renglon, bool porDobleClic)
{
    const QString articulo = Celda(MSFGPartidas, renglon, ColBusqueda::Articulo).trimmed();
    if (!porDobleClic) {
        const QString existencias = UsarExistencias();
        if (existencias.isEmpty()) {
            Mensajes::Mostrar(MensajeSinExistencias, Mensajes::Icono::Exclamacion);
            return false;
        }
        if (existencias != u"SI"_s)
            return false;
        if (!Validar_Existencia_Articulos_Grid(MSFGCotizacion, articulo, AlmacenVenta(), Decimal(1))) {
            Mensajes::Mostrar(u"No hay Existencias de Este Producto: "_s + articulo,
                              Mensajes::Icono::Critico);
            return false;
        }
    }
    ErrorBD error;
    if (AgregarArticuloCotizacion(*this, articulo, ClienteElegido(), AlmacenVenta(), Decimal(1), &error))
        return true;
    if (error.hay())
        Reportar(u"ElegirResultado"_s, error);
    return false;
}

// The quantity typed in row r: the line's old one is kept to be put back.
void frmCotizaciones::RevisarCantidad(int renglon, const Decimal &nueva)
{
    ValorAnteriorCelda = NumeroCelda(MSFGCotizacion, renglon, ColLinea::Cantidad);
    m_lineas->RevisarExistencias(renglon, nueva, CmbAlmacen->currentText());
}
