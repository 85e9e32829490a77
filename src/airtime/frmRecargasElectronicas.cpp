/*
 * Builds the top-up entry dialog. Form_Load fills the carriers from COMPANIAS and refuses the
 * window, closing it afterwards, when the ticket has no pending lines or the check fails. Choosing
 * a carrier fills the amount list, each item carrying its COMPANIAS.ARTICULO as data, which
 * cmbArticulo_Click copies into ArticuloRecarga. Aceptar checks the two ten-digit numbers, the
 * carrier and the product. It then passes folio, carrier, product and number to
 * EnvioRecarga::Enviar along with a yes/no prompt, and shows any message returned. In new-sale
 * mode, both Aceptar and Salir clear UltimoFolioTicket and restart an open counter sale before
 * closing.
 */
#include "frmRecargasElectronicas.h"

#include "EnvioRecarga.h"

#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/shell/ModVentanas.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/frmVentaMostrador.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

const QColor Amarillo(255, 255, 128);
const QColor Azul(0, 0, 255);

void Pintar(QWidget *control, const QColor &color)
{
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Base, color);
    control->setPalette(paleta);
}

bool DiezDigitos(const QString &texto)
{
    // \A and \z anchor the whole text: "5512345678" passes, while "55123456789" (11 digits) or
    // "551234567 " fail.
    static const QRegularExpression digitos(u"\\A[0-9]{10}\\z"_s);
    return digitos.match(texto).hasMatch();
}

void Aviso(const QString &texto)
{
    // No icon and no title are given.
    Mensajes::Mostrar(texto, Mensajes::Icono::Ninguno, Mensajes::Botones::Aceptar);
}

} // namespace

frmRecargasElectronicas::frmRecargasElectronicas(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"frmRecargasElectronicas"_s);
    setWindowTitle(u"Recargas Electrónicas"_s);
    setFixedSize(Twips(4500), Twips(5100));

    QFont titulo = font();
    titulo.setBold(true);
    titulo.setPointSize(12);
    const Aspecto azul{.color = Azul, .letra = titulo, .alineacion = Qt::AlignHCenter};
    LblFormasDePago =
        Etiqueta(this, "LblFormasDePago", u"Número Telefónico"_s, RectTwips(120, 120, 4200, 330), azul);
    txtNumero = Caja(this, "txtNumero", RectTwips(600, 480, 3240, 420), u"Número telefónico a recargar"_s, 10,
                     FiltroTeclas::Mayusculas::Si, &frmRecargasElectronicas::SoloNumerosLetras);
    Label1 = Etiqueta(this, "Label1", u"Confirmar Número"_s, RectTwips(120, 1020, 4200, 330), azul);
    txtConfirmacion = Caja(this, "txtConfirmacion", RectTwips(600, 1380, 3240, 420), u"El número otra vez"_s,
                           10, FiltroTeclas::Mayusculas::Si, &frmRecargasElectronicas::SoloNumerosLetras);
    for (QLineEdit *caja : {txtNumero, txtConfirmacion}) {
        caja->setAlignment(Qt::AlignRight);
        caja->setFont(titulo);
    }
    Label2 = Etiqueta(this, "Label2", u"Compañia"_s, RectTwips(120, 1920, 4200, 330), azul);
    cmbCompania = new QComboBox(this);
    cmbCompania->setObjectName(u"cmbCompania"_s);
    cmbCompania->setGeometry(RectTwips(600, 2280, 3240, 360));
    lblarticulo = Etiqueta(this, "lblarticulo", u"Articulo"_s, RectTwips(120, 2760, 4200, 330), azul);
    cmbArticulo = new QComboBox(this);
    cmbArticulo->setObjectName(u"cmbArticulo"_s);
    cmbArticulo->setGeometry(RectTwips(600, 3120, 3240, 360));
    // Hidden until a carrier is chosen; cmbCompania_Click shows them.
    lblarticulo->hide();
    cmbArticulo->hide();

    CmdGuardar =
        Boton(this, "CmdGuardar", u"Aceptar"_s, RectTwips(600, 4200, 1455, 495), u"Enviar la recarga"_s);
    cmdCancelar =
        Boton(this, "cmdCancelar", u"Salir"_s, RectTwips(2385, 4200, 1455, 495), u"Salir sin enviar"_s);

    // currentIndexChanged also fires on changes made in code, so the filling methods block these
    // signals while they clear and refill.
    connect(cmbCompania, &QComboBox::currentIndexChanged, this, &frmRecargasElectronicas::cmbCompania_Click);
    connect(cmbArticulo, &QComboBox::currentIndexChanged, this, &frmRecargasElectronicas::cmbArticulo_Click);
    connect(CmdGuardar, &QPushButton::clicked, this, &frmRecargasElectronicas::CmdGuardar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmRecargasElectronicas::cmdCancelar_Click);
    SalirConEsc(this, cmdCancelar);
    move(Twips(3000), Twips(3000));
}

qint16 frmRecargasElectronicas::SoloNumerosLetras(qint16 tecla)
{
    // Backspace (8) and Enter (13) pass so the clerk can correct and confirm. Any other key shows
    // the notice and returns 0 in its place.
    if ((tecla >= '0' && tecla <= '9') || tecla == 8 || tecla == 13)
        return tecla;
    Aviso(u"Solo se permiten números"_s);
    return 0;
}

qint32 frmRecargasElectronicas::Folio() const
{
    // Action 1 reads the shared last-charged folio at each call, so clearing it in
    // TerminarVentaNueva makes Folio() 0. Any other Action uses VarFolio.
    return Action == 1 ? ModEstandar::UltimoFolioTicket : VarFolio;
}

bool frmRecargasElectronicas::Form_Load()
{
    LlenarCompanias();
    QString error;
    // A folio of 0 or less gives false without asking EnvioRecarga. An empty optional means the
    // check itself failed, and error holds why; false shows TextoSinTicket instead.
    const std::optional<bool> pendientes =
        Folio() > 0 ? EnvioRecarga::TienePendientes(Folio(), error) : false;
    if (pendientes && *pendientes)
        return true;
    Mensajes::Mostrar(pendientes ? EnvioRecarga::TextoSinTicket : error, Mensajes::Icono::Exclamacion,
                      Mensajes::Botones::Aceptar, Mensajes::TituloAplicacion);
    // Queued, so the window closes after the caller has finished setting it up, not inside
    // Form_Load.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return false;
}

void frmRecargasElectronicas::LlenarCompanias()
{
    // Filling is no choice of the clerk's.
    const QSignalBlocker callado(cmbCompania);
    cmbCompania->clear();
    Consulta q(u"SELECT DISTINCT DESCRIPCION, CLAVE FROM COMPANIAS ORDER BY DESCRIPCION"_s);
    if (!q.Ejecutar()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmRecargasElectronicas.LlenarCompanias"_s,
                                           ErrorManejado::De(q.Error()));
        return;
    }
    // DISTINCT covers both columns, so one description with two keys appears twice.
    while (q.Siguiente())
        cmbCompania->addItem(q.Valor(0).toString(), q.Valor(1));
    // No carrier is chosen, so the amount list stays hidden and empty.
    cmbCompania->setCurrentIndex(-1);
}

void frmRecargasElectronicas::cmbCompania_Click()
{
    // ArticuloRecarga is cleared here directly, since the blocked list will not call
    // cmbArticulo_Click.
    const QSignalBlocker callado(cmbArticulo);
    cmbArticulo->clear();
    ArticuloRecarga.clear();
    const QString compania = cmbCompania->currentText();
    // The text is empty when the index is -1.
    if (compania.isEmpty())
        return;
    lblarticulo->show();
    cmbArticulo->show();
    Consulta q(u"SELECT ARTICULO, PRECIO FROM COMPANIAS WHERE DESCRIPCION = ? ORDER BY PRECIO, ARTICULO"_s);
    q.NumerosExactos() << compania;
    if (!q.Ejecutar()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmRecargasElectronicas.cmbCompania_Click"_s,
                                           ErrorManejado::De(q.Error()));
        return;
    }
    // Each amount carries its own product code: the one the clerk sees is
    // the one sent.
    while (q.Siguiente())
        cmbArticulo->addItem(Formato(ModEstandar::LeerImporte(q.Valor(1), 2), u"$#,###,##0.00"_s),
                             q.Valor(0));
    // Nothing is chosen until the clerk picks, so ArticuloRecarga stays empty.
    cmbArticulo->setCurrentIndex(-1);
}

void frmRecargasElectronicas::cmbArticulo_Click()
{
    // Index -1 (cleared or never chosen) gives an empty code, which CmdGuardar_Click rejects.
    ArticuloRecarga = cmbArticulo->currentIndex() < 0 ? QString() : cmbArticulo->currentData().toString();
}

void frmRecargasElectronicas::Requerido(QComboBox *lista, const QString &texto)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                      Mensajes::TituloAplicacion);
    // The list with the problem turns yellow. Focus always returns to the carrier list, even for a
    // missing product.
    Pintar(lista, Amarillo);
    cmbCompania->setFocus();
}

void frmRecargasElectronicas::CmdGuardar_Click()
{
    // Blocks a second send while Enviar is still running, for example while its yes/no prompt is
    // open.
    if (m_enviando)
        return;
    // A paste is not filtered: the boxes are checked as a whole.
    if (!DiezDigitos(txtNumero->text()))
        return Aviso(u"El Número debe tener 10 Digitos"_s);
    if (!DiezDigitos(txtConfirmacion->text()))
        return Aviso(u"El Número de Confirmación debe tener 10 Digitos"_s);
    if (txtNumero->text() != txtConfirmacion->text())
        return Aviso(u"El Número de confirmación no coincide"_s);
    if (cmbCompania->currentText().trimmed().isEmpty())
        return Requerido(cmbCompania, u"La compañia es requerida,"_s);
    // Both the shown amount and its code must be present; one without the other is refused.
    if (cmbArticulo->currentText().trimmed().isEmpty() || ArticuloRecarga.trimmed().isEmpty())
        return Requerido(cmbArticulo, u"El Articulo es requerido,"_s);
    // The yellow marks of an earlier refusal are cleared once every check has passed.
    Pintar(cmbCompania, Qt::white);
    Pintar(cmbArticulo, Qt::white);

    m_enviando = true;
    CmdGuardar->setEnabled(false);
    // The prompt lambda returns true only for Sí; any other answer counts as no.
    const EnvioRecarga::Resultado r = EnvioRecarga::Enviar(
        {Folio(), cmbCompania->currentText().trimmed(), ArticuloRecarga, txtNumero->text()},
        [](const QString &pregunta) {
            return Mensajes::Mostrar(pregunta, Mensajes::Icono::Pregunta, Mensajes::Botones::SiNo,
                                     Mensajes::TituloAplicacion) == Mensajes::Respuesta::Si;
        });
    CmdGuardar->setEnabled(true);
    m_enviando = false;
    // What did not end generated is told; the rows stay on the pending list.
    if (!r.mensaje.isEmpty())
        Mensajes::Mostrar(r.mensaje, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                          Mensajes::TituloAplicacion);
    // The window closes after every outcome of Enviar, sent or not.
    if (Action == 1)
        TerminarVentaNueva();
    close();
}

void frmRecargasElectronicas::cmdCancelar_Click()
{
    if (Action == 1)
        TerminarVentaNueva();
    close();
}

void frmRecargasElectronicas::TerminarVentaNueva()
{
    // After this, Folio() in mode 1 is 0, so a new-sale window opened again is refused until
    // another ticket is charged.
    ModEstandar::UltimoFolioTicket = 0;
    if (auto *venta = qobject_cast<frmVentaMostrador *>(ModVentanas::Abierta(u"frmVentaMostrador"_s)))
        venta->InicializarDatosVenta();
}
