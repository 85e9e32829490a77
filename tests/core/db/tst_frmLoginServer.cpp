/*
 * Exercises frmLoginServer against the data folder, the embedded database and the main connection.
 * On load the window shows its defaults and creates basedatos/VELDRANO.sqlite, without opening a
 * connection. The name, server, database and RFC boxes upper-case what is typed. A malformed RFC
 * gets an information message and leaves the window open. Accepting against each engine sets OK
 * only on success and stores the contributor data. Escape and the cancel caption leave OK false.
 * init points KANTELO_DATOS at a fresh temporary folder. cleanup cleans the base, ends the
 * application and unsets the variable before the folder is deleted.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/EtiquetaBoton.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/db/frmLoginServer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The window creates the workstation's embedded database when it loads: each
// test points the data folder at a folder of its own.
class tst_frmLoginServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void alCargar();
    void escribeEnMayusculas();
    void rfcInvalido_data();
    void rfcInvalido();
    void aceptarConecta_data();
    void aceptarConecta();
    void cancelar();

private:
    // One temporary folder per test, destroyed last in cleanup.
    std::unique_ptr<QTemporaryDir> m_datos;
    BaseDePrueba m_base;
};

void tst_frmLoginServer::init()
{
    m_datos = std::make_unique<QTemporaryDir>();
    // Set before any window is built, because the window creates its database as it loads.
    qputenv("KANTELO_DATOS", m_datos->path().toUtf8());
}

void tst_frmLoginServer::cleanup()
{
    m_base.Limpiar();
    // Ends the application, so that each test starts with no open connection.
    ModEstandar::TerminarAplicacion();
    qunsetenv("KANTELO_DATOS");
    m_datos.reset();
}

void tst_frmLoginServer::alCargar()
{
    frmLoginServer ventana;
    QCOMPARE(ventana.windowTitle(), QStringLiteral("Configuración del Servidor"));
    QCOMPARE(ventana.txtUserName->text(), QStringLiteral("sa"));
    QCOMPARE(ventana.txtDatabase->text(), QStringLiteral("VELDRANO"));
    QCOMPARE(ventana.txtServerName->text(), ModEstandar::ServidorLocal);
    QCOMPARE(ventana.txtanombrede->text(), ModEstandar::NombreEquipo);
    QCOMPARE(ventana.txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(ventana.txtRFC->maxLength(), 13);
    QVERIFY(ventana.cmdOK->isDefault());
    // The database file exists right after construction, yet no connection has been opened.
    QVERIFY(QFile::exists(m_datos->filePath(QStringLiteral("basedatos/VELDRANO.sqlite"))));
    QVERIFY(!ModEstandar::ConexionAbierta());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // Polled, because focus reaches the name box through the event loop after the window is
    // exposed.
    QTRY_COMPARE(QApplication::focusWidget(), ventana.txtanombrede);
}

void tst_frmLoginServer::escribeEnMayusculas()
{
    frmLoginServer ventana;
    ventana.show();
    // Typed as keystrokes, so the boxes' upper-casing of input is exercised: "peña" becomes
    // "PEÑA", Ñ included.
    for (QLineEdit *caja : {ventana.txtanombrede, ventana.txtServerName, ventana.txtDatabase, ventana.txtRFC}) {
        caja->clear();
        Teclear(caja, QStringLiteral("peña"));
        QCOMPARE(caja->text(), QStringLiteral("PEÑA"));
    }
    // The user name and password keep the case they were typed in.
    for (QLineEdit *caja : {ventana.txtUserName, ventana.txtPassword}) {
        caja->clear();
        Teclear(caja, QStringLiteral("clave"));
        QCOMPARE(caja->text(), QStringLiteral("clave"));
    }
}

void tst_frmLoginServer::rfcInvalido_data()
{
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<bool>("conEtiqueta");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("vacio, con Enter") << "" << false << "";
    QTest::newRow("once caracteres, con la etiqueta") << "AAA010101AA" << true << "ZORVATFAC";
    QTest::newRow("digito entre las letras") << "A1A010101AAA" << true << "ZORVATFAC";
}

void tst_frmLoginServer::rfcInvalido()
{
    QFETCH(QString, rfc);
    QFETCH(bool, conEtiqueta);
    QFETCH(QString, titulo);
    MensajesGrabadora mensajes;
    frmLoginServer ventana;
    ventana.show();
    ventana.txtRFC->setText(rfc);
    if (conEtiqueta)
        QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);
    else
        QTest::keyClick(ventana.txtRFC, Qt::Key_Return);
    // Enter and the accept caption give the same text. The title is empty through Enter and
    // ZORVATFAC through the caption.
    QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Su RFC no tiene una configuración valida")});
    QCOMPARE(mensajes.mensajes().first().titulo, titulo);
    QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Informacion);
    QVERIFY(ventana.isVisible());
    QVERIFY(!ventana.OK);
    QVERIFY(!ModEstandar::ConexionAbierta());
}

void tst_frmLoginServer::aceptarConecta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "servidor y base correctos")) << m << "bien";
        QTest::newRow(NombreFila(m, "sin base: el servidor no tiene VARSIS")) << m << "sinbase";
        QTest::newRow(NombreFila(m, "clave equivocada")) << m << "clave";
    }
    // Added only once, with the embedded engine's base, instead of once per engine.
    QTest::newRow("servidor que no responde") << "sqlite" << "inalcanzable";
}

void tst_frmLoginServer::aceptarConecta()
{
    QFETCH(QString, motor);
    QFETCH(QString, caso);
    USAR_BASE(m_base, motor, true);
    MensajesGrabadora mensajes;
    frmLoginServer ventana;
    ventana.show();
    // For the unreachable case the server is port 1 on the loopback address.
    ventana.txtServerName->setText(caso == QLatin1String("inalcanzable") ? QStringLiteral("127.0.0.1:1") : m_base.servidor);
    ventana.txtUserName->setText(m_base.usuario);
    ventana.txtPassword->setText(caso == QLatin1String("clave") && motor == QLatin1String("pg") ? QStringLiteral("otra")
                                                                                              : m_base.password);
    // The sinbase case leaves the database name blank.
    ventana.txtDatabase->setText(caso == QLatin1String("sinbase") ? QString() : m_base.baseDatos);
    if (caso == QLatin1String("clave") && motor == QLatin1String("sqlite"))
        ventana.txtDatabase->setText(QStringLiteral("NOEXISTE")); // the embedded engine has no passwords
    // The name carries surrounding spaces and an apostrophe, and the RFC is lower case. They are
    // expected back trimmed and upper-cased, apostrophe kept.
    ventana.txtanombrede->setText(QStringLiteral("  ferreteria o'neil  "));
    ventana.txtRFC->setText(QStringLiteral("fon010101ab1"));
    QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);

    const bool bien = caso == QLatin1String("bien");
    // Every case hides the window and shows no message. OK is true only when the connection
    // succeeds.
    QCOMPARE(ventana.OK, bien);
    QVERIFY(!ventana.isVisible());
    QVERIFY(mensajes.mensajes().isEmpty());
    // Except when the database name is blank, the contributor's name and RFC are set even when the
    // connection fails.
    if (caso != QLatin1String("sinbase")) {
        QCOMPARE(ModEstandar::NombreContribuyente, QStringLiteral("FERRETERIA O'NEIL"));
        QCOMPARE(ModEstandar::RFCContribuyente, QStringLiteral("FON010101AB1"));
    }
    if (bien) {
        // Exactly one VARSIS row must hold the trimmed, upper-cased name and RFC.
        QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM VARSIS WHERE CONTRIBUYENTE = ? AND RFC = ?"),
                             {QStringLiteral("FERRETERIA O'NEIL"), QStringLiteral("FON010101AB1")}),
                 1);
    }
}

void tst_frmLoginServer::cancelar()
{
    // First a good acceptance on the workstation's own database...
    frmLoginServer ventana;
    ventana.show();
    ventana.txtanombrede->setText(QStringLiteral("ACME"));
    ventana.txtRFC->setText(QStringLiteral("ACM010101AB1"));
    QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);
    // With no server given, acceptance succeeds on the workstation's own database.
    QVERIFY(ventana.OK);
    // Closes that connection, so the final check shows that the cancel paths open none.
    ModEstandar::TerminarAplicacion();

    // ...then Escape, and the cancel caption, each leave it false and hidden.
    ventana.show();
    QTest::keyClick(ventana.txtRFC, Qt::Key_Escape);
    QVERIFY(!ventana.OK);
    QVERIFY(!ventana.isVisible());
    // Set back to true, so that the caption's effect on OK can be seen.
    ventana.OK = true;
    ventana.show();
    QTest::mouseClick(ventana.lblCancelar, Qt::LeftButton);
    QVERIFY(!ventana.OK);
    QVERIFY(!ventana.isVisible());
    QVERIFY(!ModEstandar::ConexionAbierta());
}

KANTELO_PRUEBA(tst_frmLoginServer)
#include "tst_frmLoginServer.moc"
