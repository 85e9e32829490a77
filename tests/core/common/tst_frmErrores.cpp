/*
 * Tests the database error window frmErrores: its fixed size, flags and texts, which lines it
 * shows for which error numbers, the details it reports, and how it can be closed. Lista builds an
 * ErrorBD from a list of numbers. Each test places that list either on the window's Errores or on
 * ModEstandar::ErroresConexion, which the window falls back on. cleanup empties the connection's
 * list after every test, so errors from one test never reach the next. MensajesGrabadora catches
 * the messages, so the details button is checked by what it records.
 */
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/common/frmErrores.h"
#include "core/db/Conexion.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Each number gives one entry with fixed parts: origin "SQLite", text "falla " followed by the
// number, native code "19" and an empty last field. An empty list gives an ErrorBD with no
// entries.
ErrorBD Lista(const QList<qint64> &numeros)
{
    ErrorBD lista;
    for (const qint64 numero : numeros)
        lista.entradas.append({numero, QStringLiteral("SQLite"), QStringLiteral("falla ") + QString::number(numero),
                               QStringLiteral("19"), QString()});
    return lista;
}

// Finds a child of the window by object name and returns null when no child has that name. Where
// that matters, callers check the result with QVERIFY.
template <typename T>
T *Control(const frmErrores &ventana, const char *nombre)
{
    return ventana.findChild<T *>(QLatin1String(nombre));
}

} // namespace

class tst_frmErrores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void ventana();
    void textos_data();
    void textos();
    void lineasDeDependientes_data();
    void lineasDeDependientes();
    void detalles_data();
    void detalles();
    void enterCierraLaVentana();
    void soloSeSaleConLosBotones();
};

void tst_frmErrores::cleanup()
{
    // Empties the connection's error list, which the window reads when it has none of its own.
    ModEstandar::ErroresConexion() = ErrorBD();
}

void tst_frmErrores::ventana()
{
    frmErrores ventana;
    QCOMPARE(ventana.objectName(), QStringLiteral("frmErrores"));
    QCOMPARE(ventana.windowTitle(), QStringLiteral("Información"));
    QVERIFY(ventana.isModal());
    // 6615 x 1875 twips, and the border does not resize.
    QCOMPARE(ventana.minimumSize(), QSize(441, 125));
    QCOMPARE(ventana.maximumSize(), QSize(441, 125));
    const Qt::WindowFlags marco = ventana.windowFlags();
    QVERIFY(!marco.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!marco.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!marco.testFlag(Qt::WindowMaximizeButtonHint));

    auto *aceptar = Control<QPushButton>(ventana, "cmdAccept");
    auto *detalles = Control<QPushButton>(ventana, "cmdDetalles");
    QVERIFY(aceptar && detalles);
    // Accept is the default button. Detalles is neither default nor autoDefault, so Return never
    // reaches it.
    QVERIFY(aceptar->isDefault());
    QVERIFY(!detalles->isDefault());
    QVERIFY(!detalles->autoDefault());

    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // Focus starts on Accept, and Detalles is next in the tab chain.
    QCOMPARE(ventana.focusWidget(), aceptar);
    QCOMPARE(aceptar->nextInFocusChain(), detalles);
    auto *icono = Control<QLabel>(ventana, "Picture1");
    QVERIFY(icono && icono->isVisible());
    QVERIFY(!icono->pixmap().isNull());
    // The centre is taken from the primary screen's available area, not its full geometry.
    const QRect pantalla = QApplication::primaryScreen()->availableGeometry();
    // Centred to within the few pixels of the window's frame.
    const QPoint desvio = ventana.frameGeometry().center() - pantalla.center();
    QVERIFY2(qAbs(desvio.x()) <= 3 && qAbs(desvio.y()) <= 3, "la ventana no queda al centro de la pantalla");
}

void tst_frmErrores::textos_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("ayuda");
    // Labels carry no tooltip, so their ayuda is empty; only the two buttons have one.
    QTest::newRow("Label2") << "Label2" << "La operación no ha podido ejecutarse adecuadamente." << "";
    QTest::newRow("lblMsg") << "lblMsg" << "Si desea obtener más información, pulse \"Detalles\"" << "";
    QTest::newRow("Label1") << "Label1" << "Para continuar, pulse \"Aceptar\"" << "";
    QTest::newRow("lblErrorIF1") << "lblErrorIF1"
                                 << "No se puede borrar este registro debido a que otros registros están ocupando "
                                    "actualmente su valor."
                                 << "";
    QTest::newRow("lblErrorIF2") << "lblErrorIF2"
                                 << "Para borrarlo es necesario eliminar todos aquellos registros que dependan de él."
                                 << "";
    QTest::newRow("cmdAccept") << "cmdAccept" << "&Aceptar" << "Aceptar los datos";
    QTest::newRow("cmdDetalles") << "cmdDetalles" << "&Detalles" << "Ver detalles";
}

void tst_frmErrores::textos()
{
    QFETCH(QString, control);
    QFETCH(QString, texto);
    QFETCH(QString, ayuda);
    frmErrores ventana;
    QWidget *widget = ventana.findChild<QWidget *>(control);
    QVERIFY2(widget, qPrintable(control));
    // A widget that is not a label is read as a push button.
    if (auto *etiqueta = qobject_cast<QLabel *>(widget))
        QCOMPARE(etiqueta->text(), texto);
    else
        QCOMPARE(qobject_cast<QPushButton *>(widget)->text(), texto);
    QCOMPARE(widget->toolTip(), ayuda);
}

void tst_frmErrores::lineasDeDependientes_data()
{
    QTest::addColumn<QList<qint64>>("numeros");
    QTest::addColumn<bool>("deLaConexion");
    QTest::addColumn<bool>("visibles");
    // Only a list that holds NumeroIntegridad shows the two dependent-record lines, even when
    // other numbers come before it. A rejected statement or a lost connection on its own hides
    // them.
    QTest::newRow("sin errores") << QList<qint64>{} << false << false;
    QTest::newRow("sentencia rechazada") << QList<qint64>{ErrorBD::NumeroSentencia} << false << false;
    QTest::newRow("conexión perdida") << QList<qint64>{ErrorBD::NumeroGeneral} << false << false;
    QTest::newRow("registro con dependientes") << QList<qint64>{ErrorBD::NumeroIntegridad} << false << true;
    QTest::newRow("dependientes tras otro error")
        << QList<qint64>{ErrorBD::NumeroSentencia, ErrorBD::NumeroIntegridad} << false << true;
    // Here the window gets no list of its own and has to use the one from ErroresConexion.
    QTest::newRow("sin lista propia: la de la conexión")
        << QList<qint64>{ErrorBD::NumeroIntegridad} << true << true;
}

void tst_frmErrores::lineasDeDependientes()
{
    QFETCH(QList<qint64>, numeros);
    QFETCH(bool, deLaConexion);
    QFETCH(bool, visibles);

    // When the window has a list of its own, the connection's says the opposite.
    ModEstandar::ErroresConexion() =
        deLaConexion ? Lista(numeros)
                     : Lista(visibles ? QList<qint64>{ErrorBD::NumeroSentencia}
                                      : QList<qint64>{ErrorBD::NumeroIntegridad});
    frmErrores ventana;
    // The connection was given the opposite list above. If the window read it despite having its
    // own, visibility would flip and the row would fail.
    if (!deLaConexion)
        ventana.Errores = Lista(numeros);
    // Visibility is checked only after exposure, because isVisible is false for children of a
    // window that is not yet shown.
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QCOMPARE(Control<QLabel>(ventana, "lblErrorIF1")->isVisible(), visibles);
    QCOMPARE(Control<QLabel>(ventana, "lblErrorIF2")->isVisible(), visibles);
    // The general lines stay either way.
    QVERIFY(Control<QLabel>(ventana, "Label2")->isVisible());
    QVERIFY(Control<QLabel>(ventana, "Label1")->isVisible());
}

void tst_frmErrores::detalles_data()
{
    QTest::addColumn<QList<qint64>>("numeros");
    QTest::addColumn<QString>("strEn");
    QTest::addColumn<QString>("texto");
    // The expected text traces each entry in list order as Número, Origen, the text, Nativo and
    // Estado SQL lines ending in CRLF, followed by a row of asterisks. Origin, text and native
    // code come from Lista.
    QTest::newRow("dos errores")
        << QList<qint64>{ErrorBD::NumeroIntegridad, ErrorBD::NumeroSentencia} << "GrabarFactura"
        << "Número: -2147217873\r\nOrigen: SQLite\r\nfalla -2147217873\r\nNativo: 19\r\nEstado SQL: \r\n"
           "* * * * * * * * * * * * * * *\r\n"
           "Número: -2147217900\r\nOrigen: SQLite\r\nfalla -2147217900\r\nNativo: 19\r\nEstado SQL: \r\n"
           "* * * * * * * * * * * * * * *\r\n";
    // With no entries the details text is empty, and the title is just the "Localización: "
    // prefix.
    QTest::newRow("sin errores") << QList<qint64>{} << "" << "";
}

void tst_frmErrores::detalles()
{
    QFETCH(QList<qint64>, numeros);
    QFETCH(QString, strEn);
    QFETCH(QString, texto);

    MensajesGrabadora grabadora;
    // The connection holds a NumeroGeneral entry that no expected text includes. The details
    // therefore come only from the window's Errores, even when that list is empty.
    ModEstandar::ErroresConexion() = Lista({ErrorBD::NumeroGeneral});
    frmErrores ventana;
    ventana.Errores = Lista(numeros);
    ventana.strEn = strEn;
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    auto *detalles = Control<QPushButton>(ventana, "cmdDetalles");
    // Each click gives one message and leaves the window open, so two clicks must record two
    // identical messages.
    QTest::mouseClick(detalles, Qt::LeftButton);
    QVERIFY(ventana.isVisible());
    QTest::mouseClick(detalles, Qt::LeftButton);
    QVERIFY(ventana.isVisible());

    // The count is checked before the loop, so the loop cannot pass on zero messages.
    QCOMPARE(grabadora.mensajes().size(), 2);
    for (const MensajesGrabadora::Mensaje &m : grabadora.mensajes()) {
        QCOMPARE(m.texto, texto);
        QCOMPARE(m.titulo, QStringLiteral("Localización: ") + strEn);
        QCOMPARE(m.icono, Mensajes::Icono::Exclamacion);
        QCOMPARE(m.botones, Mensajes::Botones::Aceptar);
    }
}

void tst_frmErrores::enterCierraLaVentana()
{
    frmErrores ventana;
    // open() shows the window without blocking, so the test can keep sending events; result() then
    // tells how it closed.
    ventana.open();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QWidget *foco = ventana.focusWidget();
    QCOMPARE(foco, Control<QPushButton>(ventana, "cmdAccept"));
    // Return on the focused Accept button accepts the window and hides it.
    QTest::keyClick(foco, Qt::Key_Return);
    QVERIFY(!ventana.isVisible());
    QCOMPARE(ventana.result(), int(QDialog::Accepted));
}

void tst_frmErrores::soloSeSaleConLosBotones()
{
    frmErrores ventana;
    ventana.open();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // Escape is not one of its buttons: the window has no cancel.
    QTest::keyClick(ventana.focusWidget(), Qt::Key_Escape);
    QVERIFY2(ventana.isVisible(), "Escape cerró la ventana de errores");
    // Only Accept ends it, and the result is Accepted.
    QTest::mouseClick(Control<QPushButton>(ventana, "cmdAccept"), Qt::LeftButton);
    QVERIFY(!ventana.isVisible());
    QCOMPARE(ventana.result(), int(QDialog::Accepted));
}

KANTELO_PRUEBA(tst_frmErrores)
#include "tst_frmErrores.moc"
