/*
 * Builds the bank-deposit notice dialog: bank and payment-method lists filled from ModDeposito, an
 * authorization number, an invoice check and an amount. On Aceptar the fields are gathered into
 * one ModDeposito::Deposito, checked by ModDeposito::Revisar, then stored by ModDeposito::Guardar.
 * The dialog closes only after a successful save. A missing field or a database error leaves it
 * open with the values kept, and Salir or Esc closes it without saving.
 */
#include "frmDeposito.h"

#include "ModDeposito.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

const QColor Azul(0, 0, 255);

} // namespace

frmDeposito::frmDeposito(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"frmDeposito"_s);
    setWindowTitle(u"Deposito Bancario"_s);
    setFixedSize(Twips(5400), Twips(5200));

    QFont etiqueta = font();
    etiqueta.setBold(true);
    QFont campo = font();
    campo.setBold(true);
    campo.setPointSize(18);
    const Aspecto azul{.color = Azul, .letra = etiqueta};

    lblBanco = Etiqueta(this, "lblBanco", u"Elija un Banco"_s, RectTwips(240, 120, 4900, 300), azul);
    txtBanco = ListaEditable(this, "txtBanco", RectTwips(240, 420, 4900, 540), u"Banco del depósito"_s);
    txtBanco->addItems(ModDeposito::Bancos());
    // With no starting selection, an untouched list hands Revisar an empty bank rather than the
    // first one listed; the same holds for the payment method below.
    txtBanco->setCurrentIndex(-1);
    Label1 = Etiqueta(this, "Label1", u"Forma de Pago"_s, RectTwips(240, 1020, 4900, 300), azul);
    txtMetodo = ListaEditable(this, "txtMetodo", RectTwips(240, 1320, 4900, 540), u"Forma de pago"_s);
    txtMetodo->addItems(ModDeposito::FormasDePago());
    txtMetodo->setCurrentIndex(-1);
    Label2 = Etiqueta(this, "Label2", u"No. de Autorizacón"_s, RectTwips(240, 1920, 4900, 300), azul);
    txtNoAutorizacion =
        Caja(this, "txtNoAutorizacion", RectTwips(240, 2220, 4900, 540), u"Número de autorización"_s, 50);
    lblFactura = Etiqueta(this, "lblFactura", u"¿Requiere Factura?"_s, RectTwips(240, 2880, 2800, 300), azul);
    Check1 = Colocar<QCheckBox>(this, "Check1", QString(), RectTwips(3120, 2880, 400, 300));
    Label3 = Etiqueta(this, "Label3", u"Monto"_s, RectTwips(240, 3360, 4900, 300), azul);
    TdbCambio = new CajaNumero(this);
    TdbCambio->setObjectName(u"TdbCambio"_s);
    TdbCambio->setGeometry(RectTwips(240, 3660, 4900, 540));
    TdbCambio->setPatron(u"$#,###,##0.00"_s);
    TdbCambio->setMinimo(Decimal());
    // Only the four input controls get the 18-point bold font; the labels keep the default-size
    // bold letter.
    for (QWidget *w : {static_cast<QWidget *>(txtBanco), static_cast<QWidget *>(txtMetodo),
                       static_cast<QWidget *>(txtNoAutorizacion), static_cast<QWidget *>(TdbCambio)})
        w->setFont(campo);

    CmdGuardar =
        Boton(this, "CmdGuardar", u"Aceptar"_s, RectTwips(2280, 4440, 1335, 495), u"Registrar el depósito"_s);
    cmdCancelar =
        Boton(this, "cmdCancelar", u"Salir"_s, RectTwips(3780, 4440, 1335, 495), u"Salir sin registrar"_s);

    connect(CmdGuardar, &QPushButton::clicked, this, &frmDeposito::CmdGuardar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdCancelar);
    move(Twips(1550), Twips(2400));
}

void frmDeposito::CmdGuardar_Click()
{
    // The text each list shows, not its index, is what goes into the deposit.
    const ModDeposito::Deposito deposito{txtBanco->currentText(), txtMetodo->currentText(),
                                         txtNoAutorizacion->text(), Check1->isChecked(), TdbCambio->Valor()};
    // An empty text means nothing is missing; otherwise the text itself is the notice shown.
    const QString falta = ModDeposito::Revisar(deposito);
    if (!falta.isEmpty()) {
        Mensajes::Mostrar(falta, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                          Mensajes::TituloAplicacion);
        return;
    }
    // Guardar fills error on failure; it is passed to the standard database-error dialog, which
    // names this method as the place of the failure.
    ErrorBD error;
    if (!ModDeposito::Guardar(deposito, error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmDeposito.CmdGuardar_Click"_s, ErrorManejado::De(error));
        return;
    }
    // Reached only after Guardar succeeded, so the confirmation and the close never follow a
    // failed save.
    Mensajes::Mostrar(ModDeposito::TextoRegistrado, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                      Mensajes::TituloAplicacion);
    close();
}
