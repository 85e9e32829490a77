/*
 * Exercises the About window: its fixed layout and texts, the version formatting, the
 * system-information command, and the two maintenance commands that need the backup permission and
 * the user's password. Tests replace the window's static hooks Restaurar, BuscarPrograma and
 * IniciarPrograma with lambdas that record their calls instead of acting. Cleanup puts back the
 * application version, clears those hooks and the registered reset window, and discards the test
 * database and session user, so no row leaks into the next. Only the mantenimiento rows open a
 * database, for the engine named in their row.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "Pruebas.h"
#include "UsuariosPrueba.h"

#include "core/base/Dialogos.h"
#include "core/base/Geometria.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/frmAbout.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Name under which the reset window is registered with ModVentanas. Tests register a fake window
// under it and then ask whether it was opened.
const QString Reinicializar = u"FrmReinicializarSistema"_s;

} // namespace

// The About window: its texts, the system's information tool and the two
// maintenance commands behind the backup permission and the password.
class tst_frmAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cargar();
    void textoVersion_data();
    void textoVersion();
    void infoDelSistema_data();
    void infoDelSistema();
    void comandosSinServicio();
    void mantenimiento_data();
    void mantenimiento();
    void aceptarCierraLaHija();

private:
    // Used only by the mantenimiento rows, but Limpiar runs after every test.
    BaseDePrueba m_base;
    // Version saved in init and restored in cleanup, because cargar overwrites the
    // application-wide value.
    QString m_version;
};

void tst_frmAbout::init()
{
    m_version = QCoreApplication::applicationVersion();
    // init runs before every row of every test, but only mantenimiento's data has a motor column.
    // Tests without data, or other tests, return here before QFETCH could look for a column they
    // lack.
    if (!QTest::currentDataTag() || QByteArray(QTest::currentTestFunction()) != "mantenimiento")
        return;
    QFETCH(QString, motor);
    // Prepares m_base for the row's engine. The database must open before the row creates its
    // user.
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
}

void tst_frmAbout::cleanup()
{
    QCoreApplication::setApplicationVersion(m_version);
    frmAbout::Restaurar = nullptr;
    frmAbout::BuscarPrograma = nullptr;
    frmAbout::IniciarPrograma = nullptr;
    ModVentanas::Quitar(Reinicializar);
    m_base.Limpiar();
    OlvidarBaseDePrueba();
    ModEstandar::UsuarioSesion.clear();
}

void tst_frmAbout::cargar()
{
    // Leading zeros show that the label reads each part as a number: 2.01.0006 is shown as Versión
    // 2.1.6.
    QCoreApplication::setApplicationVersion(u"2.01.0006"_s);
    frmAbout ventana;
    QCOMPARE(ventana.windowTitle(), u"Acerca de Kantelo"_s);
    QCOMPARE(ventana.lblTitle->text(), u"Kantelo"_s);
    QVERIFY(ventana.lblTitle->font().bold());
    QCOMPARE(ventana.lblDescription->text(), u"Punto de Venta"_s);
    QCOMPARE(ventana.lblVersion->text(), u"Versión 2.1.6"_s);
    QCOMPARE(ventana.lblVersionActualizacion->text(), u"Versión de Actualización: 4.0.5"_s);
    // The window dates its version from the executable's last-modified time, so the expected text
    // is built from the same file.
    const QDateTime modificado = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    // In Spanish whatever the machine's language: day, month's short name, year and time.
    const QStringList meses = {u"ene"_s, u"feb"_s, u"mar"_s, u"abr"_s, u"may"_s, u"jun"_s,
                               u"jul"_s, u"ago"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dic"_s};
    const QDate dia = modificado.date();
    // The day is padded to two digits and the month number is shifted down by one to index the
    // Spanish names. Day 5 of month 3 therefore reads 05/mar, followed by the year and the
    // hh:mm:ss time.
    QCOMPARE(ventana.lblFechaVersion->text(), u"%1/%2/%3 %4"_s.arg(dia.day(), 2, 10, QLatin1Char('0'))
                                                  .arg(meses.at(dia.month() - 1))
                                                  .arg(dia.year())
                                                  .arg(modificado.time().toString(u"hh:mm:ss"_s)));
    QCOMPARE(ventana.findChild<QPushButton *>(u"cmdOK"_s)->text(), u"Aceptar"_s);
    QCOMPARE(ventana.cmdSysInfo->text(), u"&Info. del sistema..."_s);
    QCOMPARE(ventana.cmdReinicia->text(), u"Reinicializar"_s);
    QCOMPARE(ventana.cmdRestaurar->text(), u"Res&taurar"_s);
    QCOMPARE(ventana.lblCorreo->text(), u"Correo Electrónico: "_s);

    // Fixed and white; the restore command lies below what can be seen.
    QCOMPARE(ventana.minimumSize(), QSize(Twips(5985), Twips(4635)));
    QCOMPARE(ventana.maximumSize(), ventana.minimumSize());
    QCOMPARE(ventana.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(ventana.cmdOK->geometry(), RectTwips(4380, 3600, 1455, 405));
    QCOMPARE(ventana.lblVersion->pos(), RectTwips(3120, 915, 2400, 210).topLeft());
    QVERIFY(ventana.lblVersion->geometry().right() < ventana.width());
    // The restore button sits at or below the bottom edge, so it cannot be clicked. mantenimiento
    // reaches it through its access key, Alt+T.
    QVERIFY(ventana.cmdRestaurar->y() >= ventana.height());
}

void tst_frmAbout::textoVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("texto");
    // Expected formatting: each part is read as a number, only the first three parts are kept,
    // missing parts become 0, and a trailing non-digit suffix is dropped. For example, 3.04.0005.7
    // gives 3.4.5 and 1.2 gives 1.2.0.
    QTest::newRow("ceros a la izquierda") << "2.01.0006"
                                          << "Versión 2.1.6";
    QTest::newRow("sin ceros") << "10.0.3"
                               << "Versión 10.0.3";
    QTest::newRow("cuarta parte ignorada") << "3.04.0005.7"
                                           << "Versión 3.4.5";
    QTest::newRow("dos partes") << "1.2"
                                << "Versión 1.2.0";
    QTest::newRow("sufijo") << "1.2.3-beta"
                            << "Versión 1.2.3";
    QTest::newRow("sin versión") << ""
                                 << "Versión 0.0.0";
}

void tst_frmAbout::textoVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, texto);
    QCOMPARE(frmAbout::TextoVersion(version), texto);
}

void tst_frmAbout::infoDelSistema_data()
{
    QTest::addColumn<QStringList>("instalados");
    QTest::addColumn<bool>("arranca");
    QTest::addColumn<QString>("iniciado");
    QTest::newRow("el primero de la lista")
        << QStringList{u"hardinfo"_s, u"gnome-system-monitor"_s} << true << "/usr/bin/gnome-system-monitor";
    QTest::newRow("solo el último") << QStringList{u"hardinfo"_s} << true << "/usr/bin/hardinfo";
    QTest::newRow("ninguno") << QStringList() << true << "";
    // A program that is found but fails to start must give the same warning as finding none.
    QTest::newRow("no arranca") << QStringList{u"kinfocenter"_s} << false << "/usr/bin/kinfocenter";
}

void tst_frmAbout::infoDelSistema()
{
#ifdef Q_OS_WIN
    // The test skips on Windows, where the tool is found through the registry rather than a path
    // search.
    QSKIP("On Windows the tool is found through the registry");
#endif
    QFETCH(QStringList, instalados);
    QFETCH(bool, arranca);
    QFETCH(QString, iniciado);
    // A program is "found" only if the row lists it, under a made-up /usr/bin path, so no real
    // search runs.
    frmAbout::BuscarPrograma = [instalados](const QString &programa) {
        return instalados.contains(programa) ? u"/usr/bin/"_s + programa : QString();
    };
    QStringList iniciados;
    // Records each path instead of launching it. The row's arranca value decides whether the start
    // reports success.
    frmAbout::IniciarPrograma = [&iniciados, arranca](const QString &ruta) {
        iniciados << ruta;
        return arranca;
    };
    MensajesGrabadora mensajes;
    frmAbout ventana;
    ventana.show();
    QTest::mouseClick(ventana.cmdSysInfo, Qt::LeftButton);
    QCOMPARE(iniciados, iniciado.isEmpty() ? QStringList() : QStringList{iniciado});
    // A warning is expected both when nothing was found and when the start failed. In every case
    // the About window stays open.
    const bool aviso = iniciado.isEmpty() || !arranca;
    QCOMPARE(mensajes.textos(),
             aviso ? QStringList{u"La información del sistema no está disponible en este momento"_s}
                   : QStringList());
    if (aviso) {
        QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Ninguno);
        QCOMPARE(mensajes.mensajes().first().botones, Mensajes::Botones::Aceptar);
        QCOMPARE(mensajes.mensajes().first().titulo, u"Kantelo"_s);
    }
    QVERIFY(ventana.isVisible());
}

void tst_frmAbout::comandosSinServicio()
{
    frmAbout ventana;
    ventana.show();
    // Both maintenance commands start disabled while no reset window is registered and no
    // Restaurar hook is set.
    QVERIFY(!ventana.cmdReinicia->isEnabled());
    QVERIFY(!ventana.cmdRestaurar->isEnabled());

    // The maintenance subsystem provides them later.
    RegistrarVentanasFalsas({Reinicializar}, true);
    QVERIFY(ventana.cmdReinicia->isEnabled());
    // cmdRestaurar is only rechecked when the window is shown, hence the hide and show after the
    // hook is set.
    frmAbout::Restaurar = [](QWidget *) {};
    ventana.hide();
    ventana.show();
    QVERIFY(ventana.cmdRestaurar->isEnabled());
}

void tst_frmAbout::mantenimiento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QVariantMap>("permisos");
    QTest::addColumn<QString>("clave"); // "-": the input box is cancelled
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("hecho");
    // Either PRESPALDO = 1 or PTODOS = 1 lets the user in. PRESPALDO 0 or 2, a null PTODOS, or
    // only some other permission gets the denial message.
    const QVariantMap respaldo = {{u"PRESPALDO"_s, 1}};
    const QVariantMap todos = {{u"PTODOS"_s, 1}};
    const QVariantMap ninguno = {{u"PRESPALDO"_s, 0}, {u"PTODOS"_s, QVariant()}, {u"PEMPRESA"_s, 1}};
    const QVariantMap dos = {{u"PRESPALDO"_s, 2}};
    const QString denegado = u"CAJERO no tiene permisos para este modulo"_s;
    const QString invalido = u"¡Password inválido!\r\nInténtelo nuevamente"_s;
    // Every engine is crossed with both commands and the six cases, so each case runs for reinicia
    // and for restaura.
    for (const QString &m : BaseDePrueba::Motores()) {
        for (const char *comando : {"reinicia", "restaura"}) {
            auto fila = [&](const char *caso) {
                return NombreFila(m, QByteArray(QByteArray(comando) + ", " + caso).constData());
            };
            QTest::newRow(fila("respaldo y clave")) << m << comando << respaldo << "Secreto1"
                                                    << "" << true;
            QTest::newRow(fila("todas las funciones y clave")) << m << comando << todos << "Secreto1"
                                                               << "" << true;
            QTest::newRow(fila("sin permiso de respaldo"))
                << m << comando << ninguno << "Secreto1" << denegado << false;
            QTest::newRow(fila("respaldo 2")) << m << comando << dos << "Secreto1" << denegado << false;
            QTest::newRow(fila("clave equivocada"))
                << m << comando << respaldo << "Otra" << invalido << false;
            QTest::newRow(fila("clave cancelada")) << m << comando << respaldo << "-"
                                                   << "" << false;
        }
    }
}

void tst_frmAbout::mantenimiento()
{
    QFETCH(QString, comando);
    QFETCH(QVariantMap, permisos);
    QFETCH(QString, clave);
    QFETCH(QString, mensaje);
    QFETCH(bool, hecho);
    // The user's real password is Secreto1; rows type that, or Otra for the wrong-password case.
    QVERIFY(CrearUsuario(u"CAJERO"_s, permisos, u"Secreto1"_s));
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    RegistrarVentanasFalsas({Reinicializar}, false);
    QList<QWidget *> restaurados;
    frmAbout::Restaurar = [&restaurados](QWidget *ventana) { restaurados << ventana; };
    DialogosGuion dialogos;
    // Leaving the response unset makes the scripted input box behave as cancelled; "-" marks those
    // rows.
    if (clave != u"-")
        dialogos.respuesta = clave;
    MensajesGrabadora mensajes;

    frmAbout ventana;
    ventana.show();
    if (comando == u"reinicia") {
        QTest::mouseClick(ventana.cmdReinicia, Qt::LeftButton);
    } else {
        // Reached from the keyboard only.
        ventana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QTest::keyClick(&ventana, Qt::Key_T, Qt::AltModifier);
        // An access key presses the button for a moment before it acts.
        QTRY_VERIFY(dialogos.pedidos > 0 || !mensajes.mensajes().isEmpty());
    }

    // At most one message is expected: the denial or the invalid-password text. A granted user
    // with the right password, or a cancelled prompt, gets none.
    QCOMPARE(mensajes.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    if (!mensaje.isEmpty()) {
        QCOMPARE(mensajes.mensajes().first().titulo, u"Kantelo"_s);
        // The denial is shown with the information icon; the invalid-password message has no icon.
        QCOMPARE(mensajes.mensajes().first().icono,
                 mensaje.startsWith(u"CAJERO") ? Mensajes::Icono::Informacion : Mensajes::Icono::Ninguno);
    }
    // The password is asked only of who may, and typed hidden.
    QCOMPARE(dialogos.pedidos, mensaje.startsWith(u"CAJERO") ? 0 : 1);
    QVERIFY(dialogos.todosOcultos);
    const bool reinicia = comando == u"reinicia";
    // The reset window opens only when reinicia succeeds. On a successful restaura, the Restaurar
    // hook receives the About window itself, once.
    QCOMPARE(ModVentanas::Abierta(Reinicializar) != nullptr, hecho && reinicia);
    QCOMPARE(restaurados, hecho && !reinicia ? QList<QWidget *>{&ventana} : QList<QWidget *>());
    // Deletes the reset window opened by a successful row, so it does not count as open in the
    // next row. Deleting a null pointer does nothing.
    delete ModVentanas::Abierta(Reinicializar);
}

void tst_frmAbout::aceptarCierraLaHija()
{
    MIDZorvat principal;
    principal.show();
    // Opening through ModVentanas inside the main window puts the About window in an MDI subwindow
    // at the area's top-left corner.
    QWidget *acerca = ModVentanas::Mostrar(u"frmAbout"_s);
    QVERIFY(qobject_cast<frmAbout *>(acerca));
    QCOMPARE(principal.mdiArea->subWindowList().size(), 1);
    QCOMPARE(principal.mdiArea->subWindowList().first()->widget(), acerca);
    QCOMPARE(principal.mdiArea->subWindowList().first()->pos(), QPoint(0, 0));
    QTest::mouseClick(static_cast<frmAbout *>(acerca)->cmdOK, Qt::LeftButton);
    // The subwindow closes after the click rather than during it, hence the retrying comparison.
    // Afterwards ModVentanas no longer reports the window as open.
    QTRY_COMPARE(principal.mdiArea->subWindowList().size(), 0);
    QVERIFY(!ModVentanas::Abierta(u"frmAbout"_s));
}

KANTELO_PRUEBA(tst_frmAbout)
#include "tst_frmAbout.moc"
