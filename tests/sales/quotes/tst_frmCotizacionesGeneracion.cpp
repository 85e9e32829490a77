#include "BaseDePrueba.h"
#include "DatosCotizaciones.h"
#include "DesviosEncabezado.h"
#include "DosSubventanas.h"
#include "FallaPrueba.h"
#include "FilasComparadas.h"
#include "ImpresoraCotizacion.h"
#include "MonedaExtranjera.h"
#include "Pruebas.h"
#include "SalidasEncabezado.h"
#include "Teclado.h"
#include "VentanaErrores.h"

#include "sales/invoice/FolioDocumento.h"
#include "sales/quotes/frmCotizaciones.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Importes.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

int Cotizaciones()
{
    return Valor(u"SELECT COUNT(*) FROM COTIZACIONES"_s).toInt();
}

int Temporales()
{
    return Valor(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?"_s,
                 {ModEstandar::FolioTempCotizacion, DatosCotizaciones::Login})
        .toInt();
}

// The branch's quote series.
QString Serie()
{
    return Valor(u"SELECT SERIECOTIZACIONES FROM SUCURSALES WHERE SUCURSAL = 'S1'"_s).toString();
}

DesviosEncabezado::Documento Encabezado(frmCotizaciones *f)
{
    return {f, f->txtNombreCliente, f->txtCodigoPostal, f->txtColonia, f->txtEstado, f->txtDelegacion,
            f->txtMoneda, f->tdbTipoCambio, f->cmdGenerar};
}

} // namespace

// The window's two commands on the quote's own save and preview, wired as
// the program wires them: the capture read from the controls, the answer
// shown on the window, a new quote only after a commit.
class tst_frmCotizacionesGeneracion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void vistaPreviaYGenerar_data() { AgregarMotores(); }
    void vistaPreviaYGenerar();
    void rechazo_data() { AgregarMotores(); }
    void rechazo();
    void importesDelTipo_data();
    void importesDelTipo();
    void fallaDelGuardado_data() { AgregarMotores(); }
    void fallaDelGuardado();
    void dolaresSinTipoCambio_data() { AgregarMotores(); }
    void dolaresSinTipoCambio();
    void desvioAntesDeGenerar_data() { DesviosEncabezado::AgregarCasos(); }
    void desvioAntesDeGenerar();
    void regresoPorElTitulo_data() { AgregarMotores(); }
    void regresoPorElTitulo();

private:
    // The branch's customer picked by name, one line of two A1, the voucher's
    // combos on their first items.
    frmCotizaciones *Capturada();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmCotizaciones> m_ventana;
    qint32 m_cliente = 0;
};
KANTELO_PRUEBA(tst_frmCotizacionesGeneracion)

void tst_frmCotizacionesGeneracion::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosCotizaciones::Preparar(m_base, motor));
    // The user's warehouse in branch S1, the branch's regime, a customer
    // with every box the checks require.
    QVERIFY(Ejecutar(u"DELETE FROM ALMACENES"_s));
    QVERIFY(
        InsertarFilas(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s, {{u"S1"_s, u"1"_s, u"Matriz"_s}}));
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET REGIMEN = '601'"_s));
    QVERIFY(InsertarFilas(
        u"CLIENTES"_s,
        u"CONTRIBUYENTE, RFC, TIPOPRECIO, CP, DIRECCION, COLONIA, CIUDAD, ESTADO, PAIS, "
        u"DELEGACION, CORREO"_s,
        {{u"ABARROTES D'ORO"_s, u"AES020202CD2"_s, 1, u"64000"_s, u"CALLE O'HIGGINS 5"_s, u"CENTRO"_s,
          u"MONTERREY"_s, u"NUEVO LEON"_s, u"MEXICO"_s, u"MONTERREY"_s, u"compras@oro.mx"_s}}));
    m_cliente = Valor(u"SELECT ID FROM CLIENTES WHERE RFC = 'AES020202CD2'"_s).toInt();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    frmCotizaciones::GenerarDocumento = [](frmCotizaciones &f) { f.Generar(); };
    frmCotizaciones::VistaPreviaDocumento = [](frmCotizaciones &f) { f.VistaPrevia(); };
}

void tst_frmCotizacionesGeneracion::cleanup()
{
    if (m_ventana) {
        ModEstandar::PartidasCotizacion = 0;
        m_ventana.reset();
    }
    frmCotizaciones::GenerarDocumento = nullptr;
    frmCotizaciones::VistaPreviaDocumento = nullptr;
    m_mensajes.reset();
    m_base.Limpiar();
}

frmCotizaciones *tst_frmCotizacionesGeneracion::Capturada()
{
    m_ventana = std::make_unique<frmCotizaciones>();
    frmCotizaciones *f = m_ventana.get();
    f->show();
    f->txtNombreCliente->setFocus();
    QTest::keyClicks(f->txtNombreCliente, u"ABARROTES"_s);
    QTest::keyClick(f->txtNombreCliente, Qt::Key_Return);
    ErrorBD error;
    if (!AgregarArticuloCotizacion(*f, u"A1"_s, f->ClienteElegido(), 1, Decimal(2), &error))
        qWarning("the line was not added");
    f->txtTipoDeComprobante->setCurrentText(u"I - Ingreso"_s);
    for (QComboBox *combo : {f->txtMetodoPago, f->txtFormaPago, f->txtUsoCFDI})
        combo->setCurrentIndex(0);
    f->txtMoneda->setCurrentIndex(f->txtMoneda->findText(u"MXN"_s, Qt::MatchStartsWith));
    return f;
}

// The preview writes nothing and leaves the capture; generating saves it
// under the customer's key as text, prints it, and starts a new quote.
void tst_frmCotizacionesGeneracion::vistaPreviaYGenerar()
{
    ImpresoraCotizacion impresora;
    frmCotizaciones *f = Capturada();
    QCOMPARE(f->IdCliente, QString::number(m_cliente));
    QCOMPARE(m_mensajes->textos(), QStringList{});

    QTest::mouseClick(f->cmdPreview, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(impresora.impresos.size(), 1);
    QVERIFY(impresora.impresos.constFirst().vistaPrevia);
    QCOMPARE(Cotizaciones(), 0);
    QCOMPARE(ModEstandar::PartidasCotizacion, 1);
    QCOMPARE(Temporales(), 1);
    QCOMPARE(f->txtDireccion->text(), u"CALLE O'HIGGINS 5"_s);
    QCOMPARE(f->IdCliente, QString::number(m_cliente));

    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(impresora.impresos.size(), 2);
    QVERIFY(!impresora.impresos.last().vistaPrevia);
    QCOMPARE(Cotizaciones(), 1);
    QCOMPARE(Valor(u"SELECT CLIENTE FROM COTIZACIONES"_s).toString(), QString::number(m_cliente));
    QCOMPARE(Valor(u"SELECT NOMBRE FROM COTIZACIONES"_s).toString(), u"ABARROTES D'ORO"_s);
    QCOMPARE(Valor(u"SELECT COUNT(*) FROM DETCOT"_s).toInt(), 1);
    // A new quote: customer "0", no lines, no temporary taxes.
    QCOMPARE(f->IdCliente, u"0"_s);
    QCOMPARE(ModEstandar::PartidasCotizacion, 0);
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Articulo), QString());
    QCOMPARE(f->txtNombreCliente->currentText(), QString());
    QCOMPARE(Temporales(), 0);
    QVERIFY(f->cmdGenerar->isEnabled());
}

void tst_frmCotizacionesGeneracion::importesDelTipo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("sinImportes");
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        QTest::newRow(NombreFila(motor, "traslado")) << motor << u"T - Traslado"_s << true;
        QTest::newRow(NombreFila(motor, "ingreso")) << motor << u"I - Ingreso"_s << false;
    }
}

// A voucher without amounts shows, after the preview, the zeros its header
// carries; the retentions and the lines keep theirs. Any other keeps all.
void tst_frmCotizacionesGeneracion::importesDelTipo()
{
    QFETCH(QString, tipo);
    QFETCH(bool, sinImportes);
    ImpresoraCotizacion impresora;
    frmCotizaciones *f = Capturada();
    f->txtTipoDeComprobante->setCurrentText(tipo);
    f->tdbRetencionISR->setValor(Decimal(3));
    const QList<CajaNumero *> cajas = {f->tdbSubtotal, f->tdbDescuento, f->TDBTotalImpuestosTraslados,
                                       f->TDBTotalImpuestosRetenidos, f->tdbTotal};
    QList<Decimal> antes;
    for (CajaNumero *caja : cajas)
        antes << caja->Valor();
    QVERIFY(f->tdbSubtotal->Valor() > Decimal());
    QVERIFY(f->tdbTotal->Valor() > Decimal());
    const QString importe = Celda(f->MSFGCotizacion, 1, ColLinea::Importe);

    QTest::mouseClick(f->cmdPreview, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(impresora.impresos.size(), 1);
    for (qsizetype i = 0; i < cajas.size(); ++i)
        QCOMPARE(cajas.at(i)->Valor(), sinImportes ? Decimal() : antes.at(i));
    QCOMPARE(f->tdbRetencionISR->Valor(), Decimal(3));
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Importe), importe);
    QCOMPARE(ModEstandar::PartidasCotizacion, 1);
}

// A check's refusal on the window: its message and title, the box painted
// and focused, the boxes before it white; nothing saved or printed.
void tst_frmCotizacionesGeneracion::rechazo()
{
    ImpresoraCotizacion impresora;
    frmCotizaciones *f = Capturada();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->txtUsoCFDI->setEditText(u"  "_s);
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"El campo UsoCFDI es requerido"_s});
    QVERIFY(Fondo(f->txtUsoCFDI) != QColor(Qt::white));
    QCOMPARE(QApplication::focusWidget(), f->txtUsoCFDI);
    QCOMPARE(Fondo(f->txtMetodoPago), QColor(Qt::white));
    QCOMPARE(Cotizaciones(), 0);
    QVERIFY(impresora.impresos.isEmpty());
    QCOMPARE(ModEstandar::PartidasCotizacion, 1);
}

// A save the database refuses rolls back: the error is shown and the window
// keeps its customer, line and temporary taxes for another attempt.
void tst_frmCotizacionesGeneracion::fallaDelGuardado()
{
    ImpresoraCotizacion impresora;
    frmCotizaciones *f = Capturada();
    QVERIFY(FallarEnTabla(u"DETCOT"_s, u"INSERT"_s));
    CierreVentanaErrores errores;
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QTRY_COMPARE(errores.veces, 1);
    QCOMPARE(Cotizaciones(), 0);
    QVERIFY(impresora.impresos.isEmpty());
    QCOMPARE(f->IdCliente, QString::number(m_cliente));
    QCOMPARE(ModEstandar::PartidasCotizacion, 1);
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Articulo), u"A1"_s);
    QCOMPARE(Temporales(), 1);
}

// A quote in dollars whose exchange rate nobody typed is not saved: the
// command asks for the rate in the rate box, and no quote is stored under
// the series' next folio, none printed; the capture stays. With the rate
// typed it is saved at that rate.
void tst_frmCotizacionesGeneracion::dolaresSinTipoCambio()
{
    QVERIFY(InsertarFilas(u"CAT_MONEDA"_s, u"C_MONEDA, DESCRIPCION, DECIMALES"_s,
                          {{u"USD"_s, u"Dolar americano"_s, 2}}));
    ImpresoraCotizacion impresora;
    frmCotizaciones *f = Capturada();
    const QString serie = Valor(u"SELECT SERIECOTIZACIONES FROM SUCURSALES WHERE SUCURSAL = 'S1'"_s).toString();
    ErrorBD error;
    const qint32 folio = ModFacturacion::SiguienteFolio(u"COTIZACIONES"_s, serie, &error);
    QVERIFY(folio > 0);
    MonedaExtranjera::GenerarSinTipoCambio(f->txtMoneda, f->tdbTipoCambio, f->cmdGenerar, *m_mensajes);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(Cotizaciones(), 0);
    QCOMPARE(ModFacturacion::SiguienteFolio(u"COTIZACIONES"_s, serie, &error), folio);
    QVERIFY(impresora.impresos.isEmpty());
    MonedaExtranjera::RevisarRechazo(f->tdbTipoCambio, *m_mensajes);
    QCOMPARE(f->IdCliente, QString::number(m_cliente));
    QCOMPARE(ModEstandar::PartidasCotizacion, 1);
    QCOMPARE(Temporales(), 1);

    TeclearEncima(f->tdbTipoCambio, u"17.25"_s);
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(impresora.impresos.size(), 1);
    QCOMPARE(Valor(u"SELECT MONEDA FROM COTIZACIONES WHERE FOLIO = ?"_s, {folio}).toString(),
             MonedaExtranjera::Dolares);
    QCOMPARE(ModEstandar::LeerImporte(Valor(u"SELECT TIPOCAMBIO FROM COTIZACIONES WHERE FOLIO = ?"_s, {folio}), 6),
             Decimal::Leer(u"17.25"_s));
}

// A header box typed over, the clerk gone to another sub-window and back by
// a click on the generate command: the box's leave rule has run when the
// quote is saved, and the stored quote carries what it made of the box.
// The quote's activation puts the clerk in the name box on the way, and
// leaving that box for the command reads the customer again (he lives at
// 64000, where the postal code case takes him).
void tst_frmCotizacionesGeneracion::desvioAntesDeGenerar()
{
    ImpresoraCotizacion impresora;
    QVERIFY(DesviosEncabezado::Preparar(m_cliente));
    frmCotizaciones *f = Capturada();
    QCOMPARE(f->IdCliente, QString::number(m_cliente));
    const QString serie = Serie();
    ErrorBD error;
    const qint32 folio = ModFacturacion::SiguienteFolio(u"COTIZACIONES"_s, serie, &error);
    QVERIFY(folio > 0);
    m_mensajes->limpiar();
    DesviosEncabezado::Probar(Encabezado(f), *m_mensajes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(impresora.impresos.size(), 1);
    DesviosEncabezado::Revisar(m_cliente, u"COTIZACIONES"_s, serie, folio);
}

// A quote for a prospect, whose name is no customer's (leaving the name box
// finds nobody and changes nothing): the postal code typed, the clerk gone
// to another sub-window and back by the quote's title bar. The window's
// activation puts him in the name box, which moves him on from the postal
// code: it is looked up, and the quote is saved with what it found.
void tst_frmCotizacionesGeneracion::regresoPorElTitulo()
{
    ImpresoraCotizacion impresora;
    QVERIFY(DesviosEncabezado::Preparar(m_cliente));
    frmCotizaciones *f = Capturada();
    const QString serie = Serie();
    ErrorBD error;
    const qint32 folio = ModFacturacion::SiguienteFolio(u"COTIZACIONES"_s, serie, &error);
    QVERIFY(folio > 0);
    const DesviosEncabezado::Documento d = Encabezado(f);
    DosSubventanas dos(f);
    QVERIFY(dos.Mostrar());
    DesviosEncabezado::EscribirEnLista(f->txtNombreCliente, u"CONSTRUCTORA DEL NORTE"_s);
    DesviosEncabezado::NuevoCodigoPostal(d);
    if (QTest::currentTestFailed())
        return;
    m_mensajes->limpiar();

    dos.IrALaOtra();
    QCOMPARE(dos.area.activeSubWindow(), dos.otroMarco);
    dos.VolverPorElTitulo();
    QCOMPARE(dos.area.activeSubWindow(), dos.marco);
    QTRY_COMPARE(QApplication::focusWidget(), f->txtNombreCliente);
    QCOMPARE(DesviosEncabezado::Direccion(d), DesviosEncabezado::DireccionNueva);
    SalidasEncabezado::Clic(f->cmdGenerar);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(impresora.impresos.size(), 1);
    QCOMPARE(FilasComparadas::Filas(u"SELECT NOMBRE, CP, ESTADO, DELEGACION, COLONIA FROM COTIZACIONES "
                                    u"WHERE SERIE = ? AND FOLIO = ?"_s,
                                    {serie, folio}),
             (QList<QStringList>{{u"NOMBRE=CONSTRUCTORA DEL NORTE"_s, u"CP=64000"_s, u"ESTADO=NUEVO LEON"_s,
                                  u"DELEGACION=MONTERREY"_s, u"COLONIA=CENTRO"_s}}));
}

#include "tst_frmCotizacionesGeneracion.moc"
