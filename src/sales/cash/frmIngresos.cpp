/*
 * Builds the income window on the payment-window base with the income layout, reusing the base's
 * command button as the charge button and adding a date label. The constructor reads the signed-in
 * user's warehouse and branch and queues a close when that read fails. Saving copies the amount,
 * the three payment descriptions, currency and exchange figures into a ModCaja::Ingreso and stores
 * it. A positive folio is printed and reported, and the window closes; otherwise the error is
 * shown by kind and the window stays. The ticket folio comes from the counter-sale sequence,
 * whatever the branch.
 */
#include "frmIngresos.h"

#include "ModCaja.h"

#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/Formato.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "sales/pos/GuardadoTicket.h"
#include "sales/pos/ImpresionTicket.h"
#include "sales/pos/ModVentaMostradorFolios.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmIngresos::frmIngresos(QWidget *parent) : VentanaPago(DisenoPago::Ingresos(), parent)
{
    setObjectName(u"frmIngresos"_s);
    CmdCobrarYVisualizar = Comando;
    lblFecha = Controles::Etiqueta(this, "lblFecha", u"Fecha"_s, RectTwips(4200, 480, 2800, 285));
    lblFecha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The income is recorded under customer id 1, set again by every successful
    // CargarDatosUsuario.
    IdCte = 1;
    if (!CargarDatosUsuario())
        // The opening ends first: the window closes once the loop is free.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool frmIngresos::CargarDatosUsuario()
{
    ErrorBD error;
    const std::optional<ModCaja::UsuarioCaja> usuario = ModCaja::LeerUsuarioCaja(ModEstandar::UsuarioSesion, &error);
    if (error.hay()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"CargarDatosUsuario"_s, ErrorManejado::De(error));
        return false;
    }
    if (!usuario) {
        Mensajes::Mostrar(u"No tiene asignado una Sucursal ni almacen"_s, Mensajes::Icono::Exclamacion);
        return false;
    }
    // A missing warehouse or branch is only warned about: the load still returns true, and the
    // field keeps the value it had.
    if (usuario->almacen.isEmpty())
        Mensajes::Mostrar(u"El Usuario No tiene asignado un almacen"_s, Mensajes::Icono::Exclamacion);
    else
        almacen = usuario->almacen.toInt();
    if (usuario->sucursal.isEmpty())
        Mensajes::Mostrar(u"No tiene asignado una Sucursal"_s, Mensajes::Icono::Exclamacion);
    else
        sucursal = usuario->sucursal;
    lblFecha->setText(Formato(QDate::currentDate(), u"dd-mmmm-yyyy"_s));
    IdCte = 1;
    return true;
}

qint32 frmIngresos::TraeFolioTicket(const QString &sucursal, ErrorBD *error)
{
    // The branch plays no part: the counter-sale sequence takes only the error.
    Q_UNUSED(sucursal);
    return ModVentaMostrador::TraeFolioTicket(error);
}

void frmIngresos::CmdCobrarYVisualizar_Click()
{
    GuardarIngreso();
}

void frmIngresos::GuardarIngreso()
{
    ModCaja::Ingreso ingreso;
    ingreso.sucursal = sucursal;
    ingreso.almacen = almacen;
    ingreso.idCliente = IdCte;
    ingreso.descripcion = txtPago4->text();
    ingreso.importe = TdbPago4->Valor();
    ingreso.descripcionesPago = {TxtPago1->text(), TxtPago2->text(), TxtPago3->text()};
    ingreso.moneda = CmbMoneda->currentText();
    ingreso.tipoCambio = TdbTipoDeCambio->Valor();
    ingreso.cambio = TdbCambio->Valor();
    ingreso.numCtaPago = TxtNumCtaPago->text();

    ErrorBD error;
    const qint32 folio = ModCaja::GuardarIngreso(ingreso, error);
    // A folio of 0 or below is a refusal or a failure, told by the error's description.
    if (folio <= 0) {
        // Nothing was stored: the amount stays as typed for another try.
        const QString texto = error.descripcion();
        if (texto == ModCaja::MensajeIngresoNoPositivo) {
            Mensajes::Mostrar(texto, Mensajes::Icono::Exclamacion);
            TdbPago4->setFocus(Qt::OtherFocusReason);
        } else if (texto.startsWith(u"El concepto "_s) && texto.endsWith(u" no se encuentra registrado"_s)) {
            Mensajes::Mostrar(texto, Mensajes::Icono::Ninguno);
        } else {
            Mensajes::Mostrar(QString::number(error.numero()) + u':' + error.descripcion(),
                              Mensajes::Icono::Critico);
        }
        return;
    }
    // The ticket is printed with the warehouse read in CargarDatosUsuario.
    ModMSFlexGrid::ImprimeTicket(folio, almacen);
    Mensajes::Mostrar(ModVentaMostrador::MensajeTicketGenerado(folio), Mensajes::Icono::Informacion);
    CerrarVentana();
}
