/*
 * Each test drives the backup window, or ModRespaldo::RestaurarDesdeAcerca, once per engine. init
 * opens m_base with the known rows from Datos and installs a message recorder and a DialogosGuion.
 * The DialogosGuion fields script the file dialogs: archivo answers the save dialog and abrir the
 * open dialog, with an empty value cancelling, while propuesta and filtroAbierto record what was
 * offered. Restore tests back up to copia.bak, change CLIENTES, restore and check that the rows
 * come back. A restore may end the program with the connection closed, so cleanup reopens it and,
 * on PostgreSQL, drops the replaced databases a restore keeps.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DialogosGuion.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/RespaldoBD.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/Sesion.h"
#include "core/shell/frmAbout.h"
#include "maintenance/FrmRespaldoZorvat.h"
#include "maintenance/ModRespaldo.h"
#include "maintenance/RegistroMantenimiento.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The && chain stops at the first failed statement. VARSIS gets one company and CLIENTES gets two
// rows, UNO then DOS, which the restore tests expect back in that order.
bool Datos()
{
    return Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('EMPRESA', 'AAA010101AAA')"_s) &&
           Ejecutar(u"DELETE FROM CLIENTES"_s) &&
           InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC"_s,
                         {{u"UNO"_s, u"XAXX010101000"_s}, {u"DOS"_s, u"XAXX010101000"_s}});
}

// Names are ordered by ID, so they come back in the order the rows were inserted.
QStringList Clientes()
{
    return Textos(u"SELECT CONTRIBUYENTE FROM CLIENTES ORDER BY ID"_s);
}

} // namespace

// The backup window through its named controls, and the About window's
// restore: what each refuses, the user's copy, and a restore that brings
// the rows back and ends the program or, refused, leaves it running.
class tst_FrmRespaldoZorvat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void controles_data() { AgregarMotores(); }
    void controles();
    void respaldoYCopia_data() { AgregarMotores(); }
    void respaldoYCopia();
    void restaurar_data() { AgregarMotores(); }
    void restaurar();
    void restaurarRechazado_data() { AgregarMotores(); }
    void restaurarRechazado();
    void restaurarDesdeAcerca_data() { AgregarMotores(); }
    void restaurarDesdeAcerca();
    void restaurarSinBase_data();
    void restaurarSinBase();

private:
    // Gives each recorded message as title and text; those with the given icon compare without a
    // mark.
    QStringList Vistos(Mensajes::Icono icono) const { return ::Vistos(*m_mensajes, icono); }
    // The file lies inside the data folder, so it goes when m_datos is reset.
    QString Copia() const { return QDir(m_datos->path()).filePath(u"copia.bak"_s); }

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<DialogosGuion> m_dialogos;
    std::unique_ptr<FrmRespaldoZorvat> m_ventana;
    QString m_anterior;
};

void tst_FrmRespaldoZorvat::init()
{
    QFETCH(QString, motor);
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Datos());
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_dialogos = std::make_unique<DialogosGuion>();
    m_ventana = std::make_unique<FrmRespaldoZorvat>();
    m_ventana->show();
}

void tst_FrmRespaldoZorvat::cleanup()
{
    m_ventana.reset();
    m_dialogos.reset();
    m_mensajes.reset();
    ModEstandar::ProcesoTerminado = false;
    // restaurar and restaurarSinBase can end with the connection closed. The result of Abrir is
    // ignored because cleanup must go on either way.
    if (!ModEstandar::ConexionAbierta())
        (void)m_base.Abrir();
    // On PostgreSQL the kept databases are named from the lower-case database name plus
    // _anterior_. The backslashes make LIKE match those underscores literally instead of as any
    // character.
    if (m_base.motor == u"pg") {
        // The databases a restore replaced are kept by name: the test drops them.
        for (const QString &base : Textos(u"SELECT datname FROM pg_database WHERE datname LIKE ?"_s,
                                          {QString(m_base.baseDatos.toLower() + u"\\_anterior\\_%"_s)}))
            (void)Ejecutar(u"DROP DATABASE IF EXISTS "_s + base);
    }
    m_base.Limpiar();
    m_datos.reset();
}

void tst_FrmRespaldoZorvat::controles()
{
    // The backup option starts chosen, and the restore confirmations are disabled along with it.
    QVERIFY(m_ventana->OptRespaldo->isChecked());
    QVERIFY(!m_ventana->ChkAcepto->isEnabled() && !m_ventana->LblAdvertencia->isEnabled());
    QTest::mouseClick(m_ventana->OptRestaurar, Qt::LeftButton);
    QVERIFY(m_ventana->ChkAcepto->isEnabled() && m_ventana->ChkAcepto3->isEnabled());
    m_ventana->ChkAcepto->setChecked(true);
    // The backup button is refused while the restore option is chosen.
    QTest::mouseClick(m_ventana->CmdRespaldar, Qt::LeftButton);
    QCOMPARE(Vistos(Mensajes::Icono::Exclamacion),
             QStringList{u"ZORVATFAC | Seleccione la Opcion Respaldar Base de Datos"_s});
    QTest::mouseClick(m_ventana->OptRespaldo, Qt::LeftButton);
    QVERIFY(!m_ventana->ChkAcepto->isEnabled());
    // Going back to backup disables the check box but keeps its state.
    QVERIFY(m_ventana->ChkAcepto->isChecked());
    QTest::mouseClick(m_ventana->CmdRestaurar, Qt::LeftButton);
    QCOMPARE(Vistos(Mensajes::Icono::Exclamacion).last(), u"Kantelo | Seleccione la Opcion Restaurar Base de Datos"_s);

    // Registration also sets frmAbout::Restaurar.
    RegistroMantenimiento::RegistrarVentanas();
    QVERIFY(ModVentanas::Registrada(u"FrmRespaldoZorvat"_s));
    QVERIFY(frmAbout::Restaurar);
}

void tst_FrmRespaldoZorvat::respaldoYCopia()
{
    // The save dialog will answer with the copy's path.
    m_dialogos->archivo = Copia();
    QTest::mouseClick(m_ventana->CmdRespaldar, Qt::LeftButton);
    // The name offered is the database name with .bak added.
    QCOMPARE(m_dialogos->propuesta, m_base.baseDatos + u".bak"_s);
    QCOMPARE(Vistos(Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | Se Copio y Almaceno el Respaldo en "_s + QDir::toNativeSeparators(Copia()) +
                         u" Exitosamente"_s});
    // The backup is made at RespaldoBD::ArchivoRespaldo, and the chosen file is a byte-for-byte
    // copy of it.
    QVERIFY(QFile::exists(RespaldoBD::ArchivoRespaldo()));
    QFile copia(Copia()), bak(RespaldoBD::ArchivoRespaldo());
    QVERIFY(copia.open(QIODevice::ReadOnly) && bak.open(QIODevice::ReadOnly));
    QVERIFY(copia.readAll() == bak.readAll());

    // A cancelled save dialog leaves only the server's copy.
    QVERIFY(QFile::remove(Copia()));
    m_dialogos->archivo.clear();
    QTest::mouseClick(m_ventana->CmdRespaldar, Qt::LeftButton);
    QVERIFY(!QFile::exists(Copia()));
    // There is still one plain message, because the cancelled save adds none.
    QCOMPARE(Vistos(Mensajes::Icono::Ninguno).size(), 1);
}

void tst_FrmRespaldoZorvat::restaurar()
{
    // Takes a backup holding UNO and DOS, then deletes UNO so the restore has something to bring
    // back.
    m_dialogos->archivo = Copia();
    QTest::mouseClick(m_ventana->CmdRespaldar, Qt::LeftButton);
    QVERIFY(QFile::exists(Copia()));
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES WHERE CONTRIBUYENTE = 'UNO'"_s));

    QTest::mouseClick(m_ventana->OptRestaurar, Qt::LeftButton);
    QTest::mouseClick(m_ventana->CmdRestaurar, Qt::LeftButton);
    // Without the accept box ticked, the restore is refused before any dialog.
    QCOMPARE(Vistos(Mensajes::Icono::Exclamacion).last(),
             u"Kantelo | Seleccione la opcion de < Acepto Restaurar > para restaurar la Base de Datos"_s);
    m_ventana->ChkAcepto->setChecked(true);
    // A cancelled open dialog changes nothing.
    QTest::mouseClick(m_ventana->CmdRestaurar, Qt::LeftButton);
    QVERIFY(!ModEstandar::ProcesoTerminado);
    // abrir is still empty, so the open dialog is cancelled; the recorded filter shows it was
    // offered.
    QCOMPARE(m_dialogos->filtroAbierto, u"Archivo de Respaldo *.bak (*.bak)"_s);

    m_dialogos->abrir = Copia();
    QTest::mouseClick(m_ventana->CmdRestaurar, Qt::LeftButton);
    QCOMPARE(Vistos(Mensajes::Icono::Ninguno).last(),
             u"Kantelo | Restauracion completa, la aplicación se cerrará, Vuelva a Abrir la aplicacion y revise su "
             u"información"_s);
    // A completed restore ends the program with the connection closed, so it is reopened. UNO is
    // back, and before DOS.
    QVERIFY(ModEstandar::ProcesoTerminado);
    QVERIFY(m_base.Abrir());
    QCOMPARE(Clientes(), (QStringList{u"UNO"_s, u"DOS"_s}));
}

void tst_FrmRespaldoZorvat::restaurarRechazado()
{
    // A text file with a .bak name that is not a backup.
    QFile texto(Copia());
    QVERIFY(texto.open(QIODevice::WriteOnly));
    texto.write("no soy un respaldo\n");
    texto.close();
    QTest::mouseClick(m_ventana->OptRestaurar, Qt::LeftButton);
    m_ventana->ChkAcepto->setChecked(true);
    m_dialogos->abrir = Copia();
    QTest::mouseClick(m_ventana->CmdRestaurar, Qt::LeftButton);
    // The file is refused with a single exclamation message.
    QCOMPARE(Vistos(Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | El archivo no es un respaldo de esta base de datos"_s});
    // The program goes on, on the unchanged database.
    QVERIFY(!ModEstandar::ProcesoTerminado);
    QVERIFY(ModEstandar::ConexionAbierta());
    QCOMPARE(Clientes(), (QStringList{u"UNO"_s, u"DOS"_s}));
}

void tst_FrmRespaldoZorvat::restaurarDesdeAcerca()
{
    QString error;
    // A backup taken directly, without the window, before DOS is deleted.
    QVERIFY2(RespaldoBD::Respaldar(Copia(), error), qPrintable(error));
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES WHERE CONTRIBUYENTE = 'DOS'"_s));
    m_dialogos->abrir = Copia();

    // "No" to the first question: nothing more is asked.
    m_mensajes->Responder(Mensajes::Respuesta::No);
    ModRespaldo::RestaurarDesdeAcerca(m_ventana.get());
    // Only one question is asked, and the open dialog is never reached, as the empty filter shows.
    QCOMPARE(m_mensajes->mensajes().size(), 1);
    QCOMPARE(m_dialogos->filtroAbierto, QString());

    m_mensajes->Responder(Mensajes::Respuesta::Si);
    m_mensajes->Responder(Mensajes::Respuesta::Aceptar);
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    ModRespaldo::RestaurarDesdeAcerca(m_ventana.get());
    // The About path offers a different filter text from the window's.
    QCOMPARE(m_dialogos->filtroAbierto, u"Archivo de Llave *.bak (*.bak)"_s);
    const QString primera = u"Acerca de.. | ¡ADVERTENCIA!: A elegido restaurar toda la información contenida en su "
                            u"base de datos ¿Desea continuar?"_s;
    // The first question shows twice because the recorder still holds the one answered No above.
    // The suggestion, confirmation and completion follow.
    QCOMPARE(::Vistos(*m_mensajes, Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo),
             (QStringList{primera, primera,
                          u"Acerca de.. | Le sugerimos realizar un respaldo antes de continuar con esta operación"_s +
                              Senas(Mensajes::Icono::Informacion),
                          u"Acerca de.. | ¿Esta seguro de restaurar toda la información contenida en su base de datos?"_s,
                          u"Kantelo | Restauracion completa, la aplicación se cerrará"_s +
                              Senas(Mensajes::Icono::Ninguno)}));
    QVERIFY(ModEstandar::ProcesoTerminado);
    QVERIFY(m_base.Abrir());
    QCOMPARE(Clientes(), (QStringList{u"UNO"_s, u"DOS"_s}));
}

// The database in service is not there (its file removed from under the
// program, a name the server lacks): nothing is restored and nothing told;
// the About window goes back to itself and the backup window ends the
// program.
void tst_FrmRespaldoZorvat::restaurarSinBase_data()
{
    // Two rows per engine: with acerca set the restore goes through the About path, otherwise
    // through the window.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("acerca");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "acerca")) << motor << true;
        QTest::newRow(NombreFila(motor, "ventana")) << motor << false;
    }
}

void tst_FrmRespaldoZorvat::restaurarSinBase()
{
    QFETCH(QString, motor);
    QFETCH(bool, acerca);
    QString error;
    QVERIFY2(RespaldoBD::Respaldar(Copia(), error), qPrintable(error));
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES WHERE CONTRIBUYENTE = 'DOS'"_s));
    // Resolver finds where the database lives, so the SQLite file can be deleted from under the
    // open connection.
    UbicacionBD ubicacion;
    QVERIFY(UbicacionBD::Resolver(ModEstandar::ServidorBD, ModEstandar::BaseDatos, ubicacion));
    if (motor == u"sqlite") {
        QVERIFY(QFile::remove(ubicacion.archivo));
    } else {
        // On the server engine, the program is pointed at a database name the server lacks.
        ModEstandar::BaseDatos = m_base.baseDatos + u"_FALTA"_s;
    }
    m_dialogos->abrir = Copia();
    if (acerca) {
        m_mensajes->Responder(Mensajes::Respuesta::Si);
        m_mensajes->Responder(Mensajes::Respuesta::Aceptar);
        m_mensajes->Responder(Mensajes::Respuesta::Si);
        ModRespaldo::RestaurarDesdeAcerca(m_ventana.get());
    } else {
        QTest::mouseClick(m_ventana->OptRestaurar, Qt::LeftButton);
        m_ventana->ChkAcepto->setChecked(true);
        QTest::mouseClick(m_ventana->CmdRestaurar, Qt::LeftButton);
    }
    // The real name is put back at once, so the checks and cleanup use it.
    ModEstandar::BaseDatos = m_base.baseDatos;

    // Both paths got as far as the open dialog.
    QVERIFY(!m_dialogos->filtroAbierto.isEmpty());
    // Only the About window's three questions were shown.
    QCOMPARE(m_mensajes->mensajes().size(), acerca ? 3 : 0);
    // The window ends the program and closes the connection; the About path does neither.
    QCOMPARE(ModEstandar::ProcesoTerminado, !acerca);
    QCOMPARE(ModEstandar::ConexionAbierta(), acerca);
    if (motor == u"sqlite") {
        // Nothing was put in the removed file's place.
        QVERIFY(!QFile::exists(ubicacion.archivo));
        // The About path's still-open connection reads the rows as they were before: UNO only,
        // since DOS was deleted.
        if (acerca)
            QCOMPARE(Clientes(), QStringList{u"UNO"_s});
    } else {
        // The window closed the connection, so it is reopened. The database still lacks DOS.
        if (!acerca)
            QVERIFY(m_base.Abrir());
        QCOMPARE(Clientes(), QStringList{u"UNO"_s});
        // No database was created under the missing name.
        QCOMPARE(Textos(u"SELECT datname FROM pg_database WHERE datname LIKE ?"_s,
                        {QString(m_base.baseDatos.toLower() + u"\\_falta%"_s)}),
                 QStringList());
    }
}

KANTELO_PRUEBA(tst_FrmRespaldoZorvat)

#include "tst_FrmRespaldoZorvat.moc"
