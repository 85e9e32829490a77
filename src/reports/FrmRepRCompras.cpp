/*
 * Builds the purchase-register report window and runs it. The constructor lays out the controls in
 * twips, ties the "all" checkbox to the supplier box, sets both dates to today and fills the
 * supplier list. Visualizar turns the supplier name, the chosen date kind and the range into
 * CriteriosCompras. It then hands VentanaReporte one callback that reads the rows and one that
 * builds the arRepRegistrodeCompra report, titled with the range.
 */
#include "FrmRepRCompras.h"

#include "RegistroCompras.h"
#include "VentanaReporte.h"
#include "arRepRegistrodeCompra.h"

#include "core/base/CajaFecha.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCatalogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

FrmRepRCompras::FrmRepRCompras(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FrmRepRCompras"_s);
    setWindowTitle(u" "_s);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(7200), Twips(4300));

    Label3 = Controles::Etiqueta(this, "Label3", u"Reporte de Registros de Compras"_s, RectTwips(120, 120, 6960, 400),
                                 {.letra = Controles::LetraTitulo(this)});
    Controles::Etiqueta(this, "lblNombreProveedor", u"Nombre del Proveedor:"_s, RectTwips(120, 640, 3000, 240));
    txtNombreProveedor = new CajaCatalogo(
        this, "txtNombreProveedor", {u"PROVEEDORES"_s, u"PROVEEDOR"_s, u"NOMBRE"_s, QString(), false, u"NOMBRE"_s},
        &m_borrando);
    txtNombreProveedor->setGeometry(RectTwips(120, 900, 6960, 315));
    txtNombreProveedor->setToolTip(u"Escriba y Busque a su Cliente por su Nombre"_s);
    // Typed letters are upper-cased, and only the characters SoloCaracteresValidos allows get in.
    FiltroTeclas::Instalar(txtNombreProveedor->lineEdit(), ModEstandar::SoloCaracteresValidos,
                           FiltroTeclas::Mayusculas::Si);
    chckTodos = Colocar<QCheckBox>(this, "chckTodos", u"Considerar Todos los Registros de Compra"_s,
                                   RectTwips(120, 1320, 4500, 260));
    Controles::Etiqueta(this, "lblFecha", u"Seleccione la Opción de la búsqueda de Fecha:"_s,
                        RectTwips(120, 1700, 4200, 240));
    cmbFecha = Controles::ListaEditable(this, "cmbFecha", RectTwips(4400, 1660, 2680, 315));
    cmbFecha->addItems({u"Fecha Registro"_s, u"Fecha Factura"_s, u"Fecha Vencimiento"_s});
    cmbFecha->setCurrentIndex(0);
    Frame1 = Colocar<QGroupBox>(this, "Frame1", u"&Fechas"_s, RectTwips(120, 2100, 6960, 900));
    Controles::Etiqueta(Frame1, "lblDesde", u"Desde:"_s, RectTwips(120, 420, 700, 240));
    DTPFechaDesde = Controles::Fecha(Frame1, "DTPFechaDesde", RectTwips(840, 380, 1900, 315));
    Controles::Etiqueta(Frame1, "lblHasta", u"Hasta:"_s, RectTwips(3200, 420, 700, 240));
    DTPFechaHasta = Controles::Fecha(Frame1, "DTPFechaHasta", RectTwips(3920, 380, 1900, 315));
    for (CajaFecha *d : {DTPFechaDesde, DTPFechaHasta})
    {
        // The month's name in Spanish, whatever the system's language.
        d->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
        d->setDisplayFormat(u"dd/MMM/yyyy"_s);
    }
    cmdvisualizar = Controles::Boton(this, "cmdvisualizar", u"Visualizar"_s, RectTwips(3680, 3300, 1600, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(5480, 3300, 1600, 420));

    // Checking "all" empties and disables the supplier box, so Visualizar then sees no name;
    // unchecking gives back an empty, editable box.
    connect(chckTodos, &QCheckBox::toggled, this, [this](bool todos) {
        txtNombreProveedor->setEditText(QString());
        txtNombreProveedor->setEnabled(!todos);
    });
    connect(cmdvisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdSalir);

    move(0, 0);
    const QDate hoy = QDate::currentDate();
    DTPFechaDesde->setDate(hoy);
    DTPFechaHasta->setDate(hoy);
    ErrorBD error;
    // A failing fill shows the database error, but the window is still built, with an empty
    // supplier list.
    if (!txtNombreProveedor->LlenarLista(&error))
        ModEstandar::MostrarErrorBaseDatos(this, u"LlenarComboProveedores"_s, ErrorManejado::De(error));
}

VisorReporte *FrmRepRCompras::Visualizar()
{
    ModReportes::CriteriosCompras c;
    // A typed name takes priority. With no name, the "all" checkbox must be checked; otherwise the
    // same message as for an unknown name is shown and nothing opens.
    if (!txtNombreProveedor->currentText().trimmed().isEmpty()) {
        // The name is read when the report runs: a name naming no supplier
        // lists nobody's registers under it.
        std::optional<qint32> proveedor;
        ErrorBD error;
        // Resolver returning false means the lookup failed; true with no value means the name
        // matched no supplier.
        if (!txtNombreProveedor->Resolver(&proveedor, &error)) {
            ModEstandar::MostrarErrorBaseDatos(this, u"cmdvisualizar_Click"_s, ErrorManejado::De(error));
            return nullptr;
        }
        if (!proveedor) {
            Mensajes::Mostrar(MensajeProveedor, Mensajes::Icono::Ninguno);
            return nullptr;
        }
        c.proveedor = *proveedor;
    } else if (!chckTodos->isChecked()) {
        Mensajes::Mostrar(MensajeProveedor, Mensajes::Icono::Ninguno);
        return nullptr;
    }
    // The date kind is whatever FechaDeTexto maps the box's current text to.
    c.fecha = ModReportes::FechaDeTexto(cmbFecha->currentText());
    c.desde = DTPFechaDesde->date();
    c.hasta = DTPFechaHasta->date();
    // The first callback reads the rows with the criteria; the second moves them into the report
    // and sets its title from the range. The preview is returned, or null.
    return VentanaReporte::Visualizar(
        this, u"cmdvisualizar_Click"_s,
        [&](FilasInforme &filas, ErrorBD &e) { return ModReportes::FilasCompras(c, filas, e); },
        [&](FilasInforme filas) -> std::shared_ptr<Informe> {
            auto informe = std::make_shared<arRepRegistrodeCompra>(std::move(filas));
            informe->lblReporte->Caption = arRepRegistrodeCompra::Titulo(c.desde, c.hasta);
            return informe;
        },
        true);
}
