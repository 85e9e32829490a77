/*
 * Each test drives the reinitialisation window once per engine that AgregarMotores supplies. init
 * points settings at a test store, makes a data folder, opens m_base with VARSIS seeded by
 * VarsisAnterior, installs a message recorder and shows a fresh window; cleanup undoes this,
 * window first. Answers queued with Responder go to the window's questions in the order they are
 * asked. A test swaps in a new recorder when it wants to see only the messages that follow. The
 * ModEstandar flags are reset in cleanup because they are static and outlive each row.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DosSubventanas.h"
#include "MantenimientoPrueba.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/Ajustes.h"
#include "core/base/Geometria.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/Sesion.h"
#include "maintenance/FrmReinicializarSistema.h"
#include "maintenance/RegistroMantenimiento.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The reinitialisation window through its named controls: its questions,
// the principal taxpayer's rewrite and what stops it.
class tst_FrmReinicializarSistema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Every _data slot fills the motor column that init fetches, one row per engine.
    void contribuyente_data() { AgregarMotores(); }
    void contribuyente();
    void rfcYOtraSubventana_data() { AgregarMotores(); }
    void rfcYOtraSubventana();
    void reinicializar_data() { AgregarMotores(); }
    void reinicializar();
    void empresas_data() { AgregarMotores(); }
    void empresas();

private:
    // Gives each recorded message as title and text. Judging by the expectations below, a message
    // whose icon is not Ninguno carries its Senas mark, so Yes/No questions compare bare and
    // notices compare with their mark.
    QStringList Vistos() const { return ::Vistos(*m_mensajes, Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo); }

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // Created last in init and reset first in cleanup.
    std::unique_ptr<FrmReinicializarSistema> m_ventana;
};

void tst_FrmReinicializarSistema::init()
{
    QFETCH(QString, motor);
    // Comes before anything is built, so the server key that reinicializar expects to be removed
    // lives in the test store.
    UsarAjustesDePrueba();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Seeds the taxpayer that contribuyente reads back: ANTERIOR, with RFC AAA010101AAA.
    QVERIFY(VarsisAnterior());
    m_mensajes = std::make_unique<MensajesGrabadora>();
    // Set before the window is built. With this value, empresas finds the companies frame hidden
    // and the window 2760 twips high.
    ModEstandar::BaseDatosConfigurada = u"VELDRANO"_s;
    m_ventana = std::make_unique<FrmReinicializarSistema>();
    m_ventana->show();
}

void tst_FrmReinicializarSistema::cleanup()
{
    m_ventana.reset();
    m_mensajes.reset();
    // Static flags survive between rows, and reinicializar sets ProcesoTerminado.
    ModEstandar::ProcesoTerminado = false;
    ModEstandar::BaseDatosConfigurada.clear();
    // contribuyente leaves the connection closed, so it is reopened before the data is cleared.
    // QuitarPadre then deals with what empresas' CrearPadre made.
    ReabrirParaLimpiar(m_base);
    QuitarPadre(m_base);
    m_base.Limpiar();
    m_datos.reset();
}

void tst_FrmReinicializarSistema::contribuyente()
{
    QCOMPARE(m_ventana->txtContribuyente->text(), u"ANTERIOR"_s);
    QCOMPARE(m_ventana->txtRFC->text(), u"AAA010101AAA"_s);

    // Five characters are too few for an RFC, so the update stops at an exclamation message and
    // nothing is asked.
    m_ventana->txtRFC->setText(u"AAA01"_s);
    QTest::mouseClick(m_ventana->CmdActualizarContribuyente, Qt::LeftButton);
    QVERIFY(Vistos().contains(u"ZORVATFAC (validando RFC) | Configuracíon del RFC no valida"_s +
                              Senas(Mensajes::Icono::Exclamacion)));

    // A fresh recorder, so the checks below see only what follows.
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_ventana->txtContribuyente->clear();
    QTest::keyClicks(m_ventana->txtContribuyente, u"o'hara"_s);
    // The box upper-cases what is typed and keeps the apostrophe.
    QCOMPARE(m_ventana->txtContribuyente->text(), u"O'HARA"_s);
    m_ventana->txtRFC->setText(u"OHA010101AB1"_s);
    m_mensajes->Responder(Mensajes::Respuesta::No);
    QTest::mouseClick(m_ventana->CmdActualizarContribuyente, Qt::LeftButton);
    // The "No" answer to the warning leaves VARSIS as it was.
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE FROM VARSIS"_s), QStringList{u"ANTERIOR"_s});

    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QTest::mouseClick(m_ventana->CmdActualizarContribuyente, Qt::LeftButton);
    const QString pregunta = u"Reinicilizar Sistema... | ¡ADVERTENCIA!: A elegido Actualizar los Datos de Razon "
                             u"Social Principal en su base de datos ¿Desea continuar?"_s;
    // The question appears twice, once for the click answered No above and once for this one,
    // followed by the closing notice.
    QCOMPARE(Vistos(), (QStringList{pregunta, pregunta,
                                    u"Kantelo | En este momento se cerrara el Sistema, ingrese nuevamente para ver los "
                                    u"Cambios..."_s + Senas(Mensajes::Icono::Informacion)}));
    // A successful rewrite closes the connection, so it is reopened to read VARSIS.
    QVERIFY(!ModEstandar::ConexionAbierta());
    QVERIFY(m_base.Abrir());
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE || '|' || RFC FROM VARSIS"_s), QStringList{u"O'HARA|OHA010101AB1"_s});

    // Registering the maintenance windows makes this one known to ModVentanas by its class name.
    RegistroMantenimiento::RegistrarVentanas();
    QVERIFY(ModVentanas::Registrada(u"FrmReinicializarSistema"_s));
}

// An RFC half typed, the user clicks into another sub-window and types
// there: the RFC is not checked, nothing is said and the keys stay where he
// clicked. Back in the box, Tab checks it as ever and keeps him there.
void tst_FrmReinicializarSistema::rfcYOtraSubventana()
{
    DosSubventanas dos(m_ventana.get());
    QVERIFY(dos.Mostrar());
    QLineEdit *rfc = m_ventana->txtRFC;
    // A real click gives the RFC box focus. Ctrl+A then selects the old RFC, so the typed text
    // replaces it.
    ClicPorLaVentana(rfc);
    QCOMPARE(QApplication::focusWidget(), rfc);
    QTest::keyClick(rfc, Qt::Key_A, Qt::ControlModifier);
    TeclearEnFoco(u"oha01"_s);

    dos.IrALaOtra();
    TeclearEnFoco(u"CONSULTA"_s);
    QCOMPARE(dos.otra->text(), u"CONSULTA"_s);
    QCOMPARE(m_mensajes->textos(), QStringList());
    // Leaving the box did not validate it: the half RFC stays, upper-cased, and no message was
    // shown.
    QCOMPARE(rfc->text(), u"OHA01"_s);

    dos.VolverPorElTitulo();
    // Returning by the sub-window's title gives focus back to the RFC box, still without a check.
    QTRY_COMPARE(QApplication::focusWidget(), rfc);
    QCOMPARE(m_mensajes->textos(), QStringList());
    // Tab does check. The five characters are refused, focus stays in the box and its background
    // takes the Rechazado mark.
    PulsarEnFoco(Qt::Key_Tab);
    QCOMPARE(::Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"ZORVATFAC (validando RFC) | Configuracíon del RFC no valida"_s});
    QTRY_COMPARE(QApplication::focusWidget(), rfc);
    QCOMPARE(Fondo(rfc), QColor(MarcasCaja::Rechazado));
}

void tst_FrmReinicializarSistema::reinicializar()
{
    // A server key, which a full reinitialisation removes from settings and a refused one keeps.
    Ajustes::Almacen().setValue(u"Kantelo/Server"_s, m_base.servidor);
    // "No" at the third question leaves everything.
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    m_mensajes->Responder(Mensajes::Respuesta::Aceptar);
    m_mensajes->Responder(Mensajes::Respuesta::No);
    QTest::mouseClick(m_ventana->CmdReinicializar, Qt::LeftButton);
    // After the refusal at the third question the connection is still open.
    QVERIFY(ModEstandar::ConexionAbierta());
    QVERIFY(Ajustes::Almacen().contains(u"Kantelo/Server"_s));

    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    m_mensajes->Responder(Mensajes::Respuesta::Aceptar);
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QTest::mouseClick(m_ventana->CmdReinicializar, Qt::LeftButton);
    // Four messages, in order: warning, backup suggestion (answered Aceptar), confirmation and
    // completion notice.
    QCOMPARE(Vistos(),
             (QStringList{u"Acerca de.. | ¡ADVERTENCIA!: A elegido borrar toda la información contenida en su base de "
                          u"datos ¿Desea continuar?"_s,
                          u"Acerca de.. | Le sugerimos realizar un respaldo antes de continuar con esta operación"_s +
                              Senas(Mensajes::Icono::Informacion),
                          u"Acerca de.. | ¿Esta seguro de borrar toda la información contenida en su base de datos?"_s,
                          u"Kantelo | Reinicialización completa, la aplicación se cerrará"_s +
                              Senas(Mensajes::Icono::Informacion)}));
    // The program is flagged to end, and the server key is gone from settings.
    QVERIFY(ModEstandar::ProcesoTerminado);
    QVERIFY(!Ajustes::Almacen().contains(u"Kantelo/Server"_s));
}

void tst_FrmReinicializarSistema::empresas()
{
    // This is the window from init, with the companies frame hidden and the window short.
    QVERIFY(!m_ventana->fraEmpresas->isVisible());
    QCOMPARE(m_ventana->height(), Twips(2760));
    // CrearPadre makes a parent database listing companies. With the configured database set to
    // this one, a new window shows the grid and grows to 5745 twips.
    QVERIFY(CrearPadre(m_base));
    ModEstandar::BaseDatosConfigurada = m_base.baseDatos;
    FrmReinicializarSistema ventana;
    ventana.show();
    QCOMPARE(ventana.height(), Twips(5745));
    QCOMPARE(ventana.txtContribuyente->text(), u"PRINCIPAL"_s);
    QTableWidget *grid = ventana.DGEmpresas;
    // There are three companies. The principal is in the third row, and the top boxes show its
    // name.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(2, 0)->text(), u"PRINCIPAL"_s);

    // The principal is found by its database, not by its place in the grid.
    Q_EMIT grid->cellDoubleClicked(2, 0);
    // Double-clicking the principal only warns the user to edit it above, and the company boxes
    // stay empty.
    QCOMPARE(Vistos(), QStringList{u"Reinicilizar Sistema... | Para Modificar la Razon Social Principal Modifique los "
                                   u"datos en la Parte Superior."_s +
                                   Senas(Mensajes::Icono::Exclamacion)});
    QCOMPARE(ventana.TxtDB->text(), QString());
    // Row 1 is the company whose database is m_base's, so its database and name fill the company
    // boxes.
    Q_EMIT grid->cellDoubleClicked(1, 0);
    QCOMPARE(ventana.TxtDB->text(), m_base.baseDatos);
    QCOMPARE(ventana.txtContribuyenteMultiContribuyente->text(), u"EMPRESA UNO"_s);

    // Another company's name is refused.
    m_mensajes = std::make_unique<MensajesGrabadora>();
    // EMPRESA DOS is another company's name.
    ventana.txtContribuyenteMultiContribuyente->setText(u"EMPRESA DOS"_s);
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QTest::mouseClick(ventana.CmdActualizarMultiContribuyente, Qt::LeftButton);
    // The last critical message is the refusal, and VARSIS keeps its name.
    QCOMPARE(::Vistos(*m_mensajes, Mensajes::Icono::Critico).last(), u"Kantelo | El nombre del contribuyente ya existe"_s);
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE FROM VARSIS"_s), QStringList{u"ANTERIOR"_s});

    // A free name and a valid RFC are written both to this database's VARSIS and to the parent's
    // EMPRESAS row for it.
    ventana.txtContribuyenteMultiContribuyente->setText(u"O'HARA UNO"_s);
    ventana.txtRFCMultiContribuyente->setText(u"OHA010101AB1"_s);
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QTest::mouseClick(ventana.CmdActualizarMultiContribuyente, Qt::LeftButton);
    QCOMPARE(::Vistos(*m_mensajes, Mensajes::Icono::Informacion).last(),
             u"Kantelo | Para trabajar con los cambios efectuados en ésta empresa, necesita Reiniciar el Sistema..."_s);
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE || '|' || RFC FROM VARSIS"_s), QStringList{u"O'HARA UNO|OHA010101AB1"_s});
    QCOMPARE(EnPadre(u"SELECT CONTRIBUYENTE FROM EMPRESAS WHERE DBASE = '"_s + m_base.baseDatos + u"'"_s),
             QStringList{u"O'HARA UNO"_s});
    // Reloaded: the grid shows the new name, the company boxes are empty.
    QCOMPARE(grid->item(1, 0)->text(), u"O'HARA UNO"_s);
    QCOMPARE(ventana.TxtDB->text(), QString());
    // Unlike the principal's rewrite, a company's rewrite leaves the connection open.
    QVERIFY(ModEstandar::ConexionAbierta());
}

KANTELO_PRUEBA(tst_FrmReinicializarSistema)

#include "tst_FrmReinicializarSistema.moc"
