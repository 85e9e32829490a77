// The article search of the lines tab: a statement at every change of the
// text, the matches over the lines, and a pick that adds the article.
#include "frmFacturacion.h"

#include "ModFacturacion.h"

#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

const QString MensajeSinExistencias =
    u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s;

} // namespace

// The warehouse the window sells from: the leading digits of its box.
qint32 frmFacturacion::AlmacenVenta() const
{
    const QString texto = CmbAlmacen->currentText().trimmed();
    qsizetype n = 0;
    while (n < texto.size() && texto.at(n).isDigit())
        ++n;
    return texto.left(n).toInt();
}

bool frmFacturacion::PrepararBusqueda(Consulta &consulta, const QString &columna, const QString &texto)
{
    ErrorBD error;
    const std::optional<int> nivel = ModMSFlexGrid::NivelPrecioCliente(IdClienteSeleccionado, &error);
    if (!nivel) {
        Reportar(u"TxtBusqueda_Change"_s, error);
        return false;
    }
    if (ModMSFlexGrid::UsarExistencias().isEmpty()) {
        Mensajes::Mostrar(MensajeSinExistencias, Mensajes::Icono::Exclamacion);
        return false;
    }
    return ModFacturacion::PrepararBusquedaArticulos(consulta, columna, texto, *nivel, CmbAlmacen->currentText());
}

// The article of the chosen result after the stock check; false, with the
// user told why, when it may not be added.
bool frmFacturacion::ElegirResultado(int renglon, bool porDobleClic)
{
    using namespace ModMSFlexGrid;
    const QString existencias = UsarExistencias();
    if (existencias.isEmpty()) {
        Mensajes::Mostrar(MensajeSinExistencias, Mensajes::Icono::Exclamacion);
        if (porDobleClic)
            MSFGPartidas->setFocus();
        return false;
    }
    const int r = renglon;
    const QString articulo = Celda(MSFGPartidas, r, ColBusqueda::Articulo);
    if (existencias == u"SI"_s &&
        !Validar_Existencia_Articulos_Grid(MSFGFactura, articulo, AlmacenVenta(), Decimal(1)) &&
        Celda(MSFGPartidas, r, ColBusqueda::Tipo) != u"S"_s) {
        Mensajes::Mostrar(u"No hay Existencias de Este Producto: "_s + articulo, Mensajes::Icono::Critico);
        if (porDobleClic) {
            MSFGPartidas->setCurrentCell(r - 1, ColBusqueda::Articulo);
            MSFGPartidas->setFocus();
        }
        return false;
    }
    // A refusal of the line routines (a customer without a price level) is
    // theirs to tell; a failure of the database is the window's.
    ErrorBD error;
    if (AgregarArticuloDocumento(*this, articulo.trimmed(), IdClienteSeleccionado, AlmacenVenta(), Decimal(1),
                                 &error))
        return true;
    if (error.hay())
        Reportar(u"ElegirResultado"_s, error);
    return false;
}
