#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CarpetaDatosPrueba.h"
#include "DatosFacturacion.h"
#include "DocumentosPagados.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "PacAtebPrueba.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "sales/invoice/GuardadoDocumento.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/receipts/ImpuestosPago.h"
#include "sales/receipts/TotalesPagos.h"
#include "sales/receipts/frmDetPago.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/shell/ModVentanas.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;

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

private:
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    QHash<QString, Mod_MultiPac::ClienteTimbrado> m_clientes;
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
    delete ModVentanas::Abierta(u"frmDetPago"_s);
    ModVentanas::Quitar(u"frmDetPago"_s);
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeReciboPago = nullptr;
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
    const Mod_Helper_Pagos20::TotalesPagos t =
        Mod_Helper_Pagos20::CalcularTotalesPagos(d.FolioTempImpPagos, f.MSFlexGridRecepcion, Decimal(1));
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

#include "tst_ReciboDetPago.moc"
