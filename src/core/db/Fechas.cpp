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
    const QString patron = QStringLiteral("dd/mm/yyyy hh:mm:ss");
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate)
        return Formato(valor.toDateTime(), patron);
    // A stored text is written again as it stands, without the workstation's
    // time zone: read as a local time, every row of a list went through the
    // zone rules (the zone file looked at each time), and an hour that a
    // change to summer time skipped came out another.
    const QString texto = valor.toString().trimmed();
    const QDate dia = QDate::fromString(texto.left(10), Qt::ISODate);
    const bool separada = texto.size() > 10 && (texto.at(10) == u' ' || texto.at(10) == u'T');
    const QTime hora = texto.size() == 10 ? QTime(0, 0)
                       : separada         ? QTime::fromString(texto.mid(11, 8), Qt::ISODate)
                                          : QTime();
    if (!dia.isValid() || !hora.isValid())
        return texto;
    return Formato(QDateTime(dia, hora, Qt::UTC), patron);
}

} // namespace ModEstandar
