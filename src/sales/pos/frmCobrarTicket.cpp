#include "frmCobrarTicket.h"

#include "EstadoMostrador.h"
#include "ModVentaMostradorFolios.h"

#include "core/base/CajaNumero.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ExistenciasDocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The checks the save makes before it writes anything, each told in its
// own words with its own icon; the checkout stays open for the clerk to
// correct. Nothing for a failure of the save itself.
std::optional<Mensajes::Icono> IconoDeRechazo(const ErrorBD &error)
{
    using namespace ModVentaMostrador;
    const QString texto = error.descripcion();
    if (texto == MensajePagoMenor)
        return Mensajes::Icono::Critico;
    if (texto == MensajeSinExistencias)
        return Mensajes::Icono::Exclamacion;
    if (texto == MensajeSinPartidas)
        return Mensajes::Icono::Informacion;
    if (texto.startsWith(u"No hay Existencias del Producto: "_s) ||
        (texto.startsWith(u"El concepto "_s) && texto.endsWith(u" no se encuentra registrado"_s)))
        return Mensajes::Icono::Ninguno;
    return std::nullopt;
}

// A failure of the database as its number and description.
void MostrarFalla(const ErrorBD &error)
{
    Mensajes::Mostrar(QString::number(error.numero()) + u':' + error.descripcion(), Mensajes::Icono::Critico);
}

} // namespace

frmCobrarTicket::frmCobrarTicket(QWidget *parent) : VentanaPago(DisenoPago::CobrarTicket(), parent)
{
    CmdCobrarYVisualizar = Comando;
    Check1 = new QCheckBox(u"Check1"_s, this);
    Check1->setObjectName(u"Check1"_s);
    Check1->setVisible(false);
}

qint32 frmCobrarTicket::TraeFolioTicket(const QString &sucursal, ErrorBD *error)
{
    Q_UNUSED(sucursal);
    return ModVentaMostrador::TraeFolioTicket(error);
}

ModVentaMostrador::TicketCapturado frmCobrarTicket::Capturar() const
{
    ModVentaMostrador::TicketCapturado t;
    t.sucursal = sucursal;
    t.almacen = almacen;
    t.idCliente = IdCte;
    for (int i = 0; i < 4; ++i) {
        t.pagos[i] = Pagos()[i]->Valor();
        t.descripcionesPago[i] = Captions()[i]->text();
    }
    t.moneda = CmbMoneda->currentText();
    t.tipoCambio = TdbTipoDeCambio->Valor();
    t.numCtaPago = TxtNumCtaPago->text();
    t.lineas = ModEstandar::ArregloMostrador.mid(0, ModEstandar::PartidasMostrador);
    t.folioTemp = ModEstandar::FolioTempMostrador;
    t.usarExistencias = m_usarExistencias;
    return t;
}

void frmCobrarTicket::CmdCobrarYVisualizar_Click()
{
    // The checkout stays open while the clerk edits the sale: what is
    // charged is the sale as it stands now, not the total it opened with.
    ErrorBD error;
    const std::optional<Decimal> total = ModVentaMostrador::TotalTicket(Capturar(), &error);
    if (!total) {
        ModEstandar::MostrarErrorBaseDatos(this, u"LlenarTabla"_s, ErrorManejado::De(error));
        return;
    }
    TdbImporte->setValor(*total);
    if (!ValidarPago()) {
        Mensajes::Mostrar(ModVentaMostrador::MensajePagoMenor, Mensajes::Icono::Critico);
        return;
    }
    m_usarExistencias = ModMSFlexGrid::UsarExistencias();
    if (m_usarExistencias.isEmpty()) {
        Mensajes::Mostrar(ModVentaMostrador::MensajeSinExistencias, Mensajes::Icono::Exclamacion);
        return;
    }
    // With stock managed the save checks the warehouse under its lock, so
    // no other ticket takes the same units between the check and the save.
    GuardarTicket();
}

void frmCobrarTicket::GuardarTicket()
{
    ErrorBD error;
    const qint32 folio = ModVentaMostrador::GuardarTicket(Capturar(), error);
    if (folio <= 0) {
        if (const std::optional<Mensajes::Icono> icono = IconoDeRechazo(error)) {
            Mensajes::Mostrar(error.descripcion(), *icono);
            return;
        }
        // Rolled back: the sale keeps its lines and taxes for another
        // charge, and the clerk goes back to it.
        MostrarFalla(error);
        CerrarVentana();
        return;
    }
    Mensajes::Mostrar(ModVentaMostrador::MensajeTicketGenerado(folio), Mensajes::Icono::Informacion);
    if (InicializarDatosVenta)
        InicializarDatosVenta();
    CerrarVentana();
}
