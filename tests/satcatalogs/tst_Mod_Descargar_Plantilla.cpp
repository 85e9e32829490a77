#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "LibrosPrueba.h"
#include "Pruebas.h"
#include "VentanasPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/PasosInicio.h"
#include "satcatalogs/Mod_Descargar_Plantilla.h"
#include "satcatalogs/RegistroCatalogosSAT.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The import window; a row passes only when ModVentanas::Abierta finds it open exactly when
// expected.
const QString Importacion = u"frmImportaCatalogos40"_s;
const QString Empresa = u"frmEmpresasuc"_s;
// The session login; every USUARIOS row is inserted under it and both denial texts name it.
const QString Usuario = u"CAPTURA"_s;

// Expected as title, " | " and body; the question version appends Senas for its icon and Yes/No
// buttons.
const QString AvisoCatalogos =
    u"Descargar Plantilla | Para el uso del Sistema CFDI Versión 4.0, es necesario realizar la Importación "
    "Completa de la Plantilla de Importación CFDI 4.0 con los Catalogos que el SAT  esta Indicando, ¿Desea "
    "descargar e Importar la Plantilla?"_s;
const QString AvisoDenominacion = u"Denominación sin Régimen Societario | Para el uso del Sistema CFDI Versión "
                                  "4.0, es necesario Ingresar El Nombre sin Régimen Societario."_s;

} // namespace

// The start-up checks: the prompt when CAT_EXPORTACION is empty or the
// denomination missing, and the window opened only through the menu's
// permission.
class tst_Mod_Descargar_Plantilla : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void catalogos_data();
    void catalogos();
    void denominacion_data();
    void denominacion();
    void sinTablas_data() { AgregarMotores(); }
    void sinTablas();

private:
    BaseDePrueba m_base;
    int m_abiertas = 0;
};

void tst_Mod_Descargar_Plantilla::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Added only when missing, so the fixture works on a schema with or without these columns.
    if (!HayColumna(u"USUARIOS"_s, u"PIMPORTACAT"_s))
        QVERIFY(Ejecutar(u"ALTER TABLE USUARIOS ADD PIMPORTACAT INT"_s));
    if (!HayColumna(u"VARSIS"_s, u"DENOMINACION"_s))
        QVERIFY(Ejecutar(u"ALTER TABLE VARSIS ADD DENOMINACION VARCHAR(300)"_s));
    // Permission checks read the USUARIOS row of this login, so it must match the inserted rows.
    ModEstandar::UsuarioSesion = Usuario;
    // The hooks and the import window as the program registers them; the
    // company window stands in, counted.
    RegistroCatalogosSAT::RegistrarVentanas();
    // Reset on every data row so the count never carries over from the previous row.
    m_abiertas = 0;
    RegistrarSuplente(Empresa, [this] { ++m_abiertas; });
}

void tst_Mod_Descargar_Plantilla::cleanup()
{
    // Windows are closed before the database is wiped.
    CerrarYQuitar({Importacion, Empresa});
    m_base.Limpiar();
}

void tst_Mod_Descargar_Plantilla::catalogos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("conFila");
    QTest::addColumn<QString>("permiso"); // the column set to 1, or none
    QTest::addColumn<Mensajes::Respuesta>("respuesta"); // to the question
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<bool>("abierta");
    const QString denegado = u"ZORVATCFDIF | "_s + Usuario + u" no tiene permisos para este modulo"_s;
    const QString pregunta = AvisoCatalogos + Senas(Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo);
    using enum Mensajes::Respuesta;
    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *caso) -> QTestData & {
            return QTest::newRow(NombreFila(motor, caso).constData());
        };
        // With a row present nothing is asked, so the permission and the answer have no effect.
        fila("con una fila") << motor << true << u"PTODOS"_s << Si << QStringList() << false;
        fila("vacío, con su permiso") << motor << false << u"PIMPORTACAT"_s << Si << QStringList{pregunta} << true;
        fila("vacío, con todos") << motor << false << u"PTODOS"_s << Si << QStringList{pregunta} << true;
        // Answering Si without permission gives the question, then the denial, and no window.
        fila("vacío, sin permiso") << motor << false << QString() << Si << QStringList{pregunta, denegado} << false;
        // "No" opens nothing and asks about no permission.
        fila("vacío, responde No") << motor << false << u"PIMPORTACAT"_s << No << QStringList{pregunta} << false;
        fila("vacío, No sin permiso") << motor << false << QString() << No << QStringList{pregunta} << false;
    }
}

void tst_Mod_Descargar_Plantilla::catalogos()
{
    QFETCH(bool, conFila);
    QFETCH(QString, permiso);
    QFETCH(Mensajes::Respuesta, respuesta);
    QFETCH(QStringList, mensajes);
    QFETCH(bool, abierta);
    QVERIFY(CrearTablasCatalogo());
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOS(LOGIN,NOMBRE,ACTIVADO)VALUES(?,?,1)"_s, {Usuario, Usuario}));
    if (!permiso.isEmpty())
        QVERIFY(Ejecutar(u"UPDATE USUARIOS SET "_s + permiso + u"=1 WHERE LOGIN=?"_s, {Usuario}));
    if (conFila)
        QVERIFY(Ejecutar(u"INSERT INTO CAT_EXPORTACION(C_EXPORTACION,DESCRIPCION)VALUES('01','No aplica')"_s));

    MensajesGrabadora grabadora;
    // The recorder answers the template question with this row's response.
    grabadora.Responder(respuesta);
    PasosInicio::ValidarCatalogosCFDI40();
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion), mensajes);
    QCOMPARE(ModVentanas::Abierta(Importacion) != nullptr, abierta);
    // The catalog check never opens the company window, whatever the case.
    QCOMPARE(m_abiertas, 0);
}

void tst_Mod_Descargar_Plantilla::denominacion_data()
{
    QTest::addColumn<QString>("motor");
    // An invalid QVariant stands for NULL; the "<sin fila>" marker means VARSIS is left with no
    // row.
    QTest::addColumn<QVariant>("valor"); // of the one VARSIS row; "<sin fila>": none
    QTest::addColumn<bool>("permiso");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<int>("abiertas");
    const QString aviso = AvisoDenominacion + Senas(Mensajes::Icono::Exclamacion);
    const QString denegado = Mensajes::TituloAplicacion + u" | "_s + Usuario + u" no tiene permisos para este modulo"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *caso) -> QTestData & {
            return QTest::newRow(NombreFila(motor, caso).constData());
        };
        fila("NULL, con permiso") << motor << QVariant() << true << false << QStringList{aviso} << 1;
        fila("vacía, con permiso") << motor << QVariant(u""_s) << true << false << QStringList{aviso} << 1;
        fila("NULL, sin permiso") << motor << QVariant() << false << false << QStringList{aviso, denegado} << 0;
        // Only NULL and the empty string fail; three spaces count as a name and pass without a
        // message.
        fila("espacios cuentan") << motor << QVariant(u"   "_s) << true << true << QStringList() << 0;
        fila("con nombre") << motor << QVariant(u"ESCUELA KEMPER URGATE"_s) << true << true << QStringList() << 0;
        // With no VARSIS row the check passes silently.
        fila("sin fila") << motor << QVariant(u"<sin fila>"_s) << true << true << QStringList() << 0;
    }
}

void tst_Mod_Descargar_Plantilla::denominacion()
{
    QFETCH(QVariant, valor);
    QFETCH(bool, permiso);
    QFETCH(bool, resultado);
    QFETCH(QStringList, mensajes);
    QFETCH(int, abiertas);
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOS(LOGIN,NOMBRE,ACTIVADO,PEMPRESA)VALUES(?,?,1,?)"_s,
                     {Usuario, Usuario, permiso ? 1 : 0}));
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    if (valor != QVariant(u"<sin fila>"_s))
        QVERIFY(Ejecutar(u"INSERT INTO VARSIS(DENOMINACION)VALUES(?)"_s,
                         {valor.isValid() ? valor : QVariant(QMetaType(QMetaType::QString))}));

    MensajesGrabadora grabadora;
    // False only in the cases that show the warning.
    QCOMPARE(Mod_Descargar_Plantilla::ValidarDenominacion(), resultado);
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion), mensajes);
    // After the warning, the company window opens once with PEMPRESA set to 1; without it, the
    // denial is shown instead.
    QCOMPARE(m_abiertas, abiertas);
    // The denomination check never opens the import window.
    QVERIFY(!ModVentanas::Abierta(Importacion));
}

void tst_Mod_Descargar_Plantilla::sinTablas()
{
    // A check that cannot read ends quietly; the start goes on.
    QVERIFY(Ejecutar(u"DROP TABLE VARSIS"_s));
    MensajesGrabadora grabadora;
    PasosInicio::ValidarCatalogosCFDI40();
    // An unreadable VARSIS counts as passing.
    QVERIFY(Mod_Descargar_Plantilla::ValidarDenominacion());
    // textos() is unfiltered, so no message of any kind may appear.
    QCOMPARE(grabadora.textos(), QStringList());
    QVERIFY(!ModVentanas::Abierta(Importacion));
    QCOMPARE(m_abiertas, 0);
}

KANTELO_PRUEBA(tst_Mod_Descargar_Plantilla)
#include "tst_Mod_Descargar_Plantilla.moc"
