/*
 * Drives the cancellation-reason window frmCancelacionMotivoV20 for document A 126 on each engine.
 * init prepares the base and gives folio 126 its UUID with an empty cancellation code, and folio
 * 127 the substitute UUID. It then replaces the CancelarMultiPac hook with a lambda that records
 * each call in m_envios, optionally writes m_codigoDespues as the document's code and returns
 * m_resultado, so each test decides what the send finds. Tests cover reasons and texts, the
 * finder, validation and focus, the saved CANCELACION row and reopening, result messages, request
 * paths, one window per document and a concurrent writer; cleanup deletes windows left open and
 * clears the hook.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "FilasLeidas.h"
#include "OtraEstacion.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "cancel/SolicitudCancelacion.h"
#include "cancel/frmCancelacionMotivoV20.h"
#include "core/base/CajaNumero.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using Mensajes::Icono;

namespace {

// The document cancelled in every test; Sustituto is given to folio 127 in init, so the finder
// returns it for A 127.
const QString Uuid126 = u"6F1C2A6E-0000-4000-8000-000000000126"_s;
const QString Sustituto = u"5FB2822E-396D-4725-8521-CDC4BDD20127"_s;

// The request that opens the window: branch S1, series A, folio 126, total 116, Uuid126, table
// FACTURAS and the receiver's tax id.
Mod_Tablas_CancelacionV20::SolicitudMotivo Datos126()
{
    return {u"S1"_s, u"A"_s, 126, Decimal::Leer(u"116"_s), Uuid126, u"FACTURAS"_s, u"URE180429TM6"_s};
}

// Each CANCELACION row as one space-joined line ordered by series and folio, with fields in the
// NAME=value form the expected texts show.
QStringList Solicitudes()
{
    QStringList filas;
    for (const QStringList &f : FilasLeidas::Filas(
             u"SELECT SUCURSAL, SERIE, FOLIO, PARTIDA, RFCRECEPTOR, MOTIVO, UUID, UUIDSUSTITUYE, TOTAL, "
             u"CODIGOCANCELACION, QUE, QUIEN, DONDE FROM CANCELACION ORDER BY SERIE, FOLIO"_s))
        filas << f.join(u' ');
    return filas;
}

} // namespace

class tst_frmCancelacionMotivoV20 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void motivos_data() { AgregarMotores(); }
    void motivos();
    void buscador_data() { AgregarMotores(); }
    void buscador();
    void validacion_data() { AgregarMotores(); }
    void validacion();
    void otraVentana_data() { AgregarMotores(); }
    void otraVentana();
    void solicitudYReapertura_data() { AgregarMotores(); }
    void solicitudYReapertura();
    void resultados_data();
    void resultados();
    void rutas_data();
    void rutas();
    void unaPorDocumento_data() { AgregarMotores(); }
    void unaPorDocumento();
    void unaFilaConOtraEstacion_data() { AgregarMotores(); }
    void unaFilaConOtraEstacion();

private:
    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
    QStringList m_envios;
    // What the hook returns and, when not empty, the code it writes for the document before
    // returning.
    bool m_resultado = false;
    QString m_codigoDespues;
};

void tst_frmCancelacionMotivoV20::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
}

void tst_frmCancelacionMotivoV20::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    // Folio 126 starts with an empty cancellation code; buscador later sets code 211 on folio 127
    // to see the finder refuse it.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, CODIGOCANCELACION = '' WHERE SERIE = 'A' AND FOLIO = 126"_s,
                     {Uuid126}));
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = 'A' AND FOLIO = 127"_s, {Sustituto}));
    m_envios.clear();
    m_resultado = false;
    m_codigoDespues.clear();
    frmCancelacionMotivoV20::CancelarMultiPac = [this](const QString &ruta, const QString &serie, int folio,
                                                       const QString &tabla) {
        // The open window is looked up during the call, so each record notes whether its send
        // button was off while the send ran; solicitudYReapertura expects it off.
        auto *v = frmCancelacionMotivoV20::Abierta(serie, folio, tabla);
        m_envios << QDir::fromNativeSeparators(ruta) + u' ' + serie + QString::number(folio) + u' ' + tabla +
                        (v && !v->cmdEnviarCancelacion->isEnabled() ? u" botón apagado"_s : u" botón encendido"_s);
        // Written before returning, so the window reads it after the send; resultados shows that a
        // false result with code 211 still counts as in process.
        if (!m_codigoDespues.isEmpty())
            Ejecutar(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                     {m_codigoDespues, serie, folio});
        return m_resultado;
    };
}

void tst_frmCancelacionMotivoV20::cleanup()
{
    // Windows from Mostrar are not freed by the tests, so any still open are deleted here before
    // the next row.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmCancelacionMotivoV20 *>(w))
            delete w;
    frmCancelacionMotivoV20::CancelarMultiPac = nullptr;
    m_base.Limpiar();
    m_salida.reset();
}

// Each reason with its texts; 01 opens the substituting folio fiscal and
// its finder, another closes and empties them.
void tst_frmCancelacionMotivoV20::motivos()
{
    // Built directly on the stack rather than through Mostrar.
    frmCancelacionMotivoV20 v(Datos126());
    QCOMPARE(v.windowTitle(), u"Cancelación Motivo V2.0"_s);
    QCOMPARE(v.txtSerie->text(), u"A"_s);
    QCOMPARE(v.TDBFolio->Valor(), Decimal(126));
    QCOMPARE(v.txtUUID->text(), Uuid126);
    QVERIFY(!v.txtUUID->isEnabled() && !v.frameBuscador->isEnabled() && !v.txtUUIDSustituye->isEnabled());
    // Four reasons in SolicitudCancelacion::Motivos order; only the first, reason 01, enables the
    // substitute box and the finder.
    QCOMPARE(v.cmbMotivoCancelacion->count(), 4);
    for (int i = 0; i < 4; ++i) {
        const SolicitudCancelacion::Motivo &m = SolicitudCancelacion::Motivos().at(i);
        v.cmbMotivoCancelacion->setCurrentIndex(i);
        QCOMPARE(v.cmbMotivoCancelacion->currentText(), m.texto);
        QCOMPARE(v.lblDescripcion->text(), m.descripcion);
        QCOMPARE(v.lblAccion->text(), m.accion);
        QCOMPARE(v.txtUUIDSustituye->isEnabled(), i == 0);
        QCOMPARE(v.frameBuscador->isEnabled(), i == 0);
    }
    QCOMPARE(v.cmbMotivoCancelacion->itemText(3), u"04 Operación nominativa relacionada en la factura global."_s);
    v.cmbMotivoCancelacion->setCurrentIndex(0);
    v.txtUUIDSustituye->setText(Sustituto);
    v.txtSerieBuscar->setText(u"A"_s);
    v.TDBNFolioBuscar->setValor(Decimal(127));
    // Leaving reason 01 clears the substitute UUID and the finder's series and folio.
    v.cmbMotivoCancelacion->setCurrentIndex(1);
    QCOMPARE(v.txtUUIDSustituye->text(), QString());
    QCOMPARE(v.txtSerieBuscar->text(), QString());
    QCOMPARE(v.TDBNFolioBuscar->Valor(), Decimal());
}

// The finder's three outcomes, and its refusal without a folio.
void tst_frmCancelacionMotivoV20::buscador()
{
    frmCancelacionMotivoV20 v(Datos126());
    v.cmbMotivoCancelacion->setCurrentIndex(0);
    MensajesGrabadora mensajes;
    // The box gets "antes" before each search: an unchanged value shows the search was refused,
    // and an empty one shows it found nothing usable.
    const auto buscar = [&](const QString &serie, int folio) {
        v.txtSerieBuscar->setText(serie);
        v.TDBNFolioBuscar->setValor(Decimal(folio));
        v.txtUUIDSustituye->setText(u"antes"_s);
        QTest::mouseClick(v.cmdbuscar, Qt::LeftButton);
        return v.txtUUIDSustituye->text();
    };
    // Folio 0 is refused with the first message and the box keeps "antes"; A 127 yields Sustituto.
    QCOMPARE(buscar(u"A"_s, 0), u"antes"_s);
    QCOMPARE(buscar(u"A"_s, 127), Sustituto);
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '211' WHERE SERIE = 'A' AND FOLIO = 127"_s));
    // Once 127 has code 211 it is treated like a missing document: the box empties and the second
    // message is shown.
    QCOMPARE(buscar(u"A"_s, 127), QString());
    // Folio 128 gives the third message, that it has no folio fiscal; 999 repeats the second
    // message.
    QCOMPARE(buscar(u"A"_s, 128), QString());
    QCOMPARE(buscar(u"A"_s, 999), QString());
    QCOMPARE(Vistos(mensajes, Icono::Ninguno),
             (QStringList{
                 u"Kantelo | Debe Ingresar Serie y Folio Interno del Documento al que desea Traerse su Folio Fiscal."_s,
                 u"Kantelo | Es posible que el Documento no Exista o que sea un Documento en Proceso de Cancelación."_s,
                 u"Kantelo | El Documento que Consultó, No cuenta con un Folio Fiscal. (UUID)"_s,
                 u"Kantelo | Es posible que el Documento no Exista o que sea un Documento en Proceso de Cancelación."_s}));
}

// What must be right before anything is written.
void tst_frmCancelacionMotivoV20::validacion()
{
    frmCancelacionMotivoV20 v(Datos126());
    v.show();
    MensajesGrabadora mensajes;
    // With no reason chosen, the click gives the first message.
    QTest::mouseClick(v.cmdEnviarCancelacion, Qt::LeftButton);
    v.cmbMotivoCancelacion->setCurrentIndex(0);
    // Reason 01 with an empty box gives the second message, marks the box rejected and focuses it;
    // having no focused widget at all is also accepted, for when the window is not active.
    QTest::mouseClick(v.cmdEnviarCancelacion, Qt::LeftButton);
    QCOMPARE(Fondo(v.txtUUIDSustituye), QColor(MarcasCaja::Rechazado));
    QVERIFY(v.txtUUIDSustituye->hasFocus() || !QApplication::focusWidget());
    QTest::keyClicks(v.txtUUIDSustituye, u"12345"_s);
    // Five digits fail the pattern check and give the third message.
    QTest::mouseClick(v.cmdEnviarCancelacion, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Icono::Exclamacion),
             (QStringList{
                 u"Kantelo | Seleccione un Tipo de Motivo para realizar la Cancelación."_s,
                 u"Kantelo | Debe Ingresar un Folio Fiscal que va a Sustituir el Documento que Cancelara."_s,
                 u"Kantelo | El Folio Fiscal que esta Ingresando, No cuenta con el Patrón recomendado por el SAT."_s +
                     Senas(Icono::Ninguno)}));
    // Typed in lower case, it is upper case and passes.
    v.txtUUIDSustituye->clear();
    QTest::keyClicks(v.txtUUIDSustituye, Sustituto.toLower());
    QCOMPARE(v.txtUUIDSustituye->text(), Sustituto);
    // Called directly, validation passes without writing or sending; the empty tables and hook
    // record show none of the earlier clicks wrote or sent either.
    QVERIFY(v.ValidarMotivo());
    QCOMPARE(Solicitudes(), QStringList());
    QCOMPARE(m_envios, QStringList());
}

// Half a folio fiscal typed, the user goes to another window (to look the
// rest up) and types there: the pattern is not checked, nothing is said and
// his keys stay there. Back in the box, Tab checks it as ever.
void tst_frmCancelacionMotivoV20::otraVentana()
{
    frmCancelacionMotivoV20 v(Datos126());
    v.show();
    v.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&v));
    MensajesGrabadora mensajes;
    // Reason 01 by the arrow key, in the list the window starts in.
    QTRY_COMPARE(QApplication::focusWidget(), v.cmbMotivoCancelacion);
    // The window starts with no reason selected, so Down selects the first.
    PulsarEnFoco(Qt::Key_Down);
    QCOMPARE(v.cmbMotivoCancelacion->currentText(), SolicitudCancelacion::Motivos().at(0).texto);
    ClicPorLaVentana(v.txtUUIDSustituye);
    QCOMPARE(QApplication::focusWidget(), v.txtUUIDSustituye);
    // Typed in lower case, it is shown in upper case below.
    TeclearEnFoco(u"5fb2822e-396d"_s);

    // A second top-level window takes the focus; leaving the window must not check the half-typed
    // UUID.
    QLineEdit otra;
    otra.show();
    otra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&otra));
    ClicPorLaVentana(&otra);
    TeclearEnFoco(u"4725"_s);
    QCOMPARE(otra.text(), u"4725"_s);
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(v.txtUUIDSustituye->text(), u"5FB2822E-396D"_s);

    v.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&v));
    // Reactivated, the window gives the focus back to the box it had.
    QTRY_COMPARE(QApplication::focusWidget(), v.txtUUIDSustituye);
    QCOMPARE(mensajes.textos(), QStringList());
    // Tab leaves the box, which triggers the check: one message and the rejected colour.
    PulsarEnFoco(Qt::Key_Tab);
    QCOMPARE(
        Vistos(mensajes, Icono::Ninguno),
        QStringList{
            u"Kantelo | El Folio Fiscal que esta Ingresando, No cuenta con el Patrón recomendado por el SAT."_s});
    QCOMPARE(Fondo(v.txtUUIDSustituye), QColor(MarcasCaja::Rechazado));
}

// The first send adds the request; opened again, the window shows it and
// the next send changes that row.
void tst_frmCancelacionMotivoV20::solicitudYReapertura()
{
    MensajesGrabadora mensajes;
    {
        // The block only limits the pointer's scope; the check after it shows the window is gone
        // once it has sent.
        auto *v = frmCancelacionMotivoV20::Mostrar(Datos126());
        QCOMPARE(v->cmdEnviarCancelacion->text(), u"&Envíar a Cancelar Documento"_s);
        v->cmbMotivoCancelacion->setCurrentIndex(0);
        v->txtUUIDSustituye->setText(Sustituto);
        // m_resultado is false here, so the send fails with the critical message checked below.
        QTest::mouseClick(v->cmdEnviarCancelacion, Qt::LeftButton);
    }
    // After a send the window is no longer open for this document, even though the cancellation
    // failed.
    QCOMPARE(frmCancelacionMotivoV20::Abierta(u"A"_s, 126, u"FACTURAS"_s), nullptr);
    // The insert fills PARTIDA 1, reason 01, the substitute, QUE A, the user and workstation
    // CAJA1, and leaves the code empty.
    QCOMPARE(Solicitudes(),
             QStringList{u"SUCURSAL=S1 SERIE=A FOLIO=126 PARTIDA=1 RFCRECEPTOR=URE180429TM6 MOTIVO=01 UUID="_s +
                         Uuid126 + u" UUIDSUSTITUYE="_s + Sustituto +
                         u" TOTAL=116 CODIGOCANCELACION= QUE=A QUIEN=CAJERO DONDE=CAJA1"_s});
    // The hook got the request path in the output folder, "CancelXML" plus series, folio and
    // ".xml", and saw the send button off.
    QCOMPARE(m_envios, QStringList{QDir(m_salida->path()).filePath(u"CancelXMLA126.xml"_s) +
                                   u" A126 FACTURAS botón apagado"_s});
    QCOMPARE(Vistos(mensajes, Icono::Critico), QStringList{u"Kantelo | No se pudo Cancelar el CFDI"_s});

    // A different workstation name, to see DONDE follow whichever workstation sends last.
    ModEstandar::NombreEquipo = u"CAJA2"_s;
    auto *v = frmCancelacionMotivoV20::Mostrar(Datos126());
    // Reopened over an existing request, the button reads "Cancelada" yet stays enabled, and the
    // reason and substitute are restored from the row.
    QCOMPARE(v->cmdEnviarCancelacion->text(), u"Cancelada"_s);
    QVERIFY(v->cmdEnviarCancelacion->isEnabled());
    QCOMPARE(v->cmbMotivoCancelacion->currentIndex(), 0);
    QCOMPARE(v->txtUUIDSustituye->text(), Sustituto);
    // Reason 03 clears the substitute; the send changes the same row instead of adding one, with
    // QUE now C and DONDE CAJA2.
    v->cmbMotivoCancelacion->setCurrentIndex(2);
    QTest::mouseClick(v->cmdEnviarCancelacion, Qt::LeftButton);
    QCOMPARE(Solicitudes(),
             QStringList{u"SUCURSAL=S1 SERIE=A FOLIO=126 PARTIDA=1 RFCRECEPTOR=URE180429TM6 MOTIVO=03 UUID="_s +
                         Uuid126 + u" UUIDSUSTITUYE= TOTAL=116 CODIGOCANCELACION= QUE=C QUIEN=CAJERO DONDE=CAJA2"_s});
}

void tst_frmCancelacionMotivoV20::resultados_data()
{
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("codigo"); // what the dispatcher leaves
    QTest::addColumn<QString>("visto");
    // Per engine: a true result gives the cancelled text; a false result with code 211, or 214
    // with a leading blank, gives the in-process text, so the code is trimmed and read after the
    // hook; any other code gives the failure text.
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "cancelado")) << true << u"201"_s
                                                 << u"Cancelación de FACTURAS | CFDI Cancelado"_s;
        QTest::newRow(NombreFila(m, "en proceso 211"))
            << false << u"211"_s << u"Cancelación de FACTURAS | Comprobante en Proceso de cancelación."_s;
        QTest::newRow(NombreFila(m, "en proceso 214 con blancos"))
            << false << u" 214"_s << u"Cancelación de FACTURAS | Comprobante en Proceso de cancelación."_s;
        QTest::newRow(NombreFila(m, "no cancelado"))
            << false << u"305"_s << u"Kantelo | No se pudo Cancelar el CFDI"_s + Senas(Icono::Critico);
    }
}

void tst_frmCancelacionMotivoV20::resultados()
{
    QFETCH(bool, resultado);
    QFETCH(QString, codigo);
    QFETCH(QString, visto);
    m_resultado = resultado;
    m_codigoDespues = codigo;
    MensajesGrabadora mensajes;
    auto *v = frmCancelacionMotivoV20::Mostrar(Datos126());
    // Reason 02 needs no substitute, so the send goes straight through.
    v->cmbMotivoCancelacion->setCurrentIndex(1);
    QTest::mouseClick(v->cmdEnviarCancelacion, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Icono::Informacion), QStringList{visto});
    // The window closes after each outcome.
    QCOMPARE(frmCancelacionMotivoV20::Abierta(u"A"_s, 126, u"FACTURAS"_s), nullptr);
}

void tst_frmCancelacionMotivoV20::rutas_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    // Per engine, each series maps to its document table and to the SUCURSALES column holding that
    // kind's folder.
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "factura")) << u"A"_s << u"FACTURAS"_s << u"RUTAFACT"_s;
        QTest::newRow(NombreFila(m, "nota de crédito")) << u"NC"_s << u"NOTASCRED"_s << u"RUTANCR"_s;
        QTest::newRow(NombreFila(m, "recibo de otra sucursal")) << u"PB"_s << u"PAGOS_FAC"_s << u"RUTAPAG"_s;
    }
}

// The signed request lies in the folder of the document's kind.
void tst_frmCancelacionMotivoV20::rutas()
{
    QFETCH(QString, serie);
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QTemporaryDir carpeta;
    // Every branch gets the temporary folder with a trailing '/'.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET "_s + columna + u" = ?"_s, {QString(carpeta.path() + u"/"_s)}));
    QString ruta;
    ErrorBD error;
    QVERIFY(SolicitudCancelacion::RutaSolicitud(serie, 125, tabla, ruta, error));
    // For example, series NC with folio 125 gives the folder plus "CancelXMLNC125.xml".
    QCOMPARE(ruta, QDir(carpeta.path()).filePath(u"CancelXML"_s + serie + u"125.xml"_s));
}

// One window per document: opening it again brings it forward.
void tst_frmCancelacionMotivoV20::unaPorDocumento()
{
    auto *primera = frmCancelacionMotivoV20::Mostrar(Datos126());
    primera->cmbMotivoCancelacion->setCurrentIndex(2);
    // Asking again for the same document returns the same window, with its reason still at index
    // 2.
    QCOMPARE(frmCancelacionMotivoV20::Mostrar(Datos126()), primera);
    QCOMPARE(primera->cmbMotivoCancelacion->currentIndex(), 2);
    auto otra = Datos126();
    otra.folio = 125;
    // Another folio gets its own window; windows are told apart by series, folio and table, as
    // Abierta's arguments show.
    QVERIFY(frmCancelacionMotivoV20::Mostrar(otra) != primera);
}

// Another workstation records the same document's request meanwhile: this
// one waits for it and changes its row; the document keeps one request.
void tst_frmCancelacionMotivoV20::unaFilaConOtraEstacion()
{
    // This engine's statement for locking CANCELACION, which the other workstation runs first.
    const QString bloqueo =
        Dialecto::De(ModEstandar::ConexionPrincipal()).SentenciaBloquearTabla(u"CANCELACION"_s);
    QString falla;
    // The other workstation, on its own connection, locks the table and inserts a request for A
    // 126 with reason 02 and QUE A.
    OtraEstacion otra(m_base,
                      OtraEstacion::Sentencias(
                          {{bloqueo},
                           {u"INSERT INTO CANCELACION (SUCURSAL, SERIE, FOLIO, PARTIDA, MOTIVO, QUE) "
                            u"VALUES ('S1', 'A', 126, 1, '02', 'A')"_s}},
                          &falla));
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla() + falla));
    otra.Pedir();
    // The series carries a trailing blank, yet Guardar finds the other's 'A' row, so it trims the
    // series.
    SolicitudCancelacion::Solicitud s{u"S1"_s, u"A "_s, 126, u"URE180429TM6"_s, u"03"_s, Uuid126, QString(),
                                      Decimal(116)};
    bool actualizada = false;
    ErrorBD error;
    // The result is kept and the other workstation is finished first, so it is released even when
    // saving failed.
    const bool guardada = SolicitudCancelacion::Guardar(s, actualizada, error);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla() + falla));
    QVERIFY2(guardada, qPrintable(error.descripcion()));
    // Guardar changed the existing row rather than inserting a second one.
    QVERIFY(actualizada);
    // Only on PostgreSQL must this save be seen waiting on the lock.
    if (m_base.motor == u"pg"_s)
        QVERIFY(otra.SeVioEsperar());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CANCELACION WHERE SERIE = 'A' AND FOLIO = 126"_s), 1);
    // The row now has reason 03 and QUE C, as in solicitudYReapertura.
    QCOMPARE(Textos(u"SELECT MOTIVO || ' ' || QUE FROM CANCELACION"_s), QStringList{u"03 C"_s});
}

KANTELO_PRUEBA(tst_frmCancelacionMotivoV20)
#include "tst_frmCancelacionMotivoV20.moc"
