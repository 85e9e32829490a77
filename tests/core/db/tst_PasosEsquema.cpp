/*
 * Checks that ModEstandar::EjecutarPasosEsquema brings the test database up to date on every
 * engine, and that a failing step does not stop the steps after it. Each test row picks an engine
 * through the motor column that AgregarMotores adds. For each row, init opens a test database and
 * cleanup clears it. The tests set the two PasosPendientes hooks to lambdas that record when later
 * work runs, and cleanup unsets them again.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "core/common/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"

#include <QTest>

class tst_PasosEsquema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void baseNuevaQuedaAlDia_data() { AgregarMotores(); }
    void baseNuevaQuedaAlDia();
    void sinConexionLlegaAlFinal_data() { AgregarMotores(); }
    void sinConexionLlegaAlFinal();

private:
    BaseDePrueba m_base;
};

void tst_PasosEsquema::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
}

void tst_PasosEsquema::cleanup()
{
    // Both hooks capture locals of the finished test by reference. Left set, the next run of the
    // steps would call into destroyed variables.
    ModEstandar::PasosPendientes::DescargarCuentasPac = nullptr;
    ModEstandar::PasosPendientes::RevisarCatalogos40 = nullptr;
    m_base.Limpiar();
}

void tst_PasosEsquema::baseNuevaQuedaAlDia()
{
    // Work of later subsystems runs at its place: after the purchase-line
    // columns, before the cancellation table; the catalog check last of all.
    QStringList orden;
    ModEstandar::PasosPendientes::DescargarCuentasPac = [&orden] {
        // Only the first run checks where the hook fires, because on the second run orden already
        // holds two entries.
        if (orden.isEmpty()) {
            QVERIFY(HayColumna(QStringLiteral("DETREGISTROS"), QStringLiteral("IMPUESTOIEPS")));
            QVERIFY(!HayTabla(QStringLiteral("CANCELACION")));
        }
        orden << QStringLiteral("cuentas");
    };
    ModEstandar::PasosPendientes::RevisarCatalogos40 = [&orden] {
        orden << QStringLiteral("catalogos");
        QVERIFY(HayColumna(QStringLiteral("FACTURAS"), QStringLiteral("VersionCFDI")));
    };

    MensajesGrabadora mensajes;
    ModEstandar::EjecutarPasosEsquema();
    // The recorder must stay empty: no step may raise any message while the connection works.
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(orden, QStringList({QStringLiteral("cuentas"), QStringLiteral("catalogos")}));

    // One object of each step.
    for (const char *tabla : {"DetaMovtosSerie", "COMERCIOEXTERIOR", "CAT_REGIMENFISCAL", "PAGOS_FAC",
                              "ZORVAT_MULTIPAC", "PPENDIENTES", "CANCELACION", "INFORMACIONGLOBAL",
                              "Totales_pagos"})
        QVERIFY2(HayTabla(QLatin1String(tabla)), tabla);
    const QList<QPair<const char *, const char *>> columnas = {
        {"FACTURAS", "SURTIDO"},      {"DETFAC", "CLAVEPRODSERV"}, {"COTIZACIONES", "USOCFDI"},
        {"DATOS_RESPONSE", "ERRORTIMBRADO"}, {"FACTURAS", "Exportacion"}, {"USUARIOS", "PRECARGA"}};
    for (const auto &[tabla, columna] : columnas)
        QVERIFY2(HayColumna(QLatin1String(tabla), QLatin1String(columna)), columna);

    // A current database costs only its probes.
    BloqueEsquema::ReiniciarCuenta();
    ModEstandar::EjecutarPasosEsquema();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
    // Both hooks fire again on the second run and each adds one entry, so the count goes from two
    // to four.
    QCOMPARE(orden.size(), 4);
}

void tst_PasosEsquema::sinConexionLlegaAlFinal()
{
    bool alFinal = false;
    ModEstandar::PasosPendientes::RevisarCatalogos40 = [&alFinal] { alFinal = true; };
    MensajesGrabadora mensajes;
    // With the main connection closed, the steps cannot reach the database. The recorder must then
    // hold at least one message, and every message must be critical.
    ModEstandar::ConexionPrincipal().close();
    ModEstandar::EjecutarPasosEsquema();
    // Every step reports its own failures and none keeps the next from running.
    QVERIFY(alFinal);
    QVERIFY(!mensajes.mensajes().isEmpty());
    for (const auto &m : mensajes.mensajes())
        QCOMPARE(m.icono, Mensajes::Icono::Critico);
}

KANTELO_PRUEBA(tst_PasosEsquema)
#include "tst_PasosEsquema.moc"
