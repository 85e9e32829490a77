/*
 * Tests the quote window `frmCotizaciones` on a prepared base for each engine. `Abrir` builds,
 * shows and activates a window owned by `m_ventana`, replacing any window opened before it.
 * `MensajesGrabadora` records every message the window shows and gives it preset answers. `Linea`
 * adds an article for the NIVEL TRES customer to the open window. The window writes to shared
 * globals in `ModEstandar`, such as the line counter and the temporary folio. The static hooks
 * `GenerarDocumento` and `VistaPreviaDocumento` are read when a window is built, so a test sets
 * them before creating the window it checks, and `cleanup` clears them.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "SalidasEncabezado.h"
#include "tst_frmCotizacionesDatos.h"

#include "sales/quotes/frmCotizaciones.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
namespace Datos = DatosVentanaCotizacion;

namespace {

// Returns the combo's item texts in index order, or an empty list for an empty combo.
QStringList Elementos(const QComboBox *combo)
{
    QStringList elementos;
    for (int i = 0; i < combo->count(); ++i)
        elementos << combo->itemText(i);
    return elementos;
}

// The TEMP_IMPUESTOS rows of a folio and login.
int Temporales(qint32 folio, const QString &login)
{
    // The folio and login are bound as parameters, and the count comes back as a variant turned
    // into an int.
    return Valor(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?"_s, {folio, login})
        .toInt();
}

} // namespace

// The quote window itself: what it loads for the signed-in user, the
// company's options, F5, a new quote and closing with lines; the customer
// boxes' quote member (key as text, no regime box, no account), the RFC's
// shape, the voucher reaction, the captured document and the hooks of its
// two commands.
class tst_frmCotizaciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void carga_data() { AgregarMotores(); }
    void carga();
    void avisosDeAsignacion_data();
    void avisosDeAsignacion();
    void opcionesDeLaEmpresa_data() { AgregarMotores(); }
    void opcionesDeLaEmpresa();
    void teclaF5_data() { AgregarMotores(); }
    void teclaF5();
    void cerrar_data() { AgregarMotores(); }
    void cerrar();
    void nuevaCotizacion_data() { AgregarMotores(); }
    void nuevaCotizacion();
    void cliente_data() { AgregarMotores(); }
    void cliente();
    void formaDelRFC_data();
    void formaDelRFC();
    void reaccionDelComprobante_data() { AgregarMotores(); }
    void reaccionDelComprobante();
    void salidasDelEncabezado_data() { SalidasEncabezado::AgregarCasos(); }
    void salidasDelEncabezado();
    void capturaYComandos_data() { AgregarMotores(); }
    void capturaYComandos();

private:
    frmCotizaciones *Abrir();
    void Linea(const QString &articulo);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmCotizaciones> m_ventana;
};
KANTELO_PRUEBA(tst_frmCotizaciones)

void tst_frmCotizaciones::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Datos::Preparar(m_base, motor));
    // A new recorder for every row, so captured texts and queued answers never carry over from one
    // test to the next.
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_frmCotizaciones::cleanup()
{
    // The line counter is a global the window keeps, so it is zeroed only when a window was
    // opened, before that window is destroyed.
    if (m_ventana) {
        ModEstandar::PartidasCotizacion = 0;
        m_ventana.reset();
    }
    // Clearing both hooks keeps one test's lambdas, and the variables they capture by reference,
    // from reaching another test.
    frmCotizaciones::GenerarDocumento = nullptr;
    frmCotizaciones::VistaPreviaDocumento = nullptr;
    m_mensajes.reset();
    m_base.Limpiar();
}

frmCotizaciones *tst_frmCotizaciones::Abrir()
{
    // Assigning a new window destroys the previous one, if any.
    m_ventana = std::make_unique<frmCotizaciones>();
    m_ventana->show();
    m_ventana->activateWindow();
    // Not becoming active only warns, because tests that do not check focus still work; focus
    // checks fail later instead.
    if (!QTest::qWaitForWindowActive(m_ventana.get()))
        qWarning("the quote window did not become active");
    return m_ventana.get();
}

void tst_frmCotizaciones::Linea(const QString &articulo)
{
    ErrorBD error;
    // Adds one unit of the article for the NIVEL TRES customer. `m_ventana` must already hold a
    // window, as `Abrir` leaves it.
    QVERIFY(AgregarArticuloCotizacion(*m_ventana, articulo, Datos::Cliente(u"NIVEL TRES"_s), 1, Decimal(1),
                                      &error));
    QVERIFY(!error.hay());
}

void tst_frmCotizaciones::carga()
{
    frmCotizaciones *f = Abrir();
    // Opening with this user's full data shows no message at all.
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(f->windowTitle(), u"Generar Cotizacion"_s);
    QCOMPARE(f->lbltitulos->text(), u"Módulo de Cotización"_s);
    QCOMPARE(f->CmdNuevaFacturacion->text(), u"Nueva Cotizacion"_s);
    QCOMPARE(f->TipoDocumento, u"Cotizaciones"_s);
    // The user's own branch, warehouse and name, locked with the kind.
    QCOMPARE(Elementos(f->cmbDocumento), QStringList{u"Cotizaciones"_s});
    QCOMPARE(f->cmbDocumento->currentText(), u"Cotizaciones"_s);
    QCOMPARE(f->cmbSucursal->currentText(), u"S1"_s);
    QCOMPARE(f->CmbAlmacen->currentText(), u"1"_s);
    QCOMPARE(f->TxtVendedor->text(), u"Juan Pérez"_s);
    // Each locked box is checked by name, so a failure says which one is still enabled.
    for (QWidget *bloqueada :
         {static_cast<QWidget *>(f->cmbDocumento), static_cast<QWidget *>(f->cmbSucursal),
          static_cast<QWidget *>(f->CmbAlmacen), static_cast<QWidget *>(f->TxtVendedor)})
        QVERIFY2(!bloqueada->isEnabled(), qPrintable(bloqueada->objectName()));
    QCOMPARE(f->txtRegimen->text(), u"601"_s);
    QCOMPARE(f->txtLugarExpedicion->text(), u"64000"_s);
    // The kind's voucher types, no related CFDI, no tickets, no regime box.
    QCOMPARE(Elementos(f->txtTipoDeComprobante), (QStringList{u"I - Ingreso"_s, u"T - Traslado"_s}));
    QVERIFY(!f->SSTab1->isTabVisible(2));
    QVERIFY(f->cmdCargarTicket->isHidden());
    auto *regimen = f->findChild<QComboBox *>(u"txtRegimenFiscalReceptor"_s);
    QVERIFY(regimen && regimen->isHidden());
    // Every customer in both lists, the first data row of each grid blank.
    QCOMPARE(f->txtNombreCliente->count(), 3);
    QCOMPARE(f->txtRFC->count(), 3);
    // The line grid has 19 columns and starts with a single row.
    QCOMPARE(f->MSFGCotizacion->columnCount(), 19);
    QCOMPARE(f->MSFGCotizacion->rowCount(), 1);
    QCOMPARE(ModEstandar::PartidasCotizacion, 0);
    QCOMPARE(f->cmbTipoMoneda->currentText(), u"PESOS"_s);
    // Focus lands on the customer name when the window opens.
    QCOMPARE(QApplication::focusWidget(), f->txtNombreCliente);
}

void tst_frmCotizaciones::avisosDeAsignacion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("avisos");
    QTest::addColumn<QString>("sucursal");
    QTest::addColumn<QString>("almacen");
    // Each row's login lacks part of its assignment. No warehouse row and no user at all give the
    // same warning with empty boxes; a branch without a regime still fills S2 and warehouse 3.
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        const QByteArray m = motor.toLatin1();
        QTest::addRow("%s:almacén sin fila", m.constData())
            << motor << u"SINALMACEN"_s << QStringList{u"No tiene asignado una Sucursal ni almacen"_s}
            << QString() << QString();
        QTest::addRow("%s:sucursal sin régimen", m.constData())
            << motor << u"SINREGIMEN"_s << QStringList{u"Debe capturar el regimen Fiscal de la Empresa..."_s}
            << u"S2"_s << u"3"_s;
        QTest::addRow("%s:sin usuario", m.constData())
            << motor << u"NADIE"_s << QStringList{u"No tiene asignado una Sucursal ni almacen"_s} << QString()
            << QString();
    }
}

// A warning each, and the window opens all the same with its boxes locked.
void tst_frmCotizaciones::avisosDeAsignacion()
{
    QFETCH(QString, login);
    QFETCH(QStringList, avisos);
    QFETCH(QString, sucursal);
    QFETCH(QString, almacen);
    // The signed-in login is a global read when the window opens, so it is set before `Abrir`.
    ModEstandar::UsuarioSesion = login;
    frmCotizaciones *f = Abrir();
    // The expected list prefixes every warning with "Kantelo | ", in the order the window shows
    // them.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion), [&] {
        QStringList vistos;
        for (const QString &aviso : avisos)
            vistos << u"Kantelo | "_s + aviso;
        return vistos;
    }());
    QCOMPARE(f->cmbSucursal->currentText(), sucursal);
    QCOMPARE(f->CmbAlmacen->currentText(), almacen);
    QVERIFY(!f->cmbSucursal->isEnabled());
    QVERIFY(!f->CmbAlmacen->isEnabled());
    // The regime stays empty in every row, even when a branch was found.
    QCOMPARE(f->txtRegimen->text(), QString());
}

// Options off in VARSIS are disabled and write no text; an option on is
// ticked and its text kept for the printout.
void tst_frmCotizaciones::opcionesDeLaEmpresa()
{
    frmCotizaciones *f = Abrir();
    // Options set off in VARSIS leave their boxes disabled and their texts empty.
    QVERIFY(!f->chkPagare->isEnabled());
    QVERIFY(!f->tdbPlazo->isEnabled());
    QCOMPARE(f->TextoPagare, QString());
    QVERIFY(f->chkServicio->isEnabled() && f->chkServicio->isChecked());
    QCOMPARE(f->TextoServicio, u"Servicio a domicilio"_s);
    for (QCheckBox *apagada : {f->chkGarantia, f->chkPromocion, f->chkCupon})
        QVERIFY2(!apagada->isEnabled(), qPrintable(apagada->objectName()));
    QCOMPARE(f->TextoGarantia, QString());

    // A new quote reads the settings again; a box once disabled stays so.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET PAGARE = 1, PINTERES = '2', PPLAZO = '15'"_s));
    QTest::mouseClick(f->CmdNuevaFacturacion, Qt::LeftButton);
    QCOMPARE(f->TextoPagare, u"2/15"_s);
    QVERIFY(f->chkPagare->isChecked());
}

void tst_frmCotizaciones::teclaF5()
{
    frmCotizaciones *f = Abrir();
    // F5 is pressed on the grid, then again on whatever widget has focus.
    f->MSFGCotizacion->setFocus();
    QTest::keyClick(f->MSFGCotizacion, Qt::Key_F5);
    // The first F5 picks search by description and moves focus to the search box; the second
    // switches to search by article.
    QCOMPARE(f->cmbBuscar->currentText(), u"DESCRIPCION"_s);
    QCOMPARE(QApplication::focusWidget(), f->TxtBusqueda);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(f->cmbBuscar->currentText(), u"ARTICULO"_s);
    QCOMPARE(QApplication::focusWidget(), f->TxtBusqueda);
}

// With lines the window asks; No keeps everything, Yes deletes only this
// folio's rows of the signed-in login. Without lines it closes at once.
void tst_frmCotizaciones::cerrar()
{
    const QString pregunta = u"Kantelo | Hay partidas agregadas, ¿Esta seguro que desea salir?..."_s +
                             Senas(Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo);
    // With no lines, closing asks nothing.
    frmCotizaciones *f = Abrir();
    QVERIFY(f->close());
    QCOMPARE(m_mensajes->textos(), QStringList{});

    // A new window replaces the first one, which `close` hid but did not destroy.
    f = Abrir();
    Linea(u"MON-24"_s);
    const qint32 folio = ModEstandar::FolioTempCotizacion;
    QVERIFY(folio > 0);
    // Two decoy rows share only one of the two keys each: same folio with another login, and this
    // login with the next folio.
    QVERIFY(Ejecutar(u"INSERT INTO TEMP_IMPUESTOS (FOLIO_TEMP, QUIEN, CONTROL) VALUES (?, 'OTRO', 1)"_s,
                     {folio}));
    QVERIFY(Ejecutar(u"INSERT INTO TEMP_IMPUESTOS (FOLIO_TEMP, QUIEN, CONTROL) VALUES (?, ?, 1)"_s,
                     {folio + 1, Datos::Login}));
    // The answer is queued before `close`, which asks through the recorder.
    m_mensajes->Responder(Mensajes::Respuesta::No);
    // Answering No keeps the window open, the line and its tax row.
    QVERIFY(!f->close());
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion), QStringList{pregunta});
    QCOMPARE(ModEstandar::PartidasCotizacion, 1);
    QCOMPARE(Temporales(folio, Datos::Login), 1);

    m_mensajes->limpiar();
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QVERIFY(f->close());
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion), QStringList{pregunta});
    // Answering Yes deletes only the rows matching both folio and login; both decoys survive.
    QCOMPARE(Temporales(folio, Datos::Login), 0);
    QCOMPARE(Temporales(folio, u"OTRO"_s), 1);
    QCOMPARE(Temporales(folio + 1, Datos::Login), 1);
}

// The grids keep one blank row, the counters go to 0 and the capture's
// taxes go; the temporary folio stays for the next quote.
void tst_frmCotizaciones::nuevaCotizacion()
{
    frmCotizaciones *f = Abrir();
    Linea(u"MON-24"_s);
    Linea(u"TEC-10"_s);
    const qint32 folio = ModEstandar::FolioTempCotizacion;
    QCOMPARE(ModEstandar::PartidasCotizacion, 2);
    QCOMPARE(Temporales(folio, Datos::Login), 2);
    f->txtObservaciones->setText(u"URGENTE"_s);
    // A new quote empties both grids to one blank row and zeroes the counters. It deletes the
    // capture's temporary taxes but keeps the temporary folio.
    QTest::mouseClick(f->CmdNuevaFacturacion, Qt::LeftButton);
    QCOMPARE(f->MSFGCotizacion->rowCount(), 1);
    QCOMPARE(Celda(f->MSFGCotizacion, 1, ColLinea::Articulo), QString());
    QCOMPARE(f->MSFlexGridImpuestos->rowCount(), 1);
    QCOMPARE(ModEstandar::PartidasCotizacion, 0);
    QCOMPARE(ModEstandar::ControlCotizacion, 0);
    QCOMPARE(ModEstandar::RenglonesImpuestosCotizacion, 0);
    QCOMPARE(Temporales(folio, Datos::Login), 0);
    QCOMPARE(ModEstandar::FolioTempCotizacion, folio);
    QCOMPARE(f->txtObservaciones->text(), QString());
    // The currency, branch and customer list are refilled, and the remarks are cleared.
    QCOMPARE(f->cmbTipoMoneda->currentText(), u"PESOS"_s);
    QCOMPARE(f->cmbSucursal->currentText(), u"S1"_s);
    QCOMPARE(f->txtNombreCliente->count(), 3);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// The key is text; typing in the name box forgets it, a look-up's own
// writing keeps it; the look-up writes no payment account.
void tst_frmCotizaciones::cliente()
{
    frmCotizaciones *f = Abrir();
    const QString tres = QString::number(Datos::Cliente(u"NIVEL TRES"_s));
    f->txtNombreCliente->setFocus();
    // Typing part of a name and pressing Return completes it to the matching customer and fills
    // the key, RFC, address and email; the payment account stays empty.
    QTest::keyClicks(f->txtNombreCliente, u"NIVEL T"_s);
    QTest::keyClick(f->txtNombreCliente, Qt::Key_Return);
    QCOMPARE(f->txtNombreCliente->currentText(), u"NIVEL TRES"_s);
    QCOMPARE(f->IdCliente, tres);
    QCOMPARE(f->txtRFC->currentText(), u"NTR010101AB1"_s);
    QCOMPARE(f->txtDireccion->text(), u"AV. UNO 1"_s);
    QCOMPARE(f->txtCorreoElectronico->text(), u"tres@ejemplo.mx"_s);
    QCOMPARE(f->txtNumCtaPag->text(), QString());

    // A typed name of no customer, then Enter: no customer.
    QTest::keyClicks(f->txtNombreCliente, u"X"_s);
    QCOMPARE(f->IdCliente, QString());
    QTest::keyClick(f->txtNombreCliente, Qt::Key_Return);
    QCOMPARE(f->IdCliente, QString());

    // Emptied: the twelve boxes go.
    f->txtNombreCliente->lineEdit()->selectAll();
    // Deleting the whole name empties the boxes the look-up had filled.
    QTest::keyClick(f->txtNombreCliente, Qt::Key_Delete);
    QCOMPARE(f->txtRFC->currentText(), QString());
    QCOMPARE(f->txtDireccion->text(), QString());

    // By RFC, a customer the name box did not show: the look-up writes the
    // name and keeps the key it set.
    const QString nueve = QString::number(Datos::Cliente(u"NIVEL NUEVE"_s));
    f->txtRFC->setFocus();
    // Looking up by RFC fills the name box. That write is the window's own, so it does not clear
    // the key the look-up set.
    QTest::keyClicks(f->txtRFC, u"NNU010101AB1"_s);
    QTest::keyClick(f->txtRFC, Qt::Key_Return);
    QCOMPARE(f->txtNombreCliente->currentText(), u"NIVEL NUEVE"_s);
    QCOMPARE(f->IdCliente, nueve);
    // The key, held as text, is captured as its integer value.
    QCOMPARE(f->Capturar().IdClienteSeleccionado, nueve.toInt());
}

void tst_frmCotizaciones::formaDelRFC_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<bool>("valido");
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        const QByteArray m = motor.toLatin1();
        // Twelve characters for a company and thirteen for a person both pass, and Ñ, & and the
        // generic RFC are accepted. Lowercase letters, a trailing blank, a trailing hyphen and an
        // empty string are refused.
        QTest::addRow("%s:persona moral", m.constData()) << motor << u"NTR010101AB1"_s << true;
        QTest::addRow("%s:persona física", m.constData()) << motor << u"NTRA010101AB1"_s << true;
        QTest::addRow("%s:Ñ en las letras", m.constData()) << motor << u"ÑAN010101AB1"_s << true;
        QTest::addRow("%s:Ñ en la homoclave", m.constData()) << motor << u"NAÑ010101ABÑ"_s << true;
        QTest::addRow("%s:ampersand", m.constData()) << motor << u"A&A010101AB1"_s << true;
        QTest::addRow("%s:genérico", m.constData()) << motor << u"XAXX010101000"_s << true;
        QTest::addRow("%s:minúscula", m.constData()) << motor << u"ntr010101AB1"_s << false;
        QTest::addRow("%s:blanco final", m.constData()) << motor << u"NTR010101AB1 "_s << false;
        QTest::addRow("%s:guion final", m.constData()) << motor << u"NTRA010101AB-"_s << false;
        QTest::addRow("%s:vacío", m.constData()) << motor << QString() << false;
    }
}

// The one RFC rule, Ñ admitted; a refusal paints and focuses the RFC box.
void tst_frmCotizaciones::formaDelRFC()
{
    QFETCH(QString, rfc);
    QFETCH(bool, valido);
    frmCotizaciones *f = Abrir();
    // `ConfiguraRFC` returns true when the shape is refused, the opposite of `valido`.
    QCOMPARE(f->ConfiguraRFC(rfc), !valido);
    // A message is shown only on refusal; a valid RFC shows nothing.
    QCOMPARE(m_mensajes->mensajes().isEmpty(), valido);
    if (!valido) {
        QCOMPARE(QApplication::focusWidget(), f->txtRFC);
        QVERIFY(Fondo(f->txtRFC) != QColor(Qt::white));
    }
}

// The bare words react (typed "Traslado": the one-payment method, the
// currencies again, "Por definir"); the list's item "T - Traslado" does not.
void tst_frmCotizaciones::reaccionDelComprobante()
{
    frmCotizaciones *f = Abrir();
    const QStringList metodos = Elementos(f->txtMetodoPago);
    QCOMPARE(metodos.size(), 2);
    // Picking the list item "T - Traslado" changes neither the payment methods nor the payment
    // form.
    f->txtTipoDeComprobante->setCurrentIndex(f->txtTipoDeComprobante->findText(u"T - Traslado"_s));
    QCOMPARE(Elementos(f->txtMetodoPago), metodos);
    QCOMPARE(f->txtFormaPago->currentText(), QString());

    // The currencies are emptied first, to show that the bare word refills them.
    f->txtMoneda->clear();
    f->txtTipoDeComprobante->setEditText(u"Traslado"_s);
    // Typed "Traslado" leaves the single one-payment method, sets "Por definir" and refills two
    // currencies.
    QCOMPARE(Elementos(f->txtMetodoPago), QStringList{u"Pago en una sola exhibición"_s});
    QCOMPARE(f->txtMetodoPago->currentText(), u"Pago en una sola exhibición"_s);
    QCOMPARE(f->txtFormaPago->currentText(), u"Por definir"_s);
    QCOMPARE(f->txtMoneda->count(), 2);

    // Typed "Ingreso" clears the payment form but does not restore the second payment method.
    f->txtTipoDeComprobante->setEditText(u"Ingreso"_s);
    QCOMPARE(Elementos(f->txtMetodoPago), QStringList{u"Pago en una sola exhibición"_s});
    QCOMPARE(f->txtFormaPago->currentText(), QString());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// What the save and preview read, in the invoice's places; the commands
// wait for their routines; a refusal is shown on the window; a saved quote
// leaves a new one whose customer is "0"; the window opens by name.
void tst_frmCotizaciones::salidasDelEncabezado()
{
    frmCotizaciones *f = Abrir();
    // The open window and its currency, exchange-rate, postal-code, neighbourhood and name boxes
    // are handed to the shared header checks, which read messages through the recorder.
    SalidasEncabezado::Probar(
        {f, f->txtMoneda, f->tdbTipoCambio, f->txtCodigoPostal, f->txtColonia, f->txtNombreCliente, true},
        *m_mensajes);
}

void tst_frmCotizaciones::capturaYComandos()
{
    frmCotizaciones *f = Abrir();
    // With no hooks installed, the window starts with both commands disabled.
    QVERIFY(!f->cmdGenerar->isEnabled());
    QVERIFY(!f->cmdPreview->isEnabled());
    // The key is set directly before the name is written with `setEditText`. The capture below
    // still has the key, so that write did not clear it.
    f->IdCliente = QString::number(Datos::Cliente(u"NIVEL TRES"_s));
    f->txtNombreCliente->setEditText(u"NIVEL TRES"_s);
    Linea(u"MON-24"_s);
    Linea(u"TEC-10"_s);

    const ModFacturacion::DocumentoCapturado d = f->Capturar();
    QCOMPARE(d.cmbDocumento, u"Cotizaciones"_s);
    QCOMPARE(d.TipoDocumento, u"Cotizaciones"_s);
    QCOMPARE(d.cmbSucursal, u"S1"_s);
    QCOMPARE(d.txtNombreCliente, u"NIVEL TRES"_s);
    QCOMPARE(d.IdClienteSeleccionado, Datos::Cliente(u"NIVEL TRES"_s));
    QCOMPARE(d.PartidasFactura, 2);
    QCOMPARE(d.lineas.size(), 2);
    // Each captured line holds all 19 grid columns.
    QCOMPARE(d.lineas.at(0).size(), 19);
    QCOMPARE(d.lineas.at(1).at(ColLinea::Articulo), u"TEC-10"_s);
    QCOMPARE(d.FolioTempFactura, ModEstandar::FolioTempCotizacion);
    QCOMPARE(d.RenglonesImpuestosFactura, ModEstandar::RenglonesImpuestosCotizacion);
    // Two tax rows, one for each line added.
    QCOMPARE(d.impuestos.size(), 2);
    QCOMPARE(d.TextoServicio, u"Servicio a domicilio"_s);
    QVERIFY(d.tdbTotal > Decimal());

    int generados = 0;
    int vistas = 0;
    // The hooks capture the counters and `f` by reference and must be set before the next window
    // is built, since that window enables its commands only when they are set.
    frmCotizaciones::GenerarDocumento = [&](frmCotizaciones &v) {
        ++generados;
        QCOMPARE(&v, f);
        ModFacturacion::Rechazo rechazo = ModFacturacion::Detener(
            u"txtUsoCFDI"_s, u"El campo UsoCFDI es requerido"_s, u"Kantelo"_s, true, true);
        // `txtFormaPago` is listed in `blancas`, and the checks below expect it to stay white
        // while the refused box is painted.
        rechazo.blancas = {u"txtFormaPago"_s};
        QVERIFY(v.AplicarRechazo(rechazo));
    };
    frmCotizaciones::VistaPreviaDocumento = [&](frmCotizaciones &v) {
        ++vistas;
        v.ReiniciarTrasGuardar();
    };
    // Replacing `m_ventana` destroys the first window and builds one that sees the hooks.
    m_ventana = std::make_unique<frmCotizaciones>();
    f = m_ventana.get();
    f->show();
    QVERIFY(f->cmdGenerar->isEnabled());
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(generados, 1);
    // Clicking Generate calls the hook once; the refusal applied there shows its text through the
    // recorder.
    QCOMPARE(m_mensajes->textos(), QStringList{u"El campo UsoCFDI es requerido"_s});
    QVERIFY(Fondo(f->txtUsoCFDI) != QColor(Qt::white));
    QCOMPARE(Fondo(f->txtFormaPago), QColor(Qt::white));

    // A made-up key shows that the restart sets it back to "0".
    f->IdCliente = u"12"_s;
    QTest::mouseClick(f->cmdPreview, Qt::LeftButton);
    QCOMPARE(vistas, 1);
    QCOMPARE(f->IdCliente, u"0"_s);
    QCOMPARE(f->Capturar().IdClienteSeleccionado, 0);
    // The restart also zeroes the global line counter.
    QCOMPARE(ModEstandar::PartidasCotizacion, 0);

    // Registering makes the window available by the name "frmCotizaciones"; it is removed again so
    // later tests start without it.
    RegistrarVentanaCotizaciones();
    QVERIFY(ModVentanas::Registrada(u"frmCotizaciones"_s));
    ModVentanas::Quitar(u"frmCotizaciones"_s);
}

#include "tst_frmCotizaciones.moc"
