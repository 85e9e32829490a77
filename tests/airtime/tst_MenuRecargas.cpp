/*
 * Tests the "Venta Tiempo Aire" entry of the main window's sales menu, once per engine. Each row
 * inserts CAJERO with a PRECARGA value, sets the provider address when one is given, fires the
 * menu's aboutToShow, and checks whether the entry is enabled. It then clicks the entry by name
 * and compares the information messages recorded and whether the pending browser opened.
 */
#include "BaseDePrueba.h"
#include "MundoRecargas.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModVentanas.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class tst_MenuRecargas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void entrada_data();
    void entrada();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_MenuRecargas)

void tst_MenuRecargas::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(MundoRecargas::Preparar(m_base, motor));
}

void tst_MenuRecargas::cleanup()
{
    // Closes a browser left open by the case, so the next case's check that it opened starts with
    // none.
    delete ModVentanas::Abierta(u"frmGridRecargaTiempoAire"_s);
    MundoRecargas::QuitarAjustes();
    m_base.Limpiar();
}

// "Venta Tiempo Aire" stays off while no provider address is set; with one
// it opens the pending browser under PRECARGA.
void tst_MenuRecargas::entrada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<QVariant>("permiso");
    QTest::addColumn<bool>("encendida");
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<bool>("abre");
    // The information message shown when CAJERO lacks permission.
    const QStringList denegado = {u"Kantelo | CAJERO no tiene permisos para este modulo"_s};
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin dirección"))
            << m << QString() << QVariant(1) << false << QStringList() << false;
        QTest::newRow(NombreFila(m, "con dirección y permiso"))
            << m << u"https://recargas.example.com"_s << QVariant(1) << true << QStringList() << true;
        QTest::newRow(NombreFila(m, "con dirección sin permiso"))
            << m << u"https://recargas.example.com"_s << QVariant(0) << true << denegado << false;
        // A NULL PRECARGA is refused in the same way as 0.
        QTest::newRow(NombreFila(m, "con dirección, permiso nulo"))
            << m << u"https://recargas.example.com"_s << QVariant() << true << denegado << false;
    }
}

void tst_MenuRecargas::entrada()
{
    QFETCH(QString, direccion);
    QFETCH(QVariant, permiso);
    QFETCH(bool, encendida);
    QFETCH(QStringList, vistos);
    QFETCH(bool, abre);
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, PRECARGA) VALUES ('CAJERO', 'CAJERO', ?)"_s,
                     {permiso}));
    // Records the messages shown from here on, so Vistos sees only this case's messages.
    MensajesGrabadora mensajes;
    MIDZorvat ventana;
    // The address is set after the window is built, so only re-reading it when the menu opens can
    // change the entry.
    if (!direccion.isEmpty())
        MundoRecargas::UsarDireccion(direccion);
    // The fourth toolbar button carries the menu that holds the entry.
    QToolButton *ventas = ventana.Botones[3];
    QAction *entrada = nullptr;
    for (QAction *accion : ventas->menu()->actions())
        if (accion->text() == u"Venta Tiempo Aire")
            entrada = accion;
    QVERIFY(entrada);
    // Opening the menu looks at the setting again.
    Q_EMIT ventas->menu()->aboutToShow();
    QCOMPARE(entrada->isEnabled(), encendida);
    // The click goes by name whatever the entry's state. In the row without an address it must
    // still open nothing and show no message.
    ventana.Toolbar1_ButtonMenuClick(u"Venta Tiempo Aire"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), vistos);
    QCOMPARE(ModVentanas::Abierta(u"frmGridRecargaTiempoAire"_s) != nullptr, abre);
}

#include "tst_MenuRecargas.moc"
