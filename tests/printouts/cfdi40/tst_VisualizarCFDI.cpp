/*
 * Exercises VisualizarCFDI and GeneraDuplicadoXML on invoice A125. init prepares a database for
 * the engine named at the front of the data tag, then inserts and seals the document without
 * stamping it and marks it version 4.0. It also installs print hooks that record every call. Each
 * test installs a stamping hook, scripts message answers through MensajesGrabadora and file
 * choices through DialogosGuion. It then compares the messages shown, the stamp attempts, the
 * prints, whether a UUID was stored and the files written. cleanup clears the static hooks,
 * because they capture this test object or a test's locals.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DialogosGuion.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "core/base/MensajesGrabadora.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40Visor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Mensajes::Botones;
using Mensajes::Icono;
using Mensajes::Respuesta;

// The browsers' view and duplicate commands over a stored invoice: what
// they ask, stamp, print and write, in order.
class tst_VisualizarCFDI : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void secuencia_data();
    void secuencia();
    void opcionesDelDocumento_data();
    void opcionesDelDocumento();
    void duplicadoComoSeEmitio_data();
    void duplicadoComoSeEmitio();
    void duplicadoRegenerado_data();
    void duplicadoRegenerado();
    void duplicadoSinEscritor_data();
    void duplicadoSinEscritor();
    void duplicadoCancelado_data();
    void duplicadoCancelado();

private:
    // Stamps the sealed invoice as a PAC would, or fails.
    void InstalarTimbrado(bool timbra);
    // Every driver records its calls as "<kind> <opcion> <open or closed> <version>".
    void InstalarImpresores();

    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // The output folder PrepararCaso sets up; duplicates are proposed inside it.
    std::unique_ptr<QTemporaryDir> m_salida;
    // One "<kind> <opcion> <open or closed> <version>" line per print call, in call order.
    QStringList m_impresiones;
    // The full print requests, kept so the tests can check serie, folio, preview flag and options.
    QList<Reporte::Impresion> m_recibidas;
    // Counts stamp attempts, failed ones included.
    int m_timbrados = 0;
};

namespace {

// Compared character by character with the recorded message text, spacing included, so it must
// match the shown text exactly.
const QString Pregunta = u"El CFDI no está timbrado , ¿Desea Intentar Timbrarlo? Presione Si para Intentar "
                         u"Timbrarlo ó Presione No para Cerrar.."_s;
// Shown instead of the stamp offer when the stored version is not 4.0; no stamp is attempted then.
const QString Aviso33 = u"El CFDI no está timbrado, no se puede mandar a Timbrar ya que no se soporta el "
                        u"timbrado para la versión 3.3, solo se visualizará"_s;

// Renders a recorded message in the same one-line form as the expected rows; Senas appends the
// icon and the buttons.
QString Linea(const QString &titulo, const QString &texto, Icono icono, Botones botones)
{
    return titulo + u" | "_s + texto + Senas(icono, botones);
}

} // namespace

void tst_VisualizarCFDI::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_VisualizarCFDI::init()
{
    // Data tags read "motor:name", or just "motor" in the single-column tests; section returns the
    // whole tag when there is no colon.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(FabricaCfdi::Insertar(FabricaCfdi::Documento()));
    // Sealed but not stamped: no UUID yet, which is why most cases first see the stamp offer.
    QVERIFY(FabricaCfdi::SellarDocumento(u"A"_s, 125));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET VERSIONCFDI = '4.0'"_s));
    m_impresiones.clear();
    m_recibidas.clear();
    m_timbrados = 0;
    InstalarImpresores();
}

void tst_VisualizarCFDI::cleanup()
{
    // The hooks capture this or test locals, so leaving them set would let a later test call into
    // objects that no longer exist.
    Reporte::ImprimeFactura = nullptr;
    Reporte::ImprimeNotaCredito = nullptr;
    Reporte::ImprimeReciboPago = nullptr;
    Mod_ArchivoXML_33::GenerarXMLCFDI33 = nullptr;
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

void tst_VisualizarCFDI::InstalarTimbrado(bool timbra)
{
    // The count goes up before the outcome is known, so the "falla" rows still expect one attempt
    // while no UUID gets written.
    Mod_MultiPac::TimbrarMultiPac = [this, timbra](const QString &, const QString &, int) {
        ++m_timbrados;
        if (!timbra)
            return false;
        // The stamp is built from the seal already stored, the way a PAC stamps what was sealed.
        const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA"_s).toString();
        return Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ?"_s,
                        {FabricaTimbres::Opciones().uuid, FabricaTimbres::TimbreDeSello(sello)});
    };
}

void tst_VisualizarCFDI::InstalarImpresores()
{
    const auto registrar = [this](const QString &clase) {
        // The return value reports success for non-preview prints.
        return [this, clase](const FilasDocumento &, const Reporte::Impresion &i, ErrorBD &) {
            // For example, the view of a 4.0 invoice records "factura 0 abierto 4.0".
            m_impresiones << u"%1 %2 %3 %4"_s.arg(clase).arg(i.opcion).arg(
                i.MustStateOpen ? u"abierto"_s : u"cerrado"_s, i.version);
            m_recibidas << i;
            return !i.IsPreview;
        };
    };
    Reporte::ImprimeFactura = registrar(u"factura"_s);
    Reporte::ImprimeNotaCredito = registrar(u"nota"_s);
    Reporte::ImprimeReciboPago = registrar(u"recibo"_s);
}

void tst_VisualizarCFDI::secuencia_data()
{
    QTest::addColumn<bool>("duplicado");
    QTest::addColumn<QString>("caso"); // timbrado, 3.3, no, si, falla
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<int>("timbrados");
    QTest::addColumn<QStringList>("impresiones");
    QTest::addColumn<bool>("conUuid");

    const QString generado = Linea(Mensajes::TituloAplicacion, u"Documento Generado DuplicadoA125.xml"_s,
                                   Icono::Ninguno, Botones::Aceptar);
    const QString pregunta = Linea(Mensajes::TituloAplicacion, Pregunta, Icono::Exclamacion, Botones::SiNo);
    const QString aviso = Linea(u"Visualizando Documento"_s, Aviso33, Icono::Informacion, Botones::Aceptar);
    // opcion 0 left open is the on-screen view; opcion 1 closed is the print made right after a
    // stamp attempt.
    const QString vista40 = u"factura 0 abierto 4.0"_s;
    const QString pdf40 = u"factura 1 cerrado 4.0"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *nombre, bool duplicado, const QString &caso,
                              const QStringList &mensajes, int timbrados, const QStringList &impresiones,
                              bool conUuid) {
            // The tag is "motor:name", which init splits to pick the engine.
            QTest::addRow("%s:%s", qPrintable(motor), nombre)
                << duplicado << caso << mensajes << timbrados << impresiones << conUuid;
        };
        fila("ver timbrado", false, u"timbrado"_s, {}, 0, {vista40}, true);
        // A 3.3 document only gets the notice: no stamp attempt, and the view is printed as
        // version 3.3.
        fila("ver 3.3", false, u"3.3"_s, {aviso}, 0, {u"factura 0 abierto 3.3"_s}, false);
        fila("ver no", false, u"no"_s, {pregunta}, 0, {vista40}, false);
        // Answering Si stamps the document, prints it closed and then shows the view; "ver falla"
        // gives the same two prints even though stamping fails.
        fila("ver si", false, u"si"_s, {pregunta}, 1, {pdf40, vista40}, true);
        fila("ver falla", false, u"falla"_s, {pregunta}, 1, {pdf40, vista40}, false);
        // A stamped document is duplicated straight away, with no question and no print.
        fila("duplicado timbrado", true, u"timbrado"_s, {generado}, 0, {}, true);
        fila("duplicado no", true, u"no"_s, {pregunta, generado}, 0, {}, false);
        fila("duplicado si", true, u"si"_s, {pregunta, generado}, 1, {pdf40}, true);
        fila("duplicado falla", true, u"falla"_s, {pregunta, generado}, 1, {pdf40}, false);
    }
}

void tst_VisualizarCFDI::secuencia()
{
    QFETCH(bool, duplicado);
    QFETCH(QString, caso);
    QFETCH(QStringList, mensajes);
    QFETCH(int, timbrados);
    QFETCH(QStringList, impresiones);
    QFETCH(bool, conUuid);

    // Stamping succeeds in every case except "falla".
    InstalarTimbrado(caso != u"falla"_s);
    // The "timbrado" case stamps beforehand, so no offer should appear.
    if (caso == u"timbrado"_s) {
        const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA"_s).toString();
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ?"_s,
                         {FabricaTimbres::Opciones().uuid, FabricaTimbres::TimbreDeSello(sello)}));
    }
    if (caso == u"3.3"_s)
        QVERIFY(Ejecutar(u"UPDATE FACTURAS SET VERSIONCFDI = NULL"_s));
    QTemporaryDir destino;
    DialogosGuion dialogos;
    dialogos.archivo = destino.filePath(u"DuplicadoA125.xml"_s);
    MensajesGrabadora grabadora;
    // In "timbrado" and "3.3" no Si/No question comes up, so the scripted answer goes unused.
    grabadora.Responder(caso == u"no"_s ? Respuesta::No : Respuesta::Si);
    if (duplicado)
        Mod_Helper_CFDI40::GeneraDuplicadoXML(u"A"_s, 125, u"FACTURA"_s);
    else
        Mod_Helper_CFDI40::VisualizarCFDI(u"A"_s, 125, u"FACTURA"_s);

    QStringList vistos;
    for (const MensajesGrabadora::Mensaje &m : grabadora.mensajes())
        vistos << Linea(m.titulo, m.texto, m.icono, m.botones);
    QCOMPARE(vistos, mensajes);
    QCOMPARE(m_timbrados, timbrados);
    QCOMPARE(m_impresiones, impresiones);
    // COALESCE makes a null UUID and an empty one both count as not stamped.
    QCOMPARE(!Valor(u"SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA"_s).toString().isEmpty(), conUuid);
    // Every print of a stored document is of the document as saved.
    for (const Reporte::Impresion &i : std::as_const(m_recibidas)) {
        QCOMPARE(i.serie, u"A"_s);
        QCOMPARE(i.folio, 125);
        QVERIFY(!i.IsPreview);
    }
    // The duplicate must exist at the path the scripted save dialog returned.
    if (duplicado)
        QVERIFY(QFile::exists(dialogos.archivo));
}

void tst_VisualizarCFDI::opcionesDelDocumento_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("desglose");
    QTest::addColumn<int>("impuestoPartida");
    QTest::addColumn<QString>("version");
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        QTest::addRow("%s:nulos", m.constData())
            << u"UPDATE FACTURAS SET DESGLOCE = NULL, IMPUESTOPARTIDA = NULL"_s << 1 << 0 << u"4.0"_s;
        QTest::addRow("%s:guardados", m.constData())
            << u"UPDATE FACTURAS SET DESGLOCE = 0, IMPUESTOPARTIDA = 1"_s << 0 << 1 << u"4.0"_s;
        // Without its header the document is read as nothing: no 3.3, and
        // so offered a stamp.
        QTest::addRow("%s:sin encabezado", m.constData()) << u"DELETE FROM FACTURAS"_s << 0 << 0 << QString();
    }
}

void tst_VisualizarCFDI::opcionesDelDocumento()
{
    QFETCH(QString, sql);
    QFETCH(int, desglose);
    QFETCH(int, impuestoPartida);
    QFETCH(QString, version);

    QVERIFY(Ejecutar(sql));
    MensajesGrabadora grabadora;
    // Answering No leaves the document unstamped, so exactly one print, the view, is expected.
    grabadora.Responder(Respuesta::No);
    Mod_Helper_CFDI40::VisualizarCFDI(u"A"_s, 125, u"FACTURA"_s);
    QCOMPARE(grabadora.textos(), QStringList{Pregunta});
    QCOMPARE(m_recibidas.size(), 1);
    QCOMPARE(int(m_recibidas[0].desglose), desglose);
    QCOMPARE(int(m_recibidas[0].impuestoPartida), impuestoPartida);
    QCOMPARE(m_recibidas[0].version, version);
}

void tst_VisualizarCFDI::duplicadoComoSeEmitio_data()
{
    // A placeholder column, so each engine gets one row tagged only by its name.
    QTest::addColumn<int>("nada");
    for (const QString &motor : BaseDePrueba::Motores())
        QTest::addRow("%s", qPrintable(motor)) << 0;
}

void tst_VisualizarCFDI::duplicadoComoSeEmitio()
{
    // Issued through the stamping as the save does: XMLEMITIDO holds it.
    InstalarTimbrado(true);
    // Stamping through the save path stores the issued XML in XMLEMITIDO.
    QVERIFY(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(u"A"_s, 125, u"FACTURA"_s));
    const QByteArray emitido = Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA"_s).toByteArray();
    QVERIFY(!emitido.isEmpty());
    // What changed since is not the document that was issued.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET CONTRIBUYENTE = 'OTRA RAZON SOCIAL', Denominacion = 'Otra'"_s));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET VERSIONCFDI = '3.3'"_s));

    QTemporaryDir destino;
    DialogosGuion dialogos;
    dialogos.archivo = destino.filePath(u"copia.xml"_s);
    MensajesGrabadora grabadora;
    Mod_Helper_CFDI40::GeneraDuplicadoXML(u"A"_s, 125, u"FACTURA"_s);
    // The message names the file actually chosen, while the proposal below stays DuplicadoA125.xml
    // in the output folder.
    QCOMPARE(grabadora.textos(), QStringList{u"Documento Generado copia.xml"_s});
    // Proposed beside the document's own XML.
    QCOMPARE(dialogos.propuesta, QDir(m_salida->path()).filePath(u"DuplicadoA125.xml"_s));
    QCOMPARE(FabricaTimbres::LeerArchivo(dialogos.archivo), emitido);
    const QString cadena = Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA"_s).toString();
    // An empty result means the written XML checks out against the stored original chain.
    const QString fallo = FabricaTimbres::FalloCfdi40(dialogos.archivo, cadena);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QVERIFY(m_impresiones.isEmpty());
}

void tst_VisualizarCFDI::duplicadoRegenerado_data()
{
    duplicadoComoSeEmitio_data();
}

void tst_VisualizarCFDI::duplicadoRegenerado()
{
    QTemporaryDir destino;
    DialogosGuion dialogos;
    dialogos.archivo = destino.filePath(u"DuplicadoA125.xml"_s);
    MensajesGrabadora grabadora;
    // The document stays unstamped, so its duplicate must equal what XMLCFDI40 generates from the
    // current data.
    grabadora.Responder(Respuesta::No);
    Mod_Helper_CFDI40::GeneraDuplicadoXML(u"A"_s, 125, u"FACTURA"_s);
    QCOMPARE(grabadora.textos(), (QStringList{Pregunta, u"Documento Generado DuplicadoA125.xml"_s}));
    QByteArray esperado;
    QString carpeta;
    ErrorBD error;
    QVERIFY(Mod_ArchivoXML_40::XMLCFDI40(u"A"_s, 125, esperado, carpeta, error));
    QCOMPARE(FabricaTimbres::LeerArchivo(dialogos.archivo), esperado);
}

void tst_VisualizarCFDI::duplicadoSinEscritor_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("escritor33");
    QTest::addColumn<QStringList>("despues");
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        // A 3.2 document fails even with a 3.3 writer installed, because that writer is used for
        // 3.3 only.
        QTest::addRow("%s:3.2", m.constData())
            << u"3.2"_s << true
            << QStringList{u"No se pudo generar el XML del CFDI A125: no hay quien escriba la versión 3.2"_s};
        QTest::addRow("%s:3.3 sin escritor", m.constData())
            << u"3.3"_s << false
            << QStringList{u"No se pudo generar el XML del CFDI A125: no hay quien escriba la versión 3.3"_s};
        QTest::addRow("%s:3.3 con escritor", m.constData())
            << u"3.3"_s << true << QStringList{u"Documento Generado DuplicadoA125.xml"_s};
    }
}

void tst_VisualizarCFDI::duplicadoSinEscritor()
{
    QFETCH(QString, version);
    QFETCH(bool, escritor33);
    QFETCH(QStringList, despues);

    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET VERSIONCFDI = ?"_s, {version}));
    QStringList escritos;
    // The hook records "A125 DuplicadoA125.xml" and writes a minimal 3.3 file, so the test can
    // tell whether and where the writer was used.
    if (escritor33)
        Mod_ArchivoXML_33::GenerarXMLCFDI33 = [&](const QString &serie, int folio, const QString &archivo,
                                                  QString *, ErrorBD *) {
            escritos << serie + QString::number(folio) + u" "_s + QFileInfo(archivo).fileName();
            return FabricaTimbres::EscribirArchivo(archivo, "<cfdi:Comprobante Version=\"3.3\"/>");
        };
    QTemporaryDir destino;
    DialogosGuion dialogos;
    dialogos.archivo = destino.filePath(u"DuplicadoA125.xml"_s);
    MensajesGrabadora grabadora;
    grabadora.Responder(Respuesta::No);
    Mod_Helper_CFDI40::GeneraDuplicadoXML(u"A"_s, 125, u"FACTURA"_s);
    QStringList textos = grabadora.textos();
    QVERIFY(!textos.isEmpty());
    // First the stamp offer of an unstamped document, which a 3.3 one only
    // tells about.
    QCOMPARE(textos.takeFirst(), version == u"3.3"_s ? Aviso33 : Pregunta);
    QCOMPARE(textos, despues);
    // A file is written only for a 3.3 document with a writer present.
    const bool escrito = version == u"3.3"_s && escritor33;
    QCOMPARE(escritos, escrito ? QStringList{u"A125 DuplicadoA125.xml"_s} : QStringList());
    QCOMPARE(QFile::exists(dialogos.archivo), escrito);
}

void tst_VisualizarCFDI::duplicadoCancelado_data()
{
    duplicadoComoSeEmitio_data();
}

void tst_VisualizarCFDI::duplicadoCancelado()
{
    DialogosGuion dialogos;
    // With no file chosen, a proposal is still made (checked below), but nothing may be written.
    dialogos.archivo.clear();
    MensajesGrabadora grabadora;
    grabadora.Responder(Respuesta::No);
    Mod_Helper_CFDI40::GeneraDuplicadoXML(u"A"_s, 125, u"FACTURA"_s);
    // Only the stamp offer: nothing written, nothing said about a file.
    QCOMPARE(grabadora.textos(), QStringList{Pregunta});
    QVERIFY(!dialogos.propuesta.isEmpty());
    // No Duplicado file may appear in the output folder either.
    QCOMPARE(QDir(m_salida->path()).entryList({u"Duplicado*"_s}, QDir::Files), QStringList());
}

KANTELO_PRUEBA(tst_VisualizarCFDI)
#include "tst_VisualizarCFDI.moc"
