/*
 * Runs the article search of a sales window. The constructor lays out the search label, the column
 * combo, the text box, the hidden results grid and the stock image, and wires the box and grid
 * signals. Each edit of the text asks the member for a statement and fills the grid with it. A
 * pick by Enter or double-click goes to the member's elegir. Esc, an accepted double-click or
 * focus leaving the results closes the search through ReiniciarBusqueda.
 */
#include "BusquedaVenta.h"

#include "ControlesVenta.h"

#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/shell/ModVentanas.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// The name under which ModVentanas knows the stock window.
const QString VentanaExistencias = u"FrmExistenciasArticulos"_s;

} // namespace

BusquedaVenta::BusquedaVenta(QWidget *ventana, QWidget *pagina, Miembro miembro)
    : QObject(ventana), m_ventana(ventana), m_miembro(std::move(miembro))
{
    using namespace ControlesVenta;
    LblBuscar = Controles::Etiqueta(pagina, "LblBuscar", u"Para Cambiar el Tipo de busqueda presione  F5:"_s,
                                    RectTwips(120, 160, 4000, 285));
    cmbBuscar = Combo(pagina, "cmbBuscar", RectTwips(4200, 120, 1800, 315), false);
    cmbBuscar->addItems({u"ARTICULO"_s, u"DESCRIPCION"_s});
    cmbBuscar->setCurrentIndex(0);
    TxtBusqueda = Texto(pagina, "TxtBusqueda", RectTwips(6120, 120, 6000, 315));
    MSFGPartidas = Rejilla(pagina, "MSFGPartidas", RectTwips(1320, 1200, 8535, 1455));
    // The results stay hidden until a search fills them.
    MSFGPartidas->hide();
    ImgBusqArticulo =
        Controles::Etiqueta(pagina, "ImgBusqArticulo", QString(), RectTwips(-1000, 0, 180, 180));
    ImgBusqArticulo->setPixmap(Imagen(Qt::darkBlue));
    Controles::FueraDeVista(ImgBusqArticulo);

    FiltroTeclas::InstalarMayusculas(TxtBusqueda);
    connect(TxtBusqueda, &QLineEdit::textChanged, this, &BusquedaVenta::TxtBusqueda_Change);
    connect(MSFGPartidas, &QTableWidget::cellDoubleClicked, this, &BusquedaVenta::MSFGPartidas_DblClick);
    // Only a left-button press counts, and the row is passed counted from 1 as the other handlers
    // expect.
    connect(MSFGPartidas, &QTableWidget::cellPressed, this, [this](int renglon, int columna) {
        if (QApplication::mouseButtons() & Qt::LeftButton)
            MSFGPartidas_MouseDown(renglon + 1, columna);
    });
}

// Down in an empty search moves on as Tab does.
void BusquedaVenta::SiguienteControl()
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(TxtBusqueda, &tab);
}

bool BusquedaVenta::Bloqueado() const
{
    // With no bloqueado callback the search is never blocked.
    return m_miembro.bloqueado && m_miembro.bloqueado();
}

void BusquedaVenta::ConfiguraMSFGPartidas()
{
    ConfigurarGridBusqueda(MSFGPartidas);
    if (!m_miembro.encabezadoPrecio.isEmpty())
        MSFGPartidas->horizontalHeaderItem(ColBusqueda::Precio)->setText(m_miembro.encabezadoPrecio);
}

void BusquedaVenta::ReiniciarBusqueda(bool enfocar)
{
    {
        // Cleared with signals blocked so TxtBusqueda_Change does not run on the emptied text.
        const QSignalBlocker quieto(TxtBusqueda);
        TxtBusqueda->clear();
    }
    if (enfocar)
        TxtBusqueda->setFocus();
    MSFGPartidas->hide();
    ConfiguraMSFGPartidas();
}

void BusquedaVenta::CambiarTipoBusqueda()
{
    // Any other combo text leaves both the combo and the focus as they are.
    if (cmbBuscar->currentText() == u"ARTICULO"_s)
        cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    else if (cmbBuscar->currentText() == u"DESCRIPCION"_s)
        cmbBuscar->setCurrentText(u"ARTICULO"_s);
    else
        return;
    TxtBusqueda->setFocus();
}

void BusquedaVenta::TxtBusqueda_Change()
{
    if (Bloqueado())
        return;
    const QString texto = TxtBusqueda->text().trimmed();
    // Emptying the box closes the search.
    if (texto.isEmpty())
        return ReiniciarBusqueda();
    if (m_miembro.nombreCliente->currentText().trimmed().isEmpty()) {
        Mensajes::Mostrar(u"Primero seleccione un Cliente..."_s, Mensajes::Icono::Informacion);
        return;
    }
    // The statement starts empty for preparar to fill; false from it stops here without a message
    // of its own.
    Consulta consulta{QString()};
    if (!m_miembro.preparar(consulta, cmbBuscar->currentText().trimmed(), texto))
        return;
    ErrorBD error;
    // The four numbers repeat the twips geometry the constructor gave the grid.
    if (!LlenarGridBusquedaArticulos(consulta, MSFGPartidas, ImgBusqArticulo->pixmap(), 1200, 1320, 1455,
                                     8535, &error))
        return m_miembro.reportar(u"TxtBusqueda_Change"_s, error);
    MSFGPartidas->show();
    MSFGPartidas->raise();
}

bool BusquedaVenta::HayResultadoElegido() const
{
    // An empty description in the first row marks a grid with no matches, even when a row is
    // current.
    return !Celda(MSFGPartidas, 1, ColBusqueda::Descripcion).isEmpty() && MSFGPartidas->currentRow() >= 0;
}

void BusquedaVenta::MSFGPartidas_DblClick(int renglon, int columna)
{
    Q_UNUSED(renglon);
    if (!HayResultadoElegido() || columna == ColBusqueda::Imagen)
        return;
    // The grid's current row is picked, not the row the signal passed.
    if (m_miembro.elegir(MSFGPartidas->currentRow() + 1, true) || m_miembro.cerrarSiRechazaDobleClic)
        ReiniciarBusqueda();
}

void BusquedaVenta::MSFGPartidas_MouseDown(int renglon, int columna)
{
    // Only a press on the image column of a filled grid opens the stock window.
    if (columna != ColBusqueda::Imagen || renglon < 1 ||
        Celda(MSFGPartidas, 1, ColBusqueda::Descripcion).isEmpty())
        return;
    MostrarExistencias(Celda(MSFGPartidas, renglon, ColBusqueda::Articulo));
}

void BusquedaVenta::MostrarExistencias(const QString &articulo)
{
    // Nothing happens when the stock window is not registered.
    if (!ModVentanas::Registrada(VentanaExistencias))
        return;
    if (QWidget *ventana = ModVentanas::Mostrar(VentanaExistencias))
        ventana->setProperty("Articulo", articulo);
}

bool BusquedaVenta::TeclaDeBusqueda(QObject *objeto, QKeyEvent *tecla)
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
                SiguienteControl();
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
    // Keys other than Enter and Esc in the grid go on to normal handling.
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    // Enter with no real result is swallowed.
    if (!HayResultadoElegido())
        return true;
    const int r = MSFGPartidas->currentRow() + 1;
    if (MSFGPartidas->currentColumn() == ColBusqueda::Imagen) {
        MostrarExistencias(Celda(MSFGPartidas, r, ColBusqueda::Articulo));
        return true;
    }
    // Several articles are picked in a row: the results stay open.
    if (m_miembro.elegir(r, false) && MSFGPartidas->isVisible())
        MSFGPartidas->setFocus();
    return true;
}

void BusquedaVenta::SalirDeBusqueda(QObject *objeto)
{
    // Focus moving from the results to another control of the same window closes the search. Focus
    // leaving for another window, or moving into the grid's own children, does not.
    if (objeto == MSFGPartidas && MSFGPartidas->isVisible()) {
        QWidget *destino = QApplication::focusWidget();
        if (destino && m_ventana->isAncestorOf(destino) && destino != MSFGPartidas &&
            !MSFGPartidas->isAncestorOf(destino))
            ReiniciarBusqueda();
    } else if (objeto == TxtBusqueda && MSFGPartidas->isVisible() &&
               QApplication::focusWidget() != MSFGPartidas) {
        QWidget *destino = QApplication::focusWidget();
        if (destino && m_ventana->isAncestorOf(destino))
            MSFGPartidas->setFocus();
    }
}
