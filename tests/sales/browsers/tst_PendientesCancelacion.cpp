#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "ProgramaEnBucle.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "VentanasPrueba.h"

#include "cancel/ModConsultaCancelacionSAT.h"
#include "cancel/RegistroCancelacion.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/PasosInicio.h"
#include "pac/Mod_MultiPacCancelacion.h"
#include "sales/browsers/BusquedaDocumentos.h"
#include "sales/browsers/FrmGridDocumentos.h"
#include "sales/browsers/PendientesCancelacion.h"
#include "sales/browsers/RegistroConsultaDocumentos.h"

#include <QTest>

using namespace Qt::StringLiterals;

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
    void ventanaSinConexion_data() { AgregarMotores(); }
    void ventanaSinConexion();
    void dosEstaciones_data() { AgregarMotores(); }
    void dosEstaciones();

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
    m_sat.Reiniciar();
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
    CerrarYQuitar({u"FrmGridFacturas"_s});
    FrmGridDocumentos::ConsultaEstatusSAT = nullptr;
    FrmGridDocumentos::VisualizarCFDI = nullptr;
    FrmGridDocumentos::GeneraDuplicadoXML = nullptr;
    FrmGridDocumentos::CargaConfiguracionCorreo = nullptr;
    FrmGridDocumentos::CancelarDocumento = nullptr;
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
    m_sat.ResponderXml(200, FabricaCancelacion::RespuestaSat(u"Cancelado"_s, u"Cancelado sin aceptación"_s));
    QCOMPARE(Pasar(), 1);
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s,
                         {FabricaCancelacion::Contado}),
             1);
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, FabricaCancelacion::Contado).value(0), u"201"_s);
    QCOMPARE(FabricaCancelacion::Devoluciones(), 1);
    QCOMPARE(Pasar(), 0);
    QCOMPARE(FabricaCancelacion::Devoluciones(), 1);
}

// No longer in process at the authority: the code is cleared, nothing moves.
void tst_PendientesCancelacion::vigente()
{
    QVERIFY(
        Ejecutar(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '214' WHERE SERIE = 'A' AND FOLIO = ?"_s,
                 {FabricaCancelacion::Contado}));
    MensajesGrabadora mensajes;
    m_sat.ResponderXml(200, FabricaCancelacion::RespuestaSat(u"Vigente"_s, QString()));
    QCOMPARE(Pasar(), 1);
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, FabricaCancelacion::Contado).value(0), QString());
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s,
                         {FabricaCancelacion::Contado}),
             0);
    QCOMPARE(FabricaCancelacion::Devoluciones(), 0);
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

// The authority out of reach when the browser opens: the first document's
// tries, then the window shows, nothing changed and nothing said.
void tst_PendientesCancelacion::ventanaSinConexion()
{
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = 'U-' || FOLIO, CODIGOCANCELACION = '214' "
                     u"WHERE SERIE = 'A' AND FOLIO = ?"_s,
                     {FabricaCancelacion::Credito}));
    ModConsultaCancelacionSAT::DireccionConsultaSAT().guardar(ServidorFalso::DireccionCerrada() +
                                                              u"/ConsultaCFDIService.svc?wsdl"_s);
    RegistroConsultaDocumentos::RegistrarVentanas();
    MensajesGrabadora mensajes;
    QWidget *ventana = ModVentanas::Mostrar(u"FrmGridFacturas"_s);
    QVERIFY(ventana);
    QVERIFY(ventana->isVisible());
    QCOMPARE(ModVentanas::Abierta(u"FrmGridFacturas"_s), ventana);
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, FabricaCancelacion::Contado).value(0), u"211"_s);
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, FabricaCancelacion::Credito).value(0), u"214"_s);
    QCOMPARE(mensajes.textos(), QStringList());
}

// Two workstations open the invoice browser at the same moment while the
// authority confirms the cash invoice's cancellation: both ask, the invoice
// is cancelled once, its goods and its ticket come back once, and the list
// shows it cancelled.
void tst_PendientesCancelacion::dosEstaciones()
{
    m_sat.ResponderXml(200, FabricaCancelacion::RespuestaSat(u"Cancelado"_s, u"Cancelado sin aceptación"_s));
    const qint32 ticket = FabricaCancelacion::TicketContado();
    const QHash<QString, QString> trabajo = {
        {u"KANTELO_DIRECCION_SAT"_s, m_sat.Direccion() + u"/ConsultaCFDIService.svc?wsdl"_s}};
    const QString programa = QString::fromUtf8(KANTELO_ACTUALIZAR_EN_BUCLE);
    ProgramaEnBucle una(m_base, 1, programa, trabajo), otra(m_base, 2, programa, trabajo);
    QVERIFY2(una.Esperar(u"listo"_s) && otra.Esperar(u"listo"_s), qPrintable(una.Todo() + otra.Todo()));
    una.Soltar();
    otra.Soltar();
    // The authority answers from this process: its events run while the
    // workstations ask.
    QTRY_VERIFY_WITH_TIMEOUT(
        (una.Leer(), otra.Leer(), una.Lineas().contains(u"fin"_s) && otra.Lineas().contains(u"fin"_s)),
        120000);
    QStringList dichos;
    for (ProgramaEnBucle *e : {&una, &otra}) {
        QVERIFY2(e->Terminar() == 0, qPrintable(e->Todo()));
        dichos << e->Lineas().filter(u"consultados "_s);
        QVERIFY2(e->Lineas().filter(u"mensaje "_s).filter(u"cancelado automaticamente"_s).size() <= 1,
                 qPrintable(e->Todo()));
    }
    QCOMPARE(dichos, (QStringList{u"consultados 1"_s, u"consultados 1"_s}));
    QCOMPARE(m_sat.Peticiones().size(), 2);
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s,
                         {FabricaCancelacion::Contado}),
             1);
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, FabricaCancelacion::Contado).value(0), u"201"_s);
    QCOMPARE(FabricaCancelacion::Devoluciones(), 1);
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM TICKET WHERE FOLIO = ?"_s, {ticket}), 1);
    QCOMPARE(Textos(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = 'A1' AND ALMACEN = '1'"_s),
             QStringList{u"3"_s});

    BusquedaDocumentos::Criterios criterios;
    criterios.folio = Decimal(FabricaCancelacion::Contado);
    criterios.serie = u"A"_s;
    QList<BusquedaDocumentos::Renglon> renglones;
    ErrorBD error;
    QVERIFY(BusquedaDocumentos::LeerDocumentos(BusquedaDocumentos::BuscarDocumentos(u"FACTURAS"_s, criterios),
                                               renglones, error));
    QCOMPARE(renglones.size(), 1);
    QCOMPARE(renglones.at(0).at(5), BusquedaDocumentos::Cancelada);
}

#include "tst_PendientesCancelacion.moc"
