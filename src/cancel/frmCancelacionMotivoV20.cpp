/*
 * A dialog where the user picks why a document's folio fiscal is cancelled, can look up the
 * substituting folio fiscal, records the request and sends the cancellation. Mostrar reuses a
 * visible window for the same series, folio and table, or builds a new one; each is tracked in a
 * list of guarded pointers that the destructor prunes. The constructor lays out and wires the
 * controls, then calls Cargar, which shows the document and any stored request. Choosing a reason
 * enables the finder and the substitute box. Sending validates the input, saves through
 * SolicitudCancelacion, calls the PAC cancellation synchronously, reports the outcome and closes.
 */
#include "frmCancelacionMotivoV20.h"

#include "SolicitudCancelacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Foco.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/base/Mod_RegExp.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/shell/ModVentanas.h"
#include "pac/CodigosCancelacion.h"
#include "pac/Mod_MultiPacCancelacion.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;
using Mensajes::Icono;

namespace {

const QString TextoPatron =
    u"El Folio Fiscal que esta Ingresando, No cuenta con el Patrón recomendado por el SAT."_s;

// The windows currently shown. QPointer entries turn null once their window is deleted, and the
// destructor removes its own entry.
QList<QPointer<frmCancelacionMotivoV20>> &Abiertas()
{
    static QList<QPointer<frmCancelacionMotivoV20>> abiertas;
    return abiertas;
}

QString PatronUUID()
{
    // Patterns are initialized only when the list is too short to hold the UUID pattern's index.
    if (Mod_RegExp::Patrones.size() <= Mod_RegExp::PatronUUID)
        Mod_RegExp::InicializarPatrones();
    return Mod_RegExp::Patrones.value(Mod_RegExp::PatronUUID);
}

} // namespace

frmCancelacionMotivoV20::frmCancelacionMotivoV20(const Mod_Tablas_CancelacionV20::SolicitudMotivo &datos,
                                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_datos(datos)
{
    setObjectName(u"frmCancelacionMotivoV20"_s);
    setWindowTitle(u"Cancelación Motivo V2.0"_s);
    // Closing deletes the window, which runs the destructor and drops the window from Abiertas.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips(9600), Twips(6600));
    using namespace Controles;

    Etiqueta(this, "lblSucursal", u"Sucursal:"_s, RectTwips(240, 240, 1800, 285));
    txtSucursal = Caja(this, "txtSucursal", RectTwips(2100, 240, 1800, 315));
    Etiqueta(this, "lblSerie", u"Serie:"_s, RectTwips(4100, 240, 900, 285));
    txtSerie = Caja(this, "txtSerie", RectTwips(5000, 240, 1200, 315));
    Etiqueta(this, "lblFolio", u"Folio:"_s, RectTwips(6400, 240, 900, 285));
    TDBFolio = new CajaNumero(this);
    TDBFolio->setObjectName(u"TDBFolio"_s);
    TDBFolio->setPatron(u"####0"_s);
    TDBFolio->setGeometry(RectTwips(7300, 240, 1800, 315));
    Etiqueta(this, "lblTotal", u"Total Factura:"_s, RectTwips(240, 700, 1800, 285));
    TDBTotalFac = new CajaNumero(this);
    TDBTotalFac->setObjectName(u"TDBTotalFac"_s);
    TDBTotalFac->setPatron(u"###,###,##0.00##"_s);
    TDBTotalFac->setGeometry(RectTwips(2100, 700, 1800, 315));
    Etiqueta(this, "lblUUID", u"Folio Fiscal a Cancelar:"_s, RectTwips(240, 1160, 1800, 285));
    txtUUID = Caja(this, "txtUUID", RectTwips(2100, 1160, 7000, 315));
    // The document's own data comes from the caller and is shown read-only.
    for (QWidget *w : {static_cast<QWidget *>(txtSucursal), static_cast<QWidget *>(txtSerie),
                       static_cast<QWidget *>(TDBFolio), static_cast<QWidget *>(TDBTotalFac),
                       static_cast<QWidget *>(txtUUID)})
        w->setEnabled(false);

    Etiqueta(this, "lblMotivo", u"Motivo Cancelación:"_s, RectTwips(240, 1620, 1800, 285));
    cmbMotivoCancelacion = new QComboBox(this);
    cmbMotivoCancelacion->setObjectName(u"cmbMotivoCancelacion"_s);
    cmbMotivoCancelacion->setGeometry(RectTwips(2100, 1620, 7000, 315));
    for (const SolicitudCancelacion::Motivo &m : SolicitudCancelacion::Motivos())
        cmbMotivoCancelacion->addItem(m.texto);
    // No reason is selected at first. This runs before the signal is connected, so the handler
    // does not fire and both labels stay empty.
    cmbMotivoCancelacion->setCurrentIndex(-1);
    QFont negrita = font();
    negrita.setBold(true);
    const Aspecto azul{AzulMarino, negrita, {}, true};
    lblDescripcion = Etiqueta(this, "lblDescripcion", QString(), RectTwips(240, 2040, 8860, 600), azul);
    lblAccion = Etiqueta(this, "lblAccion", QString(), RectTwips(240, 2700, 8860, 800), azul);

    frameBuscador = Colocar<QGroupBox>(this, "frameBuscador", u"Buscador de Folios Fiscales:"_s,
                                       RectTwips(240, 3600, 9100, 900));
    // The finder and the substitute box stay disabled until a reason with 'sustituye' is chosen.
    frameBuscador->setEnabled(false);
    Etiqueta(frameBuscador, "lblSerieBuscar", u"Serie:"_s, RectTwips(120, 360, 700, 285));
    txtSerieBuscar = Caja(frameBuscador, "txtSerieBuscar", RectTwips(800, 360, 1200, 315), {}, 0,
                          FiltroTeclas::Mayusculas::Si);
    Etiqueta(frameBuscador, "lblFolioBuscar", u"Folio:"_s, RectTwips(2200, 360, 700, 285));
    TDBNFolioBuscar = new CajaNumero(frameBuscador);
    TDBNFolioBuscar->setObjectName(u"TDBNFolioBuscar"_s);
    TDBNFolioBuscar->setPatron(u"####0"_s);
    TDBNFolioBuscar->setGeometry(RectTwips(2900, 360, 1500, 315));
    // Zero is the "nothing entered" value, which ValidarBusquedaFolio rejects.
    TDBNFolioBuscar->setValor(Decimal());
    cmdbuscar = Boton(frameBuscador, "cmdbuscar", u"Buscar"_s, RectTwips(4600, 330, 1200, 375));

    Etiqueta(this, "lblUUIDSustituye", u"Folio Fiscal Sustitución:"_s, RectTwips(240, 4700, 1800, 285));
    txtUUIDSustituye = Caja(this, "txtUUIDSustituye", RectTwips(2100, 4700, 7000, 315), {}, 0,
                            FiltroTeclas::Mayusculas::Si);
    txtUUIDSustituye->setEnabled(false);
    // The dialog's eventFilter watches this box for clicks and for focus leaving it.
    txtUUIDSustituye->installEventFilter(this);
    // The folio fiscal is often looked up in another window: its check
    // waits until the user is back and moves on.
    Foco::ConReglaAlSalir(txtUUIDSustituye);

    cmdEnviarCancelacion =
        Boton(this, "cmdEnviarCancelacion", u"&Envíar a Cancelar Documento"_s, RectTwips(2100, 5500, 3600, 495));
    cmdSalir = BotonSalida(this, "cmdSalir", u"&Salir"_s, RectTwips(6000, 5500, 1800, 495));

    // Connected before Cargar runs, so selecting the stored reason there fires
    // cmbMotivoCancelacion_Click just like a user's choice.
    connect(cmbMotivoCancelacion, &QComboBox::currentIndexChanged, this,
            &frmCancelacionMotivoV20::cmbMotivoCancelacion_Click);
    connect(cmdbuscar, &QPushButton::clicked, this, &frmCancelacionMotivoV20::cmdbuscar_Click);
    connect(cmdEnviarCancelacion, &QPushButton::clicked, this, &frmCancelacionMotivoV20::cmdEnviarCancelacion_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);

    Cargar();
}

frmCancelacionMotivoV20::~frmCancelacionMotivoV20()
{
    // Removes this window's entry, so the list does not keep closed windows.
    Abiertas().removeAll(QPointer<frmCancelacionMotivoV20>(this));
}

frmCancelacionMotivoV20 *frmCancelacionMotivoV20::Abierta(const QString &serie, qint32 folio, const QString &tabla)
{
    // Both series are trimmed, so "A " and "A" find the same window. The folio and table must
    // match exactly.
    for (const QPointer<frmCancelacionMotivoV20> &v : std::as_const(Abiertas()))
        // A closed window is gone, though Qt deletes it only later.
        if (v && !v->isHidden() && v->m_datos.serie.trimmed() == serie.trimmed() && v->m_datos.folio == folio &&
            v->m_datos.tabla == tabla)
            return v;
    return nullptr;
}

frmCancelacionMotivoV20 *frmCancelacionMotivoV20::Mostrar(const Mod_Tablas_CancelacionV20::SolicitudMotivo &datos)
{
    frmCancelacionMotivoV20 *ventana = Abierta(datos.serie, datos.folio, datos.tabla);
    if (!ventana) {
        // The window active at this moment becomes the parent. A new window is registered only
        // here, not in its constructor.
        ventana = new frmCancelacionMotivoV20(datos, QApplication::activeWindow());
        Abiertas().append(ventana);
    }
    // Brought forward whether new or reused, so a second request for the same document just raises
    // the existing window.
    ModVentanas::Adelante(ventana);
    return ventana;
}

void frmCancelacionMotivoV20::Cargar()
{
    Mod_RegExp::InicializarPatrones();
    txtSucursal->setText(m_datos.sucursal);
    txtSerie->setText(m_datos.serie);
    TDBFolio->setValor(Decimal(m_datos.folio));
    TDBTotalFac->setValor(m_datos.total);
    txtUUID->setText(m_datos.uuid);
    // Runs after the document fields are set. A database error is shown, and the window then
    // carries no stored request.
    CargarSolicitudCancelacion();
}

void frmCancelacionMotivoV20::CargarSolicitudCancelacion()
{
    SolicitudCancelacion::Guardada guardada;
    ErrorBD error;
    if (!SolicitudCancelacion::Leer(m_datos.serie, m_datos.folio, guardada, error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"CargarSolicitudCancelacion"_s, ErrorManejado::De(error));
        return;
    }
    if (!guardada.existe)
        return;
    // A stored request relabels the send button but leaves it enabled, so the request can be sent
    // again and its row updated.
    cmdEnviarCancelacion->setText(u"Cancelada"_s);
    // The reason's handling empties the box: it is filled after.
    Mod_Helper_Pagos20::SeleccionarClaveComboEspacio(cmbMotivoCancelacion, guardada.motivo);
    txtUUIDSustituye->setText(guardada.uuidSustituye);
}

QString frmCancelacionMotivoV20::Clave() const
{
    // The key is taken from the selected item's text, which Motivos begins with the key.
    return Mod_Helper_Pagos20::ObtenerClaveComboEspacio(cmbMotivoCancelacion);
}

void frmCancelacionMotivoV20::cmbMotivoCancelacion_Click()
{
    // Any change of reason discards the substitute entered so far, including the one Cargar is
    // about to restore.
    txtUUIDSustituye->clear();
    const SolicitudCancelacion::Motivo *motivo = SolicitudCancelacion::MotivoDe(Clave());
    // When no reason matches the key, only the labels are cleared. The enabled state of the finder
    // and the box is left as it was.
    if (!motivo) {
        lblDescripcion->clear();
        lblAccion->clear();
        return;
    }
    lblDescripcion->setText(motivo->descripcion);
    lblAccion->setText(motivo->accion);
    txtUUIDSustituye->setEnabled(motivo->sustituye);
    frameBuscador->setEnabled(motivo->sustituye);
    // Leaving a replacing reason also empties the finder's inputs and sets its folio back to zero.
    if (!motivo->sustituye) {
        txtSerieBuscar->clear();
        TDBNFolioBuscar->setValor(Decimal());
    }
}

bool frmCancelacionMotivoV20::ValidarBusquedaFolio()
{
    // Only a nonzero folio passes. Zero, the initial value, shows the message and stops the
    // search.
    if (TDBNFolioBuscar->Valor() != Decimal()) // the series may be empty
        return true;
    Mensajes::Mostrar(u"Debe Ingresar Serie y Folio Interno del Documento al que desea Traerse su Folio Fiscal."_s,
                      Icono::Ninguno);
    return false;
}

void frmCancelacionMotivoV20::cmdbuscar_Click()
{
    if (!ValidarBusquedaFolio())
        return;
    SolicitudCancelacion::Busqueda resultado;
    QString uuid;
    ErrorBD error;
    // A folio with no integer value becomes 0. Buscar trims the series itself.
    const qint32 folio = qint32(TDBNFolioBuscar->Valor().Entero().value_or(0));
    if (!SolicitudCancelacion::Buscar(txtSerieBuscar->text(), folio, resultado, uuid, error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"cmdbuscar_Click"_s, ErrorManejado::De(error));
        return;
    }
    switch (resultado) {
    case SolicitudCancelacion::Busqueda::Encontrado:
        txtUUIDSustituye->setText(uuid);
        return;
    case SolicitudCancelacion::Busqueda::NoEncontrado:
        Mensajes::Mostrar(
            u"Es posible que el Documento no Exista o que sea un Documento en Proceso de Cancelación."_s,
            Icono::Ninguno);
        break;
    case SolicitudCancelacion::Busqueda::SinFolioFiscal:
        Mensajes::Mostrar(u"El Documento que Consultó, No cuenta con un Folio Fiscal. (UUID)"_s, Icono::Ninguno);
        break;
    }
    // Reached only after a failed lookup, so a stale folio fiscal never stays in the box.
    txtUUIDSustituye->clear();
}

bool frmCancelacionMotivoV20::eventFilter(QObject *objeto, QEvent *evento)
{
    // A click removes the field's error mark, which ValidarMotivo may have set. Leaving the box
    // while the window is shown checks its pattern.
    if (objeto == txtUUIDSustituye) {
        if (evento->type() == QEvent::MouseButtonPress)
            ModEstandar::MarcarCampo(txtUUIDSustituye, false);
        else if (isVisible() && Foco::SalidaReal(objeto, evento))
            txtUUIDSustituye_Validar();
    }
    // The event is always passed on, so the box still gets its clicks and focus changes.
    return QDialog::eventFilter(objeto, evento);
}

void frmCancelacionMotivoV20::txtUUIDSustituye_Validar()
{
    // Only warns: the text stays in the box, and sending checks it again in ValidarMotivo.
    if (!Mod_RegExp::ValidarControlPatron(txtUUIDSustituye, PatronUUID()))
        Mensajes::Mostrar(TextoPatron, Icono::Ninguno);
}

bool frmCancelacionMotivoV20::ValidarMotivo()
{
    const QString clave = Clave();
    // The checks run in order: a known reason, then a substitute for reason 01, then the
    // substitute's pattern. The first failure stops the send.
    if (!SolicitudCancelacion::MotivoDe(clave)) {
        Mensajes::Mostrar(u"Seleccione un Tipo de Motivo para realizar la Cancelación."_s, Icono::Exclamacion);
        return false;
    }
    // Only reason 01 demands a substitute. For the other reasons the box is disabled, and whatever
    // it holds still goes to the pattern check below.
    if (clave == u"01"_s && txtUUIDSustituye->text().isEmpty()) {
        ModEstandar::MarcarCampo(txtUUIDSustituye, true);
        Mensajes::Mostrar(u"Debe Ingresar un Folio Fiscal que va a Sustituir el Documento que Cancelara."_s,
                          Icono::Exclamacion);
        txtUUIDSustituye->setFocus();
        return false;
    }
    if (!Mod_RegExp::ValidarControlPatron(txtUUIDSustituye, PatronUUID())) {
        Mensajes::Mostrar(TextoPatron, Icono::Ninguno);
        return false;
    }
    return true;
}

void frmCancelacionMotivoV20::cmdEnviarCancelacion_Click()
{
    // Returns at once while a send is in progress or when validation fails, and nothing is saved
    // then.
    if (m_enviando || !ValidarMotivo())
        return;
    SolicitudCancelacion::Solicitud s;
    s.sucursal = txtSucursal->text();
    s.serie = txtSerie->text();
    // Folio and receiver RFC come from the caller's data; the other fields come from the controls
    // that show it.
    s.folio = m_datos.folio;
    s.rfcReceptor = m_datos.rfcReceptor;
    s.motivo = Clave();
    s.uuid = txtUUID->text();
    s.uuidSustituye = txtUUIDSustituye->text();
    s.total = TDBTotalFac->Valor();
    bool actualizada = false;
    ErrorBD error;
    QString ruta;
    // The request row is written before the path is built. If RutaSolicitud fails, the saved row
    // stays and the PAC is not called.
    if (!SolicitudCancelacion::Guardar(s, actualizada, error) ||
        !SolicitudCancelacion::RutaSolicitud(m_datos.serie, m_datos.folio, m_datos.tabla, ruta, error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"cmdEnviarCancelacion_Click"_s, ErrorManejado::De(error));
        return;
    }
    // The window's CancelarMultiPac is used when it is set; otherwise Mod_MultiPac's is used.
    const auto &cancelar = CancelarMultiPac ? CancelarMultiPac : Mod_MultiPac::CancelarMultiPac;
    // The window stays open while the PAC and the authority answer: a second
    // click must not send the document again.
    m_enviando = true;
    cmdEnviarCancelacion->setEnabled(false);
    // The call is synchronous: the button is re-enabled and the flag cleared only after it
    // returns.
    const bool cancelado = cancelar(ruta, m_datos.serie, m_datos.folio, m_datos.tabla);
    cmdEnviarCancelacion->setEnabled(true);
    m_enviando = false;

    const QString titulo = u"Cancelación de "_s + m_datos.tabla;
    if (cancelado) {
        Mensajes::Mostrar(u"CFDI Cancelado"_s, Icono::Informacion, Mensajes::Botones::Aceptar, titulo);
    } else {
        // On failure, the document's first row ordered by UUID decides the message. An in-process
        // code shows the receiver notice, while a failed query, no row or any other code shows the
        // critical message.
        Consulta q(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ? ORDER BY UUID"_s);
        q << m_datos.serie << m_datos.folio;
        const bool enProceso = q.Ejecutar() && q.Siguiente() && CodigosCancelacion::EsEnProceso(q.Valor(0).toString());
        if (enProceso)
            Mensajes::Mostrar(CodigosCancelacion::TextoEnProcesoReceptor, Icono::Informacion,
                              Mensajes::Botones::Aceptar, titulo);
        else
            Mensajes::Mostrar(u"No se pudo Cancelar el CFDI"_s, Icono::Critico);
    }
    // Closes after every send attempt, successful or not, which deletes the window.
    close();
}
