#include "Fechas.h"

#include "core/base/Formato.h"

namespace ModEstandar {

QDateTime LeerFecha(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    // A day alone is its midnight, which some zones skip too.
    if (valor.typeId() == QMetaType::QDate)
        return QDateTime(valor.toDate(), QTime(0, 0), Qt::UTC);
    if (valor.typeId() == QMetaType::QDateTime) {
        const QDateTime f = valor.toDateTime();
        return f.isValid() ? QDateTime(f.date(), f.time(), Qt::UTC) : QDateTime();
    }
    // A stored text is taken apart as it stands: read as a local time, every
    // row went through the zone rules (the zone file looked at each time),
    // and an hour that a change to summer time skipped was no time at all.
    const QString texto = valor.toString().trimmed();
    const QDate dia = QDate::fromString(texto.left(10), Qt::ISODate);
    const bool separada = texto.size() > 10 && (texto.at(10) == u' ' || texto.at(10) == u'T');
    const QTime hora = texto.size() == 10 ? QTime(0, 0)
                       : separada         ? QTime::fromString(texto.mid(11, 8), Qt::ISODate)
                                          : QTime();
    if (!dia.isValid() || !hora.isValid())
        return {};
    return QDateTime(dia, hora, Qt::UTC);
}

namespace {

QString TextoLista(const QVariant &valor, const QString &patron)
{
    if (valor.isNull())
        return {};
    const QDateTime fecha = LeerFecha(valor);
    return fecha.isValid() ? Formato(fecha, patron) : valor.toString().trimmed();
}

} // namespace

QString TextoFechaLista(const QVariant &valor)
{
    return TextoLista(valor, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
}

QString TextoDiaLista(const QVariant &valor)
{
    return TextoLista(valor, QStringLiteral("dd/mm/yyyy"));
}

} // namespace ModEstandar
