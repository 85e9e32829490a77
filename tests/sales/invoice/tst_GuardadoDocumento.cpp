#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CarpetaDatosPrueba.h"
#include "DatosFacturacion.h"
#include "DesviosEncabezado.h"
#include "FabricaCfdi.h"
#include "FabricaTickets.h"
#include "FabricaTimbres.h"
#include "FechaCorregida.h"
#include "FilasComparadas.h"
#include "MonedaExtranjera.h"
#include "OtraEstacion.h"
#include "Pruebas.h"
#include "RevisionCfdi.h"
#include "SalidasPartidas.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "ZonaHorariaPrueba.h"

#include "sales/cash/ModAbonos.h"
#include "sales/invoice/FolioDocumento.h"
#include "sales/invoice/GuardadoDocumento.h"
#include "sales/invoice/ModFacturacion.h"
#include "sales/invoice/MovimientosFactura.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/receipts/Mod_Helper_Pagos20Impuestos.h"
#include "sales/receipts/ParcialidadesPago.h"

#include "core/base/BASE64.h"
#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "core/db/PasosEsquema.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "output/ConsultaImpresion.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;
using DatosFacturacion::FallarEn;
using namespace CapturasFactura;

using FilasComparadas::Filas;
using FilasComparadas::Texto;

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

void Poner(QComboBox *combo, const QString &texto)
{
    if (combo->isEditable())
        combo->setEditText(texto);
    else
        combo->setCurrentIndex(combo->findText(texto));
}

// The voucher's, the payment's and the receptor's fiscal boxes of Factura().
void LlenarComprobante(frmFacturacion &f)
{
    const DocumentoCapturado d = Factura();
    Poner(f.txtTipoDeComprobante, d.txtTipoDeComprobante);
    Poner(f.txtMetodoPago, d.txtMetodoPago);
    Poner(f.txtFormaPago, d.txtFormaPago);
    Poner(f.txtUsoCFDI, d.txtUsoCFDI);
    Poner(f.txtMoneda, d.txtMoneda);
    Poner(f.txtRegimenFiscalReceptor, d.txtRegimenFiscalReceptor);
    f.txtCodigoPostal->setText(d.txtCodigoPostal);
}

// The window holding Factura()'s document, its lines typed in, as the
// checks pass it: made from tickets, so no stock is checked.
void Llenar(frmFacturacion &f)
{
    const DocumentoCapturado d = Factura();
    LlenarComprobante(f);
    Poner(f.txtRFC, d.txtRFC);
    Poner(f.txtNombreCliente, d.txtNombreCliente);
    f.txtDireccion->setText(d.txtDireccion);
    f.IdClienteSeleccionado = d.IdClienteSeleccionado;
    f.MSFGFactura->setRowCount(3);
    for (int r = 0; r < d.lineas.size(); ++r)
        for (int c = 0; c < d.lineas.at(r).size(); ++c)
            ModMSFlexGrid::PonerCelda(f.MSFGFactura, r + 1, c, d.lineas.at(r).at(c));
    f.tdbSubtotal->setValor(d.tdbSubtotal);
    f.TDBTotalImpuestosTraslados->setValor(d.TDBTotalImpuestosTraslados);
    f.tdbTotal->setValor(d.tdbTotal);
    ModEstandar::PartidasFactura = 2;
    ModEstandar::RenglonesImpuestosFactura = 2;
    ModEstandar::FolioTempFactura = FolioTemp;
    ModMSFlexGrid::DocumentoDeTickets = true;
}

// The invoice window open and active, holding Llenar()'s document.
bool AbrirLlena(std::unique_ptr<frmFacturacion> &f)
{
    f = std::make_unique<frmFacturacion>();
    f->cmbDocumento->setCurrentText(u"Factura"_s);
    f->show();
    if (!QTest::qWaitForWindowActive(f.get()))
        return false;
    Llenar(*f);
    return true;
}

// The receptor and the payment of Recibo() typed into the window holding a
// receipt, invoice A-126 found by its folio on the payment's tab and
// 'pagado' of it paid, 'saldo' left.
void LlenarRecibo(frmFacturacion &f, const QString &pagado, const QString &saldo)
{
    const DocumentoCapturado d = Recibo();
    Poner(f.txtRFC, d.txtRFC);
    Poner(f.txtNombreCliente, d.txtNombreCliente);
    f.txtDireccion->setText(d.txtDireccion);
    f.IdClienteSeleccionado = d.IdClienteSeleccionado;
    Poner(f.txtRegimenFiscalReceptor, d.txtRegimenFiscalReceptor);
    f.txtCodigoPostal->setText(d.txtCodigoPostal);
    // The payment date typed in the box's own format, as the clerk reads it.
    QTest::mouseClick(f.DTPFechaPago->findChild<QLineEdit *>(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.DTPFechaPago));
    TeclearEnFoco(f.DTPFechaPago->locale().toString(d.DTPFechaPago, f.DTPFechaPago->displayFormat()));
    Poner(f.txtFormaDePagoP, d.txtFormaDePagoP);
    Poner(f.txtMonedaP, d.txtMonedaP);
    f.TDBTipoCambioP->setValor(d.TDBTipoCambioP);
    QVERIFY(f.CmdBuscarDR->isVisible());
    f.txtSerieDR->setText(u"A"_s);
    f.txtFolioDR->setText(u"126"_s);
    QTest::mouseClick(f.CmdBuscarDR, Qt::LeftButton);
    QCOMPARE(f.PartidaRecepPagos, qint16(1));
    QCOMPARE(ModMSFlexGrid::Celda(f.MSFlexGridRecepcion, 1, 2), u"126"_s);
    ModMSFlexGrid::PonerCelda(f.MSFlexGridRecepcion, 1, 8, pagado);
    ModMSFlexGrid::PonerCelda(f.MSFlexGridRecepcion, 1, 9, saldo);
    // As the paid document's editor leaves it.
    f.CalculaMontoPago();
}

qint64 Cuenta(const QString &tabla)
{
    return ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla);
}

// The rows of every table a save or its preview could touch.
QString Huella()
{
    QStringList cuentas;
    for (const char *tabla : {"FACTURAS",
                              "DETFAC",
                              "PAGOS_FAC",
                              "DETPAGOS_FAC",
                              "IMPUESTOS",
                              "COMP_RELACIONADOS",
                              "INFORMACIONGLOBAL",
                              "DATOSELECTRONICA",
                              "DATOS_RESPONSE",
                              "RECEPCION_PAGOS",
                              "PAGOS_DETDR",
                              "IMPUESTOS_PAGOS_DR",
                              "IMPUESTOS_TRASLADOSP",
                              "IMPUESTOS_RETENCIONESP",
                              "TOTALES_PAGOS",
                              "TICKET",
                              "DETTICKET",
                              "MOVTOS",
                              "DETAMOVTOS",
                              "EXISTENCIAS",
                              "TEMP_IMPUESTOS",
                              "TEMP_IMPUESTOS_PAGOS_DR",
                              "CLIENTES"})
        cuentas << QString::fromLatin1(tabla) + u" "_s + QString::number(Cuenta(QString::fromLatin1(tabla)));
    cuentas << Textos(u"SELECT EXISTENCIA FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s)
            << Textos(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s)
            << Textos(u"SELECT COALESCE(RegimenFiscalReceptor, '') FROM CLIENTES ORDER BY ID"_s);
    return cuentas.join(u'\n');
}

// A combo's key, as the save stores it.
QString ClaveDe(const QString &texto)
{
    return texto.section(u' ', 0, 0);
}

// A receipt paying 'pagado' of the document a search gave as 'renglon', its
// taxes (an invoice of the system's) in capture 'folioTemp'.
DocumentoCapturado ReciboDe(RenglonDocumentoPago renglon, const QString &pagado, qint32 folioTemp)
{
    DocumentoCapturado d = Recibo();
    renglon.pagado = Decimal::Leer(pagado);
    renglon.saldoInsoluto = renglon.parcialidad.saldoAnterior - renglon.pagado;
    d.documentosPago = {renglon.Celdas()};
    d.TDBMontoP = renglon.pagado;
    d.FolioTempImpPagos = folioTemp;
    return d;
}

// Invoice A-126 (116, never paid) as the folio search adds it to a receipt
// now, its taxes loaded into capture 'folioTemp'; an empty row when the
// search or the load failed.
RenglonDocumentoPago BuscarA126(qint32 folioTemp)
{
    const BusquedaDocumentoPago busqueda = BuscarFacturaPorFolio(u"S1"_s, u"A"_s, u"126"_s);
    ErrorBD error;
    if (!busqueda.renglon ||
        !Mod_Helper_Pagos20::CargaImpuestosFacturaDR(u"A"_s, 126, folioTemp, 1, 1, &error))
        return {};
    return *busqueda.renglon;
}

// The partial payments the receipts not cancelled stored for a document, as
// "partiality|previous balance|unpaid balance", in the receipts' order.
QStringList Parcialidades(const QString &condicion, const QVariantList &valores)
{
    QStringList filas;
    for (const QStringList &fila : Filas(u"SELECT P.NUMPARCIALIDAD, P.IMPSALDOANT, P.IMPSALDOINSOLUTO "
                                         u"FROM PAGOS_DETDR P WHERE "_s +
                                             condicion + u" ORDER BY P.SERIE, P.FOLIO"_s,
                                         valores))
        filas << fila.at(0).section(u'=', 1) + u'|' + fila.at(1).section(u'=', 1) + u'|' +
                     fila.at(2).section(u'=', 1);
    return filas;
}

// What a preview cannot print yet: the seal, the stamp and the date the
// save gives the document.
bool DeLaEmision(const QString &columna)
{
    static const QStringList columnas = {u"FECHA"_s,          u"IMGCBBPAC"_s,  u"sellosat"_s, u"UUID"_s,
                                         u"FECHATIMBRADO"_s,  u"anioaprob"_s,  u"noaprob"_s,  u"aniono"_s,
                                         u"CADENATIMBRE"_s,   u"CADENAORIG"_s, u"sello"_s,    u"certi"_s,
                                         u"certificadoSAT"_s, u"certificado"_s};
    return columnas.contains(columna);
}

// A print value as a layout shows it: numbers (and the cancelled flag) by
// value, whatever type the window or the engine gave them.
QString ValorImpreso(const QVariant &v)
{
    if (v.isNull())
        return u"<nulo>"_s;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? u"1"_s : u"0"_s;
    const bool numero = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                        v.typeId() == QMetaType::Double || v.metaType() == QMetaType::fromType<Decimal>();
    return numero ? NumeroDeValor(v)->Normalizado().Texto() : v.toString();
}

} // namespace

class tst_GuardadoDocumento : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void porClase_data();
    void porClase();
    void fechaConServidorEnUtc_data() { AgregarMotores(); }
    void fechaConServidorEnUtc();
    void recibo_data() { AgregarMotores(); }
    void recibo();
    void parcialidades_data() { AgregarMotores(); }
    void parcialidades();
    void parcialidadOtraEstacion_data() { AgregarMotores(); }
    void parcialidadOtraEstacion();
    void limiteDeCreditoOtraEstacion_data() { AgregarMotores(); }
    void limiteDeCreditoOtraEstacion();
    void foliosPorSerie_data() { AgregarMotores(); }
    void foliosPorSerie();
    void antesDeEmpezar_data();
    void antesDeEmpezar();
    void deshacer_data();
    void deshacer();
    void timbre_data();
    void timbre();
    void vistaPrevia_data() { AgregarMotores(); }
    void vistaPrevia();
    void vistaPreviaRecibo_data() { AgregarMotores(); }
    void vistaPreviaRecibo();
    void filasImpresionVistaPrevia_data();
    void filasImpresionVistaPrevia();
    void ventana_data();
    void ventana();
    void cantidadTecleada_data();
    void cantidadTecleada();
    void clienteTrasGlobal_data() { AgregarMotores(); }
    void clienteTrasGlobal();
    void dolaresSinTipoCambio_data() { AgregarMotores(); }
    void dolaresSinTipoCambio();
    void desvioAntesDeGenerar_data() { DesviosEncabezado::AgregarCasos(); }
    void desvioAntesDeGenerar();
    void recibosSeguidos_data() { AgregarMotores(); }
    void recibosSeguidos();
    void fechaPagoTecleada_data();
    void fechaPagoTecleada();
    void fechaPagoCorregida_data() { FechaCorregida::AgregarCasos(); }
    void fechaPagoCorregida();
    void indices_data() { AgregarMotores(); }
    void indices();

private:
    // A receipt of $40.00 and $76.00 over two invoices, shown and active;
    // nothing when it could not be filled (the test failed).
    std::unique_ptr<frmFacturacion> AbrirRecibo();
    // The payment date the receipt generated (folio 6) stores.
    static QDate FechaPagoGuardada();

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    QStringList m_impresos;
};
KANTELO_PRUEBA(tst_GuardadoDocumento)

void tst_GuardadoDocumento::initTestCase()
{
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_GuardadoDocumento::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(CapturasFactura::PrepararCaso(m_base, motor, m_salida));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    FabricaTimbres::InstalarTimbrado();
    m_impresos.clear();
    const auto grabar = [this](const QString &driver) {
        return [this, driver](const FilasDocumento &filas, const Reporte::Impresion &i, ErrorBD &) {
            m_impresos << driver + u" "_s + i.serie + u"-"_s + QString::number(i.folio) + u" opcion "_s +
                              QString::number(i.opcion) + (i.IsPreview ? u" vista"_s : QString()) +
                              (i.MustStateOpen ? u" abierta"_s : QString()) + u" "_s +
                              filas.tablas.keys().join(u',');
            return true;
        };
    };
    Reporte::TraeConsultaImpresion = [](const QString &serie, qint32 folio, const QString &tabla,
                                        const QString &, FilasDocumento &filas, ErrorBD &) {
        filas.Tabla(tabla).columnas = {u"SERIE"_s, u"FOLIO"_s};
        filas.Tabla(tabla).filas = {{serie, folio}};
        return true;
    };
    Reporte::ImprimeFactura = grabar(u"factura"_s);
    Reporte::ImprimeReciboPago = grabar(u"recibo"_s);
}

void tst_GuardadoDocumento::cleanup()
{
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeFactura = nullptr;
    Reporte::ImprimeReciboPago = nullptr;
    FabricaCfdi::TerminarCaso();
    m_mensajes.reset();
    m_base.Limpiar();
}

// What each kind writes, column by column where the kind decides it.
void tst_GuardadoDocumento::porClase_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QStringList>("encabezado"); // SALDO, SERIEANTERIOR, FOLIOANTERIOR
    QTest::addColumn<QStringList>("afuera");     // tickets, movements, ticket marks
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Paid in cash: its cash ticket (the next after ticket 5), linked.
        QTest::newRow(NombreFila(motor, "contado"))
            << motor << u"contado"_s << QStringList{u"0"_s, u"Ticket"_s, u"6"_s}
            << QStringList{u"TICKET 6"_s, u"DETTICKET 2"_s, u"MOVTOS 1"_s, u"DETAMOVTOS 2"_s, u"marcas "_s};
        QTest::newRow(NombreFila(motor, "credito"))
            << motor << u"credito"_s << QStringList{u"290"_s, QString(), u"0"_s}
            << QStringList{u"TICKET 5"_s, u"DETTICKET 0"_s, u"MOVTOS 1"_s, u"DETAMOVTOS 2"_s, u"marcas "_s};
        QTest::newRow(NombreFila(motor, "de tickets"))
            << motor << u"tickets"_s << QStringList{u"0"_s, u"Ticket"_s, u"0"_s}
            << QStringList{u"TICKET 5"_s, u"DETTICKET 0"_s, u"MOVTOS 0"_s, u"DETAMOVTOS 0"_s,
                           u"marcas 2,4"_s};
        QTest::newRow(NombreFila(motor, "global de tickets"))
            << motor << u"global"_s << QStringList{u"0"_s, u"Ticket"_s, u"0"_s}
            << QStringList{u"TICKET 5"_s, u"DETTICKET 0"_s, u"MOVTOS 0"_s, u"DETAMOVTOS 0"_s,
                           u"marcas 2,4"_s};
        QTest::newRow(NombreFila(motor, "global tecleada"))
            << motor << u"globalSinCasilla"_s << QStringList{u"290"_s, QString(), u"0"_s}
            << QStringList{u"TICKET 5"_s, u"DETTICKET 0"_s, u"MOVTOS 0"_s, u"DETAMOVTOS 0"_s, u"marcas "_s};
    }
}

void tst_GuardadoDocumento::porClase()
{
    QFETCH(QString, clase);
    QFETCH(QStringList, encabezado);
    QFETCH(QStringList, afuera);
    for (int folio = 1; folio <= 5; ++folio) {
        DatosTicket t;
        t.folio = folio;
        QVERIFY(crearTicket(t));
    }
    DocumentoCapturado d = Factura(clase == u"credito"_s || clase == u"globalSinCasilla"_s ? 30 : 0);
    if (clase == u"tickets"_s || clase == u"global"_s) {
        d.lineas = {Linea(u"A1"_s, u"Monitor 24"_s, u"2"_s, u"100"_s, u"200.00"_s, 1, u"2"_s),
                    Linea(u"S1"_s, u"Instalación"_s, u"1"_s, u"50"_s, u"50.00"_s, 2, u"4"_s)};
        d.DocumentoDeTickets = clase == u"tickets"_s;
    }
    if (clase == u"global"_s || clase == u"globalSinCasilla"_s)
        CapturasFactura::HacerGlobal(d, clase == u"global"_s);
    d.chkTipoRelacion = true;
    d.txtTipoRelacion = u"04 - Sustitución de los CFDI previos"_s;
    d.relacionados = {u"5FB2822E-396D-4725-8521-CDC4BDD20CCA"_s};
    d.PartidaRelacionados = 1;

    const ResultadoGuardado r = GuardarDocumento(d, u"A"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QVERIFY2(!r.errorDespues.hay(), qPrintable(r.errorDespues.descripcion()));
    QCOMPARE(r.folio, 127);
    QCOMPARE(r.tabla, u"FACTURAS"_s);
    QVERIFY(r.timbrado);
    QVERIFY(m_mensajes->textos().isEmpty());

    const QVariantList clave{u"A"_s, 127};
    const QString cliente =
        u"CLIENTE="_s + (d.EsGlobal() ? QString() : QString::number(d.IdClienteSeleccionado));
    QCOMPARE(
        Filas(u"SELECT SALDO, SERIEANTERIOR, FOLIOANTERIOR FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"_s,
              clave),
        (QList<QStringList>{{u"SALDO="_s + encabezado.at(0), u"SERIEANTERIOR="_s + encabezado.at(1),
                             u"FOLIOANTERIOR="_s + encabezado.at(2)}}));
    QCOMPARE(Textos(u"SELECT VERSIONCFDI FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"_s, clave),
             QStringList{u"4.0"_s});
    // Typed as its columns, the apostrophe kept, the texts normalised.
    QCOMPARE(
        Filas(u"SELECT CLIENTE, DIRECCION, COLONIA, PLAZO, PORCENTAJEIVA, IMPUESTOPARTIDA, ALMACEN, "
              u"GENFACTURA, "
              u"NOMVENDEDOR, COMPLEMENTO, METODOPAGO, USOCFDI, PAGARE, DONDE "
              u"FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"_s,
              clave),
        (QList<QStringList>{{cliente, u"DIRECCION=CALLE O'DONNELL 5"_s, u"COLONIA=Centro"_s,
                             u"PLAZO="_s + d.tdbPlazo.Texto(), u"PORCENTAJEIVA=16"_s, u"IMPUESTOPARTIDA=0"_s,
                             u"ALMACEN=1"_s, u"GENFACTURA=A"_s, u"NOMVENDEDOR=CAJERO"_s, u"COMPLEMENTO="_s,
                             u"METODOPAGO=PUE"_s, u"USOCFDI="_s + ClaveDe(d.txtUsoCFDI), u"PAGARE=3/30"_s,
                             u"DONDE=CAJA1"_s}}));
    QCOMPARE(
        Filas(u"SELECT PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, PRECIO, IMPORTE, COSTO, CONTROL, "
              u"CLAVEPRODSERV, "
              u"CLAVEUNIDAD, OBJETOIMP FROM DETFAC WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA"_s,
              clave),
        (QList<QStringList>{{u"PARTIDA=1"_s, u"ARTICULO=A1"_s, u"DESCRIPCION=Monitor 24"_s, u"CANTIDAD=2"_s,
                             u"PRECIO=100"_s, u"IMPORTE=200"_s, u"COSTO=40"_s, u"CONTROL=1"_s,
                             u"CLAVEPRODSERV=43211500"_s, u"CLAVEUNIDAD=H87"_s, u"OBJETOIMP=02"_s},
                            {u"PARTIDA=2"_s, u"ARTICULO=S1"_s, u"DESCRIPCION=InstalaciÓn"_s, u"CANTIDAD=1"_s,
                             u"PRECIO=50"_s, u"IMPORTE=50"_s, u"COSTO=40"_s, u"CONTROL=2"_s,
                             u"CLAVEPRODSERV=43211500"_s, u"CLAVEUNIDAD=H87"_s, u"OBJETOIMP=02"_s}}));
    QCOMPARE(Textos(u"SELECT CONTROL FROM IMPUESTOS WHERE SERIE = ? AND FOLIO = ? ORDER BY CONTROL"_s, clave),
             (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(
        Textos(u"SELECT TIPORELACION || ' ' || UUID FROM COMP_RELACIONADOS WHERE SERIE = ? AND FOLIO = ?"_s,
               clave),
        QStringList{u"04 5FB2822E-396D-4725-8521-CDC4BDD20CCA"_s});
    const QList<QStringList> global{{u"SUCURSAL=S1"_s, u"PERIODICIDAD=04"_s, u"MESES=12"_s, u"AÑO=2026"_s}};
    QCOMPARE(
        Filas(
            u"SELECT SUCURSAL, PERIODICIDAD, MESES, Año FROM INFORMACIONGLOBAL WHERE SERIE = ? AND FOLIO = ?"_s,
            clave),
        d.EsGlobal() ? global : QList<QStringList>());
    const QStringList marcas = Textos(
        u"SELECT FOLIO FROM TICKET WHERE SERIEREFERENCIA = 'A' AND FOLIOREFERENCIA = 127 AND SERIE = 'A' "
        u"AND FOLIO < 6 ORDER BY FOLIO"_s);
    QCOMPARE((QStringList{u"TICKET "_s + QString::number(Cuenta(u"TICKET"_s)),
                          u"DETTICKET "_s + QString::number(Cuenta(u"DETTICKET"_s)),
                          u"MOVTOS "_s + QString::number(Cuenta(u"MOVTOS"_s)),
                          u"DETAMOVTOS "_s + QString::number(Cuenta(u"DETAMOVTOS"_s)),
                          u"marcas "_s + marcas.join(u',')}),
             afuera);
    // The receptor's regime stays on the chosen customer alone.
    QCOMPARE(Textos(u"SELECT COALESCE(RegimenFiscalReceptor, '-') FROM CLIENTES WHERE ID = ?"_s,
                    {DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s)}),
             QStringList{d.EsGlobal() ? u"-"_s : u"601"_s});

    // The file is the CFDI as issued, accepted by the authority's tools.
    const QString ruta = QDir(m_salida->path()).filePath(u"A127.xml"_s);
    QVERIFY(QFile::exists(ruta));
    QCOMPARE(Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave)
                 .toByteArray(),
             FabricaTimbres::LeerArchivo(ruta));
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"A"_s, 127, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QCOMPARE(m_impresos, QStringList{u"factura A-127 opcion 1 FACTURAS"_s});
}

// A workstation in Mexico City on a server kept in UTC: the invoice's date,
// the CFDI's Fecha and the sealed original string carry the workstation's
// clock, and the file still passes the authority's tools.
void tst_GuardadoDocumento::fechaConServidorEnUtc()
{
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    QVERIFY(ZonaHorariaPrueba::ServidorEnUtc(m_base));
    const QDateTime antes = ZonaHorariaPrueba::Reloj();
    const ResultadoGuardado r = GuardarDocumento(Factura(), u"A"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    const QVariantList clave{u"A"_s, r.folio};
    const QDateTime fecha =
        ModEstandar::LeerFecha(Valor(u"SELECT FECHA FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"_s, clave));
    // Dated four minutes early, for a clock a little ahead of the authority's.
    const QString fuera = ZonaHorariaPrueba::FueraDelReloj(fecha.addSecs(4 * 60), antes);
    QVERIFY2(fuera.isEmpty(), qPrintable(fuera));

    const QString ruta = QDir(m_salida->path()).filePath(u"A"_s + QString::number(r.folio) + u".xml"_s);
    const QString xml = QString::fromUtf8(FabricaTimbres::LeerArchivo(ruta));
    const QString fechaCfdi = fecha.toString(u"yyyy-MM-ddThh:mm:ss"_s);
    QVERIFY2(xml.contains(u" Fecha=\""_s + fechaCfdi + u'"'),
             qPrintable(fechaCfdi + u"\n"_s + xml.left(600)));
    const QString cadena =
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString();
    QVERIFY2(cadena.contains(u'|' + fechaCfdi + u'|'), qPrintable(fechaCfdi + u"\n"_s + cadena));
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"A"_s, r.folio, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

// A receipt: its header without the invoice columns, its one concept line,
// its payment's rows and the Pagos 2.0 file.
void tst_GuardadoDocumento::recibo()
{
    ErrorBD error;
    QVERIFY2(Mod_Helper_Pagos20::CargaImpuestosFacturaDR(u"A"_s, 126, FolioTempPagos, 1, 1, &error),
             qPrintable(error.descripcion()));
    const ResultadoGuardado r = GuardarDocumento(Recibo(), u"P"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(r.folio, 6);
    QCOMPARE(r.tabla, u"PAGOS_FAC"_s);
    const QVariantList clave{u"P"_s, 6};
    // A "P - Pago" voucher carries no amounts.
    QCOMPARE(Filas(u"SELECT SUBTOTAL, TOTAL, COMPLEMENTO, TIPODECOMPROBANTE, GENFACTURA "
                   u"FROM PAGOS_FAC WHERE SERIE = ? AND FOLIO = ?"_s,
                   clave),
             (QList<QStringList>{{u"SUBTOTAL=0"_s, u"TOTAL=0"_s, u"COMPLEMENTO=CRPagos2.0"_s,
                                  u"TIPODECOMPROBANTE=P"_s, u"GENFACTURA=A"_s}}));
    QCOMPARE(
        Filas(u"SELECT PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, UNIDAD, IMPORTE, CONTROL, CLAVEPRODSERV, "
              u"CLAVEUNIDAD, OBJETOIMP FROM DETPAGOS_FAC WHERE SERIE = ? AND FOLIO = ?"_s,
              clave),
        (QList<QStringList>{{u"PARTIDA=1"_s, u"ARTICULO="_s, u"DESCRIPCION=Pago"_s, u"CANTIDAD=1"_s,
                             u"UNIDAD=ACT"_s, u"IMPORTE=0"_s, u"CONTROL=0"_s, u"CLAVEPRODSERV=84111506"_s,
                             u"CLAVEUNIDAD=ACT"_s, u"OBJETOIMP=01"_s}}));
    for (const char *tabla : {"RECEPCION_PAGOS", "PAGOS_DETDR", "TOTALES_PAGOS", "IMPUESTOS_TRASLADOSP"})
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabla) +
                                 u" WHERE SERIE = ? AND FOLIO = ?"_s,
                             clave),
                 1);
    const QString ruta = QDir(m_salida->path()).filePath(u"P6.xml"_s);
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"P"_s, 6, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QCOMPARE(m_impresos, QStringList{u"recibo P-6 opcion 1 PAGOS_FAC"_s});
}

// A receipt's partiality and previous balance are looked at again in its
// save, against every saved receipt not cancelled, stamped or not: a second
// receipt captured before the first was stamped is refused with the receipt
// that holds the balance, to be stamped or cancelled first, and leaves
// nothing; captured again once it is stamped, it goes on from it. The
// stored partialities of an invoice run 1, 2, 3. A document given by its
// fiscal folio alone is followed by that folio, and refused in the cash
// box's words.
void tst_GuardadoDocumento::parcialidades()
{
    // The stamp comes when the test says.
    Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &, int) { return false; };
    const auto timbrar = [](int folio) {
        return Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = 'P' AND FOLIO = ?"_s,
                        {QString(u"U-P"_s + QString::number(folio)), folio});
    };
    const QString cambio = ModAbonos::MensajeSaldoCambio(u"A"_s, 126);
    QCOMPARE(cambio, u"El saldo de la factura A-126 cambió, busque de nuevo las facturas del cliente"_s);

    ResultadoGuardado r =
        GuardarDocumento(ReciboDe(BuscarA126(FolioTempPagos), u"40"_s, FolioTempPagos), u"P"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(r.folio, 6);
    // The search reads stamped receipts only: it offers the first
    // partiality again, which the save refuses.
    const RenglonDocumentoPago repetida = BuscarA126(FolioTempPagos + 1);
    QCOMPARE(repetida.parcialidad.numero, 1);
    const QString antes = Huella();
    r = GuardarDocumento(ReciboDe(repetida, u"30"_s, FolioTempPagos + 1), u"P"_s, false);
    QVERIFY(!r.guardado);
    QCOMPARE(r.mensaje, u"El saldo de la factura A-126 está en el Recibo de Pago P-6, que no está timbrado; "
                        u"timbre o cancele primero ese recibo"_s);
    QCOMPARE(r.icono, Mensajes::Icono::Exclamacion);
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.folio, 0);
    QCOMPARE(Huella(), antes);

    QVERIFY(timbrar(6));
    r = GuardarDocumento(ReciboDe(BuscarA126(FolioTempPagos + 2), u"30"_s, FolioTempPagos + 2), u"P"_s,
                         false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QVERIFY(timbrar(r.folio));
    r = GuardarDocumento(ReciboDe(BuscarA126(FolioTempPagos + 3), u"46"_s, FolioTempPagos + 3), u"P"_s,
                         false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(Parcialidades(u"P.SERIEF = 'A' AND P.FOLIOF = 126"_s, {}),
             (QStringList{u"1|116|76"_s, u"2|76|46"_s, u"3|46|0"_s}));

    // A CFDI from outside: the user gives its balance; two receipts of it
    // captured before either was saved.
    const auto externo = [] {
        const BusquedaDocumentoPago b = BuscarDocumentoPorUUID(u"S1"_s, u"EXTERNO-1"_s);
        RenglonDocumentoPago renglon = b.renglon.value_or(RenglonDocumentoPago{});
        renglon.monedaDR = u"MXN"_s;
        renglon.tipoCambioDR = u"1"_s;
        renglon.metodoPagoDR = u"PPD"_s;
        if (renglon.parcialidad.numero == 1)
            renglon.parcialidad.saldoAnterior = 500;
        return renglon;
    };
    const RenglonDocumentoPago primera = externo();
    const RenglonDocumentoPago segunda = externo();
    QCOMPARE(primera.folio, u"0"_s);
    r = GuardarDocumento(ReciboDe(primera, u"100"_s, FolioTempPagos + 4), u"P"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    r = GuardarDocumento(ReciboDe(segunda, u"100"_s, FolioTempPagos + 5), u"P"_s, false);
    QVERIFY(!r.guardado);
    QCOMPARE(r.mensaje,
             u"El saldo de la factura EXTERNO-1 cambió, busque de nuevo las facturas del cliente"_s);
    // Its receipts count stamped or not: the next capture goes on from the first.
    r = GuardarDocumento(ReciboDe(externo(), u"100"_s, FolioTempPagos + 6), u"P"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(Parcialidades(u"P.IDDOCUMENTO = 'EXTERNO-1'"_s, {}),
             (QStringList{u"1|500|400"_s, u"2|400|300"_s}));
    QVERIFY(m_mensajes->textos().isEmpty());
}

// Two workstations pay A-126 from captures made before either saved: the
// other's receipt is held uncommitted while this save waits for the
// receipts' lock, then this one is refused, pointed to the other's receipt
// not yet stamped, and stores nothing.
void tst_GuardadoDocumento::parcialidadOtraEstacion()
{
    Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &, int) { return false; };
    const RenglonDocumentoPago renglon = BuscarA126(FolioTempPagos);
    QCOMPARE(renglon.parcialidad.numero, 1);
    ResultadoGuardado r;
    {
        OtraEstacion otra(m_base, [](QSqlDatabase &db) {
            QSqlQuery recibo(db);
            QSqlQuery documento(db);
            return recibo.exec(
                       u"INSERT INTO PAGOS_FAC (SUCURSAL, SERIE, FOLIO, CANCELADA) VALUES ('S1', 'P', 6, 0)"_s) &&
                   documento.exec(
                       u"INSERT INTO PAGOS_DETDR (SERIE, FOLIO, PARTIDA, IDDOCUMENTO, SERIEF, FOLIOF, "
                       u"NUMPARCIALIDAD, IMPSALDOANT, IMPPAGADO, IMPSALDOINSOLUTO) "
                       u"VALUES ('P', 6, 1, 'U-126', 'A', 126, 1, 116, 16, 100)"_s);
        });
        QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla()));
        otra.Pedir();
        r = GuardarDocumento(ReciboDe(renglon, u"40"_s, FolioTempPagos), u"P"_s, false);
        QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
        if (m_base.motor == u"pg"_s)
            QVERIFY2(otra.SeVioEsperar(), "no esperó a la otra estación");
    }
    QVERIFY(!r.guardado);
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.mensaje, Mod_Helper_Pagos20::MensajeSaldoEnRecibo(u"A"_s, 126, u"P"_s, 6));
    QCOMPARE(Parcialidades(u"P.SERIEF = 'A' AND P.FOLIOF = 126"_s, {}), QStringList{u"1|116|100"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PAGOS_FAC WHERE SERIE = 'P' AND FOLIO > 5"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM RECEPCION_PAGOS"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'P' AND FOLIO > 5"_s), 0);
}

// Two credit invoices of 290 for a customer whose limit is 500: the
// window's check lets this one through while another workstation's is
// still being saved; the save, once the other commits, checks the limit
// again under the customer's lock and refuses it with the window's words,
// in a plain box.
void tst_GuardadoDocumento::limiteDeCreditoOtraEstacion()
{
    const qint32 cliente = DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s);
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET LIMITEDECREDITO = 500 WHERE ID = ?"_s, {cliente}));
    std::unique_ptr<frmFacturacion> f;
    QVERIFY(AbrirLlena(f));
    // A credit invoice of its own lines: the stock is checked, and it
    // leaves the customer a balance.
    ModMSFlexGrid::DocumentoDeTickets = false;
    f->tdbPlazo->setValor(Decimal(30));
    m_mensajes->limpiar();
    {
        OtraEstacion otra(m_base, [cliente](QSqlDatabase &db) {
            QSqlQuery factura(db);
            factura.prepare(
                u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, PLAZO, TOTAL, SALDO, CANCELADA) "
                u"VALUES ('S1', 'A', 127, ?, 30, 290, 290, 0)"_s);
            factura.addBindValue(QString::number(cliente));
            QSqlQuery regimen(db);
            regimen.prepare(u"UPDATE CLIENTES SET REGIMENFISCALRECEPTOR = '601' WHERE ID = ?"_s);
            regimen.addBindValue(cliente);
            return factura.exec() && regimen.exec();
        });
        QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla()));
        // The other invoice is not committed yet: this one fits.
        QVERIFY(!f->ExcedeLimiteCredito(cliente));
        otra.Pedir();
        QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
        QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
        if (m_base.motor == u"pg"_s)
            QVERIFY2(otra.SeVioEsperar(), "no esperó a la otra estación");
    }
    const QString limite = u"El Limite de Credito del Clientes es $500 y cuenta con un saldo de $580"_s;
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | "_s + limite});
    QCOMPARE(Textos(u"SELECT CAST(FOLIO AS VARCHAR(10)) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO > 126"_s),
             QStringList{u"127"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 127"_s), 0);
    QCOMPARE(f->FolioActual, 0);
    QCOMPARE(ModEstandar::PartidasFactura, 2);
    ModEstandar::PartidasFactura = 0;
    ModMSFlexGrid::DocumentoDeTickets = false;
}

// A series numbers its documents across branches; another series starts at
// 1; tickets number across branches too.
void tst_GuardadoDocumento::foliosPorSerie()
{
    for (int folio = 1; folio <= 5; ++folio) {
        DatosTicket t;
        t.folio = folio;
        QVERIFY(crearTicket(t));
    }
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, REGIMEN, CP, RUTAFACT) "
                     u"VALUES ('S2', 'A', '601', '64000', ?)"_s,
                     {m_salida->path()}));
    DocumentoCapturado segunda = Factura();
    segunda.cmbSucursal = u"S2"_s;
    ResultadoGuardado r = GuardarDocumento(segunda, u"A"_s, true);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(r.folio, 127);
    QCOMPARE(
        Textos(
            u"SELECT SUCURSAL || ' ' || CAST(FOLIO AS VARCHAR(10)) FROM TICKET WHERE FOLIOREFERENCIA = 127"_s),
        QStringList{u"S2 6"_s});
    r = GuardarDocumento(Factura(), u"A"_s, true);
    QCOMPARE(r.folio, 128);
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEFACTURA = 'B' WHERE SUCURSAL = 'S2'"_s));
    r = GuardarDocumento(segunda, u"B"_s, true);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(r.folio, 1);
    QCOMPARE(Textos(u"SELECT SUCURSAL || ' ' || SERIE || '-' || CAST(FOLIO AS VARCHAR(10)) FROM FACTURAS "
                    u"WHERE FOLIO IN (1, 127, 128) ORDER BY SERIE, FOLIO"_s),
             (QStringList{u"S2 A-127"_s, u"S1 A-128"_s, u"S2 B-1"_s}));
}

// What is missing before the save begins stops it there: nothing written,
// no folio taken.
void tst_GuardadoDocumento::antesDeEmpezar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("falta");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "certificado")) << motor << u"certificado"_s;
        QTest::newRow(NombreFila(motor, "concepto FAC-")) << motor << u"concepto"_s;
        // The branch's credit notes are numbered in NC: no invoice may be.
        QTest::newRow(NombreFila(motor, "serie de otra clase")) << motor << u"serie"_s;
    }
}

void tst_GuardadoDocumento::antesDeEmpezar()
{
    QFETCH(QString, falta);
    QString esperado = u"La serie NC ya es de notas de crédito en la sucursal S1"_s;
    if (falta == u"certificado"_s) {
        QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
        esperado = MensajeSinCertificado;
    } else if (falta == u"concepto"_s) {
        QVERIFY(Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s));
        esperado = RevisarConceptoMovimiento();
        QVERIFY(!esperado.isEmpty());
    }
    const QString antes = Huella();
    const ResultadoGuardado r = GuardarDocumento(Factura(30), falta == u"serie"_s ? u"NC"_s : u"A"_s, true);
    QVERIFY(!r.guardado);
    QCOMPARE(r.mensaje, esperado);
    QCOMPARE(r.folio, 0);
    QCOMPARE(Huella(), antes);
    QVERIFY(m_impresos.isEmpty());
    // An invoice made from tickets moves no stock and needs no concept.
    if (falta == u"concepto"_s) {
        QVERIFY(crearTicket());
        DocumentoCapturado d = Factura();
        d.DocumentoDeTickets = true;
        d.lineas[0][ColLinea::Almacen] = u"1"_s;
        d.lineas[0][ColLinea::FolioReferencia] = u"1"_s;
        QVERIFY(GuardarDocumento(d, u"A"_s, false).guardado);
    }
}

// A failure at any step gives the whole save up: no row of it remains, the
// stock, tickets, concept folio and customers are as they were, no file is
// written and nothing prints.
void tst_GuardadoDocumento::deshacer_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("evento");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[tabla, evento] :
             {std::pair{"FACTURAS", "INSERT"}, std::pair{"DETFAC", "INSERT"},
              std::pair{"IMPUESTOS", "INSERT"}, std::pair{"COMP_RELACIONADOS", "INSERT"},
              std::pair{"EXISTENCIAS", "INSERT"}, std::pair{"TICKET", "INSERT"},
              std::pair{"DETAMOVTOS", "INSERT"}, std::pair{"EXISTENCIAS", "UPDATE"},
              std::pair{"CONCEPTOS", "UPDATE"}, std::pair{"CLIENTES", "UPDATE"},
              std::pair{"DATOSELECTRONICA", "INSERT"}, std::pair{"", "sello"},
              std::pair{"", "sello de otro RFC"}})
            QTest::newRow(NombreFila(motor, (std::string(tabla) + " " + evento).c_str()))
                << motor << QString::fromLatin1(tabla) << QString::fromLatin1(evento);
}

void tst_GuardadoDocumento::deshacer()
{
    QFETCH(QString, tabla);
    QFETCH(QString, evento);
    for (int folio = 1; folio <= 5; ++folio) {
        DatosTicket t;
        t.folio = folio;
        QVERIFY(crearTicket(t));
    }
    // The company's RFC changed under a save that no window checked: the seal
    // itself refuses the certificate of another taxpayer.
    const bool otroRFC = evento == u"sello de otro RFC"_s;
    if (otroRFC)
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = 'XIA190128J61'"_s));
    else if (tabla.isEmpty())
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET CONTRAS = ?"_s, {BASE64::CodificarBase64(u"otra"_s)}));
    else
        QVERIFY(FallarEn(tabla, evento));
    DocumentoCapturado d = Factura();
    d.chkTipoRelacion = true;
    d.txtTipoRelacion = u"04 - Sustitución de los CFDI previos"_s;
    d.relacionados = {u"5FB2822E-396D-4725-8521-CDC4BDD20CCA"_s};
    const QString antes = Huella();
    const ResultadoGuardado r = GuardarDocumento(d, u"A"_s, true);
    QVERIFY(!r.guardado);
    QVERIFY(r.error.hay() || !r.mensaje.isEmpty());
    if (otroRFC) {
        // Told after the save has let go of its locks, not inside it.
        QCOMPARE(m_mensajes->textos(), QStringList());
        QCOMPARE(r.error.descripcion(), u"EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE\n"
                                        u"RFC del certificado de sello: EKU9003173C9\n"
                                        u"RFC de la empresa: XIA190128J61"_s);
    }
    QCOMPARE(r.folio, 0);
    QCOMPARE(Huella(), antes);
    QVERIFY(QDir(m_salida->path()).isEmpty());
    QVERIFY(m_impresos.isEmpty());
}

// A stamp refused after the commit undoes nothing: the document stays
// sealed, unstamped, marked and printed; a printout that fails is reported
// apart from the save.
void tst_GuardadoDocumento::timbre_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("timbrar");
    QTest::addColumn<bool>("imprimir");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "timbre rechazado")) << motor << false << true;
        QTest::newRow(NombreFila(motor, "impresion fallida")) << motor << true << false;
    }
}

void tst_GuardadoDocumento::timbre()
{
    QFETCH(bool, timbrar);
    QFETCH(bool, imprimir);
    // What the header says while the stamp is asked for, after the commit.
    QStringList marcaAlTimbrar;
    Mod_MultiPac::TimbrarMultiPac = [&marcaAlTimbrar, timbrar](const QString &archivo, const QString &serie,
                                                               int folio) {
        marcaAlTimbrar =
            Textos(u"SELECT GENFACTURA FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio});
        if (!timbrar)
            return false;
        const QString timbre = FabricaTimbres::Timbre(archivo);
        return !timbre.isEmpty() &&
               Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                        {FabricaTimbres::Opciones().uuid, timbre, serie, folio});
    };
    if (!imprimir)
        Reporte::ImprimeFactura = [](const FilasDocumento &, const Reporte::Impresion &, ErrorBD &error) {
            error = ErrorBD::Rechazo(u"sin impresora"_s);
            return false;
        };
    const ResultadoGuardado r = GuardarDocumento(Factura(30), u"A"_s, true);
    QVERIFY(r.guardado);
    QCOMPARE(r.timbrado, timbrar);
    QCOMPARE(r.errorDespues.descripcion(), imprimir ? QString() : u"sin impresora"_s);
    const QVariantList clave{u"A"_s, 127};
    QCOMPARE(Textos(u"SELECT GENFACTURA FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"_s, clave),
             QStringList{u"A"_s});
    QCOMPARE(marcaAlTimbrar, QStringList{u"A"_s});
    QCOMPARE(Valor(u"SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave)
                 .toString()
                 .isEmpty(),
             !timbrar);
    QCOMPARE(
        Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).isNull(),
        !timbrar);
    const QString fallo =
        RevisionCfdi::FalloDelArchivo(QDir(m_salida->path()).filePath(u"A127.xml"_s), u"A"_s, 127, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QCOMPARE(m_impresos, imprimir ? QStringList{u"factura A-127 opcion 1 FACTURAS"_s} : QStringList());

    // A document that never reached its stamping step is marked when a later
    // stamping runs, whatever it gives.
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET GENFACTURA = 'S' WHERE SERIE = ? AND FOLIO = ?"_s, clave));
    ErrorBD error;
    TimbrarDocumento(u"facturas"_s, u"S1"_s, u"A"_s, 127, nullptr, error);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(Textos(u"SELECT GENFACTURA FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"_s, clave),
             QStringList{u"A"_s});
}

// The preview writes nothing, prints the rows the generation then stores
// (dates and electronic values apart) and leaves the next folio to it.
void tst_GuardadoDocumento::vistaPrevia()
{
    DocumentoCapturado d = Factura(30);
    d.cmbDocumento = u"Factura Global"_s;
    d.txtPeriodicidad = u"04 - Mensual"_s;
    d.txtMeses = u"12 - Diciembre"_s;
    d.dtpAño = QDate(2026, 1, 1);
    d.chkTipoRelacion = true;
    d.txtTipoRelacion = u"04 - Sustitución de los CFDI previos"_s;
    d.relacionados = {u"5FB2822E-396D-4725-8521-CDC4BDD20CCA"_s};
    const QString antes = Huella();
    FilasDocumento filas;
    ErrorBD error;
    QVERIFY2(VistaPreviaDocumento(d, u"A"_s, filas, error), qPrintable(error.descripcion()));
    QCOMPARE(Huella(), antes);
    QCOMPARE(m_impresos,
             QStringList{
                 u"factura A-127 opcion 2 vista abierta COMP_RELACIONADOS,DATOSELECTRONICA,DETFAC,FACTURAS,"
                 u"IMPUESTOS,INFORMACIONGLOBAL"_s});
    QCOMPARE(Filas(filas.Buscar(u"DATOSELECTRONICA"_s), {u"SERIE"_s, u"FOLIO"_s}),
             (QList<QStringList>{{u"CADENAORIG="_s, u"SELLO="_s, u"CERTIFICADO="_s, u"UUID="_s,
                                  u"FECHATIMBRADO="_s, u"SELLOSAT="_s, u"CERTIFICADOSAT="_s}}));

    const ResultadoGuardado r = GuardarDocumento(d, u"A"_s, true);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(r.folio, 127);
    const QStringList sin{u"FECHA"_s, u"CUANDO"_s, u"GENFACTURA"_s};
    for (const auto &[tabla, orden] :
         {std::pair{u"FACTURAS"_s, u"FOLIO"_s}, std::pair{u"DETFAC"_s, u"PARTIDA"_s},
          std::pair{u"IMPUESTOS"_s, u"CONTROL, PARTIDA"_s}, std::pair{u"COMP_RELACIONADOS"_s, u"UUID"_s},
          std::pair{u"INFORMACIONGLOBAL"_s, u"FOLIO"_s}}) {
        const FilasInforme *compuesta = filas.Buscar(tabla);
        QVERIFY2(compuesta, qPrintable(tabla));
        QCOMPARE(Filas(u"SELECT "_s + compuesta->columnas.join(u", "_s) + u" FROM "_s + tabla +
                           u" WHERE SERIE = 'A' AND FOLIO = 127 ORDER BY "_s + orden,
                       {}, sin),
                 Filas(compuesta, sin));
    }
}

// A receipt's preview: its payment's rows too, and nothing written.
void tst_GuardadoDocumento::vistaPreviaRecibo()
{
    ErrorBD error;
    QVERIFY2(Mod_Helper_Pagos20::CargaImpuestosFacturaDR(u"A"_s, 126, FolioTempPagos, 1, 1, &error),
             qPrintable(error.descripcion()));
    const QString antes = Huella();
    FilasDocumento filas;
    QVERIFY2(VistaPreviaDocumento(Recibo(), u"P"_s, filas, error), qPrintable(error.descripcion()));
    QCOMPARE(Huella(), antes);
    QCOMPARE(m_impresos,
             QStringList{u"recibo P-6 opcion 2 vista abierta DATOSELECTRONICA,DETPAGOS_FAC,IMPUESTOS,"
                         u"IMPUESTOS_PAGOS_DR,IMPUESTOS_RETENCIONESP,IMPUESTOS_TRASLADOSP,PAGOS_DETDR,"
                         u"PAGOS_FAC,RECEPCION_PAGOS,TOTALES_PAGOS"_s});

    const ResultadoGuardado r = GuardarDocumento(Recibo(), u"P"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(r.folio, 6);
    const QStringList sin{u"FECHA"_s, u"CUANDO"_s, u"GENFACTURA"_s};
    for (const QString &tabla : {u"PAGOS_FAC"_s, u"DETPAGOS_FAC"_s, u"IMPUESTOS_TRASLADOSP"_s}) {
        const FilasInforme *compuesta = filas.Buscar(tabla);
        QVERIFY2(compuesta, qPrintable(tabla));
        QCOMPARE(Filas(u"SELECT "_s + compuesta->columnas.join(u", "_s) + u" FROM "_s + tabla +
                           u" WHERE SERIE = 'P' AND FOLIO = 6"_s,
                       {}, sin),
                 Filas(compuesta, sin));
    }
}

// The preview's composed tables print the rows the saved document then
// prints, but for the seal, the stamp and the date.
void tst_GuardadoDocumento::filasImpresionVistaPrevia_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("recibo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura")) << motor << false;
        QTest::newRow(NombreFila(motor, "recibo")) << motor << true;
    }
}

void tst_GuardadoDocumento::filasImpresionVistaPrevia()
{
    QFETCH(bool, recibo);
    RegistrarConversionesDecimal();
    ErrorBD error;
    if (recibo)
        QVERIFY2(Mod_Helper_Pagos20::CargaImpuestosFacturaDR(u"A"_s, 126, FolioTempPagos, 1, 1, &error),
                 qPrintable(error.descripcion()));
    const DocumentoCapturado d = recibo ? Recibo() : Factura(30);
    const QString serie = recibo ? u"P"_s : u"A"_s;

    // The preview's composition carries its print rows.
    FilasDocumento previa;
    QVERIFY2(ComponerVistaPrevia(d, serie, previa, error), qPrintable(error.descripcion()));
    const ResultadoGuardado r = GuardarDocumento(d, serie, true);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    FilasDocumento guardada;
    QVERIFY2(Reporte::LeerFilasDocumento(serie, r.folio, r.tabla, r.tablaDetalle, guardada, error),
             qPrintable(error.descripcion()));

    QCOMPARE(previa.impresion.columnas, guardada.impresion.columnas);
    QCOMPARE(previa.impresion.filas.size(), recibo ? 1 : 2);
    QCOMPARE(previa.impresion.filas.size(), guardada.impresion.filas.size());
    for (int c = 0; c < guardada.impresion.columnas.size(); ++c) {
        const QString columna = guardada.impresion.columnas.at(c);
        if (DeLaEmision(columna))
            continue;
        for (int f = 0; f < guardada.impresion.filas.size(); ++f) {
            const QString vista = ValorImpreso(previa.impresion.filas.at(f).at(c));
            const QString leida = ValorImpreso(guardada.impresion.filas.at(f).at(c));
            QVERIFY2(vista == leida,
                     qPrintable(u"%1, renglón %2: %3 en la vista, %4 guardada"_s.arg(columna).arg(f).arg(
                         vista, leida)));
        }
    }
    // Its amounts are exact numbers, as the saved document's are.
    for (const QString &columna : {u"TIPOCAMBIO"_s, u"total"_s, u"importe"_s, u"cantidad"_s, u"subtotal"_s})
        QCOMPARE(previa.impresion.Valor(0, columna).metaType(), QMetaType::fromType<Decimal>());
    // The preview has no stamp yet; the saved document prints the one it got.
    QCOMPARE(previa.impresion.Valor(0, u"CADENATIMBRE"_s), QVariant(u""_s));
    const QString timbre = guardada.Buscar(u"DATOSELECTRONICA"_s)->Valor(0, u"TIMBRADO"_s).toString();
    QVERIFY(!timbre.isEmpty());
    QCOMPARE(guardada.impresion.Valor(0, u"CADENATIMBRE"_s).toString(),
             QString::fromUtf8(FabricaTimbres::CadenaTimbre(timbre)));
}

// The window's commands: a committed save starts a new document; a save
// given up keeps the capture for the user to correct; a preview keeps it
// and writes nothing.
void tst_GuardadoDocumento::ventana_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "generada")) << motor << u"generada"_s;
        QTest::newRow(NombreFila(motor, "deshecha")) << motor << u"deshecha"_s;
        QTest::newRow(NombreFila(motor, "vista previa")) << motor << u"vista"_s;
    }
}

void tst_GuardadoDocumento::ventana()
{
    QFETCH(QString, caso);
    const auto generar = frmFacturacion::GenerarDocumento;
    const auto previa = frmFacturacion::VistaPreviaDocumento;
    QVERIFY(generar && previa);
    std::unique_ptr<frmFacturacion> f;
    QVERIFY(AbrirLlena(f));
    if (caso == u"deshecha"_s)
        QVERIFY(FallarEn(u"DETFAC"_s, u"INSERT"_s));
    const QString antes = Huella();
    CierreVentanaErrores errores;
    m_mensajes->limpiar();
    QTest::mouseClick(caso == u"vista"_s ? f->cmdPreview : f->cmdGenerar, Qt::LeftButton);

    QCOMPARE(errores.veces, caso == u"deshecha"_s ? 1 : 0);
    QCOMPARE(errores.descripcion.contains(u"falla de prueba"_s), caso == u"deshecha"_s);
    QCOMPARE(m_mensajes->textos(), caso == u"deshecha"_s
                                       ? QStringList{u"Ha ocurrido un error, intentelo nuevamente"_s}
                                       : QStringList());
    const bool guardada = caso == u"generada"_s;
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 127"_s),
             guardada ? 1 : 0);
    if (!guardada)
        QCOMPARE(Huella(), antes);
    QCOMPARE(ModEstandar::PartidasFactura, guardada ? 0 : 2);
    QCOMPARE(f->txtDireccion->text().isEmpty(), guardada);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ?"_s, {FolioTemp}),
             guardada ? 0 : 2);
    QCOMPARE(f->FolioActual, guardada ? 127 : 0);
    QCOMPARE(m_impresos.size(), caso == u"deshecha"_s ? 0 : 1);
    QVERIFY(f->cmdGenerar->isEnabled() && f->cmdPreview->isEnabled());
    ModEstandar::PartidasFactura = 0;
    ModMSFlexGrid::DocumentoDeTickets = false;
}

void tst_GuardadoDocumento::cantidadTecleada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("conTab"); // else a click on the search box
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "tabulador")) << motor << true;
        QTest::newRow(NombreFila(motor, "clic en la búsqueda")) << motor << false;
    }
}

// Line 1's quantity 3 with Enter, then line 2's quantity typed and left by
// Tab or by a click on another control: line 2 receives what was typed,
// never the 3 the box held for line 1, nor does the box stay open over a
// cell that keeps its old quantity; the invoice generated stores it.
void tst_GuardadoDocumento::cantidadTecleada()
{
    QFETCH(bool, conTab);
    const auto restaurar = qScopeGuard([] {
        ModEstandar::PartidasFactura = 0;
        ModMSFlexGrid::DocumentoDeTickets = false;
    });
    std::unique_ptr<frmFacturacion> f;
    QVERIFY(AbrirLlena(f));
    // Its own lines, not a ticket's: their quantities may be edited, and
    // the taxes grid shows theirs, as after they were added.
    ModMSFlexGrid::DocumentoDeTickets = false;
    ErrorBD error;
    QVERIFY(ModMSFlexGrid::VisualizarGridImpuestos(*f, FolioTemp, &error));
    QTableWidget *g = f->MSFGFactura;
    m_mensajes->limpiar();
    SalidasPartidas::Escribir(g, 1, ColLinea::Cantidad, u"3"_s);
    QCOMPARE(ModMSFlexGrid::Celda(g, 1, ColLinea::Cantidad), u"3.000000"_s);
    SalidasPartidas::ClicEnCelda(g, 2, ColLinea::Cantidad);
    TeclearEnFoco(u"2"_s);
    QCOMPARE(QApplication::focusWidget(), f->TDBNumber1);
    if (conTab)
        PulsarEnFoco(Qt::Key_Tab);
    else
        ClicPorLaVentana(f->TxtBusqueda);
    QVERIFY(f->TDBNumber1->isHidden());
    if (!conTab)
        QCOMPARE(QApplication::focusWidget(), f->TxtBusqueda);
    QCOMPARE(ModMSFlexGrid::Celda(g, 2, ColLinea::Cantidad), u"2.000000"_s);
    QCOMPARE(ModMSFlexGrid::Celda(g, 2, ColLinea::Importe), u"100.000000"_s);
    QCOMPARE(f->tdbSubtotal->Valor(), Decimal(400));
    QCOMPARE(f->tdbTotal->Valor(), Decimal(464));

    ClicPorLaVentana(f->cmdGenerar);
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(f->FolioActual, 127);
    QCOMPARE(Filas(u"SELECT ARTICULO, CANTIDAD, IMPORTE FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 127 "
                   u"ORDER BY PARTIDA"_s,
                   {}),
             (QList<QStringList>{{u"ARTICULO=A1"_s, u"CANTIDAD=3"_s, u"IMPORTE=300"_s},
                                 {u"ARTICULO=S1"_s, u"CANTIDAD=2"_s, u"IMPORTE=100"_s}}));
    QCOMPARE(Filas(u"SELECT SUBTOTAL, TOTAL FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 127"_s, {}),
             (QList<QStringList>{{u"SUBTOTAL=400"_s, u"TOTAL=464"_s}}));
}

// The global invoice's box ticked and unticked forgets the customer the
// window held: another customer's RFC then finds that customer, and the
// invoice generated is that customer's.
void tst_GuardadoDocumento::clienteTrasGlobal()
{
    const qint32 abarrotes = DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s);
    const qint32 zapateria = DatosFacturacion::Cliente(u"ZAPATERIA LA BOTA  "_s);
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET DIRECCION = 'CALLE 1' WHERE ID = ?"_s, {zapateria}));
    std::unique_ptr<frmFacturacion> f;
    QVERIFY(AbrirLlena(f));
    f->IdClienteSeleccionado = 0;
    TeclearEnLista(f->txtRFC, u"AES020202CD2"_s);
    QTest::keyClick(f->txtRFC->lineEdit(), Qt::Key_Return);
    QCOMPARE(f->IdClienteSeleccionado, abarrotes);

    f->chkFGlobal->click();
    f->chkFGlobal->click();
    TeclearEnLista(f->txtRFC, u"ZAP010101AB1"_s);
    QTest::keyClick(f->txtRFC->lineEdit(), Qt::Key_Return);
    QCOMPARE(f->txtNombreCliente->currentText(), u"ZAPATERIA LA BOTA  "_s);
    // On to the voucher's boxes, as the clerk leaves the RFC.
    PulsarEnFoco(Qt::Key_Tab);
    QTRY_VERIFY(!f->txtRFC->hasFocus());
    LlenarComprobante(*f);
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);

    QCOMPARE(m_mensajes->textos().join(u'|'), QString());
    QCOMPARE(Filas(u"SELECT CLIENTE, NOMBRE, RFC, DIRECCION FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 127"_s, {}),
             (QList<QStringList>{{u"CLIENTE="_s + QString::number(zapateria), u"NOMBRE=ZAPATERIA LA BOTA"_s,
                                  u"RFC=ZAP010101AB1"_s, u"DIRECCION=CALLE 1"_s}}));
    ModEstandar::PartidasFactura = 0;
    ModMSFlexGrid::DocumentoDeTickets = false;
}

// An invoice in dollars whose exchange rate nobody typed is not issued: the
// command asks for the rate in the rate box, and nothing is saved, no folio
// taken, no file written; the capture stays. With the rate typed it is
// issued at that rate, and the authority's tools take the file.
void tst_GuardadoDocumento::dolaresSinTipoCambio()
{
    std::unique_ptr<frmFacturacion> f;
    QVERIFY(AbrirLlena(f));
    const QString antes = Huella();
    ErrorBD error;
    QCOMPARE(SiguienteFolio(u"FACTURAS"_s, u"A"_s, &error), 127);
    const QDir salida(m_salida->path());
    m_mensajes->limpiar();
    MonedaExtranjera::GenerarSinTipoCambio(f->txtMoneda, f->tdbTipoCambio, f->cmdGenerar, *m_mensajes);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(Huella(), antes);
    QCOMPARE(SiguienteFolio(u"FACTURAS"_s, u"A"_s, &error), 127);
    QCOMPARE(salida.entryList({u"*.xml"_s}, QDir::Files), QStringList());
    QVERIFY(m_impresos.isEmpty());
    QCOMPARE(f->FolioActual, 0);
    MonedaExtranjera::RevisarRechazo(f->tdbTipoCambio, *m_mensajes);
    QCOMPARE(ModEstandar::PartidasFactura, 2);
    QCOMPARE(f->txtMoneda->currentText(), MonedaExtranjera::Dolares);

    TeclearEncima(f->tdbTipoCambio, u"17.25"_s);
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(f->FolioActual, 127);
    QCOMPARE(Filas(u"SELECT MONEDA, TIPOCAMBIO FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 127"_s, {}),
             (QList<QStringList>{{u"MONEDA=USD"_s, u"TIPOCAMBIO=17.25"_s}}));
    const QString ruta = salida.filePath(u"A127.xml"_s);
    const QRegularExpressionMatch tipo = QRegularExpression(u" TipoCambio=\"([^\"]*)\""_s)
                                             .match(QString::fromUtf8(FabricaTimbres::LeerArchivo(ruta)));
    QVERIFY(tipo.hasMatch());
    QCOMPARE(Decimal::Leer(tipo.captured(1)), Decimal::Leer(u"17.25"_s));
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"A"_s, 127, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    ModEstandar::PartidasFactura = 0;
    ModMSFlexGrid::DocumentoDeTickets = false;
}

// A header box typed over, the clerk gone to another sub-window and back by
// a click on "Generar Documento": the box's leave rule has run when the
// invoice is generated, and the stored invoice and its CFDI carry what it
// made of the box.
void tst_GuardadoDocumento::desvioAntesDeGenerar()
{
    const auto restaurar = qScopeGuard([] {
        ModEstandar::PartidasFactura = 0;
        ModMSFlexGrid::DocumentoDeTickets = false;
    });
    // The customer as the capture holds him.
    const qint32 abarrotes = DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s);
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET DIRECCION = 'CALLE O''DONNELL 5', COLONIA = 'CENTRO', "
                     u"CIUDAD = 'MONTERREY', ESTADO = 'NUEVO LEON', CP = '64000', PAIS = 'MEXICO', "
                     u"RegimenFiscalReceptor = '601' WHERE ID = ?"_s,
                     {abarrotes}));
    QVERIFY(DesviosEncabezado::Preparar(abarrotes));
    std::unique_ptr<frmFacturacion> f;
    QVERIFY(AbrirLlena(f));
    // Looked up by the clerk, and the use picked among those of his regime.
    TeclearEnLista(f->txtNombreCliente, u"ABARROTES EL SOL"_s);
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(f->IdClienteSeleccionado, abarrotes);
    EscogerDeLista(f->txtUsoCFDI, Factura().txtUsoCFDI);
    m_mensajes->limpiar();
    DesviosEncabezado::Probar({f.get(), f->txtNombreCliente, f->txtCodigoPostal, f->txtColonia, f->txtEstado,
                               f->txtDelegacion, f->txtMoneda, f->tdbTipoCambio, f->cmdGenerar},
                              *m_mensajes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f->FolioActual, 127);
    const QString ruta = QDir(m_salida->path()).filePath(u"A127.xml"_s);
    DesviosEncabezado::Revisar(abarrotes, u"FACTURAS"_s, u"A"_s, 127, ruta);
    if (QTest::currentTestFailed())
        return;
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"A"_s, 127, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

// A receipt generated through the window starts a new document of the same
// kind with the invoice's tabs; "Recibo de Pago" picked again from its list
// brings the payment's tab back, and the next receipt is captured and
// generated there.
void tst_GuardadoDocumento::recibosSeguidos()
{
    auto f = std::make_unique<frmFacturacion>();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QStringList parcialidades;
    // Each receipt: paid, left, its folio and the partial payment it stores.
    for (const auto &[pagado, saldo, folio, parcialidad] :
         {std::tuple{u"$40.00"_s, u"$76.00"_s, 6, u"1|116|76"_s}, std::tuple{u"$76.00"_s, u"$0.00"_s, 7, u"2|76|0"_s}}) {
        EscogerDeLista(f->cmbDocumento, u"Recibo de Pago"_s);
        QVERIFY(f->SSTab2->isTabVisible(2));
        QVERIFY(!f->SSTab2->isTabVisible(0) && !f->SSTab2->isTabVisible(1));
        QCOMPARE(f->txtTipoDeComprobante->currentText(), u"P - Pago"_s);
        QVERIFY(f->chckComplementoPago->isChecked());
        QCOMPARE(f->txtUsoCFDI->currentText(), u"CP01 - Pagos"_s);
        QVERIFY(!f->txtMetodoPago->isEnabled());
        LlenarRecibo(*f, pagado, saldo);
        if (QTest::currentTestFailed())
            return;
        m_mensajes->limpiar();
        QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);

        QCOMPARE(m_mensajes->textos().join(u'|'), QString());
        QCOMPARE(f->FolioActual, folio);
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'P' AND FOLIO = ? "
                             u"AND COALESCE(UUID, '') <> ''"_s,
                             {folio}),
                 1);
        parcialidades << parcialidad;
        QCOMPARE(Parcialidades(u"P.SERIEF = 'A' AND P.FOLIOF = 126"_s, {}), parcialidades);
        // The saved receipt leaves a new one of its kind, on the invoice's tabs.
        QCOMPARE(f->cmbDocumento->currentText(), u"Recibo de Pago"_s);
        QVERIFY(!f->SSTab2->isTabVisible(2));
        QCOMPARE(f->PartidaRecepPagos, qint16(0));
    }
    QCOMPARE(m_impresos.size(), 2);
}

void tst_GuardadoDocumento::fechaPagoTecleada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QLocale>("idioma");
    QTest::addColumn<bool>("clic");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "México, tab"))
            << motor << QLocale(QLocale::Spanish, QLocale::Mexico) << false;
        QTest::newRow(NombreFila(motor, "sistema, clic")) << motor << QLocale::c() << true;
    }
}

// The payment date typed short, over the workstation's short date the box
// shows ("dd/MM/yy" in Mexico), is the date the receipt stores: reached by
// Tab and left by Tab, or reached by a click and left by the click on
// "Generar Documento".
void tst_GuardadoDocumento::fechaPagoTecleada()
{
    QFETCH(QLocale, idioma);
    QFETCH(bool, clic);
    const QLocale antes;
    QLocale::setDefault(idioma);
    const auto restaurar = qScopeGuard([&antes] { QLocale::setDefault(antes); });
    const std::unique_ptr<frmFacturacion> f = AbrirRecibo();
    if (!f)
        return;
    QCOMPARE(f->DTPFechaPago->displayFormat(), idioma.dateFormat(QLocale::ShortFormat));
    if (clic) {
        auto *texto = f->DTPFechaPago->findChild<QLineEdit *>();
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() / 3, texto->height() / 2));
    } else {
        QTest::mouseClick(f->txtVersion, Qt::LeftButton);
        PulsarEnFoco(Qt::Key_Tab);
    }
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->DTPFechaPago));
    TeclearEnFoco(u"01/05/26"_s);
    if (!clic) {
        PulsarEnFoco(Qt::Key_Tab);
        QTRY_VERIFY(!f->DTPFechaPago->hasFocus());
    }
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);

    QCOMPARE(m_mensajes->textos().join(u'|'), QString());
    QCOMPARE(f->FolioActual, 6);
    QCOMPARE(FechaPagoGuardada(), QDate(2026, 5, 1));
}

// The payment date typed as no date and put right with the box's own keys
// is the date the receipt stores.
void tst_GuardadoDocumento::fechaPagoCorregida()
{
    const std::unique_ptr<frmFacturacion> f = AbrirRecibo();
    if (!f)
        return;
    m_mensajes->limpiar();
    const std::optional<QDate> fecha = FechaCorregida::Corregir(f->DTPFechaPago);
    QVERIFY(fecha);
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);

    QCOMPARE(m_mensajes->textos().join(u'|'), QString());
    QCOMPARE(f->FolioActual, 6);
    QCOMPARE(FechaPagoGuardada(), *fecha);
}

std::unique_ptr<frmFacturacion> tst_GuardadoDocumento::AbrirRecibo()
{
    auto f = std::make_unique<frmFacturacion>();
    f->show();
    if (!QTest::qWaitForWindowActive(f.get())) {
        QTest::qFail("la ventana no se activó", __FILE__, __LINE__);
        return nullptr;
    }
    EscogerDeLista(f->cmbDocumento, u"Recibo de Pago"_s);
    LlenarRecibo(*f, u"$40.00"_s, u"$76.00"_s);
    if (QTest::currentTestFailed())
        return nullptr;
    return f;
}

QDate tst_GuardadoDocumento::FechaPagoGuardada()
{
    return ModEstandar::LeerFecha(
               Valor(u"SELECT FECHAPAGO FROM RECEPCION_PAGOS WHERE SERIE = 'P' AND FOLIO = 6"_s))
        .date();
}

// A save reads a document's lines, taxes and electronic data, and its
// series' last folio, by index: it does not slow down as documents pile up.
void tst_GuardadoDocumento::indices()
{
    ModEstandar::CrearIndicesDocumentos();
    ModEstandar::CrearIndicesDocumentos(); // a second start finds them in place
    for (const QString &tabla :
         {u"DETFAC"_s, u"IMPUESTOS"_s, u"DATOSELECTRONICA"_s, u"FACTURAS"_s, u"PAGOS_FAC"_s}) {
        const QString plan = PlanConsulta(u"SELECT COALESCE(MAX(FOLIO), 0) FROM "_s + tabla +
                                              u" WHERE SERIE = ? AND FOLIO >= ?"_s,
                                          {u"A"_s, 1});
        QVERIFY2(plan.contains(u"IX_"_s + tabla + u"_SERIE_FOLIO"_s, Qt::CaseInsensitive), qPrintable(plan));
    }
}

#include "tst_GuardadoDocumento.moc"
