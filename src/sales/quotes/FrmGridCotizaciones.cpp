/*
 * Builds the quote browser. Its search box holds the customer combos, series, folio and date
 * range, and below it sit a table of results and the action buttons. BuscarDocumentos packs the
 * boxes into FiltrosBusqueda, and CondicionesBusqueda turns them into SQL, bound values and
 * warnings, which LlenarGridDocumentos runs into MSFGDocumentos. Each action button passes a word
 * to EjecutarAccion, which reads the user's quote permission before calling the matching method.
 * The methods read the quote's key from the current row through Elegida. The grid helpers Celda
 * and PonerCelda are called here with the table's row plus one.
 */
#include "FrmGridCotizaciones.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/AnfitrionDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/TraspasoCotizacion.h"
#include "output/ModEstandarCorreo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace ModCotizaciones;

FrmGridCotizaciones::FrmGridCotizaciones(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FrmGridCotizaciones"_s);
    setWindowTitle(u" "_s);
    setFixedSize(Twips(12000), Twips(7800));

    Label3 = Controles::Etiqueta(this, "Label3", u"Catálogo de Cotización"_s, RectTwips(120, 60, 11700, 400),
                                 {.letra = Controles::LetraTitulo(this)});
    auto *busqueda = Colocar<QGroupBox>(this, "fraBusqueda", QString(), RectTwips(120, 480, 11760, 1900));
    LblBusquedaPor = Controles::Etiqueta(busqueda, "LblBusquedaPor", u"Busqueda de Cotizaciones por:"_s,
                                         RectTwips(120, 120, 4000, 300));
    Controles::Etiqueta(busqueda, "lblRFC", u"RFC:"_s, RectTwips(120, 500, 500, 300));
    txtRFC = Controles::ListaEditable(busqueda, "txtRFC", RectTwips(700, 460, 2200, 315));
    Controles::Etiqueta(busqueda, "lblNombreCliente", u"Nombre/Razón Social:"_s,
                        RectTwips(3050, 500, 1800, 300));
    txtNombreCliente = Controles::ListaEditable(busqueda, "txtNombreCliente", RectTwips(4900, 460, 4800, 315));
    LblDireccion = Controles::Etiqueta(busqueda, "LblDireccion", u"..."_s, RectTwips(700, 840, 9000, 300));
    Controles::Etiqueta(busqueda, "Label1", u"Serie:"_s, RectTwips(120, 1220, 600, 300));
    TxtSerie = Controles::ListaEditable(busqueda, "TxtSerie", RectTwips(700, 1180, 1200, 315));
    Controles::Etiqueta(busqueda, "Label2", u"Folio:"_s, RectTwips(2050, 1220, 600, 300));
    // The folio box accepts digits only; BuscarDocumentos rounds its value and sends 0 when it is
    // not a whole number.
    TDBFOLIO = new CajaNumero(busqueda);
    TDBFOLIO->setObjectName(u"TDBFOLIO"_s);
    TDBFOLIO->setGeometry(RectTwips(2650, 1180, 1200, 315));
    TDBFOLIO->setPatron(u"#########0"_s);
    TDBFOLIO->setValor(Decimal());
    CHKFECHA =
        Colocar<QCheckBox>(busqueda, "CHKFECHA", u"Considerar fecha?:"_s, RectTwips(4000, 1200, 1900, 300));
    Controles::Etiqueta(busqueda, "LblDesde", u"Desde:"_s, RectTwips(6000, 1220, 600, 300));
    dtpfecha = Controles::Fecha(busqueda, "dtpfecha", RectTwips(6600, 1180, 1500, 315));
    Controles::Etiqueta(busqueda, "LblHasta", u"Hasta:"_s, RectTwips(8200, 1220, 600, 300));
    dtpfechafin = Controles::Fecha(busqueda, "dtpfechafin", RectTwips(8800, 1180, 1500, 315));
    cmdbuscar = Controles::Boton(busqueda, "cmdbuscar", u"Buscar (F7)"_s, RectTwips(9900, 1500, 1700, 360));

    MSFGDocumentos = new QTableWidget(this);
    MSFGDocumentos->setObjectName(u"MSFGDocumentos"_s);
    MSFGDocumentos->setGeometry(RectTwips(120, 2500, 11760, 4500));
    MSFGDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFGDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFGDocumentos->verticalHeader()->hide();

    const int arriba = 7140;
    CmdNuevo = Controles::Boton(this, "CmdNuevo", u"&Nuevo (F2)"_s, RectTwips(120, arriba, 1600, 420));
    CmdVisualizar =
        Controles::Boton(this, "CmdVisualizar", u"&Visualizar (F3)"_s, RectTwips(1800, arriba, 1600, 420));
    CmdFacturar =
        Controles::Boton(this, "CmdFacturar", u"&Facturar (F4)"_s, RectTwips(3480, arriba, 1600, 420));
    CmdCancelar =
        Controles::Boton(this, "CmdCancelar", u"&Cancelar (F5)"_s, RectTwips(5160, arriba, 1600, 420));
    CmdEnviar = Controles::Boton(this, "CmdEnviar", u"&Enviar (F6)"_s, RectTwips(6840, arriba, 1600, 420));
    CmdSalir = Controles::Boton(this, "CmdSalir", u"Salir (ESC)"_s, RectTwips(10280, arriba, 1600, 420));

    connect(cmdbuscar, &QPushButton::clicked, this, &FrmGridCotizaciones::BuscarDocumentos);
    connect(CmdNuevo, &QPushButton::clicked, this, [this] { EjecutarAccion(u"Nuevo"_s); });
    connect(CmdVisualizar, &QPushButton::clicked, this, [this] { EjecutarAccion(u"ReImprimir"_s); });
    connect(CmdFacturar, &QPushButton::clicked, this, [this] { EjecutarAccion(u"Facturar"_s); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { EjecutarAccion(u"Cancelar"_s); });
    connect(CmdEnviar, &QPushButton::clicked, this, [this] { EjecutarAccion(u"Enviar"_s); });
    connect(CmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, CmdSalir);

    // The browser's customer: the two boxes and the address label, no key,
    // so the RFC box reads the customer of the RFC it holds.
    const auto escribir = [this](const CajaCliente::Datos &datos) {
        CajaCliente::De(txtNombreCliente)->Mostrar(datos.contribuyente, datos.id);
        CajaCliente::De(txtRFC)->Mostrar(datos.rfc, datos.id);
        LblDireccion->setText(datos.direccion);
    };
    const auto vaciar = [this] {
        CajaCliente::De(txtNombreCliente)->Vaciar();
        CajaCliente::De(txtRFC)->Vaciar();
        LblDireccion->setText(u"..."_s);
    };
    // Both boxes get the same m_borrando pointer, so one flag is seen by both while either is
    // being cleared. The RFC member differs only in listing RFCs and sorting by RFC.
    const auto reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };
    CajaCliente::Miembro nombre;
    nombre.escribir = escribir;
    nombre.vaciar = vaciar;
    nombre.reportar = reportar;
    CajaCliente::Instalar(txtNombreCliente, std::move(nombre), &m_borrando);
    CajaCliente::Miembro rfc;
    rfc.lista = CajaCliente::Lista::RFCs;
    rfc.ordenRfc = true;
    rfc.escribir = escribir;
    rfc.vaciar = vaciar;
    rfc.reportar = reportar;
    CajaCliente::Instalar(txtRFC, std::move(rfc), &m_borrando);

    // The grid is set up before the combos are filled, and the series list also resets both dates
    // to today.
    move(0, 0);
    ConfiguraMSFGDocumentos();
    LlenarComboClientes();
    LlenarComboSeries();
    ConfiguraBotones();
}

void FrmGridCotizaciones::ConfiguraBotones()
{
    CmdVisualizar->setVisible(true);
}

void FrmGridCotizaciones::ConfiguraMSFGDocumentos()
{
    const QStringList encabezados = {u"SERIE"_s,  u"FOLIO"_s,   u"UUID"_s,   u"FECHA"_s,
                                     u"NOMBRE"_s, u"ESTATUS"_s, u"CORREO"_s, u"SUCURSAL"_s};
    MSFGDocumentos->clear();
    MSFGDocumentos->setColumnCount(int(encabezados.size()));
    // One empty row stays even with no results, so callers test the folio cell rather than the row
    // count.
    MSFGDocumentos->setRowCount(1);
    MSFGDocumentos->setHorizontalHeaderLabels(encabezados);
    // Every column before ColSucursal gets a width: 3000 twips for the name and 1000 for the rest.
    for (int c = 0; c < ColSucursal; ++c)
        AnchoColumna(MSFGDocumentos, c, c == ColNombre ? 3000 : 1000);
    // The branch only keys the row's quote.
    MSFGDocumentos->setColumnHidden(ColSucursal, true);
    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
}

void FrmGridCotizaciones::LlenarComboClientes()
{
    // The RFC box fills first. The first failure is reported once and stops the loop, so after an
    // RFC failure the name box stays unfilled.
    for (QComboBox *caja : {txtRFC, txtNombreCliente}) {
        ErrorBD error;
        if (!CajaCliente::De(caja)->Llenar(QString(), &error)) {
            Reportar(u"LlenarComboClientes"_s, error);
            return;
        }
    }
}

void FrmGridCotizaciones::LlenarComboSeries()
{
    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
    TxtSerie->clear();
    // One item per branch in branch order, and a branch with no quote series adds an empty item.
    // The first branch's series is preselected.
    Consulta q(u"SELECT COALESCE(SERIECOTIZACIONES, '') FROM SUCURSALES ORDER BY SUCURSAL"_s);
    if (!q.Ejecutar()) {
        Reportar(u"LlenarComboSeries"_s, q.Error());
        return;
    }
    while (q.Siguiente())
        TxtSerie->addItem(q.Valor(0).toString());
    if (TxtSerie->count() > 0)
        TxtSerie->setCurrentIndex(0);
}

void FrmGridCotizaciones::EjecutarAccion(const QString &accion)
{
    struct Accion {
        QString palabra;
        void (FrmGridCotizaciones::*hacer)();
    };
    static const Accion acciones[] = {
        {u"Nuevo"_s, &FrmGridCotizaciones::NuevoDocumento},
        {u"ReImprimir"_s, &FrmGridCotizaciones::ReImprimirDocumento},
        {u"Facturar"_s, &FrmGridCotizaciones::FacturarDocumento},
        {u"Cancelar"_s, &FrmGridCotizaciones::CancelarDocumento},
        {u"Enviar"_s, &FrmGridCotizaciones::EnviarDocumento},
    };
    const auto it = std::find_if(std::begin(acciones), std::end(acciones),
                                 [&accion](const Accion &a) { return a.palabra == accion; });
    // An unknown word returns before the permission query, so it shows nothing.
    if (it == std::end(acciones))
        return;
    // Read at every action: a permission withdrawn meanwhile counts at once.
    ErrorBD error;
    // An empty optional means the query failed and is reported. False means no permission, shown
    // under the action's title.
    const std::optional<bool> permiso = PermisoCotizacion(&error);
    if (!permiso) {
        Reportar(u"EjecutarAccion"_s, error);
        return;
    }
    if (!*permiso) {
        Mensajes::Mostrar(MensajeSinPermiso, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          TituloAccion(accion));
        return;
    }
    (this->*(it->hacer))();
}

void FrmGridCotizaciones::BuscarDocumentos()
{
    FiltrosBusqueda filtros;
    filtros.rfc = txtRFC->currentText();
    filtros.nombre = txtNombreCliente->currentText();
    // The customer key is sent only when a list item is chosen. Text typed but not matched filters
    // by RFC and name alone.
    const int elegida = CajaCliente::De(txtNombreCliente)->Elegida();
    if (elegida >= 0)
        filtros.idCliente = txtNombreCliente->itemData(elegida);
    filtros.serie = TxtSerie->currentText();
    filtros.folio = TDBFOLIO->Valor().Redondear(0).Entero().value_or(0);
    filtros.conFecha = CHKFECHA->isChecked();
    filtros.desde = dtpfecha->date();
    filtros.hasta = dtpfechafin->date();
    const ConsultaBusqueda consulta = CondicionesBusqueda(filtros);
    // Each warning is shown, and an empty SQL means nothing runs and the grid keeps its previous
    // rows.
    for (const QString &aviso : consulta.avisos)
        Mensajes::Mostrar(aviso, Mensajes::Icono::Ninguno);
    if (!consulta.sql.isEmpty())
        LlenarGridDocumentos(consulta);
}

void FrmGridCotizaciones::VaciarGrid()
{
    MSFGDocumentos->clearContents();
    MSFGDocumentos->setRowCount(1);
}

void FrmGridCotizaciones::LlenarGridDocumentos(const ConsultaBusqueda &consulta)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Consulta q(consulta.sql);
    for (const QVariant &valor : consulta.valores)
        q << valor;
    if (!q.Ejecutar()) {
        QApplication::restoreOverrideCursor();
        Mensajes::Mostrar(q.Error().descripcion(), Mensajes::Icono::Critico);
        return;
    }
    // Every row is read before the grid is cleared, so a failing query leaves the old results in
    // place. Cells are read up to as many columns as EncabezadosBusqueda names.
    QList<QStringList> filas;
    while (q.Siguiente()) {
        QStringList celdas;
        for (int c = 0; c < EncabezadosBusqueda().size(); ++c) {
            const QVariant v = q.Valor(c);
            // A null cell is left empty, and column 3 holds the date in the list's text format.
            celdas << (v.isNull() ? QString() : c == 3 ? ModEstandar::TextoFechaLista(v) : v.toString());
        }
        filas << celdas;
    }
    // With no rows found the grid is left cleared with its single empty row.
    VaciarGrid();
    if (!filas.isEmpty()) {
        // Repainting is off while the cells are written, so the grid does not redraw per cell.
        MSFGDocumentos->setUpdatesEnabled(false);
        MSFGDocumentos->setRowCount(int(filas.size()));
        // PostgreSQL folds the aliases: the headings are written here.
        MSFGDocumentos->setHorizontalHeaderLabels(EncabezadosBusqueda());
        for (int r = 0; r < filas.size(); ++r)
            for (int c = 0; c < filas.at(r).size(); ++c)
                PonerCelda(MSFGDocumentos, r + 1, c, filas.at(r).at(c));
        MSFGDocumentos->setCurrentCell(0, 0);
        MSFGDocumentos->setUpdatesEnabled(true);
        ColoreaRenglonesGrid(MSFGDocumentos, QColor(221, 226, 230), QColor(255, 255, 255));
    }
    QApplication::restoreOverrideCursor();
}

bool FrmGridCotizaciones::Elegida(ClaveCotizacion &clave) const
{
    // currentRow() is -1 with no selection, which gives 0 here and returns false. An empty folio
    // cell also returns false, so the placeholder row is never taken as a quote.
    const int r = MSFGDocumentos->currentRow() + 1;
    if (r < 1 || Celda(MSFGDocumentos, r, ColFolio).trimmed().isEmpty())
        return false;
    // The hidden branch cell is taken as is, while the series is trimmed. A folio cell that is not
    // a whole number gives folio 0.
    clave.sucursal = Celda(MSFGDocumentos, r, ColSucursal);
    clave.serie = Celda(MSFGDocumentos, r, ColSerie).trimmed();
    clave.folio = qint32(NumeroCelda(MSFGDocumentos, r, ColFolio).Entero().value_or(0));
    return true;
}

void FrmGridCotizaciones::NuevoDocumento()
{
    ModVentanas::Mostrar(u"frmCotizaciones"_s);
}

void FrmGridCotizaciones::ReImprimirDocumento()
{
    ClaveCotizacion clave;
    if (!Elegida(clave))
        return;
    ErrorBD error;
    if (!ReimprimirCotizacion(clave, error))
        Reportar(u"ReImprimirDocumento"_s, error);
}

void FrmGridCotizaciones::FacturarDocumento()
{
    ClaveCotizacion clave;
    // An empty folio in the first row means the last search found nothing, so the check stops
    // before any query.
    if (Celda(MSFGDocumentos, 1, ColFolio).trimmed().isEmpty() || !Elegida(clave))
        return;
    ErrorBD error;
    // An empty optional means the line query failed; false means the quote has no lines to
    // invoice.
    const std::optional<bool> partidas = TienePartidas(clave, &error);
    if (!partidas) {
        Reportar(u"FacturarDocumento"_s, error);
        return;
    }
    if (!*partidas) {
        Mensajes::Mostrar(MensajeSinPartidas, Mensajes::Icono::Ninguno);
        return;
    }
    // The invoice window must be up before it is retitled and relabelled, and before the quote's
    // lines are passed into its grid.
    AnfitrionDocumento *factura = MostrarFactura(&error);
    if (!factura) {
        Reportar(u"FacturarDocumento"_s, error);
        return;
    }
    factura->PonerTipoDocumento(u"Factura"_s);
    if (auto *generar = factura->ventana()->findChild<QPushButton *>(u"cmdGenerar"_s))
        generar->setText(u"Generar Documento"_s);
    if (QPushButton *tickets = factura->cmdCargarTicket())
        tickets->setVisible(false);
    Pasar_Cotizacion_A_MSFGFactura(clave.serie, clave.folio, clave.sucursal);
}

void FrmGridCotizaciones::CancelarDocumento()
{
    ClaveCotizacion clave;
    if (!Elegida(clave))
        return;
    // Only a Sí answer goes on; any other answer leaves the quote as it is.
    if (Mensajes::Mostrar(PreguntaCancelar(clave.serie, clave.folio), Mensajes::Icono::Informacion,
                          Mensajes::Botones::SiNo, TituloCancelar) != Mensajes::Respuesta::Si)
        return;
    ErrorBD error;
    // A successful cancellation shows nothing. An already cancelled quote only warns, and a
    // database failure is reported.
    switch (CancelarCotizacion(clave, &error)) {
    case Cancelacion::Cancelada:
        break;
    case Cancelacion::YaCancelada:
        Mensajes::Mostrar(MensajeYaCancelada, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                          Mensajes::TituloAplicacion);
        break;
    case Cancelacion::Fallo:
        Reportar(u"CancelarDocumento"_s, error);
        break;
    }
}

void FrmGridCotizaciones::EnviarDocumento()
{
    ClaveCotizacion clave;
    if (!Elegida(clave))
        return;
    const int r = MSFGDocumentos->currentRow() + 1;
    // The address comes from the grid's CORREO cell as the search read it, not from the database.
    const QString correo = Celda(MSFGDocumentos, r, ColCorreo);
    if (correo.trimmed().isEmpty()) {
        Mensajes::Mostrar(MensajeSinCorreo, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          TituloSinCorreo);
        return;
    }
    QString pdf;
    QString mensaje;
    ErrorBD error;
    // A failure either carries a database error, which is reported, or a plain message, which is
    // shown under the no-mail title.
    if (!RutaPdfCotizacion(clave.serie, clave.folio, pdf, mensaje, error)) {
        if (error.hay())
            Reportar(u"EnviarDocumento"_s, error);
        else
            Mensajes::Mostrar(mensaje, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                              TituloSinCorreo);
        return;
    }
    // The subject is built from the series, the folio and the row's name cell, and the PDF found
    // above goes as the attachment.
    ModEstandar::CargaConfiguracionCorreo(
        correo, AsuntoCotizacion(clave.serie, clave.folio, Celda(MSFGDocumentos, r, ColNombre)), QString(),
        pdf, QString(), this);
}

void FrmGridCotizaciones::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}
