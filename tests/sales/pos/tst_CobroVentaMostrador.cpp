#include "BaseDePrueba.h"
#include "DatosVentanaMostrador.h"
#include "ImpresoraGrabadora.h"
#include "Pruebas.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/RegistroMostrador.h"
#include "sales/pos/frmCobrarTicket.h"
#include "sales/pos/frmVentaMostrador.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The sale and its checkout as the program registers them: F12 hands the
// sale to the checkout, and a committed charge empties that sale.
class tst_CobroVentaMostrador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cobroDeLaVenta_data() { AgregarMotores(); }
    void cobroDeLaVenta();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<ImpresoraGrabadora> m_impresora;
};
KANTELO_PRUEBA(tst_CobroVentaMostrador)

void tst_CobroVentaMostrador::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosVentanaMostrador::Preparar(m_base, motor));
    QVERIFY(Ejecutar(u"INSERT INTO IMPRESORAS (CAJA, CARTA) VALUES ('TICKETS', '')"_s));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_impresora = std::make_unique<ImpresoraGrabadora>();
    RegistroMostrador::RegistrarVentanas();
}

void tst_CobroVentaMostrador::cleanup()
{
    delete ModVentanas::Abierta(u"frmCobrarTicket"_s);
    ModEstandar::PartidasMostrador = 0;
    ModVentaMostrador::ImprimirTicket = nullptr;
    m_impresora.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_CobroVentaMostrador::cobroDeLaVenta()
{
    auto venta = std::make_unique<frmVentaMostrador>();
    venta->LlenarTabla(u"A1"_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 1);
    venta->Cobrar();

    auto *cobro = qobject_cast<frmCobrarTicket *>(ModVentanas::Abierta(u"frmCobrarTicket"_s));
    QVERIFY(cobro);
    QVERIFY(cobro->isVisible());
    QCOMPARE(cobro->sucursal, u"S1"_s);
    QCOMPARE(cobro->almacen, 1);
    QVERIFY(cobro->TdbImporte->Valor() > Decimal());

    cobro->TdbPago1->setValor(cobro->TdbImporte->Valor());
    m_mensajes->limpiar();
    QTest::mouseClick(cobro->CmdCobrarYVisualizar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 1 Generado"_s});
    QCOMPARE(Valor(u"SELECT COUNT(*) FROM DETTICKET WHERE FOLIO = 1"_s).toInt(), 1);
    // The stored ticket went to the ticket printer.
    QCOMPARE(m_impresora->trabajos.size(), 1);
    QVERIFY(m_impresora->trabajos.constFirst().trabajo.lineas.contains(u"RECIBO DE CAJA: 1"_s));
    // The sale that opened the checkout is the one emptied.
    QCOMPARE(ModEstandar::PartidasMostrador, 0);
    QCOMPARE(ModMSFlexGrid::Celda(venta->MSFGMostrador, 1, 0), QString());
}

#include "tst_CobroVentaMostrador.moc"
