/*
 * Builds a customer report window that several reports share, set by object name, title, size in
 * twips and the name and caption of one extra checkbox. It places the customer name and RFC boxes,
 * the address label, a date range and the buttons. It pairs the two boxes and the label through
 * CajaCliente, then fills both boxes. Cliente later turns the boxes' text and the picked entry
 * into a ModReportes::ClienteElegido and warns when it is not valid.
 */
#include "FrmReporteCliente.h"

#include "core/base/CajaFecha.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/ui/CajaCliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

FrmReporteCliente::FrmReporteCliente(const QString &nombre, const QString &titulo, int anchoTwips, int altoTwips,
                                     const char *casilla, const QString &textoCasilla, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(nombre);
    setWindowTitle(u" "_s);
    // A fixed frame without control box, minimise or maximise buttons.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(anchoTwips), Twips(altoTwips));
    // The inner width leaves 120 twips on each side. A 7200-twip window gives 6960: the title,
    // starting at 720, is 6360 wide, and Salir sits at 5480 and ends at 7080.
    const int ancho = anchoTwips - 240;

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(RectTwips(120, 60, 480, 480));
    Label3 = Controles::Etiqueta(this, "Label3", titulo, RectTwips(720, 120, ancho - 600, 400),
                                 {.letra = Controles::LetraTitulo(this)});
    lblNombreCliente =
        Controles::Etiqueta(this, "lblNombreCliente", u"Nombre/Razón Social:"_s, RectTwips(120, 600, 3000, 240));
    m_casilla = Colocar<QCheckBox>(this, casilla, textoCasilla, RectTwips(120, 1560, 3000, 260));
    CHKFECHA =
        Colocar<QCheckBox>(this, "CHKFECHA", u"Considerar Rango de fecha?"_s, RectTwips(120, 1900, 3000, 260));
    lblRFC = Controles::Etiqueta(this, "lblRFC", u"RFC:"_s, RectTwips(120, 4935, 1100, 240));
    txtRFC = Controles::ListaEditable(this, "txtRFC", RectTwips(1290, 4905, 2500, 315),
                                      u"Escriba y Busque a su Cliente por su RFC"_s);
    // The RFC box is still built, paired and filled; it is only placed out of view.
    Controles::FueraDeVista(lblRFC);
    Controles::FueraDeVista(txtRFC);
    txtNombreCliente = Controles::ListaEditable(this, "txtNombreCliente", RectTwips(120, 840, ancho, 315),
                                                u"Escriba y Busque a su Cliente por su Nombre"_s);
    LblDireccion = Controles::Etiqueta(this, "LblDireccion", u"..."_s, RectTwips(120, 1200, ancho, 300));
    Controles::Etiqueta(this, "lblDesde", u"Desde:"_s, RectTwips(120, 2280, 700, 240));
    dtpfecha = Controles::Fecha(this, "dtpfecha", RectTwips(840, 2240, 1700, 315));
    Controles::Etiqueta(this, "lblHasta", u"Hasta:"_s, RectTwips(2760, 2280, 700, 240));
    dtpfechafin = Controles::Fecha(this, "dtpfechafin", RectTwips(3480, 2240, 1700, 315));
    cmdvisualizar = Controles::Boton(this, "cmdvisualizar", u"Visualizar"_s, RectTwips(ancho - 3300, 2820, 1600, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(ancho - 1480, 2820, 1600, 420));
    chkDetallado =
        Colocar<QCheckBox>(this, "chkDetallado", u"Detallado por partida"_s, RectTwips(3480, 1560, 3000, 260));
    // Built but hidden; nothing in this class shows it.
    chkDetallado->hide();

    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdSalir);

    // The RFC list comes in RFC order and Enter there reads every customer
    // of that RFC (the last one read stays); blanks typed into the name box
    // stay there.
    CajaCliente::InstalarPar(
        txtRFC, txtNombreCliente, LblDireccion, &Borrando,
        [this](const QString &donde, const ErrorBD &error) {
            ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
        },
        {.ordenRfc = true, .enterSoloNombre = true}, {.conservarBlancos = true});

    move(0, 0);
    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
    LlenarCombosClientes();
}

// Fills the RFC box, then the name box, with no filter text. The first failure shows its error
// once and returns, leaving the name box unfilled if the RFC box failed.
void FrmReporteCliente::LlenarCombosClientes()
{
    for (QComboBox *caja : {txtRFC, txtNombreCliente}) {
        ErrorBD error;
        if (!CajaCliente::De(caja)->Llenar(QString(), &error)) {
            ModEstandar::MostrarErrorBaseDatos(this, u"LlenarCombosClientes"_s, ErrorManejado::De(error));
            return;
        }
    }
}

ModReportes::ClienteElegido FrmReporteCliente::Cliente(bool ambas) const
{
    // A negative index means no entry was picked. Otherwise that entry's data is taken as the
    // customer's ID and passed to ElegirCliente along with both texts.
    const int entrada = CajaCliente::De(txtNombreCliente)->Elegida();
    const ModReportes::ClienteElegido c = ModReportes::ElegirCliente(
        txtNombreCliente->currentText(), txtRFC->currentText(),
        entrada >= 0 ? std::optional<qint32>(txtNombreCliente->itemData(entrada).toInt()) : std::nullopt, ambas);
    // The message is shown here; the result is returned as it is, valid or not.
    if (!c.valido)
        Mensajes::Mostrar(ModReportes::MensajeSeleccione, Mensajes::Icono::Ninguno);
    return c;
}
