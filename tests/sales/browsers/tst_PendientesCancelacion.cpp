#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "cancel/ModConsultaCancelacionSAT.h"
#include "cancel/RegistroCancelacion.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/PasosInicio.h"
#include "pac/Mod_MultiPacCancelacion.h"
#include "sales/browsers/PendientesCancelacion.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray RespuestaSat(const QString &estado, const QString &estatus)
{
    return (u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><ConsultaResponse "
            u"xmlns=\"http://tempuri.org/\"><ConsultaResult xmlns:a=\"urn:a\"><a:CodigoEstatus>"_s +
            ModConsultaCancelacionSAT::CodigoSatisfactorio +
            u"</a:CodigoEstatus><a:EsCancelable>Cancelable sin "
            u"aceptación</a:EsCancelable><a:Estado>"_s +
            estado + u"</a:Estado><a:EstatusCancelacion>"_s + estatus +
            u"</a:EstatusCancelacion></ConsultaResult></ConsultaResponse></s:Body></s:Envelope>"_s)
        .toUtf8();
}

qint64 Devoluciones()
{
    return ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'FAC+'"_s);
}

} // namespace

// The pass the invoice browser runs at each opening, with the real status
// query and the authority played by a local server: what it confirms is
// marked once and the goods come back once; what it no longer holds in
// process is cleared; an authority out of reach ends the pass.
class tst_PendientesCancelacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void confirmada_data() { AgregarMotores(); }
    void confirmada();
    void vigente_data() { AgregarMotores(); }
    void vigente();
    void sinConexion_data() { AgregarMotores(); }
    void sinConexion();

private:
    int Pasar();

    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
    ServidorFalso m_sat;
};
KANTELO_PRUEBA(tst_PendientesCancelacion)

void tst_PendientesCancelacion::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
    QVERIFY(m_sat.Iniciar());
}

void tst_PendientesCancelacion::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    RegistroCancelacion::RegistrarVentanas();
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = 'U-' || FOLIO, CODIGOCANCELACION = '211' "
                     u"WHERE SERIE = 'A' AND FOLIO = ?"_s,
                     {FabricaCancelacion::Contado}));
    ModConsultaCancelacionSAT::DireccionConsultaSAT().guardar(m_sat.Direccion() +
                                                              u"/ConsultaCFDIService.svc?wsdl"_s);
    ModConsultaCancelacionSAT::PausaConsultaSAT().guardar(0);
}

void tst_PendientesCancelacion::cleanup()
{
    ModConsultaCancelacionSAT::ConsultaEstatusSAT = nullptr;
    Mod_MultiPac::MarcarCancelado = nullptr;
    PasosInicio::CrearTablasCancelacion = nullptr;
    PasosInicio::ActualizarTablasCancelacion = nullptr;
    m_base.Limpiar();
    m_salida.reset();
}

int tst_PendientesCancelacion::Pasar()
{
    int consultados = -1;
    ErrorBD error;
    if (!PendientesCancelacion::Actualizar(ModConsultaCancelacionSAT::ConsultaEstatusSAT, consultados, error))
        return -1;
    return consultados;
}

// "Cancelado": the invoice is cancelled with "201" and its goods come back
// once; the next opening has nothing left to ask.
void tst_PendientesCancelacion::confirmada()
{
    MensajesGrabadora mensajes;
    m_sat.ResponderXml(200, RespuestaSat(u"Cancelado"_s, u"Cancelado sin aceptación"_s));
    QCOMPARE(Pasar(), 1);
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s,
                         {FabricaCancelacion::Contado}),
             1);
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, FabricaCancelacion::Contado).value(0), u"201"_s);
    QCOMPARE(Devoluciones(), 1);
    QCOMPARE(Pasar(), 0);
    QCOMPARE(Devoluciones(), 1);
}

// No longer in process at the authority: the code is cleared, nothing moves.
void tst_PendientesCancelacion::vigente()
{
    QVERIFY(
        Ejecutar(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '214' WHERE SERIE = 'A' AND FOLIO = ?"_s,
                 {FabricaCancelacion::Contado}));
    MensajesGrabadora mensajes;
    m_sat.ResponderXml(200, RespuestaSat(u"Vigente"_s, QString()));
    QCOMPARE(Pasar(), 1);
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, FabricaCancelacion::Contado).value(0), QString());
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s,
                         {FabricaCancelacion::Contado}),
             0);
    QCOMPARE(Devoluciones(), 0);
}

// Two documents in process and no authority: the first one's tries, then
// the pass ends; nothing changed.
void tst_PendientesCancelacion::sinConexion()
{
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = 'U-' || FOLIO, CODIGOCANCELACION = '214' "
                     u"WHERE SERIE = 'A' AND FOLIO = ?"_s,
                     {FabricaCancelacion::Credito}));
    ModConsultaCancelacionSAT::DireccionConsultaSAT().guardar(ServidorFalso::DireccionCerrada() +
                                                              u"/ConsultaCFDIService.svc?wsdl"_s);
    MensajesGrabadora mensajes;
    QCOMPARE(Pasar(), 1);
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, FabricaCancelacion::Contado).value(0), u"211"_s);
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, FabricaCancelacion::Credito).value(0), u"214"_s);
    QCOMPARE(mensajes.textos(), QStringList());
}

#include "tst_PendientesCancelacion.moc"
