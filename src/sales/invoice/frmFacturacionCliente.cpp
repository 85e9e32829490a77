// The receptor found by name or RFC while the clerk types: both boxes are
// customer look-up boxes sharing one deleting flag, and a customer found
// fills the receptor's boxes.
#include "frmFacturacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/ui/CajaCatalogo.h"
#include "core/ui/CajaCliente.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

void frmFacturacion::ConectarCliente()
{
    CajaCliente::Miembro nombre;
    nombre.lista = CajaCliente::Lista::Nombres;
    nombre.enterSoloNombre = true;
    nombre.escribir = [this](const CajaCliente::Datos &cliente) {
        IdClienteSeleccionado = cliente.id;
        CajaCliente::De(txtRFC)->Mostrar(cliente.rfc, cliente.id);
        CajaCliente::De(txtNombreCliente)->Mostrar(cliente.contribuyente, cliente.id);
        txtDireccion->setText(cliente.direccion);
        txtColonia->setText(cliente.colonia);
        txtCiudad->setEditText(cliente.ciudad);
        txtEstado->setText(cliente.estado);
        txtDelegacion->setText(cliente.delegacion);
        txtCodigoPostal->setText(cliente.cp);
        txtPais->setEditText(cliente.pais);
        tdbPlazo->setValor(Decimal(cliente.plazo));
        txtCorreoElectronico->setText(cliente.correo);
        {
            const QSignalBlocker quieto(txtRegimenFiscalReceptor);
            txtRegimenFiscalReceptor->setCurrentIndex(-1);
            txtRegimenFiscalReceptor->setEditText(cliente.regimenFiscal);
        }
        if (cliente.regimenFiscal.isEmpty())
            return;
        Mod_Helper_Pagos20::SeleccionarClaveCombo(txtRegimenFiscalReceptor, cliente.regimenFiscal, u"-"_s);
        // The regime picked for the customer refills the uses as a pick does.
        if (txtRegimenFiscalReceptor->currentIndex() >= 0)
            txtRegimenFiscalReceptor_Click();
    };
    // The regime, the use and the payment boxes keep what they hold.
    nombre.vaciar = [this] {
        IdClienteSeleccionado = 0;
        CajaCliente::De(txtRFC)->Vaciar();
        CajaCliente::De(txtNombreCliente)->Vaciar();
        for (QLineEdit *caja :
             {txtDireccion, txtColonia, txtEstado, txtDelegacion, txtCodigoPostal, txtCorreoElectronico, txtNumCtaPag})
            caja->clear();
        txtCiudad->setEditText({});
        txtPais->setEditText({});
        tdbPlazo->setValor(Decimal());
    };
    nombre.reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };

    CajaCliente::Miembro rfc = nombre;
    rfc.lista = CajaCliente::Lista::RFCs;
    rfc.enterSoloNombre = false;
    rfc.elegido = [this] { return IdClienteSeleccionado; };
    CajaCliente::Instalar(txtNombreCliente, std::move(nombre), &BorradoPendiente);
    CajaCliente::Instalar(txtRFC, std::move(rfc), &BorradoPendiente);
}

void frmFacturacion::LlenarCampos_txtNombreCliente(QComboBox *, bool soloNombre)
{
    CajaCliente::De(txtNombreCliente)->LlenarCampos(soloNombre);
}

void frmFacturacion::LlenarCampos_txtRFC(QComboBox *)
{
    CajaCliente::De(txtRFC)->LlenarCampos();
}

void frmFacturacion::AutoCompletar_txtNombreCliente(QComboBox *ctlComboBoxContribuyente)
{
    if (CajaCliente *caja = CajaCliente::De(ctlComboBoxContribuyente))
        caja->AutoCompletar();
    else
        CajaCatalogo::Completar(ctlComboBoxContribuyente, &BorradoPendiente);
}

void frmFacturacion::AutoCompletar_txtRFC(QComboBox *ctlComboBoxRFC)
{
    AutoCompletar_txtNombreCliente(ctlComboBoxRFC);
}

void frmFacturacion::BorrarAutoCompletar_txtNombreCliente(QComboBox *)
{
    CajaCliente::De(txtNombreCliente)->BorrarAutoCompletar();
}

void frmFacturacion::BorrarAutoCompletar_txtRFC(QComboBox *)
{
    CajaCliente::De(txtRFC)->BorrarAutoCompletar();
}
