/*
 * Counts the serial records a line's quantity needs, keeps a document's accepted records in
 * EstadoSurtimiento, and lets CapturaSeries collect one line's rows, its mode locked at the first
 * serial or at "S/N", until Registros turns them into the document's records.
 */
#include "EstadoSurtimiento.h"

#include <limits>

qint32 RegistrosNecesarios(const Decimal &cantidad)
{
    if (!cantidad.Valido() || cantidad <= Decimal(0))
        return 0;
    const Decimal exacta = cantidad.Normalizado();
    // A fractional quantity, such as 2.5, needs one record; a whole one, such as 4, needs 4,
    // capped at the qint32 maximum when Entero gives nothing or too much.
    if (exacta.Escala() > 0)
        return 1;
    const qint64 unidades = exacta.Entero().value_or(std::numeric_limits<qint32>::max());
    return qint32(std::min<qint64>(unidades, std::numeric_limits<qint32>::max()));
}

void EstadoSurtimiento::Inicializar()
{
    SeriesSurtimiento.clear();
    NumSeriesSurtimiento = 0;
    NumSeriesPartida = 0;
}

void EstadoSurtimiento::AgregarPartida(const QList<SerieSurtida> &series)
{
    SeriesSurtimiento += series;
    NumSeriesSurtimiento = qint32(SeriesSurtimiento.size());
}

CapturaSeries::CapturaSeries(qint32 partida, const QString &articulo, const Decimal &cantidad)
    : m_partida(partida), m_articulo(articulo), m_necesarios(RegistrosNecesarios(cantidad))
{
}

bool CapturaSeries::Agregar(const QString &texto)
{
    const QString serie = texto.trimmed().left(LargoSerie);
    if (serie.isEmpty() || m_modo == Modo::SinSeries || m_filas.size() >= m_necesarios)
        return false;
    m_modo = Modo::ConSeries;
    // Numbers are the size plus 1: with rows 1, 2, 3, deleting the first and adding one gives 2,
    // 3, 3.
    m_filas.append({qint32(m_filas.size() + 1), serie});
    return true;
}

bool CapturaSeries::SurtirSinSerie()
{
    if (m_modo != Modo::Vacia)
        return false;
    m_modo = Modo::SinSeries;
    // With no records needed the mode still turns SinSeries and no row is added, so PuedeAceptar
    // stays false.
    for (qint32 i = 1; i <= m_necesarios; ++i)
        m_filas.append({i, QStringLiteral("S/N")});
    return true;
}

bool CapturaSeries::Borrar(int indice)
{
    if (m_modo == Modo::SinSeries || indice < 0 || indice >= m_filas.size())
        return false;
    m_filas.removeAt(indice);
    return true;
}

QList<SerieSurtida> CapturaSeries::Registros() const
{
    QList<SerieSurtida> registros;
    for (const Fila &f : m_filas)
        registros.append({f.serie, m_partida, m_articulo});
    return registros;
}
