/*
 * Builds and runs the customer tab of a sales window. The constructor adds a tab of labelled
 * boxes, hides the tax-regime row when the member does not want it, and wires the boxes. The name
 * and RFC combos become CajaCliente boxes that share one way to write and empty a customer. A
 * customer found from either box fills the whole tab and reports its ID to the member. The regime
 * and postal code act when the window's filter reports the box was left, and two further calls add
 * key filters and the account-number check.
 */
#include "ClienteVenta.h"

#include "AplicarRechazo.h"
#include "ControlesVenta.h"
#include "ModFacturacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Foco.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/base/ValidarAlSalir.h"
#include "core/ui/CajaCliente.h"
#include "satcatalogs/LlenadoCombos.h"
#include "satcatalogs/Mod_Tablas_Catalogos_40Combos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace ControlesVenta;

ClienteVenta::ClienteVenta(QWidget *ventana, QTabWidget *pestanas, Miembro miembro)
    : QObject(ventana), m_ventana(ventana), m_miembro(std::move(miembro))
{
    auto *cliente = new QWidget;
    // The page is named after the tab widget and its index: a widget named SSTab1 that already has
    // 2 tabs gives "SSTab1_2".
    cliente->setObjectName(pestanas->objectName() + u'_' + QString::number(pestanas->count()));
    pestanas->addTab(cliente, u"Datos Cliente"_s);
    // Positions are in twips, and each label sits left of its box in the same row.
    Etiqueta(cliente, u"Nombre:"_s, 120, 120, 1100);
    txtNombreCliente = Combo(cliente, "txtNombreCliente", RectTwips(1260, 120, 6000, 315));
    Etiqueta(cliente, u"RFC:"_s, 7440, 120, 600);
    txtRFC = Combo(cliente, "txtRFC", RectTwips(8040, 120, 2400, 315));
    Etiqueta(cliente, u"Dirección:"_s, 120, 540, 1100);
    txtDireccion = Texto(cliente, "txtDireccion", RectTwips(1260, 540, 6000, 315));
    Etiqueta(cliente, u"Colonia:"_s, 7440, 540, 900);
    txtColonia = Texto(cliente, "txtColonia", RectTwips(8340, 540, 3600, 315));
    Etiqueta(cliente, u"Ciudad:"_s, 120, 960, 1100);
    txtCiudad = Combo(cliente, "txtCiudad", RectTwips(1260, 960, 3000, 315));
    Etiqueta(cliente, u"Delegación:"_s, 4380, 960, 1100);
    txtDelegacion = Texto(cliente, "txtDelegacion", RectTwips(5520, 960, 2400, 315));
    Etiqueta(cliente, u"Estado:"_s, 8040, 960, 800);
    txtEstado = Texto(cliente, "txtEstado", RectTwips(8880, 960, 2400, 315));
    Etiqueta(cliente, u"C.P.:"_s, 11400, 960, 600);
    txtCodigoPostal = Texto(cliente, "txtCodigoPostal", RectTwips(12000, 960, 1200, 315));
    Etiqueta(cliente, u"País:"_s, 120, 1380, 1100);
    txtPais = Combo(cliente, "txtPais", RectTwips(1260, 1380, 3000, 315));
    Etiqueta(cliente, u"Correo:"_s, 4380, 1380, 1100);
    txtCorreoElectronico = Texto(cliente, "txtCorreoElectronico", RectTwips(5520, 1380, 3600, 315));
    Etiqueta(cliente, u"Forma Pago:"_s, 9240, 1380, 1200);
    txtFormaPago = Combo(cliente, "txtFormaPago", RectTwips(10440, 1380, 3360, 315));
    Etiqueta(cliente, u"Cuenta Pago:"_s, 120, 1800, 1100);
    txtNumCtaPag = Texto(cliente, "txtNumCtaPag", RectTwips(1260, 1800, 1800, 315));
    Etiqueta(cliente, u"Observaciones:"_s, 3180, 1800, 1300);
    txtObservaciones = Texto(cliente, "txtObservaciones", RectTwips(4500, 1800, 9300, 315));
    Etiqueta(cliente, u"Residencia Fiscal:"_s, 120, 2220, 1500);
    txtResidenciaFiscal = Combo(cliente, "txtResidenciaFiscal", RectTwips(1620, 2220, 2640, 315));
    Etiqueta(cliente, u"Num. Reg. Id Trib.:"_s, 4380, 2220, 1600);
    txtNumIdentificadorReceptor =
        Texto(cliente, "txtNumIdentificadorReceptor", RectTwips(5980, 2220, 1800, 315));
    // The label is kept so it can be hidden along with its combo.
    QLabel *regimen = Etiqueta(cliente, u"Régimen Fiscal:"_s, 7900, 2220, 1400);
    txtRegimenFiscalReceptor = Combo(cliente, "txtRegimenFiscalReceptor", RectTwips(9300, 2220, 4500, 315));
    if (!m_miembro.conRegimen) {
        regimen->hide();
        txtRegimenFiscalReceptor->hide();
    }
    Conectar();
}

bool ClienteVenta::RegimenFijo() const
{
    return m_miembro.regimenFijo && m_miembro.regimenFijo();
}

void ClienteVenta::Conectar()
{
    connect(txtRegimenFiscalReceptor, &QComboBox::activated, this,
            &ClienteVenta::txtRegimenFiscalReceptor_Click);
    // Their leave rules (SalirDeCaja, through the window's filter) wait for
    // the clerk's return from another window.
    for (QWidget *caja : {static_cast<QWidget *>(txtRegimenFiscalReceptor), static_cast<QWidget *>(txtCodigoPostal)})
        Foco::ConReglaAlSalir(caja);

    CajaCliente::Miembro nombre;
    nombre.lista = CajaCliente::Lista::Nombres;
    nombre.enterSoloNombre = true;
    // Writes a found customer into every box. The plazo box is optional and written only when it
    // exists.
    nombre.escribir = [this](const CajaCliente::Datos &cliente) {
        m_miembro.ponerCliente(cliente.id);
        CajaCliente::De(txtRFC)->Mostrar(cliente.rfc, cliente.id);
        CajaCliente::De(txtNombreCliente)->Mostrar(cliente.contribuyente, cliente.id);
        txtDireccion->setText(cliente.direccion);
        txtColonia->setText(cliente.colonia);
        txtCiudad->setEditText(cliente.ciudad);
        txtEstado->setText(cliente.estado);
        txtDelegacion->setText(cliente.delegacion);
        txtCodigoPostal->setText(cliente.cp);
        txtPais->setEditText(cliente.pais);
        if (tdbPlazo)
            tdbPlazo->setValor(Decimal(cliente.plazo));
        txtCorreoElectronico->setText(cliente.correo);
        // The account number is written only for members that ask for it.
        if (m_miembro.escribeCuenta)
            txtNumCtaPag->setText(cliente.numCtaPag);
        if (!m_miembro.conRegimen)
            return;
        // The combo is cleared and given the customer's raw text with signals blocked, then
        // matched to an item. The index before and after the match decides whether the uses are
        // refilled.
        const int antes = txtRegimenFiscalReceptor->currentIndex();
        {
            const QSignalBlocker quieto(txtRegimenFiscalReceptor);
            txtRegimenFiscalReceptor->setCurrentIndex(-1);
            txtRegimenFiscalReceptor->setEditText(cliente.regimenFiscal);
        }
        if (cliente.regimenFiscal.isEmpty())
            return;
        // By the regime's key or by its description.
        Mod_Helper_Pagos20::SeleccionarClaveCombo(txtRegimenFiscalReceptor, cliente.regimenFiscal, u"-"_s);
        // The regime picked for the customer refills the uses as a pick does;
        // the customer read again (leaving the box) keeps the use chosen.
        const int regimen = txtRegimenFiscalReceptor->currentIndex();
        // Example: a customer whose regime selects item 5 while item 2 showed refills the uses.
        // Reading the same customer again lands on 5 once more and does not.
        if (regimen >= 0 && regimen != antes)
            txtRegimenFiscalReceptor_Click();
    };
    // The regime, the use and the payment boxes keep what they hold.
    nombre.vaciar = [this] {
        // ID 0 tells the member that no customer is chosen.
        m_miembro.ponerCliente(0);
        CajaCliente::De(txtRFC)->Vaciar();
        CajaCliente::De(txtNombreCliente)->Vaciar();
        for (QLineEdit *caja : {txtDireccion, txtColonia, txtEstado, txtDelegacion, txtCodigoPostal,
                                txtCorreoElectronico, txtNumCtaPag})
            caja->clear();
        txtCiudad->setEditText({});
        txtPais->setEditText({});
        if (tdbPlazo)
            tdbPlazo->setValor(Decimal());
    };
    nombre.reportar = m_miembro.reportar;

    // The RFC box copies the name box's writers and differs only in its list, its Enter behaviour
    // and the re-read by key.
    CajaCliente::Miembro rfc = nombre;
    rfc.lista = CajaCliente::Lista::RFCs;
    rfc.enterSoloNombre = false;
    // The RFC box reads the chosen customer again by its key first.
    rfc.elegido = m_miembro.cliente;
    // Both boxes are given the address of the same BorradoPendiente.
    CajaCliente::Instalar(txtNombreCliente, std::move(nombre), &BorradoPendiente);
    CajaCliente::Instalar(txtRFC, std::move(rfc), &BorradoPendiente);
}

void ClienteVenta::InstalarFiltros()
{
    // Address boxes accept only valid characters, upper-cased; the postal code accepts only
    // digits.
    for (QWidget *caja : {static_cast<QWidget *>(txtDireccion), static_cast<QWidget *>(txtColonia),
                          static_cast<QWidget *>(txtCiudad), static_cast<QWidget *>(txtDelegacion),
                          static_cast<QWidget *>(txtEstado), static_cast<QWidget *>(txtPais),
                          static_cast<QWidget *>(txtNumCtaPag)})
        FiltroTeclas::Instalar(caja, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);
    FiltroTeclas::Instalar(txtCodigoPostal, ModEstandar::SoloDigitos);
}

void ClienteVenta::InstalarLongitudCuenta()
{
    // The focus comes back once the move away from the box has finished.
    ValidarAlSalir::Instalar(txtNumCtaPag, [this] {
        ModFacturacion::Rechazo rechazo = ModFacturacion::ValidarNumCtaPag(txtNumCtaPag->text());
        // The rejection is shown without moving the focus, and its stop-or-not answer is what
        // ValidarAlSalir receives.
        rechazo.enfocar = false;
        return ModFacturacion::AplicarRechazo(m_ventana, rechazo);
    });
}

bool ClienteVenta::SalirDeCaja(QObject *objeto)
{
    // Returns true only for the two boxes it handles, so the caller can pass other boxes on.
    if (objeto == txtRegimenFiscalReceptor)
        txtRegimenFiscalReceptor_LostFocus();
    else if (objeto == txtCodigoPostal)
        txtCodigoPostal_LostFocus();
    else
        return false;
    return true;
}

void ClienteVenta::txtRegimenFiscalReceptor_Click()
{
    // A fixed regime skips the refill of uses, both on a pick and on leave.
    if (RegimenFijo())
        return;
    // The key is the first three characters of the shown item, so "123 - NAME" gives "123". It is
    // stored in RegimenReceptorActual before the uses combo is refilled.
    const QString clave = txtRegimenFiscalReceptor->currentText().left(3);
    Mod_Tablas_Catalogos_40::RegimenReceptorActual = clave;
    ErrorBD error;
    if (!Mod_Tablas_Catalogos_40::LlenarComboUsoCFDIPorRegimen(clave, m_ventana, &error)) {
        m_miembro.reportar(u"txtRegimenFiscalReceptor_Click"_s, error);
        return;
    }
    // The customer keeps the regime when the document is saved, by its ID;
    // a pick here writes nothing.
    if (m_miembro.despuesDeRegimen)
        m_miembro.despuesDeRegimen();
}

void ClienteVenta::txtRegimenFiscalReceptor_LostFocus()
{
    if (RegimenFijo())
        return;
    // On leave the key is read by the helper up to the "-" separator rather than by three
    // characters.
    const QString clave = Mod_Helper_Pagos20::ObtenerClaveCombo(txtRegimenFiscalReceptor, u"-"_s);
    Mod_Tablas_Catalogos_40::RegimenReceptorActual = clave;
    ErrorBD error;
    // No despuesDeRegimen call follows here; only a pick triggers it.
    if (!Mod_Tablas_Catalogos_40::LlenarComboUsoCFDIPorRegimen(clave, m_ventana, &error))
        m_miembro.reportar(u"txtRegimenFiscalReceptor_LostFocus"_s, error);
}

void ClienteVenta::txtCodigoPostal_LostFocus()
{
    ErrorBD error;
    const ModFacturacion::DireccionCodigoPostal direccion =
        ModFacturacion::LeerCodigoPostal(txtCodigoPostal->text(), &error);
    // A lookup error is reported, and a code that is not found changes nothing.
    if (error.hay())
        return m_miembro.reportar(u"txtCodigoPostal_LostFocus"_s, error);
    if (!direccion.encontrado)
        return;
    // A found code replaces the city list with its localities and selects no city. Estado and
    // municipio are written only when the lookup gave them, and the first colonia goes into the
    // box.
    LlenadoCombos::Vaciar(txtCiudad);
    if (direccion.estado)
        txtEstado->setText(*direccion.estado);
    if (direccion.municipio)
        txtDelegacion->setText(*direccion.municipio);
    {
        // Blocked so that filling the list and clearing the selection emit no change signals.
        const QSignalBlocker quieto(txtCiudad);
        txtCiudad->addItems(direccion.localidades);
        txtCiudad->setCurrentIndex(-1);
    }
    if (!direccion.colonias.isEmpty())
        txtColonia->setText(direccion.colonias.constFirst());
}
