#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CargaTickets.h"
#include "CarpetaDatosPrueba.h"
#include "CeldasPrueba.h"
#include "DatosFacturacion.h"
#include "DatosImpuestos.h"
#include "FabricaCfdi.h"
#include "FabricaTickets.h"
#include "FabricaTimbres.h"
#include "OtraEstacion.h"
#include "PacAtebPrueba.h"
#include "Pruebas.h"
#include "RevisionCfdi.h"
#include "ServidorFalso.h"
#include "Teclado.h"
#include "VentanaErrores.h"

#include "sales/invoice/FolioDocumento.h"
#include "sales/invoice/RegistroFacturacion.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/pos/frmGridTickets.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "pac/Mod_MultiPac.h"

#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

const QString Abarrotes = u"ABARROTES EL SOL"_s;

// "series-folio" of the invoice that took the ticket, "-" for none.
QString MarcaDelTicket(qint32 folio)
{
    return Valor(u"SELECT COALESCE(SERIEREFERENCIA, '') || '-' || CAST(COALESCE(FOLIOREFERENCIA, 0) AS "
                 u"VARCHAR(10)) "
                 u"FROM TICKET WHERE FOLIO = ?"_s,
                 {folio})
        .toString();
}

} // namespace

// Two workstations load the same open ticket into an invoice and generate
// it at once: one issues its invoice, the other is refused and told which
// ticket, and nothing of the refused save stays. The workstation that
// issues it keeps the sealed copy it sent to the PAC, whatever the other
// one writes meanwhile.
class tst_TicketDisputado : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pierde_data() { AgregarMotores(); }
    void pierde();
    void gana_data() { AgregarMotores(); }
    void gana();

private:
    // A counter sale of two monitors with their VAT, not invoiced yet.
    qint32 CrearTicket();
    // The invoice window with the ticket loaded through its list, and its
    // receptor and voucher picked as a clerk does.
    frmFacturacion *Cargar(qint32 ticket);

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    QPointer<frmFacturacion> m_ventana;
};
KANTELO_PRUEBA(tst_TicketDisputado)

void tst_TicketDisputado::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_TicketDisputado::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(CapturasFactura::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s));
    QVERIFY(Ejecutar(
        u"UPDATE CLIENTES SET DIRECCION = 'AV. HIDALGO 5', COLONIA = 'Centro', CIUDAD = 'MONTERREY', "
        u"ESTADO = 'NUEVO LEON', CP = '64000', PAIS = 'MEXICO', RegimenFiscalReceptor = '601' "
        u"WHERE CONTRIBUYENTE = ?"_s,
        {Abarrotes}));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    RegistroFacturacion::RegistrarVentanas();
    RegistrarTickets();
}

void tst_TicketDisputado::cleanup()
{
    delete m_ventana.data();
    for (const QString &ventana : {u"frmFacturacion"_s, u"frmGridTickets"_s})
        ModVentanas::Quitar(ventana);
    ModEstandar::PartidasFactura = 0;
    DocumentoDeTickets = false;
    FabricaCfdi::TerminarCaso();
    m_mensajes.reset();
    m_base.Limpiar();
}

qint32 tst_TicketDisputado::CrearTicket()
{
    LineaVentaPrueba monitor;
    monitor.articulo = u"A1"_s;
    monitor.descripcion = u"MONITOR 24"_s;
    monitor.cantidad = u"2"_s;
    ImpuestoPrueba iva;
    iva.base = u"200"_s;
    iva.importe = u"32"_s;
    monitor.impuestos = {iva};
    const qint32 folio =
        crearTicket(crearVentaMostrador({monitor}, 800, DatosFacturacion::Cliente(Abarrotes)));
    return folio > 0 && Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s) ? folio : 0;
}

frmFacturacion *tst_TicketDisputado::Cargar(qint32 ticket)
{
    m_ventana = qobject_cast<frmFacturacion *>(ModVentanas::Mostrar(u"frmFacturacion"_s));
    frmFacturacion *f = m_ventana.data();
    if (!f)
        return nullptr;
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f))
        return nullptr;
    EscogerDeLista(f->cmbDocumento, u"Factura"_s);

    CargarTickets(
        f, 1, [ticket](frmGridTickets *lista) { TeclearEncima(lista->TDBFOLIO, QString::number(ticket)); });
    if (QTest::currentTestFailed())
        return nullptr;

    const ModFacturacion::DocumentoCapturado d = CapturasFactura::Factura();
    TeclearEnLista(f->txtNombreCliente, Abarrotes);
    PulsarEnFoco(Qt::Key_Return);
    if (f->IdClienteSeleccionado != DatosFacturacion::Cliente(Abarrotes))
        return nullptr;
    // The use last: the receptor's regime picks the uses it allows.
    const QList<std::pair<QComboBox *, QString>> elegidos = {
        {f->txtTipoDeComprobante, d.txtTipoDeComprobante},
        {f->txtMetodoPago, d.txtMetodoPago},
        {f->txtFormaPago, d.txtFormaPago},
        {f->txtMoneda, d.txtMoneda},
        {f->txtRegimenFiscalReceptor, d.txtRegimenFiscalReceptor},
        {f->txtUsoCFDI, d.txtUsoCFDI}};
    for (const auto &[combo, texto] : elegidos) {
        EscogerDeLista(combo, texto);
        if (QTest::currentTestFailed())
            return nullptr;
    }
    for (const auto &[combo, texto] : elegidos)
        if (combo->currentText() != texto)
            return nullptr;
    return m_mensajes->textos().isEmpty() ? f : nullptr;
}

// The other workstation's save has marked the ticket with its own invoice
// and holds it: this one's save waits for it, then is refused with the
// ticket's message, not the database error window, and keeps nothing: no
// invoice, no folio spent, no file, the ticket the other's.
void tst_TicketDisputado::pierde()
{
    QFETCH(QString, motor);
    const qint32 ticket = CrearTicket();
    QVERIFY(ticket > 0);
    frmFacturacion *f = Cargar(ticket);
    QVERIFY2(f, qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(ModEstandar::PartidasFactura, 1);

    QString falla;
    OtraEstacion otra(m_base, OtraEstacion::Sentencias({{u"UPDATE TICKET SET FOLIOREFERENCIA = 9, "
                                                         u"SERIEREFERENCIA = 'B' WHERE FOLIO = ?"_s,
                                                         {ticket}}},
                                                       &falla));
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(falla));
    CierreVentanaErrores errores;
    m_mensajes->limpiar();
    otra.Pedir();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
    if (motor == u"pg"_s)
        QVERIFY(otra.SeVioEsperar());

    QCOMPARE(errores.veces, 0);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | El Ticket "_s + QString::number(ticket) +
                         u" ya fue facturado o cancelado; cargue de nuevo los tickets"_s});
    QCOMPARE(f->FolioActual, 0);
    QCOMPARE(ModEstandar::PartidasFactura, 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO > 126"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO > 126"_s), 0);
    ErrorBD error;
    QCOMPARE(ModFacturacion::SiguienteFolio(u"FACTURAS"_s, u"A"_s, &error), 127);
    QCOMPARE(QDir(m_salida->path()).entryList({u"*.xml"_s}, QDir::Files), QStringList());
    QCOMPARE(MarcaDelTicket(ticket), u"B-9"_s);
}

// This workstation's save takes the ticket; while it keeps the sealed copy
// it sends to the PAC, the other workstation saves a sale of its own. The
// invoice is issued all the same: stamped, the copy the PAC received kept
// with it, its file the copy as issued, valid for the authority's tools,
// and the ticket marked with it.
void tst_TicketDisputado::gana()
{
    ServidorFalso servidor;
    QVERIFY(servidor.Iniciar());
    QVERIFY(PacAtebPrueba::Activar());
    QVERIFY(PacAtebPrueba::Direccion(servidor.Direccion() + u"/ws"_s));
    QByteArray recibido;
    PacAtebPrueba::TimbrarAlRecibir(servidor, m_salida->path(), &recibido);
    const qint32 ticket = CrearTicket();
    QVERIFY(ticket > 0);
    frmFacturacion *f = Cargar(ticket);
    QVERIFY2(f, qPrintable(m_mensajes->textos().join(u'\n')));

    QString falla;
    OtraEstacionAntes otra(
        m_base, u"UPDATE DATOS_RESPONSE SET XMLSELLADO"_s,
        OtraEstacion::Sentencias({{u"INSERT INTO TICKET (SUCURSAL, ALMACEN, FOLIO, SERIE, "
                                   u"CANCELADA, IMPORTE) VALUES ('S1', 1, ?, 'A', 0, 50)"_s,
                                   {ticket + 1}}},
                                 &falla));
    CierreVentanaErrores errores;
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla() + falla));

    QCOMPARE(errores.veces, 0);
    QCOMPARE(m_mensajes->textos(), QStringList{u"CFDI A127 GENERADO EXITOSAMENTE"_s});
    QCOMPARE(f->FolioActual, 127);
    const QVariantList clave{u"A"_s, 127};
    QCOMPARE(Valor(u"SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave)
                 .toString(),
             FabricaTimbres::Opciones().uuid);
    QVERIFY(!recibido.isEmpty());
    QCOMPARE(
        Valor(u"SELECT XMLSELLADO FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?"_s, clave).toByteArray(),
        recibido);
    const QString ruta = QDir(m_salida->path()).filePath(u"A127.xml"_s);
    QCOMPARE(Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave)
                 .toByteArray(),
             FabricaTimbres::LeerArchivo(ruta));
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"A"_s, 127, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QCOMPARE(MarcaDelTicket(ticket), u"A-127"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FOLIO = ?"_s, {ticket + 1}), 1);
}

#include "tst_TicketDisputado.moc"
