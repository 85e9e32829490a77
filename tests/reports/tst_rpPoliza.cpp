#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "TextoReferencia.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Polizas.h"
#include "reports/rpPoliza.h"

#include <QAction>
#include <QPointer>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

const QDateTime Enero(QDate(2026, 1, 15), QTime(10, 30));

// An invoice A 9 of services and a credit note NC 1 of January 2026: the
// headers the vouchers read, as the stamped documents leave them.
bool Documentos()
{
    return Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, NOMBRE, SUBTOTAL, TOTALIMPUESTO, TOTAL, "
                    u"INGRESOPOR, FECHA, CANCELADA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
                    {u"MATRIZ"_s, u"A"_s, 9, u"JUAN PEREZ"_s, 100, 16, 116, u"HONORARIOS"_s, Enero}) &&
           Ejecutar(u"INSERT INTO NOTASCRED (SUCURSAL, SERIE, FOLIO, NOMBRE, SUBTOTAL, TOTALIMPUESTO, TOTAL, "
                    u"INGRESOPOR, FECHA, CANCELADA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
                    {u"MATRIZ"_s, u"NC"_s, 1, u"ANA LOPEZ"_s, 20, u"3.2"_s, u"23.2"_s, u" DEVOLUCION"_s, Enero});
}

const QDateTime Impreso(QDate(2026, 2, 3), QTime(16, 5, 9));

} // namespace

// The two voucher layouts over the rows Polizas gives: what they print
// (against references, alike on both engines), the message of an empty
// voucher, the indent of the lines that are not the customer's, and the
// ruler tool, which does nothing here.
class tst_rpPoliza : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { RegistrarConversionesDecimal(); }
    void init();
    void cleanup();

    void referencias_data();
    void referencias();
    void sinFilas_data() { AgregarMotores(); }
    void sinFilas();
    void sangria_data() { AgregarMotores(); }
    void sangria();
    void regla_data() { AgregarMotores(); }
    void regla();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_rpPoliza)

void tst_rpPoliza::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"reportepolizas"_s, Documentos));
    ModEstandar::NombreContribuyente = u"EMPRESA DE PRUEBA"_s;
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_rpPoliza::cleanup()
{
    VisoresPrueba::CerrarVisores();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_rpPoliza::referencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("general");
    QTest::addColumn<QString>("referencia");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura")) << motor << false << u"rpPoliza.txt"_s;
        QTest::newRow(NombreFila(motor, "mes de dos series")) << motor << true << u"rpPolizagral.txt"_s;
    }
}

// The invoice's voucher with its total; the month's, a page per series
// with its own total and footer.
void tst_rpPoliza::referencias()
{
    QFETCH(bool, general);
    QFETCH(QString, referencia);
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Polizas::Resultado r = general ? Polizas::polizaGENERAL(db, u"1"_s, 2026) : Polizas::poliza(db, u"A"_s, 9);
    QVERIFY2(r.ok, qPrintable(r.error.descripcion()));
    std::unique_ptr<rpPoliza> informe;
    if (general)
        informe = std::make_unique<rpPolizagral>(ModReportes::FilasPoliza(r));
    else
        informe = std::make_unique<rpPoliza>(ModReportes::FilasPoliza(r));
    informe->Ahora = Impreso;
    QVERIFY(informe->Ejecutar());
    QCOMPARE(informe->Pages()->paginas.size(), general ? 2 : 1);
    QCOMPARE(m_mensajes->textos(), QStringList());
    const QString diferencia = TextoReferencia::Comparar(*informe->Pages(), u"reports/referencias/"_s + referencia);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

// A voucher without rows says so once, with the application's title.
void tst_rpPoliza::sinFilas()
{
    for (bool general : {false, true}) {
        m_mensajes->limpiar();
        const Polizas::Resultado r = general
                                         ? Polizas::polizaGENERAL(ModEstandar::ConexionPrincipal(), u"3"_s, 2026)
                                         : Polizas::poliza(ModEstandar::ConexionPrincipal(), u"Z"_s, 1);
        QVERIFY(r.ok);
        QVERIFY(r.filas.isEmpty());
        std::unique_ptr<rpPoliza> informe;
        if (general)
            informe = std::make_unique<rpPolizagral>(ModReportes::FilasPoliza(r));
        else
            informe = std::make_unique<rpPoliza>(ModReportes::FilasPoliza(r));
        QVERIFY(informe->Ejecutar());
        QCOMPARE(m_mensajes->textos(), QStringList{ModReportes::MensajeSinInformacion});
        QCOMPARE(m_mensajes->mensajes().first().titulo, u"ZORVATFAC"_s);
        QCOMPARE(m_mensajes->mensajes().first().icono, Mensajes::Icono::Informacion);
    }
}

// The customer's line (TIPO 1) at 360 twips; the others at 1200, and a
// TIPO 1 line after them back at 360.
void tst_rpPoliza::sangria()
{
    const Polizas::Resultado r = Polizas::polizaGENERAL(ModEstandar::ConexionPrincipal(), u"1"_s, 2026);
    QVERIFY(r.ok);
    rpPolizagral informe(ModReportes::FilasPoliza(r));
    QVERIFY(informe.Ejecutar());
    QStringList conceptos;
    int margen = -1;
    for (const PaginaDocumento &p : informe.Pages()->paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.control == u"Field1"_s) {
                if (margen < 0)
                    margen = e.lugar.left();
                conceptos << QString::number(e.lugar.left() - margen) + u' ' + e.texto;
            }
    // A9 first (JUAN PEREZ, TIPO 1), then NC1 whose customer line is TIPO 2.
    QCOMPARE(conceptos, (QStringList{u"0 JUAN PEREZ"_s, u"840 INGRESO PORHONORARIOS"_s, u"840 IVA POR PAGAR"_s,
                                     u"0 EGRESO POR DEVOLUCION"_s, u"0 IVA"_s, u"840 ANA LOPEZ"_s}));
}

// The ruler's tool shows no ruler, pressed once or twice.
void tst_rpPoliza::regla()
{
    auto informe = std::make_shared<rpPoliza>(
        ModReportes::FilasPoliza(Polizas::poliza(ModEstandar::ConexionPrincipal(), u"A"_s, 9)));
    const QPointer<VisorReporte> visor = Informe::Mostrar(informe);
    QVERIFY(visor);
    QAction *herramienta = visor->Toolbar->actions().value(8);
    QVERIFY(herramienta);
    for (int i = 0; i < 2; ++i) {
        herramienta->trigger();
        QVERIFY(!visor->RulerVisible());
    }
}

#include "tst_rpPoliza.moc"
