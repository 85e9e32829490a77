/*
 * Sets up ATEB as the stamping provider for tests and plays its side of the exchange on a fake
 * server. Activar and Direccion write the database rows the stamping code reads. TimbrarAlRecibir
 * holds the server until the first request arrives, takes the CFDI out of its SOAP envelope with
 * CfdiEnviado, has FabricaTimbres stamp it, and answers through RespuestaTimbre before releasing
 * the server. Call TimbrarAlRecibir before the save that stamps, so the poll is already running
 * when the request comes in.
 */
#include "PacAtebPrueba.h"

#include "BaseDePrueba.h"
#include "FabricaTimbres.h"
#include "ServidorFalso.h"

#include "pac/Mod_MultiPac.h"
#include "pac/RegistroPac.h"

#include <QDir>
#include <QDomDocument>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace PacAtebPrueba {

bool Activar()
{
    Mod_MultiPac::CrearTablaMultiPac();
    // If either write fails, the function returns before the attempt is forgotten or the
    // dispatcher is switched, so TimbrarMultiPac keeps its previous target.
    if (!Ejecutar(u"UPDATE VARSIS SET USUARIOPAC = 'usuario', PASSWORDPAC = 'clave'"_s) ||
        !Ejecutar(u"INSERT INTO ZORVAT_MULTIPAC (ID, PAC, ACTIVO, PRINCIPAL) VALUES (1, 'ATEB', 1, 1)"_s))
        return false;
    FabricaTimbres::OlvidarIntento();
    RegistroPac::RegistrarVentanas();
    Mod_MultiPac::TimbrarMultiPac = Mod_MultiPac::TimbrarConProveedores;
    return true;
}

bool Direccion(const QString &direccion)
{
    // Deleting first leaves a single ATEB row, so a second call with another address keeps only
    // the last one.
    return Ejecutar(u"DELETE FROM PACS WHERE PAC = 'ATEB'"_s) &&
           Ejecutar(u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST) "
                    u"VALUES (1, 'ATEB', 1, 1, 'urn:ATEB', ?)"_s,
                    {direccion});
}

QByteArray CfdiEnviado(const QByteArray &sobre)
{
    QDomDocument documento;
    // The document is parsed without namespace processing, so the tag is matched by its written
    // name. Unparsable input gives an empty array, and so does an envelope with no cfdiBytes.
    if (!documento.setContent(sobre, false))
        return {};
    const QDomNodeList nodos = documento.elementsByTagName(u"cfdiBytes"_s);
    return nodos.isEmpty() ? QByteArray() : QByteArray::fromBase64(nodos.at(0).toElement().text().toLatin1());
}

QByteArray RespuestaTimbre(const QString &timbre)
{
    return (u"<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            u"xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><GeneraTimbreResponse "
            u"xmlns=\"http://tempuri.org/\"><GeneraTimbreResult>"_s +
            timbre.toHtmlEscaped() +
            u"</GeneraTimbreResult></GeneraTimbreResponse></soap:Body></soap:Envelope>"_s)
        .toUtf8();
}

void TimbrarAlRecibir(ServidorFalso &servidor, const QString &carpeta, QByteArray *recibido,
                      QString *respondido)
{
    servidor.Retener();
    auto *reloj = new QTimer(&servidor);
    reloj->setInterval(2);
    // The server is captured by reference, but the timer is its child, so the timer dies with it
    // and cannot call back into a destroyed server.
    QObject::connect(reloj, &QTimer::timeout, reloj, [&servidor, carpeta, reloj, recibido, respondido] {
        // The timer polls every 2 ms, and only the first request is ever read.
        if (servidor.Peticiones().isEmpty())
            return;
        // The timer is stopped and its deletion posted before answering, so a later tick cannot
        // answer a second time.
        reloj->stop();
        reloj->deleteLater();
        const QByteArray cfdi = CfdiEnviado(servidor.Peticiones().first().cuerpo);
        const QString ruta = QDir(carpeta).filePath(u"recibido.xml"_s);
        const QString timbre =
            FabricaTimbres::EscribirArchivo(ruta, cfdi) ? FabricaTimbres::Timbre(ruta) : QString();
        if (recibido)
            *recibido = cfdi;
        if (respondido)
            *respondido = timbre;
        // An empty stamp, from a failed write or a failed stamp, is answered with status 500 and
        // an empty result element.
        servidor.ResponderXml(timbre.isEmpty() ? 500 : 200, RespuestaTimbre(timbre));
        servidor.Soltar();
    });
    reloj->start();
}

} // namespace PacAtebPrueba
