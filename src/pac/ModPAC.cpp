#include "ModPAC.h"

#include "ClsOnReadyStateHttp.h"
#include "FrmTimbrarStatus.h"
#include "Mod_MultiPac.h"
#include "core/net/PeticionHttp.h"

#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace ModPAC {

QString TextoFalloTransporte(int codigo, const QString &descripcion)
{
    QString texto = u"Error: "_s + QString::number(codigo) + u": "_s + descripcion;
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
    auto espera = std::make_unique<ClsOnReadyStateHttp>();
    espera->setCaption(u" Enviando a Web Service SAT... "_s);
    espera->Init(FrmTimbrarStatus::Instancia());
    espera->setValue(1);
    const PeticionHttp::Respuesta respuesta = PeticionHttp::EnviarSOAP(QUrl(url), sobre.toUtf8(), urlSoap);
    espera->setValue(0);
    espera->Terminar();
    espera.reset();

    Mod_MultiPac::EstadoHTTP = QString::number(respuesta.estado);
    if (!respuesta.contesto) {
        MensajePAC = TextoFalloTransporte(respuesta.estado, respuesta.textoEstado);
        return false;
    }
    if (respuesta.estado == 200)
        return ProcesarRespuestaTimbre ? ProcesarRespuestaTimbre(respuesta.texto, serie, folio) : false;
    MensajePAC = u"Error Codigo de Estado Web Service Status: "_s + QString::number(respuesta.estado) +
                 u": "_s + respuesta.textoEstado + u"Al Timbrar la Factura: "_s + serie +
                 QString::number(folio);
    return false;
}

} // namespace ModPAC
