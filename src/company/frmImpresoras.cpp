/*
 * Edits the IMPRESORAS row that holds the ticket printer (CAJA) and the invoice printer (CARTA).
 * The constructor builds the boxes and their pickers, then Form_Load reads the row and records in
 * m_vacia whether there was one. Saving runs CmdGuardar_Click and then Guardar, which within a
 * transaction may lock the table, counts the rows again and either updates or inserts before
 * committing. Every database failure is shown with its context through Fallo.
 */
#include "frmImpresoras.h"

#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/TeclaEsc.h"
#include "core/base/Dialogos.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

const QString Tabla = u"IMPRESORAS"_s;

// Returning false lets each failing step show its error and leave in a single return statement.
bool Fallo(QWidget *ventana, const QString &contexto, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(ventana, contexto, ErrorManejado::De(error));
    return false;
}

} // namespace

frmImpresoras::frmImpresoras(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmImpresoras"_s);
    // A fixed frame without control box: only its buttons close it.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString());
    setFixedSize(Twips(6615), Twips(3090));

    lblTitulo =
        Etiqueta(this, "lblTitulo", u"Impresoras"_s, RectTwips(120, 60, 6375, 375), {.letra = LetraTitulo(this)});

    Frame1 = Colocar<QGroupBox>(this, "Frame1", u"Seleccione Impresoras"_s, RectTwips(120, 480, 6375, 1875));
    Label1 = Etiqueta(Frame1, "Label1", u"Para impresión de Ticket"_s, RectTwips(240, 300, 3975, 255));
    txtTicket = Caja(Frame1, "txtTicket", RectTwips(240, 570, 5295, 315), u"Impresora de los tickets"_s);
    cmdTicket = Boton(Frame1, "cmdTicket", u"..."_s, RectTwips(5655, 570, 495, 315),
                      u"Elegir la impresora de los tickets"_s);
    Label2 = Etiqueta(Frame1, "Label2", u"Para impresión de Facturas"_s, RectTwips(240, 1020, 3975, 255));
    txtFactura = Caja(Frame1, "txtFactura", RectTwips(240, 1290, 5295, 315), u"Impresora de las facturas"_s);
    cmdFactura = Boton(Frame1, "cmdFactura", u"..."_s, RectTwips(5655, 1290, 495, 315),
                       u"Elegir la impresora de las facturas"_s);

    CmdGuardar = Boton(this, "CmdGuardar", u"Aceptar"_s, RectTwips(3780, 2490, 1275, 435), u"Guardar"_s);
    cmdCancelar =
        Boton(this, "cmdCancelar", u"Salir"_s, RectTwips(5220, 2490, 1275, 435), u"Salir sin guardar"_s);

    // Both pickers share ElegirPara and differ only in the box they fill.
    connect(cmdTicket, &QPushButton::clicked, this, [this] { ElegirPara(txtTicket); });
    connect(cmdFactura, &QPushButton::clicked, this, [this] { ElegirPara(txtFactura); });
    connect(CmdGuardar, &QPushButton::clicked, this, &frmImpresoras::CmdGuardar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdCancelar);

    // Empty boxes from a failed read would overwrite the stored names.
    if (!Form_Load())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Returns false only when the query fails. An empty table is not a failure: the boxes stay empty
// and m_vacia becomes true.
bool frmImpresoras::Form_Load()
{
    // One row is all there is to read; LIMIT leaves no statement half read.
    Consulta q(u"SELECT CAJA, CARTA FROM IMPRESORAS LIMIT 1"_s);
    if (!q.Ejecutar())
        return Fallo(this, u"frmImpresoras.Form_Load"_s, q.Error());
    // m_vacia later tells CmdGuardar_Click whether a row existed at load.
    m_vacia = !q.Siguiente();
    if (!m_vacia) {
        txtTicket->setText(q.Valor(0).toString());
        txtFactura->setText(q.Valor(1).toString());
    }
    return true;
}

void frmImpresoras::ElegirPara(QLineEdit *caja)
{
    // A cancelled dialog leaves the box as it was.
    const QString nombre = Dialogos::Actual().ElegirImpresora(this, caja->text());
    if (!nombre.isEmpty())
        caja->setText(nombre);
}

void frmImpresoras::CmdGuardar_Click()
{
    // With no stored row and both boxes empty there is nothing to write, so the window only warns
    // and closes. When a row exists, empty boxes are saved, which clears the stored names.
    if (m_vacia && txtTicket->text().isEmpty() && txtFactura->text().isEmpty()) {
        Mensajes::Mostrar(u"Seleccione una  impresora"_s, Mensajes::Icono::Ninguno);
        close();
        return;
    }
    // On failure the error has already been shown, and the window stays open so the user can try
    // again.
    if (Guardar())
        close();
}

bool frmImpresoras::Guardar()
{
    const QString contexto = u"frmImpresoras.CmdGuardar_Click"_s;
    Transaccion transaccion;
    if (!transaccion.Valida())
        return Fallo(this, contexto, transaccion.Error());

    // Another workstation may have saved since the load: the rows counted
    // under the lock decide, so the table never gets a second row.
    const QString bloqueo = Dialecto::De(ModEstandar::ConexionPrincipal()).SentenciaBloquearTabla(Tabla);
    // The dialect may return no statement for an engine. In that case the count runs without a
    // table lock.
    if (!bloqueo.isEmpty()) {
        Consulta q(bloqueo);
        if (!q.Ejecutar())
            return Fallo(this, contexto, q.Error());
    }
    Consulta cuenta(u"SELECT COUNT(*) FROM IMPRESORAS"_s);
    // A count that yields no row is also treated as a failure.
    if (!cuenta.Ejecutar() || !cuenta.Siguiente())
        return Fallo(this, contexto, cuenta.Error());
    const bool hayFilas = cuenta.Valor(0).toLongLong() > 0;
    // finish tells the driver that no more of the count will be read, before the write runs on the
    // same connection.
    cuenta.query().finish();

    // The count alone picks the statement: 0 inserts, and 1 or more updates. The UPDATE has no
    // WHERE, so it rewrites every row.
    Consulta escritura(hayFilas ? u"UPDATE IMPRESORAS SET CAJA = ?, CARTA = ?"_s
                                : u"INSERT INTO IMPRESORAS (CAJA, CARTA) VALUES (?, ?)"_s);
    // Values are bound in the order CAJA then CARTA, which matches the placeholders of both
    // statements.
    escritura << txtTicket->text() << txtFactura->text();
    if (!escritura.Ejecutar())
        return Fallo(this, contexto, escritura.Error());
    // The write becomes permanent only when Confirmar succeeds. A failed commit is shown and keeps
    // the window open.
    if (!transaccion.Confirmar())
        return Fallo(this, contexto, transaccion.Error());
    return true;
}
