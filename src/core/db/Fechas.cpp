#include "Fechas.h"

#include "core/base/Formato.h"

namespace ModEstandar {

QDateTime LeerFecha(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate)
        return valor.toDateTime();
    return QDateTime::fromString(valor.toString().trimmed().left(19).replace(u' ', u'T'), Qt::ISODate);
}

QString TextoFechaLista(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    const QDateTime fecha = LeerFecha(valor);
    return fecha.isValid() ? Formato(fecha, QStringLiteral("dd/mm/yyyy hh:mm:ss"))
                           : valor.toString().trimmed();
}

} // namespace ModEstandar
