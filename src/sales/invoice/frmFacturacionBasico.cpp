// The window's older generation path: its checks' answers shown on the
// window, the save and the quote's printout reported, and the window reset
// after a generation.
#include "frmFacturacion.h"

#include "FolioDocumento.h"
#include "GuardadoBasico.h"

#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "doclines/ContadoresDocumento.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;

bool frmFacturacion::RevisarDocumentoBasico(qint32 opcion)
{
    ModEstandar::Opcion = opcion;
    ModFacturacion::DocumentoCapturado doc = Capturar();
    const ModFacturacion::Rechazo rechazo = ModFacturacion::ValidarDocumentoBasico(doc, &SerieActual);
    Reflejar(doc);
    return !Aplicar(rechazo);
}

void frmFacturacion::GenerarDocumentoBasico()
{
    if (!RevisarDocumentoBasico(1))
        return;
    InsertarDocumentoBasico();
    // Issued or not, the window starts a new document.
    ModEstandar::LimpiarCajasTexto(this);
    for (QTableWidget *grid : {MSFGFactura, MSFGrelacionados, MSFlexGridImpuestos})
        grid->clearContents();
    BorraPartidas();
    InicializarFormulario();
    ModEstandar::CodigoError.clear();
}

// A preview writes nothing, so no failed save can leave the window half
// issued: it keeps what was captured whatever happens.
void frmFacturacion::VistaPreviaBasica()
{
    if (RevisarDocumentoBasico(2))
        InsertarDocumentoBasico();
}

void frmFacturacion::InsertarDocumentoBasico()
{
    const ModFacturacion::DocumentoCapturado doc = Capturar();
    ErrorBD error;
    const bool ok = ModEstandar::Opcion == 1
                        ? ModFacturacion::InsertarDocumentoBasico(doc, SerieActual, &FolioActual, &error)
                        : ModFacturacion::FolioVistaPreviaBasica(doc, SerieActual, &FolioActual, &error);
    if (!ok) {
        ModEstandar::MostrarErrorGeneral(this, u"InsertarDocumentoBasico"_s, ErrorManejado::De(error));
        return;
    }
    if (FolioActual < 1) {
        Mensajes::Mostrar(ModFacturacion::MensajeSinCertificado, Mensajes::Icono::Exclamacion);
        return;
    }
    ImprimirDocumentoBasico(SerieActual, FolioActual);
}

void frmFacturacion::ImprimirDocumentoBasico(const QString &serie, qint32 folio)
{
    ErrorBD error;
    if (!ModFacturacion::ImprimirDocumentoBasico(Capturar(), serie, folio, qint16(ModEstandar::Opcion), &error))
        ModEstandar::MostrarErrorGeneral(this, u"ImprimirDocumentoBasico"_s, ErrorManejado::De(error));
}
