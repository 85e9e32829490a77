/*
 * Tests the table of decimal scales that saved amounts use, on each database engine. comoLaBase
 * builds a test base by running the startup schema steps, then checks that each listed column
 * exists and declares exactly the table's decimals. enColumna checks the scale looked up for a
 * table and column, and how a value is rounded to that scale. cleanup empties the base after each
 * test, so each engine row starts from nothing.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/EscalasColumnas.h"
#include "core/db/PasosEsquema.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The schema steps of every start, in their order.
bool PasosDeInicio()
{
    MensajesGrabadora mensajes; // a step that fails says so here, not on screen
    ModEstandar::ActualizarEstructuraBD();
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    Mod_Tablas_Catalogos_33::ActualizarCamposCFDI33();
    Mod_Tablas_Catalogos_33::AmpliarTiposDeCampos();
    Mod_Tablas_Catalogos_33::ActualizarCamposCotizaciones();
    Mod_Tablas_Catalogos_33::ActualizarCamposRegistros();
    Mod_Tablas_Complemento_CE::CrearTablasComercioExterior();
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();
    Mod_Tablas_Catalogos_40::CrearTablasPagos20();
    Mod_Tablas_Catalogos_40::ActualizarCamposCFDI40();
    Mod_Tablas_CancelacionV20::CrearTablaCancelacion();
    // This always reports success, because a failing step is only recorded in mensajes; the column
    // checks that follow catch what such a step left undone.
    return true;
}

} // namespace

// The one table of the decimals the saves store amounts with: it is what
// the schema gives each column once the start's steps have run, on each
// engine, and a value takes exactly its column's decimals.
class tst_EscalasColumnas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // This runs after each test row, so the SQLite and Postgres rows never share tables.
    void cleanup() { m_base.Limpiar(); }

    void comoLaBase_data() { AgregarMotores(); }
    void comoLaBase();
    void enColumna_data();
    void enColumna();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_EscalasColumnas)

void tst_EscalasColumnas::comoLaBase()
{
    QFETCH(QString, motor);
    // Postgres rows are skipped, with the reason given, when no server is reachable; the other
    // engine's rows still run.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"escalas"_s, PasosDeInicio));
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    for (const ModEstandar::EscalaColumna &e : ModEstandar::EscalasColumnas()) {
        const QString columna = e.tabla + u'.' + e.columna;
        const SondaColumna sonda = dialecto.ProbarColumna(db, e.tabla, e.columna);
        QVERIFY2(sonda.ok && sonda.existe, qPrintable(columna));
        // A declared type without decimals gives nullopt, which never equals a scale, so such a
        // column fails the check with its declared type in the message.
        const std::optional<int> decimales = TipoDeclarado::Leer(sonda.declarado).Decimales();
        QVERIFY2(decimales == e.escala,
                 qPrintable(columna + u" es "_s + sonda.declarado + u", la tabla dice "_s + QString::number(e.escala)));
    }
    // The document lines keep six decimals in every amount the CFDI writes.
    for (const QString &tabla : {u"DETFAC"_s, u"DETNCRED"_s, u"DETCOT"_s})
        for (const QString &columna : {u"CANTIDAD"_s, u"PRECIO"_s, u"DESCUENTOART"_s, u"IMPORTE"_s})
            QCOMPARE(ModEstandar::EscalaDeColumna(tabla, columna), std::optional<int>(6));
}

void tst_EscalasColumnas::enColumna_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("guardado"); // empty: no value for an unknown column
    // At scale 6, 3.1415926 becomes 3.141593 because the seventh digit, 6, rounds up.
    QTest::newRow("cantidad de una línea") << u"DETFAC"_s << u"CANTIDAD"_s << u"3.1415926"_s << u"3.141593"_s;
    // Lowercase names must find the same scale as uppercase ones.
    QTest::newRow("precio de una nota, en minúsculas")
        << u"detncred"_s << u"precio"_s << u"86.2068965"_s << u"86.206897"_s;
    // An integer is padded out to the scale: 7 is saved as 7.000000.
    QTest::newRow("entero de una cotización") << u"DETCOT"_s << u"IMPORTE"_s << u"7"_s << u"7.000000"_s;
    // An exact half is rounded away from zero, so -0.0000005 becomes -0.000001 and not -0.000000.
    QTest::newRow("medio se aleja del cero") << u"DETFAC"_s << u"DESCUENTOART"_s << u"-0.0000005"_s << u"-0.000001"_s;
    // This column has scale 4, so 16.00005 rounds up to 16.0001.
    QTest::newRow("porcentaje de impuesto de la línea") << u"DETFAC"_s << u"IMPUESTO"_s << u"16.00005"_s
                                                        << u"16.0001"_s;
    QTest::newRow("ticket, dinero") << u"DETTICKET"_s << u"CANTIDAD"_s << u"3.141593"_s << u"3.1416"_s;
    QTest::newRow("base de impuesto") << u"IMPUESTOS"_s << u"BASE"_s << u"373.8181510"_s << u"373.818151"_s;
    QTest::newRow("existencia") << u"EXISTENCIAS"_s << u"EXISTENCIA"_s << u"3.141593"_s << u"3.14159"_s;
    QTest::newRow("movimiento") << u"DETAMOVTOS"_s << u"CANTIDAD"_s << u"0.000005"_s << u"0.00001"_s;
    // Unknown columns give no scale; an empty guardado marks that no value is expected.
    QTest::newRow("columna que no es de importe") << u"DETFAC"_s << u"DESCRIPCION"_s << u"1"_s << QString();
    QTest::newRow("tabla sin costo") << u"DETNCARGO"_s << u"COSTO"_s << u"1"_s << QString();
}

void tst_EscalasColumnas::enColumna()
{
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QFETCH(QString, valor);
    QFETCH(QString, guardado);
    const std::optional<int> escala = ModEstandar::EscalaDeColumna(tabla, columna);
    // An empty guardado must match a missing scale, so a column that appears or disappears from
    // the table fails here.
    QCOMPARE(escala.has_value(), !guardado.isEmpty());
    if (!escala)
        return;
    // Texto must print exactly the scale's digits, including trailing zeros.
    QCOMPARE(ModEstandar::EnColumna(tabla, columna, Decimal::Leer(valor)).Texto(), guardado);
}

#include "tst_EscalasColumnas.moc"
