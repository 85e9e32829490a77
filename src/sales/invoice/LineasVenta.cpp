/*
 * Drives the editable line grid of a sales document. The constructor builds the grid, the hidden
 * boxes laid over its viewport and the delete button, and sends their events through one filter. A
 * typed key or a double-click opens a box over the current cell (EditarCelda). Committing the box
 * writes the formatted value back (ConfirmarCajaNumero), recomputes the line (RecalcularPartida),
 * then refreshes the taxes grid and the totals (RefrescarImpuestosYTotales). The origin's counters
 * (lines, control number, temporary folio) are shared with the window, and removing marked lines
 * updates them.
 */
#include "LineasVenta.h"

#include "ControlesVenta.h"
#include "ModFacturacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/Foco.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/shell/ModPermisos.h"
#include "doclines/AnfitrionDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "doclines/TotalesDocumento.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// A committed quantity or price.
const QString PatronCantidad = u"#################0.000000"_s;
// The discount and amount cells are both written with this pattern, six decimals.
const QString PatronDescuento = u"########0.000000"_s;

} // namespace

LineasVenta::LineasVenta(QWidget *ventana, AnfitrionDocumento &anfitrion, QWidget *pagina,
                         const QRect &lugarGrid, Miembro miembro)
    : QObject(ventana), m_anfitrion(anfitrion), m_miembro(std::move(miembro)),
      m_tipoVentana(ventana->metaObject())
{
    using namespace ControlesVenta;
    grid = Rejilla(pagina, m_miembro.nombreGrid, lugarGrid);
    TxtDesart = Texto(grid->viewport(), "TxtDesart", RectTwips(0, 0, 5000, 285));
    TxtDesart->hide();
    // Left for another window, the description is written (or asked about)
    // once the user is back and moves on, as the numbers' boxes are.
    Foco::ConReglaAlSalir(TxtDesart);
    TDBNumber1 = Numero(grid->viewport(), "TDBNumber1", RectTwips(0, 0, 1000, 285), PatronCantidad);
    TDBNumber1->hide();
    TDBNumber2 = Numero(grid->viewport(), "TDBNumber2", RectTwips(0, 0, 1000, 285), PatronCantidad);
    TDBNumber2->hide();
    PicBorrar = Nuevo<QToolButton>(pagina, "PicBorrar", RectTwips(120, 3480, 420, 420));
    PicBorrar->setIcon(QIcon(Imagen(QColor(227, 54, 54))));
    PicBorrar->setToolTip(u"Eliminar las partidas marcadas"_s);
    ImgArticulo = Controles::Etiqueta(pagina, "ImgArticulo", QString(), RectTwips(-1000, 0, 180, 180));
    ImgArticulo->setPixmap(Imagen(Qt::darkGreen));
    Controles::FueraDeVista(ImgArticulo);

    connect(PicBorrar, &QToolButton::clicked, this, [this] {
        if (!Bloqueado())
            EliminarPartidasMarcadas();
    });
    // Each numeric box accepts values from -999999999.9999 to 999999999.9999, set as its minimum
    // and maximum.
    const Decimal limite = Decimal::Leer(u"999999999.9999"_s);
    for (CajaNumero *caja : {TDBNumber1, TDBNumber2}) {
        caja->setMinimo(-limite);
        caja->setMaximo(limite);
    }
    // A double-click behaves as a typed blank (code 32): the box opens holding the cell's current
    // value.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        if (Bloqueado())
            return;
        grid->setCurrentCell(r, c);
        EditarCelda(32);
    });
    // Moving the current cell commits an open numeric box to the row and column it was opened on,
    // which m_renglonCaja and m_columnaCaja still hold.
    connect(grid, &QTableWidget::currentCellChanged, this, &LineasVenta::ConfirmarCajaNumero);
    // The "x" heading removes the marked lines.
    connect(grid->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int columna) {
        // An empty description in row 1 is taken as a grid showing only its blank row, so there is
        // nothing to remove.
        if (columna == ColLinea::Marca && Partidas() > 0 && !Celda(grid, 1, ColLinea::Descripcion).isEmpty())
            EliminarPartidasMarcadas();
    });
    for (QObject *objeto : {static_cast<QObject *>(grid), static_cast<QObject *>(grid->viewport()),
                            static_cast<QObject *>(TxtDesart), static_cast<QObject *>(TDBNumber1),
                            static_cast<QObject *>(TDBNumber2)})
        objeto->installEventFilter(this);
}

bool LineasVenta::Bloqueado() const
{
    // An unset callback means the lines are never blocked.
    return m_miembro.bloqueado && m_miembro.bloqueado();
}

qint32 &LineasVenta::Partidas() const
{
    // Returns a reference, so callers that decrement or compare it act on the origin's shared
    // counter itself.
    return *ContadoresDe(m_miembro.origen).partidas;
}

void LineasVenta::ConfiguraGrid()
{
    ConfigurarGridLineas(grid, m_miembro.origen);
}

void LineasVenta::ColocarSobreCelda(QWidget *editor, const QTableWidget *grid, int renglon, int columna,
                                    bool alto)
{
    ModMSFlexGrid::ColocarSobreCelda(editor, grid, renglon, columna, alto);
}

bool LineasVenta::eventFilter(QObject *objeto, QEvent *evento)
{
    // Once the window's own destructor has run, the virtual metaObject() answers a base class, the
    // comparison fails, and every event passes on unhandled.
    return parent() && parent()->metaObject() == m_tipoVentana && EventoLineas(objeto, evento);
}

bool LineasVenta::EventoLineas(QObject *objeto, QEvent *evento)
{
    // Celda and PonerCelda count rows from 1: grid row 0 is row 1, as every currentRow() + 1 here
    // shows.
    const auto hayLineas = [this] { return !Celda(grid, 1, ColLinea::Descripcion).isEmpty(); };
    if (objeto == grid) {
        if (evento->type() == QEvent::FocusIn) {
            // The grid regaining the focus commits any open numeric box first; the event itself
            // still reaches the grid.
            ConfirmarCajaNumero();
            return false;
        }
        if (evento->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Space is not consumed here. It also reaches EditarCelda below with code 32, which opens
        // nothing in the mark column, and the event is then eaten.
        if (tecla->key() == Qt::Key_Space && hayLineas() && Partidas() > 0 &&
            grid->currentColumn() == ColLinea::Marca && grid->currentRow() >= 0)
            MarcarPartida(grid->currentRow() + 1, ColLinea::Marca);
        // Tab moves on; a typed character opens the cell's box.
        if (tecla->text().isEmpty() || tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab ||
            Bloqueado())
            return false;
        // Only the first character's code is passed: typing 5 on a quantity cell opens TDBNumber1
        // holding just "5".
        EditarCelda(tecla->text().at(0).unicode());
        return true;
    }
    if (objeto == grid->viewport()) {
        if (evento->type() != QEvent::MouseButtonPress)
            return false;
        const auto *raton = static_cast<QMouseEvent *>(evento);
        const QModelIndex celda = grid->indexAt(raton->position().toPoint());
        // Lines from tickets are marked too: only their boxes stay shut.
        if (raton->button() == Qt::LeftButton && celda.isValid() && celda.column() == ColLinea::Marca &&
            hayLineas() && Partidas() > 0)
            MarcarPartida(celda.row() + 1, ColLinea::Marca);
        // Clicks always pass on, so the grid still moves its current cell after a mark.
        return false;
    }
    // Anything else is one of the three boxes the filter was installed on.
    auto *caja = static_cast<QWidget *>(objeto);
    if (Bloqueado())
        return false;
    if (evento->type() == QEvent::KeyPress)
        return TeclaEnCaja(caja, static_cast<QKeyEvent *>(evento)->key());
    // Foco::SalidaReal decides which events count as leaving the box; a box already hidden, for
    // example by Escape, does nothing more.
    if (!Foco::SalidaReal(caja, evento) || caja->isHidden())
        return false;
    if (caja == TxtDesart) {
        TxtDesart_LostFocus();
        return false;
    }
    // A text that is no number never gets here: the box refuses to be left.
    if (caja == TDBNumber1 && m_miembro.alSalirCantidad)
        m_miembro.alSalirCantidad(m_renglonCaja, TDBNumber1->Valor());
    // Left for another control than the grid (whose focus writes it), by a
    // click or a command: the box's value goes into its cell, so no box
    // stays open showing a number its cell does not hold.
    if (!caja->isHidden() && QApplication::focusWidget() != grid)
        ConfirmarCajaNumero();
    return false;
}

void LineasVenta::EditarCelda(int codigo)
{
    // Permissions are read only when prices may be edited; otherwise 'permisos' stays default and
    // is never consulted, because the price branch also requires editaPrecio.
    ModPermisos::Permisos permisos;
    if (m_miembro.editaPrecio) {
        permisos = ModPermisos::Leer(ModEstandar::UsuarioSesion);
        if (permisos.estado == ModPermisos::Permisos::Estado::Fallo) {
            ModEstandar::MostrarErrorBaseDatos(static_cast<QWidget *>(parent()), u"EditarCeldaFactura"_s,
                                               permisos.error);
            return;
        }
    }
    const int r = grid->currentRow() + 1;
    const int c = grid->currentColumn();
    if (Celda(grid, 1, ColLinea::Descripcion).isEmpty() || r < 1)
        return;
    QLineEdit *caja = nullptr;
    // The quantity always opens a box. The description and the price open one only when the member
    // allows them, and any other column, the mark included, opens nothing.
    if (c == ColLinea::Descripcion && m_miembro.editaDescripcion) {
        caja = TxtDesart;
    } else if (c == ColLinea::Cantidad) {
        caja = TDBNumber1;
    } else if (c == ColLinea::Precio && m_miembro.editaPrecio) {
        // Only a price permission of exactly 1 allows the edit; any other value shows the message
        // and opens nothing.
        if (ModPermisos::PermisoPrecio(permisos) != 1) {
            Mensajes::Mostrar(u"No cuenta con permisos para modificar Precios"_s, Mensajes::Icono::Ninguno);
            return;
        }
        caja = TDBNumber2;
    } else {
        return;
    }
    // The cell is remembered here because the commit and the description's save write back to this
    // row and column, wherever the grid's current cell has moved since.
    m_renglonCaja = r;
    m_columnaCaja = c;
    if (caja == TxtDesart)
        TxtDesart->setText(Celda(grid, r, c));
    else
        // The box starts from its own cell: what it holds is never another
        // line's value.
        static_cast<CajaNumero *>(caja)->setValor(NumeroCelda(grid, r, c));
    // The box is laid over the cell, shown, raised above the grid and focused, in that order.
    ColocarSobreCelda(caja, grid, r, c, true);
    caja->show();
    caja->raise();
    caja->setFocus();
    // A typed character replaces the cell's value; a blank, Enter or a
    // double-click starts from it.
    caja->setText(codigo > 32 || codigo < 0 ? QString(QChar(char16_t(codigo))) : Celda(grid, r, c));
    // The cursor goes to the end, so further typing follows the first character.
    caja->setCursorPosition(int(caja->text().size()));
}

bool LineasVenta::TeclaEnCaja(QWidget *caja, int tecla)
{
    // True consumes the key inside the box; false lets the box handle it.
    switch (tecla) {
    case Qt::Key_Escape:
        // Hidden first, the box leaves unwritten and without its checks.
        caja->hide();
        grid->setFocus();
        return true;
    // Enter only moves the focus; the grid's FocusIn handler then commits the box.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        grid->setFocus();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        // A text that is no number keeps the box on its row.
        if (auto *numero = qobject_cast<CajaNumero *>(caja); numero && !numero->Comprobar())
            return true;
        grid->setFocus();
        // The box is committed on its own row before the row moves.
        QCoreApplication::processEvents();
        const int actual = grid->currentRow();
        const int destino = tecla == Qt::Key_Down ? actual + 1 : actual - 1;
        // Moving past an edge does nothing: Up on grid row 0 gives -1, and Down on the last row
        // gives rowCount().
        if (actual >= 0 && destino >= 0 && destino < grid->rowCount())
            grid->setCurrentCell(destino, grid->currentColumn());
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // The grid would move its current cell away from the box it keeps
        // open; a number goes on to the grid's move, which writes it.
        auto *numero = qobject_cast<CajaNumero *>(caja);
        // Tab is swallowed only while a numeric box holds an invalid text; TxtDesart is no
        // CajaNumero, so its Tab always passes.
        return numero && !numero->Comprobar();
    }
    default:
        return false;
    }
}

void LineasVenta::ConfirmarCajaNumero()
{
    // At most one box is committed per call: the first visible one whose text checks, because of
    // the return below.
    for (CajaNumero *caja : {TDBNumber1, TDBNumber2}) {
        // A text that is no number stays open in its box, refused there.
        if (caja->isHidden() || !caja->Comprobar())
            continue;
        const int r = m_renglonCaja;
        const QString anterior = Celda(grid, r, m_columnaCaja);
        // The member's pattern applies only to the quantity; a price is always written with
        // PatronCantidad.
        const bool conPatron = caja == TDBNumber1 && !m_miembro.patronCantidad.isEmpty();
        const QString &patron = conPatron ? m_miembro.patronCantidad : PatronCantidad;
        PonerCelda(grid, r, m_columnaCaja, Formato(caja->Valor(), patron).trimmed());
        caja->hide();
        // When the recomputation fails and the member rejects absent articles, the cell's previous
        // text comes back; otherwise the new value stays in the cell even though the line was not
        // recomputed.
        if (RecalcularPartida(r))
            RefrescarImpuestosYTotales(u"ConfirmarCajaNumero"_s);
        else if (m_miembro.rechazarArticuloAusente)
            PonerCelda(grid, r, m_columnaCaja, anterior);
        return;
    }
}

bool LineasVenta::RecalcularPartida(int renglon)
{
    // The article and price are written into the window's variables when the member lends them,
    // otherwise into this object's own.
    QString &Articulo = m_miembro.articulo ? *m_miembro.articulo : m_articulo;
    Decimal &precio = m_miembro.precio ? *m_miembro.precio : m_precio;
    Articulo = Celda(grid, renglon, ColLinea::Articulo).trimmed();
    precio = NumeroCelda(grid, renglon, ColLinea::Precio);
    std::optional<Decimal> porcentaje;
    // The callback may leave 'porcentaje' empty, and the catalog's percentage is then used.
    if (m_miembro.porcentajeDescuento && !m_miembro.porcentajeDescuento(renglon, &porcentaje))
        return false;
    const ModFacturacion::LecturaPartida lectura = ModFacturacion::RecalcularPartida(
        Articulo, NumeroCelda(grid, renglon, ColLinea::Cantidad), precio, porcentaje);
    if (lectura.error.hay()) {
        m_miembro.reportar(u"RecalcularPartida"_s, lectura.error);
        return false;
    }
    // Without a recomputed line and with no rejection, true is returned, so the totals are still
    // refreshed even though the line's other cells keep their values.
    if (!lectura.partida) {
        // Quantity, amount and taxes never part: the edit goes, or the
        // line's other values stay as they are.
        if (!m_miembro.rechazarArticuloAusente)
            return true;
        Mensajes::Mostrar(u"El Articulo "_s + Articulo + u" ya no existe en el catálogo de Articulos"_s,
                          Mensajes::Icono::Exclamacion);
        return false;
    }
    const ModFacturacion::PartidaRecalculada &p = *lectura.partida;
    // The description is overwritten only when the recomputation supplies one.
    if (p.descripcion)
        PonerCelda(grid, renglon, ColLinea::Descripcion, *p.descripcion);
    PonerCelda(grid, renglon, ColLinea::Descuento, Formato(p.descuento, PatronDescuento).trimmed());
    PonerCelda(grid, renglon, ColLinea::Importe, Formato(p.importe, PatronDescuento).trimmed());
    // The line's control number from the Partida column, 0 when it is not an integer, identifies
    // its rows among the taxes.
    const qint32 control = qint32(NumeroCelda(grid, renglon, ColLinea::Partida).Entero().value_or(0));
    ErrorBD error;
    // The line's taxes are recomputed on the base the recomputation returned, under the origin's
    // temporary folio.
    if (!ActualizarImpuestosPartida(m_anfitrion.gridImpuestos(), control, p.base,
                                    *ContadoresDe(m_miembro.origen).folioTemp, m_miembro.origen, &error)) {
        m_miembro.reportar(u"RecalcularPartida"_s, error);
        return false;
    }
    return true;
}

bool LineasVenta::RefrescarImpuestosYTotales(const QString &donde)
{
    const qint32 folio = *ContadoresDe(m_miembro.origen).folioTemp;
    ErrorBD error;
    // The order is: the taxes grid from the stored taxes, then the document totals from the line
    // grid, then the tax totals.
    if (!VisualizarGridImpuestos(m_anfitrion, folio, &error)) {
        m_miembro.reportar(donde, error);
        return false;
    }
    const CajasTotales cajas = m_anfitrion.cajasTotales();
    ModEstandar::CalcularTotalesDocumento(grid, Partidas(), cajas, cajas.cmbTipoMoneda);
    if (!ModEstandar::CalcularTotalesImpuestos(cajas, cajas.txtMoneda, folio, &error)) {
        m_miembro.reportar(donde, error);
        return false;
    }
    return true;
}

void LineasVenta::RevisarExistencias(int renglon, const Decimal &nueva, const QString &almacen)
{
    // An empty setting means stock handling was never configured, which gets a message. Only
    // exactly "SI" checks stock; any other value accepts the quantity silently.
    const QString usar = UsarExistencias();
    if (usar.isEmpty()) {
        Mensajes::Mostrar(
            u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s,
            Mensajes::Icono::Exclamacion);
        grid->setFocus();
        return;
    }
    if (usar != u"SI"_s)
        return;
    const int r = renglon;
    const QString articulo = Celda(grid, r, ColLinea::Articulo).trimmed();
    const QString anterior = Celda(grid, r, ColLinea::Cantidad);
    bool ok = false;
    // The warehouse number is the leading digits of the trimmed text: "3 - Central" gives 3, while
    // a text that starts with a non-digit gives an empty field, toInt fails and 0 is used.
    const qint32 numero = almacen.trimmed().section(QRegularExpression(u"\\D"_s), 0, 0).toInt(&ok);
    // The line's own quantity is the one being replaced.
    PonerCelda(grid, r, ColLinea::Cantidad, u"0"_s);
    // The check sees this row at 0, so only the article's other lines count against the warehouse;
    // the row's old text is put back right after, whatever the result.
    const bool alcanza = Validar_Existencia_Articulos_Grid(grid, articulo, ok ? numero : 0, nueva);
    PonerCelda(grid, r, ColLinea::Cantidad, anterior);
    if (alcanza)
        return;
    RestaurarCantidad(r, anterior);
    Mensajes::Mostrar(u"No hay Existencias de Este Producto: "_s + articulo, Mensajes::Icono::Critico);
    grid->setFocus();
}

void LineasVenta::RestaurarCantidad(int renglon, const QString &anterior)
{
    // Put back and closed before any message: the grid regains the focus
    // when the message closes, and must find nothing to commit.
    const Decimal cantidad = Decimal::Leer(anterior);
    // The old text is rewritten in the standard pattern, and the box takes the same value so that
    // nothing differs if it is read again.
    PonerCelda(grid, renglon, ColLinea::Cantidad, Formato(cantidad, PatronCantidad).trimmed());
    TDBNumber1->setValor(cantidad);
    TDBNumber1->hide();
}

void LineasVenta::TxtDesart_LostFocus()
{
    const int r = m_renglonCaja;
    // Only Yes saves the text to the article catalog and then to the cell. No leaves the cell
    // unchanged, and a failed save hides the box and reports without writing the cell.
    if (Mensajes::Mostrar(u"Desea registrar la descripcion del articulo"_s, Mensajes::Icono::Ninguno,
                          Mensajes::Botones::SiNo, u"Partida de Factura"_s) == Mensajes::Respuesta::Si) {
        ErrorBD error;
        if (!ModFacturacion::GuardarDescripcionArticulo(Celda(grid, r, ColLinea::Articulo).trimmed(),
                                                        TxtDesart->text(), &error)) {
            TxtDesart->hide();
            m_miembro.reportar(u"TxtDesart_LostFocus"_s, error);
            return;
        }
        PonerCelda(grid, r, ColLinea::Descripcion, TxtDesart->text());
    }
    TxtDesart->hide();
    grid->setFocus();
}

void LineasVenta::MarcarPartida(int renglon, int columna)
{
    // Any text other than MarcaVacia, the set mark included, becomes MarcaVacia.
    PonerCelda(grid, renglon, columna,
               Celda(grid, renglon, columna) == MarcaVacia ? MarcaPuesta : MarcaVacia);
}

void LineasVenta::EliminarPartidasMarcadas()
{
    const ContadoresOrigen contadores = ContadoresDe(m_miembro.origen);
    const int ultimo = Renglones(grid);
    // Walking from the last row up, removing a row never shifts a row that is still to be visited.
    for (int r = ultimo; r >= 1; --r) {
        if (Celda(grid, r, ColLinea::Marca) != MarcaPuesta)
            continue;
        const qint32 control = qint32(NumeroCelda(grid, r, ColLinea::Partida).Entero().value_or(0));
        ErrorBD error;
        // A failure reports and returns at once, before the totals refresh; lines already removed
        // stay removed.
        if (!BorrarImpuestosLinea(*contadores.folioTemp, control, &error))
            return m_miembro.reportar(u"EliminarPartidasMarcadas"_s, error);
        // The grid never loses its last row outright: a blank row is appended first, then the line
        // is removed, and the member hears the grid emptied.
        if (Renglones(grid) > 1) {
            grid->removeRow(r - 1);
        } else {
            AgregarRenglon(grid);
            grid->removeRow(r - 1);
            if (m_miembro.alVaciar)
                m_miembro.alVaciar();
        }
        // A later line takes a number above every one still in the grid
        // (SiguienteControl), so stepping the counter back reuses none.
        if (*contadores.partidas > 0) {
            // The line counter never goes below zero. The control counter steps back only while
            // lines remain, and only when the member asks for it.
            --*contadores.partidas;
            if (m_miembro.bajarControlAlBorrar && *contadores.partidas > 0 && *contadores.control > 0)
                --*contadores.control;
        }
    }
    // The refresh runs once after the loop, even when no line was marked.
    RefrescarImpuestosYTotales(u"EliminarPartidasMarcadas"_s);
    ColoreaRenglonesGrid(grid);
}
