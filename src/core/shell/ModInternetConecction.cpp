/*
 * Probes whether the internet is reachable by asking a configured address for its headers, with a
 * configured timeout. Both values are read from the "Servicios" settings group each time they are
 * needed.
 */
#include "ModInternetConecction.h"

#include "core/base/Ajustes.h"
#include "core/net/PeticionHttp.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const Ajuste<QString> DireccionPruebaInternet(u"Servicios"_s, u"DireccionPruebaInternet"_s,
                                              u"http://www.google.com"_s);
// Short: the start-up waits for it before anything is shown.
const Ajuste<double> TiempoEsperaPrueba(u"Servicios"_s, u"TiempoEsperaPruebaInternet"_s, 5.0);

} // namespace

namespace ModInternetConecction {

QString DireccionPrueba()
{
    return DireccionPruebaInternet.valor().trimmed();
}

bool ProbarConexionInternet(const QString &direccion)
{
    // A blank address fails at once and sends no request.
    if (direccion.trimmed().isEmpty())
        return false;
    QString completa = direccion;
    if (completa.left(7).toLower() != u"http://"_s)
        completa.prepend(u"http://"_s);
    // A zero or negative timeout setting falls back to 5 seconds.
    const double segundos = TiempoEsperaPrueba.valor() > 0 ? TiempoEsperaPrueba.valor() : 5.0;
    return PeticionHttp::Encabezados(QUrl(completa), segundos).contesto;
}

} // namespace ModInternetConecction
