/*
 * Checks that ClaveUsuario hashes passwords with a fresh salt each time and checks a typed
 * password against either a stored hash or stored plain text, and that an Ajuste falls back to its
 * default when the store lacks its key. Table rows name a hash as "#hash:" plus a text, and the
 * test hashes that text with Cifrar before checking, so no hash is written in the table.
 */
#include "Pruebas.h"

#include "core/base/Ajustes.h"
#include "core/base/ClaveUsuario.h"

#include <QTest>

class tst_ClaveUsuario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verificar_data();
    void verificar();
    void cadaHashLlevaSuSal();
    void ajusteConValorPorDefecto();
};

void tst_ClaveUsuario::verificar_data()
{
    QTest::addColumn<QString>("guardada"); // "#hash:" + text: the hash of that text
    QTest::addColumn<QString>("escrita");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<bool>("anticuada");
    QTest::newRow("hash, misma clave") << "#hash:QUTRO" << "QUTRO" << true << false;
    // A hash accepts the password in another letter case, accented capitals included.
    QTest::newRow("hash, otras letras") << "#hash:QUTRO" << "qutro" << true << false;
    QTest::newRow("hash, acentos en otras letras") << "#hash:Señal" << "SEÑAL" << true << false;
    QTest::newRow("hash, otra clave") << "#hash:QUTRO" << "QUTR0" << false << false;
    QTest::newRow("hash, vacía") << "#hash:QUTRO" << "" << false << false;
    // A stored plain-text password also matches in another case, and Verificar flags it as
    // outdated; a plain text that does not match is not flagged.
    QTest::newRow("texto claro, coincide") << "qutro" << "QUTRO" << true << true;
    QTest::newRow("texto claro, no coincide") << "qutro" << "otra" << false << false;
    QTest::newRow("sin clave guardada") << "" << "" << false << false;
    QTest::newRow("hash dañado") << "pbkdf2-sha256$1$$" << "" << false << false;
}

void tst_ClaveUsuario::verificar()
{
    QFETCH(QString, guardada);
    QFETCH(QString, escrita);
    QFETCH(bool, valida);
    QFETCH(bool, anticuada);
    if (guardada.startsWith(QLatin1String("#hash:")))
        guardada = ClaveUsuario::Cifrar(guardada.mid(6));
    // Starts as the opposite of the expected flag, so the comparison fails unless Verificar writes
    // it.
    bool esAnticuada = !anticuada;
    QCOMPARE(ClaveUsuario::Verificar(escrita, guardada, &esAnticuada), valida);
    QCOMPARE(esAnticuada, anticuada);
}

void tst_ClaveUsuario::cadaHashLlevaSuSal()
{
    const QString a = ClaveUsuario::Cifrar(QStringLiteral("QUTRO"));
    const QString b = ClaveUsuario::Cifrar(QStringLiteral("QUTRO"));
    QVERIFY(ClaveUsuario::EsCifrada(a));
    QVERIFY(a != b);
    QVERIFY(!a.contains(QStringLiteral("QUTRO")));
}

void tst_ClaveUsuario::ajusteConValorPorDefecto()
{
    const Ajuste<QString> ajuste(QStringLiteral("Prueba"), QStringLiteral("Clave"), QStringLiteral("por defecto"));
    QCOMPARE(ajuste.valor(), QStringLiteral("por defecto"));
    ajuste.guardar(QStringLiteral("otra"));
    QCOMPARE(ajuste.valor(), QStringLiteral("otra"));
    QCOMPARE(Ajustes::Almacen().value(QStringLiteral("Prueba/Clave")).toString(), QStringLiteral("otra"));
    // Removing the group drops the saved key, so the next read gives the default again.
    Ajustes::Almacen().remove(QStringLiteral("Prueba"));
    QCOMPARE(ajuste.valor(), QStringLiteral("por defecto"));
}

KANTELO_PRUEBA(tst_ClaveUsuario)
#include "tst_ClaveUsuario.moc"
