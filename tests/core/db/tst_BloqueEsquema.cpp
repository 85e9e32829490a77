/*
 * Tests BloqueEsquema, which probes a table or column, sends schema statements only when they are
 * needed, counts each sent statement in a static counter and reports failures as messages,
 * together with Dialecto::NecesitaAmpliar, which decides whether a declared type must grow. Except
 * for necesitaAmpliar, each test opens a fresh base for its engine and resets the counter in init,
 * so SentenciasEnviadas counts only what the test caused. The engine tests check three things.
 * Rebuilding a column keeps rows, identity numbering, keys and case-insensitive comparison. A
 * failed probe lets additive statements through but blocks row changes. A failing block reports
 * only its own closing message.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Consulta.h"

#include <QTest>

class tst_BloqueEsquema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void necesitaAmpliar_data();
    void necesitaAmpliar();
    void ampliarConservaFilas_data() { AgregarMotores(); }
    void ampliarConservaFilas();
    void sondaFallidaNoCambiaFilas_data() { AgregarMotores(); }
    void sondaFallidaNoCambiaFilas();
    void bloqueQueFallaSoloAvisaLoSuyo_data() { AgregarMotores(); }
    void bloqueQueFallaSoloAvisaLoSuyo();

private:
    BaseDePrueba m_base;
};

void tst_BloqueEsquema::init()
{
    // necesitaAmpliar has no motor column and needs no database; QFETCH of a missing column would
    // fail the row, so init returns early.
    if (QByteArray(QTest::currentTestFunction()) == "necesitaAmpliar")
        return;
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    BloqueEsquema::ReiniciarCuenta();
}

void tst_BloqueEsquema::necesitaAmpliar_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("final");
    QTest::addColumn<bool>("ampliar");
    // Current type as read from a table against the final type: letter case and the blank in
    // "decimal(18, 2)" don't matter, varchar(max) and text count as wide enough for any bounded
    // varchar, and a final type narrower than the current one never asks for widening.
    QTest::newRow("varchar corto") << "varchar(1000)" << "VARCHAR(8000)" << true;
    QTest::newRow("varchar igual") << "varchar(8000)" << "VARCHAR(8000)" << false;
    QTest::newRow("varchar max es ancho") << "varchar(max)" << "VARCHAR(8000)" << false;
    QTest::newRow("nunca angosta") << "varchar(100)" << "VARCHAR(50)" << false;
    QTest::newRow("text es ancho") << "text" << "varchar(8000)" << false;
    QTest::newRow("money a decimal 19,6") << "money" << "DECIMAL(19,6)" << true;
    QTest::newRow("int a decimal") << "int" << "DECIMAL(19,6)" << true;
    QTest::newRow("decimal 18,2 gana decimales") << "decimal(18, 2)" << "DECIMAL(19,6)" << true;
    QTest::newRow("decimal ya final") << "decimal(19,6)" << "DECIMAL(19,6)" << false;
    QTest::newRow("decimal mas ancho") << "decimal(28,8)" << "DECIMAL(19,6)" << false;
    QTest::newRow("decimal sin precision redondea") << "decimal" << "DECIMAL(19,6)" << true;
}

void tst_BloqueEsquema::necesitaAmpliar()
{
    QFETCH(QString, actual);
    QFETCH(QString, final);
    QFETCH(bool, ampliar);
    // Both texts go through TipoDeclarado::Leer, so the decision is made on parsed types, not on
    // strings.
    QCOMPARE(Dialecto::NecesitaAmpliar(TipoDeclarado::Leer(actual), TipoDeclarado::Leer(final)), ampliar);
}

void tst_BloqueEsquema::ampliarConservaFilas()
{
    // ARTICULOS has an identity; SUCURSALES a key; both must survive a rebuild.
    Consulta articulo(QStringLiteral("INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION, PRECIO) VALUES (?, ?, ?)"));
    // 5000 characters, too long for the column unless the rebuild keeps the value whole.
    articulo << QStringLiteral("A-1") << QString(5000, QLatin1Char('x')) << 12.5;
    QVERIFY(articulo.Ejecutar());
    // Kept to show that the row keeps its ID and that numbering continues after it.
    const qint64 id = ValorEntero(QStringLiteral("SELECT ID FROM ARTICULOS WHERE ARTICULO = 'A-1'"));

    BloqueEsquema b;
    b.AmpliarColumna(QStringLiteral("ARTICULOS"), QStringLiteral("DESCRIPCION"), QStringLiteral("VARCHAR(8000)"));
    b.AmpliarColumna(QStringLiteral("SUCURSALES"), QStringLiteral("DESCRIPCION"), QStringLiteral("VARCHAR(8000)"));
    QVERIFY(!b.HayFallo());
    // Two columns give two statements: one per rebuilt column.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 2);

    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const SondaColumna sonda = Dialecto::De(db).ProbarColumna(db, QStringLiteral("ARTICULOS"), QStringLiteral("DESCRIPCION"));
    QCOMPARE(sonda.tipo, QStringLiteral("varchar"));
    QCOMPARE(sonda.longitud, 8000);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT LENGTH(DESCRIPCION) FROM ARTICULOS WHERE ID = ?"), {id}), 5000);
    // PRECIO stays money, so the rebuild changes only the named column.
    QCOMPARE(Dialecto::De(db).ProbarColumna(db, QStringLiteral("ARTICULOS"), QStringLiteral("PRECIO")).tipo,
             QStringLiteral("money"));
    // The identity goes on numbering after the rebuild; the key still refuses a repeat.
    Consulta otro(QStringLiteral("INSERT INTO ARTICULOS (ARTICULO) VALUES ('A-2')"));
    QVERIFY(otro.Ejecutar());
    QVERIFY(ValorEntero(QStringLiteral("SELECT ID FROM ARTICULOS WHERE ARTICULO = 'A-2'")) > id);
    Consulta repetida(QStringLiteral("INSERT INTO SUCURSALES (SUCURSAL) VALUES ('MATRIZ')"));
    QVERIFY(!repetida.Ejecutar());
    // The repeated SUCURSAL must fail as an integrity error, not as any other kind of failure.
    QCOMPARE(repetida.Error().clase, ErrorBD::Clase::Integridad);
    // Text still compares without regard to case.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM SUCURSALES WHERE DESCRIPCION = 'sucursal matriz'")), 1);

    // Already at its final type: nothing is sent.
    BloqueEsquema::ReiniciarCuenta();
    BloqueEsquema otraVez;
    otraVez.AmpliarColumna(QStringLiteral("ARTICULOS"), QStringLiteral("DESCRIPCION"), QStringLiteral("VARCHAR(8000)"));
    // VARCHAR(50) is narrower than the current 8000, so neither call sends anything.
    otraVez.AmpliarColumna(QStringLiteral("ARTICULOS"), QStringLiteral("DESCRIPCION"), QStringLiteral("VARCHAR(50)"));
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QVERIFY(!otraVez.HayFallo());
}

void tst_BloqueEsquema::sondaFallidaNoCambiaFilas()
{
    MensajesGrabadora mensajes;
    // Closing the main connection makes the probe itself fail.
    ModEstandar::ConexionPrincipal().close();
    BloqueEsquema b;
    b.ProbarColumna(QStringLiteral("ARTICULOS"), QStringLiteral("NUMSERIE"));
    QVERIFY(!b.SondaOk());
    QVERIFY(b.Falta());            // additive statements are still attempted...
    QVERIFY(!b.FaltaConfirmada()); // ...but no row may change
    // Refused because the probe never confirmed the missing column, so the count stays at zero.
    b.ModificarFilas(QStringLiteral("UPDATE ARTICULOS SET NUMSERIE = 1"));
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    // The failed probe makes the connection check show its text as a critical message.
    b.RevisarConexion(QStringLiteral("conexion"), QStringLiteral("Kantelo"));
    QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("conexion")});
    QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Critico);
}

void tst_BloqueEsquema::bloqueQueFallaSoloAvisaLoSuyo()
{
    MensajesGrabadora mensajes;
    BloqueEsquema malo;
    // NUEVA does not exist yet, so the block confirms it is missing and goes on to its statements.
    malo.ProbarTabla(QStringLiteral("NUEVA"));
    QVERIFY(malo.FaltaConfirmada());
    // Fails because NOEXISTE is missing, which makes RevisarCierre report "cierre malo".
    malo.AgregarColumna(QStringLiteral("NOEXISTE"), QStringLiteral("X"), QStringLiteral("INT"));
    malo.RevisarCierre(QStringLiteral("cierre malo"), QStringLiteral("T"));

    BloqueEsquema bueno;
    bueno.ProbarTabla(QStringLiteral("NUEVA"));
    bueno.CrearTabla({QStringLiteral("NUEVA"), {{QStringLiteral("A"), QStringLiteral("varchar(10)")}}, {}});
    // The apostrophe in the value must reach the table intact; it is read back below as "O'K".
    bueno.InsertarFila({QStringLiteral("NUEVA"), {{QStringLiteral("A"), QStringLiteral("o'k")}}});
    bueno.RevisarCierre(QStringLiteral("cierre bueno"), QStringLiteral("T"));

    QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("cierre malo")});
    // Matching "o'k" with "O'K" relies on text comparing without regard to case.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM NUEVA WHERE A = ?"), {QStringLiteral("O'K")}), 1);

    // Found now: the block stays idle and sends nothing.
    BloqueEsquema::ReiniciarCuenta();
    BloqueEsquema despues;
    // The lower-case probe finds NUEVA, so table names match regardless of case and the block
    // stays idle.
    despues.ProbarTabla(QStringLiteral("nueva"));
    QVERIFY(!despues.Falta());
    despues.InsertarFila({QStringLiteral("NUEVA"), {{QStringLiteral("A"), QStringLiteral("otra")}}});
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);

    // A column added after another statement of the block failed still reads back as declared.
    BloqueEsquema varias;
    varias.AgregarColumna(QStringLiteral("NOEXISTE"), QStringLiteral("B"), QStringLiteral("VARCHAR(30)"));
    // Still sent after the first AgregarColumna failed, so one failed statement does not stop the
    // block's later ones.
    varias.AgregarColumna(QStringLiteral("NUEVA"), QStringLiteral("B"), QStringLiteral("VARCHAR(30)"));
    QVERIFY(varias.HayFallo());
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const SondaColumna b = Dialecto::De(db).ProbarColumna(db, QStringLiteral("NUEVA"), QStringLiteral("B"));
    QCOMPARE(b.tipo, QStringLiteral("varchar"));
    QCOMPARE(b.longitud, 30);
}

KANTELO_PRUEBA(tst_BloqueEsquema)
#include "tst_BloqueEsquema.moc"
