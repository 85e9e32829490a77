#include "BaseDePrueba.h"
#include "DatosMostrador.h"
#include "MarcaAlLado.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "sales/pos/frmCobrarTicket.h"

#include "core/base/CajaNumero.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Transaccion.h"
#include "doclines/ContadoresDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModVentaMostrador;
using namespace DatosMostrador;

namespace {

constexpr qint32 FolioTemp = 40;

// Two monitors with VAT, a keyboard with its discount, VAT and withheld
// ISR: 200 + 32, then 90 + 14.4 − 9.
QList<LineaVentaPrueba> DosLineas(const QString &monitores = u"2"_s)
{
    LineaVentaPrueba a = Linea(u"A1"_s, u"MONITOR 24"_s, monitores);
    a.precio = u"100"_s;
    a.impuestos = {Iva((Decimal::Leer(monitores) * Decimal(100)).Normalizado().Texto())};
    LineaVentaPrueba b = Linea(u"B2"_s, u"TECLADO"_s);
    b.descuento = u"10"_s;
    b.impuestos = {Iva(u"90"_s), RetencionIsr(u"90"_s)};
    return {a, b};
}

QStringList Cuentas()
{
    QStringList cuentas;
    for (const QString &tabla :
         {u"TICKET"_s, u"DETTICKET"_s, u"IMPUESTOS"_s, u"MOVTOS"_s, u"DETAMOVTOS"_s, u"TEMP_IMPUESTOS"_s})
        cuentas << tabla + u" "_s + QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla));
    return cuentas;
}

} // namespace

// "&Registrar la Venta" over the ticket's save: what the checkout and the
// sale hold goes into the ticket, a failure keeps the sale for another
// charge.
class tst_frmCobrarTicket : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void cobro_data() { AgregarMotores(); }
    void cobro();
    void cobroTecleado_data();
    void cobroTecleado();
    void otraVentana_data() { AgregarMotores(); }
    void otraVentana();
    void fallaYReintento_data();
    void fallaYReintento();
    void rechazos_data();
    void rechazos();

private:
    // The sale of the lines as the sale window leaves it: its lines in the
    // array (the first 'enVenta' of them; all when -1) and their taxes
    // under its temporary folio.
    bool Vender(const QList<LineaVentaPrueba> &lineas, qsizetype enVenta = -1);
    // The checkout as the sale's charge command opens it.
    std::unique_ptr<frmCobrarTicket> Abrir(const QString &total);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    QList<std::pair<qint32, qint32>> m_impresos;
    int m_reinicios = 0;
};
KANTELO_PRUEBA(tst_frmCobrarTicket)

void tst_frmCobrarTicket::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_impresos.clear();
    m_reinicios = 0;
    ImprimirTicket = [this](qint32 folio, qint32 almacen) { m_impresos.append({folio, almacen}); };
}

void tst_frmCobrarTicket::cleanup()
{
    ImprimirTicket = nullptr;
    ModEstandar::VaciarVentaMostrador();
    m_mensajes.reset();
    m_base.Limpiar();
}

bool tst_frmCobrarTicket::Vender(const QList<LineaVentaPrueba> &lineas, qsizetype enVenta)
{
    const TicketCapturado t = crearVentaMostrador(lineas, FolioTemp, Cliente());
    if (t.lineas.size() != lineas.size())
        return false;
    ModEstandar::ArregloMostrador = t.lineas;
    ModEstandar::PartidasMostrador = qint32(enVenta < 0 ? t.lineas.size() : enVenta);
    ModEstandar::FolioTempMostrador = FolioTemp;
    return true;
}

std::unique_ptr<frmCobrarTicket> tst_frmCobrarTicket::Abrir(const QString &total)
{
    auto w = std::make_unique<frmCobrarTicket>();
    w->sucursal = u"S1"_s;
    w->almacen = 1;
    w->IdCte = Cliente();
    w->TdbImporte->setValor(Decimal::Leer(total));
    w->InicializarDatosVenta = [this] {
        ++m_reinicios;
        ModEstandar::VaciarVentaMostrador();
    };
    w->show();
    return w;
}

// What the checkout holds goes into the ticket with the sale as it stands
// at the charge: a line added while the checkout was open is charged, and
// the total and change are computed again from the lines and their taxes.
// Then the ticket is printed, announced, the sale emptied and the checkout
// closed; the folio comes from the one sequence of all branches.
void tst_frmCobrarTicket::cobro()
{
    QVERIFY(Vender(DosLineas(), 1));
    auto w = Abrir(u"232"_s);
    // The keyboard line comes in after the checkout took the total.
    ModEstandar::PartidasMostrador = 2;
    w->TdbPago1->setValor(Decimal(300));
    w->TdbPago3->setValor(Decimal::Leer(u"50.5"_s));
    w->txtPago4->setText(u"Vale d'Oro"_s);
    w->TxtNumCtaPago->setText(u"41'52"_s);
    w->CmbMoneda->setCurrentText(u"Dolares"_s);
    w->TdbTipoDeCambio->setValor(Decimal::Leer(u"17.25"_s));
    QTest::mouseClick(w->CmdCobrarYVisualizar, Qt::LeftButton);

    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Ticket: 1 Generado"_s});
    // 232 + 90 + 14.4 − 9
    QCOMPARE(w->TdbImporte->Valor(), Decimal::Leer(u"327.4"_s));
    QCOMPARE(w->TdbCambio->Valor(), Decimal::Leer(u"23.1"_s));
    QCOMPARE(
        Filas(
            u"SELECT SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, PAGO1, PAGO2, PAGO3, PAGO4, DESCPAGO1, "
            u"DESCPAGO2, DESCPAGO3, DESCPAGO4, IMPORTE, CAMBIO, MONEDA, TIPOCAMBIO, NUMCTAPAGO FROM TICKET"_s),
        QStringList{u"SUCURSAL=S1; ALMACEN=1; FOLIO=1; SERIE=A; IDCLIENTE="_s + QString::number(Cliente()) +
                    u"; PAGO1=300; PAGO2=0; PAGO3=50.5; PAGO4=0; DESCPAGO1=Efectivo; DESCPAGO2=Tarjeta; "
                    u"DESCPAGO3=Vales; DESCPAGO4=Vale d'Oro; IMPORTE=327.4; CAMBIO=23.1; MONEDA=Dolares; "
                    u"TIPOCAMBIO=17.25; NUMCTAPAGO=41'52"_s});
    QCOMPARE(Textos(u"SELECT ARTICULO FROM DETTICKET WHERE FOLIO = 1 ORDER BY PARTIDA"_s),
             (QStringList{u"A1"_s, u"B2"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS WHERE SERIE = 'A' AND FOLIO = 1"_s), 3);
    QCOMPARE(Existencia(u"1"_s, u"A1"_s), u"EXISTENCIA=8"_s);
    QCOMPARE(FilasTemporales(FolioTemp), QStringList());
    QCOMPARE(m_impresos, (QList<std::pair<qint32, qint32>>{{1, 1}}));
    QCOMPARE(m_reinicios, 1);
    QCOMPARE(ModEstandar::PartidasMostrador, 0);
    QVERIFY(!w->isVisible());

    // The folio the next ticket of any branch takes, only inside its save.
    {
        Transaccion transaccion;
        QVERIFY(transaccion.Valida());
        QCOMPARE(frmCobrarTicket::TraeFolioTicket(u"S2"_s), 2);
    }
    ErrorBD fuera;
    QCOMPARE(frmCobrarTicket::TraeFolioTicket(u"S1"_s, &fuera), 0);
    QVERIFY(fuera.hay());
}

void tst_frmCobrarTicket::cobroTecleado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("dolares");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "en pesos, Enter en el comando")) << motor << false;
        QTest::newRow(NombreFila(motor, "en dólares a 17.2534, clic en el comando")) << motor << true;
    }
}

// The cashier meets the checkout with the focus in the cash amount showing
// zero: a click into it and what he types replace the zero, Enter shows the
// change and carries him to the command, and the ticket keeps what he
// typed. A rate typed with four decimals is kept with them.
void tst_frmCobrarTicket::cobroTecleado()
{
    QFETCH(bool, dolares);
    LineaVentaPrueba linea = Linea(u"A1"_s, u"MONITOR 24"_s);
    linea.impuestos = {Iva(u"100"_s)};
    QVERIFY(Vender({linea}));
    auto w = Abrir(u"116"_s);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTRY_COMPARE(QApplication::focusWidget(), w->TdbPago1);

    ClicPorLaVentana(w->TdbPago1);
    TeclearEnFoco(u"200"_s);
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(w->TdbPago1->Valor(), Decimal(200));
    QCOMPARE(w->TdbCambio->text(), u"$84.00"_s);
    QCOMPARE(QApplication::focusWidget(), w->CmdCobrarYVisualizar);

    if (dolares) {
        // The caption takes him to the currency, the arrow to the dollar.
        ClicPorLaVentana(w->LblMoneda);
        PulsarEnFoco(Qt::Key_Down);
        QCOMPARE(w->CmbMoneda->currentText(), u"Dolares"_s);
        ClicPorLaVentana(w->TdbTipoDeCambio);
        TeclearEnFoco(u"17.2534"_s);
        ClicPorLaVentana(w->CmdCobrarYVisualizar);
    } else {
        PulsarEnFoco(Qt::Key_Return);
    }

    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 1 Generado"_s});
    QCOMPARE(Filas(u"SELECT PAGO1, IMPORTE, CAMBIO, MONEDA, TIPOCAMBIO FROM TICKET"_s),
             QStringList{dolares ? u"PAGO1=200; IMPORTE=116; CAMBIO=84; MONEDA=Dolares; TIPOCAMBIO=17.2534"_s
                                 : u"PAGO1=200; IMPORTE=116; CAMBIO=84; MONEDA=Pesos; TIPOCAMBIO=0"_s});
    QVERIFY(!w->isVisible());
}

// 200 against 116 typed into the cash amount, the cashier clicks into a
// brand editor of the main window and files a brand there: his keys and
// its Aceptar are the brand's, and the checkout gives no change and charges
// nothing. Back in the checkout, the amount left by Tab gives the change
// and leads to the command, whose Enter charges the sale.
void tst_frmCobrarTicket::otraVentana()
{
    LineaVentaPrueba linea = Linea(u"A1"_s, u"MONITOR 24"_s);
    linea.impuestos = {Iva(u"100"_s)};
    QVERIFY(Vender({linea}));
    auto w = Abrir(u"116"_s);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    MarcaAlLado marca;
    QVERIFY(marca.Abrir(w.get()));
    QTRY_COMPARE(QApplication::focusWidget(), w->TdbPago1);
    ClicPorLaVentana(w->TdbPago1);
    TeclearEnFoco(u"200"_s);
    const QStringList cuentas = Cuentas();
    const Decimal cambio = w->TdbCambio->Valor();

    marca.Capturar(u"MARCA T48"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{MarcaAlLado::Guardada});
    QCOMPARE(MarcaAlLado::Guardadas(u"MARCA T48"_s), 1);
    QCOMPARE(Cuentas(), cuentas);
    QVERIFY(m_impresos.isEmpty());
    QVERIFY(w->isVisible());
    QCOMPARE(w->TdbPago1->Valor(), Decimal(200));
    QCOMPARE(w->TdbCambio->Valor(), cambio);

    QVERIFY(marca.Cerrado());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTRY_COMPARE(QApplication::focusWidget(), w->TdbPago1);
    m_mensajes->limpiar();
    PulsarEnFoco(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->CmdCobrarYVisualizar);
    QCOMPARE(w->TdbCambio->Valor(), Decimal(84));
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 1 Generado"_s});
    QCOMPARE(Filas(u"SELECT PAGO1, IMPORTE, CAMBIO FROM TICKET"_s),
             QStringList{u"PAGO1=200; IMPORTE=116; CAMBIO=84"_s});
}

void tst_frmCobrarTicket::fallaYReintento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("evento");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "INSERT DETTICKET")) << motor << u"DETTICKET"_s << u"INSERT"_s;
        QTest::newRow(NombreFila(motor, "UPDATE EXISTENCIAS")) << motor << u"EXISTENCIAS"_s << u"UPDATE"_s;
    }
}

// A charge the database refuses stores nothing and says why, as the
// error's number and description; the checkout closes, and the sale keeps
// its lines and its taxes. Closing the next checkout with Escape keeps them
// too, and the charge after that stores the whole ticket, taxes included.
void tst_frmCobrarTicket::fallaYReintento()
{
    QFETCH(QString, tabla);
    QFETCH(QString, evento);
    QVERIFY(Vender(DosLineas()));
    const QList<ModEstandar::LineaMostrador> lineas = ModEstandar::ArregloMostrador;
    const QStringList temporales = FilasTemporales(FolioTemp);
    QCOMPARE(temporales.size(), 3);
    const QStringList cuentas = Cuentas();
    QVERIFY(FallarEnTabla(tabla, evento));

    auto w = Abrir(u"327.4"_s);
    w->TdbPago1->setValor(Decimal(400));
    QTest::mouseClick(w->CmdCobrarYVisualizar, Qt::LeftButton);
    const QStringList vistos = Vistos(*m_mensajes, Mensajes::Icono::Critico);
    QCOMPARE(vistos.size(), 1);
    QVERIFY2(QRegularExpression(u"^Kantelo \\| -[0-9]+:.*falla de prueba"_s).match(vistos.first()).hasMatch(),
             qPrintable(vistos.first()));
    QVERIFY(!w->isVisible());
    QCOMPARE(Cuentas(), cuentas);
    QCOMPARE(FilasTemporales(FolioTemp), temporales);
    QCOMPARE(ModEstandar::PartidasMostrador, 2);
    QCOMPARE(ModEstandar::ArregloMostrador.size(), lineas.size());
    QCOMPARE(m_reinicios, 0);
    QCOMPARE(ModEstandar::UltimoFolioTicket, 0);
    QVERIFY(!ModEstandar::TicketCobrado);
    QVERIFY(m_impresos.isEmpty());

    QVERIFY(QuitarFallaEnTabla(tabla));
    m_mensajes->limpiar();
    w = Abrir(u"327.4"_s);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w->TdbPago2, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(FilasTemporales(FolioTemp), temporales);

    w = Abrir(u"327.4"_s);
    w->TdbPago1->setValor(Decimal(400));
    QTest::mouseClick(w->CmdCobrarYVisualizar, Qt::LeftButton);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Ticket: 1 Generado"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETTICKET WHERE FOLIO = 1"_s), 2);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS WHERE SERIE = 'A' AND FOLIO = 1"_s), 3);
    QCOMPARE(FilasTemporales(FolioTemp), QStringList());
    QCOMPARE(m_reinicios, 1);
    QCOMPARE(ModEstandar::UltimoFolioTicket, 1);
    QCOMPARE(m_impresos, (QList<std::pair<qint32, qint32>>{{1, 1}}));
}

void tst_frmCobrarTicket::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("visto");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "pago menor al total recalculado"))
            << motor << u"pago"_s
            << u"Kantelo | El monto a Pagar es Menor al Pago Ingresado"_s + Senas(Mensajes::Icono::Critico);
        QTest::newRow(NombreFila(motor, "existencias sin configurar"))
            << motor << u"politica"_s
            << u"Kantelo | Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s +
                   Senas(Mensajes::Icono::Exclamacion);
        QTest::newRow(NombreFila(motor, "falta existencia"))
            << motor << u"existencia"_s
            << u"Kantelo | No hay Existencias del Producto: A1"_s + Senas(Mensajes::Icono::Ninguno);
        QTest::newRow(NombreFila(motor, "venta vaciada"))
            << motor << u"vacia"_s
            << u"Kantelo | Agregue Partidas al Documento"_s + Senas(Mensajes::Icono::Informacion);
    }
}

// What stops the charge before anything is written is said in its own
// words, and the checkout stays open for the clerk to correct.
void tst_frmCobrarTicket::rechazos()
{
    QFETCH(QString, caso);
    QFETCH(QString, visto);
    // Stock of A1 in warehouse 1 is 10.
    QVERIFY(Vender(DosLineas(caso == u"existencia"_s ? u"11"_s : u"2"_s)));
    if (caso == u"politica"_s)
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = NULL"_s));
    if (caso == u"vacia"_s)
        ModEstandar::VaciarVentaMostrador();
    const QStringList cuentas = Cuentas();

    auto w = Abrir(u"0"_s);
    // One cent short of the sale's total when it has its two lines.
    w->TdbPago1->setValor(caso == u"existencia"_s ? Decimal(2000) : Decimal::Leer(u"327.39"_s));
    if (caso != u"pago"_s)
        w->TdbPago2->setValor(Decimal::Leer(u"0.01"_s));
    QTest::mouseClick(w->CmdCobrarYVisualizar, Qt::LeftButton);

    // No message asks a question: each shows its icon.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Pregunta), QStringList{visto});
    QVERIFY(w->isVisible());
    QCOMPARE(Cuentas(), cuentas);
    QCOMPARE(m_reinicios, 0);
    QVERIFY(m_impresos.isEmpty());
}

#include "tst_frmCobrarTicket.moc"
