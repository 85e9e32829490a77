/*
 * Tests the updater download and the update window, `FrmActualizacion`, against one
 * `ServidorFalso` kept for the whole test case. Answers queued with `Responder` go to requests in
 * the order those arrive. `Retener` holds requests unanswered until `Soltar`. Before each row,
 * `init` gives the program a new data folder and test database, creates the update table and sets
 * the server address. It also installs a message recorder and a scripted desktop, and swaps
 * `IniciarActualizador` for a recorder so nothing is run. `HashActualizador` is set to the SHA-256
 * of the served updater, so a good download verifies. `cleanup` releases the server and waits
 * until `DescargasEnCurso` reaches 0 before clearing hooks and folders. `SalirConDescarga` runs in
 * a child copy of this program.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "EscritorioGuion.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "core/base/Ajustes.h"
#include "core/base/Geometria.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/Sesion.h"
#include "maintenance/DescargaActualizador.h"
#include "maintenance/FrmActualizacion.h"
#include "maintenance/Mod_Actualizaciones.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace Mod_Actualizaciones;

namespace {

// 28 bytes repeated 2000 times: 56,000 bytes served as the updater.
const QByteArray Actualizador = QByteArray("#!/bin/sh\necho actualizando\n").repeated(2000);
// Served as the loading image; it is only compared back, never read as GIF.
const QByteArray Cargando = "GIF89a-cargando";

QString Sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// "<falta>" marks a file that cannot be opened, so the comparison fails and does not match an
// empty file.
QByteArray Contenido(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

// Status 200 gets the reason "OK" and any other status "Not Found".
ServidorFalso::Respuesta Archivo(const QByteArray &cuerpo, int estado = 200)
{
    ServidorFalso::Respuesta r;
    r.estado = estado;
    r.razon = estado == 200 ? "OK" : "Not Found";
    r.cuerpo = cuerpo;
    return r;
}

// A program that ends while a download is still on its way: the request has
// reached the server, which never answers.
int SalirConDescarga()
{
    ServidorFalso servidor;
    if (!servidor.Iniciar())
        return 2;
    // Held requests reach the server but get no answer, so the download stays in flight.
    servidor.Retener();
    const CarpetaDatosPrueba datos;
    if (!DescargarArchivo(QUrl(servidor.Direccion() + u"/exes/"_s + ArchivoActualizador), ArchivoActualizador))
        return 3;
    // Events are pumped until the request reaches the server, or for 60 s at most.
    const QDeadlineTimer limite(60000);
    while (servidor.Peticiones().isEmpty() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return servidor.Peticiones().isEmpty() || DescargasEnCurso() != 1 ? 4 : 0;
}
// Registered at static initialization, so the name already exists when the child starts and picks
// it through the variable set in `salirConDescargaEnCurso`.
const int procesoSalir = Pruebas::RegistrarProceso("tst_FrmActualizacion.SalirConDescarga", SalirConDescarga);

} // namespace

// The updater's download on a local server and the update window: only a
// whole 200 answer is written, only an updater whose SHA-256 the service
// published is started, and every other way out asks for the manual update;
// postponing never goes below 0.
class tst_FrmActualizacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void descargaVerificada_data() { AgregarMotores(); }
    void descargaVerificada();
    void nadaSeInicia_data();
    void nadaSeInicia();
    void noEsperaLaDescarga_data() { AgregarMotores(); }
    void noEsperaLaDescarga();
    void soloHttpsOLocal_data() { AgregarMotores(); }
    void soloHttpsOLocal();
    void posponer_data();
    void posponer();
    void direccionManual_data();
    void direccionManual();
    void disposicionYCierre_data();
    void disposicionYCierre();
    void salirConDescargaEnCurso_data() { AgregarMotores(); }
    void salirConDescargaEnCurso();

private:
    // Downloads both files as the check starts them, and waits for them.
    void Descargar();
    // Read with `Ninguno` and `SiNo` as the plain icon and buttons; any other pair appears in the
    // text.
    QStringList Vistos() const { return ::Vistos(*m_mensajes, Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo); }
    // The manual-update question, with the download path in native separators.
    QString Manual() const
    {
        return u"Mensaje | No se ha encontrado el gestor de Actualizaciones Automáticas en la ubicación: \r\n"_s +
               QDir::toNativeSeparators(RutaDescarga(ArchivoActualizador)) +
               u" \r\n¿Desea realizar la descarga y actualización manualmente?"_s;
    }

    // Lives across all rows, so `Peticiones()` accumulates and the tests compare against a count
    // taken first.
    std::unique_ptr<ServidorFalso> m_servidor;
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<EscritorioGuion> m_escritorio;
    // Paths passed to the `IniciarActualizador` recorder.
    QStringList m_iniciados;
};

void tst_FrmActualizacion::initTestCase()
{
    m_servidor = std::make_unique<ServidorFalso>();
    QVERIFY(m_servidor->Iniciar());
}

void tst_FrmActualizacion::init()
{
    QFETCH(QString, motor);
    // The test settings are in place before the address is written to them below.
    UsarAjustesDePrueba();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(CrearTablaActualizacion());
    Ajustes::Almacen().setValue(u"Servicios/DireccionActualizacion"_s, m_servidor->Direccion());
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_escritorio = std::make_unique<EscritorioGuion>();
    m_iniciados.clear();
    IniciarActualizador = [this](const QString &ruta) {
        m_iniciados << ruta;
        return true;
    };
    // The window reads these globals: 3 postponements left, the description shown, the manual
    // address, and the expected hash.
    PosposicionesRestantes = 3;
    DescripcionActualizacion = u"Mejoras"_s;
    URLActualizacion = u"https://descargas.example/4.1.0"_s;
    HashActualizador = Sha256(Actualizador);
}

void tst_FrmActualizacion::cleanup()
{
    // Releases requests held by a row using `Retener`, so the downloads can finish and the count
    // can reach 0.
    m_servidor->Soltar();
    QTRY_COMPARE(DescargasEnCurso(), 0);
    IniciarActualizador = nullptr;
    // Clicks and the close box set this flag, and no row should see the previous row's value.
    ModEstandar::ProcesoTerminado = false;
    m_escritorio.reset();
    m_mensajes.reset();
    // Rows that close the connection would otherwise leave `Limpiar` without one.
    if (!ModEstandar::ConexionAbierta())
        (void)m_base.Abrir();
    m_base.Limpiar();
    // The data folder goes last, after every download has ended.
    m_datos.reset();
}

void tst_FrmActualizacion::Descargar()
{
    const int antes = int(m_servidor->Peticiones().size());
    // One request per missing file: the updater and the loading image.
    DescargarArchivosFaltantes();
    QTRY_COMPARE(DescargasEnCurso(), 0);
    QCOMPARE(int(m_servidor->Peticiones().size()), antes + 2);
}

void tst_FrmActualizacion::descargaVerificada()
{
    m_servidor->Responder(Archivo(Actualizador));
    m_servidor->Responder(Archivo(Cargando));
    const int antes = int(m_servidor->Peticiones().size());
    Descargar();
    // Each answer under its own request's name.
    const QList<ServidorFalso::Peticion> &peticiones = m_servidor->Peticiones();
    // The first queued answer went to the updater's path and the second to the image's.
    QCOMPARE(peticiones.at(antes).ruta, QByteArray("/exes/ZORVATUPDATER.exe"));
    QCOMPARE(peticiones.at(antes + 1).ruta, QByteArray("/exes/loader.gif"));
    QCOMPARE(Contenido(RutaDescarga(ArchivoActualizador)), Actualizador);
    QCOMPARE(Contenido(RutaDescarga(ArchivoCargando)), Cargando);
    // Present files are not asked for again.
    DescargarArchivosFaltantes();
    QCOMPARE(int(m_servidor->Peticiones().size()), antes + 2);

    FrmActualizacion ventana;
    QTest::mouseClick(ventana.CmdDescargar, Qt::LeftButton);
    QCOMPARE(m_iniciados, QStringList{RutaDescarga(ArchivoActualizador)});
    // The executable bit is set before the start.
    QVERIFY(QFile(RutaDescarga(ArchivoActualizador)).permissions() & QFileDevice::ExeOwner);
    // Starting the updater ends the program.
    QVERIFY(ModEstandar::ProcesoTerminado);
    QCOMPARE(Vistos(), QStringList());

    // A start that fails is told, and the program still ends.
    ModEstandar::ProcesoTerminado = false;
    // A failed start warns with the path and still ends the program.
    IniciarActualizador = [](const QString &) { return false; };
    FrmActualizacion otra;
    QTest::mouseClick(otra.CmdDescargar, Qt::LeftButton);
    QCOMPARE(Vistos(), QStringList{u"Kantelo | No se pudo iniciar el gestor de Actualizaciones Automáticas: "_s +
                                   QDir::toNativeSeparators(RutaDescarga(ArchivoActualizador)) +
                                   Senas(Mensajes::Icono::Exclamacion)});
    QVERIFY(ModEstandar::ProcesoTerminado);
}

void tst_FrmActualizacion::nadaSeInicia_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("estado");
    QTest::addColumn<bool>("cortar");
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("escrito"); // the download wrote the file
    QByteArray cambiado = Actualizador;
    // One byte changed in a copy, so its hash never matches the file actually served.
    cambiado[10] = 'X';
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "un byte cambiado")) << m << 200 << false << Sha256(cambiado) << true;
        QTest::newRow(NombreFila(m, "sin campo 6")) << m << 200 << false << QString() << true;
        QTest::newRow(NombreFila(m, "404")) << m << 404 << false << Sha256(Actualizador) << false;
        // A truncated 200 answer is treated like a 404: nothing is written.
        QTest::newRow(NombreFila(m, "respuesta cortada")) << m << 200 << true << Sha256(Actualizador) << false;
    }
}

void tst_FrmActualizacion::nadaSeInicia()
{
    QFETCH(int, estado);
    QFETCH(bool, cortar);
    QFETCH(QString, hash);
    QFETCH(bool, escrito);
    ServidorFalso::Respuesta r = Archivo(Actualizador, estado);
    r.cortar = cortar;
    m_servidor->Responder(r);
    m_servidor->Responder(Archivo(Cargando));
    Descargar();
    QCOMPARE(QFile::exists(RutaDescarga(ArchivoActualizador)), escrito);
    // `Hidden` is included so a leftover partial or temporary file would show up.
    QCOMPARE(QDir(m_datos->path()).entryList(QDir::Files | QDir::Hidden),
             escrito ? (QStringList{ArchivoCargando, ArchivoActualizador}) : QStringList{ArchivoCargando});

    HashActualizador = hash;
    // Scripted answers: `Aceptar` for the verification warning, then `No` for the manual update
    // question.
    m_mensajes->Responder(Mensajes::Respuesta::Aceptar);
    m_mensajes->Responder(Mensajes::Respuesta::No);
    FrmActualizacion ventana;
    QTest::mouseClick(ventana.CmdDescargar, Qt::LeftButton);
    QCOMPARE(m_iniciados, QStringList());
    // A file that fails verification is deleted, not started.
    QVERIFY(!QFile::exists(RutaDescarga(ArchivoActualizador)));
    QStringList esperados;
    if (escrito)
        esperados << u"Kantelo | El gestor de Actualizaciones Automáticas descargado no pudo verificarse y se "
                     u"eliminó."_s + Senas(Mensajes::Icono::Exclamacion);
    esperados << Manual();
    QCOMPARE(Vistos(), esperados);
    // Answering `No` opens no browser.
    QCOMPARE(m_escritorio->abiertos, QStringList());
    QVERIFY(ModEstandar::ProcesoTerminado);
}

void tst_FrmActualizacion::noEsperaLaDescarga()
{
    // Both requests stay held; only the updater's answer is queued.
    m_servidor->Retener();
    m_servidor->Responder(Archivo(Actualizador));
    DescargarArchivosFaltantes();
    // The start-up goes on while both are in flight.
    QCOMPARE(DescargasEnCurso(), 2);
    QVERIFY(!QFile::exists(RutaDescarga(ArchivoActualizador)));
    m_servidor->Soltar();
    QTRY_COMPARE(DescargasEnCurso(), 0);
    QCOMPARE(Contenido(RutaDescarga(ArchivoActualizador)), Actualizador);
}

void tst_FrmActualizacion::soloHttpsOLocal()
{
    const int antes = int(m_servidor->Peticiones().size());
    // A plain-http address that is not local is refused before any request, with an error message.
    QVERIFY(!DescargarArchivo(QUrl(u"http://192.0.2.1/exes/ZORVATUPDATER.exe"_s), ArchivoActualizador));
    QCOMPARE(DescargasEnCurso(), 0);
    QCOMPARE(::Vistos(*m_mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | Hubo Errores al Descargar Updater"_s});
    QCOMPARE(int(m_servidor->Peticiones().size()), antes);
    // The real address is built from the configured server, "/exes/" and the file name.
    QCOMPARE(DireccionArchivo(ArchivoActualizador).toString(), m_servidor->Direccion() + u"/exes/ZORVATUPDATER.exe"_s);
}

void tst_FrmActualizacion::posponer_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("guardada");
    QTest::addColumn<bool>("otraEstacion"); // another workstation postpones first
    QTest::addColumn<int>("despues");
    for (const QString &m : BaseDePrueba::Motores()) {
        // With 1 stored and another station taking it to 0 first, this click must not go below 0.
        QTest::newRow(NombreFila(m, "la última vez en dos estaciones")) << m << 1 << true << 0;
        QTest::newRow(NombreFila(m, "una oferta nueva")) << m << 5 << false << 4;
    }
}

void tst_FrmActualizacion::posponer()
{
    QFETCH(int, guardada);
    QFETCH(bool, otraEstacion);
    QFETCH(int, despues);
    // The stored count and the global start equal, as after a check.
    QVERIFY(Ejecutar(u"UPDATE DATOS_ACTUALIZACION SET ACTUALIZACION_DISPONIBLE = ?"_s, {guardada}));
    PosposicionesRestantes = guardada;
    FrmActualizacion ventana;
    if (otraEstacion) {
        const QString nombre = u"otra-"_s + QUuid::createUuid().toString(QUuid::Id128);
        {
            // A second connection on the same database stands in for the other station.
            QSqlDatabase otra = QSqlDatabase::cloneDatabase(ModEstandar::ConexionPrincipal(), nombre);
            QVERIFY(otra.open());
            // The other workstation's window runs the same statement on its own connection.
            QSqlQuery q(otra);
            // The other station's click: it decrements only above 0, e.g. 1 becomes 0 and 0 stays
            // 0.
            QVERIFY(q.exec(u"UPDATE DATOS_ACTUALIZACION SET ACTUALIZACION_DISPONIBLE = ACTUALIZACION_DISPONIBLE - 1 "
                           u"WHERE ACTUALIZACION_DISPONIBLE > 0"_s));
            otra.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    }
    QTest::mouseClick(ventana.CmdPosponer, Qt::LeftButton);
    QVERIFY(ventana.Pospuesto);
    QVERIFY(!ModEstandar::ProcesoTerminado);
    // 1 → 0 by the other station, then this click leaves it at 0; 5 → 4 when alone.
    QCOMPARE(ValorEntero(u"SELECT ACTUALIZACION_DISPONIBLE FROM DATOS_ACTUALIZACION"_s), despues);

    // A failed postponement is told; the start-up goes on.
    QVERIFY(Ejecutar(u"DROP TABLE DATOS_ACTUALIZACION"_s));
    FrmActualizacion sinTabla;
    QTest::mouseClick(sinTabla.CmdPosponer, Qt::LeftButton);
    QVERIFY(sinTabla.Pospuesto);
    QCOMPARE(::Vistos(*m_mensajes, Mensajes::Icono::Exclamacion).size(), 1);
    QVERIFY(::Vistos(*m_mensajes, Mensajes::Icono::Exclamacion)
                .first()
                .startsWith(u"Kantelo | No se pudo registrar la posposición de la actualización: "_s));
}

void tst_FrmActualizacion::direccionManual_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<QStringList>("abiertos");
    const QString https = u"https://descargas.example/4.1.0"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "https")) << m << https << QStringList{https};
        QTest::newRow(NombreFila(m, "un archivo")) << m << u"file:///bin/sh"_s << QStringList();
        QTest::newRow(NombreFila(m, "http")) << m << u"http://descargas.example/x"_s << QStringList();
    }
}

void tst_FrmActualizacion::direccionManual()
{
    QFETCH(QString, direccion);
    QFETCH(QStringList, abiertos);
    URLActualizacion = direccion;
    // Answering `Si` opens the address only if it is https; a file URL or plain http is not
    // opened.
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    FrmActualizacion ventana;
    // The window shows the address whether or not it would be opened.
    QCOMPARE(ventana.txtURL->text(), direccion);
    QTest::mouseClick(ventana.CmdDescargar, Qt::LeftButton);
    QCOMPARE(Vistos(), QStringList{Manual()});
    QCOMPARE(m_escritorio->abiertos, abiertos);
    QVERIFY(ModEstandar::ProcesoTerminado);
}

void tst_FrmActualizacion::disposicionYCierre_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("cuenta");
    QTest::addColumn<bool>("posponer");
    QTest::addColumn<QString>("final");
    for (const QString &m : BaseDePrueba::Motores()) {
        // With postponements left the label asks whether to update now; with 0 it says the update
        // is required.
        QTest::newRow(NombreFila(m, "con posposiciones")) << m << 3 << true << u"¿Desea actualizar ahora?"_s;
        QTest::newRow(NombreFila(m, "obligatoria"))
            << m << 0 << false << u"Es necesario instalar la actualización para poder continuar."_s;
    }
}

void tst_FrmActualizacion::disposicionYCierre()
{
    QFETCH(int, cuenta);
    QFETCH(bool, posponer);
    QFETCH(QString, final);
    PosposicionesRestantes = cuenta;
    FrmActualizacion ventana;
    ventana.show();
    QCOMPARE(ventana.windowTitle(), u"Kantelo - Actualización disponible"_s);
    QVERIFY(ventana.LblMensaje->text().contains(u"Detalles de la Actualización: \r\nMejoras\r\n\r\n"_s));
    QVERIFY(ventana.LblMensaje->text().endsWith(final));
    QCOMPARE(ventana.CmdPosponer->isVisible(), posponer);
    // The download button's position depends on whether Posponer is shown.
    QCOMPARE(ventana.CmdDescargar->x(), Twips(posponer ? 2760 : 3960));
    QVERIFY(!ModEstandar::ProcesoTerminado);
    // The close box ends the program.
    ventana.close();
    QVERIFY(ModEstandar::ProcesoTerminado);
}

void tst_FrmActualizacion::salirConDescargaEnCurso()
{
    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Selects the function registered by `procesoSalir` in the child.
    entorno.insert(u"KANTELO_PROCESO"_s, u"tst_FrmActualizacion.SalirConDescarga"_s);
    // Freed memory filled with garbage: a use after free at the exit shows
    // every time, not only when the allocator happened to reuse the block.
    entorno.insert(u"MALLOC_PERTURB_"_s, u"165"_s);
    // Qt Test's own crash handler is turned off, so the parent sees only the child's exit status
    // and stderr.
    entorno.insert(u"QTEST_DISABLE_STACK_DUMP"_s, u"1"_s);
    programa.setProcessEnvironment(entorno);
    programa.start(QCoreApplication::applicationFilePath(), {});
    // 120 s leaves room for the child's own wait of up to 60 s.
    QVERIFY(programa.waitForFinished(120000));
    const QByteArray errores = programa.readAllStandardError();
    // On a crash the child's stderr is printed with the failure.
    QVERIFY2(programa.exitStatus() == QProcess::NormalExit, errores.constData());
    QCOMPARE(programa.exitCode(), 0);
}

KANTELO_PRUEBA(tst_FrmActualizacion)

#include "tst_FrmActualizacion.moc"
