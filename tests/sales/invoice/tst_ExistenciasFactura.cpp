#include "BaseDePrueba.h"
#include "BitacoraEscrituras.h"
#include "CapturasFactura.h"
#include "CarpetaDatosPrueba.h"
#include "DatosFacturacion.h"
#include "FabricaCfdi.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "sales/invoice/GuardadoDocumento.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Dialecto.h"
#include "core/db/Conexion.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;

namespace {

// The customer's row, the movement right after its concept's row was
// taken, and the stock rows made and changed, in the order written.
bool Vigilar()
{
    return BitacoraEscrituras::Vigilar(
        QList<BitacoraEscrituras::Vigilada>{{u"CLIENTES"_s, u"UPDATE"_s, u"'CLIENTE ' || NEW.REGIMENFISCALRECEPTOR"_s},
                                            {u"MOVTOS"_s, u"INSERT"_s, u"'MOVIMIENTO ' || NEW.CONCEPTO"_s}} +
        BitacoraEscrituras::Existencias());
}

QStringList Existencias()
{
    return Textos(u"SELECT ARTICULO || ' ' || CAST(CAST(EXISTENCIA AS INTEGER) AS VARCHAR(10)) FROM EXISTENCIAS "
                  u"WHERE ALMACEN = '1' ORDER BY ARTICULO"_s);
}

} // namespace

// The stock an invoice's save moves, and the order of its locks against
// another workstation's credit note.
class tst_ExistenciasFactura : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ordenDelGuardado_data();
    void ordenDelGuardado();
    void contraNotaDelMismoCliente_data() { AgregarMotores(); }
    void contraNotaDelMismoCliente();
    void sinRenglonContraNota_data() { AgregarMotores(); }
    void sinRenglonContraNota();

private:
    // The invoice saved while another workstation holds what 'trabajo' took
    // and, once this one waits for it, does 'despues'. Empty, or what went
    // wrong.
    QString ContraOtraEstacion(const DocumentoCapturado &factura, bool crearExistencias,
                               const QList<OtraEstacion::Sentencia> &trabajo,
                               const QList<OtraEstacion::Sentencia> &despues);

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_ExistenciasFactura)

void tst_ExistenciasFactura::initTestCase()
{
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_ExistenciasFactura::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(CapturasFactura::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(Vigilar());
    m_mensajes = std::make_unique<MensajesGrabadora>();
    Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &, int) { return false; };
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeFactura = nullptr;
}

void tst_ExistenciasFactura::cleanup()
{
    Mod_MultiPac::TimbrarMultiPac = nullptr;
    FabricaCfdi::TerminarCaso();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_ExistenciasFactura::ordenDelGuardado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("crearExistencias");
    QTest::addColumn<QStringList>("escrito");
    QTest::addColumn<QStringList>("existencias");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin existencias: el renglon tras el concepto"))
            << m << true
            << QStringList{u"CLIENTE 601"_s, u"MOVIMIENTO FAC-"_s, u"ALTA 1 S1"_s, u"EXISTENCIA 1 A1"_s,
                           u"EXISTENCIA 1 S1"_s}
            << QStringList{u"A1 3"_s, u"B2 1"_s, u"S1 -1"_s};
        QTest::newRow(NombreFila(m, "con existencias: ningun renglon nuevo"))
            << m << false << QStringList{u"CLIENTE 601"_s, u"MOVIMIENTO FAC-"_s, u"EXISTENCIA 1 A1"_s}
            << QStringList{u"A1 3"_s, u"B2 1"_s};
    }
}

// The invoice writes in the lock order of every save: the customer, the
// concept's row (its movement), then the stock, a missing row (the service
// S1 has none) made after the concept's row when stock is not managed.
void tst_ExistenciasFactura::ordenDelGuardado()
{
    QFETCH(bool, crearExistencias);
    QFETCH(QStringList, escrito);
    QFETCH(QStringList, existencias);
    const ResultadoGuardado r = GuardarDocumento(CapturasFactura::Factura(30), u"A"_s, crearExistencias);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(BitacoraEscrituras::Lineas(), escrito);
    QCOMPARE(Existencias(), existencias);
}

QString tst_ExistenciasFactura::ContraOtraEstacion(const DocumentoCapturado &factura, bool crearExistencias,
                                                   const QList<OtraEstacion::Sentencia> &trabajo,
                                                   const QList<OtraEstacion::Sentencia> &despues)
{
    QString falla;
    OtraEstacion otra(m_base, OtraEstacion::Sentencias(trabajo, &falla), OtraEstacion::Sentencias(despues, &falla));
    if (!otra.EsperarTrabajo())
        return u"la otra estación no hizo su trabajo: "_s + otra.Falla() + falla;
    otra.Pedir();
    const ResultadoGuardado r = GuardarDocumento(factura, u"A"_s, crearExistencias);
    if (!otra.Terminar())
        return otra.Falla() + u" "_s + falla;
    if (!r.guardado)
        return u"no se guardó: "_s + r.mensaje + r.error.descripcion();
    if (m_base.motor == u"pg"_s && !otra.SeVioEsperar())
        return u"no esperó a la otra estación"_s;
    return {};
}

// Another workstation's credit note for the same customer has written its
// regime and, once this invoice waits for the customer, takes "FAC-". The
// invoice takes the customer before the concept, as the note does: it
// waits, and both are stored.
void tst_ExistenciasFactura::contraNotaDelMismoCliente()
{
    const qint32 cliente = DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s);
    const qint64 folio = ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s);
    const QString falla = ContraOtraEstacion(
        CapturasFactura::Factura(30), false,
        {{u"UPDATE CLIENTES SET REGIMENFISCALRECEPTOR = '612' WHERE ID = ?"_s, {cliente}}},
        {{u"UPDATE CONCEPTOS SET FOLIO = FOLIO + 1 WHERE CONCEPTO = 'FAC-'"_s}});
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    // The note's folio, then the invoice's.
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s), folio + 2);
    QCOMPARE(ValorEntero(u"SELECT MOVIMIENTO FROM MOVTOS WHERE CONCEPTO = 'FAC-'"_s), folio + 2);
    QCOMPARE(Textos(u"SELECT REGIMENFISCALRECEPTOR FROM CLIENTES WHERE ID = ?"_s, {cliente}),
             QStringList{u"601"_s});
    QCOMPARE(Existencias(), (QStringList{u"A1 3"_s, u"B2 1"_s}));
}

// Another workstation's credit note holds "FAC-" and, once this invoice
// waits for it, lowers a stock row it has. The invoice, whose service S1
// has no stock row, makes that row only after the concept's row: it takes
// no table lock the note waits for, and both are stored.
void tst_ExistenciasFactura::sinRenglonContraNota()
{
    const QString falla = ContraOtraEstacion(
        CapturasFactura::Factura(30), true, {{u"UPDATE CONCEPTOS SET FOLIO = FOLIO + 1 WHERE CONCEPTO = 'FAC-'"_s}},
        {{u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 1 WHERE ALMACEN = '1' AND ARTICULO = 'B2'"_s}});
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QCOMPARE(Existencias(), (QStringList{u"A1 3"_s, u"B2 0"_s, u"S1 -1"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = 'S1'"_s), 1);
}

#include "tst_ExistenciasFactura.moc"
