/*
 * Checks, on each engine, the start step that creates the job table SERVICIOSCANCELACION and the
 * tables APROBACION and CLAFIEL. The step is reached through the
 * PasosInicio::CrearTablasCancelacion hook once init has called
 * RegistroCancelacion::RegistrarVentanas, and init also zeroes BloqueEsquema's statement count so
 * each test sees only its own statements. cleanup sets that hook, the upgrade hook and
 * Mod_MultiPac::MarcarCancelado back to null before emptying the base, so nothing carries into the
 * next test.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "cancel/RegistroCancelacion.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/shell/PasosInicio.h"
#include "pac/Mod_MultiPacCancelacion.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Current layout of the job table; DONDE holds each job's workstation stamp.
const QString Servicios =
    u"FUNCION varchar(50); ESTATUS varchar(50); PARAMETROS varchar(10); PARAMETRO1 varchar(500); "
    u"PARAMETRO2 varchar(500); PARAMETRO3 varchar(500); PARAMETRO4 varchar(500); PARAMETRO5 varchar(500); "
    u"PARAMETRO6 varchar(500); PARAMETRO7 varchar(500); PARAMETRO8 varchar(500); PARAMETRO9 varchar(500); "
    u"DONDE varchar(100)"_s;

} // namespace

class tst_TablasServicios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void creaUnaVez_data() { AgregarMotores(); }
    void creaUnaVez();
    void agregaDonde_data() { AgregarMotores(); }
    void agregaDonde();

private:
    BaseDePrueba m_base;
};

void tst_TablasServicios::init()
{
    // The data tag here is the engine name itself.
    const QString motor = QString::fromLatin1(QTest::currentDataTag());
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    RegistroCancelacion::RegistrarVentanas();
    BloqueEsquema::ReiniciarCuenta();
}

void tst_TablasServicios::cleanup()
{
    PasosInicio::CrearTablasCancelacion = nullptr;
    PasosInicio::ActualizarTablasCancelacion = nullptr;
    Mod_MultiPac::MarcarCancelado = nullptr;
    m_base.Limpiar();
}

// The start step makes the job processor's results, the job table and the
// DFacture client's tables once; the next start sends nothing.
void tst_TablasServicios::creaUnaVez()
{
    MensajesGrabadora mensajes;
    PasosInicio::CrearTablasCancelacion();
    // Six schema statements on a new base; the second start below sends none.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 6);
    QCOMPARE(ColumnasDeclaradasDe(u"SERVICIOSCANCELACION"_s), EsperadasDeclaradas(Servicios));
    QCOMPARE(ColumnasDeclaradasDe(u"APROBACION"_s),
             EsperadasDeclaradas(u"SERIE varchar(20); ACTIVO INT; ARCHCERTIFCADO varchar(200); Sello varchar(200); "
                                 u"CONTRAS varchar(200)"_s));
    QCOMPARE(ColumnasDeclaradasDe(u"CLAFIEL"_s), EsperadasDeclaradas(u"SERIE varchar(20); RUTA varchar(500)"_s));
    BloqueEsquema::ReiniciarCuenta();
    PasosInicio::CrearTablasCancelacion();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

// A job table of the older layout keeps its rows and gains the workstation.
void tst_TablasServicios::agregaDonde()
{
    // The older layout: only FUNCION and ESTATUS.
    DefTabla vieja{u"SERVICIOSCANCELACION"_s,
                   {{u"FUNCION"_s, u"varchar(50)"_s}, {u"ESTATUS"_s, u"varchar(50)"_s}},
                   {}};
    QVERIFY(CrearTablaDePrueba(vieja));
    QVERIFY(Ejecutar(u"INSERT INTO SERVICIOSCANCELACION (FUNCION, ESTATUS) VALUES ('PPendientesMultiPac', 'INIT')"_s));
    MensajesGrabadora mensajes;
    PasosInicio::CrearTablasCancelacion();
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(HayColumna(u"SERVICIOSCANCELACION"_s, u"DONDE"_s));
    // The existing row keeps its values, and its new DONDE is NULL, shown as '-'.
    QCOMPARE(Textos(u"SELECT FUNCION || ' ' || COALESCE(DONDE, '-') FROM SERVICIOSCANCELACION"_s),
             QStringList{u"PPendientesMultiPac -"_s});
    BloqueEsquema::ReiniciarCuenta();
    PasosInicio::CrearTablasCancelacion();
    // Once DONDE exists, a later start sends nothing.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
}

KANTELO_PRUEBA(tst_TablasServicios)
#include "tst_TablasServicios.moc"
