/*
 * Builds one document browser from a Miembro and runs its searches and commands. The constructor
 * lays out the controls in twips, with each frame's children placed relative to the frame. It
 * wires the buttons to BuscarDocumentos or EjecutarOpcion, then fills the customer boxes and
 * series list. A search may switch TablaDocumento to the table a typed series names, reads rows
 * through BusquedaDocumentos, and only on success sets TablaMostrada and fills the grid. The
 * commands read series and folio from the current row and pass them, with the kind of
 * TablaMostrada, to the static hooks that all browsers share; an empty hook makes its command do
 * nothing.
 */
#include "FrmGridDocumentos.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/shell/ModPermisos.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/GridDocumento.h"
#include "output/Reporte.h"
#include "sales/pos/RejillaTickets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

const QString MensajeSinPermiso = u"No tiene permiso para esta opción"_s;

} // namespace

// Both tables start as the member's own, so until a search reads another table, TablaMostrada ==
// M.tabla and e-mail uses the member's folder finder.
FrmGridDocumentos::FrmGridDocumentos(Miembro miembro, QWidget *parent)
    : QWidget(parent), M(std::move(miembro)), TablaDocumento(M.tabla), TablaMostrada(M.tabla)
{
    setObjectName(QString::fromLatin1(M.nombre));
    setWindowTitle(M.caption);
    // A fixed frame without control box, minimise or maximise buttons.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(10395), Twips(5895));

    Label3 = Controles::Etiqueta(this, "Label3", M.titulo, RectTwips(120, 60, 10155, 400),
                                 {.letra = Controles::LetraTitulo(this)});
    LblBusquedaPor =
        Controles::Etiqueta(this, "LblBusquedaPor", M.busquedaPor, RectTwips(120, 480, 4000, 300));

    Frame1 = Colocar<QGroupBox>(this, "Frame1", QString(), RectTwips(120, 780, 5600, 1260));
    Controles::Etiqueta(Frame1, "lblRFC", u"RFC:"_s, RectTwips(120, 200, 1800, 300));
    txtRFC = Controles::ListaEditable(Frame1, "txtRFC", RectTwips(1950, 160, 2200, 315),
                                      u"Escriba y Busque a su Cliente por su RFC"_s);
    Controles::Etiqueta(Frame1, "lblNombreCliente", u"Nombre/Razón Social:"_s,
                        RectTwips(120, 560, 1800, 300));
    txtNombreCliente = Controles::ListaEditable(Frame1, "txtNombreCliente", RectTwips(1950, 520, 3500, 315),
                                                u"Escriba y Busque a su Cliente por su Nombre"_s);
    LblDireccion = Controles::Etiqueta(Frame1, "LblDireccion", QString(), RectTwips(120, 900, 5350, 300));

    Frame2 = Colocar<QGroupBox>(this, "Frame2", QString(), RectTwips(5800, 780, 4475, 600));
    Controles::Etiqueta(Frame2, "lblSerie", u"Serie:"_s, RectTwips(120, 200, 600, 300));
    TxtSerie = Controles::ListaEditable(Frame2, "TxtSerie", RectTwips(720, 160, 1300, 315));
    Controles::Etiqueta(Frame2, "lblFolio", u"Folio:"_s, RectTwips(2150, 200, 600, 300));
    TDBFOLIO = new CajaNumero(Frame2);
    TDBFOLIO->setObjectName(u"TDBFOLIO"_s);
    TDBFOLIO->setGeometry(RectTwips(2750, 160, 1600, 315));
    TDBFOLIO->setPatron(u"####0"_s);
    // Without folioAcotado no limits are set here, and the box keeps whatever range CajaNumero
    // starts with.
    if (M.folioAcotado) {
        TDBFOLIO->setMinimo(Decimal(-99999));
        TDBFOLIO->setMaximo(Decimal(99999));
    }
    TDBFOLIO->setValor(Decimal(0));

    Frame3 = Colocar<QGroupBox>(this, "Frame3", QString(), RectTwips(5800, 1440, 4475, 600));
    CHKFECHA = Colocar<QCheckBox>(Frame3, "CHKFECHA", u"Considerar fecha?:"_s, RectTwips(60, 60, 1900, 240));
    Controles::Etiqueta(Frame3, "lblDesde", u"Desde:"_s, RectTwips(60, 300, 600, 240));
    dtpfecha = Controles::Fecha(Frame3, "dtpfecha", RectTwips(660, 270, 1500, 300));
    Controles::Etiqueta(Frame3, "lblHasta", u"Hasta:"_s, RectTwips(2250, 300, 600, 240));
    dtpfechafin = Controles::Fecha(Frame3, "dtpfechafin", RectTwips(2850, 270, 1500, 300));
    cmdbuscar = Controles::Boton(Frame3, "cmdbuscar", u"Buscar (F7)"_s, RectTwips(2250, 20, 2100, 240));

    MSFGDocumentos = RejillaTickets::Rejilla(this, "MSFGDocumentos", RectTwips(120, 2100, 10155, 3180));

    CmdNuevo = Controles::Boton(this, "CmdNuevo", u"&Nuevo (F2)"_s, RectTwips(120, 5370, 1600, 420));
    CmdVisualizar =
        Controles::Boton(this, "CmdVisualizar", u"&Visualizar (F3)"_s, RectTwips(1830, 5370, 1600, 420));
    CmdXML = Controles::Boton(this, "CmdXML", u"&XML (F4)"_s, RectTwips(3540, 5370, 1600, 420));
    CmdCancelar =
        Controles::Boton(this, "CmdCancelar", u"&Cancelar (F5)"_s, RectTwips(5250, 5370, 1600, 420));
    CmdEnviar = Controles::Boton(this, "CmdEnviar", u"&Enviar (F6)"_s, RectTwips(6960, 5370, 1600, 420));
    CmdSalir = Controles::Boton(this, "CmdSalir", u"Salir (ESC)"_s, RectTwips(8675, 5370, 1600, 420));

    connect(cmdbuscar, &QPushButton::clicked, this, &FrmGridDocumentos::BuscarDocumentos);
    connect(CmdNuevo, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"Nuevo"_s); });
    connect(CmdVisualizar, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"ReImprimir"_s); });
    connect(CmdXML, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"XML"_s); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"Cancelar"_s); });
    connect(CmdEnviar, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"Enviar"_s); });
    connect(CmdSalir, &QPushButton::clicked, this, &QWidget::close);
    // Reporte::Detallado is a global shared with every printout, so each opening resets it to 0 to
    // match the box, which starts unchecked.
    if (M.detallado) {
        chkReporteDetallado = Colocar<QCheckBox>(this, "chkReporteDetallado", u"Incluir detalles en PDF"_s,
                                                 RectTwips(4200, 480, 2600, 280));
        connect(chkReporteDetallado, &QCheckBox::toggled, this,
                [](bool marcada) { Reporte::Detallado = marcada ? 1 : 0; });
        Reporte::Detallado = 0;
    }
    if (M.peticiones) {
        CmdPeticiones =
            Controles::Boton(this, "CmdPeticiones", u"Consultas"_s, RectTwips(6960, 440, 1600, 320));
        connect(CmdPeticiones, &QPushButton::clicked, this,
                [] { ModVentanas::Mostrar(u"frmConsultaCancelacion"_s); });
    }
    if (M.estatusSAT) {
        cmdEstatusSAT =
            Controles::Boton(this, "cmdEstatusSAT", u"Estatus SAT"_s, RectTwips(8675, 440, 1600, 320));
        connect(cmdEstatusSAT, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"EstatusSAT"_s); });
    }
    SalirConEsc(this, CmdSalir);

    // Both boxes choose the one customer the search filters by; the RFCs
    // are listed in their own order.
    CajaCliente::InstalarPar(txtRFC, txtNombreCliente, LblDireccion, &BorrandoTexto,
                             [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); },
                             {.ordenRfc = true}, {});

    // LlenarCombosClientes reaches the boxes through CajaCliente::De, so it runs after
    // InstalarPar. ActualizarComandos runs last, once the optional buttons exist or have stayed
    // null.
    move(0, 0);
    ConfiguraMSFGDocumentos();
    LlenarCombosClientes();
    InicializarFiltros();
    ActualizarComandos();
}

// Run again on each showing, because hooks and window registrations may have been filled since the
// window was built.
void FrmGridDocumentos::showEvent(QShowEvent *evento)
{
    ActualizarComandos();
    QWidget::showEvent(evento);
}

void FrmGridDocumentos::ActualizarComandos()
{
    // The cancellation may have registered after the window was made.
    CmdCancelar->setEnabled(bool(CancelarDocumento));
    if (CmdPeticiones)
        CmdPeticiones->setEnabled(ModVentanas::Registrada(u"frmConsultaCancelacion"_s));
}

// Seven columns. EnviarCorreoDocumento reads index 6 as the e-mail and index 4 as the name;
// LlenarMSFGDocumentos later replaces the header texts with BusquedaDocumentos::Columnas.
void FrmGridDocumentos::ConfiguraMSFGDocumentos()
{
    RejillaTickets::Configurar(MSFGDocumentos, {{"SERIE", 1000},
                                                {"FOLIO", 1000},
                                                {"UUID", 1000},
                                                {"FECHA", 1000},
                                                {"NOMBRE", 3000},
                                                {"ESTATUS", 1000},
                                                {"CORREO", 1000}});
}

// The first box that fails to fill is reported and ends the loop, so after an RFC failure the name
// box stays unfilled.
void FrmGridDocumentos::LlenarCombosClientes()
{
    LblDireccion->clear();
    for (QComboBox *caja : {txtRFC, txtNombreCliente}) {
        ErrorBD error;
        if (!CajaCliente::De(caja)->Llenar(QString(), &error)) {
            Reportar(u"LlenarCombosClientes"_s, error);
            return;
        }
    }
}

// Both dates start at today. A failed series read is reported and leaves the list empty; otherwise
// the first series is chosen so that a search has one.
void FrmGridDocumentos::InicializarFiltros()
{
    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
    TxtSerie->clear();
    QStringList series;
    ErrorBD error;
    if (!BusquedaDocumentos::Series(M.columnaSeries, series, error)) {
        Reportar(u"InicializarFiltros"_s, error);
        return;
    }
    TxtSerie->addItems(series);
    if (!series.isEmpty())
        TxtSerie->setCurrentIndex(0);
}

void FrmGridDocumentos::BuscarDocumentos()
{
    if (M.tablaPorSerie) {
        ErrorBD error;
        // On failure nothing is searched, and neither the grid nor TablaMostrada changes.
        if (!BusquedaDocumentos::TablaDeSerie(TxtSerie->currentText(), TablaDocumento, error,
                                              M.seriesQueNombran)) {
            Reportar(u"BuscarDocumentos"_s, error);
            return;
        }
    }
    BusquedaDocumentos::Criterios c;
    // A customer filters only when both boxes show text; a blank in either searches all customers.
    c.hayCliente =
        !txtRFC->currentText().trimmed().isEmpty() && !txtNombreCliente->currentText().trimmed().isEmpty();
    const int elegida = CajaCliente::De(txtNombreCliente)->Elegida();
    // With no chosen item (-1), idCliente keeps its default in Criterios.
    if (elegida >= 0)
        c.idCliente = txtNombreCliente->itemData(elegida).toInt();
    c.serie = TxtSerie->currentText();
    c.porFecha = CHKFECHA->isChecked();
    c.desde = dtpfecha->date();
    c.hasta = dtpfechafin->date();
    c.folio = TDBFOLIO->ValorOpcional();
    const BusquedaDocumentos::Busqueda busqueda = BusquedaDocumentos::BuscarDocumentos(TablaDocumento, c);
    for (const QString &mensaje : busqueda.mensajes)
        Mensajes::Mostrar(mensaje, Mensajes::Icono::Ninguno);
    // An empty SQL means the criteria gave nothing to run; the messages shown above say why.
    if (busqueda.sql.isEmpty())
        return;
    QList<BusquedaDocumentos::Renglon> renglones;
    ErrorBD error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (BusquedaDocumentos::LeerDocumentos(busqueda, renglones, error)) {
        // TablaMostrada changes only when the read succeeds, so the commands keep using the kind
        // of the rows still on display.
        TablaMostrada = TablaDocumento;
        LlenarMSFGDocumentos(renglones);
    }
    QGuiApplication::restoreOverrideCursor();
    // The wait cursor is restored before the message box so the box does not show it.
    if (error.hay())
        Mensajes::Mostrar(error.descripcion(), Mensajes::Icono::Critico);
    // The rows as they stand.
    if (error.hay() && M.colorearSiempre)
        ColoreaRenglonesGrid(MSFGDocumentos);
}

// Updates stay off while the grid is emptied and refilled, to avoid a repaint per item.
void FrmGridDocumentos::LlenarMSFGDocumentos(const QList<BusquedaDocumentos::Renglon> &renglones)
{
    MSFGDocumentos->setUpdatesEnabled(false);
    VaciarGrid(MSFGDocumentos);
    if (!renglones.isEmpty()) {
        const int columnas = int(BusquedaDocumentos::Columnas.size());
        MSFGDocumentos->setRowCount(int(renglones.size()));
        for (int c = 0; c < columnas; ++c)
            MSFGDocumentos->horizontalHeaderItem(c)->setText(
                QString::fromLatin1(BusquedaDocumentos::Columnas[c]));
        // Each item is made in its row's colour: colouring ten thousand rows
        // afterwards changed every item once more.
        for (qsizetype i = 0; i < renglones.size(); ++i) {
            // Rows alternate from the top. For example, i = 0 takes ColorRenglonNon, i = 1 takes
            // ColorRenglonPar and i = 2 takes ColorRenglonNon again.
            const QColor &color = i % 2 == 0 ? ColorRenglonNon : ColorRenglonPar;
            for (int c = 0; c < columnas; ++c) {
                auto *item = new QTableWidgetItem(renglones.at(i)[c]);
                item->setBackground(color);
                MSFGDocumentos->setItem(int(i), c, item);
            }
        }
        // The base colour is set to ColorRenglonNon so the area below the last row matches the
        // first row's colour.
        QPalette paleta = MSFGDocumentos->palette();
        paleta.setColor(QPalette::Base, ColorRenglonNon);
        MSFGDocumentos->setPalette(paleta);
        MSFGDocumentos->setCurrentCell(0, 0);
    }
    MSFGDocumentos->setUpdatesEnabled(true);
    // With no rows, only colorearSiempre members colour the empty grid.
    if (M.colorearSiempre && renglones.isEmpty())
        ColoreaRenglonesGrid(MSFGDocumentos);
}

bool FrmGridDocumentos::DocumentoElegido(QString &serie, qint32 &folio) const
{
    // currentRow() is -1 with no current row, which gives r = 0 and is refused. The +1 matches the
    // row numbering that Celda and NumeroCelda take.
    const int r = MSFGDocumentos->currentRow() + 1;
    if (r < 1 || Celda(MSFGDocumentos, r, 1).trimmed().isEmpty())
        return false;
    serie = Celda(MSFGDocumentos, r, 0);
    // A folio cell that is not an integer gives folio 0.
    folio = qint32(NumeroCelda(MSFGDocumentos, r, 1).Entero().value_or(0));
    return true;
}

bool FrmGridDocumentos::Permitido(const QString &titulo)
{
    // Permissions are read again on each call, so a change made while the window is open applies
    // to the next command.
    const ModPermisos::Permisos permisos = ModPermisos::Leer(ModEstandar::UsuarioSesion);
    if (permisos.estado == ModPermisos::Permisos::Estado::Fallo) {
        ModEstandar::MostrarErrorBaseDatos(this, u"EjecutarOpcion"_s, permisos.error);
        return false;
    }
    // Only a value of exactly 1 allows the action; any other value shows the refusal under
    // 'titulo'.
    if (permisos.Valor(M.columnaPermiso) == 1)
        return true;
    Mensajes::Mostrar(MensajeSinPermiso, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, titulo);
    return false;
}

void FrmGridDocumentos::EjecutarOpcion(const QString &opcion)
{
    // "Nuevo" and "Enviar" are handled first: "Nuevo" needs no row, and "Enviar" reads the row
    // itself.
    if (opcion == u"Nuevo"_s) {
        if (Permitido(u"Generar Nuevo Documentos"_s))
            NuevoDocumento();
        return;
    }
    if (opcion == u"Enviar"_s) {
        EnviarCorreoDocumento();
        return;
    }
    QString serie;
    qint32 folio = 0;
    if (!DocumentoElegido(serie, folio))
        return;
    // The kind comes from TablaMostrada, not TablaDocumento. If a search switched TablaDocumento
    // but its read failed, the rows on display still come from the old table.
    const QString tipo = BusquedaDocumentos::TipoDeTabla(TablaMostrada);
    if (opcion == u"EstatusSAT"_s) {
        if (ConsultaEstatusSAT)
            ConsultaEstatusSAT(serie, folio, u"PASIVA"_s);
    } else if (opcion == u"ReImprimir"_s) {
        if (VisualizarCFDI)
            VisualizarCFDI(serie, folio, tipo, this);
    } else if (opcion == u"XML"_s) {
        if (GeneraDuplicadoXML)
            GeneraDuplicadoXML(serie, folio, tipo, this);
    } else if (opcion == u"Cancelar"_s) {
        if (!CancelarDocumento)
            return;
        // Each check returns before the next, so a kind that cannot be cancelled is refused before
        // permissions are read.
        if (!BusquedaDocumentos::SeCancela(TablaMostrada)) {
            Mensajes::Mostrar(BusquedaDocumentos::MensajeSinCancelacion(TablaMostrada, serie, folio),
                              Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                              BusquedaDocumentos::TituloCancelacion);
            return;
        }
        // A fiscal cancellation at the authority moves stock: the browser's
        // own permission, read now.
        if (!Permitido(BusquedaDocumentos::TituloCancelacion))
            return;
        // After a cancellation the list is read again, so the row shows its new status.
        if (CancelarDocumento(serie, folio, tipo))
            BuscarDocumentos();
    }
}

// The window is opened by name. When it opens and documentoNuevo is set, that text is chosen in
// its cmbDocumento; a window without that child is left as it opened.
void FrmGridDocumentos::NuevoDocumento()
{
    QWidget *ventana = ModVentanas::Mostrar(M.ventanaNueva);
    if (!ventana || M.documentoNuevo.isEmpty())
        return;
    if (auto *documento = ventana->findChild<QComboBox *>(u"cmbDocumento"_s))
        documento->setCurrentText(M.documentoNuevo);
}

void FrmGridDocumentos::EnviarCorreoDocumento()
{
    QString serie;
    qint32 folio = 0;
    if (!DocumentoElegido(serie, folio))
        return;
    const int r = MSFGDocumentos->currentRow() + 1;
    // Column 6 holds the customer's e-mail; a blank one stops here with the user message.
    const QString correo = Celda(MSFGDocumentos, r, 6);
    if (correo.trimmed().isEmpty()) {
        Mensajes::Mostrar(CorreoDocumento::MensajeSinCorreo, Mensajes::Icono::Informacion,
                          Mensajes::Botones::Aceptar, CorreoDocumento::TituloCorreo);
        return;
    }
    CorreoDocumento::Adjuntos adjuntos;
    QString mensaje;
    ErrorBD error;
    // The member's own folder finder applies only while the rows come from its table; rows from a
    // table a series named use the printouts' folder.
    const CorreoDocumento::BuscarCarpeta carpeta =
        TablaMostrada == M.tabla ? M.carpeta
                                 : CorreoDocumento::BuscarCarpeta(&CorreoDocumento::CarpetaDocumentos);
    // A failed read reports the database error; any other refusal shows Preparar's message to the
    // user.
    if (!CorreoDocumento::Preparar(carpeta, serie, folio, adjuntos, mensaje, error)) {
        if (error.hay())
            Reportar(u"EnviarCorreoDocumento"_s, error);
        else
            Mensajes::Mostrar(mensaje, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                              CorreoDocumento::TituloCorreo);
        return;
    }
    if (!CargaConfiguracionCorreo)
        return;
    // Series, trimmed, joined to the folio and then the name column. For example, series "A " with
    // folio 15 and name "X" gives "Documento CFDi/A15 X".
    const QString asunto = u"Documento CFDi/"_s + serie.trimmed() + QString::number(folio) + u" "_s +
                           Celda(MSFGDocumentos, r, 4).trimmed();
    // 'adjuntos' lives until the function returns, so its temporary folder still holds the XML
    // copy while the message is sent.
    if (!CargaConfiguracionCorreo(correo, asunto, QString(), adjuntos.pdf, adjuntos.xml, this))
        return;
    // The document is marked as sent only when the hook reports the message went out; a failed
    // mark is reported even though the mail was sent.
    if (!CorreoDocumento::MarcarEnviado(serie, folio, error))
        Reportar(u"EnviarCorreoDocumento"_s, error);
}

// All database errors go through ErrorManejado before they are shown, with 'donde' naming the
// step.
void FrmGridDocumentos::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}
