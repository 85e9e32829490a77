#include "frmPagarTicket.h"

#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/db/DatosCompartidos.h"
#include "sales/pos/GuardadoTicket.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString ConceptoPago = u"AC"_s;

} // namespace

frmPagarTicket::frmPagarTicket(QWidget *parent) : VentanaPago(DisenoPago::PagarTicket(), parent)
{
    setObjectName(u"frmPagarTicket"_s);
    CmdCobrarEImprimir = Comando;
    // The title is a fixed label of its own here.
    lbltitulos->hide();
    Label2 = Controles::Etiqueta(this, "Label2", u"Módulo de Pagos"_s, RectTwips(120, 60, 7100, 360),
                                 {.letra = Controles::LetraTitulo(this)});
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(u"Combo1"_s);
    Controles::Editable(Combo1);
    Combo1->addItems({u"EFECTIVO"_s, u"TRASFERENCIA"_s, u"TARJETA"_s, u"CHEQUE"_s, u"VALES"_s});
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    Combo1->setGeometry(TxtPago1->geometry());
    // The bank's and the account's captions stand over their boxes.
    LBLBANCO = Controles::Etiqueta(this, "LBLBANCO", QString(), RectTwips(120, 1100, 1500, 240));
    LBLCUENTA = Controles::Etiqueta(this, "LBLCUENTA", QString(), RectTwips(1680, 1100, 1620, 240));
    // In tab order: the form of payment, the amount, the bank, the account.
    setTabOrder(Combo1, TdbPago1);
    setTabOrder(TdbPago1, TxtPago2);
    setTabOrder(TxtPago2, TxtNumCtaPago);
    connect(Combo1, &QComboBox::currentTextChanged, this, &frmPagarTicket::Combo1_Change);
}

// The payment form's box clears its text as it goes, after this window's
// own members are gone.
frmPagarTicket::~frmPagarTicket()
{
    Combo1->disconnect(this);
}

void frmPagarTicket::Combo1_Change(const QString &texto)
{
    if (texto == u"EFECTIVO"_s || texto == u"VALES"_s) {
        TdbPago1->setFocus(Qt::OtherFocusReason);
    } else if (texto == u"CHEQUE"_s || texto == u"TRASFERENCIA"_s || texto == u"TARJETA"_s) {
        LBLBANCO->setText(u"BANCO"_s);
        LBLCUENTA->setText(u"No CUENTA"_s);
        TxtPago2->setFocus(Qt::OtherFocusReason);
    }
}

qint32 frmPagarTicket::TraeFolioTicket(const QString &sucursal, ErrorBD *error)
{
    Q_UNUSED(sucursal);
    return qint32(Zorvat::TraerFolioConcepto(ConceptoPago, error));
}

QString frmPagarTicket::FormaPago() const
{
    return Combo1->currentText() + u' ' + TxtPago2->text() + u' ' + TxtNumCtaPago->text();
}

QString frmPagarTicket::Moneda() const
{
    return CmbMoneda->currentText().left(1);
}

void frmPagarTicket::CmdCobrarEImprimir_Click()
{
    if (!ValidarPago()) {
        Mensajes::Mostrar(ModVentaMostrador::MensajePagoMenor, Mensajes::Icono::Critico);
        return;
    }
    GuardarPago();
}

void frmPagarTicket::GuardarPago()
{
    if (!Guardar)
        return;
    ErrorBD error;
    const qint32 folio = Guardar(*this, error);
    if (folio <= 0) {
        // Nothing was stored: the window and the capture behind it stay.
        // A refusal of the save's own (a balance changed meanwhile) in its
        // words; a failure of the database as its number and description.
        if (error.origen() == u"Kantelo"_s)
            Mensajes::Mostrar(error.descripcion(), Mensajes::Icono::Exclamacion);
        else
            Mensajes::Mostrar(QString::number(error.numero()) + u':' + error.descripcion(), Mensajes::Icono::Critico);
        return;
    }
    if (InicializarDatosVenta)
        InicializarDatosVenta();
    CerrarVentana();
}
