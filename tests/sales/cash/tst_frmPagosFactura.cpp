#include "BaseDePrueba.h"
#include "DatosAbonos.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "SalidaSinCajas.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/ui/CajaCliente.h"
#include "doclines/GridDocumento.h"
#include "sales/cash/RegistroAbonos.h"
#include "sales/cash/frmPagosFactura.h"
#include "sales/pos/EstadoMostrador.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DatosAbonos;
using namespace ModMSFlexGrid;

namespace {

const QString Captura = u"frmPagosFactura"_s;
const QDateTime Dia(QDate(2026, 3, 10), QTime(9, 0));

QStringList Contenido(const QTableWidget *grid)
{
    QStringList filas;
    for (int r = 1; r <= ModMSFlexGrid::Renglones(grid); ++r) {
        QStringList celdas;
        for (int c = 0; c < grid->columnCount(); ++c)
            celdas << Celda(grid, r, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

// Types an amount on row r's amount cell as the clerk does: the first key
// on the grid opens the editor, the rest go to it, Enter writes it back.
void Teclear(frmPagosFactura *f, int r, const QString &texto, bool enter = true)
{
    f->MSFGPagos->setCurrentCell(r - 1, 4);
    QTest::keyClicks(f->MSFGPagos, texto.left(1));
    QTest::keyClicks(f->TDBNumber1, texto.mid(1));
    if (enter)
        QTest::keyClick(f->TDBNumber1, Qt::Key_Return);
}

void Elegir(QComboBox *caja, const QString &nombre)
{
    CajaCliente::De(caja)->Seleccionar(caja->findText(nombre));
}

} // namespace

// The capture driven by its controls: the listing, the amount editor and
// its limits, Delete, and what F12 hands to the payment dialog.
class tst_frmPagosFactura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void apertura_data() { AgregarMotores(); }
    void apertura();
    void editor_data();
    void editor();
    void cobro_data() { AgregarMotores(); }
    void cobro();
    void clienteInvalido_data() { AgregarMotores(); }
    void clienteInvalido();
    void eliminar_data() { AgregarMotores(); }
    void eliminar();
    void salirConAbonoRechazado_data();
    void salirConAbonoRechazado();

private:
    frmPagosFactura *AbrirYBuscar();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<CierreVentanaErrores> m_errores;
    QList<ModAbonos::PagoCapturado> m_cobros;
};
KANTELO_PRUEBA(tst_frmPagosFactura)

void tst_frmPagosFactura::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"1000"_s, u"1000"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S2"_s, u"G"_s, 2, u"5000"_s, u"4321.5"_s, Dia.addDays(1)));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 3, u"300"_s, u"300"_s, Dia.addDays(2)));
    // Paid, cancelled and another customer's invoices are not listed.
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 4, u"300"_s, u"0"_s, Dia));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 5, u"300"_s, u"300"_s, Dia));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET CANCELADA = 1 WHERE FOLIO = 5"_s));
    QVERIFY(crearFactura(OtroCliente(), u"S1"_s, u"F"_s, 6, u"300"_s, u"300"_s, Dia));
    RegistrarAbonos();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
    m_cobros.clear();
    frmPagosFactura::MostrarCobro = [this](frmPagosFactura &, const ModAbonos::PagoCapturado &pago) {
        m_cobros.append(pago);
    };
}

void tst_frmPagosFactura::cleanup()
{
    // No database error was shown.
    const int errores = m_errores ? m_errores->veces : 0;
    const QString descripcion = m_errores ? m_errores->descripcion : QString();
    m_errores.reset();
    frmPagosFactura::MostrarCobro = nullptr;
    CerrarYQuitar({Captura, u"FrmGridPagosClientes"_s});
    m_mensajes.reset();
    m_base.Limpiar();
    QVERIFY2(errores == 0, qPrintable(descripcion));
}

frmPagosFactura *tst_frmPagosFactura::AbrirYBuscar()
{
    auto *f = qobject_cast<frmPagosFactura *>(ModVentanas::Mostrar(Captura));
    if (!f)
        return nullptr;
    // The window's keys reach it while it is the active one.
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f))
        return nullptr;
    Elegir(f->txtNombreCliente, u"JUAN PEREZ"_s);
    QTest::mouseClick(f->cmdBuscar, Qt::LeftButton);
    return f;
}

void tst_frmPagosFactura::apertura()
{
    auto *f = qobject_cast<frmPagosFactura *>(ModVentanas::Mostrar(Captura));
    QVERIFY(f);
    QCOMPARE(f->cmbSucursal->currentText(), u"S1"_s);
    QVERIFY(!f->cmbSucursal->isEnabled());
    QCOMPARE(f->LblSucursal->text(), u"Matriz"_s);
    QCOMPARE(f->LblNombreAtiende->text(), u"Ana Cajera"_s);
    QCOMPARE(f->txtNombreCliente->count(), 2);
    QCOMPARE(Contenido(f->MSFGPagos), QStringList{u"|||||"_s});
    QVERIFY(!ModEstandar::TicketCobrado);

    Elegir(f->txtNombreCliente, u"JUAN PEREZ"_s);
    QTest::mouseClick(f->cmdBuscar, Qt::LeftButton);
    QCOMPARE(f->lblcliete->text(), u"JUAN PEREZ"_s);
    QCOMPARE(Contenido(f->MSFGPagos), (QStringList{u"10/03/2026|F|1|1,000.00|0.00|q"_s,
                                                    u"11/03/2026|G|2|4,321.50|0.00|q"_s,
                                                    u"12/03/2026|F|3|300.00|0.00|q"_s, u"|||||"_s}));
    QCOMPARE(ModEstandar::NumFacturasAbono, 3);
    QCOMPARE(ModEstandar::FacturasAbono.at(1).sucursal, u"S2"_s);
    QCOMPARE(f->TdbTotal->Valor(), Decimal());
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_frmPagosFactura::editor_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("renglon");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<bool>("esc");
    QTest::addColumn<QString>("celda");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("mensaje"); // a refusal: the editor stays open until Esc
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "un 5"))
            << motor << 1 << u"5"_s << false << u"5.00"_s << u"5"_s << QString();
        QTest::newRow(NombreFila(motor, "miles y un decimal"))
            << motor << 2 << u"1234.5"_s << false << u"1,234.50"_s << u"1234.5"_s << QString();
        QTest::newRow(NombreFila(motor, "cuatro decimales"))
            << motor << 2 << u"1.23456"_s << false << u"1.2346"_s << u"1.2346"_s << QString();
        // Refused, never brought within the limits: the editor stays open;
        // Esc gives it up.
        const QString limites = u"está fuera de los límites: escriba un número entre 0 y 1,000."_s;
        QTest::newRow(NombreFila(motor, "mayor al saldo"))
            << motor << 1 << u"1200"_s << false << u"0.00"_s << u"0"_s << u"\"1200\" "_s + limites;
        QTest::newRow(NombreFila(motor, "negativo"))
            << motor << 1 << u"-5"_s << false << u"0.00"_s << u"0"_s << u"\"-5\" "_s + limites;
        QTest::newRow(NombreFila(motor, "Esc"))
            << motor << 1 << u"77"_s << true << u"0.00"_s << u"0"_s << QString();
        QTest::newRow(NombreFila(motor, "renglón en blanco"))
            << motor << 4 << u"9"_s << false << QString() << u"0"_s << QString();
    }
}

// Typing on an amount cell opens the editor with the key; Enter writes the
// amount back, rounded at the fourth decimal, and the total follows; an
// amount below 0 or above the row's balance is refused; Esc keeps the cell;
// the blank row has no editor.
void tst_frmPagosFactura::editor()
{
    QFETCH(int, renglon);
    QFETCH(QString, teclas);
    QFETCH(bool, esc);
    QFETCH(QString, celda);
    QFETCH(QString, total);
    QFETCH(QString, mensaje);
    frmPagosFactura *f = AbrirYBuscar();
    QVERIFY(f);
    Teclear(f, renglon, teclas.left(1), false);
    QCOMPARE(f->TDBNumber1->isVisible(), renglon <= 3);
    if (renglon <= 3) {
        QCOMPARE(f->TDBNumber1->text(), teclas.left(1));
        QTest::keyClicks(f->TDBNumber1, teclas.mid(1));
        QTest::keyClick(f->TDBNumber1, esc ? Qt::Key_Escape : Qt::Key_Return);
    }
    if (!mensaje.isEmpty()) {
        QCOMPARE(m_mensajes->textos(), QStringList{mensaje});
        QVERIFY(f->TDBNumber1->isVisible());
        QCOMPARE(f->TDBNumber1->text(), teclas);
        QTest::keyClick(f->TDBNumber1, Qt::Key_Escape);
    }
    QVERIFY(!f->TDBNumber1->isVisible());
    QCOMPARE(Celda(f->MSFGPagos, renglon, 4), celda);
    QCOMPARE(f->TdbTotal->Valor(), Decimal::Leer(total));
    if (renglon <= 3)
        QCOMPARE(ModEstandar::FacturasAbono.at(renglon - 1).abono, Decimal::Leer(total));
}

// F12 with the editor still open charges what it holds; the dialog gets the
// listed customer (not one picked since) and a copy of the rows, which
// later edits do not reach; a new search starts again from 0.
void tst_frmPagosFactura::cobro()
{
    frmPagosFactura *f = AbrirYBuscar();
    QVERIFY(f);
    Teclear(f, 1, u"100"_s);
    Teclear(f, 3, u"50"_s, false);
    QVERIFY(f->TDBNumber1->isVisible());
    Elegir(f->txtNombreCliente, u"O'HARA"_s);
    QTest::keyClick(f->MSFGPagos, Qt::Key_F12);
    QCOMPARE(m_cobros.size(), 1);
    const ModAbonos::PagoCapturado &pago = m_cobros.first();
    QCOMPARE(pago.cliente, Cliente());
    QCOMPARE(pago.sucursal, u"S1"_s);
    QCOMPARE(ModAbonos::TotalAbonos(pago.facturas), Decimal(150));
    QCOMPARE(f->TdbTotal->Valor(), Decimal(150));
    QCOMPARE(pago.facturas.at(2).abono, Decimal(50));
    QCOMPARE(pago.facturas.at(1).sucursal, u"S2"_s);

    // An edit while the dialog is open changes the window, not the copy.
    Teclear(f, 2, u"7"_s);
    QCOMPARE(f->TdbTotal->Valor(), Decimal(157));
    QCOMPARE(ModAbonos::TotalAbonos(m_cobros.first().facturas), Decimal(150));

    // Nothing to charge opens nothing.
    Elegir(f->txtNombreCliente, u"JUAN PEREZ"_s);
    QTest::mouseClick(f->cmdBuscar, Qt::LeftButton);
    QCOMPARE(f->TdbTotal->Valor(), Decimal());
    QTest::mouseClick(f->CmdCobrar, Qt::LeftButton);
    QCOMPARE(m_cobros.size(), 1);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// A name that picks no entry is refused and changes nothing; a customer
// gone since the list was loaded empties grid, rows and total together.
void tst_frmPagosFactura::clienteInvalido()
{
    frmPagosFactura *f = AbrirYBuscar();
    QVERIFY(f);
    Teclear(f, 1, u"100"_s);
    const QStringList antes = Contenido(f->MSFGPagos);
    f->txtNombreCliente->setEditText(u"NADIE"_s);
    QTest::mouseClick(f->cmdBuscar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Seleccione un cliente válido"_s});
    QCOMPARE(Contenido(f->MSFGPagos), antes);
    QCOMPARE(f->TdbTotal->Valor(), Decimal(100));

    Elegir(f->txtNombreCliente, u"O'HARA"_s);
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES WHERE ID = ?"_s, {OtroCliente()}));
    QTest::mouseClick(f->cmdBuscar, Qt::LeftButton);
    QCOMPARE(Contenido(f->MSFGPagos), QStringList{u"|||||"_s});
    QCOMPARE(ModEstandar::NumFacturasAbono, 0);
    QVERIFY(ModEstandar::FacturasAbono.isEmpty());
    QCOMPARE(f->TdbTotal->Valor(), Decimal());
    QTest::keyClick(f->MSFGPagos, Qt::Key_F12);
    QVERIFY(m_cobros.isEmpty());
}

// Delete on the second of three invoices takes it out of the grid and the
// rows, and the total drops by its amount; on the blank row it does nothing.
void tst_frmPagosFactura::eliminar()
{
    frmPagosFactura *f = AbrirYBuscar();
    QVERIFY(f);
    for (int r : {1, 2})
        Teclear(f, r, u"20"_s);
    QCOMPARE(f->TdbTotal->Valor(), Decimal(40));
    f->MSFGPagos->setCurrentCell(1, 4);
    QTest::keyClick(f->MSFGPagos, Qt::Key_Delete);
    QCOMPARE(ModEstandar::NumFacturasAbono, 2);
    QCOMPARE(ModEstandar::FacturasAbono.at(1).folio, 3);
    QCOMPARE(f->TdbTotal->Valor(), Decimal(20));
    f->MSFGPagos->setCurrentCell(2, 4);
    QTest::keyClick(f->MSFGPagos, Qt::Key_Delete);
    QCOMPARE(ModEstandar::NumFacturasAbono, 2);
    QCOMPARE(ModMSFlexGrid::Renglones(f->MSFGPagos), 3);
}

void tst_frmPagosFactura::salirConAbonoRechazado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<bool>("visita");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "abono rechazado")) << motor << u"1.2.3"_s << false;
        QTest::newRow(NombreFila(motor, "mayor al saldo")) << motor << u"1200"_s << false;
        QTest::newRow(NombreFila(motor, "salida pendiente")) << motor << u"1.2.3"_s << true;
    }
}

// An amount typed as no number or past the invoice's balance into the
// editor, or that editor left for another sub-window, holds back no
// "Salir": the window closes at once, nothing told and nothing written.
void tst_frmPagosFactura::salirConAbonoRechazado()
{
    QFETCH(QString, teclas);
    QFETCH(bool, visita);
    QMdiArea area;
    ModVentanas::UsarArea(&area);
    const auto sinArea = qScopeGuard([] { ModVentanas::UsarArea(nullptr); });
    const QPointer<frmPagosFactura> f = qobject_cast<frmPagosFactura *>(ModVentanas::Mostrar(Captura));
    QVERIFY(f);
    SalidaSinCajas s(area, f);
    QVERIFY(s.Mostrar());
    Elegir(f->txtNombreCliente, u"JUAN PEREZ"_s);
    QTest::mouseClick(f->cmdBuscar, Qt::LeftButton);
    const QStringList estado = Estado();
    Teclear(f, 1, teclas, false);
    QVERIFY(f->TDBNumber1->hasFocus());
    QCOMPARE(f->TDBNumber1->text(), teclas);
    if (visita)
        s.Visitar();
    QVERIFY2(s.Salir(f->CmdSalir), qPrintable(m_mensajes->textos().join(u" | "_s)));
    QVERIFY(!ModVentanas::Abierta(Captura));
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(Estado(), estado);
    QVERIFY(m_cobros.isEmpty());
}

#include "tst_frmPagosFactura.moc"
