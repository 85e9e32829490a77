/*
 * Window for the cash-cut report: a branch list filled from the SUCURSALES catalog and two dates
 * that both start at today. Visualizar resolves the branch text through FiltroLista. It stops with
 * a message on a database failure or an unknown branch. Otherwise it builds CriteriosCorteCaja and
 * lets VentanaReporte fetch the rows with FilasCorteCaja and build an arRecibosCajaCorte carrying
 * the company name and a title made from the chosen dates.
 */
#include "frmRepCorteCaja.h"

#include "CorteCaja.h"
#include "VentanaReporte.h"
#include "arRecibosCajaCorte.h"

#include "core/base/CajaFecha.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmRepCorteCaja::frmRepCorteCaja(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmRepCorteCaja"_s);
    setWindowTitle(u"Reporte Corte de Caja"_s);
    // Only a title bar is requested, with no system buttons, so Salir and Esc are the ways out.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(6180), Twips(2460));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    Controles::Etiqueta(this, "Label1", u"Sucursal:"_s, RectTwips(120, 180, 1000, 240));
    txtNombreSucursal = Controles::ListaEditable(this, "txtNombreSucursal", RectTwips(1200, 120, 4800, 315));
    Frame1 = Colocar<QGroupBox>(this, "Frame1", u"&Fechas"_s, RectTwips(120, 600, 5940, 900));
    Controles::Etiqueta(Frame1, "Label2", u"Desde:"_s, RectTwips(120, 420, 700, 240));
    DTPFechaDesde = Controles::Fecha(Frame1, "DTPFechaDesde", RectTwips(840, 380, 1900, 315));
    Controles::Etiqueta(Frame1, "Label3", u"Hasta:"_s, RectTwips(3000, 420, 700, 240));
    DTPFechaHasta = Controles::Fecha(Frame1, "DTPFechaHasta", RectTwips(3720, 380, 1900, 315));
    // Both date boxes get the same locale and format, so the month shows as a short Spanish name
    // between day and year.
    for (CajaFecha *d : {DTPFechaDesde, DTPFechaHasta})
    {
        // The month's name in Spanish, whatever the system's language.
        d->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
        d->setDisplayFormat(u"dd/MMM/yyyy"_s);
    }
    chckdetallado = Colocar<QCheckBox>(this, "chckdetallado", u"Detallado"_s, RectTwips(120, 1800, 1500, 260));
    // Hidden, and Visualizar never reads it, so the report's detallado keeps its default.
    chckdetallado->hide();
    cmdvisualizar = Controles::Boton(this, "cmdvisualizar", u"Visualizar"_s, RectTwips(2640, 1800, 1600, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(4440, 1800, 1600, 420));

    connect(cmdvisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdSalir);

    move(0, 0);
    const QDate hoy = QDate::currentDate();
    DTPFechaDesde->setDate(hoy);
    DTPFechaHasta->setDate(hoy);
    // The branches are filled last, after the dates are set. A failure only shows the database
    // error and leaves the window open with an empty list.
    LlenarSucursales();
}

void frmRepCorteCaja::LlenarSucursales()
{
    ErrorBD error;
    // The third argument is the column the list is ordered by.
    if (!FiltroLista::Llenar(txtNombreSucursal, Sucursales, u"SUCURSAL"_s, error))
        ModEstandar::MostrarErrorBaseDatos(this, u"LlenarSucursales"_s, ErrorManejado::De(error));
}

VisorReporte *frmRepCorteCaja::Visualizar()
{
    ErrorBD error;
    const FiltroLista::Eleccion sucursal = FiltroLista::Resolver(txtNombreSucursal, Sucursales, error);
    // A failed lookup shows the database error under the name cmdvisualizar_Click and opens
    // nothing.
    if (sucursal.estado == FiltroLista::Estado::Fallo) {
        ModEstandar::MostrarErrorBaseDatos(this, u"cmdvisualizar_Click"_s, ErrorManejado::De(error));
        return nullptr;
    }
    if (sucursal.estado == FiltroLista::Estado::NoExiste) {
        Mensajes::Mostrar(Sucursales.noExiste, Mensajes::Icono::Ninguno);
        return nullptr;
    }
    ModReportes::CriteriosCorteCaja c;
    // Only a resolved key narrows the report; any other state that is not a failure or an unknown
    // branch leaves c.sucursal unset.
    if (sucursal.estado == FiltroLista::Estado::Clave)
        c.sucursal = sucursal.clave.toString().trimmed();
    c.desde = DTPFechaDesde->date();
    c.hasta = DTPFechaHasta->date();
    return VentanaReporte::Visualizar(
        this, u"cmdvisualizar_Click"_s,
        [&](FilasInforme &filas, ErrorBD &e) { return ModReportes::FilasCorteCaja(c, filas, e); },
        [&](FilasInforme filas) -> std::shared_ptr<Informe> {
            auto informe = std::make_shared<arRecibosCajaCorte>(std::move(filas));
            informe->lblEmpresa->Caption = ModEstandar::NombreContribuyente;
            // The title uses the chosen dates, not today.
            informe->lblReporte->Caption = arRecibosCajaCorte::Titulo(c.desde, c.hasta);
            return informe;
        },
        true);
}
