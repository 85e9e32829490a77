/*
 * Builds the common payment window from a DisenoPago: the three factory functions hold what each
 * window changes, and the constructor lays out every control, hides those the design leaves out
 * and grows the window to fit what remains. Each direct child is filtered through eventFilter.
 * Escape closes the window. Enter in an amount box runs EnterEnPago, which checks the payments
 * through ValidarPago and SumaPagos. Leaving an amount box runs that box's rule in AlSalirDePago.
 * The command's click calls the subclass's Registrar, and every activation moves the focus to the
 * design's starting control and disables the total.
 */
#include "VentanaPago.h"

#include "core/base/Activacion.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/Foco.h"
#include "core/base/Geometria.h"

#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

const QString PatronImporte = u"$#,###,###,###,##0.00; -$#,###,###,###,##0.00"_s;
// Used with both signs, so every amount box accepts values from -999999999 to 999999999.
const Decimal ImporteMaximo(999999999);

// Every amount box, including the total, the change and the exchange rate, gets this pattern, four
// decimals, rounding, symmetric bounds and right alignment, and starts from a default Decimal
// value.
CajaNumero *Importe(QWidget *padre, const QString &nombre, const QRect &lugar)
{
    auto *caja = new CajaNumero(padre);
    caja->setObjectName(nombre);
    caja->setGeometry(lugar);
    caja->setPatron(PatronImporte);
    // An amount or a rate shows cents and keeps what is typed, to the four
    // decimals its column stores.
    caja->setDecimales(4);
    caja->setRedondear(true);
    caja->setMinimo(-ImporteMaximo);
    caja->setMaximo(ImporteMaximo);
    caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caja->setValor(Decimal());
    return caja;
}

// A caption is editable text, not a label: frmCobrarTicket::Capturar reads it as that payment's
// description.
QLineEdit *Caption(QWidget *padre, const QString &nombre, const QString &texto, const QRect &lugar)
{
    QLineEdit *caja = Controles::Caja(padre, nombre, lugar);
    caja->setText(texto);
    return caja;
}

} // namespace

// The three windows side by side: what each shows, where the focus goes
// and what Enter and leaving an amount do.
DisenoPago DisenoPago::CobrarTicket()
{
    // A top-level tool window that shows all four payments and the totals and starts on the first
    // amount. Enter checks the sum of all four amounts. Leaving the first amount compares it alone
    // and, when it covers the total, jumps to the command. The middle two only update the change.
    // The fourth updates the change and then always jumps to the command.
    return {.marco = Marco::Superior,
            .anchoTwips = 7395,
            .altoTwips = 4395,
            .lugar = Lugar::Esquina,
            .titulo = u"Módulo Cobrar Ticket"_s,
            .encabezadoPagos = u"Forma de Pago"_s,
            .captions = {u"Efectivo"_s, u"Tarjeta"_s, u"Vales"_s, u"Otro..."_s},
            .focoInicial = u"TdbPago1"_s,
            .alSalir = {AlSalir::PrimeroYComando, AlSalir::Suma, AlSalir::Suma, AlSalir::SumaYComando},
            .nombreComando = u"CmdCobrarYVisualizar"_s,
            .textoComando = u"&Registrar la Venta"_s};
}

DisenoPago DisenoPago::Ingresos()
{
    // An MDI child that shows only the fourth caption and amount, with no account and no totals.
    // Enter is swallowed without a check, and leaving that amount sends the focus to the command
    // whatever it holds.
    return {.marco = Marco::HijaMdi,
            .anchoTwips = 7125,
            .altoTwips = 3600,
            .titulo = u"Módulo Ingresos"_s,
            .encabezadoPagos = u"Ingreso a la Caja:"_s,
            .captions = {QString(), QString(), QString(), u"Saldo Inicial:"_s},
            .captionsEnVista = {false, false, false, true},
            .pagosEnVista = {false, false, false, true},
            .cuentaEnVista = false,
            .totalesEnVista = false,
            .focoInicial = u"TdbPago4"_s,
            .alEnter = AlEnter::Consumir,
            .alSalir = {AlSalir::Nada, AlSalir::Nada, AlSalir::Nada, AlSalir::Comando},
            .nombreComando = u"CmdCobrarYVisualizar"_s,
            .textoComando = u"&Registrar"_s};
}

DisenoPago DisenoPago::PagarTicket()
{
    // Only the first amount and the second caption are shown, and both the check and the leave
    // rule look at the first amount alone.
    return {.marco = Marco::HijaMdi,
            .anchoTwips = 7590,
            .altoTwips = 3585,
            .lugar = Lugar::Centro,
            .titulo = u"Módulo de Pagos"_s,
            .encabezadoPagos = u"Forma de Pago"_s,
            // The second caption is the bank's name.
            .captionsEnVista = {false, true, false, false},
            .pagosEnVista = {true, false, false, false},
            .focoInicial = u"Combo1"_s,
            .validacion = Validacion::PrimerPago,
            .alSalir = {AlSalir::PrimeroYComando, AlSalir::Nada, AlSalir::Nada, AlSalir::Nada},
            .nombreComando = u"CmdCobrarEImprimir"_s,
            .textoComando = u"&Imprimir y Registrar"_s};
}

VentanaPago::VentanaPago(const DisenoPago &diseno, QWidget *parent) : QWidget(parent), m_diseno(diseno)
{
    if (m_diseno.marco == DisenoPago::Marco::Superior)
        // No control box, no minimise or maximise box, not in the taskbar.
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    else
        setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The window's own title bar stays blank; the design's title is shown in lbltitulos.
    setWindowTitle(u" "_s);
    // A first size from the design; it only grows later, once the children exist and childrenRect
    // can be measured.
    setFixedSize(Twips(m_diseno.anchoTwips), Twips(m_diseno.altoTwips));

    QFont letraTitulo = Controles::LetraTitulo(this);
    lbltitulos = Controles::Etiqueta(this, "lbltitulos", m_diseno.titulo, RectTwips(120, 60, 7100, 360),
                                     {.letra = letraTitulo});
    LblFormasDePago = Controles::Etiqueta(this, "LblFormasDePago", m_diseno.encabezadoPagos,
                                          RectTwips(120, 480, 3600, 285));

    // In tab order: each payment's caption, then its amount; the account
    // between the card's caption and its amount.
    constexpr int Izquierda = 120, AnchoCaption = 1500, Fila = 480, Arriba = 840;
    // Row i sits i rows below the first, so row 2's top is 840 + 2 × 480 = 1800 twips.
    const auto caption = [&](int i) { return RectTwips(Izquierda, Arriba + i * Fila, AnchoCaption, 360); };
    const auto importe = [&](int i) { return RectTwips(3360, Arriba + i * Fila, 1800, 360); };
    TxtPago1 = Caption(this, u"TxtPago1"_s, m_diseno.captions[0], caption(0));
    TdbPago1 = Importe(this, u"TdbPago1"_s, importe(0));
    TxtPago2 = Caption(this, u"TxtPago2"_s, m_diseno.captions[1], caption(1));
    // Created between the card's caption and its amount so that it falls between them in the
    // default creation-order tab chain.
    TxtNumCtaPago = Controles::Caja(this, "TxtNumCtaPago", RectTwips(1680, Arriba + Fila, 1620, 360));
    TdbPago2 = Importe(this, u"TdbPago2"_s, importe(1));
    TxtPago3 = Caption(this, u"TxtPago3"_s, m_diseno.captions[2], caption(2));
    TdbPago3 = Importe(this, u"TdbPago3"_s, importe(2));
    txtPago4 = Caption(this, u"txtPago4"_s, m_diseno.captions[3], caption(3));
    TdbPago4 = Importe(this, u"TdbPago4"_s, importe(3));

    LblTotalACobrar =
        Controles::Etiqueta(this, "LblTotalACobrar", u"Total a Cobrar:"_s, RectTwips(5400, 480, 1860, 285));
    // Disabled again on each activation in AlActivarse, so the total shows what the opener or the
    // subclass wrote and cannot be typed over.
    TdbImporte = Importe(this, u"TdbImporte"_s, RectTwips(5400, 840, 1860, 420));
    LblCambio = Controles::Etiqueta(this, "LblCambio", u"Cambio:"_s, RectTwips(5400, 1380, 1860, 285));
    TdbCambio = Importe(this, u"TdbCambio"_s, RectTwips(5400, 1740, 1860, 420));

    constexpr int Abajo = 3000;
    LblMoneda = Controles::Accion(this, "LblMoneda", u"&Moneda"_s, RectTwips(120, Abajo, 1200, 285), {},
                                  {.alineacion = Qt::AlignLeft | Qt::AlignVCenter});
    CmbMoneda = new QComboBox(this);
    CmbMoneda->setObjectName(u"CmbMoneda"_s);
    CmbMoneda->setGeometry(RectTwips(1380, Abajo, 1800, 315));
    CmbMoneda->addItems({u"Pesos"_s, u"Dolares"_s});
    LblTipoDeCambio = Controles::Accion(this, "LblTipoDeCambio", u"Tipo de &Cambio"_s,
                                        RectTwips(120, Abajo + 420, 1250, 285), {},
                                        {.alineacion = Qt::AlignLeft | Qt::AlignVCenter});
    TdbTipoDeCambio = Importe(this, u"TdbTipoDeCambio"_s, RectTwips(1380, Abajo + 420, 1800, 315));
    // The exchange rate starts cleared rather than showing the zero that Importe gave it.
    TdbTipoDeCambio->Limpiar();
    LblMoneda->setBuddy(CmbMoneda);
    LblTipoDeCambio->setBuddy(TdbTipoDeCambio);
    OptTicket = Colocar<QRadioButton>(this, "OptTicket", u"&Ticket"_s, RectTwips(3360, Abajo, 1200, 315));
    OptTicket->setChecked(true);

    Comando = Controles::Boton(this, m_diseno.nombreComando, m_diseno.textoComando,
                               RectTwips(5400, 2400, 1860, 600));
    // Enter on the command, where the keyboard rules carry the cashier,
    // records as a click does.
    Comando->setAutoDefault(true);

    // Hidden boxes still exist, and the four-amount sums in SumaPagos and AlSalirDePago add them
    // whether they are shown or not.
    for (int i = 0; i < 4; ++i) {
        Captions()[i]->setVisible(m_diseno.captionsEnVista[i]);
        Pagos()[i]->setVisible(m_diseno.pagosEnVista[i]);
    }
    TxtNumCtaPago->setVisible(m_diseno.cuentaEnVista);
    for (QWidget *control :
         std::initializer_list<QWidget *>{LblTotalACobrar, TdbImporte, LblCambio, TdbCambio, LblMoneda,
                                          CmbMoneda, LblTipoDeCambio, TdbTipoDeCambio})
        control->setVisible(m_diseno.totalesEnVista);
    // The old sizes counted the frame and the caption: the client area
    // grows to hold every control it shows, with the left margin around.
    const QRect usado = childrenRect();
    // qMax keeps the design's size whenever the shown controls already fit, so the window never
    // shrinks below it.
    setFixedSize(qMax(width(), usado.right() + 1 + Twips(120)),
                 qMax(height(), usado.bottom() + 1 + Twips(120)));

    // Only a top-level window is moved; an MDI child keeps whatever position it is given. With no
    // primary screen, a centred window stays where it was.
    if (m_diseno.marco == DisenoPago::Marco::Superior) {
        if (m_diseno.lugar == DisenoPago::Lugar::Esquina) {
            move(0, 0);
        } else if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
            move(pantalla->availableGeometry().center() - rect().center());
        }
    }

    // Registrar is pure virtual, so what a click records is decided entirely by the subclass.
    connect(Comando, &QPushButton::clicked, this, [this] { Registrar(); });
    // Clicking a label button focuses its buddy, the same control its mnemonic reaches.
    connect(LblMoneda, &EtiquetaBoton::clicked, this, [this] { CmbMoneda->setFocus(Qt::MouseFocusReason); });
    connect(LblTipoDeCambio, &EtiquetaBoton::clicked, this,
            [this] { TdbTipoDeCambio->setFocus(Qt::MouseFocusReason); });
    // Runs on every activation, not only the first, so coming back to the window always restores
    // the starting focus.
    Activacion::AlActivarse(this, [this] { AlActivarse(); });
}

// The window sees each key before its controls: each is filtered as it is
// added, a subclass's controls too.
void VentanaPago::childEvent(QChildEvent *evento)
{
    // Only direct children raise this event, so a widget nested inside another child is not
    // filtered.
    if (evento->added() && evento->child()->isWidgetType())
        evento->child()->installEventFilter(this);
    QWidget::childEvent(evento);
}

void VentanaPago::AlActivarse()
{
    // Looked up by object name among all descendants; if no control has that name, the focus is
    // left where it is.
    if (auto *foco = findChild<QWidget *>(m_diseno.focoInicial))
        foco->setFocus(Qt::OtherFocusReason);
    TdbImporte->setEnabled(false);
}

Decimal VentanaPago::SumaPagos() const
{
    // With PrimerPago the other three amounts are ignored even if they hold values.
    if (m_diseno.validacion == DisenoPago::Validacion::PrimerPago)
        return TdbPago1->Valor();
    Decimal suma;
    for (const CajaNumero *pago : Pagos())
        suma += pago->Valor();
    return suma;
}

bool VentanaPago::ValidarPago()
{
    const Decimal suma = SumaPagos();
    // With a total of 100, payments of 60 and 50 give 110 and a change of 10. Payments of 60 and
    // 30 return false and leave the previous change shown.
    if (suma < TdbImporte->Valor()) {
        TdbPago1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    TdbCambio->setValor(suma - TdbImporte->Valor());
    return true;
}

void VentanaPago::CerrarVentana()
{
    close();
}

// Returns -1 for every object other than the four amount boxes; the filter uses this to apply the
// amount rules only to those boxes.
int VentanaPago::IndicePago(const QObject *objeto) const
{
    const std::array<CajaNumero *, 4> pagos = Pagos();
    for (int i = 0; i < 4; ++i)
        if (pagos[i] == objeto)
            return i;
    return -1;
}

void VentanaPago::EnterEnPago()
{
    // The filter still returns true for this Enter, so a swallowed key reaches neither the box nor
    // a default button.
    if (m_diseno.alEnter == DisenoPago::AlEnter::Consumir)
        return;
    if (ValidarPago()) {
        Comando->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The check left the focus on the first amount: one Tab on from there.
    focusNextPrevChild(true);
}

void VentanaPago::AlSalirDePago(int indice)
{
    // The total is read once, before the rule is picked, and no rule changes it.
    const Decimal total = TdbImporte->Valor();
    switch (m_diseno.alSalir[indice]) {
    case DisenoPago::AlSalir::Nada:
        return;
    case DisenoPago::AlSalir::Comando:
        Comando->setFocus(Qt::OtherFocusReason);
        return;
    case DisenoPago::AlSalir::PrimeroYComando:
        // Only the first amount counts here, whatever the others hold.
        if (TdbPago1->Valor() >= total) {
            // With a total of 80 and a first amount of 100, the change becomes 20 and the command
            // takes the focus. With a first amount of 50, nothing is written and the focus stays
            // where the user moved it.
            TdbCambio->setValor(TdbPago1->Valor() - total);
            Comando->setFocus(Qt::OtherFocusReason);
        }
        return;
    case DisenoPago::AlSalir::Suma:
    case DisenoPago::AlSalir::SumaYComando: {
        // This sum ignores the design's validacion and always adds all four amounts. When they
        // fall short, the earlier change stays shown.
        Decimal suma;
        for (const CajaNumero *pago : Pagos())
            suma += pago->Valor();
        if (suma >= total)
            TdbCambio->setValor(suma - total);
        if (m_diseno.alSalir[indice] == DisenoPago::AlSalir::SumaYComando)
            Comando->setFocus(Qt::OtherFocusReason);
        return;
    }
    }
}

bool VentanaPago::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Escape closes the window from any filtered control and is consumed there, whatever the
        // control would otherwise do with it.
        if (tecla->key() == Qt::Key_Escape) {
            CerrarVentana();
            return true;
        }
        const int indice = IndicePago(objeto);
        // Outside the amount boxes, Enter passes on, for example to the auto-default command,
        // which records it as a click.
        if (indice >= 0 && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            EnterEnPago();
            return true;
        }
        return false;
    }
    // Another window or sub-window, or a menu, taking the keyboard is no
    // leaving: the amount's rule waits for the cashier to come back and
    // move on, so the keys he types there stay there.
    if (const int indice = IndicePago(objeto); indice >= 0 && Foco::SalidaReal(objeto, evento))
        AlSalirDePago(indice);
    // Always false, so the amount box still receives its own focus-out or other event after the
    // rule has run.
    return false;
}

void VentanaPago::keyPressEvent(QKeyEvent *evento)
{
    // An Escape that reaches the window itself, not through a child, also closes it.
    if (evento->key() == Qt::Key_Escape) {
        CerrarVentana();
        return;
    }
    QWidget::keyPressEvent(evento);
}
