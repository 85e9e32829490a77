/*
 * Edits one PACS row. The constructor copies the static Accion and Fila that the grid set, then
 * lays out the fields. Form_Load prepares the form for adding or for modifying, and the window
 * closes if that step fails. Aceptar checks the required addresses and then adds or modifies the
 * row. An add locks PACS inside a transaction, takes the next identifier, writes the row, and
 * shows the identifiers that were assigned. A modify rewrites only the eight addresses of the row
 * matched by its name and identifier.
 */
#include "frmPacs.h"

#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

constexpr int Ancho = 9000;
constexpr int Alto = 6600;

// The range runs from 0 to the largest qint32, matching the qint32 fields of FilaPac and
// TraeIDMaximo's type. With no arrows, a value can only be typed.
QSpinBox *Numero(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *caja = new QSpinBox(padre);
    caja->setObjectName(nombre);
    caja->setGeometry(lugar);
    caja->setRange(0, std::numeric_limits<qint32>::max());
    caja->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return caja;
}

// A caption and its box on one line of a frame.
QLineEdit *Direccion(QWidget *marco, QAnyStringView nombre, const QString &etiqueta, int linea)
{
    const int y = 300 + linea * 400;
    Etiqueta(marco, QString(u"lbl"_s + nombre.toString().mid(3)), etiqueta, RectTwips(120, y + 30, 2100, 255),
             {.alineacion = Qt::AlignRight | Qt::AlignVCenter});
    return Caja(marco, nombre, RectTwips(2300, y, Ancho - 2900, 315));
}

// A failure is recorded in error through Anotar, so callers only return false and Aceptar reports
// it once.
bool Ejecutar(Consulta &q, ErrorBD *error)
{
    if (q.Ejecutar())
        return true;
    Anotar(error, q.Error());
    return false;
}

} // namespace

frmPacs::frmPacs(QWidget *parent)
    : EditorSimple(u"frmPacs"_s, u"Label1"_s, Ancho, Alto, parent), m_accion(Accion), m_fila(Fila)
{
    // lbltitulos comes from EditorSimple. It is given the form's own name for that label.
    Label1 = lbltitulos;
    Label1->setText(u"Consulta de Acceso de Pacs"_s);
    Etiqueta(this, "lblID", u"ID"_s, RectTwips(120, 630, 500, 255));
    TDBNID = Numero(this, "TDBNID", RectTwips(640, 600, 900, 315));
    Etiqueta(this, "lblPartida", u"Partida"_s, RectTwips(1700, 630, 700, 255));
    TDBNPartida = Numero(this, "TDBNPartida", RectTwips(2420, 600, 900, 315));
    Etiqueta(this, "lblPrincipal", u"Principal"_s, RectTwips(3480, 630, 800, 255));
    TDBNPrincipal = Numero(this, "TDBNPrincipal", RectTwips(4300, 600, 900, 315));
    Etiqueta(this, "lblPac", u"Nombre Pac:"_s, RectTwips(120, 1030, 1200, 255));
    cmbPac = new QComboBox(this);
    cmbPac->setObjectName("cmbPac");
    cmbPac->setGeometry(RectTwips(1400, 1000, 3800, 315));
    Controles::Editable(cmbPac);
    // PACS.PAC holds 50 characters.
    cmbPac->lineEdit()->setMaxLength(50);
    cmbPac->setEditText(u"Seleccione Pac"_s);

    fraTimbrado = new QGroupBox(u"Timbrado y Cancelación"_s, this);
    fraTimbrado->setObjectName("fraTimbrado");
    fraTimbrado->setGeometry(RectTwips(120, 1440, Ancho - 240, 1920));
    txtURLSoap = Direccion(fraTimbrado, "txtURLSoap", u"Url Soap:"_s, 0);
    txtUrlPost = Direccion(fraTimbrado, "txtUrlPost", u"Url Post:"_s, 1);
    txtUrlSoapCancelacion = Direccion(fraTimbrado, "txtUrlSoapCancelacion", u"Url Soap Cancelación:"_s, 2);
    txtUrlPostCancelacion = Direccion(fraTimbrado, "txtUrlPostCancelacion", u"Url Post Cancelación:"_s, 3);
    fraRetenciones = new QGroupBox(u"Timbrado y Cancelación de  Retenciones"_s, this);
    fraRetenciones->setObjectName("fraRetenciones");
    fraRetenciones->setGeometry(RectTwips(120, 3480, Ancho - 240, 1920));
    txtUrlSoapRet = Direccion(fraRetenciones, "txtUrlSoapRet", u"Url Soap Retenciones:"_s, 0);
    txtUrlPostRet = Direccion(fraRetenciones, "txtUrlPostRet", u"Url Post Retenciones:"_s, 1);
    txtUrlSoapRetCancelacion =
        Direccion(fraRetenciones, "txtUrlSoapRetCancelacion", u"Url Soap Ret Cancelación:"_s, 2);
    txtUrlPostRetCancelacion =
        Direccion(fraRetenciones, "txtUrlPostRetCancelacion", u"Url Post Ret Cancelación:"_s, 3);

    QList<QWidget *> orden;
    orden << TDBNID << TDBNPartida << TDBNPrincipal << cmbPac << txtURLSoap << txtUrlPost
          << txtUrlSoapCancelacion << txtUrlPostCancelacion << txtUrlSoapRet << txtUrlPostRet
          << txtUrlSoapRetCancelacion << txtUrlPostRetCancelacion << cmdAceptar << cmdCancelar;
    for (int i = 0; i < orden.size(); ++i) {
        Tab(orden[i], i);
        if (i > 0)
            setTabOrder(orden[i - 1], orden[i]);
    }
    // CerrarAlAbrir runs only when the name list for an add cannot be read.
    if (!Form_Load())
        CerrarAlAbrir();
}

bool frmPacs::Form_Load()
{
    if (m_accion == 1) {
        setWindowTitle(u"Agregando un Pac"_s);
        ModEstandar::DeshabilitarControles(this, 0, 2);
        // The names already in use; a new one may be typed.
        Consulta q(u"SELECT PAC FROM PACS ORDER BY ID ASC"_s);
        if (!q.Ejecutar()) {
            FalloBD(u"Form_Load"_s, q.Error());
            return false;
        }
        QStringList nombres;
        while (q.Siguiente())
            nombres << q.Valor(0).toString();
        cmbPac->addItems(nombres);
        cmbPac->setEditText(u"Seleccione Pac"_s);
        txtURLSoap->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (m_accion == 2) {
        setWindowTitle(u"Modificando un Pac"_s);
        // The addresses come from FilaPac in the same order as Direcciones, so each box gets its
        // own column.
        TDBNID->setValue(m_fila.id);
        cmbPac->setEditText(m_fila.pac);
        TDBNPartida->setValue(m_fila.partida);
        TDBNPrincipal->setValue(m_fila.principal);
        const QList<QLineEdit *> cajas = {
            txtURLSoap,    txtUrlPost,    txtUrlSoapCancelacion,    txtUrlPostCancelacion,
            txtUrlSoapRet, txtUrlPostRet, txtUrlSoapRetCancelacion, txtUrlPostRetCancelacion};
        for (int i = 0; i < cajas.size(); ++i)
            cajas[i]->setText(m_fila.direcciones[static_cast<size_t>(i)]);
        ModEstandar::DeshabilitarControles(this, 0, 3);
        txtURLSoap->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Any other action leaves the form unable to save, and Aceptar also refuses such an action.
    cmdAceptar->setEnabled(false);
    return true;
}

bool frmPacs::Requeridos()
{
    // Every box is checked every time, so each blank one is marked; the
    // last blank one keeps the focus.
    bool falta = false;
    // Only the stamping and cancellation boxes are required, so the four retention addresses may
    // stay blank.
    for (QLineEdit *caja : {txtURLSoap, txtUrlPost, txtUrlSoapCancelacion, txtUrlPostCancelacion})
        falta = ModEstandar::ValidarCampoRequerido(caja) || falta;
    return !falta;
}

std::array<QString, 8> frmPacs::Direcciones() const
{
    // This order matches the address columns of both the INSERT and the UPDATE, which bind this
    // array in sequence.
    return {txtURLSoap->text(),
            txtUrlPost->text(),
            txtUrlSoapCancelacion->text(),
            txtUrlPostCancelacion->text(),
            txtUrlSoapRet->text(),
            txtUrlPostRet->text(),
            txtUrlSoapRetCancelacion->text(),
            txtUrlPostRetCancelacion->text()};
}

std::optional<qint32> frmPacs::TraeIDMaximo(ErrorBD *error)
{
    // COALESCE makes an empty table give 1. For example, a largest ID of 7 gives 8.
    Consulta q(u"SELECT COALESCE(MAX(ID), 0) + 1 FROM PACS"_s);
    if (!Ejecutar(q, error))
        return std::nullopt;
    const qint32 id = q.Siguiente() ? q.Valor(0).toInt() : 1;
    // Frees the result before the INSERT runs in the same transaction.
    q.query().finish();
    return id;
}

bool frmPacs::Agregar(ErrorBD *error)
{
    Transaccion transaccion;
    if (!transaccion.Valida()) {
        Anotar(error, transaccion.Error());
        return false;
    }
    // SQLite's save transaction already holds the write lock.
    const QString bloqueo = Dialecto::De(ModEstandar::ConexionPrincipal()).SentenciaBloquearTabla(u"PACS"_s);
    // An empty statement means the dialect needs no explicit lock, as in SQLite.
    if (!bloqueo.isEmpty()) {
        Consulta q(bloqueo);
        if (!Ejecutar(q, error))
            return false;
    }
    // The identifier is read only after the lock, so two adds cannot take the same number.
    const std::optional<qint32> id = TraeIDMaximo(error);
    if (!id)
        return false;
    Consulta q(u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST, URLSOAPCAN, URLPOSTCAN, "
               "URLSOAPRET, URLPOSTRET, URLSOAPRETCAN, URLPOSTRETCAN, USUARIOPAC, PASSWORDPAC) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '')"_s);
    q << *id << cmbPac->currentText() << *id << *id;
    for (const QString &direccion : Direcciones())
        q << direccion;
    if (!Ejecutar(q, error))
        return false;
    if (!transaccion.Confirmar()) {
        Anotar(error, transaccion.Error());
        return false;
    }
    // The identifiers are shown only after the commit, so failed adds leave the boxes as they
    // were.
    TDBNID->setValue(*id);
    TDBNPartida->setValue(*id);
    TDBNPrincipal->setValue(*id);
    return true;
}

bool frmPacs::Modificar(ErrorBD *error, bool *encontrado)
{
    // The row is matched by both the name and the ID that the grid passed. Neither is taken from
    // the form, so the disabled fields cannot redirect the update.
    Consulta q(u"UPDATE PACS SET URLSOAP = ?, URLPOST = ?, URLSOAPCAN = ?, URLPOSTCAN = ?, URLSOAPRET = ?, "
               "URLPOSTRET = ?, URLSOAPRETCAN = ?, URLPOSTRETCAN = ? WHERE PAC = ? AND ID = ?"_s);
    for (const QString &direccion : Direcciones())
        q << direccion;
    q << m_fila.pac << m_fila.id;
    if (!Ejecutar(q, error))
        return false;
    *encontrado = q.query().numRowsAffected() > 0;
    return true;
}

void frmPacs::Aceptar()
{
    if ((m_accion != 1 && m_accion != 2) || !Requeridos())
        return;
    ErrorBD error;
    // Starts true, so an add, which never sets it, cannot reach the missing-row message.
    bool encontrado = true;
    if (m_accion == 1 ? !Agregar(&error) : !Modificar(&error, &encontrado)) {
        FalloBD(u"cmdAceptar_Click"_s, error);
        return;
    }
    if (!encontrado) {
        // Provisioning may have replaced the table while the editor was open.
        Mensajes::Mostrar(u"El Pac "_s + m_fila.pac + u" ya no existe"_s, Mensajes::Icono::Exclamacion);
        return;
    }
    Mensajes::Mostrar(m_accion == 1 ? u"Datos Almacenados Correctamente."_s
                                    : u"Datos Modificados Correctamente."_s);
    // The window stays open after any failure, so the typed addresses are kept for another try.
    close();
}
