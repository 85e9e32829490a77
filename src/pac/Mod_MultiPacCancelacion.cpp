/*
 * Cancels a stamped document through the first active provider, then asks the authority for its
 * status and marks the document's row cancelled only when that status says so. CancelarMultiPac
 * resolves the table, reads the provider's cancellation pair and hands the request to
 * EnviarAlProveedor, which signs it for every provider but DFACTURE. The status query then runs
 * whatever the provider answered, and MarcarSiCancelado reads the stored code back before marking
 * the row. Database failures reach ModPAC::MensajePAC through Fallar.
 */
#include "Mod_MultiPacCancelacion.h"

#include "ModPAC.h"
#include "Mod_MultiPac.h"

#include "CodigosCancelacion.h"
#include "core/db/Consulta.h"
#include "core/db/SeriesDocumentos.h"
#include "pki/XML_MakeSig.h"

using namespace Qt::StringLiterals;

namespace Mod_MultiPac {

namespace {

// Lets a failing step end with "return Fallar(error)" or "... || Fallar(error)": the description
// goes to MensajePAC and the result is always false.
bool Fallar(const ErrorBD &error)
{
    ModPAC::MensajePAC = error.descripcion();
    return false;
}

bool SinCliente(const QString &nombre)
{
    ModPAC::MensajePAC = u"Este programa no tiene cliente de cancelación para "_s + nombre;
    return false;
}

bool FirmarSolicitud(const QString &serie, int folio, const QString &tabla)
{
    ErrorBD error;
    if (XML_MakeSig::GenerarXMLCancelacion(serie, folio, tabla, &error))
        return true;
    // A signing failure without a database error returns false with no text written here.
    return error.hay() ? Fallar(error) : false;
}

// False when the cancellation cannot go on to the status query.
bool EnviarAlProveedor(const QString &nombre, const QString &rutaXML, const QString &serie, int folio,
                       const QString &tabla, const QString &urlSoap, const QString &url)
{
    // DFACTURE builds its own request, so it is not signed here, and its own result decides
    // whether the status query runs.
    if (nombre == u"DFACTURE"_s) {
        const ClienteCancelacion &cliente = ModCancelacion_Dfacture::CancelarCFDIDfacture;
        if (!cliente)
            return SinCliente(nombre);
        return cliente(rutaXML, serie, folio, tabla, urlSoap, url);
    }
    if (!FirmarSolicitud(serie, folio, tabla))
        return false;
    // Their answer is not trusted either way: the authority may hold the
    // document cancelled after a failed call, or not yet after an accepted one.
    if (nombre == u"ATEB"_s) {
        if (ModCancelacion_Ateb::CancelarCFDIAteb)
            ModCancelacion_Ateb::CancelarCFDIAteb(rutaXML, serie, folio, urlSoap, url);
        else
            SinCliente(nombre);
    } else if (CancelarProdigia) {
        CancelarProdigia(rutaXML, serie, folio, tabla, urlSoap, url);
    } else {
        SinCliente(nombre);
    }
    // Even a provider with no client returns true, so the status query still runs and alone
    // decides the outcome.
    return true;
}

bool MarcarSiCancelado(const QString &serie, int folio, const QString &tabla)
{
    Consulta q(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    q << serie << folio;
    if (!q.Ejecutar())
        return Fallar(q.Error());
    // No DATOSELECTRONICA row, or a code EsCancelado rejects, gives false with MensajePAC left as
    // it was.
    if (!q.Siguiente())
        return false;
    if (!CodigosCancelacion::EsCancelado(q.Valor(0).toString()))
        return false;
    // Releases the finished SELECT before the row is written.
    q.query().finish();
    if (MarcarCancelado) {
        ErrorBD error;
        // The cancellation code is passed empty; a false result puts MarcarCancelado's reason in
        // MensajePAC.
        return MarcarCancelado(serie, folio, tabla, QString(), error) || Fallar(error);
    }
    // tabla is one of the five document tables, never the caller's text.
    Consulta u(u"UPDATE "_s + tabla + u" SET CANCELADA = ? WHERE SERIE = ? AND FOLIO = ?"_s);
    u << 1 << serie << folio;
    if (!u.Ejecutar())
        return Fallar(u.Error());
    // Zero rows affected means the table holds no row of that serie and folio: false with no
    // message.
    return u.query().numRowsAffected() > 0;
}

} // namespace

bool CancelarMultiPac(const QString &rutaXML, const QString &serie, int folio, const QString &tabla)
{
    static bool enCurso = false;
    const UnaALaVez turno(enCurso);
    // The flag is taken before MensajePAC is cleared, so a nested call returns false and leaves
    // the running call's message alone.
    if (!turno.Libre())
        return false;

    ModPAC::MensajePAC.clear();
    // Checked before anything is sent: a document cancelled at the authority
    // must be one this program can mark.
    const SeriesDocumentos::Clase *clase = SeriesDocumentos::ClaseDeTabla(tabla);
    if (!clase) {
        ModPAC::MensajePAC = u"No es una tabla de documentos: "_s + tabla;
        return false;
    }
    const QString tablaDocumento = QLatin1String(clase->tabla);

    CargarPacsActivos();
    // Only the first listed provider is tried; a failure does not move on to the next one.
    const QString proveedor = ListaPacs.value(0);
    QString urlSoap, url;
    if (!LeerDirecciones(proveedor, Par::Cancelacion, urlSoap, url))
        return false;
    if (!EnviarAlProveedor(proveedor, rutaXML, serie, folio, tablaDocumento, urlSoap, url))
        return false;

    // Its result is ignored: the cancellation code it brings in line is read back instead.
    if (ModConsultaCancelacionSAT::ConsultaEstatusSAT)
        ModConsultaCancelacionSAT::ConsultaEstatusSAT(serie, folio, u"MASIVO"_s);
    return MarcarSiCancelado(serie, folio, tablaDocumento);
}

} // namespace Mod_MultiPac
