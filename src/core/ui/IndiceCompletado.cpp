/*
 * Sorts the entries by their upper-cased text, keeping each entry's list position beside it. Over
 * those positions it builds a bottom-up segment tree. Primera finds the sorted run of entries that
 * begin with the text using lower_bound and partition_point, then asks Minimo for the smallest
 * list position within that run.
 */
#include "IndiceCompletado.h"

#include <algorithm>
#include <limits>

IndiceCompletado::IndiceCompletado(const QStringList &entradas)
{
    m_orden.reserve(entradas.size());
    for (qsizetype i = 0; i < entradas.size(); ++i)
        m_orden.append({entradas.at(i).toUpper(), int(i)});
    std::sort(m_orden.begin(), m_orden.end());
    const qsizetype n = m_orden.size();
    // The leaves sit at n to 2n−1 in sorted order, node i holds the smaller of nodes 2i and 2i+1,
    // and node 0 is unused.
    m_arbol.resize(2 * n);
    for (qsizetype i = 0; i < n; ++i)
        m_arbol[n + i] = m_orden.at(i).second;
    for (qsizetype i = n - 1; i > 0; --i)
        m_arbol[i] = std::min(m_arbol.at(2 * i), m_arbol.at(2 * i + 1));
}

int IndiceCompletado::Minimo(qsizetype desde, qsizetype hasta) const
{
    int minimo = std::numeric_limits<int>::max();
    const qsizetype n = m_orden.size();
    // This is a half-open range walk. With n = 4 and the range [1,3), the walk starts at leaves 5
    // and 7. Because 5 is odd, leaf 5 is taken; because 7 is odd, leaf 6 is taken. Both bounds
    // then halve to 3 and the loop ends.
    for (desde += n, hasta += n; desde < hasta; desde /= 2, hasta /= 2) {
        if (desde & 1)
            minimo = std::min(minimo, m_arbol.at(desde++));
        if (hasta & 1)
            minimo = std::min(minimo, m_arbol.at(--hasta));
    }
    return minimo;
}

int IndiceCompletado::Primera(const QString &texto) const
{
    if (texto.isEmpty() || m_orden.isEmpty())
        return -1;
    const QString buscado = texto.toUpper();
    // Every entry that begins with the text sorts at or after it, together.
    const auto inicio = std::lower_bound(m_orden.cbegin(), m_orden.cend(), buscado,
                                         [](const std::pair<QString, int> &e, const QString &t) { return e.first < t; });
    const auto fin = std::partition_point(inicio, m_orden.cend(), [&buscado](const std::pair<QString, int> &e) {
        return e.first.startsWith(buscado);
    });
    if (inicio == fin)
        return -1;
    return Minimo(inicio - m_orden.cbegin(), fin - m_orden.cbegin());
}
