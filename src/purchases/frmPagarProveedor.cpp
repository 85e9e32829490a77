/*
 * Records a payment to a supplier against its open invoices (mode 1), or shows (2) or cancels (3)
 * a stored payment, selected by Abrir. A supplier is chosen by number, with Enter in the number
 * box, or by name, with the catalog's Intro; F5 swaps which of the two boxes is enabled. Choosing
 * a supplier sets m_proveedor and lists its open invoices, one grid row each, with a zero payment.
 * Each payment typed through CapturaPartidas is checked against a freshly read balance and summed
 * into TdbAbono. Aceptar saves one payment line per row, or cancels VarFolio.
 */
#include "frmPagarProveedor.h"

#include "VentanasCompras.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Formato.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "core/ui/CajaCatalogo.h"
#include "doclines/GridDocumento.h"
#include "inventory/CapturaPartidas.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Controles;
using namespace ModMSFlexGrid;
using namespace VentanasCompras;
using namespace ModPagosProveedor;

namespace {

namespace Columna {
// Grid column positions; rows are numbered from 1 as in the shared cell helpers.
enum { Folio = 0, Fecha = 1, Saldo = 2, Abono = 3, Marca = 4 };
}

// PAGAR.OBSERVACIONES varchar(1000).
constexpr int LargoObservaciones = 1000;

// An invalid date gives empty text, so an invoice without a date shows a blank cell.
QString TextoFecha(const QDateTime &fecha)
{
    return fecha.isValid() ? Formato(fecha, u"dd/mm/yyyy"_s) : QString();
}

} // namespace

// Crear must come before Conectar: Conectar installs the key filter only on children that already
// exist.
frmPagarProveedor::frmPagarProveedor(QWidget *parent) : QWidget(parent)
{
    setObjectName("frmPagarProveedor");
    setWindowTitle(u" "_s);
    setFixedSize(Twips(9600), Twips(7800));
    Crear();
    Conectar();
}

void frmPagarProveedor::Crear()
{
    lbltitulos = Tab(Etiqueta(this, "lbltitulos", QString(), RectTwips(120, 120, 7000, 375),
                              {.letra = LetraTitulo(this)}),
                     23);
    Etiqueta(this, "lblFolio", u"Folio Pago"_s, RectTwips(7300, 120, 1000, 255));
    TDBNFolio = Numero(this, "TDBNFolio", RectTwips(8300, 120, 1100, 315), u"####0"_s, 0);

    Etiqueta(this, "lblNProveedor", u"No. Proveedor:"_s, RectTwips(120, 600, 1500, 255));
    txtNProveedor = Tab(Caja(this, "txtNProveedor", RectTwips(120, 860, 1500, 315), {}, 10,
                             FiltroTeclas::Mayusculas::No, ModEstandar::SoloDigitos),
                        1);
    Etiqueta(this, "lblNombreProveedor", u"Nombre del Proveedor:"_s, RectTwips(1750, 600, 3000, 255));
    txtNombreProveedor = new CajaCatalogo(
        this, "txtNombreProveedor", {u"PROVEEDORES"_s, u"PROVEEDOR"_s, u"NOMBRE"_s, QString(), false, u"NOMBRE"_s},
        &m_borrando);
    txtNombreProveedor->setGeometry(RectTwips(1750, 860, 5400, 315));
    txtNombreProveedor->setToolTip(u"Escriba y Busque a su Cliente por su Nombre"_s);
    Tab(txtNombreProveedor, 2);
    Etiqueta(this, "lblFecha", u"Fecha del Pago "_s, RectTwips(7300, 600, 2100, 255));
    DTPFecha = Tab(Controles::Fecha(this, "DTPFecha", RectTwips(7300, 860, 2100, 315)), 9);
    Etiqueta(this, "lblDireccion", u"Dirección:"_s, RectTwips(120, 1260, 1500, 255));
    txtdireccion = Tab(Caja(this, "txtdireccion", RectTwips(1750, 1240, 7650, 315)), 14);
    txtdireccion->setReadOnly(true);
    txtdireccion->setFocusPolicy(Qt::NoFocus);
    Etiqueta(this, "lbletiqueta", u"Para cambiar el tipo de busqueda. Presione F5."_s,
             RectTwips(120, 1640, 5000, 255));

    MSFGPagarProv = Tab(new QTableWidget(this), 3);
    MSFGPagarProv->setObjectName("MSFGPagarProv");
    MSFGPagarProv->setGeometry(RectTwips(120, 1960, 9280, 3000));
    MSFGPagarProv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGPagarProv->setSelectionMode(QAbstractItemView::SingleSelection);
    InicializaGrid();
    // The capture edits the Abono column and calls ValidarAbono for each changed row. Its
    // after-change callback recomputes the total and recolours the rows. The last callback lets
    // editing happen only while adding (mode 1).
    captura = new CapturaPartidas(this, MSFGPagarProv, &NumPartidasPago,
                                  {Columna::Abono, -1, Columna::Marca, false,
                                   [this](int r) { ValidarAbono(r); },
                                   [this] {
                                       CalcularTotalAbono();
                                       captura->Colorear();
                                   },
                                   {},
                                   [this] { return Action == 1; }});
    // The capture's number box and delete button are kept in this window's own fields.
    TDBNumber1 = Tab(captura->TDBNumber1, 16);
    // An amount below 0 would count in the total and be stored nowhere.
    TDBNumber1->setMinimo(Decimal());
    // Like TDBNumber1, the button belongs to the capture and is only kept here.
    PicBorrar = Tab(captura->PicBorrar, 17);

    Etiqueta(this, "lblTipoPago", u"Forma de Pago:"_s, RectTwips(120, 5080, 2000, 255));
    cmbTipoPago = Tab(ListaEditable(this, "cmbTipoPago", RectTwips(120, 5340, 3400, 315),
                                    u"Escriba y Busque a su Cliente por su Nombre"_s),
                      4);
    cmbTipoPago->addItems({u"Cheque"_s, u"Efectivo"_s, u"Transferencia"_s, u"Nota Crédito Proveedor"_s});
    // No payment form starts selected, so GuardarPago refuses until one is picked or typed.
    cmbTipoPago->setCurrentIndex(-1);
    Etiqueta(this, "lblAbono", u"Abono:"_s, RectTwips(5900, 5080, 1000, 255));
    TdbAbono = ImporteCaja(this, "TdbAbono", RectTwips(6900, 5080, 2500, 315), 6);
    Etiqueta(this, "lblObservaciones", u"Observaciones:"_s, RectTwips(120, 5760, 2000, 255));
    txtObservaciones = Tab(new QPlainTextEdit(this), 5);
    txtObservaciones->setObjectName("txtObservaciones");
    txtObservaciones->setGeometry(RectTwips(120, 6020, 9280, 700));

    cmdCancelar = Tab(BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(1700, 7000, 1500, 495)), 20);
    CmdGuardar = Tab(Boton(this, "CmdGuardar", u"Aceptar"_s, RectTwips(120, 7000, 1500, 495)), 21);
    cmdVisualizarPagar =
        Tab(Boton(this, "cmdVisualizarPagar", u"Visualizar Pagos"_s, RectTwips(3300, 7000, 1900, 495)), 22);
    cmdVisualizarPagar->hide();
    // Shown only by Abrir in mode 2, where it prints the stored payment.
    cmdVisualizar = Tab(Boton(this, "cmdVisualizar", u"Visualizar Pagos"_s, RectTwips(3300, 7000, 1900, 495)), 24);
    cmdVisualizar->hide();
}

// Keeps at least one row, because CargarPartidasPago writes its first line into row 1 without
// adding one. clearContents empties the cells but leaves the row count. Column widths are given in
// twips.
void frmPagarProveedor::InicializaGrid()
{
    QTableWidget *g = MSFGPagarProv;
    g->clearContents();
    g->setColumnCount(5);
    if (g->rowCount() < 1)
        g->setRowCount(1);
    g->setHorizontalHeaderLabels({u"FOLIO FACTURA"_s, u"FECHA"_s, u"               SALDO"_s,
                                  u"               ABONO"_s, u"X"_s});
    g->verticalHeader()->hide();
    const int anchos[] = {2000, 1500, 1400, 1400, 412};
    for (int c = 0; c < 5; ++c)
        AnchoColumna(g, c, anchos[c]);
    ColoreaRenglonesGrid(g);
}

void frmPagarProveedor::Conectar()
{
    LimitarTexto(txtObservaciones, LargoObservaciones);
    // A name made only of spaces is cleared at once, so the box never holds blank text that looks
    // filled.
    connect(txtNombreProveedor->lineEdit(), &QLineEdit::textEdited, txtNombreProveedor, [this](const QString &t) {
        if (!t.isEmpty() && t.trimmed().isEmpty())
            txtNombreProveedor->setEditText(QString());
    });
    connect(txtNombreProveedor, &CajaCatalogo::Intro, this, &frmPagarProveedor::PorNombre);
    connect(CmdGuardar, &QPushButton::clicked, this, &frmPagarProveedor::CmdGuardar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    // Prints the payment loaded into VarFolio, and only when a printout is registered.
    connect(cmdVisualizar, &QPushButton::clicked, this, [this] {
        if (Imprimir)
            Imprimir(this, VarFolio);
    });
    // The window sees F5 whichever control has the focus.
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->installEventFilter(this);
}

// Shows the database error under the label of the step that failed.
void frmPagarProveedor::FalloBaseDatos(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

// Runs only once: later requests change nothing. The supplier list is filled first; if that fails,
// the window stays empty. It starts in number mode, with the number box enabled and the name box
// disabled. Modes 2 and 3 load the stored payment, and only mode 2 shows the print button.
void frmPagarProveedor::Abrir(int accion, int folio)
{
    if (m_cargada)
        return;
    // Set before anything can fail, so a failed load is not retried by a later request.
    m_cargada = true;
    Action = accion;
    VarFolio = folio;
    move(0, 0);
    NumPartidasPago = 0;
    ErrorBD error;
    if (!txtNombreProveedor->LlenarLista(&error)) {
        FalloBaseDatos(u"LlenarProveedores"_s, error);
        return;
    }
    txtNProveedor->setEnabled(true);
    txtNombreProveedor->setEnabled(false);
    switch (Action) {
    case 1:
        lbltitulos->setText(u"Agregando un Pago al Proveedor"_s);
        DTPFecha->setDate(QDate::currentDate());
        ModEstandar::DeshabilitarControles(this, 0, 0);
        break;
    case 2:
        lbltitulos->setText(u"Visualiza un Pago al Proveedor"_s);
        CargarPago();
        cmdVisualizar->show();
        ModEstandar::DeshabilitarControles(this, 0, 7);
        break;
    case 3:
        lbltitulos->setText(u"Cancelar un Pago al Proveedor"_s);
        CargarPago();
        ModEstandar::DeshabilitarControles(this, 0, 6);
        break;
    default:
        break;
    }
}

// Empties the rows and the total before a different supplier's invoices are listed.
void frmPagarProveedor::LimpiarGrid()
{
    captura->Vaciar();
    TdbAbono->setValor(Decimal());
    captura->Colorear();
}

// Blank text does nothing. Otherwise the name box is cleared, and the text must parse as a number
// before any lookup. For example, "12a" fails toInt, so nothing is read, hallado stays empty and
// Elegir leaves no supplier chosen.
void frmPagarProveedor::PorNumero()
{
    const QString texto = txtNProveedor->text().trimmed();
    if (texto.isEmpty())
        return;
    txtNombreProveedor->Mostrar(QString(), 0);
    bool numero = false;
    const qint32 proveedor = texto.toInt(&numero);
    std::optional<Proveedor> hallado;
    ErrorBD error;
    // Digits past what a supplier number holds name none.
    if (numero && !LeerProveedor(proveedor, &hallado, &error)) {
        FalloBaseDatos(u"TraerFacturasProveedor"_s, error);
        return;
    }
    Elegir(hallado);
}

// Blank text does nothing; otherwise the number box is cleared and the supplier is looked up by
// the trimmed name.
void frmPagarProveedor::PorNombre()
{
    const QString nombre = txtNombreProveedor->currentText().trimmed();
    if (nombre.isEmpty())
        return;
    txtNProveedor->clear();
    std::optional<Proveedor> hallado;
    ErrorBD error;
    if (!ProveedorPorNombre(nombre, &hallado, &error)) {
        FalloBaseDatos(u"LlenarCampos_txtNombreProveedor"_s, error);
        return;
    }
    Elegir(hallado);
}

// Every choice first clears the grid. A found supplier fills both boxes and the address, then adds
// one row per open invoice with its balance and a payment of 0.
void frmPagarProveedor::Elegir(const std::optional<Proveedor> &proveedor)
{
    LimpiarGrid();
    // A number or name that names no supplier leaves none chosen: the
    // previous one's invoices would be paid under what was typed.
    m_proveedor = proveedor ? proveedor->proveedor : 0;
    if (!proveedor) {
        txtdireccion->clear();
        return;
    }
    txtNProveedor->setText(QString::number(proveedor->proveedor));
    txtNombreProveedor->Mostrar(proveedor->nombre, proveedor->proveedor);
    txtdireccion->setText(proveedor->direccion);
    QList<Factura> facturas;
    ErrorBD error;
    // If the invoices cannot be read, the supplier stays chosen with an empty grid, which
    // GuardarPago refuses.
    if (!FacturasAbiertas(m_proveedor, &facturas, &error)) {
        FalloBaseDatos(u"TraerFacturasProveedor"_s, error);
        return;
    }
    for (const Factura &f : std::as_const(facturas)) {
        const int renglon = captura->NuevaPartida();
        PonerCelda(MSFGPagarProv, renglon, Columna::Folio, f.folioFactura);
        PonerCelda(MSFGPagarProv, renglon, Columna::Fecha, TextoFecha(f.fechaFactura));
        PonerCelda(MSFGPagarProv, renglon, Columna::Saldo, TextoLinea(f.saldo));
        PonerCelda(MSFGPagarProv, renglon, Columna::Abono, TextoLinea(Decimal()));
    }
    captura->Colorear();
}

// For modes 2 and 3. A payment that is not found leaves the window empty. The supplier fields are
// filled only when the payment's supplier was found. The total is shown as stored, not summed from
// the lines.
void frmPagarProveedor::CargarPago()
{
    std::optional<PagoLeido> leido;
    ErrorBD error;
    if (!LeerPago(VarFolio, &leido, &error)) {
        FalloBaseDatos(u"CargarPago"_s, error);
        return;
    }
    if (!leido)
        return;
    const PagoLeido &p = *leido;
    if (p.proveedor) {
        m_proveedor = p.proveedor->proveedor;
        txtNombreProveedor->Mostrar(p.proveedor->nombre, m_proveedor);
        txtNProveedor->setText(QString::number(m_proveedor));
        txtdireccion->setText(p.proveedor->direccion);
    }
    TDBNFolio->setValor(Decimal(p.folio));
    if (p.fecha.isValid())
        DTPFecha->setDate(p.fecha.date());
    cmbTipoPago->setEditText(p.formaDePago);
    txtObservaciones->setPlainText(p.observaciones);
    TdbAbono->setValor(p.total);
    CargarPartidasPago(p.lineas);
}

// The first line goes into row 1 that InicializaGrid keeps; each later line appends a row.
// NumPartidasPago is counted here directly, so three lines fill rows 1 to 3 and leave it at 3.
void frmPagarProveedor::CargarPartidasPago(const QList<LineaPago> &lineas)
{
    for (const LineaPago &l : lineas) {
        const int renglon = NumPartidasPago > 0 ? AgregarRenglon(MSFGPagarProv) : 1;
        ++NumPartidasPago;
        PonerCelda(MSFGPagarProv, renglon, Columna::Folio, l.folioFactura);
        PonerCelda(MSFGPagarProv, renglon, Columna::Fecha, TextoFecha(l.fechaFactura));
        PonerCelda(MSFGPagarProv, renglon, Columna::Saldo, TextoLinea(l.saldo));
        PonerCelda(MSFGPagarProv, renglon, Columna::Abono, TextoLinea(l.abono));
    }
    captura->Colorear();
}

// Rereads the invoice's open balance at each check, then clears any payment above it. It shows
// balance minus payment in the Saldo column. Because the fresh balance is used each time, checking
// twice never subtracts twice. For example, a balance of 500 with 600 typed gives a message, a
// payment of 0 and 500 shown; with 200 typed it shows 300.
void frmPagarProveedor::ValidarAbono(int renglon)
{
    // Rows outside 1..NumPartidasPago are ignored.
    if (renglon < 1 || renglon > NumPartidasPago)
        return;
    std::optional<Decimal> saldo;
    ErrorBD error;
    if (!SaldoAbierto(m_proveedor, Celda(MSFGPagarProv, renglon, Columna::Folio), &saldo, &error)) {
        FalloBaseDatos(u"ValidarAbono"_s, error);
        return;
    }
    // No longer open: the save refuses it under the register's lock.
    if (!saldo)
        return;
    Decimal abono = NumeroCelda(MSFGPagarProv, renglon, Columna::Abono);
    if (*saldo < abono) {
        Mensajes::Mostrar(MensajeAbonoMayor(*saldo), Mensajes::Icono::Ninguno);
        abono = Decimal();
        PonerCelda(MSFGPagarProv, renglon, Columna::Abono, TextoLinea(abono));
    }
    PonerCelda(MSFGPagarProv, renglon, Columna::Saldo, TextoLinea(*saldo - abono));
    CalcularTotalAbono();
}

// Sums the Abono column over every row, zero payments included.
void frmPagarProveedor::CalcularTotalAbono()
{
    Decimal total;
    for (int r = NumPartidasPago; r >= 1; --r)
        total += NumeroCelda(MSFGPagarProv, r, Columna::Abono);
    TdbAbono->setValor(total);
}

void frmPagarProveedor::CmdGuardar_Click()
{
    Aceptar(this, captura, Action, [this] { GuardarPago(); }, [this] { CancelarPago(); });
}

// The checks run in order: non-zero total, supplier name, payment form, supplier number, at least
// one row. The first failure stops the save. The payment goes to m_proveedor, not the box text,
// and Elegir resets it to 0 when nothing was found. The new folio is shown and the window closes
// after the optional printout.
void frmPagarProveedor::GuardarPago()
{
    if (TdbAbono->Valor().EsCero()) {
        Mensajes::Mostrar(u"El Abono es $0.00. No es posible generar el Pago al Proveedor."_s,
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, u"Pagos al Proveedor"_s);
        return;
    }
    if (txtNombreProveedor->currentText().trimmed().isEmpty()) {
        ModEstandar::RechazarCaja(txtNombreProveedor, u"El Nombre es requerido,"_s);
        return;
    }
    if (cmbTipoPago->currentText().trimmed().isEmpty()) {
        ModEstandar::RechazarCaja(cmbTipoPago, u"El Tipo de pago es requerido,"_s);
        return;
    }
    if (ModEstandar::ValidarCampoRequerido(txtNProveedor))
        return;
    if (NumPartidasPago < 1) {
        Mensajes::Mostrar(u"Debe insertar partidas en el Registro"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, u"Kantelo (validando partidas)"_s);
        return;
    }
    Pago pago{m_proveedor, cmbTipoPago->currentText(), txtObservaciones->toPlainText(), {}};
    for (int r = 1; r <= NumPartidasPago; ++r)
        pago.abonos.append({r, Celda(MSFGPagarProv, r, Columna::Folio), NumeroCelda(MSFGPagarProv, r, Columna::Abono)});
    const Resultado r = ModPagosProveedor::Guardar(pago);
    if (!Hecho(this, r))
        return;
    TDBNFolio->setValor(Decimal(r.folio));
    Mensajes::Mostrar(u"Se Genero el Pago a Proveedor "_s + QString::number(r.folio), Mensajes::Icono::Exclamacion);
    // Saved: the window closes whatever the printout does, so a second
    // Aceptar cannot store the payment again.
    if (Imprimir)
        Imprimir(this, r.folio);
    close();
}

// No local checks: ModPagosProveedor::Cancelar runs on VarFolio, and the window closes only when
// Hecho accepts the result.
void frmPagarProveedor::CancelarPago()
{
    if (!Hecho(this, ModPagosProveedor::Cancelar(VarFolio)))
        return;
    Mensajes::Mostrar(u"Se Cancelo el Pago a Proveedor "_s + QString::number(VarFolio), Mensajes::Icono::Exclamacion);
    close();
}

// Only while adding: it swaps which supplier box is enabled. For example, with the number box
// enabled, F5 enables the name box and disables the number box.
void frmPagarProveedor::Alternar()
{
    if (Action != 1)
        return;
    const bool porNombre = txtNombreProveedor->isEnabled();
    txtNProveedor->setEnabled(porNombre);
    txtNombreProveedor->setEnabled(!porNombre);
}

// Catches F5 when the window itself has the focus; eventFilter catches it in the children.
void frmPagarProveedor::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F5) {
        Alternar();
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Conectar installs this on every child. F5 is consumed in any of them. Return or Enter is
// consumed only in the number box, where it triggers the lookup by number.
bool frmPagarProveedor::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_F5) {
            Alternar();
            return true;
        }
        if (objeto == txtNProveedor && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            PorNumero();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
