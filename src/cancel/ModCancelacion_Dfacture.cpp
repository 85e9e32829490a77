/*
 * Cancels a document through a SOAP CancelarCFDI call. EnviarCancelacion gathers the request from
 * several sources: the series' active APROBACION row gives the certificate and key file names and
 * the encoded key password, VARSIS and DATOSELECTRONICA give the issuer RFC and UUID, and the
 * document's table gives the receiver RFC and the total. The files are read from the data folder
 * and Sobre builds the envelope, after which the secret copies are wiped. Only an unanswered
 * request is sent again. The answer's code then goes to GuardarResultadoCancelacion, which stores
 * it, shows its message and, for cancelled codes, writes the acknowledgement. ModPAC::MensajePAC
 * carries the failure texts.
 */
#include "ModCancelacion_Dfacture.h"

#include "EsperaReintento.h"
#include "ResultadoCancelacion.h"

#include "core/base/BASE64.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/SeriesDocumentos.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"
#include "pac/CodigosCancelacion.h"
#include "pac/ModDfactureAcuse.h"
#include "pac/ModPAC.h"
#include "pac/ModPacDfacture.h"
#include "pac/PostPac.h"
#include "pki/XML_MakeSig.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QUrl>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;
namespace C = CodigosCancelacion;

namespace ModCancelacion_Dfacture {

namespace {

// Path prefix of the result; "a:codigo" and "a:mensaje" are appended to it.
const QString Resultado = u"/s:Envelope/s:Body/CancelarCFDIResponse/CancelarCFDIResult/"_s;

void Guardar(const QString &serie, qint32 folio, const QString &codigo, const QString *acuse)
{
    // Skipped without a word, as every step of the outcome: the status
    // query that follows reads the authority's view anyway.
    ErrorBD error;
    if (!ResultadoCancelacion::GuardarCodigo(serie, folio, codigo, acuse, error))
        ModPAC::MensajePAC = error.descripcion();
}

// The series' acknowledgement folder: CLAFIEL's, else the branch folder of
// the document's kind. Empty when neither is a usable folder.
QString CarpetaAcuse(const QString &serie, const QString &tabla)
{
    // Takes the first non-null RUTA of CLAFIEL. A failed query leaves carpeta empty, the same as a
    // missing row.
    Consulta q(u"SELECT RUTA FROM CLAFIEL WHERE SERIE = ? AND RUTA IS NOT NULL ORDER BY RUTA LIMIT 1"_s);
    q << serie;
    QString carpeta;
    if (q.Ejecutar() && q.Siguiente())
        carpeta = q.Valor(0).toString();
    // A path of only spaces counts as none and falls back to the branch folder.
    if (carpeta.trimmed().isEmpty()) {
        ErrorBD error;
        // An unknown table gives no class and so no fallback. The result of CarpetaDeSerie is
        // ignored, and carpeta keeps whatever it left.
        if (const SeriesDocumentos::Clase *clase = SeriesDocumentos::ClaseDeTabla(tabla))
            (void)SeriesDocumentos::CarpetaDeSerie(*clase, serie, carpeta, error);
    }
    // Both sources pass through the same usability check; a failure gives the empty string that
    // EscribirAcuse refuses.
    return SeriesDocumentos::CarpetaUtilizable(carpeta) ? carpeta : QString();
}

bool EscribirAcuse(const QString &carpeta, const QString &serie, qint32 folio, const QString &acuse)
{
    // An empty folder skips the write and goes straight to the failure message.
    if (!carpeta.isEmpty() && XML_MakeSig::EscribirArchivo(C::ArchivoAcuse(carpeta, serie, folio), acuse))
        return true;
    Mensajes::Mostrar(C::TextoFalloAcuse, Mensajes::Icono::Critico);
    return false;
}

QByteArray LeerDelDatos(const QString &nombre)
{
    // The name is joined to the data folder. An unreadable file gives an empty array, which the
    // caller treats as failure.
    QFile archivo(QDir(ModEstandar::CarpetaDatos()).filePath(nombre));
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return archivo.readAll();
}

struct Aprobacion {
    // Filled in APROBACION column order: ARCHCERTIFCADO, Sello, CONTRAS; contras is still encoded.
    QString certificado, llave, contras;
};

} // namespace

const Ajuste<int> &PausaCancelacionDfacture()
{
    // Milliseconds between two tries, from "Servicios" with a default of 2000.
    static const Ajuste<int> ajuste(u"Servicios"_s, u"PausaCancelacionDfacture"_s, 2000);
    return ajuste;
}

bool NombreSeguro(const QString &nombre)
{
    const QString n = nombre.trimmed();
    // Checked after trimming, to match the trimmed name that is read. For example, " cert.cer "
    // passes, while "../cert.cer", "C:cert" and "a/b" fail.
    return !n.isEmpty() && !n.contains(u'/') && !n.contains(u'\\') && !n.contains(u"..") && !n.contains(u':');
}

// Only text with a '.' loses its trailing zeros, so "1200" stays as it is. For example,
// "1160.500000" gives "1160.5" and "1160.000000" gives "1160".
QString TotalLlano(const Decimal &total)
{
    QString texto = total.Texto();
    if (texto.contains(u'.')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
    }
    return texto;
}

QByteArray Sobre(const Solicitud &s)
{
    // Namespace and credentials come from the ModDfacture settings at build time, and the
    // certificate and key go in as base64.
    return ResultadoCancelacion::SobreSoap(u"s"_s, [&](QXmlStreamWriter &w) {
        w.writeStartElement(u"CancelarCFDI"_s);
        w.writeDefaultNamespace(ModDfacture::EspacioNombresDfacture().valor());
        w.writeTextElement(u"user"_s, ModDfacture::UsuarioDfacture().valor());
        w.writeTextElement(u"password"_s, ModDfacture::PasswordDfacture().valor());
        w.writeTextElement(u"rfcEmisor"_s, s.rfcEmisor);
        w.writeTextElement(u"rfcReceptor"_s, s.rfcReceptor);
        w.writeTextElement(u"uuid"_s, s.uuid);
        w.writeTextElement(u"total"_s, s.total);
        w.writeTextElement(u"certificado"_s, QString::fromLatin1(s.certificado.toBase64()));
        w.writeTextElement(u"llave"_s, QString::fromLatin1(s.llave.toBase64()));
        w.writeTextElement(u"password_llave"_s, s.passwordLlave);
        w.writeEndElement();
    });
}

QString MensajeError(const QString &codigo, const QString &mensaje)
{
    // Lines are joined with CRLF. For example, codigo "305" and mensaje "x" end in "Código 305:
    // x".
    return u"Error al Procesar la Cancelacion.\r\nDetalles:\r\nCódigo "_s + codigo + u": "_s + mensaje;
}

void GuardarResultadoCancelacion(const QString *acuse, const QString &serie, qint32 folio, const QString &tabla,
                                 const QString &codigo, const QString &mensaje)
{
    using Mensajes::Icono;
    if (codigo == C::Cancelado || codigo == C::PreviamenteCancelado) {
        // Without an acknowledgement read, the code alone: the column keeps
        // what it held and no empty file is written.
        Guardar(serie, folio, codigo, acuse);
        // A null acuse stores the code alone and writes no file and shows no message.
        if (!acuse)
            return;
        const QString carpeta = CarpetaAcuse(serie, tabla);
        // The folder found becomes the shared CarpetaAcuseCancelacion, but only when it is
        // non-empty.
        if (!carpeta.isEmpty())
            XML_MakeSig::CarpetaAcuseCancelacion = carpeta;
        if (EscribirAcuse(carpeta, serie, folio, *acuse))
            Mensajes::Mostrar(codigo == C::Cancelado ? C::TextoCancelado : C::TextoPreviamenteCancelado,
                              Icono::Ninguno);
        return;
    }
    struct Caso {
        // The members bind to the static texts of CodigosCancelacion, so nothing is copied.
        const QString &codigo;
        const QString &texto;
        Icono icono;
    };
    const Caso casos[] = {
        {C::NoAplicable, C::TextoNoAplicable, Icono::Ninguno},
        {C::NoExiste, C::TextoNoExiste, Icono::Ninguno},
        {C::FormatoIncorrecto, C::TextoFormatoIncorrecto, Icono::Ninguno},
        {C::NoEncontrado, C::TextoNoEncontrado, Icono::Critico},
        {C::EnProceso, C::TextoEnProceso, Icono::Exclamacion},
        {C::EnProcesoReceptor, C::TextoEnProcesoReceptor, Icono::Exclamacion},
    };
    // The first matching case shows its text and stores the code without an acknowledgement.
    for (const Caso &c : casos)
        if (codigo == c.codigo) {
            Mensajes::Mostrar(c.texto, c.icono);
            Guardar(serie, folio, codigo, nullptr);
            return;
        }
    // An unknown code is shown with the service's message. Passing an empty acknowledgement,
    // unlike nullptr, overwrites the stored one.
    Mensajes::Mostrar(MensajeError(codigo, mensaje), Icono::Critico, Mensajes::Botones::Aceptar, TituloErrores);
    const QString vacio(u""_s);
    Guardar(serie, folio, codigo, &vacio);
}

bool EnviarCancelacion(const QString &xmlPath, const QString &serie, qint32 folio, const QString &tabla,
                       const QString &soapAction, const QString &url)
{
    // The table must belong to a known class; its name is then used in the SQL.
    const SeriesDocumentos::Clase *clase = SeriesDocumentos::ClaseDeTabla(tabla);
    if (!clase) {
        ModPAC::MensajePAC = u"No es una tabla de documentos: "_s + tabla;
        return false;
    }
    Aprobacion aprobacion;
    Solicitud s;
    {
        // Takes the first active approval of the series.
        Consulta q(u"SELECT ARCHCERTIFCADO, Sello, CONTRAS FROM APROBACION WHERE SERIE = ? AND ACTIVO = 1 "
                   u"ORDER BY ARCHCERTIFCADO, Sello LIMIT 1"_s);
        q << serie;
        if (!q.Ejecutar()) {
            ModPAC::MensajePAC = q.Error().descripcion();
            return false;
        }
        if (!q.Siguiente()) {
            ModPAC::MensajePAC = u"La serie "_s + serie + u" no tiene certificado aprobado para cancelar"_s;
            return false;
        }
        aprobacion = {q.Valor(0).toString(), q.Valor(1).toString(), q.Valor(2).toString()};
        // A cross join: the first VARSIS RFC goes with the document's UUID. No row returns false
        // with MensajePAC unset.
        Consulta e(u"SELECT V.RFC, D.UUID FROM VARSIS V, DATOSELECTRONICA D WHERE D.SERIE = ? AND D.FOLIO = ? "
                   u"ORDER BY V.RFC LIMIT 1"_s);
        e << serie << folio;
        if (!e.Ejecutar()) {
            ModPAC::MensajePAC = e.Error().descripcion();
            return false;
        }
        if (!e.Siguiente())
            return false;
        s.rfcEmisor = e.Valor(0).toString();
        s.uuid = e.Valor(1).toString();
        Consulta d(u"SELECT RFC, TOTAL FROM "_s + QLatin1String(clase->tabla) +
                   u" WHERE SERIE = ? AND FOLIO = ? ORDER BY SUCURSAL LIMIT 1"_s);
        d.NumerosExactos();
        d << serie << folio;
        // A missing document row leaves the receiver RFC and the total empty, and the request is
        // still sent.
        if (d.Ejecutar() && d.Siguiente()) {
            s.rfcReceptor = d.Valor(0).toString();
            // A null total becomes empty. Otherwise the total is read with 6 decimals and reduced
            // by TotalLlano.
            s.total = d.Valor(1).isNull() ? QString() : TotalLlano(ModEstandar::LeerImporte(d.Valor(1), 6));
        }
    }
    // The key leaves this computer: only files of the data folder, only to
    // a secure address.
    if (!NombreSeguro(aprobacion.certificado) || !NombreSeguro(aprobacion.llave)) {
        ModPAC::MensajePAC = u"El certificado o la llave de la serie "_s + serie +
                             u" no son archivos de la carpeta de datos"_s;
        return false;
    }
    if (!PostPac::DireccionPermitida(url))
        return false;
    s.certificado = LeerDelDatos(aprobacion.certificado.trimmed());
    s.llave = LeerDelDatos(aprobacion.llave.trimmed());
    if (s.certificado.isEmpty() || s.llave.isEmpty()) {
        ModPAC::MensajePAC = u"No se pudo leer el certificado o la llave de la serie "_s + serie;
        // The certificate is not secret, so only the key is wiped before returning.
        XML_MakeSig::BorrarTextoSeguro(s.llave);
        return false;
    }
    // The stored password is base64-decoded and trimmed, and its source is wiped at once.
    s.passwordLlave = BASE64::DecodificarBase64(aprobacion.contras).trimmed();
    XML_MakeSig::BorrarTextoSeguro(aprobacion.contras);
    QByteArray sobre = Sobre(s);
    XML_MakeSig::BorrarTextoSeguro(s.llave);
    XML_MakeSig::BorrarTextoSeguro(s.passwordLlave);

    ModPAC::MensajePAC.clear();
    PeticionHttp::Respuesta r;
    // The loop ends at the first answer of any kind, even an error page. Only missing answers are
    // tried again.
    for (int intento = 1; intento <= IntentosCancelacionDfacture && !r.contesto; ++intento) {
        if (intento > 1)
            EsperarReintento(PausaCancelacionDfacture().valor());
        r = PeticionHttp::EnviarSOAP(QUrl(url), sobre, soapAction);
    }
    XML_MakeSig::BorrarTextoSeguro(sobre);
    if (!r.contesto) {
        ModPAC::MensajePAC = u"Sin conexión a internet"_s;
        return false;
    }
    // Once any answer arrived, the request file is deleted, whatever code comes back.
    QFile::remove(xmlPath);

    QDomDocument respuesta;
    RutaXml::Cargar(respuesta, r.texto);
    // Missing elements give empty strings, so an unparsable answer ends in the empty-code branch.
    const QString codigo = RutaXml::Seleccionar(respuesta, Resultado + u"a:codigo"_s).toElement().text().trimmed();
    const QString mensaje = RutaXml::Seleccionar(respuesta, Resultado + u"a:mensaje"_s).toElement().text();
    if (codigo.isEmpty()) {
        // A fault or an error page: what was stored (a 211 and its
        // acknowledgement) stays.
        Mensajes::Mostrar(MensajeError(codigo, mensaje), Mensajes::Icono::Critico, Mensajes::Botones::Aceptar,
                          TituloErrores);
        ModPAC::MensajePAC = u"La respuesta de DFacture no trae código: "_s + r.texto.left(500);
        return false;
    }
    QString acuse;
    // The acknowledgement is fetched only for the two cancelled codes; if the fetch fails, the
    // pointer stays null.
    const bool conAcuse = (codigo == C::Cancelado || codigo == C::PreviamenteCancelado) &&
                          ModCancelaDfacture::TraeAcuseCancelacion(serie, folio, acuse);
    GuardarResultadoCancelacion(conAcuse ? &acuse : nullptr, serie, folio, QLatin1String(clase->tabla), codigo,
                                mensaje);
    // Returns true for every answer that had a code, error codes included.
    return true;
}

} // namespace ModCancelacion_Dfacture
