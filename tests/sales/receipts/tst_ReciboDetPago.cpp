#include "ArchivosSat.h"
#include "AtributosXml.h"
#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CarpetaDatosPrueba.h"
#include "DatosFacturacion.h"
#include "DocumentosPagados.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "ImpresionRegistrada.h"
#include "PacAtebPrueba.h"
#include "Pruebas.h"
#include "RevisionCfdi.h"
#include "ServidorFalso.h"
#include "Teclado.h"

#include "sales/invoice/FolioDocumento.h"
#include "sales/invoice/GuardadoDocumento.h"
#include "sales/invoice/ValidacionFactura.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/receipts/DocumentosPago.h"
#include "sales/receipts/ImpuestosPago.h"
#include "sales/receipts/TotalesPagos.h"
#include "sales/receipts/frmDetPago.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/ObservadorSentencias.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;
namespace ColDR = Mod_Helper_Pagos20::ColDR;

namespace {

// The two numbers of each row of a statement.
QStringList Importes(const QString &sql, const QVariantList &valores)
{
    Consulta q(sql);
    q.NumerosExactos();
    for (const QVariant &v : valores)
        q << v;
    if (!q.Ejecutar())
        return {u"falló la lectura"_s};
    QStringList filas;
    while (q.Siguiente()) {
        filas << ModEstandar::LeerImporte(q.Valor(0), 6).Normalizado().Texto() + u' ' +
                     ModEstandar::LeerImporte(q.Valor(1), 6).Normalizado().Texto();
    }
    return filas;
}

// A cell of a grid clicked, as the clerk picks a row.
void ClicEnCelda(QTableWidget *grid, int renglon, int columna)
{
    const QRect celda = grid->visualRect(grid->model()->index(renglon - 1, columna));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
}

// Each related document of the file as "IdDocumento|Serie-Folio|MonedaDR|
// NumParcialidad|ImpSaldoAnt|ImpPagado|ImpSaldoInsoluto", in order.
QStringList Relacionados(const QString &ruta)
{
    const std::optional<QList<QStringList>> documentos =
        AtributosXml::Valores(ruta, u"pago20:DoctoRelacionado"_s,
                              {u"IdDocumento"_s, u"Serie"_s, u"Folio"_s, u"MonedaDR"_s, u"NumParcialidad"_s,
                               u"ImpSaldoAnt"_s, u"ImpPagado"_s, u"ImpSaldoInsoluto"_s});
    if (!documentos)
        return {u"no se pudo leer el archivo"_s};
    QStringList relacionados;
    for (QStringList campos : *documentos) {
        const QString folio = campos.takeAt(2);
        campos[1] += u'-' + folio;
        relacionados << campos.join(u'|');
    }
    return relacionados;
}

// What a refused receipt may not leave: receipts, their payment rows and
// their files.
QString Huella(const QString &carpeta)
{
    return Valor(u"SELECT COUNT(*) FROM PAGOS_FAC"_s).toString() + u' ' +
           Valor(u"SELECT COUNT(*) FROM PAGOS_DETDR"_s).toString() + u' ' +
           Valor(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'P'"_s).toString() + u' ' +
           QDir(carpeta).entryList({u"*.xml"_s}, QDir::Files).join(u',');
}

// A related document as the clerk completes it in its window: invoice
// A-folio found by its folio, the amount paid typed over the one proposed
// and, when given, its equivalence typed and its tax object picked.
struct DocumentoDelPago {
    int folio = 201;
    QString pagado = u"1160"_s;
    QString equivalencia = {};
    QString objeto = {};
};

} // namespace

// A receipt whose related documents were edited in their window, saved and
// stamped by the provider: the prorated taxes reach the Pagos 2.0 rows, and
// the CFDI passes the authority's schema and original string.
class tst_ReciboDetPago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void reciboTimbrado_data() { AgregarMotores(); }
    void reciboTimbrado();
    void reciboEnPesos_data() { AgregarMotores(); }
    void reciboEnPesos();
    void tipoCambioDelPago_data() { AgregarMotores(); }
    void tipoCambioDelPago();
    void segundoReciboSinTimbrarElPrimero_data() { AgregarMotores(); }
    void segundoReciboSinTimbrarElPrimero();
    void documentoSinCompletar_data() { AgregarMotores(); }
    void documentoSinCompletar();
    void documentoPorFolioFiscalSinCompletar_data() { AgregarMotores(); }
    void documentoPorFolioFiscalSinCompletar();

    void retencionesDelPago_data() { AgregarMotores(); }
    void retencionesDelPago();
    void totalDePagosEnPesos_data() { AgregarMotores(); }
    void totalDePagosEnPesos();
    void documentoNoObjeto_data() { AgregarMotores(); }
    void documentoNoObjeto();
    void importeTecleado_data() { AgregarMotores(); }
    void importeTecleado();
    void reciboSinDocumentos_data() { AgregarMotores(); }
    void reciboSinDocumentos();
    void pagoMayorAlSaldo_data();
    void pagoMayorAlSaldo();
    void impuestosDelDocumentoImpresos_data();
    void impuestosDelDocumentoImpresos();
    void certificadoDeOtroRFC_data() { AgregarMotores(); }
    void certificadoDeOtroRFC();

private:
    frmFacturacion *AbrirRecibo();
    void BuscarPorFolio(const QString &serie, const QString &folio);
    void AgregarPorFolioFiscal(const QString &uuid);
    frmDetPago *Modificar(int renglon);
    void Aceptar(frmDetPago *d);
    void Pagar(int renglon, const QString &importe);
    frmFacturacion *CapturarRecibo(const QList<DocumentoDelPago> &documentos = {DocumentoDelPago()});
    // Generar clicked: the folio issued without a message, its file written
    // (ruta) and held against the authority's schema, XSLT and seal; 0 when
    // any of it failed.
    qint32 Emitir(QString &ruta);
    QList<Decimal> Totales() const;
    QString Archivo(int folio) const;
    // The words of receipt 'folio''s printout as pdftotext reads them.
    QString TextoImpreso(qint32 folio) const;
    void GenerarRechazado(const QString &mensaje, int renglon);
    qint32 GenerarEmitido();
    void RevisarEmitido(qint32 folio, const QStringList &relacionados);

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    QHash<QString, Mod_MultiPac::ClienteTimbrado> m_clientes;
    std::unique_ptr<frmFacturacion> m_ventana;
};
KANTELO_PRUEBA(tst_ReciboDetPago)

void tst_ReciboDetPago::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_ReciboDetPago::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(CapturasFactura::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(DocumentosPagados::Preparar());
    m_clientes = Mod_MultiPac::Clientes();
    QVERIFY(PacAtebPrueba::Activar());
    Reporte::TraeConsultaImpresion = [](const QString &serie, qint32 folio, const QString &tabla,
                                        const QString &, FilasDocumento &filas, ErrorBD &) {
        filas.Tabla(tabla).columnas = {u"SERIE"_s, u"FOLIO"_s};
        filas.Tabla(tabla).filas = {{serie, folio}};
        return true;
    };
    Reporte::ImprimeReciboPago = [](const FilasDocumento &, const Reporte::Impresion &, ErrorBD &) {
        return true;
    };
    m_mensajes = std::make_unique<MensajesGrabadora>();
    RegistrarDetPago();
}

void tst_ReciboDetPago::cleanup()
{
    ObservadorSentencias::Observador = nullptr;
    m_ventana.reset();
    delete ModVentanas::Abierta(u"frmDetPago"_s);
    ModVentanas::Quitar(u"frmDetPago"_s);
    ImpresionRegistrada::Quitar();
    if (!m_clientes.isEmpty())
        Mod_MultiPac::Clientes() = m_clientes;
    m_clientes.clear();
    m_mensajes.reset();
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

// Invoices of 1,160.00 and 580.00 at IVA 16 %, paid 580.00 and 290.00:
// bases 500 and 250 per document, one transfer of 750 and 120 for the
// payment.
void tst_ReciboDetPago::reciboTimbrado()
{
    frmFacturacion f;
    f.cmbDocumento->setCurrentText(u"Recibo de Pago"_s);
    const QStringList pagos{u"580"_s, u"290"_s};
    for (const char *folio : {"201", "202"}) {
        f.txtSerieDR->setText(u"A"_s);
        f.txtFolioDR->setText(QString::fromLatin1(folio));
        f.CmdBuscarDR->click();
    }
    for (int r = 1; r <= 2; ++r) {
        f.MSFlexGridRecepcion->setCurrentCell(r - 1, 0);
        f.CmdModPartidaDR->click();
        auto *d = qobject_cast<frmDetPago *>(ModVentanas::Abierta(u"frmDetPago"_s));
        QVERIFY(d);
        d->TDBImpPagado->setFocus();
        d->TDBImpPagado->selectAll();
        QTest::keyClicks(d->TDBImpPagado, pagos.at(r - 1));
        d->cmdAgregarPartidaDR->click();
        QVERIFY(!d->isVisible());
    }
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(f.TDBMontoP->Valor(), Decimal(870));

    // The provider stamps what it received.
    ServidorFalso servidor;
    QVERIFY(servidor.Iniciar());
    PacAtebPrueba::TimbrarAlRecibir(servidor, m_salida->path());
    QVERIFY(PacAtebPrueba::Direccion(QString(servidor.Direccion() + u"/ws"_s)));

    // The receipt as the window holds its payment.
    DocumentoCapturado d = CapturasFactura::Recibo();
    d.documentosPago = Mod_Helper_Pagos20::DocumentosRecepcion(f.MSFlexGridRecepcion, f.PartidaRecepPagos);
    d.PartidaRecepPagos = f.PartidaRecepPagos;
    d.FolioTempImpPagos = f.FolioTempImpPagos;
    d.TDBMontoP = f.TDBMontoP->Valor();
    const Mod_Helper_Pagos20::TotalesPagos t = Mod_Helper_Pagos20::CalcularTotalesPagos(
        d.FolioTempImpPagos, f.MSFlexGridRecepcion, Decimal(1), d.TDBMontoP);
    d.TDBNTotalTrasBaseIVA16 = t.trasladosBaseIVA16;
    d.TDBNTotalTrasladosImpIVA16 = t.trasladosImpuestoIVA16;
    d.TDBNMontoTotalPagos = t.montoTotalPagos;
    QCOMPARE(d.TDBNTotalTrasBaseIVA16, Decimal(750));

    const ResultadoGuardado r = GuardarDocumento(d, u"P"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QVERIFY2(!r.errorDespues.hay(), qPrintable(r.errorDespues.descripcion()));
    QVERIFY(r.timbrado);
    const QVariantList clave{u"P"_s, r.folio};
    QCOMPARE(Importes(u"SELECT BASE, IMPORTE FROM IMPUESTOS_PAGOS_DR WHERE SERIE = ? AND FOLIO = ? "
                      u"ORDER BY PARTIDA_DR, PARTIDA_IMPUESTO"_s,
                      clave),
             (QStringList{u"500 80"_s, u"250 40"_s}));
    QCOMPARE(Importes(u"SELECT BASEP, IMPORTEP FROM IMPUESTOS_TRASLADOSP WHERE SERIE = ? AND FOLIO = ? "
                      u"ORDER BY PARTIDA"_s,
                      clave),
             QStringList{u"750 120"_s});

    const QString ruta = QDir(m_salida->path()).filePath(u"P"_s + QString::number(r.folio) + u".xml"_s);
    const QByteArray archivo = FabricaTimbres::LeerArchivo(ruta);
    QVERIFY(archivo.contains("TimbreFiscalDigital"));
    QVERIFY(archivo.contains("ImpPagado=\"580.00\""));
    QCOMPARE(Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave)
                 .toByteArray(),
             archivo);
    const QString cadena =
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString();
    const QString fallo = FabricaTimbres::FalloCfdi40(ruta, cadena);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString();
    QVERIFY(FabricaCertificados::SelloVerificaConOpenssl(
        sello, cadena, ArchivosSat::Ruta(u"certs/EKU9003173C9.cer"_s), m_datos->path()));
}

// A new receipt in pesos to ABARROTES EL SOL typed into the invoice window
// as a clerk types it, its payment's currency and rate never touched, on
// the tab of its related documents with its form of payment chosen.
frmFacturacion *tst_ReciboDetPago::AbrirRecibo()
{
    m_ventana = std::make_unique<frmFacturacion>();
    frmFacturacion *f = m_ventana.get();
    f->show();
    if (!QTest::qWaitForWindowActive(f))
        qWarning("the invoice window did not become active");
    EscogerDeLista(f->cmbDocumento, u"Recibo de Pago"_s);

    // The receptor.
    TeclearEnLista(f->txtRFC, u"AES020202CD2"_s);
    PulsarEnFoco(Qt::Key_Return);
    TeclearEncima(f->txtDireccion, u"AV JUAREZ 100"_s);
    TeclearEncima(f->txtCodigoPostal, u"64000"_s);
    EscogerDeLista(f->txtRegimenFiscalReceptor, u"601 - General de Ley Personas Morales"_s);

    // The payment's form.
    QTabBar *pestanas = f->SSTab2->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(2).center());
    EscogerDeLista(f->txtFormaDePagoP, u"03 - Transferencia electrónica de fondos"_s);
    return f;
}

// A document of the system added by its series and folio.
void tst_ReciboDetPago::BuscarPorFolio(const QString &serie, const QString &folio)
{
    frmFacturacion *f = m_ventana.get();
    QTest::mouseClick(f->optBuscaPagoFolio, Qt::LeftButton);
    TeclearEncima(f->txtSerieDR, serie);
    TeclearEncima(f->txtFolioDR, folio);
    QTest::mouseClick(f->CmdBuscarDR, Qt::LeftButton);
}

// A document added by its fiscal folio.
void tst_ReciboDetPago::AgregarPorFolioFiscal(const QString &uuid)
{
    frmFacturacion *f = m_ventana.get();
    QTest::mouseClick(f->optAgregaPagoUUID, Qt::LeftButton);
    TeclearEncima(f->txtUUIDPagoRel, uuid);
    QTest::mouseClick(f->cmdAgregarPagoUUID, Qt::LeftButton);
}

// The paid document's window of row 'renglon' (0: the row already chosen),
// active; none when it did not open.
frmDetPago *tst_ReciboDetPago::Modificar(int renglon)
{
    frmFacturacion *f = m_ventana.get();
    if (renglon > 0)
        ClicEnCelda(f->MSFlexGridRecepcion, renglon, 1);
    QTest::mouseClick(f->CmdModPartidaDR, Qt::LeftButton);
    auto *d = qobject_cast<frmDetPago *>(ModVentanas::Abierta(u"frmDetPago"_s));
    if (d) {
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d))
            qWarning("the paid document's window did not become active");
    }
    return d;
}

// "Aceptar", back in the invoice window.
void tst_ReciboDetPago::Aceptar(frmDetPago *d)
{
    QTest::mouseClick(d->cmdAgregarPartidaDR, Qt::LeftButton);
    frmFacturacion *f = m_ventana.get();
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f))
        qWarning("the invoice window did not become active again");
}

// Row 'renglon' paid 'importe' in its window.
void tst_ReciboDetPago::Pagar(int renglon, const QString &importe)
{
    frmDetPago *d = Modificar(renglon);
    QVERIFY(d);
    TeclearEncima(d->TDBImpPagado, importe);
    Aceptar(d);
}

// A receipt in pesos to ABARROTES EL SOL typed into the invoice window as a
// clerk types it, its payment's currency and rate never touched: its
// documents found by their folios and completed in the paid document's
// window; unless given, invoice A-201 (1,160.00 on a base of 1,000.00 at
// IVA 16 %) paid whole.
frmFacturacion *tst_ReciboDetPago::CapturarRecibo(const QList<DocumentoDelPago> &documentos)
{
    frmFacturacion *f = AbrirRecibo();
    for (const DocumentoDelPago &documento : documentos)
        BuscarPorFolio(u"A"_s, QString::number(documento.folio));
    for (int r = 1; r <= documentos.size(); ++r) {
        const DocumentoDelPago &documento = documentos.at(r - 1);
        frmDetPago *d = Modificar(r);
        if (!d) {
            qWarning("the paid document's window did not open");
            continue;
        }
        TeclearEncima(d->TDBImpPagado, documento.pagado);
        if (!documento.equivalencia.isEmpty())
            TeclearEncima(d->TDBEquivalenciaDR, documento.equivalencia);
        if (!documento.objeto.isEmpty())
            EscogerDeLista(d->txtObjetoImp, documento.objeto);
        Aceptar(d);
    }
    return f;
}

QString tst_ReciboDetPago::Archivo(int folio) const
{
    return QDir(m_salida->path()).filePath(u"P"_s + QString::number(folio) + u".xml"_s);
}

QString tst_ReciboDetPago::TextoImpreso(qint32 folio) const
{
    const QString pdf = QDir(m_salida->path()).filePath(u"P"_s + QString::number(folio) + u".PDF"_s);
    QByteArray leido;
    if (FabricaTimbres::Herramienta(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &leido) != 0)
        return u"pdftotext no leyó "_s + pdf;
    return QString::fromUtf8(leido);
}

// Generar refused with that message alone, nothing saved; with a row, that
// row of the related documents current and focused for "Modificar".
void tst_ReciboDetPago::GenerarRechazado(const QString &mensaje, int renglon)
{
    frmFacturacion *f = m_ventana.get();
    const QString huella = Huella(m_salida->path());
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{mensaje});
    QCOMPARE(Huella(m_salida->path()), huella);
    m_mensajes->limpiar();
    if (renglon == 0)
        return;
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->MSFlexGridRecepcion));
    QCOMPARE(f->MSFlexGridRecepcion->currentRow() + 1, renglon);
}

// Generar issues the receipt without a message: its folio, 0 when none.
qint32 tst_ReciboDetPago::GenerarEmitido()
{
    frmFacturacion *f = m_ventana.get();
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    if (!m_mensajes->textos().isEmpty()) {
        qWarning() << "Generar showed" << m_mensajes->textos();
        return 0;
    }
    return f->FolioActual;
}

// The related documents the file of receipt 'folio' carries, and the file
// against the authority's schema and XSLT, its seal verified.
void tst_ReciboDetPago::RevisarEmitido(qint32 folio, const QStringList &relacionados)
{
    QVERIFY(folio > 0);
    QCOMPARE(Relacionados(Archivo(folio)), relacionados);
    const QString fallo = RevisionCfdi::FalloDelArchivo(Archivo(folio), u"P"_s, folio, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

qint32 tst_ReciboDetPago::Emitir(QString &ruta)
{
    const qint32 folio = GenerarEmitido();
    if (folio == 0)
        return 0;
    ruta = Archivo(folio);
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"P"_s, folio, m_datos->path());
    if (!fallo.isEmpty())
        qWarning("%s", qPrintable(fallo));
    return fallo.isEmpty() ? folio : 0;
}

// The payment's total, its IVA 16 % base and amount as the frame "Totales
// Pago" shows them.
QList<Decimal> tst_ReciboDetPago::Totales() const
{
    return {m_ventana->TDBNMontoTotalPagos->Valor(), m_ventana->TDBNTotalTrasBaseIVA16->Valor(),
            m_ventana->TDBNTotalTrasladosImpIVA16->Valor()};
}

// The receipt in pesos whose rate nobody touched is at the peso's 1 from
// the start, its totals follow its payment, and the receipt stored and
// written carries them; the authority's schema and XSLT take the file.
void tst_ReciboDetPago::reciboEnPesos()
{
    FabricaTimbres::InstalarTimbrado();
    frmFacturacion *f = CapturarRecibo();
    QCOMPARE(f->IdClienteSeleccionado, DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s));
    QCOMPARE(f->PartidaRecepPagos, qint16(1));
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(f->txtMonedaP->currentText(), u"MXN - Peso Mexicano"_s);
    QCOMPARE(f->TDBTipoCambioP->ValorOpcional(), std::optional<Decimal>(Decimal(1)));
    QCOMPARE(f->TDBMontoP->Valor(), Decimal(1160));
    QCOMPARE(Totales(), (QList<Decimal>{Decimal(1160), Decimal(1000), Decimal(160)}));

    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    const qint32 folio = f->FolioActual;
    QVERIFY(folio > 0);
    const QVariantList clave{u"P"_s, folio};
    QCOMPARE(Importes(u"SELECT MONTO_TOTAL_PAGOS, TOTAL_TRASLADO_BASE_IVA16 FROM TOTALES_PAGOS "
                      u"WHERE SERIE = ? AND FOLIO = ?"_s,
                      clave),
             QStringList{u"1160 1000"_s});
    QCOMPARE(Importes(u"SELECT T.TOTAL_TRASLADO_IVA16, R.TIPOCAMBIOP FROM TOTALES_PAGOS T JOIN RECEPCION_PAGOS R "
                      u"ON R.SERIE = T.SERIE AND R.FOLIO = T.FOLIO WHERE T.SERIE = ? AND T.FOLIO = ?"_s,
                      clave),
             QStringList{u"160 1"_s});

    const QString ruta = QDir(m_salida->path()).filePath(u"P"_s + QString::number(folio) + u".xml"_s);
    QCOMPARE(AtributosXml::Atributos(
                 ruta, u"pago20:Totales"_s,
                 {u"MontoTotalPagos"_s, u"TotalTrasladosBaseIVA16"_s, u"TotalTrasladosImpuestoIVA16"_s}),
             (QStringList{u"MontoTotalPagos=1160.00"_s, u"TotalTrasladosBaseIVA16=1000.00"_s,
                          u"TotalTrasladosImpuestoIVA16=160.00"_s}));
    QCOMPARE(AtributosXml::Atributos(ruta, u"pago20:Pago"_s, {u"MonedaP"_s, u"TipoCambioP"_s, u"Monto"_s}),
             (QStringList{u"MonedaP=MXN"_s, u"TipoCambioP=1"_s, u"Monto=1160.00"_s}));
    const QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"P"_s, folio, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

// The payment's rate follows its currency as the clerk picks it: another
// currency empties it for its own rate, which the totals follow once typed;
// the peso brings its 1 back, and so does a new document. A rate typed over
// the peso's leaves totals that are not the payment's, and the receipt is
// not saved.
void tst_ReciboDetPago::tipoCambioDelPago()
{
    frmFacturacion *f = CapturarRecibo();
    QCOMPARE(f->TDBTipoCambioP->Valor(), Decimal(1));
    QCOMPARE(Totales(), (QList<Decimal>{Decimal(1160), Decimal(1000), Decimal(160)}));

    EscogerDeLista(f->txtMonedaP, u"USD - Dolar americano"_s);
    QVERIFY(f->TDBTipoCambioP->Vacia());
    QCOMPARE(Totales(), (QList<Decimal>{Decimal(), Decimal(), Decimal()}));
    TeclearEncima(f->TDBTipoCambioP, u"17.5"_s);
    QCOMPARE(Totales(), (QList<Decimal>{Decimal(20300), Decimal(17500), Decimal(2800)}));
    EscogerDeLista(f->txtMonedaP, u"MXN - Peso Mexicano"_s);
    QCOMPARE(f->TDBTipoCambioP->Valor(), Decimal(1));
    QCOMPARE(Totales(), (QList<Decimal>{Decimal(1160), Decimal(1000), Decimal(160)}));

    const QString huella = Valor(u"SELECT COUNT(*) FROM PAGOS_FAC"_s).toString() + u' ' +
                           Valor(u"SELECT COUNT(*) FROM TOTALES_PAGOS"_s).toString();
    TeclearEncima(f->TDBTipoCambioP, u"2"_s);
    QCOMPARE(Totales(), (QList<Decimal>{Decimal(2320), Decimal(2000), Decimal(320)}));
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{MensajeTotalesPago});
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->TDBTipoCambioP));
    QCOMPARE(Valor(u"SELECT COUNT(*) FROM PAGOS_FAC"_s).toString() + u' ' +
                 Valor(u"SELECT COUNT(*) FROM TOTALES_PAGOS"_s).toString(),
             huella);
    QCOMPARE(QDir(m_salida->path()).entryList({u"*.xml"_s}, QDir::Files), QStringList());
    QCOMPARE(f->PartidaRecepPagos, qint16(1));

    QTest::mouseClick(f->CmdNuevaFacturacion, Qt::LeftButton);
    QCOMPARE(f->PartidaRecepPagos, qint16(0));
    QCOMPARE(f->txtMonedaP->currentText(), u"MXN - Peso Mexicano"_s);
    QCOMPARE(f->TDBTipoCambioP->Valor(), Decimal(1));
}

// The first receipt of A-201 is saved while no provider answers: the
// search still offers the first partiality, and the second receipt is
// refused naming the first, to be stamped or cancelled, leaving nothing.
// Once the first is stamped, A-201 is found again as partiality 2 of its
// balance, and the second receipt is issued; the authority's schema and
// XSLT take the file.
void tst_ReciboDetPago::segundoReciboSinTimbrarElPrimero()
{
    const auto proveedor = FabricaTimbres::InstalarTimbrado({false, true});
    frmFacturacion *f = AbrirRecibo();
    BuscarPorFolio(u"A"_s, u"201"_s);
    Pagar(1, u"500"_s);
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    const qint32 primero = f->FolioActual;
    QVERIFY(primero > 0);
    QCOMPARE(
        Valor(u"SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = 'P' AND FOLIO = ?"_s, {primero})
            .toString(),
        QString());

    f = AbrirRecibo();
    BuscarPorFolio(u"A"_s, u"201"_s);
    QCOMPARE(ModMSFlexGrid::Celda(f->MSFlexGridRecepcion, 1, ColDR::Parcialidad), u"1"_s);
    QCOMPARE(ModMSFlexGrid::Celda(f->MSFlexGridRecepcion, 1, ColDR::SaldoAnterior), u"$1,160.00"_s);
    Pagar(1, u"300"_s);
    GenerarRechazado(u"El saldo de la factura A-201 está en el Recibo de Pago P-"_s +
                         QString::number(primero) +
                         u", que no está timbrado; timbre o cancele primero ese recibo"_s,
                     0);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f->PartidaRecepPagos, qint16(1));

    // The provider answers when the first is stamped later.
    proveedor->responde = true;
    ErrorBD error;
    QVERIFY(TimbrarDocumento(u"PAGOS_FAC"_s, u"S1"_s, u"P"_s, primero, nullptr, error));
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));

    QTest::mouseClick(f->cmdEliminarPartidaDR, Qt::LeftButton);
    BuscarPorFolio(u"A"_s, u"201"_s);
    QCOMPARE(ModMSFlexGrid::Celda(f->MSFlexGridRecepcion, 1, ColDR::Parcialidad), u"2"_s);
    QCOMPARE(ModMSFlexGrid::Celda(f->MSFlexGridRecepcion, 1, ColDR::SaldoAnterior), u"$660.00"_s);
    Pagar(1, u"300"_s);
    const qint32 segundo = GenerarEmitido();
    QVERIFY(segundo > primero);
    RevisarEmitido(segundo, {DocumentosPagados::Uuid(201) + u"|A-201|MXN|2|660.00|300.00|360.00"_s});
}

// Three invoices paid by one receipt, the third added and never completed
// in its window: Generar names it, makes its row the one "Modificar" opens,
// and saves nothing. Completed, the receipt is issued with every balance
// its previous one less its payment; the authority's schema and XSLT take
// the file.
void tst_ReciboDetPago::documentoSinCompletar()
{
    QVERIFY(DocumentosPagados::FacturaPPD(203, u"23640.43"_s, u"20379.68"_s, u"3260.75"_s));
    FabricaTimbres::InstalarTimbrado();
    frmFacturacion *f = AbrirRecibo();
    for (const char *folio : {"201", "202", "203"})
        BuscarPorFolio(u"A"_s, QString::fromLatin1(folio));
    QCOMPARE(f->PartidaRecepPagos, qint16(3));
    Pagar(1, u"1160"_s);
    Pagar(2, u"200.50"_s);
    GenerarRechazado(
        u"El Documento Relacionado A-203 está incompleto; con Modificar indique su Moneda DR y su "
        u"Importe Saldo Anterior e Importe Pagado mayores a cero."_s,
        3);
    if (QTest::currentTestFailed())
        return;

    frmDetPago *d = Modificar(0);
    QVERIFY(d);
    QCOMPARE(d->lblUUID->text(), DocumentosPagados::Uuid(203));
    TeclearEncima(d->TDBImpPagado, u"10000"_s);
    Aceptar(d);
    RevisarEmitido(GenerarEmitido(),
                   {DocumentosPagados::Uuid(201) + u"|A-201|MXN|1|1160.00|1160.00|0.00"_s,
                    DocumentosPagados::Uuid(202) + u"|A-202|MXN|1|580.00|200.50|379.50"_s,
                    DocumentosPagados::Uuid(203) + u"|A-203|MXN|1|23640.43|10000.00|13640.43"_s});
}

// A CFDI issued elsewhere, added by its fiscal folio beside A-201 and never
// completed, has no currency nor balance: Generar names it by that folio
// and saves nothing. Completed in its window, it is issued with its
// currency and its balance; the authority's schema and XSLT take the file.
void tst_ReciboDetPago::documentoPorFolioFiscalSinCompletar()
{
    const QString externo = u"0B3C1D2E-4F50-4A6B-8C7D-9E0F1A2B3C4D"_s;
    FabricaTimbres::InstalarTimbrado();
    frmFacturacion *f = AbrirRecibo();
    BuscarPorFolio(u"A"_s, u"201"_s);
    Pagar(1, u"1160"_s);
    AgregarPorFolioFiscal(externo);
    QCOMPARE(f->PartidaRecepPagos, qint16(2));
    GenerarRechazado(Mod_Helper_Pagos20::MensajeDocumentoIncompleto(externo), 2);
    if (QTest::currentTestFailed())
        return;

    frmDetPago *d = Modificar(0);
    QVERIFY(d);
    QCOMPARE(d->lblUUID->text(), externo);
    EscogerDeLista(d->txtMonedaDR, u"MXN - Peso Mexicano"_s);
    EscogerDeLista(d->txtMetodoPagoDR, u"PPD - Pago en parcialidades o diferido"_s);
    EscogerDeLista(d->txtObjetoImp,
                   d->txtObjetoImp->itemText(d->txtObjetoImp->findText(u"01 - "_s, Qt::MatchStartsWith)));
    TeclearEncima(d->TDBImpSaldoAnt, u"5000"_s);
    TeclearEncima(d->TDBImpPagado, u"1250.50"_s);
    Aceptar(d);
    QCOMPARE(f->TDBMontoP->Valor(), Decimal::Leer(u"2410.5"_s));
    RevisarEmitido(GenerarEmitido(), {DocumentosPagados::Uuid(201) + u"|A-201|MXN|1|1160.00|1160.00|0.00"_s,
                                      externo + u"|-|MXN|1|5000.00|1250.50|3749.50"_s});
}

// Invoices A-203 (IVA withheld at 4 %) and A-204 (at 10.6667 %), each on a
// base of 1,000.00 at IVA 16 %, paid whole: the payment withholds IVA once,
// 40 + 106.667, in its stored taxes, its XML and its printout, while its
// transfers stay one per rate.
void tst_ReciboDetPago::retencionesDelPago()
{
    QVERIFY(DocumentosPagados::FacturaPPD(203, u"1120"_s, u"1000"_s, u"160"_s, u"0.04"_s, u"40"_s));
    QVERIFY(
        DocumentosPagados::FacturaPPD(204, u"1053.33"_s, u"1000"_s, u"160"_s, u"0.106667"_s, u"106.667"_s));
    FabricaTimbres::InstalarTimbrado();
    ImpresionRegistrada::Instalar();
    frmFacturacion *f = CapturarRecibo({{203, u"1120"_s}, {204, u"1053.33"_s}});
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(f->TDBNTotalRetencionesIVA->Valor(), Decimal::Leer(u"146.67"_s));

    QString ruta;
    const qint32 folio = Emitir(ruta);
    QVERIFY(folio > 0);
    const QVariantList clave{u"P"_s, folio};
    QCOMPARE(Importes(u"SELECT PARTIDA, IMPORTEP FROM IMPUESTOS_RETENCIONESP WHERE SERIE = ? AND FOLIO = ? "
                      u"ORDER BY PARTIDA"_s,
                      clave),
             QStringList{u"1 146.667"_s});
    QCOMPARE(AtributosXml::Elementos(ruta, u"pago20:RetencionP"_s, {u"ImpuestoP"_s, u"ImporteP"_s}),
             QStringList{u"ImpuestoP=002 ImporteP=146.667000"_s});
    QCOMPARE(
        AtributosXml::Elementos(ruta, u"pago20:TrasladoP"_s, {u"BaseP"_s, u"TasaOCuotaP"_s, u"ImporteP"_s}),
        QStringList{u"BaseP=2000.000000 TasaOCuotaP=0.160000 ImporteP=320.000000"_s});
    QCOMPARE(
        AtributosXml::Atributos(ruta, u"pago20:Totales"_s, {u"TotalRetencionesIVA"_s, u"MontoTotalPagos"_s}),
        (QStringList{u"TotalRetencionesIVA=146.67"_s, u"MontoTotalPagos=2173.33"_s}));

    // The printed receipt lists that one withholding.
    const QString texto = TextoImpreso(folio);
    QCOMPARE(texto.count(u"IMPUESTOS DE RETENCION PAGO"_s), 1);
    QVERIFY2(texto.contains(u"$146.667000"_s), qPrintable(texto));
}

// A payment in dollars of invoice A-205 in pesos (70,101.07 on a base of
// 60,431.96), at 17.5337 pesos a dollar both ways: the payment is written
// 3,998.08 at 17.533700, and its total in pesos is that, 70,101.14, on
// screen, stored and written.
void tst_ReciboDetPago::totalDePagosEnPesos()
{
    QVERIFY(DocumentosPagados::FacturaPPD(205, u"70101.07"_s, u"60431.96"_s, u"9669.11"_s));
    FabricaTimbres::InstalarTimbrado();
    frmFacturacion *f = CapturarRecibo({{205, u"70101.07"_s, u"17.5337"_s}});
    EscogerDeLista(f->txtMonedaP, u"USD - Dolar americano"_s);
    TeclearEncima(f->TDBTipoCambioP, u"17.5337"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(f->TDBMontoP->Valor().ConEscala(2), Decimal::Leer(u"3998.08"_s));
    QCOMPARE(f->TDBNMontoTotalPagos->Valor(), Decimal::Leer(u"70101.14"_s));

    QString ruta;
    const qint32 folio = Emitir(ruta);
    QVERIFY(folio > 0);
    QCOMPARE(Importes(u"SELECT R.MONTO, T.MONTO_TOTAL_PAGOS FROM TOTALES_PAGOS T JOIN RECEPCION_PAGOS R "
                      u"ON R.SERIE = T.SERIE AND R.FOLIO = T.FOLIO WHERE T.SERIE = ? AND T.FOLIO = ?"_s,
                      {u"P"_s, folio}),
             QStringList{u"3998.08 70101.14"_s});
    QCOMPARE(AtributosXml::Atributos(ruta, u"pago20:Pago"_s, {u"MonedaP"_s, u"TipoCambioP"_s, u"Monto"_s}),
             (QStringList{u"MonedaP=USD"_s, u"TipoCambioP=17.533700"_s, u"Monto=3998.08"_s}));
    QCOMPARE(AtributosXml::Atributos(ruta, u"pago20:Totales"_s, {u"MontoTotalPagos"_s}),
             QStringList{u"MontoTotalPagos=70101.14"_s});
}

// 100.00 of invoice A-201 paid as a document not subject to tax (01): its
// IVA, copied when it was added, stays out of the payment, which carries no
// taxes and no tax totals.
void tst_ReciboDetPago::documentoNoObjeto()
{
    FabricaTimbres::InstalarTimbrado();
    frmFacturacion *f = CapturarRecibo({{201, u"100"_s, QString(), u"01 - No objeto de impuesto."_s}});
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(ModMSFlexGrid::Celda(f->MSFlexGridRecepcion, 1, ColDR::ObjetoImp), u"01"_s);
    QCOMPARE(Totales(), (QList<Decimal>{Decimal(100), Decimal(), Decimal()}));

    QString ruta;
    const qint32 folio = Emitir(ruta);
    QVERIFY(folio > 0);
    const QVariantList clave{u"P"_s, folio};
    QCOMPARE(Valor(u"SELECT (SELECT COUNT(*) FROM IMPUESTOS_TRASLADOSP WHERE SERIE = ? AND FOLIO = ?) + "
                   u"(SELECT COUNT(*) FROM IMPUESTOS_RETENCIONESP WHERE SERIE = ? AND FOLIO = ?)"_s,
                   clave + clave)
                 .toInt(),
             0);
    QCOMPARE(Importes(u"SELECT TOTAL_TRASLADO_BASE_IVA16, TOTAL_TRASLADO_IVA16 FROM TOTALES_PAGOS "
                      u"WHERE SERIE = ? AND FOLIO = ?"_s,
                      clave),
             QStringList{u"0 0"_s});
    QCOMPARE(AtributosXml::Elementos(ruta, u"pago20:ImpuestosP"_s, {}), QStringList());
    QCOMPARE(AtributosXml::Elementos(ruta, u"pago20:DoctoRelacionado"_s, {u"ImpPagado"_s, u"ObjetoImpDR"_s}),
             QStringList{u"ImpPagado=100.00 ObjetoImpDR=01"_s});
    const QByteArray archivo = FabricaTimbres::LeerArchivo(ruta);
    QVERIFY2(archivo.contains("<pago20:Totales MontoTotalPagos=\"100.00\"/>"), archivo.constData());
}

// The clerk types the payment's amount over the one its document gave: the
// total of payments follows it key by key, the taxes' totals stay, and the
// documents' taxes are not read again. A document written back from its
// window reads them once for the new totals.
void tst_ReciboDetPago::importeTecleado()
{
    frmFacturacion *f = CapturarRecibo();
    QCOMPARE(Totales(), (QList<Decimal>{Decimal(1160), Decimal(1000), Decimal(160)}));
    int lecturas = 0;
    ObservadorSentencias::Observador = [&lecturas](const QString &sql) {
        if (sql.startsWith(u"SELECT"_s) && sql.contains(u"FROM TEMP_IMPUESTOS_PAGOS_DR"_s))
            ++lecturas;
    };
    TeclearEncima(f->TDBMontoP, u"1000.50"_s);
    QCOMPARE(lecturas, 0);
    QCOMPARE(Totales(), (QList<Decimal>{Decimal::Leer(u"1000.5"_s), Decimal(1000), Decimal(160)}));

    frmDetPago *d = Modificar(1);
    QVERIFY(d);
    TeclearEncima(d->TDBImpPagado, u"580"_s);
    lecturas = 0;
    Aceptar(d);
    QCOMPARE(lecturas, 1);
    QCOMPARE(f->TDBMontoP->Valor(), Decimal(580));
    QCOMPARE(Totales(), (QList<Decimal>{Decimal(580), Decimal(500), Decimal(80)}));
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// A payment typed alone, no document added: Generar refuses it with the
// search the clerk adds a document with focused (the folio's, or the fiscal
// folio's when that search is on), and takes no folio. With A-201 added and
// paid, the receipt is issued; the authority's schema and XSLT take it.
void tst_ReciboDetPago::reciboSinDocumentos()
{
    FabricaTimbres::InstalarTimbrado();
    frmFacturacion *f = AbrirRecibo();
    TeclearEncima(f->TDBMontoP, u"100.00"_s);
    GenerarRechazado(MensajeReciboSinDocumentos, 0);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->txtFolioDR));
    QTest::mouseClick(f->optAgregaPagoUUID, Qt::LeftButton);
    GenerarRechazado(MensajeReciboSinDocumentos, 0);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->txtUUIDPagoRel));

    BuscarPorFolio(u"A"_s, u"201"_s);
    Pagar(1, u"100"_s);
    RevisarEmitido(GenerarEmitido(),
                   {DocumentosPagados::Uuid(201) + u"|A-201|MXN|1|1160.00|100.00|1060.00"_s});
}

// The company's RFC no longer its seal certificate's, as the start-up or
// another workstation leaves it: Generar refuses the receipt naming both
// RFCs, before a folio is taken, with nothing saved and no file. The RFC
// mended, the receipt is issued and passes the authority's schema, XSLT and
// seal check.
void tst_ReciboDetPago::certificadoDeOtroRFC()
{
    FabricaTimbres::InstalarTimbrado();
    CapturarRecibo();
    QCOMPARE(m_mensajes->textos(), QStringList());
    ErrorBD error;
    const qint32 siguiente = ModFacturacion::SiguienteFolio(u"PAGOS_FAC"_s, u"P"_s, &error);
    QVERIFY(siguiente > 0);
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = 'XIA190128J61'"_s));
    GenerarRechazado(u"EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE\nRFC del certificado de sello: "
                     u"EKU9003173C9\nRFC de la empresa: XIA190128J61"_s,
                     0);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ModFacturacion::SiguienteFolio(u"PAGOS_FAC"_s, u"P"_s, &error), siguiente);

    QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = 'EKU9003173C9'"_s));
    const qint32 folio = GenerarEmitido();
    QCOMPARE(folio, siguiente);
    RevisarEmitido(folio, {DocumentosPagados::Uuid(201) + u"|A-201|MXN|1|1160.00|1160.00|0.00"_s});
}

// More paid than a document owes is refused in its window whatever its
// payment method, with nothing written back; what it owes is then taken,
// and the receipt issued with a balance of zero. PPD as before: the
// balance's box focused; otherwise the amount paid, where it is mended.
void tst_ReciboDetPago::pagoMayorAlSaldo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("uuid");        // empty: invoice A-folio found by its folio
    QTest::addColumn<int>("folio");           // the system's invoice, when found by folio
    QTest::addColumn<QString>("saldo");       // typed as the previous balance; empty: the one found
    QTest::addColumn<QString>("demasiado");   // paid above it
    QTest::addColumn<QString>("debido");      // paid whole
    QTest::addColumn<QString>("foco");        // focused by the refusal
    QTest::addColumn<QString>("relacionado"); // as issued
    const QString externo = u"0B3C1D2E-4F50-4A6B-8C7D-9E0F1A2B3C4D"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "PUE por folio"))
            << motor << QString() << 206 << QString() << u"1100.50"_s << u"1000.50"_s << u"TDBImpPagado"_s
            << DocumentosPagados::Uuid(206) + u"|A-206|MXN|1|1000.50|1000.50|0.00"_s;
        QTest::newRow(NombreFila(motor, "PUE por folio fiscal"))
            << motor << externo << 0 << u"100"_s << u"150"_s << u"100"_s << u"TDBImpPagado"_s
            << externo + u"|-|MXN|1|100.00|100.00|0.00"_s;
        QTest::newRow(NombreFila(motor, "PPD por folio"))
            << motor << QString() << 201 << QString() << u"1200"_s << u"1160"_s << u"TDBImpSaldoInsoluto"_s
            << DocumentosPagados::Uuid(201) + u"|A-201|MXN|1|1160.00|1160.00|0.00"_s;
    }
}

void tst_ReciboDetPago::pagoMayorAlSaldo()
{
    QFETCH(QString, uuid);
    QFETCH(int, folio);
    QFETCH(QString, saldo);
    QFETCH(QString, demasiado);
    QFETCH(QString, debido);
    QFETCH(QString, foco);
    QFETCH(QString, relacionado);
    QVERIFY(DocumentosPagados::FacturaPUE(206, u"1000.50"_s, u"862.50"_s, u"138.00"_s));
    FabricaTimbres::InstalarTimbrado();
    frmFacturacion *f = AbrirRecibo();
    if (uuid.isEmpty())
        BuscarPorFolio(u"A"_s, QString::number(folio));
    else
        AgregarPorFolioFiscal(uuid);
    QCOMPARE(f->PartidaRecepPagos, qint16(1));
    const QStringList fila = ModMSFlexGrid::TextosRenglones(f->MSFlexGridRecepcion, 1).value(0);

    frmDetPago *d = Modificar(1);
    QVERIFY(d);
    if (!uuid.isEmpty()) {
        EscogerDeLista(d->txtMonedaDR, u"MXN - Peso Mexicano"_s);
        EscogerDeLista(d->txtMetodoPagoDR, u"PUE - Pago en una sola exhibición"_s);
        EscogerDeLista(d->txtObjetoImp,
                       d->txtObjetoImp->itemText(d->txtObjetoImp->findText(u"01 - "_s, Qt::MatchStartsWith)));
    }
    if (!saldo.isEmpty())
        TeclearEncima(d->TDBImpSaldoAnt, saldo);
    TeclearEncima(d->TDBImpPagado, demasiado);
    m_mensajes->limpiar();
    QTest::mouseClick(d->cmdAgregarPartidaDR, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(),
             QStringList{u"El Importe Saldo Insoluto debe ser mayor o igual a cero."_s});
    QVERIFY(d->isVisible());
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), foco);
    QCOMPARE(ModMSFlexGrid::TextosRenglones(f->MSFlexGridRecepcion, 1).value(0), fila);

    m_mensajes->limpiar();
    TeclearEncima(d->TDBImpPagado, debido);
    // A balance typed over the one the amounts give, which only PPD checks,
    // is not what the row shows: the receipt seals the amounts' own.
    if (foco == u"TDBImpPagado"_s)
        TeclearEncima(d->TDBImpSaldoInsoluto, u"5"_s);
    Aceptar(d);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(ModMSFlexGrid::Celda(f->MSFlexGridRecepcion, 1, ColDR::SaldoInsoluto), u"0.00"_s);
    RevisarEmitido(GenerarEmitido(), {relacionado});
    QCOMPARE(Valor(u"SELECT COUNT(*) FROM PAGOS_DETDR WHERE IMPSALDOINSOLUTO < 0"_s).toInt(), 0);
}

// 50.00 of A-201 (IVA 16 %) paid as a document subject to tax (02) or not
// (01): the document's taxes are stored and printed under it only where the
// receipt seals them.
void tst_ReciboDetPago::impuestosDelDocumentoImpresos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("objeto");
    QTest::addColumn<QStringList>("guardados"); // IMPUESTOS_PAGOS_DR: base and amount
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "objeto de impuesto"))
            << motor << u"02 - Sí objeto de impuesto."_s << QStringList{u"43.103448 6.896552"_s};
        QTest::newRow(NombreFila(motor, "no objeto de impuesto"))
            << motor << u"01 - No objeto de impuesto."_s << QStringList();
    }
}

void tst_ReciboDetPago::impuestosDelDocumentoImpresos()
{
    QFETCH(QString, objeto);
    QFETCH(QStringList, guardados);
    FabricaTimbres::InstalarTimbrado();
    ImpresionRegistrada::Instalar();
    CapturarRecibo({{201, u"50"_s, QString(), objeto}});
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QString ruta;
    const qint32 folio = Emitir(ruta);
    QVERIFY(folio > 0);
    QCOMPARE(Importes(u"SELECT BASE, IMPORTE FROM IMPUESTOS_PAGOS_DR WHERE SERIE = ? AND FOLIO = ? "
                      u"ORDER BY PARTIDA_DR, PARTIDA_IMPUESTO"_s,
                      {u"P"_s, folio}),
             guardados);
    const bool sellados = !guardados.isEmpty();
    QCOMPARE(AtributosXml::Elementos(ruta, u"pago20:TrasladoDR"_s, {u"BaseDR"_s, u"ImporteDR"_s}),
             sellados ? QStringList{u"BaseDR=43.103448 ImporteDR=6.896552"_s} : QStringList());

    const QString texto = TextoImpreso(folio);
    QVERIFY2(texto.contains(u"$50.00"_s), qPrintable(texto));
    for (const QString &cifra : {u"$43.103448"_s, u"$6.896552"_s})
        QVERIFY2(texto.contains(cifra) == sellados, qPrintable(cifra + u"\n"_s + texto));
}

#include "tst_ReciboDetPago.moc"
