#include "BaseDePrueba.h"
#include "DatosMostrador.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "sales/pos/CancelacionTicket.h"
#include "sales/pos/GuardadoTicket.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModVentaMostrador;
using namespace DatosMostrador;

namespace {

constexpr qint32 FolioTemp = 41;

QStringList Existencias()
{
    return Filas(u"SELECT ALMACEN, ARTICULO, EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s);
}

// "code quantity" a line.
TicketCapturado Venta(const QStringList &lineas, const QString &politica)
{
    QList<LineaVentaPrueba> capturadas;
    for (const QString &l : lineas)
        capturadas << Linea(l.section(u' ', 0, 0), u"ARTICULO "_s + l.section(u' ', 0, 0), l.section(u' ', 1));
    TicketCapturado t = crearVentaMostrador(capturadas, FolioTemp, Cliente());
    t.usarExistencias = politica;
    return t;
}

} // namespace

// The stock a counter sale and its cancellation move.
class tst_ExistenciasMostrador : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void faltanteNombrado_data();
    void faltanteNombrado();
    void cancelacionDevuelve_data() { AgregarMotores(); }
    void cancelacionDevuelve();
    void otraVentaDeLoMismo_data();
    void otraVentaDeLoMismo();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_ExistenciasMostrador)

void tst_ExistenciasMostrador::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_ExistenciasMostrador::cleanup()
{
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_ExistenciasMostrador::faltanteNombrado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QString>("nombrado");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "dos cortos: el de la ultima linea")) << m << QStringList{u"A1 11"_s, u"B2 6"_s}
                                                                          << u"B2"_s;
        QTest::newRow(NombreFila(m, "dos cortos en el otro orden")) << m << QStringList{u"B2 6"_s, u"A1 11"_s}
                                                                    << u"A1"_s;
        QTest::newRow(NombreFila(m, "el de la ultima linea, escrito como ella"))
            << m << QStringList{u"B2 3"_s, u"A1 11"_s, u"b2 3"_s} << u"b2"_s;
        QTest::newRow(NombreFila(m, "un servicio al final no falta"))
            << m << QStringList{u"C3 1"_s, u"A1 11"_s, u"R50 4"_s} << u"A1"_s;
    }
}

// "SI" with two articles short names the one the sale window's check names:
// the first short from the last line up, as that line writes it; nothing
// is stored.
void tst_ExistenciasMostrador::faltanteNombrado()
{
    QFETCH(QStringList, lineas);
    QFETCH(QString, nombrado);
    const QStringList antes = Existencias();
    ErrorBD error;
    QCOMPARE(GuardarTicket(Venta(lineas, u"SI"_s), error), 0);
    QCOMPARE(error.descripcion(), u"No hay Existencias del Producto: "_s + nombrado);
    QCOMPARE(Existencias(), antes);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET"_s), 0);
    QVERIFY(m_mensajes->textos().isEmpty());
}

// A sale of "a1" and "A1" takes from one stock row, and its cancellation
// puts exactly that back into it.
void tst_ExistenciasMostrador::cancelacionDevuelve()
{
    const QStringList antes = Existencias();
    ErrorBD error;
    const qint32 folio = GuardarTicket(Venta({u"a1 2.5"_s, u"A1 1"_s, u"B2 1"_s}, u"SI"_s), error);
    QVERIFY2(folio > 0, qPrintable(error.descripcion()));
    QCOMPARE(Existencia(u"1"_s, u"A1"_s), u"EXISTENCIA=6.5"_s);
    QCOMPARE(ModMSFlexGrid::CancelarTicket(1, folio, &error), ModMSFlexGrid::Cancelacion::Cancelado);
    QCOMPARE(Existencias(), antes);
}

void tst_ExistenciasMostrador::otraVentaDeLoMismo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("ticket");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "un ticket")) << m << true;
        QTest::newRow(NombreFila(m, "una factura")) << m << false;
    }
}

// Another workstation's sale has taken 3 of the 5 B2 and holds the stock
// row; this ticket of 3 more with stock managed waits for it, then finds 2
// and is refused: one sale stored, the stock 2. A ticket there also holds
// the tickets' table; an invoice does not, and only the row's lock keeps
// the two from taking the same units.
void tst_ExistenciasMostrador::otraVentaDeLoMismo()
{
    QFETCH(bool, ticket);
    const TicketCapturado venta = Venta({u"B2 3"_s}, u"SI"_s);
    QVERIFY(!venta.lineas.isEmpty());
    QString falla;
    OtraEstacion otra(
        m_base,
        OtraEstacion::Sentencias(
            {{ticket ? Dialecto::De(ModEstandar::ConexionPrincipal()).SentenciaBloquearTabla(u"TICKET"_s) : QString()},
             {u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 3 WHERE ALMACEN = '1' AND ARTICULO = 'B2'"_s}},
            &falla));
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla() + falla));
    otra.Pedir();
    ErrorBD error;
    const qint32 folio = GuardarTicket(venta, error);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla() + falla));
    if (m_base.motor == u"pg"_s)
        QVERIFY2(otra.SeVioEsperar(), "no esperó a la otra estación");
    QCOMPARE(folio, 0);
    QCOMPARE(error.descripcion(), u"No hay Existencias del Producto: B2"_s);
    QCOMPARE(Existencia(u"1"_s, u"B2"_s), u"EXISTENCIA=2"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET"_s), 0);
}

#include "tst_ExistenciasMostrador.moc"
