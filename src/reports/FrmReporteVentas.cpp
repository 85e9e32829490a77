#include "FrmReporteVentas.h"

#include "ARREPDOC.h"
#include "ModReportes.h"
#include "VentanaReporte.h"

#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/TeclaEsc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

FrmReporteVentas::FrmReporteVentas(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FrmReporteVentas"_s);
    setWindowTitle(u" "_s);
    // A fixed frame without control box, minimise or maximise buttons.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(6750), Twips(3435));

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(RectTwips(120, 60, 480, 480));
    Label3 = Controles::Etiqueta(this, "Label3", u"Reporte de Ventas"_s, RectTwips(720, 120, 5900, 400),
                                 {.letra = Controles::LetraTitulo(this)});
    lblNombreCliente =
        Controles::Etiqueta(this, "lblNombreCliente", u"Nombre/Razón Social:"_s, RectTwips(120, 600, 3000, 240));
    chckTicket = Colocar<QCheckBox>(this, "chckTicket", u"Incluir Tickets"_s, RectTwips(120, 1560, 3000, 260));
    CHKFECHA =
        Colocar<QCheckBox>(this, "CHKFECHA", u"Considerar Rango de fecha?"_s, RectTwips(120, 1900, 3000, 260));
    // Below the client area: the user neither sees nor reaches it, and it
    // follows every choice made in the name box.
    lblRFC = Controles::Etiqueta(this, "lblRFC", u"RFC:"_s, RectTwips(120, 4935, 1100, 240));
    txtRFC = Controles::ListaEditable(this, "txtRFC", RectTwips(1290, 4905, 2500, 315),
                                      u"Escriba y Busque a su Cliente por su RFC"_s);
    Controles::FueraDeVista(lblRFC);
    Controles::FueraDeVista(txtRFC);
    txtNombreCliente = Controles::ListaEditable(this, "txtNombreCliente", RectTwips(120, 840, 6525, 315),
                                                u"Escriba y Busque a su Cliente por su Nombre"_s);
    LblDireccion = Controles::Etiqueta(this, "LblDireccion", u"..."_s, RectTwips(120, 1200, 6525, 300));
    Controles::Etiqueta(this, "lblDesde", u"Desde:"_s, RectTwips(120, 2280, 700, 240));
    dtpfecha = Controles::Fecha(this, "dtpfecha", RectTwips(840, 2240, 1700, 315));
    Controles::Etiqueta(this, "lblHasta", u"Hasta:"_s, RectTwips(2760, 2280, 700, 240));
    dtpfechafin = Controles::Fecha(this, "dtpfechafin", RectTwips(3480, 2240, 1700, 315));
    cmdvisualizar = Controles::Boton(this, "cmdvisualizar", u"Visualizar"_s, RectTwips(3240, 2820, 1600, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(5040, 2820, 1600, 420));
    chkDetallado =
        Colocar<QCheckBox>(this, "chkDetallado", u"Detallado por partida"_s, RectTwips(3480, 1560, 3000, 260));
    chkDetallado->hide();

    connect(cmdvisualizar, &QPushButton::clicked, this, &FrmReporteVentas::Visualizar);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdSalir);
    VentanaReporte::InstalarCajasCliente(this, txtRFC, txtNombreCliente, LblDireccion, &Borrando);

    move(0, 0);
    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
    VentanaReporte::LlenarCombosClientes(this, txtRFC, txtNombreCliente);
}

void FrmReporteVentas::Visualizar()
{
    const ModReportes::ClienteElegido cliente = VentanaReporte::ClienteDeCajas(txtRFC, txtNombreCliente, false);
    if (!cliente.valido)
        return;
    ModReportes::CriteriosVentas c;
    c.cliente = cliente.id;
    c.tickets = chckTicket->isChecked();
    c.porFecha = CHKFECHA->isChecked();
    c.desde = dtpfecha->date();
    c.hasta = dtpfechafin->date();
    VentanaReporte::Visualizar(
        this, u"cmdvisualizar_Click"_s,
        [&c](FilasInforme &filas, ErrorBD &error) { return ModReportes::FilasVentas(c, filas, error); },
        [](FilasInforme filas) -> std::shared_ptr<Informe> { return std::make_shared<ARREPDOC>(std::move(filas)); });
}
