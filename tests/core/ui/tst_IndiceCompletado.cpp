/*
 * Checks IndiceCompletado::Primera against Recorrido, a plain scan over the list. A fixed table of
 * cases runs over Lista, and each expected position is also checked against Recorrido. A seeded
 * random test builds lists from a tiny alphabet and compares the index with the scan on every
 * prefix of every entry.
 */
#include "Pruebas.h"

#include "core/ui/IndiceCompletado.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The rule the index stands in for: the first entry in list order that
// begins with the text, letter case aside.
int Recorrido(const QStringList &entradas, const QString &texto)
{
    // An empty text finds nothing, although every entry starts with it.
    if (texto.isEmpty())
        return -1;
    for (int i = 0; i < entradas.size(); ++i)
        if (entradas.at(i).startsWith(texto, Qt::CaseInsensitive))
            return i;
    return -1;
}

// The cases need these entries: an upper- and a lower-case copy of the same text, "TO" as a prefix
// of later entries, an accented first letter and an apostrophe.
const QStringList Lista{u"TUERCA"_s,  u"TORNILLO 3/8"_s, u"tornillo 1/4"_s, u"TORNILLO 1/4"_s,
                        u"ARANDELA"_s, u"TO"_s,           u"ÁRBOL"_s,        u"O'BRIEN"_s};

} // namespace

class tst_IndiceCompletado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void primera_data();
    void primera();
    void comoElRecorrido();
};

void tst_IndiceCompletado::primera_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("posicion");
    // "tor" matches index 1 before index 2, although "tornillo 1/4" would sort lower.
    QTest::newRow("la primera de la lista, no la menor") << u"tor"_s << 1;
    QTest::newRow("minusculas de la lista cuentan") << u"TORNILLO 1"_s << 2;
    // Index 5 is exactly "TO", but "TORNILLO 3/8" at index 1 also starts with it and comes first.
    QTest::newRow("una entrada que es el texto mismo") << u"TO"_s << 1;
    QTest::newRow("mas largo que toda entrada") << u"TUERCAS"_s << -1;
    QTest::newRow("nada empieza asi") << u"X"_s << -1;
    QTest::newRow("texto vacio") << QString() << -1;
    // Only "ÁRBOL" starts with this letter once case is ignored.
    QTest::newRow("acento") << u"á"_s << 6;
    QTest::newRow("apostrofo") << u"o'b"_s << 7;
}

void tst_IndiceCompletado::primera()
{
    QFETCH(QString, texto);
    QFETCH(int, posicion);
    const IndiceCompletado indice(Lista);
    QCOMPARE(indice.Primera(texto), posicion);
    // Ties the table to the rule itself, so a wrong expected number fails here too.
    QCOMPARE(posicion, Recorrido(Lista, texto));
}

// Random lists of short texts over few letters, so prefixes are shared and
// runs are long: every prefix of every entry, and some that match nothing.
void tst_IndiceCompletado::comoElRecorrido()
{
    // A fixed seed makes every run build the same lists, so a failure repeats.
    QRandomGenerator azar(55);
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        QStringList entradas;
        const int n = 1 + int(azar.bounded(300));
        for (int i = 0; i < n; ++i) {
            QString t;
            const int largo = 1 + int(azar.bounded(6));
            for (int j = 0; j < largo; ++j)
                t += QChar(u"abcABC "[azar.bounded(7)]);
            entradas << t;
        }
        const IndiceCompletado indice(entradas);
        for (const QString &e : std::as_const(entradas))
            for (int largo = 1; largo <= e.size(); ++largo)
                QCOMPARE(indice.Primera(e.left(largo)), Recorrido(entradas, e.left(largo)));
        // "d" is not in the alphabet, so no entry can start with it.
        QCOMPARE(indice.Primera(u"d"_s), -1);
    }
}

KANTELO_PRUEBA(tst_IndiceCompletado)
#include "tst_IndiceCompletado.moc"
