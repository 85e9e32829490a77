/*
 * Sends the stamped invoice A-127 from the invoice browser to two local SMTP servers, once per
 * engine. One server accepts the recipient and the other refuses it at RCPT. initTestCase starts
 * both servers once. init prepares the Escenario, makes the mailer see a network, trusts the
 * servers' CA and installs the real mail configuration loader; cleanup undoes this and closes the
 * browser. entrega issues the invoice, prepares its files and clicks send from the selected row.
 * It then checks the sent mark, the messages shown, and for a delivered mail its recipient,
 * subject, attachment order and bytes.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNavegadores.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"
#include "ServidorSMTP.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/TimbradoCfdi40.h"
#include "core/base/Ajustes.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"
#include "output/EnvioSMTP.h"
#include "output/ModEstandarCorreo.h"
#include "sales/browsers/FrmGridFacturas.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace DatosNavegadores;

namespace {

const QString Navegador = u"FrmGridFacturas"_s;
const QString Correo = u"cliente@example.com"_s;
// This is the reply the rejecting server gives at RCPT; the clerk must see it whole after the "550
// |" line.
const QString Rechazo = u"550 5.1.1 <cliente@example.com>: Recipient address rejected: buzon inexistente"_s;

// The parts of a delivered message that carry a file name, written into
// 'carpeta' under that name by Python's own MIME reader.
bool Desempacar(const QByteArray &crudo, const QString &carpeta)
{
    // The folder is passed after the -c code, so the script finds it in sys.argv[1]. Text parts
    // come back from get_content as str, so those are written from the decoded payload bytes. A
    // script that fails or has not finished within waitForFinished's default wait counts as
    // failure.
    QProcess python;
    python.start(ServidorSMTP::Python(),
                 {u"-c"_s,
                  u"import email, email.policy, os, sys\n"
                  u"m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)\n"
                  u"for p in m.iter_attachments():\n"
                  u"    open(os.path.join(sys.argv[1], p.get_filename()), 'wb').write(p.get_content() "
                  u"if isinstance(p.get_content(), bytes) else p.get_payload(decode=True))\n"_s,
                  carpeta});
    python.write(crudo);
    // Closing the write channel ends the script's stdin; without it, read() would not return.
    python.closeWriteChannel();
    return python.waitForFinished() && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

} // namespace

// The invoice browser's e-mail through the company's mailer to a real SMTP
// server: what the customer receives, in which order, and when the
// document counts as sent.
class tst_CorreoFacturas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void entrega_data();
    void entrega();

private:
    CarpetaDatosPrueba m_datos;
    Escenario m_e;
    ServidorSMTP m_acepta;
    // This server refuses every recipient at RCPT with Rechazo as its reply.
    ServidorSMTP m_rechaza{ServidorSMTP::Opciones{.rechazos = {{u"RCPT"_s, Rechazo}}}};
};
KANTELO_PRUEBA(tst_CorreoFacturas)

void tst_CorreoFacturas::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
    QVERIFY2(m_acepta.Iniciar(), qPrintable(m_acepta.Error()));
    QVERIFY2(m_rechaza.Iniciar(), qPrintable(m_rechaza.Error()));
}

void tst_CorreoFacturas::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_e.Iniciar(motor));
    // The mailer's network check always answers true, so sending does not depend on the machine's
    // connection.
    EnvioSMTP::SustituirHayInternet([] { return true; });
    Ajustes::Almacen().setValue(u"Correo/CertificadosCA"_s, ServidorSMTP::CertificadoCA());
    // Terminar's Soltar sets this hook back to nullptr together with the recording hooks.
    FrmGridDocumentos::CargaConfiguracionCorreo = &ModEstandar::CargaConfiguracionCorreo;
}

void tst_CorreoFacturas::cleanup()
{
    EnvioSMTP::SustituirHayInternet({});
    Ajustes::Almacen().remove(u"Correo"_s);
    Mod_MultiPac::TimbrarMultiPac = nullptr;
    // Settings and hooks are undone first. Any database error the Escenario counted during the row
    // then fails it here.
    const QString errores = m_e.Terminar({Navegador});
    QVERIFY2(errores.isEmpty(), qPrintable(errores));
}

void tst_CorreoFacturas::entrega_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("rechazar");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "entregado")) << m << false;
        QTest::newRow(NombreFila(m, "destinatario rechazado")) << m << true;
    }
}

// The stamped cash invoice, issued through the stamping stand-in, goes with
// the PDF the printout left and then the XML exactly as issued, although
// the folder's XML was written over since; only a delivered message marks
// it sent, and a refused one says why.
void tst_CorreoFacturas::entrega()
{
    QFETCH(bool, rechazar);
    ServidorSMTP &servidor = rechazar ? m_rechaza : m_acepta;
    // The servers live for the whole class, so only messages arriving after this count belong to
    // this row.
    const qsizetype antes = servidor.Mensajes().size();

    // Clearing the UUID makes GenerarYTimbrarCFDI40 stamp A-127 anew through FabricaTimbres's
    // timbrado. XMLEMITIDO then holds the reference bytes.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = NULL WHERE SERIE = 'A' AND FOLIO = 127"_s));
    FabricaTimbres::InstalarTimbrado();
    QVERIFY(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(u"A"_s, 127, u"FACTURA"_s));
    const QByteArray emitido =
        Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 127"_s).toByteArray();
    QVERIFY(!emitido.isEmpty());
    const QDir salida(m_e.salida->path());
    QVERIFY(QFile::exists(salida.filePath(u"A127.xml"_s)));
    // The file is overwritten after issuing, so the byte match below cannot come from this file.
    QVERIFY(FabricaTimbres::EscribirArchivo(salida.filePath(u"A127.xml"_s),
                                            "<cfdi:Comprobante Rehecho=\"si\"/>"));
    const QByteArray pdf = "%PDF-1.4 factura A127";
    QVERIFY(FabricaTimbres::EscribirArchivo(salida.filePath(u"A127.PDF"_s), pdf));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET CORREO = ? WHERE SERIE = 'A' AND FOLIO = 127"_s, {Correo}));
    // DOMINIO and PUERTOCORREO point the mailer at the chosen local server, with the port stored
    // as text.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET DOMINIO = ?, REMITENTE = 'envios@prueba.mx', PUERTOCORREO = ?"_s,
                     {ServidorSMTP::Servidor(), QString::number(servidor.Puerto())}));

    auto *f = qobject_cast<FrmGridFacturas *>(ModVentanas::Mostrar(Navegador));
    QVERIFY(f);
    f->TxtSerie->setCurrentText(u"A"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QVERIFY(Elegir(f, u"A127"_s));
    // Celda counts rows from 1 while currentRow counts from 0, hence the + 1. Column 4 holds the
    // name that ends the subject.
    const QString nombre = Celda(f->MSFGDocumentos, f->MSFGDocumentos->currentRow() + 1, 4).trimmed();
    QVERIFY(!nombre.isEmpty());
    // COALESCE turns a NULL mark into -1 so the query always returns a number. The mark must not
    // already be 2, the value a delivery leaves.
    const QString leerMarca =
        u"SELECT COALESCE(MORDAVI, -1) FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 127"_s;
    const qint64 sinEnviar = ValorEntero(leerMarca);
    QVERIFY(sinEnviar != 2);
    QTest::mouseClick(f->CmdEnviar, Qt::LeftButton);

    const qint64 marca = ValorEntero(leerMarca);
    const QList<ServidorSMTP::MensajeRecibido> recibidos = servidor.Mensajes().mid(antes);
    if (rechazar) {
        // A refusal must leave the mark unchanged and deliver nothing.
        QCOMPARE(marca, sinEnviar);
        QCOMPARE(recibidos.size(), 0);
        // The clerk reads why: the server's own refusal, not its goodbye.
        QCOMPARE(Vistos(*m_e.mensajes, Mensajes::Icono::Critico),
                 QStringList{u"550 | El servidor de correo rechazó al destinatario:\n"_s + Rechazo});
        return;
    }
    QCOMPARE(marca, 2);
    QCOMPARE(m_e.mensajes->textos(), QStringList{u"Mensaje enviado"_s});
    QCOMPARE(recibidos.size(), 1);
    const ServidorSMTP::MensajeRecibido &m = recibidos.at(0);
    QCOMPARE(m.destinatarios, QStringList{Correo});
    QCOMPARE(m.asunto, u"Envío de Comprobante Fiscal Digital Documento CFDi/A127 "_s + nombre);
    QCOMPARE(m.cuerpo, u" "_s);
    QStringList adjuntos;
    for (const ServidorSMTP::Adjunto &a : m.adjuntos)
        adjuntos << a.nombre;
    // The order matters: the PDF must come before the XML.
    QCOMPARE(adjuntos, (QStringList{u"A127.PDF"_s, u"A127.xml"_s}));

    // The files as the customer gets them, against the issued bytes.
    QTemporaryDir llegados;
    QVERIFY(llegados.isValid());
    QVERIFY(Desempacar(m.crudo, llegados.path()));
    const QString referencia = llegados.filePath(u"emitido.bin"_s);
    QVERIFY(FabricaTimbres::EscribirArchivo(referencia, emitido));
    // cmp -s exits with 0 only when the files are byte-for-byte equal, so any change in transit
    // fails here.
    QCOMPARE(QProcess::execute(u"cmp"_s, {u"-s"_s, llegados.filePath(u"A127.xml"_s), referencia}), 0);
    QCOMPARE(FabricaTimbres::LeerArchivo(llegados.filePath(u"A127.PDF"_s)), pdf);
    const QString cadena =
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 127"_s).toString();
    // The received XML is checked against the stored original chain; an empty result means it
    // passed.
    const QString fallo = FabricaTimbres::FalloCfdi40(llegados.filePath(u"A127.xml"_s), cadena);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

#include "tst_CorreoFacturas.moc"
