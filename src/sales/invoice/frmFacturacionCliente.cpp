// The receptor found by name or RFC while the clerk types: both boxes are
// customer look-up boxes sharing one deleting flag, and a customer found
// fills the receptor's boxes.
#include "frmFacturacion.h"

#include "ClienteVenta.h"

#include "core/ui/CajaCatalogo.h"
#include "core/ui/CajaCliente.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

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
        CajaCatalogo::Completar(ctlComboBoxContribuyente, &m_cliente->BorradoPendiente);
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
