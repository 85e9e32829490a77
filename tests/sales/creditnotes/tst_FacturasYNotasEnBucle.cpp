#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNotaCredito.h"
#include "EstacionesEnProcesos.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

#include "sales/creditnotes/GuardadoNotaCredito.h"
#include "sales/invoice/GuardadoDocumento.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"

#include <QTest>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ModNotasCredito;

namespace {

// Saves each workstation makes: enough for the two to meet inside their
// saves many times over, few enough for a few seconds.
constexpr int Veces = 100;
constexpr qint32 FolioTemp = 950;

// One X to the customer of the world, whose regime the save writes back:
// a credit note, or the same capture issued as an invoice. Neither names
// an invoice, so no returned quantity limits the notes.
DocumentoCapturado Documento(bool factura)
{
    DocumentoCapturado d = DatosNotaCredito::NotaDeX(u"1"_s, FolioTemp);
    d.cmbSerie.clear();
    d.TDBNFolioFac = 0;
    if (factura) {
        d.cmbDocumento = u"Factura"_s;
        d.TipoDocumento = u"Factura"_s;
        d.txtTipoDeComprobante = u"I - Ingreso"_s;
        d.tdbPlazo = 30;
    }
    return d;
}

// A workstation of its own process: says "listo", waits for the word, then
// saves KANTELO_VECES invoices (KANTELO_DOCUMENTO "factura", series A) or
// credit notes (series NC), stamping and printing nothing. "fallo n reason"
// for each save not stored, then the messages it was shown.
int Estacion()
{
    if (!ConectarEstacion())
        return 2;
    ModEstandar::UsuarioSesion = DatosNotaCredito::Login;
    ModEstandar::NombreEquipo = qEnvironmentVariable("KANTELO_EQUIPO");
    Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &, int) { return false; };
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeFactura = nullptr;
    Reporte::ImprimeNotaCredito = nullptr;
    MensajesGrabadora grabadora;
    const bool factura = qEnvironmentVariable("KANTELO_DOCUMENTO") == u"factura"_s;
    const DocumentoCapturado documento = Documento(factura);
    if (!EsperarSenal())
        return 4;
    int fallos = 0;
    const int veces = qEnvironmentVariableIntValue("KANTELO_VECES");
    for (int n = 1; n <= veces; ++n) {
        const ModFacturacion::ResultadoGuardado r =
            factura ? ModFacturacion::GuardarDocumento(documento, u"A"_s, false)
                    : ModFacturacion::ResultadoGuardado(GuardarNotaCredito(documento, ModoGenerar, u"NC"_s));
        if (!r.guardado) {
            ++fallos;
            std::printf("fallo %d %s\n", n, (r.mensaje + r.error.descripcion()).toUtf8().constData());
        }
    }
    for (const QString &texto : grabadora.textos())
        std::printf("mensaje %s\n", texto.toUtf8().constData());
    std::fflush(stdout);
    return fallos == 0 && grabadora.textos().isEmpty() ? 0 : 1;
}

const int procesoEstacion = Pruebas::RegistrarProceso("tst_FacturasYNotasEnBucle.Estacion", Estacion);

} // namespace

class tst_FacturasYNotasEnBucle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void mismoCliente_data() { AgregarMotores(); }
    void mismoCliente();

private:
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_FacturasYNotasEnBucle)

void tst_FacturasYNotasEnBucle::initTestCase()
{
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_FacturasYNotasEnBucle::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosNotaCredito::PrepararCaso(m_base, motor, m_salida));
    // The invoices go on credit: the customer's limit takes them all, since
    // the save checks it again under the customer's lock.
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET LIMITEDECREDITO = 1000000"_s));
}

void tst_FacturasYNotasEnBucle::cleanup()
{
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

// One workstation issues invoices and another credit notes, to the same
// customer and of the same article, at the same time: each save writes the
// customer's regime and takes "FAC-". No save fails (a deadlock would end
// one), every document is stored, and the stock went down once per save.
void tst_FacturasYNotasEnBucle::mismoCliente()
{
    const qint64 folio = ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s);
    EstacionesEnProcesos estaciones(m_base, u"tst_FacturasYNotasEnBucle.Estacion"_s,
                                    {{{u"KANTELO_DOCUMENTO"_s, u"factura"_s}, {u"KANTELO_VECES"_s, QString::number(Veces)}},
                                     {{u"KANTELO_DOCUMENTO"_s, u"nota"_s}, {u"KANTELO_VECES"_s, QString::number(Veces)}}});
    QVERIFY(estaciones.Listas());
    estaciones.Soltar();
    for (const EstacionesEnProcesos::Salida &s : estaciones.Terminar()) {
        QVERIFY2(s.codigo == 0, qPrintable(s.Todo()));
        QVERIFY2(!s.Todo().contains(u"deadlock"_s), qPrintable(s.Todo()));
    }
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO <> 15"_s), Veces);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM NOTASCRED WHERE SERIE = 'NC'"_s), Veces);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s), folio + 2 * Veces);
    QCOMPARE(ValorEntero(u"SELECT COUNT(DISTINCT MOVIMIENTO) FROM MOVTOS WHERE CONCEPTO = 'FAC-'"_s), 2 * Veces);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = 'X' AND "
                         u"EXISTENCIA = ?"_s,
                         {20 - 2 * Veces}),
             1);
}

#include "tst_FacturasYNotasEnBucle.moc"
