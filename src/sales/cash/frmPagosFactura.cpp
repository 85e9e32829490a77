/*
 * Lists a chosen customer's open invoices with their balances and takes an amount to pay on each,
 * then hands the capture to whoever set MostrarCobro. The customer comes from a CajaCliente combo,
 * and the invoices are read by ModAbonos::LeerFacturasAbono into MSFGPagos. Amounts are typed in
 * TDBNumber1, an editor laid over the current Abono cell and confirmed back into it; every
 * confirmation recomputes the total. The grid helpers count rows from 1, and helper row r pairs
 * with FacturasAbono[r-1], while NumFacturasAbono counts them. Those ModEstandar lists are shared
 * state, reset whenever the list is emptied. Keys on the grid and the editor pass through
 * eventFilter.
 */
#include "frmPagosFactura.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/ModVentaMostrador.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using ModEstandar::FacturasAbono;
using ModEstandar::NumFacturasAbono;

namespace {

namespace Col {
// Column indices, in the order InicializarGrid titles them.
inline constexpr int Fecha = 0;
inline constexpr int Serie = 1;
inline constexpr int Folio = 2;
inline constexpr int Saldo = 3;
inline constexpr int Abono = 4;
inline constexpr int Marca = 5;
} // namespace Col

const QString MensajeClienteInvalido = u"Seleccione un cliente válido"_s;

// Balances and amounts use one pattern, and NumeroCelda reads the amount cells back in it.
QString Importe(const Decimal &valor)
{
    return Formato(valor, ModVentaMostrador::PatronGrid);
}

} // namespace

frmPagosFactura::frmPagosFactura(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"frmPagosFactura"_s);
    setWindowTitle(u" "_s);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(10200), Twips(7600));

    Label2 = Controles::Etiqueta(this, "Label2", u"Abonos de Clientes"_s, RectTwips(120, 60, 7000, 400),
                                 {.letra = Controles::LetraTitulo(this)});
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(RectTwips(9300, 60, 480, 480));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    LblSuc = Controles::Etiqueta(this, "LblSuc", u"Sucursal:"_s, RectTwips(120, 560, 900, 300));
    cmbSucursal = new QComboBox(this);
    cmbSucursal->setObjectName(u"cmbSucursal"_s);
    cmbSucursal->setGeometry(RectTwips(1050, 520, 1200, 315));
    LblSucursal = Controles::Etiqueta(this, "LblSucursal", QString(), RectTwips(2350, 560, 3000, 300));
    LblAtiende = Controles::Etiqueta(this, "LblAtiende", u"Atiende:"_s, RectTwips(5500, 560, 900, 300));
    LblNombreAtiende = Controles::Etiqueta(this, "LblNombreAtiende", QString(), RectTwips(6400, 560, 3600, 300));
    LblFecha = Controles::Etiqueta(this, "LblFecha", u"Fecha"_s, RectTwips(120, 920, 1500, 300));
    LblCliente = Controles::Etiqueta(this, "LblCliente", u"Cliente:"_s, RectTwips(5500, 920, 900, 300));
    lblcliete = Controles::Etiqueta(this, "lblcliete", QString(), RectTwips(6400, 920, 3600, 300));

    Frame2 = Colocar<QGroupBox>(this, "Frame2", QString(), RectTwips(120, 1260, 9960, 1140));
    lblNombreCliente =
        Controles::Etiqueta(Frame2, "lblNombreCliente", u"Nombre/Razón Social:"_s, RectTwips(120, 200, 1800, 300));
    txtNombreCliente = new QComboBox(Frame2);
    txtNombreCliente->setObjectName(u"txtNombreCliente"_s);
    txtNombreCliente->setGeometry(RectTwips(1950, 160, 5800, 315));
    txtNombreCliente->setToolTip(u"Escriba y Busque a su Cliente por su Nombre"_s);
    Controles::Editable(txtNombreCliente);
    txtDireccion = Controles::Caja(Frame2, "txtDireccion", RectTwips(1950, 560, 5800, 315));
    cmdBuscar = Controles::Boton(Frame2, "cmdBuscar", u"Buscar"_s, RectTwips(8000, 140, 1700, 400));
    // Kept from the window's design; nothing uses them.
    lblRFC = Controles::Etiqueta(Frame2, "lblRFC", u"RFC:"_s, RectTwips(120, 900, 500, 200));
    txtRFC = Controles::Caja(Frame2, "txtRFC", RectTwips(700, 900, 1500, 200));
    txtCliente = Controles::Caja(Frame2, "txtCliente", RectTwips(2300, 900, 1500, 200),
                                 u"Agregar Producto por clave ó codigo de Barras"_s);
    for (QWidget *oculto : {static_cast<QWidget *>(lblRFC), static_cast<QWidget *>(txtRFC),
                            static_cast<QWidget *>(txtCliente)})
        oculto->hide();

    MSFGPagos = new QTableWidget(this);
    MSFGPagos->setObjectName(u"MSFGPagos"_s);
    MSFGPagos->setGeometry(RectTwips(120, 2520, 9960, 3600));
    MSFGPagos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGPagos->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFGPagos->verticalHeader()->hide();
    // A child of the viewport, so a cell's visualRect, which is in viewport coordinates, places it
    // exactly over that cell.
    TDBNumber1 = new CajaNumero(MSFGPagos->viewport());
    TDBNumber1->setObjectName(u"TDBNumber1"_s);
    TDBNumber1->setPatron(u"###,###,##0.00##"_s);
    // An amount with more decimals is rounded at the fourth, as the grid
    // shows and keeps it.
    TDBNumber1->setDecimales(4);
    TDBNumber1->setRedondear(true);
    TDBNumber1->setMinimo(Decimal());
    TDBNumber1->hide();
    // Sits on the header over the mark column's section; InicializarGrid places it there.
    PicBorrar = new QToolButton(MSFGPagos->horizontalHeader());
    PicBorrar->setObjectName(u"PicBorrar"_s);
    PicBorrar->setToolTip(u"clic para eliminar partidas"_s);
    PicBorrar->setText(u"X"_s);
    PicBorrar->setAutoRaise(true);
    PicBorrar->hide();

    Frame1 = Colocar<QGroupBox>(this, "Frame1", QString(), RectTwips(6000, 6200, 4080, 560));
    Label61 = Controles::Etiqueta(Frame1, "Label61", u"Total:"_s, RectTwips(120, 160, 800, 300));
    TdbTotal = new CajaNumero(Frame1);
    TdbTotal->setObjectName(u"TdbTotal"_s);
    TdbTotal->setGeometry(RectTwips(1000, 120, 2900, 315));
    TdbTotal->setPatron(u"$#,###,###,###,##0.00; -$#,###,###,###,##0.00"_s);
    // The total keeps the amounts' four decimals; it shows two.
    TdbTotal->setDecimales(4);
    TdbTotal->setReadOnly(true);
    TdbTotal->setValor(Decimal());

    CmdNuevaVenta = Controles::Boton(this, "CmdNuevaVenta", u"Nueva Venta (F11)"_s, RectTwips(120, 6900, 2000, 420));
    CmdCobrar = Controles::Boton(this, "CmdCobrar", u"Cobrar (F12)"_s, RectTwips(2250, 6900, 2000, 420));
    CmdSalir = Controles::BotonSalida(this, "CmdSalir", u"Salir"_s, RectTwips(8080, 6900, 2000, 420));

    connect(cmdBuscar, &QPushButton::clicked, this, &frmPagosFactura::TraeFacturasCliente);
    connect(CmdNuevaVenta, &QPushButton::clicked, this, &frmPagosFactura::NuevaVenta);
    connect(CmdCobrar, &QPushButton::clicked, this, &frmPagosFactura::Cobrar);
    connect(CmdSalir, &QPushButton::clicked, this, &QWidget::close);
    // Tecla 0 opens the editor on what the cell already holds.
    connect(MSFGPagos, &QTableWidget::cellDoubleClicked, this, [this] { EditaCeldaAbono(0); });
    // Shortcuts fire while the focus is anywhere inside this window.
    const auto atajo = [this](Qt::Key tecla, void (frmPagosFactura::*accion)()) {
        auto *corto = new QShortcut(QKeySequence(tecla), this);
        corto->setContext(Qt::WidgetWithChildrenShortcut);
        connect(corto, &QShortcut::activated, this, accion);
    };
    atajo(Qt::Key_F12, &frmPagosFactura::Cobrar);
    atajo(Qt::Key_F11, &frmPagosFactura::NuevaVenta);
    MSFGPagos->installEventFilter(this);
    TDBNumber1->installEventFilter(this);

    CajaCliente::Miembro cliente;
    cliente.escribir = [this](const CajaCliente::Datos &datos) {
        CajaCliente::De(txtNombreCliente)->Mostrar(datos.contribuyente, datos.id);
        txtDireccion->setText(datos.direccion);
    };
    cliente.reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };
    CajaCliente::Instalar(txtNombreCliente, std::move(cliente), &m_borrando);

    // The grid comes first, so the mark column and PicBorrar exist before the lists are emptied
    // and the customers and branch are loaded.
    InicializarGrid();
    InicializaArregloAbonos();
    CargaClientesYSucursal();
    ModEstandar::TicketCobrado = false;
    ColoreaRenglonesGrid(MSFGPagos);
}

void frmPagosFactura::InicializarGrid()
{
    struct Columna {
        const char *titulo;
        int ancho;
    };
    static constexpr Columna columnas[] = {{"Pagar", 1500},    {"     Serie", 1500},
                                           {"Folio Fac", 1200}, {"          SaldoFac", 2500},
                                           {"          Abono", 2500}, {"", 500}};
    MSFGPagos->clear();
    MSFGPagos->setColumnCount(int(std::size(columnas)));
    // A single row: the blank row that stands below any invoices.
    MSFGPagos->setRowCount(1);
    for (int c = 0; c < int(std::size(columnas)); ++c) {
        MSFGPagos->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(columnas[c].titulo)));
        AnchoColumna(MSFGPagos, c, columnas[c].ancho);
    }
    DibujarMarcasEnColumna(MSFGPagos, Col::Marca);
    QHeaderView *titulos = MSFGPagos->horizontalHeader();
    // Placed after the widths are set, so it covers the mark column's header section.
    PicBorrar->setGeometry(titulos->sectionViewportPosition(Col::Marca), 0, titulos->sectionSize(Col::Marca),
                           titulos->height());
    PicBorrar->show();
}

void frmPagosFactura::InicializaArregloAbonos()
{
    NumFacturasAbono = 0;
    FacturasAbono.clear();
    // With no customer listed, Cobrar refuses until TraeFacturasCliente succeeds.
    m_clienteListado = 0;
}

void frmPagosFactura::InicializarDatosVenta()
{
    CancelarEdicion();
    txtDireccion->clear();
    TdbTotal->setValor(Decimal());
    InicializaArregloAbonos();
    InicializarGrid();
    ColoreaRenglonesGrid(MSFGPagos);
    CargaClientesYSucursal();
    move(0, 0);
}

void frmPagosFactura::CargaClientesYSucursal()
{
    txtDireccion->clear();
    ErrorBD error;
    // When the customer list fails to load, the user's row is not read, and the labels keep their
    // text.
    if (!CajaCliente::De(txtNombreCliente)->Llenar(QString(), &error)) {
        Reportar(u"CargaClientesYSucursal"_s, error);
        return;
    }
    // USUARIOS.ALMACEN is a number, ALMACENES.ALMACEN its text.
    Consulta usuario(u"SELECT U.NOMBRE, COALESCE(A.SUCURSAL, ''), COALESCE(S.DESCRIPCION, '') FROM USUARIOS U "
                     u"LEFT JOIN ALMACENES A ON A.ALMACEN = CAST(U.ALMACEN AS VARCHAR(5)) "
                     u"LEFT JOIN SUCURSALES S ON S.SUCURSAL = A.SUCURSAL WHERE U.LOGIN = ?"_s);
    usuario << ModEstandar::UsuarioSesion;
    if (!usuario.Ejecutar()) {
        Reportar(u"CargaClientesYSucursal"_s, usuario.Error());
        return;
    }
    // A login without a row leaves the branch and attendant labels as they were.
    if (!usuario.Siguiente())
        return;
    const QString nombre = usuario.Valor(0).toString().trimmed();
    const QString sucursal = usuario.Valor(1).toString().trimmed();
    const QString nombreSucursal = usuario.Valor(2).toString().trimmed();
    // Without a branch name only the label is cleared; the combo keeps what it had and is disabled
    // in both cases.
    if (nombreSucursal.isEmpty()) {
        Mensajes::Mostrar(u"No tiene asignado una Sucursal"_s, Mensajes::Icono::Exclamacion);
        LblSucursal->clear();
    } else {
        cmbSucursal->clear();
        cmbSucursal->addItem(sucursal);
        LblSucursal->setText(nombreSucursal);
    }
    LblNombreAtiende->setText(nombre);
    if (cmbSucursal->count() > 0)
        cmbSucursal->setCurrentIndex(0);
    cmbSucursal->setEnabled(false);
}

// Grid, rows and total go together: nothing listed, nothing to charge.
void frmPagosFactura::Vaciar()
{
    CancelarEdicion();
    InicializaArregloAbonos();
    VaciarGrid(MSFGPagos);
    DibujarMarcasEnColumna(MSFGPagos, Col::Marca);
    CalculaTotalAbonos();
    ColoreaRenglonesGrid(MSFGPagos);
}

void frmPagosFactura::TraeFacturasCliente()
{
    // An empty name does nothing, and the current list stays.
    if (txtNombreCliente->currentText().trimmed().isEmpty())
        return;
    const int elegida = CajaCliente::De(txtNombreCliente)->Elegida();
    // A negative index means the typed text matches no customer in the combo.
    if (elegida < 0) {
        Mensajes::Mostrar(MensajeClienteInvalido, Mensajes::Icono::Exclamacion);
        return;
    }
    const qint32 cliente = txtNombreCliente->itemData(elegida).toInt();
    Consulta nombre(u"SELECT CONTRIBUYENTE FROM CLIENTES WHERE ID = ?"_s);
    nombre << cliente;
    if (!nombre.Ejecutar())
        return Reportar(u"TraeFacturasCliente"_s, nombre.Error());
    // A customer id with no row empties the list instead of keeping another customer's invoices.
    if (!nombre.Siguiente()) {
        Vaciar();
        return;
    }
    const QString contribuyente = nombre.Valor(0).toString();
    ErrorBD error;
    const std::optional<QList<ModEstandar::FacturaAbono>> facturas = ModAbonos::LeerFacturasAbono(cliente, error);
    // A failed read leaves the grid and the listed customer untouched.
    if (!facturas)
        return Reportar(u"TraeFacturasCliente"_s, error);
    lblcliete->setText(contribuyente);
    // Vaciar resets m_clienteListado, so the customer is recorded only after it.
    Vaciar();
    m_clienteListado = cliente;
    // The invoices plus the trailing blank row: three invoices give four rows, filled at helper
    // rows 1 to 3 while NumFacturasAbono counts up from the 0 that Vaciar left.
    MSFGPagos->setRowCount(int(facturas->size()) + 1);
    for (const ModEstandar::FacturaAbono &f : *facturas) {
        const int r = ++NumFacturasAbono;
        PonerCelda(MSFGPagos, r, Col::Fecha, ModEstandar::TextoDiaLista(f.fecha));
        PonerCelda(MSFGPagos, r, Col::Serie, f.serie.trimmed());
        PonerCelda(MSFGPagos, r, Col::Folio, QString::number(f.folio));
        PonerCelda(MSFGPagos, r, Col::Saldo, Importe(f.saldo));
        PonerCelda(MSFGPagos, r, Col::Abono, Importe(Decimal()));
        PonerMarca(MSFGPagos, r, Col::Marca);
        FacturasAbono.append(f);
    }
    DibujarMarcasEnColumna(MSFGPagos, Col::Marca);
    ColoreaRenglonesGrid(MSFGPagos);
    CalculaTotalAbonos();
}

void frmPagosFactura::EditaCeldaAbono(int tecla)
{
    // Helper row: the table's current row 0 is renglon 1, which is FacturasAbono[0].
    const int renglon = MSFGPagos->currentRow() + 1;
    // The blank row below the invoices has nothing to pay.
    if (MSFGPagos->currentColumn() != Col::Abono || renglon < 1 || renglon > NumFacturasAbono)
        return;
    m_renglonEditado = renglon;
    // The editor's ceiling is that invoice's balance, so no more than is owed can be confirmed.
    TDBNumber1->setMaximo(FacturasAbono.at(renglon - 1).saldo);
    TDBNumber1->setGeometry(MSFGPagos->visualRect(MSFGPagos->model()->index(renglon - 1, Col::Abono)));
    TDBNumber1->setFont(MSFGPagos->font());
    // The editor starts from its own cell: what it holds is never another
    // invoice's amount.
    TDBNumber1->setValor(NumeroCelda(MSFGPagos, renglon, Col::Abono));
    TDBNumber1->show();
    TDBNumber1->raise();
    TDBNumber1->setFocus();
    // A printable key starts the amount; a blank, Enter or a double-click
    // edit what the cell holds.
    TDBNumber1->setText(tecla > 32 ? QString(QChar(tecla)) : Celda(MSFGPagos, renglon, Col::Abono));
    TDBNumber1->setCursorPosition(TDBNumber1->text().size());
}

bool frmPagosFactura::TeclaEnEditor(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        CancelarEdicion();
        MSFGPagos->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ConfirmarEdicion();
        // A refused amount leaves m_renglonEditado set, so the focus stays in the editor.
        if (m_renglonEditado == 0)
            MSFGPagos->setFocus();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const int renglon = m_renglonEditado;
        ConfirmarEdicion();
        if (m_renglonEditado != 0)
            return true;
        MSFGPagos->setFocus();
        // Example: confirming row 2 with Down moves to helper row 3, which is table row 2 in the
        // Abono column.
        const int destino = renglon + (evento->key() == Qt::Key_Down ? 1 : -1);
        if (destino >= 1 && destino <= Renglones(MSFGPagos))
            MSFGPagos->setCurrentCell(destino - 1, Col::Abono);
        return true;
    }
    default:
        return false;
    }
}

void frmPagosFactura::CancelarEdicion()
{
    // Zero marks that no edit is open; TeclaEnEditor and Cobrar rely on that.
    m_renglonEditado = 0;
    TDBNumber1->hide();
}

// The open editor's amount into its cell, and the total after it. The
// editor refuses an amount below 0 or above the invoice's balance: such a
// text stays open in its box, refused there.
void frmPagosFactura::ConfirmarEdicion()
{
    const int renglon = m_renglonEditado;
    // A hidden editor or a row no longer in the list closes the edit without writing anything.
    if (TDBNumber1->isHidden() || renglon < 1 || renglon > NumFacturasAbono)
        return CancelarEdicion();
    // On a refused text the row stays recorded and the editor open, so callers can tell by
    // isHidden.
    if (!TDBNumber1->Comprobar())
        return;
    const Decimal valor = TDBNumber1->Valor();
    CancelarEdicion();
    PonerCelda(MSFGPagos, renglon, Col::Abono, Importe(valor));
    CalculaTotalAbonos();
}

void frmPagosFactura::CalculaTotalAbonos()
{
    Decimal total;
    // Each filled amount cell is copied into its FacturasAbono entry, which Cobrar passes on.
    // Example: 100.00 and 50.50 give a total of 150.50. An empty cell is skipped, so its entry
    // keeps its earlier amount.
    for (int r = NumFacturasAbono; r >= 1; --r) {
        if (Celda(MSFGPagos, r, Col::Abono).isEmpty())
            continue;
        const Decimal abono = NumeroCelda(MSFGPagos, r, Col::Abono);
        FacturasAbono[r - 1].abono = abono;
        total += abono;
    }
    TdbTotal->setValor(total);
}

void frmPagosFactura::EliminaRenglon(int renglon)
{
    if (renglon < 1 || renglon > NumFacturasAbono)
        return;
    CancelarEdicion();
    // The grid row and the list entry are removed at the same index, so they stay paired; deleting
    // row 2 of 3 moves the third invoice into row 2.
    MSFGPagos->removeRow(renglon - 1);
    FacturasAbono.removeAt(renglon - 1);
    --NumFacturasAbono;
    // The grid is never left without a row.
    if (MSFGPagos->rowCount() == 0)
        AgregarRenglon(MSFGPagos);
    CalculaTotalAbonos();
    ColoreaRenglonesGrid(MSFGPagos);
}

void frmPagosFactura::Cobrar()
{
    // An amount still in the editor is part of what the clerk charges; a
    // refused one keeps the charge back.
    if (!TDBNumber1->isHidden()) {
        ConfirmarEdicion();
        if (!TDBNumber1->isHidden())
            return;
    }
    CalculaTotalAbonos();
    // Nothing is charged with a total of 0 or below, with no customer listed, or with no
    // MostrarCobro set.
    if (TdbTotal->Valor() <= Decimal() || m_clienteListado <= 0 || !MostrarCobro)
        return;
    ModAbonos::PagoCapturado pago;
    pago.sucursal = cmbSucursal->currentText().trimmed();
    // The warehouse is the session's, not anything shown in this window.
    pago.almacen = ModEstandar::AlmacenUsuario;
    pago.cliente = m_clienteListado;
    // Every listed invoice is passed, including those with an amount of 0.
    pago.facturas = FacturasAbono;
    MostrarCobro(*this, pago);
}

void frmPagosFactura::NuevaVenta()
{
    InicializarDatosVenta();
    // Clears the charged flag, as the constructor does.
    ModEstandar::TicketCobrado = false;
}

void frmPagosFactura::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

bool frmPagosFactura::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == TDBNumber1 && evento->type() == QEvent::KeyPress)
        return TeclaEnEditor(static_cast<QKeyEvent *>(evento)) || QWidget::eventFilter(objeto, evento);
    // The grid regaining the focus, by a click for instance, confirms the open amount.
    if (objeto == MSFGPagos && evento->type() == QEvent::FocusIn)
        ConfirmarEdicion();
    if (objeto == MSFGPagos && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Delete) {
            // On the blank row nothing is removed, since EliminaRenglon checks the bound, but the
            // key is still consumed.
            EliminaRenglon(MSFGPagos->currentRow() + 1);
            return true;
        }
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_Space) {
            EditaCeldaAbono(0);
            return true;
        }
        const QString texto = tecla->text();
        // A printable character in the Abono column opens the editor starting with that character;
        // in other columns the key goes on to the grid.
        if (!texto.isEmpty() && texto.at(0).isPrint() && MSFGPagos->currentColumn() == Col::Abono) {
            EditaCeldaAbono(texto.at(0).unicode());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
