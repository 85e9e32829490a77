#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CarpetaDatosPrueba.h"
#include "DatosFacturacion.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "PacAtebPrueba.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "sales/invoice/GuardadoDocumento.h"

#include "core/base/MensajesGrabadora.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;

namespace {

const QString SinConexion =
    u"Error: 12029: …ERROR_INTERNET_CANNOT_CONNECT: El intento de Conectar con el Servidor ha fallado"_s;

// "inicio…final": both ends, whatever the platform's wording between them.
bool Coincide(const QString &real, const QString &esperado)
{
    const qsizetype corte = esperado.indexOf(u'…');
    return real.startsWith(esperado.left(corte)) && real.endsWith(esperado.mid(corte + 1));
}

} // namespace

class tst_GuardadoPac : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void timbrar_data();
    void timbrar();

private:
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    QHash<QString, Mod_MultiPac::ClienteTimbrado> m_clientes;
    QStringList m_impresos;
};
KANTELO_PRUEBA(tst_GuardadoPac)

void tst_GuardadoPac::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_GuardadoPac::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(CapturasFactura::PrepararCaso(m_base, motor, m_salida));
    // ATEB the one active provider, with its account.
    m_clientes = Mod_MultiPac::Clientes();
    QVERIFY(PacAtebPrueba::Activar());
    m_impresos.clear();
    Reporte::TraeConsultaImpresion = [](const QString &serie, qint32 folio, const QString &tabla, const QString &,
                                        FilasDocumento &filas, ErrorBD &) {
        filas.Tabla(tabla).columnas = {u"SERIE"_s, u"FOLIO"_s};
        filas.Tabla(tabla).filas = {{serie, folio}};
        return true;
    };
    Reporte::ImprimeFactura = [this](const FilasDocumento &, const Reporte::Impresion &i, ErrorBD &) {
        m_impresos << i.serie + u"-"_s + QString::number(i.folio) + u" opcion "_s + QString::number(i.opcion);
        return true;
    };
}

void tst_GuardadoPac::cleanup()
{
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeFactura = nullptr;
    if (!m_clientes.isEmpty())
        Mod_MultiPac::Clientes() = m_clientes;
    m_clientes.clear();
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

void tst_GuardadoPac::timbrar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("contesta");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "el PAC timbra")) << motor << true;
        QTest::newRow(NombreFila(motor, "el PAC no acepta la conexión")) << motor << false;
    }
}

// A save stamps through the dispatcher and ATEB's own client. A stamp made
// over the CFDI the provider received is stored, and the file and the copy
// kept as issued carry it; a provider that cannot be reached leaves the
// invoice saved, sealed, marked and printed, unstamped, and the reason in
// the document's answer row. Neither undoes the save.
void tst_GuardadoPac::timbrar()
{
    QFETCH(bool, contesta);
    ServidorFalso servidor;
    QString direccion = ServidorFalso::DireccionCerrada(u"/ws"_s);
    QByteArray recibido;
    QString respondido;
    if (contesta) {
        QVERIFY(servidor.Iniciar());
        direccion = servidor.Direccion() + u"/ws"_s;
        // The provider stamps what it received, once it has it.
        PacAtebPrueba::TimbrarAlRecibir(servidor, m_salida->path(), &recibido, &respondido);
    }
    QVERIFY(PacAtebPrueba::Direccion(direccion));

    MensajesGrabadora mensajes;
    const ResultadoGuardado r = GuardarDocumento(CapturasFactura::Factura(), u"A"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QVERIFY2(!r.errorDespues.hay(), qPrintable(r.errorDespues.descripcion()));
    QCOMPARE(r.folio, 127);
    QCOMPARE(r.timbrado, contesta);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             contesta ? QStringList{u"Kantelo | CFDI A127 GENERADO EXITOSAMENTE"_s} : QStringList());

    const QVariantList clave{u"A"_s, 127};
    QCOMPARE(Textos(u"SELECT GENFACTURA FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"_s, clave), QStringList{u"A"_s});
    QCOMPARE(m_impresos, QStringList{u"A-127 opcion 1"_s});
    QCOMPARE(Textos(u"SELECT PROVEEDORTIMBRADO FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?"_s, clave),
             QStringList{u"ATEB"_s});
    const QString error =
        Valor(u"SELECT COALESCE(ERRORTIMBRADO, '') FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?"_s, clave)
            .toString();
    QVERIFY2(contesta ? error.isEmpty() : Coincide(error, SinConexion), qPrintable(error));
    QCOMPARE(Valor(u"SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString(),
             contesta ? FabricaTimbres::Opciones().uuid : QString());

    // The file is the sealed CFDI, stamped when the stamp came, and valid
    // either way; the copy kept as issued exists only once stamped.
    const QString ruta = QDir(m_salida->path()).filePath(u"A127.xml"_s);
    const QByteArray archivo = FabricaTimbres::LeerArchivo(ruta);
    QCOMPARE(archivo.contains("TimbreFiscalDigital"), contesta);
    const QVariant emitido =
        Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave);
    QCOMPARE(emitido.isNull(), !contesta);
    if (contesta) {
        QCOMPARE(emitido.toByteArray(), archivo);
        // The stamp is kept as the provider returned it.
        QVERIFY(!respondido.isEmpty());
        QCOMPARE(Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString(),
                 respondido);
        // The provider got the sealed file, unstamped.
        QVERIFY(!recibido.isEmpty());
        QVERIFY(!recibido.contains("TimbreFiscalDigital"));
        QCOMPARE(servidor.Peticiones().size(), 1);
    }
    const QString cadena =
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString();
    const QString fallo = FabricaTimbres::FalloCfdi40(ruta, cadena);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString();
    QVERIFY(FabricaCertificados::SelloVerificaConOpenssl(
        sello, cadena, ArchivosSat::Ruta(u"certs/EKU9003173C9.cer"_s), m_datos->path()));
}

#include "tst_GuardadoPac.moc"
