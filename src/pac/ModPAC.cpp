/*
 * Holds the transport-error text shared by the clients and the generic SOAP post. That post hands
 * an HTTP 200 answer to whichever ProcesarRespuestaTimbre handler is installed.
 */
#include "ModPAC.h"

#include "PostPac.h"
#include "core/net/PeticionHttp.h"

using namespace Qt::StringLiterals;

namespace ModPAC {

QString TextoFalloTransporte(int codigo, const QString &descripcion)
{
    QString texto = u"Error: "_s + QString::number(codigo) + u": "_s + descripcion;
    // Only these two codes get their own explanation; any other code has the generic text appended
    // directly after the description.
    if (codigo == PeticionHttp::ErrorNoConecta)
        texto += u" ERROR_INTERNET_CANNOT_CONNECT: El intento de Conectar con el Servidor ha fallado"_s;
    else if (codigo == PeticionHttp::ErrorNombreNoResuelto)
        texto += u" ERROR_INTERNET_NAME_NOT_RESOLVED: El nombre del Servidor no se pudo resolver"_s;
    else
        texto += u"Hubo un problema al Recuperar los datos XML enviados "_s;
    return texto;
}

bool EnviarPeticionSOAP(const QString &sobre, const QString &urlSoap, const QString &serie, int folio,
                        const QString &url)
{
    return PostPac::Enviar(sobre, urlSoap, url, u" Enviando a Web Service SAT... "_s, serie, folio,
                           [&](const QString &respuesta) {
                               return ProcesarRespuestaTimbre ? ProcesarRespuestaTimbre(respuesta, serie, folio)
                                                              : false;
                           });
}

} // namespace ModPAC
