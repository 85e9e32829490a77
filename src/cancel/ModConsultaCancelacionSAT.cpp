/*
 * Asks the SAT's public status service about a stamped document and brings the stored cancellation
 * code in line with the answer. ConsultarEstatusSAT first finds the document's table with
 * TablaDeSerie and reads the issuer and receiver RFC, the total and the UUID. From these it builds
 * the printed expression and the envelope, then sends through EnviarConsultaSAT up to
 * IntentosConsultaSAT times. ProcesarRespuestaSAT reads Estado and EstatusCancelacion. It marks
 * cancelled documents through MarcarCancelado and rewrites CODIGOCANCELACION, and in "PASIVA" mode
 * it also shows a summary.
 */
#include "ModConsultaCancelacionSAT.h"

#include "EsperaReintento.h"
#include "Mod_Cancelacion_PostActions.h"
#include "ResultadoCancelacion.h"
#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/SeriesDocumentos.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"
#include "pac/CodigosCancelacion.h"
#include "pac/ModPAC.h"
#include "pac/ModTimbre.h"

#include <QDomDocument>
#include <QUrl>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace ModConsultaCancelacionSAT {

namespace {

// Campo adds the "a:" prefix and the field name to this path.
const QString Resultado = u"/s:Envelope/s:Body/ConsultaResponse/ConsultaResult/"_s;

QString Campo(const QDomDocument &respuesta, const QString &nombre)
{
    // A missing field gives an empty text.
    return RutaXml::Seleccionar(respuesta, Resultado + u"a:"_s + nombre).toElement().text();
}

bool CambiarCodigo(const QString &serie, qint32 folio, const QString &codigo)
{
    // The empty code is stored as the empty text, never as NULL.
    Consulta q(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = COALESCE(?, '') WHERE SERIE = ? AND FOLIO = ?"_s);
    q << codigo << serie << folio;
    if (q.Ejecutar())
        return true;
    // Passed over: the next query finds the code as it was and tries again.
    ModPAC::MensajePAC = q.Error().descripcion();
    // Returns false after setting MensajePAC; callers do not check it.
    return false;
}

} // namespace

// Default address of the public service, which "Servicios" can override.
const Ajuste<QString> &DireccionConsultaSAT()
{
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"DireccionConsultaSAT"_s,
                                        u"https://consultaqr.facturaelectronica.sat.gob.mx/"
                                        u"ConsultaCFDIService.svc?wsdl"_s);
    return ajuste;
}

const Ajuste<QString> &EspacioNombresConsultaSAT()
{
    // Also serves as the prefix of the SOAP action in AccionSoap.
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"EspacioNombresConsultaSAT"_s, u"http://tempuri.org/"_s);
    return ajuste;
}

const Ajuste<int> &PausaConsultaSAT()
{
    static const Ajuste<int> ajuste(u"Servicios"_s, u"PausaConsultaSAT"_s, 2000);
    return ajuste;
}

// Returns false only when the query fails. No match returns true with an empty tabla, which
// ConsultarEstatusSAT treats as not found.
bool TablaDeSerie(const QString &serie, QString &tabla, ErrorBD &error)
{
    tabla.clear();
    // By priority: where a series stands in several columns, the first wins.
    static const QStringList prioridad = {u"PAGOS_FAC"_s, u"NOTASDESC"_s, u"NOTASCARGO"_s, u"NOTASCRED"_s,
                                          u"FACTURAS"_s};
    QStringList columnas;
    for (const QString &t : prioridad)
        columnas << QLatin1String(SeriesDocumentos::ClaseDeTabla(t)->columnaSerie);
    Consulta q(u"SELECT "_s + columnas.join(u", "_s) + u" FROM SUCURSALES ORDER BY SUCURSAL"_s);
    if (!q.Ejecutar())
        return q.Fallo(&error);
    const QString buscada = serie.trimmed();
    // mejor starts past the last index. The inner loop scans only columns before the current best,
    // so later rows can only raise the priority. For example, a FACTURAS match (4) in row 1
    // followed by a NOTASDESC match (1) in row 2 gives NOTASDESC.
    int mejor = int(prioridad.size());
    while (q.Siguiente())
        for (int i = 0; i < mejor; ++i)
            if (!q.Valor(i).isNull() && q.Valor(i).toString().trimmed() == buscada && !buscada.isEmpty()) {
                mejor = i;
                break;
            }
    if (mejor < prioridad.size())
        tabla = prioridad.at(mejor);
    return true;
}

QString Expresion(const QString &rfcEmisor, const QString &rfcReceptor, const Decimal &total, const QString &uuid)
{
    // The values go in unencoded, for example "?re=<issuer>&rr=<receiver>&tt=<TotalQR>&id=<uuid>".
    return u"?re="_s + rfcEmisor + u"&rr="_s + rfcReceptor + u"&tt="_s + ModTimbre::TotalQR(total) + u"&id="_s +
           uuid;
}

QByteArray Sobre(const QString &expresion)
{
    // The envelope has a body only and no header.
    return ResultadoCancelacion::SobreSoap(
        u"s"_s,
        [&](QXmlStreamWriter &w) {
            w.writeStartElement(u"Consulta"_s);
            w.writeDefaultNamespace(EspacioNombresConsultaSAT().valor());
            w.writeTextElement(u"expresionImpresa"_s, expresion);
            w.writeEndElement();
        },
        {}, true);
}

QString AccionSoap()
{
    // The action is the namespace followed by "IConsultaCFDIService/Consulta".
    return EspacioNombresConsultaSAT().valor() + u"IConsultaCFDIService/Consulta"_s;
}

bool EnviarConsultaSAT(const QByteArray &sobre, const QString &accion, const QString &serie, qint32 folio,
                       const QString &uuid, const QString &modo, const QString &tabla)
{
    const PeticionHttp::Respuesta r =
        PeticionHttp::EnviarSOAP(QUrl(DireccionConsultaSAT().valor()), sobre, accion);
    // False only when no answer came. Any answer goes to ProcesarRespuestaSAT, which always
    // returns true, so the retries stop.
    if (!r.contesto)
        return false;
    return ProcesarRespuestaSAT(r.texto, uuid, serie, folio, modo, tabla);
}

bool ProcesarRespuestaSAT(const QString &respuesta, const QString &uuid, const QString &serie, qint32 folio,
                          const QString &modo, const QString &tabla)
{
    // A text that is not XML (an error page) reads as an answer without fields.
    QDomDocument documento;
    RutaXml::Cargar(documento, respuesta);
    const QString codigoEstatus = Campo(documento, u"CodigoEstatus"_s);
    // Any other status, including the empty one from an unparsable answer, is shown with
    // TextoProblemas and is not retried.
    if (codigoEstatus != CodigoSatisfactorio) {
        Mensajes::Mostrar(TextoProblemas + codigoEstatus, Mensajes::Icono::Critico);
        return true;
    }
    QString resumen = u"Comprobante: "_s + uuid;
    const QString estado = Campo(documento, u"Estado"_s);
    const QString esCancelable = Campo(documento, u"EsCancelable"_s);
    const QString estatusCancelacion = Campo(documento, u"EstatusCancelacion"_s);

    Consulta q(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ? ORDER BY UUID"_s);
    q << serie << folio;
    // A failed read skips the reconciliation, but the summary is still shown.
    const bool leido = q.Ejecutar();
    if (!leido)
        ModPAC::MensajePAC = q.Error().descripcion();
    if (leido && q.Siguiente()) {
        const QString antes = q.Valor(0).toString().trimmed();
        q.query().finish();
        const bool enProceso = estatusCancelacion == u"En proceso"_s;
        if (estado == u"Cancelado"_s) {
            // Whatever the code said (a rejection, none at all), the
            // authority holds it cancelled: it is marked, and an invoice
            // puts back what it took, once.
            const QString codigo = CodigosCancelacion::EsCancelado(antes) ? QString() : CodigosCancelacion::Cancelado;
            const Mod_Cancelacion_PostActions::ResultadoMarca r =
                Mod_Cancelacion_PostActions::MarcarCancelado(serie, folio, tabla, codigo);
            if (r.error.hay())
                ModPAC::MensajePAC = r.error.descripcion();
        }
        // A document that is again Vigente and no longer "En proceso", while its stored code says
        // in process, gets the empty code.
        if (estado == u"Vigente"_s && CodigosCancelacion::EsEnProceso(antes) && !enProceso)
            CambiarCodigo(serie, folio, QString());
        // "En proceso" stores EnProceso whatever Estado says.
        if (enProceso)
            CambiarCodigo(serie, folio, CodigosCancelacion::EnProceso);
    }

    // Only "PASIVA" shows the summary; any other mode updates silently.
    if (modo == u"PASIVA"_s) {
        if (!estado.isEmpty())
            resumen += u"\r\nEstado: "_s + estado + u"."_s;
        if (!estatusCancelacion.isEmpty())
            resumen += u"\r\nEstado de cancelación: "_s + estatusCancelacion + u"."_s;
        if (!esCancelable.isEmpty())
            resumen += u"\r\nInformacion del comprobante: "_s + esCancelable + u"."_s;
        Mensajes::Mostrar(resumen, Mensajes::Icono::Informacion);
    }
    return true;
}

bool ConsultarEstatusSAT(const QString &serie, qint32 folio, const QString &modo)
{
    QString tabla;
    ErrorBD error;
    if (!TablaDeSerie(serie, tabla, error) || tabla.isEmpty())
        return false;
    // tabla comes from the fixed list above.
    Consulta q(u"SELECT V.RFC, F.RFC, F.TOTAL, D.UUID FROM VARSIS V, "_s + tabla +
               u" F INNER JOIN DATOSELECTRONICA D ON D.FOLIO = F.FOLIO AND D.SERIE = F.SERIE "
               u"WHERE F.FOLIO = ? AND F.SERIE = ? ORDER BY F.SUCURSAL, V.RFC LIMIT 1"_s);
    q.NumerosExactos();
    q << folio << serie;
    if (!q.Ejecutar() || !q.Siguiente())
        return false;
    const QString uuid = q.Valor(3).toString();
    const QByteArray sobre =
        Sobre(Expresion(q.Valor(0).toString(), q.Valor(1).toString(), ModEstandar::LeerImporte(q.Valor(2), 6), uuid));
    q.query().finish();

    ModPAC::MensajePAC.clear();
    // Only a request that got no answer is sent again.
    for (int intento = 1; intento <= IntentosConsultaSAT; ++intento) {
        if (EnviarConsultaSAT(sobre, AccionSoap(), serie, folio, uuid, modo, tabla))
            return true;
        if (intento < IntentosConsultaSAT)
            EsperarReintento(PausaConsultaSAT().valor());
    }
    // Reached only when no try got an answer.
    ModPAC::MensajePAC = TextoSinConexion;
    if (modo == u"PASIVA"_s)
        Mensajes::Mostrar(TextoSinConexion, Mensajes::Icono::Critico);
    return false;
}

} // namespace ModConsultaCancelacionSAT
