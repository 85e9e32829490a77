#include "XmlSellado.h"

#include "cfdi/cfdi40/ComprobanteCfdi40.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/ReciboCfdi40.h"
#include "core/base/ArchivoEntero.h"
#include "core/db/Consulta.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace Mod_MultiPac {

namespace {

// The original string of the document whose rows write exactly these bytes
// now (an invoice or note, or a payment receipt); empty when neither does.
QString CadenaSiEsReconstruido(const QString &serie, int folio, const QByteArray &bytes)
{
    using Lector =
        bool (*)(const QString &, int, ComprobanteCfdi40::Para, ComprobanteCfdi40::Lectura &, ErrorBD &);
    for (const Lector leer : {Lector(&ComprobanteCfdi40::Leer), Lector(&ReciboCfdi40::Leer)}) {
        ComprobanteCfdi40::Lectura lectura;
        ErrorBD error;
        if (!leer(serie, folio, ComprobanteCfdi40::Para::Archivo, lectura, error))
            continue;
        if (ArbolCfdi::BytesXml(ArbolCfdi::TextoXml(lectura.raiz)) == bytes)
            return ArbolCfdi::CadenaOriginal(lectura.raiz);
    }
    return {};
}

bool Fallar(const ErrorBD &error, QString &motivo)
{
    motivo = error.descripcion();
    return false;
}

} // namespace

bool PrepararXmlSellado(const QString &ruta, const QString &serie, int folio, QString &motivo)
{
    const QString documento = serie + QString::number(folio);
    Consulta sellado(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    sellado << serie << folio;
    if (!sellado.Ejecutar())
        return Fallar(sellado.Error(), motivo);
    const QString sello = sellado.Siguiente() ? sellado.Valor(0).toString() : QString();
    // On SQLite a read left open holds its view of the database: the copy's
    // write below would then be refused at once while another workstation
    // writes, instead of waiting its turn.
    sellado.query().finish();
    // A document sealed again since then is a new one: its old copy goes.
    QByteArray guardado;
    ErrorBD error;
    if (!Mod_ArchivoXML_40::CopiaEnviada(serie, folio, sello, guardado, error))
        return Fallar(error, motivo);

    QFile archivo(ruta);
    const QByteArray enArchivo =
        !ruta.isEmpty() && archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
    archivo.close();
    if (!guardado.isEmpty()) {
        if (enArchivo == guardado || ruta.isEmpty())
            return true;
        QString razon;
        if (ModEstandar::EscribirArchivoEntero(ruta, guardado, &razon))
            return true;
        motivo = u"No se pudo escribir el XML sellado del CFDI "_s + documento + u": "_s + razon;
        return false;
    }
    // Nothing to send: the client says so.
    if (enArchivo.isEmpty())
        return true;
    const QString reconstruida = CadenaSiEsReconstruido(serie, folio, enArchivo);
    // The stored string, long, is read only for a file written again.
    QString cadena;
    if (!reconstruida.isEmpty()) {
        Consulta q(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
        q << serie << folio;
        if (!q.Ejecutar())
            return Fallar(q.Error(), motivo);
        if (q.Siguiente())
            cadena = q.Valor(0).toString();
    }
    if (!reconstruida.isEmpty() && reconstruida != cadena) {
        motivo = u"No se envió el CFDI "_s + documento +
                 u" al PAC: su XML, escrito de nuevo con los datos actuales, ya no corresponde a la cadena "
                 "original que se selló (el documento o los datos del emisor cambiaron después de sellarlo). "
                 "Guarde el documento de nuevo para sellarlo."_s;
        return false;
    }
    Consulta guardar(u"UPDATE DATOS_RESPONSE SET XMLSELLADO = ? WHERE SERIE = ? AND FOLIO = ?"_s);
    guardar << enArchivo << serie << folio;
    return guardar.Ejecutar() || Fallar(guardar.Error(), motivo);
}

} // namespace Mod_MultiPac
