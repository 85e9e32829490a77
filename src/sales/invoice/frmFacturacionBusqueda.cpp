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

const QString VentanaExistencias = u"FrmExistenciasArticulos"_s;
const QString MensajeSinExistencias =
    u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s;

} // namespace

void frmFacturacion::ConectarBusqueda()
{
    FiltroTeclas::InstalarMayusculas(TxtBusqueda);
    connect(TxtBusqueda, &QLineEdit::textChanged, this, &frmFacturacion::TxtBusqueda_Change);
    connect(MSFGPartidas, &QTableWidget::cellDoubleClicked, this, &frmFacturacion::MSFGPartidas_DblClick);
    connect(MSFGPartidas, &QTableWidget::cellPressed, this, [this](int renglon, int columna) {
        if (QApplication::mouseButtons() & Qt::LeftButton)
            MSFGPartidas_MouseDown(renglon + 1, columna);
    });
}

// The warehouse the window sells from: the leading digits of its box.
qint32 frmFacturacion::AlmacenVenta() const
{
    const QString texto = CmbAlmacen->currentText().trimmed();
    qsizetype n = 0;
    while (n < texto.size() && texto.at(n).isDigit())
        ++n;
    return texto.left(n).toInt();
}

void frmFacturacion::ReiniciarBusqueda()
{
    {
        const QSignalBlocker quieto(TxtBusqueda);
        TxtBusqueda->clear();
    }
    TxtBusqueda->setFocus();
    MSFGPartidas->hide();
    ConfiguraMSFGPartidas();
}

void frmFacturacion::TxtBusqueda_Change()
{
    if (ModMSFlexGrid::DocumentoDeTickets)
        return;
    const QString texto = TxtBusqueda->text().trimmed();
    if (texto.isEmpty())
        return ReiniciarBusqueda();
    if (txtNombreCliente->currentText().trimmed().isEmpty()) {
        Mensajes::Mostrar(u"Primero seleccione un Cliente..."_s, Mensajes::Icono::Informacion);
        return;
    }
    ErrorBD error;
    const std::optional<int> nivel = ModMSFlexGrid::NivelPrecioCliente(IdClienteSeleccionado, &error);
    if (!nivel)
        return Reportar(u"TxtBusqueda_Change"_s, error);
    if (ModMSFlexGrid::UsarExistencias().isEmpty()) {
        Mensajes::Mostrar(MensajeSinExistencias, Mensajes::Icono::Exclamacion);
        return;
    }
    Consulta consulta{QString()};
    if (!ModFacturacion::PrepararBusquedaArticulos(consulta, cmbBuscar->currentText().trimmed(), texto, *nivel,
                                                   CmbAlmacen->currentText()))
        return;
    if (!ModMSFlexGrid::LlenarGridBusquedaArticulos(consulta, MSFGPartidas, ImgBusqArticulo->pixmap(), 1200, 1320,
                                                    1455, 8535, &error))
        return Reportar(u"TxtBusqueda_Change"_s, error);
    MSFGPartidas->show();
    MSFGPartidas->raise();
}

// Results on show and a row chosen.
bool frmFacturacion::HayResultadoElegido() const
{
    return !ModMSFlexGrid::Celda(MSFGPartidas, 1, ModMSFlexGrid::ColBusqueda::Descripcion).isEmpty() &&
           MSFGPartidas->currentRow() >= 0;
}

// The article of the chosen result after the stock check; false, with the
// user told why, when it may not be added.
bool frmFacturacion::ElegirResultado(bool porDobleClic)
{
    using namespace ModMSFlexGrid;
    const QString existencias = UsarExistencias();
    if (existencias.isEmpty()) {
        Mensajes::Mostrar(MensajeSinExistencias, Mensajes::Icono::Exclamacion);
        if (porDobleClic)
            MSFGPartidas->setFocus();
        return false;
    }
    const int r = MSFGPartidas->currentRow() + 1;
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

void frmFacturacion::MSFGPartidas_DblClick(int renglon, int columna)
{
    Q_UNUSED(renglon);
    if (!HayResultadoElegido() || columna == ModMSFlexGrid::ColBusqueda::Imagen)
        return;
    if (!ElegirResultado(true))
        return;
    ReiniciarBusqueda();
}

void frmFacturacion::MSFGPartidas_MouseDown(int renglon, int columna)
{
    if (columna != ModMSFlexGrid::ColBusqueda::Imagen || renglon < 1 ||
        ModMSFlexGrid::Celda(MSFGPartidas, 1, ModMSFlexGrid::ColBusqueda::Descripcion).isEmpty())
        return;
    MostrarExistencias(ModMSFlexGrid::Celda(MSFGPartidas, renglon, ModMSFlexGrid::ColBusqueda::Articulo));
}

// The article's stock per warehouse, in the inventory's window.
void frmFacturacion::MostrarExistencias(const QString &articulo)
{
    if (!ModVentanas::Registrada(VentanaExistencias))
        return;
    if (QWidget *ventana = ModVentanas::Mostrar(VentanaExistencias))
        ventana->setProperty("Articulo", articulo);
}

// Keys of the search box and of its results; true when the key was taken.
bool frmFacturacion::TeclaDeBusqueda(QObject *objeto, QKeyEvent *tecla)
{
    if (objeto == TxtBusqueda) {
        if (tecla->key() == Qt::Key_Escape) {
            ReiniciarBusqueda();
            return true;
        }
        if (tecla->key() == Qt::Key_Down) {
            if (MSFGPartidas->isVisible())
                MSFGPartidas->setFocus();
            else
                focusNextChild();
            return true;
        }
        return false;
    }
    if (objeto != MSFGPartidas)
        return false;
    if (tecla->key() == Qt::Key_Escape) {
        ReiniciarBusqueda();
        return true;
    }
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    if (!HayResultadoElegido())
        return true;
    if (MSFGPartidas->currentColumn() == ModMSFlexGrid::ColBusqueda::Imagen) {
        MostrarExistencias(
            ModMSFlexGrid::Celda(MSFGPartidas, MSFGPartidas->currentRow() + 1, ModMSFlexGrid::ColBusqueda::Articulo));
        return true;
    }
    // Several articles are picked in a row: the results stay open.
    if (ElegirResultado(false))
        MSFGPartidas->setFocus();
    return true;
}

// Leaving the results closes the search; leaving the box for them does not.
void frmFacturacion::SalirDeBusqueda(QObject *objeto)
{
    if (objeto == MSFGPartidas && MSFGPartidas->isVisible()) {
        QWidget *destino = QApplication::focusWidget();
        if (destino && isAncestorOf(destino) && destino != MSFGPartidas && !MSFGPartidas->isAncestorOf(destino))
            ReiniciarBusqueda();
    } else if (objeto == TxtBusqueda && MSFGPartidas->isVisible() && QApplication::focusWidget() != MSFGPartidas) {
        QWidget *destino = QApplication::focusWidget();
        if (destino && isAncestorOf(destino))
            MSFGPartidas->setFocus();
    }
}
