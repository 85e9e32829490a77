#include "ArchivosSat.h"
#include "AtributosXml.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "CeldasPrueba.h"
#include "DatosNotaCredito.h"
#include "DatosNotas.h"
#include "DesviosEncabezado.h"
#include "FabricaCfdi.h"
#include "FallaPrueba.h"
#include "FilasLeidas.h"
#include "MonedaExtranjera.h"
#include "Pruebas.h"
#include "RevisionCfdi.h"
#include "SalidasEncabezado.h"
#include "SalidasPartidas.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "sales/creditnotes/RegistroNotasCredito.h"
#include "sales/creditnotes/frmNotasDeCredito.h"
#include "sales/invoice/FolioDocumento.h"

#include "core/base/CajaNumero.h"
#include "core/base/Formato.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Conexion.h"
#include "core/db/Importes.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/RegistroLineas.h"
#include "output/Reporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// The row count of every table of the database, and the stock and
// counters a save moves without adding rows.
QString Huella()
{
    QStringList cuentas;
    QStringList tablas = ModEstandar::ConexionPrincipal().tables();
    tablas.sort(Qt::CaseInsensitive);
    for (const QString &tabla : std::as_const(tablas))
        cuentas << tabla + u" "_s + QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla));
    cuentas << Textos(u"SELECT ARTICULO || ' ' || CAST(EXISTENCIA AS VARCHAR(30)) FROM EXISTENCIAS "
                      u"ORDER BY ALMACEN, ARTICULO"_s)
            << Textos(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s)
            << Textos(u"SELECT COALESCE(REGIMENFISCALRECEPTOR, '') FROM CLIENTES ORDER BY ID"_s);
    return cuentas.join(u'\n');
}

qint64 FilasDeLaCaptura()
{
    return ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?"_s,
                       {ModEstandar::FolioTempNotaCredito, DatosNotas::Login});
}

void Elegir(QComboBox *combo, const QString &inicio)
{
    const int i = combo->findText(inicio, Qt::MatchStartsWith);
    QVERIFY2(i >= 0, qPrintable(combo->objectName() + u": "_s + inicio));
    combo->setCurrentIndex(i);
}

// What the window shows of the capture, to find it intact after a command.
QStringList Captura(const frmNotasDeCredito *f)
{
    QStringList vista{f->txtNombreCliente->currentText(),
                      f->txtRFC->currentText(),
                      f->txtDireccion->text(),
                      QString::number(f->IdCliente),
                      f->txtFormaPago->currentText(),
                      f->txtUsoCFDI->currentText(),
                      f->cmbSerie->currentText(),
                      f->TDBNFolioFac->Valor().Texto(),
                      QString::number(ModEstandar::PartidasNotaCredito),
                      QString::number(ModEstandar::RenglonesImpuestosNotaCredito),
                      f->tdbTotal->Valor().Texto()};
    for (int r = 1; r <= ModEstandar::PartidasNotaCredito; ++r)
        vista << Celda(f->MSFGNotaDeCredito, r, ColLinea::Articulo) + u" "_s +
                     Celda(f->MSFGNotaDeCredito, r, ColLinea::Cantidad);
    return vista;
}

// Invoice A-16 of customer 40000, which sold 3 X at 'precioX' and 5 D at
// 100.
void FacturaA16(const QString &precioX)
{
    QVERIFY(Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, TOTAL, SALDO, CANCELADA) "
                     u"VALUES ('S1', 'A', 16, '40000', 700, 700, 0)"_s));
    QVERIFY(Ejecutar(u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD, PRECIO) "
                     u"VALUES ('A', 16, 1, 'X', 3, ?), ('A', 16, 2, 'D', 5, 100)"_s,
                     {precioX}));
}

} // namespace

// The credit note issued and previewed from its window: a note captured
// through the window's controls on a database where issuing succeeds, then
// its commands clicked.
class tst_frmNotasDeCreditoEmision : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void generar_data() { AgregarMotores(); }
    void generar();
    void rechazada_data();
    void rechazada();
    void sinExistencias_data() { AgregarMotores(); }
    void sinExistencias();
    void guardadoFallido_data() { AgregarMotores(); }
    void guardadoFallido();
    void ocupada_data() { AgregarMotores(); }
    void ocupada();
    void vistaPrevia_data() { AgregarMotores(); }
    void vistaPrevia();
    void decimales_data() { AgregarMotores(); }
    void decimales();
    void dolaresSinTipoCambio_data() { AgregarMotores(); }
    void dolaresSinTipoCambio();
    void desvioAntesDeGenerar_data() { DesviosEncabezado::AgregarCasos(); }
    void desvioAntesDeGenerar();
    void precioDeLaFactura_data() { AgregarMotores(); }
    void precioDeLaFactura();
    void precioDeOtraFactura_data() { AgregarMotores(); }
    void precioDeOtraFactura();
    void monedaDeLaFactura_data();
    void monedaDeLaFactura();
    void facturaCancelada_data() { AgregarMotores(); }
    void facturaCancelada();
    void descuentoDeLaFactura_data();
    void descuentoDeLaFactura();
    void certificadoDeOtroRFC_data() { AgregarMotores(); }
    void certificadoDeOtroRFC();

private:
    frmNotasDeCredito *Capturar();
    void Encabezado(frmNotasDeCredito *f);
    void Buscar(const QString &texto);
    void Moneda(frmNotasDeCredito *f, const QString &moneda);
    // The command refused with that one message (titled Kantelo): the box
    // painted and focused (none: no box), nothing written, no folio taken,
    // nothing printed, the capture as 'antes' shows it.
    void Rechazada(frmNotasDeCredito *f, const QString &caja, const QString &mensaje, Mensajes::Icono icono,
                   const QString &huella, const QStringList &antes);
    // The note NC-1 issued and printed, its CFDI valid, sealed and carrying
    // the stored lines: empty, else what failed.
    QString Emitida();
    // The credited invoice's folio typed over, then Emitida, the note
    // crediting invoice A-<folio>.
    QString EmitidaContra(frmNotasDeCredito *f, const QString &folio);
    // The generate command clicked through the window (an open quantity box
    // is left by the click): NC-1 issued (Emitida), storing those
    // lines (RevisionCfdi::LineasGuardadas), its CFDI's root carrying those
    // "name=value" attributes.
    void EmitidaCon(frmNotasDeCredito *f, const QStringList &lineas, const QStringList &atributos);

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmNotasDeCredito> m_ventana;
    QStringList m_impresos;
    // Runs inside the note printout, while its command is still running.
    std::function<void()> m_alImprimir;
};
KANTELO_PRUEBA(tst_frmNotasDeCreditoEmision)

void tst_frmNotasDeCreditoEmision::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_frmNotasDeCreditoEmision::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    m_salida = std::make_unique<QTemporaryDir>();
    QVERIFY(m_salida->isValid());
    QVERIFY(DatosNotas::PrepararEmision(m_base, motor, *m_salida));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    RegistroLineas::RegistrarVentanas();
    RegistroNotasCredito::RegistrarVentanas();
    DocumentoDeTickets = false;

    DatosNotaCredito::InstalarTimbre();
    DatosNotaCredito::FilasImpresionSimples();
    // The note driver records what it was asked to print.
    m_impresos.clear();
    m_alImprimir = nullptr;
    Reporte::ImprimeNotaCredito = [this](const FilasDocumento &, const Reporte::Impresion &i, ErrorBD &) {
        m_impresos << i.serie + u"-"_s + QString::number(i.folio) + (i.IsPreview ? u" vista"_s : QString());
        if (m_alImprimir)
            m_alImprimir();
        return true;
    };
}

void tst_frmNotasDeCreditoEmision::cleanup()
{
    CerrarYQuitar({u"frmImpuestos"_s, u"FrmExistenciasArticulos"_s});
    if (m_ventana) {
        ModEstandar::PartidasNotaCredito = 0;
        m_ventana.reset();
    }
    m_alImprimir = nullptr;
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeNotaCredito = nullptr;
    FabricaCfdi::TerminarCaso();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_frmNotasDeCreditoEmision::Buscar(const QString &texto)
{
    m_ventana->TxtBusqueda->clear();
    m_ventana->TxtBusqueda->setFocus();
    QTest::keyClicks(m_ventana->TxtBusqueda, texto);
}

// A note of invoice A-15 for customer 40000, as a clerk captures it: the
// customer by RFC, the invoice named, X and D picked from the search (their
// VAT comes with them), D's rate changed to 8 % in the taxes grid, cash,
// use G02.
frmNotasDeCredito *tst_frmNotasDeCreditoEmision::Capturar()
{
    m_ventana = std::make_unique<frmNotasDeCredito>();
    frmNotasDeCredito *f = m_ventana.get();
    f->show();
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f))
        qWarning("the credit-note window did not become active");

    Encabezado(f);
    for (const QString &articulo : {u"X"_s, u"D"_s}) {
        Buscar(articulo);
        DatosNotas::DobleClic(f->MSFGPartidas, 1, ColBusqueda::Articulo);
    }
    f->SSTab2->setCurrentIndex(1);
    QTableWidget *t = f->MSFlexGridImpuestos;
    DatosNotas::DobleClic(t, 2, ColImpuesto::TasaOCuota);
    f->txtTasaOCuota->setCurrentIndex(f->txtTasaOCuota->findText(u"0.080000"_s));
    f->txtObservaciones->setFocus();
    f->SSTab2->setCurrentIndex(0);
    return f;
}

// The customer by RFC and Enter, the payment, use, voucher and currency
// picked (the RFC box is left after the use was chosen), the credited
// invoice A-15 typed.
void tst_frmNotasDeCreditoEmision::Encabezado(frmNotasDeCredito *f)
{
    f->txtRFC->setFocus();
    QTest::keyClicks(f->txtRFC->lineEdit(), u"CCM400101AB1"_s);
    QTest::keyClick(f->txtRFC->lineEdit(), Qt::Key_Return);
    Elegir(f->txtFormaPago, u"01"_s);
    Elegir(f->txtUsoCFDI, u"G02"_s);
    Elegir(f->txtTipoDeComprobante, u"E"_s);
    Elegir(f->txtMetodoPago, u"PUE"_s);
    Elegir(f->txtMoneda, u"MXN"_s);
    f->SSTab1->setCurrentIndex(1);
    f->cmbSerie->setCurrentText(u"A"_s);
    f->TDBNFolioFac->setFocus();
    f->TDBNFolioFac->selectAll();
    QTest::keyClicks(f->TDBNFolioFac, u"15"_s);
}

// A valid capture is issued: the note, its lines and taxes as the window
// held them, stamped and printed; the window back to a new note and the
// capture's tax rows gone.
void tst_frmNotasDeCreditoEmision::generar()
{
    frmNotasDeCredito *f = Capturar();
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(f->IdCliente, DatosNotas::Cliente);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 2);
    QCOMPARE(FilasDeLaCaptura(), 2);
    QCOMPARE(Celda(f->MSFlexGridImpuestos, 2, ColImpuesto::TasaOCuota), u"0.080000"_s);
    const qint32 folioTemp = ModEstandar::FolioTempNotaCredito;

    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(m_impresos, QStringList{u"NC-1"_s});
    QCOMPARE(Textos(u"SELECT SERIE || '-' || CAST(FOLIO AS VARCHAR(10)) || ' ' || CLIENTE || ' ' || "
                    u"SERIEANTERIOR || '-' || CAST(FOLIOANTERIOR AS VARCHAR(10)) || ' ' || GENFACTURA "
                    u"FROM NOTASCRED"_s),
             QStringList{u"NC-1 40000 A-15 A"_s});
    QCOMPARE(Textos(u"SELECT ARTICULO FROM DETNCRED WHERE SERIE = 'NC' AND FOLIO = 1 ORDER BY PARTIDA"_s),
             (QStringList{u"X"_s, u"D"_s}));
    QCOMPARE(Decimal::Leer(Valor(u"SELECT IMPORTE FROM IMPUESTOS WHERE SERIE = 'NC' AND FOLIO = 1 "
                                 u"AND ARTICULO = 'D'"_s)
                               .toString()),
             Decimal::Leer(u"7.2"_s));
    QVERIFY(
        !Valor(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'NC' AND FOLIO = 1"_s).toString().isEmpty());

    // A new note: no lines, no counters, no customer, the capture's taxes gone.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ?"_s, {folioTemp}), 0);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 0);
    QCOMPARE(ModEstandar::RenglonesImpuestosNotaCredito, 0);
    QCOMPARE(ModEstandar::ControlNotaCredito, 0);
    QCOMPARE(f->MSFGNotaDeCredito->rowCount(), 1);
    QCOMPARE(Celda(f->MSFGNotaDeCredito, 1, ColLinea::Articulo), QString());
    QCOMPARE(Celda(f->MSFlexGridImpuestos, 1, ColImpuesto::Articulo), QString());
    QCOMPARE(f->IdCliente, 0);
    for (const QString &caja : {f->txtNombreCliente->currentText(), f->txtRFC->currentText(),
                                f->txtDireccion->text(), f->txtCodigoPostal->text()})
        QCOMPARE(caja, QString());
    QCOMPARE(f->tdbTotal->Valor(), Decimal());
    QVERIFY(f->cmdGenerar->isEnabled() && f->cmdPreview->isEnabled());
    // The next note starts clean and is issued in turn: its one line, its
    // one tax, the next folio.
    Encabezado(f);
    Buscar(u"D"_s);
    DatosNotas::DobleClic(f->MSFGPartidas, 1, ColBusqueda::Articulo);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 1);
    QCOMPARE(FilasDeLaCaptura(), 1);
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(m_impresos, (QStringList{u"NC-1"_s, u"NC-2"_s}));
    QCOMPARE(Textos(u"SELECT ARTICULO FROM DETNCRED WHERE SERIE = 'NC' AND FOLIO = 2"_s),
             QStringList{u"D"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS WHERE SERIE = 'NC' AND FOLIO = 2"_s), 1);
    QCOMPARE(ModEstandar::PartidasNotaCredito, 0);
}

// A check that refuses through the window: the box painted and focused,
// the message, the boxes that passed painted white, the normalised texts
// written back, nothing written and the capture kept.
void tst_frmNotasDeCreditoEmision::rechazada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("vistaPrevia");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        for (const bool vista : {false, true}) {
            const QByteArray como = vista ? " (vista previa)" : "";
            QTest::newRow(NombreFila(motor, QByteArray("sin forma de pago" + como).constData()))
                << motor << vista << u"forma"_s << u"txtFormaPago"_s
                << u"ZORVATFAC (Validando  el campo FormaPago) | El campo FormaPago es requerido"_s;
            QTest::newRow(NombreFila(motor, QByteArray("relacionados sin filas" + como).constData()))
                << motor << vista << u"relacionados"_s << QString()
                << (vista ? u"Kantelo (validando partidas)"_s : u"ZORVATFAC (validando partidas)"_s) +
                       u" | Debe insertar comprobantes relacionados en la factura"_s;
        }
    }
}

void tst_frmNotasDeCreditoEmision::rechazada()
{
    QFETCH(bool, vistaPrevia);
    QFETCH(QString, caso);
    QFETCH(QString, caja);
    QFETCH(QString, mensaje);
    frmNotasDeCredito *f = Capturar();
    const QString direccion = u"calle   1  int. é"_s;
    f->txtDireccion->setText(direccion);
    if (caso == u"forma"_s) {
        TeclearEnLista(f->txtFormaPago, {});
    } else {
        f->chkTipoRelacion->setChecked(true);
        Elegir(f->txtTipoRelacion, u"01"_s);
    }
    // Painted by an earlier refusal: the boxes that pass turn white.
    const QList<QWidget *> pasan = {f->txtLugarExpedicion, f->txtDireccion, f->txtCodigoPostal};
    for (QWidget *c : pasan)
        ModEstandar::MarcarCampo(c, true);
    f->txtObservaciones->setFocus();
    QStringList antes = Captura(f);
    const QString huella = Huella();
    const qint64 temporales = FilasDeLaCaptura();
    m_mensajes->limpiar();

    QTest::mouseClick(vistaPrevia ? f->cmdPreview : f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion), QStringList{mensaje});
    for (QWidget *c : pasan)
        QCOMPARE(Fondo(c), MarcasCaja::Blanco);
    if (!caja.isEmpty()) {
        QWidget *rechazada = f->findChild<QWidget *>(caja);
        QVERIFY(rechazada);
        QCOMPARE(Fondo(rechazada), MarcasCaja::Rechazado);
        QTRY_VERIFY(rechazada->hasFocus() || rechazada->isAncestorOf(QApplication::focusWidget()));
        // Refused before the texts are normalised: the address stays as typed.
        QCOMPARE(f->txtDireccion->text(), direccion);
    } else {
        QCOMPARE(f->txtDireccion->text(), ModEstandar::NormalizarTexto(direccion));
        QVERIFY(f->txtDireccion->text() != direccion);
        antes.replace(antes.indexOf(direccion), f->txtDireccion->text());
    }
    QCOMPARE(Huella(), huella);
    QCOMPARE(FilasDeLaCaptura(), temporales);
    QCOMPARE(Captura(f), antes);
    QVERIFY(m_impresos.isEmpty());
    QVERIFY(f->cmdGenerar->isEnabled() && f->cmdPreview->isEnabled());
}

// Where the company manages stock, the window's warehouse must hold what
// the note takes out: short, the grid's check tells so and nothing is
// written; the capture stays.
void tst_frmNotasDeCreditoEmision::sinExistencias()
{
    frmNotasDeCredito *f = Capturar();
    QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 0 WHERE ARTICULO = 'D' AND ALMACEN = '1'"_s));
    QVERIFY(Ejecutar(u"INSERT INTO EXISTENCIAS (ARTICULO, ALMACEN, EXISTENCIA) VALUES ('D', '2', 50)"_s));
    const QStringList antes = Captura(f);
    const QString huella = Huella();
    const qint64 temporales = FilasDeLaCaptura();
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             QStringList{Mensajes::TituloAplicacion + u" | No hay Existencias del Producto: D"_s});
    QCOMPARE(Huella(), huella);
    QCOMPARE(FilasDeLaCaptura(), temporales);
    QCOMPARE(Captura(f), antes);
    QVERIFY(m_impresos.isEmpty());
}

// A save that fails inside its transaction: rolled back, the error shown,
// the window and its tax rows as they were, and the note can be issued
// once the fault is gone.
void tst_frmNotasDeCreditoEmision::guardadoFallido()
{
    frmNotasDeCredito *f = Capturar();
    const QStringList antes = Captura(f);
    const qint64 temporales = FilasDeLaCaptura();
    QVERIFY(FallarEnTabla(u"DETNCRED"_s, u"INSERT"_s));
    const QString huella = Huella();
    CierreVentanaErrores errores;
    m_mensajes->limpiar();

    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QVERIFY(QuitarFallaEnTabla(u"DETNCRED"_s));
    QVERIFY2(errores.veces == 1, qPrintable(m_mensajes->textos().join(u"\n"_s)));
    QVERIFY2(errores.descripcion.contains(u"falla de prueba"_s), qPrintable(errores.descripcion));
    QCOMPARE(m_mensajes->textos(), QStringList{u"Ha ocurrido un error, intentelo nuevamente"_s});
    QCOMPARE(Huella(), huella);
    QCOMPARE(FilasDeLaCaptura(), temporales);
    QCOMPARE(Captura(f), antes);
    QVERIFY(m_impresos.isEmpty());

    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(m_impresos, QStringList{u"NC-1"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETNCRED WHERE SERIE = 'NC' AND FOLIO = 1"_s), 2);
}

// One busy flag for both commands: a click of either while the other runs
// (here from inside its printout) does nothing.
void tst_frmNotasDeCreditoEmision::ocupada()
{
    frmNotasDeCredito *f = Capturar();
    bool dentro = false;
    m_alImprimir = [&] {
        dentro = true;
        QVERIFY(!f->cmdPreview->isEnabled() || !f->cmdGenerar->isEnabled());
        f->cmdGenerar->click();
        f->cmdPreview->click();
    };
    QTest::mouseClick(f->cmdPreview, Qt::LeftButton);
    QVERIFY(dentro);
    QCOMPARE(m_impresos, QStringList{u"NC-1 vista"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM NOTASCRED"_s), 0);
    QVERIFY(f->cmdGenerar->isEnabled() && f->cmdPreview->isEnabled());

    m_impresos.clear();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(m_impresos, QStringList{u"NC-1"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM NOTASCRED"_s), 1);
    QVERIFY(f->cmdGenerar->isEnabled() && f->cmdPreview->isEnabled());
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
}

// A preview shows the note under the folio generation would take, changes
// no table's rows, and leaves the window as it was.
void tst_frmNotasDeCreditoEmision::vistaPrevia()
{
    frmNotasDeCredito *f = Capturar();
    const QStringList antes = Captura(f);
    const qint64 temporales = FilasDeLaCaptura();
    const QString huella = Huella();
    QTest::mouseClick(f->cmdPreview, Qt::LeftButton);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(m_impresos, QStringList{u"NC-1 vista"_s});
    QCOMPARE(ModEstandar::Opcion, 2);
    QCOMPARE(Huella(), huella);
    QCOMPARE(FilasDeLaCaptura(), temporales);
    QCOMPARE(Captura(f), antes);
}

// Quantities of six decimals typed over the lines of prices of four: the
// note stores the grid's figures, each amount the product of its quantity
// and price as stored, and its CFDI carries them, valid, sealed and within
// the authority's limits; the goods come back at the stock's scale.
void tst_frmNotasDeCreditoEmision::decimales()
{
    // The prices A-15 charged, which the note's lines take: one taken out
    // of a VAT-included amount; D's five still less 10 %.
    QVERIFY(Ejecutar(
        u"UPDATE DETFAC SET PRECIO = 86.2069 WHERE SERIE = 'A' AND FOLIO = 15 AND ARTICULO = 'X'"_s));
    QVERIFY(Ejecutar(u"UPDATE DETFAC SET PRECIO = 0.5556, DESCUENTOART = 0.2778 "
                     u"WHERE SERIE = 'A' AND FOLIO = 15 AND ARTICULO = 'D'"_s));
    frmNotasDeCredito *f = Capturar();
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(ModEstandar::PartidasNotaCredito, 2);
    QTableWidget *grid = f->MSFGNotaDeCredito;
    const QStringList cantidades{u"1.234567"_s, u"3.141593"_s};
    for (int r = 1; r <= 2; ++r)
        EscribirEnCelda(f, grid, r, ColLinea::Cantidad, cantidades.at(r - 1));
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QStringList figuras;
    for (int r = 1; r <= 2; ++r) {
        QStringList valores;
        for (int c : {ColLinea::Cantidad, ColLinea::Precio, ColLinea::Descuento, ColLinea::Importe})
            valores << Formato(NumeroCelda(grid, r, c), u"0.000000"_s);
        figuras << valores.join(u' ');
    }
    // D's 10 % on 3.141593 × 0.5556 = 1.745469 (to six decimals).
    QCOMPARE(figuras, (QStringList{u"1.234567 86.206900 0.000000 106.428194"_s,
                                   u"3.141593 0.555600 0.174547 1.745469"_s}));

    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(m_impresos, QStringList{u"NC-1"_s});
    QCOMPARE(RevisionCfdi::LineasGuardadas(u"DETNCRED"_s, u"NC"_s, 1), figuras);
    const QString ruta = QDir(m_salida->path()).filePath(u"NC1.xml"_s);
    QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"NC"_s, 1, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    fallo = RevisionCfdi::FalloDeLineas(ruta, u"DETNCRED"_s, u"NC"_s, 1, 2, 2);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    // The note moves D's 3.141593 at the stock's five decimals.
    QCOMPARE(ModEstandar::LeerImporte(Valor(u"SELECT CANTIDAD FROM DETAMOVTOS WHERE ARTICULO = 'D'"_s), 5).Texto(),
             u"3.14159"_s);
}

// A note in dollars whose exchange rate nobody typed is not issued: the
// command asks for the rate in the rate box, and nothing is saved, no folio
// taken, no file written or printed; the capture stays. With the rate typed
// it is issued at that rate.
void tst_frmNotasDeCreditoEmision::dolaresSinTipoCambio()
{
    frmNotasDeCredito *f = Capturar();
    const QStringList antes = Captura(f);
    const QString huella = Huella();
    const qint64 temporales = FilasDeLaCaptura();
    ErrorBD error;
    QCOMPARE(ModFacturacion::SiguienteFolio(u"NOTASCRED"_s, u"NC"_s, &error), 1);
    const QDir salida(m_salida->path());
    m_mensajes->limpiar();
    MonedaExtranjera::GenerarSinTipoCambio(f->txtMoneda, f->tdbTipoCambio, f->cmdGenerar, *m_mensajes);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(Huella(), huella);
    QCOMPARE(ModFacturacion::SiguienteFolio(u"NOTASCRED"_s, u"NC"_s, &error), 1);
    QCOMPARE(salida.entryList({u"*.xml"_s}, QDir::Files), QStringList());
    QVERIFY(m_impresos.isEmpty());
    MonedaExtranjera::RevisarRechazo(f->tdbTipoCambio, *m_mensajes);
    QCOMPARE(FilasDeLaCaptura(), temporales);
    QCOMPARE(Captura(f), antes);
    QCOMPARE(f->txtMoneda->currentText(), MonedaExtranjera::Dolares);

    TeclearEncima(f->tdbTipoCambio, u"17.25"_s);
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(m_impresos, QStringList{u"NC-1"_s});
    QCOMPARE(Textos(u"SELECT MONEDA FROM NOTASCRED WHERE SERIE = 'NC' AND FOLIO = 1"_s), QStringList{u"USD"_s});
    QCOMPARE(ModEstandar::LeerImporte(Valor(u"SELECT TIPOCAMBIO FROM NOTASCRED WHERE SERIE = 'NC' AND FOLIO = 1"_s), 6),
             Decimal::Leer(u"17.25"_s));
}

// A header box typed over, the clerk gone to another sub-window and back by
// a click on the generate command: the box's leave rule has run when the
// note is issued, and the stored note and its CFDI carry what it made of
// the box.
void tst_frmNotasDeCreditoEmision::desvioAntesDeGenerar()
{
    QVERIFY(DesviosEncabezado::Preparar(DatosNotas::Cliente));
    frmNotasDeCredito *f = Capturar();
    QCOMPARE(f->IdCliente, DatosNotas::Cliente);
    m_mensajes->limpiar();
    DesviosEncabezado::Probar({f, f->txtNombreCliente, f->txtCodigoPostal, f->txtColonia, f->txtEstado,
                               f->txtDelegacion, f->txtMoneda, f->tdbTipoCambio, f->cmdGenerar},
                              *m_mensajes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_impresos, QStringList{u"NC-1"_s});
    const QString ruta = QDir(m_salida->path()).filePath(u"NC1.xml"_s);
    DesviosEncabezado::Revisar(DatosNotas::Cliente, u"NOTASCRED"_s, u"NC"_s, 1, ruta);
    if (QTest::currentTestFailed())
        return;
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"NC"_s, 1, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

void tst_frmNotasDeCreditoEmision::Moneda(frmNotasDeCredito *f, const QString &moneda)
{
    m_mensajes->limpiar();
    EscogerDeLista(f->txtMoneda, moneda);
    SalidasEncabezado::SalirConTab(f->txtMoneda);
    if (moneda == MonedaExtranjera::Dolares) {
        QCOMPARE(m_mensajes->textos(), QStringList{MonedaExtranjera::PideTipoCambio});
        TeclearEncima(f->tdbTipoCambio, u"17.5"_s);
    }
    m_mensajes->limpiar();
}

void tst_frmNotasDeCreditoEmision::Rechazada(frmNotasDeCredito *f, const QString &caja,
                                             const QString &mensaje, Mensajes::Icono icono,
                                             const QString &huella, const QStringList &antes)
{
    QCOMPARE(Vistos(*m_mensajes, icono), QStringList{Mensajes::TituloAplicacion + u" | "_s + mensaje});
    if (!caja.isEmpty()) {
        QWidget *rechazada = f->findChild<QWidget *>(caja);
        QVERIFY(rechazada);
        QCOMPARE(Fondo(rechazada), MarcasCaja::Rechazado);
        QTRY_VERIFY(rechazada->hasFocus() || rechazada->isAncestorOf(QApplication::focusWidget()));
    }
    QCOMPARE(Huella(), huella);
    ErrorBD error;
    QCOMPARE(ModFacturacion::SiguienteFolio(u"NOTASCRED"_s, u"NC"_s, &error), 1);
    QCOMPARE(QDir(m_salida->path()).entryList({u"*.xml"_s}, QDir::Files), QStringList());
    QVERIFY(m_impresos.isEmpty());
    QCOMPARE(Captura(f), antes);
    QVERIFY(f->cmdGenerar->isEnabled());
}

QString tst_frmNotasDeCreditoEmision::Emitida()
{
    if (!m_mensajes->textos().isEmpty())
        return m_mensajes->textos().join(u'\n');
    if (m_impresos != QStringList{u"NC-1"_s})
        return u"impresos: "_s + m_impresos.join(u", "_s);
    const QString ruta = QDir(m_salida->path()).filePath(u"NC1.xml"_s);
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"NC"_s, 1, m_datos->path());
    return fallo.isEmpty() ? RevisionCfdi::FalloDeLineas(ruta, u"DETNCRED"_s, u"NC"_s, 1, 2, 2) : fallo;
}

QString tst_frmNotasDeCreditoEmision::EmitidaContra(frmNotasDeCredito *f, const QString &folio)
{
    TeclearEncima(f->TDBNFolioFac, folio);
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    const QString fallo = Emitida();
    if (!fallo.isEmpty())
        return fallo;
    const QStringList acreditada =
        Textos(u"SELECT SERIEANTERIOR || '-' || CAST(FOLIOANTERIOR AS VARCHAR(10)) FROM NOTASCRED"_s);
    return acreditada == QStringList{u"A-"_s + folio} ? QString() : u"acredita "_s + acreditada.join(u", "_s);
}

void tst_frmNotasDeCreditoEmision::EmitidaCon(frmNotasDeCredito *f, const QStringList &lineas,
                                              const QStringList &atributos)
{
    ClicPorLaVentana(f->cmdGenerar);
    const QString fallo = Emitida();
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QCOMPARE(RevisionCfdi::LineasGuardadas(u"DETNCRED"_s, u"NC"_s, 1), lineas);
    QStringList nombres;
    for (const QString &atributo : atributos)
        nombres << atributo.section(u'=', 0, 0);
    QCOMPARE(AtributosXml::Atributos(QDir(m_salida->path()).filePath(u"NC1.xml"_s), u"cfdi:Comprobante"_s,
                                     nombres),
             atributos);
}

// X's catalog price went up after A-15 sold it at 50: picked for the note
// at the customer's level, its line still gives back the 50 a unit the
// invoice charged, and the note and its CFDI carry that price and total.
void tst_frmNotasDeCreditoEmision::precioDeLaFactura()
{
    QVERIFY(Ejecutar(u"UPDATE ARTICULOS SET PRECIO = 150, PRECIO2 = 150, PRECIO3 = 150, PRECIO4 = 150, "
                     u"PRECIO5 = 150, PRECIO6 = 150 WHERE ARTICULO = 'X'"_s));
    frmNotasDeCredito *f = Capturar();
    // All the X the invoice sold.
    EscribirEnCelda(f, f->MSFGNotaDeCredito, 1, ColLinea::Cantidad, u"2"_s);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    // X 2 × 50 at 16 %, D 100 less 10 at 8 %.
    EmitidaCon(f,
               {u"2.000000 50.000000 0.000000 100.000000"_s, u"1.000000 100.000000 10.000000 100.000000"_s},
               {u"SubTotal=200.00"_s, u"Total=213.20"_s});
}

// X picked from A-15 at 50, then the clerk names A-16, which sold it at
// 40: the note is refused before anything is taken, and issued once A-15
// is named again.
void tst_frmNotasDeCreditoEmision::precioDeOtraFactura()
{
    FacturaA16(u"40"_s);
    frmNotasDeCredito *f = Capturar();
    QCOMPARE(Celda(f->MSFGNotaDeCredito, 1, ColLinea::Precio), u"50.000000"_s);
    TeclearEncima(f->TDBNFolioFac, u"16"_s);
    const QStringList antes = Captura(f);
    const QString huella = Huella();
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    Rechazada(f, {}, u"El Precio 50 del Articulo X es mayor al Precio Facturado 40"_s,
              Mensajes::Icono::Ninguno, huella, antes);
    if (QTest::currentTestFailed())
        return;

    const QString fallo = EmitidaContra(f, u"15"_s);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

// A note in another currency than its invoice's is refused at the currency
// box, before anything is taken; in the invoice's it is issued, its CFDI
// in that currency.
void tst_frmNotasDeCreditoEmision::monedaDeLaFactura_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("factura"); // the invoice's MONEDA
    QTest::addColumn<QString>("otra");    // what the clerk picks first
    QTest::addColumn<QString>("suya");    // then
    QTest::addColumn<QStringList>("cfdi");
    const QString pesos = u"MXN - Peso Mexicano"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura en pesos, nota en dolares"))
            << motor << u"MXN"_s << MonedaExtranjera::Dolares << pesos
            << QStringList{u"Moneda=MXN"_s, u"TipoCambio=<falta>"_s};
        QTest::newRow(NombreFila(motor, "factura en dolares, nota en pesos"))
            << motor << u"USD"_s << pesos << MonedaExtranjera::Dolares
            << QStringList{u"Moneda=USD"_s, u"TipoCambio=17.5"_s};
    }
}

void tst_frmNotasDeCreditoEmision::monedaDeLaFactura()
{
    QFETCH(QString, factura);
    QFETCH(QString, otra);
    QFETCH(QString, suya);
    QFETCH(QStringList, cfdi);
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET MONEDA = ?, TIPOCAMBIO = ? WHERE SERIE = 'A' AND FOLIO = 15"_s,
                     {factura, factura == u"MXN"_s ? u"1"_s : u"17.5"_s}));
    frmNotasDeCredito *f = Capturar();
    Moneda(f, otra);
    const QStringList antes = Captura(f);
    const QString huella = Huella();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    Rechazada(f, u"txtMoneda"_s,
              u"La Moneda de la Nota de Crédito debe ser la de la Factura A - 15: "_s + factura,
              Mensajes::Icono::Exclamacion, huella, antes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f->txtMoneda->currentText(), otra);

    Moneda(f, suya);
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    const QString fallo = Emitida();
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QCOMPARE(Textos(u"SELECT MONEDA FROM NOTASCRED WHERE SERIE = 'NC' AND FOLIO = 1"_s),
             QStringList{factura});
    QCOMPARE(AtributosXml::Atributos(QDir(m_salida->path()).filePath(u"NC1.xml"_s), u"cfdi:Comprobante"_s,
                                     {u"Moneda"_s, u"TipoCambio"_s}),
             cfdi);
}

// A-15 is cancelled while its note is being captured: another of its
// articles picked, and the note generated, are refused with a message that
// says the invoice is cancelled, the folio box to name another; nothing is
// written. Typed over with A-16, which sold the same, the note is issued
// against it.
void tst_frmNotasDeCreditoEmision::facturaCancelada()
{
    FacturaA16(u"50"_s);
    frmNotasDeCredito *f = Capturar();
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET CANCELADA = 1 WHERE SERIE = 'A' AND FOLIO = 15"_s));
    const QString cancelada =
        u"La Factura A - 15 esta Cancelada, no se le puede aplicar una Nota de Crédito"_s;
    m_mensajes->limpiar();
    Buscar(u"X"_s);
    DatosNotas::DobleClic(f->MSFGPartidas, 1, ColBusqueda::Articulo);
    QCOMPARE(m_mensajes->textos(), QStringList{cancelada});
    QCOMPARE(ModEstandar::PartidasNotaCredito, 2);
    QCOMPARE(Decimal::Leer(Celda(f->MSFGNotaDeCredito, 1, ColLinea::Cantidad)), Decimal(1));

    f->txtObservaciones->setFocus();
    const QStringList antes = Captura(f);
    const QString huella = Huella();
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    Rechazada(f, u"TDBNFolioFac"_s, cancelada, Mensajes::Icono::Exclamacion, huella, antes);
    if (QTest::currentTestFailed())
        return;

    const QString fallo = EmitidaContra(f, u"16"_s);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

// A-15 sold D at 100 less a discount, and D's catalog discount has since
// changed. D picked for the note takes the invoice's discount a unit, and
// keeps it however its line's quantity changes: typed with Enter, raised
// by picking D again, typed back with Tab, typed once more and left by the
// click on Generar. The note is issued at the invoice's unit price and
// discount, its CFDI valid and carrying them.
void tst_frmNotasDeCreditoEmision::descuentoDeLaFactura_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("factura");   // the discount of D's five units in A-15
    QTest::addColumn<QVariant>("catalogo"); // D's PDESCUENTO now
    QTest::addColumn<int>("porUnidad");     // the discount a unit of D, at 100
    QTest::addColumn<QStringList>("cfdi");
    QTest::addColumn<QString>("guardada"); // the note's header
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura al 10 %, catálogo sin descuento"))
            << motor << u"50"_s << QVariant(0) << 10
            << QStringList{u"SubTotal=250.00"_s, u"Descuento=20.00"_s, u"Total=252.40"_s}
            << u"SUBTOTAL=250 DESCUENTO=20 TOTAL=252.4"_s;
        QTest::newRow(NombreFila(motor, "factura sin descuento, catálogo al 20 %"))
            << motor << u"0"_s << QVariant(20) << 0
            << QStringList{u"SubTotal=250.00"_s, u"Descuento=<falta>"_s, u"Total=274.00"_s}
            << u"SUBTOTAL=250 DESCUENTO=0 TOTAL=274"_s;
        QTest::newRow(NombreFila(motor, "factura al 20 %, catálogo al 10 %"))
            << motor << u"100"_s << QVariant(10) << 20
            << QStringList{u"SubTotal=250.00"_s, u"Descuento=40.00"_s, u"Total=230.80"_s}
            << u"SUBTOTAL=250 DESCUENTO=40 TOTAL=230.8"_s;
        QTest::newRow(NombreFila(motor, "factura al 20 %, catálogo en NULL"))
            << motor << u"100"_s << QVariant(QMetaType(QMetaType::Int)) << 20
            << QStringList{u"SubTotal=250.00"_s, u"Descuento=40.00"_s, u"Total=230.80"_s}
            << u"SUBTOTAL=250 DESCUENTO=40 TOTAL=230.8"_s;
    }
}

void tst_frmNotasDeCreditoEmision::descuentoDeLaFactura()
{
    QFETCH(QString, factura);
    QFETCH(QVariant, catalogo);
    QFETCH(int, porUnidad);
    QFETCH(QStringList, cfdi);
    QFETCH(QString, guardada);
    QVERIFY(
        Ejecutar(u"UPDATE DETFAC SET DESCUENTOART = ? WHERE SERIE = 'A' AND FOLIO = 15 AND ARTICULO = 'D'"_s,
                 {factura}));
    QVERIFY(Ejecutar(u"UPDATE ARTICULOS SET PDESCUENTO = ? WHERE ARTICULO = 'D'"_s, {catalogo}));
    frmNotasDeCredito *f = Capturar();
    QTableWidget *grid = f->MSFGNotaDeCredito;
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(Celda(grid, 2, ColLinea::Articulo), u"D"_s);
    // D's line as the grid shows it (quantity, discount, amount), and as it
    // is at so many units of the invoice's price and discount.
    const auto lineaD = [grid]() -> QString {
        return QStringList{Celda(grid, 2, ColLinea::Cantidad), Celda(grid, 2, ColLinea::Descuento),
                           Celda(grid, 2, ColLinea::Importe)}
            .join(u' ');
    };
    const auto esperada = [porUnidad](int unidades) -> QString {
        const QString seis = u".000000"_s;
        return QString::number(unidades) + seis + u' ' + QString::number(unidades * porUnidad) + seis + u' ' +
               QString::number(unidades * 100) + seis;
    };
    QCOMPARE(lineaD(), esperada(1));

    SalidasPartidas::Escribir(grid, 2, ColLinea::Cantidad, u"2"_s);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(lineaD(), esperada(2));
    const QString nota = porUnidad == 0 ? QString()
                                        : u"\r - "_s + QString::number(porUnidad) + u" % Desc $"_s +
                                              QString::number(2 * porUnidad) + u".00"_s;
    QCOMPARE(Celda(grid, 2, ColLinea::Descripcion), u"DISCO"_s + nota);
    QCOMPARE(f->tdbDescuento->Valor(), Decimal(2 * porUnidad));

    Buscar(u"D"_s);
    DatosNotas::DobleClic(f->MSFGPartidas, 1, ColBusqueda::Articulo);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(ModEstandar::PartidasNotaCredito, 2);
    QCOMPARE(lineaD(), esperada(3));

    SalidasPartidas::ClicEnCelda(grid, 2, ColLinea::Cantidad);
    TeclearEnFoco(u"1"_s);
    PulsarEnFoco(Qt::Key_Tab);
    QVERIFY(f->TDBNumber1->isHidden());
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(lineaD(), esperada(1));

    SalidasPartidas::ClicEnCelda(grid, 2, ColLinea::Cantidad);
    TeclearEnFoco(u"2"_s);
    QCOMPARE(QApplication::focusWidget(), f->TDBNumber1);
    // X 50 at 16 %; D 2 × 100 less its discount, at the 8 % it was given.
    EmitidaCon(f,
               {u"1.000000 50.000000 0.000000 50.000000"_s,
                u"2.000000 100.000000 "_s + QString::number(2 * porUnidad) + u".000000 200.000000"_s},
               cfdi);
    QCOMPARE(FilasLeidas::Renglones(u"SELECT SUBTOTAL, DESCUENTO, TOTAL FROM NOTASCRED"_s), guardada);
}

// The company's RFC no longer its seal certificate's: the note is refused
// naming both RFCs, before a folio is taken, with nothing written, printed
// or filed and the capture kept; the RFC mended, it is issued and its CFDI
// passes the authority's schema, XSLT and seal check.
void tst_frmNotasDeCreditoEmision::certificadoDeOtroRFC()
{
    frmNotasDeCredito *f = Capturar();
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = 'XIA190128J61'"_s));
    const QStringList antes = Captura(f);
    const QString huella = Huella();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    Rechazada(
        f, QString(),
        u"EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE\nRFC del certificado de sello: EKU9003173C9\n"
        u"RFC de la empresa: XIA190128J61"_s,
        Mensajes::Icono::Ninguno, huella, antes);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = 'EKU9003173C9'"_s));
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    const QString fallo = Emitida();
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

#include "tst_frmNotasDeCreditoEmision.moc"
