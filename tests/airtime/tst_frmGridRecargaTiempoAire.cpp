/*
 * Runs the browser of pending airtime top-ups on each engine. init builds the fixture, adds the
 * rows from OtrasRecargas and opens the browser through ModVentanas. cleanup deletes the entry and
 * deposit windows the browser may have opened, deletes the browser and resets the last charged
 * ticket. Most cases read the grid's ticket column through Folios to check the listing order and
 * the prefix search. Others cover the keys that open the entry window with an action and a ticket,
 * the empty list, the provider account needed before the deposit form, and the reload when an MDI
 * subwindow is activated again.
 */
#include "BaseDePrueba.h"
#include "MundoRecargas.h"
#include "Pruebas.h"

#include "airtime/frmGridRecargaTiempoAire.h"
#include "airtime/frmRecargasElectronicas.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "sales/pos/EstadoMostrador.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace MundoRecargas;

namespace {

// Top-ups of other tickets beside ticket 1's two: 12 and 120 to 129, one
// of them generated, 13 and 212 which a search of "12" must not find, and
// numbers holding the search's own signs.
bool OtrasRecargas()
{
    // Each row holds its values in the order of the column list passed to InsertarFilas below:
    // status, ticket, service, number.
    QList<QVariantList> filas;
    const auto fila = [&](qint32 folio, const QString &estado, const QVariant &numero) {
        filas.append({estado, folio, u"SERV-TELCEL"_s, numero});
    };
    fila(12, u"PENDIENTE"_s, u"5500000012"_s);
    // Ticket 125 is GENERADO: it is left out of the pending list but still found by a search.
    // Tickets 120 to 129 have a null number.
    for (qint32 folio = 120; folio <= 129; ++folio)
        fila(folio, folio == 125 ? u"GENERADO"_s : u"PENDIENTE"_s, QVariant());
    // These two numbers hold '%' and an apostrophe, so busqueda can search for exactly those
    // signs.
    fila(13, u"PENDIENTE"_s, u"%551234567"_s);
    fila(212, u"PENDIENTE"_s, u"'551234567"_s);
    // A failed insert returns false, which init turns into a failed QVERIFY.
    return InsertarFilas(u"VENTATIEMPO"_s, u"STATUS, FOLIOTICKET, ARTSERVICIO, NUMERO"_s, filas);
}

// Reads column 1, the ticket, of each listed row as text, for as many rows as Filas reports.
QStringList Folios(const frmGridRecargaTiempoAire &ventana)
{
    QStringList folios;
    for (int fila = 0; fila < ventana.Filas(); ++fila)
        folios << ventana.DataGrid1->model()->index(fila, 1).data().toString();
    return folios;
}

} // namespace

class tst_frmGridRecargaTiempoAire : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listaPendientes_data() { AgregarMotores(); }
    void listaPendientes();
    void busqueda_data();
    void busqueda();
    void teclas_data();
    void teclas();
    void sinRegistros_data() { AgregarMotores(); }
    void sinRegistros();
    void cuentaParaDeposito_data();
    void cuentaParaDeposito();
    void activarListaDeNuevo_data() { AgregarMotores(); }
    void activarListaDeNuevo();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    QPointer<frmGridRecargaTiempoAire> m_ventana;
};
KANTELO_PRUEBA(tst_frmGridRecargaTiempoAire)

void tst_frmGridRecargaTiempoAire::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    QVERIFY(OtrasRecargas());
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_ventana =
        qobject_cast<frmGridRecargaTiempoAire *>(ModVentanas::AbrirNueva(u"frmGridRecargaTiempoAire"_s));
    QVERIFY(m_ventana);
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana));
}

void tst_frmGridRecargaTiempoAire::cleanup()
{
    // Windows that the browser opened are looked up by name; one that is not open gives null, and
    // deleting null does nothing.
    for (const QString &nombre : {u"frmRecargasElectronicas"_s, u"frmDeposito"_s})
        delete ModVentanas::Abierta(nombre);
    delete m_ventana.data();
    m_mensajes.reset();
    // teclas sets this process-wide ticket, so it is cleared to keep the next case from starting
    // with ticket 1.
    ModEstandar::UltimoFolioTicket = 0;
    m_base.Limpiar();
}

// The pending top-ups, in ticket order; generated ones are not listed.
void tst_frmGridRecargaTiempoAire::listaPendientes()
{
    // The order is numeric, not textual: 13 comes before 120 and 212 after 129. Ticket 1 appears
    // twice and the generated 125 is missing.
    QCOMPARE(Folios(*m_ventana),
             (QStringList{u"1"_s, u"1"_s, u"12"_s, u"13"_s, u"120"_s, u"121"_s, u"122"_s, u"123"_s, u"124"_s,
                          u"126"_s, u"127"_s, u"128"_s, u"129"_s, u"212"_s}));
    QCOMPARE(m_ventana->DataGrid1->model()->headerData(1, Qt::Horizontal).toString(), u"FOLIO TICKET"_s);
    QCOMPARE(m_ventana->DataGrid1->model()->index(0, 0).data().toString(), u"PENDIENTE"_s);
    QCOMPARE(m_ventana->DataGrid1->model()->index(0, 2).data().toString(), u"SERV-TELCEL"_s);
    // Back from another window the list is read again.
    QVERIFY(Ejecutar(u"UPDATE VENTATIEMPO SET STATUS = 'GENERADO' WHERE FOLIOTICKET = 1"_s));
    // Once ticket 1 is generated, the reload drops its rows, so 12 comes first and the search
    // column returns to FOLIOTICKET.
    m_ventana->VisualizarGridRegistro();
    QCOMPARE(Folios(*m_ventana).first(), u"12"_s);
    QCOMPARE(m_ventana->cmbBuscar->currentText(), u"FOLIOTICKET"_s);
}

// A prefix search over every top-up, its signs taken literally.
void tst_frmGridRecargaTiempoAire::busqueda_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("folios");
    // The ticket search covers generated rows too (125) and matches by prefix, so 13 and 212 are
    // left out.
    const QStringList doce = {u"12"_s,  u"120"_s, u"121"_s, u"122"_s, u"123"_s, u"124"_s,
                              u"125"_s, u"126"_s, u"127"_s, u"128"_s, u"129"_s};
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "folio 12")) << m << u"FOLIOTICKET"_s << u"12"_s << doce;
        // The apostrophe finds only 212 and '%' finds only 13, so neither works as a quote or a
        // wildcard; "550" matches only ticket 12's number 5500000012.
        QTest::newRow(NombreFila(m, "apóstrofo")) << m << u"NUMERO"_s << u"'"_s << QStringList{u"212"_s};
        QTest::newRow(NombreFila(m, "por ciento")) << m << u"NUMERO"_s << u"%"_s << QStringList{u"13"_s};
        QTest::newRow(NombreFila(m, "número")) << m << u"NUMERO"_s << u"550"_s << QStringList{u"12"_s};
        QTest::newRow(NombreFila(m, "folio que no hay")) << m << u"FOLIOTICKET"_s << u"9"_s << QStringList();
    }
}

void tst_frmGridRecargaTiempoAire::busqueda()
{
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(QStringList, folios);
    m_ventana->cmbBuscar->setCurrentText(columna);
    // The text is typed key by key, so the grid is filtered as the text changes, with no button
    // pressed.
    QTest::keyClicks(m_ventana->Text1, texto);
    QCOMPARE(Folios(*m_ventana), folios);
    // A search must raise no notice at all, for example an error from a query built from the
    // signs.
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// F1 and F3 resend the current row's ticket, F2 completes the ticket charged
// last, Escape closes.
void tst_frmGridRecargaTiempoAire::teclas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("accion"); // 0: the browser closes
    QTest::addColumn<qint32>("folio");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Row index 2 is ticket 12, after ticket 1's two rows, so F1 and F3 resend 12 with action
        // 2; F2 opens action 1 on ticket 1, the ticket set as charged last.
        QTest::newRow(NombreFila(m, "F1")) << m << int(Qt::Key_F1) << 2 << 12;
        QTest::newRow(NombreFila(m, "F3")) << m << int(Qt::Key_F3) << 2 << 12;
        QTest::newRow(NombreFila(m, "F2")) << m << int(Qt::Key_F2) << 1 << 1;
        QTest::newRow(NombreFila(m, "Escape")) << m << int(Qt::Key_Escape) << 0 << 0;
    }
}

void tst_frmGridRecargaTiempoAire::teclas()
{
    QFETCH(int, tecla);
    QFETCH(int, accion);
    QFETCH(qint32, folio);
    ModEstandar::UltimoFolioTicket = 1;
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(2, 0));
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key(tecla));
    QCOMPARE(m_mensajes->textos(), QStringList());
    auto *recarga =
        qobject_cast<frmRecargasElectronicas *>(ModVentanas::Abierta(u"frmRecargasElectronicas"_s));
    // Escape closes the browser and must not open the entry window.
    if (accion == 0) {
        QTRY_VERIFY(!m_ventana);
        QVERIFY(!recarga);
        return;
    }
    QVERIFY(recarga);
    // Action and Folio show which mode and which ticket the key opened the entry window with.
    QCOMPARE(recarga->Action, accion);
    QCOMPARE(recarga->Folio(), folio);
    QVERIFY(m_ventana);
}

// With nothing pending, Recarga says so and opens nothing.
void tst_frmGridRecargaTiempoAire::sinRegistros()
{
    // With every row generated the reload leaves no rows.
    QVERIFY(Ejecutar(u"UPDATE VENTATIEMPO SET STATUS = 'GENERADO'"_s));
    m_ventana->VisualizarGridRegistro();
    QCOMPARE(m_ventana->Filas(), 0);
    // The button and F3 each give the same notice, so two identical notices are expected and no
    // window opens.
    QTest::mouseClick(m_ventana->cmdModificar, Qt::LeftButton);
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F3);
    const QString visto = u"Visualizar Recarga Tiempo Aire | No existen Registros para visualizar"_s;
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion), (QStringList{visto, visto}));
    QVERIFY(!ModVentanas::Abierta(u"frmRecargasElectronicas"_s));
}

// The deposit needs the provider account: a user and a password.
void tst_frmGridRecargaTiempoAire::cuentaParaDeposito_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("usuario");
    QTest::addColumn<QVariant>("password");
    QTest::addColumn<bool>("abre");
    // A null QVariant is bound as SQL NULL, unlike an empty string; both a null and an empty
    // password must block the deposit form.
    const QVariant nulo;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "con cuenta")) << m << QVariant(Usuario) << QVariant(Password) << true;
        QTest::newRow(NombreFila(m, "password vacío"))
            << m << QVariant(Usuario) << QVariant(QString()) << false;
        QTest::newRow(NombreFila(m, "password nulo")) << m << QVariant(Usuario) << nulo << false;
        QTest::newRow(NombreFila(m, "sin usuario")) << m << nulo << QVariant(Password) << false;
    }
}

void tst_frmGridRecargaTiempoAire::cuentaParaDeposito()
{
    QFETCH(QVariant, usuario);
    QFETCH(QVariant, password);
    QFETCH(bool, abre);
    // The bound values replace the account of every VARSIS row, since the UPDATE has no WHERE.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET USUARIOREC = ?, PASSWORDREC = ?"_s, {usuario, password}));
    QTest::mouseClick(m_ventana->cmdDeposito, Qt::LeftButton);
    QCOMPARE(ModVentanas::Abierta(u"frmDeposito"_s) != nullptr, abre);
    QCOMPARE(
        Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
        abre ? QStringList()
             : QStringList{u"Ingresar Datos | Ingrese el UsuarioRec y Password en el menú Contribuyente"_s});
}

// Back from another window (the entry window sent a top-up meanwhile) the
// pending list is read again, on the first search column.
void tst_frmGridRecargaTiempoAire::activarListaDeNuevo()
{
    // The browser from init is replaced by one placed in an MDI area, beside a plain widget that
    // only serves to take activation away from it.
    delete m_ventana.data();
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    auto *rejilla = new frmGridRecargaTiempoAire;
    m_ventana = rejilla;
    QMdiSubWindow *marco = area.addSubWindow(rejilla);
    marco->show();
    QMdiSubWindow *otra = area.addSubWindow(new QWidget);
    otra->show();
    area.setActiveSubWindow(marco);
    rejilla->cmbBuscar->setCurrentText(u"NUMERO"_s);
    QTest::keyClicks(rejilla->Text1, u"550"_s);
    // The NUMERO search "550" narrows the list to ticket 12 before the data changes.
    QCOMPARE(Folios(*rejilla), QStringList{u"12"_s});

    // Now only ticket 13 is pending; its number does not begin with 550.
    QVERIFY(Ejecutar(u"UPDATE VENTATIEMPO SET STATUS = 'GENERADO' WHERE FOLIOTICKET <> 13"_s));
    // Switching away and back triggers the reload. QTRY waits for activation to be delivered
    // through the event loop.
    area.setActiveSubWindow(otra);
    area.setActiveSubWindow(marco);
    QTRY_COMPARE(Folios(*rejilla), QStringList{u"13"_s});
    // The reload goes back to the first search column, so the earlier NUMERO filter no longer
    // hides 13.
    QCOMPARE(rejilla->cmbBuscar->currentText(), u"FOLIOTICKET"_s);
    // Any subwindow left is deleted with the area at the end of this function; the QPointer then
    // reads null, so cleanup deletes nothing twice.
    area.closeAllSubWindows();
}

#include "tst_frmGridRecargaTiempoAire.moc"
