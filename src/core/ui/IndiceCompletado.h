#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The entries of a look-up list sorted by their upper-cased text, with the
// smallest list position over any run of them: the first entry in list order
// that begins with a text is then found with two binary searches and one
// range minimum, however long the list (a walk from the top would read a
// million descriptions for a text that begins none of them).
class IndiceCompletado {
public:
    explicit IndiceCompletado(const QStringList &entradas);

    qsizetype Tamano() const { return m_orden.size(); }
    // The list position of the first entry that begins with the text,
    // letter case aside; -1 when none does or the text is empty.
    int Primera(const QString &texto) const;

private:
    int Minimo(qsizetype desde, qsizetype hasta) const; // positions over sorted [desde, hasta)

    QList<std::pair<QString, int>> m_orden; // upper-cased text, list position
    QList<int> m_arbol;                     // segment tree of list positions, leaves at m_orden.size()
};
