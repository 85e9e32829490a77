/*
 * Drives the credit-note window's generate and preview commands. Each one sets
 * ModEstandar::Opcion, clears the result and runs its checks. It then calls GuardarNotaCredito in
 * the matching mode and fills ResultadoEmision for the window to apply. Generation may also ask
 * the window's stock check before saving. It reports save failures through MostrarFallo, and after
 * a commit it deletes the capture's temporary tax rows.
 */
#include "EmisionNotaCredito.h"

#include "core/common/ErroresBD.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ImpuestosTemporales.h"

using namespace Qt::StringLiterals;

namespace ModNotasCredito {

namespace {

// A failure that is no database error, as the save's report names it.
QString Contexto(const ErrorBD &error)
{
    return QString::number(error.numero()) + u": "_s + error.descripcion();
}

void MostrarFallo(QWidget *ventana, const ResultadoNota &g, const ErrorBD &error, const QString &contexto)
{
    // Chooses one way to report. A check's message from before the commit is shown as plain text
    // with its icon. A database error is sent to the general box, with its number and description,
    // when it has no class or came after the commit. Any other error goes to the database box
    // under 'contexto'. When there is neither a message nor an error, nothing is shown.
    if (!g.mensaje.isEmpty() && !g.guardado)
        Mensajes::Mostrar(g.mensaje, g.icono);
    else if (error.hay() && (g.general || g.guardado))
        ModEstandar::MostrarErrorGeneral(ventana, Contexto(error), ErrorManejado::De(error));
    else if (error.hay())
        ModEstandar::MostrarErrorBaseDatos(ventana, contexto, ErrorManejado::De(error));
}

} // namespace

bool GenerarNotaCredito(DocumentoCapturado &doc, ResultadoEmision *r, QWidget *ventana,
                        const std::function<bool()> &revisarExistencias)
{
    ModEstandar::Opcion = ModoGenerar;
    *r = {};
    QString serie;
    PasoExistencias existencias = PasoExistencias::Guardar;
    r->rechazo = ValidarGeneracionNota(doc, &serie, &existencias);
    if (r->rechazo)
        return false;
    // Only the Revisar step asks the grid, and a null callback skips that check. A false answer
    // becomes a refusal with empty text, so the window does not show a second message.
    if (existencias == PasoExistencias::Revisar && revisarExistencias && !revisarExistencias()) {
        // The grid's check has told the user.
        r->rechazo = ModFacturacion::Detener({}, {}, Mensajes::TituloAplicacion, false, false);
        return false;
    }
    r->guardado = GuardarNotaCredito(doc, ModoGenerar, serie, existencias == PasoExistencias::CrearFaltantes);
    if (!r->guardado.guardado) {
        MostrarFallo(ventana, r->guardado, r->guardado.error, u"GuardarNotaCredito"_s);
        return false;
    }
    // With the note committed, the first branch is skipped. Any stamp or printout error therefore
    // goes to the general box, and the empty context is never used.
    MostrarFallo(ventana, r->guardado, r->guardado.errorDespues, {});
    r->reiniciar = true;
    ErrorBD error;
    if (!ModMSFlexGrid::BorrarImpuestosDocumento(doc.FolioTempFactura, &error))
        ModEstandar::MostrarErrorBaseDatos(ventana, u"GenerarDocumento"_s, ErrorManejado::De(error));
    return true;
}

bool VistaPreviaNotaCredito(DocumentoCapturado &doc, ResultadoEmision *r, QWidget *ventana)
{
    ModEstandar::Opcion = ModoVistaPrevia;
    *r = {};
    QString serie;
    r->rechazo = ValidarVistaPreviaNota(doc, &serie);
    if (r->rechazo)
        return false;
    r->guardado = GuardarNotaCredito(doc, ModoVistaPrevia, serie);
    if (r->guardado.error.hay()) {
        ModEstandar::MostrarErrorBaseDatos(ventana, u"LlenarTabla"_s, ErrorManejado::De(r->guardado.error));
        return false;
    }
    return true;
}

} // namespace ModNotasCredito
