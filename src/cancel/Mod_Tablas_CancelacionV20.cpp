/*
 * Drives a user's cancellation of an invoice, credit note or payment receipt. CancelarDocumento
 * maps the kind to its table and uses LeerDocumento to read the header, any active receipt paying
 * the document, and its electronic data. Decidir then picks one step at a time. Every step ends
 * the call except a declined status query, which is marked declined before Decidir is asked again.
 * Stamped documents go to the reason window through AbrirMotivo, the status query through
 * ConsultaEstatusSAT, and an unstamped document is cancelled here through MarcarCancelado.
 */
#include "Mod_Tablas_CancelacionV20.h"

#include "Mod_Cancelacion_PostActions.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "pac/CodigosCancelacion.h"
#include "pac/Mod_MultiPacCancelacion.h"

using namespace Qt::StringLiterals;

namespace Mod_Tablas_CancelacionV20 {

namespace {

// Scale handed to LeerImporte when reading the header's TOTAL.
constexpr int EscalaDinero = 4;

QString Documento(const QString &serie, qint32 folio)
{
    return u"Serie "_s + serie + u" y Folio "_s + QString::number(folio);
}

// True only when the user picks Yes.
bool Preguntar(const QString &texto)
{
    return Mensajes::Mostrar(texto, Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo, TituloConfirmacion) ==
           Mensajes::Respuesta::Si;
}

// Always false, so a failing path can return it directly.
bool Reportar(const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(nullptr, u"CancelarDocumento"_s, ErrorManejado::De(error));
    return false;
}

bool CancelarInternamente(const QString &serie, qint32 folio, const QString &tabla)
{
    // No cancellation code is passed, so the stored one stays as it is.
    const Mod_Cancelacion_PostActions::ResultadoMarca r =
        Mod_Cancelacion_PostActions::MarcarCancelado(serie, folio, tabla);
    if (r.error.hay())
        return Reportar(r.error);
    // True only when this call cancelled the row. A missing row gives false with no message.
    if (r.ahora)
        return true;
    // Another workstation cancelled it since it was read.
    if (r.cancelado)
        Mensajes::Mostrar(TextoYaCancelado, Mensajes::Icono::Ninguno);
    return false;
}

} // namespace

QString TablaDeTipo(const QString &tipo)
{
    // Matches are exact and case-sensitive: 'factura' gives empty, and CancelarDocumento then
    // stops with no message.
    if (tipo == u"FACTURA"_s)
        return u"FACTURAS"_s;
    if (tipo == u"NOTA"_s)
        return u"NOTASCRED"_s;
    if (tipo == u"PAGO"_s)
        return u"PAGOS_FAC"_s;
    return {};
}

bool LeerDocumento(const QString &serie, qint32 folio, const QString &tabla, DatosDocumento &datos, ErrorBD &error)
{
    // Cleared first, so a failure or a missing row leaves no values from an earlier read.
    datos = {};
    // The table names the statements from this fixed list only.
    static const QStringList tablas = {u"FACTURAS"_s, u"NOTASCRED"_s, u"PAGOS_FAC"_s};
    const qsizetype i = tablas.indexOf(tabla);
    if (i < 0) {
        error = ErrorBD::Rechazo(u"No es una tabla de documentos: "_s + tabla);
        return false;
    }
    // Only the first row by SUCURSAL is read when several branches hold the same series and folio.
    Consulta encabezado(u"SELECT CANCELADA, SUCURSAL, TOTAL, RFC FROM "_s + tablas.at(i) +
                        u" WHERE SERIE = ? AND FOLIO = ? ORDER BY SUCURSAL LIMIT 1"_s);
    encabezado.NumerosExactos();
    encabezado << serie << folio;
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(&error);
    if (encabezado.Siguiente()) {
        datos.hayEncabezado = true;
        datos.cancelado = encabezado.Valor(0).toInt() == 1;
        datos.sucursal = encabezado.Valor(1).toString();
        datos.total = ModEstandar::LeerImporte(encabezado.Valor(2), EscalaDinero);
        datos.rfc = encabezado.Valor(3).toString();
    }

    // The same statement for every kind: a receipt is looked up among the
    // documents its own series and folio would pay.
    Consulta pagos(u"SELECT P.SERIE, P.FOLIO FROM PAGOS_FAC P INNER JOIN PAGOS_DETDR PD "
                   u"ON PD.SERIE = P.SERIE AND PD.FOLIO = P.FOLIO "
                   u"WHERE PD.SERIEF = ? AND PD.FOLIOF = ? AND COALESCE(P.CANCELADA, 0) <> 1 "
                   u"ORDER BY P.SERIE, P.FOLIO LIMIT 1"_s);
    pagos << serie << folio;
    if (!pagos.Ejecutar())
        return pagos.Fallo(&error);
    // Example: receipt series 'P' with folio 12 gives 'P12'; only the first receipt by series and
    // folio is kept.
    if (pagos.Siguiente())
        datos.pagoActivo = pagos.Valor(0).toString() + pagos.Valor(1).toString();

    Consulta electronica(u"SELECT UUID, CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ? "
                         u"ORDER BY UUID LIMIT 1"_s);
    electronica << serie << folio;
    if (!electronica.Ejecutar())
        return electronica.Fallo(&error);
    // With several electronic rows, the first by UUID decides. A NULL CODIGOCANCELACION reads as
    // empty.
    if (electronica.Siguiente()) {
        datos.hayElectronica = true;
        datos.uuid = electronica.Valor(0).toString();
        datos.codigo = electronica.Valor(1).toString();
    }
    return true;
}

Paso Decidir(const DatosDocumento &datos, bool consultaDeclinada)
{
    if (!datos.hayEncabezado)
        return Paso::NoExiste;
    if (!datos.pagoActivo.isEmpty())
        return Paso::PagoActivo;
    if (!datos.hayElectronica)
        return Paso::SinElectronica;
    // The in-process check comes before the cancelled one, so a row already cancelled whose code
    // is still in process is offered the query first. Once the query is declined, the row falls
    // through to the checks below.
    if (!consultaDeclinada && datos.codigo.trimmed() == CodigosCancelacion::EnProceso)
        return Paso::OfrecerConsulta;
    // Example: not cancelled with an empty UUID gives an internal cancellation. Cancelled with an
    // empty UUID gives YaCancelado. Not cancelled with a UUID gives Confirmar.
    if (!datos.cancelado && datos.uuid.isEmpty())
        return Paso::CancelacionInterna;
    if (datos.cancelado)
        return Paso::YaCancelado;
    return Paso::Confirmar;
}

QString MensajeNoExiste(const QString &serie, qint32 folio)
{
    return u"No existe el Documento con "_s + Documento(serie, folio) + u"."_s;
}

QString MensajePagoActivo(const QString &serie, qint32 folio, const QString &pago)
{
    return u"El Documento con Serie "_s + Documento(serie, folio) +
           u" No puede ser Cancelado ya que cuenta con el Pago "_s + pago + u" Activo."_s;
}

QString PreguntaConsulta(const QString &serie, qint32 folio)
{
    return u"El Documento se encuentra en Proceso de Cancelación. ¿Desea Consultar el Nuevo Status en el SAT "
           u"del Documento con "_s +
           Documento(serie, folio) + u"?"_s;
}

QString PreguntaInterna(const QString &serie, qint32 folio)
{
    return u"El Documento no cuenta con un Folio Fiscal. ¿Desea realizar una Cancelación Interna al Documento "
           u"con "_s +
           Documento(serie, folio) + u"?"_s;
}

QString PreguntaCancelar(const QString &serie, qint32 folio)
{
    return u"¿Esta Seguro de Cancelar el Documento con "_s + Documento(serie, folio) + u"?"_s;
}

bool CancelarDocumento(const QString &serie, qint32 folio, const QString &tipo)
{
    const QString tabla = TablaDeTipo(tipo);
    // An unknown kind returns false with no message.
    if (tabla.isEmpty())
        return false;
    DatosDocumento datos;
    ErrorBD error;
    if (!LeerDocumento(serie, folio, tabla, datos, error))
        return Reportar(error);

    bool consultaDeclinada = false;
    // Loops at most twice: only a declined query continues, and consultaDeclinada then keeps
    // Decidir from returning OfrecerConsulta again.
    for (;;) {
        switch (Decidir(datos, consultaDeclinada)) {
        case Paso::NoExiste:
            Mensajes::Mostrar(MensajeNoExiste(serie, folio), Mensajes::Icono::Exclamacion);
            return false;
        case Paso::PagoActivo:
            Mensajes::Mostrar(MensajePagoActivo(serie, folio, datos.pagoActivo), Mensajes::Icono::Ninguno);
            // True so the caller reads its list again, even though nothing was cancelled.
            return true;
        case Paso::SinElectronica:
            Mensajes::Mostrar(TextoSinElectronica, Mensajes::Icono::Exclamacion);
            return false;
        case Paso::OfrecerConsulta:
            if (Preguntar(PreguntaConsulta(serie, folio))) {
                // The hook may be empty. The call still returns true, and the query's own outcome
                // is not looked at.
                if (ModConsultaCancelacionSAT::ConsultaEstatusSAT)
                    ModConsultaCancelacionSAT::ConsultaEstatusSAT(serie, folio, u"PASIVA"_s);
                return true;
            }
            consultaDeclinada = true;
            continue;
        case Paso::CancelacionInterna:
            // A No from the user returns false without touching the row.
            return Preguntar(PreguntaInterna(serie, folio)) && CancelarInternamente(serie, folio, tabla);
        case Paso::YaCancelado:
            Mensajes::Mostrar(TextoYaCancelado, Mensajes::Icono::Ninguno);
            return false;
        case Paso::Confirmar:
            // AbrirMotivo stays empty until registration, so it is checked before the call. The
            // call returns false either way, because any cancellation happens later from that
            // window.
            if (Preguntar(PreguntaCancelar(serie, folio)) && AbrirMotivo)
                AbrirMotivo({datos.sucursal, serie, folio, datos.total, datos.uuid, tabla, datos.rfc});
            return false;
        }
        return false;
    }
}

} // namespace Mod_Tablas_CancelacionV20
