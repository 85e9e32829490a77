/*
 * Checks Mod_Tablas_CancelacionV20::CrearTablaCancelacion on each engine. On a fresh base it
 * creates CANCELACION with the columns in Cancelacion and shows no message, and a second call
 * sends no statement. A table that already exists is left with its own columns and rows. Failures
 * show critical messages. init opens the row's base and then resets BloqueEsquema's counter, so
 * SentenciasEnviadas counts only what the test triggers.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// clang-format off
const QString Cancelacion =
    u"Sucursal varchar(20); Serie varchar(20); Folio int; Partida int; UUID varchar(100); RFCReceptor varchar(15); "
    "Motivo varchar(200); UUIDSustituye varchar(100); Total decimal(18,2); CodigoCancelacion varchar(50); "
    "AcuseCancelacion varchar(8000); Que varchar(2); Quien varchar(20); Cuando datetime; Donde varchar(20)"_s;
// clang-format on

const QString MsgConexion =
    u"ZORVATCFDIR | Ha ocurrio un Error al procesar la conexion a SANDREVOR para el Create Table"_s;
// The critical message shown when the creation statement fails.
const QString MsgCreateTable = u"ZORVATFACF | Ha ocurrio un Error al procesar el Create Table"_s;

} // namespace

class tst_TablaCancelacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void baseNueva_data() { AgregarMotores(); }
    void baseNueva();
    void tablaExistenteSeConserva_data() { AgregarMotores(); }
    void tablaExistenteSeConserva();
    void fallas_data();
    void fallas();

private:
    BaseDePrueba m_base;
};

void tst_TablaCancelacion::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    BloqueEsquema::ReiniciarCuenta();
}

void tst_TablaCancelacion::baseNueva()
{
    MensajesGrabadora mensajes;
    Mod_Tablas_CancelacionV20::CrearTablaCancelacion();
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(ColumnasDe(u"CANCELACION"_s), Esperadas(Cancelacion));
    // Every column takes NULL: a request row is written in two stages.
    QVERIFY(Ejecutar(u"INSERT INTO CANCELACION (Serie) VALUES (?)"_s, {u"A"_s}));

    // Reset before the second call, so the zero below counts only that call: the table already
    // there is found without sending any statement.
    BloqueEsquema::ReiniciarCuenta();
    Mod_Tablas_CancelacionV20::CrearTablaCancelacion();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_TablaCancelacion::tablaExistenteSeConserva()
{
    // This table's columns differ from the ones CrearTablaCancelacion defines.
    QVERIFY(Ejecutar(u"CREATE TABLE CANCELACION (SERIE varchar(10), FOLIO int)"_s));
    QVERIFY(Ejecutar(u"INSERT INTO CANCELACION (SERIE, FOLIO) VALUES (?, ?)"_s, {u"A"_s, 7}));
    MensajesGrabadora mensajes;
    Mod_Tablas_CancelacionV20::CrearTablaCancelacion();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
    // The columns stay as created here and the row survives, so the existing table is neither
    // rebuilt nor altered.
    QCOMPARE(ColumnasDe(u"CANCELACION"_s), Esperadas(u"SERIE varchar(10); FOLIO int"_s));
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CANCELACION WHERE SERIE = 'A'"_s), 7);
}

void tst_TablaCancelacion::fallas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("cerrar");
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<QStringList>("esperados");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A failed probe is reported, and so is the creation attempted after it.
        QTest::newRow(NombreFila(motor, "sonda fallida"))
            << motor << true << QString() << QStringList{MsgConexion, MsgCreateTable};
        // A view named CANCELACION makes the creation fail while the connection stays open, so
        // only the Create Table message appears.
        QTest::newRow(NombreFila(motor, "creacion fallida"))
            << motor << false << u"CREATE VIEW CANCELACION AS SELECT 1 AS X"_s << QStringList{MsgCreateTable};
    }
}

void tst_TablaCancelacion::fallas()
{
    QFETCH(bool, cerrar);
    QFETCH(QString, preparar);
    QFETCH(QStringList, esperados);
    if (!preparar.isEmpty())
        QVERIFY(Ejecutar(preparar));
    // Closing the main connection makes the probe fail.
    if (cerrar)
        ModEstandar::ConexionPrincipal().close();
    MensajesGrabadora mensajes;
    Mod_Tablas_CancelacionV20::CrearTablaCancelacion();
    // Only critical messages are compared, in the order they were shown.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico), esperados);
}

KANTELO_PRUEBA(tst_TablaCancelacion)
#include "tst_TablaCancelacion.moc"
