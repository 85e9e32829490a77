// The lines of the document: edited in place over their cells, marked and
// removed with their taxes.
#include "frmFacturacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/shell/ModPermisos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "doclines/TotalesDocumento.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// A committed quantity or price.
const QString PatronCantidad = u"#################0.000000"_s;
// The format for a line's discount and amount cells after recalculation; quantities and prices use
// PatronCantidad.
const QString PatronDescuento = u"########0.000000"_s;

// Hands a control's events to the window's routine before the control sees
// them; none once the window is being destroyed, when its controls go one
// by one.
class Escucha : public QObject {
public:
    // Parented to the window, so it is deleted with it. The action is the routine every filtered
    // control is handed to.
    Escucha(frmFacturacion *dueno, std::function<bool(QObject *, QEvent *)> accion)
        : QObject(dueno)
        , m_accion(std::move(accion))
    {
    }

protected:
    // The action runs only while the parent still is a frmFacturacion. A true answer consumes the
    // event, so the control never receives it.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        return qobject_cast<frmFacturacion *>(parent()) && m_accion(objeto, evento);
    }

private:
    // Shared by every object this filter was installed on, which it tells apart by the object
    // pointer.
    std::function<bool(QObject *, QEvent *)> m_accion;
};

// A box left for another control of the window; not the list or menu of the
// box itself, nor a message or window taking the activation for a while.
bool SalidaReal(const QEvent *evento)
{
    // Opening a combo's list gives PopupFocusReason and a message box gives
    // ActiveWindowFocusReason, both false. Tab or a click on another control gives true.
    if (evento->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason motivo = static_cast<const QFocusEvent *>(evento)->reason();
    return motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason;
}

} // namespace

// One filter object serves all the listed objects. Each call makes a new one, owned by the window.
void frmFacturacion::Escuchar(const QList<QObject *> &objetos, std::function<bool(QObject *, QEvent *)> accion)
{
    auto *escucha = new Escucha(this, std::move(accion));
    for (QObject *objeto : objetos)
        objeto->installEventFilter(escucha);
}

// renglon counts from 1, while the table's rows count from 0. The editor takes the cell's top-left
// corner and width, and takes its height only when alto is true.
void frmFacturacion::ColocarSobreCelda(QWidget *editor, const QTableWidget *grid, int renglon, int columna,
                                       bool alto)
{
    const QRect celda = grid->visualItemRect(grid->item(renglon - 1, columna));
    editor->move(celda.topLeft());
    editor->resize(celda.width(), alto ? celda.height() : editor->height());
}

void frmFacturacion::ConectarLineas()
{
    connect(PicBorrar, &QToolButton::clicked, this, [this] {
        // In a ticket document the delete button does nothing; the marked-column heading below
        // still works there.
        if (!DocumentoDeTickets)
            EliminarPartidasMarcadas();
    });
    // Quantity and price boxes are bounded to ±999999999.9999.
    const Decimal limite = Decimal::Leer(u"999999999.9999"_s);
    for (CajaNumero *caja : {TDBNumber1, TDBNumber2}) {
        caja->setMinimo(-limite);
        caja->setMaximo(limite);
    }
    // Code 32 opens the box with the cell's value rather than replacing it.
    connect(MSFGFactura, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        if (DocumentoDeTickets)
            return;
        MSFGFactura->setCurrentCell(r, c);
        EditarCeldaFactura(32);
    });
    // An open number box is committed as the current cell moves. It writes to the cell it was
    // opened on, kept in m_renglonCaja and m_columnaCaja, not to the new one.
    connect(MSFGFactura, &QTableWidget::currentCellChanged, this, &frmFacturacion::ConfirmarCajaNumero);
    // The "x" heading removes the marked lines, also those from tickets.
    connect(MSFGFactura->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int columna) {
        // A line must exist: the counter above zero and a description in row 1.
        if (columna == ColLinea::Marca && ModEstandar::PartidasFactura > 0 &&
            !Celda(MSFGFactura, 1, ColLinea::Descripcion).isEmpty())
            EliminarPartidasMarcadas();
    });
    // The grid, its viewport and the three editor boxes all go through EventoLineas.
    Escuchar({MSFGFactura, MSFGFactura->viewport(), TxtDesart, TDBNumber1, TDBNumber2},
             [this](QObject *objeto, QEvent *evento) { return EventoLineas(objeto, evento); });
}

// Routes events by object: grid keys and focus, viewport clicks, and everything else as the editor
// boxes. It answers true only to consume the event, that is a typed character that opened a box or
// a key TeclaEnCaja handled.
bool frmFacturacion::EventoLineas(QObject *objeto, QEvent *evento)
{
    const auto hayLineas = [this] { return !Celda(MSFGFactura, 1, ColLinea::Descripcion).isEmpty(); };
    if (objeto == MSFGFactura) {
        // Focus coming back to the grid is when an open quantity or price box gets written, as
        // after Enter or an arrow key. A box Escape already hid is skipped there.
        if (evento->type() == QEvent::FocusIn) {
            ConfirmarCajaNumero();
            return false;
        }
        if (evento->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Keys with Ctrl, Alt or Meta pass to the grid untouched.
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // The space then falls through with its text " ". EditarCeldaFactura(32) opens nothing on
        // the mark column, and the key is consumed.
        if (tecla->key() == Qt::Key_Space && hayLineas() && ModEstandar::PartidasFactura > 0 &&
            MSFGFactura->currentColumn() == ColLinea::Marca && MSFGFactura->currentRow() >= 0)
            MarcarPartida(MSFGFactura->currentRow() + 1, ColLinea::Marca);
        // Tab moves on; a typed character opens the cell's box.
        if (tecla->text().isEmpty() || tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab ||
            DocumentoDeTickets)
            return false;
        // The first UTF-16 unit of the typed text is the code, so "7" sends 55 and the box opens
        // holding "7".
        EditarCeldaFactura(tecla->text().at(0).unicode());
        return true;
    }
    if (objeto == MSFGFactura->viewport()) {
        if (evento->type() != QEvent::MouseButtonPress)
            return false;
        const auto *raton = static_cast<QMouseEvent *>(evento);
        // The click is not consumed, so the grid still moves its current cell there.
        const QModelIndex celda = MSFGFactura->indexAt(raton->position().toPoint());
        if (raton->button() == Qt::LeftButton && celda.isValid() && celda.column() == ColLinea::Marca && hayLineas() &&
            ModEstandar::PartidasFactura > 0)
            MarcarPartida(celda.row() + 1, ColLinea::Marca);
        return false;
    }
    // Every other filtered object is one of the three editor boxes.
    auto *caja = static_cast<QWidget *>(objeto);
    // In a ticket document the boxes get neither key handling nor leave checks.
    if (DocumentoDeTickets)
        return false;
    if (evento->type() == QEvent::KeyPress)
        return TeclaEnCaja(caja, static_cast<QKeyEvent *>(evento)->key());
    // A box Escape already hid runs no leave check; only a real leave of a visible box does.
    if (!SalidaReal(evento) || caja->isHidden())
        return false;
    // The price box has no leave check of its own; ConfirmarCajaNumero commits it.
    if (caja == TDBNumber1)
        TDBNumber1_LostFocus();
    else if (caja == TxtDesart)
        TxtDesart_LostFocus();
    return false;
}

// Opens the editor box for the current cell: description, quantity or price, with price needing
// permission 1. Permissions are read first, and a failed read is reported and opens nothing. Other
// columns, no current row or an empty grid open nothing either. The code decides the box's
// starting text.
void frmFacturacion::EditarCeldaFactura(int codigo)
{
    const ModPermisos::Permisos permisos = ModPermisos::Leer(ModEstandar::UsuarioSesion);
    if (permisos.estado == ModPermisos::Permisos::Estado::Fallo) {
        ModEstandar::MostrarErrorBaseDatos(this, u"EditarCeldaFactura"_s, permisos.error);
        return;
    }
    // Made 1-based; no current row gives 0, which is refused below.
    const int r = MSFGFactura->currentRow() + 1;
    const int c = MSFGFactura->currentColumn();
    if (Celda(MSFGFactura, 1, ColLinea::Descripcion).isEmpty() || r < 1)
        return;
    QLineEdit *caja = nullptr;
    if (c == ColLinea::Descripcion) {
        caja = TxtDesart;
    } else if (c == ColLinea::Cantidad) {
        caja = TDBNumber1;
    } else if (c == ColLinea::Precio) {
        if (ModPermisos::PermisoPrecio(permisos) != 1) {
            Mensajes::Mostrar(u"No cuenta con permisos para modificar Precios"_s, Mensajes::Icono::Ninguno);
            return;
        }
        caja = TDBNumber2;
    } else {
        return;
    }
    // Remembered so a later commit or leave check writes back to this cell even after the current
    // cell has moved.
    m_renglonCaja = r;
    m_columnaCaja = c;
    if (caja == TxtDesart)
        TxtDesart->setText(Celda(MSFGFactura, r, c));
    ColocarSobreCelda(caja, MSFGFactura, r, c, true);
    caja->show();
    caja->raise();
    caja->setFocus();
    // A typed character replaces the cell's value; a blank, Enter or a
    // double-click starts from it.
    caja->setText(codigo > 32 || codigo < 0 ? QString(QChar(char16_t(codigo))) : Celda(MSFGFactura, r, c));
    // The cursor goes to the end, so typing continues after the first character.
    caja->setCursorPosition(int(caja->text().size()));
}

// Returns true for the keys it handles, which the filter then consumes.
bool frmFacturacion::TeclaEnCaja(QWidget *caja, int tecla)
{
    switch (tecla) {
    case Qt::Key_Escape:
        // Hidden first, the box leaves unwritten and without its checks.
        caja->hide();
        MSFGFactura->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The grid's FocusIn then commits a number box, and the description box's FocusOut asks
        // its question.
        MSFGFactura->setFocus();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        MSFGFactura->setFocus();
        // The box is committed on its own row before the row moves.
        QCoreApplication::processEvents();
        const int actual = MSFGFactura->currentRow();
        const int destino = tecla == Qt::Key_Down ? actual + 1 : actual - 1;
        // At the first or last row the arrow only commits the box.
        if (actual >= 0 && destino >= 0 && destino < MSFGFactura->rowCount())
            MSFGFactura->setCurrentCell(destino, MSFGFactura->currentColumn());
        return true;
    }
    default:
        return false;
    }
}

// Commits whichever number box is visible, at most one, into the remembered cell with
// PatronCantidad. It then closes the box and recalculates the line. Taxes and totals are refreshed
// only when that recalculation succeeded. With both boxes hidden it does nothing.
void frmFacturacion::ConfirmarCajaNumero()
{
    for (CajaNumero *caja : {TDBNumber1, TDBNumber2}) {
        if (caja->isHidden())
            continue;
        // Called from currentCellChanged, the current row may already be another one, so the
        // remembered row is used.
        const int r = m_renglonCaja;
        PonerCelda(MSFGFactura, r, m_columnaCaja, Formato(caja->Valor(), PatronCantidad).trimmed());
        caja->hide();
        if (RecalcularPartida(r))
            RefrescarImpuestosYTotales(u"ConfirmarCajaNumero"_s);
        return;
    }
}

// Reads the article, quantity and price from the line, leaving the article and price in the
// window's Articulo and precio members, and asks ModFacturacion for the line's values. It returns
// false only after reporting a failure, and true otherwise, also when the article is gone.
bool frmFacturacion::RecalcularPartida(int renglon)
{
    Articulo = Celda(MSFGFactura, renglon, ColLinea::Articulo).trimmed();
    precio = NumeroCelda(MSFGFactura, renglon, ColLinea::Precio);
    const ModFacturacion::LecturaPartida lectura =
        ModFacturacion::RecalcularPartida(Articulo, NumeroCelda(MSFGFactura, renglon, ColLinea::Cantidad), precio);
    if (lectura.error.hay()) {
        Reportar(u"RecalcularPartida"_s, lectura.error);
        return false;
    }
    // An article gone from the catalog keeps the line's other values.
    if (!lectura.partida)
        return true;
    const ModFacturacion::PartidaRecalculada &p = *lectura.partida;
    // The description is written only when the recalculation gives one.
    if (p.descripcion)
        PonerCelda(MSFGFactura, renglon, ColLinea::Descripcion, *p.descripcion);
    PonerCelda(MSFGFactura, renglon, ColLinea::Descuento, Formato(p.descuento, PatronDescuento).trimmed());
    PonerCelda(MSFGFactura, renglon, ColLinea::Importe, Formato(p.importe, PatronDescuento).trimmed());
    // The control number ties the line to its tax rows; a cell that is no whole number gives 0.
    const qint32 control = qint32(NumeroCelda(MSFGFactura, renglon, ColLinea::Partida).Entero().value_or(0));
    ErrorBD error;
    if (!ActualizarImpuestosPartida(MSFlexGridImpuestos, control, p.base, ModEstandar::FolioTempFactura,
                                    Origen::Factura, &error)) {
        Reportar(u"RecalcularPartida"_s, error);
        return false;
    }
    return true;
}

// Reloads the tax grid from the temporary folio, then the document totals from the lines, then the
// tax totals, in that order. It stops and reports under donde at the first failure.
bool frmFacturacion::RefrescarImpuestosYTotales(const QString &donde)
{
    ErrorBD error;
    if (!VisualizarGridImpuestos(*this, ModEstandar::FolioTempFactura, &error)) {
        Reportar(donde, error);
        return false;
    }
    ModEstandar::CalcularTotalesDocumento(MSFGFactura, ModEstandar::PartidasFactura, cajasTotales(), cmbTipoMoneda);
    if (!ModEstandar::CalcularTotalesImpuestos(cajasTotales(), txtMoneda, ModEstandar::FolioTempFactura, &error)) {
        Reportar(donde, error);
        return false;
    }
    return true;
}

// The stock check runs only when the system variable reads exactly "SI". An empty value asks for
// it to be set and returns focus to the grid; any other value lets the quantity through unchecked.
void frmFacturacion::TDBNumber1_LostFocus()
{
    const QString usar = UsarExistencias();
    if (usar.isEmpty()) {
        Mensajes::Mostrar(u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s,
                          Mensajes::Icono::Exclamacion);
        MSFGFactura->setFocus();
        return;
    }
    if (usar != u"SI"_s)
        return;
    const int r = m_renglonCaja;
    const QString articulo = Celda(MSFGFactura, r, ColLinea::Articulo).trimmed();
    const QString anterior = Celda(MSFGFactura, r, ColLinea::Cantidad);
    // The box still shows what was typed; its value is taken after this.
    const Decimal nueva = Decimal::Leer(TDBNumber1->text());
    bool ok = false;
    // Only the leading digits name the warehouse, so "3 - Centro" gives 3. A text not starting
    // with a digit fails to parse and checks warehouse 0.
    const qint32 almacen = CmbAlmacen->currentText().trimmed().section(QRegularExpression(u"\\D"_s), 0, 0).toInt(&ok);
    // The line's own quantity is the one being replaced.
    PonerCelda(MSFGFactura, r, ColLinea::Cantidad, u"0"_s);
    // The cell gets its old quantity back either way. When stock suffices, the box stays open and
    // its later commit writes the new quantity.
    const bool alcanza = Validar_Existencia_Articulos_Grid(MSFGFactura, articulo, ok ? almacen : 0, nueva);
    PonerCelda(MSFGFactura, r, ColLinea::Cantidad, anterior);
    if (alcanza)
        return;
    // Put back and closed before the message: the grid regains the focus
    // when the message closes, and must find nothing to commit.
    const Decimal cantidad = Decimal::Leer(anterior);
    PonerCelda(MSFGFactura, r, ColLinea::Cantidad, Formato(cantidad, PatronCantidad).trimmed());
    TDBNumber1->setValor(cantidad);
    TDBNumber1->hide();
    // The message names the article code.
    Mensajes::Mostrar(u"No hay Existencias de Este Producto: "_s + articulo, Mensajes::Icono::Critico);
    MSFGFactura->setFocus();
}

// Asks whether to store the typed description in the article catalog. On yes it is saved and
// written into the line, while a failed save closes the box and reports, leaving the cell
// unchanged. On no the box closes and the cell keeps its description.
void frmFacturacion::TxtDesart_LostFocus()
{
    const int r = m_renglonCaja;
    if (Mensajes::Mostrar(u"Desea registrar la descripcion del articulo"_s, Mensajes::Icono::Ninguno,
                          Mensajes::Botones::SiNo, u"Partida de Factura"_s) == Mensajes::Respuesta::Si) {
        ErrorBD error;
        if (!ModFacturacion::GuardarDescripcionArticulo(Celda(MSFGFactura, r, ColLinea::Articulo).trimmed(),
                                                        TxtDesart->text(), &error)) {
            TxtDesart->hide();
            Reportar(u"TxtDesart_LostFocus"_s, error);
            return;
        }
        PonerCelda(MSFGFactura, r, ColLinea::Descripcion, TxtDesart->text());
    }
    TxtDesart->hide();
    MSFGFactura->setFocus();
}

void frmFacturacion::MarcarPartida(int renglon, int columna)
{
    // Any value other than MarcaVacia, not only MarcaPuesta, turns into MarcaVacia.
    PonerCelda(MSFGFactura, renglon, columna,
               Celda(MSFGFactura, renglon, columna) == MarcaVacia ? MarcaPuesta : MarcaVacia);
}

// Walks from the last row up, so removing a row never shifts one still to be checked. With marks
// on rows 2 and 4, row 4 goes first and row 2 is still row 2.
void frmFacturacion::EliminarPartidasMarcadas()
{
    const int ultimo = Renglones(MSFGFactura);
    for (int r = ultimo; r >= 1; --r) {
        if (Celda(MSFGFactura, r, ColLinea::Marca) != MarcaPuesta)
            continue;
        const qint32 control = qint32(NumeroCelda(MSFGFactura, r, ColLinea::Partida).Entero().value_or(0));
        ErrorBD error;
        // Each line's tax rows go first. A failure there stops the walk, keeps the lines already
        // removed and skips the refresh below.
        if (!BorrarImpuestosLinea(ModEstandar::FolioTempFactura, control, &error))
            return Reportar(u"EliminarPartidasMarcadas"_s, error);
        // Removing the only row would leave the grid empty, so a blank row is added first. The
        // ticket button is enabled again because no article remains.
        if (Renglones(MSFGFactura) > 1) {
            MSFGFactura->removeRow(r - 1);
        } else {
            AgregarRenglon(MSFGFactura);
            MSFGFactura->removeRow(r - 1);
            cmdCargarTicket_->setEnabled(true);
        }
        // A later line takes a number above every one still in the grid
        // (SiguienteControl), so stepping the counter back reuses none.
        if (ModEstandar::PartidasFactura > 0) {
            --ModEstandar::PartidasFactura;
            // ControlFactura steps back only while lines remain: removing the last line, 1 to 0,
            // leaves it as it was.
            if (ModEstandar::PartidasFactura > 0 && ModEstandar::ControlFactura > 0)
                --ModEstandar::ControlFactura;
        }
    }
    // Taxes and totals are refreshed once, after all marked lines are gone.
    RefrescarImpuestosYTotales(u"EliminarPartidasMarcadas"_s);
    ColoreaRenglonesGrid(MSFGFactura);
}
