#include "SeriesDocumentos.h"

#include "Consulta.h"
#include "core/base/ModEstandarTexto.h"

using namespace Qt::StringLiterals;

namespace SeriesDocumentos {

const std::array<Clase, 5> &Clases()
{
    static constexpr std::array<Clase, 5> clases = {{
        {"FACTURAS", "DETFAC", "SERIEFACTURA", "RUTAFACT"},
        {"NOTASCRED", "DETNCRED", "SERIENOTACREDITO", "RUTANCR"},
        {"NOTASCARGO", "DETNCARGO", "SERIENOTACARGO", "RUTANCA"},
        {"NOTASDESC", "DETNDESC", "SERIENOTADESCUENTO", "RUTANDC"},
        {"PAGOS_FAC", "DETPAGOS_FAC", "SERIEPAGO", "RUTAPAG"},
    }};
    return clases;
}

const Clase *ClaseDeTabla(const QString &tabla)
{
    for (const Clase &c : Clases())
        if (tabla.compare(QLatin1String(c.tabla), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool TipoDeSerie(const QString &serie, TipoSerie &tipo, ErrorBD &error)
{
    // Every save asks: the text is written once.
    static const QString sql = []() -> QString {
        QString columnas = u"SUCURSAL"_s;
        for (const Clase &c : Clases())
            columnas += u", "_s + QLatin1String(c.columnaSerie) + u", "_s + QLatin1String(c.columnaCarpeta);
        return u"SELECT "_s + columnas + u" FROM SUCURSALES ORDER BY SUCURSAL"_s;
    }();
    Consulta q(sql);
    q.Reutilizable();
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    tipo = {};
    const QString buscada = ModEstandar::SinBlancosAlrededor(serie);
    while (q.Siguiente()) {
        for (qsizetype i = 0; i < qsizetype(Clases().size()); ++i) {
            const QVariant v = q.Valor(int(1 + 2 * i));
            if (v.isNull() || ModEstandar::SinBlancosAlrededor(v.toString()) != buscada)
                continue;
            const Clase &c = Clases()[size_t(i)];
            tipo = {QLatin1String(c.tabla), QLatin1String(c.tablaLineas), q.Valor(int(2 + 2 * i)).toString(), true};
            break;
        }
    }
    return true;
}

bool CarpetaDeSerie(const Clase &clase, const QString &serie, QString &carpeta, ErrorBD &error)
{
    Consulta q(u"SELECT "_s + QLatin1String(clase.columnaSerie) + u", "_s + QLatin1String(clase.columnaCarpeta) +
               u" FROM SUCURSALES ORDER BY SUCURSAL"_s);
    q.Reutilizable();
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    carpeta.clear();
    const QString buscada = ModEstandar::SinBlancosAlrededor(serie);
    while (q.Siguiente()) {
        const QVariant v = q.Valor(0);
        if (!v.isNull() && ModEstandar::SinBlancosAlrededor(v.toString()) == buscada)
            carpeta = q.Valor(1).toString();
    }
    return true;
}

} // namespace SeriesDocumentos
