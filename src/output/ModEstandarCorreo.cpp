/*
 * Reads the company's mail settings from VARSIS and hands them, with the recipient, texts and
 * files, to a modal frmEMail that does the sending. A failed read shows the database error and
 * returns false without opening the window. An empty VARSIS gives a window with an empty server
 * and the default subject.
 */
#include "ModEstandarCorreo.h"

#include "EnvioSMTP.h"
#include "frmEMail.h"

#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString AsuntoPorOmision = u"Envío de Comprobante Fiscal Digital"_s;

struct AjustesCorreo {
    QString servidor;
    QString remitente;
    bool autenticacion = false;
    QString usuario;
    QString password;
    QString puerto;
    bool ssl = false;
    QString asunto = AsuntoPorOmision;
    QString mensaje;
};

// The company's settings, read once; no row gives the defaults (no server).
// The statement is closed before the window sends, so that no read stays
// open on the database while the server is slow.
std::optional<AjustesCorreo> LeerAjustes(QWidget *padre)
{
    // COALESCE fills a missing server, sender, SSL flag, subject and message; the default subject
    // is bound as the one parameter. Only one row is read.
    Consulta q(u"SELECT COALESCE(DOMINIO, '') AS SERVIDOR, COALESCE(REMITENTE, '') AS MAIL, "
               u"REQUIEREAUTENTICACION, USUARIOCORREO, PASSWORDCORREO, PUERTOCORREO, "
               u"COALESCE(SSL, 0) AS SSL, COALESCE(ASUNTOCORREO, ?) AS ASUNTOCORREO, "
               u"COALESCE(MENSAJECORREO, '') AS MENSAJECORREO FROM VARSIS LIMIT 1"_s);
    q << AsuntoPorOmision;
    if (!q.Ejecutar()) {
        ModEstandar::MostrarErrorBaseDatos(padre, u"ModEstandar.CargaConfiguracionCorreo"_s,
                                           ErrorManejado::De(q.Error()));
        return std::nullopt;
    }
    AjustesCorreo ajustes;
    // No row returns the defaults rather than a failure.
    if (!q.Siguiente())
        return ajustes;
    ajustes.servidor = q.Valor(u"SERVIDOR"_s).toString();
    ajustes.remitente = q.Valor(u"MAIL"_s).toString();
    ajustes.autenticacion = q.Valor(u"REQUIEREAUTENTICACION"_s).toBool();
    ajustes.usuario = q.Valor(u"USUARIOCORREO"_s).toString();
    ajustes.password = q.Valor(u"PASSWORDCORREO"_s).toString();
    ajustes.puerto = q.Valor(u"PUERTOCORREO"_s).toString();
    ajustes.ssl = q.Valor(u"SSL"_s).toInt() != 0;
    ajustes.asunto = q.Valor(u"ASUNTOCORREO"_s).toString();
    ajustes.mensaje = q.Valor(u"MENSAJECORREO"_s).toString();
    return ajustes;
}

} // namespace

namespace ModEstandar {

bool CargaConfiguracionCorreo(const QString &para, const QString &asunto, const QString &mensaje,
                              const QString &archivoPDF, const QString &archivoXML, QWidget *padre)
{
    const std::optional<AjustesCorreo> ajustes = LeerAjustes(padre);
    if (!ajustes)
        return false;
    frmEMail ventana(padre);
    ventana.VServer = ajustes->servidor;
    // The stored port text goes through EnvioSMTP::Puerto and reaches the window as a number
    // string.
    ventana.VPort = QString::number(EnvioSMTP::Puerto(ajustes->puerto));
    ventana.VFrom = ajustes->remitente;
    // The company's subject and the caller's are joined with a blank, as are the two messages.
    ventana.VSubject = ajustes->asunto + u' ' + asunto;
    ventana.VAddress = para;
    ventana.VMensaje = ajustes->mensaje + u' ' + mensaje;
    ventana.VAuthentication = ajustes->autenticacion ? 1 : 0;
    ventana.VSSL = ajustes->ssl;
    ventana.VUsuarioCorreo = ajustes->usuario;
    ventana.VPasswordCorreo = ajustes->password;
    ventana.VArchivoPDF = archivoPDF;
    ventana.VArchivoXML = archivoXML;
    // exec blocks until the window closes; Enviado then tells whether the server took the message.
    ventana.exec();
    return ventana.Enviado();
}

} // namespace ModEstandar
